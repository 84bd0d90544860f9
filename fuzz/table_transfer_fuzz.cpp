// Fuzzes what comes into a table from outside. The first byte picks the
// way in, the rest is the input:
//   0 delimited text through the table importer, with the preset, the
//     delimiters, the layout, the counts and the element type taken from
//     the next bytes (every preset and delimiter code is reachable);
//   1 binary table file bytes opened into a table (a trial decode first);
//   2 a formula text run as a column formula over two rows and as the
//     table formula over a small column;
//   3 table pasteboard bytes pasted into a cell, a row, a column and a
//     block of a table edit.
// Every cell is read back after each way in.
#include "engine/panels/hk_table_column_formula.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Brings one input into a table by one of four ways, chosen by the first byte, and then reads the
// cells back to touch what was stored. Each way builds its own table and helpers and drops them on
// return, so apart from the process-wide settings no state here passes between inputs. The
// importer, the exporter and the binary file transfer reach their table through this small view,
// which stands in for a table on a page; the formula and paste ways work on the table directly.
class ZQF_Transfer_View : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(ZQF_Transfer_View)
 public:
  // Plain pointers that the view does not retain. The callers create the table and the helper
  // before the view, so their references, dropped in reverse order, outlast it.
  HK_Table_Data_Source *table = nullptr;
  HK_Table_Data_Text *helper = nullptr;
  // There is no graphic behind this table, so whoever asks for one gets null; the control behavior
  // below is null likewise.
  HK_Data_Table *get_HK_table_graphic() override { return nullptr; }
  HK_Table_Data_Source *get_HK_table_data() override { return table; }
  HK_Table_Data_Text *get_HK_table_helper() override { return helper; }
  ZQ_Root *get_HK_control_behavior() override { return nullptr; }
  void HK_update_table() override {}
  void HK_display_table() override {}
};

// Indexed with a remainder of 9 throughout, which must match the number of entries.
constexpr uint32_t k_transfer_fuzz_delimiters[] = {0, 1, 2, 3, 4, 5, 1001, 1002, 1003};

void transfer_fuzz_read_all(HK_Table_Data_Source *table) {
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
  const uint64_t size = table->get_HK_minimum_table_length();
  // The caps bound the time spent on a large table: at most 65 columns by 257 rows are read.
  const uint32_t columns = std::min<uint32_t>(HK_table_index_column(size), 64);
  const uint32_t rows = std::min<uint32_t>(HK_table_index_row(size), 256);
  // Both loops include the bound itself, so one column and one row past the end are read as well.
  // A table of 2 columns and 3 rows gets 3 times 4, or 12, reads.
  for (uint32_t c = 0; c <= columns; ++c)
    for (uint32_t r = 0; r <= rows; ++r) {
      table->HK_copy_element_string(bytes.get(), HK_table_index(c, r));
      table->HK_copy_element_widestring(wide.get(), HK_table_index(c, r));
    }
}

// The caller owns the returned string and wraps it in a reference. The extra byte keeps the
// requested capacity above zero for empty input.
KOF_String *transfer_fuzz_string(const uint8_t *data, size_t size) {
  auto *text = (new KOF_String)->KOF_init_with_capacity(uint32_t(size + 1));
  text->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  return text;
}

// Takes a byte from the front and moves the caller's pointer and count; after the end it gives 0,
// so short inputs still yield a full set of settings.
uint8_t transfer_fuzz_byte(const uint8_t *&data, size_t &size) {
  if (!size) return 0;
  --size;
  return *data++;
}

