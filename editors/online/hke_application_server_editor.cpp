/*
 * Edits one server preferences record, taken from this computer or fetched from the cloud service,
 * through a panel of pop-ups, buttons and text fields. Filling the tab chooses the location, the
 * record and whether it may be edited, then copies the record into the controls. User actions only
 * mark the panel dirty, apart from the server type, which takes effect at once. Applying copies
 * the controls back into the same record and then writes it locally or sends it encoded to the
 * server. The shown record is borrowed from the edit object, the update poller or this editor's
 * own cloud cache, so it has to be chosen again whenever its source changes.
 */
#include "editors/online/hke_application_server_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"

#include <string>

namespace {

// A null string reads as empty, so record fields that were never set can be shown and compared
// without a check.
std::string server_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// The value a password field may never give back as a password.
constexpr const char *k_server_hidden_password = "<Admin Only>";

// Maps a text field's index to its record member. The order must match the text_fields slots in
// HKE_bind_controls, and the password member must stay at HKE_SERVER_PASSWORD_FIELD, or the
// special handling of the password would hit another field.
KOF_String *KOT_Server_Preferences::*const k_server_string_fields[HKE_SERVER_TEXT_FIELDS] = {
    &KOT_Server_Preferences::service_name,           &KOT_Server_Preferences::mail_server_address,
    &KOT_Server_Preferences::mail_server_domain,     &KOT_Server_Preferences::mail_account_full_name,
    &KOT_Server_Preferences::mail_account_user_name, &KOT_Server_Preferences::mail_account_password};

// Indexed by request kind minus one, in the same order as request_buttons: kind 2 is slot 1,
// file_admin_requests. Reordering one table without the other would store a button's state in the
// wrong flag.
uint8_t KOT_Server_Preferences::*const k_server_flags[8] = {
    &KOT_Server_Preferences::file_requests,  &KOT_Server_Preferences::file_admin_requests,
    &KOT_Server_Preferences::execute_requests, &KOT_Server_Preferences::cache_requests,
    &KOT_Server_Preferences::admin_requests, &KOT_Server_Preferences::graph_requests,
    &KOT_Server_Preferences::guest_requests, &KOT_Server_Preferences::mail_requests};

// A control that is unset or is no pop-up is ignored, so a layout may leave it out.
void server_select(ZQ_Root *pop_up, uint32_t item) {
  if (auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up)) p->KOI_select_item_at_index(item);
}

uint32_t server_selected(ZQ_Root *pop_up) {
  auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up);
  // The value for a missing pop-up equals no real item: the callers' tests for item 1 fail, and
  // the report type's range test turns it into 0.
  return p ? p->KOI_index_of_selected_item() : 0xFFFFFFFFu;
}

void server_enable(ZQ_Root *control, bool enabled) {
  if (auto *c = dynamic_cast<KOI_Control *>(control)) c->set_KOI_is_enabled(enabled ? 1 : 0);
}

uint8_t server_state(ZQ_Root *button) {
  auto *b = dynamic_cast<KOI_Button *>(button);
  // Folds any nonzero button state into 1, so record flags filled from here hold only 0 or 1.
  return b && b->get_KOI_state() ? 1 : 0;
}

void server_set_state(ZQ_Root *button, uint8_t state) {
  if (auto *b = dynamic_cast<KOI_Button *>(button)) b->set_KOI_state(state);
}

std::string server_field_text(ZQ_Root *field) {
  auto *c = dynamic_cast<KOI_Control *>(field);
  return c ? server_text(c->KOI_utf8_string_value()) : std::string();
}

void server_set_field(ZQ_Root *field, const std::string &text) {
  if (auto *c = dynamic_cast<KOI_Control *>(field)) {
    // The string is needed only for the update call and is released when this block ends.
    ZQ_Ref<KOF_String> value(KOF_new_string(text));
    c->KOI_update_to_utf8_string_value(value.get());
  }
}

