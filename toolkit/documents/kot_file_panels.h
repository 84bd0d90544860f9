// The open and save panels: a caller fills in the start folder, the
// allowed types, title, message, prompt and (save panel) the proposed name,
// runs the panel as a sheet on a window or application-modal, and is told
// through its completion target and action when the panel has ended; it
// then reads the result code and the chosen paths. Both run the window
// layer's file panels (platform/ui/panels). Bookmarks are tagged path
// records (KOI_URL); starting and stopping access has nothing to open here.
#pragma once

#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_root.h"

#include <vector>

class KOF_Bytes;
class KOF_File;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOI_URL;
class KOI_View;
struct ZQP_File_Panel;
struct ZQP_File_Panel_Result;

// What both panels keep (owned strings and lists, made at creation).
struct KOT_File_Panel_Fields {
  ZQ_Root *completion_target = nullptr;  // not retained
  ZQ_Selector completion_action = nullptr;
  uint8_t treats_packages_as_folders = 0;
  uint8_t can_choose_files = 1;
  uint8_t can_choose_folders = 0;
  uint32_t option_code = 0;
  KOI_View *accessory_view = nullptr;  // not retained
  KOF_String *directory_path = nullptr;
  KOF_String_List *allowed_file_types = nullptr;
  uint32_t result_code = 0;
  KOF_String *chosen_directory = nullptr;
  KOF_Widestring *title = nullptr;
  KOF_Widestring *message = nullptr;
  KOF_Widestring *prompt = nullptr;
  KOF_File *file = nullptr;
  ZQ_Root *window = nullptr;  // the window of the last run, not retained

  void make(const char *title_text, const char *prompt_text);
  void drop();
  // The window layer's description of the panel.
  void describe(ZQP_File_Panel *panel) const;
};

class KOT_Save_Panel : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Save_Panel)

  KOT_File_Panel_Fields fields;
  KOF_String *file_name = nullptr;   // the proposed name, then the chosen name without extension
  KOF_String *extension = nullptr;
  KOF_String *chosen_path = nullptr;
  KOF_String *name_string = nullptr;

  KOT_Save_Panel *KOF_init() override;

  ZQ_Root *get_KOT_completion_target() { return fields.completion_target; }
  virtual void set_KOT_completion_target(ZQ_Root *target) { fields.completion_target = target; }
  ZQ_Selector get_KOT_completion_action() { return fields.completion_action; }
  void set_KOT_completion_action(ZQ_Selector action) { fields.completion_action = action; }
  uint8_t get_KOT_treats_packages_as_folders() { return fields.treats_packages_as_folders; }
  void set_KOT_treats_packages_as_folders(uint8_t value) { fields.treats_packages_as_folders = value; }
  uint8_t get_KOT_can_choose_files() { return fields.can_choose_files; }
  void set_KOT_can_choose_files(uint8_t value) { fields.can_choose_files = value; }
  uint8_t get_KOT_can_choose_folders() { return fields.can_choose_folders; }
  void set_KOT_can_choose_folders(uint8_t value) { fields.can_choose_folders = value; }
  uint32_t get_KOT_option_code() { return fields.option_code; }
  void set_KOT_option_code(uint32_t value) { fields.option_code = value; }
  KOI_View *get_KOT_accessory_view() { return fields.accessory_view; }
  void set_KOT_accessory_view(KOI_View *view) { fields.accessory_view = view; }
  KOF_String *get_KOT_directory_path() { return fields.directory_path; }
  KOF_String_List *get_KOT_allowed_file_types() { return fields.allowed_file_types; }
  virtual uint32_t get_KOT_result_code() { return fields.result_code; }
  virtual KOF_String *get_KOT_chosen_directory() { return fields.chosen_directory; }
  KOF_Widestring *get_KOT_title_string() { return fields.title; }
  KOF_Widestring *get_KOT_message_string() { return fields.message; }
  KOF_Widestring *get_KOT_prompt_string() { return fields.prompt; }
  KOF_File *get_KOT_file() { return fields.file; }
  // Empties the list and appends a copy of the type; appends a copy.
  void set_KOT_allowed_file_type(KOF_String *type);
  void KOT_add_allowed_file_type(KOF_String *type);
  void KOT_reset_result_code() { fields.result_code = 0; }
  // Nothing to prepare: the window layer's panel is described at each run.
  void KOT_configure_system_panel() {}

  KOF_String *get_KOTN_name() { return file_name; }
  KOF_String *get_KOT_extension() { return extension; }
  virtual KOF_String *get_KOT_chosen_path() { return chosen_path; }
  KOF_String *get_KOT_name_string() { return name_string; }
  void set_KOT_name_string(KOF_String *name);
  // The proposed name.
  virtual void set_KOT_file_name(KOF_String *name);
  // A bookmark record of the chosen path into the bytes.
  void KOT_copy_bookmark_of_chosen_url_into(KOF_Bytes *bytes);
  void KOT_release_chosen_urls() {}

  // Runs as a sheet on the window (a kit window), or application-modal
  // without one; on the holder's window.
  virtual void KOT_run_save_panel_for_window(ZQ_Root *window);
  virtual void KOT_run_save_panel_for_holder(ZQ_Root *holder);
  // The end of a run: the chosen path split into folder, name and
  // extension; only a confirmed choice tells the completion target.
  virtual void KOT_panel_did_end_with_result(const ZQP_File_Panel_Result *result);
  // Sends the completion action once the window holds no sheet (retried
  // every 0.1 seconds of the run loop's clock until then).
  virtual void KOT_notify_completion(ZQ_Root *ignored);

 protected:
  ~KOT_Save_Panel() override;
};

