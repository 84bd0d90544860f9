// The "Auto Scaler" tab inspectors of the graph inspectors: a panel with
// one switch view for the x axis and one for the y axis, each showing the
// layout of an axis auto-scaler sub-inspector, and a button that
// autoscales the whole graph. The XY base edits the single x and y axis;
// the N-Y base adds pop-ups that choose which x and y axis of an N-Y graph
// the sub-inspectors edit; the mixed N-Y class picks each sub-inspector's
// class from the scale type of its axis's coordinate mapping, keeping every
// sub-inspector it made. The kind classes only fix the sub-inspector
// classes of one graph kind.
#pragma once

#include "editors/framework/hke_graphic_editor.h"

#include <cstdint>

class HKE_Editor_Surrogate;
class KOF_Object_Array;
class KOF_String;
class KOT_Graphic_Master;

// What one auto-scaler kind edits and names.
struct HKE_Graph_Auto_Scaler_Kind {
  const char *editor_class;
  const char *overview_template;
  const char *x_surrogate_class;
  uint32_t x_index;
  const char *y_surrogate_class;
  uint32_t y_index;
};

// The index a list position moves to: 0 when at or beyond the list, then
// the first entry holding an axis when the entry is empty (kept when no
// entry holds one).
uint32_t HKE_validated_axis_index(KOF_Object_Array *axes, uint32_t index);

class HKE_Editor;
// Puts the current sub-inspector's layout view into the switch view in
// place of the installed one's (which first drops its selector manager
// when `release`), or only refreshes it when the view is already there;
// the current one becomes the installed one. Answers whether the view
// changed (the editor's key-view loop must then be built again).
bool HKE_install_switch_view(HKE_Editor_Surrogate *current, HKE_Editor_Surrogate **installed, ZQ_Root *switch_view,
                             uint8_t release);

