// The table event qualifier's hover panel and cursor, and the column
// description panel and inspector.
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

// The edit command flag of cells past the data.
constexpr uint32_t k_qualifier_beyond_data = 0x100;

}  // namespace

// ---- Hover panel and cursor ----

void HK_Table_Event_Qualifier::HK_dismiss_hover_panel() {
  // The page layer's hit selector slot is the record of which panel is up;
  // HK_show_hover_information_event fills it and this method empties it, so a second call finds
  // nothing to dismiss.
  HK_Data_Table_Edit *e = edit_part();
  KOT_Page_Layer *page = e ? e->table_page_layer() : nullptr;
  KOT_Selector_Panel *panel = page ? page->get_KOT_hit_selector() : nullptr;
  if (!panel) return;
  // The panel must still be in hand when the manager dismisses it, so the slot is cleared
  // afterwards. It is cleared even when the page layer has no manager.
  if (KOT_Selector_Manager *manager = page->get_KOT_selector_manager_if_any()) manager->KOT_dismiss_selector(panel);
  page->set_KOT_hit_selector(nullptr);
}

// Builds a title and a text for whatever the pointer is over, stores both and puts them in the
// information panel. A return of 0 means no information applies, and hover_title and hover_text
// then keep their former values.
uint8_t HK_Table_Event_Qualifier::HK_show_hover_information_event(ZQ_Root *edit, KOT_Event_Record *event) {
  if (index_selection_kind == 0 || information_kinds == 0) return 0;
  if (table_controller) {
    // An open data or header cell editor suppresses hover information altogether.
    for (ZQ_Root *panel : {table_controller->get_HK_data_cell_editor(), table_controller->get_HK_header_cell_editor()})
      if (auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(panel))
        if (editor->get_HK_is_shown()) return 0;
  }
  HK_Data_Table_Edit *e = edit_part();
  HK_Table_Data_Source *d = data();
  const uint32_t kind = HK_hover_kind_for(edit);
  // A negative hit index means no hit and ends the call here, so the cast to unsigned below keeps
  // its value.
  if (!e || !d || kind == 0 || e->get_HK_hit_index() < 0) return 0;
  const uint32_t index = static_cast<uint32_t>(e->get_HK_hit_index());
  const KOT_Index_Pair m = maximum_length(), minimum = minimum_length();
  // Indexes count from 0 but people read them from 1: row 0 gives "1". The addition is done in 64
  // bits, so even the largest 32-bit index does not wrap to 0.
  auto number = [](uint64_t v) { return std::to_string(v + 1); };
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  std::string title;
  // Each branch needs its bit in both masks: the table must let that kind be selected and
  // information must be wanted for it.
  if ((kind == HK_TABLE_HIT_CELLS || kind == HK_TABLE_HIT_BLOCK) && (index_selection_kind & information_kinds & 1)) {
    const KOT_Index_Pair p = HK_table_index_for_cell(index);
    // Cells past the data count only where the edit flags allow them.
    const bool beyond = edit_command_flags & 1;
    // Without the beyond flag the bounds are tighter: columns stop at the minimum length, and rows
    // stop at the element count of the column itself. A column with 3 elements then shows nothing
    // for row index 3, even if its neighbour is longer.
    const uint32_t columns = beyond ? m.index_2 : minimum.index_2;
    if (p.index_2 >= columns) return 0;
    const uint32_t rows = beyond ? m.index_1 : d->HK_number_of_elements_in_column(p.index_2);
    if (p.index_1 >= rows) return 0;
    title = "Row: " + number(p.index_1);
    // A table with a single column names the row alone.
    if (m.index_2 > 1) title += " Column: " + number(p.index_2);
    const uint64_t at = HK_table_index(p.index_2, p.index_1);
    // With the beyond flag the row may lie past the end of this column, so the element is read
    // only if it exists. The column selection is opened inside the access and closed before it,
    // and the two pairs must stay nested this way.
    if (p.index_1 < d->HK_number_of_elements_in_column(p.index_2)) {
      d->HK_start_access(HK_TABLE_ACCESS_SELECT);
      d->HK_start_column_select_at_index(p.index_2);
      d->HK_copy_element_widestring(text.get(), at);
      d->HK_end_column_select();
      d->HK_end_access(HK_TABLE_ACCESS_SELECT);
    }
    // The text is empty here if the cell lies past its column's data or its element gave no text.
    // Both cases fall back to the instruction for the same table index.
    if (text->KOF_is_empty()) d->HK_copy_instruction_into_for_table_index(text.get(), at);
  } else if (kind == HK_TABLE_HIT_ROW_HEADERS && (index_selection_kind & information_kinds & HK_TABLE_SELECTS_ROWS)) {
    // Header hits count from the first shown row, so the scroll position is added: first row 20
    // and hit 3 give row 23, titled "Row: 24". The 64-bit sum keeps an overflow from slipping
    // under the bound below.
    const uint64_t row = uint64_t(first_row()) + index;
    if (row >= ((edit_command_flags & HK_TABLE_SELECTS_ROWS) ? m.index_1 : minimum.index_1)) return 0;
    title = "Row: " + number(row);
    d->HK_copy_row_title_into_at_index(text.get(), static_cast<uint32_t>(row));
  } else if (kind == HK_TABLE_HIT_COLUMN_HEADERS &&
             (index_selection_kind & information_kinds & HK_TABLE_SELECTS_COLUMNS)) {
    const uint64_t column = uint64_t(first_column()) + index;
    if (column >= ((edit_command_flags & HK_TABLE_SELECTS_COLUMNS) ? m.index_2 : minimum.index_2)) return 0;
    title = "Column: " + number(column);
    // The description wins; the column's title is used only when the description is empty.
    d->HK_copy_column_description_into_at_index(text.get(), static_cast<uint32_t>(column));
    if (text->KOF_is_empty()) d->HK_copy_column_title_into_at_index(text.get(), static_cast<uint32_t>(column));
  } else {
    return 0;
  }
  // Stored before the panel is looked up, so both values are current even if no panel can be had.
  hover_title = title;
  hover_text = text->KOF_utf8_value();
  // The page layer's information panel becomes its hover panel.
  KOT_Page_Layer *page = e->table_page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  auto *panel = manager ? dynamic_cast<KOT_Information_Selector *>(manager->KOT_selector_of_class_variant(
                              KOT_Information_Selector::get_KOT_implementation_class(), 1))
                        : nullptr;
  if (panel) {
    // The panel is recorded before it is presented so that HK_dismiss_hover_panel can find it.
    // With a null event it is filled and recorded but not presented.
    page->set_KOT_hit_selector(panel);
    if (panel->title_string) panel->title_string->KOF_set_from_utf8(hover_title);
    if (panel->message_string) panel->message_string->KOF_set_from_utf8(hover_text);
    if (event) panel->KOT_present_at_event(event);
  }
  // Reports that information was found, not that a panel is visible: the result is 1 without a
  // page layer, manager or panel too.
  return 1;
}

