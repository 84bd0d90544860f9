/*
 * Lets the user read and change how far a graphic view is magnified, with a HK_Magnification
 * object holding the state and the controls only mirroring it. Attaching to a graphic finds that
 * object and caches its type, which decides the controls enabled and the way a change is
 * committed. The actions that alter the factor or the pinned bounds share one order: read and
 * check the input, call HKE_prepare_change, alter the magnification, commit, then refill the
 * controls from it. Since the controls are refilled from the stored state, a refused entry is
 * replaced by the value still in force. The factor is stored as a ratio and shown times 100, so
 * 1.5 appears as 150.
 */
#include "editors/view/hke_magnifier_editor.h"

#include <cmath>
#include <string>

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_magnification.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/text/kof_units.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_DEFINE_CLASS(HKE_Magnifier_Editor, HKE_Graphic_View_Panel_Editor, {}, {})

namespace {

// Absolute difference between two factors, not percentages, below which a preset counts as the
// current one. Typing 75 gives 0.75 and matches; 75.0001 gives 0.750001, which is 0.000001 away
// and matches none.
constexpr double k_hke_magnifier_preset_tolerance = 0.00000001;

// Rounds to a whole percentage with halves going up: 2500.4 becomes 2500 and 2500.5 becomes 2501.
double hke_magnifier_nearest(double value) { return std::floor(value + 0.5); }

// A missing magnification or a missing history both count as zero entries, so callers need no null
// test of their own.
uint32_t hke_magnifier_history_count(HK_Magnification *state) {
  KOF_Double_Array *history = state ? state->get_HK_magnification_history() : nullptr;
  return history ? history->length : 0;
}

// Counts zero for a missing part and for a part without a graphic list, which turns the matching
// encompass button off.
uint32_t hke_magnifier_list_count(ZQ_Root *part) {
  HK_Graphic_List *list = part ? HK_graphic_list_of(part) : nullptr;
  return list ? list->get_HK_graphic_count() : 0;
}

}  // namespace

// The lower end is normally 10 and drops for small percentages so that the slider can still follow
// them: 25 gives 10, 7.2 gives 7 and 0.3 gives 1. It never goes below 1, although the text field
// accepts smaller values.
double HKE_magnifier_slider_minimum(double percent) {
  if (percent < 1) return 1;
  if (percent < 10) return hke_magnifier_nearest(percent);
  return 10;
}

// The counterpart for large percentages: 400 gives 1000, 2500.4 gives 2500 and 500000 gives
// 100000. The cap of 100000 is lower than the field's own limit of 1000000.
double HKE_magnifier_slider_maximum(double percent) {
  if (percent > 100000) return 100000;
  if (percent > 1000) return hke_magnifier_nearest(percent);
  return 1000;
}

// The entry count includes the magnification in force, so one entry means there is nothing to go
// back to. Two entries give "1 Previous Magnification" and four give "3 Previous Magnifications".
// The disabled type is tested first and wins over any count.
std::string HKE_magnifier_history_text(uint32_t type, uint32_t entries) {
  if (type == HK_MAGNIFICATION_NONE) return "Magnification Is Disabled";
  if (entries <= 1) return "No Magnification History";
  return HKE_view_unsigned_text(entries - 1) + (entries == 2 ? " Previous Magnification" : " Previous Magnifications");
}

// Starts the editor detached. With no magnification and the type HK_MAGNIFICATION_NONE, the
// actions change nothing until KOT_attach_to_graphic finds a state to work on.
HKE_Magnifier_Editor *HKE_Magnifier_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Graphic_View_Panel_Editor::KOT_init_with_user_facility_index(facility, index);
  magnification = nullptr;
  highlighted_preset = -1;
  magnification_type = HK_MAGNIFICATION_NONE;
  return this;
}

KOF_String *HKE_Magnifier_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Magnifier_Overview");
  // Made on the first call and kept from then on, so every editor returns the same string object.
  return name;
}

