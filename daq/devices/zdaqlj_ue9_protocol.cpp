/*
 * Turns an acquisition configuration into byte packets for the device, and turns reply bytes back
 * into volts, identity and network settings; moving the packets is left to the caller. Configuring
 * stores the gains and enables by slot, and the later conversions read the same arrays, so a reply
 * has to be decoded under the configuration that asked for it. Slots 0 to 13 are analog inputs,
 * slot 14 is the temperature and slot 15 the supply voltage. Calibration starts from nominal
 * values and is replaced once the three calibration replies are in. Packet builders write their
 * checksums last, when the other bytes are in place.
 */
#include "daq/devices/zdaqlj_ue9_protocol.h"

#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"

namespace {

constexpr uint8_t ZDAQLJ_UE9_EXTENDED = 0xF8;
constexpr uint8_t ZDAQLJ_UE9_READ_CALIBRATION = 0x2A;
constexpr uint32_t ZDAQLJ_UE9_SERIAL_BASE = 268435456;
constexpr uint32_t ZDAQLJ_UE9_OLDEST_GOOD_FIRMWARE = 100036;
constexpr uint8_t ZDAQLJ_UE9_TEMPERATURE_CHANNEL = 133;
constexpr uint8_t ZDAQLJ_UE9_SUPPLY_CHANNEL = 140;
constexpr uint32_t ZDAQLJ_UE9_INPUT_SLOTS = 14;
// A device error in a reply: see the console.
constexpr uint32_t ZDAQLJ_UE9_REPLY_DEVICE_ERROR = 10000;
// A communication backlog this long means the stream must end.
constexpr uint8_t ZDAQLJ_UE9_REPLY_BACKLOG_FULL = 120;

// Holds the packets whose bytes do not depend on an instance. The two-byte ones are written out
// complete: with a single byte after byte 0, checksum8 is that byte itself, hence 0x08, 0x08. A
// change to one of them must therefore edit both bytes, while the others get their checksums in
// the constructor.
struct Zdaqlj_Ue9_Shared_Packets {
  uint8_t soft_reset[4] = {0, 0x99, 0x00, 0x00};
  uint8_t hard_reset[4] = {0, 0x99, 0x01, 0x00};
  uint8_t flush_buffer[2] = {0x08, 0x08};
  uint8_t stream_start[2] = {0xA8, 0xA8};
  uint8_t stream_stop[2] = {0xB0, 0xB0};
  uint8_t read_calibration[3][ZDAQLJ_UE9_CALIBRATION_LENGTH] = {};
  uint8_t read_configuration[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  Zdaqlj_Ue9_Shared_Packets() {
    ZDAQLJ_ue9_set_checksums(soft_reset, sizeof soft_reset);
    ZDAQLJ_ue9_set_checksums(hard_reset, sizeof hard_reset);
    for (uint8_t k = 0; k < 3; ++k) {
      uint8_t *p = read_calibration[k];
      p[1] = ZDAQLJ_UE9_EXTENDED;
      // Byte 2 counts the 16-bit words from byte 6 on: this 8-byte packet has (8 - 6) / 2 = 1, and
      // the 34-byte and 38-byte packets built below carry 14 and 16.
      p[2] = 1;
      p[3] = ZDAQLJ_UE9_READ_CALIBRATION;
      p[6] = 0;
      p[7] = k;
      // For block 2 the 16-bit sum is 2, so bytes 1 to 5 add up to 0xF8 + 0x01 + 0x2A + 0x02 +
      // 0x00 = 0x125, which folds to 0x26 in byte 0.
      ZDAQLJ_ue9_set_checksums(p, ZDAQLJ_UE9_CALIBRATION_LENGTH);
    }
    read_configuration[1] = 0x78;
    read_configuration[2] = 0x10;
    read_configuration[3] = 0x01;
    ZDAQLJ_ue9_set_checksums(read_configuration, ZDAQLJ_UE9_CONFIGURATION_LENGTH);
  }
};

// The function-local static is built once, on first use, even when several threads call. It is
// const and lives until the program ends, so the getters can hand out plain pointers into it.
const Zdaqlj_Ue9_Shared_Packets &zdaqlj_ue9_shared() {
  static const Zdaqlj_Ue9_Shared_Packets packets;
  return packets;
}

// Gains 0 to 3 keep their number and 4 to 7 become 8 to 11: gain 5 gives (5 - 4) | 8 = 9. The
// result fits in four bits, which lets two codes share one byte.
uint8_t zdaqlj_ue9_gain_code(uint32_t gain) { return static_cast<uint8_t>(gain < 4 ? gain : ((gain - 4) | 8) & 0x0F); }

// The casts come before the shifts because a byte of 0x80 or more moved up 24 bits would overflow
// a signed int.
uint32_t zdaqlj_ue9_u32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Bytes 0 to 3 are an unsigned fraction and bytes 4 to 7 a signed whole part. The fraction is
// added even to negative numbers, so -0.25 arrives as whole part -1 with a fraction of about 0.75.
double zdaqlj_ue9_fixed_point(const uint8_t *p) {
  return zdaqlj_ue9_u32(p) / 4294967295.0 + static_cast<int32_t>(zdaqlj_ue9_u32(p + 4));
}

void zdaqlj_ue9_set_text(KOF_String *text, const char *value) {
  if (text) text->KOF_copy_characters_length(value, static_cast<uint32_t>(strlen(value)));
}

}  // namespace

// Folding twice matters when the first fold carries again: a sum of 0x1FF gives 0x01 + 0xFF =
// 0x100, and the second fold turns that into 0x01.
extern "C" uint8_t ZDAQLJ_ue9_checksum8(const uint8_t *packet, uint32_t length) {
  uint32_t s = 0;
  for (uint32_t i = 1; i <= 5 && i < length; ++i) s += packet[i];
  const uint32_t t = (s >> 8) + (s & 0xFF);
  return static_cast<uint8_t>(((t >> 8) + t) & 0xFF);
}

// A packet of exactly 6 bytes has its bytes 4 and 5 zeroed; a shorter one, such as the 4-byte
// resets, has no room for the 16-bit sum and keeps its bytes. A null or empty packet is left
// alone.
extern "C" void ZDAQLJ_ue9_set_checksums(uint8_t *packet, uint32_t length) {
  if (!packet || length == 0) return;
  if (length >= 7) {
    uint32_t sum = 0;
    for (uint32_t i = 6; i < length; ++i) sum += packet[i];
    packet[4] = static_cast<uint8_t>(sum & 0xFF);
    packet[5] = static_cast<uint8_t>((sum >> 8) & 0xFF);
  } else if (length >= 6) {
    packet[4] = packet[5] = 0;
  }
  // This must come last, since bytes 4 and 5 are part of what checksum8 covers.
  packet[0] = ZDAQLJ_ue9_checksum8(packet, length);
}

// Recomputes the sums without touching the packet, so it can be run on a received buffer. Null or
// empty input counts as not holding.
extern "C" uint8_t ZDAQLJ_ue9_checksums_hold(const uint8_t *packet, uint32_t length) {
  if (!packet || length == 0) return 0;
  if (length >= 7) {
    uint32_t sum = 0;
    for (uint32_t i = 6; i < length; ++i) sum += packet[i];
    if (packet[4] != static_cast<uint8_t>(sum & 0xFF) || packet[5] != static_cast<uint8_t>((sum >> 8) & 0xFF))
      return 0;
  }
  return packet[0] == ZDAQLJ_ue9_checksum8(packet, length);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_UE9_Stream_Protocol, ZQ_Root, {}, {})

ZDAQ_DAQ_UE9_Stream_Protocol *ZDAQ_DAQ_UE9_Stream_Protocol::KOF_init() {
  ZQ_Root::KOF_init();
  // Builds the shared packets now, not at the first command.
  zdaqlj_ue9_shared();
  // The null checks let a repeated init keep the strings it already owns, where a plain assignment
  // would leak them.
  if (!unit_id) unit_id = KOF_new_string("");
  if (!firmware_version) firmware_version = KOF_new_string("");
  serial_number = firmware_number = number_of_channels = 0;
  scans_per_read = 1;
  skip = 0;
  for (int i = 0; i < 8; ++i) {
    // Nominal scale until calibration arrives: 65536 counts span 5 V at gain 0, and the span
    // halves with each step, so gain 3 covers 0.625 V.
    analog_input_slopes[i] = 5.0 / static_cast<double>(1u << i) / 65536.0;
    analog_input_offsets[i] = 0;
  }
  // At 819 codes per volt, 5 V gives 4095, the highest code the outputs take.
  dac_slopes[0] = dac_slopes[1] = 819.0;
  dac_offsets[0] = dac_offsets[1] = 0;
  temperature_slope = low_power_temperature_slope = 0.012968;
  temperature_offset = low_power_temperature_offset = 0;
  supply_voltage_slope = 0.00009272;
  supply_voltage_offset = 0;
  memset(output_feedback, 0, sizeof output_feedback);
  output_feedback[1] = ZDAQLJ_UE9_EXTENDED;
  output_feedback[2] = 14;
  output_feedback[3] = 0x00;
  output_feedback[24] = 12;
  output_feedback[25] = 0;
  ZDAQLJ_ue9_set_checksums(output_feedback, ZDAQLJ_UE9_FEEDBACK_LENGTH);
  stream_configuration_length = 12;
  return this;
}

// Releases the two owned strings; voltages and scan_buffer are borrowed and stay with their owner.
ZDAQ_DAQ_UE9_Stream_Protocol::~ZDAQ_DAQ_UE9_Stream_Protocol() {
  if (unit_id) unit_id->KOF_release();
  if (firmware_version) firmware_version->KOF_release();
}

const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_soft_reset_packet() { return zdaqlj_ue9_shared().soft_reset; }
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_hard_reset_packet() { return zdaqlj_ue9_shared().hard_reset; }
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_flush_buffer_packet() { return zdaqlj_ue9_shared().flush_buffer; }
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_start_packet() { return zdaqlj_ue9_shared().stream_start; }
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_stream_stop_packet() { return zdaqlj_ue9_shared().stream_stop; }
// A block number above 2 yields null, which the caller has to check before sending.
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_calibration_packet(uint32_t block) {
  return block < 3 ? zdaqlj_ue9_shared().read_calibration[block] : nullptr;
}
const uint8_t *ZDAQ_DAQ_UE9_Stream_Protocol::get_ZDAQLJ_read_configuration_packet() {
  return zdaqlj_ue9_shared().read_configuration;
}

// The address is in host order, with its top byte printed first. The longest text needs 16 bytes
// with its terminator, so the buffer cannot cut it short.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_write_address_string_address(KOF_String *text, uint32_t address) {
  char dotted[20];
  snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
           address & 0xFF);
  zdaqlj_ue9_set_text(text, dotted);
}

