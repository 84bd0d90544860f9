// The LabJack U12 report codec: plain functions with C linkage (other
// libraries may import them) that build the analog-input and
// analog-output command reports, encode channel and gain selections, parse
// the analog-input reply, convert between volts and 12-bit counts, apply
// the device's calibration constants and check the CRC of an SHT1x sensor
// reply. They hold no state.
//
// Reports live in 9-byte buffers: byte 0 is the report number (never sent
// or read, left 0), bytes 1 to 8 the report. Channels 0 to 7 are
// single-ended, 8 to 15 differential (the pairs 0-1 ... 14-15).
// Calibration constants: 20 numbers, 0-7 single-ended offsets, 8-15
// single-ended full-scale references, 16-19 differential pair offsets.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  ZDAQLJ_NO_ERROR = 0,
  ZDAQLJ_ILLEGAL_CHANNEL = 16,
  ZDAQLJ_ILLEGAL_GAIN = 17,
  ZDAQLJ_ILLEGAL_AI_COMMAND = 18,
  ZDAQLJ_ILLEGAL_AO_COMMAND = 19,
  ZDAQLJ_BITS_OUT_OF_RANGE = 20,
  ZDAQLJ_AI_RESPONSE_ERROR = 24,
  ZDAQLJ_SHT1X_CRC_ERROR = 89,
  ZDAQLJ_CALIBRATION_CONSTANTS = 20,
  ZDAQLJ_REPORT_BUFFER = 9,
};

// What a function writes as a result it cannot give.
#define ZDAQLJ_NO_VALUE 9999

// Bit 7 set, the gain index in bits 4-6, the multiplexer code in 0-3.
int32_t ZDAQLJ_BuildGainMuxCommand(int32_t channel, int32_t gain, uint8_t *gain_mux);
// Command nibble (0xC single, 0xA burst, 0x9 stream), bytes 5, 7 and 8,
// the parameter nibble (IO output states) and the four slots' channels and
// gains, into the 9-byte buffer.
int32_t ZDAQLJ_BuildAICommand(int32_t command, uint8_t byte5, uint8_t byte7, uint8_t byte8, int32_t parameter,
                              const int32_t channels[4], const int32_t gains[4], uint8_t *buffer);
// Parses a reply to an analog-input command (both 9-byte buffers). In
// count mode volts[1] to volts[3] receive the counter's three parts.
int32_t ZDAQLJ_ParseAIResponse(const uint8_t *command, const uint8_t *reply, int32_t skip_calibration,
                               const int32_t *constants, int32_t *io_states, int32_t *overvoltage, float volts[4],
                               int32_t *echo, int32_t *checksum_error, int32_t *backlog, int32_t *iteration,
                               int32_t count_mode);
int32_t ZDAQLJ_VoltsToBits(int32_t channel, int32_t gain, int32_t *bits, float volts);
int32_t ZDAQLJ_BitsToVolts(int32_t channel, int32_t gain, int32_t bits, float *volts);
// D directions and states are 16-bit masks (directions in API form, bit set
// = output), IO directions and states 4-bit; outputs 0 to 5 V.
int32_t ZDAQLJ_BuildAOCommand(int32_t d_directions, int32_t io_directions, int32_t d_states, int32_t io_states,
                              int32_t update_digital, int32_t reset_counter, float ao0, float ao1, uint8_t *buffer);
// Corrects a 12-bit count in place; the result stays within 0..4095.
int32_t ZDAQLJ_ApplyCal(uint8_t gain_mux, const int32_t *constants, int32_t *bits);
// 0 when the sensor's CRC (reply byte 2) matches, else 89.
int32_t ZDAQLJ_SHTCRC(uint8_t status_register, uint8_t command, const uint8_t reply[3]);

#ifdef __cplusplus
}
#endif
