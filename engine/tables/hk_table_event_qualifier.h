// The table event qualifier: makes a data table behave like a spreadsheet
// while its page runs with event qualifiers. Installed as the event
// qualifier of the edit part of the graphic holding the table (its layer),
// it turns the pointer, the scroll wheel and the keys into a selection of
// cells, rows, columns, blocks or the whole table, scrolls the shown window
// over the table, moves the selection with the arrow keys (carrying the
// data when asked) and shows the selection in the data table edit part's
// colours and in the header marks.
//
// Table indexes here are pairs: index_1 the row (element index), index_2
// the column, all ones in a part meaning none. A table size packs as the
// table data contract says (columns high, rows low).
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cstdint>
#include <string>

class HK_Data_Table;
class HK_Data_Table_Edit;
class HK_Data_Table_Source;
class HK_Table_Data_Source;
class HK_Table_Data_Text;
class HK_Table_Group_Cells;
class KOF_Widestring;
class KOT_Event_Record;
class KOT_Run_Loop_Driver;
class KOT_Timer_Source;

// Selection states.
enum HK_Table_Selection_State : uint32_t {
  HK_TABLE_SELECTION_NONE = 0,
  HK_TABLE_SELECTION_CELL = 1,
  HK_TABLE_SELECTION_ROW = 2,
  HK_TABLE_SELECTION_ROW_BY_HIT = 3,
  HK_TABLE_SELECTION_COLUMN = 4,
  HK_TABLE_SELECTION_DESCRIBED_COLUMN = 5,
  HK_TABLE_SELECTION_BLOCK = 6,
  HK_TABLE_SELECTION_WHOLE_TABLE = 7,
  HK_TABLE_SELECTION_FROM_HIT = 8,
};

// Bits of the index selection kind beyond the cells, rows and columns.
inline constexpr uint32_t HK_TABLE_SELECTS_BLOCKS = 0x20;
inline constexpr uint32_t HK_TABLE_SELECTS_ALL = 0x40;
inline constexpr uint32_t HK_TABLE_SELECTS_NONE = 0x80;

// Navigation characters.
inline constexpr uint32_t HK_TABLE_KEY_TAB = 0x0009;
inline constexpr uint32_t HK_TABLE_KEY_DELETE = 0x007F;
inline constexpr uint32_t HK_TABLE_KEY_UP = 0xF700;
inline constexpr uint32_t HK_TABLE_KEY_DOWN = 0xF701;
inline constexpr uint32_t HK_TABLE_KEY_LEFT = 0xF702;
inline constexpr uint32_t HK_TABLE_KEY_RIGHT = 0xF703;
inline constexpr uint32_t HK_TABLE_KEY_FORWARD_DELETE = 0xF728;
inline constexpr uint32_t HK_TABLE_KEY_HOME = 0xF729;
inline constexpr uint32_t HK_TABLE_KEY_END = 0xF72B;
inline constexpr uint32_t HK_TABLE_KEY_PAGE_UP = 0xF72C;
inline constexpr uint32_t HK_TABLE_KEY_PAGE_DOWN = 0xF72D;
// Modifier bits of an event record.
inline constexpr uint32_t HK_TABLE_MODIFIER_SHIFT = 1u << 17;
inline constexpr uint32_t HK_TABLE_MODIFIER_OPTION = 1u << 19;

// Timers of the qualifier (seconds).
inline constexpr double HK_TABLE_PRESS_AND_HOLD_SECONDS = 0.8;
// The enter-data panel variant that edits a column description.
inline constexpr uint32_t HK_TABLE_DESCRIPTION_PANEL_VARIANT = 101;
inline constexpr double HK_TABLE_AUTO_SCROLL_SECONDS = 0.01;

// What the qualifier asks of a cell editor it opens (the data cell edit
// panel takes it on); each operation here sends the need-to-overload
// report.
class HK_Table_Cell_Editor_Interface {
 public:
  virtual void set_HK_edited_cell_index(uint32_t cell);
  virtual void HK_will_begin_cell_editing();
  virtual void HK_load_edited_cell();
  virtual uint8_t get_HK_is_shown() const;
  virtual void HK_dismiss_if_shown();

