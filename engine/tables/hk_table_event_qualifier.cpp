// The table event qualifier: the controller and cell-editor interfaces'
// reports, the qualifier's parts and sizes, conversions between points and
// cells, the selection and scrolling. Its event handling is in
// hk_table_event_qualifier_events.cpp, the hover panel, cursor and column
// description panel in hk_table_event_qualifier_panels.cpp.
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/parts/hk_event_qualifier_interface.h"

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
#include "engine/tables/hk_table_event_qualifier_internal.h"

#include <algorithm>
#include <cmath>

// ---- What the qualifier's files share ----

void qualifier_report(const char *selector, const ZQ_Root *object, const char *note) {
  // The object may be null: the cell-editor interfaces below pass none, so their reports carry
  // just the selector name and the note.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                object, KOF_note(note));
}

// A pair counts as set when both halves are, so a half-filled pair such as {k_qualifier_none, 0}
// reads as unset. HK_edit_part_table_index relies on this for its "no cell" answer.
bool qualifier_pair_is_set(KOT_Index_Pair p) { return p.index_1 != k_qualifier_none && p.index_2 != k_qualifier_none; }

bool qualifier_pairs_equal(KOT_Index_Pair a, KOT_Index_Pair b) {
  return a.index_1 == b.index_1 && a.index_2 == b.index_2;
}

// Takes the field by reference and leaves it null, so a second call does nothing and the start
// methods, which test their field, can arm a new timer.
void qualifier_drop_timer(KOT_Timer_Source *&timer) {
  if (!timer) return;
  timer->KOF_invalidate();
  // The timer may be firing this very tick: it goes at the end of the pass.
  timer->KOF_autorelease();
  timer = nullptr;
}

// Moves an index by a signed step and keeps it inside 0 to limit - 1. With limit 10, 8 stepped by
// 5 gives 9, and 2 stepped by -5 gives 0. An unset index stays unset, so callers can step all
// their selection fields without testing which of them is in use.
uint32_t qualifier_step(uint32_t value, int64_t step, uint32_t limit) {
  if (value == k_qualifier_none) return value;
  // The sum is made in 64 bits because a negative step on an unsigned 32-bit value would wrap
  // round to a huge index.
  int64_t v = int64_t(value) + step;
  // An empty range has to leave before the clamp, whose upper bound would otherwise be -1, below
  // its lower bound.
  if (limit == 0) return 0;
  v = std::clamp<int64_t>(v, 0, int64_t(limit) - 1);
  return static_cast<uint32_t>(v);
}

namespace {

// The timers' intervals as run-loop time values.
constexpr KOF_Time_Value k_qualifier_press_interval = {0, 800000000};

// One eightieth of the press interval. This timer repeats, while the press timer fires once.
constexpr KOF_Time_Value k_qualifier_scroll_interval = {0, 10000000};

}  // namespace

// ---- The controller interface ----

