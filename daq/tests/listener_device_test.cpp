// The network listener device over TCP on the loopback address: request
// packets of numbers, the allow-list, and passes that never wait.
#include "zdaq_device_test_support.h"

#include "daq/devices/zdaq_listener_device.h"
#include "daq/records/zdaq_device_attributes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_socket_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Leaving sin_port at 0 makes bind pick an unused port, and getsockname reads the choice back. The
// socket is closed before the return so that a device can bind the same number, which means
// nothing reserves the port in between.
uint32_t zdaq_listener_free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Builds a listening device for one test and takes it down again. The destructor detaches the
// device before the members are released, so the device goes first and the record and source it
// was built from follow.
struct Zdaq_Listener_Test {
  int32_t report_level = QC_report_level;
  ZQ_Ref<Zdaq_Test_Source> source = Zdaq_Test_Source::make();
  ZQ_Ref<ZDAQ_DAQ_Server_Device_Attributes> record;
  ZQ_Ref<ZDAQ_DAQ_Device_P> device;
  uint32_t port = 0;

  // The device listens on a port that was free when picked; another
  // program may take it before the device binds it (the device then does
  // not listen): the device is made again on a new pick.
  explicit Zdaq_Listener_Test(const char *allowed = nullptr) {
    // The member initialiser has already saved the old global level when this line runs. The
    // destructor restores it, so the silence lasts as long as this object.
    QC_report_level = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (device) device->ZDAQ_stop_and_detach();
      device.reset();
      port = zdaq_listener_free_port();
      record = ZQ_Ref<ZDAQ_DAQ_Server_Device_Attributes>(static_cast<ZDAQ_DAQ_Server_Device_Attributes *>(
          (new ZDAQ_DAQ_Server_Device_Attributes)->ZDAQ_init_with_owner(nullptr)));
      record->set_ZDAQ_number_of_analog_inputs(4);
      record->ZDAQ_set_defaults();
      // The port is written after the defaults are filled in, so the picked number is the one that
      // stands when the device is made.
      record->set_ZDAQ_server_port(port);
      record->ZDAQ_update_derived_values();
      ZQ_Root *made = record->ZDAQ_device_for_source(source.get());
      device = ZQ_Ref<ZDAQ_DAQ_Device_P>(dynamic_cast<ZDAQ_DAQ_Device_P *>(made));
      // A constructor cannot use gtest's fatal assertions, so a failed cast leaves the device null
      // and the tests check it with ASSERT_TRUE first.
      if (!device) return;
      if (allowed) {
        ZQ_Ref<KOF_String> text(KOF_new_string(allowed));
        device->set_ZDAQ_allowed_peers(text.get());
      }
      device->ZDAQ_update_local_parameters();
      device->ZDAQ_apply_parameters();
      device->ZDAQ_initialize();
      // State 1 ends the retries. After five attempts without it the last device stays in place,
      // and a test that needs a listening device must check the state itself.
      if (device->get_ZDAQ_state() == 1) return;
    }
  }
  ~Zdaq_Listener_Test() {
    if (device) device->ZDAQ_stop_and_detach();
    QC_report_level = report_level;
  }
  // The connection is returned by value with its socket open, so the caller has to close it. A
  // failed connect shows as a negative socket, and the two-second limits keep a request that gets
  // no reply from hanging the test.
  QC_Connection connect() {
    QC_Connection connection;
    QC_connection_init(&connection, QC_KIND_TIMED);
    connection.receive_timeout_seconds = 2;
    connection.send_timeout_seconds = 2;
    snprintf(connection.host, sizeof connection.host, "%s", "127.0.0.1");
    connection.ip_version = 1;
    connection.base_port = static_cast<int32_t>(port);
    QC_connect_channels(&connection, 0, 0);
    return connection;
  }
  static std::string exchange(QC_Connection *connection, const std::string &payload) {
    connection->packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
    connection->payload = reinterpret_cast<uint8_t *>(const_cast<char *>(payload.data()));
    connection->length = static_cast<int32_t>(payload.size());
    QC_write_packet(connection);
    // The payload still points into the caller's string. Clearing it before the read keeps a
    // failed read from passing the request off as the reply, and keeps free away from memory the
    // connection does not own.
    connection->payload = nullptr;
    connection->payload_owned = 0;
    connection->length = 0;
    QC_read_packet(connection);
    std::string reply = "<none>";
    if (connection->payload && connection->length > 0)
      reply.assign(reinterpret_cast<const char *>(connection->payload), static_cast<size_t>(connection->length));
    if (connection->payload_owned) free(connection->payload);
    connection->payload = nullptr;
    connection->payload_owned = 0;
    return reply;
  }
};

}  // namespace

