// The second device family's protocol: checksums, packets, dotted
// addresses, timing and packets from a configuration, identity and
// calibration replies.
#include "daq/devices/zdaqlj_ue9_protocol.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
// Checks the protocol object purely on bytes, with no transport involved. Each test makes its own
// protocol object with this helper, then either configures it and inspects the packets it built,
// or feeds it a hand-made reply and inspects the resulting properties. Problems in a reply show up
// in up to three places: the return value, a message on stderr and the error code, so stderr is
// captured around such calls.
ZQ_Ref<ZDAQ_DAQ_UE9_Stream_Protocol> zdaqlj_ue9_test_protocol() {
  auto *made = static_cast<ZDAQ_DAQ_UE9_Stream_Protocol *>(ZDAQ_DAQ_UE9_Stream_Protocol::KOF_class_record()->KOF_alloc());
  made->KOF_init();
  return ZQ_Ref<ZDAQ_DAQ_UE9_Stream_Protocol>(made);
}

// Builds a configuration with the first `enabled` of 16 analog channels on and a hardware clock of
// the given period. For example, enabled = 2 turns on channels 0 and 1, and 0 leaves all of them
// off.
ZQ_Ref<ZDAQ_DAQ_Device_Configuration> zdaqlj_ue9_test_configuration(uint64_t period_ns, uint32_t enabled) {
  auto *made = static_cast<ZDAQ_DAQ_Device_Configuration *>(
      ZDAQ_new_configuration_of_class(ZDAQ_DAQ_UE9_Configuration::KOF_class_record()));
  ZQ_Ref<ZDAQ_DAQ_Device_Configuration> config(made);
  ZQ_Ref<KOF_Unsigned_Array> states(
      static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_length(16)));
  for (uint32_t i = 0; i < 16; ++i) states->elements[i] = i < enabled ? 1 : 0;
  config->set_ZDAQ_analog_input_channel_states(states.get());
  // The period goes into the second member, in nanoseconds, with the first left at 0: 5000000 is 5
  // ms.
  config->set_ZDAQ_clock_interval(KOF_Time_Value{0, period_ns});
  config->set_ZDAQ_does_use_hardware_clock(1);
  return config;
}
}  // namespace

TEST(UE9_Protocol, ResetChecksumsAndSharedPackets) {
  auto protocol = zdaqlj_ue9_test_protocol();
  EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_soft_reset_packet()[0], 0x99);
  EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_hard_reset_packet()[0], 0x9A);
  // The argument selects the block to read and ends up in byte 7. Block 2 is the highest one
  // accepted; 3 gives a null pointer, so callers have to check the result.
  const uint8_t *calibration = ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_calibration_packet(2);
  EXPECT_EQ(calibration[1], 0xF8);
  EXPECT_EQ(calibration[7], 2);
  EXPECT_EQ(calibration[4], 2);  // checksum16 of bytes 6-7
  // Recomputed over the finished packet, with byte 0 already filled in, so the match also shows
  // that byte 0 does not count towards its own sum.
  EXPECT_EQ(calibration[0], ZDAQLJ_ue9_checksum8(calibration, 8));
  EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_calibration_packet(3), nullptr);
  // A sum over 255 folds its carry back in.
  uint8_t packet[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Five bytes of 0xFF add up to 0x4FB. Folding gives 0x04 + 0xFB = 0xFF, and since that does not
  // carry, the second fold adds nothing.
  EXPECT_EQ(ZDAQLJ_ue9_checksum8(packet, 6), ((0x4FB >> 8) + (0x4FB & 0xFF) + (((0x4FB >> 8) + (0x4FB & 0xFF)) >> 8)) & 0xFF);
}

TEST(UE9_Protocol, DottedAddresses) {
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  // The top byte of the number is the first part of the text: 0xC0 is 192 and 0xD1 is 209.
  ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_write_address_string_address(text.get(), 0xC0A801D1u);
  EXPECT_EQ(std::string(text->KOF_string_view()), "192.168.1.209");
  EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_address_from_string(text.get()), 0xC0A801D1u);
  using namespace std::string_view_literals;
  // Zero is the failure result for every malformed text. The sv suffix matters for the last entry:
  // it keeps the characters after the embedded null, where a plain C string would end early and
  // look like a valid address.
  for (std::string_view bad : {"192.168.1"sv, "192.168.1.256"sv, ""sv, "a.b.c.d"sv, "192.168.1.2.3"sv, "-1.0.0.0"sv,
                               "192.168.1.2x"sv, "192.168.1.2\0x"sv}) {
    ZQ_Ref<KOF_String> other(KOF_new_string(bad));
    EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_address_from_string(other.get()), 0u) << bad;
    EXPECT_EQ(ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQ_parse_ip_address(other.get()), 0u) << bad;
  }
}

