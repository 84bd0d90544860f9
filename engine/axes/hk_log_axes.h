// The autoscaler and label formatter of logarithmic axes. The autoscaler
// chooses decade ticks when the data span more than a threshold of
// transformed units (decades with the default scale) and computes the
// decade range itself, otherwise it hands plain values to the linear
// autoscaler. The formatter turns tick indices into values by the same
// transform.
#pragma once

#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/axes/hk_log_ticks.h"
#include "engine/axes/hk_number_formatter.h"

// What log ticks and labels show.
enum HK_Log_Tick_Mode : uint32_t {
  HK_LOG_TICKS_EXPONENT = 0,  // labels show the exponent
  HK_LOG_TICKS_DECADES = 1,   // decade ticks, labels show base ^ exponent
  HK_LOG_TICKS_LINEAR = 2,    // linear ticks, labels show the values
};

// Which side of 0 a transformed range keeps to.
enum HK_Log_Zero_Mode : uint32_t {
  HK_LOG_ZERO_FREE = 0,
  HK_LOG_ZERO_NOT_NEGATIVE = 1,
  HK_LOG_ZERO_NOT_POSITIVE = 2,
  HK_LOG_ZERO_SYMMETRIC = 3,
};

// T(x) = a * (p * log10(x) - log10(r)) / log10(b).
double HK_log_transform(const HK_Log_Axis_Scale &scale, double value);

// The archive of a log tick mode and scale under the six keys of `keys`,
// in the order mode, b, a, r, p, threshold minimum type (defaults 1 and
// the default scale). Reading keeps the current values for absent keys
// and refuses, with a report on behalf of `reporter`, a scale that cannot
// be used (its threshold type is still taken).
void HK_encode_log_ticks(KOF_Keyed_Coder *coder, KOF_String_List *keys, uint32_t mode, const HK_Log_Axis_Scale &scale);
void HK_decode_log_ticks(KOF_Keyed_Coder *coder, KOF_String_List *keys, uint32_t *mode, HK_Log_Axis_Scale *scale,
                         ZQ_Root *reporter);

class HK_Log_Axis_Autoscaler : public HK_Linear_Axis_Autoscaler {
  ZQ_DECLARE_CLASS(HK_Log_Axis_Autoscaler)

  double decade_threshold = 1.8;
  uint32_t log_zero_mode = HK_LOG_ZERO_FREE;
  uint32_t log_preset_index = 0;
  uint8_t log_uses_data_minimum = 1;
  uint8_t log_uses_data_maximum = 1;
  uint32_t log_minimum_rounding = 3;  // 0 keep, 3 at the data, others at the tick
  uint32_t log_maximum_rounding = 3;
  uint8_t grid_uses_axis_range = 1;
  uint8_t log_sets_ticks = 1;
  uint8_t log_ticks_inside_data = 0;
  uint8_t log_keeps_grid = 1;
  uint8_t log_sets_minor_ticks = 1;
  uint8_t log_sets_label_format = 1;
  double log_minimum_span = 0.001;
  uint32_t log_start_skip = 0;
  uint32_t log_end_skip = 0;
  uint8_t log_uses_minimum_increment = 1;
  uint8_t log_uses_maximum_increment = 0;
  double log_minimum_increment = 1.0;
  double log_maximum_increment = 10000.0;
  double log_minimum_margin = 0;
  double log_maximum_margin = 0;
  // Axis values (not transformed) used when the data limit is not.
  double log_fixed_minimum = 1.0;
  double log_fixed_maximum = 10.0;
  uint32_t log_tick_mode = HK_LOG_TICKS_DECADES;
  // The scale of the pass (the axis draw part's, or the default one).
  HK_Log_Axis_Scale pass_scale = HK_DEFAULT_LOG_AXIS_SCALE;
  double pass_increment = 1;

