// The LabJack U12 unit over the fake USB transport: a simulated U12 answers
// the 8-byte command reports the way the device's protocol describes, and
// the test queues the feature reports of bursts and streams.
#include "daq/devices/zdaqlj_u12_codec.h"
#include "daq/devices/zdaqlj_u12_unit.h"
#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_usb_devices.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "platform/usb/zqp_usb.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

// Exercises the U12 unit from attach to unplug without hardware, except for the final test, which
// uses the installed transport. The fixture installs a fake transport, plugs in one device and
// starts the service, so that unit_ is an attached unit when a test body begins. Each write
// reaches zdaqlj_test_respond, which builds its answer from the fixture's device_; a test steers
// later answers by changing that struct. Bursts and streams get no answer there, so their data has
// to be queued with zdaqlj_test_block before the call that reads it. The tests then compare return
// codes, output buffers, the unit's shadow state and the bytes last written.
struct Zdaqlj_Test_Device {
  bool refuse_digital = false;  // digital replies with a wrong command byte
  uint32_t sample_count = 2048;  // every analog reading
  uint8_t io_states = 0x3;
};

// The SHT1x CRC of a message, bit by bit, status register 0, bit order reversed.
uint8_t zdaqlj_test_sensor_crc(const uint8_t *bytes) {
  uint8_t crc = 0;
  for (int n = 0; n < 3; ++n)
    for (int bit = 7; bit >= 0; --bit) {
      // Message bits go in highest first. The comparison has to come before the shift, which drops
      // the top CRC bit it looks at.
      const bool differs = ((bytes[n] >> bit) & 1) != ((crc & 0x80) != 0);
      crc = static_cast<uint8_t>(crc << 1);
      if (differs) crc ^= 0x31;
    }
  // The device sends the CRC with its bits mirrored, so a result of 0x01 is returned as 0x80.
  uint8_t reversed = 0;
  for (int i = 0; i < 8; ++i)
    if (crc & (1 << i)) reversed |= static_cast<uint8_t>(1 << (7 - i));
  return reversed;
}

// The simulated device: a reply for every command that has one.
std::vector<uint8_t> zdaqlj_test_respond(void *context, const std::vector<uint8_t> &written) {
  auto *device = static_cast<Zdaqlj_Test_Device *>(context);
  // Starts as eight zero bytes, so a branch sets only the bytes that matter and the rest read as
  // zero.
  std::vector<uint8_t> reply(8, 0);
  // A report that is not 8 bytes long gets an empty answer, which also keeps the indexing below in
  // range.
  if (written.size() != 8) return {};
  const uint8_t command = written[5];
  if (command == 0x57) {
    // The unit recognises a digital reply by the command repeated in byte 0; with 0x11 there, the
    // tests expect error 43.
    reply[0] = device->refuse_digital ? 0x11 : 0x57;
    reply[1] = 0x12;  // D states
    reply[2] = 0x34;
    // With io_states at 0x3 this byte is 0x30.
    reply[3] = static_cast<uint8_t>(device->io_states << 4);
    reply[4] = 0xFF;  // D directions, device form
    reply[5] = 0x00;
    return reply;
  }
  if (command == 0x53) {
    // Version parts 1 and 10, which the unit is expected to report as 1.1.
    reply[0] = 1;
    reply[1] = 10;
    return reply;
  }
  if (command == 0x68) {
    // Temperature 0x1A5C or humidity 0x0600, then the sensor's CRC.
    const uint8_t what = written[3];
    const uint8_t high = what == 0x03 ? 0x1A : 0x06, low = what == 0x03 ? 0x5C : 0x00;
    // The CRC covers the command byte as well as the reading, high byte before low, while the
    // reply itself carries low before high.
    const uint8_t message[3] = {what, high, low};
    reply = {0, zdaqlj_test_sensor_crc(message), low, high, 0, 0x68, written[6], written[7]};
    return reply;
  }
  if (command == 0x64) {
    reply[5] = 0x64;
    return reply;
  }
  if (command == 0x61 || command == 0x62) {
    // Four distinct data bytes make the order visible: the unit hands them out backwards, so the
    // caller's first value is 0xA4.
    reply = {0xA1, 0xA2, 0xA3, 0xA4, 0, command, written[6], written[7]};
    return reply;
  }
  if (command == 0x51) {
    // A memory write is answered with its own first four bytes moved up by one, behind the command
    // in byte 0.
    reply = {0x51, written[0], written[1], written[2], written[3], 0, written[6], written[7]};
    return reply;
  }
  if (command == 0x50) {
    // A memory read returns the requested address in bytes 6 and 7 and leaves the data bytes zero.
    reply[0] = 0x50;
    reply[6] = written[6];
    reply[7] = written[7];
    return reply;
  }
  // Only the high half of the command is compared, so the low four bits may hold anything.
  if ((command & 0xF0) == 0xC0) {
    const uint32_t s = device->sample_count;
    // Bit 7 marks an analog reply; the IO states sit below it.
    reply[0] = static_cast<uint8_t>(0x80 | device->io_states);
    reply[1] = written[7];  // the echo
    // Two 12-bit readings share three bytes: their top halves here, their low bytes in the next
    // two. A count of 3072 is 0xC00 and gives 0xCC, 0x00, 0x00. The count has to stay below 4096
    // or its upper bits spill into the neighbour's half.
    reply[2] = static_cast<uint8_t>((s >> 8) << 4 | (s >> 8));
    reply[3] = static_cast<uint8_t>(s);
    reply[4] = static_cast<uint8_t>(s);
    reply[5] = static_cast<uint8_t>((s >> 8) << 4 | (s >> 8));
    reply[6] = static_cast<uint8_t>(s);
    reply[7] = static_cast<uint8_t>(s);
    return reply;
  }
  // These commands get an empty answer; for bursts and streams the test supplies the data as
  // queued reports.
  if (command == 0x5F || (command & 0xF0) == 0x90 || (command & 0xF0) == 0xA0) return {};
  // Analog output and others: an answer with bit 7 clear.
  return reply;
}

