// The U12 unit's analog commands: single samples, bursts, the input stream
// and its reads, the analog outputs and the pulse timing calculation.
#include "daq/devices/zdaqlj_u12_unit.h"

#include <math.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaqlj_u12_codec.h"
#include "daq/devices/zdaqlj_u12_unit_internal.h"

// One exchange samples four slots whatever the channel count, and the readings are then folded
// into one, two or four voltages. *io_states works both ways: its value is sent with the command
// and the state from the reply replaces it. With the unit enabled, volts must hold four zeros on
// entry.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AISample(int32_t *io_states, int32_t update_io, int32_t led_on,
                                               int32_t channel_count, const int32_t *channels, const int32_t *gains,
                                               int32_t disable_calibration, int32_t *overvoltage, float *volts) {
  int32_t io_scratch = 0, over_scratch = 0;
  float volts_scratch[4] = {};
  if (!io_states) io_states = &io_scratch;
  if (!overvoltage) overvoltage = &over_scratch;
  if (!volts) volts = volts_scratch;
  if (!channels || !gains) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  if (is_enabled) {
    if (!zdaqlj_u12_all_zero(volts, 4)) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
    for (int i = 0; i < 4; ++i) volts[i] = ZDAQLJU12_NO_VALUE;
    if (channel_count != 1 && channel_count != 2 && channel_count != 4) {
      *io_states = 0;
      *overvoltage = 0;
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_CHANNELS);
    }
  }
  // Failures from here on hand back zeros rather than 9999, so a caller can retry with the same
  // volts array and still pass the all-zero check. The channel count refusal above leaves volts at
  // 9999, and the array must be cleared before the next call.
  auto failed = [&](int32_t error) {
    *io_states = 0;
    *overvoltage = 0;
    for (int i = 0; i < 4; ++i) volts[i] = 0;
    return zdaqlj_u12_fail(error);
  };
  int32_t slot_channels[4], slot_gains[4];
  zdaqlj_u12_slots(channel_count, channels, gains, slot_channels, slot_gains, true);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  const uint8_t echo = zdaqlj_u12_echo_now();
  // Kept apart because *io_states is overwritten by the reply, while the shadow state must take
  // what was sent.
  const int32_t sent_io = *io_states;
  int32_t error = ZDAQLJ_BuildAICommand(ZDAQLJU12_SINGLE, static_cast<uint8_t>((led_on ? 1 : 0) | (update_io ? 2 : 0)),
                                        0, echo, sent_io, slot_channels, slot_gains, command);
  if (error) return failed(error);
  error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error) return failed(error);
  int32_t constants[20];
  zdaqlj_u12_constants(constants);
  int32_t reply_io = 0, over = 0, echo_back = 0, checksum = 0, backlog = 0, iteration = 0;
  float readings[4] = {};
  error = ZDAQLJ_ParseAIResponse(command, reply, disable_calibration, constants, &reply_io, &over, readings, &echo_back,
                                 &checksum, &backlog, &iteration, 0);
  // The echo ties the reply to this command; a reply left over from an earlier one normally
  // carries another byte and is refused here.
  if (error == 0 && echo_back != echo) error = ZDAQLJU12_ECHO_ERROR;
  if (error) return failed(error);
  if (update_io) ZDAQLJU12_gStateIO = static_cast<uint32_t>(sent_io) & 0xF;
  *io_states = reply_io;
  *overvoltage = over;
  // Slots 0 and 1 belong to the first of two channels and slots 2 and 3 to the second, so readings
  // of 1.0, 1.2, 3.0 and 3.2 average to 1.1 and 3.1 before quantising. One channel takes the mean
  // of all four. With the unit disabled, an odd count such as 3 ends in the one-channel branch.
  if (channel_count == 4) {
    for (int i = 0; i < 4; ++i) volts[i] = readings[i];
  } else if (channel_count == 2) {
    volts[0] = zdaqlj_u12_quantised((readings[0] + readings[1]) / 2, slot_channels[0], slot_gains[0]);
    volts[1] = zdaqlj_u12_quantised((readings[2] + readings[3]) / 2, slot_channels[2], slot_gains[2]);
    volts[2] = volts[3] = ZDAQLJU12_NO_VALUE;
  } else {
    volts[0] = zdaqlj_u12_quantised((readings[0] + readings[1] + readings[2] + readings[3]) / 4, slot_channels[0],
                                    slot_gains[0]);
    volts[1] = volts[2] = volts[3] = ZDAQLJU12_NO_VALUE;
  }
  return zdaqlj_u12_fail(0);
}

