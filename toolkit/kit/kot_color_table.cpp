/*
 * Holds four built-in colour palettes and answers lookups by palette and position. KOF_init turns
 * the constant Entry tables into parallel lists of names, colour values, records and CSS names, in
 * which one index means the same colour throughout a palette. The SVG palette has no table of its
 * own: it is the part of the official table that has CSS names. A record carries its palette and
 * index, which is how KOT_color_name_of_record gets from a record back to a name. The table owns
 * these lists, and lookups hand out borrowed pointers into them.
 */
#include "toolkit/kit/kot_color_table.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

#include <cstring>

namespace {

KOT_Once table_once("KOT_Color_Table");

// One row of a constant palette, with components from 0 to 255. The row's position becomes the
// colour's index, so inserting or moving a row changes what records with existing index numbers
// refer to.
struct Entry {
  const char *name;
  uint8_t red, green, blue, alpha;
  const char *css;  // nil where the colour has no CSS name
};

// Green is 0, 255, 0 here, which CSS calls lime; the CSS green is the darker 0, 128, 0 of the
// official table. KOT_simple_color_record_constants lists the same colours in the same order, so a
// change of order has to be made in both.
const Entry k_simple[15] = {
    {"Black", 0, 0, 0, 255, "black"},
    {"Blue", 0, 0, 255, 255, "blue"},
    {"Brown", 165, 42, 42, 255, "brown"},
    {"Cyan", 0, 255, 255, 255, "cyan"},
    {"Gray", 128, 128, 128, 255, "gray"},
    {"Gray - Dark", 169, 169, 169, 255, "darkgray"},
    {"Gray - Light", 211, 211, 211, 255, "lightgray"},
    {"Green", 0, 255, 0, 255, "lime"},
    {"Magenta", 255, 0, 255, 255, "magenta"},
    {"Orange", 255, 165, 0, 255, "orange"},
    {"Purple", 128, 0, 128, 255, "purple"},
    {"Red", 255, 0, 0, 255, "red"},
    {"Yellow", 255, 255, 0, 255, "yellow"},
    {"White", 255, 255, 255, 255, "white"},
    {"Clear", 0, 0, 0, 0, nullptr},
};

// Indexes 0 to 11 match the simple palette, but the rest do not: Yellow is 12 there and 14 here,
// where 12 is Select. An index therefore means nothing without its palette. Disabled has alpha 0,
// so it is fully transparent like Clear in the simple palette.
const Entry k_interface[16] = {
    {"Black", 0, 0, 0, 255, "black"},
    {"Blue", 0, 0, 255, 255, "blue"},
    {"Brown", 165, 42, 42, 255, "brown"},
    {"Cyan", 0, 255, 255, 255, "cyan"},
    {"Gray", 128, 128, 128, 255, "gray"},
    {"Gray - Dark", 169, 169, 169, 255, "darkgray"},
    {"Gray - Light", 211, 211, 211, 255, "lightgray"},
    {"Green", 0, 255, 0, 255, "lime"},
    {"Magenta", 255, 0, 255, 255, "magenta"},
    {"Orange", 255, 165, 0, 255, "orange"},
    {"Purple", 128, 0, 128, 255, "purple"},
    {"Red", 255, 0, 0, 255, "red"},
    {"Select", 218, 230, 240, 255, nullptr},
    {"White", 255, 255, 255, 255, "white"},
    {"Yellow", 255, 255, 0, 255, "yellow"},
    {"Disabled", 0, 0, 0, 0, nullptr},
};

// Feeds two palettes. All 148 rows make up the official one, and the 138 rows with a CSS name also
// make up the SVG one, so setting or removing a CSS name here shifts the SVG indexes after it.
const Entry k_official[148] = {
    {"Alice Blue", 240, 248, 255, 255, "aliceblue"},
    {"Air Force Blue", 93, 138, 168, 255, nullptr},
    {"Almond", 239, 222, 205, 255, nullptr},
    {"Amber", 255, 191, 0, 255, nullptr},
    {"Amethyst", 153, 102, 204, 255, nullptr},
    {"Antique White", 250, 235, 215, 255, "antiquewhite"},
    {"Apricot", 251, 206, 177, 255, nullptr},
    {"Aquamarine", 127, 255, 212, 255, "aquamarine"},
    {"Azure", 240, 255, 255, 255, "azure"},
    {"Beige", 245, 245, 220, 255, "beige"},
    {"Bisque", 255, 228, 196, 255, "bisque"},
    {"Black", 0, 0, 0, 255, "black"},
    {"Blanched Almond", 255, 235, 205, 255, "blanchedalmond"},
    {"Blue", 0, 0, 255, 255, "blue"},
    {"Blue Violet", 138, 43, 226, 255, "blueviolet"},
    {"Brown", 165, 42, 42, 255, "brown"},
    {"Burlywood", 222, 184, 135, 255, "burlywood"},
    {"Cadet Blue", 95, 158, 160, 255, "cadetblue"},
    {"Chartreuse", 127, 255, 0, 255, "chartreuse"},
    {"Chestnut", 205, 92, 92, 255, nullptr},
    {"Chocolate", 210, 105, 30, 255, "chocolate"},
    {"Coral", 255, 127, 80, 255, "coral"},
    {"Cornflower Blue", 100, 149, 237, 255, "cornflowerblue"},
    {"Cornsilk", 255, 248, 220, 255, "cornsilk"},
    {"Crimson", 220, 20, 60, 255, "crimson"},
    {"Cyan", 0, 255, 255, 255, "cyan"},
    {"Dark Blue", 0, 0, 139, 255, "darkblue"},
    {"Dark Cyan", 0, 139, 139, 255, "darkcyan"},
    {"Dark Goldenrod", 184, 134, 11, 255, "darkgoldenrod"},
    {"Dark Gray", 169, 169, 169, 255, "darkgray"},
    {"Dark Green", 0, 100, 0, 255, "darkgreen"},
    {"Dark Khaki", 189, 183, 107, 255, "darkkhaki"},
    {"Dark Magenta", 139, 0, 139, 255, "darkmagenta"},
    {"Dark Olive Green", 85, 107, 47, 255, "darkolivegreen"},
    {"Dark Orange", 255, 140, 0, 255, "darkorange"},
    {"Dark Orchid", 153, 50, 204, 255, "darkorchid"},
    {"Dark Red", 139, 0, 0, 255, "darkred"},
    {"Dark Salmon", 233, 150, 122, 255, "darksalmon"},
    {"Dark Sea Green", 143, 188, 143, 255, "darkseagreen"},
    {"Dark Slate Blue", 72, 61, 139, 255, "darkslateblue"},
    {"Dark Slate Gray", 47, 79, 79, 255, "darkslategray"},
    {"Dark Turquoise", 0, 206, 209, 255, "darkturquoise"},
    {"Dark Violet", 148, 0, 211, 255, "darkviolet"},
    {"Deep Pink", 255, 20, 147, 255, "deeppink"},
    {"Deep Sky Blue", 0, 191, 255, 255, "deepskyblue"},
    {"Dim Gray", 105, 105, 105, 255, "dimgray"},
    {"Dodger Blue", 30, 144, 255, 255, "dodgerblue"},
    {"Electric Violet", 143, 0, 255, 255, nullptr},
    {"Falu Red", 128, 24, 24, 255, nullptr},
    {"Fire Brick", 178, 34, 34, 255, "firebrick"},
    {"Floral White", 255, 250, 240, 255, "floralwhite"},
    {"Forest Green", 34, 139, 34, 255, "forestgreen"},
    {"Gainsboro", 220, 220, 220, 255, "gainsboro"},
    {"Ghost White", 248, 248, 255, 255, "ghostwhite"},
    {"Gold", 255, 215, 0, 255, "gold"},
    {"Goldenrod", 218, 165, 32, 255, "goldenrod"},
    {"Gray", 128, 128, 128, 255, "gray"},
    {"Green", 0, 128, 0, 255, "green"},
    {"Green Yellow", 173, 255, 47, 255, "greenyellow"},
    {"Honeydew", 240, 255, 240, 255, "honeydew"},
    {"Hot Pink", 255, 105, 180, 255, "hotpink"},
    {"Indian Red", 205, 92, 92, 255, "indianred"},
    {"Indigo", 75, 0, 130, 255, "indigo"},
    {"Ivory", 255, 255, 240, 255, "ivory"},
    {"Jasmine", 248, 222, 126, 255, nullptr},
    {"Khaki", 240, 230, 140, 255, "khaki"},
    {"Lavender", 230, 230, 250, 255, "lavender"},
    {"Lavender Blush", 255, 240, 245, 255, "lavenderblush"},
    {"Lawn Green", 124, 252, 0, 255, "lawngreen"},
    {"Lemon Chiffon", 255, 250, 205, 255, "lemonchiffon"},
    {"Light Blue", 173, 216, 230, 255, "lightblue"},
    {"Light Coral", 240, 128, 128, 255, "lightcoral"},
    {"Light Cyan", 224, 255, 255, 255, "lightcyan"},
    {"Light Goldenrod Yellow", 250, 250, 210, 255, "lightgoldenrodyellow"},
    {"Light Gray", 211, 211, 211, 255, "lightgray"},
    {"Light Green", 144, 238, 144, 255, "lightgreen"},
    {"Light Orange", 255, 179, 71, 255, nullptr},
    {"Light Pink", 255, 182, 193, 255, "lightpink"},
    {"Light Salmon", 255, 160, 122, 255, "lightsalmon"},
    {"Light Sea Green", 32, 178, 170, 255, "lightseagreen"},
    {"Light Sky Blue", 135, 206, 250, 255, "lightskyblue"},
    {"Light Slate Gray", 119, 136, 153, 255, "lightslategray"},
    {"Light Steel Blue", 176, 196, 222, 255, "lightsteelblue"},
    {"Light Yellow", 255, 255, 224, 255, "lightyellow"},
    {"Lime", 0, 255, 0, 255, "lime"},
    {"Lime Green", 50, 205, 50, 255, "limegreen"},
    {"Linen", 250, 240, 230, 255, "linen"},
    {"Magenta", 255, 0, 255, 255, "magenta"},
    {"Maroon", 128, 0, 0, 255, "maroon"},
    {"Medium Aquamarine", 102, 205, 170, 255, "mediumaquamarine"},
    {"Medium Blue", 0, 0, 205, 255, "mediumblue"},
    {"Medium Orchid", 186, 85, 211, 255, "mediumorchid"},
    {"Medium Purple", 147, 112, 219, 255, "mediumpurple"},
    {"Medium Sea Green", 60, 179, 113, 255, "mediumseagreen"},
    {"Medium Slate Blue", 123, 104, 238, 255, "mediumslateblue"},
    {"Medium Spring Green", 0, 250, 154, 255, "mediumspringgreen"},
    {"Medium Turquoise", 72, 209, 204, 255, "mediumturquoise"},
    {"Medium Violet Red", 199, 21, 133, 255, "mediumvioletred"},
    {"Midnight Blue", 25, 25, 112, 255, "midnightblue"},
    {"Mint Cream", 245, 255, 250, 255, "mintcream"},
    {"Misty Rose", 255, 228, 225, 255, "mistyrose"},
    {"Moccasin", 255, 228, 181, 255, "moccasin"},
    {"Navajo White", 255, 222, 173, 255, "navajowhite"},
    {"Navy", 0, 0, 128, 255, "navy"},
    {"Old Lace", 253, 245, 230, 255, "oldlace"},
    {"Olive", 128, 128, 0, 255, "olive"},
    {"Olive Drab", 107, 142, 35, 255, "olivedrab"},
    {"Orange", 255, 165, 0, 255, "orange"},
    {"Orange Red", 255, 69, 0, 255, "orangered"},
    {"Orchid", 218, 112, 214, 255, "orchid"},
    {"Pale Goldenrod", 238, 232, 170, 255, "palegoldenrod"},
    {"Pale Green", 152, 251, 152, 255, "palegreen"},
    {"Pale Turquoise", 175, 238, 238, 255, "paleturquoise"},
    {"Pale Violet Red", 219, 112, 147, 255, "palevioletred"},
    {"Papaya Whip", 255, 239, 213, 255, "papayawhip"},
    {"Peach Puff", 255, 218, 185, 255, "peachpuff"},
    {"Peru", 205, 133, 63, 255, "peru"},
    {"Pink", 255, 192, 203, 255, "pink"},
    {"Plum", 221, 160, 221, 255, "plum"},
    {"Powder Blue", 176, 224, 230, 255, "powderblue"},
    {"Purple", 128, 0, 128, 255, "purple"},
    {"Red", 255, 0, 0, 255, "red"},
    {"Rosy Brown", 188, 143, 143, 255, "rosybrown"},
    {"Royal Blue", 65, 105, 225, 255, "royalblue"},
    {"Saddle Brown", 139, 69, 19, 255, "saddlebrown"},
    {"Salmon", 250, 128, 114, 255, "salmon"},
    {"Sandy Brown", 244, 164, 96, 255, "sandybrown"},
    {"Sea Green", 46, 139, 87, 255, "seagreen"},
    {"Seashell", 255, 245, 238, 255, "seashell"},
    {"Sienna", 160, 82, 45, 255, "sienna"},
    {"Silver", 192, 192, 192, 255, "silver"},
    {"Sky Blue", 135, 206, 235, 255, "skyblue"},
    {"Slate Blue", 106, 90, 205, 255, "slateblue"},
    {"Slate Gray", 112, 128, 144, 255, "slategray"},
    {"Snow", 255, 250, 250, 255, "snow"},
    {"Spring Green", 0, 255, 127, 255, "springgreen"},
    {"Steel Blue", 70, 130, 180, 255, "steelblue"},
    {"Tan", 210, 180, 140, 255, "tan"},
    {"Teal", 0, 128, 128, 255, "teal"},
    {"Thistle", 216, 191, 216, 255, "thistle"},
    {"Tomato", 255, 99, 71, 255, "tomato"},
    {"Turquoise", 64, 224, 208, 255, "turquoise"},
    {"Violet", 238, 130, 238, 255, "violet"},
    {"Wheat", 245, 222, 179, 255, "wheat"},
    {"White", 255, 255, 255, 255, "white"},
    {"White Smoke", 245, 245, 245, 255, "whitesmoke"},
    {"Yellow", 255, 255, 0, 255, "yellow"},
    {"Yellow Green", 154, 205, 50, 255, "yellowgreen"},
};

// Scales bytes to the range 0 to 1. The divisor is a double because integer division would turn
// every component below 255 into 0. Brown's red, 165, becomes about 0.647059, while the constant
// records hold 0.644531 for it and also differ in c5, so the two sets should not be compared for
// exact equality.
KOT_Color_Record record_of(const Entry &e, int32_t palette, int32_t index) {
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB,
                          static_cast<float>(e.red / 255.0),
                          static_cast<float>(e.green / 255.0),
                          static_cast<float>(e.blue / 255.0),
                          static_cast<float>(e.alpha / 255.0),
                          0,
                          palette,
                          index};
}

