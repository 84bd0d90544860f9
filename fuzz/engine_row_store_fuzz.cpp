// Fuzzes the row store and its backup files. The first byte chooses: an
// even byte writes the rest as backup files (state and index markers from
// its first eight bytes, the remainder split between the rotated and the
// older data files) under a fresh folder and replays them into a store
// through its file set; an odd byte decodes the rest as a row-store
// archive (text coder, or binary when bit 1 is set). Either store is then
// handed rows, flushed in ring and plain mode, searched by time windows,
// marked and recomputed.
#include "engine/acquisition/hk_backstore_file_set.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_file.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void row_store_fuzz_write(const std::string &path, const uint8_t *data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

// Rows in, flushes, look-ups: nothing may read or write outside the arrays.
void row_store_fuzz_use(HK_Backstore_Row_Store *store, uint8_t choice) {
  auto *source = (new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0);
  for (int i = 0; i < 12; ++i) {
    source->sample_time = (choice & 4) ? 12 - i : i;
    source->row_state = i % 5 == 4 ? HK_ROW_LAST : HK_ROW_ORDINARY;
    store->HK_add_row_from_source(source);
    if (i % 3 == 0) store->HK_flush_under_lock();
    if (i == 6) store->set_HK_is_ring(!store->get_HK_is_ring());
  }
  store->HK_flush_and_set_last_row_state(HK_ROW_LAST);
  for (int mode = 1; mode <= 2; ++mode) {
    store->set_HK_time_axis_mode(mode);
    HK_Time_Range range = store->get_HK_time_range();
    (void)store->HK_index_range_for_times_to(range.first, range.last);
    (void)store->HK_index_range_for_times_to(range.last, range.first);
    (void)store->HK_index_range_for_times_to(-1e300, 1e300);
  }
  (void)store->get_HK_index_range();
  store->HK_recompute_elapsed_times();
  store->HK_clear_data();
  source->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  if (!std::freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  if (choice % 2 == 0) {
    char pattern[] = "/tmp/zq_row_store_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) return 0;
    std::string base = std::string(pattern) + "/run";
    size_t markers = size < 8 ? size : 8;
    row_store_fuzz_write(base + HK_BACKUP_STATE_SUFFIX, data, markers < 4 ? markers : 4);
    if (markers > 4) row_store_fuzz_write(base + HK_BACKUP_INDEX_SUFFIX, data + 4, markers - 4);
    const uint8_t *rest = data + markers;
    size_t left = size - markers, half = left / 2;
    row_store_fuzz_write(base + HK_BACKUP_DATA_SUFFIX_1 + HK_BACKUP_ROTATED_MARK, rest, half);
    row_store_fuzz_write(base + HK_BACKUP_DATA_SUFFIX_2 + HK_BACKUP_OLDER_MARK, rest + half, left - half);
    auto *store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(4);
    store->set_HK_channel_count(choice >> 6);
    store->set_HK_ring_capacity((choice >> 2) & 7);
    store->set_HK_is_ring((choice >> 1) & 1);
    auto *set = (new HK_Backstore_File_Set)->HK_init_with_data_repository_threaded(store, 0);
    auto *file = (new KOF_File)->KOF_init();
    KOF_String *path = KOF_new_string(base);
    file->set_KOF_path(path);
    path->KOF_release();
    set->HK_set_base_path_from_file(file);
    store->HK_start_backup_with_file_set(set);
    row_store_fuzz_use(store, choice);
    file->KOF_release();
    set->KOF_release();
    store->KOF_release();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
  }
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) text->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  KOT_Dictionary_Coder *coder = fuzz_new_dictionary_coder((choice >> 1) % 2, nullptr, true);
  ZQ_Root *made = coder->KOT_decode_root_object_from_string(nullptr, text);
  coder->KOF_release();
  if (auto *store = dynamic_cast<HK_Backstore_Row_Store *>(made)) row_store_fuzz_use(store, choice);
  if (made) made->KOF_release();
  text->KOF_release();
  return 0;
}
