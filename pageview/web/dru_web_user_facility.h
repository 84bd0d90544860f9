// The session of one browser user (or guest) of the page-view server's
// browser front: a user facility of its own (documents, windows, pointer and
// key state, pending replies) inside the one server process. The web maker
// makes one per new session, keeps it in its session table under its
// token, holds its busy lock for each request of the session and releases
// it when the session ends or stays idle too long.
//
// Two locks: the busy lock serialises the session's requests; the
// stored-reply lock guards only the stored replies, so that a browser's
// poll can take a stored progress reply while a long document operation
// holds the busy lock.
#pragma once

#include "engine/documents/hk_user_facilities.h"
#include "engine/panels/hk_print_export_panel.h"

#include <cstdint>
#include <string>
#include <vector>

struct KOI_Picture_Account;

class KOF_Bytes;
class KOF_Object_Array;
class KOF_String;
class KOF_Unsigned_Array;
class KOT_Run_Loop_Driver;
class KOT_Timer_Source;
struct DRU_Web_Session_Locks;

// What the web maker reads and resets after browser events: the page the
// next reply must be (page kinds of the web maker).
enum DRU_Web_Pending_Action : uint32_t {
  DRU_PENDING_NONE = 0,
  DRU_PENDING_EMPTY_REPLY = 1,
  DRU_PENDING_MAIN_PAGE = 3,
  DRU_PENDING_URL = 4,
  DRU_PENDING_PRINT_PAGE = 5,
  DRU_PENDING_LOGIN_SWITCH = 6,
  DRU_PENDING_LOGOUT = KOT_FRONT_END_LOGOUT,
  DRU_PENDING_WINDOW_RESIZED = 8,
  DRU_PENDING_FULL_SCREEN = 9,
  DRU_PENDING_EXPORT_PAGE = HK_RESPONSE_EXPORT_PAGE,
};

// Phases of a long document operation.
enum DRU_Progress_Phase : uint32_t {
  DRU_PROGRESS_BEGIN = 0,
  DRU_PROGRESS_CONTINUE = 1,
  DRU_PROGRESS_END = 2,
};

// Modes of storing a reply: 2 clears the slot; any other stores.
enum : uint32_t { DRU_STORED_REPLY_CLEAR = 2 };

// The room of the session's texts.
enum : uint32_t {
  DRU_WEB_NAME_ROOM = 128,
  DRU_WEB_CREDENTIAL_ROOM = 32,
  DRU_WEB_STORED_REPLY_SLOTS = 16,
  DRU_WEB_INITIAL_REPLY_LENGTH = 32768,
};

class DRU_Web_User_Facility : public HK_Graphics_User_Facility {
  ZQ_DECLARE_CLASS(DRU_Web_User_Facility)

  // ---- Fields the browser front keeps beside the toolkit facility's ----
  // (The pending action, the export kind and the export text are the
  // toolkit facility's response kind, variant and text, which the engine's
  // panels set, HK_offer_export_text for an export: see the accessors
  // below.)
  uint32_t platform_kind = 0;
  ZQ_Root *import_target = nullptr;   // not owned
  uint32_t import_action = 0;
  KOF_String *import_text = nullptr;  // owned
  ZQ_Root *held_import_target = nullptr;  // owned: keeps the import target alive
  uint8_t file_requested = 0;             // the pages open the file chooser
  uint32_t file_request_number = 0;       // counts the requests, so a page asks once
  KOF_String *page_message = nullptr;     // owned: told by the next page written
  // What the session's pictures keep decoded, against the setting
  // "DRU_session_picture_budget" (bytes, default 128 MiB); owned. Pictures
  // made while the session is served count against it.
  KOI_Picture_Account *picture_account = nullptr;

