// The second device family over USB: the service finds its devices
// (vendor 0x0CD5, product 9) and makes one unit each; the unit moves the
// protocol object's packets over the USB unit base's pipes (commands out
// on pipe 1, replies in on pipe 2, stream data on pipe 4 in reads of 192
// bytes), resets the device, reads its configuration and calibration at
// set-up, samples in single time steps, streams and sets the outputs.
#pragma once

#include "daq/devices/zdaq_usb_devices.h"

class ZDAQ_DAQ_UE9_Stream_Protocol;

class ZDAQ_DAQ_USB_UE9_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_UE9_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_UE9_Service *KOF_init() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQ_DAQ_USB_UE9_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_UE9_Unit)

 public:
  uint32_t firmware_number = 0;
  uint32_t sample_count = 0;
  uint32_t slot_position = 0;
  uint32_t last_backlog = 0;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_USB_UE9_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  virtual void ZDAQLJ_hard_reset();
  virtual void ZDAQLJ_soft_reset();
  virtual void ZDAQ_flush_buffer();
  virtual void ZDAQ_flush_stream_data();
  virtual void ZDAQ_perform_read_configuration();
  virtual void ZDAQ_read_constant_memory();
  virtual void ZDAQ_perform_write_configuration();
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_initialize() override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  void ZDAQ_set_indicator(uint8_t on) override;
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_perform_feedback(double *outputs) override;

  uint32_t get_ZDAQLJ_firmware_number() const { return firmware_number; }
  void set_ZDAQLJ_firmware_number(uint32_t value) { firmware_number = value; }
  ZDAQ_DAQ_UE9_Stream_Protocol *ZDAQLJ_protocol() const;
  ZDAQ_DAQ_UE9_Stream_Protocol *get_ZDAQ_ue9_protocol() const { return ZDAQLJ_protocol(); }
  // Sends the protocol's built write-configuration command and reads the reply.
  void ZDAQ_write_communication_config() { ZDAQ_perform_write_configuration(); }

 private:
  // Writes a command on pipe 1; reads a reply from pipe 2 (or another pipe).
  bool zdaqlj_ue9_write(const uint8_t *packet, uint32_t length);
  bool zdaqlj_ue9_read(uint8_t *buffer, uint32_t length, uint32_t timeout_ms, uint8_t pipe);
  void zdaqlj_ue9_setup_failed(const char *message_id);
};
