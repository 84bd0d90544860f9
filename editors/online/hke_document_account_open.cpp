// The account inspector's table of saved files, the base of its document
// operations (progress, transfer checks, remote requests, alerts) and the
// open operation, local and remote.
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
#include "toolkit/kit/kot_answer_callback.h"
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
#include "editors/online/hke_document_account_internal.h"

namespace {

// Actions the page-view browser front end takes after an open.
constexpr uint32_t HKE_FRONT_END_SHOW_RETRIEVED = 3;

// Pairs with the open that puts a remote book into a document of its own; an open that replaces
// the current document leaves HKE_FRONT_END_SHOW_RETRIEVED pending instead.
constexpr uint32_t HKE_FRONT_END_SHOW_SEPARATE = 8;

// The facility's kind; without one, the desktop's.
uint32_t account_facility_kind(ZQ_Root *facility) {
  // The cast gives null for a null facility as well as for one of another type, so callers pass
  // their facility unchecked and get the desktop's kind for both.
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  return user ? user->kind : uint32_t(KOT_FACILITY_LOCAL);
}

// The document's connection, or a new one that becomes its connection and
// its folder's file service, bound once to the transfer so that it carries
// the login and can be monitored.
KOT_Page_View_Server_Connection *account_document_connection(KOT_Document *document, KOT_Server_Transfer *record,
                                                             ZQ_Root *facility) {
  // An existing connection comes back as it is: neither the record nor the facility is bound to it
  // again, so a changed name has to be copied to the connection by the caller, as both remote
  // opens do.
  if (auto *existing = dynamic_cast<KOT_Page_View_Server_Connection *>(document->get_KOTN_server_connection()))
    return existing;
  auto *made = (new KOT_Page_View_Server_Connection)->KOF_init();
  document->set_KOTN_server_connection(made);  // the document's from now on
  // A document without a folder still gets its connection. With a folder, the connection also
  // takes the length of the folder's book path as its root length.
  if (KOT_Document_Folder *folder = document->get_KOTN_document_folder()) {
    folder->set_KOF_file_service(made);
    made->set_KOT_root_length(folder->get_KOTN_book_path_length());
  }
  record->KOT_bind_connection_mode_user_facility(made, KOT_SERVICE_REMOTE, facility);
  record->KOT_unbind_connection();
  return made;
}

}  // namespace

// ---------------------------------------------------------------------------
// HKE_Saved_Document_Files_Table

ZQ_DEFINE_CLASS(HKE_Saved_Document_Files_Table, HKE_Strings_Table_Source, {}, {})

HKE_Saved_Document_Files_Table *HKE_Saved_Document_Files_Table::KOF_init() {
  // The base class initialises first, and whatever title is there afterwards is released before it
  // is replaced, since the table owns one reference to its title.
  HKE_Strings_Table_Source::KOF_init();
  if (title) title->KOF_release();
  title = (new KOF_Widestring)->KOF_init_from_utf8("Saved Document Files");
  set_HKE_edit_mode(0);
  return this;
}

// Replaces the title under the same ownership rule as KOF_init. The old title is released before
// the new one is built, so the text passed in must not point into storage the old title owns.
void account_set_table_title(HKE_Saved_Document_Files_Table *table, const char *utf8) {
  if (!table) return;
  if (table->title) table->title->KOF_release();
  table->title = (new KOF_Widestring)->KOF_init_from_utf8(utf8);
}

// The row count is read from the list at each call, so the table follows a list that grows or
// shrinks. Five names give HK_table_index(1, 5); no list at all gives a table of no rows.
uint64_t HKE_Saved_Document_Files_Table::get_HK_maximum_table_length() {
  // One column of as many rows as there are names (a table index).
  KOF_Widestring_List *list = get_HKE_source_owner();
  return HK_table_index(1, list ? list->get_KOF_length() : 0);
}

