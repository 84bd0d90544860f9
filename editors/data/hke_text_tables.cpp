/*
 * Serves two one-column tables that edit text held in an inspector's lists. The strings table
 * writes into the list itself, so its rows can be added, removed and exchanged; text beyond the
 * end passes through grow_to_row, which fills any gap with empty strings. The descriptions table
 * has one row per graphic and changes the text on the graphic's name part, leaving the list alone.
 * Both borrow their list, which must be set after KOF_init, and treat a null list as having no
 * rows. Table indexes pack a column and a row, and cell edits are accepted for column 0.
 */
#include "editors/data/hke_text_tables.h"

#include "editors/data/hke_data_table_support.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <string>

ZQ_DEFINE_CLASS(HKE_Strings_Table, HKE_Editor_Table_Source, {}, {})
ZQ_DEFINE_CLASS(HKE_Descriptions_Table, HKE_Editor_Table_Source, {}, {})

namespace {

constexpr const char *k_text_strings_prompt = "Click To Enter A String";
constexpr const char *k_text_descriptions_prompt = "Click To Enter A Description";

// The one empty string new and emptied elements copy, made once.
KOF_String *hke_text_empty_string() {
  // Built on the first call and then kept for the life of the process. Elements have to be copies
  // of it: store_text and the emptying code write straight into elements[row], so rows sharing
  // this object would all change together.
  static KOF_String *empty = (new KOF_String)->KOF_init();
  return empty;
}

// Called from both KOF_init methods and both class setup functions, so the shared objects exist
// whichever runs first.
void hke_text_make_shared() {
  HKE_data_shared_prompt(k_text_strings_prompt);
  HKE_data_shared_prompt(k_text_descriptions_prompt);
  hke_text_empty_string();
}

// The caller owns the result: both KOF_init methods keep it in title and the destructors release
// it.
KOF_Widestring *hke_text_new_title(const char *text) {
  KOF_Widestring *title = (new KOF_Widestring)->KOF_init_with_capacity(64);
  title->KOF_set_from_utf8(text);
  return title;
}

}  // namespace

// ---- Strings ----

HKE_Strings_Table *HKE_Strings_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_text_make_shared();
  // The table starts without a list. Until set_HKE_string_list supplies one, reads come back empty
  // and edits do nothing.
  strings = nullptr;
  // Drops the title of an earlier KOF_init, so initializing the same object twice does not leak
  // it.
  ZQ_RELEASE(title);
  title = hke_text_new_title("Strings");
  return this;
}

// The list is borrowed from the inspector, so the title is all there is to release.
HKE_Strings_Table::~HKE_Strings_Table() { ZQ_RELEASE(title); }

// A null list counts as zero rows. Many methods rely on this: a passed test of row <
// string_count() also proves that strings is not null.
uint32_t HKE_Strings_Table::string_count() const { return strings ? strings->length : 0; }

void HKE_Strings_Table::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t) {
  if (text && title) text->KOF_widestring_copy_from(title);
}

void HKE_Strings_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  HKE_data_copy_prompt(text, k_text_strings_prompt);
}

// The first argument of HK_table_index is the column part and the second the row part. Three
// strings give one column and three rows; an empty or null list gives 0.
uint64_t HKE_Strings_Table::get_HK_minimum_table_length() {
  return string_count() > 0 ? HK_table_index(1, string_count()) : 0;
}

// The list's length sets no maximum here. Growth is limited at write time, where
// HKE_data_row_is_writable can refuse a row.
uint64_t HKE_Strings_Table::get_HK_maximum_table_length() { return HK_table_index(1, HK_TABLE_NO_INDEX); }

uint32_t HKE_Strings_Table::HK_number_of_elements_in_column(uint32_t column) { return column == 0 ? string_count() : 0; }

// A cell outside the list empties the text, so a buffer the caller reuses does not keep the
// previous cell's characters.
void HKE_Strings_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) == 0 && row < string_count()) text->KOF_string_copy_from(strings->elements[row]);
  else text->KOF_truncate_to_length(0);
}

void HKE_Strings_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index);
  // Elements hold UTF-8 bytes, so the wide form has to be decoded where the 8-bit form is a plain
  // copy.
  if (HK_table_index_column(index) == 0 && row < string_count()) HKE_data_decode_utf8_text(this, strings->elements[row], text);
  else text->KOF_truncate_to_length(0);
}

void HKE_Strings_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  // Text has no numeric values; the emptied array tells the caller so.
  if (values) values->KOF_truncate_to_length(0);
}

