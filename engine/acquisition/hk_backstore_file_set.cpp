/*
 * Replays a row store's backup files into the store and keeps the marker files that record how far
 * a replay got. A set is first bound to its repository, which fixes the record size, and then
 * given a base path from which every file name is built. A restore then runs in three steps:
 * prepare moves the data files aside, restore reads them oldest first, and finish deletes them and
 * marks the replay complete. Each record passes through the inherited sample fields, and the
 * repository is handed this object as the source of the row.
 */
#include "engine/acquisition/hk_backstore_file_set.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

ZQ_DEFINE_CLASS(HK_Backstore_File_Set, HK_Data_Source, {}, {})

int32_t HK_read_backup_marker(const std::string &path, int32_t missing, bool *found) {
  if (found) *found = false;
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return missing;
  // A file shorter than 4 bytes leaves this default in place, with found still false.
  int32_t value = missing;
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, f) == 4) {
    std::memcpy(&value, bytes, 4);
    if (found) *found = true;
  }
  std::fclose(f);
  return value;
}

bool HK_write_backup_marker(const std::string &path, int32_t value) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(&value, 1, 4, f) == 4;
  // The close comes first in the test so that it happens even after a short write; it can also
  // fail itself, when buffered bytes reach the disk.
  return std::fclose(f) == 0 && written;
}

std::string HK_Backstore_File_Set::path_with(const char *suffix, const char *mark) const {
  return base_path + suffix + mark;
}

HK_Backstore_File_Set *HK_Backstore_File_Set::HK_init_with_data_repository_threaded(ZQ_Root *repository,
                                                                                    uint8_t threaded) {
  HK_Data_Source::HK_init_with_data_repository_threaded(repository, threaded);
  channel_count = data_repository ? data_repository->get_HK_channel_count() : 0;
  // This cap bounds the copy into sample_values during a replay. With 3 channels a record is 12 +
  // 24 = 36 bytes.
  if (channel_count > sample_value_count) channel_count = sample_value_count;
  record_length = HK_BACKUP_RECORD_HEADER + 8 * channel_count;
  backup_state = HK_BACKUP_NONE;
  data_file_index = 1;
  return this;
}

void HK_Backstore_File_Set::HK_set_base_path_from_file(KOF_File *file) {
  base_path = file && file->get_KOF_path() ? KOF_text(file->get_KOF_path()) : std::string();
  backup_state = HK_read_backup_marker(path_with(HK_BACKUP_STATE_SUFFIX), HK_BACKUP_NONE, nullptr);
}

void HK_Backstore_File_Set::HK_prepare_restore() {
  bool found = false;
  int32_t state = HK_read_backup_marker(path_with(HK_BACKUP_STATE_SUFFIX), HK_BACKUP_NONE, &found);
  // A missing marker, as on a first run, gives no warning.
  if (found && state != HK_BACKUP_FINISHED) {
    std::printf("Warning: Backup not in finish state.\n");
    std::fflush(stdout);
  }
  data_file_index = HK_read_backup_marker(path_with(HK_BACKUP_INDEX_SUFFIX), 1, nullptr);
  backup_state = HK_BACKUP_REPLAYING;
  // A replay that did not finish leaves its "~" files: they become "~~"
  // (each rename replaces its target; a missing file is skipped).
  for (const char *suffix : {HK_BACKUP_DATA_SUFFIX_1, HK_BACKUP_DATA_SUFFIX_2})
    std::rename(path_with(suffix, HK_BACKUP_ROTATED_MARK).c_str(), path_with(suffix, HK_BACKUP_OLDER_MARK).c_str());
  // This must follow the loop above, or the current files would replace "~" files not yet
  // replayed.
  for (const char *suffix : {HK_BACKUP_DATA_SUFFIX_1, HK_BACKUP_DATA_SUFFIX_2})
    std::rename(path_with(suffix).c_str(), path_with(suffix, HK_BACKUP_ROTATED_MARK).c_str());
  // The marker stays at this state until HK_finish_restore, so an interrupted replay is noticed at
  // the next start.
  HK_write_backup_marker(path_with(HK_BACKUP_STATE_SUFFIX), HK_BACKUP_REPLAYING);
}

