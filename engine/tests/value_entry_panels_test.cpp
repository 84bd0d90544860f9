// The calculators (keys, evaluation after every change, faults, "=" to the
// opener, the scientific keys) and the table formula (program bytes, one
// run over the rows, refused texts that change nothing).
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_calculator_panels.h"
#include "engine/panels/hk_formatter_selectors.h"
#include "engine/panels/hk_number_selectors.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/kit/koi_text_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string utf8(const KOF_Widestring *s) { return HK_widestring_utf8(s); }

// Takes the pointer returned by the init call, not the one from new. The null selector manager
// means these panels run with no user facility behind them.
template <class Panel>
ZQ_Ref<Panel> new_panel() {
  return ZQ_Ref<Panel>((new Panel)->KOT_init_with_selector_manager_variant(nullptr, 1));
}

// Presses the keys named by characters: digits, ".", "+", "-", "*", "/",
// "%" percent, "=" equal, "s" sign, "C" all clear.
void press(HK_Calculator_Panel *p, const char *keys) {
  // Keys are sent one at a time with a null sender, and the panel re-evaluates after each, so the
  // state left at the end is that of the last key.
  for (const char *k = keys; *k; ++k) {
    switch (*k) {
      case '0': p->HK_key_0(nullptr); break;
      case '1': p->HK_key_1(nullptr); break;
      case '2': p->HK_key_2(nullptr); break;
      case '3': p->HK_key_3(nullptr); break;
      case '4': p->HK_key_4(nullptr); break;
      case '5': p->HK_key_5(nullptr); break;
      case '6': p->HK_key_6(nullptr); break;
      case '7': p->HK_key_7(nullptr); break;
      case '8': p->HK_key_8(nullptr); break;
      case '9': p->HK_key_9(nullptr); break;
      case '.': p->HK_key_decimal_point(nullptr); break;
      case '+': p->HK_key_add(nullptr); break;
      case '-': p->HK_key_subtract(nullptr); break;
      case '*': p->HK_key_multiply(nullptr); break;
      case '/': p->HK_key_divide(nullptr); break;
      case '%': p->HK_key_percent(nullptr); break;
      case '=': p->HK_key_equal(nullptr); break;
      case 's': p->HK_key_sign(nullptr); break;
      case 'C': p->HK_key_all_clear(nullptr); break;
      // FAIL() returns from press alone: the calling test is marked failed but carries on with its
      // remaining checks. It also requires press to keep its void return type.
      default: FAIL() << "no key " << *k;
    }
  }
}

}  // namespace

// An operator typed after a complete binary expression wraps that expression in parentheses, so
// there is no precedence: 1+2*3 becomes (1+2)*3 = 9, not 7. Percent multiplies by 100. Sign
// negates the whole entry, and removes a minus that is already there: 2-7= leaves -5, then sign
// gives 5.
TEST(Calculator_Panel, KeysBuildTheExpressionLeftToRightAndEvaluateIt) {
  struct Case {
    const char *keys;
    const char *entry;
    double value;
  } cases[] = {
      {"1+2*3", "(1+2)*3", 9},     {"1+2/4", "(1+2)/4", 0.75}, {"7/2", "7/2", 3.5},
      {"1+2%", "(1+2)*100", 300},  {"3+4s", "-(3+4)", -7},     {"2+3=s", "-5", -5},
      {"2-7=s", "5", 5},           {"25=%", "25*100", 2500},
  };
  // A new panel for each case, so that no entry or pending operator carries over.
  for (const Case &c : cases) {
    auto p = new_panel<HK_Calculator_Panel>();
    press(p.get(), c.keys);
    EXPECT_EQ(utf8(p->get_HK_entry_text()), c.entry) << c.keys;
    EXPECT_EQ(p->get_HK_active_formula()->get_HK_formula_status(), uint32_t(HK_FORMULA_OK)) << c.keys;
    // The value is read without a closing "=" in most cases, since typing alone must already have
    // evaluated the entry.
    EXPECT_DOUBLE_EQ(p->get_HK_value(), c.value) << c.keys;
    EXPECT_EQ(p->get_HK_equal_enabled(), 1) << c.keys;
  }
}

// The text handed to the compiler gets ".0" added to whole numbers, so that 7/2 divides as doubles
// and gives 3.5 rather than 3. Digits inside names such as d2r and log10 must stay as they are,
// and so must numbers that already have a point or an exponent: 2.25e3 is not touched.
TEST(Calculator_Panel, WholeNumbersRunAsDoublesOutsideNames) {
  struct Case {
    const char *entry, *text;
  } cases[] = {{"7/2", "7.0/2.0"},
               {"(1+2)/4", "(1.0+2.0)/4.0"},
               {"1.5+d2r*log10(30)", "1.5+d2r*log10(30.0)"},
               {"2.25e3", "2.25e3"},
               {"pow(2,10)", "pow(2.0,10.0)"},
               {"", ""}};
  for (const Case &c : cases) EXPECT_EQ(HK_calculator_formula_text(c.entry), c.text) << c.entry;
}

