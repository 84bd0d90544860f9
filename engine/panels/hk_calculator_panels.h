// The pocket calculators that open next to a value control (or, in mode 4,
// edit a table formula's text): the keys build an expression of the
// scripting language, a formula object evaluates it after every change and
// "=" hands the result to the opener. The scientific panel adds
// parentheses, memory, powers, roots, logarithms, trigonometry, constants
// and the i and v keys of formula texts.
#pragma once

#include "engine/controls/hk_value_panels.h"
#include "foundation/base/zq_types.h"

#include <string>
#include <string_view>

// These three types appear below only as pointers, so forward declarations are enough here. Code
// that looks inside one of them, or destroys it, must include its full definition first.
class HK_Formula;
class KOF_String;
class KOF_Widestring;

// Calculator modes.
enum HK_Calculator_Mode : uint32_t {
  // The numbers are part of the interface: modes travel as plain uint32_t through the mode field
  // and the mode setter, so renumbering an entry also changes the meaning of every raw number
  // passed in. The type does not stop a value outside 2 to 4 from being stored.
  HK_CALCULATOR_MODE_BASIC = 2,
  HK_CALCULATOR_MODE_SCIENTIFIC = 3,
  HK_CALCULATOR_MODE_FORMULA_TEXT = 4,
};

// State for one open calculator. The keys edit insertion_text, the entry is evaluated by
// active_formula, and value and result_text hold the outcome. The panel serves either a value
// control or a text control, and the two setters keep at most one of those pointers set. Key
// handlers and refresh steps are virtual so that the scientific panel can put its operand handling
// in between.
class HK_Calculator_Panel : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(HK_Calculator_Panel)

  ZQ_Root *text_client = nullptr;          // not retained
  KOF_Widestring *starting_text = nullptr; // owned
  // Kept as uint32_t rather than the enum, and starts as the basic calculator until a mode is set.
  uint32_t mode = HK_CALCULATOR_MODE_BASIC;
  // Outlets (template controls; nil when the template lacks one).
  ZQ_Root *formula_field = nullptr;
  // Like the other outlets, this stays null when the template has no such control, so test it
  // before use. The panel's own copies of its state further down can be read even then.
  ZQ_Root *number_field = nullptr;
  ZQ_Root *info_label = nullptr;
  ZQ_Root *integerize_button = nullptr;
  // One slot for each digit key, 0 to 9. The empty braces set all ten to null, so a template with
  // only some of the digits leaves the rest null.
  ZQ_Root *digit_buttons[10] = {};
  ZQ_Root *decimal_point_button = nullptr;
  ZQ_Root *all_clear_button = nullptr;
  ZQ_Root *erase_button = nullptr;
  ZQ_Root *sign_button = nullptr;
  ZQ_Root *percent_button = nullptr;
  ZQ_Root *equal_button = nullptr;
  ZQ_Root *add_button = nullptr;
  ZQ_Root *subtract_button = nullptr;
  ZQ_Root *multiply_button = nullptr;
  ZQ_Root *divide_button = nullptr;
  ZQ_Root *settings_popup = nullptr;
  // A borrowed pointer: the panel does not keep the control alive, so it has to be cleared or
  // replaced before the control goes away.
  ZQ_Root *value_control = nullptr;  // not retained
  ZQ_Root *text_control = nullptr;   // not retained
  double value = 0;
  uint8_t relative = 0;
  KOF_Unit value_type = {};
  double starting_value = 0;
  // The limits and the increment are set one at a time by plain setters that compare nothing.
  // Between two calls minimum can briefly exceed maximum, so set both before relying on a
  // constrained value.
  double minimum = 0;
  double maximum = 0;
  double increment = 0;
  uint8_t rounding_preference = 0;
  uint8_t rounds = 0;
  uint8_t wraps = 0;
  uint32_t number_kind = 0;
  // An alias, not an owner: it points at entry_text or at second_operand. Whoever replaces either
  // of those objects must repoint this one too, or the next key writes to a freed string. Never
  // release it through this pointer.
  KOF_Widestring *insertion_text = nullptr;  // the entry or (scientific) the second operand
  KOF_Widestring *entry_text = nullptr;      // owned
  // A second form of entry_text, so the two must change together. If only one is updated, the
  // field shows one expression while another is evaluated.
  KOF_String *formula_text = nullptr;        // owned, the entry in UTF-8
  KOF_Widestring *result_text = nullptr;     // owned
  HK_Formula *own_formula = nullptr;         // owned
  // May be the same object as own_formula or one handed in with the mode, so it must not be
  // released through this pointer. When own_formula is replaced while active, this has to follow.
  HK_Formula *active_formula = nullptr;      // the own formula or the mode's
  // Starts at 1, so a fresh panel counts as showing a result before the first key is pressed.
  uint8_t result_shown = 1;
  uint8_t keys_disabled = 0;
  // What the panel shows, kept for its controls and readers.
  KOF_Widestring *info_text = nullptr;  // owned
  // Held apart from equal_button so that the state can be read when the template has no such
  // button.
  uint8_t equal_enabled = 1;
  uint32_t number_field_tint = 0;

  // The return type is narrowed to this class, which lets callers chain without a cast. The
  // scientific panel narrows it once more.
  HK_Calculator_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  // The scientific panel does not override this variant, so this same code runs for both kinds of
  // panel.
  virtual HK_Calculator_Panel *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager, uint32_t code);
  void KOT_register_outlets() override;
  // "Calculator selector tabloid not found." without the template.
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_update_labels() override;
  virtual void HK_set_calculator_mode_formula(uint32_t mode, HK_Formula *formula);
  virtual void HK_update_settings_menu();
  // The text comes as 32-bit units with an explicit count, so length is a number of units, not of
  // bytes.
  virtual void HK_show_info_length(const uint32_t *characters, uint32_t length);
  virtual void HK_display_value();
  virtual double HK_constrain_value(double x);
  virtual void HK_set_keys_disabled(uint8_t flag);
  virtual uint8_t HK_open_calculator();
  virtual uint8_t HK_begin_with_value_control(ZQ_Root *control);
  virtual uint8_t HK_begin_with_text_control(ZQ_Root *control);
  virtual uint8_t KOT_finish_panel();
  void KOT_close_panel() override;
  virtual void HK_dismiss_for_value_control(ZQ_Root *control);
  virtual void HK_take_number_text(ZQ_Root *sender);
  virtual void HK_take_rounding(ZQ_Root *sender);
  virtual void HK_take_integerize(ZQ_Root *sender);
  virtual void HK_take_formula_text(ZQ_Root *sender);
  // Whole-number literals are written as doubles before evaluation. An entry of 7/2 therefore runs
  // as 7.0/2.0 and gives 3.5, not the whole-number quotient 3.
  virtual void HK_evaluate_entry();
  // Overridden by the scientific panel, so a call from base code also reaches the handling of a
  // second operand there.
  virtual void HK_refresh_entry();
  virtual void HK_take_result_text(KOF_Widestring *text);
  virtual void HK_revert_entry(ZQ_Root *sender);
  virtual void HK_take_setting(ZQ_Root *sender);
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual uint8_t HK_control_will_show_item_at_index_option(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                            uint32_t option);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);
  // The keys.
  virtual void HK_key_0(ZQ_Root *sender);
  virtual void HK_key_1(ZQ_Root *sender);
  virtual void HK_key_2(ZQ_Root *sender);
  virtual void HK_key_3(ZQ_Root *sender);
  virtual void HK_key_4(ZQ_Root *sender);
  virtual void HK_key_5(ZQ_Root *sender);
  virtual void HK_key_6(ZQ_Root *sender);
  virtual void HK_key_7(ZQ_Root *sender);
  virtual void HK_key_8(ZQ_Root *sender);
  virtual void HK_key_9(ZQ_Root *sender);
  virtual void HK_key_decimal_point(ZQ_Root *sender);
  virtual void HK_key_all_clear(ZQ_Root *sender);
  virtual void HK_key_erase(ZQ_Root *sender);
  virtual void HK_key_sign(ZQ_Root *sender);
  virtual void HK_key_percent(ZQ_Root *sender);
  virtual void HK_key_equal(ZQ_Root *sender);
  virtual void HK_key_add(ZQ_Root *sender);
  virtual void HK_key_subtract(ZQ_Root *sender);
  virtual void HK_key_multiply(ZQ_Root *sender);
  virtual void HK_key_divide(ZQ_Root *sender);
  // The control bridge: the stepper opens the panel through these.
  uint8_t HK_present_for_stepper(ZQ_Root *behaviour) override;
  void HK_set_calculator_kind_option(uint32_t kind, uint32_t option) override;

  ZQ_Root *get_HK_text_client() const { return text_client; }
  void set_HK_text_client(ZQ_Root *client) { text_client = client; }
  // Hands out the panel's own object without a copy, as the other text getters do. Treat it as
  // borrowed and fetch it again after a change instead of storing it.
  KOF_Widestring *get_HK_starting_text() const { return starting_text; }
  uint32_t get_HK_calculator_mode() const { return mode; }
  KOF_Widestring *get_HK_entry_text() const { return entry_text; }
  KOF_Widestring *get_HK_result_text() const { return result_text; }
  KOF_Widestring *get_HK_info_text() const { return info_text; }
  HK_Formula *get_HK_active_formula() const { return active_formula; }
  double get_HK_value() const { return value; }
  uint8_t get_HK_keys_disabled() const { return keys_disabled; }
  uint8_t get_HK_equal_enabled() const { return equal_enabled; }
  uint32_t get_HK_number_field_tint() const { return number_field_tint; }
  ZQ_Root *get_HK_value_control() const { return value_control; }
  // Serves the control without presenting (openers and readers).
  void set_HK_value_control(ZQ_Root *control) { value_control = control; text_control = nullptr; }
  // The counterpart of the value control setter: choosing one kind drops the other. Passing null
  // here leaves the panel with neither control.
  void set_HK_text_control(ZQ_Root *control) { text_control = control; value_control = nullptr; }
  uint8_t get_HK_rounds() const { return rounds; }
  void set_HK_rounds(uint8_t v) { rounds = v; }
  uint8_t get_HK_wraps() const { return wraps; }
  void set_HK_wraps(uint8_t v) { wraps = v; }
  double get_HK_minimum() const { return minimum; }
  // Only stores the bound. A value already held is not constrained again by this call.
  void set_HK_minimum(double v) { minimum = v; }
  double get_HK_maximum() const { return maximum; }
  void set_HK_maximum(double v) { maximum = v; }
  double get_HK_increment() const { return increment; }
  void set_HK_increment(double v) { increment = v; }
  uint32_t get_HK_number_kind() const { return number_kind; }
  void set_HK_number_kind(uint32_t v) { number_kind = v; }

 protected:
  // Protected, so code outside the class hierarchy can neither delete a panel directly nor create
  // one on the stack.
  ~HK_Calculator_Panel() override;
  // The text the formula field shows (the entry without a field).
  KOF_Widestring *shown_text();
  // Works on insertion_text, so the same digit keys extend the entry or, during a two-operand
  // operation, the second operand.
  void append_to_insertion(const char *text);
  void set_insertion(const std::string &text);
  void show_info(const std::string &text);
  void enable_keys_for_insertion();
  void commit_value(double new_value, uint32_t status, uint32_t event_kind);
  void switch_entry_style(uint32_t choice);
};

