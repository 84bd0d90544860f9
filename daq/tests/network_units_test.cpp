// The network client unit, the network services and the second device
// family over TCP, against a peer on the loopback address written here.
// The peer listens on two free ports (command and stream); it takes the
// unit's packets apart by the family's framing and answers with replies
// the test queues before it asks, so every exchange is deterministic.
#include "daq/devices/zdaq_network_units.h"
#include "daq/devices/zdaqlj_ue9_network_unit.h"
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_preference_record.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/records/zdaq_unit_entries.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/core/zq_ref.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// One listening socket on 127.0.0.1 with a free port, and the one
// connection it accepted.
struct Zdaqn_Peer_Side {
  // -1 stands for no socket. A test that closes one of these itself must set it back to -1, or the
  // destructor would close the number a second time.
  int listener = -1;
  int connection = -1;
  uint16_t port = 0;
  std::vector<uint8_t> pending;  // bytes read, not yet a whole packet

  // Bound; listening only when asked (a bound socket that does not listen
  // refuses connections).
  bool open(bool listening) {
    // On any failure the socket stays in the listener field and the destructor closes it. On
    // success it stays bound, so the port remains taken for the life of this object, even when it
    // is not listening yet.
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) return false;
    socklen_t size = sizeof address;
    if (getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size) != 0) return false;
    port = ntohs(address.sin_port);
    return !listening || start_listening();
  }
  bool start_listening() { return listen(listener, 4) == 0; }
  // Takes the connection the unit made (it is already in the backlog).
  bool accept_one() {
    // Calling this again with a connection in hand changes nothing. The poll limits the wait to
    // five seconds, so a unit that never connected gives a failed assertion instead of a test
    // stuck in accept4.
    if (connection >= 0) return true;
    pollfd wait_for{listener, POLLIN, 0};
    if (poll(&wait_for, 1, 5000) != 1) return false;
    connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return connection >= 0;
  }
  // Every connection waiting in the backlog now (0 when none).
  int accept_waiting() {
    // The zero time-out makes this a count of what is queued at this moment. The first connection
    // is kept if none was held, and further ones are closed but still counted, so a test can prove
    // that a second open made no new connection.
    int count = 0;
    pollfd wait_for{listener, POLLIN, 0};
    while (poll(&wait_for, 1, 0) == 1) {
      int made = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (made < 0) break;
      if (connection < 0)
        connection = made;
      else
        close(made);
      ++count;
    }
    return count;
  }
  void send_bytes(const std::vector<uint8_t> &bytes) {
    // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
    // error return instead of a signal that would end the test program. A failure is not reported
    // here; it shows up as a reply the unit does not get.
    size_t at = 0;
    while (at < bytes.size()) {
      ssize_t sent = send(connection, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (sent <= 0) return;
      at += size_t(sent);
    }
  }
  // What arrived so far, cut into packets by the family's framing.
  std::vector<std::vector<uint8_t>> packets() {
    uint8_t chunk[512];
    for (;;) {
      // The read does not block, so it collects what the unit has already sent and stops when
      // nothing is left, at the end of the connection or on an error.
      ssize_t got = recv(connection, chunk, sizeof chunk, MSG_DONTWAIT);
      if (got <= 0) break;
      pending.insert(pending.end(), chunk, chunk + got);
    }
    std::vector<std::vector<uint8_t>> out;
    for (;;) {
      if (pending.size() < 2) break;
      // The second byte selects the length, and two bytes is the fallback for short commands such
      // as 08 08 or A8 A8. For F8 the third byte counts 16-bit words after a 6-byte header: a
      // 34-byte packet carries 14 there, since 6 + 2 * 14 = 34.
      size_t length = 2;
      if (pending[1] == 0xF8) {
        // The length byte itself may not have arrived yet, so the two bytes stay pending until the
        // next call.
        if (pending.size() < 3) break;
        length = 6 + 2 * size_t(pending[2]);
      } else if (pending[1] == 0x99) {
        length = 4;
      } else if (pending[1] == 0x78) {
        length = 38;
      }
      // An incomplete packet stays at the front of the pending bytes, and a later call joins it
      // with the rest.
      if (pending.size() < length) break;
      out.emplace_back(pending.begin(), pending.begin() + long(length));
      pending.erase(pending.begin(), pending.begin() + long(length));
    }
    return out;
  }
  ~Zdaqn_Peer_Side() {
    if (connection >= 0) close(connection);
    if (listener >= 0) close(listener);
  }
};

// The replies of the family's commands.
std::vector<uint8_t> zdaqn_short_reply(uint8_t command, uint8_t code = 0) {
  std::vector<uint8_t> reply = {command, command, code, 0};
  // Checksums are computed last, over the finished reply. A test that alters a byte afterwards
  // gets a damaged reply, which some of the tests do on purpose.
  ZDAQLJ_ue9_set_checksums(reply.data(), uint32_t(reply.size()));
  return reply;
}

// Builds a valid feedback reply in which 16 readings carry the same raw value, low byte first,
// from byte 12 to byte 43. For 32768 each pair is 00 80.
std::vector<uint8_t> zdaqn_feedback_reply(uint16_t raw) {
  std::vector<uint8_t> reply(ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH, 0);
  reply[1] = 0xF8;
  for (int j = 0; j < 16; ++j) {
    reply[12 + 2 * j] = uint8_t(raw);
    reply[13 + 2 * j] = uint8_t(raw >> 8);
  }
  ZDAQLJ_ue9_set_checksums(reply.data(), uint32_t(reply.size()));
  return reply;
}

