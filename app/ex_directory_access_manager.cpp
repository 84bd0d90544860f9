/*
 * Gives each manager its default path, keys and panel wording, then carries a folder choice
 * between the user defaults, the open panel and the path in use. A subclass's KOF_init runs the
 * base KOF_init and then configure, which supplies the keys every later load and save depends on.
 * The saved grant read by EX_access_directory and the choice made in EX_open_directory both end in
 * EX_access_directory_at_path_bookmark_data, the one place that writes the defaults and sets
 * EX_did_access_directory to 1. No lock guards the fields, so calls on one manager must not
 * overlap.
 */
#include "app/ex_directory_access_manager.h"

#include "app/ex_folder_resolver.h"
#include "app/internal/ex_defaults.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_web_view.h"

ZQ_DEFINE_CLASS(EX_Directory_Access_Manager, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(EX_Standard_Directory_Access_Manager, EX_Directory_Access_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Palettes_Directory_Access_Manager, EX_Directory_Access_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Server_Directory_Access_Manager, EX_Directory_Access_Manager, {}, {})

namespace {
// Swaps in a new string, with null text stored as an empty string. The old string is released
// before the text is read, so the text must not point into the field being replaced.
void access_manager_set(KOF_String *&field, const char *text) {
  ZQ_RELEASE(field);
  field = KOF_new_string(text ? text : "");
}

// The wide string is made once and then rewritten in place, so anyone holding the title object
// sees the new text, unlike access_manager_set, which replaces the object.
void access_manager_set_wide(KOF_Widestring *&field, const char *text) {
  if (!field) field = (new KOF_Widestring)->KOF_init();
  field->KOF_set_from_utf8(text);
}
}  // namespace

EX_Directory_Access_Manager *EX_Directory_Access_Manager::KOF_init() {
  ZQ_Root::KOF_init();
  access_manager_set(EX_directory_path, "");
  access_manager_set(EX_default_directory_path, "");
  access_manager_set(EX_directory_path_key, "");
  access_manager_set(EX_directory_path_bookmark_data_key, "");
  access_manager_set(EX_instruction_string, "");
  access_manager_set_wide(EX_title_widestring, "Authorize Folder");
  ZQ_RELEASE(EX_security_scoped_url);
  EX_did_access_directory = 0;
  return this;
}

// Access is stopped before the strings go; stop_access also gives up the URL, which is why it has
// no release of its own here.
EX_Directory_Access_Manager::~EX_Directory_Access_Manager() {
  stop_access();
  ZQ_RELEASE(EX_directory_path);
  ZQ_RELEASE(EX_default_directory_path);
  ZQ_RELEASE(EX_directory_path_key);
  ZQ_RELEASE(EX_directory_path_bookmark_data_key);
  ZQ_RELEASE(EX_title_widestring);
  ZQ_RELEASE(EX_instruction_string);
}

void EX_Directory_Access_Manager::configure(const char *subfolder, const char *path_key, const char *bookmark_key,
                                            const char *title, const char *instructions) {
  ZQ_RELEASE(EX_default_directory_path);
  // The root and subfolder are simply joined, so the subfolder must begin with a slash:
  // "/home/user" and "/Documents/Quorvel/Server" give "/home/user/Documents/Quorvel/Server". The
  // folder itself is not made or looked for.
  EX_default_directory_path = EX_new_path_under(EX_home_root(), subfolder);
  // The folder in use starts as a separate copy of the default, so a later choice replaces it and
  // leaves the default for the panel to fall back on.
  access_manager_set(EX_directory_path, KOF_text(EX_default_directory_path).c_str());
  access_manager_set(EX_directory_path_key, path_key);
  access_manager_set(EX_directory_path_bookmark_data_key, bookmark_key);
  access_manager_set_wide(EX_title_widestring, title);
  access_manager_set(EX_instruction_string, instructions);
}

// Does nothing without a URL, so it can be called before any grant was taken over and again from
// the destructor.
void EX_Directory_Access_Manager::stop_access() {
  if (!EX_security_scoped_url) return;
  EX_security_scoped_url->KOI_stop_accessing_security_scoped_resource();
  ZQ_RELEASE(EX_security_scoped_url);
}

void EX_Directory_Access_Manager::set_EX_directory_path(KOF_String *path) {
  // The new string is retained before the old one is released: if both are the same object, the
  // other order could free it before it is stored. Null is accepted and leaves no folder in use.
  if (path) path->KOF_retain();
  if (EX_directory_path) EX_directory_path->KOF_release();
  EX_directory_path = path;
}

void EX_Directory_Access_Manager::EX_access_directory() {
  if (EX_did_access_directory) return;
  stop_access();
  const std::string path_key = KOF_text(EX_directory_path_key);
  const std::string bookmark_key = KOF_text(EX_directory_path_bookmark_data_key);
  ZQ_Ref<KOF_String> path(EX_defaults_new_string(path_key.c_str()));
  ZQ_Ref<KOF_Bytes> bookmark(EX_defaults_new_bytes(bookmark_key.c_str()));
  // Both halves of the grant are needed. Leaving here keeps EX_did_access_directory at 0, so a
  // later call looks in the defaults again.
  if (!path || !bookmark) return;
  // A bookmark that gives no URL does not stop the takeover: the URL field stays null after
  // stop_access and the saved path is still used.
  if (KOI_URL *url = KOI_URL::KOI_url_by_resolving_bookmark_data(bookmark.get())) {
    EX_security_scoped_url = url;
    url->KOI_start_accessing_security_scoped_resource();
  }
  // This writes the values just read back under the same keys; it is called for its other effects,
  // setting the path in use and the flag.
  EX_access_directory_at_path_bookmark_data(path.get(), bookmark.get());
}

void EX_Directory_Access_Manager::EX_access_directory_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data) {
  if (!path) return;
  EX_defaults_set_string(KOF_text(EX_directory_path_key).c_str(), path);
  EX_defaults_set_bytes(KOF_text(EX_directory_path_bookmark_data_key).c_str(), bookmark_data);
  // The manager keeps its own copy, so later edits to the caller's string do not move the folder.
  // The setter takes its own reference and the local one ends with this function.
  ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_view(path)));
  set_EX_directory_path(copy.get());
  EX_did_access_directory = 1;
}

