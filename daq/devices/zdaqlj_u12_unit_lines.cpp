// The U12 unit's commands for its digital lines, its counter, its firmware
// version, the watchdog and the device's memory.
#include "daq/devices/zdaqlj_u12_unit.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaqlj_u12_codec.h"
#include "daq/devices/zdaqlj_u12_unit_internal.h"

// Builds reports with arguments in bytes 1 to 8 and the command number in byte 6, sends them with
// zdaqlj_u12_exchange, checks the reply and hands the outcome to zdaqlj_u12_fail. One digital
// command carries the directions and states of all D and IO lines at once, so the unit keeps a
// shadow of them in the gTris and gState fields, where a set gTris bit means input. The
// single-line methods change one bit of that shadow, send the whole set, and store it after the
// device has accepted it. Counter, firmware, watchdog and memory commands leave the shadow alone.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_DigitalIO(int32_t *d_directions, int32_t io_directions, int32_t *d_states,
                                                int32_t *io_states, int32_t update, int32_t *d_latches) {
  // Each null pointer gets its own entry, so the outputs never share storage. A null input counts
  // as 0: directions of 0 flip to 0xFFFF below, which makes every D line an input.
  int32_t scratch[4] = {};
  if (!d_directions) d_directions = &scratch[0];
  if (!d_states) d_states = &scratch[1];
  if (!io_states) io_states = &scratch[2];
  if (!d_latches) d_latches = &scratch[3];
  *d_directions ^= 0xFFFF;
  // The D directions are tested after the flip. That still works, because the XOR touches the low
  // 16 bits only and a negative or too large value keeps its upper bits.
  if (is_enabled && (*d_directions < 0 || *d_directions > 0xFFFF || io_directions < 0 || io_directions > 15 ||
                     *d_states < 0 || *d_states > 0xFFFF || *io_states < 0 || *io_states > 15))
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>(*d_directions >> 8);
  command[2] = static_cast<uint8_t>(*d_directions);
  command[3] = static_cast<uint8_t>(*d_states >> 8);
  command[4] = static_cast<uint8_t>(*d_states);
  // Directions go inverted into the high nibble, states into the low one. With io_directions 3 and
  // io_states 1, the inverted nibble is 0xC and the byte is 0xC1: IO0 and IO1 are outputs, IO0
  // high.
  command[5] = static_cast<uint8_t>(((~io_directions) << 4) + *io_states);
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = static_cast<uint8_t>(update ? 1 : 0);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  // The mask drops bit 5 before the comparison, so both 0x57 and 0x77 are accepted as the echo of
  // the command.
  if (error == 0 && (reply[1] & 0xDF) != ZDAQLJU12_DIGITAL_IO) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) {
    *d_directions = *d_states = *io_states = *d_latches = 0;
    return zdaqlj_u12_fail(error);
  }
  // The shadow has to be taken here, while the pointers still hold what was requested; the lines
  // below replace those values with the reply. Without update the shadow stays as it was.
  if (update) {
    ZDAQLJU12_gTrisD = static_cast<uint32_t>(*d_directions) & 0xFFFF;
    ZDAQLJU12_gTrisIO = static_cast<uint32_t>(io_directions ^ 0xF) & 0xF;
    ZDAQLJU12_gStateD = static_cast<uint32_t>(*d_states) & 0xFFFF;
    ZDAQLJU12_gStateIO = static_cast<uint32_t>(*io_states) & 0xF;
  }
  *d_states = reply[2] << 8 | reply[3];
  *io_states = reply[4] >> 4;
  *d_directions = (reply[5] << 8 | reply[6]) ^ 0xFFFF;
  *d_latches = reply[7] << 8 | reply[8];
  return zdaqlj_u12_fail(0);
}

// Makes one line an input and returns its level as 0 or 1, or -1 on failure. The line stays an
// input afterwards, since the changed direction is stored in the shadow.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(int32_t channel,
                                                                                         int32_t d_line,
                                                                                         int32_t *state) {
  int32_t scratch = 0;
  if (!state) state = &scratch;
  const int32_t highest = d_line ? 15 : 3;
  if (channel < 0 || (is_enabled && channel > highest) || channel > highest) {
    *state = -1;
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  }
  // Work on copies: if the exchange fails, the shadow must go on describing the last set the
  // device accepted.
  uint32_t tris_d = ZDAQLJU12_gTrisD, tris_io = ZDAQLJU12_gTrisIO;
  if (d_line)
    tris_d |= 1u << channel;
  else
    tris_io |= 1u << channel;
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>(tris_d >> 8);
  command[2] = static_cast<uint8_t>(tris_d);
  command[3] = static_cast<uint8_t>(ZDAQLJU12_gStateD >> 8);
  command[4] = static_cast<uint8_t>(ZDAQLJU12_gStateD);
  command[5] = static_cast<uint8_t>((tris_io << 4) | (ZDAQLJU12_gStateIO & 0xF));
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = 1;
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[1] & 0xDF) != ZDAQLJU12_DIGITAL_IO) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) {
    *state = -1;
    return zdaqlj_u12_fail(error);
  }
  ZDAQLJU12_gTrisD = tris_d;
  ZDAQLJU12_gTrisIO = tris_io;
  // The D levels fill two reply bytes, the IO levels the high nibble of byte 4. For IO2 and a
  // reply byte of 0x40 the nibble is 4, bit 2 is set and the state is 1.
  const uint32_t states = d_line ? static_cast<uint32_t>(reply[2] << 8 | reply[3]) : static_cast<uint32_t>(reply[4] >> 4);
  *state = (states & (1u << channel)) ? 1 : 0;
  return zdaqlj_u12_fail(0);
}

