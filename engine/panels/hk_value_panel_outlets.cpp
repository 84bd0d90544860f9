/*
 * Gives value panels one way to work with their outlets, numbers and presentation. An outlet may
 * be an interface-kit control, a control behaviour or a public graphic that carries one; the
 * HK_outlet functions test for the kit control first and then fall back to the behaviour or label
 * where the operation has such a form. The number functions share one set of kind codes to
 * convert, round and explain values that are stored in one unit and shown in another. The last
 * part presents, finishes and closes a panel through its background, and fills pop-ups and
 * registers outlets for it.
 */
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"

#include <cmath>
#include <cstring>

namespace {

// Accepts the behaviour itself or the public graphic that carries it, so callers need not know
// which one the outlet received. Null for anything else, a null outlet included.
HK_Control_Qualifier *outlet_behaviour(ZQ_Root *outlet) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(outlet)) return behaviour;
  auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
  return p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr;
}

}  // namespace

void HK_outlet_set_enabled(ZQ_Root *outlet, uint8_t enabled) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->set_KOI_is_enabled(enabled);
  else if (HK_Control_Qualifier *b = outlet_behaviour(outlet)) b->set_HK_control_enabled(enabled);
}

void HK_outlet_set_title(ZQ_Root *outlet, KOF_Widestring *title) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->KOI_update_to_widestring_value(title);
  else if (auto *button = dynamic_cast<HK_Button_Behavior *>(outlet_behaviour(outlet))) button->set_HK_title(title);
}

void HK_outlet_set_state(ZQ_Root *outlet, uint8_t state) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->KOI_update_to_integer_value(state);
  else if (auto *button = dynamic_cast<HK_Button_Behavior *>(outlet_behaviour(outlet))) button->HK_update_state(state);
}

uint8_t HK_outlet_state(ZQ_Root *outlet) {
  // A kit control's value is reduced to 0 or 1, while a button's state is returned as the button
  // holds it.
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) return control->KOI_integer_value() ? 1 : 0;
  if (auto *button = dynamic_cast<HK_Button_Behavior *>(outlet_behaviour(outlet))) return button->get_HK_state();
  return 0;
}

void HK_outlet_show_text(ZQ_Root *outlet, KOF_Widestring *text) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->KOI_update_to_widestring_value(text);
  else HK_outlet_show_label_text(outlet, text, 0);
}

// The result tells whether the outlet is a label, not whether its text changed: 1 also comes back
// when there is no text to copy. 0 means the outlet has no label source.
uint8_t HK_outlet_show_label_text(ZQ_Root *outlet, KOF_Widestring *text, uint32_t width_kind) {
  auto *graphic = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  KOT_Graphic_Master *master = graphic ? graphic->get_KOT_graphic_master() : nullptr;
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->get_KOT_source_part()) : nullptr;
  if (!source) return 0;
  if (!source->text || !text) return 1;
  // The order matters: the bounds are measured from the new text, the drawing part then takes over
  // the source's data, and only then is the frame displayed again. The text is copied into the
  // label's own string, so the caller keeps its own.
  source->text->KOF_widestring_copy_from(text);
  source->HK_update_text_bounds(width_kind);
  if (master->get_HK_draw_part()) master->get_HK_draw_part()->HK_pull_source_data();
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  // A graphic inside another is displayed through its owner's widget; one without an owner uses
  // its own.
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : master->get_KOT_widget());
  HK_page_display_graphic_frame(view ? view->get_KOT_page_layer() : nullptr, master);
  return 1;
}

// Only kit controls take a number; a label or a button is left unchanged.
void HK_outlet_show_double(ZQ_Root *outlet, double value) {
  if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->KOI_update_to_double_value(value);
}

// Null means the outlet is not a kit control. The number readers below return 0 in that case,
// which cannot be told from a real zero.
KOF_Widestring *HK_outlet_text(ZQ_Root *outlet) {
  auto *control = dynamic_cast<KOI_Control *>(outlet);
  return control ? control->KOI_widestring_value() : nullptr;
}

