// Filling a column by a formula: the column formula's program in its exact
// bytes and its preview, the formula panel's Compute (at once, or after the
// Compute? question with its Remove, Compute and Empty buttons), parsing
// faults that keep the previous formula, refused texts, the examples and
// prefix field of a text column, and the count checks.
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_table_column_formula.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace table_column_formula_test {

// The opening control's target: evaluates the table formula over the
// column, as the table's qualifier does.
class ZQT_Formula_Runner : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Formula_Runner)
 public:
  // Borrowed from the scene, which sets it before the control can send the action.
  HK_Table_Formula *formula = nullptr;
  int runs = 0;
  void ZQT_run(ZQ_Root *) {
    ++runs;
    formula->HK_evaluate();
  }
};
// The control finds its action by name, so the method has to be listed here under the same
// "ZQT_run:" that the scene turns into a selector.
const ZQ_Method_Entry k_zqt_runner_methods[] = {ZQ_METHOD("ZQT_run:", &ZQT_Formula_Runner::ZQT_run)};
ZQ_DEFINE_CLASS(ZQT_Formula_Runner, ZQ_Root, k_zqt_runner_methods, {})

struct Formula_Scene {
  // A shared facility made here (panel books, fonts) goes with the scene.
  Shared_Facility_Scope facility_scope;
  Quiet_Log quiet;
  ZQ_Ref<HK_Table_Data_Decoder> table{static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init())};
  ZQ_Ref<HK_Table_Formula> formula{
      static_cast<HK_Table_Formula *>((new HK_Table_Formula)->HK_init_with_user_facility(nullptr))};
  ZQ_Ref<KOT_Coded_Value_Record> record{static_cast<KOT_Coded_Value_Record *>((new KOT_Coded_Value_Record)->KOF_init())};
  ZQ_Ref<ZQT_Formula_Runner> runner{static_cast<ZQT_Formula_Runner *>((new ZQT_Formula_Runner)->KOF_init())};
  ZQ_Ref<HK_Control_Qualifier> control{static_cast<HK_Control_Qualifier *>((new HK_Control_Qualifier)->KOF_init())};
  ZQ_Ref<HK_Formula_Formatter_Selector> panel{static_cast<HK_Formula_Formatter_Selector *>(
      (new HK_Formula_Formatter_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1))};
  ZQ_Ref<KOI_Text_Field> formula_field{(new KOI_Text_Field)->KOF_init()};
  ZQ_Ref<KOI_Text_Field> count_field{(new KOI_Text_Field)->KOF_init()};

  // Wires the path a Compute takes: the panel writes to the record and sets off the served
  // control, whose action runs the formula over the table. Only a number column gets the values 1,
  // 2 and 3. A text column starts with no elements.
  explicit Formula_Scene(uint32_t type = HK_COLUMN_TYPE_NUMBER) {
    // The column gets its type before any value is written into it.
    table->HK_modify_column_to_type_with(0, type, 0);
    for (uint32_t r = 0; r < 3; ++r) {
      if (type == HK_COLUMN_TYPE_NUMBER) table->HK_replace_element_at_with_double(HK_table_index(0, r), r + 1);
    }
    formula->set_HK_attached_table_data(table.get());
    formula->set_HK_formula_column(0);
    formula->set_HK_formula_record(record.get());
    // The link goes both ways: the formula reads its text and count from the record, and the
    // record leads back to the formula.
    record->set_KOT_associated_object(formula.get());
    runner->formula = formula.get();
    control->target = runner.get();
    control->action = KOF_selector_from_name("ZQT_run:");
    panel->set_HK_formatter_client(record.get());
    panel->set_HK_served_control(control.get());
    panel->formula_field = formula_field.get();
    panel->count_field = count_field.get();
  }
  // Runs before the members are released, so the panel gives up the control and the record while
  // both still exist.
  ~Formula_Scene() {
    panel->set_HK_served_control(nullptr);
    panel->set_HK_formatter_client(nullptr);
  }
  // Fills the two fields as a user would. The record keeps its former text and count until the
  // panel acts on them.
  void show(const char *formula_text, const char *count) {
    set(formula_field.get(), formula_text);
    set(count_field.get(), count);
  }
  static void set(KOI_Text_Field *field, const char *text) {
    ZQ_Ref<KOF_Widestring> wide(HK_new_widestring(text));
    field->KOI_update_to_widestring_value(wide.get());
  }
  // Writes past the panel, straight into the record, to set up the previous formula that a fault
  // or Cancel must leave in place. The length is cleared first because the text is appended.
  void record_formula(const char *text, uint32_t rows) {
    record->get_KOT_value_text()->set_KOF_length(0);
    record->get_KOT_value_text()->KOF_append_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
    record->set_KOT_element_count(rows);
  }
  // Reads the elements as text, so numbers compare in the form the table shows, "2" and not 2.0.
  // An emptied column gives an empty list.
  std::vector<std::string> column() {
    std::vector<std::string> out;
    ZQ_Ref<KOF_String> text(KOF_new_string(""));
    for (uint32_t r = 0; r < table->HK_number_of_elements_in_column(0); ++r) {
      table->HK_copy_element_string(text.get(), HK_table_index(0, r));
      out.push_back(KOF_text(text.get()));
    }
    return out;
  }
  // Makes the answer an alert would send back: code 1 is the first button, code 2 is Cancel.
  // Passing .get() of the returned ref straight into a call is fine, as the temporary lives until
  // that call ends.
  static ZQ_Ref<KOT_Answer_Callback> answer(uint32_t code) {
    ZQ_Ref<KOT_Answer_Callback> a((new KOT_Answer_Callback)->KOF_init());
    a->set_KOT_result_code(code);
    return a;
  }
};

