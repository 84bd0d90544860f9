// Serial ports: the listing from a class-folder fixture, and the line
// settings on a pseudo-terminal pair.
#include "platform/serial/zqp_serial.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void zqp_serial_test_write(const std::string &path, const std::string &text) {
  FILE *f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(text.c_str(), f);
  fclose(f);
}

struct Zqp_Serial_Pty {
  int master = -1;
  int slave = -1;
  std::string slave_path;
  Zqp_Serial_Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave_path = ptsname(master);
  }
  ~Zqp_Serial_Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

}  // namespace

TEST(Serial_Ports, ListsPortsWithADeviceFromTheClassFolder) {
  char pattern[] = "/tmp/zqp_serial_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  // A USB adapter (interface folder under the USB device), a legacy port
  // without hardware and a virtual terminal.
  const std::string usb = root + "/devices/usb1/1-1";
  ASSERT_EQ(system(("mkdir -p " + usb + "/1-1:1.0 " + root + "/class/ttyUSB0 " + root + "/class/ttyS3 " + root +
                    "/class/tty1 " + root + "/devices/serial8250")
                       .c_str()),
            0);
  zqp_serial_test_write(usb + "/idVendor", "0403\n");
  zqp_serial_test_write(usb + "/idProduct", "6001\n");
  zqp_serial_test_write(usb + "/product", "USB Serial Adapter\n");
  ASSERT_EQ(symlink((usb + "/1-1:1.0").c_str(), (root + "/class/ttyUSB0/device").c_str()), 0);
  ASSERT_EQ(symlink((root + "/devices/serial8250").c_str(), (root + "/class/ttyS3/device").c_str()), 0);
  zqp_serial_test_write(root + "/class/ttyS3/type", "0\n");

  ZQP_set_serial_class_folder((root + "/class").c_str());
  std::vector<ZQP_Serial_Port> ports = ZQP_list_serial_ports();
  ZQP_set_serial_class_folder(nullptr);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].name, "ttyUSB0");
  EXPECT_EQ(ports[0].device_path, "/dev/ttyUSB0");
  EXPECT_EQ(ports[0].product_name, "USB Serial Adapter");
  EXPECT_EQ(ports[0].vendor_id, 0x0403u);
  EXPECT_EQ(ports[0].product_id, 0x6001u);

  ZQP_set_serial_class_folder((root + "/missing").c_str());
  EXPECT_TRUE(ZQP_list_serial_ports().empty()) << "no folder: no ports, not an error";
  ZQP_set_serial_class_folder(nullptr);
  EXPECT_STREQ(ZQP_serial_class_folder(), "/sys/class/tty");
  ASSERT_EQ(system(("rm -rf " + root).c_str()), 0);
}

TEST(Serial_Ports, LineSettingsOnAPseudoTerminal) {
  Zqp_Serial_Pty pty;
  ASSERT_FALSE(pty.slave_path.empty());
  pty.slave = ZQP_serial_open(pty.slave_path.c_str());
  ASSERT_GE(pty.slave, 0);

  ZQP_Serial_Line line;
  line.input_speed = 9600;
  line.output_speed = 9600;
  line.full_byte = false;
  line.parity = true;
  line.parity_odd = true;
  std::string report;
  ASSERT_TRUE(ZQP_serial_set_line(pty.slave, line, &report)) << report;
  ZQP_Serial_Line read;
  ASSERT_TRUE(ZQP_serial_read_line(pty.slave, &read));
  EXPECT_EQ(read.input_speed, 9600u);
  EXPECT_EQ(read.output_speed, 9600u);
  // (A pseudo-terminal keeps 8 bits without parity whatever it is told,
  // so the character size and parity are not read back here.)

  // Speeds the termios table lacks are set by their number and read back
  // as set, and a standard speed after them is a standard code again.
  for (uint64_t speed : {7200u, 14400u, 28800u, 76800u, 115200u}) {
    line.input_speed = line.output_speed = speed;
    report.clear();
    EXPECT_TRUE(ZQP_serial_set_line(pty.slave, line, &report)) << speed << ": " << report;
    EXPECT_EQ(ZQP_serial_input_speed(pty.slave), speed);
    EXPECT_EQ(ZQP_serial_output_speed(pty.slave), speed);
    ASSERT_TRUE(ZQP_serial_read_line(pty.slave, &read));
    EXPECT_EQ(read.input_speed, speed);
    EXPECT_EQ(read.output_speed, speed);
    EXPECT_EQ(ZQP_serial_is_standard_speed(speed), speed == 115200u) << speed;
  }
  // A speed no port can be asked for is refused by name, the line as it
  // was.
  for (uint64_t speed : {uint64_t(0), uint64_t(4000001), uint64_t(1) << 40}) {
    line.input_speed = line.output_speed = speed;
    report.clear();
    EXPECT_FALSE(ZQP_serial_set_line(pty.slave, line, &report)) << speed;
    EXPECT_EQ(report, "Serial speed " + std::to_string(speed) + " is not supported on this system.\n");
    EXPECT_EQ(ZQP_serial_input_speed(pty.slave), 115200u);
  }
  // A descriptor that is not a terminal sets nothing.
  report.clear();
  line.input_speed = line.output_speed = 14400;
  const int not_a_terminal = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(not_a_terminal, 0);
  EXPECT_FALSE(ZQP_serial_set_line(not_a_terminal, line, &report));
  close(not_a_terminal);
  EXPECT_EQ(report, "Serial port attributes not set.\n");
  EXPECT_TRUE(ZQP_serial_is_standard_speed(115200));
  EXPECT_EQ(ZQP_serial_open(""), -1);
}
