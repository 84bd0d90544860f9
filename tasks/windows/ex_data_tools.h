// The data tools of the chart tasks window: the fetch tool (the data set
// reads its values from a URL, or a file the user picked, once or on
// every appearance or animation step), the text tool (the data set as
// text, edited and parsed back) and the data tool (example data, empty
// data, animation). Each works on the primary data set of the manager's
// current task.
#pragma once

#include "tasks/controllers/ex_view_controllers.h"

#include <cstdint>
#include <memory>

class KOF_String;
class KOT_Open_Panel;
class EX_Chart_Task_View_Controller;
class EX_Data;
class ZQP_Timer;

class EX_Fetch_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Fetch_View_Controller)
  EX_Fetch_View_Controller *KOF_init() override;
  static KOF_String *EX_tool_manual_chapter_path();
  // The log becomes the old log, a line break and the line.
  virtual void EX_append_log_string(KOF_String *line);
  // The fetch ended: the spinner stops, Fetch is enabled again.
  virtual void EX_fetch_ended();
  void EX_initialize() override;
  void EX_start_loading() override;
  void EX_update_fields() override;
  virtual void EX_update_from_data();
  virtual void EX_update_points_count_label();
  virtual void EX_update_fetch_index(ZQ_Root *sender);
  virtual void EX_update_fetch_url(ZQ_Root *sender);
  virtual void EX_update_does_fetch_during_animation(ZQ_Root *sender);
  virtual void EX_update_does_fetch_during_appearance(ZQ_Root *sender);
  virtual void controlTextDidChange(ZQ_Root *notification);
  virtual void controlTextDidEndEditing(ZQ_Root *notification);
  virtual void EX_clear_fetch_url(ZQ_Root *sender);
  virtual void EX_select_data_file(ZQ_Root *sender);
  // An empty field only writes "Please enter a URL into the field
  // provided."; otherwise the target takes the field's URL (or picked
  // file) and the primary data set fetches, reporting here.
  virtual void EX_fetch(ZQ_Root *sender);
  virtual void EX_update_data();
  virtual void EX_setup_security_scoped_url();
  void EX_done(ZQ_Root *sender) override;
  void EX_revert(ZQ_Root *sender) override;
  void EX_did_end_tool() override;
  // The open panel's answer: a picked file goes into the field (disabled).
  virtual void EX_enter_data_file_using_open_panel_result(uint32_t result);
  // Shows the tool again once the tasks window has no sheet; tries again
  // 0.1 s later on the run loop while one is still attached.
  virtual void EX_forward_again(ZQ_Root *sender);
  // The open panel's completion (the panel): its result code.
  virtual void EX_open_panel_did_end(ZQ_Root *panel);

  // The task controller, its primary data set and the data set a fetch
  // concerns (the array itself for the whole array, else its member).
  EX_Chart_Task_View_Controller *EX_task();
  EX_Data *EX_primary();
  EX_Data *EX_fetch_target();

  ZQ_Root *get_EX_points_count_text_field() { return EX_points_count_text_field; }
  void set_EX_points_count_text_field(ZQ_Root *v) { EX_points_count_text_field = v; }
  ZQ_Root *get_EX_fetch_url_text_field() { return EX_fetch_url_text_field; }
  void set_EX_fetch_url_text_field(ZQ_Root *v) { EX_fetch_url_text_field = v; }
  ZQ_Root *get_EX_fetch_index_pub() { return EX_fetch_index_pub; }
  void set_EX_fetch_index_pub(ZQ_Root *v) { EX_fetch_index_pub = v; }
  ZQ_Root *get_EX_fetch_button() { return EX_fetch_button; }
  void set_EX_fetch_button(ZQ_Root *v) { EX_fetch_button = v; }
  ZQ_Root *get_EX_clear_fetch_url_button() { return EX_clear_fetch_url_button; }
  void set_EX_clear_fetch_url_button(ZQ_Root *v) { EX_clear_fetch_url_button = v; }
  ZQ_Root *get_EX_does_fetch_during_animation_button() { return EX_does_fetch_during_animation_button; }
  void set_EX_does_fetch_during_animation_button(ZQ_Root *v) { EX_does_fetch_during_animation_button = v; }
  ZQ_Root *get_EX_does_fetch_during_appearance_button() { return EX_does_fetch_during_appearance_button; }
  void set_EX_does_fetch_during_appearance_button(ZQ_Root *v) { EX_does_fetch_during_appearance_button = v; }
  ZQ_Root *get_EX_fetch_log_text_view() { return EX_fetch_log_text_view; }
  void set_EX_fetch_log_text_view(ZQ_Root *v) { EX_fetch_log_text_view = v; }
  ZQ_Root *get_EX_fetch_spinner() { return EX_fetch_spinner; }
  void set_EX_fetch_spinner(ZQ_Root *v) { EX_fetch_spinner = v; }
  uint8_t get_EX_did_modify_data() { return EX_did_modify_data; }
  uint8_t get_EX_does_show_open_panel() { return EX_does_show_open_panel; }
  KOF_String *get_EX_new_fetch_url() { return EX_new_fetch_url; }
  // Retains the picked file's path.
  void set_EX_new_fetch_url(KOF_String *path);

 protected:
  ~EX_Fetch_View_Controller() override;

  ZQ_Root *EX_points_count_text_field = nullptr;
  ZQ_Root *EX_fetch_url_text_field = nullptr;
  ZQ_Root *EX_fetch_index_pub = nullptr;
  ZQ_Root *EX_fetch_button = nullptr;
  ZQ_Root *EX_clear_fetch_url_button = nullptr;
  ZQ_Root *EX_does_fetch_during_animation_button = nullptr;
  ZQ_Root *EX_does_fetch_during_appearance_button = nullptr;
  ZQ_Root *EX_fetch_log_text_view = nullptr;
  ZQ_Root *EX_fetch_spinner = nullptr;
  uint8_t EX_did_modify_data = 0;
  uint8_t EX_does_show_open_panel = 0;
  KOT_Open_Panel *EX_open_panel = nullptr;  // owned while shown
  KOF_String *EX_new_fetch_url = nullptr;   // owned: a picked file's path
  std::shared_ptr<ZQP_Timer> retry_timer;  // the pending EX_forward_again:
};