// `count` stream packets of 46 bytes, every sample `raw`.
std::vector<uint8_t> zdaqn_stream_packets(uint32_t count, uint16_t raw, uint8_t control_backlog = 0,
                                          uint8_t comm_backlog = 0, uint8_t error = 0) {
  // The packets are filled and given checksums one by one, so a single one can be damaged without
  // touching its neighbours. Bytes 12 to 43 hold 16 samples, so 19 packets make 874 bytes and 304
  // samples.
  std::vector<uint8_t> bytes(size_t(count) * 46, 0);
  for (uint32_t p = 0; p < count; ++p) {
    uint8_t *packet = bytes.data() + p * 46;
    packet[1] = 0xF9;
    packet[11] = error;
    for (int k = 0; k < 16; ++k) {
      packet[12 + 2 * k] = uint8_t(raw);
      packet[13 + 2 * k] = uint8_t(raw >> 8);
    }
    packet[44] = control_backlog;
    packet[45] = comm_backlog;
    ZDAQLJ_ue9_set_checksums(packet, 46);
  }
  return bytes;
}

// Returns a new string that the caller has to release; the callers here wrap it in a ZQ_Ref at
// once.
KOF_String *zdaqn_test_text(const char *text) { return KOF_new_string(text); }

// A network service of the class with the address and ports given (not
// started from the settings), and its unit 0 attached.
template <class Service>
ZQ_Ref<Service> zdaqn_service_with(const char *address, uint32_t port_a, uint32_t port_b) {
  // The object is allocated through the class record of the template argument, so the same helper
  // serves the plain network service and its UE9 variant.
  auto *service = static_cast<Service *>(Service::KOF_class_record()->KOF_alloc());
  service->KOF_init();
  ZQ_Ref<KOF_String> text(zdaqn_test_text(address));
  service->set_ZDAQ_address(text.get());
  service->set_ZDAQ_port_a(port_a);
  service->set_ZDAQ_port_b(port_b);
  // Attaching is the step at which the unit takes over the address and ports, so the setters above
  // must have run before it. Changing the service afterwards is not a way to redirect the unit.
  if (ZDAQ_DAQ_Unit *unit = service->ZDAQ_new_unit_with_index(0)) unit->ZDAQ_attach_to_service(service);
  return ZQ_Ref<Service>(service);
}

// Short time-outs so that a silent peer costs the test little.
void zdaqn_shorten_timeouts(ZDAQ_DAQ_Network_Client_Unit *unit, uint32_t microseconds) {
  // Both records are changed, because a receive uses whichever one is current. The seconds must be
  // cleared as well: with the default of 2 left in place, 100000 microseconds would mean 2.1 s
  // instead of 0.1 s.
  for (QC_Client_Connection *record : {unit->get_ZDAQ_command_record(), unit->get_ZDAQ_stream_record()}) {
    record->receive_timeout_seconds = 0;
    record->receive_timeout_microseconds = microseconds;
  }
}

// Gives each test a unit with both connections open and accepted, so a test queues replies on
// command_ or stream_, calls the unit, and then looks at what the peer received. Unit and peer run
// on one thread, so a reply has to be queued before the call that reads it.
class Network_UE9_Unit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(command_.open(true));
    ASSERT_TRUE(stream_.open(true));
    service_ = zdaqn_service_with<ZDAQ_DAQ_Network_UE9_Service>("127.0.0.1", command_.port, stream_.port);
    ASSERT_EQ(service_->ZDAQ_unit_count(), 1u);
    unit_ = dynamic_cast<ZDAQ_DAQ_Network_UE9_Unit *>(service_->ZDAQ_unit_at_index(0));
    ASSERT_NE(unit_, nullptr);
    voltages_ = ZQ_Ref<KOF_Double_Array>((new KOF_Double_Array)->KOF_init_with_length(16));
    unit_->set_ZDAQ_voltages(voltages_.get());
    // The unit connects before the peer accepts. That works on one thread because the kernel
    // completes the connections while they wait in the backlog.
    unit_->ZDAQ_initialize();
    ASSERT_EQ(unit_->get_ZDAQ_error_code(), 0u);
    ASSERT_TRUE(command_.accept_one());
    ASSERT_TRUE(stream_.accept_one());
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, so the service may not exist yet.
    if (service_) service_->ZDAQ_stop_service();
  }
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol() { return unit_->ZDAQLJ_protocol(); }
  // Configures the unit with the first `count` slots enabled, clocked at
  // 10 ms a scan, so that its packets are the ones a run sends.
  void enable_slots(uint32_t count) {
    // At 10000000 ns a scan, a second holds 100 scans. The stream tests below count on a read
    // wanting 100 samples for each enabled slot: 300 with three slots, 100 with one.
    ZQ_Ref<ZDAQ_DAQ_Device_Configuration> config(static_cast<ZDAQ_DAQ_Device_Configuration *>(
        ZDAQ_new_configuration_of_class(ZDAQ_DAQ_UE9_Configuration::KOF_class_record())));
    ZQ_Ref<KOF_Unsigned_Array> states((new KOF_Unsigned_Array)->KOF_init_with_length(16));
    for (uint32_t i = 0; i < 16; ++i) states->elements[i] = i < count ? 1 : 0;
    config->set_ZDAQ_analog_input_channel_states(states.get());
    config->set_ZDAQ_clock_interval(KOF_Time_Value{0, 10000000});
    config->set_ZDAQ_does_use_hardware_clock(1);
    config->ZDAQ_update_derived_values();
    unit_->ZDAQ_configure_with_attributes_device(config.get(), nullptr);
    // A fatal assertion in a helper leaves the helper but not the test that called it, so the test
    // carries on after a failure here.
    ASSERT_EQ(protocol()->get_ZDAQ_number_of_channels(), count);
  }

  Zdaqn_Peer_Side command_;
  Zdaqn_Peer_Side stream_;
  ZQ_Ref<ZDAQ_DAQ_Network_UE9_Service> service_;
  // A plain pointer obtained from service_, usable while that service is held. The members are
  // destroyed in reverse order, so the service is released before the peer sockets close.
  ZDAQ_DAQ_Network_UE9_Unit *unit_ = nullptr;
  ZQ_Ref<KOF_Double_Array> voltages_;
};

}  // namespace

