/*
 * Two table data classes derived from HK_Table_Data answer the HK_ calls by forwarding them to
 * their own overridable operations, then copy text results into strings the caller supplies. Many
 * of those operations have a working default, such as numbered titles, a text column type and a
 * fixed prompt; the rest report to the console that a subclass must supply them, then return zero,
 * null or another fallback. Helpers at the top hold the logic common to both classes: sorting and
 * permuting points by x, number parsing and copying. The only state kept here is one key list and
 * one prompt string, each built once and shared by both classes. Method tables at the end publish
 * the operations of ZQPUBLIC_TableData by name.
 */
#include "engine/tables/hk_client_table_data.h"

#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The longest element text read as a number, terminating zero included.
constexpr size_t client_table_number_text_limit = 1023;
// The encoding the 8-bit copies use (ASCII).
constexpr uint32_t client_table_ascii_encoding = 1;

// The list is built inside call_once, so threads racing on the first call still end up with one
// list. Both classes return this same pointer from get_KOF_key_table.
KOF_String_List *client_table_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"table_data_reserved_key"}); });
  return table;
}

// Every caller receives the one shared string itself, not a copy. Changing it through the returned
// pointer would change the prompt of every table, so the HK_ methods copy it into the caller's
// string instead.
KOF_Widestring *client_table_prompt() {
  static std::once_flag once;
  static KOF_Widestring *prompt = nullptr;
  std::call_once(once, [] {
    prompt = (new KOF_Widestring)->KOF_init();
    prompt->KOF_set_from_utf8("Click To Enter Data");
  });
  return prompt;
}

// Builds both shared objects early. Repeated calls do no further work because each getter has its
// own once_flag, which lets both initialisers and the class setup call it freely.
void client_table_class_initialise() {
  client_table_keys();
  client_table_prompt();
}

// Reports which selector was reached on which object. It supplies no result, so an operation that
// must return something follows this call with its own fallback value.
void client_table_abstract(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}
// Gives the usual note; the column array operations pass their own wording through the longer
// form.
void client_table_abstract(const char *selector, const ZQ_Root *object) {
  client_table_abstract(selector, object, "Abstract base class method called.");
}

// The new string is autoreleased, so the caller does not own it and must retain it to keep it. The
// cast brings the result back to the string type after KOF_autorelease.
KOF_Widestring *client_table_text(const std::string &utf8) {
  auto *text = (new KOF_Widestring)->KOF_init_from_utf8(utf8);
  return static_cast<KOF_Widestring *>(text->KOF_autorelease());
}

// Copies a platform string into a wide string; nil empties it.
void client_table_copy_wide(KOF_Widestring *destination, KOF_Widestring *source) {
  // With no destination nothing is copied, but the source argument was evaluated before this call,
  // so the operation that produced it has already run and may have reported.
  if (!destination) return;
  // Emptying on nil matters when a caller reuses one string for many cells: without it the text of
  // the previous cell would remain.
  if (source)
    destination->KOF_widestring_copy_from(source);
  else
    destination->KOF_remove_all_elements();
}

// Copies a platform string into an 8-bit string as ASCII; nil empties it.
void client_table_copy_ascii(KOF_String *destination, KOF_Widestring *source) {
  // As in the wide copy, a missing destination skips only the copying, not the operation that
  // produced the source.
  if (!destination) return;
  // A nil source is turned into an empty std::string, so the destination is still overwritten and
  // keeps no earlier text.
  destination->KOF_set_from_text_encoding_type(source ? source->KOF_utf8_value() : std::string(),
                                               client_table_ascii_encoding);
}

int32_t client_table_compare_x(const double *a, const double *b) {
  if (a[0] < b[0]) return 2;
  if (a[0] > b[0]) return 3;
  return 1;
}

// Adapts the comparison to the signature the point sort takes. Passing the address of x alone is
// enough because the comparison reads nothing beyond element 0.
int32_t client_table_compare_point_x(const KOG_Point *a, const KOG_Point *b) {
  return client_table_compare_x(&a->x, &b->x);
}

// Sorts the x,y pairs in place and returns where each one came from: entry i is the former index
// of the point now at i. Points with x 3, 1, 2 become 1, 2, 3 and the order is 1, 2, 0. That is
// the form client_table_permute takes, so the result can bring a parallel array into the same
// order. The array is returned with the reference from new, not autoreleased, so the caller must
// release it.
KOF_Unsigned_Array *client_table_x_sort(double *points, uint32_t count) {
  auto *order = (new KOF_Unsigned_Array)->KOF_init_with_length(count);
  if (!order) return nullptr;
  // The order has to begin as 0, 1, 2 and so on before the sort, because the sort only exchanges
  // its entries along with the points.
  order->KOF_unsigned_array_fill_ramp_step_start(1, 0);
  // With no points, or fewer than two, there is nothing to move and the identity order of count
  // entries is returned, so a null points pointer does not give a null result.
  if (!points || count < 2) return order;
  // The point family's Shell sort over the caller's array, its exchanges
  // mirrored in the order; equal or unordered x values stay put.
  static_assert(sizeof(KOG_Point) == 2 * sizeof(double), "a point is two doubles");
  // The helper works directly on the caller's memory, which is why the points themselves end up
  // sorted. The count is in points, so the buffer must hold twice that many doubles. ZQ_Ref holds
  // the helper only for this call, while the order is a plain pointer because it is handed to the
  // caller.
  ZQ_Ref<KOG_Point_Array_Algorithms> linked(
      (new KOG_Point_Array_Algorithms)->KOG_init_linked_to_elements_count(reinterpret_cast<KOG_Point *>(points), count));
  // If the helper could not be made, the points stay as they were and the returned order is still
  // the identity, so the two agree.
  if (linked) linked->KOG_point_array_sort_with_function_index_array(client_table_compare_point_x, order);
  return order;
}

