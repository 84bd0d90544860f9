/*
 * Edits the validator behind a formatter control from a panel: its prefix and suffix, unit
 * symbols, date format or number settings. HK_begin_with_control loads the template if needed,
 * takes the control's validator as the client, refreshes the labels and presents the panel. After
 * that, an action from a panel control reads its field or menu, changes the client and has the
 * formatter control perform its own action. The base holds the prefix, suffix and unit menus, and
 * the subclasses add their own fields and template. Control and client are set at the start and
 * cleared on close, so an action outside that span finds no validator to change.
 */
#include "engine/panels/hk_formatter_selectors.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cmath>
#include <cstring>

ZQ_DEFINE_CLASS(HK_Formatter_Selector, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HKF_Unit_Formatter_Selector, HK_Formatter_Selector, {}, {})
ZQ_DEFINE_CLASS(HK_Widestring_Formatter_Selector, HK_Formatter_Selector, {}, {})
ZQ_DEFINE_CLASS(HKF_Date_Formatter_Selector, HK_Formatter_Selector, {}, {})
ZQ_DEFINE_CLASS(HK_Number_Formatter_Selector, HK_Formatter_Selector, {}, {})

namespace {
// Null until set_KOT_implementation_class is called; the getter then answers with the base's own
// class record. Setting null brings that fallback back.
ZQ_Class *g_formatter_implementation = nullptr;
}  // namespace

ZQ_Class *HK_Formatter_Selector::get_KOT_implementation_class() {
  return g_formatter_implementation ? g_formatter_implementation : HK_Formatter_Selector::KOF_class_record();
}

void HK_Formatter_Selector::set_KOT_implementation_class(ZQ_Class *cls) { g_formatter_implementation = cls; }

// Acts in phase 1 alone and ties each of the four toolkit interface classes to its engine class.
// The shared base is not registered, as it has no template of its own.
extern "C" void HK_formatter_selectors_class_setup(int32_t phase) {
  if (phase != 1) return;
  KOT_selector_panel_set_implementation_of(HKF_Unit_Formatter_Selector_Interface::KOF_class_record(),
                                           HKF_Unit_Formatter_Selector::KOF_class_record());
  KOT_selector_panel_set_implementation_of(HK_Widestring_Formatter_Selector_Interface::KOF_class_record(),
                                           HK_Widestring_Formatter_Selector::KOF_class_record());
  KOT_selector_panel_set_implementation_of(HKF_Date_Formatter_Selector_Interface::KOF_class_record(),
                                           HKF_Date_Formatter_Selector::KOF_class_record());
  KOT_selector_panel_set_implementation_of(HK_Number_Formatter_Selector_Interface::KOF_class_record(),
                                           HK_Number_Formatter_Selector::KOF_class_record());
}

namespace {

// Prefers the units of the panel's user facility. A panel without a facility, or a facility
// without units, gets one shared instance, made on first use and kept for the rest of the process.
const KOF_Units *formatter_units(KOT_Selector_Panel *panel) {
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(HK_panel_user_facility(panel)))
    if (KOF_Units *units = facility->get_KOT_units()) return units;
  static KOF_Units *shared = (new KOF_Units)->KOF_init();
  return shared;
}

// Only string and number validators are asked for a unit. Any other client, a date validator or
// null included, gives {0, 0}: kind 0 leaves the dimension menus' kinds alone and code 0 reads as
// having no unit.
KOF_Unit client_unit(ZQ_Root *client) {
  if (auto *s = dynamic_cast<KOT_String_Validator *>(client)) return s->get_KOT_dimension_unit();
  if (auto *n = dynamic_cast<KOT_Number_Validator *>(client)) return n->get_KOT_dimension_unit();
  return {0, 0};
}

}  // namespace

// ---- The base ----

HK_Formatter_Selector *HK_Formatter_Selector::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                   uint32_t code) {
  HK_Value_Panel_Interface::KOT_init_with_selector_manager_variant(manager, code);
  client = nullptr;
  // These are kind codes, not menu positions; update_dimension_menu turns them into positions
  // through KOF_unit_kind_index_for_code. They hold until the user picks a dimension or the unit
  // panel takes the client's kind.
  prefix_kind_code = 101;
  // A listed kind of 0 means that no kind's units have been put in the menu yet, so the first
  // opening fills it.
  listed_prefix_kind = 0;
  suffix_kind_code = 1;
  listed_suffix_kind = 0;
  control = nullptr;
  return this;
}

// Takes the same arguments as the initialiser above and only forwards to it, so setup belongs
// there.
HK_Formatter_Selector *HK_Formatter_Selector::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                                       uint32_t code) {
  return KOT_init_with_selector_manager_variant(manager, code);
}

