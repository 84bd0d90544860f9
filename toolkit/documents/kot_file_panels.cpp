/*
 * Runs the save and open panels of the window layer and turns their results into the toolkit's own
 * strings and lists. A run method fills a description from the shared fields, file_panels_run
 * shows it as a sheet or modally, and KOT_panel_did_end_with_result stores the outcome. The
 * completion action goes out last, and waits while a sheet is still attached to the window.
 * Callers read result_code and the chosen paths from the panel that the action receives.
 */
#include "toolkit/documents/kot_file_panels.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_file.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"

#include <atomic>
#include <memory>
#include <string>

namespace {
constexpr double KOT_FILE_PANEL_RETRY_SECONDS = 0.1;

// A null destination is ignored, so callers need not check their string. The text replaces the old
// content and the string object stays the same, so pointers to it remain valid.
void file_panels_set(KOF_String *string, std::string_view text) {
  if (string) string->KOF_set_from_text_encoding_type(text, 4);
}

void file_panels_console_line(std::string_view line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters({line.data(), static_cast<uint32_t>(line.size())});
}

// A developer line on the shared stream (standard output).
void file_panels_output_line(std::string_view line) {
  KOF_Stream::get_KOF_shared_stream()->KOF_print_characters({line.data(), static_cast<uint32_t>(line.size())});
}

// The list gets its own copy, so later changes to the caller's string do not alter the allowed
// types. A null list or type adds nothing.
void file_panels_append_copy(KOF_String_List *list, KOF_String *type) {
  if (!list || !type) return;
  ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_text(type)));
  list->KOF_string_list_append_element(copy.get());
}

// Null, or an object that is not a platform window, gives null. file_panels_run takes that as the
// sign to run modally.
ZQP_Window *file_panels_layer_window(ZQ_Root *window) {
  auto *platform = dynamic_cast<KOT_Platform_Window *>(window);
  return platform ? platform->get_KOT_platform_window() : nullptr;
}

ZQ_Root *file_panels_holder_window(ZQ_Root *holder) {
  auto *controls = dynamic_cast<KOT_Controls_Holder *>(holder);
  return controls ? controls->get_KOTN_window() : nullptr;
}

// The last path component without its extension, and the extension.
void file_panels_split_name(const std::string &path, std::string *name, std::string *extension) {
  const size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = last.rfind('.');
  // Only a dot with text on both sides splits the name. "/a/book.tar.gz" gives "book.tar" and
  // "gz", while ".profile" and "book." stay whole with an empty extension. Dots in folder names do
  // not count, since the folders were cut off before.
  if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) {
    *name = last;
    extension->clear();
  } else {
    *name = last.substr(0, dot);
    *extension = last.substr(dot + 1);
  }
}

// Runs the window layer's panel on the window (a sheet) or modally, and
// hands the result to the panel's end step. The panel is kept alive while
// its sheet is up.
template <class Panel>
void file_panels_run(Panel *panel, const ZQP_File_Panel &description, ZQ_Root *window) {
  // Stored before the panel opens because file_panels_notify later looks at this window for an
  // attached sheet.
  panel->fields.window = window;
  ZQP_Window *layer = file_panels_layer_window(window);
  if (!layer) {
    // The modal call returns the result directly, so the end step has run by the time this
    // function returns. With a sheet the end step comes later, from the callback.
    ZQP_File_Panel_Result result = ZQP_file_panel_run_modal(description);
    panel->KOT_panel_did_end_with_result(&result);
    return;
  }
  // The callback holds a bare pointer, so this reference is what keeps the panel alive if its
  // owner lets go while the sheet is up.
  panel->KOF_retain();
  ZQP_file_panel_begin_sheet(description, layer, [panel](const ZQP_File_Panel_Result &result) {
    // Takes over the reference retained before the sheet began and drops it when the callback
    // ends, after the end step has finished using the panel.
    ZQ_Ref<Panel> hold(panel);
    panel->KOT_panel_did_end_with_result(&result);
  });
}

