// The account inspector's name lists: the local and remote book names,
// read, filtered by what is typed (accents and case folded), compared and
// selected.
#include "editors/online/hke_document_account.h"

#include "engine/controls/hk_stepper_behavior.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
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
#include "editors/online/hke_document_account_internal.h"

namespace {

// Base letters of the canonical decompositions of U+0100..U+017F ('?':
// no decomposition).
constexpr char k_account_latin_extended_a[] =
    "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIiI???JjKk?LlLlLl????NnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTt??"
    "UuUuUuUuUuUuWwYyYZzZzZz?";
// The table is indexed with c - 0x100, so a missing or extra letter would shift the entries after
// it. sizeof counts the closing null, hence the - 1.
static_assert(sizeof k_account_latin_extended_a - 1 == 128, "one entry per code point");

// Base letters of U+00C0..U+00FF.
constexpr char k_account_latin_1[] = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??aaaaaa?ceeeeiiii?nooooo??uuuuy?y";
// Indexed with c - 0xC0: U+00E9 gives entry 41, which is 'e'.
static_assert(sizeof k_account_latin_1 - 1 == 64, "one entry per code point");

// Blocks of combining marks. Dropping them lets text typed as 'e' followed by U+0301 match a name
// holding the single letter U+00E9, since both fold to 'e'.
bool account_is_mark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Simple one-to-one lower casing for ASCII, Latin-1, basic Greek and Cyrillic; a character outside
// these ranges comes back unchanged. Accents stay, so U+00C9 becomes U+00E9 and not 'e'.
char32_t account_fold_case(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // U+03A2 is an unassigned gap in the Greek capitals, so it is left alone.
  if ((c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F)) return c + 32;
  // This Cyrillic row lies 80 below its small letters, not 32: U+0401 becomes U+0451.
  if (c >= 0x0400 && c <= 0x040F) return c + 80;
  // U+00D7 is the multiplication sign and has no small form, though it sits among the capitals.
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
    // '?' stands for "no base letter", in the tables and as the start value. The two ranges below
    // do not overlap, so at most one lookup replaces it.
    char base = '?';
    if (c >= 0xC0 && c <= 0xFF) base = k_account_latin_1[c - 0xC0];
    if (c >= 0x100 && c <= 0x17F) base = k_account_latin_extended_a[c - 0x100];
    // The base letter is taken first and its case folded after, because the tables keep capitals:
    // U+0160 gives 'S', then 's'. Letters without a base, such as U+00C6, still get their case
    // folded here.
    out += account_fold_case(base != '?' ? char32_t(base) : c);
  }
  return out;
}

// Orders names by code point with case ignored but accents kept, unlike account_fold. "Notes"
// equals "notes", while 'z' (0x7A) comes before U+00E9. The result is -1, 0 or 1.
int account_compare(const std::u32string &a, const std::u32string &b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char32_t x = account_fold_case(a[i]), y = account_fold_case(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // One name is a prefix of the other here, so the shorter goes first: "Note" before "Notes".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void account_sort(std::vector<std::u32string> &names) {
  // Names differing in case alone compare as equal; the stable sort keeps them in the order they
  // were read.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::u32string &a, const std::u32string &b) { return account_compare(a, b) < 0; });
}

}  // namespace

// Sets both the field and lists->current_name, which filter later uses to find the row to select.
// A document without a saved path gives an empty name, so the field is cleared and the next filter
// selects nothing.
void HKE_Graphic_View_Account_Editor::HKE_update_local_name_field() {
  // The saved book's name: the last component of the document folder's
  // path without its extension.
  std::string name;
  auto *document = dynamic_cast<KOT_Document *>(get_HKE_edited_document());
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  if (document && document->get_KOTN_has_saved_path() && folder && folder->get_KOF_path()) {
    // Trailing slashes must go first, or the last component would be empty.
    // "/books/Physics.zqibook/" ends up as "Physics".
    name = account_text(folder->get_KOF_path());
    while (!name.empty() && name.back() == '/') name.pop_back();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    name = name.substr(name.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place is part of the name and not the start of an extension, so ".notes"
    // stays whole. Of "a.b.zqibook" just the last part goes, leaving "a.b".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
  }
  lists->current_name = account_u32_from_utf8(name);
  if (auto *field = dynamic_cast<KOI_Control *>(local_name_field)) {
    ZQ_Ref<KOF_String> shown(KOF_new_string(name));
    field->KOI_update_to_string_value(shown.get());
  }
}

// The extension comes without its dot, which the callers add. The fixed fallback serves when the
// facility has no document manager or the manager gives no extension.
std::string HKE_Graphic_View_Account_Editor::book_extension() {
  auto *user = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *manager = user ? dynamic_cast<KOT_Document_Manager_Interface *>(user->get_KOT_document_manager()) : nullptr;
  KOF_String *extension = manager ? manager->get_KOTN_document_extension() : nullptr;
  return extension && extension->length ? account_text(extension) : std::string("zqibook");
}

// Points target_folder at the named book of the local store. 1 means that the path was set, not
// that a book exists there; 0 means there is no target folder, no store or no acceptable name.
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
  // The attributes belong to the path, so they are read again once the new path is in place.
  folder->KOF_refresh_attributes();
  return 1;
}