// Allocates the parallel lists and sets the count to 0. It does not release what the palette held
// before, so it is meant for a palette that has not been built yet.
void start_palette(KOT_Color_Palette_Lists &p, uint32_t count) {
  p.names = (new KOF_Widestring_List)->KOF_init_with_capacity(count);
  p.colors = (new KOF_Object_Array)->KOF_init_with_capacity(count);
  // The records form a plain array of exactly this size, which cannot grow. The count passed in
  // must be at least the number of add_entry calls that follow. The trailing parentheses zero the
  // records.
  p.records = new KOT_Color_Record[count]();
  p.css_names = (new KOF_String_List)->KOF_init_with_capacity(count);
  p.count = 0;
}

// Appends one colour to all the lists of a palette. Each list must gain exactly one element per
// call, or the shared index would point at different colours in different lists.
void add_entry(KOT_Color_Palette_Lists &p, const Entry &e, int32_t palette) {
  // The next free position is also the index stored in the record. It is not checked against the
  // size given to start_palette.
  const int32_t index = static_cast<int32_t>(p.count);
  p.records[index] = record_of(e, palette, index);
  KOF_Widestring *name = (new KOF_Widestring)->KOF_init_from_utf8(e.name);
  p.names->KOF_widestring_list_append_element(name);
  name->KOF_release();
  // Made from the stored record, so the colour value is given the palette and index along with the
  // components.
  KOT_Color_Value *color = (new KOT_Color_Value)->KOT_init_with_color_record(p.records[index]);
  KOF_object_array_append(p.colors, color);
  // The array retains the colour, so the reference from new is given up here and the array's own
  // keeps it alive.
  color->KOF_release();
  // A colour without a CSS name gets an empty string instead of being left out, which keeps the
  // CSS list in step with the others. In the simple palette this applies to Clear, at index 14.
  const char *css = e.css ? e.css : "";
  // The text is a string literal with static storage, so it stays valid for as long as the string
  // object may refer to it.
  KOF_String *css_name = (new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{css, static_cast<uint32_t>(std::strlen(css))});
  p.css_names->KOF_string_list_append_element(css_name);
  css_name->KOF_release();
  // Raised last, because the steps above use the old count as the position of the new entry.
  ++p.count;
}

