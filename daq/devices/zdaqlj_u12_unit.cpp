// The U12 unit over USB: its service, the unit's life (finding the device,
// configuring it from the archived attributes, the time steps and the
// stream of analog input) and the error texts. The device's commands are in
// zdaqlj_u12_unit_lines.cpp (digital lines, counter, memory),
// zdaqlj_u12_unit_analog.cpp (analog input and output) and
// zdaqlj_u12_unit_serial.cpp (pulses, serial links and the SHT sensors).
#include "daq/devices/zdaqlj_u12_unit.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaqlj_u12_codec.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "daq/devices/zdaqlj_u12_unit_internal.h"

namespace {

// The codes have gaps, so each text carries its own code and is found by search, not by position.
struct Zdaqlj_Error_Text {
  uint32_t code;
  const char *text;
};

const Zdaqlj_Error_Text zdaqlj_u12_error_texts[] = {
    {0, "ZQI-USB1: No error"},
    {1, "ZQI-USB1: Unknown error"},
    {3, "ZQI-USB1: Device N not found"},
    {4, "ZQI-USB1: Set USB buffer error"},
    {5, "ZQI-USB1: Open handle error"},
    {6, "ZQI-USB1: Close handle error"},
    {7, "ZQI-USB1: Invalid ID"},
    {8, "ZQI-USB1: Invalid array size or value"},
    {9, "ZQI-USB1: Invalid power index"},
    {10, "ZQI-USB1: FCDD size too big"},
    {11, "ZQI-USB1: HVC size too big"},
    {12, "ZQI-USB1: Read error"},
    {13, "ZQI-USB1: Read timeout error"},
    {14, "ZQI-USB1: Write error"},
    {15, "ZQI-USB1: Turbo error"},
    {16, "ZQI-USB1: Illegal channel index"},
    {17, "ZQI-USB1: Illegal gain index"},
    {18, "ZQI-USB1: Illegal AI command"},
    {19, "ZQI-USB1: Illegal AO command"},
    {20, "ZQI-USB1: Bits out of range"},
    {21, "ZQI-USB1: Illegal number of channels"},
    {22, "ZQI-USB1: Illegal scan rate"},
    {23, "ZQI-USB1: Illegal number of samples"},
    {24, "ZQI-USB1: AI response error"},
    {25, "ZQI-USB1: Device RAM checksum error"},
    {26, "ZQI-USB1: AI sequence error"},
    {27, "ZQI-USB1: Maximum number of streams reached"},
    {28, "ZQI-USB1: AI stream start error"},
    {29, "ZQI-USB1: PC buffer overflow"},
    {30, "ZQI-USB1: Device buffer overflow"},
    {31, "ZQI-USB1: Stream read timeout"},
    {32, "ZQI-USB1: Illegal number of scans"},
    {33, "ZQI-USB1: No stream was found"},
    {40, "ZQI-USB1: Illegal input"},
    {41, "ZQI-USB1: Echo error"},
    {42, "ZQI-USB1: Data echo error"},
    {43, "ZQI-USB1: Response error"},
    {44, "ZQI-USB1: Asynch timeout error"},
    {45, "ZQI-USB1: Asynch start bit error"},
    {46, "ZQI-USB1: Asynch framing error"},
    {47, "ZQI-USB1: Asynch digital I/O state or tris error"},
    {48, "ZQI-USB1: Caps error"},
    {49, "ZQI-USB1: Caps error"},
    {50, "ZQI-USB1: Caps error"},
    {51, "ZQI-USB1: HID number caps error"},
    {52, "ZQI-USB1: HID get attributes warning"},
    {57, "ZQI-USB1: Wrong firmware version error"},
    {58, "ZQI-USB1: Digital I/O state or tris error"},
    {64, "ZQI-USB1: Could not claim all devices"},
    {65, "ZQI-USB1: Error releasing all devices"},
    {66, "ZQI-USB1: Could not claim device"},
    {67, "ZQI-USB1: Error releasing device"},
    {68, "ZQI-USB1: Claimed abandoned device"},
    {69, "ZQI-USB1: Local ID -1 thread stopped"},
    {70, "ZQI-USB1: Stop thread timeout"},
    {71, "ZQI-USB1: Thread termination failed"},
    {72, "ZQI-USB1: Feature handle creation failed"},
    {73, "ZQI-USB1: Mutex creation failed"},
    {80, "ZQI-USB1: Synch CS state or tris error"},
    {81, "ZQI-USB1: Synch SCK tris error"},
    {82, "ZQI-USB1: Synch MISO tris error"},
    {83, "ZQI-USB1: Synch MOSI tris error"},
    {89, "ZQI-USB1: SHT1X communication error - CRC"},
    {90, "ZQI-USB1: SHT1X communication error - MeasReady"},
    {91, "ZQI-USB1: SHT1X communication error - ACK"},
    {92, "ZQI-USB1: SHT1X serial reset error"},
    {100, "ZQI-USB1: Pin name not recognized."},
    {101, "ZQI-USB1: Gain values not allowed on single ended inputs."},
    {102, "ZQI-USB1: A Dx output pin is overloaded!"},
    {103, "ZQI-USB1: Call start sample before read sample."},
    {104, "ZQI-USB1: Call start sample before stop sample."},
    {105, "ZQI-USB1: Already streaming. Call stop then start."},
    {10000, "ZQI-USB1: See system console for error message."},
};

// The length is measured here and the characters are not copied, so the text passed in must
// outlive the result. The callers pass literals.
KOF_C_String zdaqlj_u12_text(const char *text) { return KOF_C_String{text, static_cast<uint32_t>(strlen(text))}; }

void zdaqlj_u12_now(int64_t *seconds, int64_t *milliseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  *seconds = now.tv_sec;
  *milliseconds = now.tv_usec / 1000;
}

}  // namespace

