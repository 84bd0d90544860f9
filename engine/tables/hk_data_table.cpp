/*
 * Shows the columns of a table data object as text in a grid of cells, and colours those cells for
 * selection and highlighting. The source part holds the data and the body grid; it copies element
 * strings into the cells when the geometry is updated, a refresh is asked for or the grid's counts
 * change. The draw part has the header texts refreshed, and the edit part recolours cells just
 * before drawing, guided by a record of what it last painted. The parts reach each other through
 * their master and allow for one that is absent. The data is owned or borrowed, which decides
 * whether it is released and archived here.
 */
#include "engine/tables/hk_data_table.h"

#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_kind_table.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>

namespace {

// Each value is the position of its key in the list made by data_table_source_keys, so the two
// must keep the same order: k_data_table_object is 1 and picks "table_data_object".
enum Data_Table_Source_Key : uint32_t { k_data_table_owns, k_data_table_object };

KOF_String_List *data_table_source_keys() {
  static KOF_String_List *table = hk_parts::make_key_table({"table_owns_data", "table_data_object"});
  return table;
}
// One list shared by the draw part, the edit part and the master; the source part has a key list
// of its own.
KOF_String_List *data_table_placeholder_keys() {
  static KOF_String_List *table = hk_parts::make_placeholder_table();
  return table;
}

HK_Class_Information *data_table_record() {
  // The number beside a name is its length without the terminator, for instance 13 for
  // "HK_Data_Table"; change both together. Entries go by position, so an unused place needs its
  // {nullptr, 0}.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Data_Table", 13},         {"HK_Data_Table_Source", 20},      {"HK_Data_Table_Draw", 18},
      {nullptr, 0},                  {nullptr, 0},                      {"HK_Auto_Resize_Container", 24},
      {"HK_Data_Table_Script", 20}, {"HK_Data_Table_Edit", 18}, HK_UNDEFINED_CLASS(HK_Data_Table_Control),
      {nullptr, 0},                  {"ZQPUBLIC_DataTable", 18}};
  return HK_engine_class_information_for_run_mode(table);
}

// Answers a new object whose reference belongs to the caller; the callers here put it in a ZQ_Ref,
// which lets it go at the end of the scope.
KOT_Color_Value *data_table_new_color(float red, float green, float blue) {
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(red, green, blue, 1.0f);
}

// Copies the colour's value into the field's own object, made at first use, so the caller keeps
// its own colour and the field's pointer stays the same afterwards. A null colour leaves the field
// as it was.
void data_table_store_color(KOT_Color_Value **field, KOT_Color_Value *color) {
  if (!color || *field == color) return;
  if (!*field) *field = (new KOT_Color_Value)->KOF_init();
  (*field)->KOT_copy_from_color(color);
}

void data_table_set_rgb(KOT_Color_Value **field, float red, float green, float blue) {
  ZQ_Ref<KOT_Color_Value> color(data_table_new_color(red, green, blue));
  data_table_store_color(field, color.get());
}

// The table's edit descriptor, made at the first call (finished when the
// class set-up makes it) and kept for the life of the process.
HK_Kind_Descriptor *data_table_descriptor(uint8_t finish) {
  static HK_Kind_Descriptor *const described =
      HK_describe_kind("HK_Data_Table_Edit", finish, static_cast<uint32_t>(KOT_run_mode()));
  return described;
}

}  // namespace

// ---- The table view's names of the source's operations ----

static void data_table_view_report(const char *selector) {
  // Takes the selector in its spelled form, so names of operations with an argument must carry the
  // trailing colon.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), nullptr, KOF_note("Provided by the data table source."));
}

// These bodies report that the operation should come from elsewhere and answer 0 or null.
// HK_Data_Table_Source defines working operations under several of the same names further down.
uint32_t HK_Data_Table_Source_Interface::get_HK_row_offset() {
  data_table_view_report("get_HK_row_offset");
  return 0;
}
uint32_t HK_Data_Table_Source_Interface::get_HK_column_offset() {
  data_table_view_report("get_HK_column_offset");
  return 0;
}
void HK_Data_Table_Source_Interface::set_HK_row_offset(uint32_t) { data_table_view_report("set_HK_row_offset:"); }
void HK_Data_Table_Source_Interface::set_HK_column_offset(uint32_t) { data_table_view_report("set_HK_column_offset:"); }
uint32_t HK_Data_Table_Source_Interface::HK_displayed_row_count() {
  data_table_view_report("HK_displayed_row_count");
  return 0;
}
uint32_t HK_Data_Table_Source_Interface::HK_displayed_column_count() {
  data_table_view_report("HK_displayed_column_count");
  return 0;
}
void HK_Data_Table_Source_Interface::set_HK_table_data_object(ZQ_Root *) {
  data_table_view_report("set_HK_table_data_object:");
}
HK_Table_Data_Source *HK_Data_Table_Source_Interface::get_HK_table_data() {
  data_table_view_report("get_HK_table_data");
  return nullptr;
}
void HK_Data_Table_Source_Interface::HK_refresh_table_columns() { data_table_view_report("HK_refresh_table_columns"); }
void HK_Data_Table_Source_Interface::HK_update_geometry() { data_table_view_report("HK_update_geometry"); }
void HK_Data_Table_Source_Interface::HK_refresh_table_cells() { data_table_view_report("HK_refresh_table_cells"); }
void HK_Data_Table_Source_Interface::HK_pull_table_data() { data_table_view_report("HK_pull_table_data"); }
void HK_Data_Table_Source_Interface::set_HK_table_type_flag(uint8_t) {
  data_table_view_report("set_HK_table_type_flag:");
}
void HK_Data_Table_Source_Interface::set_HK_displayed_column_count(uint32_t) {
  data_table_view_report("set_HK_displayed_column_count:");
}

