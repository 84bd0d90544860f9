/*
 * Holds the settings for stroking a line and moves them to and from an archive. A shared key
 * table, built once, is indexed by an enumeration that both the encoder and the decoder use. The
 * scalar defaults are spelled out separately in those two methods and must agree. Colour and dash
 * pattern are counted objects, and the setters and the decoder put a fresh object in place of a
 * null one.
 */
#include "engine/kinds/hk_line_attributes.h"

#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "foundation/collections/kof_float_array.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"

#include <mutex>

namespace {

// The values index the name list in line_attr_keys, so both must keep the same order:
// line_attr_line_dash is 6 and names[6] is "line_dash". The last entry is the number of keys and
// has to stay last.
enum {
  line_attr_stroke_mode, line_attr_line_join, line_attr_line_cap, line_attr_line_width, line_attr_miter_limit,
  line_attr_stroke_color, line_attr_line_dash, line_attr_dash_phase, line_attr_antialiasing,
  line_attr_segmentwise, line_attr_count,
};

KOF_String_List *line_attr_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // Callers racing on first use wait here until the table is complete; after that each call
  // returns the same pointer.
  std::call_once(once, [] {
    static const char *const names[] = {"stroke_mode", "line_join",  "line_cap",   "line_width",   "miter_limit",
                                        "stroke_color", "line_dash", "dash_phase", "antialiasing", "segmentwise_stroking"};
    table = hk_parts::make_key_table(names, line_attr_count);
  });
  return table;
}

KOF_String *line_attr_key(int i) { return line_attr_keys()->elements[i]; }

}  // namespace

HK_Line_Attributes *HK_Line_Attributes::KOF_init() {
  line_attr_keys();
  if (!HK_Graphic_Attributes::KOF_init()) return nullptr;
  attributes_type = HK_LINE_ATTRIBUTES_KIND;
  miter_limit = 0.0f;
  // Lets go of an array from an earlier initialisation before the field is overwritten. The new
  // array has capacity 0, so an undashed line has an empty array and not a null pointer.
  ZQ_RELEASE(line_dash);
  line_dash = (new KOF_Float_Array)->KOF_init_with_capacity(0);
  return this;
}

HK_Line_Attributes *HK_Line_Attributes::HK_init_with_owner(KOT_Graphic_Draw *draw) {
  if (!KOF_init()) return nullptr;
  // A plain store without a retain: the attributes do not keep their draw part alive.
  draw_part = draw;
  return this;
}

void HK_Line_Attributes::set_HK_stroke_color(KOT_Color_Value *value) {
  if (value == stroke_color) return;
  // The new value is retained before the old one is released, because the old colour might hold
  // the last reference to it. Passing null over a held colour stores a new default one, which
  // needs no extra retain.
  if (value) value->KOF_retain();
  ZQ_RELEASE(stroke_color);
  stroke_color = value ? value : HK_new_color();
}

void HK_Line_Attributes::set_HK_line_dash(KOF_Float_Array *value) {
  if (value == line_dash) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(line_dash);
  // As with the colour, null over a held pattern becomes a new empty array.
  line_dash = value ? value : (new KOF_Float_Array)->KOF_init_with_capacity(0);
}

KOF_String_List *HK_Line_Attributes::get_KOF_key_table() { return line_attr_keys(); }

void HK_Line_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The last argument is the default, and a value equal to it is left out of the archive: a width
  // of 1.0 writes nothing, 2.5 is written. Changing a default here without the decoder would make
  // omitted values read back differently. Colour and dash pattern have no default.
  coder->KOF_encode_unsigned_for_key_default(stroke_mode, line_attr_key(line_attr_stroke_mode), 2);
  coder->KOF_encode_unsigned_for_key_default(line_join, line_attr_key(line_attr_line_join), 0);
  coder->KOF_encode_unsigned_for_key_default(line_cap, line_attr_key(line_attr_line_cap), 0);
  coder->KOF_encode_float_for_key_default(line_width, line_attr_key(line_attr_line_width), 1.0f);
  coder->KOF_encode_object_for_key(stroke_color, line_attr_key(line_attr_stroke_color));
  coder->KOF_encode_object_for_key(line_dash, line_attr_key(line_attr_line_dash));
  coder->KOF_encode_float_for_key_default(dash_phase, line_attr_key(line_attr_dash_phase), 0);
  coder->KOF_encode_bool_for_key_default(is_stroke_antialiased, line_attr_key(line_attr_antialiasing), 1);
  coder->KOF_encode_bool_for_key_default(does_segmentation_stroke, line_attr_key(line_attr_segmentwise), 0);
}

void HK_Line_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With any other kind of coder the method stops here and all fields keep their values.
  if (!c) return;
  // The draw part is taken from the coder's owner only when that is a draw part; otherwise the
  // present link stays.
  if (auto *owner = dynamic_cast<KOT_Graphic_Draw *>(c->owner)) draw_part = owner;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s = 0;
  // These defaults stand in for the entries the encoder leaves out. The status in s is shared by
  // all the reads and not examined, so an absent entry does not stop the decoding.
  stroke_mode = coder->KOF_decode_unsigned_for_key_status(2, line_attr_key(line_attr_stroke_mode), &s);
  line_join = coder->KOF_decode_unsigned_for_key_status(0, line_attr_key(line_attr_line_join), &s);
  line_cap = coder->KOF_decode_unsigned_for_key_status(0, line_attr_key(line_attr_line_cap), &s);
  line_width = coder->KOF_decode_float_for_key_status(1.0f, line_attr_key(line_attr_line_width), &s);
  // The class record asks for a colour value, which the static_cast below depends on. A null
  // result is replaced by a new default colour, and the dash pattern likewise by an empty array.
  ZQ_Root *color = c->KOT_decode_object_of_class_for_key_status(stroke_color, KOT_Color_Value::KOF_class_record(),
                                                                line_attr_key(line_attr_stroke_color), &s);
  stroke_color = color ? static_cast<KOT_Color_Value *>(color) : HK_new_color();
  ZQ_Root *dash = c->KOT_decode_object_of_class_for_key_status(line_dash, KOF_Float_Array::KOF_class_record(),
                                                               line_attr_key(line_attr_line_dash), &s);
  line_dash = dash ? static_cast<KOF_Float_Array *>(dash) : (new KOF_Float_Array)->KOF_init_with_capacity(0);
  dash_phase = coder->KOF_decode_float_for_key_status(0, line_attr_key(line_attr_dash_phase), &s);
  is_stroke_antialiased = coder->KOF_decode_bool_for_key_status(1, line_attr_key(line_attr_antialiasing), &s);
  does_segmentation_stroke = coder->KOF_decode_bool_for_key_status(0, line_attr_key(line_attr_segmentwise), &s);
}

extern "C" void HK_line_attributes_class_setup(int32_t mode) {
  // Builds the key table ahead of use; other modes do nothing, and the table is then built on
  // first need.
  if (mode == 1) line_attr_keys();
}

ZQ_DEFINE_CLASS(HK_Line_Attributes, HK_Graphic_Attributes, {}, {})