// Every row gets an empty instruction, whatever its index. The text is cleared rather than left
// alone, so a string the caller reuses doesn't carry over an earlier row's words.
void HKE_Saved_Document_Files_Table::HK_copy_instruction_into_for_table_index(KOF_Widestring *text, uint64_t) {
  if (text) text->set_KOF_length(0);
}

// ---------------------------------------------------------------------------
// HKE_Document_Operation

ZQ_DEFINE_CLASS(HKE_Document_Operation, ZQ_Root, {}, {})

HKE_Document_Operation *HKE_Document_Operation::HKE_init_with_owner(ZQ_Root *panel) {
  // An owner of another type becomes null here and leaves the facility and registry unset by this
  // call, which is why later methods test each of them before use. The three alert strings are
  // created only when absent, so a second call keeps the existing ones instead of dropping their
  // references.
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

// Rounds to the nearest second with halves going up: 2.4 shows as 2 and 2.5 as 3. The negated test
// also sends a negative or NaN time to 0, neither of which could be converted to an unsigned
// number.
uint32_t HKE_Document_Operation::HKE_shown_seconds(double elapsed) {
  if (!(elapsed > 0)) return 0;
  return uint32_t(std::floor(elapsed + 0.5));
}

// The base writes none of the three strings, so an operation that doesn't override this reports
// under the title KOT_check_transfer prepared and with the message and button text left from
// before.
void HKE_Document_Operation::HKE_compose_report_title_message_button(const HKE_Progress_Report &, KOF_String *,
                                                                     KOF_String *, KOF_String *) {}

// Serves two moments. With a record it reports on a transfer that is still running; with null it
// makes the closing report, which the opens ask for once monitoring has ended. It returns 1 on
// every path, so the result says nothing about success: that is held in state.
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
    // A failed packet is reported at once, without the one second wait below. An open with no
    // document_to_show was overwriting the current document, so it gets HKE_OPERATION_OPEN_FAILED,
    // the state whose message asks for a revert; other failures get the plain
    // HKE_OPERATION_FAILED.
    if (record->transfer_packet_type == 2000) {
      report.failed = 1;
      state = open && !shows_document ? HKE_OPERATION_OPEN_FAILED : HKE_OPERATION_FAILED;
    } else if (now - last_report <= 1.0) {
      // Limits running reports to one in more than a second. After a report at 10.0, calls at 10.4
      // and 11.0 end here, and one at 11.2 is reported and becomes the new last_report.
      return 1;
    }
  } else {
    // Here state must already be settled, because anything but idle counts as a failure,
    // HKE_OPERATION_RUNNING included. A success within one second passes without a notice, unless
    // a separate document is waiting to be shown.
    report.failed = state != HKE_OPERATION_IDLE;
    // The remote button gets its own title back whether or not a report is
    // shown.
    if (now - start_time <= 1.0 && !report.failed && !shows_document) return HKE_title_remote_button(nullptr);
    // A browser shows the retrieved document at once (nobody answers
    // "Show"): only a failure is worth a notice there.
    if (!report.failed && shows_document && account_facility_kind(user_facility) == KOT_FACILITY_REMOTE)
      return HKE_title_remote_button(nullptr);
  }
  // The title starts as "Please Wait" and is a local string, while message and button are composed
  // straight into the kept alert strings. That is why only the title needs copying afterwards.
  ZQ_Ref<KOF_String> title(account_string("Please Wait"));
  HKE_compose_report_title_message_button(report, title.get(), last_alert_message, last_alert_button);
  last_alert_title->KOF_string_copy_from(title.get());
  if (record) {
    // While the transfer runs the report is kept (the panel's progress
    // line); the closing one is shown. The remote button counts the
    // attempts, and the interface takes its pending input.
    HKE_title_remote_button(&report);
    account_process_events(user_facility, document, 1);
    last_report = now;
  } else {
    // The alert returns its answer directly, and the answer decides whether the retrieved document
    // becomes current. The button gets its title back only after the alert is closed.
    HKE_progress_alert_answered(
        KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
            title.get(), last_alert_message, last_alert_button, nullptr, nullptr));
    HKE_title_remote_button(nullptr);
  }
  return 1;
}