// Puts the same channel and gain in all four slots and returns the mean of the four readings. It
// builds its own command instead of calling ZDAQLJ_AISample: the LED bit is set, the IO lines are
// not updated, and the shadow state stays as it was.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_analog_in_for_channel_gain_over_voltage_voltage(int32_t channel,
                                                                                           int32_t gain,
                                                                                           int32_t *overvoltage,
                                                                                           float *volts) {
  int32_t over_scratch = 0;
  float volts_scratch = 0;
  if (!overvoltage) overvoltage = &over_scratch;
  if (!volts) volts = &volts_scratch;
  const int32_t channels[4] = {channel, channel, channel, channel};
  const int32_t gains[4] = {gain, gain, gain, gain};
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  const uint8_t echo = zdaqlj_u12_echo_now();
  int32_t error = ZDAQLJ_BuildAICommand(ZDAQLJU12_SINGLE, 1, 0, echo, 0, channels, gains, command);
  if (error == 0) error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  int32_t constants[20];
  zdaqlj_u12_constants(constants);
  int32_t io = 0, over = 0, echo_back = 0, checksum = 0, backlog = 0, iteration = 0;
  float readings[4] = {};
  if (error == 0)
    error = ZDAQLJ_ParseAIResponse(command, reply, 0, constants, &io, &over, readings, &echo_back, &checksum, &backlog,
                                   &iteration, 0);
  if (error == 0 && echo_back != echo) error = ZDAQLJU12_ECHO_ERROR;
  if (error) {
    *overvoltage = 0;
    *volts = 0;
    return zdaqlj_u12_fail(error);
  }
  *overvoltage = over;
  *volts = zdaqlj_u12_quantised((readings[0] + readings[1] + readings[2] + readings[3]) / 4, channel, gain);
  return zdaqlj_u12_fail(0);
}

// Fills replies with count records of ZDAQ_USB_REPORT_BUFFER bytes, by single reports or by
// feature reports that carry several replies at once. The timeout applies to each read, not to the
// whole run. On failure the records already read stay in the buffer and the rest are untouched.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_read_replies(uint8_t *replies, uint32_t count, uint32_t timeout_ms,
                                                       bool one_by_one) {
  if (one_by_one) {
    for (uint32_t r = 0; r < count; ++r) {
      uint8_t in[ZDAQ_USB_REPORT_BUFFER] = {};
      ZDAQ_read_report_timeout_feature(in, timeout_ms, 0);
      if (error_code != 0) return static_cast<int32_t>(error_code);
      memcpy(replies + r * ZDAQ_USB_REPORT_BUFFER, in, ZDAQ_USB_REPORT_BUFFER);
    }
    return 0;
  }
  for (uint32_t block = 0; block < count; block += ZDAQLJU12_REPLIES_PER_FEATURE) {
    usleep(1000);
    uint8_t feature[1 + ZDAQ_USB_FEATURE_LENGTH] = {};
    ZDAQ_read_report_timeout_feature(feature, timeout_ms, 1);
    if (error_code != 0) return static_cast<int32_t>(error_code);
    // The second condition drops surplus replies of the last feature report when count is not a
    // multiple of ZDAQLJU12_REPLIES_PER_FEATURE; without it the copy would run past the caller's
    // buffer.
    for (uint32_t k = 0; k < ZDAQLJU12_REPLIES_PER_FEATURE && block + k < count; ++k) {
      uint8_t *reply = replies + (block + k) * ZDAQ_USB_REPORT_BUFFER;
      // A feature report has one leading byte for the whole block. Giving each reply its own zero
      // byte produces the layout of a single report, so the parser can take either kind.
      reply[0] = 0;
      memcpy(reply + 1, feature + 1 + k * ZDAQ_USB_REPORT_LENGTH, ZDAQ_USB_REPORT_LENGTH);
    }
  }
  return 0;
}

