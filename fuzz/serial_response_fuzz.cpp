// Fuzzes the serial unit's answer scanning: the input's first line is a
// response format (taken only when it scans exactly one number), the rest
// the instrument's answer; the termination text and the escapes of the
// instructions are resolved from the same bytes. Nothing may fault, and a
// refused format scans nothing.
#include "daq/devices/zdaqsp_serial_unit.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_string.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  const size_t cut = input.find('\n');
  std::string format = input.substr(0, cut == std::string::npos ? input.size() : cut);
  std::string answer = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  if (answer.size() > ZDAQSP_RESPONSE_CAPACITY - 1) answer.resize(ZDAQSP_RESPONSE_CAPACITY - 1);
  format = format.c_str();  // the text ends at a zero byte, as the unit's does
  answer = answer.c_str();
  double value = -1;
  const uint8_t scanned = ZDAQSP_Unit::ZDAQSP_scan_value_with_format(answer.c_str(), format.c_str(), &value);
  const bool valid = ZDAQ_is_valid_serial_response_format(format.data(), static_cast<uint32_t>(format.size()));
  if (scanned && !valid) std::abort();
  if (!scanned && value != -1) std::abort();

  ZDAQ_termination_character_from_text(input.data(), static_cast<uint32_t>(input.size() < 8 ? input.size() : 8));
  KOF_String *text = KOF_new_string(input);
  ZDAQ_resolve_serial_escapes(text);
  if (text->length > input.size()) std::abort();
  text->KOF_release();
  return 0;
}