// ---- Source ----

HK_Data_Table_Source *HK_Data_Table_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Table_Group_Source::KOT_init_with_master(master_object)) return nullptr;
  // The base initialiser may have left no body grid; the rest of the source tests for that case as
  // well.
  if (layout_cells) {
    layout_cells->set_HK_layout_mode(2);
    layout_cells->set_HK_measures_cells(1);
  }
  return this;
}

HK_Data_Table_Source::~HK_Data_Table_Source() {
  // The table is asked for its type even when it is borrowed, so a borrowed table must still be
  // alive when the source goes. The arrangers are released first, while the table is certain to
  // exist.
  if (table_data && table_data->get_HK_indigenous_column_type() == HK_COLUMN_TYPE_TABLE_EDIT_CELL)
    table_data->HK_release_column_arrangers();
  // A borrowed table was stored without a retain, so releasing it here would take away a reference
  // that belongs to someone else.
  if (owns_table_data) ZQ_RELEASE(table_data);
}

// Copies the visible window of the data, which starts at first_shown_column and first_shown_row,
// into the existing cells. It neither adds cells nor changes the grid; a cell number beyond the
// list yields no cell.
void HK_Data_Table_Source::HK_fill_cells_from_table_data() {
  HK_Table_Data_Source *table = table_data;
  HK_Graphic_List *cells = graphics;
  if (!table || !cells || !layout_cells) return;
  const uint32_t rows = layout_cells->get_HK_row_count(), columns = layout_cells->get_HK_column_count();
  // Remembered so that refill_when_grid_changed can tell whether the cells already match the
  // grid's present size.
  filled_grid_size = {rows, columns};
  const uint32_t column_count = table->get_HK_number_of_columns();
  auto cell_at = [&](uint64_t number) -> KOT_Graphic_Master * {
    return number < cells->get_HK_graphic_count() ? cells->HK_graphic_at_index(static_cast<uint32_t>(number)) : nullptr;
  };
  for (uint32_t c = 0; c < columns; ++c) {
    // Widened to 64 bits before adding, so a large column offset cannot wrap round to a low column
    // that exists.
    const uint64_t shown_column = uint64_t(first_shown_column) + c;
    uint32_t k = 0;
    if (shown_column < column_count) {
      const uint32_t t = static_cast<uint32_t>(shown_column);
      const uint32_t length = table->HK_number_of_elements_in_column(t);
      // The comparison guards an unsigned subtraction. With 12 elements, first_shown_row 10 and 5
      // grid rows, n is min(2, 5) = 2; with 8 elements the window lies past the end and n is 0.
      const uint32_t n = length > first_shown_row ? std::min(length - first_shown_row, rows) : 0;
      if (n > 0) {
        const uint32_t type = table->HK_column_type_at_index(t);
        // String and edit cell columns ask for their text width to be detected; the other types
        // are passed on as wide.
        const uint32_t width_kind = type == HK_COLUMN_TYPE_WIDESTRING || type == HK_COLUMN_TYPE_ELEMENTAL_STRING ||
                                            type == HK_COLUMN_TYPE_TABLE_EDIT_CELL
                                        ? HK_TABLE_TEXT_WIDTH_DETECT
                                        : HK_TABLE_TEXT_WIDTH_WIDE;
        // The reads sit inside an access and a column select that are closed in the reverse order
        // below. Leaving the loop by a return would keep both open in the table data.
        table->HK_start_access(HK_TABLE_ACCESS_SELECT);
        table->HK_start_column_select_at_index(t);
        for (; k < n; ++k) {
          // Cells are numbered down each column in turn: with 5 rows, the cell in column 2, row 3
          // is 2 * 5 + 3 = 13.
          KOT_Graphic_Master *cell = cell_at(uint64_t(c) * rows + k);
          KOF_Widestring *text = HK_table_cell_text(cell);
          if (!text) continue;
          // The cell's own string is edited in place. Emptying it first means that an element for
          // which nothing is copied shows as blank, not with the text the cell had before.
          text->KOF_remove_all_elements();
          table->HK_copy_element_widestring(text, HK_table_index(t, first_shown_row + k));
          HK_table_cell_text_did_change(cell, width_kind);
        }
        table->HK_end_column_select();
        table->HK_end_access(HK_TABLE_ACCESS_SELECT);
      }
    }
    // Goes on from the k where the copying stopped, so it blanks the rows below the last element,
    // or the whole column when the data has no such column. Cells that are already empty are
    // passed over and send no change notice.
    for (; k < rows; ++k) {
      KOT_Graphic_Master *cell = cell_at(uint64_t(c) * rows + k);
      KOF_Widestring *text = HK_table_cell_text(cell);
      if (!text || text->KOF_is_empty()) continue;
      text->KOF_remove_all_elements();
      HK_table_cell_text_did_change(cell, HK_TABLE_TEXT_WIDTH_WIDE);
    }
  }
}