// The tests run from the most specific selection state to the plain hit, and the first match
// decides. A block or whole-table selection therefore overrides what the cell or header below the
// pointer would give on its own.
uint32_t HK_Table_Event_Qualifier::HK_cursor_role_for_event(KOT_Event_Record *event) {
  HK_Data_Table_Edit *e = edit_part();
  HK_Table_Data_Source *d = data();
  if (!e || !d) return KOT_CURSOR_ROLE_DEFAULT;
  const uint32_t part = e->get_HK_hit_region();
  const int32_t hit = e->get_HK_hit_index();
  const KOT_Index_Pair m = maximum_length();
  const bool over_cell = (part == HK_TABLE_HIT_CELLS || part == HK_TABLE_HIT_BLOCK) && hit >= 0;
  // Off the cells the pair is all ones, which is never below a 32-bit length and so cannot pass
  // for a real cell.
  const KOT_Index_Pair p = over_cell ? HK_table_index_for_cell(static_cast<uint32_t>(hit)) : k_qualifier_no_pair;
  const bool in_table = over_cell && p.index_1 < m.index_1 && p.index_2 < m.index_2;
  // The column's length is asked for only once in_table holds, so the data source never gets a
  // column outside the table from here.
  const bool in_data = in_table && p.index_1 < d->HK_number_of_elements_in_column(p.index_2);
  if (selection_state == HK_TABLE_SELECTION_BLOCK && over_cell && (index_selection_kind & HK_TABLE_SELECTS_BLOCKS)) {
    if (edit_command_flags & HK_TABLE_SELECTS_BLOCKS) {
      const bool shift = event && (event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_SHIFT);
      // The anchor may lie on any side of the end, so each axis is ordered first, and both edges
      // count as inside. With anchor (5, 1) and end (2, 3) the block spans 2 to 5 and 1 to 3, and
      // cell (4, 2) is inside.
      const bool inside = p.index_1 >= std::min(block_anchor.index_1, block_end.index_1) &&
                          p.index_1 <= std::max(block_anchor.index_1, block_end.index_1) &&
                          p.index_2 >= std::min(block_anchor.index_2, block_end.index_2) &&
                          p.index_2 <= std::max(block_anchor.index_2, block_end.index_2);
      // Inside the block, or anywhere over the cells with Shift held, the cursor shows selection;
      // elsewhere over the cells it shows insertion.
      return inside || shift ? KOT_CURSOR_ROLE_SELECTION : KOT_CURSOR_ROLE_INSERTION;
    }
    return in_data ? KOT_CURSOR_ROLE_SELECTION : KOT_CURSOR_ROLE_DEFAULT;
  }
  // The hit region is not looked at, so this role holds over headers as well as cells.
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE && (index_selection_kind & HK_TABLE_SELECTS_ALL))
    return KOT_CURSOR_ROLE_CONTEXTUAL_MENU;
  if (over_cell && (index_selection_kind & HK_TABLE_SELECTS_CELLS) && in_table) {
    // A cell within the table but past its column's data gets a role only if the menu or the edit
    // flags carry the beyond-data bit.
    if (!in_data && !(menu_option_flags & k_qualifier_beyond_data) && !(edit_command_flags & k_qualifier_beyond_data))
      return KOT_CURSOR_ROLE_DEFAULT;
    return (menu_option_flags & 1) ? KOT_CURSOR_ROLE_INSERTION : KOT_CURSOR_ROLE_SELECTION;
  }
  // As in the hover text, the hit is a shown position and is moved by the first shown row, in 64
  // bits, before it meets the table's length.
  if (part == HK_TABLE_HIT_ROW_HEADERS && hit >= 0 && (index_selection_kind & HK_TABLE_SELECTS_ROWS) &&
      uint64_t(first_row()) + uint32_t(hit) < m.index_1)
    return KOT_CURSOR_ROLE_SELECTION;
  if (part == HK_TABLE_HIT_COLUMN_HEADERS && hit >= 0 && (index_selection_kind & HK_TABLE_SELECTS_COLUMNS) &&
      uint64_t(first_column()) + uint32_t(hit) < m.index_2)
    return KOT_CURSOR_ROLE_SELECTION;
  return KOT_CURSOR_ROLE_DEFAULT;
}

