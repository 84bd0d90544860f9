// Fuzzes a logged-in browser session editing the sample books with the
// event requests the served page sends: presses, moves, releases, clicks,
// touches, the pointer leaving the page, keys, wheels and scrolls, and the
// choice of each palette tool, at coordinates inside and far outside the
// page. The session logs in once, before the first input, with a browser
// window of 1100 by 1000; each input shows one book as the session's
// current document and serves the events through the page-view server's
// delegate as the posts of the served page. Each book's document is kept
// from input to input while an input leaves it as it found it (what this
// target can see of it: its changed mark, page, history, selection, active
// graphic, tool, window frame, the views the window names and where every
// view lies and is scrolled to). A button an input leaves held is let go
// at its end where the pointer last was. A book an input changed is put
// back as it was opened: a menu or alert shown dismissed, the tool chosen
// again, its history walked back to its start and dropped (the graphics
// the input made go with it), nothing selected; it is kept when it is then
// as it was opened, its page's archive too (numbers that differ only in
// their last bits taken as the same), else let go unsaved and opened
// afresh by the next input that picks it. What else an input changed is
// put back before the next one: documents other than the kept books are
// let go unsaved, the session's pointer and key state is a page's just
// shown, its clock an hour on, and should an input have ended the session
// (Control-L logs out) the next one logs in afresh. So each input finds
// what any other found, without a login and a book's opening of its own.
// Most events are served as requests whose browser went away while they
// were worked on, as the server serves them when the peer resets: the
// event is handled as ever and its reply is not drawn (drawing the whole
// window for each reply was most of an input's time); an operation byte
// asks for its reply drawn, and the page is drawn at the input's end.
//
// Input: the first byte picks the book; then 6 bytes per event (at most
// 64 events):
//   0      the operation (see k_events), by its remainder; when its
//          quotient by the operation count is odd the reply is drawn
//   1      bits 0-2 the view named: 0 the page, 1 the palette, 2 none,
//          3 a name no view has, else one of the window's named views;
//          bit 3 the secondary button; bit 4 the same time stamp as the
//          event before (else 0.4 s later); bits 4-7 also the modifier
//          keys of a key event (Shift, Option, Control, Command)
//   2-3    x (little-endian int16), 4-5 y: within -100..1299 of the
//          window's content, or, past +-30000, a thousand times farther
//          out; a key event's code is byte 2 and its location byte 3; a
//          wheel's deltas bytes 2 and 4 (signed); a tool's cell byte 2.
// The program's bundles come from the build's resources folder; the
// libraries start as the program starts them, once, before the first input.
#include "app/ex_server_manager.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_tool_source.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_sample_splines_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/public/hk_sample_web_book.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "net/server/nev_server_client_record.h"
#include "pageview/accounts/dru_file_image_maker.h"
#include "pageview/accounts/dru_login_throttle.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/web/dru_web_image_maker.h"
#include "pageview/web/dru_web_user_facility.h"
#include "platform/random/zqp_password_hash.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_inspector_subview.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_account_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef ZQ_FUZZ_RESOURCES
#error "ZQ_FUZZ_RESOURCES names the build's resources folder"
#endif

