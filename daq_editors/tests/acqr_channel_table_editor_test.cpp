// The strip chart's data table: the row store shown oldest row first and
// the table written back in its order.
#include "daq_editors/inspectors/acqr_channel_table_editor.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/parts/hk_class_information.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "engine/tables/hk_table_group_cells.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The store and the editor are held by plain pointers, each with the reference its creation gave,
// and TearDown drops both. column() copies what the editor's table holds and stored() copies a
// store array, so tests compare whole columns by value.
struct ChannelTableFixture : ::testing::Test {
  HK_Backstore_Row_Store *store = nullptr;
  ACQR_Channel_Table_Editor *editor = nullptr;
  void SetUp() override {
    // Ten rows in two channels that wrapped: the oldest row sits at storage
    // position 3. Row k (oldest first) has time 50 + k, channel 0 = k,
    // channel 1 = 100 + k.
    store = (new HK_Backstore_Row_Store)->HK_init_with_column_count(2);
    store->HK_prepare_channels_named(nullptr);
    for (uint32_t p = 0; p < 10; ++p) {
      // Turns a storage position into its row: position 3 gives (3 + 7) % 10 = 0, the oldest,
      // position 9 gives 6, and positions 0 to 2 give 7 to 9, the newest. Appending in storage
      // order thus builds the wrapped layout directly.
      const double k = (p + 7) % 10;
      store->get_HK_times()->KOF_double_array_append_element(50 + k);
      store->get_HK_row_states()->KOF_unsigned_array_append_element(2);
      store->get_HK_channel_arrays()[0]->KOF_double_array_append_element(k);
      store->get_HK_channel_arrays()[1]->KOF_double_array_append_element(100 + k);
    }
    store->set_HK_is_ring(1);
    // Must agree with the shift used above: 3 is the position that received row 0. Another index
    // would make the table start at a row that is not the oldest, and the expected columns would
    // no longer hold.
    store->set_HK_ring_index(3);
    editor = static_cast<ACQR_Channel_Table_Editor *>((new ACQR_Channel_Table_Editor)->HKE_init_with_editor_index(nullptr, 0));
    editor->set_ACQR_row_store(store);
  }
  void TearDown() override {
    // The editor is released first, because it was handed the store and may still refer to it.
    editor->KOF_release();
    store->KOF_release();
  }
  std::vector<double> column(uint32_t c) {
    auto *array = dynamic_cast<KOF_Double_Array *>(editor->get_ACQR_table_data()->HK_column_array_at_index(c));
    // A column that is absent or does not hold doubles gives an empty vector, so the comparison
    // fails with a readable message instead of reading through a null pointer.
    return array ? std::vector<double>(array->elements, array->elements + array->length) : std::vector<double>{};
  }
  std::vector<double> stored(KOF_Double_Array *array) {
    return std::vector<double>(array->elements, array->elements + array->length);
  }
};