// Blocks until the panel closes. The sender is not used, so any caller may pass null.
void EX_Directory_Access_Manager::EX_open_directory(ZQ_Root *) {
  ZQ_Ref<KOF_String> saved(EX_defaults_new_string(KOF_text(EX_directory_path_key).c_str()));
  ZQ_Ref<KOT_Open_Panel> panel((new KOT_Open_Panel)->KOF_init());
  ZQ_Ref<KOF_String> title(KOF_new_string(EX_title_widestring ? EX_title_widestring->KOF_utf8_value() : ""));
  panel->set_KOT_title(title.get());
  panel->set_KOT_allows_multiple_selection(0);
  panel->set_KOT_can_choose_files(0);
  panel->set_KOT_can_choose_folders(1);
  panel->set_KOT_treats_packages_as_folders(0);
  // Declared outside the condition so the view lives while the panel runs. Being declared after
  // the panel, it is destroyed before it.
  ZQ_Ref<KOI_Text_View> instructions;
  if (EX_instruction_string && EX_instruction_string->length) {
    instructions = ZQ_Ref<KOI_Text_View>((new KOI_Text_View)->KOF_init());
    instructions->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {500, 50}});
    instructions->KOI_update_to_string(EX_instruction_string);
    instructions->set_KOI_does_draw_background(0);
    panel->set_KOT_accessory_view(instructions.get());
  }
  // The panel opens at the saved path, even if EX_access_directory has not run yet, and at the
  // default folder when nothing or an empty string is saved.
  panel->set_KOT_directory(saved && saved->length ? saved.get() : EX_default_directory_path);
  panel->KOT_run_open_panel_for_window(nullptr);
  // The view is detached before its local reference ends, so the panel does not go on pointing at
  // it.
  panel->set_KOT_accessory_view(nullptr);
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  // Result code 0 is the cancel. The list is checked as well because element 0 is read next.
  if (panel->get_KOT_result_code() == 0 || !chosen || chosen->length == 0) return;
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(chosen->KOF_string_list_element_at_index(0))));
  ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
  // Index 0 matches the path taken above, so path and bookmark describe the same folder.
  panel->KOT_bookmark_data_at_index(bookmark.get(), 0);
  // The flag is cleared first and set to 1 again by the next call, so a later EX_access_directory
  // returns early and keeps this choice.
  EX_did_access_directory = 0;
  EX_access_directory_at_path_bookmark_data(path.get(), bookmark.get());
}