// While a report is given, the button shows the bare attempt count, such as "12"; the digits are
// ASCII, so each one widens to a single char32_t. With null it returns to "Open" for an operation
// that counts receipts and to "Save" for one that counts sends. An operation without such a button
// is no error.
uint32_t HKE_Document_Operation::HKE_title_remote_button(const HKE_Progress_Report *report) {
  ZQ_Root *button = HKE_remote_transfer_button();
  if (!button) return 1;
  std::u32string title;
  if (report) {
    for (char digit : std::to_string(report->attempts)) title += char32_t(digit);
  } else {
    title = HKE_counts_received() ? U"Open" : U"Save";
  }
  account_button_busy(button, title.c_str(), false);
  return 1;
}

// Acts only on answer 1, after a success, and with a separate document waiting. An open that
// replaced the current document has document_to_show null, so its closing report changes nothing
// here. HKE_open_remote_document also calls this with 1 to stand for the answer.
void HKE_Document_Open_Operation::HKE_progress_alert_answered(uint32_t answer) {
  if (answer != 1 || state != HKE_OPERATION_IDLE || !document_to_show) return;
  auto *user = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (KOT_Document_Manager_Interface *manager = user ? user->get_KOT_document_manager() : nullptr)
    manager->set_KOTN_current_document(document_to_show);
}

// Sends one named operation and waits for its reply. Both names are checked before the connection
// is opened, so a refused name causes no traffic. The result is 1 only when the reply is exactly
// "Pass"; a missing connection, a request that can't be made and any other reply all give 0.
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
  // The number beside each key is its length in characters, so a renamed key needs a new number
  // too. The new name's field is left out altogether when there is none, and no field can follow
  // once KOT_end_body has closed the body.
  request->KOT_add_field_string({"operation", 9}, operation);
  request->KOT_add_field_string({"document_name", 13}, document_name);
  if (new_name) request->KOT_add_field_string({"new_document_name", 17}, new_name);
  request->KOT_end_body();
  return account_exchange(connection) == "Pass" ? 1 : 0;
}

uint32_t HKE_Document_Operation::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                    KOF_String *first, KOF_String *second) {
  // Title and message are recorded before the alert runs, so they can be read while it is still
  // open.
  if (last_alert_title) last_alert_title->KOF_string_copy_from(title);
  if (last_alert_message) last_alert_message->KOF_string_copy_from(message);
  const uint32_t answer =
      KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
          title, message, first, second, nullptr);
  // Closed without a button (nobody to answer) is 0: a question that would
  // lose data then keeps it.
  return answer;
}

// Asks a question whose answer arrives through the action, either later from the page or before
// this method returns. Callers therefore return straight after it and leave what the answer needs
// in members, not in local variables.
void HKE_Document_Operation::HKE_ask_alert_message_first_second_action(KOF_String *title, KOF_String *message,
                                                                       KOF_String *first, KOF_String *second,
                                                                       ZQ_Selector action) {
  ZQ_Ref<KOT_Answer_Callback> callback((new KOT_Answer_Callback)->KOT_init_with_target_action(this, action));
  // A front end that shows the alert in its page keeps the callback, which
  // a press on one of the alert's buttons answers.
  KOI_Notice notice{account_text(title), account_text(message), {}, callback.get()};
  // A null button is skipped, so a notice with a single choice passes null as second.
  for (KOF_String *button : {first, second})
    if (button) notice.buttons.push_back(account_text(button));
  if (KOI_present_notice(notice)) {
    if (last_alert_title) last_alert_title->KOF_string_copy_from(title);
    if (last_alert_message) last_alert_message->KOF_string_copy_from(message);
    return;
  }
  // The code is stored before the answer is sent because the action reads it from the callback.
  // Both ways of asking thus end in the same method.
  callback->set_KOT_result_code(HKE_run_alert_message_first_second(title, message, first, second));
  callback->KOT_send_answer();
}

