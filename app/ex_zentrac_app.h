// The application object and its launch: the boot-strap set-up, the
// document manager's interface object, the general preferences and folder
// authorisations, then, once the application delegate says the launch is
// done, the first document or (with the "ZQ_agent_type" argument) only the
// application preferences. Termination saves the general preferences.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOF_String;
class KOT_Document;

// The run mode the boot-strap puts in place: editing allowed, so the kinds
// name their inspectors.
constexpr int32_t ZENTRAC_RUN_MODE_WITH_EDITING = 2;

// The outside boot-strap object (a stand-in here): it puts the run mode in
// place, makes the shared local user facility with its application
// delegate, and fetches nothing from the network.
class EX_Boot_Strap : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Boot_Strap)

  uint32_t application_type = 0;
  uint32_t edition_type = 0;

  static EX_Boot_Strap *EX_shared();
  static void EX_release_shared();
  virtual void EX_setup_for_type_edition_type(uint32_t type, uint32_t edition);
  uint32_t get_EX_application_type() const { return application_type; }
  uint32_t get_EX_edition_type() const { return edition_type; }
};

// Agent modes of the document manager's interface.
enum HKFN_Agent_Mode : uint32_t {
  HKFN_AGENT_MODE_NORMAL = 0,
  HKFN_AGENT_MODE_AGENT = 1,
};

class HKFN_Document_Manager_UI : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKFN_Document_Manager_UI)

  uint32_t HKFN_agent_mode = HKFN_AGENT_MODE_NORMAL;

  HKFN_Document_Manager_UI *KOF_init() override;
  uint32_t get_HKFN_agent_mode() const { return HKFN_agent_mode; }
  void set_HKFN_agent_mode(uint32_t mode) { HKFN_agent_mode = mode; }
  // The general preferences, the server and standard folders, the
  // standard folder path for new documents and the saved plug-in.
  virtual void HKFN_prepare_launch();
  virtual void HKFN_application_did_launch();
  // The current document (the standard one when none is open), then the
  // application preferences.
  virtual void HKFN_open_current_document_with_welcome(ZQ_Root *sender);
  // The application edit object's preferences, when there is one.
  static void HKFN_apply_application_preferences();

  // Document actions of the menus (sender ignored). Each reaches the
  // shared facility's document manager and its current document; with no
  // current document those that need one do nothing.
  // The inspector shown, showing the current document's selection.
  virtual void HKFN_forward_inspector(ZQ_Root *sender);
  // The standard folder authorised and handed to the manager, then the
  // standard document (or the default one) opened.
  virtual void HKFN_forward_new_document(ZQ_Root *sender);
  // A new untitled graphic document of the manager.
  virtual void HKFN_forward_new_document_with_copy_service_contents(ZQ_Root *sender);
  virtual void HKFN_export_to_current_document(ZQ_Root *sender);
  virtual void HKFN_import_from_current_document(ZQ_Root *sender);
  // Saves the current document, then the general preferences.
  virtual void HKFN_save_current_document(ZQ_Root *sender);
  virtual void HKFN_save_as_current_document(ZQ_Root *sender);
  virtual void HKFN_revert_to_save_current_document(ZQ_Root *sender);
  // The page layout change of the current document's controls.
  virtual void HKFN_change_current_document_page_layout(ZQ_Root *sender);
  // Prints through the document's print helper (the graphic document's
  // printing object).
  virtual void HKFN_print_current_document(ZQ_Root *sender);
};

