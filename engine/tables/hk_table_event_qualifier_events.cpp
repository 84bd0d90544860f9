// The table event qualifier's events: presses, drags, releases and keys
// on the table, the cell editors they start and the commands they run.
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include <algorithm>
#include <cmath>
#include "engine/tables/hk_table_event_qualifier_internal.h"

namespace {

// Deselecting in the layer command set.
constexpr uint32_t k_qualifier_deselect = 2;

// The codes the graph and other entries let through without a report.
constexpr uint32_t k_qualifier_graph_pass = 101;

// The two did-handle entries compare against this value, the two handle entries against the one
// above, so the two must not be swapped.
constexpr uint32_t k_qualifier_graph_did_pass = 10101;

// The support address the trap report names: the user default, else the
// built-in one.
std::string qualifier_support_address() {
  ZQ_Ref<KOF_String> key(KOF_new_string(KOT_SUPPORT_ADDRESS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  // A default that is missing and one that is an empty string both fall back to the built-in
  // address.
  return value && value->length ? KOF_text(value) : std::string(KOT_DEFAULT_SUPPORT_ADDRESS);
}

// The note lives only until this function returns, so the pointer handed to qualifier_report is
// good for the length of that call and no longer.
void qualifier_trap_report(const char *selector, const ZQ_Root *object) {
  const std::string note = "Trap qualifier method called, please report to " + qualifier_support_address() + "\n";
  qualifier_report(selector, object, note.c_str());
}

// The key codes of the two Shift keys.
constexpr uint32_t k_qualifier_left_shift_code = 56;

constexpr uint32_t k_qualifier_right_shift_code = 60;

// A null event, null characters and empty text all give 0, the value last_key also takes when no
// key is pending. Longer text is judged by its first element alone.
uint32_t qualifier_first_character(KOT_Event_Record *event) {
  KOF_Widestring *chars = event ? event->characters : nullptr;
  return chars && chars->get_KOF_length() ? chars->KOF_widestring_element_at_index(0) : 0;
}

}  // namespace

// ---- Events ----

uint8_t HK_Table_Event_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  // The cast gives null for a missing event or one of another type, so each case that needs the
  // record tests it first. The view cases work without one.
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN:
      if (record) HK_mouse_down_with_edit_event(edit, record);
      break;
    case HK_QUALIFIER_MOUSE_UP:
      if (record) HK_mouse_up_with_edit_event(edit, record);
      break;
    case HK_QUALIFIER_MOUSE_DRAGGED:
      if (record) HK_mouse_dragged_with_edit_event(edit, record);
      break;
    // This one is passed on even with a null record: the handler counts that as a miss and clears
    // the hover panel, the current cell and the pointer state.
    case HK_QUALIFIER_MOUSE_MOVED: HK_mouse_moved_with_edit_event(edit, record); break;
    case HK_QUALIFIER_SCROLL_WHEEL:
      if (record) {
        // After a scroll the hover panel is offered again.
        const uint32_t before = first_row();
        // The first row is compared around the call because HK_scroll_wheel marks the event
        // handled whether or not the table moved. HK_hover_kind_for then reads the hit already
        // stored in the edit part; no new hit test is made here.
        HK_scroll_wheel(record);
        if (first_row() != before && HK_hover_kind_for(edit)) HK_show_hover_information_event(edit, record);
      }
      break;
    case HK_QUALIFIER_KEY_DOWN:
      if (record) HK_key_down(record);
      break;
    case HK_QUALIFIER_KEY_UP:
      if (record) HK_key_up(record);
      break;
    case HK_QUALIFIER_KEY_EQUIVALENT:
      // Repeats stop here, and HK_key_equivalent tests for them again for the sake of direct
      // callers.
      if (record && !record->get_KOT_is_repeat()) HK_key_equivalent(record);
      break;
    case HK_QUALIFIER_MOUSE_EXITED:
      if (record) record->set_KOT_is_handled(1);
      break;
    case HK_QUALIFIER_CURSOR_UPDATE:
      if (record) {
        HK_update_cursor_for_event(record);
        record->set_KOT_is_handled(1);
      }
      break;
    // The cursor set is taken at activation and dropped at deactivation. HK_reset_pointer_state
    // clears it too, so it can be null while the view is still active.
    case HK_QUALIFIER_VIEW_ACTIVATED: cursor_set = document_cursor_set(); break;
    case HK_QUALIFIER_VIEW_DEACTIVATED: cursor_set = nullptr; break;
    case HK_QUALIFIER_FLAGS_CHANGED:
      // Only the Shift keys themselves refresh the cursor; a change of another modifier leaves it
      // as it is.
      if (record && !record->get_KOT_is_repeat() &&
          (record->key_code == k_qualifier_left_shift_code || record->key_code == k_qualifier_right_shift_code))
        HK_update_cursor_for_event(record);
      break;
    default: break;
  }
  // The result is 0 for each kind. Whether an event was taken is told through the record's handled
  // mark instead.
  return 0;
}

void HK_Table_Event_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
void HK_Table_Event_Qualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

// A kind other than the pass code is reported and answered with 1, whereas
// HK_handle_other_event_edit_event reports it and still answers 0.
uint8_t HK_Table_Event_Qualifier::HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) {
  if (kind == k_qualifier_graph_pass) return 0;
  qualifier_trap_report("HK_handle_graph_event:edit:event:", this);
  return 1;
}
void HK_Table_Event_Qualifier::HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) {
  if (kind != k_qualifier_graph_did_pass) qualifier_trap_report("HK_did_handle_graph_event:edit:event:", this);
}
uint8_t HK_Table_Event_Qualifier::HK_handle_other_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) {
  if (kind != k_qualifier_graph_pass) qualifier_trap_report("HK_handle_other_event:edit:event:", this);
  return 0;
}
void HK_Table_Event_Qualifier::HK_did_handle_other_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) {
  if (kind != k_qualifier_graph_did_pass) qualifier_trap_report("HK_did_handle_other_event:edit:event:", this);
}

