// Serial instruments: the service lists the machine's serial ports and
// makes one unit per port; a unit opens its port, applies the line
// settings once, sends the initialisation instructions, and per pass
// writes each channel's read instruction and scans one number out of the
// answer with the channel's checked format.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"

class ZDAQ_DAQ_Serial_Configuration;

// Room for one answer.
inline constexpr uint32_t ZDAQSP_RESPONSE_CAPACITY = 1024;

class ZDAQSP_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQSP_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // One unit per port found (platform/serial), numbered from 0; none when
  // the machine has no serial port.
  void ZDAQ_start_service() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQSP_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQSP_Unit)

 public:
  KOF_String *tty_device_string = nullptr;     // owned
  KOF_String *dialin_device_string = nullptr;  // owned
  KOF_String *callout_device_string = nullptr; // owned
  int32_t file_descriptor = -1;
  uint32_t passes_without_terminator = 10;
  uint32_t passes_with_terminator = 1000;
  uint8_t attributes_set = 0;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  // The value of an answer scanned with a format holding one conversion
  // (%lf, %f, %g, %d or %u, with an optional width); NO when the format is
  // not such a format or nothing was scanned.
  static uint8_t ZDAQSP_scan_value_with_format(const char *text, const char *format, double *value);

  ZDAQSP_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_start_read_thread() override;
  void ZDAQ_note_failure() override;
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  virtual void ZDAQSP_set_port_attributes();
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  void ZDAQ_perform_single_time_step_operations() override;
  // An answer into the buffer (ZDAQSP_RESPONSE_CAPACITY bytes): the byte
  // count, or -1. An answer that fills the buffer without its terminator
  // (or fills it when there is none) is longer than an answer may be: -1,
  // reported.
  virtual int32_t ZDAQSP_read_response(char *buffer);
  // An answer scanned with the format: the byte count, 0 without an
  // answer (value 0), or -1 (also for a value that is not finite, which is
  // reported and never stored).
  virtual int32_t ZDAQSP_read_value_into_format(double *value, char *buffer, KOF_String *format);
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_close() override;
  void ZDAQ_device_removed() override;
  void ZDAQ_reset_communication() override;
  void ZDAQ_send_write() override;
  void ZDAQ_receive_read() override;
  // Indicators do not exist on serial instruments.
  void ZDAQ_set_indicator(uint8_t on) override;

  ZDAQ_DAQ_Serial_Configuration *get_ZDAQSP_configuration() const;
  KOF_String *get_ZDAQSP_tty_device_string() const { return tty_device_string; }
  void set_ZDAQSP_tty_device_string(KOF_String *text);
  KOF_String *get_ZDAQSP_dialin_device_string() const { return dialin_device_string; }
  void set_ZDAQSP_dialin_device_string(KOF_String *text);
  KOF_String *get_ZDAQSP_callout_device_string() const { return callout_device_string; }
  void set_ZDAQSP_callout_device_string(KOF_String *text);
  int32_t get_ZDAQSP_file_descriptor() const { return file_descriptor; }

 protected:
  ~ZDAQSP_Unit() override;

 private:
  void zdaqsp_close_port();
  int32_t zdaqsp_read_into(char *buffer, uint32_t with_terminator, uint32_t without_terminator);
};

void ZDAQSP_serial_unit_class_setup(int32_t mode);
