// The units that need no hardware: URL channel units, which read each
// enabled channel's first number from a web address per pass, and
// simulation units, which compute the channels from time, channel index
// and the thirteen signal parameters; with their two services.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"

class ZDAQ_DAQ_Simulation_Configuration;
class ZDAQ_DAQ_URL_Configuration;

class ZDAQ_DAQ_URL_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_URL_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // Four units, "URL Unit 1" to "URL Unit 4", once per start.
  void ZDAQ_start_service() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQ_DAQ_Simulation_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Simulation_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // Two units, "Simulation Unit 1" and "Simulation Unit 2", once per start.
  void ZDAQ_start_service() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQ_DAQ_URL_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_URL_Unit)

 public:
  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  // Seconds one fetch may take (a setting, 10 by default).
  static double get_ZDAQ_fetch_timeout_seconds();
  static void set_ZDAQ_fetch_timeout_seconds(double seconds);
  // The number at the start of a fetched text (after blanks), 0 when the
  // text does not start with one.
  static double ZDAQ_value_from_text(const char *text);

  ZDAQ_DAQ_URL_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_start_read_thread() override;
  void ZDAQ_note_failure() override;
  void ZDAQ_set_indicator(uint8_t on) override;
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  // One fetch per enabled channel; http and https addresses only, each
  // within the time-out; a failed fetch gives 0.
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_close() override;
  void ZDAQ_device_removed() override;
  void ZDAQ_reset_communication() override;
  void ZDAQ_send_write() override;
  void ZDAQ_receive_read() override;
  // The text of the address (http or https) into `contents`; NO on a
  // refused address, a failure, a non-success status or the time-out.
  virtual uint8_t ZDAQ_fetch_url_into(KOF_String *url, KOF_String *contents);

  ZDAQ_DAQ_URL_Configuration *get_ZDAQ_url_configuration() const;
};

// The simulation unit.
class ZDAQ_DAQ_Unit_V : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Unit_V)

 public:
  uint32_t scan_count = 0;
  double start_time = 0;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_Unit_V *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_start_read_thread() override;
  void ZDAQ_note_failure() override;
  void ZDAQ_set_indicator(uint8_t on) override;
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_close() override;
  void ZDAQ_device_removed() override;
  void ZDAQ_reset_communication() override;
  void ZDAQ_send_write() override;
  void ZDAQ_receive_read() override;

  uint32_t get_ZDAQ_scan_count() const { return scan_count; }
  void set_ZDAQ_scan_count(uint32_t value) { scan_count = value; }
  double get_ZDAQ_start_time() const { return start_time; }
  void set_ZDAQ_start_time(double value) { start_time = value; }
  ZDAQ_DAQ_Simulation_Configuration *get_ZDAQ_simulation_configuration() const;
};

void ZDAQ_virtual_units_class_setup(int32_t mode);
