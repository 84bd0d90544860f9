// The update check: "Check For Update" asks the maker's update service
// (the update service address setting) whether a newer release exists and
// shows the answer as an "Update Notes" page in the update window. One
// check runs at a time on a thread of its own with up to 10 attempts; the
// display schedule lives in the user defaults ("check_for_update_*").
// Nothing is asked at launch unless the user turned the welcome's check
// on. Release notes come from outside and are written into the page only
// after escaping.
#pragma once

#include "foundation/core/zq_root.h"
#include "foundation/core/zq_version.h"

class KOF_Lock;
class KOF_String;
class KOI_Window;
class KOT_Release_Information;

enum KOTN_Update_Status : uint32_t {
  KOTN_UPDATE_NONE_YET = 0,
  KOTN_UPDATE_UP_TO_DATE = 1,
  KOTN_UPDATE_NEW_VERSION = 2,
  KOTN_UPDATE_ADVANCED = 3,
  KOTN_UPDATE_EXPIRED = 4,
};

enum KOTN_Check_State : uint32_t {
  KOTN_CHECK_IDLE = 0,
  KOTN_CHECK_RUNNING = 1,
  KOTN_CHECK_CANCEL_REQUESTED = 2,
};

// The application's own version.
constexpr uint32_t KOTN_VERSION_MAJOR = ZQ_VERSION_MAJOR;
constexpr uint32_t KOTN_VERSION_MINOR = ZQ_VERSION_MINOR;
constexpr uint32_t KOTN_VERSION_POINT = ZQ_VERSION_POINT;
constexpr uint32_t KOTN_UPDATE_ATTEMPTS = 10;
constexpr uint32_t KOTN_FREQUENCY_NEVER = 4;

