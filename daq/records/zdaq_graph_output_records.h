// How acquired data leaves the engine as pictures and files: the signal
// and spectrum strip charts' output records (plot type, title, time-axis
// ticks, curves and the axis records) and the image output record (the
// channel export settings and the periodic PNG picture).
#pragma once

#include "daq/records/zdaq_preference_record.h"

class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;

class ZDAQ_DAQ_Graph_Output_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Graph_Output_Preferences)

 public:
  uint32_t channel_count = 16;
  uint32_t plot_type = 0;
  uint32_t plot_subtype = 0;
  KOF_Widestring *main_title = nullptr;
  uint32_t number_of_tick_intervals = 10;
  uint32_t tick_interval_length = 1;
  uint32_t tick_increment_date_unit = 2;
  double curve_base_resolution = 1.0;
  float curve_width = 1.0f;
  KOF_Unsigned_Array *curve_states = nullptr;
  KOF_Unsigned_Array *curve_y_axis_indices = nullptr;
  // Owned lists: 16 colour values, 1 x axis record, 16 y axis records.
  KOF_Object_Array *curve_colors = nullptr;
  KOF_Object_Array *x_axes = nullptr;
  KOF_Object_Array *y_axes = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Graph_Output_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_channel_count() const { return channel_count; }
  uint32_t get_ZDAQ_plot_type() const { return plot_type; }
  void set_ZDAQ_plot_type(uint32_t value) { plot_type = value; }
  uint32_t get_ZDAQ_plot_subtype() const { return plot_subtype; }
  void set_ZDAQ_plot_subtype(uint32_t value) { plot_subtype = value; }
  KOF_Widestring *get_ZDAQ_main_title() const { return main_title; }
  void set_ZDAQ_main_title(KOF_Widestring *title);
  uint32_t get_ZDAQ_number_of_tick_intervals() const { return number_of_tick_intervals; }
  void set_ZDAQ_number_of_tick_intervals(uint32_t value) { number_of_tick_intervals = value; }
  uint32_t get_ZDAQ_tick_interval_length() const { return tick_interval_length; }
  void set_ZDAQ_tick_interval_length(uint32_t value) { tick_interval_length = value; }
  uint32_t get_ZDAQ_tick_increment_date_unit() const { return tick_increment_date_unit; }
  void set_ZDAQ_tick_increment_date_unit(uint32_t value) { tick_increment_date_unit = value; }
  double get_ZDAQ_curve_base_resolution() const { return curve_base_resolution; }
  void set_ZDAQ_curve_base_resolution(double value) { curve_base_resolution = value; }
  float get_ZDAQ_curve_width() const { return curve_width; }
  void set_ZDAQ_curve_width(float value) { curve_width = value; }
  KOF_Unsigned_Array *get_ZDAQ_curve_states() const { return curve_states; }
  void set_ZDAQ_curve_states(KOF_Unsigned_Array *values);
  KOF_Unsigned_Array *get_ZDAQ_curve_y_axis_indices() const { return curve_y_axis_indices; }
  void set_ZDAQ_curve_y_axis_indices(KOF_Unsigned_Array *values);
  KOF_Object_Array *get_ZDAQ_curve_colors() const { return curve_colors; }
  void set_ZDAQ_curve_colors(KOF_Object_Array *list);
  KOF_Object_Array *get_ZDAQ_x_axes() const { return x_axes; }
  void set_ZDAQ_x_axes(KOF_Object_Array *list);
  KOF_Object_Array *get_ZDAQ_y_axes() const { return y_axes; }
  void set_ZDAQ_y_axes(KOF_Object_Array *list);

 protected:
  ~ZDAQ_DAQ_Graph_Output_Preferences() override;
};

class ZDAQ_DAQ_Signal_Output_Preferences : public ZDAQ_DAQ_Graph_Output_Preferences {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Signal_Output_Preferences)

 public:
  // The base's keys only (the placeholder is never written).
  static KOF_String_List *get_KOF_key_table();
  void ZDAQ_set_defaults() override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
};

class ZDAQ_DAQ_Spectrum_Output_Preferences : public ZDAQ_DAQ_Graph_Output_Preferences {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Spectrum_Output_Preferences)

 public:
  uint32_t fft_length = 9;
  uint32_t spectrum_transform_type = 1;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Spectrum_Output_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_fft_length() const { return fft_length; }
  void set_ZDAQ_fft_length(uint32_t value) { fft_length = value; }
  uint32_t get_ZDAQ_spectrum_transform_type() const { return spectrum_transform_type; }
  void set_ZDAQ_spectrum_transform_type(uint32_t value) { spectrum_transform_type = value; }
};

class ZDAQ_DAQ_Graph_Image_Output_Preferences : public ZDAQ_DAQ_Preference_Record {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Graph_Image_Output_Preferences)

 public:
  uint32_t channel_count = 16;
  uint8_t does_log_to_system_console = 0;
  uint32_t second_export_format_type = 2;
  uint8_t index_export_state = 0;
  uint8_t second_export_state = 1;
  KOF_Unsigned_Array *channel_export_states = nullptr;
  uint32_t command_type = 0;
  uint32_t periodic_output_type = 0;
  double periodic_output_seconds = 60.0;
  KOF_Widestring *periodic_output_path = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Graph_Image_Output_Preferences *ZDAQ_init_with_owner(ZQ_Root *new_owner) override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_from(ZDAQ_DAQ_Preference_Record *record) override;
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_record_like(ZDAQ_DAQ_Preference_Record *record);
  static ZDAQ_DAQ_Preference_Record *ZDAQ_new_default_record() { return ZDAQ_new_record_like(nullptr); }
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_ZDAQ_channel_count() const { return channel_count; }
  uint8_t get_ZDAQ_does_log_to_system_console() const { return does_log_to_system_console; }
  void set_ZDAQ_does_log_to_system_console(uint8_t flag) { does_log_to_system_console = flag; }
  uint32_t get_ZDAQ_second_export_format_type() const { return second_export_format_type; }
  void set_ZDAQ_second_export_format_type(uint32_t value) { second_export_format_type = value; }
  uint8_t get_ZDAQ_index_export_state() const { return index_export_state; }
  void set_ZDAQ_index_export_state(uint8_t flag) { index_export_state = flag; }
  uint8_t get_ZDAQ_second_export_state() const { return second_export_state; }
  void set_ZDAQ_second_export_state(uint8_t flag) { second_export_state = flag; }
  KOF_Unsigned_Array *get_ZDAQ_channel_export_states() const { return channel_export_states; }
  void set_ZDAQ_channel_export_states(KOF_Unsigned_Array *values);
  uint32_t get_ZDAQ_command_type() const { return command_type; }
  void set_ZDAQ_command_type(uint32_t value) { command_type = value; }
  uint32_t get_ZDAQ_periodic_output_type() const { return periodic_output_type; }
  void set_ZDAQ_periodic_output_type(uint32_t value) { periodic_output_type = value; }
  double get_ZDAQ_periodic_output_seconds() const { return periodic_output_seconds; }
  void set_ZDAQ_periodic_output_seconds(double value) { periodic_output_seconds = value; }
  KOF_Widestring *get_ZDAQ_periodic_output_path() const { return periodic_output_path; }
  void set_ZDAQ_periodic_output_path(KOF_Widestring *path);

 protected:
  ~ZDAQ_DAQ_Graph_Image_Output_Preferences() override;
};

void ZDAQ_graph_output_records_class_setup(int32_t mode);