TEST(Calculator_Panel, FaultsTintTheFieldAndDisableEqualWhileAnEmptyEntryDisablesTheOperators) {
  auto p = new_panel<HK_Calculator_Panel>();
  // The disabled state of the keys is worked out when the labels are updated, so a new panel needs
  // this call before the first check.
  p->KOT_update_labels();
  EXPECT_EQ(p->get_HK_keys_disabled(), 1);
  press(p.get(), "5");
  EXPECT_EQ(p->get_HK_keys_disabled(), 0);
  // Erasing the single digit brings the entry back to empty, which must disable the operators
  // again just as at the start.
  p->HK_key_erase(nullptr);
  EXPECT_EQ(p->get_HK_keys_disabled(), 1);

  // An unbalanced entry: the compiler's fault text (or the fixed one), yellow, "=" off.
  press(p.get(), "C");
  // Writing the text directly bypasses the keys, so nothing is evaluated until HK_refresh_entry is
  // called.
  HK_widestring_set(p->get_HK_entry_text(), "(1+2");
  {
    Console_Reports quiet;
    p->HK_refresh_entry();
  }
  EXPECT_EQ(p->get_HK_active_formula()->get_HK_formula_status(), uint32_t(HK_FORMULA_NOT_COMPILED));
  EXPECT_FALSE(utf8(p->get_HK_info_text()).empty());
  EXPECT_EQ(p->get_HK_number_field_tint(), uint32_t(HK_FIELD_TINT_YELLOW));
  EXPECT_EQ(p->get_HK_equal_enabled(), 0);
  // "=" does nothing while the entry does not evaluate.
  p->HK_key_equal(nullptr);
  // The entry must survive the refused "=": replacing it with a result would lose what the user
  // still has to correct.
  EXPECT_EQ(utf8(p->get_HK_entry_text()), "(1+2");

  // More than one expression is refused with the fixed text; nothing runs.
  for (const char *text : {"1;2", "{1}", "[x y]", "@@end", "#define A"}) {
    // Each text holds a character that could end the expression or open another construct: a
    // semicolon, brace, bracket, "@" or "#".
    HK_widestring_set(p->get_HK_entry_text(), text);
    p->HK_refresh_entry();
    EXPECT_EQ(p->get_HK_active_formula()->get_HK_formula_status(), uint32_t(HK_FORMULA_NOT_COMPILED)) << text;
    EXPECT_EQ(utf8(p->get_HK_info_text()), "Source parsing error.") << text;
    // The status is the same as for a compile fault, so it can't tell the two apart. The null
    // session shows that the text was turned away before any script session was kept for it.
    EXPECT_EQ(p->get_HK_active_formula()->get_HK_script_session(), nullptr) << text;
  }
}

TEST(Calculator_Panel, APercentControlOpensInDisplayUnitsAndEqualStoresBack) {
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr));
  ZQ_Ref<KOT_Number_Validator> percent((new KOT_Number_Validator)->KOF_init_with_value_kind(4));
  stepper->set_HK_formatter(percent.get());
  // The limits are in stored units, 0 to 1. An entry of 40 compared with them before conversion
  // would lie far above the maximum.
  stepper->set_HK_control_minimum(0);
  stepper->set_HK_control_maximum(1);
  stepper->set_HK_control_value(0.5);
  auto p = new_panel<HK_Calculator_Panel>();
  // Attaching the control comes before the label update, which is what loads the control's value
  // into the entry and the starting text.
  p->set_HK_value_control(stepper.get());
  p->KOT_update_labels();
  EXPECT_EQ(utf8(p->get_HK_entry_text()), "50");
  EXPECT_EQ(utf8(p->get_HK_starting_text()), "50");
  press(p.get(), "C40=");
  EXPECT_DOUBLE_EQ(stepper->get_HK_control_value(), 0.4);
  EXPECT_EQ(stepper->get_HK_event_kind(), 6u);
  // The entry stays in display units after the store. Showing 0.4 here would make a second "="
  // store 0.004.
  EXPECT_EQ(utf8(p->get_HK_entry_text()), "40");
}

TEST(Calculator_Panel, TheSettingsMenuOffersClearAndRevertOnlyWhenTheyChangeSomething) {
  auto p = new_panel<HK_Calculator_Panel>();
  ZQ_Ref<HK_Popup_Button_Qualifier> settings((new HK_Popup_Button_Qualifier)->KOF_init());
  p->settings_popup = settings.get();
  p->KOT_update_labels();
  // Looks the item up again on each call, so it holds no item pointer across a menu update.
  auto enabled = [&](uint32_t i) { return settings->HK_item_at_index(i)->enabled; };
  p->HK_update_settings_menu();
  // An ASSERT, because the checks below index into the menu and would read past its end if it were
  // shorter.
  ASSERT_EQ(settings->get_HK_item_count(), 6u);
  EXPECT_EQ(utf8(settings->HK_item_at_index(0)->get_HK_title()), "\u2699");
  EXPECT_EQ(enabled(1), 0);  // Clear All, nothing typed
  // With no control attached the starting text is empty, so the untouched entry equals it and
  // there is nothing to revert.
  EXPECT_EQ(enabled(2), 0);  // Revert, the entry is the starting text
  EXPECT_EQ(settings->HK_item_at_index(4)->get_HK_state(), 1);  // Basic Calculator
  press(p.get(), "12");
  p->HK_update_settings_menu();
  EXPECT_EQ(enabled(1), 1);
  EXPECT_EQ(enabled(2), 1);
  // Revert (item 1 without the title) brings the starting text back.
  settings->set_HK_stored_selected_index(1);
  // The stored index leaves out the title item, so 1 here means item 2 of the checks above. The
  // entry "12" goes back to the empty starting text.
  p->HK_take_setting(settings.get());
  EXPECT_EQ(utf8(p->get_HK_entry_text()), "");
}

