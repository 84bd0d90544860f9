/*
 * Runs the inspector page that shows and edits the stroke, fill, clip, dash, gradient and
 * smoothness of one graphic. Attaching stores the graphic's attributes record; the refresh methods
 * copy that record into the controls, and the action methods copy a control's value back. An
 * action names its history entry, calls HKE_begin_change, writes and then calls HKE_end_change, in
 * that order. Slider and colour drags arrive as many events, so flags on the editor remember the
 * running gesture and keep it to one history entry. Controls can be absent from a page, which is
 * why outlets and casts are tested throughout.
 */
#include "editors/framework/hke_basic_graphic_editor.h"

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_entry_rule.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(HKE_Basic_Graphic_Editor, HKE_Basic_Graphic_Editor_Base, {}, {})

namespace {

// Guards the pointer below, since both the class set-up and HKE_build_tabs ask for the information
// and it must be built just once.
std::once_flag hke_basic_information_once;
KOT_Editor_Information *hke_basic_information = nullptr;

// The count 9 appears as the array size, the loop bound and the init argument, so a new class name
// means changing all three. The 11 is passed as the length of HKE_BUNDLE_NAME and has to follow
// that text.
void hke_basic_build_information() {
  std::call_once(hke_basic_information_once, [] {
    static const char *const names[] = {"HKE_Basic_Graphic_Editor", "HKE_Overview_Editor", "HKE_Graphic_Fetch_Editor",
                                        "HKE_Graphic_Network_Editor", "HKE_Expert_Editor", "HKE_Parser_Editor",
                                        "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor", "HKE_Effects_Editor"};
    KOF_C_String records[9];
    for (uint32_t i = 0; i < 9; ++i) records[i] = {names[i], static_cast<uint32_t>(std::strlen(names[i]))};
    hke_basic_information = (new KOT_Editor_Information)
                                ->KOT_init_with_count_class_names_bundle_name_layout(
                                    9, records, KOF_C_String{HKE_BUNDLE_NAME, 11}, KOT_EDITOR_LAYOUT_BASIC);
  });
}

// The continuous-control event kinds.
constexpr uint32_t k_hke_basic_press = 1;
constexpr uint32_t k_hke_basic_drag = 3;
constexpr uint32_t k_hke_basic_release = 6;
// The stroke width controls treat a key press and release like a mouse press and release, while
// colour_step_begins treats them differently.
constexpr uint32_t k_hke_basic_key_press = 111;
constexpr uint32_t k_hke_basic_key_release = 112;
// The history type for smoothing; the other actions here use HKE_HISTORY_ATTRIBUTES.
constexpr int32_t k_hke_basic_history_geometry = 13;

// 0 matches none of the kinds above, so a control without a behaviour counts as neither pressed
// nor released.
uint32_t hke_basic_event_kind(ZQ_Root *control) {
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(control);
  return behaviour ? behaviour->get_HK_event_kind() : 0;
}

// This and the next two answer null when the outlet's behaviour is of another class, so callers
// test the result before using it.
HK_Slider_Behavior *hke_basic_slider(ZQ_Root *outlet) {
  return dynamic_cast<HK_Slider_Behavior *>(HK_panel_control_behaviour(outlet));
}

HK_Stepper_Behavior *hke_basic_stepper(ZQ_Root *outlet) {
  return dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(outlet));
}

HK_Color_Well_Behavior *hke_basic_well(ZQ_Root *outlet) {
  return dynamic_cast<HK_Color_Well_Behavior *>(HK_panel_control_behaviour(outlet));
}

// The field's formatter's result status (0 without one).
uint32_t hke_basic_field_status(ZQ_Root *field) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  return control ? HK_formatter_result_status(control->get_KOI_formatter()) : 0;
}

// NaN stands for "no number to read". The stroke width action tests for a finite value and so
// refuses it like a bad entry.
float hke_basic_field_float(ZQ_Root *field) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  return control ? control->KOI_float_value() : NAN;
}

double hke_basic_field_double(ZQ_Root *field) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  return control ? control->KOI_double_value() : NAN;
}

// Without a colour the well keeps what it shows.
void hke_basic_show_color(ZQ_Root *well, KOT_Color_Value *color) {
  HK_Color_Well_Behavior *behaviour = hke_basic_well(well);
  if (behaviour && color) behaviour->set_HK_color(color);
}

// The application edit object of the facility (its formatters), or nil.
KOT_Application_Edit_Object *hke_basic_edit_object(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion =
      dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  return dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
}

// The field's own font is handed back to it because the call takes type, font and formatter
// together, and just the format is meant to change.
void hke_basic_set_field_format(ZQ_Root *field, uint32_t type, ZQ_Root *formatter) {
  if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field))
    text_field->KOI_update_to_format_type_font_formatter(type, text_field->get_KOI_content_text_font(), formatter);
}

// Plain functions around the setters, so that set_attribute_value can take any of the three as one
// pointer type.
void hke_basic_apply_stroke_mode(HK_Graphic_Attributes *a, uint32_t v) { a->set_HK_stroke_mode(v); }
void hke_basic_apply_fill_mode(HK_Graphic_Attributes *a, uint32_t v) { a->set_HK_fill_mode(v); }
void hke_basic_apply_clip_mode(HK_Graphic_Attributes *a, uint32_t v) { a->set_HK_clip_mode(v); }

}  // namespace

// ---- Class answers ----

ZQ_Class *HKE_Basic_Graphic_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

// The string is made at the first call and shared by all later ones.
KOF_String *HKE_Basic_Graphic_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string(HKE_BASIC_OVERVIEW_NAME);
  return name;
}

// ---- Set-up ----

