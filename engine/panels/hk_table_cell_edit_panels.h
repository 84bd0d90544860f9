// The cell edit panels of a data table: a text field over the edited cell
// with Enter, Revert and Insert buttons and four buttons that move to the
// next or previous row or column. The data cell editor edits body cells,
// the header cell editor the column descriptions shown in the column
// headers. Both are selector panels made by the view's selector manager;
// the table event qualifier opens them and the table controller (the
// public data table or a table view) holds them.
#pragma once

#include "engine/tables/hk_table_event_qualifier.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_selector_panel.h"

#include <cstdint>
#include <string>

class HK_Data_Table;
class HK_Table_Controller_Interface;
class HK_Table_Data_Source;
class KOF_String;
class KOF_Widestring;
class KOI_Text_Field;
class KOT_Graphic_Master;

// The narrowest panel over a cell.
inline constexpr double HKDN_TABLE_CELL_PANEL_MINIMUM_WIDTH = 185;
// The text-movement values of an end-of-editing notice.
inline constexpr uint32_t HKDN_TEXT_MOVEMENT_TAB = 17;
inline constexpr uint32_t HKDN_TEXT_MOVEMENT_BACK_TAB = 18;
// The key of the text-movement entry of an end-of-editing notice (this
// system's own name for it).
inline constexpr const char *HKDN_TEXT_MOVEMENT_KEY = "ZQTextMovement";
// The Escape key's character.
inline constexpr uint32_t HKDN_ESCAPE_CHARACTER = 0x1B;

class HKDN_Table_Cell_Edit_UI;

// The cell edit panel's own borderless window (presentation mode 2).
class HKDN_Table_Cell_Edit_Window : public KOI_Window {
  ZQ_DECLARE_CLASS(HKDN_Table_Cell_Edit_Window)

  HKDN_Table_Cell_Edit_UI *cell_edit_panel = nullptr;  // not retained

  // Borderless (style 0) whatever style is asked for; off the windows
  // menu, without shadow, not recalculating its key view loop.
  HKDN_Table_Cell_Edit_Window *KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      KOT_Rectangle rectangle, uint32_t style_mask, uint32_t backing_type, uint8_t is_defer) override;
  uint8_t get_KOI_can_become_key_window() override { return 1; }
  uint8_t get_KOI_can_become_main_window() override { return 1; }
  uint8_t KOI_accepts_first_responder() const { return 1; }
  uint8_t KOI_become_first_responder() override { return 1; }
  // Escape: the panel ends its editing.
  virtual void KOI_cancel_operation(ZQ_Root *sender);
  uint8_t KOI_key_down_using_record(KOT_Event_Record *record) override;
  HKDN_Table_Cell_Edit_UI *get_HK_cell_edit_panel() const { return cell_edit_panel; }
  void set_HK_cell_edit_panel(HKDN_Table_Cell_Edit_UI *panel) { cell_edit_panel = panel; }
};

// The panel's text field: the arrow keys move to the neighbouring cells
// and resigning the first responder dismisses the panel.
class HKDN_Table_Cell_Edit_Text_Field : public KOI_Text_Field {
  ZQ_DECLARE_CLASS(HKDN_Table_Cell_Edit_Text_Field)

  // Selectable, editable, bordered and bezeled, black on white.
  HKDN_Table_Cell_Edit_Text_Field *KOI_init_with_frame(KOT_Rectangle frame) override;
  uint8_t KOI_accepts_first_responder() const { return 1; }
  // The panel's selector manager dismisses it.
  uint8_t KOI_resign_first_responder() override;
  // Up, down, left and right arrows: the panel's row and column moves
  // (with a delegate); 1 then.
  uint8_t KOI_perform_key_equivalent_using_record(KOT_Event_Record *record) override;
};