// Joins store, name and extension: "/store" and "Notes" give "/store/Notes.zqibook" with the
// fallback extension. An empty result means no store or a name that is not confined to a single
// component, so callers must test for it.
std::string HKE_Graphic_View_Account_Editor::local_book_path(const std::string &name) {
  const std::string store = account_text(local_store_directory);
  if (store.empty() || !KOF_is_confined_name(name)) return std::string();
  return store + "/" + name + "." + book_extension();
}

// Rebuilds the local list from the directory, then sorts it and shows it unfiltered. With no store
// directory the list simply ends up empty.
void HKE_Graphic_View_Account_Editor::HKE_reload_local_names() {
  lists->local.clear();
  const std::string store = account_text(local_store_directory);
  const std::string suffix = "." + book_extension();
  // The error_code forms keep file system failures from throwing. A failed step ends the loop,
  // while a failed check of one entry skips that entry, as the next successful increment clears
  // the error.
  std::error_code error;
  if (!store.empty()) {
    for (std::filesystem::directory_iterator it(store, error), end; !error && it != end; it.increment(error)) {
      const std::string entry = it->path().filename().string();
      // The length test also rejects an entry that is nothing but the suffix, and keeps the
      // subtraction from wrapping. For "Notes.zqibook" the 8-character suffix is compared from
      // position 5.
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
    // Names read before the failure stay in the list and are still shown below.
    if (error) KOF_console_printf("Can not access path: %s\n", store.c_str());
  }
  account_sort(lists->local);
  filter(false, nullptr);
}

// The inspector's own login_state goes first; the application's login is looked up when there is
// none.
uint8_t HKE_Graphic_View_Account_Editor::HKE_is_logged_in() {
  KOT_Login_State *state = login_state ? login_state : account_application_login(get_KOT_user_facility());
  return state && state->get_KOT_is_logged_in() ? 1 : 0;
}

// Prefers the inspector's own connection, then asks the application's edit object for one by
// method name. Null means neither is available, and callers must handle it.
KOT_Page_View_Server_Connection *HKE_Graphic_View_Account_Editor::HKE_connection() {
  if (server_connection) return server_connection;
  auto *edit = dynamic_cast<KOT_Edit_Object *>(account_application_login(get_KOT_user_facility()));
  ZQ_Root *connection = nullptr;
  if (edit && KOT_send_for(edit, "get_KOT_server_connection", '@', &connection))
    return dynamic_cast<KOT_Page_View_Server_Connection *>(connection);
  return nullptr;
}

// Asks the server for its book names and shows them unfiltered. The old list is dropped first, so
// without a login, connection or readable reply the table is empty rather than stale.
void HKE_Graphic_View_Account_Editor::HKE_reload_remote_names() {
  lists->remote.clear();
  if (!HKE_is_logged_in()) {
    account_set(remote_table_title, "Login To See Document File Names");
    account_set_table_title(remote_table_source, "Login To See Document File Names");
    filter(true, nullptr);
    return;
  }
  account_set(remote_table_title, "Saved Remote Document Files");
  account_set_table_title(remote_table_source, "Saved Remote Document Files");
  if (KOT_Page_View_Server_Connection *connection = HKE_connection()) {
    // The service kind is set before the connection opens, and the request is made on the open
    // connection. account_exchange then sends what was built, so the body has to be ended before
    // it.
    connection->set_KOF_kind(KOT_SERVICE_REMOTE);
    connection->KOT_open_connection();
    if (KOT_Server_Request *request = connection->KOT_new_request(KOT_REQUEST_QUERY)) {
      // The numbers are the text lengths: 9 characters in "operation", 4 in "list".
      request->KOT_add_field_value({"operation", 9}, {"list", 4});
      request->KOT_end_body();
      const std::string reply = account_exchange(connection);
      if (!reply.empty()) {
        ZQ_Ref<KOF_String> bytes(KOF_new_string(reply));
        // The reader hands over a reference of its own, which the ZQ_Ref releases once the names
        // have been copied out.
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

// Decodes a reply into a list of strings. The caller owns the result and must release it; null
// stands for an empty reply or one that does not hold such a list.
KOF_String_List *HKE_Graphic_View_Account_Editor::HKE_new_name_list_from_reply_facility(KOF_String *reply,
                                                                                      ZQ_Root *facility) {
  if (!reply || !reply->length) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)
                                         ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                                                      account_options(facility)));
  ZQ_Root *read =
      coder->KOT_decode_root_object_of_class_from_string(nullptr, KOF_String_List::KOF_class_record(), reply);
  // The class must match exactly before the static_cast, since the bytes come from outside. An
  // object of another class is released here so that it does not leak.
  if (read && read->get_KOF_class() == KOF_String_List::KOF_class_record()) return static_cast<KOF_String_List *>(read);
  if (read) read->KOF_release();
  return nullptr;
}

// Uses the same folding as filter, so the text "ete" is found in "Été". A text that folds to
// nothing, being empty or made of marks alone, is contained in every name.
uint8_t HKE_Graphic_View_Account_Editor::HKE_name_contains(KOF_Widestring *name, KOF_Widestring *text) {
  const std::u32string folded_text = account_fold(account_u32_of(text));
  if (folded_text.empty()) return 1;
  return account_fold(account_u32_of(name)).find(folded_text) != std::u32string::npos ? 1 : 0;
}

// The answer is a code, not a sign: 1 for equal, 2 when the first name comes before the second, 3
// when it comes after.
uint32_t HKE_Graphic_View_Account_Editor::HKE_compare_name_with(KOF_Widestring *first, KOF_Widestring *second) {
  const int order = account_compare(account_u32_of(first), account_u32_of(second));
  return order < 0 ? 2 : (order > 0 ? 3 : 1);
}

// Rebuilds one table's filtered names and selection from the full list, which stays untouched. A
// null text shows everything. Both shown lists and the four operations must exist by now, as they
// are used here and in select_row without a check.
void HKE_Graphic_View_Account_Editor::filter(bool remote, const std::u32string *text) {
  const std::vector<std::u32string> &all = remote ? lists->remote : lists->local;
  std::vector<std::u32string> &shown = remote ? lists->filtered_remote : lists->filtered_local;
  shown.clear();
  const std::u32string folded = text ? account_fold(*text) : std::u32string();
  for (const std::u32string &name : all)
    if (folded.empty() || account_fold(name).find(folded) != std::u32string::npos) shown.push_back(name);
  // The table's list is refilled in the order of the filtered vector, so row i of the table is
  // element i of both. The selection below depends on that.
  KOF_Widestring_List *list = remote ? lists->shown_remote : lists->shown_local;
  list->KOF_remove_all_elements();
  for (const std::u32string &name : shown) {
    ZQ_Ref<KOF_Widestring> wide(account_new_widestring(name));
    list->KOF_widestring_list_append_element(wide.get());
  }
  // The selection follows the current name when it is still shown.
  int32_t row = -1;
  // The search runs on after a match, so the last equal name wins: with "Notes" and "notes" shown
  // and either one current, row 1 is selected.
  for (size_t i = 0; i < shown.size(); ++i)
    if (!lists->current_name.empty() && account_compare(shown[i], lists->current_name) == 0) row = int32_t(i);
  // Called with -1 too, so a selection that has been filtered away is cleared and its buttons are
  // updated.
  select_row(remote, row);
  redisplay_table(remote);
}

// Does nothing while the table outlet is unset, so the lists can be loaded before the page is.
void HKE_Graphic_View_Account_Editor::redisplay_table(bool remote) {
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(remote ? remote_name_table : local_name_table);
  if (!table) return;
  table->HK_update_table();
  table->HK_display_table();
}

// Ties both tables to their data sources, scroll controls and selection settings. It runs at each
// control update, so it must bear repetition and skip a table that is not there yet.
void HKE_Graphic_View_Account_Editor::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  const struct {
    ZQ_Root *outlet;
    HKE_Saved_Document_Files_Table *source;
    const char *name;
  } tables[] = {{local_name_table, local_table_source, "local_name_table"},
                {remote_name_table, remote_table_source, "remote_name_table"}};
  for (const auto &entry : tables) {
    auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(entry.outlet);
    if (!table || !entry.source) continue;
    // Finds a companion control by name: "local_name_table" with "_vertical_slider" asks for
    // "local_name_table_vertical_slider". The text passed points into a local string and is good
    // for this call alone. Without a registry the answer is null.
    auto component = [&](const char *suffix) -> ZQ_Root * {
      const std::string name = std::string(entry.name) + suffix;
      return registry ? registry->KOI_component_named(KOF_C_String{name.c_str(), uint32_t(name.size())}) : nullptr;
    };
    if (ZQ_Root *slider = component("_vertical_slider")) table->set_HK_row_offset_slider(slider);
    if (ZQ_Root *stepper = component("_vertical_stepper")) table->set_HK_row_offset_stepper(stepper);
    if (ZQ_Root *menu = component("_edit_menu_pub")) table->set_HK_edit_menu(menu);
    // Set just when it differs, so repeated updates do not hand the table the same source again.
    if (table->get_HK_table_data() != entry.source) table->set_HK_table_data(entry.source);
    // The list's stepper scrolls: a step past the last books stops at
    // them instead of going round to the first (which, five rows on from
    // the first of ten, would leave the list where it was).
    if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HK_panel_control_behaviour(component("_vertical_stepper"))))
      stepper->set_HK_value_wraps(0);
    // Bound without an action, the table would be inert to the mouse: its
    // rows are what the user picks.
    table->setDoesProcessHit(1);
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior())) {
      qualifier->set_HK_index_selection_kind(HK_TABLE_SELECTS_CELLS);
      qualifier->set_HK_edit_command_flags(0);
      qualifier->set_HK_menu_option_flags(0);
      qualifier->set_HK_extra_menu_flags(0);
      qualifier->set_HK_owner(this);
    }
  }
}

