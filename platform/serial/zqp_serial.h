// Serial ports through termios: the ports the kernel lists under its tty
// class folder ("/sys/class/tty", a setting so tests read fixtures), one
// entry per port that has a device behind it; opening a port without
// making it the controlling terminal, raw line settings with the
// character size and parity asked for, and any speed: one the kernel's
// termios table lacks (7200, 14400, 28800, 76800 among them) is given by
// its number. A speed the port does not take, or takes but does not hold,
// is refused with a report naming it and the line left as it was.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct ZQP_Serial_Port {
  std::string name;          // the tty's base name ("ttyUSB0"), the unit id
  std::string device_path;   // "/dev/<name>" (tty, dial-in and call-out alike)
  std::string product_name;  // the USB product text, "" when none
  uint32_t vendor_id = 0;
  uint32_t product_id = 0;
};

// The class folder read; nil or "" restores "/sys/class/tty".
void ZQP_set_serial_class_folder(const char *path);
const char *ZQP_serial_class_folder(void);
// The device folder the paths are made in; nil or "" restores "/dev".
void ZQP_set_serial_device_folder(const char *path);

// The ports, sorted by name; none (not an error) when the folder is
// missing. A port whose line type the kernel reports as 0 (no hardware
// behind a legacy port) is left out.
std::vector<ZQP_Serial_Port> ZQP_list_serial_ports(void);

// Opens for reading and writing, non-blocking, never as the controlling
// terminal; -1 on failure (errno tells why).
int ZQP_serial_open(const char *path);
void ZQP_serial_close(int descriptor);

// Whether the termios table has the speed.
bool ZQP_serial_is_standard_speed(uint64_t speed);
// The fastest speed asked of a port (bits per second).
inline constexpr uint64_t ZQP_SERIAL_FASTEST_SPEED = 4000000;
// Whether a speed may be asked of a port at all (1 to the fastest); the
// port itself may still refuse it.
bool ZQP_serial_speed_is_possible(uint64_t speed);

struct ZQP_Serial_Line {
  uint64_t input_speed = 115200;
  uint64_t output_speed = 115200;
  bool full_byte = true;   // 8 data bits, else 7
  bool parity = true;
  bool parity_odd = false;
};

// Raw mode, the character size, parity and speeds, applied at once. NO
// with `report` set when a speed is refused ("Serial speed N is not
// supported on this system." for one never possible, "... by the port."
// for one the port refuses or does not hold) or the port refuses the
// settings.
bool ZQP_serial_set_line(int descriptor, const ZQP_Serial_Line &line, std::string *report);
// The speeds now set (0 when they cannot be read).
uint64_t ZQP_serial_input_speed(int descriptor);
uint64_t ZQP_serial_output_speed(int descriptor);
// The character size (7 or 8) and parity flags now set.
bool ZQP_serial_read_line(int descriptor, ZQP_Serial_Line *line);
