// Fuzzes the data table: grids, windows, header modes and marks and a
// bounded table of numbers made from the bytes, filled and drawn, then fed
// key, wheel and command events through the table event qualifier. After
// every event no selected cell, row or column may lie outside the table's
// maximum length, and the highlight pass must only colour shown cells.
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Hands out the input one byte at a time. Once the bytes run out, next() keeps answering 0, so the
// setup can ask for as many values as it likes without checking the size, and only the event loop
// asks more() to know when to stop.
struct Data_Table_Fuzz_Bytes {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  uint8_t next() { return at < size ? data[at++] : 0; }
  bool more() const { return at < size; }
};

// A bounded table of numbers; exchanges of anything outside it are refused.
class FZ_Data_Table_Numbers : public HK_Table_Data_Source {
  ZQ_DECLARE_CLASS(FZ_Data_Table_Numbers)
 public:
  std::vector<std::vector<int>> columns;
  // These limits are drawn apart from the stored columns, so they can be smaller or larger than
  // the data. With max_rows 10 and a longest column of 3, rows 3 to 9 are within the table but
  // hold no element.
  uint32_t max_rows = 1, max_columns = 1;
  uint32_t get_HK_number_of_columns() override { return static_cast<uint32_t>(columns.size()); }
  uint32_t HK_number_of_elements_in_column(uint32_t c) override {
    return c < columns.size() ? static_cast<uint32_t>(columns[c].size()) : 0;
  }
  uint64_t get_HK_maximum_table_length() override { return HK_table_index(max_columns, max_rows); }
  // Columns may differ in length, so the longest one gives the row half: lengths 3, 0 and 7 make 3
  // columns by 7 rows. Without columns both halves are 0.
  uint64_t get_HK_minimum_table_length() override {
    uint32_t longest = 0;
    for (auto &c : columns) longest = std::max<uint32_t>(longest, static_cast<uint32_t>(c.size()));
    return HK_table_index(static_cast<uint32_t>(columns.size()), longest);
  }
  uint32_t HK_column_type_at_index(uint32_t) override { return HK_COLUMN_TYPE_WIDESTRING; }
  void HK_start_access(uint32_t) override {}
  void HK_end_access(uint32_t) override {}
  void HK_start_column_select_at_index(uint32_t) override {}
  void HK_end_column_select() override {}
  // A caller has to respect each column's own length, not just the longest one, because a row that
  // exists in one column may be missing from its neighbour.
  void HK_copy_element_widestring(KOF_Widestring *text, uint64_t index) override {
    const uint32_t c = HK_table_index_column(index), r = HK_table_index_row(index);
    if (c >= columns.size() || r >= columns[c].size()) std::abort();  // the fill read past the data
    text->KOF_set_from_utf8(std::to_string(columns[c][r]));
  }
  void HK_exchange_element_at_with_element_at(uint64_t a, uint64_t b) override {
    const uint32_t ca = HK_table_index_column(a), cb = HK_table_index_column(b);
    const uint32_t ra = HK_table_index_row(a), rb = HK_table_index_row(b);
    // Without a column in the first index, whole rows are exchanged. A column too short to hold
    // both rows stays as it is: exchanging rows 2 and 5 over columns of 3 and 7 elements changes
    // just the second.
    if (ca == HK_TABLE_NO_INDEX) {
      for (auto &c : columns)
        if (ra < c.size() && rb < c.size()) std::swap(c[ra], c[rb]);
    } else if (ra == HK_TABLE_NO_INDEX) {
      // Swapping the vectors moves their lengths along with their values, so a short column stays
      // short in its new place.
      if (ca < columns.size() && cb < columns.size()) std::swap(columns[ca], columns[cb]);
    } else if (ca < columns.size() && cb < columns.size() && ra < columns[ca].size() && rb < columns[cb].size()) {
      std::swap(columns[ca][ra], columns[cb][rb]);
    }
  }
};
ZQ_DEFINE_CLASS(FZ_Data_Table_Numbers, HK_Table_Data_Source, {}, {})

