/*
 * Parses the texts and speeds of the unit editors into numbers or a yes or no. Addresses and ports
 * share one digit parser that accepts plain decimal digits only, so signs, spaces and trailing
 * characters are refused. Speed lookups use a table whose positions are the pop-up items, and the
 * availability check goes through that table both ways.
 */
#include "daq_editors/checks/acqr_unit_checks.h"

#include <cctype>

const char *const ACQR_IP_ADDRESS_MESSAGE = "IP Address did not validate.\n";
const char *const ACQR_IP_GATEWAY_MESSAGE = "IP Gateway Address did not validate.\n";
const char *const ACQR_IP_MASK_MESSAGE = "IP Subnet Mask did not validate.\n";
const char *const ACQR_IP_PORT_A_MESSAGE = "IP Port A did not validate.\n";
const char *const ACQR_IP_PORT_B_MESSAGE = "IP Port B did not validate.\n";

namespace {

const uint32_t k_acqr_serial_speeds[ACQR_SERIAL_SPEED_COUNT] = {
    0,    50,    75,    110,   134,   150,   200,   300,   600,   1200,  1800,   2400,
    4800, 7200,  9600,  14400, 19200, 28800, 38400, 57600, 76800, 115200, 230400,
};
// Position of 9600 in the table above; it must move with that entry.
constexpr uint32_t k_acqr_default_speed_item = 14;

// Reads the characters from first up to, but not including, last. Refuses an empty range, and the
// output is written only on success.
bool acqr_unit_checks_digits(const std::string &text, size_t first, size_t last, uint64_t limit, uint64_t *value) {
  // Ten digits at most keep the sum far below the 64-bit limit, so it cannot wrap before it is
  // compared.
  if (first >= last || last - first > 10) return false;
  uint64_t v = 0;
  for (size_t i = first; i < last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + uint64_t(text[i] - '0');
  }
  if (v > limit) return false;
  *value = v;
  return true;
}

}  // namespace

uint32_t ACQR_serial_speed_for_item(uint32_t item) {
  return item < ACQR_SERIAL_SPEED_COUNT ? k_acqr_serial_speeds[item] : ACQR_DEFAULT_SERIAL_SPEED;
}

uint32_t ACQR_serial_speed_item(uint32_t speed) {
  for (uint32_t i = 0; i < ACQR_SERIAL_SPEED_COUNT; ++i)
    if (k_acqr_serial_speeds[i] == speed) return i;
  return k_acqr_default_speed_item;
}

// The round trip rejects unlisted speeds: 12345 falls back to item 14, whose 9600 differs from it.
bool ACQR_serial_speed_available(uint32_t speed) {
  return speed != 7200 && speed != 14400 && speed != 28800 && speed != 76800 &&
         ACQR_serial_speed_for_item(ACQR_serial_speed_item(speed)) == speed;
}

std::string ACQR_serial_speed_message(uint32_t speed) {
  return "Serial speed " + std::to_string(speed) + " is not available on this system.\n";
}

uint32_t ACQR_ipv4_address_of(const std::string &text) {
  uint32_t address = 0;
  size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    // The last part runs to the end of the text, so a fifth part leaves a point among its digits
    // and is refused.
    const size_t end = part < 3 ? text.find('.', start) : text.size();
    if (end == std::string::npos) return 0;
    uint64_t value = 0;
    if (!acqr_unit_checks_digits(text, start, end, 255, &value) || end - start > 3) return 0;
    address = (address << 8) | uint32_t(value);
    start = end + 1;
  }
  return address;
}

// Leading zeros pass within the ten-digit limit, so 0080 is port 80. The output may be null and is
// untouched on refusal.
bool ACQR_port_of(const std::string &text, uint16_t *port) {
  uint64_t value = 0;
  if (!acqr_unit_checks_digits(text, 0, text.size(), 65535, &value) || value == 0) return false;
  if (port) *port = uint16_t(value);
  return true;
}

bool ACQR_url_is_allowed(const std::string &text) {
  for (unsigned char c : text)
    if (c <= ' ' || c == 0x7F) return false;
  std::string lower;
  // Eight characters are enough to hold the longer scheme. The cast matters because tolower is
  // undefined for negative char values.
  for (size_t i = 0; i < text.size() && i < 8; ++i) lower += char(std::tolower((unsigned char)text[i]));
  size_t host = 0;
  if (lower.rfind("http://", 0) == 0) host = 7;
  else if (lower.rfind("https://", 0) == 0) host = 8;
  else return false;
  return host < text.size() && text[host] != '/' && text[host] != '?' && text[host] != '#';
}
