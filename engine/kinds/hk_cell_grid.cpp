/*
 * Arranges the graphics of a list as a grid stored column by column: row r of column c is entry c
 * * rows + r. A layout first fits the number of cells if asked, measures column widths and row
 * heights, turns them into slot origins, shifts these to the anchor cell and aligns each cell in
 * its slot. The two match methods make a single row or column that follows another grid and then
 * end in the same layout. The list is borrowed, while the prototype and the four arrays are owned.
 */
#include "engine/kinds/hk_cell_grid.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <vector>

namespace {

// Positions in the table that cell_grid_keys builds. A new key must take the same place in both,
// or values are archived under the wrong names.
enum Cell_Grid_Key {
  k_cell_prototype,
  k_cell_dimensions,
  k_cell_column_widths,
  k_cell_row_heights,
  k_cell_margin,
  k_cell_margin_old,
  k_cell_inset,
  k_cell_arrangement,
  k_cell_measure,
  k_cell_adjust_count,
  k_cell_anchor,
  k_cell_column_alignments,
  k_cell_row_alignments,
};

KOF_String_List *cell_grid_keys() {
  return hk_kinds::kept([] {
    return hk_kinds::make_key_table({"cell_prototype", "cell_dimensions", "cell_column_widths", "cell_row_heights",
                                     "cell_margin", "cell_margin_old", "cell_inset", "cell_arrangement",
                                     "cell_measure", "cell_adjust_count", "cell_anchor", "cell_column_alignments",
                                     "cell_row_alignments"});
  });
}

KOT_Rectangle cell_reference(KOT_Graphic_Master *cell) {
  // A missing cell or bounds part counts as a default rectangle, so callers need no null check of
  // their own.
  return cell && cell->bounds_part ? cell->bounds_part->bounds.reference : KOT_Rectangle{};
}

double rect_width(KOT_Rectangle r) { return r.maximum.x - r.minimum.x; }
double rect_height(KOT_Rectangle r) { return r.maximum.y - r.minimum.y; }

// Gives the cell a new frame and lets its draw part pull the source data.
void place_cell(KOT_Graphic_Master *cell, KOT_Rectangle frame) {
  if (!cell) return;
  // The source part takes precedence, as the draw part pulls from it afterwards; the bounds part
  // is set directly only for a graphic without a source.
  if (cell->source_part) cell->source_part->HK_set_frame(frame);
  else if (cell->bounds_part) cell->bounds_part->set_KOT_reference_rectangle(frame);
  if (cell->draw_part) cell->draw_part->HK_pull_source_data();
}

double array_at(const KOF_Double_Array *array, uint32_t index) {
  // A null or short array reads as 0, so the columns or rows it does not cover have no size.
  return array && index < array->length ? array->elements[index] : 0;
}

// Horizontal and vertical shares of the slack for an alignment code.
void alignment_shares(uint32_t code, double *horizontal, double *vertical) {
  // Y grows upward, so a vertical share of 1 puts all the slack below the cell and moves it to the
  // top. The default serves left bottom and unknown codes.
  switch (code) {
    case HK_CELL_ALIGN_LEFT_TOP: *horizontal = 0, *vertical = 1; return;
    case HK_CELL_ALIGN_CENTER_TOP: *horizontal = 0.5, *vertical = 1; return;
    case HK_CELL_ALIGN_RIGHT_TOP: *horizontal = 1, *vertical = 1; return;
    case HK_CELL_ALIGN_LEFT_MIDDLE: *horizontal = 0, *vertical = 0.5; return;
    case HK_CELL_ALIGN_CENTER_MIDDLE: *horizontal = 0.5, *vertical = 0.5; return;
    case HK_CELL_ALIGN_RIGHT_MIDDLE: *horizontal = 1, *vertical = 0.5; return;
    case HK_CELL_ALIGN_CENTER_BOTTOM: *horizontal = 0.5, *vertical = 0; return;
    case HK_CELL_ALIGN_RIGHT_BOTTOM: *horizontal = 1, *vertical = 0; return;
    default: *horizontal = 0, *vertical = 0; return;
  }
}

}  // namespace

