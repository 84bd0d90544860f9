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

namespace {

// Command numbers (byte 6).
constexpr uint8_t ZDAQLJU12_DIGITAL_IO = 0x57;
constexpr uint8_t ZDAQLJU12_COUNTER = 0x52;
constexpr uint8_t ZDAQLJU12_FIRMWARE = 0x53;
constexpr uint8_t ZDAQLJU12_READ_MEMORY = 0x50;
constexpr uint8_t ZDAQLJU12_WRITE_MEMORY = 0x51;
constexpr uint8_t ZDAQLJU12_RESET = 0x5F;
constexpr uint8_t ZDAQLJU12_PULSE_OUT = 0x64;
constexpr uint8_t ZDAQLJU12_ASYNCH = 0x61;
constexpr uint8_t ZDAQLJU12_SYNCH = 0x62;
constexpr uint8_t ZDAQLJU12_SHT = 0x68;
constexpr uint32_t ZDAQLJU12_SHT_HARDWARE_FIRMWARE = 100012000;
constexpr uint8_t ZDAQLJU12_SHT_TEMPERATURE = 0x03;
constexpr uint8_t ZDAQLJU12_SHT_HUMIDITY = 0x05;
constexpr uint8_t ZDAQLJU12_SHT_WRITE_STATUS = 0x06;
constexpr uint8_t ZDAQLJU12_SHT_SOFT_RESET = 0x1E;
constexpr int32_t ZDAQLJU12_DATA_ENTRIES = 18;
constexpr int32_t ZDAQLJU12_DATA_OUT_ADDRESS = 132;
constexpr int32_t ZDAQLJU12_DATA_IN_ADDRESS = 196;
// Device numbers from which the firmware has the commands.
constexpr uint32_t ZDAQLJU12_ASYNCH_FIRMWARE = 100009999;
constexpr uint32_t ZDAQLJU12_PULSE_START_FIRMWARE = 100011006;
constexpr uint32_t ZDAQLJU12_SYNCH_FIRMWARE = 100011999;
constexpr int32_t ZDAQLJU12_SINGLE = 0xC;
constexpr int32_t ZDAQLJU12_BURST = 0xA;
constexpr int32_t ZDAQLJU12_STREAM = 0x9;
constexpr uint32_t ZDAQLJU12_REPLY_TIMEOUT_MS = 1000;
constexpr int32_t ZDAQLJU12_STOP_ADDRESS = 16;
constexpr int32_t ZDAQLJU12_HIGHEST_ADDRESS = 8188;
constexpr uint32_t ZDAQLJU12_REPLIES_PER_FEATURE = ZDAQ_USB_FEATURE_LENGTH / ZDAQ_USB_REPORT_LENGTH;
constexpr float ZDAQLJU12_NO_VALUE = ZDAQLJ_NO_VALUE;

enum : int32_t {
  ZDAQLJU12_INVALID_ARRAY = 8,
  ZDAQLJU12_INVALID_ID = 7,
  ZDAQLJU12_ILLEGAL_CHANNELS = 21,
  ZDAQLJU12_ILLEGAL_SCAN_RATE = 22,
  ZDAQLJU12_CHECKSUM_ERROR = 25,
  ZDAQLJU12_SEQUENCE_ERROR = 26,
  ZDAQLJU12_TOO_MANY_STREAMS = 27,
  ZDAQLJU12_DEVICE_OVERFLOW = 30,
  ZDAQLJU12_STREAM_TIMEOUT = 31,
  ZDAQLJU12_ILLEGAL_SCANS = 32,
  ZDAQLJU12_NO_STREAM = 33,
  ZDAQLJU12_ILLEGAL_INPUT = 40,
  ZDAQLJU12_ECHO_ERROR = 41,
  ZDAQLJU12_DATA_ECHO_ERROR = 42,
  ZDAQLJU12_RESPONSE_ERROR = 43,
  ZDAQLJU12_ASYNCH_TIMEOUT = 44,
  ZDAQLJU12_ASYNCH_START_BIT = 45,
  ZDAQLJU12_ASYNCH_FRAMING = 46,
  ZDAQLJU12_ASYNCH_LINES = 47,
  ZDAQLJU12_WRONG_FIRMWARE = 57,
  ZDAQLJU12_DIGITAL_LINES = 58,
  ZDAQLJU12_SYNCH_CS = 80,
  ZDAQLJU12_SYNCH_SCK = 81,
  ZDAQLJU12_SYNCH_MISO = 82,
  ZDAQLJU12_SYNCH_MOSI = 83,
  ZDAQLJU12_SHT_CRC = 89,
  ZDAQLJU12_SHT_MEASURE_READY = 90,
  ZDAQLJU12_SHT_ACK = 91,
  ZDAQLJU12_SHT_SERIAL_RESET = 92,
};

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

KOF_C_String zdaqlj_u12_text(const char *text) { return KOF_C_String{text, static_cast<uint32_t>(strlen(text))}; }

void zdaqlj_u12_now(int64_t *seconds, int64_t *milliseconds) {
  struct timeval now;
  gettimeofday(&now, nullptr);
  *seconds = now.tv_sec;
  *milliseconds = now.tv_usec / 1000;
}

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

// The slots of an analog-input command for a channel count.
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

// The reading quantised to the nearest count of the slot's channel and gain.
float zdaqlj_u12_quantised(float volts, int32_t channel, int32_t gain) {
  int32_t bits = 0;
  float out = volts;
  if (ZDAQLJ_VoltsToBits(channel, gain, &bits, volts) == 0) ZDAQLJ_BitsToVolts(channel, gain, bits, &out);
  return out;
}

// The size code and reply count of a burst of `samples`.
void zdaqlj_u12_burst_size(int32_t samples, uint32_t *replies, uint8_t *code) {
  struct Step {
    int32_t above;
    uint32_t replies;
    uint8_t code;
  };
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

}  // namespace

uint8_t ZDAQLJ_echo_for_time(int64_t seconds, int64_t milliseconds) {
  return static_cast<uint8_t>((milliseconds % 1000 + 232 * (seconds % 256)) & 0xFF);
}

double ZDAQLJ_time_stamp(double before, double after) {
  double difference = after - before;
  if (after < before) difference += 4294967296.0;
  return before + difference / 2;
}

KOF_C_String ZDAQLJ_error_text(uint32_t code) {
  // 10000 has bits 10 and 8 set itself: it is its own entry.
  if (code == ZDAQ_UNIT_SEE_CONSOLE_ERROR) return zdaqlj_u12_text("ZQI-USB1: See system console for error message.");
  if (code & 0x400) return zdaqlj_u12_text("ZQI-USB1: Mac OS X error");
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
  if (!private_buffer) private_buffer = calloc(ZDAQLJU12_CALIBRATION_ENTRIES, sizeof(int64_t));
  ZDAQ_reserve_stream_samples(ZDAQLJU12_STREAM_SAMPLE_BYTES / sizeof(float));
  ZDAQLJU12_gTrisD = 0xFFFF;
  ZDAQLJU12_gTrisIO = 15;
  ZDAQLJU12_gStateD = 0;
  ZDAQLJU12_gStateIO = 0;
  ZDAQLJU12_gAO0 = 0;
  ZDAQLJU12_gAO1 = 0;
  firmware_version_number = 0;
  stream_marker = -1;
  if (!saved_scans) saved_scans = static_cast<float *>(calloc(ZDAQLJU12_SAVED_SCANS * ZDAQLJU12_SAVED_SCAN_VALUES, sizeof(float)));
  saved_scan_count = 0;
  return this;
}

ZDAQ_DAQ_USB_U12_Unit::~ZDAQ_DAQ_USB_U12_Unit() { free(saved_scans); }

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
    return descriptor && i < descriptor->length ? static_cast<int8_t>(descriptor->characters[i]) : 0;
  };
  auto *record = static_cast<int64_t *>(private_buffer);
  if (record) {
    record[0] = byte_at(0x11);
    for (int i = 0; i < 4; ++i) record[1 + i] = byte_at(0x25 + i);
    for (int i = 0; i < 4; ++i) record[5 + i] = byte_at(0x2A + i);
    for (int i = 0; i < 8; ++i) record[9 + i] = byte_at(0x3B + i);
    for (int i = 0; i < 4; ++i) record[17 + i] = byte_at(0x14 + i);
  }
  const uint32_t low = static_cast<uint8_t>(byte_at(0x0F)) | static_cast<uint32_t>(static_cast<uint8_t>(byte_at(0x10))) << 8;
  serial_number = (usb_service ? usb_service->get_ZDAQ_release_number() << 16 : 0) | low;
  char id[32];
  snprintf(id, sizeof id, "A1-%u", serial_number);
  ZDAQ_set_unit_identity(this, id, nullptr);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_exchange(uint8_t *command, uint8_t *reply, uint32_t timeout_ms) {
  memset(reply, 0, ZDAQ_USB_REPORT_BUFFER);
  command[0] = 0;
  ZDAQ_write_report_read_report_timeout(command, reply, timeout_ms);
  return static_cast<int32_t>(error_code);
}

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
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) != 0) {
    fputs("ZQI-USB1: state initialization failure, continuing.\n", stderr);
    memset(reply, 0, sizeof reply);
  }
  ZDAQLJU12_gTrisD = static_cast<uint32_t>(reply[5] << 8 | reply[6]);
  ZDAQLJU12_gStateD = static_cast<uint32_t>(reply[7] << 8 | reply[8]);
  ZDAQLJU12_gStateIO = reply[4] >> 4;
  ZDAQLJU12_gTrisIO = 15;
  ZDAQLJU12_gAO0 = 0;
  ZDAQLJU12_gAO1 = 0;
  memset(command, 0, sizeof command);
  command[6] = ZDAQLJU12_FIRMWARE;
  command[1] = 1;
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) == 0)
    firmware_version_number = static_cast<float>(reply[1] + reply[2] / 100.0);
  char text[64];
  snprintf(text, sizeof text, "%f", static_cast<double>(firmware_version_number));
  if (firmware_version) firmware_version->KOF_copy_characters_length(text, static_cast<uint32_t>(strlen(text)));
}