// Makes one line an output at the given level, any non-zero state meaning high. Direction and
// level travel in the same command, and the other lines are sent again with their shadow values.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_digital_out_for_channel_does_write_d_line_state(int32_t channel,
                                                                                           int32_t d_line,
                                                                                           int32_t state) {
  const int32_t highest = d_line ? 15 : 3;
  if (channel < 0 || channel > highest) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint32_t tris_d = ZDAQLJU12_gTrisD, tris_io = ZDAQLJU12_gTrisIO;
  uint32_t state_d = ZDAQLJU12_gStateD, state_io = ZDAQLJU12_gStateIO;
  // Channel 3 gives 0x08: clearing it in the direction copy selects output, and setting or
  // clearing it in the state copy selects the level.
  const uint32_t bit = 1u << channel;
  if (d_line) {
    tris_d &= ~bit;
    state_d = state ? (state_d | bit) : (state_d & ~bit);
  } else {
    tris_io &= ~bit;
    state_io = state ? (state_io | bit) : (state_io & ~bit);
  }
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>(tris_d >> 8);
  command[2] = static_cast<uint8_t>(tris_d);
  command[3] = static_cast<uint8_t>(state_d >> 8);
  command[4] = static_cast<uint8_t>(state_d);
  command[5] = static_cast<uint8_t>(((tris_io & 0xF) << 4) | (state_io & 0xF));
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = 1;
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[1] & 0xDF) != ZDAQLJU12_DIGITAL_IO) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) return zdaqlj_u12_fail(error);
  // All four fields change together, and only after a good reply, so the next single-line command
  // starts from what was accepted.
  ZDAQLJU12_gTrisD = tris_d;
  ZDAQLJU12_gTrisIO = tris_io;
  ZDAQLJU12_gStateD = state_d;
  ZDAQLJU12_gStateIO = state_io;
  return zdaqlj_u12_fail(0);
}

// Reads the 32-bit counter together with the line levels. Null outputs are skipped, and on failure
// none of the outputs is written.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Counter(int32_t *d_states, int32_t *io_states, int32_t reset,
                                              int32_t enable_strobe, uint32_t *count) {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  // Bit 0 asks for the reset, bit 1 for the strobe; both together give 3.
  command[1] = static_cast<uint8_t>((reset ? 1 : 0) | (enable_strobe ? 2 : 0));
  command[6] = ZDAQLJU12_COUNTER;
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  // This reply doesn't echo the command number in byte 1; a set top bit there is treated as a bad
  // response.
  if (error == 0 && (reply[1] & 0x80)) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) return zdaqlj_u12_fail(error);
  if (d_states) *d_states = reply[2] << 8 | reply[3];
  if (io_states) *io_states = reply[4] >> 4;
  // The bytes arrive highest first. The casts come before the shifts because a byte promotes to
  // signed int, where a value of 0x80 or more shifted by 24 would not fit.
  if (count)
    *count = static_cast<uint32_t>(reply[5]) << 24 | static_cast<uint32_t>(reply[6]) << 16 |
             static_cast<uint32_t>(reply[7]) << 8 | reply[8];
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_count_with_reset_counter_count_millisecond(int32_t reset, double *count,
                                                                                     double *milliseconds) {
  int32_t d_states = 0, io_states = 0;
  uint32_t value = 0;
  // The clock is read directly on both sides of the exchange, so the time stamp is derived from
  // the interval in which the count was taken. It is written even when the read fails, while the
  // count then becomes 0.
  const double before = zdaqlj_u12_clock_ms();
  int32_t error = ZDAQLJ_Counter(&d_states, &io_states, reset, 0, &value);
  const double after = zdaqlj_u12_clock_ms();
  if (count) *count = error ? 0 : static_cast<double>(value);
  if (milliseconds) *milliseconds = ZDAQLJ_time_stamp(before, after);
  return error;
}

// Returns the version as a number, or 0 when the exchange fails. It shares its command number with
// the watchdog; here byte 1 is set to 1 and the watchdog's bytes 5, 7 and 8 stay zero.
float ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_firmware_version() {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = 1;
  command[6] = ZDAQLJU12_FIRMWARE;
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) != 0) {
    zdaqlj_u12_fail(static_cast<int32_t>(error_code));
    return 0;
  }
  // Byte 1 is the whole part and byte 2 the hundredths: 1 and 10 give 1.10.
  return static_cast<float>(reply[1] + reply[2] / 100.0);
}