KOT_Encoding_Options_Record server_options(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  // Returns a copy of the facility's definition options, or the standard ones when it has none.
  // Fetching and sending both use this, so the record is encoded and decoded under the same
  // options.
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

}  // namespace

ZQ_DEFINE_CLASS(HKE_Application_Server_Editor, HKE_Editor, {}, {})

HKE_Application_Server_Editor *HKE_Application_Server_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                             uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  // The unset location makes the first HKE_choose_preferences pick a default; after that the
  // user's choice is kept.
  HKE_server_location = HKE_SERVER_LOCATION_UNSET;
  HKE_is_editable = 0;
  HKE_is_dirty = 0;
  // Created once per instance, since HKE_run_alert_message_first_second copies into it without a
  // null check.
  if (!last_alert_title) last_alert_title = (new KOF_String)->KOF_init();
  return this;
}

KOF_String *HKE_Application_Server_Editor::HKE_overview_template_name() {
  // One string serves all instances; it is made on the first call and is not released by the
  // destructor.
  static KOF_String *const name = KOF_new_string("HKF_Application_Server_Overview");
  return name;
}

void HKE_Application_Server_Editor::HKE_set_request_button_kind(ZQ_Root *button, uint32_t kind) {
  // Kinds count from 1 so that 0 can mean no kind; kind 8 goes to slot 7 and other values are
  // ignored.
  if (kind >= 1 && kind <= 8) request_buttons[kind - 1] = button;
}

void HKE_Application_Server_Editor::HKE_set_text_field_index(ZQ_Root *field, uint32_t index) {
  // An index past the last text field is dropped, which keeps the write inside the array.
  if (index < HKE_SERVER_TEXT_FIELDS) text_fields[index] = field;
}

void HKE_Application_Server_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // Without a tab host there is nowhere to put the layout, so no tab is added.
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
  // The fill method is found by its name at run time, so renaming HKE_fill_main_tab means changing
  // this text as well.
  const Tab tabs[] = {{"HKFE_Application_Server_Editor_Main", 0, "Main", "HKE_fill_main_tab"}};
  for (const Tab &tab : tabs) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(tab.layout));
    ZQ_Ref<KOF_Widestring> title(tab.title ? (new KOF_Widestring)->KOF_init_from_utf8(tab.title) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), tab.group, title.get(),
                                                    KOF_selector_from_name(tab.fill));
  }
  host->HKE_install_tabs();
}

void HKE_Application_Server_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = control_registry;
  // The table below needs the registry; without one the outlets keep whatever the setters gave
  // them.
  if (!registry) return;
  // Each row ties a layout name to the address of a member. The array rows must keep the order of
  // k_server_flags and k_server_string_fields, because the rest of the class knows these controls
  // only by slot.
  struct Binding {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } const bindings[] = {
      {"server_location_pub", &server_location_pub, "HKE_select_server_location:"},
      {"server_type_pub", &server_type_pub, "HKE_select_server_type:"},
      {"server_store_location_type_pub", &server_store_location_type_pub, nullptr},
      {"server_report_type_pub", &server_report_type_pub, "HKE_mark_dirty:"},
      {"server_file_request_button", &request_buttons[0], "HKE_toggle_request_kind:"},
      {"server_file_admin_request_button", &request_buttons[1], "HKE_toggle_request_kind:"},
      {"server_execute_request_button", &request_buttons[2], "HKE_toggle_request_kind:"},
      {"server_cache_request_button", &request_buttons[3], "HKE_toggle_request_kind:"},
      {"server_admin_request_button", &request_buttons[4], "HKE_toggle_request_kind:"},
      {"server_graph_request_button", &request_buttons[5], "HKE_toggle_request_kind:"},
      {"server_guest_request_button", &request_buttons[6], "HKE_toggle_request_kind:"},
      {"server_mail_request_button", &request_buttons[7], "HKE_toggle_request_kind:"},
      {"service_name_text_field", &text_fields[0], "HKE_text_changed:"},
      {"mail_server_ip_address_text_field", &text_fields[1], "HKE_text_changed:"},
      {"mail_server_domain_text_field", &text_fields[2], "HKE_text_changed:"},
      {"mail_account_fullname_text_field", &text_fields[3], "HKE_text_changed:"},
      {"mail_account_username_text_field", &text_fields[4], "HKE_text_changed:"},
      {"mail_account_password_text_field", &text_fields[5], "HKE_text_changed:"},
      {"mail_account_show_password_button", &mail_account_show_password_button, "HKE_toggle_show_mail_password:"},
      {"mail_server_log_type_button", &mail_server_log_type_button, "HKE_mark_dirty:"},
      {"apply_server_preferences_button", &apply_server_preferences_button, "HKE_apply_server_preferences:"},
  };
  // All eight request buttons share one action, and so do the six text fields; the handlers tell
  // them apart by comparing the sender with the stored pointers.
  for (const Binding &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::char_traits<char>::length(b.name)),
                                                          b.outlet, b.action ? KOF_selector_from_name(b.action) : nullptr);
}