// Pending two-operand operations of the scientific panel.
enum HK_Pending_Operation : uint32_t {
  // Zero means that no operation waits for a second operand, so the field can be tested as a flag.
  HK_PENDING_NONE = 0,
  HK_PENDING_POWER_OF_Y = 1,
  HK_PENDING_Y_ROOT = 2,
  HK_PENDING_EXPONENT = 3,
};

// Adds operations that need a second operand typed after the key. With 2 as the first operand and
// the power key pending, the inherited keys 1 and 0 build "10" in second_operand through
// insertion_text, and the finished power is 1024. Clear, equal, refresh and key disabling are
// overridden because the base class knows nothing of this pending state.
class HK_Scientific_Calculator_Panel : public HK_Calculator_Panel {
  ZQ_DECLARE_CLASS(HK_Scientific_Calculator_Panel)

  ZQ_Root *open_parenthesis_button = nullptr, *close_parenthesis_button = nullptr;
  // In these lists each name needs its own star and its own nullptr. A name added without the star
  // would declare an object instead of a pointer.
  ZQ_Root *memory_clear_button = nullptr, *memory_add_button = nullptr, *memory_subtract_button = nullptr,
          *memory_recall_button = nullptr;
  ZQ_Root *second_button = nullptr, *square_button = nullptr, *cube_button = nullptr, *power_of_y_button = nullptr,
          *power_of_e_button = nullptr, *power_of_10_button = nullptr, *reciprocal_button = nullptr,
          *square_root_button = nullptr, *cube_root_button = nullptr, *y_root_button = nullptr;
  ZQ_Root *ln_button = nullptr, *log_button = nullptr, *factorial_button = nullptr, *sin_button = nullptr,
          *cos_button = nullptr, *tan_button = nullptr, *e_button = nullptr, *ee_button = nullptr,
          *random_button = nullptr, *sinh_button = nullptr, *cosh_button = nullptr, *tanh_button = nullptr,
          *pi_button = nullptr, *radian_button = nullptr, *i_button = nullptr, *v_button = nullptr;
  uint32_t second_function = 0;
  uint8_t degrees = 0;
  double memory = 0;
  // Belongs together with operation_text and the two operands. Resetting it without returning
  // insertion_text to the entry would leave later keys typing into the second operand.
  uint32_t pending_operation = HK_PENDING_NONE;
  KOF_Widestring *operation_text = nullptr;   // owned
  KOF_Widestring *first_operand = nullptr;    // owned
  KOF_Widestring *second_operand = nullptr;   // owned
  uint8_t variable_keys_enabled = 0;
  // Separate from memory, because a stored number of 0 looks the same as the initial one.
  uint8_t memory_recall_enabled = 0;