void HKE_Magnifier_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  if (HKE_Editor_Control_Registry *registry = control_registry) {
    // Button i stands for HKE_MAGNIFIER_PRESETS[i], so the outlet names must run in the order of
    // that array: "magnify_1_button" is 0.25 and "magnify_10_button" is 10.0. The names count from
    // one, the array from zero.
    for (uint32_t i = 0; i < HKE_MAGNIFIER_PRESET_COUNT; ++i) {
      const std::string name = "magnify_" + std::to_string(i + 1) + "_button";
      registry->KOI_register_component_length_outlet_action_kind(name.c_str(), uint32_t(name.size()),
                                                                 &preset_buttons[i],
                                                                 ZQ_SEL("HKE_preset_magnification_action:"), i);
    }
  }
  // Each row joins an outlet name to the member that receives the control and to the action it
  // sends; the labels send none. Slider, stepper and text field share one action, which tells them
  // apart by sender. Outlet and action names are strings, so renaming an action method means
  // changing its row too.
  const Binding bindings[] = {
      {"magnification_type_label", &magnification_type_label, nullptr},
      {"magnify_slider", &magnify_slider, "HKE_magnification_action:"},
      {"magnify_stepper", &magnify_stepper, "HKE_magnification_action:"},
      {"magnification_history_label", &magnification_history_label, nullptr},
      {"slider_minimum_label", &slider_minimum_label, nullptr},
      {"slider_maximum_label", &slider_maximum_label, nullptr},
      {"magnify_text_field", &magnify_text_field, "HKE_magnification_action:"},
      {"magnify_continuously_button", &magnify_continuously_button, "HKE_magnify_continuously_action:"},
      {"encompass_graphic_button", &encompass_graphic_button, "HKE_encompass_graphic_action:"},
      {"encompass_selection_button", &encompass_selection_button, "HKE_encompass_selection_action:"},
      {"revert_to_previous_magnification_button", &revert_to_previous_button, "HKE_revert_to_previous_action:"},
      {"revert_to_original_magnification_button", &revert_to_original_button, "HKE_revert_to_original_action:"},
      {"x_minimum_text_field", &x_minimum_text_field, "HKE_pinned_minimum_action:"},
      {"y_minimum_text_field", &y_minimum_text_field, "HKE_pinned_minimum_action:"},
      {"x_maximum_text_field", &x_maximum_text_field, "HKE_pinned_maximum_action:"},
      {"y_maximum_text_field", &y_maximum_text_field, "HKE_pinned_maximum_action:"},
      {"width_text_field", &width_text_field, "HKE_pinned_size_action:"},
      {"height_text_field", &height_text_field, "HKE_pinned_size_action:"},
      {"enter_pinned_bounds_button", &enter_pinned_bounds_button, "HKE_enter_pinned_bounds_action:"},
  };
  // The row count is computed from the table, so a new row is bound without another change here.
  bind(bindings, sizeof bindings / sizeof bindings[0]);
}

void HKE_Magnifier_Editor::HKE_configure_controls() {
  HKE_Editor::HKE_configure_controls();
  // HKE_bind_controls registers the addresses of these same slots. Clearing them after the buttons
  // have been filled in would lose the buttons, so this belongs before that point.
  for (ZQ_Root *&button : preset_buttons) button = nullptr;
}

// The refresh method is passed by name; renaming HKE_refresh_tab means changing this string as
// well.
void HKE_Magnifier_Editor::HKE_build_tabs() { build_single_tab("HKFE_Magnifier_Editor", 0, nullptr, "HKE_refresh_tab"); }

void HKE_Magnifier_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  // One field stands for the whole panel: while it is not in the host, no control is formatted.
  if (!in_host(x_minimum_text_field)) return;
  for (ZQ_Root *control : {magnify_slider, magnify_stepper}) {
    ZQ_Root *behaviour = HKE_shape_behavior_of(control);
    const KOF_Unit percent_unit = KOF_make_unit(1001, 7);
    // The casts sort the two controls by their behaviour: both get the percent unit, but only a
    // stepper gets the number formatter. A control with another behaviour, or none, just receives
    // the range.
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behaviour)) {
      stepper->set_HK_formatter(shared_formatter(NUMBER_FORMATTER));
      stepper->set_HK_value_type(percent_unit);
    }
    if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behaviour)) slider->set_HK_value_type(percent_unit);
    // A starting range, the same one the slider helpers give for percentages from 10 to 1000.
    // HKE_show_magnification_controls replaces it once a factor is shown.
    HKE_shape_set_control_range(control, 10, 1000);
  }
  for (ZQ_Root *field : {x_minimum_text_field, y_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
                         width_text_field, height_text_field, magnify_text_field})
    format_field(field, 2, NUMBER_FORMATTER);
}