// ---------------------------------------------------------------------------
// The application's side

uint8_t HKE_Application_Server_Editor::HKE_requires_login() {
  // Logins are required where the application serves remote clients.
  return HKE_is_server_side();
}

uint8_t HKE_Application_Server_Editor::HKE_is_logged_in() {
  auto *login = dynamic_cast<KOT_Login_State *>(HKE_application_edit_object);
  return login && login->get_KOT_is_logged_in() ? 1 : 0;
}

uint32_t HKE_Application_Server_Editor::HKE_login_count() {
  auto *login = dynamic_cast<KOT_Login_State *>(HKE_application_edit_object);
  // Without a login interface the count is 0, which HKE_fetch_cloud_preferences treats like being
  // logged out.
  return login ? login->get_KOT_login_count() : 0;
}

uint8_t HKE_Application_Server_Editor::HKE_is_administrator() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  // Administrator rights need both an edit object and an account features record; if either is
  // missing the answer is no.
  auto *features = edit ? dynamic_cast<KOT_Account_Features *>(edit->get_KOT_account_features()) : nullptr;
  return features && features->is_admin ? 1 : 0;
}

uint8_t HKE_Application_Server_Editor::HKE_is_server_side() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility && facility->kind == KOT_FACILITY_REMOTE ? 1 : 0;
}

KOT_Server_Preferences *HKE_Application_Server_Editor::HKE_this_computer_preferences() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!edit) return nullptr;
  // Loaded on first use and then stored in the edit object, so later calls return the same record.
  // This editor only borrows it and does not release it.
  if (!edit->server_preferences_record) edit->server_preferences_record = edit->KOT_load_server_preferences();
  return dynamic_cast<KOT_Server_Preferences *>(edit->server_preferences_record);
}

KOT_Server_Preferences *HKE_Application_Server_Editor::HKE_poller_preferences() {
  KOT_Update_Request *poller = KOT_Update_Request::KOT_existing_update_request_for_facility(get_KOT_user_facility());
  // Null when no poller exists for this facility; the record stays the poller's.
  return poller ? poller->get_KOT_server_preferences() : nullptr;
}

uint8_t HKE_Application_Server_Editor::HKE_apply_for_this_computer() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  if (!edit) return 0;
  // The log level and the server settings are applied before the file is written. Only the write
  // decides the answer, so a failure reported here does not mean the settings were left unapplied.
  edit->KOT_apply_log_level();
  edit->KOT_apply_server_settings();
  return edit->KOT_write_server_preferences_file();
}

void HKE_Application_Server_Editor::HKE_set_server_type(uint32_t type) {
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object))
    edit->KOT_set_server_enabled(type);
}

