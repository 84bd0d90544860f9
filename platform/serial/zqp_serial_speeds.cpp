// Line speeds through the kernel's second termios record: any speed in
// whole bits per second (BOTHER), read back as the port took it. Kept in a
// file of its own: the kernel's termios header and the C library's cannot
// be included together.
#include "platform/serial/zqp_serial_speeds.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace {

// The standard codes the kernel knows by number; any other speed goes as
// BOTHER with the number itself.
struct Zqp_Serial_Code {
  uint32_t speed;
  unsigned code;
};

constexpr Zqp_Serial_Code zqp_serial_codes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

unsigned zqp_serial_code(uint32_t speed) {
  for (const Zqp_Serial_Code &c : zqp_serial_codes)
    if (c.speed == speed) return c.code;
  return BOTHER;
}

// Whether the port holds the speed asked for: exactly, or within the 2 %
// a UART's divided clock may differ by (the kernel reports the speed the
// divider gives).
bool zqp_serial_speed_held(uint32_t asked, uint32_t held) {
  const uint64_t difference = asked > held ? asked - held : held - asked;
  return difference * 50 <= asked;
}

}  // namespace

bool ZQP_serial_table_has_speed(uint64_t speed) {
  return speed <= UINT32_MAX && zqp_serial_code(static_cast<uint32_t>(speed)) != BOTHER;
}

ZQP_Serial_Apply_Result ZQP_serial_apply_line(int descriptor, const ZQP_Serial_Line_Request &request,
                                              uint32_t *refused_speed) {
  struct termios2 before {};
  if (ioctl(descriptor, TCGETS2, &before) != 0) return ZQP_SERIAL_LINE_NOT_SET;
  struct termios2 settings = before;
  // Raw: no line editing, echo, signals or translations, one byte at a time.
  settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= CLOCAL | CREAD | (request.full_byte ? CS8 : CS7);
  if (request.parity) settings.c_cflag |= PARENB;
  if (request.parity_odd) settings.c_cflag |= PARODD;
  settings.c_cflag |= zqp_serial_code(request.output_speed);
  settings.c_cflag |= static_cast<tcflag_t>(zqp_serial_code(request.input_speed)) << IBSHIFT;
  settings.c_ospeed = request.output_speed;
  settings.c_ispeed = request.input_speed;
  const bool standard = zqp_serial_code(request.output_speed) != BOTHER && zqp_serial_code(request.input_speed) != BOTHER;
  if (ioctl(descriptor, TCSETS2, &settings) != 0) {
    if (errno != EINVAL || standard) return ZQP_SERIAL_LINE_NOT_SET;
    if (refused_speed) *refused_speed = zqp_serial_code(request.output_speed) == BOTHER ? request.output_speed
                                                                                        : request.input_speed;
    return ZQP_SERIAL_SPEED_REFUSED;
  }
  // A port may take a speed it cannot give and keep another: read back,
  // and a speed not held puts the line back as it was.
  struct termios2 held {};
  if (ioctl(descriptor, TCGETS2, &held) != 0) {
    ioctl(descriptor, TCSETS2, &before);
    return ZQP_SERIAL_LINE_NOT_SET;
  }
  const uint32_t asked[2] = {request.input_speed, request.output_speed};
  const uint32_t got[2] = {held.c_ispeed, held.c_ospeed};
  for (int i = 0; i < 2; ++i) {
    if (zqp_serial_speed_held(asked[i], got[i])) continue;
    ioctl(descriptor, TCSETS2, &before);
    if (refused_speed) *refused_speed = asked[i];
    return ZQP_SERIAL_SPEED_REFUSED;
  }
  return ZQP_SERIAL_LINE_SET;
}

bool ZQP_serial_read_speeds(int descriptor, uint64_t *input_speed, uint64_t *output_speed) {
  struct termios2 settings {};
  if (ioctl(descriptor, TCGETS2, &settings) != 0) return false;
  if (input_speed) *input_speed = settings.c_ispeed;
  if (output_speed) *output_speed = settings.c_ospeed;
  return true;
}