// Ties each control name in the template to the field that holds the control and to the action it
// sends. The names and action strings are matched as text, so renaming one here means renaming it
// in the template or the action as well.
void HK_Formatter_Selector::KOT_register_outlets() {
  HK_Value_Panel_Interface::KOT_register_outlets();
  KOT_Component_Registry *r = KOT_panel_registry(this);
  HK_register_panel_outlet(r, "suggested_prefix_button", &suggested_prefix_button, "HK_apply_suggested_prefix:");
  HK_register_panel_outlet(r, "suggested_suffix_button", &suggested_suffix_button, "HK_apply_suggested_suffix:");
  HK_register_panel_outlet(r, "prefix_text_field", &prefix_field, "HK_take_prefix_text:");
  HK_register_panel_outlet(r, "suffix_text_field", &suffix_field, "HK_take_suffix_text:");
  HK_register_panel_outlet(r, "dimension_prefix_pub", &dimension_prefix_popup, "HK_take_prefix_dimension:");
  HK_register_panel_outlet(r, "unit_prefix_pub", &unit_prefix_popup, "HK_take_prefix_unit:");
  HK_register_panel_outlet(r, "dimension_suffix_pub", &dimension_suffix_popup, "HK_take_suffix_dimension:");
  HK_register_panel_outlet(r, "unit_suffix_pub", &unit_suffix_popup, "HK_take_suffix_unit:");
}

void HK_Formatter_Selector::KOT_configure_controls() {
  HK_update_prefix_dimension_menu();
  for (ZQ_Root *popup : {unit_prefix_popup, unit_suffix_popup})
    if (HK_Popup_Button_Qualifier *p = HK_outlet_popup(popup)) {
      p->set_HK_popup_option(0);
      // Being the delegate is what brings HK_control_did_begin_panel here when a unit menu opens.
      // The units are listed at that point, so the menus need only a placeholder now.
      p->set_HK_delegate(this);
    }
  HK_reset_prefix_unit_menu();
  HK_update_suffix_dimension_menu();
  HK_reset_suffix_unit_menu();
  HK_Value_Panel_Interface::KOT_configure_controls();
}

// Null makes HK_begin_with_control skip loading, so a concrete panel has to name its template.
const char *HK_Formatter_Selector::HK_template_name() { return nullptr; }
ZQ_Root *HK_Formatter_Selector::HK_first_field() { return prefix_field; }

uint8_t HK_Formatter_Selector::KOT_load_interface(KOF_String *template_name) {
  return HK_load_panel_template(this, template_name, "Selector editor tabloid not found.", KOT_PANEL_BACKGROUND_FRAMED,
                                nullptr);
}

// Callers write into the returned string and call no setter afterwards, so their edits rely on the
// getter handing out the validator's own text object. Null without a validator.
KOF_Widestring *HK_Formatter_Selector::client_prefix() {
  auto *v = dynamic_cast<KOT_Validator *>(client);
  return v ? v->get_KOT_prefix_text() : nullptr;
}

KOF_Widestring *HK_Formatter_Selector::client_suffix() {
  auto *v = dynamic_cast<KOT_Validator *>(client);
  return v ? v->get_KOT_suffix_text() : nullptr;
}

// Tells the formatter control that its validator has changed. Does nothing once KOT_close_panel
// has cleared the control.
void HK_Formatter_Selector::perform_action() {
  if (auto *c = dynamic_cast<HK_Control_Qualifier *>(control)) c->HK_perform_action();
}

void HK_Formatter_Selector::refuse(const char *message, ZQ_Root *field) {
  last_message = message;
  HK_panel_report_message(this, message, field);
}

void HK_Formatter_Selector::KOT_update_labels() {
  HK_update_suggested_prefix_button();
  HK_update_suggested_suffix_button();
  HK_update_prefix_field();
  HK_update_suffix_field();
}

// A null text and an empty one are treated alike: the button shows the fallback title and is
// disabled, so there is nothing to apply. Otherwise the text itself is the title and the button is
// enabled.
void HK_Formatter_Selector::update_suggestion_button(ZQ_Root *button, KOF_Widestring *text, const char *none) {
  if (!button) return;
  if (text && text->length) {
    HK_outlet_set_title(button, text);
    HK_outlet_set_enabled(button, 1);
  } else {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring(none));
    HK_outlet_set_title(button, title.get());
    HK_outlet_set_enabled(button, 0);
  }
}

// The base has no separate suggestion and offers the client's present prefix; the unit panel
// replaces this with the validator's suggested text.
void HK_Formatter_Selector::HK_update_suggested_prefix_button() {
  update_suggestion_button(suggested_prefix_button, client_prefix(), "No Preference");
}

void HK_Formatter_Selector::HK_update_suggested_suffix_button() {
  update_suggestion_button(suggested_suffix_button, client_suffix(), "No Preference");
}

void HK_Formatter_Selector::HK_update_prefix_field() { HK_outlet_show_text(prefix_field, client_prefix()); }
void HK_Formatter_Selector::HK_update_suffix_field() { HK_outlet_show_text(suffix_field, client_suffix()); }

