// The U12 unit's pulse outputs, its asynchronous and synchronous serial
// links and the SHT1X temperature and humidity sensor (through the
// device's own command or by driving the lines in software).
#include "daq/devices/zdaqlj_u12_unit.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaqlj_u12_codec.h"
#include "daq/devices/zdaqlj_u12_unit_internal.h"

// Drives pulse trains, two serial links and an SHT1X sensor through the same report exchange as
// the other commands. The serial commands carry four data bytes in the report itself; longer
// transfers are placed in device memory before the command and fetched from it after the reply.
// Methods that need certain line directions set them here first, which sends the complete set and
// then stores it in the shadow fields. Sensor readings pass from ZDAQLJ_SHT1X through
// ZDAQLJ_SHTComm to ZDAQLJ_SHTWriteRead, which uses either the device's own command or one digital
// command for every step of the two lines.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_set_lines(uint32_t tris_d, uint32_t state_d, uint32_t tris_io,
                                                    uint32_t state_io) {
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
  if (error) return zdaqlj_u12_fail(error);
  // Stored only after a good reply, and masked to 16 and 4 bits so that stray upper bits never
  // reach the shadow.
  ZDAQLJU12_gTrisD = tris_d & 0xFFFF;
  ZDAQLJU12_gStateD = state_d & 0xFFFF;
  ZDAQLJU12_gTrisIO = tris_io & 0xF;
  ZDAQLJU12_gStateIO = state_io & 0xF;
  return 0;
}

// Checks the caller's array and returns a bare code, leaving zdaqlj_u12_fail to the caller. All 18
// entries are read, so the array must have that length even for a short transfer.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_check_data(const int32_t *data, int32_t used) const {
  if (!data) return ZDAQLJU12_INVALID_ARRAY;
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) {
    // Entries in use must fit a byte; the ones behind them must be 0. With used at 2, a 5 in
    // data[2] is refused.
    if (i < used ? (data[i] < 0 || data[i] > 255) : data[i] != 0) return ZDAQLJU12_INVALID_ARRAY;
  }
  return 0;
}

// Writes the entries from the fifth on to device memory, four at a time; the first four travel in
// the command. Up to four entries need no memory write at all.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_data_to_memory(const int32_t *data, int32_t used) {
  // Pads the last block with zeros. For 18 entries the blocks start at 4, 8, 12 and 16 and go to
  // addresses 132, 136, 140 and 144; the last holds entries 16 and 17 and two zeros.
  auto at = [&](int32_t i) { return i < ZDAQLJU12_DATA_ENTRIES && i < used ? (data[i] & 0xFF) : 0; };
  for (int32_t i = 4; i < used; i += 4) {
    int32_t error = ZDAQLJ_WriteMem(1, ZDAQLJU12_DATA_OUT_ADDRESS + (i - 4), at(i), at(i + 1), at(i + 2), at(i + 3));
    if (error) return error;
  }
  return 0;
}

// The counterpart for received data: the first four entries come from the reply, the rest from
// memory at its own base address. An error part way leaves the earlier entries filled.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_data_from_reply(const uint8_t *reply, int32_t *data, int32_t used) {
  // The report holds these bytes in reverse: data[0] is reply[4] and data[3] is reply[1].
  for (int32_t i = 0; i < 4 && i < used; ++i) data[i] = reply[4 - i];
  for (int32_t i = 4; i < used; i += 4) {
    int32_t bytes[4] = {};
    int32_t error = ZDAQLJ_ReadMem(ZDAQLJU12_DATA_IN_ADDRESS + (i - 4), &bytes[0], &bytes[1], &bytes[2], &bytes[3]);
    if (error) return error;
    // The last block may be partly used, so the copy stops at the count and leaves later entries
    // untouched.
    for (int32_t k = 0; k < 4 && i + k < used && i + k < ZDAQLJU12_DATA_ENTRIES; ++k) data[i + k] = bytes[k];
  }
  return 0;
}