void HK_Data_Table_Source::HK_update_geometry() {
  // The base goes first because it may change the grid, and the fill reads the grid's counts. This
  // fill does not depend on a changed size, so new data appears as well.
  HK_Table_Group_Source::HK_update_geometry();
  if (table_data) HK_fill_cells_from_table_data();
}

// ---- Source: the table view's operations ----

uint32_t HK_Data_Table_Source::HK_displayed_row_count() { return layout_cells ? layout_cells->get_HK_row_count() : 0; }
uint32_t HK_Data_Table_Source::HK_displayed_column_count() {
  return layout_cells ? layout_cells->get_HK_column_count() : 0;
}

void HK_Data_Table_Source::set_HK_table_data_object(ZQ_Root *data) {
  // An object that is not table data gives null here, so handing one in detaches the present table
  // just as null does.
  auto *table = dynamic_cast<HK_Table_Data_Source *>(data);
  if (table == table_data) return;
  if (owns_table_data) {
    // The owned table goes; the new one is only shown.
    ZQ_RELEASE(table_data);
    owns_table_data = 0;
  }
  // Kept without a retain, since the table is now borrowed. The cells still hold the old text
  // until a refresh or a geometry update fills them.
  table_data = table;
}

static KOT_Graphic_Master *data_table_master_of(ZQ_Root *master) { return dynamic_cast<KOT_Graphic_Master *>(master); }
static HK_Data_Table_Draw *data_table_draw_of(ZQ_Root *master) {
  KOT_Graphic_Master *m = data_table_master_of(master);
  return m ? dynamic_cast<HK_Data_Table_Draw *>(m->draw_part) : nullptr;
}

void HK_Data_Table_Source::HK_refresh_table_columns() {
  // Fills the body first, then the headers; without a draw part or header cells only the body is
  // refreshed.
  HK_fill_cells_from_table_data();
  auto *draw = data_table_draw_of(master);
  if (HK_Table_Group_Cells *cells = draw ? draw->get_HK_header_cells() : nullptr) cells->HK_refresh_header_texts();
}

void HK_Data_Table_Source::HK_refresh_table_cells() {
  // With a draw part the refresh goes through its cell area, so that object decides how the cells
  // are renewed; without one the source fills them itself.
  if (HK_Data_Table_Draw *draw = data_table_draw_of(master)) draw->get_HK_cell_area()->HK_refresh_cells();
  else HK_fill_cells_from_table_data();
}

HK_Cell_Grid *HK_Data_Table_Draw::get_HK_cell_layout() {
  KOT_Graphic_Master *m = data_table_master_of(master);
  auto *source = m ? dynamic_cast<HK_Data_Table_Source *>(m->source_part) : nullptr;
  return source ? source->get_HK_layout_cells() : nullptr;
}

// Leads back through the master to the source part's fill, since the draw part has no access to
// the table data of its own.
void HK_Data_Table_Draw::HK_refresh_cells() {
  KOT_Graphic_Master *m = data_table_master_of(master);
  if (auto *source = m ? dynamic_cast<HK_Data_Table_Source *>(m->source_part) : nullptr)
    source->HK_fill_cells_from_table_data();
}

void HK_Data_Table_Source::HK_pull_table_data() {
  KOT_Graphic_Master *m = data_table_master_of(master);
  if (m && m->draw_part) m->draw_part->HK_pull_source_data();
}

