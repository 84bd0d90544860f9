// The USB device layer, the USB service and the USB unit base over the
// platform's fake USB transport: devices plugged in and out by the test,
// replies made from the written reports.
#include "daq/devices/zdaq_notice_target.h"
#include "daq/devices/zdaq_usb_devices.h"
#include "daq/devices/zdaq_usb_layer.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "platform/usb/zqp_usb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr uint16_t ZDAQ_USB_TEST_VENDOR = 0x0CD5;
constexpr uint16_t ZDAQ_USB_TEST_PRODUCT = 1;

ZQP_Fake_USB_Transport::Device_Setup zdaq_usb_test_device(uint32_t interfaces = 1) {
  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = ZDAQ_USB_TEST_VENDOR;
  setup.product_id = ZDAQ_USB_TEST_PRODUCT;
  setup.release_number = 0x0102;
  setup.interface_count = interfaces;
  setup.endpoints = 2;
  setup.report_descriptor.resize(0x45);
  for (size_t i = 0; i < setup.report_descriptor.size(); ++i) setup.report_descriptor[i] = static_cast<uint8_t>(i);
  setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, static_cast<uint8_t>(setup.report_descriptor.size()), 0};
  return setup;
}

// Answers every written report with its bytes, bit 7 of the first set.
std::vector<uint8_t> zdaq_usb_test_echo(void *, const std::vector<uint8_t> &written) {
  std::vector<uint8_t> reply = written;
  if (!reply.empty()) reply[0] |= 0x80;
  return reply;
}

class Usb_Device_Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ZQP_set_usb_transport(&transport_);
    previous_pause_ = ZDAQ_usb_set_exclusive_pause(0);
  }
  void TearDown() override {
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_Service>();
    ZQP_set_usb_transport(previous_);
    ZDAQ_usb_set_exclusive_pause(previous_pause_);
  }
  ZDAQ_DAQ_USB_Service *start_service() {
    auto *service = static_cast<ZDAQ_DAQ_USB_Service *>(ZDAQ_DAQ_USB_Service::KOF_class_record()->KOF_alloc());
    service->KOF_init();
    service->set_ZDAQ_usb_vendor_id(ZDAQ_USB_TEST_VENDOR);
    service->set_ZDAQ_usb_product_id(ZDAQ_USB_TEST_PRODUCT);
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_Service>(service);
    service->ZDAQ_start_service();
    return service;
  }
  ZDAQ_DAQ_USB_Unit *unit(uint32_t index) {
    return static_cast<ZDAQ_DAQ_USB_Unit *>(service_->ZDAQ_unit_at_index(index));
  }

  ZQP_Fake_USB_Transport transport_;
  ZQP_USB_Transport *previous_ = nullptr;
  uint32_t previous_pause_ = 0;
  ZQ_Ref<ZDAQ_DAQ_USB_Service> service_;
};

}  // namespace

TEST(Usb_Read_Deadline, MillisecondsCarryIntoSeconds) {
  struct Case {
    time_t seconds;
    suseconds_t micros;
    uint32_t milliseconds;
    time_t want_seconds;
    long want_nanos;
  };
  const Case cases[] = {
      {100, 600000, 1500, 102, 100000000},
      {100, 500000, 500, 101, 0},
      {100, 999999, 0, 100, 999999000},
      {100, 0, 4294967295u, 100 + 4294967, 295000000},
  };
  for (const Case &c : cases) {
    struct timeval now = {c.seconds, c.micros};
    struct timespec deadline = ZDAQ_usb_read_deadline(now, c.milliseconds);
    EXPECT_EQ(deadline.tv_sec, c.want_seconds) << c.milliseconds;
    EXPECT_EQ(deadline.tv_nsec, c.want_nanos) << c.milliseconds;
  }
}

TEST_F(Usb_Device_Layer, NoDeviceMeansNoUnitAndNoError) {
  ZDAQ_DAQ_USB_Service *service = start_service();
  EXPECT_EQ(service->ZDAQ_unit_count(), 0u);
  EXPECT_EQ(service->get_ZDAQ_error_code(), 0u);
}