void transfer_fuzz_import(const uint8_t *data, size_t size) {
  ZQ_Ref<HK_Table_Edit> table(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
  ZQ_Ref<HK_Table_Data_Text> helper((new HK_Table_Data_Text)->HK_init_with_table(table.get()));
  ZQ_Ref<ZQF_Transfer_View> view(static_cast<ZQF_Transfer_View *>((new ZQF_Transfer_View)->KOF_init()));
  view->table = table.get();
  view->helper = helper.get();
  ZQ_Ref<HK_Table_Importer> importer(
      static_cast<HK_Table_Importer *>((new HK_Table_Importer)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  // Nothing here loads an interface, so the flag is set by hand before the setters and the
  // conversion run.
  importer->interface_loaded = 1;
  importer->set_HK_table_interface(view.get());
  // Six setting bytes come first, in this order, and the rest is the text. Declarators are
  // initialized from left to right, so the contiguous delimiter's byte is read before the
  // noncontiguous one's. Changing the order changes what existing corpus inputs mean.
  const uint8_t preset = transfer_fuzz_byte(data, size);
  const uint8_t contiguous = transfer_fuzz_byte(data, size), noncontiguous = transfer_fuzz_byte(data, size);
  const uint8_t flags = transfer_fuzz_byte(data, size);
  const uint8_t columns = transfer_fuzz_byte(data, size), rows = transfer_fuzz_byte(data, size);
  ZQ_Ref<KOF_String> text(transfer_fuzz_string(data, size));
  importer->HK_convert_string(text.get());
  importer->set_HK_preset_type(preset % 5);
  importer->HK_apply_preset();
  // Presets 1 to 4 run with the settings they applied. Preset 0 takes its settings from the input,
  // and these are set after the preset is applied so that it cannot overwrite them.
  if (preset % 5 == 0) {
    importer->set_HK_contiguous_delimiter(k_transfer_fuzz_delimiters[contiguous % 9]);
    importer->set_HK_noncontiguous_delimiter(k_transfer_fuzz_delimiters[noncontiguous % 9]);
    // Bit 0 is the single column flag, bit 1 the header flag, and the remaining bits pick one of
    // six element types. A flags byte of 43 sets both flags and picks item 10 % 6 = 4.
    importer->set_HK_is_single_column(flags & 1);
    importer->set_HK_first_row_is_header((flags >> 1) & 1);
    importer->set_HK_element_type(HK_Table_Converter_Selector::HK_element_type_for_item((flags >> 2) % 6));
    // Counts run from 0 to 39, zero included.
    importer->set_HK_column_count(columns % 40);
    importer->set_HK_row_count(rows % 40);
  }
  importer->HK_convert(nullptr);
  transfer_fuzz_read_all(table.get());
  // And out again, every layout.
  ZQ_Ref<HKD_Table_Exporter> exporter(
      static_cast<HKD_Table_Exporter *>((new HKD_Table_Exporter)->KOT_init_with_selector_manager_variant(nullptr, 1)));
  exporter->interface_loaded = 1;
  // The exporter shares the importer's view, so it writes out the table that was just filled.
  exporter->set_HK_table_interface(view.get());
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(64));
  exporter->HK_convert_string(out.get());
  // Unlike in the import, the delimiter and layout bytes apply here for every preset.
  exporter->set_HK_contiguous_delimiter(k_transfer_fuzz_delimiters[contiguous % 9]);
  exporter->set_HK_is_single_column(flags & 1);
  exporter->HK_convert(nullptr);
}

void transfer_fuzz_binary(const uint8_t *data, size_t size) {
  ZQ_Ref<HK_Table_Data_Decoder> table(static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init()));
  // One number is put in first, so the bytes are read into a table that already has contents.
  table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 0);
  table->HK_replace_element_at_with_double(HK_table_index(0, 0), 1);
  ZQ_Ref<ZQF_Transfer_View> view(static_cast<ZQF_Transfer_View *>((new ZQF_Transfer_View)->KOF_init()));
  view->table = table.get();
  ZQ_Ref<HK_Table_File_Transfer> transfer(
      static_cast<HK_Table_File_Transfer *>((new HK_Table_File_Transfer)->KOF_init()));
  transfer->set_HK_table_interface(view.get());
  ZQ_Ref<KOF_String> bytes(transfer_fuzz_string(data, size));
  transfer->HK_read_binary_table_from_string(bytes.get());
  transfer_fuzz_read_all(table.get());
}

