/*
 * Rows travel from a source into a pending queue, from there into parallel column arrays, and on
 * to a backup file while one is open. A source calls HK_add_row_from_source under the pending lock
 * alone; HK_flush_pending_rows empties the queue in one batch and does the slower work under the
 * flush lock its caller holds. Index queries, archiving and the elapsed-time pass depend on the
 * columns having one length and on ring_index marking the oldest slot once a ring has wrapped. A
 * backup is started after the channel count is set, because that count fixes the record length.
 * Destruction stops the flush thread before anything it uses is freed.
 */
#include "engine/acquisition/hk_backstore_row_store.h"

#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// The hand-shake between a store and its flush thread: the store asks it
// to stop and waits until it has; the thread's pauses end early on a stop.
struct HK_Flush_Thread_State {
  // Guards stop and ended. It is separate from the store's two locks, so a stop request does not
  // have to wait for a running flush pass.
  std::mutex mutex;
  // Signals both directions, the stop request and the end of the thread, so waiters test their own
  // flag and the signals use notify_all.
  std::condition_variable changed;
  bool stop = false;
  bool ended = false;
};

using hk_acquisition::Lock_Hold;
using hk_acquisition::keep;
using hk_acquisition::lock_if;
using hk_acquisition::unlock_if;

namespace {

// Archive key names, indexed by Key: the order here must match the enum, or values would be
// written and read under the wrong names.
const char *const k_keys[] = {"row_states",    "times", "maximum_channels", "channel_count", "channel_arrays",
                              "ring",          "ring_index", "ring_capacity"};
enum Key : uint32_t {
  KEY_ROW_STATES,
  KEY_TIMES,
  KEY_MAXIMUM_CHANNELS,
  KEY_CHANNEL_COUNT,
  KEY_CHANNEL_ARRAYS,
  KEY_RING,
  KEY_RING_INDEX,
  KEY_RING_CAPACITY,
  KEY_COUNT
};

// Builds the key table on first use and keeps it for the life of the process. Initialisation of a
// function-local static is thread-safe, so two first callers cannot build it twice.
KOF_String_List *row_store_keys() {
  static KOF_String_List *table = [] {
    KOF_C_String records[KEY_COUNT];
    for (uint32_t i = 0; i < KEY_COUNT; ++i)
      records[i] = KOF_C_String{k_keys[i], static_cast<uint32_t>(std::strlen(k_keys[i]))};
    return KOF_string_list_from_records(records, KEY_COUNT);
  }();
  return table;
}

KOF_String *key_at(Key k) { return row_store_keys()->elements[k]; }


KOF_Double_Array *new_doubles(uint32_t capacity) { return (new KOF_Double_Array)->KOF_init_with_capacity(capacity); }
KOF_Unsigned_Array *new_unsigneds(uint32_t capacity) {
  return (new KOF_Unsigned_Array)->KOF_init_with_capacity(capacity);
}

// A new channel array of `length` zeros (a channel that joins late keeps
// every stored array at one length).
KOF_Double_Array *new_channel_array(uint32_t length) {
  // Reserves at least the usual stored capacity, so a channel made while the store is empty can
  // take many rows before it has to grow.
  KOF_Double_Array *a = new_doubles(std::max(length, HK_STORED_ARRAY_CAPACITY));
  for (uint32_t i = 0; i < length; ++i) KOF_double_array_append(a, 0.0);
  return a;
}

// Gives the array exactly the asked length: growth appends zeros and leaves existing values alone,
// shrinking drops the tail.
void set_length_zeroed(KOF_Double_Array *a, uint32_t length) {
  uint32_t old = a->length;
  if (length > old) {
    a->KOF_ensure_capacity(length);
    for (uint32_t i = old; i < length; ++i) KOF_double_array_append(a, 0.0);
  } else {
    a->set_KOF_length(length);
  }
}

// Flushes after the line so the message appears at once even when stdout is a buffered pipe or
// file.
void say(const char *line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}


}  // namespace

// Thread entry point. The store waits for ended before it goes away, so the store pointer stays
// valid up to the last block; after that only the shared state is touched, which this runner keeps
// alive itself.
void HK_Backstore_Flush_Runner::HK_run_flush_thread(ZQ_Root *) {
  bool stop;
  {
    std::lock_guard<std::mutex> hold(state->mutex);
    stop = state->stop;
  }
  // A stop that came before the thread got going skips the loop, which would otherwise make one
  // full flush pass before noticing it.
  if (!stop) store->HK_run_flush_thread(nullptr);
  std::lock_guard<std::mutex> hold(state->mutex);
  // Set on both paths, including the skipped loop, because stop_flush_thread waits for it without
  // a timeout.
  state->ended = true;
  state->changed.notify_all();
}

ZQ_DEFINE_CLASS(HK_Backstore_Flush_Runner, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Backstore_Row_Store, ZQ_Root, {}, {})

