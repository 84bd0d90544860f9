/*
 * Implements a table group: a grid of cells with optional header cells and a title. The source
 * part lays out the cells and turns a new frame into more or fewer rows and columns, a scaling, or
 * both. The draw part derives the header cells from the source's grid, gathers the bounds and
 * draws. The edit part finds the cell or header under a point and remembers its region and index,
 * which saving the hit and the font methods then use. The master sets the container kind and moves
 * the header cells along with the table.
 */
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

KOF_String_List *table_group_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

KOF_String_List *table_group_draw_keys() {
  return hk_kinds::kept([] {
    // The order is fixed by use: encoding and decoding pick these keys by position, from k[0] for
    // the column header graphics to k[3] for the row header grid.
    return hk_kinds::make_key_table(
        {"column_header_graphics", "row_header_graphics", "column_header_grid", "row_header_grid"});
  });
}

KOF_String_List *table_group_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

KOT_Graphic_Edit *table_edit_of(KOT_Graphic_Master *g) { return g ? g->edit_part : nullptr; }

KOF_String_List *table_group_master_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Class_Information *table_group_record() {
  // The entries are positional, and each number is the length of the name beside it, as 14 for
  // HK_Table_Group. A renamed class needs its length changed too, and an unused place has to stay
  // filled with a null entry.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Table_Group", 14},         {"HK_Table_Group_Source", 21},      {"HK_Table_Group_Draw", 19},
      {nullptr, 0},                   {nullptr, 0},                       {"HK_Group_Container", 18},
      {"HK_Table_Group_Script_Part", 26}, {"HK_Table_Group_Edit", 19}, HK_UNDEFINED_CLASS(HK_Table_Group_Control),
      {nullptr, 0},                   {"ZQPUBLIC_Table", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

KOT_Rectangle table_reference_of(KOT_Graphic_Master *g) {
  // A missing graphic or bounds part yields a default rectangle, so the callers can subtract edges
  // without checking first.
  return g && g->bounds_part ? g->bounds_part->bounds.reference : KOT_Rectangle{};
}

}  // namespace

// ---- Source ----

HK_Table_Group_Source *HK_Table_Group_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Group_Source::KOT_init_with_master(master_object)) return nullptr;
  // The base initializer has to run first, since the layout cells are set up here only if they
  // already exist by then.
  if (layout_cells) {
    layout_cells->set_HK_layout_kind(HK_TABLE_GROUP_LAYOUT_KIND);
    layout_cells->set_HK_measures_cells(1);
  }
  return this;
}

void HK_Table_Group_Source::relayout() {
  // Without a grid the cells keep their places.
  if (layout_cells) layout_cells->HK_layout_cells();
  // The union is taken after the layout because the layout may have moved the cells that it is
  // built from.
  take_union_reference();
}

void HK_Table_Group_Source::scale_cells(double sx, double tx, double sy, double ty) {
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *cell = graphics->HK_graphic_at_index(i);
    if (!cell || !cell->source_part) continue;
    // The rectangle is a copy, so setting the cell's frame cannot alter the values while the new
    // edges are computed. With sx 2 and tx -10, a cell from 10 to 20 goes to 10 to 30.
    const KOT_Rectangle r = table_reference_of(cell);
    cell->source_part->HK_set_frame(KOT_Rectangle{{r.minimum.x * sx + tx, r.minimum.y * sy + ty},
                                                  {r.maximum.x * sx + tx, r.maximum.y * sy + ty}});
  }
}