// A feature report of 16 analog-input replies with iterations counting on
// from `first`, every sample at `count`.
std::vector<uint8_t> zdaqlj_test_block(int first, uint32_t count, uint8_t backlog = 0) {
  std::vector<uint8_t> block;
  for (int r = 0; r < 16; ++r) {
    // Iterations run from 0 to 6 and wrap, so a block starting at 0 ends at 15 % 7 = 1 and the
    // next one in sequence starts at 2.
    const int iteration = (first + r) % 7;
    block.push_back(0x80);
    // The iteration takes the top three bits and the backlog the lower five: iteration 3 with
    // backlog 2 is 0x62.
    block.push_back(static_cast<uint8_t>(iteration << 5 | (backlog & 0x1F)));
    block.push_back(static_cast<uint8_t>((count >> 8) << 4 | (count >> 8)));
    block.push_back(static_cast<uint8_t>(count));
    block.push_back(static_cast<uint8_t>(count));
    block.push_back(static_cast<uint8_t>((count >> 8) << 4 | (count >> 8)));
    block.push_back(static_cast<uint8_t>(count));
    block.push_back(static_cast<uint8_t>(count));
  }
  return block;
}

// Owns the fake transport, the simulated device and the service for one test. The order in SetUp
// and TearDown matters because the transport is a process-wide setting that the service relies on.
class U12_Unit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the service starts, so that the service finds the fake device. This call
    // and the next return the earlier setting, which TearDown puts back for the tests that follow.
    previous_ = ZQP_set_usb_transport(&transport_);
    previous_pause_ = ZDAQ_usb_set_exclusive_pause(0);
    ZQP_Fake_USB_Transport::Device_Setup setup;
    setup.vendor_id = 0x0CD5;
    setup.product_id = 1;
    // The release number forms the upper part of the serial number: (2 << 16) | 0x1234 = 135732.
    setup.release_number = 2;
    setup.report_descriptor.assign(0x45, 0);
    setup.report_descriptor[0x0F] = 0x34;  // device number, little-endian
    setup.report_descriptor[0x10] = 0x12;
    setup.report_descriptor[0x11] = 5;     // stream marker entry
    // Constants are signed bytes and are not stored in index order: constant 0 is at 0x25, while
    // constant 19 comes earlier, at 0x17.
    setup.report_descriptor[0x25] = 0xFE;  // constant 0: -2
    setup.report_descriptor[0x3B] = 3;     // constant 8
    setup.report_descriptor[0x17] = 0x80;  // constant 19: -128
    // The last two bytes give the length of the report descriptor, low byte first, and agree with
    // the 0x45 bytes assigned above.
    setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, 0x45, 0};
    handle_ = transport_.plug(setup);
    // Set before the service starts, so that a command sent during attach would be answered. The
    // responder holds the address of device_, so a test's later changes take effect at once.
    transport_.set_responder(handle_, zdaqlj_test_respond, &device_);
    auto *service = static_cast<ZDAQ_DAQ_USB_U12_Service *>(ZDAQ_DAQ_USB_U12_Service::KOF_class_record()->KOF_alloc());
    service->KOF_init();
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_U12_Service>(service);
    service->ZDAQ_start_service();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null unit_.
    ASSERT_EQ(service->ZDAQ_unit_count(), 1u);
    // Borrowed from the service, not owned; it is used only while service_ is held.
    unit_ = static_cast<ZDAQ_DAQ_USB_U12_Unit *>(service->ZDAQ_unit_at_index(0));
  }
  // The service is let go while the fake transport is still installed; only then is the earlier
  // transport restored.
  void TearDown() override {
    service_ = ZQ_Ref<ZDAQ_DAQ_USB_U12_Service>();
    ZQP_set_usb_transport(previous_);
    ZDAQ_usb_set_exclusive_pause(previous_pause_);
  }
  // Returns an empty vector when nothing has been written, so callers check the size before
  // indexing.
  std::vector<uint8_t> last_written() {
    auto all = transport_.written(handle_);
    return all.empty() ? std::vector<uint8_t>{} : all.back().bytes;
  }

  ZQP_Fake_USB_Transport transport_;
  ZQP_USB_Transport *previous_ = nullptr;
  uint32_t previous_pause_ = 0;
  Zdaqlj_Test_Device device_;
  uint64_t handle_ = 0;
  ZQ_Ref<ZDAQ_DAQ_USB_U12_Service> service_;
  ZDAQ_DAQ_USB_U12_Unit *unit_ = nullptr;
};

}  // namespace