// Gives host order, the form the writing method above expects. Text that does not parse gives 0,
// the same value as an address of four zeros, so a caller cannot tell the two apart.
uint32_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_address_from_string(KOF_String *text) {
  if (!text) return 0;
  const std::string dotted(text->KOF_string_view());
  // The parser reads up to the first zero byte: a text with one inside is
  // not an address, whatever comes before it.
  if (dotted.find('\0') != std::string::npos) return 0;
  struct in_addr parsed;
  if (inet_pton(AF_INET, dotted.c_str(), &parsed) != 1) return 0;
  return ntohl(parsed.s_addr);
}

// Builds the acquisition packet, and for a clocked configuration the stream packet too; sending
// them is up to the unit. An object of another class is ignored and leaves the earlier state in
// place.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) {
  auto *config = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(configuration);
  if (!config) return;
  number_of_channels = config->get_ZDAQ_analog_input_count();
  const uint32_t resolution = config->get_ZDAQ_resolution();
  KOF_Unsigned_Array *gains = config->get_ZDAQ_channel_gains();
  KOF_Unsigned_Array *enables = config->get_ZDAQ_channel_enabled_flags();
  for (uint32_t i = 0; i < ZDAQLJ_UE9_SLOTS; ++i) {
    // The mask keeps the index inside the eight-entry slope and offset tables. Slots past the end
    // of a short or absent array get gain 0 and are disabled.
    gain_indices[i] = gains && i < gains->length ? gains->elements[i] & 7 : 0;
    channel_enables[i] = enables && i < enables->length ? enables->elements[i] : 0;
  }
  KOF_Unsigned_Array *outputs = config->get_ZDAQ_channel_list();
  const uint64_t p = config->get_ZDAQ_scan_interval().nanosecond;
  uint64_t h, clock, decimation;
  uint8_t clock_code;
  // The interval in nanoseconds picks one of four ranges. Short intervals run the scan at the
  // requested rate; longer ones scan at a fixed 10000, 1000 or 100 per second and make up the rest
  // by decimation. For example, 300000 ns gives h = 10000 and decimation 3.
  if (p <= 99999) {
    h = p ? 1000000000 / p : 1000000000;
    clock = 48000000;
    clock_code = 8;
    decimation = 1;
  } else if (p <= 999999) {
    h = 10000;
    clock = 48000000;
    clock_code = 8;
    decimation = p / 100000;
  } else if (p <= 9999999) {
    h = 1000;
    clock = 4000000;
    clock_code = 0;
    decimation = p / 1000000;
  } else {
    h = 100;
    clock = 4000000;
    clock_code = 0;
    decimation = p / 10000000;
  }
  scans_per_read = static_cast<uint32_t>(decimation);
  // Counts the samples in the scans beyond one per read: 4 channels at decimation 3 give 4 * (3 -
  // 1) = 8.
  skip = number_of_channels * (scans_per_read ? scans_per_read - 1 : 0);

  uint8_t *f = acquisition_feedback;
  memset(f, 0, ZDAQLJ_UE9_FEEDBACK_LENGTH);
  f[1] = ZDAQLJ_UE9_EXTENDED;
  f[2] = 0x0E;
  f[3] = 0x00;
  auto *unit_device = dynamic_cast<ZDAQ_DAQ_Unit_Device *>(device);
  // Bytes 6 to 8 are filled only when the device reports changed channels, and the flag is then
  // cleared so that the next configuration leaves them zero. Outputs of 1, 0, 1 set bits 0 and 2,
  // giving 0x05 in byte 8.
  if (config->get_ZDAQ_restart_on_change() == 1 && unit_device && unit_device->get_ZDAQ_channels_changed()) {
    f[6] = 0xFF;
    f[7] = 0xFF;
    for (uint32_t i = 0; i < 8 && outputs && i < outputs->length; ++i)
      if (outputs->elements[i] & 0xFF) f[8] = static_cast<uint8_t>(f[8] | 1u << i);
    unit_device->set_ZDAQ_channels_changed(0);
  }
  f[16] = 0x00;
  f[17] = 0x80;
  f[18] = 0x00;
  f[19] = 0x80;
  for (uint32_t i = 0; i < ZDAQLJ_UE9_SLOTS; ++i) {
    if (!(static_cast<uint64_t>(channel_enables[i]) & 0xFF)) continue;
    // One bit per slot over two bytes: slot 9 sets bit 1 of byte 21.
    f[20 + i / 8] = static_cast<uint8_t>(f[20 + i / 8] | 1u << (i % 8));
  }
  f[22] = ZDAQLJ_UE9_TEMPERATURE_CHANNEL;
  f[23] = ZDAQLJ_UE9_SUPPLY_CHANNEL;
  f[24] = static_cast<uint8_t>(resolution);
  f[25] = 0;
  // The even slot takes the low four bits and the odd slot the high four: gains 1 and 5 have codes
  // 1 and 9 and make 0x91.
  for (uint32_t k = 0; k < 8; ++k)
    f[26 + k] = static_cast<uint8_t>(zdaqlj_ue9_gain_code(gain_indices[2 * k]) |
                                     zdaqlj_ue9_gain_code(gain_indices[2 * k + 1]) << 4);
  ZDAQLJ_ue9_set_checksums(f, ZDAQLJ_UE9_FEEDBACK_LENGTH);

  // Without a clock the earlier stream packet and its length stay as they were.
  if (!config->get_ZDAQ_is_clocked()) return;
  // The stream lists the enabled slots; their count, not the configured
  // number, sizes the packet (so that it never runs past its slots).
  uint8_t *s = stream_configuration;
  memset(s, 0, sizeof stream_configuration);
  // Channel and gain pairs start at byte 12. Sixteen enabled slots end at byte 44, exactly the
  // size of the array.
  uint32_t at = 12;
  for (uint32_t j = 0; j < ZDAQLJ_UE9_SLOTS; ++j) {
    if (channel_enables[j] == 0) continue;
    s[at++] = j < ZDAQLJ_UE9_INPUT_SLOTS ? static_cast<uint8_t>(j)
                                         : (j == 14 ? ZDAQLJ_UE9_TEMPERATURE_CHANNEL : ZDAQLJ_UE9_SUPPLY_CHANNEL);
    s[at++] = zdaqlj_ue9_gain_code(gain_indices[j]);
  }
  // Three enabled slots leave at = 18, so n = 3 and byte 2 becomes 6, the number of words from
  // byte 6 to the end.
  const uint32_t n = (at - 12) / 2;
  s[1] = ZDAQLJ_UE9_EXTENDED;
  s[2] = static_cast<uint8_t>(n + 3);
  s[3] = 0x11;
  s[6] = static_cast<uint8_t>(n);
  s[7] = 12;
  s[8] = 0;
  s[9] = clock_code;
  // Clock ticks per scan, sent in two bytes. At 100 scans per second the 48000000 clock would need
  // 480000 ticks, too many for 16 bits; the 4000000 clock needs 40000, which fits.
  const uint64_t ticks = h ? clock / h : 0;
  s[10] = static_cast<uint8_t>(ticks & 0xFF);
  s[11] = static_cast<uint8_t>((ticks >> 8) & 0xFF);
  stream_configuration_length = at;
  ZDAQLJ_ue9_set_checksums(s, stream_configuration_length);
}

