// The tools of the chart tasks window, shown as sheets on it: the task
// selector, task and project entries, skins, help, the chart-code
// dictionary, the project list and the root folder (the data tools are in
// tasks/windows/ex_data_tools.h). Each names its manual chapter.
#pragma once

#include "tasks/controllers/ex_view_controllers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EX_Project;
class EX_Main_Preferences;
class EX_Skin;
class EX_Graph_View_Controller;
class KOI_View;
class KOT_Open_Panel;
class ZQP_Timer;

// A one-column table of rows that a data source fills and a delegate
// hears the selection of (the projects tool's list). Row 0xFFFFFFFF: no
// selection.
class EX_Table_View : public KOI_View {
  ZQ_DECLARE_CLASS(EX_Table_View)
  static constexpr uint32_t EX_NO_ROW = 0xFFFFFFFFu;
  EX_Table_View *KOF_init() override;
  // Asks the data source for its rows again; a selection past them goes.
  virtual void EX_reload_data();
  virtual uint32_t EX_number_of_rows() { return rows; }
  // The text of a row ("" past the rows).
  virtual KOF_String *EX_text_at_row(uint32_t row);
  virtual uint32_t get_EX_selected_row() { return selected_row; }
  // Selects a row (EX_NO_ROW or past the rows: none); the delegate hears
  // tableViewSelectionDidChange:.
  virtual void EX_select_row(uint32_t row);
  virtual ZQ_Root *get_EX_data_source() { return data_source; }
  virtual void set_EX_data_source(ZQ_Root *source) { data_source = source; }
  virtual ZQ_Root *get_EX_delegate() { return delegate; }
  virtual void set_EX_delegate(ZQ_Root *value) { delegate = value; }

 protected:
  ZQ_Root *data_source = nullptr;  // not owned
  ZQ_Root *delegate = nullptr;     // not owned
  uint32_t rows = 0;
  uint32_t selected_row = EX_NO_ROW;
};

// The task selector: one picture per task.
class EX_Selector_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Selector_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Selector_View_Controller *KOF_init() override;
  // Fills the grid: a cell per task (picture, tag, action, tool tip), the
  // rest disabled and transparent, the stored task's cell selected.
  void EX_initialize() override;
  virtual void EX_forward_task(ZQ_Root *sender);
  ZQ_Root *get_EX_selection_matrix() { return EX_selection_matrix; }
  void set_EX_selection_matrix(ZQ_Root *v) { EX_selection_matrix = v; }

 protected:
  ~EX_Selector_View_Controller() override;
  ZQ_Root *EX_selection_matrix = nullptr;

 private:
  // The cells' pictures (cells do not keep them), retained.
  std::vector<ZQ_Root *> cell_images;
};

// The task's table arrangement and element type.
class EX_Chart_Task_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Chart_Task_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Chart_Task_Edit_View_Controller *KOF_init() override;
  // The pop-ups get their items when the interface file has none.
  void EX_initialize() override;
  void EX_update_fields() override;
  virtual void EX_update_splitview_orientation_type(ZQ_Root *sender);
  virtual void EX_update_table_element_type(ZQ_Root *sender);
  virtual void controlTextDidEndEditing(ZQ_Root *notification);
  ZQ_Root *get_EX_splitview_orientation_type_pub() { return EX_splitview_orientation_type_pub; }
  void set_EX_splitview_orientation_type_pub(ZQ_Root *v) { EX_splitview_orientation_type_pub = v; }
  ZQ_Root *get_EX_table_element_type_pub() { return EX_table_element_type_pub; }
  void set_EX_table_element_type_pub(ZQ_Root *v) { EX_table_element_type_pub = v; }

 protected:
  ZQ_Root *EX_splitview_orientation_type_pub = nullptr;
  ZQ_Root *EX_table_element_type_pub = nullptr;
};

// The project's short name, description and notes.
class EX_Project_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Project_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Project_Edit_View_Controller *KOF_init() override;
  void EX_update_fields() override;
  virtual void controlTextDidChange(ZQ_Root *notification);
  virtual void textDidChange(ZQ_Root *notification);
  // A new short name is taken only when it is a valid project name, differs
  // and is unique; description and notes always.
  virtual void EX_update_preferences();
  void EX_done(ZQ_Root *sender) override;
  virtual EX_Project *EX_project() { return project; }
  // Retains the project.
  virtual void setEX_project(EX_Project *value);
  ZQ_Root *get_EX_short_name_text_field() { return EX_short_name_text_field; }
  void set_EX_short_name_text_field(ZQ_Root *v) { EX_short_name_text_field = v; }
  ZQ_Root *get_EX_description_text_field() { return EX_description_text_field; }
  void set_EX_description_text_field(ZQ_Root *v) { EX_description_text_field = v; }
  ZQ_Root *get_EX_notes_text_view() { return EX_notes_text_view; }
  void set_EX_notes_text_view(ZQ_Root *v) { EX_notes_text_view = v; }
  uint8_t get_EX_did_modify_preferences() { return EX_did_modify_preferences; }

 protected:
  ~EX_Project_Edit_View_Controller() override;
  ZQ_Root *EX_short_name_text_field = nullptr;
  ZQ_Root *EX_description_text_field = nullptr;
  ZQ_Root *EX_notes_text_view = nullptr;
  uint8_t EX_did_modify_preferences = 0;

 private:
  EX_Project *project = nullptr;  // retained
};

