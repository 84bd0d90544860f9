/*
 * Drives the corner radius, the normal form and the flag switches of the rectangle and curve
 * inspectors. The two editors share their logic through the helpers and templates at the top, and
 * their methods mostly pass in their outlets and a source part cast to their own kind. Control
 * values flow through hke_corner_apply into the source, inside a begin and end of change, while
 * hke_corner_refresh carries the stored radius and its range back to the controls. The curve adds
 * an orientation that also decides whether its corners may be rounded.
 */
#include "editors/shapes/hke_corner_editors.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

ZQ_DEFINE_CLASS(HKE_Rectangle_Editor, HKE_Shape_Editor_Base, {}, {})
ZQ_DEFINE_CLASS(HKE_Curve_Editor, HKE_Shape_Editor_Base, {}, {})

namespace {

// One flag for each class, so setting up one editor does not count as setup of the other.
std::atomic<bool> hke_rectangle_class_ready{false};
std::atomic<bool> hke_curve_class_ready{false};

// The corner modes both kinds share: square, or rounded through the shape
// transform.
constexpr uint32_t k_hke_corner_square = 0;
constexpr uint32_t k_hke_corner_rounded = 2;

// The radius outlets as plain pointers, copied at the moment of the call. The editors build it
// afresh for each call, so it reflects the current binding and must not be kept.
struct HKE_Corner_Outlets {
  ZQ_Root *field, *stepper, *slider;
};

// These overloads give both source kinds one set of names, so the templates below compile for
// either. The mode setters need it most, as their names differ between rectangle and curve.
uint8_t hke_corner_normalized(HK_Rectangle_Source *s) { return s->get_HK_corner_radius_is_normalized(); }
uint8_t hke_corner_normalized(HK_Curve_Source *s) { return s->get_HK_corner_radius_is_normalized(); }
void hke_corner_set_normalized(HK_Rectangle_Source *s, uint8_t v) { s->set_HK_corner_radius_is_normalized(v); }
void hke_corner_set_normalized(HK_Curve_Source *s, uint8_t v) { s->set_HK_corner_radius_is_normalized(v); }
void hke_corner_set_mode(HK_Rectangle_Source *s, uint32_t mode) { s->set_HK_rectangle_corner_mode(mode); }
void hke_corner_set_mode(HK_Curve_Source *s, uint32_t mode) { s->set_HK_curve_corner_mode(mode); }

// Half the shorter side of the shape box.
double hke_corner_half_side(HK_Shape_Source *source) {
  // No source means a limit of 0, which leaves the radius controls with an empty range. For a box
  // of 80 by 30 the result is 15; fabs keeps it positive even if minimum and maximum are swapped.
  if (!source) return 0;
  const KOT_Rectangle box = source->get_HK_shape_rect();
  return std::min(std::fabs(box.maximum.x - box.minimum.x), std::fabs(box.maximum.y - box.minimum.y)) / 2;
}

// Shows the stored radius in the three controls and sets their limits to what the shape can hold.
// A null source is allowed and gives radius 0 in a range of 0 to 0.
template <class Source>
void hke_corner_refresh(Source *source, const HKE_Corner_Outlets &outlets) {
  // A normalized radius is a fraction, so its limit is 1 whatever the size of the box.
  // hke_corner_apply computes the same limit, and the two must stay in step.
  const double maximum = source && hke_corner_normalized(source) ? 1.0 : hke_corner_half_side(source);
  const double radius = source ? source->get_HK_corner_radius() : 0;
  // The field refuses what the shape cannot hold, as every number field
  // does: the alert says why and the field shows the radius again.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(outlets.field)) field->set_KOI_entry_minimum_maximum(0, maximum);
  for (ZQ_Root *control : {outlets.stepper, outlets.slider}) {
    // The range goes in before the value, so the radius is not shown against limits left from
    // another shape.
    HKE_shape_set_control_range(control, 0, maximum);
    HKE_shape_show_control_value(control, radius);
  }
  HKE_shape_show_field_double(outlets.field, radius);
}

// Takes one radius edit from any of the three controls to the source. Refusals return before the
// change is opened; from HKE_begin_change on, the code runs straight through to HKE_end_change.
template <class Source>
void hke_corner_apply(HKE_Graphic_Editor *editor, Source *source, const HKE_Corner_Outlets &outlets, ZQ_Root *sender,
                      const char *message) {
  // Whatever is neither slider nor stepper is treated as the field, so any other sender causes the
  // field's value to be read.
  const bool from_slider = HKE_shape_sender_is(sender, outlets.slider);
  const bool from_stepper = !from_slider && HKE_shape_sender_is(sender, outlets.stepper);
  double value = 0;
  // A typed radius is a complete edit of its own and always gets an undo title. For the slider it
  // is the mouse down, for the stepper also the key up; the drag events between continue under
  // that title.
  bool gesture = true;
  if (from_slider || from_stepper) {
    value = HKE_shape_control_value(sender);
    const uint32_t kind = HKE_shape_control_event_kind(sender);
    gesture = kind == HKE_SHAPE_EVENT_MOUSE_DOWN || (from_stepper && kind == HKE_SHAPE_EVENT_KEY_UP);
  } else {
    value = HKE_shape_field_double(outlets.field);
  }
  // This test must come before the limits: NaN compares false with both 0 and maximum and would
  // slip through the range check below.
  if (!std::isfinite(value)) {
    HKE_shape_report(editor, message, outlets.field);
    hke_corner_refresh(source, outlets);
    return;
  }
  const double maximum = source && hke_corner_normalized(source) ? 1.0 : hke_corner_half_side(source);
  // A typed radius the shape cannot hold is refused, not bent to fit: the
  // field shows the shape's radius again and the alert says why. (The
  // slider and the stepper keep to their range.)
  if (!from_slider && !from_stepper && (value < 0 || value > maximum)) {
    // A negative entry gets the general message, while one that is too large is told the limit. In
    // a box of 80 by 30, typing 20 reports at most 15 and leaves the source as it was.
    if (value < 0) {
      HKE_shape_report(editor, message, outlets.field);
    } else {
      char text[160];
      // %g prints up to six significant digits, so a limit of 12.3456789 reads 12.3457.
      std::snprintf(text, sizeof text, "The corner radius can be at most %g for this shape.\n", maximum);
      HKE_shape_report(editor, text, outlets.field);
    }
    hke_corner_refresh(source, outlets);
    return;
  }
  // Typed values are already inside the range here, so the clamp acts on slider and stepper
  // values: 20 from the slider with a limit of 15 becomes 15.
  const double radius = std::min(std::max(value, 0.0), maximum);
  // A clamped value shows as stored in all three controls, the field too.
  if (from_slider || from_stepper || radius != value) HKE_shape_show_field_double(outlets.field, radius);
  if (!from_stepper) HKE_shape_show_control_value(outlets.stepper, radius);
  if (!from_slider) HKE_shape_show_control_value(outlets.slider, radius);
  if (gesture) HKE_shape_set_undo_title(editor, "Corner Radius", HKE_HISTORY_NONE);
  editor->HKE_begin_change();
  if (source) {
    // Zero selects the square mode, so that a radius of 0 is not kept as a rounded corner. The
    // comparison is exact, which works because the clamp turns any negative value into 0.
    if (radius == 0) {
      hke_corner_set_mode(source, k_hke_corner_square);
    } else {
      hke_corner_set_mode(source, k_hke_corner_rounded);
      // The rounded mode goes through the shape transform, so the geometry kind is set along with
      // it. Square corners leave the kind alone.
      source->set_HK_geometry_kind(HK_GEOMETRY_AFFINE);
    }
    // Stored for square corners too, so mode and radius agree when the controls are next
    // refreshed.
    source->set_HK_corner_radius(radius);
  }
  // Pulled after the source is complete and before the change closes, so the drawing sees mode,
  // kind and radius together.
  if (KOT_Graphic_Draw *draw = editor->get_HKE_draw_part()) draw->HK_pull_source_data();
  editor->HKE_end_change();
}

// The number field and stepper settings of the corner radius.
void hke_corner_configure(HKE_Graphic_Editor *editor, const HKE_Corner_Outlets &outlets) {
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  // Skips the setup when the field is unbound or sits outside the tab host; with no host, being
  // bound is enough.
  if (!outlets.field || (host && !host->HKE_is_view_in_host(outlets.field))) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  // Any missing link in the chain above leaves the formatter null, and the field and stepper are
  // then configured without one.
  ZQ_Root *formatter = edit ? edit->get_KOT_number_formatter() : nullptr;
  if (auto *text = dynamic_cast<KOI_Text_Field *>(outlets.field)) text->KOI_update_to_format_type_font_formatter(2, nullptr, formatter);
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(outlets.stepper))) {
    stepper->set_HK_formatter(formatter);
    stepper->set_HK_value_wraps(0);
    stepper->set_HK_increment(1.0);
    stepper->set_HK_control_minimum(0);
    // A starting range only: hke_corner_refresh replaces it with the limit of the shape being
    // edited.
    stepper->set_HK_control_maximum(100);
  }
}

