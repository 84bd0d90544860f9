/*
 * Drives the wedge angles and the normal form of the circle inspector. An edit in a field, stepper
 * or dial ends in angle_action, which reads the sender, writes the source part between
 * HKE_begin_change and HKE_end_change, lets the draw part pull the new source data and then sets
 * the sender's two companion controls. The refresh methods run the other way, from source part to
 * controls, and open no change. Binding hands the registry the addresses of the outlet fields,
 * which the actions later compare with their sender.
 */
#include "editors/shapes/hke_circle_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_circle.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/text/kof_units.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>

ZQ_DEFINE_CLASS(HKE_Circle_Editor, HKE_Shape_Editor_Base, {}, {})

namespace {

// Flipped by the first setup call with mode 1. The atomic exchange lets a single caller through,
// even when editors are made on several threads.
std::atomic<bool> hke_circle_class_ready{false};

// Below this many radians an angle counts as 0 (or as a full turn).
constexpr double k_hke_circle_angle_tolerance = 1e-5;

// The application's shared angle formatter (value kind 8), nil without one.
ZQ_Root *hke_circle_angle_formatter(ZQ_Root *facility_object) {
  // A missing link anywhere in this chain yields null, since dynamic_cast passes null on, so
  // callers get no formatter instead of a bad pointer.
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  return edit ? edit->get_KOT_number_formatter_kind_8() : nullptr;
}

}  // namespace

HKE_Circle_Editor *HKE_Circle_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Requests the class's editor information before the base initialises the instance. From the
  // second editor on this costs one atomic exchange.
  HKE_circle_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Circle_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Circle_Editor", 0);
}

ZQ_Class *HKE_Circle_Editor::get_KOT_edited_class() { return HK_Circle::KOF_class_record(); }

KOF_String *HKE_Circle_Editor::HKE_overview_template_name() {
  // Made on the first call and kept for the life of the program, so later calls return the same
  // string object.
  static KOF_String *name = KOF_new_string("HKB_Circle_Overview");
  return name;
}

void HKE_Circle_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  // Without a registry the outlets below keep their values and no circle control is bound.
  if (!control_registry) return;
  const ZQ_Selector start = ZQ_SEL("HKE_start_angle_action:"), end = ZQ_SEL("HKE_end_angle_action:");
  // The number is the length of the name before it ("start_angle_text_field" has 22 characters),
  // so renaming an outlet means changing both. The three controls of one angle share a selector,
  // which is why the action has to tell them apart by sender.
  control_registry->KOI_register_component_length_outlet_action("start_angle_text_field", 22, &start_angle_text_field, start);
  control_registry->KOI_register_component_length_outlet_action("start_angle_stepper", 19, &start_angle_stepper, start);
  control_registry->KOI_register_component_length_outlet_action("start_angle_dial", 16, &start_angle_dial, start);
  control_registry->KOI_register_component_length_outlet_action("end_angle_text_field", 20, &end_angle_text_field, end);
  control_registry->KOI_register_component_length_outlet_action("end_angle_stepper", 17, &end_angle_stepper, end);
  control_registry->KOI_register_component_length_outlet_action("end_angle_dial", 14, &end_angle_dial, end);
  control_registry->KOI_register_component_length_outlet_action("normal_form_button", 18, &normal_form_button,
                                                                ZQ_SEL("HKE_apply_normal_form:"));
}

void HKE_Circle_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Ellipse", "Circle", 0, 0, 1});
}

