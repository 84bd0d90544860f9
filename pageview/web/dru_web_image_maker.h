// The "web" maker: the server half of the browser front. Every form post
// and poll of the served pages is one page-view request for this maker,
// naming an operation, a session token and the event's data. The maker
// binds the request to a server-side session (a DRU_Web_User_Facility),
// routes the operation onto the session's document and window, and
// chooses the reply: a page, a body update, a view as SVG, a download, the
// raw channel reply or nothing.
//
// Sessions (dru_web_sessions.cpp): verified against the account files of
// the users folder (the "file" maker's), made, found, logged in, switched,
// pinned to a channel, logged out and pruned, under one class-wide lock.
// The login and redirect pages and the channel reply are written by
// dru_web_login_pages.cpp. The browser events, the main page, the body
// update, the view SVG, the print and export pages are declared here and
// answer the need-to-overload report until the browser pages exist.
#pragma once

#include "foundation/base/zq_types.h"
#include "foundation/core/zq_root.h"
#include "pageview/accounts/dru_account_lock.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/web/dru_web_downloads.h"
#include "toolkit/kit/koi_alert.h"

#include <cstdint>
#include <string>

class DRU_Page_View_Request;
class DRU_Request_Key_Reader;
class DRU_Web_User_Facility;
class KOF_File;
class KOF_String;
class KOF_String_List;
class KOT_Account_Features;
class KOT_Account_Login;
class NEV_Server_Client_Record;
class NEV_Socket_Server;

// The operations, in name order: the code is the position plus 1.
enum DRU_Web_Operation : uint32_t {
  DRU_WEB_NONE = 0,
  DRU_WEB_ANIMATE,
  DRU_WEB_CLICK,
  DRU_WEB_COMMITTEXT,
  DRU_WEB_CONTEXTMENU,
  DRU_WEB_DBLCLICK,
  DRU_WEB_EXPORT,
  DRU_WEB_FORM,
  DRU_WEB_IMPORT,
  DRU_WEB_KEYDOWN,
  DRU_WEB_KEYUP,
  DRU_WEB_LOGIN,
  DRU_WEB_LOGINCHECK,
  DRU_WEB_LOGOUT,
  DRU_WEB_MOUSEDOWN,
  DRU_WEB_MOUSEENTER,
  DRU_WEB_MOUSELEAVE,
  DRU_WEB_MOUSEMOVE,
  DRU_WEB_MOUSEOUT,
  DRU_WEB_MOUSEUP,
  DRU_WEB_ORIENTATIONCHANGE,
  DRU_WEB_READ,
  DRU_WEB_REDIRECT,
  DRU_WEB_REFRESH,
  DRU_WEB_RESIZE,
  DRU_WEB_SCROLL,
  DRU_WEB_SESSION,
  DRU_WEB_STRING,
  DRU_WEB_TOUCHCANCEL,
  DRU_WEB_TOUCHEND,
  DRU_WEB_TOUCHMOVE,
  DRU_WEB_TOUCHSTART,
  DRU_WEB_VIEW,
  DRU_WEB_WHEEL,
  DRU_WEB_OPERATION_COUNT = DRU_WEB_WHEEL,
};

// What the HTML output writes.
enum DRU_Web_Page_Kind : uint32_t {
  DRU_PAGE_NOTHING = 1,
  DRU_PAGE_BODY_UPDATE = 2,
  DRU_PAGE_MAIN = 3,
  DRU_PAGE_PENDING_URL = 4,
  DRU_PAGE_PRINT = 5,
  DRU_PAGE_NO_COORDINATES = 6,
  DRU_PAGE_LOGIN = 7,
  DRU_PAGE_VIEW_SVG = 8,
  DRU_PAGE_MAIN_AGAIN = 9,
  DRU_PAGE_EXPORT = 10,
};

