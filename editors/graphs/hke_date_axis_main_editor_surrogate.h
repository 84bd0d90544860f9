// The metrics sub-inspector of a date axis: the range is edited as four
// calendar dates (minimum, maximum, first tick, last tick) held here until
// "Apply", and a whole-number tick increment in a date unit chosen from a
// pop-up. The unit pop-up changes the steppers' unit at once and the
// axis's at "Apply", which writes the dates, the unit and the increment to
// the axis's date source (and the grid's, on the grid axis) and recomputes
// the tick dates. Label format, numeric accuracy, tick-count entry and
// snapping do nothing here.
#pragma once

#include "editors/graphs/hke_axis_main_editor_surrogate.h"

#include <cstdint>

class HK_Date_Axis_Source;
class HK_Date_Grid_Source;
class KOF_Date;

// The quantity kind of the date steppers' value type.
inline constexpr uint32_t HKE_DATE_QUANTITY_KIND = 4;
// The unit taken for an item or a stored code the pop-up does not list.
inline constexpr uint32_t HKE_DATE_FALLBACK_UNIT = 13;
inline constexpr uint32_t HKE_DATE_FALLBACK_ITEM = 8;
inline constexpr uint32_t HKE_DATE_UNIT_ITEM_COUNT = 11;

// The date unit code of a pop-up item, 0 for an index outside the list.
uint32_t HKE_date_unit_of_item(uint32_t item);
// The pop-up item of a date unit code, UINT32_MAX for a code not listed.
uint32_t HKE_date_item_of_unit(uint32_t unit);

class HKE_Date_Axis_Main_Editor_Surrogate : public HKE_Axis_Main_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Date_Axis_Main_Editor_Surrogate)

  // Owned: the dates being edited.
  KOF_Date *pending_minimum = nullptr;
  KOF_Date *pending_maximum = nullptr;
  KOF_Date *pending_tick_minimum = nullptr;
  KOF_Date *pending_tick_maximum = nullptr;
  ZQ_Root *date_unit_popup = nullptr;

  HKE_Date_Axis_Main_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void KOT_update_controls() override;

  void HKE_show_axis_minimum() override;
  void HKE_show_axis_maximum() override;
  void HKE_show_tick_minimum() override;
  void HKE_show_tick_maximum() override;
  void HKE_show_tick_increment() override;
  void HKE_show_tick_count() override;
  // Selects the axis's unit; the five range steppers take it as theirs.
  virtual void HKE_show_date_increment_unit();
  // The unit pop-up's action: the steppers' unit only; the axis's changes
  // at "Apply".
  virtual void HKE_date_unit_changed(ZQ_Root *sender);
  void HKE_axis_minimum_changed(ZQ_Root *sender) override;
  void HKE_axis_maximum_changed(ZQ_Root *sender) override;
  void HKE_tick_minimum_changed(ZQ_Root *sender) override;
  void HKE_tick_maximum_changed(ZQ_Root *sender) override;
  void HKE_apply_axis_metrics(ZQ_Root *sender) override;

  // Refreshes and actions of the base that a date axis has no use for.
  void HKE_update_label_controls() override;
  void HKE_show_numeric_accuracy() override;
  void HKE_tick_count_changed(ZQ_Root *sender) override;
  void HKE_update_snap_grid() override;
  void HKE_update_stepper_units() override;

  KOF_Date *get_HKE_pending_minimum() const { return pending_minimum; }
  KOF_Date *get_HKE_pending_maximum() const { return pending_maximum; }
  KOF_Date *get_HKE_pending_tick_minimum() const { return pending_tick_minimum; }
  KOF_Date *get_HKE_pending_tick_maximum() const { return pending_tick_maximum; }
  HK_Date_Axis_Source *get_HKE_date_source() const;
  HK_Date_Grid_Source *get_HKE_date_grid_source() const;

 protected:
  ~HKE_Date_Axis_Main_Editor_Surrogate() override;
  // The selected unit of the pop-up; an item not listed writes the
  // developer report and answers the fallback unit.
  uint32_t selected_unit();
  void set_stepper_units(uint32_t unit);
  void show_date_row(ZQ_Root *field, ZQ_Root *stepper, KOF_Date *pending, KOF_Date *stored);
  void date_pair_action(ZQ_Root *field, ZQ_Root *stepper, KOF_Date *pending,
                        void (HKE_Axis_Main_Editor_Surrogate::*show)(), const char *invalid, ZQ_Root *sender);
};

const char *const *HKE_date_axis_main_registration_names();

extern "C" void HKE_date_axis_main_editor_surrogate_class_setup(int32_t mode);