  // ---- Own fields, in order ----
  uint32_t held_button = 0;
  double last_window_point[2] = {0, 0};
  uint8_t scroll_mode = 1;
  uint32_t button_mask = 0;
  uint32_t modifier_flags = 0;
  double last_pointer_time = 0;
  double last_click_time = 0;
  double last_click_point[2] = {0, 0};  // where the series' last press was (window points)
  uint8_t touch_mode = 0;
  uint32_t click_count = 0;
  double last_view_point[2] = {0, 0};
  uint8_t outside = 0;
  uint8_t commit_pending = 0;
  uint32_t last_key_code = 0;
  uint32_t repeat_count = 0;
  std::vector<uint32_t> held_key_codes;  // the keys the page saw go down and not yet up
  KOF_String *hit_name = nullptr;  // owned
  ZQ_Root *capture_view = nullptr;  // not owned
  KOF_String *capture_name = nullptr;  // owned
  uint8_t animate_flag = 0;
  uint8_t edit_ended_by_scroll = 0;
  uint8_t guest_flag = 0;
  uint8_t superseded_flag = 0;
  double last_activity = 0;
  ZQ_Root *tracked_view = nullptr;  // not owned
  KOF_String *tracked_view_name = nullptr;  // owned
  uint32_t last_reply_length = DRU_WEB_INITIAL_REPLY_LENGTH;
  std::string last_sent_title;  // the document title the page was last given
  uint8_t key_pending = 0;
  uint32_t last_sent_poll_state = 0;
  double last_poll_time = 0;
  double last_animation_time = 0;
  ZQ_Root *serving_maker = nullptr;          // not owned
  KOT_Timer_Source *progress_timer = nullptr;  // owned
  ZQ_Root *device_enumerator = nullptr;      // owned
  KOF_String *token = nullptr;      // owned
  KOF_String *user_name = nullptr;  // owned
  // The password typed at login: held only while the request that logs in
  // runs (the web maker empties it when that request finishes); never
  // written to a reply, a log or a file.
  KOF_String *password = nullptr;  // owned
  KOF_String *pending_url = nullptr;  // owned
  // The stored replies and their states per document number, the busy
  // lock and the stored-reply lock (owned, made at creation).
  DRU_Web_Session_Locks *locks = nullptr;
  // The driver the progress timer runs on (made on first need, owned).
  KOT_Run_Loop_Driver *progress_driver = nullptr;
  // The account's feature record of a logged-in session (retained; nil for
  // guests): what the device enumerator offers.
  ZQ_Root *account_features = nullptr;

  // Any kind asked for becomes kind 2 (server side).
  DRU_Web_User_Facility *KOT_init_with_kind(uint32_t new_kind) override;

  // ---- The busy lock ----
  // Takes the busy lock without waiting; YES when taken.
  virtual uint8_t KOT_try_lock_session();
  // Takes the busy lock, waiting.
  virtual void KOT_lock_session();
  // Releases the busy lock when `release` is 1; the last activity becomes
  // now when `stamp` is 1.
  virtual void DRU_release_busy_lock_stamp(uint8_t release, uint8_t stamp);
  // The toolkit's names of the same lock.
  uint8_t KOT_try_lock_facility() override { return KOT_try_lock_session(); }
  void KOT_lock_facility() override { KOT_lock_session(); }
  void KOT_unlock_facility() override { DRU_release_busy_lock_stamp(1, 0); }

  // ---- Services of a server-side facility ----
  // A copy service of its own, never the shared pasteboard's.
  ZQ_Root *get_KOT_copy_service() override;
  // A scrolling-image helper made for this facility on first use.
  ZQ_Root *get_KOT_image_helper() override;
  // A browser sees only its documents' windows, whose inspectors show the
  // selection: asked for an inspector of its own to show an object (no
  // candidate), the session answers none, where a desktop facility answers
  // an inspector window of its own that no browser would ever see. Asked
  // to reuse a candidate (an inspector a panel presents), the facility's
  // answer.
  ZQ_Root *KOT_inspector_controller_reusing_for(ZQ_Root *candidate, ZQ_Root *object) override;
  // A URL for the browser to open next: pending action 4. An empty or
  // missing URL empties the pending URL, drops a pending action 4 and
  // answers NO.
  uint8_t KOT_open_url(KOF_String *url) override;
  // The event's window is its view's, its location the last window point.
  void KOT_mouse_location_in_window_of(ZQ_Root *record) override;