// Another command group, or no selection, refuses the command whatever its number. Copying depends
// on index_selection_kind alone, so it stays available when edit_command_flags is 0 and cut and
// paste are refused.
uint8_t HK_Table_Event_Qualifier::HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t number) {
  if (group != HK_COMMAND_GROUP_LAYER || selection_state == HK_TABLE_SELECTION_NONE) return 0;
  switch (number) {
    case HK_LAYER_COMMAND_SELECT_ALL:
    case k_qualifier_deselect: return 1;
    case HK_LAYER_COMMAND_COPY: return index_selection_kind != 0;
    case HK_LAYER_COMMAND_PASTE:
    case HK_LAYER_COMMAND_CUT: return edit_command_flags != 0;
    default: return 0;
  }
}

// The two known commands are carried out right here and the answer is 0 in every case, so callers
// can't tell from it whether something was done.
uint8_t HK_Table_Event_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t number) {
  if (number == HK_LAYER_COMMAND_SELECT_ALL && (index_selection_kind & HK_TABLE_SELECTS_ALL)) {
    HK_select_whole_table();
  } else if (number == k_qualifier_deselect) {
    // The selection is cleared only where selecting all is allowed, but the pointer state is reset
    // either way.
    if (index_selection_kind & HK_TABLE_SELECTS_ALL) {
      HK_clear_selection();
      HK_selection_description();
    }
    HK_reset_pointer_state(nullptr);
  }
  return 0;
}

// An owner is optional, and one that lacks the protocol is passed over without a word.
void HK_Table_Event_Qualifier::tell_owner_selection_changed() {
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_table_selection_did_change(this);
}

// A row of k_qualifier_none means that the pointer is over no row. Moves within one row stop at
// the first test, and hover_row is stored before the owner is told, so the owner can already read
// the new row from this object.
void HK_Table_Event_Qualifier::note_hover_row(uint32_t row) {
  if (!hover_tracking || row == hover_row) return;
  hover_row = row;
  ZQ_Selector told = ZQ_SEL("HK_table_did_change_hover:");
  if (owner && owner->KOF_responds_to_selector(told)) owner->KOF_perform_selector_with_object(told, this);
}

