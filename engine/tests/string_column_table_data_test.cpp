// The string-column table: three columns always, writing past a column's
// end grows it, clearing rows and elements, titles, refused operations, a
// nil text, and an archive that comes back empty (also as a data table's
// owned data).
#include "engine/parts/hk_class_information.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace string_column_table_data_test {

// One text object serves both directions: put fills it before writing and get overwrites it when
// reading. Whatever it held before a get is therefore stale, which the tests use: an empty answer
// right after a put means the copy replaced the old text and did not leave it alone.
struct String_Column_Scene {
  ZQ_Ref<HK_String_Column_Table_Data> table{
      static_cast<HK_String_Column_Table_Data *>((new HK_String_Column_Table_Data)->KOF_init())};
  ZQ_Ref<KOF_Widestring> text{(new KOF_Widestring)->KOF_init()};
  void put(uint32_t column, uint32_t row, const char *value) {
    text->KOF_set_from_utf8(value);
    table->HK_replace_element_at_with_string(HK_table_index(column, row), text.get());
  }
  std::string get(uint32_t column, uint32_t row) {
    table->HK_copy_element_widestring(text.get(), HK_table_index(column, row));
    return text->KOF_utf8_value();
  }
};

// Archives the object with one coder and decodes it with a second, so nothing but the archive's
// bytes passes between them. The purpose is set on the writer alone and before encoding, because
// it decides what goes into the archive. Callers put the result in a ZQ_Ref at once and cast it
// themselves.
ZQ_Root *zqt_string_column_round_trip(ZQ_Root *root, int32_t purpose = KOT_CODING_PURPOSE_NONE) {
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  coder->set_KOT_coding_purpose(purpose);
  coder->KOT_encode_root_object(root);
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
  // The encoding is copied into a string of its own, so the reader does not work on the string
  // that belongs to the writing coder.
  archive->KOF_copy_contents_of(coder->get_KOT_encoding());
  ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
  return reader->KOT_decode_root_object_from_string(nullptr, archive.get());
}

}  // namespace string_column_table_data_test

using namespace string_column_table_data_test;

TEST(StringColumnTableData, WritingGrowsTheColumn) {
  String_Column_Scene s;
  s.put(1, 2, "a");
  // Writing row 2 of an empty column makes 2 + 1 = 3 elements; rows 0 and 1 come into being as
  // empty strings.
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(1), 3u);
  EXPECT_EQ(s.get(1, 0), "");
  EXPECT_EQ(s.get(1, 1), "");
  EXPECT_EQ(s.get(1, 2), "a");
  // Row 9 lies past the three elements. Reading there gives an empty text, although the shared
  // text still held "a" from the read before.
  EXPECT_EQ(s.get(1, 9), "");
  EXPECT_EQ(s.table->get_HK_number_of_columns(), 3u);
  // Column 3 and beyond: ignored.
  s.put(3, 0, "x");
  EXPECT_EQ(s.table->get_HK_number_of_columns(), 3u);
  // The refused put left "x" in the shared text, so an empty result shows that reading a column
  // out of range also clears the target.
  EXPECT_EQ(s.get(3, 0), "");
  // A nil text leaves the cell as it is.
  s.table->HK_replace_element_at_with_string(HK_table_index(1, 2), nullptr);
  EXPECT_EQ(s.get(1, 2), "a");
  // Wide characters stay whole.
  s.put(0, 0, "\u00e9\U0001F600");
  // The second character lies beyond U+FFFF and takes four bytes in UTF-8, so a conversion that
  // cut it to 16 bits would fail here.
  EXPECT_EQ(s.get(0, 0), "\u00e9\U0001F600");
}

