// Fuzzes the data decoder: the bytes drive a bounded run of writes, parses,
// type changes, inserts and clears on a few columns and rows, reading every
// cell as 8-bit and wide text after each step; then the table goes through
// a binary archive and back, and the copy is read again with its column
// types replaced by ones from the bytes (an archive from outside may pair a
// type with an array of another kind). Any read through a mismatched array
// shows under the sanitizers.
#include "engine/tables/hk_table_data_decoder.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t decoder_fuzz_columns = 6;
constexpr uint32_t decoder_fuzz_rows = 24;

// A cursor over the input, which it does not own. Once the bytes run out next() keeps answering 0,
// so a step begun near the end still completes with defined choices.
struct Decoder_Fuzz_Bytes {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
  bool more() const { return at < size; }
  // The first byte gives a length of 0 to 23, and the text is cut short if the input ends sooner.
  // A length byte of 30 asks for 6 characters; with 4 bytes left it gives 4. Zero bytes are kept.
  std::string text() {
    const uint32_t length = next() % 24;
    std::string s;
    for (uint32_t i = 0; i < length && more(); ++i) s.push_back(static_cast<char>(next()));
    return s;
  }
};

// Both bounds are inclusive, so the reads go one column and one row past what the steps address: 7
// by 25 cells, which includes indexes the table may not hold. The two text buffers are reused for
// each cell.
void decoder_fuzz_read_all(HK_Table_Data_Decoder *table, KOF_String *bytes, KOF_Widestring *wide) {
  const uint64_t size = table->get_HK_minimum_table_length();
  // The table length is a packed index, and its column part may be at most 8 here.
  if (HK_table_index_column(size) > decoder_fuzz_columns + 2) std::abort();
  for (uint32_t c = 0; c <= decoder_fuzz_columns; ++c)
    for (uint32_t r = 0; r <= decoder_fuzz_rows; ++r) {
      table->HK_copy_element_string(bytes, HK_table_index(c, r));
      table->HK_copy_element_widestring(wide, HK_table_index(c, r));
    }
}

// Takes the operation, column and row bytes in that order, then whatever the chosen case needs.
// Changing the order or the modulus gives saved inputs another meaning.
void decoder_fuzz_step(HK_Table_Data_Decoder *table, Decoder_Fuzz_Bytes &in, KOF_String *bytes,
                       KOF_Widestring *wide) {
  const uint8_t op = in.next();
  const uint32_t column = in.next() % decoder_fuzz_columns, row = in.next() % decoder_fuzz_rows;
  const uint64_t index = HK_table_index(column, row);
  switch (op % 14) {
    case 0: table->HK_replace_element_at_with_unsigned(index, in.next()); break;
    // Gives quarters from -32 to 31.75, negative values included: byte 130 becomes 0.5.
    case 1: table->HK_replace_element_at_with_double(index, (in.next() - 128) / 4.0); break;
    case 2: {
      const std::string s = in.text();
      bytes->KOF_copy_characters_length(s.data(), static_cast<uint32_t>(s.size()));
      table->HK_replace_element_at_with_cstring(index, bytes);
      break;
    }
    // The bytes are arbitrary, so the text handed over as UTF-8 may be malformed.
    case 3: wide->KOF_set_from_utf8(in.text()); table->HK_replace_element_at_with_string(index, wide); break;
    case 4: table->HK_replace_element_at_with_point(index, KOT_Point{double(in.next()), -1.5}); break;
    case 5: table->HK_replace_element_at_with_point3d(index, KOT_Point_3D{1, double(in.next()), 3}); break;
    case 6: {
      const std::string s = in.text();
      bytes->KOF_copy_characters_length(s.data(), static_cast<uint32_t>(s.size()));
      table->HK_decode_string_into_element_at(bytes, index);
      break;
    }
    case 7: table->HK_modify_column_to_type_with(column, in.next() % 10, in.next() % 3); break;
    case 8: table->HK_insert_elements_at(in.next() % 4, index); break;
    case 9: table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, index); break;
    case 10: table->HK_clear_row_at_index(HK_TABLE_CHANGE_EMPTY, row); break;
    case 11: table->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, column); break;
    // Emptying the whole table needs a second byte divisible by 8, so most runs keep the data they
    // have built up. An exhausted input reads as 0 and does clear.
    case 12: if (in.next() % 8 == 0) table->HK_clear_data(HK_TABLE_CHANGE_REMOVE); break;
    // Reached when op % 14 is 13. The column here goes up to 15, beyond the six the other cases
    // use.
    default: table->HK_set_column_capacity_hint_enabled(in.next() % 16, 1); break;
  }
}

// The caller owns the coder and must release it. Writing and reading both use one made here, so
// their options agree.
KOT_Binary_Dictionary_Coder *decoder_fuzz_coder() {
  return (new KOT_Binary_Dictionary_Coder)
      ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                   KOT_encoding_options_record_for(KOT_ENCODING_COPY));
}

}  // namespace

// Runs once before the first input, both under libFuzzer and in the replay program, which looks
// for it as a weak symbol. A failed redirection of standard output is not treated as an error.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *raw, size_t size) {
  Decoder_Fuzz_Bytes in{raw, size};
  auto *table = static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init());
  auto *bytes = (new KOF_String)->KOF_init();
  auto *wide = (new KOF_Widestring)->KOF_init();
  // At most 64 steps, and bytes left over drive the decoded copy further down. The cells are read
  // once after the run, not between steps.
  for (uint32_t step = 0; step < 64 && in.more(); ++step) decoder_fuzz_step(table, in, bytes, wide);
  decoder_fuzz_read_all(table, bytes, wide);

  KOT_Binary_Dictionary_Coder *writer = decoder_fuzz_coder();
  writer->KOT_encode_root_object(table);
  auto *archive = (new KOF_String)->KOF_init();
  // The encoding is copied out before the writer is released, so the archive does not depend on
  // the writer's lifetime.
  archive->KOF_copy_contents_of(writer->get_KOT_encoding());
  writer->KOF_release();
  KOT_Binary_Dictionary_Coder *reader = decoder_fuzz_coder();
  ZQ_Root *read = reader->KOT_decode_root_object_from_string(nullptr, archive);
  reader->KOF_release();
  archive->KOF_release();
  // The cast gives null both for a null result and for an object of another class, and the copy's
  // checks are then skipped.
  if (auto *copy = dynamic_cast<HK_Table_Data_Decoder *>(read)) {
    decoder_fuzz_read_all(copy, bytes, wide);
    auto *types = (new KOF_Unsigned_Array)->KOF_init();
    for (uint32_t c = 0; c < decoder_fuzz_columns; ++c) types->KOF_unsigned_array_append_element(in.next() % 10);
    // The types change while the stored arrays stay as decoded, so a column's type may no longer
    // fit its array. Reads and up to 16 further steps then run on that state.
    copy->set_HK_decoder_column_types(types);
    types->KOF_release();
    decoder_fuzz_read_all(copy, bytes, wide);
    for (uint32_t step = 0; step < 16 && in.more(); ++step) decoder_fuzz_step(copy, in, bytes, wide);
    decoder_fuzz_read_all(copy, bytes, wide);
  }
  // Released through read rather than copy, so a decoded object of another class is let go too.
  if (read) read->KOF_release();
  wide->KOF_release();
  bytes->KOF_release();
  table->KOF_release();
  return 0;
}