void free_palette(KOT_Color_Palette_Lists &p) {
  ZQ_RELEASE(p.names);
  ZQ_RELEASE(p.colors);  // a retaining array: its colour values go with it
  ZQ_RELEASE(p.css_names);
  // Matches the new[] in start_palette. Pointers given out by KOT_simple_record or
  // KOT_interface_record lead into such an array and are no longer valid after this.
  delete[] p.records;
  p.records = nullptr;
}

}  // namespace

// Six-decimal components (x/256 cut to six places), alpha 1 and c5 1.
extern "C" const KOT_Color_Record KOT_simple_color_record_constants[15] = {
    {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 0},
    {KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 1},
    {KOT_COLOR_MODEL_RGB, 0.644531f, 0.164062f, 0.164062f, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 2},
    {KOT_COLOR_MODEL_RGB, 0, 1, 1, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 3},
    {KOT_COLOR_MODEL_RGB, 0.5f, 0.5f, 0.5f, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 4},
    {KOT_COLOR_MODEL_RGB, 0.660156f, 0.660156f, 0.660156f, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 5},
    {KOT_COLOR_MODEL_RGB, 0.824218f, 0.824218f, 0.824218f, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 6},
    {KOT_COLOR_MODEL_RGB, 0, 1, 0, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 7},
    {KOT_COLOR_MODEL_RGB, 1, 0, 1, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 8},
    {KOT_COLOR_MODEL_RGB, 1, 0.644531f, 0, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 9},
    {KOT_COLOR_MODEL_RGB, 0.5f, 0, 0.5f, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 10},
    {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 11},
    {KOT_COLOR_MODEL_RGB, 1, 1, 0, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 12},
    {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 1, KOT_COLOR_PALETTE_SIMPLE, 13},
    {KOT_COLOR_MODEL_RGB, 0, 0, 0, 0, 0, KOT_COLOR_PALETTE_SIMPLE, 14},
};

