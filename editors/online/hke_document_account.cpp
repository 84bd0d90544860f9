#include "editors/online/hke_document_account.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_animation_layer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

struct HKE_Graphic_View_Account_Editor::Lists {
  std::vector<std::u32string> local, remote, filtered_local, filtered_remote;
  KOF_Widestring_List *shown_local = nullptr;   // owned: what the tables show
  KOF_Widestring_List *shown_remote = nullptr;  // owned
  int32_t selected_local = -1;
  int32_t selected_remote = -1;
  std::u32string current_name;
};

namespace {

// ---------------------------------------------------------------------------
// Text helpers

std::u32string account_u32_of(const KOF_Widestring *text) {
  if (!text || !text->characters) return std::u32string();
  return std::u32string(reinterpret_cast<const char32_t *>(text->characters), text->length);
}

std::string account_utf8_of(const std::u32string &text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

KOF_Widestring *account_new_widestring(const char32_t *text) {
  return (new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(std::u32string(text)));
}

KOF_Widestring *account_new_widestring(const std::u32string &text) {
  return (new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(text));
}

std::u32string account_u32_from_utf8(const std::string &text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  return account_u32_of(wide.get());
}

std::string account_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

void account_set(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// Base letters of the canonical decompositions of U+0100..U+017F ('?':
// no decomposition).
constexpr char k_account_latin_extended_a[] =
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIiI???JjKk?LlLlLl????NnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTt??"
    "UuUuUuUuUuUuWwYyYZzZzZz?";
static_assert(sizeof k_account_latin_extended_a - 1 == 128, "one entry per code point");

// Base letters of U+00C0..U+00FF.
constexpr char k_account_latin_1[] = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y";
static_assert(sizeof k_account_latin_1 - 1 == 64, "one entry per code point");

bool account_is_mark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

char32_t account_fold_case(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F)) return c + 32;
  if (c >= 0x0400 && c <= 0x040F) return c + 80;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

// Decomposed (Latin letters with their accents split), marks dropped and
// case folded: the form the search compares.
std::u32string account_fold(const std::u32string &text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (account_is_mark(c)) continue;
    char base = '?';
    if (c >= 0xC0 && c <= 0xFF) base = k_account_latin_1[c - 0xC0];
    if (c >= 0x100 && c <= 0x17F) base = k_account_latin_extended_a[c - 0x100];
    out += account_fold_case(base != '?' ? char32_t(base) : c);
  }
  return out;
}

int account_compare(const std::u32string &a, const std::u32string &b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char32_t x = account_fold_case(a[i]), y = account_fold_case(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void account_sort(std::vector<std::u32string> &names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::u32string &a, const std::u32string &b) { return account_compare(a, b) < 0; });
}

KOF_String *account_string(const char *text) { return KOF_new_string(text); }

KOF_Widestring *wide_placeholder(uint8_t logged_in) {
  return (new KOF_Widestring)->KOF_init_from_utf8(logged_in ? "Search" : "Login To Search");
}

double account_now() {
  KOF_Time_Value now = KOF_current_time();
  return double(now.second) + double(now.nanosecond) * 1e-9;
}

KOT_Encoding_Options_Record account_options(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

KOT_Login_State *account_application_login(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = user ? dynamic_cast<KOT_Application_Companion_Interface *>(user->get_KOT_application_companion())
                         : nullptr;
  return companion ? dynamic_cast<KOT_Login_State *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Actions the page-view browser front end takes after an open.
constexpr uint32_t HKE_FRONT_END_SHOW_RETRIEVED = 3;
constexpr uint32_t HKE_FRONT_END_SHOW_SEPARATE = 8;

// The facility's kind; without one, the desktop's.
uint32_t account_facility_kind(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  return user ? user->kind : uint32_t(KOT_FACILITY_LOCAL);
}

// Who a transfer binds with: the application companion (whose edit object
// is the login), else the document's own facility.
ZQ_Root *account_binding_facility(ZQ_Root *facility, KOT_Document *document) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (ZQ_Root *companion = user ? user->get_KOT_application_companion() : nullptr) return companion;
  return document ? static_cast<ZQ_Root *>(document->get_KOT_user_facility()) : nullptr;
}

void account_process_events(ZQ_Root *facility, ZQ_Root *document, uint32_t phase) {
  if (auto *user = dynamic_cast<KOT_User_Facility *>(facility)) user->KOT_process_events_for_document_phase(document, phase);
}

// A button's title while its operation runs (and disabled when asked).
void account_button_busy(ZQ_Root *control, const char32_t *title, bool disable) {
  auto *button = dynamic_cast<KOI_Button *>(control);
  if (!button) return;
  if (title) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(std::u32string(title))));
    button->KOI_update_to_title_widestring(text.get());
  }
  if (disable) button->set_KOI_is_enabled(0);
}

// The document's connection, or a new one that becomes its connection and
// its folder's file service, bound once to the transfer so that it carries
// the login and can be monitored.
KOT_Page_View_Server_Connection *account_document_connection(KOT_Document *document, KOT_Server_Transfer *record,
                                                             ZQ_Root *facility) {
  if (auto *existing = dynamic_cast<KOT_Page_View_Server_Connection *>(document->get_KOTN_server_connection()))
    return existing;
  auto *made = (new KOT_Page_View_Server_Connection)->KOF_init();
  document->set_KOTN_server_connection(made);  // the document's from now on
  if (KOT_Document_Folder *folder = document->get_KOTN_document_folder()) {
    folder->set_KOF_file_service(made);
    made->set_KOT_root_length(folder->get_KOTN_book_path_length());
  }
  record->KOT_bind_connection_mode_user_facility(made, KOT_SERVICE_REMOTE, facility);
  record->KOT_unbind_connection();
  return made;
}

// Sends the built request and answers the reply (empty on failure).
std::string account_exchange(KOT_Page_View_Server_Connection *connection) {
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  connection->KOT_begin_session();
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return account_text(reply.get());
}

}  // namespace

// ---------------------------------------------------------------------------
// HKE_Saved_Document_Files_Table

ZQ_DEFINE_CLASS(HKE_Saved_Document_Files_Table, HKE_Strings_Table_Source, {}, {})

HKE_Saved_Document_Files_Table *HKE_Saved_Document_Files_Table::KOF_init() {
  HKE_Strings_Table_Source::KOF_init();
  if (title) title->KOF_release();
  title = (new KOF_Widestring)->KOF_init_from_utf8("Saved Document Files");
  set_HKE_edit_mode(0);
  return this;
}

uint64_t HKE_Saved_Document_Files_Table::get_HK_maximum_table_length() {
  KOF_Widestring_List *list = get_HKE_source_owner();
  return list ? list->get_KOF_length() : 0;
}

void HKE_Saved_Document_Files_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  if (text) text->set_KOF_length(0);
}

// ---------------------------------------------------------------------------
// HKE_Document_Operation

ZQ_DEFINE_CLASS(HKE_Document_Operation, ZQ_Root, {}, {})

HKE_Document_Operation *HKE_Document_Operation::HKE_init_with_owner(ZQ_Root *panel) {
  KOF_init();
  owner = dynamic_cast<HKE_Graphic_View_Account_Editor *>(panel);
  if (owner) {
    user_facility = owner->get_KOT_user_facility();
    control_registry = owner->get_HKE_control_registry();
  }
  if (!last_alert_title) last_alert_title = (new KOF_String)->KOF_init();
  if (!last_alert_message) last_alert_message = (new KOF_String)->KOF_init();
  if (!last_alert_button) last_alert_button = (new KOF_String)->KOF_init();
  return this;
}

uint32_t HKE_Document_Operation::HKE_shown_seconds(double elapsed) {
  if (!(elapsed > 0)) return 0;
  return uint32_t(std::floor(elapsed + 0.5));
}

void HKE_Document_Operation::HKE_compose_report_title_message_button(const HKE_Progress_Report &, KOF_String *,
                                                                     KOF_String *, KOF_String *) {}

uint32_t HKE_Document_Operation::KOT_check_transfer(QC_Socket_Connection *record) {
  const double now = account_now();
  HKE_Progress_Report report;
  report.elapsed = now - start_time;
  auto *open = dynamic_cast<HKE_Document_Open_Operation *>(this);
  const bool shows_document = open && open->get_HKE_document_to_show();
  if (record) {
    report.with_record = 1;
    report.attempts = HKE_counts_received() ? record->number_of_receive_attempts : record->number_of_send_attempts;
    report.bytes = HKE_counts_received() ? record->number_of_received_bytes : record->number_of_sent_bytes;
    if (record->transfer_packet_type == 2000) {
      report.failed = 1;
      state = open && !shows_document ? HKE_OPERATION_OPEN_FAILED : HKE_OPERATION_FAILED;
    } else if (now - last_report <= 1.0) {
      return 1;
    }
  } else {
    report.failed = state != HKE_OPERATION_IDLE;
    if (now - start_time <= 1.0 && !report.failed && !shows_document) return 1;
  }
  ZQ_Ref<KOF_String> title(account_string("Please Wait"));
  HKE_compose_report_title_message_button(report, title.get(), last_alert_message, last_alert_button);
  last_alert_title->KOF_string_copy_from(title.get());
  if (record) {
    // While the transfer runs the report is kept (the panel's progress
    // line); the closing one is shown.
    last_report = now;
  } else {
    HKE_progress_alert_answered(
        KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
            title.get(), last_alert_message, last_alert_button, nullptr, nullptr));
  }
  return 1;
}

