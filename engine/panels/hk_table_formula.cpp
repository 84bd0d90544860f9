/*
 * Turns a one-expression formula into a script program and fills a table column with its results.
 * HK_evaluate drives the work: it checks the record's text, has HK_prelude_text build the source,
 * compiles it, opens the table change and calls HK_run_program, which sets up the fields that last
 * for one run. While the program loops over the rows it calls numberOfRows, valueAtIndex and
 * replaceWithValue_atIndex, which work on those fields. The callback names stand in the prelude,
 * the method table and the registered operations, and the three places have to agree.
 */
#include "engine/panels/hk_table_formula.h"

#include "engine/tables/hk_table_data.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_script_protection.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_coded_value_record.h"

#include <atomic>
#include <cstring>

const char HK_table_formula_prelude[] =
    "double acos(double a);\n"
    "double acosh(double a);\n"
    "double asin(double a);\n"
    "double asinh(double a);\n"
    "double atan(double a);\n"
    "double atan2(double a1, double a2);\n"
    "double atanh(double a);\n"
    "double ceil(double a);\n"
    "double cos(double a);\n"
    "double cosh(double a);\n"
    "double exp(double a);\n"
    "double fabs(double a);\n"
    "double floor(double a);\n"
    "double fmod(double a1, double a2);\n"
    "double log(double a);\n"
    "double log10(double a);\n"
    "double pow(double a1, double a2);\n"
    "double sin(double a);\n"
    "double sinh(double a);\n"
    "double sqrt(double a);\n"
    "double tan(double a);\n"
    "double tanh(double a);\n"
    "double factorial(double a);\n"
    "double log2(double a);\n"
    "double root(double a1, double a2);\n"
    "\n"
    "@@class() FormulaContext:Object\n"
    "\n"
    "@@method(public, class) (id)stored;\n"
    "@@method(public, instance) (double)valueAtIndex:(unsigned)anIndex;\n"
    "@@method(public, instance) (void)replaceWithValue:(double)aValue atIndex:(unsigned)anIndex;\n"
    "@@method(public, instance) (int)numberOfRows;\n"
    "\n"
    "@@end\n"
    "\n";

// The head is split in two so that the declaration of v can go between the halves, among the other
// declarations and ahead of the first assignment.
#define HK_TABLE_FORMULA_HEAD_START \
  "{\n"                             \
  "id myFormula;\n"                 \
  "double pi,e;\n"                  \
  "double d2r,r2d;\n"               \
  "double newValue;\n"              \
  "unsigned numberOfRows;\n"        \
  "unsigned i;\n"
// A formula can use these constants beside i: d2r is pi/180, so sin(i*d2r) gives 0.5 at row 30.
// The loop includes both 1 and numberOfRows, which is why the callbacks take 1-based rows.
#define HK_TABLE_FORMULA_HEAD_CONSTANTS        \
  "pi=3.14159265358979323846;\n"               \
  "e=2.7182818284590452354;\n"                 \
  "d2r = 0.0174532925199433;\n"                \
  "r2d = 57.295779513082307;\n"                \
  "myFormula = [FormulaContext stored];\n"     \
  "numberOfRows = [myFormula numberOfRows];\n" \
  "\n"                                         \
  "for(i = 1U; i <= numberOfRows; i++)\n"      \
  "{\n"

const char HK_table_formula_head_with_values[] = HK_TABLE_FORMULA_HEAD_START "double v;\n" HK_TABLE_FORMULA_HEAD_CONSTANTS
    "v = [myFormula valueAtIndex:i];\n"
    "newValue = ";
const char HK_table_formula_head[] = HK_TABLE_FORMULA_HEAD_START HK_TABLE_FORMULA_HEAD_CONSTANTS "newValue = ";
// For the formula i*2 the loop body becomes newValue = i*2; followed by the write-back. The two
// closing braces end the loop and the program, so they must match those opened in the head.
const char HK_table_formula_tail[] = ";\n[myFormula replaceWithValue:newValue atIndex:i];\n}\n}\n";

namespace {
std::atomic<uint32_t> g_table_formula_row_limit{1000000};
}  // namespace

uint32_t HK_table_formula_row_limit() { return g_table_formula_row_limit.load(); }
// Zero does not mean "no rows" or "no limit": it restores the default of 1,000,000.
void HK_set_table_formula_row_limit(uint32_t rows) { g_table_formula_row_limit.store(rows ? rows : 1000000); }