void HKE_Circle_Editor::HKE_update_controls() {
  HKE_Shape_Editor_Base::HKE_update_controls();
  // Leaves the controls unconfigured while the field is unbound or lies outside the tab host.
  // Without a host, a bound field is enough.
  if (!start_angle_text_field || (tab_host && !tab_host->HKE_is_view_in_host(start_angle_text_field))) return;
  ZQ_Root *formatter = hke_circle_angle_formatter(get_KOT_user_facility());
  for (ZQ_Root *field : {start_angle_text_field, end_angle_text_field})
    if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->KOI_update_to_format_type_font_formatter(2, nullptr, formatter);
  // The steppers work in radians like the source: one degree a step, from 0 to a full turn.
  // Wrapping is on for angles, whereas the corner radius steppers switch it off.
  for (ZQ_Root *control : {start_angle_stepper, end_angle_stepper}) {
    auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(control));
    if (!stepper) continue;
    stepper->set_HK_formatter(formatter);
    stepper->set_HK_value_type(KOF_make_unit(201, 8));
    stepper->set_HK_value_wraps(1);
    stepper->set_HK_increment(HKE_SHAPE_ONE_DEGREE);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(HKE_SHAPE_FULL_TURN);
  }
}

void HKE_Circle_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Shape_Editor_Base::HKE_collect_key_views(list);
  HKE_append_key_view(list, start_angle_text_field);
  HKE_append_key_view(list, end_angle_text_field);
}

void HKE_Circle_Editor::HKE_show_main_template_tab() {
  // The base sets up the graphic tab first; the angles are then filled in from the current source
  // part.
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  HKE_update_start_angle_controls();
  HKE_update_end_angle_controls();
}

void HKE_Circle_Editor::HKE_update_start_angle_controls() {
  auto *source = dynamic_cast<HK_Circle_Source *>(source_part);
  // With no circle source the three controls keep what they last showed.
  if (!source) return;
  const double angle = source->get_HK_start_angle();
  HKE_shape_show_control_value(start_angle_dial, angle);
  HKE_shape_show_field_double(start_angle_text_field, angle);
  HKE_shape_show_control_value(start_angle_stepper, angle);
}

void HKE_Circle_Editor::HKE_update_end_angle_controls() {
  auto *source = dynamic_cast<HK_Circle_Source *>(source_part);
  if (!source) return;
  const double angle = source->get_HK_end_angle();
  HKE_shape_show_control_value(end_angle_dial, angle);
  HKE_shape_show_field_double(end_angle_text_field, angle);
  HKE_shape_show_control_value(end_angle_stepper, angle);
}

void HKE_Circle_Editor::HKE_start_angle_action(ZQ_Root *sender) { angle_action(sender, true); }

void HKE_Circle_Editor::HKE_end_angle_action(ZQ_Root *sender) { angle_action(sender, false); }