void HK_Backstore_File_Set::HK_restore_rows() {
  HK_clear_data();
  // Within a generation in ring mode the file the index does not name was
  // written before the other: it goes first, so times stay ascending.
  const char *older = data_file_index == 2 ? HK_BACKUP_DATA_SUFFIX_1 : HK_BACKUP_DATA_SUFFIX_2;
  const char *newer = data_file_index == 2 ? HK_BACKUP_DATA_SUFFIX_2 : HK_BACKUP_DATA_SUFFIX_1;
  // With index 2 the order is _1~~, _2~~, _1~, _2~; with index 1 each pair is swapped.
  for (const char *mark : {HK_BACKUP_OLDER_MARK, HK_BACKUP_ROTATED_MARK}) {
    HK_read_backup_file(path_with(older, mark).c_str());
    HK_read_backup_file(path_with(newer, mark).c_str());
  }
}

void HK_Backstore_File_Set::HK_read_backup_file(const char *path) {
  if (!path || !data_repository) return;
  FILE *f = std::fopen(path, "rb");
  if (!f) return;
  std::vector<unsigned char> record(record_length);
  uint32_t n = channel_count;
  for (;;) {
    size_t got = std::fread(record.data(), 1, record_length, f);
    if (got == 0) break;
    // A partial record at the end is dropped, while the rows before it stay. With 2 channels (28
    // bytes), a 70-byte file yields two rows and then reports 14/28.
    if (got < record_length) {
      if (std::ferror(f)) break;
      std::printf("Backstore inconsistency error (%u/%u read) at count %u with file: %s\n",
                  static_cast<unsigned>(got), record_length, read_count, path);
      std::fflush(stdout);
      break;
    }
    int32_t state = 0;
    std::memcpy(&state, record.data(), 4);
    std::memcpy(&sample_time, record.data() + 4, 8);
    if (n) std::memcpy(sample_values, record.data() + HK_BACKUP_RECORD_HEADER, 8 * size_t{n});
    ++read_count;
    data_repository->HK_add_row_from_source(this);
    // The state applies to the store's last row, so the row has to be added first.
    if (state == HK_ROW_LAST) data_repository->HK_flush_and_set_last_row_state(HK_ROW_LAST);
    ++sample_number;
  }
  if (std::ferror(f)) {
    std::printf("Backstore read error (%s) at count %u with file: %s\n", std::strerror(errno), read_count, path);
    std::fflush(stdout);
  }
  std::fclose(f);
}

void HK_Backstore_File_Set::HK_remove_rotated_backups() {
  for (const char *mark : {HK_BACKUP_OLDER_MARK, HK_BACKUP_ROTATED_MARK})
    for (const char *suffix : {HK_BACKUP_DATA_SUFFIX_1, HK_BACKUP_DATA_SUFFIX_2})
      std::remove(path_with(suffix, mark).c_str());
}

void HK_Backstore_File_Set::HK_finish_restore() {
  // Files go before the marker changes: a stop in between still reads as unfinished.
  HK_remove_rotated_backups();
  backup_state = HK_BACKUP_FINISHED;
  HK_write_backup_marker(path_with(HK_BACKUP_STATE_SUFFIX), HK_BACKUP_FINISHED);
}

void HK_Backstore_File_Set::HK_remove_all_backups() {
  HK_remove_rotated_backups();
  for (const char *suffix : {HK_BACKUP_DATA_SUFFIX_1, HK_BACKUP_DATA_SUFFIX_2}) std::remove(path_with(suffix).c_str());
  std::remove(path_with(HK_BACKUP_INDEX_SUFFIX).c_str());
  // In memory 0 names neither file; with the index file gone, the next prepare falls back to 1.
  data_file_index = 0;
  std::remove(path_with(HK_BACKUP_STATE_SUFFIX).c_str());
  backup_state = HK_BACKUP_NONE;
}

extern "C" void HK_backstore_file_set_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Backstore_File_Set::KOF_class_record();
}