// Fills output_feedback but does not send it. The array must hold two values.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_set_analog_outputs(double *volts) {
  if (!volts) return;
  uint8_t *f = output_feedback;
  f[0] = f[4] = f[5] = 0;
  for (int i = 0; i < 2; ++i) {
    // A NaN fails this comparison as well and is treated like a negative value.
    if (volts[i] >= 0) {
      double code = volts[i] * dac_slopes[i] + dac_offsets[i];
      code = code < 0 ? 0 : code > 4095 ? 4095 : code;  // the DACs take 12 bits
      const auto value = static_cast<uint32_t>(code);
      f[16 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
      // The top four bits of the code share this byte with the 0xC0 flags. With nominal
      // calibration 2.5 V gives 2047.5, cut to 0x7FF, so the two bytes are 0xFF and 0xC7.
      f[17 + 2 * i] = static_cast<uint8_t>((value >> 8) | 0xC0);
    } else {
      f[16 + 2 * i] = f[17 + 2 * i] = 0;
    }
  }
  ZDAQLJ_ue9_set_checksums(f, ZDAQLJ_UE9_FEEDBACK_LENGTH);
}

// Packs the current network fields, so the setters must run first; a later change needs another
// build before the packet is sent.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_build_write_configuration() {
  uint8_t *w = write_configuration;
  memset(w, 0, ZDAQLJ_UE9_CONFIGURATION_LENGTH);
  w[1] = 0x78;
  w[2] = 0x10;
  w[3] = 0x01;
  // The read command has the same bytes 1 to 3 but 0 here.
  w[6] = 0xFF;
  w[7] = 0x00;
  const uint32_t addresses[3] = {local_ip_address, gateway, subnet_mask};
  // Each address takes four bytes, lowest first: the local address from byte 10, the gateway from
  // 14 and the mask from 18. The configuration reply uses the same places.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 4; ++b) w[10 + 4 * a + b] = static_cast<uint8_t>(addresses[a] >> (8 * b));
  w[22] = static_cast<uint8_t>(port_a);
  w[23] = static_cast<uint8_t>(port_a >> 8);
  w[24] = static_cast<uint8_t>(port_b);
  w[25] = static_cast<uint8_t>(port_b >> 8);
  w[26] = 0x00;
  w[27] = 0x09;
  ZDAQLJ_ue9_set_checksums(w, ZDAQLJ_UE9_CONFIGURATION_LENGTH);
}

