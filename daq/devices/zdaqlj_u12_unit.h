// The LabJack U12 over USB HID: the service finds U12 devices (vendor
// 0x0CD5, product 1) and makes one unit for each; the unit carries the
// device's command set (analog input as single samples, bursts and
// streams, analog output, digital lines, counter, watchdog, memory) as
// methods that build an 8-byte command report, exchange it and check the
// reply, and over them the acquisition operations of the unit base.
// Values the device cannot give are 9999; the shadow state of the device's
// lines changes only after a successful exchange. Argument checks marked
// "validated" run only while the unit's enabled flag is on.
#pragma once

#include "daq/devices/zdaq_usb_devices.h"

class ZDAQ_DAQ_USB_U12_Service : public ZDAQ_DAQ_USB_Service {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_U12_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  ZDAQ_DAQ_USB_U12_Service *KOF_init() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

enum : uint32_t {
  ZDAQLJU12_MAX_SCANS = 4096,
  ZDAQLJU12_SAVED_SCANS = 64,
  ZDAQLJU12_SAVED_SCAN_VALUES = 7,
  ZDAQLJU12_STREAM_SAMPLE_BYTES = 65536,
  ZDAQLJU12_CALIBRATION_ENTRIES = 21,
};

class ZDAQ_DAQ_USB_U12_Unit : public ZDAQ_DAQ_USB_Unit {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_USB_U12_Unit)

 public:
  // Stream record.
  int64_t stream_marker = -1;  // -1 when no stream runs
  float *saved_scans = nullptr;  // 64 scans of 7 values (malloc'd)
  uint32_t saved_scan_count = 0;
  int32_t last_iteration = 6;
  int32_t stream_disable_calibration = 0;
  int32_t stream_channel_count = 0;
  float stream_scan_rate = 0;
  int32_t stream_count_mode = 0;
  int32_t stream_channels[4] = {};
  int32_t stream_gains[4] = {};
  // Device shadow state (directions in device form: bit set = input).
  uint32_t ZDAQLJU12_gTrisD = 0xFFFF;
  uint32_t ZDAQLJU12_gTrisIO = 15;
  uint32_t ZDAQLJU12_gStateD = 0;
  uint32_t ZDAQLJU12_gStateIO = 0;
  float ZDAQLJU12_gAO0 = 0;
  float ZDAQLJU12_gAO1 = 0;
  float firmware_version_number = 0;
  // Acquisition settings.
  int32_t ZDAQLJU12_ai_channels[4] = {0, 1, 2, 3};
  int32_t ZDAQLJU12_ai_gains[4] = {};
  int32_t ZDAQLJU12_ai_number_of_analog_input_voltages = 4;
  int32_t ZDAQLJU12_ai_digital_io_mask = 0;
  int32_t ZDAQLJU12_ai_does_update_digital_io = 0;
  int32_t ZDAQLJU12_ai_does_turn_led_on = 1;
  int32_t ZDAQLJU12_ai_disable_calibrations = 0;
  float ZDAQLJU12_ais_desired_scan_rate = 1000.0f;
  int32_t ZDAQLJU12_dio_db_directions = 0;
  int32_t ZDAQLJU12_dio_db_states = 0;
  int32_t ZDAQLJU12_dio_io_directions = 0;
  int32_t ZDAQLJU12_dio_io_states = 0;
  int32_t ZDAQLJU12_dio_does_write = 0;
  uint8_t digital_write_pending = 0;
  uint8_t more_than_four_outputs = 0;

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  ZDAQ_DAQ_USB_U12_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_initialize() override;
  KOF_C_String get_ZDAQ_error_text() override;
  void ZDAQ_set_indicator(uint8_t on) override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_perform_feedback(double *outputs) override;
  virtual void ZDAQLJ_hard_reset();
  virtual void ZDAQLJ_soft_reset();