  HK_Log_Axis_Autoscaler *init_HK_with_axis(KOT_Graphic_Master *axis) override;
  // NO for data at or below 0; decades above the threshold span, linear
  // ticks below it; the tick mode goes to the axis, formatter and grid.
  uint8_t HK_perform_autoscale() override;
  // The working data range in transformed units (decades) or plain values.
  void HK_prepare_autoscale() override;
  // Decade results back to values.
  void HK_adjust_autoscale() override;
  uint8_t HK_autoscale_decades();

  // log_decade_threshold ... log_fixed_maximum.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_HK_decade_threshold() const { return decade_threshold; }
  void set_HK_decade_threshold(double value) { decade_threshold = value; }
  uint32_t get_HK_log_zero_mode() const { return log_zero_mode; }
  void set_HK_log_zero_mode(uint32_t value) { log_zero_mode = value; }
  uint32_t get_HK_log_preset_index() const { return log_preset_index; }
  void set_HK_log_preset_index(uint32_t value) { log_preset_index = value; }
  uint8_t get_HK_log_uses_data_minimum() const { return log_uses_data_minimum; }
  void set_HK_log_uses_data_minimum(uint8_t value) { log_uses_data_minimum = value; }
  uint8_t get_HK_log_uses_data_maximum() const { return log_uses_data_maximum; }
  void set_HK_log_uses_data_maximum(uint8_t value) { log_uses_data_maximum = value; }
  uint32_t get_HK_log_minimum_rounding() const { return log_minimum_rounding; }
  void set_HK_log_minimum_rounding(uint32_t value) { log_minimum_rounding = value; }
  uint32_t get_HK_log_maximum_rounding() const { return log_maximum_rounding; }
  void set_HK_log_maximum_rounding(uint32_t value) { log_maximum_rounding = value; }
  uint8_t get_HK_grid_uses_axis_range() const { return grid_uses_axis_range; }
  void set_HK_grid_uses_axis_range(uint8_t value) { grid_uses_axis_range = value; }
  uint8_t get_HK_log_sets_ticks() const { return log_sets_ticks; }
  void set_HK_log_sets_ticks(uint8_t value) { log_sets_ticks = value; }
  uint8_t get_HK_log_ticks_inside_data() const { return log_ticks_inside_data; }
  void set_HK_log_ticks_inside_data(uint8_t value) { log_ticks_inside_data = value; }
  uint8_t get_HK_log_keeps_grid() const { return log_keeps_grid; }
  void set_HK_log_keeps_grid(uint8_t value) { log_keeps_grid = value; }
  uint8_t get_HK_log_sets_minor_ticks() const { return log_sets_minor_ticks; }
  void set_HK_log_sets_minor_ticks(uint8_t value) { log_sets_minor_ticks = value; }
  uint8_t get_HK_log_sets_label_format() const { return log_sets_label_format; }
  void set_HK_log_sets_label_format(uint8_t value) { log_sets_label_format = value; }
  double get_HK_log_minimum_span() const { return log_minimum_span; }
  void set_HK_log_minimum_span(double value) { log_minimum_span = value; }
  uint32_t get_HK_log_start_skip() const { return log_start_skip; }
  void set_HK_log_start_skip(uint32_t value) { log_start_skip = value; }
  uint32_t get_HK_log_end_skip() const { return log_end_skip; }
  void set_HK_log_end_skip(uint32_t value) { log_end_skip = value; }
  uint8_t get_HK_log_uses_minimum_increment() const { return log_uses_minimum_increment; }
  void set_HK_log_uses_minimum_increment(uint8_t value) { log_uses_minimum_increment = value; }
  uint8_t get_HK_log_uses_maximum_increment() const { return log_uses_maximum_increment; }
  void set_HK_log_uses_maximum_increment(uint8_t value) { log_uses_maximum_increment = value; }
  double get_HK_log_minimum_increment() const { return log_minimum_increment; }
  void set_HK_log_minimum_increment(double value) { log_minimum_increment = value; }
  double get_HK_log_maximum_increment() const { return log_maximum_increment; }
  void set_HK_log_maximum_increment(double value) { log_maximum_increment = value; }
  double get_HK_log_minimum_margin() const { return log_minimum_margin; }
  void set_HK_log_minimum_margin(double value) { log_minimum_margin = value; }
  double get_HK_log_maximum_margin() const { return log_maximum_margin; }
  void set_HK_log_maximum_margin(double value) { log_maximum_margin = value; }
  double get_HK_log_fixed_minimum() const { return log_fixed_minimum; }
  void set_HK_log_fixed_minimum(double value) { log_fixed_minimum = value; }
  double get_HK_log_fixed_maximum() const { return log_fixed_maximum; }
  void set_HK_log_fixed_maximum(double value) { log_fixed_maximum = value; }
  uint32_t get_HK_log_tick_mode() const { return log_tick_mode; }

