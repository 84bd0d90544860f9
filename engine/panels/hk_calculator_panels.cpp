/*
 * Builds a formula as text from key presses, evaluates it as it is edited through an HK_Formula,
 * and hands the result to the control the panel serves. Keys change the string that insertion_text
 * points at and then call HK_refresh_entry, which shows entry_text and evaluates it; the outcome
 * sets value, the field's tint and the equals key. Equals sends value to a stepper control or, in
 * formula-text mode, the entry's text to text_client. The scientific panel adds function wrapping,
 * a memory and two-operand keys that rebuild entry_text from separate operand strings. Opening
 * records the served control, loads the template if needed and runs KOT_update_labels before
 * anything is shown.
 */
#include "engine/panels/hk_calculator_panels.h"
#include "toolkit/kit/koi_control.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "engine/parts/hk_formula.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <random>

ZQ_DEFINE_CLASS(HK_Calculator_Panel, HK_Value_Panel_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Scientific_Calculator_Panel, HK_Calculator_Panel, {}, {})

extern "C" void HK_calculator_panels_class_setup(int32_t phase) {
  // The pairing is made in phase 1 alone; calls for other phases do nothing.
  if (phase != 1) return;
  // Ties each interface class to the class that implements it, so code that knows just the
  // interface can still get a working panel.
  KOT_selector_panel_set_implementation_of(HK_Calculator_Panel_Interface::KOF_class_record(),
                                           HK_Calculator_Panel::KOF_class_record());
  KOT_selector_panel_set_implementation_of(HK_Scientific_Calculator_Panel_Interface::KOF_class_record(),
                                           HK_Scientific_Calculator_Panel::KOF_class_record());
}

namespace {

// Formats a number for the entry, the info label and the memory messages, so the same value reads
// alike in all of them.
std::string pretty(double value) {
  char text[64] = {};
  QC_pretty_format_double(text, value);
  return text;
}

// A null recorder and a recorder without text both give an empty string, which HK_evaluate_entry
// takes as the sign to show its own general message.
std::string fault_text(KOM_Fault_Recorder *list) {
  return list && list->text ? KOF_text(list->text) : std::string();
}

// The index is the digit itself. KOT_register_outlets walks this table, k_digit_actions and
// digit_buttons with one index, so all three must keep the same order.
const char *const k_digit_names[10] = {"zero_button", "one_button", "two_button",   "three_button", "four_button",
                                       "five_button", "six_button", "seven_button", "eight_button", "nine_button"};
const char *const k_digit_actions[10] = {"HK_key_0:", "HK_key_1:", "HK_key_2:", "HK_key_3:", "HK_key_4:",
                                         "HK_key_5:", "HK_key_6:", "HK_key_7:", "HK_key_8:", "HK_key_9:"};

// The cast matters because std::isalnum is undefined for negative char values, which the bytes of
// non-ASCII UTF-8 text can be.
bool word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

}  // namespace

// Copies the entry and appends ".0" to whole numbers, so the formula gets decimal literals: "7/2"
// becomes "7.0/2.0" and "pow(3,2)" becomes "pow(3.0,2.0)". Digits inside names stay as they are,
// as in "log2(8)", which becomes "log2(8.0)". The entry the user sees is not changed.
std::string HK_calculator_formula_text(std::string_view entry) {
  std::string out;
  out.reserve(entry.size() + 16);
  size_t i = 0;
  while (i < entry.size()) {
    const char c = entry[i];
    // A digit starts a number unless a word character or a point comes before it. This keeps the 2
    // of "log2" and "d2r", and the 5 of "2.5", from being taken as numbers of their own.
    const bool starts_number = std::isdigit(static_cast<unsigned char>(c)) &&
                               (i == 0 || (!word_character(entry[i - 1]) && entry[i - 1] != '.'));
    if (!starts_number) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < entry.size() && std::isdigit(static_cast<unsigned char>(entry[end]))) ++end;
    out.append(entry.substr(i, end - i));
    // A point after the digits means the number is already decimal, and a word character means
    // that they run on into something else; in both cases nothing is added. Otherwise the literal
    // is whole: "12+" gives "12.0+".
    if (end == entry.size() || (entry[end] != '.' && !word_character(entry[end]))) out += ".0";
    i = end;
  }
  return out;
}

namespace {

}  // namespace

// ---- The basic calculator ----

HK_Calculator_Panel *HK_Calculator_Panel::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  // The base initialiser runs first; the assignments after it set up the state that the key
  // methods expect.
  HK_Value_Panel_Interface::KOT_init_with_selector_manager_variant(manager, code);
  mode = HK_CALCULATOR_MODE_BASIC;
  starting_text = HK_new_widestring("");
  entry_text = HK_new_widestring("");
  result_text = HK_new_widestring("");
  info_text = HK_new_widestring("");
  formula_text = KOF_new_string("");
  // insertion_text is an alias that is not released. It points at entry_text here, and at
  // second_operand while the scientific panel is collecting a second operand.
  insertion_text = entry_text;
  // 1 means the entry can take a following operator or factor without brackets; 0 means it may be
  // a sum, so the multiply, divide and percent keys bracket it first.
  result_shown = 1;
  // Records the last state passed to HK_set_keys_disabled. Starting at 0 makes the first empty
  // entry switch the operator keys off.
  keys_disabled = 0;
  // The panel owns this formula and falls back to it whenever no other is supplied. A null manager
  // is allowed and gives a null user facility.
  own_formula = (new HK_Formula)->HK_init_with_text(manager ? manager->get_KOT_user_facility() : nullptr);
  own_formula->set_HK_formula_text(formula_text);
  active_formula = own_formula;
  return this;
}

// A second name for the same set-up; it adds no state of its own.
HK_Calculator_Panel *HK_Calculator_Panel::KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager,
                                                                                   uint32_t code) {
  return KOT_init_with_selector_manager_variant(manager, code);
}

HK_Calculator_Panel::~HK_Calculator_Panel() {
  // A borrowed formula outlives the panel, so it must let go of formula_text before that string is
  // released below. The pointer comparison leaves a formula alone if it has been given another
  // text since. own_formula needs no such step because it is released next.
  if (active_formula && active_formula != own_formula && active_formula->get_HK_formula_text() == formula_text)
    active_formula->set_HK_formula_text(nullptr);
  ZQ_RELEASE(own_formula);
  ZQ_RELEASE(starting_text);
  ZQ_RELEASE(entry_text);
  ZQ_RELEASE(formula_text);
  ZQ_RELEASE(result_text);
  ZQ_RELEASE(info_text);
}