  HK_Scientific_Calculator_Panel *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                        uint32_t code) override;
  // This replaces the base version, so the basic keys are connected only if that version is still
  // called or its work is repeated here.
  void KOT_register_outlets() override;
  uint8_t KOT_load_interface(KOF_String *template_name) override;
  void KOT_update_labels() override;
  void HK_set_keys_disabled(uint8_t flag) override;
  void HK_refresh_entry() override;
  void HK_key_all_clear(ZQ_Root *sender) override;
  void HK_key_equal(ZQ_Root *sender) override;
  virtual void HK_key_open_parenthesis(ZQ_Root *sender);
  virtual void HK_key_close_parenthesis(ZQ_Root *sender);
  virtual void HK_key_memory_clear(ZQ_Root *sender);
  virtual void HK_key_memory_add(ZQ_Root *sender);
  virtual void HK_key_memory_subtract(ZQ_Root *sender);
  virtual void HK_key_memory_recall(ZQ_Root *sender);
  virtual void HK_key_second(ZQ_Root *sender);
  virtual void HK_key_square(ZQ_Root *sender);
  virtual void HK_key_cube(ZQ_Root *sender);
  virtual void HK_key_power_of_y(ZQ_Root *sender);
  virtual void HK_key_power_of_e(ZQ_Root *sender);
  virtual void HK_key_power_of_10(ZQ_Root *sender);
  virtual void HK_key_reciprocal(ZQ_Root *sender);
  virtual void HK_key_square_root(ZQ_Root *sender);
  virtual void HK_key_cube_root(ZQ_Root *sender);
  virtual void HK_key_y_root(ZQ_Root *sender);
  virtual void HK_key_ln(ZQ_Root *sender);
  virtual void HK_key_log(ZQ_Root *sender);
  virtual void HK_key_factorial(ZQ_Root *sender);
  virtual void HK_key_sin(ZQ_Root *sender);
  virtual void HK_key_cos(ZQ_Root *sender);
  virtual void HK_key_tan(ZQ_Root *sender);
  virtual void HK_key_e(ZQ_Root *sender);
  virtual void HK_key_ee(ZQ_Root *sender);
  virtual void HK_key_random(ZQ_Root *sender);
  virtual void HK_key_sinh(ZQ_Root *sender);
  virtual void HK_key_cosh(ZQ_Root *sender);
  virtual void HK_key_tanh(ZQ_Root *sender);
  virtual void HK_key_pi(ZQ_Root *sender);
  virtual void HK_key_radian(ZQ_Root *sender);
  virtual void HK_key_i(ZQ_Root *sender);
  virtual void HK_key_v(ZQ_Root *sender);

  double get_HK_memory() const { return memory; }
  uint8_t get_HK_degrees() const { return degrees; }
  uint32_t get_HK_second_function() const { return second_function; }
  uint32_t get_HK_pending_operation() const { return pending_operation; }
  uint8_t get_HK_variable_keys_enabled() const { return variable_keys_enabled; }
  uint8_t get_HK_memory_recall_enabled() const { return memory_recall_enabled; }

 protected:
  ~HK_Scientific_Calculator_Panel() override;
  // Wraps the shown text: prefix, text, suffix; result shown becomes 1.
  void wrap_entry(const char *prefix, const char *suffix);
  // Shared by the keys that wait for a second operand. The pending argument takes an
  // HK_Pending_Operation value, and the button is the key that started the operation.
  void two_operand_key(const char *prefix, uint32_t pending, ZQ_Root *button);
  void trigonometric_key(uint32_t which);
  void pending_button_off();
};

// The text the calculator's formula evaluates for an entry: the entry with
// each whole-number literal written as a double ("7/2" runs as
// "7.0/2.0"), so that the keys divide as a pocket calculator does.
std::string HK_calculator_formula_text(std::string_view entry);

// Registers the calculators as the implementations the controls ask for.
extern "C" void HK_calculator_panels_class_setup(int32_t phase);
