// The acquisition source: the data source of a live acquisition. On its
// own thread (or one pass per call when it has no lock) it drives the
// device the preferences choose, converts the raw readings (scale and
// offset, or a data map), derives channels (integrals, arithmetic,
// triggers, counters, latches, rates, averages and quadratic fits), hands
// each produced scan to the row store and may print it on standard output.
//
// Settings: the controller stages copies of the archive's records under
// the source lock (HK_prepare_with_controller); the thread copies the
// staged records into its working copies in ZDAQ_update_parameters, under
// the same lock, and reads only the working copies. The device, the
// working copies and the derivation state belong to the thread while it
// runs.
#pragma once

#include "engine/acquisition/hk_data_source.h"

#include <cstddef>
#include <vector>

class KOF_Double_Array;
class ZDAQ_DAQ_Channel_Derivation_Preferences;
class ZDAQ_DAQ_Channel_Mapping_Preferences;
class ZDAQ_DAQ_Device;
class ZDAQ_DAQ_Output_Preferences;
class ZDAQ_DAQ_Preferences_Archive;

// Seconds of thread work between two checks for new settings.
inline constexpr double ZDAQ_SOURCE_REFRESH_INTERVAL = 0.1;
// Messages are handed on, and the autorelease scope recycled, after this long.
inline constexpr double ZDAQ_SOURCE_FLUSH_PERIOD = 0.1;
// A device's read status: new readings, the device ended the acquisition.
inline constexpr uint32_t ZDAQ_READ_STATUS_NEW_DATA = 0;
inline constexpr uint32_t ZDAQ_READ_STATUS_ENDED = 5;
// A printed scan is assembled in a buffer of this size.
inline constexpr size_t ZDAQ_PRINT_BUFFER_LENGTH = 1024;
// Trigger states of a channel.
inline constexpr uint32_t ZDAQ_TRIGGER_ARMED = 1;
inline constexpr uint32_t ZDAQ_TRIGGER_DISARMED = 2;
// Average types from this one on are block windows.
inline constexpr uint32_t ZDAQ_BLOCK_AVERAGE_BASE = 1000;

// The derived types of a channel (the derivation record's codes).
enum ZDAQ_Derived_Type : uint32_t {
  ZDAQ_DERIVED_NONE = 0,
  ZDAQ_DERIVED_COPY = 1,
  ZDAQ_DERIVED_INTEGRAL = 3,
  ZDAQ_DERIVED_SUM = 51,
  ZDAQ_DERIVED_DIFFERENCE = 52,
  ZDAQ_DERIVED_PRODUCT = 53,
  ZDAQ_DERIVED_QUOTIENT = 54,
  ZDAQ_DERIVED_TRIGGERS = 10000,
  ZDAQ_DERIVED_RISING_EVENT = 10001,
  ZDAQ_DERIVED_FALLING_EVENT = 10002,
  ZDAQ_DERIVED_BOTH_EVENTS = 10003,
  ZDAQ_DERIVED_RISING_COUNTER = 10011,
  ZDAQ_DERIVED_FALLING_COUNTER = 10012,
  ZDAQ_DERIVED_UP_DOWN_COUNTER = 10013,
  ZDAQ_DERIVED_RISING_LATCH = 10021,
  ZDAQ_DERIVED_FALLING_LATCH = 10022,
  ZDAQ_DERIVED_BOTH_LATCH = 10023,
  ZDAQ_DERIVED_RATE = 10031,
};

// One point of an average window.
struct ZDAQ_Average_Point {
  double time;
  double value;
};

