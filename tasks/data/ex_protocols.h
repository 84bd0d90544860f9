// What the chart-task data sets expect of the task windows and graphs: the
// task controller (a task view controller), the fetch controller (a tool)
// and the graph view controller (a managed view controller). The
// operations declared here send the console's need-to-overload report and
// answer 0/NO/nil; the task windows and graphs derive their classes from
// them. The configuration
// record, the root-folder preferences and the graph preferences are built in
// their own files.
#pragma once

#include "foundation/core/zq_root.h"
#include "tasks/controllers/ex_view_controllers.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_root_directory_preferences.h"

#include <cstdint>
#include <memory>
#include <string>

class KOF_String;
class EX_Fetch_Dictionary;
class EX_Project;
class EX_Data;
class EX_Graph_Preferences;
class EX_3D_Graph_Preferences;
class EX_Graph_View_Controller;
class EX_Dictionary_Constructor;
class EX_Skin;
class KOI_Color;
class QuorvelCodeDictionaryParser;
class QuorvelCodeEventQualifier;
class QuorvelCodeSelector;
class ZQP_Timer;

// What a chart task class names: its identity, its default split-view
// orientation, its table help page and whether its data set is an array
// of which one member is chosen.
struct EX_Chart_Task_Identity {
  const char *class_name;
  const char *task_key;
  const char *manual_chapter_path;
  const char *selection_image_name;
  const char *display_title;
  int32_t default_orientation_type;
  const char *table_help_file_name;
  uint8_t does_use_selected_array_index;
  const char *preferences_pane_class;
};

// What a data set or skin tells the tool that started its fetch (the fetch
// tool or the graph edit tool, sent by name): a line of its log, and the
// end of the fetch. Nothing for nil or a tool that does not answer.
void EX_tell_fetch_controller_line(ZQ_Root *tool, KOF_String *line);
void EX_tell_fetch_controller_ended(ZQ_Root *tool);

// The number of graph representations a task keeps a controller for.
constexpr uint32_t EX_GRAPH_VIEW_CONTROLLER_SLOTS = 31;
// The fetch tool's choice of every member of an array data set.
constexpr uint32_t EX_WHOLE_ARRAY_INDEX = 999999;

