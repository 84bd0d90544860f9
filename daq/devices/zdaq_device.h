// Device objects: what the acquisition source drives on its thread during
// a run. The base keeps the voltages and the scan buffer the source reads,
// two working copies of the attribute record and the report lines; the
// meta device joins sub-devices, the generator computes test signals and
// the unit device drives a unit found by its id (gains, clocked input and
// two analog outputs).
#pragma once

#include "daq/devices/zdaq_acquisition_source.h"
#include "engine/acquisition/hk_data_source.h"

class KOF_Double_Array;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class ZDAQ_DAQ_Device_Configuration;
class ZDAQ_DAQ_Generic_Device_Attributes;
class ZDAQ_DAQ_Service_Enumerator;
class ZDAQ_DAQ_Unit;

// The device clock: seconds since 1970 (with fractions). Tests replace it
// with a virtual clock; the previous function is answered so it can be put
// back (nil restores the system clock).
using ZDAQ_Clock_Function = double (*)();
ZDAQ_Clock_Function ZDAQ_set_device_clock(ZDAQ_Clock_Function clock);
double ZDAQ_device_now();

class ZDAQ_DAQ_Device : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device)

 public:
  HK_Data_Source *source = nullptr;                     // not retained
  ZDAQ_DAQ_Generic_Device_Attributes *attributes = nullptr;  // shared record, not retained
  ZDAQ_DAQ_Generic_Device_Attributes *pending_attributes = nullptr;  // owned
  ZDAQ_DAQ_Generic_Device_Attributes *active_attributes = nullptr;   // owned
  KOF_Double_Array *voltages = nullptr;     // owned
  KOF_Double_Array *scan_buffer = nullptr;  // owned
  uint32_t state = 0;
  uint32_t error_code = 0;
  ZDAQ_DAQ_Service_Enumerator *service_enumerator = nullptr;  // retained

  // Keeps the source and the record (neither retained), makes the arrays
  // and the two working copies. A record that is not a device attribute
  // record leaves a device with no inputs and no copies, which acquires
  // nothing.
  virtual ZDAQ_DAQ_Device *ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record);
  virtual void ZDAQ_report_error(KOF_C_String text);
  virtual void ZDAQ_report_warning(KOF_C_String text);
  virtual void ZDAQ_report_message(KOF_C_String text);
  virtual void ZDAQ_print_attributes();
  virtual void ZDAQ_pause();
  virtual void ZDAQ_initialize();
  virtual void ZDAQ_reset();
  virtual void ZDAQ_stop_and_detach();
  virtual void ZDAQ_update_local_parameters();
  virtual void ZDAQ_apply_parameters();
  virtual void ZDAQ_acquire();
  virtual void HK_prepare_with_controller(ZQ_Root *controller);

  // Helpers of the subclasses.
  uint32_t ZDAQ_device_number() const;
  uint32_t ZDAQ_message_level() const;
  uint32_t ZDAQ_analog_input_count() const;
  // Appends UTF-8 text to the source's message.
  void ZDAQ_append_message_text(const char *text);
  void ZDAQ_zero_voltages();

  HK_Data_Source *get_ZDAQ_source() const { return source; }
  void set_ZDAQ_source(ZQ_Root *value);
  KOF_Double_Array *get_ZDAQ_voltages() const { return voltages; }
  void set_ZDAQ_voltages(KOF_Double_Array *value);
  KOF_Double_Array *get_ZDAQ_scan_buffer() const { return scan_buffer; }
  void set_ZDAQ_scan_buffer(KOF_Double_Array *value);
  uint32_t get_ZDAQ_state() const { return state; }
  void set_ZDAQ_state(uint32_t value) { state = value; }
  uint32_t get_ZDAQ_error_code() const { return error_code; }
  void set_ZDAQ_error_code(uint32_t value) { error_code = value; }
  ZDAQ_DAQ_Generic_Device_Attributes *get_ZDAQ_attributes() const { return attributes; }
  void set_ZDAQ_attributes(ZDAQ_DAQ_Generic_Device_Attributes *value) { attributes = value; }
  ZDAQ_DAQ_Generic_Device_Attributes *get_ZDAQ_active_attributes() const { return active_attributes; }
  void set_ZDAQ_active_attributes(ZDAQ_DAQ_Generic_Device_Attributes *value);
  ZDAQ_DAQ_Generic_Device_Attributes *get_ZDAQ_pending_attributes() const { return pending_attributes; }
  ZDAQ_DAQ_Service_Enumerator *get_ZDAQ_service_enumerator() const { return service_enumerator; }
  void set_ZDAQ_service_enumerator(ZDAQ_DAQ_Service_Enumerator *value);

  // The names the acquisition source's side sends for the operations and
  // fields above.
  void ZDAQ_read() { ZDAQ_acquire(); }
  void ZDAQ_resize_inputs() { ZDAQ_apply_parameters(); }
  void ZDAQ_print_summary() { ZDAQ_print_attributes(); }
  uint32_t get_ZDAQ_read_status() const { return error_code; }
  uint32_t get_ZDAQ_is_open() const { return state; }
  KOF_Double_Array *get_ZDAQ_scan_values() const { return voltages; }
  KOF_Double_Array *get_ZDAQ_block_values() const { return scan_buffer; }
  ZDAQ_DAQ_Generic_Device_Attributes *get_ZDAQ_shared_attributes() const { return attributes; }

 protected:
  ~ZDAQ_DAQ_Device() override;
  // "<prefix><number><kind><text>\n" when the level allows.
  void zdaq_report_line(const char *prefix, const char *kind, KOF_C_String text);
};

