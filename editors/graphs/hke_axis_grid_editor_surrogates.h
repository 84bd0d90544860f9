// The grid sub-inspectors of the graph inspectors: the major and minor
// lines of one grid graphic (drawn or not, dash type, width, colour), its
// minor line count, the count of its lines, and the graph's snapping to it
// in the grid's direction. The linear, logarithmic and date variants
// differ only in how they count lines and feed the snapping.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class HKE_Editor;
class HKE_Graphic_Editor;
class HK_Coordinate_Mapping;
class HK_Grid_Draw;
class KOF_Object_Array;
class KOF_Widestring;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class HK_Graphic_Attributes;

// The items of the dash pop-ups.
inline constexpr uint32_t HKE_GRID_DASH_ITEM_COUNT = 15;
// The most minor lines between two major lines.
inline constexpr uint32_t HKE_GRID_MAXIMUM_SUBGRIDS = 20;
// The refresh mode in which a refresh rewrites the controls.
inline constexpr uint32_t HKE_GRID_REFRESH_CONTROLS = 3;

class HKE_Axis_Grid_Editor_Surrogate : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Axis_Grid_Editor_Surrogate)

  uint32_t refresh_mode = 1;
  uint32_t axis_orientation = 0;
  KOF_Widestring *axis_name = nullptr;   // owned copy; empty until attached
  KOF_Widestring *undo_title = nullptr;  // the host's buffer
  // Bound on attach, not retained.
  HKE_Graphic_Editor *graph_editor = nullptr;
  KOT_Graphic_Master *graph = nullptr;
  KOT_Graphic_Master *grid = nullptr;
  ZQ_Root *grid_source = nullptr;
  HK_Grid_Draw *grid_draw = nullptr;
  KOT_Graphic_Edit *grid_edit = nullptr;
  HK_Coordinate_Mapping *data_coordinate = nullptr;

  // Outlets (not retained), in registration order.
  ZQ_Root *draws_subgrid_button = nullptr;
  ZQ_Root *subgrid_dash_popup = nullptr;
  ZQ_Root *subgrid_count_field = nullptr;
  ZQ_Root *draws_grid_button = nullptr;
  ZQ_Root *grid_dash_popup = nullptr;
  ZQ_Root *grid_count_field = nullptr;
  ZQ_Root *grid_enabled_button = nullptr;
  ZQ_Root *grid_color_well = nullptr;
  ZQ_Root *subgrid_color_well = nullptr;
  ZQ_Root *grid_width_field = nullptr;
  ZQ_Root *subgrid_width_field = nullptr;
  ZQ_Root *grid_crosshair_button = nullptr;
  ZQ_Root *grid_crosshair_color_well = nullptr;
  ZQ_Root *scroll_crosshair_button = nullptr;

  HKE_Axis_Grid_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // Binds the grid graphic, the graph's data mapping and the host.
  virtual void HKE_attach_grid_coordinate_editor(ZQ_Root *grid_graphic, ZQ_Root *mapping, HKE_Editor *host);
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  virtual void HKE_update_grid_lines_controls();
  virtual void HKE_update_subgrid_lines_controls();
  virtual void HKE_show_grid_count();
  virtual void HKE_show_subgrid_count();
  virtual void HKE_show_grid_widths();
  virtual void HKE_update_snap_grid();
  // The snapping flag of the grid's direction (0 for no direction).
  virtual uint8_t HKE_snapping_state();

  virtual void HKE_grid_lines_changed(ZQ_Root *sender);
  virtual void HKE_subgrid_lines_changed(ZQ_Root *sender);
  virtual void HKE_subgrid_count_changed(ZQ_Root *sender);
  virtual void HKE_grid_enabled_changed(ZQ_Root *sender);
  virtual void HKE_grid_color_changed(ZQ_Root *sender);
  virtual void HKE_grid_width_changed(ZQ_Root *sender);

  uint32_t get_HKE_axis_orientation() const { return axis_orientation; }
  void set_HKE_axis_orientation(uint32_t value) { axis_orientation = value; }
  // The hosts' name of the same: 1 for the x axis, 2 for the y axis.
  void set_HKE_axis_index(uint32_t value) { axis_orientation = value; }
  uint32_t get_HKE_grid_refresh_mode() const { return refresh_mode; }
  void set_HKE_grid_refresh_mode(uint32_t value) { refresh_mode = value; }
  KOF_Widestring *get_HKE_undo_title() const { return undo_title; }
  KOF_Widestring *get_HKE_axis_name() const { return axis_name; }
  KOT_Graphic_Master *get_HKE_grid() const { return grid; }

 protected:
  ~HKE_Axis_Grid_Editor_Surrogate() override;
  // The lines of one kind: drawn or not and dash type (major or minor).
  void apply_lines(ZQ_Root *sender, bool major);
  void show_lines(bool major);
  void report(const char *message, ZQ_Root *view);
};

class HKE_Linear_Axis_Grid_Editor_Surrogate : public HKE_Axis_Grid_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Linear_Axis_Grid_Editor_Surrogate)
  // Only for a grid source that has grid lines.
  void HKE_update_snap_grid() override;
  void HKE_show_grid_count() override;
};

class HKE_Log_Axis_Grid_Editor_Surrogate : public HKE_Axis_Grid_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Log_Axis_Grid_Editor_Surrogate)
  void HKE_update_snap_grid() override;
  void HKE_show_grid_count() override;
};

class HKE_Date_Axis_Grid_Editor_Surrogate : public HKE_Axis_Grid_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Date_Axis_Grid_Editor_Surrogate)
  // A date grid does not feed the snapping.
  void HKE_update_snap_grid() override {}
  // The number of grid dates.
  void HKE_show_grid_count() override;
};

// The dash item of a line kind: 0 not drawn, 1 solid, 2-14 the patterns;
// an item past the last (a pattern no item stands for) is 15.
uint32_t HKE_grid_dash_item_of(uint8_t drawn, HK_Graphic_Attributes *attributes);
// The two elements of an item's pattern (items 2 to 14); NO for others.
bool HKE_grid_dash_pattern_of_item(uint32_t item, float pattern[2]);
// The registration names of the grid sub-inspectors, in binding order,
// nil-terminated.
const char *const *HKE_axis_grid_registration_names();

extern "C" {
void HKE_axis_grid_editor_surrogate_class_setup(int32_t mode);
void HKE_linear_axis_grid_editor_surrogate_class_setup(int32_t mode);
void HKE_log_axis_grid_editor_surrogate_class_setup(int32_t mode);
void HKE_date_axis_grid_editor_surrogate_class_setup(int32_t mode);
}
