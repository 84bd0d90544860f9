// The inspector of the mixed N-Y axis graph, whose x axis and each y axis
// have a scale type of their own. On the N-Y inspector it shows, for the
// chosen x and y axis, the metrics and grid sub-inspectors of that axis's
// scale type in two switch views (one of each type made on first need and
// kept), changes an axis's scale type through two type pop-ups (the axis
// is replaced or removed in the graph), makes a y axis of the current type
// at an empty position, and switches the graph among its editor variants
// 0, 2 and 3.
#pragma once

#include "editors/graphs/hke_multiple_coordinate_graph_editor.h"

#include <cstdint>

class HKE_Editor_Surrogate;
class KOT_Editor_Information;

// Cache slots: x metrics none, linear, log, date; x grids linear, log,
// date; y metrics none, linear, log; y grids linear, log.
inline constexpr uint32_t HKE_MIXED_GRAPH_CACHE_COUNT = 12;

// The x scale type of an "x_axis_type_pub" item and the item showing one.
int32_t HKE_mixed_x_type_of_item(uint32_t item);
uint32_t HKE_mixed_item_of_x_type(int32_t type);
// The editor variant of a subtype item and the item showing a variant.
uint32_t HKE_mixed_variant_of_subtype_item(uint32_t item);
uint32_t HKE_mixed_subtype_item_of_variant(uint32_t variant);

class HKE_Mixed_Multiple_Coordinate_Graph_Editor : public HKE_Multiple_Coordinate_Graph_Editor {
  ZQ_DECLARE_CLASS(HKE_Mixed_Multiple_Coordinate_Graph_Editor)

  int32_t x_scale_type = 1;
  int32_t y_scale_type = 1;
  HKE_Editor_Surrogate *installed_x_axis_surrogate = nullptr;  // not owned
  HKE_Editor_Surrogate *installed_y_axis_surrogate = nullptr;
  HKE_Editor_Surrogate *cache[HKE_MIXED_GRAPH_CACHE_COUNT] = {};  // owned
  ZQ_Root *x_axis_type_pub = nullptr;
  ZQ_Root *y_axis_type_pub = nullptr;
  ZQ_Root *x_axis_switch_view = nullptr;
  ZQ_Root *y_axis_switch_view = nullptr;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  const HKE_Multiple_Coordinate_Graph_Kind &HKE_graph_kind() override;
  KOT_Editor_Information *HKE_kind_editor_information() override { return get_KOT_class_editor_information(); }

  HKE_Mixed_Multiple_Coordinate_Graph_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                               uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_validate_axis_indices() override {}
  void HKE_attach_surrogates() override;
  void HKE_show_main_template_tab() override;
  virtual void HKE_read_axis_types();
  virtual void HKE_choose_x_axis_surrogates();
  virtual void HKE_choose_y_axis_surrogates();
  virtual void HKE_install_x_axis_view(uint8_t release);
  virtual void HKE_install_y_axis_view(uint8_t release);
  virtual void HKE_update_x_axis_type_popup();
  virtual void HKE_update_y_axis_type_popup();
  virtual void HKE_x_axis_type_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_type_changed(ZQ_Root *sender);
  void HKE_y_axis_index_changed(ZQ_Root *sender) override;
  void HKE_refresh_subtype_menu() override;
  void HKE_update_subtype_popup() { HKE_refresh_subtype_menu(); }
  virtual void HKE_update_subtype_items();
  void HKE_fill_subtype_menu() override { HKE_update_subtype_items(); }
  void HKE_subtype_chosen(ZQ_Root *sender) override;

  // Not answered here: each reports and answers nil.
  HKE_Editor_Surrogate *xAxis();
  HKE_Editor_Surrogate *yAxis();
  HKE_Editor_Surrogate *xGrid();
  HKE_Editor_Surrogate *yGrid();

  int32_t get_HKE_x_scale_type() { return x_scale_type; }
  int32_t get_HKE_y_scale_type() { return y_scale_type; }
  HKE_Editor_Surrogate *HKE_cached_surrogate_at(uint32_t slot) {
    return slot < HKE_MIXED_GRAPH_CACHE_COUNT ? cache[slot] : nullptr;
  }

 protected:
  ~HKE_Mixed_Multiple_Coordinate_Graph_Editor() override;
  HKE_Editor_Surrogate *cached(uint32_t slot, ZQ_Class *cls, uint32_t index, uint32_t orientation, const char *layout);
  void choose(bool x_axis);
  void stop_grid_updates(ZQ_Root *axis, int32_t type);
  void bind_y(ZQ_Root *axis);
  void build_key_view_loop_once();
};

// The mixed inspector's own registration names (after the N-Y
// inspector's), nil-terminated: the two type pop-ups and switch views.
const char *const *HKE_mixed_graph_registration_names();
// The N-Y and the mixed inspector's names together, nil-terminated.
const char *const *HKE_mixed_graph_layout_names();
// The kind's names (the "Metrics" template and its pages).
const HKE_Multiple_Coordinate_Graph_Kind &HKE_mixed_graph_kind();

extern "C" void HKE_mixed_multiple_coordinate_graph_editor_class_setup(int32_t mode);
