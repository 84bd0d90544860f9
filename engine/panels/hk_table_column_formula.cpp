/*
 * Fills a table column from a typed formula in which i is the row and, for number-like columns, v
 * its current value. The panel shows the formula, row count, prefix and suffix of a coded value
 * record, whose associated object is the table formula, and writes the shown values back when the
 * user computes. Small counts with a formula run at once, while other cases ask first and continue
 * through the alert's answer. A fault puts the last loaded formula back into the record. A second,
 * smaller formula object evaluates the expression for the first and last row only, so that the
 * calculator can show sample results while the user builds it.
 */
#include "engine/panels/hk_table_column_formula.h"

#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_calculator_panels.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kom_script_protection.h"
#include "script/session/kom_global.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// Declarations placed before the generated program, so that a formula can call these functions.
// The replaceWithValue:atIndex: line has to agree in name and argument types with
// replaceWithValue_atIndex and with the method table at the end, because that call carries the
// results back.
const char HK_column_formula_prelude[] =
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
    "@@method(public, instance) (void)replaceWithValue:(double)aValue atIndex:(unsigned)anIndex;\n"
    "\n"
    "@@end\n"
    "\n";

namespace {

// Marks both a missing column and an unselected sample row.
constexpr uint32_t k_column_formula_none = 0xFFFFFFFFu;
// The result code of an alert's first button, the one that goes ahead (Remove, Compute, Empty) or
// reverts after a fault.
constexpr uint32_t k_column_formula_first_button = 1;
// Accepted with a recommendation, and refused, input statuses.
constexpr uint32_t k_column_formula_recommend = 101;
constexpr uint32_t k_column_formula_refuse = 201;

// Opens the block that HK_prelude_text closes with its last append. The text is split in two so
// that the optional declaration of v can stand among the declarations, ahead of the first
// statement.
const char *const k_column_formula_head_start =
    "{\n"
    "id myFormula;\n"
    "double pi,e;\n"
    "double d2r,r2d;\n"
    "double newValue;\n"
    "unsigned i;\n";
// Assigned ahead of the row statements, so each formula can use them. d2r is pi / 180 and r2d is
// 180 / pi, so sin(30 * d2r) gives about 0.5.
const char *const k_column_formula_head_constants =
    "pi=3.14159265358979323846;\n"
    "e=2.7182818284590452354;\n"
    "d2r = 0.0174532925199433;\n"
    "r2d = 57.295779513082307;\n"
    "myFormula = [FormulaContext stored];\n";

std::string column_formula_number(double value) {
  char digits[128] = {};
  QC_pretty_format_double(digits, value);
  return digits;
}

void column_formula_append(KOF_String *buffer, const std::string &text) {
  buffer->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
}

// One entry of the examples menu. A null formula gives no text and instead asks for the panel to
// be reloaded from the record; needs_value marks formulas that read v.
struct Column_Formula_Example {
  const char *title;
  const char *formula;
  bool needs_value;
};

// The order matters: the entry at position n appears at menu index n + 1, after the menu's title.
// As a worked case, the rounding example takes v = 2.346 to floor(234.6 + 0.5) / 100 = 235 / 100 =
// 2.35.
const Column_Formula_Example k_column_formula_examples[] = {
    {"i : Fill with row index from 1 to N", "i", false},
    {"i % 2 : Alternate between 1 and 0", "i % 2", false},
    {"1 : Fill with the constant 1", "1", false},
    {"sin((i - 1.0) * 0.1) : Fill with a modulated signal", "sin((i - 1.0) * 0.1)", false},
    {"NAN : Invalidates all rows", "NAN", false},
    {"-v : Reverse sign of the current value (v)", "-v", true},
    {"2 * v : Double the current value (v)", "2 * v", true},
    {"floor(v * 100 + 0.5)/100 : Round to 2 decimal places", "floor(v * 100 + 0.5)/100", true},
    {"Clear", "", false},
    {"Revert to formatter settings", nullptr, false},
};
constexpr uint32_t k_column_formula_example_count = sizeof(k_column_formula_examples) / sizeof(k_column_formula_examples[0]);

// One shared text, made on the first call and kept for the life of the program, so callers must
// neither release nor change it.
KOF_Widestring *column_formula_not_available() {
  static KOF_Widestring *const text = HK_new_widestring("Not Available");
  return text;
}

// Answers a separate copy, and an empty one for a null string. Because it is a copy, it stays
// valid when the source string is cleared afterwards.
std::string column_formula_string(KOF_String *text) {
  if (!text || !text->characters) return {};
  return std::string(text->characters, text->length);
}

// Replaces the contents in place, so other holders of the same string object see the new text. A
// null target is ignored.
void column_formula_set_string(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  column_formula_append(target, text);
}

}  // namespace

// ---- The column formula ----

HK_Table_Column_Formula *HK_Table_Column_Formula::HK_init_with_text(ZQ_Root *facility) {
  // The object starts with no sample rows, so a program built before the builder sets them is
  // empty.
  HK_Formula::HK_init_with_text(facility);
  first_index = second_index = k_column_formula_none;
  first_value = second_value = 0;
  uses_value = 1;
  return this;
}

