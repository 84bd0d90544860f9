// The embedded editors of one acquisition preference record: the base
// with its Apply, Defaults and Revert buttons and message line, and the
// graph attributes page of one graph output record (plot type, titles, one
// x and one y axis at a time, curve resolution, width and colours, and the
// spectrum's FFT length and transform type). Edits wait for Apply; invalid
// numbers never reach the record.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

class ACQR_Graphic_Inspector;
class HKE_Inspector_Tab_Host;
class HK_Data_Graph_Presenter;
class KOF_Object_Array;
class ZDAQ_DAQ_Axis_Preferences;
class ZDAQ_DAQ_Graph_Output_Preferences;
class ZDAQ_DAQ_Preference_Record;

// The message lines of the preference pages, word for word.
inline constexpr const char *ACQR_APPLY_NOTICE = "Notice: Make sure to select Apply to set the preferences.";
inline constexpr const char *ACQR_INVALID_INPUT_NOTICE = "Invalid input prevents the attributes from being applied";
// The number of curve colours a graph page shows.
inline constexpr uint32_t ACQR_CURVE_SLOTS = 16;

class ACQR_Attribute_Editor : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(ACQR_Attribute_Editor)

 public:
  ZDAQ_DAQ_Preference_Record *record = nullptr;  // not owned
  ACQR_Graphic_Inspector *host_inspector = nullptr;  // not owned
  ZQ_Root *apply_button = nullptr;
  ZQ_Root *defaults_button = nullptr;
  ZQ_Root *revert_button = nullptr;
  ZQ_Root *apply_warning_label = nullptr;
  uint8_t notice_shown = 0;
  ZQ_Root *invalid_control = nullptr;
  // The text the message line shows now (kept for the controls that are
  // absent from a layout).
  std::string message;

  ACQR_Attribute_Editor *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  virtual void ACQR_bind_record_host(ZDAQ_DAQ_Preference_Record *edited, ACQR_Graphic_Inspector *host);
  void HKE_bind_controls() override;
  virtual void ACQR_show_apply_message_length(const char *text, uint32_t length);
  // The host's tab host, under the framework's other name.
  void HKE_set_tab_host(HKE_Inspector_Tab_Host *host) { set_HKE_tab_host(host); }
  virtual uint8_t ACQR_validate_controls() { return 1; }
  virtual void ACQR_note_pending_change(ZQ_Root *sender);
  void KOT_update_controls() override;
  virtual void ACQR_acquisition_did_update() {}
  virtual void ACQR_apply(ZQ_Root *sender);
  virtual void ACQR_set_defaults(ZQ_Root *sender);
  virtual void ACQR_revert(ZQ_Root *sender);

  ZDAQ_DAQ_Preference_Record *get_ACQR_record() { return record; }
  void set_ACQR_record(ZDAQ_DAQ_Preference_Record *value) { record = value; }
  ACQR_Graphic_Inspector *get_ACQR_host_inspector() { return host_inspector; }
  void set_ACQR_host_inspector(ACQR_Graphic_Inspector *value) { host_inspector = value; }
  uint8_t get_ACQR_notice_shown() { return notice_shown; }
  ZQ_Root *get_ACQR_invalid_control() { return invalid_control; }
  const std::string &ACQR_message() const { return message; }
};

class ACQR_Graph_Attributes_Editor : public ACQR_Attribute_Editor {
  ZQ_DECLARE_CLASS(ACQR_Graph_Attributes_Editor)

 public:
  HK_Data_Graph_Presenter *presenter = nullptr;  // not owned
  ZQ_Root *plot_type_popup = nullptr;
  ZQ_Root *main_title_field = nullptr;
  ZQ_Root *x_axis_index_popup = nullptr;
  ZQ_Root *x_title_field = nullptr;
  ZQ_Root *x_origin_field = nullptr;
  ZQ_Root *x_scale_field = nullptr;
  ZQ_Root *x_color_well = nullptr;
  ZQ_Root *x_minimum_field = nullptr;
  ZQ_Root *x_maximum_field = nullptr;
  ZQ_Root *x_tick_increment_field = nullptr;
  ZQ_Root *x_does_autoscale_button = nullptr;
  ZQ_Root *x_mapping_type_popup = nullptr;
  ZQ_Root *y_axis_index_popup = nullptr;
  ZQ_Root *y_title_field = nullptr;
  ZQ_Root *y_origin_field = nullptr;
  ZQ_Root *y_scale_field = nullptr;
  ZQ_Root *y_color_well = nullptr;
  ZQ_Root *y_minimum_field = nullptr;
  ZQ_Root *y_maximum_field = nullptr;
  ZQ_Root *y_tick_increment_field = nullptr;
  ZQ_Root *y_does_autoscale_button = nullptr;
  ZQ_Root *y_mapping_type_popup = nullptr;
  ZQ_Root *curve_base_resolution_field = nullptr;
  ZQ_Root *curve_width_field = nullptr;
  KOF_Object_Array *curve_color_wells = nullptr;  // owned, not owning its wells
  ZQ_Root *fft_length_popup = nullptr;
  ZQ_Root *spectrum_transform_type_popup = nullptr;
  uint32_t x_axis_index = 0;
  uint32_t y_axis_index = 0;

  ACQR_Graph_Attributes_Editor *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;
  virtual void ACQR_bind_presenter_record_host(HK_Data_Graph_Presenter *graph_presenter,
                                               ZDAQ_DAQ_Graph_Output_Preferences *edited, ACQR_Graphic_Inspector *host);
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  // The checks of every numeric field; answers YES when all pass.
  virtual uint8_t ACQR_validate_fields(ZQ_Root *sender);
  virtual void ACQR_x_axis_index_changed(ZQ_Root *sender);
  virtual void ACQR_y_axis_index_changed(ZQ_Root *sender);
  // Field adapter delegate: an edit that ends valid (status 0) shows the
  // Apply notice once; a number the field cannot read answers the
  // invalid status and shows nothing.
  virtual uint32_t KOI_validate_text_for_control(ZQ_Root *text, ZQ_Root *control);
  virtual void KOI_describe_problem_for_control(ZQ_Root *text, ZQ_Root *control) { (void)text, (void)control; }
  // The axis entries the controls show (nil when the list is shorter).
  ZDAQ_DAQ_Axis_Preferences *ACQR_x_axis_entry();
  ZDAQ_DAQ_Axis_Preferences *ACQR_y_axis_entry();
  ZDAQ_DAQ_Graph_Output_Preferences *ACQR_graph_record();

  HK_Data_Graph_Presenter *get_ACQR_presenter() { return presenter; }
  void set_ACQR_presenter(HK_Data_Graph_Presenter *value) { presenter = value; }
  uint32_t get_ACQR_x_axis_index() { return x_axis_index; }
  uint32_t get_ACQR_y_axis_index() { return y_axis_index; }

 protected:
  ~ACQR_Graph_Attributes_Editor() override;

 private:
  void acqr_show_titles_and_axes();
  void acqr_store_titles_and_axes();
};

extern "C" {
void ACQR_attribute_editor_class_setup(int32_t mode);
void ACQR_graph_attributes_editor_class_setup(int32_t mode);
}
