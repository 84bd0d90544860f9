// Messengers between the main thread and the background update request:
// the thread messenger the user facility keeps as its rendezvous centre,
// and the sheet messenger, which finds the window a sheet can go on and
// hands the user's login state to the update request's thread.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Lock;
class KOI_Window;
class KOT_Page_View_Server_Connection;

// The base of the background update and server-preferences request
// (KOT_Update_Request, kot_update_request.h); every operation of this base
// reports that it needs overloading.
class KOT_Update_Request_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Update_Request_Interface)
  // Shared fields of the request are changed only under this lock.
  virtual KOF_Lock *get_KOT_request_lock();
  virtual KOT_Page_View_Server_Connection *get_KOTN_server_connection();
  virtual void set_KOT_has_account_news(uint8_t flag);
  // Sends the operation to the request on its own thread, not waiting.
  virtual void KOT_perform_on_request_thread_with_object(ZQ_Selector selector, ZQ_Root *object);
  virtual void KOT_process_account_news(ZQ_Root *ignored);
  virtual void KOT_shut_down_request(ZQ_Root *ignored);
};

class KOT_Thread_Messenger : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Thread_Messenger)

  ZQ_Root *user_facility = nullptr;                  // not owned
  ZQ_Root *update_window = nullptr;                  // owned (stored without retaining)
  KOT_Update_Request_Interface *update_request = nullptr;  // not owned

  virtual KOT_Thread_Messenger *KOT_init_with_user_facility(ZQ_Root *facility);
  virtual KOI_Window *KOT_sheet_parent_window() { return nullptr; }
  // The window facility components attach their sheets to.
  virtual KOI_Window *KOT_window_for_sheets() { return KOT_sheet_parent_window(); }
  virtual void KOT_login_did_change() {}
  virtual void KOT_report_update_request(ZQ_Root *request) { (void)request; }
  // The update poller got new records (main thread): reported onward.
  virtual void KOT_update_request_changed(ZQ_Root *request) { KOT_report_update_request(request); }
  ZQ_Root *get_KOT_update_window() { return update_window; }
  void set_KOT_update_window(ZQ_Root *value) { update_window = value; }
  // The update check the facility keeps (see KOT_User_Facility); nil
  // without a facility.
  virtual ZQ_Root *get_KOT_update_checker();
  virtual void set_KOT_update_checker(ZQ_Root *checker);
  KOT_Update_Request_Interface *get_KOT_update_request() { return update_request; }
  void set_KOT_update_request(KOT_Update_Request_Interface *value) { update_request = value; }

 protected:
  ~KOT_Thread_Messenger() override;
};

class KOT_Sheet_Messenger : public KOT_Thread_Messenger {
  ZQ_DECLARE_CLASS(KOT_Sheet_Messenger)

  // The current document's window (a new default document's when none is
  // open), or nil while that window shows a sheet.
  KOI_Window *KOT_sheet_parent_window() override;
  // Copies the login state into the update request's connection under the
  // request's lock, then has the request take the news on its thread.
  void KOT_login_did_change() override;
  // Hands the request to the current document's controls.
  void KOT_report_update_request(ZQ_Root *request) override;
};

extern "C" void KOT_thread_messenger_class_setup(int32_t command);
