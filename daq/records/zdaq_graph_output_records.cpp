#include "daq/records/zdaq_graph_output_records.h"

#include "daq/records/internal/zdaq_record_fields.h"

#include "daq/records/zdaq_axis_preferences.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/kit/kot_color_value.h"

#include <vector>

namespace {

constexpr uint32_t zdaq_graph_channels = 16;

void zdaq_graph_replace_list(KOF_Object_Array *&slot, KOF_Object_Array *value) {
  if (value == slot) return;
  if (value) value->KOF_retain();
  if (slot) slot->KOF_release();
  slot = value;
}
void zdaq_graph_fill(KOF_Unsigned_Array *array, uint32_t count, uint32_t value) {
  if (array->length != count) array->KOF_resize_to_length(count);
  for (uint32_t i = 0; i < count; ++i) array->elements[i] = value;
}
// After a decode a list holds only elements of T (others dropped).
template <class T>
void zdaq_graph_keep_only(KOF_Object_Array *list) {
  for (uint32_t i = list->length; i-- > 0;)
    if (!dynamic_cast<T *>(list->elements[i])) list->KOF_remove_element_at_index(i);
}
void zdaq_graph_append_axis(KOF_Object_Array *list, uint32_t index) {
  ZDAQ_DAQ_Axis_Preferences *axis = (new ZDAQ_DAQ_Axis_Preferences)->ZDAQ_init_with_axis_index(index);
  KOF_object_array_append(list, axis);
  axis->KOF_release();
}
std::vector<KOF_C_String> zdaq_graph_names_of(KOF_String_List *list) {
  std::vector<KOF_C_String> names;
  for (uint32_t i = 0; i < list->length; ++i) names.push_back(list->elements[i]->KOF_c_string());
  return names;
}
template <class T>
T *zdaq_graph_new_like() {
  T *record = static_cast<T *>(ZDAQ_make_record_of_class(T::KOF_class_record(), nullptr));
  record->ZDAQ_set_defaults();
  record->ZDAQ_update_derived_values();
  return record;
}

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Graph_Output_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {
        {"ZDAQ_plot_type", 14},           {"ZDAQ_plot_subtype", 17},          {"ZDAQ_main_title", 15},
        {"ZDAQ_number_of_tick_intervals", 29}, {"ZDAQ_tick_interval_length", 25}, {"ZDAQ_tick_increment_date_unit", 29},
        {"ZDAQ_curve_base_resolution", 26}, {"ZDAQ_curve_width", 16},          {"ZDAQ_curve_states", 17},
        {"ZDAQ_curve_y_axis_indices", 25}, {"ZDAQ_curve_colors", 17},          {"ZDAQ_x_axes", 11},
        {"ZDAQ_y_axes", 11}};
    return KOF_string_list_from_records(names, 13);
  }();
  return keys;
}

ZDAQ_DAQ_Graph_Output_Preferences *ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  main_title = (new KOF_Widestring)->KOF_init_with_capacity(128);
  ZDAQ_set_widestring_text(main_title, "Sampliq Graph Output");
  curve_states = (new KOF_Unsigned_Array)->KOF_init();
  zdaq_graph_fill(curve_states, channel_count, 1);
  curve_y_axis_indices = (new KOF_Unsigned_Array)->KOF_init();
  zdaq_graph_fill(curve_y_axis_indices, channel_count, 0);
  curve_colors = (new KOF_Object_Array)->KOF_init();
  for (uint32_t i = 0; i < channel_count; ++i) {
    KOT_Color_Value *color = (new KOT_Color_Value)->KOF_init();
    KOF_object_array_append(curve_colors, color);
    color->KOF_release();
  }
  x_axes = (new KOF_Object_Array)->KOF_init();
  zdaq_graph_append_axis(x_axes, 0);
  y_axes = (new KOF_Object_Array)->KOF_init();
  for (uint32_t i = 0; i < channel_count; ++i) zdaq_graph_append_axis(y_axes, i);
  return this;
}

ZDAQ_DAQ_Graph_Output_Preferences::~ZDAQ_DAQ_Graph_Output_Preferences() {
  for (ZQ_Root *object : {static_cast<ZQ_Root *>(main_title), static_cast<ZQ_Root *>(curve_states),
                          static_cast<ZQ_Root *>(curve_y_axis_indices), static_cast<ZQ_Root *>(curve_colors),
                          static_cast<ZQ_Root *>(x_axes), static_cast<ZQ_Root *>(y_axes)})
    if (object) object->KOF_release();
}

