// The arranger inspectors: graphics laid out by an arranger from the
// columns of a spreadsheet table (bar and column charts, pie charts,
// legends, curves and point maps fed by a table). The base shows which
// table and which columns the arranger reads and its colour index type;
// each arranger kind's inspector creates its arranger, reads it and applies
// the column choices over the roles it has.
#pragma once

#include "editors/framework/hke_graphic_editor.h"
#include "foundation/base/zq_types.h"

#include <cstdint>

class HKE_Arranger_Legend_Editor_Surrogate;
class HK_Table_Edit;
class KOF_Object_Array;
class KOF_String;
class KOT_Arranger;
class KOT_Color_Value;
class KOT_Editor_Information;

// Edit-history type of every change an arranger inspector records.
inline constexpr int32_t HKE_HISTORY_ARRANGER = 104;

// The column roles an arranger may read.
enum HKE_Arranger_Role : uint32_t {
  HKE_ARRANGER_ROLE_X = 0,
  HKE_ARRANGER_ROLE_Y = 1,
  HKE_ARRANGER_ROLE_LABEL = 2,
  HKE_ARRANGER_ROLE_REVERSE_KEY = 3,
  HKE_ARRANGER_ROLE_COUNT = 4,
};

// Colour index types of an arranger and the pop-up items that show them.
inline constexpr uint32_t HKE_ARRANGER_PALETTE_COLORS = 100;
inline constexpr uint32_t HKE_ARRANGER_COLOR_INDEX_ITEM_COUNT = 5;
uint32_t HKE_arranger_color_index_item_for_type(uint32_t type);
uint32_t HKE_arranger_color_index_type_for_item(uint32_t item);

// Binds the data-text coder (answered by `coder_getter`) of the inspector
// that the editor's controller currently shows to the graphic (nothing when
// there is none).
void HKE_bind_shown_data_text_coder(HKE_Editor *editor, ZQ_Root *graphic, const char *coder_getter);