void HKE_Document_Open_Operation::HKE_progress_alert_answered(uint32_t answer) {
  if (answer != 1 || state != HKE_OPERATION_IDLE || !document_to_show) return;
  auto *user = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (KOT_Document_Manager_Interface *manager = user ? user->get_KOT_document_manager() : nullptr)
    manager->set_KOTN_current_document(document_to_show);
}

uint8_t HKE_Document_Operation::HKE_send_remote_operation_document_new_name(KOF_String *operation,
                                                                            KOF_String *document_name,
                                                                            KOF_String *new_name) {
  KOT_Page_View_Server_Connection *connection = owner ? owner->HKE_connection() : nullptr;
  if (!connection || !operation || !document_name) return 0;
  // Names are single names on both sides; anything else is never sent.
  if (!KOF_is_confined_name(account_text(document_name))) return 0;
  if (new_name && !KOF_is_confined_name(account_text(new_name))) return 0;
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY);
  if (!request) return 0;
  request->KOT_add_field_string({"operation", 9}, operation);
  request->KOT_add_field_string({"document_name", 13}, document_name);
  if (new_name) request->KOT_add_field_string({"new_document_name", 17}, new_name);
  request->KOT_end_body();
  return account_exchange(connection) == "Pass" ? 1 : 0;
}

uint32_t HKE_Document_Operation::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                    KOF_String *first, KOF_String *second) {
  if (last_alert_title) last_alert_title->KOF_string_copy_from(title);
  if (last_alert_message) last_alert_message->KOF_string_copy_from(message);
  const uint32_t answer =
      KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
          title, message, first, second, nullptr);
  // Closed without a button (nobody to answer) is 0: a question that would
  // lose data then keeps it.
  return answer;
}

HKE_Document_Operation::~HKE_Document_Operation() {
  if (last_alert_button) last_alert_button->KOF_release();
  if (last_alert_title) last_alert_title->KOF_release();
  if (last_alert_message) last_alert_message->KOF_release();
}

// ---------------------------------------------------------------------------
// HKE_Document_Open_Operation

ZQ_DEFINE_CLASS(HKE_Document_Open_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Open_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  registry->KOI_register_component_length_outlet_target_action("local_open_button", 17, &local_open_button, this,
                                                               ZQ_SEL("HKE_open_local_document:"));
  registry->KOI_register_component_length_outlet_target_action("remote_open_button", 18, &remote_open_button, this,
                                                               ZQ_SEL("HKE_open_remote_document:"));
}

void HKE_Document_Open_Operation::HKE_update_local_open_button() {
  if (auto *button = dynamic_cast<KOI_Control *>(local_open_button)) button->set_KOI_is_enabled(selected_local_name ? 1 : 0);
}

void HKE_Document_Open_Operation::HKE_update_remote_open_button() {
  auto *button = dynamic_cast<KOI_Button *>(remote_open_button);
  if (!button) return;
  const bool logged_in = owner && owner->HKE_is_logged_in();
  // Logged out the button leads to the login page.
  ZQ_Ref<KOF_Widestring> title(account_new_widestring(logged_in ? U"Open" : U"Login (\u2318l)"));
  button->KOI_update_to_title_widestring(title.get());
  button->set_KOI_is_enabled(!logged_in || selected_remote_name ? 1 : 0);
}

void HKE_Document_Open_Operation::HKE_open_local_document(ZQ_Root *) {
  if (!selected_local_name || !owner || !owner->HKE_set_folder_to_local_name(local_name)) return;
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!folder || !folder->get_KOF_exists()) {
    ZQ_Ref<KOF_String> title(account_string("Open Document"));
    ZQ_Ref<KOF_String> message(account_string("The document with the selected name does not exist.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
    return;
  }
  auto *current = dynamic_cast<KOT_Document *>(document);
  if (current && current->get_KOTN_is_changed()) {
    ZQ_Ref<KOF_String> title(account_string("Replace Document"));
    ZQ_Ref<KOF_String> message(account_string(
        "The current document is not saved so opening up a different document will replace the current document "
        "without saving its changes. Do you want to Open?"));
    ZQ_Ref<KOF_String> open(account_string("Open")), cancel(account_string("Cancel"));
    HKE_open_local_document_answered(
        HKE_run_alert_message_first_second(title.get(), message.get(), open.get(), cancel.get()));
    return;
  }
  HKE_open_local_document_answered(1);
}

void HKE_Document_Open_Operation::HKE_open_local_document_answered(uint32_t answer) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (answer != 1 || !current || !folder) return;
  if (transfer) transfer->on_server = 0;
  current->KOTN_retrieve_inline_document(folder->get_KOF_path());
  if (owner) {
    owner->HKE_update_local_name_field();
    owner->HKE_update_server_flag_button();
    owner->HKE_reload_local_names();
  }
}

void HKE_Document_Open_Operation::HKE_open_remote_document(ZQ_Root *) {
  if (!owner) return;
  if (!owner->HKE_is_logged_in()) {
    // The login page of the application's inspector instead.
    owner->HKE_login_alert_answered(2);
    return;
  }
  if (!selected_remote_name || !remote_name || !remote_name->length || !transfer) return;
  const std::string name = account_text(remote_name);
  if (!KOF_is_confined_name(name)) return;
  const std::string previous_name = account_text(transfer->get_KOT_document_name());
  const bool same = previous_name == name;
  if (!same && account_facility_kind(user_facility) == KOT_FACILITY_REMOTE) {
    open_separate();
    if (auto *user = dynamic_cast<KOT_User_Facility *>(user_facility))
      user->set_KOT_pending_front_end_action(HKE_FRONT_END_SHOW_SEPARATE);
    return;
  }
  // The current document's contents are replaced.
  const uint8_t previous_flag = transfer->get_KOT_on_server();
  owner->HKE_copy_login_to_transfer(transfer);
  transfer->on_server = 1;
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *connection =
      current ? dynamic_cast<KOT_Page_View_Server_Connection *>(current->get_KOTN_server_connection()) : nullptr;
  auto rename_to = [&](const std::string &to) {
    ZQ_Ref<KOF_String> text(KOF_new_string(to));
    transfer->get_KOT_document_name()->KOF_string_copy_from(text.get());
    if (connection) connection->get_KOT_document_name()->KOF_string_copy_from(text.get());
  };
  if (!same) rename_to(name);
  if (!owner->HKE_verify_remote_document_for_control(transfer, remote_open_button)) {
    if (!same) rename_to(previous_name);
    transfer->on_server = previous_flag;
    return;
  }
  if (current && current->get_KOTN_is_changed()) {
    ZQ_Ref<KOF_String> title(account_string("Replace Document"));
    ZQ_Ref<KOF_String> message(account_string(
        "The current document is not saved so opening up a remote document will replace the current document "
        "without saving its changes. Do you want to Open?"));
    ZQ_Ref<KOF_String> open(account_string("Open")), cancel(account_string("Cancel"));
    HKE_open_remote_document_answered(
        HKE_run_alert_message_first_second(title.get(), message.get(), open.get(), cancel.get()));
    return;
  }
  HKE_open_remote_document_answered(1);
}

void HKE_Document_Open_Operation::HKE_open_remote_document_answered(uint32_t answer) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  if (answer != 1 || !current || !transfer || !owner) return;
  document_to_show = nullptr;
  account_button_busy(remote_open_button, U"Retrieving", false);
  account_process_events(user_facility, current, 0);
  KOT_Page_View_Server_Connection *connection =
      account_document_connection(current, transfer, account_binding_facility(user_facility, current));
  state = HKE_OPERATION_RUNNING;
  start_time = last_report = account_now();
  connection->KOT_begin_monitoring(this);
  const uint8_t retrieved = current->KOTN_retrieve_from_account();
  state = connection->get_KOT_failed() || !retrieved ? HKE_OPERATION_OPEN_FAILED : HKE_OPERATION_IDLE;
  connection->KOT_end_monitoring();
  KOT_check_transfer(nullptr);
  if (state != HKE_OPERATION_IDLE) KOF_console_printf("Need to revert this document.\n");
  current->KOTN_update_window_title();
  owner->HKE_fit_view_to_document(current);
  owner->HKE_refresh_document_view(current);
  if (account_facility_kind(user_facility) != KOT_FACILITY_LOCAL) {
    current->KOTN_mark_saved();
    if (auto *user = dynamic_cast<KOT_User_Facility *>(user_facility))
      user->set_KOT_pending_front_end_action(HKE_FRONT_END_SHOW_RETRIEVED);
  } else if (state == HKE_OPERATION_IDLE) {
    // The desktop keeps a copy in the local store. Pages not read yet come
    // from the server first, so the copy holds the retrieved book whole.
    account_button_busy(remote_open_button, U"Saving...", false);
    account_process_events(user_facility, current, 1);
    current->KOTN_mark_all_pages_changed(1);
    transfer->KOT_unbind_connection();  // the session those reads began ends
    transfer->on_server = 0;
    if (owner->HKE_set_folder_to_local_name(transfer->get_KOT_document_name())) {
      auto *folder = dynamic_cast<KOF_File *>(target_folder);
      current->KOTN_mark_changed_quietly();
      current->set_KOTN_has_saved_path(0);
      if (folder) current->KOTN_write_document_to(folder->get_KOF_path());
    }
    transfer->on_server = 1;
  }
  account_process_events(user_facility, current, 2);
  if (auto *layer = dynamic_cast<KOT_Page_Layer *>(page_layer)) layer->KOT_display_all();
  current->KOTN_inspect_selection();
  account_button_busy(remote_open_button, U"Open", false);
}