TEST_F(Usb_Device_Layer, PluggedDeviceBecomesUnitWithItsDescriptorAndReadThread) {
  uint64_t handle = transport_.plug(zdaq_usb_test_device());
  ZDAQ_DAQ_USB_Service *service = start_service();
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  EXPECT_EQ(service->get_ZDAQ_release_number(), 0x0102u);
  ASSERT_EQ(service->get_ZDAQ_report_descriptor()->length, 0x45u);
  EXPECT_EQ(static_cast<uint8_t>(service->get_ZDAQ_report_descriptor()->characters[0x11]), 0x11);
  EXPECT_EQ(service->get_ZDAQ_devices_changed(), 1);
  EXPECT_EQ(service->get_ZDAQ_current_device(), nullptr);
  ZDAQ_DAQ_USB_Unit *u = unit(0);
  ASSERT_NE(u->ZDAQ_usb_state(), nullptr);
  EXPECT_EQ(u->ZDAQ_usb_state()->thread_state, ZDAQ_USB_THREAD_RUNNING);
  EXPECT_EQ(u->ZDAQ_is_device_service(handle), 1u);

  transport_.set_responder(handle, zdaq_usb_test_echo, nullptr);
  uint8_t out[ZDAQ_USB_REPORT_BUFFER] = {0, 0x12, 2, 3, 4, 5, 6, 7, 8};
  uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
  u->ZDAQ_write_report_read_report_timeout(out, in, 500);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(in[0], 0);
  EXPECT_EQ(in[1], 0x92);
  EXPECT_EQ(in[8], 8);
  auto written = transport_.written(handle);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].pipe, 2);
  EXPECT_EQ(written[0].bytes.size(), 8u);
}

TEST_F(Usb_Device_Layer, TwentyInterfacesFillSixteenSlotsAndWriteTheLimitLine) {
  transport_.plug(zdaq_usb_test_device(20));
  testing::internal::CaptureStdout();
  ZDAQ_DAQ_USB_Service *service = start_service();
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  EXPECT_EQ(unit(0)->ZDAQ_usb_state()->interface_count, 16u);
  EXPECT_NE(out.find("ZQI-USB1 ERROR: 0: Interface limit exceeded.\n"), std::string::npos) << out;
}

TEST_F(Usb_Device_Layer, DeviceHeldElsewhereIsSkippedAfterTwoAttempts) {
  auto setup = zdaq_usb_test_device();
  setup.exclusive_opens = 2;
  uint64_t handle = transport_.plug(setup);
  testing::internal::CaptureStderr();
  ZDAQ_DAQ_USB_Service *service = start_service();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(service->ZDAQ_unit_count(), 0u);
  EXPECT_EQ(transport_.open_count(handle), 2u);
  EXPECT_NE(err.find("Attempt 2 to open device: e00002c5, exclusive error."), std::string::npos) << err;
  EXPECT_NE(err.find("ZQI-USB1 ERROR: 0: Unable to open device: e00002c5\n"), std::string::npos) << err;
  // A skipped device takes no number.
  transport_.plug(zdaq_usb_test_device());
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  EXPECT_EQ(unit(0)->get_ZDAQ_unit_index(), 0u);
}

TEST_F(Usb_Device_Layer, ReadTimingOutOnItsOnlyRetryRestartsOnceAndGivesReadError) {
  uint64_t handle = transport_.plug(zdaq_usb_test_device());
  start_service();
  ZDAQ_DAQ_USB_Unit *u = unit(0);
  ZDAQ_USB_System_State *state = u->ZDAQ_usb_state();
  uint8_t buffer[8] = {};
  for (uint32_t retries : {0u, 1u}) {
    ZDAQ_USB_Read_Request request;
    request.interface_index = 0;
    request.pipe_index = 1;
    request.timeout_ms = 30;
    request.retries = retries;
    request.buffer = buffer;
    request.length = 8;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ZDAQ_usb_read(state, &request), ZDAQ_USB_READ_TIMED_OUT) << retries;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << retries;
    // The thread and the interface were restarted and still serve reads.
    EXPECT_EQ(state->thread_state, ZDAQ_USB_THREAD_RUNNING);
  }
  uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
  u->ZDAQ_read_report_timeout_feature(in, 30, 0);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 12u);
  transport_.queue_reply(handle, 0, 1, {0x80, 1, 2, 3, 4, 5, 6, 7});
  u->ZDAQ_read_report_timeout_feature(in, 500, 0);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(in[1], 0x80);
}

