// The unit base: the object that speaks to one piece of acquisition
// hardware (or a simulated one) for the unit device. It keeps the identity
// texts, the error code and its texts, the arrays the device lends it and
// the buffered stream samples; hardware kinds subclass it. Also the
// archived base of the network unit settings.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class ZDAQ_DAQ_Device_Configuration_Base;

// Error codes every unit shares.
enum : uint32_t {
  ZDAQ_UNIT_NO_ERROR = 0,
  ZDAQ_UNIT_UNKNOWN_ERROR = 1,
  ZDAQ_UNIT_OPEN_HANDLE_ERROR = 5,
  // A clocked configuration given to a unit without clocked input.
  ZDAQ_UNIT_NOT_CLOCKED_ERROR = 6,
  ZDAQ_UNIT_READ_ERROR = 12,
  ZDAQ_UNIT_READ_TIMEOUT_ERROR = 13,
  ZDAQ_UNIT_WRITE_ERROR = 14,
  ZDAQ_UNIT_TURBO_ERROR = 15,
  ZDAQ_UNIT_SEE_CONSOLE_ERROR = 10000,
};

// The note of the abstract unit operations without a note of their own.
inline constexpr KOF_C_String ZDAQ_UNIT_GENERIC_NOTE = {"Generic unit method needs to be overloaded.", 43};