// Reads up to byte 37, so the whole 38-byte reply must be present.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_read_identity_reply(const uint8_t *reply) {
  if (!reply) return;
  serial_number = (static_cast<uint32_t>(reply[28]) | static_cast<uint32_t>(reply[29]) << 8 |
                   static_cast<uint32_t>(reply[30]) << 16) +
                  ZDAQLJ_UE9_SERIAL_BASE;
  char text[32];
  snprintf(text, sizeof text, "A2-%u", serial_number);
  zdaqlj_ue9_set_text(unit_id, text);
  const uint32_t major = reply[37], minor = reply[36];
  snprintf(text, sizeof text, "%u.%u", major, minor);
  zdaqlj_ue9_set_text(firmware_version, text);
  // Major and minor join into one comparable number: 1.37 becomes 100037 and passes, while 1.36
  // becomes 100036 and brings the warning. The warning does not stop the set-up.
  firmware_number = major * 100000 + minor;
  if (firmware_number <= ZDAQLJ_UE9_OLDEST_GOOD_FIRMWARE)
    fputs("WARNING: Please update your firmware to at least 1.37\n", stderr);
}

void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_read_configuration_reply(const uint8_t *reply) {
  if (!reply) return;
  local_ip_address = zdaqlj_ue9_u32(reply + 10);
  gateway = zdaqlj_ue9_u32(reply + 14);
  subnet_mask = zdaqlj_ue9_u32(reply + 18);
  port_a = static_cast<uint32_t>(reply[22] | reply[23] << 8);
  port_b = static_cast<uint32_t>(reply[24] | reply[25] << 8);
  ZDAQLJ_read_identity_reply(reply);
}