using Strings = std::vector<std::string>;

}  // namespace table_column_formula_test

using namespace table_column_formula_test;

TEST(TableColumnFormula, TheProgramIsWrittenByteForByte) {
  // The length is checked on its own first, since the total at the end of this test is built on
  // it.
  EXPECT_EQ(std::strlen(HK_column_formula_prelude), 798u);
  ZQ_Ref<HK_Table_Column_Formula> f(
      static_cast<HK_Table_Column_Formula *>((new HK_Table_Column_Formula)->HK_init_with_text(nullptr)));
  ZQ_Ref<KOF_String> text(KOF_new_string("2 * v"));
  f->HK_prelude_text(text.get());
  // Neither index has been set yet. Rows count from one, so there is no row to write a statement
  // for.
  EXPECT_EQ(f->get_HK_source_buffer()->length, 0u) << "no rows, no program";
  f->set_HK_first_index(1);
  f->set_HK_second_index(3);
  f->set_HK_first_value(1.5);
  // A missing value is passed as not a number and must appear in the program as the literal text
  // "v=NaN;".
  f->set_HK_second_value(std::numeric_limits<double>::quiet_NaN());
  f->HK_prelude_text(text.get());
  const std::string program = KOF_text(f->get_HK_source_buffer());
  const std::string opening =
      "{\nid myFormula;\ndouble pi,e;\ndouble d2r,r2d;\ndouble newValue;\nunsigned i;\ndouble v;\n"
      "pi=3.14159265358979323846;\ne=2.7182818284590452354;\nd2r = 0.0174532925199433;\n"
      "r2d = 57.295779513082307;\nmyFormula = [FormulaContext stored];\n";
  EXPECT_EQ(opening.size(), 225u);
  // After the opening, each of the two rows sets i and v, evaluates the formula and stores the
  // result. One brace then closes the program.
  EXPECT_EQ(program, std::string(HK_column_formula_prelude) + opening +
                         "i=1;\nv=1.5;\nnewValue = 2 * v;\n[myFormula replaceWithValue:newValue atIndex:i];\n"
                         "i=3;\nv=NaN;\nnewValue = 2 * v;\n[myFormula replaceWithValue:newValue atIndex:i];\n}\n");
  // Without current values the declaration of v goes too. "double v;" with its line end is 10
  // characters, which takes the opening from 225 to 215.
  f->set_HK_uses_value(0);
  f->HK_prelude_text(text.get());
  EXPECT_EQ(KOF_text(f->get_HK_source_buffer()).find("v="), std::string::npos);
  // Each row now takes 5 characters for i, 18 for the formula line and 49 for the store, 72 in
  // all. Two rows and the closing 2 make 146 after the prelude and opening.
  EXPECT_EQ(f->get_HK_source_buffer()->length, 798u + 215u + 2 * (5 + 18 + 49) + 2);
}

