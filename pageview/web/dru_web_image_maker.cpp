#include "pageview/web/dru_web_image_maker.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_compression.h"
#include "foundation/files/kof_user_defaults.h"
#include "net/server/nev_http_response_header.h"
#include "toolkit/kit/koi_image.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_scrolling_image_helper.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_history_limit.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_page_view_server_connection.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(DRU_Web_Image_Maker, ZQ_Root, {}, {})

namespace {

// The document window type a session asks for (the ordinary window).
constexpr uint32_t DRU_WEB_ORDINARY_WINDOW_REQUEST = 1;

// The operation names, in ascending order.
const KOF_C_String k_web_operations[DRU_WEB_OPERATION_COUNT] = {
    {"animate", 7},     {"click", 5},       {"committext", 10},       {"contextmenu", 11}, {"dblclick", 8},
    {"export", 6},      {"form", 4},        {"import", 6},            {"keydown", 7},      {"keyup", 5},
    {"login", 5},       {"logincheck", 10}, {"logout", 6},            {"mousedown", 9},    {"mouseenter", 10},
    {"mouseleave", 10}, {"mousemove", 9},   {"mouseout", 8},          {"mouseup", 7},      {"orientationchange", 17},
    {"read", 4},        {"redirect", 8},    {"refresh", 7},           {"resize", 6},       {"scroll", 6},
    {"session", 7},     {"string", 6},      {"touchcancel", 11}, {"touchend", 8},         {"touchmove", 9},    {"touchstart", 10},
    {"view", 4},        {"wheel", 5}};

std::once_flag web_maker_once;

bool web_maker_present(KOF_String *value) { return value && value->length; }

// What a download of the session's export text is served as: its type
// and the file name's tail, by the export's kind.
struct Web_Download_Kind {
  uint32_t content_type;
  const char *extension;
};

Web_Download_Kind web_maker_download_kind(uint32_t export_kind) {
  switch (export_kind) {
    case HK_EXPORT_TEXT_TAB_DELIMITED: return {NEV_CONTENT_PLAIN_TEXT, ".tab"};
    case HK_EXPORT_TEXT_COMMA_SEPARATED: return {NEV_CONTENT_PLAIN_TEXT, ".csv"};
    case HK_EXPORT_TEXT_SVG_FIGURE: return {NEV_CONTENT_SVG, ".svg"};
    default: return {NEV_CONTENT_PLAIN_TEXT, ".txt"};
  }
}

// The name a download is saved under: the book's, where it is kept (as
// the page's title shows it), else the document's own name, else
// "Untitled".
std::string web_maker_download_name(ZQ_Root *document) {
  std::string name;
  if (auto *book = dynamic_cast<KOT_Document *>(document)) {
    ZQ_Ref<KOF_String> location(book->KOTN_new_location_name());
    name = KOF_text(location.get());
    if (name.empty() && book->get_KOTN_name()) name = KOF_text(book->get_KOTN_name());
  }
  return name.empty() ? std::string("Untitled") : name;
}

// The notices a failed login's redirect may name (the login page shows
// the notice of its reason): the reason itself when it is one, else the
// plain "Please login.".
uint32_t web_maker_login_notice_for(uint32_t reason) {
  switch (reason) {
    case DRU_LOGIN_EXPIRED:
    case DRU_LOGIN_NO_WEB_ACCESS:
    case DRU_LOGIN_NO_GUESTS:
    case DRU_LOGIN_FAILED_CONTACT:
    case DRU_LOGIN_FAILED_INVALID: return reason;
    default: return DRU_LOGIN_PLEASE;
  }
}

// The decimal value of at most the first `limit` characters; `fallback`
// when no digit was read.
int64_t web_maker_leading_decimal(KOF_String *value, uint32_t limit, int64_t fallback) {
  if (!value) return fallback;
  const uint32_t n = value->length < limit ? value->length : limit;
  uint32_t i = 0;
  while (i < n && (value->characters[i] == ' ' || value->characters[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (value->characters[i] == '-' || value->characters[i] == '+')) negative = value->characters[i++] == '-';
  int64_t number = 0;
  bool any = false;
  for (; i < n && value->characters[i] >= '0' && value->characters[i] <= '9'; ++i) {
    any = true;
    if (number < (int64_t(1) << 52)) number = number * 10 + (value->characters[i] - '0');
  }
  if (!any) return fallback;
  return negative ? -number : number;
}

// The notice a "login_notice" value names (one of the failed login's).
uint32_t web_maker_login_notice(KOF_String *value) {
  const int64_t reason = web_maker_leading_decimal(value, 4, DRU_LOGIN_PLEASE);
  return reason < 0 ? uint32_t(DRU_LOGIN_PLEASE) : web_maker_login_notice_for(uint32_t(reason));
}

bool web_maker_is_pointer_operation(uint32_t code) {
  switch (code) {
    case DRU_WEB_CLICK:
    case DRU_WEB_DBLCLICK:
    case DRU_WEB_MOUSEDOWN:
    case DRU_WEB_MOUSEENTER:
    case DRU_WEB_MOUSEMOVE:
    case DRU_WEB_MOUSEUP:
    case DRU_WEB_TOUCHCANCEL:
    case DRU_WEB_TOUCHEND:
    case DRU_WEB_TOUCHMOVE:
    case DRU_WEB_TOUCHSTART:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" void DRU_init_web_image_maker(int32_t mode) {
  if (mode == 1) DRU_Web_Image_Maker::DRU_set_up_web_maker_class();
}

void DRU_web_set_up_sessions();  // dru_web_sessions.cpp

void DRU_Web_Image_Maker::DRU_set_up_web_maker_class() {
  std::call_once(web_maker_once, [] {
    DRU_File_Image_Maker::DRU_set_up_file_maker_class();
    // A session's account folder is its cloud: the account panel and the
    // session's books reach it in process with the session's token.
    KOT_set_in_process_account_service(&DRU_serve_in_process_account_request);
    DRU_init_web_user_facility(1);
    DRU_web_set_up_sessions();
  });
}

std::string DRU_Web_Image_Maker::DRU_users_folder() { return DRU_File_Image_Maker::DRU_users_folder(); }

// ---- Creation ----

DRU_Web_Image_Maker *DRU_Web_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

DRU_Web_Image_Maker *DRU_Web_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  DRU_set_up_web_maker_class();
  request = owner;
  if (!work_file) work_file = (new KOF_File)->KOF_init();
  {
    ZQ_Ref<KOF_String> users(KOF_new_string(DRU_users_folder()));
    work_file->set_KOF_path(users.get());
  }
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  if (!operation_table) operation_table = KOF_string_list_from_records(k_web_operations, DRU_WEB_OPERATION_COUNT);
  if (!user_name) user_name = (new KOF_String)->KOF_init_with_capacity(32);
  if (!password) password = (new KOF_String)->KOF_init_with_capacity(32);
  if (!token_text) token_text = (new KOF_String)->KOF_init_with_capacity(128);
  if (!issued_token) issued_token = (new KOF_String)->KOF_init_with_capacity(64);
  if (!cookie_token) cookie_token = (new KOF_String)->KOF_init_with_capacity(64);
  width = height = 0;
  page_kind = DRU_PAGE_NOTHING;
  login_reason = DRU_LOGIN_PLEASE;
  client_poll_state = 1;
  stored_reply_flag = -1;
  document_number = -1;
  if (key_reader) {
    auto key = [this](const char *name) {
      return key_reader->DRU_key_named(KOF_C_String{name, uint32_t(std::strlen(name))});
    };
    button_key = key("button");
    controller_name_key = key("controller_name");
    delta_x_key = key("delta_x");
    delta_y_key = key("delta_y");
    delta_z_key = key("delta_z");
    document_name_key = key("document_name");
    download_key_key = key(DRU_WEB_DOWNLOAD_KEY_NAME);
    dru_run_key = key("dru_run");
    enter_type_key = key("enter_type");
    file_input_key = key("file_input");
    key_key = key("key");
    login_notice_key = key("login_notice");
    login_redirect_key = key("login_redirect");
    operation_key = key("operation");
    password_key = key("password");
    registration_name_key = key("registration_name");
    scroll_left_key = key("scroll_left");
    scroll_top_key = key("scroll_top");
    state_key = key("state");
    text_value_key = key("text_value");
    ts_key = key("ts");
    ts_full_key = key("ts_full");
    ts_inner_key = key("ts_inner");
    token_key = key("token");
    user_agent_key = key("user_agent");
    username_key = key("username");
    view_name_key = key("view_name");
    visibility_key = key("visibility");
    x_key = key("x");
    y_key = key("y");
    key_reader->DRU_finish_keys();
  }
  return this;
}

DRU_Web_Image_Maker::~DRU_Web_Image_Maker() {
  if (session) drop_session();
  ZQ_RELEASE(work_file);
  ZQ_RELEASE(operation_table);
  ZQ_RELEASE(cookie_token);
  ZQ_RELEASE(login_context);
  ZQ_RELEASE(account_features);
  if (password && password->characters && password->length) std::memset(password->characters, 0, password->length);
  ZQ_RELEASE(user_name);
  ZQ_RELEASE(password);
  ZQ_RELEASE(token_text);
  ZQ_RELEASE(issued_token);
}

// ---- Server facts ----

int32_t DRU_Web_Image_Maker::DRU_server_channel() const {
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  return server ? int32_t(server->get_NEV_channel()) : -1;
}

uint32_t DRU_Web_Image_Maker::DRU_server_channel_count() const {
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  return server ? server->get_NEV_channel_count() : 0;
}

int32_t DRU_Web_Image_Maker::DRU_server_report_level() const {
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  return server ? server->get_NEV_report_level() : 0;
}

uint8_t DRU_Web_Image_Maker::DRU_allows_guests() const {
  auto *server = dynamic_cast<DRU_Page_View_Server *>(request ? request->get_DRU_server() : nullptr);
  return server ? server->get_DRU_allows_guest_requests() : 0;
}

uint8_t DRU_Web_Image_Maker::DRU_allows_mail() const {
  auto *server = dynamic_cast<DRU_Page_View_Server *>(request ? request->get_DRU_server() : nullptr);
  return server ? server->get_DRU_allows_mail_requests() : 0;
}

uint8_t DRU_Web_Image_Maker::DRU_is_direct_form() const {
  return request && request->get_NEV_input_form() == NEV_INPUT_DIRECT ? 1 : 0;
}

KOF_String *DRU_Web_Image_Maker::get_DRU_token() const {
  if (web_maker_present(token_text)) return token_text;
  return web_maker_present(token) ? token : nullptr;
}

void DRU_Web_Image_Maker::set_token_text(KOF_String *text) {
  token_text->KOF_remove_all_elements();
  if (web_maker_present(text)) token_text->KOF_append_c_string(KOF_C_String{text->characters, text->length});
}

// ---- The maker protocol ----

void DRU_Web_Image_Maker::DRU_begin_request() {
  if (request) request->set_DRU_image_output_type(DRU_OUTPUT_HTML);
}

void DRU_Web_Image_Maker::set_DRU_image_width_height(float new_width, float new_height) {
  if (new_width != 0 && new_height != 0 && std::isfinite(new_width) && std::isfinite(new_height)) {
    auto clamp = [](float side) {
      side = std::floor(side);
      if (side < float(DRU_WEB_MINIMUM_SIDE)) return float(DRU_WEB_MINIMUM_SIDE);
      if (side > float(DRU_WEB_MAXIMUM_SIDE)) return float(DRU_WEB_MAXIMUM_SIDE);
      return side;
    };
    width = clamp(new_width);
    height = clamp(new_height);
  } else {
    width = height = 0;
  }
}

uint32_t DRU_Web_Image_Maker::DRU_read_request() {
  if (!key_reader) return 0;
  // 1. The operation.
  operation = key_reader->DRU_value_for_key(operation_key);
  operation_code = DRU_WEB_NONE;
  if (operation) {
    const uint32_t at = operation_table->KOF_string_list_ordered_find(operation);
    if (at != KOF_NOT_FOUND) operation_code = at + 1;
  }
  // 2. Token and document; the session page takes its token from the
  // session cookie when the request names none.
  token = key_reader->DRU_value_for_key(token_key);
  page_run = key_reader->DRU_value_for_key(dru_run_key);
  KOF_String *redirect = key_reader->DRU_value_for_key(login_redirect_key);
  login_redirect = redirect && redirect->length == 1 && redirect->characters[0] == '1' ? 1 : 0;
  // A token in the address (a GET or HEAD: a link, an image, a reload of a
  // page any site may point at) does not act for its session: what
  // comes for a session comes by POST, the token in the body. The
  // download link of an export names a key of its own instead.
  const bool in_address = DRU_is_direct_form() && request && !request->get_DRU_posted();
  if (web_maker_present(token) && in_address) {
    secret_in_address = 1;
    token = nullptr;
    authorized = 0;
    return 0;
  }
  // Nor does a password there: it would stay in the browser's history and
  // in every log the address passes through. Logins come by POST; the
  // password is never read, checked or counted.
  if (in_address && web_maker_present(key_reader->DRU_value_for_key(password_key))) {
    secret_in_address = 1;
    token = nullptr;
    authorized = 0;
    return 0;
  }
  // A download link: its key fetches the one export it names, and the
  // request acts for no session (nor does the key anywhere else).
  if (operation_code == DRU_WEB_STRING && !web_maker_present(token)) {
    download_asked = 1;
    KOF_String *key = key_reader->DRU_value_for_key(download_key_key);
    download_found = web_maker_present(key) && DRU_web_download_for_key(KOF_view(key), ZQP_clock_now(), &download) ? 1 : 0;
    authorized = 0;
    return 0;
  }
  cookie_token->KOF_remove_all_elements();
  // The login page a failed login redirected to shows its notice, whatever
  // session cookie the browser holds.
  if (operation_code == DRU_WEB_SESSION && !web_maker_present(token) && request &&
      !key_reader->DRU_value_for_key(login_notice_key)) {
    const std::string &head = request->get_DRU_request_head();
    const std::string value = NEV_head_cookie(head.data(), uint32_t(head.size()), DRU_session_cookie_name());
    if (!value.empty()) {
      cookie_token->KOF_append_c_string(KOF_C_String{value.data(), uint32_t(value.size())});
      token = cookie_token;
    }
  }
  document_name = key_reader->DRU_value_for_key(document_name_key);
  if (web_maker_present(document_name)) {
    document_number = int32_t(web_maker_leading_decimal(document_name, 16, -1));
  } else {
    document_name = nullptr;
    document_number = -1;
  }
  // 3. The weight, and the poll state of "refresh".
  uint32_t weight = 2;
  if (operation_code == DRU_WEB_REFRESH) {
    KOF_String *state = key_reader->DRU_value_for_key(state_key);
    if (!state) {
      client_poll_state = 0;
      weight = 0;
    } else {
      const int64_t n = web_maker_leading_decimal(state, 16, -1);
      if (n < 0 || n > 2) {
        client_poll_state = 1;
        weight = 0;
      } else {
        client_poll_state = uint32_t(n);
        weight = n == 2 ? 2 : 0;
      }
    }
  }
  // 4. The session of a token, or the posted credentials.
  user_name->KOF_remove_all_elements();
  if (password->length) std::memset(password->characters, 0, password->length);
  password->KOF_remove_all_elements();
  if (web_maker_present(token) && operation_code != DRU_WEB_LOGIN) {
    DRU_attach_session();
    if (!session) {
      token_unknown = 1;
      authorized = 0;
      page_kind = DRU_PAGE_LOGIN;
      return weight;
    }
    if (stored_reply_flag == 1) return weight;
    if (KOF_String *name = session->get_DRU_user_name(); web_maker_present(name))
      user_name->KOF_append_c_string(KOF_C_String{name->characters, name->length});
  } else {
    KOF_String *name = key_reader->DRU_value_for_key(username_key);
    KOF_String *typed = key_reader->DRU_value_for_key(password_key);
    if (web_maker_present(name)) user_name->KOF_append_c_string(KOF_C_String{name->characters, name->length});
    if (web_maker_present(typed)) password->KOF_append_c_string(KOF_C_String{typed->characters, typed->length});
  }
  // 5. The account: a typed password, or the token of a session that
  // logged in with one.
  verified = 0;
  const bool account_session = session && !session->get_DRU_guest_flag() && web_maker_present(session->get_DRU_user_name());
  if (web_maker_present(user_name) && (web_maker_present(password) || account_session)) verified = DRU_verify_account();
  // An account session whose records are being changed right now waits:
  // the request is answered busy and the session stays as it is.
  if (account_busy && account_session) {
    authorized = 0;
    return weight;
  }
  // An account session whose check failed (its token withdrawn, the
  // account gone or without web access) acts for nothing of the account,
  // guests or not: the maker lets go of it, so no later step serves it
  // (an export's text included), and the request is answered as one
  // without a session.
  if (account_session && !verified) {
    drop_session();
    authorized = 0;
    page_kind = DRU_PAGE_LOGIN;
    return weight;
  }
  // 6. Unverified requests act only where guests may.
  if (!verified && !DRU_allows_guests()) {
    authorized = 0;
    return weight;
  }
  // 7. Channel pinning, for a verified account outside the direct form.
  if (verified && login_context && !DRU_is_direct_form()) {
    const int32_t f = DRU_server_channel();
    const int32_t g = int32_t(login_context->get_KOT_channel());
    const int32_t h = g == 0 && f != 0 ? -1 : g;
    if (f != -1) {
      if (h == -1) {
        login_context->set_KOT_channel(uint32_t(f));
        DRU_write_login_context();
      } else if (h != f) {
        if (uint32_t(h) < DRU_server_channel_count()) operation_code = DRU_WEB_REDIRECT;
        authorized = 0;
        return weight;
      }
    }
  }
  // 8. Authorized: the event's values.
  authorized = 1;
  read_event_values();
  return weight;
}

void DRU_Web_Image_Maker::read_event_values() {
  controller_name = key_reader->DRU_value_for_key(controller_name_key);
  x_value = key_reader->DRU_value_for_key(x_key);
  y_value = key_reader->DRU_value_for_key(y_key);
  button = key_reader->DRU_value_for_key(button_key);
  ts = key_reader->DRU_value_for_key(ts_key);
  registration_name = key_reader->DRU_value_for_key(registration_name_key);
  text_value = key_reader->DRU_value_for_key(text_value_key);
  key_value = key_reader->DRU_value_for_key(key_key);
  view_name = key_reader->DRU_value_for_key(view_name_key);
}

KOF_Bytes *DRU_Web_Image_Maker::DRU_prepared_reply() {
  if (!session || stored_reply_flag != 1) return nullptr;
  return session->DRU_copy_stored_reply_for(document_number);
}

std::string DRU_web_download_file_name(ZQ_Root *document, uint32_t export_kind) {
  return web_maker_download_name(document) + web_maker_download_kind(export_kind).extension;
}

std::string DRU_web_export_download_key(DRU_Web_User_Facility *session, ZQ_Root *document, std::string_view token) {
  KOF_String *text = session ? session->get_KOT_export_text() : nullptr;
  if (!text || !text->length) return {};
  DRU_Web_Download download;
  download.bytes.assign(text->characters, text->length);
  download.content_type = web_maker_download_kind(session->get_KOT_export_kind()).content_type;
  download.file_name = DRU_web_download_file_name(document, session->get_KOT_export_kind());
  return DRU_web_download_key(token, download, ZQP_clock_now());
}

// ---- Routing ----

void DRU_Web_Image_Maker::DRU_take_client_record(NEV_Server_Client_Record *record) {
  client_record = record;
  // The token as the request brought it (a refusal drops it).
  const std::string presented(token ? KOF_view(token) : std::string_view());
  const bool failed = failed_attempt != 0;
  if (failed) count_peer_failure();
  auto attach = [this] {
    if (!session) DRU_attach_session();
    if (!session) {
      page_kind = DRU_PAGE_LOGIN;
      login_reason = DRU_LOGIN_SPURIOUS;
    }
  };
  auto refuse = [this](uint32_t kind, uint32_t reason) {
    page_kind = kind;
    login_reason = reason;
    drop_session();
  };
  const bool sized = width != 0 && height != 0;
  const uint32_t code = operation_code;
  if (secret_in_address) {
    // Refused: the login page, with 403.
    refuse(DRU_PAGE_LOGIN, DRU_LOGIN_PLEASE);
    if (request) request->set_DRU_reply_status(NEV_STATUS_FORBIDDEN);
  } else if (download_asked) {
    // A download key's request: its export or a refusal, no session.
    page_kind = DRU_PAGE_NOTHING;
    drop_session();
  } else if (account_busy && session && code != DRU_WEB_LOGIN) {
    // The session's account is being changed: the request is answered
    // busy (503, Retry-After) and its page sends it again; the session
    // stays.
    refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SESSION_WAIT);
    authorized = 0;
  } else if (code == DRU_WEB_NONE) {
    // A browser's first visit (no operation, no token) gets the login page.
    if (!web_maker_present(token) && !session) {
      page_kind = DRU_PAGE_LOGIN;
      login_reason = DRU_LOGIN_PLEASE;
    }
    drop_session();
  } else if (code == DRU_WEB_ANIMATE || code == DRU_WEB_VIEW) {
    if (!authorized) {
      page_kind = DRU_PAGE_NOTHING;
      drop_session();
    } else if (web_maker_present(view_name)) {
      attach();
      if (session) page_kind = DRU_PAGE_VIEW_SVG;
    }
  } else if (web_maker_is_pointer_operation(code)) {
    if (!authorized) refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SESSION_EXPIRED);
    else if (web_maker_present(view_name)) attach();
    else drop_session();
  } else if (code == DRU_WEB_MOUSELEAVE || code == DRU_WEB_MOUSEOUT || code == DRU_WEB_KEYDOWN ||
             code == DRU_WEB_KEYUP) {
    if (!authorized) {
      refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SESSION_EXPIRED);
    } else {
      attach();
      if (session && (code == DRU_WEB_KEYDOWN || code == DRU_WEB_KEYUP)) session->set_DRU_key_pending(1);
    }
  } else if (code == DRU_WEB_COMMITTEXT || code == DRU_WEB_FORM || code == DRU_WEB_IMPORT) {
    if (!authorized) refuse(DRU_PAGE_LOGIN, login_reason);
    else attach();
  } else if (code == DRU_WEB_CONTEXTMENU) {
    refuse(DRU_PAGE_NOTHING, login_reason);
  } else if (code == DRU_WEB_EXPORT || code == DRU_WEB_READ) {
    page_kind = DRU_PAGE_NOTHING;
  } else if (code == DRU_WEB_LOGIN) {
    if (!sized) {
      page_kind = DRU_PAGE_NOTHING;
    } else if (account_busy) {
      // The account's records are being changed: try again shortly.
      refuse(DRU_PAGE_LOGIN, DRU_LOGIN_ACCOUNT_BUSY);
      authorized = 0;
    } else if (failed || !peer_may_log_in()) {
      // A failed password (or a peer locked out) never falls back to a
      // guest session: the login page says the login failed.
      refuse(DRU_PAGE_LOGIN, DRU_LOGIN_FAILED_INVALID);
      authorized = 0;
    } else {
      DRU_Web_User_Facility *existing = DRU_log_in();
      if (existing) {
        set_token_text(existing->get_DRU_token());
        DRU_attach_session();
      } else if (page_kind == DRU_PAGE_MAIN) {
        DRU_attach_session();
        if (!session) {
          page_kind = DRU_PAGE_LOGIN;
          // Every session in use: the server is full, not the login wrong.
          login_reason = no_room             ? DRU_LOGIN_SERVER_FULL
                         : DRU_allows_guests() ? DRU_LOGIN_SPURIOUS
                                               : DRU_LOGIN_NO_GUESTS;
        }
      }
      if (session && DRU_allows_mail() && application_edit_object) {
        ZQ_Selector request_preferences = ZQ_SEL("KOT_request_server_preferences");
        if (application_edit_object->KOF_responds_to_selector(request_preferences))
          application_edit_object->KOF_perform_selector(request_preferences);
      }
    }
  } else if (code == DRU_WEB_LOGINCHECK || code == DRU_WEB_ORIENTATIONCHANGE || code == DRU_WEB_RESIZE) {
    if (!authorized) refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SPURIOUS);
    else if (!sized) refuse(DRU_PAGE_NOTHING, login_reason);
    else attach();
  } else if (code == DRU_WEB_LOGOUT) {
    if (!authorized || !session) {
      refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SPURIOUS);
    } else {
      // An authorized logout logs its session out (its record changed
      // under the account's lock again, after the session's lock).
      account_lock.DRU_unlock();
      lock_session();
      DRU_force_logout();
      // The session cookie goes with the session.
      if (request) request->set_DRU_reply_cookie((DRU_session_cookie_name() + "=; Path=/direct; Max-Age=0; HttpOnly; SameSite=Strict").c_str());
    }
  } else if (code == DRU_WEB_REDIRECT) {
    page_kind = DRU_PAGE_LOGIN;
    login_reason = DRU_LOGIN_REDIRECT;
    if (request) request->set_DRU_image_output_type(DRU_OUTPUT_RAW);
    drop_session();
  } else if (code == DRU_WEB_SESSION) {
    // The page a login redirected to, or its reload: the cookie's session,
    // else the login page.
    if (authorized && web_maker_present(token)) attach();
    if (!authorized || !session)
      refuse(DRU_PAGE_LOGIN, web_maker_login_notice(key_reader->DRU_value_for_key(login_notice_key)));
  } else if (code == DRU_WEB_REFRESH || code == DRU_WEB_STRING) {
    if (!authorized) refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SPURIOUS);
    else attach();
  } else if (code == DRU_WEB_SCROLL || code == DRU_WEB_WHEEL) {
    if (!authorized) refuse(DRU_PAGE_LOGIN, DRU_LOGIN_SESSION_EXPIRED);
    else if (!web_maker_present(view_name)) refuse(DRU_PAGE_NOTHING, login_reason);
    else attach();
  }
  // A page an earlier run of the server served is told that the server was
  // restarted, not that its request was spurious or its session expired.
  if (page_kind == DRU_PAGE_LOGIN && token_unknown && web_maker_present(page_run) &&
      KOF_view(page_run) != DRU_web_server_run() &&
      (login_reason == DRU_LOGIN_SPURIOUS || login_reason == DRU_LOGIN_SESSION_EXPIRED ||
       login_reason == DRU_LOGIN_PLEASE))
    login_reason = DRU_LOGIN_SERVER_RESTARTED;
  // A login form's login that failed is answered with the way to the login
  // page of its notice, as a good one is with the way to its session page.
  if (code == DRU_WEB_LOGIN && page_kind == DRU_PAGE_LOGIN && login_redirect && DRU_is_direct_form() && request &&
      web_maker_login_notice_for(login_reason) == login_reason && login_reason != DRU_LOGIN_PLEASE) {
    see_other_notice = login_reason;
    answers_see_other = 1;
    page_kind = DRU_PAGE_NOTHING;
  }
  // A page whose session another login took over is told so, not that its
  // request was spurious or its session expired.
  if (page_kind == DRU_PAGE_LOGIN && (login_reason == DRU_LOGIN_SPURIOUS || login_reason == DRU_LOGIN_SESSION_EXPIRED) &&
      DRU_web_token_was_taken_over(presented))
    login_reason = DRU_LOGIN_TAKEN_OVER;
  // The account's records are written by now (a login's token, a session
  // that found no room): its lock goes before the session's is waited
  // for, so no request holds the one while it waits for the other. A
  // later change (a logout, a switch) takes it again and reads the record
  // afresh.
  account_lock.DRU_unlock();
  lock_session();
}