// The skin of the current graph: template URLs and their fetches.
class EX_Graph_Edit_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Graph_Edit_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Graph_Edit_View_Controller *KOF_init() override;
  virtual void EX_update_from_skin();
  void EX_update_fields() override;
  virtual void EX_update_primary_url(ZQ_Root *sender);
  virtual void EX_update_color_table_url(ZQ_Root *sender);
  virtual void EX_fetch_primary_template(ZQ_Root *sender);
  virtual void EX_fetch_color_table_template(ZQ_Root *sender);
  virtual void EX_append_log_string(KOF_String *line);
  virtual void EX_fetch_ended();
  virtual void EX_update_from_fetch();
  virtual void EX_update_skin();
  virtual void EX_update_graph();
  virtual void EX_forward();
  void EX_done(ZQ_Root *sender) override;
  virtual void controlTextDidEndEditing(ZQ_Root *notification);
  // The graph view controller that manages the tool, and its skin.
  EX_Graph_View_Controller *EX_graph();
  EX_Skin *EX_skin();
  ZQ_Root *get_EX_primary_url_text_field() { return EX_primary_url_text_field; }
  void set_EX_primary_url_text_field(ZQ_Root *v) { EX_primary_url_text_field = v; }
  ZQ_Root *get_EX_color_table_url_text_field() { return EX_color_table_url_text_field; }
  void set_EX_color_table_url_text_field(ZQ_Root *v) { EX_color_table_url_text_field = v; }
  ZQ_Root *get_EX_fetch_primary_template_button() { return EX_fetch_primary_template_button; }
  void set_EX_fetch_primary_template_button(ZQ_Root *v) { EX_fetch_primary_template_button = v; }
  ZQ_Root *get_EX_fetch_color_table_template_button() { return EX_fetch_color_table_template_button; }
  void set_EX_fetch_color_table_template_button(ZQ_Root *v) { EX_fetch_color_table_template_button = v; }
  ZQ_Root *get_EX_fetch_log_text_view() { return EX_fetch_log_text_view; }
  void set_EX_fetch_log_text_view(ZQ_Root *v) { EX_fetch_log_text_view = v; }
  ZQ_Root *get_EX_fetch_primary_template_spinner() { return EX_fetch_primary_template_spinner; }
  void set_EX_fetch_primary_template_spinner(ZQ_Root *v) { EX_fetch_primary_template_spinner = v; }
  ZQ_Root *get_EX_fetch_color_table_template_spinner() { return EX_fetch_color_table_template_spinner; }
  void set_EX_fetch_color_table_template_spinner(ZQ_Root *v) { EX_fetch_color_table_template_spinner = v; }
  uint8_t get_EX_did_modify_skin() { return EX_did_modify_skin; }

 protected:
  ZQ_Root *EX_primary_url_text_field = nullptr;
  ZQ_Root *EX_color_table_url_text_field = nullptr;
  ZQ_Root *EX_fetch_primary_template_button = nullptr;
  ZQ_Root *EX_fetch_color_table_template_button = nullptr;
  ZQ_Root *EX_fetch_log_text_view = nullptr;
  ZQ_Root *EX_fetch_primary_template_spinner = nullptr;
  ZQ_Root *EX_fetch_color_table_template_spinner = nullptr;
  uint8_t EX_did_modify_skin = 0;

 private:
  void fetch_template(uint32_t type);
  bool drop_template(uint32_t type);
};

// The help pages and the web and mail addresses the help and info tools
// open (settings; neutral placeholders until the application sets them,
// except "support_address": "" for none, the suite's support address then
// standing in where one is set).
const char *EX_help_setting(const char *name);
void EX_set_help_setting(const char *name, const char *value);