double HK_outlet_double(ZQ_Root *outlet) {
  auto *control = dynamic_cast<KOI_Control *>(outlet);
  return control ? control->KOI_double_value() : 0.0;
}

int32_t HK_outlet_integer(ZQ_Root *outlet) {
  auto *control = dynamic_cast<KOI_Control *>(outlet);
  return control ? control->KOI_integer_value() : 0;
}

void HK_outlet_set_tint(ZQ_Root *outlet, uint32_t tint) {
  auto *view = dynamic_cast<KOI_View *>(outlet);
  if (!view) return;
  // Any tint other than yellow or cyan gives white, so such a value also takes a former tint away.
  KOI_Color *color = tint == HK_FIELD_TINT_YELLOW ? KOI_Color::KOI_yellow_color()
                     : tint == HK_FIELD_TINT_CYAN ? KOI_Color::KOI_cyan_color()
                                                  : KOI_Color::KOI_white_color();
  view->KOI_update_background_color(color);
}

void HK_widestring_set(KOF_Widestring *string, std::string_view utf8) {
  if (string) string->KOF_set_from_utf8(utf8);
}

void HK_widestring_append(KOF_Widestring *string, std::string_view utf8) {
  if (!string || utf8.empty()) return;
  bool plain = true;
  // The cast is needed because char may be signed: a byte such as 0xC3 would then be negative and
  // pass as plain.
  for (char c : utf8) plain = plain && static_cast<unsigned char>(c) < 0x80;
  if (plain) {
    string->KOF_append_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
    return;
  }
  // Beyond ASCII one character takes several bytes ("é" is C3 A9), so the text must be decoded
  // first instead of being appended byte by byte.
  KOF_Widestring *tail = (new KOF_Widestring)->KOF_init_from_utf8(utf8);
  string->KOF_widestring_append_array(tail);
  tail->KOF_release();
}

std::string HK_widestring_utf8(const KOF_Widestring *string) { return string ? string->KOF_utf8_value() : std::string(); }

// The caller owns the string returned and must release it, as HK_outlet_fill_popup does. Empty
// text gives an empty string, not null.
KOF_Widestring *HK_new_widestring(std::string_view utf8) {
  KOF_Widestring *string = (new KOF_Widestring)->KOF_init_with_capacity(0);
  HK_widestring_append(string, utf8);
  return string;
}

ZQ_Root *HK_panel_user_facility(KOT_Selector_Panel *panel) {
  KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr;
  return manager ? manager->get_KOT_user_facility() : nullptr;
}

KOT_Application_Edit_Object *HK_panel_application_edit(KOT_Selector_Panel *panel) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(panel));
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Without an application companion the message is dropped silently. The string is made only after
// that check and is released once the report returns.
void HK_panel_report_message(KOT_Selector_Panel *panel, const char *message, ZQ_Root *view) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(panel));
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion) return;
  KOF_String *text = KOF_new_string(message);
  companion->KOT_report_message_at_view(text, view);
  text->KOF_release();
}

// The kinds used here are those of HK_value_for_kind, and the ranges quoted are in shown units: a
// percentage stored as 0 to 1 is described as 0 to 100.
const char *HK_number_kind_message(uint32_t kind) {
  switch (kind) {
    case 3: return "The new value must be a valid whole number.\n";
    case 4: case 10: return "The new value must be a valid percentage decimal number between 0 and 100.\n";
    case 5: return "The new value must be a valid whole hexidecimal number.\n";
    case 6: return "The new value must be a valid whole hexidecimal number between 0 and ff.\n";
    case 7: return "The new value must be a valid whole decimal number between 0 and 255.\n";
    case 8: return "The new value must be a valid decimal number between 0 and 360 in units of degrees.\n";
    default: return "The new value must be a valid decimal number.\n";
  }
}

