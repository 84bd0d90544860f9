// The application delegate: it belongs to one user facility, hands the
// files the desktop opens and the File menu's open and save-all actions to
// that facility's document manager, runs the application's launch hook
// exactly once, brings document windows forward when the application
// becomes active, opens the standard document when the application is
// reopened with none, refuses to quit while the manager refuses, and holds
// the shared inspector. Around it: the application helper, empty hooks,
// the bookmark resolver (URLs and path records) and the undo helper.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_String;
class KOI_URL;
class KOT_Inspector_Controller_Interface;
class KOT_User_Facility;

// Answers to the question whether the application may terminate.
enum KOT_Terminate_Reply : uint32_t {
  KOT_TERMINATE_CANCEL = 0,
  KOT_TERMINATE_NOW = 1,
};

class KOT_Application_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Application_Delegate)

  KOT_User_Facility *user_facility = nullptr;  // not retained
  ZQ_Root *spare = nullptr;
  ZQ_Root *inspector_menu_item = nullptr;  // not retained
  ZQ_Root *edit_part = nullptr;            // not retained
  KOT_Inspector_Controller_Interface *shared_inspector = nullptr;  // owned
  uint8_t launched = 0;
  ZQ_Root *second_spare = nullptr;

  KOT_Application_Delegate *KOF_init() override;
  virtual KOT_Application_Delegate *KOT_init_with_user_facility(KOT_User_Facility *facility);

  KOT_User_Facility *get_KOT_user_facility() const { return user_facility; }
  void set_KOT_user_facility(KOT_User_Facility *value) { user_facility = value; }
  ZQ_Root *get_KOT_spare() const { return spare; }
  void set_KOT_spare(ZQ_Root *value) { spare = value; }
  ZQ_Root *get_KOT_inspector_menu_item() const { return inspector_menu_item; }
  void set_KOT_inspector_menu_item(ZQ_Root *value) { inspector_menu_item = value; }
  ZQ_Root *get_KOT_edit_part() const { return edit_part; }
  void set_KOT_edit_part(ZQ_Root *value) { edit_part = value; }
  uint8_t get_KOT_launched() const { return launched; }
  void KOT_clear_inspector_menu_target();
  // Made on first request (kind 3, no holder); shown at once when the
  // defaults say it was visible.
  KOT_Inspector_Controller_Interface *KOT_shared_inspector();
  KOT_Inspector_Controller_Interface *get_KOT_shared_inspector() const { return shared_inspector; }
  // The shared inspector made when needed and brought to the front.
  KOT_Inspector_Controller_Interface *KOT_show_shared_inspector();
  void KOTN_run_open_panel(ZQ_Root *sender);
  void KOTN_save_all_documents(ZQ_Root *sender);
  ZQ_Root *KOT_obsolete_action(ZQ_Root *sender);
  // A retired operation: reports it as obsolete and answers nil. Editors
  // ask whether an object answers it to tell the application delegate.
  ZQ_Root *KOT_retired_query(ZQ_Root *sender);

  // ---- The application's callbacks (the platform's names) ----
  void applicationWillFinishLaunching(ZQ_Root *) {}
  // Opens the book; the launch hook runs first when it has not yet.
  uint8_t application_openFile(ZQ_Root *application, KOF_String *path);
  void applicationDidFinishLaunching(ZQ_Root *notification);
  void applicationDidBecomeActive(ZQ_Root *notification);
  uint8_t applicationShouldHandleReopen_hasVisibleWindows(ZQ_Root *application, uint8_t visible);
  uint32_t applicationShouldTerminate(ZQ_Root *application);
  void applicationWillTerminate(ZQ_Root *) {}

 protected:
  ~KOT_Application_Delegate() override;
  // Sends the launch hook to the application once.
  void launch_once(ZQ_Root *application);
};

// The process's one wrapper of the application object.
class KOT_Application_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Application_Helper)

  ZQ_Root *application = nullptr;  // not retained

  static KOT_Application_Helper *get_KOT_shared_application_helper();
  static int32_t get_KOT_application_setting();
  static void set_KOT_application_setting(int32_t value);
  ZQ_Root *get_KOT_application() const { return application; }
  void set_KOT_application(ZQ_Root *value) { application = value; }
  // The application's launch hook.
  void KOT_did_finish_launching();
  // The application's key window; when no application answers, the
  // window layer's key window (a kit window), else nil.
  ZQ_Root *get_KOT_key_window();
  ZQ_Root *get_KOT_main_menu();
  // The object that answers `action` when no target is named: the key
  // window's first responder and its next responders, the window, its
  // delegate, the application and its delegate, in that order; nil when
  // none answers.
  ZQ_Root *KOT_target_for_action_from(ZQ_Selector action, ZQ_Root *sender);
  // The same by the platform's name (targetForAction:).
  ZQ_Root *targetForAction(ZQ_Selector action) { return KOT_target_for_action_from(action, nullptr); }
  // The menus' responder-chain test: YES when the target for the action
  // exists, answers validateMenuItem: and validates the item.
  uint8_t KOT_validate_menu_item_for_action(ZQ_Root *item, ZQ_Selector action);
  // Brings the application forward: the application object's own
  // activation when it has one, otherwise its key window ordered front.
  void KOT_activate_ignoring_other_apps(uint8_t flag);
  // Runs `window` application-modal: it is made key and ordered front and
  // the run loop runs in the modal-panel mode until KOT_stop_modal, the
  // window is closed, or nothing is left that could end the run. Answers
  // KOT_MODAL_RESPONSE_STOP or KOT_MODAL_RESPONSE_ABORT. Runs nest; a stop
  // ends the innermost.
  int32_t KOT_run_modal_for_window(ZQ_Root *window);
  void KOT_stop_modal();
  // The window of the innermost modal run, nil outside one.
  ZQ_Root *get_KOT_modal_window() const { return modal_window; }

 private:
  ZQ_Root *modal_window = nullptr;  // not retained: the caller holds it for the run
  uint32_t modal_depth = 0, stopped_depth = 0;
};