namespace {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr char k_user[] = "fuzz";
constexpr char k_password[] = "Fuzz-web-pass1";
constexpr size_t k_event_bytes = 6;
constexpr size_t k_event_limit = 64;

// The operations an event byte picks; "tool" chooses a palette cell as a
// click on it does.
const char *const k_events[] = {"mousedown", "mousemove",   "mouseup",  "click",      "dblclick",   "mouseenter",
                                "mouseleave", "mouseout",   "touchstart", "touchmove", "touchend",   "touchcancel",
                                "keydown",    "keyup",      "wheel",      "scroll",    "tool",       "mousemove"};
constexpr size_t k_event_count = sizeof k_events / sizeof k_events[0];

struct Book {
  const char *name;
  uint8_t (*write)(KOF_String *);
};
const Book k_books[] = {
    {"sample", HK_write_sample_book},           {"sample_graph", HK_write_sample_graph_book},
    {"sample_table", HK_write_sample_table_book}, {"sample_charts", HK_write_sample_charts_book},
    {"sample_splines", HK_write_sample_splines_book}, {"sample_web", HK_write_sample_web_book},
};
constexpr size_t k_book_count = sizeof k_books / sizeof k_books[0];

// What an input may change in a kept book that this target can see: when
// any of it differs at the input's end from its start the book is let go
// (unsaved) and opened afresh the next time an input picks it.
struct Book_State {
  uint8_t changed = 0;
  uint32_t page = 0, history_steps = 0, history_index = 0, selected = 0, tool = 0, mode = 0;
  const void *active = nullptr;
  double frame[4] = {};
  std::vector<std::string> views;
  std::vector<double> places;  // every view's frame and bounds (a scroll, a layout)
  bool operator==(const Book_State &) const = default;
};

struct Session_Fuzz {
  std::string root, users, account;
  std::vector<std::string> books;
  DRU_Page_View_Server *server = nullptr;
  DRU_Page_View_Delegate *delegate = nullptr;
  NEV_Server_Client_Record *record = nullptr;
  std::string token;  // the session's
  // The serial number of each book's document as the last input left it
  // (the session's manager holds them; -1 when the book is to be opened
  // afresh), and what an input can see of it.
  int32_t kept[k_book_count];
  Book_State kept_state[k_book_count];
  // The text archive of each kept book's page as it was opened.
  std::string kept_archive[k_book_count];
  Session_Fuzz() { std::fill(std::begin(kept), std::end(kept), -1); }
  uint64_t clock_ms = 1000000000000ull;  // the page's clock (its time stamps)
};
Session_Fuzz *bench = nullptr;

void session_fuzz_remove_root() {
  std::error_code error;
  if (bench && !bench->root.empty()) fs::remove_all(bench->root, error);
}

std::string form_escape(const std::string &value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' ||
        c == '-') {
      out += char(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

// One web-maker request of the fields, posted as the served page posts
// its events, handed to the delegate as the socket server hands it a
// browser's POST (its form after "GET /direct?"); the reply is dropped. The
// head asks for no deflated reply: compressing the page's update is no
// part of what an event does, and it would take most of each input's time.
// With `peer_gone` the request is served as the socket server serves one
// whose peer reset the connection while it was worked on (the delegate
// cancelled): handled, its reply neither drawn nor encoded.
void serve(const Fields &fields, bool peer_gone = false) {
  std::string text = "GET /direct?dru_version=1&image_maker=web";
  for (const auto &field : fields) text += "&" + field.first + "=" + form_escape(field.second);
  text += " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n";
  // Each request in an autorelease scope of its own, as the server's
  // delegate threads serve them.
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_Bytes> payload((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size())));
  bench->record->set_NEV_input_bytes(payload.get());
  bench->record->posted_request = 1;
  bench->delegate->cancelled = peer_gone;
  bench->delegate->NEV_process_client(bench->record);
  bench->delegate->cancelled = 0;
  bench->record->NEV_drop_output();
}

void write_record(ZQ_Root *record, const std::string &file) {
  ZQ_Ref<KOF_String> path(KOF_new_string(file));
  KOT_encode_root_object_to_file(KOT_Binary_Dictionary_Coder::KOF_class_record(), record, path.get(), nullptr,
                                 KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
}

// The account's records, written afresh (no session token in them).
void write_account() {
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> plain(KOF_new_string(k_password));
  login->KOT_store_password(plain.get());
  login->user_name->KOF_copy_c_string(KOF_C_String{k_user, uint32_t(sizeof k_user - 1)});
  write_record(login.get(), bench->account + "/" + KOT_account_login_file_name);
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  features->set_KOT_client_access(1);
  write_record(features.get(), bench->account + "/" + KOT_account_features_file_name);
}

// The token the login left in the account's login file ("" when none).
std::string login_token() {
  std::ifstream in(bench->account + "/" + KOT_account_login_file_name, std::ios::binary);
  ZQ_Ref<KOF_String> text(KOF_new_string(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(
                                             0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  ZQ_Ref<ZQ_Root> read(coder->KOT_decode_root_object_from_string(nullptr, text.get()));
  auto *login = dynamic_cast<KOT_Account_Login *>(read.get());
  if (!login || login->session_tokens->length == 0) return "";
  return KOF_text(login->session_tokens->elements[login->session_tokens->length - 1]);
}

// The registration names of the window's views, the page's host view
// first, the others in the order of a walk of the content view.
void collect_names(KOI_View *view, std::vector<std::string> &names) {
  if (!view) return;
  if (KOF_String *name = view->KOI_registration_name(); name && name->length)
    if (std::find(names.begin(), names.end(), KOF_text(name)) == names.end()) names.push_back(KOF_text(name));
  if (KOF_Object_Array *subviews = view->get_KOI_subviews())
    for (uint32_t i = 0; i < subviews->length; ++i) collect_names(dynamic_cast<KOI_View *>(subviews->elements[i]), names);
}

std::string coordinate(const uint8_t *bytes) {
  const int16_t raw = int16_t(uint16_t(bytes[0]) | uint16_t(bytes[1]) << 8);
  if (raw > 30000 || raw < -30000) return std::to_string(int64_t(raw) * 1000);
  return std::to_string((int32_t(raw) % 1400 + 1400) % 1400 - 100);
}

// The session, logged in afresh when there is none (before the first
// input, or after an input logged out), its window 1100 by 1000.
DRU_Web_User_Facility *fuzz_session() {
  if (!bench->token.empty()) {
    ZQ_Ref<KOF_String> token(KOF_new_string(bench->token));
    if (DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get())) return session;
  }
  // A new session opens its books afresh.
  std::fill(std::begin(bench->kept), std::end(bench->kept), -1);
  DRU_Web_Image_Maker::DRU_remove_all_sessions();
  DRU_Login_Throttle::DRU_shared_throttle().DRU_reset();
  write_account();
  serve({{"operation", "login"}, {"username", k_user}, {"password", k_password}, {"image_width", "1100"},
         {"image_height", "1000"}, {"user_agent", "Mozilla/5.0 (X11; Linux x86_64)"}});
  bench->token = login_token();
  ZQ_Ref<KOF_String> token(KOF_new_string(bench->token));
  DRU_Web_User_Facility *session = DRU_Web_Image_Maker::DRU_session_with_token(token.get());
  if (!session) std::abort();
  return session;
}

bool fuzz_is_kept(ZQ_Root *object) {
  auto *document = dynamic_cast<KOT_Document *>(object);
  return document && std::find(std::begin(bench->kept), std::end(bench->kept), document->get_KOTN_serial_number()) !=
                         std::end(bench->kept);
}

// The session as a page just shown finds it: only the kept books open,
// no button or key held, no view tracked or capturing the pointer, no
// click series.
void fuzz_reset_session(DRU_Web_User_Facility *session) {
  // Every other document let go as the manager lets go of a closed one
  // (its animation stopped, its window told), unsaved; gone at the
  // scope's end.
  if (auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager())) {
    ZQ_Autorelease_Scope scope;
    for (;;) {
      KOF_Object_Array *documents = manager->get_KOTN_documents();
      ZQ_Root *other = nullptr;
      for (uint32_t i = 0; documents && i < documents->length && !other; ++i)
        if (!fuzz_is_kept(documents->elements[i])) other = documents->elements[i];
      if (!other) break;
      manager->KOTN_release_document(other);
    }
  }
  session->held_button = 0;
  session->button_mask = 0;
  session->modifier_flags = 0;
  session->touch_mode = 0;
  session->click_count = 0;
  session->last_click_time = 0;
  session->last_click_point[0] = session->last_click_point[1] = 0;
  session->last_pointer_time = 0;
  session->outside = 0;
  session->commit_pending = 0;
  session->last_key_code = 0;
  session->repeat_count = 0;
  session->key_pending = 0;
  session->edit_ended_by_scroll = 0;
  session->held_key_codes.clear();
  session->capture_view = nullptr;
  for (KOF_String *name : {session->capture_name, session->hit_name, session->tracked_view_name})
    if (name) name->KOF_remove_all_elements();
  session->set_DRU_tracked_view(nullptr);
  // An hour on: no double click or repeat spans two inputs.
  bench->clock_ms += 3600000;
}

// The root layer's edit part of the document's page, nil without one.
HK_Layer_Edit *fuzz_root_edit(KOT_Document *document) {
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *page = dynamic_cast<HK_Page_Layer *>(master ? master->get_KOT_page_layer() : nullptr);
  KOT_Graphic_Master *root = page ? page->get_HK_root_layer() : nullptr;
  return root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
}

// The views the events may name, as the page shows them: the page's host
// view, the palette, none, a name no view has, then the window's named
// views.
std::vector<std::string> fuzz_view_names(KOT_Document *document) {
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
  std::vector<std::string> names;
  if (host && host->KOI_registration_name()) names.push_back(KOF_text(host->KOI_registration_name()));
  if (names.empty()) names.push_back("");
  names.push_back("onboard_graphic_selector");
  names.push_back("");
  names.push_back("no_such_view");
  collect_names(window ? window->get_KOI_content_view() : nullptr, names);
  return names;
}

void fuzz_view_places(KOI_View *view, std::vector<double> &places) {
  if (!view) return;
  for (const KOT_Rectangle &box : {view->get_KOI_frame(), view->get_KOI_bounds()})
    places.insert(places.end(), {box.minimum.x, box.minimum.y, box.maximum.x, box.maximum.y});
  if (KOF_Object_Array *subviews = view->get_KOI_subviews())
    for (uint32_t i = 0; i < subviews->length; ++i)
      fuzz_view_places(dynamic_cast<KOI_View *>(subviews->elements[i]), places);
}

Book_State fuzz_book_state(KOT_Document *document) {
  Book_State state;
  state.changed = document->get_KOTN_is_changed();
  state.page = document->KOTN_current_page_number();
  if (HK_Layer_Edit *edit = fuzz_root_edit(document)) {
    state.history_steps = edit->KOT_history_step_count();
    state.history_index = edit->get_KOT_history_index();
    state.selected = edit->get_HK_graphic_list() ? edit->get_HK_graphic_list()->get_HK_graphic_count() : 0;
    state.mode = edit->get_HK_interaction_mode();
    state.active = edit->get_HK_focused_graphic();
  }
  if (auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document))
    if (auto *tools = dynamic_cast<HK_Graphic_Selector_Base *>(graphic_document->get_HK_graphic_selector()))
      state.tool = tools->get_HK_tool_index();
  if (auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window())) {
    const KOT_Rectangle frame = window->get_KOI_frame();
    state.frame[0] = frame.minimum.x;
    state.frame[1] = frame.minimum.y;
    state.frame[2] = frame.maximum.x;
    state.frame[3] = frame.maximum.y;
  }
  state.views = fuzz_view_names(document);
  if (auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window()))
    fuzz_view_places(window->get_KOI_content_view(), state.places);
  return state;
}

// The text archive of the page's root layer (its graphics, their parts
// and the layer's history), without the coder's notice of the time it
// was written.
std::string fuzz_archive(KOT_Document *document) {
  HK_Layer_Edit *edit = fuzz_root_edit(document);
  ZQ_Root *layer = edit ? edit->get_KOT_master() : nullptr;
  if (!layer) return "";
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
  options.security_type = KOT_SECURITY_TYPE_CLOSED_NO_NOTICE;
  ZQ_Autorelease_Scope scope;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(1 << 16));
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(layer, text.get(), document, options);
  return KOF_text(text.get());
}

