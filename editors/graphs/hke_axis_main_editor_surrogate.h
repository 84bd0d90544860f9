// The axis metrics sub-inspectors of the graph inspectors. The base edits
// one axis graphic of a graph: its range and tick run (entries held in the
// fields, marked as changed, until "Apply" writes all five at once), its
// tick labels, ticks, tickbase and location, and the quantity kind and
// unit of its values. While it is the graph's grid axis, range and subtick
// changes carry over to the grid of the same direction and to the graph's
// snapping. The linear variant adds the axis's linear map (slope,
// intercept, absolute values) and the degrees of polar angle axes. The
// holders keep one axis map record each.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_log_mappings.h"
#include "foundation/base/zq_types.h"

#include <cstdint>

class HKE_Editor;
class HKE_Graphic_Editor;
class HK_Axis_Draw;
class HK_Axis_Source;
class HK_Coordinate_Mapping;
class HK_Grid_Draw;
class HK_Tick_Label_Formatter;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;

// Refresh modes: which controls a refresh rewrites.
enum HKE_Axis_Refresh_Mode : uint32_t {
  HKE_AXIS_REFRESH_RANGE = 1,   // range, quantity kind and unit
  HKE_AXIS_REFRESH_LABELS = 2,  // label buttons, format and accuracy
  HKE_AXIS_REFRESH_TICKS = 3,   // ticks, tickbase, widths, colours, location
};

// The axis map records under the names the inspectors give them.
using HK_Linear_Map = HK_Axis_Scale;
using HK_Log_Map = HK_Log_Axis_Scale;

// Axis directions of the sub-inspectors.
enum HKE_Axis_Orientation : uint32_t {
  HKE_AXIS_X = 1,
  HKE_AXIS_Y = 2,
};

// The most subticks between two ticks, and the accuracy limit (exclusive).
inline constexpr int32_t HKE_AXIS_MAXIMUM_SUBTICKS = 20;
inline constexpr uint32_t HKE_AXIS_ACCURACY_LIMIT = 14;
// The range of tick counts and of intervals "Apply" lets pass.
inline constexpr int32_t HKE_AXIS_MAXIMUM_TICK_COUNT = 100;
inline constexpr uint32_t HKE_AXIS_MAXIMUM_INTERVALS = 100;
// Event kinds after which a colour well composes its undo title.
inline constexpr uint32_t HKE_EVENT_MOUSE_DOWN = 1;
inline constexpr uint32_t HKE_EVENT_KEY_UP = 112;
// The angle unit degrees, and its factor to radians.
inline constexpr uint32_t HKE_ANGLE_KIND = 201;
inline constexpr uint32_t HKE_DEGREES_UNIT = 8;
inline constexpr double HKE_DEGREES_TO_RADIANS = 0.0174532925199433;

// One linear axis map record each; nothing in the system makes them.
class HKE_Axis_Settings_Holder_A : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Axis_Settings_Holder_A)
  HK_Linear_Map linear_map = {1, 0, 0};
  HK_Linear_Map get_HK_linear_map() const { return linear_map; }
  void set_HK_linear_map(HK_Linear_Map value) { linear_map = value; }
};

class HKE_Axis_Settings_Holder_B : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Axis_Settings_Holder_B)
  HK_Linear_Map linear_map = {1, 0, 0};
  HK_Linear_Map get_HK_linear_map() const { return linear_map; }
  void set_HK_linear_map(HK_Linear_Map value) { linear_map = value; }
};

// One logarithmic axis map record.
class HKE_Axis_Settings_Holder_C : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Axis_Settings_Holder_C)
  HK_Log_Map log_map = {10, 1, 1, 1, 0};
  HK_Log_Map get_HK_log_map() const { return log_map; }
  void set_HK_log_map(HK_Log_Map value) { log_map = value; }
};

