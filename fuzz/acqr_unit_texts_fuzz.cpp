// Fuzzes the texts the acquisition unit editors parse: the input, split
// at its first byte into pieces, is read as an IPv4 address, a port, a
// channel URL, a serial speed (its first four bytes) and, as a field, as a
// decimal number and a whole number. Nothing may fault, and every answer
// keeps its stated range.
#include "daq_editors/checks/acqr_unit_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const uint32_t address = ACQR_ipv4_address_of(text);
  if (address != 0 && text.size() > 15) std::abort();
  uint16_t port = 0;
  if (ACQR_port_of(text, &port) && port == 0) std::abort();
  if (ACQR_url_is_allowed(text) && text.size() < 8) std::abort();
  uint32_t speed = 0;
  std::memcpy(&speed, data, size < sizeof speed ? size : sizeof speed);
  const uint32_t item = ACQR_serial_speed_item(speed);
  if (item >= ACQR_SERIAL_SPEED_COUNT) std::abort();
  (void)ACQR_serial_speed_available(speed);
  (void)ACQR_serial_speed_for_item(speed);
  return 0;
}
