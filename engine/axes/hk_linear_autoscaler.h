// The linear axis autoscaler: turns the data range of one axis into a
// rounded axis range (minimum, maximum, first and last tick, increment,
// minor tick count, label format), writes it onto the served axis and keeps
// the autoscaled grid in step. Modes: 0 off, 1 a table entry, 10001 the
// first table entry that covers the data, 10002 (the default) computed
// from the data, 10003 custom (for subclasses).
#pragma once

#include "engine/axes/hk_axis_scalers.h"

class KOF_Double_Array;
class KOF_Unsigned_Array;

// The autoscale modes (0, off, is the scaler base's).
enum HK_Linear_Autoscale_Mode : uint32_t {
  HK_AUTOSCALE_PRESET = 1,
  HK_AUTOSCALE_FIRST_COVERING_PRESET = 10001,
  HK_AUTOSCALE_AUTOMATIC = 10002,
  HK_AUTOSCALE_CUSTOM = 10003,
};

// Which side of 0 the range keeps to.
enum HK_Autoscale_Sign_Type : uint32_t {
  HK_AUTOSCALE_ANY_SIGN = 0,
  HK_AUTOSCALE_NOT_NEGATIVE = 1,
  HK_AUTOSCALE_NOT_POSITIVE = 2,
  HK_AUTOSCALE_SYMMETRIC = 3,
};

// Where an end of the axis goes (any other value: at the nice tick).
enum HK_Autoscale_Alignment : uint32_t {
  HK_AUTOSCALE_KEEP_END = 0,
  HK_AUTOSCALE_END_AT_TICK = 1,
  HK_AUTOSCALE_END_AT_DATA = 3,
};

// The most increments a computed range may hold.
inline constexpr int64_t HK_AUTOSCALE_INCREMENT_LIMIT = 201;

class HK_Linear_Axis_Autoscaler : public HK_Axis_Autoscaler {
  ZQ_DECLARE_CLASS(HK_Linear_Axis_Autoscaler)

  uint32_t autoscale_sign_type = HK_AUTOSCALE_ANY_SIGN;
  uint32_t table_index = 0;
  uint8_t does_use_data_minimum = 1;
  uint8_t does_use_data_maximum = 1;
  uint32_t minimum_autoscale_alignment_type = HK_AUTOSCALE_END_AT_TICK;
  uint32_t maximum_autoscale_alignment_type = HK_AUTOSCALE_END_AT_TICK;
  uint8_t spare_flag = 1;
  uint8_t does_update_ticks = 1;
  uint8_t does_keep_ticks_inside_data = 0;
  uint8_t does_update_grid = 1;
  uint8_t does_update_subticks = 1;
  uint8_t does_update_label_format = 1;
  double empty_range_span = 0.001;
  uint32_t leading_tick_skip = 0;
  uint32_t trailing_tick_skip = 0;
  uint8_t does_use_minimum_increment = 0;
  uint8_t does_use_maximum_increment = 0;
  double minimum_increment = 1.0;
  double maximum_increment = 10000.0;
  double gap_minimum = 0;
  double gap_maximum = 0;
  double fixed_minimum = 0;
  double fixed_maximum = 1.0;
  KOF_Double_Array *minimum_table = nullptr;          // owned
  KOF_Double_Array *maximum_table = nullptr;          // owned
  KOF_Double_Array *increment_table = nullptr;        // owned
  KOF_Unsigned_Array *minor_tick_table = nullptr;     // owned
  KOF_Unsigned_Array *numeric_accuracy_table = nullptr;  // owned
  KOF_Unsigned_Array *label_style_table = nullptr;    // owned
  uint8_t force_autoscale = 0;
  // Work values of the last pass.
  double current_axis_minimum = 0;
  double current_axis_maximum = 0;
  double scaled_data_minimum = 0;
  double scaled_data_maximum = 0;
  double previous_axis_minimum = 0;
  double previous_axis_maximum = 0;
  double new_axis_minimum = 0;
  double new_axis_maximum = 0;
  double new_first_tick = 0;
  double new_last_tick = 0;
  // The ticks the last computed pass applied (none before the first): the
  // same range with other ticks (the skips changed) still applies.
  uint8_t has_applied_ticks = 0;
  double applied_first_tick = 0;
  double applied_last_tick = 0;
  double applied_tick_increment = 0;

