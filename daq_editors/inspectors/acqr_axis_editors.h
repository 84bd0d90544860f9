// The embedded editors of how the acquired channels are drawn: which y
// axis each of up to sixteen channels is plotted on and its curve colour
// (the amplitude axis editor, also the spectrum graph's), and for the
// signal graph the date ticks of the time axis with a slider and stepper
// that scroll a fixed time window over the recorded data.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class ACQR_Graphic_Inspector;
class HK_Data_Graph_Presenter;
class HK_Date_Axis_Autoscaler;
class KOF_Date;
class KOF_Object_Array;
class KOT_Graphic_Master;
class ZDAQ_DAQ_Channel_Mapping_Preferences;
class ZDAQ_DAQ_Graph_Output_Preferences;

inline constexpr uint32_t ACQR_AXIS_SLOTS = 16;
// Items of the presets pop-up.
enum ACQR_Axis_Preset : uint32_t {
  ACQR_PRESET_HIDE_ALL = 0,
  ACQR_PRESET_SHOW_ALL = 1,
  ACQR_PRESET_RESET_COLORS = 2,
};
// The presenter's axis kind of a time x axis.
inline constexpr int32_t ACQR_TIME_AXIS_KIND = 3;
// The slider's triggering event kind during which the window controls are
// left as they are (a drag in progress).
inline constexpr uint32_t ACQR_SLIDER_DRAG_EVENT_KIND = 3;

// The unit index of a date unit pop-up item (1 seconds … 5 months, later
// items minutes; 0 is automatic).
uint32_t ACQR_date_unit_index_for_item(uint32_t item);

class ACQR_Amplitude_Axis_Editor : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(ACQR_Amplitude_Axis_Editor)

 public:
  HK_Data_Graph_Presenter *presenter = nullptr;       // not owned
  ACQR_Graphic_Inspector *host_inspector = nullptr;   // not owned
  KOF_Object_Array *y_axis_popups = nullptr;          // owned, not owning
  ZQ_Root *presets_popup = nullptr;
  KOF_Object_Array *curve_color_wells = nullptr;      // owned, not owning

  ACQR_Amplitude_Axis_Editor *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  virtual void ACQR_bind_presenter_host(HK_Data_Graph_Presenter *graph_presenter, ACQR_Graphic_Inspector *host);
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void KOT_update_controls() override;
  virtual void ACQR_begin_change();
  virtual void ACQR_end_change();
  virtual void ACQR_force_autoscale();
  virtual void ACQR_show_axis_assignment();
  virtual void ACQR_show_colors();
  virtual void ACQR_channel_axis_chosen(ZQ_Root *sender);
  virtual void ACQR_axis_preset_chosen(ZQ_Root *sender);
  virtual void ACQR_curve_color_chosen(ZQ_Root *sender);

  // The presenter's graph configured from the archive, its record and
  // mapping record, and its time axis's date autoscaler.
  void ACQR_configure_graph();
  ZDAQ_DAQ_Graph_Output_Preferences *ACQR_graph_record();
  ZDAQ_DAQ_Channel_Mapping_Preferences *ACQR_mapping_record();
  uint32_t ACQR_channel_count();
  KOT_Graphic_Master *ACQR_time_axis();
  HK_Date_Axis_Autoscaler *ACQR_date_autoscaler();
  int32_t ACQR_axis_kind();

  HK_Data_Graph_Presenter *get_ACQR_presenter() { return presenter; }
  void set_ACQR_presenter(HK_Data_Graph_Presenter *value) { presenter = value; }
  ACQR_Graphic_Inspector *get_ACQR_host_inspector() { return host_inspector; }
  void set_ACQR_host_inspector(ACQR_Graphic_Inspector *value) { host_inspector = value; }

 protected:
  ~ACQR_Amplitude_Axis_Editor() override;
};

class ACQR_Date_Tick_Editor : public ACQR_Amplitude_Axis_Editor {
  ZQ_DECLARE_CLASS(ACQR_Date_Tick_Editor)

 public:
  ZQ_Root *reference = nullptr;  // not owned; kept for callers
  uint8_t date_controls_enabled = 1;
  ZQ_Root *tick_slider = nullptr;
  ZQ_Root *tick_stepper = nullptr;
  ZQ_Root *date_unit_popup = nullptr;
  ZQ_Root *tick_count_field = nullptr;
  ZQ_Root *tick_length_field = nullptr;
  ZQ_Root *start_date_for_data_label = nullptr;
  ZQ_Root *start_date_for_graph_label = nullptr;
  uint32_t tick_interval_count = 10;
  uint32_t tick_interval_length = 1;
  KOF_Date *work_date = nullptr;  // owned
  // The texts the two start-date labels show now.
  std::string data_start_text;
  std::string graph_start_text;

  ACQR_Date_Tick_Editor *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  virtual void ACQR_show_tick_count();
  virtual void ACQR_show_tick_length();
  virtual void ACQR_date_unit_chosen(ZQ_Root *sender);
  virtual void ACQR_tick_interval_count_changed(ZQ_Root *sender);
  virtual void ACQR_tick_interval_length_changed(ZQ_Root *sender);
  virtual void ACQR_check_window();
  virtual void ACQR_update_date_window_controls();
  virtual void ACQR_date_window_moved(ZQ_Root *sender);
  virtual void ACQR_show_start_dates();

  ZQ_Root *get_ACQR_reference() { return reference; }
  void set_ACQR_reference(ZQ_Root *value) { reference = value; }
  uint8_t get_ACQR_date_controls_enabled() { return date_controls_enabled; }
  void set_ACQR_date_controls_enabled(uint8_t value) { date_controls_enabled = value ? 1 : 0; }

 protected:
  ~ACQR_Date_Tick_Editor() override;
};

class ACQR_Spectrum_Axis_Editor : public ACQR_Amplitude_Axis_Editor {
  ZQ_DECLARE_CLASS(ACQR_Spectrum_Axis_Editor)
};

extern "C" {
void ACQR_amplitude_axis_editor_class_setup(int32_t mode);
void ACQR_date_tick_editor_class_setup(int32_t mode);
void ACQR_spectrum_axis_editor_class_setup(int32_t mode);
}