void HK_Table_Group_Source::HK_set_frame(KOT_Rectangle frame) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !graphics) return;
  // A table without layout cells, or with layout kind 0, ignores the stored resize policy.
  const uint32_t policy = layout_cells && layout_cells->get_HK_layout_kind() != 0
                              ? layout_cells->get_HK_resize_policy()
                              : 0;
  // The old rectangle is read before any cell moves; the count changes and the anchor's shift are
  // both measured against it.
  KOT_Rectangle old = table_reference_of(m);
  const double w0 = old.maximum.x - old.minimum.x, h0 = old.maximum.y - old.minimum.y;
  const double w = frame.maximum.x - frame.minimum.x, h = frame.maximum.y - frame.minimum.y;
  bool fixed_x = false;
  if (policy != HK_TABLE_RESIZE_SCALE && layout_cells) {
    const uint32_t rows = layout_cells->get_HK_row_count();
    uint32_t columns = layout_cells->get_HK_column_count();
    uint32_t new_rows = rows;
    // The last cell's size is the step by which the table gains or loses columns and rows, so
    // cells of other sizes do not enter into the count.
    const KOT_Rectangle last = table_reference_of(graphics->get_HK_last_graphic());
    const double cw = last.maximum.x - last.minimum.x, ch = last.maximum.y - last.minimum.y;
    // A step of its own count per cell: a last cell without width (height)
    // leaves the count as it is.
    auto grown = [](uint32_t count, double from, double to, double cell) -> uint32_t {
      // The negated comparison also catches a NaN size, which a plain test for zero or less would
      // let through to the division.
      if (!(cell > 0) || !std::isfinite(cell)) return count;
      if (from < to) {
        // Growth counts whole cells only: three columns of 100 stretched from 300 to 450 give
        // floor(1.5), so one more column. The limit below keeps the conversion to an unsigned
        // integer in range.
        const double add = std::floor((to - from) / cell);
        return add < 1e9 ? count + static_cast<uint32_t>(add) : count;
      }
      // Shrinking rounds the other way, so that a partly covered cell goes: from 300 to 250 with
      // cells of 100 gives floor(1.5), and one column is dropped. The result does not go below 1,
      // however small the frame.
      const double k = std::floor((from - to) / cell + 1);
      return k < count ? count - static_cast<uint32_t>(k) : 1;
    };
    // The epsilon test is needed because the shrinking branch removes at least one cell. Without
    // it, a frame of unchanged width would still cost the table a column.
    if ((policy == HK_TABLE_RESIZE_COLUMNS || policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) &&
        std::fabs(w0 - w) > HK_TABLE_GROUP_RESIZE_EPSILON)
      columns = grown(columns, w0, w, cw);
    if ((policy == HK_TABLE_RESIZE_ROWS || policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) &&
        std::fabs(h0 - h) > HK_TABLE_GROUP_RESIZE_EPSILON)
      new_rows = grown(rows, h0, h, ch);
    // Only growth is refused: a table already above the limit can still be made smaller. The
    // products are taken in 64 bits so that large counts cannot wrap round and pass the test.
    if (uint64_t(new_rows) * columns > HK_TABLE_GROUP_MOST_CELLS &&
        uint64_t(new_rows) * columns > uint64_t(rows) * layout_cells->get_HK_column_count()) {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("HK_set_frame:"), this, KOF_note("The frame asks for too many cells: the counts stay."));
      new_rows = rows;
      columns = layout_cells->get_HK_column_count();
    }
    // The anchor follows the frame's left and top edges.
    const KOT_Unsigned_Pair anchor = layout_cells->get_HK_anchor();
    // Cells are stored column by column, so with 3 rows, unit 2 and dimension 1 the anchor is cell
    // 7. This uses the old row count and must come before the counts are changed, since the list
    // still has its old arrangement here.
    const uint64_t index = uint64_t(rows) * anchor.unit + anchor.dimension;
    if (index < graphics->get_HK_graphic_count()) {
      ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
      adapter->HK_bind_to_graphic(graphics->HK_graphic_at_index(static_cast<uint32_t>(index)));
      // The shift is taken from the left and top edges: a left edge going from 10 to 30 and a top
      // from 200 to 180 move the anchor by 20 and -20.
      adapter->HK_adapter_translate_by(KOT_Point{frame.minimum.x - old.minimum.x, frame.maximum.y - old.maximum.y});
    } else {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("HK_set_frame:"), this, KOF_note("The anchor cell is not in the cell list."));
    }
    // The cells follow the new counts: made from the last cell, or released.
    layout_cells->HK_set_rows_columns(new_rows, columns);
    auto *grid = dynamic_cast<HK_Cell_Grid *>(layout_cells);
    // The earlier adjust count is saved and put back after the layout, not reset to zero, so an
    // adjustment already in progress around this call stays in force.
    const uint32_t adjusting = grid ? grid->get_HK_cell_adjust_count() : 0;
    if (grid) grid->set_HK_cell_adjust_count(1);
    relayout();
    if (grid) grid->set_HK_cell_adjust_count(adjusting);
    // When both counts follow the frame, the cells keep the sizes the layout gave them and are not
    // stretched over what is left of the frame.
    if (policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) return;
    // The layout has changed the table's extent, so the scaling below must start from the new
    // rectangle. With the columns policy only the heights are then scaled, and with the rows
    // policy only the widths.
    old = table_reference_of(m);
    fixed_x = policy == HK_TABLE_RESIZE_COLUMNS;
  }
  const double ow = old.maximum.x - old.minimum.x, oh = old.maximum.y - old.minimum.y;
  double sx = 1, tx = 0, sy = 1, ty = 0;
  if (!fixed_x) {
    // An old span of 100 to 300 and a frame of 50 to 450 give sx 2 and tx -150, which sends 100 to
    // 50 and 300 to 450. A table of zero width cannot be scaled, so its cells collapse onto the
    // frame's left edge.
    sx = ow == 0 ? 0 : w / ow;
    tx = ow == 0 ? frame.minimum.x : frame.minimum.x - old.minimum.x * sx;
  }
  if (policy != HK_TABLE_RESIZE_ROWS) {
    sy = oh == 0 ? 0 : h / oh;
    ty = oh == 0 ? frame.minimum.y : frame.minimum.y - old.minimum.y * sy;
  }
  scale_cells(sx, tx, sy, ty);
  // The grid measures the cells again once they have their new sizes, and the table's own
  // rectangle is taken last from the result.
  if (layout_cells) layout_cells->HK_measure_cells();
  take_union_reference();
}

