// The page inspector: the inspector of a graphic view itself (its view
// master, not a graphic on the page). Its "Graphics" tab edits the page
// size, orientation and report unit, the margins and the snapping grid
// with its grid-axes sheet graphic, the page background's fill and
// gradient, and the overlay layers with their status table; its "Tools"
// and "Pages" tabs hold the document-wide switches and the pages table.
// The other tab titles switch, by class name, to the print, magnifier,
// fetch-program, metadata and account inspectors of the same view.
//
// The inspector keeps no state of its own beyond what the controls show:
// the view's layers, the page layer, the position readout and the
// document hold everything. Its changes are not recorded in the edit
// history: a change marks the document changed and redisplays the page.
#pragma once

#include "editors/framework/hke_editor.h"
#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>
#include <string>

class HKE_Layer_Graphics_Table;
class HKE_Pages_Table;
class HK_Page_Layer;
class HK_Position_Readout;
class HK_Root_Layer_View;
class KOF_Widestring_List;
class KOT_Editor_Information;
class KOT_Graphic_Master;
class KOT_Print_Info;

// Report units of the report-unit pop-up (item order).
struct HKE_Report_Unit {
  uint32_t code;         // unit code of the length dimension
  double points;         // points per unit
  const char *plural;    // name in messages
};
// The facility's request code that sends a browser the main page again.
inline constexpr uint32_t HKE_VIEW_MAIN_PAGE_REQUEST = 3;
inline constexpr uint32_t HKE_REPORT_UNIT_COUNT = 4;
inline constexpr uint32_t HKE_REPORT_UNIT_CUSTOM_ITEM = 4;
const HKE_Report_Unit &HKE_report_unit_at(uint32_t item);
// The item of a unit code (4 for any other code).
uint32_t HKE_report_unit_item_of_code(uint32_t code);

// Margins are accepted between these bounds (points, both included).
inline constexpr double HKE_MARGIN_MAXIMUM = 144.0;
// Subtick counts above this are refused; tick counts must stay below the
// tick limit.
inline constexpr int32_t HKE_SUBTICK_MAXIMUM = 100;
inline constexpr int32_t HKE_TICK_LIMIT = 1000;
// The sixteen overlay buttons and the twelve rows of the status table.
inline constexpr uint32_t HKE_OVERLAY_BUTTON_COUNT = 16;
inline constexpr uint32_t HKE_OVERLAY_STATUS_ROWS = 12;
// Page-size index before anything was shown.
inline constexpr uint32_t HKE_PAGE_SIZE_UNSET = 0xFFFFFFFFu;
// The page index never goes beyond this page.
inline constexpr uint32_t HKE_PAGE_INDEX_MAXIMUM = 25000;

// The crosshair code of the three crosshair buttons' states: 0 none, 1 the
// first, 2 the first two, 3 the third without the second, 4 the last two.
uint32_t HKE_crosshair_code(uint8_t first, uint8_t second, uint8_t third);

