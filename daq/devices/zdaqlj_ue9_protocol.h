// The second device family's command protocol, independent of the
// transport: the prebuilt command packets and their checksums, the
// calibration constants and the conversion of raw readings to volts, the
// device's identity, firmware and network settings, and the feedback and
// stream-configuration packets built from an acquisition configuration.
// Each of the family's units (USB and TCP) owns one and only moves its
// packets. Multi-byte values in packets are little-endian.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Double_Array;
class KOF_String;

enum : uint32_t {
  ZDAQLJ_UE9_FEEDBACK_LENGTH = 34,
  ZDAQLJ_UE9_FEEDBACK_REPLY_LENGTH = 64,
  ZDAQLJ_UE9_CONFIGURATION_LENGTH = 38,
  ZDAQLJ_UE9_CALIBRATION_LENGTH = 8,
  // A calibration-block reply holds constants up to byte 111.
  ZDAQLJ_UE9_CALIBRATION_REPLY_LENGTH = 136,
  ZDAQLJ_UE9_SLOTS = 16,
  ZDAQLJ_UE9_MAX_STREAM_CONFIGURATION = 12 + 2 * ZDAQLJ_UE9_SLOTS,
};

// The checksums of a packet of `length` bytes: checksum16 over bytes 6 on
// into bytes 4-5 (0 when shorter than 7), then checksum8 of bytes 1 to 5
// into byte 0.
extern "C" void ZDAQLJ_ue9_set_checksums(uint8_t *packet, uint32_t length);
// The checksum8 of bytes 1 to 5 (of those the packet has).
extern "C" uint8_t ZDAQLJ_ue9_checksum8(const uint8_t *packet, uint32_t length);
// Whether a reply's checksums are the ones ZDAQLJ_ue9_set_checksums would
// write (checksum8 in byte 0; from 7 bytes on, checksum16 in bytes 4-5).
extern "C" uint8_t ZDAQLJ_ue9_checksums_hold(const uint8_t *packet, uint32_t length);