// Sends one burst command, waits, reads all replies, and only then unpacks them. scan_rate is
// in-out and receives the rate the divisor really gives, even if a later step fails. timeout is in
// seconds and applies to each report read. overvoltage receives the number of replies flagged, not
// of scans.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AIBurst(int32_t io_states, int32_t update_io, int32_t led_on,
                                              int32_t channel_count, const int32_t *channels, const int32_t *gains,
                                              float *scan_rate, int32_t disable_calibration, int32_t trigger_io,
                                              int32_t trigger_state, int32_t scan_count, int32_t timeout,
                                              float *volts, int32_t *io_states_out, int32_t *overvoltage,
                                              int32_t transfer_mode) {
  if (!channels || !gains || !scan_rate || !volts || !io_states_out) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  int32_t over_scratch = 0;
  if (!overvoltage) overvoltage = &over_scratch;
  if (is_enabled) {
    // The check and the fill below touch all 4096 states and 16384 voltages however few scans are
    // asked for, so smaller arrays would be overrun. After the fill, an error return can leave
    // 9999 in them, and they must be cleared before another call.
    if (!zdaqlj_u12_all_zero(io_states_out, ZDAQLJU12_MAX_SCANS) || !zdaqlj_u12_all_zero(volts, ZDAQLJU12_MAX_SCANS * 4))
      return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
    for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS; ++i) io_states_out[i] = ZDAQLJ_NO_VALUE;
    for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS * 4; ++i) volts[i] = ZDAQLJU12_NO_VALUE;
    if (timeout < 1) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
    if (channel_count != 1 && channel_count != 2 && channel_count != 4)
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_CHANNELS);
    // The limit is on samples, not scans: four channels allow 1024 scans, one channel allows 4096.
    if (scan_count < 1 || scan_count * channel_count > static_cast<int32_t>(ZDAQLJU12_MAX_SCANS))
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCANS);
  }
  if (transfer_mode < 0 || transfer_mode > 2) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  if (trigger_io < 0 || trigger_io > 4) return zdaqlj_u12_fail(ZDAQLJ_ILLEGAL_AI_COMMAND);
  // Unchecked arguments are still kept within what the arrays hold.
  if (channel_count != 2 && channel_count != 4) channel_count = 1;
  if (scan_count < 1) scan_count = 1;
  if (scan_count * channel_count > static_cast<int32_t>(ZDAQLJU12_MAX_SCANS))
    scan_count = static_cast<int32_t>(ZDAQLJU12_MAX_SCANS) / channel_count;
  if (timeout < 1) timeout = 1;

  uint32_t replies = 16;
  uint8_t size_code = 0xC0;
  zdaqlj_u12_burst_size(scan_count * channel_count, &replies, &size_code);
  if (!(*scan_rate > 0)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  // The sample clock is 6 MHz divided by a whole number. 1000 scans/s on 4 channels gives 1500 and
  // is met exactly; 7000 scans/s on one channel gives 857, and the caller gets back about 7001.17.
  double d = floor(6000000.0 / (static_cast<double>(*scan_rate) * channel_count) + 0.5);
  // 733 is the smallest divisor accepted, about 8185.5 samples/s. Raising 732 lets a request for
  // 8192 samples/s, which rounds to 732, pass at that slightly lower rate.
  if (d == 732) d = 733;
  if (d < 733 || d > 16383) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  const int32_t divisor = static_cast<int32_t>(d);
  *scan_rate = static_cast<float>(6000000.0 / (channel_count * divisor));

  int32_t sample_io = 0, sample_over = 0;
  const int32_t zero_channels[4] = {}, zero_gains[4] = {};
  // Must start as zeros, since ZDAQLJ_AISample refuses a non-zero voltage array while the unit is
  // enabled.
  float sample_volts[4] = {};
  int32_t error = ZDAQLJ_AISample(&sample_io, 0, led_on, 1, zero_channels, zero_gains, 0, &sample_over, sample_volts);
  // Returned as it is because ZDAQLJ_AISample has already recorded the error on the unit. Its
  // readings are not used.
  if (error) return error;

  static const uint8_t trigger_codes[5] = {0, 0, 0x08, 0x10, 0x18};
  const uint8_t byte5 = static_cast<uint8_t>(size_code + trigger_codes[trigger_io] + (trigger_state ? 4 : 0) +
                                             (led_on ? 1 : 0) + (update_io ? 2 : 0));
  // The divisor is at most 16383, so its high byte is at most 0x3F and leaves bits 0x40 and 0x80
  // free for the two flags. A higher divisor limit would corrupt them.
  uint8_t byte7 = static_cast<uint8_t>(divisor >> 8);
  if (trigger_io >= 1) byte7 = static_cast<uint8_t>(byte7 + 0x40);
  // This bit must agree with the way the replies are read below: an odd transfer mode leaves it
  // clear and reads single reports, an even one sets it and reads feature reports.
  if (!(transfer_mode & 1)) byte7 = static_cast<uint8_t>(byte7 + 0x80);
  int32_t slot_channels[4], slot_gains[4];
  zdaqlj_u12_slots(channel_count, channels, gains, slot_channels, slot_gains, false);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  error = ZDAQLJ_BuildAICommand(ZDAQLJU12_BURST, byte5, byte7, static_cast<uint8_t>(divisor & 0xFF), io_states,
                                slot_channels, slot_gains, command);
  if (error) return zdaqlj_u12_fail(error);
  ZDAQ_write_report(command);
  if (error_code != 0) return zdaqlj_u12_fail(static_cast<int32_t>(error_code));
  // Uses the rate actually reached: 1024 replies at 4000 samples/s wait 256 ms. Any time needed
  // beyond that is covered by the timeout of the reads.
  const double wait_ms = floor(replies * 1000.0 / (channel_count * static_cast<double>(*scan_rate)));
  usleep(static_cast<useconds_t>(wait_ms * 1000 + 2));

  std::vector<uint8_t> raw(replies * ZDAQ_USB_REPORT_BUFFER);
  error = zdaqlj_u12_read_replies(raw.data(), replies, static_cast<uint32_t>(timeout) * 1000, transfer_mode & 1);
  if (error) {
    if (transfer_mode & 1) {
      // Any command ends the burst on the device.
      command[6] = ZDAQLJU12_READ_MEMORY;
      command[7] = 0;
      command[8] = 0x10;
      uint8_t reply[ZDAQ_USB_REPORT_BUFFER];
      // The outcome of this exchange is ignored on purpose of reporting: the error of the failed
      // read is the one recorded and returned below.
      zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
    }
    return zdaqlj_u12_fail(error);
  }
  int32_t constants[20];
  zdaqlj_u12_constants(constants);
  // Iteration numbers run from 0 to 6 and wrap, so starting from 6 makes 0 the number expected in
  // the first reply. A gap means a lost reply, and the scans after it would be shifted in time.
  int32_t previous = 6;
  int32_t over_count = 0;
  // A reply holds four readings, which makes 4, 2 or 1 scans. The clamp of channel_count to 1, 2
  // or 4 above keeps this division exact.
  const uint32_t scans_per_reply = 4 / static_cast<uint32_t>(channel_count);
  uint32_t scan = 0;
  for (uint32_t r = 0; r < replies; ++r) {
    int32_t io = 0, over = 0, echo = 0, checksum = 0, backlog = 0, iteration = 0;
    float readings[4] = {};
    error = ZDAQLJ_ParseAIResponse(command, raw.data() + r * ZDAQ_USB_REPORT_BUFFER, disable_calibration, constants,
                                   &io, &over, readings, &echo, &checksum, &backlog, &iteration, 0);
    if (error) return zdaqlj_u12_fail(error);
    if (over) ++over_count;
    if (checksum) return zdaqlj_u12_fail(ZDAQLJU12_CHECKSUM_ERROR);
    const int32_t expected = previous == 6 ? 0 : previous + 1;
    if (iteration != expected) return zdaqlj_u12_fail(ZDAQLJU12_SEQUENCE_ERROR);
    previous = iteration;
    for (uint32_t k = 0; k < scans_per_reply && scan < ZDAQLJU12_MAX_SCANS; ++k, ++scan) {
      float *row = volts + scan * 4;
      for (int slot = 0; slot < 4; ++slot) row[slot] = ZDAQLJU12_NO_VALUE;
      // The burst may deliver more scans than were asked for; rows past scan_count are set to 9999
      // instead of showing the surplus.
      if (scan >= static_cast<uint32_t>(scan_count)) {
        io_states_out[scan] = ZDAQLJ_NO_VALUE;
        continue;
      }
      // Readings lie scan after scan: with 2 channels, the second scan of a reply takes readings 2
      // and 3. All scans of one reply share its single IO state.
      for (uint32_t c = 0; c < static_cast<uint32_t>(channel_count); ++c) row[c] = readings[k * channel_count + c];
      io_states_out[scan] = io;
    }
  }
  *overvoltage = over_count;
  return zdaqlj_u12_fail(0);
}