void HK_Formatter_Selector::HK_take_prefix_text(ZQ_Root *sender) {
  KOF_Widestring *text = HK_outlet_text(sender ? sender : prefix_field);
  KOF_Widestring *prefix = client_prefix();
  // An empty field is still a text, so it clears the prefix. When the field returns the very
  // object being edited, the text is already in place and the copy is skipped. The action below is
  // sent in either case.
  if (text && prefix && text != prefix) HK_widestring_set(prefix, HK_widestring_utf8(text));
  perform_action();
}

void HK_Formatter_Selector::HK_take_suffix_text(ZQ_Root *sender) {
  KOF_Widestring *text = HK_outlet_text(sender ? sender : suffix_field);
  KOF_Widestring *suffix = client_suffix();
  if (text && suffix && text != suffix) HK_widestring_set(suffix, HK_widestring_utf8(text));
  perform_action();
}

// The sender is the button, whose text is not the prefix, so the field is passed on explicitly.
void HK_Formatter_Selector::HK_apply_suggested_prefix(ZQ_Root *) { HK_take_prefix_text(prefix_field); }
void HK_Formatter_Selector::HK_apply_suggested_suffix(ZQ_Root *) { HK_take_suffix_text(suffix_field); }

void HK_Formatter_Selector::fill_dimension_menu(ZQ_Root *popup) {
  HK_Popup_Button_Qualifier *p = HK_outlet_popup(popup);
  // The menu is filled once; later calls find items in it and leave them and the selection alone.
  if (!p || p->get_HK_item_count()) return;
  KOF_Widestring_List *names = formatter_units(this)->get_KOF_kind_names();
  // Starts at 1, leaving out the kind at index 0, so menu item n stands for kind index n + 1.
  // update_dimension_menu and take_dimension apply the same shift, and all three must change
  // together.
  for (uint32_t i = 1; names && i < names->get_KOF_length(); ++i)
    p->HK_add_item_with_title(names->get_KOF_widestring_list_elements()[i]);
}

void HK_Formatter_Selector::update_dimension_menu(ZQ_Root *popup, uint32_t kind_code) {
  fill_dimension_menu(popup);
  const int32_t index = KOF_unit_kind_index_for_code(kind_code);
  // Kind index 4 selects item 3. An unknown code, or the kind at index 0, has no item and leaves
  // the selection as it was.
  if (index >= 1) HK_outlet_select_index(popup, static_cast<uint32_t>(index - 1));
}

// Stores the chosen kind code only: item 3 gives the code at kind index 4. The unit menu is not
// rebuilt here; on its next opening fill_unit_menu sees that the listed kind differs and lists the
// new units.
void HK_Formatter_Selector::take_dimension(ZQ_Root *popup, uint32_t *kind_code) {
  const uint32_t item = HK_outlet_selected_index(popup);
  if (item == HK_NO_INDEX) return;
  *kind_code = KOF_unit_kind_code_at_index(item + 1);
}

void HK_Formatter_Selector::reset_unit_menu(ZQ_Root *popup) {
  const HK_Popup_Entry entries[] = {{"Unit Symbol", 1, 0}};
  HK_outlet_fill_popup(popup, entries, 1);
}

// Rebuilds the unit menu for a kind, unless that kind is the one already listed, which keeps the
// menu and its selection across openings. `listed` belongs to the prefix or suffix side and is
// updated here.
void HK_Formatter_Selector::fill_unit_menu(ZQ_Root *popup, uint32_t kind_code, uint32_t *listed) {
  HK_Popup_Button_Qualifier *p = HK_outlet_popup(popup);
  // Kind 0 is never recorded as listed, so it is listed whenever asked.
  if (!p || (*listed == kind_code && kind_code != 0)) return;
  p->HK_remove_all_items();
  // Without a dimension there are no units to offer, so the menu gets one entry. The title is set
  // too, to replace whatever an earlier kind left showing.
  if (kind_code == 0) {
    const HK_Popup_Entry entries[] = {{"Dimensionless", 0, 0}};
    HK_outlet_fill_popup(popup, entries, 1);
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring("Dimensionless"));
    p->set_HK_title(title.get());
    return;
  }
  *listed = kind_code;
  // The mode decides the first item: a pull-down menu starts with its title text, another menu
  // with "None" for choosing no unit.
  const bool pulls_down = p->get_HK_popup_mode() == HK_POPUP_PULL_DOWN;
  {
    ZQ_Ref<KOF_Widestring> first(HK_new_widestring(pulls_down ? "Unit Symbol" : "None"));
    p->HK_add_item_with_title(first.get());
    if (pulls_down) p->set_HK_title(first.get());
  }
  const int32_t kind_index = KOF_unit_kind_index_for_code(kind_code);
  const KOF_Units *units = formatter_units(this);
  KOF_Widestring_List *names = units->KOF_unit_names_of_kind(kind_code);
  // The position in the name list is also the unit index used to look up the symbol, so the names
  // must be walked in their own order without skipping any.
  for (uint32_t u = 0; names && u < names->get_KOF_length(); ++u) {
    KOF_Widestring *name = names->get_KOF_widestring_list_elements()[u];
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring(""));
    const uint8_t has_symbol =
        kind_index >= 0 ? units->KOF_append_unit_symbol_kind_unit(title.get(), uint32_t(kind_index), u) : 0;
    // The title so far holds just the symbol. Symbol "m" with the name "meter" becomes "m
    // (meter)"; a unit without a symbol shows its name alone.
    if (has_symbol) HK_widestring_append(title.get(), " (" + HK_widestring_utf8(name) + ")");
    else HK_widestring_set(title.get(), HK_widestring_utf8(name));
    HK_Control_Item *item = p->HK_add_item_with_title(title.get());
    // The condition groups as (has_symbol || !pulls_down). A unit without a symbol is therefore
    // disabled only in a pull-down menu; elsewhere it can be picked, but take_unit then finds no
    // symbol and changes nothing.
    if (item) item->enabled = has_symbol || !pulls_down ? 1 : 0;
  }
}