void HK_Table_Group_Source::HK_update_geometry() { relayout(); }

void HK_Table_Group_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *cell = graphics->HK_graphic_at_index(i); cell && cell->source_part)
      cell->source_part->KOT_compute_linear_mapping(map);
  // The map is applied to each cell separately, so the cells are laid out again afterwards; with
  // layout cells present, the final places come from the layout.
  relayout();
}

void HK_Table_Group_Source::KOT_reverse_path_direction() {
  if (graphics) graphics->HK_reverse_all_path_directions();
}

KOF_String_List *HK_Table_Group_Source::get_KOF_key_table() { return table_group_source_keys(); }

// ---- Draw ----

HK_Table_Group_Draw *HK_Table_Group_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Group_Draw::KOT_init_with_master(master_object)) return nullptr;
  if (!column_header_graphics) column_header_graphics = (new HK_Graphic_List)->KOF_init();
  if (!row_header_graphics) row_header_graphics = (new HK_Graphic_List)->KOF_init();
  return this;
}

HK_Table_Group_Draw::~HK_Table_Group_Draw() {
  // The header grids go before the lists they arrange. The header cells then need a release of
  // their own, before the list that holds them is dropped.
  ZQ_RELEASE(column_header_grid);
  ZQ_RELEASE(row_header_grid);
  for (HK_Graphic_List **list : {&column_header_graphics, &row_header_graphics}) {
    if (*list) (*list)->HK_release_all_graphics();
    ZQ_RELEASE(*list);
  }
}

// Nothing is done here, but the place of the call matters: it comes after the header cells have
// pulled their data and before the bounds are gathered.
void HK_Table_Group_Draw::HK_update_header_cells() {}

