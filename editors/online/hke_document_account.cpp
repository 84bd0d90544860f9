// The account inspector of a graphic view's document: its set-up, tabs and
// controls, the server flag and auto-save settings with their alerts, and
// the checks of a remote document. Its name lists are in
// hke_document_account_names.cpp; the document operations it runs in
// hke_document_account_open.cpp (the saved files table, the operation base
// and opening) and hke_document_account_changes.cpp (save, delete, rename).
#include "editors/online/hke_document_account.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/public/zqpublic_data_table.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/threads/kof_thread.h"
#include "platform/ui/zqp_clock.h"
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
#include "editors/online/hke_document_account_internal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// ---- What the account inspector's files share ----

std::u32string account_u32_of(const KOF_Widestring *text) {
  // A null string, or one without characters, gives an empty result. Otherwise length counts
  // 32-bit units, not bytes, and the text is copied, so the result stays valid after the source
  // string is released.
  if (!text || !text->characters) return std::u32string();
  return std::u32string(reinterpret_cast<const char32_t *>(text->characters), text->length);
}

// Encodes each code point in one to four bytes: the lead byte carries the top bits and each
// following byte carries six more under 0x80. For example U+2318 takes the third branch: 0x2318 >>
// 12 is 2, giving E2, then 8C and 98.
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

// The text ends at its first zero character, because it passes through a u32string built from a
// bare pointer. The caller owns the new string; callers here hold such strings in a ZQ_Ref.
KOF_Widestring *account_new_widestring(const char32_t *text) {
  return (new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(std::u32string(text)));
}

KOF_Widestring *account_new_widestring(const std::u32string &text) {
  return (new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(text));
}

// The wide string does the decoding and is dropped on return; account_u32_of has copied its
// characters by then.
std::u32string account_u32_from_utf8(const std::string &text) {
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  return account_u32_of(wide.get());
}

// Copies by length rather than up to a zero byte, so binary replies from account_exchange keep
// their full content. Null gives empty text.
std::string account_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Replaces the content in place, so whoever shares the target object sees the new text. Because
// text is a separate std::string, it may have been read from the target itself before the length
// is reset to zero.
void account_set(KOF_String *target, const std::string &text) {
  if (!target) return;
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

KOF_String *account_string(const char *text) { return KOF_new_string(text); }

// A transfer's times are read off the window layer's clock, which a test
// can hold still.
double account_now() { return ZQP_clock_now(); }

// Uses the facility's own definition options when it is a user facility that has them, else the
// standard definition record. Both are returned by value, so callers can't alter the facility's
// options through the result.
KOT_Encoding_Options_Record account_options(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr;
  return options ? *options->get_KOT_definition_options() : KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
}

// Walks from the facility to its application companion and on to the companion's edit object. A
// null or a failed cast at any step gives null, so callers must test the result.
KOT_Login_State *account_application_login(ZQ_Root *facility) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = user ? dynamic_cast<KOT_Application_Companion_Interface *>(user->get_KOT_application_companion())
                         : nullptr;
  return companion ? dynamic_cast<KOT_Login_State *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Prefers the facility's application companion; the document's own facility is used when there is
// no companion. With neither, the result is null.
ZQ_Root *account_binding_facility(ZQ_Root *facility, KOT_Document *document) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  if (ZQ_Root *companion = user ? user->get_KOT_application_companion() : nullptr) return companion;
  return document ? static_cast<ZQ_Root *>(document->get_KOT_user_facility()) : nullptr;
}

void account_process_events(ZQ_Root *facility, ZQ_Root *document, uint32_t phase) {
  if (auto *user = dynamic_cast<KOT_User_Facility *>(facility)) user->KOT_process_events_for_document_phase(document, phase);
}

// A null title leaves the button's present title, and disable false leaves its enabling as it is.
// This never enables a button again, so the caller has to restore both title and enabling when the
// work ends.
void account_button_busy(ZQ_Root *control, const char32_t *title, bool disable) {
  auto *button = dynamic_cast<KOI_Button *>(control);
  if (!button) return;
  if (title) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(account_utf8_of(std::u32string(title))));
    button->KOI_update_to_title_widestring(text.get());
  }
  if (disable) button->set_KOI_is_enabled(0);
}