// Rearranges x,y pairs so that position i receives the pair formerly at entries[i]. Pairs with x
// 3, 1, 2 and the permutation 1, 2, 0 come out as 1, 2, 3. The whole permutation is checked before
// the first write, so a rejected one leaves the points untouched.
void client_table_permute(double *points, uint32_t count, KOF_Unsigned_Array *permutation, const char *selector) {
  if (!points || !permutation) return;
  // Only the shorter of the two lengths is processed, and points beyond it keep their places. The
  // entries in use must then form a permutation of that shorter range: with count 2 and the
  // permutation 0, 3, 1, 2, the entry 3 is out of range and nothing is moved.
  const uint32_t used = std::min(count, permutation->get_KOF_length());
  const uint32_t *entries = permutation->get_KOF_unsigned_array_elements();
  // One flag per source position, used to detect an entry that occurs twice.
  std::vector<bool> seen(used, false);
  for (uint32_t i = 0; i < used; ++i) {
    // The range test must come first, since it keeps the lookup in seen within bounds. When all
    // entries pass, they are as many distinct values as there are positions, so each pair is used
    // exactly once and none is lost.
    if (entries[i] >= used || seen[entries[i]]) {
      // There is no receiver to name here, so the object is null and the selector passed in tells
      // the reader which class's operation was called.
      KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
          KOF_selector_from_name(selector), nullptr,
          KOF_note("Permutation entry repeated or out of range; points left unchanged."));
      return;
    }
    seen[entries[i]] = true;
  }
  // The pairs are read from a copy because writing in place would destroy values still needed:
  // with the permutation 1, 0, position 0 is overwritten before position 1 asks for its old value.
  // Widening to size_t before doubling keeps the product from wrapping at 32 bits where size_t is
  // 64 bits wide, as it would for three billion points.
  std::vector<double> before(points, points + 2 * size_t{used});
  for (uint32_t i = 0; i < used; ++i) {
    // Both halves of a pair are taken from the same entry, so x and y stay together.
    points[2 * size_t{i}] = before[2 * size_t{entries[i]}];
    points[2 * size_t{i} + 1] = before[2 * size_t{entries[i]} + 1];
  }
}

// Turns a zero-based index into the one-based number shown to people: 0 gives "1". The addition is
// done in 64 bits, so the largest index, 4294967295, gives "4294967296" and does not wrap to "0".
std::string client_table_number(uint32_t index) { return std::to_string(uint64_t{index} + 1); }

// The element texts of a number column read as doubles.
template <class Element_Text>
void client_table_number_values(KOF_Double_Array *values, uint32_t count, Element_Text element_text) {
  // Earlier contents are dropped, so afterwards the array holds exactly one value per row and
  // position i belongs to row i.
  values->KOF_remove_all_elements();
  for (uint32_t row = 0; row < count; ++row) {
    // NaN stands for a cell with no readable number: missing text, text that is too long or not
    // ASCII, or text the parser does not accept. It keeps such cells distinct from a real zero.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (KOF_Widestring *text = element_text(row)) {
      const std::string utf8 = text->KOF_utf8_value();
      // The limit counts a terminating zero, so 1022 bytes is the longest text tried; a text of
      // 1023 bytes gives NaN without being parsed.
      bool ascii = utf8.size() < client_table_number_text_limit;
      // The bytes are taken as unsigned char because a plain char may be signed, in which case
      // bytes from 0x80 up would be negative and pass the test.
      for (unsigned char c : utf8) ascii = ascii && c < 0x80;
      if (ascii) {
        double parsed = std::numeric_limits<double>::quiet_NaN();
        // The parsed number is taken over only when the parser returns a positive result, so
        // whatever it leaves in parsed after a failure is never used.
        if (KOF_double_from_text(utf8.data(), static_cast<uint32_t>(utf8.size()), &parsed) > 0) value = parsed;
      }
    }
    // The append is outside the checks so that unreadable rows also take a place; skipping them
    // would shift every later value to the wrong row.
    values->KOF_double_array_append_element(value);
  }
}

// Only the remove and empty modes lead to a clear; for any other mode the HK_clear_ methods of
// QuorvelCodeTableData do nothing. ZQPUBLIC_TableData does not use this test.
bool client_table_clears_in(uint32_t mode) { return mode == HK_TABLE_CHANGE_REMOVE || mode == HK_TABLE_CHANGE_EMPTY; }

}  // namespace

// ==== QuorvelCodeTableData ====

QuorvelCodeTableData *QuorvelCodeTableData::KOF_init() {
  // Returns null when the base initialiser fails. The shared objects are requested here too, so an
  // instance does not depend on the class setup having run first.
  if (!HK_Table_Data::KOF_init()) return nullptr;
  client_table_class_initialise();
  return this;
}

KOF_Widestring *QuorvelCodeTableData::QC_instruction_string_cover() { return client_table_prompt(); }

KOF_Unsigned_Array *QuorvelCodeTableData::QC_x_sort_c_array_length(double *points, uint32_t count) {
  return client_table_x_sort(points, count);
}
void QuorvelCodeTableData::QC_permute_c_array_length_using_permutation(double *points, uint32_t count,
                                                                       KOF_Unsigned_Array *permutation) {
  // The selector text is used only in the warning about a bad permutation, so that it names the
  // operation the caller used.
  client_table_permute(points, count, permutation, "QC_permute_c_array:length:using_permutation:");
}
// Exposes the comparison behind the x sort, with the same codes: 1 for equal or unordered, 2 for
// ascending, 3 for descending.
int32_t QuorvelCodeTableData::QC_x_compare_points(const double *a, const double *b) {
  return client_table_compare_x(a, b);
}