// Fills the report shared by the blocking and the split pulse commands. It clears the buffer
// itself, so callers may pass an uninitialised one, but it must have the full report length.
void ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_pulse_command(uint8_t *command, int32_t low_first, int32_t bit_select,
                                                    int32_t pulses, int32_t time_b1, int32_t time_c1,
                                                    int32_t time_b2, int32_t time_c2) const {
  memset(command, 0, ZDAQ_USB_REPORT_BUFFER);
  command[1] = static_cast<uint8_t>(time_b1);
  command[2] = static_cast<uint8_t>(time_c1);
  command[3] = static_cast<uint8_t>(time_b2);
  command[4] = static_cast<uint8_t>(time_c2);
  command[5] = static_cast<uint8_t>(bit_select);
  command[6] = ZDAQLJU12_PULSE_OUT;
  // The count has 15 bits, because the top bit of its high byte carries low_first. 1000 pulses are
  // 0x03E8: bytes 0x03 and 0xE8, or 0x83 and 0xE8 with low_first.
  command[7] = static_cast<uint8_t>(((pulses >> 8) & 0x7F) | (low_first ? 0x80 : 0));
  command[8] = static_cast<uint8_t>(pulses & 0xFF);
}

namespace {
// The bounds match the report's fields: one byte for the line mask, 15 bits for the count, and one
// byte for each time factor, which also must not be 0.
bool zdaqlj_u12_pulse_arguments_bad(int32_t bit_select, int32_t pulses, int32_t b1, int32_t c1, int32_t b2,
                                    int32_t c2) {
  auto time_bad = [](int32_t t) { return t < 1 || t > 255; };
  return bit_select < 0 || bit_select > 255 || pulses < 1 || pulses > 32767 || time_bad(b1) || time_bad(c1) ||
         time_bad(b2) || time_bad(c2);
}

// A non-zero byte 5 is reported as a digital line error and takes precedence over a wrong command
// echo.
int32_t zdaqlj_u12_pulse_reply_error(const uint8_t *reply) {
  if (reply[5] != 0) return ZDAQLJU12_DIGITAL_LINES;
  if (reply[6] != ZDAQLJU12_PULSE_OUT) return ZDAQLJU12_ECHO_ERROR;
  return 0;
}
}  // namespace

// Sends the pulse command and waits for the reply, so the call can block for the whole train.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOut(int32_t low_first, int32_t bit_select, int32_t pulses,
                                               int32_t time_b1, int32_t time_c1, int32_t time_b2, int32_t time_c2) {
  if (serial_number <= ZDAQLJU12_ASYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  // Out-of-range values would not fit their bytes: refused whether or not validation is on.
  if (zdaqlj_u12_pulse_arguments_bad(bit_select, pulses, time_b1, time_c1, time_b2, time_c2))
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER];
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  zdaqlj_u12_pulse_command(command, low_first, bit_select, pulses, time_b1, time_c1, time_b2, time_c2);
  // Milliseconds for the train: each half lasts 0.02 * B * C. With B 100 and C 50 in both halves a
  // pulse takes 200 ms, so 10 pulses take 2000 ms and the wait is 7000 ms including the fixed
  // margin.
  const double span = (time_b1 * time_c1 * 0.02 + time_b2 * time_c2 * 0.02) * pulses;
  const uint32_t timeout = static_cast<uint32_t>(span) + 5000;
  int32_t error = zdaqlj_u12_exchange(command, reply, timeout);
  if (error == 0) error = zdaqlj_u12_pulse_reply_error(reply);
  return zdaqlj_u12_fail(error);
}

// Sends the same command without reading its reply, so the caller can go on during the train. The
// reply stays pending: call ZDAQLJ_PulseOutFinish to collect it before another command that
// expects one.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOutStart(int32_t low_first, int32_t bit_select, int32_t pulses,
                                                    int32_t time_b1, int32_t time_c1, int32_t time_b2,
                                                    int32_t time_c2) {
  if (serial_number <= ZDAQLJU12_PULSE_START_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  if (zdaqlj_u12_pulse_arguments_bad(bit_select, pulses, time_b1, time_c1, time_b2, time_c2))
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER];
  zdaqlj_u12_pulse_command(command, low_first, bit_select, pulses, time_b1, time_c1, time_b2, time_c2);
  ZDAQ_write_report(command);
  return zdaqlj_u12_fail(static_cast<int32_t>(error_code));
}

// Reads the reply left by ZDAQLJ_PulseOutStart and judges it as the blocking call does. A negative
// timeout is passed on as 0.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOutFinish(int32_t timeout_ms) {
  if (serial_number <= ZDAQLJU12_PULSE_START_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  ZDAQ_read_report_timeout_feature(reply, timeout_ms > 0 ? static_cast<uint32_t>(timeout_ms) : 0, 0);
  int32_t error = static_cast<int32_t>(error_code);
  if (error == 0) error = zdaqlj_u12_pulse_reply_error(reply);
  return zdaqlj_u12_fail(error);
}