// The caller must have opened the connection and ended the request body before this call. The
// session is ended whether or not sending succeeded, and a failed send leaves the reply empty, so
// empty text is how callers learn of failure.
std::string account_exchange(KOT_Page_View_Server_Connection *connection) {
  ZQ_Ref<KOF_String> reply((new KOF_String)->KOF_init());
  connection->KOT_begin_session();
  if (connection->KOT_send_request()) connection->KOT_copy_reply_to_string(reply.get());
  connection->KOT_end_session();
  return account_text(reply.get());
}

namespace {

KOF_Widestring *wide_placeholder(uint8_t logged_in) {
  return (new KOF_Widestring)->KOF_init_from_utf8(logged_in ? "Search" : "Login To Search");
}

}  // namespace

// ---------------------------------------------------------------------------
// HKE_Graphic_View_Account_Editor

ZQ_DEFINE_CLASS(HKE_Graphic_View_Account_Editor, HKE_Editor, {}, {})

HKE_Graphic_View_Account_Editor *HKE_Graphic_View_Account_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                 uint32_t index) {
  // The operations are made near the end because they are handed the folder and the two name
  // strings created before them. Other methods use lists and the operations without a null test,
  // so this must run before any of them.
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
  // Both sources get the same edit mode and this editor; they differ in their titles and in the
  // list each is given below.
  for (HKE_Saved_Document_Files_Table *source : {local_table_source, remote_table_source}) {
    source->set_HKE_edit_mode(2);
    source->set_HKE_editor(this);
  }
  account_set_table_title(local_table_source, "Saved Local Document Files");
  account_set_table_title(remote_table_source, "Saved Remote Document Files");
  // The sources receive the list objects themselves, which the editor goes on owning. The
  // destructor therefore releases the sources before the lists.
  local_table_source->set_HKE_source_owner(lists->shown_local);
  remote_table_source->set_HKE_source_owner(lists->shown_remote);
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  // Only a local facility gets a store folder here. Elsewhere, or when no documents folder is
  // found, the path stays empty and HKE_show_local_store does nothing.
  if (user && user->kind == KOT_FACILITY_LOCAL) {
    const std::string documents = KOF_user_documents_folder();
    if (!documents.empty()) {
      const std::string store = documents + "/" + HKE_LOCAL_STORE_FOLDER;
      ZQ_Ref<KOF_String> path(KOF_new_string(store));
      // The setter copies the path, so the temporary string may go at the end of this block; it
      // also creates the folder on disk.
      set_HKE_local_store_directory(path.get());
    }
  }
  open_operation = static_cast<HKE_Document_Open_Operation *>((new HKE_Document_Open_Operation)->HKE_init_with_owner(this));
  save_operation = static_cast<HKE_Document_Save_Operation *>((new HKE_Document_Save_Operation)->HKE_init_with_owner(this));
  delete_operation = static_cast<HKE_Document_Delete_Operation *>(
      (new HKE_Document_Delete_Operation)->HKE_init_with_owner(this));
  rename_operation = static_cast<HKE_Document_Rename_Operation *>(
      (new HKE_Document_Rename_Operation)->HKE_init_with_owner(this));
  // All four operations are given the same folder and name objects, so a name written into one of
  // these strings is seen by each of them. Change the strings in place; replacing one would leave
  // the operations with the old object.
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)}) {
    operation->set_HKE_target_folder(target_folder);
    operation->set_HKE_local_name(local_name);
    operation->set_HKE_remote_name(remote_name);
  }
  return this;
}

// An empty or null path clears the stored directory and touches nothing on disk. If creating the
// folder fails, the path is still kept and the failure is only reported to the console.
void HKE_Graphic_View_Account_Editor::set_HKE_local_store_directory(KOF_String *path) {
  account_set(local_store_directory, account_text(path));
  if (!path || !path->length) return;
  std::error_code error;
  // Makes missing parent folders too, and an existing folder is not an error. The error_code form
  // reports a file system failure through error instead of throwing.
  std::filesystem::create_directories(account_text(path), error);
  if (error)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_init_with_user_facility:index:"), this, KOF_note("Can not make local backstore directory.\n"));
}

// The class is looked up by name at run time. When it isn't registered, the base editor's answer
// is used instead of null.
ZQ_Class *HKE_Graphic_View_Account_Editor::get_KOT_edited_class() {
  ZQ_Class *cls = KOF_class_from_name("HK_Graphic_View_Master");
  return cls ? cls : HKE_Editor::get_KOT_edited_class();
}