KOF_C_String ZDAQ_DAQ_USB_U12_Unit::get_ZDAQ_error_text() { return ZDAQLJ_error_text(error_code); }

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_set_indicator(uint8_t on) {
  error_code = 0;
  int32_t io_states = 0, overvoltage = 0;
  const int32_t channels[4] = {0, 1, 2, 3};
  const int32_t gains[4] = {};
  float volts[4] = {};
  ZDAQLJ_AISample(&io_states, 0, on == 1 ? 1 : 0, 4, channels, gains, 1, &overvoltage, volts);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) {
  auto *config = dynamic_cast<ZDAQ_DAQ_Device_Configuration *>(configuration);
  if (!config) return;
  int32_t n = static_cast<int32_t>(std::min<uint32_t>(config->get_ZDAQ_number_of_active_analog_inputs(), 4));
  static const int32_t single_ended[8] = {0, 1, 2, 3, 8, 9, 10, 11};
  KOF_Unsigned_Array *gain_list = config->get_ZDAQ_analog_input_gains();
  for (int32_t i = 0; i < 4; ++i) {
    if (config->get_ZDAQ_is_differential_analog_input() == 1) {
      ZDAQLJU12_ai_channels[i] = 8 + i;
      ZDAQLJU12_ai_gains[i] =
          gain_list && static_cast<uint32_t>(i) < gain_list->length ? static_cast<int32_t>(gain_list->elements[i]) : 0;
    } else {
      ZDAQLJU12_ai_channels[i] = single_ended[i];
      ZDAQLJU12_ai_gains[i] = 0;
    }
  }
  auto *unit_device = dynamic_cast<ZDAQ_DAQ_Unit_Device *>(device);
  if (unit_device && unit_device->get_ZDAQ_channels_changed()) {
    KOF_Unsigned_Array *outputs = config->get_ZDAQ_digital_output_values();
    const uint32_t c = outputs ? outputs->length : 0;
    if (c < 5) {
      ZDAQLJU12_ai_digital_io_mask = static_cast<int32_t>((1u << c) - 1);
      ZDAQLJU12_ai_does_update_digital_io = 1;
      more_than_four_outputs = 0;
    } else {
      more_than_four_outputs = 1;
      digital_write_pending = 1;
      ZDAQLJU12_ai_does_update_digital_io = 0;
      ZDAQLJU12_dio_io_directions = 0xF;
      int32_t io_states = 0, d_states = 0;
      for (uint32_t i = 0; i < 4; ++i)
        if (outputs->elements[i] == 1) io_states |= 1 << i;
      for (uint32_t k = 0; 4 + k < c && 4 + k < 20; ++k)
        if (outputs->elements[4 + k] == 1) d_states |= 1 << k;
      ZDAQLJU12_dio_io_states = io_states;
      ZDAQLJU12_dio_db_states = d_states;
      ZDAQLJU12_dio_db_directions = 0xFFFF;
      ZDAQLJU12_dio_does_write = 1;
    }
    unit_device->set_ZDAQ_channels_changed(0);
  } else {
    digital_write_pending = 0;
    ZDAQLJU12_ai_does_update_digital_io = 0;
  }
  ZDAQLJU12_ai_does_turn_led_on = 1;
  ZDAQLJU12_ai_disable_calibrations = 0;
  ZDAQLJU12_ai_number_of_analog_input_voltages = n;
  const uint64_t p = config->get_ZDAQ_clock_interval().nanosecond;
  uint64_t decimation;
  if (p > 9999999) {
    ZDAQLJU12_ais_desired_scan_rate = 100.0f;
    decimation = p / 10000000;
  } else {
    ZDAQLJU12_ais_desired_scan_rate = 1000.0f;
    decimation = p / 1000000;
  }
  if (decimation == 0) decimation = 1;  // a read takes at least one scan
  scans_per_read = static_cast<uint32_t>(decimation);
  stream_skip = static_cast<uint32_t>(n) * static_cast<uint32_t>(decimation - 1);
  stream_row_width = static_cast<uint32_t>(n);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_single_time_step_operations() {
  if (!voltages) return;
  if (digital_write_pending) {
    digital_write_pending = 0;
    int32_t directions = ZDAQLJU12_dio_db_directions, states = ZDAQLJU12_dio_db_states;
    int32_t io_states = ZDAQLJU12_dio_io_states, latches = 0;
    if (ZDAQLJ_DigitalIO(&directions, ZDAQLJU12_dio_io_directions, &states, &io_states, ZDAQLJU12_dio_does_write,
                         &latches) != 0)
      return;
  }
  int32_t over = 0;
  float volts[4] = {};
  const int32_t n = ZDAQLJU12_ai_number_of_analog_input_voltages;
  if (ZDAQLJ_AISample(&ZDAQLJU12_ai_digital_io_mask, ZDAQLJU12_ai_does_update_digital_io, ZDAQLJU12_ai_does_turn_led_on,
                      n == 3 ? 4 : n, ZDAQLJU12_ai_channels, ZDAQLJU12_ai_gains, ZDAQLJU12_ai_disable_calibrations,
                      &over, volts) != 0)
    return;
  for (int32_t i = 0; i < n && i < 4 && static_cast<uint32_t>(i) < voltages->length; ++i) voltages->elements[i] = volts[i];
  overvoltage = over ? 1 : 0;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_configure_analog_input_stream() {}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_start_analog_input_stream() {
  float rate = ZDAQLJU12_ais_desired_scan_rate;
  ZDAQLJ_AIStreamStart(0, 0, 1, 4, ZDAQLJU12_ai_channels, ZDAQLJU12_ai_gains, &rate, ZDAQLJU12_ai_disable_calibrations,
                       0, 0);
  if (rate != ZDAQLJU12_ais_desired_scan_rate)
    fprintf(stderr, "ZDAQ_perform_start_analog_input_stream: The desired and true scan rate are different: %g %g\n",
            static_cast<double>(ZDAQLJU12_ais_desired_scan_rate), static_cast<double>(rate));
  stream_offset = 0;
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQ_perform_read_analog_input_stream() {
  constexpr int32_t scans = 100;
  if (!stream_samples || stream_sample_capacity < ZDAQLJU12_MAX_SCANS * 4) return;
  memset(stream_samples, 0, stream_sample_capacity * sizeof(float));
  static thread_local int32_t io_states[ZDAQLJU12_MAX_SCANS];
  memset(io_states, 0, sizeof io_states);
  int32_t backlog = 0, over = 0;
  ZDAQLJ_AIStreamRead(scans, 4, stream_samples, io_states, nullptr, &backlog, &over);
  overvoltage = over ? 1 : 0;
  // The device delivers four values a scan; the transfer walks rows of the
  // enabled channels, so the scans are packed to that width.
  const uint32_t width = stream_row_width;
  if (width > 0 && width < 4) {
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
  const float ao0 = outputs[0] < 0 ? ZDAQLJU12_gAO0 : static_cast<float>(outputs[0]);
  const float ao1 = outputs[1] < 0 ? ZDAQLJU12_gAO1 : static_cast<float>(outputs[1]);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  int32_t error = ZDAQLJ_BuildAOCommand(0, 0, 0, 0, 0, 0, ao0, ao1, command);
  if (error == 0) error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0) {
    ZDAQLJU12_gAO0 = ao0;
    ZDAQLJU12_gAO1 = ao1;
    if (reply[1] & 0x80) error = ZDAQLJU12_RESPONSE_ERROR;
  }
  zdaqlj_u12_fail(error);
}

void ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_hard_reset() {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  command[6] = ZDAQLJU12_RESET;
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

// ---------------------------------------------------------------------------

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_DigitalIO(int32_t *d_directions, int32_t io_directions, int32_t *d_states,
                                                int32_t *io_states, int32_t update, int32_t *d_latches) {
  int32_t scratch[4] = {};
  if (!d_directions) d_directions = &scratch[0];
  if (!d_states) d_states = &scratch[1];
  if (!io_states) io_states = &scratch[2];
  if (!d_latches) d_latches = &scratch[3];
  *d_directions ^= 0xFFFF;
  if (is_enabled && (*d_directions < 0 || *d_directions > 0xFFFF || io_directions < 0 || io_directions > 15 ||
                     *d_states < 0 || *d_states > 0xFFFF || *io_states < 0 || *io_states > 15))
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>(*d_directions >> 8);
  command[2] = static_cast<uint8_t>(*d_directions);
  command[3] = static_cast<uint8_t>(*d_states >> 8);
  command[4] = static_cast<uint8_t>(*d_states);
  command[5] = static_cast<uint8_t>(((~io_directions) << 4) + *io_states);
  command[6] = ZDAQLJU12_DIGITAL_IO;
  command[7] = static_cast<uint8_t>(update ? 1 : 0);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[1] & 0xDF) != ZDAQLJU12_DIGITAL_IO) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) {
    *d_directions = *d_states = *io_states = *d_latches = 0;
    return zdaqlj_u12_fail(error);
  }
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
  const uint32_t states = d_line ? static_cast<uint32_t>(reply[2] << 8 | reply[3]) : static_cast<uint32_t>(reply[4] >> 4);
  *state = (states & (1u << channel)) ? 1 : 0;
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_digital_out_for_channel_does_write_d_line_state(int32_t channel,
                                                                                           int32_t d_line,
                                                                                           int32_t state) {
  const int32_t highest = d_line ? 15 : 3;
  if (channel < 0 || channel > highest) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint32_t tris_d = ZDAQLJU12_gTrisD, tris_io = ZDAQLJU12_gTrisIO;
  uint32_t state_d = ZDAQLJU12_gStateD, state_io = ZDAQLJU12_gStateIO;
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
  ZDAQLJU12_gTrisD = tris_d;
  ZDAQLJU12_gTrisIO = tris_io;
  ZDAQLJU12_gStateD = state_d;
  ZDAQLJU12_gStateIO = state_io;
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Counter(int32_t *d_states, int32_t *io_states, int32_t reset,
                                              int32_t enable_strobe, uint32_t *count) {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = static_cast<uint8_t>((reset ? 1 : 0) | (enable_strobe ? 2 : 0));
  command[6] = ZDAQLJU12_COUNTER;
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[1] & 0x80)) error = ZDAQLJU12_RESPONSE_ERROR;
  if (error != 0) return zdaqlj_u12_fail(error);
  if (d_states) *d_states = reply[2] << 8 | reply[3];
  if (io_states) *io_states = reply[4] >> 4;
  if (count)
    *count = static_cast<uint32_t>(reply[5]) << 24 | static_cast<uint32_t>(reply[6]) << 16 |
             static_cast<uint32_t>(reply[7]) << 8 | reply[8];
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_easy_count_with_reset_counter_count_millisecond(int32_t reset, double *count,
                                                                                     double *milliseconds) {
  int32_t d_states = 0, io_states = 0;
  uint32_t value = 0;
  const double before = zdaqlj_u12_clock_ms();
  int32_t error = ZDAQLJ_Counter(&d_states, &io_states, reset, 0, &value);
  const double after = zdaqlj_u12_clock_ms();
  if (count) *count = error ? 0 : static_cast<double>(value);
  if (milliseconds) *milliseconds = ZDAQLJ_time_stamp(before, after);
  return error;
}

float ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_firmware_version() {
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[1] = 1;
  command[6] = ZDAQLJU12_FIRMWARE;
  if (zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS) != 0) {
    zdaqlj_u12_fail(static_cast<int32_t>(error_code));
    return 0;
  }
  return static_cast<float>(reply[1] + reply[2] / 100.0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_Watchdog(int32_t active, int32_t timeout, int32_t reset, int32_t active_d0,
                                               int32_t active_d1, int32_t active_d8, int32_t state_d0,
                                               int32_t state_d1, int32_t state_d8) {
  if (is_enabled && (timeout < 1 || timeout > 715)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[5] = static_cast<uint8_t>((active ? 0x01 : 0) | (reset ? 0x02 : 0) | (state_d8 ? 0x04 : 0) |
                                    (active_d8 ? 0x08 : 0) | (state_d1 ? 0x10 : 0) | (active_d1 ? 0x20 : 0) |
                                    (state_d0 ? 0x40 : 0) | (active_d0 ? 0x80 : 0));
  command[6] = ZDAQLJU12_FIRMWARE;
  const uint32_t ticks = static_cast<uint32_t>(timeout) * 91;
  command[7] = static_cast<uint8_t>(ticks >> 8);
  command[8] = static_cast<uint8_t>(ticks);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && (reply[5] != command[5] || reply[7] != command[7] || reply[8] != command[8]))
    error = ZDAQLJU12_ECHO_ERROR;
  if (error == 0 && reply[6] != ZDAQLJU12_FIRMWARE) error = ZDAQLJU12_RESPONSE_ERROR;
  return zdaqlj_u12_fail(error);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_ReadMem(int32_t address, int32_t *data3, int32_t *data2, int32_t *data1,
                                              int32_t *data0) {
  if (address < 0 || (is_enabled && address > ZDAQLJU12_HIGHEST_ADDRESS) || address > 0xFFFF)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  command[6] = ZDAQLJU12_READ_MEMORY;
  command[7] = static_cast<uint8_t>(address >> 8);
  command[8] = static_cast<uint8_t>(address);
  int32_t error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  if (error == 0 && reply[1] != ZDAQLJU12_READ_MEMORY) error = ZDAQLJU12_RESPONSE_ERROR;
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
  const int32_t lowest = unlock ? 0 : 512;
  const int32_t data[4] = {data3, data2, data1, data0};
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
  if (error == 0 && memcmp(reply + 2, command + 1, 4) != 0) error = ZDAQLJU12_DATA_ECHO_ERROR;
  if (error == 0 && (reply[7] != command[7] || reply[8] != command[8])) error = ZDAQLJU12_ECHO_ERROR;
  return zdaqlj_u12_fail(error);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_update_to_hardware_tag(int32_t local_id) {
  if (local_id < 0 || local_id > 126) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ID);
  return ZDAQLJ_WriteMem(1, 8, 0, 0, 0, local_id);
}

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
  if (error == 0 && echo_back != echo) error = ZDAQLJU12_ECHO_ERROR;
  if (error) return failed(error);
  if (update_io) ZDAQLJU12_gStateIO = static_cast<uint32_t>(sent_io) & 0xF;
  *io_states = reply_io;
  *overvoltage = over;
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
    for (uint32_t k = 0; k < ZDAQLJU12_REPLIES_PER_FEATURE && block + k < count; ++k) {
      uint8_t *reply = replies + (block + k) * ZDAQ_USB_REPORT_BUFFER;
      reply[0] = 0;
      memcpy(reply + 1, feature + 1 + k * ZDAQ_USB_REPORT_LENGTH, ZDAQ_USB_REPORT_LENGTH);
    }
  }
  return 0;
}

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
    if (!zdaqlj_u12_all_zero(io_states_out, ZDAQLJU12_MAX_SCANS) || !zdaqlj_u12_all_zero(volts, ZDAQLJU12_MAX_SCANS * 4))
      return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
    for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS; ++i) io_states_out[i] = ZDAQLJ_NO_VALUE;
    for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS * 4; ++i) volts[i] = ZDAQLJU12_NO_VALUE;
    if (timeout < 1) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
    if (channel_count != 1 && channel_count != 2 && channel_count != 4)
      return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_CHANNELS);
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
  double d = floor(6000000.0 / (static_cast<double>(*scan_rate) * channel_count) + 0.5);
  if (d == 732) d = 733;
  if (d < 733 || d > 16383) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
  const int32_t divisor = static_cast<int32_t>(d);
  *scan_rate = static_cast<float>(6000000.0 / (channel_count * divisor));

  int32_t sample_io = 0, sample_over = 0;
  const int32_t zero_channels[4] = {}, zero_gains[4] = {};
  float sample_volts[4] = {};
  int32_t error = ZDAQLJ_AISample(&sample_io, 0, led_on, 1, zero_channels, zero_gains, 0, &sample_over, sample_volts);
  if (error) return error;

  static const uint8_t trigger_codes[5] = {0, 0, 0x08, 0x10, 0x18};
  const uint8_t byte5 = static_cast<uint8_t>(size_code + trigger_codes[trigger_io] + (trigger_state ? 4 : 0) +
                                             (led_on ? 1 : 0) + (update_io ? 2 : 0));
  uint8_t byte7 = static_cast<uint8_t>(divisor >> 8);
  if (trigger_io >= 1) byte7 = static_cast<uint8_t>(byte7 + 0x40);
  if (!(transfer_mode & 1)) byte7 = static_cast<uint8_t>(byte7 + 0x80);
  int32_t slot_channels[4], slot_gains[4];
  zdaqlj_u12_slots(channel_count, channels, gains, slot_channels, slot_gains, false);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  error = ZDAQLJ_BuildAICommand(ZDAQLJU12_BURST, byte5, byte7, static_cast<uint8_t>(divisor & 0xFF), io_states,
                                slot_channels, slot_gains, command);
  if (error) return zdaqlj_u12_fail(error);
  ZDAQ_write_report(command);
  if (error_code != 0) return zdaqlj_u12_fail(static_cast<int32_t>(error_code));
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
      zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
    }
    return zdaqlj_u12_fail(error);
  }
  int32_t constants[20];
  zdaqlj_u12_constants(constants);
  int32_t previous = 6;
  int32_t over_count = 0;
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
      if (scan >= static_cast<uint32_t>(scan_count)) {
        io_states_out[scan] = ZDAQLJ_NO_VALUE;
        continue;
      }
      for (uint32_t c = 0; c < static_cast<uint32_t>(channel_count); ++c) row[c] = readings[k * channel_count + c];
      io_states_out[scan] = io;
    }
  }
  *overvoltage = over_count;
  return zdaqlj_u12_fail(0);
}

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
  if (stream_marker != -1) return zdaqlj_u12_fail(ZDAQLJU12_TOO_MANY_STREAMS);
  if (channel_count != 2 && channel_count != 4) channel_count = 1;
  if (!(*scan_rate > 0)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_SCAN_RATE);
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
  stream_marker = record && record[0] != -1 ? record[0] : 0;
  saved_scan_count = 0;
  last_iteration = 6;
  stream_disable_calibration = disable_calibration;
  stream_count_mode = count_mode;
  stream_channel_count = channel_count;
  for (int i = 0; i < 4; ++i) {
    stream_channels[i] = slot_channels[i];
    stream_gains[i] = slot_gains[i];
  }
  stream_scan_rate = *scan_rate;
  return zdaqlj_u12_fail(0);
}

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
  if (!zdaqlj_u12_all_zero(volts, ZDAQLJU12_MAX_SCANS * 4)) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  for (uint32_t i = 0; i < ZDAQLJU12_MAX_SCANS * 4; ++i) volts[i] = ZDAQLJU12_NO_VALUE;
  if (scan_count < 1) scan_count = 1;
  if (channels * scan_count > static_cast<int32_t>(ZDAQLJU12_MAX_SCANS))
    scan_count = static_cast<int32_t>(ZDAQLJU12_MAX_SCANS) / channels;
  if (timeout < 1) timeout = 1;

  const uint32_t values = ZDAQLJU12_SAVED_SCAN_VALUES;
  // Scans gathered: the saved ones first.
  std::vector<float> scans(static_cast<size_t>(saved_scan_count) * values);
  if (saved_scan_count) memcpy(scans.data(), saved_scans, scans.size() * sizeof(float));
  const uint32_t asked = static_cast<uint32_t>(scan_count);
  auto fail = [&](int32_t error) {
    ZDAQ_perform_stop_analog_input_stream();
    ZDAQ_note_failure();
    error_code = static_cast<uint32_t>(error);
    return error;
  };
  if (scans.size() / values < asked) {
    const uint32_t needed = asked - static_cast<uint32_t>(scans.size() / values);
    uint32_t replies = (static_cast<uint32_t>(channels) * needed + 3) / 4;
    replies = (replies + ZDAQLJU12_REPLIES_PER_FEATURE - 1) / ZDAQLJU12_REPLIES_PER_FEATURE * ZDAQLJU12_REPLIES_PER_FEATURE;
    int32_t constants[20];
    zdaqlj_u12_constants(constants);
    uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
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
        const int32_t expected = last_iteration == 6 ? 0 : last_iteration + 1;
        if (iteration != expected) return fail(ZDAQLJU12_SEQUENCE_ERROR);
        last_iteration = iteration;
        if (checksum) return fail(reply_backlog ? ZDAQLJU12_DEVICE_OVERFLOW : ZDAQLJU12_CHECKSUM_ERROR);
        for (uint32_t k = 0; k < scans_per_reply; ++k) {
          float scan[ZDAQLJU12_SAVED_SCAN_VALUES];
          for (int slot = 0; slot < 4; ++slot) scan[slot] = ZDAQLJU12_NO_VALUE;
          for (uint32_t c = 0; c < static_cast<uint32_t>(channels); ++c) scan[c] = readings[k * channels + c];
          scan[4] = static_cast<float>(io);
          scan[5] = static_cast<float>(over);
          scan[6] = static_cast<float>(reply_backlog * 4 / channels);
          scans.insert(scans.end(), scan, scan + values);
        }
      }
      usleep(1000);
      usleep(60000);
      const double now = zdaqlj_u12_clock_ms();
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
  const uint32_t left = total > asked ? std::min<uint32_t>(total - asked, ZDAQLJU12_SAVED_SCANS) : 0;
  if (left) memcpy(saved_scans, scans.data() + static_cast<size_t>(asked) * values, left * values * sizeof(float));
  saved_scan_count = left;
  if (backlog) *backlog = last_backlog;
  if (overvoltage) *overvoltage = over_count;
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AOUpdate(int32_t d_directions, int32_t io_directions, int32_t *d_states,
                                               int32_t *io_states, float ao0, float ao1, int32_t update_digital,
                                               int32_t reset_counter, uint32_t *count) {
  int32_t scratch[2] = {};
  if (!d_states) d_states = &scratch[0];
  if (!io_states) io_states = &scratch[1];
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
    ZDAQLJU12_gTrisD = static_cast<uint32_t>(d_directions ^ 0xFFFF) & 0xFFFF;
    ZDAQLJU12_gTrisIO = static_cast<uint32_t>(io_directions ^ 0xF) & 0xF;
    ZDAQLJU12_gStateD = static_cast<uint32_t>(*d_states) & 0xFFFF;
    ZDAQLJU12_gStateIO = static_cast<uint32_t>(*io_states) & 0xF;
  }
  if (reply[1] & 0x80) return zdaqlj_u12_fail(ZDAQLJU12_RESPONSE_ERROR);
  *d_states = reply[2] << 8 | reply[3];
  *io_states = reply[4] >> 4;
  if (count)
    *count = static_cast<uint32_t>(reply[5]) << 24 | static_cast<uint32_t>(reply[6]) << 16 |
             static_cast<uint32_t>(reply[7]) << 8 | reply[8];
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOutCalc(float *frequency, int32_t *time_b, int32_t *time_c) {
  if (!frequency || !time_b || !time_c) return zdaqlj_u12_fail(ZDAQLJU12_INVALID_ARRAY);
  const float asked = *frequency;
  if (is_enabled && !(asked >= 0.763f && asked <= 28436.0f)) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  float best = -1, best_difference = 0;
  int32_t best_b = 1, best_c = 1;
  for (int32_t b = 1; b <= 255; ++b) {
    for (int32_t c = 1; c <= 255; ++c) {
      const float reached = static_cast<float>(1000000.0 / ((c * 5 + 85 + b * 121 * c) / 3.0));
      if (reached < asked) break;
      const float difference = fabsf(reached - asked);
      if (best < 0 || difference < best_difference) {
        best = reached;
        best_difference = difference;
        best_b = b;
        best_c = c;
      }
    }
  }
  if (best < 0) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  *frequency = best;
  *time_b = best_b;
  *time_c = best_c;
  return zdaqlj_u12_fail(0);
}

