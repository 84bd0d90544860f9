// The inspectors of the rectangle and of the curve: the corner radius (a
// text field, a stepper and a slider, clamped silently to 0 … half the
// shorter side of the shape box, or 0 … 1 when normalized), the
// normalized and maintain-normal-form switches and the normal form; the
// curve adds its orientation pop-up and the "Caps" tab.
#pragma once

#include "editors/shapes/hke_shape_support.h"

class HK_Shape_Source;

class HKE_Rectangle_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Rectangle_Editor)

  ZQ_Root *corner_radius_text_field = nullptr;  // outlets, in binding order
  ZQ_Root *corner_radius_stepper = nullptr;
  ZQ_Root *corner_radius_slider = nullptr;
  ZQ_Root *normal_form_button = nullptr;
  ZQ_Root *corner_radius_is_normalized_button = nullptr;
  ZQ_Root *does_maintain_normal_form_button = nullptr;

  HKE_Rectangle_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_corner_radius_controls();
  virtual void HKE_corner_radius_action(ZQ_Root *sender);
  virtual void HKE_apply_normal_form(ZQ_Root *sender);
  virtual void HKE_is_normalized_action(ZQ_Root *sender);
  virtual void HKE_maintain_normal_form_action(ZQ_Root *sender);
};

class HKE_Curve_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Curve_Editor)

  ZQ_Root *orientation_type_pub = nullptr;  // outlets, in binding order
  ZQ_Root *corner_radius_text_field = nullptr;
  ZQ_Root *corner_radius_stepper = nullptr;
  ZQ_Root *corner_radius_slider = nullptr;
  ZQ_Root *normal_form_button = nullptr;
  ZQ_Root *corner_radius_is_normalized_button = nullptr;
  ZQ_Root *does_maintain_normal_form_button = nullptr;

  HKE_Curve_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_corner_radius_controls();
  virtual void HKE_update_orientation_controls();
  virtual void HKE_corner_radius_action(ZQ_Root *sender);
  virtual void HKE_orientation_action(ZQ_Root *sender);
  virtual void HKE_apply_normal_form(ZQ_Root *sender);
  virtual void HKE_is_normalized_action(ZQ_Root *sender);
  virtual void HKE_maintain_normal_form_action(ZQ_Root *sender);
  // Opens the caps inspector (slot 9 of the record) for the edited curve.
  virtual void HKE_show_caps_tab(ZQ_Root *sender);
};

extern "C" {
void HKE_rectangle_editor_class_setup(int32_t mode);
void HKE_curve_editor_class_setup(int32_t mode);
}
