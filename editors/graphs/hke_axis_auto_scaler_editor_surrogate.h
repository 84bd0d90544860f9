// The auto-scaler sub-inspector of the graph auto-scaler inspectors: the
// autoscale type of one axis's autoscaler, how the range ends align, the
// sign rule, whether each end comes from the data (less or plus its gap)
// or from a fixed limit, and what an autoscale updates. Every edit also
// forces the next autoscale to apply its range.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HKE_Editor;
class HKE_Graphic_Editor;
class HK_Axis_Autoscaler;
class HK_Date_Axis_Autoscaler;
class HK_Linear_Axis_Autoscaler;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Graphic_Master;

// Autoscale modes behind the type pop-up's items 1 to 3 (item 0: off).
inline constexpr uint32_t HKE_AUTOSCALE_ROUNDED = 10002;
inline constexpr uint32_t HKE_AUTOSCALE_PRESET_FROM_DATA = 10001;
inline constexpr uint32_t HKE_AUTOSCALE_PRESET = 1;

class HKE_Axis_Auto_Scaler_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Axis_Auto_Scaler_Editor_Surrogate)

  uint32_t axis_orientation = 0;
  uint8_t is_grid_axis = 1;
  uint8_t has_data = 0;
  KOF_Widestring *no_data_text = nullptr;  // owned, "No Data"
  KOF_Widestring *undo_title = nullptr;    // the host's buffer
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  ZQ_Root *graph = nullptr;
  KOT_Graphic_Master *axis = nullptr;
  // The axis draw part's autoscaler of any kind, and its linear view (nil
  // for a date autoscaler).
  HK_Axis_Autoscaler *axis_autoscaler = nullptr;
  HK_Linear_Axis_Autoscaler *autoscaler = nullptr;

  // Outlets (not retained), in registration order.
  ZQ_Root *type_popup = nullptr;
  ZQ_Root *minimum_alignment_popup = nullptr;
  ZQ_Root *maximum_alignment_popup = nullptr;
  ZQ_Root *sign_popup = nullptr;
  ZQ_Root *data_minimum_field = nullptr;
  ZQ_Root *data_maximum_field = nullptr;
  ZQ_Root *data_minimum_button = nullptr;
  ZQ_Root *fixed_minimum_button = nullptr;
  ZQ_Root *fixed_minimum_field = nullptr;
  ZQ_Root *gap_minimum_field = nullptr;
  ZQ_Root *data_maximum_button = nullptr;
  ZQ_Root *fixed_maximum_button = nullptr;
  ZQ_Root *fixed_maximum_field = nullptr;
  ZQ_Root *gap_maximum_field = nullptr;
  ZQ_Root *update_grid_button = nullptr;
  ZQ_Root *update_ticks_button = nullptr;
  ZQ_Root *update_subticks_button = nullptr;
  ZQ_Root *update_label_format_button = nullptr;

  HKE_Axis_Auto_Scaler_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  // Installs the sub-inspector's own layout in the host.
  void set_HKE_tab_host(HKE_Inspector_Tab_Host *host) override;
  // The layout of the sub-inspector's controls.
  virtual const char *HKE_layout_name();
  virtual void HKE_attach_axis_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *mapping, HKE_Editor *host);
  // The host's begin, then the autoscaler's force flag.
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  virtual void HKE_show_autoscale_type();
  virtual void HKE_show_alignments_and_sign();
  virtual void HKE_show_limit_buttons();
  virtual void HKE_show_limits();
  virtual void HKE_show_update_buttons();

  virtual void HKE_autoscale_type_changed(ZQ_Root *sender);
  virtual void HKE_alignment_or_sign_changed(ZQ_Root *sender);
  virtual void HKE_limit_source_changed(ZQ_Root *sender);
  virtual void HKE_fixed_limit_changed(ZQ_Root *sender);
  virtual void HKE_gap_changed(ZQ_Root *sender);
  virtual void HKE_update_flag_changed(ZQ_Root *sender);

  uint32_t get_HKE_axis_orientation() const { return axis_orientation; }
  void set_HKE_axis_orientation(uint32_t value) { axis_orientation = value; }
  uint8_t get_HKE_is_grid_axis() const { return is_grid_axis; }
  void set_HKE_is_grid_axis(uint8_t value) { is_grid_axis = value ? 1 : 0; }
  uint8_t get_HKE_has_data() const { return has_data; }
  KOF_Widestring *get_HKE_undo_title() const { return undo_title; }
  HK_Linear_Axis_Autoscaler *get_HKE_autoscaler() const { return autoscaler; }
  HK_Axis_Autoscaler *get_HKE_axis_autoscaler() const { return axis_autoscaler; }

 protected:
  ~HKE_Axis_Auto_Scaler_Editor_Surrogate() override;
  void report(const char *message, ZQ_Root *view);
  // One change titled with the fixed text: title, begin, the step, end.
  template <class Step>
  void change(const char *title, Step step);
  // The displays every autoscaler kind shares, from its values: the
  // data/fixed limit buttons, the data limit fields (each value shown by
  // `show`, "No Data" without data) and the update buttons (the grid's
  // enabled only while it can be turned off, or on the grid axis).
  void show_limit_buttons(uint8_t data_minimum, uint8_t data_maximum);
  void show_data_limits(double minimum, double maximum, void (*show)(ZQ_Root *, double));
  void show_update_buttons(uint8_t ticks, uint8_t subticks, uint8_t grid, uint8_t label_format);
  // A button's state, a field's number, and the pop-up item of an
  // alignment or sign value (1 to 3 as they are, else 0).
  static void show_state(ZQ_Root *outlet, uint8_t state);
  static void show_double(ZQ_Root *outlet, double value);
  static uint32_t item_of(uint32_t value);
};

