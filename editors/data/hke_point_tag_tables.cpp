/*
 * Presents the values and the texts of an editor's point tag as two one-column tables, and writes
 * edits straight into the tag's own lists. Neither source keeps a copy: each operation fetches the
 * list again through the editor, and without a tag reads come out empty and edits do nothing. A
 * table index packs a column and a row, and a column other than 0 is refused wherever cells are
 * read or changed. Writes past the end first lengthen the list, with NaN or blank labels in
 * between, up to the shared row limit. When an edit of the diameters ends, the editor is asked to
 * compute the marker limits anew.
 */
#include "editors/data/hke_point_tag_tables.h"

#include "editors/data/hke_colors_table.h"
#include "editors/data/hke_data_table_support.h"
#include "engine/kinds/hk_point_tag.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <cmath>
#include <cstring>
#include <limits>

ZQ_DEFINE_CLASS(HKE_Marker_Diameters_Table, HKE_Editor_Table_Source, {}, {})
ZQ_DEFINE_CLASS(HKE_Label_Strings_Table, HKE_Editor_Table_Source, {}, {})

namespace {

constexpr double k_tag_nan = std::numeric_limits<double>::quiet_NaN();
constexpr const char *k_tag_diameters_prompt = "Click To Enter Scalar Value";
constexpr const char *k_tag_labels_prompt = "Click To Enter A String";

HK_Point_Tag *hke_tag_of(ZQ_Root *editor) { return dynamic_cast<HK_Point_Tag *>(HKE_data_point_tag_of(editor)); }

// The one blank string that grow_to_row and HK_insert_elements_at hand to the list for new rows.
// It must stay empty, or new rows would start with text in them.
KOF_Widestring *hke_tag_empty_label() {
  static KOF_Widestring *empty = (new KOF_Widestring)->KOF_init();
  return empty;
}

}  // namespace

// Sets the tag's marker range to the smallest and largest finite value: 2, NaN, 5, 1 gives 1 to 5,
// and a single 3 gives 3 to 3.
void HKE_point_tag_fit_marker_limits(HK_Point_Tag *tag) {
  KOF_Double_Array *values = tag ? tag->get_HK_tag_values() : nullptr;
  if (!values) return;
  // Starting from +infinity and -infinity lets the first finite value set both ends, with no
  // special case for it.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (uint32_t i = 0; i < values->length; ++i) {
    const double v = values->elements[i];
    // Blank rows hold NaN, and an infinity would stretch the range without bound, so neither takes
    // part.
    if (!std::isfinite(v)) continue;
    if (v < low) low = v;
    if (v > high) high = v;
  }
  // Still true only when no finite value was seen, as with an empty list or blank rows alone; the
  // tag then keeps the limits it had.
  if (low > high) return;
  tag->set_HK_marker_value_minimum(low);
  tag->set_HK_marker_value_maximum(high);
}

// ---- Marker diameters ----

HKE_Marker_Diameters_Table *HKE_Marker_Diameters_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  // Made ahead of the first request, so that HK_copy_instruction_into_for_table_index later finds
  // the prompt in the shared table.
  HKE_data_shared_prompt(k_tag_diameters_prompt);
  return this;
}

// Looked up on each call and not stored, so the source follows the tag the editor has at that
// moment. Callers must check for null and should not keep the pointer across a change of tag.
KOF_Double_Array *HKE_Marker_Diameters_Table::values() {
  HK_Point_Tag *tag = hke_tag_of(editor);
  return tag ? tag->get_HK_tag_values() : nullptr;
}

void HKE_Marker_Diameters_Table::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t) {
  HKE_data_copy_utf8(text, "Relative Marker Diameter");
}

void HKE_Marker_Diameters_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  HKE_data_copy_prompt(text, k_tag_diameters_prompt);
}

uint64_t HKE_Marker_Diameters_Table::get_HK_minimum_table_length() {
  KOF_Double_Array *list = values();
  // A length is packed like an index, with the number of columns first and the number of rows
  // second: 7 values give (1, 7). An empty or absent list gives a plain 0, not one column of no
  // rows.
  return list && list->length > 0 ? HK_table_index(1, list->length) : 0;
}

// Sets no practical row limit for the view; the limit on growth is applied by the writes, through
// HKE_data_row_is_writable.
uint64_t HKE_Marker_Diameters_Table::get_HK_maximum_table_length() { return HK_table_index(1, HK_TABLE_NO_INDEX); }