void HK_Table_Event_Qualifier::HK_update_cursor_for_event(KOT_Event_Record *event) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (!cursors) return;
  cursors->KOT_set_cursor_or_arrow(cursors->KOT_cursor_for_role(HK_cursor_role_for_event(event)));
}

// Fits the table's frame to its bounds and passes both rectangles on to the cell editors. The call
// reports itself handled even if there is no table or controller.
uint8_t HK_Table_Event_Qualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                             KOT_Rectangle to) {
  HK_Data_Table *t = table();
  if (t && t->source_part && t->bounds_part) {
    // The grid size must be taken before the frame changes, or there would be nothing to compare.
    // The selection is shown again only when the number of rows or columns really differs.
    const KOT_Index_Pair before = grid_size();
    t->source_part->HK_set_frame(t->bounds_part->bounds.reference);
    if (t->draw_part) t->draw_part->HK_pull_source_data();
    const KOT_Index_Pair after = grid_size();
    if (!qualifier_pairs_equal(before, after)) HK_show_selection_in_edit_part();
  }
  if (table_controller) {
    for (ZQ_Root *panel : {table_controller->get_HK_data_cell_editor(), table_controller->get_HK_header_cell_editor()})
      if (auto *follower = dynamic_cast<KOT_Public_Resize_Handler *>(panel))
        follower->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  }
  return KOT_PUBLIC_RESIZE_HANDLED;
}

// ---- Column description panel and inspector ----

void HK_Table_Description_Client::KOT_data_entered(ZQ_Root *panel) {
  // The three callbacks pass the panel on to the qualifier; with no qualifier set they do nothing.
  if (qualifier) qualifier->HK_enter_data_replace(panel);
}
void HK_Table_Description_Client::KOT_data_inserted(ZQ_Root *panel) {
  if (qualifier) qualifier->HK_enter_data_insert(panel);
}
void HK_Table_Description_Client::KOT_data_cancelled(ZQ_Root *panel) {
  if (qualifier) qualifier->HK_enter_data_cancel(panel);
}