void HK_Data_Table_Source::set_HK_table_type_flag(uint8_t flag) {
  // A grid that does not exist passes through the cast as null and is skipped, so the flag can be
  // set before the headers have their grids.
  auto mark = [flag](HK_Cell_Grid *grid) {
    if (auto *g = dynamic_cast<HK_Cell_Grid *>(grid)) g->set_HK_table_type_flag(flag);
  };
  mark(layout_cells);
  if (auto *draw = data_table_draw_of(master)) {
    mark(draw->get_HK_column_header_grid());
    mark(draw->get_HK_row_header_grid());
  }
}

void HK_Data_Table_Source::set_HK_displayed_column_count(uint32_t count) {
  if (!layout_cells) return;
  // The order matters: the counts are set, the cell list is brought to that size, and then the
  // geometry update fills the cells. Filling earlier would find no cells for added columns.
  layout_cells->HK_set_rows_columns(layout_cells->get_HK_row_count(), count);
  layout_cells->HK_adjust_cell_count();
  HK_update_geometry();
  KOT_Graphic_Master *m = data_table_master_of(master);
  // Lays the table out again in its present frame. HK_set_frame fills the cells a second time only
  // if that layout altered the row or column count.
  if (m && m->bounds_part) HK_set_frame(m->bounds_part->bounds.reference);
}

// Compares sizes only, so dragging a frame without gaining or losing a row costs no reads. Changed
// data in a grid of the same size goes unnoticed here and needs one of the refresh operations.
void HK_Data_Table_Source::refill_when_grid_changed() {
  if (!table_data || !layout_cells) return;
  const KOT_Index_Pair size{layout_cells->get_HK_row_count(), layout_cells->get_HK_column_count()};
  if (size.index_1 != filled_grid_size.index_1 || size.index_2 != filled_grid_size.index_2)
    HK_fill_cells_from_table_data();
}

void HK_Data_Table_Source::HK_set_frame(KOT_Rectangle frame) {
  HK_Table_Group_Source::HK_set_frame(frame);
  refill_when_grid_changed();
}

// A mapping can alter the grid's counts as a new frame can, so it is followed by the same check.
void HK_Data_Table_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  HK_Table_Group_Source::KOT_compute_linear_mapping(map);
  refill_when_grid_changed();
}

void HK_Data_Table_Source::KOT_arrange_after_order_change() {
  if (table_data) table_data->HK_sort_column_arrangers();
}

KOF_String_List *HK_Data_Table_Source::get_KOF_key_table() { return data_table_source_keys(); }

void HK_Data_Table_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Table_Group_Source::KOF_encode_with_coder(coder);
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = data_table_source_keys()->elements;
  // The flag is written whatever the coding purpose, with 0 as the default for a borrowed table.
  c->KOF_encode_bool_for_key_default(owns_table_data, k[k_data_table_owns], 0);
  // A borrowed table is left to its owner to archive, and a coding purpose without data leaves out
  // even an owned one.
  if (owns_table_data == 1 && table_data && c->get_KOT_coding_purpose() != HK_DATA_TABLE_PURPOSE_WITHOUT_DATA)
    c->KOF_encode_object_for_key(table_data, k[k_data_table_object]);
}

void HK_Data_Table_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Table_Group_Source::KOF_decode_values_from_coder(coder);
  auto *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = data_table_source_keys()->elements;
  uint32_t status = 0;
  // Taken before the next line overwrites the flag, because the choice of whether to read into the
  // present table depends on who owned it until now.
  const uint8_t owned = owns_table_data;
  owns_table_data = c->KOF_decode_bool_for_key_status(owns_table_data, k[k_data_table_owns], &status);
  // The encoder writes the object only for an owned table, so there is nothing more to read.
  if (!owns_table_data) return;
  // A history step of the whole table reads its data into the table data
  // it has: the charts and listings bound to its columns keep reading the
  // same object, and take the restored cells.
  ZQ_Root *existing = owned && c->get_KOT_coder_history_type() >= 0 ? table_data : nullptr;
  if (existing) existing->KOF_retain();  // the coder releases an object it replaces
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(existing, HK_Table_Data_Source::KOF_class_record(),
                                                              k[k_data_table_object], &status);
  // The same object came back, so the extra reference is given up: a count of 1 went to 2 at the
  // retain and returns to 1. Had the coder replaced the object, its own release would have used up
  // that extra reference.
  if (existing && read == existing) {
    existing->KOF_release();
    return;
  }
  // A decoded object arrives with a reference for this code. It is kept by storing the pointer
  // without a retain, and given back when the object is already the table or is not table data at
  // all.
  if (auto *data = dynamic_cast<HK_Table_Data_Source *>(read)) {
    if (table_data != data) {
      ZQ_RELEASE(table_data);
      table_data = data;
    } else {
      data->KOF_release();
    }
  } else if (read) {
    read->KOF_release();
  }
}