// Builds the whole script in source_buffer, which is reused between calls: the declarations, an
// opening block with the constants, one group of statements for each selected row, and the closing
// brace. With neither row selected the buffer is left empty.
void HK_Table_Column_Formula::HK_prelude_text(KOF_String *text) {
  if (!source_buffer) source_buffer = (new KOF_String)->KOF_init_with_capacity(2048);
  source_buffer->set_KOF_length(0);
  if (first_index == k_column_formula_none && second_index == k_column_formula_none) return;
  source_buffer->KOF_append_characters_length(HK_column_formula_prelude, sizeof(HK_column_formula_prelude) - 1);
  column_formula_append(source_buffer, k_column_formula_head_start);
  // Without current values v is not declared at all, so a formula that names it finds no such
  // variable in this program.
  if (uses_value) column_formula_append(source_buffer, "double v;\n");
  column_formula_append(source_buffer, k_column_formula_head_constants);
  const std::string formula = column_formula_string(text);
  // The formula is pasted in as text. For row 1 with value 2 and the formula 2 * v, the group sets
  // i=1 and v=2, assigns newValue = 2 * v and hands 4 back for index 1.
  auto statement = [&](uint32_t index, double value) {
    if (index == k_column_formula_none) return;
    column_formula_append(source_buffer, "i=" + std::to_string(index) + ";\n");
    if (uses_value) column_formula_append(source_buffer, "v=" + column_formula_number(value) + ";\n");
    column_formula_append(source_buffer, "newValue = " + formula + ";\n[myFormula replaceWithValue:newValue atIndex:i];\n");
  };
  statement(first_index, first_value);
  statement(second_index, second_value);
  column_formula_append(source_buffer, "}\n");
}

// Describes the sample values for display. Rows 1 and 10 give a line of the form "v[1] = ... &
// v[10] = ...", and equal indexes are shown once. The values are the inputs until the program has
// run, and its results after that.
void HK_Table_Column_Formula::HK_copy_result_text_into(KOF_Widestring *text) {
  if (!text) return;
  std::string line;
  if (first_index == k_column_formula_none && second_index == k_column_formula_none) {
    line = "No Interval Selected";
  } else {
    if (first_index != k_column_formula_none)
      line = "v[" + std::to_string(first_index) + "] = " + column_formula_number(first_value);
    if (second_index != k_column_formula_none && second_index != first_index) {
      if (!line.empty()) line += " & ";
      line += "v[" + std::to_string(second_index) + "] = " + column_formula_number(second_value);
    }
  }
  HK_widestring_set(text, line);
}

// Called by the generated program. The result overwrites the input value of the same row; an index
// other than first_index goes to second_value without a further check.
void HK_Table_Column_Formula::replaceWithValue_atIndex(double value, uint32_t index) {
  if (index == first_index) first_value = value;
  else second_value = value;
}

// ---- The formula panel ----

HK_Formula_Formatter_Selector *HK_Formula_Formatter_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  // Called for its side effect only: the shared placeholder text then exists before a prefix or
  // suffix field asks for it.
  column_formula_not_available();
  if (!HK_Formatter_Selector::KOT_init_with_selector_manager_variant(manager, code)) return nullptr;
  // The saved text is what a failed compute restores. It starts empty and is filled each time
  // HK_update_formula_field loads the record.
  if (!saved_formula_text) saved_formula_text = (new KOF_String)->KOF_init_with_capacity(0);
  saved_formula_text->set_KOF_length(0);
  // HK_open_formula_builder makes the sample formula when it is first needed.
  ZQ_RELEASE(column_formula);
  return this;
}

HK_Formula_Formatter_Selector::~HK_Formula_Formatter_Selector() {
  ZQ_RELEASE(saved_formula_text);
  ZQ_RELEASE(column_formula);
}

// Binds the template's named components to the outlets. The count's text field and stepper share
// one action, so HK_evaluation_count_changed has to find out which of them sent it.
void HK_Formula_Formatter_Selector::KOT_register_outlets() {
  HK_Formatter_Selector::KOT_register_outlets();
  auto *r = dynamic_cast<KOT_Component_Registry *>(component_registry);
  HK_register_panel_outlet(r, "number_of_rows_label", &number_of_rows_label, nullptr);
  HK_register_panel_outlet(r, "formula_label", &formula_label, nullptr);
  HK_register_panel_outlet(r, "formula_text_field", &formula_field, "HK_formula_text_changed:");
  HK_register_panel_outlet(r, "evaluation_count_text_field", &count_field, "HK_evaluation_count_changed:");
  HK_register_panel_outlet(r, "evaluation_count_stepper", &count_stepper, "HK_evaluation_count_changed:");
  HK_register_panel_outlet(r, "example_pub", &example_popup, "HK_example_chosen:");
  HK_register_panel_outlet(r, "builder_button", &builder_button, "HK_open_formula_builder:");
  HK_register_panel_outlet(r, "compute_button", &compute_button, "HK_compute:");
}