uint8_t HKE_Document_Open_Operation::open_separate() {
  auto *user = dynamic_cast<KOT_User_Facility *>(user_facility);
  KOT_Document_Manager_Interface *manager = user ? user->get_KOT_document_manager() : nullptr;
  auto *documents = dynamic_cast<KOT_Document_Manager *>(manager);
  if (!manager || !owner) return 0;
  if (KOT_Document *open = documents ? documents->KOTN_document_with_remote_name(remote_name) : nullptr) {
    manager->set_KOTN_current_document(open);
    document_to_show = nullptr;
    return 1;
  }
  ZQ_Root *previous = manager->get_KOTN_current_document();
  auto *made = dynamic_cast<KOT_Document *>(manager->KOTN_new_default_document());
  manager->set_KOTN_current_document(previous);
  if (!made) return 0;
  if (!made->get_KOTN_server_transfer()) {
    ZQ_Ref<KOT_Server_Transfer> record((new KOT_Server_Transfer)->KOF_init());
    made->set_KOTN_server_transfer(record.get());
  }
  auto *record = dynamic_cast<KOT_Server_Transfer *>(made->get_KOTN_server_transfer());
  if (!record) {
    manager->KOTN_release_document(made);
    return 0;
  }
  document_to_show = made;
  owner->HKE_copy_login_to_transfer(record);
  record->on_server = 1;
  record->get_KOT_document_name()->KOF_string_copy_from(remote_name);
  KOT_Page_View_Server_Connection *connection =
      account_document_connection(made, record, account_binding_facility(user_facility, made));
  connection->get_KOT_document_name()->KOF_string_copy_from(remote_name);
  if (!owner->HKE_verify_remote_document_for_control(record, remote_open_button)) {
    document_to_show = nullptr;
    manager->KOTN_release_document(made);
    manager->set_KOTN_current_document(previous);
    HKE_update_remote_open_button();
    return 0;
  }
  account_button_busy(remote_open_button, U"Retrieving", true);
  account_process_events(user_facility, made, 0);
  state = HKE_OPERATION_RUNNING;
  start_time = last_report = account_now();
  connection->KOT_begin_monitoring(this);
  const uint8_t retrieved = made->KOTN_retrieve_from_account();
  state = connection->get_KOT_failed() || !retrieved ? HKE_OPERATION_FAILED : HKE_OPERATION_IDLE;
  connection->KOT_end_monitoring();
  if (state != HKE_OPERATION_IDLE) {
    // Nothing of the failed retrieval stays open.
    document_to_show = nullptr;
    manager->KOTN_release_document(made);
    made = nullptr;
    manager->set_KOTN_current_document(previous);
    HKE_update_remote_open_button();
  } else {
    made->KOTN_update_window_title();
    owner->HKE_fit_view_to_document(made);
    owner->HKE_refresh_document_view(made);
    made->KOTN_inspect_selection();
  }
  KOT_check_transfer(nullptr);
  account_process_events(user_facility, made, 2);
  return state == HKE_OPERATION_IDLE ? 1 : 0;
}

void HKE_Document_Open_Operation::HKE_compose_report_title_message_button(const HKE_Progress_Report &report,
                                                                          KOF_String *title, KOF_String *message,
                                                                          KOF_String *button) {
  const std::string a = std::to_string(report.attempts), s = std::to_string(HKE_shown_seconds(report.elapsed));
  std::string t = "Please Wait", m, b = "Wait";
  if (report.with_record && report.failed) {
    t = "Error";
    b = "Error";
    m = "An error occurred at attempt " + a + " at " + s +
        (state == HKE_OPERATION_OPEN_FAILED ? " seconds. The document needs to be reverted." : " seconds.");
  } else if (report.with_record && report.bytes) {
    m = "It is taking a little time to retrieve the document. Please wait. Attempted " + a + " times in " + s +
        " seconds with " + std::to_string(report.bytes) + " bytes received.";
  } else if (report.with_record) {
    m = "Retrieving the document with " + a + " attempts in " + s + " seconds so far.";
  } else if (report.failed) {
    b = "Error";
    m = "An error occurred while retrieving the document at " + s + " seconds." +
        (document_to_show ? "" : " The document needs to be reverted.");
  } else if (document_to_show) {
    b = "Show";
    m = "Retrieved the document in " + s + " seconds. Select Show to show the retrieved document.";
  } else {
    b = "Finished";
    m = "Retrieved the document in " + s + " seconds.";
  }
  if (title && report.with_record) account_set(title, t);
  account_set(message, m);
  account_set(button, b);
}

// ---------------------------------------------------------------------------
// HKE_Document_Save_Operation

ZQ_DEFINE_CLASS(HKE_Document_Save_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Save_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  registry->KOI_register_component_length_outlet_target_action("local_save_button", 17, &local_save_button, this,
                                                               ZQ_SEL("HKE_local_save_pressed:"));
  registry->KOI_register_component_length_outlet_target_action("remote_save_button", 18, &remote_save_button, this,
                                                               ZQ_SEL("HKE_remote_save_pressed:"));
}