// ---- Draw ----

HK_Data_Table_Draw *HK_Data_Table_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Table_Group_Draw::KOT_init_with_master(master_object)) return nullptr;
  // Made after the base is ready, because the header cells are given this draw part as their
  // owner. The draw part holds the reference and releases it at its end.
  if (!header_cells) header_cells = (new HK_Table_Group_Cells)->HK_init_with_owner(this);
  return this;
}

HK_Data_Table_Draw::~HK_Data_Table_Draw() { ZQ_RELEASE(header_cells); }

void HK_Data_Table_Draw::set_HK_header_cells(HK_Table_Group_Cells *cells) {
  if (cells == header_cells) return;
  // Retained before the old object is released, so the new one survives even if the old one held
  // the last other reference to it.
  if (cells) cells->KOF_retain();
  ZQ_RELEASE(header_cells);
  header_cells = cells;
}

void HK_Data_Table_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Graphic_List *cells = m ? HK_graphic_list_of(m->source_part) : nullptr;
  KOT_Graphic_Master *first = cells && cells->get_HK_graphic_count() ? cells->HK_graphic_at_index(0) : nullptr;
  // An empty header list is given one graphic modelled on the first body cell, before the base
  // pulls the data and may need it. With no body cell there is no model, and the lists stay empty.
  for (HK_Graphic_List *list : {column_header_graphics, row_header_graphics})
    if (first && list && list->get_HK_graphic_count() == 0) list->HK_resize_to_with_prototype(1, first);
  HK_Table_Group_Draw::HK_pull_source_data();
}

void HK_Data_Table_Draw::HK_headers_did_layout() {
  // The header grids grow and shrink their lists with the body.
  if (auto *rows = dynamic_cast<HK_Cell_Grid *>(row_header_grid)) rows->set_HK_resize_policy(HK_TABLE_RESIZE_COLUMNS);
  if (auto *columns = dynamic_cast<HK_Cell_Grid *>(column_header_grid))
    columns->set_HK_resize_policy(HK_TABLE_RESIZE_ROWS);
  const uint32_t rows = row_header_grid ? row_header_grid->get_HK_row_count() : 0;
  const uint32_t columns = column_header_grid ? column_header_grid->get_HK_column_count() : 0;
  // The policies above are set at every layout, but the texts are renewed only when a count
  // changes. With 10 row headers and 4 column headers, a move that leaves {10, 4} stops here.
  if (rows == header_counts.index_1 && columns == header_counts.index_2) return;
  if (header_cells) {
    // Bound again before the refresh, so the texts are worked out for the grids as they now are.
    header_cells->HK_bind_to_owner(this);
    header_cells->HK_refresh_header_texts();
  }
  // Stored even when there are no header cells; a grid that is absent counts as 0.
  header_counts = {rows, columns};
}

KOF_String_List *HK_Data_Table_Draw::get_KOF_key_table() { return data_table_placeholder_keys(); }

// ---- Edit ----

HK_Data_Table_Edit *HK_Data_Table_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Table_Group_Edit::KOT_init_with_master(master_object)) return nullptr;
  // The starting colours are white cells, a pale blue highlight and yellow for the current cell.
  data_table_set_rgb(&cell_color, 1, 1, 1);
  data_table_set_rgb(&highlight_color, 0.851562f, 0.898437f, 0.9375f);
  data_table_set_rgb(&current_cell_color, 1, 1, 0);
  return this;
}

HK_Data_Table_Edit::~HK_Data_Table_Edit() {
  ZQ_RELEASE(cell_color);
  ZQ_RELEASE(highlight_color);
  ZQ_RELEASE(current_cell_color);
}

void HK_Data_Table_Edit::set_HK_cell_color(KOT_Color_Value *color) { data_table_store_color(&cell_color, color); }
void HK_Data_Table_Edit::set_HK_highlight_color(KOT_Color_Value *color) {
  data_table_store_color(&highlight_color, color);
}
void HK_Data_Table_Edit::set_HK_current_cell_color(KOT_Color_Value *color) {
  data_table_store_color(&current_cell_color, color);
}

HK_Table_Group_Cells *HK_Data_Table_Edit::cells_object() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Data_Table_Draw *>(m->draw_part) : nullptr;
  return draw ? draw->get_HK_header_cells() : nullptr;
}

// Without a grid the answer is {0, 0}, which puts every saved cell, row or column index out of
// range in HK_apply_highlight_colors.
KOT_Index_Pair HK_Data_Table_Edit::grid_size() const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Cell_Grid *grid = m ? HK_layout_cells_of(m->source_part) : nullptr;
  return grid ? KOT_Index_Pair{grid->get_HK_row_count(), grid->get_HK_column_count()} : KOT_Index_Pair{0, 0};
}