// ---- Addresses, settings and services ------------------------------------------

TEST(Network_Client_Unit, SerialNumberOfTheAddressText) {
  struct Case {
    const char *text;
    uint32_t serial;
  } cases[] = {
      {"192.168.1.209", 0xC0A801D1u}, {"10:0:0:7", 0x0A000007u},  {"192.168.1", 0},   {"192.168.1.256", 0},
      {"1:2:3", 0},                   {"1.2:3.4", 0},              {"host.example", 0}, {"", 0},
      {"010.1.1.1", 0},               {"1.2.3.4 ", 0},             {"10:00:00:07", 0x0A000007u}, {"1:2:3:256", 0},
      {"1:2:3:4:5", 0},               {"1::3:4", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZDAQN_serial_number_from_address(c.text, uint32_t(strlen(c.text))), c.serial) << c.text;
  // A null text must give 0 even when the length says there are characters to read.
  EXPECT_EQ(ZDAQN_serial_number_from_address(nullptr, 3), 0u);
}

TEST(Network_Client_Unit, AttachTakesTheServiceAddressAndPorts) {
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_Service>("192.168.1.209", 0, 6000);
  auto *unit = dynamic_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->get_ZDAQ_unit_id()->KOF_string_view(), "192.168.1.209");
  EXPECT_EQ(unit->get_ZDAQ_serial_number(), 0xC0A801D1u);
  EXPECT_STREQ(unit->get_ZDAQ_command_record()->host, "192.168.1.209");
  EXPECT_STREQ(unit->get_ZDAQ_stream_record()->host, "192.168.1.209");
  EXPECT_EQ(unit->get_ZDAQ_command_record()->ip_version, 1u) << "an IPv4 address is connected over IPv4";
  EXPECT_EQ(unit->get_ZDAQ_command_record()->port, uint32_t(ZDAQN_DEFAULT_PORT_A)) << "port 0 keeps the default";
  EXPECT_EQ(unit->get_ZDAQ_stream_record()->port, 6000u);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->socket, -1);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->receive_timeout_seconds, 2);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->send_timeout_seconds, 2);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->receive_maximum_number_of_retries, 200u);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->send_maximum_number_of_retries, 200u);
  // A fresh unit starts on its command record, so sends and receives go there until the stream
  // record is chosen.
  EXPECT_EQ(unit->get_ZDAQ_current_record(), unit->get_ZDAQ_command_record());

  // An address text longer than a unit takes is refused, not cut.
  std::string long_text(70, '1');
  testing::internal::CaptureStderr();
  auto refused = zdaqn_service_with<ZDAQ_DAQ_Network_Service>(long_text.c_str(), 1, 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
  // The unit still exists after the refusal, with an empty id and an empty host. The service's
  // unit count therefore cannot tell a usable unit from a refused one.
  auto *refused_unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(refused->ZDAQ_unit_at_index(0));
  EXPECT_EQ(refused_unit->get_ZDAQ_unit_id()->length, 0u);
  EXPECT_STREQ(refused_unit->get_ZDAQ_command_record()->host, "");
}

TEST(Network_Client_Unit, SettingsRoundTripThroughTheirKeys) {
  ZQ_Ref<ZDAQ_DAQ_Network_Unit_Settings> settings((new ZDAQ_DAQ_Network_Unit_Settings)->KOF_init());
  EXPECT_EQ(settings->get_ZDAQ_network_address()->length, 0u);
  EXPECT_EQ(settings->get_ZDAQ_network_port_a(), 0u);
  KOF_String_List *keys = ZDAQ_DAQ_Network_Unit_Settings::get_KOF_key_table();
  ASSERT_EQ(keys->length, 3u);
  EXPECT_EQ(keys->elements[0]->KOF_string_view(), "network_address");
  EXPECT_EQ(keys->elements[1]->KOF_string_view(), "network_port_a");
  EXPECT_EQ(keys->elements[2]->KOF_string_view(), "network_port_b");
  ZQ_Ref<KOF_String> text(zdaqn_test_text("10.0.0.9"));
  settings->set_ZDAQ_network_address(text.get());
  // The source string is overwritten after the call. If the settings had kept a reference to it,
  // they would now read "x".
  text->KOF_copy_characters_length("x", 1);
  EXPECT_EQ(settings->get_ZDAQ_network_address()->KOF_string_view(), "10.0.0.9") << "the setter copies";
}

namespace {

// Installs a shared holder whose archive's first network unit entry is
// given, and takes it away again.
struct Zdaqn_Shared_Settings {
  ZQ_Ref<ZDAQ_DAQ_Preferences_Holder> holder;
  ZQ_Ref<ZDAQ_DAQ_Preferences_Archive> archive;
  ZDAQ_DAQ_Preferences_Holder *previous = nullptr;

  Zdaqn_Shared_Settings() {
    // The former holder is remembered before it is replaced. The destructor body puts it back
    // while holder and archive are still alive, so the shared pointer does not refer to a released
    // object.
    previous = ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_shared_holder();
    holder = ZQ_Ref<ZDAQ_DAQ_Preferences_Holder>((new ZDAQ_DAQ_Preferences_Holder)->KOF_init());
    archive = ZQ_Ref<ZDAQ_DAQ_Preferences_Archive>(ZDAQ_DAQ_Preferences_Archive::ZDAQ_new_default_archive());
    holder->set_ZDAQ_preferences_archive(archive.get());
    ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_shared_holder(holder.get());
  }
  ~Zdaqn_Shared_Settings() { ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_shared_holder(previous); }
  // Returns a pointer into the archive, valid while this object lives. A missing list, an empty
  // list or a first entry of another type gives null.
  ZDAQ_DAQ_Network_Unit_Entry *first_entry() {
    KOF_Object_Array *entries = archive->get_ZDAQ_main_preferences()->get_ZDAQ_network_units();
    return entries && entries->length ? dynamic_cast<ZDAQ_DAQ_Network_Unit_Entry *>(entries->elements[0]) : nullptr;
  }
};

}  // namespace