HKE_Document_Operation::~HKE_Document_Operation() {
  // Only the three strings made at initialisation are released. The owner, the facility and the
  // registry are not released here.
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
  // Each name is passed with its length, 17 and 18 characters, and the same names stand in the
  // local and cloud lists of hke_online_templates.cpp. A rename has to change the name, its length
  // and the list together.
  registry->KOI_register_component_length_outlet_target_action("local_open_button", 17, &local_open_button, this,
                                                               ZQ_SEL("HKE_open_local_document:"));
  registry->KOI_register_component_length_outlet_target_action("remote_open_button", 18, &remote_open_button, this,
                                                               ZQ_SEL("HKE_open_remote_document:"));
}

void HKE_Document_Open_Operation::HKE_update_local_open_button() {
  // The button follows the selection alone; whether the selected document still exists is checked
  // when it is pressed.
  if (auto *button = dynamic_cast<KOI_Control *>(local_open_button)) button->set_KOI_is_enabled(selected_local_name ? 1 : 0);
}

void HKE_Document_Open_Operation::HKE_update_remote_open_button() {
  auto *button = dynamic_cast<KOI_Button *>(remote_open_button);
  if (!button) return;
  const bool logged_in = owner && owner->HKE_is_logged_in();
  // Logged out the button leads to the login page.
  ZQ_Ref<KOF_Widestring> title(account_new_widestring(logged_in ? U"Open" : U"Login (\u2318l)"));
  button->KOI_update_to_title_widestring(title.get());
  // Only one case disables the button: logged in with no remote name selected. Logged out it stays
  // enabled, since pressing it is then the way to log in.
  button->set_KOI_is_enabled(!logged_in || selected_remote_name ? 1 : 0);
}

void HKE_Document_Open_Operation::HKE_open_local_document(ZQ_Root *) {
  // target_folder is read only after HKE_set_folder_to_local_name has accepted the name. The
  // existence check then catches a name that is still listed although its file has gone.
  if (!selected_local_name || !owner || !owner->HKE_set_folder_to_local_name(local_name)) return;
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!folder || !folder->get_KOF_exists()) {
    ZQ_Ref<KOF_String> title(account_string("Open Document"));
    ZQ_Ref<KOF_String> message(account_string("The document with the selected name does not exist.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
    return;
  }
  // With unsaved changes the open stops at the question and goes on in
  // HKE_replace_by_local_document_answered. Without them it continues at once, as if the user had
  // answered 1.
  auto *current = dynamic_cast<KOT_Document *>(document);
  if (current && current->get_KOTN_is_changed()) {
    ZQ_Ref<KOF_String> title(account_string("Replace Document"));
    ZQ_Ref<KOF_String> message(account_string(
        "The current document is not saved so opening up a different document will replace the current document "
        "without saving its changes. Do you want to Open?"));
    ZQ_Ref<KOF_String> open(account_string("Open")), cancel(account_string("Cancel"));
    HKE_ask_alert_message_first_second_action(title.get(), message.get(), open.get(), cancel.get(),
                                              ZQ_SEL("HKE_replace_by_local_document_answered:"));
    return;
  }
  HKE_open_local_document_answered(1);
}

namespace {

// The answer an answer callback carries (0 for anything else).
uint32_t answer_code(ZQ_Root *answer) {
  // A sender that isn't an answer callback counts as 0, which both answered methods treat as a
  // refusal, so the current document is kept.
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  return callback ? callback->get_KOT_result_code() : 0;
}

}  // namespace

// Reached through the selector given with the question, so the name must match that selector's
// text. The same holds for its remote counterpart below.
void HKE_Document_Open_Operation::HKE_replace_by_local_document_answered(ZQ_Root *answer) {
  HKE_open_local_document_answered(answer_code(answer));
}

void HKE_Document_Open_Operation::HKE_replace_by_remote_document_answered(ZQ_Root *answer) {
  HKE_open_remote_document_answered(answer_code(answer));
}

// Looks up document and folder again instead of relying on the caller, since the answer may come
// long after the question was asked.
void HKE_Document_Open_Operation::HKE_open_local_document_answered(uint32_t answer) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (answer != 1 || !current || !folder) return;
  // The document now comes from the local store, so the server flag is cleared before the
  // retrieval and before the flag button is updated from it.
  if (transfer) transfer->on_server = 0;
  current->KOTN_retrieve_inline_document(folder->get_KOF_path());
  if (owner) {
    owner->HKE_update_local_name_field();
    owner->HKE_update_server_flag_button();
    owner->HKE_reload_local_names();
  }
}

