// The account inspector's save, delete and rename operations, local and
// remote.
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
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "toolkit/model/view/kot_selector_panels.h"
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

// ---------------------------------------------------------------------------
// HKE_Document_Save_Operation

ZQ_DEFINE_CLASS(HKE_Document_Save_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Save_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  // The number is the length of the component name, 17 characters here and 18 for
  // "remote_save_button" below, so a renamed component needs its count changed with it.
  registry->KOI_register_component_length_outlet_target_action("local_save_button", 17, &local_save_button, this,
                                                               ZQ_SEL("HKE_local_save_pressed:"));
  registry->KOI_register_component_length_outlet_target_action("remote_save_button", 18, &remote_save_button, this,
                                                               ZQ_SEL("HKE_remote_save_pressed:"));
}

namespace {

// The user's page says that the book was saved (a remote user's page shows
// it on its status line); answers the save's result.
uint8_t account_report_save(ZQ_Root *facility, KOT_Document *document, const std::string &name, uint8_t saved) {
  // The facility passed in comes first; the document's own is asked only when the argument is null
  // or not a user facility. With neither, the result is still handed back, just without a message.
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (!user && document) user = document->get_KOT_user_facility();
  // A save that failed sets no status message here. The callers return this function's answer
  // directly, so the value must pass through unchanged.
  if (user && saved) {
    ZQ_Ref<KOF_String> message(KOF_new_string("Saved \"" + name + "\"."));
    user->set_KOT_status_message(message.get());
  }
  return saved;
}

// Whether the account holds a book of exactly the name, as it lists them
// now (the list read again first, so that a book saved meanwhile by another
// session counts too).
bool account_lists_book(HKE_Graphic_View_Account_Editor *owner, const std::string &name) {
  // Without an owner there is no list to look in, which counts as "not listed". The reload below
  // changes the owner's list, so this is more than a query; HKE_perform_save calls it only when
  // the name differs from the transfer's, and a plain Save does not pay for it.
  if (!owner) return false;
  owner->HKE_reload_remote_names();
  for (uint32_t i = 0, n = owner->get_HKE_filtered_remote_count(); i < n; ++i) {
    // Both sides are compared as UTF-8 and must match exactly, so "atlas" does not match "Atlas".
    // An entry that yields no name is skipped.
    ZQ_Ref<KOF_Widestring> listed(owner->HKE_new_filtered_remote_name_at(i));
    if (listed && account_utf8_of(account_u32_of(listed.get())) == name) return true;
  }
  return false;
}

}  // namespace

// The button has three states. An empty name gives a disabled "Save"; a name whose local path is
// the one the document is already saved at gives "Save", enabled only with unsaved changes; any
// other name gives an enabled "Save As".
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
    // Saving to the same place has a point only when something changed, whereas "Save As" is
    // offered even for an unchanged document.
    enabled = current->get_KOTN_is_changed();
  }
  ZQ_Ref<KOF_Widestring> text(account_new_widestring(title));
  button->KOI_update_to_title_widestring(text.get());
  button->set_KOI_is_enabled(enabled);
}