// Makes sure the row exists and returns false when there is no list, the row is refused or the
// list did not grow. With 2 strings and row 4, the length rises by 3 to 5 and rows 2, 3 and 4
// become empty strings. Existing rows return before the limit test, so that test applies to growth
// alone.
bool HKE_Strings_Table::grow_to_row(uint32_t row) {
  if (!strings) return false;
  const uint32_t n = string_count();
  if (row < n) return true;
  if (!HKE_data_row_is_writable(this, row)) return false;
  strings->KOF_increase_length_by(row + 1 - n);
  // The length is the one sign of a failed increase; without this test the loop would set elements
  // past the end.
  if (strings->length != row + 1) return false;
  // New slots are filled at once because other methods dereference elements[row] without a null
  // check.
  for (uint32_t i = n; i <= row; ++i) strings->KOF_string_list_set_element_at_index_to(i, hke_text_empty_string());
  return true;
}

// Copies exactly length bytes into the row's existing string object. It reports no result, so a
// caller that must know whether the row was made checks the count afterwards.
void HKE_Strings_Table::store_text(uint32_t row, const char *characters, uint32_t length) {
  if (!grow_to_row(row)) return;
  strings->elements[row]->KOF_copy_characters_length(characters, length);
}

void HKE_Strings_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings) return;
  // Null text removes the row and moves the later rows up by one; empty text keeps the row as an
  // empty string. The two must stay distinct.
  if (!text) {
    if (row < string_count()) strings->KOF_remove_element_at_index(row);
    return;
  }
  if (!grow_to_row(row)) return;
  strings->KOF_string_list_replace_element_at_with(row, text->length > 0 ? text : hke_text_empty_string());
}

void HKE_Strings_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings) return;
  if (!text) {
    if (row < string_count()) strings->KOF_remove_element_at_index(row);
    return;
  }
  // The reference keeps the encoded text alive until store_text has copied its bytes. Empty,
  // non-null text for a row past the end still grows the list, unlike in
  // HK_decode_string_into_element_at.
  ZQ_Ref<KOF_String> utf8((new KOF_String)->KOF_init());
  HKE_data_encode_wide_text(this, text, utf8.get());
  store_text(row, utf8->characters, utf8->length);
}

// Returns the number of bytes taken from the text. Removing or emptying a row stores no text and
// returns 0, as does a refused row.
uint32_t HKE_Strings_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || !strings) return 0;
  if (!text) {
    if (row < string_count()) strings->KOF_remove_element_at_index(row);
    return 0;
  }
  // Empty text blanks an existing row but adds none, so an empty entry just past the end leaves
  // the list as it was.
  if (text->length == 0) {
    if (row < string_count()) strings->elements[row]->KOF_truncate_to_length(0);
    return 0;
  }
  const uint32_t n = string_count();
  // The row just past the end is appended in one step. With 3 strings, row 3 comes here, while row
  // 5 goes to store_text, which first fills rows 3 and 4 with empty strings.
  if (row == n) {
    if (!HKE_data_row_is_writable(this, row)) return 0;
    strings->KOF_string_list_append_element(text);
    return strings->length == n + 1 ? text->length : 0;
  }
  store_text(row, text->characters, text->length);
  // Shows whether store_text could make the row, since it returns nothing itself.
  return row < string_count() ? text->length : 0;
}

void HKE_Strings_Table::HK_insert_elements_at(uint32_t count, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  // A row equal to the count is accepted and inserts at the end; a row further on is ignored.
  if (HK_table_index_column(index) != 0 || !strings || row > string_count() || count == 0) return;
  // The sum is taken in 64 bits because two 32-bit counts could wrap round and pass the limit. A
  // request that is too large is dropped whole, not cut to the part that would fit.
  if (static_cast<uint64_t>(string_count()) + count > HKE_DATA_MAXIMUM_ROWS) {
    HKE_data_row_is_writable(this, HKE_DATA_MAXIMUM_ROWS);
    return;
  }
  // Inserting at the same row pushes the earlier insertions down. Two insertions at row 1 of A, B
  // give A, empty, empty, B.
  for (uint32_t i = 0; i < count; ++i) strings->KOF_string_list_insert_element_at_index(hke_text_empty_string(), row);
}

// Looks at the rows and ignores the columns. The text is exchanged through a held copy, so the
// string objects keep their places in the list; without that copy the first assignment would lose
// row a's text.
void HKE_Strings_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  if (first == second || a >= string_count() || b >= string_count() || a == b) return;
  ZQ_Ref<KOF_String> held((new KOF_String)->KOF_init());
  held->KOF_string_copy_from(strings->elements[a]);
  strings->elements[a]->KOF_string_copy_from(strings->elements[b]);
  strings->elements[b]->KOF_string_copy_from(held.get());
}