void HKE_Document_Save_Operation::HKE_update_local_save_button() {
  auto *button = dynamic_cast<KOI_Button *>(local_save_button);
  if (!button || !owner) return;
  auto *field = dynamic_cast<KOI_Control *>(local_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  auto *current = dynamic_cast<KOT_Document *>(document);
  const char32_t *title = U"Save As";
  uint8_t enabled = 1;
  if (name.empty()) {
    title = U"Save";
    enabled = 0;
  } else if (current && current->get_KOTN_has_saved_path() && current->get_KOTN_document_folder() &&
             owner->local_book_path(name) == account_text(current->get_KOTN_document_folder()->get_KOF_path())) {
    title = U"Save";
    enabled = current->get_KOTN_is_changed();
  }
  ZQ_Ref<KOF_Widestring> text(account_new_widestring(title));
  button->KOI_update_to_title_widestring(text.get());
  button->set_KOI_is_enabled(enabled);
}

void HKE_Document_Save_Operation::HKE_update_remote_save_button() {
  auto *button = dynamic_cast<KOI_Button *>(remote_save_button);
  if (!button || !owner) return;
  auto *field = dynamic_cast<KOI_Control *>(remote_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  const bool same = transfer && name == account_text(transfer->get_KOT_document_name());
  auto *current = dynamic_cast<KOT_Document *>(document);
  const bool changed = current && current->get_KOTN_is_changed();
  ZQ_Ref<KOF_Widestring> text(account_new_widestring(same ? U"Save" : U"Save As"));
  button->KOI_update_to_title_widestring(text.get());
  button->set_KOI_is_enabled(owner->HKE_is_logged_in() && !name.empty() && (!same || changed) ? 1 : 0);
}

uint8_t HKE_Document_Save_Operation::HKE_check_local_save() {
  auto *field = dynamic_cast<KOI_Control *>(local_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  const char *message = nullptr;
  bool login_button = false;
  if (current && !current->get_KOTN_has_saved_path() && folder && folder->get_KOF_exists())
    message = "Can not overwrite an existing document. Change the document file name to save.";
  else if (name.empty())
    message = "The document file name must not be empty.";
  else if (!KOF_is_confined_name(name))
    message = "The document file name must be a single name without path separators.";
  else if (transfer && transfer->get_KOT_on_server() && owner && !owner->HKE_is_logged_in()) {
    message = "You must be logged in before a document can be saved remotely. Either login or deselect the Does Save "
              "To Server option.";
    login_button = true;
  }
  if (!message) return 1;
  ZQ_Ref<KOF_String> title(account_string("Document Check")), text(account_string(message)), ok(account_string("OK"));
  ZQ_Ref<KOF_String> login(login_button ? KOF_new_string(account_utf8_of(U"Login (\u2318l)")) : nullptr);
  HKE_run_alert_message_first_second(title.get(), text.get(), ok.get(), login.get());
  return 0;
}

uint8_t HKE_Document_Save_Operation::HKE_check_remote_save() {
  auto *field = dynamic_cast<KOI_Control *>(remote_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  const char *message = nullptr;
  if (name.empty())
    message = "The document file name must not be empty.";
  else if (!KOF_is_confined_name(name))
    message = "The document file name must be a single name without path separators.";
  else if (!owner || !owner->HKE_is_logged_in())
    message = "You must be logged in before a document can be saved remotely.";
  if (!message) return 1;
  ZQ_Ref<KOF_String> title(account_string("Remote Document Check")), text(account_string(message));
  ZQ_Ref<KOF_String> ok(account_string("OK"));
  HKE_run_alert_message_first_second(title.get(), text.get(), ok.get(), nullptr);
  return 0;
}

void HKE_Document_Save_Operation::HKE_local_save_pressed(ZQ_Root *sender) {
  pressed_button = 1;
  if (transfer && transfer->get_KOT_on_server()) {
    HKE_perform_save(sender);
    if (owner) {
      owner->HKE_update_local_name_field();
      owner->HKE_update_remote_name_field();
    }
    return;
  }
  HKE_save_local_document(sender);
  if (owner) owner->HKE_update_local_name_field();
}

void HKE_Document_Save_Operation::HKE_remote_save_pressed(ZQ_Root *sender) {
  pressed_button = 2;
  HKE_perform_save(sender);
  if (owner) owner->HKE_update_remote_name_field();
}

uint8_t HKE_Document_Save_Operation::HKE_perform_save(ZQ_Root *) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  if (!owner || !current || !transfer || (pressed_button != 1 && pressed_button != 2)) return 0;
  const bool remote = pressed_button == 2;
  ZQ_Root *anchor = remote ? remote_save_button : local_save_button;
  auto *field = dynamic_cast<KOI_Control *>(remote ? remote_name_field : local_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  if (remote) {
    transfer->on_server = 1;
    if (!HKE_check_remote_save()) return 0;
  }
  const bool to_server = remote || transfer->get_KOT_on_server();
  ZQ_Ref<KOF_String> name_string(KOF_new_string(name));
  const uint8_t named = owner->HKE_set_folder_to_local_name(name_string.get());
  if (!remote && !HKE_check_local_save()) return 0;
  // Past the checks the name is a single name: it becomes a path in the
  // local store and the book's name on the server.
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!named || !folder || !KOF_is_confined_name(name)) return 0;
  if (to_server) owner->HKE_copy_login_to_transfer(transfer);
  const bool new_name = name != account_text(transfer->get_KOT_document_name());
  if (new_name) transfer->get_KOT_document_name()->KOF_string_copy_from(name_string.get());
  auto *connection = dynamic_cast<KOT_Page_View_Server_Connection *>(current->get_KOTN_server_connection());
  if (to_server) {
    if (!connection) {
      // The document's own connection from now on: its folder's file
      // operations travel to the account.
      connection = (new KOT_Page_View_Server_Connection)->KOF_init();
      current->set_KOTN_server_connection(connection);
      KOT_Document_Folder *own = current->get_KOTN_document_folder();
      if (own) {
        own->set_KOF_file_service(connection);
        connection->set_KOT_root_length(own->get_KOTN_book_path_length());
      }
      transfer->KOT_bind_connection_mode_user_facility(connection, KOT_SERVICE_AUTOMATIC,
                                                       account_binding_facility(user_facility, current));
    } else if (new_name) {
      connection->get_KOT_document_name()->KOF_string_copy_from(name_string.get());
    }
  }
  // The whole book is written: every page counts as changed.
  transfer->rewrite_all = 1;
  account_button_busy(anchor, U"Saving", true);
  account_process_events(user_facility, current, 0);
  const bool monitored = to_server && connection;
  if (monitored) {
    state = HKE_OPERATION_RUNNING;
    start_time = last_report = account_now();
    connection->KOT_begin_monitoring(this);
  }
  uint8_t written = 0;
  if (current->get_KOTN_has_saved_path() && !new_name) {
    written = current->KOTN_save_document();
  } else {
    current->KOTN_mark_changed_quietly();
    current->set_KOTN_has_saved_path(0);
    written = current->KOTN_write_document_to(folder->get_KOF_path());
    if (remote)
      owner->HKE_reload_remote_names();
    else
      owner->HKE_reload_local_names();
  }
  uint8_t saved = written;
  if (monitored) {
    state = connection->get_KOT_failed() || !written ? HKE_OPERATION_FAILED : HKE_OPERATION_IDLE;
    connection->KOT_end_monitoring();
    saved = 0;
    // Saved only once the server holds a graph document under the name.
    if (state == HKE_OPERATION_IDLE && owner->HKE_verify_remote_document_for_control(transfer, anchor)) {
      current->KOTN_mark_saved();
      saved = 1;
    } else {
      // The local part of the write may have gone through: the document
      // still counts as changed while the account's copy is not there.
      current->KOTN_mark_changed_quietly();
    }
    KOT_check_transfer(nullptr);
  }
  account_process_events(user_facility, current, 2);
  if (remote)
    HKE_update_remote_save_button();
  else
    HKE_update_local_save_button();
  return saved;
}

uint8_t HKE_Document_Save_Operation::HKE_save_local_document(ZQ_Root *) {
  auto *field = dynamic_cast<KOI_Control *>(local_name_field);
  ZQ_Ref<KOF_String> name(KOF_new_string(field ? account_text(field->KOI_utf8_string_value()) : std::string()));
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!owner || !current || !folder) return 0;
  owner->HKE_set_folder_to_local_name(name.get());
  if (!HKE_check_local_save()) return 0;
  const bool same_name = transfer && account_text(transfer->get_KOT_document_name()) == account_text(name.get());
  if (transfer && !same_name && transfer->get_KOT_document_name())
    transfer->get_KOT_document_name()->KOF_string_copy_from(name.get());
  if (transfer) transfer->rewrite_all = 1;
  if (current->get_KOTN_has_saved_path() && same_name) return current->KOTN_save_document();
  current->KOTN_mark_changed_quietly();
  current->set_KOTN_has_saved_path(0);
  const uint8_t written = current->KOTN_write_document_to(folder->get_KOF_path());
  owner->HKE_reload_local_names();
  return written;
}

void HKE_Document_Save_Operation::HKE_compose_report_title_message_button(const HKE_Progress_Report &report,
                                                                          KOF_String *title, KOF_String *message,
                                                                          KOF_String *button) {
  const std::string a = std::to_string(report.attempts), s = std::to_string(HKE_shown_seconds(report.elapsed));
  std::string t = "Please Wait", m, b = "Wait";
  if (report.with_record && report.failed) {
    t = "Error";
    b = "Error";
    m = "An error occurred at attempt " + a + " at " + s + " seconds.";
  } else if (report.with_record && report.bytes) {
    m = "It is taking a little time to save the document. Please wait. Attempted " + a + " times in " + s +
        " seconds with " + std::to_string(report.bytes) + " bytes sent.";
  } else if (report.with_record) {
    m = "Saving the document with " + a + " attempts in " + s + " seconds so far.";
  } else if (report.failed) {
    b = "Error";
    m = "An error occurred while saving the document at " + s + " seconds.";
  } else {
    b = "Finished";
    m = "Saved the document in " + s + " seconds.";
  }
  if (title && report.with_record) account_set(title, t);
  account_set(message, m);
  account_set(button, b);
}

// ---------------------------------------------------------------------------
// HKE_Document_Delete_Operation

ZQ_DEFINE_CLASS(HKE_Document_Delete_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Delete_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  registry->KOI_register_component_length_outlet_target_action("local_delete_button", 19, &local_delete_button, this,
                                                               ZQ_SEL("HKE_request_local_delete:"));
  registry->KOI_register_component_length_outlet_target_action("remote_delete_button", 20, &remote_delete_button, this,
                                                               ZQ_SEL("HKE_request_remote_delete:"));
}

void HKE_Document_Delete_Operation::HKE_update_local_delete_button() {
  if (auto *button = dynamic_cast<KOI_Control *>(local_delete_button))
    button->set_KOI_is_enabled(selected_local_name ? 1 : 0);
}

void HKE_Document_Delete_Operation::HKE_update_remote_delete_button() {
  if (auto *button = dynamic_cast<KOI_Control *>(remote_delete_button))
    button->set_KOI_is_enabled(selected_remote_name && owner && owner->HKE_is_logged_in() ? 1 : 0);
}

void HKE_Document_Delete_Operation::HKE_request_local_delete(ZQ_Root *) {
  if (!selected_local_name || !local_name || !owner) return;
  const std::string name = account_text(local_name);
  auto *current_document = dynamic_cast<KOT_Document *>(document);
  KOT_Document_Folder *own = current_document ? current_document->get_KOTN_document_folder() : nullptr;
  const bool current = own && own->get_KOF_path() && !owner->local_book_path(name).empty() &&
                       owner->local_book_path(name) == account_text(own->get_KOF_path());
  ZQ_Ref<KOF_String> title(account_string(current ? "Delete Current Document" : "Delete Document"));
  ZQ_Ref<KOF_String> message(KOF_new_string(
      "Deleting the document named \"" + name + "\" from the local file system is irreversible." +
      (current ? " The document contents will be maintained so that you can rename the document as needed." : "")));
  ZQ_Ref<KOF_String> yes(account_string("Delete")), no(account_string("Cancel"));
  const uint32_t answer = HKE_run_alert_message_first_second(title.get(), message.get(), yes.get(), no.get());
  if (current)
    HKE_delete_current_answered(answer);
  else
    HKE_delete_other_answered(answer);
}

void HKE_Document_Delete_Operation::HKE_delete_current_answered(uint32_t answer) {
  if (answer != 1) return;
  HKE_delete_local_document(1);
  if (owner) owner->HKE_reload_local_names();
}

void HKE_Document_Delete_Operation::HKE_delete_other_answered(uint32_t answer) {
  if (answer != 1) return;
  HKE_delete_local_document(0);
  if (owner) owner->HKE_reload_local_names();
}

uint8_t HKE_Document_Delete_Operation::HKE_delete_local_document(uint8_t current) {
  if (!owner || !local_name || !owner->HKE_set_folder_to_local_name(local_name)) return 0;
  auto *folder = dynamic_cast<KOF_File *>(owner->get_HKE_target_folder());
  const std::string store = account_text(owner->get_HKE_local_store_directory());
  const std::string path = folder ? KOF_text(folder->get_KOF_path()) : std::string();
  if (store.empty() || path.empty()) return 0;
  // The book itself, not what a link there leads to; and only a book.
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  ZQ_Ref<KOF_String> book(KOF_new_string(path));
  if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(book.get(), 2) != KOT_BOOK_CHECK_IS_BOOK) return 0;
  // The confined path of the name under the store (a store reached through
  // a link inside it is refused as well).
  const std::string confined = KOF_confined_path(store, path.substr(path.rfind('/') + 1));
  if (confined.empty()) return 0;
  if (current) {
    // The open document keeps its contents and forgets the book it came from.
    if (auto *open_document = dynamic_cast<KOT_Document *>(document)) {
      if (!open_document->KOTN_move_book_to_backstore()) KOF_console_printf("Document backstore error.\n");
      open_document->KOTN_forget_saved_path();
    }
  }
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(confined), error);  // removes links, never follows them
  return error ? 0 : 1;
}