class ZDAQ_DAQ_UE9_Stream_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_UE9_Stream_Protocol)

 public:
  uint32_t error_code = 0;
  uint8_t overvoltage = 0;
  KOF_Double_Array *voltages = nullptr;     // lent by the unit
  KOF_Double_Array *scan_buffer = nullptr;  // lent by the unit
  KOF_String *unit_id = nullptr;            // owned
  KOF_String *firmware_version = nullptr;   // owned
  uint32_t serial_number = 0;
  uint32_t firmware_number = 0;
  uint32_t number_of_channels = 0;
  uint32_t scans_per_read = 1;
  uint32_t skip = 0;
  double analog_input_slopes[8] = {};
  double analog_input_offsets[8] = {};
  double dac_slopes[2] = {};
  double dac_offsets[2] = {};
  double temperature_slope = 0, temperature_offset = 0;
  double low_power_temperature_slope = 0, low_power_temperature_offset = 0;
  double supply_voltage_slope = 0, supply_voltage_offset = 0;
  uint32_t gain_indices[ZDAQLJ_UE9_SLOTS] = {};
  double channel_enables[ZDAQLJ_UE9_SLOTS] = {};
  uint32_t local_ip_address = 0, gateway = 0, subnet_mask = 0, port_a = 0, port_b = 0;
  uint8_t output_feedback[ZDAQLJ_UE9_FEEDBACK_LENGTH] = {};
  uint8_t acquisition_feedback[ZDAQLJ_UE9_FEEDBACK_LENGTH] = {};
  uint8_t write_configuration[ZDAQLJ_UE9_CONFIGURATION_LENGTH] = {};
  uint8_t stream_configuration[ZDAQLJ_UE9_MAX_STREAM_CONFIGURATION] = {};
  uint32_t stream_configuration_length = 12;

  ZDAQ_DAQ_UE9_Stream_Protocol *KOF_init() override;

  static void ZDAQLJ_write_address_string_address(KOF_String *text, uint32_t address);
  // The address of a dotted text of four numbers 0 to 255 (read as
  // inet_pton reads them), else 0.
  static uint32_t ZDAQLJ_address_from_string(KOF_String *text);
  // The same two under the names the network unit settings use.
  static uint32_t ZDAQ_parse_ip_address(KOF_String *text) { return ZDAQLJ_address_from_string(text); }
  static void ZDAQ_format_ip_address_into(uint32_t address, KOF_String *text) {
    ZDAQLJ_write_address_string_address(text, address);
  }
  virtual void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device);
  // Volts for DAC0 and DAC1; a negative value leaves that output alone.
  virtual void ZDAQLJ_set_analog_outputs(double *volts);
  virtual void ZDAQLJ_build_write_configuration();
  void ZDAQ_build_communication_config() { ZDAQLJ_build_write_configuration(); }
  // A 38-byte reply of the read-configuration command.
  virtual void ZDAQLJ_read_configuration_reply(const uint8_t *reply);
  virtual void ZDAQLJ_read_identity_reply(const uint8_t *reply);
  // The three calibration-block replies, each 136 bytes.
  virtual void ZDAQLJ_read_calibration_replies(const uint8_t *const *replies);
  // The 64-byte reply of the acquisition feedback, into the voltages.
  virtual void ZDAQLJ_convert_feedback_reply(const uint8_t *reply);

  // Checks of the device's replies to the reset (4 bytes), flush (2),
  // stream-configuration (8), stream-start (4), stream-data (46) and
  // stream-clear (4) commands. Each answers YES when the reply carries no
  // device error and otherwise writes its report on standard error; a
  // device error in a stream-configuration or stream-data reply also sets
  // the error code to 10000. A missing reply answers NO.
  virtual uint8_t ZDAQLJ_check_reset_reply(const uint8_t *reply);
  virtual uint8_t ZDAQLJ_check_flush_reply(const uint8_t *reply);
  virtual uint8_t ZDAQLJ_check_stream_configuration_reply(const uint8_t *reply);
  virtual uint8_t ZDAQLJ_check_stream_start_reply(const uint8_t *reply);
  virtual uint8_t ZDAQLJ_check_stream_data_reply(const uint8_t *reply);
  virtual uint8_t ZDAQLJ_check_stream_clear_reply(const uint8_t *reply);

  // The packets (shared ones are the same for every instance).
  static const uint8_t *get_ZDAQLJ_soft_reset_packet();
  static const uint8_t *get_ZDAQLJ_hard_reset_packet();
  static const uint8_t *get_ZDAQLJ_flush_buffer_packet();
  static const uint8_t *get_ZDAQLJ_stream_start_packet();
  static const uint8_t *get_ZDAQLJ_stream_stop_packet();
  static const uint8_t *get_ZDAQLJ_read_calibration_packet(uint32_t block);
  static const uint8_t *get_ZDAQLJ_read_configuration_packet();
  const uint8_t *get_ZDAQLJ_output_feedback_packet() const { return output_feedback; }
  const uint8_t *get_ZDAQLJ_acquisition_feedback_packet() const { return acquisition_feedback; }
  const uint8_t *get_ZDAQLJ_write_configuration_packet() const { return write_configuration; }
  const uint8_t *get_ZDAQLJ_stream_configuration_packet() const { return stream_configuration; }
  uint32_t get_ZDAQLJ_stream_configuration_length() const { return stream_configuration_length; }

  uint32_t get_ZDAQ_error_code() const { return error_code; }
  void set_ZDAQ_error_code(uint32_t value) { error_code = value; }
  uint8_t get_ZDAQ_overvoltage() const { return overvoltage; }
  void set_ZDAQ_overvoltage(uint8_t value) { overvoltage = value; }
  KOF_Double_Array *get_ZDAQ_voltages() const { return voltages; }
  void set_ZDAQ_voltages(KOF_Double_Array *value) { voltages = value; }
  KOF_Double_Array *get_ZDAQ_scan_buffer() const { return scan_buffer; }
  void set_ZDAQ_scan_buffer(KOF_Double_Array *value) { scan_buffer = value; }
  KOF_String *get_ZDAQ_unit_id() const { return unit_id; }
  KOF_String *get_ZDAQ_firmware_version() const { return firmware_version; }
  uint32_t get_ZDAQ_serial_number() const { return serial_number; }
  uint32_t get_ZDAQLJ_firmware_number() const { return firmware_number; }
  uint32_t get_ZDAQ_number_of_channels() const { return number_of_channels; }
  uint32_t get_ZDAQ_scans_per_read() const { return scans_per_read; }
  uint32_t get_ZDAQ_skip() const { return skip; }
  uint32_t get_ZDAQLJ_local_ip_address() const { return local_ip_address; }
  void set_ZDAQLJ_local_ip_address(uint32_t value) { local_ip_address = value; }
  uint32_t get_ZDAQLJ_gateway() const { return gateway; }
  void set_ZDAQLJ_gateway(uint32_t value) { gateway = value; }
  uint32_t get_ZDAQLJ_subnet_mask() const { return subnet_mask; }
  void set_ZDAQLJ_subnet_mask(uint32_t value) { subnet_mask = value; }
  uint32_t get_ZDAQLJ_port_a() const { return port_a; }
  void set_ZDAQLJ_port_a(uint32_t value) { port_a = value; }
  uint32_t get_ZDAQLJ_port_b() const { return port_b; }
  void set_ZDAQLJ_port_b(uint32_t value) { port_b = value; }

 protected:
  ~ZDAQ_DAQ_UE9_Stream_Protocol() override;
};

// What both transports do with stream data. One stream packet carries 16
// samples (unsigned 16-bit at bytes 12 + 2k); each goes to the next enabled
// slot from *slot on, wrapping from slot 15 to slot 0 so that a scan may
// continue into the next packet, and is appended to the samples as volts
// (inputs by their gain's calibration, slot 14 by the temperature's, slot
// 15 by the supply voltage's). Samples past `capacity` are dropped; with
// no slot enabled nothing is stored. *slot is left at the slot of the
// next sample (0 to 15).
void ZDAQLJ_ue9_store_stream_samples(const ZDAQ_DAQ_UE9_Stream_Protocol *protocol, const uint8_t *packet,
                                     float *samples, uint32_t *count, uint32_t capacity, uint32_t *slot);
// The backlog report rule: true, with *last updated, when the largest
// backlog of a read is non-zero, a multiple of 10 and not the last one
// reported, or is 0 after a non-zero report.
bool ZDAQLJ_ue9_backlog_report_due(uint32_t largest, uint32_t *last);