uint32_t HKE_Application_Server_Editor::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                           KOF_String *first, KOF_String *second) {
  // The title is copied before the alert runs, as the caller's string is released soon after the
  // answer.
  last_alert_title->KOF_string_copy_from(title);
  return KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, first, second, nullptr);
}

// ---------------------------------------------------------------------------
// Records

KOT_Server_Preferences *HKE_Application_Server_Editor::HKE_fetch_cloud_preferences() {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  auto *connection = edit ? dynamic_cast<KOT_Page_View_Server_Connection *>(edit->get_KOT_server_connection()) : nullptr;
  // The login count identifies the session the cached record came from, so a new login forces a
  // new fetch.
  const uint32_t count = HKE_login_count();
  // Without a live session or a connection the poller's record stands in. HKE_choose_preferences
  // still refuses editing while logged out.
  if (!HKE_is_logged_in() || count == 0 || !connection) return HKE_poller_preferences();
  // A record fetched at login count 2 is reused while the count stays 2; at 3 it is released below
  // and fetched again.
  if (HKE_cloud_preferences && HKE_cloud_login_count == count) return HKE_cloud_preferences;
  // HKE_shown_preferences may still point at this record until HKE_choose_preferences stores the
  // new answer, so nothing in between may read the shown record.
  if (HKE_cloud_preferences) HKE_cloud_preferences->KOF_release();
  HKE_cloud_preferences = nullptr;
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  if (KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY)) {
    // Names and values are passed as text with its length, so changing a word means changing its
    // number too: "serverpreferences" is 17.
    request->KOT_add_field_value({"operation", 9}, {"object", 6});
    request->KOT_add_field_value({"command", 7}, {"serverpreferences", 17});
    // The body is closed before the session starts; fields have to be added above this line.
    request->KOT_end_body();
    connection->KOT_begin_session();
    ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
    // The reply is copied only after a successful send, so a failed one leaves the string empty
    // and skips the decoding below.
    if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
    // Runs whether or not the send worked, so each begun session is ended.
    connection->KOT_end_session();
    if (reply->length) {
      ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                             ->KOT_init_with_level_document_owner_options(
                                                 0, nullptr, nullptr, server_options(get_KOT_user_facility())));
      // The decoded object belongs to this method: it either becomes the cached record or, when it
      // is of another class, is released.
      ZQ_Root *read = coder->KOT_decode_root_object_of_class_from_string(
          nullptr, KOT_Server_Preferences::KOF_class_record(), reply.get());
      if (auto *record = dynamic_cast<KOT_Server_Preferences *>(read)) {
        HKE_cloud_preferences = record;
        // Stored together with the record, since the reuse test above needs both to match.
        HKE_cloud_login_count = count;
      } else if (read) {
        read->KOF_release();
      }
    }
  }
  // Null after a failed fetch. Nothing is cached in that case, so the next call tries the server
  // again.
  return HKE_cloud_preferences;
}

uint8_t HKE_Application_Server_Editor::HKE_send_cloud_preferences(KOT_Server_Preferences *record) {
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(HKE_application_edit_object);
  auto *connection = edit ? dynamic_cast<KOT_Page_View_Server_Connection *>(edit->get_KOT_server_connection()) : nullptr;
  if (!connection || !record) return 0;
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  // The record is encoded before the connection is opened, so the bytes are complete by the time
  // the request is built.
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      record, bytes.get(), nullptr, server_options(get_KOT_user_facility()));
  connection->set_KOF_kind(KOT_SERVICE_REMOTE);
  connection->KOT_open_connection();
  // A multipart request, because the encoded record travels as a file field named "bytes" beside
  // the two plain fields.
  KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_MULTIPART);
  if (!request) return 0;
  request->KOT_add_field_value({"operation", 9}, {"object", 6});
  request->KOT_add_field_value({"command", 7}, {"serverpreferences", 17});
  request->KOT_add_file_field_string({"bytes", 5}, bytes.get());
  request->KOT_end_body();
  connection->KOT_begin_session();
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  // Only the exact reply "Pass" counts as saved. A failed send leaves the reply empty and so also
  // answers 0.
  return server_text(reply.get()) == "Pass" ? 1 : 0;
}