// Callers that want to keep a colour or name beyond the table's life need their own reference to
// it; a record has to be copied.
ZQ_DEFINE_CLASS(KOT_Color_Table, ZQ_Root, {}, {})

KOT_Color_Table *KOT_Color_Table::KOF_init() {
  ZQ_Root::KOF_init();
  // Another init on the same object returns before anything is allocated, and so also leaves the
  // custom lists as they are.
  if (simple.names) return this;  // built once
  // The number repeats the size of k_simple, because the loop adds every row of that array. A new
  // row needs both numbers raised; the same holds for the 148 and 16 further down.
  start_palette(simple, 15);
  for (const Entry &e : k_simple) add_entry(simple, e, KOT_COLOR_PALETTE_SIMPLE);
  start_palette(official, 148);
  // Counted during the official pass, since the SVG records need their exact size before the first
  // one is added.
  uint32_t css_count = 0;
  for (const Entry &e : k_official) {
    add_entry(official, e, KOT_COLOR_PALETTE_OFFICIAL);
    if (e.css) ++css_count;
  }
  start_palette(svg, css_count);
  // A second pass over the same rows gives the SVG colours indexes of their own without gaps.
  // Antique White is 5 in the official palette, but 1 here, because the four rows between it and
  // Alice Blue have no CSS name.
  for (const Entry &e : k_official)
    if (e.css) add_entry(svg, e, KOT_COLOR_PALETTE_SVG);
  start_palette(interface, 16);
  for (const Entry &e : k_interface) add_entry(interface, e, KOT_COLOR_PALETTE_INTERFACE);
  // The custom palette starts without lists; until names are set, its records are reported as
  // unaffiliated.
  custom_color_names = nullptr;
  custom_colors = nullptr;
  return this;
}