// A companion whose application edit object is the test's.
class Settings_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(Settings_Companion)
 public:
  // The companion owns the edit object, so the pointer handed out by the getter is valid for as
  // long as the companion lives. The cast is needed because KOF_init returns a base type.
  ZQ_Ref<KOT_Application_Edit_Object> edit{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOF_init())};
  ZQ_Root *get_KOT_application_edit_object() override { return edit.get(); }
};
ZQ_DEFINE_CLASS(Settings_Companion, KOT_Application_Companion_Interface, {}, {})

// Choosing another entry style in a panel's settings menu is kept as the
// application's number entry kind.
TEST(Calculator_Panel, AnEntryStyleChosenInTheSettingsBecomesTheApplicationsEntryKind) {
  // The panel finds the edit object through a chain: selector manager, user facility, companion,
  // edit object. Facility and manager are therefore built first, and the panel is given this
  // manager instead of the null one that new_panel passes.
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  auto *companion = static_cast<Settings_Companion *>((new Settings_Companion)->KOF_init());
  // The raw pointer stays in use for the checks below, which holds because the facility is a local
  // that lives to the end of the test.
  facility->set_KOT_application_companion(companion);  // the facility takes it over
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(facility.get())};
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr));
  ZQ_Ref<HK_Popup_Button_Qualifier> settings((new HK_Popup_Button_Qualifier)->KOF_init());
  ZQ_Ref<HK_Calculator_Panel> calculator{
      (new HK_Calculator_Panel)->KOT_init_with_selector_manager_variant(manager.get(), 1)};
  calculator->set_HK_value_control(stepper.get());
  calculator->settings_popup = settings.get();
  // The test does not fill the menu: the choice reaches HK_take_setting through the popup's stored
  // index.
  settings->set_HK_stored_selected_index(3);  // the second style
  calculator->HK_take_setting(settings.get());
  EXPECT_EQ(companion->edit->get_KOT_number_entry_kind(), 2u);
  // The same popup now serves a different panel, whose menu has its own numbering: stored index 3
  // gives kind 2 in the calculator but kind 3 here.
  ZQ_Ref<HK_Number_Selector> selector{
      (new HK_Number_Selector)->KOT_init_with_selector_manager_variant(manager.get(), 1)};
  selector->set_HK_value_control(stepper.get());
  selector->settings_popup = settings.get();
  settings->set_HK_stored_selected_index(2);
  selector->HK_take_setting(settings.get());
  EXPECT_EQ(companion->edit->get_KOT_number_entry_kind(), 2u);
  settings->set_HK_stored_selected_index(3);
  selector->HK_take_setting(settings.get());
  EXPECT_EQ(companion->edit->get_KOT_number_entry_kind(), 3u);
}

// The order of the steps matters, as each setting stays in force for the checks after it: the
// range 0 to 10 holds to the end, and rounding is turned on only after wrapping is turned off.
TEST(Calculator_Panel, ConstrainingWrapsOrClampsAndNeverRoundsToAZeroIncrement) {
  auto p = new_panel<HK_Calculator_Panel>();
  p->set_HK_minimum(0);
  p->set_HK_maximum(10);
  p->set_HK_wraps(1);
  // Wrapping jumps to the opposite limit and does not carry the excess over: 11 gives 0, not 1,
  // and -1 gives 10, not 9.
  EXPECT_EQ(p->HK_constrain_value(11), 0);
  EXPECT_EQ(p->HK_constrain_value(-1), 10);
  EXPECT_EQ(p->HK_constrain_value(4), 4);
  p->set_HK_wraps(0);
  EXPECT_EQ(p->HK_constrain_value(11), 10);
  EXPECT_EQ(p->HK_constrain_value(-3), 0);
  p->set_HK_rounds(1);
  p->set_HK_increment(0);
  // Rounding divides by the increment, so with zero it has to be skipped and the value returned as
  // it came.
  EXPECT_EQ(p->HK_constrain_value(3.3), 3.3);
  p->set_HK_increment(0.5);
  // 3.3 / 0.5 = 6.6, which rounds to 7 steps, and 7 * 0.5 = 3.5.
  EXPECT_EQ(p->HK_constrain_value(3.3), 3.5);
  p->set_HK_number_kind(4);
  // Kind 4 rounds to a whole percent: 0.123 is 12.3 percent and becomes 0.12. The increment of 0.5
  // is still set, but a multiple of it would have been 0. The comparison allows for 0.12 having no
  // exact binary form.
  EXPECT_DOUBLE_EQ(p->HK_constrain_value(0.123), 0.12);
}