class HKE_Arranger_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Arranger_Editor)

  ZQ_Root *table_name_label = nullptr;       // "table_name_label"
  ZQ_Root *table_name_popup = nullptr;       // "table_name_pub"
  ZQ_Root *x_column_index_popup = nullptr;   // "x_column_index_pub"
  ZQ_Root *y_column_index_popup = nullptr;   // "y_column_index_pub"
  ZQ_Root *label_column_index_popup = nullptr;        // "label_column_index_pub"
  ZQ_Root *reverse_key_column_index_popup = nullptr;  // "reverse_key_column_index_pub"
  ZQ_Root *color_index_type_popup = nullptr;          // "color_index_type_pub"
  HK_Table_Edit *associated_table = nullptr;  // not retained: the arranger holds it
  int32_t x_column_index = -1;
  int32_t y_column_index = -1;
  int32_t label_column_index = -1;
  int32_t reverse_key_column_index = -1;
  KOF_Object_Array *candidate_tables = nullptr;  // owned; does not retain its tables
  uint8_t allows_text_x_columns = 0;
  KOF_Unit x_column_unit{0, 0};  // no unit
  KOF_Unit y_column_unit{0, 0};
  HKE_Arranger_Legend_Editor_Surrogate *legend_surrogate = nullptr;  // owned; the "Legend" page

  // ---- Class answers ----
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  // A group whose arranger this inspector edits; others are refused with
  // the console line.
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;

  // ---- Set-up and lifecycle ----
  HKE_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The legend surrogate behind the "Legend" page.
  void HKE_create_surrogates() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_clear_host_view() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  ZQ_Root *KOT_editor_for_registration_name(KOF_String *name) override;
  void HKE_build_tabs() override;
  // Binds the data-text coder of the inspector the controller shows to the
  // edited graphic, then lets the surrogate follow this inspector.
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

  // ---- Contract of the arranger kinds ----
  virtual void HKE_create_arranger_if_needed() {}
  virtual void HKE_read_arranger_settings();
  virtual void HKE_apply_column_choice() {}
  virtual void HKE_finish_arranger_change();
  virtual void HKE_choose_color_index_type(ZQ_Root *sender) { (void)sender; }
  // The same five operations under the names the perspective arranger
  // inspectors use; each forwards to the one above.
  void HKE_read_arranger() { HKE_read_arranger_settings(); }
  void HKE_make_arranger() { HKE_create_arranger_if_needed(); }
  void HKE_apply_arranger_columns() { HKE_apply_column_choice(); }
  void HKE_palette_colors_action(ZQ_Root *sender) { HKE_choose_color_index_type(sender); }

  // ---- Pages and controls ----
  virtual void HKE_show_graphics_tab();
  // The "Legend" page: the surrogate follows this inspector and refreshes.
  virtual void HKE_show_legend_tab();
  virtual void HKE_show_table_name_label();
  virtual void HKE_show_table_popup();
  virtual void HKE_fill_table_popup();
  virtual void HKE_fill_x_column_popup();
  virtual void HKE_fill_y_column_popup();
  virtual void HKE_fill_label_column_popup();
  virtual void HKE_fill_reverse_key_column_popup();
  virtual void HKE_show_color_index_type();
  virtual KOF_Object_Array *HK_association_for_table(ZQ_Root *table);
  virtual void HK_table_did_change(ZQ_Root *table) { (void)table; }

  // ---- Actions ----
  virtual void HKE_choose_table(ZQ_Root *sender);
  virtual void HKE_choose_x_column(ZQ_Root *sender);
  virtual void HKE_choose_y_column(ZQ_Root *sender);
  // The column pop-ups under the perspective arranger inspectors' names.
  void HKE_update_x_column_popup() { HKE_fill_x_column_popup(); }
  void HKE_update_y_column_popup() { HKE_fill_y_column_popup(); }
  void HKE_x_column_action(ZQ_Root *sender) { HKE_choose_x_column(sender); }
  void HKE_y_column_action(ZQ_Root *sender) { HKE_choose_y_column(sender); }
  virtual void HKE_choose_label_column(ZQ_Root *sender);
  virtual void HKE_choose_reverse_key_column(ZQ_Root *sender);
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                                uint32_t flags);
  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item) {
    (void)control;
    (void)item;
  }

  // The source part's arranger, or nil.
  KOT_Arranger *get_HKE_arranger();
  HK_Table_Edit *get_HKE_associated_table() { return associated_table; }
  int32_t get_HKE_x_column_index() { return x_column_index; }
  int32_t get_HKE_y_column_index() { return y_column_index; }
  int32_t get_HKE_label_column_index() { return label_column_index; }
  int32_t get_HKE_reverse_key_column_index() { return reverse_key_column_index; }
  uint8_t get_HKE_allows_text_x_columns() { return allows_text_x_columns; }
  KOF_Unit get_HKE_x_column_unit() { return x_column_unit; }
  void set_HKE_x_column_unit(KOF_Unit value) { x_column_unit = value; }
  KOF_Unit get_HKE_y_column_unit() { return y_column_unit; }
  void set_HKE_y_column_unit(KOF_Unit value) { y_column_unit = value; }
  KOF_Object_Array *get_HKE_candidate_tables() { return candidate_tables; }
  HKE_Arranger_Legend_Editor_Surrogate *get_HKE_legend_surrogate() { return legend_surrogate; }

 protected:
  ~HKE_Arranger_Editor() override;
  // Registers the kind's page (group 0; no title when `title` is nil), the
  // "Legend" page when asked, installs the tabs and gives the surrogate the
  // tab host.
  void install_pages(const char *first_template, const char *title, bool with_legend_page);
  // Hands the table to the arranger (nil dissociates it).
  virtual void associate_arranger_table(KOT_Arranger *arranger, HK_Table_Edit *table);
  // The arranger class this kind edits (nil: any data listing).
  virtual ZQ_Class *arranger_class() { return nullptr; }
  // Whether a group without arranger may be inspected.
  virtual bool accepts_group_without_arranger() { return true; }
  // The arranger's column of a role (-1: none, or a role the kind lacks).
  virtual int32_t arranger_column(KOT_Arranger *arranger, uint32_t role);
  virtual void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column);
  // The arranger's colour index type; kinds without one answer 0.
  virtual uint32_t arranger_color_index_type(KOT_Arranger *arranger);
  virtual void set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type);
  // Re-registers the arranger in the table's column lists for the given
  // roles, in order, and runs the table's column operation.
  void apply_roles(const uint32_t *roles, uint32_t count);
  // Colour index choice on the kinds that have one.
  void choose_color_index(ZQ_Root *sender);
  // The undo action name of the next change (empty: none recorded).
  void set_action_name(const char *name);
  // A chart's fill colour from its colour well (a bar or pie listing): the
  // colour applied to every shape under colour source 0, else stored as the
  // chart's own colour by `store`.
  template <class Listing>
  void change_chart_fill_color(Listing *listing, ZQ_Root *sender, void (Listing::*store)(KOT_Color_Value *));
  // One titled change of a chart listing: the undo title, the host's
  // begin, the step on the listing, then the host's end (`finish`: the
  // arranger's whole finish). Nothing without a listing.
  template <class Listing, class Step>
  void change_chart(Listing *listing, const char *title, bool finish, Step step);
  // The inspector's column of a role (nil for a role the kind lacks).
  virtual int32_t *column_index_of_role(uint32_t role);
  void fill_column_popup(ZQ_Root *popup, uint32_t role);
  void choose_column(ZQ_Root *sender, uint32_t role);
  void report_refusal(ZQ_Root *object, const char *found, const char *wanted);
};

