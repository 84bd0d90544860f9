// The application's general preferences: the six values the preference
// panes edit (recent-documents maximum, cursor information, audio
// commands, programmer mode, server type and server log type), applied to
// the speech facade and the server manager, and the gateway to the shared
// user facility. At first use it reads the document manager's archive
// (recent documents, standard folder, export settings) from
// "Library/ZQI/QuorvelBuilder/EX_Document_Manager" under the run root, and
// EX_save_preferences writes it back (a whole-file write beside the file,
// renamed into place, so a failed or cut-off save keeps the old archive).
// The six values are kept in the standard user defaults under their key
// names and read back at first use.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class KOF_Keyed_Coder;
class KOF_String_List;
class KOT_User_Facility;
class EX_Chart_Tasks_UI;

// The six values' keys, in archive order.
enum EX_General_Preference_Key : uint32_t {
  EX_PREFERENCE_RECENT_DOCUMENTS_MAXIMUM = 0,
  EX_PREFERENCE_DOES_USE_CURSOR_INFORMATION = 1,
  EX_PREFERENCE_DOES_USE_AUDIO_COMMANDS = 2,
  EX_PREFERENCE_IS_PROGRAMMER = 3,
  EX_PREFERENCE_SERVER_TYPE = 4,
  EX_PREFERENCE_SERVER_LOG_TYPE = 5,
  EX_PREFERENCE_KEY_COUNT = 6,
};

class EX_General_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_General_Preferences)

  ZQ_Root *EX_controller = nullptr;  // not retained
  uint32_t EX_recent_documents_maximum = 20;
  uint8_t EX_does_use_cursor_information = 1;
  uint8_t EX_does_use_audio_commands = 1;
  uint8_t EX_is_programmer = 0;
  uint32_t EX_server_type = 0;
  uint32_t EX_server_log_type = 0;
  KOT_User_Facility *EX_user_facilities = nullptr;         // not retained
  EX_Chart_Tasks_UI *chart_tasks_ui = nullptr;  // owned, made on first request
  KOF_File *EX_file_manager = nullptr;                       // owned

  // The defaults, the shared local user facility, the archive file; then
  // the saved six values and the document manager's archive are read.
  EX_General_Preferences *KOF_init() override;
  // The one instance, made on first use and never released.
  static EX_General_Preferences *EX_shared_preferences();
  static KOF_String_List *get_KOF_key_table();

  // Writes the document manager's archive and the six values.
  virtual void EX_save_preferences();
  // The speech facade speaks exactly when audio commands are on.
  virtual void EX_apply_general_preferences();
  // The server manager: the log type, then EX_update_for_server_type:.
  virtual void EX_apply_server_preference();
  virtual void EX_apply_preferences();
  // The chart tasks window controller, made on the first call (nil while
  // no window class is known).
  virtual EX_Chart_Tasks_UI *EX_chart_tasks_ui();
  EX_Chart_Tasks_UI *get_EX_chart_tasks_ui() { return chart_tasks_ui; }
  KOT_User_Facility *get_EX_user_facilities() { return EX_user_facilities; }
  KOF_File *get_EX_file_manager() { return EX_file_manager; }

  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  ZQ_Root *get_EX_controller() { return EX_controller; }
  void set_EX_controller(ZQ_Root *value) { EX_controller = value; }
  uint32_t get_EX_recent_documents_maximum() { return EX_recent_documents_maximum; }
  void set_EX_recent_documents_maximum(uint32_t value) { EX_recent_documents_maximum = value; }
  uint8_t get_EX_does_use_cursor_information() { return EX_does_use_cursor_information; }
  void set_EX_does_use_cursor_information(uint8_t value) { EX_does_use_cursor_information = value; }
  uint8_t get_EX_does_use_audio_commands() { return EX_does_use_audio_commands; }
  void set_EX_does_use_audio_commands(uint8_t value) { EX_does_use_audio_commands = value; }
  uint8_t get_EX_is_programmer() { return EX_is_programmer; }
  void set_EX_is_programmer(uint8_t value) { EX_is_programmer = value; }
  uint32_t get_EX_server_type() { return EX_server_type; }
  void set_EX_server_type(uint32_t value) { EX_server_type = value; }
  uint32_t get_EX_server_log_type() { return EX_server_log_type; }
  void set_EX_server_log_type(uint32_t value) { EX_server_log_type = value; }

 protected:
  ~EX_General_Preferences() override;

 private:
  void read_saved_values();
  void write_saved_values();
  void decode_archive();
};