// Normal form: the shape box becomes the bounds' reference rectangle,
// untransformed and unrotated.
void hke_corner_normal_form(HKE_Graphic_Editor *editor) {
  auto *source = dynamic_cast<HK_Shape_Source *>(editor->get_HKE_source_part());
  KOT_Graphic_Bounds_Part *bounds = editor->get_HKE_bounds_part();
  // Both parts are needed, and the test stands before the undo title so that a refusal leaves
  // nothing behind.
  if (!source || !bounds) return;
  // A copy taken before the source changes, so the box is set from the bounds as they were.
  const KOT_Rectangle reference = bounds->bounds.reference;
  HKE_shape_set_undo_title(editor, "Normal Form", HKE_HISTORY_NONE);
  editor->HKE_begin_change();
  source->HK_set_shape_box(reference);
  if (KOT_Graphic_Draw *draw = editor->get_HKE_draw_part()) draw->HK_pull_source_data();
  // The rotation is set on the edit part and not through the shape box, so it needs its own reset.
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(editor->get_HKE_edit_part())) edit->set_HK_rotation_angle(0);
  editor->HKE_end_change();
  // Sent after the change has closed, so the rotation controls read the final angle of 0.
  HKE_shape_send_refresh(editor, "HKE_update_rotation_controls");
}

