// The document controllers of the strip charts. The acquisition document
// controller is the arranger of a signal strip chart: it owns the
// document's whole acquisition (preferences archive, row store, data
// controller, source, monitor and backup file set), sets it up when the
// graph is first prepared for its document, restores an interrupted
// acquisition from its backup files, and starts and stops it. The spectrum
// document controller is the arranger of a spectrum strip chart: it links
// to the acquisition controller of its document by that controller's
// arranger identifier and borrows its spectrum presenter to draw.
//
// Main thread only; the source lock is taken around pushing settings.
#pragma once

#include "toolkit/model/parts/kot_arranger.h"

class HK_Backstore_File_Set;
class HK_Backstore_Row_Store;
class KOF_Object_Array;
class KOF_String;
class KOT_Document;
class KOT_User_Facility;
class ZDAQ_DAQ_Acquisition_Alerts;
class ZDAQ_DAQ_Acquisition_Source;
class ZDAQ_DAQ_Data_Controller;
class ZDAQ_DAQ_Main_Preferences;
class ZDAQ_DAQ_Preferences_Archive;
class ZDAQ_DAQ_Spectrum_Document_Controller;

// Backup types of the main preferences record.
enum ZDAQ_Backup_Type : uint32_t {
  ZDAQ_BACKUP_NONE = 0,      // no backup files
  ZDAQ_BACKUP_ALWAYS = 1,    // backup files, restored without asking
  ZDAQ_BACKUP_ASK = 2,       // leftover backup files raise the backup alert
};
// The arranger kinds the controllers accept.
inline constexpr uint32_t ZDAQ_SIGNAL_ARRANGER_KIND = 2;
inline constexpr uint32_t ZDAQ_SPECTRUM_ARRANGER_KIND = 3;
// Capacity of the backup name.
inline constexpr uint32_t ZDAQ_BACKUP_NAME_CAPACITY = 128;
// Options of the activity held while acquiring: user initiated, latency
// critical.
inline constexpr uint64_t ZDAQ_ACQUISITION_ACTIVITY_OPTIONS = 0xFF00FFFFFFull;
inline constexpr const char *ZDAQ_ACQUISITION_ACTIVITY_REASON = "Server";

// The activity token held while acquiring: its reason and options. The
// platform has no idle-sleep assertion for a plain process here; the token
// records what is held so that it is ended exactly once.
class ZDAQ_Activity_Token : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZDAQ_Activity_Token)

 public:
  const char *reason = nullptr;
  uint64_t options = 0;

  const char *get_ZDAQ_reason() const { return reason; }
  uint64_t get_ZDAQ_options() const { return options; }
};

