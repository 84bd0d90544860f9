// The inspector of a strip chart (a multiple-coordinate graph of editor
// variant 2): the latest values of sixteen channels, the sample interval
// and time base, starting and stopping acquisition and recording, deleting
// the recorded data, the graph's subtype and the tabs that reach the
// acquisition's other editors. It hosts the signal plot's date tick editor
// and, when its class is loaded, the channel values editor.
#pragma once

#include "daq_editors/inspectors/acqr_graphic_inspector.h"

#include <cstdint>

class ACQR_Date_Tick_Editor;
class HKE_Editor_Surrogate;
class KOF_Object_Array;
class KOT_Editor_Information;

inline constexpr uint32_t ACQR_VALUE_SLOTS = 16;
// The index of the last sample while nothing was sampled.
inline constexpr uint32_t ACQR_NO_SAMPLE_INDEX = 0xFFFFFFFFu;
// Shown pages.
enum ACQR_Shown_Page : int32_t {
  ACQR_PAGE_NONE = 0,
  ACQR_PAGE_MAIN = 1,
  ACQR_PAGE_DATA = 2,
};
// Time bases of the row store.
inline constexpr int32_t ACQR_TIME_BASE_CLOCK = 1;
inline constexpr int32_t ACQR_TIME_BASE_DERIVED = 2;
// Recording states of the row store.
inline constexpr int32_t ACQR_RECORDING = 1;
inline constexpr int32_t ACQR_RECORDING_PAUSED = 2;
// Editor information entries the tabs open.
enum ACQR_Strip_Chart_Editor_Slot : uint32_t {
  ACQR_SLOT_MAIN_INSPECTOR = 0,
  ACQR_SLOT_OVERVIEW = 1,
  ACQR_SLOT_ACQUISITION_CONTROL = 2,
  ACQR_SLOT_DEVICE = 3,
  ACQR_SLOT_CHANNELS = 4,
  ACQR_SLOT_GRAPH = 5,
  ACQR_SLOT_EXPORT = 6,
  ACQR_SLOT_SPECTRUM = 7,
  ACQR_STRIP_CHART_SLOT_COUNT = 8,
};

extern const char *const ACQR_MISSING_UNIT_MESSAGE;

// The class name of an editor information entry of a record built from
// names (nil past the end).
const char *ACQR_editor_name_at(const char *const *names, uint32_t count, uint32_t index);

class ACQR_Strip_Chart_Inspector : public ACQR_Graphic_Inspector {
  ZQ_DECLARE_CLASS(ACQR_Strip_Chart_Inspector)

 public:
  KOF_Object_Array *amplitude_value_fields = nullptr;  // owned, not owning
  ZQ_Root *last_date_field = nullptr;
  ZQ_Root *last_sample_index_field = nullptr;
  ZQ_Root *sample_interval_field = nullptr;
  ZQ_Root *time_base_popup = nullptr;
  ZQ_Root *record_button = nullptr;
  ZQ_Root *delete_button = nullptr;
  ZQ_Root *acquire_button = nullptr;
  ZQ_Root *is_active_button = nullptr;
  ACQR_Date_Tick_Editor *signal_plot = nullptr;   // owned
  HKE_Editor_Surrogate *channel_values = nullptr;  // owned; nil while its class is not loaded
  int32_t shown_page = ACQR_PAGE_NONE;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static const char *ACQR_editor_class_name_at(uint32_t index);
  ACQR_Strip_Chart_Inspector *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;

  // ---- Pages ----
  void ACQR_update_main_page() override;
  virtual void ACQR_update_data_page();
  virtual void ACQR_update_prototypes_page() {}
  virtual void ACQR_update_help_page() {}
  void ACQR_acquisition_did_update() override;
  virtual void ACQR_show_device_editor(ZQ_Root *sender);
  virtual void ACQR_show_channels_editor(ZQ_Root *sender);
  virtual void ACQR_show_graph_editor(ZQ_Root *sender);
  virtual void ACQR_show_export_editor(ZQ_Root *sender);
  virtual void ACQR_show_spectrum_editor(ZQ_Root *sender);
  virtual void ACQR_show_main_editor(ZQ_Root *sender);
  // Shows the editor of the class at the index of the editor information
  // for the edited graph; NO when there is none.
  virtual uint8_t ACQR_show_editor_at_sender(uint32_t index, ZQ_Root *sender);

  // ---- Read-outs ----
  virtual void ACQR_show_latest_values();
  virtual void ACQR_clear_values();
  virtual void ACQR_show_sample_interval();
  virtual void ACQR_show_time_base();
  virtual void ACQR_sync_acquire_button();
  virtual void ACQR_show_record_button();
  virtual void ACQR_show_active_button();

  // ---- Actions ----
  virtual void ACQR_sample_interval_changed(ZQ_Root *sender);
  virtual void ACQR_time_base_changed(ZQ_Root *sender);
  virtual void ACQR_set_recording_state(int32_t state);
  virtual void ACQR_record_clicked(ZQ_Root *sender);
  virtual void ACQR_record_confirmed(ZQ_Root *answer);
  virtual void ACQR_delete_clicked(ZQ_Root *sender);
  virtual void ACQR_delete_confirmed(ZQ_Root *answer);
  virtual void ACQR_acquire_clicked(ZQ_Root *sender);
  virtual void ACQR_acquire_confirmed(ZQ_Root *answer);
  virtual void ACQR_active_clicked(ZQ_Root *sender);
  virtual void ACQR_curve_color_changed_color(uint32_t index, ZQ_Root *color);
  void ACQR_subtype_changed(ZQ_Root *sender) override;
  virtual void ACQR_delete_specialization_confirmed(ZQ_Root *answer);

  ACQR_Date_Tick_Editor *signalplot() { return signal_plot; }
  HKE_Editor_Surrogate *channelvalues() { return channel_values; }
  int32_t get_ACQR_shown_page() { return shown_page; }

 protected:
  ~ACQR_Strip_Chart_Inspector() override;
};

// Copies the colour into entry `index` of both graph output records'
// colour lists of the archive (nothing past a list's end).
void ACQR_copy_curve_color(ZQ_Root *archive, uint32_t index, ZQ_Root *color);

extern "C" void ACQR_strip_chart_inspector_class_setup(int32_t mode);