TEST_F(U12_Unit, IdentityAndCalibrationComeFromTheReportDescriptor) {
  EXPECT_EQ(unit_->get_ZDAQ_serial_number(), (2u << 16) | 0x1234u);
  EXPECT_EQ(std::string(unit_->get_ZDAQ_unit_id()->KOF_string_view()), "A1-" + std::to_string((2u << 16) | 0x1234u));
  int32_t constants[20];
  unit_->zdaqlj_u12_constants(constants);
  EXPECT_EQ(constants[0], -2);
  EXPECT_EQ(constants[8], 3);
  EXPECT_EQ(constants[19], -128);
  // The first 64-bit entry of the private buffer is the stream marker entry, taken from descriptor
  // byte 0x11.
  EXPECT_EQ(static_cast<int64_t *>(unit_->get_ZDAQ_private_buffer())[0], 5);

  ZQ_Ref<ZDAQ_DAQ_Device_Configuration_Base> configuration(ZDAQ_DAQ_USB_U12_Unit::ZDAQ_new_configuration());
  ASSERT_TRUE(configuration->KOF_is_kind_of_class(ZDAQ_DAQ_Device_Configuration_T::KOF_class_record()));
  EXPECT_EQ(static_cast<ZDAQ_DAQ_Device_Configuration_T *>(configuration.get())->number_of_digital_outputs, 20u);

  // Queries the device; the values checked below come from the simulated 0x57 and 0x53 replies.
  // Direction bytes 0xFF and 0x00 make 0xFF00, and the IO states come from the high half of 0x30.
  unit_->ZDAQ_initialize();
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  EXPECT_EQ(unit_->ZDAQLJU12_gTrisD, 0xFF00u);
  EXPECT_EQ(unit_->ZDAQLJU12_gStateIO, 3u);
  EXPECT_FLOAT_EQ(unit_->get_ZDAQLJ_firmware_version(), 1.1f);
  EXPECT_EQ(std::string(unit_->get_ZDAQ_firmware_version()->KOF_string_view()), "1.100000");
}