class ZDAQ_DAQ_Acquisition_Document_Controller : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Acquisition_Document_Controller)

 public:
  ZDAQ_DAQ_Preferences_Archive *preferences_archive = nullptr;  // owned
  HK_Backstore_Row_Store *row_store = nullptr;                  // owned
  ZDAQ_DAQ_Data_Controller *data_controller = nullptr;          // owned
  ZDAQ_DAQ_Acquisition_Source *source = nullptr;                // owned
  ZDAQ_DAQ_Acquisition_Alerts *monitor = nullptr;               // owned; run modes 1 and 2 only
  HK_Backstore_File_Set *backup_file_set = nullptr;             // owned, made on demand
  KOF_Object_Array *linked_controllers = nullptr;  // owned array, not owning its elements
  KOF_String *backup_name = nullptr;               // owned; empty until made
  ZQ_Root *activity = nullptr;                     // owned; the token held while acquiring
  uint32_t backup_alert_buttons = 0;               // the buttons of the alert showing (2 or 3)

  ZDAQ_DAQ_Acquisition_Document_Controller *KOF_init() override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // YES for kind 2 only.
  virtual uint8_t KOT_accepts_kind(uint32_t kind);
  virtual void ZDAQ_set_up_acquisition();
  virtual void ZDAQ_restart_acquisition(uint32_t flag);
  virtual void ZDAQ_start_acquisition();
  virtual void ZDAQ_stop_acquisition();
  virtual HK_Backstore_File_Set *ZDAQ_backup_file_set();
  virtual void ZDAQ_apply_backup_type(uint32_t type);
  virtual void ZDAQ_check_backup();
  virtual void ZDAQ_show_backup_alert();
  virtual void ZDAQ_backup_alert_did_end(ZQ_Root *answer);
  // The graph lets go of this controller (it is being torn down or gets
  // another arranger): the presenters forget the graph and its widget,
  // which they only refer to.
  void KOT_arranger_will_detach() override;
  // Only while there is no data controller: sets the acquisition up,
  // presents the signal graph and shows the last stored row.
  virtual void KOT_prepare_for_document(KOF_Object_Array *graphics);
  virtual void KOT_clear_first_use_flag();
  virtual void ZDAQ_link_controller(ZDAQ_DAQ_Spectrum_Document_Controller *controller);
  virtual void ZDAQ_unlink_controller(ZDAQ_DAQ_Spectrum_Document_Controller *controller);
  virtual void ZDAQ_unlink_all_controllers();
  virtual void ZDAQ_attach_public_spectra();
  virtual void ZDAQ_detach_public_spectra();
  // The system activity is begun with the reason "Server" while acquiring.
  virtual void ZDAQ_begin_activity();
  virtual void ZDAQ_end_activity();
  // A spectrum controller of the document decoded before this one finds it
  // through the graphics given.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;

  // The preferences archive.
  ZDAQ_DAQ_Preferences_Archive *get_ZDAQ_owner() const { return preferences_archive; }
  void set_ZDAQ_owner(ZDAQ_DAQ_Preferences_Archive *archive);
  HK_Backstore_Row_Store *get_ZDAQ_row_store() const { return row_store; }
  ZDAQ_DAQ_Data_Controller *get_ZDAQ_data_controller() const { return data_controller; }
  void set_ZDAQ_data_controller(ZDAQ_DAQ_Data_Controller *controller);
  ZDAQ_DAQ_Acquisition_Source *get_ZDAQ_source() const { return source; }
  ZDAQ_DAQ_Acquisition_Alerts *get_ZDAQ_monitor() const { return monitor; }
  void set_ZDAQ_monitor(ZDAQ_DAQ_Acquisition_Alerts *value);
  HK_Backstore_File_Set *get_ZDAQ_existing_backup_file_set() const { return backup_file_set; }
  KOF_Object_Array *get_ZDAQ_linked_controllers() const { return linked_controllers; }
  KOF_String *get_ZDAQ_backup_name() const { return backup_name; }
  ZQ_Root *get_ZDAQ_activity() const { return activity; }

  // The document the graph is shown in, and its user facility.
  KOT_Document *ZDAQ_document();
  KOT_User_Facility *ZDAQ_user_facility();

 protected:
  ~ZDAQ_DAQ_Acquisition_Document_Controller() override;

 private:
  ZDAQ_DAQ_Main_Preferences *zdaq_main();
  void zdaq_attach_backup();
  void zdaq_show_last_row();
};

class ZDAQ_DAQ_Spectrum_Document_Controller : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZDAQ_DAQ_Spectrum_Document_Controller)

 public:
  ZDAQ_DAQ_Acquisition_Document_Controller *linked_controller = nullptr;  // not owned
  uint64_t linked_identifier = 0;

  ZDAQ_DAQ_Spectrum_Document_Controller *KOF_init() override;
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // YES for kind 3 only.
  virtual uint8_t KOT_accepts_kind(uint32_t kind);
  // Links to the acquisition controller of the known identifier: the
  // first other graphic of the list that answers it, else the own graph's
  // owner graphic.
  virtual void KOT_prepare_for_document(KOF_Object_Array *graphics);
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  // Points the linked spectrum presenter at this graph, presents it and
  // points it back at the graphic it showed before.
  void HK_update_listing() override;
  virtual void KOT_clear_first_use_flag();
  void HK_did_update_data(uint32_t change) override;
  void KOT_forget_arranger_with_identifier(uint64_t identifier) override;
  // Also sent as KOT_forget_arranger:.
  void KOT_forget_arranger(uint64_t identifier) { KOT_forget_arranger_with_identifier(identifier); }
  // Never a link target.
  KOT_Arranger *KOT_arranger_with_identifier(uint64_t identifier) override;

  ZDAQ_DAQ_Acquisition_Document_Controller *get_ZDAQ_linked_controller() const { return linked_controller; }
  void set_ZDAQ_linked_controller(ZDAQ_DAQ_Acquisition_Document_Controller *controller);
  uint64_t get_ZDAQ_linked_identifier() const { return linked_identifier; }
  void set_ZDAQ_linked_identifier(uint64_t value) { linked_identifier = value; }

 protected:
  ~ZDAQ_DAQ_Spectrum_Document_Controller() override;
};

// The preferences archive found through a graph: its source part's
// arranger (a spectrum controller's linked controller), that controller's
// owner; nil when the chain breaks anywhere.
ZDAQ_DAQ_Preferences_Archive *ZDAQ_archive_of_graph(ZQ_Root *graph);

void ZDAQ_document_controllers_class_setup(int32_t mode);