// A press first resets the old pointer state, then settles the hit, then changes the selection by
// region, and last brings editors, inspector, owner and display up to date. A break out of the
// region switch still runs that last part; only the early returns skip it. The saved hit and
// cell_edit_armed carry over to the mouse-up.
void HK_Table_Event_Qualifier::HK_mouse_down_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event) {
  // A table that allows no kind of selection leaves the press unhandled.
  if (index_selection_kind == 0) return;
  event->set_KOT_is_handled(2);
  is_dragging = 0;
  // The drag handler measures its one-unit threshold from this point, which works only because
  // is_dragging has just been cleared.
  down_location = event->get_KOT_location();
  HK_dismiss_hover_panel();
  // Disarmed before the early returns below, so that a press which ends in one of them can't open
  // a cell editor on release.
  cell_edit_armed = 0;
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  // The hit test has to come before the save: the region switch below and the mouse-up both read
  // the saved region and index, not the current ones.
  const uint8_t hit = layer_edit ? layer_edit->HK_hit_test_event(event) : 0;
  if (e) e->KOT_save_hit_results();
  // The state is read before the menu closes, as the whole-table branch needs it. A press that
  // closed a menu doesn't pop it up again but goes on to select what was hit.
  const bool menu_was_open = HK_context_menu_is_open();
  if (menu_was_open) HK_close_context_menu();
  if (!hit || !t || !e) {
    HK_clear_selection();
    HK_selection_description();
    return;
  }
  if (!menu_was_open && selection_state == HK_TABLE_SELECTION_WHOLE_TABLE) {
    // The whole table stays selected and its menu pops up at once.
    qualifier_drop_timer(press_timer);
    HK_select_whole_table();
    if (table_controller) table_controller->HK_display_table();
    HK_pop_up_context_menu(nullptr);
    return;
  }
  if (layer_edit->get_HK_hit_graphic() != t) {
    // A press on another graphic of the page (a panel's button beside the
    // table): the layer's own qualifier takes its slot back and the press.
    if (table_controller) table_controller->HK_attach_layer_event_qualifier();
    ZQ_Root *restored = layer_edit->get_HK_event_qualifier();
    // If the slot still holds this qualifier, sending the press on would come straight back here
    // and never end.
    if (restored && restored != static_cast<ZQ_Root *>(this))
      if (auto *qualifier = dynamic_cast<HK_Event_Qualifier_Protocol *>(restored))
        qualifier->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, edit, event);
    return;
  }
  const uint32_t shift = event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_SHIFT;
  const int32_t index = e->get_HK_saved_hit_index();
  // The maximum bounds what a cell press may select. The minimum sets how far a block made from
  // headers reaches: with 8 rows, a column block runs from row 0 to row 7.
  const KOT_Index_Pair m = maximum_length(), minimum = minimum_length();
  switch (e->get_HK_saved_hit_region()) {
    case HK_TABLE_HIT_CELLS:
    case HK_TABLE_HIT_BLOCK: {
      if (!(index_selection_kind & HK_TABLE_SELECTS_CELLS) || index < 0) break;
      // The hit index numbers a cell of the shown grid; the pair holds its place in the table, row
      // in index_1 and column in index_2.
      const KOT_Index_Pair p = HK_table_index_for_cell(static_cast<uint32_t>(index));
          selected_row = selected_column = described_column = k_qualifier_none;
      // The grid can show cells beyond the table's end. The saved hit is blanked along with the
      // selection, so nothing later takes this press for one on a real cell.
      if (p.index_1 >= m.index_1 || p.index_2 >= m.index_2) {
        selection_state = HK_TABLE_SELECTION_NONE;
        selected_cell = k_qualifier_no_pair;
        e->set_HK_saved_hit_index(-1);
        e->set_HK_saved_hit_region(HK_TABLE_HIT_NONE);
        break;
      }
      const bool block = qualifier_pair_is_set(block_anchor) && qualifier_pair_is_set(block_end);
      if (shift && (index_selection_kind & HK_TABLE_SELECTS_BLOCKS)) {
        selection_state = HK_TABLE_SELECTION_BLOCK;
        if (block) {
          // The far corner moves: the anchor's part when p lies beyond it
          // on the side away from the end, else the end's part.
          auto widen = [](uint32_t &anchor, uint32_t &end, uint32_t value) {
            if ((anchor <= end && value < anchor) || (anchor > end && value > anchor))
              anchor = value;
            else
              end = value;
          };
          // Rows and columns are widened apart from each other. With anchor row 2 and end row 5, a
          // press on row 1 moves the anchor and gives 1 to 5, while row 4 or row 7 moves the end
          // and gives 2 to 4 or 2 to 7.
          widen(block_anchor.index_1, block_end.index_1, p.index_1);
          widen(block_anchor.index_2, block_end.index_2, p.index_2);
        } else {
          // The first Shift press stretches from the cell selected before. Without one, both
          // corners are the pressed cell, and the mouse-up turns that block back into a plain cell
          // selection.
          block_anchor = qualifier_pair_is_set(selected_cell) ? selected_cell : p;
          block_end = p;
          selected_cell = k_qualifier_no_pair;
        }
        HK_show_selection_in_edit_part();
        break;
      }
      // The anchor may lie after the end, so the bounds are sorted for the test: anchor row 6 and
      // end row 3 cover rows 3 to 6.
      const bool inside = block && p.index_1 >= std::min(block_anchor.index_1, block_end.index_1) &&
                          p.index_1 <= std::max(block_anchor.index_1, block_end.index_1) &&
                          p.index_2 >= std::min(block_anchor.index_2, block_end.index_2) &&
                          p.index_2 <= std::max(block_anchor.index_2, block_end.index_2);
      // A press outside the block, or with none, selects the single cell. A press inside a block
      // that is the current selection leaves it whole, and as the state is then not a cell, no
      // editor is armed and a release without a drag keeps the block too.
      if (!block || !inside) {
        selection_state = HK_TABLE_SELECTION_CELL;
        block_anchor = block_end = k_qualifier_no_pair;
      } else if (selection_state == HK_TABLE_SELECTION_BLOCK) {
        HK_show_selection_in_edit_part();
        break;
      } else {
        selection_state = HK_TABLE_SELECTION_CELL;
      }
      if (!qualifier_pairs_equal(selected_cell, p)) selected_cell = p;
      HK_show_selection_in_edit_part();
      break;
    }
    case HK_TABLE_HIT_ROW_HEADERS: {
      if (!(index_selection_kind & HK_TABLE_SELECTS_ROWS) || index < 0) break;
      e->HK_forget_highlight_state();
      // A header index counts from the top of the shown window: with first_row() at 20, header 3
      // stands for table row 23.
      const uint32_t row = first_row() + static_cast<uint32_t>(index);
      // The test on the column count keeps the subtraction of 1 below from wrapping around on a
      // table without columns. There a Shift press acts as a plain one.
      if (shift && minimum.index_2 > 0) {
        if (!qualifier_pair_is_set(block_end)) {
          selection_state = HK_TABLE_SELECTION_BLOCK;
          // The row selected before must be read before the fields are reset two lines on, or the
          // block would lose its starting row.
          const uint32_t from = selected_row != k_qualifier_none ? selected_row : row;
          selected_cell = k_qualifier_no_pair;
          selected_row = selected_column = k_qualifier_none;
          block_anchor = {from, 0};
          block_end = {row, minimum.index_2 - 1};
        } else {
          // Unlike a block of cells, a block made from headers only grows: rows 4 to 6 and a press
          // on 9 give 4 to 9, and a later press on 5 leaves 4 to 9. The columns are set to the
          // full width again each time.
          const uint32_t r0 = std::min({block_anchor.index_1, block_end.index_1, row});
          const uint32_t r1 = std::max({block_anchor.index_1, block_end.index_1, row});
          block_anchor = {r0, 0};
          block_end = {r1, minimum.index_2 - 1};
        }
      } else {
        // A second left press on the selected row lets go of it. A right press keeps it, since the
        // menu at the end of this method comes up only if something is selected.
        const bool deselect = event->get_KOT_type() == KOT_EVENT_LEFT_MOUSE_DOWN && selected_row == row;
        selected_cell = block_anchor = block_end = k_qualifier_no_pair;
        selected_column = described_column = k_qualifier_none;
        selected_row = deselect ? k_qualifier_none : row;
        selection_state = deselect ? HK_TABLE_SELECTION_NONE : HK_TABLE_SELECTION_ROW;
      }
      HK_show_selection_in_edit_part();
      break;
    }
    case HK_TABLE_HIT_COLUMN_HEADERS: {
      if (!(index_selection_kind & HK_TABLE_SELECTS_COLUMNS) || index < 0) break;
      e->HK_forget_highlight_state();
      const uint32_t column = first_column() + static_cast<uint32_t>(index);
      // An Option press opens the column's description and leaves out the selection change below,
      // but the common steps after the switch still run.
      if (!shift && (event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_OPTION)) {
        HK_edit_description_of_column_event(column, event);
        HK_show_selection_in_edit_part();
        break;
      }
      if (shift && minimum.index_1 > 0) {
        // The same as for row headers with the axes swapped: in a table of 12 rows, column 2
        // selected and a Shift press on 4 give a block from {0, 2} to {11, 4}.
        if (!qualifier_pair_is_set(block_end)) {
          selection_state = HK_TABLE_SELECTION_BLOCK;
          const uint32_t from = selected_column != k_qualifier_none ? selected_column : column;
          selected_cell = k_qualifier_no_pair;
          selected_row = selected_column = k_qualifier_none;
          block_anchor = {0, from};
          block_end = {minimum.index_1 - 1, column};
        } else {
          const uint32_t c0 = std::min({block_anchor.index_2, block_end.index_2, column});
          const uint32_t c1 = std::max({block_anchor.index_2, block_end.index_2, column});
          block_anchor = {0, c0};
          block_end = {minimum.index_1 - 1, c1};
        }
      } else {
        const bool deselect = event->get_KOT_type() == KOT_EVENT_LEFT_MOUSE_DOWN && selected_column == column;
        selected_cell = block_anchor = block_end = k_qualifier_no_pair;
        selected_row = described_column = k_qualifier_none;
        selected_column = deselect ? k_qualifier_none : column;
        selection_state = deselect ? HK_TABLE_SELECTION_NONE : HK_TABLE_SELECTION_COLUMN;
      }
      HK_show_selection_in_edit_part();
      break;
    }
    default: break;
  }
  // Cell editing: an open data cell editor goes; a cell click arms the
  // editor for the mouse-up. Otherwise both editors go.
  auto dismiss_editor = [](ZQ_Root *panel) {
    if (auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(panel))
      if (editor->get_HK_is_shown()) editor->HK_dismiss_if_shown();
  };
  // Arming needs both the low menu option bit and a selected cell. When it happens, the header
  // cell editor is left as it is; otherwise each of the two editors that is shown gets dismissed.
  if (table_controller) {
    if (menu_option_flags & 1) {
      dismiss_editor(table_controller->get_HK_data_cell_editor());
      if (selection_state == HK_TABLE_SELECTION_CELL) cell_edit_armed = 1;
    }
    if (!cell_edit_armed) {
      dismiss_editor(table_controller->get_HK_data_cell_editor());
      dismiss_editor(table_controller->get_HK_header_cell_editor());
    }
  }
  HK_update_inspector(1);
  HK_selection_description();
  // A selection's menu: after a held press, or at once (once the table
  // shows the selection) for a right click.
  const bool right_click = event->get_KOT_type() == KOT_EVENT_RIGHT_MOUSE_DOWN;
  // The mouse-up and the start of a drag both drop the timers, so this menu comes up only while
  // the button is held in place.
  if (selection_state != HK_TABLE_SELECTION_NONE && !right_click) HK_start_press_timer();
  tell_owner_selection_changed();
  if (table_controller) table_controller->HK_display_table();
  if (selection_state != HK_TABLE_SELECTION_NONE && right_click) HK_pop_up_context_menu(nullptr);
}