template <class Panel>
void file_panels_notify(Panel *panel) {
  ZQP_Window *layer = file_panels_layer_window(panel->fields.window);
  // The action may open another panel or sheet on the same window, so it is held back until the
  // window has none. Each retry checks again: if the sheet goes away after 0.25 seconds, the
  // checks at 0, 0.1 and 0.2 wait and the one at about 0.3 sends the action.
  if (layer && layer->attached_sheet()) {
    // One reference per pending retry, dropped by the timer's callback. The timer does not repeat,
    // so retain and release stay paired even over many retries.
    panel->KOF_retain();
    auto timer = std::make_shared<ZQP_Timer>(
        KOT_FILE_PANEL_RETRY_SECONDS, false,
        [panel](ZQP_Timer &) {
          ZQ_Ref<Panel> hold(panel);
          panel->KOT_notify_completion(nullptr);
        },
        nullptr);
    ZQP_Run_Loop::current().add_timer(timer, ZQP_MODE_COMMON);
    return;
  }
  // Target and action are read at sending time, not when the panel ended, so a change made during
  // the wait is respected.
  if (panel->fields.completion_target && panel->fields.completion_action)
    panel->fields.completion_target->KOF_perform_selector_with_object(panel->fields.completion_action, panel);
}
}  // namespace

// ---------------------------------------------------------------------------
// Common fields.

void KOT_File_Panel_Fields::make(const char *title_text, const char *prompt_text) {
  // Each object made here is a reference that drop releases. The pointers are overwritten without
  // a release, so this is meant to run once per panel, from its KOF_init.
  directory_path = (new KOF_String)->KOF_init_with_capacity(1024);
  allowed_file_types = (new KOF_String_List)->KOF_init_with_capacity(8);
  chosen_directory = (new KOF_String)->KOF_init_with_capacity(1024);
  title = (new KOF_Widestring)->KOF_init_from_utf8(title_text);
  message = (new KOF_Widestring)->KOF_init();
  prompt = (new KOF_Widestring)->KOF_init_from_utf8(prompt_text);
  file = (new KOF_File)->KOF_init();
}

// The target, action and accessory view are only cleared, since the panel holds no reference to
// them. The other objects are released and set to null, so a second call does nothing.
void KOT_File_Panel_Fields::drop() {
  completion_target = nullptr;
  completion_action = nullptr;
  accessory_view = nullptr;
  auto release = [](auto *&owned) {
    if (owned) owned->KOF_release();
    owned = nullptr;
  };
  release(directory_path);
  release(allowed_file_types);
  release(chosen_directory);
  release(title);
  release(message);
  release(prompt);
  release(file);
}

// Copies the current settings into a fresh description. Missing strings become empty ones, so it
// also works on fields that were never made.
void KOT_File_Panel_Fields::describe(ZQP_File_Panel *panel) const {
  panel->title = title ? title->KOF_utf8_value() : std::string();
  panel->message = message ? message->KOF_utf8_value() : std::string();
  panel->prompt = prompt ? prompt->KOF_utf8_value() : std::string();
  panel->directory = directory_path ? KOF_text(directory_path) : std::string();
  panel->treats_packages_as_folders = treats_packages_as_folders != 0;
  panel->can_choose_files = can_choose_files != 0;
  panel->can_choose_folders = can_choose_folders != 0;
  // Emptied first, so that describing into the same structure twice does not double the types.
  panel->allowed_types.clear();
  for (uint32_t i = 0; allowed_file_types && i < allowed_file_types->length; ++i)
    panel->allowed_types.push_back(KOF_text(allowed_file_types->KOF_string_list_element_at_index(i)));
}

// ---------------------------------------------------------------------------
// Save panel.

ZQ_DEFINE_CLASS(KOT_Save_Panel, ZQ_Root, {}, {})

KOT_Save_Panel *KOT_Save_Panel::KOF_init() {
  ZQ_Root::KOF_init();
  // The fields must be made before the flag and the type setters are used, because those setters
  // go straight to the list without a null check.
  fields.make("Select Save Name", "Save");
  fields.can_choose_folders = 1;
  file_name = (new KOF_String)->KOF_init_with_capacity(1024);
  extension = (new KOF_String)->KOF_init_with_capacity(1024);
  chosen_path = (new KOF_String)->KOF_init_with_capacity(1024);
  name_string = (new KOF_String)->KOF_init();
  return this;
}

KOT_Save_Panel::~KOT_Save_Panel() {
  fields.drop();
  for (KOF_String *owned : {file_name, extension, chosen_path, name_string})
    if (owned) owned->KOF_release();
}

void KOT_Save_Panel::set_KOT_allowed_file_type(KOF_String *type) {
  // Replaces the whole list, whereas KOT_add_allowed_file_type extends it. A null type therefore
  // leaves the list empty.
  fields.allowed_file_types->KOF_remove_all_elements();
  file_panels_append_copy(fields.allowed_file_types, type);
}

void KOT_Save_Panel::KOT_add_allowed_file_type(KOF_String *type) {
  file_panels_append_copy(fields.allowed_file_types, type);
}

void KOT_Save_Panel::set_KOT_name_string(KOF_String *name) { file_panels_set(name_string, name ? KOF_text(name) : ""); }