// Limits the stepper to the counts that compute without a question and stops it at both ends.
// Larger counts can still be typed into the field. The stepper is set up before the inherited
// configuration runs.
void HK_Formula_Formatter_Selector::KOT_configure_controls() {
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(count_stepper))) {
    stepper->set_HK_value_owner(this);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(HK_FORMULA_ROWS_WITHOUT_ASKING);
    stepper->set_HK_increment(1);
    stepper->set_HK_value_wraps(0);
  }
  HK_Formatter_Selector::KOT_configure_controls();
}

const char *HK_Formula_Formatter_Selector::HK_template_name() { return "HKF_Formula_Formatter_Selector"; }
ZQ_Root *HK_Formula_Formatter_Selector::HK_first_field() { return formula_field; }

// Opens the panel for a control. Anything but a table event qualifier takes the inherited route.
// For a table the panel loads its template if needed, connects to the column's record and appears
// at the header cell. The answer is 1 when it was presented, and 0 when there is no background or
// page to present on.
uint8_t HK_Formula_Formatter_Selector::HK_present_for_control(ZQ_Root *behaviour) {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(behaviour);
  if (!qualifier) return HK_begin_with_control(behaviour);
  // A table's column: the panel opens at the column's header cell.
  if (!HK_panel_background(this) && HK_template_name()) {
    ZQ_Ref<KOF_String> name(KOF_new_string(HK_template_name()));
    KOT_load_interface(name.get());
  }
  // Both are set before KOT_update_labels, because record() reads client and owner() goes through
  // record(). With client unset the labels would show no formula and a count of 0.
  control = qualifier;
  client = qualifier->get_HK_formula_target();
  KOT_update_labels();
  HKF_Selector_Inspector_Background *background = HK_panel_background(this);
  auto *header = dynamic_cast<KOT_Graphic_Master *>(qualifier->get_HK_control_graphic());
  // Climbs from the header cell towards the outermost graphic and stops at the first one that has
  // a widget. That widget's page layer supplies the host view for the presentation.
  KOT_Graphic_Master *holder = header ? header->get_KOT_owner_graphic() : nullptr;
  while (holder && holder->get_KOT_owner_graphic() && !holder->get_KOT_widget()) holder = holder->get_KOT_owner_graphic();
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  if (!background || !page) return 0;
  const uint8_t presented = background->KOT_present_at_in_view_mode(header, page->get_KOT_host_view(), 1);
  // Only a panel that really appeared becomes the page's input selector.
  if (presented == 1) {
    subject = widget;
    page->set_KOT_input_selector(this);
  }
  return presented;
}

// For a table the panel ends the qualifier's session and closes itself; otherwise the inherited
// close runs.
void HK_Formula_Formatter_Selector::KOT_close_panel() {
  if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(control)) {
    // Holds a reference until the branch ends, so the panel survives if ending the session drops
    // the last other one.
    ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
    // Cleared before the session ends, so that a nested call to this method no longer finds the
    // table qualifier and cannot enter this branch again.
    control = nullptr;
    client = nullptr;
    qualifier->HK_end_panel_session();
    HK_close_value_panel(this);
    return;
  }
  HK_Formatter_Selector::KOT_close_panel();
}

// A table column computes through the action of its event qualifier, other controls through the
// inherited action.
void HK_Formula_Formatter_Selector::perform_compute() {
  if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(control)) qualifier->HK_perform_action();
  else perform_action();
}

// The record being edited, or null while client is unset or is another kind of object. Callers
// test for null.
KOT_Coded_Value_Record *HK_Formula_Formatter_Selector::record() const {
  return dynamic_cast<KOT_Coded_Value_Record *>(client);
}

// The table formula is reached through the record's associated object, so there is none without a
// record.
HK_Table_Formula *HK_Formula_Formatter_Selector::owner() const {
  KOT_Coded_Value_Record *r = record();
  return r ? dynamic_cast<HK_Table_Formula *>(r->get_KOT_associated_object()) : nullptr;
}

std::string HK_Formula_Formatter_Selector::field_text(ZQ_Root *field) {
  KOF_Widestring *text = HK_outlet_text(field);
  return text ? HK_widestring_utf8(text) : std::string();
}

// A missing outlet is ignored, so the update methods also work when the template lacks a field.
void HK_Formula_Formatter_Selector::field_show(ZQ_Root *field, const std::string &text) {
  if (!field) return;
  ZQ_Ref<KOF_Widestring> wide(HK_new_widestring(text));
  HK_outlet_show_text(field, wide.get());
}

// The order matters: HK_update_value_flag decides first whether v is available, and the formula
// label, the examples and the prefix and suffix fields all read that flag.
void HK_Formula_Formatter_Selector::KOT_update_labels() {
  HK_update_value_flag();
  HK_Formatter_Selector::KOT_update_labels();
  HK_update_formula_labels();
  HK_update_evaluation_count();
  HK_update_formula_field();
  HK_update_extra_controls();
  HK_fill_examples();
  HK_configure_prefix_field();
  HK_configure_suffix_field();
}