  // The command set; each answers the error (also kept as the unit's).
  virtual int32_t ZDAQLJ_DigitalIO(int32_t *d_directions, int32_t io_directions, int32_t *d_states,
                                   int32_t *io_states, int32_t update, int32_t *d_latches);
  virtual int32_t ZDAQLJ_easy_digital_in_for_channel_does_read_d_line_state(int32_t channel, int32_t d_line,
                                                                            int32_t *state);
  virtual int32_t ZDAQLJ_easy_digital_out_for_channel_does_write_d_line_state(int32_t channel, int32_t d_line,
                                                                              int32_t state);
  virtual int32_t ZDAQLJ_Counter(int32_t *d_states, int32_t *io_states, int32_t reset, int32_t enable_strobe,
                                 uint32_t *count);
  virtual int32_t ZDAQLJ_easy_count_with_reset_counter_count_millisecond(int32_t reset, double *count,
                                                                        double *milliseconds);
  virtual float ZDAQLJ_firmware_version();
  virtual int32_t ZDAQLJ_Watchdog(int32_t active, int32_t timeout, int32_t reset, int32_t active_d0,
                                  int32_t active_d1, int32_t active_d8, int32_t state_d0, int32_t state_d1,
                                  int32_t state_d8);
  virtual int32_t ZDAQLJ_ReadMem(int32_t address, int32_t *data3, int32_t *data2, int32_t *data1, int32_t *data0);
  virtual int32_t ZDAQLJ_WriteMem(int32_t unlock, int32_t address, int32_t data3, int32_t data2, int32_t data1,
                                  int32_t data0);
  virtual int32_t ZDAQLJ_update_to_hardware_tag(int32_t local_id);
  virtual int32_t ZDAQLJ_AISample(int32_t *io_states, int32_t update_io, int32_t led_on, int32_t channel_count,
                                  const int32_t *channels, const int32_t *gains, int32_t disable_calibration,
                                  int32_t *overvoltage, float *volts);
  virtual int32_t ZDAQLJ_easy_analog_in_for_channel_gain_over_voltage_voltage(int32_t channel, int32_t gain,
                                                                              int32_t *overvoltage, float *volts);
  // volts: 4096 scans of 4; io_states_out: 4096.
  virtual int32_t ZDAQLJ_AIBurst(int32_t io_states, int32_t update_io, int32_t led_on, int32_t channel_count,
                                 const int32_t *channels, const int32_t *gains, float *scan_rate,
                                 int32_t disable_calibration, int32_t trigger_io, int32_t trigger_state,
                                 int32_t scan_count, int32_t timeout, float *volts, int32_t *io_states_out,
                                 int32_t *overvoltage, int32_t transfer_mode);
  virtual int32_t ZDAQLJ_AIStreamStart(int32_t io_states, int32_t update_io, int32_t led_on, int32_t channel_count,
                                       const int32_t *channels, const int32_t *gains, float *scan_rate,
                                       int32_t disable_calibration, int32_t transfer_mode, int32_t count_mode);
  virtual int32_t ZDAQLJ_AIStreamRead(int32_t scan_count, int32_t timeout, float *volts, int32_t *io_states_out,
                                      int32_t *reserved, int32_t *backlog, int32_t *overvoltage);
  virtual int32_t ZDAQLJ_AOUpdate(int32_t d_directions, int32_t io_directions, int32_t *d_states,
                                  int32_t *io_states, float ao0, float ao1, int32_t update_digital,
                                  int32_t reset_counter, uint32_t *count);
  virtual int32_t ZDAQLJ_PulseOut(int32_t low_first, int32_t bit_select, int32_t pulses, int32_t time_b1,
                                  int32_t time_c1, int32_t time_b2, int32_t time_c2);
  virtual int32_t ZDAQLJ_PulseOutStart(int32_t low_first, int32_t bit_select, int32_t pulses, int32_t time_b1,
                                       int32_t time_c1, int32_t time_b2, int32_t time_c2);
  virtual int32_t ZDAQLJ_PulseOutFinish(int32_t timeout_ms);
  virtual int32_t ZDAQLJ_AsynchConfig(int32_t timeout_multiplier, int32_t config_a, int32_t config_b, int32_t ignored,
                                      int32_t full_a, int32_t full_b, int32_t full_c, int32_t half_a, int32_t half_b,
                                      int32_t half_c);
  // data: 18 entries.
  virtual int32_t ZDAQLJ_Asynch(int32_t port_b, int32_t enable_te, int32_t enable_to, int32_t enable_delay,
                                int32_t baud_rate, int32_t write_count, int32_t read_count, int32_t *data);
  virtual int32_t ZDAQLJ_Synch(int32_t mode, int32_t ms_delay, int32_t half_us_delay, int32_t control_cs,
                               int32_t cs_line, int32_t cs_state, int32_t configure_d, int32_t count, int32_t *data);
  // The SHT1x sensor on IO0 (data) and IO1 (clock): by command 0x68, or
  // driven line by line through digital exchanges in software mode. data:
  // 4 bytes (written from data[0], read into data[0] on).
  virtual int32_t ZDAQLJ_SHTWriteRead(int32_t software, int32_t wait_measure, int32_t serial_reset,
                                      int32_t data_rate, int32_t write_count, int32_t read_count, uint8_t *data);
  virtual int32_t ZDAQLJ_SHTComm(int32_t software, int32_t wait_measure, int32_t serial_reset, int32_t data_rate,
                                 int32_t write_count, int32_t read_count, uint8_t *data);
  // Mode 0 temperature and humidity, 1 temperature only, 2 and more
  // humidity at the given temperature.
  virtual int32_t ZDAQLJ_SHT1X(int32_t software, int32_t mode, int32_t status_register, float *temperature_c,
                               float *temperature_f, float *humidity);
  // Pulse timing for a frequency (in-out).
  virtual int32_t ZDAQLJ_PulseOutCalc(float *frequency, int32_t *time_b, int32_t *time_c);