// Removing and emptying both leave zero rows when applied to the whole table. They differ for a
// single row, in HK_clear_row_at_index.
void HKE_Strings_Table::HK_clear_data(uint32_t kind) {
  if ((kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) && strings) strings->KOF_truncate_to_length(0);
}

void HKE_Strings_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column == 0) HK_clear_data(kind);
}

void HKE_Strings_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

void HKE_Strings_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (row >= string_count()) return;
  // Remove shortens the list, empty keeps a blank row, and insert puts an empty string before this
  // row. The range test above applies to inserts too, so no row can be appended this way.
  if (kind == HK_TABLE_CHANGE_REMOVE) strings->KOF_remove_element_at_index(row);
  else if (kind == HK_TABLE_CHANGE_EMPTY) strings->elements[row]->KOF_truncate_to_length(0);
  else if (kind == HK_TABLE_CHANGE_INSERT) HK_insert_elements_at(1, HK_table_index(0, row));
}

// ---- Descriptions ----

HKE_Descriptions_Table *HKE_Descriptions_Table::KOF_init() {
  HKE_Editor_Table_Source::KOF_init();
  hke_text_make_shared();
  set_HKE_editor_kind(HKE_TABLE_EDIT_PANEL);
  graphics = nullptr;
  ZQ_RELEASE(title);
  title = hke_text_new_title("Descriptions");
  return this;
}

HKE_Descriptions_Table::~HKE_Descriptions_Table() { ZQ_RELEASE(title); }

// A null list counts as zero, so a row below this count also proves that graphics is not null.
uint32_t HKE_Descriptions_Table::graphic_count() const { return graphics ? graphics->length : 0; }

// Gives null for a row past the end, an element that is not a KOT_Graphic_Master, a graphic
// without a name part and a name part without text. The pointer is the name part's own, so copy
// the text before changing it.
KOF_Widestring *HKE_Descriptions_Table::description_of(uint32_t row) const {
  if (row >= graphic_count()) return nullptr;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[row]);
  KOT_Graphic_Name_Part *names = graphic ? graphic->get_KOT_name_part() : nullptr;
  return names ? names->get_HK_name() : nullptr;
}

void HKE_Descriptions_Table::set_description(uint32_t row, KOF_Widestring *text) {
  if (row >= graphic_count()) return;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[row]);
  KOT_Graphic_Name_Part *names = graphic ? graphic->get_KOT_name_part() : nullptr;
  // Empty text is passed on as null, so clearing a cell and entering nothing come to the same
  // thing. A row without a name part is skipped silently.
  if (names) names->set_KOT_widget_description(text && text->length > 0 ? text : nullptr);
}

void HKE_Descriptions_Table::HK_copy_column_title_into_at_index(KOF_Widestring *text, uint32_t) {
  if (text && title) text->KOF_widestring_copy_from(title);
}

void HKE_Descriptions_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  HKE_data_copy_prompt(text, k_text_descriptions_prompt);
}

uint64_t HKE_Descriptions_Table::get_HK_minimum_table_length() {
  return graphic_count() > 0 ? HK_table_index(1, graphic_count()) : 0;
}

// Equal to the minimum length, which leaves no room for an entry row: 4 graphics give one column
// and 4 rows in both.
uint64_t HKE_Descriptions_Table::get_HK_maximum_table_length() {
  return graphics ? HK_table_index(1, graphic_count()) : 0;
}

uint32_t HKE_Descriptions_Table::HK_number_of_elements_in_column(uint32_t column) {
  return column == 0 ? graphic_count() : 0;
}

// The edit part supplies the text when the graphic has one; otherwise the name part does. If the
// chosen source gives empty text, the row shows its number instead, without trying the other
// source.
void HKE_Descriptions_Table::HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) {
  if (!text) return;
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || row >= graphic_count()) {
    text->KOF_truncate_to_length(0);
    return;
  }
  // Shown through the edit part's data description; read from the name
  // part for exchanges.
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[row]);
  if (KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr) {
    edit->KOT_copy_data_description_into(text);
  } else if (KOF_Widestring *description = description_of(row)) {
    text->KOF_widestring_copy_from(description);
  } else {
    text->KOF_truncate_to_length(0);
  }
  if (text->length > 0) return;
  // Rows count from 0 and labels from 1, so row 0 reads "Data 1". The row is widened before the
  // addition so that the largest 32-bit value cannot wrap to 0.
  const std::string fallback = "Data " + std::to_string(static_cast<uint64_t>(row) + 1);
  text->KOF_copy_characters_length(fallback.data(), static_cast<uint32_t>(fallback.size()));
}