namespace {
// One degree in radians and its reciprocal; they must stay a matching pair so that an angle
// converted both ways comes back the same but for rounding.
constexpr double k_degree = 0.0174532925199433;
constexpr double k_degrees_per_radian = 57.29577951308231;
}  // namespace

// From the stored value to the one shown: 0.25 of kind 4 gives 25, 1.0 of kind 7 gives 255, and pi
// radians of kind 8 give 180. Other kinds are shown as stored.
double HK_value_for_kind(uint32_t kind, double value) {
  switch (kind) {
    case 4: case 10: return value * 100.0;
    case 6: case 7: return value * 255.0;
    case 8: return value * k_degrees_per_radian;
    default: return value;
  }
}

// The inverse of HK_value_for_kind, for a value the user typed: 25 of kind 4 gives 0.25 and 51 of
// kind 7 gives 0.2. A kind added to one function must be added to the other.
double HK_value_from_kind(uint32_t kind, double value) {
  switch (kind) {
    case 4: case 10: return value / 100.0;
    case 6: case 7: return value / 255.0;
    case 8: return value * k_degree;
    default: return value;
  }
}

// Takes and returns a stored value, but rounds to a whole unit as shown. For kind 4, 0.256 becomes
// 25.6, then 26, and returns as 0.26; for kind 7, 0.5 becomes 127.5, then 128, and returns as
// 128/255. Halves go upwards, so -2.5 of kind 5 gives -2. The increment counts only for the kinds
// without a case of their own.
double HK_round_by_kind(uint32_t kind, double x, double increment) {
  switch (kind) {
    case 4: case 10: return std::floor(x * 100.0 + 0.5) / 100.0;
    case 5: return std::floor(x + 0.5);
    case 6: case 7: return std::floor(x * 255.0 + 0.5) / 255.0;
    case 8: return std::floor(x * k_degrees_per_radian + 0.5) * k_degree;
    default:
      // No increment to round to: the value stays as it is (never NaN).
      if (increment == 0.0 || !std::isfinite(increment)) return x;
      // With an increment of 0.25, 0.6 gives 2.4 steps, rounded to 2, and so 0.5.
      return std::floor(x / increment + 0.5) * increment;
  }
}

// Wrapping jumps to the opposite end and does not carry the excess over: in 0 to 360, 370 gives 0,
// not 10, and -5 gives 360. A value equal to either limit stays, and NaN passes through because
// every comparison with it is false.
double HK_wrap_or_clamp(double x, double minimum, double maximum, uint8_t wraps) {
  if (wraps) {
    if (x < minimum) return maximum;
    if (x > maximum) return minimum;
    return x;
  }
  if (x < minimum) return minimum;
  if (x > maximum) return maximum;
  return x;
}

// 0 for a formatter that is no number validator; the kind functions above treat 0 as a plain
// decimal number.
uint32_t HK_formatter_number_kind(ZQ_Root *formatter) {
  auto *validator = dynamic_cast<KOT_Number_Validator *>(formatter);
  return validator ? validator->get_KOT_number_type() : 0;
}

uint32_t HK_formatter_result_status(ZQ_Root *formatter) {
  auto *number = dynamic_cast<KOF_Number_Formatter *>(formatter);
  return number ? number->get_KOF_result_status() : 0;
}

// ---- Presenting ----

namespace {

// The page inside the panel's own view, not the page the panel is opened for, which
// HK_present_value_panel gets from the run place.
KOT_Page_Layer *own_page(KOT_Selector_Panel *panel) {
  KOT_View_Master *master = panel ? HK_panel_view_master(panel->get_KOT_panel_view()) : nullptr;
  return master ? master->get_KOT_page_layer() : nullptr;
}

}  // namespace

