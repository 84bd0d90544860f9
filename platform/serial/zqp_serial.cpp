/*
 * Finds serial ports by scanning the kernel's class folder, and opens, sets and reads their lines.
 * Listing keeps the entries with a device behind them and looks up the USB identity of each in the
 * folders above that device. Line settings are checked here and then handed to the speeds module,
 * which applies them and reads speeds back; this code turns its answers into report texts. Apart
 * from the two folder settings, nothing is kept between calls.
 */
#include "platform/serial/zqp_serial.h"

#include "platform/serial/zqp_serial_speeds.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Guards the two folder settings below.
std::mutex zqp_serial_mutex;
std::string zqp_serial_class_folder = "/sys/class/tty";
std::string zqp_serial_device_folder = "/dev";

// Reads at most 255 bytes in one call, enough for the short attributes wanted here. The trailing
// newline is cut so that "0\n" compares equal to "0". On failure `text` is left as it was.
bool zqp_serial_read_text(const std::string &path, std::string *text) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[256];
  ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n < 0) return false;
  text->assign(buffer, static_cast<size_t>(n));
  while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
  return true;
}

// "0403" gives 0x403; text without hex digits gives 0, the same as no id.
uint32_t zqp_serial_hex(const std::string &text) {
  char *end = nullptr;
  unsigned long value = strtoul(text.c_str(), &end, 16);
  return end && end != text.c_str() ? static_cast<uint32_t>(value) : 0;
}

// The USB identity of the device behind a port: the first folder above the
// device (a few levels at most) that holds "idVendor".
void zqp_serial_usb_identity(const std::string &device_link, ZQP_Serial_Port *port) {
  char resolved[PATH_MAX];
  // The class folder's entry is a link, and only the resolved path has the real parent devices
  // above it.
  if (!realpath(device_link.c_str(), resolved)) return;
  std::string folder = resolved;
  // Looks in the device folder and up to three above it. For a USB adapter these are typically the
  // port, its interface, then the device that holds the ids.
  for (int level = 0; level < 4 && folder.size() > 1; ++level) {
    std::string text;
    if (zqp_serial_read_text(folder + "/idVendor", &text)) {
      port->vendor_id = zqp_serial_hex(text);
      if (zqp_serial_read_text(folder + "/idProduct", &text)) port->product_id = zqp_serial_hex(text);
      if (zqp_serial_read_text(folder + "/product", &text)) port->product_name = text;
      // Stopping at the nearest match keeps a hub further up from being taken for the device.
      return;
    }
    folder.erase(folder.find_last_of('/'));
  }
}

}  // namespace

void ZQP_set_serial_class_folder(const char *path) {
  std::lock_guard<std::mutex> guard(zqp_serial_mutex);
  zqp_serial_class_folder = path && *path ? path : "/sys/class/tty";
}

const char *ZQP_serial_class_folder(void) {
  std::lock_guard<std::mutex> guard(zqp_serial_mutex);
  return zqp_serial_class_folder.c_str();
}

void ZQP_set_serial_device_folder(const char *path) {
  std::lock_guard<std::mutex> guard(zqp_serial_mutex);
  zqp_serial_device_folder = path && *path ? path : "/dev";
}

std::vector<ZQP_Serial_Port> ZQP_list_serial_ports(void) {
  std::string folder, devices;
  {
    // Copied under the lock, so the slow folder scan runs without it.
    std::lock_guard<std::mutex> guard(zqp_serial_mutex);
    folder = zqp_serial_class_folder;
    devices = zqp_serial_device_folder;
  }
  std::vector<ZQP_Serial_Port> ports;
  DIR *dir = opendir(folder.c_str());
  if (!dir) return ports;
  while (struct dirent *entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) continue;
    const std::string base = folder + "/" + name;
    struct stat info;
    if (stat((base + "/device").c_str(), &info) != 0) continue;  // virtual terminals have no device
    std::string type;
    // A port whose type cannot be read stays in the list; only a plain "0" drops it.
    if (zqp_serial_read_text(base + "/type", &type) && type == "0") continue;
    ZQP_Serial_Port port;
    port.name = name;
    port.device_path = devices + "/" + name;
    zqp_serial_usb_identity(base + "/device", &port);
    ports.push_back(port);
  }
  closedir(dir);
  // readdir promises no order. Names compare byte by byte, so "ttyUSB10" comes before "ttyUSB2".
  std::sort(ports.begin(), ports.end(),
            [](const ZQP_Serial_Port &a, const ZQP_Serial_Port &b) { return a.name < b.name; });
  return ports;
}

int ZQP_serial_open(const char *path) {
  if (!path || !*path) return -1;
  // Non-blocking also keeps the open from waiting for a carrier signal.
  return open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void ZQP_serial_close(int descriptor) {
  if (descriptor >= 0) close(descriptor);
}

bool ZQP_serial_is_standard_speed(uint64_t speed) { return ZQP_serial_table_has_speed(speed); }

bool ZQP_serial_speed_is_possible(uint64_t speed) { return speed > 0 && speed <= ZQP_SERIAL_FASTEST_SPEED; }

bool ZQP_serial_set_line(int descriptor, const ZQP_Serial_Line &line, std::string *report) {
  // Checked while still 64 bits wide: 4294976896 would otherwise be cut to 9600 by the casts
  // below.
  for (uint64_t speed : {line.input_speed, line.output_speed}) {
    if (!ZQP_serial_speed_is_possible(speed)) {
      if (report) *report = "Serial speed " + std::to_string(speed) + " is not supported on this system.\n";
      return false;
    }
  }
  ZQP_Serial_Line_Request request;
  request.input_speed = static_cast<uint32_t>(line.input_speed);
  request.output_speed = static_cast<uint32_t>(line.output_speed);
  request.full_byte = line.full_byte;
  request.parity = line.parity;
  request.parity_odd = line.parity_odd;
  uint32_t refused = 0;
  // Only a refused speed fills `refused`; a line not set for another reason falls through to the
  // general report.
  switch (ZQP_serial_apply_line(descriptor, request, &refused)) {
    case ZQP_SERIAL_LINE_SET: return true;
    case ZQP_SERIAL_SPEED_REFUSED:
      if (report) *report = "Serial speed " + std::to_string(refused) + " is not supported by the port.\n";
      return false;
    case ZQP_SERIAL_LINE_NOT_SET: break;
  }
  if (report) *report = "Serial port attributes not set.\n";
  return false;
}

uint64_t ZQP_serial_input_speed(int descriptor) {
  uint64_t speed = 0;
  return ZQP_serial_read_speeds(descriptor, &speed, nullptr) ? speed : 0;
}

uint64_t ZQP_serial_output_speed(int descriptor) {
  uint64_t speed = 0;
  return ZQP_serial_read_speeds(descriptor, nullptr, &speed) ? speed : 0;
}

bool ZQP_serial_read_line(int descriptor, ZQP_Serial_Line *line) {
  struct termios settings;
  if (!line || tcgetattr(descriptor, &settings) != 0) return false;
  // Speeds come from the kernel's second record, as the C library's may have no code for them.
  // Both reads come before the flags are stored, so a failure leaves `line` untouched.
  if (!ZQP_serial_read_speeds(descriptor, &line->input_speed, &line->output_speed)) return false;
  line->full_byte = (settings.c_cflag & CSIZE) == CS8;
  line->parity = (settings.c_cflag & PARENB) != 0;
  // Read apart from the parity flag, so it can be true while parity is off.
  line->parity_odd = (settings.c_cflag & PARODD) != 0;
  return true;
}
