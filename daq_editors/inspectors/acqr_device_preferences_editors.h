// The Device page of a strip chart. The base keeps a working copy of a
// device attribute record, its device-level controls (segmented input
// voltages, active, report level) and the device name controls; Apply
// commits the working copy into the archive's record. The unit page lists
// the units the device services find, embeds the unit editor of the
// chosen unit's kind and, during an acquisition, asks before switching the
// running acquisition to another unit.
#pragma once

#include "daq_editors/inspectors/acqr_preferences_editors.h"

class ACQR_Unit_Attributes_Editor;
class ZDAQ_DAQ_Device_Configuration;
class ZDAQ_DAQ_Service_Enumerator;
class ZDAQ_DAQ_Unit_Device_Attributes;

extern const char *const ACQR_DEVICE_NOTICE;
extern const char *const ACQR_SWITCH_DEVICE_TITLE;
// The first item of the device name pop-up.
extern const char *const ACQR_NO_UNIT_TITLE;

// The unit editors the unit page embeds, by kind.
enum ACQR_Unit_Editor_Kind : uint32_t {
  ACQR_UNIT_EDITOR_NONE = 0,
  ACQR_UNIT_EDITOR_NONENUMERATED,
  ACQR_UNIT_EDITOR_U12,
  ACQR_UNIT_EDITOR_UE9,
  ACQR_UNIT_EDITOR_SERIAL,
  ACQR_UNIT_EDITOR_AUDIO,
  ACQR_UNIT_EDITOR_SIMULATION,
  ACQR_UNIT_EDITOR_URL,
  ACQR_UNIT_EDITOR_KINDS,
};
// The editor kind for a unit (nil for none); `missing` picks the
// non-enumerated editor for a unit of no listed kind.
uint32_t ACQR_unit_editor_kind_for(ZQ_Root *unit, bool missing);
const char *ACQR_unit_editor_class_name(uint32_t kind);
const char *ACQR_unit_editor_template_name(uint32_t kind);

class ACQR_Device_Preferences_Editor : public ACQR_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Device_Preferences_Editor)

 public:
  ZDAQ_DAQ_Preference_Record *working_record = nullptr;  // owned
  ZQ_Root *device_name_popup = nullptr;
  ZQ_Root *device_name_field = nullptr;
  ZQ_Root *segment_button = nullptr;
  ZQ_Root *active_button = nullptr;
  ZQ_Root *report_type_popup = nullptr;
  ZDAQ_DAQ_Service_Enumerator *device_enumerator = nullptr;  // not owned

  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void KOT_update_controls() override;
  uint8_t ACQR_validate_controls() override;
  void ACQR_apply(ZQ_Root *sender) override;
  void ACQR_set_defaults(ZQ_Root *sender) override;
  void ACQR_acquisition_did_update() override {}
  void HK_control_did_begin_panel(ZQ_Root *control) override;

  virtual ZDAQ_DAQ_Service_Enumerator *ACQR_device_enumerator();
  virtual void ACQR_device_name_changed(ZQ_Root *sender);
  virtual void ACQR_rebuild_device_popup() {}
  virtual uint8_t HK_prepare_menu_item_item_index_context(ZQ_Root *menu, ZQ_Root *item, uint32_t index,
                                                          ZQ_Root *context);
  virtual void HK_highlight_menu_item_item(ZQ_Root *menu, ZQ_Root *item) { (void)menu, (void)item; }
  virtual void ACQR_update_segment_button();
  virtual void ACQR_update_active_button();
  virtual void ACQR_update_report_type_popup();
  virtual void ACQR_read_segment_button();
  virtual void ACQR_read_active_button();
  virtual void ACQR_read_report_type_popup();

  ZDAQ_DAQ_Preference_Record *get_ACQR_working_record() { return working_record; }
  // Retains the record, releasing the one before.
  void set_ACQR_working_record(ZDAQ_DAQ_Preference_Record *record);

 protected:
  ~ACQR_Device_Preferences_Editor() override;
};

class ACQR_Unit_Device_Preferences_Editor : public ACQR_Device_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Unit_Device_Preferences_Editor)

 public:
  ZQ_Root *unit_content_view = nullptr;
  // Made on first use, owned, by ACQR_Unit_Editor_Kind.
  ACQR_Unit_Attributes_Editor *unit_editors[ACQR_UNIT_EDITOR_KINDS] = {};
  ZQ_Root *enumerate_button = nullptr;
  ZQ_Root *selected_unit = nullptr;                                 // not owned
  ZDAQ_DAQ_Device_Configuration *selected_configuration = nullptr;  // the working record's
  ACQR_Unit_Attributes_Editor *current_unit_editor = nullptr;
  int32_t selected_unit_index = -1;
  uint8_t recorded_unit_missing = 0;

  ACQR_Unit_Device_Preferences_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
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
  ZDAQ_DAQ_Service_Enumerator *ACQR_device_enumerator() override;
  void ACQR_update_main_page() override;
  uint8_t ACQR_validate_controls() override;
  void ACQR_apply(ZQ_Root *sender) override;
  void ACQR_set_defaults(ZQ_Root *sender) override;
  void ACQR_revert(ZQ_Root *sender) override;
  void ACQR_acquisition_did_update() override;
  void ACQR_select_record_device() override;
  void ACQR_rebuild_device_popup() override;
  void ACQR_device_name_changed(ZQ_Root *sender) override;
  virtual void ACQR_enumerate_devices(ZQ_Root *sender);
  virtual void ACQR_switch_device_answered(ZQ_Root *answer);
  // Shows the unit editor of the selected unit's kind (made on first use)
  // bound to the working record's configuration for the unit.
  virtual void ACQR_switch_unit_editor(uint8_t end_editing);

  ZDAQ_DAQ_Unit_Device_Attributes *ACQR_unit_working_record();
  ZDAQ_DAQ_Unit_Device_Attributes *ACQR_unit_edited_record();
  ACQR_Unit_Attributes_Editor *get_ACQR_current_unit_editor() { return current_unit_editor; }
  ZDAQ_DAQ_Device_Configuration *get_ACQR_selected_configuration() { return selected_configuration; }
  int32_t get_ACQR_selected_unit_index() { return selected_unit_index; }
  uint8_t get_ACQR_recorded_unit_missing() { return recorded_unit_missing; }

 protected:
  ~ACQR_Unit_Device_Preferences_Editor() override;

 private:
  ACQR_Unit_Attributes_Editor *unit_editor_of_kind(uint32_t kind);
  void commit_working_record();
};

extern "C" void ACQR_device_preferences_editors_class_setup(int32_t mode);