void HKE_Document_Delete_Operation::HKE_request_remote_delete(ZQ_Root *) {
  if (!selected_remote_name || !remote_name || !owner || !owner->HKE_is_logged_in()) return;
  const std::string name = account_text(remote_name);
  ZQ_Ref<KOF_String> title(account_string("Delete Remote Document"));
  ZQ_Ref<KOF_String> message(
      KOF_new_string("Deleting the document named \"" + name + "\" from the server is irreversible."));
  ZQ_Ref<KOF_String> yes(account_string("Delete")), no(account_string("Cancel"));
  HKE_delete_remote_answered(HKE_run_alert_message_first_second(title.get(), message.get(), yes.get(), no.get()));
}

void HKE_Document_Delete_Operation::HKE_delete_remote_answered(uint32_t answer) {
  if (answer != 1 || !owner) return;
  const uint8_t done = HKE_delete_remote_document();
  owner->HKE_reload_remote_names();
  if (!done) {
    ZQ_Ref<KOF_String> error_title(account_string("Delete Remote Document"));
    ZQ_Ref<KOF_String> error(account_string("Deleting failed, probably because the document does not exist.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(error_title.get(), error.get(), ok.get(), nullptr);
  }
}

uint8_t HKE_Document_Delete_Operation::HKE_delete_remote_document() {
  if (!remote_name || !remote_name->length) return 0;
  ZQ_Ref<KOF_String> operation(account_string("delete"));
  return HKE_send_remote_operation_document_new_name(operation.get(), remote_name, nullptr);
}

// ---------------------------------------------------------------------------
// HKE_Document_Rename_Operation

ZQ_DEFINE_CLASS(HKE_Document_Rename_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Rename_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  registry->KOI_register_component_length_outlet_target_action("local_rename_button", 19, &local_rename_button, this,
                                                               ZQ_SEL("HKE_request_local_rename:"));
  registry->KOI_register_component_length_outlet_target_action("remote_rename_button", 20, &remote_rename_button, this,
                                                               ZQ_SEL("HKE_request_remote_rename:"));
}

void HKE_Document_Rename_Operation::HKE_update_remote_rename_button() {
  if (auto *button = dynamic_cast<KOI_Control *>(remote_rename_button))
    button->set_KOI_is_enabled(selected_remote_name && owner && owner->HKE_is_logged_in() ? 1 : 0);
}

void HKE_Document_Rename_Operation::HKE_request_remote_rename(ZQ_Root *) {
  if (!selected_remote_name) return;
  // The enter-data panel comes with the inspector's selectors; its answer
  // arrives at KOT_enter_data_done:.
}

void HKE_Document_Rename_Operation::KOT_enter_data_done(ZQ_Root *text) {
  auto *wide = dynamic_cast<KOF_Widestring *>(text);
  if (!wide || !selected_remote_name || !owner) return;
  const std::u32string entered = account_u32_of(wide);
  if (entered == account_u32_of(selected_remote_name)) return;
  if (owner->HKE_index_of_remote_name(wide) >= 0) {
    ZQ_Ref<KOF_String> title(account_string("Already Exists"));
    ZQ_Ref<KOF_String> message(account_string("The new document name that you entered already exists."));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
    return;
  }
  ZQ_Ref<KOF_String> name(KOF_new_string(account_utf8_of(entered)));
  HKE_rename_remote_document(name.get());
}

uint8_t HKE_Document_Rename_Operation::HKE_rename_remote_document(KOF_String *new_name) {
  if (!selected_remote_name || !remote_name || !owner || !owner->HKE_is_logged_in() || !new_name) return 0;
  const bool current = transfer && account_text(transfer->get_KOT_document_name()) == account_text(remote_name);
  ZQ_Ref<KOF_String> operation(account_string("rename"));
  const uint8_t done = HKE_send_remote_operation_document_new_name(operation.get(), remote_name, new_name);
  if (!done) {
    ZQ_Ref<KOF_String> title(account_string("Rename"));
    ZQ_Ref<KOF_String> message(account_string("Renaming failed, probably because the new name is invalid.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
  } else if (current && transfer->get_KOT_document_name()) {
    transfer->get_KOT_document_name()->KOF_string_copy_from(new_name);
  }
  owner->HKE_reload_remote_names();
  owner->HKE_filter_remote_names(nullptr);
  return done;
}

// ---------------------------------------------------------------------------
// HKE_Graphic_View_Account_Editor

ZQ_DEFINE_CLASS(HKE_Graphic_View_Account_Editor, HKE_Editor, {}, {})

HKE_Graphic_View_Account_Editor *HKE_Graphic_View_Account_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                 uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  if (!lists) lists = new Lists;
  lists->shown_local = (new KOF_Widestring_List)->KOF_init();
  lists->shown_remote = (new KOF_Widestring_List)->KOF_init();
  target_folder = (new KOT_Document_Folder)->KOF_init();
  local_name = (new KOF_String)->KOF_init();
  remote_name = (new KOF_String)->KOF_init();
  local_store_directory = (new KOF_String)->KOF_init();
  remote_table_title = KOF_new_string("Saved Remote Document Files");
  local_table_source = (new HKE_Saved_Document_Files_Table)->KOF_init();
  remote_table_source = (new HKE_Saved_Document_Files_Table)->KOF_init();
  for (HKE_Saved_Document_Files_Table *source : {local_table_source, remote_table_source}) {
    source->set_HKE_edit_mode(2);
    source->set_HKE_editor(this);
  }
  local_table_source->set_HKE_source_owner(lists->shown_local);
  remote_table_source->set_HKE_source_owner(lists->shown_remote);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (user && user->kind == KOT_FACILITY_LOCAL) {
    const std::string documents = KOF_user_documents_folder();
    if (!documents.empty()) {
      const std::string store = documents + "/" + HKE_LOCAL_STORE_FOLDER;
      ZQ_Ref<KOF_String> path(KOF_new_string(store));
      set_HKE_local_store_directory(path.get());
    }
  }
  open_operation = static_cast<HKE_Document_Open_Operation *>((new HKE_Document_Open_Operation)->HKE_init_with_owner(this));
  save_operation = static_cast<HKE_Document_Save_Operation *>((new HKE_Document_Save_Operation)->HKE_init_with_owner(this));
  delete_operation = static_cast<HKE_Document_Delete_Operation *>(
      (new HKE_Document_Delete_Operation)->HKE_init_with_owner(this));
  rename_operation = static_cast<HKE_Document_Rename_Operation *>(
      (new HKE_Document_Rename_Operation)->HKE_init_with_owner(this));
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)}) {
    operation->set_HKE_target_folder(target_folder);
    operation->set_HKE_local_name(local_name);
    operation->set_HKE_remote_name(remote_name);
  }
  return this;
}

void HKE_Graphic_View_Account_Editor::set_HKE_local_store_directory(KOF_String *path) {
  account_set(local_store_directory, account_text(path));
  if (!path || !path->length) return;
  std::error_code error;
  std::filesystem::create_directories(account_text(path), error);
  if (error)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_init_with_user_facility:index:"), this, KOF_note("Can not make local backstore directory.\n"));
}

ZQ_Class *HKE_Graphic_View_Account_Editor::get_KOT_edited_class() {
  ZQ_Class *cls = KOF_class_from_name("HK_Graphic_View_Master");
  return cls ? cls : HKE_Editor::get_KOT_edited_class();
}

KOF_String *HKE_Graphic_View_Account_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Account_Overview");
  return name;
}

void HKE_Graphic_View_Account_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  struct Tab {
    const char *layout;
    uint32_t group;
    const char *title;
    const char *fill;
  };
  const bool desktop = facility && facility->kind == KOT_FACILITY_LOCAL;
  const Tab desktop_tabs[] = {{"HKFE_Graphic_View_Account_Local", 1, "Local", "HKE_show_local_tab"},
                              {"HKFE_Graphic_View_Account_Server", 1, "Cloud", "HKE_show_cloud_tab"},
                              {"HKFE_Graphic_View_Account_Tools", 0, "Tools", "HKE_show_tools_tab"}};
  const Tab server_tabs[] = {{"HKFE_Graphic_View_Account_Server", 1, nullptr, "HKE_show_cloud_tab"}};
  std::vector<Tab> tabs(desktop ? std::begin(desktop_tabs) : std::begin(server_tabs),
                        desktop ? std::end(desktop_tabs) : std::end(server_tabs));
  for (const Tab &tab : tabs) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(tab.layout));
    ZQ_Ref<KOF_Widestring> title(tab.title ? (new KOF_Widestring)->KOF_init_from_utf8(tab.title) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), tab.group, title.get(),
                                                    KOF_selector_from_name(tab.fill));
  }
  host->HKE_install_tabs();
}