void HKE_Application_Server_Editor::HKE_choose_preferences() {
  // Decides only while the location is unset, so filling the tab again keeps the location the user
  // picked.
  if (HKE_server_location == HKE_SERVER_LOCATION_UNSET)
    HKE_server_location = HKE_requires_login() ? HKE_SERVER_LOCATION_CLOUD : HKE_SERVER_LOCATION_THIS_COMPUTER;
  KOT_Server_Preferences *record = nullptr;
  uint8_t editable = 0;
  if (HKE_server_location == HKE_SERVER_LOCATION_THIS_COMPUTER) {
    // On the server side this location has no record, which leaves the panel empty and read-only.
    if (!HKE_is_server_side()) {
      record = HKE_this_computer_preferences();
      editable = !HKE_requires_login();
    }
  } else if (HKE_server_location == HKE_SERVER_LOCATION_CLOUD) {
    record = HKE_fetch_cloud_preferences();
    if (record) {
      // Cloud editing needs three things at once: a login, an administrator account and a server
      // that accepts file admin requests. If one is missing the record is shown but cannot be
      // changed.
      editable = HKE_is_logged_in() && HKE_is_administrator() && record->file_admin_requests;
    } else {
      // No cloud record was obtained, so a message naming the host is prepared; refresh_controls
      // puts it into the text fields in place of values.
      auto *login = dynamic_cast<KOT_Login_State *>(HKE_application_edit_object);
      const std::string host = login ? server_text(login->get_KOT_host()) : std::string();
      if (!HKE_status_text) HKE_status_text = (new KOF_String)->KOF_init_with_capacity(128);
      // The string is reused between attempts, so the earlier message has to be emptied first.
      HKE_status_text->set_KOF_length(0);
      const std::string text = "Can not connect to " + host;
      HKE_status_text->KOF_append_characters_length(text.data(), uint32_t(text.size()));
    }
  }
  // Borrowed, not retained: its owner is the edit object, the poller or HKE_cloud_preferences,
  // depending on the path taken above.
  HKE_shown_preferences = record;
  HKE_is_editable = record ? editable : 0;
  // The controls are about to be refilled from the record, so pending edits and a typed password
  // no longer count.
  HKE_is_dirty = 0;
  password_typed = 0;
}