// A chart task: a split view of the task's data table and its graph, the
// data set and graph preferences read from the project, the table data
// source, one graph view controller per representation chosen so far, the
// graph preference pane and a selector manager. Declared here, where the
// data sets, tables and graphs reach it; built in tasks/chart/.
class EX_Chart_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Chart_Task_View_Controller)

  // ---- Class operations (every task class has its own) ----
  static KOF_String *EX_task_key();
  static KOF_String *KOT_manual_chapter_path();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  // Made once from the interface file of the class name, with its
  // persistent states and current graph controller.
  static EX_Chart_Task_View_Controller *EX_shared();
  // A new graph preference pane of the task's pane class from its
  // interface file, with the given manager (one reference for the caller).
  static ZQ_Root *EX_new_graph_preferences_view_controller_with_manager(EX_Chart_Task_View_Controller *manager);
  static int32_t get_EX_splitview_orientation_type();
  static void set_EX_splitview_orientation_type(int32_t type);

  EX_Chart_Task_View_Controller *KOF_init() override;
  void awakeFromNib() override;

  // ---- Set-up and lifecycle ----
  virtual void EX_initialize_persistent_states();
  virtual void EX_update_current_graph_view_controller();
  virtual void EX_update_default_template_name();
  void EX_initialize_main_interface() override;
  virtual void EX_initialize_table();
  virtual void EX_initialize_table_element_type();
  void EX_start_loading() override;
  void EX_finished_loading() override;
  void EX_start_unloading() override;
  void EX_prepare_for_modal_session() override;
  void EX_dereference_project() override;

  // ---- Data, table and graph ----
  virtual void EX_update_from_data();
  virtual void EX_update_table_from_data();
  virtual void EX_update_data_from_table();
  virtual void EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary);
  virtual void EX_toggle_animation(ZQ_Root *sender);
  virtual void EX_change_table_data_type(ZQ_Root *sender);
  // The task adapts its table data source and column count to a new
  // element type (1 one point per cell, 2 one number per cell).
  virtual void EX_update_for_new_table_element_type(uint32_t type);
  virtual uint32_t EX_table_element_type();
  virtual KOF_String *EX_points_count_string();
  virtual void EX_update_preferences_view_controller();
  virtual uint8_t EX_export_to_quorvel_builder();
  virtual void EX_forward_table_help(ZQ_Root *sender);

  // ---- The split view's delegate ----
  virtual void EX_split_view_did_resize_subviews(ZQ_Root *notification);
  virtual uint8_t EX_split_view_can_collapse_subview(ZQ_Root *split_view, ZQ_Root *subview);
  virtual double EX_split_view_constrain_min_coordinate_of_subview_at(ZQ_Root *split_view, double proposed,
                                                                      int32_t index);
  virtual double EX_split_view_constrain_max_coordinate_of_subview_at(ZQ_Root *split_view, double proposed,
                                                                      int32_t index);
  virtual void EX_initialize_splitview();

  // ---- The table's delegate and its files ----
  virtual uint32_t HK_column_type_for_column(uint32_t column);
  virtual void HK_table_data_did_change();
  virtual void HK_show_table_help(ZQ_Root *sender);
  virtual void KOTN_open(ZQ_Root *sender);
  virtual void KOTN_save(ZQ_Root *sender);
  virtual void KOTN_export_to(ZQ_Root *sender);
  virtual void KOTN_import_from(ZQ_Root *sender);
  virtual void HK_export_table_text();
  virtual void HK_import_table_text();
  virtual void HK_open_table_file();
  virtual void HK_save_table_file();
  // The table view's file transfer, nil without a table view.
  virtual ZQ_Root *get_HK_table_file_transfer();

  // ---- Accessors ----
  virtual ZQ_Root *get_EX_graph_view() { return EX_graph_view; }
  virtual void set_EX_graph_view(ZQ_Root *view) { EX_graph_view = view; }
  virtual ZQ_Root *get_EX_main_splitview() { return EX_main_splitview; }
  // Retains the split view and becomes its delegate.
  virtual void set_EX_main_splitview(ZQ_Root *view);
  virtual ZQ_Root *get_EX_table_ui() { return EX_table_ui; }
  virtual void set_EX_table_ui(ZQ_Root *table) { EX_table_ui = table; }
  virtual ZQ_Root *get_EX_table_data_type_pub() { return EX_table_data_type_pub; }
  virtual void set_EX_table_data_type_pub(ZQ_Root *control) { EX_table_data_type_pub = control; }
  virtual EX_Graph_Preferences *get_EX_graph_preferences() { return EX_graph_preferences; }
  virtual void set_EX_graph_preferences(EX_Graph_Preferences *preferences) { EX_graph_preferences = preferences; }
  virtual EX_Data *get_EX_primary_data() { return EX_primary_data; }
  virtual void set_EX_primary_data(EX_Data *data) { EX_primary_data = data; }
  virtual EX_Data *get_EX_label_values_data() { return nullptr; }
  virtual EX_Data *get_EX_label_strings_data() { return nullptr; }
  virtual EX_Graph_View_Controller *get_EX_current_graph_view_controller() { return EX_current_graph_view_controller; }
  virtual void set_EX_current_graph_view_controller(EX_Graph_View_Controller *controller) {
    EX_current_graph_view_controller = controller;
  }
  // The controller of representation slot i (nil when none was made).
  virtual EX_Graph_View_Controller *EX_graph_view_controller_at_index(uint32_t index);
  virtual ZQ_Root *get_EX_preferences_view_controller() { return EX_preferences_view_controller; }
  virtual void set_EX_preferences_view_controller(ZQ_Root *pane) { EX_preferences_view_controller = pane; }
  virtual EX_Project *get_EX_project() { return EX_project; }
  virtual void set_EX_project(EX_Project *project) { EX_project = project; }
  virtual void setEX_project(EX_Project *project) { EX_project = project; }
  virtual ZQ_Root *get_EX_primary_table_data() { return EX_primary_table_data; }
  virtual void set_EX_primary_table_data(ZQ_Root *table_data) { EX_primary_table_data = table_data; }
  virtual KOF_String *get_EX_table_help_file_name() { return EX_table_help_file_name; }
  virtual void set_EX_table_help_file_name(KOF_String *name) { EX_table_help_file_name = name; }
  virtual uint8_t get_EX_does_use_selected_array_index() { return EX_does_use_selected_array_index; }
  virtual void set_EX_does_use_selected_array_index(uint8_t flag) { EX_does_use_selected_array_index = flag; }
  virtual uint32_t get_EX_selected_fetch_array_index() { return EX_selected_fetch_array_index; }
  virtual void set_EX_selected_fetch_array_index(uint32_t index) { EX_selected_fetch_array_index = index; }
  virtual ZQ_Root *get_EX_selector_manager() { return EX_selector_manager; }

 protected:
  ~EX_Chart_Task_View_Controller() override;
  // The class's identity and its class-wide orientation type.
  virtual const EX_Chart_Task_Identity &identity() const;
  virtual int32_t &orientation_type_slot() const;
  // The task's dictionary in the user defaults: an entry's text, and an
  // entry written back with the other entries kept.
  bool task_default(const char *entry, std::string *text) const;
  void set_task_default(const char *entry, const std::string &text) const;
  // The graph preferences and the data set of the given classes and file
  // names, when absent.
  void make_persistent_states(ZQ_Class *preferences_class, const char *preferences_file, ZQ_Class *data_class,
                              const char *data_file);
  // The table data source of the class bound to this task and its data,
  // and given to the table view.
  void make_table_data(ZQ_Class *table_class);
  // The table view operations, when there is a table view.
  void table_update();
  void table_display();
  void table_bind(ZQ_Root *table_data);
  // Slot i's controller, made with `make` when empty, becomes current.
  template <class Make>
  void choose_graph_view_controller(uint32_t index, Make make);
  void choose_made_graph_view_controller(uint32_t index, EX_Graph_View_Controller *made);
  // The selector manager given to the graph view and the table's view.
  void attach_selector_manager();

  ZQ_Root *EX_graph_view = nullptr;          // outlet
  ZQ_Root *EX_main_splitview = nullptr;      // outlet, retained
  ZQ_Root *EX_table_ui = nullptr;            // outlet
  ZQ_Root *EX_table_data_type_pub = nullptr;  // outlet
  EX_Graph_Preferences *EX_graph_preferences = nullptr;  // owned
  EX_Data *EX_primary_data = nullptr;                    // owned
  EX_Graph_View_Controller **EX_graph_view_controllers = nullptr;  // owned, 31 slots
  EX_Graph_View_Controller *EX_current_graph_view_controller = nullptr;  // one of the slots
  ZQ_Root *EX_preferences_view_controller = nullptr;  // owned
  EX_Project *EX_project = nullptr;                   // not owned
  ZQ_Root *EX_primary_table_data = nullptr;           // owned
  KOF_String *EX_table_help_file_name = nullptr;      // owned
  uint8_t EX_does_use_selected_array_index = 0;
  uint32_t EX_selected_fetch_array_index = EX_WHOLE_ARRAY_INDEX;
  ZQ_Root *EX_selector_manager = nullptr;  // owned
};

