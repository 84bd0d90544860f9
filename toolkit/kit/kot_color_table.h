// The colour table: the named colours the colour controls offer, in four
// built-in palettes (simple 15, official 148, SVG 138: the official entries
// with a CSS name, interface 16) plus a custom palette a caller supplies.
// Every table is built from the same constant data; each entry's record
// carries its palette code and position.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/kit/kot_color_value.h"

// Forward declarations suffice because this header only stores and passes pointers to these
// classes. Code that calls methods on the lists must include their own headers.
class KOF_Object_Array;
class KOF_String_List;
class KOF_Widestring;
class KOF_Widestring_List;

// The simple palette as constant records (components to six decimals,
// alpha 1 and a fifth component of 1; "Clear" all zero).
extern "C" const KOT_Color_Record KOT_simple_color_record_constants[15];

// One built-in palette: four parallel lists, all owned by the table.
struct KOT_Color_Palette_Lists {
  // Index i describes the same colour in all four lists, so an entry added, removed or moved in
  // one must be changed alike in the other three.
  KOF_Widestring_List *names = nullptr;
  KOF_Object_Array *colors = nullptr;  // KOT_Color_Value objects
  // A bare array that carries no length of its own; bound any walk over it with count.
  KOT_Color_Record *records = nullptr;
  KOF_String_List *css_names = nullptr;  // empty where the colour has none
  // Stays 0 with the four pointers null until the palette is filled, so a loop bounded by count
  // does nothing on an unfilled palette.
  uint32_t count = 0;
};

// The quick references of the interface palette, in entry order.
enum KOT_Interface_Color : uint32_t {
  // The values follow from position: BLACK is 0, GRAY 4, SELECT 12 and DISABLED 15. Inserting or
  // moving a name shifts those after it, so the interface palette's data must change in the same
  // way.
  KOT_INTERFACE_BLACK, KOT_INTERFACE_BLUE, KOT_INTERFACE_BROWN, KOT_INTERFACE_CYAN,
  KOT_INTERFACE_GRAY, KOT_INTERFACE_DARK_GRAY, KOT_INTERFACE_LIGHT_GRAY, KOT_INTERFACE_GREEN,
  KOT_INTERFACE_MAGENTA, KOT_INTERFACE_ORANGE, KOT_INTERFACE_PURPLE, KOT_INTERFACE_RED,
  KOT_INTERFACE_SELECT, KOT_INTERFACE_WHITE, KOT_INTERFACE_YELLOW, KOT_INTERFACE_DISABLED,
};