class HKE_Single_Coordinate_Graph_Auto_Scaler_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)

  // The two sub-inspectors whose controls are current (owned, except in
  // the mixed class where they point into its cache) and the two whose
  // layouts sit in the switch views (not owned).
  HKE_Editor_Surrogate *x_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *y_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *installed_x_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *installed_y_axis_surrogate = nullptr;
  ZQ_Root *update_graph_button = nullptr;
  ZQ_Root *update_autoscaler_button = nullptr;
  ZQ_Root *x_axis_switch_view = nullptr;
  ZQ_Root *y_axis_switch_view = nullptr;

  virtual const HKE_Graph_Auto_Scaler_Kind &HKE_auto_scaler_kind();
  virtual const char *HKE_panel_layout_name();
  HKE_Single_Coordinate_Graph_Auto_Scaler_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                   uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_will_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *KOT_responder_for_registry_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  virtual void HKE_attach_surrogates();
  virtual void HKE_show_single_template_tab();
  virtual void HKE_update_axis_segment_titles();
  virtual void HKE_update_graph(ZQ_Root *sender);
  virtual void HKE_update_autoscaler(ZQ_Root *sender) { (void)sender; }
  virtual void HKE_install_x_axis_view(uint8_t release);
  virtual void HKE_install_y_axis_view(uint8_t release);

  HKE_Editor_Surrogate *get_HKE_x_axis_surrogate() { return x_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_y_axis_surrogate() { return y_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_installed_x_axis_surrogate() { return installed_x_axis_surrogate; }
  HKE_Editor_Surrogate *get_HKE_installed_y_axis_surrogate() { return installed_y_axis_surrogate; }

 protected:
  ~HKE_Single_Coordinate_Graph_Auto_Scaler_Editor() override;
  void install_view(HKE_Editor_Surrogate *current, HKE_Editor_Surrogate **installed, ZQ_Root *switch_view,
                    uint8_t release);
  // Binds a sub-inspector to an axis (auto-scaler sub-inspectors only).
  void attach_axis(HKE_Editor_Surrogate *surrogate, ZQ_Root *axis, ZQ_Root *mapping);
};

#define HKE_AUTO_SCALER_KIND_CLASS(NAME, BASE)                                   \
  class NAME : public BASE {                                                     \
    ZQ_DECLARE_CLASS(NAME)                                                       \
    const HKE_Graph_Auto_Scaler_Kind &HKE_auto_scaler_kind() override;           \
  };

HKE_AUTO_SCALER_KIND_CLASS(HKE_Linear_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_Date_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_Polar_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_R_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_X_Date_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_X_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_XY_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_Y_Log_Single_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Single_Coordinate_Graph_Auto_Scaler_Editor)

class HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor : public HKE_Single_Coordinate_Graph_Auto_Scaler_Editor {
  ZQ_DECLARE_CLASS(HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor)

  uint32_t x_axis_index = 0;
  uint32_t y_axis_index = 0;
  uint32_t x_grid_axis_index = 0;
  uint32_t y_grid_axis_index = 0;
  ZQ_Root *x_axis_index_pub = nullptr;
  ZQ_Root *y_axis_index_pub = nullptr;

  const HKE_Graph_Auto_Scaler_Kind &HKE_auto_scaler_kind() override;
  const char *HKE_panel_layout_name() override;
  HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                     uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_update_axis_segment_titles() override {}
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HKE_attach_surrogates() override;
  void HKE_show_single_template_tab() override;
  virtual void HKE_update_x_axis_index_popup();
  virtual void HKE_update_y_axis_index_popup();
  virtual void HKE_x_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_validate_axis_indices();
  // The graph's x and y axis lists (entries may be empty), the axis at a
  // position and the coordinate mapping of a y position.
  KOF_Object_Array *HKE_x_axes();
  KOF_Object_Array *HKE_y_axes();
  ZQ_Root *HKE_coordinate_for_y_index(uint32_t y_index);

  uint32_t get_HKE_x_axis_index() { return x_axis_index; }
  void set_HKE_x_axis_index(uint32_t value) { x_axis_index = value; }
  uint32_t get_HKE_y_axis_index() { return y_axis_index; }
  void set_HKE_y_axis_index(uint32_t value) { y_axis_index = value; }
};

HKE_AUTO_SCALER_KIND_CLASS(HKE_Linear_Multiple_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor)
HKE_AUTO_SCALER_KIND_CLASS(HKE_Date_Multiple_Coordinate_Graph_Auto_Scaler_Editor,
                           HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor)

#undef HKE_AUTO_SCALER_KIND_CLASS

// Cache slots of the mixed class: x none, linear, log, date; y none,
// linear, log.
inline constexpr uint32_t HKE_MIXED_SCALER_CACHE_COUNT = 7;

class HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor : public HKE_Multiple_Coordinate_Graph_Auto_Scaler_Editor {
  ZQ_DECLARE_CLASS(HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor)

  int32_t x_scale_type = 1;
  int32_t y_scale_type = 1;
  HKE_Editor_Surrogate *cache[HKE_MIXED_SCALER_CACHE_COUNT] = {};  // owned

  const HKE_Graph_Auto_Scaler_Kind &HKE_auto_scaler_kind() override;
  HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                           uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_attach_surrogates() override;
  void HKE_show_single_template_tab() override;
  void HKE_y_axis_index_changed(ZQ_Root *sender) override;
  virtual void HKE_read_axis_types();
  virtual void HKE_choose_x_axis_surrogates();
  virtual void HKE_choose_y_axis_surrogates();

  int32_t get_HKE_x_scale_type() { return x_scale_type; }
  int32_t get_HKE_y_scale_type() { return y_scale_type; }
  HKE_Editor_Surrogate *HKE_cached_surrogate_at(uint32_t slot) {
    return slot < HKE_MIXED_SCALER_CACHE_COUNT ? cache[slot] : nullptr;
  }

 protected:
  ~HKE_Mixed_Multiple_Coordinate_Graph_Auto_Scaler_Editor() override;
  HKE_Editor_Surrogate *cached(uint32_t slot, const char *class_name, const char *layout, uint32_t index);
};

// The registration names of the auto-scaler panels (XY: the buttons and
// switch views; N-Y: also the two index pop-ups), nil-terminated.
// The owners an auto-scaler panel names its sub-inspectors' controls
// under ("<owner>/<name>"): the x-axis and the y-axis sub-inspector,
// whichever autoscaler kind each edits.
inline constexpr const char *HKE_AUTO_SCALER_X_SUB_INSPECTOR_OWNER = "HKE_Axis_Auto_Scaler_Editor_Surrogate";
inline constexpr const char *HKE_AUTO_SCALER_Y_SUB_INSPECTOR_OWNER = "HKE_Axis_Auto_Scaler_Editor_Surrogate1";

const char *const *HKE_graph_auto_scaler_panel_names();
const char *const *HKE_multiple_graph_auto_scaler_panel_names();

extern "C" void HKE_graph_auto_scaler_editor_class_setup(int32_t mode);