class ZDAQ_DAQ_Meta_Device : public ZDAQ_DAQ_Device {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Meta_Device)

 public:
  KOF_Object_Array *subdevices = nullptr;  // the sub-devices, released with the meta device
  KOF_Unsigned_Array *subdevice_modes = nullptr;  // 0 not used, 1 unclocked, 2 clocked

  ZDAQ_DAQ_Meta_Device *ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) override;
  void ZDAQ_print_attributes() override;
  void ZDAQ_initialize() override;
  void ZDAQ_reset() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_update_local_parameters() override;
  void ZDAQ_apply_parameters() override;
  void ZDAQ_acquire() override;
  void HK_prepare_with_controller(ZQ_Root *controller) override;

  KOF_Object_Array *get_ZDAQ_subdevices() const { return subdevices; }
  void set_ZDAQ_subdevices(KOF_Object_Array *value);
  KOF_Unsigned_Array *get_ZDAQ_subdevice_modes() const { return subdevice_modes; }

 protected:
  ~ZDAQ_DAQ_Meta_Device() override;
};

// The signal generator device.
class ZDAQ_DAQ_Device_R : public ZDAQ_DAQ_Device {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Device_R)

 public:
  uint32_t scan_count = 0;
  double start_time = 0;

  ZDAQ_DAQ_Device_R *ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) override;
  void ZDAQ_initialize() override;
  void ZDAQ_reset() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_acquire() override;

  uint32_t get_ZDAQ_scan_count() const { return scan_count; }
  void set_ZDAQ_scan_count(uint32_t value) { scan_count = value; }
  double get_ZDAQ_start_time() const { return start_time; }
  void set_ZDAQ_start_time(double value) { start_time = value; }
};

// The unit device object.
class ZDAQ_DAQ_Unit_Device : public ZDAQ_DAQ_Device {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit_Device)

 public:
  double last_outputs[2] = {-1.0, -1.0};
  uint8_t outputs_written = 0;
  uint8_t channel_list_seen = 0;
  uint8_t segment_input_running = 0;
  uint8_t needs_restart = 1;
  uint8_t channels_changed = 1;
  ZDAQ_DAQ_Unit *unit = nullptr;  // retained while in use
  KOF_Unsigned_Array *channel_list = nullptr;  // owned copy of the active record's list

  ZDAQ_DAQ_Unit_Device *ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) override;
  void ZDAQ_report_error(KOF_C_String text) override;
  void ZDAQ_report_warning(KOF_C_String text) override;
  void ZDAQ_report_message(KOF_C_String text) override;
  void ZDAQ_print_attributes() override;
  void ZDAQ_initialize() override;
  void ZDAQ_reset() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_update_local_parameters() override;
  void ZDAQ_apply_parameters() override;
  void ZDAQ_acquire() override;
  virtual void ZDAQ_find_unit();
  virtual void ZDAQ_start_segment_input();
  virtual void ZDAQ_stop_segment_input();
  // The selected configuration of the active copy, or nil.
  ZDAQ_DAQ_Device_Configuration *ZDAQ_current_configuration() const;

  uint8_t get_ZDAQ_channels_changed() const { return channels_changed; }
  void set_ZDAQ_channels_changed(uint8_t value) { channels_changed = value; }
  ZDAQ_DAQ_Unit *get_ZDAQ_unit() const { return unit; }
  uint8_t get_ZDAQ_needs_restart() const { return needs_restart; }
  uint8_t get_ZDAQ_segment_input_running() const { return segment_input_running; }

 protected:
  ~ZDAQ_DAQ_Unit_Device() override;

 private:
  void zdaq_drop_unit();
  void zdaq_write_outputs();
  void zdaq_resize_scan_buffer();
};

// The gain of a gain index (1, 2, 4, 5, 8, 10, 16, 20), 0 past the table.
uint32_t ZDAQ_gain_of_index(uint32_t index);

void ZDAQ_device_class_setup(int32_t mode);