TEST(Network_Service, StartsOnlyFromAnEnabledFirstEntryOfTheSettings) {
  {
    // No shared settings: nothing, and no report.
    ZDAQ_DAQ_Preferences_Holder *previous = ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_shared_holder();
    ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_shared_holder(nullptr);
    ZQ_Ref<ZDAQ_DAQ_Service> none(ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_service());
    // The shared holder is restored before the first assertion, since a fatal one would leave the
    // test with the holder still cleared.
    ZDAQ_DAQ_Preferences_Holder::set_ZDAQ_shared_holder(previous);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->ZDAQ_unit_count(), 0u);
    EXPECT_EQ(none->get_ZDAQ_error_code(), 0u);
  }
  Zdaqn_Shared_Settings shared;
  ZDAQ_DAQ_Network_Unit_Entry *entry = shared.first_entry();
  ASSERT_NE(entry, nullptr);
  ZQ_Ref<KOF_String> text(zdaqn_test_text("127.0.0.1"));
  entry->set_ZDAQ_address(text.get());
  entry->set_ZDAQ_port_a_index(7001);
  entry->set_ZDAQ_port_b_index(7002);
  {
    // Address and ports are already filled in here, so the cleared enable flag is what keeps the
    // unit from being made.
    ZQ_Ref<ZDAQ_DAQ_Service> disabled(ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_service());
    EXPECT_EQ(disabled->ZDAQ_unit_count(), 0u) << "a disabled entry makes no unit";
  }
  entry->set_ZDAQ_is_enabled(1);
  ZQ_Ref<ZDAQ_DAQ_Service> service(ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_service());
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  auto *unit = dynamic_cast<ZDAQ_DAQ_Network_UE9_Unit *>(service->ZDAQ_unit_at_index(0));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->get_ZDAQ_unit_id()->KOF_string_view(), "127.0.0.1");
  EXPECT_EQ(unit->get_ZDAQ_command_record()->port, 7001u);
  EXPECT_EQ(unit->get_ZDAQ_stream_record()->port, 7002u);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->socket, -1) << "starting opens nothing";
  // Started once until stopped.
  service->ZDAQ_start_service();
  // The second start must leave a single unit; a start that ignored the started state could attach
  // another one for the same address.
  EXPECT_EQ(service->ZDAQ_unit_count(), 1u);
  service->ZDAQ_stop_service();
  EXPECT_EQ(service->get_ZDAQ_is_started(), 0u);

  // The enumerator finds the unit by its address.
  ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> enumerator((new ZDAQ_DAQ_Service_Enumerator)->KOF_init());
  enumerator->ZDAQ_register_services_hardware_url_simulation(1, 0);
  enumerator->ZDAQ_enumerate();
  EXPECT_GE(enumerator->ZDAQ_index_of_device_name(text.get()), 0);
  // The unit is looked up by the address text, because attaching made that text the unit's id.
  ZDAQ_DAQ_Unit *found = enumerator->ZDAQ_unit_with_id(text.get());
  EXPECT_NE(dynamic_cast<ZDAQ_DAQ_Network_UE9_Unit *>(found), nullptr);
  for (uint32_t i = 0; i < enumerator->get_ZDAQ_services()->length; ++i)
    static_cast<ZDAQ_DAQ_Service *>(enumerator->get_ZDAQ_services()->elements[i])->ZDAQ_stop_service();
}

// ---- Connections ---------------------------------------------------------------

TEST(Network_Client_Unit, OpenConnectsBothAndASecondOpenIsRefused) {
  Zdaqn_Peer_Side command;
  Zdaqn_Peer_Side stream;
  ASSERT_TRUE(command.open(true));
  ASSERT_TRUE(stream.open(true));
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_Service>("127.0.0.1", command.port, stream.port);
  auto *unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  unit->ZDAQ_open();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  EXPECT_GE(unit->get_ZDAQ_command_record()->socket, 0);
  EXPECT_GE(unit->get_ZDAQ_stream_record()->socket, 0);
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 1u);
  EXPECT_EQ(command.accept_waiting(), 1);
  EXPECT_EQ(stream.accept_waiting(), 1);

  testing::internal::CaptureStderr();
  unit->ZDAQ_open();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "socket already open.\n");
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_OPEN_HANDLE_ERROR));
  // The refused second open is still counted as a user, so two opens need two closes. An open that
  // fails to connect is treated differently: the next test expects the count to stay at 0.
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 2u);
  EXPECT_EQ(command.accept_waiting() + stream.accept_waiting(), 0) << "no new connection";

  testing::internal::CaptureStderr();
  // Three closes answer two opens. The extra one must neither report an error nor take the count
  // below 0, and closing also clears the serial number taken from the address.
  unit->ZDAQ_close();
  unit->ZDAQ_close();
  unit->ZDAQ_close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "closing what is closed reports nothing";
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->socket, -1);
  EXPECT_EQ(unit->get_ZDAQ_stream_record()->socket, -1);
  EXPECT_EQ(unit->get_ZDAQ_serial_number(), 0u);
  unit->ZDAQ_stop_and_detach();
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u) << "never below 0";
}

