/*
 * Presents a borrowed array of colour records as an editable table, with one row per record and
 * either one text cell per record or one numeric cell per component. Every cell call splits a
 * packed index into column and row, checks them against the layout and the record count, then
 * reads or writes the record in place. Text edits all pass through decode_record, which parses
 * completely before it stores, and writes past the end fill the gap with blank records. Emptying
 * or removing a whole-record cell just marks its row; the marked rows are deleted when edit access
 * ends. Variant A wraps these operations, fetching the array again from the point tag first and
 * updating the tag's edited flag after many of the changes.
 */
#include "editors/data/hke_colors_table.h"

#include "arrays/families/kog_hepta_array.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/data/hke_data_table_support.h"
#include "engine/kinds/hk_point_tag.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <algorithm>
#include <cstring>
#include <utility>

ZQ_DEFINE_CLASS(HKE_Colors_Table, HKE_Editor_Table_Source, {}, {})
ZQ_DEFINE_CLASS(HKE_Colors_Table_Variant_A, HKE_Colors_Table, {}, {})
ZQ_DEFINE_CLASS(HKE_Colors_Table_Variant_B, HKE_Colors_Table, {}, {})
ZQ_DEFINE_CLASS(HKE_Colors_Table_Variant_C, HKE_Colors_Table, {}, {})

namespace {

// The order is tied to HK_copy_instruction_into_for_table_index: entry 0 is for whole records,
// entries 1 to 4 are for component columns 0 to 3, and entry 5 is for any column beyond those.
const char *const k_colors_prompts[] = {
    "Click To Enter\nRed Green Blue Alpha Values\n(Four numbers from 0.0 to 1.0)",
    "Click To Enter Red Value\n(from 0.0 to 1.0)",
    "Click To Enter Green Value\n(from 0.0 to 1.0)",
    "Click To Enter Blue Value\n(from 0.0 to 1.0)",
    "Click To Enter Alpha Value\n(from 0.0 to 1.0)",
    "Click To Enter Value",
};
const char *const k_colors_titles[] = {"Red", "Green", "Blue", "Alpha"};

// Runs on every KOF_init as well as from the class setup, so asking for the same prompt repeatedly
// must stay harmless.
void hke_colors_make_prompts() {
  for (const char *prompt : k_colors_prompts) HKE_data_shared_prompt(prompt);
}

// Fills new and skipped rows. Its alpha is 0, unlike a record typed without an alpha, which gets
// 1.
constexpr KOG_Color_Record k_colors_blank = {0, 0.0, 0.0, 0.0, 0.0, 0.0, 0xFFFFFFFFu};

// Red, green, blue and alpha of a record by component index 0 to 3.
double &hke_colors_component(KOG_Color_Record &record, uint32_t component) {
  switch (component) {
    case 0: return record.c0;
    case 1: return record.c1;
    case 2: return record.c2;
    default: return record.c3;
  }
}

}  // namespace

ZQ_Root *HKE_data_point_tag_of(ZQ_Root *editor) {
  ZQ_Selector selector = ZQ_SEL("get_HKE_point_tag");
  if (!editor || !editor->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *tag = nullptr;
  // The result counts only if the call itself reports success; a failed call gives null just like
  // an editor without the method.
  return editor->KOF_perform_selector_with_arguments(selector, "@", nullptr, &tag) ? tag : nullptr;
}

HKE_Colors_Table *HKE_Colors_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_colors_make_prompts();
  set_HK_column_layout(HKE_LAYOUT_ATOMIC);
  // Until a list is set the table has no rows, and edits do nothing.
  colors = nullptr;
  return this;
}

// The column count follows from the layout on each call, so changing the layout needs no other
// update here.
uint32_t HKE_Colors_Table::column_count() { return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? 4 : 1; }
uint32_t HKE_Colors_Table::record_count() const { return colors ? colors->count : 0; }

uint32_t HKE_Colors_Table::get_HK_preferred_column_count() { return column_count(); }
uint32_t HKE_Colors_Table::get_HK_number_of_columns() { return column_count(); }

uint32_t HKE_Colors_Table::get_HK_indigenous_column_type() {
  return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? HK_COLUMN_TYPE_NUMBER : HK_COLUMN_TYPE_COLOR;
}

