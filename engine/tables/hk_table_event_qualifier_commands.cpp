// The table event qualifier's menu actions and the commands they share
// with the keys. What the menu and the commands reach above the tables
// (the pop-up menu, the converter and formula panels, the file transfer)
// goes through the table menu the panels provide.
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tables/hk_table_menu_interface.h"
#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>

namespace {

// All ones marks "none" for a row, a column or either half of a pair. Index 0 is a real row or
// column, so picks are compared with this value and never tested for zero.
constexpr uint32_t k_command_none = 0xFFFFFFFFu;

// Both halves must be set: row 3 with no column is still an incomplete pick, and the commands
// refuse it.
bool command_pair_set(KOT_Index_Pair p) { return p.index_1 != k_command_none && p.index_2 != k_command_none; }

// The kind bit of a selection state in the command flags.
int32_t command_kind_bit(uint32_t state) {
  // The two row states share one bit and the two column states share another, so how a row or
  // column was picked does not change what is allowed. A block gives bit 5 (0x20) and the whole
  // table bit 6 (0x40), the values of HK_TABLE_SELECTS_BLOCKS and HK_TABLE_SELECTS_ALL.
  switch (state) {
    case HK_TABLE_SELECTION_CELL: return 0;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT: return 1;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN: return 3;
    case HK_TABLE_SELECTION_BLOCK: return 5;
    case HK_TABLE_SELECTION_WHOLE_TABLE: return 6;
    // No selection and HK_TABLE_SELECTION_FROM_HIT have no bit; command_has_bit reads the -1 as
    // not allowed.
    default: return -1;
  }
}

// The sign test has to come first, because shifting by -1 is undefined. With flags 0x28 only bits
// 3 and 5 pass, so columns and blocks are allowed and cells and rows are not.
bool command_has_bit(uint32_t flags, int32_t bit) { return bit >= 0 && (flags & (1u << bit)) != 0; }

// The copy service of the facility of the table's document, nil without.
KOT_Copy_Service *command_copy_service(HK_Data_Table *table) {
  if (!table) return nullptr;
  KOT_Graphic_Master *holder = table->get_KOT_owner_graphic();
  // A table held by another graphic is reached through that graphic's widget, a free one through
  // its own. A cast of nil gives nil, so a break anywhere in the chain from widget to facility
  // ends in a nil service.
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : table->get_KOT_widget());
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *document = dynamic_cast<KOT_Controls_Holder *>(page ? page->get_KOT_document() : nullptr);
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  return facility ? dynamic_cast<KOT_Copy_Service *>(facility->get_KOT_copy_service()) : nullptr;
}

void command_handled(KOT_Event_Record *event) {
  // Menu actions pass no event and the keys pass theirs; this test lets both use the same
  // commands.
  if (event) event->set_KOT_is_handled(1);
}

}  // namespace

// ---- The menu ----

void HK_Table_Event_Qualifier::HK_pop_up_context_menu(ZQ_Root *) {
  // A menu helper is made anew for each call, so nothing may be kept in it between calls. What
  // must last, such as the open menu, belongs in the qualifier's own fields.
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_pop_up_context_menu();
}

void HK_Table_Event_Qualifier::HK_close_context_menu() {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_close_context_menu();
}

uint8_t HK_Table_Event_Qualifier::HK_context_menu_is_open() {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  return menu->HK_context_menu_is_open();
}

void HK_Table_Event_Qualifier::HK_build_table_context_menu(ZQ_Root *popup) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_build_table_context_menu(popup);
}

// ---- Menu actions ----

void HK_Table_Event_Qualifier::HK_copy_action(ZQ_Root *) { HK_copy_selection_cut(nullptr, 0); }