void DRU_Web_Image_Maker::lock_session() {
  if (!session || session_lock_held) return;
  if (operation_code == DRU_WEB_ANIMATE && !session->get_DRU_animate_flag()) {
    // Busy: this request goes on without the session and renders nothing.
    if (!session->KOT_try_lock_session()) {
      page_kind = DRU_PAGE_NOTHING;
      drop_session();
      return;
    }
    session->set_DRU_animate_flag(1);
  } else {
    session->KOT_lock_session();
  }
  session_lock_held = 1;
  session->set_DRU_serving_maker(this);
  fill_session_context();
}

namespace {

// A whole-number setting above 0, else the default.
uint32_t web_maker_count_setting(const char *name, double fallback) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ZQ_Ref<KOF_String> key(KOF_new_string(name));
  const double value = defaults && defaults->KOF_object_for_key(key.get()) ? defaults->KOF_double_for_key(key.get()) : 0;
  return uint32_t(value >= 1 && value < 4294967295.0 ? value : fallback);
}

// What a session's page records per graphic: bounded by the step setting.
uint32_t web_maker_recording_limit() {
  const uint64_t limit = uint64_t(DRU_Web_Image_Maker::DRU_history_steps_setting()) * DRU_WEB_HISTORY_RECORDING_FACTOR;
  return uint32_t(limit < KOT_HISTORY_RECORDING_STEPS ? limit : KOT_HISTORY_RECORDING_STEPS);
}

}  // namespace