uint32_t HKE_Colors_Table::HK_column_type_at_index(uint32_t) {
  return get_HK_column_layout() == HKE_LAYOUT_COMPONENT ? HK_COLUMN_TYPE_ELEMENTAL_NUMBER
                                                        : HK_COLUMN_TYPE_ELEMENTAL_BOUNDS;
}

// The packed result holds counts, not the last cell: three records in the component layout give
// column 4, row 3. An empty list gives plain 0.
uint64_t HKE_Colors_Table::get_HK_minimum_table_length() {
  return record_count() > 0 ? HK_table_index(column_count(), record_count()) : 0;
}

// HK_TABLE_NO_INDEX as the row count leaves the length open; rows are checked for being writable
// when the list grows.
uint64_t HKE_Colors_Table::get_HK_maximum_table_length() { return HK_table_index(column_count(), HK_TABLE_NO_INDEX); }

// Every record has all its components, so each valid column is as long as the list.
uint32_t HKE_Colors_Table::HK_number_of_elements_in_column(uint32_t column) {
  return colors && column < column_count() ? record_count() : 0;
}

void HKE_Colors_Table::HK_copy_column_title_into_at_index(KOF_Widestring *title, uint32_t column) {
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) HKE_data_copy_utf8(title, "Colors (RGBA)");
  else HKE_data_copy_utf8(title, column < 4 ? k_colors_titles[column] : "Empty");
}

void HKE_Colors_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index);
  const char *prompt = k_colors_prompts[0];
  // Column 2, for example, picks entry 3, the blue prompt.
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) prompt = k_colors_prompts[column < 4 ? column + 1 : 5];
  HKE_data_copy_prompt(text, prompt);
}

// Writes one cell as text and returns false if the cell does not exist. The formatter is not told
// how much room is left, so the space for four numbers and three blanks is checked once at the
// start; both callers pass 160 bytes.
bool HKE_Colors_Table::cell_text(uint64_t index, char *buffer, uint32_t size) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= record_count() || size < 128) return false;
  KOG_Color_Record &record = colors->elements[row];
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    QC_pretty_format_double(buffer, hke_colors_component(record, column));
    return true;
  }
  char *end = buffer;
  for (uint32_t component = 0; component < 4; ++component) {
    if (component > 0) *end++ = ' ';
    QC_pretty_format_double(end, hke_colors_component(record, component));
    // Steps to the terminator just written; the next blank overwrites it, and the last number
    // leaves the text terminated.
    end += std::strlen(end);
  }
  return true;
}

void HKE_Colors_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  char buffer[160];
  // The buffer is filled while the arguments are evaluated, before HKE_data_write_cell runs; the
  // flag tells it whether there is any text.
  HKE_data_write_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Colors_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  char buffer[160];
  HKE_data_write_cell(text, buffer, cell_text(index, buffer, sizeof buffer));
}

void HKE_Colors_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t column) {
  if (!values) return;
  // Emptied before the checks, so a wrong layout or column leaves an empty list and not old
  // values.
  values->KOF_truncate_to_length(0);
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT || column >= 4) return;
  for (uint32_t i = 0; i < record_count(); ++i) KOF_double_array_append(values, hke_colors_component(colors->elements[i], column));
}

// Succeeds at once for an existing row. With 2 records and row 5 it adds 5 + 1 - 2 = 4 entries and
// blanks rows 2 to 5.
bool HKE_Colors_Table::grow_to_row(uint32_t row) {
  if (!colors) return false;
  const uint32_t n = record_count();
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  colors->KOF_increase_length_by(row + 1 - n);
  // The count is read back because the increase may fail, and writing the blanks would then run
  // past the end.
  if (colors->count != row + 1) return false;
  for (uint32_t i = n; i <= row; ++i) colors->elements[i] = k_colors_blank;
  return true;
}

void HKE_Colors_Table::store_record(uint32_t row, const KOG_Color_Record &record) {
  if (grow_to_row(row)) colors->elements[row] = record;
}

