// What the U12 unit's source files share: the command numbers, memory
// addresses, firmware levels and error codes of the device's protocol, and
// the small helpers of the analog and timing commands. Read by the U12
// unit's files only.
#pragma once

#include "daq/devices/zdaq_device.h"
#include "daq/devices/zdaqlj_u12_codec.h"

#include <cstdint>

// Command numbers (byte 6).
inline constexpr uint8_t ZDAQLJU12_DIGITAL_IO = 0x57;
inline constexpr uint8_t ZDAQLJU12_COUNTER = 0x52;
inline constexpr uint8_t ZDAQLJU12_FIRMWARE = 0x53;
inline constexpr uint8_t ZDAQLJU12_READ_MEMORY = 0x50;
inline constexpr uint8_t ZDAQLJU12_WRITE_MEMORY = 0x51;
inline constexpr uint8_t ZDAQLJU12_RESET = 0x5F;
inline constexpr uint8_t ZDAQLJU12_PULSE_OUT = 0x64;
inline constexpr uint8_t ZDAQLJU12_ASYNCH = 0x61;
inline constexpr uint8_t ZDAQLJU12_SYNCH = 0x62;
inline constexpr uint8_t ZDAQLJU12_SHT = 0x68;
inline constexpr uint32_t ZDAQLJU12_SHT_HARDWARE_FIRMWARE = 100012000;
inline constexpr uint8_t ZDAQLJU12_SHT_TEMPERATURE = 0x03;
inline constexpr uint8_t ZDAQLJU12_SHT_HUMIDITY = 0x05;
inline constexpr uint8_t ZDAQLJU12_SHT_WRITE_STATUS = 0x06;
inline constexpr uint8_t ZDAQLJU12_SHT_SOFT_RESET = 0x1E;
inline constexpr int32_t ZDAQLJU12_DATA_ENTRIES = 18;
inline constexpr int32_t ZDAQLJU12_DATA_OUT_ADDRESS = 132;
inline constexpr int32_t ZDAQLJU12_DATA_IN_ADDRESS = 196;
// Device numbers from which the firmware has the commands.
inline constexpr uint32_t ZDAQLJU12_ASYNCH_FIRMWARE = 100009999;
inline constexpr uint32_t ZDAQLJU12_PULSE_START_FIRMWARE = 100011006;
inline constexpr uint32_t ZDAQLJU12_SYNCH_FIRMWARE = 100011999;
inline constexpr int32_t ZDAQLJU12_SINGLE = 0xC;
inline constexpr int32_t ZDAQLJU12_BURST = 0xA;
inline constexpr int32_t ZDAQLJU12_STREAM = 0x9;
inline constexpr uint32_t ZDAQLJU12_REPLY_TIMEOUT_MS = 1000;
inline constexpr int32_t ZDAQLJU12_STOP_ADDRESS = 16;
inline constexpr int32_t ZDAQLJU12_HIGHEST_ADDRESS = 8188;
inline constexpr uint32_t ZDAQLJU12_REPLIES_PER_FEATURE = ZDAQ_USB_FEATURE_LENGTH / ZDAQ_USB_REPORT_LENGTH;
inline constexpr float ZDAQLJU12_NO_VALUE = ZDAQLJ_NO_VALUE;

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

// Milliseconds of the wall clock.
double zdaqlj_u12_clock_ms();
// The echo byte of a command sent now.
uint8_t zdaqlj_u12_echo_now();
// The slots of an analog-input command for a channel count.
void zdaqlj_u12_slots(int32_t channel_count, const int32_t *channels, const int32_t *gains, int32_t slot_channels[4],
                      int32_t slot_gains[4], bool pairs);
// The reading quantised to the nearest count of the slot's channel and gain.
float zdaqlj_u12_quantised(float volts, int32_t channel, int32_t gain);
// The size code and reply count of a burst of `samples`.
void zdaqlj_u12_burst_size(int32_t samples, uint32_t *replies, uint8_t *code);
bool zdaqlj_u12_all_zero(const float *values, uint32_t count);
bool zdaqlj_u12_all_zero(const int32_t *values, uint32_t count);