TEST_F(Usb_Device_Layer, ReadCutShortByAnErrorReportsWhatCame) {
  struct Case {
    bool read_thread;
    const char *lines;
  };
  const Case cases[] = {
      {true,
       "ZQI-USB1: asynchronous read error: data (8 expected, 3 read, 2).\n"
       "ZQI-USB1: asynchronous read error: wrong number of bytes (8 expected, 3 read, 2).\n"},
      {false, "ZQI-USB1: synchronous read error: data (8 expected, 3 read, 2).\n"},
  };
  for (const Case &c : cases) {
    auto setup = zdaq_usb_test_device();
    setup.reads_wait = false;  // the read after the short answer fails at once
    uint64_t handle = transport_.plug(setup);
    start_service();
    ZDAQ_USB_System_State *state = unit(0)->ZDAQ_usb_state();
    if (!c.read_thread) {
      ASSERT_EQ(ZDAQ_usb_stop_read_thread(state), 0);
    }
    transport_.queue_reply(handle, 0, 1, {1, 2, 3});
    uint8_t buffer[8] = {};
    ZDAQ_USB_Read_Request request;
    request.interface_index = 0;
    request.pipe_index = 1;
    request.timeout_ms = 5000;
    request.retries = 1;
    request.buffer = buffer;
    request.length = 8;
    testing::internal::CaptureStderr();
    const int32_t result = ZDAQ_usb_read(state, &request);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, ZDAQ_USB_READ_FAILED) << c.read_thread;
    EXPECT_EQ(request.status, 12) << c.read_thread;
    EXPECT_EQ(request.bytes_read, 3) << c.read_thread;
    EXPECT_EQ(err, c.lines) << c.read_thread;
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_Service>();
    transport_.unplug(handle);
  }
}

TEST_F(Usb_Device_Layer, SecondChanceWritesAgainAfterAFailedRead) {
  uint64_t handle = transport_.plug(zdaq_usb_test_device());
  start_service();
  ZDAQ_DAQ_USB_Unit *u = unit(0);
  uint8_t out[ZDAQ_USB_REPORT_BUFFER] = {0, 1};
  uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
  u->ZDAQ_write_report_read_report_timeout(out, in, 20);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 12u);
  EXPECT_EQ(transport_.written(handle).size(), 2u);
}