HKE_Basic_Graphic_Editor *HKE_Basic_Graphic_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                      uint32_t index) {
  HKE_Basic_Graphic_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  // Until a graphic is attached the kind is plain, which keeps HKE_show_graphic_tab away from the
  // gradient controls.
  attributes_kind = HKE_ATTRIBUTES_PLAIN;
  return this;
}

// Each call ties an outlet name to the member that holds the control and to the action it sends.
// The selectors are text, so renaming an action method means changing it here as well. Several
// controls share one action, which then tells them apart by comparing the sender with these
// members.
void HKE_Basic_Graphic_Editor::HKE_bind_controls() {
  HKE_Basic_Graphic_Editor_Base::HKE_bind_controls();
  KOT_Component_Registry *r = control_registry;
  HK_register_panel_outlet(r, "stroke_unit_type_pub", &stroke_unit_type_popup, "HKE_stroke_unit_changed:");
  HK_register_panel_outlet(r, "fill_type_pub", &fill_type_popup, "HKE_fill_type_changed:");
  HK_register_panel_outlet(r, "clip_type_pub", &clip_type_popup, "HKE_clip_type_changed:");
  HK_register_panel_outlet(r, "dash_text_field", &dash_text_field, "HKE_dash_changed:");
  HK_register_panel_outlet(r, "dash_phase_text_field", &dash_phase_text_field, "HKE_dash_changed:");
  HK_register_panel_outlet(r, "dash_stepper", &dash_stepper, "HKE_dash_changed:");
  HK_register_panel_outlet(r, "stroke_width_text_field", &stroke_width_text_field, "HKE_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_width_stepper", &stroke_width_stepper, "HKE_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_width_slider", &stroke_width_slider, "HKE_stroke_width_changed:");
  HK_register_panel_outlet(r, "stroke_color_well", &stroke_color_well, "HKE_stroke_color_changed:");
  HK_register_panel_outlet(r, "stroke_unit_type_button", &stroke_unit_type_button, "HKE_stroke_unit_changed:");
  HK_register_panel_outlet(r, "fill_color_well", &fill_color_well, "HKE_fill_color_changed:");
  HK_register_panel_outlet(r, "fill_type_button", &fill_type_button, "HKE_fill_type_changed:");
  HK_register_panel_outlet(r, "clip_type_button", &clip_type_button, "HKE_clip_type_changed:");
  HK_register_panel_outlet(r, "gradient_type_pub", &gradient_type_popup, "HKE_gradient_type_chosen:");
  HK_register_panel_outlet(r, "gradient_angle_pub", &gradient_angle_popup, "HKE_gradient_angle_chosen:");
  HK_register_panel_outlet(r, "fill_2_color_well", &fill_2_color_well, "HKE_gradient_color_changed:");
  HK_register_panel_outlet(r, "smoothness_text_field", &smoothness_text_field, "HKE_smoothness_changed:");
  HK_register_panel_outlet(r, "smoothness_slider", &smoothness_slider, "HKE_smoothness_changed:");
  HK_register_panel_outlet(r, "butt_stroke_cap_button", &butt_stroke_cap_button, "HKE_cap_pressed:");
  HK_register_panel_outlet(r, "round_stroke_cap_button", &round_stroke_cap_button, "HKE_cap_pressed:");
  HK_register_panel_outlet(r, "square_stroke_cap_button", &square_stroke_cap_button, "HKE_cap_pressed:");
  HK_register_panel_outlet(r, "miter_stroke_join_button", &miter_stroke_join_button, "HKE_join_pressed:");
  HK_register_panel_outlet(r, "round_stroke_join_button", &round_stroke_join_button, "HKE_join_pressed:");
  HK_register_panel_outlet(r, "bevel_stroke_join_button", &bevel_stroke_join_button, "HKE_join_pressed:");
}

void HKE_Basic_Graphic_Editor::HKE_build_tabs() {
  // Harmless when the class set-up has already built it, and needed when it hasn't.
  hke_basic_build_information();
  editor_information = hke_basic_information;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  if (!tab_host) return;
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  // The tabs are added in the order of this table. Each selector names the method that shows the
  // tab.
  static const struct {
    const char *title;
    const char *selector;
  } tabs[] = {{"Basic", "KOT_show_main_tab:"},       {"Program", "HKE_show_program_tab:"},
              {"Effects", "HKE_show_effects_tab:"},  {"Network", "HKE_show_network_tab:"},
              {"Expert", "HKE_show_expert_tab:"},    {"Parser", "HKE_show_parser_tab:"},
              {"History", "HKE_show_history_tab:"},  {"Dictionary", "HKE_show_dictionary_tab:"}};
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab.title));
    tab_host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.selector));
  }
  // This page joins the main group without a title of its own, and its selector leads to
  // HKE_show_graphic_tab, which fills the controls.
  ZQ_Ref<KOF_String> page(KOF_new_string(HKE_BASIC_TEMPLATE_NAME));
  tab_host->HKE_add_tab_template_group_title_selector(page.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_graphic_tab"));
  // Comes after all tabs and the template page have been added.
  tab_host->HKE_install_tabs();
}