void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_read_calibration_replies(const uint8_t *const *replies) {
  // One missing reply rejects the whole set, so that new constants are not mixed with old ones.
  if (!replies || !replies[0] || !replies[1] || !replies[2]) return;
  // Blocks 0 and 1 hold four gains apiece, as 16-byte pairs of slope and offset. Gain 6 is block
  // 1, g = 2, with its slope at byte 40 and its offset at byte 48.
  for (int block = 0; block < 2; ++block)
    for (int g = 0; g < 4; ++g) {
      const uint8_t *r = replies[block];
      analog_input_slopes[block * 4 + g] = zdaqlj_ue9_fixed_point(r + 8 + 16 * g);
      analog_input_offsets[block * 4 + g] = zdaqlj_ue9_fixed_point(r + 16 + 16 * g);
    }
  const uint8_t *r = replies[2];
  dac_slopes[0] = zdaqlj_ue9_fixed_point(r + 8);
  dac_offsets[0] = zdaqlj_ue9_fixed_point(r + 16);
  dac_slopes[1] = zdaqlj_ue9_fixed_point(r + 24);
  dac_offsets[1] = zdaqlj_ue9_fixed_point(r + 32);
  temperature_slope = zdaqlj_ue9_fixed_point(r + 40);
  temperature_offset = zdaqlj_ue9_fixed_point(r + 48);
  low_power_temperature_slope = zdaqlj_ue9_fixed_point(r + 56);
  low_power_temperature_offset = zdaqlj_ue9_fixed_point(r + 64);
  supply_voltage_slope = zdaqlj_ue9_fixed_point(r + 104);
  supply_voltage_offset = 0;
}

