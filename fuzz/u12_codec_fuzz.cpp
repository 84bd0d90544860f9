// Fuzzes the LabJack U12 report codec from arbitrary bytes: an analog-input
// command and its reply (with or without calibration, count mode or not),
// calibration constants, gain/mux and analog-output requests and the
// sensor CRC. Nothing may fault; calibrated counts stay within 0..4095.
#include "daq/devices/zdaqlj_u12_codec.h"

#include <cstdlib>
#include <cstring>

// The input is treated as one 64-byte record with fixed offsets. Shorter input is padded with
// zeros, so every offset below is readable, and bytes past 64 are ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint8_t bytes[64] = {};
  if (size) memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  uint8_t command[ZDAQLJ_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQLJ_REPORT_BUFFER] = {};
  // The eight payload bytes start at index 1, and index 0 of both buffers stays zero.
  memcpy(command + 1, bytes, 8);
  memcpy(reply + 1, bytes + 8, 8);
  int32_t constants[ZDAQLJ_CALIBRATION_CONSTANTS];
  // Sign extension gives constants from -128 to 127, so 0xFF becomes -1. With the flags at byte
  // 36, more than 20 constants would overlap them.
  for (int i = 0; i < ZDAQLJ_CALIBRATION_CONSTANTS; ++i) constants[i] = static_cast<int8_t>(bytes[16 + i]);
  const uint8_t flags = bytes[36];
  int32_t io, over, echo, sum, backlog, iteration;
  float volts[4];
  ZDAQLJ_ParseAIResponse(command, reply, flags & 1, constants, &io, &over, volts, &echo, &sum, &backlog, &iteration,
                         flags & 2);
  // Joined as unsigned because a high byte of 0x80 or more would overflow a signed shift. Four
  // 0xFF bytes give -1, so negative counts reach the calibration too.
  int32_t count = static_cast<int32_t>(static_cast<uint32_t>(bytes[37]) | static_cast<uint32_t>(bytes[38]) << 8 |
                                       static_cast<uint32_t>(bytes[39]) << 16 | static_cast<uint32_t>(bytes[40]) << 24);
  ZDAQLJ_ApplyCal(bytes[41], constants, &count);
  if (count < 0 || count > 4095) abort();
  int32_t channels[4], gains[4];
  for (int i = 0; i < 4; ++i) {
    channels[i] = static_cast<int8_t>(bytes[42 + i]);
    gains[i] = static_cast<int8_t>(bytes[46 + i]);
  }
  uint8_t built[ZDAQLJ_REPORT_BUFFER] = {};
  ZDAQLJ_BuildAICommand(bytes[50] & 0x0F, bytes[51], bytes[52], bytes[53], static_cast<int8_t>(bytes[54]), channels,
                        gains, built);
  if (built[0] != 0) abort();
  // Raw bits make a float, so NaN and infinities can occur; ao1 stays within 0 to 5.1.
  float ao0, ao1;
  memcpy(&ao0, bytes + 55, sizeof ao0);
  ao1 = static_cast<float>(bytes[59]) / 50.0f;
  // Byte 62 feeds two arguments that share bit 4: 0x10 gives 16 for the low five bits and 1 for
  // the high four.
  ZDAQLJ_BuildAOCommand(bytes[60] << 8 | bytes[61], bytes[62] & 0x1F, bytes[63] << 4, bytes[62] >> 4, flags & 4,
                        flags & 8, ao0, ao1, built);
  int32_t bits;
  ZDAQLJ_VoltsToBits(channels[0], gains[0], &bits, ao0);
  ZDAQLJ_BitsToVolts(channels[1], gains[1], count, &ao1);
  const uint8_t crc_reply[3] = {bytes[1], bytes[2], bytes[3]};
  ZDAQLJ_SHTCRC(bytes[4], bytes[5], crc_reply);
  return 0;
}