inline constexpr int32_t KOT_MODAL_RESPONSE_STOP = -1000;
inline constexpr int32_t KOT_MODAL_RESPONSE_ABORT = -1001;

class KOT_Application_Hooks : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Application_Hooks)
  static void KOT_class_hook() {}
  void KOT_hook_a(ZQ_Root *) {}
  void KOT_hook_b(ZQ_Root *) {}
  void KOT_hook_c(ZQ_Root *) {}
};

// URLs and the bookmarks of books: a bookmark is a tagged path record
// (see KOI_URL); a URL made here is not security scoped.
class KOT_URL_Bookmark_Resolver : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_URL_Bookmark_Resolver)

  static ZQ_Class *get_KOT_platform_class();
  // New URLs the caller owns, nil when there is none.
  static KOI_URL *KOI_url_with_string(KOF_String *text);
  static KOI_URL *KOI_file_url_with_path_is_directory(KOF_String *path, uint8_t directory);
  static KOI_URL *KOI_url_by_resolving_bookmark_data(KOF_Bytes *bytes);
  uint8_t KOI_start_accessing_security_scoped_resource() { return 1; }
  void KOI_stop_accessing_security_scoped_resource() {}
  void KOI_get_security_scoped_bookmark_data(KOF_Bytes *) {}
};

// The undo titles of the Edit menu. The helper is the stand-in of an
// undo manager (no titles, its two flags); KOT_Undo_Manager is the window
// layer's undo manager with the same operations.
class KOT_Undo_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Undo_Helper)

  uint8_t can_undo = 0;
  uint8_t can_redo = 0;

  // The class of real undo managers (KOT_Undo_Manager).
  static ZQ_Class *get_KOT_platform_class();
  virtual void KOT_set_action_name(KOF_String *) {}
  // New wide strings, released after the current event (nil here).
  virtual ZQ_Root *KOT_undo_menu_item_title() { return nullptr; }
  virtual ZQ_Root *KOT_redo_menu_item_title() { return nullptr; }
  // The same titles by the names the Edit menu reads them with.
  ZQ_Root *get_KOT_undo_menu_title() { return KOT_undo_menu_item_title(); }
  ZQ_Root *get_KOT_redo_menu_title() { return KOT_redo_menu_item_title(); }
  virtual uint8_t KOT_can_undo() { return can_undo; }
  virtual uint8_t KOT_can_redo() { return can_redo; }
  void set_KOT_can_undo(uint8_t value) { can_undo = value; }
  void set_KOT_can_redo(uint8_t value) { can_redo = value; }
};

class ZQP_Undo_Manager;

// The window layer's undo manager: groups registered by the edit code,
// named for the Edit menu ("Undo <name>" / "Redo <name>").
class KOT_Undo_Manager : public KOT_Undo_Helper {
  ZQ_DECLARE_CLASS(KOT_Undo_Manager)

  ZQP_Undo_Manager *manager = nullptr;  // owned

  KOT_Undo_Manager *KOF_init() override;
  void KOT_set_action_name(KOF_String *name) override;
  ZQ_Root *KOT_undo_menu_item_title() override;
  ZQ_Root *KOT_redo_menu_item_title() override;
  uint8_t KOT_can_undo() override;
  uint8_t KOT_can_redo() override;
  // A new undoable group; undoing and redoing move the top group.
  void KOT_begin_undo_group();
  uint8_t KOT_undo();
  uint8_t KOT_redo();
  ZQP_Undo_Manager *get_KOT_platform_manager() { return manager; }
  // Takes the platform manager to answer through (owned; the one before is
  // deleted): a subclass of the platform base answers from another history.
  void KOT_adopt_platform_manager(ZQP_Undo_Manager *adopted);
  // The names the next undo (redo) acts on, as new wide strings released
  // after the current event; empty without one.
  ZQ_Root *KOT_undo_action_name();
  ZQ_Root *KOT_redo_action_name();

 protected:
  ~KOT_Undo_Manager() override;
};

extern "C" void KOT_application_delegate_class_setup(int32_t mode);
