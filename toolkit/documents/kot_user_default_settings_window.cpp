/*
 * Shows, checks and stores the user's default settings: the resources folder, the backstore
 * folder, the expert flag and the default document type. KOT_show_settings loads the stored values
 * into the controls, and the KOT_take methods write them back to the suite preferences. Both
 * folder paths go through validate, which either raises an alert or colors the field, depending on
 * shows_alerts. Settings_Quiet turns that flag off wherever a check must not interrupt the user.
 * The nib has to be loaded before the controls are used, so initialization does that first.
 */
#include "toolkit/documents/kot_user_default_settings_window.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_value.h"

#include <mutex>
#include <string>

ZQ_DEFINE_CLASS(KOT_User_Default_Settings_Window, ZQ_Root, {}, {})

namespace {

// Stored document types by pop-up index; index 0 also shows every value
// outside 1 to 7, and index 2 also shows 1.
constexpr int32_t k_settings_type_of_index[] = {8, 7, 5, 4, 3, 2, 6};

KOF_Preferences *settings_suite() { return KOF_Preferences::get_KOF_suite_preferences(); }

// Returns a copy, so the result outlives the temporary strings. The backstore lookup below treats
// an empty result as a key that is not set.
std::string settings_string(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  ZQ_Ref<KOF_String> value(KOF_new_string(""));
  settings_suite()->KOF_get_string_for_key(value.get(), name.get());
  return KOF_text(value.get());
}

// Synchronizes after each write, so a stored setting does not wait for the window to close.
void settings_store_string(const char *key, const std::string &value) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  ZQ_Ref<KOF_String> text(KOF_new_string(value));
  settings_suite()->KOF_set_string_for_key(text.get(), name.get());
  settings_suite()->KOF_synchronize();
}

uint8_t settings_bool(const char *key) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  return settings_suite()->KOF_bool_for_key(name.get());
}

void settings_store_bool(const char *key, uint8_t value) {
  ZQ_Ref<KOF_String> name(KOF_new_string(key));
  settings_suite()->KOF_set_bool_for_key(value, name.get());
  settings_suite()->KOF_synchronize();
}

void settings_show_text(ZQ_Root *field, const std::string &text) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  if (!control) return;
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  control->KOI_update_to_string_value(value.get());
}

// A sender that is not a control, or has no string, gives empty text, which validate then rejects
// as a path.
std::string settings_field_text(ZQ_Root *field) {
  auto *control = dynamic_cast<KOI_Control *>(field);
  KOF_String *value = control ? control->KOI_string_value() : nullptr;
  return value ? KOF_text(value) : std::string();
}

// The color is opaque red for a rejected path and opaque black for an accepted one.
void settings_color_field(ZQ_Root *field, bool red) {
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  if (!text_field) return;
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(red ? 1 : 0, 0, 0, 1));
  text_field->KOI_update_to_text_color(color.get());
}

// The backstore folder as shown: the reader's key, else the older key,
// else "/tmp/".
std::string settings_backstore_setting() {
  // Only the first key is written by this window, so once a folder has been accepted here the
  // second key no longer matters.
  std::string value = settings_string("KOT_document_backstore_directory");
  if (value.empty()) value = settings_string("KOT_document_backstore_path");
  return value.empty() ? std::string("/tmp/") : value;
}

// Switches alerts off for the life of the object.
struct Settings_Quiet {
  // Holds a reference to the flag, so it must not outlive the window object. Restoring the saved
  // value rather than 1 lets scopes nest, and the destructor also covers the early returns in the
  // KOT_take methods.
  uint8_t &flag;
  uint8_t saved;
  explicit Settings_Quiet(uint8_t &f) : flag(f), saved(f) { flag = 0; }
  ~Settings_Quiet() { flag = saved; }
};

}  // namespace

uint32_t KOT_document_type_pop_up_index(int32_t stored) {
  // Stored type 1 has no entry of its own and shares index 2 with type 5. The choice is not
  // reversible: saving an untouched pop-up turns a stored 1 into 5.
  if (stored == 1) return 2;
  for (uint32_t i = 1; i < 7; ++i)
    if (k_settings_type_of_index[i] == stored) return i;
  // Reached for 8 and for unknown values alike, which is why the loop can start at 1. A stored 4
  // gives index 3, while a stored 42 gives 0.
  return 0;
}