void HKE_Basic_Graphic_Editor::HKE_update_controls() {
  HKE_Basic_Graphic_Editor_Base::HKE_update_controls();
  // The dash phase is a length along the stroke: within the geometry limit
  // either way, whatever page shows the field.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(dash_phase_text_field))
    field->set_KOI_entry_minimum_maximum(KOT_ENTRY_COORDINATE.minimum, KOT_ENTRY_COORDINATE.maximum);
  // The stroke width field stands for the whole page: when it isn't in the host, the formatters
  // and ranges below are left alone.
  if (!tab_host || !tab_host->HKE_is_view_in_host(stroke_width_text_field)) return;
  KOT_Application_Edit_Object *edit = hke_basic_edit_object(get_KOT_user_facility());
  ZQ_Root *text_formatter = edit ? edit->get_KOT_text_formatter() : nullptr;
  ZQ_Root *real_formatter = edit ? edit->get_KOT_number_formatter() : nullptr;
  ZQ_Root *width_formatter = edit ? edit->get_KOT_number_formatter_kind_9() : nullptr;
  const KOF_Unit value_type = {1, 101};
  const double no_value = HK_Control_Qualifier::HK_no_value();
  if (HK_Slider_Behavior *slider = hke_basic_slider(stroke_width_slider)) {
    slider->set_HK_formatter(width_formatter);
    slider->set_HK_value_type(value_type);
    slider->set_HK_control_minimum(0);
    // Just a starting range. HKE_stroke_width_changed raises the maximum when a larger width is
    // typed or stepped, so a width of 25 makes it 25.
    slider->set_HK_control_maximum(10);
  }
  if (HK_Slider_Behavior *slider = hke_basic_slider(smoothness_slider)) {
    slider->set_HK_formatter(real_formatter);
    slider->set_HK_control_minimum(0);
    // The same 0 to 1 range to which HKE_smoothness_changed holds a typed value.
    slider->set_HK_control_maximum(1);
  }
  hke_basic_set_field_format(smoothness_text_field, KOI_FORMAT_NUMBER, real_formatter);
  hke_basic_set_field_format(dash_phase_text_field, KOI_FORMAT_NUMBER, real_formatter);
  if (auto *field = dynamic_cast<KOI_Control *>(dash_text_field)) field->set_KOI_formatter(text_formatter);
  if (auto *field = dynamic_cast<KOI_Control *>(stroke_width_text_field)) field->set_KOI_formatter(width_formatter);
  // A stroke is at least 0 wide.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(stroke_width_text_field))
    field->set_KOI_entry_minimum_maximum(KOT_ENTRY_EXTENT.minimum, KOT_ENTRY_EXTENT.maximum);
  // The inspector checks what is typed: the field's adapter asks it after
  // the formatter.
  if (auto *view = dynamic_cast<KOI_View *>(stroke_width_text_field))
    HK_panel_do(HK_panel_object(view->get_KOI_adapter(), "get_KOT_edit_part"), "set_HK_adapter_delegate:",
                static_cast<ZQ_Root *>(this));
  // Unlike the dash stepper below, this one holds the width itself, so the refresh and the width
  // action keep its value equal to the field's.
  if (HK_Stepper_Behavior *stepper = hke_basic_stepper(stroke_width_stepper)) {
    stepper->set_HK_formatter(width_formatter);
    stepper->set_HK_value_owner(this);
    stepper->set_HK_value_type(value_type);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(no_value);
  }
  if (HK_Stepper_Behavior *stepper = hke_basic_stepper(dash_stepper)) {
    stepper->set_HK_formatter(real_formatter);
    stepper->set_HK_value_type(value_type);
    stepper->set_HK_control_minimum(-no_value);
    stepper->set_HK_control_maximum(no_value);
    stepper->set_HK_increment(1);
    // The dash stepper reports a change, not a length. HKE_dash_changed multiplies it by the dash
    // scale and adds it to each length in the pattern.
    stepper->set_HK_is_relative(1);
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  // Without a facility the kind counts as 0, which enables every type but "Custom".
  if (tab_host->HKE_is_control_in_host(gradient_type_popup))
    HKE_fill_gradient_type_popup(gradient_type_popup, facility ? facility->kind : 0);
  if (tab_host->HKE_is_control_in_host(gradient_angle_popup)) {
    HKE_fill_gradient_angle_popup(gradient_angle_popup);
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(gradient_angle_popup)) {
      popup->set_HK_popup_option(0);
      // As delegate the editor hears through HK_control_did_begin_panel that the menu is opening
      // and can bring the "Custom" title up to date.
      popup->set_HK_delegate(this);
    }
  }
}

// The fields follow those of the base class, in the order written here.
void HKE_Basic_Graphic_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Basic_Graphic_Editor_Base::HKE_collect_key_views(list);
  for (ZQ_Root *field : {smoothness_text_field, dash_text_field, dash_phase_text_field, stroke_width_text_field})
    HKE_append_key_view(list, field);
}

// ---- Attaching ----

void HKE_Basic_Graphic_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Basic_Graphic_Editor_Base::KOT_attach_to_graphic(object);
  // The base call has to come first: draw_part is not set in this class, and the attributes are
  // taken from it.
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  attributes = draw ? draw->get_HK_attributes() : nullptr;
  // The kind decides later whether the gradient controls are refreshed. With no draw part the
  // record is null and the kind plain, and the refreshes and actions that need the record return
  // early.
  attributes_kind = attributes ? attributes->get_HK_attributes_type() : HKE_ATTRIBUTES_PLAIN;
}

// Only sessions that are open are ended; a well without a colour behaviour is passed over.
void HKE_Basic_Graphic_Editor::end_colour_panel_sessions() {
  for (ZQ_Root *well : {stroke_color_well, fill_color_well, fill_2_color_well})
    if (HK_Color_Well_Behavior *behaviour = hke_basic_well(well))
      if (behaviour->get_HK_panel_session_state() == HK_PANEL_SESSION_OPEN) behaviour->HK_end_panel_session();
}