TEST_F(Usb_Device_Layer, FeatureReportFillsTheBufferAfterItsFirstByte) {
  uint64_t handle = transport_.plug(zdaq_usb_test_device());
  start_service();
  ZDAQ_DAQ_USB_Unit *u = unit(0);
  std::vector<uint8_t> buffer(1 + ZDAQ_USB_FEATURE_LENGTH, 0xEE);
  u->ZDAQ_read_report_timeout_feature(buffer.data(), 50, 1);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 15u);
  std::vector<uint8_t> reply(ZDAQ_USB_FEATURE_LENGTH);
  for (size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<uint8_t>(i);
  transport_.queue_reply(handle, 0, 0, std::vector<uint8_t>(10));  // short: refused
  u->ZDAQ_read_feature_report(buffer.data());
  EXPECT_EQ(u->get_ZDAQ_error_code(), 15u);
  transport_.queue_reply(handle, 0, 0, reply);
  u->ZDAQ_read_feature_report(buffer.data());
  EXPECT_EQ(u->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(buffer[128], 127);
  EXPECT_EQ(u->ZDAQ_usb_state()->feature_read_buffer, nullptr);
}

TEST_F(Usb_Device_Layer, RemovalDuringATransferEndsItWithErrorFive) {
  uint64_t handle = transport_.plug(zdaq_usb_test_device());
  start_service();
  ZDAQ_DAQ_USB_Unit *u = unit(0);
  std::atomic<uint32_t> error{99};
  std::thread acquisition([&] {
    uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
    u->ZDAQ_read_report_timeout_feature(in, 10000, 0);
    error = u->get_ZDAQ_error_code();
  });
  for (int i = 0; i < 500 && transport_.waiting_reads(handle) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GT(transport_.waiting_reads(handle), 0u);
  transport_.unplug(handle);
  acquisition.join();
  EXPECT_EQ(error.load(), 5u);
  EXPECT_EQ(u->ZDAQ_usb_state(), nullptr);
  EXPECT_EQ(u->get_ZDAQ_unit_id()->length, 0u);
  // Transfers on the removed unit answer 5; a second removal changes nothing.
  uint8_t out[ZDAQ_USB_REPORT_BUFFER] = {};
  u->ZDAQ_write_report(out);
  EXPECT_EQ(u->get_ZDAQ_error_code(), 5u);
  u->set_ZDAQ_user_count(3);
  service_->set_ZDAQ_devices_changed(0);
  transport_.unplug(handle);
  service_->ZDAQ_remove_usb_device_with_handle(handle);
  EXPECT_EQ(u->get_ZDAQ_user_count(), 3u);
  EXPECT_EQ(service_->get_ZDAQ_devices_changed(), 0);
}

TEST_F(Usb_Device_Layer, ReplugMakesANewUnitAndOpeningTheOldOneFails) {
  uint64_t first = transport_.plug(zdaq_usb_test_device());
  ZDAQ_DAQ_USB_Service *service = start_service();
  ZDAQ_DAQ_USB_Unit *old_unit = unit(0);
  ZQ_Ref<KOF_String> id(KOF_new_string("A1-7"));
  old_unit->set_ZDAQ_unit_id(id.get());
  transport_.unplug(first);
  transport_.plug(zdaq_usb_test_device());
  ASSERT_EQ(service->ZDAQ_unit_count(), 2u);
  EXPECT_EQ(unit(1)->get_ZDAQ_unit_index(), 1u);
  EXPECT_NE(unit(1)->ZDAQ_usb_state(), nullptr);
  EXPECT_EQ(old_unit->get_ZDAQ_unit_id()->length, 0u);
  id = ZQ_Ref<KOF_String>(KOF_new_string("A1-7"));
  EXPECT_EQ(service->ZDAQ_unit_with_id(id.get()), nullptr);

  old_unit->set_ZDAQ_user_count(0);
  testing::internal::CaptureStderr();
  old_unit->ZDAQ_open();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(old_unit->get_ZDAQ_error_code(), 5u);
  EXPECT_EQ(old_unit->get_ZDAQ_user_count(), 1u);
  EXPECT_NE(err.find("No reverse link to interface.\n"), std::string::npos);

  unit(1)->set_ZDAQ_user_count(0);
  unit(1)->ZDAQ_open();
  EXPECT_EQ(unit(1)->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit(1)->get_ZDAQ_user_count(), 1u);
}

TEST_F(Usb_Device_Layer, HotPlugAfterTheServiceStoppedReachesNothing) {
  ZDAQ_DAQ_USB_Service *service = start_service();
  transport_.plug(zdaq_usb_test_device());
  ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
  service->ZDAQ_stop_service();
  EXPECT_EQ(unit(0)->ZDAQ_usb_state(), nullptr);
  service_ = ZQ_Ref<ZDAQ_DAQ_USB_Service>();  // the service is freed
  uint64_t later = transport_.plug(zdaq_usb_test_device());
  transport_.unplug(later);
  EXPECT_EQ(transport_.open_count(later), 0u);
}

TEST_F(Usb_Device_Layer, ExclusiveInterfaceEndsTheBatchAndNotifiesTheTarget) {
  struct Counting_Target : ZDAQ_DAQ_Notice_Target {
    int notices = 0;
    void ZDAQ_notice_exclusivity() override { ++notices; }
  };
  auto *target = new Counting_Target;
  target->KOF_init();
  ZDAQ_usb_set_notice_target(target);
  auto held = zdaq_usb_test_device();
  held.interfaces_held = true;
  uint64_t first = transport_.plug(held);
  uint64_t second = transport_.plug(zdaq_usb_test_device());
  testing::internal::CaptureStderr();
  ZDAQ_DAQ_USB_Service *service = start_service();
  std::string err = testing::internal::GetCapturedStderr();
  ZDAQ_usb_set_notice_target(nullptr);
  EXPECT_EQ(target->notices, 1);
  target->KOF_release();
  // The batch ended at the first device: the second was not looked at.
  EXPECT_EQ(service->ZDAQ_unit_count(), 0u);
  EXPECT_EQ(transport_.open_count(first), 1u);
  EXPECT_EQ(transport_.open_count(second), 0u);
  EXPECT_NE(err.find("ZQI-USB1 ERROR: 0: Exclusivity exception. (0xE00002C5)"), std::string::npos) << err;
  // The device was given back.
  std::unique_ptr<ZQP_USB_Device> again;
  EXPECT_EQ(transport_.open(first, &again), ZQP_USB_OK);
}