// Whether two archives of a page say the same, taking numbers that differ
// only in their last bits as the same: a graph laid out again after an
// Undo may add its lengths in another order. (Equal runs are compared a
// block at a time; a difference inside a number has the numbers read.)
bool fuzz_same_archive(const std::string &a, const std::string &b) {
  auto numeral = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  size_t i = 0, j = 0;
  for (;;) {
    // The common run from i in a and j in b.
    size_t run = 0;
    const size_t most = std::min(a.size() - i, b.size() - j);
    while (run < most) {
      const size_t block = std::min<size_t>(4096, most - run);
      if (std::memcmp(a.data() + i + run, b.data() + j + run, block) == 0) {
        run += block;
        continue;
      }
      while (a[i + run] == b[j + run]) ++run;
      break;
    }
    i += run;
    j += run;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    // Back to the start of the number the difference is in, if it is in one.
    size_t back = 0;
    while (back < run && numeral(a[i - back - 1])) ++back;
    if (back < run && a[i - back - 1] == '-') ++back;
    char *a_end = nullptr, *b_end = nullptr;
    const char *a_at = a.c_str() + i - back, *b_at = b.c_str() + j - back;
    const double x = std::strtod(a_at, &a_end), y = std::strtod(b_at, &b_end);
    // Not in a number: a real difference.
    if (a_end == a_at || b_end == b_at || a_end < a.c_str() + i || b_end < b.c_str() + j ||
        (a_end == a.c_str() + i && b_end == b.c_str() + j))
      return false;
    if (!(std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)}))) return false;
    i = size_t(a_end - a.c_str());
    j = size_t(b_end - b.c_str());
  }
}