class HKDN_Table_Cell_Edit_UI : public KOT_Selector_Panel,
                                public HK_Table_Cell_Editor_Interface,
                                public HK_Cell_Editor_Interface {
  ZQ_DECLARE_CLASS(HKDN_Table_Cell_Edit_UI)

  ZQ_Root *HKDN_accessory_view = nullptr;
  ZQ_Root *HKDN_window = nullptr;
  KOI_Text_Field *HKDN_edit_text_field = nullptr;
  KOI_Text_Field *HKDN_info_text_field = nullptr;
  ZQ_Root *HKDN_done_button = nullptr;
  HK_Table_Controller_Interface *table_interface = nullptr;  // not retained
  uint32_t edited_cell_index = 0xFFFFFFFFu;
  KOF_Widestring *edited_cell_text = nullptr;  // not retained
  KOT_Graphic_Master *edited_cell = nullptr;   // not retained
  KOT_Index_Pair shown_grid_size{0, 0};        // rows, columns
  KOT_Index_Pair edited_table_index{0xFFFFFFFFu, 0xFFFFFFFFu};  // row, column
  ZQ_Root *enter_button = nullptr;
  ZQ_Root *revert_button = nullptr;
  ZQ_Root *insert_button = nullptr;
  ZQ_Root *next_row_button = nullptr;
  ZQ_Root *previous_row_button = nullptr;
  ZQ_Root *previous_column_button = nullptr;
  ZQ_Root *next_column_button = nullptr;
  uint8_t is_shown = 0;
  uint32_t insert_count = 0;
  KOF_Widestring *saved_cell_text = nullptr;  // owned
  // The navigation buttons' states the last update gave (kept for the
  // buttons the template provides).
  uint8_t previous_row_enabled = 0, next_row_enabled = 0;
  uint8_t previous_column_enabled = 0, next_column_enabled = 0;
  // The message of the last refused entry.
  std::string refusal_message;
  // The panel's width over the last cell it was shown at.
  double shown_width = 0;
  // Where the template's text field graphic is bound, and the field the
  // panel makes when that graphic is no text field (owned).
  ZQ_Root *edit_text_field_outlet = nullptr;
  KOI_Text_Field *own_text_field = nullptr;
  // The selector manager given to the template page's layer (owned).
  KOT_Selector_Manager *own_selector_manager = nullptr;
  // The mode the panel was last shown in (1 embedded, 2 own window).
  uint32_t shown_mode = 0;

  HKDN_Table_Cell_Edit_UI *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                  uint32_t code) override;
  // Loads the panel's template (its book names the class) and binds its
  // eight named components; without the book the panel works without
  // views.
  virtual HKDN_Table_Cell_Edit_UI *HK_load_cell_edit_interface();
  // The template book of the class.
  virtual const char *HK_template_name() const { return "HKD_Table_Cell_Edit_UI"; }
  virtual void HK_register_panel_components();
  void KOT_register_outlets() override { HK_register_panel_components(); }

  // ---- Actions ----
  virtual void HKDN_change_cell_text(ZQ_Root *sender);
  virtual void HKDN_change_next_row_cell(ZQ_Root *sender);
  virtual void HKDN_change_previous_row_cell(ZQ_Root *sender);
  virtual void HKDN_change_next_column_cell(ZQ_Root *sender);
  virtual void HKDN_change_previous_column_cell(ZQ_Root *sender);
  virtual void HKDN_change_revert_cell(ZQ_Root *sender);
  virtual void HKDN_change_insert_cell(ZQ_Root *sender);
  virtual void HKDN_change_done(ZQ_Root *sender);
  virtual void HKDN_show_table_help(ZQ_Root *sender);

  // ---- Editing ----
  // The panel's width over a cell of the given width.
  static double HK_panel_width_for_cell_width(double width);
  virtual uint8_t HK_show_at_cell_rect(KOT_Rectangle rect);
  virtual uint8_t HK_show_at_edited_cell();
  void HK_will_begin_cell_editing() override;
  void HK_load_edited_cell() override;
  virtual void HK_commit_cell();
  virtual void HK_move_to_next_row();
  virtual void HK_move_to_previous_row();
  virtual void HK_move_to_next_column();
  virtual void HK_move_to_previous_column();
  virtual void HK_update_navigation_buttons();
  virtual void HK_refresh_table_editor();
  virtual void HK_redisplay_edited_cell();
  void HK_end_cell_editing() override;
  void HK_dismiss_if_shown() override;
  // Tab and back tab at the end of editing move by rows.
  virtual void HK_text_did_end_editing_with_movement(uint32_t movement);
  uint8_t KOT_commit_editing() override;
  uint8_t KOT_is_presented() override { return is_shown; }
  // As the base: the client (or the subject's page layer) forgets the
  // panel.
  void KOT_detach_panel() { KOT_close_container(); }
  void KOT_close_panel() override;
  void KOT_hide_panel() override;
  virtual uint32_t KOT_take_close_count() { return 0; }
  // The panel when the name is its component registry's, else nil.
  virtual ZQ_Root *KOT_panel_with_registry_name(KOF_String *name);
  // The registered text field of the name: 1 sets its text, 2 makes it
  // first responder, 3 performs its default action with the text (each on
  // the main thread, inline when already there); other operations only
  // answer the field.
  virtual ZQ_Root *KOT_apply_text_to_field_named_operation(KOF_Widestring *text, KOF_String *name,
                                                           uint32_t operation);

  // ---- Accessors ----
  HK_Table_Controller_Interface *get_HK_table_interface() const { return table_interface; }
  void set_HK_table_interface(HK_Table_Controller_Interface *value) { table_interface = value; }
  uint32_t get_HK_edited_cell_index() const { return edited_cell_index; }
  void set_HK_edited_cell_index(uint32_t value) override { edited_cell_index = value; }
  KOF_Widestring *get_HK_edited_cell_text() const { return edited_cell_text; }
  void set_HK_edited_cell_text(KOF_Widestring *value) { edited_cell_text = value; }
  KOT_Graphic_Master *get_HK_edited_cell() const { return edited_cell; }
  void set_HK_edited_cell(KOT_Graphic_Master *value) { edited_cell = value; }
  KOT_Index_Pair get_HK_shown_grid_size() const { return shown_grid_size; }
  void set_HK_shown_grid_size(KOT_Index_Pair value) { shown_grid_size = value; }
  KOT_Index_Pair get_HK_edited_table_index() const { return edited_table_index; }
  void set_HK_edited_table_index(KOT_Index_Pair value) { edited_table_index = value; }
  KOF_Widestring *get_HK_saved_cell_text() const { return saved_cell_text; }
  void set_HK_saved_cell_text(KOF_Widestring *value);
  uint8_t get_HK_is_shown() const override { return is_shown; }
  // The presentation mode a show uses: 1 for a remote user, else the
  // owning selector manager's (embedded when made without one).
  uint32_t HK_effective_presentation_mode() const;
  // Whether the direction's button is there and its behaviour off.
  uint8_t HK_button_is_disabled(ZQ_Root *button) const;
  // End of editing with a text movement; window-close answer.
  uint8_t KOT_window_should_close(ZQ_Root *window);
  // The table view's names of the is-shown flag and the table interface.
  uint8_t get_HK_is_editing() override { return get_HK_is_shown(); }
  void set_HK_table_view(ZQ_Root *view) override {
    set_HK_table_interface(dynamic_cast<HK_Table_Controller_Interface *>(view));
  }

 protected:
  ~HKDN_Table_Cell_Edit_UI() override;
  HK_Data_Table *table_graphic() const;
  HK_Table_Data_Source *table_data() const;
  // The field's text passes its formatter (a refusal puts the saved text
  // back, keeps the message and stores nothing).
  bool entry_is_accepted(ZQ_Root *sender);
  void close_presentation();
  // Commits, then moves unless the direction's button is there and off.
  void move_after_commit(ZQ_Root *button, uint8_t enabled, void (HKDN_Table_Cell_Edit_UI::*move)());
  void tell_table_changed();
  // The template's move buttons take the states the last update gave.
  void apply_button_states();
  void tell_column_type_source();
};