void KOT_Save_Panel::set_KOT_file_name(KOF_String *name) { file_panels_set(file_name, name ? KOF_text(name) : ""); }

void KOT_Save_Panel::KOT_copy_bookmark_of_chosen_url_into(KOF_Bytes *bytes) {
  // An empty chosen path means that nothing has been saved to yet. Then no URL is made, a line is
  // printed and the caller's bytes are left untouched.
  ZQ_Ref<KOI_URL> url(chosen_path->length ? KOI_URL::KOI_file_url_with_path_is_directory(chosen_path, 0) : nullptr);
  if (!url) {
    file_panels_output_line("Security scoped bookmark data is nil.\n");
    return;
  }
  url->KOI_get_security_scoped_bookmark_data(bytes);
}

void KOT_Save_Panel::KOT_run_save_panel_for_window(ZQ_Root *window) {
  ZQP_File_Panel description;
  description.kind = ZQP_FILE_PANEL_SAVE;
  fields.describe(&description);
  // file_name also receives the result of a successful run, so a second run proposes the last
  // name. After saving to "/a/draft.txt" that is "draft", without the extension.
  description.proposed_name = KOF_text(file_name);
  description.allows_multiple = false;
  file_panels_run(this, description, window);
}

void KOT_Save_Panel::KOT_run_save_panel_for_holder(ZQ_Root *holder) {
  KOT_run_save_panel_for_window(file_panels_holder_window(holder));
}

// Success needs both a response other than cancel and a first path that is not empty. In the other
// cases the code becomes 0 and no completion is sent. A cancel or a null result also leaves the
// earlier path and names as they were.
void KOT_Save_Panel::KOT_panel_did_end_with_result(const ZQP_File_Panel_Result *result) {
  if (result && result->response != ZQP_FILE_PANEL_CANCEL) {
    if (!result->paths.empty() && !result->paths.front().empty()) {
      const std::string &path = result->paths.front();
      std::string name, type;
      file_panels_split_name(path, &name, &type);
      // The code and all strings are stored before the completion is sent, since its receiver may
      // read them at once.
      fields.result_code = 1;
      file_panels_set(chosen_path, path);
      file_panels_set(fields.chosen_directory, result->directory);
      file_panels_set(file_name, name);
      file_panels_set(extension, type);
      if (fields.completion_target) KOT_notify_completion(nullptr);
      return;
    }
    file_panels_console_line("For some reason the filename is nil.\n");
    // Confirmed but without a path: the old choice is cleared so that it cannot be taken for the
    // new one, and control falls through to result code 0.
    for (KOF_String *emptied : {chosen_path, fields.chosen_directory, file_name, extension})
      file_panels_set(emptied, "");
  }
  fields.result_code = 0;
}

void KOT_Save_Panel::KOT_notify_completion(ZQ_Root *) { file_panels_notify(this); }

// ---------------------------------------------------------------------------
// Open panel.

ZQ_DEFINE_CLASS(KOT_Open_Panel, ZQ_Root, {}, {})

namespace {
// Holds the class registered for open panels. It is atomic, so it can be set and read from
// different threads.
std::atomic<ZQ_Class *> open_panel_class{nullptr};
}  // namespace

// Gives a class in every case, with this one as the fallback, while get_KOT_implementation_class
// returns null when nothing is registered.
ZQ_Class *KOT_Open_Panel::KOT_panel_class() {
  if (ZQ_Class *cls = open_panel_class.load()) return cls;
  return KOF_class_record();
}
ZQ_Class *KOT_Open_Panel::get_KOT_implementation_class() { return open_panel_class.load(); }
void KOT_Open_Panel::set_KOT_implementation_class(ZQ_Class *cls) { open_panel_class.store(cls); }

KOT_Open_Panel *KOT_Open_Panel::KOF_init() {
  ZQ_Root::KOF_init();
  fields.make("Select Files To Open", "Open");
  chosen_paths = (new KOF_String_List)->KOF_init_with_capacity(32);
  return this;
}

KOT_Open_Panel::~KOT_Open_Panel() {
  fields.drop();
  if (chosen_paths) chosen_paths->KOF_release();
}

// The target is not retained, so it has to outlive the panel's run or be cleared before it goes
// away.
void KOT_Open_Panel::KOT_set_completion_target_action(ZQ_Root *target, ZQ_Selector action) {
  fields.completion_target = target;
  fields.completion_action = action;
}

void KOT_Open_Panel::set_KOT_allowed_file_type(KOF_String *type) {
  fields.allowed_file_types->KOF_remove_all_elements();
  file_panels_append_copy(fields.allowed_file_types, type);
}