// Clears the record of what was painted. The size {0, 0} differs from that of any filled grid, so
// the next pass recolours all cells.
void HK_Data_Table_Edit::HK_forget_highlight_state() {
  drawn_grid_size = {0, 0};
  drawn_cell = drawn_column = drawn_row = drawn_current_cell = HK_TABLE_NO_INDEX;
  range_start = range_end = {HK_TABLE_NO_INDEX, HK_TABLE_NO_INDEX};
}

// Brings the cell colours up to date in three steps, where later steps paint over earlier ones: a
// selected cell that is also the current cell ends in the highlight colour. Nothing happens while
// index_selection_kind is 0 or there are no header cells to do the colouring.
void HK_Data_Table_Edit::HK_apply_highlight_colors() {
  HK_Table_Group_Cells *cells = cells_object();
  if (index_selection_kind == 0 || !cells) return;
  const KOT_Index_Pair size = grid_size();
  const uint64_t cell_count = uint64_t(size.index_1) * size.index_2;
  const uint32_t kind = saved_hit_region;
  bool all_recolored = false;
  // Resets all cells to the plain colour at most once in a pass; a second reset would wipe out
  // what an earlier step has just painted.
  auto plain_all = [&] {
    if (all_recolored) return;
    cells->HK_color_all_cells(cell_color);
    all_recolored = true;
  };
  // 1. A new grid size recolours everything.
  if (size.index_1 != drawn_grid_size.index_1 || size.index_2 != drawn_grid_size.index_2) {
    drawn_grid_size = size;
    drawn_cell = drawn_column = drawn_row = HK_TABLE_NO_INDEX;
    // The whole table is highlighted here and in no later step, so it appears at a change of size
    // or after HK_forget_highlight_state.
    cells->HK_color_all_cells(kind == HK_TABLE_HIT_WHOLE_TABLE ? highlight_color : cell_color);
    all_recolored = true;
  }
  // 2. The cell under the pointer.
  const uint32_t current = static_cast<uint32_t>(hit_child_index);
  if ((shows_current_cell & 1) && current != drawn_current_cell) {
    plain_all();
    // An index of -1 becomes 4294967295 in the cast, fails this test and colours nothing, though
    // it is still remembered as drawn.
    if (current < cell_count) cells->HK_color_cell_with(current, current_cell_color);
    drawn_current_cell = current;
  }
  // 3. The saved hit: one cell, a row, a column or a block.
  const uint32_t i = static_cast<uint32_t>(saved_child_index);
  // Paints one kind of selection and remembers its index. If the selection moves from cell 5 to
  // cell 7, all cells become plain and 7 is coloured; the next pass finds 7 in the memory and
  // paints nothing unless a step before it reset the cells.
  auto mark = [&](uint64_t limit, uint32_t *memory, uint32_t permission, auto color_it) {
    if (i >= limit) {
      // The index no longer fits the grid, for instance row 9 after the table shrank to 6 rows, so
      // the saved hit itself is dropped and not just its painting.
      saved_child_index = -1;
      *memory = HK_TABLE_NO_INDEX;
      return;
    }
    if (i != *memory) {
      plain_all();
      // Without permission for this kind the old highlight is still cleared and the index
      // remembered; only the new colour is left out.
      if (index_selection_kind & permission) color_it();
    } else if (all_recolored && (index_selection_kind & permission)) {
      // The index is unchanged, but an earlier step has reset the cells, so the highlight must be
      // put back.
      color_it();
    }
    // All three are cleared before the one in use is set, since memory points to one of them.
    // After row 2, a hit on cell 2 then finds no index in drawn_cell and repaints, although the
    // numbers are equal.
    drawn_cell = drawn_row = drawn_column = HK_TABLE_NO_INDEX;
    *memory = i;
  };
  switch (kind) {
    case HK_TABLE_HIT_CELLS:
      mark(cell_count, &drawn_cell, HK_TABLE_SELECTS_CELLS, [&] { cells->HK_color_cell_with(i, highlight_color); });
      break;
    case HK_TABLE_HIT_ROW_HEADERS:
      mark(size.index_1, &drawn_row, HK_TABLE_SELECTS_ROWS, [&] { cells->HK_color_grid_row_with(i, highlight_color); });
      break;
    case HK_TABLE_HIT_COLUMN_HEADERS:
      mark(size.index_2, &drawn_column, HK_TABLE_SELECTS_COLUMNS,
           [&] { cells->HK_color_grid_column_with(i, highlight_color); });
      break;
    // A block keeps no index to compare, so it is painted at every pass.
    case HK_TABLE_HIT_BLOCK: cells->HK_color_range_from_to_with(range_start, range_end, highlight_color); break;
    default: break;
  }
}