// "Same" is judged by the transfer's document name, not by a path as for the local button. With
// the transfer at "Atlas", typing "Atlas" gives "Save", enabled only after a change; typing "Atlas
// 2" gives "Save As", enabled without one. Both need a login.
void HKE_Document_Save_Operation::HKE_update_remote_save_button() {
  auto *button = dynamic_cast<KOI_Button *>(remote_save_button);
  if (!button || !owner) return;
  auto *field = dynamic_cast<KOI_Control *>(remote_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  // Without a transfer no name counts as the same, so the button reads "Save As".
  const bool same = transfer && name == account_text(transfer->get_KOT_document_name());
  auto *current = dynamic_cast<KOT_Document *>(document);
  const bool changed = current && current->get_KOTN_is_changed();
  ZQ_Ref<KOF_Widestring> text(account_new_widestring(same ? U"Save" : U"Save As"));
  button->KOI_update_to_title_widestring(text.get());
  // The conditional binds more loosely than the && chain, so the whole chain decides between 1 and
  // 0. The test for an empty name matters when the transfer's name is empty too: the two then
  // compare as the same.
  button->set_KOI_is_enabled(owner->HKE_is_logged_in() && !name.empty() && (!same || changed) ? 1 : 0);
}

// Checks the name typed for a local save and shows an alert for the first rule that fails; 1 means
// the save may go on. target_folder must already stand at the typed name, because its existence is
// tested here, so callers run HKE_set_folder_to_local_name first.
uint8_t HKE_Document_Save_Operation::HKE_check_local_save() {
  auto *field = dynamic_cast<KOI_Control *>(local_name_field);
  const std::string name = field ? account_text(field->KOI_utf8_string_value()) : std::string();
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  const char *message = nullptr;
  bool login_button = false;
  // This test concerns a document that has never been saved: its name must not lead to a folder
  // that exists already.
  if (current && !current->get_KOTN_has_saved_path() && folder && folder->get_KOF_exists())
    message = "Can not overwrite an existing document. Change the document file name to save.";
  else if (name.empty())
    message = "The document file name must not be empty.";
  else if (!KOF_is_confined_name(name))
    message = "The document file name must be a single name without path separators.";
  else if (transfer && transfer->get_KOT_on_server() && owner && !owner->HKE_is_logged_in()) {
    message = "You must be logged in before a document can be saved remotely. Either login or deselect the Does Save "
              "To Server option.";
    // Logging in helps only with this refusal, so only this alert gets a second button; for the
    // other messages the login string stays null.
    login_button = true;
  }
  if (!message) return 1;
  ZQ_Ref<KOF_String> title(account_string("Document Check")), text(account_string(message)), ok(account_string("OK"));
  ZQ_Ref<KOF_String> login(login_button ? KOF_new_string(account_utf8_of(U"Login (\u2318l)")) : nullptr);
  HKE_run_alert_message_first_second(title.get(), text.get(), ok.get(), login.get());
  return 0;
}

// The remote counterpart looks at the name and the login and leaves the target folder alone. The
// name is tested first, so a user who is logged out and has typed a bad name hears about the name.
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

// A local press takes one of two routes. If the transfer is marked as on the server, the save goes
// through HKE_perform_save, which also sees to the account's copy; otherwise
// HKE_save_local_document writes to the local store alone.
void HKE_Document_Save_Operation::HKE_local_save_pressed(ZQ_Root *sender) {
  // HKE_perform_save reads this to choose between the local and remote name fields, buttons and
  // checks: 1 is local, 2 is remote. It has to be set before the call, since any other value makes
  // that method return 0.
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
  // The field is brought up to date whether the save succeeded or not, as the result is not looked
  // at here.
  if (owner) owner->HKE_update_local_name_field();
}

void HKE_Document_Save_Operation::HKE_remote_save_pressed(ZQ_Root *sender) {
  // 2 selects the remote field, button and checks in HKE_perform_save.
  pressed_button = 2;
  HKE_perform_save(sender);
  if (owner) owner->HKE_update_remote_name_field();
}

// Runs in a fixed order: read the name, check it, refuse to replace another book of the account,
// prepare transfer and connection, write, then confirm with the server. It answers 1 only when the
// book was written and, for a save to the server, also found there afterwards.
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
  // A remote press always goes to the server; a local press does so only if the transfer is marked
  // for it.
  const bool to_server = remote || transfer->get_KOT_on_server();
  ZQ_Ref<KOF_String> name_string(KOF_new_string(name));
  // This points the target folder at the typed name and must come before HKE_check_local_save,
  // which tests that folder. Its result is kept rather than acted on at once, because a save in
  // place needs no local path and may go on without one.
  const uint8_t named = owner->HKE_set_folder_to_local_name(name_string.get());
  if (!remote && !HKE_check_local_save()) return 0;
  // A book of the account is replaced only by the document read from it:
  // saved under the name of another book it would take that book's place
  // and lose it.
  if (to_server && name != account_text(transfer->get_KOT_document_name()) && account_lists_book(owner, name)) {
    ZQ_Ref<KOF_String> title(account_string(remote ? "Remote Document Check" : "Document Check"));
    ZQ_Ref<KOF_String> text(account_string("Can not overwrite an existing document. Change the document file name to save."));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), text.get(), ok.get(), nullptr);
    return 0;
  }
  // Past the checks the name is a single name: it becomes a path in the
  // local store and the book's name on the server. A book saved where it
  // is kept needs no path of the local store, and neither does a browser
  // user's book, which is kept in the account alone (a browser user has no
  // local store): it is written there under the name, new or not.
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  // Taken before the new name is copied into the transfer below; after that copy the two would be
  // equal and the book would no longer count as renamed.
  const bool new_name = name != account_text(transfer->get_KOT_document_name());
  const bool account_only = to_server && current->KOTN_facility_kind() != KOT_FACILITY_LOCAL;
  // Decides between KOTN_save_document and a write to a new path. A local user's saved "Atlas"
  // saved again as "Atlas" is in place; saved as "Atlas 2" it is written to the target folder. For
  // a facility that is not local, a save to the server is in place under either name.
  const bool in_place = (current->get_KOTN_has_saved_path() && !new_name) || account_only;
  // The target folder is required even for a save in place, but its having taken the name matters
  // only when its path will be written to.
  if (!folder || !KOF_is_confined_name(name) || (!named && !in_place)) return 0;
  if (to_server) owner->HKE_copy_login_to_transfer(transfer);
  // From here on the transfer bears the new name, so later code must use new_name instead of
  // comparing the names again.
  if (new_name) transfer->get_KOT_document_name()->KOF_string_copy_from(name_string.get());
  // This is null both when the document has no server connection and when it has one of another
  // type; either way a save to the server makes a new one.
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
      // Binding comes after the login and the name were put on the transfer and after the
      // connection was given to the document, so all of them are in place when the two are joined.
      transfer->KOT_bind_connection_mode_user_facility(connection, KOT_SERVICE_AUTOMATIC,
                                                       account_binding_facility(user_facility, current));
    } else if (new_name) {
      // A connection that already exists is not bound again, so its document name has to be
      // brought in step with the transfer's here.
      connection->get_KOT_document_name()->KOF_string_copy_from(name_string.get());
    }
  }
  // The whole book is written: every page counts as changed.
  transfer->rewrite_all = 1;
  account_button_busy(anchor, U"Saving", true);
  account_process_events(user_facility, current, 0);
  // A save that stays local is not monitored, even if the document still has a connection from
  // earlier; its result is then just that of the write.
  const bool monitored = to_server && connection;
  if (monitored) {
    state = HKE_OPERATION_RUNNING;
    // Both times start at the same moment and are set before monitoring begins, so that reports
    // count from this save and not from a previous one.
    start_time = last_report = account_now();
    // The operation hands itself over as the monitor until KOT_end_monitoring below. There is no
    // return between the two calls, and one added there would leave the connection reporting to
    // this operation.
    connection->KOT_begin_monitoring(this);
  }
  uint8_t written = 0;
  if (in_place) {
    // A book new to the account is written whole under its name. So is
    // one unchanged since its last Save (a second press of Save right
    // after the first, answered once the first is done): the press asks
    // for the book to be saved, which writing nothing would refuse
    // without a reason, and the account's copy may have changed since.
    if (new_name || !current->get_KOTN_has_saved_path() || (account_only && !current->get_KOTN_is_changed()))
      current->KOTN_mark_changed_quietly();
    written = current->KOTN_save_document();
    // A successful save under the name already held leaves the list of names as it was, so it is
    // read again only after a new name or a failed write.
    if (account_only && (new_name || !written)) owner->HKE_reload_remote_names();
  } else {
    // The same three steps, in the same order, as for a new name in HKE_save_local_document: mark
    // changed, clear the saved path, write to the folder's path.
    current->KOTN_mark_changed_quietly();
    current->set_KOTN_has_saved_path(0);
    written = current->KOTN_write_document_to(folder->get_KOF_path());
    // Only the list belonging to the pressed button is read again.
    if (remote)
      owner->HKE_reload_remote_names();
    else
      owner->HKE_reload_local_names();
  }
  uint8_t saved = written;
  if (monitored) {
    // Either sign of trouble is enough: a failure noted by the connection, or a write that
    // answered 0. The connection is asked before monitoring ends.
    state = connection->get_KOT_failed() || !written ? HKE_OPERATION_FAILED : HKE_OPERATION_IDLE;
    connection->KOT_end_monitoring();
    // For a save to the server the write alone proves nothing, so the result falls back to 0 and
    // becomes 1 only after the check that follows.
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
  // A book saved under a new name is that book from now on: the window's
  // title names it (not the untitled name it had), as when it is opened.
  if (saved && new_name) current->set_KOTN_name(name_string.get());
  else if (saved) current->KOTN_update_window_title();
  account_process_events(user_facility, current, 2);
  if (remote)
    HKE_update_remote_save_button();
  else
    HKE_update_local_save_button();
  // Answers the result to the caller and, when it is 1, puts the "Saved" message on the user's
  // page.
  return account_report_save(user_facility, current, name, saved);
}

