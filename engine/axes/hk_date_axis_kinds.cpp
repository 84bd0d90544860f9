/*
 * Turns the fractions held by date source parts into tick points, label counts and vertical grid
 * lines, and strokes them. A draw part reaches its source through its master, fills its point
 * array in the compute step, and strokes that same array later in the draw step, so drawing shows
 * what the last compute left there. Ticks and grid lines share one mapping from fraction to x. The
 * masters add little more than a class record for their kind and a key table.
 */
#include "engine/axes/hk_date_axis_kinds.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_draw_bases.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

namespace {

enum Date_Kinds_Kind : int { k_date_kinds_axis, k_date_kinds_grid, k_date_kinds_count };

// The address of a row in names is the identity passed to the lookup, and the lambda casts that
// same pointer back to read the row. The table is static so that the pointer stays valid after the
// return. kind is used as an index unchecked and must be below k_date_kinds_count.
HK_Class_Information *date_kinds_record(int kind) {
  static const HK_Axis_Kind_Names names[k_date_kinds_count] = {
      {"HK_Date_Axis", "HK_Date_Axis_Source", "HK_Date_Axis_Draw", "HK_Date_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Date_Axis_Control)},
      {"HK_Date_Grid", "HK_Date_Grid_Source", "HK_Date_Grid_Draw", "HK_Date_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Date_Grid_Control)}};
  return HK_class_information_for_run_mode(&names[kind], [](const void *identity) {
    return HK_new_axis_kind_information(*static_cast<const HK_Axis_Kind_Names *>(identity));
  });
}

// The first call builds all four tables, whichever one is asked for. Index 0 serves the axis draw
// part, 1 the grid draw part, 2 the axis master and 3 the grid master; which is not range checked.
KOF_String_List *date_kinds_placeholder(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[4] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// The positions of a date source as view x over start…end, all of them or
// none: a position that is not finite leaves the run empty, so that no
// label is anchored at another date's tick.
template <typename Emit>
void date_kinds_positions(KOF_Double_Array *positions, double start, double end, Emit emit) {
  if (!positions) return;
  // The test is on the float value because the callers store floats: 1e39 is finite as a double
  // but too large for a float.
  for (uint32_t i = 0; i < positions->length; ++i)
    if (!std::isfinite(static_cast<float>(positions->elements[i] * (end - start) + start))) return;
  // With start 100 and end 300, a fraction of 0.25 gives 0.25 * 200 + 100 = 150. Fractions outside
  // 0 to 1 are not clipped and land beyond the ends.
  for (uint32_t i = 0; i < positions->length; ++i) emit(positions->elements[i] * (end - start) + start);
}

HK_Date_Axis_Source *date_kinds_axis_source(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Date_Axis_Source *>(m->source_part) : nullptr;
}

}  // namespace

// ---- Date axis draw ----

HK_Date_Axis_Draw *HK_Date_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Draw::KOT_init_with_master(master_object)) return nullptr;
  date_kinds_placeholder(0);
  HK_set_axis_title_text(this, "Date Title");
  label_angle = 0.7853981633974483;
  label_anchor = HK_LABEL_ANCHOR_SECOND_CORNER;
  date_axis_spare_value = 0;
  return this;
}

void HK_Date_Axis_Draw::HK_pull_source_data() {
  const KOT_Rectangle r = HK_reference_rect_of(this);
  // HK_compute_ticks spreads the fractions between these two points, so they must be current
  // before it runs. Both take the minimum y, which keeps the line horizontal.
  axis_start_point = KOT_Float_Point{static_cast<float>(r.minimum.x), static_cast<float>(r.minimum.y)};
  axis_end_point = KOT_Float_Point{static_cast<float>(r.maximum.x), static_cast<float>(r.minimum.y)};
  HK_Axis_Draw::HK_pull_source_data();
}

void HK_Date_Axis_Draw::HK_compute_ticks() {
  if (!major_tick_points) return;
  // Emptied before the source is looked up, so a part without a date source ends with no ticks
  // instead of those of the previous pass.
  major_tick_points->count = 0;
  HK_Date_Axis_Source *source = date_kinds_axis_source(master);
  if (!source) return;
  const float y = axis_start_point.y;
  date_kinds_positions(source->tick_positions, axis_start_point.x, axis_end_point.x, [&](double x) {
    // Two points per tick, outer end first: with the line at y 50 and a length of 5 they are (x,
    // 45) and (x, 50). HK_draw_major_ticks strokes the array as pairs, so points must be added in
    // twos.
    KOG_float_point_array_append(major_tick_points, KOG_Float_Point{static_cast<float>(x), y - major_tick_length});
    KOG_float_point_array_append(major_tick_points, KOG_Float_Point{static_cast<float>(x), y});
  });
}

void HK_Date_Axis_Draw::HK_layout_tick_labels() {
  HK_Date_Axis_Source *source = date_kinds_axis_source(master);
  const uint32_t dates = source && source->tick_dates ? source->tick_dates->length : 0;
  uint32_t wanted = dates;
  // Labels between ticks number one fewer than the dates, so 4 dates give 3 labels. The test for
  // zero matters because the count is unsigned and 0 - 1 would wrap to a huge number.
  if (label_anchor >= HK_LABEL_ANCHOR_BETWEEN_TICKS) wanted = dates > 0 ? dates - 1 : 0;
  lay_out_labels_along(false, true, wanted);
}

void HK_Date_Axis_Draw::HK_place_axis_title() {
  const KOT_Rectangle r = HK_reference_rect_of(this);
  const bool at_top = axis_placement == HK_AXIS_AT_MAXIMUM_EDGE;
  // The frame's height is widened by the tick length on the title's side only. For a frame from y
  // 20 to 220 and a length of 5, the range is 15 to 220 below, or 20 to 225 at the maximum edge.
  const double low = at_top ? r.minimum.y : r.minimum.y - major_tick_length;
  const double high = at_top ? r.maximum.y + major_tick_length : r.maximum.y;
  place_title_beside(false, title_angle, !at_top, low, high, r.minimum.x, r.maximum.x);
}

void HK_Date_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *context) {
  HK_draw_axis_minor_ticks_along(this, context, false, true);
}

void HK_Date_Axis_Draw::HK_draw_major_ticks(ZQ_Root *context) {
  HK_stroke_aligned_pairs(context, major_tick_style, major_tick_points);
}

KOF_String_List *HK_Date_Axis_Draw::get_KOF_key_table() { return date_kinds_placeholder(0); }

// ---- Date grid draw ----

void HK_Date_Grid_Draw::HK_compute_grid_lines() {
  if (!major_line_points) return;
  // Cleared ahead of the source check for the same reason as the ticks: no source means no lines,
  // not old ones.
  major_line_points->count = 0;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Date_Grid_Source *>(m->source_part) : nullptr;
  if (!source) return;
  const KOT_Rectangle r = HK_reference_rect_of(this);
  const float y0 = static_cast<float>(r.minimum.y), y1 = static_cast<float>(r.maximum.y);
  date_kinds_positions(source->grid_positions, r.minimum.x, r.maximum.x, [&](double x) {
    // Each line is a pair from the bottom to the top of the frame, and HK_draw_major_grid_lines
    // relies on that pairing.
    KOG_float_point_array_append(major_line_points, KOG_Float_Point{static_cast<float>(x), y0});
    KOG_float_point_array_append(major_line_points, KOG_Float_Point{static_cast<float>(x), y1});
  });
}

void HK_Date_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) {
  HK_draw_grid_minor_lines_along(this, context, false);
}