uint32_t HK_next_flush_interval(uint32_t interval, uint32_t rows) {
  // Under steady load of more than 1000 rows a pass, 100000 goes to 50000, 25000, 12500, 6250,
  // 3125, 1562, and then 781 is raised to the floor of 1000. From 10 to 1000 rows the interval
  // stays as it is.
  if (rows > HK_FLUSH_BUSY_ROWS) {
    interval /= 2;
    if (interval <= HK_FLUSH_INTERVAL_MINIMUM) interval = HK_FLUSH_INTERVAL_MINIMUM;
  } else if (rows <= HK_FLUSH_IDLE_ROWS) {
    // Compares with half the ceiling before doubling, so the product can neither pass the ceiling
    // nor overflow: 40000 becomes 80000, while 64000 becomes 100000.
    interval = interval > HK_FLUSH_INTERVAL_MAXIMUM / 2 ? HK_FLUSH_INTERVAL_MAXIMUM : interval * 2;
  }
  return interval;
}

HK_Backstore_Row_Store *HK_Backstore_Row_Store::KOF_init() { return HK_init_with_maximum_channel_count(0); }

HK_Backstore_Row_Store *HK_Backstore_Row_Store::HK_init_with_column_count(uint32_t count) {
  // The maximum has to be set first, since set_HK_channel_count clamps to it and would otherwise
  // leave zero channels.
  HK_init_with_maximum_channel_count(count);
  set_HK_channel_count(count);
  return this;
}

// Allocates every per-channel buffer for the maximum count, while channel_count itself stays as it
// was. Channel arrays are left null and made when a flush, an archive or HK_prepare_channels_named
// first needs them.
HK_Backstore_Row_Store *HK_Backstore_Row_Store::HK_init_with_maximum_channel_count(uint32_t count) {
  ZQ_Root::KOF_init();
  maximum_channel_count = count;
  if (!pending_lock) pending_lock = (new KOF_Lock)->KOF_init();
  if (!flush_lock) flush_lock = (new KOF_Lock)->KOF_init();
  // At least one slot, because calloc of zero bytes may return null.
  uint32_t slots = count ? count : 1;
  latest_values = static_cast<double *>(calloc(slots, sizeof(double)));
  pending_snapshot_values = static_cast<double *>(calloc(slots, sizeof(double)));
  channel_arrays = static_cast<KOF_Double_Array **>(calloc(slots, sizeof(KOF_Double_Array *)));
  channel_names = static_cast<KOF_String **>(calloc(slots, sizeof(KOF_String *)));
  row_states = new_unsigneds(HK_STORED_ARRAY_CAPACITY);
  times = new_doubles(HK_STORED_ARRAY_CAPACITY);
  elapsed_times = new_doubles(HK_STORED_ARRAY_CAPACITY);
  pending_states = new_unsigneds(0);
  pending_times = new_doubles(0);
  pending_values = new_doubles(0);
  return this;
}

HK_Backstore_Row_Store::~HK_Backstore_Row_Store() {
  // Comes first: the flush thread uses the files, arrays and locks released below.
  stop_flush_thread();
  close_backup();
  if (index_file) std::fclose(index_file);
  for (uint32_t c = 0; c < maximum_channel_count && channel_arrays; ++c) {
    ZQ_RELEASE(channel_arrays[c]);
    ZQ_RELEASE(channel_names[c]);
  }
  free(channel_arrays);
  free(channel_names);
  free(latest_values);
  free(pending_snapshot_values);
  free(record_buffer);
  ZQ_RELEASE(row_states);
  ZQ_RELEASE(times);
  ZQ_RELEASE(elapsed_times);
  ZQ_RELEASE(pending_states);
  ZQ_RELEASE(pending_times);
  ZQ_RELEASE(pending_values);
  ZQ_RELEASE(pending_lock);
  ZQ_RELEASE(flush_lock);
}

// The length of times defines the row count for the whole store; the other columns are expected to
// match it.
uint32_t HK_Backstore_Row_Store::stored_count() const { return times ? times->length : 0; }

uint32_t HK_Backstore_Row_Store::newest_position() const {
  uint32_t count = stored_count();
  if (count == 0) return 0;
  // In a wrapped ring the newest row sits just before the next slot to overwrite: with 5 rows and
  // ring_index 2 it is slot 1. With ring_index 0 the ring has not wrapped or has just come full
  // circle, and the last slot is the newest.
  if (is_ring && ring_index != 0 && ring_index <= count) return ring_index - 1;
  return count - 1;
}

void HK_Backstore_Row_Store::set_HK_channel_count(uint32_t value) {
  // The per-channel buffers have maximum_channel_count slots, and loops up to channel_count rely
  // on this clamp to stay inside them.
  channel_count = std::min(value, maximum_channel_count);
}

void HK_Backstore_Row_Store::HK_prepare_channels_named(KOF_String *name) {
  // A flush also creates missing channel arrays and sizes them by the stored count, so both must
  // not happen at once.
  Lock_Hold hold(flush_lock);
  for (uint32_t c = 0; c < channel_count; ++c) {
    if (!channel_arrays[c]) channel_arrays[c] = new_channel_array(stored_count());
    if (name) keep(channel_names[c], name);
  }
}