uint32_t QuorvelCodeTableData::QC_columns_fit_type() { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
// The default title is the one-based column number, so column 0 is titled "1". A new autoreleased
// string is made on each call.
KOF_Widestring *QuorvelCodeTableData::QC_column_title_string_for_index(uint32_t column) {
  return client_table_text(client_table_number(column));
}
// Uses the same one-based number as the title, so column 0 is described as "Column 1".
KOF_Widestring *QuorvelCodeTableData::QC_description_string_for_index(uint32_t column) {
  return client_table_text("Column " + client_table_number(column));
}
// The default descriptions are computed from the index and not stored, so there is nothing to
// replace: both arguments are ignored and the call is reported.
void QuorvelCodeTableData::QC_replace_description_at_column_index_with_string_value(uint32_t, KOF_Widestring *) {
  client_table_abstract("QC_replace_description_at_column_index:with_string_value:", this);
}
KOF_Widestring *QuorvelCodeTableData::QC_row_title_string_for_index(uint32_t row) {
  return client_table_text(client_table_number(row));
}
// The index is ignored and every cell gets the same shared prompt; an override can tell cells
// apart.
KOF_Widestring *QuorvelCodeTableData::QC_instruction_for_table_index(uint64_t) { return client_table_prompt(); }
// This and the next three operations are reached through HK_start_access and HK_end_access, which
// choose between them by access kind. A subclass is told to supply them even if it has no work to
// do there.
void QuorvelCodeTableData::QC_start_select() { client_table_abstract("QC_start_select", this); }
void QuorvelCodeTableData::QC_end_select() { client_table_abstract("QC_end_select", this); }
void QuorvelCodeTableData::QC_start_edit() { client_table_abstract("QC_start_edit", this); }
void QuorvelCodeTableData::QC_end_edit() { client_table_abstract("QC_end_edit", this); }
void QuorvelCodeTableData::QC_start_column_select_at_column_index(uint32_t) {
  client_table_abstract("QC_start_column_select_at_column_index:", this);
}
void QuorvelCodeTableData::QC_end_column_select() { client_table_abstract("QC_end_column_select", this); }
void QuorvelCodeTableData::QC_start_column_edit_at_column_index(uint32_t) {
  client_table_abstract("QC_start_column_edit_at_column_index:", this);
}
void QuorvelCodeTableData::QC_end_column_edit() { client_table_abstract("QC_end_column_edit", this); }
// Every column counts as text until a subclass says otherwise. This also decides whether
// HK_copy_column_double_values_into_at_index does anything, since it serves number columns only.
uint32_t QuorvelCodeTableData::QC_column_type_for_column_index(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_TEXT; }
// Zero makes a table whose subclass does not supply a count appear to have no columns.
uint32_t QuorvelCodeTableData::QC_number_of_columns() {
  client_table_abstract("QC_number_of_columns", this);
  return 0;
}
// Reached only when called directly, because HK_column_array_at_index returns null without asking
// it. That is why the note says it does not apply.
KOF_Collection *QuorvelCodeTableData::QC_column_array_for_column_index(uint32_t) {
  client_table_abstract("QC_column_array_for_column_index:", this, "Not applicable.");
  return nullptr;
}
uint64_t QuorvelCodeTableData::QC_minimum_table_length() {
  client_table_abstract("QC_minimum_table_length", this);
  return 0;
}
// Together with the minimum of zero, the fallback places no limit on the table length.
uint64_t QuorvelCodeTableData::QC_maximum_table_length() {
  client_table_abstract("QC_maximum_table_length", this);
  return HK_TABLE_UNBOUNDED;
}
uint32_t QuorvelCodeTableData::QC_number_of_elements_for_column_index(uint32_t) {
  client_table_abstract("QC_number_of_elements_for_column_index:", this);
  return 0;
}
// The text of a cell is drawn from here for the 8-bit, wide and edit copies as well as for number
// parsing. The null fallback becomes empty text in the copies and NaN in the number values.
KOF_Widestring *QuorvelCodeTableData::QC_string_for_element_at_table_index(uint64_t) {
  client_table_abstract("QC_string_for_element_at_table_index:", this);
  return nullptr;
}
// HK_new_column_for_type returns null by itself and does not call this.
KOF_Collection *QuorvelCodeTableData::QC_new_column_for_type(uint32_t) {
  client_table_abstract("QC_new_column_for_type:", this);
  return nullptr;
}
// HK_modify_column_to_type_with does not call this either; it only reports the current type.
void QuorvelCodeTableData::QC_modify_column_at_index_to_column_type(uint32_t, uint32_t) {
  client_table_abstract("QC_modify_column_at_index:to_column_type:", this);
}
void QuorvelCodeTableData::QC_replace_element_at_table_index_with_unsigned_value(uint64_t, uint32_t) {
  client_table_abstract("QC_replace_element_at_table_index:with_unsigned_value:", this);
}
void QuorvelCodeTableData::QC_replace_element_at_table_index_with_double_value(uint64_t, double) {
  client_table_abstract("QC_replace_element_at_table_index:with_double_value:", this);
}
void QuorvelCodeTableData::QC_replace_element_at_table_index_with_c_string_length(uint64_t, const char *, uint32_t) {
  client_table_abstract("QC_replace_element_at_table_index:with_c_string:length:", this);
}
void QuorvelCodeTableData::QC_replace_element_at_table_index_with_string_value(uint64_t, KOF_Widestring *) {
  client_table_abstract("QC_replace_element_at_table_index:with_string_value:", this);
}
void QuorvelCodeTableData::QC_clear_data() { client_table_abstract("QC_clear_data", this); }
void QuorvelCodeTableData::QC_clear_column_at_index(uint32_t) {
  client_table_abstract("QC_clear_column_at_index:", this);
}
void QuorvelCodeTableData::QC_clear_element_at_table_index(uint64_t) {
  client_table_abstract("QC_clear_element_at_table_index:", this);
}
void QuorvelCodeTableData::QC_clear_row_at_index(uint32_t) { client_table_abstract("QC_clear_row_at_index:", this); }
// The zero returned here is passed on unchanged by HK_decode_string_into_element_at.
uint32_t QuorvelCodeTableData::QC_decode_from_c_string_length_to_element_at_table_index(const char *, uint32_t,
                                                                                        uint64_t) {
  client_table_abstract("QC_decode_from_c_string:length:to_element_at_table_index:", this);
  return 0;
}
void QuorvelCodeTableData::QC_decode_columns_from_string_row_length_column_length_is_transposed(KOF_Widestring *,
                                                                                              uint32_t, uint32_t,
                                                                                              uint8_t) {
  client_table_abstract("QC_decode_columns_from_string:row_length:column_length:is_transposed:", this);
}
// HK_copy_data_string calls this and turns the null fallback into an empty 8-bit string.
KOF_Widestring *QuorvelCodeTableData::QC_string_for_data_table_index(uint64_t) {
  client_table_abstract("QC_string_for_data_table_index:", this);
  return nullptr;
}
KOF_Widestring *QuorvelCodeTableData::QC_string_for_column_index(uint32_t) {
  client_table_abstract("QC_string_for_column_index:", this);
  return nullptr;
}

uint32_t QuorvelCodeTableData::get_HK_columns_fit_type() { return QC_columns_fit_type(); }
// The shared prompt is copied into the caller's string, so the caller can edit its copy without
// affecting other cells.
void QuorvelCodeTableData::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) {
  client_table_copy_wide(instruction, QC_instruction_for_table_index(index));
}
uint32_t QuorvelCodeTableData::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NONE; }
void QuorvelCodeTableData::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  client_table_copy_wide(title, QC_column_title_string_for_index(column));
}
void QuorvelCodeTableData::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) {
  client_table_copy_wide(description, QC_description_string_for_index(column));
}
// Forwards without checking the column or the description, so an override has to cope with an
// out-of-range index and a null string.
void QuorvelCodeTableData::HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) {
  QC_replace_description_at_column_index_with_string_value(column, description);
}
void QuorvelCodeTableData::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  client_table_copy_wide(title, QC_row_title_string_for_index(row));
}
// The hint is ignored, as this class keeps no column storage whose capacity could be adjusted. The
// update notices below are ignored in the same way.
void QuorvelCodeTableData::HK_set_column_capacity_hint_enabled(uint32_t, uint8_t) {}
// No arranger is offered for any identifier, which matches the empty sort and release methods
// further down.
ZQ_Root *QuorvelCodeTableData::KOT_arranger_with_identifier(uint64_t) { return nullptr; }
void QuorvelCodeTableData::HK_will_update_data() {}
void QuorvelCodeTableData::HK_did_update_data(uint32_t) {}
// Access kinds other than select and edit are passed over silently. HK_end_access tests the same
// two kinds, so each start that reaches a subclass has a matching end; a kind added to one must be
// added to the other.
void QuorvelCodeTableData::HK_start_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_SELECT)
    QC_start_select();
  else if (access == HK_TABLE_ACCESS_EDIT)
    QC_start_edit();
}
void QuorvelCodeTableData::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_SELECT)
    QC_end_select();
  else if (access == HK_TABLE_ACCESS_EDIT)
    QC_end_edit();
}
void QuorvelCodeTableData::HK_start_column_select_at_index(uint32_t column) {
  QC_start_column_select_at_column_index(column);
}
void QuorvelCodeTableData::HK_end_column_select() { QC_end_column_select(); }
void QuorvelCodeTableData::HK_start_column_edit_at_index(uint32_t column) {
  QC_start_column_edit_at_column_index(column);
}
void QuorvelCodeTableData::HK_end_column_edit() { QC_end_column_edit(); }
uint32_t QuorvelCodeTableData::HK_column_type_at_index(uint32_t column) {
  return QC_column_type_for_column_index(column);
}
uint32_t QuorvelCodeTableData::get_HK_number_of_columns() { return QC_number_of_columns(); }
// Null for every column: the data is reached cell by cell through element strings, not as whole
// column collections.
KOF_Collection *QuorvelCodeTableData::HK_column_array_at_index(uint32_t) { return nullptr; }
uint64_t QuorvelCodeTableData::get_HK_minimum_table_length() { return QC_minimum_table_length(); }
uint64_t QuorvelCodeTableData::get_HK_maximum_table_length() { return QC_maximum_table_length(); }
uint32_t QuorvelCodeTableData::HK_number_of_elements_in_column(uint32_t column) {
  return QC_number_of_elements_for_column_index(column);
}
// The operation returns wide text, which is converted to the 8-bit form here; a null result
// empties the destination.
void QuorvelCodeTableData::HK_copy_element_string(KOF_String *text, uint64_t index) {
  client_table_copy_ascii(text, QC_string_for_element_at_table_index(index));
}
void QuorvelCodeTableData::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  client_table_copy_wide(text, QC_string_for_element_at_table_index(index));
}
// The text offered for editing is the same as the text displayed, because both come from the same
// operation.
void QuorvelCodeTableData::HK_copy_element_edit_widestring(KOF_Widestring *text, uint64_t index) {
  client_table_copy_wide(text, QC_string_for_element_at_table_index(index));
}
// Reads a number column through its cell texts, so a subclass supplies strings and need not hold
// doubles. For a null array or a column of any other type it returns at once and leaves the array
// as it was, not emptied.
void QuorvelCodeTableData::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values || QC_column_type_for_column_index(column) != HK_COLUMN_TYPE_ELEMENTAL_NUMBER) return;
  // The row count is asked for once, before the first cell is read, so a column that changes
  // length during the loop is still read to the old count.
  client_table_number_values(values, QC_number_of_elements_for_column_index(column), [&](uint32_t row) {
    // Cells are addressed by one 64-bit index that HK_table_index makes from column and row.
    return QC_string_for_element_at_table_index(HK_table_index(column, row));
  });
}
KOF_Collection *QuorvelCodeTableData::HK_new_column_for_type(uint32_t) { return nullptr; }
// The requested type is ignored and the current one returned, so a caller that compares the answer
// with its request can see that no conversion took place.
uint32_t QuorvelCodeTableData::HK_modify_column_to_type_with(uint32_t column, uint32_t, uint8_t) {
  return HK_column_type_at_index(column);
}
void QuorvelCodeTableData::HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) {
  QC_replace_element_at_table_index_with_unsigned_value(index, value);
}
void QuorvelCodeTableData::HK_replace_element_at_with_double(uint64_t index, double value) {
  QC_replace_element_at_table_index_with_double_value(index, value);
}
void QuorvelCodeTableData::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  // A null text becomes a null pointer with length 0. Otherwise the pointer refers to the
  // characters of text itself, so an override that keeps them must copy them, and should rely on
  // the length rather than on a terminating zero.
  const std::string_view characters = text ? KOF_view(text) : std::string_view();
  QC_replace_element_at_table_index_with_c_string_length(index, characters.data(),
                                                         static_cast<uint32_t>(characters.size()));
}
void QuorvelCodeTableData::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  QC_replace_element_at_table_index_with_string_value(index, text);
}
// Edited text takes the same path as any other string, mirroring the edit copy above, so a
// subclass has one operation to write.
void QuorvelCodeTableData::HK_replace_element_at_with_edit_string(uint64_t index, KOF_Widestring *text) {
  QC_replace_element_at_table_index_with_string_value(index, text);
}
// The characters are passed as in the C string replacement, null included, and the operation's
// result is returned as it is.
uint32_t QuorvelCodeTableData::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const std::string_view characters = text ? KOF_view(text) : std::string_view();
  return QC_decode_from_c_string_length_to_element_at_table_index(characters.data(),
                                                                  static_cast<uint32_t>(characters.size()), index);
}
// The mode is used up here: the operation receives no mode, so an override cannot tell removing
// from emptying. The column, element and row versions follow the same rule.
void QuorvelCodeTableData::HK_clear_data(uint32_t mode) {
  if (client_table_clears_in(mode)) QC_clear_data();
}
void QuorvelCodeTableData::HK_clear_column_at_index(uint32_t mode, uint32_t column) {
  if (client_table_clears_in(mode)) QC_clear_column_at_index(column);
}
void QuorvelCodeTableData::HK_clear_element_at(uint32_t mode, uint64_t index) {
  if (client_table_clears_in(mode)) QC_clear_element_at_table_index(index);
}
void QuorvelCodeTableData::HK_clear_row_at_index(uint32_t mode, uint32_t row) {
  if (client_table_clears_in(mode)) QC_clear_row_at_index(row);
}
// With no arrangers to hand out, sorting and releasing them need no work.
void QuorvelCodeTableData::HK_sort_column_arrangers() {}
void QuorvelCodeTableData::HK_release_column_arrangers() {}
// The text and both lengths go through unchecked, so an override has to handle a null text and
// zero lengths itself.
void QuorvelCodeTableData::HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *text,
                                                                                       uint32_t row_length,
                                                                                       uint32_t column_length,
                                                                                       uint8_t is_transposed) {
  QC_decode_columns_from_string_row_length_column_length_is_transposed(text, row_length, column_length,
                                                                       is_transposed);
}
void QuorvelCodeTableData::HK_copy_data_string(uint64_t index, KOF_String *text) {
  client_table_copy_ascii(text, QC_string_for_data_table_index(index));
}
void QuorvelCodeTableData::HK_copy_column_string_at_index_into(uint32_t column, KOF_String *text) {
  client_table_copy_ascii(text, QC_string_for_column_index(column));
}