class KOTN_Check_For_Update : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Check_For_Update)

  // Outlets of the layout "KOTN_Check_For_Update".
  ZQ_Root *KOTN_update_window = nullptr;
  ZQ_Root *KOTN_update_tab_view = nullptr;
  ZQ_Root *KOTN_update_information_text_field = nullptr;
  ZQ_Root *KOTN_update_web_view = nullptr;
  ZQ_Root *KOTN_update_version_string_text_field = nullptr;
  ZQ_Root *KOTN_update_now_button = nullptr;
  ZQ_Root *KOTN_done_button = nullptr;
  ZQ_Root *KOTN_do_not_show_again_button = nullptr;
  ZQ_Root *KOTN_notification_instructions_text_field = nullptr;
  ZQ_Root *KOTN_check_update_button = nullptr;
  ZQ_Root *KOTN_check_update_text_field = nullptr;
  ZQ_Root *KOTN_check_update_progress_indicator = nullptr;
  ZQ_Root *KOTN_check_update_frequency_pub = nullptr;
  ZQ_Root *KOTN_check_update_minor_version_button = nullptr;
  ZQ_Root *KOTN_check_update_last_checked_date_text_field = nullptr;
  KOF_String *current_version = nullptr;  // owned
  KOF_String *new_version = nullptr;      // owned
  KOF_String *update_notes = nullptr;     // owned, as the server sent them
  uint32_t update_status = KOTN_UPDATE_NONE_YET;
  uint32_t latest_major = 0;
  uint32_t latest_minor = 0;
  uint32_t latest_point = 0;
  ZQ_Root *user_facility = nullptr;  // not owned
  KOF_Lock *lock = nullptr;          // owned while a check runs
  uint32_t attempt_count = 0;
  uint32_t check_state = KOTN_CHECK_IDLE;
  uint8_t shows_progress = 0;
  uint32_t frequency_type = 0;
  uint8_t ignores_minor_version = 0;
  uint8_t does_not_show_again = 0;
  double last_check_time = 0;
  double next_check_time = 0;
  KOI_Window *sheet_host = nullptr;  // not owned
  KOF_String *page = nullptr;        // owned: the page last shown
  KOF_String *status_line = nullptr; // owned: the status line last shown
  double retry_interval = 1.0;       // seconds between attempts
  uint8_t window_failed = 0;         // the layout could not be loaded
  ZQ_Root *window_loader = nullptr;  // owned: keeps the layout's objects alive

  // "Version " and the version text (foundation/core/zq_version.h) into the string.
  static void KOTN_write_version_string(KOF_String *string);
  static void KOTN_write_version_text(KOF_String *string) { KOTN_write_version_string(string); }
  // Period of a frequency type in seconds (0 for 0 and 4).
  static double KOTN_period_of_frequency(uint32_t type);
  // A new release record decoded from a reply, nil unless it decodes to
  // exactly a release information record.
  static KOT_Release_Information *KOTN_new_release_from_reply_facility(KOF_String *reply, ZQ_Root *facility);

  KOTN_Check_For_Update *KOF_init() override;
  virtual KOTN_Check_For_Update *KOT_init_with_user_facility(ZQ_Root *facility);
  // Re-reads the schedule from the user defaults.
  virtual void KOTN_read_defaults();

  virtual void KOTN_check_automatically();
  virtual void KOTN_show_and_check();
  // The menus' Check For Update: shows the update window and starts a
  // check (a missing layout is reported and nothing starts).
  virtual void KOTN_check_for_update() { KOTN_show_and_check(); }
  // Starts a check; nothing while one runs. YES when one runs afterwards.
  virtual uint8_t KOTN_start_update_check() { return KOTN_start_check(); }
  // Answers whether the check started (not without a window).
  virtual uint8_t KOTN_start_check();
  virtual void KOTN_check_button(ZQ_Root *sender);
  virtual void KOTN_update_now(ZQ_Root *sender);
  virtual void KOTN_done(ZQ_Root *sender);
  virtual void KOTN_frequency_changed(ZQ_Root *sender);
  virtual void KOTN_minor_version_changed(ZQ_Root *sender);
  virtual void KOTN_do_not_show_again_changed(ZQ_Root *sender);
  // The thread's body (also run directly by tests on the main thread).
  virtual void KOTN_check_thread(ZQ_Root *ignored);
  virtual void KOTN_update_progress_display(ZQ_Root *ignored);
  virtual void KOTN_check_finished(ZQ_Root *ignored);
  // Whether a finished check may show its notes (updates the last check
  // time for the daily, weekly and monthly schedules).
  virtual uint8_t KOTN_may_show_notes_at(double now);
  virtual void KOTN_show_update_notes(ZQ_Root *ignored);
  // YES when the window and every required outlet are there; otherwise
  // the fault is reported and NO (the application goes on).
  virtual uint8_t KOTN_load_window();
  // The page of a status with this object's versions.
  virtual void KOTN_compose_notes_page_status_version(KOF_String *page_out, KOF_String *status_out, KOF_String *version_out);
  virtual void KOTN_compose_progress_page_status(KOF_String *page_out, KOF_String *status_out);

  KOF_String *get_KOTN_current_version() { return current_version; }
  KOF_String *get_KOTN_new_version() { return new_version; }
  KOF_String *get_KOTN_update_notes() { return update_notes; }
  uint32_t get_KOTN_update_status() { return update_status; }
  void set_KOTN_update_status(uint32_t value) { update_status = value; }
  uint32_t get_KOTN_latest_major() { return latest_major; }
  uint32_t get_KOTN_latest_minor() { return latest_minor; }
  uint32_t get_KOTN_latest_point() { return latest_point; }
  void KOTN_set_latest_major_minor_point(uint32_t major, uint32_t minor, uint32_t point);
  uint32_t get_KOTN_frequency_type() { return frequency_type; }
  void set_KOTN_frequency_type(uint32_t value) { frequency_type = value; }
  uint8_t get_KOTN_ignores_minor_version() { return ignores_minor_version; }
  void set_KOTN_ignores_minor_version(uint8_t value) { ignores_minor_version = value; }
  uint8_t get_KOTN_does_not_show_again() { return does_not_show_again; }
  double get_KOTN_last_check_time() { return last_check_time; }
  void set_KOTN_last_check_time(double value) { last_check_time = value; }
  double get_KOTN_next_check_time() { return next_check_time; }
  uint32_t get_KOTN_attempt_count() { return attempt_count; }
  uint32_t get_KOTN_check_state() { return check_state; }
  uint8_t get_KOTN_shows_progress() { return shows_progress; }
  void set_KOTN_shows_progress(uint8_t value) { shows_progress = value; }
  KOF_String *get_KOTN_page() { return page; }
  KOF_String *get_KOTN_status_line() { return status_line; }
  double get_KOTN_retry_interval() { return retry_interval; }
  void set_KOTN_retry_interval(double value) { retry_interval = value; }
  uint8_t get_KOTN_window_failed() { return window_failed; }

  // Outlet setters (the layout connects them).
  void set_KOTN_update_window(ZQ_Root *value) { KOTN_update_window = value; }
  void set_KOTN_update_tab_view(ZQ_Root *value) { KOTN_update_tab_view = value; }
  void set_KOTN_update_information_text_field(ZQ_Root *value) { KOTN_update_information_text_field = value; }
  void set_KOTN_update_web_view(ZQ_Root *value) { KOTN_update_web_view = value; }
  void set_KOTN_update_version_string_text_field(ZQ_Root *value) { KOTN_update_version_string_text_field = value; }
  void set_KOTN_update_now_button(ZQ_Root *value) { KOTN_update_now_button = value; }
  void set_KOTN_done_button(ZQ_Root *value) { KOTN_done_button = value; }
  void set_KOTN_do_not_show_again_button(ZQ_Root *value) { KOTN_do_not_show_again_button = value; }
  void set_KOTN_notification_instructions_text_field(ZQ_Root *value) {
    KOTN_notification_instructions_text_field = value;
  }
  void set_KOTN_check_update_button(ZQ_Root *value) { KOTN_check_update_button = value; }
  void set_KOTN_check_update_text_field(ZQ_Root *value) { KOTN_check_update_text_field = value; }
  void set_KOTN_check_update_progress_indicator(ZQ_Root *value) { KOTN_check_update_progress_indicator = value; }
  void set_KOTN_check_update_frequency_pub(ZQ_Root *value) { KOTN_check_update_frequency_pub = value; }
  void set_KOTN_check_update_minor_version_button(ZQ_Root *value) { KOTN_check_update_minor_version_button = value; }
  void set_KOTN_check_update_last_checked_date_text_field(ZQ_Root *value) {
    KOTN_check_update_last_checked_date_text_field = value;
  }
  ZQ_Root *get_KOTN_update_window() { return KOTN_update_window; }
  ZQ_Root *get_KOTN_update_web_view() { return KOTN_update_web_view; }
  ZQ_Root *get_KOTN_check_update_button() { return KOTN_check_update_button; }
  ZQ_Root *get_KOTN_check_update_text_field() { return KOTN_check_update_text_field; }
  ZQ_Root *get_KOTN_check_update_frequency_pub() { return KOTN_check_update_frequency_pub; }

 protected:
  ~KOTN_Check_For_Update() override;

 private:
  void store_defaults_double(const char *key, double value);
  void store_defaults_integer(const char *key, int32_t value);
  void store_defaults_bool(const char *key, uint8_t value);
  void show_texts(KOF_String *status, KOF_String *version);
  void set_button_title(ZQ_Root *button, const char *title);
  void stop_indicator();
  bool lock_state();
  void unlock_state();
  void on_main_thread(const char *selector, bool wait);
};

// The user-default keys of the schedule.
constexpr const char *KOTN_FREQUENCY_KEY = "check_for_update_frequency_type";
constexpr const char *KOTN_LAST_SECONDS_KEY = "check_for_update_last_seconds";
constexpr const char *KOTN_IGNORE_MINOR_KEY = "check_for_update_ignore_minor_version";
constexpr const char *KOTN_DO_NOT_SHOW_AGAIN_KEY = "check_for_update_do_not_show_again";

// The release-information request on a connection's builder (query form,
// no account fields).
class KOT_Page_View_Server_Connection;
void KOTN_build_release_request(KOT_Page_View_Server_Connection *connection);