uint32_t DRU_Web_Image_Maker::DRU_history_steps_setting() {
  return web_maker_count_setting(DRU_WEB_HISTORY_STEPS_KEY, DRU_WEB_DEFAULT_HISTORY_STEPS);
}

uint32_t DRU_Web_Image_Maker::DRU_history_bytes_setting() {
  return web_maker_count_setting(DRU_WEB_HISTORY_BYTES_KEY, DRU_WEB_DEFAULT_HISTORY_BYTES);
}

uint32_t DRU_Web_Image_Maker::DRU_bound_session_history() {
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  ZQ_Root *root = nullptr;
  if (!page || !KOT_send_for(page, "get_HK_root_layer", '@', &root)) return 0;
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(root);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()) : nullptr;
  return edit ? edit->HK_bound_history_steps_bytes(DRU_history_steps_setting(), DRU_history_bytes_setting()) : 0;
}

void DRU_Web_Image_Maker::fill_session_context() {
  clear_session_context();
  if (!session) return;
  application_companion = session->get_KOT_application_companion();
  if (auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(application_companion))
    application_edit_object = companion->get_KOT_application_edit_object();
  // An account's session is logged into its own account folder.
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(application_edit_object);
      edit && !session->get_DRU_guest_flag())
    edit->KOT_take_session_login_token(session->get_DRU_user_name(), session->get_DRU_token());
  document_manager = session->get_KOT_document_manager();
  if (auto *manager = dynamic_cast<KOT_Document_Manager_Interface *>(document_manager))
    current_document = manager->get_KOTN_current_document();
  controls_holder = current_document;
  // A session's document is shown in a window the browser draws: a
  // document opened without one is given the ordinary window.
  // Its inspector then shows the selection (the page view when nothing is
  // selected), as a document opened on the desktop shows it.
  // Its page records the browser's edits in its history, as the Edit
  // menu's Use History has a desktop window record them, so that Undo and
  // Redo reach them; a book that records already keeps its own limit.
  if (auto *document = dynamic_cast<KOT_Document *>(current_document); document && !document->get_KOTN_window()) {
    document->KOTN_set_window_type_display(DRU_WEB_ORDINARY_WINDOW_REQUEST, 0);
    if (document->get_KOTN_window()) document->KOTN_inspect_selection();
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    if (KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr; page && !page->get_KOT_does_use_history())
      page->set_KOT_does_use_history(web_maker_recording_limit());
  }
  // The browser shows nothing but that window, so the document's panels
  // (a caution alert, a stepper, a menu) are presented inside it, where
  // the next body update draws them and the browser's clicks answer them.
  if (auto *document = dynamic_cast<KOT_Document *>(current_document))
    if (auto *selectors = dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list());
        selectors && selectors->get_KOT_presentation_kind() == KOT_PRESENTATION_NONE)
      selectors->set_KOT_presentation_kind(KOT_PRESENTATION_IN_WINDOW);
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(controls_holder)) window = holder->get_KOTN_window();
}