// Prepares the asynchronous link in two stages: line directions and levels for the chosen ports,
// then the timing values in device memory. The fourth argument is unused. An error stops the
// sequence, and earlier steps remain in force.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AsynchConfig(int32_t timeout_multiplier, int32_t config_a, int32_t config_b,
                                                   int32_t, int32_t full_a, int32_t full_b, int32_t full_c,
                                                   int32_t half_a, int32_t half_b, int32_t half_c) {
  if (serial_number <= ZDAQLJU12_ASYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  const int32_t timings[6] = {full_a, full_b, full_c, half_a, half_b, half_c};
  bool bad = timeout_multiplier < 0 || timeout_multiplier > 255;
  for (int32_t t : timings) bad = bad || t < 1 || t > 255;
  if (bad) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  // Both ports are gathered in copies and sent in one command. With neither port chosen, the
  // shadow values are simply sent again.
  uint32_t tris_d = ZDAQLJU12_gTrisD, state_d = ZDAQLJU12_gStateD;
  auto input = [&](int line) { tris_d |= 1u << line; };
  auto output = [&](int line, bool high) {
    tris_d &= ~(1u << line);
    state_d = high ? (state_d | 1u << line) : (state_d & ~(1u << line));
  };
  if (config_a) {
    input(9);
    output(8, true);
    output(12, false);
  }
  if (config_b) {
    input(11);
    output(10, true);
  }
  int32_t error = zdaqlj_u12_set_lines(tris_d, state_d, ZDAQLJU12_gTrisIO, ZDAQLJU12_gStateIO);
  if (error) return error;
  // The six timings and the multiplier span two blocks of four bytes, at 112 and 116. The order of
  // arguments is the order in memory, with half_a in the first block and half_b opening the
  // second.
  error = ZDAQLJ_WriteMem(1, 112, full_a, full_b, full_c, half_a);
  if (error) return error;
  return ZDAQLJ_WriteMem(1, 116, half_b, half_c, timeout_multiplier, 0);
}

// Sends up to 18 bytes and receives up to 18 in the same array, which must hold 18 entries
// whatever the counts are, since all of them are overwritten.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Asynch(int32_t port_b, int32_t enable_te, int32_t enable_to,
                                             int32_t enable_delay, int32_t baud_rate, int32_t write_count,
                                             int32_t read_count, int32_t *data) {
  if (serial_number <= ZDAQLJU12_ASYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  if (!data) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  // The counts index the 18 entries and a rate divides: both always checked.
  if (write_count < 0 || write_count > ZDAQLJU12_DATA_ENTRIES || read_count < 0 ||
      read_count > ZDAQLJU12_DATA_ENTRIES || baud_rate <= 0)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  if (is_enabled) {
    int32_t error = zdaqlj_u12_check_data(data, write_count);
    if (error) return zdaqlj_u12_fail(error);
  }
  // Entries beyond the fourth must be in memory before the command starts the transfer.
  // ZDAQLJ_WriteMem has already reported any error, so it is returned as it is.
  int32_t error = zdaqlj_u12_data_to_memory(data, write_count);
  if (error) return error;
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  // The first four entries go in reversed, data[0] into byte 4, with zeros for those beyond
  // write_count.
  for (int i = 0; i < 4; ++i) command[4 - i] = static_cast<uint8_t>(i < write_count ? data[i] : 0);
  command[5] = static_cast<uint8_t>((port_b ? 1 : 0) | (enable_te ? 2 : 0) | (enable_to ? 4 : 0) | (enable_delay ? 8 : 0));
  command[6] = ZDAQLJU12_ASYNCH;
  command[7] = static_cast<uint8_t>(write_count);
  command[8] = static_cast<uint8_t>(read_count);
  // The rate isn't part of the command; it sizes the wait alone. 18 bytes each way at 300 baud are
  // 288 bits, and 288 / 300 * 1250 gives 1200 ms. At 9600 baud the result is 37.5, so the minimum
  // of 1000 ms applies.
  const double bytes_time = (write_count * 8.0 + read_count * 8.0) / baud_rate * 1250;
  const uint32_t timeout = enable_to ? 35000 : static_cast<uint32_t>(std::max(1000.0, bytes_time));
  error = zdaqlj_u12_exchange(command, reply, timeout);
  // Clears the sent bytes before any result is judged, so that after an error the caller can't
  // take them for received ones. Entries beyond read_count keep this value too.
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) data[i] = ZDAQLJ_NO_VALUE;
  if (error) return zdaqlj_u12_fail(error);
  // Several bits may be set at once; the tests run in order of precedence, lines first. After the
  // first three, bit 5 is the one left, and it means a timeout.
  const uint8_t status = reply[5] & 0x3F;
  if (status & 0x07) return zdaqlj_u12_fail(ZDAQLJU12_ASYNCH_LINES);
  if (status & 0x08) return zdaqlj_u12_fail(ZDAQLJU12_ASYNCH_FRAMING);
  if (status & 0x10) return zdaqlj_u12_fail(ZDAQLJU12_ASYNCH_START_BIT);
  if (status) return zdaqlj_u12_fail(ZDAQLJU12_ASYNCH_TIMEOUT);
  if (reply[6] != ZDAQLJU12_ASYNCH || reply[7] != command[7] || reply[8] != command[8])
    return zdaqlj_u12_fail(ZDAQLJU12_RESPONSE_ERROR);
  error = zdaqlj_u12_data_from_reply(reply, data, read_count);
  return error ? error : zdaqlj_u12_fail(0);
}