void HKE_Basic_Graphic_Editor::KOT_detach_from_graphic() {
  // The sessions end while the graphic is still attached. After the base call a colour still
  // coming from the panel would have no graphic to go to.
  end_colour_panel_sessions();
  HKE_Basic_Graphic_Editor_Base::KOT_detach_from_graphic();
}

void HKE_Basic_Graphic_Editor::KOT_release_edit_part() {
  end_colour_panel_sessions();
  HKE_Basic_Graphic_Editor_Base::KOT_release_edit_part();
}

void HKE_Basic_Graphic_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  // The sender may be the outlet or the pop-up object behind it, so both are compared. The null
  // test matters because a missing pop-up could otherwise equal a null sender.
  if (sender && (sender == gradient_angle_popup || HK_outlet_popup(gradient_angle_popup) == sender))
    HKE_title_custom_angle();
  else
    HKE_Basic_Graphic_Editor_Base::HK_control_did_begin_panel(sender);
}

// ---- Validation ----

uint32_t HKE_Basic_Graphic_Editor::KOT_check_input_control(KOF_Widestring *input, ZQ_Root *control) {
  // The stepper is checked with the text field's formatter, so a width meets the same rules
  // whichever of the two it comes from. Other controls go to the base class.
  if (!control || (control != stroke_width_text_field && control != stroke_width_stepper))
    return HKE_Basic_Graphic_Editor_Base::KOT_check_input_control(input, control);
  auto *field = dynamic_cast<KOI_Control *>(stroke_width_text_field);
  auto *validator = dynamic_cast<KOT_Validator *>(field ? field->get_KOI_formatter() : nullptr);
  double x = NAN;
  if (validator) {
    // The validator's own verdict on the text comes first.
    const uint32_t status = validator->KOT_validate_input_context(input, control);
    // Any status but 0 ends the check here, a warning included, so the width limits below see just
    // the input the validator accepts.
    if (status != 0) return status;
    x = validator->KOT_double_value_of_input(input);
  } else if (input) {
    const std::string text = input->KOF_utf8_value();
    char *end = nullptr;
    x = std::strtod(text.c_str(), &end);
    // strtod answers 0 when it finds no number. Without this line "abc" would count as a width of
    // 0 and give a warning instead of an invalid status.
    if (end == text.c_str()) x = NAN;
  }
  return HKE_stroke_width_status(x);
}

// The text is chosen from the number the field holds now, not from the message passed in. When
// that width has no problem the message is left as it was.
void HKE_Basic_Graphic_Editor::KOT_describe_input_problem_control(KOF_Widestring *message, ZQ_Root *control) {
  if (!message || !control || (control != stroke_width_text_field && control != stroke_width_stepper)) {
    HKE_Basic_Graphic_Editor_Base::KOT_describe_input_problem_control(message, control);
    return;
  }
  auto *field = dynamic_cast<KOI_Control *>(stroke_width_text_field);
  const double x = field ? field->KOI_double_value() : NAN;
  const char *text = HKE_stroke_width_problem(x);
  if (*text) message->KOF_set_from_utf8(text);
}

// ---- Dash text ----

void HKE_Basic_Graphic_Editor::HKE_dash_text_of_into(KOF_Float_Array *pattern, KOF_Widestring *text) {
  HKE_write_dash_text(pattern, text);
}

void HKE_Basic_Graphic_Editor::HKE_parse_dash_text_into(KOF_Widestring *text, KOF_Float_Array *pattern) {
  HKE_read_dash_text(text, pattern);
}

// ---- Refreshing ----

void HKE_Basic_Graphic_Editor::HKE_show_graphic_tab() {
  HKE_Basic_Graphic_Editor_Base::HKE_show_graphic_tab();
  HKE_refresh_fill_color();
  HKE_refresh_fill_type();
  HKE_refresh_clip_type();
  HKE_refresh_stroke_width();
  HKE_refresh_stroke_color();
  HKE_refresh_stroke_unit();
  HKE_refresh_caps();
  HKE_refresh_joins();
  HKE_refresh_dash();
  HKE_refresh_smoothness();
  // Plain attributes have no gradient, so these controls keep their state. The three methods also
  // cast the record and do nothing when it isn't a style record.
  if (attributes_kind != HKE_ATTRIBUTES_PLAIN) {
    HKE_refresh_gradient_color();
    HKE_refresh_gradient_type();
    HKE_refresh_gradient_angle();
  }
}

void HKE_Basic_Graphic_Editor::HKE_refresh_fill_color() {
  if (attributes) hke_basic_show_color(fill_color_well, attributes->get_HK_fill_color());
}

void HKE_Basic_Graphic_Editor::HKE_refresh_stroke_color() {
  if (attributes) hke_basic_show_color(stroke_color_well, attributes->get_HK_stroke_color());
}

void HKE_Basic_Graphic_Editor::HKE_refresh_gradient_color() {
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes))
    hke_basic_show_color(fill_2_color_well, style->get_HK_gradient_color());
}

