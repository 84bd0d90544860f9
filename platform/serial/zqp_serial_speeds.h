// The kernel side of a serial line's settings: raw mode, character size,
// parity and both speeds applied in one step through the second termios
// record, where a speed outside the standard table is given by its number
// (7200, 14400, 28800 and 76800 among them), and the speeds read back as
// the port holds them.
#pragma once

#include <stdint.h>

struct ZQP_Serial_Line_Request {
  uint32_t input_speed = 115200;
  uint32_t output_speed = 115200;
  bool full_byte = true;
  bool parity = true;
  bool parity_odd = false;
};

// Whether the kernel's table of speed codes has the speed.
bool ZQP_serial_table_has_speed(uint64_t speed);
enum ZQP_Serial_Apply_Result {
  ZQP_SERIAL_LINE_SET,
  ZQP_SERIAL_LINE_NOT_SET,   // the port refused the settings (errno set)
  ZQP_SERIAL_SPEED_REFUSED,  // a speed refused or not held: *refused_speed
};
// The settings applied at once. A speed the port refuses, or takes but
// does not hold (beyond a UART clock's 2 %), is named in *refused_speed
// and the line is left as it was.
ZQP_Serial_Apply_Result ZQP_serial_apply_line(int descriptor, const ZQP_Serial_Line_Request &request,
                                              uint32_t *refused_speed);
// The speeds the port now holds; false when they cannot be read.
bool ZQP_serial_read_speeds(int descriptor, uint64_t *input_speed, uint64_t *output_speed);