// Exchanges count bytes in both directions through one array of 18 entries: what is sent is
// replaced by what comes in.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Synch(int32_t mode, int32_t ms_delay, int32_t half_us_delay,
                                            int32_t control_cs, int32_t cs_line, int32_t cs_state,
                                            int32_t configure_d, int32_t count, int32_t *data) {
  if (serial_number <= ZDAQLJU12_SYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  if (!data) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  // The mode, the line and the count pick bits and entries: always checked.
  if (mode < 0 || mode > 3 || cs_line < 0 || cs_line > 7 || count < 1 || count > ZDAQLJU12_DATA_ENTRIES)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  if (is_enabled) {
    int32_t error = zdaqlj_u12_check_data(data, count);
    if (error) return zdaqlj_u12_fail(error);
  }
  int32_t error = zdaqlj_u12_data_to_memory(data, count);
  if (error) return error;
  // Optional, and done before the command so that the lines rest at their idle levels when the
  // transfer begins. Without it the lines must already be configured.
  if (configure_d) {
    uint32_t tris_d = ZDAQLJU12_gTrisD, state_d = ZDAQLJU12_gStateD;
    auto output = [&](int line, bool high) {
      tris_d &= ~(1u << line);
      state_d = high ? (state_d | 1u << line) : (state_d & ~(1u << line));
    };
    tris_d |= 1u << 14;
    // The clock line rests high in modes 0 and 2 and low in modes 1 and 3.
    output(15, mode == 0 || mode == 2);
    output(13, false);
    if (control_cs) output(cs_line, !cs_state);
    error = zdaqlj_u12_set_lines(tris_d, state_d, ZDAQLJU12_gTrisIO, ZDAQLJU12_gStateIO);
    if (error) return error;
  }
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[4 - i] = static_cast<uint8_t>(i < count ? data[i] : 0);
  // The mode is sent as a single set bit, not as a number: mode 2 with the half_us_delay option
  // gives 0x40 + 0x04 = 0x44.
  command[5] = static_cast<uint8_t>((ms_delay ? 0x80 : 0) | (half_us_delay ? 0x40 : 0) | (1u << mode));
  command[6] = ZDAQLJU12_SYNCH;
  command[7] = static_cast<uint8_t>(count);
  command[8] = static_cast<uint8_t>(cs_line | (control_cs ? 0x80 : 0) | (cs_state ? 0x40 : 0));
  error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) data[i] = ZDAQLJ_NO_VALUE;
  if (error) return zdaqlj_u12_fail(error);
  // Each low bit names a line the device reports as wrong; when several are set, the lowest bit
  // decides the code.
  if (reply[5] & 0x01) return zdaqlj_u12_fail(ZDAQLJU12_SYNCH_MOSI);
  if (reply[5] & 0x02) return zdaqlj_u12_fail(ZDAQLJU12_SYNCH_MISO);
  if (reply[5] & 0x04) return zdaqlj_u12_fail(ZDAQLJU12_SYNCH_SCK);
  if (reply[5] & 0x08) return zdaqlj_u12_fail(ZDAQLJU12_SYNCH_CS);
  if (reply[6] != ZDAQLJU12_SYNCH || reply[7] != command[7]) return zdaqlj_u12_fail(ZDAQLJU12_RESPONSE_ERROR);
  error = zdaqlj_u12_data_from_reply(reply, data, count);
  return error ? error : zdaqlj_u12_fail(0);
}