// A table edit of one column begins.
void HK_table_formula_begin(HK_Table_Data_Source *table, uint32_t column) {
  // Each call that gets past this test opens a table change, which HK_evaluate closes with
  // HK_end_table_change under the same access value.
  if (!table) return;
  table->HK_begin_table_change(HK_TABLE_ACCESS_EDIT);
  table->HK_note_changed_column(column);
}

HK_Table_Formula *HK_Table_Formula::HK_init_with_user_facility(ZQ_Root *facility) {
  HK_init_with_text(facility);
  formula_mode = 1;
  table_data = nullptr;
  formula_record = nullptr;
  column_index = 0xFFFFFFFFu;
  uses_current_values = 1;
  number_of_rows = 0;
  prefix_text = suffix_text = nullptr;
  current_values = nullptr;
  string_column = nullptr;
  // Made once and reused for every row of a column that is not written through string_column.
  // Without it replaceWithValue_atIndex would find no target and drop the value.
  scratch_text = (new KOF_Widestring)->KOF_init_with_capacity(0);
  return this;
}

HK_Table_Formula::~HK_Table_Formula() {
  // The table, the record, the prefix, the suffix and the string column are borrowed, so they are
  // not released here.
  ZQ_RELEASE(current_values);
  ZQ_RELEASE(scratch_text);
}

void HK_Table_Formula::HK_prelude_text(KOF_String *text) {
  if (!source_buffer) source_buffer = (new KOF_String)->KOF_init_with_capacity(2048);
  // A buffer left from an earlier call is emptied and filled again. The sizeof - 1 in the appends
  // leaves out the terminating zero of each fixed text.
  source_buffer->set_KOF_length(0);
  source_buffer->KOF_append_characters_length(HK_table_formula_prelude, sizeof(HK_table_formula_prelude) - 1);
  if (uses_current_values)
    source_buffer->KOF_append_characters_length(HK_table_formula_head_with_values,
                                                sizeof(HK_table_formula_head_with_values) - 1);
  else
    source_buffer->KOF_append_characters_length(HK_table_formula_head, sizeof(HK_table_formula_head) - 1);
  if (text && text->length) source_buffer->KOF_append_characters_length(text->characters, text->length);
  source_buffer->KOF_append_characters_length(HK_table_formula_tail, sizeof(HK_table_formula_tail) - 1);
}

void HK_Table_Formula::HK_evaluate() {
  status = HK_FORMULA_OK;
  ZQ_RELEASE(refusal_text);
  number_of_rows = formula_record ? formula_record->get_KOT_element_count() : 0;
  KOF_String *text = formula_record ? formula_record->get_KOT_value_text() : nullptr;
  // Without a text or without rows there is nothing to compute, and the else branch empties the
  // column instead.
  if (text && text->length && number_of_rows) {
    // The text is pasted unchanged between "newValue = " and the tail, so a second statement or a
    // stray brace would alter the program around it. It is therefore checked before a session
    // exists.
    if (const char *refusal = HK_refusal_for_text(text)) {
      refusal_text = KOF_new_string(refusal);
      status = HK_FORMULA_NOT_COMPILED;
      return;
    }
    ZQ_RELEASE(source_buffer);
    ZQ_RELEASE(script_session);
    source_buffer = (new KOF_String)->KOF_init_with_capacity(2048);
    script_session = (new KOM_Global)->KOM_init_with_context_mode(context_object, KOM_MODE_INTERPRETER);
    script_session->KOM_set_mode(formula_mode);
    HK_prelude_text(text);
    if (!HK_compile_formula()) {
      status = HK_FORMULA_NOT_COMPILED;
      return;
    }
    // This test comes before the table change is opened. The returns above and here skip
    // HK_end_table_change, so a new early return must also stay ahead of HK_table_formula_begin.
    if (number_of_rows > HK_table_formula_row_limit()) {
      status = HK_FORMULA_NOT_RUN;
      return;
    }
    HK_table_formula_begin(table_data, column_index);
    // A failed run only sets the status and goes on, because the change opened above still has to
    // be closed below.
    if (!HK_run_program()) status = HK_FORMULA_NOT_RUN;
  } else {
    HK_table_formula_begin(table_data, column_index);
    if (table_data) table_data->HK_clear_column_at_index(HK_TABLE_CHANGE_EMPTY, column_index);
  }
  if (table_data) {
    table_data->HK_rearrange_changed_column();
    table_data->HK_end_table_change(HK_TABLE_ACCESS_EDIT);
  }
}