 protected:
  virtual ~HK_Table_Cell_Editor_Interface() = default;
};

// What a qualifier asks of the object that made it (a public data table or
// a table view): its table graphic, the cell editors and the redisplay of
// the table. Each operation here sends the need-to-overload report.
class HK_Table_Controller_Interface {
 public:
  virtual HK_Data_Table *get_HK_table_graphic();
  // The table's cells refilled and its geometry updated.
  virtual void HK_update_table();
  virtual void HK_display_table();
  virtual ZQ_Root *HK_acquire_data_cell_editor();
  virtual ZQ_Root *get_HK_data_cell_editor();
  virtual ZQ_Root *get_HK_header_cell_editor();
  // The layer's own event qualifier takes the slot back.
  virtual void HK_attach_layer_event_qualifier();
  // What the cell edit panels ask: the bound table (the graphic's source's
  // when not overridden), a column's type (the table's), the qualifier and
  // the cached editors.
  virtual HK_Table_Data_Source *get_HK_table_data();
  virtual uint32_t HK_column_type_for_index(uint32_t column);
  virtual ZQ_Root *get_HK_control_behavior();
  virtual void set_HK_data_cell_editor(ZQ_Root *editor);
  virtual void set_HK_header_cell_editor(ZQ_Root *editor);
  virtual void HK_show_table_help(ZQ_Root *sender);
  // The table's text coder (the converters read and write through it, its
  // column type source hears of data changes) and its file transfer; the
  // need-to-overload report and nil here.
  virtual HK_Table_Data_Text *get_HK_table_helper();
  virtual ZQ_Root *get_HK_file_transfer();
  // The header cell editor, made when missing; the shown column count.
  virtual ZQ_Root *HK_acquire_header_cell_editor();
  virtual void HK_set_shown_column_count(uint32_t count);

 protected:
  virtual ~HK_Table_Controller_Interface() = default;
};

// A cell editing panel as the table view drives it.
class HK_Cell_Editor_Interface {
 public:
  virtual uint8_t get_HK_is_editing();
  virtual void HK_end_cell_editing();
  virtual void set_HK_table_view(ZQ_Root *view);

 protected:
  virtual ~HK_Cell_Editor_Interface() = default;
};

class HK_Table_Event_Qualifier;

// The enter-data panel's completion target while it edits a column's
// description: hands the panel's answers to the qualifier.
class HK_Table_Description_Client : public KOT_Enter_Data_Client {
  ZQ_DECLARE_CLASS(HK_Table_Description_Client)

  HK_Table_Event_Qualifier *qualifier = nullptr;  // not retained (it owns this)

  void KOT_data_entered(ZQ_Root *panel) override;
  void KOT_data_inserted(ZQ_Root *panel) override;
  void KOT_data_cancelled(ZQ_Root *panel) override;
};