// Goes through the wide form so that both forms agree, the "Data n" fallback included.
void HKE_Descriptions_Table::HK_copy_element_string(KOF_String *text, uint64_t index) {
  if (!text) return;
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  HK_copy_element_widestring(wide.get(), index);
  HKE_data_encode_wide_text(this, wide.get(), text);
}

void HKE_Descriptions_Table::HK_copy_column_double_values_into_at_index(KOF_Double_Array *values, uint32_t) {
  if (values) values->KOF_truncate_to_length(0);
}

void HKE_Descriptions_Table::HK_replace_element_at_with_string(uint64_t index, KOF_Widestring *text) {
  if (HK_table_index_column(index) == 0) set_description(HK_table_index_row(index), text);
}

void HKE_Descriptions_Table::HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) {
  HK_decode_string_into_element_at(text, index);
}

uint32_t HKE_Descriptions_Table::HK_decode_string_into_element_at(KOF_String *text, uint64_t index) {
  const uint32_t row = HK_table_index_row(index);
  if (HK_table_index_column(index) != 0 || row >= graphic_count()) return 0;
  // Null and empty text act alike here, unlike in the strings table: a row stands for a graphic
  // and cannot be removed by editing its text.
  if (!text || text->length == 0) {
    set_description(row, nullptr);
    return 0;
  }
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  HKE_data_decode_utf8_text(this, text, wide.get());
  set_description(row, wide.get());
  return text->length;
}

// Rows exist because graphics do, so insertion is refused whatever the count or index.
void HKE_Descriptions_Table::HK_insert_elements_at(uint32_t, uint64_t) {
  HKE_data_refuse_nonconforming("HK_insert_elements:at:", this);
}

void HKE_Descriptions_Table::HK_exchange_element_at_with_element_at(uint64_t first, uint64_t second) {
  const uint32_t a = HK_table_index_row(first), b = HK_table_index_row(second);
  if (first == second || a >= graphic_count() || b >= graphic_count() || a == b) return;
  KOF_Widestring *from_a = description_of(a);
  KOF_Widestring *from_b = description_of(b);
  // Both texts are copied before either is written, since the first set_description may replace
  // the text that from_a or from_b points to. A missing description stays null, so exchanging
  // "North" with none moves the absence as well.
  ZQ_Ref<KOF_Widestring> copy_a(from_a ? (new KOF_Widestring)->KOF_widestring_init_with_copy_of(from_a) : nullptr);
  ZQ_Ref<KOF_Widestring> copy_b(from_b ? (new KOF_Widestring)->KOF_widestring_init_with_copy_of(from_b) : nullptr);
  set_description(a, copy_b.get());
  set_description(b, copy_a.get());
}

// Clears the text of every row but keeps the rows, for remove as well as for empty.
void HKE_Descriptions_Table::HK_clear_data(uint32_t kind) {
  if (kind != HK_TABLE_CHANGE_REMOVE && kind != HK_TABLE_CHANGE_EMPTY) return;
  for (uint32_t row = 0; row < graphic_count(); ++row) set_description(row, nullptr);
}

void HKE_Descriptions_Table::HK_clear_column_at_index(uint32_t kind, uint32_t column) {
  if (column == 0) HK_clear_data(kind);
}

void HKE_Descriptions_Table::HK_clear_element_at(uint32_t kind, uint64_t index) {
  if (HK_table_index_column(index) == 0) HK_clear_row_at_index(kind, HK_table_index_row(index));
}

// The row needs no test here because set_description ignores one past the end. An insert request
// does nothing.
void HKE_Descriptions_Table::HK_clear_row_at_index(uint32_t kind, uint32_t row) {
  if (kind == HK_TABLE_CHANGE_REMOVE || kind == HK_TABLE_CHANGE_EMPTY) set_description(row, nullptr);
}

// Mode 1 makes the shared prompts and empty string ahead of the first table; other modes do
// nothing.
extern "C" void HKE_strings_table_class_setup(int32_t mode) {
  if (mode == 1) hke_text_make_shared();
}

extern "C" void HKE_descriptions_table_class_setup(int32_t mode) {
  if (mode == 1) hke_text_make_shared();
}