void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_main_title(KOF_Widestring *title) {
  if (title && title != main_title) main_title->KOF_copy_contents_of(title);
}
void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_curve_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(curve_states, values);
}
void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_curve_y_axis_indices(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(curve_y_axis_indices, values);
}
void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_curve_colors(KOF_Object_Array *list) {
  zdaq_graph_replace_list(curve_colors, list);
}
void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_x_axes(KOF_Object_Array *list) { zdaq_graph_replace_list(x_axes, list); }
void ZDAQ_DAQ_Graph_Output_Preferences::set_ZDAQ_y_axes(KOF_Object_Array *list) { zdaq_graph_replace_list(y_axes, list); }

void ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  plot_type = 0;
  plot_subtype = 0;
  ZDAQ_set_widestring_text(main_title, "Sampliq Graph Output");
  number_of_tick_intervals = 10;
  tick_interval_length = 1;
  tick_increment_date_unit = 2;
  curve_base_resolution = 1.0;
  curve_width = 1.0f;
  zdaq_graph_fill(curve_states, channel_count, 1);
  zdaq_graph_fill(curve_y_axis_indices, channel_count, 0);
  KOT_Color_Value *fresh = (new KOT_Color_Value)->KOF_init();
  for (uint32_t i = 0; i < curve_colors->length; ++i)
    if (auto *color = dynamic_cast<KOT_Color_Value *>(curve_colors->elements[i])) color->KOT_copy_from_color(fresh);
  fresh->KOF_release();
  for (KOF_Object_Array *axes : {x_axes, y_axes})
    for (uint32_t i = 0; i < axes->length; ++i)
      if (auto *axis = dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(axes->elements[i])) axis->ZDAQ_set_defaults();
}

void ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *from = dynamic_cast<ZDAQ_DAQ_Graph_Output_Preferences *>(record);
  if (!from || from == this) return;
  plot_type = from->plot_type;
  plot_subtype = from->plot_subtype;
  set_ZDAQ_main_title(from->main_title);
  number_of_tick_intervals = from->number_of_tick_intervals;
  tick_interval_length = from->tick_interval_length;
  tick_increment_date_unit = from->tick_increment_date_unit;
  curve_base_resolution = from->curve_base_resolution;
  curve_width = from->curve_width;
  curve_states->KOF_copy_contents_of(from->curve_states);
  curve_y_axis_indices->KOF_copy_contents_of(from->curve_y_axis_indices);
  for (uint32_t i = 0; i < curve_colors->length && i < from->curve_colors->length; ++i) {
    auto *to = dynamic_cast<KOT_Color_Value *>(curve_colors->elements[i]);
    auto *source = dynamic_cast<KOT_Color_Value *>(from->curve_colors->elements[i]);
    if (to && source) to->KOT_copy_from_color(source);
  }
  for (auto [mine, theirs] : {std::pair{x_axes, from->x_axes}, std::pair{y_axes, from->y_axes}})
    for (uint32_t i = 0; i < mine->length && i < theirs->length; ++i) {
      auto *to = dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(mine->elements[i]);
      auto *source = dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(theirs->elements[i]);
      if (to && source) to->ZDAQ_copy_from(source);
    }
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_graph_new_like<ZDAQ_DAQ_Graph_Output_Preferences>();
}

void ZDAQ_DAQ_Graph_Output_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(plot_type, keys[0], 0);
  coder->KOF_encode_unsigned_for_key_default(plot_subtype, keys[1], 0);
  coder->KOF_encode_object_for_key(main_title, keys[2]);
  coder->KOF_encode_unsigned_for_key_default(number_of_tick_intervals, keys[3], 10);
  coder->KOF_encode_unsigned_for_key_default(tick_interval_length, keys[4], 1);
  coder->KOF_encode_unsigned_for_key_default(tick_increment_date_unit, keys[5], 2);
  coder->KOF_encode_double_for_key_default(curve_base_resolution, keys[6], 1.0);
  coder->KOF_encode_float_for_key_default(curve_width, keys[7], 1.0f);
  coder->KOF_encode_object_for_key(curve_states, keys[8]);
  coder->KOF_encode_object_for_key(curve_y_axis_indices, keys[9]);
  coder->KOF_encode_object_for_key(curve_colors, keys[10]);
  coder->KOF_encode_object_for_key(x_axes, keys[11]);
  coder->KOF_encode_object_for_key(y_axes, keys[12]);
}