// The views of the window that show a presented selector (a menu's
// items, an alert).
void fuzz_selector_views(KOI_View *view, std::vector<KOT_Selector_Inspector_Subview *> &found) {
  if (!view) return;
  if (auto *shown = dynamic_cast<KOT_Selector_Inspector_Subview *>(view)) found.push_back(shown);
  if (KOF_Object_Array *subviews = view->get_KOI_subviews())
    for (uint32_t i = 0; i < subviews->length; ++i)
      fuzz_selector_views(dynamic_cast<KOI_View *>(subviews->elements[i]), found);
}

// Puts a kept book an input changed back as it was opened, as far as its
// history takes it: a presented menu or alert dismissed (as Escape
// dismisses it), a graph's focus ended, the tool chosen again, the
// history walked back to where it began (the graphics the input made or
// deleted taken out or brought back) and dropped with the graphics it
// kept for an Undo, nothing selected, the page's layer inspected. Only a
// book opened without history is put back (the sample books); false for
// another.
bool fuzz_put_back(KOT_Document *document, const Book_State &kept) {
  if (kept.history_steps != 0 || kept.history_index != 0) return false;
  ZQ_Autorelease_Scope scope;
  for (int round = 0; round < 8; ++round) {
    std::vector<KOT_Selector_Inspector_Subview *> shown;
    auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
    fuzz_selector_views(window ? window->get_KOI_content_view() : nullptr, shown);
    if (shown.empty() || !shown.front()->KOT_dismiss_presented_selector()) break;
  }
  for (int depth = 0; depth < 8; ++depth) {
    HK_Layer_Edit *inner = fuzz_root_edit(document);
    if (!inner || !inner->get_HK_focus_graph()) break;
    inner->HK_end_graph_focus(nullptr);
  }
  HK_Layer_Edit *edit = fuzz_root_edit(document);
  if (!edit) return false;
  if (auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document))
    if (auto *tools = dynamic_cast<HK_Graphic_Selector_Base *>(graphic_document->get_HK_graphic_selector()))
      if (tools->get_HK_tool_index() != kept.tool) tools->HK_select_tool_index(kept.tool);
  // Step 0 holds the page as it was before the input's first change.
  if (edit->KOT_history_step_count() > 0) edit->HK_apply_history_step_mode(0, 1);
  // No graphic selected, none edited, as a press on an empty part of the
  // page leaves them.
  edit->HK_deselect_all();
  edit->set_HK_focused_graphic(nullptr);
  ZQ_Root *children = nullptr;
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(edit->get_KOT_master());
  if (layer && KOT_send_for(layer->draw_part, "get_HK_graphic_list", '@', &children))
    if (auto *list = dynamic_cast<HK_Graphic_List *>(children))
      for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
        if (KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
            graphic && graphic->edit_part && graphic->edit_part->get_KOT_is_being_edited()) {
          graphic->edit_part->set_KOT_is_being_edited(0);
          graphic->edit_part->KOT_update_editor();
        }
  // Every history of the layer and its graphics dropped; the graphics the
  // walk took out go with it.
  edit->KOT_history_command_count(KOT_HISTORY_TRIM, 0);
  edit->set_KOT_history_index(0);
  edit->set_KOT_last_history_index(KOF_NOT_FOUND);
  if (auto *index = dynamic_cast<HK_Layer_Content_Index *>(edit->get_HK_content_index()))
    index->set_HK_snapshot_history_position(KOF_NOT_FOUND);
  if (ZQ_Root *inspector = document->KOTN_inspector_controller(edit->get_KOT_master()))
    edit->KOT_show_in_inspector(inspector);
  return true;
}

}  // namespace

