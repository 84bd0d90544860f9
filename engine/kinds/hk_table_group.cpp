#include "engine/kinds/hk_table_group.h"

#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cmath>

namespace {

KOF_String_List *table_group_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

KOF_String_List *table_group_master_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

HK_Class_Information *table_group_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Table_Group", 14},         {"HK_Table_Group_Source", 21},      {"HK_Table_Group_Draw", 19},
      {nullptr, 0},                   {nullptr, 0},                       {"HK_Group_Container", 18},
      {"HK_Table_Group_Script_Part", 26}, {"HK_Table_Group_Edit", 19}, {"HK_Table_Group_Control", 22},
      {nullptr, 0},                   {"ZQPUBLIC_Table", 14}};
  return hk_kinds::kept([] { return HK_new_engine_class_information(table); });
}

KOT_Rectangle table_reference_of(KOT_Graphic_Master *g) {
  return g && g->bounds_part ? g->bounds_part->bounds.reference : KOT_Rectangle{};
}

}  // namespace

// ---- Source ----

HK_Table_Group_Source *HK_Table_Group_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Source::KOT_init_with_master(master_object)) return nullptr;
  if (!cell_list) cell_list = (new HK_Graphic_List)->KOF_init();
  if (!layout_cells) layout_cells = HK_new_cell_grid(cell_list);
  if (layout_cells) {
    layout_cells->set_HK_layout_kind(HK_TABLE_GROUP_LAYOUT_KIND);
    layout_cells->set_HK_measures_cells(1);
  }
  return this;
}

HK_Table_Group_Source::~HK_Table_Group_Source() {
  ZQ_RELEASE(layout_cells);
  if (cell_list) cell_list->HK_release_all_graphics();
  ZQ_RELEASE(cell_list);
}

void HK_Table_Group_Source::set_HK_layout_cells(HK_Cell_Grid_Interface *grid) {
  if (grid == layout_cells) return;
  ZQ_RELEASE(layout_cells);
  layout_cells = grid;
}

void HK_Table_Group_Source::take_union_reference() {
  if (!cell_list) return;
  cell_list->HK_recompute_reference_bounds();
  if (auto *m = dynamic_cast<KOT_Graphic_Master *>(master); m && m->bounds_part)
    m->bounds_part->bounds.reference = cell_list->get_HK_union_reference_rect();
}

void HK_Table_Group_Source::relayout() {
  if (layout_cells) layout_cells->HK_layout_cells();
  take_union_reference();
}

void HK_Table_Group_Source::scale_cells(double sx, double tx, double sy, double ty) {
  for (uint32_t i = 0; cell_list && i < cell_list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *cell = cell_list->HK_graphic_at_index(i);
    if (!cell || !cell->source_part) continue;
    const KOT_Rectangle r = table_reference_of(cell);
    cell->source_part->HK_set_frame(KOT_Rectangle{{r.minimum.x * sx + tx, r.minimum.y * sy + ty},
                                                  {r.maximum.x * sx + tx, r.maximum.y * sy + ty}});
  }
}

