// The channel-value export: the row store's rows oldest first, the marked
// columns only, and the file written whole.
#include "daq_editors/inspectors/acqr_channel_value_export.h"

#include "daq/records/zdaq_graph_output_records.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// mark() chooses the columns in the record and text() runs the export on record and store, so a
// test is one mark() followed by one comparison.
struct ExportFixture : ::testing::Test {
  HK_Backstore_Row_Store *store = nullptr;
  ZDAQ_DAQ_Graph_Image_Output_Preferences *record = nullptr;
  void SetUp() override {
    // Two channels, five rows that wrapped: the oldest row sits at storage
    // position 3. Row k (oldest first) has time 100 + k, channel 0 = 10 k,
    // channel 1 = -k.
    store = (new HK_Backstore_Row_Store)->HK_init_with_column_count(2);
    store->HK_prepare_channels_named(nullptr);
    const uint32_t order[5] = {2, 3, 4, 0, 1};  // storage position → row
    for (uint32_t p = 0; p < 5; ++p) {
      double k = order[p];
      store->get_HK_times()->KOF_double_array_append_element(100 + k);
      store->get_HK_channel_arrays()[0]->KOF_double_array_append_element(10 * k);
      // For the oldest row this is negative zero, since k is the double 0. The expected text is a
      // plain 0, so the export must not print a minus sign there.
      store->get_HK_channel_arrays()[1]->KOF_double_array_append_element(-k);
    }
    store->set_HK_is_ring(1);
    // Names the position that received row 0 in the order table, which is where the export has to
    // begin.
    store->set_HK_ring_index(3);
    record = (new ZDAQ_DAQ_Graph_Image_Output_Preferences)->ZDAQ_init_with_owner(nullptr);
  }
  void TearDown() override {
    record->KOF_release();
    store->KOF_release();
  }
  void mark(uint8_t index, uint8_t time, uint32_t format, std::initializer_list<uint32_t> channels) {
    record->set_ZDAQ_index_export_state(index);
    record->set_ZDAQ_second_export_state(time);
    record->set_ZDAQ_second_export_format_type(format);
    KOF_Unsigned_Array *states = record->get_ZDAQ_channel_export_states();
    // All channels are cleared first, so a case does not inherit the marks of the one before. The
    // channel numbers index the array unchecked and must lie within its length, 15 being the
    // largest used.
    for (uint32_t i = 0; i < states->length; ++i) states->elements[i] = 0;
    for (uint32_t c : channels) states->elements[c] = 1;
  }
  std::string text() {
    KOF_String *s = (new KOF_String)->KOF_init();
    ACQR_make_channel_value_text(record, store, s);
    // The character pointer may be null for an empty result, and a std::string must not be built
    // from null, hence the empty literal. The copy is taken before the string is released.
    std::string out(s->get_KOF_characters() ? s->get_KOF_characters() : "", s->get_KOF_length());
    s->KOF_release();
    return out;
  }
};

// Format 1 writes the stored time (100, 101, ...) and format 2 the seconds since the oldest row
// (0, 1, ...). The index also counts from the oldest row, and a tab stands between columns but not
// after the last.
TEST_F(ExportFixture, RowsComeOldestFirstWithOnlyTheMarkedColumns) {
  struct Case {
    uint8_t index, time;
    uint32_t format;
    std::initializer_list<uint32_t> channels;
    const char *expected;
  } cases[] = {
      {0, 1, 2, {0}, "0\t0\n1\t10\n2\t20\n3\t30\n4\t40\n"},
      {1, 1, 1, {}, "0\t100\n1\t101\n2\t102\n3\t103\n4\t104\n"},
      {0, 0, 2, {1}, "0\n-1\n-2\n-3\n-4\n"},
      {1, 0, 2, {0, 1}, "0\t0\t0\n1\t10\t-1\n2\t20\t-2\n3\t30\t-3\n4\t40\t-4\n"},
      // Nothing marked, or only channels the store does not have: empty.
      {0, 0, 2, {}, ""},
      {0, 0, 2, {5, 15}, ""},
  };
  for (const Case &c : cases) {
    mark(c.index, c.time, c.format, c.channels);
    EXPECT_EQ(text(), c.expected) << int(c.index) << int(c.time) << c.format;
  }
}

TEST_F(ExportFixture, DatesAreWrittenInLocalTime) {
  // The expected text is in UTC, and tzset makes the C library take up the changed variable. The
  // setting stays for the rest of the process.
  setenv("TZ", "UTC", 1);
  tzset();
  // 365 days after the start of 1970 is 1 January 1971, as 1970 was no leap year; 3661.5 seconds
  // more is 01:01:01 and a half, whose fraction is dropped.
  store->get_HK_times()->elements[3] = 86400.0 * 365 + 3661.5;  // the oldest row
  mark(0, 1, 3, {});
  // One date line is 19 characters and its newline, so 20 characters compare the first row alone.
  EXPECT_EQ(text().substr(0, 20), "01/01/1971 01:01:01\n");
}

TEST_F(ExportFixture, TheFileIsWrittenWholeAndAFailedWriteIsOneConsoleLine) {
  // A writable array, because mkdtemp puts the chosen name in place of the X characters.
  char folder[] = "/tmp/acqr_export_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  mark(0, 1, 1, {});
  const std::string good = std::string(folder) + "/values.txt";
  // Its parent folder is never made, so the file cannot be created and the write has to fail.
  const std::string bad = std::string(folder) + "/missing/values.txt";
  KOF_String *path = (new KOF_String)->KOF_init();
  path->KOF_append_characters_length(good.data(), uint32_t(good.size()));
  EXPECT_EQ(ACQR_write_channel_value_file(record, store, path), 1);
  std::ifstream in(good);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "100\n101\n102\n103\n104\n");
  // Emptied first, as the next call appends and would otherwise join the second path to the first.
  path->KOF_remove_all_elements();
  path->KOF_append_characters_length(bad.data(), uint32_t(bad.size()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ACQR_write_channel_value_file(record, store, path), 0);
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, std::string(ACQR_EXPORT_WRITE_FAILURE) + bad + "\n");
  path->KOF_release();
  // The file goes before the folder, because rmdir removes only an empty one.
  std::remove(good.c_str());
  rmdir(folder);
}

}  // namespace
