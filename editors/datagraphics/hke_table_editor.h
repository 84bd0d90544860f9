// The spreadsheet table inspector: the inspector of a data table whose
// cells live in a table edit. It picks a current column and edits its
// header, type, formatter, unit and formula; edits one cell at a time and
// walks through the cells; sorts the table or one column; replaces the
// store or fills it with example data; and builds line, scatter, point-map,
// bar, column and pie representations from columns. Every store edit is one
// "Table Edit" step of the table graphic (history type 41); edits that
// replace the whole store are in addition one step of the inspector under
// their own title.
#pragma once

#include "editors/framework/hke_graphic_geometry_editor.h"

#include <cstdint>
#include <string>

class HK_Table_Edit;
class HK_Table_Formula;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring_List;
class KOF_Widestring;
class KOT_Arranger;
class KOT_Coded_Value_Record;
class KOT_Graphic_Master;
class KOT_Number_Validator;

// The column type codes of the store as the inspector shows them.
inline constexpr uint32_t HKE_TABLE_TYPE_NONE = 0;
inline constexpr uint32_t HKE_TABLE_TYPE_TEXT = 1;
inline constexpr uint32_t HKE_TABLE_TYPE_NUMBER = 2;
inline constexpr uint32_t HKE_TABLE_TYPE_DATE = 3;
// The highest column a user may make current, counted from 1.
inline constexpr uint32_t HKE_TABLE_COLUMN_LIMIT = 1000;
// The change kind of every store edit.
inline constexpr int32_t HKE_TABLE_HISTORY_KIND = 41;
// Pending column operations.
enum HKE_Table_Column_Operation : uint32_t {
  HKE_TABLE_SORT_ASCENDING = 1,
  HKE_TABLE_SORT_DESCENDING = 2,
  HKE_TABLE_DELETE_REPRESENTATIONS = 3,
  HKE_TABLE_COLUMN_SORT_ASCENDING = 1001,
  HKE_TABLE_COLUMN_SORT_DESCENDING = 1002,
};
// Items of the representations menu after its title.
enum HKE_Table_Representation : uint32_t {
  HKE_TABLE_LINE_GRAPH = 0,
  HKE_TABLE_SCATTER_GRAPH = 1,
  HKE_TABLE_PIE_CHART = 2,
  HKE_TABLE_BAR_CHART = 3,
  HKE_TABLE_COLUMN_CHART = 4,
  HKE_TABLE_POINT_MAP = 5,
};

// The comparison functions of the column sort: 1 equal, 2 a goes first,
// 3 b goes first. Not-a-number values go last ascending, first descending.
extern "C" uint32_t HKE_compare_ascending(double a, double b);
extern "C" uint32_t HKE_compare_descending(double a, double b);
// The row order of a sort of `count` order values (entry i is the old row
// of the cell that goes to row i); a stable Shell sort with the gaps
// 1, 4, 13, ...
void HKE_table_sort_order(const double *values, uint32_t count, uint8_t descending, uint32_t *order);
// The case-insensitive lexical row order of a column of texts.
void HKE_table_lexical_order(KOF_Widestring_List *cells, uint32_t *order);

class HKE_Table_Editor : public HKE_Graphic_Geometry_Editor {
  ZQ_DECLARE_CLASS(HKE_Table_Editor)

  // ---- Control outlets (registration names in the layout) ----
  ZQ_Root *is_active_button = nullptr, *table_data_type_popup = nullptr, *preconfigured_type_popup = nullptr;
  ZQ_Root *minimum_table_length_label = nullptr;
  ZQ_Root *column_index_text_field = nullptr, *column_index_stepper = nullptr;
  ZQ_Root *column_header_text_field = nullptr, *column_operation_popup = nullptr, *formula_formatter = nullptr;
  ZQ_Root *does_formatting_button = nullptr, *can_edit_button = nullptr;
  ZQ_Root *column_dimension_popup = nullptr, *column_unit_popup = nullptr;
  ZQ_Root *current_column_info_label = nullptr, *current_column_value_label = nullptr;
  ZQ_Root *current_column_formatting_label = nullptr, *ordinal_operation_label = nullptr;
  ZQ_Root *column_format_type_popup = nullptr, *column_formatter_button = nullptr, *formatter_operation_popup = nullptr;
  ZQ_Root *x_column_index_popup = nullptr, *y_column_index_popup = nullptr, *label_column_index_popup = nullptr;
  ZQ_Root *representation_operation_popup = nullptr;
  ZQ_Root *cell_information_label = nullptr, *cell_value_text_field = nullptr;
  ZQ_Root *enter_button = nullptr, *revert_button = nullptr, *insert_button = nullptr, *delete_button = nullptr;
  ZQ_Root *next_row_button = nullptr, *previous_row_button = nullptr;
  ZQ_Root *next_column_button = nullptr, *previous_column_button = nullptr;
  ZQ_Root *column_offset_slider = nullptr, *column_offset_text_field = nullptr, *column_offset_stepper = nullptr;
  ZQ_Root *row_offset_slider = nullptr, *row_offset_text_field = nullptr, *row_offset_stepper = nullptr;
  ZQ_Root *edit_menu_popup = nullptr;
  ZQ_Root *group_title_text_field = nullptr;