// Takes the addresses of the editor's outlet members, so the registry can fill them in. The number
// after each name is its length, for example 24 for "corner_radius_text_field", and has to change
// with the name. Field, stepper and slider share one action, which sorts them out by sender.
void hke_corner_register(HKE_Editor_Control_Registry *registry, ZQ_Root **field, ZQ_Root **stepper, ZQ_Root **slider,
                         ZQ_Root **normal_form, ZQ_Root **normalized, ZQ_Root **maintain) {
  const ZQ_Selector radius = ZQ_SEL("HKE_corner_radius_action:");
  registry->KOI_register_component_length_outlet_action("corner_radius_text_field", 24, field, radius);
  registry->KOI_register_component_length_outlet_action("corner_radius_stepper", 21, stepper, radius);
  registry->KOI_register_component_length_outlet_action("corner_radius_slider", 20, slider, radius);
  registry->KOI_register_component_length_outlet_action("normal_form_button", 18, normal_form,
                                                        ZQ_SEL("HKE_apply_normal_form:"));
  registry->KOI_register_component_length_outlet_action("corner_radius_is_normalized_button", 34, normalized,
                                                        ZQ_SEL("HKE_is_normalized_action:"));
  registry->KOI_register_component_length_outlet_action("does_maintain_normal_form_button", 32, maintain,
                                                        ZQ_SEL("HKE_maintain_normal_form_action:"));
}

// A flag switch: the state of the button between begin and end of change.
template <class Apply>
void hke_corner_flag(HKE_Graphic_Editor *editor, ZQ_Root *button, ZQ_Root *sender, const char *title, Apply apply) {
  HKE_shape_set_undo_title(editor, title, HKE_HISTORY_NONE);
  editor->HKE_begin_change();
  // The bound outlet is preferred, and the sender stands in when the button was never bound.
  apply(HKE_shape_button_state(button ? button : sender));
  editor->HKE_end_change();
}

}  // namespace

// ---- Rectangle ----

HKE_Rectangle_Editor *HKE_Rectangle_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Goes before the base initialiser, so the class's editor information has been requested by
  // then.
  HKE_rectangle_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Rectangle_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Rectangle_Editor", 0);
}

ZQ_Class *HKE_Rectangle_Editor::get_KOT_edited_class() { return HK_Rectangle::KOF_class_record(); }

KOF_String *HKE_Rectangle_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Rectangle_Overview");
  return name;
}

void HKE_Rectangle_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  // The base binds its own controls first; without a registry the corner outlets stay as they are.
  if (!control_registry) return;
  hke_corner_register(control_registry, &corner_radius_text_field, &corner_radius_stepper, &corner_radius_slider,
                      &normal_form_button, &corner_radius_is_normalized_button, &does_maintain_normal_form_button);
}

void HKE_Rectangle_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Rectangle", "Rectangle", 0, 0, 0});
}

void HKE_Rectangle_Editor::HKE_update_controls() {
  HKE_Shape_Editor_Base::HKE_update_controls();
  // The list must follow the member order of HKE_Corner_Outlets: field, stepper, slider. The
  // members share one type, so a swapped pair would still compile.
  hke_corner_configure(this, {corner_radius_text_field, corner_radius_stepper, corner_radius_slider});
}

void HKE_Rectangle_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Shape_Editor_Base::HKE_collect_key_views(list);
  HKE_append_key_view(list, corner_radius_text_field);
}

