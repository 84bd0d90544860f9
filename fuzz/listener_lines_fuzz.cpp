// Fuzzes the network listener's lines: the input is cut into requests at
// zero bytes, each queued as a client's line would be, and one pass takes
// them into a device of four channels. Nothing may fault, and the channels
// hold what the last line says (missing numbers 0).
#include "daq/devices/zdaq_listener_device.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/zdaq_start.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
ZDAQ_DAQ_Device_P *listener_lines_fuzz_device() {
  static ZDAQ_DAQ_Device_P *device = [] {
    ZDAQ_start_library(1, 0);
    auto *record = static_cast<ZDAQ_DAQ_Server_Device_Attributes *>(
        (new ZDAQ_DAQ_Server_Device_Attributes)->ZDAQ_init_with_owner(nullptr));
    record->set_ZDAQ_number_of_analog_inputs(4);
    record->ZDAQ_set_defaults();
    record->ZDAQ_update_derived_values();
    auto *made = static_cast<ZDAQ_DAQ_Device_P *>(record->ZDAQ_device_for_source(nullptr));
    made->ZDAQ_update_local_parameters();
    made->ZDAQ_apply_parameters();
    return made;  // kept for the whole run (it owns a copy of the record)
  }();
  return device;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ZDAQ_DAQ_Device_P *device = listener_lines_fuzz_device();
  size_t start = 0;
  size_t last_start = 0, last_length = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) continue;
    KOF_Bytes *bytes = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(data + start, static_cast<uint32_t>(i - start));
    device->ZDAQ_receive_line(bytes);
    bytes->KOF_release();
    last_start = start;
    last_length = i - start;
    start = i + 1;
  }
  device->ZDAQ_acquire();
  double expected[4];
  ZDAQ_scan_listener_line(reinterpret_cast<const char *>(data + last_start), static_cast<uint32_t>(last_length),
                          expected);
  KOF_Double_Array *voltages = device->get_ZDAQ_voltages();
  if (!voltages || voltages->length != 4) std::abort();
  for (int i = 0; i < 4; ++i) {
    const double got = voltages->elements[i];
    if (!(got == expected[i] || (std::isnan(got) && std::isnan(expected[i])))) std::abort();
  }
  return 0;
}