// The save without a server: no connection, no monitoring and no check afterwards, so the result
// is that of the write itself. It chooses between saving in place and writing to a new path by the
// saved path and the name alone.
uint8_t HKE_Document_Save_Operation::HKE_save_local_document(ZQ_Root *) {
  auto *field = dynamic_cast<KOI_Control *>(local_name_field);
  ZQ_Ref<KOF_String> name(KOF_new_string(field ? account_text(field->KOI_utf8_string_value()) : std::string()));
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *folder = dynamic_cast<KOF_File *>(target_folder);
  if (!owner || !current || !folder) return 0;
  // Has to come before HKE_check_local_save, which looks at whether the folder set here exists.
  owner->HKE_set_folder_to_local_name(name.get());
  if (!HKE_check_local_save()) return 0;
  // Compared before the transfer takes the typed name just below; later the answer would be "same"
  // for every name. Without a transfer the name counts as new, and the document is written to the
  // folder's path.
  const bool same_name = transfer && account_text(transfer->get_KOT_document_name()) == account_text(name.get());
  if (transfer && !same_name && transfer->get_KOT_document_name())
    transfer->get_KOT_document_name()->KOF_string_copy_from(name.get());
  if (transfer) transfer->rewrite_all = 1;
  // Same name and already saved: the book is written where it is, and the list of local names
  // needs no reading since no name was added.
  if (current->get_KOTN_has_saved_path() && same_name)
    return account_report_save(user_facility, current, KOF_text(name.get()), current->KOTN_save_document());
  current->KOTN_mark_changed_quietly();
  current->set_KOTN_has_saved_path(0);
  const uint8_t written = current->KOTN_write_document_to(folder->get_KOF_path());
  owner->HKE_reload_local_names();
  return account_report_save(user_facility, current, KOF_text(name.get()), written);
}