HK_Cell_Grid *HK_Cell_Grid::KOF_init() { return HK_init_with_graphic_list(nullptr); }

HK_Cell_Grid *HK_Cell_Grid::HK_init_with_graphic_list(HK_Graphic_List *list) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  cell_grid_keys();
  // Kept without a retain, so the list must outlive the grid or be replaced before it goes.
  graphic_list = list;
  ensure_arrays();
  return this;
}

// Creates only what is missing and leaves existing contents alone, so methods can call it again
// before they use the arrays.
void HK_Cell_Grid::ensure_arrays() {
  if (!column_widths) column_widths = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!row_heights) row_heights = static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init());
  if (!column_alignments) column_alignments = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
  if (!row_alignments) row_alignments = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init());
}

HK_Cell_Grid::~HK_Cell_Grid() {
  ZQ_RELEASE(prototype);
  ZQ_RELEASE(column_widths);
  ZQ_RELEASE(row_heights);
  ZQ_RELEASE(column_alignments);
  ZQ_RELEASE(row_alignments);
}

void HK_Cell_Grid::set_HK_cell_prototype(KOT_Graphic_Master *graphic) {
  // The setter takes over the caller's reference without retaining. Setting the current prototype
  // again must not release it, hence the early return.
  if (graphic == prototype) return;
  ZQ_RELEASE(prototype);
  prototype = graphic;
}

uint32_t HK_Cell_Grid::cell_count() const { return graphic_list ? graphic_list->get_HK_graphic_count() : 0; }

// Returns the number of cells really reached, which can be below the request; callers go on with
// that number.
uint32_t HK_Cell_Grid::make_cell_count(uint32_t count) {
  const uint32_t n = cell_count();
  if (!graphic_list || n == count) return n;
  if (n < count) {
    // Growth copies the prototype or, without one, the last cell.
    KOT_Graphic_Master *tmpl = prototype ? prototype : (n > 0 ? graphic_list->get_HK_last_graphic() : nullptr);
    // Without a template the list stays as it is.
    if (!tmpl) return n;
    // The last cell is copied before the list grows past it.
    tmpl->KOF_retain();
    graphic_list->HK_set_count_copying(count, tmpl);
    tmpl->KOF_release();
    // Copies that could not be made leave no empty slots behind.
    for (uint32_t i = cell_count(); i-- > n;)
      if (!graphic_list->HK_graphic_at_index(i)) graphic_list->HK_remove_graphic_at_index(i);
    // Counted afresh, because slots left empty by failed copies were removed again.
    return cell_count();
  }
  // The surplus cells are released once, whether or not the list owns them.
  std::vector<KOT_Graphic_Master *> surplus;
  // Gathered before the resize, since the list no longer reaches them afterwards. Going from 6
  // cells to 4 gathers entries 4 and 5.
  for (uint32_t i = count; i < n; ++i) surplus.push_back(graphic_list->HK_graphic_at_index(i));
  const uint8_t owns = graphic_list->get_HK_owns_graphics();
  // Ownership is off only during the resize, so that the releases below are the only ones, and is
  // then put back as it was.
  graphic_list->set_HK_owns_graphics(0);
  graphic_list->HK_resize_to_with_prototype(count, nullptr);
  graphic_list->set_HK_owns_graphics(owns);
  for (KOT_Graphic_Master *cell : surplus)
    if (cell) cell->KOF_release();
  return cell_count();
}

void HK_Cell_Grid::HK_adjust_cell_count() {
  if (adjust_count == 0 || !graphic_list) return;
  // Three rows and four columns ask for 12 cells.
  make_cell_count(dimensions.index_1 * dimensions.index_2);
}