// Copies the chosen record into the controls and sets which may be used; a null record gives zeros
// and the status text. HKE_select_server_location passes false, because the user has just set that
// pop-up.
void HKE_Application_Server_Editor::refresh_controls(bool with_location) {
  KOT_Server_Preferences *record = HKE_shown_preferences;
  const bool editable = HKE_is_editable;
  if (with_location) {
    // Item 1 is this computer and item 0 the cloud, matching how HKE_select_server_location reads
    // the pop-up.
    server_select(server_location_pub, HKE_server_location == HKE_SERVER_LOCATION_THIS_COMPUTER ? 1 : 0);
    server_enable(server_location_pub, !HKE_is_server_side() && !HKE_requires_login());
  }
  const uint32_t store = record ? record->store_location_type : 0;
  server_select(server_store_location_type_pub, store == 2 ? 2 : (store == 1 ? 1 : 0));
  // Display only: HKE_copy_controls_into does not read this pop-up either.
  server_enable(server_store_location_type_pub, false);
  server_select(server_type_pub, record && record->server_type ? 1 : 0);
  // Does not depend on the editable flag, because the type is changed at once by
  // HKE_select_server_type and not through the apply button.
  server_enable(server_type_pub, HKE_server_location == HKE_SERVER_LOCATION_THIS_COMPUTER && !HKE_requires_login());
  const uint32_t report = record ? record->report_type : 0;
  // Values outside 1 to 3 show as item 0, so a stored 7 selects the first item.
  // HKE_copy_controls_into uses the same range.
  server_select(server_report_type_pub, report >= 1 && report <= 3 ? report : 0);
  server_enable(server_report_type_pub, editable);
  for (uint32_t i = 0; i < 8; ++i) {
    // Slot 0, file requests, can be changed only for this computer; for a cloud record it is shown
    // but disabled.
    const bool enabled = i == 0 ? HKE_server_location == HKE_SERVER_LOCATION_THIS_COMPUTER && editable : editable;
    server_enable(request_buttons[i], enabled);
    server_set_state(request_buttons[i], record ? record->*k_server_flags[i] : 0);
  }
  for (uint32_t i = 0; i < HKE_SERVER_TEXT_FIELDS; ++i) {
    server_enable(text_fields[i], editable);
    if (i == HKE_SERVER_PASSWORD_FIELD)
      server_set_field(text_fields[i], "");  // the stored password is never shown
    else
      server_set_field(text_fields[i], record ? server_text(record->*k_server_string_fields[i]) : server_text(HKE_status_text));
  }
  server_enable(mail_account_show_password_button, editable);
  server_enable(mail_server_log_type_button, editable);
  server_set_state(mail_server_log_type_button, record && record->mail_log_type ? 1 : 0);
  // Disabled right after a fill, since HKE_choose_preferences has just cleared the dirty flag.
  server_enable(apply_server_preferences_button, editable && HKE_is_dirty);
}

void HKE_Application_Server_Editor::HKE_fill_main_tab() {
  // The record must be chosen before the refresh, which reads only what this call stored.
  HKE_choose_preferences();
  refresh_controls(true);
}

void HKE_Application_Server_Editor::HKE_mark_dirty(ZQ_Root *) {
  // Only the first change since the last fill or save has work to do; later ones return here.
  if (HKE_is_dirty) return;
  HKE_is_dirty = 1;
  // The flag is set even for a read-only record, but the apply button then stays disabled.
  server_enable(apply_server_preferences_button, HKE_is_editable);
}

void HKE_Application_Server_Editor::HKE_text_changed(ZQ_Root *field) {
  // Noted before HKE_mark_dirty, which returns early once the panel is dirty and would miss a
  // password typed after another change. The null test keeps a null sender from matching an
  // unbound slot.
  if (field && field == text_fields[HKE_SERVER_PASSWORD_FIELD]) password_typed = 1;
  HKE_mark_dirty(field);
}

void HKE_Application_Server_Editor::HKE_select_server_location(ZQ_Root *sender) {
  const uint32_t location =
      server_selected(sender ? sender : server_location_pub) == 1 ? HKE_SERVER_LOCATION_THIS_COMPUTER
                                                                 : HKE_SERVER_LOCATION_CLOUD;
  // Picking the current location again returns early and so keeps unsaved edits; a real change
  // goes on and drops them.
  if (location == HKE_server_location) return;
  HKE_server_location = location;
  HKE_choose_preferences();
  refresh_controls(false);
}

void HKE_Application_Server_Editor::HKE_select_server_type(ZQ_Root *sender) {
  if (server_selected(sender ? sender : server_type_pub) == 1) {
    ZQ_Ref<KOF_String> title(KOF_new_string("Security Alert"));
    ZQ_Ref<KOF_String> message(KOF_new_string(
        "The server accepts requests from the Internet for cloud operations such as document storage, image "
        "processing and general-purpose distributed processing. It can be a potential security risk and requires "
        "network expertise to use effectively."));
    ZQ_Ref<KOF_String> start(KOF_new_string("Start Server")), no(KOF_new_string("Do Not Use"));
    // Only a chosen "Start Server" starts it: an alert nobody answered
    // leaves the servers as they are.
    if (HKE_run_alert_message_first_second(title.get(), message.get(), start.get(), no.get()) == 1)
      HKE_set_server_type(1);
  } else {
    // Switching the server off needs no confirmation.
    HKE_set_server_type(0);
  }
  // The pop-up is set from the record and not from the click, so declining the alert puts the
  // stored type back on display.
  server_select(server_type_pub, HKE_shown_preferences && HKE_shown_preferences->server_type ? 1 : 0);
}