// Appends the chosen unit's symbol to the prefix or suffix, then shows the result and sends the
// action. It adds to the text and never replaces it: "ab" with the symbol "m" becomes "abm", and
// picking the unit again appends it again.
void HK_Formatter_Selector::take_unit(ZQ_Root *popup, uint32_t kind_code, KOF_Widestring *target, ZQ_Root *field) {
  HK_Popup_Button_Qualifier *p = HK_outlet_popup(popup);
  const uint32_t item = HK_outlet_selected_index(popup);
  if (!p || item == HK_NO_INDEX || !target) return;
  uint32_t unit;
  if (p->get_HK_popup_mode() == HK_POPUP_PULL_DOWN) {
    unit = item;
  } else {
    if (item == 0) return;  // "None"
    // "None" takes item 0, so item 3 is unit 2.
    unit = item - 1;
  }
  const int32_t kind_index = KOF_unit_kind_index_for_code(kind_code);
  if (kind_index < 0) return;
  ZQ_Ref<KOF_Widestring> symbol(HK_new_widestring(""));
  // Returns before the target is touched when the unit has no symbol, so the field stays as it is
  // and no action is sent.
  if (!formatter_units(this)->KOF_append_unit_symbol_kind_unit(symbol.get(), uint32_t(kind_index), unit)) return;
  target->KOF_widestring_append_array(symbol.get());
  HK_outlet_show_text(field, target);
  perform_action();
}

void HK_Formatter_Selector::HK_fill_prefix_dimension_menu() { fill_dimension_menu(dimension_prefix_popup); }
void HK_Formatter_Selector::HK_update_prefix_dimension_menu() {
  update_dimension_menu(dimension_prefix_popup, prefix_kind_code);
}
void HK_Formatter_Selector::HK_fill_prefix_unit_menu() {
  fill_unit_menu(unit_prefix_popup, prefix_kind_code, &listed_prefix_kind);
}
void HK_Formatter_Selector::HK_reset_prefix_unit_menu() { reset_unit_menu(unit_prefix_popup); }
void HK_Formatter_Selector::HK_fill_suffix_dimension_menu() { fill_dimension_menu(dimension_suffix_popup); }
void HK_Formatter_Selector::HK_update_suffix_dimension_menu() {
  update_dimension_menu(dimension_suffix_popup, suffix_kind_code);
}
void HK_Formatter_Selector::HK_fill_suffix_unit_menu() {
  fill_unit_menu(unit_suffix_popup, suffix_kind_code, &listed_suffix_kind);
}
void HK_Formatter_Selector::HK_reset_suffix_unit_menu() { reset_unit_menu(unit_suffix_popup); }
void HK_Formatter_Selector::HK_take_prefix_dimension(ZQ_Root *sender) {
  take_dimension(sender ? sender : dimension_prefix_popup, &prefix_kind_code);
}
void HK_Formatter_Selector::HK_take_suffix_dimension(ZQ_Root *sender) {
  take_dimension(sender ? sender : dimension_suffix_popup, &suffix_kind_code);
}
// Reads the menu from the outlet and not from the sender, since the kind code, target text and
// field passed along must all belong to the same side.
void HK_Formatter_Selector::HK_take_prefix_unit(ZQ_Root *) {
  take_unit(unit_prefix_popup, prefix_kind_code, client_prefix(), prefix_field);
}
void HK_Formatter_Selector::HK_take_suffix_unit(ZQ_Root *) {
  take_unit(unit_suffix_popup, suffix_kind_code, client_suffix(), suffix_field);
}

