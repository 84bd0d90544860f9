// The second device family over the fake USB transport: a simulated device
// answers the protocol's commands on pipe 2; stream data is queued on pipe 4.
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/devices/zdaqlj_ue9_usb_unit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "platform/usb/zqp_usb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the UE9 USB unit against a scripted device, from attach through stream reads. start() plugs
// the device in and starts the service, and the unit's commands are answered by
// zdaqlj_ue9_test_respond according to their length and key bytes. Stream data does not come from
// the responder: a test queues whole transfers made by zdaqlj_ue9_test_stream_read before it asks
// the unit to read. Results are checked through error codes, the sample buffer and the messages
// captured from stderr.
struct Zdaqlj_Ue9_Test_Device {
  bool answers_configuration = true;
};

std::vector<uint8_t> zdaqlj_ue9_test_respond(void *context, const std::vector<uint8_t> &written) {
  auto *device = static_cast<Zdaqlj_Ue9_Test_Device *>(context);
  // Every branch compares the length before it looks at a byte, so a short write cannot be indexed
  // past its end.
  if (written.size() == 2 && written[0] == 0x08) return {0x08, 0x08};
  // Byte 2 is zero, which the protocol's start and clear checks take as no error.
  if (written.size() == 2 && (written[0] == 0xA8 || written[0] == 0xB0)) return {written[0], written[0], 0, 0};
  if (written.size() == 38 && written[1] == 0x78) {
    if (!device->answers_configuration) return {};
    std::vector<uint8_t> reply(38, 0);
    // These bytes make a device with serial part 7 and firmware 1.40, recent enough to avoid the
    // update warning.
    reply[28] = 7;
    reply[36] = 40;
    reply[37] = 1;
    return reply;
  }
  if (written.size() == 8 && written[3] == 0x2A) return std::vector<uint8_t>(136, 0);
  if (written.size() == 34) return std::vector<uint8_t>(64, 0);
  if (written.size() >= 12 && written[3] == 0x11) return std::vector<uint8_t>(8, 0);
  // Anything else gets an empty answer, including the four-byte hard reset.
  return {};
}

// Builds one transfer of four 48-byte packets with 16 samples each, 64 in all, every sample equal
// to raw and stored low byte first from byte 12. The error code in byte 11 stays zero, and byte 45
// carries the backlog.
std::vector<uint8_t> zdaqlj_ue9_test_stream_read(uint8_t backlog, uint16_t raw) {
  std::vector<uint8_t> bytes(192, 0);
  for (int p = 0; p < 4; ++p) {
    uint8_t *packet = bytes.data() + p * 48;
    for (int k = 0; k < 16; ++k) {
      packet[12 + 2 * k] = static_cast<uint8_t>(raw);
      packet[13 + 2 * k] = static_cast<uint8_t>(raw >> 8);
    }
    packet[45] = backlog;
  }
  return bytes;
}

class UE9_USB_Unit : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ZQP_set_usb_transport(&transport_);
    previous_pause_ = ZDAQ_usb_set_exclusive_pause(0);
  }
  void TearDown() override {
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_UE9_Service>();
    ZQP_set_usb_transport(previous_);
    ZDAQ_usb_set_exclusive_pause(previous_pause_);
  }
  // Kept out of SetUp so that a test can first change device_ or begin capturing stderr; attaching
  // already talks to the device.
  void start() {
    ZQP_Fake_USB_Transport::Device_Setup setup;
    setup.vendor_id = 0x0CD5;
    setup.product_id = 9;
    // Four endpoints, since stream data arrives on pipe 4.
    setup.endpoints = 4;
    setup.report_descriptor.assign(16, 0);
    setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, 16, 0};
    handle_ = transport_.plug(setup);
    transport_.set_responder(handle_, zdaqlj_ue9_test_respond, &device_, 2);
    auto *service = static_cast<ZDAQ_DAQ_USB_UE9_Service *>(ZDAQ_DAQ_USB_UE9_Service::KOF_class_record()->KOF_alloc());
    service->KOF_init();
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_UE9_Service>(service);
    service->ZDAQ_start_service();
    ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
    unit_ = static_cast<ZDAQ_DAQ_USB_UE9_Unit *>(service->ZDAQ_unit_at_index(0));
  }

  ZQP_Fake_USB_Transport transport_;
  ZQP_USB_Transport *previous_ = nullptr;
  uint32_t previous_pause_ = 0;
  Zdaqlj_Ue9_Test_Device device_;
  uint64_t handle_ = 0;
  ZQ_Ref<ZDAQ_DAQ_USB_UE9_Service> service_;
  ZDAQ_DAQ_USB_UE9_Unit *unit_ = nullptr;
};

}  // namespace