void HK_Table_Event_Qualifier::HK_cut_action(ZQ_Root *) {
  // Only a cut that removed something through HK_change_selection_event goes on. That command has
  // already updated the table, so just the redisplay and the inspector remain. A whole-table cut
  // answers 0 and ends here.
  if (HK_copy_selection_cut(nullptr, 1) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  HK_update_inspector(0);
}

void HK_Table_Event_Qualifier::HK_paste_action(ZQ_Root *) {
  if (HK_paste_into_selection(nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  HK_update_inspector(0);
}

void HK_Table_Event_Qualifier::HK_empty_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_EMPTY, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  // The selection title is written here only when the inspector answers 0, that is, when it did
  // not take the refresh.
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_remove_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_insert_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_INSERT, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_edit_action(ZQ_Root *) { HK_edit_selection(); }
void HK_Table_Event_Qualifier::HK_presentation_action(ZQ_Root *) { HK_toggle_element_presentation(); }

void HK_Table_Event_Qualifier::HK_select_all_action(ZQ_Root *) {
  // Only the state changes; the cell, row, column and block picks keep their old values. That does
  // no harm while the state is whole table, because the commands for it do not read them.
  selection_state = HK_TABLE_SELECTION_WHOLE_TABLE;
  HK_Data_Table_Edit *e = edit_part();
  if (e) {
    e->set_HK_saved_hit_part_kind(HK_TABLE_SELECTION_WHOLE_TABLE);
    e->set_HK_saved_child_index(-1);
    e->HK_forget_highlight_state();
  }
  HK_Table_Group_Cells *cells = header_cells();
  // The colour comes from the edit part, so the header cells are coloured only when both exist.
  // This is done before the redisplay so that the new colour is what gets shown.
  if (cells && e) cells->HK_color_all_cells(e->get_HK_highlight_color());
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_deselect_action(ZQ_Root *) {
  // The selection goes first, so the update, the redisplay and the title that follow all work from
  // the cleared state.
  HK_clear_selection();
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
  HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_import_action(ZQ_Root *) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  // Only an answer of 1 means the table has new contents; 0 or a negative answer leaves the
  // display alone.
  if (menu->HK_import_table() == 1 && table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
}

void HK_Table_Event_Qualifier::HK_export_action(ZQ_Root *) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  // The 0 keeps the table's contents. HK_copy_selection_cut uses the same exporter and passes its
  // cut flag here instead.
  menu->HK_export_table_deleting(0);
}

void HK_Table_Event_Qualifier::HK_import_from_file_action(ZQ_Root *) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_transfer_delimited_text_importing(1);
}

void HK_Table_Event_Qualifier::HK_export_to_file_action(ZQ_Root *) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_transfer_delimited_text_importing(0);
}

void HK_Table_Event_Qualifier::HK_associate_action(ZQ_Root *) {
  // An owner that is nil or does not follow the owner protocol is passed over. The controller
  // interface does not derive from ZQ_Root, so a dynamic cast is needed to reach the object behind
  // it.
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_associate_table(dynamic_cast<ZQ_Root *>(table_controller));
}

// ---- Commands ----

uint8_t HK_Table_Event_Qualifier::HK_copy_selection_cut(KOT_Event_Record *event, uint8_t cut) {
  // The work runs in two stages: the switch turns the selection into text, then the text goes to
  // the copy service and a cut removes the cells. A missing coder or an incomplete pick adds no
  // text.
  HK_Table_Data_Text *coder = table_controller ? table_controller->get_HK_table_helper() : nullptr;
  bool complete = false;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  switch (selection_state) {
    case HK_TABLE_SELECTION_CELL:
      complete = command_pair_set(selected_cell);
      // The order flips here: a pair holds the row first, but HK_table_index takes the column
      // first. The cell at row 4, column 2 is passed as (2, 4).
      if (complete && coder) coder->HK_encode_element_at_into(HK_table_index(selected_cell.index_2, selected_cell.index_1), text.get());
      break;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      complete = selected_row != k_command_none;
      if (complete && coder) coder->HK_encode_row_at_index_into(selected_row, text.get());
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      complete = selected_column != k_command_none;
      if (complete && coder) coder->HK_encode_column_at_index_into(selected_column, text.get());
      break;
    case HK_TABLE_SELECTION_BLOCK:
      complete = command_pair_set(block_anchor) && command_pair_set(block_end);
      if (complete && coder) {
        // The anchor may be any corner, since a drag can run up or left, so the bounds are sorted.
        // Anchor (5, 1) and end (2, 3) give rows 2 to 5 and columns 1 to 3, passed as (5, 2) and
        // (3, 1): the last index goes first in each range.
        const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
        const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
        coder->HK_encode_rows_columns_into(HK_table_index(r2, r1), HK_table_index(c2, c1), text.get());
      }
      break;
    case HK_TABLE_SELECTION_WHOLE_TABLE: {
      ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
      // The whole table skips the text buffer and goes through the exporter. If that answers 0,
      // the event stays unmarked.
      if (!menu->HK_export_table_deleting(cut)) return 0;
      command_handled(event);
      // The exporter empties the table itself.
      return 0;
    }
    default: return 0;
  }
  // An incomplete pick leaves before the copy service is touched, so what was copied earlier stays
  // there.
  if (!complete) return 0;
  if (KOT_Copy_Service *service = command_copy_service(table())) {
    service->KOT_declare_only_type(service->get_KOT_tabular_text_type());
    service->KOT_offer_types_with_provider_context(nullptr, nullptr);
    service->KOT_write_data_of_type(text.get(), service->get_KOT_tabular_text_type());
  }
  command_handled(event);
  // Removal comes last because it can clear the very picks the text was encoded from. A plain copy
  // answers 0 even when it worked, so callers must not take 0 for a failure.
  return cut ? HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, event) : 0;
}

uint8_t HK_Table_Event_Qualifier::HK_paste_into_selection(KOT_Event_Record *event) {
  const uint32_t state = selection_state;
  // This range test and the one for rows further down rely on the numeric order of the states. A
  // new state placed between cell and whole table would be let through here.
  if (state < HK_TABLE_SELECTION_CELL || state > HK_TABLE_SELECTION_WHOLE_TABLE) return 0;
  if (!command_has_bit(edit_command_flags, command_kind_bit(state))) return 0;
  HK_Table_Data_Source *d = data();
  if (state == HK_TABLE_SELECTION_WHOLE_TABLE) {
    ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
    const int32_t answer = menu->HK_import_table();
    // A negative answer changes nothing and leaves the event unhandled; 0 marks it handled without
    // an update; 1 also updates the table. Negatives must be gone before the cast below, which
    // would turn -1 into 255.
    if (answer < 0) return 0;
    if (answer == 1 && table_controller) table_controller->HK_update_table();
    command_handled(event);
    return uint8_t(answer);
  }
  const bool block = state == HK_TABLE_SELECTION_BLOCK;
  // Once cell and block are taken out, states up to 3 are the rows and what remains, 4 and 5, are
  // the columns.
  const bool complete = state == HK_TABLE_SELECTION_CELL ? command_pair_set(selected_cell)
                        : block                          ? command_pair_set(block_anchor) && command_pair_set(block_end)
                        : state <= HK_TABLE_SELECTION_ROW_BY_HIT ? selected_row != k_command_none
                                                                 : selected_column != k_command_none;
  HK_Table_Data_Text *coder = table_controller ? table_controller->get_HK_table_helper() : nullptr;
  KOT_Copy_Service *service = command_copy_service(table());
  // Everything the paste needs is checked before an edit access is opened, so no early return can
  // leave one open.
  if (!complete || !coder || !d || !service) return 0;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  service->KOT_read_data_of_type(text.get(), service->get_KOT_tabular_text_type());
  // A read that failed changes nothing.
  if (service->get_KOT_read_status() != KOT_COPY_READ_DONE) return 0;
  switch (state) {
    case HK_TABLE_SELECTION_CELL:
      coder->HK_decode_element_at_from(HK_table_index(selected_cell.index_2, selected_cell.index_1), text.get());
      break;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      coder->HK_decode_delimited_row_from_at_index(text.get(), selected_row);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      coder->HK_decode_column_from_at_index_rows(text.get(), selected_column, ~uint64_t{0});
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    // Only a block can get here, as the checks above have turned away or handled the other states.
    default: {
      const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
      const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
      coder->HK_decode_rows_columns_from(HK_table_index(r2, r1), HK_table_index(c2, c1), text.get());
      break;
    }
  }
  // The cells are refilled here, but showing them is left to the caller, as HK_paste_action does.
  if (table_controller) table_controller->HK_update_table();
  command_handled(event);
  return 1;
}

uint8_t HK_Table_Event_Qualifier::HK_change_selection_event(uint32_t operation, KOT_Event_Record *event) {
  HK_Table_Data_Source *d = data();
  if (!d) return 0;
  switch (selection_state) {
    case HK_TABLE_SELECTION_CELL:
      if (!command_pair_set(selected_cell)) return 0;
      // The calls nest: access, then column edit, then the change, closed in reverse order. Keep
      // returns out of this stretch, or an edit would stay open.
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_start_column_edit_at_index(selected_cell.index_2);
      d->HK_clear_element_at(operation, HK_table_index(selected_cell.index_2, selected_cell.index_1));
      d->HK_end_column_edit();
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      // Removing a cell can move others into its place, so the old index might name a different
      // cell. Emptying and inserting keep the selection.
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      if (selected_column == k_command_none) return 0;
      // A column with no elements is refused for every operation, insert included, before any
      // access opens. Columns of the table edit cell type are let through whatever their count.
      if (d->HK_column_type_at_index(selected_column) != HK_COLUMN_TYPE_TABLE_EDIT_CELL &&
          d->HK_number_of_elements_in_column(selected_column) == 0)
        return 0;
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_start_column_edit_at_index(selected_column);
      d->HK_clear_column_at_index(operation, selected_column);
      d->HK_end_column_edit();
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    case HK_TABLE_SELECTION_BLOCK: {
      if (!command_pair_set(block_anchor) || !command_pair_set(block_end)) return 0;
      const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
      const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      // From the last column and the last row backwards, so removals do not
      // move the cells still to come.
      for (uint64_t c = uint64_t(c2) + 1; c-- > c1;) {
        d->HK_start_column_edit_at_index(uint32_t(c));
        for (uint64_t r = uint64_t(r2) + 1; r-- > r1;) d->HK_clear_element_at(operation, HK_table_index(uint32_t(c), uint32_t(r)));
        d->HK_end_column_edit();
      }
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    }
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      if (selected_row == k_command_none) return 0;
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      // A row runs across the columns, so no single column edit is opened around the change.
      d->HK_clear_row_at_index(operation, selected_row);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    case HK_TABLE_SELECTION_WHOLE_TABLE:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_clear_data(operation);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    default: return 0;
  }
  // Refused changes have already returned 0, so their event stays unmarked. The update comes after
  // the edit access has closed and any removed selection has been cleared.
  command_handled(event);
  if (table_controller) table_controller->HK_update_table();
  return 1;
}

uint8_t HK_Table_Event_Qualifier::HK_edit_selection() {
  const uint32_t state = selection_state;
  // Bit 0 of the menu options allows editing a cell; either of bits 3 and 4 (0x18) allows editing
  // a column header.
  if (state == HK_TABLE_SELECTION_CELL && (menu_option_flags & 0x01) && command_pair_set(selected_cell)) {
    auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller ? table_controller->HK_acquire_data_cell_editor() : nullptr);
    const uint32_t cell = HK_cell_number_for_table_index(selected_cell);
    if (editor && cell != k_command_none) {
      // The cell is set first, since the load that follows works on the cell set here.
      editor->set_HK_edited_cell_index(cell);
      editor->HK_will_begin_cell_editing();
      editor->HK_load_edited_cell();
      return 1;
    }
    // The cell has no number on the shown grid, so an editor still open from earlier is dismissed
    // and not left over the wrong cell.
    if (editor && editor->get_HK_is_shown()) editor->HK_dismiss_if_shown();
    return 0;
  }
  if ((state == HK_TABLE_SELECTION_COLUMN || state == HK_TABLE_SELECTION_DESCRIBED_COLUMN) && (menu_option_flags & 0x18) &&
      selected_column != k_command_none) {
    auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller ? table_controller->HK_acquire_header_cell_editor() : nullptr);
    // The header editor is given the position among the shown columns, not the table's column
    // index, so the index is converted first.
    const uint32_t shown = HK_shown_column_for_table_column(selected_column);
    if (editor && shown != k_command_none) {
      editor->set_HK_edited_cell_index(shown);
      editor->HK_load_edited_cell();
      return 1;
    }
    if (editor && editor->get_HK_is_shown()) editor->HK_dismiss_if_shown();
  }
  return 0;
}

