// The row store (the data repository of live acquisition): per row a
// time, a state and one value per channel. Sources hand rows in through a
// small pending queue; a flush (the store's own flush thread, and the
// controller's update tick) moves them into the stored column arrays that
// graphics read, computes elapsed times that leave out pauses, keeps only
// the newest rows in ring mode, and appends each row to a backup file
// (formats in hk_backstore_file_set.h).
//
// Locks: the flush lock (stored arrays, ring, backup files) is always
// taken before the pending lock (pending queue and snapshot). Readers of
// the stored arrays take the flush lock.
//
// The flush thread belongs to the store: it holds no reference to it, and
// the store's end stops it and waits for it, so no thread touches a freed
// store.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdio>
#include <memory>
#include <string>

class HK_Backstore_File_Set;
class KOF_Double_Array;
class KOF_Keyed_Coder;
class KOF_Lock;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;
struct HK_Flush_Thread_State;

inline constexpr uint32_t HK_DEFAULT_RING_CAPACITY = 172800;
inline constexpr uint32_t HK_STORED_ARRAY_CAPACITY = 8192;
// The largest channel count a store accepts (an archive asking for more is refused).
inline constexpr uint32_t HK_CHANNEL_COUNT_LIMIT = 4096;
// The flush thread's pause, microseconds: start and ceiling, floor.
inline constexpr uint32_t HK_FLUSH_INTERVAL_MAXIMUM = 100000;
inline constexpr uint32_t HK_FLUSH_INTERVAL_MINIMUM = 1000;
// Rows per pass above which the pause halves, at or below which it doubles.
inline constexpr uint32_t HK_FLUSH_BUSY_ROWS = 1000;
inline constexpr uint32_t HK_FLUSH_IDLE_ROWS = 9;
// The default of the archived maximum channel count.
inline constexpr uint32_t HK_ARCHIVED_MAXIMUM_CHANNELS_DEFAULT = 64;
// A backup record: int32 state, float64 time, then the channel values.
inline constexpr uint32_t HK_BACKUP_RECORD_HEADER = 12;

// The oldest and newest value of a store's time axis.
struct HK_Time_Range {
  double first;
  double last;
};

// The next flush pause after a pass of `rows` rows at `interval` microseconds.
uint32_t HK_next_flush_interval(uint32_t interval, uint32_t rows);