// Decides from the column type whether formulas may use v. Without a table the type counts as none
// and v is unavailable. The flag is stored in the table formula, and nothing changes when there is
// no such formula.
void HK_Formula_Formatter_Selector::HK_update_value_flag() {
  HK_Table_Formula *formula = owner();
  if (!formula) return;
  HK_Table_Data_Source *table = formula->get_HK_table_data();
  const uint32_t column = formula->get_HK_formula_column();
  const uint32_t type = table ? table->HK_column_type_at_index(column) : HK_COLUMN_TYPE_NONE;
  uint8_t available = 0;
  switch (type) {
    case HK_COLUMN_TYPE_UNSIGNED:
    case HK_COLUMN_TYPE_NUMBER:
    case HK_COLUMN_TYPE_DATE:
    case HK_COLUMN_TYPE_ELEMENTAL_NUMBER: available = 1; break;
    // For this type the table's edit type decides: 1 turns v off, while another edit type, or a
    // table that is not an HK_Table_Edit, leaves it on.
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: {
      auto *edit = dynamic_cast<HK_Table_Edit *>(table);
      available = edit && edit->HK_edit_type_of_column(column) == 1 ? 0 : 1;
      break;
    }
    default: available = 0; break;
  }
  formula->set_HK_uses_current_values(available);
}

// Columns are numbered from 0 in the table and from 1 for the user: column 2 with 40 elements
// reads "Number Of Rows (N) for Column 3 (Currently 40)". Without a formula or column the short
// label is used. The second label mentions v only when it is available.
void HK_Formula_Formatter_Selector::HK_update_formula_labels() {
  HK_Table_Formula *formula = owner();
  const uint32_t column = formula ? formula->get_HK_formula_column() : k_column_formula_none;
  if (column == k_column_formula_none) {
    rows_label_text = "Number Of Rows (N)";
  } else {
    HK_Table_Data_Source *table = formula->get_HK_table_data();
    const uint32_t count = table ? table->HK_number_of_elements_in_column(column) : 0;
    rows_label_text = "Number Of Rows (N) for Column " + std::to_string(uint64_t(column) + 1) + " (Currently " +
                      std::to_string(count) + ")";
  }
  const bool value = formula && formula->get_HK_uses_current_values();
  formula_label_text = std::string("Formula (i = row index {1, \u2026") + (value ? ", N} ; v = current row value)" : ", N})");
  field_show(number_of_rows_label, rows_label_text);
  field_show(formula_label, formula_label_text);
}

// Keeps the field and the stepper on the same number. It only displays the count; the record is
// written by the callers.
void HK_Formula_Formatter_Selector::show_count(uint32_t count) {
  field_show(count_field, std::to_string(count));
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(count_stepper)))
    stepper->set_HK_control_value(double(count));
}

void HK_Formula_Formatter_Selector::HK_update_evaluation_count() {
  KOT_Coded_Value_Record *r = record();
  show_count(r ? r->get_KOT_element_count() : 0);
  HK_outlet_set_enabled(count_field, 1);
  HK_outlet_set_enabled(count_stepper, 1);
}

// Loads the formula from the record and remembers it as the text to restore after a fault. Typing
// changes the record but not this saved copy, which is why the two can differ until the next
// update.
void HK_Formula_Formatter_Selector::HK_update_formula_field() {
  KOT_Coded_Value_Record *r = record();
  const std::string text = column_formula_string(r ? r->get_KOT_value_text() : nullptr);
  field_show(formula_field, text);
  column_formula_set_string(saved_formula_text, text);
}

void HK_Formula_Formatter_Selector::HK_update_extra_controls() {}

// Entry 0 is the menu's title, so the examples are shifted by one. An example that reads v gets
// the flag 0 when the column offers no current values.
void HK_Formula_Formatter_Selector::HK_fill_examples() {
  HK_Table_Formula *formula = owner();
  const uint8_t value = formula ? formula->get_HK_uses_current_values() : 0;
  HK_Popup_Entry entries[k_column_formula_example_count + 1];
  entries[0] = {"Examples", 1, 0};
  for (uint32_t i = 0; i < k_column_formula_example_count; ++i)
    entries[i + 1] = {k_column_formula_examples[i].title,
                      uint8_t(!k_column_formula_examples[i].needs_value || value ? 1 : 0), 0};
  HK_outlet_fill_popup(example_popup, entries, k_column_formula_example_count + 1);
}

// Null means either an index past the table or the entry that reloads the panel. HK_example_chosen
// checks the range first and can therefore take null as the reload.
const char *HK_Formula_Formatter_Selector::HK_example_formula(uint32_t index) {
  return index < k_column_formula_example_count ? k_column_formula_examples[index].formula : nullptr;
}

// The field can be edited only when v is unavailable. With v it is disabled and shows the record's
// prefix, or the placeholder when that is missing or empty. Without v the text already in the
// field is left alone.
void HK_Formula_Formatter_Selector::HK_configure_prefix_field() {
  HK_Table_Formula *formula = owner();
  const uint8_t value = formula ? formula->get_HK_uses_current_values() : 0;
  HK_outlet_set_enabled(prefix_field, value ? 0 : 1);
  if (!value) return;
  KOT_Coded_Value_Record *r = record();
  KOF_Widestring *prefix = r ? r->get_KOT_prefix_text() : nullptr;
  HK_outlet_show_text(prefix_field, prefix && prefix->length ? prefix : column_formula_not_available());
}