// The system's font libraries keep caches for the life of the process
// that the leak checker cannot see through (read only under it); with the
// session kept from input to input their blocks are checked at every
// input that ends holding more than it began with.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangocairo-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libcairo.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  bench = new Session_Fuzz;
  char pattern[] = "/tmp/zq_web_session_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  bench->root = pattern;
  std::atexit(session_fuzz_remove_root);
  // Whatever the libraries keep for the user, and their scratch files,
  // stay in the fuzz folder.
  for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
    setenv(variable, bench->root.c_str(), 1);
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  ZQ_Ref<KOF_String> resources(KOF_new_string(ZQ_FUZZ_RESOURCES));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(resources.get());
  // The program edits its books (run mode 2); its clock is driven here.
  KOT_set_run_mode(2);
  ZQP_clock_use_virtual_time(1.0e9);
  ZQP_set_password_hash_cost(1, 8192);
  EX_Server_Manager::EX_start_libraries();
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  for (const Book &book : k_books) {
    const std::string path = bench->root + "/" + book.name + ".zqibook";
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    if (!book.write(text.get())) std::abort();
    bench->books.push_back(path);
  }
  bench->users = bench->root + "/Users";
  bench->account = bench->users + "/" + k_user;
  fs::create_directories(bench->account);
  DRU_File_Image_Maker::set_DRU_users_folder(bench->users.c_str());
  bench->server = (new DRU_Page_View_Server)->KOF_init();
  bench->server->set_NEV_report_level(0);
  bench->server->set_NEV_channel(0);
  bench->server->set_DRU_allows_graph_requests(1);
  bench->delegate = (new DRU_Page_View_Delegate)->NEV_init_with_server(bench->server);
  bench->record = (new NEV_Server_Client_Record)->KOF_init();
  std::snprintf(bench->record->peer_address, sizeof bench->record->peer_address, "%s", "127.0.0.1");
  // The session logged in and each book shown once: what the libraries
  // make on first use and keep (the fonts' caches, the class records of
  // each book's objects) is made here, not during an input.
  for (uint8_t book = 0; book < k_book_count; ++book) LLVMFuzzerTestOneInput(&book, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  // What the input autoreleases outside a request goes at its end (the
  // book opened, a tool chosen): nothing of one input waits for the next.
  ZQ_Autorelease_Scope input_scope;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  DRU_Web_User_Facility *session = fuzz_session();
  fuzz_reset_session(session);
  const std::string token = bench->token;
  ZQ_Ref<KOF_String> token_text(KOF_new_string(token));
  auto *manager = dynamic_cast<KOT_Document_Manager *>(session->get_KOT_document_manager());
  if (!manager) std::abort();
  // The book as the last input that showed it left it, else opened afresh.
  const size_t book = data[0] % k_book_count;
  KOT_Document *document = bench->kept[book] >= 0 ? manager->KOTN_document_with_number(bench->kept[book]) : nullptr;
  const bool opened = !document;
  if (opened) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(bench->books[book].c_str());
    document = manager->KOTN_make_standard_document_placement(file.get(), 2);
    if (!document) std::abort();
    bench->kept[book] = document->get_KOTN_serial_number();
  }
  manager->set_KOTN_current_document(document);
  uint64_t &clock_ms = bench->clock_ms;
  // The page's posts name the document shown.
  const Fields session_fields{{"token", token}, {"document_name", std::to_string(document->get_KOTN_serial_number())}};
  auto with_session = [&](Fields fields) {
    fields.insert(fields.begin(), session_fields.begin(), session_fields.end());
    return fields;
  };
  serve(with_session({{"operation", "refresh"}}));
  serve(with_session({{"operation", "resize"}, {"image_width", "1100"}, {"image_height", "1000"},
                      {"ts", std::to_string(clock_ms)}}));
  if (opened) {
    bench->kept_state[book] = fuzz_book_state(document);
    bench->kept_archive[book] = fuzz_archive(document);
  }
  const std::vector<std::string> &names = bench->kept_state[book].views;
  // Where the last pointer event was, and on which view.
  std::string last_x = "0", last_y = "0", last_view;
  size_t events = 0;
  for (size_t at = 1; at + k_event_bytes <= size && events < k_event_limit; at += k_event_bytes, ++events) {
    const uint8_t *e = data + at;
    const std::string operation = k_events[e[0] % k_event_count];
    // The reply drawn as the page asks it, or the request served as one
    // whose browser went away while it was worked on: the event handled
    // as ever, its reply not drawn.
    const bool drawn = e[0] / k_event_count % 2 == 1;
    if (!(e[1] & 0x10)) clock_ms += 400;
    if (operation == "tool") {
      // Found afresh: an event may have closed the document or ended the
      // session (Control-L logs out).
      DRU_Web_User_Facility *now = DRU_Web_Image_Maker::DRU_session_with_token(token_text.get());
      auto *documents = now ? dynamic_cast<KOT_Document_Manager *>(now->get_KOT_document_manager()) : nullptr;
      ZQ_Root *selector = nullptr;
      if (auto *graphic_document =
              dynamic_cast<HK_Graphic_Document *>(documents ? documents->get_KOTN_current_document() : nullptr))
        selector = graphic_document->get_HK_graphic_selector();
      if (auto *tools = dynamic_cast<HK_Graphic_Selector_Base *>(selector))
        tools->HK_select_tool_index(e[2] % (HK_GRAPHIC_SELECTOR_SLOTS + HK_TOOL_FIRST_SLOT));
      continue;
    }
    const std::string &view = names[(e[1] & 7) % names.size()];
    Fields fields{{"operation", operation}, {"ts", std::to_string(clock_ms)}};
    if (!view.empty()) fields.push_back({"view_name", view});
    if (operation == "keydown" || operation == "keyup") {
      std::string key;
      for (int bit = 4; bit < 8; ++bit) key += e[1] & (1 << bit) ? '1' : '0';
      key += '0';
      key += char('0' + e[3] % 4);
      key += std::to_string(e[2]);
      fields.push_back({"key", key});
    } else if (operation == "wheel") {
      fields.push_back({"delta_x", std::to_string(int8_t(e[2]))});
      fields.push_back({"delta_y", std::to_string(int8_t(e[4]))});
      fields.push_back({"delta_z", "0"});
    } else if (operation == "scroll") {
      fields.push_back({"scroll_left", std::to_string(e[2])});
      fields.push_back({"scroll_top", std::to_string(e[4])});
    } else {
      last_x = coordinate(e + 2);
      last_y = coordinate(e + 4);
      last_view = view;
      fields.push_back({"x", last_x});
      fields.push_back({"y", last_y});
      fields.push_back({"button", e[1] & 8 ? "1" : "0"});
    }
    serve(with_session(fields), !drawn);
  }
  // A button still held is let go where the pointer last was, on the view
  // the press went to, as the page sends it when the button comes up: no
  // gesture (a creation, a rubber band) goes on into the next input.
  DRU_Web_User_Facility *still = DRU_Web_Image_Maker::DRU_session_with_token(token_text.get());
  if (still == session && session->held_button != 0) {
    const std::string capture = session->capture_name ? KOF_text(session->capture_name) : "";
    Fields fields{{"operation", "mouseup"}, {"ts", std::to_string(clock_ms += 400)}};
    if (!capture.empty() || !last_view.empty()) fields.push_back({"view_name", capture.empty() ? last_view : capture});
    fields.push_back({"x", last_x});
    fields.push_back({"y", last_y});
    fields.push_back({"button", session->held_button == 3 ? "1" : "0"});
    serve(with_session(fields), true);
  }
  // The page drawn once more.
  serve(with_session({{"operation", "refresh"}}));
  // The book kept for the next input that picks it when it is as this
  // input found it, or when its history puts it back so (its archive the
  // one it was opened with); else let go unsaved (and the session's other
  // documents with it, before the next input).
  // (A session that ended took its manager and books with it.)
  still = DRU_Web_Image_Maker::DRU_session_with_token(token_text.get());
  KOT_Document *now = still == session ? manager->KOTN_document_with_number(bench->kept[book]) : nullptr;
  bool as_found = now && fuzz_book_state(now) == bench->kept_state[book];
  if (now && !as_found && fuzz_put_back(now, bench->kept_state[book]))
    as_found = fuzz_book_state(now) == bench->kept_state[book] &&
               fuzz_same_archive(fuzz_archive(now), bench->kept_archive[book]);
  if (!as_found) {
    bench->kept[book] = -1;
    if (now) {
      ZQ_Autorelease_Scope scope;
      manager->KOTN_release_document(now);
    }
  }
  return 0;
}