void DRU_Web_Image_Maker::clear_session_context() {
  application_companion = application_edit_object = document_manager = nullptr;
  current_document = controls_holder = window = nullptr;
}

void DRU_Web_Image_Maker::drop_session() {
  DRU_Web_User_Facility *held = session;
  if (held && session_lock_held) {
    held->set_DRU_serving_maker(nullptr);
    held->DRU_release_busy_lock_stamp(1, 0);
  }
  session_lock_held = 0;
  session = nullptr;
  clear_session_context();
  if (held) held->KOF_release();  // the maker's reference while it was attached
}

// ---- Rendering ----

uint8_t DRU_Web_Image_Maker::DRU_show_notice_title_message(const std::string &title, const std::string &message) {
  return DRU_show_notice(KOI_Notice{title, message, {}, nullptr});
}

uint8_t DRU_Web_Image_Maker::DRU_show_notice(const KOI_Notice &notice) {
  auto *manager = dynamic_cast<KOT_Document_Manager_Interface *>(document_manager);
  return DRU_show_notice_in_document_notice(manager ? manager->get_KOTN_current_document() : nullptr, notice);
}

uint8_t DRU_Web_Image_Maker::DRU_show_notice_in_document_title_message(ZQ_Root *target, const std::string &title,
                                                                      const std::string &message) {
  return DRU_show_notice_in_document_notice(target, KOI_Notice{title, message, {}, nullptr});
}

