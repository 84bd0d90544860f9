// The export page of a strip chart: which columns the channel-value file
// holds and how its time is written, the periodic graph image, the console
// logging, and (through a working copy applied under the data source's
// lock) recording into the data repository and writing scans to standard
// output. It also runs the channel-value export to a file.
#pragma once

#include "daq_editors/inspectors/acqr_preferences_editors.h"

class KOF_Object_Array;
class KOT_Save_Panel;
class ZDAQ_DAQ_Graph_Image_Output_Preferences;
class ZDAQ_DAQ_Output_Preferences;

inline constexpr uint32_t ACQR_OUTPUT_CHANNEL_SLOTS = 16;
inline constexpr double ACQR_PERIODIC_SECONDS_LEAST = 1.0;
extern const char *const ACQR_EXPORT_FIELD_MESSAGE;
extern const char *const ACQR_STDOUT_WARNING_TITLE;

// The recording state channel pop-up: item 0 is "none" (all bits set).
uint32_t ACQR_recording_channel_for_item(uint32_t item);
uint32_t ACQR_recording_channel_item(uint32_t index);

class ACQR_Output_Preferences_Editor : public ACQR_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Output_Preferences_Editor)

 public:
  ZQ_Root *time_export_format_popup = nullptr;
  ZQ_Root *index_export_button = nullptr;
  ZQ_Root *time_export_button = nullptr;
  KOF_Object_Array *channel_export_buttons = nullptr;  // owned slots
  ZQ_Root *save_channel_values_button = nullptr;
  ZQ_Root *index_output_button = nullptr;
  ZQ_Root *time_output_button = nullptr;
  KOF_Object_Array *channel_output_buttons = nullptr;  // owned slots
  ZQ_Root *data_repository_button = nullptr;
  ZQ_Root *standard_output_button = nullptr;
  ZQ_Root *command_type_popup = nullptr;
  ZQ_Root *system_console_button = nullptr;
  ZQ_Root *recording_channel_popup = nullptr;
  ZQ_Root *periodic_type_popup = nullptr;
  ZQ_Root *periodic_seconds_field = nullptr;
  ZQ_Root *periodic_path_field = nullptr;
  ZDAQ_DAQ_Output_Preferences *output_record = nullptr;        // the archive's, not owned
  ZDAQ_DAQ_Output_Preferences *output_working_copy = nullptr;  // owned
  uint8_t console_warning_shown = 0;
  uint8_t standard_output_warning_shown = 0;
  KOT_Save_Panel *export_panel = nullptr;  // owned, made on first use

  ACQR_Output_Preferences_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void ACQR_update_main_page() override;
  uint8_t ACQR_validate_controls() override;
  void ACQR_apply(ZQ_Root *sender) override;
  void ACQR_set_defaults(ZQ_Root *sender) override;

  ZDAQ_DAQ_Graph_Image_Output_Preferences *ACQR_image_record();
  ZDAQ_DAQ_Output_Preferences *get_ACQR_output_working_copy() { return output_working_copy; }
  virtual void ACQR_update_periodic_controls();
  virtual void ACQR_read_output_controls();
  virtual void ACQR_periodic_seconds_changed(ZQ_Root *sender);
  virtual void ACQR_data_repository_changed(ZQ_Root *sender);
  virtual void ACQR_data_repository_answered(ZQ_Root *answer);
  virtual void ACQR_standard_output_changed(ZQ_Root *sender);
  virtual void ACQR_system_console_changed(ZQ_Root *sender);
  virtual void ACQR_show_apply_notice(ZQ_Root *answer);
  virtual void ACQR_export_channel_values(ZQ_Root *sender);
  // The export of the graph's rows as the image record marks them.
  virtual void ACQR_make_channel_value_text(KOF_String *text);
  virtual void ACQR_export_panel_ended(ZQ_Root *panel);

 protected:
  ~ACQR_Output_Preferences_Editor() override;
};

extern "C" void ACQR_output_preferences_editor_class_setup(int32_t mode);