TEST_F(U12_Unit, SingleSamplesRefuseThreeChannelsOnlyWhileEnabled) {
  const int32_t channels[4] = {0, 1, 2, 3};
  const int32_t gains[4] = {};
  int32_t io = 0, over = 0;
  float volts[4] = {};
  // While the unit is enabled a request for three channels is refused with 21, and the voltages
  // are set to 9999.
  EXPECT_EQ(unit_->ZDAQLJ_AISample(&io, 0, 1, 3, channels, gains, 1, &over, volts), 21);
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 21u);
  EXPECT_EQ(volts[0], 9999.0f);

  unit_->set_ZDAQ_is_enabled(0);
  // A fresh array is needed, because the refused call left 9999 in volts and voltages must be zero
  // on entry.
  float more[4] = {};
  EXPECT_EQ(unit_->ZDAQLJ_AISample(&io, 0, 1, 3, channels, gains, 1, &over, more), 0);
  std::vector<uint8_t> written = last_written();
  ASSERT_EQ(written.size(), 8u);
  // While disabled, all four slots carry 0x88, the code the burst test sees for channel 0,
  // whatever channels were passed.
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(written[slot], 0x88) << slot;
  EXPECT_EQ(written[5], 0xC0);
  // The default count of 2048 is the middle of the 12-bit range and reads as 0 volts.
  EXPECT_FLOAT_EQ(more[0], 0.0f);
  EXPECT_EQ(io, 3);
  unit_->set_ZDAQ_is_enabled(1);

  // Volts not zero on entry are refused with 8.
  float dirty[4] = {1, 0, 0, 0};
  EXPECT_EQ(unit_->ZDAQLJ_AISample(&io, 0, 1, 4, channels, gains, 1, &over, dirty), 8);

  // Four channels give the four readings; two give the pairs' means.
  device_.sample_count = 3072;
  float four[4] = {};
  io = 0;
  // The expected voltages fit count * 20 / 4096 - 10, so 3072 gives 5.
  ASSERT_EQ(unit_->ZDAQLJ_AISample(&io, 0, 1, 4, channels, gains, 1, &over, four), 0);
  for (float v : four) EXPECT_FLOAT_EQ(v, 5.0f);
  float two[4] = {};
  ASSERT_EQ(unit_->ZDAQLJ_AISample(&io, 0, 1, 2, channels, gains, 1, &over, two), 0);
  EXPECT_FLOAT_EQ(two[0], 5.0f);
  EXPECT_FLOAT_EQ(two[1], 5.0f);
  // Slots beyond the requested channels are marked 9999, even on success.
  EXPECT_EQ(two[2], 9999.0f);
}

TEST_F(U12_Unit, DigitalLinesAndTheShadowState) {
  int32_t state = 7;
  EXPECT_EQ(unit_->ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(4, 0, &state), 40);
  EXPECT_EQ(state, -1);
  EXPECT_TRUE(transport_.written(handle_).empty());

  ASSERT_EQ(unit_->ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(1, 0, &state), 0);
  EXPECT_EQ(state, 1);  // IO states 3: line 1 high
  // The low byte 0x34 is 0011 0100 in binary: bit 3 is clear and bit 4 is set.
  ASSERT_EQ(unit_->ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(3, 1, &state), 0);
  EXPECT_EQ(state, 0);  // D states 0x1234: line 3 low
  ASSERT_EQ(unit_->ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(4, 1, &state), 0);
  EXPECT_EQ(state, 1);

  ASSERT_EQ(unit_->ZDAQLJ_easy_digital_out_for_channel_does_write_d_line_state(5, 1, 1), 0);
  EXPECT_EQ(unit_->ZDAQLJU12_gTrisD & (1u << 5), 0u);
  EXPECT_EQ(unit_->ZDAQLJU12_gStateD & (1u << 5), 1u << 5);

  // A refused exchange leaves the shadow state as it was.
  device_.refuse_digital = true;
  const uint32_t tris = unit_->ZDAQLJU12_gTrisD, states = unit_->ZDAQLJU12_gStateD;
  EXPECT_EQ(unit_->ZDAQLJ_easy_digital_out_for_channel_does_write_d_line_state(6, 1, 1), 43);
  EXPECT_EQ(unit_->ZDAQLJU12_gTrisD, tris);
  EXPECT_EQ(unit_->ZDAQLJU12_gStateD, states);
  int32_t directions = 0xFFFF, d_states = 0, io_states = 0, latches = 0;
  EXPECT_EQ(unit_->ZDAQLJ_DigitalIO(&directions, 0xF, &d_states, &io_states, 1, &latches), 43);
  EXPECT_EQ(unit_->ZDAQLJU12_gTrisD, tris);
  // The caller's directions are overwritten with 0 even though the exchange was refused; only the
  // unit's own shadow values survive.
  EXPECT_EQ(directions, 0);
}