void HK_Cell_Grid::HK_measure_cells() {
  // With measuring off, the widths and heights already in the arrays stay in force as fixed sizes.
  if (!measure) return;
  ensure_arrays();
  const uint32_t rows = dimensions.index_1, columns = dimensions.index_2;
  const uint32_t n = cell_count();
  column_widths->KOF_resize_to_length(columns);
  row_heights->KOF_resize_to_length(rows);
  // Cleared before the maxima are taken, so sizes from an earlier layout do not linger and a
  // column or row without cells gets 0.
  std::fill(column_widths->elements, column_widths->elements + columns, 0.0);
  std::fill(row_heights->elements, row_heights->elements + rows, 0.0);
  for (uint32_t c = 0; c < columns; ++c) {
    for (uint32_t r = 0; r < rows; ++r) {
      // Computed in 64 bits so the product cannot wrap round to a valid index. With 3 rows, row 2
      // of column 1 is entry 5. A list shorter than the grid leaves the last slots empty, and they
      // are skipped.
      const uint64_t index = uint64_t(c) * rows + r;
      if (index >= n) continue;
      const KOT_Rectangle ref = cell_reference(graphic_list->HK_graphic_at_index(static_cast<uint32_t>(index)));
      // Each column takes its widest cell and each row its tallest: cells 20, 35 and 28 wide make
      // a column of 35.
      column_widths->elements[c] = std::max(column_widths->elements[c], rect_width(ref));
      row_heights->elements[r] = std::max(row_heights->elements[r], rect_height(ref));
    }
  }
}

void HK_Cell_Grid::apply_pixel_alignment(uint32_t count) {
  if (pixel_alignment_mode != 1 || !graphic_list) return;
  for (uint32_t i = 0; i < count && i < cell_count(); ++i) {
    KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(i);
    // The setting goes to the first graphic of the list inside each cell, not to the cell itself;
    // cells without such a list are passed over.
    HK_Graphic_List *inner = cell ? HK_graphic_list_of(cell->source_part) : nullptr;
    KOT_Graphic_Master *first = inner && inner->get_HK_graphic_count() ? inner->HK_graphic_at_index(0) : nullptr;
    if (auto *draw = first ? dynamic_cast<HK_Graphic_Draw *>(first->draw_part) : nullptr)
      draw->set_KOT_pixel_alignment(HK_PIXEL_ALIGNMENT_CENTERS);
  }
}

void HK_Cell_Grid::HK_layout_cells() {
  if (arrangement == HK_CELL_ARRANGEMENT_NONE || !graphic_list) return;
  const uint32_t rows = dimensions.index_1, columns = dimensions.index_2;
  uint32_t k = cell_count();
  // Adding and removing cells comes before measuring, so new cells are measured too. The real
  // count is kept, as it can fall short of rows times columns.
  if (adjust_count != 0) k = make_cell_count(rows * columns);
  if (k == 0 || rows == 0 || columns == 0) return;
  apply_pixel_alignment(k);
  HK_measure_cells();

  std::vector<double> x(columns), y(rows);
  // Each cell has margin and inset on both sides, so neighbours are twice their sum apart. With
  // margin 3 and inset 1 the gap is 8, and widths 20 and 30 start the columns at 0, 28 and 66.
  const double gx = 2 * (margin.x + inset.x), gy = 2 * (margin.y + inset.y);
  for (uint32_t c = 1; c < columns; ++c) x[c] = x[c - 1] + array_at(column_widths, c - 1) + gx;
  // Each y is the lower edge of a row. Heights 10 and 20 with a gap of 4 give -14 and -38
  // downward, so row 0 is on top; upward the rows start at 0 and 14.
  if (rows_downward) {
    double sum = 0;
    for (uint32_t r = 0; r < rows; ++r) {
      sum += array_at(row_heights, r) + gy;
      y[r] = -sum;
    }
  } else {
    for (uint32_t r = 1; r < rows; ++r) y[r] = y[r - 1] + array_at(row_heights, r - 1) + gy;
  }

  // The anchor cell's slot starts where the cell is; an anchor outside the
  // grid is taken as the nearest cell of it.
  const uint32_t a1 = std::min(anchor.index_1, rows - 1), a2 = std::min(anchor.index_2, columns - 1);
  // If the anchor's slot holds no cell, nothing is shifted and the grid keeps its own origin.
  const uint64_t anchor_index = uint64_t(a2) * rows + a1;
  if (anchor_index < k) {
    const KOT_Rectangle ref = cell_reference(graphic_list->HK_graphic_at_index(static_cast<uint32_t>(anchor_index)));
    // One shift serves the whole grid: if the anchor cell is at x 100 and its slot was computed at
    // 28, every column moves by 72. The slot's lower left corner is what is pinned, so an anchor
    // cell with slack can still move within its slot by its alignment share.
    const double dx = ref.minimum.x - x[a2], dy = ref.minimum.y - y[a1];
    for (double &v : x) v += dx;
    for (double &v : y) v += dy;
  }

  for (uint32_t c = 0; c < columns; ++c) {
    // Columns beyond the end of the alignment array use left bottom.
    const uint32_t code = c < column_alignments->length ? column_alignments->elements[c] : HK_CELL_ALIGN_LEFT_BOTTOM;
    double hs = 0, vs = 0;
    alignment_shares(code, &hs, &vs);
    for (uint32_t r = 0; r < rows; ++r) {
      const uint64_t index = uint64_t(c) * rows + r;
      // Indexes only rise in this order, so the first one past the end means that no cells are
      // left.
      if (index >= k) return;
      KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(static_cast<uint32_t>(index));
      const KOT_Rectangle ref = cell_reference(cell);
      const double w = rect_width(ref), h = rect_height(ref);
      // The slack between slot and cell, shared out by the alignment: a cell 20 wide in a column
      // of 35 leaves 15, and centring moves it by 7.5. With fixed sizes the slack can be negative,
      // and a centred cell then sticks out equally on both sides.
      const double q = array_at(column_widths, c) - w, p = array_at(row_heights, r) - h;
      const KOT_Point low{x[c] + q * hs, y[r] + p * vs};
      // Only the position changes; the cell keeps its width and height.
      place_cell(cell, KOT_Rectangle{low, {low.x + w, low.y + h}});
    }
  }
}

