// The LabJack U12 report codec: gain/mux bytes, analog-input commands and
// replies, volts and counts, calibration, analog-output commands and the
// SHT1x CRC.
#include "daq/devices/zdaqlj_u12_codec.h"

#include <gtest/gtest.h>

#include <math.h>

#include <random>

// Channels 0 to 7 encode as 0x88 plus the channel, and 8 to 15 as 0x80 plus the channel less 8,
// with the gain in bits 4 to 6: channel 9 at gain 2 gives 0x80 + 0x20 + 1 = 0xA1. A bad gain
// outranks a bad channel, so channel -1 at gain 1 returns 17, not 16. Error 17 leaves a zero byte,
// while 16 keeps the top bit and the gain.
TEST(U12_Codec, GainMuxByte) {
  struct Case {
    int32_t channel, gain, error;
    uint8_t byte;
  };
  const Case cases[] = {
      {3, 0, 0, 0x8B},  {8, 0, 0, 0x80},   {9, 2, 0, 0xA1},   {0, 0, 0, 0x88},  {15, 7, 0, 0xF7},
      {3, 1, 17, 0x00}, {16, 0, 16, 0x80}, {16, 3, 16, 0xB0}, {8, 8, 17, 0x00}, {-1, 1, 17, 0x00},
      {-1, 0, 16, 0x80}, {9, -1, 17, 0x00},
  };
  for (const Case &c : cases) {
    // The seed differs from each expected byte, so a call that stores nothing is caught in the
    // error cases too.
    uint8_t byte = 0x55;
    EXPECT_EQ(ZDAQLJ_BuildGainMuxCommand(c.channel, c.gain, &byte), c.error) << c.channel << "," << c.gain;
    EXPECT_EQ(byte, c.byte) << c.channel << "," << c.gain;
  }
}

TEST(U12_Codec, AnalogInputCommandStopsAtTheFirstBadSlot) {
  uint8_t buffer[ZDAQLJ_REPORT_BUFFER] = {};
  const int32_t channels[4] = {0, 1, 9, 3};
  const int32_t gains[4] = {0, 0, 2, 0};
  EXPECT_EQ(ZDAQLJ_BuildAICommand(0xC, 0x01, 0, 0, 5, channels, gains, buffer), 0);
  // Byte 6 holds the first argument, 0xC, in its high nibble and the fifth, 5, in its low nibble.
  const uint8_t want[ZDAQLJ_REPORT_BUFFER] = {0, 0x88, 0x89, 0xA1, 0x8B, 0x01, 0xC5, 0, 0};
  for (int i = 0; i < ZDAQLJ_REPORT_BUFFER; ++i) EXPECT_EQ(buffer[i], want[i]) << i;

  uint8_t untouched[ZDAQLJ_REPORT_BUFFER] = {};
  // 16 does not fit that low nibble, and the refusal comes before the valid slots are written.
  EXPECT_EQ(ZDAQLJ_BuildAICommand(0xC, 1, 2, 3, 16, channels, gains, untouched), 18);
  for (uint8_t b : untouched) EXPECT_EQ(b, 0);

  // Slot 1 asks for gain 1 on channel 1 and fails after slot 0 is stored. Slot 2 would have
  // encoded as 0x81, so the zero in partial[3] shows that encoding stopped.
  const int32_t bad_gains[4] = {0, 1, 0, 0};
  uint8_t partial[ZDAQLJ_REPORT_BUFFER] = {};
  EXPECT_EQ(ZDAQLJ_BuildAICommand(0x9, 0, 0, 0, 0, channels, bad_gains, partial), 17);
  EXPECT_EQ(partial[1], 0x88);
  EXPECT_EQ(partial[2], 0);
  EXPECT_EQ(partial[3], 0);
}