class HKE_Axis_Main_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Axis_Main_Editor_Surrogate)

  uint8_t is_grid_axis = 1;
  uint32_t refresh_mode = HKE_AXIS_REFRESH_RANGE;
  uint32_t axis_orientation = 0;
  KOF_Unit display_unit = {0, 0};
  KOF_Unit axis_unit = {0, 0};
  int32_t listed_kind = -1;
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  KOT_Graphic_Master *graph = nullptr;
  KOT_Graphic_Master *axis = nullptr;
  ZQ_Root *axis_source = nullptr;
  HK_Axis_Draw *axis_draw = nullptr;
  HK_Tick_Label_Formatter *label_formatter = nullptr;
  KOT_Graphic_Master *grid = nullptr;
  ZQ_Root *grid_source = nullptr;
  HK_Grid_Draw *grid_draw = nullptr;
  HK_Coordinate_Mapping *data_coordinate = nullptr;
  KOF_Widestring *undo_title = nullptr;  // the host's buffer
  KOF_Widestring *axis_name = nullptr;   // owned copy; empty until attached

  // Outlets (not retained), in registration order.
  ZQ_Root *label_format_popup = nullptr;
  ZQ_Root *first_label_button = nullptr;
  ZQ_Root *intervening_labels_button = nullptr;
  ZQ_Root *last_label_button = nullptr;
  ZQ_Root *subticks_button = nullptr;
  ZQ_Root *ticks_button = nullptr;
  ZQ_Root *tickbase_button = nullptr;
  ZQ_Root *update_labels_button = nullptr;
  ZQ_Root *label_transform_button = nullptr;
  ZQ_Root *minimum_field = nullptr;
  ZQ_Root *minimum_stepper = nullptr;
  ZQ_Root *maximum_field = nullptr;
  ZQ_Root *maximum_stepper = nullptr;
  ZQ_Root *tick_minimum_field = nullptr;
  ZQ_Root *tick_minimum_stepper = nullptr;
  ZQ_Root *tick_maximum_field = nullptr;
  ZQ_Root *tick_maximum_stepper = nullptr;
  ZQ_Root *tick_increment_field = nullptr;
  ZQ_Root *tick_increment_stepper = nullptr;
  ZQ_Root *apply_button = nullptr;
  ZQ_Root *numeric_accuracy_field = nullptr;
  ZQ_Root *subtick_count_field = nullptr;
  ZQ_Root *tick_count_field = nullptr;
  ZQ_Root *tick_color_well = nullptr;
  ZQ_Root *tickbase_color_well = nullptr;
  ZQ_Root *subtick_color_well = nullptr;
  ZQ_Root *tick_width_field = nullptr;
  ZQ_Root *tickbase_width_field = nullptr;
  ZQ_Root *tickbase_offset_field = nullptr;
  ZQ_Root *subtick_width_field = nullptr;
  ZQ_Root *tick_length_field = nullptr;
  ZQ_Root *subtick_length_field = nullptr;
  ZQ_Root *tick_crosshair_button = nullptr;
  ZQ_Root *tick_crosshair_color_well = nullptr;
  ZQ_Root *location_buttons[6] = {};
  ZQ_Root *dimension_popup = nullptr;
  ZQ_Root *unit_popup = nullptr;

  // ---- Life ----
  HKE_Axis_Main_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // Binds the axis, its grid, the graph's data mapping and the host.
  virtual void HKE_attach_axis_grid_coordinate_editor(ZQ_Root *axis_graphic, ZQ_Root *grid_graphic,
                                                      ZQ_Root *mapping, HKE_Editor *host);
  // Replaces the mapping and reads the axis name and unit from it again.
  virtual void set_HKE_data_coordinate(ZQ_Root *mapping);
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  // ---- Units, grid and snapping ----
  // Keeps the unit and hands it to the mapping; answers whether the graph
  // must pull its source data.
  virtual uint8_t HKE_set_axis_unit(KOF_Unit unit);
  virtual void HKE_update_snap_grid();
  virtual void HKE_show_grid_count();
  virtual void HKE_show_subgrid_count();

  // ---- Range and Apply ----
  virtual void HKE_show_axis_range();
  virtual void HKE_show_axis_minimum();
  virtual void HKE_show_axis_maximum();
  virtual void HKE_show_tick_minimum();
  virtual void HKE_show_tick_maximum();
  virtual void HKE_show_tick_increment();
  virtual void HKE_show_tick_count();
  virtual void HKE_apply_axis_metrics(ZQ_Root *sender);
  virtual void HKE_axis_minimum_changed(ZQ_Root *sender);
  virtual void HKE_axis_maximum_changed(ZQ_Root *sender);
  virtual void HKE_tick_minimum_changed(ZQ_Root *sender);
  virtual void HKE_tick_maximum_changed(ZQ_Root *sender);
  virtual void HKE_tick_increment_changed(ZQ_Root *sender);
  virtual void HKE_tick_count_changed(ZQ_Root *sender);

  // ---- Labels ----
  virtual void HKE_update_label_controls();
  virtual void HKE_show_numeric_accuracy();
  virtual void HKE_label_flag_changed(ZQ_Root *sender);
  virtual void HKE_label_transform_changed(ZQ_Root *sender);
  virtual void HKE_label_format_changed(ZQ_Root *sender);
  virtual void HKE_numeric_accuracy_changed(ZQ_Root *sender);

  // ---- Ticks ----
  virtual void HKE_update_tick_controls();
  virtual void HKE_show_subtick_count();
  virtual void HKE_update_location_buttons();
  virtual void HKE_tick_flag_changed(ZQ_Root *sender);
  virtual void HKE_subtick_count_changed(ZQ_Root *sender);
  virtual void HKE_tick_measure_changed(ZQ_Root *sender);
  virtual void HKE_tick_color_changed(ZQ_Root *sender);
  virtual void HKE_axis_location_changed(ZQ_Root *sender);

  // ---- Quantity kind and unit ----
  virtual void HKE_update_dimension_popup();
  virtual void HKE_update_unit_popup();
  virtual void HKE_dimension_changed(ZQ_Root *sender);
  virtual void HKE_unit_changed(ZQ_Root *sender);
  // The five range steppers take the axis unit as their value type.
  virtual void HKE_update_stepper_units();

  // ---- Accessors ----
  uint8_t get_HKE_is_grid_axis() const { return is_grid_axis; }
  void set_HKE_is_grid_axis(uint8_t value) { is_grid_axis = value ? 1 : 0; }
  uint32_t get_HKE_axis_refresh_mode() const { return refresh_mode; }
  void set_HKE_axis_refresh_mode(uint32_t value) { refresh_mode = value; }
  uint32_t get_HKE_axis_orientation() const { return axis_orientation; }
  void set_HKE_axis_orientation(uint32_t value) { axis_orientation = value; }
  // The hosts' name of the same: 1 for the x axis, 2 for the y axis.
  void set_HKE_axis_index(uint32_t value) { axis_orientation = value; }
  KOF_Unit get_HKE_display_unit() const { return display_unit; }
  void set_HKE_display_unit(KOF_Unit value) { display_unit = value; }
  KOF_Unit get_HKE_axis_unit() const { return axis_unit; }
  int32_t get_HKE_listed_kind() const { return listed_kind; }
  KOF_Widestring *get_HKE_undo_title() const { return undo_title; }
  KOF_Widestring *get_HKE_axis_name() const { return axis_name; }
  HK_Coordinate_Mapping *get_HKE_data_coordinate() const { return data_coordinate; }
  KOT_Graphic_Master *get_HKE_axis() const { return axis; }
  KOT_Graphic_Master *get_HKE_grid() const { return grid; }
  // The edit part of the host's graph (nil before an attach).
  KOT_Graphic_Edit *get_HKE_graph_edit_part() const;

 protected:
  ~HKE_Axis_Main_Editor_Surrogate() override;
  // Reads the axis name and unit from the mapping by the orientation.
  void read_axis_name_and_unit();
  // The field shows the value; the stepper takes it as its control value.
  void show_pair(ZQ_Root *field, ZQ_Root *stepper, double value);
  // Refused entries: the report beside the view.
  void report(const char *message, ZQ_Root *view);
  // The axis source's typed view (nil for a date axis).
  HK_Axis_Source *range_source() const;
  // The steps after a successful Apply: the counts (in refresh mode 3, or
  // always for the linear variant) and the range shown again.
  virtual void finish_apply();
};