TEST(Network_Client_Unit, AFailedStreamConnectionIsTheOnlyOneMadeAgain) {
  Zdaqn_Peer_Side command;
  Zdaqn_Peer_Side stream;
  ASSERT_TRUE(command.open(true));
  ASSERT_TRUE(stream.open(false));  // bound, refusing
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_Service>("127.0.0.1", command.port, stream.port);
  auto *unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  testing::internal::CaptureStderr();
  unit->ZDAQ_open();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_OPEN_HANDLE_ERROR));
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
  // The command socket survives the failed open and its number is noted here. The same number
  // after the second open, together with a single connection in the command backlog, shows that it
  // was not opened again.
  const int command_socket = unit->get_ZDAQ_command_record()->socket;
  EXPECT_GE(command_socket, 0);
  EXPECT_EQ(unit->get_ZDAQ_stream_record()->socket, -1);

  ASSERT_TRUE(stream.start_listening());
  unit->ZDAQ_open();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit->get_ZDAQ_command_record()->socket, command_socket) << "the command connection is kept";
  EXPECT_GE(unit->get_ZDAQ_stream_record()->socket, 0);
  EXPECT_EQ(command.accept_waiting(), 1) << "one command connection in all";
  EXPECT_EQ(stream.accept_waiting(), 1);
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 1u);
  unit->ZDAQ_close();
}

TEST(Network_Client_Unit, SendAndExactReceiveOnTheCurrentRecord) {
  Zdaqn_Peer_Side command;
  Zdaqn_Peer_Side stream;
  ASSERT_TRUE(command.open(true));
  ASSERT_TRUE(stream.open(true));
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_Service>("127.0.0.1", command.port, stream.port);
  auto *unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  unit->ZDAQ_initialize();
  ASSERT_EQ(unit->get_ZDAQ_error_code(), 0u);
  ASSERT_TRUE(command.accept_one());
  ASSERT_TRUE(stream.accept_one());

  uint8_t packet[] = {1, 2, 3, 4, 5};
  // The send buffer is linked to this stack array rather than given a copy, so the link has to be
  // cleared before the array goes out of scope.
  unit->get_ZDAQ_send_buffer()->KOF_bytes_set_link_to_count(packet, sizeof packet);
  unit->ZDAQ_send_write();
  unit->get_ZDAQ_send_buffer()->KOF_bytes_set_link_to_count(nullptr, 0);
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  std::vector<uint8_t> got(5);
  ASSERT_EQ(recv(command.connection, got.data(), got.size(), MSG_WAITALL), 5);
  EXPECT_EQ(got, std::vector<uint8_t>(packet, packet + 5));

  // A reply that comes in pieces is received whole, from the stream record.
  unit->ZDAQ_use_stream_record();
  stream.send_bytes({9, 8, 7});
  stream.send_bytes({6});
  // The length of the receive buffer is the number of bytes to wait for. Four are requested and
  // sent as three and one, so a receive that returned after the first piece would fail the
  // comparison.
  unit->get_ZDAQ_receive_buffer()->KOF_resize_to_length(4);
  unit->ZDAQ_receive_read();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(std::vector<uint8_t>(unit->get_ZDAQ_receive_buffer()->elements,
                                 unit->get_ZDAQ_receive_buffer()->elements + 4),
            (std::vector<uint8_t>{9, 8, 7, 6}));
  // Nothing to receive succeeds at once.
  unit->get_ZDAQ_receive_buffer()->KOF_resize_to_length(0);
  unit->ZDAQ_receive_read();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  // The attempt counter shows that a receive of length 0 never touched the socket, where a try
  // with nothing queued would have waited for the time-out.
  EXPECT_EQ(unit->get_ZDAQ_stream_record()->number_of_receive_attempts, 0u);
  unit->ZDAQ_close();
}

TEST(Network_Client_Unit, ASilentPeerFailsTheReceiveAfter201TriesWithinItsTimeOut) {
  Zdaqn_Peer_Side command;
  Zdaqn_Peer_Side stream;
  ASSERT_TRUE(command.open(true));
  ASSERT_TRUE(stream.open(true));
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_Service>("127.0.0.1", command.port, stream.port);
  auto *unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  const uint32_t timeout_us = 200000;
  // The limits are shortened before ZDAQ_initialize, so they are already in the records when the
  // connections are made.
  zdaqn_shorten_timeouts(unit, timeout_us);
  unit->ZDAQ_initialize();
  ASSERT_EQ(unit->get_ZDAQ_error_code(), 0u);
  ASSERT_TRUE(command.accept_one());  // accepted, never answered

  unit->get_ZDAQ_receive_buffer()->KOF_resize_to_length(64);
  testing::internal::CaptureStderr();
  const auto started = std::chrono::steady_clock::now();
  unit->ZDAQ_receive_read();
  const auto took = std::chrono::steady_clock::now() - started;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));
  // The first try plus the 200 retries of the record give 201.
  EXPECT_EQ(unit->get_ZDAQ_command_record()->number_of_receive_attempts, 201u);
  const std::string expected =
      "DAQN Client Error: " + std::to_string(unit->get_ZDAQ_command_record()->socket) +
      " ; Timeout reading data from socket.\n";
  EXPECT_EQ(err, expected);
  // The whole receive waited its time-out once, then 200 short waits of
  // i microseconds: far below 201 socket time-outs.
  EXPECT_GE(took, std::chrono::microseconds(timeout_us));
  // The short waits add up to about 20 ms, so the receive should end after roughly 0.22 s. If each
  // of the 201 tries waited the full 0.2 s it would take about 40 s, twice this limit.
  EXPECT_LT(took, std::chrono::seconds(20));

  // A peer that has gone away: the attempts find the end at once.
  close(command.connection);
  // The test closed this socket itself, so the field is reset to keep the destructor from closing
  // it again.
  command.connection = -1;
  testing::internal::CaptureStderr();
  unit->ZDAQ_receive_read();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Timeout reading data from socket."), std::string::npos);
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));

  // Unconnected: a send fails with 14, a receive with 12, both at once.
  unit->ZDAQ_close();
  uint8_t byte = 1;
  unit->get_ZDAQ_send_buffer()->KOF_bytes_set_link_to_count(&byte, 1);
  testing::internal::CaptureStderr();
  unit->ZDAQ_send_write();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_WRITE_ERROR));
  unit->ZDAQ_receive_read();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));
  // The link is cleared while the local byte still exists. The unit outlives that byte, because
  // the service was declared earlier and is destroyed later.
  unit->get_ZDAQ_send_buffer()->KOF_bytes_set_link_to_count(nullptr, 0);
  unit->set_ZDAQ_report_level(0);
  unit->ZDAQ_receive_read();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error writing to socket"), std::string::npos);
}