void HK_Table_Group_Draw::HK_pull_source_data() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Graphic_List *cells = m ? HK_graphic_list_of(m->source_part) : nullptr;
  if (cells) cells->HK_pull_all_source_data();
  HK_Cell_Grid *grid = m ? HK_layout_cells_of(m->source_part) : nullptr;
  // One header cell per column and per row of the cells' grid.
  if (grid) {
    // Header grids arrange their cells as the table's own grid does.
    for (auto [grid_field, list] : {std::pair{&column_header_grid, column_header_graphics},
                                    std::pair{&row_header_grid, row_header_graphics}}) {
      // A grid that was decoded or made by an earlier pull is kept, with its settings. The loop
      // works on the address of the field so that a new grid lands in the member itself.
      if (*grid_field) continue;
      *grid_field = (new HK_Cell_Grid)->HK_init_with_graphic_list(list);
      if (*grid_field) (*grid_field)->set_HK_layout_kind(HK_TABLE_GROUP_LAYOUT_KIND);
    }
    if (column_header_grid) column_header_grid->HK_make_column_headers_for(grid);
    if (row_header_grid) row_header_grid->HK_make_row_headers_for(grid);
  }
  for (HK_Graphic_List *list : {column_header_graphics, row_header_graphics})
    if (list) list->HK_pull_all_source_data();
  HK_update_header_cells();
  // The bounds come last, as they depend on the cells, the headers and the data all of them have
  // just pulled.
  HK_update_view_frame();
}

void HK_Table_Group_Draw::HK_update_view_frame() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  HK_Graphic_List *cells = m ? HK_graphic_list_of(m->source_part) : nullptr;
  if (!cells || !m->bounds_part) return;
  cells->HK_recompute_outer_bounds();
  KOT_Bounds_Record &b = m->bounds_part->bounds;
  // The record is started afresh from the cells' unions, so bounds left from headers or a title no
  // longer shown do not linger. Headers and title only widen it from here.
  b.frame = cells->get_HK_union_frame_rect();
  b.graphic = cells->get_HK_union_graphic_rect();
  b.hit = cells->get_HK_union_hit_rect();
  b.indicator = cells->get_HK_union_indicator_rect();
  for (HK_Graphic_List *list : {column_header_graphics, row_header_graphics}) {
    if (!list || list->get_HK_graphic_count() == 0) continue;
    list->HK_recompute_bounds();
    list->HK_widen_bounds(&b);
  }
  // The title spans the graphic rectangle's width on its top edge.
  if (title_label && title_label->draw_part && title_label->draw_part->does_draw) {
    const KOT_Rectangle t = table_reference_of(title_label);
    // This is a copy taken after the headers have widened the box, so the title sits above the
    // column headers. With a box from 0 to 300, a top at 200 and a title 20 high, the title fills
    // 200 to 220.
    const KOT_Rectangle g = b.graphic;
    const KOT_Rectangle frame{{g.minimum.x, g.maximum.y}, {g.maximum.x, g.maximum.y + (t.maximum.y - t.minimum.y)}};
    if (title_label->source_part) title_label->source_part->HK_set_frame(frame);
    title_label->draw_part->HK_pull_source_data();
    if (title_label->bounds_part) title_label->bounds_part->KOT_union_bounds_into(&b);
  }
  // The headers and the title may have widened the frame as well, so it is set back to the cells
  // alone. The graphic, hit and indicator boxes keep the wider extent.
  b.frame = cells->get_HK_union_frame_rect();
}