void HKE_Colors_Table::HK_replace_element_at_with_double(uint64_t index, double value) {
  // A single number cannot stand for a whole record, so this call is refused unless each component
  // has its own column.
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    HKE_data_refuse_nonconforming("HK_replace_element_at:with_double:", this);
    return;
  }
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  // The column is checked first, so a bad one adds no rows.
  if (column >= 4 || !grow_to_row(row)) return;
  hke_colors_component(colors->elements[row], column) = value;
}

void HKE_Colors_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  // Calls the non-virtual decode_record; going through HK_decode_string_into_element_at would make
  // Variant A refresh and mark a second time.
  decode_record(text, index);
}

void HKE_Colors_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) >= column_count()) return;
  // Stays empty when text is null, which decode_record treats as clearing the cell.
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  if (text) HKE_data_encode_wide_text(this, text, utf8.get());
  decode_record(utf8.get(), index);
}

void HKE_Colors_Table::HKE_replace_color_at_with(uint64_t index, const KOG_Color_Record *color) {
  // The record covers the whole row, so column 0 is required in either layout.
  if (!color || HK_table_index_column(index) != 0) return;
  store_record(HK_table_index_row(index), *color);
}

uint32_t HKE_Colors_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  return decode_record(text, index);
}

// Parses text into one cell and returns the number of characters used, or 0 if nothing was stored
// or the text was empty. The list is not touched until every required number has been read.
uint32_t HKE_Colors_Table::decode_record(KOF_String *text, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || !colors) return 0;
  const bool component = get_HK_column_layout() == HKE_LAYOUT_COMPONENT;
  const uint32_t n = record_count();
  // Empty text clears an existing cell: a component becomes 0, while a whole record is marked for
  // removal at the end of editing. Past the end it does nothing, so no blank rows appear.
  if (!text || text->length == 0) {
    if (row < n) {
      if (component) hke_colors_component(colors->elements[row], column) = 0.0;
      else HKE_mark_pending_row(row);
    }
    return 0;
  }
  const char *characters = text->characters;
  const uint32_t length = text->length;
  // Starting from the existing record keeps the other components when just one is typed.
  KOG_Color_Record record = row < n ? colors->elements[row] : k_colors_blank;
  uint32_t used = 0;
  if (!component) {
    double rgb[3];
    used = HKE_data_parse_number(characters, length, &rgb[0]);
    if (used == 0) return 0;
    // Red, green and blue are all required; "0.2 0.4" stores nothing.
    for (int i = 1; i < 3; ++i) {
      used = HKE_data_parse_next_number(characters, length, used, &rgb[i]);
      if (used == 0) return 0;
    }
    double alpha = 1.0;
    // Alpha is optional: "0.2 0.4 0.6" gives alpha 1 and a used count that ends after blue. The
    // reset covers a failed parse that may have written to alpha.
    if (const uint32_t end = HKE_data_parse_next_number(characters, length, used, &alpha)) used = end;
    else alpha = 1.0;
    record = KOG_Color_Record{0, rgb[0], rgb[1], rgb[2], alpha, 0.0, 0xFFFFFFFFu};
  } else {
    double value = 0;
    used = HKE_data_parse_number(characters, length, &value);
    if (used == 0) return 0;
    hke_colors_component(record, column) = value;
    // The remaining fields go back to their blank values, so an edited component leaves the same
    // kind of record as a fully typed one.
    record.type = 0;
    record.c4 = 0.0;
    record.index = 0xFFFFFFFFu;
  }
  // The row just after the last is appended directly; a row further on goes through grow_to_row,
  // which blanks the ones between.
  if (row == n) {
    if (!HKE_data_row_is_writable(this, row)) return 0;
    KOG_hepta_array_append(colors, record);
    return colors->count == n + 1 ? used : 0;
  }
  if (!grow_to_row(row)) return 0;
  colors->elements[row] = record;
  return used;
}

// Inserts blank records before the given row; a row equal to the record count appends them.
void HKE_Colors_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (!colors || count == 0 || HK_table_index_column(index) >= column_count() || row > record_count()) return;
  // Added in 64 bits, since a large count could wrap a 32-bit sum and slip under the limit.
  if (static_cast<uint64_t>(record_count()) + count > HKE_DATA_MAXIMUM_ROWS) {
    // Passes the first row beyond the limit to the shared check; its answer is not used, as the
    // insert stops either way.
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  if (count == 1) {
    colors->KOG_insert_hepta_at_index(k_colors_blank, row);
    return;
  }
  // Several blanks are built as one block and inserted together, so the later records are shifted
  // in one operation. The ZQ_Ref drops the block on every way out.
  ZQ_Ref<KOG_Hepta_Array> block(static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init_with_capacity(count)));
  block->KOF_increase_length_by(count);
  if (block->count != count) return;
  for (uint32_t i = 0; i < count; ++i) block->elements[i] = k_colors_blank;
  colors->KOG_insert_hepta_array_at_index(block.get(), row);
}