// Follows the same rule as the prefix field, with the record's suffix.
void HK_Formula_Formatter_Selector::HK_configure_suffix_field() {
  HK_Table_Formula *formula = owner();
  const uint8_t value = formula ? formula->get_HK_uses_current_values() : 0;
  HK_outlet_set_enabled(suffix_field, value ? 0 : 1);
  if (!value) return;
  KOT_Coded_Value_Record *r = record();
  KOF_Widestring *suffix = r ? r->get_KOT_suffix_text() : nullptr;
  HK_outlet_show_text(suffix_field, suffix && suffix->length ? suffix : column_formula_not_available());
}

// Rewrites the record's own prefix string in place. A null sender means the panel's prefix field,
// and nothing happens without a record or prefix string.
void HK_Formula_Formatter_Selector::HK_prefix_text_changed(ZQ_Root *sender) {
  KOT_Coded_Value_Record *r = record();
  KOF_Widestring *text = HK_outlet_text(sender ? sender : prefix_field);
  if (!r || !r->get_KOT_prefix_text()) return;
  r->get_KOT_prefix_text()->set_KOF_length(0);
  if (text) r->get_KOT_prefix_text()->KOF_widestring_append_array(text);
}

void HK_Formula_Formatter_Selector::HK_suffix_text_changed(ZQ_Root *sender) {
  KOT_Coded_Value_Record *r = record();
  KOF_Widestring *text = HK_outlet_text(sender ? sender : suffix_field);
  if (!r || !r->get_KOT_suffix_text()) return;
  r->get_KOT_suffix_text()->set_KOF_length(0);
  if (text) r->get_KOT_suffix_text()->KOF_widestring_append_array(text);
}

void HK_Formula_Formatter_Selector::copy_into_record(const std::string &formula) {
  if (KOT_Coded_Value_Record *r = record()) column_formula_set_string(r->get_KOT_value_text(), formula);
}

// Copies the typed formula into the record at once. With neither a sender nor a field it does
// nothing, so the record's formula is not blanked.
void HK_Formula_Formatter_Selector::HK_formula_text_changed(ZQ_Root *sender) {
  if (formula_field || sender) copy_into_record(field_text(sender ? sender : formula_field));
}

// Keeps the text in shown_message as well as reporting it; a null message is kept as an empty one.
void HK_Formula_Formatter_Selector::show_message(const char *message, ZQ_Root *view) {
  shown_message = message ? message : "";
  HK_panel_report_message(this, message, view);
}

// Takes a new count from the stepper or the field, whichever sent it, and stores it in the record.
// A refused count is reported, and both controls return to the record's count.
void HK_Formula_Formatter_Selector::HK_evaluation_count_changed(ZQ_Root *sender) {
  KOT_Coded_Value_Record *r = record();
  if (!r) return;
  uint32_t status = 0;
  int64_t count = 0;
  auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(sender));
  // Values from the stepper are truncated to whole rows, and its change kind serves as the status.
  // Otherwise the status is the result of the count field's formatter, and the number is parsed
  // from the field's text.
  if (stepper && sender != count_field) {
    status = stepper->get_HK_change_kind();
    count = static_cast<int64_t>(std::trunc(stepper->get_HK_control_value()));
  } else {
    auto *control = dynamic_cast<HK_Control_Qualifier *>(HK_panel_control_behaviour(count_field));
    status = control ? HK_formatter_result_status(control->get_HK_formatter()) : 0;
    count = std::strtoll(field_text(count_field).c_str(), nullptr, 10);
  }
  // A recommendation (101) is only advice and lets the count through; other nonzero statuses
  // refuse it.
  if (count < 0 || (status != 0 && status != k_column_formula_recommend)) {
    show_message("The number of rows to compute must be positive.\n", count_field);
    show_count(r->get_KOT_element_count());
    return;
  }
  // The record holds 32 bits, so larger counts are capped: an accepted 5000000000 is stored as
  // 4294967295. Showing the record's count afterwards makes the cap visible.
  r->set_KOT_element_count(static_cast<uint32_t>(std::min<int64_t>(count, 0xFFFFFFFFll)));
  show_count(r->get_KOT_element_count());
}

// Judges a typed count: "12 " gives 0, "0" gives 101, and "-3", "2.5", "12a" and blank text give
// 201. Numbers above the limit for computing without a question give 101, even those beyond the
// range of long long, because strtoll then stops at its largest value.
uint32_t HK_Formula_Formatter_Selector::KOT_validation_status_of_for_control(KOF_Widestring *text, ZQ_Root *control) {
  // The call names the base class on purpose. This class's own KOT_validate_text_for_control leads
  // back here, so an unqualified call would never end.
  if (control != count_field && control != count_stepper) return HK_Formatter_Selector::KOT_validate_text_for_control(text, control);
  const std::string typed = text ? HK_widestring_utf8(text) : std::string();
  const size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return k_column_formula_refuse;
  char *end = nullptr;
  const long long value = std::strtoll(typed.c_str() + first, &end, 10);
  if (!end || end == typed.c_str() + first || typed.find_first_not_of(" \t\n", size_t(end - typed.c_str())) != std::string::npos ||
      value < 0)
    return k_column_formula_refuse;
  if (value > HK_FORMULA_ROWS_WITHOUT_ASKING || value == 0) return k_column_formula_recommend;
  return 0;
}