void HK_Calculator_Panel::KOT_register_outlets() {
  HK_Value_Panel_Interface::KOT_register_outlets();
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  // Without a registry nothing can be bound, so the outlets keep the values they had.
  if (!registry) return;
  // Each row ties a name in the template to an outlet field and to the selector its control sends.
  // The selector must match a method name of this class plus the colon, or the key does nothing.
  HK_register_panel_outlet(registry, "formula_text_field", &formula_field, "HK_take_formula_text:");
  HK_register_panel_outlet(registry, "number_text_field", &number_field, "HK_take_number_text:");
  HK_register_panel_outlet(registry, "info_label", &info_label, nullptr);
  // The integerise button drives the rounding.
  HK_register_panel_outlet(registry, "integerize_button", &integerize_button, "HK_take_rounding:");
  for (int i = 0; i < 10; ++i) HK_register_panel_outlet(registry, k_digit_names[i], &digit_buttons[i], k_digit_actions[i]);
  HK_register_panel_outlet(registry, "decimal_point_button", &decimal_point_button, "HK_key_decimal_point:");
  HK_register_panel_outlet(registry, "all_clear_button", &all_clear_button, "HK_key_all_clear:");
  HK_register_panel_outlet(registry, "erase_to_left_button", &erase_button, "HK_key_erase:");
  HK_register_panel_outlet(registry, "sign_button", &sign_button, "HK_key_sign:");
  HK_register_panel_outlet(registry, "percent_button", &percent_button, "HK_key_percent:");
  HK_register_panel_outlet(registry, "equal_button", &equal_button, "HK_key_equal:");
  HK_register_panel_outlet(registry, "add_button", &add_button, "HK_key_add:");
  HK_register_panel_outlet(registry, "subtract_button", &subtract_button, "HK_key_subtract:");
  HK_register_panel_outlet(registry, "multiply_button", &multiply_button, "HK_key_multiply:");
  HK_register_panel_outlet(registry, "divide_button", &divide_button, "HK_key_divide:");
  HK_register_panel_outlet(registry, "settings_pub", &settings_popup, "HK_take_setting:");
}

// Returns 0 when the template cannot be loaded, and HK_open_calculator then gives up without
// presenting.
uint8_t HK_Calculator_Panel::KOT_load_interface(KOF_String *template_name) {
  if (!HK_load_panel_template(this, template_name, "Calculator selector tabloid not found.", KOT_PANEL_BACKGROUND_FRAMED,
                              nullptr))
    return 0;
  // Being the popup's delegate lets HK_control_did_begin_panel rebuild the menu when it opens. A
  // template without this popup is accepted.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(settings_popup)) popup->set_HK_delegate(this);
  return 1;
}

// Switches the mode and the formula to evaluate with; a null formula means the panel's own. It
// clears text_client, so a caller that wants the text back must set the client after this call.
// Entry and value are not recomputed here; KOT_update_labels does that on opening.
void HK_Calculator_Panel::HK_set_calculator_mode_formula(uint32_t new_mode, HK_Formula *formula) {
  mode = new_mode;
  text_client = nullptr;
  // The formula being replaced gives up the shared string first. If the same formula is passed in
  // again, it simply gets the string back below.
  if (active_formula && active_formula != own_formula && active_formula->get_HK_formula_text() == formula_text)
    active_formula->set_HK_formula_text(nullptr);
  active_formula = formula ? formula : own_formula;
  active_formula->set_HK_formula_text(formula_text);
}

// The kind is used directly as the mode, the option is ignored, and any borrowed formula is
// dropped in favour of the panel's own.
void HK_Calculator_Panel::HK_set_calculator_kind_option(uint32_t kind, uint32_t) {
  HK_set_calculator_mode_formula(kind, nullptr);
}

uint8_t HK_Calculator_Panel::HK_present_for_stepper(ZQ_Root *behaviour) { return HK_begin_with_value_control(behaviour); }

// Prefers what the field holds now, which may include typing not yet sent, and falls back to
// entry_text when the field has no text object. The pointer is borrowed; callers copy it to a
// std::string before they change the entry.
KOF_Widestring *HK_Calculator_Panel::shown_text() {
  KOF_Widestring *field = HK_outlet_text(formula_field);
  return field ? field : entry_text;
}

void HK_Calculator_Panel::show_info(const std::string &text) {
  HK_widestring_set(info_text, text);
  HK_outlet_show_text(info_label, info_text);
}

// Takes 32-bit characters with a count rather than a terminated string. Null or a count of 0
// blanks the label.
void HK_Calculator_Panel::HK_show_info_length(const uint32_t *characters, uint32_t length) {
  info_text->set_KOF_length(0);
  if (characters && length) info_text->KOF_widestring_append_elements_count(characters, length);
  HK_outlet_show_text(info_label, info_text);
}

void HK_Calculator_Panel::append_to_insertion(const char *text) {
  HK_widestring_append(insertion_text, text);
}

void HK_Calculator_Panel::set_insertion(const std::string &text) { HK_widestring_set(insertion_text, text); }

// Loads the panel's state from the served control, or from defaults when that control is not a
// stepper. HK_open_calculator runs it before each presentation, so nothing from an earlier session
// decides the value or limits.
void HK_Calculator_Panel::KOT_update_labels() {
  auto *control = dynamic_cast<HK_Stepper_Behavior *>(value_control);
  ZQ_Root *formatter = nullptr;
  uint8_t forces_rounding = 0;
  if (control) {
    value = control->get_HK_control_value();
    formatter = control->get_HK_formatter();
    forces_rounding = control->get_HK_is_integer();
    minimum = control->get_HK_control_minimum();
    maximum = control->get_HK_control_maximum();
    increment = control->get_HK_increment();
    wraps = control->get_HK_value_wraps();
    relative = control->get_HK_is_relative();
    value_type = control->get_HK_value_type();
  } else {
    value = 0;
    minimum = 2.2250738585072014e-308;
    maximum = 1.7976931348623157e308;
    increment = 0;
    wraps = relative = 0;
    value_type = {0, 0};
  }
  // The number field gets the control's formatter, so a number typed there is read and shown as
  // the control itself would do it.
  if (auto *field = dynamic_cast<KOI_Control *>(number_field)) field->set_KOI_formatter(formatter);
  starting_value = value;
  number_kind = HK_formatter_number_kind(formatter);
  // These number kinds force rounding, and so does an integer control. Otherwise the user's last
  // choice applies; rounding_preference is left untouched, so the choice comes back with the next
  // control that does not force it.
  if (number_kind == 3 || number_kind == 5 || number_kind == 6 || number_kind == 7) rounds = 1;
  else rounds = forces_rounding ? 1 : rounding_preference;
  if (mode != HK_CALCULATOR_MODE_FORMULA_TEXT) {
    // A zero value leaves the entry empty while the result reads "0". Pressing 5 then gives "5"
    // rather than "05", whereas with a value of 12 it gives "125".
    if (value != 0 || std::isnan(value)) {
      const std::string text = pretty(HK_value_for_kind(number_kind, value));
      HK_widestring_set(entry_text, text);
      // The string is refilled in place, not replaced, because the active formula was given this
      // same object.
      formula_text->set_KOF_length(0);
      formula_text->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
      HK_widestring_set(result_text, text);
    } else {
      entry_text->set_KOF_length(0);
      formula_text->set_KOF_length(0);
      HK_widestring_set(result_text, "0");
    }
    // Kept so that Revert can bring the entry back and the settings menu can tell whether it has
    // changed.
    HK_widestring_set(starting_text, HK_widestring_utf8(entry_text));
    HK_outlet_show_text(formula_field, entry_text);
  } else {
    // In formula-text mode starting_text is the source instead: the entry is copied from it and
    // evaluated at once, so that the result and the tint are right on opening.
    HK_widestring_set(entry_text, HK_widestring_utf8(starting_text));
    HK_refresh_entry();
  }
  insertion_text = entry_text;
  result_shown = 1;
  enable_keys_for_insertion();
  HK_display_value();
}