class EX_Zentrac_App : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Zentrac_App)

  ZQ_Root *EX_align_menu_manager = nullptr;  // owned, as the outlets below
  ZQ_Root *EX_arrange_menu_manager = nullptr;
  ZQ_Root *EX_edit_menu_manager = nullptr;
  ZQ_Root *EX_editor_menu_manager = nullptr;
  ZQ_Root *EX_file_menu_manager = nullptr;
  ZQ_Root *EX_history_menu_manager = nullptr;
  ZQ_Root *EX_laboratory_menu_manager = nullptr;
  ZQ_Root *EX_palettes_menu_manager = nullptr;
  ZQ_Root *EX_recent_menu_manager = nullptr;
  ZQ_Root *EX_tools_menu_manager = nullptr;
  ZQ_Root *EX_inspector_menu_manager = nullptr;
  HKFN_Document_Manager_UI *EX_document_manager_user_interface = nullptr;  // owned
  ZQ_Root *EX_app_menu_ui = nullptr;             // owned
  ZQ_Root *EX_main_menu = nullptr;               // owned
  KOF_Object_Array *EX_main_interface_objects = nullptr;  // owned: what the main interface file made

  EX_Zentrac_App *KOF_init() override;
  // Loads the main interface file at the path with the application as
  // owner: its menu managers and the application menu's target land on the
  // outlets below, its menus in the main menu. NO (with a report) when the
  // file cannot be read or holds an entry that could not be made; what
  // could be made stays.
  virtual uint8_t EX_load_main_interface(KOF_String *path);
  // The outlets the main interface file connects (each retained).
  ZQ_Root *get_EX_align_menu_manager() { return EX_align_menu_manager; }
  void set_EX_align_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_arrange_menu_manager() { return EX_arrange_menu_manager; }
  void set_EX_arrange_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_edit_menu_manager() { return EX_edit_menu_manager; }
  void set_EX_edit_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_editor_menu_manager() { return EX_editor_menu_manager; }
  void set_EX_editor_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_file_menu_manager() { return EX_file_menu_manager; }
  void set_EX_file_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_history_menu_manager() { return EX_history_menu_manager; }
  void set_EX_history_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_laboratory_menu_manager() { return EX_laboratory_menu_manager; }
  void set_EX_laboratory_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_palettes_menu_manager() { return EX_palettes_menu_manager; }
  void set_EX_palettes_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_recent_menu_manager() { return EX_recent_menu_manager; }
  void set_EX_recent_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_tools_menu_manager() { return EX_tools_menu_manager; }
  void set_EX_tools_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_inspector_menu_manager() { return EX_inspector_menu_manager; }
  void set_EX_inspector_menu_manager(ZQ_Root *value);
  ZQ_Root *get_EX_app_menu_ui() { return EX_app_menu_ui; }
  void set_EX_app_menu_ui(ZQ_Root *value);
  // The main menu the main interface file made (nil before).
  ZQ_Root *get_KOT_main_menu() { return EX_main_menu; }
  void set_KOT_main_menu(ZQ_Root *value);
  // The launch sequence, before the first event.
  virtual void EX_finish_launching();
  // Launching is done (after the launch's open-file requests): the
  // application delegate's did-finish, which runs the launch hook unless
  // the first open-file request ran it already.
  virtual void EX_did_finish_launching();
  // Sent once by the application delegate when launching is done.
  virtual void KOT_application_did_launch();
  // The delegate's name for the same hook.
  void KOT_did_finish_launching() { KOT_application_did_launch(); }
  // Saves the general preferences and hands over to the delegate; the
  // process ends afterwards whatever the delegate answers.
  virtual void EX_terminate(ZQ_Root *sender);
  // The browser front's part of the exit: the page-view servers stop
  // taking requests and every web session is released with its documents
  // (so untitled books' backstore folders go).
  virtual void EX_end_web_sessions();
  // Hands a path from the command line to the application delegate.
  virtual void EX_open_file(KOF_String *path);
  // After the launch: waits (a few seconds at most) until each page-view
  // server the launch started listens or has given up, then prints
  // "Serving Zentrac on http://127.0.0.1:<port>/ and http://[::1]:<port>/"
  // (with the port each one bound, and a line naming the channel when the
  // base port was taken) and answers 0; a server that bound no channel is
  // reported on standard error and the answer is 1. 0 when no server was
  // asked for.
  virtual int32_t EX_report_serving();
  HKFN_Document_Manager_UI *get_EX_document_manager_user_interface() const {
    return EX_document_manager_user_interface;
  }

  // Sees each launch step by name (tests); nil: nobody sees.
  static void set_EX_launch_observer(void (*observer)(const char *step));

 protected:
  ~EX_Zentrac_App() override;
};

extern "C" {
// The process arguments the launch reads (the "ZQ_agent_type" flag); the
// program's own arguments unless set.
void EX_set_process_arguments(int argc, const char *const *argv);
// Installs the platform's application bridge over these classes.
void EX_install_application_bridge(void);
}