// Called by the producer. It takes only the pending lock, so it can go on queueing while a flush
// stores rows or writes the backup. An object that is not a HK_Data_Source is ignored.
void HK_Backstore_Row_Store::HK_add_row_from_source(ZQ_Root *object) {
  auto *source = dynamic_cast<HK_Data_Source *>(object);
  if (!source) return;
  Lock_Hold hold(pending_lock);
  // The smallest of the three counts bounds the copy at both ends: the source's values and the
  // snapshot buffer.
  uint32_t n = std::min({channel_count, source->sample_value_count, maximum_channel_count});
  pending_time = source->sample_time;
  pending_sample_number = source->sample_number;
  pending_read_count = source->read_count;
  pending_auxiliary_count = source->auxiliary_count;
  if (n) std::memcpy(pending_snapshot_values, source->sample_values, n * sizeof(double));
  // Channels the source does not supply read as 0 instead of keeping the value of an earlier
  // sample.
  for (uint32_t c = n; c < channel_count; ++c) pending_snapshot_values[c] = 0;
  // The snapshot above is taken even when not recording, so the latest values still move on at the
  // next flush although no row is queued.
  if (is_recording != 1) return;
  KOF_double_array_append(pending_times, source->sample_time);
  KOF_unsigned_array_append(pending_states, static_cast<uint32_t>(source->row_state));
  // Every queued row adds exactly channel_count values; the flush divides by the row count to find
  // this width again.
  for (uint32_t c = 0; c < channel_count; ++c) KOF_double_array_append(pending_values, pending_snapshot_values[c]);
}

// Takes no lock itself; the flush and HK_clear_data call it with the pending lock held. The three
// arrays are emptied together because they describe the same rows.
void HK_Backstore_Row_Store::HK_clear_pending_rows() {
  pending_states->set_KOF_length(0);
  pending_times->set_KOF_length(0);
  pending_values->set_KOF_length(0);
}