// Bar and column charts: chart type, stacking, bar width and offset (shown
// as percentages), label type, fill colour and the editor restriction.
class HKE_Bar_Chart_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(HKE_Bar_Chart_Arranger_Editor)

  ZQ_Root *bar_chart_type_popup = nullptr;       // "bar_chart_type_pub"
  ZQ_Root *does_stack_bars_button = nullptr;     // "does_stack_bars_button"
  ZQ_Root *bar_width_text_field = nullptr;       // "bar_width_text_field"
  ZQ_Root *bar_width_stepper = nullptr;          // "bar_width_stepper"
  ZQ_Root *bar_offset_text_field = nullptr;      // "bar_offset_text_field"
  ZQ_Root *bar_offset_stepper = nullptr;         // "bar_offset_stepper"
  ZQ_Root *label_type_popup = nullptr;           // "label_type_pub"
  ZQ_Root *fill_color_well = nullptr;            // "fill_color_well"
  ZQ_Root *editor_restriction_type_popup = nullptr;  // "editor_restriction_type_pub"

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  KOF_String *HKE_overview_template_name() override;
  HKE_Bar_Chart_Arranger_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_read_arranger_settings() override;
  void HKE_apply_column_choice() override;
  void HKE_create_arranger_if_needed() override;
  void HKE_choose_color_index_type(ZQ_Root *sender) override { choose_color_index(sender); }
  void HKE_show_graphics_tab() override;
  void HKE_finish_arranger_change() override;

  virtual void HKE_show_bar_chart_type();
  virtual void HKE_show_stacks_bars();
  virtual void HKE_show_bar_width();
  virtual void HKE_show_bar_offset();
  virtual void HKE_update_label_type();
  virtual void HKE_show_fill_color();
  virtual void HKE_show_editor_restriction_type();
  virtual void HKE_change_bar_width(ZQ_Root *sender);
  virtual void HKE_change_bar_offset(ZQ_Root *sender);
  virtual void HKE_choose_bar_chart_type(ZQ_Root *sender);
  virtual void HKE_choose_stacks_bars(ZQ_Root *sender);
  virtual void HKE_set_label_type(ZQ_Root *sender);
  virtual void HKE_change_fill_color(ZQ_Root *sender);
  virtual void HKE_choose_editor_restriction_type(ZQ_Root *sender);
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

 protected:
  ZQ_Class *arranger_class() override;
  bool accepts_group_without_arranger() override { return false; }
  int32_t arranger_column(KOT_Arranger *arranger, uint32_t role) override;
  void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) override;
  uint32_t arranger_color_index_type(KOT_Arranger *arranger) override;
  void set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) override;
  // The width (scale 0.005, refused at 0 or below) and offset (scale 0.01)
  // entries share one path.
  void change_bar_fraction(ZQ_Root *sender, bool width);
  void show_bar_fraction(bool width);
  // A bar chart lays its categories along y: the column units swap.
  void take_category_units(bool bar_chart);
};

// The start angle a pie takes for an entered angle in radians: a negative
// angle counts back from 2π, one above 2π wraps; 2π itself stays.
double HKE_pie_normalized_start_angle(double radians);