TEST(TableColumnFormula, EvaluationFillsThePreviewAndRefusesMoreThanOneExpression) {
  ZQ_Ref<HK_Table_Column_Formula> f(
      static_cast<HK_Table_Column_Formula *>((new HK_Table_Column_Formula)->HK_init_with_text(nullptr)));
  ZQ_Ref<KOF_Widestring> preview((new KOF_Widestring)->KOF_init());
  // With no rows chosen the result is a notice rather than an empty text.
  f->HK_copy_result_text_into(preview.get());
  EXPECT_EQ(preview->KOF_utf8_value(), "No Interval Selected");
  f->set_HK_first_index(1);
  f->set_HK_second_index(3);
  f->set_HK_first_value(2);
  f->set_HK_second_value(5);
  ZQ_Ref<KOF_String> text(KOF_new_string("2 * v + i"));
  f->set_HK_formula_text(text.get());
  f->HK_evaluate();
  EXPECT_EQ(f->get_HK_formula_status(), uint32_t(HK_FORMULA_OK));
  f->HK_copy_result_text_into(preview.get());
  // Row 1 gives 2 * 2 + 1 = 5 and row 3 gives 2 * 5 + 3 = 13, so each row is worked out with its
  // own i and its own v.
  EXPECT_EQ(preview->KOF_utf8_value(), "v[1] = 5 & v[3] = 13");
  // One row: both statements write the first value, the preview names it once.
  f->set_HK_second_index(1);
  f->HK_copy_result_text_into(preview.get());
  EXPECT_EQ(preview->KOF_utf8_value(), "v[1] = 5");
  // The text lands inside "newValue = ...;", where "v; 1" would still make two valid statements.
  // Compiling alone would not catch it, so a text that is not one plain expression has to be
  // refused as such.
  for (const char *refused : {"v; 1", "{ v }", "[myFormula stored]"}) {
    ZQ_Ref<KOF_String> bad(KOF_new_string(refused));
    f->set_HK_formula_text(bad.get());
    f->HK_evaluate();
    EXPECT_EQ(f->get_HK_formula_status(), uint32_t(HK_FORMULA_NOT_COMPILED)) << refused;
  }
  f->set_HK_formula_text(nullptr);
}

TEST(TableColumnFormula, ComputeFillsTheColumnAtOnce) {
  Formula_Scene s;
  s.record_formula("i", 3);
  s.panel->KOT_update_labels();
  // The label counts columns from one, so column 0 is shown as Column 1.
  EXPECT_EQ(s.panel->get_HK_rows_label_text(), "Number Of Rows (N) for Column 1 (Currently 3)");
  EXPECT_EQ(s.panel->get_HK_formula_label_text(), "Formula (i = row index {1, \u2026, N} ; v = current row value)");
  s.show("2 * v", "3");
  s.panel->HK_compute(nullptr);
  // An empty title means no question and no fault was raised, so the single run came straight from
  // Compute.
  EXPECT_EQ(s.panel->get_HK_alert_title(), "");
  EXPECT_EQ(s.runner->runs, 1);
  // The formula read the old values 1, 2 and 3 and wrote their doubles over them.
  EXPECT_EQ(s.column(), (Strings{"2", "4", "6"}));
  EXPECT_EQ(KOF_text(s.record->get_KOT_value_text()), "2 * v");
  EXPECT_EQ(KOF_text(s.panel->get_HK_saved_formula_text()), "2 * v") << "the panel was refreshed from the record";
}

TEST(TableColumnFormula, FaultsKeepThePreviousFormula) {
  // The first text is an unfinished expression, the second is two statements. Both must end in the
  // same alert. A new scene for each keeps one fault from touching the next.
  for (const char *text : {"2 *", "v; 1"}) {
    SCOPED_TRACE(text);
    Formula_Scene s;
    s.record_formula("i", 3);
    s.panel->KOT_update_labels();
    s.show(text, "3");
    s.panel->HK_compute(nullptr);
    EXPECT_EQ(s.panel->get_HK_alert_title(), "Parsing Fault");
    // Searching from position 0 checks only how the message begins, so whatever follows that
    // sentence is left open.
    EXPECT_EQ(s.panel->get_HK_alert_message().rfind("The formula did not parse. Please correct the formula.", 0), 0u);
    EXPECT_EQ(s.panel->get_HK_alert_first_button(), "Revert");
    // Compute was given a new text, but after the fault the record holds the old one again, so a
    // later run would use a formula that works.
    EXPECT_EQ(KOF_text(s.record->get_KOT_value_text()), "i") << "the record holds the previous formula";
    EXPECT_EQ(s.column(), (Strings{"1", "2", "3"}));
    // Revert shows the previous formula again.
    s.panel->HK_fault_alert_did_end(Formula_Scene::answer(1).get());
    EXPECT_EQ(s.formula_field->KOI_widestring_value()->KOF_utf8_value(), "i");
  }
}