// The notice of the login page.
enum DRU_Login_Reason : uint32_t {
  DRU_LOGIN_PLEASE = 0,
  DRU_LOGIN_LOGGED_OUT = 1,
  DRU_LOGIN_SPURIOUS = 2,
  DRU_LOGIN_EXPIRED = 3,
  DRU_LOGIN_NO_WEB_ACCESS = 4,
  DRU_LOGIN_NO_GUESTS = 5,
  DRU_LOGIN_FAILED_CONTACT = 6,
  DRU_LOGIN_FAILED_INVALID = 7,
  DRU_LOGIN_SESSION_EXPIRED = 8,
  DRU_LOGIN_REDIRECT = 9,
  // Answered 503 with Retry-After: every session is in use, or the
  // account's records are being changed right now.
  DRU_LOGIN_SERVER_FULL = 10,
  DRU_LOGIN_ACCOUNT_BUSY = 11,
  // The token the request carried was withdrawn when another login (in
  // another browser or window) took the account's session over.
  DRU_LOGIN_TAKEN_OVER = 12,
  // A session's request while its account's records are being changed:
  // answered 503 with Retry-After and a page that says to wait; the
  // session stays and the page sends the request again.
  DRU_LOGIN_SESSION_WAIT = 13,
  // The token names no session of this run of the server, and the page
  // was served by an earlier run: the server was restarted.
  DRU_LOGIN_SERVER_RESTARTED = 14,
};

// Whether the token was one a later login of the same account took its
// session from (the server remembers the last few such tokens).
bool DRU_web_token_was_taken_over(std::string_view token);

// This run of the server: random hexadecimal made once per process. The
// pages it serves send it with their requests ("dru_run"), so a request
// whose token names no session tells a page of an earlier run (the server
// was restarted) from a session that ended in this one.
const std::string &DRU_web_server_run();

// The file a download of the session's export is saved as: the book's name
// (as the page's title shows it, else "Untitled") and the tail of the
// export's kind (".svg", ".csv", ...).
std::string DRU_web_download_file_name(ZQ_Root *document, uint32_t export_kind);
// The Download link of the session's export: a key of its own that
// fetches that export only (see dru_web_downloads.h), never the session's
// token; the key is empty when none could be made.
std::string DRU_web_export_download_key(DRU_Web_User_Facility *session, ZQ_Root *document, std::string_view token);

// The limits of the browser window size.
enum : uint32_t {
  DRU_WEB_MINIMUM_SIDE = 320,
  DRU_WEB_MAXIMUM_SIDE = 8000,
};

// Sessions: an idle session is over after its time (a guest's, an
// account's, and a superseded one's sooner), whatever the number of
// sessions; pruning walks the table at most once per spacing, and a
// request for a session past its time finds none. The idle times of
// guests and accounts are settings (seconds).
constexpr double DRU_WEB_PRUNE_SPACING = 60.0;
constexpr double DRU_WEB_GUEST_IDLE_LIMIT = 1800.0;
constexpr double DRU_WEB_ACCOUNT_IDLE_LIMIT = 7200.0;
constexpr double DRU_WEB_SUPERSEDED_IDLE_LIMIT = 300.0;
constexpr const char *DRU_WEB_GUEST_IDLE_KEY = "DRU_web_guest_idle_seconds";
constexpr const char *DRU_WEB_ACCOUNT_IDLE_KEY = "DRU_web_account_idle_seconds";
// The caps of live sessions (each holds a document of its own): all of
// them, and the guest sessions made for one peer address. At a cap a
// guest not in use (the peer's own first) gives way: one whose page never
// came back with its token, else one no request came for within the
// in-use time. A guest in use never gives way to a newcomer; without
// another the new session is refused.
constexpr const char *DRU_WEB_SESSION_LIMIT_KEY = "DRU_web_session_limit";
constexpr const char *DRU_WEB_PEER_GUEST_LIMIT_KEY = "DRU_web_peer_guest_limit";
constexpr double DRU_WEB_DEFAULT_SESSION_LIMIT = 32;
constexpr double DRU_WEB_DEFAULT_PEER_GUEST_LIMIT = 4;
constexpr const char *DRU_WEB_GUEST_IN_USE_KEY = "DRU_web_guest_in_use_seconds";
constexpr double DRU_WEB_GUEST_IN_USE_SECONDS = 300.0;

