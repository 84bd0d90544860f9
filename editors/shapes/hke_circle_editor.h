// The inspector of the circle graphic: the start and end angles of its
// wedge (a text field in degrees, a stepper and a dial each) and the
// normal form that refits the ellipse, unrotated, into its bounds. Angles
// are stored in radians; a start of 0 with an end of 0 or 2π is stored as
// the whole ellipse.
#pragma once

#include "editors/shapes/hke_shape_support.h"

class HKE_Circle_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Circle_Editor)

  ZQ_Root *start_angle_text_field = nullptr;  // outlets, in binding order
  ZQ_Root *start_angle_stepper = nullptr;
  ZQ_Root *start_angle_dial = nullptr;
  ZQ_Root *end_angle_text_field = nullptr;
  ZQ_Root *end_angle_stepper = nullptr;
  ZQ_Root *end_angle_dial = nullptr;
  ZQ_Root *normal_form_button = nullptr;

  HKE_Circle_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  virtual void HKE_show_main_template_tab();
  virtual void HKE_update_start_angle_controls();
  virtual void HKE_update_end_angle_controls();
  virtual void HKE_start_angle_action(ZQ_Root *sender);
  virtual void HKE_end_angle_action(ZQ_Root *sender);
  virtual void HKE_apply_normal_form(ZQ_Root *sender);

 private:
  void angle_action(ZQ_Root *sender, bool start);
};

extern "C" void HKE_circle_editor_class_setup(int32_t mode);