  // ---- Devices ----
  // The acquisition device enumerator, made on first use from the
  // account's service access bits; nil while the enumerator class is absent.
  virtual ZQ_Root *get_ZDAQ_device_enumerator();
  ZQ_Root *get_ZDAQ_device_enumerator_if_made() const { return device_enumerator; }

  // ---- Identity ----
  // A new guest token (128 random bits from the system's cryptographic
  // source, lower-case hexadecimal); the session becomes a guest session.
  virtual KOF_String *DRU_make_guest_token();
  KOF_String *get_DRU_token() const { return token; }
  // Browser, device and platform kinds from the user-agent text (nil:
  // platform 0 only), then the resources for the platform.
  virtual void DRU_classify_user_agent(KOF_String *agent);

  // ---- Long document operations ----
  // State 0 starts the 0.2 s progress timer, 2 ends it; every state goes to
  // the serving maker, which stores a progress reply here.
  virtual void KOT_note_document_progress_state(ZQ_Root *document, uint32_t state);
  void KOT_note_activity_of_document_phase(ZQ_Root *document, uint32_t phase) override {
    KOT_note_document_progress_state(document, phase);
  }
  // The progress timer's action: nothing (the timer only keeps the
  // operation's run loop turning).
  virtual void DRU_progress_tick(ZQ_Root *timer);

  // ---- Stored replies (under the stored-reply lock) ----
  // Mode 2 clears the number's slot (when there is one); any other mode
  // stores the bytes (retained) in the number's slot, growing the arrays
  // from 16 slots to the number plus 1 as needed.
  virtual void DRU_store_reply_for_mode(KOF_Bytes *reply, int32_t number, uint32_t mode);
  // -1 for number -1, without arrays or beyond them; else the slot's state.
  virtual int32_t DRU_stored_reply_state_for(int32_t number);
  // A new copy of the slot's bytes (the caller's), or nil.
  virtual KOF_Bytes *DRU_copy_stored_reply_for(int32_t number);
  // The length of the stored-reply arrays (0 before the first store).
  uint32_t DRU_stored_reply_slot_count();

  // ---- Page and update times of the session's documents (seconds) ----
  double DRU_page_time_for(int32_t number);
  double DRU_update_time_for(int32_t number);
  void DRU_stamp_document_page_update(int32_t number, uint8_t page, uint8_t update);
  // How many documents' times the session keeps (those it holds, and the
  // one stamped last).
  uint32_t DRU_document_time_count();
  // No key is held any more: the page lost the keys, was drawn anew, or
  // saw a key come up that it never saw go down. The held keys, the
  // repeat count and the modifier flags are forgotten.
  void DRU_forget_held_keys();