void HK_Table_Group_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !does_draw || (c->is_printing && !does_print)) return;
  if (!c->KOT_graphic_is_visible(m)) return;
  // Printing passes over both the cache and the edit part, and draws the table from its parts.
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->does_draw_through_edit_part) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  // Cells are drawn after the headers and the title after the cells, so where they overlap the
  // later one covers the earlier.
  for (HK_Graphic_List *list : {column_header_graphics, row_header_graphics, HK_graphic_list_of(m->source_part)})
    if (list) list->HK_draw_graphics(c);
  if (title_label && title_label->draw_part) title_label->draw_part->HK_draw_in_context(c);
  if (HK_show_bounds_outlines != 0)
    HK_Bounds_Outline_Overlay::HK_shared_bounds_outline_overlay()->HK_draw_bounds_outline_of_in_context(this, c);
}

KOF_String_List *HK_Table_Group_Draw::get_KOF_key_table() { return table_group_draw_keys(); }

void HK_Table_Group_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Group_Draw::KOF_encode_with_coder(coder);
  KOF_String **k = table_group_draw_keys()->elements;
  // The header lists and grids are written only when present, and decoding therefore has to cope
  // with a missing key.
  coder->KOF_prepare_nested_coder_for(nullptr);
  if (column_header_graphics) coder->KOF_encode_object_for_key(column_header_graphics, k[0]);
  if (row_header_graphics) coder->KOF_encode_object_for_key(row_header_graphics, k[1]);
  if (column_header_grid) coder->KOF_encode_object_for_key(column_header_grid, k[2]);
  if (row_header_grid) coder->KOF_encode_object_for_key(row_header_grid, k[3]);
}

void HK_Table_Group_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Group_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = table_group_draw_keys()->elements;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  // The header cells are decoded with the table's owner graphic as their context, the same owner
  // that a move of the table gives them.
  c->KOF_prepare_nested_coder_for(m ? m->owner_graphic : nullptr);
  uint32_t s = 0;
  for (auto [list, key] : {std::pair{&column_header_graphics, k[0]}, std::pair{&row_header_graphics, k[1]}}) {
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(*list, HK_Graphic_List::KOF_class_record(), key, &s);
    if (read != *list) *list = static_cast<HK_Graphic_List *>(read);
    // Both header lists exist after decoding, even when the data held none, so the grids below and
    // later pulls have a list to work with.
    if (!*list) *list = (new HK_Graphic_List)->KOF_init();
  }
  // The grids are read after the lists because each is decoded with its own list as context. A
  // grid that is not found stays null, and the next HK_pull_source_data makes it.
  for (auto [grid, list, key] : {std::tuple{&column_header_grid, column_header_graphics, k[2]},
                                 std::tuple{&row_header_grid, row_header_graphics, k[3]}}) {
    c->KOF_prepare_nested_coder_for(list);
    ZQ_Root *read =
        c->KOT_decode_object_of_class_for_key_status(*grid, HK_Cell_Grid::KOF_class_record(), key, &s);
    if (read != *grid) *grid = static_cast<HK_Cell_Grid *>(read);
  }
}

// ---- Edit ----

void HK_Table_Group_Edit::clear_hit() {
  was_hit = hit_flag_one = hit_flag_two = 0;
  // Zero is a valid cell index, so -1 stands for no hit; KOT_save_hit_results tests for a negative
  // value.
  hit_child_index = -1;
  hit_region = HK_TABLE_HIT_NONE;
}

bool HK_Table_Group_Edit::precheck(HK_Hit_Test_Context *context) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  if (!context || !draw || !draw->does_draw || !m->bounds_part) return false;
  // A context can switch the bounds test off, and then a drawn table with a bounds part goes
  // straight on to the cell tests.
  if (!context->bounds_precheck) return true;
  if (!draw->coordinate_mapping) return false;
  KOG_Point t{context->hit_tolerance, context->hit_tolerance};
  draw->coordinate_mapping->HK_scale_size_from_device(&t);
  // The conversion from device units can give negative sizes when an axis is flipped, which would
  // shrink the box instead of widening it. With a tolerance of 5 and a left edge at 0, a point at
  // -4 passes and one at -6 does not.
  t.x = std::fabs(t.x);
  t.y = std::fabs(t.y);
  const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
  const KOG_Point p = context->hit_point;
  return !(p.x < g.minimum.x - t.x || p.y < g.minimum.y - t.y || p.x > g.maximum.x + t.x || p.y > g.maximum.y + t.y);
}