uint32_t HKE_Application_Server_Editor::request_kind_of(ZQ_Root *button) {
  // The kind is the slot plus one, so the button in slot 2 answers 3. The null test stops a
  // missing sender from matching an unbound slot.
  for (uint32_t i = 0; i < 8; ++i)
    if (button && request_buttons[i] == button) return i + 1;
  return 0;
}

void HKE_Application_Server_Editor::HKE_toggle_request_kind(ZQ_Root *sender) {
  const uint32_t kind = request_kind_of(sender);
  if (!kind) return;
  // The button has already changed when the action arrives, so this is the new state and not the
  // one before the click.
  const uint8_t on = server_state(sender);
  const char *title = nullptr, *message = nullptr, *second = "Lockout";
  // Only the cloud location asks. File admin and graph requests ask when turned off, execute
  // requests when turned on; other changes just mark the panel dirty.
  if (HKE_server_location == HKE_SERVER_LOCATION_CLOUD) {
    if (kind == HKE_REQUEST_FILE_ADMIN && !on) {
      title = "Admin Lockout";
      message = "You currently have admin privilages but if you turn off admin request processing then you will be "
                "locked out of admin operations on the cloud.";
    } else if (kind == HKE_REQUEST_EXECUTE && on) {
      title = "Security Risk";
      message = "Executing code from remote sources on the server is a security risk.";
      second = "Accept Risk";
    } else if (kind == HKE_REQUEST_GRAPH && !on) {
      title = "Interface Lockout";
      message = "If you turn off visual requests then you can no longer access the server via a web interface and "
                "you will be locked out of the cloud web interface.";
    }
  }
  if (!title) {
    HKE_mark_dirty(sender);
    return;
  }
  ZQ_Ref<KOF_String> t(KOF_new_string(title)), m(KOF_new_string(message));
  // "Cancel" is the first button here, so agreeing answers 2, unlike the server start question
  // where agreeing is 1.
  ZQ_Ref<KOF_String> cancel(KOF_new_string("Cancel")), accept(KOF_new_string(second));
  // Has to be stored before the alert runs, because HKE_request_kind_answered takes the button
  // from here and not from an argument.
  questioned_button = sender;
  HKE_request_kind_answered(HKE_run_alert_message_first_second(t.get(), m.get(), cancel.get(), accept.get()));
}

void HKE_Application_Server_Editor::HKE_request_kind_answered(uint32_t answer) {
  ZQ_Root *button = questioned_button;
  // Cleared before acting, so a second answer to the same question finds no button and does
  // nothing.
  questioned_button = nullptr;
  if (!button) return;
  if (answer == 2) {
    HKE_mark_dirty(button);
  } else {
    // "Cancel", or nobody answered: the button goes back.
    server_set_state(button, server_state(button) ? 0 : 1);
  }
}

void HKE_Application_Server_Editor::HKE_toggle_show_mail_password(ZQ_Root *sender) {
  // Only switching the button on asks; switching it off needs no answer.
  if (!server_state(sender ? sender : mail_account_show_password_button)) return;
  ZQ_Ref<KOF_String> t(KOF_new_string("Show Password"));
  ZQ_Ref<KOF_String> m(KOF_new_string("You are about to show the password and that may be a security concern."));
  ZQ_Ref<KOF_String> cancel(KOF_new_string("Cancel")), show(KOF_new_string("Show"));
  // Any answer but 2, including 0 for an alert nobody answered, switches the button off again.
  if (HKE_run_alert_message_first_second(t.get(), m.get(), cancel.get(), show.get()) != 2)
    server_set_state(sender ? sender : mail_account_show_password_button, 0);
}

