// The inspectors of the line (its slope direction), of the cubic Bézier
// spline and of the polygon. The last two show the graphic's points in a
// data table on a "Data" tab, keep the table's selected row on the point
// picked on the canvas, and the spline's inspector closes the spline.
// Their table sources are the data inspectors' coordinate and point
// tables, made by class name.
#pragma once

#include "editors/shapes/hke_shape_support.h"

class HKE_Line_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Line_Editor)

  ZQ_Root *is_slope_positive_button = nullptr;

  HKE_Line_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_slope_action(ZQ_Root *sender);
};

class HKE_Cubic_Bezier_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Cubic_Bezier_Editor)

  ZQ_Root *table_source = nullptr;  // owned; nil when its class is not loaded
  ZQ_Root *data_table = nullptr;    // outlet "data_table"
  ZQ_Root *is_closed_button = nullptr;

  HKE_Cubic_Bezier_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_is_closed_action(ZQ_Root *sender);
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_bind_table_controls();
  // The row of the picked point (-1 none).
  virtual int32_t HKE_selected_table_row();
  virtual void HKE_show_data_tab();
  ZQ_Root *get_HKE_table_source() { return table_source; }
  void set_HKE_table_source(ZQ_Root *value);

 protected:
  ~HKE_Cubic_Bezier_Editor() override;
};

class HKE_Polygon_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Polygon_Editor)

  ZQ_Root *table_source = nullptr;  // owned; nil when its class is not loaded
  ZQ_Root *data_table = nullptr;    // outlet "data_table"

  HKE_Polygon_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  virtual void HKE_show_main_template_tab();
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_bind_table_controls();
  // The row of the picked point (-1 none).
  virtual int32_t HKE_selected_table_row();
  virtual void HKE_show_data_tab();
  ZQ_Root *get_HKE_table_source() { return table_source; }
  void set_HKE_table_source(ZQ_Root *value);

 protected:
  ~HKE_Polygon_Editor() override;
};

extern "C" {
void HKE_line_editor_class_setup(int32_t mode);
void HKE_cubic_bezier_editor_class_setup(int32_t mode);
void HKE_polygon_editor_class_setup(int32_t mode);
}