// A function key wraps what has been typed so far. The ee and power keys instead leave an argument
// open for the digits that follow, and a second press of the power key closes it. In degrees the
// sine argument gets the factor d2r, with parentheses when it is a sum: 30 gives d2r*30, but 1+29
// gives d2r*(1+29), since d2r*1+29 would convert just the first term.
TEST(Scientific_Calculator_Panel, FunctionKeysRewriteTheEntry) {
  struct Case {
    // A callable rather than a key string, because function keys such as HK_key_cube have no
    // character in press.
    std::function<void(HK_Scientific_Calculator_Panel *)> keys;
    const char *entry;
    double value;
  } cases[] = {
      {[](auto *p) { press(p, "3"), p->HK_key_square(nullptr); }, "pow(3,2)", 9},
      {[](auto *p) { press(p, "2"), p->HK_key_cube(nullptr); }, "pow(2,3)", 8},
      {[](auto *p) { press(p, "5"), p->HK_key_ee(nullptr), press(p, "3"); }, "5*pow(10,3)", 5000},
      {[](auto *p) { press(p, "5"), p->HK_key_power_of_y(nullptr), press(p, "2"), p->HK_key_power_of_y(nullptr); },
       "pow(5,2)", 25},
      {[](auto *p) { press(p, "27"), p->HK_key_cube_root(nullptr); }, "cbrt(27)", 3},
      {[](auto *p) { press(p, "16"), p->HK_key_square_root(nullptr); }, "sqrt(16)", 4},
      {[](auto *p) { press(p, "4"), p->HK_key_reciprocal(nullptr); }, "1.0/(4)", 0.25},
      {[](auto *p) { press(p, "100"), p->HK_key_log(nullptr); }, "log10(100)", 2},
      {[](auto *p) { p->HK_key_second(nullptr), press(p, "8"), p->HK_key_log(nullptr); }, "log2(8)", 3},
      {[](auto *p) { p->HK_key_radian(nullptr), press(p, "30="), p->HK_key_sin(nullptr); }, "sin(d2r*30)", 0.5},
      {[](auto *p) { p->HK_key_radian(nullptr), press(p, "1+29"), p->HK_key_sin(nullptr); }, "sin(d2r*(1+29))", 0.5},
      {[](auto *p) { p->HK_key_pi(nullptr), p->HK_key_cos(nullptr); }, "cos(pi)", -1},
  };
  // A callable can't be printed in a failure message, so cases are told apart by their position,
  // counted from 0.
  int n = 0;
  for (const Case &c : cases) {
    auto p = new_panel<HK_Scientific_Calculator_Panel>();
    c.keys(p.get());
    EXPECT_EQ(utf8(p->get_HK_entry_text()), c.entry) << n;
    EXPECT_EQ(p->get_HK_active_formula()->get_HK_formula_status(), uint32_t(HK_FORMULA_OK)) << n;
    // A tolerance is needed because d2r and pi are rounded, so results such as sin(d2r*30) may
    // miss 0.5 by a last digit.
    EXPECT_NEAR(p->get_HK_value(), c.value, 1e-12) << n;
    ++n;
  }
}

TEST(Scientific_Calculator_Panel, InverseInDegreesMemoryAndTheVariableKeys) {
  auto p = new_panel<HK_Scientific_Calculator_Panel>();
  // The panel starts in radians, so one press switches it to degrees.
  p->HK_key_radian(nullptr);
  EXPECT_EQ(utf8(p->get_HK_info_text()), "Angles are now in degrees.");
  // The second-function state is set before the number is typed and has to last until the sin key,
  // which then enters asin. The factor r2d turns the result into degrees: asin(0.5) is pi/6, or 30
  // degrees.
  p->HK_key_second(nullptr);
  press(p.get(), "0.5");
  p->HK_key_sin(nullptr);
  EXPECT_EQ(utf8(p->get_HK_entry_text()), "r2d*asin(0.5)");
  EXPECT_NEAR(p->get_HK_value(), 30, 1e-9);

  // Memory add takes the result; with a failing entry it is left alone.
  p->HK_key_memory_add(nullptr);
  EXPECT_NEAR(p->get_HK_memory(), 30, 1e-9);
  EXPECT_EQ(p->get_HK_memory_recall_enabled(), 1);
  HK_widestring_set(p->get_HK_entry_text(), "(1+");
  {
    Console_Reports quiet;
    p->HK_refresh_entry();
  }
  p->HK_key_memory_add(nullptr);
  // Had the failing entry added the last good result again, the memory would hold 60.
  EXPECT_NEAR(p->get_HK_memory(), 30, 1e-9);
  // Clearing the entry must leave the memory alone, or the recall below would have nothing to
  // bring back.
  p->HK_key_all_clear(nullptr);
  p->HK_key_memory_recall(nullptr);
  // Just the first two characters are compared, because the stored value may differ from 30 in its
  // last digits and the recalled text may then show a long fraction.
  EXPECT_EQ(utf8(p->get_HK_entry_text()).substr(0, 2), "30");

  // The i and v keys are off in modes 2 and 3 and append in mode 4.
  for (uint32_t mode : {2u, 3u, 4u}) {
    auto q = new_panel<HK_Scientific_Calculator_Panel>();
    // The mode is set before the label update, because that update is what derives the state of
    // the variable keys.
    q->HK_set_calculator_mode_formula(mode, nullptr);
    q->KOT_update_labels();
    EXPECT_EQ(q->get_HK_variable_keys_enabled(), mode == 4 ? 1 : 0) << mode;
    q->HK_key_all_clear(nullptr);
    q->HK_key_i(nullptr);
    press(q.get(), "+");
    q->HK_key_v(nullptr);
    // In modes 2 and 3 both variable keys are ignored even when called directly, so just the "+"
    // is left. The add key itself does append to an empty entry, although the operators are shown
    // as disabled then.
    EXPECT_EQ(utf8(q->get_HK_entry_text()), mode == 4 ? "i+v" : "+") << mode;
  }
}

// ---- The table formula ----

