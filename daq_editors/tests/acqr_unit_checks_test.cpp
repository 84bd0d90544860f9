// The unit editors' text checks: serial speeds and items, IPv4 addresses,
// ports and channel URLs.
#include "daq_editors/checks/acqr_unit_checks.h"

#include <gtest/gtest.h>

TEST(AcqrUnitChecks, SerialSpeedsMapToTheirItemsAndUnknownSpeedsShow9600) {
  const uint32_t cases[][2] = {{230400, 22}, {9600, 14}, {0, 0}, {12345, 14}, {115200, 21}};
  for (const auto &c : cases) EXPECT_EQ(ACQR_serial_speed_item(c[0]), c[1]) << c[0];
  EXPECT_EQ(ACQR_serial_speed_for_item(ACQR_serial_speed_item(12345)), 9600u);
  EXPECT_EQ(ACQR_serial_speed_for_item(23), 9600u);
  EXPECT_EQ(ACQR_serial_speed_for_item(0xFFFFFFFFu), 9600u);
  for (uint32_t lacking : {7200u, 14400u, 28800u, 76800u, 12345u}) EXPECT_FALSE(ACQR_serial_speed_available(lacking)) << lacking;
  for (uint32_t present : {9600u, 230400u, 50u}) EXPECT_TRUE(ACQR_serial_speed_available(present)) << present;
  EXPECT_EQ(ACQR_serial_speed_message(14400), "Serial speed 14400 is not available on this system.\n");
}

TEST(AcqrUnitChecks, AddressesAndPortsValidateAsWrittenAndNonNumbersAreRefused) {
  const struct {
    const char *text;
    uint32_t address;
  } addresses[] = {{"192.168.1.209", 0xC0A801D1u}, {"10.0.0.1", 0x0A000001u}, {"0.0.0.0", 0},
                   {"256.1.1.1", 0},           {"1.2.3", 0},            {"1.2.3.4.5", 0},
                   {"1..3.4", 0},              {"a.b.c.d", 0},          {" 1.2.3.4", 0},
                   {"0001.2.3.4", 0},          {"", 0}};
  for (const auto &a : addresses) EXPECT_EQ(ACQR_ipv4_address_of(a.text), a.address) << a.text;
  const struct {
    const char *text;
    bool valid;
  } ports[] = {{"65535", true}, {"1", true}, {"0", false}, {"65536", false}, {"80a", false},
               {"", false},     {"-1", false}, {"4294967295", false}, {"99999999999", false}};
  for (const auto &p : ports) {
    uint16_t port = 7;
    EXPECT_EQ(ACQR_port_of(p.text, &port), p.valid) << p.text;
    if (p.valid) {
      EXPECT_EQ(port, uint16_t(std::stoul(p.text))) << p.text;
    }
  }
  EXPECT_STREQ(ACQR_IP_PORT_A_MESSAGE, "IP Port A did not validate.\n");
  EXPECT_STREQ(ACQR_IP_ADDRESS_MESSAGE, "IP Address did not validate.\n");
}

TEST(AcqrUnitChecks, OnlyHttpAndHttpsUrlsWithAHostAreAllowed) {
  const struct {
    const char *text;
    bool allowed;
  } cases[] = {{"http://localhost:8080/value", true}, {"HTTPS://example.org", true},
               {"file:///etc/passwd", false},          {"ftp://host/x", false},
               {"http://", false},                     {"http:///path", false},
               {"localhost/value", false},             {"http://a b", false},
               {"http://host/\n", false},              {"", false}};
  for (const auto &c : cases) EXPECT_EQ(ACQR_url_is_allowed(c.text), c.allowed) << c.text;
}