KOT_Color_Table::~KOT_Color_Table() {
  free_palette(simple);
  free_palette(official);
  free_palette(svg);
  free_palette(interface);
}

// The result points at a member of the table, so it is not to be freed and lasts as long as the
// table. Any other number, the custom palette's included, gives null.
KOT_Color_Palette_Lists *KOT_Color_Table::KOT_palette_lists(int32_t palette) {
  switch (palette) {
    case KOT_COLOR_PALETTE_SIMPLE: return &simple;
    case KOT_COLOR_PALETTE_OFFICIAL: return &official;
    case KOT_COLOR_PALETTE_SVG: return &svg;
    case KOT_COLOR_PALETTE_INTERFACE: return &interface;
    default: return nullptr;
  }
}

// Finds the name from the record's palette and index alone; the components are not looked at. A
// record with the simple palette and index 2 is Brown even if its components were changed
// afterwards.
KOF_Widestring *KOT_Color_Table::KOT_color_name_of_record(const KOT_Color_Record *record) {
  // Created on the first call and shared by all later ones, so a caller must neither change nor
  // release it.
  static KOF_Widestring *unaffiliated = (new KOF_Widestring)->KOF_init_from_utf8("Unaffiliated Color");
  if (!record) return unaffiliated;
  KOF_Widestring_List *names = nullptr;
  // Custom colours have just a name list and no KOT_Color_Palette_Lists, so they are handled
  // before the general lookup.
  if (record->index_type == KOT_COLOR_PALETTE_CUSTOM) {
    names = custom_color_names;
  } else if (KOT_Color_Palette_Lists *p = KOT_palette_lists(record->index_type)) {
    names = p->names;
  }
  // The sign is tested before the cast to unsigned. Index 14 of the simple palette gives Clear,
  // while 15 and -1 both end up as the unaffiliated name, as does a palette without names.
  if (!names || record->index < 0 || static_cast<uint32_t>(record->index) >= names->length)
    return unaffiliated;
  return names->elements[record->index];
}