// The current task's help page, or the overall one.
class EX_Help_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Help_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Help_View_Controller *KOF_init() override;
  // The placeholder becomes a web view (links and forms open in the
  // browser, a new window's request loads here).
  void EX_initialize() override;
  void EX_update_fields() override;
  virtual void EX_load_help_file();
  virtual void EX_load_overall_help_file();
  void EX_done(ZQ_Root *sender) override;
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);
  virtual void EX_show_manual(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  KOI_View *get_EX_help_webview() { return EX_help_webview; }
  void set_EX_help_webview(KOI_View *v) { EX_help_webview = v; }

 protected:
  KOI_View *EX_help_webview = nullptr;
};

// The chart-code dictionary of the current graph.
class EX_Info_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Info_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Info_View_Controller *KOF_init() override;
  // The web view; with configuration type 0 the open-template button is
  // disabled and hidden.
  void EX_initialize() override;
  void EX_update_fields() override;
  // The graph's query as an HTML table (every key and value escaped).
  virtual void EX_load_info_file();
  virtual void EX_open_template(ZQ_Root *sender);
  virtual void EX_show_zqi_web_site(ZQ_Root *sender);
  virtual void EX_show_manual(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  virtual void controlTextDidChange(ZQ_Root *notification);
  virtual void controlTextDidEndEditing(ZQ_Root *notification);
  ZQ_Root *get_EX_templates_name_text_field() { return EX_templates_name_text_field; }
  void set_EX_templates_name_text_field(ZQ_Root *v) { EX_templates_name_text_field = v; }
  ZQ_Root *get_EX_default_template_name_text_field() { return EX_default_template_name_text_field; }
  void set_EX_default_template_name_text_field(ZQ_Root *v) { EX_default_template_name_text_field = v; }
  KOI_View *get_EX_info_webview() { return EX_info_webview; }
  void set_EX_info_webview(KOI_View *v) { EX_info_webview = v; }
  ZQ_Root *get_EX_open_template_button() { return EX_open_template_button; }
  void set_EX_open_template_button(ZQ_Root *v) { EX_open_template_button = v; }

 protected:
  ZQ_Root *EX_templates_name_text_field = nullptr;
  ZQ_Root *EX_default_template_name_text_field = nullptr;
  KOI_View *EX_info_webview = nullptr;
  ZQ_Root *EX_open_template_button = nullptr;
};

// The project list: add, remove, rename, make current.
class EX_Main_Preferences_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Main_Preferences_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Main_Preferences_View_Controller *KOF_init() override;
  void awakeFromNib() override;
  void EX_update_fields() override;
  virtual void EX_add_project(ZQ_Root *sender);
  virtual void EX_remove_project(ZQ_Root *sender);
  // Checks the field's name: unchanged, blank, refused as a project name
  // ("", ".", "..", "/", "\\", NUL), already used, or taken.
  virtual void EX_update_short_name(ZQ_Root *sender);
  virtual void EX_update_to_current_project(ZQ_Root *sender);
  void EX_done(ZQ_Root *sender) override;
  // The table's data source and delegate.
  virtual uint32_t numberOfRowsInTableView(ZQ_Root *table);
  virtual KOF_String *EX_object_value_for_row(uint32_t row);
  virtual void tableViewSelectionDidChange(ZQ_Root *notification);
  // The manager's main preferences.
  EX_Main_Preferences *EX_main_preferences();
  ZQ_Root *get_EX_projects_table_view() { return EX_projects_table_view; }
  void set_EX_projects_table_view(ZQ_Root *v) { EX_projects_table_view = v; }
  ZQ_Root *get_EX_short_name_text_field() { return EX_short_name_text_field; }
  void set_EX_short_name_text_field(ZQ_Root *v) { EX_short_name_text_field = v; }
  ZQ_Root *get_EX_project_info_text_field() { return EX_project_info_text_field; }
  void set_EX_project_info_text_field(ZQ_Root *v) { EX_project_info_text_field = v; }
  ZQ_Root *get_EX_update_to_current_project_button() { return EX_update_to_current_project_button; }
  void set_EX_update_to_current_project_button(ZQ_Root *v) { EX_update_to_current_project_button = v; }
  ZQ_Root *get_EX_add_project_button() { return EX_add_project_button; }
  void set_EX_add_project_button(ZQ_Root *v) { EX_add_project_button = v; }
  ZQ_Root *get_EX_delete_project_button() { return EX_delete_project_button; }
  void set_EX_delete_project_button(ZQ_Root *v) { EX_delete_project_button = v; }
  uint32_t get_EX_selected_project_index() { return EX_selected_project_index; }
  // The identifier of the short-name column ("shortname"), found when the
  // interface file wakes; nil before.
  KOF_String *get_EX_short_name_column() { return EX_short_name_column; }

 protected:
  ZQ_Root *EX_projects_table_view = nullptr;
  KOF_String *EX_short_name_column = nullptr;  // interned
  ZQ_Root *EX_short_name_text_field = nullptr;
  ZQ_Root *EX_project_info_text_field = nullptr;
  ZQ_Root *EX_update_to_current_project_button = nullptr;
  ZQ_Root *EX_add_project_button = nullptr;
  ZQ_Root *EX_delete_project_button = nullptr;
  uint32_t EX_selected_project_index = 999999;

 private:
  // The selected index when it names a project, else none.
  bool has_selection();
  void commit_short_name(const std::string &name);
};