// Writes the message that belongs to the count's status. The status is worked out again from the
// text now in the control, so the message follows what the user sees.
void HK_Formula_Formatter_Selector::KOT_copy_validation_message_into_for_control(KOF_Widestring *message, ZQ_Root *control) {
  if (!message) return;
  if (control != count_field && control != count_stepper) {
    // Qualified with the base class for the same reason as in the status method: the override in
    // this class calls this one.
    HK_Formatter_Selector::KOT_write_validation_message_for_control(message, control);
    return;
  }
  KOF_Widestring *typed = HK_outlet_text(control);
  const uint32_t status = KOT_validation_status_of_for_control(typed, control);
  const long long value = typed ? std::strtoll(HK_widestring_utf8(typed).c_str(), nullptr, 10) : 0;
  const char *text = status == k_column_formula_refuse
                         ? "The number of rows to compute must be a valid positive number (typically between 0 and 1000000)."
                     : status == k_column_formula_recommend && value == 0
                         ? "Recommending that number of rows to compute not be zero."
                     : status == k_column_formula_recommend ? "Recommending that number of rows to compute be less than 1000000."
                                                            : "";
  HK_widestring_set(message, text);
}

uint32_t HK_Formula_Formatter_Selector::KOT_validate_text_for_control(KOF_Widestring *text, ZQ_Root *for_control) {
  return KOT_validation_status_of_for_control(text, for_control);
}

void HK_Formula_Formatter_Selector::KOT_write_validation_message_for_control(KOF_Widestring *message,
                                                                            ZQ_Root *for_control) {
  KOT_copy_validation_message_into_for_control(message, for_control);
}

// Puts the chosen example into the formula field; menu index 2 becomes example 1, "i % 2". The
// record is not touched here, because HK_compute reads the field again. Index 0 is the menu's
// title and is ignored.
void HK_Formula_Formatter_Selector::HK_example_chosen(ZQ_Root *sender) {
  const uint32_t selected = HK_outlet_selected_index(sender ? sender : example_popup);
  if (selected == 0 || selected == HK_NO_INDEX) return;
  const uint32_t index = selected - 1;
  if (index >= k_column_formula_example_count) return;
  const char *formula = HK_example_formula(index);
  // The entry without a formula reloads every control from the record, which discards text that
  // has been shown but not stored.
  if (!formula) {
    KOT_update_labels();
    return;
  }
  field_show(formula_field, formula);
  HK_Table_Formula *table_formula = owner();
  if (table_formula && !table_formula->get_HK_uses_current_values()) {
    if (!field_text(prefix_field).empty()) field_show(prefix_field, "");
    if (!field_text(suffix_field).empty()) field_show(suffix_field, "");
  }
}

// Changes the field only; the record follows when the user computes.
void HK_Formula_Formatter_Selector::HK_set_formula_text(KOF_Widestring *text) {
  field_show(formula_field, text ? HK_widestring_utf8(text) : std::string());
}

// Reads the field directly, so a number still being typed counts too. Text that does not start
// with a number reads as 0, which makes HK_compute ask before anything is removed. Without a field
// the record's count is used.
int64_t HK_Formula_Formatter_Selector::shown_count() {
  if (!count_field) {
    KOT_Coded_Value_Record *r = record();
    return r ? r->get_KOT_element_count() : 0;
  }
  return std::strtoll(field_text(count_field).c_str(), nullptr, 10);
}

// Prefers the field's text to the record's for the same reason, so a chosen example or a
// calculator result is included.
std::string HK_Formula_Formatter_Selector::shown_formula() {
  if (!formula_field) {
    KOT_Coded_Value_Record *r = record();
    return column_formula_string(r ? r->get_KOT_value_text() : nullptr);
  }
  return field_text(formula_field);
}

// Runs a two-button alert whose answer is sent to the action named by the last argument. The alert
// belongs to the compute button's behaviour; without one, no question appears and the action is
// not sent.
void HK_Formula_Formatter_Selector::ask(const char *title, const char *message, const char *first, const char *second,
                                        const char *action) {
  alert_title = title;
  alert_message = message;
  alert_first_button = first;
  alert_second_button = second;
  HK_Control_Qualifier *behaviour = HK_panel_control_behaviour(compute_button);
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  if (!alert) return;
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(action));
  // The alert's strings are owned by it, so the old one is released before a new one takes its
  // place.
  auto set = [](KOF_Widestring **field, const std::string &text) {
    ZQ_RELEASE(*field);
    *field = HK_new_widestring(text);
  };
  set(&alert->title_string, alert_title);
  set(&alert->message_string, alert_message);
  set(&alert->first_button_title, alert_first_button);
  set(&alert->second_button_title, alert_second_button);
  alert->HK_run_for_control(behaviour);
}

