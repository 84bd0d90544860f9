// Fuzzes the table text coder: arbitrary bytes through every reader, with
// the delimiter codes and the header flag taken from the first bytes, into
// a table edit and into a typed table of number columns; everything read is
// written back through every writer. Rows are cut at a small import column
// limit so the memory stays bounded.
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Number columns in double arrays, every write into them typed.
class Fuzz_Number_Table : public HK_Table_Data {
 public:
  // Keyed by column index, so indexes may have gaps. Iteration runs in ascending order, which the
  // column count relies on.
  std::map<uint32_t, KOF_Double_Array *> columns;  // owned
  ~Fuzz_Number_Table() override {
    for (auto &[c, a] : columns) a->KOF_release();
  }
  // Finds or makes the array for a column. The limit is on the number of arrays, not on the index:
  // with 64 present a new index gives null, while columns that exist are still found. Callers that
  // use the result must check for null.
  KOF_Double_Array *column(uint32_t c) {
    if (columns.size() >= 64 && !columns.count(c)) return nullptr;
    // Indexing the map inserts a null entry, which is filled at once. The read methods test with
    // count first, so that looking at an absent column does not leave a null array behind for the
    // loops to follow.
    auto &slot = columns[c];
    if (!slot) slot = (new KOF_Double_Array)->KOF_init();
    return slot;
  }
  uint32_t get_HK_indigenous_column_type() override { return HK_COLUMN_TYPE_NUMBER; }
  void HK_start_access(uint32_t) override {}
  void HK_end_access(uint32_t) override {}
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  void HK_start_column_edit_at_index(uint32_t) override {}
  void HK_end_column_edit() override {}
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_NUMBER; }
  uint32_t HK_number_of_elements_in_column(uint32_t c) override {
    return columns.count(c) ? columns[c]->length : 0;
  }
  uint32_t get_HK_number_of_columns() override {
    // The last column with elements decides the result. With 3 elements in column 0, 2 in column 5
    // and none in column 7, the count is 6; the gaps count, the empty tail does not.
    uint32_t n = 0;
    for (auto &[c, a] : columns)
      if (a->length) n = c + 1;
    return n;
  }
  uint64_t get_HK_minimum_table_length() override {
    // The row bound is the longest column's length, packed with the column count in the same form
    // as a cell index. In the example above that is 6 columns and 3 rows.
    uint32_t rows = 0;
    for (auto &[c, a] : columns) rows = std::max(rows, a->length);
    return HK_table_index(get_HK_number_of_columns(), rows);
  }
  KOF_Collection *HK_column_array_at_index(uint32_t c) override { return columns.count(c) ? columns[c] : nullptr; }
  uint32_t HK_modify_column_to_type_with(uint32_t c, uint32_t type, uint8_t) override {
    // Makes the column if there is room, then reports the requested type as accepted, although the
    // storage stays an array of doubles.
    column(c);
    return type;
  }
  void HK_copy_element_string(KOF_String *text, uint64_t index) override {
    // The text is emptied first, so an absent column or a row past the end gives an empty string
    // and not the previous cell's text.
    text->KOF_copy_characters_length("", 0);
    auto *a = columns.count(HK_table_index_column(index)) ? columns[HK_table_index_column(index)] : nullptr;
    if (a && HK_table_index_row(index) < a->length) HK_append_table_number(text, a->elements[HK_table_index_row(index)]);
  }
  // Every typed write ends here. A row past the end is reached by padding with zeros: with 2
  // elements, writing row 5 appends four zeros and then sets element 5.
  void store(uint64_t index, double v) {
    KOF_Double_Array *a = column(HK_table_index_column(index));
    uint32_t r = HK_table_index_row(index);
    // Drops a write more than 4096 rows past the current end, so that one huge row index cannot
    // force a huge array. This also covers the null from a full table.
    if (!a || r > a->length + 4096u) return;
    while (a->length <= r) KOF_double_array_append(a, 0);
    a->elements[r] = v;
  }
  void HK_replace_element_at_with_double(uint64_t index, double v) override { store(index, v); }
  // Points keep their x alone, since a column holds one number per row.
  void HK_replace_element_at_with_point(uint64_t index, KOT_Point p) override { store(index, p.x); }
  void HK_replace_element_at_with_point3d(uint64_t index, KOT_Point_3D p) override { store(index, p.x); }
  void HK_replace_element_at_with_cstring(uint64_t index, KOF_String *text) override {
    // Null or empty text stores 0.
    double v = 0;
    if (text && text->length) KOF_double_from_text(text->characters, text->length, &v);
    store(index, v);
  }
  uint32_t HK_decode_string_into_element_at(KOF_String *text, uint64_t index) override {
    HK_replace_element_at_with_cstring(index, text);
    // Reports the full length as consumed, whatever the number parser made of the text.
    return text ? text->length : 0;
  }
  void HK_replace_column_title_at_index_with(uint32_t, KOF_Widestring *) override {}
  void HK_clear_data(uint32_t) override {
    // Empties the arrays but keeps them in the map, so they still count towards the limit of 64.
    for (auto &[c, a] : columns) a->KOF_remove_all_elements();
  }
  void HK_clear_column_at_index(uint32_t, uint32_t c) override {
    if (columns.count(c)) columns[c]->KOF_remove_all_elements();
  }
  void HK_clear_row_at_index(uint32_t, uint32_t) override {}
};