// Chooses between three outcomes: the login page when logged out, a separate document when a
// browser user picks another name, and otherwise a replacement of the current document. With
// "Budget" in the transfer, picking "Plan" opens separately in a browser but replaces on the
// desktop, while picking "Budget" again retrieves it over the current document on both.
void HKE_Document_Open_Operation::HKE_open_remote_document(ZQ_Root *) {
  if (!owner) return;
  if (!owner->HKE_is_logged_in()) {
    // The login page of the application's inspector instead.
    owner->HKE_login_alert_answered(2);
    return;
  }
  if (!selected_remote_name || !remote_name || !remote_name->length || !transfer) return;
  const std::string name = account_text(remote_name);
  // The name is checked before anything is changed. On the desktop it also becomes the name of the
  // local copy, so it has to be a single name there as well.
  if (!KOF_is_confined_name(name)) return;
  const std::string previous_name = account_text(transfer->get_KOT_document_name());
  const bool same = previous_name == name;
  if (!same && account_facility_kind(user_facility) == KOT_FACILITY_REMOTE) {
    // A browser user cannot answer the closing report's "Show": the page
    // shows the retrieved book at once, as that answer would.
    if (open_separate() && document_to_show) HKE_progress_alert_answered(1);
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
  // Transfer and connection each hold a copy of the name, and both must change together. A
  // document that has no connection yet gets one later, in account_document_connection.
  auto rename_to = [&](const std::string &to) {
    ZQ_Ref<KOF_String> text(KOF_new_string(to));
    transfer->get_KOT_document_name()->KOF_string_copy_from(text.get());
    if (connection) connection->get_KOT_document_name()->KOF_string_copy_from(text.get());
  };
  if (!same) rename_to(name);
  // Verification works on the transfer, so login, flag and name must be in place before it runs.
  if (!owner->HKE_verify_remote_document_for_control(transfer, remote_open_button)) {
    if (!same) rename_to(previous_name);
    transfer->on_server = previous_flag;
    return;
  }
  // The question comes after the verification, so nobody is asked to give up unsaved changes for a
  // remote document that then fails the check.
  if (current && current->get_KOTN_is_changed()) {
    ZQ_Ref<KOF_String> title(account_string("Replace Document"));
    ZQ_Ref<KOF_String> message(account_string(
        "The current document is not saved so opening up a remote document will replace the current document "
        "without saving its changes. Do you want to Open?"));
    ZQ_Ref<KOF_String> open(account_string("Open")), cancel(account_string("Cancel"));
    HKE_ask_alert_message_first_second_action(title.get(), message.get(), open.get(), cancel.get(),
                                              ZQ_SEL("HKE_replace_by_remote_document_answered:"));
    return;
  }
  HKE_open_remote_document_answered(1);
}

void HKE_Document_Open_Operation::HKE_open_remote_document_answered(uint32_t answer) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  if (answer != 1 || !current || !transfer || !owner) return;
  // Null marks this open as a replacement of the current document. KOT_check_transfer and the
  // report texts read it that way, and a document left from an earlier separate open would
  // otherwise be offered again.
  document_to_show = nullptr;
  account_button_busy(remote_open_button, U"Retrieving", false);
  account_process_events(user_facility, current, 0);
  KOT_Page_View_Server_Connection *connection =
      account_document_connection(current, transfer, account_binding_facility(user_facility, current));
  state = HKE_OPERATION_RUNNING;
  // Both times are set before monitoring begins because KOT_check_transfer measures from them.
  // With last_report equal to the start, the first running report can come only after more than a
  // second.
  start_time = last_report = account_now();
  connection->KOT_begin_monitoring(this);
  const uint8_t retrieved = current->KOTN_retrieve_from_account();
  // Sets the final state over whatever a running report left in it: either a failed connection or
  // a refused retrieval is enough for a failure. The closing report follows, as it needs a settled
  // state.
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
    // The flag is down only while the local copy is written. It goes up again below even if no
    // folder could be set for the name, since the open document still belongs to the server.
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
  // On the desktop the button may still read "Saving...", because the local copy is written after
  // the closing report has already restored its title.
  account_button_busy(remote_open_button, U"Open", false);
}

