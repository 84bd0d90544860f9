#include "platform/serial/zqp_serial.h"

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

std::mutex zqp_serial_mutex;
std::string zqp_serial_class_folder = "/sys/class/tty";
std::string zqp_serial_device_folder = "/dev";

struct Zqp_Serial_Speed {
  uint64_t speed;
  speed_t code;
};

constexpr Zqp_Serial_Speed zqp_serial_speeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool zqp_serial_code_of(uint64_t speed, speed_t *code) {
  for (const Zqp_Serial_Speed &s : zqp_serial_speeds)
    if (s.speed == speed) {
      *code = s.code;
      return true;
    }
  return false;
}

uint64_t zqp_serial_speed_of(speed_t code) {
  for (const Zqp_Serial_Speed &s : zqp_serial_speeds)
    if (s.code == code) return s.speed;
  return 0;
}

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

uint32_t zqp_serial_hex(const std::string &text) {
  char *end = nullptr;
  unsigned long value = strtoul(text.c_str(), &end, 16);
  return end && end != text.c_str() ? static_cast<uint32_t>(value) : 0;
}

// The USB identity of the device behind a port: the first folder above the
// device (a few levels at most) that holds "idVendor".
void zqp_serial_usb_identity(const std::string &device_link, ZQP_Serial_Port *port) {
  char resolved[PATH_MAX];
  if (!realpath(device_link.c_str(), resolved)) return;
  std::string folder = resolved;
  for (int level = 0; level < 4 && folder.size() > 1; ++level) {
    std::string text;
    if (zqp_serial_read_text(folder + "/idVendor", &text)) {
      port->vendor_id = zqp_serial_hex(text);
      if (zqp_serial_read_text(folder + "/idProduct", &text)) port->product_id = zqp_serial_hex(text);
      if (zqp_serial_read_text(folder + "/product", &text)) port->product_name = text;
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
    if (zqp_serial_read_text(base + "/type", &type) && type == "0") continue;
    ZQP_Serial_Port port;
    port.name = name;
    port.device_path = devices + "/" + name;
    zqp_serial_usb_identity(base + "/device", &port);
    ports.push_back(port);
  }
  closedir(dir);
  std::sort(ports.begin(), ports.end(),
            [](const ZQP_Serial_Port &a, const ZQP_Serial_Port &b) { return a.name < b.name; });
  return ports;
}

int ZQP_serial_open(const char *path) {
  if (!path || !*path) return -1;
  return open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void ZQP_serial_close(int descriptor) {
  if (descriptor >= 0) close(descriptor);
}

bool ZQP_serial_is_standard_speed(uint64_t speed) {
  speed_t code;
  return zqp_serial_code_of(speed, &code);
}

bool ZQP_serial_set_line(int descriptor, const ZQP_Serial_Line &line, std::string *report) {
  speed_t in_code = B0, out_code = B0;
  for (uint64_t speed : {line.input_speed, line.output_speed}) {
    if (!ZQP_serial_is_standard_speed(speed)) {
      if (report) *report = "Serial speed " + std::to_string(speed) + " is not supported on this system.\n";
      return false;
    }
  }
  zqp_serial_code_of(line.input_speed, &in_code);
  zqp_serial_code_of(line.output_speed, &out_code);
  struct termios settings;
  if (tcgetattr(descriptor, &settings) != 0) {
    if (report) *report = "Serial port attributes not set.\n";
    return false;
  }
  cfmakeraw(&settings);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD);
  settings.c_cflag |= CLOCAL | CREAD | (line.full_byte ? CS8 : CS7);
  if (line.parity) settings.c_cflag |= PARENB;
  if (line.parity_odd) settings.c_cflag |= PARODD;
  cfsetispeed(&settings, in_code);
  cfsetospeed(&settings, out_code);
  if (tcsetattr(descriptor, TCSANOW, &settings) != 0) {
    if (report) *report = "Serial port attributes not set.\n";
    return false;
  }
  return true;
}

uint64_t ZQP_serial_input_speed(int descriptor) {
  struct termios settings;
  if (tcgetattr(descriptor, &settings) != 0) return 0;
  return zqp_serial_speed_of(cfgetispeed(&settings));
}

uint64_t ZQP_serial_output_speed(int descriptor) {
  struct termios settings;
  if (tcgetattr(descriptor, &settings) != 0) return 0;
  return zqp_serial_speed_of(cfgetospeed(&settings));
}

bool ZQP_serial_read_line(int descriptor, ZQP_Serial_Line *line) {
  struct termios settings;
  if (!line || tcgetattr(descriptor, &settings) != 0) return false;
  line->input_speed = zqp_serial_speed_of(cfgetispeed(&settings));
  line->output_speed = zqp_serial_speed_of(cfgetospeed(&settings));
  line->full_byte = (settings.c_cflag & CSIZE) == CS8;
  line->parity = (settings.c_cflag & PARENB) != 0;
  line->parity_odd = (settings.c_cflag & PARODD) != 0;
  return true;
}