TEST(StringColumnTableData, ClearingRowsAndElements) {
  String_Column_Scene s;
  for (uint32_t c = 0; c < 3; ++c)
    for (uint32_t r = 0; r < 3; ++r) s.put(c, r, "v");
  // Even with the remove change, clearing a row blanks its cells and does not close the gap. Had
  // the rows moved up, row 0 would now read "v" and each count would be 2.
  s.table->HK_clear_row_at_index(HK_TABLE_CHANGE_REMOVE, 0);
  for (uint32_t c = 0; c < 3; ++c) {
    EXPECT_EQ(s.table->HK_number_of_elements_in_column(c), 3u);
    EXPECT_EQ(s.get(c, 0), "");
    EXPECT_EQ(s.get(c, 1), "v");
  }
  // Row 2 is the last of three elements, so removing it shortens the column to two.
  s.table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, HK_table_index(2, 2));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(2), 2u);
  // Row 0 is not the last element, so the count stays at two: shortening in the middle would shift
  // the rows below against the other columns.
  s.table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, HK_table_index(2, 0));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(2), 2u);
  // Row 7 is past the end, and clearing it neither grows nor shortens the column.
  s.table->HK_clear_element_at(HK_TABLE_CHANGE_REMOVE, HK_table_index(2, 7));
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(2), 2u);
  s.table->HK_clear_column_at_index(HK_TABLE_CHANGE_EMPTY, 1);
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(1), 0u);
  // Column 0 still has its three elements at this point, since the row clearing only blanked one,
  // so the zero below comes from this call.
  s.table->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 0u);
}

TEST(StringColumnTableData, TitlesTypesAndRefusals) {
  Quiet_Log quiet;
  String_Column_Scene s;
  ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init());
  s.table->HK_copy_column_title_into_at_index(t.get(), 0);
  // Indexes count from 0 but titles count from 1: column 0 reads "Column 1", and row 4 below reads
  // "5".
  EXPECT_EQ(t->KOF_utf8_value(), "Column 1");
  s.table->HK_copy_column_description_into_at_index(t.get(), 0);
  EXPECT_EQ(t->KOF_utf8_value(), "Strings 1");
  s.table->HK_copy_row_title_into_at_index(t.get(), 4);
  EXPECT_EQ(t->KOF_utf8_value(), "5");
  s.table->HK_copy_instruction_into_for_table_index(t.get(), 0);
  EXPECT_EQ(t->KOF_utf8_value(), "Click To Enter A String Value");
  EXPECT_EQ(s.table->HK_column_type_at_index(2), uint32_t(HK_COLUMN_TYPE_ELEMENTAL_STRING));
  EXPECT_EQ(s.table->get_HK_indigenous_column_type(), uint32_t(HK_COLUMN_TYPE_ELEMENTAL_STRING));
  EXPECT_EQ(s.table->get_HK_columns_fit_type(), uint32_t(HK_COLUMNS_FIT_SINGLE_COLUMN));
  EXPECT_EQ(s.table->get_HK_maximum_table_length(), HK_TABLE_UNBOUNDED);
  EXPECT_EQ(s.table->get_HK_minimum_table_length(), 0u);
  // The table gives out no array for a column, so the tests look at cells through the element
  // calls and the element count.
  EXPECT_EQ(s.table->HK_column_array_at_index(0), nullptr);
  // Refused: nothing changes.
  s.put(0, 0, "keep");
  s.table->HK_replace_element_at_with_double(HK_table_index(0, 0), 2.5);
  // This aims at row 1, one past the single element. Had the number been accepted, the column
  // would have grown to two, so the count of 1 below covers this call as the "keep" check covers
  // the one before.
  s.table->HK_replace_element_at_with_unsigned(HK_table_index(0, 1), 7);
  EXPECT_EQ(s.table->HK_new_column_for_type(HK_COLUMN_TYPE_NUMBER), nullptr);
  EXPECT_EQ(s.get(0, 0), "keep");
  EXPECT_EQ(s.table->HK_number_of_elements_in_column(0), 1u);
  // Edit strings go through the string operations.
  t->KOF_set_from_utf8("edited");
  s.table->HK_replace_element_at_with_edit_string(HK_table_index(0, 0), t.get());
  s.table->HK_copy_element_edit_widestring(t.get(), HK_table_index(0, 0));
  EXPECT_EQ(t->KOF_utf8_value(), "edited");
}

TEST(StringColumnTableData, ArchiveComesBackEmpty) {
  Quiet_Log quiet;
  String_Column_Scene s;
  // Writing row 3 gives column 0 four elements, so the zero counts after decoding show that the
  // contents stay out of the archive while the type and the three columns survive.
  s.put(0, 3, "gone");
  ZQ_Ref<ZQ_Root> decoded(zqt_string_column_round_trip(s.table.get()));
  auto *back = dynamic_cast<HK_String_Column_Table_Data *>(decoded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_HK_number_of_columns(), 3u);
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(back->HK_number_of_elements_in_column(c), 0u);
}