TEST_F(U12_Unit, StreamStartsOnceWithinItsRate) {
  const int32_t channels[4] = {0, 1, 2, 3};
  const int32_t gains[4] = {};
  // With four channels, 301 scans a second is refused with 22 and 300 is still accepted.
  float rate = 301;
  EXPECT_EQ(unit_->ZDAQLJ_AIStreamStart(0, 0, 1, 4, channels, gains, &rate, 0, 0, 0), 22);
  rate = 300;
  ASSERT_EQ(unit_->ZDAQLJ_AIStreamStart(0, 0, 1, 4, channels, gains, &rate, 1, 0, 0), 0);
  EXPECT_FLOAT_EQ(rate, 300.0f);
  std::vector<uint8_t> written = last_written();
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[5], 0x90);
  EXPECT_EQ(written[4] & 0x80, 0x80);
  // The divisor travels high byte first: 5000 is 0x1388, so byte 6 is 0x13 and byte 7 is 0x88.
  const uint32_t divisor = written[6] << 8 | written[7];
  EXPECT_EQ(divisor, 5000u);
  // The marker is -1 when no stream runs. While it holds another value, a second start is refused
  // with 27.
  EXPECT_NE(unit_->stream_marker, -1);
  rate = 300;
  EXPECT_EQ(unit_->ZDAQLJ_AIStreamStart(0, 0, 1, 4, channels, gains, &rate, 0, 0, 0), 27);

  // One block of 16 replies gives 16 scans of 4 channels; 5 asked, 11 saved.
  transport_.queue_reply(handle_, 0, 0, zdaqlj_test_block(0, 3072, 2));
  // Room for 4096 scans, each taking four slots.
  std::vector<float> volts(4096 * 4, 0.0f);
  std::vector<int32_t> io(4096, 0);
  int32_t backlog = -1, over = -1;
  ASSERT_EQ(unit_->ZDAQLJ_AIStreamRead(5, 1, volts.data(), io.data(), nullptr, &backlog, &over), 0);
  // Five scans of four channels fill the first 20 slots; the slot after them is already marked
  // 9999.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(volts[i], 5.0f, 0.01f) << i;
  EXPECT_EQ(volts[20], 9999.0f);
  // Backlog 2 from the block is converted to scans with integer division: 512 / 7 = 73.
  EXPECT_EQ(backlog, (2 * 256) / 7);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(unit_->saved_scan_count, 11u);
  // The saved scans serve the next read without a report.
  std::fill(volts.begin(), volts.end(), 0.0f);
  std::fill(io.begin(), io.end(), 0);
  ASSERT_EQ(unit_->ZDAQLJ_AIStreamRead(11, 1, volts.data(), io.data(), nullptr, &backlog, &over), 0);
  // Slot 43 is the last of the 11 * 4 = 44 values, so the whole saved remainder was delivered.
  EXPECT_NEAR(volts[43], 5.0f, 0.01f);
  EXPECT_EQ(unit_->saved_scan_count, 0u);

  // A reply out of sequence ends the stream with 26.
  transport_.queue_reply(handle_, 0, 0, zdaqlj_test_block(3, 2048));
  // The previous block ended at iteration 1, so 2 is expected next, but the queued block begins at
  // 3.
  std::fill(volts.begin(), volts.end(), 0.0f);
  std::fill(io.begin(), io.end(), 0);
  EXPECT_EQ(unit_->ZDAQLJ_AIStreamRead(1, 1, volts.data(), io.data(), nullptr, &backlog, &over), 26);
  // The failure also ends the stream, so the marker returns to -1.
  EXPECT_EQ(unit_->stream_marker, -1);
}

TEST_F(U12_Unit, BurstOfTenScansOfTwoChannels) {
  const int32_t channels[4] = {0, 1, 0, 0};
  const int32_t gains[4] = {};
  float rate = 1000;
  std::vector<float> volts(4096 * 4, 0.0f);
  std::vector<int32_t> io(4096, 0);
  int32_t over = -1;
  // Queued before the call, because the burst is started and its data collected inside
  // ZDAQLJ_AIBurst.
  transport_.queue_reply(handle_, 0, 0, zdaqlj_test_block(0, 1024));
  ASSERT_EQ(unit_->ZDAQLJ_AIBurst(0, 0, 1, 2, channels, gains, &rate, 1, 0, 0, 10, 1, volts.data(), io.data(), &over, 0),
            0);
  // The burst command follows the single sample that precedes it.
  auto all = transport_.written(handle_);
  ASSERT_GE(all.size(), 2u);
  const std::vector<uint8_t> &burst = all.back().bytes;
  EXPECT_EQ(burst[5], 0xA0);
  EXPECT_EQ(burst[4] & 0xE0, 0xC0);
  // Channels 0 and 1 are coded as 0x88 and 0x89 in the first two slots.
  EXPECT_EQ(burst[0], 0x88);
  EXPECT_EQ(burst[1], 0x89);
  EXPECT_EQ(burst[6] & 0x80, 0x80);  // transfer mode 0: feature reports
  // A count of 1024 reads as -5 volts. Each scan still takes four slots, with the two unused ones
  // at 9999.
  for (int scan = 0; scan < 10; ++scan) {
    EXPECT_FLOAT_EQ(volts[scan * 4], -5.0f) << scan;
    EXPECT_FLOAT_EQ(volts[scan * 4 + 1], -5.0f) << scan;
    EXPECT_EQ(volts[scan * 4 + 2], 9999.0f) << scan;
  }
  // The block's 16 replies of four samples would hold 32 scans of two channels. Only the ten
  // requested are delivered; the rest stay marked 9999.
  for (int scan = 10; scan < 32; ++scan) {
    EXPECT_EQ(volts[scan * 4], 9999.0f) << scan;
    EXPECT_EQ(io[scan], 9999) << scan;
  }
  EXPECT_EQ(over, 0);
  // Arguments checked before anything is sent.
  std::vector<float> dirty(4096 * 4, 0.0f);
  // Slot 7 is the unused fourth channel of scan 1. A nonzero value even there is refused.
  dirty[7] = 1;
  EXPECT_EQ(unit_->ZDAQLJ_AIBurst(0, 0, 1, 2, channels, gains, &rate, 1, 0, 0, 10, 1, dirty.data(), io.data(), &over, 0),
            8);
}