uint32_t HKE_Marker_Diameters_Table::HK_number_of_elements_in_column(uint32_t column) {
  KOF_Double_Array *list = values();
  return column == 0 && list ? list->length : 0;
}

void HKE_Marker_Diameters_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  // The text is emptied for a cell that does not exist, so a string reused from cell to cell does
  // not show the previous one's number.
  if (HK_table_index_column(index) != 0 || !list || row >= list->length) {
    text->KOF_truncate_to_length(0);
    return;
  }
  HKE_data_write_numbers(text, &list->elements[row], 1);
}

void HKE_Marker_Diameters_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list || row >= list->length) {
    text->KOF_truncate_to_length(0);
    return;
  }
  HKE_data_write_numbers(text, &list->elements[row], 1);
}

void HKE_Marker_Diameters_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *target, uint32_t column) {
  if (!target) return;
  // Emptied first, so another column, a missing tag or an empty list all leave the caller with no
  // values.
  target->KOF_truncate_to_length(0);
  KOF_Double_Array *list = values();
  if (column == 0 && list && list->length > 0) target->KOF_double_array_copy_from(list);
}

void HKE_Marker_Diameters_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  // The row check must come before the growth. For row 4294967295, `row + 1` would wrap to 0, the
  // growth would succeed without doing anything, and the write below would fall outside the list.
  // Writing row 4 of a list of 2 makes rows 2 and 3 NaN and the length 5.
  if (HK_table_index_column(index) != 0 || !list || !HKE_data_row_is_writable(this, row) ||
      !HKE_data_grow_doubles(list, row + 1))
    return;
  list->elements[row] = value;
}

void HKE_Marker_Diameters_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list) return;
  // Null takes the row out and moves later rows up, while empty text keeps the row and blanks it
  // to NaN. Neither lengthens the list.
  if (!text) {
    if (row < list->length) list->KOF_remove_element_at_index(row);
    return;
  }
  if (text->length == 0) {
    if (row < list->length) list->elements[row] = k_tag_nan;
    return;
  }
  // Here the list grows before the text is parsed, so text with no number still adds the row, left
  // as NaN; in an existing row the old value stays. HK_decode_string_into_element_at parses first
  // and adds nothing in that case.
  if (!HKE_data_row_is_writable(this, row) || !HKE_data_grow_doubles(list, row + 1)) return;
  double value = 0;
  if (HKE_data_parse_number(text->characters, text->length, &value)) list->elements[row] = value;
}

void HKE_Marker_Diameters_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) != 0) return;
  // Goes on to this class's HK_decode_string_into_element_at with the text as UTF-8, so wide text
  // follows the rules of the decode and not those of the cstring form.
  HKE_data_decode_wide_text_at(this, text, index);
}

// Answers the number of characters used, so "7" typed into the row after the last appends 7 and
// gives 1. Removing or blanking a row also answers 0, so 0 does not mean that the list is
// unchanged.
uint32_t HKE_Marker_Diameters_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list) return 0;
  if (!text) {
    if (row < list->length) list->KOF_remove_element_at_index(row);
    return 0;
  }
  if (text->length == 0) {
    if (row < list->length) list->elements[row] = k_tag_nan;
    return 0;
  }
  double value = 0;
  const uint32_t used = HKE_data_parse_number(text->characters, text->length, &value);
  // Parsing is settled before the list is touched, so unreadable text cannot leave an extra NaN
  // row behind.
  if (used == 0 || !HKE_data_row_is_writable(this, row)) return 0;
  const uint32_t n = list->length;
  if (row == n) {
    KOF_double_array_append(list, value);
    // The append's outcome is read from the length, and characters are reported as used only if
    // the value was really added.
    return list->length == n + 1 ? used : 0;
  }
  if (!HKE_data_grow_doubles(list, row + 1)) return 0;
  list->elements[row] = value;
  return used;
}

void HKE_Marker_Diameters_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  KOF_Double_Array *list = values();
  const uint32_t row = HK_table_index_row(index);
  // A row equal to the length is allowed and adds at the end; anything beyond it would leave a gap
  // and is ignored.
  if (HK_table_index_column(index) != 0 || !list || row > list->length) return;
  // Added in 64 bits: with 10 values and a count of 4294967295, a 32-bit sum would wrap to 9 and
  // pass the limit.
  if (static_cast<uint64_t>(list->length) + count > HKE_DATA_MAXIMUM_ROWS) {
    // Called only for its report; the limit itself is the first row it refuses.
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  HKE_data_insert_nan_doubles(list, count, row);
}