uint8_t DRU_Web_Image_Maker::DRU_show_notice_in_document_notice(ZQ_Root *target, const KOI_Notice &notice) {
  // The window's alert is the one its status bar's controls present (as a
  // refused export or print is reported), drawn over the window.
  auto *document = dynamic_cast<KOT_Document *>(target);
  auto *ui = document ? dynamic_cast<HKFN_Graphic_Document_UI *>(document->get_KOTN_controls()) : nullptr;
  auto *bar = ui ? dynamic_cast<HKFN_Document_Status_Bar *>(ui->get_HKFN_status_bar()) : nullptr;
  HK_Control_Qualifier *behaviour = bar ? HK_panel_control_behaviour(bar->magnification_pub) : nullptr;
  ZQ_Class *kind = KOT_Alert_Selector::get_KOT_implementation_class();
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_selector_of_class_kind(
                                kind ? kind : KOT_Alert_Selector::KOF_class_record(), 1))
                          : nullptr;
  if (!alert) return 0;
  // Line ends at the end of a status message are the output's, not the page's.
  std::string shown = notice.message;
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
  if (shown.empty() && notice.title.empty()) return 0;
  alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
  // Up to three buttons, the first the default (one OK when none is given).
  const std::vector<std::string> buttons = notice.buttons.empty() ? std::vector<std::string>{"OK"} : notice.buttons;
  KOF_Widestring **titles[] = {&alert->first_button_title, &alert->second_button_title, &alert->third_button_title};
  for (auto [field, text] : {std::pair<KOF_Widestring **, std::string>{&alert->title_string, notice.title},
                             {&alert->message_string, shown}}) {
    ZQ_RELEASE(*field);
    *field = (new KOF_Widestring)->KOF_init_from_utf8(text.c_str());
  }
  for (size_t i = 0; i < 3; ++i) {
    ZQ_RELEASE(*titles[i]);
    if (i < buttons.size()) *titles[i] = (new KOF_Widestring)->KOF_init_from_utf8(buttons[i].c_str());
  }
  // The alert keeps the callback its buttons answer.
  if (notice.callback) {
    notice.callback->KOF_retain();
    alert->alert_callback = notice.callback;
  }
  return alert->HK_run_for_control(behaviour) == 1 ? 1 : 0;
}

namespace {

bool web_maker_notice(void *context, const KOI_Notice &notice) {
  auto *maker = static_cast<DRU_Web_Image_Maker *>(context);
  return maker && maker->DRU_show_notice(notice);
}

// The maker shows the notices of the request it serves in its session's page.
struct Web_Notice_Scope {
  explicit Web_Notice_Scope(DRU_Web_Image_Maker *maker) { KOI_set_notice_presenter(&web_maker_notice, maker); }
  ~Web_Notice_Scope() { KOI_set_notice_presenter(nullptr, nullptr); }
  Web_Notice_Scope(const Web_Notice_Scope &) = delete;
  Web_Notice_Scope &operator=(const Web_Notice_Scope &) = delete;
};

}  // namespace