uint8_t HK_Formatter_Selector::HK_present_for_control(ZQ_Root *behaviour) { return HK_begin_with_control(behaviour); }

// Returns 0 for anything but a formatter behaviour, otherwise the result of presenting. Can be
// called again for another control: the template stays loaded while control, client and labels are
// set anew.
uint8_t HK_Formatter_Selector::HK_begin_with_control(ZQ_Root *formatter_control) {
  auto *c = dynamic_cast<HK_Formatter_Behavior *>(formatter_control);
  if (!c) return 0;
  // A panel has no background until its template is loaded, so this loads it on first use only.
  if (!HK_panel_background(this) && HK_template_name()) {
    ZQ_Ref<KOF_String> name(KOF_new_string(HK_template_name()));
    KOT_load_interface(name.get());
  }
  // Control and client must be in place before KOT_update_labels, which fills the fields from the
  // client.
  control = c;
  client = c->get_HK_format_client();
  KOT_update_labels();
  const uint8_t presented = HK_present_value_panel(this, c, HK_first_field());
  // The control's session begins only when the panel was really presented; KOT_close_panel ends
  // it.
  if (presented == 1) c->HK_begin_panel_session();
  return presented;
}

uint8_t HK_Formatter_Selector::KOT_finish_panel() { return HK_finish_value_panel(this); }

void HK_Formatter_Selector::KOT_close_panel() {
  // Holds a reference until the method returns, so the panel stays alive even if ending the
  // session or closing drops the last other one.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  auto *c = dynamic_cast<HK_Control_Qualifier *>(control);
  // Cleared before the session ends, so a call back into the panel from there finds no control or
  // client. The local `c` still reaches the control, and a second close finds null and does not
  // end the session twice.
  control = nullptr;
  client = nullptr;
  if (c) c->HK_end_panel_session();
  HK_close_value_panel(this);
}

// Ignores null and any control other than the one being served, so a control that has lost the
// panel to another cannot dismiss it.
void HK_Formatter_Selector::HK_dismiss_for_control(ZQ_Root *formatter_control) {
  if (!formatter_control || formatter_control != control) return;
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// These panels leave text validation alone: the result is 0 for any text, and the message writer
// below leaves its string unchanged. Bad values are refused in the HK_take methods instead.
uint32_t HK_Formatter_Selector::KOT_validate_text_for_control(KOF_Widestring *, ZQ_Root *) { return 0; }
void HK_Formatter_Selector::KOT_write_validation_message_for_control(KOF_Widestring *, ZQ_Root *) {}

void HK_Formatter_Selector::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // A unit menu missing from the template leaves its outlet null, and a null behaviour would match
  // it in the comparisons below.
  if (!behaviour) return;
  // The caller may be the outlet itself or the popup behaviour found through it, so both are
  // compared. Other controls are ignored.
  if (behaviour == unit_prefix_popup || behaviour == static_cast<ZQ_Root *>(HK_outlet_popup(unit_prefix_popup)))
    HK_fill_prefix_unit_menu();
  else if (behaviour == unit_suffix_popup || behaviour == static_cast<ZQ_Root *>(HK_outlet_popup(unit_suffix_popup)))
    HK_fill_suffix_unit_menu();
}

uint8_t HK_Formatter_Selector::HK_control_will_show_item_at_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

void HK_Formatter_Selector::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// ---- Units ----

const char *HKF_Unit_Formatter_Selector::HK_template_name() { return "HKF_Unit_Formatter_Selector"; }

void HKF_Unit_Formatter_Selector::KOT_update_labels() {
  const KOF_Unit unit = client_unit(client);
  // Both menus start at the kind of the client's own unit, since affixes usually need symbols of
  // that dimension. Kind 0 keeps the earlier choice. The menus are selected again below because
  // the base's refresh does not touch them.
  if (unit.kind) prefix_kind_code = suffix_kind_code = unit.kind;
  HK_Formatter_Selector::KOT_update_labels();
  HK_update_prefix_dimension_menu();
  HK_update_suffix_dimension_menu();
}

void HKF_Unit_Formatter_Selector::HK_update_suggested_prefix_button() {
  auto *s = dynamic_cast<KOT_String_Validator *>(client);
  // The fallback title tells two cases apart: "No Unit" when the client's unit code is 0, "No
  // Suggestion" when it has a unit but no suggested text. Only string validators offer
  // suggestions, so a number client always gets a fallback.
  update_suggestion_button(suggested_prefix_button, s ? s->get_KOT_suggested_prefix_text() : nullptr,
                           client_unit(client).code ? "No Suggestion" : "No Unit");
}

void HKF_Unit_Formatter_Selector::HK_update_suggested_suffix_button() {
  auto *s = dynamic_cast<KOT_String_Validator *>(client);
  update_suggestion_button(suggested_suffix_button, s ? s->get_KOT_suggested_suffix_text() : nullptr,
                           client_unit(client).code ? "No Suggestion" : "No Unit");
}