// Starts continuous sampling and records what ZDAQLJ_AIStreamRead needs to decode the replies. The
// stream fields change only after the command has been written, so a refused start leaves them
// alone. scan_rate is in-out, as for a burst.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AIStreamStart(int32_t io_states, int32_t update_io, int32_t led_on,
                                                    int32_t channel_count, const int32_t *channels,
                                                    const int32_t *gains, float *scan_rate,
                                                    int32_t disable_calibration, int32_t transfer_mode,
                                                    int32_t count_mode) {
  if (!channels || !gains || !scan_rate) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  if (is_enabled) {
    if ((channel_count != 1 && channel_count != 2 && channel_count != 4) || (count_mode && channel_count != 4))
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_CHANNELS);
    const double samples = static_cast<double>(channel_count) * *scan_rate;
    if (!(samples >= 200 && samples <= 1200)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  }
  if (transfer_mode != 0 && transfer_mode != 2) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  // One stream at a time per unit: a second start would reset the sequence and the saved scans
  // under the running one.
  if (stream_marker != -1) return zdaqlj_u12_fail(ZDAQLJU12_TOO_MANY_STREAMS);
  if (channel_count != 2 && channel_count != 4) channel_count = 1;
  if (!(*scan_rate > 0)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  // The accepted 200 to 1200 samples/s give divisors from 30000 down to 5000. Here the divisor
  // fills both bytes completely, with no flag bits in the high one. The wider bound below protects
  // the two-byte split when the unit is disabled.
  const double d = floor(6000000.0 / (channel_count * static_cast<double>(*scan_rate)) + 0.5);
  if (d < 1 || d > 0xFFFF) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  const int32_t divisor = static_cast<int32_t>(d);
  *scan_rate = static_cast<float>(6000000.0 / (channel_count * divisor));

  uint8_t base;
  if (count_mode) {
    if (firmware_version_number <= 0.1f) return 0;
    if (firmware_version_number < 1.029f) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
    base = 0xC0;
  } else {
    int32_t sample_io = 0, sample_over = 0;
    const int32_t zero_channels[4] = {}, zero_gains[4] = {};
    float sample_volts[4] = {};
    int32_t error = ZDAQLJ_AISample(&sample_io, 0, led_on, 1, zero_channels, zero_gains, 0, &sample_over, sample_volts);
    if (error) return error;
    base = 0x80;
  }
  usleep(1000);
  int32_t slot_channels[4], slot_gains[4];
  // Count mode asks for the slot layout of one channel, while stream_channel_count keeps the
  // caller's count, 4 when validated, so that reads still unpack four values per scan.
  if (count_mode)
    zdaqlj_u12_slots(1, channels, gains, slot_channels, slot_gains, false);
  else
    zdaqlj_u12_slots(channel_count, channels, gains, slot_channels, slot_gains, false);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  int32_t error = ZDAQLJ_BuildAICommand(ZDAQLJU12_STREAM, static_cast<uint8_t>(base | (led_on ? 1 : 0) | (update_io ? 2 : 0)),
                                        static_cast<uint8_t>(divisor >> 8), static_cast<uint8_t>(divisor & 0xFF),
                                        io_states, slot_channels, slot_gains, command);
  if (error) return zdaqlj_u12_fail(error);
  ZDAQ_write_report(command);
  if (error_code != 0) return zdaqlj_u12_fail(static_cast<int32_t>(error_code));
  const auto *record = static_cast<const int64_t *>(private_buffer);
  // -1 is reserved for "no stream", so a missing buffer or a record holding -1 becomes 0;
  // otherwise the running stream would look stopped.
  stream_marker = record && record[0] != -1 ? record[0] : 0;
  // Drops scans left from an earlier stream, which the next read would otherwise return first. The
  // iteration is set to 6 so that the first reply must carry 0.
  saved_scan_count = 0;
  last_iteration = 6;
  stream_disable_calibration = disable_calibration;
  stream_count_mode = count_mode;
  stream_channel_count = channel_count;
  // The laid-out slots are kept, not the caller's channel list, because reads rebuild the gain and
  // channel bytes of the command from them.
  for (int i = 0; i < 4; ++i) {
    stream_channels[i] = slot_channels[i];
    stream_gains[i] = slot_gains[i];
  }
  stream_scan_rate = *scan_rate;
  return zdaqlj_u12_fail(0);
}

// Returns scan_count scans, first from those saved by the previous read and then from the device.
// Refused arguments leave the stream running, but any failure while reading or decoding stops it,
// and it must then be started again. overvoltage counts flagged scans and backlog is that of the
// last scan returned.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AIStreamRead(int32_t scan_count, int32_t timeout, float *volts,
                                                   int32_t *io_states_out, int32_t *, int32_t *backlog,
                                                   int32_t *overvoltage) {
  if (!volts || !io_states_out) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  if (stream_marker == -1 || stream_channel_count < 1) return zdaqlj_u12_fail(ZDAQLJU12_NO_STREAM);
  const int32_t channels = stream_channel_count;
  if (is_enabled) {
    if (timeout < 1) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
    if (!zdaqlj_u12_all_zero(io_states_out, ZDAQLJU12_MAX_SCANS)) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
    for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS; ++i) io_states_out[i] = ZDAQLJ_NO_VALUE;
    if (scan_count < 1 || channels * scan_count > static_cast<int32_t>(ZDAQLJU12_MAX_SCANS))
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCANS);
  }
  // Unlike the state array, the voltages are checked and filled even when the unit is disabled, so
  // they must always come in as 16384 zeros.
  if (!zdaqlj_u12_all_zero(volts, ZDAQLJU12_MAX_SCANS * 4)) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS * 4; ++i) volts[i] = ZDAQLJU12_NO_VALUE;
  if (scan_count < 1) scan_count = 1;
  if (channels * scan_count > static_cast<int32_t>(ZDAQLJU12_MAX_SCANS))
    scan_count = static_cast<int32_t>(ZDAQLJU12_MAX_SCANS) / channels;
  if (timeout < 1) timeout = 1;

  // Each gathered scan is seven floats: four voltages, the IO state, the overvoltage flag and the
  // backlog in scans. saved_scans uses the same layout, so scans are copied between the two as
  // blocks.
  const uint32_t values = ZDAQLJU12_SAVED_SCAN_VALUES;
  // Scans gathered: the saved ones first.
  std::vector<float> scans(static_cast<size_t>(saved_scan_count) * values);
  if (saved_scan_count) memcpy(scans.data(), saved_scans, scans.size() * sizeof(float));
  const uint32_t asked = static_cast<uint32_t>(scan_count);
  // The stream is stopped first and error_code is set last, so nothing the stop leaves there can
  // replace the real cause.
  auto fail = [&](int32_t error) {
    ZDAQ_perform_stop_analog_input_stream();
    ZDAQ_note_failure();
    error_code = static_cast<uint32_t>(error);
    return error;
  };
  // When the saved scans are enough, the device is not read and the timeout plays no part.
  if (scans.size() / values < asked) {
    const uint32_t needed = asked - static_cast<uint32_t>(scans.size() / values);
    // Readings are rounded up to whole replies, then replies to whole feature reports, since each
    // pass reads one full report. Seven missing scans on 2 channels are 14 readings, hence 4
    // replies before the second rounding. The surplus is saved at the end.
    uint32_t replies = (static_cast<uint32_t>(channels) * needed + 3) / 4;
    replies = (replies + ZDAQLJU12_REPLIES_PER_FEATURE - 1) / ZDAQLJU12_REPLIES_PER_FEATURE * ZDAQLJU12_REPLIES_PER_FEATURE;
    int32_t constants[20];
    zdaqlj_u12_constants(constants);
    uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
    // This command is never sent; the parser gets it for the channel and gain bytes that turn raw
    // readings into volts.
    for (int i = 0; i < 4; ++i) ZDAQLJ_BuildGainMuxCommand(stream_channels[i], stream_gains[i], &command[1 + i]);
    const double started = zdaqlj_u12_clock_ms();
    double start_time = started;
    const uint32_t scans_per_reply = 4 / static_cast<uint32_t>(channels);
    for (uint32_t block = 0; block < replies; block += ZDAQLJU12_REPLIES_PER_FEATURE) {
      uint8_t raw[ZDAQLJU12_REPLIES_PER_FEATURE * ZDAQ_USB_REPORT_BUFFER];
      int32_t error = zdaqlj_u12_read_replies(raw, ZDAQLJU12_REPLIES_PER_FEATURE, ZDAQLJU12_REPLY_TIMEOUT_MS, false);
      if (error) return fail(error);
      for (uint32_t r = 0; r < ZDAQLJU12_REPLIES_PER_FEATURE; ++r) {
        int32_t io = 0, over = 0, echo = 0, checksum = 0, reply_backlog = 0, iteration = 0;
        float readings[4] = {};
        error = ZDAQLJ_ParseAIResponse(command, raw + r * ZDAQ_USB_REPORT_BUFFER, stream_disable_calibration, constants,
                                       &io, &over, readings, &echo, &checksum, &reply_backlog, &iteration,
                                       stream_count_mode);
        if (error) return fail(error);
        // last_iteration is a member, so the sequence is also checked across separate read calls.
        const int32_t expected = last_iteration == 6 ? 0 : last_iteration + 1;
        if (iteration != expected) return fail(ZDAQLJU12_SEQUENCE_ERROR);
        last_iteration = iteration;
        // A checksum error together with a backlog is reported as an overflow of the device, and
        // without one as plain damage to the reply.
        if (checksum) return fail(reply_backlog ? ZDAQLJU12_DEVICE_OVERFLOW : ZDAQLJU12_CHECKSUM_ERROR);
        for (uint32_t k = 0; k < scans_per_reply; ++k) {
          float scan[ZDAQLJU12_SAVED_SCAN_VALUES];
          for (int slot = 0; slot < 4; ++slot) scan[slot] = ZDAQLJU12_NO_VALUE;
          for (uint32_t c = 0; c < static_cast<uint32_t>(channels); ++c) scan[c] = readings[k * channels + c];
          scan[4] = static_cast<float>(io);
          scan[5] = static_cast<float>(over);
          // Converts the backlog to scans at four readings per reply: 10 on 2 channels gives 20.
          scan[6] = static_cast<float>(reply_backlog * 4 / channels);
          scans.insert(scans.end(), scan, scan + values);
        }
      }
      usleep(1000);
      // With the pause in zdaqlj_u12_read_replies, each block takes at least 62 ms, which counts
      // against the timeout.
      usleep(60000);
      const double now = zdaqlj_u12_clock_ms();
      // A clock reading below the start means the clock has wrapped or been set back; the
      // measurement restarts from there instead of using a negative time.
      if (now < start_time) start_time = now;
      if (now - start_time > timeout * 1000.0) return fail(ZDAQLJU12_STREAM_TIMEOUT);
    }
  }
  int32_t over_count = 0;
  int32_t last_backlog = 0;
  for (uint32_t s = 0; s < asked && s < scans.size() / values; ++s) {
    const float *scan = scans.data() + s * values;
    for (int slot = 0; slot < 4; ++slot) volts[s * 4 + slot] = scan[slot];
    io_states_out[s] = static_cast<int32_t>(scan[4]);
    if (scan[5] != 0) ++over_count;
    last_backlog = static_cast<int32_t>(scan[6]);
  }
  const uint32_t total = static_cast<uint32_t>(scans.size() / values);
  // The limit matches the 64 scans that saved_scans holds. With 5 scans saved and 3 asked for, the
  // last 2 move to the front and are returned first by the next read.
  const uint32_t left = total > asked ? std::min<uint32_t>(total - asked, ZDAQLJU12_SAVED_SCANS) : 0;
  if (left) memcpy(saved_scans, scans.data() + static_cast<size_t>(asked) * values, left * values * sizeof(float));
  saved_scan_count = left;
  if (backlog) *backlog = last_backlog;
  if (overvoltage) *overvoltage = over_count;
  return zdaqlj_u12_fail(0);
}