TEST_F(ChannelTableFixture, TheOldestStoreRowIsTableRowZeroInEveryTimeForm) {
  editor->ACQR_load_table();
  EXPECT_EQ(column(0), (std::vector<double>{50, 51, 52, 53, 54, 55, 56, 57, 58, 59}));
  EXPECT_EQ(column(1), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Store row 3 is table row 0, store row 2 table row 9.
  EXPECT_EQ(column(2).front(), store->get_HK_channel_arrays()[1]->elements[3]);
  EXPECT_EQ(column(2).back(), store->get_HK_channel_arrays()[1]->elements[2]);
  // Setting the field changes nothing in the table already built; the load that follows rebuilds
  // column 0. Times 50 to 59 then count from the first row, so 53 becomes 3.
  editor->time_format = ACQR_TABLE_TIME_FROM_FIRST_ROW;
  editor->ACQR_load_table();
  EXPECT_EQ(column(0), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  editor->time_format = ACQR_TABLE_TIME_DATE;
  // The element type follows time_format as soon as it is set, without another load. The channel
  // columns stay numbers in every time form.
  EXPECT_EQ(editor->ACQR_element_type_of_column(0), uint32_t(HK_COLUMN_TYPE_DATE));
  EXPECT_EQ(editor->ACQR_element_type_of_column(1), uint32_t(HK_COLUMN_TYPE_NUMBER));
}

TEST_F(ChannelTableFixture, WritingBackStoresTheTableInOrderAndFillsMissingChannelsWithZeros) {
  editor->ACQR_load_table();
  // A table of the time column and only the first channel, three rows.
  HK_Table_Data_Decoder *table = editor->get_ACQR_table_data();
  // Drops the second channel's column, so the write-back meets a store channel for which the table
  // has no values.
  table->HK_clear_column_at_index(HK_TABLE_CHANGE_REMOVE, 2);
  for (uint32_t c = 0; c < 2; ++c)
    dynamic_cast<KOF_Double_Array *>(table->HK_column_array_at_index(c))->KOF_truncate_to_length(3);
  auto *channel_two = dynamic_cast<KOF_Double_Array *>(table->HK_column_array_at_index(2));
  // Whether the removal leaves a column object at index 2 or not, it must hold no values here,
  // since leftovers would be written instead of zeros.
  if (channel_two) channel_two->KOF_remove_all_elements();
  editor->ACQR_write_back_table();
  // The rows are stored oldest first from position 0, so the old wrap start of 3 must go; kept, it
  // would lie past the three rows.
  EXPECT_EQ(store->get_HK_ring_index(), 0u);
  EXPECT_EQ(stored(store->get_HK_times()), (std::vector<double>{50, 51, 52}));
  EXPECT_EQ(stored(store->get_HK_channel_arrays()[0]), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(stored(store->get_HK_channel_arrays()[1]), (std::vector<double>{0, 0, 0}));
  KOF_Unsigned_Array *states = store->get_HK_row_states();
  // Stops the test here on a wrong length, because elements 0 and 2 are read next.
  ASSERT_EQ(states->length, 3u);
  EXPECT_EQ(states->elements[0], 2u);
  EXPECT_EQ(states->elements[2], 1u);
  // The store's latest sample follows the last row written: time 52 and first channel value 2.
  EXPECT_EQ(store->get_HK_sample_time(), 52);
  EXPECT_EQ(store->get_HK_sample_values()[0], 2);
  // An empty table empties the store.
  for (uint32_t c = 0; c < 3; ++c)
    if (auto *array = dynamic_cast<KOF_Double_Array *>(table->HK_column_array_at_index(c))) array->KOF_remove_all_elements();
  // Writing back with every column empty must also reset the latest sample to 0, not leave 52 and
  // 2 from the write before.
  editor->ACQR_write_back_table();
  EXPECT_EQ(store->get_HK_times()->length, 0u);
  EXPECT_EQ(store->get_HK_channel_arrays()[0]->length, 0u);
  EXPECT_EQ(store->get_HK_sample_time(), 0);
  EXPECT_EQ(store->get_HK_sample_values()[0], 0);
}

TEST_F(ChannelTableFixture, TheTableControlShowsTheStoreUnderTimeAndChannelTitles) {
  const int32_t mode = KOT_run_mode();
  // The graphic is made in run mode 1, and the mode found before is put back right after, so that
  // later code and other tests do not inherit it.
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Data_Table> graphic(
      static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  KOT_set_run_mode(mode);
  ZQ_Ref<ZQPUBLIC_DataTable> table(
      static_cast<ZQPUBLIC_DataTable *>((new ZQPUBLIC_DataTable)->init_HK_with_master(graphic.get())));
  editor->channel_table = table.get();
  editor->HKE_update_controls();
  // The control shows the editor's own table object, not a copy; both sides are compared as the
  // same base type so the addresses can match.
  EXPECT_EQ(table->get_HK_table_data(), static_cast<HK_Table_Data_Source *>(editor->get_ACQR_table_data()));
  HK_Table_Group_Cells *cells = dynamic_cast<HK_Data_Table_Draw *>(graphic->draw_part)->get_HK_header_cells();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->get_HK_column_header_prefix()->KOF_utf8_value(), "Channel ");
  EXPECT_EQ(cells->get_HK_column_header_first_number(), 0);
  EXPECT_EQ(cells->get_HK_column_header_default_mode(), uint32_t(HK_TABLE_HEADER_PREFIXED_NUMBER));
  ASSERT_GE(cells->get_HK_column_header_modes()->get_KOF_length(), 1u);
  EXPECT_EQ(cells->get_HK_column_header_modes()->KOF_unsigned_array_element_at_index(0),
            uint32_t(HK_TABLE_HEADER_CUSTOM_LABEL));
  // Looks the label list up afresh on each call, so it sees what the later refresh wrote. An empty
  // list gives an empty string.
  auto first_title = [&] {
    KOF_Widestring_List *labels = cells->get_HK_column_header_labels();
    return labels->get_KOF_length() ? labels->KOF_widestring_list_element_at_index(0)->KOF_utf8_value() : std::string();
  };
  EXPECT_EQ(first_title(), "Seconds");
  // Dates title the time column "Date"; a refresh keeps one title for it.
  editor->time_format = ACQR_TABLE_TIME_DATE;
  editor->HKE_update_controls();
  EXPECT_EQ(first_title(), "Date");
  EXPECT_EQ(cells->get_HK_column_header_labels()->get_KOF_length(), 1u);
  // The control belongs to a reference local to this test and goes when the test body ends, while
  // the editor lives until TearDown. Clearing the pointer keeps the editor from holding a dead
  // control.
  editor->channel_table = nullptr;
}

}  // namespace