TEST_F(U12_Unit, AnalogOutputKeepsTheLastValueForNegativeRequests) {
  double outputs[2] = {5.0, 2.5};
  unit_->ZDAQ_perform_feedback(outputs);
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 0u);
  std::vector<uint8_t> written = last_written();
  ASSERT_EQ(written.size(), 8u);
  // Full scale is 1023 in ten bits: the upper eight go into byte 6 as 255 and the lower two into
  // bits 2 and 3 of byte 5.
  EXPECT_EQ(written[6], 255);
  EXPECT_EQ((written[5] >> 2) & 3, 3);
  EXPECT_FLOAT_EQ(unit_->ZDAQLJU12_gAO0, 5.0f);
  // A negative value keeps the previous output, so byte 6 stays 255. Zero is an ordinary request
  // and sets the second output to 0 volts.
  double keep[2] = {-1.0, 0.0};
  unit_->ZDAQ_perform_feedback(keep);
  EXPECT_EQ(last_written()[6], 255);
  EXPECT_FLOAT_EQ(unit_->ZDAQLJU12_gAO1, 0.0f);
  // A value just over 5 is refused with 19, and the remembered output is left unchanged.
  double too_high[2] = {5.0001, 0.0};
  unit_->ZDAQ_perform_feedback(too_high);
  EXPECT_EQ(unit_->get_ZDAQ_error_code(), 19u);
  EXPECT_FLOAT_EQ(unit_->ZDAQLJU12_gAO0, 5.0f);
}

TEST(U12_Unit_Texts, ErrorTextsEchoAndTimeStamps) {
  struct Case {
    uint32_t code;
    const char *text;
  };
  // Adding 0x100 to code 12 leaves its text unchanged, adding 0x400 selects another one, and 10000
  // has a text of its own.
  const Case cases[] = {
      {0, "ZQI-USB1: No error"},
      {12, "ZQI-USB1: Read error"},
      {0x100 + 12, "ZQI-USB1: Read error"},
      {0x400 + 12, "ZQI-USB1: Mac OS X error"},
      {49, "ZQI-USB1: Caps error"},
      {10000, "ZQI-USB1: See system console for error message."},
      {999, "Unknown error code"},
  };
  for (const Case &c : cases) {
    KOF_C_String text = ZDAQLJ_error_text(c.code);
    // The text is compared by its stored length, without relying on a terminator.
    EXPECT_EQ(std::string(text.char_c_array, text.length), c.text) << c.code;
  }
  // The echo is the time in milliseconds modulo 256. One second adds 1000 % 256 = 232, so 1 s and
  // 500 ms give 732 % 256 = 220.
  EXPECT_EQ(ZDAQLJ_echo_for_time(1, 500), (500 + 232) % 256);
  EXPECT_EQ(ZDAQLJ_echo_for_time(0, 999), 999 % 256);
  EXPECT_EQ(ZDAQLJ_time_stamp(1234.0, 1234.0), 1234.0);
  EXPECT_EQ(ZDAQLJ_time_stamp(1000.0, 1010.0), 1005.0);
  // The stamp is the midpoint of two times on a clock that wraps at 2^32. From 4294967290 to 4 is
  // 10 steps across the wrap, so the midpoint is 4294967295.
  EXPECT_EQ(ZDAQLJ_time_stamp(4294967290.0, 4.0), 4294967290.0 + (4.0 - 4294967290.0 + 4294967296.0) / 2);
}