// The root folder: the default one or one picked in an open panel.
class EX_Root_Directory_View_Controller : public EX_Tool_View_Controller {
  ZQ_DECLARE_CLASS(EX_Root_Directory_View_Controller)
  static KOF_String *EX_tool_manual_chapter_path();
  EX_Root_Directory_View_Controller *KOF_init() override;
  void EX_initialize() override;
  void EX_start_loading() override;
  void EX_update_fields() override;
  virtual void EX_select_new_root_directory(ZQ_Root *sender);
  virtual void EX_select_default_root_directory(ZQ_Root *sender);
  virtual void EX_redirect_root_directory(ZQ_Root *sender);
  virtual void EX_email_support(ZQ_Root *sender);
  void EX_did_end_tool() override;
  virtual void EX_enter_new_root_directory_using_open_panel_result(uint32_t result);
  virtual void EX_open_panel_did_end(ZQ_Root *panel);
  virtual void EX_forward_again(ZQ_Root *sender);
  // The move button has no function.
  virtual void EX_move_root_directory(ZQ_Root *sender);
  ZQ_Root *get_EX_root_directory_text_field() { return EX_root_directory_text_field; }
  void set_EX_root_directory_text_field(ZQ_Root *v) { EX_root_directory_text_field = v; }
  ZQ_Root *get_EX_new_root_directory_text_field() { return EX_new_root_directory_text_field; }
  void set_EX_new_root_directory_text_field(ZQ_Root *v) { EX_new_root_directory_text_field = v; }
  ZQ_Root *get_EX_info_text_field() { return EX_info_text_field; }
  void set_EX_info_text_field(ZQ_Root *v) { EX_info_text_field = v; }
  ZQ_Root *get_EX_select_new_root_directory_button() { return EX_select_new_root_directory_button; }
  void set_EX_select_new_root_directory_button(ZQ_Root *v) { EX_select_new_root_directory_button = v; }
  ZQ_Root *get_EX_select_default_root_directory_button() { return EX_select_default_root_directory_button; }
  void set_EX_select_default_root_directory_button(ZQ_Root *v) { EX_select_default_root_directory_button = v; }
  ZQ_Root *get_EX_move_root_directory_button() { return EX_move_root_directory_button; }
  void set_EX_move_root_directory_button(ZQ_Root *v) { EX_move_root_directory_button = v; }
  ZQ_Root *get_EX_redirect_root_directory_button() { return EX_redirect_root_directory_button; }
  void set_EX_redirect_root_directory_button(ZQ_Root *v) { EX_redirect_root_directory_button = v; }
  uint8_t get_EX_did_change_root_directory() { return EX_did_change_root_directory; }
  KOF_String *get_EX_new_root_directory_url() { return EX_new_root_directory_url; }

 protected:
  ~EX_Root_Directory_View_Controller() override;
  ZQ_Root *EX_root_directory_text_field = nullptr;
  ZQ_Root *EX_new_root_directory_text_field = nullptr;
  ZQ_Root *EX_info_text_field = nullptr;
  ZQ_Root *EX_select_new_root_directory_button = nullptr;
  ZQ_Root *EX_select_default_root_directory_button = nullptr;
  ZQ_Root *EX_move_root_directory_button = nullptr;
  ZQ_Root *EX_redirect_root_directory_button = nullptr;
  uint8_t EX_does_show_open_panel = 0;
  KOT_Open_Panel *EX_open_panel = nullptr;  // owned while shown
  uint8_t EX_did_change_root_directory = 0;
  KOF_String *EX_new_root_directory_url = nullptr;  // owned; nil: the default folder
  std::shared_ptr<ZQP_Timer> retry_timer;
};

// Whether a text may name a project (a single name: not "", ".", "..",
// without "/", "\\" or NUL).
bool EX_is_valid_project_name(const std::string &name);

// Writes one entry of a task class's defaults dictionary, keeping the
// other entries.
void EX_write_task_default(ZQ_Class *task_class, const char *entry, const std::string &text);