void ZDAQ_DAQ_Graph_Output_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  plot_type = coder->KOF_decode_unsigned_for_key_status(plot_type, keys[0], &status);
  plot_subtype = coder->KOF_decode_unsigned_for_key_status(plot_subtype, keys[1], &status);
  zdaq_decode_into(coder, main_title, keys[2]);
  number_of_tick_intervals = coder->KOF_decode_unsigned_for_key_status(number_of_tick_intervals, keys[3], &status);
  tick_interval_length = coder->KOF_decode_unsigned_for_key_status(tick_interval_length, keys[4], &status);
  tick_increment_date_unit = coder->KOF_decode_unsigned_for_key_status(tick_increment_date_unit, keys[5], &status);
  curve_base_resolution = coder->KOF_decode_double_for_key_status(curve_base_resolution, keys[6], &status);
  curve_width = coder->KOF_decode_float_for_key_status(curve_width, keys[7], &status);
  zdaq_decode_into(coder, curve_states, keys[8]);
  zdaq_decode_into(coder, curve_y_axis_indices, keys[9]);
  zdaq_decode_into(coder, curve_colors, keys[10]);
  zdaq_graph_keep_only<KOT_Color_Value>(curve_colors);
  zdaq_decode_into(coder, x_axes, keys[11]);
  zdaq_graph_keep_only<ZDAQ_DAQ_Axis_Preferences>(x_axes);
  if (x_axes->length == 0) zdaq_graph_append_axis(x_axes, 0);
  zdaq_decode_into(coder, y_axes, keys[12]);
  zdaq_graph_keep_only<ZDAQ_DAQ_Axis_Preferences>(y_axes);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Signal_Output_Preferences, ZDAQ_DAQ_Graph_Output_Preferences, {}, {})

KOF_String_List *ZDAQ_DAQ_Signal_Output_Preferences::get_KOF_key_table() {
  return ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table();
}

void ZDAQ_DAQ_Signal_Output_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_set_defaults();
  ZDAQ_set_widestring_text(main_title, "Signals");
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Signal_Output_Preferences::ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *) {
  return zdaq_graph_new_like<ZDAQ_DAQ_Signal_Output_Preferences>();
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Spectrum_Output_Preferences, ZDAQ_DAQ_Graph_Output_Preferences, {}, {})

KOF_String_List *ZDAQ_DAQ_Spectrum_Output_Preferences::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    std::vector<KOF_C_String> names = zdaq_graph_names_of(ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table());
    names.push_back({"ZDAQ_fft_length", 15});
    names.push_back({"ZDAQ_spectrum_transform_type", 28});
    return KOF_string_list_from_records(names.data(), static_cast<uint32_t>(names.size()));
  }();
  return keys;
}

ZDAQ_DAQ_Spectrum_Output_Preferences *ZDAQ_DAQ_Spectrum_Output_Preferences::ZDAQ_init_with_owner(ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_init_with_owner(new_owner);
  return this;
}

void ZDAQ_DAQ_Spectrum_Output_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_set_defaults();
  ZDAQ_set_widestring_text(main_title, "Spectra");
  if (x_axes->length)
    if (auto *axis = dynamic_cast<ZDAQ_DAQ_Axis_Preferences *>(x_axes->elements[0]))
      ZDAQ_set_widestring_text(axis->axis_title, "Frequency");
  fft_length = 9;
  spectrum_transform_type = 1;
}

void ZDAQ_DAQ_Spectrum_Output_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  ZDAQ_DAQ_Graph_Output_Preferences::ZDAQ_copy_from(record);
  auto *from = dynamic_cast<ZDAQ_DAQ_Spectrum_Output_Preferences *>(record);
  if (!from || from == this) return;
  fft_length = from->fft_length;
  spectrum_transform_type = from->spectrum_transform_type;
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Spectrum_Output_Preferences::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_graph_new_like<ZDAQ_DAQ_Spectrum_Output_Preferences>();
}

void ZDAQ_DAQ_Spectrum_Output_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Graph_Output_Preferences::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(fft_length, keys[13], 9);
  coder->KOF_encode_unsigned_for_key_default(spectrum_transform_type, keys[14], 1);
}

void ZDAQ_DAQ_Spectrum_Output_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Graph_Output_Preferences::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  fft_length = coder->KOF_decode_unsigned_for_key_status(fft_length, keys[13], &status);
  spectrum_transform_type = coder->KOF_decode_unsigned_for_key_status(spectrum_transform_type, keys[14], &status);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Graph_Image_Output_Preferences, ZDAQ_DAQ_Preference_Record, {}, {})

KOF_String_List *ZDAQ_DAQ_Graph_Image_Output_Preferences::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"ZDAQ_does_log_to_system_console", 31}, {"ZDAQ_second_export_format_type", 30},
                                  {"ZDAQ_index_export_state", 23},         {"ZDAQ_second_export_state", 24},
                                  {"ZDAQ_channel_export_states", 26},      {"ZDAQ_command_type", 17},
                                  {"ZDAQ_periodic_output_type", 25},       {"ZDAQ_periodic_output_seconds", 28},
                                  {"ZDAQ_periodic_output_path", 25}};
    return KOF_string_list_from_records(names, 9);
  }();
  return keys;
}