// ---------------------------------------------------------------------------

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_sht_lines(bool data_released, bool clock_high, int32_t *line) {
  // IO0 released: an input, floating high; driven: an output held low.
  // IO1, the clock, is always driven. IO2 and IO3 keep their shadow values.
  const uint32_t tris_io = (ZDAQLJU12_gTrisIO & 0xC) | (data_released ? 1u : 0u);
  // Bit 0 stays 0, so the data line is low whenever it is driven. A high level comes from
  // releasing it, never from driving it.
  const uint32_t state_io = (ZDAQLJU12_gStateIO & 0xC) | (clock_high ? 2u : 0u);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>(ZDAQLJU12_gTrisD >> 8);
  command[2] = static_cast<uint8_t>(ZDAQLJU12_gTrisD);
  command[3] = static_cast<uint8_t>(ZDAQLJU12_gStateD >> 8);
  command[4] = static_cast<uint8_t>(ZDAQLJU12_gStateD);
  command[5] = static_cast<uint8_t>(tris_io << 4 | state_io);
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = 1;
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[1] & 0xDF) != ZDAQLJU12_DIGITAL_IO) error = ZDAQLJU12_RESPONSE_ERROR;
  // Returned without zdaqlj_u12_fail; ZDAQLJ_SHTWriteRead passes the result of the whole software
  // transfer through it once.
  if (error) return error;
  ZDAQLJU12_gTrisIO = tris_io;
  ZDAQLJU12_gStateIO = state_io & 0xC;  // the lines' states end low
  // The level of IO0 is bit 0 of the nibble in reply byte 4, read whatever the direction of the
  // line is.
  if (line) *line = (reply[4] >> 4) & 1;
  return 0;
}

