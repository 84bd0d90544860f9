// The machine's default audio input as an acquisition unit. The input's
// thread hands its float samples over a single-producer single-consumer
// ring of 32,768 samples (the producer never waits and never allocates);
// an unclocked pass turns what is buffered into one level (the root mean
// square), a clocked pass copies the samples into the scan buffer.
#pragma once

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"

class ZDAQ_DAQ_Audio_Configuration;
struct ZDAQCA_Ring;

// Samples the ring holds.
inline constexpr uint32_t ZDAQCA_SAMPLE_CAPACITY = 32768;

// One buffer of an input cycle and the cycle's list of them.
struct ZDAQCA_Buffer {
  const float *samples;
  uint32_t byte_size;
};
struct ZDAQCA_Buffer_List {
  uint32_t count;
  const ZDAQCA_Buffer *buffers;
};

class ZDAQCA_Service : public ZDAQ_DAQ_Service {
  ZQ_DECLARE_CLASS(ZDAQCA_Service)

 public:
  static ZDAQ_DAQ_Service *ZDAQ_new_service();
  // Unit 0, "CA-Sound-Input", once per start.
  void ZDAQ_start_service() override;
  ZDAQ_DAQ_Unit *ZDAQ_new_unit_with_index(uint32_t index) override;
};

class ZDAQCA_Unit : public ZDAQ_DAQ_Unit {
  ZQ_DECLARE_CLASS(ZDAQCA_Unit)

 public:
  uint8_t ZDAQCA_is_audio_device_initialized = 0;
  double ZDAQCA_sample_rate = 1.0;
  uint32_t ZDAQCA_number_of_channels = 1;
  // The input in use (1 while one is started, else 0) and its callback's
  // registration (1 while registered, else 0).
  uint64_t ZDAQCA_audio_device = 0;
  uint64_t ZDAQCA_io_proc_id = 0;
  ZDAQCA_Ring *ring = nullptr;  // owned

  static ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_new_configuration();
  // The input's callback (the unit is the context).
  static void ZDAQCA_record_io_proc(void *context, const float *samples, uint32_t count);

  ZDAQCA_Unit *ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) override;
  void ZDAQ_take_device_from_service(ZQ_Root *owner) override;
  void ZDAQ_attach_to_service(ZQ_Root *owner) override;
  void ZDAQ_start_read_thread() override;
  void ZDAQ_note_failure() override;
  void ZDAQ_set_indicator(uint8_t on) override;
  void ZDAQ_initialize() override;
  void ZDAQ_open() override;
  void ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *device) override;
  // Appends a cycle's samples (the input's thread); what does not fit is
  // dropped with "Core Audio buffer overrun." once for the cycle.
  virtual void ZDAQCA_transfer_from_buffer_list(const ZDAQCA_Buffer_List *list);
  void ZDAQ_perform_single_time_step_operations() override;
  void ZDAQ_perform_configure_analog_input_stream() override;
  void ZDAQ_perform_start_analog_input_stream() override;
  void ZDAQ_perform_read_analog_input_stream() override;
  void ZDAQ_perform_stop_analog_input_stream() override;
  void ZDAQ_transfer_analog_input_stream() override;
  void ZDAQ_stop_and_detach() override;
  void ZDAQ_close() override;
  void ZDAQ_device_removed() override;
  void ZDAQ_reset_communication() override;
  void ZDAQ_send_write() override;
  void ZDAQ_receive_read() override;

  // Samples buffered and not yet taken.
  uint32_t ZDAQCA_buffered_sample_count() const;
  uint8_t get_ZDAQCA_is_audio_device_initialized() const { return ZDAQCA_is_audio_device_initialized; }
  double get_ZDAQCA_sample_rate() const { return ZDAQCA_sample_rate; }
  uint32_t get_ZDAQCA_number_of_channels() const { return ZDAQCA_number_of_channels; }
  ZDAQ_DAQ_Audio_Configuration *get_ZDAQCA_configuration() const;

 protected:
  ~ZDAQCA_Unit() override;

 private:
  void zdaqca_stop_device();
};

void ZDAQCA_audio_unit_class_setup(int32_t mode);