// Makes the column the sole selection and opens the panel for its description. The selection
// changes first, so it stays changed even if no panel is found.
void HK_Table_Event_Qualifier::HK_edit_description_of_column_event(uint32_t column, KOT_Event_Record *event) {
  selected_cell = block_anchor = block_end = k_qualifier_no_pair;
  selected_row = selected_column = k_qualifier_none;
  // HK_enter_data_replace reads this later to learn which column to write; the panel itself does
  // not carry the column.
  described_column = column;
  selection_state = HK_TABLE_SELECTION_DESCRIBED_COLUMN;
  HK_Data_Table_Edit *e = edit_part();
  KOT_Page_Layer *page = e ? e->table_page_layer() : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  ZQ_Class *cls = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  auto *panel = manager && cls ? dynamic_cast<KOT_Enter_Data_Selector *>(
                                     manager->KOT_selector_of_class_variant(cls, HK_TABLE_DESCRIPTION_PANEL_VARIANT))
                               : nullptr;
  if (!panel) return;
  // The client is made on first use and serves later calls too.
  if (!description_client) {
    description_client = static_cast<HK_Table_Description_Client *>((new HK_Table_Description_Client)->KOF_init());
    description_client->qualifier = this;
  }
  panel->set_KOT_completion_target(description_client);
  // Text left in the panel is removed first, so without a data source the entry field is empty
  // rather than showing another column's description.
  for (KOF_Widestring *text : {panel->title_string, panel->message_string, panel->data_string})
    if (text) text->KOF_remove_all_elements();
  if (HK_Table_Data_Source *d = data())
    if (panel->data_string) d->HK_copy_column_description_into_at_index(panel->data_string, column);
  // The labels are updated after the strings are set and before the panel appears.
  panel->KOT_update_labels();
  panel->KOT_present_anchored_at_event(event);
}

// Writes the panel's text to the column noted when the panel was opened. If no column is noted, or
// the panel, its text or the data source is missing, the table is left alone.
void HK_Table_Event_Qualifier::HK_enter_data_replace(ZQ_Root *panel_object) {
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(panel_object);
  HK_Table_Data_Source *d = data();
  if (described_column == k_qualifier_none || !panel || !panel->data_string || !d) return;
  d->HK_start_access(HK_TABLE_ACCESS_EDIT);
  d->HK_replace_column_description_at_index_with(described_column, panel->data_string);
  d->HK_end_access(HK_TABLE_ACCESS_EDIT);
}

// The panel's Insert and Cancel leave the table as it is.
void HK_Table_Event_Qualifier::HK_enter_data_insert(ZQ_Root *) {}
void HK_Table_Event_Qualifier::HK_enter_data_cancel(ZQ_Root *) {}

// A nonzero flag asks to bring the table into the inspector; zero only refreshes an inspector that
// already shows this owner. The result is 0 when nothing was done.
uint8_t HK_Table_Event_Qualifier::HK_update_inspector(uint8_t flag) {
  if (!owner) return 0;
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  auto *inspector = document ? dynamic_cast<KOT_Inspector_Controller *>(document->KOTN_inspector_controller(t))
                             : nullptr;
  if (!inspector) return 0;
  ZQ_Root *inspected = inspector->get_KOT_current_editor();
  // If the owner is inspected already there is nothing to switch, and the result is 0; otherwise
  // the edit part's own result is returned.
  if (flag) return inspected != owner && t->edit_part ? t->edit_part->KOT_show_in_inspector(inspector) : 0;
  if (inspected != owner) return 0;
  // Past the check above, inspected equals owner, which was tested for null at the start, so it
  // can be messaged directly. An editor without this selector is skipped, yet the result is still
  // 1.
  if (inspected->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls")))
    inspected->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
  return 1;
}

// Follows controller, helper and column type source to whoever listens for data changes. A missing
// link turns the rest of the chain null, so the call ends quietly without a listener.
void HK_Table_Event_Qualifier::tell_table_data_changed() {
  auto *coder = table_controller ? dynamic_cast<HK_Table_Data_Text *>(table_controller->get_HK_table_helper()) : nullptr;
  HK_Column_Type_Source_Interface *types = coder ? coder->get_HK_column_type_source() : nullptr;
  if (auto *listener = dynamic_cast<HK_Table_Owner_Protocol *>(types)) listener->HK_table_data_did_change();
}