// Clears overvoltage even when there is no reply to convert.
void ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_convert_feedback_reply(const uint8_t *reply) {
  overvoltage = 0;
  if (!reply || !voltages) return;
  uint32_t next = 0;
  // Results are packed without gaps, in slot order: with slots 0, 3 and 14 enabled they land in
  // elements 0, 1 and 2. Values beyond the end of the array are dropped.
  auto put = [&](double value) {
    if (next < voltages->length) voltages->elements[next] = value;
    ++next;
  };
  for (uint32_t j = 0; j < ZDAQLJ_UE9_INPUT_SLOTS; ++j) {
    if (channel_enables[j] == 0) continue;
    // A reading's place depends on its slot, not on which slots are enabled: slot 13 sits at bytes
    // 38 and 39, just before the temperature. At nominal gain 0, a raw 32768 gives 2.5 V.
    const uint32_t raw = static_cast<uint32_t>(reply[12 + 2 * j] | reply[13 + 2 * j] << 8);
    const uint32_t g = gain_indices[j] & 7;
    put(raw * analog_input_slopes[g] + analog_input_offsets[g]);
  }
  if (channel_enables[14] != 0) put((reply[40] | reply[41] << 8) * temperature_slope + temperature_offset);
  if (channel_enables[15] != 0) put((reply[42] | reply[43] << 8) * supply_voltage_slope + supply_voltage_offset);
}

uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_reset_reply(const uint8_t *reply) {
  if (!reply) return 0;
  if (reply[0] == 0x68 && reply[1] == 0x68) return 1;
  fputs("Reset: Unit error code\n", stderr);
  return 0;
}

uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_flush_reply(const uint8_t *reply) {
  if (!reply) return 0;
  // The expected reply repeats the flush command's own two bytes.
  if (reply[0] == 0x08 && reply[1] == 0x08) return 1;
  fputs("Flush buffer: Unit error code\n", stderr);
  return 0;
}

uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_configuration_reply(const uint8_t *reply) {
  if (!reply) return 0;
  if (reply[6] == 0) return 1;
  fprintf(stderr, "Configure Stream: Unit error code %u\n", static_cast<unsigned>(reply[6]));
  error_code = ZDAQLJ_UE9_REPLY_DEVICE_ERROR;
  return 0;
}

// A stream command's reply carries the unit's error code in its third byte.
static uint8_t check_stream_command_reply(const uint8_t *reply, const char *command) {
  if (!reply) return 0;
  if (reply[2] == 0) return 1;
  fprintf(stderr, "%s: Unit error code %u\n", command, static_cast<unsigned>(reply[2]));
  return 0;
}

uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_start_reply(const uint8_t *reply) {
  return check_stream_command_reply(reply, "Stream Start");
}

// A full backlog is signalled by the return value and the console alone; error_code changes only
// for a device error.
uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_data_reply(const uint8_t *reply) {
  if (!reply) return 0;
  if (reply[11] != 0) {
    error_code = ZDAQLJ_UE9_REPLY_DEVICE_ERROR;
    fprintf(stderr, "ERROR: Stream Read: Unit error code %u\n", static_cast<unsigned>(reply[11]));
    return 0;
  }
  if (reply[45] >= ZDAQLJ_UE9_REPLY_BACKLOG_FULL) {
    fputs("ERROR: Stream Read: Comm backlog full, must terminate streaming.\n", stderr);
    return 0;
  }
  return 1;
}

uint8_t ZDAQ_DAQ_UE9_Stream_Protocol::ZDAQLJ_check_stream_clear_reply(const uint8_t *reply) {
  return check_stream_command_reply(reply, "Stream Clear");
}

// A scan need not fill a packet evenly. With slots 0, 1 and 2 enabled, 16 samples make five scans
// and one extra, so a packet begun at slot 0 leaves *slot at 1.
void ZDAQLJ_ue9_store_stream_samples(const ZDAQ_DAQ_UE9_Stream_Protocol *protocol, const uint8_t *packet,
                                     float *samples, uint32_t *count, uint32_t capacity, uint32_t *slot) {
  if (!protocol || !packet || !count || !slot) return;
  uint32_t at = *slot % ZDAQLJ_UE9_SLOTS;
  for (uint32_t k = 0; k < 16; ++k) {
    uint32_t tries = 0;
    // The count of tries bounds the search to one full round, which would otherwise not end with
    // no slot enabled.
    while (protocol->channel_enables[at] == 0 && tries < ZDAQLJ_UE9_SLOTS) {
      at = (at + 1) % ZDAQLJ_UE9_SLOTS;
      ++tries;
    }
    if (tries == ZDAQLJ_UE9_SLOTS) break;  // nothing enabled
    const double raw = packet[12 + 2 * k] | packet[13 + 2 * k] << 8;
    double volts;
    if (at < ZDAQLJ_UE9_INPUT_SLOTS) {
      const uint32_t g = protocol->gain_indices[at] & 7;
      volts = raw * protocol->analog_input_slopes[g] + protocol->analog_input_offsets[g];
    } else if (at == 14) {
      volts = raw * protocol->temperature_slope + protocol->temperature_offset;
    } else {
      volts = raw * protocol->supply_voltage_slope + protocol->supply_voltage_offset;
    }
    // A dropped sample still moves the slot on, which keeps later samples matched to their
    // channels.
    if (samples && *count < capacity) samples[(*count)++] = static_cast<float>(volts);
    at = (at + 1) % ZDAQLJ_UE9_SLOTS;
  }
  *slot = at;
}

// Starting from *last = 0, backlogs of 10, 10, 15, 20 and 0 report the first 10, the 20 and the
// final 0. Values between multiples of 10 leave *last alone.
bool ZDAQLJ_ue9_backlog_report_due(uint32_t largest, uint32_t *last) {
  if (!last) return false;
  const bool due = (largest != 0 && largest % 10 == 0 && largest != *last) || (largest == 0 && *last != 0);
  if (due) *last = largest;
  return due;
}