// The caller must hold the flush lock. The queue is copied out under the pending lock and that
// lock is dropped before elapsed times, storing and file writes, so producers are held up only for
// the copy.
void HK_Backstore_Row_Store::HK_flush_pending_rows() {
  std::vector<uint32_t> states;
  std::vector<double> row_times, values;
  pending_lock->KOF_lock();
  uint32_t n = pending_times->length;
  // Counts queued rows, end marks included, and is set to 0 for an empty queue; the flush thread
  // paces itself by it.
  last_flush_count = n;
  latest_time = pending_time;
  latest_sample_number = pending_sample_number;
  latest_read_count = pending_read_count;
  latest_auxiliary_count = pending_auxiliary_count;
  if (channel_count) std::memcpy(latest_values, pending_snapshot_values, channel_count * sizeof(double));
  if (n == 0) {
    pending_lock->KOF_unlock();
    return;
  }
  // A lone end mark has no row before it in this batch, so it goes to the newest row already
  // stored. The pending lock is released first because marking may rewrite a backup record on
  // disk.
  if (n == 1 && pending_states->length == 1 && pending_states->elements[0] == HK_ROW_LAST) {
    HK_clear_pending_rows();
    pending_lock->KOF_unlock();
    HK_set_last_row_state(HK_ROW_LAST);
    return;
  }
  states.assign(pending_states->elements, pending_states->elements + std::min(n, pending_states->length));
  // Rows without a queued state count as ordinary, so states can be indexed up to n below.
  states.resize(n, HK_ROW_ORDINARY);
  row_times.assign(pending_times->elements, pending_times->elements + n);
  values.assign(pending_values->elements, pending_values->elements + pending_values->length);
  HK_clear_pending_rows();
  pending_lock->KOF_unlock();

  // The values a row was handed in with (the channel count may have
  // changed since: missing values read as 0).
  uint32_t stride = static_cast<uint32_t>(values.size() / n);
  auto value_at = [&](uint32_t row, uint32_t channel) {
    return channel < stride ? values[size_t{row} * stride + channel] : 0.0;
  };

  // End marks move to the row before them; the marked row becomes void.
  for (uint32_t i = 1; i < n; ++i)
    if (states[i] == HK_ROW_LAST) {
      states[i - 1] = HK_ROW_LAST;
      states[i] = HK_ROW_VOID;
    }

  // Elapsed times leave out the time after a row that ended a run.
  std::vector<double> elapsed(n);
  // Starts from where the last flush ended, so a run continues across batches.
  double c = last_elapsed, h = last_time;
  uint32_t g = static_cast<uint32_t>(last_row_state);
  // With nothing stored, the elapsed axis starts at the first row's own clock time instead of
  // carrying on from old totals.
  if (stored_count() == 0) h = c = row_times[0];
  for (uint32_t i = 0; i < n; ++i) {
    // Adds the step only after an ordinary row. Times 10, 11, 12 as an end mark, 20 and 21 get 10,
    // 11, 11, 11 and 12: the void mark is not stored, and the gap up to 20 adds nothing.
    if (g == HK_ROW_ORDINARY) c += row_times[i] - h;
    elapsed[i] = c;
    g = states[i];
    h = row_times[i];
  }
  last_row_state = static_cast<int32_t>(g);
  last_time = h;
  last_elapsed = c;

  // A channel enabled after rows were stored gets zeros for them, which keeps its length equal to
  // that of times before the appends below.
  for (uint32_t ch = 0; ch < channel_count; ++ch)
    if (!channel_arrays[ch]) channel_arrays[ch] = new_channel_array(stored_count());
  bool ring = is_ring && ring_capacity > 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (states[i] == HK_ROW_VOID) continue;
    uint32_t count = stored_count();
    // A ring grows by appending until it reaches capacity. With capacity 3, rows A, B and C are
    // appended, then D replaces A in slot 0 and ring_index becomes 1, where B is now the oldest.
    if (!ring || count < ring_capacity) {
      KOF_double_array_append(elapsed_times, elapsed[i]);
      KOF_double_array_append(times, row_times[i]);
      KOF_unsigned_array_append(row_states, states[i]);
      for (uint32_t ch = 0; ch < channel_count; ++ch) KOF_double_array_append(channel_arrays[ch], value_at(i, ch));
    } else {
      // An index at or past the stored rows is restarted at 0 so the writes below stay within the
      // arrays.
      if (ring_index >= count) ring_index = 0;
      elapsed_times->elements[ring_index] = elapsed[i];
      times->elements[ring_index] = row_times[i];
      row_states->elements[ring_index] = states[i];
      for (uint32_t ch = 0; ch < channel_count; ++ch) channel_arrays[ch]->elements[ring_index] = value_at(i, ch);
      ring_index = ring_index + 1 >= ring_capacity ? 0 : ring_index + 1;
    }
  }

  if (!backup_file || !record_buffer) return;
  // The width comes from the record length fixed at backup start, not from the current channel
  // count, so all records in a file keep one size. With 2 channels that is 12 + 16 = 28 bytes;
  // channels missing from a row are written as 0.
  uint32_t record_channels = (record_length - HK_BACKUP_RECORD_HEADER) / 8;
  for (uint32_t i = 0; i < n; ++i) {
    // The second test covers a ring switch earlier in this loop that could not open its new file.
    if (states[i] == HK_ROW_VOID || !backup_file) continue;
    int32_t state = static_cast<int32_t>(states[i]);
    std::memcpy(record_buffer, &state, 4);
    std::memcpy(record_buffer + 4, &row_times[i], 8);
    for (uint32_t ch = 0; ch < record_channels; ++ch) {
      double v = value_at(i, ch);
      std::memcpy(record_buffer + HK_BACKUP_RECORD_HEADER + 8 * ch, &v, 8);
    }
    if (std::fwrite(record_buffer, 1, record_length, backup_file) != record_length) say("Backup row write error.");
    // Noted before the switch below, which may point current_backup_file at the other file while
    // the newest record stays in this one.
    newest_record_file = current_backup_file;
    if (ring && ring_capacity) {
      // The files take turns, so at least ring_capacity records survive each deletion. With
      // capacity 3, the fourth record ends file 1 and starts file 2; the seventh ends file 2,
      // which then holds three, and only now is file 1 deleted and restarted.
      if (static_cast<uint64_t>(rows_written) == 2ull * ring_capacity) {
        std::fclose(backup_file);
        std::remove(backup_path_1.c_str());
        backup_file = std::fopen(backup_path_1.c_str(), "ab");
        current_backup_file = 1;
        rows_written = 0;
        write_index_value(1);
      } else if (static_cast<uint64_t>(rows_written) == ring_capacity) {
        std::fclose(backup_file);
        std::remove(backup_path_2.c_str());
        backup_file = std::fopen(backup_path_2.c_str(), "ab");
        current_backup_file = 2;
        write_index_value(2);
      }
    }
    // Also runs after a switch, so the count goes from 0 to 1 when file 1 restarts; each later
    // turn then holds exactly ring_capacity records.
    ++rows_written;
  }
  // One flush per batch hands the records to the operating system without paying for it on every
  // row.
  if (backup_file) std::fflush(backup_file);
}

void HK_Backstore_Row_Store::HK_flush_under_lock() {
  Lock_Hold hold(flush_lock);
  HK_flush_pending_rows();
}

// Holds the lock over both steps, so no other flush can store a row in between and the state lands
// on the newest row known at this call.
void HK_Backstore_Row_Store::HK_flush_and_set_last_row_state(uint32_t state) {
  Lock_Hold hold(flush_lock);
  HK_flush_pending_rows();
  HK_set_last_row_state(state);
}

// Expects the flush lock to be held. last_row_state is updated too, because the next flush reads
// it to decide whether the time up to its first row counts. Only HK_ROW_LAST is carried into the
// backup; other states change in memory alone.
void HK_Backstore_Row_Store::HK_set_last_row_state(uint32_t state) {
  last_row_state = static_cast<int32_t>(state);
  if (stored_count() == 0) return;
  row_states->elements[newest_position()] = state;
  if (state == HK_ROW_LAST && backup_file) rewrite_newest_record_state();
}