uint8_t HK_Table_Formula::HK_run_program() {
  if (!formula_record) return 0;
  // The record's prefix and suffix are used only by formulas that do not read v. Empty ones become
  // null, so replaceWithValue_atIndex has a single test for "nothing to add".
  if (!uses_current_values) {
    KOF_Widestring *prefix = formula_record->get_KOT_prefix_text();
    KOF_Widestring *suffix = formula_record->get_KOT_suffix_text();
    prefix_text = prefix && prefix->length ? prefix : nullptr;
    suffix_text = suffix && suffix->length ? suffix : nullptr;
  }
  if (uses_current_values && table_data) {
    current_values = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_capacity(number_of_rows));
    table_data->HK_fill_column_values_at_index(current_values, column_index);
    // The values are kept only when there is exactly one for each row; a column of another length
    // is not used as a source for v.
    if (current_values->get_KOF_length() != number_of_rows) ZQ_RELEASE(current_values);
  }
  if (table_data && table_data->HK_column_type_at_index(column_index) == HK_COLUMN_TYPE_TABLE_EDIT_CELL) {
    // Columns of this type are written straight into their own strings, so the list is given its
    // full length before the run. Other columns, or a list of another class, leave string_column
    // null and go through the table row by row.
    string_column = dynamic_cast<KOF_Widestring_List *>(table_data->HK_column_array_at_index(column_index));
    if (string_column) string_column->KOF_resize_to_length(number_of_rows);
  }
  const uint8_t ran = HK_run_formula();
  // These pointers belong to the record and the table, which may change after the run, so none is
  // kept beyond it.
  prefix_text = suffix_text = nullptr;
  string_column = nullptr;
  ZQ_RELEASE(current_values);
  return ran;
}

double HK_Table_Formula::valueAtIndex(uint32_t row) {
  // Row 1 reads element 0. Row 0 has to be turned away first, since row - 1 would wrap around in
  // unsigned arithmetic. Without current values the result is 0.0.
  if (!current_values || row < 1 || row > number_of_rows || row > current_values->get_KOF_length()) return 0.0;
  return current_values->elements[row - 1];
}

void HK_Table_Formula::replaceWithValue_atIndex(double value, uint32_t row) {
  if (row < 1 || row > number_of_rows) return;
  char digits[128] = {};
  QC_pretty_format_double(digits, value);
  KOF_Widestring *target = nullptr;
  if (string_column) {
    if (row > string_column->get_KOF_length()) return;
    target = string_column->get_KOF_widestring_list_elements()[row - 1];
  } else {
    target = scratch_text;
  }
  if (!target) return;
  // The target still holds the previous text, either the cell's own or the last row's in
  // scratch_text, so it is emptied before prefix, digits and suffix are joined in that order.
  target->set_KOF_length(0);
  if (prefix_text) target->KOF_widestring_append_array(prefix_text);
  target->KOF_append_characters_length(digits, static_cast<uint32_t>(std::strlen(digits)));
  if (suffix_text) target->KOF_widestring_append_array(suffix_text);
  // A string column already holds the result at this point; any other column gets it here, at the
  // zero-based row.
  if (!string_column && table_data) table_data->HK_replace_element_at_with_string(HK_table_index(column_index, row - 1), target);
}

namespace {
// The script's own method names, which do not follow the naming rule.
const ZQ_Method_Entry k_table_formula_methods[] = {
    ZQ_METHOD("numberOfRows", &HK_Table_Formula::numberOfRows),
    ZQ_METHOD("valueAtIndex:", &HK_Table_Formula::valueAtIndex),
    ZQ_METHOD("replaceWithValue:atIndex:", &HK_Table_Formula::replaceWithValue_atIndex),
};
}  // namespace

ZQ_DEFINE_CLASS(HK_Table_Formula, HK_Formula, k_table_formula_methods, {})

namespace {
// What a protected table program may send to its formula: the three
// operations of its own text, nothing else.
const bool hk_table_formula_script_operations_listed = [] {
  static const char *const names[] = {"numberOfRows", "valueAtIndex:", "replaceWithValue:atIndex:"};
  // The count 3 is passed separately and must follow the list of names. The lambda runs during
  // static initialisation, so the registration needs no explicit call.
  KOM_register_script_operations(HK_Table_Formula::KOF_class_record(), names, 3, 0);
  return true;
}();
}  // namespace