void KOT_Open_Panel::KOT_add_allowed_file_type(KOF_String *type) {
  file_panels_append_copy(fields.allowed_file_types, type);
}

void KOT_Open_Panel::KOT_release_chosen_urls() { chosen_urls.clear(); }

uint8_t KOT_Open_Panel::KOT_start_accessing_chosen_url_at(uint32_t index) {
  // An index past the end answers 0, the same as a refused access. Each successful start should be
  // matched by a stop at the same index before the panel runs again, because a new run clears the
  // URLs and the index then finds nothing.
  return index < chosen_urls.size() ? chosen_urls[index]->KOI_start_accessing_security_scoped_resource() : 0;
}

void KOT_Open_Panel::KOT_stop_accessing_chosen_url_at(uint32_t index) {
  if (index < chosen_urls.size()) chosen_urls[index]->KOI_stop_accessing_security_scoped_resource();
}

void KOT_Open_Panel::KOT_copy_bookmark_into_of_chosen_url_at(KOF_Bytes *bytes, uint32_t index) {
  if (index < chosen_urls.size()) chosen_urls[index]->KOI_get_security_scoped_bookmark_data(bytes);
}

void KOT_Open_Panel::KOT_set_option_flag_code(int32_t flag, uint32_t code) {
  // Only the low eight bits of the flag are kept: 1 stays 1, while 256 would be stored as 0.
  option_flag = static_cast<uint8_t>(flag);
  fields.option_code = code;
}

void KOT_Open_Panel::set_KOT_title(KOF_String *text) {
  fields.title->KOF_set_from_utf8(text ? KOF_text(text) : std::string());
}

void KOT_Open_Panel::set_KOT_directory(KOF_String *path) { file_panels_set(fields.directory_path, path ? KOF_text(path) : ""); }

void KOT_Open_Panel::set_KOT_allowed_type(KOF_String *type) { set_KOT_allowed_file_type(type); }

void KOT_Open_Panel::KOT_bookmark_data_at_into(uint32_t index, KOF_Bytes *bytes) {
  KOT_copy_bookmark_into_of_chosen_url_at(bytes, index);
}

void KOT_Open_Panel::KOT_run_open_panel_for_window(ZQ_Root *window) {
  // The URLs of the previous run go before the panel opens, but its paths stay until the panel
  // ends. While it is up the two lists do not match.
  KOT_release_chosen_urls();
  ZQP_File_Panel description;
  description.kind = ZQP_FILE_PANEL_OPEN;
  fields.describe(&description);
  description.allows_multiple = allows_multiple_selection != 0;
  file_panels_run(this, description, window);
}

void KOT_Open_Panel::KOT_run_open_panel_for_holder(ZQ_Root *holder) {
  KOT_run_open_panel_for_window(file_panels_holder_window(holder));
}

void KOT_Open_Panel::KOT_panel_did_end_with_result(const ZQP_File_Panel_Result *result) {
  // Cleared before the response is looked at, so a cancel leaves an empty choice, unlike in the
  // save panel.
  file_panels_set(fields.chosen_directory, "");
  chosen_paths->KOF_remove_all_elements();
  chosen_urls.clear();
  if (result && result->response != ZQP_FILE_PANEL_CANCEL) {
    file_panels_set(fields.chosen_directory, result->directory);
    for (const std::string &path : result->paths) {
      ZQ_Ref<KOF_String> text(KOF_new_string(path));
      // One URL and one path entry are added per file, so the same index refers to the same file
      // in both lists. The URL is made from the full path even when only the name is listed.
      chosen_urls.emplace_back(KOI_URL::KOI_file_url_with_path_is_directory(text.get(), 0));
      if (uses_whole_path) {
        chosen_paths->KOF_string_list_append_element(text.get());
      } else {
        // Keeps the part after the last slash: "/a/b.txt" is listed as "b.txt", and a path without
        // a slash is kept whole.
        const size_t slash = path.find_last_of('/');
        ZQ_Ref<KOF_String> name(KOF_new_string(slash == std::string::npos ? path : path.substr(slash + 1)));
        chosen_paths->KOF_string_list_append_element(name.get());
      }
    }
  }
  // Success depends on the number of paths, so a confirmed panel that returned none counts as 0,
  // just like a cancel.
  fields.result_code = chosen_paths->length ? 1 : 0;
  // Sent after a cancel too, so the receiver has to check result_code before it uses the paths.
  if (fields.completion_target) KOT_notify_completion(nullptr);
}

void KOT_Open_Panel::KOT_notify_completion(ZQ_Root *) { file_panels_notify(this); }