KOF_String_List *QuorvelCodeTableData::get_KOF_key_table() { return client_table_keys(); }
// Nothing is written or read here for this class, so state added by a subclass needs coding
// methods of its own.
void QuorvelCodeTableData::KOF_encode_with_coder(KOF_Keyed_Coder *) {}
void QuorvelCodeTableData::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

// ==== ZQPUBLIC_TableData ====

ZQPUBLIC_TableData *ZQPUBLIC_TableData::KOF_init() {
  // The base initialiser must succeed before the presentation can be set on the object; on failure
  // null is returned and nothing else is done.
  if (!HK_Table_Data::KOF_init()) return nullptr;
  client_table_class_initialise();
  // This setting is the one difference from the initialiser of QuorvelCodeTableData.
  set_HK_element_presentation(HK_ELEMENT_PRESENTATION_NOT_APPLICABLE);
  return this;
}

// Sorts the caller's array in place as well as returning the order, and the caller owns the
// returned array.
KOF_Unsigned_Array *ZQPUBLIC_TableData::xSortDoubleCArrayLength(double *points, uint32_t count) {
  return client_table_x_sort(points, count);
}
void ZQPUBLIC_TableData::permuteDoubleCArrayLengthUsingPermutation(double *points, uint32_t count,
                                                                   KOF_Unsigned_Array *permutation) {
  // The selector text here matches the name under which the operation is registered in the class
  // method table, so a warning shows the name that programs send.
  client_table_permute(points, count, permutation, "permuteDoubleCArray:length:using_permutation:");
}