// The entry point picks from these with a remainder of 10, which must stay equal to the number of
// entries.
const uint32_t k_codes[] = {0, 1, 2, 3, 4, 5, 77, 1001, 1002, 4000000000u};

// Runs one coder over one table without clearing between calls, so each reader works on what the
// earlier ones left and the writers meet mixed contents. The table and the text stay the caller's;
// the coder and the output string are released here.
void run_readers(HK_Table_Data_Source *table, KOF_String *text, uint32_t contiguous, uint32_t noncontiguous,
                 uint8_t header, uint32_t type) {
  HK_Table_Data_Text *coder = (new HK_Table_Data_Text)->HK_init_with_table(table);
  coder->set_HK_contiguous_delimiter(contiguous);
  coder->set_HK_noncontiguous_delimiter(noncontiguous);
  coder->set_HK_first_row_is_header(header);
  KOF_String *out = (new KOF_String)->KOF_init();
  coder->HK_decode_rows_from(text);
  coder->HK_encode_rows_into(out);
  coder->HK_decode_columns_from(text);
  coder->HK_encode_columns_into(out);
  coder->HK_decode_column_titles_from(text);
  coder->HK_decode_delimited_column_from_at_index(text, 1);
  coder->HK_decode_delimited_row_from_at_index(text, 2);
  coder->HK_decode_column_from_at_index_rows(text, 0, ~uint64_t{0});
  coder->HK_decode_column_from_at_index_rows(text, 1, HK_table_range(2, 40));
  coder->HK_decode_row_from_at_index_type(text, 1, type);
  coder->HK_decode_rows_columns_from(HK_table_range(0, 8), HK_table_range(0, 3), text);
  coder->HK_decode_rows_columns_from(HK_table_range(HK_TABLE_NO_INDEX, 8), HK_table_range(1, 1), text);
  // The header bit doubles as the row order argument, so one input bit drives both. The next call
  // fixes row order at 1.
  coder->HK_decode_values_from_type_columns_rows_row_order(text, HK_COLUMN_TYPE_NUMBER, 3, 0, header);
  coder->HK_decode_values_from_type_columns_rows_row_order(text, HK_COLUMN_TYPE_POINT, 2, 5, 1);
  coder->HK_decode_element_at_from(HK_table_index(0, 0), text);
  coder->HK_encode_element_at_into(HK_table_index(0, 0), out);
  coder->HK_encode_rows_columns_into(~uint64_t{0}, ~uint64_t{0}, out);
  coder->HK_encode_row_at_index_into(0, out);
  coder->HK_encode_column_at_index_into(0, out);
  out->KOF_release();
  coder->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  // These are process-wide settings, so they are made once before the first input. The column
  // limit bounds the text readers and the inflated size, 1 MiB, bounds the archives decoded below.
  HK_Table_Data_Text::set_HK_import_column_limit(256);
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  // Both paths return 0, so a failed redirect does not stop the run. Standard error is untouched,
  // which keeps the fuzzer's own reports visible.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 16)) return 0;
  uint8_t head[3] = {0, 0, 0};
  for (size_t i = 0; i < 3 && i < size; ++i) head[i] = data[i];
  // Short inputs leave zeros in the head and give an empty text: with 2 bytes, skip is 2 and
  // nothing remains.
  size_t skip = size < 3 ? size : 3;
  uint32_t contiguous = k_codes[head[0] % 10], noncontiguous = k_codes[head[1] % 10];
  uint8_t header = head[2] & 1;
  static const uint32_t types[] = {2, 5, 6, 7, 8, 21, 23, 25, 26, 27, 51};
  // Bit 0 is the header flag and the other seven bits pick the type. The byte 15 gives header 1
  // and index 7, which is type 25.
  uint32_t type = types[(head[2] >> 1) % 11];
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  text->KOF_copy_characters_length(reinterpret_cast<const char *>(data) + skip, static_cast<uint32_t>(size - skip));
  HK_Table_Edit *edit = (new HK_Table_Edit)->KOF_init();
  run_readers(edit, text, contiguous, noncontiguous, header, type);
  edit->KOF_release();
  Fuzz_Number_Table *numbers = new Fuzz_Number_Table;
  numbers->KOF_init();
  run_readers(numbers, text, contiguous, noncontiguous, header, type);
  numbers->KOF_release();
  // The same bytes as a table edit's archive, read as a document and as a
  // history entry, then written again.
  for (int32_t history : {-1, 41}) {
    HK_Table_Edit *decoded = (new HK_Table_Edit)->KOF_init();
    auto *reader = (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY));
    reader->set_KOT_coder_history_type(history);
    // The extra reference keeps the table alive across the decode, whose result is released at
    // once. It is therefore still valid for the readers and the writer below, whether or not the
    // decode returned an object.
    decoded->KOF_retain();
    if (ZQ_Root *back = reader->KOT_decode_root_object_from_string(decoded, text)) back->KOF_release();
    reader->KOF_release();
    run_readers(decoded, text, contiguous, noncontiguous, header, type);
    auto *writer = (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY));
    // The encoded result is not looked at; the call is made to walk whatever the decode and the
    // readers left in the table.
    writer->KOT_encode_root_object(decoded);
    writer->KOF_release();
    decoded->KOF_release();
  }
  text->KOF_release();
  return 0;
}