void HK_Data_Table_Edit::HK_draw_in_context(ZQ_Root *context) {
  // Done before the base draws, so that the cells appear in this pass with their new colours.
  HK_apply_highlight_colors();
  HK_Table_Group_Edit::HK_draw_in_context(context);
}

// Mode 4 gives dark cells with white lines and text. Other modes use the colours saved by
// HK_set_highlight with black text, and mode 3 also flattens the gradient. The saved colours must
// therefore be taken before this runs for the first time.
void HK_Data_Table_Edit::recolor_whole(uint32_t mode) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Graphic_List *list = m ? HK_graphic_list_of(m->source_part) : nullptr;
  ZQ_Ref<KOT_Color_Value> white(data_table_new_color(1, 1, 1));
  ZQ_Ref<KOT_Color_Value> black(data_table_new_color(0, 0, 0));
  ZQ_Ref<KOT_Color_Value> dark(data_table_new_color(0.21f, 0.27f, 0.31f));
  ZQ_Ref<KOT_Color_Value> saved_stroke((new KOT_Color_Value)->KOT_init_with_color_record(saved_stroke_color));
  ZQ_Ref<KOT_Color_Value> saved_fill((new KOT_Color_Value)->KOT_init_with_color_record(saved_fill_color));
  ZQ_Ref<KOT_Color_Value> saved_gradient((new KOT_Color_Value)->KOT_init_with_color_record(saved_gradient_end_color));
  KOT_Color_Value *stroke = mode == 4 ? white.get() : saved_stroke.get();
  KOT_Color_Value *fill = mode == 4 ? dark.get() : saved_fill.get();
  // In mode 3 the gradient's end is the fill colour and its type 0, so the cell shows a single
  // colour; other modes apart from 4 get the saved end colour and type back.
  KOT_Color_Value *gradient = mode == 4 ? dark.get() : mode == 3 ? saved_fill.get() : saved_gradient.get();
  const uint32_t gradient_type = mode == 4 || mode == 3 ? 0 : saved_gradient_type;
  for (uint32_t n = 0; list && n < list->get_HK_graphic_count(); ++n) {
    KOT_Graphic_Master *cell = list->HK_graphic_at_index(n);
    KOT_Graphic_Master *background = HK_table_cell_background(cell);
    auto *draw = background ? dynamic_cast<HK_Graphic_Draw *>(background->draw_part) : nullptr;
    if (HK_Graphic_Attributes *a = draw ? draw->get_HK_attributes() : nullptr) {
      data_table_store_color(&a->stroke_color, stroke);
      data_table_store_color(&a->fill_color, fill);
      if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a)) {
        // The style may have no end colour yet. The store then makes one in the local pointer,
        // which is why it is handed back to the style afterwards.
        KOT_Color_Value *end = style->get_HK_gradient_color();
        data_table_store_color(&end, gradient);
        style->set_HK_gradient_color(end);
        style->set_HK_gradient_type(gradient_type);
      }
    }
    KOT_Graphic_Master *label = HK_table_cell_label(cell);
    if (auto *text_draw = label ? dynamic_cast<HK_Label_Draw *>(label->draw_part) : nullptr) {
      KOT_Color_Value *text_color = text_draw->get_HK_text_color();
      if (text_color) text_color->KOT_copy_from_color(mode == 4 ? white.get() : black.get());
    }
  }
  // The plain colour must follow the new fill, or the next highlight pass would paint unselected
  // cells in the colour from before the mode change.
  data_table_store_color(&cell_color, fill);
  if (mode == 4)
    data_table_set_rgb(&highlight_color, 0.22f, 0.48f, 0.86f);
  else
    data_table_set_rgb(&highlight_color, 0.854901f, 0.90196f, 0.941176f);
}

uint8_t HK_Data_Table_Edit::HK_set_highlight(uint32_t mode) {
  if (highlight_style == HK_HIGHLIGHT_OFF) return 0;
  // The original look is taken only when leaving mode 0. Going from 0 to 4 saves it; going on from
  // 4 to 3 must not, because the cells are dark by then. Mode 0 brings the saved colours back, and
  // the next change samples them again.
  if (highlight_mode == 0) {
    auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
    HK_Graphic_List *list = m ? HK_graphic_list_of(m->source_part) : nullptr;
    // The first cell stands for the whole table, so cells that had colours of their own all come
    // back with those of the first.
    KOT_Graphic_Master *first = list && list->get_HK_graphic_count() ? list->HK_graphic_at_index(0) : nullptr;
    KOT_Graphic_Master *background = HK_table_cell_background(first);
    auto *draw = background ? dynamic_cast<HK_Graphic_Draw *>(background->draw_part) : nullptr;
    if (HK_Graphic_Attributes *a = draw ? draw->get_HK_attributes() : nullptr) {
      if (a->stroke_color) saved_stroke_color = a->stroke_color->get_KOT_color_record();
      if (a->fill_color) saved_fill_color = a->fill_color->get_KOT_color_record();
      if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a)) {
        if (style->get_HK_gradient_color()) saved_gradient_end_color = style->get_HK_gradient_color()->get_KOT_color_record();
        saved_gradient_type = style->get_HK_gradient_type();
      }
    }
  }
  highlight_mode = mode;
  recolor_whole(mode);
  return 1;
}