// The string is made at the first call and the same object is returned afterwards, so callers must
// not release or change it.
KOF_String *HKE_Graphic_View_Account_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Graphic_View_Account_Overview");
  return name;
}

// A local facility gets the Local, Cloud and Tools tabs; any other gets the cloud page alone,
// without a title. Without a tab host there is nothing to build.
void HKE_Graphic_View_Account_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // Without a user facility the host is given a null bundle, yet the tabs are still added and
  // installed.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  struct Tab {
    const char *layout;
    uint32_t group;
    const char *title;
    // A method name, turned into a selector below. It has to match the method's spelling exactly
    // and has no colon because these methods take no argument; the compiler can't check it.
    const char *fill;
  };
  // A missing facility counts as not local here, so it gets the single cloud tab.
  // HKE_confirm_auto_save makes the opposite choice for a missing facility.
  const bool desktop = facility && facility->kind == KOT_FACILITY_LOCAL;
  const Tab desktop_tabs[] = {{"HKFE_Graphic_View_Account_Local", 1, "Local", "HKE_show_local_tab"},
                              {"HKFE_Graphic_View_Account_Server", 1, "Cloud", "HKE_show_cloud_tab"},
                              {"HKFE_Graphic_View_Account_Tools", 0, "Tools", "HKE_show_tools_tab"}};
  const Tab server_tabs[] = {{"HKFE_Graphic_View_Account_Server", 1, nullptr, "HKE_show_cloud_tab"}};
  // The start and end must come from the same array, so both tests have to stay alike: three
  // entries for a local facility, one otherwise.
  std::vector<Tab> tabs(desktop ? std::begin(desktop_tabs) : std::begin(server_tabs),
                        desktop ? std::end(desktop_tabs) : std::end(server_tabs));
  for (const Tab &tab : tabs) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(tab.layout));
    // A tab with no title passes null to the host rather than an empty string.
    ZQ_Ref<KOF_Widestring> title(tab.title ? (new KOF_Widestring)->KOF_init_from_utf8(tab.title) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), tab.group, title.get(),
                                                    KOF_selector_from_name(tab.fill));
  }
  // Installing comes after the loop so that the host has the complete set of tabs.
  host->HKE_install_tabs();
}

// Registers the inspector's named controls with the outlets and actions of this editor, then lets
// each operation bind its own and hands over the shared fields. The operations are used without a
// test, so the editor must have been initialised first.
void HKE_Graphic_View_Account_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  if (HKE_Editor_Control_Registry *registry = control_registry) {
    struct Binding {
      const char *name;
      // The address of the editor's member, not its value, so that the registry can store the
      // control there. The editor must outlive any use of that address.
      ZQ_Root **outlet;
      // Spelled with a trailing colon because these methods take the sender as argument. Null
      // means the control has an outlet but sends no action.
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
        // Two tables with seven suffixes each give 14 names, such as
        // "local_name_table_vertical_slider". They must match the names used in the layout.
        const std::string name = std::string(table) + suffix;
        registry->KOI_register_component_length_outlet_action(name.c_str(), uint32_t(name.size()), nullptr, nullptr);
      }
  }
  open_operation->HKE_bind_controls();
  save_operation->HKE_bind_controls();
  delete_operation->HKE_bind_controls();
  rename_operation->HKE_bind_controls();
  // These calls pass the pointers the outlets hold at this moment, so they have to follow the
  // registration above. If an outlet is bound again later, the operations must be told again.
  save_operation->set_HKE_local_name_field(local_name_field);
  save_operation->set_HKE_server_flag_button(server_flag_button);
  save_operation->set_HKE_remote_name_field(remote_name_field);
  rename_operation->set_HKE_remote_name_field(remote_name_field);
  field_update_suppressed = 0;
}

// The editor and its four operations must work on the same record, so change it through this
// method rather than by assigning the member. The record is neither retained nor released here;
// null is allowed, and the methods that use transfer test for it.
void HKE_Graphic_View_Account_Editor::set_HKE_transfer(KOT_Server_Transfer *value) {
  transfer = value;
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)})
    operation->set_HKE_transfer(value);
}