void HK_Date_Grid_Draw::HK_draw_major_grid_lines(ZQ_Root *context) {
  HK_stroke_aligned_pairs(context, major_line_style, major_line_points);
}

KOF_String_List *HK_Date_Grid_Draw::get_KOF_key_table() { return date_kinds_placeholder(1); }

// ---- Masters ----

HK_Class_Information *HK_Date_Axis::HK_class_information() { return date_kinds_record(k_date_kinds_axis); }
HK_Date_Axis *HK_Date_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  date_kinds_record(k_date_kinds_axis);
  // The base's result is only tested for null; the object itself is returned under its own type.
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Date_Axis::get_KOF_key_table() { return date_kinds_placeholder(2); }

HK_Class_Information *HK_Date_Grid::HK_class_information() { return date_kinds_record(k_date_kinds_grid); }
HK_Date_Grid *HK_Date_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  date_kinds_record(k_date_kinds_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Date_Grid::get_KOF_key_table() { return date_kinds_placeholder(3); }

// Acts in phase 1 only. It creates both kinds' records and the key tables ahead of first use; the
// accessors would otherwise build them on demand.
extern "C" void HK_date_axis_kinds_class_setup(int32_t phase) {
  if (phase != 1) return;
  for (int kind = 0; kind < k_date_kinds_count; ++kind) date_kinds_record(kind);
  date_kinds_placeholder(0);
}

ZQ_DEFINE_CLASS(HK_Date_Axis_Draw, HK_Axis_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Grid_Draw, HK_Grid_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Grid, HK_Grid, {}, {})