void HK_Cell_Grid::HK_match_columns_of(HK_Cell_Grid *grid) {
  // The cast also turns null away, so a call without a grid changes nothing.
  auto *g = dynamic_cast<HK_Cell_Grid *>(grid);
  if (!g || !graphic_list) return;
  ensure_arrays();
  const uint32_t columns = g->dimensions.index_2;
  // This grid becomes a single row, whatever its dimensions were, and the cell count below follows
  // even when adjust_count is 0.
  dimensions = KOT_Index_Pair{1, columns};
  // A copy of the widths, so later changes in the other grid show up here only after another
  // match.
  column_widths->KOF_double_array_copy_from(g->column_widths);
  row_heights->KOF_resize_to_length(1);
  row_heights->elements[0] = 0;
  const uint32_t n = make_cell_count(columns);
  apply_pixel_alignment(n);
  // Cells are widened by the other grid's gap so that they also cover its margins: a column of 30
  // with margin 3 and inset 1 gets a cell 38 wide. When the layout measures these and this grid
  // has no margin or inset, its columns advance in the same steps as the other's.
  const double extra = 2 * (g->margin.x + g->inset.x);
  double tallest = 0;
  for (uint32_t c = 0; c < n; ++c) {
    KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(c);
    const KOT_Rectangle ref = cell_reference(cell);
    const double w = array_at(column_widths, c) + extra;
    place_cell(cell, KOT_Rectangle{ref.minimum, {ref.minimum.x + w, ref.maximum.y}});
    tallest = std::max(tallest, rect_height(ref));
  }
  // Known only after the loop; it is the row's height when the layout does not measure.
  row_heights->elements[0] = tallest;
  HK_Graphic_List *data = g->graphic_list;
  // One row: the anchor cell is the anchor column's.
  const uint64_t a = std::min(anchor.index_2, columns ? columns - 1 : 0);
  if (data && a < n) {
    // Brought up to date first, as the union read next depends on where the data cells are now.
    data->HK_recompute_reference_bounds();
    const KOT_Rectangle u = data->get_HK_union_reference_rect();
    KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(static_cast<uint32_t>(a));
    const KOT_Rectangle ref = cell_reference(cell);
    // Puts the anchor cell's lower left corner on the upper left corner of the data, so the row
    // sits directly on top of it.
    place_cell(cell, KOT_Rectangle{{u.minimum.x, u.maximum.y},
                                   {u.minimum.x + rect_width(ref), u.maximum.y + rect_height(ref)}});
  }
  // Must come last: it reads the anchor's new place and lines up the other cells with it. With no
  // arrangement set it does nothing, and only the steps above take effect.
  HK_layout_cells();
}