// Typed data: the task's data as text, parsed back into the data set.
class EX_Text_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Text_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Text_View_Controller *KOF_init() override;
  void EX_initialize() override;
  void EX_start_loading() override;
  void EX_update_fields() override;
  virtual void EX_update_from_data();
  virtual void EX_update_points_count_label();
  virtual void EX_update_column_index(ZQ_Root *sender);
  virtual void EX_apply_text(ZQ_Root *sender);
  virtual void EX_update_data();
  void EX_done(ZQ_Root *sender) override;
  void EX_revert(ZQ_Root *sender) override;

  ZQ_Root *get_EX_points_count_text_field() { return EX_points_count_text_field; }
  void set_EX_points_count_text_field(ZQ_Root *v) { EX_points_count_text_field = v; }
  ZQ_Root *get_EX_data_text_view() { return EX_data_text_view; }
  void set_EX_data_text_view(ZQ_Root *v) { EX_data_text_view = v; }
  ZQ_Root *get_EX_column_index_pub() { return EX_column_index_pub; }
  void set_EX_column_index_pub(ZQ_Root *v) { EX_column_index_pub = v; }
  uint8_t get_EX_did_modify_data() { return EX_did_modify_data; }
  uint32_t get_EX_selected_text_array_index() { return EX_selected_text_array_index; }

 protected:
  ZQ_Root *EX_points_count_text_field = nullptr;
  ZQ_Root *EX_data_text_view = nullptr;
  ZQ_Root *EX_column_index_pub = nullptr;
  uint8_t EX_did_modify_data = 0;
  uint32_t EX_selected_text_array_index = 0;

 private:
  void parse_text_into(EX_Data *target);
};

// The data set's example, empty and animated states.
class EX_Data_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Data_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Data_Edit_View_Controller *KOF_init() override;
  void EX_update_fields() override;
  virtual void EX_update_to_example_data(ZQ_Root *sender);
  virtual void EX_update_to_empty_data(ZQ_Root *sender);
  virtual void EX_update_to_animate_data(ZQ_Root *sender);
  void EX_done(ZQ_Root *sender) override;
  virtual void controlTextDidEndEditing(ZQ_Root *notification);

  ZQ_Root *get_EX_animate_data_button() { return EX_animate_data_button; }
  void set_EX_animate_data_button(ZQ_Root *v) { EX_animate_data_button = v; }
  uint8_t get_EX_did_change_animation() { return EX_did_change_animation; }

 protected:
  ZQ_Root *EX_animate_data_button = nullptr;
  uint8_t EX_did_change_animation = 0;
};

// The task controller of a tool's manager (nil when the manager has none).
EX_Chart_Task_View_Controller *EX_tool_task_of_manager(ZQ_Root *manager);