void HKE_Graphic_View_Account_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  if (HKE_Editor_Control_Registry *registry = control_registry) {
    struct Binding {
      const char *name;
      ZQ_Root **outlet;
      const char *action;
    } const bindings[] = {
        {"does_save_to_server_button", &server_flag_button, "HKE_server_flag_changed:"},
        {"local_auto_save_button", &local_auto_save_button, "HKE_auto_save_changed:"},
        {"local_document_name_text_field", &local_name_field, "HKE_local_name_typed:"},
        {"remote_document_name_text_field", &remote_name_field, "HKE_remote_name_typed:"},
        {"remote_auto_save_button", &remote_auto_save_button, "HKE_auto_save_changed:"},
        {"show_local_store_button", &show_local_store_button, "HKE_show_local_store:"},
        {"local_name_table", &local_name_table, nullptr},
        {"remote_name_table", &remote_name_table, nullptr},
    };
    for (const Binding &b : bindings)
      registry->KOI_register_component_length_outlet_action(
          b.name, uint32_t(std::char_traits<char>::length(b.name)), b.outlet,
          b.action ? KOF_selector_from_name(b.action) : nullptr);
    // The tables' companions, bound without outlet or action.
    for (const char *table : {"local_name_table", "remote_name_table"})
      for (const char *suffix : {"_vertical_slider", "_vertical_text_field", "_vertical_stepper", "_horizontal_slider",
                                 "_horizontal_text_field", "_horizontal_stepper", "_edit_menu_pub"}) {
        const std::string name = std::string(table) + suffix;
        registry->KOI_register_component_length_outlet_action(name.c_str(), uint32_t(name.size()), nullptr, nullptr);
      }
  }
  open_operation->HKE_bind_controls();
  save_operation->HKE_bind_controls();
  delete_operation->HKE_bind_controls();
  rename_operation->HKE_bind_controls();
  save_operation->set_HKE_local_name_field(local_name_field);
  save_operation->set_HKE_server_flag_button(server_flag_button);
  save_operation->set_HKE_remote_name_field(remote_name_field);
  rename_operation->set_HKE_remote_name_field(remote_name_field);
  field_update_suppressed = 0;
}

void HKE_Graphic_View_Account_Editor::set_HKE_transfer(KOT_Server_Transfer *value) {
  transfer = value;
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)})
    operation->set_HKE_transfer(value);
}

void HKE_Graphic_View_Account_Editor::set_HKE_document(ZQ_Root *document) {
  set_HKE_edited_document(document);
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)})
    operation->set_HKE_document(document);
}

void HKE_Graphic_View_Account_Editor::HKE_update_local_name_field() {
  // The saved book's name: the last component of the document folder's
  // path without its extension.
  std::string name;
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  if (document && document->get_KOTN_has_saved_path() && folder && folder->get_KOF_path()) {
    name = account_text(folder->get_KOF_path());
    while (!name.empty() && name.back() == '/') name.pop_back();
    name = name.substr(name.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
  }
  lists->current_name = account_u32_from_utf8(name);
  if (auto *field = dynamic_cast<KOI_Control *>(local_name_field)) {
    ZQ_Ref<KOF_String> shown(KOF_new_string(name));
    field->KOI_update_to_string_value(shown.get());
  }
}

std::string HKE_Graphic_View_Account_Editor::book_extension() {
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *manager = user ? dynamic_cast<KOT_Document_Manager_Interface *>(user->get_KOT_document_manager()) : nullptr;
  KOF_String *extension = manager ? manager->get_KOTN_document_extension() : nullptr;
  return extension && extension->length ? account_text(extension) : std::string("zqibook");
}

uint8_t HKE_Graphic_View_Account_Editor::HKE_set_folder_to_local_name(KOF_String *name) {
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!folder) return 0;
  const std::string text = account_text(name);
  const std::string store = account_text(local_store_directory);
  if (store.empty() || !KOF_is_confined_name(text)) {
    // No path, and nothing left of the last one's attributes.
    folder->KOF_invalidate();
    return 0;
  }
  folder->KOF_set_path_text(local_book_path(text).c_str());
  folder->KOF_refresh_attributes();
  return 1;
}

std::string HKE_Graphic_View_Account_Editor::local_book_path(const std::string &name) {
  const std::string store = account_text(local_store_directory);
  if (store.empty() || !KOF_is_confined_name(name)) return std::string();
  return store + "/" + name + "." + book_extension();
}

void HKE_Graphic_View_Account_Editor::HKE_reload_local_names() {
  lists->local.clear();
  const std::string store = account_text(local_store_directory);
  const std::string suffix = "." + book_extension();
  std::error_code error;
  if (!store.empty()) {
    for (std::filesystem::directory_iterator it(store, error), end; !error && it != end; it.increment(error)) {
      const std::string entry = it->path().filename().string();
      if (entry == "." || entry == ".." || entry.size() <= suffix.size() ||
          entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      // Links are not followed: only real book folders of the store count.
      if (it->is_symlink(error) || !it->is_directory(error)) continue;
      ZQ_Ref<KOF_String> path(KOF_new_string(it->path().string()));
      if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(path.get(), 2) != KOT_BOOK_CHECK_IS_BOOK) continue;
      const std::string name = entry.substr(0, entry.size() - suffix.size());
      if (KOF_is_confined_name(name)) lists->local.push_back(account_u32_from_utf8(name));
    }
    if (error) KOF_console_printf("Can not access path: %s\n", store.c_str());
  }
  account_sort(lists->local);
  filter(false, nullptr);
}

uint8_t HKE_Graphic_View_Account_Editor::HKE_is_logged_in() {
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  return state && state->get_KOT_is_logged_in() ? 1 : 0;
}

KOT_Page_View_Server_Connection *HKE_Graphic_View_Account_Editor::HKE_connection() {
  if (server_connection) return server_connection;
  auto *edit = dynamic_cast<KOT_Edit_Object *>(account_application_login(get_KOT_user_facility()));
  ZQ_Root *connection = nullptr;
  if (edit && KOT_send_for(edit, "get_KOT_server_connection", '@', &connection))
    return dynamic_cast<KOT_Page_View_Server_Connection *>(connection);
  return nullptr;
}

void HKE_Graphic_View_Account_Editor::HKE_reload_remote_names() {
  lists->remote.clear();
  if (!HKE_is_logged_in()) {
    account_set(remote_table_title, "Login To See Document File Names");
    filter(true, nullptr);
    return;
  }
  account_set(remote_table_title, "Saved Remote Document Files");
  if (KOT_Page_View_Server_Connection *connection = HKE_connection()) {
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    if (KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY)) {
      request->KOT_add_field_value({"operation", 9}, {"list", 4});
      request->KOT_end_body();
      const std::string reply = account_exchange(connection);
      if (!reply.empty()) {
        ZQ_Ref<KOF_String> bytes(KOF_new_string(reply));
        ZQ_Ref<KOF_String_List> read(HKE_new_name_list_from_reply_facility(bytes.get(), get_KOT_user_facility()));
        if (KOF_String_List *names = read.get()) {
          for (uint32_t i = 0; i < names->get_KOF_length(); ++i) {
            const std::string name = account_text(names->KOF_string_list_element_at_index(i));
            // A name the server gives is used in paths and requests: only
            // single names are listed.
            if (KOF_is_confined_name(name)) lists->remote.push_back(account_u32_from_utf8(name));
          }
        }
      }
    }
  }
  account_sort(lists->remote);
  filter(true, nullptr);
}

KOF_String_List *HKE_Graphic_View_Account_Editor::HKE_new_name_list_from_reply_facility(KOF_String *reply,
                                                                                      ZQ_Root *facility) {
  if (!reply || !reply->length) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                      account_options(facility)));
  ZQ_Root *read =
      coder->KOT_decode_root_object_of_class_from_string(nullptr, KOF_String_List::KOF_class_record(), reply);
  if (read && read->get_KOF_class() == KOF_String_List::KOF_class_record()) return static_cast<KOF_String_List *>(read);
  if (read) read->KOF_release();
  return nullptr;
}

uint8_t HKE_Graphic_View_Account_Editor::HKE_name_contains(KOF_Widestring *name, KOF_Widestring *text) {
  const std::u32string folded_text = account_fold(account_u32_of(text));
  if (folded_text.empty()) return 1;
  return account_fold(account_u32_of(name)).find(folded_text) != std::u32string::npos ? 1 : 0;
}

uint32_t HKE_Graphic_View_Account_Editor::HKE_compare_name_with(KOF_Widestring *first, KOF_Widestring *second) {
  const int order = account_compare(account_u32_of(first), account_u32_of(second));
  return order < 0 ? 2 : (order > 0 ? 3 : 1);
}