TEST_F(UE9_USB_Unit, AttachReadsTheConfiguration) {
  testing::internal::CaptureStderr();
  start();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(std::string(unit_->get_ZDAQ_unit_id()->KOF_string_view()), "A2-" + std::to_string(268435456 + 7));
  EXPECT_EQ(unit_->get_ZDAQLJ_firmware_number(), 100040u);
}

TEST_F(UE9_USB_Unit, SilentDeviceIsAskedFourTimesThenReset) {
  // Has to be set before start(), because the configuration is requested while the unit attaches.
  device_.answers_configuration = false;
  testing::internal::CaptureStderr();
  start();
  std::string err = testing::internal::GetCapturedStderr();
  int asks = 0;
  for (const auto &w : transport_.written(handle_))
    if (w.bytes.size() == 38 && w.bytes[1] == 0x78) ++asks;
  // The unit asks four times in total before it gives up; after that the hard reset is the last
  // thing written.
  EXPECT_EQ(asks, 4);
  EXPECT_NE(err.find("Please report this setup message (MSG-634) to "), std::string::npos) << err;
  auto last = transport_.written(handle_).back().bytes;
  const std::vector<uint8_t> hard_reset = {0x9A, 0x99, 0x01, 0x00};
  EXPECT_EQ(last, hard_reset);
}

TEST_F(UE9_USB_Unit, StreamReadsKeepWhatIsBeyondTheTargetAndReportBacklogChanges) {
  testing::internal::CaptureStderr();
  start();
  testing::internal::GetCapturedStderr();
  ZDAQ_DAQ_UE9_Stream_Protocol *protocol = unit_->ZDAQLJ_protocol();
  // Set by hand in place of a stream configuration: two enabled channels.
  protocol->number_of_channels = 2;
  protocol->channel_enables[0] = protocol->channel_enables[1] = 1;
  unit_->ZDAQ_stop_read_thread();  // as a stream start leaves it
  // Three transfers bring 192 samples. With the 240 already held that makes 432; the read takes
  // 200 and keeps 232.
  for (int i = 0; i < 3; ++i) transport_.queue_reply(handle_, 0, 4, zdaqlj_ue9_test_stream_read(0, 32768));
  unit_->sample_count = 240;
  unit_->ZDAQ_perform_read_analog_input_stream();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit_->sample_count, 232u);
  // Raw 32768 is half of 65536 and so 2.5 volts. Slot 100 held sample 300 before the first 200
  // were taken, so this also shows that the remainder moved to the front.
  EXPECT_NEAR(unit_->stream_samples[100], 32768 * 5.0 / 65536, 1e-6);

  // A device error in the second transfer fails the read with 10000 and
  // leaves the samples the previous read kept.
  std::vector<uint8_t> refused = zdaqlj_ue9_test_stream_read(0, 7);
  // Puts error 3 into the third packet of the transfer; the message names that packet by its
  // zero-based index, 2.
  refused[2 * 48 + 11] = 3;
  transport_.queue_reply(handle_, 0, 4, zdaqlj_ue9_test_stream_read(0, 7));
  transport_.queue_reply(handle_, 0, 4, refused);
  testing::internal::CaptureStderr();
  unit_->ZDAQ_perform_read_analog_input_stream();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Stream Read: 2 Unit error code 3\n");
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 10000u);
  // The good first transfer is dropped as well, so the count is the same as before the failed
  // read.
  EXPECT_EQ(unit_->sample_count, 232u);

  // The rise to 15 is silent, the one to 20 is reported, an unchanged 20 is not repeated, and the
  // return to 0 is reported again.
  const uint8_t backlogs[] = {15, 20, 20, 0};
  std::vector<std::string> warnings;
  for (uint8_t backlog : backlogs) {
    // Set anew each round, because a read changes the count: 390 plus one transfer of 64 is
    // enough, so exactly one queued transfer is needed.
    unit_->sample_count = 2 * 200 - 10;  // one read tops it up
    transport_.queue_reply(handle_, 0, 4, zdaqlj_ue9_test_stream_read(backlog, 100));
    // Captured separately for each read, so that every entry in warnings belongs to one backlog
    // value.
    testing::internal::CaptureStderr();
    unit_->ZDAQ_perform_read_analog_input_stream();
    warnings.push_back(testing::internal::GetCapturedStderr());
  }
  EXPECT_EQ(warnings[0], "");
  EXPECT_EQ(warnings[1], "WARNING: Stream Read: Comm backlog length changed to: 20.\n");
  EXPECT_EQ(warnings[2], "");
  EXPECT_EQ(warnings[3], "WARNING: Stream Read: Comm backlog length changed to: 0.\n");
}