// Passes on changes of state alone, so ordinary typing does not touch every button. It looks at
// insertion_text, not entry_text: while a second operand is still empty the operator keys are off,
// even though the entry as a whole has text.
void HK_Calculator_Panel::enable_keys_for_insertion() {
  const uint8_t empty = insertion_text && insertion_text->length ? 0 : 1;
  if (empty != keys_disabled) {
    HK_set_keys_disabled(empty);
    keys_disabled = empty;
  }
}

// These keys need something to their left to act on. Digits, the decimal point and the sign key
// stay enabled because they can begin an entry.
void HK_Calculator_Panel::HK_set_keys_disabled(uint8_t flag) {
  for (ZQ_Root *key : {erase_button, percent_button, add_button, subtract_button, multiply_button, divide_button})
    HK_outlet_set_enabled(key, flag ? 0 : 1);
}

// Ordinary modes show value as a number, with a delta sign in front in the info label when the
// control is relative. Formula-text mode shows the formula's own result text in both places.
void HK_Calculator_Panel::HK_display_value() {
  if (mode != HK_CALCULATOR_MODE_FORMULA_TEXT) {
    HK_outlet_show_double(number_field, value);
    std::string text = relative ? "\u0394 = " : "";
    text += pretty(HK_value_for_kind(number_kind, value));
    show_info(text);
  } else {
    HK_outlet_show_text(number_field, result_text);
    show_info(HK_widestring_utf8(result_text));
  }
}

// Evaluates the entry and turns the status into feedback: yellow when it does not compile, cyan
// when it fails to run, white when it works. After a failure value and result_text keep the last
// good result, and equals is disabled so that this older result cannot be sent.
void HK_Calculator_Panel::HK_evaluate_entry() {
  active_formula->set_HK_cursor_value(0);
  const std::string utf8 = HK_calculator_formula_text(HK_widestring_utf8(entry_text));
  formula_text->set_KOF_length(0);
  formula_text->KOF_append_characters_length(utf8.data(), static_cast<uint32_t>(utf8.size()));
  // formula_text was edited in place, so this call is how the formula is handed the new text
  // before evaluating.
  active_formula->set_HK_formula_text(formula_text);
  active_formula->HK_evaluate();
  KOM_Global *session = active_formula->get_HK_script_session();
  switch (active_formula->get_HK_formula_status()) {
    case HK_FORMULA_NOT_COMPILED: {
      // The compiler's own message is used when there is a session and no refusal text; otherwise
      // the general message below appears.
      std::string text = session && !active_formula->get_HK_refusal_text()
                             ? fault_text(session->get_KOM_compiler_faults())
                             : std::string();
      show_info(text.empty() ? "Source parsing error." : text);
      number_field_tint = HK_FIELD_TINT_YELLOW;
      equal_enabled = 0;
      break;
    }
    case HK_FORMULA_NOT_RUN: {
      std::string text = session ? fault_text(session->get_KOM_runtime_faults()) : std::string();
      show_info(text.empty() ? "Execution error." : text);
      number_field_tint = HK_FIELD_TINT_CYAN;
      equal_enabled = 0;
      break;
    }
    default: {
      // value follows each successful evaluation, converted from the formula's number to the
      // control's number kind. The control itself hears nothing until equals is pressed or a value
      // is committed.
      value = HK_value_from_kind(number_kind, active_formula->get_HK_cursor_value());
      ZQ_Ref<KOF_String> shown(KOF_new_string(""));
      active_formula->HK_write_cursor_value_text(shown.get());
      HK_widestring_set(result_text, KOF_text(shown.get()));
      HK_display_value();
      number_field_tint = HK_FIELD_TINT_WHITE;
      equal_enabled = 1;
      break;
    }
  }
  HK_outlet_set_tint(number_field, number_field_tint);
  HK_outlet_set_enabled(equal_button, equal_enabled);
  enable_keys_for_insertion();
}

void HK_Calculator_Panel::HK_refresh_entry() {
  HK_outlet_show_text(formula_field, entry_text);
  HK_evaluate_entry();
}

// Handles text typed straight into the field. It evaluates without HK_refresh_entry, because the
// field already shows the text and the scientific version would rebuild the entry from its
// operands.
void HK_Calculator_Panel::HK_take_formula_text(ZQ_Root *sender) {
  KOF_Widestring *text = HK_outlet_text(sender ? sender : formula_field);
  // If the field returned entry_text itself there is nothing to copy, and the string is not set
  // from its own contents.
  if (text && text != entry_text) HK_widestring_set(entry_text, HK_widestring_utf8(text));
  // Typed text may be a sum, so a later multiply must bracket it: "1+2" becomes "(1+2)*".
  result_shown = 0;
  HK_evaluate_entry();
}