void HKE_Magnifier_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Editor::HKE_collect_key_views(list);
  // The fields are appended in this order, pinned bounds first and the magnification field last.
  for (ZQ_Root *field : {x_minimum_text_field, y_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
                         width_text_field, height_text_field, magnify_text_field})
    HKE_append_key_view(list, field);
}

void HKE_Magnifier_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_View_Panel_Editor::KOT_attach_to_graphic(object);
  if (!view_master) return;
  // Cleared before the search, so a graphic without any magnification does not leave the editor
  // working on the state of the one before.
  magnification = nullptr;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer());
  // Each step of the chain may yield null: a root layer of another class, an edit part that is no
  // HK_Layer_Edit, or no magnifier set. All of these end in the page layer's fallback below.
  if (auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr)
    magnification = dynamic_cast<HK_Magnification *>(edit->get_HK_graph_magnifier());
  if (!magnification)
    if (auto *page = dynamic_cast<HK_Page_Layer *>(page_layer)) magnification = page->get_HK_magnification();
  // The type is cached here and not read again until the next attach; the labels, the enabling of
  // controls and the choice of commit all go by this copy.
  magnification_type = magnification ? magnification->get_HK_magnification_type() : uint8_t{HK_MAGNIFICATION_NONE};
  if (magnification) magnification->HK_reset_pinned_bounds();
}

void HKE_Magnifier_Editor::KOT_forget_object(ZQ_Root *object) {
  // The pointer is not owned, so it is dropped before the base class lets go of the object. The
  // cached type stays as it was, which is why the actions test the pointer and not the type alone.
  magnification = nullptr;
  HKE_Graphic_View_Panel_Editor::KOT_forget_object(object);
}

// ---- Changes ----