// The mode is used directly as the pop-up's item index. The button can show just on or off, so
// modes 1 and 2 both light it.
void HKE_Basic_Graphic_Editor::HKE_refresh_stroke_unit() {
  if (!attributes) return;
  const uint32_t mode = attributes->get_HK_stroke_mode();
  HK_outlet_select_index(stroke_unit_type_popup, mode);
  HK_outlet_set_state(stroke_unit_type_button, mode != 0 ? 1 : 0);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_fill_type() {
  if (!attributes) return;
  const uint32_t mode = attributes->get_HK_fill_mode();
  HK_outlet_select_index(fill_type_popup, mode);
  HK_outlet_set_state(fill_type_button, mode != 0 ? 1 : 0);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_clip_type() {
  if (!attributes) return;
  const uint32_t mode = attributes->get_HK_clip_mode();
  if (clip_type_popup) HK_outlet_select_index(clip_type_popup, mode);
  else HK_outlet_set_state(clip_type_button, mode != 0 ? 1 : 0);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_stroke_width() {
  if (!attributes) return;
  const float width = attributes->get_HK_line_width();
  HK_outlet_show_double(stroke_width_text_field, width);
  if (HK_Stepper_Behavior *stepper = hke_basic_stepper(stroke_width_stepper)) stepper->set_HK_control_value(width);
  if (HK_Slider_Behavior *slider = hke_basic_slider(stroke_width_slider)) slider->set_HK_control_value(width);
}

// At most one button is on. A cap value other than 0, 1 or 2 turns all three off, and the joins
// below work the same way.
void HKE_Basic_Graphic_Editor::HKE_refresh_caps() {
  if (!attributes) return;
  const uint32_t cap = attributes->get_HK_line_cap();
  HK_outlet_set_state(butt_stroke_cap_button, cap == 0);
  HK_outlet_set_state(round_stroke_cap_button, cap == 1);
  HK_outlet_set_state(square_stroke_cap_button, cap == 2);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_joins() {
  if (!attributes) return;
  const uint32_t join = attributes->get_HK_line_join();
  HK_outlet_set_state(miter_stroke_join_button, join == 0);
  HK_outlet_set_state(round_stroke_join_button, join == 1);
  HK_outlet_set_state(bevel_stroke_join_button, join == 2);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_dash() {
  if (!attributes) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // A record without a dash array passes null here, which gives the continuous line text.
  HKE_dash_text_of_into(attributes->get_HK_line_dash(), text.get());
  HK_outlet_show_text(dash_text_field, text.get());
  HK_outlet_show_double(dash_phase_text_field, attributes->get_HK_dash_phase());
}

// Smoothness is an amount applied to the curve and not read back from the attributes, so the
// controls return to 0.
void HKE_Basic_Graphic_Editor::HKE_refresh_smoothness() {
  HK_outlet_show_double(smoothness_text_field, 0);
  if (HK_Slider_Behavior *slider = hke_basic_slider(smoothness_slider)) slider->set_HK_control_value(0);
}

void HKE_Basic_Graphic_Editor::HKE_refresh_gradient_type() {
  // A code without an item of its own still selects something: 10000 selects "Custom" and 6
  // selects the constant item.
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes))
    HK_outlet_select_index(gradient_type_popup, HKE_gradient_type_item_of_code(style->get_HK_gradient_type()));
}

void HKE_Basic_Graphic_Editor::HKE_refresh_gradient_angle() {
  // The title is set before the selection, so when "Custom" gets selected it already carries the
  // current degrees.
  HKE_title_custom_angle();
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  if (!style) return;
  const double degrees = HKE_gradient_angle_degrees(style->get_HK_gradient_angle());
  // An angle of a quarter turn with the flag at 1 rounds to 90 degrees and selects item 5. Any
  // flag value but 1 counts as not skewed.
  HK_outlet_select_index(gradient_angle_popup, HKE_gradient_angle_item(degrees, style->get_HK_gradient_angle_flag() == 1));
}

void HKE_Basic_Graphic_Editor::HKE_title_custom_angle() {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  if (style) HKE_title_custom_angle_item(gradient_angle_popup, HKE_gradient_angle_degrees(style->get_HK_gradient_angle()));
}

// ---- Actions ----

void HKE_Basic_Graphic_Editor::set_history(int32_t type, const char *label) {
  // Actions call this before HKE_begin_change, so the type and label are in place when the change
  // starts. Steps that continue a gesture skip it and so keep the label set at its start.
  history_type = type;
  if (history_label) history_label->KOF_set_from_utf8(label);
}

// The common body of the stroke unit, fill type and clip type actions, which differ only in label
// and setter.
void HKE_Basic_Graphic_Editor::set_attribute_value(const char *label,
                                                   void (*apply)(HK_Graphic_Attributes *, uint32_t), uint32_t value) {
  if (!attributes) return;
  set_history(HKE_HISTORY_ATTRIBUTES, label);
  HKE_begin_change();
  apply(attributes, value);
  // The frame is recomputed inside the bracket, after the new mode is in the record, so it follows
  // from the new mode and belongs to the same change.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  HKE_end_change();
}

void HKE_Basic_Graphic_Editor::HKE_stroke_unit_changed(ZQ_Root *sender) {
  if (!sender) return;
  // The button turns its two states into modes 2 and 0, so mode 1 can be chosen only from the
  // pop-up. A pop-up's index is the mode itself.
  const uint32_t value = sender == stroke_unit_type_button ? (HK_outlet_state(sender) ? 2 : 0)
                                                           : HK_outlet_selected_index(sender);
  // Without a selected item there is no mode to store, and the marker value must not reach the
  // record.
  if (value == HK_NO_INDEX) return;
  set_attribute_value("Stroke Unit Type", hke_basic_apply_stroke_mode, value);
}

void HKE_Basic_Graphic_Editor::HKE_fill_type_changed(ZQ_Root *sender) {
  if (!sender) return;
  // Here the button's on state means mode 1, not 2 as for the stroke unit.
  const uint32_t value =
      sender == fill_type_button ? (HK_outlet_state(sender) ? 1 : 0) : HK_outlet_selected_index(sender);
  if (value == HK_NO_INDEX) return;
  set_attribute_value("Fill Type", hke_basic_apply_fill_mode, value);
}

void HKE_Basic_Graphic_Editor::HKE_clip_type_changed(ZQ_Root *sender) {
  if (!sender) return;
  // The button's state is stored as the mode without conversion.
  const uint32_t value = sender == clip_type_button ? HK_outlet_state(sender) : HK_outlet_selected_index(sender);
  if (value == HK_NO_INDEX) return;
  set_attribute_value("Clip Type", hke_basic_apply_clip_mode, value);
}

void HKE_Basic_Graphic_Editor::HKE_cap_pressed(ZQ_Root *sender) {
  const uint32_t index = sender == butt_stroke_cap_button ? 0 : sender == round_stroke_cap_button ? 1
                         : sender == square_stroke_cap_button                                     ? 2
                                                                                                  : 3;
  // 3 marks a sender that is none of the buttons. The null test is needed besides, because a null
  // sender equals the outlet of a button that isn't on the page and would pass as its index.
  if (index > 2 || !sender) return;
  set_history(HKE_HISTORY_ATTRIBUTES, "Stroke Cap");
  HKE_begin_change();
  if (attributes) attributes->set_HK_line_cap(index);
  HKE_end_change();
  // Sets all three buttons from the record, so the one that was on before goes off.
  HKE_refresh_caps();
}

void HKE_Basic_Graphic_Editor::HKE_join_pressed(ZQ_Root *sender) {
  const uint32_t index = sender == miter_stroke_join_button ? 0 : sender == round_stroke_join_button ? 1
                         : sender == bevel_stroke_join_button                                       ? 2
                                                                                                    : 3;
  // Works like the cap action above, a null sender included.
  if (index > 2 || !sender) return;
  set_history(HKE_HISTORY_ATTRIBUTES, "Stroke Join");
  HKE_begin_change();
  if (attributes) attributes->set_HK_line_join(index);
  HKE_end_change();
  HKE_refresh_joins();
}

// The dash field, the phase field and the stepper all lead here, and each time both fields are
// read again. With scale 1, "4 2" in the field and a step of 1 give the lengths 5 and 3.
void HKE_Basic_Graphic_Editor::HKE_dash_changed(ZQ_Root *sender) {
  if (!attributes) return;
  set_history(HKE_HISTORY_ATTRIBUTES, "Dash Pattern");
  HKE_begin_change();
  // A scale of 0, as without a coordinate mapping in modes 0 and 1, cancels the stepper's change,
  // and only negative lengths are then zeroed.
  const double scale = HKE_dash_scale_for_mode(coordinate_mapping, attributes->get_HK_stroke_mode());
  if (dash_phase_text_field) attributes->set_HK_dash_phase(hke_basic_field_float(dash_phase_text_field));
  KOF_Float_Array *pattern = attributes->get_HK_line_dash();
  // The text is read into the record's own array, so one has to exist before the parsing.
  if (!pattern) {
    pattern = static_cast<KOF_Float_Array *>((new KOF_Float_Array)->KOF_init());
    attributes->set_HK_line_dash(pattern);  // the record owns it
  }
  // The text is read before the step is added, so the stepper works on what the field shows, even
  // if that differs from the stored pattern.
  HKE_parse_dash_text_into(HK_outlet_text(dash_text_field), pattern);
  double change = 0;
  if (sender && sender == dash_stepper)
    if (HK_Stepper_Behavior *stepper = hke_basic_stepper(dash_stepper)) change = stepper->get_HK_control_value() * scale;
  // Called for typed text too, with a change of 0, for its removal of tiny lengths and of patterns
  // that are all zero.
  HKE_adjust_dash_pattern(pattern, change, scale);
  // Shows the pattern as stored, so skipped tokens and zeroed lengths become visible in the field.
  HKE_refresh_dash();
  HKE_end_change();
}

// Works in three stages: read the width and the gesture state from the sender, refuse a bad value,
// then bring the other controls into line and store it. The sender's own value is not set again,
// except for its maximum and the field's companions.
void HKE_Basic_Graphic_Editor::HKE_stroke_width_changed(ZQ_Root *sender) {
  if (!sender || !attributes) return;
  // Stays NaN when the sender has no fitting behaviour, and is then refused below.
  float width = NAN;
  bool press = false;
  bool release = false;
  uint32_t status = 0;
  if (sender == stroke_width_slider) {
    HK_Slider_Behavior *slider = hke_basic_slider(sender);
    const uint32_t kind = hke_basic_event_kind(sender);
    width = slider ? static_cast<float>(slider->get_HK_control_value()) : NAN;
    press = kind == k_hke_basic_press || kind == k_hke_basic_key_press;
    release = kind == k_hke_basic_release || kind == k_hke_basic_key_release;
  } else if (sender == stroke_width_stepper) {
    HK_Stepper_Behavior *stepper = hke_basic_stepper(sender);
    const uint32_t kind = hke_basic_event_kind(sender);
    width = stepper ? static_cast<float>(stepper->get_HK_control_value()) : NAN;
    press = kind == k_hke_basic_press || kind == k_hke_basic_key_press;
    release = kind == k_hke_basic_release || kind == k_hke_basic_key_release;
    status = stepper ? stepper->get_HK_change_kind() : 0;
  } else if (sender == stroke_width_text_field) {
    width = hke_basic_field_float(sender);
    status = hke_basic_field_status(sender);
    // A typed width is a whole gesture in one event. It gets its history entry, but the selection
    // isn't hidden, since that needs a press without a release.
    press = release = true;
  } else {
    return;
  }
  const char *problem = nullptr;
  // A warning is accepted, so 0 and widths above 50 are stored. NaN is caught here, before the
  // test for a negative width, which it would pass.
  if (!std::isfinite(width) || (status != HKE_STROKE_WIDTH_VALID && status != HKE_STROKE_WIDTH_WARNING))
    problem = HKE_STROKE_WIDTH_NOT_A_NUMBER;
  else if (width < 0)
    problem = HKE_STROKE_WIDTH_NEGATIVE;
  if (problem) {
    // Puts the stored width back into the controls before the message appears, so the refused
    // number doesn't stay on show.
    HKE_refresh_stroke_width();
    HKE_report_message(get_KOT_user_facility(), problem, stroke_width_text_field);
    return;
  }
  // One history entry at the press; every step is a bracketed change.
  if (press) set_history(HKE_HISTORY_ATTRIBUTES, "Stroke Width");
  HKE_begin_change();
  // The selection is hidden while the width is being dragged. It comes back only if this flag says
  // it was hidden, and steps between press and release leave both as they are.
  if (press && !release) {
    continuous_stroke_change = 1;
    if (edit_part) edit_part->set_KOT_does_show_selection(0);
  } else if (release && continuous_stroke_change) {
    continuous_stroke_change = 0;
    if (edit_part) edit_part->set_KOT_does_show_selection(1);
  }
  HK_Slider_Behavior *slider = hke_basic_slider(stroke_width_slider);
  HK_Stepper_Behavior *stepper = hke_basic_stepper(stroke_width_stepper);
  if (sender == stroke_width_slider) {
    if (stepper) stepper->set_HK_control_value(width);
    HK_outlet_show_double(stroke_width_text_field, width);
  } else if (sender == stroke_width_text_field) {
    // The ranges grow before the values are set, so a typed 25 already lies within a slider that
    // went up to 10.
    if (stepper && width > stepper->get_HK_control_maximum()) stepper->set_HK_control_maximum(width);
    if (slider && width > slider->get_HK_control_maximum()) slider->set_HK_control_maximum(width);
    if (stepper) stepper->set_HK_control_value(width);
    if (slider) slider->set_HK_control_value(width);
  } else {
    if (slider && width > slider->get_HK_control_maximum()) slider->set_HK_control_maximum(width);
    if (slider) slider->set_HK_control_value(width);
    HK_outlet_show_double(stroke_width_text_field, width);
  }
  attributes->set_HK_line_width(width);
  // The line width affects how far the drawing reaches, so the frame is updated after the width is
  // stored and before the change ends.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->HK_update_view_frame();
  HKE_end_change();
}

// Answers whether a colour event starts a new history entry. For press, drag, drag, release only
// the press does: the release finds the gesture still open. With keys it is the release that
// starts one, not the press. An event of another kind starts one if it changes the colour and no
// gesture was open.
bool HKE_Basic_Graphic_Editor::colour_step_begins(uint32_t kind, bool changes) {
  // Has to be read before the next line overwrites it, since the answer depends on the event
  // before this one.
  const bool open = colour_gesture_open != 0;
  colour_gesture_open = kind == k_hke_basic_press || kind == k_hke_basic_drag ? 1 : 0;
  if (kind == k_hke_basic_press || kind == k_hke_basic_key_release) return true;
  return changes && !open && kind != k_hke_basic_drag && kind != k_hke_basic_key_press;
}

void HKE_Basic_Graphic_Editor::HKE_stroke_color_changed(ZQ_Root *sender) {
  HK_Color_Well_Behavior *well = hke_basic_well(sender);
  if (!well || !attributes || !attributes->get_HK_stroke_color()) return;
  const uint32_t kind = well->get_HK_event_kind();
  const KOT_Color_Record chosen = well->get_HK_color();
  // The comparison must come before the colour is written, because afterwards the two would be
  // equal and a change could not be seen.
  if (colour_step_begins(kind, !KOT_color_records_are_equal(&chosen, &attributes->get_HK_stroke_color()->color)))
    set_history(HKE_HISTORY_ATTRIBUTES, "Stroke Color");
  HKE_begin_change();
  well->HK_get_color(attributes->get_HK_stroke_color());
  HKE_end_change();
}

// Serves the fill colour and the gradient end colour, which are kept in the same colour type. The
// one being edited is own; choosing a colour of another type converts the other one as well.
void HKE_Basic_Graphic_Editor::colour_change(ZQ_Root *sender, bool gradient_end) {
  HK_Color_Well_Behavior *well = hke_basic_well(sender);
  if (!well || !attributes) return;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  KOT_Color_Value *own = gradient_end ? (style ? style->get_HK_gradient_color() : nullptr) : attributes->get_HK_fill_color();
  KOT_Color_Value *other_value = gradient_end ? attributes->get_HK_fill_color() : (style ? style->get_HK_gradient_color() : nullptr);
  if (!own) return;
  const KOT_Color_Record chosen = well->get_HK_color();
  const uint32_t kind = well->get_HK_event_kind();
  if (colour_step_begins(kind, !KOT_color_records_are_equal(&chosen, &own->color))) {
    // A new gesture forgets a conversion noted by an earlier one, so its message can't appear at
    // the wrong release.
    continuous_color_change = 0;
    set_history(HKE_HISTORY_ATTRIBUTES, gradient_end ? "Gradient End Color" : "Fill Color");
  }
  // With plain attributes there is no second colour to match. During a drag the first step
  // converts the other colour, and later steps come through here because the types then agree.
  if (!other_value || other_value->color.type == chosen.type) {
    HKE_begin_change();
    own->color = chosen;
  } else {
    // Remembered until the release, since the steps after the converting one no longer show that
    // anything was converted.
    continuous_color_change = 1;
    // A copy is converted first, so both colours are written together inside one change.
    KOT_Color_Record other = other_value->color;
    KOT_convert_color_record(&other, static_cast<uint32_t>(chosen.type));
    HKE_begin_change();
    own->color = chosen;
    other_value->color = other;
  }
  HKE_end_change();
  // The other well and the message wait for the release, so a drag that converts a colour reports
  // it once and not at each step. The well refreshed is the one not being edited.
  if ((kind == k_hke_basic_key_release || kind == k_hke_basic_release) && continuous_color_change) {
    continuous_color_change = 0;
    if (gradient_end) HKE_refresh_fill_color();
    else HKE_refresh_gradient_color();
    HKE_report_message(get_KOT_user_facility(), gradient_end ? HKE_FILL_CONVERTED : HKE_GRADIENT_END_CONVERTED,
                       nullptr);
  }
}

void HKE_Basic_Graphic_Editor::HKE_fill_color_changed(ZQ_Root *sender) { colour_change(sender, false); }

void HKE_Basic_Graphic_Editor::HKE_gradient_color_changed(ZQ_Root *sender) { colour_change(sender, true); }

void HKE_Basic_Graphic_Editor::HKE_gradient_type_chosen(ZQ_Root *sender) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  const uint32_t item = HK_outlet_selected_index(sender);
  if (!style || !sender) return;
  // The chosen item gives both history label and code: item 5 is recorded as "Linear Radial
  // Gradient" and stored as 8.
  set_history(HKE_HISTORY_ATTRIBUTES, HKE_gradient_label_of_type_item(item));
  HKE_begin_change();
  style->set_HK_gradient_type(HKE_gradient_code_of_type_item(item));
  HKE_end_change();
}

void HKE_Basic_Graphic_Editor::HKE_gradient_angle_chosen(ZQ_Root *sender) {
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(attributes);
  const uint32_t item = HK_outlet_selected_index(sender);
  // Refuses "Custom" and anything past it, since such an index has no angle and the arithmetic
  // below would still produce one.
  if (!style || !sender || item >= HKE_GRADIENT_ANGLE_CUSTOM_ITEM) return;
  set_history(HKE_HISTORY_ATTRIBUTES, "Gradient Angle");
  HKE_begin_change();
  style->set_HK_gradient_angle(HKE_gradient_angle_of_item(item));
  // Item 5 stores a quarter turn with the flag at 1, item 1 the same angle with 0.
  // HKE_refresh_gradient_angle needs both to find the item again.
  style->set_HK_gradient_angle_flag(item > 3 ? 1 : 0);
  HKE_end_change();
}

// A coder of the known class is called directly; another one gets the same request by selector.
// Without a coder nothing is smoothed.
void HKE_Basic_Graphic_Editor::smooth_with(double smoothness) {
  if (!text_coder) return;
  if (auto *bezier = dynamic_cast<HK_Bezier_Data_Text *>(text_coder)) bezier->HK_smooth_curve(smoothness);
  else HK_panel_do(text_coder, "HK_smooth_curve:", smoothness);
}

void HKE_Basic_Graphic_Editor::HKE_smoothness_changed(ZQ_Root *sender) {
  if (!sender) return;
  double s = NAN;
  if (sender == smoothness_slider) {
    HK_Slider_Behavior *slider = hke_basic_slider(sender);
    s = slider ? slider->get_HK_control_value() : NAN;
  } else if (sender == smoothness_text_field) {
    s = hke_basic_field_double(sender);
  } else {
    return;
  }
  // Just NaN and infinities are refused. A finite number outside 0 to 1 goes on and is brought
  // into range in the text field's branch.
  if (!std::isfinite(s)) {
    HKE_refresh_smoothness();
    HKE_report_message(get_KOT_user_facility(), HKE_SMOOTHNESS_NOT_A_NUMBER, smoothness_text_field);
    return;
  }
  if (sender == smoothness_slider) {
    const uint32_t kind = hke_basic_event_kind(sender);
    if (kind == k_hke_basic_press) set_history(k_hke_basic_history_geometry, "Smoothness");
    HKE_begin_change();
    // The first slider event of a gesture hides the selection and smooths, whatever its kind.
    // Later drags only smooth, and the release smooths once more and shows the selection again.
    // The flag is the one the stroke width controls use.
    if (!continuous_stroke_change) {
      if (edit_part) edit_part->set_KOT_does_show_selection(0);
      continuous_stroke_change = 1;
      smooth_with(s);
    } else if (kind == k_hke_basic_release) {
      continuous_stroke_change = 0;
      if (edit_part) edit_part->set_KOT_does_show_selection(1);
      smooth_with(s);
    } else if (kind == k_hke_basic_drag) {
      smooth_with(s);
    }
    HK_outlet_show_double(smoothness_text_field, s);
  } else {
    set_history(k_hke_basic_history_geometry, "Smoothness");
    HKE_begin_change();
    // A typed 1.7 becomes 1 and -0.2 becomes 0. The field and the slider then show the value that
    // is really applied.
    s = s < 0 ? 0 : (s > 1 ? 1 : s);
    HK_outlet_show_double(smoothness_text_field, s);
    if (HK_Slider_Behavior *slider = hke_basic_slider(smoothness_slider)) slider->set_HK_control_value(s);
    smooth_with(s);
  }
  // Smoothing works on the text coder's curve, so the draw part has to fetch the data again, and
  // does so before the change ends.
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  // A smoothed curve can have other bounds, so the bounds fields are read again once the change is
  // complete.
  HK_panel_do(this, "HKE_refresh_all_bounds_fields");
}

// Acts only for mode 1 and does nothing otherwise. Calling it more than once, or after
// HKE_build_tabs, builds nothing new.
extern "C" void HKE_basic_graphic_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_basic_build_information();
}