TEST_F(U12_Unit, PulseAndSerialCommandsNeedTheirFirmware) {
  int32_t data[18] = {1, 2, 3};
  // With the serial number from the descriptor both commands are refused with 57 before anything
  // is sent.
  EXPECT_EQ(unit_->ZDAQLJ_PulseOut(0, 1, 10, 1, 1, 1, 1), 57);
  EXPECT_EQ(unit_->ZDAQLJ_Asynch(0, 0, 0, 0, 9600, 3, 3, data), 57);
  EXPECT_TRUE(transport_.written(handle_).empty());

  // This is the only change made before the same kind of command is accepted: the unit decides by
  // its serial number.
  unit_->set_ZDAQ_serial_number(100012000);
  EXPECT_EQ(unit_->ZDAQLJ_PulseOut(1, 0x0F, 300, 2, 3, 4, 5), 0);
  std::vector<uint8_t> written = last_written();
  // The count 300 is 0x012C: its low byte comes last, and its high byte 0x01 shares byte 6 with
  // the flag in bit 7.
  const std::vector<uint8_t> pulse = {2, 3, 4, 5, 0x0F, 0x64, 0x81, 300 & 0xFF};
  EXPECT_EQ(written, pulse);
  EXPECT_EQ(unit_->ZDAQLJ_PulseOut(0, 1, 0, 1, 1, 1, 1), 40);

  // Six bytes out, six back: four in the reply, two read from memory 196.
  int32_t six[18] = {10, 11, 12, 13, 14, 15};
  ASSERT_EQ(unit_->ZDAQLJ_Asynch(0, 1, 0, 0, 9600, 6, 6, six), 0);
  auto all = transport_.written(handle_);
  // The exchange takes three writes in a fixed order: the bytes that do not fit go to memory, then
  // the command is sent, then the rest of the answer is read from memory.
  ASSERT_GE(all.size(), 3u);
  const std::vector<uint8_t> &memory_write = all[all.size() - 3].bytes;
  EXPECT_EQ(memory_write[5], 0x51);
  // Only four data bytes fit in the command, so the fifth and sixth, 14 and 15, are stored at
  // address 132 first.
  EXPECT_EQ(memory_write[0], 14);
  EXPECT_EQ(memory_write[1], 15);
  EXPECT_EQ((memory_write[6] << 8 | memory_write[7]), 132);
  const std::vector<uint8_t> &asynch = all[all.size() - 2].bytes;
  // The first four data bytes are sent in reverse order; the last two bytes of the command are the
  // write and read counts.
  const std::vector<uint8_t> want = {13, 12, 11, 10, 0x02, 0x61, 6, 6};
  EXPECT_EQ(asynch, want);
  EXPECT_EQ(six[0], 0xA4);
  EXPECT_EQ(six[3], 0xA1);
  EXPECT_EQ(six[4], 0);  // memory reads back zeros here
  // All 18 slots are written: those past the six received bytes are set to 9999.
  EXPECT_EQ(six[6], 9999);
  EXPECT_EQ(six[17], 9999);
  // A byte beyond 255, or data past the count, is refused with 8.
  int32_t bad[18] = {256};
  EXPECT_EQ(unit_->ZDAQLJ_Asynch(0, 0, 0, 0, 9600, 1, 1, bad), 8);
  // The count is 1, so the 5 in slot 2 lies outside the data and causes the refusal.
  int32_t stray[18] = {1, 0, 5};
  EXPECT_EQ(unit_->ZDAQLJ_Synch(0, 0, 0, 0, 0, 0, 0, 1, stray), 8);
  int32_t spi[18] = {0x5A};
  ASSERT_EQ(unit_->ZDAQLJ_Synch(2, 1, 0, 1, 3, 1, 0, 1, spi), 0);
  written = last_written();
  EXPECT_EQ(written[4], 0x80 | 0x04);
  // The low bits carry the fifth argument, 3, beside two flag bits.
  EXPECT_EQ(written[7], 3 | 0x80 | 0x40);
  EXPECT_EQ(spi[0], 0xA4);
}

TEST_F(U12_Unit, SensorThroughTheDeviceAndByItsLines) {
  unit_->set_ZDAQ_serial_number(100012000);
  float c = 0, f = 0, h = 0;
  ASSERT_EQ(unit_->ZDAQLJ_SHT1X(0, 0, 0, &c, &f, &h), 0);
  // 0x1A5C is 6748, so the temperature is 67.48 - 40 = 27.48 degrees Celsius, or about 81.46
  // Fahrenheit.
  EXPECT_NEAR(c, 0x1A5C * 0.01 - 40, 1e-4);
  EXPECT_NEAR(f, c * 9 / 5 + 32, 1e-4);
  const double l = 0x0600;
  // 0x0600 is 1536. The curve gives about 51.60, and the correction for 2.48 degrees above 25 adds
  // about 0.33.
  EXPECT_NEAR(h, -0.0000028 * l * l + 0.0405 * l - 4 + (c - 25) * (0.01 + 0.00008 * l), 1e-3);
  // With 1 as the second argument only the temperature is measured, and humidity comes back as
  // 9999.
  ASSERT_EQ(unit_->ZDAQLJ_SHT1X(0, 1, 0, &c, &f, &h), 0);
  EXPECT_EQ(h, 9999.0f);
  // A status register the reply was not made with fails the CRC every time.
  EXPECT_EQ(unit_->ZDAQLJ_SHT1X(0, 1, 0x40, &c, &f, &h), 89);
  EXPECT_EQ(c, 9999.0f);

  // Driven by its lines, a sensor that never pulls the data line low does
  // not acknowledge; the clock and data lines end low.
  unit_->set_ZDAQ_serial_number(100);
  uint8_t data[4] = {0x03};
  // The simulated IO states stay at 3, so the data line always reads high and the call ends with
  // 91.
  EXPECT_EQ(unit_->ZDAQLJ_SHTComm(0, 0, 0, 0, 1, 0, data), 91);
  EXPECT_EQ(unit_->ZDAQLJU12_gStateIO & 3u, 0u);
  // In this mode the sensor is driven through ordinary digital commands, not through 0x68.
  EXPECT_EQ(last_written()[5], 0x57);
  EXPECT_EQ(unit_->ZDAQLJ_SHTComm(0, 0, 1, 0, 1, 0, data), 91);  // the reset reads ten highs first
}