namespace {

// A table whose columns are lists of wide strings (as the on-page table
// keeps them); it counts the change brackets it is told.
class ZQT_Formula_Table : public HK_Table_Data {
  ZQ_DECLARE_CLASS(ZQT_Formula_Table)
 public:
  std::vector<ZQ_Ref<KOF_Widestring_List>> columns;
  // Counts the calls to start access, end access and start a column edit. They never go down, so a
  // sum of zero proves that none of the three was called.
  int begins = 0, ends = 0, notes = 0;
  // Used in place of a plain init call: it runs KOF_init first, then fills the columns, and
  // returns the object so that it can initialize a reference in one expression.
  ZQT_Formula_Table *make(uint32_t count, uint32_t rows) {
    KOF_init();
    for (uint32_t c = 0; c < count; ++c) {
      columns.emplace_back(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_capacity(0)));
      for (uint32_t r = 0; r < rows; ++r) {
        // A new string for every cell, since clearing a column shortens the strings in place. The
        // text "old" marks cells that no run has written.
        ZQ_Ref<KOF_Widestring> cell(HK_new_widestring("old"));
        columns.back()->KOF_widestring_list_append_element(cell.get());
      }
    }
    return this;
  }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_TABLE_EDIT_CELL; }
  KOF_Collection *HK_column_array_at_index(uint32_t column) override {
    // A column past the end gives null rather than reading outside the vector.
    return column < columns.size() ? columns[column].get() : nullptr;
  }
  void HK_clear_column_at_index(uint32_t, uint32_t column) override {
    if (column >= columns.size()) return;
    // Empties the text of each cell but keeps the rows, so a cleared column has the same length as
    // before.
    for (uint32_t r = 0; r < columns[column]->get_KOF_length(); ++r)
      columns[column]->get_KOF_widestring_list_elements()[r]->set_KOF_length(0);
  }
  void HK_start_access(uint32_t) override { ++begins; }
  void HK_end_access(uint32_t) override { ++ends; }
  void HK_start_column_edit_at_index(uint32_t) override { ++notes; }
  void HK_end_column_edit() override {}
  std::vector<std::string> texts(uint32_t column) {
    std::vector<std::string> out;
    for (uint32_t r = 0; r < columns[column]->get_KOF_length(); ++r)
      out.push_back(utf8(columns[column]->get_KOF_widestring_list_elements()[r]));
    return out;
  }
};
ZQ_DEFINE_CLASS(ZQT_Formula_Table, HK_Table_Data, {}, {})

std::string fault_texts(HK_Formula *f) {
  // The session is null when the text was refused before compiling, so this is checked before
  // asking for faults.
  KOM_Global *s = f->get_HK_script_session();
  if (!s) return "no session";
  std::string out;
  // Compile faults come before runtime faults in the result. Both the fault list and its text may
  // be null.
  if (auto *c = s->get_KOM_compiler_faults(); c && c->text) out += KOF_text(c->text);
  if (auto *r = s->get_KOM_runtime_faults(); r && r->text) out += KOF_text(r->text);
  return out;
}

// Holds a formula wired to a table of two columns with three rows each. The formula writes to
// column 1, while column 0 shows whether a run strays. Members are destroyed in reverse order, so
// the formula goes before the record and table it was given.
struct Table_Formula_Run {
  ZQ_Ref<ZQT_Formula_Table> table{(new ZQT_Formula_Table)->make(2, 3)};
  ZQ_Ref<KOT_Coded_Value_Record> record{(new KOT_Coded_Value_Record)->KOF_init()};
  ZQ_Ref<HK_Table_Formula> formula{(new HK_Table_Formula)->HK_init_with_user_facility(nullptr)};
  Table_Formula_Run() {
    formula->set_HK_attached_table_data(table.get());
    formula->set_HK_formula_record(record.get());
    formula->set_HK_formula_column(1);
    formula->set_HK_uses_current_values(0);
  }
  // Puts the row count and the text into the record, evaluates, and returns the error code: 0 for
  // success, 1 for a faulty or refused text, 2 for too many rows.
  uint32_t run(const char *text, uint32_t rows) {
    record->set_KOT_element_count(rows);
    KOF_String *value = record->get_KOT_value_text();
    // The record's own string is reused, so it must be emptied first. Otherwise a second run would
    // evaluate both texts joined, as in "i*2i/2.0".
    value->set_KOF_length(0);
    value->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
    formula->HK_evaluate();
    return formula->get_HK_error_code();
  }
};

}  // namespace

// Pins the program texts to the byte, so even a changed space or line break fails here. The
// terminating zero is not counted.
TEST(Table_Formula, TheProgramTextsHaveTheirExactLengths) {
  EXPECT_EQ(std::strlen(HK_table_formula_prelude), 911u);
  EXPECT_EQ(std::strlen(HK_table_formula_head_with_values), 371u);
  EXPECT_EQ(std::strlen(HK_table_formula_head), 329u);
  EXPECT_EQ(std::strlen(HK_table_formula_tail), 55u);
}

TEST(Table_Formula, OneRunFillsTheColumnExtendedToTheRowCount) {
  Table_Formula_Run x;
  // The run helper writes through this pointer without checking it, so a null has to stop the test
  // here.
  ASSERT_NE(x.record->get_KOT_value_text(), nullptr);
  EXPECT_EQ(x.run("i*2", 4), 0u) << fault_texts(x.formula.get());
  // The variable i counts rows from 1, giving 1*2 to 4*2. The column had three rows and was
  // extended by one to match the record's count.
  EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"2", "4", "6", "8"}));
  EXPECT_EQ(x.table->texts(0), (std::vector<std::string>{"old", "old", "old"}));
  // One pair of access calls encloses the whole run, not one pair per row.
  EXPECT_EQ(x.table->begins, 1);
  EXPECT_EQ(x.table->ends, 1);
  // Fewer rows cut the column.
  EXPECT_EQ(x.run("i/2.0", 2), 0u);
  // The two rows give 1/2.0 and 2/2.0. The second is written as "1", with no decimal part, and the
  // two rows left over from the first run are gone.
  EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"0.5", "1"}));
}