// Decides whether computing needs a question. A negative count is reported and reset. The rest are
// tested in order: 10 rows with a formula compute at once, 0 rows ask to remove the data, a count
// over the limit asks about its size, and 10 rows without a formula ask to empty the column.
void HK_Formula_Formatter_Selector::HK_compute(ZQ_Root *) {
  KOT_Coded_Value_Record *r = record();
  if (!r) return;
  // Drops the title of an earlier question, so none is left over when this compute asks nothing.
  alert_title.clear();
  const int64_t count = shown_count();
  const std::string formula = shown_formula();
  if (count < 0) {
    show_count(r->get_KOT_element_count());
    show_message("The number of rows to compute must be positive.\n", count_field);
    return;
  }
  if (count >= 1 && count <= HK_FORMULA_ROWS_WITHOUT_ASKING && !formula.empty()) {
    HK_compute_with_answer(nullptr);
    return;
  }
  if (count == 0)
    ask("Compute?", "Evaluating zero times will remove all data and representations. Do you really want to compute?",
        "Remove", "Cancel", "HK_compute_with_answer:");
  else if (count > HK_FORMULA_ROWS_WITHOUT_ASKING)
    ask("Compute?", "The number of computes is greater than 1000000. Do you really want to compute?", "Compute",
        "Cancel", "HK_compute_with_answer:");
  else
    ask("Compute?", "No formula will empty the column. Do you really want to empty?", "Empty", "Cancel",
        "HK_compute_with_answer:");
}

// Does the computing, either directly with a null answer or after an alert. An answer other than
// the first button stops here with nothing changed.
void HK_Formula_Formatter_Selector::HK_compute_with_answer(ZQ_Root *answer) {
  if (auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer))
    if (callback->get_KOT_result_code() != k_column_formula_first_button) return;
  KOT_Coded_Value_Record *r = record();
  HK_Table_Formula *formula = owner();
  if (!r) return;
  // With v available the two fields are disabled and may hold the placeholder, so they are copied
  // into the record only when v is not in use.
  if (formula && !formula->get_HK_uses_current_values()) {
    if (prefix_field) HK_prefix_text_changed(prefix_field);
    if (suffix_field) HK_suffix_text_changed(suffix_field);
  }
  // The formula and count are read from the fields again and stored before the action runs, since
  // their own change actions may not have been sent yet.
  copy_into_record(shown_formula());
  const int64_t count = shown_count();
  // Brings the count into the record's 32-bit range; a negative number becomes 0.
  r->set_KOT_element_count(static_cast<uint32_t>(std::clamp<int64_t>(count, 0, 0xFFFFFFFFll)));
  perform_compute();
  const uint32_t status = formula ? formula->get_HK_error_code() : uint32_t(HK_FORMULA_OK);
  // Reloading the panel after a success also makes the new formula the one that a later fault
  // restores.
  if (status == HK_FORMULA_OK) {
    KOT_update_labels();
    return;
  }
  // A fault leaves the record with the formula the panel last showed.
  column_formula_set_string(r->get_KOT_value_text(), column_formula_string(saved_formula_text));
  const bool parsing = status == HK_FORMULA_NOT_COMPILED;
  std::string message = parsing ? "The formula did not parse. Please correct the formula."
                                : "The formula did not execute. Please correct the formula.";
  // A formula exists at this point, because without one the status is HK_FORMULA_OK and the method
  // has returned. Its own refusal text comes first; if that is empty, the script session's
  // compiler or runtime faults supply the detail, depending on the status.
  std::string detail = column_formula_string(formula->get_HK_refusal_text());
  if (detail.empty())
    if (KOM_Global *session = formula->get_HK_script_session()) {
      KOM_Fault_Recorder *faults = parsing ? static_cast<KOM_Fault_Recorder *>(session->get_KOM_compiler_faults())
                                           : static_cast<KOM_Fault_Recorder *>(session->get_KOM_runtime_faults());
      if (faults && faults->text) detail = KOF_text(faults->text);
    }
  if (!detail.empty()) message += " " + detail;
  ask(parsing ? "Parsing Fault" : "Execution Fault", message.c_str(), "Revert", "Reject", "HK_fault_alert_did_end:");
}

// Revert puts the saved formula back into the record and the field, as does an answer that is not
// a callback. The other button leaves the refused text in the field, where the user can correct
// it.
void HK_Formula_Formatter_Selector::HK_fault_alert_did_end(ZQ_Root *answer) {
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  if (callback && callback->get_KOT_result_code() != k_column_formula_first_button) return;
  KOT_Coded_Value_Record *r = record();
  if (!r) return;
  column_formula_set_string(r->get_KOT_value_text(), column_formula_string(saved_formula_text));
  HK_update_formula_field();
}