// Puts a progress report into words. The branches are tried in order: with a record, failed, then
// bytes sent, then neither; without a record, failed, then finished. A failure is thus reported
// ahead of any byte count.
void HKE_Document_Save_Operation::HKE_compose_report_title_message_button(const HKE_Progress_Report &report,
                                                                          KOF_String *title, KOF_String *message,
                                                                          KOF_String *button) {
  const std::string a = std::to_string(report.attempts), s = std::to_string(HKE_shown_seconds(report.elapsed));
  // These are the words for a save still running; the branches below replace only what differs.
  std::string t = "Please Wait", m, b = "Wait";
  if (report.with_record && report.failed) {
    t = "Error";
    b = "Error";
    m = "An error occurred at attempt " + a + " at " + s + " seconds.";
  } else if (report.with_record && report.bytes) {
    // With 3 attempts, 12 shown seconds and 2048 bytes this ends "Attempted 3 times in 12 seconds
    // with 2048 bytes sent."; with 0 bytes the next branch says "Saving the document with 3
    // attempts in 12 seconds so far."
    m = "It is taking a little time to save the document. Please wait. Attempted " + a + " times in " + s +
        " seconds with " + std::to_string(report.bytes) + " bytes sent.";
  } else if (report.with_record) {
    m = "Saving the document with " + a + " attempts in " + s + " seconds so far.";
  } else if (report.failed) {
    b = "Error";
    // A failure within the first second has no time worth telling.
    m = HKE_shown_seconds(report.elapsed) == 0 ? std::string("An error occurred while saving the document.")
                                                : "An error occurred while saving the document at " + s + " seconds.";
    // Why, as the server said it; the book stays as it was.
    auto *current = dynamic_cast<KOT_Document *>(document);
    auto *connection =
        current ? dynamic_cast<KOT_Page_View_Server_Connection *>(current->get_KOTN_server_connection()) : nullptr;
    // Stays empty when the document has no connection of this type, and the message then ends
    // after the general sentence.
    const std::string why = connection ? account_text(connection->get_KOT_failure_reason()) : std::string();
    // The full stop is added only if the reason lacks one: "No space left" and "No space left."
    // both read "No space left. The saved document is unchanged." The test for an empty reason
    // also keeps back() from being called on an empty string.
    if (!why.empty()) m += " " + why + (why.back() == '.' ? "" : ".") + " The saved document is unchanged.";
  } else {
    b = "Finished";
    m = "Saved the document in " + s + " seconds.";
  }
  // A save that finished without a record leaves the title as the caller had it; message and
  // button are set in every case.
  if (title && report.with_record) account_set(title, t);
  // A save that failed says so in its title too.
  else if (title && report.failed) account_set(title, "Error");
  account_set(message, m);
  account_set(button, b);
}