void HKE_Graphic_View_Account_Editor::HKE_update_controls() {
  HKE_bind_table_controls();
  HKE_Editor::HKE_update_controls();
  // The page's fields, now loaded, go to the operations that read them.
  save_operation->set_HKE_local_name_field(local_name_field);
  save_operation->set_HKE_server_flag_button(server_flag_button);
  save_operation->set_HKE_remote_name_field(remote_name_field);
  rename_operation->set_HKE_remote_name_field(remote_name_field);
}

// Null and empty text both bring back the whole list.
void HKE_Graphic_View_Account_Editor::HKE_filter_local_names(KOF_Widestring *text) {
  const std::u32string search = account_u32_of(text);
  filter(false, text ? &search : nullptr);
}

void HKE_Graphic_View_Account_Editor::HKE_filter_remote_names(KOF_Widestring *text) {
  const std::u32string search = account_u32_of(text);
  filter(true, text ? &search : nullptr);
}

// Searches the filtered names, so the index is a row of the local table as now shown. Case is
// ignored, accents count, and the first match is taken; -1 means not shown.
int32_t HKE_Graphic_View_Account_Editor::HKE_index_of_local_name(KOF_Widestring *name) {
  const std::u32string wanted = account_u32_of(name);
  for (size_t i = 0; i < lists->filtered_local.size(); ++i)
    if (account_compare(lists->filtered_local[i], wanted) == 0) return int32_t(i);
  return -1;
}