  // ---- Accessors ----
  // The panels and views of the engine set the response kind, the
  // account panels the pending front-end action: either asks for the
  // reply (the response kind first), and the maker clears both.
  uint32_t get_KOT_pending_action() {
    const uint32_t kind = get_KOT_response_kind();
    return kind ? kind : get_KOT_pending_front_end_action();
  }
  void set_KOT_pending_action(uint32_t value) {
    set_KOT_response_kind(value);
    set_KOT_pending_front_end_action(value);
  }
  uint32_t get_KOT_interaction_mode() { return get_KOT_selector_mode(); }
  uint32_t get_KOT_browser_kind() { return get_KOT_agent_type(); }
  uint32_t get_KOT_device_kind() { return get_KOT_agent_style_type(); }
  uint32_t get_DRU_platform_kind() const { return platform_kind; }
  KOF_String *get_KOT_export_text() { return get_KOT_response_text(); }
  uint32_t get_KOT_export_kind() { return get_KOT_response_variant(); }
  void set_KOT_export_kind(uint32_t value) { set_KOT_response_variant(value); }
  KOF_String *get_KOT_import_text() const { return import_text; }
  // The page asks its user for a file, whose bytes go to the target's
  // import operation (KOT_perform_import_action) when they arrive; a later
  // request replaces an earlier one that got no file.
  void KOT_request_file_for_import_target(ZQ_Root *target);
  // The number of the file request a page written now makes (0: none):
  // every page makes it until the file arrives (a reply may be dropped
  // by the page), and the page runs each number once.
  uint32_t DRU_file_request_number();
  // A message the next page written shows in its message line (the page
  // asks the server nothing about it); taken by the writer.
  void KOT_tell_page_message(KOF_String *message);
  KOF_String *DRU_take_page_message();
  // The most bytes a file given to the session may have: the setting
  // "DRU_import_byte_limit" (default 768 KiB), held within what a request's
  // body may carry beside the request's other parts.
  uint32_t get_KOT_import_byte_limit();
  // The session's picture account (see picture_account).
  KOI_Picture_Account *get_DRU_picture_account() const { return picture_account; }
  // The setting "DRU_session_picture_budget" in bytes (128 MiB without it).
  static uint64_t DRU_session_picture_budget_setting();
  uint8_t get_DRU_scroll_mode() const { return scroll_mode; }
  uint8_t get_DRU_animate_flag() const { return animate_flag; }
  void set_DRU_animate_flag(uint8_t value) { animate_flag = value; }
  uint8_t get_DRU_guest_flag() const { return guest_flag; }
  uint8_t get_DRU_superseded_flag() const { return superseded_flag; }
  void set_DRU_superseded_flag(uint8_t value) { superseded_flag = value; }
  double get_DRU_last_activity() const { return last_activity; }
  void set_DRU_last_activity(double value) { last_activity = value; }
  uint32_t get_DRU_last_reply_length() const { return last_reply_length; }
  uint8_t get_DRU_key_pending() const { return key_pending; }
  void set_DRU_key_pending(uint8_t value) { key_pending = value; }
  uint32_t get_DRU_last_sent_poll_state() const { return last_sent_poll_state; }
  void set_DRU_last_sent_poll_state(uint32_t value) { last_sent_poll_state = value; }
  double get_DRU_last_poll_time() const { return last_poll_time; }
  void set_DRU_last_poll_time(double value) { last_poll_time = value; }
  double get_DRU_last_animation_time() const { return last_animation_time; }
  void set_DRU_last_animation_time(double value) { last_animation_time = value; }
  ZQ_Root *get_DRU_serving_maker() const { return serving_maker; }
  void set_DRU_serving_maker(ZQ_Root *maker) { serving_maker = maker; }
  ZQ_Root *get_DRU_tracked_view() const { return tracked_view; }
  void set_DRU_tracked_view(ZQ_Root *view) { tracked_view = view; }
  KOF_String *get_DRU_tracked_view_name() const { return tracked_view_name; }
  KOF_String *get_DRU_user_name() const { return user_name; }
  KOF_String *get_DRU_password() const { return password; }
  KOF_String *get_DRU_pending_url() const { return pending_url; }
  KOT_Timer_Source *get_DRU_progress_timer() const { return progress_timer; }
  // Copies of the texts (nil empties).
  void set_DRU_token(KOF_String *text);
  void set_DRU_user_name(KOF_String *text);
  void set_DRU_password(KOF_String *text);
  void set_DRU_guest_flag(uint8_t value) { guest_flag = value; }
  ZQ_Root *get_KOT_account_features() const { return account_features; }
  void set_KOT_account_features(ZQ_Root *record);

 protected:
  ~DRU_Web_User_Facility() override;
};

extern "C" {
// Mode 1 marks the class set up (the library's start-up runs it).
void DRU_init_web_user_facility(int32_t mode);
// The acquisition device service classes a session with the account's
// hardware bit (value 2) adds, in order, then those of the software bit
// (value 1).
extern const char *const DRU_WEB_HARDWARE_SERVICE_CLASSES[5];
extern const char *const DRU_WEB_SOFTWARE_SERVICE_CLASSES[2];
}