// Records the choice, 1 for the prefix and 2 for the suffix, instead of copying text as the base
// does. The action is sent before the dismissal because closing clears the control it goes to.
void HKF_Unit_Formatter_Selector::HK_apply_suggested_prefix(ZQ_Root *) {
  if (auto *s = dynamic_cast<KOT_String_Validator *>(client)) s->set_KOT_suggestion_choice(1);
  perform_action();
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

void HKF_Unit_Formatter_Selector::HK_apply_suggested_suffix(ZQ_Root *) {
  if (auto *s = dynamic_cast<KOT_String_Validator *>(client)) s->set_KOT_suggestion_choice(2);
  perform_action();
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// The template name begins with HKF_ although the class name does not, so it cannot be derived
// from the class.
const char *HK_Widestring_Formatter_Selector::HK_template_name() { return "HKF_Widestring_Formatter_Selector"; }

// ---- Dates ----

namespace {
// Titles and the format texts below are matched by position, which is also the menu item number.
// HK_choose_format_item and HK_update_format_menu rely on 0 being automatic, 6 the quarter and 7
// custom, so a reordering must reach them too.
const char *const k_date_format_titles[8] = {"Automatic",  "MM/DD/YYYY HH:MM:SS",    "MM/DD/YYYY",   "Year",
                                             "Month Year", "Abbreviated Month Year", "Quarter Year", "Custom"};
// Items 0 and 7 are both empty: the first means no format, the last has no fixed text. Item 6
// holds only a space and the year, as the quarter is switched on separately with the prefix "Q".
const char *const k_date_format_texts[8] = {"", "%m/%d/%Y %H:%M:%S", "%m/%d/%Y", "%Y", "%B %Y", "%b %Y", " %Y", ""};
}  // namespace

HKF_Date_Formatter_Selector *HKF_Date_Formatter_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  HK_Formatter_Selector::KOT_init_with_selector_manager_variant(manager, code);
  // The panel owns both lists and releases them in its destructor. format_texts keeps the menu's
  // order, so a match at index i is menu item i.
  format_titles = static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(8));
  format_texts = (new KOF_String_List)->KOF_init_with_capacity(8);
  for (uint32_t i = 0; i < 8; ++i) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring(k_date_format_titles[i]));
    format_titles->KOF_widestring_list_append_element(title.get());
    ZQ_Ref<KOF_String> text(KOF_new_string(k_date_format_texts[i]));
    format_texts->KOF_string_list_append_element(text.get());
  }
  return this;
}

HKF_Date_Formatter_Selector::~HKF_Date_Formatter_Selector() {
  ZQ_RELEASE(format_titles);
  ZQ_RELEASE(format_texts);
}

const char *HKF_Date_Formatter_Selector::HK_template_name() { return "HKF_Date_Formatter_Selector"; }
ZQ_Root *HKF_Date_Formatter_Selector::HK_first_field() { return format_field; }

void HKF_Date_Formatter_Selector::KOT_register_outlets() {
  HK_Formatter_Selector::KOT_register_outlets();
  KOT_Component_Registry *r = KOT_panel_registry(this);
  HK_register_panel_outlet(r, "append_second_button", &append_second_button, "HK_take_append_second:");
  HK_register_panel_outlet(r, "insert_quarter_button", &insert_quarter_button, "HK_take_insert_quarter:");
  HK_register_panel_outlet(r, "format_text_field", &format_field, "HK_take_format_text:");
  HK_register_panel_outlet(r, "format_menu_pub", &format_popup, "HK_take_format_menu:");
}

void HKF_Date_Formatter_Selector::KOT_configure_controls() {
  HK_Popup_Entry entries[8];
  for (uint32_t i = 0; i < 8; ++i) entries[i] = {k_date_format_titles[i], uint8_t(i == 7 ? 0 : 1), 0};
  HK_outlet_fill_popup(format_popup, entries, 8);
  HK_Formatter_Selector::KOT_configure_controls();
}

void HKF_Date_Formatter_Selector::KOT_update_labels() {
  HK_Formatter_Selector::KOT_update_labels();
  HK_update_format_menu();
  HK_update_append_second_button();
  HK_update_insert_quarter_button();
  HK_update_format_field();
}

// Finds the menu item from the client's format by exact comparison: "%Y" gives item 3, " %Y" with
// its leading space item 6, and "%d.%m" matches nothing and stays at 7, custom.
void HKF_Date_Formatter_Selector::HK_update_format_menu() {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  KOF_String *format = d ? d->get_KOF_format() : nullptr;
  const std::string text = format ? KOF_text(format) : std::string();
  uint32_t item = 7;
  // Checked before the loop because two entries have empty texts; an empty or absent format means
  // automatic.
  if (text.empty()) item = 0;
  else
    for (uint32_t i = 0; i < 8; ++i)
      if (KOF_text(format_texts->get_KOF_string_list_elements()[i]) == text) {
        item = i;
        break;
      }
  selected_format_item = item;
  HK_outlet_select_index(format_popup, item);
}