void HKE_Colors_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  if (first == second || !colors) return;
  // Swaps whole rows, so it goes ahead only if at least one index carries no column.
  if (HK_table_index_column(first) != HK_TABLE_NO_INDEX && HK_table_index_column(second) != HK_TABLE_NO_INDEX) return;
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  // A row past the end is created first: with 3 records, exchanging rows 1 and 4 grows the list to
  // 5, moves record 1 to row 4 and leaves row 1 blank.
  if (a == HK_TABLE_NO_INDEX || b == HK_TABLE_NO_INDEX || !grow_to_row(std::max(a, b))) return;
  std::swap(colors->elements[a], colors->elements[b]);
}

void HKE_Colors_Table::HK_clear_data(uint32_t kind) {
  // Removing and emptying both drop the records but keep the array, which belongs to someone else.
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && colors) colors->KOF_truncate_to_length(0);
}

void HKE_Colors_Table::HK_clear_column_at_index(uint32_t, uint32_t column) {
  if (column != 0 || !colors) return;
  // The single column holds entire records, so clearing it empties the list.
  if (get_HK_column_layout() != HKE_LAYOUT_COMPONENT) {
    colors->KOF_truncate_to_length(0);
    return;
  }
  for (uint32_t i = 0; i < record_count(); ++i) colors->elements[i].c0 = 0.0;
}

void HKE_Colors_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  const uint32_t column = HK_table_index_column(index), row = HK_table_index_row(index);
  if (column >= column_count() || row >= record_count()) return;
  if (kind == HK_TABLE_CHANGE_INSERT) {
    // The blank goes in front of the addressed row, and column 0 is valid in both layouts.
    HK_insert_elements_at(1, HK_table_index(0, row));
    return;
  }
  KOG_Color_Record &record = colors->elements[row];
  if (get_HK_column_layout() == HKE_LAYOUT_COMPONENT) {
    // One component cannot be taken out of a record, so removing it means the same as emptying it.
    if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) hke_colors_component(record, column) = 0.0;
  } else if (kind == HK_TABLE_CHANGE_REMOVE) {
    // Deferred to HK_end_access, so the row numbers of other cells stay valid during the edit.
    HKE_mark_pending_row(row);
  } else if (kind == HK_TABLE_CHANGE_EMPTY) {
    record.c0 = record.c1 = record.c2 = record.c3 = 0.0;
  }
}

void HKE_Colors_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= record_count()) return;
  // Used by the emptying branch alone; the other two may move the elements it refers to.
  KOG_Color_Record &record = colors->elements[row];
  // Unlike removing a cell, removing a row takes effect at once.
  if (kind == HK_TABLE_CHANGE_REMOVE) colors->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) record.c0 = record.c1 = record.c2 = record.c3 = 0.0;
  else if (kind == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
}

// Deletes the marked rows from the highest down, so a removal does not shift the rows still to
// come: with rows 1 and 3 marked, 3 goes first and 1 keeps its place.
void HKE_Colors_Table::HK_end_access(uint32_t access) {
  if (access == HK_TABLE_ACCESS_EDIT && colors) {
    const uint32_t n = record_count();
    for (uint32_t row : marked_rows_highest_first())
      if (row < n) colors->KOF_remove_element_at_index(row);
  }
  HKE_Editor_Table_Source::HK_end_access(access);
}

// ---- Variant A: the marker colours of the inspector's point tag ----

void HKE_Colors_Table_Variant_A::HKE_take_colors() {
  // A missing editor or a tag of another class gives null here, and the table then shows no rows.
  auto *tag = dynamic_cast<HK_Point_Tag *>(HKE_data_point_tag_of(editor));
  colors = tag ? tag->get_HK_marker_colors() : nullptr;
}