// Sends the watchdog's settings and accepts them as set once the device has echoed the option byte
// and both time bytes.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Watchdog(int32_t active, int32_t timeout, int32_t reset, int32_t active_d0,
                                               int32_t active_d1, int32_t active_d8, int32_t state_d0,
                                               int32_t state_d1, int32_t state_d8) {
  // The upper bound keeps the scaled time within two bytes: 715 * 91 is 65065, below 65536.
  if (is_enabled && (timeout < 1 || timeout > 715)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  // Each of D0, D1 and D8 has an active bit with its state bit just below it. Watchdog active with
  // D0 driven high gives 0x01 + 0x80 + 0x40 = 0xC1.
  command[5] = static_cast<uint8_t>((active ? 0x01 : 0) | (reset ? 0x02 : 0) | (state_d8 ? 0x04 : 0) |
                                    (active_d8 ? 0x08 : 0) | (state_d1 ? 0x10 : 0) | (active_d1 ? 0x20 : 0) |
                                    (state_d0 ? 0x40 : 0) | (active_d0 ? 0x80 : 0));
  command[6] = ZDAQLJU12_FIRMWARE;
  // A timeout of 10 becomes 910, or 0x038E, sent as 0x03 and 0x8E.
  const uint32_t ticks = static_cast<uint32_t>(timeout) * 91;
  command[7] = static_cast<uint8_t>(ticks >> 8);
  command[8] = static_cast<uint8_t>(ticks);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[5] != command[5] || reply[7] != command[7] || reply[8] != command[8]))
    error = ZDAQLJU12_ECHO_ERROR;
  if (error == 0 && reply[6] != ZDAQLJU12_FIRMWARE) error = ZDAQLJU12_RESPONSE_ERROR;
  return zdaqlj_u12_fail(error);
}

// Reads four bytes at an address, data3 from the first of them in the reply and data0 from the
// last. Null outputs are skipped.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_ReadMem(int32_t address, int32_t *data3, int32_t *data2, int32_t *data1,
                                              int32_t *data0) {
  // The limit of 0xFFFF holds even with validation off, since the address has just two bytes in
  // the command.
  if (address < 0 || (is_enabled && address > ZDAQLJU12_HIGHEST_ADDRESS) || address > 0xFFFF)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[6] = ZDAQLJU12_READ_MEMORY;
  command[7] = static_cast<uint8_t>(address >> 8);
  command[8] = static_cast<uint8_t>(address);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && reply[1] != ZDAQLJU12_READ_MEMORY) error = ZDAQLJU12_RESPONSE_ERROR;
  // The echoed address ties the data to this request; nothing is stored when it differs.
  if (error == 0 && (reply[7] != command[7] || reply[8] != command[8])) error = ZDAQLJU12_ECHO_ERROR;
  if (error != 0) return zdaqlj_u12_fail(error);
  if (data3) *data3 = reply[2];
  if (data2) *data2 = reply[3];
  if (data1) *data1 = reply[4];
  if (data0) *data0 = reply[5];
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_WriteMem(int32_t unlock, int32_t address, int32_t data3, int32_t data2,
                                               int32_t data1, int32_t data0) {
  // Addresses below 512 are refused unless the caller passes unlock. The flag is checked here and
  // isn't sent to the device.
  const int32_t lowest = unlock ? 0 : 512;
  const int32_t data[4] = {data3, data2, data1, data0};
  // Unlike the read, these checks don't depend on is_enabled: a truncated address or byte would be
  // written to the wrong place or with the wrong value.
  bool bad = address < lowest || address > ZDAQLJU12_HIGHEST_ADDRESS;
  for (int32_t d : data) bad = bad || d < 0 || d > 255;
  if (bad) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[1 + i] = static_cast<uint8_t>(data[i]);
  command[6] = ZDAQLJU12_WRITE_MEMORY;
  command[7] = static_cast<uint8_t>(address >> 8);
  command[8] = static_cast<uint8_t>(address);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && reply[1] != ZDAQLJU12_WRITE_MEMORY) error = ZDAQLJU12_RESPONSE_ERROR;
  // The reply holds the data one byte further along than the command, so reply bytes 2 to 5 are
  // compared with command bytes 1 to 4.
  if (error == 0 && memcmp(reply + 2, command + 1, 4) != 0) error = ZDAQLJU12_DATA_ECHO_ERROR;
  if (error == 0 && (reply[7] != command[7] || reply[8] != command[8])) error = ZDAQLJU12_ECHO_ERROR;
  return zdaqlj_u12_fail(error);
}

// Stores the local ID in the last byte of the four at address 8, with zeros in the other three.
// The address lies below 512, hence the unlock argument.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_update_to_hardware_tag(int32_t local_id) {
  if (local_id < 0 || local_id > 126) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ID);
  return ZDAQLJ_WriteMem(1, 8, 0, 0, 0, local_id);
}
