// The row store: flushing (end marks, elapsed times, ring), the flush
// thread's pause, time-window look-ups, archives; the backup files that
// restore an interrupted run.
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "engine/tests/support/hk_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Archives through the text or binary dictionary coder (only listed
// classes are made) and back.
namespace part_test {
// The values are stored unchanged as the coder's encoding_type in new_coder, so the numbers are
// part of the contract and not a free choice.
enum Format : uint32_t { TEXT = 0, BINARY = 1 };
// The keys are kept beside the bytes so that one has() check serves both formats; searching the
// bytes would depend on how each format writes a key.
struct Archive {
  std::string bytes;
  std::vector<std::string> keys;
  bool has(const std::string &k) const { return std::find(keys.begin(), keys.end(), k) != keys.end(); }
};
// The caller owns the coder that comes back; encode and decode each hand it straight to a ZQ_Ref.
// Any format other than TEXT gives the binary coder.
KOT_Dictionary_Coder *new_coder(uint32_t format) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  // decode gives the coder no object to fill, so the object has to be made from the class named in
  // the archive.
  o.does_decode_class = 1;
  o.security_type = 2;
  if (format == TEXT) return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}
Archive encode(ZQ_Root *object, uint32_t format) {
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(format));
  c->KOT_encode_root_object(object);
  Archive a;
  // The explicit length matters for the binary format, where a zero byte may stand in the middle
  // and a plain C string copy would stop there.
  a.bytes.assign(c->encoding->characters, c->encoding->length);
  // The keys are read after the root object is encoded, since the coder learns them while it
  // encodes.
  for (uint32_t i = 0; i < c->get_KOT_key_count(); ++i) a.keys.push_back(KOF_text(c->KOT_key_at(i)));
  return a;
}
// The coder and the string are released on return, while the decoded object lives on and belongs
// to the caller, who puts it in a ZQ_Ref.
ZQ_Root *decode(const std::string &bytes, uint32_t format) {
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(format));
  ZQ_Ref<KOF_String> s(KOF_new_string(bytes));
  return c->KOT_decode_root_object_from_string(nullptr, s.get());
}
}  // namespace part_test

// A store with `channels` channels and a plain source to hand rows in.
struct Rows {
  HK_Backstore_Row_Store *store;
  HK_Data_Source *source;
  // A ring_capacity of 0 means no ring: the capacity is left alone and the ring flag is set to 0.
  // Store and source must get the same channel count, because add() loops over the store's count
  // while it writes into the source's samples.
  explicit Rows(uint32_t channels, uint32_t ring_capacity = 0) {
    // The maximum is fixed at 8 whatever the test asks for, so channels must not exceed it.
    store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(8);
    store->set_HK_channel_count(channels);
    if (ring_capacity) store->set_HK_ring_capacity(ring_capacity);
    store->set_HK_is_ring(ring_capacity ? 1 : 0);
    source = (new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0);
    source->set_HK_channel_count(channels);
  }
  // The source was built over the store, so it is let go first.
  ~Rows() {
    source->KOF_release();
    store->KOF_release();
  }
  // Fills the one shared source and hands it over. Channel c gets value + c, so a value of 40 on
  // two channels is stored as 40 and 41. The row shows up in times() and states() only after a
  // flush, which the tests call themselves or leave to the flush thread.
  void add(double time, uint32_t state = HK_ROW_ORDINARY, double value = 0) {
    source->sample_time = time;
    source->row_state = static_cast<int32_t>(state);
    for (uint32_t c = 0; c < store->channel_count; ++c) source->sample_values[c] = value + c;
    store->HK_add_row_from_source(source);
  }
  // These copies are in storage order, not time order: once a ring has wrapped, the newest row can
  // stand before the oldest.
  std::vector<double> times() const { return {store->times->elements, store->times->elements + store->times->length}; }
  std::vector<uint32_t> states() const {
    return {store->row_states->elements, store->row_states->elements + store->row_states->length};
  }
  std::vector<double> elapsed() const {
    return {store->elapsed_times->elements, store->elapsed_times->elements + store->elapsed_times->length};
  }
};

