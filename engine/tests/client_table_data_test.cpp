// The client table adapters: the default titles and descriptions, the x
// sort and its permutation (and a caller's bad permutation refused), the
// number column read from element texts, the access brackets, the clear
// modes, the element presentation, the public names sent by name, and an
// archive that reads back as the same class.
#include "engine/tables/hk_client_table_data.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace client_table_data_test {

// A chart-code table of one number column whose element texts are given.
class ZQT_Code_Numbers : public QuorvelCodeTableData {
 public:
  // A null pointer is an element with no text, which differs from text that is not a number. The
  // strings are not copied here, so they must outlive the table; the tests use literals.
  std::vector<const char *> cells;
  // Only the start and clear calls are counted; the matching end overrides do nothing, so the
  // counters show which bracket was opened and not whether it was closed.
  uint32_t selects = 0, edits = 0, clears = 0;
  uint32_t QC_number_of_columns() override { return 1; }
  uint32_t QC_column_type_for_column_index(uint32_t) override { return HK_COLUMN_TYPE_ELEMENTAL_NUMBER; }
  uint32_t QC_number_of_elements_for_column_index(uint32_t) override { return static_cast<uint32_t>(cells.size()); }
  // Only the row is taken from the packed table index, since the table has a single column. A row
  // past the end and a null cell both answer null.
  KOF_Widestring *QC_string_for_element_at_table_index(uint64_t index) override {
    const uint32_t row = HK_table_index_row(index);
    if (row >= cells.size() || !cells[row]) return nullptr;
    auto *text = (new KOF_Widestring)->KOF_init_from_utf8(cells[row]);
    // The caller gets a text it does not own, so code that reaches this method needs an
    // autorelease scope around it, as the number column test has.
    return static_cast<KOF_Widestring *>(text->KOF_autorelease());
  }
  void QC_start_select() override { ++selects; }
  void QC_end_select() override {}
  void QC_start_edit() override { ++edits; }
  void QC_end_edit() override {}
  void QC_clear_data() override { ++clears; }
};

class ZQT_Public_Counts : public ZQPUBLIC_TableData {
 public:
  uint32_t clears = 0;
  void clearData() override { ++clears; }
};

template <class T>
ZQ_Ref<T> zqt_client_table() {
  // The result of KOF_init is dropped and the pointer from new is wrapped, so this works only for
  // classes whose init answers the same object. The reference made by new passes to the ZQ_Ref.
  auto *table = new T;
  table->KOF_init();
  return ZQ_Ref<T>(table);
}

// The marker keeps a null text apart from an empty one in a failed comparison.
std::string zqt_wide(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string("<nil>"); }

}  // namespace client_table_data_test

using namespace client_table_data_test;

TEST(ClientTableData, DefaultTitlesDescriptionsAndPrompt) {
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<QuorvelCodeTableData> code(static_cast<QuorvelCodeTableData *>((new QuorvelCodeTableData)->KOF_init()));
  ZQ_Ref<ZQPUBLIC_TableData> plain(static_cast<ZQPUBLIC_TableData *>((new ZQPUBLIC_TableData)->KOF_init()));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  // Both adapters run through the shared base pointer, so the virtual overrides are what is
  // tested. One text object serves all the copies, which means each copy must replace the old
  // contents and not append to them.
  for (HK_Table_Data *table : {static_cast<HK_Table_Data *>(code.get()), static_cast<HK_Table_Data *>(plain.get())}) {
    table->HK_copy_column_description_into_at_index(text.get(), 0);
    // Indexes count from zero and titles from one: index 0 gives "Column 1", index 9 gives "Column
    // 10", and row 41 gives "42".
    EXPECT_EQ(zqt_wide(text.get()), "Column 1");
    table->HK_copy_column_description_into_at_index(text.get(), 9);
    EXPECT_EQ(zqt_wide(text.get()), "Column 10");
    table->HK_copy_row_title_into_at_index(text.get(), 41);
    EXPECT_EQ(zqt_wide(text.get()), "42");
    table->HK_copy_column_title_into_at_index(text.get(), 2);
    EXPECT_EQ(zqt_wide(text.get()), "3");
    table->HK_copy_instruction_into_for_table_index(text.get(), HK_table_index(1, 1));
    EXPECT_EQ(zqt_wide(text.get()), "Click To Enter Data");
    EXPECT_EQ(table->get_HK_columns_fit_type(), 1u);
    EXPECT_EQ(table->HK_column_type_at_index(4), HK_COLUMN_TYPE_ELEMENTAL_TEXT);
    EXPECT_EQ(table->HK_column_array_at_index(0), nullptr);
  }
  // Abstract shape operations report and answer an empty, unbounded table.
  Console_Reports reports;
  EXPECT_EQ(code->get_HK_number_of_columns(), 0u);
  EXPECT_EQ(plain->get_HK_maximum_table_length(), HK_TABLE_UNBOUNDED);
  // One report for each of the two calls above: the column count answers 0 and the maximum length
  // answers unbounded, and neither passes silently.
  EXPECT_EQ(reports.count(), 2u);
}