  // ---- State ----
  HK_Table_Edit *table_store = nullptr;  // the engine's; not retained
  int32_t current_row = -1, current_cell_column = -1;
  uint8_t insert_mode = 0;
  uint32_t preconfigured_choice = 0;
  int32_t x_column = -1, y_column = -1, label_column = -1;
  int32_t current_column = -1;
  KOT_Graphic_Master *nearest_graph = nullptr;              // not retained
  KOT_Graphic_Master *nearest_empty_perspective_graph = nullptr;
  int32_t last_listed_quantity_kind = -1;
  KOT_Number_Validator *cell_number_formatter = nullptr;   // owned
  HK_Table_Formula *formula_evaluator = nullptr;           // owned
  KOT_Coded_Value_Record *placeholder_formula = nullptr;   // owned
  KOT_Arranger *new_arranger = nullptr, *previous_arranger = nullptr;  // not retained
  uint32_t pending_column_operation = 0, pending_representation = 0;
  uint8_t representation_open = 0;  // the store's edit step of a new representation is open
  ZQ_Root *held_public_object = nullptr;  // the owner's public object while active; one reference
  // What the formatter and formula controls edit and show (the clients are
  // the store's or the placeholder; not retained).
  ZQ_Root *formatter_client = nullptr, *formula_client = nullptr;
  KOF_Widestring *formatter_title = nullptr, *formula_title = nullptr, *formula_message = nullptr;  // owned

  HKE_Table_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

