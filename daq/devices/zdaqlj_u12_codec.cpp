/*
 * Packs channels, gains and volts into the bits of U12 reports and unpacks the replies.
 * ZDAQLJ_BuildAICommand fills its four slot bytes through ZDAQLJ_BuildGainMuxCommand.
 * ZDAQLJ_ParseAIResponse needs that same command buffer back, because the reply holds only raw
 * counts and the channel and gain of each slot are read from the command. An analog count then
 * goes through ZDAQLJ_ApplyCal, unless calibration is skipped, and ZDAQLJ_BitsToVolts. The
 * analog-output builder and the sensor CRC check stand apart from this path.
 */
#include "daq/devices/zdaqlj_u12_codec.h"

#include <math.h>

namespace {

// Indexed by the 3-bit gain code: gain 3 means a factor of 5. Only differential channels are
// scaled by it.
constexpr float ZDAQLJ_GAIN_TABLE[8] = {1, 2, 4, 5, 8, 10, 16, 20};
constexpr int32_t ZDAQLJ_HIGHEST_CHANNEL = 15;
constexpr int32_t ZDAQLJ_HIGHEST_SINGLE_ENDED = 7;
constexpr int32_t ZDAQLJ_HIGHEST_GAIN = 7;
constexpr int32_t ZDAQLJ_HIGHEST_COUNT = 4095;
constexpr uint8_t ZDAQLJ_REPLY_VALID = 0x80;
constexpr uint8_t ZDAQLJ_GAIN_MUX_BIT = 0x80;
constexpr uint8_t ZDAQLJ_SINGLE_ENDED_MUX = 0x08;

// Also true for negative numbers, so callers have to refuse those themselves.
bool zdaqlj_single_ended(int32_t channel) { return channel <= ZDAQLJ_HIGHEST_SINGLE_ENDED; }

// Mirrors the byte, bit 0 going to bit 7: 0x12 becomes 0x48.
uint8_t zdaqlj_reverse_bits(uint8_t value) {
  uint8_t reversed = 0;
  for (int i = 0; i < 8; ++i)
    if (value & (1u << i)) reversed |= static_cast<uint8_t>(1u << (7 - i));
  return reversed;
}

// The MSB-first CRC-8 table of x^8 + x^5 + x^4 + 1.
struct Zdaqlj_Crc_Table {
  uint8_t entries[256];
  Zdaqlj_Crc_Table() {
    for (int i = 0; i < 256; ++i) {
      uint8_t c = static_cast<uint8_t>(i);
      // Eight shift steps, each folding in 0x31 when a 1 leaves at the top. Entry 1 shifts up to
      // 0x80 in seven steps and the eighth makes it 0x31.
      for (int bit = 0; bit < 8; ++bit) c = static_cast<uint8_t>((c & 0x80) ? (c << 1) ^ 0x31 : c << 1);
      entries[i] = c;
    }
  }
};

// Calibration works in doubles holding whole numbers, kept within a range
// that converts safely however large the constants are.
int32_t zdaqlj_clamp_count(double b) {
  // The negated test also sends a value that is not a number to 0.
  if (!(b >= 0)) return 0;
  if (b > ZDAQLJ_HIGHEST_COUNT) return ZDAQLJ_HIGHEST_COUNT;
  return static_cast<int32_t>(b);
}

}  // namespace