// The bound of a session's edit history: the steps its page keeps and
// the bytes its histories hold. Past either, the oldest steps go (see
// HK_Layer_Edit::HK_bound_history_steps_bytes). The defaults let the
// server hold the history of every session at once (32 x 4 MiB).
constexpr const char *DRU_WEB_HISTORY_STEPS_KEY = "DRU_web_history_steps";
constexpr const char *DRU_WEB_HISTORY_BYTES_KEY = "DRU_web_history_bytes";
constexpr double DRU_WEB_DEFAULT_HISTORY_STEPS = 1000;
constexpr double DRU_WEB_DEFAULT_HISTORY_BYTES = 4 * 1024 * 1024;
// A session's page records at most this many steps per graphic, however
// the bound is set: far above what the bound keeps.
constexpr uint32_t DRU_WEB_HISTORY_RECORDING_FACTOR = 16;

// The settings of the pages' addresses: the contact address of
// "image_contact", the sign-up page and its shown text, and the host of
// the direct endpoint (its port is the serving server's own). The support
// address the pages name is the suite's one (KOT_ADDRESS_SUPPORT_MAIL, the
// setting "KOT_support_address"), as on the error pages. Where no contact,
// sign-up or support address is set, the login page leaves out the field,
// link or sentence that would name it.
constexpr const char *DRU_WEB_CONTACT_ADDRESS_KEY = "DRU_web_contact_address";
constexpr const char *DRU_WEB_SIGN_UP_ADDRESS_KEY = "DRU_web_sign_up_address";
constexpr const char *DRU_WEB_SIGN_UP_TEXT_KEY = "DRU_web_sign_up_text";
constexpr const char *DRU_WEB_DIRECT_HOST_KEY = "DRU_web_direct_host";
constexpr const char *DRU_WEB_DEFAULT_SIGN_UP_TEXT = "Sign up";
constexpr const char *DRU_WEB_DEFAULT_DIRECT_HOST = "127.0.0.1";
// The host of the direct endpoint a page of the request posts to: the
// setting where set, else the host the page was served from (the request
// head's Host line), else the loopback default.
class DRU_Page_View_Request;
std::string DRU_web_direct_host(const DRU_Page_View_Request *request);
// The largest export text the export page shows as text.
constexpr uint32_t DRU_WEB_EXPORT_SHOWN_LIMIT = 999999;
// The page-view servers' first TCP port: channel k listens on 9877 + k.
constexpr uint32_t DRU_WEB_DIRECT_BASE_PORT = 9877;
// The query of the browser front's first page (its login page); the
// program's root address stands for it.
constexpr const char *DRU_WEB_FRONT_QUERY = "dru_version=1&image_maker=web&image_output_type=1007";