// Searches the full remote list, unlike the local counterpart. With Alpha, Beta and Gamma on the
// server and a filter leaving just Gamma, the answer for Gamma is 2 although its row is 0. It is
// therefore no argument for HKE_select_remote_row while a filter is on.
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

// The index counts filtered rows. The caller gets a new string to release, or null past the end.
KOF_Widestring *HKE_Graphic_View_Account_Editor::HKE_new_filtered_local_name_at(uint32_t index) {
  return index < lists->filtered_local.size() ? account_new_widestring(lists->filtered_local[index]) : nullptr;
}

KOF_Widestring *HKE_Graphic_View_Account_Editor::HKE_new_filtered_remote_name_at(uint32_t index) {
  return index < lists->filtered_remote.size() ? account_new_widestring(lists->filtered_remote[index]) : nullptr;
}

// The one place where a selection changes: it records the row, stores the name, fills the field,
// and tells the operations and their buttons. A row outside the shown list, such as -1, clears the
// selection.
void HKE_Graphic_View_Account_Editor::select_row(bool remote, int32_t row) {
  KOF_Widestring_List *list = remote ? lists->shown_remote : lists->shown_local;
  // The sign is tested before the cast, because -1 as unsigned would be 4294967295.
  KOF_Widestring *selected =
      row >= 0 && uint32_t(row) < list->get_KOF_length() ? list->KOF_widestring_list_element_at_index(uint32_t(row))
                                                          : nullptr;
  (remote ? lists->selected_remote : lists->selected_local) = selected ? row : -1;
  KOF_String *name = remote ? remote_name : local_name;
  account_set(name, selected ? account_utf8_of(account_u32_of(selected)) : std::string());
  // Clearing a selection leaves the field as it is, so text that matches no book is not wiped out.
  if (selected && !field_update_suppressed) {
    if (auto *field = dynamic_cast<KOI_Control *>(remote ? remote_name_field : local_name_field))
      field->KOI_update_to_string_value(name);
  }
  // Each operation gets the name, or null when nothing is selected. This comes before the button
  // updates below, so that the buttons are judged by the new selection.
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

// Turns a table event into a select_row call. The table is recognised by its data source; an event
// from any other table changes nothing.
void HKE_Graphic_View_Account_Editor::HKE_table_selection_changed(ZQ_Root *behavior) {
  ZQ_Root *data = nullptr;
  // All bits set means "no row", here and in what the table reports.
  uint32_t row = 0xFFFFFFFFu;
  if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(behavior)) {
    // The tables select single cells of their one column: a cell's row is
    // the name chosen.
    data = qualifier->HK_table_data();
    row = qualifier->get_HK_selected_row();
    if (row == 0xFFFFFFFFu) row = qualifier->get_HK_selected_cell().index_1;
  } else {
    // A behavior of another class is asked by method name instead. If it cannot name its data, the
    // selection stays as it was; if it cannot name a row, the selection is cleared.
    if (!behavior || !KOT_send_for(behavior, "get_HK_table_data", '@', &data)) return;
    if (!KOT_send_for(behavior, "get_HK_selected_row", 'I', &row)) row = 0xFFFFFFFFu;
  }
  // A row too large for int32_t would turn negative in the cast, so it is treated as no row.
  const int32_t index = row == 0xFFFFFFFFu || row > 0x7FFFFFFFu ? -1 : int32_t(row);
  if (data && data == static_cast<ZQ_Root *>(local_table_source))
    select_row(false, index);
  else if (data && data == static_cast<ZQ_Root *>(remote_table_source))
    select_row(true, index);
}