// Wall-clock time in whole milliseconds; the division drops the microseconds. It can jump when the
// system clock is set.
double zdaqlj_u12_clock_ms() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  return static_cast<double>(now.tv_sec) * 1000.0 + now.tv_usec / 1000;
}

uint8_t zdaqlj_u12_echo_now() {
  int64_t seconds, milliseconds;
  zdaqlj_u12_now(&seconds, &milliseconds);
  return ZDAQLJ_echo_for_time(seconds, milliseconds);
}

// Spreads one, two or four channels over the four slots a command has. Channels {5, 6} become 5,
// 6, 5, 6, or 5, 5, 6, 6 when pairs is set. A count other than 2 or 4, 3 included, repeats the
// first channel in all slots.
void zdaqlj_u12_slots(int32_t channel_count, const int32_t *channels, const int32_t *gains, int32_t slot_channels[4],
                      int32_t slot_gains[4], bool pairs) {
  static const int one[4] = {0, 0, 0, 0};
  static const int two_interleaved[4] = {0, 1, 0, 1};
  static const int two_pairs[4] = {0, 0, 1, 1};
  static const int four[4] = {0, 1, 2, 3};
  const int *map = channel_count == 4 ? four : channel_count == 2 ? (pairs ? two_pairs : two_interleaved) : one;
  for (int i = 0; i < 4; ++i) {
    slot_channels[i] = channels[map[i]];
    slot_gains[i] = gains[map[i]];
  }
}

// Gives the voltage the converter's nearest count stands for, by a round trip through the codec.
// On channel 0, 0.003 V becomes count 2049 and returns as about 0.00488 V. An illegal channel or
// gain hands the input back unchanged.
float zdaqlj_u12_quantised(float volts, int32_t channel, int32_t gain) {
  int32_t bits = 0;
  float out = volts;
  if (ZDAQLJ_VoltsToBits(channel, gain, &bits, volts) == 0) ZDAQLJ_BitsToVolts(channel, gain, bits, &out);
  return out;
}

// Picks the smallest burst that holds the samples at four per reply. 1500 samples exceed 1024 and
// not 2048, so 512 replies are used, room for 2048. Requests above 4096 still get the largest
// size, 1024 replies.
void zdaqlj_u12_burst_size(int32_t samples, uint32_t *replies, uint8_t *code) {
  struct Step {
    int32_t above;
    uint32_t replies;
    uint8_t code;
  };
  // Ordered from large to small because the first limit exceeded wins. The code rises by 0x20 each
  // time the size halves, which continues to 0xC0 for the 16 replies below.
  static const Step steps[] = {{2048, 1024, 0x00}, {1024, 512, 0x20}, {512, 256, 0x40},
                               {256, 128, 0x60},   {128, 64, 0x80},   {64, 32, 0xA0}};
  for (const Step &s : steps)
    if (samples > s.above) {
      *replies = s.replies;
      *code = s.code;
      return;
    }
  *replies = 16;
  *code = 0xC0;
}