  // ---- The whole table ----
  virtual void HKE_show_spreadsheet_tab();
  virtual void HKE_find_nearest_graphs();
  virtual void HKE_bind_public_table();
  virtual void HKE_show_group_title();
  virtual void HKE_change_title(ZQ_Root *sender);
  virtual void HKE_show_active_state();
  virtual void HKE_choose_active(ZQ_Root *sender);
  virtual void HKE_show_does_formatting();
  virtual void HKE_choose_does_formatting(ZQ_Root *sender);
  virtual void HKE_show_can_edit();
  virtual void HKE_choose_can_edit(ZQ_Root *sender);
  virtual void HKE_show_minimum_table_length();
  virtual void HKE_enable_offset_controls();
  virtual void HKE_show_alignment_tab(ZQ_Root *sender);
  // The table owner's notices.
  virtual void HK_table_did_change(ZQ_Root *table);
  virtual ZQ_Root *HK_association_for_table(ZQ_Root *table);
  virtual void HK_perform_association(ZQ_Root *table);
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                                uint32_t flags);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);

  // ---- Columns ----
  virtual void HKE_show_column_index();
  virtual uint8_t HKE_take_column_index();
  virtual void HKE_choose_column_index(ZQ_Root *sender);
  virtual void HKE_show_column_header();
  virtual void HKE_change_column_header(ZQ_Root *sender);
  virtual void HKE_show_column_format_type();
  virtual void HKE_choose_column_format_type(ZQ_Root *sender);
  virtual void HKE_show_column_formatter();
  virtual void HKE_column_formatter_did_change(ZQ_Root *sender);
  virtual void HKE_enable_formatter_operations();
  virtual void HKE_fill_formatter_operations_popup();
  virtual void HKE_choose_formatter_operation(ZQ_Root *sender);
  virtual void HKE_show_column_dimension();
  virtual void HKE_choose_column_dimension(ZQ_Root *sender);
  virtual void HKE_show_column_unit();
  virtual void HKE_choose_column_unit(ZQ_Root *sender);
  virtual void HKE_show_ordinal_operation();
  virtual void HKE_show_column_information();
  virtual void HKE_show_column_formula();
  virtual void HKE_assign_column_formula(ZQ_Root *sender);
  virtual void HKE_enable_column_operations();
  virtual void HKE_show_current_column();

  // ---- Cells ----
  virtual void HKE_take_cell_from_table_selection();
  virtual void HKE_show_cell_information();
  virtual void HKE_enable_cell_buttons();
  virtual void HKE_show_cell_value();
  virtual void HKE_store_cell_value();
  virtual void HKE_enter_cell_value(ZQ_Root *sender);
  virtual void HKE_press_enter(ZQ_Root *sender);
  virtual void HKE_press_revert(ZQ_Root *sender);
  virtual void HKE_press_insert(ZQ_Root *sender);
  virtual void HKE_press_delete(ZQ_Root *sender);
  virtual void HKE_next_row(ZQ_Root *sender);
  virtual void HKE_previous_row(ZQ_Root *sender);
  virtual void HKE_next_column(ZQ_Root *sender);
  virtual void HKE_previous_column(ZQ_Root *sender);

  // ---- Column operations ----
  virtual void HKE_fill_column_operations_popup();
  virtual void HKE_choose_column_operation(ZQ_Root *sender);
  virtual void HKE_apply_column_operation(ZQ_Root *answer);
  virtual void HKE_sort_column_values();
  virtual void HKE_delete_column_representations(int32_t column);
  virtual void HKE_delete_all_representations();

  // ---- Store type and example data ----
  virtual void HKE_show_table_data_type();
  virtual void HKE_choose_table_data_type(ZQ_Root *sender);
  virtual void HKE_apply_table_data_type(ZQ_Root *answer);
  virtual void HKE_enable_preconfigured_popup();
  virtual void HKE_choose_preconfigured_data(ZQ_Root *sender);
  virtual void HKE_apply_preconfigured_data(ZQ_Root *answer);
  virtual void HKE_make_empty_spreadsheet();
  virtual void HKE_make_reference_spreadsheet();
  virtual void HKE_make_function_spreadsheet();

  // ---- Representations ----
  virtual void HKE_show_x_column();
  virtual void HKE_show_y_column();
  virtual void HKE_show_label_column();
  virtual void HKE_fill_x_column_popup();
  virtual void HKE_fill_y_column_popup();
  virtual void HKE_fill_label_column_popup();
  virtual void HKE_choose_x_column(ZQ_Root *sender);
  virtual void HKE_choose_y_column(ZQ_Root *sender);
  virtual void HKE_choose_label_column(ZQ_Root *sender);
  virtual void HKE_enable_representations();
  virtual void HKE_fill_representations_popup();
  virtual void HKE_choose_representation(ZQ_Root *sender);
  virtual void HKE_apply_column_type_change(ZQ_Root *answer);
  virtual void HKE_make_chosen_representation();
  virtual void HKE_find_previous_arranger();
  virtual uint8_t HKE_check_column_unit_column(uint64_t axis_unit, int32_t column);
  virtual void HKE_release_alert_answer(ZQ_Root *answer);
  virtual void HKE_make_line_graph();
  virtual void HKE_make_scatter_graph();
  virtual void HKE_make_point_map();
  virtual void HKE_make_bar_chart(uint32_t chart_type);
  virtual void HKE_make_pie_chart();
  virtual void HKE_apply_relative_curve(ZQ_Root *answer);
  virtual void HKE_apply_relative_points(ZQ_Root *answer);
  virtual void HKE_apply_bar_stacking(ZQ_Root *answer);
  virtual void HKE_finish_representation();

  // The alert panel (kind 1) of the control's behaviour; nil without one.
  virtual ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *control);

  // ---- Accessors ----
  HK_Table_Edit *get_HKE_table_store() { return table_store; }
  int32_t get_HKE_current_column() { return current_column; }
  void set_HKE_current_column(int32_t value) { current_column = value; }
  int32_t get_HKE_x_column() { return x_column; }
  void set_HKE_x_column(int32_t value) { x_column = value; }
  int32_t get_HKE_y_column() { return y_column; }
  void set_HKE_y_column(int32_t value) { y_column = value; }
  int32_t get_HKE_label_column() { return label_column; }
  void set_HKE_label_column(int32_t value) { label_column = value; }
  KOT_Graphic_Master *get_HKE_nearest_graph() { return nearest_graph; }
  KOT_Graphic_Master *get_HKE_nearest_empty_perspective_graph() { return nearest_empty_perspective_graph; }
  KOT_Arranger *get_HKE_new_arranger() { return new_arranger; }
  KOT_Arranger *get_HKE_previous_arranger() { return previous_arranger; }
  uint32_t get_HKE_pending_column_operation() { return pending_column_operation; }
  void set_HKE_pending_column_operation(uint32_t value) { pending_column_operation = value; }
  uint32_t get_HKE_pending_representation() { return pending_representation; }
  void set_HKE_pending_representation(uint32_t value) { pending_representation = value; }
  KOT_Coded_Value_Record *get_HKE_placeholder_formula() { return placeholder_formula; }
  ZQ_Root *get_HKE_formatter_client() { return formatter_client; }
  ZQ_Root *get_HKE_formula_client() { return formula_client; }
  void set_HKE_formula_client(ZQ_Root *value) { formula_client = value; }
  KOF_Widestring *get_HKE_formatter_title() { return formatter_title; }
  KOF_Widestring *get_HKE_formula_title() { return formula_title; }
  KOF_Widestring *get_HKE_formula_message() { return formula_message; }

 protected:
  ~HKE_Table_Editor() override;
  // The store's number of per-column cell lists (0 without a store).
  uint32_t column_list_count() const;
  // The cell list of a column, nil when missing.
  KOF_Widestring_List *cells_of_column(int32_t column) const;
  uint32_t type_of_column(int32_t column) const;
  // Whether a column is current and there is a store.
  bool has_column() const { return table_store && current_column >= 0; }
  // A label's new text, re-measured, pulled and redisplayed; the colour
  // when given (red, green, blue).
  void set_label_text(ZQ_Root *label, const char *text, const double *color = nullptr);
  void report(const char *message, ZQ_Root *view);
  void update_public_table();
  ZQ_Root *table_public_object() const;
  ZQ_Root *table_qualifier() const;
  void release_held_public_object();
  void refresh_navigator();
  // One alert on a control; false when there is no panel.
  bool ask(ZQ_Root *control, const char *action, const char *title, const char *message, const char *first,
           const char *second, const char *third = nullptr);
  // The result code an alert's answer record carries (0 for none); the
  // record stays the alert's.
  uint32_t answer_code(ZQ_Root *answer);
  void fill_column_popup(ZQ_Root *popup, int32_t which);
  void show_column_popup(ZQ_Root *popup, int32_t *column);
  void reset_column_type(uint32_t column);
  void refresh_formatting();
  // The store's edit step around a new representation: opened before the
  // graphic is made, closed (arranging it) when any question is answered.
  void open_representation();
  void close_representation();
  KOT_Graphic_Master *data_layer() const;
  void move_selection(int32_t rows, int32_t columns);
  void set_formatter(uint32_t column, uint32_t type, ZQ_Root *formatter);
  ZQ_Root *formatter_of(uint32_t column, uint32_t type) const;
  // Starts an edit of the store's cells: the store records the table as it
  // is as a step of the table's own, and the layer a step naming it, so
  // that Undo takes the edit back whatever is selected.
  void start_table_edit();
  ZQ_Root *formula_of(uint32_t column) const;
  void set_formula(uint32_t column, ZQ_Root *record);
  // A control's client and title (kept here, shown by the control).
  void show_client(ZQ_Root *control, ZQ_Root **client_slot, ZQ_Root *client, KOF_Widestring **title_slot,
                   const std::string &title);

 protected:
  // One layout of the table inspector: a tab (or, with `page`, a page) of
  // the group, titled, shown through the selector.
  struct HKE_Table_Tab_Page {
    const char *layout;
    uint32_t group;
    const char *title;
    const char *selector;
    bool page;
  };
  // The table inspectors' tab strip (Table, Alignment, … Dictionary) and
  // their layouts from the bundle, installed in the tab host.
  void HKE_build_table_tabs(const char *bundle_name, const HKE_Table_Tab_Page *pages, size_t count);
};

extern "C" void HKE_table_editor_class_setup(int32_t mode);
// The registration names the "Spreadsheet" page binds, in binding order
// (nil-terminated; the layout generator writes a control for each).
const char *const *HKE_table_editor_registration_names();