TEST(Network_Client_Unit, AConnectionThatNobodyAnswersFailsWithError5) {
  Zdaqn_Peer_Side command;
  Zdaqn_Peer_Side stream;
  // Both ports are bound but refuse connections, so the failure comes back at once and no other
  // program can take the ports and answer.
  ASSERT_TRUE(command.open(false));
  ASSERT_TRUE(stream.open(false));
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_UE9_Service>("127.0.0.1", command.port, stream.port);
  auto *unit = static_cast<ZDAQ_DAQ_Network_Client_Unit *>(service->ZDAQ_unit_at_index(0));
  testing::internal::CaptureStderr();
  unit->ZDAQ_initialize();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_OPEN_HANDLE_ERROR));
  const KOF_C_String text = unit->get_ZDAQ_error_text();
  // The text is built from the array and its stated length, so the check does not depend on a
  // terminating zero.
  EXPECT_EQ(std::string(text.char_c_array, text.length), "ZQI-USB1: Open handle error");
  EXPECT_EQ(unit->get_ZDAQ_user_count(), 0u);
}

// ---- The second family over TCP ------------------------------------------------

TEST_F(Network_UE9_Unit, SingleTimeStepsExchangeTheFeedbackPacket) {
  enable_slots(2);
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> configuration(ZDAQ_DAQ_Network_UE9_Unit::ZDAQ_new_configuration());
  ASSERT_TRUE(configuration);
  EXPECT_STREQ(configuration->get_KOF_class()->name, "ZDAQ_DAQ_Device_Configuration_U");
  // The reply must be in the socket before the step is called, because the step sends its packet
  // and waits for the answer on this same thread.
  command_.send_bytes(zdaqn_feedback_reply(32768));
  unit_->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  // Half of the 65536 raw steps over a 5 V span: 32768 * 5 / 65536 = 2.5 V.
  EXPECT_NEAR(voltages_->elements[0], 32768 * 5.0 / 65536, 1e-9);
  EXPECT_NEAR(voltages_->elements[1], 32768 * 5.0 / 65536, 1e-9);
  auto sent = command_.packets();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 34u);
  EXPECT_EQ(std::vector<uint8_t>(sent[0].begin(), sent[0].begin() + 34),
            std::vector<uint8_t>(protocol()->get_ZDAQLJ_acquisition_feedback_packet(),
                                 protocol()->get_ZDAQLJ_acquisition_feedback_packet() + 34));
  EXPECT_TRUE(stream_.packets().empty()) << "commands go on the command connection";

  // A reply that never comes leaves the voltages as they were.
  zdaqn_shorten_timeouts(unit_, 100000);
  // 1.25 differs from the 2.5 V read before, so a step that failed but still wrote its old reading
  // would be noticed.
  voltages_->elements[0] = 1.25;
  unit_->set_ZDAQ_report_level(0);
  unit_->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));
  EXPECT_EQ(voltages_->elements[0], 1.25);
}

TEST_F(Network_UE9_Unit, ResetsFlushOutputsAndTheStreamCommands) {
  // No replies are queued for the two resets. If either of them waited for one, it would use up
  // the time-out or take the two bytes meant for the flush.
  unit_->ZDAQLJ_hard_reset();
  unit_->ZDAQLJ_soft_reset();
  command_.send_bytes({0x08, 0x08});
  unit_->ZDAQ_flush_buffer();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  double outputs[2] = {1.0, -1.0};
  // Zero bytes add up to zero, so the zero checksum fields of this reply hold and it is accepted.
  command_.send_bytes(std::vector<uint8_t>(64, 0));
  unit_->ZDAQ_perform_feedback(outputs);
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  auto sent = command_.packets();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x9A, 0x99, 0x01, 0x00}));
  EXPECT_EQ(sent[1], (std::vector<uint8_t>{0x99, 0x99, 0x00, 0x00}));
  EXPECT_EQ(sent[2], (std::vector<uint8_t>{0x08, 0x08}));
  EXPECT_EQ(sent[3].size(), 34u);
  // 819 is 0x333: byte 16 holds 0x33 and the low four bits of byte 17 hold 0x3. The upper half of
  // byte 17 is masked off because it is not part of the output value. The second output, asked for
  // -1 V, has 0 in its low byte.
  EXPECT_EQ(sent[3][16] | (sent[3][17] & 0x0F) << 8, 819) << "1 V at the default DAC slope";
  EXPECT_EQ(sent[3][18], 0);

  // Start: flush, stream configuration, start; a device error in the
  // configuration reply sets 10000.
  enable_slots(3);
  // The replies of several commands are sent as one run of bytes. The unit has to read the exact
  // length of each, two for the flush and eight for the configuration, or the next reply would
  // start in the wrong place.
  std::vector<uint8_t> replies = {0x08, 0x08};
  std::vector<uint8_t> configured(8, 0);
  configured[6] = 5;
  ZDAQLJ_ue9_set_checksums(configured.data(), 8);
  replies.insert(replies.end(), configured.begin(), configured.end());
  command_.send_bytes(replies);
  testing::internal::CaptureStderr();
  unit_->ZDAQ_perform_start_analog_input_stream();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Configure Stream: Unit error code 5\n");
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_SEE_CONSOLE_ERROR))
      << "a refused configuration is not started";
  sent = command_.packets();
  // Two packets, not three: after the configuration reply reported error 5 the start command must
  // not go out.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x08, 0x08}));
  ASSERT_EQ(sent[1].size(), 2u * 3 + 12);
  EXPECT_EQ(sent[1][3], 0x11);
  EXPECT_EQ(sent[1][6], 3);

  // Accepted: flush, configuration, start.
  replies = {0x08, 0x08};
  // Eight zero bytes form a configuration reply without an error code, and their checksums hold.
  // With the two flush bytes before them the length becomes 10, and the four-byte start reply
  // follows.
  replies.resize(2 + 8, 0);
  for (uint8_t b : zdaqn_short_reply(0xA8)) replies.push_back(b);
  command_.send_bytes(replies);
  unit_->ZDAQ_perform_start_analog_input_stream();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  sent = command_.packets();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2], (std::vector<uint8_t>{0xA8, 0xA8}));

  // Stop: the stop command, then a flush.
  std::vector<uint8_t> stop = zdaqn_short_reply(0xB0);
  stop.push_back(0x08);
  stop.push_back(0x08);
  command_.send_bytes(stop);
  unit_->ZDAQ_perform_stop_analog_input_stream();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  sent = command_.packets();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xB0, 0xB0}));
  EXPECT_EQ(sent[1], (std::vector<uint8_t>{0x08, 0x08}));
}