// An index above 6, such as a -1 made unsigned, falls back to type 5 instead of reading past the
// table.
int32_t KOT_document_type_for_pop_up_index(uint32_t index) { return index > 6 ? 5 : k_settings_type_of_index[index]; }

extern "C" void KOT_init_user_default_settings_window(int32_t) {}

KOT_User_Default_Settings_Window *KOT_User_Default_Settings_Window::KOT_shared_settings_window_for(ZQ_Root *facility) {
  // Built once, on the first call; the facility passed in later calls is ignored. The object is
  // kept for the life of the program.
  static KOT_User_Default_Settings_Window *const shared = [facility] {
    auto *made = (new KOT_User_Default_Settings_Window)->KOT_init_with_user_facility(facility);
    if (auto *window = dynamic_cast<KOI_Window *>(made->settings_window)) {
      ZQ_Ref<KOF_String> name(KOF_new_string("KOT_shared_user_default_settings_window_frame"));
      window->KOI_update_to_frame_autosave_name(name.get());
    }
    return made;
  }();
  return shared;
}

KOT_User_Default_Settings_Window *KOT_User_Default_Settings_Window::KOT_init_with_user_facility(ZQ_Root *facility) {
  ZQ_Root::KOF_init();
  // Stored without a retain, so the facility has to outlive this object.
  user_facility = facility;
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_KOT"));
  KOT_Bundle_Loader *loader = user ? user->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  // Keeps a loader made here alive until the end of this method, while a loader from the facility
  // is only borrowed.
  ZQ_Ref<KOT_Bundle_Loader> own;
  if (!loader) {
    own = ZQ_Ref<KOT_Bundle_Loader>((new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, bundle.get()));
    loader = own.get();
  }
  // This object is the nib's owner, and the outlets used from here on depend on the load having
  // run.
  loader->KOT_load_nib_named_characters_owner("KOT_User_Default_Settings", this);
  if (auto *content = dynamic_cast<KOI_View *>(settings_content_view)) {
    auto *window = static_cast<KOI_Window *>((new KOT_Platform_Window)
                                                 ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                                                     content->get_KOI_frame(), 15, 2, 0));
    window->KOI_update_to_content_view(content);
    // The destructor releases the window, so closing it must not release it as well. It also lets
    // the shared window be closed and shown again.
    window->set_KOI_will_release_when_closed(0);
    window->KOI_update_window_menu(nullptr);
    settings_window = window;
  }
  if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(default_document_type_pop_up); pop_up && pop_up->get_KOI_menu()) {
    // The order must match k_settings_type_of_index, because only the position links a title to
    // its stored type: "Chart" at index 3 stands for 4. A new title needs an entry there and new
    // limits in both lookup functions.
    static const char *const k_titles[] = {"Standard", "Graph", "Plot", "Chart", "Table", "Page", "Template"};
    for (const char *title : k_titles) {
      ZQ_Ref<KOF_String> text(KOF_new_string(title));
      pop_up->get_KOI_menu()->KOI_append_item_with_title_string_action(text.get(), nullptr);
    }
  }
  file = (new KOF_File)->KOF_init();
  KOF_Resource_Directory::get_KOF_resources_path();
  backstore_path = (new KOF_String)->KOF_init_with_capacity(1024);
  // As their delegate, this object can refuse to end editing in
  // KOT_control_text_should_end_editing.
  for (ZQ_Root *field : {resources_path_field, backstore_path_field})
    if (auto *text_field = dynamic_cast<KOI_Text_Field *>(field)) text_field->KOI_update_to_delegate(this);
  shows_alerts = 1;
  return this;
}

KOT_User_Default_Settings_Window *KOT_User_Default_Settings_Window::KOF_init() {
  return KOT_init_with_user_facility(KOT_User_Facility::get_KOT_shared_user_facility());
}

KOT_User_Default_Settings_Window::~KOT_User_Default_Settings_Window() {
  // Closed while the reference is still held, then released.
  if (auto *window = dynamic_cast<KOI_Window *>(settings_window)) window->KOI_close();
  ZQ_RELEASE(settings_window);
  ZQ_RELEASE(file);
  ZQ_RELEASE(backstore_path);
}