// Passes the document on to the operations for the same reason as set_HKE_transfer: an operation
// left with the former document would act on the wrong one.
void HKE_Graphic_View_Account_Editor::set_HKE_document(ZQ_Root *document) {
  set_HKE_edited_document(document);
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)})
    operation->set_HKE_document(document);
}

// Finds the document through the view's page layer. When the object is no view, or has no layer or
// document, the method returns early and the editor and operations keep the document and transfer
// they had.
void HKE_Graphic_View_Account_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  auto *view = dynamic_cast<KOT_View_Master *>(object);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *document = page ? dynamic_cast<KOT_Document *>(page->get_KOT_document()) : nullptr;
  if (!document) return;
  // A document seen for the first time gets an empty transfer record. The local reference ends
  // with this block, so it is the document that keeps the record, which is then read back from it
  // below.
  if (!document->get_KOTN_server_transfer()) {
    ZQ_Ref<KOT_Server_Transfer> record((new KOT_Server_Transfer)->KOF_init());
    document->set_KOTN_server_transfer(record.get());
  }
  set_HKE_document(document);
  set_HKE_transfer(dynamic_cast<KOT_Server_Transfer *>(document->get_KOTN_server_transfer()));
  // The operations also need the page layer; it is set here because set_HKE_document doesn't pass
  // it on.
  for (HKE_Document_Operation *operation :
       {static_cast<HKE_Document_Operation *>(open_operation), static_cast<HKE_Document_Operation *>(save_operation),
        static_cast<HKE_Document_Operation *>(delete_operation), static_cast<HKE_Document_Operation *>(rename_operation)})
    operation->set_HKE_page_layer(page);
}

void HKE_Graphic_View_Account_Editor::HKE_show_local_tab() { HKE_reload_local_names(); }

// The field goes first because updating it also sets lists->current_name, which is then current
// when the remote names are reloaded.
void HKE_Graphic_View_Account_Editor::HKE_show_cloud_tab() {
  HKE_update_remote_name_field();
  HKE_reload_remote_names();
}

// The button is usable on a local facility only, matching the initialiser, which sets up a store
// folder for that kind alone.
void HKE_Graphic_View_Account_Editor::HKE_show_tools_tab() {
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (auto *button = dynamic_cast<KOI_Control *>(show_local_store_button))
    button->set_KOI_is_enabled(user && user->kind == KOT_FACILITY_LOCAL ? 1 : 0);
}

void HKE_Graphic_View_Account_Editor::HKE_update_remote_name_field() {
  const uint8_t logged_in = HKE_is_logged_in();
  // While logged out, or without a transfer record, the current name is cleared, so the field
  // shows no document name left from an earlier login.
  lists->current_name = logged_in && transfer ? account_u32_from_utf8(account_text(transfer->get_KOT_document_name()))
                                              : std::u32string();
  auto *field = dynamic_cast<KOI_Control *>(remote_name_field);
  if (!field) return;
  ZQ_Ref<KOF_String> shown(KOF_new_string(account_utf8_of(lists->current_name)));
  field->KOI_update_to_string_value(shown.get());
  // The field's enabling doubles as the record of the login state last shown: the placeholder is
  // rewritten only when that differs from the present state. Changing the enabling elsewhere would
  // therefore leave the wrong placeholder standing.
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

// The local and remote buttons both show the document's single auto-save flag, so after a change
// of the flag both need updating. Without a document the button shows off.
void HKE_Graphic_View_Account_Editor::HKE_update_local_auto_save_button() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (auto *button = dynamic_cast<KOI_Button *>(local_auto_save_button))
    button->set_KOI_state(document ? document->get_KOTN_does_auto_save() : 0);
}

void HKE_Graphic_View_Account_Editor::HKE_update_remote_auto_save_button() {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (auto *button = dynamic_cast<KOI_Button *>(remote_auto_save_button)) {
    button->set_KOI_state(document ? document->get_KOTN_does_auto_save() : 0);
    // Remote auto-save can be switched only while logged in, although the button still shows the
    // flag's value when it is disabled.
    button->set_KOI_is_enabled(HKE_is_logged_in());
  }
}