TEST_F(Network_UE9_Unit, StreamReadsTakeWholePacketsAndKeepTheRest) {
  enable_slots(3);
  // 300 samples wanted: 19 packets (874 bytes, 304 samples), 4 kept.
  stream_.send_bytes(zdaqn_stream_packets(19, 32768));
  unit_->ZDAQ_perform_read_analog_input_stream();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit_->sample_count, 304u);
  // The slot position is where the next sample belongs: 304 = 101 * 3 + 1, so 101 full scans and
  // one sample for slot 0 have been taken.
  EXPECT_EQ(unit_->slot_position, 1u) << "304 samples over 3 slots end after slot 0";
  EXPECT_EQ(unit_->get_ZDAQ_current_record(), unit_->get_ZDAQ_stream_record());
  EXPECT_NEAR(unit_->stream_samples[299], 32768 * 5.0 / 65536, 1e-6);
  EXPECT_TRUE(command_.packets().empty()) << "stream data comes on the stream connection only";

  // The next read starts with the 4 samples kept: ceil(296 / 16) = 19 packets.
  stream_.send_bytes(zdaqn_stream_packets(19, 100));
  unit_->ZDAQ_perform_read_analog_input_stream();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  // The 4 samples beyond the 300 handed out move to the front, and 19 packets add 304 behind them.
  // Samples 0 to 3 therefore show the old 2.5 V and sample 4 the first new value, about 0.0076 V.
  EXPECT_EQ(unit_->sample_count, 4u + 304u);
  EXPECT_NEAR(unit_->stream_samples[0], 32768 * 5.0 / 65536, 1e-6);
  EXPECT_NEAR(unit_->stream_samples[4], 100 * 5.0 / 65536, 1e-6);

  // A device error in a packet sets 10000 and leaves the previous read's
  // samples and count as they were.
  const uint32_t previous = unit_->sample_count;
  // With 308 samples the surplus is 8, so 292 are still wanted and (292 + 15) / 16 gives 19
  // packets. The division rounds up because samples arrive in whole packets.
  const uint32_t kept = previous - 300;
  const uint32_t packets = (300 - kept + 15) / 16;
  testing::internal::CaptureStderr();
  stream_.send_bytes(zdaqn_stream_packets(packets, 1, 0, 0, 9));
  unit_->ZDAQ_perform_read_analog_input_stream();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Stream Read: Unit error code 9\n");
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_SEE_CONSOLE_ERROR));
  EXPECT_EQ(unit_->sample_count, previous);
  // Had the failed read already moved its surplus to the front, sample 0 would now be one from the
  // second read, near 0.0076 V.
  EXPECT_NEAR(unit_->stream_samples[0], 32768 * 5.0 / 65536, 1e-6);
}

TEST_F(Network_UE9_Unit, BacklogChangesAreReportedOnce) {
  enable_slots(1);  // 100 samples: 7 packets a read
  // The rows depend on their order: the unit remembers the backlog lengths between reads and
  // reports a change against them. The same pair 10 and 20 warns in the second row and is silent
  // in the third, and the comm length of 15 in the first row draws no warning.
  struct Read {
    uint8_t control;
    uint8_t comm;
    const char *report;
  } reads[] = {
      {0, 15, ""},
      {10, 20,
       "WARNING: Stream Read: Comm backlog length changed to: 20.\n"
       "WARNING: Stream Read: Control backlog length changed to: 10.\n"},
      {10, 20, ""},
      {0, 0,
       "WARNING: Stream Read: Comm backlog length changed to: 0.\n"
       "WARNING: Stream Read: Control backlog length changed to: 0.\n"},
  };
  for (const Read &read : reads) {
    // Seven packets bring 112 samples, 12 more than wanted. If that surplus were kept, the next
    // read would want 88 samples and take 6 packets, leaving one in the socket to upset the row
    // after it.
    unit_->sample_count = 0;
    stream_.send_bytes(zdaqn_stream_packets(7, 1, read.control, read.comm));
    testing::internal::CaptureStderr();
    unit_->ZDAQ_perform_read_analog_input_stream();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), read.report) << int(read.control) << "/" << int(read.comm);
    EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  }
}

