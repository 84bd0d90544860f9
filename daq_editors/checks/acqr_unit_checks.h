// The checks of the texts the unit editors parse: serial speeds and their
// pop-up items, IPv4 addresses, network ports and channel URLs. Each is a
// free function without state; none trusts the text it is given.
#pragma once

#include <cstdint>
#include <string>

// The speeds of the serial speed pop-ups, by item (0 to 22).
inline constexpr uint32_t ACQR_SERIAL_SPEED_COUNT = 23;
inline constexpr uint32_t ACQR_DEFAULT_SERIAL_SPEED = 9600;
uint32_t ACQR_serial_speed_for_item(uint32_t item);
// The item of a stored speed; a speed not in the list shows 9600's item.
uint32_t ACQR_serial_speed_item(uint32_t speed);
// Whether the system's serial ports offer the speed (Linux lacks 7200,
// 14400, 28800 and 76800); the report that names a speed it lacks.
bool ACQR_serial_speed_available(uint32_t speed);
std::string ACQR_serial_speed_message(uint32_t speed);

// The messages of the network settings, word for word.
extern const char *const ACQR_IP_ADDRESS_MESSAGE;
extern const char *const ACQR_IP_GATEWAY_MESSAGE;
extern const char *const ACQR_IP_MASK_MESSAGE;
extern const char *const ACQR_IP_PORT_A_MESSAGE;
extern const char *const ACQR_IP_PORT_B_MESSAGE;

// A dotted IPv4 address: four decimal numbers 0 to 255 separated by
// points; the address 0 (0.0.0.0) does not validate. 0 when refused.
uint32_t ACQR_ipv4_address_of(const std::string &text);
// A port: a whole decimal number from 1 to 65535 and nothing else (a text
// that is not a whole number is refused, not read as all bits set).
bool ACQR_port_of(const std::string &text, uint16_t *port);
// A channel URL: http or https (either case) with a host; anything else
// (file, ftp, no scheme, control characters, spaces) is refused.
bool ACQR_url_is_allowed(const std::string &text);