HK_Data_Table *HK_Table_Controller_Interface::get_HK_table_graphic() {
  // The default bodies in this interface report the call and return null or nothing, so a
  // controller overrides the ones it supports. The cast finds the ZQ_Root side of the concrete
  // object for the report and gives null if it has none.
  qualifier_report("get_HK_table_graphic", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
void HK_Table_Controller_Interface::HK_update_table() {
  qualifier_report("HK_update_table", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
void HK_Table_Controller_Interface::HK_display_table() {
  qualifier_report("HK_display_table", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
// Callers have to be ready for null here, as with the other editor getters, since a controller
// without an editor falls through to this body.
ZQ_Root *HK_Table_Controller_Interface::HK_acquire_data_cell_editor() {
  qualifier_report("HK_acquire_data_cell_editor", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
ZQ_Root *HK_Table_Controller_Interface::get_HK_data_cell_editor() {
  qualifier_report("get_HK_data_cell_editor", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
ZQ_Root *HK_Table_Controller_Interface::get_HK_header_cell_editor() {
  qualifier_report("get_HK_header_cell_editor", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
void HK_Table_Controller_Interface::HK_attach_layer_event_qualifier() {
  qualifier_report("HK_attach_layer_event_qualifier", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}

// The editor interfaces follow the same pattern as the controller's, but name no object in their
// reports.
void HK_Table_Cell_Editor_Interface::set_HK_edited_cell_index(uint32_t) {
  qualifier_report("set_HK_edited_cell_index:", nullptr, "Cell editor method called.");
}
void HK_Table_Cell_Editor_Interface::HK_will_begin_cell_editing() {
  qualifier_report("HK_will_begin_cell_editing", nullptr, "Cell editor method called.");
}
void HK_Table_Cell_Editor_Interface::HK_load_edited_cell() {
  qualifier_report("HK_load_edited_cell", nullptr, "Cell editor method called.");
}
// The default answer is "not shown", so a caller that tests this first sees no editor to deal
// with.
uint8_t HK_Table_Cell_Editor_Interface::get_HK_is_shown() const {
  qualifier_report("get_HK_is_shown", nullptr, "Cell editor method called.");
  return 0;
}
void HK_Table_Cell_Editor_Interface::HK_dismiss_if_shown() {
  qualifier_report("HK_dismiss_if_shown", nullptr, "Cell editor method called.");
}

uint8_t HK_Cell_Editor_Interface::get_HK_is_editing() {
  qualifier_report("get_HK_is_editing", nullptr, "Cell editor method called.");
  return 0;
}
void HK_Cell_Editor_Interface::HK_end_cell_editing() {
  qualifier_report("HK_end_cell_editing", nullptr, "Cell editor method called.");
}
void HK_Cell_Editor_Interface::set_HK_table_view(ZQ_Root *) {
  qualifier_report("set_HK_table_view:", nullptr, "Cell editor method called.");
}

// Not a reporting stub: it works for any controller that overrides get_HK_table_graphic. The path
// is table, source part, data, and a null table or a source part of another class ends it with
// null.
HK_Table_Data_Source *HK_Table_Controller_Interface::get_HK_table_data() {
  HK_Data_Table *t = get_HK_table_graphic();
  auto *s = t ? dynamic_cast<HK_Data_Table_Source *>(t->source_part) : nullptr;
  return s ? s->get_HK_table_data() : nullptr;
}
// Without data the type is HK_COLUMN_TYPE_NONE, the same value a caller can test for instead of
// checking the data itself. The column is a table index and its range is left to the data source.
uint32_t HK_Table_Controller_Interface::HK_column_type_for_index(uint32_t column) {
  HK_Table_Data_Source *d = get_HK_table_data();
  return d ? d->HK_column_type_at_index(column) : HK_COLUMN_TYPE_NONE;
}
ZQ_Root *HK_Table_Controller_Interface::get_HK_control_behavior() {
  qualifier_report("get_HK_control_behavior", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
void HK_Table_Controller_Interface::set_HK_data_cell_editor(ZQ_Root *) {
  qualifier_report("set_HK_data_cell_editor:", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
void HK_Table_Controller_Interface::set_HK_header_cell_editor(ZQ_Root *) {
  qualifier_report("set_HK_header_cell_editor:", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
void HK_Table_Controller_Interface::HK_show_table_help(ZQ_Root *) {
  qualifier_report("HK_show_table_help:", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
HK_Table_Data_Text *HK_Table_Controller_Interface::get_HK_table_helper() {
  qualifier_report("get_HK_table_helper", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
ZQ_Root *HK_Table_Controller_Interface::get_HK_file_transfer() {
  qualifier_report("get_HK_file_transfer", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
ZQ_Root *HK_Table_Controller_Interface::HK_acquire_header_cell_editor() {
  qualifier_report("HK_acquire_header_cell_editor", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
void HK_Table_Controller_Interface::HK_set_shown_column_count(uint32_t) {
  qualifier_report("HK_set_shown_column_count:", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}

// ---- Qualifier: parts and sizes ----

HK_Table_Event_Qualifier *HK_Table_Event_Qualifier::HK_init_with_public_graphic(
    HK_Table_Controller_Interface *controller) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  // Stored without a retain, and the destructor has no matching release. The controller has to
  // stay alive for as long as this field points at it, because nearly every method here reaches
  // the table through it.
  table_controller = controller;
  return this;
}

// The timers go first because they hold this object as their target and may run on own_driver,
// which is released last. Dropping them also releases drag_event, through HK_stop_auto_scroll.
HK_Table_Event_Qualifier::~HK_Table_Event_Qualifier() {
  HK_drop_timers();
  // The client may outlive this release if something else still holds it, so its pointer back to
  // the qualifier is cleared first.
  if (description_client) description_client->qualifier = nullptr;
  ZQ_RELEASE(description_client);
  ZQ_RELEASE(context_menu);
  ZQ_RELEASE(shared_value_record);
  ZQ_RELEASE(table_formula);
  ZQ_RELEASE(own_driver);
}

// The driver is looked up again on each call, so a table that gains a document later starts its
// next timers on the document's loop. Callers get a borrowed pointer and must not release it.
KOT_Run_Loop_Driver *HK_Table_Event_Qualifier::timer_driver() {
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  if (auto *driver = document ? dynamic_cast<KOT_Run_Loop_Driver *>(document->get_KOT_event_loop()) : nullptr)
    return driver;
  // A table shown without a document runs its timers on this thread's loop.
  if (!own_driver) own_driver = (new KOT_Run_Loop_Driver)->KOF_init();
  // Made once and kept until the destructor, so later timers share the same driver.
  return own_driver;
}

// Null for a table that has no edit part or no document.
ZQ_Root *HK_Table_Event_Qualifier::document_cursor_set() const {
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  return document ? document->get_KOT_cursor_set() : nullptr;
}

// This and the accessors below cache nothing. They walk from the controller every time, so a
// replaced table or part is picked up at once, and each passes a missing link on as null or zero.
HK_Data_Table *HK_Table_Event_Qualifier::table() const {
  return table_controller ? table_controller->get_HK_table_graphic() : nullptr;
}
// The cast also gives null when the source part is of some other class, so callers need just the
// one null test.
HK_Data_Table_Source *HK_Table_Event_Qualifier::source() const {
  HK_Data_Table *t = table();
  return t ? dynamic_cast<HK_Data_Table_Source *>(t->source_part) : nullptr;
}
HK_Data_Table_Edit *HK_Table_Event_Qualifier::edit_part() const {
  HK_Data_Table *t = table();
  return t ? dynamic_cast<HK_Data_Table_Edit *>(t->edit_part) : nullptr;
}
HK_Table_Data_Source *HK_Table_Event_Qualifier::data() const {
  HK_Data_Table_Source *s = source();
  return s ? s->get_HK_table_data() : nullptr;
}
HK_Table_Group_Cells *HK_Table_Event_Qualifier::header_cells() const {
  HK_Data_Table *t = table();
  auto *draw = t ? dynamic_cast<HK_Data_Table_Draw *>(t->draw_part) : nullptr;
  return draw ? draw->get_HK_header_cells() : nullptr;
}
// In every pair here index_1 is the row side and index_2 the column side. This is the size of the
// shown grid, not of the table. Without a grid it is {0, 0}, which the conversions test before
// they divide or clamp.
KOT_Index_Pair HK_Table_Event_Qualifier::grid_size() const {
  HK_Data_Table_Source *s = source();
  HK_Cell_Grid *grid = s ? s->get_HK_layout_cells() : nullptr;
  return grid ? KOT_Index_Pair{grid->get_HK_row_count(), grid->get_HK_column_count()} : KOT_Index_Pair{0, 0};
}
// The first shown row and column are the offset between table indices and shown indices: table
// index = shown index + first.
uint32_t HK_Table_Event_Qualifier::first_row() const {
  HK_Data_Table_Source *s = source();
  return s ? s->get_HK_first_shown_row() : 0;
}
uint32_t HK_Table_Event_Qualifier::first_column() const {
  HK_Data_Table_Source *s = source();
  return s ? s->get_HK_first_shown_column() : 0;
}
// The data packs both counts into one 64-bit value, taken apart with the table-index helpers. The
// counts serve as exclusive limits: a row is valid while it is less than index_1.
KOT_Index_Pair HK_Table_Event_Qualifier::maximum_length() const {
  HK_Table_Data_Source *d = data();
  const uint64_t m = d ? d->get_HK_maximum_table_length() : 0;
  return {HK_table_index_row(m), HK_table_index_column(m)};
}
KOT_Index_Pair HK_Table_Event_Qualifier::minimum_length() const {
  HK_Table_Data_Source *d = data();
  const uint64_t m = d ? d->get_HK_minimum_table_length() : 0;
  return {HK_table_index_row(m), HK_table_index_column(m)};
}

void HK_Table_Event_Qualifier::HK_install_in_edit_part() {
  // A table whose index selection is off gets no qualifier in its layer, and its cursor_set is
  // left untouched.
  if (index_selection_kind == 0) return;
  HK_Data_Table *t = table();
  KOT_Graphic_Master *holder = t ? t->owner_graphic : nullptr;
  if (auto *layer_edit = holder ? dynamic_cast<HK_Layer_Edit *>(holder->edit_part) : nullptr)
    layer_edit->set_HK_event_qualifier(this);
  // Taken even when the owner graphic has no layer edit part, since the document is found through
  // the table's own edit part.
  cursor_set = document_cursor_set();
}

// ---- Conversions ----

KOT_Index_Pair HK_Table_Event_Qualifier::HK_table_index_for_cell(uint32_t cell) {
  // Cells are numbered down each column, then on to the next, so the remainder by the row count is
  // the row and the quotient the column. With 4 shown rows, first row 10 and first column 2, cell
  // 6 becomes row 6 % 4 + 10 = 12 and column 6 / 4 + 2 = 3. The cell number is not checked against
  // the grid, so callers pass one that lies in it.
  const KOT_Index_Pair size = grid_size();
  // Guards the division below. A grid with no rows has no cells to name.
  if (size.index_1 == 0) return k_qualifier_no_pair;
  return {cell % size.index_1 + first_row(), cell / size.index_1 + first_column()};
}

// Each half is converted on its own, so a cell whose row is shown and whose column is not comes
// back half set. Test the result with qualifier_pair_is_set before using it.
KOT_Index_Pair HK_Table_Event_Qualifier::HK_shown_index_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair size = grid_size();
  if (size.index_1 == 0 || size.index_2 == 0) return k_qualifier_no_pair;
  return {HK_shown_row_for_table_row(index.index_1), HK_shown_column_for_table_column(index.index_2)};
}

// Unlike the exact conversion, an index outside the grid is moved to the nearest edge. With first
// row 10 and 5 shown rows, row 7 gives 0, row 12 gives 2 and row 20 gives 4. This lets a block
// that runs off the grid be drawn up to its edge.
KOT_Index_Pair HK_Table_Event_Qualifier::HK_clamped_shown_index_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair size = grid_size();
  // The lambda relies on this test: with a count of zero its count - 1 would wrap.
  if (size.index_1 == 0 || size.index_2 == 0) return k_qualifier_no_pair;
  auto clamp = [](uint32_t value, uint32_t first, uint32_t count) -> uint32_t {
    if (value < first) return 0;
    return uint64_t(value) - first >= count ? count - 1 : value - first;
  };
  return {clamp(index.index_1, first_row(), size.index_1), clamp(index.index_2, first_column(), size.index_2)};
}

uint32_t HK_Table_Event_Qualifier::HK_shown_row_for_table_row(uint32_t row) {
  const uint32_t rows = grid_size().index_1, first = first_row();
  // The test against first comes before the subtraction, which would wrap for a row above the
  // grid. With first row 10 and 5 shown rows, row 12 gives 2, while rows 9 and 15 give
  // k_qualifier_none.
  return row != k_qualifier_none && row >= first && row - first < rows ? row - first : k_qualifier_none;
}

uint32_t HK_Table_Event_Qualifier::HK_shown_column_for_table_column(uint32_t column) {
  const uint32_t columns = grid_size().index_2, first = first_column();
  return column != k_qualifier_none && column >= first && column - first < columns ? column - first : k_qualifier_none;
}

// The inverse of HK_table_index_for_cell for shown cells. With 4 shown rows, first row 10 and
// first column 2, index {12, 3} is shown at {2, 1}, which is cell 1 * 4 + 2 = 6. A cell scrolled
// out of view has no number.
uint32_t HK_Table_Event_Qualifier::HK_cell_number_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair shown = HK_shown_index_for_table_index(index);
  if (!qualifier_pair_is_set(shown)) return k_qualifier_none;
  return shown.index_2 * grid_size().index_1 + shown.index_1;
}

uint32_t HK_Table_Event_Qualifier::HK_selected_cell_number() { return HK_cell_number_for_table_index(selected_cell); }

uint8_t HK_Table_Event_Qualifier::HK_selected_cell_is_shown() {
  return qualifier_pair_is_set(selected_cell) && HK_selected_cell_number() != k_qualifier_none;
}

// Tests whether the block and the grid overlap, so one shared row and column is enough. A block
// over rows 3 to 8 meets a grid of 5 rows starting at 8, because 8 >= 8 and 3 < 13. The corners
// may come in either order, as a drag can run up or left, hence the min and max.
uint8_t HK_Table_Event_Qualifier::HK_block_is_shown() {
  if (!qualifier_pair_is_set(block_anchor) || !qualifier_pair_is_set(block_end)) return 0;
  const KOT_Index_Pair size = grid_size();
  const uint64_t r0 = std::min(block_anchor.index_1, block_end.index_1);
  const uint64_t r1 = std::max(block_anchor.index_1, block_end.index_1);
  const uint64_t c0 = std::min(block_anchor.index_2, block_end.index_2);
  const uint64_t c1 = std::max(block_anchor.index_2, block_end.index_2);
  // Held in 64 bits so that adding the grid size to the first index cannot wrap.
  const uint64_t fr = first_row(), fc = first_column();
  return r1 >= fr && r0 < fr + size.index_1 && c1 >= fc && c0 < fc + size.index_2 ? 1 : 0;
}

// ---- Selection ----

void HK_Table_Event_Qualifier::clear_picks() {
  // selected_cell and selection_state are left alone on purpose: callers set the cell before or
  // after this call and would lose it otherwise.
  block_anchor = block_end = k_qualifier_no_pair;
  selected_row = selected_column = described_column = k_qualifier_none;
}

void HK_Table_Event_Qualifier::HK_select_index(uint32_t index) {
  if (index_selection_kind == 0) return;
  // A row (cell) past the table's maximum length selects nothing.
  const KOT_Index_Pair m = maximum_length();
  // The index is a row number, so it is checked against the row count. A table with no columns has
  // nothing to select in any row.
  if (index == k_qualifier_none || index >= m.index_1 || m.index_2 == 0) {
    HK_clear_selection();
  } else {
    clear_picks();
    // The same index means the cell in the first column or the whole row: index 4 selects cell {4,
    // 0} or row 4. The comparison is for equality, so a kind that combines cells with other bits
    // takes the row branch.
    if (index_selection_kind == HK_TABLE_SELECTS_CELLS) {
      selected_cell = {index, 0};
      selection_state = HK_TABLE_SELECTION_CELL;
    } else {
      selected_cell = k_qualifier_no_pair;
      selected_row = index;
      selection_state = HK_TABLE_SELECTION_ROW;
    }
    HK_show_selection_in_edit_part();
  }
  HK_selection_description();
}

// A valid index leaves selection_state as it was, yet both calls that follow read it, so the state
// has to be set before this is called. An unset or out-of-range index clears the selection and
// resets the state.
void HK_Table_Event_Qualifier::HK_select_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair m = maximum_length();
  if (qualifier_pair_is_set(index) && index.index_1 < m.index_1 && index.index_2 < m.index_2) {
    selected_cell = index;
    clear_picks();
    HK_show_selection_in_edit_part();
  } else {
    HK_clear_selection();
  }
  HK_selection_description();
}

// Moves the selected cell by a signed distance. Only mode 1 shows the move and renews the title;
// with other modes the fields change and the caller has to refresh the display.
void HK_Table_Event_Qualifier::HK_move_table_selection_columns_mode(int32_t rows, int32_t columns, uint32_t mode) {
  if (!qualifier_pair_is_set(selected_cell)) return;
  const auto moved = [](uint32_t value, int32_t step) {
    // The upper bound is one below k_qualifier_none, so a moved index can never turn into the
    // "unset" mark. The table's own length is not applied here.
    return static_cast<uint32_t>(std::clamp<int64_t>(int64_t(value) + step, 0, int64_t(k_qualifier_none) - 1));
  };
  selected_cell = {moved(selected_cell.index_1, rows), moved(selected_cell.index_2, columns)};
  clear_picks();
  if (mode != 1) return;
  HK_show_selection_in_edit_part();
  if (table_controller) table_controller->HK_display_table();
  HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_select_cell_number(uint32_t cell) {
  // The number refers to the grid as it is scrolled now, so it has to be converted before anything
  // changes the first shown row or column.
  selected_cell = HK_table_index_for_cell(cell);
  HK_show_selection_in_edit_part();
  if (table_controller) table_controller->HK_display_table();
}

// Reads the saved hit, which is the copy that lasts after HK_show_selection_in_edit_part resets
// and refills the current one. A hit elsewhere than on the cells gives a half-set pair, which
// counts as unset.
KOT_Index_Pair HK_Table_Event_Qualifier::HK_edit_part_table_index() {
  HK_Data_Table_Edit *e = edit_part();
  if (!e || e->get_HK_saved_hit_region() != HK_TABLE_HIT_CELLS || e->get_HK_saved_hit_index() < 0)
    return {k_qualifier_none, 0};
  return HK_table_index_for_cell(static_cast<uint32_t>(e->get_HK_saved_hit_index()));
}

// Resets the fields, the saved hit and the header colors, but neither redraws the table nor renews
// the title. The selecting methods call HK_selection_description afterwards for that.
void HK_Table_Event_Qualifier::HK_clear_selection() {
  selection_state = HK_TABLE_SELECTION_NONE;
  selected_cell = k_qualifier_no_pair;
  clear_picks();
  if (HK_Data_Table_Edit *e = edit_part()) {
    e->HK_forget_highlight_state();
    e->set_HK_saved_hit_region(HK_TABLE_HIT_NONE);
    e->set_HK_saved_hit_index(-1);
    if (HK_Table_Group_Cells *cells = header_cells()) cells->HK_color_all_cells(e->get_HK_cell_color());
  }
}

// This selection is shown by coloring the header cells, not through a hit index.
// HK_show_selection_in_edit_part leaves early in this state, so the coloring stays until another
// state is set.
void HK_Table_Event_Qualifier::HK_select_whole_table() {
  selection_state = HK_TABLE_SELECTION_WHOLE_TABLE;
  if (HK_Data_Table_Edit *e = edit_part()) {
    e->set_HK_saved_hit_region(HK_TABLE_HIT_WHOLE_TABLE);
    e->set_HK_saved_hit_index(-1);
    e->HK_forget_highlight_state();
    if (HK_Table_Group_Cells *cells = header_cells()) cells->HK_color_all_cells(e->get_HK_highlight_color());
  }
  HK_selection_description();
}

// Translates the selection from table indices into the edit part's shown indices. It has to run
// again after a scroll or a change of selection, as the shown index of the same cell then differs.
// The first field set wins, in the order block, cell, row, column.
void HK_Table_Event_Qualifier::HK_show_selection_in_edit_part() {
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE) return;
  HK_Data_Table_Edit *e = edit_part();
  HK_Data_Table *t = table();
  if (!e || !t) return;
  e->set_HK_hit_index(-1);
  e->set_HK_hit_region(HK_TABLE_HIT_NONE);
  e->HK_forget_highlight_state();
  // Once a block has an end it takes the place of the other fields, even when it is scrolled out
  // of view; the region then stays HK_TABLE_HIT_NONE instead of falling back to the selected cell.
  if (qualifier_pair_is_set(block_end)) {
    if (HK_block_is_shown()) {
      e->set_HK_hit_region(HK_TABLE_HIT_BLOCK);
      // Clamped because the block may reach past the grid: rows 3 to 20 over shown rows 10 to 14
      // become the range 0 to 4.
      e->set_HK_range_start(HK_clamped_shown_index_for_table_index(block_anchor));
      e->set_HK_range_end(HK_clamped_shown_index_for_table_index(block_end));
    }
  } else if (qualifier_pair_is_set(selected_cell)) {
    const uint32_t cell = HK_selected_cell_number();
    // A cell out of view clears the hit but not selected_cell, so the highlight returns when the
    // cell is scrolled back and this method runs again.
    e->set_HK_hit_region(cell != k_qualifier_none ? HK_TABLE_HIT_CELLS : HK_TABLE_HIT_NONE);
    e->set_HK_hit_index(cell != k_qualifier_none ? static_cast<int32_t>(cell) : -1);
  } else if (selected_row != k_qualifier_none) {
    const uint32_t shown = HK_shown_row_for_table_row(selected_row);
    e->set_HK_hit_region(shown != k_qualifier_none ? HK_TABLE_HIT_ROW_HEADERS : HK_TABLE_HIT_NONE);
    e->set_HK_hit_index(shown != k_qualifier_none ? static_cast<int32_t>(shown) : -1);
  } else if (selected_column != k_qualifier_none) {
    const uint32_t shown = HK_shown_column_for_table_column(selected_column);
    e->set_HK_hit_region(shown != k_qualifier_none ? HK_TABLE_HIT_COLUMN_HEADERS : HK_TABLE_HIT_NONE);
    e->set_HK_hit_index(shown != k_qualifier_none ? static_cast<int32_t>(shown) : -1);
  }
  // The saved copies are what the highlight pass reads.
  e->set_HK_saved_hit_region(e->get_HK_hit_region());
  e->set_HK_saved_hit_index(e->get_HK_hit_index());
  if (HK_Table_Group_Cells *cells = header_cells()) {
    // Both marks are cleared first, since the branches below set one, both or neither, and an old
    // mark would otherwise remain.
    cells->set_HK_marked_row(k_qualifier_none);
    cells->set_HK_marked_column(k_qualifier_none);
    const KOT_Index_Pair m = maximum_length();
    // The marks take table indices, not shown ones. A direction with a single row or column gets
    // no mark, as there is nothing to tell apart. The kinds tested here are selection_kinds, a
    // separate field from index_selection_kind.
    if (qualifier_pair_is_set(selected_cell) && (selection_kinds & HK_TABLE_SELECTS_CELLS)) {
      if (m.index_1 > 1) cells->set_HK_marked_row(selected_cell.index_1);
      if (m.index_2 > 1) cells->set_HK_marked_column(selected_cell.index_2);
    } else if (selected_row != k_qualifier_none && (selection_kinds & HK_TABLE_SELECTS_ROWS)) {
      if (m.index_1 > 1) cells->set_HK_marked_row(selected_row);
    } else if (selected_column != k_qualifier_none && (selection_kinds & HK_TABLE_SELECTS_COLUMNS)) {
      if (m.index_2 > 1) cells->set_HK_marked_column(selected_column);
    }
    cells->HK_refresh_header_texts();
  }
  // The source part goes first, so that the draw part pulls data that is already up to date.
  if (t->source_part) t->source_part->HK_update_geometry();
  if (t->draw_part) t->draw_part->HK_pull_source_data();
}

// Builds the title and, despite returning nothing, may also fill in selected_cell, selected_row or
// selected_column from the saved hit.
void HK_Table_Event_Qualifier::HK_selection_description() {
  uint32_t state = selection_state;
  HK_Data_Table_Edit *e = edit_part();
  if (state == HK_TABLE_SELECTION_FROM_HIT) {
    // The hit region is used directly as a selection state, so the two sets of constants have to
    // keep matching values. Only the local state changes; selection_state keeps
    // HK_TABLE_SELECTION_FROM_HIT. The selection fields are cleared so that the cases below refill
    // them from the hit.
    state = e ? e->get_HK_saved_hit_region() : HK_TABLE_SELECTION_NONE;
    selected_cell = k_qualifier_no_pair;
    selected_row = selected_column = k_qualifier_none;
  }
  const int32_t hit = e ? e->get_HK_saved_hit_index() : -1;
  // Indices count from 0 and titles from 1. The 64-bit parameter keeps the addition from wrapping
  // at the top of the 32-bit range.
  auto n = [](uint64_t v) { return std::to_string(v + 1); };
  switch (state) {
    case HK_TABLE_SELECTION_NONE:
    case HK_TABLE_SELECTION_WHOLE_TABLE:
      selection_title = "Table";
      selection_title_enabled = (index_selection_kind & HK_TABLE_SELECTS_ALL) != 0;
      break;
    case HK_TABLE_SELECTION_CELL:
      if (!qualifier_pair_is_set(selected_cell) && hit >= 0) selected_cell = HK_table_index_for_cell(uint32_t(hit));
      selection_title = "Cell " + n(selected_cell.index_1) + ", " + n(selected_cell.index_2);
      selection_title_enabled = (index_selection_kind & HK_TABLE_SELECTS_CELLS) != 0;
      break;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      // A header hit counts from the first shown row, so the offset is added: hit 3 with first row
      // 10 is row 13, titled "Row 14". The column case works the same way.
      if (selected_row == k_qualifier_none && hit >= 0) selected_row = first_row() + uint32_t(hit);
      selection_title = "Row " + n(selected_row);
      selection_title_enabled = (index_selection_kind & HK_TABLE_SELECTS_ROWS) != 0;
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      if (selected_column == k_qualifier_none && hit >= 0) selected_column = first_column() + uint32_t(hit);
      selection_title = "Column " + n(selected_column);
      selection_title_enabled = (index_selection_kind & HK_TABLE_SELECTS_COLUMNS) != 0;
      break;
    case HK_TABLE_SELECTION_BLOCK: {
      const uint64_t r1 = std::min(block_anchor.index_1, block_end.index_1);
      const uint64_t r2 = std::max(block_anchor.index_1, block_end.index_1);
      const uint64_t c1 = std::min(block_anchor.index_2, block_end.index_2);
      const uint64_t c2 = std::max(block_anchor.index_2, block_end.index_2);
      const KOT_Index_Pair m = minimum_length();
      // A block that starts at row 0 and reaches the last row of the minimum length is titled as
      // whole columns: with 20 rows, rows 0 to 19 of columns 2 to 4 read "Columns 3 - 5". A
      // minimum of 0 rows accepts any end row. This test comes before the one for rows, so a block
      // over the entire table is named by its columns.
      if (r1 == 0 && (m.index_1 == 0 || r2 + 1 >= m.index_1))
        selection_title = c1 == c2 ? "Column " + n(c2) : "Columns " + n(c1) + " - " + n(c2);
      else if (c1 == 0 && (m.index_2 == 0 || c2 + 1 >= m.index_2))
        selection_title = r1 == r2 ? "Row " + n(r2) : "Rows " + n(r1) + " - " + n(r2);
      else if (maximum_length().index_2 == 1)
        selection_title = "Cells " + n(r1) + " - " + n(r2);
      else
        selection_title = "Cells " + n(r1) + ", " + n(c1) + " - " + n(r2) + ", " + n(c2);
      selection_title_enabled = (index_selection_kind & HK_TABLE_SELECTS_BLOCKS) != 0;
      break;
    }
    default:
      selection_title = "None";
      selection_title_enabled = 0;
      break;
  }
}

// ---- Scrolling ----

uint8_t HK_Table_Event_Qualifier::HK_scroll_by_rows_columns_moving_selection(int32_t rows, int32_t columns,
                                                                               uint8_t moving) {
  // Returns 1 only if the first shown row or column changed, in which case the table has been
  // updated and displayed.
  HK_Data_Table_Source *s = source();
  if (!s) return 0;
  const KOT_Index_Pair m = maximum_length(), size = grid_size();
  // Signed 64-bit sums let a negative step go below zero, where the max brings it back to the
  // first row.
  int64_t a = std::max<int64_t>(0, int64_t(s->get_HK_first_shown_row()) + rows);
  int64_t b = std::max<int64_t>(0, int64_t(s->get_HK_first_shown_column()) + columns);
  if (moving) {
    // block_anchor is not stepped, so a block grows from its fixed corner while the grid scrolls
    // under a drag. This happens before the limits are applied, so the end of the block can go on
    // to the table's edge after the grid itself has stopped and the method returns 0.
    block_end = {qualifier_step(block_end.index_1, rows, m.index_1), qualifier_step(block_end.index_2, columns, m.index_2)};
    selected_cell = {qualifier_step(selected_cell.index_1, rows, m.index_1),
                     qualifier_step(selected_cell.index_2, columns, m.index_2)};
    selected_row = qualifier_step(selected_row, rows, m.index_1);
    selected_column = qualifier_step(selected_column, columns, m.index_2);
  }
  // Keeps the last page full: with 100 rows and 20 shown, a start of 95 is pulled back to 80. A
  // table shorter than the grid starts at 0, which also avoids a negative start.
  if (a + size.index_1 > int64_t(m.index_1)) a = m.index_1 < size.index_1 ? 0 : int64_t(m.index_1) - size.index_1;
  if (b + size.index_2 > int64_t(m.index_2)) b = m.index_2 < size.index_2 ? 0 : int64_t(m.index_2) - size.index_2;
  if (a == s->get_HK_first_shown_row() && b == s->get_HK_first_shown_column()) return 0;
  s->set_HK_first_shown_row(static_cast<uint32_t>(a));
  s->set_HK_first_shown_column(static_cast<uint32_t>(b));
  update_and_display();
  return 1;
}

void HK_Table_Event_Qualifier::update_and_display() {
  if (!table_controller) return;
  // The update comes first so that the display shows the new scroll position.
  table_controller->HK_update_table();
  table_controller->HK_display_table();
}

// May be called again while scrolling: the running timer is kept, the direction changes and the
// speed starts over because the tick count is reset. drag_event has to be set as well, or the
// first tick stops the timer.
void HK_Table_Event_Qualifier::HK_start_auto_scroll_rows_columns(int32_t rows, int32_t columns) {
  scroll_row_direction = rows;
  scroll_column_direction = columns;
  scroll_ticks = 0;
  if (!scroll_timer)
    if (KOT_Run_Loop_Driver *driver = timer_driver())
      scroll_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
          k_qualifier_scroll_interval, this, ZQ_SEL("HK_auto_scroll_tick:"), nullptr, 1);
}

// Also lets go of drag_event, so a later auto-scroll needs a new event before it starts.
void HK_Table_Event_Qualifier::HK_stop_auto_scroll() {
  scroll_row_direction = scroll_column_direction = 0;
  scroll_ticks = 0;
  qualifier_drop_timer(scroll_timer);
  ZQ_RELEASE(drag_event);
}

void HK_Table_Event_Qualifier::HK_start_press_timer() {
  // A press already being timed keeps its first deadline; another call does not extend it.
  if (press_timer) return;
  if (KOT_Run_Loop_Driver *driver = timer_driver())
    press_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
        k_qualifier_press_interval, this, ZQ_SEL("HK_press_timer_fired:"), nullptr, 0);
}

// With the field cleared before the menu opens, HK_start_press_timer can arm a new timer for a
// later press.
void HK_Table_Event_Qualifier::HK_press_timer_fired(ZQ_Root *) {
  // The one-shot timer ends with this firing; its field goes first.
  qualifier_drop_timer(press_timer);
  HK_pop_up_context_menu(nullptr);
}

void HK_Table_Event_Qualifier::HK_drop_timers() {
  qualifier_drop_timer(press_timer);
  HK_stop_auto_scroll();
}

void HK_Table_Event_Qualifier::HK_control_did_begin_panel(ZQ_Root *popup) {
  ZQ_Root *behaviour = nullptr;
  // Several controls may report their panels here, so the popup is accepted only if it is the
  // behavior of selection_control. The getter is sent by name, and a control that does not answer
  // ends the method.
  if (!popup || !KOT_send_for(selection_control, "get_HK_control_behavior", '@', &behaviour) || behaviour != popup)
    return;
  // Old items go before the menu is built, or they would pile up each time the panel opens. A
  // popup without this selector is simply filled.
  if (popup->KOF_responds_to_selector(ZQ_SEL("HK_remove_all_items")))
    popup->KOF_perform_selector_with_arguments(ZQ_SEL("HK_remove_all_items"), "v", nullptr, nullptr);
  HK_build_table_context_menu(popup);
}

void HK_Table_Event_Qualifier::HK_auto_scroll_tick(ZQ_Root *) {
  if (!drag_event || (scroll_row_direction == 0 && scroll_column_direction == 0)) {
    // Without a drag to follow the timer stops.
    qualifier_drop_timer(scroll_timer);
    scroll_ticks = 0;
    return;
  }
  // The speed grows by one row or column every ten ticks: ticks 0 to 9 move by 1, ticks 10 to 19
  // by 2, and tick 25 by 3. The direction supplies the sign.
  const int32_t speed = static_cast<int32_t>(scroll_ticks / 10) + 1;
  HK_Table_Data_Source *d = data();
  // Columns scroll only when they are laid out side by side. In other fits, or without data, the
  // column step is 0 and only rows move.
  const bool side_by_side = d && d->get_HK_columns_fit_type() == HK_COLUMNS_FIT_SIDE_BY_SIDE;
  // The last argument moves the selection along with the grid, so the block follows the drag.
  HK_scroll_by_rows_columns_moving_selection(speed * scroll_row_direction,
                                             side_by_side ? speed * scroll_column_direction : 0, 1);
  ++scroll_ticks;
}

extern "C" void HK_table_event_qualifier_class_setup(int32_t phase) {
  // Both classes are recorded in phase 1 only; calls for other phases do nothing.
  if (phase != 1) return;
  HK_Table_Event_Qualifier::KOF_class_record();
  HK_Table_Description_Client::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Event_Qualifier, HK_Event_Qualifier_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Description_Client, KOT_Enter_Data_Client, {}, {})