// ---------------------------------------------------------------------------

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
  ZDAQLJU12_gTrisD = tris_d & 0xFFFF;
  ZDAQLJU12_gStateD = state_d & 0xFFFF;
  ZDAQLJU12_gTrisIO = tris_io & 0xF;
  ZDAQLJU12_gStateIO = state_io & 0xF;
  return 0;
}

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_check_data(const int32_t *data, int32_t used) const {
  if (!data) return ZDAQLJU12_INVALID_ARRAY;
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) {
    if (i < used ? (data[i] < 0 || data[i] > 255) : data[i] != 0) return ZDAQLJU12_INVALID_ARRAY;
  }
  return 0;
}

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_data_to_memory(const int32_t *data, int32_t used) {
  auto at = [&](int32_t i) { return i < ZDAQLJU12_DATA_ENTRIES && i < used ? (data[i] & 0xFF) : 0; };
  for (int32_t i = 4; i < used; i += 4) {
    int32_t error = ZDAQLJ_WriteMem(1, ZDAQLJU12_DATA_OUT_ADDRESS + (i - 4), at(i), at(i + 1), at(i + 2), at(i + 3));
    if (error) return error;
  }
  return 0;
}

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_data_from_reply(const uint8_t *reply, int32_t *data, int32_t used) {
  for (int32_t i = 0; i < 4 && i < used; ++i) data[i] = reply[4 - i];
  for (int32_t i = 4; i < used; i += 4) {
    int32_t bytes[4] = {};
    int32_t error = ZDAQLJ_ReadMem(ZDAQLJU12_DATA_IN_ADDRESS + (i - 4), &bytes[0], &bytes[1], &bytes[2], &bytes[3]);
    if (error) return error;
    for (int32_t k = 0; k < 4 && i + k < used && i + k < ZDAQLJU12_DATA_ENTRIES; ++k) data[i + k] = bytes[k];
  }
  return 0;
}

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
  command[7] = static_cast<uint8_t>(((pulses >> 8) & 0x7F) | (low_first ? 0x80 : 0));
  command[8] = static_cast<uint8_t>(pulses & 0xFF);
}