// Plays the sensor's two-wire protocol step by step: optional reset, start, bytes out, optional
// wait, bytes in. Every step is a full exchange with the device, so the order of calls forms the
// waveform. The first error ends it at once.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_sht_software(int32_t wait_measure, int32_t serial_reset,
                                                       int32_t write_count, int32_t read_count, uint8_t *data) {
  int32_t error = 0, line = 0;
  if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
  // Clocks with the data line released until it has read high ten times in a row. One low reading
  // starts the count again, and after 61 cycles without success the reset is given up.
  if (serial_reset) {
    int32_t highs = 0, cycles = 0;
    while (highs < 10) {
      if (++cycles > 61) return ZDAQLJU12_SHT_SERIAL_RESET;
      if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
      // The second call repeats the same levels, so the line is sampled with the clock already
      // high from the step before.
      if ((error = zdaqlj_u12_sht_lines(true, true, &line)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
      highs = line ? highs + 1 : 0;
    }
  }
  // Transmission start.
  if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
  // The start pattern: data falls while the clock is high, the clock goes low and high again, and
  // data rises while the clock is high. Elsewhere in the transfer data changes while the clock is
  // low, which is what sets the start apart.
  if ((error = zdaqlj_u12_sht_lines(false, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(false, false, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(false, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
  for (int32_t n = 0; n < write_count; ++n) {
    // Highest bit first. Data is set with the clock low, held through the high phase and kept
    // until the clock is low again. 0x05 leaves as 0, 0, 0, 0, 0, 1, 0, 1.
    for (int bit = 7; bit >= 0; --bit) {
      const bool one = (data[n] >> bit) & 1;
      if ((error = zdaqlj_u12_sht_lines(one, false, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(one, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(one, false, nullptr)) != 0) return error;
    }
    // Ninth clock: the line is released so the sensor can pull it low as its acknowledgement. The
    // clock is brought low again before the result is judged; a high level means no
    // acknowledgement.
    if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, true, &line)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    if (line) return ZDAQLJU12_SHT_ACK;
  }
  // The sensor pulls the released line low when its measurement is done. The limit is 30 polls,
  // not a fixed time, so the longest wait depends on how long the exchanges take.
  if (wait_measure) {
    bool ready = false;
    for (int i = 0; i < 30 && !ready; ++i) {
      if ((error = zdaqlj_u12_sht_lines(true, false, &line)) != 0) return error;
      ready = line == 0;
    }
    if (!ready) return ZDAQLJU12_SHT_MEASURE_READY;
  }
  for (int32_t n = 0; n < read_count; ++n) {
    uint8_t byte = 0;
    for (int bit = 7; bit >= 0; --bit) {
      if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, true, &line)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
      if (line) byte = static_cast<uint8_t>(byte | 1u << bit);
    }
    // Received bytes overwrite the array from its start, including the command that was sent from
    // there.
    data[n] = byte;
    // After every byte but the last the data line is held low for one clock, which asks for
    // another byte. After the last it stays released, which ends the transfer.
    if (n + 1 < read_count) {
      if ((error = zdaqlj_u12_sht_lines(false, false, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(false, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(false, false, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    } else {
      if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    }
  }
  return 0;
}

// Carries out one sensor transfer, in software or with the device's command. The array needs four
// entries whatever the counts are, as the device path reads and overwrites all four.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHTWriteRead(int32_t software, int32_t wait_measure, int32_t serial_reset,
                                                   int32_t data_rate, int32_t write_count, int32_t read_count,
                                                   uint8_t *data) {
  if (!data || write_count < 0 || write_count > 4 || read_count < 0 || read_count > 4)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  if (software) return zdaqlj_u12_fail(zdaqlj_u12_sht_software(wait_measure, serial_reset, write_count, read_count, data));
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[4 - i] = data[i];
  // Apart from the options, the byte carries the shadow of IO2 and IO3, which the transfer doesn't
  // use: their states in bits 2 and 3, their directions in bits 0 and 1. A data_rate other than 1
  // or 2 sets neither rate bit.
  command[5] = static_cast<uint8_t>((wait_measure ? 0x80 : 0) | (serial_reset ? 0x40 : 0) | (data_rate == 1 ? 0x10 : 0) |
                                    (data_rate == 2 ? 0x20 : 0) | (ZDAQLJU12_gStateIO & 0x0C) |
                                    ((ZDAQLJU12_gTrisIO >> 2) & 3));
  command[6] = ZDAQLJU12_SHT;
  command[7] = static_cast<uint8_t>(write_count);
  command[8] = static_cast<uint8_t>(read_count);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error) return zdaqlj_u12_fail(error);
  if (reply[5] & 0x01) return zdaqlj_u12_fail(ZDAQLJU12_SHT_ACK);
  if (reply[5] & 0x02) return zdaqlj_u12_fail(ZDAQLJU12_SHT_MEASURE_READY);
  if (reply[5] & 0x04) return zdaqlj_u12_fail(ZDAQLJU12_SHT_SERIAL_RESET);
  if (reply[6] != ZDAQLJU12_SHT || reply[7] != command[7] || reply[8] != command[8])
    return zdaqlj_u12_fail(ZDAQLJU12_RESPONSE_ERROR);
  // The reply is reversed like the command: data[0] comes from byte 4.
  for (int i = 0; i < 4; ++i) data[i] = reply[4 - i];
  return zdaqlj_u12_fail(0);
}

// Falls back to the software transfer when the device number is below the level that has the
// sensor command, whatever the caller asked for, and notes a failure of either path.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHTComm(int32_t software, int32_t wait_measure, int32_t serial_reset,
                                              int32_t data_rate, int32_t write_count, int32_t read_count,
                                              uint8_t *data) {
  if (serial_number < ZDAQLJU12_SHT_HARDWARE_FIRMWARE) software = 1;
  int32_t error = ZDAQLJ_SHTWriteRead(software, wait_measure, serial_reset, data_rate, write_count, read_count, data);
  if (error) ZDAQ_note_failure();
  return error;
}

// Measures temperature, humidity or both and converts the counts. Mode 1 stops after the
// temperature. Modes of 2 and above skip that measurement and take *temperature_c as input for the
// humidity compensation; a null pointer then counts as 0 degrees.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHT1X(int32_t software, int32_t mode, int32_t status_register,
                                            float *temperature_c, float *temperature_f, float *humidity) {
  float c_scratch = 0, f_scratch = 0, h_scratch = 0;
  if (!temperature_c) temperature_c = &c_scratch;
  if (!temperature_f) temperature_f = &f_scratch;
  if (!humidity) humidity = &h_scratch;
  if (serial_number < ZDAQLJU12_SHT_HARDWARE_FIRMWARE) software = 1;
  const uint8_t status = static_cast<uint8_t>(status_register);
  const bool fine = status & 1;
  // Shared by both measurements: failed tries for the temperature reduce what is left for the
  // humidity. The temperature succeeds after at most three failures, so at least two tries remain.
  int attempts = 0;
  // One measurement with its retries; the three bytes in `bytes`.
  auto measure = [&](uint8_t what, int most, uint8_t bytes[4]) -> int32_t {
    int32_t error = 0;
    bool reset = false;
    for (int tries = 0; tries < most && attempts < 5; ++tries, ++attempts) {
      memset(bytes, 0, 4);
      // The transfer overwrites the buffer with its reply, so the command byte has to be put back
      // for each try.
      bytes[0] = what;
      error = ZDAQLJ_SHTComm(software, 1, reset ? 1 : 0, 0, 1, 3, bytes);
      // Codes 90 to 92 are the sensor's timing and acknowledgement errors. They are worth another
      // try, this time with the serial reset first; any other error ends the measurement.
      if (error >= ZDAQLJU12_SHT_MEASURE_READY && error <= ZDAQLJU12_SHT_SERIAL_RESET) {
        reset = true;
        continue;
      }
      if (error) return error;
      if (ZDAQLJ_SHTCRC(status, what, bytes) == 0) return 0;
      // On a checksum mismatch the sensor itself is restarted. The pause gives it time to come up,
      // and since the restart returns its status register to the default, a non-zero status is
      // written again before the next try.
      uint8_t command[4] = {ZDAQLJU12_SHT_SOFT_RESET};
      ZDAQLJ_SHTComm(software, 0, 1, 0, 1, 0, command);
      usleep(12000);
      if (status) {
        uint8_t rewrite[4] = {ZDAQLJU12_SHT_WRITE_STATUS, status};
        ZDAQLJ_SHTComm(software, 0, 0, 0, 2, 0, rewrite);
      }
      error = ZDAQLJU12_SHT_CRC;
    }
    return error ? error : ZDAQLJU12_SHT_CRC;
  };
  uint8_t bytes[4];
  if (mode < 2) {
    int32_t error = measure(ZDAQLJU12_SHT_TEMPERATURE, 4, bytes);
    if (error) {
      *temperature_c = *temperature_f = *humidity = ZDAQLJU12_NO_VALUE;
      return zdaqlj_u12_fail(error);
    }
    // Two bytes, high first. 0x19 and 0x64 make 6500; with status bit 0 clear that is 6500 * 0.01
    // - 40 = 25 degrees. With the bit set, a count is worth 0.04, and 1625 gives the same 25.
    const double raw = bytes[0] * 256.0 + bytes[1];
    *temperature_c = static_cast<float>(fine ? raw * 0.04 - 40 : raw * 0.01 - 40);
  }
  *temperature_f = static_cast<float>(*temperature_c * 9.0 / 5.0 + 32);
  if (mode == 1) {
    *humidity = ZDAQLJU12_NO_VALUE;
    return zdaqlj_u12_fail(0);
  }
  int32_t error = measure(ZDAQLJU12_SHT_HUMIDITY, 5, bytes);
  // The temperatures already stored stay valid for the caller; the humidity alone is marked as
  // missing.
  if (error) {
    *humidity = ZDAQLJU12_NO_VALUE;
    return zdaqlj_u12_fail(error);
  }
  const double l = bytes[0] * 256.0 + bytes[1];
  // With status bit 0 clear, a count of 1000 gives -2.8 + 40.5 - 4 = 33.7.
  const double linear = fine ? -0.00072 * l * l + 0.648 * l - 4 : -0.0000028 * l * l + 0.0405 * l - 4;
  // The correction grows with the distance from 25 degrees. For the same count the factor is 0.09,
  // so at 30 degrees 0.45 is added and the humidity is 34.15.
  const double compensation = fine ? 0.01 + 0.00128 * l : 0.01 + 0.00008 * l;
  *humidity = static_cast<float>(linear + (*temperature_c - 25) * compensation);
  return zdaqlj_u12_fail(0);
}