TEST(U12_Codec, VoltsAndCounts) {
  int32_t bits = 0;
  EXPECT_EQ(ZDAQLJ_VoltsToBits(0, 0, &bits, 0.0f), 0);
  EXPECT_EQ(bits, 2048);
  // Volts outside the range clamp without an error: (12 + 10) * 4096 / 20 is 4505.6, held at 4095.
  EXPECT_EQ(ZDAQLJ_VoltsToBits(0, 0, &bits, 12.0f), 0);
  EXPECT_EQ(bits, 4095);
  EXPECT_EQ(ZDAQLJ_VoltsToBits(0, 0, &bits, -12.0f), 0);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(ZDAQLJ_VoltsToBits(8, 1, &bits, 1.0f), 0);  // (1 x 2 + 20) / (40/4096)
  // 22 * 102.4 is 2252.8, so counts round to the nearest; truncation would give 2252.
  EXPECT_EQ(bits, 2253);
  EXPECT_EQ(ZDAQLJ_VoltsToBits(16, 0, &bits, 1.0f), 16);
  // 9999 lies outside 0 to 4095, so a failed conversion cannot pass for a count.
  EXPECT_EQ(bits, 9999);
  EXPECT_EQ(ZDAQLJ_VoltsToBits(8, 8, &bits, 1.0f), 17);
  EXPECT_EQ(bits, 9999);

  float volts = 0;
  EXPECT_EQ(ZDAQLJ_BitsToVolts(0, 0, 4096, &volts), 20);
  EXPECT_EQ(volts, 9999.0f);
  EXPECT_EQ(ZDAQLJ_BitsToVolts(0, 0, -1, &volts), 20);
  EXPECT_EQ(ZDAQLJ_BitsToVolts(0, 0, 2048, &volts), 0);
  EXPECT_EQ(volts, 0.0f);
  EXPECT_EQ(ZDAQLJ_BitsToVolts(9, 2, 4095, &volts), 0);
  EXPECT_FLOAT_EQ(volts, (4095 * 40.0f / 4096 - 20) / 4);
  // Every count survives the round trip on single-ended channels.
  for (int32_t count = 0; count <= 4095; ++count) {
    ASSERT_EQ(ZDAQLJ_BitsToVolts(2, 0, count, &volts), 0);
    ASSERT_EQ(ZDAQLJ_VoltsToBits(2, 0, &bits, volts), 0);
    ASSERT_EQ(bits, count);
  }
}