  HK_Linear_Axis_Autoscaler *init_HK_with_axis(KOT_Graphic_Master *axis) override;
  // The prepare hook, then the method of the mode; YES when a new range
  // was written onto the axis.
  uint8_t HK_perform_autoscale() override;
  uint8_t HK_mode_is_automatic() const { return autoscale_mode >= 10000; }
  // Reads the axis's range and maps the data range through the axis's
  // value transform (subclasses replace it).
  virtual void HK_prepare_autoscale();
  // Runs after a computed pass stored its results, before they are
  // compared and applied; empty here.
  virtual void HK_adjust_autoscale();
  // The two hooks by the names the methods are described with.
  void HK_prepare_autoscale_range() { HK_prepare_autoscale(); }
  void HK_finish_autoscale_range() { HK_adjust_autoscale(); }
  // The custom mode, for subclasses: reports that a subclass must provide
  // it and answers NO.
  virtual uint8_t HKA_perform_custom_autoscale();

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_autoscale_sign_type() const { return autoscale_sign_type; }
  void set_HK_autoscale_sign_type(uint32_t value) { autoscale_sign_type = value; }
  uint32_t get_HK_table_index() const { return table_index; }
  void set_HK_table_index(uint32_t value) { table_index = value; }
  uint8_t get_HK_does_use_data_minimum() const { return does_use_data_minimum; }
  void set_HK_does_use_data_minimum(uint8_t value) { does_use_data_minimum = value; }
  uint8_t get_HK_does_use_data_maximum() const { return does_use_data_maximum; }
  void set_HK_does_use_data_maximum(uint8_t value) { does_use_data_maximum = value; }
  uint32_t get_HK_minimum_autoscale_alignment_type() const { return minimum_autoscale_alignment_type; }
  void set_HK_minimum_autoscale_alignment_type(uint32_t value) { minimum_autoscale_alignment_type = value; }
  uint32_t get_HK_maximum_autoscale_alignment_type() const { return maximum_autoscale_alignment_type; }
  void set_HK_maximum_autoscale_alignment_type(uint32_t value) { maximum_autoscale_alignment_type = value; }
  // Inspector spellings of the alignment types and the sign rule.
  uint32_t get_HK_minimum_alignment() const { return get_HK_minimum_autoscale_alignment_type(); }
  void set_HK_minimum_alignment(uint32_t value) { set_HK_minimum_autoscale_alignment_type(value); }
  uint32_t get_HK_maximum_alignment() const { return get_HK_maximum_autoscale_alignment_type(); }
  void set_HK_maximum_alignment(uint32_t value) { set_HK_maximum_autoscale_alignment_type(value); }
  uint32_t get_HK_sign_type() const { return get_HK_autoscale_sign_type(); }
  void set_HK_sign_type(uint32_t value) { set_HK_autoscale_sign_type(value); }
  uint8_t get_HK_spare_flag() const { return spare_flag; }
  void set_HK_spare_flag(uint8_t value) { spare_flag = value; }
  uint8_t get_HK_does_update_ticks() const { return does_update_ticks; }
  void set_HK_does_update_ticks(uint8_t value) { does_update_ticks = value; }
  uint8_t get_HK_does_keep_ticks_inside_data() const { return does_keep_ticks_inside_data; }
  void set_HK_does_keep_ticks_inside_data(uint8_t value) { does_keep_ticks_inside_data = value; }
  uint8_t get_HK_does_update_grid() const { return does_update_grid; }
  void set_HK_does_update_grid(uint8_t value) { does_update_grid = value; }
  uint8_t get_HK_does_update_subticks() const { return does_update_subticks; }
  void set_HK_does_update_subticks(uint8_t value) { does_update_subticks = value; }
  uint8_t get_HK_does_update_label_format() const { return does_update_label_format; }
  void set_HK_does_update_label_format(uint8_t value) { does_update_label_format = value; }
  double get_HK_empty_range_span() const { return empty_range_span; }
  void set_HK_empty_range_span(double value) { empty_range_span = value; }
  uint32_t get_HK_leading_tick_skip() const { return leading_tick_skip; }
  void set_HK_leading_tick_skip(uint32_t value) { leading_tick_skip = value; }
  uint32_t get_HK_trailing_tick_skip() const { return trailing_tick_skip; }
  void set_HK_trailing_tick_skip(uint32_t value) { trailing_tick_skip = value; }
  uint8_t get_HK_does_use_minimum_increment() const { return does_use_minimum_increment; }
  void set_HK_does_use_minimum_increment(uint8_t value) { does_use_minimum_increment = value; }
  // The page-view makers' name for the same switch.
  void set_HK_uses_minimum_increment(uint8_t value) { set_HK_does_use_minimum_increment(value); }
  uint8_t get_HK_does_use_maximum_increment() const { return does_use_maximum_increment; }
  void set_HK_does_use_maximum_increment(uint8_t value) { does_use_maximum_increment = value; }
  double get_HK_minimum_increment() const { return minimum_increment; }
  void set_HK_minimum_increment(double value) { minimum_increment = value; }
  double get_HK_maximum_increment() const { return maximum_increment; }
  void set_HK_maximum_increment(double value) { maximum_increment = value; }
  double get_HK_gap_minimum() const { return gap_minimum; }
  void set_HK_gap_minimum(double value) { gap_minimum = value; }
  double get_HK_gap_maximum() const { return gap_maximum; }
  void set_HK_gap_maximum(double value) { gap_maximum = value; }
  double get_HK_fixed_minimum() const { return fixed_minimum; }
  void set_HK_fixed_minimum(double value) { fixed_minimum = value; }
  double get_HK_fixed_maximum() const { return fixed_maximum; }
  void set_HK_fixed_maximum(double value) { fixed_maximum = value; }
  uint8_t get_HK_force_autoscale() const { return force_autoscale; }
  void set_HK_force_autoscale(uint8_t value) { force_autoscale = value; }
  // The tables: a setter stores the array as the new owned table (the
  // caller hands its reference over) and releases the old one.
  KOF_Double_Array *get_HK_minimum_table() const { return minimum_table; }
  void set_HK_minimum_table(KOF_Double_Array *value);
  KOF_Double_Array *get_HK_maximum_table() const { return maximum_table; }
  void set_HK_maximum_table(KOF_Double_Array *value);
  KOF_Double_Array *get_HK_increment_table() const { return increment_table; }
  void set_HK_increment_table(KOF_Double_Array *value);
  KOF_Unsigned_Array *get_HK_minor_tick_table() const { return minor_tick_table; }
  void set_HK_minor_tick_table(KOF_Unsigned_Array *value);
  KOF_Unsigned_Array *get_HK_numeric_accuracy_table() const { return numeric_accuracy_table; }
  void set_HK_numeric_accuracy_table(KOF_Unsigned_Array *value);
  KOF_Unsigned_Array *get_HK_label_style_table() const { return label_style_table; }
  void set_HK_label_style_table(KOF_Unsigned_Array *value);

 protected:
  ~HK_Linear_Axis_Autoscaler() override;
  uint8_t autoscale_computed();
  uint8_t autoscale_from_table(bool fit);
  void report_trap(double t, double u, int64_t count, double increment, double first, double last);
};

extern "C" void HK_linear_autoscaler_class_setup(int32_t phase);