void DRU_Web_Image_Maker::DRU_render() {
  if (!session || !session_lock_held) return;
  const Web_Notice_Scope notices(this);
  // Pictures the session's books make count against its own budget.
  const KOI_Picture_Account_Scope pictures(session->get_DRU_picture_account());
  // 1. Document switch.
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  if (document_number != -1 && (!document || document->get_KOTN_serial_number() != document_number) &&
      !DRU_poll_keeps_current_document()) {
    if (auto *manager = dynamic_cast<KOT_Document_Manager *>(document_manager)) {
      if (KOT_Document *other = manager->KOTN_document_with_number(document_number)) {
        manager->set_KOTN_current_document(other);
        fill_session_context();
      }
    }
  }
  // 2. The document name is mandatory, except to log in and for the
  // export page's download link, which names the session's export text
  // and no document.
  if (!document_name && operation_code != DRU_WEB_LOGIN && operation_code != DRU_WEB_STRING &&
      operation_code != DRU_WEB_SESSION) {
    std::string line = "Document name for account \"" + KOF_log_escaped(KOF_text(user_name)) + "\" is invalid and is now mandatory.\n";
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_C_String{line.data(), uint32_t(line.size())});
    return;
  }
  // 3, 4. Dispatch.
  client_poll_state = 1;
  switch (operation_code) {
    case DRU_WEB_NONE:
    case DRU_WEB_CONTEXTMENU:
    case DRU_WEB_EXPORT:
    case DRU_WEB_READ:
      page_kind = DRU_PAGE_NOTHING;
      break;
    case DRU_WEB_ANIMATE:
    case DRU_WEB_REDIRECT:
    case DRU_WEB_VIEW:
    case DRU_WEB_LOGOUT:
      break;
    case DRU_WEB_COMMITTEXT: DRU_commit_text(); break;
    case DRU_WEB_FORM: DRU_text_field_entry(); break;
    case DRU_WEB_IMPORT: DRU_import_file(); break;
    case DRU_WEB_KEYDOWN:
    case DRU_WEB_KEYUP:
      DRU_keyboard_event();
      break;
    case DRU_WEB_LOGIN:
    case DRU_WEB_SESSION:
      DRU_resize_window(1);
      page_kind = DRU_PAGE_MAIN;
      break;
    case DRU_WEB_LOGINCHECK:
    case DRU_WEB_ORIENTATIONCHANGE:
      DRU_resize_window(0);
      page_kind = DRU_PAGE_BODY_UPDATE;
      break;
    case DRU_WEB_MOUSELEAVE:
    case DRU_WEB_MOUSEOUT:
      DRU_mouse_leave();
      break;
    case DRU_WEB_REFRESH: DRU_refresh(); break;
    case DRU_WEB_RESIZE:
      page_kind = DRU_PAGE_BODY_UPDATE;
      DRU_resize_window(0);
      break;
    case DRU_WEB_SCROLL: DRU_scroll_event(); break;
    case DRU_WEB_STRING:
      page_kind = DRU_PAGE_NOTHING;
      if (request) request->set_DRU_image_output_type(DRU_OUTPUT_TEXT);
      break;
    case DRU_WEB_WHEEL: DRU_wheel_event(); break;
    default:
      if (web_maker_is_pointer_operation(operation_code)) DRU_mouse_event();
      break;
  }
  // 5. Stamps of the current document.
  if (operation_code != DRU_WEB_REFRESH && session) {
    auto *current = dynamic_cast<KOT_Document *>(current_document);
    const int32_t number = current ? current->get_KOTN_serial_number() : document_number;
    if (page_kind == DRU_PAGE_BODY_UPDATE) session->DRU_stamp_document_page_update(number, 0, 1);
    else if (page_kind == DRU_PAGE_MAIN) session->DRU_stamp_document_page_update(number, 1, 1);
  }
  // 6. A login form's login that opened its session is answered with the
  // way to the session page; the page itself comes with that GET.
  if (operation_code == DRU_WEB_LOGIN && login_redirect && page_kind == DRU_PAGE_MAIN && session &&
      DRU_is_direct_form() && request) {
    if (KOF_String *t = get_DRU_token(); web_maker_present(t)) {
      answers_see_other = 1;
      page_kind = DRU_PAGE_NOTHING;
      request->set_DRU_reply_cookie((DRU_session_cookie_name() + "=" + KOF_text(t) +
                                     "; Path=/direct; HttpOnly; SameSite=Strict")
                                        .c_str());
    }
  }
  // 7. The history of the edits this request made kept within its bound.
  DRU_bound_session_history();
}

void DRU_Web_Image_Maker::DRU_resize() {
  DRU_resize_window(0);
  page_kind = DRU_PAGE_BODY_UPDATE;
}

void DRU_Web_Image_Maker::DRU_resize_for_update() { DRU_resize(); }

void DRU_Web_Image_Maker::DRU_resize_for_orientation() { DRU_resize(); }

void DRU_Web_Image_Maker::DRU_resize_window(uint8_t from_login) {
  auto *frame_window = dynamic_cast<KOI_Window *>(window);
  if (frame_window) {
    const KOT_Rectangle frame = frame_window->get_KOI_frame();
    if (frame.maximum.x - frame.minimum.x == double(width) && frame.maximum.y - frame.minimum.y == double(height)) {
      page_kind = DRU_PAGE_NOTHING;
      return;
    }
  }
  if (!web_maker_present(ts) && !from_login)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("DRU_resize_window:"), this, KOF_note("No client-side timestamp.\n"));
  // The view under the pointer is left before the window changes.
  if (session && session->get_DRU_tracked_view()) {
    if (frame_window && web_maker_present(session->get_DRU_tracked_view_name())) {
      if (KOI_View *content = frame_window->get_KOI_content_view()) {
        if (KOI_View *tracked = content->KOI_view_with_registration_name(session->get_DRU_tracked_view_name())) {
          ZQ_Ref<KOT_Event_Record> exited((new KOT_Event_Record)->KOF_init());
          exited->type = 9;
          exited->pressed_buttons = session->button_mask;
          exited->modifier_flags = session->modifier_flags;
          exited->click_count = 0;
          exited->set_KOT_location(KOT_Point{0, 0});
          exited->set_KOT_view(tracked);
          exited->set_KOT_window(frame_window);
          ZQ_Selector exit_selector = ZQ_SEL("KOI_mouse_exited:");
          if (tracked->KOF_responds_to_selector(exit_selector))
            tracked->KOF_perform_selector_with_object(exit_selector, exited.get());
        }
      }
    }
    session->set_DRU_tracked_view(nullptr);
    session->get_DRU_tracked_view_name()->KOF_remove_all_elements();
  }
  if (frame_window) frame_window->KOI_update_to_content_size(double(width), double(height));
  if (auto *document = dynamic_cast<KOT_Document *>(current_document)) document->KOTN_window_did_resize();
}

uint8_t DRU_Web_Image_Maker::DRU_poll_keeps_current_document() {
  if (operation_code != DRU_WEB_REFRESH || !session) return 0;
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  KOF_String *ts_full = key_reader ? key_reader->DRU_value_for_key(ts_full_key) : nullptr;
  if (!document || !ts_full) return 0;
  const int64_t milliseconds = web_maker_leading_decimal(ts_full, 32, 0);
  const double browser_page_time = double(milliseconds / 1000) + double(milliseconds % 1000) / 1000.0;
  return session->DRU_page_time_for(document->get_KOTN_serial_number()) > browser_page_time ? 1 : 0;
}