TEST(U12_Codec, ReplyWithoutItsValidBitIsRefusedBeforeAnyOutput) {
  const uint8_t command[ZDAQLJ_REPORT_BUFFER] = {0, 0x88, 0x89, 0x8A, 0x8B};
  // Byte 1 lacks only its top bit, so nothing else in the reply can explain the refusal.
  uint8_t reply[ZDAQLJ_REPORT_BUFFER] = {0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int32_t io = -5, over = -5, echo = -5, sum = -5, backlog = -5, iteration = -5;
  float volts[4] = {-5, -5, -5, -5};
  EXPECT_EQ(ZDAQLJ_ParseAIResponse(command, reply, 1, nullptr, &io, &over, volts, &echo, &sum, &backlog, &iteration, 0),
            24);
  EXPECT_EQ(io, -5);
  EXPECT_EQ(echo, -5);
  EXPECT_EQ(volts[0], -5.0f);
  EXPECT_EQ(volts[3], -5.0f);
}

TEST(U12_Codec, ReplyFieldsAndSamples) {
  // Two samples share three bytes: the first byte holds both high nibbles, then come the two low
  // bytes. Bytes 6 to 8, F1 FF 23, thus unpack to 0xFFF and 0x123. The command bytes select
  // channels 0 to 3 at gain 0, hence the 20 V span below.
  const uint8_t command[ZDAQLJ_REPORT_BUFFER] = {0, 0x88, 0x89, 0x8A, 0x8B};
  // Samples 0x800, 0x000, 0xFFF, 0x123; IO states 5, overvoltage and checksum set.
  const uint8_t reply[ZDAQLJ_REPORT_BUFFER] = {0, 0xB5, 0x47, 0x80, 0x00, 0x00, 0xF1, 0xFF, 0x23};
  int32_t io, over, echo, sum, backlog, iteration;
  float volts[4];
  ASSERT_EQ(ZDAQLJ_ParseAIResponse(command, reply, 1, nullptr, &io, &over, volts, &echo, &sum, &backlog, &iteration, 0),
            0);
  EXPECT_EQ(io, 5);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(echo, 0x47);
  EXPECT_EQ(backlog, (7 * 256) / 7);
  // The echoed 0x47 carries both numbers: its top three bits are 2, and its low bits hold the 7
  // used for the backlog.
  EXPECT_EQ(iteration, 2);
  EXPECT_FLOAT_EQ(volts[0], 0.0f);
  EXPECT_FLOAT_EQ(volts[1], -10.0f);
  EXPECT_FLOAT_EQ(volts[2], 4095 * 20.0f / 4096 - 10);
  EXPECT_FLOAT_EQ(volts[3], 0x123 * 20.0f / 4096 - 10);

  // Count mode: the rest of the reply is the counter's three parts.
  ASSERT_EQ(ZDAQLJ_ParseAIResponse(command, reply, 1, nullptr, &io, &over, volts, &echo, &sum, &backlog, &iteration, 1),
            0);
  // These are raw 12-bit parts stored as floats, with no volt scaling: 0xF23 here and 0xF1F next.
  EXPECT_EQ(volts[1], float((0xFF & 0x0F) << 8 | 0x23));
  EXPECT_EQ(volts[2], float(0xF1 << 4 | 0xFF >> 4));
  EXPECT_EQ(volts[3], 0.0f);
}

TEST(U12_Codec, CalibrationNeverLeavesTheCountRange) {
  std::mt19937 random(20260);
  std::uniform_int_distribution<int32_t> constant(-128, 127);
  std::uniform_int_distribution<int32_t> count(-100000, 100000);
  std::uniform_int_distribution<int> byte(0, 255);
  int32_t constants[ZDAQLJ_CALIBRATION_CONSTANTS];
  for (int round = 0; round < 20000; ++round) {
    for (int32_t &c : constants) c = constant(random);
    // Every fourth round goes far outside the count range. The others stay within -4095 to 4095,
    // since % keeps the sign.
    int32_t b = round % 4 == 0 ? count(random) : count(random) % 4096;
    ZDAQLJ_ApplyCal(static_cast<uint8_t>(byte(random)), constants, &b);
    ASSERT_GE(b, 0);
    ASSERT_LE(b, 4095);
  }
  // Extreme constants too.
  for (int32_t &c : constants) c = 2147483647;
  // A mid-range count with the largest int32_t constants exposes arithmetic that would overflow
  // before the clamp.
  int32_t b = 2048;
  ZDAQLJ_ApplyCal(0x88, constants, &b);
  EXPECT_GE(b, 0);
  EXPECT_LE(b, 4095);
  // Zero constants change nothing.
  for (int32_t &c : constants) c = 0;
  for (int32_t v : {0, 1, 2048, 4095}) {
    b = v;
    ZDAQLJ_ApplyCal(0x8B, constants, &b);
    EXPECT_EQ(b, v);
    ZDAQLJ_ApplyCal(0xA1, constants, &b);
    EXPECT_EQ(b, v);
  }
  // A single-ended offset is taken off.
  constants[3] = 10;
  constants[11] = 10;
  // The other constants are still zero, and 0x8B selects channel 3 at gain 0, so 2058 - 10 gives
  // 2048.
  b = 2058;
  ZDAQLJ_ApplyCal(0x8B, constants, &b);
  EXPECT_EQ(b, 2048);
}

TEST(U12_Codec, AnalogOutputCommand) {
  uint8_t buffer[ZDAQLJ_REPORT_BUFFER] = {};
  ASSERT_EQ(ZDAQLJ_BuildAOCommand(0x00FF, 0x3, 0x1234, 0x5, 1, 0, 5.0f, 0.0f, buffer), 0);
  EXPECT_EQ(buffer[1], 0xFF);  // directions complemented
  EXPECT_EQ(buffer[2], 0x00);
  EXPECT_EQ(buffer[3], 0x12);
  EXPECT_EQ(buffer[4], 0x34);
  // The second argument is complemented into the high nibble and the fourth fills the low one:
  // 0xC0 + 5 = 0xC5.
  EXPECT_EQ(buffer[5], static_cast<uint8_t>(5 + ((~3) << 4)));
  // 5 V is the 10-bit full scale, 1023 = 255 * 4 + 3: the upper eight bits go here and the lower
  // two into bits 2 and 3 of byte 6.
  EXPECT_EQ(buffer[7], 255);
  EXPECT_EQ((buffer[6] >> 2) & 3, 3);
  EXPECT_EQ(buffer[6] & 0x30, 0x10);
  EXPECT_EQ(buffer[8], 0);

  uint8_t untouched[ZDAQLJ_REPORT_BUFFER] = {};
  // NAN compares false with everything, so a check for only v < 0 or v > 5 would let it through.
  const float bad_volts[] = {5.0001f, -0.0001f, NAN};
  for (float v : bad_volts) {
    EXPECT_EQ(ZDAQLJ_BuildAOCommand(0, 0, 0, 0, 0, 0, v, 0, untouched), 19) << v;
    EXPECT_EQ(ZDAQLJ_BuildAOCommand(0, 0, 0, 0, 0, 0, 0, v, untouched), 19) << v;
  }
  EXPECT_EQ(ZDAQLJ_BuildAOCommand(0x10000, 0, 0, 0, 0, 0, 0, 0, untouched), 19);
  EXPECT_EQ(ZDAQLJ_BuildAOCommand(0, 16, 0, 0, 0, 0, 0, 0, untouched), 19);
  EXPECT_EQ(ZDAQLJ_BuildAOCommand(0, 0, -1, 0, 0, 0, 0, 0, untouched), 19);
  for (uint8_t b : untouched) EXPECT_EQ(b, 0);
}

namespace {
// The sensor's CRC computed bit by bit, as its data sheet describes.
uint8_t zdaqlj_test_sht_crc(uint8_t status, const uint8_t *bytes, int count) {
  // The register starts as the status with its bits reversed: 0x40 becomes 0x02.
  uint8_t crc = 0;
  for (int i = 0; i < 8; ++i)
    if (status & (1 << i)) crc |= static_cast<uint8_t>(1 << (7 - i));
  for (int n = 0; n < count; ++n) {
    for (int bit = 7; bit >= 0; --bit) {
      bool in = (bytes[n] >> bit) & 1;
      // The top bit must be read before the shift discards it.
      bool top = crc & 0x80;
      crc = static_cast<uint8_t>(crc << 1);
      if (in != top) crc ^= 0x31;
    }
  }
  uint8_t reversed = 0;
  for (int i = 0; i < 8; ++i)
    if (crc & (1 << i)) reversed |= static_cast<uint8_t>(1 << (7 - i));
  return reversed;
}
}  // namespace

TEST(U12_Codec, SensorCrc) {
  const uint8_t status_registers[] = {0, 1, 0x40};
  for (uint8_t status : status_registers) {
    for (uint8_t command : {0x03, 0x05}) {
      // The CRC covers the command byte as well, although the reply carries only the two data
      // bytes and the CRC.
      uint8_t message[3] = {command, 0x05, 0x9D};
      uint8_t reply[3] = {message[1], message[2], zdaqlj_test_sht_crc(status, message, 3)};
      EXPECT_EQ(ZDAQLJ_SHTCRC(status, command, reply), 0) << int(status) << "," << int(command);
      // One flipped data bit must change the CRC, so the old check byte no longer matches.
      reply[1] ^= 0x10;
      EXPECT_EQ(ZDAQLJ_SHTCRC(status, command, reply), 89);
    }
  }
}