class HK_Backstore_Row_Store : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Backstore_Row_Store)

  int32_t last_row_state = 2;
  double last_time = 0;
  double last_elapsed = 0;
  KOF_Lock *pending_lock = nullptr;  // owned
  double latest_time = 0;
  uint32_t latest_sample_number = 0;
  uint32_t latest_read_count = 0;
  uint32_t latest_auxiliary_count = 0;
  uint32_t maximum_channel_count = 0;
  int32_t time_axis_mode = 1;  // 1 clock times, 2 elapsed times
  int32_t is_recording = 1;
  uint8_t is_ring = 1;
  uint32_t ring_index = 0;
  uint32_t ring_capacity = HK_DEFAULT_RING_CAPACITY;
  uint32_t channel_count = 0;
  double *latest_values = nullptr;  // owned, maximum channel count
  KOF_Unsigned_Array *row_states = nullptr;   // owned
  KOF_Double_Array *times = nullptr;          // owned
  KOF_Double_Array **channel_arrays = nullptr;  // owned slots, maximum channel count
  KOF_String **channel_names = nullptr;         // owned slots, maximum channel count
  KOF_Double_Array *elapsed_times = nullptr;  // owned
  KOF_Lock *flush_lock = nullptr;             // owned
  uint32_t last_flush_count = 0;
  uint32_t flush_interval = HK_FLUSH_INTERVAL_MAXIMUM;
  uint32_t largest_flush_count = 0;
  uint32_t smallest_flush_interval = HK_FLUSH_INTERVAL_MAXIMUM;
  double pending_time = 0;
  uint32_t pending_sample_number = 0;
  uint32_t pending_read_count = 0;
  uint32_t pending_auxiliary_count = 0;
  double *pending_snapshot_values = nullptr;  // owned, maximum channel count
  KOF_Unsigned_Array *pending_states = nullptr;  // owned
  KOF_Double_Array *pending_times = nullptr;     // owned
  KOF_Double_Array *pending_values = nullptr;    // owned
  std::string backup_path_1;
  std::string backup_path_2;
  FILE *backup_file = nullptr;
  int32_t rows_written = 0;
  // Which data file (1 or 2) is being appended to, and which holds the
  // newest record (the ring switch comes right after a record is written).
  uint8_t current_backup_file = 1;
  uint8_t newest_record_file = 1;
  FILE *index_file = nullptr;
  uint32_t record_length = 0;
  unsigned char *record_buffer = nullptr;  // owned
  std::shared_ptr<HK_Flush_Thread_State> flush_thread;  // the thread's hand-shake, once started

  virtual HK_Backstore_Row_Store *HK_init_with_maximum_channel_count(uint32_t count);
  HK_Backstore_Row_Store *KOF_init() override;
  // An empty store of `count` data columns (room for as many channels).
  virtual HK_Backstore_Row_Store *HK_init_with_column_count(uint32_t count);
  // The page-view server's names: the flush under the store's lock, the
  // rows kept before the oldest is overwritten, the data columns.
  void HK_flush_rows() { HK_flush_under_lock(); }
  uint32_t get_HK_row_capacity() { return ring_capacity; }
  void set_HK_row_capacity(uint32_t rows) { ring_capacity = rows; }
  uint32_t get_HK_column_count() { return channel_count; }
  virtual void HK_add_row_from_source(ZQ_Root *source);
  virtual void HK_flush_pending_rows();
  virtual void HK_flush_under_lock();
  virtual void HK_flush_and_set_last_row_state(uint32_t state);
  void HK_mark_state_change(uint32_t state) { HK_flush_and_set_last_row_state(state); }
  virtual void HK_set_last_row_state(uint32_t state);
  // The flush thread's body: runs until the store ends (see the header note).
  virtual void HK_run_flush_thread(ZQ_Root *ignored);
  // Starts the flush thread once; later calls do nothing.
  virtual void HK_start_flush_thread();
  virtual void HK_clear_pending_rows();
  // The names the acquisition library sends for the row hand-over and the
  // dropping of pending rows.
  void HK_append_row_from_source(ZQ_Root *source) { HK_add_row_from_source(source); }
  void HK_discard_pending_rows() { HK_clear_pending_rows(); }
  virtual void HK_clear_data();
  virtual uint64_t get_HK_index_range();
  virtual HK_Time_Range get_HK_time_range();
  virtual uint64_t HK_index_range_for_times_to(double first, double last);
  virtual void HK_recompute_elapsed_times();
  virtual void HK_start_backup_with_file_set(HK_Backstore_File_Set *file_set);
  void HK_start_backup_into(HK_Backstore_File_Set *file_set) { HK_start_backup_with_file_set(file_set); }
  // Makes the channel array of every channel slot below the channel count
  // that has none (they grow as rows arrive) and names each slot.
  virtual void HK_prepare_channels_named(KOF_String *name);

  static KOF_String_List *get_KOF_key_table();
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_HK_sample_time() { return latest_time; }
  void set_HK_sample_time(double value) { latest_time = value; }
  double *get_HK_sample_values() { return latest_values; }
  void set_HK_sample_values(double *values) { latest_values = values; }
  uint32_t get_HK_sample_number() { return latest_sample_number; }
  void set_HK_sample_number(uint32_t value) { latest_sample_number = value; }
  uint32_t get_HK_read_count() { return latest_read_count; }
  void set_HK_read_count(uint32_t value) { latest_read_count = value; }
  uint32_t get_HK_auxiliary_count() { return latest_auxiliary_count; }
  void set_HK_auxiliary_count(uint32_t value) { latest_auxiliary_count = value; }
  KOF_Unsigned_Array *get_HK_row_states() { return row_states; }
  void set_HK_row_states(KOF_Unsigned_Array *array);
  KOF_Double_Array *get_HK_times() { return times; }
  void set_HK_times(KOF_Double_Array *array);
  KOF_Double_Array **get_HK_channel_arrays() { return channel_arrays; }
  void set_HK_channel_arrays(KOF_Double_Array **arrays) { channel_arrays = arrays; }
  KOF_String **get_HK_channel_names() { return channel_names; }
  void set_HK_channel_names(KOF_String **names) { channel_names = names; }
  uint32_t get_HK_channel_count() { return channel_count; }
  // Kept at most at the maximum channel count.
  void set_HK_channel_count(uint32_t value);
  uint32_t get_HK_maximum_channel_count() { return maximum_channel_count; }
  void set_HK_maximum_channel_count(uint32_t value) { maximum_channel_count = value; }
  uint8_t get_HK_is_ring() { return is_ring; }
  void set_HK_is_ring(uint8_t value) { is_ring = value; }
  uint32_t get_HK_ring_index() { return ring_index; }
  void set_HK_ring_index(uint32_t value) { ring_index = value; }
  uint32_t get_HK_ring_capacity() { return ring_capacity; }
  void set_HK_ring_capacity(uint32_t value) { ring_capacity = value; }
  int32_t get_HK_time_axis_mode() { return time_axis_mode; }
  void set_HK_time_axis_mode(int32_t value) { time_axis_mode = value; }
  int32_t get_HK_is_recording() { return is_recording; }
  void set_HK_is_recording(int32_t value) { is_recording = value; }
  KOF_Double_Array *get_HK_elapsed_times() { return elapsed_times; }
  void set_HK_elapsed_times(KOF_Double_Array *array);
  KOF_Lock *get_HK_flush_lock() { return flush_lock; }
  void set_HK_flush_lock(KOF_Lock *lock);
  uint32_t get_HK_last_flush_count() { return last_flush_count; }
  void set_HK_last_flush_count(uint32_t value) { last_flush_count = value; }
  uint32_t get_HK_flush_interval() { return flush_interval; }
  void set_HK_flush_interval(uint32_t value) { flush_interval = value; }
  uint32_t get_HK_largest_flush_count() { return largest_flush_count; }
  void set_HK_largest_flush_count(uint32_t value) { largest_flush_count = value; }
  uint32_t get_HK_smallest_flush_interval() { return smallest_flush_interval; }
  void set_HK_smallest_flush_interval(uint32_t value) { smallest_flush_interval = value; }

  // The number of stored rows.
  uint32_t stored_count() const;
  // The storage position of the newest stored row (count when none).
  uint32_t newest_position() const;

 protected:
  ~HK_Backstore_Row_Store() override;

 private:
  void stop_flush_thread();
  void close_backup();
  void write_index_value(int32_t value);
  void rewrite_newest_record_state();
  void empty_stored_arrays();
  bool check_decoded();
};

// The flush thread's own object: what the detached thread holds (never
// the store), with the hand-shake the store's end waits on.
class HK_Backstore_Flush_Runner : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Backstore_Flush_Runner)

  HK_Backstore_Row_Store *store = nullptr;  // not retained: the store waits for the thread's end
  std::shared_ptr<HK_Flush_Thread_State> state;

  HK_Backstore_Flush_Runner *KOF_init() override {
    ZQ_Root::KOF_init();
    return this;
  }
  // Runs the store's flush loop until the store asks it to stop.
  void HK_run_flush_thread(ZQ_Root *ignored);
};

extern "C" void HK_backstore_row_store_class_setup(int32_t phase);
