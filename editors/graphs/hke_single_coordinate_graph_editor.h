// The inspector of single-coordinate (XY) graphs, in one base and a kind
// class per coordinate kind (linear, date, polar, Log-R, date-log, x-log,
// log-log, semi-log). Its "Metrics" tab holds the frame's geometry, stroke
// and fill controls, four graph buttons and the axis and grid
// sub-inspectors; its "Legend" tab the legend sub-inspector. The kinds
// differ only in which sub-inspectors they embed and in the names of their
// layouts and pages.
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"
#include "engine/graphs/hk_graph.h"

#include <array>
#include <cstdint>

class HKE_Editor_Surrogate;
class KOF_Object_Array;
class KOF_String;
class KOT_Editor_Information;

// History type of the graph inspector's changes: the graph with its outer
// layers (axes, grids, title).
inline constexpr int32_t HKE_HISTORY_GRAPH = HK_GRAPH_HISTORY_OUTER_LAYERS;
// Stroke mode the frame button sets: width in view points.
inline constexpr uint32_t HKE_GRAPH_FRAME_STROKE_MODE = 2;
// Inspector pages that select the main tab.
inline constexpr uint32_t HKE_GRAPH_MAIN_PAGE = 1;
inline constexpr uint32_t HKE_GRAPH_MAIN_PAGE_ALTERNATE = 101;
// Slots of the graph's tab inspectors in its editor information.
enum HKE_Graph_Editor_Slot : uint32_t {
  HKE_GRAPH_SLOT_GRAPHICS = 9,
  HKE_GRAPH_SLOT_TITLES = 10,
  HKE_GRAPH_SLOT_LABEL_MAP = 11,
  HKE_GRAPH_SLOT_AUTO_SCALER = 12,
  HKE_GRAPH_SLOT_COUNT = 13,
};

// A graph kind's 13-slot record in the editor library's bundle: its own
// inspector first, the shared tabs, then the family's three graph tabs
// (`family` is "Single" or "Multiple") and its auto-scaler inspector.
KOT_Editor_Information *HKE_new_graph_editor_information(const char *editor_class, const char *family,
                                                         const char *auto_scaler_class);

// What one kind of the XY graph inspector embeds and names.
struct HKE_Single_Coordinate_Graph_Kind {
  const char *editor_class;
  const char *main_title;
  const char *overview_template;
  const char *metrics_template;
  const char *const *extra_pages;  // nil-terminated suffixes of "_Prototypes"
  const char *x_axis_class;        // nil: no surrogates
  const char *x_grid_class;
  uint32_t x_index;
  const char *y_axis_class;
  const char *y_grid_class;
  uint32_t y_index;
  uint8_t x_in_degrees;
  const char *auto_scaler_class;
};

class HKE_Single_Coordinate_Graph_Editor : public HKE_Basic_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Single_Coordinate_Graph_Editor)

  HKE_Editor_Surrogate *x_axis_surrogate = nullptr;  // owned
  HKE_Editor_Surrogate *y_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *x_grid_surrogate = nullptr;
  HKE_Editor_Surrogate *y_grid_surrogate = nullptr;
  HKE_Editor_Surrogate *legend_surrogate = nullptr;
  ZQ_Root *autoscale_graph_button = nullptr;
  ZQ_Root *does_draw_grids_button = nullptr;
  ZQ_Root *does_draw_frame_button = nullptr;
  ZQ_Root *does_clip_data_to_frame_button = nullptr;

  // ---- Class answers ----
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  // The kind's names and sub-inspectors.
  virtual const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind();
  virtual KOT_Editor_Information *HKE_kind_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Single_Coordinate_Graph_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  uint8_t KOT_handle_kind_change(ZQ_Root *sender) override;

  // ---- Tabs ----
  virtual void HKE_show_main_template_tab();
  virtual void HKE_show_legend_tab();
  virtual void HKE_show_titles_and_labels_tab(ZQ_Root *sender);
  virtual void HKE_show_label_map_tab(ZQ_Root *sender);
  virtual void HKE_show_auto_scaler_tab(ZQ_Root *sender);
  virtual void HKE_show_graphics_tab(ZQ_Root *sender);
  // Opens the graph's tab inspector of `slot` (9-12) in the current tab.
  virtual uint8_t HKE_show_graph_tab_sender(uint32_t slot, ZQ_Root *sender);

  // ---- Buttons ----
  virtual void HKE_update_autoscale_button();
  virtual void HKE_update_frame_button();
  virtual void HKE_update_clip_button();
  virtual void HKE_autoscale_graph(ZQ_Root *sender);
  virtual void HKE_draw_grids_changed(ZQ_Root *sender);
  virtual void HKE_draw_frame_changed(ZQ_Root *sender);
  virtual void HKE_clip_data_changed(ZQ_Root *sender);

  // ---- Sub-inspectors ----
  HKE_Editor_Surrogate *xAxis() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *yAxis() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *xGrid() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *yGrid() { return y_grid_surrogate; }
  HKE_Editor_Surrogate *legend() { return legend_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_axis_surrogate() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_axis_surrogate() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_x_grid_surrogate() { return x_grid_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_grid_surrogate() { return y_grid_surrogate; }
  HKE_Editor_Surrogate *get_HKE_legend_surrogate() { return legend_surrogate; }

 protected:
  ~HKE_Single_Coordinate_Graph_Editor() override;
  // The surrogates (nil where there is none), in the order they are told
  // of each step.
  std::array<HKE_Editor_Surrogate *, 5> graph_surrogates() const { return {x_axis_surrogate, y_axis_surrogate, x_grid_surrogate, y_grid_surrogate, legend_surrogate}; }
};

// The kind classes: each names its kind's sub-inspectors and layouts.
class HKE_Linear_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Linear_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_Date_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Date_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_Polar_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Polar_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_R_Log_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_R_Log_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_X_Date_Y_Log_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_X_Log_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_X_Log_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_XY_Log_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_XY_Log_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};

class HKE_Y_Log_Single_Coordinate_Graph_Editor : public HKE_Single_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Y_Log_Single_Coordinate_Graph_Editor)
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  const HKE_Single_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }
};


// The nine kinds (the base first) and the four graph buttons' registration
// names (nil-terminated), for the layouts written by code.
inline constexpr uint32_t HKE_SINGLE_COORDINATE_GRAPH_KIND_COUNT = 9;
const HKE_Single_Coordinate_Graph_Kind *HKE_single_coordinate_graph_kind_at(uint32_t index);
const char *const *HKE_single_coordinate_graph_registration_names();

extern "C" void HKE_single_coordinate_graph_editor_class_setup(int32_t mode);
