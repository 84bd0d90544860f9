// The backup files of a row store, and the data source that replays them.
// While a store acquires it appends every stored row to data files next to
// a base path the acquisition document chooses; the file set rotates older
// generations at the next start and replays them into the store.
//
// Files, named by the base path plus a suffix; every number little-endian
// (the host order on every supported processor), no headers, no gaps:
//   ".zqidaq_state"  int32 backup state: 1 a replay started and did not
//                    finish, 2 the last replay finished (missing: 0)
//   ".zqidaq_index"  int32 1 or 2: the data file being appended to
//                    (missing: 1)
//   "_1.zqidaq", "_2.zqidaq"      the current data files
//   "_1.zqidaq~", "_2.zqidaq~"    the previous run's (moved aside at start)
//   "_1.zqidaq~~", "_2.zqidaq~~"  the run before that, only when a replay
//                                 did not finish
// A data file is a run of records of 12 + 8n bytes for n channels: int32
// row state, float64 time (seconds since 1970), n float64 values.
#pragma once

#include "engine/acquisition/hk_data_source.h"

#include <string>

class KOF_File;

inline constexpr const char *HK_BACKUP_STATE_SUFFIX = ".zqidaq_state";
inline constexpr const char *HK_BACKUP_INDEX_SUFFIX = ".zqidaq_index";
inline constexpr const char *HK_BACKUP_DATA_SUFFIX_1 = "_1.zqidaq";
inline constexpr const char *HK_BACKUP_DATA_SUFFIX_2 = "_2.zqidaq";
inline constexpr const char *HK_BACKUP_ROTATED_MARK = "~";
inline constexpr const char *HK_BACKUP_OLDER_MARK = "~~";

// Backup states of the state file.
enum HK_Backup_State : int32_t {
  HK_BACKUP_NONE = 0,
  HK_BACKUP_REPLAYING = 1,
  HK_BACKUP_FINISHED = 2,
};

// Reads the int32 a 4-byte marker file holds; `missing` when it cannot be read.
int32_t HK_read_backup_marker(const std::string &path, int32_t missing, bool *found);
// Writes the int32 (4 bytes); false when the file cannot be written.
bool HK_write_backup_marker(const std::string &path, int32_t value);

class HK_Backstore_File_Set : public HK_Data_Source {
  ZQ_DECLARE_CLASS(HK_Backstore_File_Set)

  std::string base_path;
  int32_t backup_state = HK_BACKUP_NONE;
  int32_t data_file_index = 1;
  uint32_t record_length = 0;

  HK_Backstore_File_Set *HK_init_with_data_repository_threaded(ZQ_Root *repository, uint8_t threaded) override;
  virtual void HK_set_base_path_from_file(KOF_File *file);
  virtual void HK_prepare_restore();
  virtual void HK_restore_rows();
  virtual void HK_read_backup_file(const char *path);
  virtual void HK_finish_restore();
  virtual void HK_remove_rotated_backups();
  virtual void HK_remove_all_backups();

  const char *get_HK_base_path() { return base_path.c_str(); }
  void set_HK_base_path(const char *path) { base_path = path ? path : ""; }
  int32_t get_HK_backup_state() { return backup_state; }
  void set_HK_backup_state(int32_t value) { backup_state = value; }
  int32_t get_HK_data_file_index() { return data_file_index; }
  void set_HK_data_file_index(int32_t value) { data_file_index = value; }

  // The base path plus the suffix.
  std::string path_with(const char *suffix, const char *mark = "") const;
};

extern "C" void HK_backstore_file_set_class_setup(int32_t phase);
