// Fuzzes the acquisition source's block and scan processing: the input
// holds a derivation record's archive (its length in bytes 1 and 2, the
// coder by the low bit of byte 0), a scan length (byte 3) and raw doubles
// (NaN and infinities included) handed over as one clocked block of the
// signal generator device. Nothing may fault, and every whole scan is
// counted once.
#include "daq/devices/zdaq_acquisition_source.h"
#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A constant clock keeps the device's time from varying between runs of the same input.
double acquisition_scans_fuzz_clock() { return 1000.0; }

// Built once and reused by every input, so whatever one input changes has to be set again for the
// next.
struct Acquisition_Scans_Fuzz_State {
  ZDAQ_DAQ_Preferences_Archive *archive = nullptr;
  ZDAQ_DAQ_Acquisition_Source *source = nullptr;
};

// Built on the first input rather than at load time, which puts it after the library start in
// LLVMFuzzerInitialize. The device type and output settings are written to the archive before the
// source is created from it.
Acquisition_Scans_Fuzz_State &acquisition_scans_fuzz_state() {
  static Acquisition_Scans_Fuzz_State state = [] {
    Acquisition_Scans_Fuzz_State made;
    ZDAQ_set_device_clock(&acquisition_scans_fuzz_clock);
    made.archive = ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive();
    made.archive->get_ZDAQ_main_preferences()->set_ZDAQ_device_type(ZDAQ_DEVICE_TYPE_SIGNAL_GENERATOR);
    made.archive->get_ZDAQ_output_preferences()->set_ZDAQ_does_output_to_stdout(0);
    made.source = (new ZDAQ_DAQ_Acquisition_Source)
                      ->ZDAQ_init_with_data_uses_lock_preferences_archive(nullptr, 0, made.archive);
    return made;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  ZDAQ_start_library(1, 1);
  if (!std::freopen("/dev/null", "w", stderr)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  Acquisition_Scans_Fuzz_State &state = acquisition_scans_fuzz_state();
  // Low byte first: bytes 0x10 and 0x01 give 16 + 256 = 272. In a 100-byte input that is cut to
  // 96, leaving no doubles; the cut also keeps the later subtraction for `rest` from wrapping.
  size_t archive_length = size_t{data[1]} | (size_t{data[2]} << 8);
  if (archive_length > size - 4) archive_length = size - 4;
  ZDAQ_DAQ_Channel_Derivation_Preferences *derivation = state.archive->get_ZDAQ_derivation_preferences();
  // Clears the previous input's derivation. The defaults stay in force when the archive is empty,
  // fails to decode or holds another class.
  derivation->ZDAQ_set_defaults();
  if (archive_length) {
    KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
    bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 4), uint32_t(archive_length));
    KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(data[0] % 2, nullptr, true);
    ZQ_Root *made = c->KOT_decode_root_object_from_string(nullptr, bytes);
    c->KOF_release();
    // The cast gives null for a failed decode or a different class, so nothing is copied then; the
    // decoded object is released either way.
    if (auto *record = dynamic_cast<ZDAQ_DAQ_Channel_Derivation_Preferences *>(made)) derivation->ZDAQ_copy_from(record);
    if (made) made->KOF_release();
    bytes->KOF_release();
  }
  derivation->ZDAQ_update_derived_values();
  ZDAQ_DAQ_Acquisition_Source *source = state.source;
  source->set_HK_settings_changed(1);
  source->set_HK_run_state(HK_RUN_RUNNING);
  source->HK_prepare_with_controller(nullptr);
  source->ZDAQ_update_parameters();
  ZDAQ_DAQ_Device *device = source->get_ZDAQ_device();
  if (!device || !device->get_ZDAQ_active_attributes()) std::abort();
  // Range 0 to 19: byte 45 gives 5 channels, and byte 40 gives 0, the case without any scan.
  const uint32_t length = data[3] % 20;
  ZDAQ_DAQ_Generic_Device_Attributes *working = device->get_ZDAQ_active_attributes();
  // Written after the prepare and update calls, so that these values are the ones in place when
  // the block is handled. The interval is 1,000,000 ns, or 1 ms.
  working->set_ZDAQ_does_use_hardware_clock(1);
  working->set_ZDAQ_number_of_active_analog_inputs(length);
  working->set_ZDAQ_clock_interval({0, 1000000});
  const size_t rest = size - 4 - archive_length;
  // Bytes that do not fill a double are dropped: 100 bytes give 12 doubles and leave 4 unused.
  const uint32_t count = static_cast<uint32_t>(rest / sizeof(double));
  KOF_Double_Array *block = device->get_ZDAQ_scan_buffer();
  block->KOF_resize_to_length(count);
  // Copied bytewise because the doubles start at an arbitrary offset that may not be aligned. The
  // resize comes first so the buffer has room.
  if (count) std::memcpy(block->elements, data + 4 + archive_length, count * sizeof(double));
  // Starting from zero makes the number read afterwards the count for this block alone.
  source->set_HK_sample_number(0);
  source->ZDAQ_handle_acquired_data();
  // With 12 doubles and 5 channels, 2 whole scans are expected and the last 2 values form no scan.
  // A length of 0 expects none and avoids dividing by zero. The check is an upper bound.
  const uint32_t expected = length ? count / length : 0;
  if (source->get_HK_sample_number() > expected) std::abort();
  return 0;
}