void KOT_User_Default_Settings_Window::KOT_show_settings(ZQ_Root *) {
  const std::string resources = KOF_text(KOF_Resource_Directory::get_KOF_resources_path());
  settings_show_text(resources_path_field, resources);
  const std::string backstore = settings_backstore_setting();
  // The string is refilled in place because validate reads it again to restore the field after a
  // rejected entry.
  backstore_path->set_KOF_length(0);
  backstore_path->KOF_append_characters_length(backstore.data(), static_cast<uint32_t>(backstore.size()));
  backstore_path->KOF_null_terminate();
  settings_show_text(backstore_path_field, backstore);
  if (auto *button = dynamic_cast<KOI_Button *>(expert_button)) button->set_KOI_state(settings_bool("KOT_is_inspector_editor_expert"));
  if (auto *button = dynamic_cast<KOI_Button *>(use_default_document_type_button))
    button->set_KOI_state(settings_bool("KOT_use_default_document_type"));
  if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(default_document_type_pop_up)) {
    ZQ_Ref<KOF_String> key(KOF_new_string("KOT_default_document_type"));
    pop_up->KOI_select_item_at_index(KOT_document_type_pop_up_index(settings_suite()->KOF_integer_for_key(key.get())));
  }
  {
    // Stored paths may have gone stale since the last time. With alerts off, such a path merely
    // turns its field red when the window opens.
    Settings_Quiet quiet(shows_alerts);
    ZQ_Ref<KOF_String> resources_text(KOF_new_string(resources));
    KOT_validate_resources_path(resources_text.get());
    KOT_validate_backstore_path(backstore_path);
  }
  if (auto *window = dynamic_cast<KOI_Window *>(settings_window)) {
    window->KOI_make_key_and_order_front();
    // Ending an edit left over from before can run the field check again, so alerts are held back
    // here as well.
    Settings_Quiet quiet(shows_alerts);
    window->KOI_end_editing_for(nullptr);
  }
}

// Returns 1 only for something that exists, is not a regular file and grants the needed rights;
// the accepted field turns black. The path itself is not stored, which is left to the KOT_take
// methods.
uint8_t KOT_User_Default_Settings_Window::validate(KOF_String *path, bool backstore) {
  const std::string text = path ? KOF_text(path) : std::string();
  file->set_KOF_path(path);
  // The one file object serves both folders, so its attributes must be refreshed after the path
  // changes and before they are asked for.
  file->KOF_refresh_attributes();
  // An empty path counts as missing, whatever the file object answers.
  const bool exists = !text.empty() && file->get_KOF_exists();
  const bool regular = exists && file->get_KOF_file_type() == KOF_FILE_TYPE_REGULAR;
  // Execute permission on a directory is the right to search it. The backstore must be writable
  // too, while the resources folder only needs to be read.
  const bool rights = exists && file->get_KOF_may_read() && file->get_KOF_may_execute() &&
                      (!backstore || file->get_KOF_may_write());
  ZQ_Root *field = backstore ? backstore_path_field : resources_path_field;
  if (exists && !regular && rights) {
    settings_color_field(field, false);
    return 1;
  }
  const char *title = nullptr;
  const char *message = nullptr;
  // For the resources folder a regular file and a missing path share one message; the backstore
  // has a separate text for each.
  if (!backstore) {
    title = !exists || regular ? "Nonexisting File" : "Permission Denied";
    message = !exists || regular
                  ? "The Quorvel Root Directory name you typed in does not presently exist."
                  : "The Resource Directory you typed in cannot be accessed. Check ownership and read permission "
                    "settings for the directory.";
  } else if (!exists) {
    title = "Nonexisting Directory", message = "The backstore directory you typed in does not presently exist.";
  } else if (regular) {
    title = "Incorrect File Type",
    message = "The backstore directory name you typed in is a regular file, it must be a directory instead.";
  } else {
    title = "Permission Denied",
    message = "The backstore directory you typed in cannot be accessed properly. Check ownership and read, write "
              "and search permission settings for the directory.";
  }
  // With alerts on, the user is told and the field returns to the last accepted value, so its
  // color needs no change. With alerts off, the rejected text stays visible in red.
  if (shows_alerts) {
    ZQ_Ref<KOF_String> title_text(KOF_new_string(title)), message_text(KOF_new_string(message));
    KOT_show_entry_alert_message(title_text.get(), message_text.get());
    settings_show_text(field, backstore ? KOF_text(backstore_path)
                                        : KOF_text(KOF_Resource_Directory::get_KOF_resources_path()));
  } else {
    settings_color_field(field, true);
  }
  return 0;
}