// Sets both analog outputs and, if asked, the digital lines, and reads the line states and counter
// back in the same exchange. Null state pointers stand for 0, so with update_digital set those
// lines are sent as 0.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AOUpdate(int32_t d_directions, int32_t io_directions, int32_t *d_states,
                                               int32_t *io_states, float ao0, float ao1, int32_t update_digital,
                                               int32_t reset_counter, uint32_t *count) {
  int32_t scratch[2] = {};
  if (!d_states) d_states = &scratch[0];
  if (!io_states) io_states = &scratch[1];
  // A negative voltage means "keep": the last value sent successfully goes out again, because the
  // command carries both outputs.
  if (ao0 < 0) ao0 = ZDAQLJU12_gAO0;
  if (ao1 < 0) ao1 = ZDAQLJU12_gAO1;
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  int32_t error = ZDAQLJ_BuildAOCommand(d_directions, io_directions, *d_states, *io_states, update_digital,
                                        reset_counter, ao0, ao1, command);
  if (error) return zdaqlj_u12_fail(error);
  error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error) return zdaqlj_u12_fail(error);
  ZDAQLJU12_gAO0 = ao0;
  ZDAQLJU12_gAO1 = ao1;
  if (update_digital) {
    // Callers set a bit for an output, the device for an input, so the bits are flipped:
    // directions 0x0003 are stored as 0xFFFC.
    ZDAQLJU12_gTrisD = static_cast<uint32_t>(d_directions ^ 0xFFFF) & 0xFFFF;
    ZDAQLJU12_gTrisIO = static_cast<uint32_t>(io_directions ^ 0xF) & 0xF;
    ZDAQLJU12_gStateD = static_cast<uint32_t>(*d_states) & 0xFFFF;
    ZDAQLJU12_gStateIO = static_cast<uint32_t>(*io_states) & 0xF;
  }
  // Checked after the shadow state is updated, so this error leaves the new values in place there
  // while the caller's states and count are not written.
  if (reply[1] & 0x80) return zdaqlj_u12_fail(ZDAQLJU12_RESPONSE_ERROR);
  *d_states = reply[2] << 8 | reply[3];
  *io_states = reply[4] >> 4;
  // The counter arrives high byte first: bytes 0, 0, 1, 2 give 258.
  if (count)
    *count = static_cast<uint32_t>(reply[5]) << 24 | static_cast<uint32_t>(reply[6]) << 16 |
             static_cast<uint32_t>(reply[7]) << 8 | reply[8];
  return zdaqlj_u12_fail(0);
}