// An empty list counts as all zero. The comparison is exact, so a tiny reading or one that is not
// a number makes the answer false.
bool zdaqlj_u12_all_zero(const float *values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (values[i] != 0) return false;
  return true;
}

bool zdaqlj_u12_all_zero(const int32_t *values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (values[i] != 0) return false;
  return true;
}


// The low byte of the time in milliseconds, computed without a large product: 1000 leaves 232 when
// divided by 256. 3 s and 5 ms give 5 + 696 = 701, low byte 189, the same as for 3005.
uint8_t ZDAQLJ_echo_for_time(int64_t seconds, int64_t milliseconds) {
  return static_cast<uint8_t>((milliseconds % 1000 + 232 * (seconds % 256)) & 0xFF);
}

// The midpoint of two clock readings. A second reading below the first is taken as one wrap of a
// 32-bit counter: 4294967290 and 10 are 16 apart, which gives 4294967298, so the result itself may
// lie beyond 32 bits.
double ZDAQLJ_time_stamp(double before, double after) {
  double difference = after - before;
  if (after < before) difference += 4294967296.0;
  return before + difference / 2;
}

KOF_C_String ZDAQLJ_error_text(uint32_t code) {
  // 10000 has bits 10 and 8 set itself: it is its own entry.
  if (code == ZDAQ_UNIT_SEE_CONSOLE_ERROR) return zdaqlj_u12_text("ZQI-USB1: See system console for error message.");
  // This bit outranks the table: whatever the other bits hold, the general system text is
  // returned.
  if (code & 0x400) return zdaqlj_u12_text("ZQI-USB1: Mac OS X error");
  // Bit 8 is a flag added to an ordinary code and is taken off before the search: 268 is looked up
  // as 12, the read error.
  if (code & 0x100) code -= 256;
  for (const Zdaqlj_Error_Text &entry : zdaqlj_u12_error_texts)
    if (entry.code == code) return zdaqlj_u12_text(entry.text);
  return zdaqlj_u12_text("Unknown error code");
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_U12_Service, ZDAQ_DAQ_USB_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_USB_U12_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_USB_U12_Service::KOF_class_record(), "Error Enumerating USB Device.\n");
}

// The two ids select the device to look for. They are set after the base class's own
// initialization, so nothing done there can replace them.
ZDAQ_DAQ_USB_U12_Service *ZDAQ_DAQ_USB_U12_Service::KOF_init() {
  ZDAQ_DAQ_USB_Service::KOF_init();
  usb_vendor_id = 3285;
  usb_product_id = 1;
  return this;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_USB_U12_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_USB_U12_Unit::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_USB_U12_Unit, ZDAQ_DAQ_USB_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_USB_U12_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Device_Configuration_T::KOF_class_record());
}

ZDAQ_DAQ_USB_U12_Unit *ZDAQ_DAQ_USB_U12_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_USB_Unit::ZDAQ_init_with_service_index(owner, index);
  // Room for the calibration record that ZDAQ_take_device_from_service fills. Zeroed memory is a
  // usable start: constants of 0 leave a count unchanged in ZDAQLJ_ApplyCal. The test keeps an
  // existing buffer if the unit is initialized again.
  if (!private_buffer) private_buffer = calloc(ZDAQLJU12_CALIBRATION_ENTRIES, sizeof(int64_t));
  // The constant is a size in bytes while the call counts samples, hence the division.
  ZDAQ_reserve_stream_samples(ZDAQLJU12_STREAM_SAMPLE_BYTES / sizeof(float));
  // These members mirror what the device's lines and analog outputs are believed to be.
  // ZDAQ_initialize replaces some of them with values read from the device, and ZDAQLJ_hard_reset
  // returns them to this same set.
  ZDAQLJU12_gTrisD = 0xFFFF;
  ZDAQLJU12_gTrisIO = 15;
  ZDAQLJU12_gStateD = 0;
  ZDAQLJU12_gStateIO = 0;
  ZDAQLJU12_gAO0 = 0;
  ZDAQLJU12_gAO1 = 0;
  firmware_version_number = 0;
  // -1 is also what stopping a stream leaves here.
  stream_marker = -1;
  if (!saved_scans) saved_scans = static_cast<float *>(calloc(ZDAQLJU12_SAVED_SCANS * ZDAQLJU12_SAVED_SCAN_VALUES, sizeof(float)));
  saved_scan_count = 0;
  return this;
}