uint32_t ZQPUBLIC_TableData::columnsFitType() { return HK_COLUMNS_FIT_SIDE_BY_SIDE; }
// Numbers start at 1 for the reader while the index starts at 0: column 4 is titled "5".
KOF_Widestring *ZQPUBLIC_TableData::columnTitleStringForIndex(uint32_t column) {
  return client_table_text(client_table_number(column));
}
KOF_Widestring *ZQPUBLIC_TableData::descriptionStringForIndex(uint32_t column) {
  return client_table_text("Column " + client_table_number(column));
}
// Reports and changes nothing, since the default descriptions come from the index alone.
void ZQPUBLIC_TableData::replaceDescriptionAtColumnIndexWithStringValue(uint32_t, KOF_Widestring *) {
  client_table_abstract("replaceDescriptionAtColumnIndex:withStringValue:", this);
}
KOF_Widestring *ZQPUBLIC_TableData::rowTitleStringForIndex(uint32_t row) {
  return client_table_text(client_table_number(row));
}
// Returns the shared prompt itself; HK_copy_instruction_into_for_table_index is what makes a
// separate copy.
KOF_Widestring *ZQPUBLIC_TableData::instructionStringForTableIndex(uint64_t) { return client_table_prompt(); }
void ZQPUBLIC_TableData::startSelect() { client_table_abstract("startSelect", this); }
void ZQPUBLIC_TableData::endSelect() { client_table_abstract("endSelect", this); }
void ZQPUBLIC_TableData::startEdit() { client_table_abstract("startEdit", this); }
void ZQPUBLIC_TableData::endEdit() { client_table_abstract("endEdit", this); }
void ZQPUBLIC_TableData::startColumnSelectAtColumnIndex(uint32_t) {
  client_table_abstract("startColumnSelectAtColumnIndex:", this);
}
void ZQPUBLIC_TableData::endColumnSelect() { client_table_abstract("endColumnSelect", this); }
void ZQPUBLIC_TableData::startColumnEditAtColumnIndex(uint32_t) {
  client_table_abstract("startColumnEditAtColumnIndex:", this);
}
void ZQPUBLIC_TableData::endColumnEdit() { client_table_abstract("endColumnEdit", this); }
// The index is ignored, so a subclass with any other kind of column has to override this.
uint32_t ZQPUBLIC_TableData::columnTypeForColumnIndex(uint32_t) { return HK_COLUMN_TYPE_ELEMENTAL_TEXT; }
uint32_t ZQPUBLIC_TableData::numberOfColumns() {
  client_table_abstract("numberOfColumns", this);
  return 0;
}
// Programs can still send this by name through the method table, but HK_column_array_at_index does
// not use it.
KOF_Collection *ZQPUBLIC_TableData::columnArrayForColumnIndex(uint32_t) {
  client_table_abstract("columnArrayForColumnIndex:", this, "Not applicable.");
  return nullptr;
}
uint64_t ZQPUBLIC_TableData::minimumTableLength() {
  client_table_abstract("minimumTableLength", this);
  return 0;
}
// Reports like the minimum does, then answers that the length is unbounded, so the fallback does
// not hold a table to any length.
uint64_t ZQPUBLIC_TableData::maximumTableLength() {
  client_table_abstract("maximumTableLength", this);
  return HK_TABLE_UNBOUNDED;
}
uint32_t ZQPUBLIC_TableData::numberOfElementsForColumnIndex(uint32_t) {
  client_table_abstract("numberOfElementsForColumnIndex:", this);
  return 0;
}
// Both HK_copy_element_ methods of this class take their text from here; the null fallback leaves
// their destination empty.
KOF_Widestring *ZQPUBLIC_TableData::stringForElementAtTableIndex(uint64_t) {
  client_table_abstract("stringForElementAtTableIndex:", this);
  return nullptr;
}
KOF_Collection *ZQPUBLIC_TableData::newColumnForType(uint32_t) {
  client_table_abstract("newColumnForType:", this);
  return nullptr;
}
// Reached by name only, because HK_modify_column_to_type_with answers with the column's type and
// does not ask for a change.
void ZQPUBLIC_TableData::modifyColumnAtIndexToColumnType(uint32_t, uint32_t) {
  client_table_abstract("modifyColumnAtIndex:toColumnType:", this);
}
void ZQPUBLIC_TableData::replaceElementAtTableIndexWithUnsignedValue(uint64_t, uint32_t) {
  client_table_abstract("replaceElementAtTableIndex:withUnsignedValue:", this);
}
void ZQPUBLIC_TableData::replaceElementAtTableIndexWithDoubleValue(uint64_t, double) {
  client_table_abstract("replaceElementAtTableIndex:withDoubleValue:", this);
}
void ZQPUBLIC_TableData::replaceElementAtTableIndexWithCStringLength(uint64_t, const char *, uint32_t) {
  client_table_abstract("replaceElementAtTableIndex:withCString:length:", this);
}
void ZQPUBLIC_TableData::replaceElementAtTableIndexWithStringValue(uint64_t, KOF_Widestring *) {
  client_table_abstract("replaceElementAtTableIndex:withStringValue:", this);
}
void ZQPUBLIC_TableData::clearData() { client_table_abstract("clearData", this); }
void ZQPUBLIC_TableData::clearColumnAtIndex(uint32_t) { client_table_abstract("clearColumnAtIndex:", this); }
void ZQPUBLIC_TableData::clearElementAtTableIndex(uint64_t) {
  client_table_abstract("clearElementAtTableIndex:", this);
}
void ZQPUBLIC_TableData::clearRowAtIndex(uint32_t) { client_table_abstract("clearRowAtIndex:", this); }
// Zero is returned after the report, and the wrapper hands that same number to its caller.
uint32_t ZQPUBLIC_TableData::decodeFromCStringLengthToElementAtTableIndex(const char *, uint32_t, uint64_t) {
  client_table_abstract("decodeFromCString:length:toElementAtTableIndex:", this);
  return 0;
}
void ZQPUBLIC_TableData::decodeColumnsFromStringRowLengthColumnLengthIsTransposed(KOF_Widestring *, uint32_t,
                                                                                  uint32_t, uint8_t) {
  client_table_abstract("decodeColumnsFromString:rowLength:columnLength:isTransposed:", this);
}
KOF_Widestring *ZQPUBLIC_TableData::stringForDataTableIndex(uint64_t) {
  client_table_abstract("stringForDataTableIndex:", this);
  return nullptr;
}
KOF_Widestring *ZQPUBLIC_TableData::stringForColumnIndex(uint32_t) {
  client_table_abstract("stringForColumnIndex:", this);
  return nullptr;
}

