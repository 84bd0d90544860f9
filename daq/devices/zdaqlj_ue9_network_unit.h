// The second device family over TCP: a network client unit whose command
// connection goes to the device's port A and whose stream connection goes
// to port B. It moves the protocol object's packets over them: resets,
// buffer flush, single time steps, a continuous stream (packets of 46
// bytes, 16 samples each) and the analog outputs. Neither the device's
// configuration nor its calibration memory is read over TCP: the protocol
// object's default calibration applies and the serial number is the one
// formed from the address.
#pragma once

#include "daq/devices/zdaq_network_units.h"

class ZDAQ_DAQ_UE9_Stream_Protocol;

class ZDAQ_DAQ_Network_UE9_Unit : public ZDAQ_DAQ_Network_Client_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Network_UE9_Unit)

 public:
  uint32_t sample_count = 0;
  uint32_t slot_position = 0;
  uint32_t last_backlog = 0;
  uint32_t last_control_backlog = 0;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_Network_UE9_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_initialize() override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  void ZDAQ_set_indicator(uint8_t on) override;
  virtual void ZDAQLJ_hard_reset();
  virtual void ZDAQLJ_soft_reset();
  virtual void ZDAQ_flush_buffer();
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_perform_feedback(double *outputs) override;

  ZDAQ_DAQ_UE9_Stream_Protocol *ZDAQLJ_protocol() const;
  ZDAQ_DAQ_UE9_Stream_Protocol *get_ZDAQ_ue9_protocol() const { return ZDAQLJ_protocol(); }

 private:
  // Receives `length` bytes (0: the reply already received) and checks
  // the checksums of each `packet_length` bytes of it; a checksum that does
  // not hold is reported under `what` and sets the read error.
  bool zdaqlj_receive_checked_reply(uint32_t length, uint32_t packet_length, const char *what);
};