void HKE_Graphic_View_Account_Editor::filter(bool remote, const std::u32string *text) {
  const std::vector<std::u32string> &all = remote ? lists->remote : lists->local;
  std::vector<std::u32string> &shown = remote ? lists->filtered_remote : lists->filtered_local;
  shown.clear();
  const std::u32string folded = text ? account_fold(*text) : std::u32string();
  for (const std::u32string &name : all)
    if (folded.empty() || account_fold(name).find(folded) != std::u32string::npos) shown.push_back(name);
  KOF_Widestring_List *list = remote ? lists->shown_remote : lists->shown_local;
  list->KOF_remove_all_elements();
  for (const std::u32string &name : shown) {
    ZQ_Ref<KOF_Widestring> wide(account_new_widestring(name));
    list->KOF_widestring_list_append_element(wide.get());
  }
  // The selection follows the current name when it is still shown.
  int32_t row = -1;
  for (size_t i = 0; i < shown.size(); ++i)
    if (!lists->current_name.empty() && account_compare(shown[i], lists->current_name) == 0) row = int32_t(i);
  select_row(remote, row);
}

void HKE_Graphic_View_Account_Editor::HKE_filter_local_names(KOF_Widestring *text) {
  const std::u32string search = account_u32_of(text);
  filter(false, text ? &search : nullptr);
}

void HKE_Graphic_View_Account_Editor::HKE_filter_remote_names(KOF_Widestring *text) {
  const std::u32string search = account_u32_of(text);
  filter(true, text ? &search : nullptr);
}

int32_t HKE_Graphic_View_Account_Editor::HKE_index_of_local_name(KOF_Widestring *name) {
  const std::u32string wanted = account_u32_of(name);
  for (size_t i = 0; i < lists->filtered_local.size(); ++i)
    if (account_compare(lists->filtered_local[i], wanted) == 0) return int32_t(i);
  return -1;
}

int32_t HKE_Graphic_View_Account_Editor::HKE_index_of_remote_name(KOF_Widestring *name) {
  const std::u32string wanted = account_u32_of(name);
  for (size_t i = 0; i < lists->remote.size(); ++i)
    if (account_compare(lists->remote[i], wanted) == 0) return int32_t(i);
  return -1;
}

uint32_t HKE_Graphic_View_Account_Editor::get_HKE_filtered_local_count() { return uint32_t(lists->filtered_local.size()); }
uint32_t HKE_Graphic_View_Account_Editor::get_HKE_filtered_remote_count() {
  return uint32_t(lists->filtered_remote.size());
}
uint32_t HKE_Graphic_View_Account_Editor::get_HKE_remote_count() { return uint32_t(lists->remote.size()); }

KOF_Widestring *HKE_Graphic_View_Account_Editor::HKE_new_filtered_local_name_at(uint32_t index) {
  return index < lists->filtered_local.size() ? account_new_widestring(lists->filtered_local[index]) : nullptr;
}

KOF_Widestring *HKE_Graphic_View_Account_Editor::HKE_new_filtered_remote_name_at(uint32_t index) {
  return index < lists->filtered_remote.size() ? account_new_widestring(lists->filtered_remote[index]) : nullptr;
}

void HKE_Graphic_View_Account_Editor::select_row(bool remote, int32_t row) {
  KOF_Widestring_List *list = remote ? lists->shown_remote : lists->shown_local;
  KOF_Widestring *selected =
      row >= 0 && uint32_t(row) < list->get_KOF_length() ? list->KOF_widestring_list_element_at_index(uint32_t(row))
                                                          : nullptr;
  (remote ? lists->selected_remote : lists->selected_local) = selected ? row : -1;
  KOF_String *name = remote ? remote_name : local_name;
  account_set(name, selected ? account_utf8_of(account_u32_of(selected)) : std::string());
  if (selected && !field_update_suppressed) {
    if (auto *field = dynamic_cast<KOI_Control *>(remote ? remote_name_field : local_name_field))
      field->KOI_update_to_string_value(name);
  }
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)}) {
    if (remote)
      operation->set_HKE_selected_remote_name(selected);
    else
      operation->set_HKE_selected_local_name(selected);
  }
  if (remote) {
    open_operation->HKE_update_remote_open_button();
    save_operation->HKE_update_remote_save_button();
    delete_operation->HKE_update_remote_delete_button();
    rename_operation->HKE_update_remote_rename_button();
  } else {
    open_operation->HKE_update_local_open_button();
    save_operation->HKE_update_local_save_button();
    delete_operation->HKE_update_local_delete_button();
  }
}

void HKE_Graphic_View_Account_Editor::HKE_table_selection_changed(ZQ_Root *behavior) {
  ZQ_Root *data = nullptr;
  uint32_t row = 0xFFFFFFFFu;
  if (!behavior || !KOT_send_for(behavior, "get_HK_table_data", '@', &data)) return;
  if (!KOT_send_for(behavior, "get_HK_selected_row", 'I', &row)) row = 0xFFFFFFFFu;
  const int32_t index = row == 0xFFFFFFFFu || row > 0x7FFFFFFFu ? -1 : int32_t(row);
  if (data && data == static_cast<ZQ_Root *>(local_table_source))
    select_row(false, index);
  else if (data && data == static_cast<ZQ_Root *>(remote_table_source))
    select_row(true, index);
}

void HKE_Graphic_View_Account_Editor::HKE_select_local_row(int32_t row) { select_row(false, row); }
void HKE_Graphic_View_Account_Editor::HKE_select_remote_row(int32_t row) { select_row(true, row); }

void HKE_Graphic_View_Account_Editor::HKE_local_name_typed(ZQ_Root *sender) {
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : local_name_field);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  lists->current_name = account_u32_of(text);
  field_update_suppressed = 1;
  HKE_filter_local_names(text);
  field_update_suppressed = 0;
}

void HKE_Graphic_View_Account_Editor::HKE_remote_name_typed(ZQ_Root *sender) {
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : remote_name_field);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  lists->current_name = account_u32_of(text);
  field_update_suppressed = 1;
  HKE_filter_remote_names(text);
  field_update_suppressed = 0;
  rename_operation->HKE_update_remote_rename_button();
}

void HKE_Graphic_View_Account_Editor::HKE_show_local_tab() { HKE_reload_local_names(); }

void HKE_Graphic_View_Account_Editor::HKE_show_cloud_tab() {
  HKE_update_remote_name_field();
  HKE_reload_remote_names();
}

void HKE_Graphic_View_Account_Editor::HKE_show_tools_tab() {
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (auto *button = dynamic_cast<KOI_Control *>(show_local_store_button))
    button->set_KOI_is_enabled(user && user->kind == KOT_FACILITY_LOCAL ? 1 : 0);
}

void HKE_Graphic_View_Account_Editor::HKE_update_remote_name_field() {
  const uint8_t logged_in = HKE_is_logged_in();
  lists->current_name = logged_in && transfer ? account_u32_from_utf8(account_text(transfer->get_KOT_document_name()))
                                              : std::u32string();
  auto *field = dynamic_cast<KOI_Control *>(remote_name_field);
  if (!field) return;
  ZQ_Ref<KOF_String> shown(KOF_new_string(account_utf8_of(lists->current_name)));
  field->KOI_update_to_string_value(shown.get());
  if (field->get_KOI_is_enabled() != logged_in) {
    if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field)) {
      ZQ_Ref<KOF_Widestring> placeholder(wide_placeholder(logged_in));
      text_field->KOI_update_to_placeholder_widestring(placeholder.get());
    }
    field->set_KOI_is_enabled(logged_in);
  }
}

void HKE_Graphic_View_Account_Editor::HKE_update_server_flag_button() {
  if (auto *button = dynamic_cast<KOI_Button *>(server_flag_button))
    button->set_KOI_state(transfer ? transfer->get_KOT_on_server() : 0);
}

void HKE_Graphic_View_Account_Editor::HKE_update_local_auto_save_button() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (auto *button = dynamic_cast<KOI_Button *>(local_auto_save_button))
    button->set_KOI_state(document ? document->get_KOTN_does_auto_save() : 0);
}

void HKE_Graphic_View_Account_Editor::HKE_update_remote_auto_save_button() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (auto *button = dynamic_cast<KOI_Button *>(remote_auto_save_button)) {
    button->set_KOI_state(document ? document->get_KOTN_does_auto_save() : 0);
    button->set_KOI_is_enabled(HKE_is_logged_in());
  }
}

uint32_t HKE_Graphic_View_Account_Editor::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                             KOF_String *first, KOF_String *second) {
  if (!last_alert_title) last_alert_title = (new KOF_String)->KOF_init();
  last_alert_title->KOF_string_copy_from(title);
  return KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, first, second, nullptr);
}

void HKE_Graphic_View_Account_Editor::HKE_server_flag_changed(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : server_flag_button);
  if (!button || !transfer) return;
  const uint8_t auto_save = document ? document->get_KOTN_does_auto_save() : 0;
  transfer->on_server = button->get_KOI_state() ? 1 : 0;
  transfer->rewrite_all = 1;
  if (document) document->KOTN_mark_changed();
  if (auto_save) HKE_confirm_auto_save(local_auto_save_button);
}

