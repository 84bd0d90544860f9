// The channel page of a strip chart, on two tabs with their own Apply,
// Defaults and Revert: "Mapping" edits the channel mapping record (offsets,
// scales, the voltage-to-physical map of one channel as a table, the
// sample interval, which alone takes effect at once) and "Derived" the
// channel derivation record (derived types, source channels, triggers,
// averaging and constants). Both edit working copies; Apply copies them
// into the archive under the data source's lock. Validation reads both
// tabs, so an invalid field on either refuses either Apply.
#pragma once

#include "daq_editors/inspectors/acqr_preferences_editors.h"

#include <string>

class ACQR_Channel_Values_Table;
class KOF_Double_Array;
class KOF_Object_Array;
class KOF_Widestring;
class KOG_Point_Array;
class ZDAQ_DAQ_Channel_Derivation_Preferences;
class ZDAQ_DAQ_Channel_Mapping_Preferences;

inline constexpr uint32_t ACQR_DERIVATION_SLOTS = 16;
// Which tab was filled last (routes the pending-change notice).
enum : int32_t {
  ACQR_DERIVATION_TAB_NONE = -1,
  ACQR_DERIVATION_TAB_MAPPING = 0,
  ACQR_DERIVATION_TAB_DERIVED = 1,
};
extern const char *const ACQR_DERIVED_FIELD_MESSAGE;
extern const char *const ACQR_MAPPING_FIELD_MESSAGE;

class ACQR_Channel_Derivation_Editor : public ACQR_Preferences_Editor {
  ZQ_DECLARE_CLASS(ACQR_Channel_Derivation_Editor)

 public:
  // Families of 16 like controls (slots not owned).
  KOF_Object_Array *derived_type_popups = nullptr;
  KOF_Object_Array *channel_index_popups = nullptr;
  KOF_Object_Array *average_type_popups = nullptr;
  KOF_Object_Array *low_trigger_fields = nullptr;
  KOF_Object_Array *high_trigger_fields = nullptr;
  KOF_Object_Array *average_length_fields = nullptr;
  KOF_Object_Array *constant_1_fields = nullptr;
  KOF_Object_Array *constant_2_fields = nullptr;
  ZDAQ_DAQ_Channel_Derivation_Preferences *derivation_working_copy = nullptr;  // owned
  ZQ_Root *data_map_apply_button = nullptr;
  ZQ_Root *data_map_defaults_button = nullptr;
  ZQ_Root *data_map_revert_button = nullptr;
  KOF_Object_Array *data_offset_fields = nullptr;
  KOF_Object_Array *data_scale_fields = nullptr;
  ZQ_Root *data_map_index_popup = nullptr;
  ZQ_Root *sample_interval_field = nullptr;
  ZQ_Root *data_mapping_warning_label = nullptr;
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping_record = nullptr;        // the archive's, not owned
  ZDAQ_DAQ_Channel_Mapping_Preferences *mapping_working_copy = nullptr;  // owned
  uint32_t data_map_index = 0;
  ACQR_Channel_Values_Table *values_table = nullptr;  // owned, made with the tabs
  ZQ_Root *data_map_table = nullptr;
  uint8_t mapping_pending_change = 0;
  int32_t current_tab = ACQR_DERIVATION_TAB_NONE;
  // What the data-map label shows now.
  std::string data_map_message;

  ACQR_Channel_Derivation_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  virtual void HKE_bind_table_controls();
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  uint8_t ACQR_validate_controls() override;
  void ACQR_apply(ZQ_Root *sender) override;

  // The table's owner protocol: the map of the chosen channel in the
  // mapping working copy (nil when there is none) and the note that the
  // table changed it.
  virtual KOG_Point_Array *ACQR_current_data_map();
  virtual void ACQR_note_data_map_change(ZQ_Root *sender);
  // A text field's formatter check: 0 when the text is a finite number,
  // which also shows the notice of the tab filled last once.
  virtual uint32_t KOT_validate_text_value_context(KOF_Widestring *input, ZQ_Root *context);

  virtual void ACQR_show_data_map_message_length(const char *text, uint32_t length);
  virtual void ACQR_update_mapping_page();
  virtual void ACQR_update_derived_page();
  virtual void ACQR_apply_data_map(ZQ_Root *sender);
  virtual void ACQR_set_data_map_defaults(ZQ_Root *sender);
  virtual void ACQR_revert_data_map(ZQ_Root *sender);
  virtual void ACQR_low_trigger_changed(ZQ_Root *sender);
  virtual void ACQR_high_trigger_changed(ZQ_Root *sender);
  virtual void ACQR_average_length_changed(ZQ_Root *sender);
  virtual void ACQR_constant_1_changed(ZQ_Root *sender);
  virtual void ACQR_constant_2_changed(ZQ_Root *sender);
  virtual void ACQR_data_offset_changed(ZQ_Root *sender);
  virtual void ACQR_data_scale_changed(ZQ_Root *sender);
  virtual void ACQR_data_map_index_changed(ZQ_Root *sender);
  virtual void ACQR_sample_interval_changed(ZQ_Root *sender);
  // Reads the sample interval field into the mapping working copy
  // (clamped to 1 ms .. 120 s, the field shows what is kept); NO for a
  // value that is not finite.
  virtual uint8_t ACQR_read_sample_interval();

  ZDAQ_DAQ_Channel_Derivation_Preferences *get_ACQR_derivation_working_copy() { return derivation_working_copy; }
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ACQR_mapping_working_copy() { return mapping_working_copy; }
  ZDAQ_DAQ_Channel_Mapping_Preferences *get_ACQR_mapping_record() { return mapping_record; }
  uint32_t get_ACQR_data_map_index() { return data_map_index; }
  uint8_t get_ACQR_mapping_pending_change() { return mapping_pending_change; }
  int32_t get_ACQR_current_tab() { return current_tab; }
  ACQR_Channel_Values_Table *get_ACQR_values_table() { return values_table; }
  const std::string &ACQR_data_map_message() const { return data_map_message; }

 protected:
  ~ACQR_Channel_Derivation_Editor() override;

 private:
  uint32_t rows_shown() const;
  void refresh_pages();
  void show_derived_notice();
  void show_mapping_notice();
  // A typed decimal field of the derived or mapping tab: a finite value
  // shows the tab's notice, anything else puts the stored value back and
  // reports the message beside the field.
  void check_decimal_field(ZQ_Root *sender, KOF_Object_Array *fields, KOF_Double_Array *stored, bool mapping,
                           const char *message);
};

extern "C" void ACQR_channel_derivation_editor_class_setup(int32_t mode);