TEST(Table_Formula, AnEmptyFormulaEmptiesTheColumn) {
  Table_Formula_Run x;
  EXPECT_EQ(x.run("", 5), 0u);
  // The requested count of 5 is not used: an empty formula clears the three existing cells and
  // neither adds nor removes rows. It still counts as success and still brackets the change.
  EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(x.table->begins, 1);
  EXPECT_EQ(x.table->ends, 1);
}

TEST(Table_Formula, FaultsAndRefusedTextsChangeNothing) {
  for (const char *text : {"i*", "1;x", "[t valueAtIndex:9]", "{i}", "@@end", "#define X 1"}) {
    // A new table for each text, so that the "old" cells and zero counters can't be the leftovers
    // of an earlier case.
    Table_Formula_Run x;
    Console_Reports quiet;
    EXPECT_EQ(x.run(text, 3), 1u) << text;
    EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"old", "old", "old"})) << text;
    // The text must be compiled and accepted before the table is opened, so a failure leaves not
    // even an empty pair of access calls behind.
    EXPECT_EQ(x.table->begins + x.table->ends + x.table->notes, 0) << text;
  }
}

TEST(Table_Formula, ARowCountPastTheLimitFailsWithoutTouchingTheTable) {
  Table_Formula_Run x;
  // The limit is shared by all formulas, not held by this one, so it is put back straight after
  // the run. Setting 0 restores the default of 1000000 instead of forbidding all rows.
  HK_set_table_formula_row_limit(2);
  EXPECT_EQ(x.run("i", 3), 2u);
  HK_set_table_formula_row_limit(0);
  EXPECT_EQ(HK_table_formula_row_limit(), 1000000u);
  EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"old", "old", "old"}));
  EXPECT_EQ(x.table->begins, 0);
}

// These are the calls by which a program reads and writes rows. No evaluation has happened here,
// so no index belongs to a run, and 0 and 4 also lie outside the rows 1 to 3. Reads must give zero
// and writes must be dropped.
TEST(Table_Formula, RowsOutsideTheRunReadZeroAndWriteNothing) {
  Table_Formula_Run x;
  EXPECT_EQ(x.formula->valueAtIndex(0), 0.0);
  EXPECT_EQ(x.formula->valueAtIndex(9), 0.0);
  x.formula->replaceWithValue_atIndex(1.0, 0);
  x.formula->replaceWithValue_atIndex(1.0, 4);
  EXPECT_EQ(x.table->texts(1), (std::vector<std::string>{"old", "old", "old"}));
}

// ---- The number and date selectors ----

namespace {

// Pairs a stepper with a number selector that edits it. The stepper is fully configured before it
// is attached, and tests may still change it before KOT_update_labels makes the panel read it.
struct Stepper_Panel {
  ZQ_Ref<HK_Stepper_Behavior> stepper{(new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr)};
  ZQ_Ref<HK_Number_Selector> panel{(new HK_Number_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1)};
  Stepper_Panel(double value, double minimum, double maximum, double increment) {
    stepper->set_HK_control_value(value);
    stepper->set_HK_control_minimum(minimum);
    stepper->set_HK_control_maximum(maximum);
    stepper->set_HK_increment(increment);
    panel->set_HK_value_control(stepper.get());
  }
  // Slots 0 to 2 are the upward steps and 3 to 5 the matching downward ones.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < 6; ++i) out.push_back(utf8(panel->get_HK_step_title(i)));
    return out;
  }
};

}  // namespace