// Keeps the title before the alert runs, creating the string at first use. The answer is the
// alert's: the handlers in this file take 2 as the second button.
uint32_t HKE_Graphic_View_Account_Editor::HKE_run_alert_message_first_second(KOF_String *title, KOF_String *message,
                                                                             KOF_String *first, KOF_String *second) {
  if (!last_alert_title) last_alert_title = (new KOF_String)->KOF_init();
  last_alert_title->KOF_string_copy_from(title);
  return KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, first, second, nullptr);
}

// A null sender falls back to the bound server flag button. Without a button or a transfer record
// nothing changes.
void HKE_Graphic_View_Account_Editor::HKE_server_flag_changed(ZQ_Root *sender) {
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  auto *button = dynamic_cast<KOI_Button *>(sender ? sender : server_flag_button);
  if (!button || !transfer) return;
  const uint8_t auto_save = document ? document->get_KOTN_does_auto_save() : 0;
  // The button's state is reduced to 0 or 1. Setting rewrite_all and marking the document changed
  // go with it, so the new setting isn't left as an unnoticed change in memory.
  transfer->on_server = button->get_KOI_state() ? 1 : 0;
  transfer->rewrite_all = 1;
  if (document) document->KOTN_mark_changed();
  // With auto-save already on, switching the server flag on creates the slow combination, so the
  // user is asked about it now. Switching the flag off makes the call fall through to the plain
  // comparison, which does nothing if button and document agree.
  if (auto_save) HKE_confirm_auto_save(local_auto_save_button);
}

// Switching on may need a question, so it goes through HKE_confirm_auto_save. Switching off is
// applied at once and marks the document changed, but doesn't save it.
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

// Applies the button's state to the document. For a document on the server the flag isn't set
// here: switching on asks first and HKE_auto_save_answered does the rest. For other documents the
// flag is set and the document saved directly.
void HKE_Graphic_View_Account_Editor::HKE_confirm_auto_save(ZQ_Root *control) {
  auto *button = dynamic_cast<KOI_Button *>(control);
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  if (!button || !document) return;
  const uint8_t on = button->get_KOI_state() ? 1 : 0;
  if (transfer && transfer->get_KOT_on_server()) {
    if (on) {
      auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
      // A missing facility counts as desktop here, which only selects the wording of the alert.
      const bool desktop = !user || user->kind == KOT_FACILITY_LOCAL;
      ZQ_Ref<KOF_String> title(account_string(desktop ? "Server Flags" : "Cloud Auto Save"));
      ZQ_Ref<KOF_String> message(account_string(
          desktop ? "Autosaving while also saving to the server may introduce too much network latency (be slow) "
                    "unless the server is on your local network. Consider turning off one of these options."
                  : "Autosaving to the server may introduce too much network latency (be slow) unless the server is "
                    "on your local network. Consider turning off this auto save feature."));
      ZQ_Ref<KOF_String> keep(account_string("Autosave")), revert(account_string("Revert"));
      // Must be set before the alert, because HKE_auto_save_answered takes the button from this
      // member and not as an argument.
      questioned_button = button;
      // Reached with the button off. HKE_server_flag_changed can lead here, since it tests the
      // document's flag while this method reads the button, and after "Revert" the two can differ.
      HKE_auto_save_answered(HKE_run_alert_message_first_second(title.get(), message.get(), keep.get(), revert.get()));
    } else if (!HKE_is_logged_in()) {
      ZQ_Ref<KOF_String> title(account_string("Login"));
      ZQ_Ref<KOF_String> message(account_string("Saving to the server will not be performed until you login. Please login."));
      ZQ_Ref<KOF_String> ok(account_string("OK"));
      ZQ_Ref<KOF_String> login(KOF_new_string(account_utf8_of(U"Login (\u2318l)")));
      HKE_login_alert_answered(HKE_run_alert_message_first_second(title.get(), message.get(), ok.get(), login.get()));
    }
    // A document on the server stops here, so the direct change below can't bypass the question.
    return;
  }
  // An unchanged setting neither marks nor saves the document. Otherwise the flag is set before
  // the save, so that the save sees the new value; this applies to switching off as well as on.
  if (on != document->get_KOTN_does_auto_save()) {
    document->set_KOTN_does_auto_save(on);
    document->KOTN_mark_changed();
    document->KOTN_save_document();
  }
}