// The variant for linear axes: its own layout, nothing else.
class HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate : public HKE_Axis_Auto_Scaler_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Linear_Axis_Auto_Scaler_Editor_Surrogate)
  const char *HKE_layout_name() override;
};

// The variant for logarithmic axes: a settings page (1 the log
// autoscaler's own set, used in full cycles; 2 the inherited linear set,
// used in sub cycles) chosen by "log_format_type_pub" switches the
// alignment, sign, limit and grid and label-format controls between the
// two sets; the maximum sub-cycle interval and a label of the axis's cycle
// type are its own.
class HKE_Log_Axis_Auto_Scaler_Editor_Surrogate : public HKE_Axis_Auto_Scaler_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Log_Axis_Auto_Scaler_Editor_Surrogate)

  uint32_t settings_page = 1;
  ZQ_Root *log_format_popup = nullptr;
  ZQ_Root *log_format_label = nullptr;
  ZQ_Root *sub_cycle_interval_field = nullptr;

  HKE_Log_Axis_Auto_Scaler_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  const char *HKE_layout_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void HKE_show_alignments_and_sign() override;
  void HKE_show_limit_buttons() override;
  void HKE_show_limits() override;
  void HKE_show_update_buttons() override;
  // The text of the axis's cycle type: "Db Cycle", "Full Cycle",
  // "Sub Cycle" or "No Cycle".
  virtual void HKE_show_log_cycle_label();
  void HKE_alignment_or_sign_changed(ZQ_Root *sender) override;
  void HKE_limit_source_changed(ZQ_Root *sender) override;
  void HKE_fixed_limit_changed(ZQ_Root *sender) override;
  void HKE_update_flag_changed(ZQ_Root *sender) override;
  virtual void HKE_settings_page_changed(ZQ_Root *sender);
  virtual void HKE_sub_cycle_interval_changed(ZQ_Root *sender);

  uint32_t get_HKE_settings_page() const { return settings_page; }
};

// The variant for date axes: the limits are dates shown and read through
// the application's date formatter, the autoscale type is on or off, and
// there is no sign rule. The gaps are the date autoscaler's margins and the
// update buttons its tick, minor-tick, grid and label-format flags.
class HKE_Date_Axis_Auto_Scaler_Editor_Surrogate : public HKE_Axis_Auto_Scaler_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Date_Axis_Auto_Scaler_Editor_Surrogate)

  const char *HKE_layout_name() override;
  void HKE_update_controls() override;
  void HKE_show_autoscale_type() override;
  void HKE_show_alignments_and_sign() override;
  void HKE_show_limit_buttons() override;
  void HKE_show_limits() override;
  void HKE_show_update_buttons() override;
  void HKE_autoscale_type_changed(ZQ_Root *sender) override;
  void HKE_alignment_or_sign_changed(ZQ_Root *sender) override;
  void HKE_limit_source_changed(ZQ_Root *sender) override;
  void HKE_fixed_limit_changed(ZQ_Root *sender) override;
  void HKE_gap_changed(ZQ_Root *sender) override;
  void HKE_update_flag_changed(ZQ_Root *sender) override;

  HK_Date_Axis_Autoscaler *get_HKE_date_autoscaler() const;

 protected:
  // Title, begin, the step, end.
  void date_change(const char *title, void (*step)(HK_Date_Axis_Autoscaler *, const void *), const void *value);
};

// The text the cycle label shows for a log cycle type.
const char *HKE_log_cycle_title(uint32_t cycle_type);

// The registration names of the auto-scaler sub-inspector, in binding
// order, nil-terminated.
const char *const *HKE_axis_auto_scaler_registration_names();

extern "C" {
void HKE_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode);
void HKE_linear_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode);
void HKE_log_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode);
void HKE_date_axis_auto_scaler_editor_surrogate_class_setup(int32_t mode);
}
