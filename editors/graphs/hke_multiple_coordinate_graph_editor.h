// The inspector of N-Y axis graphs (a list of x axes and up to sixteen y
// axes, each y axis with its own coordinate mapping), in one base and a
// linear and a date kind. Its "Metrics" tab holds the frame's geometry,
// stroke and fill, four graph buttons, the axis index pop-ups that choose
// which x and y axis the embedded sub-inspectors edit (choosing an empty y
// position creates a linear y axis there), and the focus pop-ups that
// choose the coordinate the data layers plot in; "Legend" holds the legend
// sub-inspector.
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/graphs/hke_single_coordinate_graph_editor.h"

#include <array>
#include <cstdint>
#include <string>

class HKE_Editor_Surrogate;
class HK_Multiple_Coordinate_Graph;
class KOF_Object_Array;
class KOF_String;
class KOT_Editor_Information;
class KOT_Graphic_Master;

// What one kind of the N-Y graph inspector embeds and names (the x and y
// sub-inspector classes, pages as nil-terminated suffixes of
// "_Prototypes").
struct HKE_Multiple_Coordinate_Graph_Kind {
  const char *editor_class;
  const char *main_title;
  const char *overview_template;
  const char *metrics_template;
  const char *const *extra_pages;
  const char *x_axis_class;  // nil: no sub-inspectors
  const char *x_grid_class;
  uint32_t x_index;
  const char *y_axis_class;
  const char *y_grid_class;
  uint32_t y_index;
  const char *auto_scaler_class;
};

// The title of item i of the y axis pop-up: "Y Axis #<i + 1>", with an
// ellipsis (U+2026) for a position without an axis.
std::string HKE_y_axis_item_title(uint32_t item, bool has_axis);

class HKE_Multiple_Coordinate_Graph_Editor : public HKE_Basic_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Multiple_Coordinate_Graph_Editor)

  HKE_Editor_Surrogate *x_axis_surrogate = nullptr;  // owned
  HKE_Editor_Surrogate *y_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *x_grid_surrogate = nullptr;
  HKE_Editor_Surrogate *y_grid_surrogate = nullptr;
  HKE_Editor_Surrogate *legend_surrogate = nullptr;
  uint32_t x_axis_index = 0;
  uint32_t y_axis_index = 0;
  uint32_t x_grid_axis_index = 0;
  uint32_t y_grid_axis_index = 0;
  ZQ_Root *autoscale_graph_button = nullptr;
  ZQ_Root *does_draw_grids_button = nullptr;
  ZQ_Root *does_draw_frame_button = nullptr;
  ZQ_Root *does_clip_data_to_frame_button = nullptr;
  ZQ_Root *x_axis_index_pub = nullptr;
  ZQ_Root *y_axis_index_pub = nullptr;
  ZQ_Root *x_axis_focus_index_pub = nullptr;
  ZQ_Root *y_axis_focus_index_pub = nullptr;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  virtual const HKE_Multiple_Coordinate_Graph_Kind &HKE_graph_kind();
  virtual KOT_Editor_Information *HKE_kind_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  HKE_Multiple_Coordinate_Graph_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_will_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  uint8_t KOT_handle_kind_change(ZQ_Root *sender) override;

  // The graph's axis lists and the coordinate mapping of a y position.
  KOF_Object_Array *HKE_x_axes();
  KOF_Object_Array *HKE_y_axes();
  ZQ_Root *HKE_subcoordinate_at(uint32_t index);
  virtual void HKE_validate_axis_indices();
  virtual void HKE_attach_surrogates();

  virtual void HKE_show_main_template_tab();
  virtual void HKE_show_legend_tab();
  virtual void HKE_show_titles_and_labels_tab(ZQ_Root *sender);
  virtual void HKE_show_label_map_tab(ZQ_Root *sender);
  virtual void HKE_show_auto_scaler_tab(ZQ_Root *sender);
  virtual void HKE_show_graphics_tab(ZQ_Root *sender);
  virtual uint8_t HKE_show_graph_tab_sender(uint32_t slot, ZQ_Root *sender);

  virtual void HKE_update_autoscale_button();
  virtual void HKE_update_frame_button();
  virtual void HKE_update_clip_button();
  virtual void HKE_update_x_axis_index_popup();
  virtual void HKE_update_y_axis_index_popup();
  virtual void HKE_update_x_axis_focus_popup();
  virtual void HKE_update_y_axis_focus_popup();
  virtual void HKE_autoscale_graph(ZQ_Root *sender);
  virtual void HKE_draw_grids_changed(ZQ_Root *sender);
  virtual void HKE_draw_frame_changed(ZQ_Root *sender);
  virtual void HKE_clip_data_changed(ZQ_Root *sender);
  virtual void HKE_x_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_x_axis_focus_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_focus_changed(ZQ_Root *sender);

  HKE_Editor_Surrogate *xAxis() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *yAxis() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *xGrid() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *yGrid() { return y_grid_surrogate; }
  HKE_Editor_Surrogate *legend() { return legend_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_axis_surrogate() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_axis_surrogate() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_grid_surrogate() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_grid_surrogate() { return y_grid_surrogate; }
  uint32_t get_HKE_x_axis_index() { return x_axis_index; }
  void set_HKE_x_axis_index(uint32_t value) { x_axis_index = value; }
  uint32_t get_HKE_y_axis_index() { return y_axis_index; }
  void set_HKE_y_axis_index(uint32_t value) { y_axis_index = value; }

 protected:
  ~HKE_Multiple_Coordinate_Graph_Editor() override;
  // The surrogates (nil where there is none), in the order they are told
  // of each step.
  std::array<HKE_Editor_Surrogate *, 5> graph_surrogates() const { return {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate, legend_surrogate}; }
  void focus_changed(ZQ_Root *sender, bool x_axis);
};

class HKE_Linear_Multiple_Coordinate_Graph_Editor : public HKE_Multiple_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Linear_Multiple_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  const HKE_Multiple_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_Date_Multiple_Coordinate_Graph_Editor : public HKE_Multiple_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Date_Multiple_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  const HKE_Multiple_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

// The three kinds (the base first), for the layouts written by code.
inline constexpr uint32_t HKE_MULTIPLE_COORDINATE_GRAPH_KIND_COUNT = 3;
const HKE_Multiple_Coordinate_Graph_Kind *HKE_multiple_coordinate_graph_kind_at(uint32_t index);
// The N-Y inspector's registration names (nil-terminated).
const char *const *HKE_multiple_coordinate_graph_registration_names();

extern "C" void HKE_multiple_coordinate_graph_editor_class_setup(int32_t mode);