// Answer 2 is "Revert"; any other answer turns auto-save on and saves the document at once.
void HKE_Graphic_View_Account_Editor::HKE_auto_save_answered(uint32_t answer) {
  auto *button = dynamic_cast<KOI_Button *>(questioned_button);
  // Cleared before any return, so no pointer to the control is left over for a later answer.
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

// Only the second button, "Login", leads on to the login page; any other answer leaves things as
// they are.
void HKE_Graphic_View_Account_Editor::HKE_login_alert_answered(uint32_t answer) {
  if (answer != 2) return;
  // A login state set on this editor takes precedence over the application's, as it does in
  // HKE_copy_login_to_transfer.
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  if (auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(state)) {
    // The page is chosen before the inspector is shown, so it opens on the login page. A login
    // state that is not an application edit object has no such page, and nothing is shown.
    edit->set_KOT_inspector_page(KOT_APPLICATION_PAGE_LOGIN);
    edit->KOT_show_in_inspector(nullptr);
  }
}

void HKE_Graphic_View_Account_Editor::HKE_show_local_store(ZQ_Root *) {
  if (local_store_directory && local_store_directory->length)
    KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_reveal_in_file_viewer(local_store_directory);
}

// Copies the login into the record that a server transfer works from. Without a record or a
// logged-in state the record is left untouched, so its earlier values stay.
void HKE_Graphic_View_Account_Editor::HKE_copy_login_to_transfer(KOT_Server_Transfer *record) {
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  if (!record || !state || !state->get_KOT_is_logged_in()) return;
  // A missing value empties the target instead of skipping it; otherwise part of an earlier login
  // could remain mixed with the new one.
  auto copy = [](KOF_String *target, KOF_String *value) {
    if (!target) return;
    if (value)
      target->KOF_string_copy_from(value);
    else
      target->set_KOF_length(0);
  };
  copy(record->get_KOT_login_user_name(), state->get_KOT_login_user_name());
  copy(record->get_KOT_login_password(), state->get_KOT_login_password());
  // The record's account name and password come from the state's request name and password, which
  // are separate from the login pair copied above.
  copy(record->get_KOT_account_user_name(), state->get_KOT_request_user_name());
  copy(record->get_KOT_account_password(), state->get_KOT_request_password());
  copy(record->get_KOT_token(), state->get_KOT_request_token());
  copy(record->get_KOT_host(), state->get_KOT_host());
  copy(record->get_KOT_socket_address(), state->get_KOT_socket_address());
  record->connection_type = state->get_KOT_connection_type();
  record->rewrite_all = 1;
}

// Sizes the host view to the document's rectangle, resets the magnification and refits the
// standard background. Each part is optional and is skipped when absent, but without a view
// nothing is done.
void HKE_Graphic_View_Account_Editor::HKE_fit_view_to_document(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  if (!view) return;
  KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer();
  // Without a coordinate layer a default rectangle is used for both the host view and the
  // background.
  const KOT_Rectangle rectangle = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  auto *layer = dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer());
  KOT_Page_Swapping_Layer *swapping = view->get_KOT_page_swapping_layer();
  if (auto *host = dynamic_cast<KOI_View *>(view->get_KOT_page_layer() ? view->get_KOT_page_layer()->get_KOT_host_view()
                                                                        : nullptr)) {
    // The host view follows the document's size, not the other way round.
    const uint8_t tracking = swapping ? swapping->tracks_view_size : 0;
    if (swapping) swapping->tracks_view_size = 0;
    // The size is the difference of the corners: a rectangle from (10, 20) to (610, 820) gives 600
    // by 800. The former tracking value is put back afterwards, not simply switched on.
    host->KOI_update_to_frame_size(rectangle.maximum.x - rectangle.minimum.x, rectangle.maximum.y - rectangle.minimum.y);
    if (swapping) swapping->tracks_view_size = tracking;
  }
  // The cast accepts HK_Page_Layer only. With another kind of page layer the host view has been
  // resized, but magnification, background and display are left alone.
  if (!layer) return;
  if (HK_Magnification_Layer *magnification = layer->get_HK_magnification())
    magnification->HK_set_magnification_remember(1.0, 0);
  if (KOT_Graphic_Master *background = layer->get_HK_standard_background()) {
    // The order matters: the source part takes the new frame, the draw part then pulls that data,
    // and the edit part ends the change last. Pulling earlier would pick up the old frame.
    if (KOT_Graphic_Source *source = background->get_KOT_source_part()) source->HK_set_frame(rectangle);
    if (KOT_Graphic_Draw *draw = background->get_HK_draw_part()) draw->HK_pull_source_data();
    if (KOT_Graphic_Edit *edit = background->get_KOT_edit_part()) edit->HK_end_change(1);
  }
  layer->KOT_display_all();
}