// A new graph preference pane of the named class (a tool view controller)
// from its interface file in the chart tasks' bundle, with the manager;
// nil when the class is not loaded. One reference for the caller.
ZQ_Root *EX_new_graph_preferences_pane(const char *pane_class, EX_Chart_Task_View_Controller *manager);

template <class Make>
void EX_Chart_Task_View_Controller::choose_graph_view_controller(uint32_t index, Make make) {
  if (index >= EX_GRAPH_VIEW_CONTROLLER_SLOTS || !EX_graph_view_controllers) return;
  choose_made_graph_view_controller(index, EX_graph_view_controllers[index] ? nullptr : make());
}

// A chart task's graph: it fills a chart-code constructor with the task's
// query (image maker, chart type, titles, limits, colours, data, and the
// template keys after a change), hands it to the in-process dictionary
// parser, which has the named maker build the graphic into the graph view,
// and reports and edits what the user hits. Declared here, where the data
// sets, tables and skins reach it; built in tasks/graphs/. The families of
// concrete controllers replace EX_update_graph with their query.
class EX_Graph_View_Controller : public EX_Managed_View_Controller {
  ZQ_DECLARE_CLASS(EX_Graph_View_Controller)
  // The parser and the constructor made, the initial values set, the
  // subclass's qualifiers assigned and told to the parser.
  EX_Graph_View_Controller *KOF_init() override;
  // The parser shows its graphics in the graph view; the template keys go
  // with the next query.
  void awakeFromNib() override;
  // The task controller the graph belongs to (its manager; nil when the
  // manager is not a task controller).
  EX_Chart_Task_View_Controller *EX_manager() override;