class DRU_Web_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Web_Image_Maker)

  DRU_Page_View_Request *request = nullptr;  // not owned
  uint32_t reply_expiration = 0;
  DRU_Request_Key_Reader *key_reader = nullptr;  // the request's
  KOF_File *work_file = nullptr;                 // owned
  // The 30 keys, in the order they are interned.
  KOF_String *button_key = nullptr, *controller_name_key = nullptr, *delta_x_key = nullptr, *delta_y_key = nullptr,
             *delta_z_key = nullptr, *document_name_key = nullptr, *download_key_key = nullptr, *dru_run_key = nullptr, *enter_type_key = nullptr,
             *file_input_key = nullptr, *key_key = nullptr, *login_notice_key = nullptr,
             *login_redirect_key = nullptr, *operation_key = nullptr, *password_key = nullptr,
             *registration_name_key = nullptr, *scroll_left_key = nullptr, *scroll_top_key = nullptr,
             *state_key = nullptr, *text_value_key = nullptr, *ts_key = nullptr, *ts_full_key = nullptr,
             *ts_inner_key = nullptr, *token_key = nullptr, *user_agent_key = nullptr, *username_key = nullptr,
             *view_name_key = nullptr, *visibility_key = nullptr, *x_key = nullptr, *y_key = nullptr;
  // The request's values (the key reader's strings; nil when absent).
  KOF_String *token = nullptr, *operation = nullptr, *document_name = nullptr, *view_name = nullptr,
             *controller_name = nullptr, *registration_name = nullptr, *x_value = nullptr, *y_value = nullptr,
             *button = nullptr, *ts = nullptr, *text_value = nullptr, *key_value = nullptr;
  uint8_t authorized = 0;
  // The credentials of the request or of the session (owned copies).
  KOF_String *user_name = nullptr, *password = nullptr;
  // The token the maker works with when it is not the request's (a guest
  // token, an issued one, a switched session's): owned.
  KOF_String *token_text = nullptr;
  KOT_Account_Login *login_context = nullptr;      // owned
  KOT_Account_Features *account_features = nullptr;  // owned
  KOF_String_List *operation_table = nullptr;        // owned
  uint32_t operation_code = DRU_WEB_NONE;
  float width = 0, height = 0;
  uint32_t page_kind = DRU_PAGE_NOTHING;
  uint32_t login_reason = DRU_LOGIN_PLEASE;
  int32_t document_number = -1;
  NEV_Server_Client_Record *client_record = nullptr;  // borrowed
  // The request a long operation's start answered early, and its state
  // before: when the operation ends within that same request, the request
  // takes its own reply after all.
  NEV_Server_Client_Record *progress_detached = nullptr;  // borrowed
  uint32_t progress_detached_state = 0;
  DRU_Web_User_Facility *session = nullptr;           // borrowed from the table
  // The session context.
  ZQ_Root *application_companion = nullptr, *application_edit_object = nullptr, *document_manager = nullptr,
          *current_document = nullptr, *controls_holder = nullptr, *window = nullptr;
  uint8_t session_lock_held = 0;
  uint32_t client_poll_state = 1;
  int32_t stored_reply_flag = -1;
  // The account was verified for this request (password, or the token of
  // a session that logged in with one).
  uint8_t verified = 0;
  // A token this request's login issued (owned, empty otherwise).
  KOF_String *issued_token = nullptr;
  // The verification failed for this request: counted against the peer
  // once the client record names it.
  uint8_t failed_attempt = 0;
  // The account's lock, held from the reading of its login context to the
  // end of the request (shared with the account command and the "file"
  // maker); 1 in `account_busy` when it was not free within the wait.
  DRU_Account_Lock account_lock;
  uint8_t account_busy = 0;
  // 1 when this request's new session found no room (the session cap).
  uint8_t no_room = 0;
  // The login form asks for its answer as a redirect ("login_redirect"
  // 1): a login that opens a session answers 303 See Other to the session
  // page (operation "session", a GET a reload fetches again), with the
  // session's token in a cookie of this server's port (HttpOnly,
  // SameSite=Strict), so a reload never posts the password again.
  uint8_t login_redirect = 0;
  uint8_t answers_see_other = 0;
  // A login form's login that failed is answered 303 See Other too, to
  // the login page of its reason (the "session" page with "login_notice"),
  // so a reload shows the notice again and never posts the password: the
  // reason, 0 when the answer is no such redirect.
  uint32_t see_other_notice = 0;
  // The token the request carried names no session (set by the key
  // reading), and the run of the server whose page sent it ("dru_run",
  // the key reader's string; nil when absent).
  uint8_t token_unknown = 0;
  KOF_String *page_run = nullptr;
  // The request names a secret in the address (a GET or HEAD, not a
  // POST): its token for an operation that changes the session, or a
  // password. Refused, with 403.
  uint8_t secret_in_address = 0;
  // A download link's request ("string" with a download key, no token):
  // the export its key names, found (1) or not. It acts for no session.
  uint8_t download_found = 0;
  uint8_t download_asked = 0;
  DRU_Web_Download download;
  // The token of the session cookie a "session" request carries (owned).
  KOF_String *cookie_token = nullptr;
  // The last key event made and the last committed text, as handed on
  // (what a test of the translation reads).
  uint32_t last_key_record_type = 0, last_key_record_flags = 0, last_key_record_value = 0, last_key_record_repeat = 0;
  std::string last_committed_text;

  // ---- The maker protocol ----
  DRU_Web_Image_Maker *KOF_init() override;
  DRU_Web_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_begin_request() override;
  // Both non-zero: each floored and held within 320 .. 8000; else both 0.
  void set_DRU_image_width_height(float new_width, float new_height) override;
  void set_DRU_image_expiration(uint32_t) override {}
  // The weight (0 or 2) the delegate hands to the socket server.
  uint32_t DRU_read_request() override;
  // The session's stored reply for the document number (a copy), or nil.
  KOF_Bytes *DRU_prepared_reply() override;
  // Routing.
  void DRU_take_client_record(NEV_Server_Client_Record *record) override;
  // Document switch and dispatch.
  void DRU_render() override;
  // Shows a notice (an alert's title and message, or a status message with
  // no title) in the session's current document window, where the next
  // body update draws it and its OK button takes it away. 1 when shown.
  uint8_t DRU_show_notice_title_message(const std::string &title, const std::string &message);
  // The same in the given document's window.
  static uint8_t DRU_show_notice_in_document_title_message(ZQ_Root *document, const std::string &title,
                                                           const std::string &message);
  // A notice with its own buttons (one OK when it has none) in the
  // session's current document window; a press on one answers the
  // notice's callback, as closing it otherwise answers 0. 1 when shown.
  uint8_t DRU_show_notice(const KOI_Notice &notice);
  static uint8_t DRU_show_notice_in_document_notice(ZQ_Root *document, const KOI_Notice &notice);
  void DRU_write_html_output(KOF_String *output) override;
  void DRU_write_text_output(KOF_String *output) override;
  void DRU_write_svg_output(KOF_String *output) override;
  void DRU_write_raw_output(KOF_String *output) override;
  // The session page after a login that asked for a redirect; otherwise
  // empties the location (no 303).
  void DRU_write_redirect_location(KOF_String *location) override;
  // The name of the session cookie of the serving server's port.
  std::string DRU_session_cookie_name() const;
  void DRU_finish_render() override;
  uint32_t get_DRU_reply_expiration() override { return 0; }
  void DRU_end_request() override;

  // ---- Class set-up ----
  static void DRU_set_up_web_maker_class();
  static void DRU_set_up_class() { DRU_set_up_web_maker_class(); }
  // The users folder (the "file" maker's, under the run root).
  static std::string DRU_users_folder();
  // The two settings of the history bound (whole numbers above 0; the
  // defaults otherwise).
  static uint32_t DRU_history_steps_setting();
  static uint32_t DRU_history_bytes_setting();
  // The current document's page history brought within the bound; the
  // page's steps dropped.
  uint32_t DRU_bound_session_history();

  // ---- Progress of a long document operation ----
  // Phase 2 drops the client's pending output and clears the stored reply;
  // phases 0 and 1 store the body update as a complete deflated reply (0
  // also sends it at once).
  virtual void DRU_push_progress_phase(int32_t number, uint32_t phase);

  // ---- Rendering steps ----
  virtual void DRU_resize_window(uint8_t from_login);
  virtual void DRU_resize();
  virtual void DRU_resize_for_update();
  virtual void DRU_resize_for_orientation();
  // A poll names the document whose page the browser holds. When the
  // session went on to another document after that page was written (an
  // operation whose own reply the browser never got, such as a book opened
  // from the account folder whose progress answered the press), the poll
  // keeps the session's document, and its newer page goes to the browser.
  virtual uint8_t DRU_poll_keeps_current_document();
  virtual void DRU_refresh();
  virtual void DRU_check_changed_views();
  // Reads and resets the session's pending action; YES when the page kind
  // it leaves is final.
  virtual uint8_t DRU_apply_pending_action(ZQ_Root *sender);

  // ---- Sessions (dru_web_sessions.cpp) ----
  virtual uint8_t DRU_verify_account();
  virtual void DRU_read_login_context();
  virtual uint8_t DRU_write_login_context();
  virtual void DRU_read_account_features();
  virtual uint8_t DRU_attach_session();
  virtual void DRU_release_session();
  virtual DRU_Web_User_Facility *DRU_log_in();
  virtual void DRU_force_logout();
  virtual void DRU_switch_session(DRU_Web_User_Facility *other);
  // The login switch (pending action 6): YES when final.
  virtual uint8_t DRU_switch_login();
  // Prunes the idle sessions past their time when the spacing has passed.
  virtual void DRU_prune_sessions();
  static int DRU_compare_sessions_by_token(DRU_Web_User_Facility *a, DRU_Web_User_Facility *b);
  static int DRU_compare_token_with_session(KOF_String *token, DRU_Web_User_Facility *session);
  // The class-wide table: its size, and the session of a token (nil).
  static uint32_t DRU_session_count();
  static DRU_Web_User_Facility *DRU_session_with_token(KOF_String *token);
  // Removes and releases every session, and the last-prune time. With a
  // wait, each session is released once the requests under way that hold
  // it have ended, or when the wait is over (the program's end).
  static void DRU_remove_all_sessions(double wait_seconds = 0);
  static double get_DRU_last_prune_time();
  static void set_DRU_last_prune_time(double seconds);

  // ---- Pages (dru_web_login_pages.cpp) ----
  virtual void DRU_write_login_page(KOF_String *output);
  virtual void DRU_write_redirect_page(KOF_String *output);

  // ---- The browser pages and events of the served script ----
  virtual void DRU_write_main_page(KOF_String *output);
  virtual void DRU_write_body_update(KOF_String *output);
  virtual void DRU_write_print_page(KOF_String *output);
  virtual void DRU_write_pending_location(KOF_String *output);
  virtual void DRU_write_export_page(KOF_String *output);
  virtual void DRU_write_view_svg(KOF_String *output);
  virtual void DRU_mouse_event();
  virtual void DRU_mouse_leave();
  virtual void DRU_keyboard_event();
  virtual void DRU_commit_text();
  virtual void DRU_text_field_entry();
  virtual void DRU_import_file();
  virtual void DRU_scroll_event();
  virtual void DRU_wheel_event();

  // ---- Accessors ----
  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  void set_DRU_reply_expiration(uint32_t) { reply_expiration = 0; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }
  uint32_t get_DRU_operation_code() const { return operation_code; }
  uint32_t get_DRU_page_kind() const { return page_kind; }
  void set_DRU_page_kind(uint32_t kind) { page_kind = kind; }
  uint32_t get_DRU_login_reason() const { return login_reason; }
  void set_DRU_login_reason(uint32_t reason) { login_reason = reason; }
  int32_t get_DRU_document_number() const { return document_number; }
  float get_DRU_width() const { return width; }
  float get_DRU_height() const { return height; }
  uint8_t get_DRU_authorized() const { return authorized; }
  uint32_t get_DRU_client_poll_state() const { return client_poll_state; }
  int32_t get_DRU_stored_reply_flag() const { return stored_reply_flag; }
  DRU_Web_User_Facility *get_DRU_session() const { return session; }
  KOT_Account_Login *get_DRU_login_context() const { return login_context; }
  KOT_Account_Features *get_DRU_account_features() const { return account_features; }
  uint8_t get_DRU_session_lock_held() const { return session_lock_held; }
  NEV_Server_Client_Record *get_DRU_client_record() const { return client_record; }
  // The token the request works with (the request's or the maker's own).
  KOF_String *get_DRU_token() const;
  // This server's channel (-1 without a server), its channel count and
  // report level, its guest-login and mail permissions.
  int32_t DRU_server_channel() const;
  uint32_t DRU_server_channel_count() const;
  int32_t DRU_server_report_level() const;
  uint8_t DRU_allows_guests() const;
  uint8_t DRU_allows_mail() const;
  // Whether the request came in the direct form.
  uint8_t DRU_is_direct_form() const;

 protected:
  ~DRU_Web_Image_Maker() override;

 private:
  void drop_session();
  void lock_session();
  void fill_session_context();
  void clear_session_context();
  void read_event_values();
  void set_token_text(KOF_String *text);
  std::string account_folder() const;
  void write_page_for_kind(KOF_String *output);
  // The per-peer login throttle: whether the client's peer may try, and a
  // failure counted against it.
  bool peer_may_log_in() const;
  void count_peer_failure();
  // The browser events' shared steps (dru_web_events.cpp).
  void DRU_run_check();
  ZQ_Root *DRU_text_controller(const char *opening);
  ZQ_Root *DRU_hand_text(ZQ_Root *controller, const std::string &text, uint32_t enter_type);
  void DRU_take_pending_kind();
  // A text field entered by the browser's focus: the pointer's tracked
  // view is told the pointer left, the field's page dismisses its
  // selectors, the document's selector manager closes its ready panels
  // and the field becomes first responder. True when any of that changed
  // what the page shows (or a commit was pending).
  bool focus_text_field(ZQ_Root *field, KOF_Time_Value time);
};

extern "C" {
// Mode 1 runs the class set-up.
void DRU_init_web_image_maker(int32_t mode);
}