void HK_Table_Event_Qualifier::HK_mouse_up_with_edit_event(ZQ_Root *, KOT_Event_Record *event) {
  event->set_KOT_is_handled(1);
  is_dragging = 0;
  // Dropped before the return below, so a release over an open menu or a whole-table selection
  // stops the timers as well.
  HK_drop_timers();
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE || HK_context_menu_is_open()) return;
  // A block whose corners are the same cell, say {3, 1} and {3, 1}, becomes a cell selection. A
  // larger one clears selected_cell, so that a block and a cell are not both selected.
  if (qualifier_pair_is_set(block_anchor) && qualifier_pair_is_set(block_end)) {
    if (qualifier_pairs_equal(block_anchor, block_end)) {
      selected_cell = block_end;
      block_anchor = block_end = k_qualifier_no_pair;
      selection_state = HK_TABLE_SELECTION_CELL;
    } else {
      selected_cell = k_qualifier_no_pair;
    }
    HK_show_selection_in_edit_part();
    HK_selection_description();
  }
  HK_Data_Table_Edit *e = edit_part();
  if (!cell_edit_armed || !e || !table_controller) return;
  const uint32_t kind = e->get_HK_saved_hit_region();
  uint32_t cell = e->get_HK_saved_hit_index() >= 0 ? static_cast<uint32_t>(e->get_HK_saved_hit_index()) : k_qualifier_none;
  // A block can still be here when the press fell inside its corners while the state was something
  // other than a block: the mouse-down then chose a cell and armed the editor but left the corners
  // set.
  if (kind == HK_TABLE_HIT_BLOCK || qualifier_pair_is_set(block_end)) {
    // A remaining block collapses into its end cell.
    if (qualifier_pair_is_set(block_end)) {
      selected_cell = block_end;
      block_anchor = block_end = k_qualifier_no_pair;
      selection_state = HK_TABLE_SELECTION_CELL;
    }
    // Asked for after selected_cell has been set to the block's end. The edit part's range and
    // saved hit are then rewritten to agree with that one cell, with -1 standing for no shown
    // cell.
    cell = HK_selected_cell_number();
    e->set_HK_range_start(k_qualifier_no_pair);
    e->set_HK_range_end(k_qualifier_no_pair);
    e->set_HK_saved_hit_region(HK_TABLE_HIT_CELLS);
    e->set_HK_saved_hit_index(cell == k_qualifier_none ? -1 : static_cast<int32_t>(cell));
    if (HK_Table_Group_Cells *cells = header_cells()) cells->HK_color_all_cells(e->get_HK_cell_color());
    table_controller->HK_display_table();
  } else if (kind != HK_TABLE_HIT_CELLS) {
    return;
  }
  if (cell == k_qualifier_none) return;
  const KOT_Index_Pair p = HK_table_index_for_cell(cell), m = maximum_length();
  // A click on a grid cell beyond the table's end opens no editor.
  if (p.index_1 >= m.index_1 || p.index_2 >= m.index_2) return;
  auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller->HK_acquire_data_cell_editor());
  if (!editor) return;
  // The index has to be set first: the two calls after it take no argument, so this is how the
  // editor learns which cell to begin with and load.
  editor->set_HK_edited_cell_index(cell);
  editor->HK_will_begin_cell_editing();
  editor->HK_load_edited_cell();
}

