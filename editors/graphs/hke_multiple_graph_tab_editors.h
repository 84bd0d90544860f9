// The N-Y graph's Graphics and Titles & Labels tabs: the XY tabs with two
// index pop-ups choosing which x and y axis of the graph their axis
// sub-inspectors edit (indices corrected as the auto-scaler inspector
// corrects them). The Graphics tab's subtype pop-up offers the plain and
// the second variant of the graph.
#pragma once

#include "editors/graphs/hke_graph_tab_editors.h"

#include <cstdint>

class KOF_Object_Array;
class KOF_String;

// The editor variant of a subtype item (item 1 the second variant, any
// other the plain one) and the item showing a variant.
uint32_t HKE_multiple_graph_variant_of_subtype_item(uint32_t item);
uint32_t HKE_multiple_graph_subtype_item_of_variant(uint32_t variant);

class HKE_Multiple_Coordinate_Graph_Graphic_Editor : public HKE_Single_Coordinate_Graph_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Multiple_Coordinate_Graph_Graphic_Editor)

  uint32_t x_axis_index = 0;
  uint32_t y_axis_index = 0;
  uint32_t x_grid_axis_index = 0;
  uint32_t y_grid_axis_index = 0;
  ZQ_Root *x_axis_index_pub = nullptr;
  ZQ_Root *y_axis_index_pub = nullptr;

  HKE_Multiple_Coordinate_Graph_Graphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                 uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  const char *HKE_tab_layout_name() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void HKE_attach_surrogates() override;
  void HKE_show_main_template_tab() override;
  void HKE_update_axis_segment_titles() override {}
  virtual void HKE_validate_axis_indices();
  virtual void HKE_update_x_axis_index_popup();
  virtual void HKE_update_y_axis_index_popup();
  virtual void HKE_x_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_index_changed(ZQ_Root *sender);
  void HKE_refresh_subtype_menu() override;
  void HKE_update_subtype_popup() { HKE_refresh_subtype_menu(); }
  void HKE_subtype_chosen(ZQ_Root *sender) override;

  uint32_t get_HKE_x_axis_index() { return x_axis_index; }
  void set_HKE_x_axis_index(uint32_t value) { x_axis_index = value; }
  uint32_t get_HKE_y_axis_index() { return y_axis_index; }
  void set_HKE_y_axis_index(uint32_t value) { y_axis_index = value; }
};

class HKE_Multiple_Coordinate_Graph_Label_Editor : public HKE_Single_Coordinate_Graph_Label_Editor {
  ZQ_DECLARE_CLASS(HKE_Multiple_Coordinate_Graph_Label_Editor)

  uint32_t x_axis_index = 0;
  uint32_t y_axis_index = 0;
  ZQ_Root *x_axis_index_pub = nullptr;
  ZQ_Root *y_axis_index_pub = nullptr;

  HKE_Multiple_Coordinate_Graph_Label_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                               uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  const char *HKE_tab_layout_name() override;
  void HKE_update_controls() override;
  void HKE_attach_title_surrogates() override;
  void HKE_show_main_template_tab() override;
  void HKE_update_axis_segment_titles() override {}
  virtual void HKE_validate_axis_indices();
  virtual void HKE_update_x_axis_index_popup();
  virtual void HKE_update_y_axis_index_popup();
  virtual void HKE_x_axis_index_changed(ZQ_Root *sender);
  virtual void HKE_y_axis_index_changed(ZQ_Root *sender);

  uint32_t get_HKE_x_axis_index() { return x_axis_index; }
  void set_HKE_x_axis_index(uint32_t value) { x_axis_index = value; }
  uint32_t get_HKE_y_axis_index() { return y_axis_index; }
  void set_HKE_y_axis_index(uint32_t value) { y_axis_index = value; }
};

// The two tabs' own registration names (nil-terminated).
const char *const *HKE_multiple_graph_graphic_tab_registration_names();
const char *const *HKE_multiple_graph_label_tab_registration_names();

extern "C" void HKE_multiple_graph_tab_editors_class_setup(int32_t mode);