  // Makes the subclass's attribute, event and alert event qualifiers;
  // nothing here.
  virtual void EX_assign_qualifiers();
  // The controller became the task's current graph: the view refers back,
  // the parser is associated again and the template keys are marked.
  virtual void EX_update_with_graph_view(ZQ_Root *view);

  // Rebuilds and redraws the task's graph from the data; nothing here.
  virtual void EX_update_graph();
  // Runs the query into another constructor without showing it; the
  // controller's constructor, view, parser and template flag are put back.
  virtual void EX_update_constructor(EX_Dictionary_Constructor *constructor);
  virtual void EX_append_graph_limits_to_constructor();
  // "templates", "primary_template_name", "color_table_template_name": the
  // skin's when its template is valid, else the graph's standard folder;
  // the template flag is cleared.
  virtual void EX_append_skin_to_constructor();
  // Eight upper-case hexadecimal digits RRGGBBAA, each component rounded
  // as floor(c x 255 + 0.5).
  virtual void EX_append_color_from_color_using_key(KOI_Color *color, const char *key);
  // The skin of the class's skin file name: only an archived one (flag
  // YES), or the archived or a new one (NO); nothing when one exists.
  virtual void EX_make_skin_from_archive_only(uint8_t flag);
  // The name the class's skin is archived under ("UNASSIGNED" here).
  virtual KOF_String *EX_skin_file_name();
  // The template book the graph is made from: the valid skin's, else
  // <resources>/Base.lproj/<templates name>/<default template name>.
  virtual KOF_String *EX_template_file_path();
  virtual void EX_update_graph_edit_view_controller(EX_Tool_View_Controller *tool);
  virtual uint8_t EX_export_to_quorvel_builder();
  // The skin is let go; the next query loads the new project's.
  virtual void EX_dereference_project();

  // Animation of the primary data set.
  virtual void EX_start_animation();
  virtual void EX_stop_animation();
  virtual uint8_t EX_is_animating();
  virtual void EX_toggle_animation(ZQ_Root *sender);
  // Drags: nothing here; the families turn, step or slice.
  virtual void EX_increment_yaw_angle(double delta);
  virtual void EX_increment_pitch_angle(double delta);
  virtual void EX_increment_yaw_angle_pitch_angle(double yaw, double pitch);

  // What the event qualifier reports. Hit: the qualifier holds the hit
  // index, nothing more happens. Unhit (the mouse up after a hit): unless
  // a report is pending, the current panel goes, the modify values are
  // reset, the click is marked, the hit is copied into the alert qualifier
  // and reported after 0.5 s. Hover: unless a click report is shown, the
  // hit is copied and reported at once. Unhover: the current panel goes
  // unless a click report is shown.
  virtual void QC_perform_data_graphic_hit();
  virtual void QC_perform_data_graphic_unhit();
  virtual void QC_perform_data_graphic_hover();
  virtual void QC_perform_data_graphic_unhover();
  // The pending report is forgotten and the alert qualifier's hit shown
  // (the message the families build from its indices and point).
  virtual void EX_show_hit_alert(ZQ_Root *timer);
  // The report of a hit (1-based hit, segment and vertex indices, 0xFFFFFFFF
  // for none, and the hit point in data coordinates), with the edit state
  // set for an editable hit; nil when nothing is to be reported. What
  // EX_show_hit_alert: shows; "Hit number:%d" here.
  virtual KOF_String *EX_hit_message_for_index_segment_vertex_x_value_y_value(uint32_t index, uint32_t segment,
                                                                               uint32_t vertex, double x, double y);
  // A clicked editable value goes to the modify panel next to the hit
  // graphic (with the value's text); anything else to the information
  // panel at the mouse. Nothing for no message.
  virtual void EX_show_hit_message(KOF_String *message);
  // The text the modify panel starts from: the edited value's data string.
  virtual KOF_String *EX_modify_panel_data_string();
  // The modify panel: an entered text replaces the value (an empty one
  // removes it), an inserted one goes in before it (an empty one does
  // nothing); the data are sorted, recomputed, saved and shown again.
  virtual void QC_enter_data_selector_string(KOF_String *text);
  virtual void QC_insert_data_selector_string(KOF_String *text);
  virtual void QC_cancel_data_selector();
  virtual void EX_sort();
  virtual uint8_t EX_does_touch();
  // Before a mouse down reaches the graphic: both panels of this view go
  // and the edit state is reset.
  virtual void EX_prepare_for_mouse_down();
  // A move, drag or double click: a pending report is cancelled; while the
  // view is dragged both panels go and the edit state is reset.
  virtual void EX_invalidate_hit_timer();
  // A modal window or tool takes over: the information panel goes.
  virtual void EX_prepare_for_modal_session();
  // Whether a hit report waits for its 0.5 s.
  virtual uint8_t EX_has_pending_hit_report() { return EX_hit_timer ? 1 : 0; }