// Common path of both angles: start picks the outlets, the messages and which end of the wedge is
// written. A sender that is none of the three controls changes nothing.
void HKE_Circle_Editor::angle_action(ZQ_Root *sender, bool start) {
  ZQ_Root *field = start ? start_angle_text_field : end_angle_text_field;
  ZQ_Root *stepper = start ? start_angle_stepper : end_angle_stepper;
  ZQ_Root *dial = start ? start_angle_dial : end_angle_dial;
  const bool from_dial = HKE_shape_sender_is(sender, dial), from_stepper = HKE_shape_sender_is(sender, stepper);
  const bool from_field = !from_dial && !from_stepper && HKE_shape_sender_is(sender, field);
  if (!from_dial && !from_stepper && !from_field) return;
  double value = 0;
  uint32_t kind = 0;
  // A typed value carries no event kind, so kind stays 0 and plays no part below.
  if (from_field) {
    value = HKE_shape_field_double(field);
  } else {
    value = HKE_shape_control_value(sender);
    kind = HKE_shape_control_event_kind(sender);
  }
  // NaN or infinity is turned away before a change is opened, and the controls go back to the
  // stored angle.
  if (!std::isfinite(value)) {
    HKE_shape_report(this,
                     start ? "The start angle must be a valid decimal number in unit of degrees.\n"
                           : "The end angle must be a valid decimal number in unit of degrees.\n",
                     field);
    if (start) HKE_update_start_angle_controls();
    else HKE_update_end_angle_controls();
    return;
  }
  // Decides whether this event starts a new undo step title. A mouse drag sends many events, and
  // those after the mouse down run under the title already set.
  const bool gesture = from_field || (from_dial && kind == HKE_SHAPE_EVENT_MOUSE_DOWN) ||
                       (from_stepper && (kind == HKE_SHAPE_EVENT_MOUSE_DOWN || kind == HKE_SHAPE_EVENT_KEY_UP));
  if (gesture) HKE_shape_set_undo_title(this, start ? "Start Wedge Angle" : "End Wedge Angle", HKE_HISTORY_SOURCE_PART);
  HKE_begin_change();
  auto *source = dynamic_cast<HK_Circle_Source *>(source_part);
  // The selection is hidden while the dial is dragged; any other dial event, such as the mouse
  // down, shows it again.
  if (from_dial && edit_part) edit_part->set_KOT_does_show_selection(kind == HKE_SHAPE_EVENT_MOUSE_DRAGGED ? 0 : 1);
  double shown = value;
  if (source) {
    const double other = start ? source->get_HK_end_angle() : source->get_HK_start_angle();
    const double start_angle = start ? value : other, end_angle = start ? other : value;
    // The test looks at the pair as it will be after the edit. With a start of 0, an end of
    // 6.28318 is about 0.000005 short of 2π, inside the tolerance, and so makes the whole ellipse.
    const bool whole = std::fabs(start_angle) < k_hke_circle_angle_tolerance &&
                       (std::fabs(end_angle - HKE_SHAPE_FULL_TURN) < k_hke_circle_angle_tolerance ||
                        std::fabs(end_angle) < k_hke_circle_angle_tolerance);
    if (whole) {
      // Both angles are written, not just the edited one, so that small deviations are replaced by
      // exactly 0 and a full turn. Setting the end to 0 while the start is 0 therefore stores a
      // full turn, and shown follows it.
      source->set_HK_arc_closure(HK_ARC_FULL);
      source->set_HK_start_angle(0);
      source->set_HK_end_angle(HKE_SHAPE_FULL_TURN);
      shown = start ? 0 : HKE_SHAPE_FULL_TURN;
    } else {
      // Leaves the whole-ellipse closure if it was set. The angle not being edited keeps its
      // stored value.
      source->set_HK_arc_closure(HK_ARC_WEDGE);
      if (start) source->set_HK_start_angle(value);
      else source->set_HK_end_angle(value);
    }
  }
  // Has to follow the writes to the source, or the drawing would take over the old angles, and
  // stays inside the change.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  if (!from_field) HKE_shape_show_field_double(field, shown);
  if (!from_stepper) HKE_shape_show_control_value(stepper, shown);
  if (!from_dial) HKE_shape_show_control_value(dial, shown);
}

void HKE_Circle_Editor::HKE_apply_normal_form(ZQ_Root *) {
  auto *source = dynamic_cast<HK_Shape_Source *>(source_part);
  // Checked before the undo title is set and the change opened, so a missing part leaves no trace.
  if (!bounds_part || !source) return;
  // Copied before the geometry is touched, so the new frame comes from the bounds as they stood at
  // the click.
  const KOT_Rectangle reference = bounds_part->bounds.reference;
  HKE_shape_set_undo_title(this, "Normal Form", HKE_HISTORY_SOURCE_PART);
  HKE_begin_change();
  source->HK_reset_shape_geometry();
  source->set_HK_geometry_kind(HK_GEOMETRY_AFFINE);
  source->HK_set_frame(reference);
  if (draw_part) draw_part->HK_pull_source_data();
  // The rotation angle is set on the edit part, apart from the source's geometry, so resetting the
  // source does not cover it.
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  HKE_end_change();
  HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
}

extern "C" void HKE_circle_editor_class_setup(int32_t mode) {
  // Modes other than 1 return before the flag is touched and do not use up the one setup.
  if (mode != 1 || hke_circle_class_ready.exchange(true)) return;
  HKE_Circle_Editor::get_KOT_class_editor_information();
}