HK_Graphic_List *HK_Table_Group_Edit::HK_graphic_list_of_region(uint32_t region) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Table_Group_Draw *>(m->draw_part) : nullptr;
  switch (region) {
    case HK_TABLE_HIT_CELLS: return m ? HK_graphic_list_of(m->source_part) : nullptr;
    case HK_TABLE_HIT_ROW_HEADERS: return draw ? draw->row_header_graphics : nullptr;
    case HK_TABLE_HIT_COLUMN_HEADERS: return draw ? draw->column_header_graphics : nullptr;
    // An unknown region or no hit gives null, which the hit tests and font methods treat as an
    // empty list.
    default: return nullptr;
  }
}

namespace {
// Whether the point lies in the cell's box: a cell is hit anywhere in it,
// its text or its background drawn there or not.
bool table_cell_holds(KOT_Graphic_Master *cell, double x, double y) {
  if (!cell || !cell->bounds_part) return false;
  const KOT_Rectangle &g = cell->bounds_part->bounds.graphic;
  // The edges count as inside, so a point on a border shared by two cells lies in both, and the
  // order of the search decides which one is reported.
  return x >= g.minimum.x && x <= g.maximum.x && y >= g.minimum.y && y <= g.maximum.y;
}
}  // namespace

uint8_t HK_Table_Group_Edit::HK_hit_test_graphics_context(HK_Graphic_List *list, HK_Hit_Test_Context *context) {
  // The search runs from the last graphic to the first, so the one drawn later is found first.
  for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i-- > 0;) {
    auto *e = dynamic_cast<HK_Graphic_Edit *>(table_edit_of(list->HK_graphic_at_index(i)));
    if (!e) continue;
    if (!e->KOT_hit_test(context)) {
      if (!context || !table_cell_holds(list->HK_graphic_at_index(i), context->hit_point.x, context->hit_point.y))
        continue;
      // A hit on the box alone has no flags from the child to copy, so both are set to 1. The
      // region is left to the caller, which knows the list it passed in.
      was_hit = hit_flag_one = hit_flag_two = 1;
      hit_child_index = static_cast<int32_t>(i);
      return 1;
    }
    was_hit = 1;
    hit_flag_one = e->get_KOT_hit_flag_one();
    hit_flag_two = e->get_KOT_hit_flag_two();
    hit_child_index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

uint8_t HK_Table_Group_Edit::HK_hit_test_graphics_tolerance_rect(HK_Graphic_List *list, ZQ_Root *event,
                                                                 KOT_Rectangle query) {
  for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i-- > 0;) {
    auto *e = dynamic_cast<HK_Graphic_Edit *>(table_edit_of(list->HK_graphic_at_index(i)));
    if (!e) continue;
    if (!e->HK_hit_test_point(query, event)) {
      // The fallback needs a single point, so the centre of the query stands for it: 10 to 14 by
      // 20 to 24 gives 12, 22.
      const double x = (query.minimum.x + query.maximum.x) / 2, y = (query.minimum.y + query.maximum.y) / 2;
      if (!table_cell_holds(list->HK_graphic_at_index(i), x, y)) continue;
      was_hit = hit_flag_one = hit_flag_two = 1;
      hit_child_index = static_cast<int32_t>(i);
      return 1;
    }
    was_hit = 1;
    hit_flag_one = e->get_KOT_hit_flag_one();
    hit_flag_two = e->get_KOT_hit_flag_two();
    hit_child_index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

namespace {
// Cells first, then column headers, then row headers.
constexpr uint32_t k_table_hit_order[] = {HK_TABLE_HIT_CELLS, HK_TABLE_HIT_COLUMN_HEADERS, HK_TABLE_HIT_ROW_HEADERS};
}  // namespace

uint8_t HK_Table_Group_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  clear_hit();
  if (!precheck(context)) return 0;
  // The first region with a hit ends the search, so a cell takes precedence over a header that
  // overlaps it.
  for (uint32_t region : k_table_hit_order)
    if (HK_hit_test_graphics_context(HK_graphic_list_of_region(region), context)) {
      hit_region = region;
      return 1;
    }
  return 0;
}

uint8_t HK_Table_Group_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  clear_hit();
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !m->draw_part || !m->draw_part->does_draw) return 0;
  if (!HK_Graphic_Edit::HK_hit_test_point(query, event)) {
    clear_hit();
    return 0;
  }
  // The base test serves only as a gate. What it recorded is wiped here, so the result describes
  // the region and the child found below.
  clear_hit();
  for (uint32_t region : k_table_hit_order)
    if (HK_hit_test_graphics_tolerance_rect(HK_graphic_list_of_region(region), event, query)) {
      hit_region = region;
      return 1;
    }
  return 0;
}