// ---------------------------------------------------------------------------
// HKE_Document_Delete_Operation

ZQ_DEFINE_CLASS(HKE_Document_Delete_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Delete_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  // As for the save buttons, the numbers are the lengths of the component names, 19 and 20
  // characters.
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
  // Deleting on the server needs a login as well as a selection, so this must be run again when
  // either of them changes.
  if (auto *button = dynamic_cast<KOI_Control *>(remote_delete_button))
    button->set_KOI_is_enabled(selected_remote_name && owner && owner->HKE_is_logged_in() ? 1 : 0);
}

// Asks before deleting and words the question by whether the book is the open document's own.
// Nothing is removed until the answer reaches one of the two methods called at the end.
void HKE_Document_Delete_Operation::HKE_request_local_delete(ZQ_Root *) {
  if (!selected_local_name || !local_name || !owner) return;
  const std::string name = account_text(local_name);
  auto *current_document = dynamic_cast<KOT_Document *>(document);
  KOT_Document_Folder *own = current_document ? current_document->get_KOTN_document_folder() : nullptr;
  // The open document is recognised by its path, not its name. The test for an empty path matters
  // because a name without a local path would otherwise equal a folder whose path text is empty,
  // and be taken for the current document.
  const bool current = own && own->get_KOF_path() && !owner->local_book_path(name).empty() &&
                       owner->local_book_path(name) == account_text(own->get_KOF_path());
  ZQ_Ref<KOF_String> title(account_string(current ? "Delete Current Document" : "Delete Document"));
  ZQ_Ref<KOF_String> message(KOF_new_string(
      "Deleting the document named \"" + name + "\" from the local file system is irreversible." +
      (current ? " The document contents will be maintained so that you can rename the document as needed." : "")));
  ZQ_Ref<KOF_String> yes(account_string("Delete")), no(account_string("Cancel"));
  const uint32_t answer = HKE_run_alert_message_first_second(title.get(), message.get(), yes.get(), no.get());
  // The two branches differ in the flag they pass to HKE_delete_local_document: 1 lets the open
  // document give up its book first, 0 leaves it alone.
  if (current)
    HKE_delete_current_answered(answer);
  else
    HKE_delete_other_answered(answer);
}

void HKE_Document_Delete_Operation::HKE_delete_current_answered(uint32_t answer) {
  // 1 stands for the first button, "Delete"; every other answer leaves the book untouched.
  if (answer != 1) return;
  HKE_delete_local_document(1);
  // The list is read again whether or not the deletion went through, so it shows what is really
  // there.
  if (owner) owner->HKE_reload_local_names();
}