  float get_ZDAQLJ_firmware_version() const { return firmware_version_number; }
  void set_ZDAQLJ_firmware_version(float value) { firmware_version_number = value; }

  // The 20 calibration constants (entries 1 to 20 of the record).
  void zdaqlj_u12_constants(int32_t constants[20]) const;

 protected:
  ~ZDAQ_DAQ_USB_U12_Unit() override;

 private:
  int32_t zdaqlj_u12_exchange(uint8_t *command, uint8_t *reply, uint32_t timeout_ms);
  int32_t zdaqlj_u12_fail(int32_t error);
  // Sends the lines' directions and states (device form) with update 1;
  // the shadow state takes them on success.
  int32_t zdaqlj_u12_set_lines(uint32_t tris_d, uint32_t state_d, uint32_t tris_io, uint32_t state_io);
  // Checks a data array of 18 entries: those below `used` 0..255, the rest 0.
  int32_t zdaqlj_u12_check_data(const int32_t *data, int32_t used) const;
  // Data 4 onward into memory from address 132; results from memory 196.
  int32_t zdaqlj_u12_data_to_memory(const int32_t *data, int32_t used);
  int32_t zdaqlj_u12_data_from_reply(const uint8_t *reply, int32_t *data, int32_t used);
  void zdaqlj_u12_pulse_command(uint8_t *command, int32_t low_first, int32_t bit_select, int32_t pulses,
                                int32_t time_b1, int32_t time_c1, int32_t time_b2, int32_t time_c2) const;
  // One software-mode exchange of the sensor's lines; `line` receives the
  // data line as read (high = 1).
  int32_t zdaqlj_u12_sht_lines(bool data_released, bool clock_high, int32_t *line);
  int32_t zdaqlj_u12_sht_software(int32_t wait_measure, int32_t serial_reset, int32_t write_count,
                                  int32_t read_count, uint8_t *data);
  int32_t zdaqlj_u12_read_replies(uint8_t *replies, uint32_t count, uint32_t timeout_ms, bool one_by_one);
};

// The echo byte of a command sent at the time: (milliseconds within the
// second + 232 x seconds since 1970) mod 256.
uint8_t ZDAQLJ_echo_for_time(int64_t seconds, int64_t milliseconds);
// The midpoint of two millisecond clock readings (a second below the first
// has wrapped at 2^32).
double ZDAQLJ_time_stamp(double before, double after);
// The text of a U12 error code.
KOF_C_String ZDAQLJ_error_text(uint32_t code);