ZDAQ_DAQ_Graph_Image_Output_Preferences *ZDAQ_DAQ_Graph_Image_Output_Preferences::ZDAQ_init_with_owner(
    ZQ_Root *new_owner) {
  get_KOF_key_table();
  ZDAQ_DAQ_Preference_Record::ZDAQ_init_with_owner(new_owner);
  channel_export_states = (new KOF_Unsigned_Array)->KOF_init();
  zdaq_graph_fill(channel_export_states, channel_count, 1);
  periodic_output_path = (new KOF_Widestring)->KOF_init_with_capacity(128);
  return this;
}

ZDAQ_DAQ_Graph_Image_Output_Preferences::~ZDAQ_DAQ_Graph_Image_Output_Preferences() {
  if (channel_export_states) channel_export_states->KOF_release();
  if (periodic_output_path) periodic_output_path->KOF_release();
}

void ZDAQ_DAQ_Graph_Image_Output_Preferences::set_ZDAQ_channel_export_states(KOF_Unsigned_Array *values) {
  ZQ_assign_retained(channel_export_states, values);
}
void ZDAQ_DAQ_Graph_Image_Output_Preferences::set_ZDAQ_periodic_output_path(KOF_Widestring *path) {
  if (path && path != periodic_output_path) periodic_output_path->KOF_copy_contents_of(path);
}

void ZDAQ_DAQ_Graph_Image_Output_Preferences::ZDAQ_set_defaults() {
  ZDAQ_DAQ_Preference_Record::ZDAQ_set_defaults();
  does_log_to_system_console = 0;
  second_export_format_type = 2;
  index_export_state = 0;
  second_export_state = 1;
  zdaq_graph_fill(channel_export_states, channel_count, 1);
  command_type = 0;
  periodic_output_type = 0;
  periodic_output_seconds = 60.0;
  ZDAQ_set_widestring_text(periodic_output_path, "/Library/WebServer/Documents/sampliqgraph.png");
}

void ZDAQ_DAQ_Graph_Image_Output_Preferences::ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) {
  auto *from = dynamic_cast<ZDAQ_DAQ_Graph_Image_Output_Preferences *>(record);
  if (!from || from == this) return;
  does_log_to_system_console = from->does_log_to_system_console;
  second_export_format_type = from->second_export_format_type;
  index_export_state = from->index_export_state;
  second_export_state = from->second_export_state;
  channel_export_states->KOF_copy_contents_of(from->channel_export_states);
  command_type = from->command_type;
  periodic_output_type = from->periodic_output_type;
  periodic_output_seconds = from->periodic_output_seconds;
  set_ZDAQ_periodic_output_path(from->periodic_output_path);
}

ZDAQ_DAQ_Preference_Record *ZDAQ_DAQ_Graph_Image_Output_Preferences::ZDAQ_new_record_like(
    ZDAQ_DAQ_Preference_Record *) {
  return zdaq_graph_new_like<ZDAQ_DAQ_Graph_Image_Output_Preferences>();
}

void ZDAQ_DAQ_Graph_Image_Output_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(does_log_to_system_console, keys[0], 0);
  coder->KOF_encode_unsigned_for_key_default(second_export_format_type, keys[1], 2);
  coder->KOF_encode_bool_for_key_default(index_export_state, keys[2], 0);
  coder->KOF_encode_bool_for_key_default(second_export_state, keys[3], 1);
  coder->KOF_encode_object_for_key(channel_export_states, keys[4]);
  coder->KOF_encode_unsigned_for_key_default(command_type, keys[5], 0);
  coder->KOF_encode_unsigned_for_key_default(periodic_output_type, keys[6], 0);
  coder->KOF_encode_double_for_key_default(periodic_output_seconds, keys[7], 60.0);
  coder->KOF_encode_object_for_key(periodic_output_path, keys[8]);
}

void ZDAQ_DAQ_Graph_Image_Output_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Preference_Record::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  does_log_to_system_console = coder->KOF_decode_bool_for_key_status(does_log_to_system_console, keys[0], &status);
  second_export_format_type = coder->KOF_decode_unsigned_for_key_status(second_export_format_type, keys[1], &status);
  index_export_state = coder->KOF_decode_bool_for_key_status(index_export_state, keys[2], &status);
  second_export_state = coder->KOF_decode_bool_for_key_status(second_export_state, keys[3], &status);
  zdaq_decode_into(coder, channel_export_states, keys[4]);
  command_type = coder->KOF_decode_unsigned_for_key_status(command_type, keys[5], &status);
  periodic_output_type = coder->KOF_decode_unsigned_for_key_status(periodic_output_type, keys[6], &status);
  periodic_output_seconds = coder->KOF_decode_double_for_key_status(periodic_output_seconds, keys[7], &status);
  zdaq_decode_into(coder, periodic_output_path, keys[8]);
}

void ZDAQ_graph_output_records_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Graph_Output_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Signal_Output_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Spectrum_Output_Preferences::get_KOF_key_table();
  ZDAQ_DAQ_Graph_Image_Output_Preferences::get_KOF_key_table();
}