KOF_String_List *HK_Data_Table_Edit::get_KOF_key_table() { return data_table_placeholder_keys(); }

// ---- Master ----

HK_Class_Information *HK_Data_Table::HK_class_information() { return data_table_record(); }

HK_Data_Table *HK_Data_Table::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner_graphic) {
  data_table_record();
  if (!HK_Table_Group::KOT_init_with_owner_graphic(owner_graphic)) return nullptr;
  // Set after the base initialiser, so that a kind stored there does not replace this one.
  container_kind = HK_CONTAINER_DATA_TABLE;
  return this;
}

// Null when there is no source part of this class or no table is set; the callers below then do
// nothing or answer null.
HK_Table_Data_Source *HK_Data_Table::HK_table_data() const {
  auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
  return source ? source->get_HK_table_data() : nullptr;
}

ZQ_Root *HK_Data_Table::KOT_arranger_with_identifier(uint64_t identifier) {
  HK_Table_Data_Source *data = HK_table_data();
  return data ? data->KOT_arranger_with_identifier(identifier) : nullptr;
}

// Passes the notice on to the table data. The cells are not touched here or in HK_did_update_data;
// showing the change takes a refresh of the source.
void HK_Data_Table::HK_will_update_data() {
  if (HK_Table_Data_Source *data = HK_table_data()) data->HK_will_update_data();
}

void HK_Data_Table::HK_did_update_data(uint32_t kind) {
  if (HK_Table_Data_Source *data = HK_table_data()) data->HK_did_update_data(kind);
}

KOF_String_List *HK_Data_Table::get_KOF_key_table() { return data_table_placeholder_keys(); }

// ---- Helper and marker ----

void HK_Table_Owner_Protocol::HK_table_selection_did_change(ZQ_Root *) {
  data_table_view_report("HK_table_selection_did_change:");
}
void HK_Table_Owner_Protocol::HK_table_current_cell_did_change(ZQ_Root *) {
  data_table_view_report("HK_table_current_cell_did_change:");
}
void HK_Table_Owner_Protocol::HK_table_data_did_change() { data_table_view_report("HK_table_data_did_change"); }
ZQ_Root *HK_Table_Owner_Protocol::HK_associations_for_table(ZQ_Root *) {
  data_table_view_report("HK_associations_for_table:");
  return nullptr;
}
void HK_Table_Owner_Protocol::HK_associate_table(ZQ_Root *) { data_table_view_report("HK_associate_table:"); }
void HK_Table_Owner_Protocol::HK_table_binding_did_change(ZQ_Root *) {
  data_table_view_report("HK_table_binding_did_change:");
}

// Unlike the bodies of HK_Table_Owner_Protocol above, these take each notice in silence and report
// nothing.
void HK_Data_Table_Helper::HK_table_selection_did_change(ZQ_Root *) {}
void HK_Data_Table_Helper::HK_table_current_cell_did_change(ZQ_Root *) {}
void HK_Data_Table_Helper::HK_table_data_did_change() {}
ZQ_Root *HK_Data_Table_Helper::HK_associations_for_table(ZQ_Root *) { return nullptr; }
void HK_Data_Table_Helper::HK_associate_table(ZQ_Root *) {}
void HK_Data_Table_Helper::HK_table_binding_did_change(ZQ_Root *) {}

uint32_t HK_Data_Table_Marker::HK_column_type_for_index(uint32_t) { return 0; }

extern "C" void HK_data_table_class_setup(int32_t phase) {
  if (phase != 1) return;
  data_table_source_keys();
  data_table_placeholder_keys();
  // Must come before the first call of HK_Data_Table_Edit::HK_kind_descriptor, which passes 0: the
  // descriptor is made once, and the argument of any later call has no effect.
  data_table_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Data_Table_Source, HK_Table_Group_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table_Draw, HK_Table_Group_Draw, {}, {})
HK_Kind_Descriptor *HK_Data_Table_Edit::HK_kind_descriptor() { return data_table_descriptor(0); }

ZQ_DEFINE_CLASS(HK_Data_Table_Edit, HK_Table_Group_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table, HK_Table_Group, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table_Helper, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table_Marker, ZQ_Root, {}, {})