  // The inspector's names of the same settings (one body, two spellings):
  // the cycle span above which the autoscaler works in full cycles, the
  // alignments and sign rule of its own set, and its own grid and
  // label-format updates.
  double get_HK_maximum_sub_cycle_interval() const { return get_HK_decade_threshold(); }
  void set_HK_maximum_sub_cycle_interval(double value) { set_HK_decade_threshold(value); }
  uint32_t get_HK_log_minimum_alignment() const { return get_HK_log_minimum_rounding(); }
  void set_HK_log_minimum_alignment(uint32_t value) { set_HK_log_minimum_rounding(value); }
  uint32_t get_HK_log_maximum_alignment() const { return get_HK_log_maximum_rounding(); }
  void set_HK_log_maximum_alignment(uint32_t value) { set_HK_log_maximum_rounding(value); }
  uint32_t get_HK_log_sign_type() const { return get_HK_log_zero_mode(); }
  void set_HK_log_sign_type(uint32_t value) { set_HK_log_zero_mode(value); }
  uint8_t get_HK_log_does_update_grid() const { return get_HK_log_keeps_grid(); }
  void set_HK_log_does_update_grid(uint8_t value) { set_HK_log_keeps_grid(value); }
  uint8_t get_HK_log_does_update_label_format() const { return get_HK_log_sets_label_format(); }
  void set_HK_log_does_update_label_format(uint8_t value) { set_HK_log_sets_label_format(value); }
};

class HK_Log_Tick_Label_Formatter : public HK_Number_Tick_Label_Formatter, public HK_Log_Ticks_Interface {
  ZQ_DECLARE_CLASS(HK_Log_Tick_Label_Formatter)

  uint32_t log_tick_mode = HK_LOG_TICKS_DECADES;
  HK_Log_Axis_Scale log_parameters = HK_DEFAULT_LOG_AXIS_SCALE;

  HK_Log_Tick_Label_Formatter *init_HK_with_axis(KOT_Graphic_Master *axis) override;
  // The number formatter's value 0, precision, base and base kind.
  void HK_begin_label_pass() override;
  // Value i × d + f, its exponent or its power, by the tick mode.
  void HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) override;

  uint32_t get_HK_log_tick_mode() override { return log_tick_mode; }
  void set_HK_log_tick_mode(uint32_t mode) override { log_tick_mode = mode; }
  // The cycle type: 0 and 1 whole cycles, 2 sub cycles.
  uint32_t get_HK_log_cycle_type() { return get_HK_log_tick_mode(); }
  void set_HK_log_cycle_type(uint32_t value) { set_HK_log_tick_mode(value); }
  HK_Log_Axis_Scale get_HK_log_parameters() override { return log_parameters; }
  // An unusable record is refused with a report.
  void set_HK_log_parameters(HK_Log_Axis_Scale parameters) override;

  // log_tick_mode, log_b, log_a, log_r, log_p, log_threshold_minimum_type.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_log_axes_class_setup(int32_t phase);