// Opens the selected remote book beside the current document. It returns 1 when the book was
// retrieved, with document_to_show set, or when it was already open, with document_to_show null
// because the manager has switched to it and nothing is left to show.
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
  // The current document is noted and put back around the creation, so the user's document stays
  // current until the new one has been retrieved and shown.
  ZQ_Root *previous = manager->get_KOTN_current_document();
  auto *made = dynamic_cast<KOT_Document *>(manager->KOTN_new_default_document());
  manager->set_KOTN_current_document(previous);
  if (!made) return 0;
  // A document without a transfer record gets a new one. The local reference ends with this block,
  // so the record used from here on is read back from the document.
  if (!made->get_KOTN_server_transfer()) {
    ZQ_Ref<KOT_Server_Transfer> record((new KOT_Server_Transfer)->KOF_init());
    made->set_KOTN_server_transfer(record.get());
  }
  auto *record = dynamic_cast<KOT_Server_Transfer *>(made->get_KOTN_server_transfer());
  if (!record) {
    manager->KOTN_release_document(made);
    return 0;
  }
  // Set before the retrieval so that a failure reported on the way counts as one of a separate
  // document and not as damage to the current one.
  document_to_show = made;
  owner->HKE_copy_login_to_transfer(record);
  record->on_server = 1;
  record->get_KOT_document_name()->KOF_string_copy_from(remote_name);
  KOT_Page_View_Server_Connection *connection =
      account_document_connection(made, record, account_binding_facility(user_facility, made));
  connection->get_KOT_document_name()->KOF_string_copy_from(remote_name);
  // The member is cleared before the document is released, so it never points at a released
  // document. The previous document is then made current again.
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
  // Unlike in the replacing open, a failure here is HKE_OPERATION_FAILED, because the user's
  // current document was not written to.
  state = connection->get_KOT_failed() || !retrieved ? HKE_OPERATION_FAILED : HKE_OPERATION_IDLE;
  connection->KOT_end_monitoring();
  if (state != HKE_OPERATION_IDLE) {
    // Nothing of the failed retrieval stays open.
    document_to_show = nullptr;
    manager->KOTN_release_document(made);
    // The pointer is used once more below, for processing events, and must not carry the released
    // document there.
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

// Tests the cases from the most specific down: a running transfer that failed, one with bytes, one
// without, then the closing failure, the separate document and the replaced one. With 3 attempts,
// 4.6 seconds and 2048 bytes the message ends "Attempted 3 times in 5 seconds with 2048 bytes
// received."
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
    // This text invites the answer that HKE_progress_alert_answered acts on, so the button is
    // named "Show" only when a separate document is waiting.
    b = "Show";
    m = "Retrieved the document in " + s + " seconds. Select Show to show the retrieved document.";
  } else {
    b = "Finished";
    m = "Retrieved the document in " + s + " seconds.";
  }
  // Only running reports write the title; a closing one keeps the title its caller prepared.
  if (title && report.with_record) account_set(title, t);
  account_set(message, m);
  account_set(button, b);
}