void HKF_Date_Formatter_Selector::HK_update_append_second_button() {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  HK_outlet_set_state(append_second_button, d ? d->get_KOF_shows_fraction() : 0);
}

void HKF_Date_Formatter_Selector::HK_update_insert_quarter_button() {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  HK_outlet_set_state(insert_quarter_button, d ? d->get_KOT_inserts_quarter() : 0);
}

void HKF_Date_Formatter_Selector::HK_update_format_field() {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  KOF_String *format = d ? d->get_KOF_format() : nullptr;
  ZQ_Ref<KOF_Widestring> text(HK_new_widestring(format ? KOF_text(format) : std::string()));
  HK_outlet_show_text(format_field, text.get());
}

void HKF_Date_Formatter_Selector::HK_take_append_second(ZQ_Root *sender) {
  if (auto *d = dynamic_cast<KOT_Date_Validator *>(client))
    d->set_KOF_shows_fraction(HK_outlet_state(sender ? sender : append_second_button));
  perform_action();
}

void HKF_Date_Formatter_Selector::HK_take_insert_quarter(ZQ_Root *sender) {
  if (auto *d = dynamic_cast<KOT_Date_Validator *>(client))
    d->set_KOT_inserts_quarter(HK_outlet_state(sender ? sender : insert_quarter_button));
  perform_action();
}

void HKF_Date_Formatter_Selector::HK_take_format_text(ZQ_Root *sender) {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  KOF_Widestring *text = HK_outlet_text(sender ? sender : format_field);
  KOF_String *format = d ? d->get_KOF_format() : nullptr;
  // An empty format is reached through the menu's "Automatic" entry, not by typing. The refusal
  // puts the validator's format back in the field and sends no action.
  if (!text || text->length == 0) {
    refuse("The format string must not be empty.\n", format_field);
    HK_update_format_field();
    return;
  }
  if (format) {
    const std::string utf8 = HK_widestring_utf8(text);
    // The format string is rewritten in place: emptied, then filled with the UTF-8 bytes, whose
    // count can exceed the number of characters typed.
    format->set_KOF_length(0);
    format->KOF_append_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
  }
  // Typing may turn one menu entry into another: "%B %Y" selects item 4, an unlisted format item
  // 7. Prefix, suffix and the two switches keep their values, unlike a choice from the menu.
  HK_update_format_menu();
  perform_action();
}

void HKF_Date_Formatter_Selector::HK_take_format_menu(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender ? sender : format_popup);
  if (item != HK_NO_INDEX) HK_choose_format_item(item);
}

void HKF_Date_Formatter_Selector::HK_choose_format_item(uint32_t item) {
  auto *d = dynamic_cast<KOT_Date_Validator *>(client);
  // Items 0 to 6 set the format, affixes and switches together. Item 7, custom, writes nothing to
  // the validator and leaves the present format as a starting point for editing.
  if (d && item <= 6) {
    KOF_String *format = d->get_KOF_format();
    if (format) {
      format->set_KOF_length(0);
      const char *text = k_date_format_texts[item];
      format->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
    }
    // Item 6 leaves the format " %Y", the prefix "Q", an empty suffix and the quarter switch on.
    // The other items clear the prefix and the switch, so no "Q" remains after moving away from
    // the quarter format.
    HK_widestring_set(client_prefix(), item == 6 ? "Q" : "");
    HK_widestring_set(client_suffix(), "");
    d->set_KOF_shows_fraction(0);
    d->set_KOT_inserts_quarter(item == 6 ? 1 : 0);
  }
  selected_format_item = item;
  HK_update_format_field();
  HK_update_append_second_button();
  HK_update_insert_quarter_button();
  HK_update_prefix_field();
  HK_update_suffix_field();
  perform_action();
}

// ---- Numbers ----

HK_Number_Formatter_Selector *HK_Number_Formatter_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  HK_Formatter_Selector::KOT_init_with_selector_manager_variant(manager, code);
  quantity_label = format_type_popup = precision_field = scale_field = offset_field = nullptr;
  // Owned by the panel and rewritten for each client by HK_update_quantity_label; the destructor
  // releases it.
  quantity_text = HK_new_widestring("");
  return this;
}

HK_Number_Formatter_Selector::~HK_Number_Formatter_Selector() { ZQ_RELEASE(quantity_text); }

const char *HK_Number_Formatter_Selector::HK_template_name() { return "HKF_Number_Formatter_Selector"; }
ZQ_Root *HK_Number_Formatter_Selector::HK_first_field() { return precision_field; }