// Digit keys add to the end of the insertion string and leave result_shown alone, since a further
// digit does not change whether the entry needs brackets.
void HK_Calculator_Panel::HK_key_0(ZQ_Root *) { append_to_insertion("0"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_1(ZQ_Root *) { append_to_insertion("1"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_2(ZQ_Root *) { append_to_insertion("2"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_3(ZQ_Root *) { append_to_insertion("3"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_4(ZQ_Root *) { append_to_insertion("4"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_5(ZQ_Root *) { append_to_insertion("5"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_6(ZQ_Root *) { append_to_insertion("6"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_7(ZQ_Root *) { append_to_insertion("7"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_8(ZQ_Root *) { append_to_insertion("8"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_9(ZQ_Root *) { append_to_insertion("9"), HK_refresh_entry(); }
void HK_Calculator_Panel::HK_key_decimal_point(ZQ_Root *) { append_to_insertion("."), HK_refresh_entry(); }

void HK_Calculator_Panel::HK_key_all_clear(ZQ_Root *) {
  entry_text->set_KOF_length(0);
  insertion_text = entry_text;
  result_shown = 1;
  HK_refresh_entry();
}

// Removes one character, so "sqrt(" takes five presses. With a second operand pending it shortens
// that operand and stops when it is empty, leaving the first one intact.
void HK_Calculator_Panel::HK_key_erase(ZQ_Root *) {
  if (!insertion_text || insertion_text->length == 0) return;
  insertion_text->KOF_remove_last_elements(1);
  HK_refresh_entry();
}

// Toggles a leading minus. An empty entry becomes "-", "5" and "+5" become "-5", and "-5" becomes
// "5". An entry that may be a sum is bracketed, so "1+2" gives "-(1+2)"; pressing again finds the
// bracket in second place and strips the minus, leaving "(1+2)".
void HK_Calculator_Panel::HK_key_sign(ZQ_Root *) {
  const std::string t = HK_widestring_utf8(shown_text());
  if (t.empty()) {
    set_insertion("-");
  } else if (result_shown != 1 && (t.size() < 2 || t[1] != '(')) {
    set_insertion("-(" + t + ")");
  } else if (t[0] == '+') {
    set_insertion("-" + t.substr(1));
  } else if (t[0] == '-') {
    set_insertion(t.substr(1));
  } else {
    set_insertion("-" + t);
  }
  HK_refresh_entry();
}

// Multiplies by 100: "0.25" becomes "0.25*100". A possible sum is bracketed first, giving
// "(1+2)*100", and is then marked as a product that needs no further brackets.
void HK_Calculator_Panel::HK_key_percent(ZQ_Root *) {
  const std::string t = HK_widestring_utf8(shown_text());
  if (result_shown == 1) {
    set_insertion(t + "*100");
  } else {
    set_insertion("(" + t + ")*100");
    result_shown = 1;
  }
  HK_refresh_entry();
}

// Clears result_shown because the entry is now a sum. With "1", add and "2" the text is "1+2", and
// the flag tells the next multiply key to bracket it.
void HK_Calculator_Panel::HK_key_add(ZQ_Root *) {
  append_to_insertion("+");
  result_shown = 0;
  HK_refresh_entry();
}

void HK_Calculator_Panel::HK_key_subtract(ZQ_Root *) {
  append_to_insertion("-");
  result_shown = 0;
  HK_refresh_entry();
}

// Keeps strict left-to-right order despite operator precedence: "1+2" followed by multiply becomes
// "(1+2)*". Setting the flag back to 1 means that 4 and multiply then give "(1+2)*4*", with no
// second pair of brackets.
void HK_Calculator_Panel::HK_key_multiply(ZQ_Root *) {
  if (result_shown == 1) {
    append_to_insertion("*");
  } else {
    set_insertion("(" + HK_widestring_utf8(shown_text()) + ")*");
    result_shown = 1;
  }
  HK_refresh_entry();
}

void HK_Calculator_Panel::HK_key_divide(ZQ_Root *) {
  if (result_shown == 1) {
    append_to_insertion("/");
  } else {
    set_insertion("(" + HK_widestring_utf8(shown_text()) + ")/");
    result_shown = 1;
  }
  HK_refresh_entry();
}

// Does nothing unless the last evaluation succeeded. The text is passed as a copy, so a receiver
// in formula-text mode does not get the panel's live edit buffer.
void HK_Calculator_Panel::HK_key_equal(ZQ_Root *) {
  if (active_formula->get_HK_formula_status() != HK_FORMULA_OK) return;
  ZQ_Ref<KOF_Widestring> entry(HK_new_widestring(HK_widestring_utf8(entry_text)));
  HK_take_result_text(entry.get());
}

void HK_Calculator_Panel::HK_take_result_text(KOF_Widestring *text) {
  if (mode == HK_CALCULATOR_MODE_FORMULA_TEXT) {
    // The client is called by selector name, so it needs no particular class, and one without the
    // method is skipped. "v@" describes a call that returns nothing and takes one object; args
    // holds the address of that argument.
    if (text_client) {
      ZQ_Selector selector = KOF_selector_from_name("HK_take_result_text:");
      void *args[] = {&text};
      if (text_client->KOF_responds_to_selector(selector))
        text_client->KOF_perform_selector_with_arguments(selector, "v@", args, nullptr);
    }
    return;
  }
  // The result becomes the new entry, so calculation can go on from it: "2+3" and equals leaves
  // "5", and multiply and 4 then give "5*4".
  HK_widestring_set(entry_text, HK_widestring_utf8(result_text));
  HK_outlet_show_text(formula_field, entry_text);
  insertion_text = entry_text;
  result_shown = 1;
  if (auto *control = dynamic_cast<HK_Stepper_Behavior *>(value_control)) {
    // The event kind and the value must both be stored before HK_perform_action, since the action
    // takes place with whatever the control holds at that moment.
    control->set_HK_event_kind(6);
    control->set_HK_stored_control_value(value);
    control->HK_perform_action();
  }
}

// Rounding comes before the limits, so a value that rounds up past the maximum is still wrapped or
// clamped back into range. Swapping the two steps could let it out again.
double HK_Calculator_Panel::HK_constrain_value(double x) {
  if (rounds == 1) x = HK_round_by_kind(number_kind, x, increment);
  return HK_wrap_or_clamp(x, minimum, maximum, wraps);
}

void HK_Calculator_Panel::commit_value(double new_value, uint32_t status, uint32_t event_kind) {
  // The old value is saved before it is overwritten because a relative control gets the
  // difference: going from 10 to 12 sends 2, while an absolute control gets 12.
  const double previous = value;
  value = new_value;
  if (auto *control = dynamic_cast<HK_Stepper_Behavior *>(value_control)) {
    control->set_HK_change_kind(status);
    control->set_HK_event_kind(event_kind);
    control->set_HK_stored_control_value(relative == 1 ? new_value - previous : new_value);
    control->HK_perform_action();
  }
}

// Takes a number from the panel's own field, which a null sender also means, or from another
// stepper, and commits it after checking, rounding and limiting it.
void HK_Calculator_Panel::HK_take_number_text(ZQ_Root *sender) {
  double x = 0;
  uint32_t status = 0;
  uint32_t event_kind = 0;
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control);
  if (!sender || sender == number_field) {
    x = HK_outlet_double(number_field);
    status = HK_formatter_result_status(control ? control->get_HK_formatter() : nullptr);
    event_kind = 112;
  } else if (auto *other = dynamic_cast<HK_Stepper_Behavior *>(sender)) {
    x = other->get_HK_control_value();
    event_kind = other->get_HK_event_kind();
  }
  // A value that is not finite, or a formatter status other than 0 or 101, is reported and the
  // display goes back to the current value. This has to come before the constraint step, which
  // would otherwise work on a meaningless number.
  if (!std::isfinite(x) || (status != 0 && status != 101)) {
    HK_panel_report_message(this, HK_number_kind_message(number_kind), number_field);
    HK_display_value();
    return;
  }
  x = HK_constrain_value(x);
  // An unchanged value is dropped to avoid needless actions, except for event kinds 6 and 112.
  // Kind 112 is what the number field uses above, so an entry typed there reaches the control even
  // when it equals the old value.
  if (event_kind != 6 && event_kind != 112 && x == value) return;
  commit_value(x, status, event_kind);
}

// Switching rounding off leaves the value as it is. Switching it on rounds the current value at
// once and commits it if that makes a difference.
void HK_Calculator_Panel::HK_take_rounding(ZQ_Root *sender) {
  rounds = rounding_preference = HK_outlet_state(sender ? sender : integerize_button);
  if (!rounds) return;
  const double x = HK_constrain_value(value);
  if (x != value) commit_value(x, 0, 6);
}

// The button's registered action is the rounding (kept sendable by name).
void HK_Calculator_Panel::HK_take_integerize(ZQ_Root *sender) { HK_take_rounding(sender); }

// Restores and re-evaluates the text the panel opened with. The control is not told until equals
// is pressed.
void HK_Calculator_Panel::HK_revert_entry(ZQ_Root *) {
  HK_widestring_set(entry_text, HK_widestring_utf8(starting_text));
  insertion_text = entry_text;
  HK_refresh_entry();
}

// Fills the popup afresh. Its first entry is the symbol on the button and is not counted by
// HK_take_setting, where 0 stands for Clear All, so a change of order here needs the same change
// there. Clear All is off for an empty entry, and Revert is off while the entry equals
// starting_text.
void HK_Calculator_Panel::HK_update_settings_menu() {
  const uint8_t formula_text_mode = mode == HK_CALCULATOR_MODE_FORMULA_TEXT;
  const HK_Popup_Entry entries[] = {
      {formula_text_mode ? "\u2211" : "\u2699", 1, 0},
      {"Clear All", uint8_t(entry_text->length ? 1 : 0), 0},
      {"Revert", uint8_t(HK_widestring_utf8(entry_text) != HK_widestring_utf8(starting_text) ? 1 : 0), 0},
      {"Stepper", 1, 0},
      {"Basic Calculator", 1, uint8_t(mode == HK_CALCULATOR_MODE_BASIC ? 1 : 0)},
      {"Scientific Calculator", 1, uint8_t(mode == HK_CALCULATOR_MODE_SCIENTIFIC ? 1 : 0)},
  };
  // Formula-text mode passes just the first three entries, leaving out the choices that would
  // switch to another way of entering a number.
  HK_outlet_fill_popup(settings_popup, entries, formula_text_mode ? 3 : 6);
}

void HK_Calculator_Panel::switch_entry_style(uint32_t choice) {
  // The control is fetched before the dismissal because closing the panel clears value_control. If
  // there is no such control, the panel is still dismissed but the entry style stays as it was.
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control);
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
  if (!control) return;
  control->set_HK_modifier_mode(1);
  if (KOT_Application_Edit_Object *application = HK_panel_application_edit(this))
    application->set_KOT_number_entry_kind(choice);
  control->HK_send_action();
  control->HK_send_action();
}

void HK_Calculator_Panel::HK_take_setting(ZQ_Root *sender) {
  switch (HK_outlet_selected_index(sender ? sender : settings_popup)) {
    case 0: HK_key_all_clear(nullptr); break;
    case 1: HK_revert_entry(nullptr); break;
    case 2: switch_entry_style(1); break;
    case 3: switch_entry_style(2); break;
    case 4: switch_entry_style(3); break;
    default: break;
  }
}

void HK_Calculator_Panel::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  // The popup may report itself as the graphic or as its qualifier, so both are compared. The null
  // test comes first because an unbound settings_popup is null too and would match a null
  // argument.
  if (behaviour && (behaviour == settings_popup || behaviour == static_cast<ZQ_Root *>(HK_outlet_popup(settings_popup))))
    HK_update_settings_menu();
}

uint8_t HK_Calculator_Panel::HK_control_will_show_item_at_index_option(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

void HK_Calculator_Panel::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// Opens for whichever control is set and returns 0 if that control has no graphic or the template
// cannot be loaded. The panel session starts once presentation has succeeded; KOT_close_panel ends
// it.
uint8_t HK_Calculator_Panel::HK_open_calculator() {
  auto *control = dynamic_cast<HK_Control_Qualifier *>(value_control ? value_control : text_control);
  if (!control || !control->get_HK_control_graphic()) return 0;
  // An existing background means the template was loaded earlier, so the panel is reused. Modes
  // other than basic, formula-text included, load the scientific template.
  if (!HK_panel_background(this)) {
    ZQ_Ref<KOF_String> name(KOF_new_string(mode == HK_CALCULATOR_MODE_BASIC ? "HKF_Basic_Calculator_Selector"
                                                                             : "HKF_Scientific_Calculator_Selector"));
    if (!KOT_load_interface(name.get())) return 0;
  }
  KOT_update_labels();
  const uint8_t presented = HK_present_value_panel(this, control, formula_field);
  if (presented == 1) control->HK_begin_panel_session();
  return presented;
}

// Setting one control clears the other, so the panel serves one at a time and HK_open_calculator
// cannot pick up a control left from before.
uint8_t HK_Calculator_Panel::HK_begin_with_value_control(ZQ_Root *control) {
  value_control = control;
  text_control = nullptr;
  return HK_open_calculator();
}

uint8_t HK_Calculator_Panel::HK_begin_with_text_control(ZQ_Root *control) {
  text_control = control;
  value_control = nullptr;
  return HK_open_calculator();
}

uint8_t HK_Calculator_Panel::KOT_finish_panel() { return HK_finish_value_panel(this); }

void HK_Calculator_Panel::KOT_close_panel() {
  // Holds a reference to the panel until this method returns, because ending the session or
  // closing could drop the last one held elsewhere.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  // Each pointer is cleared before its session is ended. If ending the session leads back into
  // this panel, the control is no longer found and its session is not ended twice.
  for (ZQ_Root **served : {&value_control, &text_control}) {
    auto *control = dynamic_cast<HK_Control_Qualifier *>(*served);
    *served = nullptr;
    if (control) control->HK_end_panel_session();
  }
  // A borrowed formula is given back without the panel's string, and the panel returns to its own
  // formula, so active_formula stays valid between sessions.
  if (active_formula != own_formula) {
    if (active_formula->get_HK_formula_text() == formula_text) active_formula->set_HK_formula_text(nullptr);
    active_formula = own_formula;
  }
  HK_close_value_panel(this);
}

void HK_Calculator_Panel::HK_dismiss_for_value_control(ZQ_Root *control) {
  // Ignores requests from controls the panel is no longer serving. Testing for null first keeps a
  // null argument from matching an empty value_control.
  if (!control || control != value_control) return;
  if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// ---- The scientific calculator ----

HK_Scientific_Calculator_Panel *HK_Scientific_Calculator_Panel::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  HK_Calculator_Panel::KOT_init_with_selector_manager_variant(manager, code);
  // Must follow the base initialiser, which sets the basic mode.
  mode = HK_CALCULATOR_MODE_SCIENTIFIC;
  second_function = 0;
  degrees = 0;
  memory = 0;
  pending_operation = HK_PENDING_NONE;
  // operation_text holds the opening of a two-operand call, and the other two strings its
  // operands. They are filled while such a key is pending and emptied when it ends.
  operation_text = HK_new_widestring("");
  first_operand = HK_new_widestring("");
  second_operand = HK_new_widestring("");
  return this;
}

HK_Scientific_Calculator_Panel::~HK_Scientific_Calculator_Panel() {
  ZQ_RELEASE(operation_text);
  ZQ_RELEASE(first_operand);
  ZQ_RELEASE(second_operand);
}

void HK_Scientific_Calculator_Panel::KOT_register_outlets() {
  HK_Calculator_Panel::KOT_register_outlets();
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  if (!registry) return;
  // One row per key: the template name, the field to fill and the selector to send. A new key
  // needs a row here, a field and a method of the same name as its selector.
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } keys[] = {
      {"open_parenthesis_button", &open_parenthesis_button, "HK_key_open_parenthesis:"},
      {"close_parenthesis_button", &close_parenthesis_button, "HK_key_close_parenthesis:"},
      {"m_c_button", &memory_clear_button, "HK_key_memory_clear:"},
      {"m_plus_button", &memory_add_button, "HK_key_memory_add:"},
      {"m_minus_button", &memory_subtract_button, "HK_key_memory_subtract:"},
      {"m_r_button", &memory_recall_button, "HK_key_memory_recall:"},
      {"second_button", &second_button, "HK_key_second:"},
      {"square_button", &square_button, "HK_key_square:"},
      {"cube_button", &cube_button, "HK_key_cube:"},
      {"power_of_y_button", &power_of_y_button, "HK_key_power_of_y:"},
      {"power_of_e_button", &power_of_e_button, "HK_key_power_of_e:"},
      {"power_of_10_button", &power_of_10_button, "HK_key_power_of_10:"},
      {"reciprical_button", &reciprocal_button, "HK_key_reciprocal:"},
      {"square_root_button", &square_root_button, "HK_key_square_root:"},
      {"cube_root_button", &cube_root_button, "HK_key_cube_root:"},
      {"y_root_button", &y_root_button, "HK_key_y_root:"},
      {"ln_button", &ln_button, "HK_key_ln:"},
      {"log_button", &log_button, "HK_key_log:"},
      {"factorial_button", &factorial_button, "HK_key_factorial:"},
      {"sin_button", &sin_button, "HK_key_sin:"},
      {"cos_button", &cos_button, "HK_key_cos:"},
      {"tan_button", &tan_button, "HK_key_tan:"},
      {"e_button", &e_button, "HK_key_e:"},
      {"ee_button", &ee_button, "HK_key_ee:"},
      {"random_button", &random_button, "HK_key_random:"},
      {"sinh_button", &sinh_button, "HK_key_sinh:"},
      {"cosh_button", &cosh_button, "HK_key_cosh:"},
      {"tanh_button", &tanh_button, "HK_key_tanh:"},
      {"pi_button", &pi_button, "HK_key_pi:"},
      {"radian_button", &radian_button, "HK_key_radian:"},
      {"i_button", &i_button, "HK_key_i:"},
      {"v_button", &v_button, "HK_key_v:"},
  };
  for (const auto &key : keys) HK_register_panel_outlet(registry, key.name, key.outlet, key.action);
}

uint8_t HK_Scientific_Calculator_Panel::KOT_load_interface(KOF_String *template_name) {
  if (!HK_Calculator_Panel::KOT_load_interface(template_name)) return 0;
  // Goes from the outlet to its graphic and on to the control behaviour. If any link is absent or
  // of another class, the key is skipped and loading still succeeds.
  auto set_type = [](ZQ_Root *outlet, uint32_t type) {
    auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(outlet);
    if (auto *b = p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr) b->set_HK_button_type(type);
  };
  set_type(second_button, 11);
  for (ZQ_Root *key : {power_of_y_button, y_root_button, ee_button}) set_type(key, 12);
  for (ZQ_Root *key : {i_button, v_button}) {
    auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(key);
    if (auto *b = p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr) b->set_HK_disabled_look(1);
  }
  return 1;
}

void HK_Scientific_Calculator_Panel::KOT_update_labels() {
  HK_Calculator_Panel::KOT_update_labels();
  // The memory lasts for one opening of the panel. Recall is disabled along with it until a memory
  // key stores something.
  memory = 0;
  memory_recall_enabled = 0;
  HK_outlet_set_enabled(memory_recall_button, 0);
  // The i and v keys work in formula-text mode alone. The flag is stored as well as shown, since
  // their key methods test it again.
  variable_keys_enabled = mode == HK_CALCULATOR_MODE_FORMULA_TEXT ? 1 : 0;
  HK_outlet_set_enabled(i_button, variable_keys_enabled);
  HK_outlet_set_enabled(v_button, variable_keys_enabled);
}

// Adds the keys that wrap or extend an existing entry. Constants, the random key, brackets and
// memory keys are left out because they can act on an empty entry.
void HK_Scientific_Calculator_Panel::HK_set_keys_disabled(uint8_t flag) {
  HK_Calculator_Panel::HK_set_keys_disabled(flag);
  for (ZQ_Root *key : {square_button, cube_button, power_of_y_button, power_of_e_button, power_of_10_button,
                       reciprocal_button, square_root_button, cube_root_button, y_root_button, ln_button, log_button,
                       factorial_button, sin_button, cos_button, tan_button, ee_button, sinh_button, cosh_button,
                       tanh_button})
    HK_outlet_set_enabled(key, flag ? 0 : 1);
}

// While a two-operand key is pending, entry_text is derived: each edit of second_operand rebuilds
// it. With operands 2 and 3, power gives "pow(2,3)"; with 5 and 3, the exponent key gives
// "5*pow(10,3)". Before the second operand is typed the text reads "pow(2,)", which is why the
// entry cannot be edited directly in this state.
void HK_Scientific_Calculator_Panel::HK_refresh_entry() {
  if (pending_operation == HK_PENDING_POWER_OF_Y || pending_operation == HK_PENDING_Y_ROOT) {
    HK_widestring_set(entry_text, HK_widestring_utf8(operation_text) + HK_widestring_utf8(first_operand) + "," +
                                      HK_widestring_utf8(second_operand) + ")");
  } else if (pending_operation == HK_PENDING_EXPONENT) {
    HK_widestring_set(entry_text, HK_widestring_utf8(first_operand) + HK_widestring_utf8(operation_text) + "," +
                                      HK_widestring_utf8(second_operand) + ")");
  }
  HK_Calculator_Panel::HK_refresh_entry();
}

void HK_Scientific_Calculator_Panel::pending_button_off() {
  // The button is chosen from pending_operation, so this has to happen before that field is reset.
  ZQ_Root *button = pending_operation == HK_PENDING_POWER_OF_Y ? power_of_y_button
                    : pending_operation == HK_PENDING_Y_ROOT   ? y_root_button
                    : pending_operation == HK_PENDING_EXPONENT ? ee_button
                                                               : nullptr;
  HK_outlet_set_state(button, 0);
  pending_operation = HK_PENDING_NONE;
}

void HK_Scientific_Calculator_Panel::HK_key_all_clear(ZQ_Root *) {
  entry_text->set_KOF_length(0);
  operation_text->set_KOF_length(0);
  first_operand->set_KOF_length(0);
  second_operand->set_KOF_length(0);
  insertion_text = entry_text;
  result_shown = 1;
  // Must come before the refresh. With an operation still pending, HK_refresh_entry would rebuild
  // the cleared entry from empty operands as ",)".
  if (pending_operation != HK_PENDING_NONE) pending_button_off();
  HK_refresh_entry();
}

void HK_Scientific_Calculator_Panel::HK_key_equal(ZQ_Root *sender) {
  // The base step runs while the operands are still there and turns a good result into the new
  // entry. The pending operation is then ended so that later keys edit entry_text and not
  // second_operand.
  HK_Calculator_Panel::HK_key_equal(sender);
  if (pending_operation != HK_PENDING_NONE) {
    pending_button_off();
    insertion_text = entry_text;
    operation_text->set_KOF_length(0);
    first_operand->set_KOF_length(0);
    second_operand->set_KOF_length(0);
  }
}

// Puts the whole shown text inside a call, so "1+2" becomes "sqrt(1+2)" with no extra brackets.
// The outcome counts as a single term, hence result_shown is 1 and a following multiply just
// appends "*".
void HK_Scientific_Calculator_Panel::wrap_entry(const char *prefix, const char *suffix) {
  set_insertion(std::string(prefix) + HK_widestring_utf8(shown_text()) + suffix);
  result_shown = 1;
  HK_refresh_entry();
}

void HK_Scientific_Calculator_Panel::HK_key_open_parenthesis(ZQ_Root *) { append_to_insertion("("), HK_refresh_entry(); }
void HK_Scientific_Calculator_Panel::HK_key_close_parenthesis(ZQ_Root *) { append_to_insertion(")"), HK_refresh_entry(); }

void HK_Scientific_Calculator_Panel::HK_key_memory_clear(ZQ_Root *) {
  memory = 0;
  memory_recall_enabled = 0;
  HK_outlet_set_enabled(memory_recall_button, 0);
  show_info("Memory register cleared to value of zero.");
}

void HK_Scientific_Calculator_Panel::HK_key_memory_add(ZQ_Root *) {
  // An entry that fails to evaluate has no current result, so the memory is left unchanged. What
  // is added is the formula's own number, not value, which has been converted to the control's
  // number kind.
  if (active_formula->get_HK_formula_status() != HK_FORMULA_OK) return;
  memory += active_formula->get_HK_cursor_value();
  memory_recall_enabled = 1;
  HK_outlet_set_enabled(memory_recall_button, 1);
  show_info("Memory register has value of " + pretty(memory));
}

void HK_Scientific_Calculator_Panel::HK_key_memory_subtract(ZQ_Root *) {
  if (active_formula->get_HK_formula_status() != HK_FORMULA_OK) return;
  memory -= active_formula->get_HK_cursor_value();
  memory_recall_enabled = 1;
  HK_outlet_set_enabled(memory_recall_button, 1);
  show_info("Memory register has value of " + pretty(memory));
}

// Recall multiplies rather than replaces. With m for the memory's text, an empty entry becomes
// "m", "5" becomes "5*m" and a possible sum such as "1+2" becomes "(1+2)*m".
void HK_Scientific_Calculator_Panel::HK_key_memory_recall(ZQ_Root *) {
  const std::string m = pretty(memory);
  const std::string t = HK_widestring_utf8(shown_text());
  if (t.empty()) set_insertion(m);
  else if (result_shown == 1) set_insertion(t + "*" + m);
  else set_insertion("(" + t + ")*" + m);
  result_shown = 1;
  HK_refresh_entry();
}

// Toggles the second set of functions. Only the titles change here; the power of 10, log and
// trigonometric keys read second_function when they are pressed, so titles and key methods must be
// kept in agreement.
void HK_Scientific_Calculator_Panel::HK_key_second(ZQ_Root *) {
  second_function = second_function ? 0 : 1;
  const char *names[6] = {"sin", "cos", "tan", "sinh", "cosh", "tanh"};
  ZQ_Root *buttons[6] = {sin_button, cos_button, tan_button, sinh_button, cosh_button, tanh_button};
  auto title = [](ZQ_Root *button, const std::string &text) {
    ZQ_Ref<KOF_Widestring> t(HK_new_widestring(text));
    HK_outlet_set_title(button, t.get());
  };
  if (second_function) {
    title(second_button, "2\uFE0E\u20E3");
    for (int i = 0; i < 6; ++i) title(buttons[i], std::string(names[i]) + "\u207B\u00B9");
    title(power_of_10_button, "2\u02E3");
    title(log_button, "log\u2082");
  } else {
    // Turning the set off also resets the button's state, so the key does not stay lit while the
    // first functions are active.
    HK_outlet_set_state(second_button, 0);
    title(second_button, "1\uFE0E\u20E3");
    for (int i = 0; i < 6; ++i) title(buttons[i], names[i]);
    title(power_of_10_button, "10\u02E3");
    title(log_button, "log\u2081\u2080");
  }
}

void HK_Scientific_Calculator_Panel::HK_key_square(ZQ_Root *) { wrap_entry("pow(", ",2)"); }
void HK_Scientific_Calculator_Panel::HK_key_cube(ZQ_Root *) { wrap_entry("pow(", ",3)"); }
void HK_Scientific_Calculator_Panel::HK_key_power_of_e(ZQ_Root *) { wrap_entry("pow(e,", ")"); }
// The second set replaces base 10 with base 2, matching the title set in HK_key_second.
void HK_Scientific_Calculator_Panel::HK_key_power_of_10(ZQ_Root *) {
  wrap_entry(second_function ? "pow(2," : "pow(10,", ")");
}
void HK_Scientific_Calculator_Panel::HK_key_reciprocal(ZQ_Root *) { wrap_entry("1.0/(", ")"); }
void HK_Scientific_Calculator_Panel::HK_key_square_root(ZQ_Root *) { wrap_entry("sqrt(", ")"); }
void HK_Scientific_Calculator_Panel::HK_key_cube_root(ZQ_Root *) { wrap_entry("cbrt(", ")"); }
// In the formula "log(" is the natural logarithm, as in the C library; the log key below writes
// "log10(" or "log2(" instead.
void HK_Scientific_Calculator_Panel::HK_key_ln(ZQ_Root *) { wrap_entry("log(", ")"); }
void HK_Scientific_Calculator_Panel::HK_key_log(ZQ_Root *) { wrap_entry(second_function ? "log2(" : "log10(", ")"); }
void HK_Scientific_Calculator_Panel::HK_key_factorial(ZQ_Root *) { wrap_entry("factorial(", ")"); }

// The first press moves the entry into first_operand and directs further keys to second_operand.
// The second press ends the operation and sends keys back to entry_text, which by then holds the
// finished call. So 2, the power key, 3 and the power key again leave "pow(2,3)" as ordinary text.
void HK_Scientific_Calculator_Panel::two_operand_key(const char *prefix, uint32_t pending, ZQ_Root *button) {
  result_shown = 1;
  if (insertion_text == entry_text) {
    HK_widestring_set(operation_text, prefix);
    HK_widestring_set(first_operand, HK_widestring_utf8(entry_text));
    second_operand->set_KOF_length(0);
    insertion_text = second_operand;
    pending_operation = pending;
    HK_refresh_entry();
  } else if (insertion_text == second_operand) {
    // Builds the final entry from the operands, so it must run before they are emptied and before
    // pending_operation is reset.
    HK_refresh_entry();
    insertion_text = entry_text;
    operation_text->set_KOF_length(0);
    first_operand->set_KOF_length(0);
    second_operand->set_KOF_length(0);
    pending_operation = HK_PENDING_NONE;
    HK_outlet_set_state(button, 0);
  }
}

void HK_Scientific_Calculator_Panel::HK_key_power_of_y(ZQ_Root *) {
  two_operand_key("pow(", HK_PENDING_POWER_OF_Y, power_of_y_button);
}
void HK_Scientific_Calculator_Panel::HK_key_y_root(ZQ_Root *) { two_operand_key("root(", HK_PENDING_Y_ROOT, y_root_button); }
// The prefix stops before the comma because HK_refresh_entry supplies the comma, the second
// operand and the closing bracket. It starts with "*" since this form puts the first operand in
// front of it.
void HK_Scientific_Calculator_Panel::HK_key_ee(ZQ_Root *) { two_operand_key("*pow(10", HK_PENDING_EXPONENT, ee_button); }

namespace {
// The order matches the numbers 0 to 5 that the key methods below pass to trigonometric_key.
const char *const k_trig_names[6] = {"sin", "cos", "tan", "sinh", "cosh", "tanh"};
}  // namespace

// Radians give "sin(x)", and degrees convert the argument with d2r, as in "sin(d2r*30)". A
// possible sum gets inner brackets, "sin(d2r*(10+20))", because otherwise d2r would multiply the
// 10 alone. Inverse functions put "a" before the name and in degrees convert the result instead:
// "r2d*asin(0.5)".
void HK_Scientific_Calculator_Panel::trigonometric_key(uint32_t which) {
  const std::string name = k_trig_names[which];
  if (!second_function) {
    if (!degrees) wrap_entry((name + "(").c_str(), ")");
    else if (result_shown == 1) wrap_entry((name + "(d2r*").c_str(), ")");
    else wrap_entry((name + "(d2r*(").c_str(), "))");
  } else {
    wrap_entry(((degrees ? "r2d*a" : "a") + name + "(").c_str(), ")");
  }
}

void HK_Scientific_Calculator_Panel::HK_key_sin(ZQ_Root *) { trigonometric_key(0); }
void HK_Scientific_Calculator_Panel::HK_key_cos(ZQ_Root *) { trigonometric_key(1); }
void HK_Scientific_Calculator_Panel::HK_key_tan(ZQ_Root *) { trigonometric_key(2); }
void HK_Scientific_Calculator_Panel::HK_key_sinh(ZQ_Root *) { trigonometric_key(3); }
void HK_Scientific_Calculator_Panel::HK_key_cosh(ZQ_Root *) { trigonometric_key(4); }
void HK_Scientific_Calculator_Panel::HK_key_tanh(ZQ_Root *) { trigonometric_key(5); }

// Constants go in by name, not as digits, so the entry stays readable and the formula supplies
// their value.
void HK_Scientific_Calculator_Panel::HK_key_e(ZQ_Root *) { append_to_insertion("e"), HK_refresh_entry(); }
void HK_Scientific_Calculator_Panel::HK_key_pi(ZQ_Root *) { append_to_insertion("pi"), HK_refresh_entry(); }

void HK_Scientific_Calculator_Panel::HK_key_random(ZQ_Root *) {
  // The generator is seeded once, on the first press, and keeps its state for later presses and
  // for all panels of this class.
  static std::mt19937 generator{std::random_device{}()};
  const uint32_t draw = static_cast<uint32_t>(generator());
  // The divisor is the largest 32-bit number, so the result runs from 0 to 1 with both ends
  // possible. It is inserted as text and can then be edited like typed digits.
  append_to_insertion(pretty(draw / 4294967295.0).c_str());
  HK_refresh_entry();
}

// Affects trigonometric keys pressed from now on. Calls already in the entry keep the conversion
// they were written with, and nothing is evaluated again.
void HK_Scientific_Calculator_Panel::HK_key_radian(ZQ_Root *) {
  degrees = degrees ? 0 : 1;
  ZQ_Ref<KOF_Widestring> title(HK_new_widestring(degrees ? "Deg" : "Rad"));
  HK_outlet_set_title(radian_button, title.get());
  show_info(degrees ? "Angles are now in degrees." : "Angles are now in radians.");
}

void HK_Scientific_Calculator_Panel::HK_key_i(ZQ_Root *) {
  // Checked here as well as on the button, because the method can also be reached by its selector
  // name while the button is disabled.
  if (!variable_keys_enabled) return;
  append_to_insertion("i");
  HK_refresh_entry();
}

void HK_Scientific_Calculator_Panel::HK_key_v(ZQ_Root *) {
  if (!variable_keys_enabled) return;
  append_to_insertion("v");
  HK_refresh_entry();
}