void HKE_Rectangle_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  HKE_update_corner_radius_controls();
  auto *source = dynamic_cast<HK_Rectangle_Source *>(source_part);
  // With no rectangle source both switches are shown as off.
  HKE_shape_show_button_state(corner_radius_is_normalized_button, source ? source->get_HK_corner_radius_is_normalized() : 0);
  HKE_shape_show_button_state(does_maintain_normal_form_button, source ? source->get_HK_does_maintain_normal_form() : 0);
}

void HKE_Rectangle_Editor::HKE_update_corner_radius_controls() {
  // A source part of another kind casts to null, which the refresh shows as radius 0.
  hke_corner_refresh(dynamic_cast<HK_Rectangle_Source *>(source_part),
                     {corner_radius_text_field, corner_radius_stepper, corner_radius_slider});
}

void HKE_Rectangle_Editor::HKE_corner_radius_action(ZQ_Root *sender) {
  hke_corner_apply(this, dynamic_cast<HK_Rectangle_Source *>(source_part),
                   {corner_radius_text_field, corner_radius_stepper, corner_radius_slider}, sender,
                   "The corner radius must be a valid positive decimal number.\n");
}

void HKE_Rectangle_Editor::HKE_apply_normal_form(ZQ_Root *) {
  hke_corner_normal_form(this);
  // The new box can change the largest radius: going from 80 by 30 to 40 by 20 lowers it from 15
  // to 10. The refresh brings the limits and the shown value up to date.
  HKE_update_corner_radius_controls();
}

void HKE_Rectangle_Editor::HKE_is_normalized_action(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Rectangle_Source *>(source_part);
  // The callback holds the bare source pointer, which is fine because hke_corner_flag calls it
  // before returning and does not keep it.
  hke_corner_flag(this, corner_radius_is_normalized_button, sender, "Is Normalized", [source](uint8_t state) {
    if (source) hke_corner_set_normalized(source, state);
  });
}

void HKE_Rectangle_Editor::HKE_maintain_normal_form_action(ZQ_Root *sender) {
  // The general shape source is enough here, as the setter is reached through it; the curve editor
  // does the same.
  auto *source = dynamic_cast<HK_Shape_Source *>(source_part);
  hke_corner_flag(this, does_maintain_normal_form_button, sender, "Does Maintain Normal Form", [source](uint8_t state) {
    if (source) source->set_HK_does_maintain_normal_form(state);
  });
}

// ---- Curve ----

HKE_Curve_Editor *HKE_Curve_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_curve_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Curve_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Curve_Editor", 1);
}

ZQ_Class *HKE_Curve_Editor::get_KOT_edited_class() { return HK_Curve::KOF_class_record(); }

KOF_String *HKE_Curve_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Curve_Overview");
  return name;
}

void HKE_Curve_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  if (!control_registry) return;
  // The pop-up is the curve's own control; the remaining outlets go through the registration
  // shared with the rectangle.
  control_registry->KOI_register_component_length_outlet_action("orientation_type_pub", 20, &orientation_type_pub,
                                                                ZQ_SEL("HKE_orientation_action:"));
  hke_corner_register(control_registry, &corner_radius_text_field, &corner_radius_stepper, &corner_radius_slider,
                      &normal_form_button, &corner_radius_is_normalized_button, &does_maintain_normal_form_button);
}

void HKE_Curve_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Curve", "Curve", 0, 1, 0});
}

void HKE_Curve_Editor::HKE_update_controls() {
  HKE_Shape_Editor_Base::HKE_update_controls();
  hke_corner_configure(this, {corner_radius_text_field, corner_radius_stepper, corner_radius_slider});
}

void HKE_Curve_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Shape_Editor_Base::HKE_collect_key_views(list);
  HKE_append_key_view(list, corner_radius_text_field);
}

void HKE_Curve_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  // The controls are filled after the base has set up the graphic tab, each group reading the
  // current source for itself.
  HKE_update_orientation_controls();
  HKE_update_corner_radius_controls();
  auto *source = dynamic_cast<HK_Curve_Source *>(source_part);
  HKE_shape_show_button_state(corner_radius_is_normalized_button,
                              source ? source->get_HK_corner_radius_is_normalized() : 0);
  HKE_shape_show_button_state(does_maintain_normal_form_button, source ? source->get_HK_does_maintain_normal_form() : 0);
}