// Reads the newest record back, changes its leading four state bytes and writes it over the old
// one. The shared record_buffer is free for this because callers hold the flush lock.
void HK_Backstore_Row_Store::rewrite_newest_record_state() {
  // The file that holds the newest record (not always the one appended
  // to: a ring switch follows the record written at the capacity).
  const std::string &path = newest_record_file == 2 ? backup_path_2 : backup_path_1;
  const std::string &append_path = current_backup_file == 2 ? backup_path_2 : backup_path_1;
  // An append stream puts every write at the end of the file whatever the seek position, so the
  // file is reopened in r+b mode to overwrite in place.
  std::fclose(backup_file);
  backup_file = std::fopen(path.c_str(), "r+b");
  if (!backup_file) {
    say("Backup row rewind error on state change.");
    return;
  }
  // Records have a fixed length, so the newest begins exactly one record before the end: 28 bytes
  // back for two channels.
  long back = -static_cast<long>(record_length);
  int sought = std::fseek(backup_file, back, SEEK_END);
  // errno is saved at once because later library calls may change it before the message is
  // printed.
  int seek_error = sought != 0 ? errno : 0;
  size_t moved = sought == 0 ? std::fread(record_buffer, 1, record_length, backup_file) : 0;
  const char *failure = nullptr;
  if (sought != 0 || moved != record_length) {
    failure = "ERROR: Backstore rewind inconsistency with file: %s; %ld: %lu, %lu, %ld, %d\n";
  } else {
    int32_t old_state = 0;
    std::memcpy(&old_state, record_buffer, 4);
    // A record that already carries the end state needs no second write.
    if (old_state != HK_ROW_LAST) {
      int32_t state = HK_ROW_LAST;
      std::memcpy(record_buffer, &state, 4);
      // The read left the position after the record. Seeking back finds its start again, and the C
      // standard also requires a reposition between reading and writing on an update stream.
      sought = std::fseek(backup_file, back, SEEK_END);
      seek_error = sought != 0 ? errno : 0;
      moved = sought == 0 ? std::fwrite(record_buffer, 1, record_length, backup_file) : 0;
      if (sought != 0 || moved != record_length)
        failure = "ERROR: Backup row state change write error: %s; %ld: %lu, %lu, %ld, %d\n";
    }
  }
  if (failure) {
    std::fprintf(stderr, "Please report the following lines to %s.\n", HK_support_address().c_str());
    std::fprintf(stderr, failure, path.c_str(), static_cast<long>(reinterpret_cast<uintptr_t>(record_buffer) & 0xFFFFF),
                 static_cast<unsigned long>(moved), static_cast<unsigned long>(record_length), back, sought);
    if (sought != 0) std::fprintf(stderr, "ERROR: notice:  %s\n", std::strerror(seek_error));
  }
  std::fclose(backup_file);
  // Goes back to appending, to the current file, which may differ from the one just patched.
  backup_file = std::fopen(append_path.c_str(), "ab");
}

void HK_Backstore_Row_Store::HK_start_flush_thread() {
  if (flush_thread) return;
  // Set before the thread is detached: the loop copies this pointer when it starts, and with a
  // null copy it would have no way to be stopped.
  flush_thread = std::make_shared<HK_Flush_Thread_State>();
  auto *runner = (new HK_Backstore_Flush_Runner)->KOF_init();
  runner->store = this;
  runner->state = flush_thread;
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("HK_run_flush_thread:"), runner, nullptr);
  runner->KOF_release();
}

// Returns once the thread has reported its end, or at once if none was started. The caller must
// not hold the flush lock, which the thread may need to finish its pass, and must not be the flush
// thread itself.
void HK_Backstore_Row_Store::stop_flush_thread() {
  if (!flush_thread) return;
  std::unique_lock<std::mutex> hold(flush_thread->mutex);
  flush_thread->stop = true;
  flush_thread->changed.notify_all();
  flush_thread->changed.wait(hold, [this] { return flush_thread->ended; });
}

// Alternates a flush pass with a pause that adapts to the number of rows moved. Both the
// autorelease scope and the flush lock end before the pause, so readers can use the stored arrays
// meanwhile.
void HK_Backstore_Row_Store::HK_run_flush_thread(ZQ_Root *) {
  // Run directly (not through HK_start_flush_thread), the loop has no one
  // to stop it: it then belongs to the caller's thread until the process ends.
  std::shared_ptr<HK_Flush_Thread_State> state = flush_thread;
  uint32_t u = HK_FLUSH_INTERVAL_MAXIMUM;
  {
    Lock_Hold hold(flush_lock);
    last_flush_count = 0;
    flush_interval = HK_FLUSH_INTERVAL_MAXIMUM;
    largest_flush_count = 0;
    smallest_flush_interval = HK_FLUSH_INTERVAL_MAXIMUM;
  }
  for (;;) {
    {
      ZQ_Autorelease_Scope scope;
      Lock_Hold hold(flush_lock);
      HK_flush_pending_rows();
      uint32_t k = last_flush_count;
      largest_flush_count = std::max(largest_flush_count, k);
      // Uses u before it is recalculated, so this records pauses that have actually preceded a
      // pass.
      smallest_flush_interval = std::min(smallest_flush_interval, u);
      u = HK_next_flush_interval(u, k);
      flush_interval = u;
    }
    if (!state) {
      // u is in microseconds; at most 100000 * 1000 = 100000000, which fits in 32 bits.
      KOF_sleep_for_time(0, 1000 * u);
      continue;
    }
    std::unique_lock<std::mutex> hold(state->mutex);
    // The predicate is tested before waiting and after every wake-up, so a stop set during the
    // pass is not missed and a spurious wake-up does not cut the pause short.
    if (state->changed.wait_for(hold, std::chrono::microseconds(u), [&] { return state->stop; })) return;
  }
}