TEST(TableColumnFormula, ComputeAsksFirstForZeroTooManyOrNoFormula) {
  struct Case {
    // The message and the first button depend on why Compute asks: a count of zero, a count one
    // past the million, or an empty formula with an ordinary count.
    const char *formula, *count, *message, *button;
  } cases[] = {
      {"2 * v", "0", "Evaluating zero times will remove all data and representations. Do you really want to compute?",
       "Remove"},
      {"2 * v", "1000001", "The number of computes is greater than 1000000. Do you really want to compute?", "Compute"},
      {"", "5", "No formula will empty the column. Do you really want to empty?", "Empty"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.count);
    Formula_Scene s;
    s.record_formula("i", 3);
    s.panel->KOT_update_labels();
    s.show(c.formula, c.count);
    s.panel->HK_compute(nullptr);
    EXPECT_EQ(s.panel->get_HK_alert_title(), "Compute?");
    EXPECT_EQ(s.panel->get_HK_alert_message(), c.message);
    EXPECT_EQ(s.panel->get_HK_alert_first_button(), c.button);
    // Compute has only asked so far. The formula does not run before an answer arrives.
    EXPECT_EQ(s.runner->runs, 0);
    // Cancel changes nothing.
    s.panel->HK_compute_with_answer(Formula_Scene::answer(2).get());
    EXPECT_EQ(s.runner->runs, 0);
    EXPECT_EQ(KOF_text(s.record->get_KOT_value_text()), "i");
    // The typed count is dropped along with the formula, so after Cancel the record still says
    // three rows.
    EXPECT_EQ(s.record->get_KOT_element_count(), 3u);
    EXPECT_EQ(s.column(), (Strings{"1", "2", "3"}));
  }
  // Remove, the first button, computes zero rows: the column is emptied.
  Formula_Scene s;
  s.record_formula("i", 3);
  s.show("2 * v", "0");
  // The answer is handed in directly, without a Compute call before it, so this path takes the
  // formula and count from the fields itself.
  s.panel->HK_compute_with_answer(Formula_Scene::answer(1).get());
  EXPECT_EQ(s.runner->runs, 1);
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 0u);
}

TEST(TableColumnFormula, AMillionRowsComputeWithoutAsking) {
  Formula_Scene s;
  s.record_formula("i", 3);
  // The run itself is cut short by a lower row limit; what counts is that
  // Compute acted without a question.
  const uint32_t limit = HK_table_formula_row_limit();
  // The limit is shared by all formulas, so it is put back right after the one Compute that needs
  // it low.
  HK_set_table_formula_row_limit(10);
  // Exactly one million is still within the bound. The question comes only for a greater count, as
  // with 1000001 in the test above.
  s.show("1", "1000000");
  s.panel->HK_compute(nullptr);
  HK_set_table_formula_row_limit(limit);
  EXPECT_EQ(s.runner->runs, 1);
  // The title is that of a failed run, not "Compute?", which shows that the panel went ahead
  // without asking.
  EXPECT_EQ(s.panel->get_HK_alert_title(), "Execution Fault");
  EXPECT_EQ(s.column(), (Strings{"1", "2", "3"})) << "a refused run leaves the column";
}

TEST(TableColumnFormula, TextColumnsOfferNoValueExamplesAndTakeAPrefix) {
  Formula_Scene s(HK_COLUMN_TYPE_WIDESTRING);
  ZQ_Ref<HK_Popup_Button_Qualifier> examples((new HK_Popup_Button_Qualifier)->KOF_init());
  ZQ_Ref<KOI_Text_Field> prefix((new KOI_Text_Field)->KOF_init());
  // Both outlets are set before the labels are updated, since the popup's items and the prefix
  // field's state are checked right after that call.
  s.panel->example_popup = examples.get();
  s.panel->prefix_field = prefix.get();
  s.record_formula("i", 2);
  s.panel->KOT_update_labels();
  // A text column has no current number to offer, so v is left out of the formula label below.
  EXPECT_EQ(s.formula->get_HK_uses_current_values(), 0);
  EXPECT_EQ(s.panel->get_HK_formula_label_text(), "Formula (i = row index {1, \u2026, N})");
  // Ten examples follow the popup's own title item, which sits at index 0.
  ASSERT_EQ(examples->get_HK_item_count(), 11u);
  EXPECT_EQ(examples->HK_item_at_index(0)->get_HK_title()->KOF_utf8_value(), "Examples");
  // Items 6 to 8 are off because they work on the current value, which a text column does not
  // supply.
  for (uint32_t item = 1; item <= 10; ++item)
    EXPECT_EQ(examples->HK_item_at_index(item)->enabled, item >= 6 && item <= 8 ? 0 : 1) << item;
  EXPECT_EQ(prefix->get_KOI_is_enabled(), 1);
  // An example goes into the field; the record changes at Compute.
  examples->set_HK_stored_selected_index(4);
  s.panel->HK_example_chosen(examples.get());
  EXPECT_EQ(s.formula_field->KOI_widestring_value()->KOF_utf8_value(), "sin((i - 1.0) * 0.1)");
  EXPECT_EQ(KOF_text(s.record->get_KOT_value_text()), "i");
  Formula_Scene::set(prefix.get(), "#");
  Formula_Scene::set(s.count_field.get(), "2");
  // A null answer goes ahead just as the first button would.
  s.panel->HK_compute_with_answer(nullptr);
  // Row 1 is sin(0) = 0 and row 2 is sin(0.1), shown to twelve decimals. The prefix goes before
  // each number, and the column, empty until now, grows to the two rows asked for.
  EXPECT_EQ(s.column(), (Strings{"#0", "#0.099833416647"}));
}