// Opens the scientific calculator on the formula together with a sample evaluation. The row count
// comes from the record and the formula text from the field.
void HK_Formula_Formatter_Selector::HK_open_formula_builder(ZQ_Root *sender) {
  KOT_Coded_Value_Record *r = record();
  HK_Table_Formula *formula = owner();
  KOT_Selector_Manager *manager = get_KOT_selector_manager();
  auto *calculator = manager ? dynamic_cast<HK_Scientific_Calculator_Panel *>(manager->KOT_selector_of_class_variant(
                                   HK_Scientific_Calculator_Panel::KOF_class_record(), 1))
                             : nullptr;
  // Made once and reused, so every setting below is given again on each opening.
  if (!column_formula)
    column_formula =
        static_cast<HK_Table_Column_Formula *>((new HK_Table_Column_Formula)->HK_init_with_text(HK_panel_user_facility(this)));
  const uint32_t rows = r ? r->get_KOT_element_count() : 0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The samples are rows 1 and N, counted from 1 as i is. Their values start as NaN, which stays
  // when the table has no number for the row.
  if (rows != 0) {
    column_formula->set_HK_first_index(1);
    column_formula->set_HK_second_index(rows);
    column_formula->set_HK_uses_value(formula ? formula->get_HK_uses_current_values() : 0);
    column_formula->set_HK_first_value(nan);
    column_formula->set_HK_second_value(nan);
    HK_Table_Data_Source *table = formula ? formula->get_HK_table_data() : nullptr;
    const uint32_t column = formula ? formula->get_HK_formula_column() : k_column_formula_none;
    if (table && column != k_column_formula_none) {
      ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
      // Reads one element as text and takes the number at its start; text that does not begin with
      // a number gives NaN.
      auto read = [&](uint32_t row) {
        table->HK_copy_element_string(text.get(), HK_table_index(column, row));
        const std::string s = column_formula_string(text.get());
        char *end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        return end && end != s.c_str() ? v : nan;
      };
      // Reading needs the table's select access and then the column select. Both are closed below
      // in the opposite order.
      table->HK_start_access(HK_TABLE_ACCESS_SELECT);
      table->HK_start_column_select_at_index(column);
      const uint32_t count = table->HK_number_of_elements_in_column(column);
      if (count > 0) column_formula->set_HK_first_value(read(0));
      // Table rows start at 0, so row N is element N - 1. With N = 10 and 10 elements, element 9
      // is read; with only 5 elements the second value stays NaN.
      if (rows > 1 && count > rows - 1) column_formula->set_HK_second_value(read(rows - 1));
      table->HK_end_column_select();
      table->HK_end_access(HK_TABLE_ACCESS_SELECT);
    }
  } else {
    column_formula->set_HK_first_index(k_column_formula_none);
    column_formula->set_HK_second_index(k_column_formula_none);
    column_formula->set_HK_first_value(nan);
    column_formula->set_HK_second_value(nan);
    column_formula->set_HK_uses_value(0);
  }
  ZQ_Ref<KOF_String> formula_text(KOF_new_string(shown_formula()));
  // The text is set for this one evaluation and taken away again right after it. The results stay
  // in the two sample values.
  column_formula->set_HK_formula_text(formula_text.get());
  column_formula->HK_evaluate();
  column_formula->set_HK_formula_text(nullptr);
  if (!calculator) return;
  calculator->HK_set_calculator_mode_formula(HK_CALCULATOR_MODE_FORMULA_TEXT, column_formula);
  // The calculator answers this panel when the user accepts (=).
  calculator->set_HK_text_client(this);
  // The calculator's starting text and entry text both begin with the formula now shown in the
  // field.
  if (KOF_Widestring *start = calculator->get_HK_starting_text()) HK_widestring_set(start, shown_formula());
  if (KOF_Widestring *entry = calculator->get_HK_entry_text()) HK_widestring_set(entry, shown_formula());
  // If the calculator does not open, its mode and its text client are put back, so that it does
  // not go on referring to this panel.
  if (calculator->HK_present_for_stepper(HK_panel_control_behaviour(sender ? sender : builder_button)) != 1) {
    calculator->HK_set_calculator_mode_formula(HK_CALCULATOR_MODE_SCIENTIFIC, nullptr);
    calculator->set_HK_text_client(nullptr);
  }
}

// Receives the text from the calculator as its text client. It only fills the field, so computing
// remains a separate step for the user.
void HK_Formula_Formatter_Selector::HK_take_result_text(KOF_Widestring *text) { HK_set_formula_text(text); }

// Acts in phase 1 only. It makes this panel the implementation of the interface class, so requests
// made for the interface can be met by it.
extern "C" void HK_table_column_formula_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Table_Column_Formula::KOF_class_record();
  KOT_selector_panel_set_implementation_of(HK_Formula_Formatter_Selector_Interface::KOF_class_record(),
                                           HK_Formula_Formatter_Selector::KOF_class_record());
}

namespace {
// Makes the method callable by name. The name must match the call in the generated program and the
// list of permitted script operations below.
const ZQ_Method_Entry k_column_formula_methods[] = {
    ZQ_METHOD("replaceWithValue:atIndex:", &HK_Table_Column_Formula::replaceWithValue_atIndex),
};
}  // namespace

ZQ_DEFINE_CLASS(HK_Table_Column_Formula, HK_Formula, k_column_formula_methods, {})
ZQ_DEFINE_CLASS(HK_Formula_Formatter_Selector, HK_Formatter_Selector, {}, {})

namespace {
// What a protected column program may send to its formula: the one
// operation of its own text.
const bool hk_column_formula_script_operations_listed = [] {
  static const char *const names[] = {"replaceWithValue:atIndex:"};
  KOM_register_script_operations(HK_Table_Column_Formula::KOF_class_record(), names, 1, 0);
  return true;
}();
}  // namespace