void HKE_Magnifier_Editor::HKE_commit_change() {
  // The base class records the change first; the page layer, when there is one, is then redrawn in
  // full.
  HKE_Graphic_View_Panel_Editor::HKE_commit_change();
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Magnifier_Editor::HKE_commit_page_scaling() {
  // The base version is called by its qualified name, because this class's own HKE_commit_change
  // would also redraw the whole page.
  HKE_Graphic_View_Panel_Editor::HKE_commit_change();
  KOT_Coordinate_Layer *coordinates = view_master ? view_master->get_KOT_coordinate_layer() : nullptr;
  KOT_Point centre{0, 0};
  if (coordinates) {
    const KOT_Rectangle r = coordinates->get_KOT_view_rectangle();
    // The midpoint of the view rectangle: corners (0, 0) and (400, 300) give (200, 150). It is
    // read after the magnification has changed, since callers commit last. Without a coordinate
    // layer the page is centred on the origin.
    centre = {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  }
  if (page_layer) page_layer->KOT_center_on_point(centre);
}

// Used by the actions that set or revert the factor. The encompass actions and set_pinned call
// HKE_commit_change directly and so do not centre the page.
void HKE_Magnifier_Editor::commit_by_type() {
  if (magnification_type == HK_MAGNIFICATION_SCALING_PAGE) HKE_commit_page_scaling();
  else HKE_commit_change();
}

// Call it after the commit. The three methods read the magnification back, so the panel shows the
// factor and bounds really held, which need not be the ones asked for.
void HKE_Magnifier_Editor::after_factor_change() {
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
  HKE_show_history();
}

// ---- Showing ----

void HKE_Magnifier_Editor::HKE_refresh_tab() {
  // Pinned bounds can be edited only under the autoscaling type. The other types still show them,
  // in disabled fields.
  const uint8_t pinned = magnification_type == HK_MAGNIFICATION_AUTOSCALING;
  for (ZQ_Root *field : {x_minimum_text_field, y_minimum_text_field, x_maximum_text_field, y_maximum_text_field,
                         width_text_field, height_text_field})
    HKE_view_enable(field, pinned);
  HKE_view_enable(enter_pinned_bounds_button, pinned);
  HKE_show_type_label();
  HKE_show_encompass_buttons();
  HKE_show_history();
  HKE_show_continuous_button();
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
  HKE_reset_inspector_page();
}

void HKE_Magnifier_Editor::HKE_show_type_label() {
  // The text depends on the cached type alone; a value outside the three known ones falls through
  // to "Magnification Undefined".
  const char *text = magnification_type == HK_MAGNIFICATION_NONE            ? "No Magnification Possible"
                     : magnification_type == HK_MAGNIFICATION_SCALING_PAGE  ? "Scaling Page View"
                     : magnification_type == HK_MAGNIFICATION_AUTOSCALING   ? "Autoscaling (See Auto Scaler)"
                                                                            : "Magnification Undefined";
  HKE_show_label_text(magnification_type_label, text, 3);
}

void HKE_Magnifier_Editor::HKE_show_encompass_buttons() {
  auto *root = view_master ? dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()) : nullptr;
  // Both buttons need a usable type and a root layer that is a graphic master. The draw part's
  // list then decides for all graphics and the edit part's list for the selection, so an empty
  // selection disables only the second button.
  const bool possible = magnification_type != HK_MAGNIFICATION_NONE && root;
  HKE_view_enable(encompass_graphic_button, possible && hke_magnifier_list_count(root->draw_part) != 0);
  HKE_view_enable(encompass_selection_button, possible && hke_magnifier_list_count(root->get_KOT_edit_part()) != 0);
}

void HKE_Magnifier_Editor::HKE_show_history() {
  const uint32_t entries = hke_magnifier_history_count(magnification);
  HKE_show_label_text(magnification_history_label, HKE_magnifier_history_text(magnification_type, entries), 3);
  // The same rule as in the label: with one entry, the current magnification is all there is, so
  // neither revert button has a target.
  const uint8_t revertible = entries > 1 && magnification_type != HK_MAGNIFICATION_NONE;
  HKE_view_enable(revert_to_previous_button, revertible);
  HKE_view_enable(revert_to_original_button, revertible);
}

void HKE_Magnifier_Editor::HKE_show_continuous_button() {
  // Without a magnification the button is shown as off.
  HKE_shape_show_button_state(magnify_continuously_button,
                              magnification && magnification->get_HK_does_magnify_continuously());
  HKE_view_enable(magnify_continuously_button, magnification_type != HK_MAGNIFICATION_NONE);
}

void HKE_Magnifier_Editor::HKE_show_magnification_controls() {
  // With no magnification the panel shows 100 percent, a range of 10 to 1000 and the preset for
  // 1.0, all disabled.
  const double factor = magnification ? magnification->get_HK_magnification_factor() : 1.0;
  const double percent = 100 * factor;
  const double minimum = HKE_magnifier_slider_minimum(percent), maximum = HKE_magnifier_slider_maximum(percent);
  const uint8_t enabled = magnification_type != HK_MAGNIFICATION_NONE;
  HKE_show_label_text(slider_minimum_label, HKE_view_double_text(minimum), 3);
  HKE_show_label_text(slider_maximum_label, HKE_view_double_text(maximum), 3);
  HKE_shape_show_field_double(magnify_text_field, percent);
  HKE_view_enable(magnify_text_field, enabled);
  // The range goes in before the value, because a percentage such as 2500 lies outside the
  // previous 10 to 1000.
  for (ZQ_Root *control : {magnify_slider, magnify_stepper}) {
    HKE_shape_set_control_range(control, minimum, maximum);
    HKE_shape_show_control_value(control, percent);
    HKE_view_enable(control, enabled);
  }
  // Finds the preset equal to the factor within the tolerance: 0.75 gives index 2, while 0.8
  // matches none and leaves -1.
  int32_t preset = -1;
  for (uint32_t i = 0; i < HKE_MAGNIFIER_PRESET_COUNT; ++i)
    if (std::fabs(HKE_MAGNIFIER_PRESETS[i] - factor) < k_hke_magnifier_preset_tolerance) {
      preset = int32_t(i);
      break;
    }
  // Buttons are touched only when the highlight moves. The old one goes off and the new one on,
  // and the tests for zero or more keep -1 from being used as an array index.
  if (preset != highlighted_preset) {
    if (highlighted_preset >= 0) HKE_shape_show_button_state(preset_buttons[highlighted_preset], 0);
    if (preset >= 0) HKE_shape_show_button_state(preset_buttons[preset], 1);
    highlighted_preset = preset;
  }
  for (ZQ_Root *button : preset_buttons) HKE_view_enable(button, enabled);
}

void HKE_Magnifier_Editor::HKE_show_pinned_bounds() {
  // Width and height are not stored: they are worked out from the corners, so x from 10 to 110
  // shows a width of 100. This also brings the size fields up to date after a corner was edited.
  const KOT_Rectangle r = magnification ? magnification->get_HK_pinned_bounds() : KOT_Rectangle{};
  HKE_shape_show_field_double(x_minimum_text_field, r.minimum.x);
  HKE_shape_show_field_double(y_minimum_text_field, r.minimum.y);
  HKE_shape_show_field_double(x_maximum_text_field, r.maximum.x);
  HKE_shape_show_field_double(y_maximum_text_field, r.maximum.y);
  HKE_shape_show_field_double(width_text_field, r.maximum.x - r.minimum.x);
  HKE_shape_show_field_double(height_text_field, r.maximum.y - r.minimum.y);
}

// ---- Actions ----

void HKE_Magnifier_Editor::HKE_magnification_action(ZQ_Root *sender) {
  // A null sender counts as the text field, so the action can be called directly to apply what is
  // typed. A sender that is neither the field nor the slider is taken to be the stepper.
  const bool from_field = !sender || HKE_shape_sender_is(sender, magnify_text_field);
  const bool from_slider = !from_field && HKE_shape_sender_is(sender, magnify_slider);
  double value = 0;
  // A typed value is complete at once and stays final. A slider gesture ends with mouse up, a
  // stepper gesture with mouse up or key up; every other event is an intermediate step.
  bool final_step = true;
  if (from_field) {
    value = HKE_shape_field_double(magnify_text_field);
  } else {
    ZQ_Root *control = from_slider ? magnify_slider : magnify_stepper;
    value = HKE_shape_control_value(control);
    const uint32_t kind = HKE_shape_control_event_kind(control);
    final_step = from_slider ? kind == HKE_MAGNIFIER_EVENT_MOUSE_UP
                             : kind == HKE_MAGNIFIER_EVENT_MOUSE_UP || kind == HKE_MAGNIFIER_EVENT_KEY_UP;
  }
  // Finiteness is tested first so that a non-number gets its own message. The lower limit is
  // excluded and the upper one included: 0 and 0.000001 are refused, 1000000 is accepted.
  const char *refusal = !std::isfinite(value)                                                     ? HKE_MAGNIFIER_NOT_A_NUMBER
                        : !(value > HKE_MAGNIFIER_MINIMUM_PERCENT) || value > HKE_MAGNIFIER_MAXIMUM_PERCENT ? HKE_MAGNIFIER_OUT_OF_RANGE
                                                                                                  : nullptr;
  // Input is checked before the magnification is, so a bad value is reported even when there is
  // nothing to magnify. Showing the controls again replaces the refused value by the current
  // percentage.
  if (refusal) {
    report(refusal, magnify_text_field);
    HKE_show_magnification_controls();
    return;
  }
  if (!magnification || magnification_type == HK_MAGNIFICATION_NONE) return;
  HKE_prepare_change();
  // Intermediate steps reach the page only when continuous magnification is on. Dragging to 150
  // with it off merely shows 150 in the field, and the mouse up then applies 1.5. With it on, each
  // step is applied, but the history flag is 1 only for the last, so a drag does not ask for an
  // entry per step.
  if (from_field || magnification->get_HK_does_magnify_continuously() || final_step) {
    magnification->HK_magnify_with_history_factor(final_step ? 1 : 0, value / 100);
    commit_by_type();
    after_factor_change();
  } else {
    HKE_shape_show_field_double(magnify_text_field, value);
  }
}

void HKE_Magnifier_Editor::HKE_preset_magnification_action(ZQ_Root *sender) {
  if (magnification_type == HK_MAGNIFICATION_NONE || !magnification) return;
  // The index is found by comparing the sender with each outlet; a sender that is no preset button
  // changes nothing.
  int32_t index = -1;
  for (uint32_t i = 0; i < HKE_MAGNIFIER_PRESET_COUNT; ++i)
    if (HKE_shape_sender_is(sender, preset_buttons[i])) index = int32_t(i);
  if (index < 0) return;
  // Clicking the preset already in force can switch its button off, so it is switched on again:
  // the button marks the current factor and is no on-off switch.
  if (!HKE_shape_button_state(preset_buttons[index])) HKE_shape_show_button_state(preset_buttons[index], 1);
  // The highlight is moved here by hand, so the refresh at the end normally finds it in place. If
  // the magnification ends up with another factor, that refresh corrects the buttons.
  if (index != highlighted_preset) {
    if (highlighted_preset >= 0) HKE_shape_show_button_state(preset_buttons[highlighted_preset], 0);
    highlighted_preset = index;
  }
  HKE_prepare_change();
  // Presets are ratios already, so there is no division by 100 as for typed percentages. A click
  // is a complete step and passes the history flag as 1.
  magnification->HK_magnify_with_history_factor(1, HKE_MAGNIFIER_PRESETS[index]);
  commit_by_type();
  after_factor_change();
}

void HKE_Magnifier_Editor::HKE_magnify_continuously_action(ZQ_Root *sender) {
  (void)sender;
  // Nothing is redrawn now; HKE_magnification_action asks for this setting at the next slider or
  // stepper event.
  if (magnification) magnification->set_HK_does_magnify_continuously(HKE_shape_button_state(magnify_continuously_button));
}

void HKE_Magnifier_Editor::HKE_encompass_graphic_action(ZQ_Root *sender) {
  (void)sender;
  if (!magnification || !view_master) return;
  HKE_prepare_change();
  // The graphic is set first because HK_magnify_to_content takes no argument and has to find its
  // target in the magnification. The cast gives null when the root layer is no graphic master.
  magnification->set_HK_magnified_graphic(dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()));
  magnification->HK_magnify_to_content();
  HKE_commit_change();
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
}