ZDAQ_DAQ_USB_U12_Unit::~ZDAQ_DAQ_USB_U12_Unit() { free(saved_scans); }

// Entry 0 of the record is not a constant, so number i sits at entry 1 + i. Without a record all
// twenty are 0, which makes calibration a no-op.
void ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_constants(int32_t constants[20]) const {
  const auto *record = static_cast<const int64_t *>(private_buffer);
  for (int i = 0; i < 20; ++i) constants[i] = record ? static_cast<int32_t>(record[1 + i]) : 0;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_take_device_from_service(ZQ_Root *owner) {
  ZDAQ_DAQ_USB_Unit::ZDAQ_take_device_from_service(owner);
  auto *usb_service = dynamic_cast<ZDAQ_DAQ_USB_Service *>(owner);
  KOF_String *descriptor = usb_service ? usb_service->get_ZDAQ_report_descriptor() : nullptr;
  // Bytes past the descriptor's end read as 0.
  auto byte_at = [&](uint32_t i) -> int8_t {
    // Returned as signed, because calibration constants may be negative: byte 0xFE reads as -2.
    return descriptor && i < descriptor->length ? static_cast<int8_t>(descriptor->characters[i]) : 0;
  };
  auto *record = static_cast<int64_t *>(private_buffer);
  if (record) {
    // The constants lie in the descriptor in separate runs and are stored in the order the codec
    // expects: entries 1 to 8 single-ended offsets, 9 to 16 references, 17 to 20 pair offsets.
    // Changing an offset or the order here silently skews every calibrated voltage.
    record[0] = byte_at(0x11);
    for (int i = 0; i < 4; ++i) record[1 + i] = byte_at(0x25 + i);
    for (int i = 0; i < 4; ++i) record[5 + i] = byte_at(0x2A + i);
    for (int i = 0; i < 8; ++i) record[9 + i] = byte_at(0x3B + i);
    for (int i = 0; i < 4; ++i) record[17 + i] = byte_at(0x14 + i);
  }
  // Low byte first. The casts to unsigned are needed because byte_at is signed: 0xA0 would
  // otherwise spread ones over the upper bits.
  const uint32_t low = static_cast<uint8_t>(byte_at(0x0F)) | static_cast<uint32_t>(static_cast<uint8_t>(byte_at(0x10))) << 8;
  // The release number supplies the upper 16 bits. Release 1 with low half 0x86A0 gives 100000,
  // and the identity "A1-100000".
  serial_number = (usb_service ? usb_service->get_ZDAQ_release_number() << 16 : 0) | low;
  char id[32];
  snprintf(id, sizeof id, "A1-%u", serial_number);
  ZDAQ_set_unit_identity(this, id, nullptr);
}

// Sends one command and waits for its reply; both buffers must hold ZDAQ_USB_REPORT_BUFFER bytes.
// The reply is cleared first so that bytes from an earlier exchange cannot be mistaken for new
// ones. The outcome is taken from error_code.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_exchange(uint8_t *command, uint8_t *reply, uint32_t timeout_ms) {
  memset(reply, 0, ZDAQ_USB_REPORT_BUFFER);
  command[0] = 0;
  ZDAQ_write_report_read_report_timeout(command, reply, timeout_ms);
  return static_cast<int32_t>(error_code);
}

