// The metrics sub-inspector of a logarithmic axis: the range must be
// positive, the range steppers work in mapped (logarithmic) units while the
// fields show plain values, "Apply" decides between labelling by full
// cycles and by sub cycles, and the axis's log map (base, amplitude,
// reference, power, threshold type) is edited here.
#pragma once

#include "editors/graphs/hke_axis_main_editor_surrogate.h"

#include <cstdint>

class KOT_Number_Validator;

// The mapped span below which an axis is labelled by sub cycles: the map
// of 1.8 under the default map, log10(1.8).
inline constexpr double HKE_LOG_SUB_CYCLE_SPAN = 0.25527250510330607;
inline constexpr double HKE_LOG_SUB_CYCLE_VALUE = 1.8;
// Cycle types of a log axis.
inline constexpr uint32_t HKE_LOG_FULL_CYCLE = 1;
inline constexpr uint32_t HKE_LOG_SUB_CYCLE = 2;

class HKE_Log_Axis_Main_Editor_Surrogate : public HKE_Axis_Main_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Log_Axis_Main_Editor_Surrogate)

  KOT_Number_Validator *base_validator = nullptr;  // owned: value kind 11
  ZQ_Root *log_format_label = nullptr;
  ZQ_Root *map_base_field = nullptr;
  ZQ_Root *map_amplitude_field = nullptr;
  ZQ_Root *map_reference_field = nullptr;
  ZQ_Root *map_power_field = nullptr;
  ZQ_Root *map_threshold_popup = nullptr;

  HKE_Log_Axis_Main_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void HKE_show_axis_minimum() override;
  void HKE_show_axis_maximum() override;
  void HKE_show_tick_minimum() override;
  void HKE_show_tick_maximum() override;
  void HKE_axis_minimum_changed(ZQ_Root *sender) override;
  void HKE_axis_maximum_changed(ZQ_Root *sender) override;
  void HKE_tick_minimum_changed(ZQ_Root *sender) override;
  void HKE_tick_maximum_changed(ZQ_Root *sender) override;
  void HKE_show_tick_count() override;
  void HKE_apply_axis_metrics(ZQ_Root *sender) override;
  virtual void HKE_show_log_cycle_label();
  virtual void HKE_show_axis_mapping();
  virtual void HKE_apply_axis_mapping(ZQ_Root *sender);

  // The axis draw part's log map (the default map without one) and cycle
  // type (1 without one).
  HK_Log_Map get_HKE_axis_log_map();
  uint32_t get_HKE_log_cycle_type();
  // map(v) = a × log_b(v^p / r) with the axis's log map, and its inverse.
  double HKE_mapped_value(double value);
  double HKE_plain_value(double mapped);
  KOT_Number_Validator *get_HKE_base_validator() const { return base_validator; }

 protected:
  ~HKE_Log_Axis_Main_Editor_Surrogate() override;
  // The value the stepper of a range pair shows: mapped unless sub cycle.
  double stepper_value_of(double plain);
  void log_pair_action(ZQ_Root *field, ZQ_Root *stepper, void (HKE_Axis_Main_Editor_Surrogate::*show)(),
                       const char *invalid, ZQ_Root *sender);
};

// The log map record of a mapping for a direction (1 x, 2 y): answers
// whether the mapping has a log record there; the setter whether it took it.
bool HKE_axis_log_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Log_Map *map);
bool HKE_set_axis_log_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Log_Map map);
// floor(span / increment + 1 + 0.00001) as a count, 0 when it cannot be
// counted (an increment that is 0 or not finite, a quotient that is not
// finite, negative or beyond 32 bits).
uint32_t HKE_log_run_count(double span, double increment);

extern "C" void HKE_log_axis_main_editor_surrogate_class_setup(int32_t mode);
