/*
 * Creates, resets, copies and archives the settings of one graph axis. Each record owns a title
 * and a colour object, made once at initialisation; setters, copying and decoding then write into
 * these objects and do not swap the pointers. Encoder and decoder find their keys by position in
 * one shared key table, so the table order and the indices in both methods must change together.
 * The default values appear in ZDAQ_set_defaults, in the encoder and in the decoder, and have to
 * agree in all three.
 */
#include "daq/records/zdaq_axis_preferences.h"

#include "daq/records/internal/zdaq_record_fields.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/kit/kot_color_value.h"

namespace {

// Sixteen entries, a number that ZDAQ_default_axis_title repeats in its bounds test.
const char *const zdaq_axis_titles[16] = {
    "Axis One",  "Axis Two",   "Axis Three",  "Axis Four",  "Axis Five",     "Axis Six",
    "Axis Seven", "Axis Eight", "Axis Nine",  "Axis Ten",   "Axis Eleven",   "Axis Twelve",
    "Axis Thirteen", "Axis Fourteen", "Axis Fifteen", "Axis Sixteen"};


}  // namespace

// A null target is ignored, and a null text leaves the target empty because the loop tests the
// pointer before reading. The cast to uint8_t matters where char is signed: byte 0xE9 has to
// become character 233, not a negative number widened to a huge one.
void ZDAQ_set_widestring_text(KOF_Widestring *target, const char *text) {
  if (!target) return;
  target->KOF_remove_all_elements();
  for (const char *c = text; c && *c; ++c) target->KOF_widestring_append_element(static_cast<uint8_t>(*c));
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Axis_Preferences, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Axis_Preferences::get_KOF_key_table() {
  // Built on the first call and shared by every axis record from then on. The number beside each
  // name is its length and must match the text: "ZDAQ_axis_kind" has 14 characters. The order
  // fixes the positions 0 to 11 used below.
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"ZDAQ_axis_kind", 14},           {"ZDAQ_axis_index", 15},
                                  {"ZDAQ_axis_minimum", 17},        {"ZDAQ_axis_maximum", 17},
                                  {"ZDAQ_axis_tick_increment", 24}, {"ZDAQ_axis_does_autoscale", 24},
                                  {"ZDAQ_axis_origin", 16},         {"ZDAQ_axis_scale", 15},
                                  {"ZDAQ_axis_title", 15},          {"ZDAQ_axis_color", 15},
                                  {"ZDAQ_axis_mapping_type", 22},   {"ZDAQ_axis_time_label_option", 27}};
    return KOF_string_list_from_records(names, 12);
  }();
  return keys;
}

const char *ZDAQ_DAQ_Axis_Preferences::ZDAQ_default_axis_title(uint32_t index) {
  // Clamps to the table: index 2 gives "Axis Three", and index 20 gives entry 15, "Axis Sixteen".
  return zdaq_axis_titles[index < 16 ? index : 15];
}

ZDAQ_DAQ_Axis_Preferences *ZDAQ_DAQ_Axis_Preferences::KOF_init() { return ZDAQ_init_with_axis_index(0); }

// The order counts. The title and colour must exist before ZDAQ_set_defaults writes into them, and
// the index must be set first because the default title is chosen by it. The null tests keep the
// existing objects if a record is initialised again.
ZDAQ_DAQ_Axis_Preferences *ZDAQ_DAQ_Axis_Preferences::ZDAQ_init_with_axis_index(uint32_t index) {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  if (!axis_title) axis_title = (new KOF_Widestring)->KOF_init_with_capacity(128);
  if (!axis_color) axis_color = (new KOT_Color_Value)->KOF_init();
  axis_index = index;
  ZDAQ_set_defaults();
  return this;
}

// The tests cover a record that was constructed but never initialised, whose pointers are still
// null.
ZDAQ_DAQ_Axis_Preferences::~ZDAQ_DAQ_Axis_Preferences() {
  if (axis_title) axis_title->KOF_release();
  if (axis_color) axis_color->KOF_release();
}

// Null and the record's own title are ignored, so the title cannot be removed this way and a copy
// never has the same object as source and target.
void ZDAQ_DAQ_Axis_Preferences::set_ZDAQ_axis_title(KOF_Widestring *title) {
  if (title && title != axis_title) axis_title->KOF_copy_contents_of(title);
}

void ZDAQ_DAQ_Axis_Preferences::set_ZDAQ_axis_color(KOT_Color_Value *color) {
  if (color && color != axis_color) axis_color->KOT_copy_from_color(color);
}