// ---------------------------------------------------------------------------
// The three folders.

EX_Standard_Directory_Access_Manager *EX_Standard_Directory_Access_Manager::KOF_init() {
  // The base set-up must come first: it empties the very strings that configure fills.
  EX_Directory_Access_Manager::KOF_init();
  // The two keys belong to this manager alone; sharing one with another manager would make each
  // save overwrite the other's grant.
  configure("/Documents/Quorvel/Standard", "EX_user_standard_path", "EX_user_standard_path_bookmark_data",
            "Authorize Standard Folder",
            "This authorizes the standard folder which must be located at ~/Documents/Quorvel/Standard (and must be "
            "previously made by you). After opening the standard folder then place the document named "
            "default.zqibook in that folder and it will be used upon next launch of this application. In that way "
            "you can customize the new document used when this application is launched. See the manual for "
            "details.");
  return this;
}

// Built at the first call and never released here, so callers borrow the pointer. The palettes and
// server managers follow the same pattern.
EX_Standard_Directory_Access_Manager *EX_Standard_Directory_Access_Manager::EX_shared() {
  static EX_Standard_Directory_Access_Manager *const shared = (new EX_Standard_Directory_Access_Manager)->KOF_init();
  return shared;
}

EX_Palettes_Directory_Access_Manager *EX_Palettes_Directory_Access_Manager::KOF_init() {
  EX_Directory_Access_Manager::KOF_init();
  configure("/Documents/Quorvel/Palettes", "EX_user_palettes_path", "EX_user_palettes_path_bookmark_data",
            "Set And Authorize User Palettes Folder",
            "This both sets and authorizes the palettes folder (which must be previously made by you). After "
            "opening the palettes folder then place documents in that folder, or subfolders, and they will then "
            "appear in the Palettes menu item upon next launch of this application. In that way you can have "
            "quick access to the contents of the documents as a palette of graphics. Make sure to set Window Type "
            "of the document to Simple Resize so that the palette looks right. The default palette folder is "
            "~/Documents/Quorvel/Palettes. Whether using the default location or a different location, the folder "
            "must be authorized in a sandbox environment. See the manual for details.");
  return this;
}

EX_Palettes_Directory_Access_Manager *EX_Palettes_Directory_Access_Manager::EX_shared() {
  static EX_Palettes_Directory_Access_Manager *const shared = (new EX_Palettes_Directory_Access_Manager)->KOF_init();
  return shared;
}

EX_Server_Directory_Access_Manager *EX_Server_Directory_Access_Manager::KOF_init() {
  EX_Directory_Access_Manager::KOF_init();
  configure("/Documents/Quorvel/Server", "EX_user_server_path", "EX_user_server_path_bookmark_data",
            "Authorize Server Folder",
            "This is only applicable if you turn on the built-in server. It authorizes a folder (which must be "
            "previously made) that can be used by client processes and computers to visualize documents within "
            "that folder at remote locations. If you do not set this folder in a sandbox environment then the "
            "server can only generate results from built-in documents and SOA specifications. See the manual for "
            "details.");
  return this;
}

EX_Server_Directory_Access_Manager *EX_Server_Directory_Access_Manager::EX_shared() {
  static EX_Server_Directory_Access_Manager *const shared = (new EX_Server_Directory_Access_Manager)->KOF_init();
  return shared;
}