void HKE_Document_Delete_Operation::HKE_delete_other_answered(uint32_t answer) {
  if (answer != 1) return;
  HKE_delete_local_document(0);
  if (owner) owner->HKE_reload_local_names();
}

// Removes a book folder from the local store and answers 1 if that worked. Every check comes
// before the open document is touched, so a refused deletion leaves the document tied to its book.
uint8_t HKE_Document_Delete_Operation::HKE_delete_local_document(uint8_t current) {
  if (!owner || !local_name || !owner->HKE_set_folder_to_local_name(local_name)) return 0;
  // The folder is taken from the owner, as it is the owner that has just set it to the name.
  auto *folder = dynamic_cast<KOF_File *>(owner->get_HKE_target_folder());
  const std::string store = account_text(owner->get_HKE_local_store_directory());
  const std::string path = folder ? KOF_text(folder->get_KOF_path()) : std::string();
  // Without a store there is nothing to confine the path to, and without a path there is nothing
  // to delete.
  if (store.empty() || path.empty()) return 0;
  // The book itself, not what a link there leads to; and only a book.
  struct stat info;
  // lstat describes a link itself instead of its target, so a link to a folder is not a directory
  // here and is refused, as are plain files and names that do not exist.
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  ZQ_Ref<KOF_String> book(KOF_new_string(path));
  if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(book.get(), 2) != KOT_BOOK_CHECK_IS_BOOK) return 0;
  // The confined path of the name under the store (a store reached through
  // a link inside it is refused as well).
  const std::string confined = KOF_confined_path(store, path.substr(path.rfind('/') + 1));
  // Only the last component of the path was joined to the store: "/books/Atlas" contributes
  // "Atlas". A path without a slash would be used whole, since npos + 1 wraps to 0. An empty
  // result means that no confined path could be made.
  if (confined.empty()) return 0;
  if (current) {
    // The open document keeps its contents and forgets the book it came from.
    if (auto *open_document = dynamic_cast<KOT_Document *>(document)) {
      // This and the next call have to come before remove_all, while the book's files are still on
      // disk.
      if (!open_document->KOTN_move_book_to_backstore()) KOF_console_printf("Document backstore error.\n");
      open_document->KOTN_forget_saved_path();
    }
  }
  std::error_code error;
  // The confined path is removed, not the one read from the folder. The error_code overload
  // reports a file system failure in error instead of throwing.
  std::filesystem::remove_all(std::filesystem::path(confined), error);  // removes links, never follows them
  // remove_all does not treat a missing path as an error, so a book that vanished after the checks
  // still counts as deleted.
  return error ? 0 : 1;
}