void HKE_Magnifier_Editor::HKE_encompass_selection_action(ZQ_Root *sender) {
  (void)sender;
  if (!magnification || !view_master) return;
  HKE_prepare_change();
  // Same order as for the whole graphic: the target is set before the call that uses it. Here the
  // selection decides the factor instead of the full content.
  magnification->set_HK_magnified_graphic(dynamic_cast<KOT_Graphic_Master *>(view_master->get_KOT_root_layer()));
  magnification->HK_magnify_to_selection();
  HKE_commit_change();
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
}

void HKE_Magnifier_Editor::HKE_revert_to_original_action(ZQ_Root *sender) {
  (void)sender;
  if (!magnification) return;
  HKE_prepare_change();
  magnification->HK_magnify_to_actual_size();
  commit_by_type();
  // The history comes first among the refreshed parts, since its entry count decides whether the
  // revert buttons stay enabled.
  HKE_show_history();
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
}

void HKE_Magnifier_Editor::HKE_revert_to_previous_action(ZQ_Root *sender) {
  (void)sender;
  if (!magnification) return;
  HKE_prepare_change();
  magnification->HK_magnify_previous();
  commit_by_type();
  // As after a return to the original factor, all three displays are read again, because the step
  // back may change the count, the factor and the bounds.
  HKE_show_history();
  HKE_show_magnification_controls();
  HKE_show_pinned_bounds();
}