TEST(ClientTableData, XSortAnswersThePermutationAndPermuteAppliesIt) {
  for (auto sort : {&QuorvelCodeTableData::QC_x_sort_c_array_length, &ZQPUBLIC_TableData::xSortDoubleCArrayLength}) {
    // The array holds x, y pairs, so a length of 3 means six doubles: (3,1), (1,2), (2,0).
    double points[] = {3, 1, 1, 2, 2, 0};
    ZQ_Ref<KOF_Unsigned_Array> order(sort(points, 3));
    ASSERT_NE(order.get(), nullptr);
    ASSERT_EQ(order->get_KOF_length(), 3u);
    const uint32_t *entries = order->get_KOF_unsigned_array_elements();
    // Entry i is the old position of the point now at i. The x values 3, 1, 2 sort to 1, 2, 3,
    // which came from positions 1, 2 and 0. The y values travel with their x.
    EXPECT_EQ(std::vector<uint32_t>(entries, entries + 3), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{1, 2, 2, 0, 3, 1}));
    // The same order applied to a second array in the first order.
    double others[] = {30, 10, 10, 20, 20, 0};
    // Place i takes the pair at order[i], so pair 1 (10,20) comes first, then pair 2 (20,0), then
    // pair 0 (30,10). This keeps a parallel array in step with the sorted one.
    QuorvelCodeTableData::QC_permute_c_array_length_using_permutation(others, 3, order.get());
    EXPECT_EQ(std::vector<double>(others, others + 6), (std::vector<double>{10, 20, 20, 0, 30, 10}));
  }
  // A larger reversed set comes out ascending with a matching permutation.
  std::vector<double> many;
  // Point i is (36 - i, i), so x falls from 36 to 0. After the sort place i holds x = i and y = 36
  // - i, and its permutation entry is 36 - i too.
  for (int i = 0; i < 37; ++i) many.insert(many.end(), {double(36 - i), double(i)});
  ZQ_Ref<KOF_Unsigned_Array> order(QuorvelCodeTableData::QC_x_sort_c_array_length(many.data(), 37));
  for (uint32_t i = 0; i < 37; ++i) {
    EXPECT_EQ(many[2 * i], double(i));
    EXPECT_EQ(many[2 * i + 1], double(36 - i));
    EXPECT_EQ(order->get_KOF_unsigned_array_elements()[i], 36 - i);
  }
}

TEST(ClientTableData, BadCallerPermutationsAreRefused) {
  // With a count of 3, the first repeats 0 and the second has an entry past the end. The third has
  // only two entries, so 2 is out of range for its own length although it would fit the count.
  const std::vector<std::vector<uint32_t>> bad = {{0, 0, 2}, {0, 1, 3}, {2, 1}};
  for (const auto &entries : bad) {
    ZQ_Ref<KOF_Unsigned_Array> permutation((new KOF_Unsigned_Array)->KOF_init());
    for (uint32_t entry : entries) KOF_unsigned_array_append(permutation.get(), entry);
    double points[] = {1, 10, 2, 20, 3, 30};
    Console_Reports reports;
    ZQPUBLIC_TableData::permuteDoubleCArrayLengthUsingPermutation(points, 3, permutation.get());
    EXPECT_EQ(reports.count(), 1u);
    // The points are untouched, so the permutation has to be checked in full before the first pair
    // moves.
    EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{1, 10, 2, 20, 3, 30}));
  }
  // A permutation shorter than the count reorders only its own length.
  ZQ_Ref<KOF_Unsigned_Array> shorter((new KOF_Unsigned_Array)->KOF_init());
  // Entries 1, 0 swap the first two pairs. The third pair lies beyond the permutation's length and
  // stays at (3,30).
  KOF_unsigned_array_append(shorter.get(), 1);
  KOF_unsigned_array_append(shorter.get(), 0);
  double points[] = {1, 10, 2, 20, 3, 30};
  QuorvelCodeTableData::QC_permute_c_array_length_using_permutation(points, 3, shorter.get());
  EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{2, 20, 1, 10, 3, 30}));
}