uint32_t ZQPUBLIC_TableData::get_HK_columns_fit_type() { return columnsFitType(); }
// From here on the HK_ methods translate the calls of the table code into the operations above, so
// overriding one of those operations is enough to change what the table code sees.
void ZQPUBLIC_TableData::HK_copy_instruction_into_for_table_index(KOF_Widestring *instruction, uint64_t index) {
  client_table_copy_wide(instruction, instructionStringForTableIndex(index));
}
uint32_t ZQPUBLIC_TableData::get_HK_indigenous_column_type() { return HK_COLUMN_TYPE_NONE; }
void ZQPUBLIC_TableData::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  client_table_copy_wide(title, columnTitleStringForIndex(column));
}
void ZQPUBLIC_TableData::HK_copy_column_description_into_at_index(KOF_Widestring *description, uint32_t column) {
  client_table_copy_wide(description, descriptionStringForIndex(column));
}
void ZQPUBLIC_TableData::HK_replace_column_description_at_index_with(uint32_t column, KOF_Widestring *description) {
  replaceDescriptionAtColumnIndexWithStringValue(column, description);
}
void ZQPUBLIC_TableData::HK_copy_row_title_into_at_index(KOF_Widestring *title, uint32_t row) {
  client_table_copy_wide(title, rowTitleStringForIndex(row));
}
// Only select and edit reach a subclass, and HK_end_access must keep to the same two kinds for
// starts and ends to pair up.
void ZQPUBLIC_TableData::HK_start_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_SELECT)
    startSelect();
  else if (access == HK_TABLE_ACCESS_EDIT)
    startEdit();
}
void ZQPUBLIC_TableData::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_SELECT)
    endSelect();
  else if (access == HK_TABLE_ACCESS_EDIT)
    endEdit();
}
void ZQPUBLIC_TableData::HK_start_column_select_at_index(uint32_t column) { startColumnSelectAtColumnIndex(column); }
void ZQPUBLIC_TableData::HK_end_column_select() { endColumnSelect(); }
void ZQPUBLIC_TableData::HK_start_column_edit_at_index(uint32_t column) { startColumnEditAtColumnIndex(column); }
void ZQPUBLIC_TableData::HK_end_column_edit() { endColumnEdit(); }
uint32_t ZQPUBLIC_TableData::HK_column_type_at_index(uint32_t column) { return columnTypeForColumnIndex(column); }
uint32_t ZQPUBLIC_TableData::get_HK_number_of_columns() { return numberOfColumns(); }
// Answers null directly, without the console report that columnArrayForColumnIndex would make.
KOF_Collection *ZQPUBLIC_TableData::HK_column_array_at_index(uint32_t) { return nullptr; }
uint64_t ZQPUBLIC_TableData::get_HK_minimum_table_length() { return minimumTableLength(); }
uint64_t ZQPUBLIC_TableData::get_HK_maximum_table_length() { return maximumTableLength(); }
uint32_t ZQPUBLIC_TableData::HK_number_of_elements_in_column(uint32_t column) {
  return numberOfElementsForColumnIndex(column);
}
void ZQPUBLIC_TableData::HK_copy_element_string(KOF_String *text, uint64_t index) {
  client_table_copy_ascii(text, stringForElementAtTableIndex(index));
}
void ZQPUBLIC_TableData::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  client_table_copy_wide(text, stringForElementAtTableIndex(index));
}
KOF_Collection *ZQPUBLIC_TableData::HK_new_column_for_type(uint32_t) { return nullptr; }
// The type asked for is ignored; the value returned is what columnTypeForColumnIndex says at this
// moment.
uint32_t ZQPUBLIC_TableData::HK_modify_column_to_type_with(uint32_t column, uint32_t, uint8_t) {
  return HK_column_type_at_index(column);
}
void ZQPUBLIC_TableData::HK_replace_element_at_with_unsigned(uint64_t index, uint32_t value) {
  replaceElementAtTableIndexWithUnsignedValue(index, value);
}
void ZQPUBLIC_TableData::HK_replace_element_at_with_double(uint64_t index, double value) {
  replaceElementAtTableIndexWithDoubleValue(index, value);
}
void ZQPUBLIC_TableData::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  // The view borrows the characters of text, so they are valid for the operation only while text
  // exists and is unchanged. A null text arrives as a null pointer with length 0.
  const std::string_view characters = text ? KOF_view(text) : std::string_view();
  replaceElementAtTableIndexWithCStringLength(index, characters.data(), static_cast<uint32_t>(characters.size()));
}
void ZQPUBLIC_TableData::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  replaceElementAtTableIndexWithStringValue(index, text);
}
uint32_t ZQPUBLIC_TableData::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const std::string_view characters = text ? KOF_view(text) : std::string_view();
  return decodeFromCStringLengthToElementAtTableIndex(characters.data(), static_cast<uint32_t>(characters.size()),
                                                      index);
}
// Unlike in QuorvelCodeTableData, the mode is ignored: this and the next three methods pass on
// every clear, whatever the mode. An override therefore also runs for modes the other class
// filters out.
void ZQPUBLIC_TableData::HK_clear_data(uint32_t) { clearData(); }
void ZQPUBLIC_TableData::HK_clear_column_at_index(uint32_t, uint32_t column) { clearColumnAtIndex(column); }
void ZQPUBLIC_TableData::HK_clear_element_at(uint32_t, uint64_t index) { clearElementAtTableIndex(index); }
void ZQPUBLIC_TableData::HK_clear_row_at_index(uint32_t, uint32_t row) { clearRowAtIndex(row); }
void ZQPUBLIC_TableData::HK_decode_columns_from_row_length_column_length_is_transposed(KOF_Widestring *text,
                                                                                     uint32_t row_length,
                                                                                     uint32_t column_length,
                                                                                     uint8_t is_transposed) {
  decodeColumnsFromStringRowLengthColumnLengthIsTransposed(text, row_length, column_length, is_transposed);
}
void ZQPUBLIC_TableData::HK_copy_data_string(uint64_t index, KOF_String *text) {
  client_table_copy_ascii(text, stringForDataTableIndex(index));
}
void ZQPUBLIC_TableData::HK_copy_column_string_at_index_into(uint32_t column, KOF_String *text) {
  client_table_copy_ascii(text, stringForColumnIndex(column));
}