  virtual ZQ_Root *get_EX_graph_view() { return EX_graph_view; }
  virtual void setEX_graph_view(ZQ_Root *view) { EX_graph_view = view; }
  virtual uint32_t get_EX_coordinate_type() { return EX_coordinate_type; }
  virtual void setEX_coordinate_type(uint32_t type) { EX_coordinate_type = type; }
  virtual KOF_String *get_EX_chart_type() { return EX_chart_type; }
  virtual void setEX_chart_type(KOF_String *text);
  virtual KOF_String *get_EX_chart_subtype() { return EX_chart_subtype; }
  virtual void setEX_chart_subtype(KOF_String *text);
  virtual KOF_String *get_EX_templates_name() { return EX_templates_name; }
  virtual void setEX_templates_name(KOF_String *text);
  virtual KOF_String *get_EX_default_template_name() { return EX_default_template_name; }
  virtual void setEX_default_template_name(KOF_String *text);
  virtual KOF_String *get_EX_skin_root_name() { return EX_skin_root_name; }
  virtual void setEX_skin_root_name(KOF_String *text);
  virtual uint8_t get_EX_template_did_change() { return EX_template_did_change; }
  // The skin's template file was written or removed (1), or the template
  // keys were sent (0).
  virtual void setEX_template_did_change(uint8_t flag);
  virtual EX_Skin *get_EX_skin() { return EX_skin; }
  // Retains the skin.
  virtual void setEX_skin(EX_Skin *skin);
  virtual double get_EX_drag_value() { return EX_drag_value; }
  virtual void set_EX_drag_value(double value) { EX_drag_value = value; }
  virtual EX_Dictionary_Constructor *get_EX_constructor() { return EX_constructor; }
  virtual QuorvelCodeDictionaryParser *get_EX_dictionary_parser() { return EX_dictionary_parser; }
  virtual ZQ_Root *get_EX_attribute_qualifier() { return EX_attribute_qualifier; }
  virtual QuorvelCodeEventQualifier *get_EX_event_qualifier() { return EX_event_qualifier; }
  virtual QuorvelCodeEventQualifier *get_EX_alert_event_qualifier() { return EX_alert_event_qualifier; }
  // The edit state: the data set and member whose value the modify panel
  // edits (999999: no member), whether it may, the value's index, and
  // whether a click report is shown.
  virtual EX_Data *get_EX_modify_data() { return EX_modify_data; }
  virtual uint32_t get_EX_modify_data_index() { return EX_modify_data_index; }
  virtual uint32_t get_EX_does_modify() { return EX_does_modify; }
  virtual uint32_t get_EX_modify_index() { return EX_modify_index; }
  virtual uint8_t get_EX_did_hit() { return EX_did_hit; }
  virtual void EX_update_edit_state_data_index_does_modify_index(EX_Data *data, uint32_t data_index, uint32_t does_modify, uint32_t index);