class HK_Table_Event_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(HK_Table_Event_Qualifier)

  uint8_t is_enabled = 1;
  uint32_t action_kind = 0;
  uint32_t index_selection_kind = 0xFFFFFFFFu;
  uint32_t edit_command_flags = 0xFFFFFFFFu;
  uint32_t extra_menu_flags = 0xFFFFFFFFu;
  uint32_t selection_kinds = 31;
  uint32_t menu_option_flags = 0xFFFFFFFFu;
  uint32_t information_kinds = 0xFFFFFFFFu;
  uint32_t shows_current_cell = 0;
  // 1: the row under the pointer is tracked and the owner told of each
  // change (HK_table_did_change_hover:, sent by name).
  uint32_t hover_tracking = 0;
  uint32_t hover_row = 0xFFFFFFFFu;  // none
  ZQ_Root *owner = nullptr;              // not retained
  ZQ_Root *selection_control = nullptr;  // not retained
  uint32_t selection_state = HK_TABLE_SELECTION_NONE;
  KOT_Index_Pair selected_cell{0xFFFFFFFFu, 0xFFFFFFFFu};
  KOT_Index_Pair current_cell{0xFFFFFFFFu, 0xFFFFFFFFu};
  ZQ_Root *formula_target = nullptr;
  ZQ_Root *control_graphic = nullptr;
  HK_Table_Controller_Interface *table_controller = nullptr;  // not retained
  ZQ_Root *cursor_set = nullptr;
  KOT_Timer_Source *press_timer = nullptr;   // owned
  KOT_Timer_Source *scroll_timer = nullptr;  // owned
  uint8_t cell_edit_armed = 0;
  KOT_Event_Record *drag_event = nullptr;    // owned copy
  uint32_t scroll_ticks = 0;
  int32_t scroll_column_direction = 0;
  int32_t scroll_row_direction = 0;
  KOT_Index_Pair block_anchor{0xFFFFFFFFu, 0xFFFFFFFFu};
  KOT_Index_Pair block_end{0xFFFFFFFFu, 0xFFFFFFFFu};
  uint32_t selected_row = 0xFFFFFFFFu;
  uint32_t selected_column = 0xFFFFFFFFu;
  uint32_t described_column = 0xFFFFFFFFu;
  uint8_t is_dragging = 0;
  KOT_Point down_location{0, 0};
  uint32_t last_key = 0;
  // The open context menu (the table commands make it; owned).
  ZQ_Root *context_menu = nullptr;
  // The formula panel's coded value record and table formula, each made
  // once by the table commands (owned).
  ZQ_Root *shared_value_record = nullptr;
  ZQ_Root *table_formula = nullptr;
  // The driver the timers run on when the table's document has none.
  KOT_Run_Loop_Driver *own_driver = nullptr;  // owned
  // The enter-data panel's completion target (owned).
  HK_Table_Description_Client *description_client = nullptr;
  // The title and text the hover panel last showed.
  std::string hover_title, hover_text;
  // The title the selection description last wrote (the selection
  // control's title when one is set).
  std::string selection_title = "None";
  uint8_t selection_title_enabled = 0;

  virtual HK_Table_Event_Qualifier *HK_init_with_public_graphic(HK_Table_Controller_Interface *controller);
  // Takes the slot of the table owner's edit part when selecting is on.
  void HK_install_in_edit_part();

  // ---- The event qualifier protocol ----
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_other_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  void HK_did_handle_other_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;

  // ---- Conversions (read the grid size and the window every time) ----
  KOT_Index_Pair HK_table_index_for_cell(uint32_t cell);
  KOT_Index_Pair HK_shown_index_for_table_index(KOT_Index_Pair index);
  KOT_Index_Pair HK_clamped_shown_index_for_table_index(KOT_Index_Pair index);
  uint32_t HK_cell_number_for_table_index(KOT_Index_Pair index);
  uint32_t HK_selected_cell_number();
  uint32_t HK_shown_row_for_table_row(uint32_t row);
  uint32_t HK_shown_column_for_table_column(uint32_t column);
  uint8_t HK_selected_cell_is_shown();
  uint8_t HK_block_is_shown();

  // ---- Selection ----
  virtual void HK_select_index(uint32_t index);
  // The row (0xFFFFFFFF: none) selected as a table index selects it.
  void HK_select_row(uint32_t row) { HK_select_index(row); }
  void HK_select_table_index(KOT_Index_Pair index);
  void HK_select_cell_number(uint32_t cell);
  KOT_Index_Pair HK_edit_part_table_index();
  void HK_clear_selection();
  // The inspectors' name of the same clearing.
  void HK_clear_table_selection() { HK_clear_selection(); }
  // Moves the selected cell by signed row and column steps, each part
  // clamped at 0 but not at the table's end (a store grows when a cell
  // beyond it is written). Mode 1 also shows the new cell on the table.
  // Nothing without a selected cell.
  void HK_move_table_selection_columns_mode(int32_t rows, int32_t columns, uint32_t mode);
  void HK_select_whole_table();
  void HK_show_selection_in_edit_part();
  // Writes the selection's title ("Table", "Cell 2, 3", "Columns 3 - 4", …).
  virtual void HK_selection_description();
  // Scrolls the window, moving the selection too when asked; 1 when it moved.
  uint8_t HK_scroll_by_rows_columns_moving_selection(int32_t rows, int32_t columns, uint8_t moving);
  // One auto-scroll step: rows (and columns when the table lays columns
  // side by side) by one more every ten ticks.
  void HK_auto_scroll_tick(ZQ_Root *timer);
  // Starts auto-scrolling in the directions given: a copy of the drag
  // event is held and a repeating 0.01 s timer ticks.
  void HK_start_auto_scroll_rows_columns(int32_t rows, int32_t columns);
  void HK_stop_auto_scroll();
  // Press and hold: a one-shot 0.8 s timer that pops the context menu up.
  void HK_start_press_timer();
  void HK_press_timer_fired(ZQ_Root *timer);
  // The press timer, the scroll timer and the drag copy go.
  void HK_drop_timers();

  // ---- Context menu (through the table menu the panels provide) ----
  // Builds the menu and pops it up at the selection.
  virtual void HK_pop_up_context_menu(ZQ_Root *sender);
  virtual void HK_close_context_menu();
  virtual uint8_t HK_context_menu_is_open();
  // Builds the menu's items into the pop-up (the table commands' work).
  virtual void HK_build_table_context_menu(ZQ_Root *popup);
  // The selection control's pop-up asks for its items: they are emptied
  // and the menu built into it; other pop-ups are left alone.
  void HK_control_did_begin_panel(ZQ_Root *popup);
  // The pop-up delegate's other notices: every item is offered, a change
  // and a closed menu need nothing.
  uint8_t HK_popup_should_offer_item_at_index_flags(ZQ_Root *popup, ZQ_Root *item, uint32_t index, uint32_t flags) {
    (void)popup, (void)item, (void)index, (void)flags;
    return 1;
  }
  void HK_popup_did_change_item(ZQ_Root *popup, ZQ_Root *item) { (void)popup, (void)item; }
  void menuDidClose(ZQ_Root *menu) { (void)menu; }

  // ---- Column description panel (Option-click on a column header) ----
  // The page's enter-data panel (variant 101) edits the column's
  // description; state 5 while it does.
  void HK_edit_description_of_column_event(uint32_t column, KOT_Event_Record *event);
  // Enter stores the panel's value text as the described column's
  // description; Insert and Cancel leave the table as it is.
  void HK_enter_data_replace(ZQ_Root *panel);
  void HK_enter_data_insert(ZQ_Root *panel);
  void HK_enter_data_cancel(ZQ_Root *panel);
  // The owner's inspector: 1 shows the table's edit part in it when it
  // shows something else; 0 refreshes it when it shows the owner.
  uint8_t HK_update_inspector(uint8_t flag);

  // ---- Hover panel and cursor ----
  // Offers the page layer's information panel for the hovered part; 1
  // when it is shown (its title and text kept), 0 when it may not be.
  uint8_t HK_show_hover_information_event(ZQ_Root *edit, KOT_Event_Record *event);
  // The page layer's hover panel goes.
  void HK_dismiss_hover_panel();
  // The cursor role the pointer takes over the table (KOT cursor roles).
  uint32_t HK_cursor_role_for_event(KOT_Event_Record *event);
  // The cursor set shows the cursor of that role.
  void HK_update_cursor_for_event(KOT_Event_Record *event);
  // The container resized the table: new frame, data pulled, the selection
  // shown again when the grid changed, the cell editors told. Answers 3.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  // ---- Events ----
  void HK_mouse_down_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event);
  void HK_mouse_up_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event);
  // A drag with blocks allowed moves the block's end over body cells and
  // starts auto-scrolling outside the table or over its headers.
  void HK_mouse_dragged_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event);
  // Tracks the cell under the pointer when the current cell is shown.
  void HK_mouse_moved_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event);
  // The part a hover panel would describe (1, 3, 5, 6, 7) or 0.
  uint32_t HK_hover_kind_for(ZQ_Root *edit);
  // The layer's own qualifier takes the slot back; timers and drags end.
  void HK_reset_pointer_state(KOT_Event_Record *event);
  void HK_scroll_wheel(KOT_Event_Record *event);
  void HK_key_down(KOT_Event_Record *event);
  void HK_key_up(KOT_Event_Record *event);
  void HK_key_equivalent(KOT_Event_Record *event);

  // ---- Context menu commands (hk_table_event_qualifier_commands.cpp) ----
  // Menu actions (the chosen item is not read).
  void HK_copy_action(ZQ_Root *item);
  void HK_cut_action(ZQ_Root *item);
  void HK_paste_action(ZQ_Root *item);
  void HK_empty_action(ZQ_Root *item);
  void HK_remove_action(ZQ_Root *item);
  void HK_insert_action(ZQ_Root *item);
  void HK_formula_action(ZQ_Root *item);
  void HK_edit_action(ZQ_Root *item);
  void HK_deselect_action(ZQ_Root *item);
  void HK_select_all_action(ZQ_Root *item);
  void HK_import_action(ZQ_Root *item);
  void HK_export_action(ZQ_Root *item);
  void HK_import_from_file_action(ZQ_Root *item);
  void HK_export_to_file_action(ZQ_Root *item);
  void HK_associate_action(ZQ_Root *item);
  void HK_presentation_action(ZQ_Root *item);
  // Commands, shared with the keys; a command that acts marks the event
  // handled. Copying answers 1 only when a cut removed the selection.
  uint8_t HK_copy_selection_cut(KOT_Event_Record *event, uint8_t cut);
  uint8_t HK_paste_into_selection(KOT_Event_Record *event);
  // Operation 1 remove, 2 empty, 3 insert (the table's change modes).
  uint8_t HK_change_selection_event(uint32_t operation, KOT_Event_Record *event);
  uint8_t HK_edit_selection();
  void HK_toggle_element_presentation();
  // The formula panel computes (the column's table formula evaluates) and
  // ends its session.
  void HK_perform_action();
  void HK_end_panel_session();
  ZQ_Root *get_HK_context_menu() const { return context_menu; }
  // The parts the menu works on: the table graphic, its source, edit part
  // and data, and the table's least and greatest lengths (rows, columns).
  HK_Data_Table *HK_table_graphic() const { return table(); }
  HK_Data_Table_Source *HK_table_source() const { return source(); }
  HK_Data_Table_Edit *HK_table_edit_part() const { return edit_part(); }
  HK_Table_Data_Source *HK_table_data() const { return data(); }
  KOT_Index_Pair HK_minimum_length() const { return minimum_length(); }
  KOT_Index_Pair HK_maximum_length() const { return maximum_length(); }
  ZQ_Root *get_HK_shared_value_record() const { return shared_value_record; }
  ZQ_Root *get_HK_table_formula() const { return table_formula; }

  // ---- Accessors ----
  uint8_t get_HK_is_enabled() const { return is_enabled; }
  void set_HK_qualifier_enabled(uint8_t flag) { is_enabled = flag; }
  uint32_t get_HK_action_kind() const { return action_kind; }
  void set_HK_action_kind(uint32_t value) { action_kind = value; }
  uint32_t get_HK_index_selection_kind() const { return index_selection_kind; }
  void set_HK_index_selection_kind(uint32_t value) { index_selection_kind = value; }
  virtual uint32_t get_HK_edit_command_flags() { return edit_command_flags; }
  void set_HK_edit_command_flags(uint32_t value) { edit_command_flags = value; }
  uint32_t get_HK_extra_menu_flags() const { return extra_menu_flags; }
  void set_HK_extra_menu_flags(uint32_t value) { extra_menu_flags = value; }
  uint32_t get_HK_selection_kinds() const { return selection_kinds; }
  void set_HK_selection_kinds(uint32_t value) { selection_kinds = value; }
  uint32_t get_HK_menu_option_flags() const { return menu_option_flags; }
  void set_HK_menu_option_flags(uint32_t value) { menu_option_flags = value; }
  uint32_t get_HK_information_kinds() const { return information_kinds; }
  void set_HK_information_kinds(uint32_t value) { information_kinds = value; }
  uint32_t get_HK_shows_current_cell() const { return shows_current_cell; }
  void set_HK_shows_current_cell(uint32_t value) { shows_current_cell = value; }
  ZQ_Root *get_HK_owner() const { return owner; }
  uint32_t get_HK_hover_tracking() const { return hover_tracking; }
  void set_HK_hover_tracking(uint32_t value) { hover_tracking = value; }
  // The row under the pointer while hover tracking is on; 0xFFFFFFFF none.
  uint32_t get_HK_hover_row() const { return hover_row; }
  void set_HK_owner(ZQ_Root *value) { owner = value; }
  ZQ_Root *get_HK_selection_control() const { return selection_control; }
  void set_HK_selection_control(ZQ_Root *value) { selection_control = value; }
  uint32_t get_HK_selection_state() const { return selection_state; }
  void set_HK_selection_state(uint32_t value) { selection_state = value; }
  // The table view's names of the qualifier's own operations.
  virtual void HK_select_table() { HK_select_whole_table(); }
  virtual void HK_select_none() { HK_clear_selection(); }
  virtual void set_HK_selection_kind(uint32_t kind) { set_HK_selection_state(kind); }
  virtual void HK_update_selection_display() { HK_show_selection_in_edit_part(); }
  virtual void set_HK_selection_menu(ZQ_Root *menu) { set_HK_selection_control(menu); }
  KOT_Index_Pair get_HK_selected_cell() const { return selected_cell; }
  KOT_Index_Pair get_HK_current_cell() const { return current_cell; }
  ZQ_Root *get_HK_formula_target() const { return formula_target; }
  ZQ_Root *get_HK_control_graphic() const { return control_graphic; }
  KOT_Index_Pair get_HK_block_anchor() const { return block_anchor; }
  KOT_Index_Pair get_HK_block_end() const { return block_end; }
  uint32_t get_HK_selected_row() const { return selected_row; }
  uint32_t get_HK_selected_column() const { return selected_column; }
  uint32_t get_HK_scroll_ticks() const { return scroll_ticks; }
  uint32_t get_HK_last_key() const { return last_key; }
  uint32_t get_HK_described_column() const { return described_column; }
  KOT_Timer_Source *get_HK_press_timer() const { return press_timer; }
  KOT_Timer_Source *get_HK_scroll_timer() const { return scroll_timer; }
  KOT_Event_Record *get_HK_drag_event() const { return drag_event; }
  ZQ_Root *get_HK_cursor_set() const { return cursor_set; }
  std::string HK_hover_title() const { return hover_title; }
  std::string HK_hover_text() const { return hover_text; }
  std::string HK_selection_title() const { return selection_title; }
  uint8_t get_HK_selection_title_enabled() const { return selection_title_enabled; }

 protected:
  ~HK_Table_Event_Qualifier() override;

 private:
  HK_Data_Table *table() const;
  HK_Data_Table_Source *source() const;
  HK_Data_Table_Edit *edit_part() const;
  HK_Table_Data_Source *data() const;
  HK_Table_Group_Cells *header_cells() const;
  KOT_Index_Pair grid_size() const;  // R, C
  uint32_t first_row() const;
  uint32_t first_column() const;
  KOT_Index_Pair maximum_length() const;  // rows, columns
  KOT_Index_Pair minimum_length() const;
  void clear_picks();
  void update_and_display();
  KOT_Run_Loop_Driver *timer_driver();
  ZQ_Root *document_cursor_set() const;
  void tell_owner_selection_changed();
  // Stores the hovered row; the owner hears of a change.
  void note_hover_row(uint32_t row);
  // 0 nothing moved, 1 the selection moved, 2 it moved with its data.
  uint32_t move_selection_by_key(uint32_t key, uint32_t step);
  // The column type source of the controller's text coder hears of it.
  void tell_table_data_changed();
  // After a keyboard cut, paste or removal: the table is updated and
  // shown, the column-type source and the owner are told.
  void after_keyboard_change();
};

extern "C" void HK_table_event_qualifier_class_setup(int32_t phase);