namespace {
bool zdaqlj_u12_pulse_arguments_bad(int32_t bit_select, int32_t pulses, int32_t b1, int32_t c1, int32_t b2,
                                    int32_t c2) {
  auto time_bad = [](int32_t t) { return t < 1 || t > 255; };
  return bit_select < 0 || bit_select > 255 || pulses < 1 || pulses > 32767 || time_bad(b1) || time_bad(c1) ||
         time_bad(b2) || time_bad(c2);
}

int32_t zdaqlj_u12_pulse_reply_error(const uint8_t *reply) {
  if (reply[5] != 0) return ZDAQLJU12_DIGITAL_LINES;
  if (reply[6] != ZDAQLJU12_PULSE_OUT) return ZDAQLJU12_ECHO_ERROR;
  return 0;
}
}  // namespace

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOut(int32_t low_first, int32_t bit_select, int32_t pulses,
                                               int32_t time_b1, int32_t time_c1, int32_t time_b2, int32_t time_c2) {
  if (serial_number <= ZDAQLJU12_ASYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  // Out-of-range values would not fit their bytes: refused whether or not validation is on.
  if (zdaqlj_u12_pulse_arguments_bad(bit_select, pulses, time_b1, time_c1, time_b2, time_c2))
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  uint8_t command[ZDAQ_USB_REPORT_BUFFER];
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  zdaqlj_u12_pulse_command(command, low_first, bit_select, pulses, time_b1, time_c1, time_b2, time_c2);
  const double span = (time_b1 * time_c1 * 0.02 + time_b2 * time_c2 * 0.02) * pulses;
  const uint32_t timeout = static_cast<uint32_t>(span) + 5000;
  int32_t error = zdaqlj_u12_exchange(command, reply, timeout);
  if (error == 0) error = zdaqlj_u12_pulse_reply_error(reply);
  return zdaqlj_u12_fail(error);
}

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

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_PulseOutFinish(int32_t timeout_ms) {
  if (serial_number <= ZDAQLJU12_PULSE_START_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  ZDAQ_read_report_timeout_feature(reply, timeout_ms > 0 ? static_cast<uint32_t>(timeout_ms) : 0, 0);
  int32_t error = static_cast<int32_t>(error_code);
  if (error == 0) error = zdaqlj_u12_pulse_reply_error(reply);
  return zdaqlj_u12_fail(error);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_AsynchConfig(int32_t timeout_multiplier, int32_t config_a, int32_t config_b,
                                                   int32_t, int32_t full_a, int32_t full_b, int32_t full_c,
                                                   int32_t half_a, int32_t half_b, int32_t half_c) {
  if (serial_number <= ZDAQLJU12_ASYNCH_FIRMWARE) return zdaqlj_u12_fail(ZDAQLJU12_WRONG_FIRMWARE);
  const int32_t timings[6] = {full_a, full_b, full_c, half_a, half_b, half_c};
  bool bad = timeout_multiplier < 0 || timeout_multiplier > 255;
  for (int32_t t : timings) bad = bad || t < 1 || t > 255;
  if (bad) return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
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
  error = ZDAQLJ_WriteMem(1, 112, full_a, full_b, full_c, half_a);
  if (error) return error;
  return ZDAQLJ_WriteMem(1, 116, half_b, half_c, timeout_multiplier, 0);
}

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
  int32_t error = zdaqlj_u12_data_to_memory(data, write_count);
  if (error) return error;
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[4 - i] = static_cast<uint8_t>(i < write_count ? data[i] : 0);
  command[5] = static_cast<uint8_t>((port_b ? 1 : 0) | (enable_te ? 2 : 0) | (enable_to ? 4 : 0) | (enable_delay ? 8 : 0));
  command[6] = ZDAQLJU12_ASYNCH;
  command[7] = static_cast<uint8_t>(write_count);
  command[8] = static_cast<uint8_t>(read_count);
  const double bytes_time = (write_count * 8.0 + read_count * 8.0) / baud_rate * 1250;
  const uint32_t timeout = enable_to ? 35000 : static_cast<uint32_t>(std::max(1000.0, bytes_time));
  error = zdaqlj_u12_exchange(command, reply, timeout);
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) data[i] = ZDAQLJ_NO_VALUE;
  if (error) return zdaqlj_u12_fail(error);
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
  if (configure_d) {
    uint32_t tris_d = ZDAQLJU12_gTrisD, state_d = ZDAQLJU12_gStateD;
    auto output = [&](int line, bool high) {
      tris_d &= ~(1u << line);
      state_d = high ? (state_d | 1u << line) : (state_d & ~(1u << line));
    };
    tris_d |= 1u << 14;
    output(15, mode == 0 || mode == 2);
    output(13, false);
    if (control_cs) output(cs_line, !cs_state);
    error = zdaqlj_u12_set_lines(tris_d, state_d, ZDAQLJU12_gTrisIO, ZDAQLJU12_gStateIO);
    if (error) return error;
  }
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[4 - i] = static_cast<uint8_t>(i < count ? data[i] : 0);
  command[5] = static_cast<uint8_t>((ms_delay ? 0x80 : 0) | (half_us_delay ? 0x40 : 0) | (1u << mode));
  command[6] = ZDAQLJU12_SYNCH;
  command[7] = static_cast<uint8_t>(count);
  command[8] = static_cast<uint8_t>(cs_line | (control_cs ? 0x80 : 0) | (cs_state ? 0x40 : 0));
  error = zdaqlj_u12_exchange(command, reply, ZDAQLJU12_REPLY_TIMEOUT_MS);
  for (int32_t i = 0; i < ZDAQLJU12_DATA_ENTRIES; ++i) data[i] = ZDAQLJ_NO_VALUE;
  if (error) return zdaqlj_u12_fail(error);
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
  if (error) return error;
  ZDAQLJU12_gTrisIO = tris_io;
  ZDAQLJU12_gStateIO = state_io & 0xC;  // the lines' states end low
  if (line) *line = (reply[4] >> 4) & 1;
  return 0;
}

int32_t ZDAQ_DAQ_USB_U12_Unit::zdaqlj_u12_sht_software(int32_t wait_measure, int32_t serial_reset,
                                                       int32_t write_count, int32_t read_count, uint8_t *data) {
  int32_t error = 0, line = 0;
  if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
  if (serial_reset) {
    int32_t highs = 0, cycles = 0;
    while (highs < 10) {
      if (++cycles > 61) return ZDAQLJU12_SHT_SERIAL_RESET;
      if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, true, &line)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
      highs = line ? highs + 1 : 0;
    }
  }
  // Transmission start.
  if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(false, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(false, false, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(false, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
  if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
  for (int32_t n = 0; n < write_count; ++n) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool one = (data[n] >> bit) & 1;
      if ((error = zdaqlj_u12_sht_lines(one, false, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(one, true, nullptr)) != 0) return error;
      if ((error = zdaqlj_u12_sht_lines(one, false, nullptr)) != 0) return error;
    }
    if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, true, nullptr)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, true, &line)) != 0) return error;
    if ((error = zdaqlj_u12_sht_lines(true, false, nullptr)) != 0) return error;
    if (line) return ZDAQLJU12_SHT_ACK;
  }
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
    data[n] = byte;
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

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHTWriteRead(int32_t software, int32_t wait_measure, int32_t serial_reset,
                                                   int32_t data_rate, int32_t write_count, int32_t read_count,
                                                   uint8_t *data) {
  if (!data || write_count < 0 || write_count > 4 || read_count < 0 || read_count > 4)
    return zdaqlj_u12_fail(ZDAQLJU12_ILLEGAL_INPUT);
  if (software) return zdaqlj_u12_fail(zdaqlj_u12_sht_software(wait_measure, serial_reset, write_count, read_count, data));
  uint8_t command[ZDAQ_USB_REPORT_BUFFER] = {};
  uint8_t reply[ZDAQ_USB_REPORT_BUFFER] = {};
  for (int i = 0; i < 4; ++i) command[4 - i] = data[i];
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
  for (int i = 0; i < 4; ++i) data[i] = reply[4 - i];
  return zdaqlj_u12_fail(0);
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHTComm(int32_t software, int32_t wait_measure, int32_t serial_reset,
                                              int32_t data_rate, int32_t write_count, int32_t read_count,
                                              uint8_t *data) {
  if (serial_number < ZDAQLJU12_SHT_HARDWARE_FIRMWARE) software = 1;
  int32_t error = ZDAQLJ_SHTWriteRead(software, wait_measure, serial_reset, data_rate, write_count, read_count, data);
  if (error) ZDAQ_note_failure();
  return error;
}

int32_t ZDAQ_DAQ_USB_U12_Unit::ZDAQLJ_SHT1X(int32_t software, int32_t mode, int32_t status_register,
                                            float *temperature_c, float *temperature_f, float *humidity) {
  float c_scratch = 0, f_scratch = 0, h_scratch = 0;
  if (!temperature_c) temperature_c = &c_scratch;
  if (!temperature_f) temperature_f = &f_scratch;
  if (!humidity) humidity = &h_scratch;
  if (serial_number < ZDAQLJU12_SHT_HARDWARE_FIRMWARE) software = 1;
  const uint8_t status = static_cast<uint8_t>(status_register);
  const bool fine = status & 1;
  int attempts = 0;
  // One measurement with its retries; the three bytes in `bytes`.
  auto measure = [&](uint8_t what, int most, uint8_t bytes[4]) -> int32_t {
    int32_t error = 0;
    bool reset = false;
    for (int tries = 0; tries < most && attempts < 5; ++tries, ++attempts) {
      memset(bytes, 0, 4);
      bytes[0] = what;
      error = ZDAQLJ_SHTComm(software, 1, reset ? 1 : 0, 0, 1, 3, bytes);
      if (error >= ZDAQLJU12_SHT_MEASURE_READY && error <= ZDAQLJU12_SHT_SERIAL_RESET) {
        reset = true;
        continue;
      }
      if (error) return error;
      if (ZDAQLJ_SHTCRC(status, what, bytes) == 0) return 0;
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
    const double raw = bytes[0] * 256.0 + bytes[1];
    *temperature_c = static_cast<float>(fine ? raw * 0.04 - 40 : raw * 0.01 - 40);
  }
  *temperature_f = static_cast<float>(*temperature_c * 9.0 / 5.0 + 32);
  if (mode == 1) {
    *humidity = ZDAQLJU12_NO_VALUE;
    return zdaqlj_u12_fail(0);
  }
  int32_t error = measure(ZDAQLJU12_SHT_HUMIDITY, 5, bytes);
  if (error) {
    *humidity = ZDAQLJU12_NO_VALUE;
    return zdaqlj_u12_fail(error);
  }
  const double l = bytes[0] * 256.0 + bytes[1];
  const double linear = fine ? -0.00072 * l * l + 0.648 * l - 4 : -0.0000028 * l * l + 0.0405 * l - 4;
  const double compensation = fine ? 0.01 + 0.00128 * l : 0.01 + 0.00008 * l;
  *humidity = static_cast<float>(linear + (*temperature_c - 25) * compensation);
  return zdaqlj_u12_fail(0);
}