TEST(Number_Selector, StepButtonsAreTitledAndStepByTheKindsMultipliers) {
  Stepper_Panel x(3, 0, 100, 1);
  x.panel->KOT_update_labels();
  // The downward titles use the minus sign U+2212, not the ASCII hyphen, so a search for "-1"
  // won't find them.
  EXPECT_EQ(x.titles(), (std::vector<std::string>{"+1", "+5", "+10", "\u22121", "\u22125", "\u221210"}));
  x.panel->HK_step_up(nullptr);
  EXPECT_EQ(x.stepper->get_HK_control_value(), 4);
  EXPECT_EQ(x.stepper->get_HK_event_kind(), 6u);

  // An increment of 0.5: the 1-button's label goes, a small delta follows.
  Stepper_Panel half(3, 0, 100, 0.5);
  half.panel->KOT_update_labels();
  // With an increment other than 1 the titles count in deltas: "+5δ" steps by 5 * 0.5 = 2.5, and
  // the note below the buttons gives the size of δ.
  EXPECT_EQ(half.titles()[0], "+\u03B4");
  EXPECT_EQ(half.titles()[1], "+5\u03B4");
  EXPECT_EQ(utf8(half.panel->get_HK_increment_note()), "\u03B4 = 0.5");
  // Editors that reconfigure an open panel replace that line by name.
  ZQ_Ref<KOF_Widestring> message(HK_new_widestring(" The x tile index changed."));
  // Sent by selector name, so renaming the method would still compile but break such callers. This
  // check catches that.
  half.panel->KOF_perform_selector_with_object(ZQ_SEL("HK_set_selector_message:"), message.get());
  EXPECT_EQ(utf8(half.panel->get_HK_increment_note()), " The x tile index changed.");

  // Whole hexadecimal: x1, x8, x10 stepping 1, 8 and 16 increments.
  Stepper_Panel hex(0, 0, 1000, 1);
  ZQ_Ref<KOT_Number_Validator> kind5((new KOT_Number_Validator)->KOF_init_with_value_kind(5));
  hex.stepper->set_HK_formatter(kind5.get());
  hex.panel->KOT_update_labels();
  EXPECT_EQ(hex.titles()[0], "+x1");
  EXPECT_EQ(hex.titles()[1], "+x8");
  // The titles are hexadecimal, so "x10" stands for 16 increments, not 10.
  EXPECT_EQ(hex.titles()[2], "+x10");
  const double hex_steps[3] = {1, 8, 16};
  for (uint32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(HK_Number_Selector::HK_step_multiplier_slot(5, slot), hex_steps[slot]);
  // The multipliers depend on the kind: for kind 1 the third slot is a fraction, so its steps are
  // not in rising order.
  EXPECT_EQ(HK_Number_Selector::HK_step_multiplier_slot(1, 2), 0.1);
  EXPECT_EQ(HK_Number_Selector::HK_step_multiplier_slot(9, 1), 5);
}

TEST(Number_Selector, SliderRangeFollowsTheLimitsAndRefusedValuesRestore) {
  // The value that stands for "no limit". It is negated for an open minimum.
  const double none = HK_Control_Qualifier::HK_no_value();
  Stepper_Panel open(50, -none, none, 2);
  open.panel->KOT_update_labels();
  // With both limits open the slider reaches ten increments either side of the value: 50 - 10*2 =
  // 30 and 50 + 10*2 = 70.
  EXPECT_EQ(open.panel->get_HK_slider_minimum(), 30);
  EXPECT_EQ(open.panel->get_HK_slider_maximum(), 70);
  Stepper_Panel top(5, -none, 8, 1);
  top.panel->KOT_update_labels();
  // With one limit set the range is measured from that limit, not from the value: 8 - 10*1 = -2,
  // where the value 5 would have given -5.
  EXPECT_EQ(top.panel->get_HK_slider_minimum(), -2);
  EXPECT_EQ(top.panel->get_HK_slider_maximum(), 8);

  // Wraps and clamps as the calculator does; a zero increment never rounds.
  Stepper_Panel w(5, 0, 10, 0);
  w.stepper->set_HK_value_wraps(1);
  w.panel->KOT_update_labels();
  EXPECT_EQ(w.panel->HK_constrain_value(11), 0);
  EXPECT_EQ(w.panel->HK_constrain_value(-1), 10);

  // A value that is not a number is refused with the kind's message.
  Stepper_Panel r(5, 0, 10, 1);
  ZQ_Ref<KOT_Number_Validator> whole((new KOT_Number_Validator)->KOF_init_with_value_kind(3));
  r.stepper->set_HK_formatter(whole.get());
  r.panel->KOT_update_labels();
  // A second stepper acts as the sender, because it can hand over a NaN directly without any text
  // being parsed.
  ZQ_Ref<HK_Stepper_Behavior> source((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr));
  source->set_HK_control_value(std::nan(""));
  r.panel->HK_take_number_text(source.get());
  ASSERT_NE(r.panel->get_HK_last_message(), nullptr);
  EXPECT_STREQ(r.panel->get_HK_last_message(), "The new value must be a valid whole number.\n");
  // A refusal must leave both sides at the old value. If just one kept it, panel and control would
  // disagree.
  EXPECT_EQ(r.panel->get_HK_value(), 5);
  EXPECT_EQ(r.stepper->get_HK_control_value(), 5);
}

TEST(Date_Selector, OpensInDaysAndTakesTheChosenUnit) {
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(nullptr));
  ZQ_Ref<HK_Date_Selector> panel((new HK_Date_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1));
  panel->set_HK_value_control(stepper.get());
  panel->KOT_update_labels();
  EXPECT_EQ(panel->get_HK_value_type().kind, 4u);
  EXPECT_EQ(panel->get_HK_value_type().code, 11u);
  // Choosing "week" (item 7) stores unit 12 in the control.
  ZQ_Ref<HK_Popup_Button_Qualifier> units((new HK_Popup_Button_Qualifier)->KOF_init());
  // The titles don't matter, because the unit is found by the item's position.
  for (int i = 0; i < 11; ++i) {
    ZQ_Ref<KOF_Widestring> title(HK_new_widestring("unit"));
    units->HK_add_item_with_title(title.get());
  }
  panel->unit_popup = units.get();
  units->set_HK_stored_selected_index(7);
  panel->HK_take_date_unit(units.get());
  EXPECT_EQ(stepper->get_HK_value_type().kind, 4u);
  EXPECT_EQ(stepper->get_HK_value_type().code, 12u);
  EXPECT_EQ(panel->get_HK_value_type().code, 12u);
  // The unit codes do not follow the menu order: position 7 gives code 12 and position 11 gives
  // 13, while code 15 sits at position 10. Go through these two functions rather than computing
  // one from the other.
  EXPECT_EQ(HK_Date_Selector::HK_date_unit_at_index(7), 12u);
  EXPECT_EQ(HK_Date_Selector::HK_date_unit_at_index(11), 13u);
  EXPECT_EQ(HK_Date_Selector::HK_index_of_date_unit(15), 10u);
}

// ---- The formatter selectors ----