// Empties all channel slots up to the maximum, not just those in use, so a channel enabled again
// later does not bring back old rows. ring_index returns to 0 because nothing is left to wrap.
void HK_Backstore_Row_Store::empty_stored_arrays() {
  row_states->set_KOF_length(0);
  times->set_KOF_length(0);
  elapsed_times->set_KOF_length(0);
  for (uint32_t c = 0; c < maximum_channel_count; ++c)
    if (channel_arrays[c]) channel_arrays[c]->set_KOF_length(0);
  ring_index = 0;
}

// Takes both locks so that no row can slip from the queue into the columns midway. The elapsed
// totals are left alone, since the next flush restarts them when it finds nothing stored.
void HK_Backstore_Row_Store::HK_clear_data() {
  Lock_Hold flush(flush_lock);
  Lock_Hold pending(pending_lock);
  latest_time = 0;
  latest_sample_number = latest_read_count = latest_auxiliary_count = 0;
  empty_stored_arrays();
  if (maximum_channel_count) {
    std::memset(latest_values, 0, maximum_channel_count * sizeof(double));
    std::memset(pending_snapshot_values, 0, maximum_channel_count * sizeof(double));
  }
  pending_time = 0;
  pending_sample_number = pending_read_count = pending_auxiliary_count = 0;
  HK_clear_pending_rows();
}

// Packs the first and last storage positions, both inclusive, in age order. Five rows with
// ring_index 2 give (2, 1): a first above the last means the range wraps. An empty store gives (0,
// 0) just as a single row does, so callers need stored_count to tell them apart.
uint64_t HK_Backstore_Row_Store::get_HK_index_range() {
  uint32_t count = stored_count();
  if (count == 0) return KOF_make_range(0, 0);
  if (!is_ring || ring_index == 0 || ring_index >= count) return KOF_make_range(0, count - 1);
  return KOF_make_range(ring_index, ring_index - 1);
}

HK_Time_Range HK_Backstore_Row_Store::get_HK_time_range() {
  uint32_t count = stored_count();
  if (count == 0) return {0, 0};
  KOF_Double_Array *axis = time_axis_mode == 2 ? elapsed_times : times;
  // The elapsed axis can be replaced through its setter, so its length is checked before row
  // positions are used on it.
  if (axis->length < count) return {0, 0};
  uint64_t range = get_HK_index_range();
  return {axis->elements[HK_row_range_first(range)], axis->elements[HK_row_range_last(range)]};
}

// Finds the rows that enclose the times, one beyond each end where possible; the axis must ascend
// in age order. For slots 50, 20, 30, 40 with ring_index 1, the times 25 to 45 give (1, 0): from
// the row at 20, around the end, to the row at 50.
uint64_t HK_Backstore_Row_Store::HK_index_range_for_times_to(double first, double last) {
  uint32_t count = stored_count();
  KOF_Double_Array *axis = time_axis_mode == 2 ? elapsed_times : times;
  if (count == 0 || axis->length < count) return KOF_make_range(0, 0);
  // Rows in age order: a wrapped ring's older stretch first, then the newer.
  uint32_t start = is_ring && ring_index < count ? ring_index : 0;
  auto at = [&](uint32_t logical) { return axis->elements[(start + logical) % count]; };
  // The last row at or before `first` (clipped to the oldest row).
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (first < at(mid)) hi = mid; else lo = mid + 1;
  }
  uint32_t a = lo == 0 ? 0 : lo - 1;
  // The first row at or after `last` (clipped to the newest row).
  lo = 0;
  hi = count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (at(mid) < last) lo = mid + 1; else hi = mid;
  }
  uint32_t b = lo >= count ? count - 1 : lo;
  return KOF_make_range((start + a) % count, (start + b) % count);
}

// Rebuilds the elapsed column from the stored times and states, oldest row first. Times 10, 11
// marked last, 20 and 21 become 10, 11, 11 and 12. The caller holds the flush lock.
void HK_Backstore_Row_Store::HK_recompute_elapsed_times() {
  uint32_t count = stored_count();
  set_length_zeroed(elapsed_times, count);
  if (count == 0 || row_states->length < count) {
    last_row_state = HK_ROW_ORDINARY;
    last_time = 0;
    last_elapsed = 0;
    return;
  }
  uint32_t start = is_ring && ring_index < count ? ring_index : 0;
  uint32_t previous = start;
  // The oldest row takes its own clock time, the same starting point a flush uses for an empty
  // store.
  elapsed_times->elements[start] = times->elements[start];
  for (uint32_t i = 1; i < count; ++i) {
    uint32_t p = (start + i) % count;
    double step = row_states->elements[previous] == HK_ROW_LAST ? 0 : times->elements[p] - times->elements[previous];
    elapsed_times->elements[p] = elapsed_times->elements[previous] + step;
    previous = p;
  }
  // Leaves the totals at the newest row, so the next flush carries on from there.
  last_row_state = static_cast<int32_t>(row_states->elements[previous]);
  last_time = times->elements[previous];
  last_elapsed = elapsed_times->elements[previous];
}