// Inside a scroll view the document size is taken from the host view's present frame, so
// HKE_fit_view_to_document has to run first if the document's size has changed. Without a scroll
// view the host is simply redrawn.
void HKE_Graphic_View_Account_Editor::HKE_refresh_document_view(ZQ_Root *document) {
  auto *current = dynamic_cast<KOT_Document *>(document);
  auto *view = current ? dynamic_cast<KOT_View_Master *>(current->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *layer = view ? view->get_KOT_page_layer() : nullptr;
  auto *host = layer ? dynamic_cast<KOI_View *>(layer->get_KOT_host_view()) : nullptr;
  if (!host) return;
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(host->KOI_enclosing_scroll_view())) {
    const KOT_Rectangle frame = host->get_KOI_frame();
    scroll->KOI_update_document_size(frame.maximum.x - frame.minimum.x, frame.maximum.y - frame.minimum.y);
    // The document is told of the resize after the scroll view has its new size and before the
    // view is centred on the origin.
    current->KOTN_window_did_resize();
    layer->KOT_center_on_point(KOT_Point{0, 0});
    return;
  }
  host->KOI_display();
}

// Judges a reply by the class of its root object, without asking the coder for the object itself.
// An empty reply, which is also what a failed exchange gives, doesn't qualify.
uint8_t HKE_Graphic_View_Account_Editor::HKE_reply_is_graph_document_facility(KOF_String *reply, ZQ_Root *facility) {
  if (!reply || !reply->length) return 0;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                      account_options(facility)));
  coder->KOT_load_coder_data(reply);
  ZQ_Class *graph_document = KOF_class_from_name("HK_Graphic_Document");
  ZQ_Class *named = coder->KOT_root_object_class();
  // The class must be exactly HK_Graphic_Document; a subclass is refused. The first test matters
  // when that class isn't registered: two nulls would otherwise compare equal and the reply would
  // pass.
  return graph_document && named == graph_document ? 1 : 0;
}

// Asks the server for the definition of the record's document and returns 1 if a graphic document
// comes back. Each failure shows an alert and returns 0, so the caller needn't tell the user
// again.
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
  // Stays 0 when there is no connection or name, when the name is refused, when no request can be
  // made, and when the reply doesn't qualify. All of these end in the same alert below.
  uint8_t verified = 0;
  // The name is checked before the connection is opened, so one that isn't a confined name is
  // never put into a request.
  if (connection && name && KOF_is_confined_name(account_text(name))) {
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    if (KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY)) {
      // The numbers are the byte lengths of the literals beside them, 13, 4 and 22, and must be
      // changed together with the text.
      request->KOT_add_field_string({"document_name", 13}, name);
      request->KOT_add_field_value({"path", 4}, {"document.zqidefinition", 22});
      // The body has to be ended before account_exchange, which sends the request as it stands.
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
  // The page's tables (kept by the tab host, which goes after) let go of
  // the sources released here.
  for (ZQ_Root *outlet : {local_name_table, remote_name_table})
    if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(outlet)) table->set_HK_table_data(nullptr);
  // The operations go before the folder and names they were given, and the table sources before
  // the lists. The transfer record isn't released, because the editor doesn't own it.
  if (open_operation) open_operation->KOF_release();
  if (save_operation) save_operation->KOF_release();
  if (delete_operation) delete_operation->KOF_release();
  if (rename_operation) rename_operation->KOF_release();
  if (local_table_source) local_table_source->KOF_release();
  if (remote_table_source) remote_table_source->KOF_release();
  if (target_folder) target_folder->KOF_release();
  for (KOF_String *s : {local_name, remote_name, local_store_directory, remote_table_title, last_alert_title})
    if (s) s->KOF_release();
  // The lists structure holds plain pointers, so both lists are released by hand before it is
  // deleted.
  if (lists) {
    if (lists->shown_local) lists->shown_local->KOF_release();
    if (lists->shown_remote) lists->shown_remote->KOF_release();
    delete lists;
  }
}

extern "C" void HKE_document_account_class_setup(int32_t) {}