void HK_Table_Event_Qualifier::HK_mouse_dragged_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event) {
  if (!(index_selection_kind & HK_TABLE_SELECTS_BLOCKS)) return;
  event->set_KOT_is_handled(1);
  const KOT_Point p = event->get_KOT_location();
  // Movement counts as a drag once either axis reaches one unit: an offset of 0.6 and 0.9 is
  // ignored, 0.2 and 1.0 is not. With is_dragging set the test no longer applies, so a drag that
  // returns to its starting point goes on.
  if (!is_dragging && std::abs(p.x - down_location.x) < 1.0 && std::abs(p.y - down_location.y) < 1.0) return;
  is_dragging = 1;
  HK_close_context_menu();
  // The menu of a held press must not come up in the middle of a drag. The timers go before the
  // branches below that may start auto-scroll.
  HK_drop_timers();
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  if (!layer_edit || !t || !e) return;
  if (!layer_edit->HK_hit_test_event(event)) {
    // Outside the table: scroll towards the pointer (rows grow downwards).
    const KOT_Rectangle frame = t->bounds_part ? t->bounds_part->bounds.frame : KOT_Rectangle{};
    KOG_Point lo{frame.minimum.x, frame.minimum.y}, hi{frame.maximum.x, frame.maximum.y};
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(t->draw_part);
    if (draw && draw->coordinate_mapping) {
      draw->coordinate_mapping->HK_point_to_view(&lo);
      draw->coordinate_mapping->HK_point_to_view(&hi);
    }
    // The mapping to the view can turn an axis around, so the corners are sorted again before the
    // pointer is compared with them.
    const double left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    const double top = std::min(lo.y, hi.y), bottom = std::max(lo.y, hi.y);
    // With a frame from 100 to 400 across and 50 to 250 down, a pointer at (420, 30) gives one
    // column forward and one row back. A pointer within the frame's range on an axis gives 0 for
    // that axis.
    const int32_t columns = p.x < left ? -1 : p.x > right ? 1 : 0;
    const int32_t rows = p.y > bottom ? 1 : p.y < top ? -1 : 0;
    // Auto-scroll is started with directions only, so the event it belongs to is kept beforehand,
    // as a new record made from the one passed in.
    drag_event = (new KOT_Event_Record)->KOT_init_with_record(event);
    HK_start_auto_scroll_rows_columns(rows, columns);
    return;
  }
  if (layer_edit->get_HK_hit_graphic() != t) return;
  // Saving again here replaces the hit of the mouse-down, so the cell reached by the drag is what
  // this method and the mouse-up go on to read.
  layer_edit->KOT_save_hit_results();
  const int32_t index = e->get_HK_saved_hit_index();
  // Without a block yet, both corners start at the cell under the pointer and later events move
  // only the end. Disarming the editor matters for the release, which would otherwise collapse the
  // block and open an editor.
  if (!qualifier_pair_is_set(block_end) && index >= 0 && e->get_HK_saved_hit_region() == HK_TABLE_HIT_CELLS) {
    selected_cell = k_qualifier_no_pair;
    block_anchor = block_end = HK_table_index_for_cell(static_cast<uint32_t>(index));
    cell_edit_armed = 0;
  }
  switch (e->get_HK_saved_hit_region()) {
    case HK_TABLE_HIT_CELLS:
    case HK_TABLE_HIT_BLOCK: {
      if (index < 0) break;
      const KOT_Index_Pair p_cell = HK_table_index_for_cell(static_cast<uint32_t>(index));
      const KOT_Index_Pair m = maximum_length();
      // Over grid cells beyond the table the block keeps the last end that lay inside it.
      if (p_cell.index_1 >= m.index_1 || p_cell.index_2 >= m.index_2) break;
      if (!qualifier_pairs_equal(block_end, p_cell)) block_end = p_cell;
      selection_state = HK_TABLE_SELECTION_BLOCK;
      HK_show_selection_in_edit_part();
      HK_selection_description();
      if (table_controller) table_controller->HK_display_table();
      break;
    }
    case HK_TABLE_HIT_ROW_HEADERS:
    case HK_TABLE_HIT_COLUMN_HEADERS:
      drag_event = (new KOT_Event_Record)->KOT_init_with_record(event);
      if (e->get_HK_saved_hit_region() == HK_TABLE_HIT_ROW_HEADERS)
        HK_start_auto_scroll_rows_columns(-1, 0);
      else
        HK_start_auto_scroll_rows_columns(0, -1);
      break;
    default: break;
  }
}