// Common exit for commands: stores the code and returns it, so a caller can end with it in one
// step. Passing 0 clears an earlier error and does not count as a failure.
int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_fail(int32_t error) {
  error_code = static_cast<uint32_t>(error);
  if (error) ZDAQ_note_failure();
  return error;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_initialize() {
  ZDAQ_DAQ_USB_Unit::ZDAQ_initialize();
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = 0;
  // A failed query does not stop the start-up. The reply is zeroed and the mirrored states below
  // then become 0.
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) != 0) {
    fputs("ZQI-USB1: state initialization failure, continuing.\n", stderr);
    memset(reply, 0, sizeof reply);
  }
  // Sixteen lines in two bytes, high byte first: 0xFF and 0x0E give 0xFF0E.
  ZDAQLJU12_gTrisD = static_cast<uint32_t>(reply[5] << 8 | reply[6]);
  ZDAQLJU12_gStateD = static_cast<uint32_t>(reply[7] << 8 | reply[8]);
  ZDAQLJU12_gStateIO = reply[4] >> 4;
  // Set to the start value, not taken from the reply; of the IO lines just the states are read,
  // from the high nibble of byte 4.
  ZDAQLJU12_gTrisIO = 15;
  ZDAQLJU12_gAO0 = 0;
  ZDAQLJU12_gAO1 = 0;
  // The buffer is used again, so fields of the first command must not leak into this one.
  memset(command, 0, sizeof command);
  command[6] = ZDAQLJU12_FIRMWARE;
  command[1] = 1;
  // Whole part and hundredths come in separate bytes: 1 and 10 make 1.10, written below as
  // "1.100000". If the query fails, the earlier number stays and is what gets written.
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) == 0)
    firmware_version_number = static_cast<float>(reply[1] + reply[2] / 100.0);
  char text[64];
  snprintf(text, sizeof text, "%f", static_cast<double>(firmware_version_number));
  if (firmware_version) firmware_version->KOF_copy_characters_length(text, static_cast<uint32_t>(strlen(text)));
}

KOF_C_String ZDAQ_DAQ_USB_U12_Unit::get_ZDAQ_error_text() { return ZDAQLJ_error_text(error_code); }

// The indicator is switched as a side effect of taking a sample. The readings are thrown away, so
// calibration is disabled, and the digital update flag is 0. Only the value 1 turns it on; any
// other value turns it off.
void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_set_indicator(uint8_t on) {
  error_code = 0;
  int32_t io_states = 0, overvoltage = 0;
  const int32_t channels[4] = {0, 1, 2, 3};
  const int32_t gains[4] = {};
  float volts[4] = {};
  ZDAQLJ_AISample(&io_states, 0, on == 1 ? 1 : 0, 4, channels, gains, 1, &overvoltage, volts);
}