class FZ_Data_Table_Controller : public ZQ_Root, public HK_Table_Controller_Interface {
  ZQ_DECLARE_CLASS(FZ_Data_Table_Controller)
 public:
  HK_Data_Table *graphic = nullptr;
  HK_Data_Table *get_HK_table_graphic() override { return graphic; }
  void HK_update_table() override {
    // The geometry is brought up to date before the data is pulled, the same order as in the setup
    // and in the resize step of the event loop.
    graphic->source_part->HK_update_geometry();
    graphic->draw_part->HK_pull_source_data();
  }
  void HK_display_table() override {}
  ZQ_Root *get_HK_data_cell_editor() override { return nullptr; }
  ZQ_Root *get_HK_header_cell_editor() override { return nullptr; }
};
ZQ_DEFINE_CLASS(FZ_Data_Table_Controller, ZQ_Root, {}, {})

KOT_Graphic_Master *data_table_fuzz_cell() {
  KOT_Graphic_Master *cell = HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  KOT_Graphic_Master *back = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  back->source_part->HK_set_frame({{0, 0}, {30, 10}});
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  HK_Graphic_List *children = static_cast<HK_Group_Source *>(cell->source_part)->get_HK_graphic_list();
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  return cell;
}

// Runs the table's drawing into a throwaway recording, to exercise the drawing code on the current
// state. The recorded result is not examined.
void data_table_fuzz_draw(HK_Data_Table *table) {
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  if (table->edit_part) table->edit_part->HK_draw_in_context(c);
  c->KOF_release();
}

// index_1 is the row and index_2 the column. A pair with either half unset counts as no selected
// cell. The bounds are the table's maximum, not the stored data, so selecting an empty cell is
// allowed: with max_rows 10, row 9 passes and row 10 aborts.
void data_table_fuzz_check(HK_Table_Event_Qualifier *q, FZ_Data_Table_Numbers *data) {
  const KOT_Index_Pair cell = q->get_HK_selected_cell();
  if (cell.index_1 != HK_TABLE_NO_INDEX && cell.index_2 != HK_TABLE_NO_INDEX &&
      (cell.index_1 >= data->max_rows || cell.index_2 >= data->max_columns))
    std::abort();
  if (q->get_HK_selected_row() != HK_TABLE_NO_INDEX && q->get_HK_selected_row() >= data->max_rows) std::abort();
  if (q->get_HK_selected_column() != HK_TABLE_NO_INDEX && q->get_HK_selected_column() >= data->max_columns)
    std::abort();
}

// The event loop picks from this list with a remainder of 12, which has to match the number of
// entries. The final 'a' stands in for ordinary typing.
constexpr uint32_t k_data_table_fuzz_keys[] = {HK_TABLE_KEY_UP,     HK_TABLE_KEY_DOWN,      HK_TABLE_KEY_LEFT,
                                               HK_TABLE_KEY_RIGHT,  HK_TABLE_KEY_TAB,       HK_TABLE_KEY_HOME,
                                               HK_TABLE_KEY_END,    HK_TABLE_KEY_PAGE_UP,   HK_TABLE_KEY_PAGE_DOWN,
                                               HK_TABLE_KEY_DELETE, HK_TABLE_KEY_FORWARD_DELETE, 'a'};

}  // namespace

