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

namespace {

constexpr uint32_t k_qualifier_none = 0xFFFFFFFFu;
// Deselecting in the layer command set.
constexpr uint32_t k_qualifier_deselect = 2;
// The codes the graph and other entries let through without a report.
constexpr uint32_t k_qualifier_graph_pass = 101;
constexpr uint32_t k_qualifier_graph_did_pass = 10101;

void qualifier_report(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                object, KOF_note(note));
}

// The support address the trap report names: the user default, else the
// built-in one.
std::string qualifier_support_address() {
  ZQ_Ref<KOF_String> key(KOF_new_string(KOT_SUPPORT_ADDRESS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  return value && value->length ? KOF_text(value) : std::string(KOT_DEFAULT_SUPPORT_ADDRESS);
}

void qualifier_trap_report(const char *selector, const ZQ_Root *object) {
  const std::string note = "Trap qualifier method called, please report to " + qualifier_support_address() + "\n";
  qualifier_report(selector, object, note.c_str());
}

bool qualifier_pair_is_set(KOT_Index_Pair p) { return p.index_1 != k_qualifier_none && p.index_2 != k_qualifier_none; }
bool qualifier_pairs_equal(KOT_Index_Pair a, KOT_Index_Pair b) {
  return a.index_1 == b.index_1 && a.index_2 == b.index_2;
}
constexpr KOT_Index_Pair k_qualifier_no_pair{k_qualifier_none, k_qualifier_none};

// The timers' intervals as run-loop time values.
constexpr KOF_Time_Value k_qualifier_press_interval = {0, 800000000};
constexpr KOF_Time_Value k_qualifier_scroll_interval = {0, 10000000};
// The key codes of the two Shift keys.
constexpr uint32_t k_qualifier_left_shift_code = 56;
constexpr uint32_t k_qualifier_right_shift_code = 60;
// The edit command flag of cells past the data.
constexpr uint32_t k_qualifier_beyond_data = 0x100;

void qualifier_drop_timer(KOT_Timer_Source *&timer) {
  if (!timer) return;
  timer->KOF_invalidate();
  // The timer may be firing this very tick: it goes at the end of the pass.
  timer->KOF_autorelease();
  timer = nullptr;
}

uint32_t qualifier_first_character(KOT_Event_Record *event) {
  KOF_Widestring *chars = event ? event->characters : nullptr;
  return chars && chars->get_KOF_length() ? chars->KOF_widestring_element_at_index(0) : 0;
}

// Adds a signed step to a part, clamped to 0 … limit - 1; none stays none.
uint32_t qualifier_step(uint32_t value, int64_t step, uint32_t limit) {
  if (value == k_qualifier_none) return value;
  int64_t v = int64_t(value) + step;
  if (limit == 0) return 0;
  v = std::clamp<int64_t>(v, 0, int64_t(limit) - 1);
  return static_cast<uint32_t>(v);
}

}  // namespace

// ---- The controller interface ----

HK_Data_Table *HK_Table_Controller_Interface::get_HK_table_graphic() {
  qualifier_report("get_HK_table_graphic", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
  return nullptr;
}
void HK_Table_Controller_Interface::HK_update_table() {
  qualifier_report("HK_update_table", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
void HK_Table_Controller_Interface::HK_display_table() {
  qualifier_report("HK_display_table", dynamic_cast<const ZQ_Root *>(this), "Table controller method called.");
}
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

void HK_Table_Cell_Editor_Interface::set_HK_edited_cell_index(uint32_t) {
  qualifier_report("set_HK_edited_cell_index:", nullptr, "Cell editor method called.");
}
void HK_Table_Cell_Editor_Interface::HK_will_begin_cell_editing() {
  qualifier_report("HK_will_begin_cell_editing", nullptr, "Cell editor method called.");
}
void HK_Table_Cell_Editor_Interface::HK_load_edited_cell() {
  qualifier_report("HK_load_edited_cell", nullptr, "Cell editor method called.");
}
uint8_t HK_Table_Cell_Editor_Interface::get_HK_is_shown() const {
  qualifier_report("get_HK_is_shown", nullptr, "Cell editor method called.");
  return 0;
}
void HK_Table_Cell_Editor_Interface::HK_dismiss_if_shown() {
  qualifier_report("HK_dismiss_if_shown", nullptr, "Cell editor method called.");
}

// The table view's names, until a qualifier takes them on.
uint32_t HK_Table_Event_Qualifier_Interface::get_HK_edit_command_flags() {
  qualifier_report("get_HK_edit_command_flags", nullptr, "Provided by the table event qualifier.");
  return 0;
}
void HK_Table_Event_Qualifier_Interface::HK_select_index(uint32_t) {
  qualifier_report("HK_select_index:", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::HK_select_table() {
  qualifier_report("HK_select_table", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::HK_select_none() {
  qualifier_report("HK_select_none", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::HK_selection_description() {
  qualifier_report("HK_selection_description", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::set_HK_selection_kind(uint32_t) {
  qualifier_report("set_HK_selection_kind:", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::HK_update_selection_display() {
  qualifier_report("HK_update_selection_display", nullptr, "Provided by the table event qualifier.");
}
void HK_Table_Event_Qualifier_Interface::set_HK_selection_menu(ZQ_Root *) {
  qualifier_report("set_HK_selection_menu:", nullptr, "Provided by the table event qualifier.");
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

HK_Table_Data_Source *HK_Table_Controller_Interface::get_HK_table_data() {
  HK_Data_Table *t = get_HK_table_graphic();
  auto *s = t ? dynamic_cast<HK_Data_Table_Source *>(t->source_part) : nullptr;
  return s ? s->get_HK_table_data() : nullptr;
}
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
  table_controller = controller;
  return this;
}

HK_Table_Event_Qualifier::~HK_Table_Event_Qualifier() {
  HK_drop_timers();
  if (description_client) description_client->qualifier = nullptr;
  ZQ_RELEASE(description_client);
  ZQ_RELEASE(context_menu);
  ZQ_RELEASE(shared_value_record);
  ZQ_RELEASE(table_formula);
  ZQ_RELEASE(own_driver);
}

KOT_Run_Loop_Driver *HK_Table_Event_Qualifier::timer_driver() {
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  if (auto *driver = document ? dynamic_cast<KOT_Run_Loop_Driver *>(document->get_KOT_event_loop()) : nullptr)
    return driver;
  // A table shown without a document runs its timers on this thread's loop.
  if (!own_driver) own_driver = (new KOT_Run_Loop_Driver)->KOF_init();
  return own_driver;
}

ZQ_Root *HK_Table_Event_Qualifier::document_cursor_set() const {
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  return document ? document->get_KOT_cursor_set() : nullptr;
}

HK_Data_Table *HK_Table_Event_Qualifier::table() const {
  return table_controller ? table_controller->get_HK_table_graphic() : nullptr;
}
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
KOT_Index_Pair HK_Table_Event_Qualifier::grid_size() const {
  HK_Data_Table_Source *s = source();
  HK_Cell_Grid *grid = s ? s->get_HK_layout_cells() : nullptr;
  return grid ? KOT_Index_Pair{grid->get_HK_row_count(), grid->get_HK_column_count()} : KOT_Index_Pair{0, 0};
}
uint32_t HK_Table_Event_Qualifier::first_row() const {
  HK_Data_Table_Source *s = source();
  return s ? s->get_HK_first_shown_row() : 0;
}
uint32_t HK_Table_Event_Qualifier::first_column() const {
  HK_Data_Table_Source *s = source();
  return s ? s->get_HK_first_shown_column() : 0;
}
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
  if (index_selection_kind == 0) return;
  HK_Data_Table *t = table();
  KOT_Graphic_Master *holder = t ? t->owner_graphic : nullptr;
  if (auto *layer_edit = holder ? dynamic_cast<HK_Layer_Edit *>(holder->edit_part) : nullptr)
    layer_edit->set_HK_event_qualifier(this);
  cursor_set = document_cursor_set();
}

// ---- Conversions ----

KOT_Index_Pair HK_Table_Event_Qualifier::HK_table_index_for_cell(uint32_t cell) {
  const KOT_Index_Pair size = grid_size();
  if (size.index_1 == 0) return k_qualifier_no_pair;
  return {cell % size.index_1 + first_row(), cell / size.index_1 + first_column()};
}

KOT_Index_Pair HK_Table_Event_Qualifier::HK_shown_index_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair size = grid_size();
  if (size.index_1 == 0 || size.index_2 == 0) return k_qualifier_no_pair;
  return {HK_shown_row_for_table_row(index.index_1), HK_shown_column_for_table_column(index.index_2)};
}

KOT_Index_Pair HK_Table_Event_Qualifier::HK_clamped_shown_index_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair size = grid_size();
  if (size.index_1 == 0 || size.index_2 == 0) return k_qualifier_no_pair;
  auto clamp = [](uint32_t value, uint32_t first, uint32_t count) -> uint32_t {
    if (value < first) return 0;
    return uint64_t(value) - first >= count ? count - 1 : value - first;
  };
  return {clamp(index.index_1, first_row(), size.index_1), clamp(index.index_2, first_column(), size.index_2)};
}

uint32_t HK_Table_Event_Qualifier::HK_shown_row_for_table_row(uint32_t row) {
  const uint32_t rows = grid_size().index_1, first = first_row();
  return row != k_qualifier_none && row >= first && row - first < rows ? row - first : k_qualifier_none;
}

uint32_t HK_Table_Event_Qualifier::HK_shown_column_for_table_column(uint32_t column) {
  const uint32_t columns = grid_size().index_2, first = first_column();
  return column != k_qualifier_none && column >= first && column - first < columns ? column - first : k_qualifier_none;
}

uint32_t HK_Table_Event_Qualifier::HK_cell_number_for_table_index(KOT_Index_Pair index) {
  const KOT_Index_Pair shown = HK_shown_index_for_table_index(index);
  if (!qualifier_pair_is_set(shown)) return k_qualifier_none;
  return shown.index_2 * grid_size().index_1 + shown.index_1;
}

uint32_t HK_Table_Event_Qualifier::HK_selected_cell_number() { return HK_cell_number_for_table_index(selected_cell); }

uint8_t HK_Table_Event_Qualifier::HK_selected_cell_is_shown() {
  return qualifier_pair_is_set(selected_cell) && HK_selected_cell_number() != k_qualifier_none;
}

uint8_t HK_Table_Event_Qualifier::HK_block_is_shown() {
  if (!qualifier_pair_is_set(block_anchor) || !qualifier_pair_is_set(block_end)) return 0;
  const KOT_Index_Pair size = grid_size();
  const uint64_t r0 = std::min(block_anchor.index_1, block_end.index_1);
  const uint64_t r1 = std::max(block_anchor.index_1, block_end.index_1);
  const uint64_t c0 = std::min(block_anchor.index_2, block_end.index_2);
  const uint64_t c1 = std::max(block_anchor.index_2, block_end.index_2);
  const uint64_t fr = first_row(), fc = first_column();
  return r1 >= fr && r0 < fr + size.index_1 && c1 >= fc && c0 < fc + size.index_2 ? 1 : 0;
}

// ---- Selection ----

void HK_Table_Event_Qualifier::clear_picks() {
  block_anchor = block_end = k_qualifier_no_pair;
  selected_row = selected_column = described_column = k_qualifier_none;
}

void HK_Table_Event_Qualifier::HK_select_index(uint32_t index) {
  if (index_selection_kind == 0) return;
  // A row (cell) past the table's maximum length selects nothing.
  const KOT_Index_Pair m = maximum_length();
  if (index == k_qualifier_none || index >= m.index_1 || m.index_2 == 0) {
    HK_clear_selection();
  } else {
    clear_picks();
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

void HK_Table_Event_Qualifier::HK_move_table_selection_columns_mode(int32_t rows, int32_t columns, uint32_t mode) {
  if (!qualifier_pair_is_set(selected_cell)) return;
  const auto moved = [](uint32_t value, int32_t step) {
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
  selected_cell = HK_table_index_for_cell(cell);
  HK_show_selection_in_edit_part();
  if (table_controller) table_controller->HK_display_table();
}

KOT_Index_Pair HK_Table_Event_Qualifier::HK_edit_part_table_index() {
  HK_Data_Table_Edit *e = edit_part();
  if (!e || e->get_HK_saved_hit_region() != HK_TABLE_HIT_CELLS || e->get_HK_saved_hit_index() < 0)
    return {k_qualifier_none, 0};
  return HK_table_index_for_cell(static_cast<uint32_t>(e->get_HK_saved_hit_index()));
}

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

void HK_Table_Event_Qualifier::HK_show_selection_in_edit_part() {
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE) return;
  HK_Data_Table_Edit *e = edit_part();
  HK_Data_Table *t = table();
  if (!e || !t) return;
  e->set_HK_hit_index(-1);
  e->set_HK_hit_region(HK_TABLE_HIT_NONE);
  e->HK_forget_highlight_state();
  if (qualifier_pair_is_set(block_end)) {
    if (HK_block_is_shown()) {
      e->set_HK_hit_region(HK_TABLE_HIT_BLOCK);
      e->set_HK_range_start(HK_clamped_shown_index_for_table_index(block_anchor));
      e->set_HK_range_end(HK_clamped_shown_index_for_table_index(block_end));
    }
  } else if (qualifier_pair_is_set(selected_cell)) {
    const uint32_t cell = HK_selected_cell_number();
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
    cells->set_HK_marked_row(k_qualifier_none);
    cells->set_HK_marked_column(k_qualifier_none);
    const KOT_Index_Pair m = maximum_length();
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
  if (t->source_part) t->source_part->HK_update_geometry();
  if (t->draw_part) t->draw_part->HK_pull_source_data();
}

void HK_Table_Event_Qualifier::HK_selection_description() {
  uint32_t state = selection_state;
  HK_Data_Table_Edit *e = edit_part();
  if (state == HK_TABLE_SELECTION_FROM_HIT) {
    state = e ? e->get_HK_saved_hit_region() : HK_TABLE_SELECTION_NONE;
    selected_cell = k_qualifier_no_pair;
    selected_row = selected_column = k_qualifier_none;
  }
  const int32_t hit = e ? e->get_HK_saved_hit_index() : -1;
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
  HK_Data_Table_Source *s = source();
  if (!s) return 0;
  const KOT_Index_Pair m = maximum_length(), size = grid_size();
  int64_t a = std::max<int64_t>(0, int64_t(s->get_HK_first_shown_row()) + rows);
  int64_t b = std::max<int64_t>(0, int64_t(s->get_HK_first_shown_column()) + columns);
  if (moving) {
    block_end = {qualifier_step(block_end.index_1, rows, m.index_1), qualifier_step(block_end.index_2, columns, m.index_2)};
    selected_cell = {qualifier_step(selected_cell.index_1, rows, m.index_1),
                     qualifier_step(selected_cell.index_2, columns, m.index_2)};
    selected_row = qualifier_step(selected_row, rows, m.index_1);
    selected_column = qualifier_step(selected_column, columns, m.index_2);
  }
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
  table_controller->HK_update_table();
  table_controller->HK_display_table();
}

void HK_Table_Event_Qualifier::HK_start_auto_scroll_rows_columns(int32_t rows, int32_t columns) {
  scroll_row_direction = rows;
  scroll_column_direction = columns;
  scroll_ticks = 0;
  if (!scroll_timer)
    if (KOT_Run_Loop_Driver *driver = timer_driver())
      scroll_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
          k_qualifier_scroll_interval, this, ZQ_SEL("HK_auto_scroll_tick:"), nullptr, 1);
}

void HK_Table_Event_Qualifier::HK_stop_auto_scroll() {
  scroll_row_direction = scroll_column_direction = 0;
  scroll_ticks = 0;
  qualifier_drop_timer(scroll_timer);
  ZQ_RELEASE(drag_event);
}

void HK_Table_Event_Qualifier::HK_start_press_timer() {
  if (press_timer) return;
  if (KOT_Run_Loop_Driver *driver = timer_driver())
    press_timer = driver->KOT_add_timer_interval_target_action_argument_repeats(
        k_qualifier_press_interval, this, ZQ_SEL("HK_press_timer_fired:"), nullptr, 0);
}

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
  if (!popup || !KOT_send_for(selection_control, "get_HK_control_behavior", '@', &behaviour) || behaviour != popup)
    return;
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
  const int32_t speed = static_cast<int32_t>(scroll_ticks / 10) + 1;
  HK_Table_Data_Source *d = data();
  const bool side_by_side = d && d->get_HK_columns_fit_type() == HK_COLUMNS_FIT_SIDE_BY_SIDE;
  HK_scroll_by_rows_columns_moving_selection(speed * scroll_row_direction,
                                             side_by_side ? speed * scroll_column_direction : 0, 1);
  ++scroll_ticks;
}

// ---- Events ----

uint8_t HK_Table_Event_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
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
    case HK_QUALIFIER_MOUSE_MOVED: HK_mouse_moved_with_edit_event(edit, record); break;
    case HK_QUALIFIER_SCROLL_WHEEL:
      if (record) {
        // After a scroll the hover panel is offered again.
        const uint32_t before = first_row();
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
    case HK_QUALIFIER_VIEW_ACTIVATED: cursor_set = document_cursor_set(); break;
    case HK_QUALIFIER_VIEW_DEACTIVATED: cursor_set = nullptr; break;
    case HK_QUALIFIER_FLAGS_CHANGED:
      if (record && !record->get_KOT_is_repeat() &&
          (record->key_code == k_qualifier_left_shift_code || record->key_code == k_qualifier_right_shift_code))
        HK_update_cursor_for_event(record);
      break;
    default: break;
  }
  return 0;
}

void HK_Table_Event_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
void HK_Table_Event_Qualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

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

uint8_t HK_Table_Event_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t number) {
  if (number == HK_LAYER_COMMAND_SELECT_ALL && (index_selection_kind & HK_TABLE_SELECTS_ALL)) {
    HK_select_whole_table();
  } else if (number == k_qualifier_deselect) {
    if (index_selection_kind & HK_TABLE_SELECTS_ALL) {
      HK_clear_selection();
      HK_selection_description();
    }
    HK_reset_pointer_state(nullptr);
  }
  return 0;
}

void HK_Table_Event_Qualifier::tell_owner_selection_changed() {
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_table_selection_did_change(this);
}

void HK_Table_Event_Qualifier::note_hover_row(uint32_t row) {
  if (!hover_tracking || row == hover_row) return;
  hover_row = row;
  ZQ_Selector told = ZQ_SEL("HK_table_did_change_hover:");
  if (owner && owner->KOF_responds_to_selector(told)) owner->KOF_perform_selector_with_object(told, this);
}

void HK_Table_Event_Qualifier::HK_mouse_down_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event) {
  if (index_selection_kind == 0) return;
  event->set_KOT_is_handled(2);
  is_dragging = 0;
  down_location = event->get_KOT_location();
  HK_dismiss_hover_panel();
  cell_edit_armed = 0;
  auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(edit);
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  const uint8_t hit = layer_edit ? layer_edit->HK_hit_test_event(event) : 0;
  if (e) e->KOT_save_hit_results();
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
  if (layer_edit->get_HK_hit_graphic() != t) return;
  const uint32_t shift = event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_SHIFT;
  const int32_t index = e->get_HK_saved_hit_index();
  const KOT_Index_Pair m = maximum_length(), minimum = minimum_length();
  switch (e->get_HK_saved_hit_region()) {
    case HK_TABLE_HIT_CELLS:
    case HK_TABLE_HIT_BLOCK: {
      if (!(index_selection_kind & HK_TABLE_SELECTS_CELLS) || index < 0) break;
      const KOT_Index_Pair p = HK_table_index_for_cell(static_cast<uint32_t>(index));
      selected_row = selected_column = described_column = k_qualifier_none;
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
          widen(block_anchor.index_1, block_end.index_1, p.index_1);
          widen(block_anchor.index_2, block_end.index_2, p.index_2);
        } else {
          block_anchor = qualifier_pair_is_set(selected_cell) ? selected_cell : p;
          block_end = p;
          selected_cell = k_qualifier_no_pair;
        }
        HK_show_selection_in_edit_part();
        break;
      }
      const bool inside = block && p.index_1 >= std::min(block_anchor.index_1, block_end.index_1) &&
                          p.index_1 <= std::max(block_anchor.index_1, block_end.index_1) &&
                          p.index_2 >= std::min(block_anchor.index_2, block_end.index_2) &&
                          p.index_2 <= std::max(block_anchor.index_2, block_end.index_2);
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
      const uint32_t row = first_row() + static_cast<uint32_t>(index);
      if (shift && minimum.index_2 > 0) {
        if (!qualifier_pair_is_set(block_end)) {
          selection_state = HK_TABLE_SELECTION_BLOCK;
          const uint32_t from = selected_row != k_qualifier_none ? selected_row : row;
          selected_cell = k_qualifier_no_pair;
          selected_row = selected_column = k_qualifier_none;
          block_anchor = {from, 0};
          block_end = {row, minimum.index_2 - 1};
        } else {
          const uint32_t r0 = std::min({block_anchor.index_1, block_end.index_1, row});
          const uint32_t r1 = std::max({block_anchor.index_1, block_end.index_1, row});
          block_anchor = {r0, 0};
          block_end = {r1, minimum.index_2 - 1};
        }
      } else {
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
      if (!shift && (event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_OPTION)) {
        HK_edit_description_of_column_event(column, event);
        HK_show_selection_in_edit_part();
        break;
      }
      if (shift && minimum.index_1 > 0) {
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
  if (selection_state != HK_TABLE_SELECTION_NONE && !right_click) HK_start_press_timer();
  tell_owner_selection_changed();
  if (table_controller) table_controller->HK_display_table();
  if (selection_state != HK_TABLE_SELECTION_NONE && right_click) HK_pop_up_context_menu(nullptr);
}

void HK_Table_Event_Qualifier::HK_mouse_up_with_edit_event(ZQ_Root *, KOT_Event_Record *event) {
  event->set_KOT_is_handled(1);
  is_dragging = 0;
  HK_drop_timers();
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE || HK_context_menu_is_open()) return;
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
  if (kind == HK_TABLE_HIT_BLOCK || qualifier_pair_is_set(block_end)) {
    // A remaining block collapses into its end cell.
    if (qualifier_pair_is_set(block_end)) {
      selected_cell = block_end;
      block_anchor = block_end = k_qualifier_no_pair;
      selection_state = HK_TABLE_SELECTION_CELL;
    }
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
  if (p.index_1 >= m.index_1 || p.index_2 >= m.index_2) return;
  auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller->HK_acquire_data_cell_editor());
  if (!editor) return;
  editor->set_HK_edited_cell_index(cell);
  editor->HK_will_begin_cell_editing();
  editor->HK_load_edited_cell();
}

void HK_Table_Event_Qualifier::HK_mouse_dragged_with_edit_event(ZQ_Root *edit, KOT_Event_Record *event) {
  if (!(index_selection_kind & HK_TABLE_SELECTS_BLOCKS)) return;
  event->set_KOT_is_handled(1);
  const KOT_Point p = event->get_KOT_location();
  if (!is_dragging && std::abs(p.x - down_location.x) < 1.0 && std::abs(p.y - down_location.y) < 1.0) return;
  is_dragging = 1;
  HK_close_context_menu();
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
    const double left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    const double top = std::min(lo.y, hi.y), bottom = std::max(lo.y, hi.y);
    const int32_t columns = p.x < left ? -1 : p.x > right ? 1 : 0;
    const int32_t rows = p.y > bottom ? 1 : p.y < top ? -1 : 0;
    drag_event = (new KOT_Event_Record)->KOT_init_with_record(event);
    HK_start_auto_scroll_rows_columns(rows, columns);
    return;
  }
  if (layer_edit->get_HK_hit_graphic() != t) return;
  layer_edit->KOT_save_hit_results();
  const int32_t index = e->get_HK_saved_hit_index();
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
  const bool hit = event && layer_edit && t && e && layer_edit->HK_hit_test_event(event) &&
                   layer_edit->get_HK_hit_graphic() == t;
  auto set_current = [&](KOT_Index_Pair cell) {
    if (qualifier_pairs_equal(cell, current_cell)) return;
    current_cell = cell;
    if (table_controller) table_controller->HK_display_table();
    if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_table_current_cell_did_change(this);
  };
  if (hit && HK_hover_kind_for(edit) != 0) {
    if (!HK_show_hover_information_event(edit, event)) HK_dismiss_hover_panel();
    HK_update_cursor_for_event(event);
  } else {
    HK_dismiss_hover_panel();
  }
  if (!hit) {
    if (qualifier_pair_is_set(current_cell)) set_current(k_qualifier_no_pair);
    note_hover_row(k_qualifier_none);
    HK_reset_pointer_state(event);
    return;
  }
  const int32_t index = e->get_HK_hit_index();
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
  if (event->delta_y != 0)
    rows = (event->delta_y < 0 ? 1 : -1) * (shift ? 5 : 1);
  else if (event->delta_x != 0)
    rows = event->delta_x < 0 ? 5 : -5;
  if (rows) HK_scroll_by_rows_columns_moving_selection(rows, 0, 0);
  event->set_KOT_is_handled(1);
}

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
  const bool carries = (selection_kinds & moved_kind) != 0;
  if (carries && d) {
    d->HK_start_access(HK_TABLE_ACCESS_EDIT);
    d->HK_exchange_element_at_with_element_at(HK_table_index(from.index_2, from.index_1),
                                              HK_table_index(to.index_2, to.index_1));
    d->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
  // Out of the window: scroll towards the new place without moving it.
  const KOT_Index_Pair size = grid_size();
  if (moved_kind == HK_TABLE_SELECTS_COLUMNS) {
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
  last_key = 0;
  const uint32_t flags = event->get_KOT_modifier_flags();
  switch (c) {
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
        if (mrows >= rows) next = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(first) + rows, mrows - rows));
      } else {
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
      if (moved == 2) tell_table_data_changed();
      return;
    }
    default: return;
  }
}

void HK_Table_Event_Qualifier::HK_key_up(KOT_Event_Record *event) {
  const uint32_t c = qualifier_first_character(event);
  HK_Data_Table_Source *s = source();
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
    if (mrows > rows && s->get_HK_first_shown_row() != mrows - rows) {
      s->set_HK_first_shown_row(mrows - rows);
      update_and_display();
    }
  }
  last_key = 0;
}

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

void HK_Table_Event_Qualifier::HK_key_equivalent(KOT_Event_Record *event) {
  const uint32_t c = qualifier_first_character(event);
  if (event && event->get_KOT_is_repeat()) return;
  switch (c) {
    case 'c':
      HK_copy_selection_cut(event, 0);
      return;
    case 'x':
      if (edit_command_flags && HK_copy_selection_cut(event, 1) == 1) after_keyboard_change();
      return;
    case 'v':
      if (edit_command_flags && HK_paste_into_selection(event) == 1) after_keyboard_change();
      return;
    case 'k':
      if (edit_command_flags) HK_toggle_element_presentation();
      return;
    case 'e':
      if (menu_option_flags && HK_edit_selection()) event->set_KOT_is_handled(1);
      return;
    default: break;
  }
  if (c != 'a') return;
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

// ---- Hover panel and cursor ----

void HK_Table_Event_Qualifier::HK_dismiss_hover_panel() {
  HK_Data_Table_Edit *e = edit_part();
  KOT_Page_Layer *page = e ? e->table_page_layer() : nullptr;
  KOT_Selector_Panel *panel = page ? page->get_KOT_hit_selector() : nullptr;
  if (!panel) return;
  if (KOT_Selector_Manager *manager = page->get_KOT_selector_manager_if_any()) manager->KOT_dismiss_selector(panel);
  page->set_KOT_hit_selector(nullptr);
}

uint8_t HK_Table_Event_Qualifier::HK_show_hover_information_event(ZQ_Root *edit, KOT_Event_Record *event) {
  if (index_selection_kind == 0 || information_kinds == 0) return 0;
  if (table_controller) {
    for (ZQ_Root *panel : {table_controller->get_HK_data_cell_editor(), table_controller->get_HK_header_cell_editor()})
      if (auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(panel))
        if (editor->get_HK_is_shown()) return 0;
  }
  HK_Data_Table_Edit *e = edit_part();
  HK_Table_Data_Source *d = data();
  const uint32_t kind = HK_hover_kind_for(edit);
  if (!e || !d || kind == 0 || e->get_HK_hit_index() < 0) return 0;
  const uint32_t index = static_cast<uint32_t>(e->get_HK_hit_index());
  const KOT_Index_Pair m = maximum_length(), minimum = minimum_length();
  auto number = [](uint64_t v) { return std::to_string(v + 1); };
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  std::string title;
  if ((kind == HK_TABLE_HIT_CELLS || kind == HK_TABLE_HIT_BLOCK) && (index_selection_kind & information_kinds & 1)) {
    const KOT_Index_Pair p = HK_table_index_for_cell(index);
    // Cells past the data count only where the edit flags allow them.
    const bool beyond = edit_command_flags & 1;
    const uint32_t columns = beyond ? m.index_2 : minimum.index_2;
    if (p.index_2 >= columns) return 0;
    const uint32_t rows = beyond ? m.index_1 : d->HK_number_of_elements_in_column(p.index_2);
    if (p.index_1 >= rows) return 0;
    title = "Row: " + number(p.index_1);
    if (m.index_2 > 1) title += " Column: " + number(p.index_2);
    const uint64_t at = HK_table_index(p.index_2, p.index_1);
    if (p.index_1 < d->HK_number_of_elements_in_column(p.index_2)) {
      d->HK_start_access(HK_TABLE_ACCESS_SELECT);
      d->HK_start_column_select_at_index(p.index_2);
      d->HK_copy_element_widestring(text.get(), at);
      d->HK_end_column_select();
      d->HK_end_access(HK_TABLE_ACCESS_SELECT);
    }
    if (text->KOF_is_empty()) d->HK_copy_instruction_into_for_table_index(text.get(), at);
  } else if (kind == HK_TABLE_HIT_ROW_HEADERS && (index_selection_kind & information_kinds & HK_TABLE_SELECTS_ROWS)) {
    const uint64_t row = uint64_t(first_row()) + index;
    if (row >= ((edit_command_flags & HK_TABLE_SELECTS_ROWS) ? m.index_1 : minimum.index_1)) return 0;
    title = "Row: " + number(row);
    d->HK_copy_row_title_into_at_index(text.get(), static_cast<uint32_t>(row));
  } else if (kind == HK_TABLE_HIT_COLUMN_HEADERS &&
             (index_selection_kind & information_kinds & HK_TABLE_SELECTS_COLUMNS)) {
    const uint64_t column = uint64_t(first_column()) + index;
    if (column >= ((edit_command_flags & HK_TABLE_SELECTS_COLUMNS) ? m.index_2 : minimum.index_2)) return 0;
    title = "Column: " + number(column);
    d->HK_copy_column_description_into_at_index(text.get(), static_cast<uint32_t>(column));
    if (text->KOF_is_empty()) d->HK_copy_column_title_into_at_index(text.get(), static_cast<uint32_t>(column));
  } else {
    return 0;
  }
  hover_title = title;
  hover_text = text->KOF_utf8_value();
  // The page layer's information panel becomes its hover panel.
  KOT_Page_Layer *page = e->table_page_layer();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  auto *panel = manager ? dynamic_cast<KOT_Information_Selector *>(manager->KOT_selector_of_class_variant(
                              KOT_Information_Selector::get_KOT_implementation_class(), 1))
                        : nullptr;
  if (panel) {
    page->set_KOT_hit_selector(panel);
    if (panel->title_string) panel->title_string->KOF_set_from_utf8(hover_title);
    if (panel->message_string) panel->message_string->KOF_set_from_utf8(hover_text);
    if (event) panel->KOT_present_at_event(event);
  }
  return 1;
}

uint32_t HK_Table_Event_Qualifier::HK_cursor_role_for_event(KOT_Event_Record *event) {
  HK_Data_Table_Edit *e = edit_part();
  HK_Table_Data_Source *d = data();
  if (!e || !d) return KOT_CURSOR_ROLE_DEFAULT;
  const uint32_t part = e->get_HK_hit_region();
  const int32_t hit = e->get_HK_hit_index();
  const KOT_Index_Pair m = maximum_length();
  const bool over_cell = (part == HK_TABLE_HIT_CELLS || part == HK_TABLE_HIT_BLOCK) && hit >= 0;
  const KOT_Index_Pair p = over_cell ? HK_table_index_for_cell(static_cast<uint32_t>(hit)) : k_qualifier_no_pair;
  const bool in_table = over_cell && p.index_1 < m.index_1 && p.index_2 < m.index_2;
  const bool in_data = in_table && p.index_1 < d->HK_number_of_elements_in_column(p.index_2);
  if (selection_state == HK_TABLE_SELECTION_BLOCK && over_cell && (index_selection_kind & HK_TABLE_SELECTS_BLOCKS)) {
    if (edit_command_flags & HK_TABLE_SELECTS_BLOCKS) {
      const bool shift = event && (event->get_KOT_modifier_flags() & HK_TABLE_MODIFIER_SHIFT);
      const bool inside = p.index_1 >= std::min(block_anchor.index_1, block_end.index_1) &&
                          p.index_1 <= std::max(block_anchor.index_1, block_end.index_1) &&
                          p.index_2 >= std::min(block_anchor.index_2, block_end.index_2) &&
                          p.index_2 <= std::max(block_anchor.index_2, block_end.index_2);
      return inside || shift ? KOT_CURSOR_ROLE_SELECTION : KOT_CURSOR_ROLE_INSERTION;
    }
    return in_data ? KOT_CURSOR_ROLE_SELECTION : KOT_CURSOR_ROLE_DEFAULT;
  }
  if (selection_state == HK_TABLE_SELECTION_WHOLE_TABLE && (index_selection_kind & HK_TABLE_SELECTS_ALL))
    return KOT_CURSOR_ROLE_CONTEXTUAL_MENU;
  if (over_cell && (index_selection_kind & HK_TABLE_SELECTS_CELLS) && in_table) {
    if (!in_data && !(menu_option_flags & k_qualifier_beyond_data) && !(edit_command_flags & k_qualifier_beyond_data))
      return KOT_CURSOR_ROLE_DEFAULT;
    return (menu_option_flags & 1) ? KOT_CURSOR_ROLE_INSERTION : KOT_CURSOR_ROLE_SELECTION;
  }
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

uint8_t HK_Table_Event_Qualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                             KOT_Rectangle to) {
  HK_Data_Table *t = table();
  if (t && t->source_part && t->bounds_part) {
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
  if (qualifier) qualifier->HK_enter_data_replace(panel);
}
void HK_Table_Description_Client::KOT_data_inserted(ZQ_Root *panel) {
  if (qualifier) qualifier->HK_enter_data_insert(panel);
}
void HK_Table_Description_Client::KOT_data_cancelled(ZQ_Root *panel) {
  if (qualifier) qualifier->HK_enter_data_cancel(panel);
}

void HK_Table_Event_Qualifier::HK_edit_description_of_column_event(uint32_t column, KOT_Event_Record *event) {
  selected_cell = block_anchor = block_end = k_qualifier_no_pair;
  selected_row = selected_column = k_qualifier_none;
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
  if (!description_client) {
    description_client = static_cast<HK_Table_Description_Client *>((new HK_Table_Description_Client)->KOF_init());
    description_client->qualifier = this;
  }
  panel->set_KOT_completion_target(description_client);
  for (KOF_Widestring *text : {panel->title_string, panel->message_string, panel->data_string})
    if (text) text->KOF_remove_all_elements();
  if (HK_Table_Data_Source *d = data())
    if (panel->data_string) d->HK_copy_column_description_into_at_index(panel->data_string, column);
  panel->KOT_update_labels();
  panel->KOT_present_anchored_at_event(event);
}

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

uint8_t HK_Table_Event_Qualifier::HK_update_inspector(uint8_t flag) {
  if (!owner) return 0;
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  KOT_Controls_Holder *document = e ? e->table_document() : nullptr;
  auto *inspector = document ? dynamic_cast<KOT_Inspector_Controller *>(document->KOTN_inspector_controller(t))
                             : nullptr;
  if (!inspector) return 0;
  ZQ_Root *inspected = inspector->get_KOT_current_editor();
  if (flag) return inspected != owner && t->edit_part ? t->edit_part->KOT_show_in_inspector(inspector) : 0;
  if (inspected != owner) return 0;
  if (inspected->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls")))
    inspected->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
  return 1;
}

void HK_Table_Event_Qualifier::tell_table_data_changed() {
  auto *coder = table_controller ? dynamic_cast<HK_Table_Data_Text *>(table_controller->get_HK_table_helper()) : nullptr;
  HK_Column_Type_Source_Interface *types = coder ? coder->get_HK_column_type_source() : nullptr;
  if (auto *listener = dynamic_cast<HK_Table_Owner_Protocol *>(types)) listener->HK_table_data_did_change();
}

extern "C" void HK_table_event_qualifier_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Table_Event_Qualifier::KOF_class_record();
  HK_Table_Description_Client::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Event_Qualifier, HK_Event_Qualifier_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Description_Client, KOT_Enter_Data_Client, {}, {})