void transfer_fuzz_formula(const uint8_t *data, size_t size) {
  const uint8_t rows = transfer_fuzz_byte(data, size);
  // The formula is cut to 512 bytes, which bounds the parsing and evaluation work. Both formula
  // objects below use this same text.
  ZQ_Ref<KOF_String> text(transfer_fuzz_string(data, std::min<size_t>(size, 512)));
  ZQ_Ref<HK_Table_Column_Formula> preview(
      static_cast<HK_Table_Column_Formula *>((new HK_Table_Column_Formula)->HK_init_with_text(nullptr)));
  preview->set_HK_first_index(1);
  // The second index runs from 1 to 7 and so is never below the first: a byte of 9 gives 3, and a
  // byte of 7 gives 1, the same index twice.
  preview->set_HK_second_index(1 + rows % 7);
  preview->set_HK_first_value(2);
  preview->set_HK_second_value(-1);
  preview->set_HK_formula_text(text.get());
  preview->HK_evaluate();
  // The formula text is taken away after the evaluation, so the result is copied with no text set.
  preview->set_HK_formula_text(nullptr);
  ZQ_Ref<KOF_Widestring> shown((new KOF_Widestring)->KOF_init());
  preview->HK_copy_result_text_into(shown.get());

  ZQ_Ref<HK_Table_Data_Decoder> table(static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init()));
  table->HK_modify_column_to_type_with(0, HK_COLUMN_TYPE_NUMBER, 0);
  // Column 0 holds 0, 1 and 2 before the formula runs.
  for (uint32_t r = 0; r < 3; ++r) table->HK_replace_element_at_with_double(HK_table_index(0, r), r);
  ZQ_Ref<KOT_Coded_Value_Record> record(static_cast<KOT_Coded_Value_Record *>((new KOT_Coded_Value_Record)->KOF_init()));
  record->get_KOT_value_text()->KOF_append_characters_length(text->characters, text->length);
  // The count runs from 0 to 8 against three stored rows, so it can fall short of the column,
  // match it or pass its end.
  record->set_KOT_element_count(rows % 9);
  ZQ_Ref<HK_Table_Formula> formula(
      static_cast<HK_Table_Formula *>((new HK_Table_Formula)->HK_init_with_user_facility(nullptr)));
  formula->set_HK_attached_table_data(table.get());
  formula->set_HK_formula_column(0);
  formula->set_HK_formula_record(record.get());
  formula->HK_evaluate();
  transfer_fuzz_read_all(table.get());
}

void transfer_fuzz_paste(const uint8_t *data, size_t size) {
  ZQ_Ref<HK_Table_Edit> table(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
  ZQ_Ref<HK_Table_Data_Text> coder((new HK_Table_Data_Text)->HK_init_with_table(table.get()));
  const uint8_t where = transfer_fuzz_byte(data, size);
  // One byte gives both delimiters: 37 picks entry 37 % 9 = 1 for the contiguous one and entry 37
  // >> 4 = 2 for the other.
  coder->set_HK_contiguous_delimiter(k_transfer_fuzz_delimiters[where % 9]);
  coder->set_HK_noncontiguous_delimiter(k_transfer_fuzz_delimiters[(where >> 4) % 9]);
  ZQ_Ref<KOF_String> text(transfer_fuzz_string(data, size));
  coder->HK_decode_element_at_from(HK_table_index(1, 2), text.get());
  // The row and column pastes share one edit access, while the cell paste before and the block
  // paste after run outside it. The start and the end must stay paired and name the same access
  // kind.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  coder->HK_decode_delimited_row_from_at_index(text.get(), 3);
  coder->HK_decode_column_from_at_index_rows(text.get(), 2, ~uint64_t{0});
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  coder->HK_decode_rows_columns_from(HK_table_index(4, 1), HK_table_index(3, 0), text.get());
  transfer_fuzz_read_all(table.get());
}

}  // namespace

ZQ_DEFINE_CLASS(ZQF_Transfer_View, ZQ_Root, {}, {})

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  // The empty handlers drop log lines, which arbitrary input would otherwise produce in great
  // number.
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // An empty input has no first byte to choose a way with.
  if (size == 0) return 0;
  // The choosing byte is removed before the rest is passed on: an input starting with 6 goes to
  // the formula way, as 6 % 4 = 2, and its second byte is the row byte there.
  const uint8_t way = data[0] % 4;
  ++data;
  --size;
  switch (way) {
    case 0: transfer_fuzz_import(data, size); break;
    case 1: transfer_fuzz_binary(data, size); break;
    case 2: transfer_fuzz_formula(data, size); break;
    default: transfer_fuzz_paste(data, size); break;
  }
  return 0;
}