// A file that cannot be opened gives the same empty string as an empty file, so a test that
// expects an empty file checks separately that it exists.
std::string bytes_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record of the backup format.
std::string record(int32_t state, double time, std::vector<double> values) {
  // The length is the header plus 8 bytes for each channel, which makes 28 bytes for two channels
  // and 20 for one. The tests below use these sizes as literals.
  std::string r(HK_BACKUP_RECORD_HEADER + 8 * values.size(), '\0');
  std::memcpy(&r[0], &state, 4);
  // The time starts at byte 4, directly after the state, where a double is not aligned; memcpy
  // writes it without needing alignment. The channel values follow from byte 12.
  std::memcpy(&r[4], &time, 8);
  for (size_t i = 0; i < values.size(); ++i) std::memcpy(&r[12 + 8 * i], &values[i], 8);
  return r;
}

// The index counts from zero and length is the size of a whole record: index 3 with length 20
// reads the four bytes from offset 60. The bytes must hold that many records.
int32_t state_of_record(const std::string &bytes, size_t index, size_t length) {
  int32_t s = 0;
  std::memcpy(&s, bytes.data() + index * length, 4);
  return s;
}

// Opening truncates an existing file, and the temporary stream closes at the end of the statement,
// so the bytes are written out before the caller's next step.
void write_file(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The caller owns the returned file. Only the local reference to the path string is given up here,
// after the setter has had it.
KOF_File *file_at(const std::string &path) {
  auto *f = (new KOF_File)->KOF_init();
  KOF_String *p = KOF_new_string(path);
  f->set_KOF_path(p);
  p->KOF_release();
  return f;
}

// A file set over the store for the base path.
HK_Backstore_File_Set *file_set(HK_Backstore_Row_Store *store, const std::string &base) {
  // The base path carries no suffix; the set adds its own, such as "_1.zqidaq" for data and
  // ".zqidaq_index" and ".zqidaq_state" for the markers. The caller owns the set.
  auto *set = (new HK_Backstore_File_Set)->HK_init_with_data_repository_threaded(store, 0);
  ZQ_Ref<KOF_File> f(file_at(base));
  set->HK_set_base_path_from_file(f.get());
  return set;
}

}  // namespace