extern "C" {

int32_t ZDAQLJ_BuildGainMuxCommand(int32_t channel, int32_t gain, uint8_t *gain_mux) {
  uint8_t scratch = 0;
  if (!gain_mux) gain_mux = &scratch;
  *gain_mux = 0;
  // The gain is judged before the channel, so channel 20 with gain 9 reports the gain.
  // Single-ended inputs accept gain 0 only.
  if (gain < 0 || gain > ZDAQLJ_HIGHEST_GAIN || (gain != 0 && zdaqlj_single_ended(channel))) return ZDAQLJ_ILLEGAL_GAIN;
  const uint8_t base = static_cast<uint8_t>(ZDAQLJ_GAIN_MUX_BIT | gain << 4);
  // A negative channel has no multiplexer code either.
  if (channel > ZDAQLJ_HIGHEST_CHANNEL || channel < 0) {
    *gain_mux = base;
    return ZDAQLJ_ILLEGAL_CHANNEL;
  }
  // Single-ended codes have bit 3 set and differential ones have it clear. Channel 2 at gain 0
  // gives 0x8A, channel 9 at gain 3 gives 0xB1.
  const int32_t mux = zdaqlj_single_ended(channel) ? ZDAQLJ_SINGLE_ENDED_MUX + channel : channel - 8;
  *gain_mux = static_cast<uint8_t>(base | mux);
  return ZDAQLJ_NO_ERROR;
}

int32_t ZDAQLJ_BuildAICommand(int32_t command, uint8_t byte5, uint8_t byte7, uint8_t byte8, int32_t parameter,
                              const int32_t channels[4], const int32_t gains[4], uint8_t *buffer) {
  if (parameter < 0 || parameter > 15 || !buffer || !channels || !gains) return ZDAQLJ_ILLEGAL_AI_COMMAND;
  buffer[5] = byte5;
  buffer[6] = static_cast<uint8_t>((command << 4) + parameter);
  buffer[7] = byte7;
  buffer[8] = byte8;
  // Slots go to bytes 1 to 4. The first illegal one ends the build with the earlier bytes already
  // written, so the buffer is usable only when the result is 0.
  for (int slot = 0; slot < 4; ++slot) {
    int32_t error = ZDAQLJ_BuildGainMuxCommand(channels[slot], gains[slot], &buffer[1 + slot]);
    if (error) return error;
  }
  return ZDAQLJ_NO_ERROR;
}

// Clamps the voltage to the range, shifts it to start at 0 and divides by the size of one count.
// At gain 1 (factor 2), 1 V on a differential channel is (2 + 20) / 0.009765625 = 2252.8, so 2253.
int32_t ZDAQLJ_VoltsToBits(int32_t channel, int32_t gain, int32_t *bits, float volts) {
  int32_t scratch = 0;
  if (!bits) bits = &scratch;
  if (channel > ZDAQLJ_HIGHEST_CHANNEL || channel < 0) {
    *bits = ZDAQLJ_NO_VALUE;
    return ZDAQLJ_ILLEGAL_CHANNEL;
  }
  if (gain < 0 || gain > ZDAQLJ_HIGHEST_GAIN) {
    *bits = ZDAQLJ_NO_VALUE;
    return ZDAQLJ_ILLEGAL_GAIN;
  }
  double v = volts;
  double multiplier, offset, step;
  if (zdaqlj_single_ended(channel)) {
    // The upper limit is one count below 10 V: it gives 4095, where 10 V would give 4096 and need
    // a 13th bit.
    v = v < -10.0 ? -10.0 : v > 9.9951171875 ? 9.9951171875 : v;
    multiplier = 1;
    offset = 10.0;
    step = 0.0048828125;
  } else {
    v = v < -20.0 ? -20.0 : v > 19.990234375 ? 19.990234375 : v;
    multiplier = ZDAQLJ_GAIN_TABLE[gain];
    offset = 20.0;
    step = 0.009765625;
  }
  // Such a value passes both clamps, since comparisons with it are false, and could not be
  // converted to an integer below.
  if (v != v) v = 0;  // not a number: the middle of the range
  const float x = static_cast<float>((v * multiplier + offset) / step);
  *bits = static_cast<int32_t>(floor(static_cast<double>(x) + 0.5));
  return ZDAQLJ_NO_ERROR;
}

int32_t ZDAQLJ_BitsToVolts(int32_t channel, int32_t gain, int32_t bits, float *volts) {
  float scratch = 0;
  if (!volts) volts = &scratch;
  if (channel > ZDAQLJ_HIGHEST_CHANNEL || channel < 0) {
    *volts = ZDAQLJ_NO_VALUE;
    return ZDAQLJ_ILLEGAL_CHANNEL;
  }
  if (gain < 0 || gain > ZDAQLJ_HIGHEST_GAIN) {
    *volts = ZDAQLJ_NO_VALUE;
    return ZDAQLJ_ILLEGAL_GAIN;
  }
  if (bits < 0 || bits > ZDAQLJ_HIGHEST_COUNT) {
    *volts = ZDAQLJ_NO_VALUE;
    return ZDAQLJ_BITS_OUT_OF_RANGE;
  }
  // The gain is checked above but has no effect on a single-ended value. Count 2048 is 0 V in both
  // ranges.
  if (zdaqlj_single_ended(channel))
    *volts = static_cast<float>(bits * 20.0 * (1.0 / 4096.0) - 10.0);
  else
    *volts = static_cast<float>((bits * 40.0 * (1.0 / 4096.0) - 20.0) / ZDAQLJ_GAIN_TABLE[gain]);
  return ZDAQLJ_NO_ERROR;
}

int32_t ZDAQLJ_ApplyCal(uint8_t gain_mux, const int32_t *constants, int32_t *bits) {
  if (!bits) return ZDAQLJ_NO_ERROR;
  if (!constants) {
    *bits = zdaqlj_clamp_count(*bits);
    return ZDAQLJ_NO_ERROR;
  }
  const int32_t *c = constants;
  double b = *bits;
  // Bit 3 of the multiplexer code tells the two kinds of channel apart, as
  // ZDAQLJ_BuildGainMuxCommand set it.
  if (gain_mux & ZDAQLJ_SINGLE_ENDED_MUX) {
    const int n = gain_mux & 7;
    b -= c[n];
    // After the offset is removed, the slope is corrected in proportion to the distance from
    // mid-scale. With offset 4, reference 2 and count 2564: 2560 is 512 above the middle, 512 /
    // 512 * (4 - 2) = 2, result 2562.
    const float product = static_cast<float>((b - 2048) * 0.001953125) * static_cast<float>(double(c[n]) - c[n + 8]);
    b += floor(static_cast<double>(product) + 0.5);
  } else {
    const int p = gain_mux & 3;
    const double g = ZDAQLJ_GAIN_TABLE[(gain_mux >> 4) & 7];
    const float d = static_cast<float>(double(c[2 * p]) - c[2 * p + 1]);
    const float offset = static_cast<float>(c[16 + p]);
    // At factor 1 the two terms in d cancel and just the pair offset remains. With offset 3, d = 2
    // and factor 2 the sum is 3 - 1 + 2, so 4 counts come off.
    b -= trunc(static_cast<double>(offset) - d * 0.5 + static_cast<double>(d) * g * 0.5);
    // Compares the pair's two references with its two offsets. A mismatch of 2 or more moves the
    // count by 1/256 of its distance from 2048: 2560 becomes 2558 or 2562.
    const double e = (double(c[2 * p + 8]) - c[2 * p]) + (double(c[2 * p + 1]) - c[2 * p + 9]);
    if (e >= 2)
      b -= floor((b - 2048) * 0.00390625 + 0.5);
    else if (e <= -2)
      b += floor((b - 2048) * 0.00390625 + 0.5);
  }
  *bits = zdaqlj_clamp_count(b);
  return ZDAQLJ_NO_ERROR;
}

int32_t ZDAQLJ_ParseAIResponse(const uint8_t *command, const uint8_t *reply, int32_t skip_calibration,
                               const int32_t *constants, int32_t *io_states, int32_t *overvoltage, float volts[4],
                               int32_t *echo, int32_t *checksum_error, int32_t *backlog, int32_t *iteration,
                               int32_t count_mode) {
  if (!command || !reply || !(reply[1] & ZDAQLJ_REPLY_VALID)) return ZDAQLJ_AI_RESPONSE_ERROR;
  if (io_states) *io_states = reply[1] & 0x0F;
  if (overvoltage) *overvoltage = (reply[1] >> 4) & 1;
  if (checksum_error) *checksum_error = (reply[1] >> 5) & 1;
  if (echo) *echo = reply[2];
  // Backlog and iteration are cut from the same byte that is handed out whole as the echo, so the
  // kind of command decides which reading applies. 0x47 gives backlog 7 * 256 / 7 = 256 and
  // iteration 2.
  if (backlog) *backlog = ((reply[2] & 0x1F) * 256) / 7;
  if (iteration) *iteration = reply[2] >> 5;
  float scratch[4];
  if (!volts) volts = scratch;
  auto convert = [&](int slot, int32_t sample) -> int32_t {
    const uint8_t gain_mux = command[1 + slot];
    if (!skip_calibration) ZDAQLJ_ApplyCal(gain_mux, constants, &sample);
    // Flipping bit 3 undoes the multiplexer code for both kinds: 0x0A is channel 2 and 0x01 is
    // channel 9.
    return ZDAQLJ_BitsToVolts((gain_mux & 0x0F) ^ 8, (gain_mux >> 4) & 7, sample, &volts[slot]);
  };
  int32_t error = convert(0, (reply[3] >> 4) << 8 | reply[4]);
  if (error) return error;
  if (count_mode) {
    // Bytes 5 to 8 form one 32-bit number, split into its low 12, middle 12 and top 8 bits because
    // a float holds whole numbers exactly only up to 24 bits.
    volts[1] = static_cast<float>((reply[7] & 0x0F) << 8 | reply[8]);
    volts[2] = static_cast<float>(reply[6] << 4 | reply[7] >> 4);
    volts[3] = static_cast<float>(reply[5]);
    return ZDAQLJ_NO_ERROR;
  }
  // Two samples share a byte for their top four bits: the high nibble serves the first of the
  // pair, the low nibble the second.
  const int32_t samples[3] = {(reply[3] & 0x0F) << 8 | reply[5], (reply[6] >> 4) << 8 | reply[7],
                              (reply[6] & 0x0F) << 8 | reply[8]};
  int32_t first = ZDAQLJ_NO_ERROR;
  for (int slot = 1; slot < 4; ++slot) {
    error = convert(slot, samples[slot - 1]);
    if (error && !first) first = error;
  }
  return first;
}

int32_t ZDAQLJ_BuildAOCommand(int32_t d_directions, int32_t io_directions, int32_t d_states, int32_t io_states,
                              int32_t update_digital, int32_t reset_counter, float ao0, float ao1, uint8_t *buffer) {
  // Written so that a value that is not a number is refused too.
  if (!(ao0 >= 0 && ao0 <= 5.0f) || !(ao1 >= 0 && ao1 <= 5.0f)) return ZDAQLJ_ILLEGAL_AO_COMMAND;
  if (d_directions < 0 || d_directions > 0xFFFF || d_states < 0 || d_states > 0xFFFF) return ZDAQLJ_ILLEGAL_AO_COMMAND;
  if (io_directions < 0 || io_directions > 15 || io_states < 0 || io_states > 15) return ZDAQLJ_ILLEGAL_AO_COMMAND;
  if (!buffer) return ZDAQLJ_ILLEGAL_AO_COMMAND;
  // The device marks an output with 0 where the API uses 1, so 0x0001 is sent as 0xFFFE. The IO
  // directions are inverted likewise in byte 5.
  const int32_t device_directions = d_directions ^ 0xFFFF;
  buffer[1] = static_cast<uint8_t>(device_directions >> 8);
  buffer[2] = static_cast<uint8_t>(device_directions);
  buffer[3] = static_cast<uint8_t>(d_states >> 8);
  buffer[4] = static_cast<uint8_t>(d_states);
  buffer[5] = static_cast<uint8_t>(io_states + ((~io_directions) << 4));
  // Ten-bit codes, 1023 for 5 V. 1 V gives 204.6, rounded to 205; its low two bits (1) go into
  // byte 6 and the upper eight (51) into byte 7.
  const int32_t code0 = static_cast<int32_t>(floor(static_cast<double>(static_cast<float>(ao0 / 5 * 1023)) + 0.5));
  const int32_t code1 = static_cast<int32_t>(floor(static_cast<double>(static_cast<float>(ao1 / 5 * 1023)) + 0.5));
  buffer[6] = static_cast<uint8_t>((reset_counter ? 0x20 : 0) | (update_digital ? 0x10 : 0) | (code0 & 3) << 2 |
                                   (code1 & 3));
  buffer[7] = static_cast<uint8_t>(code0 / 4);
  buffer[8] = static_cast<uint8_t>(code1 / 4);
  return ZDAQLJ_NO_ERROR;
}

int32_t ZDAQLJ_SHTCRC(uint8_t status_register, uint8_t command, const uint8_t reply[3]) {
  static const Zdaqlj_Crc_Table table;
  if (!reply) return ZDAQLJ_SHT1X_CRC_ERROR;
  // The sensor's status register, bit-reversed, is the starting value; the command and the two
  // data bytes follow in that order. The received CRC is reversed too before it is compared.
  uint8_t crc = zdaqlj_reverse_bits(status_register);
  crc = table.entries[crc ^ command];
  crc = table.entries[crc ^ reply[0]];
  crc = table.entries[crc ^ reply[1]];
  return zdaqlj_reverse_bits(reply[2]) == crc ? ZDAQLJ_NO_ERROR : ZDAQLJ_SHT1X_CRC_ERROR;
}

}  // extern "C"