void HKE_Graphic_View_Account_Editor::HKE_auto_save_changed(ZQ_Root *sender) {
  auto *button = dynamic_cast<KOI_Button *>(sender);
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!button) return;
  if (button->get_KOI_state()) {
    HKE_confirm_auto_save(button);
  } else if (document) {
    document->set_KOTN_does_auto_save(0);
    document->KOTN_mark_changed();
  }
}

void HKE_Graphic_View_Account_Editor::HKE_confirm_auto_save(ZQ_Root *control) {
  auto *button = dynamic_cast<KOI_Button *>(control);
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!button || !document) return;
  const uint8_t on = button->get_KOI_state() ? 1 : 0;
  if (transfer && transfer->get_KOT_on_server()) {
    if (on) {
      auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
      const bool desktop = !user || user->kind == KOT_FACILITY_LOCAL;
      ZQ_Ref<KOF_String> title(account_string(desktop ? "Server Flags" : "Cloud Auto Save"));
      ZQ_Ref<KOF_String> message(account_string(
          desktop ? "Autosaving while also saving to the server may introduce too much network latency (be slow) "
                    "unless the server is on your local network. Consider turning off one of these options."
                  : "Autosaving to the server may introduce too much network latency (be slow) unless the server is "
                    "on your local network. Consider turning off this auto save feature."));
      ZQ_Ref<KOF_String> keep(account_string("Autosave")), revert(account_string("Revert"));
      questioned_button = button;
      HKE_auto_save_answered(HKE_run_alert_message_first_second(title.get(), message.get(), keep.get(), revert.get()));
    } else if (!HKE_is_logged_in()) {
      ZQ_Ref<KOF_String> title(account_string("Login"));
      ZQ_Ref<KOF_String> message(account_string("Saving to the server will not be performed until you login. Please login."));
      ZQ_Ref<KOF_String> ok(account_string("OK"));
      ZQ_Ref<KOF_String> login(KOF_new_string(account_utf8_of(U"Login (\u2318l)")));
      HKE_login_alert_answered(HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), login.get()));
    }
    return;
  }
  if (on != document->get_KOTN_does_auto_save()) {
    document->set_KOTN_does_auto_save(on);
    document->KOTN_mark_changed();
    document->KOTN_save_document();
  }
}

void HKE_Graphic_View_Account_Editor::HKE_auto_save_answered(uint32_t answer) {
  auto *button = dynamic_cast<KOI_Button *>(questioned_button);
  questioned_button = nullptr;
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (answer == 2) {
    // Only the button goes back: the document keeps its flag.
    if (button) button->set_KOI_state(0);
    return;
  }
  if (!document) return;
  document->set_KOTN_does_auto_save(1);
  document->KOTN_mark_changed();
  document->KOTN_save_document();
}

void HKE_Graphic_View_Account_Editor::HKE_login_alert_answered(uint32_t answer) {
  if (answer != 2) return;
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(state)) {
    edit->set_KOT_inspector_page(KOT_APPLICATION_PAGE_LOGIN);
    edit->KOT_show_in_inspector(nullptr);
  }
}

void HKE_Graphic_View_Account_Editor::HKE_show_local_store(ZQ_Root *) {
  if (local_store_directory && local_store_directory->length)
    KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_reveal_in_file_viewer(local_store_directory);
}

void HKE_Graphic_View_Account_Editor::HKE_copy_login_to_transfer(KOT_Server_Transfer *record) {
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  if (!record || !state || !state->get_KOT_is_logged_in()) return;
  auto copy = [](KOF_String *target, KOF_String *value) {
    if (!target) return;
    if (value)
      target->KOF_string_copy_from(value);
    else
      target->set_KOF_length(0);
  };
  copy(record->get_KOT_login_user_name(), state->get_KOT_login_user_name());
  copy(record->get_KOT_login_password(), state->get_KOT_login_password());
  copy(record->get_KOT_account_user_name(), state->get_KOT_request_user_name());
  copy(record->get_KOT_account_password(), state->get_KOT_request_password());
  copy(record->get_KOT_token(), state->get_KOT_request_token());
  copy(record->get_KOT_host(), state->get_KOT_host());
  copy(record->get_KOT_socket_address(), state->get_KOT_socket_address());
  record->connection_type = state->get_KOT_connection_type();
  record->rewrite_all = 1;
}

void HKE_Graphic_View_Account_Editor::HKE_fit_view_to_document(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  if (!view) return;
  KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer();
  const KOT_Rectangle rectangle = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  auto *layer = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  KOT_Page_Swapping_Layer *swapping = view->get_KOT_page_swapping_layer();
  if (auto *host = dynamic_cast<KOI_View *>(view->get_KOT_page_layer() ? view->get_KOT_page_layer()->get_KOT_host_view()
                                                                        : nullptr)) {
    // The host view follows the document's size, not the other way round.
    const uint8_t tracking = swapping ? swapping->tracks_view_size : 0;
    if (swapping) swapping->tracks_view_size = 0;
    host->KOI_update_to_frame_size(rectangle.maximum.x - rectangle.minimum.x, rectangle.maximum.y - rectangle.minimum.y);
    if (swapping) swapping->tracks_view_size = tracking;
  }
  if (!layer) return;
  if (HK_Magnification_Layer *magnification = layer->get_HK_magnification())
    magnification->HK_set_magnification_remember(1.0, 0);
  if (KOT_Graphic_Master *background = layer->get_HK_standard_background()) {
    if (KOT_Graphic_Source *source = background->get_KOT_source_part()) source->HK_set_frame(rectangle);
    if (KOT_Graphic_Draw *draw = background->get_HK_draw_part()) draw->HK_pull_source_data();
    if (KOT_Graphic_Edit *edit = background->get_KOT_edit_part()) edit->HK_end_change(1);
  }
  layer->KOT_display_all();
}

void HKE_Graphic_View_Account_Editor::HKE_refresh_document_view(ZQ_Root *document) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *view = current ? dynamic_cast<KOT_View_Master *>(current->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *layer = view ? view->get_KOT_page_layer() : nullptr;
  auto *host = layer ? dynamic_cast<KOI_View *>(layer->get_KOT_host_view()) : nullptr;
  if (!host) return;
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(host->KOI_enclosing_scroll_view())) {
    const KOT_Rectangle frame = host->get_KOI_frame();
    scroll->KOI_update_document_size(frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y);
    current->KOTN_window_did_resize();
    layer->KOT_center_on_point(KOT_Point{0, 0});
    return;
  }
  host->KOI_display();
}

uint8_t HKE_Graphic_View_Account_Editor::HKE_reply_is_graph_document_facility(KOF_String *reply, ZQ_Root *facility) {
  if (!reply || !reply->length) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                      account_options(facility)));
  coder->KOT_load_coder_data(reply);
  ZQ_Class *graph_document = KOF_class_from_name("HK_Graphic_Document");
  ZQ_Class *named = coder->KOT_root_object_class();
  return graph_document && named == graph_document ? 1 : 0;
}

uint8_t HKE_Graphic_View_Account_Editor::HKE_verify_remote_document_for_control(KOT_Server_Transfer *record,
                                                                               ZQ_Root *) {
  ZQ_Ref<KOF_String> ok(account_string("OK"));
  if (!HKE_is_logged_in()) {
    ZQ_Ref<KOF_String> title(account_string("Must Be Logged In"));
    ZQ_Ref<KOF_String> message(
        account_string("You must be logged into the cloud service before a document can be saved remotely."));
    save_operation->HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
    return 0;
  }
  KOT_Page_View_Server_Connection *connection = HKE_connection();
  KOF_String *name = record ? record->get_KOT_document_name() : nullptr;
  uint8_t verified = 0;
  if (connection && name && KOF_is_confined_name(account_text(name))) {
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    if (KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY)) {
      request->KOT_add_field_string({"document_name", 13}, name);
      request->KOT_add_field_value({"path", 4}, {"document.zqidefinition", 22});
      request->KOT_end_body();
      ZQ_Ref<KOF_String> reply(KOF_new_string(account_exchange(connection)));
      verified = HKE_reply_is_graph_document_facility(reply.get(), get_KOT_user_facility());
    }
  }
  if (verified) return 1;
  ZQ_Ref<KOF_String> support(KOT_new_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  ZQ_Ref<KOF_String> title(account_string("Document Verification"));
  ZQ_Ref<KOF_String> message(KOF_new_string(
      "The document did not verify (the account or document does not exist on the server). Please make sure you have "
      "established an account on the server and that the document exists. If the problem persists then please email " +
      account_text(support.get()) + "."));
  save_operation->HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
  return 0;
}

HKE_Graphic_View_Account_Editor::~HKE_Graphic_View_Account_Editor() {
  if (open_operation) open_operation->KOF_release();
  if (save_operation) save_operation->KOF_release();
  if (delete_operation) delete_operation->KOF_release();
  if (rename_operation) rename_operation->KOF_release();
  if (local_table_source) local_table_source->KOF_release();
  if (remote_table_source) remote_table_source->KOF_release();
  if (target_folder) target_folder->KOF_release();
  for (KOF_String *s : {local_name, remote_name, local_store_directory, remote_table_title, last_alert_title})
    if (s) s->KOF_release();
  if (lists) {
    if (lists->shown_local) lists->shown_local->KOF_release();
    if (lists->shown_remote) lists->shown_remote->KOF_release();
    delete lists;
  }
}

extern "C" void HKE_document_account_class_setup(int32_t) {}
