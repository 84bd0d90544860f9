// The geometry inspector's rotation and flips, the path's reversal, the
// editing flags (editing, alternate and shift edit) and the subtype menu.
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "arrays/core/kog_types.h"
#include "editors/framework/hke_bounds_fields.h"
#include "editors/framework/hke_draw_order.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_template_controls.h"
#include "engine/canvas/hk_edit_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph_draw.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include "editors/framework/hke_graphic_geometry_editor_internal.h"

// ---- Rotation and flips ----

void HKE_Graphic_Geometry_Editor::HKE_refresh_rotation() {
  // The rotation angle exists only on an HK_Graphic_Edit. For an edit part of another type, or
  // none, the cast gives null and the controls show 0.
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  const double angle = edit ? edit->get_HK_rotation_angle() : 0;
  // This is the baseline that HKE_rotation_changed subtracts from the next angle. Without it, a
  // graphic already standing at 30 degrees would be turned by the full 45 when the user asks for
  // 45, instead of by 15.
  applied_rotation_angle = angle;
  // An arranger on the source part locks the controls, and so does an edit part that is missing or
  // reports its geometry as fixed. A missing source part alone does not lock them.
  const bool enabled = !(source_part && source_part->get_KOT_arranger()) && edit_part &&
                       edit_part->get_KOT_is_geometry_editable();
  if (auto *dial = hke_geo_as<HK_Dial_Behavior>(rotation_angle_dial)) {
    dial->HK_update_angle(angle);
    dial->set_HK_control_enabled(enabled ? 1 : 0);
  }
  if (auto *stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper)) {
    stepper->set_HK_control_value(angle);
    stepper->set_HK_control_enabled(enabled ? 1 : 0);
  }
  if (KOI_Text_Field *field = hke_geo_field(rotation_angle_text_field)) {
    field->KOI_update_to_double_value(angle);
    field->set_KOI_is_enabled(enabled ? 1 : 0);
  }
}