void HK_Number_Formatter_Selector::KOT_register_outlets() {
  HK_Formatter_Selector::KOT_register_outlets();
  KOT_Component_Registry *r = KOT_panel_registry(this);
  HK_register_panel_outlet(r, "quantity_type_label", &quantity_label, nullptr);
  HK_register_panel_outlet(r, "format_type_pub", &format_type_popup, "HK_take_format_type:");
  HK_register_panel_outlet(r, "precision_text_field", &precision_field, "HK_take_precision:");
  HK_register_panel_outlet(r, "scale_text_field", &scale_field, "HK_take_scale:");
  HK_register_panel_outlet(r, "offset_text_field", &offset_field, "HK_take_offset:");
}

// Number types 1, 2 and 3 are menu items 0, 1 and 2. Any other type, including the 0 used when
// there is no number client, shows item 0.
uint32_t HK_Number_Formatter_Selector::HK_item_for_format_kind(uint32_t kind) {
  return kind == 3 ? 2 : kind == 2 ? 1 : 0;
}

// The inverse of HK_item_for_format_kind for items 0 to 2; any other item gives type 1.
uint32_t HK_Number_Formatter_Selector::HK_format_kind_for_item(uint32_t item) {
  return item == 2 ? 3 : item == 1 ? 2 : 1;
}

void HK_Number_Formatter_Selector::KOT_update_labels() {
  HK_Formatter_Selector::KOT_update_labels();
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  HK_outlet_select_index(format_type_popup, HK_item_for_format_kind(n ? n->get_KOT_number_type() : 0));
  HK_update_quantity_label();
  HK_update_precision_field();
  HK_update_scale_field();
  HK_update_offset_field();
}

void HK_Number_Formatter_Selector::HK_update_quantity_label() {
  const KOF_Unit unit = client_unit(client);
  // Code 0 means that the client has no unit, so there is no name to look up.
  if (unit.code) {
    KOF_Widestring *name = formatter_units(this)->KOF_unit_name(unit);
    HK_widestring_set(quantity_text, "The intrinsic unit is " + HK_widestring_utf8(name));
  } else {
    HK_widestring_set(quantity_text, "The number is unitless");
  }
  HK_outlet_show_text(quantity_label, quantity_text);
}

void HK_Number_Formatter_Selector::HK_update_precision_field() {
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  if (auto *field = dynamic_cast<KOI_Control *>(precision_field)) field->KOI_update_to_unsigned_value(n ? n->get_KOF_decimals() : 0);
}

void HK_Number_Formatter_Selector::HK_update_scale_field() {
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  HK_outlet_show_double(scale_field, n ? n->get_KOT_scale() : 0);
}

void HK_Number_Formatter_Selector::HK_update_offset_field() {
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  HK_outlet_show_double(offset_field, n ? n->get_KOT_offset() : 0);
}

void HK_Number_Formatter_Selector::HK_take_format_type(ZQ_Root *sender) {
  const uint32_t item = HK_outlet_selected_index(sender ? sender : format_type_popup);
  if (auto *n = dynamic_cast<KOT_Number_Validator *>(client)) n->set_KOT_number_type(HK_format_kind_for_item(item));
  perform_action();
}

void HK_Number_Formatter_Selector::HK_take_precision(ZQ_Root *sender) {
  const int32_t p = HK_outlet_integer(sender ? sender : precision_field);
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  // Accepts 0 to 13. The value is read as signed so that -1 is caught here; converted to unsigned
  // first, it would become 4294967295. A refusal restores the field from the validator and sends
  // no action.
  if (p < 0 || p > 13) {
    refuse("Precision must be greater than or equal to zero and less than 14.\n", precision_field);
    HK_update_precision_field();
    return;
  }
  if (n) n->set_KOF_decimals(static_cast<uint32_t>(p));
  perform_action();
}

void HK_Number_Formatter_Selector::HK_take_scale(ZQ_Root *sender) {
  const double scale = HK_outlet_double(sender ? sender : scale_field);
  auto *n = dynamic_cast<KOT_Number_Validator *>(client);
  // The finite check is needed beside the zero check because a NaN compares unequal to 0.0 and
  // would pass it. Both cases give the same message and put the old scale back.
  if (scale == 0.0 || !std::isfinite(scale)) {
    refuse("The scale is not allowed to be zero.\n", scale_field);
    HK_update_scale_field();
    return;
  }
  if (n) n->set_KOT_scale(scale);
  perform_action();
}

// Zero is an ordinary offset, so unlike the scale this has no refusal.
void HK_Number_Formatter_Selector::HK_take_offset(ZQ_Root *sender) {
  const double offset = HK_outlet_double(sender ? sender : offset_field);
  if (auto *n = dynamic_cast<KOT_Number_Validator *>(client)) n->set_KOT_offset(offset);
  perform_action();
}