void HKE_Graphic_View_Account_Editor::HKE_select_local_row(int32_t row) { select_row(false, row); }
void HKE_Graphic_View_Account_Editor::HKE_select_remote_row(int32_t row) { select_row(true, row); }

// Filters the local table by the typed text and selects the book of exactly that name, case aside.
// Without a sender the inspector's own field is read.
void HKE_Graphic_View_Account_Editor::HKE_local_name_typed(ZQ_Root *sender) {
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : local_name_field);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  // Must be set before filtering, since filter picks the row from it. The remote table uses the
  // same current name.
  lists->current_name = account_u32_of(text);
  // Typing "notes" selects the book "Notes"; without this flag select_row would write "Notes" back
  // into the field under the user's hands. It is cleared right after, so that a click on a row
  // fills the field again.
  field_update_suppressed = 1;
  HKE_filter_local_names(text);
  field_update_suppressed = 0;
}

// Works as the local version does, with the remote list and field.
void HKE_Graphic_View_Account_Editor::HKE_remote_name_typed(ZQ_Root *sender) {
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : remote_name_field);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  lists->current_name = account_u32_of(text);
  field_update_suppressed = 1;
  HKE_filter_remote_names(text);
  field_update_suppressed = 0;
  rename_operation->HKE_update_remote_rename_button();
}