void HK_Cell_Grid::HK_match_rows_of(HK_Cell_Grid *grid) {
  auto *g = dynamic_cast<HK_Cell_Grid *>(grid);
  if (!g || !graphic_list) return;
  ensure_arrays();
  const uint32_t rows = g->dimensions.index_1;
  // The counterpart of HK_match_columns_of with the axes exchanged: a single column with one cell
  // per row of the other grid.
  dimensions = KOT_Index_Pair{rows, 1};
  row_heights->KOF_double_array_copy_from(g->row_heights);
  column_widths->KOF_resize_to_length(1);
  column_widths->elements[0] = 0;
  const uint32_t n = make_cell_count(rows);
  apply_pixel_alignment(n);
  const double extra = 2 * (g->margin.y + g->inset.y);
  double widest = 0;
  for (uint32_t r = 0; r < n; ++r) {
    KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(r);
    const KOT_Rectangle ref = cell_reference(cell);
    const double h = array_at(row_heights, r) + extra;
    // Grows upward from the lower edge and keeps the width, so the widest cell can be found in the
    // same pass.
    place_cell(cell, KOT_Rectangle{ref.minimum, {ref.maximum.x, ref.minimum.y + h}});
    widest = std::max(widest, rect_width(ref));
  }
  column_widths->elements[0] = widest;
  HK_Graphic_List *data = g->graphic_list;
  // One column: the anchor cell is the anchor row's.
  const uint64_t a = std::min(anchor.index_1, rows ? rows - 1 : 0);
  if (data && a < n) {
    data->HK_recompute_reference_bounds();
    const KOT_Rectangle u = data->get_HK_union_reference_rect();
    KOT_Graphic_Master *cell = graphic_list->HK_graphic_at_index(static_cast<uint32_t>(a));
    const KOT_Rectangle ref = cell_reference(cell);
    // The anchor cell's upper right corner goes on the upper left corner of the data, so the
    // column stands to its left. With that corner at (100, 200), a cell of 30 by 12 runs from (70,
    // 188) to (100, 200).
    place_cell(cell, KOT_Rectangle{{u.minimum.x - rect_width(ref), u.maximum.y - rect_height(ref)},
                                   {u.minimum.x, u.maximum.y}});
  }
  HK_layout_cells();
}

void HK_Cell_Grid::HK_set_rows_columns(uint32_t rows, uint32_t columns) {
  // Only stored; cells are added, removed or moved at the next count adjustment or layout.
  dimensions = KOT_Index_Pair{rows, columns};
}

// Columns up to the given one are filled in as left bottom first: setting column 3 in an empty
// array also creates entries 0 to 2.
void HK_Cell_Grid::HK_align_column_code(uint32_t column, uint32_t code) {
  ensure_arrays();
  while (column_alignments->length <= column) KOF_unsigned_array_append(column_alignments, HK_CELL_ALIGN_LEFT_BOTTOM);
  column_alignments->elements[column] = code;
}

KOT_Unsigned_Pair HK_Cell_Grid::get_HK_anchor() {
  KOT_Unsigned_Pair pair{};
  // The pair's field names do not fit this use: dimension carries the anchor's row and unit its
  // column.
  pair.dimension = anchor.index_1;
  pair.unit = anchor.index_2;
  return pair;
}

// ---- Archive ----

KOF_String_List *HK_Cell_Grid::get_KOF_key_table() { return cell_grid_keys(); }

ZQ_Root *HK_Cell_Grid::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  // The decoding owner names the list: as the coder's context object, or
  // as the owner its nested coder was prepared for.
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  HK_Graphic_List *list = c ? dynamic_cast<HK_Graphic_List *>(c->get_KOT_context()) : nullptr;
  // The context object is preferred. If neither names a list, the grid is still made and holds its
  // values, but its layout and match methods do nothing until it has one.
  if (!list && c) list = dynamic_cast<HK_Graphic_List *>(c->get_KOT_owner());
  if (!HK_init_with_graphic_list(list)) return nullptr;
  return KOF_decode_with_coder(coder);
}

