// The background poller of the update service: on a thread of its own it
// fetches the server preferences and then the release information,
// retrying every 30 s and refreshing every 600 s, and hands what it got to
// the facility's thread messenger on the main thread. It is made and
// started only when a user action needs it (the start panel, its Update
// tab, Check For Update): nothing is fetched at launch.
#pragma once

#include "toolkit/online/kot_thread_messenger.h"

class KOF_Lock;
class KOF_String;
class KOT_Release_Information;
class KOT_Server_Preferences;

enum KOT_Update_Request_State : uint32_t {
  KOT_UPDATE_REQUEST_NOT_STARTED = 0,
  KOT_UPDATE_REQUEST_PREFERENCES = 1,
  KOT_UPDATE_REQUEST_RELEASE = 2,
  KOT_UPDATE_REQUEST_RUNNING = 101,
};

constexpr double KOT_UPDATE_RETRY_SECONDS = 30.0;
constexpr double KOT_UPDATE_REFRESH_SECONDS = 600.0;

class KOT_Update_Request : public KOT_Update_Request_Interface {
  ZQ_DECLARE_CLASS(KOT_Update_Request)

  double last_notice_time = 0;
  uint8_t reconnect = 0;
  KOT_Server_Preferences *server_preferences = nullptr;     // owned
  KOT_Release_Information *release_information = nullptr;  // owned
  uint32_t state = KOT_UPDATE_REQUEST_NOT_STARTED;
  KOT_Page_View_Server_Connection *connection = nullptr;  // owned
  ZQ_Root *thread = nullptr;  // the poller thread's object while it runs
  KOF_Lock *lock = nullptr;   // owned
  ZQ_Root *user_facility = nullptr;  // not owned
  ZQ_Root *decoder = nullptr;        // owned while polling
  struct Wake;
  Wake *wake = nullptr;  // owned: wakes the poller early (news, stop)

  // The facility's poller (made, registered with its thread messenger and
  // started when `start` is set and none runs); nil without a facility.
  static KOT_Update_Request *KOT_update_request_for_facility_start(ZQ_Root *facility, uint8_t start);
  // The poller registered with the facility's thread messenger, nil when
  // none was made: asking never starts one.
  static KOT_Update_Request *KOT_existing_update_request_for_facility(ZQ_Root *facility);

  KOT_Update_Request *KOF_init() override;
  virtual KOT_Update_Request *KOT_init_with_user_facility(ZQ_Root *facility);
  // Once: nothing unless the state is 0.
  virtual void KOT_start_polling();
  virtual void KOT_stop_polling(ZQ_Root *ignored);
  // One pass of the poller; answers the seconds until the next pass (the
  // time the pass took is counted against a retry).
  virtual double KOT_poll_once();
  virtual void KOT_poller_thread(ZQ_Root *ignored);
  // A new server preferences record decoded from a reply; nil unless it
  // decodes to exactly that class.
  static KOT_Server_Preferences *KOT_new_server_preferences_from_reply_facility(KOF_String *reply, ZQ_Root *facility);
  // New records fetched over the connection (nil on any failure or on a
  // reply of any other class).
  virtual KOT_Server_Preferences *KOT_fetch_server_preferences();
  virtual KOT_Release_Information *KOT_fetch_release_information();

  // ---- What the thread messenger asks ----
  KOF_Lock *get_KOT_request_lock() override { return lock; }
  KOT_Page_View_Server_Connection *get_KOTN_server_connection() override { return connection; }
  void set_KOT_has_account_news(uint8_t flag) override { reconnect = flag; }
  void KOT_perform_on_request_thread_with_object(ZQ_Selector selector, ZQ_Root *object) override;
  void KOT_process_account_news(ZQ_Root *ignored) override;
  void KOT_shut_down_request(ZQ_Root *ignored) override;

  KOT_Server_Preferences *get_KOT_server_preferences() { return server_preferences; }
  KOT_Release_Information *get_KOT_release_information() { return release_information; }
  uint32_t get_KOT_state() { return state; }
  KOT_Page_View_Server_Connection *get_KOT_connection() { return connection; }
  ZQ_Root *get_KOT_thread() { return thread; }
  KOF_Lock *get_KOT_lock() { return lock; }
  double get_KOT_last_notice_time() { return last_notice_time; }
  void set_KOT_last_notice_time(double value) { last_notice_time = value; }
  uint8_t get_KOT_reconnect() { return reconnect; }
  void set_KOT_reconnect(uint8_t value) { reconnect = value; }

 protected:
  ~KOT_Update_Request() override;

 private:
  void notify_messenger();
  void open_update_connection();
};