// An end row is a mark and not a stored sample. Flushed together with row 1, the end row at time 2
// disappears and row 1 takes its state. Flushed alone, the end row at 5 has no row before it in
// its batch, so the mark goes to row 4, which an earlier flush had stored.
TEST(RowStoreFlush, EndMarksMoveBackAndALoneEndRowMarksTheNewestStoredRow) {
  Rows r(1);
  r.add(1);
  r.add(2, HK_ROW_LAST);
  r.store->HK_flush_under_lock();
  EXPECT_EQ(r.states(), (std::vector<uint32_t>{HK_ROW_LAST}));
  EXPECT_EQ(r.times(), (std::vector<double>{1}));

  r.add(3);
  r.add(4);
  r.store->HK_flush_under_lock();
  r.add(5, HK_ROW_LAST);
  r.store->HK_flush_under_lock();
  EXPECT_EQ(r.times(), (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(r.states(), (std::vector<uint32_t>{HK_ROW_LAST, HK_ROW_ORDINARY, HK_ROW_LAST}));
  // The lone end row counts as flushed although it added no stored row.
  EXPECT_EQ(r.store->last_flush_count, 1u);
}

// Elapsed time adds up the steps between rows but skips the step that follows an end mark. The
// rows 1, 3, 5 give the same numbers, the jump from 5 to 10 adds nothing, and 11 adds one second
// to reach 6.
TEST(RowStoreFlush, ElapsedTimesStandStillAcrossTheEndOfARun) {
  Rows r(1);
  r.add(1);
  r.add(3);
  r.add(5, HK_ROW_ORDINARY);
  r.store->HK_flush_under_lock();
  // The mark is put on a row that is already stored, so the next flush has to look at the state of
  // the last stored row and not only at its own batch.
  r.store->HK_set_last_row_state(HK_ROW_LAST);
  r.add(10);
  r.add(11);
  r.store->HK_flush_under_lock();
  EXPECT_EQ(r.elapsed(), (std::vector<double>{1, 3, 5, 5, 6}));
  // Recomputed from scratch the same.
  r.store->HK_recompute_elapsed_times();
  EXPECT_EQ(r.elapsed(), (std::vector<double>{1, 3, 5, 5, 6}));
  EXPECT_EQ(r.store->last_elapsed, 6);
}

// With recording off a flush still takes the row in, but only the current time and values change;
// the stored arrays stay empty.
TEST(RowStoreFlush, WithoutRecordingOnlyTheSnapshotFollows) {
  Rows r(2);
  r.store->set_HK_is_recording(0);
  r.add(7, HK_ROW_ORDINARY, 40);
  r.store->HK_flush_under_lock();
  EXPECT_TRUE(r.times().empty());
  EXPECT_EQ(r.store->get_HK_sample_time(), 7);
  EXPECT_EQ(r.store->get_HK_sample_values()[1], 41);
  // The pair holds the first and last position, both included, so (0, 0) by itself does not tell
  // an empty store from a window on position 0. The length of times decides.
  EXPECT_EQ(r.store->get_HK_index_range(), KOF_make_range(0, 0));
}

// Rows 1 to 4 fill positions 0 to 3, then 5 and 6 overwrite positions 0 and 1.
TEST(RowStoreRing, SixRowsInARingOfFourKeepTheNewestAndWrap) {
  Rows r(2, 4);
  for (int t = 1; t <= 6; ++t) {
    r.add(t, HK_ROW_ORDINARY, 10 * t);
    r.store->HK_flush_under_lock();
  }
  EXPECT_EQ(r.times(), (std::vector<double>{5, 6, 3, 4}));
  // In a full ring this index is both the next position to be written and the position of the
  // oldest row, here row 3.
  EXPECT_EQ(r.store->ring_index, 2u);
  EXPECT_EQ(r.store->get_HK_index_range(), KOF_make_range(2, 1));
  // Position 1 holds the sixth row, whose second channel is 10 * 6 + 1.
  EXPECT_EQ(r.store->channel_arrays[1]->elements[1], 61);
  // The range follows the ring order from oldest to newest. Taking the first and last array
  // elements would give 5 and 4.
  HK_Time_Range range = r.store->get_HK_time_range();
  EXPECT_EQ(range.first, 3);
  EXPECT_EQ(range.last, 6);
  // Windows as storage positions: across the wrap the last is below the first.
  struct Case {
    double a, b;
    uint32_t first, last;
  } cases[] = {
      {4.5, 5.5, 3, 1},  // 4 (position 3) to 6 (position 1) covers it
      {3.5, 4.5, 2, 0},  // 3 to 5
      {0, 100, 2, 1},    // clipped to the oldest and newest rows
      {5, 6, 0, 1},
      {3, 3, 2, 2},
  };
  // Limits that fall between rows widen to the neighbouring rows, but a limit that equals a stored
  // time does not: 5 to 6 stays at positions 0 and 1, and 3 to 3 is position 2 alone.
  for (const Case &c : cases)
    EXPECT_EQ(r.store->HK_index_range_for_times_to(c.a, c.b), KOF_make_range(c.first, c.last)) << c.a << ".." << c.b;
  // The newest row is marked in place.
  r.store->HK_set_last_row_state(HK_ROW_LAST);
  EXPECT_EQ(r.states()[1], HK_ROW_LAST);
}

// The pause depends only on the previous pause and the number of rows just flushed: 1500 rows
// halve it, 5 double it and 500 leave it as it is.
TEST(RowStoreFlush, ThePauseHalvesUnderLoadAndDoublesWhenIdleWithinItsBounds) {
  std::vector<std::pair<uint32_t, uint32_t>> steps = {
      {1500, 50000}, {1500, 25000}, {1500, 12500}, {5, 25000}, {5, 50000}, {5, 100000}, {5, 100000}, {500, 100000}};
  // Starting at the maximum, the first halving must give 50000, so the table holds only while the
  // maximum is 100000. The two steps of 5 rows that both expect 100000 show the upper bound.
  uint32_t u = HK_FLUSH_INTERVAL_MAXIMUM;
  for (auto [rows, expected] : steps) {
    u = HK_next_flush_interval(u, rows);
    EXPECT_EQ(u, expected) << rows;
  }
  // Twenty halvings would bring 100000 below 1, so the loop surely ends at the lower bound.
  for (int i = 0; i < 20; ++i) u = HK_next_flush_interval(u, 5000);
  EXPECT_EQ(u, HK_FLUSH_INTERVAL_MINIMUM);
  EXPECT_EQ(HK_next_flush_interval(1500, 2000), HK_FLUSH_INTERVAL_MINIMUM);
  // 2002 halves to 1001, which is kept, while 1500 would halve to 750 and is raised to the
  // minimum. The pair pins the minimum between those two results.
  EXPECT_EQ(HK_next_flush_interval(2002, 2000), 1001u);
}

// The rows are added while the flush thread runs, so they may arrive in any number of flushes; the
// test relies only on the total and on at least one flush having held a row.
TEST(RowStoreFlush, TheFlushThreadStoresRowsAndEndsWithTheStore) {
  Rows r(1);
  r.store->HK_start_flush_thread();
  r.store->HK_start_flush_thread();  // once only
  for (int t = 0; t < 3000; ++t) r.add(t);
  for (int i = 0; i < 500; ++i) {
    {
      // The lock is held just for the look at the length and is dropped before the sleep, since
      // the flush thread needs it to store rows. The break releases it as well.
      hk_acquisition::Lock_Hold hold(r.store->flush_lock);
      if (r.store->times->length == 3000) break;
    }
    KOF_sleep_for_time(0, 2000000);
  }
  // Destroyed before r, because it is declared later, so the lock is free again when the store is
  // released and its thread has to end.
  hk_acquisition::Lock_Hold hold(r.store->flush_lock);
  // If the polls run out first, the test fails here with the length reached so far and does not
  // hang.
  EXPECT_EQ(r.store->times->length, 3000u);
  EXPECT_GE(r.store->largest_flush_count, 1u);
}

TEST(RowStoreArchive, RoundTripsAndRefusesCountsThatDoNotAgree) {
  Shared_Facility_Scope facility;
  Rows r(2, 4);
  for (int t = 1; t <= 6; ++t) {
    r.add(t, HK_ROW_ORDINARY, t);
    r.store->HK_flush_under_lock();
    // Row 3 gets its mark right after it was stored, while it is still the newest. It ends up at
    // position 2, the oldest row left in the ring.
    if (t == 3) r.store->HK_set_last_row_state(HK_ROW_LAST);
  }
  for (uint32_t format : {part_test::TEXT, part_test::BINARY}) {
    part_test::Archive a = part_test::encode(r.store, format);
    for (const char *k : {"row_states", "times", "maximum_channels", "channel_count", "channel_arrays", "ring_index"})
      EXPECT_TRUE(a.has(k)) << k;
    ZQ_Ref<ZQ_Root> back(part_test::decode(a.bytes, format));
    auto *store = dynamic_cast<HK_Backstore_Row_Store *>(back.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->channel_count, 2u);
    EXPECT_EQ(store->ring_index, 2u);
    EXPECT_EQ(store->times->length, 4u);
    EXPECT_EQ(store->channel_arrays[1]->elements[0], 6);
    EXPECT_EQ(store->get_HK_index_range(), KOF_make_range(2, 1));
    // Elapsed recomputed from the oldest row (3, which ended a run).
    EXPECT_EQ(store->elapsed_times->elements[2], 3);
    // Row 4 follows the end mark on row 3, so its step of one second is not counted and it stands
    // at 3 too.
    EXPECT_EQ(store->elapsed_times->elements[3], 3);
  }
  // A ring index beyond the rows, and a channel count beyond the maximum.
  std::string text = part_test::encode(r.store, part_test::TEXT).bytes;
  // Each pair replaces exact text of the archive, tabs included, so a change in the text coder's
  // layout makes the search below fail first. The third pair drops one number, which leaves one
  // array with three elements beside others with four.
  for (auto [from, to] : {std::pair<std::string, std::string>{"ring_index = \t2;", "ring_index = \t9;"},
                          {"channel_count = \t2;", "channel_count = \t99;"},
                          {"{5, 6, 3, 4};\n\t\t};", "{5, 6, 3};\n\t\t};"}}) {
    std::string lie = text;
    size_t at = lie.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    lie.replace(at, from.size(), to);
    Console_Reports reports;
    ZQ_Ref<ZQ_Root> back(part_test::decode(lie, part_test::TEXT));
    auto *store = dynamic_cast<HK_Backstore_Row_Store *>(back.get());
    // Refused counts do not make the decoding fail: a store still comes back, emptied, with at
    // least one report.
    ASSERT_NE(store, nullptr);
    EXPECT_GE(reports.count(), 1u) << to;
    EXPECT_EQ(store->times->length, 0u);
    EXPECT_EQ(store->get_HK_index_range(), KOF_make_range(0, 0));
    // An emptied store must still take a flush, with no leftover of the refused ring index or
    // channel count in its way.
    store->HK_flush_under_lock();
  }
}

TEST(BackstoreFiles, AFirstStartMakesAnEmptyFileAndMarksTheIndex) {
  ZQ_Temporary_Folder folder{"zq_backstore"};
  std::string base = folder.file("run");
  Rows r(2);
  ZQ_Ref<HK_Backstore_File_Set> set(file_set(r.store, base));
  // Without any marker file the state reads as none, before the backup has been started.
  EXPECT_EQ(set->get_HK_backup_state(), HK_BACKUP_NONE);
  testing::internal::CaptureStdout();
  r.store->HK_start_backup_with_file_set(set.get());
  // There is no earlier run to replay, so the start prints neither the warning nor the
  // inconsistency message.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(std::filesystem::exists(base + "_1.zqidaq"));
  EXPECT_EQ(bytes_of(base + "_1.zqidaq"), "");
  EXPECT_EQ(HK_read_backup_marker(base + ".zqidaq_index", 0, nullptr), 1);
  EXPECT_EQ(HK_read_backup_marker(base + ".zqidaq_state", 0, nullptr), HK_BACKUP_FINISHED);

  // Rows go to the data file; a lone end row rewrites the newest record.
  r.add(1, HK_ROW_ORDINARY, 1);
  r.add(2, HK_ROW_ORDINARY, 2);
  r.store->HK_flush_under_lock();
  r.add(3, HK_ROW_LAST);
  r.store->HK_flush_under_lock();
  std::string data = bytes_of(base + "_1.zqidaq");
  ASSERT_EQ(data.size(), 2 * 28u);
  // Only the state of the record changes. The end row came with time 3 and its own values, but the
  // record keeps time 2 and the values 2 and 3 of the row it marks.
  EXPECT_EQ(data.substr(28), record(HK_ROW_LAST, 2, {2, 3}));
  EXPECT_EQ(state_of_record(data, 0, 28), HK_ROW_ORDINARY);
  EXPECT_EQ(r.states(), (std::vector<uint32_t>{HK_ROW_ORDINARY, HK_ROW_LAST}));
}

TEST(BackstoreFiles, AHalfRecordIsReportedAfterTheWholeOnesAreReplayed) {
  ZQ_Temporary_Folder folder{"zq_backstore"};
  std::string base = folder.file("run");
  // The states are written as plain numbers, 2 for an ordinary row and 1 for the last row of a
  // run. The fourth record is cut after 9 of its 28 bytes, inside its time.
  write_file(base + "_1.zqidaq",
             record(2, 10, {1, 2}) + record(1, 11, {3, 4}) + record(2, 20, {5, 6}) + record(2, 21, {7, 8}).substr(0, 9));
  // A finished state keeps the unfinished-replay warning out of the output, which is compared as a
  // whole below.
  HK_write_backup_marker(base + ".zqidaq_state", HK_BACKUP_FINISHED);
  Rows r(2);
  ZQ_Ref<HK_Backstore_File_Set> set(file_set(r.store, base));
  testing::internal::CaptureStdout();
  r.store->HK_start_backup_with_file_set(set.get());
  std::string out = testing::internal::GetCapturedStdout();
  // The reported name ends in "~" because the old file is moved aside before it is read, which
  // frees the plain name for the new backup. The count is the number of whole records before the
  // broken one.
  EXPECT_EQ(out, "Backstore inconsistency error (9/28 read) at count 3 with file: " + base + "_1.zqidaq~\n");
  EXPECT_EQ(r.times(), (std::vector<double>{10, 11, 20}));
  EXPECT_EQ(r.states(), (std::vector<uint32_t>{HK_ROW_ORDINARY, HK_ROW_LAST, HK_ROW_ORDINARY}));
  // The pause after the end row is left out.
  EXPECT_EQ(r.elapsed(), (std::vector<double>{10, 11, 11}));
  // Replayed rows reach the new backup; the rotated files are gone.
  EXPECT_EQ(bytes_of(base + "_1.zqidaq").size(), 3 * 28u);
  EXPECT_FALSE(std::filesystem::exists(base + "_1.zqidaq~"));
}

TEST(BackstoreFiles, AnUnfinishedReplayWarnsAndTheOlderGenerationComesFirst) {
  ZQ_Temporary_Folder folder{"zq_backstore"};
  // A base path of 3000 bytes, in folders of 200-byte names.
  std::string base = folder.path();
  // Each round adds 201 bytes, a slash and 200 letters, and stops while there is still room for a
  // last name. That name is then at most 200 bytes long before the suffixes.
  while (base.size() + 201 < 3000) {
    base += "/" + std::string(200, 'b');
    std::filesystem::create_directory(base);
  }
  // The size on the right is read before the append, and the extra 1 pays for the slash, so the
  // result is exactly 3000 bytes.
  base += "/" + std::string(3000 - base.size() - 1, 'r');
  ASSERT_EQ(base.size(), 3000u);
  // The run before the crash was moved aside and never replayed; the run
  // during the crash wrote its own file.
  write_file(base + "_1.zqidaq~", record(2, 1, {1}) + record(1, 2, {2}));
  write_file(base + "_1.zqidaq", record(2, 5, {5}));
  // This is the state a run leaves behind when it ends in the middle of a replay.
  HK_write_backup_marker(base + ".zqidaq_state", HK_BACKUP_REPLAYING);
  Rows r(1);
  ZQ_Ref<HK_Backstore_File_Set> set(file_set(r.store, base));
  EXPECT_EQ(set->get_HK_backup_state(), HK_BACKUP_REPLAYING);
  testing::internal::CaptureStdout();
  r.store->HK_start_backup_with_file_set(set.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Backup not in finish state.\n");
  // Rows 1 and 2 come from the file that had already been moved aside, row 5 from the current one.
  // Reading them the other way round would put the times out of order.
  EXPECT_EQ(r.times(), (std::vector<double>{1, 2, 5}));
  EXPECT_EQ(r.states(), (std::vector<uint32_t>{HK_ROW_ORDINARY, HK_ROW_LAST, HK_ROW_ORDINARY}));
  EXPECT_EQ(HK_read_backup_marker(base + ".zqidaq_state", 0, nullptr), HK_BACKUP_FINISHED);
  // Both suffixes are checked because a "~" file was already there when this start moved the
  // current file aside.
  for (const char *gone : {"_1.zqidaq~", "_1.zqidaq~~"}) EXPECT_FALSE(std::filesystem::exists(base + gone)) << gone;

  set->HK_remove_all_backups();
  for (const char *gone : {"_1.zqidaq", ".zqidaq_index", ".zqidaq_state"})
    EXPECT_FALSE(std::filesystem::exists(base + gone)) << gone;
  // With the state marker deleted the set answers as it did before the first start.
  EXPECT_EQ(set->get_HK_backup_state(), HK_BACKUP_NONE);
}

TEST(BackstoreFiles, RingBackupsSwitchFilesAndReplayTheOlderFileFirst) {
  ZQ_Temporary_Folder folder{"zq_backstore"};
  std::string base = folder.file("ring");
  {
    // The inner block ends the first store and its file set before a second pair opens the same
    // files.
    Rows r(1, 3);
    ZQ_Ref<HK_Backstore_File_Set> set(file_set(r.store, base));
    r.store->HK_start_backup_with_file_set(set.get());
    testing::internal::CaptureStderr();
    // With one channel a record is 20 bytes. The first file takes rows 1 to 4 and the second takes
    // 5 and 6, so between them they cover more than the three rows of the ring.
    for (int t = 1; t <= 6; ++t) {
      r.add(t, HK_ROW_ORDINARY, t);
      r.store->HK_flush_under_lock();
      // Right after the switch to "_2" the newest record is still in "_1".
      if (t == 4) {
        r.add(4.5, HK_ROW_LAST);
        r.store->HK_flush_under_lock();
      }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(state_of_record(bytes_of(base + "_1.zqidaq"), 3, 20), HK_ROW_LAST);
    EXPECT_EQ(HK_read_backup_marker(base + ".zqidaq_index", 0, nullptr), 2);
    // Four records, not five: the end row at 4.5 only changed the state of the record of row 4.
    EXPECT_EQ(bytes_of(base + "_1.zqidaq").size(), 4 * 20u);
    EXPECT_EQ(bytes_of(base + "_2.zqidaq").size(), 2 * 20u);
  }
  Rows r(1, 3);
  ZQ_Ref<HK_Backstore_File_Set> set(file_set(r.store, base));
  r.store->HK_start_backup_with_file_set(set.get());
  // "_1" (1..4) before "_2" (5, 6); the ring keeps the newest three.
  EXPECT_EQ(r.store->get_HK_time_range().first, 4);
  // All six rows are replayed into a ring of three, so the result is right only if the older file
  // goes first; otherwise rows 5 and 6 would be the ones overwritten.
  EXPECT_EQ(r.store->get_HK_time_range().last, 6);
}
