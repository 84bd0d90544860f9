// The embedded panel through which the group, layer and table inspectors
// edit the drawing attributes of many graphics at once, beside the
// geometry controls of its base: stroke (unit, width, colour, dash pattern
// and phase, caps, joins), fill (type, colour, gradient end colour,
// gradient type and angle), smoothness, and for text graphics the font
// and text colour.
//
// Targets, by the host's attachment kind k: for k = 1, 2 or 3 the
// attributes record of the edited object; for k = 2, 3 or 4 every
// unrestricted graphic of the list whose record answers the operation.
// Values are read from the object's record (k = 1-3) or from the first
// unrestricted graphic whose record answers (k = 4).
#pragma once

#include "editors/framework/hke_geometry_surrogate.h"
#include "toolkit/kit/kot_color_value.h"

#include <cstdint>
#include <vector>

class HK_Graphic_Attributes;
class KOF_Float_Array;
class KOT_Font;

// The font label without a graphic to read.
inline constexpr const char *HKE_NO_UNRESTRICTED_GRAPHIC = "No Unrestricted Graphic";
inline constexpr const char *HKE_NO_FONT_GRAPHIC = "No Font Graphic";
inline constexpr const char *HKE_NO_UNRESTRICTED_FONT_GRAPHIC = "No Unrestricted Font Graphic";
// style_kind that leaves out the gradient and smoothness controls.
inline constexpr uint32_t HKE_STYLE_KIND_PLAIN = 1;

class HKE_Selection_Attributes_Editor_Surrogate : public HKE_Graphic_Geometry_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Selection_Attributes_Editor_Surrogate)

  ZQ_Root *text_color_well = nullptr;
  ZQ_Root *font_name_label = nullptr;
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
  ZQ_Root *fill_2_color_well = nullptr;
  ZQ_Root *fill_type_popup = nullptr;         // "fill_type_pub"
  ZQ_Root *fill_type_button = nullptr;
  ZQ_Root *gradient_type_popup = nullptr;     // "gradient_type_pub"
  ZQ_Root *gradient_angle_popup = nullptr;    // "gradient_angle_pub"
  ZQ_Root *butt_stroke_cap_button = nullptr;
  ZQ_Root *round_stroke_cap_button = nullptr;
  ZQ_Root *square_stroke_cap_button = nullptr;
  ZQ_Root *miter_stroke_join_button = nullptr;
  ZQ_Root *round_stroke_join_button = nullptr;
  ZQ_Root *bevel_stroke_join_button = nullptr;
  KOT_Font *current_font = nullptr;           // the first font graphic's; not retained
  KOF_Float_Array *working_dash = nullptr;    // owned
  uint32_t style_kind = 2;

  static HKE_Editor_Surrogate *HKE_surrogate_for_editor_index(HKE_Editor *host, uint32_t index);
  HKE_Selection_Attributes_Editor_Surrogate *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_attach_to_object_owner_graphic_list_editor(ZQ_Root *object, ZQ_Root *owner, ZQ_Root *list,
                                                      ZQ_Root *host) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  // What the font-change responder asks of the inspector it serves.
  virtual ZQ_Root *get_KOT_edited_object();
  virtual void HKE_apply_font_change_from(ZQ_Root *sender);

  // ---- Dash text ----
  virtual void HKE_dash_text_of_into(KOF_Float_Array *pattern, KOF_Widestring *text);
  virtual void HKE_parse_dash_text_into(KOF_Widestring *text, KOF_Float_Array *pattern);

  // ---- Refreshers ----
  virtual void HKE_refresh_selection_fill_color();
  virtual void HKE_refresh_selection_fill_type();
  virtual void HKE_refresh_font_label();
  virtual void HKE_refresh_text_color();
  virtual void HKE_refresh_selection_stroke_width();
  virtual void HKE_refresh_selection_stroke_color();
  virtual void HKE_refresh_selection_stroke_unit();
  virtual void HKE_refresh_selection_caps();
  virtual void HKE_refresh_selection_joins();
  virtual void HKE_refresh_selection_dash();
  virtual void HKE_refresh_selection_smoothness();
  virtual void HKE_refresh_selection_gradient_color();
  virtual void HKE_refresh_selection_gradient_type();
  virtual void HKE_refresh_selection_gradient_angle();

  // ---- Actions ----
  virtual void HKE_font_label_pressed(ZQ_Root *sender);
  virtual void HKE_text_color_changed(ZQ_Root *sender);
  virtual void HKE_selection_stroke_unit_changed(ZQ_Root *sender);
  virtual void HKE_selection_fill_type_changed(ZQ_Root *sender);
  virtual void HKE_selection_dash_changed(ZQ_Root *sender);
  virtual void HKE_selection_stroke_width_changed(ZQ_Root *sender);
  virtual void HKE_selection_stroke_color_changed(ZQ_Root *sender);
  virtual void HKE_selection_fill_color_changed(ZQ_Root *sender);
  virtual void HKE_selection_gradient_color_changed(ZQ_Root *sender);
  virtual void HKE_selection_gradient_type_chosen(ZQ_Root *sender);
  virtual void HKE_selection_gradient_angle_chosen(ZQ_Root *sender);
  virtual void HKE_selection_smoothness_changed(ZQ_Root *sender);
  virtual void HKE_selection_cap_pressed(ZQ_Root *sender);
  virtual void HKE_selection_join_pressed(ZQ_Root *sender);

  // ---- Accessors ----
  uint32_t get_HKE_style_kind() { return style_kind; }
  void set_HKE_style_kind(uint32_t value) { style_kind = value; }
  KOT_Font *get_HKE_current_font() { return current_font; }
  KOF_Float_Array *get_HKE_working_dash() { return working_dash; }

 protected:
  ~HKE_Selection_Attributes_Editor_Surrogate() override;
  // The records a change applies to (style records only when asked).
  std::vector<HK_Graphic_Attributes *> targets(bool style_only) const;
  // The graphics (and the object) a change reaches, in the order their
  // records are targets.
  std::vector<KOT_Graphic_Master *> target_graphics(bool style_only) const;
  // The record values are read from (nil: none).
  HK_Graphic_Attributes *reading_record(bool style_only) const;
  // Enabled when a value was found and a graphic is unrestricted.
  uint8_t enabled_for(const void *found) const;
  void set_history_label(const char *label, bool with_scope);
  void apply_to_targets(bool style_only, bool update_frame, void (*apply)(HK_Graphic_Attributes *, uint32_t, double),
                        uint32_t value, double number);
  void colour_change(ZQ_Root *sender, bool gradient_end);
  void end_colour_panel_sessions();
  void show_color(ZQ_Root *well, const KOT_Color_Record *record);
};

extern "C" void HKE_selection_attributes_editor_surrogate_class_setup(int32_t mode);