TEST(UE9_Protocol, TimingAndStreamConfiguration) {
  auto protocol = zdaqlj_ue9_test_protocol();
  auto none = zdaqlj_ue9_test_configuration(5000000, 0);
  protocol->ZDAQ_configure_with_attributes_device(none.get(), nullptr);
  // The packet is 12 bytes without channels and grows by two for each enabled one, so two channels
  // make 16.
  ASSERT_EQ(protocol->get_ZDAQLJ_stream_configuration_length(), 12u);
  const uint8_t *s = protocol->get_ZDAQLJ_stream_configuration_packet();
  EXPECT_EQ(s[2], 3);
  EXPECT_EQ(s[6], 0);
  EXPECT_EQ(s[9], 0);
  // Five scans share the 5 ms period, so each lasts 1 ms. 4000 counts in that time are 4 per
  // microsecond.
  EXPECT_EQ(s[10] | s[11] << 8, 4000);
  EXPECT_EQ(protocol->get_ZDAQ_scans_per_read(), 5u);

  auto fast = zdaqlj_ue9_test_configuration(50000, 2);
  // The same object is configured a second time, so the checks below also show that the first
  // configuration's length and timing are replaced.
  protocol->ZDAQ_configure_with_attributes_device(fast.get(), nullptr);
  s = protocol->get_ZDAQLJ_stream_configuration_packet();
  ASSERT_EQ(protocol->get_ZDAQLJ_stream_configuration_length(), 16u);
  EXPECT_EQ(s[9], 8);
  // 2400 counts in 50 microseconds are 48 per microsecond; the different value in byte 9 goes with
  // this faster count.
  EXPECT_EQ(s[10] | s[11] << 8, 2400);
  // Each channel has a two-byte entry starting at byte 12, with the channel number first.
  EXPECT_EQ(s[12], 0);
  EXPECT_EQ(s[14], 1);
  EXPECT_EQ(s[0], ZDAQLJ_ue9_checksum8(s, 16));
  const uint8_t *f = protocol->get_ZDAQLJ_acquisition_feedback_packet();
  // One bit per enabled channel: channels 0 and 1 give 0x03.
  EXPECT_EQ(f[20], 0x03);
  EXPECT_EQ(f[22], 0x85);
  EXPECT_EQ(f[23], 0x8C);
}

TEST(UE9_Protocol, IdentityFirmwareAndCalibration) {
  auto protocol = zdaqlj_ue9_test_protocol();
  uint8_t reply[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  // The address is stored low byte first, so 209 leads and 192 comes last.
  reply[10] = 209;
  reply[11] = 1;
  reply[12] = 168;
  reply[13] = 192;
  // The port is also low byte first: 0xCC88 is 52360.
  reply[22] = 0x88;
  reply[23] = 0xCC;
  // The serial number is this value on top of 268435456, which gives 268435461 in the unit
  // identifier.
  reply[28] = 5;
  // The minor version is in byte 36 and the major in byte 37. Version 1.36 is just below the
  // required 1.37 and triggers the warning.
  reply[36] = 36;
  reply[37] = 1;
  testing::internal::CaptureStderr();
  protocol->ZDAQLJ_read_configuration_reply(reply);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "WARNING: Please update your firmware to at least 1.37\n");
  EXPECT_EQ(protocol->get_ZDAQLJ_local_ip_address(), 0xC0A801D1u);
  EXPECT_EQ(protocol->get_ZDAQLJ_port_a(), 52360u);
  EXPECT_EQ(std::string(protocol->get_ZDAQ_unit_id()->KOF_string_view()), "A2-268435461");
  EXPECT_EQ(std::string(protocol->get_ZDAQ_firmware_version()->KOF_string_view()), "1.36");
  // 1.37 is the first version accepted without a warning.
  reply[36] = 37;
  testing::internal::CaptureStderr();
  protocol->ZDAQLJ_read_identity_reply(reply);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The firmware number is major * 100000 + minor, so 1.37 becomes 100037.
  EXPECT_EQ(protocol->get_ZDAQLJ_firmware_number(), 100037u);

  // Fixed point: 0x80000000 / (2^32 - 1) + (-1).
  uint8_t blocks[3][ZDAQLJ_UE9_CALIBRATION_REPLY_LENGTH] = {};
  blocks[0][8 + 3] = 0x80;
  // A calibration value takes eight bytes, low byte first: a 32-bit fraction, then a signed 32-bit
  // whole part. All bits set in the whole part is -1, and the fraction is about one half, so the
  // slope is about -0.5.
  blocks[0][12] = blocks[0][13] = blocks[0][14] = blocks[0][15] = 0xFF;
  const uint8_t *replies[3] = {blocks[0], blocks[1], blocks[2]};
  protocol->ZDAQLJ_read_calibration_replies(replies);
  EXPECT_NEAR(protocol->analog_input_slopes[0], 2147483648.0 / 4294967295.0 - 1, 1e-12);

  // Feedback reply into the voltages with the calibrated slopes.
  ZQ_Ref<KOF_Double_Array> volts(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init_with_length(4)));
  protocol->set_ZDAQ_voltages(volts.get());
  // Channel 1 alone is enabled, and its gain index of 1 selects slope and offset number 1.
  protocol->channel_enables[1] = 1;
  protocol->gain_indices[1] = 1;
  protocol->analog_input_slopes[1] = 0.5;
  protocol->analog_input_offsets[1] = 1;
  uint8_t feedback[ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH] = {};
  // Readings start at byte 12 with two bytes per channel, so channel 1 is at 14. The raw value 10
  // becomes 10 * 0.5 + 1 = 6.
  feedback[14] = 10;
  protocol->ZDAQLJ_convert_feedback_reply(feedback);
  protocol->set_ZDAQ_voltages(nullptr);
  // Results are packed by enabled channel: channel 1 is the first one on, so it lands in element
  // 0.
  EXPECT_DOUBLE_EQ(volts->elements[0], 6.0);
}