TEST(ClientTableData, NumberColumnReadsElementTexts) {
  ZQ_Autorelease_Scope scope;
  auto table = zqt_client_table<ZQT_Code_Numbers>();
  table->cells = {"1.5", "x", nullptr};
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
  // A leftover value: the copy must clear the array first, or the length below would be 4 and 99
  // would sit at index 0.
  KOF_double_array_append(values.get(), 99);
  table->HK_copy_column_double_values_into_at_index(values.get(), 0);
  ASSERT_EQ(values->get_KOF_length(), 3u);
  EXPECT_EQ(values->get_KOF_double_array_elements()[0], 1.5);
  // Unreadable text and a missing text both become NaN and keep their place, so later rows do not
  // shift. The check uses isnan because NaN never compares equal, even to itself.
  EXPECT_TRUE(std::isnan(values->get_KOF_double_array_elements()[1]));
  EXPECT_TRUE(std::isnan(values->get_KOF_double_array_elements()[2]));
  // The element text reaches the 8-bit copy too.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init());
  table->HK_copy_element_string(text.get(), HK_table_index(0, 0));
  EXPECT_EQ(KOF_text(text.get()), "1.5");
}

TEST(ClientTableData, BracketsClearModesAndPresentation) {
  auto code = zqt_client_table<ZQT_Code_Numbers>();
  code->HK_start_access(HK_TABLE_ACCESS_UPDATE);
  // Update access opens neither a select nor an edit bracket. The sum is zero only if both
  // unsigned counters are.
  EXPECT_EQ(code->selects + code->edits, 0u);
  code->HK_start_access(HK_TABLE_ACCESS_SELECT);
  EXPECT_EQ(code->selects, 1u);
  code->HK_start_access(HK_TABLE_ACCESS_EDIT);
  EXPECT_EQ(code->edits, 1u);
  code->HK_clear_data(HK_TABLE_CHANGE_INSERT);
  // An insert change does not reach QC_clear_data here, while an empty change does. The public
  // adapter further down differs: an insert change alone calls its clearData.
  EXPECT_EQ(code->clears, 0u);
  code->HK_clear_data(HK_TABLE_CHANGE_EMPTY);
  EXPECT_EQ(code->clears, 1u);
  // Set and read through the contract's base, as the cell editors do.
  HK_Table_Data_Source *as_source = code.get();
  as_source->set_HK_element_presentation(2);
  // The chart-code adapter ignores the value and keeps answering 0, whereas the public adapter
  // stores the 2 it is given.
  EXPECT_EQ(as_source->get_HK_element_presentation(), 0u);

  auto plain = zqt_client_table<ZQT_Public_Counts>();
  plain->HK_clear_data(HK_TABLE_CHANGE_INSERT);
  EXPECT_EQ(plain->clears, 1u);
  plain->set_HK_element_presentation(2);
  EXPECT_EQ(plain->get_HK_element_presentation(), 2u);
}

TEST(ClientTableData, PublicNamesAreSendable) {
  auto plain = zqt_client_table<ZQPUBLIC_TableData>();
  // A selector name matches only in full, with one colon for each argument, so a method renamed or
  // given another argument fails here.
  for (const char *name : {"columnsFitType", "descriptionStringForIndex:", "clearData",
                           "decodeColumnsFromString:rowLength:columnLength:isTransposed:"})
    EXPECT_TRUE(plain->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  auto code = zqt_client_table<QuorvelCodeTableData>();
  for (const char *name : {"QC_columns_fit_type", "QC_description_string_for_index:",
                           "QC_replace_element_at_table_index:with_c_string:length:"})
    EXPECT_TRUE(code->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

TEST(ClientTableData, ArchiveReadsBackTheSameClass) {
  Shared_Facility_Scope facility;
  for (ZQ_Root *root : {static_cast<ZQ_Root *>((new QuorvelCodeTableData)->KOF_init()),
                        static_cast<ZQ_Root *>((new ZQPUBLIC_TableData)->KOF_init())}) {
    // Takes over the reference made in the list above, so each object is freed at the end of its
    // own pass.
    ZQ_Ref<ZQ_Root> original(root);
    ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
    coder->KOT_encode_root_object(root);
    ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init());
    // The encoded bytes are copied into a string of their own, and a second coder reads that
    // string, so nothing decoded can come from the writer's state.
    archive->KOF_copy_contents_of(coder->get_KOT_encoding());
    ZQ_Ref<KOT_Binary_Dictionary_Coder> reader((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
        0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_COPY)));
    ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, archive.get()));
    ASSERT_NE(back.get(), nullptr);
    // Compares the class records by pointer. The contents are not compared, only that the archive
    // names the right class and that class can be built again.
    EXPECT_EQ(back->get_KOF_class(), root->get_KOF_class());
  }
}