// The common end of the three ways to enter bounds. Callers must have checked that each minimum is
// below its maximum; nothing is checked here.
void HKE_Magnifier_Editor::set_pinned(double x_min, double y_min, double x_max, double y_max) {
  if (!magnification) return;
  HKE_prepare_change();
  magnification->set_HK_pinned_bounds({{x_min, y_min}, {x_max, y_max}});
  // Applies the factor already in force again, so that the new bounds are used without a change of
  // magnification. The history flag is 0 because there is no new factor to go back from.
  magnification->HK_magnify_with_history_factor(0, magnification->get_HK_magnification_factor());
  HKE_commit_change();
  HKE_show_pinned_bounds();
}

namespace {
// Kept in one place because the corner, size and enter actions all report these same two errors.
inline constexpr const char *k_hke_pinned_x_order = "X minimum must be strictly less than the X maximum.\n";
inline constexpr const char *k_hke_pinned_y_order = "Y minimum must be strictly less than the Y maximum.\n";
}  // namespace

void HKE_Magnifier_Editor::HKE_pinned_minimum_action(ZQ_Root *sender) {
  (void)sender;
  const double x_min = HKE_shape_field_double(x_minimum_text_field), y_min = HKE_shape_field_double(y_minimum_text_field);
  const double x_max = HKE_shape_field_double(x_maximum_text_field), y_max = HKE_shape_field_double(y_maximum_text_field);
  // The test is negated so that a NaN in either field is refused too, since every comparison with
  // NaN is false. Equal values such as 5 and 5 are refused as well. Only the first failing axis is
  // reported, x before y.
  if (!(x_min < x_max)) {
    report(k_hke_pinned_x_order, x_minimum_text_field);
  } else if (!(y_min < y_max)) {
    report(k_hke_pinned_y_order, y_minimum_text_field);
  } else {
    set_pinned(x_min, y_min, x_max, y_max);
    return;
  }
  // Reached only after a refusal: the fields return to the bounds still in force.
  HKE_show_pinned_bounds();
}

