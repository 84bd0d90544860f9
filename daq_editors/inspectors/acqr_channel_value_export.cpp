/*
 * Turns the rows of a row store into tab-separated text and writes that text to a file. The text
 * builder reads the record's column choices first, copies the store's columns while holding its
 * flush lock, and formats from the copies once the lock is released. The file writer runs the
 * builder on a temporary string and hands that string to a file object. A null record or store
 * gives empty text, which is still written.
 */
#include "daq_editors/inspectors/acqr_channel_value_export.h"

#include "daq/records/zdaq_graph_output_records.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_file.h"
#include "foundation/threads/kof_thread.h"

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

const char *const ACQR_EXPORT_WRITE_FAILURE = "Cannot write channel value string to file:";

namespace {

inline constexpr uint32_t ACQR_EXPORT_CHANNEL_SLOTS = 16;

// The fraction is dropped downward, not toward zero, so -0.5 belongs to second -1. The result is
// in the process's local time zone.
void acqr_export_append_date(std::string &line, double seconds) {
  time_t whole = time_t(std::floor(seconds));
  struct tm local {};
  char buffer[64];
  if (!std::isfinite(seconds) || !localtime_r(&whole, &local) ||
      std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &local) == 0) {
    line += "NaN";
    return;
  }
  line += buffer;
}

void acqr_export_append_number(std::string &line, double value) {
  char buffer[32];
  QC_pretty_format_double(buffer, value);
  line += buffer;
}

}  // namespace

void ACQR_make_channel_value_text(ZDAQ_DAQ_Graph_Image_Output_Preferences *record, HK_Backstore_Row_Store *store,
                                  KOF_String *text) {
  if (!text) return;
  text->KOF_remove_all_elements();
  if (!record || !store) return;
  const bool index_on = record->get_ZDAQ_index_export_state() != 0;
  const bool time_on = record->get_ZDAQ_second_export_state() != 0;
  const uint32_t format = record->get_ZDAQ_second_export_format_type();
  bool channel_on[ACQR_EXPORT_CHANNEL_SLOTS] = {};
  bool any_channel = false;
  if (KOF_Unsigned_Array *states = record->get_ZDAQ_channel_export_states()) {
    for (uint32_t i = 0; i < ACQR_EXPORT_CHANNEL_SLOTS && i < states->length; ++i) {
      // Just the low byte counts, and it must be exactly 1: 0x101 marks the channel, 2 does not.
      channel_on[i] = (states->elements[i] & 0xFF) == 1;
      any_channel = any_channel || channel_on[i];
    }
  }
  // With nothing marked the function leaves before touching the lock; the text was already emptied
  // above.
  if (!index_on && !time_on && !any_channel) return;

  // Copy the columns out in chronological order while the store is held.
  std::vector<double> times;
  std::vector<std::vector<double>> channels;
  KOF_Lock *lock = store->get_HK_flush_lock();
  if (lock) lock->KOF_lock();
  KOF_Double_Array *time_array = store->get_HK_times();
  const uint32_t rows = time_array ? time_array->length : 0;
  // In ring mode the oldest row sits at the ring index. With 5 rows and index 2 the rows are read
  // as 2, 3, 4, 0, 1. An index at or past the row count falls back to 0.
  const uint32_t start = store->get_HK_is_ring() && store->get_HK_ring_index() < rows ? store->get_HK_ring_index() : 0;
  auto chronological = [&](const double *column, uint32_t length, std::vector<double> &out) {
    out.assign(rows, 0.0);
    for (uint32_t r = 0; r < rows; ++r) {
      uint32_t at = start + r < rows ? start + r : start + r - rows;
      // A column shorter than the time column reads as 0.0 past its end, so each copied column has
      // exactly the same number of rows.
      out[r] = at < length ? column[at] : 0.0;
    }
  };
  if (time_array) chronological(time_array->elements, time_array->length, times);
  const uint32_t channel_count = store->get_HK_channel_count();
  KOF_Double_Array **arrays = store->get_HK_channel_arrays();
  channels.resize(channel_count);
  for (uint32_t ch = 0; ch < channel_count; ++ch) {
    KOF_Double_Array *column = arrays ? arrays[ch] : nullptr;
    if (column) chronological(column->elements, column->length, channels[ch]);
    else channels[ch].assign(rows, 0.0);
  }
  if (lock) lock->KOF_unlock();

  if (format == ACQR_TIME_EXPORT_FROM_FIRST_ROW && !times.empty()) {
    // Saved before the loop, because the loop turns times[0] itself into 0. A first time of 2.5
    // makes 4.0 into 1.5, cut down to steps of 1e-10.
    const double first = times[0];
    for (double &t : times) t = std::floor((t - first) * 1e10) / 1e10;
  }
  std::string all;
  all.reserve(size_t(rows) * (channel_count + 2) * 20);
  std::string line;
  for (uint32_t r = 0; r < rows; ++r) {
    line.clear();
    if (index_on) line += std::to_string(r) + "\t";
    if (time_on) {
      if (format == ACQR_TIME_EXPORT_DATE) acqr_export_append_date(line, times[r]);
      else acqr_export_append_number(line, times[r]);
      line += "\t";
    }
    // A marked channel the store does not have adds no column.
    for (uint32_t ch = 0; ch < channel_count && ch < ACQR_EXPORT_CHANNEL_SLOTS; ++ch) {
      if (!channel_on[ch]) continue;
      acqr_export_append_number(line, channels[ch][r]);
      line += "\t";
    }
    // Happens when the marked channels all lie past the store's channel count. It also guards the
    // next line, as back() needs a non-empty string.
    if (line.empty()) continue;
    // Each cell ended in a tab, so the last one becomes the line end.
    line.back() = '\n';
    all += line;
  }
  text->KOF_append_characters_length(all.data(), uint32_t(all.size()));
}

uint8_t ACQR_write_channel_value_file(ZDAQ_DAQ_Graph_Image_Output_Preferences *record,
                                      HK_Backstore_Row_Store *store, KOF_String *path) {
  if (!path) return 0;
  KOF_String *text = (new KOF_String)->KOF_init();
  ACQR_make_channel_value_text(record, store, text);
  KOF_File *file = (new KOF_File)->KOF_init();
  // The console line below is this function's own report of a failure.
  file->set_KOF_reports_errors(0);
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  uint8_t written = file->KOF_write_contents_from_string(text);
  file->KOF_release();
  text->KOF_release();
  if (!written) {
    std::string line = std::string(ACQR_EXPORT_WRITE_FAILURE) + std::string(path->get_KOF_characters(), path->get_KOF_length()) + "\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_note(line.c_str()));
  }
  return written;
}