// Leaves axis_index alone, so a reset axis keeps its place and gets the title that belongs to it.
void ZDAQ_DAQ_Axis_Preferences::ZDAQ_set_defaults() {
  axis_kind = 0;
  axis_minimum = 0.0;
  axis_maximum = 10.0;
  axis_tick_increment = 1.0;
  axis_does_autoscale = 1;
  axis_origin = 0.0;
  axis_scale = 1.0;
  ZDAQ_set_widestring_text(axis_title, ZDAQ_default_axis_title(axis_index));
  {
    // The default colour is whatever a freshly initialised colour value holds. Its components are
    // copied, so the temporary can be released at once.
    KOT_Color_Value *fresh = (new KOT_Color_Value)->KOF_init();
    axis_color->KOT_copy_from_color(fresh);
    fresh->KOF_release();
  }
  axis_mapping_type = 1;
  axis_time_label_option = 0;
}

// The index is copied along with the title, so the target becomes the same axis as the source. The
// two records still share no objects afterwards.
void ZDAQ_DAQ_Axis_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Axis_Preferences *other) {
  if (!other || other == this) return;
  axis_kind = other->axis_kind;
  axis_index = other->axis_index;
  axis_minimum = other->axis_minimum;
  axis_maximum = other->axis_maximum;
  axis_tick_increment = other->axis_tick_increment;
  axis_does_autoscale = other->axis_does_autoscale;
  axis_origin = other->axis_origin;
  axis_scale = other->axis_scale;
  set_ZDAQ_axis_title(other->axis_title);
  set_ZDAQ_axis_color(other->axis_color);
  axis_mapping_type = other->axis_mapping_type;
  axis_time_label_option = other->axis_time_label_option;
}

void ZDAQ_DAQ_Axis_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The last argument is the default the value is compared with. It has to equal the fallback in
  // the decoder: an axis_maximum of 10.0 is not worth a key because reading falls back to 10.0.
  coder->KOF_encode_unsigned_int_for_key_default(axis_kind, keys[0], 0);
  coder->KOF_encode_unsigned_int_for_key_default(axis_index, keys[1], 0);
  coder->KOF_encode_double_for_key_default(axis_minimum, keys[2], 0.0);
  coder->KOF_encode_double_for_key_default(axis_maximum, keys[3], 10.0);
  coder->KOF_encode_double_for_key_default(axis_tick_increment, keys[4], 1.0);
  coder->KOF_encode_bool_for_key_default(axis_does_autoscale, keys[5], 1);
  coder->KOF_encode_double_for_key_default(axis_origin, keys[6], 0.0);
  coder->KOF_encode_double_for_key_default(axis_scale, keys[7], 1.0);
  coder->KOF_encode_object_for_key(axis_title, keys[8]);
  coder->KOF_encode_object_for_key(axis_color, keys[9]);
  coder->KOF_encode_unsigned_int_for_key_default(axis_mapping_type, keys[10], 1);
  coder->KOF_encode_unsigned_for_key_default(axis_time_label_option, keys[11], 0);
}

void ZDAQ_DAQ_Axis_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The fallbacks are fixed defaults, not the current field values, so an absent key resets the
  // field even when the record held something else.
  axis_kind = coder->KOF_decode_unsigned_int_for_key_status(0, keys[0], &status);
  axis_index = coder->KOF_decode_unsigned_int_for_key_status(0, keys[1], &status);
  axis_minimum = coder->KOF_decode_double_for_key_status(0.0, keys[2], &status);
  axis_maximum = coder->KOF_decode_double_for_key_status(10.0, keys[3], &status);
  axis_tick_increment = coder->KOF_decode_double_for_key_status(1.0, keys[4], &status);
  axis_does_autoscale = coder->KOF_decode_bool_for_key_status(1, keys[5], &status);
  axis_origin = coder->KOF_decode_double_for_key_status(0.0, keys[6], &status);
  axis_scale = coder->KOF_decode_double_for_key_status(1.0, keys[7], &status);
  zdaq_decode_into(coder, axis_title, keys[8]);
  zdaq_decode_into(coder, axis_color, keys[9]);
  axis_mapping_type = coder->KOF_decode_unsigned_int_for_key_status(1, keys[10], &status);
  // Uses the unsigned call, not the unsigned_int one of the other integers, to match the call that
  // wrote this key.
  axis_time_label_option = coder->KOF_decode_unsigned_for_key_status(0, keys[11], &status);
}

// Modes other than 1 do nothing. Running it twice is harmless since the table is built once, and
// initialising a record builds it too.
void ZDAQ_axis_preferences_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Axis_Preferences::get_KOF_key_table();
}