class ZDAQ_DAQ_Acquisition_Source : public HK_Data_Source {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Acquisition_Source)

 public:
  uint32_t device_type = 0;
  double refresh_interval = ZDAQ_SOURCE_REFRESH_INTERVAL;
  ZDAQ_DAQ_Channel_Mapping_Preferences *staged_mapping = nullptr;        // owned
  ZDAQ_DAQ_Output_Preferences *staged_output = nullptr;                  // owned
  ZDAQ_DAQ_Channel_Derivation_Preferences *staged_derivation = nullptr;  // owned
  ZDAQ_DAQ_Device *device = nullptr;                                     // owned
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;           // not owned
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping = nullptr;               // owned, the thread's
  ZDAQ_DAQ_Output_Preferences *output = nullptr;                         // owned, the thread's
  ZDAQ_DAQ_Channel_Derivation_Preferences *derivation = nullptr;         // owned, the thread's
  KOF_Time_Value scan_interval = {1, 0};
  double start_time = 0;
  uint8_t summary_pending = 1;
  uint32_t recording_state_channel = 0xFFFFFFFFu;
  uint8_t scan_produced = 0;
  // The derivation state, made the first time derivations are enabled.
  bool has_derivation_state = false;
  std::vector<double> previous_inputs;
  std::vector<double> update_times;
  std::vector<double> outputs;
  std::vector<uint32_t> rising_states;
  std::vector<uint32_t> falling_states;
  std::vector<uint32_t> update_counts;
  std::vector<std::vector<ZDAQ_Average_Point>> average_windows;

  // Initialises the base with the row store and the lock flag, keeps the
  // archive, takes the channel count of its mapping record, sets up the
  // store's channels ("Channel 0" …) and makes the staged and working
  // copies at their defaults.
  virtual ZDAQ_DAQ_Acquisition_Source *ZDAQ_init_with_data_uses_lock_preferences_archive(ZQ_Root *data,
                                                                                         uint8_t uses_lock,
                                                                                         ZQ_Root *archive);
  void HK_prepare_with_controller(ZQ_Root *new_controller) override;
  // Applies a pending stop or change of settings.
  virtual void ZDAQ_update_parameters();
  // Voltages a device hands on between passes: processed as a scan.
  virtual void ZDAQ_new_data_ready();
  void MXT_perform_data_acquisition(ZQ_Root *ignored) override;
  void HK_begin_unthreaded_acquisition() override;
  void HK_acquire_pass() override;
  void HK_end_acquisition() override;
  // The names the acquisition's callers send for the three above.
  void HK_acquire_once() { HK_acquire_pass(); }
  void HK_reset_acquisition() { HK_begin_unthreaded_acquisition(); }
  void HK_terminate_acquisition() { HK_end_acquisition(); }
  virtual void ZDAQ_handle_acquired_data();
  // Converts and derives one scan of raw readings; answers whether it
  // produced a row (also kept in scan_produced).
  virtual uint8_t ZDAQ_process_scan(KOF_Double_Array *readings);
  virtual void ZDAQ_print_scan();
  virtual void ZDAQ_print_attributes_summary();

  // The bytes ZDAQ_print_scan writes for the current scan (at most
  // ZDAQ_PRINT_BUFFER_LENGTH); 0 when nothing is selected.
  size_t ZDAQ_format_scan(char *buffer) const;
  // The same conversion and derivation on a plain run of readings.
  uint8_t ZDAQ_process_values_count(const double *readings, uint32_t count);

  uint32_t get_ZDAQ_device_type() const { return device_type; }
  void set_ZDAQ_device_type(uint32_t value) { device_type = value; }
  double get_ZDAQ_refresh_interval() const { return refresh_interval; }
  void set_ZDAQ_refresh_interval(double value) { refresh_interval = value; }
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ZDAQ_mapping_preferences() const { return staged_mapping; }
  void set_ZDAQ_mapping_preferences(ZDAQ_DAQ_Channel_Mapping_Preferences *record);
  ZDAQ_DAQ_Output_Preferences *get_ZDAQ_output_preferences() const { return staged_output; }
  void set_ZDAQ_output_preferences(ZDAQ_DAQ_Output_Preferences *record);
  ZDAQ_DAQ_Channel_Derivation_Preferences *get_ZDAQ_derivation_preferences() const { return staged_derivation; }
  void set_ZDAQ_derivation_preferences(ZDAQ_DAQ_Channel_Derivation_Preferences *record);
  ZDAQ_DAQ_Device *get_ZDAQ_device() const { return device; }
  void set_ZDAQ_device(ZDAQ_DAQ_Device *value);
  ZDAQ_DAQ_Preferences_Archive *get_ZDAQ_preferences_archive() const { return preferences_archive; }
  // The working copies the thread reads.
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ZDAQ_working_mapping() const { return mapping; }
  ZDAQ_DAQ_Output_Preferences *get_ZDAQ_working_output() const { return output; }
  ZDAQ_DAQ_Channel_Derivation_Preferences *get_ZDAQ_working_derivation() const { return derivation; }
  uint8_t get_ZDAQ_scan_produced() const { return scan_produced; }
  uint32_t get_ZDAQ_recording_state_channel() const { return recording_state_channel; }

 protected:
  ~ZDAQ_DAQ_Acquisition_Source() override;

 private:
  void zdaq_adjust_derivation_state();
  void zdaq_record_and_print_row();
  void zdaq_release_device();
  bool zdaq_device_is_clocked() const;
};

extern "C" void ZDAQ_acquisition_source_class_setup(int32_t phase);