// Turns the graphic by the difference between the asked angle and applied_rotation_angle, then
// brings the two controls that did not send the change into line. A drag on the dial or stepper
// arrives here as many calls, which continuous_stroke_change ties together.
void HKE_Graphic_Geometry_Editor::HKE_rotation_changed(ZQ_Root *sender) {
  if (!sender) return;
  // At most one of these three pointers ends up set, the one for the control that sent the change.
  // The later steps use them to tell the leading control from the ones that must follow it.
  auto *dial = hke_geo_is(sender, rotation_angle_dial) ? hke_geo_as<HK_Dial_Behavior>(sender) : nullptr;
  auto *stepper = hke_geo_is(sender, rotation_angle_stepper) ? hke_geo_as<HK_Stepper_Behavior>(sender) : nullptr;
  KOI_Text_Field *field = sender == rotation_angle_text_field ? hke_geo_field(sender) : nullptr;
  if (!dial && !stepper && !field) return;
  // The guard above leaves at least one pointer set, so when there is neither dial nor stepper the
  // field can be read without a test.
  const double v = dial ? dial->get_HK_angle() : stepper ? stepper->get_HK_control_value() : field->KOI_double_value();
  // Refused input leaves before any change is begun, so there is nothing to close or undo. The
  // refresh puts the angle held by the edit part back into all three controls.
  if (!std::isfinite(v) || (field && hke_geo_formatter_status(field->get_KOI_formatter()) >= KOT_VALIDATION_INVALID)) {
    hke_geo_report(get_KOT_user_facility(), "The rotation angle must be a valid decimal number in unit of degrees.\n",
                   rotation_angle_text_field);
    HKE_refresh_rotation();
    return;
  }
  // A typed angle has no press and release phases. With both flags true it counts as one complete
  // change and starts no drag.
  bool press = true, release = true;
  if (dial || stepper) {
    const uint32_t kind = dial ? dial->get_HK_event_kind() : stepper->get_HK_event_kind();
    press = hke_geo_is_press(kind);
    release = hke_geo_is_release(kind);
  }
  // Runs on the first event of a drag, or for a single change, while the flag is still 0. The
  // center is then kept for the whole drag, so that each step turns about the same point even if
  // the frame changes on the way.
  if (!continuous_stroke_change) {
    if (bounds_part) {
      const KOT_Rectangle frame = bounds_part->get_KOT_frame_rectangle();
      // The middle of the frame: one from (10, 20) to (110, 60) gives (60, 40).
      rotation_center = KOT_Point{(frame.minimum.x + frame.maximum.x) / 2, (frame.minimum.y + frame.maximum.y) / 2};
    }
    history_type = k_hke_geo_history_geometry;
    ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Rotation");
    history_label->KOF_widestring_copy_from(label.get());
    HKE_begin_change();
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_apply_default_frame();
  }
  // A press without a release opens a drag and hides the selection until the release. The events
  // in between are neither, so they match no branch and leave the flag at 1.
  if (press && !release) {
    continuous_stroke_change = 1;
    if (edit_part) edit_part->set_KOT_does_show_selection(0);
  } else if (release && continuous_stroke_change) {
    continuous_stroke_change = 0;
    if (edit_part) edit_part->set_KOT_does_show_selection(1);
  }
  // The dial or stepper being worked already shows v and is left alone, so that it is not set
  // while the user is moving it.
  auto *other_dial = hke_geo_as<HK_Dial_Behavior>(rotation_angle_dial);
  auto *other_stepper = hke_geo_as<HK_Stepper_Behavior>(rotation_angle_stepper);
  KOI_Text_Field *other_field = hke_geo_field(rotation_angle_text_field);
  if (other_dial && !dial) other_dial->HK_update_angle(v);
  if (other_stepper && !stepper) other_stepper->set_HK_control_value(v);
  // The field typed into shows the angle taken, as the formatter writes it.
  if (other_field) other_field->KOI_update_to_double_value(v);
  // Turns by the step since the last call, not by the whole angle. Starting from 30, a drag
  // through 45 to 50 turns by 15 and then by 5, which adds up to the 20 degrees asked for.
  if (v != applied_rotation_angle || std::isnan(applied_rotation_angle)) {
    if (frame_adapter) frame_adapter->HK_adapter_rotate_in_view_about_by(rotation_center, v - applied_rotation_angle);
  }
  // Moved on only after the turn, since the step above is measured from the old value. The edit
  // part gets the same angle because HKE_refresh_rotation reads it back from there.
  applied_rotation_angle = v;
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(v);
  HKE_end_change();
  HKE_refresh_all_bounds_fields();
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_flip_buttons() {
  // The two buttons are handled as a pair: without the horizontal one, neither is touched.
  if (!flip_horizontally_button) return;
  const bool enabled = !(source_part && source_part->get_KOT_arranger()) && edit_part &&
                       edit_part->get_KOT_is_geometry_editable();
  hke_geo_enable(flip_horizontally_button, enabled);
  hke_geo_enable(flip_vertically_button, enabled);
}

void HKE_Graphic_Geometry_Editor::HKE_flip_pressed(ZQ_Root *sender) {
  // The axis follows from which button sent the action. Another sender leaves here, before the
  // history label is overwritten.
  const bool horizontal = hke_geo_is(sender, flip_horizontally_button);
  if (!horizontal && !hke_geo_is(sender, flip_vertically_button)) return;
  history_type = k_hke_geo_history_geometry;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Flip");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  // Comes after the change is begun and before the flip, the same order as in
  // HKE_rotation_changed.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_apply_default_frame();
  if (frame_adapter) {
    if (horizontal) frame_adapter->HK_adapter_flip_horizontally();
    else frame_adapter->HK_adapter_flip_vertically();
  }
  HKE_end_change();
}

// Works on the source data rather than through the frame adapter, since the direction belongs to
// the path itself and its frame is not what changes.
void HKE_Graphic_Geometry_Editor::HKE_reverse_path_pressed(ZQ_Root *) {
  history_type = k_hke_geo_history_geometry;
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Path Direction");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  if (source_part) source_part->KOT_reverse_path_direction();
  // The draw part pulls from the source part, so this must follow the reversal. Pulled earlier, it
  // would go on drawing the old direction.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
}

// ---- Editing flags and subtype ----

void HKE_Graphic_Geometry_Editor::HKE_refresh_is_editing_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(is_editing_button);
  if (!button) return;
  // The button shows whether the edit part is tracking, not whether it was last pressed.
  // HKE_is_editing_pressed relies on this to set the button back after a refused press.
  button->HK_update_state(edit_part && edit_part->get_KOT_is_tracking() ? 1 : 0);
  button->set_HK_control_enabled(1);
}

void HKE_Graphic_Geometry_Editor::HKE_is_editing_pressed(ZQ_Root *sender) {
  if (!edit_part) return;
  ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
  // A zero answer means the graphic can not be edited, and the message then holds the text for the
  // alert. Without an alert to show it in, the refusal only resets the button.
  if (!edit_part->KOT_describe_missing_edit_capability_event(message.get(), nullptr)) {
    HK_Control_Qualifier *button = hke_geo_behaviour(sender ? sender : is_editing_button);
    auto *alert = button ? dynamic_cast<KOT_Alert_Selector *>(button->HK_alert_selector_with_kind(1)) : nullptr;
    if (alert) {
      alert->KOT_prepare_alert_with_target_action(this, ZQ_SEL("HKE_alert_dismissed:"));
      hke_geo_set_wide(&alert->title_string, "Can Not Edit");
      // The alert holds its own reference to the text, so the old string is released before a new
      // one takes its place. The local message can not be handed over, because its reference ends
      // with this method.
      ZQ_RELEASE(alert->message_string);
      alert->message_string = (new KOF_Widestring)->KOF_init_from_utf8(message->KOF_utf8_value());
      hke_geo_set_wide(&alert->first_button_title, "OK");
      // With a title on the first button only, there is one possible answer, and
      // HKE_alert_dismissed has nothing to tell apart.
      hke_geo_set_wide(&alert->second_button_title, nullptr);
      hke_geo_set_wide(&alert->third_button_title, nullptr);
      alert->HK_run_for_control(button);
    }
    HKE_refresh_is_editing_button();
    return;
  }
  // The edit commands belong to the layer that owns the graphic, so the request goes to the
  // owner's edit part and acts on the layer's selection.
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(owner_graphic ? owner_graphic->get_KOT_edit_part() : nullptr);
  if (!layer_edit) return;
  // The helpers are set up before the commands are asked for; the test on the next line still
  // covers a layer that has none.
  layer_edit->HK_ensure_edit_helpers();
  if (HK_Edit_Commands *commands = layer_edit->get_HK_edit_commands()) commands->HK_edit_selection(nullptr);
}

