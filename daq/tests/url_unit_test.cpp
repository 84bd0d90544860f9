// The URL unit against a loopback HTTP server run by the test.
#include "daq/devices/zdaq_virtual_units.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Answers GET requests with the body set for the path; "/silent" is never
// answered (the connection is held until the server stops).
class Zdaq_Url_Test_Server {
 public:
  Zdaq_Url_Test_Server() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~Zdaq_Url_Test_Server() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
    for (int fd : held_) close(fd);
  }
  void set_body(const std::string &path, const std::string &body) {
    std::lock_guard<std::mutex> guard(mutex_);
    bodies_[path] = body;
  }
  std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  uint32_t requests() const { return requests_.load(); }

 private:
  void serve() {
    while (!stopping_) {
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      char buffer[2048];
      ssize_t n = recv(fd, buffer, sizeof buffer - 1, 0);
      if (n <= 0) {
        close(fd);
        continue;
      }
      buffer[n] = 0;
      ++requests_;
      std::string line(buffer);
      std::string path = line.substr(4, line.find(' ', 4) - 4);
      if (path == "/silent") {
        held_.push_back(fd);
        continue;
      }
      std::string body;
      {
        std::lock_guard<std::mutex> guard(mutex_);
        body = bodies_[path];
      }
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(fd);
    }
  }
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> requests_{0};
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::vector<int> held_;
  std::thread thread_;
};

struct Zdaq_Url_Test_Unit {
  ZQ_Ref<ZDAQ_DAQ_URL_Unit> unit;
  ZQ_Ref<ZDAQ_DAQ_URL_Configuration> configuration;
  ZQ_Ref<KOF_Double_Array> voltages;
  double timeout = ZDAQ_DAQ_URL_Unit::get_ZDAQ_fetch_timeout_seconds();
  Zdaq_Url_Test_Unit() {
    unit = ZQ_Ref<ZDAQ_DAQ_URL_Unit>(
        static_cast<ZDAQ_DAQ_URL_Unit *>((new ZDAQ_DAQ_URL_Unit)->ZDAQ_init_with_service_index(nullptr, 0)));
    configuration = ZQ_Ref<ZDAQ_DAQ_URL_Configuration>(
        static_cast<ZDAQ_DAQ_URL_Configuration *>(ZDAQ_DAQ_URL_Unit::ZDAQ_new_configuration()));
    KOF_Unsigned_Array *states = configuration->get_ZDAQ_analog_input_channel_states();
    for (uint32_t i = 0; i < states->length; ++i) states->elements[i] = 0;
    voltages = ZQ_Ref<KOF_Double_Array>((new KOF_Double_Array)->KOF_init_with_length(4));
    for (uint32_t i = 0; i < 4; ++i) voltages->elements[i] = -1;
    unit->set_ZDAQ_voltages(voltages.get());
  }
  ~Zdaq_Url_Test_Unit() {
    unit->set_ZDAQ_voltages(nullptr);
    ZDAQ_DAQ_URL_Unit::set_ZDAQ_fetch_timeout_seconds(timeout);
  }
  void channel(uint32_t index, const std::string &url) {
    configuration->get_ZDAQ_analog_input_channel_states()->elements[index] = 1;
    configuration->get_ZDAQ_channel_value_urls()->elements[index]->KOF_copy_characters_length(
        url.data(), static_cast<uint32_t>(url.size()));
  }
  void pass() {
    unit->ZDAQ_configure_with_attributes_device(configuration.get(), nullptr);
    unit->ZDAQ_perform_single_time_step_operations();
  }
};

}  // namespace

TEST(URL_Unit, ReadsTheFirstNumberOfEachEnabledChannel) {
  Zdaq_Url_Test_Server server;
  server.set_body("/a", " 42.5 word");
  server.set_body("/b", "abc 7");
  Zdaq_Url_Test_Unit test;
  test.channel(0, server.url("/a"));
  test.channel(2, server.url("/b"));
  test.pass();
  EXPECT_EQ(server.requests(), 2u) << "channels 0 and 2 only";
  EXPECT_DOUBLE_EQ(test.voltages->elements[0], 42.5);
  EXPECT_EQ(test.voltages->elements[1], 0.0);
  EXPECT_EQ(test.voltages->elements[2], 0.0) << "a text starting with letters gives 0";
  EXPECT_EQ(test.unit->get_ZDAQ_error_code(), 0u);
}

TEST(URL_Unit, SilentServerGivesZeroAfterTheTimeOut) {
  Zdaq_Url_Test_Server server;
  Zdaq_Url_Test_Unit test;
  ZDAQ_DAQ_URL_Unit::set_ZDAQ_fetch_timeout_seconds(0.5);
  test.channel(0, server.url("/silent"));
  const auto before = std::chrono::steady_clock::now();
  test.pass();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_EQ(test.voltages->elements[0], 0.0);
  EXPECT_LT(seconds, 5.0);
}

TEST(URL_Unit, OnlyWebAddressesAreFetched) {
  Zdaq_Url_Test_Unit test;
  char pattern[] = "/tmp/zdaq_url_XXXXXX";
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "99", 2), 2);
  close(fd);
  test.channel(0, std::string("file://") + pattern);
  test.channel(1, "ftp://127.0.0.1/x");
  test.pass();
  unlink(pattern);
  EXPECT_EQ(test.voltages->elements[0], 0.0);
  EXPECT_EQ(test.voltages->elements[1], 0.0);
  ZQ_Ref<KOF_String> contents(KOF_new_string(""));
  ZQ_Ref<KOF_String> file(KOF_new_string(std::string("file://") + pattern));
  EXPECT_EQ(test.unit->ZDAQ_fetch_url_into(file.get(), contents.get()), 0);
  EXPECT_DOUBLE_EQ(ZDAQ_DAQ_URL_Unit::ZDAQ_value_from_text("  -3e2x"), -300.0);
}