KOF_String_List *ZQPUBLIC_TableData::get_KOF_key_table() { return client_table_keys(); }
// Both coding methods are empty, so a subclass with data to save must write and read it itself.
void ZQPUBLIC_TableData::KOF_encode_with_coder(KOF_Keyed_Coder *) {}
void ZQPUBLIC_TableData::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {}

// Acts in phase 1 only and returns at once for any other value. It asks for both class records
// first, then builds the shared key list and prompt, so these exist before the first instance is
// made.
extern "C" void HK_client_table_data_class_setup(int32_t phase) {
  if (phase != 1) return;
  QuorvelCodeTableData::KOF_class_record();
  ZQPUBLIC_TableData::KOF_class_record();
  client_table_class_initialise();
}

namespace {

// The public class's operations under the names programs send.
const ZQ_Method_Entry k_public_table_methods[] = {
    ZQ_METHOD("columnsFitType", &ZQPUBLIC_TableData::columnsFitType),
    ZQ_METHOD("columnTitleStringForIndex:", &ZQPUBLIC_TableData::columnTitleStringForIndex),
    ZQ_METHOD("descriptionStringForIndex:", &ZQPUBLIC_TableData::descriptionStringForIndex),
    ZQ_METHOD("replaceDescriptionAtColumnIndex:withStringValue:",
              &ZQPUBLIC_TableData::replaceDescriptionAtColumnIndexWithStringValue),
    ZQ_METHOD("rowTitleStringForIndex:", &ZQPUBLIC_TableData::rowTitleStringForIndex),
    ZQ_METHOD("instructionStringForTableIndex:", &ZQPUBLIC_TableData::instructionStringForTableIndex),
    ZQ_METHOD("startSelect", &ZQPUBLIC_TableData::startSelect),
    ZQ_METHOD("endSelect", &ZQPUBLIC_TableData::endSelect),
    ZQ_METHOD("startEdit", &ZQPUBLIC_TableData::startEdit),
    ZQ_METHOD("endEdit", &ZQPUBLIC_TableData::endEdit),
    ZQ_METHOD("startColumnSelectAtColumnIndex:", &ZQPUBLIC_TableData::startColumnSelectAtColumnIndex),
    ZQ_METHOD("endColumnSelect", &ZQPUBLIC_TableData::endColumnSelect),
    ZQ_METHOD("startColumnEditAtColumnIndex:", &ZQPUBLIC_TableData::startColumnEditAtColumnIndex),
    ZQ_METHOD("endColumnEdit", &ZQPUBLIC_TableData::endColumnEdit),
    ZQ_METHOD("columnTypeForColumnIndex:", &ZQPUBLIC_TableData::columnTypeForColumnIndex),
    ZQ_METHOD("numberOfColumns", &ZQPUBLIC_TableData::numberOfColumns),
    ZQ_METHOD("columnArrayForColumnIndex:", &ZQPUBLIC_TableData::columnArrayForColumnIndex),
    ZQ_METHOD("minimumTableLength", &ZQPUBLIC_TableData::minimumTableLength),
    ZQ_METHOD("maximumTableLength", &ZQPUBLIC_TableData::maximumTableLength),
    ZQ_METHOD("numberOfElementsForColumnIndex:", &ZQPUBLIC_TableData::numberOfElementsForColumnIndex),
    ZQ_METHOD("stringForElementAtTableIndex:", &ZQPUBLIC_TableData::stringForElementAtTableIndex),
    ZQ_METHOD("newColumnForType:", &ZQPUBLIC_TableData::newColumnForType),
    ZQ_METHOD("modifyColumnAtIndex:toColumnType:", &ZQPUBLIC_TableData::modifyColumnAtIndexToColumnType),
    ZQ_METHOD("replaceElementAtTableIndex:withUnsignedValue:",
              &ZQPUBLIC_TableData::replaceElementAtTableIndexWithUnsignedValue),
    ZQ_METHOD("replaceElementAtTableIndex:withDoubleValue:",
              &ZQPUBLIC_TableData::replaceElementAtTableIndexWithDoubleValue),
    ZQ_METHOD("replaceElementAtTableIndex:withCString:length:",
              &ZQPUBLIC_TableData::replaceElementAtTableIndexWithCStringLength),
    ZQ_METHOD("replaceElementAtTableIndex:withStringValue:",
              &ZQPUBLIC_TableData::replaceElementAtTableIndexWithStringValue),
    ZQ_METHOD("clearData", &ZQPUBLIC_TableData::clearData),
    ZQ_METHOD("clearColumnAtIndex:", &ZQPUBLIC_TableData::clearColumnAtIndex),
    ZQ_METHOD("clearElementAtTableIndex:", &ZQPUBLIC_TableData::clearElementAtTableIndex),
    ZQ_METHOD("clearRowAtIndex:", &ZQPUBLIC_TableData::clearRowAtIndex),
    ZQ_METHOD("decodeFromCString:length:toElementAtTableIndex:",
              &ZQPUBLIC_TableData::decodeFromCStringLengthToElementAtTableIndex),
    ZQ_METHOD("decodeColumnsFromString:rowLength:columnLength:isTransposed:",
              &ZQPUBLIC_TableData::decodeColumnsFromStringRowLengthColumnLengthIsTransposed),
    ZQ_METHOD("stringForDataTableIndex:", &ZQPUBLIC_TableData::stringForDataTableIndex),
    ZQ_METHOD("stringForColumnIndex:", &ZQPUBLIC_TableData::stringForColumnIndex),
};
// These operate on a caller's array and need no table object, so they are listed apart from the
// instance operations and registered on the class itself.
const ZQ_Method_Entry k_public_table_class_methods[] = {
    ZQ_METHOD("xSortDoubleCArray:length:", &ZQPUBLIC_TableData::xSortDoubleCArrayLength),
    ZQ_METHOD("permuteDoubleCArray:length:using_permutation:",
              &ZQPUBLIC_TableData::permuteDoubleCArrayLengthUsingPermutation),
};

}  // namespace

// QuorvelCodeTableData is registered with empty method lists, so none of its operations are
// published by name here. ZQPUBLIC_TableData passes both tables; an operation added to that class
// must also be entered in one of them to be reached by name.
ZQ_DEFINE_CLASS(QuorvelCodeTableData, HK_Table_Data, {}, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_TableData, HK_Table_Data, k_public_table_methods, k_public_table_class_methods)