// Returns 0 when the panel has no background, otherwise the background's own answer, where 1 means
// presented. With any other answer the focus, the panel's subject and the page's input selector
// are left untouched.
uint8_t HK_present_value_panel(KOT_Selector_Panel *panel, ZQ_Root *behaviour, ZQ_Root *first_field) {
  HKF_Selector_Inspector_Background *owner = HK_panel_background(panel);
  if (!owner) return 0;
  if (KOT_Page_Layer *page = own_page(panel)) {
    // The panel's page gets its theme and selector manager before it is presented.
    page->KOT_update_interface_theme();
    page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()));
  }
  const HK_Panel_Run_Place place = HK_panel_run_place(behaviour);
  owner->KOT_adopt_controls_context_for(place.document, panel->get_KOT_controls_context());
  const uint8_t presented = owner->KOT_present_at_in_view_mode(place.control_graphic, place.host_view, 1);
  if (presented != 1) return presented;
  auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(panel));
  ZQ_Root *traits = facility ? facility->get_KOT_client_traits() : nullptr;
  // Starts at 0, so the first field gets the focus unless the client traits answer otherwise.
  uint8_t suppress = 0;
  KOT_send_for(traits, "get_KOT_does_suppress_auto_focus", 'C', &suppress);
  if (first_field && !suppress)
    if (auto *field = dynamic_cast<KOI_View *>(first_field))
      if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
  // The subject is set before the panel becomes the input selector, so that the page never has a
  // selector here with an outdated subject. This page is the one the control sits on, not the
  // panel's own.
  panel->subject = place.widget;
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(place.page)) page->set_KOT_input_selector(panel);
  return 1;
}

// Selectors opened from the panel's own page are dismissed before the panel closes. Adopting the
// controls context for no document then undoes the adoption made when it was presented.
void HK_close_value_panel(KOT_Selector_Panel *panel) {
  if (KOT_Page_Layer *page = own_page(panel)) page->KOT_dismiss_selectors();
  if (HKF_Selector_Inspector_Background *owner = HK_panel_background(panel)) {
    owner->KOT_close_panel();
    owner->KOT_adopt_controls_context_for(nullptr, panel->get_KOT_controls_context());
  }
}

// Ends the editing in the panel's fields but leaves the panel open. 0 means there is no
// background; a panel with a background but no page still gives 1.
uint8_t HK_finish_value_panel(KOT_Selector_Panel *panel) {
  if (!HK_panel_background(panel)) return 0;
  if (KOT_Page_Layer *page = own_page(panel)) page->KOT_end_input_editing();
  return 1;
}

// ---- Pop-ups ----

HK_Popup_Button_Qualifier *HK_outlet_popup(ZQ_Root *outlet) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(outlet_behaviour(outlet));
}

// Replaces whatever the pop-up held, so a count of 0 leaves it empty. Entries are added in order,
// which lets callers use the position in the array as the index for HK_outlet_select_index.
void HK_outlet_fill_popup(ZQ_Root *outlet, const HK_Popup_Entry *entries, uint32_t count) {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet);
  if (!popup) return;
  popup->HK_remove_all_items();
  for (uint32_t i = 0; i < count; ++i) {
    KOF_Widestring *title = HK_new_widestring(entries[i].title);
    HK_Control_Item *item = popup->HK_add_item_with_title(title);
    title->KOF_release();
    if (!item) continue;
    item->enabled = entries[i].enabled;
    item->set_HK_state(entries[i].state);
  }
}

uint32_t HK_outlet_selected_index(ZQ_Root *outlet) {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet);
  // HK_NO_INDEX marks an outlet without a pop-up, since 0 is a valid choice.
  return popup ? popup->get_HK_selected_index() : HK_NO_INDEX;
}

void HK_outlet_select_index(ZQ_Root *outlet, uint32_t index) {
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet)) popup->HK_select_item_at_index(index);
}

// Registers the address of the outlet, not its value: a binder such as HK_Template_Outlet_Binder
// writes the object there when the named graphic is connected, so the variable must still exist
// then. A null action registers an outlet that sends nothing; the name must be a zero-terminated
// string.
void HK_register_panel_outlet(KOT_Component_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action(name, static_cast<uint32_t>(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}