// Gives the hit region if hovering there means something, else 0. It reads the current hit, not
// the saved one, and makes no hit test, so a caller must have run one for the pointer's place.
// Cells, rows and columns count only if that kind can be selected and the place lies inside the
// table.
uint32_t HK_Table_Event_Qualifier::HK_hover_kind_for(ZQ_Root *edit) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  if (index_selection_kind == 0 || !layer_edit || !t || !e || layer_edit->get_HK_hit_graphic() != t) return 0;
  const KOT_Index_Pair m = maximum_length();
  const int32_t index = e->get_HK_hit_index();
  switch (const uint32_t kind = e->get_HK_hit_region()) {
    case HK_TABLE_HIT_CELLS:
    case HK_TABLE_HIT_BLOCK: {
      if (!(index_selection_kind & HK_TABLE_SELECTS_CELLS) || index < 0) return 0;
      const KOT_Index_Pair p = HK_table_index_for_cell(static_cast<uint32_t>(index));
      return p.index_1 < m.index_1 && p.index_2 < m.index_2 ? kind : 0;
    }
    case HK_TABLE_HIT_WHOLE_TABLE: return kind;
    case HK_TABLE_HIT_ROW_HEADERS:
      // The sum is made in 64 bits because it could wrap in 32: a first row of 4294967290 and
      // index 10 would come out as 4 and pass for a row inside the table.
      return (index_selection_kind & HK_TABLE_SELECTS_ROWS) && index >= 0 &&
                     first_row() + uint64_t(index) < m.index_1
                 ? kind
                 : 0;
    case HK_TABLE_HIT_COLUMN_HEADERS:
      return (index_selection_kind & HK_TABLE_SELECTS_COLUMNS) && index >= 0 &&
                     first_column() + uint64_t(index) < m.index_2
                 ? kind
                 : 0;
    default: return 0;
  }
}

// Gives the layer's own qualifier its slot back and lets go of cursor, drag and timers; the event
// isn't used. The cursor is reset before cursor_set is cleared, as the reset is reached through
// it.
void HK_Table_Event_Qualifier::HK_reset_pointer_state(KOT_Event_Record *) {
  if (table_controller) table_controller->HK_attach_layer_event_qualifier();
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set)) cursors->KOT_reset_cursor(nullptr);
  cursor_set = nullptr;
  is_dragging = 0;
  HK_drop_timers();
}

void HK_Table_Event_Qualifier::HK_mouse_moved_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event) {
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  if (event) event->set_KOT_is_handled(1);
  // The order of the tests matters: the hit graphic says something about this event only after the
  // hit test has run, and each pointer is checked before it is used.
  const bool hit = event && layer_edit && t && e && layer_edit->HK_hit_test_event(event) &&
                   layer_edit->get_HK_hit_graphic() == t;
  // Redraws and tells the owner only when the cell differs from the last one, so moves inside a
  // cell cost nothing. current_cell is stored first, and both the display and the owner find the
  // new value.
  auto set_current = [&](KOT_Index_Pair cell) {
    if (qualifier_pairs_equal(cell, current_cell)) return;
    current_cell = cell;
    if (table_controller) table_controller->HK_display_table();
    if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_table_current_cell_did_change(this);
  };
  // A hit on the table that has no hover kind, such as a grid cell past the last row, closes the
  // panel but doesn't count as leaving the table.
  if (hit && HK_hover_kind_for(edit) != 0) {
    if (!HK_show_hover_information_event(edit, event)) HK_dismiss_hover_panel();
    HK_update_cursor_for_event(event);
  } else {
    HK_dismiss_hover_panel();
  }
  // Leaving the table clears the current cell and the hover row before the slot goes back to the
  // layer's qualifier. The return is needed as well, since the edit part may be null here and is
  // used right below.
  if (!hit) {
    if (qualifier_pair_is_set(current_cell)) set_current(k_qualifier_no_pair);
    note_hover_row(k_qualifier_none);
    HK_reset_pointer_state(event);
    return;
  }
  const int32_t index = e->get_HK_hit_index();
  // Hover rows are tracked whether or not the current cell is shown, so this has to stand before
  // the return on shows_current_cell.
  if (hover_tracking) {
    uint32_t row = k_qualifier_none;
    if (e->get_HK_hit_region() == HK_TABLE_HIT_CELLS && index >= 0) {
      const KOT_Index_Pair p = HK_table_index_for_cell(static_cast<uint32_t>(index));
      const KOT_Index_Pair m = maximum_length();
      if (p.index_1 < m.index_1 && p.index_2 < m.index_2) row = p.index_1;
    }
    note_hover_row(row);
  }
  if (!(shows_current_cell & 1)) return;
  if (e->get_HK_hit_region() == HK_TABLE_HIT_CELLS && index >= 0) {
    const KOT_Index_Pair p = HK_table_index_for_cell(static_cast<uint32_t>(index));
    const KOT_Index_Pair m = maximum_length();
    if (p.index_1 < m.index_1 && p.index_2 < m.index_2) {
      set_current(p);
    } else {
      // The current hit is blanked too, so that later readers of it, HK_hover_kind_for among them,
      // find no cell.
      e->set_HK_hit_index(-1);
      set_current(k_qualifier_no_pair);
    }
  } else if (qualifier_pair_is_set(current_cell)) {
    set_current(k_qualifier_no_pair);
  }
}

void HK_Table_Event_Qualifier::HK_scroll_wheel(KOT_Event_Record *event) {
  const bool shift = event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_SHIFT;
  int32_t rows = 0;
  // Only the sign of the delta counts: a delta_y of -3 moves one row forward, or five with Shift.
  // A delta_x is looked at only when delta_y is 0 and gives five rows. The last argument of 0
  // leaves the selection where it is.
  if (event->delta_y != 0)
    rows = (event->delta_y < 0 ? 1 : -1) * (shift ? 5 : 1);
  else if (event->delta_x != 0)
    rows = event->delta_x < 0 ? 5 : -5;
  if (rows) HK_scroll_by_rows_columns_moving_selection(rows, 0, 0);
  event->set_KOT_is_handled(1);
}