void HKE_Curve_Editor::HKE_update_orientation_controls() {
  auto *source = dynamic_cast<HK_Curve_Source *>(source_part);
  const uint32_t type = source ? source->get_HK_orientation_type() : 0;
  // Types count from 1 and pop-up items from 0, so type 4 selects item 3. Type 1, a missing source
  // and anything above 6 select the first item.
  HKE_shape_show_popup_index(orientation_type_pub, type >= 2 && type <= 6 ? type - 1 : 0);
}

void HKE_Curve_Editor::HKE_update_corner_radius_controls() {
  hke_corner_refresh(dynamic_cast<HK_Curve_Source *>(source_part),
                     {corner_radius_text_field, corner_radius_stepper, corner_radius_slider});
}

void HKE_Curve_Editor::HKE_corner_radius_action(ZQ_Root *sender) {
  hke_corner_apply(this, dynamic_cast<HK_Curve_Source *>(source_part),
                   {corner_radius_text_field, corner_radius_stepper, corner_radius_slider}, sender,
                   "The corner radius must be a valid decimal number.\n");
}

void HKE_Curve_Editor::HKE_orientation_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(orientation_type_pub ? orientation_type_pub : sender);
  // The inverse of the mapping above: item 0 gives type 1 and item 5 gives type 6. An index beyond
  // the six items falls back to type 1.
  const uint32_t type = item <= 5 ? item + 1 : 1;
  auto *source = dynamic_cast<HK_Curve_Source *>(source_part);
  HKE_shape_set_undo_title(this, "Orientation Type", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (source) {
    source->set_HK_orientation_type(type);
    // Diagonals are given square corners, yet the stored radius is left alone. A curve with radius
    // 8 that is made diagonal and then turned to another orientation becomes rounded again with 8.
    if (type == HK_CURVE_RISING_DIAGONAL || type == HK_CURVE_FALLING_DIAGONAL) {
      hke_corner_set_mode(source, k_hke_corner_square);
    } else if (source->get_HK_corner_radius() != 0) {
      hke_corner_set_mode(source, k_hke_corner_rounded);
      // Kept together with the rounded mode, as in hke_corner_apply.
      source->set_HK_geometry_kind(HK_GEOMETRY_AFFINE);
    } else {
      hke_corner_set_mode(source, k_hke_corner_square);
    }
  }
  if (draw_part) {
    draw_part->HK_pull_source_data();
    // Comes after the pull, so the view frame is worked out from the new orientation. Draw parts
    // of another kind skip this step.
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  }
  HKE_end_change();
}

void HKE_Curve_Editor::HKE_apply_normal_form(ZQ_Root *) {
  hke_corner_normal_form(this);
  // The shape box has been replaced, and the radius limit depends on it unless the radius is
  // normalized.
  HKE_update_corner_radius_controls();
}

void HKE_Curve_Editor::HKE_is_normalized_action(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Curve_Source *>(source_part);
  hke_corner_flag(this, corner_radius_is_normalized_button, sender, "Corner Radius Is Normalized",
                  [source](uint8_t state) {
                    if (source) hke_corner_set_normalized(source, state);
                  });
}

void HKE_Curve_Editor::HKE_maintain_normal_form_action(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Shape_Source *>(source_part);
  hke_corner_flag(this, does_maintain_normal_form_button, sender, "Does Maintain Normal Form", [source](uint8_t state) {
    if (source) source->set_HK_does_maintain_normal_form(state);
  });
}

void HKE_Curve_Editor::HKE_show_caps_tab(ZQ_Root *) {
  // The instance's own record takes precedence, with the class's record as the fallback.
  KOT_Editor_Information *information = editor_information ? editor_information : get_KOT_class_editor_information();
  ZQ_Class *caps_class = information ? information->get_KOT_caps_editor_class() : nullptr;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // Without a caps editor class or a facility there is nothing to open, and the current inspector
  // stays as it is.
  if (!caps_class || !facility) return;
  // The facility is asked with this editor's owner, while the inspector is then shown for
  // edited_object, with this editor as the sender.
  auto *inspector = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(caps_class, owner));
  if (inspector) inspector->KOT_show_for_object_sender(edited_object, this);
}

extern "C" void HKE_rectangle_editor_class_setup(int32_t mode) {
  // A mode other than 1 returns before the exchange, so it cannot mark the class as ready.
  if (mode != 1 || hke_rectangle_class_ready.exchange(true)) return;
  HKE_Rectangle_Editor::get_KOT_class_editor_information();
}

extern "C" void HKE_curve_editor_class_setup(int32_t mode) {
  // Same guard as for the rectangle, on the curve's own flag, so the order in which the two are
  // set up does not matter.
  if (mode != 1 || hke_curve_class_ready.exchange(true)) return;
  HKE_Curve_Editor::get_KOT_class_editor_information();
}