void HKE_Colors_Table_Variant_A::HKE_note_colors_edited(uint8_t edited) {
  // Looks the tag up afresh; without one there is nothing to mark.
  if (auto *tag = dynamic_cast<HK_Point_Tag *>(HKE_data_point_tag_of(editor))) tag->set_HK_tags_edited(edited ? 1 : 0);
}

uint64_t HKE_Colors_Table_Variant_A::get_HK_minimum_table_length() {
  // The base works on the stored pointer, so it has to be refreshed before the call; the overrides
  // below keep the same order.
  HKE_take_colors();
  return HKE_Colors_Table::get_HK_minimum_table_length();
}

uint64_t HKE_Colors_Table_Variant_A::get_HK_maximum_table_length() {
  HKE_take_colors();
  return HKE_Colors_Table::get_HK_maximum_table_length();
}

uint32_t HKE_Colors_Table_Variant_A::HK_number_of_elements_in_column(uint32_t column) {
  HKE_take_colors();
  return HKE_Colors_Table::HK_number_of_elements_in_column(column);
}

void HKE_Colors_Table_Variant_A::HK_copy_element_string(KOF_String *text, uint64_t index) {
  HKE_take_colors();
  HKE_Colors_Table::HK_copy_element_string(text, index);
}

void HKE_Colors_Table_Variant_A::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  HKE_take_colors();
  HKE_Colors_Table::HK_copy_element_widestring(text, index);
}

void HKE_Colors_Table_Variant_A::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  HKE_take_colors();
  HKE_Colors_Table::HK_replace_element_at_with_cstring(index, text);
  // The mark follows the base call and does not depend on its result.
  HKE_note_colors_edited(1);
}

void HKE_Colors_Table_Variant_A::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  HKE_take_colors();
  HKE_Colors_Table::HK_replace_element_at_with_string(index, text);
  HKE_note_colors_edited(1);
}

void HKE_Colors_Table_Variant_A::HKE_replace_color_at_with(uint64_t index, const KOG_Color_Record *color) {
  HKE_take_colors();
  HKE_Colors_Table::HKE_replace_color_at_with(index, color);
  HKE_note_colors_edited(1);
}

uint32_t HKE_Colors_Table_Variant_A::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  HKE_take_colors();
  // Kept in a local so the caller still gets the character count after the mark is set.
  const uint32_t used = HKE_Colors_Table::HK_decode_string_into_element_at(text, index);
  HKE_note_colors_edited(1);
  return used;
}

void HKE_Colors_Table_Variant_A::HK_clear_data(uint32_t kind) {
  HKE_take_colors();
  HKE_Colors_Table::HK_clear_data(kind);
  // An emptied list no longer counts as edited by hand, so the mark is taken back.
  if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) HKE_note_colors_edited(0);
}

void HKE_Colors_Table_Variant_A::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  HKE_take_colors();
  HKE_Colors_Table::HK_clear_column_at_index(kind, column);
  // The mark is dropped just for the whole-record layout, where clearing the column empties the
  // list; in the component layout the records remain.
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && get_HK_column_layout() != HKE_LAYOUT_COMPONENT)
    HKE_note_colors_edited(0);
}

void HKE_Colors_Table_Variant_A::HK_clear_element_at(uint32_t kind, uint64_t index) {
  HKE_take_colors();
  // Leaves the edited mark as it is, as does the row version below.
  HKE_Colors_Table::HK_clear_element_at(kind, index);
}

void HKE_Colors_Table_Variant_A::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  HKE_take_colors();
  HKE_Colors_Table::HK_clear_row_at_index(kind, row);
}

extern "C" void HKE_colors_table_class_setup(int32_t mode) {
  // Mode 1 prepares the prompts before any table exists; other modes do nothing.
  if (mode == 1) hke_colors_make_prompts();
}
extern "C" void HKE_colors_table_variant_a_class_setup(int32_t mode) { HKE_colors_table_class_setup(mode); }
extern "C" void HKE_colors_table_variant_b_class_setup(int32_t mode) { HKE_colors_table_class_setup(mode); }
extern "C" void HKE_colors_table_variant_c_class_setup(int32_t mode) { HKE_colors_table_class_setup(mode); }