// Returns 0 if nothing moved, 1 if only the selection did and 2 if the data went with it. A
// selected row is looked at first, then a column, then a cell, and just one of them moves.
uint32_t HK_Table_Event_Qualifier::move_selection_by_key(uint32_t key, uint32_t step) {
  const KOT_Index_Pair m = maximum_length();
  const int64_t s = step;
  HK_Table_Data_Source *d = data();
  uint32_t moved_kind = 0;
  KOT_Index_Pair from{}, to{};
  if (selected_row != k_qualifier_none) {
    uint32_t row = selected_row;
    if (key == HK_TABLE_KEY_DOWN || key == HK_TABLE_KEY_TAB) row = qualifier_step(row, s, m.index_1);
    else if (key == HK_TABLE_KEY_UP) row = qualifier_step(row, -s, m.index_1);
    // A key that doesn't suit the selection, such as Left with a row selected, changes nothing and
    // ends here, so HK_key_down leaves the event unhandled.
    if (row == selected_row) return 0;
    from = {selected_row, k_qualifier_none};
    to = {row, k_qualifier_none};
    selected_row = row;
    moved_kind = HK_TABLE_SELECTS_ROWS;
  } else if (selected_column != k_qualifier_none) {
    uint32_t column = selected_column;
    if (key == HK_TABLE_KEY_RIGHT) column = qualifier_step(column, s, m.index_2);
    else if (key == HK_TABLE_KEY_LEFT) column = qualifier_step(column, -s, m.index_2);
    if (column == selected_column) return 0;
    from = {k_qualifier_none, selected_column};
    to = {k_qualifier_none, column};
    selected_column = column;
    moved_kind = HK_TABLE_SELECTS_COLUMNS;
  } else if (qualifier_pair_is_set(selected_cell)) {
    KOT_Index_Pair cell = selected_cell;
    if (key == HK_TABLE_KEY_DOWN || key == HK_TABLE_KEY_TAB) cell.index_1 = qualifier_step(cell.index_1, s, m.index_1);
    else if (key == HK_TABLE_KEY_UP) cell.index_1 = qualifier_step(cell.index_1, -s, m.index_1);
    else if (key == HK_TABLE_KEY_RIGHT) cell.index_2 = qualifier_step(cell.index_2, s, m.index_2);
    else if (key == HK_TABLE_KEY_LEFT) cell.index_2 = qualifier_step(cell.index_2, -s, m.index_2);
    if (qualifier_pairs_equal(cell, selected_cell)) return 0;
    from = selected_cell;
    to = cell;
    selected_cell = cell;
    moved_kind = HK_TABLE_SELECTS_CELLS;
  } else {
    return 0;
  }
  // When selection_kinds includes the kind that moved, the key carries the contents along. Row 3
  // moved by a step of 5 asks the data to exchange rows 3 and 8; the rows between are not named.
  // The axis that plays no part holds k_qualifier_none.
  const bool carries = (selection_kinds & moved_kind) != 0;
  if (carries && d) {
    d->HK_start_access(HK_TABLE_ACCESS_EDIT);
    // HK_table_index takes the column first, the reverse of the pair's own order. The exchange
    // stays between the start and the end of an edit access, which must be kept paired.
    d->HK_exchange_element_at_with_element_at(HK_table_index(from.index_2, from.index_1),
                                              HK_table_index(to.index_2, to.index_1));
    d->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
  // Out of the window: scroll towards the new place without moving it.
  const KOT_Index_Pair size = grid_size();
  if (moved_kind == HK_TABLE_SELECTS_COLUMNS) {
    // k_qualifier_none means that the column is outside the shown window. The scroll goes by the
    // same step as the key, backwards if the new place lies before the first shown column.
    if (HK_shown_column_for_table_column(to.index_2) == k_qualifier_none)
      HK_scroll_by_rows_columns_moving_selection(0, to.index_2 < first_column() ? -int32_t(step) : int32_t(step), 0);
  } else if (size.index_1 && HK_shown_row_for_table_row(to.index_1) == k_qualifier_none) {
    HK_scroll_by_rows_columns_moving_selection(to.index_1 < first_row() ? -int32_t(step) : int32_t(step), 0, 0);
  }
  if (HK_Data_Table_Edit *e = edit_part()) e->HK_forget_highlight_state();
  HK_show_selection_in_edit_part();
  // Without a data move the owner's inspector follows, else the title.
  if (!(carries && d) && !HK_update_inspector(0)) HK_selection_description();
  if (carries && d) HK_selection_description();
  return carries && d ? 2 : 1;
}

void HK_Table_Event_Qualifier::HK_key_down(KOT_Event_Record *event) {
  const uint32_t c = qualifier_first_character(event);
  // Cleared first, so a key that does nothing leaves no earlier key behind for HK_key_up to match.
  last_key = 0;
  const uint32_t flags = event->get_KOT_modifier_flags();
  switch (c) {
    // Home and End are only noted and marked handled here; the scrolling itself is done in
    // HK_key_up.
    case HK_TABLE_KEY_HOME:
    case HK_TABLE_KEY_END:
      event->set_KOT_is_handled(1);
      last_key = c;
      return;
    case HK_TABLE_KEY_PAGE_UP:
    case HK_TABLE_KEY_PAGE_DOWN: {
      HK_Data_Table_Source *s = source();
      const uint32_t rows = grid_size().index_1, mrows = minimum_length().index_1;
      last_key = c;
      event->set_KOT_is_handled(1);
      if (!s) return;
      const uint32_t first = s->get_HK_first_shown_row();
      uint32_t next = first;
      // Page Up advances towards later rows, Page Down back towards 0.
      if (c == HK_TABLE_KEY_PAGE_UP) {
        // The limit keeps the last page full: with 25 rows, 10 shown and the first at 10, the sum
        // is 20 but the result is 15. The test before it keeps the difference from wrapping
        // around, and the 64-bit sum does the same for the addition.
        if (mrows >= rows) next = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(first) + rows, mrows - rows));
      } else {
        // Tested before subtracting, as an unsigned result below zero would wrap: a first row of 7
        // with 10 shown goes to 0.
        next = first > rows ? first - rows : 0;
      }
      if (next != first) {
        s->set_HK_first_shown_row(next);
        update_and_display();
      }
      return;
    }
    case HK_TABLE_KEY_DELETE:
    case HK_TABLE_KEY_FORWARD_DELETE:
      // If editing is off or the removal doesn't answer 1, last_key stays 0 and neither the table
      // nor the owner is brought up to date.
      if (edit_command_flags == 0 || HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, event) != 1) return;
      last_key = c;
      after_keyboard_change();
      return;
    case HK_TABLE_KEY_UP:
    case HK_TABLE_KEY_DOWN:
    case HK_TABLE_KEY_LEFT:
    case HK_TABLE_KEY_RIGHT:
    case HK_TABLE_KEY_TAB: {
      if (!(index_selection_kind & 0x1F)) return;
      const bool shift = flags & HK_TABLE_MODIFIER_SHIFT, option = flags & HK_TABLE_MODIFIER_OPTION;
      const uint32_t step = shift && option ? 10 : shift ? 5 : option ? 2 : 1;
      const uint32_t moved = move_selection_by_key(c, step);
      if (!moved) return;
      last_key = c;
      tell_owner_selection_changed();
      event->set_KOT_is_handled(1);
      update_and_display();
      // Only an exchange of data is told as a data change; a moved selection alone has already
      // been told to the owner above.
      if (moved == 2) tell_table_data_changed();
      return;
    }
    default: return;
  }
}

