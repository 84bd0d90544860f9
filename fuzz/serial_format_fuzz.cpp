// Fuzzes the response format check: any format it accepts is used to scan
// a long answer of digits, signs and letters into one number, which must
// never write past the number (the sanitizers watch); a format of more
// than one conversion, a string or a count conversion must be refused.
#include "daq/devices/zdaqsp_serial_unit.h"
#include "daq/records/zdaq_serial_configurations.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string format(reinterpret_cast<const char *>(data), size);
  format = format.c_str();
  const bool valid = ZDAQ_is_valid_serial_response_format(format.data(), static_cast<uint32_t>(format.size()));
  if (!valid) return 0;
  // What an accepted format may hold: one numeric conversion.
  uint32_t conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    ++conversions;
    size_t j = i + 1;
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
    if (j >= format.size()) std::abort();
    const char kind = format[j];
    if (kind != 'l' && kind != 'f' && kind != 'g' && kind != 'd' && kind != 'u') std::abort();
  }
  if (conversions != 1) std::abort();
  const std::string answers[] = {"12.5", "-7", std::string(2000, '9'), "abc 1", "1e308 1e308", "%%%n"};
  for (const std::string &answer : answers) {
    double value = 0;
    ZDAQSP_Unit::ZDAQSP_scan_value_with_format(answer.c_str(), format.c_str(), &value);
  }
  return 0;
}