void HKE_Document_Delete_Operation::HKE_request_remote_delete(ZQ_Root *) {
  // The login is tested again here and not left to the button's state, which is only as fresh as
  // its last update.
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
  // Read again after success and failure alike, and before the alert, so the list is current by
  // the time the user reads the message.
  owner->HKE_reload_remote_names();
  if (!done) {
    ZQ_Ref<KOF_String> error_title(account_string("Delete Remote Document"));
    ZQ_Ref<KOF_String> error(account_string("Deleting failed, probably because the document does not exist.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(error_title.get(), error.get(), ok.get(), nullptr);
  }
}

uint8_t HKE_Document_Delete_Operation::HKE_delete_remote_document() {
  // An empty name is refused here, before a delete request is made.
  if (!remote_name || !remote_name->length) return 0;
  ZQ_Ref<KOF_String> operation(account_string("delete"));
  // Delete and rename share this sender; a delete has no new name, so the last argument is null.
  return HKE_send_remote_operation_document_new_name(operation.get(), remote_name, nullptr);
}

// ---------------------------------------------------------------------------
// HKE_Document_Rename_Operation

ZQ_DEFINE_CLASS(HKE_Document_Rename_Operation, HKE_Document_Operation, {}, {})

void HKE_Document_Rename_Operation::HKE_bind_controls() {
  auto *registry = dynamic_cast<HKE_Editor_Control_Registry *>(control_registry);
  if (!registry) return;
  // The counts are again the lengths of the names, 19 and 20; they equal those of the delete
  // buttons only because "rename" and "delete" are both six letters long.
  registry->KOI_register_component_length_outlet_target_action("local_rename_button", 19, &local_rename_button, this,
                                                               ZQ_SEL("HKE_request_local_rename:"));
  registry->KOI_register_component_length_outlet_target_action("remote_rename_button", 20, &remote_rename_button, this,
                                                               ZQ_SEL("HKE_request_remote_rename:"));
}

void HKE_Document_Rename_Operation::HKE_update_remote_rename_button() {
  if (auto *button = dynamic_cast<KOI_Control *>(remote_rename_button))
    button->set_KOI_is_enabled(selected_remote_name && owner && owner->HKE_is_logged_in() ? 1 : 0);
}

// Stands between the enter-data panel and the rename operation: it is the panel's completion
// target and passes the entered text on. Its operation pointer is cleared when the operation is
// destroyed, so each callback tests it first.
ZQ_DEFINE_CLASS(HKE_Remote_Rename_Entry, KOT_Enter_Data_Client, {}, {})

void HKE_Remote_Rename_Entry::KOT_data_entered(ZQ_Root *panel) {
  // A sender that is not an enter-data panel has no text to give and is ignored.
  auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(panel);
  if (operation && entry) operation->KOT_enter_data_done(entry->get_KOT_data_string());
}

void HKE_Remote_Rename_Entry::KOT_data_inserted(ZQ_Root *panel) {
  auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(panel);
  if (operation && entry) operation->KOT_enter_data_applied(entry->get_KOT_data_string());
}

void HKE_Remote_Rename_Entry::KOT_data_cancelled(ZQ_Root *panel) {
  auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(panel);
  if (operation && entry) operation->KOT_enter_data_cancelled(entry->get_KOT_data_string());
}


HKE_Document_Rename_Operation::~HKE_Document_Rename_Operation() {
  // Something else may still refer to the entry after this release. Clearing the pointer first
  // turns later callbacks into no-ops instead of calls on a destroyed operation.
  if (rename_entry) rename_entry->operation = nullptr;
  ZQ_RELEASE(rename_entry);
}

// Only fills in and presents the panel; the rename itself happens later, when the panel calls back
// through the entry and KOT_enter_data_done.
void HKE_Document_Rename_Operation::HKE_request_remote_rename(ZQ_Root *) {
  if (!selected_remote_name) return;
  // The panel is the page's enter-data panel, asked of the button's control.
  ZQ_Root *behaviour = remote_rename_button;
  // The outlet may be a graphic that carries the control as its behaviour, or the control itself;
  // in the second case the outlet is used as it is.
  if (auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(remote_rename_button))
    behaviour = graphic->get_HK_control_behavior();
  auto *control = dynamic_cast<HK_Owned_Qualifier *>(behaviour);
  // The registered implementation class is preferred, and the selector's own class record serves
  // when none is registered.
  ZQ_Class *cls = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  auto *panel = control ? dynamic_cast<KOT_Enter_Data_Selector *>(control->HK_selector_of_class_kind(
                              cls ? cls : KOT_Enter_Data_Selector::KOF_class_record(), 1))
                        : nullptr;
  // A panel can be found only through a control, so past this line control is not null either; the
  // code at the end of the method relies on that.
  if (!panel) return;
  // One entry is made on first use and kept for later renames; the destructor releases it.
  if (!rename_entry) {
    auto *entry = static_cast<HKE_Remote_Rename_Entry *>((new HKE_Remote_Rename_Entry)->KOF_init());
    entry->operation = this;
    rename_entry = entry;
  }
  panel->set_KOT_completion_target(rename_entry);
  auto *login = dynamic_cast<KOT_Application_Edit_Object *>(account_application_login(user_facility));
  auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field());
  // Without a login object or a formatter of its own, the field keeps the formatter it had.
  if (field && login && login->get_KOT_text_formatter()) field->set_KOI_formatter(login->get_KOT_text_formatter());
  const std::u32string name = account_u32_of(selected_remote_name);
  const std::u32string message = U"Renaming the selected remote document with name \"" + name +
                                 U"\". Enter a new document name.";
  if (panel->title_string) panel->title_string->KOF_set_from_utf8("Rename");
  if (panel->message_string) {
    ZQ_Ref<KOF_Widestring> text(account_new_widestring(message.c_str()));
    panel->message_string->KOF_widestring_copy_from(text.get());
  }
  // The field starts with the present name, so the user edits it instead of typing it anew.
  // Confirming it unchanged does nothing, as KOT_enter_data_done drops an equal name.
  if (panel->data_string) panel->data_string->KOF_widestring_copy_from(selected_remote_name);
  // Comes after the title, message and data strings are filled in, so the labels take up the new
  // texts.
  panel->KOT_update_labels();
  KOT_Page_Layer *page = nullptr;
  // The page is reached from the control's graphic through its widget. If a step is missing, page
  // stays null and the panel is presented with a null host view.
  if (KOT_Graphic_Master *graphic = control->get_HK_control_graphic())
    if (auto *view = dynamic_cast<KOT_View_Master *>(graphic->widget)) page = view->get_KOT_page_layer();
  panel->KOT_present_at_graphic_in_view(control->get_HK_control_graphic(), page ? page->get_KOT_host_view() : nullptr);
}

// Takes the confirmed text and stops early if it is unchanged or already in the list of remote
// names; only a name that is really new is sent on as UTF-8.
void HKE_Document_Rename_Operation::KOT_enter_data_done(ZQ_Root *text) {
  auto *wide = dynamic_cast<KOF_Widestring *>(text);
  if (!wide || !selected_remote_name || !owner) return;
  const std::u32string entered = account_u32_of(wide);
  // Tested before the list lookup: the present name is itself a remote name, and confirming it
  // would otherwise bring up "Already Exists".
  if (entered == account_u32_of(selected_remote_name)) return;
  // An index of 0 or more means the name was found, so the first entry, at 0, counts as well.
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

// Sends the rename and, if the open document is the one renamed, carries the new name through to
// it. It answers 0 both when a precondition is missing, without an alert, and when the request
// fails, with one.
uint8_t HKE_Document_Rename_Operation::HKE_rename_remote_document(KOF_String *new_name) {
  if (!selected_remote_name || !remote_name || !owner || !owner->HKE_is_logged_in() || !new_name) return 0;
  // Settled before the request and before the transfer's name is overwritten below, since it
  // compares that name with the old one.
  const bool current = transfer && account_text(transfer->get_KOT_document_name()) == account_text(remote_name);
  ZQ_Ref<KOF_String> operation(account_string("rename"));
  const uint8_t done = HKE_send_remote_operation_document_new_name(operation.get(), remote_name, new_name);
  if (!done) {
    ZQ_Ref<KOF_String> title(account_string("Rename"));
    ZQ_Ref<KOF_String> message(account_string("Renaming failed, probably because the new name is invalid.\n"));
    ZQ_Ref<KOF_String> ok(account_string("OK"));
    HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), nullptr);
  } else if (current && transfer->get_KOT_document_name()) {
    // The open document now bears the new name, on its transfer, its
    // connection, its window and the panel.
    transfer->get_KOT_document_name()->KOF_string_copy_from(new_name);
    // The transfer may have no connection, and a connection may have no name; either leaves only
    // the transfer's name to change.
    if (KOF_String *bound = transfer->connection ? transfer->connection->get_KOT_document_name() : nullptr)
      bound->KOF_string_copy_from(new_name);
    if (auto *current_document = dynamic_cast<KOT_Document *>(document)) current_document->KOTN_update_window_title();
    owner->HKE_update_remote_name_field();
    HKE_update_remote_rename_button();
  }
  // Both lines run after a failure too. The names are read first, so that the filter works on the
  // fresh list.
  owner->HKE_reload_remote_names();
  owner->HKE_filter_remote_names(nullptr);
  return done;
}