class ZDAQ_DAQ_Unit : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit)

 public:
  void *private_buffer = nullptr;  // malloc'd by a subclass, freed here
  void *system_state = nullptr;
  uint32_t serial_number = 0;
  ZQ_Root *unit_configuration = nullptr;  // retained
  ZQ_Root *service = nullptr;              // not retained
  uint32_t unit_index = 0;
  uint8_t is_enabled = 1;
  uint32_t error_code = 0;
  uint8_t uses_read_thread = 1;
  KOF_String *unit_id = nullptr;           // owned
  KOF_String *firmware_version = nullptr;  // owned
  KOF_String *product_name = nullptr;      // owned
  uint32_t product_id = 0;
  uint32_t vendor_id = 0;
  KOF_Double_Array *voltages = nullptr;     // lent by the device
  KOF_Double_Array *scan_buffer = nullptr;  // lent by the device
  uint8_t overvoltage = 0;
  uint32_t scans_per_read = 1;
  // Buffered clocked samples (malloc'd; freed here) and how the transfer
  // walks them.
  float *stream_samples = nullptr;
  uint32_t stream_sample_capacity = 0;
  uint32_t stream_offset = 0;
  uint32_t stream_skip = 0;
  uint32_t stream_row_width = 0;
  uint32_t user_count = 0;

  // A new configuration of the unit's kind at defaults, recounted (+1).
  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_Unit *KOF_init() override;
  virtual ZDAQ_DAQ_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index);
  virtual void ZDAQ_attach_to_service(ZQ_Root *owner);
  virtual void ZDAQ_initialize();
  virtual void ZDAQ_open();
  virtual void ZDAQ_close();
  virtual KOF_C_String get_ZDAQ_error_text();
  virtual void ZDAQ_reset_communication();
  virtual void ZDAQ_send_write();
  virtual void ZDAQ_receive_read();
  virtual void ZDAQ_stop_and_detach();
  virtual void ZDAQ_set_indicator(uint8_t on);
  virtual void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device);
  virtual void ZDAQ_perform_single_time_step_operations();
  // Clocked input. Units without it refuse a start with the not-clocked
  // error code (6) and a report.
  virtual void ZDAQ_perform_configure_analog_input_stream();
  virtual void ZDAQ_perform_start_analog_input_stream();
  virtual void ZDAQ_perform_read_analog_input_stream();
  virtual void ZDAQ_perform_stop_analog_input_stream();
  virtual void ZDAQ_transfer_analog_input_stream();
  virtual void ZDAQ_perform_feedback(double *outputs);
  virtual void ZDAQ_take_device_from_service(ZQ_Root *owner);
  virtual void ZDAQ_start_read_thread();
  virtual void ZDAQ_stop_read_thread();
  // Non-zero when the handle is this unit's hardware (1 when its removal
  // changes the listing).
  virtual uint32_t ZDAQ_is_device_service(uint64_t handle);
  virtual void ZDAQ_device_removed();
  virtual void ZDAQ_note_failure();

  // Drops one user, never below 0.
  void ZDAQ_drop_user();
  // Unit id emptied and serial number 0: the unit is no longer listed.
  void ZDAQ_forget_identity();
  // Room for `count` stream samples (grows only).
  void ZDAQ_reserve_stream_samples(uint32_t count);

  void *get_ZDAQ_private_buffer() const { return private_buffer; }
  void set_ZDAQ_private_buffer(void *value) { private_buffer = value; }
  void *get_ZDAQ_system_state() const { return system_state; }
  void set_ZDAQ_system_state(void *value) { system_state = value; }
  uint32_t get_ZDAQ_serial_number() const { return serial_number; }
  void set_ZDAQ_serial_number(uint32_t value) { serial_number = value; }
  ZQ_Root *get_ZDAQ_unit_configuration() const { return unit_configuration; }
  void set_ZDAQ_unit_configuration(ZQ_Root *value);
  ZQ_Root *get_ZDAQ_service() const { return service; }
  void set_ZDAQ_service(ZQ_Root *value) { service = value; }
  uint32_t get_ZDAQ_unit_index() const { return unit_index; }
  void set_ZDAQ_unit_index(uint32_t value) { unit_index = value; }
  uint8_t get_ZDAQ_is_enabled() const { return is_enabled; }
  void set_ZDAQ_is_enabled(uint8_t value) { is_enabled = value; }
  uint32_t get_ZDAQ_error_code() const { return error_code; }
  void set_ZDAQ_error_code(uint32_t value) { error_code = value; }
  // The unit's status: its error code, 0 while it is usable.
  uint32_t get_ZDAQ_unit_status() const { return error_code; }
  uint8_t get_ZDAQ_uses_read_thread() const { return uses_read_thread; }
  void set_ZDAQ_uses_read_thread(uint8_t value) { uses_read_thread = value; }
  KOF_String *get_ZDAQ_unit_id() const { return unit_id; }
  // A unit's name is its id (configurations answer their unit name).
  KOF_String *get_ZDAQ_unit_name() const { return unit_id; }
  // The three texts copy the given string's characters.
  void set_ZDAQ_unit_id(KOF_String *text);
  KOF_String *get_ZDAQ_firmware_version() const { return firmware_version; }
  void set_ZDAQ_firmware_version(KOF_String *text);
  KOF_String *get_ZDAQ_product_name() const { return product_name; }
  void set_ZDAQ_product_name(KOF_String *text);
  uint32_t get_ZDAQ_product_id() const { return product_id; }
  void set_ZDAQ_product_id(uint32_t value) { product_id = value; }
  uint32_t get_ZDAQ_vendor_id() const { return vendor_id; }
  void set_ZDAQ_vendor_id(uint32_t value) { vendor_id = value; }
  KOF_Double_Array *get_ZDAQ_voltages() const { return voltages; }
  void set_ZDAQ_voltages(KOF_Double_Array *value) { voltages = value; }
  KOF_Double_Array *get_ZDAQ_scan_buffer() const { return scan_buffer; }
  void set_ZDAQ_scan_buffer(KOF_Double_Array *value) { scan_buffer = value; }
  uint8_t get_ZDAQ_overvoltage() const { return overvoltage; }
  void set_ZDAQ_overvoltage(uint8_t value) { overvoltage = value; }
  uint32_t get_ZDAQ_scans_per_read() const { return scans_per_read; }
  void set_ZDAQ_scans_per_read(uint32_t value) { scans_per_read = value; }
  uint32_t get_ZDAQ_user_count() const { return user_count; }
  void set_ZDAQ_user_count(uint32_t value) { user_count = value; }

 protected:
  ~ZDAQ_DAQ_Unit() override;
};

// The text of a unit error code ("ZQI-USB1: ..."), shared by the units
// that keep the common table.
KOF_C_String ZDAQ_unit_error_text(uint32_t code);

// The archived base of the network unit settings: one enabled flag.
class ZDAQ_DAQ_Unit_Settings : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit_Settings)

 public:
  uint8_t settings_enabled = 0;

  static KOF_String_List *get_KOF_key_table();
  ZDAQ_DAQ_Unit_Settings *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_ZDAQ_settings_enabled() const { return settings_enabled; }
  void set_ZDAQ_settings_enabled(uint8_t value) { settings_enabled = value; }
};

void ZDAQ_unit_class_setup(int32_t mode);