TEST_F(U12_Unit, ReplugGivesANewListedUnitAndTheOldOneIsSkipped) {
  auto *enumerator =
      static_cast<ZDAQ_DAQ_Service_Enumerator *>(ZDAQ_DAQ_Service_Enumerator::KOF_class_record()->KOF_alloc());
  enumerator->KOF_init();
  ZQ_Ref<ZDAQ_DAQ_Service_Enumerator> holder(enumerator);
  service_->KOF_retain();  // the enumerator keeps a reference of its own
  enumerator->ZDAQ_add_service(service_.get());
  enumerator->ZDAQ_enumerate();
  EXPECT_EQ(enumerator->get_ZDAQ_number_of_devices(), 1u);

  ZQP_Fake_USB_Transport::Device_Setup setup;
  setup.vendor_id = 0x0CD5;
  setup.product_id = 1;
  setup.report_descriptor.assign(0x45, 0);
  // No release number is set here, so the serial number is just 0x99, which is 153.
  setup.report_descriptor[0x0F] = 0x99;
  setup.hid_descriptor = {9, 0x21, 0x10, 0x01, 0, 1, 0x22, 0x45, 0};
  transport_.unplug(handle_);
  transport_.plug(setup);
  // The unplugged unit keeps its place at index 0 with an empty identifier, and the new one is
  // added at index 1.
  ASSERT_EQ(service_->ZDAQ_unit_count(), 2u);
  EXPECT_EQ(unit_->get_ZDAQ_unit_id()->length, 0u);
  EXPECT_EQ(service_->ZDAQ_unit_at_index(1)->get_ZDAQ_unit_index(), 1u);
  enumerator->ZDAQ_enumerate();
  // Only the unit with an identifier is listed, so index 0 of the enumerator is the new unit
  // although the service has it at 1.
  ASSERT_EQ(enumerator->get_ZDAQ_number_of_devices(), 1u);
  ZQ_Ref<KOF_String> name(KOF_new_string(""));
  enumerator->ZDAQ_get_device_name_at_index(name.get(), 0);
  EXPECT_EQ(std::string(name->KOF_string_view()), "A1-153");
}

// Runs against a U12 plugged into this machine; skips where there is none.
TEST(U12_Unit_Hardware, ConnectedDeviceAnswersItsFirmwareVersion) {
  // Asks the transport installed at this moment, so it depends on the fixtures having restored the
  // earlier one in TearDown.
  if (ZQP_usb_transport()->list(0x0CD5, 1).empty()) GTEST_SKIP() << "no LabJack U12 connected";
  auto *service = static_cast<ZDAQ_DAQ_USB_U12_Service *>(ZDAQ_DAQ_USB_U12_Service::KOF_class_record()->KOF_alloc());
  service->KOF_init();
  ZQ_Ref<ZDAQ_DAQ_USB_U12_Service> holder(service);
  service->ZDAQ_start_service();
  // A device that is listed but yields no unit is skipped as well, so missing access rights do not
  // count as a failure.
  if (service->ZDAQ_unit_count() == 0) GTEST_SKIP() << "the U12 could not be opened (access rights?)";
  auto *unit = static_cast<ZDAQ_DAQ_USB_U12_Unit *>(service->ZDAQ_unit_at_index(0));
  unit->ZDAQ_open();
  EXPECT_EQ(unit->get_ZDAQ_error_code(), 0u);
  EXPECT_GT(unit->get_ZDAQLJ_firmware_version(), 0.0f);
  service->ZDAQ_stop_service();
}
