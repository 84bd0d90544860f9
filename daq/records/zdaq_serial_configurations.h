// The serial and URL unit configurations. The serial configuration holds
// the device path choice, the line settings, the termination of a
// response and, per serial index, the initialization and read
// instructions and the response's scan format; the URL configuration one
// channel value address per input.
#pragma once

#include "daq/records/zdaq_device_configurations.h"

class KOF_String_List;

// Serial indices a configuration always has.
inline constexpr uint32_t ZDAQ_SERIAL_INDEX_COUNT = 8;

// Resolves backslash escapes in place: \a \b \f \n \r \t become 7, 8, 12,
// 10, 13, 9; a backslash before any other character leaves that character.
void ZDAQ_resolve_serial_escapes(KOF_String *text);
// The termination character a termination text stands for: "\n" 10, "\0"
// 0, "013" 11, "0303" 195, a single character itself, empty 0.
uint8_t ZDAQ_termination_character_from_text(const char *characters, uint32_t length);
// YES when the format scans exactly one number: one conversion of %lf,
// %f, %g, %d or %u with an optional width, plus literal text ("%%" is
// literal).
uint8_t ZDAQ_is_valid_serial_response_format(const char *characters, uint32_t length);

class ZDAQ_DAQ_Serial_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Serial_Configuration)

 public:
  KOF_String *port_text = nullptr;
  KOF_String_List *initialization_instructions = nullptr;
  KOF_String_List *read_instructions = nullptr;
  KOF_String_List *read_formats = nullptr;
  KOF_Unsigned_Array *index_states = nullptr;
  uint8_t does_clear_on_initialization = 0;
  KOF_String *termination_string = nullptr;
  int8_t termination_character = static_cast<int8_t>(195);
  uint32_t service_device_type = 3;
  uint64_t input_speed = 115200;
  uint64_t output_speed = 115200;
  uint8_t is_parity_odd = 0;
  uint8_t is_full_byte = 1;
  uint8_t is_parity_enabled = 1;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Serial_Configuration *KOF_init() override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_configuration_from(ZQ_Root *other) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // After the keys: at least 8 inputs and 8 indices; a read format that
  // does not scan exactly one number is refused with a report and the
  // format held before the decode kept.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Resolves the escapes of the instructions and formats and derives the
  // termination character (in place; the serial unit's own copy).
  virtual void ZDAQ_prepare_serial_configuration();
  // Stores one read format when it scans exactly one number; otherwise
  // reports, keeps the previous format and answers NO.
  virtual uint8_t ZDAQ_set_read_format_at(KOF_String *format, uint32_t index);

  KOF_String *get_ZDAQ_port_text() const { return port_text; }
  void set_ZDAQ_port_text(KOF_String *text);
  KOF_String_List *get_ZDAQ_initialization_instructions() const { return initialization_instructions; }
  void set_ZDAQ_initialization_instructions(KOF_String_List *list);
  KOF_String_List *get_ZDAQ_read_instructions() const { return read_instructions; }
  void set_ZDAQ_read_instructions(KOF_String_List *list);
  KOF_String_List *get_ZDAQ_read_formats() const { return read_formats; }
  // Takes the list's texts that are valid formats; a refused one keeps
  // the previous format (reported).
  void set_ZDAQ_read_formats(KOF_String_List *list);
  KOF_Unsigned_Array *get_ZDAQ_index_states() const { return index_states; }
  void set_ZDAQ_index_states(KOF_Unsigned_Array *values);
  uint8_t get_ZDAQ_does_clear_on_initialization() const { return does_clear_on_initialization; }
  void set_ZDAQ_does_clear_on_initialization(uint8_t flag) { does_clear_on_initialization = flag; }
  KOF_String *get_ZDAQSP_termination_string() const { return termination_string; }
  void set_ZDAQSP_termination_string(KOF_String *text);
  int8_t get_ZDAQSP_termination_character() const { return termination_character; }
  void set_ZDAQSP_termination_character(int8_t value) { termination_character = value; }
  uint32_t get_ZDAQSP_service_device_type() const { return service_device_type; }
  void set_ZDAQSP_service_device_type(uint32_t value) { service_device_type = value; }
  uint64_t get_ZDAQSP_input_speed() const { return input_speed; }
  void set_ZDAQSP_input_speed(uint64_t value) { input_speed = value; }
  uint64_t get_ZDAQSP_output_speed() const { return output_speed; }
  void set_ZDAQSP_output_speed(uint64_t value) { output_speed = value; }
  uint8_t get_ZDAQSP_is_parity_odd() const { return is_parity_odd; }
  void set_ZDAQSP_is_parity_odd(uint8_t flag) { is_parity_odd = flag; }
  uint8_t get_ZDAQSP_is_full_byte() const { return is_full_byte; }
  void set_ZDAQSP_is_full_byte(uint8_t flag) { is_full_byte = flag; }
  uint8_t get_ZDAQSP_is_parity_enabled() const { return is_parity_enabled; }
  void set_ZDAQSP_is_parity_enabled(uint8_t flag) { is_parity_enabled = flag; }

 protected:
  ~ZDAQ_DAQ_Serial_Configuration() override;
};

class ZDAQ_DAQ_URL_Configuration : public ZDAQ_DAQ_Device_Configuration {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_URL_Configuration)

 public:
  KOF_String_List *channel_value_urls = nullptr;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_URL_Configuration *KOF_init() override;
  void ZDAQ_set_defaults() override;
  void ZDAQ_copy_configuration_from(ZQ_Root *other) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_String_List *get_ZDAQ_channel_value_urls() const { return channel_value_urls; }
  void set_ZDAQ_channel_value_urls(KOF_String_List *list);

  // Class operations: the host of the default channel value address (a
  // setting, "localhost" until set) and the default address a channel
  // number is appended to ("https://<host>/cgi-bin/channelvalue.py?index=").
  static KOF_String *get_ZDAQ_channel_value_host();
  static void set_ZDAQ_channel_value_host(KOF_String *host);
  static KOF_String *ZDAQ_new_default_channel_value_url();

 protected:
  ~ZDAQ_DAQ_URL_Configuration() override;
};

void ZDAQ_serial_configurations_class_setup(int32_t mode);