void HK_Table_Group_Edit::KOT_save_hit_results() {
  HK_Graphic_Edit::KOT_save_hit_results();
  // The index and region are saved as a pair, since the index means nothing without the list it
  // belongs to. The child then saves its own hit as well, provided the index still lies inside
  // that list.
  saved_child_index = hit_child_index;
  saved_hit_region = hit_region;
  if (saved_child_index < 0) return;
  HK_Graphic_List *list = HK_graphic_list_of_region(saved_hit_region);
  if (list && static_cast<uint32_t>(saved_child_index) < list->get_HK_graphic_count())
    if (KOT_Graphic_Edit *e = table_edit_of(list->HK_graphic_at_index(static_cast<uint32_t>(saved_child_index))))
      e->KOT_save_hit_results();
}

ZQ_Root *HK_Table_Group_Edit::HK_vertex_index_helper_font() {
  HK_Graphic_List *cells = HK_graphic_list_of_region(HK_TABLE_HIT_CELLS);
  const uint32_t n = cells ? cells->get_HK_graphic_count() : 0;
  auto font_at = [&](uint32_t i) -> ZQ_Root * {
    auto *e = dynamic_cast<HK_Graphic_Edit *>(table_edit_of(cells->HK_graphic_at_index(i)));
    return e ? e->HK_vertex_index_helper_font() : nullptr;
  };
  // After a saved hit on a cell, only that cell answers, even if it has no font. Otherwise the
  // cells are searched from the last back, and the first font found is returned.
  if (saved_hit_region == HK_TABLE_HIT_CELLS)
    return saved_child_index >= 0 && uint32_t(saved_child_index) < n ? font_at(uint32_t(saved_child_index)) : nullptr;
  for (uint32_t i = n; i-- > 0;)
    if (ZQ_Root *font = font_at(i)) return font;
  return nullptr;
}

void HK_Table_Group_Edit::HK_set_vertex_index_helper_font(ZQ_Root *font) {
  HK_Graphic_List *cells = HK_graphic_list_of_region(HK_TABLE_HIT_CELLS);
  const uint32_t n = cells ? cells->get_HK_graphic_count() : 0;
  auto set_at = [&](uint32_t i) {
    if (auto *e = dynamic_cast<HK_Graphic_Edit *>(table_edit_of(cells->HK_graphic_at_index(i)))) e->HK_set_label_font(font);
  };
  // The choice mirrors the getter: a saved cell hit limits the change to that cell, while any
  // other state applies the font to all cells, headers not included.
  if (saved_hit_region == HK_TABLE_HIT_CELLS) {
    if (saved_child_index >= 0 && uint32_t(saved_child_index) < n) set_at(uint32_t(saved_child_index));
  } else {
    for (uint32_t i = 0; i < n; ++i) set_at(i);
  }
  // Pulling the source data again brings the cells, the header cells and the bounds up to date
  // with the new font.
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->draw_part) m->draw_part->HK_pull_source_data();
}