// The document manager makes its open panels of the class registered
// here, else of this class.
class KOT_Open_Panel : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Open_Panel)
  static ZQ_Class *KOT_panel_class();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

  KOT_File_Panel_Fields fields;
  uint8_t allows_multiple_selection = 1;
  uint8_t option_flag = 0;
  uint8_t uses_whole_path = 1;
  KOF_String_List *chosen_paths = nullptr;
  std::vector<ZQ_Ref<KOI_URL>> chosen_urls;  // until the next run

  KOT_Open_Panel *KOF_init() override;

  ZQ_Root *get_KOT_completion_target() { return fields.completion_target; }
  void set_KOT_completion_target(ZQ_Root *target) { fields.completion_target = target; }
  ZQ_Selector get_KOT_completion_action() { return fields.completion_action; }
  void set_KOT_completion_action(ZQ_Selector action) { fields.completion_action = action; }
  virtual void KOT_set_completion_target_action(ZQ_Root *target, ZQ_Selector action);
  uint8_t get_KOT_treats_packages_as_folders() { return fields.treats_packages_as_folders; }
  void set_KOT_treats_packages_as_folders(uint8_t value) { fields.treats_packages_as_folders = value; }
  uint8_t get_KOT_can_choose_files() { return fields.can_choose_files; }
  void set_KOT_can_choose_files(uint8_t value) { fields.can_choose_files = value; }
  uint8_t get_KOT_can_choose_folders() { return fields.can_choose_folders; }
  void set_KOT_can_choose_folders(uint8_t value) { fields.can_choose_folders = value; }
  uint32_t get_KOT_option_code() { return fields.option_code; }
  void set_KOT_option_code(uint32_t value) { fields.option_code = value; }
  KOI_View *get_KOT_accessory_view() { return fields.accessory_view; }
  void set_KOT_accessory_view(KOI_View *view) { fields.accessory_view = view; }
  KOF_String *get_KOT_directory_path() { return fields.directory_path; }
  KOF_String_List *get_KOT_allowed_file_types() { return fields.allowed_file_types; }
  virtual uint32_t get_KOT_result_code() { return fields.result_code; }
  virtual KOF_String *get_KOT_chosen_directory() { return fields.chosen_directory; }
  KOF_Widestring *get_KOT_title_string() { return fields.title; }
  KOF_Widestring *get_KOT_message_string() { return fields.message; }
  KOF_Widestring *get_KOT_prompt_string() { return fields.prompt; }
  KOF_File *get_KOT_file() { return fields.file; }
  void set_KOT_allowed_file_type(KOF_String *type);
  void KOT_add_allowed_file_type(KOF_String *type);
  void KOT_reset_result_code() { fields.result_code = 0; }
  void KOT_configure_system_panel() {}

  uint8_t get_KOT_allows_multiple_selection() { return allows_multiple_selection; }
  virtual void set_KOT_allows_multiple_selection(uint8_t value) { allows_multiple_selection = value; }
  uint8_t get_KOT_option_flag() { return option_flag; }
  void set_KOT_option_flag(uint8_t value) { option_flag = value; }
  // YES (the default): each chosen path is the whole path; NO: the name
  // within the chosen folder (get_KOT_chosen_directory).
  uint8_t get_KOT_uses_whole_path() { return uses_whole_path; }
  void set_KOT_uses_whole_path(uint8_t value) { uses_whole_path = value ? 1 : 0; }
  virtual KOF_String_List *get_KOT_chosen_paths() { return chosen_paths; }
  void KOT_release_chosen_urls();
  // Access to a chosen item (the index below the number of chosen paths):
  // always granted here.
  uint8_t KOT_start_accessing_chosen_url_at(uint32_t index);
  void KOT_stop_accessing_chosen_url_at(uint32_t index);
  // The same under the names the table files use.
  uint8_t KOT_begin_access_to_chosen_path(uint32_t index) { return KOT_start_accessing_chosen_url_at(index); }
  void KOT_end_access_to_chosen_path(uint32_t index) { KOT_stop_accessing_chosen_url_at(index); }
  void KOT_copy_bookmark_into_of_chosen_url_at(KOF_Bytes *bytes, uint32_t index);
  // The name loaders send it by: the bookmark data of the chosen item.
  void KOT_bookmark_data_of_chosen_at(KOF_Bytes *bytes, uint32_t index) { KOT_copy_bookmark_into_of_chosen_url_at(bytes, index); }
  void KOT_bookmark_data_at_index(KOF_Bytes *bytes, uint32_t index) { KOT_copy_bookmark_into_of_chosen_url_at(bytes, index); }

  // What the document manager's open panels are told and asked.
  virtual void KOT_set_option_flag_code(int32_t flag, uint32_t code);
  virtual void set_KOT_title(KOF_String *text);
  virtual void set_KOT_directory(KOF_String *path);
  virtual void set_KOT_allowed_type(KOF_String *type);
  // Runs without a window; the completion is sent when it ends.
  virtual void KOT_run_panel() { KOT_run_open_panel_for_window(nullptr); }
  // The bookmark record of the chosen item at the index into the bytes.
  virtual void KOT_bookmark_data_at_into(uint32_t index, KOF_Bytes *bytes);

  virtual void KOT_run_open_panel_for_window(ZQ_Root *window);
  virtual void KOT_run_open_panel_for_holder(ZQ_Root *holder);
  // A sheet on the document's window; modal when it has none.
  void KOT_run_open_panel_for_document(ZQ_Root *document) { KOT_run_open_panel_for_holder(document); }
  // The end of a run: the chosen paths; the completion target is told in
  // every case, also after a cancel.
  virtual void KOT_panel_did_end_with_result(const ZQP_File_Panel_Result *result);
  virtual void KOT_notify_completion(ZQ_Root *ignored);

 protected:
  ~KOT_Open_Panel() override;
};