void HKE_Marker_Diameters_Table::HK_clear_data(uint32_t kind) {
  KOF_Double_Array *list = values();
  // With the whole table as the target, removing and emptying come to the same thing: no rows are
  // left. Other kinds change nothing.
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && list) list->KOF_truncate_to_length(0);
}

void HKE_Marker_Diameters_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column == 0) HK_clear_data(kind);
}

void HKE_Marker_Diameters_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  // With a single column a cell is its whole row, so removing the cell removes the row.
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

void HKE_Marker_Diameters_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  KOF_Double_Array *list = values();
  if (!list || row >= list->length) return;
  // Removal shifts the later rows up by one, so a caller removing several must go from the highest
  // row down. Emptying keeps the row in place as NaN, and inserting puts a NaN row before it. The
  // check above limits this to existing rows; adding at the end goes through
  // HK_insert_elements_at.
  if (kind == HK_TABLE_CHANGE_REMOVE) list->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) list->elements[row] = k_tag_nan;
  else if (kind == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
}

void HKE_Marker_Diameters_Table::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT && editor) {
    ZQ_Selector limits = ZQ_SEL("HKE_auto_compute_marker_limits");
    // Asked for only when an edit ends, not at each changed cell, and before the base class ends
    // the access. An editor that does not respond to the selector is passed over.
    if (editor->KOF_responds_to_selector(limits)) editor->KOF_perform_selector(limits);
  }
  HKE_Editor_Table_Source::HK_end_access(access);
}

// ---- Label strings ----

HKE_Label_Strings_Table *HKE_Label_Strings_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  HKE_data_shared_prompt(k_tag_labels_prompt);
  hke_tag_empty_label();
  return this;
}

// Fetched anew on each call, like the diameters' values(), and null when the editor has no tag.
KOF_Widestring_List *HKE_Label_Strings_Table::labels() {
  HK_Point_Tag *tag = hke_tag_of(editor);
  return tag ? tag->get_HK_tag_texts() : nullptr;
}

// Makes sure that elements[row] exists before a caller writes into it. With 2 labels and row 4 the
// list grows by 3, and rows 2 to 4 start blank. False means the row must not be touched: no tag, a
// row past the limit, or a growth that fell short.
bool HKE_Label_Strings_Table::grow_to_row(uint32_t row) {
  KOF_Widestring_List *list = labels();
  if (!list) return false;
  const uint32_t n = list->length;
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  list->KOF_increase_length_by(row + 1 - n);
  if (list->length != row + 1) return false;
  // The new slots are filled before returning, because callers write straight into the string at
  // elements[row].
  for (uint32_t i = n; i <= row; ++i) list->KOF_widestring_list_set_element_at_index_to(i, hke_tag_empty_label());
  return true;
}

void HKE_Label_Strings_Table::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t) {
  HKE_data_copy_utf8(text, "Strings");
}

void HKE_Label_Strings_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  HKE_data_copy_prompt(text, k_tag_labels_prompt);
}

uint64_t HKE_Label_Strings_Table::get_HK_minimum_table_length() {
  KOF_Widestring_List *list = labels();
  return list && list->length > 0 ? HK_table_index(1, list->length) : 0;
}

uint64_t HKE_Label_Strings_Table::get_HK_maximum_table_length() { return HK_table_index(1, HK_TABLE_NO_INDEX); }

uint32_t HKE_Label_Strings_Table::HK_number_of_elements_in_column(uint32_t column) {
  KOF_Widestring_List *list = labels();
  return column == 0 && list ? list->length : 0;
}

void HKE_Label_Strings_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list || row >= list->length) {
    text->KOF_truncate_to_length(0);
    return;
  }
  // Labels are stored wide, so the 8-bit form goes through this table's text encoder, or plain
  // UTF-8 when it has none.
  HKE_data_encode_wide_text(this, list->elements[row], text);
}

void HKE_Label_Strings_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list || row >= list->length) text->KOF_truncate_to_length(0);
  else text->KOF_widestring_copy_from(list->elements[row]);
}