void DRU_Web_Image_Maker::DRU_refresh() {
  page_kind = DRU_PAGE_NOTHING;
  KOF_String *visibility = key_reader ? key_reader->DRU_value_for_key(visibility_key) : nullptr;
  KOF_String *ts_full = key_reader ? key_reader->DRU_value_for_key(ts_full_key) : nullptr;
  KOF_String *ts_inner = key_reader ? key_reader->DRU_value_for_key(ts_inner_key) : nullptr;
  if (!visibility || !ts_full || !ts_inner || !document_name || !session) return;
  const bool visible = KOF_view(visibility) == "visible";
  auto seconds = [](KOF_String *text) {
    const int64_t milliseconds = web_maker_leading_decimal(text, 32, 0);
    return double(milliseconds / 1000) + double(milliseconds % 1000) / 1000.0;
  };
  const double browser_page_time = seconds(ts_full);
  const double browser_update_time = seconds(ts_inner);
  const double now = ZQP_clock_now();
  session->set_DRU_last_poll_time(now);
  const double idle = now - session->get_DRU_last_animation_time();
  const uint32_t h = session->get_DRU_last_sent_poll_state();
  // A long document operation keeps the session's loops animating.
  const uint32_t running = visible && session->get_DRU_progress_timer() ? 3 : 0;
  auto *document = dynamic_cast<KOT_Document *>(current_document);
  const int32_t number = document ? document->get_KOTN_serial_number() : document_number;
  if (session->DRU_page_time_for(number) > browser_page_time) page_kind = DRU_PAGE_MAIN;
  else if (visible && session->DRU_update_time_for(number) > browser_update_time) page_kind = DRU_PAGE_BODY_UPDATE;
  if (running == 3) {
    page_kind = DRU_PAGE_BODY_UPDATE;
    if (client_poll_state != h) DRU_check_changed_views();
    session->set_DRU_last_animation_time(now);
    client_poll_state = 2;
  } else if (h == 2 && idle > 1.0) {
    client_poll_state = 1;
  }
  if (client_poll_state != h) page_kind = DRU_PAGE_BODY_UPDATE;
}

void DRU_Web_Image_Maker::DRU_check_changed_views() {
  bool changed = false;
  if (auto *frame_window = dynamic_cast<KOI_Window *>(window)) {
    if (KOI_View *content = frame_window->get_KOI_content_view()) {
      ZQ_Ref<KOF_Object_Array> views((new KOF_Object_Array)->KOF_init_with_capacity(8));
      content->KOI_append_changed_views_to_array(views.get());
      changed = views->get_KOF_length() != 0;
    }
  }
  // The selector manager's pending changes (the asking resets them).
  if (auto *document = dynamic_cast<KOT_Document *>(current_document)) {
    if (auto *selectors = dynamic_cast<KOT_Selector_Manager *>(document->get_KOT_attachment_list()))
      changed = selectors->KOT_take_pending_changes() != 0 || changed;
  }
  if (session) {
    if (auto *helper = dynamic_cast<KOT_Scrolling_Image_Helper *>(session->get_KOT_existing_image_helper()))
      changed = changed || helper->get_KOT_is_image_tracking();
    if (auto *cursors = dynamic_cast<KOT_CSS_Cursor_Set *>(session->get_KOT_cursor_set())) {
      if (cursors->get_KOT_cursor_changed()) {
        cursors->set_KOT_cursor_changed(0);
        changed = true;
      }
    }
  }
  if (!changed) page_kind = DRU_PAGE_NOTHING;
}

uint8_t DRU_Web_Image_Maker::DRU_apply_pending_action(ZQ_Root *) {
  if (!session) return 0;
  const uint32_t action = session->get_KOT_pending_action();
  session->set_KOT_pending_action(DRU_PENDING_NONE);
  switch (action) {
    case DRU_PENDING_EMPTY_REPLY: page_kind = DRU_PAGE_NOTHING; return 0;
    case DRU_PENDING_MAIN_PAGE: page_kind = DRU_PAGE_MAIN; return 0;
    case DRU_PENDING_URL: page_kind = DRU_PAGE_PENDING_URL; return 1;
    case DRU_PENDING_PRINT_PAGE:
      page_kind = DRU_PAGE_PRINT;
      if (request) request->set_DRU_image_output_type(DRU_OUTPUT_XHTML);
      return 1;
    case DRU_PENDING_LOGIN_SWITCH: return DRU_switch_login();
    case DRU_PENDING_LOGOUT: DRU_force_logout(); return 1;
    case DRU_PENDING_WINDOW_RESIZED: {
      if (auto *frame_window = dynamic_cast<KOI_Window *>(window)) {
        const KOT_Rectangle frame = frame_window->get_KOI_frame();
        width = float(frame.maximum.x - frame.minimum.x);
        height = float(frame.maximum.y - frame.minimum.y);
      }
      fill_session_context();
      if (session) {
        session->set_DRU_tracked_view(nullptr);
        session->get_DRU_tracked_view_name()->KOF_remove_all_elements();
      }
      DRU_resize_window(0);
      page_kind = DRU_PAGE_MAIN;
      return 1;
    }
    case DRU_PENDING_FULL_SCREEN: {
      if (auto *document = dynamic_cast<KOT_Document *>(current_document)) {
        ZQ_Root *controller = document->get_KOTN_full_screen_controller();
        if (controller && controller->KOF_responds_to_selector(ZQ_SEL("KOT_apply_full_screen_state")))
          controller->KOF_perform_selector(ZQ_SEL("KOT_apply_full_screen_state"));
      }
      fill_session_context();
      page_kind = DRU_PAGE_BODY_UPDATE;
      return 0;
    }
    case DRU_PENDING_EXPORT_PAGE:
      // The export page answers in place of the body update: what the
      // export choice changed in the window (its menu closed) goes out
      // with the next poll.
      if (auto *document = dynamic_cast<KOT_Document *>(current_document))
        session->DRU_stamp_document_page_update(document->get_KOTN_serial_number(), 0, 1);
      page_kind = DRU_PAGE_EXPORT;
      if (request) request->set_DRU_image_output_type(DRU_OUTPUT_TEXT);
      return 1;
    default: page_kind = DRU_PAGE_BODY_UPDATE; return 0;
  }
}

// ---- Progress ----

void DRU_Web_Image_Maker::DRU_push_progress_phase(int32_t number, uint32_t phase) {
  if (!session) return;
  if (phase == DRU_PROGRESS_END) {
    if (client_record) client_record->NEV_drop_output();
    // The operation ended inside the request that started it: its early
    // reply never went out (the request is still being served), so the
    // request is attached again and answered by its own reply; detached,
    // the server would drop that reply and the browser wait for ever.
    if (client_record && client_record == progress_detached && client_record->state == NEV_CLIENT_DETACHED)
      client_record->set_NEV_state(progress_detached_state);
    progress_detached = nullptr;
    session->DRU_store_reply_for_mode(nullptr, number, DRU_STORED_REPLY_CLEAR);
    return;
  }
  ZQ_Ref<KOF_String> body((new KOF_String)->KOF_init_with_capacity(session->get_DRU_last_reply_length()));
  DRU_write_body_update(body.get());
  if (!body->length) return;
  auto *delegate = client_record ? dynamic_cast<DRU_Page_View_Delegate *>(client_record->delegate) : nullptr;
  // Deflated only for a client that takes it (the poll that fetches the
  // stored reply comes from the same browser).
  const bool deflate = !delegate || delegate->get_DRU_accepts_deflate();
  ZQ_Ref<KOF_Bytes> deflated((new KOF_Bytes)->KOF_init_with_capacity(body->length / 2 + 16));
  if (!deflate) deflated->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(body->characters), body->length);
  else if (KOF_compress_string_to_bytes(body.get(), deflated.get()) != 0) return;
  NEV_HTTP_Response_Header *header = delegate ? delegate->get_DRU_response_header() : nullptr;
  ZQ_Ref<NEV_HTTP_Response_Header> own_header;
  if (!header) {
    own_header = ZQ_Ref<NEV_HTTP_Response_Header>((new NEV_HTTP_Response_Header)->KOF_init());
    header = own_header.get();
  }
  ZQ_Ref<KOF_Bytes> reply((new KOF_Bytes)->KOF_init_with_capacity(deflated->length + 256));
  header->set_NEV_status(NEV_STATUS_OK);
  header->set_NEV_body(deflated->elements);
  header->set_NEV_body_length(deflated->length);
  header->set_NEV_expiration_seconds(0);
  header->set_NEV_content_type(NEV_CONTENT_HTML);
  header->set_NEV_content_encoding(deflate ? NEV_ENCODING_DEFLATE : NEV_ENCODING_IDENTITY);
  header->set_NEV_output(reply.get());
  header->NEV_build_response();
  header->set_NEV_output(nullptr);
  header->set_NEV_body(nullptr);
  header->set_NEV_body_length(0);
  session->DRU_store_reply_for_mode(reply.get(), number, 1);
  if (phase == DRU_PROGRESS_BEGIN && delegate && client_record) {
    KOF_Bytes *copy = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reply->elements, reply->length);
    delegate->DRU_hand_over_reply_owned_client_record(copy, 1, client_record);
    progress_detached = client_record;
    progress_detached_state = client_record->state;
    client_record->set_NEV_state(NEV_CLIENT_DETACHED);
  }
}