// Pie charts: offset of the largest wedge, label type, fill colour,
// direction, start angle and the editor restriction. A pie has no x column.
class HKE_Pie_Chart_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(HKE_Pie_Chart_Arranger_Editor)

  ZQ_Root *does_offset_maximum_button = nullptr;   // "does_offset_maximum_button"
  ZQ_Root *maximum_offset_text_field = nullptr;    // "maximum_offset_text_field"
  ZQ_Root *label_type_popup = nullptr;             // "label_type_pub"
  ZQ_Root *fill_color_well = nullptr;              // "fill_color_well"
  ZQ_Root *is_clockwise_button = nullptr;          // "is_clockwise_button"
  ZQ_Root *start_angle_text_field = nullptr;       // "start_angle_text_field" (degrees)
  ZQ_Root *start_angle_stepper = nullptr;          // "start_angle_stepper" (radians)
  ZQ_Root *editor_restriction_type_popup = nullptr;  // "editor_restriction_type_pub"

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_read_arranger_settings() override;
  void HKE_apply_column_choice() override;
  void HKE_create_arranger_if_needed() override;
  void HKE_choose_color_index_type(ZQ_Root *sender) override { choose_color_index(sender); }
  void HKE_show_graphics_tab() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;

  virtual void HKE_show_start_angle();
  virtual void HKE_change_start_angle(ZQ_Root *sender);
  virtual void HKE_change_maximum_offset(ZQ_Root *sender);
  virtual void HKE_choose_does_offset_maximum(ZQ_Root *sender);
  virtual void HKE_choose_is_clockwise(ZQ_Root *sender);
  virtual void HKE_set_label_type(ZQ_Root *sender);
  virtual void HKE_change_fill_color(ZQ_Root *sender);
  virtual void HKE_choose_editor_restriction_type(ZQ_Root *sender);

 protected:
  ZQ_Class *arranger_class() override;
  bool accepts_group_without_arranger() override { return false; }
  int32_t arranger_column(KOT_Arranger *arranger, uint32_t role) override;
  void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) override;
  uint32_t arranger_color_index_type(KOT_Arranger *arranger) override;
  void set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) override;
};

// Functions and scatter plots whose points come from table columns through
// a curve arranger: table, x and y columns and colour index.
class HKE_Polygon_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(HKE_Polygon_Arranger_Editor)

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  void HKE_build_tabs() override;
  void HKE_apply_column_choice() override;
  void HKE_create_arranger_if_needed() override;
  void HKE_choose_color_index_type(ZQ_Root *sender) override;

 protected:
  ZQ_Class *arranger_class() override;
  int32_t arranger_column(KOT_Arranger *arranger, uint32_t role) override;
  void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) override;
  uint32_t arranger_color_index_type(KOT_Arranger *arranger) override;
  void set_arranger_color_index_type(KOT_Arranger *arranger, uint32_t type) override;
};

// Point maps fed by a table: the amplitude column (the y role) and the
// angle column; with angles the map draws strokes instead of fills.
class HKE_Point_Map_Arranger_Editor : public HKE_Arranger_Editor {
  ZQ_DECLARE_CLASS(HKE_Point_Map_Arranger_Editor)

  ZQ_Root *angle_column_index_popup = nullptr;  // "angle_column_index_pub"
  int32_t angle_column_index = -1;

  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  uint8_t KOT_can_attach_to(ZQ_Root *object) override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_read_arranger_settings() override;
  void HKE_apply_column_choice() override;
  // A point map without arranger that is given a table gets a point-map
  // listing reading the amplitude column chosen.
  void HKE_create_arranger_if_needed() override;
  // The angle pop-up, like the column pop-ups, has this inspector as its
  // delegate and is refilled when it opens.
  void HKE_update_controls() override;
  void HK_control_did_begin_panel(ZQ_Root *control) override;
  void HKE_show_graphics_tab() override;
  virtual void HKE_fill_angle_column_popup();
  virtual void HKE_choose_angle_column(ZQ_Root *sender);
  int32_t get_HKE_angle_column_index() { return angle_column_index; }

 protected:
  int32_t *column_index_of_role(uint32_t role) override;
  ZQ_Class *arranger_class() override;
  int32_t arranger_column(KOT_Arranger *arranger, uint32_t role) override;
  void set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) override;
};

extern "C" void HKE_arranger_editor_class_setup(int32_t mode);