void HKE_Label_Strings_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  // Labels have no numeric form, so the caller gets an empty list and not a run of NaN.
  if (values) values->KOF_truncate_to_length(0);
}

void HKE_Label_Strings_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list) return;
  // Empty text removes the row here, just as null does. The decode below differs: there empty text
  // keeps the row and blanks its label.
  if (!text || text->length == 0) {
    if (row < list->length) list->KOF_remove_element_at_index(row);
    return;
  }
  if (!grow_to_row(row)) return;
  // elements[row] is read only after grow_to_row, since the row may not have existed before it.
  HKE_data_decode_utf8_text(this, text, list->elements[row]);
}

void HKE_Label_Strings_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list) return;
  if (!text || text->length == 0) {
    if (row < list->length) list->KOF_remove_element_at_index(row);
    return;
  }
  // Wide text is copied directly, without the trip through UTF-8 that the diameters table takes.
  if (grow_to_row(row)) list->elements[row]->KOF_widestring_copy_from(text);
}

uint32_t HKE_Label_Strings_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list) return 0;
  if (!text) {
    if (row < list->length) list->KOF_remove_element_at_index(row);
    return 0;
  }
  // Blanks an existing label in place, so the rows after it keep their numbers; a row past the end
  // is not created for empty text.
  if (text->length == 0) {
    if (row < list->length) list->elements[row]->KOF_truncate_to_length(0);
    return 0;
  }
  if (!grow_to_row(row)) return 0;
  HKE_data_decode_utf8_text(this, text, list->elements[row]);
  // A label takes the text whole, so all of its characters count as used: "ab cd" gives 5, where a
  // number's decode may stop earlier.
  return text->length;
}

void HKE_Label_Strings_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  KOF_Widestring_List *list = labels();
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !list || row > list->length || count == 0) return;
  if (static_cast<uint64_t>(list->length) + count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  // Each blank goes in at the same row and pushes the earlier ones down. Inserting 2 at row 1 of
  // A, B gives A, two blanks, B.
  for (uint32_t i = 0; i < count; ++i) list->KOF_widestring_list_insert_element_at_index(hke_tag_empty_label(), row);
}

void HKE_Label_Strings_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  KOF_Widestring_List *list = labels();
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  // HK_TABLE_NO_INDEX marks an index that names no row, and equal rows need no work. Past this
  // check both rows exist and differ.
  if (first == second || !list || a == HK_TABLE_NO_INDEX || b == HK_TABLE_NO_INDEX || a >= list->length ||
      b >= list->length || a == b)
    return;
  // The texts are swapped and not the string objects, so each row keeps its own object. The third
  // string holds the first text, which the next copy overwrites; it is let go when the function
  // returns.
  ZQ_Ref<KOF_Widestring> held((new KOF_Widestring)->KOF_init());
  held->KOF_widestring_copy_from(list->elements[a]);
  list->elements[a]->KOF_widestring_copy_from(list->elements[b]);
  list->elements[b]->KOF_widestring_copy_from(held.get());
}

void HKE_Label_Strings_Table::HK_clear_data(uint32_t kind) {
  KOF_Widestring_List *list = labels();
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && list) list->KOF_truncate_to_length(0);
}

void HKE_Label_Strings_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column == 0) HK_clear_data(kind);
}

void HKE_Label_Strings_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

void HKE_Label_Strings_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  KOF_Widestring_List *list = labels();
  if (!list || row >= list->length) return;
  // As with the diameters, removal moves later rows up, so several rows must be removed from the
  // highest down. Emptying leaves a blank label in its place, and inserting puts a blank one
  // before the row.
  if (kind == HK_TABLE_CHANGE_REMOVE) list->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) list->elements[row]->KOF_truncate_to_length(0);
  else if (kind == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
}

extern "C" void HKE_marker_diameters_table_class_setup(int32_t mode) {
  if (mode == 1) HKE_data_shared_prompt(k_tag_diameters_prompt);
}

extern "C" void HKE_label_strings_table_class_setup(int32_t mode) {
  // Makes the shared prompt and the blank label early. Both are also made on first use, so the
  // sources work whether or not this has run, and running it again makes no second copy.
  if (mode == 1) {
    HKE_data_shared_prompt(k_tag_labels_prompt);
    hke_tag_empty_label();
  }
}