// ---- Outputs ----

void DRU_Web_Image_Maker::write_page_for_kind(KOF_String *output) {
  switch (page_kind) {
    case DRU_PAGE_BODY_UPDATE: DRU_write_body_update(output); break;
    case DRU_PAGE_MAIN:
    case DRU_PAGE_MAIN_AGAIN: DRU_write_main_page(output); break;
    case DRU_PAGE_PENDING_URL: DRU_write_pending_location(output); break;
    case DRU_PAGE_PRINT: DRU_write_print_page(output); break;
    case DRU_PAGE_LOGIN: DRU_write_login_page(output); break;
    case DRU_PAGE_EXPORT: DRU_write_export_page(output); break;
    default: break;
  }
}

void DRU_Web_Image_Maker::DRU_write_html_output(KOF_String *output) {
  if (!output) return;
  if (session) {
    if (session->get_DRU_superseded_flag()) return;
    write_page_for_kind(output);
  } else if (page_kind == DRU_PAGE_LOGIN) {
    DRU_write_login_page(output);
  }
}

void DRU_Web_Image_Maker::DRU_write_text_output(KOF_String *output) {
  if (!output) return;
  // A download link that finds no session (logged out, expired, or a
  // token never given) or nothing exported is refused in words, not
  // answered with an empty success.
  auto refuse_download = [&](uint32_t status, const char *message) {
    output->KOF_remove_all_elements();
    output->KOF_append_c_string(KOF_note(message));
    if (request) request->set_DRU_reply_status(status);
  };
  if (download_asked) {
    if (!download_found) {
      refuse_download(NEV_STATUS_FORBIDDEN,
                      "This download link has expired or its session has ended: export once more.\n");
      return;
    }
    output->KOF_remove_all_elements();
    output->KOF_append_c_string(KOF_C_String{download.bytes.data(), uint32_t(download.bytes.size())});
    if (request) {
      request->set_DRU_reply_content_type(download.content_type);
      request->set_DRU_reply_attachment_name(download.file_name.c_str());
    }
    return;
  }
  if (!session) {
    if (operation_code == DRU_WEB_STRING)
      refuse_download(NEV_STATUS_FORBIDDEN, "The session of this download has ended: log in again and export once more.\n");
    return;
  }
  if (page_kind == DRU_PAGE_NOTHING) {
    KOF_String *text = session->get_KOT_export_text();
    output->KOF_remove_all_elements();
    if (web_maker_present(text)) {
      output->KOF_append_c_string(KOF_C_String{text->characters, text->length});
      // The download link: the exported kind's type, saved as a file
      // named after the book.
      if (operation_code == DRU_WEB_STRING && request) {
        const Web_Download_Kind kind = web_maker_download_kind(session->get_KOT_export_kind());
        request->set_DRU_reply_content_type(kind.content_type);
        request->set_DRU_reply_attachment_name(DRU_web_download_file_name(current_document, session->get_KOT_export_kind()).c_str());
      }
    } else if (operation_code == DRU_WEB_STRING)
      refuse_download(NEV_STATUS_NOT_FOUND, "Nothing has been exported in this session yet.\n");
  } else {
    DRU_write_export_page(output);
  }
}

void DRU_Web_Image_Maker::DRU_write_svg_output(KOF_String *output) {
  if (output && session && page_kind == DRU_PAGE_VIEW_SVG) DRU_write_view_svg(output);
}

void DRU_Web_Image_Maker::DRU_write_redirect_location(KOF_String *location) {
  if (!location) return;
  location->KOF_remove_all_elements();
  if (!answers_see_other) return;
  // The window's size goes along, as the login form sent it; a failed
  // login's the notice of its reason.
  std::string target = std::string("/direct?") + DRU_WEB_FRONT_QUERY +
                       "&string_encoding_type=1&operation=session&image_width=" +
                       std::to_string(uint32_t(width)) + "&image_height=" + std::to_string(uint32_t(height));
  if (see_other_notice) target += "&login_notice=" + std::to_string(see_other_notice);
  location->KOF_append_c_string(KOF_C_String{target.data(), uint32_t(target.size())});
}

std::string DRU_Web_Image_Maker::DRU_session_cookie_name() const {
  NEV_Socket_Server *server = request ? request->get_DRU_server() : nullptr;
  const int32_t channel = DRU_server_channel();
  const uint32_t port = (server ? server->get_NEV_base_port() : DRU_WEB_DIRECT_BASE_PORT) + uint32_t(channel > 0 ? channel : 0);
  return "zentrac_session_" + std::to_string(port);
}

void DRU_Web_Image_Maker::DRU_finish_render() {
  if (session) {
    // The typed password served this request only.
    session->set_DRU_password(nullptr);
    if (session_lock_held) session->set_DRU_serving_maker(nullptr);
    session->DRU_release_busy_lock_stamp(session_lock_held,
                                         session_lock_held && operation_code != DRU_WEB_REFRESH ? 1 : 0);
    session->KOF_release();
  }
  session_lock_held = 0;
  client_record = nullptr;
  clear_session_context();
  session = nullptr;
}

void DRU_Web_Image_Maker::DRU_end_request() {
  if (work_file) {
    ZQ_Ref<KOF_String> users(KOF_new_string(DRU_users_folder()));
    work_file->set_KOF_path(users.get());
  }
  width = height = 0;
  page_kind = DRU_PAGE_NOTHING;
  login_reason = DRU_LOGIN_PLEASE;
  document_number = -1;
  if (session) drop_session();
  token = operation = document_name = view_name = controller_name = registration_name = nullptr;
  x_value = y_value = button = ts = text_value = key_value = nullptr;
  authorized = 0;
  verified = 0;
  failed_attempt = 0;
  account_busy = 0;
  no_room = 0;
  login_redirect = 0;
  answers_see_other = 0;
  see_other_notice = 0;
  token_unknown = 0;
  page_run = nullptr;
  secret_in_address = 0;
  download_asked = download_found = 0;
  download = DRU_Web_Download{};
  if (cookie_token) cookie_token->KOF_remove_all_elements();
  account_lock.DRU_unlock();
  operation_code = DRU_WEB_NONE;
  user_name->KOF_remove_all_elements();
  if (password->length) std::memset(password->characters, 0, password->length);
  password->KOF_remove_all_elements();
  token_text->KOF_remove_all_elements();
  issued_token->KOF_remove_all_elements();
  ZQ_RELEASE(login_context);
  ZQ_RELEASE(account_features);
  client_record = nullptr;
  client_poll_state = 1;
  stored_reply_flag = -1;
}

// ---- The browser pages and events of the served script ----