void HK_Backstore_Row_Store::close_backup() {
  if (backup_file) std::fclose(backup_file);
  // Cleared because a null pointer is what tells the flush that no backup is running.
  backup_file = nullptr;
}

// Overwrites the same four bytes each time, so the file holds just the number of the data file in
// use, and flushes so it reaches the system right after a switch.
void HK_Backstore_Row_Store::write_index_value(int32_t value) {
  if (!index_file) return;
  std::fseek(index_file, 0, SEEK_SET);
  std::fwrite(&value, 1, sizeof value, index_file);
  std::fflush(index_file);
}

// Closes the old files, lets the file set prepare, opens fresh ones and then replays the rows. The
// flush lock is dropped around HK_prepare_restore, HK_clear_data and HK_restore_rows;
// HK_clear_data takes it itself.
void HK_Backstore_Row_Store::HK_start_backup_with_file_set(HK_Backstore_File_Set *file_set) {
  if (!file_set) return;
  {
    Lock_Hold hold(flush_lock);
    close_backup();
    if (index_file) std::fclose(index_file);
    index_file = nullptr;
    // Fixes the record size for this backup; channels added later are not written to it.
    record_length = HK_BACKUP_RECORD_HEADER + 8 * channel_count;
    free(record_buffer);
    record_buffer = static_cast<unsigned char *>(calloc(record_length, 1));
  }
  std::string base = file_set->get_HK_base_path();
  file_set->HK_prepare_restore();
  {
    Lock_Hold hold(flush_lock);
    backup_path_1 = base + HK_BACKUP_DATA_SUFFIX_1;
    backup_path_2 = base + HK_BACKUP_DATA_SUFFIX_2;
    backup_file = std::fopen(backup_path_1.c_str(), "ab");
    if (!backup_file) say("Backup stream creation error. No backup is possible.");
    index_file = std::fopen((base + HK_BACKUP_INDEX_SUFFIX).c_str(), "wb");
    if (!index_file)
      say("Backup marker stream creation error. No backup marking is possible.");
    else
      write_index_value(1);
    rows_written = 0;
    current_backup_file = newest_record_file = 1;
  }
  // Empties the store before the replay, so the restored rows are not mixed with earlier ones. As
  // the new backup file is already open, flushing them also writes them into it.
  HK_clear_data();
  file_set->HK_restore_rows();
  // Replayed rows still pending are stored before the elapsed times are
  // computed over all of them.
  Lock_Hold hold(flush_lock);
  HK_flush_pending_rows();
  HK_recompute_elapsed_times();
  // Comes last, once the replayed rows are stored and written to the new backup if it is open.
  file_set->HK_finish_restore();
}

// ---- archive

KOF_String_List *HK_Backstore_Row_Store::get_KOF_key_table() { return row_store_keys(); }

// The maximum is read before anything else because it sizes the channel slots that the remaining
// values are decoded into.
ZQ_Root *HK_Backstore_Row_Store::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  uint32_t s = 0;
  uint32_t maximum = coder ? coder->KOF_decode_unsigned_for_key_status(0, key_at(KEY_MAXIMUM_CHANNELS), &s) : 0;
  if (maximum > HK_CHANNEL_COUNT_LIMIT) {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("KOF_init_and_decode_with_coder:"), this, KOF_note("The archived maximum channel count is refused."));
    // The store is still created, with no channel slots, so decoding goes on and refuses any rows
    // that have channels.
    maximum = 0;
  }
  HK_init_with_maximum_channel_count(maximum);
  if (coder) KOF_decode_values_from_coder(coder);
  return this;
}

void HK_Backstore_Row_Store::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  // Held throughout so that the counts, the ring position and the columns are from the same
  // moment.
  Lock_Hold hold(flush_lock);
  coder->KOF_encode_unsigned_for_key_default(maximum_channel_count, key_at(KEY_MAXIMUM_CHANNELS),
                                             HK_ARCHIVED_MAXIMUM_CHANNELS_DEFAULT);
  coder->KOF_encode_unsigned_for_key_default(channel_count, key_at(KEY_CHANNEL_COUNT), 0);
  coder->KOF_encode_bool_for_key_default(is_ring, key_at(KEY_RING), 0);
  coder->KOF_encode_unsigned_for_key_default(ring_index, key_at(KEY_RING_INDEX), 0);
  coder->KOF_encode_unsigned_for_key_default(ring_capacity, key_at(KEY_RING_CAPACITY), HK_DEFAULT_RING_CAPACITY);
  coder->KOF_encode_object_for_key(row_states, key_at(KEY_ROW_STATES));
  coder->KOF_encode_object_for_key(times, key_at(KEY_TIMES));
  // Fills empty slots with zero arrays of the stored length, because check_decoded refuses an
  // archive that lacks a channel array.
  for (uint32_t c = 0; c < channel_count; ++c)
    if (!channel_arrays[c]) channel_arrays[c] = new_channel_array(stored_count());
  std::vector<KOF_Object_Reference> links(channel_arrays, channel_arrays + channel_count);
  auto *list = (new KOF_Object_Array)->KOF_object_array_init_link_to_count(links.data(), channel_count);
  coder->KOF_encode_object_for_key(list, key_at(KEY_CHANNEL_ARRAYS));
  list->KOF_release();
}