// libFuzzer calls this once before the first input, so these process-wide settings hold for the
// whole run. Its own reports go to stderr and survive the redirection of stdout.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *raw, size_t size) {
  if (size < 8) return 0;
  Data_Table_Fuzz_Bytes in{raw, size};
  HK_Data_Table *table =
      static_cast<HK_Data_Table *>(HK_Data_Table::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  auto *grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells());
  // A layout of another kind skips this block and leaves its bytes to the steps below. Zero rows
  // or columns are possible on purpose.
  if (grid) {
    grid->set_HK_cell_prototype(data_table_fuzz_cell());
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(in.next() % 7, in.next() % 5);
    grid->HK_adjust_cell_count();
    grid->set_HK_resize_policy(in.next() % 4);
  }
  auto *data = static_cast<FZ_Data_Table_Numbers *>((new FZ_Data_Table_Numbers)->KOF_init());
  const uint32_t column_count = in.next() % 6;
  for (uint32_t c = 0; c < column_count; ++c) {
    data->columns.emplace_back();
    const uint32_t length = in.next() % 40;
    // Each value tells where it started: column 2, row 5 holds 205. Lengths stay below 40, so no
    // two cells begin with the same number.
    for (uint32_t r = 0; r < length; ++r) data->columns.back().push_back(int(c * 100 + r));
  }
  data->max_rows = 1 + in.next() % 60;
  data->max_columns = 1 + in.next() % 8;
  source->set_HK_table_data_reference(data);
  // The window may begin beyond the table, for instance at row 49 when max_rows is 1.
  source->set_HK_first_shown_row(in.next() % 50);
  source->set_HK_first_shown_column(in.next() % 8);
  auto *draw = static_cast<HK_Data_Table_Draw *>(table->draw_part);
  HK_Table_Group_Cells *cells = draw->get_HK_header_cells();
  for (int i = 0, n = in.next() % 6; i < n; ++i) {
    cells->get_HK_column_header_modes()->KOF_unsigned_array_append_element(in.next() % 8);
    cells->get_HK_row_header_modes()->KOF_unsigned_array_append_element(in.next() % 8);
  }
  cells->set_HK_column_header_default_mode(in.next() % 8);
  cells->set_HK_row_header_default_mode(in.next() % 8);
  // The cast makes half of the byte values negative: 200 is passed as -56.
  cells->set_HK_column_header_first_number(static_cast<int8_t>(in.next()));
  // Marks reach 9 while the table has at most 8 columns, so some lie outside it.
  cells->set_HK_marked_column(in.next() % 10);
  cells->set_HK_marked_row(in.next() % 10);
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  cells->HK_refresh_header_texts();
  data_table_fuzz_draw(table);

  auto *controller = static_cast<FZ_Data_Table_Controller *>((new FZ_Data_Table_Controller)->KOF_init());
  controller->graphic = table;
  HK_Table_Event_Qualifier *q = (new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(controller);
  q->set_HK_selection_kinds(in.next() % 32);
  // Rows up to 69 and columns up to 9 exceed the largest possible limits of 60 and 8, so the first
  // check also covers selections requested out of range.
  if (in.next() & 1) q->HK_select_table_index({in.next() % 70u, in.next() % 10u});
  else q->HK_select_index(in.next() % 70u);
  data_table_fuzz_check(q, data);
  // Every pass consumes at least the operation byte, so the loop ends; operands missing at the end
  // of the input read as 0.
  while (in.more()) {
    const uint8_t op = in.next();
    KOT_Event_Record *e = (new KOT_Event_Record)->KOF_init();
    if (!e->characters) e->characters = (new KOF_Widestring)->KOF_init();
    e->characters->KOF_widestring_append_element(k_data_table_fuzz_keys[in.next() % 12]);
    // The operation byte also carries the modifiers: 0x32 gives 2 in its low three bits, a scroll
    // wheel event, with both shift and option held.
    e->modifier_flags = (op & 0x10 ? HK_TABLE_MODIFIER_SHIFT : 0) | (op & 0x20 ? HK_TABLE_MODIFIER_OPTION : 0);
    e->delta_y = static_cast<int8_t>(in.next());
    switch (op % 8) {
      case 0: q->HK_handle_event_edit_event(HK_QUALIFIER_KEY_DOWN, nullptr, e); break;
      case 1: q->HK_handle_event_edit_event(HK_QUALIFIER_KEY_UP, nullptr, e); break;
      case 2: q->HK_handle_event_edit_event(HK_QUALIFIER_SCROLL_WHEEL, nullptr, e); break;
      case 3: q->HK_handle_event_edit_event(HK_QUALIFIER_KEY_EQUIVALENT, nullptr, e); break;
      // The remainder keeps the sign, so each step runs from -2 to 2 and scrolling goes either way
      // or stands still.
      case 4: q->HK_start_auto_scroll_rows_columns(int8_t(in.next()) % 3, int8_t(in.next()) % 3); break;
      // The tick is called directly and may arrive before any auto scroll was started.
      case 5: q->HK_auto_scroll_tick(nullptr); break;
      case 6: q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, nullptr, e); break;
      default:
        // The grid changes size while the qualifier keeps its selection, so later events meet a
        // window with other dimensions, possibly none.
        if (grid) {
          grid->HK_set_rows_columns(in.next() % 7, in.next() % 5);
          grid->HK_adjust_cell_count();
        }
        source->HK_update_geometry();
        draw->HK_pull_source_data();
        break;
    }
    e->KOF_release();
    data_table_fuzz_check(q, data);
    data_table_fuzz_draw(table);
  }
  q->KOF_release();
  controller->KOF_release();
  // The reference is cleared while the table, which source belongs to, still exists, and before
  // the data goes, so the table is not left pointing at a released object.
  source->set_HK_table_data_reference(nullptr);
  data->KOF_release();
  table->KOF_release();
  return 0;
}