TEST(Formatter_Selectors, PrecisionIsCheckedAndTheQuantityLabelNamesTheUnit) {
  ZQ_Ref<KOT_Number_Validator> client((new KOT_Number_Validator)->KOF_init());
  ZQ_Ref<HK_Number_Formatter_Selector> panel(
      (new HK_Number_Formatter_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1));
  ZQ_Ref<KOI_Text_Field> field((new KOI_Text_Field)->KOF_init());
  panel->set_HK_formatter_client(client.get());
  panel->precision_field = field.get();
  panel->KOT_update_labels();
  EXPECT_EQ(utf8(panel->get_HK_quantity_text()), "The number is unitless");
  struct Case {
    const char *typed;
    bool taken;
  } cases[] = {{"13", true}, {"0", true}, {"14", false}, {"-1", false}};
  for (const Case &c : cases) {
    // Starts every case from 5, a value that none of the cases types, so a refused entry shows up
    // as an unchanged 5.
    client->set_KOF_decimals(5);
    ZQ_Ref<KOF_Widestring> typed(HK_new_widestring(c.typed));
    field->KOI_update_to_widestring_value(typed.get());
    // A refusal leaves its message in place, so it is cleared here. Otherwise an accepted case
    // could see the message of an earlier one.
    panel->last_message = nullptr;
    panel->HK_take_precision(field.get());
    EXPECT_EQ(client->get_KOF_decimals(), c.taken ? uint32_t(std::atoi(c.typed)) : 5u) << c.typed;
    if (c.taken) EXPECT_EQ(panel->get_HK_last_message(), nullptr) << c.typed;
    else EXPECT_STREQ(panel->get_HK_last_message(), "Precision must be greater than or equal to zero and less than 14.\n");
  }
  // Format kinds count from 1 and menu items from 0, so kind 3 is item 2.
  EXPECT_EQ(HK_Number_Formatter_Selector::HK_item_for_format_kind(3), 2u);
  EXPECT_EQ(HK_Number_Formatter_Selector::HK_format_kind_for_item(0), 1u);
}

TEST(Formatter_Selectors, DateFormatsSelectTheirItemAndQuarterYearSetsTheQuarter) {
  ZQ_Ref<KOT_Date_Validator> client((new KOT_Date_Validator)->KOF_init());
  ZQ_Ref<HKF_Date_Formatter_Selector> panel(
      (new HKF_Date_Formatter_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1));
  panel->set_HK_formatter_client(client.get());
  // The loop below edits the validator's format string in place, so a null must end the test here.
  ASSERT_NE(client->get_KOF_format(), nullptr);
  ASSERT_NE(client->get_KOT_prefix_text(), nullptr);
  struct Case {
    const char *format;
    uint32_t item;
  } cases[] = {{"", 0}, {"%d/%m/%Y", 7}, {"%Y", 3}, {"%b %Y", 5}};
  for (const Case &c : cases) {
    client->get_KOF_format()->set_KOF_length(0);
    client->get_KOF_format()->KOF_append_characters_length(c.format, uint32_t(std::strlen(c.format)));
    panel->HK_update_format_menu();
    EXPECT_EQ(panel->get_HK_selected_format_item(), c.item) << c.format;
  }
  // The format string has no conversion for a quarter, so this choice is spread over three
  // settings: the prefix "Q", the flag that inserts the quarter, and the format " %Y", whose
  // leading space parts the quarter from the year.
  panel->HK_choose_format_item(6);
  EXPECT_EQ(KOF_text(client->get_KOF_format()), " %Y");
  EXPECT_EQ(utf8(client->get_KOT_prefix_text()), "Q");
  EXPECT_EQ(client->get_KOT_inserts_quarter(), 1);
  // Choosing a plain format must undo all three, or the year would still appear behind a "Q" and a
  // quarter.
  panel->HK_choose_format_item(3);
  EXPECT_EQ(KOF_text(client->get_KOF_format()), "%Y");
  EXPECT_EQ(utf8(client->get_KOT_prefix_text()), "");
  EXPECT_EQ(client->get_KOT_inserts_quarter(), 0);
}

TEST(Formatter_Selectors, KindZeroListsDimensionlessAndNoneAddsNoSymbol) {
  ZQ_Ref<KOT_String_Validator> client((new KOT_String_Validator)->KOF_init());
  ZQ_Ref<HKF_Unit_Formatter_Selector> panel(static_cast<HKF_Unit_Formatter_Selector *>(
      (new HKF_Unit_Formatter_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  ZQ_Ref<HK_Popup_Button_Qualifier> popup((new HK_Popup_Button_Qualifier)->KOF_init());
  panel->set_HK_formatter_client(client.get());
  panel->unit_prefix_popup = popup.get();
  panel->set_HK_prefix_kind_code(0);
  panel->HK_fill_prefix_unit_menu();
  // The single item is a disabled label, so the menu is not left empty for a kind that has no
  // units.
  ASSERT_EQ(popup->get_HK_item_count(), 1u);
  EXPECT_EQ(utf8(popup->HK_item_at_index(0)->get_HK_title()), "Dimensionless");
  EXPECT_EQ(popup->HK_item_at_index(0)->enabled, 0);

  // Length: "None", then the units; "None" changes nothing.
  panel->set_HK_prefix_kind_code(1);
  panel->HK_fill_prefix_unit_menu();
  ASSERT_GT(popup->get_HK_item_count(), 1u);
  // Filling the menu again replaces the old items: the first is now "None", not "Dimensionless".
  EXPECT_EQ(utf8(popup->HK_item_at_index(0)->get_HK_title()), "None");
  popup->set_HK_stored_selected_index(0);
  // "None" is a real item at index 0, so its title must not be taken for a unit symbol and added
  // to the prefix.
  panel->HK_take_prefix_unit(popup.get());
  EXPECT_EQ(utf8(client->get_KOT_prefix_text()), "");
}