// Holds the four built-in palettes by value and the custom one as two borrowed pointers. Callers
// either fetch whole lists through the getters or go straight to a single colour through the quick
// references, which turn a fixed position or an enum entry into a value object or a record.
class KOT_Color_Table : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Color_Table)

  KOT_Color_Palette_Lists simple;
  // Same shape as the simple palette, but there are no named quick references for its entries or
  // for the SVG ones; they are reached through the lists.
  KOT_Color_Palette_Lists official;
  KOT_Color_Palette_Lists svg;
  KOT_Color_Palette_Lists interface;
  // The custom palette's lists: not owned, nil until a caller sets them.
  KOF_Widestring_List *custom_color_names = nullptr;
  // The custom palette is just these two pointers, without records, CSS names or a count, so it
  // cannot be handed out as a KOT_Color_Palette_Lists.
  KOF_Object_Array *custom_colors = nullptr;

  // Narrows the return type so that the result can be used as a KOT_Color_Table without a cast.
  KOT_Color_Table *KOF_init() override;

  // This getter and those below hand out the table's own pointer, not a copy. A caller must not
  // free it, and a change made through it is seen by everyone using this table.
  KOF_Widestring_List *get_KOT_simple_color_names() { return simple.names; }
  KOF_Object_Array *get_KOT_simple_colors() { return simple.colors; }
  // Points at the first record and tells nothing of the length, which is in simple.count. The
  // records are writable, so copy one before altering it.
  KOT_Color_Record *get_KOT_simple_color_records() { return simple.records; }
  KOF_String_List *get_KOT_simple_css_names() { return simple.css_names; }
  KOF_Widestring_List *get_KOT_official_color_names() { return official.names; }
  KOF_Object_Array *get_KOT_official_colors() { return official.colors; }
  KOT_Color_Record *get_KOT_official_color_records() { return official.records; }
  KOF_String_List *get_KOT_official_css_names() { return official.css_names; }
  KOF_Widestring_List *get_KOT_svg_color_names() { return svg.names; }
  KOF_Object_Array *get_KOT_svg_colors() { return svg.colors; }
  KOT_Color_Record *get_KOT_svg_color_records() { return svg.records; }
  KOF_String_List *get_KOT_svg_css_names() { return svg.css_names; }
  KOF_Widestring_List *get_KOT_interface_color_names() { return interface.names; }
  KOF_Object_Array *get_KOT_interface_colors() { return interface.colors; }
  KOT_Color_Record *get_KOT_interface_color_records() { return interface.records; }
  KOF_String_List *get_KOT_interface_css_names() { return interface.css_names; }

  KOF_Widestring_List *get_KOT_custom_color_names() { return custom_color_names; }
  // Stores the bare pointer and takes no ownership: the caller must keep the list alive while the
  // table can still use it, and must release the old one itself. Null removes the custom names.
  void set_KOT_custom_color_names(KOF_Widestring_List *names) { custom_color_names = names; }
  KOF_Object_Array *get_KOT_custom_colors() { return custom_colors; }
  // Set separately from the names, so between the two calls the names and colours can belong to
  // different palettes. Replace both before anyone looks up a custom colour.
  void set_KOT_custom_colors(KOF_Object_Array *colors) { custom_colors = colors; }

  // The lists of a palette code (1, 2, 3, 99), or nil.
  KOT_Color_Palette_Lists *KOT_palette_lists(int32_t palette);
  // The display name a record's palette reference names (custom records
  // from the custom names list); "Unaffiliated Color" when it names none.
  KOF_Widestring *KOT_color_name_of_record(const KOT_Color_Record *record);

  // Quick references: the colour value object and its record.
  KOT_Color_Value *KOT_simple_color(uint32_t index);
  // Takes a plain number, where the simple palette's 15 entries give positions 0 to 14. The
  // interface variants take the enum instead, so a bare integer does not compile there.
  KOT_Color_Record *KOT_simple_record(uint32_t index);
  KOT_Color_Value *KOT_interface_color(KOT_Interface_Color entry);
  KOT_Color_Record *KOT_interface_record(KOT_Interface_Color entry);

  // The numbers in these simple shortcuts are positions in the simple palette's constant data. If
  // that data is reordered, each literal here has to follow, since no enum ties them together.
  KOT_Color_Value *get_KOT_simple_black_color() { return KOT_simple_color(0); }
  KOT_Color_Record *get_KOT_simple_black_record() { return KOT_simple_record(0); }
  KOT_Color_Value *get_KOT_simple_blue_color() { return KOT_simple_color(1); }
  KOT_Color_Record *get_KOT_simple_blue_record() { return KOT_simple_record(1); }
  // The shortcuts jump from 1 to 7: entries 2 to 6, and likewise 9, 10 and 14, have no named
  // shortcut and are reached by KOT_simple_color with the index.
  KOT_Color_Value *get_KOT_simple_green_color() { return KOT_simple_color(7); }
  KOT_Color_Record *get_KOT_simple_green_record() { return KOT_simple_record(7); }
  KOT_Color_Value *get_KOT_simple_magenta_color() { return KOT_simple_color(8); }
  KOT_Color_Record *get_KOT_simple_magenta_record() { return KOT_simple_record(8); }
  KOT_Color_Value *get_KOT_simple_red_color() { return KOT_simple_color(11); }
  KOT_Color_Record *get_KOT_simple_red_record() { return KOT_simple_record(11); }
  KOT_Color_Value *get_KOT_simple_yellow_color() { return KOT_simple_color(12); }
  KOT_Color_Record *get_KOT_simple_yellow_record() { return KOT_simple_record(12); }
  KOT_Color_Value *get_KOT_simple_white_color() { return KOT_simple_color(13); }
  KOT_Color_Record *get_KOT_simple_white_record() { return KOT_simple_record(13); }
  // From here the position comes from KOT_Interface_Color, so a reordering is made in the enum and
  // not in these methods. Each of its 16 entries has a colour and a record shortcut.
  KOT_Color_Value *get_KOT_interface_black_color() { return KOT_interface_color(KOT_INTERFACE_BLACK); }
  KOT_Color_Record *get_KOT_interface_black_record() { return KOT_interface_record(KOT_INTERFACE_BLACK); }
  KOT_Color_Value *get_KOT_interface_blue_color() { return KOT_interface_color(KOT_INTERFACE_BLUE); }
  KOT_Color_Record *get_KOT_interface_blue_record() { return KOT_interface_record(KOT_INTERFACE_BLUE); }
  KOT_Color_Value *get_KOT_interface_brown_color() { return KOT_interface_color(KOT_INTERFACE_BROWN); }
  KOT_Color_Record *get_KOT_interface_brown_record() { return KOT_interface_record(KOT_INTERFACE_BROWN); }
  KOT_Color_Value *get_KOT_interface_cyan_color() { return KOT_interface_color(KOT_INTERFACE_CYAN); }
  KOT_Color_Record *get_KOT_interface_cyan_record() { return KOT_interface_record(KOT_INTERFACE_CYAN); }
  KOT_Color_Value *get_KOT_interface_gray_color() { return KOT_interface_color(KOT_INTERFACE_GRAY); }
  KOT_Color_Record *get_KOT_interface_gray_record() { return KOT_interface_record(KOT_INTERFACE_GRAY); }
  KOT_Color_Value *get_KOT_interface_dark_gray_color() { return KOT_interface_color(KOT_INTERFACE_DARK_GRAY); }
  KOT_Color_Record *get_KOT_interface_dark_gray_record() { return KOT_interface_record(KOT_INTERFACE_DARK_GRAY); }
  KOT_Color_Value *get_KOT_interface_light_gray_color() { return KOT_interface_color(KOT_INTERFACE_LIGHT_GRAY); }
  KOT_Color_Record *get_KOT_interface_light_gray_record() { return KOT_interface_record(KOT_INTERFACE_LIGHT_GRAY); }
  KOT_Color_Value *get_KOT_interface_green_color() { return KOT_interface_color(KOT_INTERFACE_GREEN); }
  KOT_Color_Record *get_KOT_interface_green_record() { return KOT_interface_record(KOT_INTERFACE_GREEN); }
  KOT_Color_Value *get_KOT_interface_magenta_color() { return KOT_interface_color(KOT_INTERFACE_MAGENTA); }
  KOT_Color_Record *get_KOT_interface_magenta_record() { return KOT_interface_record(KOT_INTERFACE_MAGENTA); }
  KOT_Color_Value *get_KOT_interface_orange_color() { return KOT_interface_color(KOT_INTERFACE_ORANGE); }
  KOT_Color_Record *get_KOT_interface_orange_record() { return KOT_interface_record(KOT_INTERFACE_ORANGE); }
  KOT_Color_Value *get_KOT_interface_purple_color() { return KOT_interface_color(KOT_INTERFACE_PURPLE); }
  KOT_Color_Record *get_KOT_interface_purple_record() { return KOT_interface_record(KOT_INTERFACE_PURPLE); }
  KOT_Color_Value *get_KOT_interface_red_color() { return KOT_interface_color(KOT_INTERFACE_RED); }
  KOT_Color_Record *get_KOT_interface_red_record() { return KOT_interface_record(KOT_INTERFACE_RED); }
  KOT_Color_Value *get_KOT_interface_select_color() { return KOT_interface_color(KOT_INTERFACE_SELECT); }
  KOT_Color_Record *get_KOT_interface_select_record() { return KOT_interface_record(KOT_INTERFACE_SELECT); }
  KOT_Color_Value *get_KOT_interface_white_color() { return KOT_interface_color(KOT_INTERFACE_WHITE); }
  KOT_Color_Record *get_KOT_interface_white_record() { return KOT_interface_record(KOT_INTERFACE_WHITE); }
  KOT_Color_Value *get_KOT_interface_yellow_color() { return KOT_interface_color(KOT_INTERFACE_YELLOW); }
  KOT_Color_Record *get_KOT_interface_yellow_record() { return KOT_interface_record(KOT_INTERFACE_YELLOW); }
  // Resolves to 15, the last entry. A colour appended after it would get 16 and needs a matching
  // entry in the interface palette's data.
  KOT_Color_Value *get_KOT_interface_disabled_color() { return KOT_interface_color(KOT_INTERFACE_DISABLED); }
  KOT_Color_Record *get_KOT_interface_disabled_record() { return KOT_interface_record(KOT_INTERFACE_DISABLED); }

 protected:
  // Being protected, it stops outside code from deleting a table directly or declaring one as a
  // local variable; an instance's life must end through the class's own release path.
  ~KOT_Color_Table() override;
};