void HKE_Graphic_Geometry_Editor::HKE_alert_dismissed(ZQ_Root *) {
  // Nothing to decide; the answer record stays the alert's, which lets it
  // go once the answer has been heard.
}

// Copies the flag from the edit part to the button, and HKE_alternate_edit_pressed copies it the
// other way. The shift edit pair below works alike. With either side missing, nothing is touched.
void HKE_Graphic_Geometry_Editor::HKE_refresh_alternate_edit_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(does_force_alternate_edit_button);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) button->HK_update_state(edit->get_HK_does_force_alternate_edit());
}

void HKE_Graphic_Geometry_Editor::HKE_alternate_edit_pressed(ZQ_Root *sender) {
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  // Set directly, with no history label and no begun change, unlike the geometry commands.
  if (button && edit) edit->set_HK_does_force_alternate_edit(button->get_HK_state());
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_shift_edit_button() {
  auto *button = hke_geo_as<HK_Button_Behavior>(does_force_shift_edit_button);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) button->HK_update_state(edit->get_HK_does_force_shift_edit());
}

void HKE_Graphic_Geometry_Editor::HKE_shift_edit_pressed(ZQ_Root *sender) {
  auto *button = hke_geo_as<HK_Button_Behavior>(sender);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part);
  if (button && edit) edit->set_HK_does_force_shift_edit(button->get_HK_state());
}

// Shows or hides a control together with its title, which is found by name among the graphics of
// the same owner. A control without a graphic or a draw part is left as it is.
void HKE_show_template_control(ZQ_Root *control, uint8_t shown) {
  auto *behaviour = hke_geo_as<HK_Control_Qualifier>(control);
  KOT_Graphic_Master *graphic = behaviour ? behaviour->get_HK_control_graphic() : nullptr;
  if (!graphic || !graphic->draw_part) return;
  KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part();
  KOF_String *name = edit ? edit->get_KOT_registration_name() : nullptr;
  // A control whose name has the stem "subtype" looks for a title named "subtype_title". Without a
  // registration name the text stays empty, which skips the search below.
  const std::string title = name ? HKE_template_stem_of_name(KOF_text(name)) + "_title" : std::string();
  // Must be read before the flag is overwritten, or it would never report a change. The comparison
  // is with the plain number, so callers pass 0 or 1.
  const bool changed = graphic->draw_part->get_KOT_does_draw() != shown;
  graphic->draw_part->set_KOT_does_draw(shown);
  // The title the layout placed beside the control goes with it.
  KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic();
  HK_Graphic_List *siblings = owner && !title.empty() ? HK_children_of(owner) : nullptr;
  for (uint32_t i = 0; siblings && i < siblings->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *sibling = siblings->HK_graphic_at_index(i);
    KOT_Graphic_Edit *sibling_edit = sibling ? sibling->get_KOT_edit_part() : nullptr;
    KOF_String *sibling_name = sibling_edit ? sibling_edit->get_KOT_registration_name() : nullptr;
    // The loop does not stop at the first match, so each sibling bearing that title name follows
    // the control.
    if (sibling_name && sibling->draw_part && KOF_text(sibling_name) == title) sibling->draw_part->set_KOT_does_draw(shown);
  }
  if (changed) behaviour->HK_redisplay_control();
}

void HKE_Graphic_Geometry_Editor::HKE_refresh_subtype_menu() {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(subtype_popup);
  if (!popup || !edit_part) return;
  // The kinds a graphic can be switched to are listed by the inspectors
  // that offer them; where none are listed there is nothing to choose.
  HKE_show_template_control(subtype_popup, popup->get_HK_item_count() > 0);
  // The variant number serves as the menu index without translation, so the items must stand in
  // the order of the variants. HKE_subtype_chosen makes the same assumption the other way round.
  popup->HK_select_item_at_index(edit_part->get_KOT_editor_variant());
}

void HKE_Graphic_Geometry_Editor::HKE_subtype_chosen(ZQ_Root *sender) {
  auto *popup = hke_geo_as<HK_Popup_Button_Qualifier>(sender ? sender : subtype_popup);
  if (!popup || !edit_part) return;
  const uint32_t k = popup->get_HK_selected_index();
  ZQ_Ref<KOF_Widestring> label = hke_geo_wide("Subtype");
  history_label->KOF_widestring_copy_from(label.get());
  HKE_begin_change();
  edit_part->set_KOT_editor_variant(k);
  HKE_end_change();
  // Shown after the variant is set and the change ended, so the inspector meets the graphic in its
  // new state.
  edit_part->KOT_show_in_inspector(owner);
}
