// The main acquisition page of a strip chart: device type, backup type,
// circular buffer length, quit type and caution warnings of the archive's
// main record, each taking effect at once, the start and clear commands,
// and the live load display with its overload warning.
#pragma once

#include "daq_editors/inspectors/acqr_preferences_editors.h"

class ZDAQ_DAQ_Main_Preferences;

// The circular buffer length the page refuses, and its console line.
inline constexpr uint32_t ACQR_CIRCULAR_BUFFER_LIMIT = 100000000;
extern const char *const ACQR_CIRCULAR_BUFFER_PROTECTION;
inline constexpr const char *ACQR_OVERLOAD_TEXT = "System Overload!";
// The load display before the first periodic pass.
inline constexpr uint32_t ACQR_START_FLUSH_INTERVAL_US = 100000;
inline constexpr uint32_t ACQR_OVERLOAD_UNKNOWN = 9999;
inline constexpr double ACQR_OVERLOAD_LEVEL = 0.8;

// Pop-up items and stored values of the page.
uint32_t ACQR_device_type_for_item(int64_t item);
uint32_t ACQR_device_type_item(uint32_t device_type);
uint32_t ACQR_backup_type_for_item(uint32_t item);
uint32_t ACQR_backup_type_item(uint32_t backup_type);
// The two indicator values for the peak rows per pass and the shortest
// pass interval in microseconds (an interval of 0 gives infinity).
double ACQR_buffer_rate_for(uint32_t interval_us);
double ACQR_buffer_length_for(uint32_t rows);

class ACQR_Acquisition_Control_Editor : public ACQR_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Acquisition_Control_Editor)

 public:
  ZQ_Root *overload_warning_label = nullptr;
  ZQ_Root *buffer_rate_indicator = nullptr;
  ZQ_Root *buffer_length_indicator = nullptr;
  ZQ_Root *device_type_popup = nullptr;
  ZQ_Root *start_button = nullptr;
  ZQ_Root *clear_repository_button = nullptr;
  ZQ_Root *backup_type_popup = nullptr;
  ZQ_Root *circular_buffer_field = nullptr;
  ZQ_Root *quit_type_popup = nullptr;
  ZQ_Root *caution_warnings_button = nullptr;
  uint32_t peak_rows_per_flush = 0;
  uint32_t shortest_flush_interval = ACQR_START_FLUSH_INTERVAL_US;
  uint32_t overload_shown = ACQR_OVERLOAD_UNKNOWN;
  // What the indicators and the warning label were last given.
  double shown_rate = 0;
  double shown_length = 0;
  uint32_t overload_label_writes = 0;

  ACQR_Acquisition_Control_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  uint8_t ACQR_validate_controls() override { return 1; }
  void ACQR_update_main_page() override;
  void ACQR_acquisition_did_update() override;

  virtual void ACQR_update_load_indicators();
  virtual void ACQR_update_device_type_popup();
  virtual void ACQR_update_backup_type_popup();
  virtual void ACQR_update_quit_type_popup();
  virtual void ACQR_update_caution_button();
  virtual void ACQR_device_type_changed(ZQ_Root *sender);
  virtual void ACQR_start_data_acquisition(ZQ_Root *sender);
  virtual void ACQR_clear_data_repository(ZQ_Root *sender);
  virtual void ACQR_clear_data_repository_answered(ZQ_Root *answer);
  virtual void ACQR_backup_type_changed(ZQ_Root *sender);
  virtual void ACQR_backup_type_answered(ZQ_Root *answer);
  virtual void ACQR_circular_buffer_maximum_changed(ZQ_Root *sender);
  virtual void ACQR_quit_type_changed(ZQ_Root *sender);
  virtual void ACQR_caution_warnings_changed(ZQ_Root *sender);

  ZDAQ_DAQ_Main_Preferences *ACQR_main_record();
};

extern "C" void ACQR_acquisition_control_editor_class_setup(int32_t mode);