TEST(TableColumnFormula, CountsAreCheckedAsTyped) {
  Formula_Scene s;
  s.record_formula("i", 3);
  s.panel->KOT_update_labels();
  struct Case {
    const char *typed;
    uint32_t status;
    const char *message;
  } cases[] = {{"12", 0, ""},
               {"0", 101, "Recommending that number of rows to compute not be zero."},
               {"1000001", 101, "Recommending that number of rows to compute be less than 1000000."},
               {"ten", 201, "The number of rows to compute must be a valid positive number (typically between 0 and 1000000)."}};
  ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
  for (const Case &c : cases) {
    Formula_Scene::set(s.count_field.get(), c.typed);
    EXPECT_EQ(s.panel->KOT_validation_status_of_for_control(s.count_field->KOI_widestring_value(), s.count_field.get()),
              c.status)
        << c.typed;
    // This call gets the field but not the typed text, so it is made while the field still holds
    // the text just checked.
    s.panel->KOT_copy_validation_message_into_for_control(message.get(), s.count_field.get());
    EXPECT_EQ(message->KOF_utf8_value(), c.message);
  }
  Formula_Scene::set(s.count_field.get(), "-4");
  {
    Console_Reports quiet;
    s.panel->HK_evaluation_count_changed(s.count_field.get());
  }
  // Unlike the recommendations above, a negative count is turned down: the record keeps 3, and the
  // field is set back to show it.
  EXPECT_EQ(s.panel->get_HK_shown_message(), "The number of rows to compute must be positive.\n");
  EXPECT_EQ(s.record->get_KOT_element_count(), 3u);
  EXPECT_EQ(s.count_field->KOI_widestring_value()->KOF_utf8_value(), "3");
  Formula_Scene::set(s.count_field.get(), "7");
  s.panel->HK_evaluation_count_changed(s.count_field.get());
  // An accepted count goes into the record at once, while a formula text waits for Compute.
  EXPECT_EQ(s.record->get_KOT_element_count(), 7u);
}

TEST(TableColumnFormula, TheBuilderPreviewsTheFirstAndLastRow) {
  Formula_Scene s;
  s.table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, HK_table_index(0, 2));  // two elements left
  // The record asks for three rows while the column has only two, so the last row of the preview
  // has no value to read.
  s.record_formula("i", 3);
  s.panel->KOT_update_labels();
  s.show("2 * v", "3");
  s.panel->HK_open_formula_builder(nullptr);
  HK_Table_Column_Formula *preview = s.panel->get_HK_column_formula();
  // The test stops here on null, since the lines below use the pointer.
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->get_HK_first_index(), 1u);
  EXPECT_EQ(preview->get_HK_second_index(), 3u);
  // Searching for both lines as one piece ties the missing value to row 3 and not to row 1.
  EXPECT_NE(KOF_text(preview->get_HK_source_buffer()).find("i=3;\nv=NaN;\n"), std::string::npos)
      << "the missing third row is not a number";
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  preview->HK_copy_result_text_into(text.get());
  // Row 1 gives 2 * 1 = 2. Row 3 doubles a value that is not a number, and the result stays NaN.
  EXPECT_EQ(text->KOF_utf8_value(), "v[1] = 2 & v[3] = NaN");
  // The calculator's accepted text comes back into the field.
  ZQ_Ref<KOF_Widestring> answer(HK_new_widestring("i + 1"));
  s.panel->HK_take_result_text(answer.get());
  EXPECT_EQ(s.formula_field->KOI_widestring_value()->KOF_utf8_value(), "i + 1");
  EXPECT_EQ(KOF_text(s.record->get_KOT_value_text()), "i") << "the record changes at Compute";
}