class HKE_Graphic_View_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Graphic_View_Editor)

  // ---- Control outlets (not owned), in binding order ----
  ZQ_Root *page_size_popup = nullptr;
  ZQ_Root *page_orientation_popup = nullptr;
  ZQ_Root *page_width_field = nullptr;
  ZQ_Root *page_height_field = nullptr;
  ZQ_Root *page_width_stepper = nullptr;
  ZQ_Root *page_height_stepper = nullptr;
  ZQ_Root *auto_resize_button = nullptr;
  ZQ_Root *fill_color_well = nullptr;
  ZQ_Root *gradient_color_well = nullptr;
  ZQ_Root *fill_type_button = nullptr;
  ZQ_Root *gradient_type_popup = nullptr;
  ZQ_Root *gradient_angle_popup = nullptr;
  ZQ_Root *print_background_button = nullptr;
  ZQ_Root *grid_axes_color_well = nullptr;
  ZQ_Root *report_unit_popup = nullptr;
  ZQ_Root *draw_margins_button = nullptr;
  ZQ_Root *draw_grid_axes_button = nullptr;
  ZQ_Root *draw_subgrid_button = nullptr;
  ZQ_Root *grid_enabled_button = nullptr;
  ZQ_Root *print_grid_button = nullptr;
  ZQ_Root *grid_x_increment_field = nullptr;
  ZQ_Root *grid_y_increment_field = nullptr;
  ZQ_Root *grid_x_subticks_field = nullptr;
  ZQ_Root *grid_y_subticks_field = nullptr;
  ZQ_Root *margin_left_field = nullptr;
  ZQ_Root *margin_right_field = nullptr;
  ZQ_Root *margin_bottom_field = nullptr;
  ZQ_Root *margin_top_field = nullptr;
  ZQ_Root *page_width_label = nullptr;
  ZQ_Root *page_height_label = nullptr;
  ZQ_Root *grid_x_increment_label = nullptr;
  ZQ_Root *grid_y_increment_label = nullptr;
  ZQ_Root *margin_left_label = nullptr;
  ZQ_Root *margin_right_label = nullptr;
  ZQ_Root *margin_bottom_label = nullptr;
  ZQ_Root *margin_top_label = nullptr;
  ZQ_Root *status_table = nullptr;
  ZQ_Root *whole_graphics_label = nullptr;
  ZQ_Root *interface_theme_popup = nullptr;
  ZQ_Root *append_legend_button = nullptr;
  ZQ_Root *append_trends_button = nullptr;
  ZQ_Root *activate_all_button = nullptr;
  ZQ_Root *clear_history_button = nullptr;
  ZQ_Root *auto_save_button = nullptr;
  ZQ_Root *record_history_button = nullptr;
  ZQ_Root *caution_notice_button = nullptr;
  ZQ_Root *document_type_popup = nullptr;
  ZQ_Root *image_caching_popup = nullptr;
  ZQ_Root *interaction_popup = nullptr;
  ZQ_Root *export_popup = nullptr;
  ZQ_Root *crosshair_buttons[3] = {};
  ZQ_Root *page_increment_button = nullptr;
  ZQ_Root *page_decrement_button = nullptr;
  ZQ_Root *page_index_field = nullptr;
  ZQ_Root *page_index_maximum_label = nullptr;
  ZQ_Root *document_name_field = nullptr;
  ZQ_Root *path_popup = nullptr;
  ZQ_Root *pages_table = nullptr;
  ZQ_Root *pages_table_type_popup = nullptr;
  ZQ_Root *page_operations_popup = nullptr;
  ZQ_Root *overlay_buttons[HKE_OVERLAY_BUTTON_COUNT] = {};

  // ---- State ----
  uint8_t page_controls_enabled = 1;
  uint8_t is_editable = 0;
  uint8_t color_space_converted = 0;
  uint32_t x_unit[2] = {0, 0};  // {dimension, unit} of the unit captions
  uint32_t y_unit[2] = {0, 0};
  uint32_t pending_document_type = 0;
  uint32_t page_size_index = HKE_PAGE_SIZE_UNSET;

  // ---- The view's objects (not owned): all from one view master, or
  // all nil; the background and the sheet graphic may be nil alone ----
  ZQ_Root *view_edit_part = nullptr;
  ZQ_Root *coordinate_layer = nullptr;
  HK_Root_Layer_View *page_swapping_layer = nullptr;
  ZQ_Root *display_layer = nullptr;
  HK_Page_Layer *page_layer = nullptr;
  KOT_Graphic_Master *background = nullptr;
  KOT_Graphic_Master *sheet_graphic = nullptr;
  HK_Position_Readout *position_readout = nullptr;

  // ---- Owned ----
  KOF_Widestring_List *overlay_status_list = nullptr;
  HKE_Layer_Graphics_Table *status_table_source = nullptr;
  HKE_Pages_Table *pages_table_source = nullptr;
  ZQ_Root *print_export_panel = nullptr;  // owned when a panel class is loaded
  KOF_String *last_question_title = nullptr;    // owned
  KOF_String *last_question_message = nullptr;  // owned
  KOF_String *last_question_button = nullptr;   // owned

  // ---- Class side ----
  static KOT_Editor_Information *get_HKE_editor_information();
  ZQ_Class *get_KOT_edited_class() override;

  // ---- Set-up, in the framework's order ----
  HKE_Graphic_View_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_release_view_objects(ZQ_Root *object);
  void HKE_update_controls() override;
  virtual void HKE_bind_table_controls();
  void HKE_collect_key_views(KOF_Object_Array *list) override;

  // ---- Tab fills ----
  virtual void HKE_fill_graphics_tab();
  // The Tools and Pages tabs' own refreshes belong to their controls'
  // operations; here each fill runs what the tab shows so far.
  virtual void HKE_fill_tools_tab();
  virtual void HKE_fill_pages_tab();
  virtual void HKE_show_pages_tab_extras() {}
  // The interaction pop-up's items: "Normal", "Palette", "Slide Show".
  virtual void HKE_fill_interaction_menu();
  virtual void HKE_show_pages_table();

  // ---- Sibling inspectors ----
  uint8_t KOT_handle_kind_change(ZQ_Root *sender) override;
  virtual void HKE_show_animation_editor(ZQ_Root *sender);
  virtual void HKE_show_magnifier_editor(ZQ_Root *sender);
  virtual void HKE_show_metadata_editor(ZQ_Root *sender);
  virtual void HKE_show_account_editor(ZQ_Root *sender);
  virtual void HKE_show_print_editor(ZQ_Root *sender);
  // The status bar's editor buttons: the magnifier sub-editor, and for the
  // page layout the view's own main tab (no separate layout editor exists).
  virtual void HKE_open_magnifier_editor(ZQ_Root *sender);
  virtual void HKE_open_layout_editor(ZQ_Root *sender);

  // ---- Changes ----
  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change();
  virtual void HKE_commit_page_change();
  virtual void HKE_refresh_navigator();

  // ---- Table owner and pop-up delegate ----
  virtual ZQ_Root *HK_association_for_table(ZQ_Root *table) { (void)table; return nullptr; }
  virtual void HK_perform_association(ZQ_Root *table) { (void)table; }
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                                uint32_t flags);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item) { (void)control, (void)item; }
  virtual void HK_table_did_change(ZQ_Root *table);
  virtual void HK_control_did_begin_panel(ZQ_Root *control);

  // ---- Page size and units ----
  virtual void HKE_show_report_unit();
  virtual void HKE_show_page_size_labels();
  virtual void HKE_show_unit_labels();
  virtual void HKE_show_page_size();
  virtual void HKE_show_page_orientation();
  virtual void HKE_show_does_auto_resize();
  virtual void HKE_page_size_action(ZQ_Root *sender);
  virtual void HKE_page_stepper_action(ZQ_Root *sender);
  virtual void HKE_page_orientation_action(ZQ_Root *sender);
  virtual void HKE_auto_resize_action(ZQ_Root *sender);
  virtual void HKE_report_unit_action(ZQ_Root *sender);
  virtual void HKE_enable_printable_area_item();
  virtual void HKE_configure_width_stepper();
  virtual void HKE_configure_height_stepper();
  virtual void HKE_resize_page_to_size(KOT_Point size);
  virtual void HKE_page_did_resize();

  // ---- Margins and grid ----
  virtual void HKE_show_margins();
  virtual void HKE_show_does_draw_margins();
  virtual void HKE_show_grid_increments();
  virtual void HKE_show_is_grid_enabled();
  virtual void HKE_show_does_draw_grid_axes();
  virtual void HKE_show_does_draw_subgrid();
  virtual void HKE_show_does_print_grid();
  virtual void HKE_show_grid_axes_color();
  virtual void HKE_margin_field_action(ZQ_Root *sender);
  virtual void HKE_draw_margins_action(ZQ_Root *sender);
  virtual void HKE_grid_field_action(ZQ_Root *sender);
  virtual void HKE_grid_enabled_action(ZQ_Root *sender);
  virtual void HKE_draw_grid_axes_action(ZQ_Root *sender);
  virtual void HKE_draw_subgrid_action(ZQ_Root *sender);
  virtual void HKE_print_grid_action(ZQ_Root *sender);
  virtual void HKE_grid_axes_color_action(ZQ_Root *sender);

  // ---- Background ----
  virtual void HKE_show_fill_color_well();
  virtual void HKE_show_gradient_color_well();
  virtual void HKE_show_fill_type();
  virtual void HKE_show_does_print_background();
  virtual void HKE_show_gradient_type();
  virtual void HKE_show_gradient_angle();
  virtual void HKE_show_custom_gradient_angle();
  virtual void HKE_fill_color_action(ZQ_Root *sender);
  virtual void HKE_gradient_color_action(ZQ_Root *sender);
  virtual void HKE_fill_type_action(ZQ_Root *sender);
  virtual void HKE_gradient_type_action(ZQ_Root *sender);
  virtual void HKE_gradient_angle_action(ZQ_Root *sender);
  virtual void HKE_print_background_action(ZQ_Root *sender);

  // ---- Overlays ----
  virtual void HKE_show_overlay_buttons();
  virtual void HKE_show_focused_overlay_row();
  virtual void HKE_show_overlay_status();
  virtual void HKE_overlay_button_action(ZQ_Root *sender);
  virtual void HKE_status_row_action(ZQ_Root *sender);
  // Focuses the overlay of a status row (-1: the root layer); a row whose
  // overlay was never made is ignored.
  virtual void HKE_focus_overlay_row(int32_t row);

  // ---- Page navigation and document name ----
  virtual void HKE_show_page_index();
  virtual void HKE_page_index_action(ZQ_Root *sender);
  // Shows page t (made when missing), ending a pending server transfer.
  virtual void HKE_go_to_page(uint32_t page);
  virtual void HKE_show_document_name();
  virtual void HKE_document_name_action(ZQ_Root *sender);
  virtual void HKE_show_document_path();
  // The path pop-up before it opens: the document name, then the book
  // folder's components from the last to the first.
  virtual void HKE_fill_path_menu();
  // The folder path an item of the path menu stands for (item 0 the whole
  // path, item k the path without its last k components).
  virtual KOF_String *HKE_new_path_for_item(uint32_t item);
  // Item 0 removes the empty pages at the end of the document (a page
  // without graphics on any layer); the book's folders of removed pages
  // are left to the next save, which writes the shorter book.
  virtual void HKE_page_operation_action(ZQ_Root *sender);
  virtual void HKE_remove_trailing_empty_pages();

  // ---- Pages table mode and path menu ----
  // Reveals the folder an item of the path menu stands for in the
  // desktop's file browser; "Invalid Path" when the browser cannot.
  virtual void HKE_path_action(ZQ_Root *sender);
  virtual void HKE_path_alert_did_end(ZQ_Root *answer);
  virtual void HKE_pages_table_type_action(ZQ_Root *sender);
  virtual void HKE_direct_page_alert_did_end(ZQ_Root *answer);

  // ---- Tools tab: refreshes, in the tab's fill order ----
  virtual void HKE_show_active_graphics_count();
  virtual void HKE_show_append_legend_enabled();
  virtual void HKE_show_append_trends_enabled();
  virtual void HKE_show_activate_all_button();
  virtual void HKE_show_trim_history_button();
  virtual void HKE_show_auto_save();
  virtual void HKE_show_record_history();
  virtual void HKE_show_caution_notices();
  virtual void HKE_show_interaction();
  virtual void HKE_show_document_type();
  virtual void HKE_show_image_caching();

  // ---- Tools tab: actions and the answers of their questions ----
  virtual void HKE_append_legend_action(ZQ_Root *sender);
  virtual void HKE_append_trends_action(ZQ_Root *sender);
  virtual void HKE_activate_all_action(ZQ_Root *sender);
  virtual void HKE_activate_all_alert_did_end(ZQ_Root *answer);
  virtual void HKE_trim_history_action(ZQ_Root *sender);
  virtual void HKE_trim_history_alert_did_end(ZQ_Root *answer);
  virtual void HKE_auto_save_action(ZQ_Root *sender);
  virtual void HKE_record_history_action(ZQ_Root *sender);
  virtual void HKE_record_history_alert_did_end(ZQ_Root *answer);
  virtual void HKE_caution_notices_action(ZQ_Root *sender);
  virtual void HKE_caution_notices_alert_did_end(ZQ_Root *answer);
  virtual void HKE_document_type_action(ZQ_Root *sender);
  virtual void HKE_document_type_alert_did_end(ZQ_Root *answer);
  virtual void HKE_image_caching_action(ZQ_Root *sender);
  virtual void HKE_image_caching_alert_did_end(ZQ_Root *answer);
  virtual void HKE_interaction_action(ZQ_Root *sender);
  virtual void HKE_set_interface_theme(ZQ_Root *sender);
  virtual void HKE_crosshair_action(ZQ_Root *sender);
  // The end of a save panel opened by the export pop-up's "Save Page As
  // Web Page" command: with result 1, the document window's content view
  // is written as a web page to the chosen path.
  virtual void HKE_export_panel_did_end(ZQ_Root *panel);
  // The interaction item shown: 2 slide show (full screen), 1 palette, 0
  // normal.
  virtual uint32_t HKE_current_interaction_item();

  // The last question asked (its title, message and first button), kept
  // whether or not an alert panel could show it.
  KOF_String *get_HKE_last_question_title() { return last_question_title; }
  KOF_String *get_HKE_last_question_message() { return last_question_message; }
  KOF_String *get_HKE_last_question_button() { return last_question_button; }

  // ---- Accessors ----
  HK_Page_Layer *get_HKE_page_layer() { return page_layer; }
  HK_Position_Readout *get_HKE_position_readout() { return position_readout; }
  KOT_Graphic_Master *get_HKE_background() { return background; }
  KOT_Graphic_Master *get_HKE_sheet_graphic() { return sheet_graphic; }
  HK_Root_Layer_View *get_HKE_page_swapping_layer() { return page_swapping_layer; }
  KOF_Widestring_List *get_HKE_overlay_status_list() { return overlay_status_list; }
  HKE_Layer_Graphics_Table *get_HKE_status_table_source() { return status_table_source; }
  HKE_Pages_Table *get_HKE_pages_table_source() { return pages_table_source; }
  uint32_t get_HKE_page_size_index() { return page_size_index; }
  uint8_t get_HKE_is_editable() { return is_editable; }
  // The page's orientation (1 portrait, 2 landscape) and margin drawing
  // mode (0 off, 3 on), kept by the view's edit part.
  uint32_t get_HKE_page_orientation();
  uint32_t get_HKE_margin_drawing_mode();

 protected:
  ~HKE_Graphic_View_Editor() override;

 private:
  KOT_Print_Info *print_info();
  uint32_t print_type();
  KOT_Point current_size();
  KOT_Rectangle view_rectangle();
  double x_scale();
  double y_scale();
  void report(const char *message, ZQ_Root *view);
  // The application's shared formatters (none without an application edit
  // object); `kind` 0 text, 1 real number, 2 integer.
  ZQ_Root *shared_formatter(uint32_t kind);
  // A page stepper's formatter, value type and whole-number flag.
  void set_up_stepper(ZQ_Root *stepper, ZQ_Root *formatter, KOF_Unit type, uint8_t whole);
  // A background colour well's change: the fill (`is_fill`) or the
  // gradient's end colour; the other one follows into the new colour space.
  void apply_background_color(ZQ_Root *sender, bool is_fill);
  void console(const char *message);
  void show_switch(const char *selector);
  void mark_background_page_changed();
  void end_furniture_changes();
  KOT_Graphic_Master *layer_of(KOT_Graphic_Master *graphic);
  void rebuild_layer_of(KOT_Graphic_Master *graphic);
  void relay_sheet();
  // Asks through the control's alert panel (kind 1) with `answer` as the
  // answer operation; false when there is no panel to ask with.
  bool ask(ZQ_Root *control, const char *answer, const char *title, const std::string &message, const char *first,
           const char *second);
  ZQ_Root *root_layer_edit();
  uint32_t history_request(uint32_t request, uint32_t count);
  void refresh_activation();
  void apply_document_type(uint32_t type);
};

extern "C" void HKE_graphic_view_editor_class_setup(int32_t mode);