KOT_Graphic_Edit *HK_Table_Group_Edit::HK_first_child_edit_part_of(HK_Graphic_List *list) {
  // A nonzero index means this region has had its turn, so at most one edit part, that of the
  // first graphic, is offered per region.
  if (iteration_index != 0 || !list || list->get_HK_graphic_count() == 0) return nullptr;
  KOT_Graphic_Edit *e = table_edit_of(list->HK_graphic_at_index(0));
  ++iteration_index;
  return e && e->get_KOT_is_inspectable() ? e : nullptr;
}

KOT_Graphic_Edit *HK_Table_Group_Edit::HK_next_child_edit_part() {
  if (get_KOT_hides_children() || !get_KOT_navigates_children()) return nullptr;
  static constexpr uint32_t sources[] = {HK_TABLE_HIT_CELLS, HK_TABLE_HIT_COLUMN_HEADERS, HK_TABLE_HIT_ROW_HEADERS};
  // Phase 4 is left behind by the title's turn, and the call after it begins again with the cells.
  if (iteration_phase > 3) {
    iteration_phase = 0;
    iteration_index = 0;
  }
  // With cells, both kinds of headers and a title, successive calls return the first cell, the
  // first column header, the first row header and the title. A region that is empty, or whose
  // first graphic is not inspectable, is passed over within the same call.
  while (iteration_phase < 3) {
    if (KOT_Graphic_Edit *e = HK_first_child_edit_part_of(HK_graphic_list_of_region(sources[iteration_phase])))
      return e;
    ++iteration_phase;
    iteration_index = 0;
  }
  // The title label's turn, once.
  ++iteration_phase;
  iteration_index = 0;
  if (iteration_phase != 4) return nullptr;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *draw = m ? dynamic_cast<HK_Group_Draw *>(m->draw_part) : nullptr;
  KOT_Graphic_Master *title = draw ? draw->get_HK_title_label() : nullptr;
  return title && title->draw_part && title->draw_part->does_draw ? title->edit_part : nullptr;
}

KOF_String_List *HK_Table_Group_Edit::get_KOF_key_table() { return table_group_edit_keys(); }

// ---- Master ----

HK_Class_Information *HK_Table_Group::HK_class_information() { return table_group_record(); }

HK_Table_Group *HK_Table_Group::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner_graphic) {
  table_group_record();
  if (!HK_Group::KOT_init_with_owner_graphic(owner_graphic)) return nullptr;
  // The kind is set after the base initializer so that it replaces what that may have set. It is
  // the low end of the range the content index treats as groups.
  container_kind = HK_CONTAINER_TABLE_GROUP;
  return this;
}

void HK_Table_Group::KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) {
  HK_Group::KOT_move_to_owner_graphic(owner);
  // The header cells sit in the draw part's own lists and not among the source's cells, so they
  // are moved to the new owner here.
  if (auto *draw = dynamic_cast<HK_Table_Group_Draw *>(draw_part))
    for (HK_Graphic_List *list : {draw->column_header_graphics, draw->row_header_graphics})
      if (list) list->HK_move_all_to_owner(owner);
}

KOF_String_List *HK_Table_Group::get_KOF_key_table() { return table_group_master_keys(); }

extern "C" void HK_table_group_class_setup(int32_t phase) {
  // Only phase 1 does work: it asks for the four key tables once, before they are needed by
  // coding.
  if (phase != 1) return;
  table_group_source_keys();
  table_group_master_keys();
  table_group_draw_keys();
  table_group_edit_keys();
}

ZQ_DEFINE_CLASS(HK_Table_Group_Source, HK_Group_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Group, HK_Group, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Group_Draw, HK_Group_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Group_Edit, HK_Group_Edit, {}, {})