// The metrics sub-inspector of a linear axis.
class HKE_Linear_Axis_Main_Editor_Surrogate : public HKE_Axis_Main_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Linear_Axis_Main_Editor_Surrogate)

  ZQ_Root *map_slope_field = nullptr;
  ZQ_Root *map_intercept_field = nullptr;
  ZQ_Root *map_absolute_button = nullptr;

  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  virtual void HKE_show_axis_mapping();
  virtual void HKE_apply_axis_mapping(ZQ_Root *sender);
  uint8_t HKE_set_axis_unit(KOF_Unit unit) override;
  void HKE_show_numeric_accuracy() override;
  void HKE_show_tick_count() override;
  void HKE_update_snap_grid() override;
  void HKE_apply_axis_metrics(ZQ_Root *sender) override;

 protected:
  void finish_apply() override;
};

// The axis map record of a mapping for a direction (1 x, 2 y): answers
// whether the mapping has a linear record there.
bool HKE_axis_linear_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Linear_Map *map);
// Writes it; answers whether the mapping took it.
bool HKE_set_axis_linear_map_of(HK_Coordinate_Mapping *mapping, uint32_t orientation, HK_Linear_Map map);

// The registration names of the sub-inspectors' controls, in binding
// order, nil-terminated: what a panel layout of them carries.
const char *const *HKE_axis_main_registration_names();
const char *const *HKE_linear_axis_main_registration_names();

extern "C" {
void HKE_axis_main_editor_surrogate_class_setup(int32_t mode);
void HKE_linear_axis_main_editor_surrogate_class_setup(int32_t mode);
void HKE_axis_settings_holder_class_setup(int32_t mode);
}