void HK_Table_Event_Qualifier::HK_toggle_element_presentation() {
  HK_Table_Data_Source *d = data();
  if (!d) return;
  const uint32_t p = d->get_HK_element_presentation();
  if (p == 0) return;
  // Presentation 0 was left alone above. 1 becomes 2, and 2 or any other value becomes 1.
  d->set_HK_element_presentation(p == 1 ? 2 : 1);
  // The preferred count is read after the switch, so it can reflect the new presentation, and set
  // before the update, so the refill uses it. A count of 0 keeps the present number of columns.
  if (const uint32_t preferred = d->get_HK_preferred_column_count())
    if (table_controller) table_controller->HK_set_shown_column_count(preferred);
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
}

// ---- The formula ----

void HK_Table_Event_Qualifier::HK_formula_action(ZQ_Root *) {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_open_formula_panel();
}

void HK_Table_Event_Qualifier::HK_perform_action() {
  ZQ_Ref<HK_Table_Menu_Interface> menu(HK_Table_Menu_Interface::HK_new_for_qualifier(this));
  menu->HK_evaluate_formula();
}

void HK_Table_Event_Qualifier::HK_end_panel_session() {
  // Only the links to the session's target and control graphic are dropped. The coded value record
  // and the table formula stay for the next session.
  formula_target = nullptr;
  control_graphic = nullptr;
}