class HKDN_Table_Data_Cell_Edit_UI : public HKDN_Table_Cell_Edit_UI {
  ZQ_DECLARE_CLASS(HKDN_Table_Data_Cell_Edit_UI)

  const char *HK_template_name() const override { return "HKD_Table_Data_Cell_Edit_UI"; }
  uint8_t HK_show_at_edited_cell() override;
  void HK_load_edited_cell() override;
  void HK_commit_cell() override;
  void HK_move_to_next_row() override;
  void HK_move_to_previous_row() override;
  void HK_move_to_next_column() override;
  void HK_move_to_previous_column() override;
  void HK_update_navigation_buttons() override;
  // The cell number one shown column before (after) the given one,
  // wrapping inside the shown cells.
  static uint32_t HK_previous_column_cell_rows_cells(uint32_t cell, uint32_t rows, uint32_t cells);
  static uint32_t HK_next_column_cell_rows_cells(uint32_t cell, uint32_t rows, uint32_t cells);

 private:
  void move_rows(int32_t rows);
  void configure_field_for_type(uint32_t type);
  void move_to_cell(uint32_t cell);
};

class HKDN_Table_Header_Cell_Edit_UI : public HKDN_Table_Cell_Edit_UI {
  ZQ_DECLARE_CLASS(HKDN_Table_Header_Cell_Edit_UI)

  const char *HK_template_name() const override { return "HKD_Table_Header_Cell_Edit_UI"; }
  uint8_t HK_show_at_edited_cell() override;
  void HK_load_edited_cell() override;
  void HK_commit_cell() override;
  void HK_move_to_next_column() override;
  void HK_move_to_previous_column() override;
  void HK_update_navigation_buttons() override;
};

extern "C" void HK_table_cell_edit_panels_class_setup(int32_t phase);