// Tries the pairs of b and c from 1 to 255 and keeps the one whose frequency is closest to the
// asked one without being below it. 1000 Hz gives b 12 and c 2, and *frequency returns about
// 1000.33. The arguments are written only on success.
int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOutCalc(float *frequency, int32_t *time_b, int32_t *time_c) {
  if (!frequency || !time_b || !time_c) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  const float asked = *frequency;
  if (is_enabled && !(asked >= 0.763f && asked <= 28436.0f)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  float best = -1, best_difference = 0;
  int32_t best_b = 1, best_c = 1;
  for (int32_t b = 1; b <= 255; ++b) {
    for (int32_t c = 1; c <= 255; ++c) {
      const float reached = static_cast<float>(1000000.0 / ((c * 5 + 85 + b * 121 * c) / 3.0));
      // For a fixed b the frequency falls as c grows, so once it is below the asked value no later
      // c can qualify.
      if (reached < asked) break;
      const float difference = fabsf(reached - asked);
      // The strict comparison keeps the first of equally close pairs, the one with the smaller b.
      if (best < 0 || difference < best_difference) {
        best = reached;
        best_difference = difference;
        best_b = b;
        best_c = c;
      }
    }
  }
  // No pair was fast enough, even the shortest timing with b and c both 1.
  if (best < 0) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  *frequency = best;
  *time_b = best_b;
  *time_c = best_c;
  return zdaqlj_u12_fail(0);
}