void HK_Table_Group_Source::HK_set_frame(KOT_Rectangle frame) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!m || !cell_list) return;
  const uint32_t policy =
      layout_cells && layout_cells->get_HK_layout_kind() != 0 ? layout_cells->get_HK_resize_policy() : 0;
  KOT_Rectangle old = table_reference_of(m);
  const double w0 = old.maximum.x - old.minimum.x, h0 = old.maximum.y - old.minimum.y;
  const double w = frame.maximum.x - frame.minimum.x, h = frame.maximum.y - frame.minimum.y;
  bool fixed_x = false;
  if (policy != HK_TABLE_RESIZE_SCALE && layout_cells) {
    const uint32_t rows = layout_cells->get_HK_row_count();
    uint32_t columns = layout_cells->get_HK_column_count();
    uint32_t new_rows = rows;
    const KOT_Rectangle last = table_reference_of(cell_list->get_HK_last_graphic());
    const double cw = last.maximum.x - last.minimum.x, ch = last.maximum.y - last.minimum.y;
    // A step of its own count per cell: a last cell without width (height)
    // leaves the count as it is.
    auto grown = [](uint32_t count, double from, double to, double cell) -> uint32_t {
      if (!(cell > 0) || !std::isfinite(cell)) return count;
      if (from < to) {
        const double add = std::floor((to - from) / cell);
        return add < 1e9 ? count + static_cast<uint32_t>(add) : count;
      }
      const double k = std::floor((from - to) / cell + 1);
      return k < count ? count - static_cast<uint32_t>(k) : 1;
    };
    if ((policy == HK_TABLE_RESIZE_COLUMNS || policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) &&
        std::fabs(w0 - w) > HK_TABLE_GROUP_RESIZE_EPSILON)
      columns = grown(columns, w0, w, cw);
    if ((policy == HK_TABLE_RESIZE_ROWS || policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) &&
        std::fabs(h0 - h) > HK_TABLE_GROUP_RESIZE_EPSILON)
      new_rows = grown(rows, h0, h, ch);
    // The anchor follows the frame's left and top edges.
    const KOT_Unsigned_Pair anchor = layout_cells->get_HK_anchor();
    const uint64_t index = uint64_t(rows) * anchor.unit + anchor.dimension;
    if (index < cell_list->get_HK_graphic_count()) {
      ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
      adapter->HK_bind_to_graphic(cell_list->HK_graphic_at_index(static_cast<uint32_t>(index)));
      adapter->HK_adapter_translate_by(KOT_Point{frame.minimum.x - old.minimum.x, frame.maximum.y - old.maximum.y});
    } else {
      KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
          ZQ_SEL("HK_set_frame:"), this, KOF_note("The anchor cell is not in the cell list."));
    }
    layout_cells->HK_set_rows_columns(new_rows, columns);
    relayout();
    if (policy == HK_TABLE_RESIZE_ROWS_AND_COLUMNS) return;
    old = table_reference_of(m);
    fixed_x = policy == HK_TABLE_RESIZE_COLUMNS;
  }
  const double ow = old.maximum.x - old.minimum.x, oh = old.maximum.y - old.minimum.y;
  double sx = 1, tx = 0, sy = 1, ty = 0;
  if (!fixed_x) {
    sx = ow == 0 ? 0 : w / ow;
    tx = ow == 0 ? frame.minimum.x : frame.minimum.x - old.minimum.x * sx;
  }
  if (policy != HK_TABLE_RESIZE_ROWS) {
    sy = oh == 0 ? 0 : h / oh;
    ty = oh == 0 ? frame.minimum.y : frame.minimum.y - old.minimum.y * sy;
  }
  scale_cells(sx, tx, sy, ty);
  if (layout_cells) layout_cells->HK_measure_cells();
  take_union_reference();
}

void HK_Table_Group_Source::HK_update_geometry() { relayout(); }

void HK_Table_Group_Source::KOT_compute_linear_mapping(KOT_Transform map) {
  for (uint32_t i = 0; cell_list && i < cell_list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *cell = cell_list->HK_graphic_at_index(i); cell && cell->source_part)
      cell->source_part->KOT_compute_linear_mapping(map);
  relayout();
}

void HK_Table_Group_Source::KOT_reverse_path_direction() {
  if (cell_list) cell_list->HK_reverse_all_path_directions();
}

KOF_String_List *HK_Table_Group_Source::get_KOF_key_table() { return table_group_source_keys(); }

// ---- Master ----

HK_Class_Information *HK_Table_Group::HK_class_information() { return table_group_record(); }

HK_Table_Group *HK_Table_Group::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner_graphic) {
  table_group_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner_graphic)) return nullptr;
  container_kind = HK_CONTAINER_TABLE_GROUP;
  return this;
}

KOF_String_List *HK_Table_Group::get_KOF_key_table() { return table_group_master_keys(); }

extern "C" void HK_table_group_class_setup(int32_t phase) {
  if (phase != 1) return;
  table_group_source_keys();
  table_group_master_keys();
}

ZQ_DEFINE_CLASS(HK_Table_Group_Source, HK_Graphic_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Group, HK_Graphic_Master, {}, {})