 protected:
  ~EX_Graph_View_Controller() override;
  // Steps of every chart query: the event qualifier lets the old graphic
  // go, the constructor is reset and "image_maker" = "chart" appended.
  void begin_chart_query();
  // The template keys when they changed, then the parser builds the
  // graphic into the view, which is redisplayed.
  void finish_query();
  // The limits the preferences switch on: x, y minimum then x, y maximum
  // (2-D), or x, y, z minimum then x, y, z maximum (3-D).
  void append_2d_limits(EX_Graph_Preferences *preferences);
  void append_3d_limits(EX_Graph_Preferences *preferences);
  void reset_modify_values();
  void reset_edit_state();
  // After an edit: sorted, recomputed, saved, and the task shows it again.
  void finish_edit();
  // Whether the graph view reports that it is being dragged.
  bool graph_view_is_dragged();
  // The colour-map keys of the preferences: the two types and lengths, then
  // the four colours.
  void append_color_maps(EX_Graph_Preferences *preferences);
  // "grid_x_length", "grid_x_minimum", "grid_x_maximum", the same for y,
  // and for z when a z length is given: lengths of the data, limits of the
  // preferences.
  void append_grid_keys(EX_3D_Graph_Preferences *preferences, uint32_t nx, uint32_t ny, const uint32_t *nz);
  // The valid element of an array data set that floor(|value| + 0.5) mod
  // n chooses (n valid elements); nil for none.
  EX_Data *valid_element_chosen_by(EX_Data *array, double value);
  // "Data Number %d" of an element's child index + 1.
  KOF_String *data_number_title(EX_Data *element);
  // Makes the attribute qualifier of the class (an EX_Attribute_Qualifier)
  // when there is none, with this controller as its graph controller.
  void assign_attribute_qualifier(ZQ_Class *cls);
  // Makes, when there is none, the event qualifier of the class (a chart
  // code event qualifier) with this controller as its target, and the
  // alert qualifier, a second one without a target.
  void assign_event_qualifiers(ZQ_Class *cls);

  // Steps of the hit reports the families combine.
  // The event qualifier's hit (graphic, index, point, and what the class
  // adds: segment and vertex, 3-D point, cell, region name and
  // description) copied into the alert qualifier.
  void copy_hit_to_alert();
  // A click: the current panel goes, the modify values are reset, the
  // click is marked and the hit copied.
  void begin_click_report();
  // A hover: the modify values are reset and the hit copied.
  void begin_hover_report();
  // The report after 0.5 s (a pending one is replaced), or at once.
  void schedule_hit_report();
  void report_hit_now();
  void forget_hit_timer();
  // The shared panel shown last goes.
  void dismiss_current_shared_panel();
  // The information (or modify) panel of this view and controller: bound
  // to them, or bound and dismissed.
  QuorvelCodeSelector *bind_information_panel();
  QuorvelCodeSelector *bind_modify_panel();
  void dismiss_information_panel();
  void dismiss_modify_panel();
  // The alert qualifier's hit index (0xFFFFFFFF without one).
  uint32_t alert_hit_index();

  ZQ_Root *EX_graph_view = nullptr;  // not owned
  uint32_t EX_coordinate_type = 1;
  KOF_String *EX_chart_type = nullptr;             // retained
  KOF_String *EX_chart_subtype = nullptr;          // retained
  KOF_String *EX_templates_name = nullptr;         // retained
  KOF_String *EX_default_template_name = nullptr;  // retained
  KOF_String *EX_skin_root_name = nullptr;         // retained
  uint8_t EX_template_did_change = 1;
  QuorvelCodeDictionaryParser *EX_dictionary_parser = nullptr;  // owned
  EX_Dictionary_Constructor *EX_constructor = nullptr;          // owned
  ZQ_Root *EX_attribute_qualifier = nullptr;                    // owned
  EX_Skin *EX_skin = nullptr;                                   // owned
  double EX_drag_value = 0;
  QuorvelCodeEventQualifier *EX_event_qualifier = nullptr;        // owned
  QuorvelCodeEventQualifier *EX_alert_event_qualifier = nullptr;  // owned
  std::shared_ptr<ZQP_Timer> EX_hit_timer;                        // pending report
  uint32_t EX_does_modify = 1;
  EX_Data *EX_modify_data = nullptr;  // not owned
  uint32_t EX_modify_data_index = 999999;
  uint32_t EX_modify_index = 0;
  uint8_t EX_did_hit = 0;

 private:
  // The shared panels this controller was the target of (they live for
  // the process); they forget it when it goes.
  QuorvelCodeSelector *used_information_panel = nullptr;
  QuorvelCodeSelector *used_modify_panel = nullptr;
};