// Writes the controls into the record in place; a button or text field that is not bound leaves
// its member unchanged. Answers 0 only for a null record.
uint8_t HKE_Application_Server_Editor::HKE_copy_controls_into(KOT_Server_Preferences *record) {
  if (!record) return 0;
  for (uint32_t i = 0; i < 8; ++i)
    if (request_buttons[i]) record->*k_server_flags[i] = server_state(request_buttons[i]);
  const uint32_t report = server_selected(server_report_type_pub);
  // A missing pop-up or an item outside 1 to 3 is stored as 0.
  record->report_type = report >= 1 && report <= 3 ? report : 0;
  for (uint32_t i = 0; i < HKE_SERVER_TEXT_FIELDS; ++i) {
    if (!text_fields[i]) continue;
    const std::string text = server_field_text(text_fields[i]);
    // The password field is shown empty, so its text counts only after typing; otherwise saving
    // another change would erase the stored password. A field typed in and then emptied does store
    // an empty password, while the placeholder text is skipped.
    if (i == HKE_SERVER_PASSWORD_FIELD && (!password_typed || text == k_server_hidden_password)) continue;
    // A reference to the record's own pointer, so a string created on the next line belongs to the
    // record and is not lost.
    KOF_String *&field = record->*k_server_string_fields[i];
    if (!field) field = (new KOF_String)->KOF_init();
    field->set_KOF_length(0);
    field->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  }
  if (mail_server_log_type_button) record->mail_log_type = server_state(mail_server_log_type_button);
  return 1;
}

void HKE_Application_Server_Editor::HKE_apply_server_preferences(ZQ_Root *) {
  KOT_Server_Preferences *record = HKE_shown_preferences;
  if (!record) return;
  // The record is changed before the save is tried, because both ways of saving work from the
  // record and not from the controls.
  HKE_copy_controls_into(record);
  bool saved = true;
  if (HKE_server_location == HKE_SERVER_LOCATION_THIS_COMPUTER)
    saved = HKE_apply_for_this_computer();
  else if (HKE_server_location == HKE_SERVER_LOCATION_CLOUD)
    saved = HKE_is_editable && HKE_send_cloud_preferences(record);
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  if (saved) {
    // Cleared only on success. After a failure the panel stays dirty and the typed password still
    // counts, so the user can apply again.
    HKE_is_dirty = 0;
    password_typed = 0;
    // The fields are shown again from the record as it was saved, and the password field goes back
    // to empty.
    for (uint32_t i = 0; i < HKE_SERVER_TEXT_FIELDS; ++i)
      server_set_field(text_fields[i], i == HKE_SERVER_PASSWORD_FIELD ? std::string()
                                                                     : server_text(record->*k_server_string_fields[i]));
    server_enable(apply_server_preferences_button, false);
    ZQ_Ref<KOF_String> t(KOF_new_string("Saved")), m(KOF_new_string("The server preferences have been saved."));
    HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
  } else {
    ZQ_Ref<KOF_String> t(KOF_new_string("Error"));
    ZQ_Ref<KOF_String> m(KOF_new_string("An error occured and the preferences have not been saved."));
    HKE_run_alert_message_first_second(t.get(), m.get(), ok.get(), nullptr);
  }
}

HKE_Application_Server_Editor::~HKE_Application_Server_Editor() {
  // Releases what this editor created or cached. HKE_shown_preferences is left out: it is either
  // the cloud record released here or one that belongs to the edit object or the poller.
  if (HKE_status_text) HKE_status_text->KOF_release();
  if (HKE_cloud_preferences) HKE_cloud_preferences->KOF_release();
  if (last_alert_title) last_alert_title->KOF_release();
}

// Empty: the class's one shared string is built when HKE_overview_template_name is first called.
extern "C" void HKE_application_server_editor_class_setup(int32_t) {}