void HK_Cell_Grid::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // Another kind of coder lacks the pair and point calls used here, so nothing is written to it.
  if (!c) return;
  KOF_String **k = cell_grid_keys()->elements;
  if (prototype) c->KOF_encode_object_for_key(prototype, k[k_cell_prototype]);
  c->KOT_encode_index_pair_for_key(&dimensions, k[k_cell_dimensions]);
  if (column_widths) c->KOF_encode_object_for_key(column_widths, k[k_cell_column_widths]);
  if (row_heights) c->KOF_encode_object_for_key(row_heights, k[k_cell_row_heights]);
  c->KOT_encode_point_for_key(&margin, k[k_cell_margin]);
  c->KOT_encode_point_for_key(&inset, k[k_cell_inset]);
  // The list, rows_downward and pixel_alignment_mode are not archived; after decoding they have to
  // come from the owner.
  c->KOF_encode_unsigned_int_for_key_default(arrangement, k[k_cell_arrangement], 0);
  c->KOF_encode_bool_for_key_default(measure, k[k_cell_measure], 1);
  c->KOF_encode_unsigned_int_for_key_default(adjust_count, k[k_cell_adjust_count], 0);
  c->KOT_encode_index_pair_for_key(&anchor, k[k_cell_anchor]);
  if (column_alignments) c->KOF_encode_object_for_key(column_alignments, k[k_cell_column_alignments]);
  if (row_alignments) c->KOF_encode_object_for_key(row_alignments, k[k_cell_row_alignments]);
}

void HK_Cell_Grid::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  // The arrays must exist before they are decoded in place below.
  ensure_arrays();
  KOF_String **k = cell_grid_keys()->elements;
  uint32_t s = 0;
  // The decoded object comes with a reference to dispose of: the setter takes it over for a
  // graphic, and anything else is released.
  if (ZQ_Root *read = c->KOF_decode_object_for_key_status(nullptr, k[k_cell_prototype], &s)) {
    if (auto *graphic = dynamic_cast<KOT_Graphic_Master *>(read)) set_HK_cell_prototype(graphic);
    else read->KOF_release();
  }
  c->KOT_decode_index_pair_for_key_status(&dimensions, k[k_cell_dimensions], &s);
  hk_parts::decode_in_place(c, column_widths, k[k_cell_column_widths], &s);
  hk_parts::decode_in_place(c, row_heights, k[k_cell_row_heights], &s);
  // The newer margin key tells the two forms apart. The inset uses one key in both, so its form
  // can only be judged by the margin.
  if (c->KOT_value_for_key_status(k[k_cell_margin], &s)) {
    c->KOT_decode_point_for_key_status(&margin, k[k_cell_margin], &s);
    c->KOT_decode_point_for_key_status(&inset, k[k_cell_inset], &s);
  } else {
    // An earlier archive: the margin under its old key, both in the older
    // point form.
    c->KOT_decode_double_pair_for_key_status(&margin, k[k_cell_margin_old], &s);
    c->KOT_decode_double_pair_for_key_status(&inset, k[k_cell_inset], &s);
  }
  arrangement = c->KOF_decode_unsigned_int_for_key_status(arrangement, k[k_cell_arrangement], &s);
  measure = c->KOF_decode_bool_for_key_status(measure, k[k_cell_measure], &s);
  adjust_count = c->KOF_decode_unsigned_int_for_key_status(adjust_count, k[k_cell_adjust_count], &s);
  c->KOT_decode_index_pair_for_key_status(&anchor, k[k_cell_anchor], &s);
  hk_parts::decode_in_place(c, column_alignments, k[k_cell_column_alignments], &s);
  hk_parts::decode_in_place(c, row_alignments, k[k_cell_row_alignments], &s);
}

extern "C" void HK_cell_grid_class_setup(int32_t phase) {
  if (phase != 1) return;
  // The key table is built during set-up, before a grid is created or decoded.
  cell_grid_keys();
  HK_Cell_Grid::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Cell_Grid, ZQ_Root, {}, {})