namespace {

// The decoded object when it is of the class; else nil (released).
template <class T>
T *decoded_as(ZQ_Root *read) {
  if (!read) return nullptr;
  if (auto *typed = dynamic_cast<T *>(read)) return typed;
  read->KOF_release();
  return nullptr;
}

}  // namespace

// Loads the columns, then accepts them only if they agree with one another; otherwise the store is
// left empty with no channels. Elapsed times are not archived and are computed again at the end.
void HK_Backstore_Row_Store::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  Lock_Hold hold(flush_lock);
  uint32_t s = 0;
  channel_count = coder->KOF_decode_unsigned_for_key_status(channel_count, key_at(KEY_CHANNEL_COUNT), &s);
  is_ring = coder->KOF_decode_bool_for_key_status(is_ring, key_at(KEY_RING), &s) ? 1 : 0;
  ring_index = coder->KOF_decode_unsigned_for_key_status(ring_index, key_at(KEY_RING_INDEX), &s);
  ring_capacity = coder->KOF_decode_unsigned_for_key_status(ring_capacity, key_at(KEY_RING_CAPACITY), &s);
  row_states = decoded_as<KOF_Unsigned_Array>(coder->KOF_decode_object_for_key_status(row_states, key_at(KEY_ROW_STATES), &s));
  if (!row_states) row_states = new_unsigneds(HK_STORED_ARRAY_CAPACITY);
  times = decoded_as<KOF_Double_Array>(coder->KOF_decode_object_for_key_status(times, key_at(KEY_TIMES), &s));
  if (!times) times = new_doubles(HK_STORED_ARRAY_CAPACITY);
  // The decoded count has not been clamped, so it is compared with the slots available before it
  // is used to index channel_arrays.
  bool sound = channel_count <= maximum_channel_count;
  auto *list = decoded_as<KOF_Object_Array>(
      coder->KOF_decode_object_for_key_status(nullptr, key_at(KEY_CHANNEL_ARRAYS), &s));
  if (sound && list) {
    uint32_t n = std::min(channel_count, list->length);
    for (uint32_t c = 0; c < n; ++c) {
      auto *array = dynamic_cast<KOF_Double_Array *>(list->elements[c]);
      // An element of another class is passed over; its slot stays empty and check_decoded then
      // refuses the rows.
      if (!array) continue;
      keep(channel_arrays[c], array);
    }
  }
  ZQ_RELEASE(list);
  if (!sound || !check_decoded()) {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("KOF_decode_values_from_coder:"), this,
        KOF_note("The archived rows do not agree (channel count, ring index or array lengths): they are refused."));
    channel_count = std::min(channel_count, maximum_channel_count);
    empty_stored_arrays();
    channel_count = 0;
  }
  HK_recompute_elapsed_times();
}

// Tests what the ring and index code relies on: all columns as long as times, and a ring position
// inside both the stored rows and the capacity. For 5 rows and capacity 5, index 2 passes and
// index 5 fails. Without a ring the index must be 0.
bool HK_Backstore_Row_Store::check_decoded() {
  uint32_t count = times->length;
  if (row_states->length != count) return false;
  for (uint32_t c = 0; c < channel_count; ++c)
    if (!channel_arrays[c] || channel_arrays[c]->length != count) return false;
  if (is_ring) {
    if (ring_capacity == 0) return false;
    if (ring_index != 0 && (ring_index >= ring_capacity || ring_index >= count)) return false;
  } else if (ring_index != 0) {
    return false;
  }
  return true;
}

// ---- accessors

void HK_Backstore_Row_Store::set_HK_row_states(KOF_Unsigned_Array *array) {
  keep(row_states, array);
  // Null is replaced by an empty array, so the flush can append without testing the pointer.
  if (!row_states) row_states = new_unsigneds(HK_STORED_ARRAY_CAPACITY);
}
void HK_Backstore_Row_Store::set_HK_times(KOF_Double_Array *array) {
  // Replacing times also changes stored_count, so the other columns must be brought to the same
  // length.
  keep(times, array);
  if (!times) times = new_doubles(HK_STORED_ARRAY_CAPACITY);
}
void HK_Backstore_Row_Store::set_HK_elapsed_times(KOF_Double_Array *array) {
  keep(elapsed_times, array);
  if (!elapsed_times) elapsed_times = new_doubles(HK_STORED_ARRAY_CAPACITY);
}
void HK_Backstore_Row_Store::set_HK_flush_lock(KOF_Lock *lock) {
  // Null is ignored, since flushes and readers lock through this pointer.
  if (lock) keep(flush_lock, lock);
}

extern "C" void HK_backstore_row_store_class_setup(int32_t phase) {
  // Builds the key table and both class records in phase 1; other phases do nothing.
  if (phase != 1) return;
  row_store_keys();
  HK_Backstore_Row_Store::KOF_class_record();
  HK_Backstore_Flush_Runner::KOF_class_record();
}