TEST(StringColumnTableData, OwnedByADataTableItTravelsWithIt) {
  Quiet_Log quiet;
  // The run mode is global, so it is saved, set to 1 just while the graphic is made, and put back
  // for later tests.
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Data_Table> table(
      static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  KOT_set_run_mode(mode);
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  source->set_HK_table_data_reference((new HK_String_Column_Table_Data)->KOF_init());
  source->set_HK_owns_table_data(1);
  ZQ_Ref<ZQ_Root> decoded(zqt_string_column_round_trip(table.get()));
  auto *back = dynamic_cast<HK_Data_Table *>(decoded.get());
  ASSERT_NE(back, nullptr);
  auto *back_source = dynamic_cast<HK_Data_Table_Source *>(back->source_part);
  ASSERT_NE(back_source, nullptr);
  EXPECT_EQ(back_source->get_HK_owns_table_data(), 1);
  EXPECT_NE(dynamic_cast<HK_String_Column_Table_Data *>(back_source->get_HK_table_data()), nullptr);
  EXPECT_EQ(back->get_HK_container_kind(), uint32_t(HK_CONTAINER_DATA_TABLE));
  // Under the purpose that leaves table data out only the flag travels.
  ZQ_Ref<ZQ_Root> bare(zqt_string_column_round_trip(table.get(), HK_DATA_TABLE_PURPOSE_WITHOUT_DATA));
  auto *bare_source = dynamic_cast<HK_Data_Table_Source *>(static_cast<HK_Data_Table *>(bare.get())->source_part);
  ASSERT_NE(bare_source, nullptr);
  // The flag can thus be 1 while the table data is null, so code handling a decoded source must
  // not take the flag as proof that data exists.
  EXPECT_EQ(bare_source->get_HK_owns_table_data(), 1);
  EXPECT_EQ(bare_source->get_HK_table_data(), nullptr);
}

// ---- The sample table page ----

#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_layer.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tests/support/hk_layer_test_support.h"

TEST(SampleTablePage, TheDataTableKeepsItsTableDataThroughAnArchive) {
  Quiet_Log quiet;
  // Declared before the layer so that it is destroyed after it.
  Shared_Facility_Scope facility;
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  // Read after zqt_new_layer, which sets run mode 0 and leaves it there, so 0 is what gets
  // restored below.
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  KOT_Graphic_Master *made = HK_fill_sample_table_page(layer.get());
  KOT_set_run_mode(mode);
  auto *table = dynamic_cast<HK_Data_Table *>(made);
  ASSERT_NE(table, nullptr);
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  EXPECT_EQ(HK_table_cell_text(source->get_HK_graphic_list()->HK_graphic_at_index(0))->KOF_utf8_value(), "Alpha");
  EXPECT_EQ(HK_table_cell_text(source->get_HK_graphic_list()->HK_graphic_at_index(5))->KOF_utf8_value(), "12.50");
  ZQ_Ref<ZQ_Root> decoded(zqt_string_column_round_trip(table));
  auto *back = dynamic_cast<HK_Data_Table *>(decoded.get());
  ASSERT_NE(back, nullptr);
  auto *back_source = static_cast<HK_Data_Table_Source *>(back->source_part);
  auto *edit = dynamic_cast<HK_Table_Edit *>(back_source->get_HK_table_data());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->get_HK_number_of_columns(), 3u);
  EXPECT_EQ(edit->HK_number_of_elements_in_column(0), 6u);
  ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init());
  // Rows count from 0, so row 5 is the last of six.
  edit->HK_copy_element_widestring(t.get(), HK_table_index(2, 5));
  EXPECT_EQ(t->KOF_utf8_value(), "06/15/2026");
  // Its cells refill from the decoded data on the first geometry update.
  back_source->HK_update_geometry();
  EXPECT_EQ(HK_table_cell_text(back_source->get_HK_graphic_list()->HK_graphic_at_index(1))->KOF_utf8_value(), "Beta");
}