// Index 0 is Black and 14 is Clear; from 15 on the result is null. The colour is the one held by
// the palette, not a new object.
KOT_Color_Value *KOT_Color_Table::KOT_simple_color(uint32_t index) {
  return index < simple.count ? static_cast<KOT_Color_Value *>(simple.colors->elements[index]) : nullptr;
}

// Points into the table's own array, so writing through the result changes the record that later
// callers see.
KOT_Color_Record *KOT_Color_Table::KOT_simple_record(uint32_t index) {
  return index < simple.count ? &simple.records[index] : nullptr;
}

// The entry's numeric value is used directly as the position, so the enumeration has to keep the
// order of k_interface.
KOT_Color_Value *KOT_Color_Table::KOT_interface_color(KOT_Interface_Color entry) {
  return entry < interface.count ? static_cast<KOT_Color_Value *>(interface.colors->elements[entry]) : nullptr;
}

// Has the same range rule as KOT_interface_color, with null for an entry outside the palette.
KOT_Color_Record *KOT_Color_Table::KOT_interface_record(KOT_Interface_Color entry) {
  return entry < interface.count ? &interface.records[entry] : nullptr;
}

// Builds no palettes; they come into being when a table object runs KOF_init.
extern "C" void KOT_color_table_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(table_once, [] {});
}