TEST_F(Network_UE9_Unit, AStreamThatStopsLeavesThePreviousCount) {
  enable_slots(3);
  stream_.send_bytes(zdaqn_stream_packets(19, 7));
  unit_->ZDAQ_perform_read_analog_input_stream();
  ASSERT_EQ(unit_->sample_count, 304u);
  zdaqn_shorten_timeouts(unit_, 50000);
  // Four samples are left from the first read, so 296 are wanted. The three packets bring 48, and
  // the read has to end by its time-out.
  stream_.send_bytes(zdaqn_stream_packets(3, 7));  // short of the 19 wanted
  testing::internal::CaptureStderr();
  unit_->ZDAQ_perform_read_analog_input_stream();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ERROR: Stream receive read error: 10000.\n"), std::string::npos) << err;
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_SEE_CONSOLE_ERROR));
  // The count still describes the earlier read, so a caller cannot tell from the count alone that
  // this one failed and has to look at the error code.
  EXPECT_EQ(unit_->sample_count, 304u);
}

// Every reply of the family carries checksums: a reply whose checksums do
// not hold (random bytes among them) is no reading and sets the unit's
// error, for each command that reads one.
TEST_F(Network_UE9_Unit, RepliesWhoseChecksumsDoNotHoldAreErrorsAndNoReading) {
  enable_slots(2);
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::vector<uint8_t> noise(ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH);
  for (uint8_t &b : noise) b = uint8_t(random());
  // Should the random bytes happen to carry matching checksums, one changed bit makes sure that
  // they do not.
  if (ZDAQLJ_ue9_checksums_hold(noise.data(), uint32_t(noise.size()))) noise[0] ^= 1;
  std::vector<uint8_t> flipped = zdaqn_feedback_reply(1000);
  // Byte 20 is the low byte of the fifth sample, while two slots are enabled and two voltages are
  // checked. The reply must be refused as a whole, wherever the damage lies.
  flipped[20] ^= 0x40;  // a reading changed on the way
  std::vector<uint8_t> header = zdaqn_feedback_reply(1000);
  header[0] ^= 1;  // the header's own checksum
  unit_->set_ZDAQ_report_level(0);
  for (const std::vector<uint8_t> &reply : {noise, flipped, header}) {
    voltages_->elements[0] = voltages_->elements[1] = 1.25;
    command_.send_bytes(reply);
    testing::internal::CaptureStderr();
    unit_->ZDAQ_perform_single_time_step_operations();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("reply checksum error"), std::string::npos) << err;
    EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));
    EXPECT_EQ(voltages_->elements[0], 1.25) << "no reading stored";
    EXPECT_EQ(voltages_->elements[1], 1.25);
  }
  // The sound reply after them is read.
  command_.send_bytes(zdaqn_feedback_reply(32768));
  // This also shows that the refused replies were read to their full length. Bytes left over from
  // one of them would shift this reply and spoil its checksums.
  unit_->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_NEAR(voltages_->elements[0], 32768 * 5.0 / 65536, 1e-9);

  // A stream packet whose checksum does not hold: no samples taken.
  enable_slots(3);
  std::vector<uint8_t> packets = zdaqn_stream_packets(19, 500);
  // One bit changes in the sixth packet, at offset 260 of the run. The five good packets before it
  // must not be counted either, so the sample count stays 0.
  packets[5 * 46 + 30] ^= 1;
  stream_.send_bytes(packets);
  testing::internal::CaptureStderr();
  unit_->ZDAQ_perform_read_analog_input_stream();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Stream Read: reply checksum error"), std::string::npos) << err;
  EXPECT_NE(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit_->sample_count, 0u);

  // A stream configuration or start reply whose checksum does not hold:
  // the stream is not started.
  command_.packets();  // the feedback packets sent above
  // The peer's command side was emptied just before this, so the count of two further down covers
  // this start attempt alone and not the earlier feedback packets.
  std::vector<uint8_t> replies = {0x08, 0x08};
  std::vector<uint8_t> configured(8, 0);
  // The 1 in byte 7 is not reflected in the zero checksum fields. Byte 6, where the test before
  // this one puts its error code, stays 0, so the checksum is the one reason to refuse this reply.
  configured[7] = 1;  // checksum16 left 0
  replies.insert(replies.end(), configured.begin(), configured.end());
  command_.send_bytes(replies);
  testing::internal::CaptureStderr();
  unit_->ZDAQ_perform_start_analog_input_stream();
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Configure Stream: reply checksum error"), std::string::npos) << err;
  EXPECT_NE(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(command_.packets().size(), 2u) << "flush and configuration sent, no start";

  // A flush reply whose checksum does not hold is an error too.
  command_.send_bytes({0x09, 0x08});
  // The flush reply that holds is 08 08; here the first byte is off by one.
  testing::internal::CaptureStderr();
  unit_->ZDAQ_flush_buffer();
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Flush buffer: reply checksum error"), std::string::npos) << err;
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), uint32_t(ZDAQ_UNIT_READ_ERROR));
}

// Against a real device when one is named (its address in
// ZDAQ_TEST_NETWORK_DEVICE); skipped otherwise.
TEST(Network_UE9_Device, ASingleStepAgainstAConnectedDevice) {
  const char *address = getenv("ZDAQ_TEST_NETWORK_DEVICE");
  if (!address || !*address) GTEST_SKIP() << "no network device named";
  // Ports of 0 leave the unit on its default ports, so the environment variable needs to give no
  // more than the address.
  auto service = zdaqn_service_with<ZDAQ_DAQ_Network_UE9_Service>(address, 0, 0);
  auto *unit = static_cast<ZDAQ_DAQ_Network_UE9_Unit *>(service->ZDAQ_unit_at_index(0));
  ZQ_Ref<KOF_Double_Array> voltages((new KOF_Double_Array)->KOF_init_with_length(16));
  unit->set_ZDAQ_voltages(voltages.get());
  unit->ZDAQ_initialize();
  ASSERT_EQ(unit->get_ZDAQ_error_code(), 0u);
  unit->ZDAQ_flush_buffer();
  unit->ZDAQ_perform_single_time_step_operations();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  service->ZDAQ_stop_service();
}