// All four corner fields are read and checked together, so editing a maximum needs no path of its
// own.
void HKE_Magnifier_Editor::HKE_pinned_maximum_action(ZQ_Root *sender) { HKE_pinned_minimum_action(sender); }

void HKE_Magnifier_Editor::HKE_pinned_size_action(ZQ_Root *sender) {
  (void)sender;
  const double width = HKE_shape_field_double(width_text_field), height = HKE_shape_field_double(height_text_field);
  const double x_min = HKE_shape_field_double(x_minimum_text_field), y_min = HKE_shape_field_double(y_minimum_text_field);
  // Every test is evaluated, but the loop reports only the first that fails, so the order matters:
  // non-numbers first, then sizes of zero or less, then the corner order. The last two catch sizes
  // lost in rounding: with x minimum 1e20 and width 1, the sum equals the minimum and is refused.
  const struct {
    bool refused;
    const char *message;
    ZQ_Root *field;
  } checks[] = {
      {!std::isfinite(width), "The width must be a valid decimal number.\n", width_text_field},
      {!std::isfinite(height), "The height must be a valid decimal number.\n", height_text_field},
      {!std::isfinite(x_min), "X minimum must be a valid decimal number.\n", x_minimum_text_field},
      {!std::isfinite(y_min), "Y minimum must be a valid decimal number.\n", y_minimum_text_field},
      {!(width > 0), "The width must be greater than zero.\n", width_text_field},
      {!(height > 0), "The height must be greater than zero.\n", height_text_field},
      {!(x_min < x_min + width), k_hke_pinned_x_order, x_minimum_text_field},
      {!(y_min < y_min + height), k_hke_pinned_y_order, y_minimum_text_field},
  };
  for (const auto &check : checks)
    if (check.refused) {
      report(check.message, check.field);
      HKE_show_pinned_bounds();
      return;
    }
  // The minimum corner stays and the maximum follows the size: x minimum 10 with width 100 gives x
  // maximum 110.
  set_pinned(x_min, y_min, x_min + width, y_min + height);
}

void HKE_Magnifier_Editor::HKE_enter_pinned_bounds_action(ZQ_Root *sender) {
  (void)sender;
  const double x_min = HKE_shape_field_double(x_minimum_text_field), x_max = HKE_shape_field_double(x_maximum_text_field);
  const double y_min = HKE_shape_field_double(y_minimum_text_field), y_max = HKE_shape_field_double(y_maximum_text_field);
  // Differs from the corner actions by testing each field for a valid number before the order, so
  // a non-number is named as such and not reported as a wrong order. The first failing row wins.
  const struct {
    bool refused;
    const char *message;
    ZQ_Root *field;
  } checks[] = {
      {!std::isfinite(x_min), "X minimum must be a valid decimal number.\n", x_minimum_text_field},
      {!std::isfinite(x_max), "X maximum must be a valid decimal number.\n", x_maximum_text_field},
      {!std::isfinite(y_min), "Y minimum must be a valid decimal number.\n", y_minimum_text_field},
      {!std::isfinite(y_max), "Y maximum must be a valid decimal number.\n", y_maximum_text_field},
      {!(x_min < x_max), k_hke_pinned_x_order, x_minimum_text_field},
      {!(y_min < y_max), k_hke_pinned_y_order, y_minimum_text_field},
  };
  for (const auto &check : checks)
    if (check.refused) {
      report(check.message, check.field);
      HKE_show_pinned_bounds();
      return;
    }
  set_pinned(x_min, y_min, x_max, y_max);
}

extern "C" void HKE_magnifier_editor_class_setup(int32_t mode) { (void)mode; }