void HK_Table_Event_Qualifier::HK_key_up(KOT_Event_Record *event) {
  const uint32_t c = qualifier_first_character(event);
  HK_Data_Table_Source *s = source();
  // The release is taken only if the same key's press moved the selection, because HK_key_down
  // stores these keys in last_key in that case alone.
  if ((c == HK_TABLE_KEY_UP || c == HK_TABLE_KEY_DOWN || c == HK_TABLE_KEY_LEFT || c == HK_TABLE_KEY_RIGHT ||
       c == HK_TABLE_KEY_TAB) &&
      c == last_key && (index_selection_kind & 0x1F)) {
    event->set_KOT_is_handled(1);
  } else if (c == HK_TABLE_KEY_HOME && s) {
    event->set_KOT_is_handled(1);
    if (s->get_HK_first_shown_row() != 0) {
      s->set_HK_first_shown_row(0);
      update_and_display();
    }
  } else if (c == HK_TABLE_KEY_END && s) {
    const uint32_t rows = grid_size().index_1, mrows = minimum_length().index_1;
    event->set_KOT_is_handled(1);
    // With 25 rows and 10 shown, End makes row 15 the first. A table that fits in the window
    // doesn't scroll, which also keeps the subtraction from wrapping.
    if (mrows > rows && s->get_HK_first_shown_row() != mrows - rows) {
      s->set_HK_first_shown_row(mrows - rows);
      update_and_display();
    }
  }
  // Each release clears the noted key, whichever key it was, so one press is matched by one
  // release at most.
  last_key = 0;
}

// The follow-up that delete, cut and paste share. The table is updated before it is displayed, and
// the column type source hears of the change before the owner does. Without a controller or a
// helper the cast is given null and only the owner is told.
void HK_Table_Event_Qualifier::after_keyboard_change() {
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
  HK_Table_Data_Text *coder = table_controller ? table_controller->get_HK_table_helper() : nullptr;
  if (auto *types = dynamic_cast<HK_Data_Table_Helper *>(coder ? coder->get_HK_column_type_source() : nullptr))
    types->HK_table_data_did_change();
  tell_owner_selection_changed();
}

// The letters are matched in lower case and no modifier is tested, so it is for the caller to send
// only real key equivalents. A null event gives the character 0, which matches no letter, and the
// method returns without touching the event.
void HK_Table_Event_Qualifier::HK_key_equivalent(KOT_Event_Record *event) {
  const uint32_t c = qualifier_first_character(event);
  if (event && event->get_KOT_is_repeat()) return;
  switch (c) {
    case 'c':
      HK_copy_selection_cut(event, 0);
      return;
    case 'x':
      // The follow-up runs only if the cut answers 1; otherwise nothing is redrawn and no one is
      // told of a change. Pasting keeps to the same rule.
      if (edit_command_flags && HK_copy_selection_cut(event, 1) == 1) after_keyboard_change();
      return;
    case 'v':
      if (edit_command_flags && HK_paste_into_selection(event) == 1) after_keyboard_change();
      return;
    case 'k':
      if (edit_command_flags) HK_toggle_element_presentation();
      return;
    case 'e':
      // Marked handled only if an edit was begun, so the key stays open to others when there is
      // nothing to edit.
      if (menu_option_flags && HK_edit_selection()) event->set_KOT_is_handled(1);
      return;
    default: break;
  }
  if (c != 'a') return;
  // Pressed again with the whole table selected, the key clears the selection, provided that
  // selecting nothing is allowed. If it isn't, the second branch selects the whole table once
  // more.
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE && (index_selection_kind & HK_TABLE_SELECTS_NONE)) {
    HK_clear_selection();
    HK_selection_description();
    event->set_KOT_is_handled(1);
  } else if (index_selection_kind & HK_TABLE_SELECTS_ALL) {
    HK_select_whole_table();
    event->set_KOT_is_handled(1);
  }
  if (table_controller) table_controller->HK_display_table();
}