// Turns the archived attributes into the members that the time step and the stream use later;
// nothing is sent to the device here. A configuration of another class leaves the unit as it was.
void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) {
  auto *config = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(configuration);
  if (!config) return;
  // A command has four slots, so further inputs are ignored.
  int32_t n = static_cast<int32_t>(std::min<uint32_t>(config->get_ZDAQ_analog_input_count(), 4));
  static const int32_t single_ended[8] = {0, 1, 2, 3, 8, 9, 10, 11};
  KOF_Unsigned_Array *gain_list = config->get_ZDAQ_channel_gains();
  for (int32_t i = 0; i < 4; ++i) {
    if (config->get_ZDAQ_is_differential() == 1) {
      ZDAQLJU12_ai_channels[i] = 8 + i;
      // A gain list that is missing or too short yields gain 0 for the remaining channels.
      // Single-ended channels get 0 regardless, as the codec refuses other gains for them.
      ZDAQLJU12_ai_gains[i] =
          gain_list && static_cast<uint32_t>(i) < gain_list->length ? static_cast<int32_t>(gain_list->elements[i]) : 0;
    } else {
      ZDAQLJU12_ai_channels[i] = single_ended[i];
      ZDAQLJU12_ai_gains[i] = 0;
    }
  }
  auto *unit_device = dynamic_cast<ZDAQ_DAQ_Unit_Device *>(device);
  if (unit_device && unit_device->get_ZDAQ_channels_changed()) {
    KOF_Unsigned_Array *outputs = config->get_ZDAQ_channel_list();
    const uint32_t c = outputs ? outputs->length : 0;
    if (c < 5) {
      ZDAQLJU12_ai_digital_io_mask = static_cast<int32_t>((1u << c) - 1);
      ZDAQLJU12_ai_does_update_digital_io = 1;
      more_than_four_outputs = 0;
    } else {
      // More than four outputs do not fit the IO lines that a sample command can update. They are
      // prepared here for a separate digital write, which the next time step performs before it
      // samples.
      more_than_four_outputs = 1;
      digital_write_pending = 1;
      ZDAQLJU12_ai_does_update_digital_io = 0;
      ZDAQLJU12_dio_io_directions = 0xF;
      int32_t io_states = 0, d_states = 0;
      // The first four entries are the IO lines. The loop needs no length check, since this branch
      // has at least five entries.
      for (uint32_t i = 0; i < 4; ++i)
        if (outputs->elements[i] == 1) io_states |= 1 << i;
      // Entries from the fifth on map to the D lines, at most sixteen: a 1 in the sixth entry (k =
      // 1) sets bit 1, giving 2.
      for (uint32_t k = 0; 4 + k < c && 4 + k < 20; ++k)
        if (outputs->elements[4 + k] == 1) d_states |= 1 << k;
      ZDAQLJU12_dio_io_states = io_states;
      ZDAQLJU12_dio_db_states = d_states;
      ZDAQLJU12_dio_db_directions = 0xFFFF;
      ZDAQLJU12_dio_does_write = 1;
    }
    // Marks the change as handled, so that the next configuration does not set the outputs up
    // again.
    unit_device->set_ZDAQ_channels_changed(0);
  } else {
    digital_write_pending = 0;
    ZDAQLJU12_ai_does_update_digital_io = 0;
  }
  ZDAQLJU12_ai_does_turn_led_on = 1;
  ZDAQLJU12_ai_disable_calibrations = 0;
  ZDAQLJU12_ai_number_of_analog_input_voltages = n;
  // Intervals of 10 ms and longer are built from scans at 100 per second, shorter ones from scans
  // at 1000 per second. An interval of 50 ms takes every 5th scan, and 2.5 ms is cut to every 2nd.
  const uint64_t p = config->get_ZDAQ_scan_interval().nanosecond;
  uint64_t decimation;
  if (p > 9999999) {
    ZDAQLJU12_ais_desired_scan_rate = 100.0f;
    decimation = p / 10000000;
  } else {
    ZDAQLJU12_ais_desired_scan_rate = 1000.0f;
    decimation = p / 1000000;
  }
  // A zero would also wrap the subtraction below to a huge skip.
  if (decimation == 0) decimation = 1;  // a read takes at least one scan
  scans_per_read = static_cast<uint32_t>(decimation);
  // Counted in values, not scans: with 2 inputs and every 5th scan, 2 * 4 = 8 values lie between
  // two rows that are taken.
  stream_skip = static_cast<uint32_t>(n) * static_cast<uint32_t>(decimation - 1);
  stream_row_width = static_cast<uint32_t>(n);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_single_time_step_operations() {
  if (!voltages) return;
  if (digital_write_pending) {
    // Cleared before the attempt, so a write that fails is not tried again in the next step.
    digital_write_pending = 0;
    // Copies are passed because the call takes addresses; the configured values stay intact
    // whatever it stores there. When it fails, the step ends without sampling and the previous
    // voltages remain.
    int32_t directions = ZDAQLJU12_dio_db_directions, states = ZDAQLJU12_dio_db_states;
    int32_t io_states = ZDAQLJU12_dio_io_states, latches = 0;
    if (ZDAQLJ_DigitalIO(&directions, ZDAQLJU12_dio_io_directions, &states, &io_states, ZDAQLJU12_dio_does_write,
                         &latches) != 0)
      return;
  }
  int32_t over = 0;
  float volts[4] = {};
  const int32_t n = ZDAQLJU12_ai_number_of_analog_input_voltages;
  // The slot layouts cover one, two and four channels, so three inputs are requested as four and
  // the loop below leaves the extra value out.
  if (ZDAQLJ_AISample(&ZDAQLJU12_ai_digital_io_mask, ZDAQLJU12_ai_does_update_digital_io, ZDAQLJU12_ai_does_turn_led_on,
                      n == 3 ? 4 : n, ZDAQLJU12_ai_channels, ZDAQLJU12_ai_gains, ZDAQLJU12_ai_disable_calibrations,
                      &over, volts) != 0)
    return;
  for (int32_t i = 0; i < n && i < 4 && static_cast<uint32_t>(i) < voltages->length; ++i) voltages->elements[i] = volts[i];
  overvoltage = over ? 1 : 0;
}

// Nothing to prepare: channels, gains and rate are already in the members and travel with the
// start call.
void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_configure_analog_input_stream() {}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_start_analog_input_stream() {
  // A local copy, since the call receives its address and may put the true rate there. The desired
  // rate stays as configured and a difference is only reported.
  float rate = ZDAQLJU12_ais_desired_scan_rate;
  // Four channels are always streamed, however many inputs are enabled; the read packs them down
  // afterwards.
  ZDAQLJ_AIStreamStart(0, 0, 1, 4, ZDAQLJU12_ai_channels, ZDAQLJU12_ai_gains, &rate, ZDAQLJU12_ai_disable_calibrations,
                       0, 0);
  if (rate != ZDAQLJU12_ais_desired_scan_rate)
    fprintf(stderr, "ZDAQ_perform_start_analog_input_stream: The desired and true scan rate are different: %g %g\n",
            static_cast<double>(ZDAQLJU12_ais_desired_scan_rate), static_cast<double>(rate));
  // A new stream starts at the first value, without an offset left over from the previous one.
  stream_offset = 0;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_read_analog_input_stream() {
  // At the desired rates one read spans 0.1 s (1000 scans per second) or 1 s (100 per second).
  constexpr int32_t scans = 100;
  // The buffer must have room for the longest read at four values a scan, although this read asks
  // for less.
  if (!stream_samples || stream_sample_capacity < ZDAQLJU12_MAX_SCANS * 4) return;
  memset(stream_samples, 0, stream_sample_capacity * sizeof(float));
  // Static to keep a large array off the stack, and one per thread so that units read on different
  // threads do not share it.
  static thread_local int32_t io_states[ZDAQLJU12_MAX_SCANS];
  memset(io_states, 0, sizeof io_states);
  int32_t backlog = 0, over = 0;
  ZDAQLJ_AIStreamRead(scans, 4, stream_samples, io_states, nullptr, &backlog, &over);
  overvoltage = over ? 1 : 0;
  // The device delivers four values a scan; the transfer walks rows of the
  // enabled channels, so the scans are packed to that width.
  const uint32_t width = stream_row_width;
  if (width > 0 && width < 4) {
    // Packing in place works because it runs forward and a value never moves to a higher position
    // than it came from. At width 2, scan 3 moves from positions 12 and 13 to 6 and 7.
    for (uint32_t s = 0; s < static_cast<uint32_t>(scans); ++s)
      for (uint32_t k = 0; k < width; ++k) stream_samples[s * width + k] = stream_samples[s * 4 + k];
  }
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_stop_analog_input_stream() {
  stream_marker = -1;
  int32_t d3, d2, d1, d0;
  // Any command ends a running stream.
  ZDAQLJ_ReadMem(ZDAQLJU12_STOP_ADDRESS, &d3, &d2, &d1, &d0);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_feedback(double *outputs) {
  if (!outputs) return;
  // A negative entry means "leave this output alone": the last value sent is sent again, because
  // one command always sets both outputs. The array must hold two entries.
  const float ao0 = outputs[0] < 0 ? ZDAQLJU12_gAO0 : static_cast<float>(outputs[0]);
  const float ao1 = outputs[1] < 0 ? ZDAQLJU12_gAO1 : static_cast<float>(outputs[1]);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  // Values above 5 V or not a number are refused here, before anything reaches the device. The
  // digital arguments are 0, including the update flag.
  int32_t error = ZDAQLJ_BuildAOCommand(0, 0, 0, 0, 0, 0, ao0, ao1, command);
  if (error == 0) error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0) {
    // Remembered once the exchange has succeeded, since a later negative entry falls back on them.
    // This happens even if the status bit tested next reports an error.
    ZDAQLJU12_gAO0 = ao0;
    ZDAQLJU12_gAO1 = ao1;
    if (reply[1] & 0x80) error = ZDAQLJU12_RESPONSE_ERROR;
  }
  // Also runs on success, where it clears error_code.
  zdaqlj_u12_fail(error);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_hard_reset() {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  command[6] = ZDAQLJU12_RESET;
  // Only a write: no reply is awaited. If it fails, the mirrored states are kept, because the
  // device may not have been reset.
  ZDAQ_write_report(command);
  if (error_code != 0) return;
  ZDAQLJU12_gTrisD = 0xFFFF;
  ZDAQLJU12_gTrisIO = 15;
  ZDAQLJU12_gStateD = 0;
  ZDAQLJU12_gStateIO = 0;
  ZDAQLJU12_gAO0 = 0;
  ZDAQLJU12_gAO1 = 0;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_soft_reset() {}
