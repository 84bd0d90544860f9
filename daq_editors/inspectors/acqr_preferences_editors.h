// The preference pages of an acquisition graph: the base gives each page
// one preference record, the Apply, Defaults and Revert buttons and the
// message line that asks for Apply while a change is pending; the graph
// preferences page edits the signal and spectrum graph output records on
// two tab pages, each an embedded graph attributes editor, which share one
// validation (an invalid spectrum page applies neither).
#pragma once

#include "daq_editors/inspectors/acqr_graphic_inspector.h"

#include <string>

class ACQR_Graph_Attributes_Editor;
class ZDAQ_DAQ_Preference_Record;
class ZDAQ_DAQ_Signal_Output_Preferences;
class ZDAQ_DAQ_Spectrum_Output_Preferences;

class ACQR_Preferences_Editor : public ACQR_Graphic_Inspector {
  ZQ_DECLARE_CLASS(ACQR_Preferences_Editor)

 public:
  ZDAQ_DAQ_Preference_Record *preference_record = nullptr;  // not owned
  ZQ_Root *apply_button = nullptr;
  ZQ_Root *defaults_button = nullptr;
  ZQ_Root *revert_button = nullptr;
  ZQ_Root *apply_warning_label = nullptr;
  uint8_t pending_change = 0;
  ZQ_Root *invalid_control = nullptr;
  // What the message line shows now.
  std::string message;

  ACQR_Preferences_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void ACQR_acquisition_did_update() override {}

  virtual void ACQR_show_apply_message_length(const char *text, uint32_t length);
  virtual void ACQR_note_pending_change(ZQ_Root *sender);
  virtual uint8_t ACQR_validate_controls() { return 1; }
  virtual void ACQR_apply(ZQ_Root *sender);
  virtual void ACQR_set_defaults(ZQ_Root *sender);
  virtual void ACQR_revert(ZQ_Root *sender);
  virtual void ACQR_select_record_device() {}

  ZDAQ_DAQ_Preference_Record *get_ACQR_preference_record() { return preference_record; }
  void set_ACQR_preference_record(ZDAQ_DAQ_Preference_Record *value) { preference_record = value; }
  uint8_t get_ACQR_pending_change() { return pending_change; }
  ZQ_Root *get_ACQR_invalid_control() { return invalid_control; }
  const std::string &ACQR_message() const { return message; }
};

class ACQR_Graph_Preferences_Editor : public ACQR_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Graph_Preferences_Editor)

 public:
  ACQR_Graph_Attributes_Editor *signal_page = nullptr;    // owned
  ACQR_Graph_Attributes_Editor *spectrum_page = nullptr;  // owned
  ACQR_Graph_Attributes_Editor *current_page_editor = nullptr;
  ZDAQ_DAQ_Signal_Output_Preferences *signal_record = nullptr;
  ZDAQ_DAQ_Spectrum_Output_Preferences *spectrum_record = nullptr;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  ACQR_Graph_Preferences_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_create_surrogates() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  virtual ZQ_Root *HKE_editor_for_interface(KOF_String *name) { return KOT_editor_for_registration_name(name); }
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  void ACQR_apply(ZQ_Root *sender) override;
  void ACQR_set_defaults(ZQ_Root *sender) override;
  virtual void ACQR_show_signal_page();
  virtual void ACQR_show_spectrum_page();

  ACQR_Graph_Attributes_Editor *signalgraph() { return signal_page; }
  ACQR_Graph_Attributes_Editor *spectrumgraph() { return spectrum_page; }

 protected:
  ~ACQR_Graph_Preferences_Editor() override;
};

// Sets up a tab host for the library's bundle: the facility's layout
// loader of "Quorvel_ACQR".
void ACQR_use_bundle_layouts(HKE_Editor *editor);
// Adds a tab entry, a tab template or a page template (the title may be
// nil) to the editor's tab host.
void ACQR_add_tab_entry(HKE_Editor *editor, const char *title, const char *action);
void ACQR_add_tab_template(HKE_Editor *editor, const char *name, uint32_t group, const char *title,
                           const char *refresh);
void ACQR_add_page_template(HKE_Editor *editor, const char *name, uint32_t group, const char *title,
                            const char *refresh);

extern "C" {
void ACQR_preferences_editor_class_setup(int32_t mode);
void ACQR_graph_preferences_editor_class_setup(int32_t mode);
}