TEST(Listener_Device, NumbersFromALoopbackClientBecomeTheChannels) {
  Zdaq_Listener_Test test;
  ASSERT_TRUE(test.device);
  ASSERT_EQ(test.device->get_ZDAQ_state(), 1u) << test.source->text();
  QC_Connection connection = test.connect();
  ASSERT_GE(connection.socket, 0);
  EXPECT_EQ(Zdaq_Listener_Test::exchange(&connection, "1.5 2"), "Normal");
  test.device->ZDAQ_acquire();
  EXPECT_EQ(test.device->get_ZDAQ_error_code(), 0u);
  // This pointer is fetched once and read again after the second pass, so the test relies on the
  // device refilling the same array.
  KOF_Double_Array *v = test.device->get_ZDAQ_voltages();
  ASSERT_EQ(v->length, 4u);
  EXPECT_EQ(v->elements[0], 1.5);
  EXPECT_EQ(v->elements[1], 2.0);
  EXPECT_EQ(v->elements[2], 0.0);
  EXPECT_EQ(v->elements[3], 0.0);

  // Two lines before a pass: the first is handed on by itself, the second
  // is the pass's data.
  EXPECT_EQ(Zdaq_Listener_Test::exchange(&connection, "1 2 3 4"), "Normal");
  // The pass must show 5 in channel 0 and 0 in channel 3. A 4 in channel 3 would mean that values
  // of the earlier line had leaked into the newer one.
  EXPECT_EQ(Zdaq_Listener_Test::exchange(&connection, "5"), "Normal");
  test.device->ZDAQ_acquire();
  EXPECT_EQ(test.source->data_ready.load(), 1u);
  EXPECT_EQ(v->elements[0], 5.0);
  EXPECT_EQ(v->elements[3], 0.0);
  QC_close_connection(&connection);
}

TEST(Listener_Device, PeerOutsideTheAllowListIsRefused) {
  Zdaq_Listener_Test test("10.9.9.9");
  ASSERT_TRUE(test.device);
  ASSERT_EQ(test.device->get_ZDAQ_state(), 1u);
  QC_Connection connection = test.connect();
  ASSERT_GE(connection.socket, 0);
  EXPECT_EQ(Zdaq_Listener_Test::exchange(&connection, "7 7"), "<none>");
  EXPECT_EQ(test.device->ZDAQ_queued_line_count(), 0u);
  test.device->ZDAQ_acquire();
  EXPECT_EQ(test.device->get_ZDAQ_error_code(), 1u) << "no data this pass";
  QC_close_connection(&connection);
}

TEST(Listener_Device, SilentClientNeverStallsThePass) {
  Zdaq_Listener_Test test;
  ASSERT_TRUE(test.device);
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(test.port));
  // The kernel completes this handshake from the listen backlog, so the client counts as connected
  // before the device has run a pass.
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  const auto before = std::chrono::steady_clock::now();
  // A hundred passes in under 0.5 s allow 5 ms each on average, so even a short wait for the
  // silent client in each pass would break the limit.
  for (int i = 0; i < 100; ++i) test.device->ZDAQ_acquire();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(seconds, 0.5);
  EXPECT_EQ(test.device->get_ZDAQ_error_code(), 1u);
  close(fd);
}

TEST(Listener_Device, LinesScanUpToFourNumbers) {
  // Scanning stops at the first thing that is not a number, so "word 3" gives 0 rather than
  // finding the 3, and a fifth number is ignored. Positions that were not read must come back as
  // 0, since the test hands over an uninitialised array.
  struct Case {
    const char *text;
    uint32_t read;
    double values[4];
  } cases[] = {{"1.5 2", 2, {1.5, 2, 0, 0}},
               {"1 2 3 4 5", 4, {1, 2, 3, 4}},
               {"word 3", 0, {0, 0, 0, 0}},
               {"", 0, {0, 0, 0, 0}},
               {"-1e3\t2", 2, {-1000, 2, 0, 0}}};
  for (const Case &c : cases) {
    double values[4];
    EXPECT_EQ(ZDAQ_scan_listener_line(c.text, static_cast<uint32_t>(strlen(c.text)), values), c.read) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.values[i]) << c.text << " " << i;
  }
  std::string long_line(300, '9');
  double values[4];
  // The digits hold no separator, so they count as one number. Cut to 127 nines, the value is
  // about 1e127.
  EXPECT_EQ(ZDAQ_scan_listener_line(long_line.data(), 300, values), 1u);
  EXPECT_GT(values[0], 1e100) << "cut at 127 characters";
}

// A raised reset flag is taken when the listener takes the record's
// settings: lowered on its working copy and on the shared record.
TEST(Listener_Device, TakingTheSettingsLowersTheResetFlag) {
  ZQ_Ref<Zdaq_Test_Source> source = Zdaq_Test_Source::make();
  ZQ_Ref<ZDAQ_DAQ_Server_Device_Attributes> record(static_cast<ZDAQ_DAQ_Server_Device_Attributes *>(
      (new ZDAQ_DAQ_Server_Device_Attributes)->ZDAQ_init_with_owner(nullptr)));
  record->ZDAQ_set_defaults();
  EXPECT_EQ(record->get_ZDAQ_reset_flag(), 0u);
  record->set_ZDAQ_reset_flag(1);
  ZQ_Ref<ZDAQ_DAQ_Device_P> device(dynamic_cast<ZDAQ_DAQ_Device_P *>(record->ZDAQ_device_for_source(source.get())));
  ASSERT_TRUE(device);
  // Copying and applying are separate steps: after this call the working copy still has the flag
  // at 1, and ZDAQ_apply_parameters then lowers it in both places. The device is never initialised
  // here.
  device->ZDAQ_update_local_parameters();
  auto *active = dynamic_cast<ZDAQ_DAQ_Server_Device_Attributes *>(device->get_ZDAQ_active_attributes());
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->get_ZDAQ_reset_flag(), 1u) << "the working copy carries the raised flag";
  device->ZDAQ_apply_parameters();
  EXPECT_EQ(active->get_ZDAQ_reset_flag(), 0u);
  EXPECT_EQ(record->get_ZDAQ_reset_flag(), 0u);
}