TEST(UE9_Protocol, AnalogOutputsAndWriteConfiguration) {
  auto protocol = zdaqlj_ue9_test_protocol();
  double volts[2] = {1.0, -1.0};
  protocol->ZDAQLJ_set_analog_outputs(volts);
  const uint8_t *f = protocol->get_ZDAQLJ_output_feedback_packet();
  // One volt becomes 819, which is 0x333: the low eight bits are in byte 16 and the upper four
  // share byte 17 with the flag bits.
  EXPECT_EQ(f[16] | (f[17] & 0x0F) << 8, 819);
  EXPECT_EQ(f[17] & 0xC0, 0xC0);
  // The negative request leaves both of the second output's bytes at zero, including the flag bits
  // that the first output has set.
  EXPECT_EQ(f[18], 0);
  EXPECT_EQ(f[19], 0);
  EXPECT_EQ(f[24], 12);
  // The checksum has to match the packet after the new output values went in, so it is recomputed
  // on each change.
  EXPECT_EQ(f[0], ZDAQLJ_ue9_checksum8(f, 34));
  // Set before the packet is built, because the build copies the current port into bytes 24 and
  // 25.
  protocol->set_ZDAQLJ_port_b(52361);
  protocol->ZDAQLJ_build_write_configuration();
  const uint8_t *w = protocol->get_ZDAQLJ_write_configuration_packet();
  EXPECT_EQ(w[1], 0x78);
  EXPECT_EQ(w[6], 0xFF);
  EXPECT_EQ(w[24] | w[25] << 8, 52361);
  EXPECT_EQ(w[27], 0x09);
}

TEST(UE9_Protocol, ReplyCheckersReportDeviceErrors) {
  using Check = uint8_t (ZDAQ_DAQ_UE9_Stream_Protocol::*)(const uint8_t *);
  struct Case {
    const char *name;
    Check check;
    std::vector<std::pair<uint32_t, uint8_t>> bytes;  // set in a zeroed 64-byte reply
    uint8_t ok;
    const char *report;
    uint32_t error_code;
  };
  // Every failure prints a message, but only the configuration error and the data error set 10000.
  // The position of the error byte differs by reply: 2 for start and clear, 6 for configuration
  // and 11 for data. A data backlog of 119 passes and 120 counts as full. When a data reply has
  // both an error and a full backlog, only the error is reported.
  const Case cases[] = {
      {"reset", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_reset_reply, {{0, 0x68}, {1, 0x68}}, 1, "", 0},
      {"reset wrong", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_reset_reply, {{0, 0x68}, {1, 0x99}}, 0,
       "Reset: Unit error code\n", 0},
      {"flush", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_flush_reply, {{0, 0x08}, {1, 0x08}}, 1, "", 0},
      {"flush wrong", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_flush_reply, {{0, 0x08}}, 0,
       "Flush buffer: Unit error code\n", 0},
      {"configuration", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_configuration_reply, {{2, 7}}, 1, "", 0},
      {"configuration error", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_configuration_reply, {{6, 9}}, 0,
       "Configure Stream: Unit error code 9\n", 10000},
      {"start error", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_start_reply, {{2, 4}}, 0,
       "Stream Start: Unit error code 4\n", 0},
      {"data", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_data_reply, {{45, 119}}, 1, "", 0},
      {"data error", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_data_reply, {{11, 48}, {45, 120}}, 0,
       "ERROR: Stream Read: Unit error code 48\n", 10000},
      {"data backlog full", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_data_reply, {{45, 120}}, 0,
       "ERROR: Stream Read: Comm backlog full, must terminate streaming.\n", 0},
      {"clear error", &ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_clear_reply, {{2, 1}}, 0,
       "Stream Clear: Unit error code 1\n", 0},
  };
  for (const Case &c : cases) {
    // A new object for each case, so an error code left by one row cannot show up in the next.
    auto protocol = zdaqlj_ue9_test_protocol();
    uint8_t reply[64] = {};
    for (const auto &[at, value] : c.bytes) reply[at] = value;
    testing::internal::CaptureStderr();
    const uint8_t ok = ((*protocol).*c.check)(reply);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(report, c.report) << c.name;
    EXPECT_EQ(protocol->get_ZDAQ_error_code(), c.error_code) << c.name;
  }
}
