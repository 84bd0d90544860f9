// The inspector base of shapes that are stroked and filled (circles,
// Bezier curves, rectangles, polygons and the like): its "Basic" tab
// (template "HKBE_Basic_Graphic_Editor") carries, beside the geometry
// controls, the stroke controls (unit, width, colour, dash pattern and
// phase, caps, joins), the fill controls (fill type and colour, gradient
// end colour, gradient type and angle), the clip type and a smoothness
// control that smooths the curve. Every value lives in the attributes
// record of the edited graphic's draw part.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"

#include <cstdint>

class HK_Graphic_Attributes;
class KOF_Float_Array;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;

// The inspector this one specialises: the geometry inspector (the "Graphic"
// tab with bounds, rotation, order and help).
using HKE_Basic_Graphic_Editor_Base = HKE_Graphic_Geometry_Editor;

// The tab's template and the overview template.
inline constexpr const char *HKE_BASIC_TEMPLATE_NAME = "HKBE_Basic_Graphic_Editor";
inline constexpr const char *HKE_BASIC_OVERVIEW_NAME = "HKB_Basic_Overview";
// attributes_kind of a record without gradient settings.
inline constexpr uint32_t HKE_ATTRIBUTES_PLAIN = 1;

class HKE_Basic_Graphic_Editor : public HKE_Basic_Graphic_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Basic_Graphic_Editor)

  // Outlets bound by registration name (public objects or text fields; nil
  // when the template lacks the control; never released).
  ZQ_Root *smoothness_text_field = nullptr;
  ZQ_Root *smoothness_slider = nullptr;
  ZQ_Root *dash_text_field = nullptr;
  ZQ_Root *dash_phase_text_field = nullptr;
  ZQ_Root *dash_stepper = nullptr;
  ZQ_Root *stroke_width_text_field = nullptr;
  ZQ_Root *stroke_width_stepper = nullptr;
  ZQ_Root *stroke_width_slider = nullptr;
  ZQ_Root *stroke_color_well = nullptr;
  ZQ_Root *stroke_unit_type_popup = nullptr;  // "stroke_unit_type_pub"
  ZQ_Root *stroke_unit_type_button = nullptr;
  ZQ_Root *fill_color_well = nullptr;
  ZQ_Root *fill_2_color_well = nullptr;       // the gradient end colour
  ZQ_Root *fill_type_popup = nullptr;         // "fill_type_pub"
  ZQ_Root *fill_type_button = nullptr;
  ZQ_Root *clip_type_popup = nullptr;         // "clip_type_pub"
  ZQ_Root *clip_type_button = nullptr;
  ZQ_Root *gradient_type_popup = nullptr;     // "gradient_type_pub"
  ZQ_Root *gradient_angle_popup = nullptr;    // "gradient_angle_pub"
  ZQ_Root *butt_stroke_cap_button = nullptr;
  ZQ_Root *round_stroke_cap_button = nullptr;
  ZQ_Root *square_stroke_cap_button = nullptr;
  ZQ_Root *miter_stroke_join_button = nullptr;
  ZQ_Root *round_stroke_join_button = nullptr;
  ZQ_Root *bevel_stroke_join_button = nullptr;
  HK_Graphic_Attributes *attributes = nullptr;  // the draw part's; not owned
  uint32_t attributes_kind = HKE_ATTRIBUTES_PLAIN;

  // ---- Class answers ----
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;

  // ---- Set-up and lifecycle ----
  HKE_Basic_Graphic_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_show_graphic_tab() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // The gradient-angle pop-up titles its "Custom" item before it opens.
  virtual void HK_control_did_begin_panel(ZQ_Root *sender) override;
  // Validator delegate of the stroke width field and stepper.
  virtual uint32_t KOT_check_input_control(KOF_Widestring *input, ZQ_Root *control) override;
  virtual void KOT_describe_input_problem_control(KOF_Widestring *message, ZQ_Root *control) override;

  // ---- Dash text ----
  virtual void HKE_dash_text_of_into(KOF_Float_Array *pattern, KOF_Widestring *text);
  virtual void HKE_parse_dash_text_into(KOF_Widestring *text, KOF_Float_Array *pattern);

  // ---- Refreshers ----
  virtual void HKE_refresh_fill_color();
  virtual void HKE_refresh_fill_type();
  virtual void HKE_refresh_clip_type();
  virtual void HKE_refresh_stroke_width();
  virtual void HKE_refresh_stroke_color();
  virtual void HKE_refresh_stroke_unit();
  virtual void HKE_refresh_caps();
  virtual void HKE_refresh_joins();
  virtual void HKE_refresh_dash();
  virtual void HKE_refresh_smoothness();
  virtual void HKE_refresh_gradient_color();
  virtual void HKE_refresh_gradient_type();
  virtual void HKE_refresh_gradient_angle();
  virtual void HKE_title_custom_angle();

  // ---- Actions ----
  virtual void HKE_stroke_unit_changed(ZQ_Root *sender);
  virtual void HKE_fill_type_changed(ZQ_Root *sender);
  virtual void HKE_clip_type_changed(ZQ_Root *sender);
  virtual void HKE_dash_changed(ZQ_Root *sender);
  virtual void HKE_stroke_width_changed(ZQ_Root *sender);
  virtual void HKE_stroke_color_changed(ZQ_Root *sender);
  virtual void HKE_fill_color_changed(ZQ_Root *sender);
  virtual void HKE_gradient_color_changed(ZQ_Root *sender);
  virtual void HKE_gradient_type_chosen(ZQ_Root *sender);
  virtual void HKE_gradient_angle_chosen(ZQ_Root *sender);
  virtual void HKE_smoothness_changed(ZQ_Root *sender);
  virtual void HKE_cap_pressed(ZQ_Root *sender);
  virtual void HKE_join_pressed(ZQ_Root *sender);

  // ---- Accessors ----
  HK_Graphic_Attributes *get_HKE_attributes() { return attributes; }
  uint32_t get_HKE_attributes_kind() { return attributes_kind; }

 protected:
  // Sets the history type and label of the next change.
  void set_history(int32_t type, const char *label);
  // The fill (or, exchanged, the gradient end) colour change.
  void colour_change(ZQ_Root *sender, bool gradient_end);
  // Whether a colour well's change of that event kind begins a history
  // step: a press or a key release does, and so does a pick outside a
  // pressed gesture (a simple colour, a palette well or a name from the
  // colour panel, its Revert) that changes the colour; the drags and the
  // release of a pressed gesture continue its step.
  bool colour_step_begins(uint32_t kind, bool changes);
  uint8_t colour_gesture_open = 0;
  // The three colour wells end their panel sessions.
  void end_colour_panel_sessions();
  // A change of one attribute value with its history label, then the view
  // frame update.
  void set_attribute_value(const char *label, void (*apply)(HK_Graphic_Attributes *, uint32_t), uint32_t value);
  // Smooths the curve through the text coder (nothing without one).
  void smooth_with(double smoothness);
};

extern "C" void HKE_basic_graphic_editor_class_setup(int32_t mode);