uint8_t KOT_User_Default_Settings_Window::KOT_validate_resources_path(KOF_String *path) { return validate(path, false); }

uint8_t KOT_User_Default_Settings_Window::KOT_validate_backstore_path(KOF_String *path) { return validate(path, true); }

void KOT_User_Default_Settings_Window::KOT_show_entry_alert_message(KOF_String *title, KOF_String *message) {
  ZQ_Ref<KOF_String> button(KOF_new_string("Do Not Accept Entry"));
  KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title, message, button.get(), nullptr, nullptr);
}

uint8_t KOT_User_Default_Settings_Window::KOT_control_text_should_end_editing(ZQ_Root *control, ZQ_Root *editor) {
  // Other controls may end editing freely; the two path fields may do so only with a valid path.
  if (control != resources_path_field && control != backstore_path_field) return 1;
  // The editor holds the text being typed, so it is preferred over the control. If neither yields
  // a string, the text is empty and the check fails.
  auto *text_control = dynamic_cast<KOI_Control *>(editor ? editor : control);
  ZQ_Ref<KOF_String> text(KOF_new_string(text_control && text_control->KOI_string_value()
                                             ? KOF_text(text_control->KOI_string_value())
                                             : std::string()));
  return control == resources_path_field ? KOT_validate_resources_path(text.get()) : KOT_validate_backstore_path(text.get());
}

void KOT_User_Default_Settings_Window::KOT_take_resources_path_from(ZQ_Root *sender) {
  ZQ_Ref<KOF_String> text(KOF_new_string(settings_field_text(sender)));
  {
    Settings_Quiet quiet(shows_alerts);
    // On failure nothing is stored and the folder in use stays as it was; the field has already
    // been turned red.
    if (!KOT_validate_resources_path(text.get())) return;
  }
  // The string the resources folder is read from takes effect at once.
  KOF_String *resources = KOF_Resource_Directory::get_KOF_resources_path();
  resources->set_KOF_length(0);
  resources->KOF_append_characters_length(text->characters, text->length);
  resources->KOF_null_terminate();
  settings_store_string("KOF_path_for_resources", KOF_text(text.get()));
}

void KOT_User_Default_Settings_Window::KOT_take_backstore_path_from(ZQ_Root *sender) {
  std::string text = settings_field_text(sender);
  ZQ_Ref<KOF_String> typed(KOF_new_string(text));
  {
    Settings_Quiet quiet(shows_alerts);
    // The path is checked as typed, before the slash is added.
    if (!KOT_validate_backstore_path(typed.get())) return;
  }
  // The stored folder ends in a slash, so "/data/store" becomes "/data/store/". The test for empty
  // text keeps back() from being called on an empty string.
  if (text.empty() || text.back() != '/') text += '/';
  backstore_path->set_KOF_length(0);
  backstore_path->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  backstore_path->KOF_null_terminate();
  // Shows the slash that was added, so the field agrees with both backstore_path and the stored
  // value.
  settings_show_text(sender, text);
  settings_store_string("KOT_document_backstore_directory", text);
}

void KOT_User_Default_Settings_Window::KOT_take_expert_state_from(ZQ_Root *sender) {
  auto *button = dynamic_cast<KOI_Button *>(sender);
  // A sender that is not a button stores 0, which switches the expert setting off.
  settings_store_bool("KOT_is_inspector_editor_expert", button ? button->get_KOI_state() : 0);
}

void KOT_User_Default_Settings_Window::KOT_take_default_document_type_from(ZQ_Root *) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(default_document_type_pop_up);
  // Without a pop-up, index 0 is used and type 8 is stored.
  const uint32_t index = pop_up ? pop_up->KOI_index_of_selected_item() : 0;
  ZQ_Ref<KOF_String> key(KOF_new_string("KOT_default_document_type"));
  // The type is set before the flag, because settings_store_bool synchronizes afterwards and so
  // covers both values. The type is stored even when the button is off, which keeps the user's
  // choice for later.
  settings_suite()->KOF_set_integer_for_key(KOT_document_type_for_pop_up_index(index), key.get());
  auto *button = dynamic_cast<KOI_Button *>(use_default_document_type_button);
  settings_store_bool("KOT_use_default_document_type", button ? button->get_KOI_state() : 0);
}
