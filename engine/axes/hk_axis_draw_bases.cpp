/*
 * Lays out and draws axes and grids in both orientations with one set of helpers, which work in
 * along and across coordinates and let Axis_Bases_Frame turn these into x and y. HK_tick_run
 * converts a data range into a start and step in view units. The compute helpers store two points
 * per tick or line in the major array, and labels, minor marks, depth lines and strokes all read
 * those pairs. The line must therefore be placed before the ticks are computed, the ticks before
 * the labels, and the labels before the title, which goes beyond their bounds.
 */
#include "engine/axes/hk_axis_draw_bases.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>

namespace {

constexpr double k_axis_bases_pi = 3.14159265358979323846;

// A position that still is a finite coordinate once stored as a float.
bool axis_bases_storable(double v) { return std::isfinite(static_cast<float>(v)); }

// The index must stay below 4: 0 and 1 are the horizontal and vertical axis, 2 and 3 the grids in
// the same order. The first call builds all four tables under call_once, whichever index it asks
// for, so later calls from any thread only read the array.
KOF_String_List *axis_bases_placeholder_keys(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[4] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// A point of a horizontal (along = x) or vertical (along = y) layout.
struct Axis_Bases_Frame {
  bool vertical;
  double along(const KOG_Float_Point &p) const { return vertical ? p.y : p.x; }
  double across(const KOG_Float_Point &p) const { return vertical ? p.x : p.y; }
  double along(const KOT_Float_Point &p) const { return vertical ? p.y : p.x; }
  double across(const KOT_Float_Point &p) const { return vertical ? p.x : p.y; }
  // For along 30 and across 5 a horizontal frame gives (30, 5) and a vertical one (5, 30). This
  // form narrows to float for the point arrays, while kot_point keeps doubles for moving graphics.
  KOG_Float_Point point(double a, double c) const {
    return vertical ? KOG_Float_Point{static_cast<float>(c), static_cast<float>(a)}
                    : KOG_Float_Point{static_cast<float>(a), static_cast<float>(c)};
  }
  KOT_Point kot_point(double a, double c) const { return vertical ? KOT_Point{c, a} : KOT_Point{a, c}; }
};

KOT_Graphic_Master *axis_bases_master(const KOT_Edit_Object *part) {
  return part ? dynamic_cast<KOT_Graphic_Master *>(part->master) : nullptr;
}

KOT_Rectangle axis_bases_reference(const KOT_Edit_Object *part) {
  KOT_Graphic_Master *m = axis_bases_master(part);
  // A part without a graphic master or bounds part yields a default rectangle, so callers need no
  // null check of their own.
  return m && m->bounds_part ? m->bounds_part->bounds.reference : KOT_Rectangle{};
}

// Ticks, labels and title lie below (left of) the line.
bool axis_bases_low_side(const HK_Axis_Draw *d) {
  // Inward ticks at the maximum edge and outward ticks at the minimum edge both point towards
  // smaller coordinates. A stored position counts as the minimum edge here, and any direction
  // other than inward counts as outward.
  return (d->tick_direction == HK_TICKS_INWARD && d->axis_placement == HK_AXIS_AT_MAXIMUM_EDGE) ||
         (d->tick_direction != HK_TICKS_INWARD && d->axis_placement != HK_AXIS_AT_MAXIMUM_EDGE);
}

void axis_bases_place_line(HK_Axis_Draw *d, const Axis_Bases_Frame &f) {
  const KOT_Rectangle r = axis_bases_reference(d);
  // In every placement the line spans the full reference rectangle along the axis. The placement
  // decides the across coordinate alone, and only a stored position can give the two ends
  // different ones.
  const double a0 = f.vertical ? r.minimum.y : r.minimum.x;
  const double a1 = f.vertical ? r.maximum.y : r.maximum.x;
  double c0, c1;
  if (d->axis_placement == HK_AXIS_AT_MAXIMUM_EDGE) {
    c0 = c1 = (f.vertical ? r.maximum.x : r.maximum.y) + d->axis_offset;
  } else if (d->axis_placement == HK_AXIS_AT_STORED_POSITION) {
    c0 = f.across(d->axis_start_point) + d->axis_offset;
    c1 = f.across(d->axis_end_point) + d->axis_offset;
  } else {
    c0 = c1 = (f.vertical ? r.minimum.x : r.minimum.y) + d->axis_offset;
  }
  const KOG_Float_Point s = f.point(a0, c0), e = f.point(a1, c1);
  d->axis_start_point = KOT_Float_Point{s.x, s.y};
  d->axis_end_point = KOT_Float_Point{e.x, e.y};
}

void axis_bases_compute_ticks(HK_Axis_Draw *d, const Axis_Bases_Frame &f) {
  if (!d->major_tick_points) return;
  // Clearing first means that a missing source or a refused run leaves no ticks of an earlier
  // layout behind.
  d->major_tick_points->count = 0;
  HK_Axis_Source *s = HK_axis_source_of(d->master);
  if (!s) return;
  const double start = f.along(d->axis_start_point), end = f.along(d->axis_end_point);
  double step = 0, first = 0;
  const uint32_t count = HK_tick_run(s->axis_minimum, s->axis_maximum, s->first_tick, s->last_tick,
                                     s->tick_increment, end - start, &step, &first, d);
  const double line = f.across(d->axis_start_point);
  const double tick_end = axis_bases_low_side(d) ? line - d->major_tick_length : line + d->major_tick_length;
  for (uint32_t i = 0; i < count; ++i) {
    // Multiplying the step by i, rather than adding it up, keeps rounding errors from growing
    // along the run. On a line from 50 to 250 with data from 0 to 10, first tick 0 and increment
    // 2, the step is 40 and the ticks fall at 50, 90, 130, 170, 210 and 250.
    const double a = start + first + i * step;
    if (!axis_bases_storable(a)) continue;
    // The order within a pair matters: the free end takes the even slot and the foot on the line
    // the odd one. Labels hang from the even slots, while minor ticks and depth lines start at the
    // odd ones. A skipped position drops both points, so the pairing holds.
    KOG_float_point_array_append(d->major_tick_points, f.point(a, tick_end));
    KOG_float_point_array_append(d->major_tick_points, f.point(a, line));
  }
}

// The labels a run of major tick points carries: one per tick, or one
// between each pair.
uint32_t axis_bases_wanted_labels(const HK_Axis_Draw *d, uint32_t ticks) {
  // Without this test, no ticks in the between mode would wrap 0 - 1 round to 4294967295 labels.
  if (ticks == 0) return 0;
  return d->label_anchor >= HK_LABEL_ANCHOR_BETWEEN_TICKS ? ticks - 1 : ticks;
}

void axis_bases_layout_labels(HK_Axis_Draw *d, const Axis_Bases_Frame &f, bool low, uint32_t wanted,
                              const std::function<uint32_t(uint32_t)> &match_labels) {
  HK_Graphic_List *labels = d->tick_label_graphics;
  if (!labels || !d->major_tick_points) return;
  const uint32_t points = d->major_tick_points->count;
  const bool between = d->label_anchor >= HK_LABEL_ANCHOR_BETWEEN_TICKS;
  // Never more labels than the tick points can anchor.
  if (wanted > axis_bases_wanted_labels(d, points / 2)) wanted = axis_bases_wanted_labels(d, points / 2);
  // The count that the callback returns, not the one asked for, bounds the loop below. With none,
  // the old labels are released and the bounds recomputed, because the title is placed by those
  // bounds.
  const uint32_t count = wanted ? match_labels(wanted) : 0;
  if (count == 0) {
    labels->HK_release_all_graphics();
    labels->HK_recompute_bounds();
    return;
  }
  HK_Frame_Geometry_Adapter *adapter = labels->get_HK_frame_adapter();
  if (!adapter) return;
  // The flag stays off while a label is turned and moved, and each label gets one explicit pull
  // once it is in its final place. After the loop the flag goes back on and the adapter is
  // unbound, so it keeps no hold on the last label.
  adapter->pulls_draw_data = 0;
  // The anchor value carries two choices. Values from HK_LABEL_ANCHOR_BETWEEN_TICKS upwards put
  // labels between ticks, and the remainder picks the first corner, the second corner or the
  // centre in either mode.
  const uint32_t corner = d->label_anchor % HK_LABEL_ANCHOR_BETWEEN_TICKS;
  const KOG_Float_Point *p = d->major_tick_points->elements;
  for (uint32_t j = 0; j < count; ++j) {
    KOT_Graphic_Master *label = labels->HK_graphic_at_index(j);
    if (!label) continue;
    adapter->HK_bind_to_graphic(label);
    if (label->source_part) label->source_part->HK_reset_shape_geometry();
    // Labels on the high side of a vertical axis turn the opposite way: an angle of 0.5 is applied
    // as -0.5 there.
    const double angle = f.vertical && !low ? -d->label_angle : d->label_angle;
    if (angle != 0 || std::isnan(angle)) {
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(label->draw_part)) draw->HK_apply_default_frame();
      adapter->HK_adapter_rotate_about_center(angle);
    }
    double a = f.along(p[2 * j]);
    // Even slots hold the tick ends, so the next tick is two slots on. With ticks at 50 and 90 the
    // label is anchored at 70, before the shift is added. The bound keeps the last label from
    // reading past the array.
    if (between && 2 * j + 2 < points) a = (a + f.along(p[2 * j + 2])) / 2;
    a += d->label_shift;
    const double c = low ? f.across(p[2 * j]) - d->tick_label_gap : f.across(p[2 * j]) + d->tick_label_gap;
    const KOT_Point at = f.kot_point(a, c);
    // The point of the label that is moved to the anchor always faces the axis: its top edge below
    // a horizontal axis and its bottom edge above, its right edge left of a vertical axis and its
    // left edge right of it. Labels of any size thus grow away from the ticks.
    if (!f.vertical) {
      if (corner == HK_LABEL_ANCHOR_FIRST_CORNER)
        low ? adapter->HK_adapter_move_top_left_to(at) : adapter->HK_adapter_move_bottom_left_to(at);
      else if (corner == HK_LABEL_ANCHOR_SECOND_CORNER)
        low ? adapter->HK_adapter_move_top_right_to(at) : adapter->HK_adapter_move_bottom_right_to(at);
      else
        low ? adapter->HK_adapter_move_top_center_to(at) : adapter->HK_adapter_move_bottom_center_to(at);
    } else {
      if (corner == HK_LABEL_ANCHOR_FIRST_CORNER)
        low ? adapter->HK_adapter_move_top_right_to(at) : adapter->HK_adapter_move_top_left_to(at);
      else if (corner == HK_LABEL_ANCHOR_SECOND_CORNER)
        low ? adapter->HK_adapter_move_bottom_right_to(at) : adapter->HK_adapter_move_bottom_left_to(at);
      else
        low ? adapter->HK_adapter_move_right_center_to(at) : adapter->HK_adapter_move_left_center_to(at);
    }
    adapter->HK_adapter_pull_draw_data();
  }
  adapter->pulls_draw_data = 1;
  adapter->HK_bind_to_graphic(nullptr);
  labels->HK_recompute_bounds();
}

// The frame adapter the title moves with: its owner's list's, else the
// label list's.
HK_Frame_Geometry_Adapter *axis_bases_title_adapter(HK_Axis_Draw *d) {
  KOT_Graphic_Master *owner = d->title_graphic ? d->title_graphic->owner_graphic : nullptr;
  auto *holder = owner ? dynamic_cast<HK_Graphic_List_Holder_Interface *>(owner->draw_part) : nullptr;
  HK_Graphic_List *list = holder ? holder->get_HK_graphic_list() : nullptr;
  if (list && list->get_HK_frame_adapter()) return list->get_HK_frame_adapter();
  return d->tick_label_graphics ? d->tick_label_graphics->get_HK_frame_adapter() : nullptr;
}

// Adds the pairs of the array as pixel-aligned segments and strokes them.
void axis_bases_stroke(HK_Drawing_Context *c, KOG_Float_Point_Array *points) {
  // A segment takes two points, so a shorter array starts no path at all.
  if (!points || points->count < 2) return;
  c->HK_begin_path();
  c->HK_add_aligned_segments(points);
  c->HK_stroke_path();
}

// Minor marks in up to three runs (before the first major mark, between
// each pair, after the last) within lo…hi along the axis. `emit` appends the
// mark at `along` for the interval that begins at major mark k.
void axis_bases_minor_runs(HK_Drawing_Context *c, KOG_Float_Point_Array *majors, KOG_Float_Point_Array *scratch,
                           uint32_t m, double lo, double hi, const Axis_Bases_Frame &f,
                           const std::function<void(double, uint32_t)> &emit) {
  if (!majors || !scratch || majors->count < 4 || m == 0) return;
  // With n major marks there are n - 1 intervals and two end stretches, hence at most n + 1 runs
  // of m marks. The product is formed in double, since in 32 bits it could wrap round and pass
  // under the cap.
  const uint32_t n = majors->count / 2;
  // Minor marks beyond the mark cap: none at all.
  if (double(n + 1) * m > HK_axis_mark_cap()) return;
  scratch->KOF_ensure_capacity(2 * m);
  const KOG_Float_Point *p = majors->elements;
  auto run = [&](auto fill) {
    // Each run starts the scratch array afresh and strokes it before the next one begins, so room
    // for two points per mark of a single run is enough.
    scratch->count = 0;
    fill();
    axis_bases_stroke(c, scratch);
  };
  const double x0 = f.along(p[0]);
  const double d0 = f.along(p[2]) - x0, s0 = d0 / (m + 1), g0 = x0 - lo;
  // The stretch before the first major mark borrows the spacing of the first interval. It must be
  // longer than one minor step and shorter than a whole interval. With majors at 20 and 40, m = 3
  // and lo = 8, the candidates are 5, 10 and 15, and 5 is dropped because it lies before lo.
  if (g0 > s0 && g0 < d0)
    run([&] {
      for (uint32_t i = 1; i <= m; ++i) {
        const double x = x0 - d0 + i * s0;
        if (x > lo && axis_bases_storable(x)) emit(x, 0);
      }
    });
  for (uint32_t k = 0; k + 1 < n; ++k)
    run([&] {
      // The step is taken from each interval's own length, and dividing by m + 1 leaves the majors
      // themselves out: between 20 and 60 with m = 3 the marks fall at 30, 40 and 50.
      const double xk = f.along(p[2 * k]), sk = (f.along(p[2 * k + 2]) - xk) / (m + 1);
      for (uint32_t i = 1; i <= m; ++i)
        if (axis_bases_storable(xk + i * sk)) emit(xk + i * sk, k);
    });
  // The stretch after the last mark mirrors the first one, with the spacing of the last interval.
  // Majors at 60 and 80, m = 3 and hi = 92 give 85 and 90, while 95 lies beyond the end. The marks
  // pass n - 1, so they take their across position from the last major mark.
  const double xl = f.along(p[2 * (n - 1)]);
  const double dl = xl - f.along(p[2 * (n - 2)]), sl = dl / (m + 1), gl = hi - xl;
  if (gl > sl && gl < dl)
    run([&] {
      for (uint32_t i = 1; i <= m; ++i) {
        const double x = xl + i * sl;
        if (x < hi && axis_bases_storable(x)) emit(x, n - 1);
      }
    });
}

void axis_bases_draw_minor_ticks(HK_Axis_Draw *d, ZQ_Root *context, const Axis_Bases_Frame &f, bool low) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !d->major_tick_points || d->major_tick_points->count < 4) return;
  if (d->minor_tick_style) d->minor_tick_style->HK_apply_stroke_attributes_to(c);
  const KOG_Float_Point *p = d->major_tick_points->elements;
  // The draw part's line_points array is the scratch space here, so whatever it held is
  // overwritten by each run. It must not be the major array, which is still being read.
  KOG_Float_Point_Array *scratch = d->line_points;
  axis_bases_minor_runs(c, d->major_tick_points, scratch, d->minor_tick_count, f.along(d->axis_start_point),
                        f.along(d->axis_end_point), f, [&](double a, uint32_t k) {
                          // The odd slot gives the position of the axis line. Both sides run from
                          // the smaller to the larger coordinate: with the line at 100 and a
                          // length of 4, the low side spans 96 to 100 and the high side 100 to
                          // 104.
                          const double y = f.across(p[2 * k + 1]);
                          const double y0 = low ? y - d->minor_tick_length : y;
                          const double y1 = low ? y : y + d->minor_tick_length;
                          KOG_float_point_array_append(scratch, f.point(a, y0));
                          KOG_float_point_array_append(scratch, f.point(a, y1));
                        });
}

void axis_bases_draw_depth_lines(HK_Axis_Draw *d, ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(d->attributes);
  KOT_Graphic_Master *axis = axis_bases_master(d);
  if (!c || !style || !axis || !d->does_draw || !d->major_tick_points) return;
  // Depth lines need both the extrusion and its edge switched on. This helper runs ahead of the
  // base class's drawing, so it makes its own checks for visibility, printing and the visible
  // area.
  if (!style->does_draw_extrusion || !style->does_draw_extrusion_edge) return;
  if (c->is_printing && !d->does_print) return;
  if (axis->bounds_part) {
    const KOT_Rectangle &g = axis->bounds_part->bounds.graphic;
    const KOT_Float_Box box{{static_cast<float>(g.minimum.x), static_cast<float>(g.minimum.y)},
                            {static_cast<float>(g.maximum.x), static_cast<float>(g.maximum.y)}};
    if (!c->KOT_rect_is_visible(box)) return;
  }
  const uint32_t n = d->major_tick_points->count / 2;
  ZQ_Ref<KOG_Float_Point_Array> depth(
      static_cast<KOG_Float_Point_Array *>((new KOG_Float_Point_Array)->KOF_init_with_capacity(2 * n + 2)));
  const double dx = style->extrusion_length * std::cos(style->extrusion_angle);
  const double dy = style->extrusion_length * std::sin(style->extrusion_angle);
  for (uint32_t i = 0; i < n; ++i) {
    // The odd slot is the tick's foot, so the depth line leaves from the axis line and not from
    // the tick's free end. The extrusion angle is in radians: length 10 at angle 0 shifts the far
    // end by (10, 0).
    const KOG_Float_Point q = d->major_tick_points->elements[2 * i + 1];
    KOG_float_point_array_append(depth.get(), q);
    KOG_float_point_array_append(depth.get(),
                                 KOG_Float_Point{static_cast<float>(q.x + dx), static_cast<float>(q.y + dy)});
  }
  style->HK_apply_extrusion_stroke_attributes_to(c);
  c->HK_begin_path();
  c->HK_add_polyline_culled(depth.get());
  c->HK_stroke_path();
}

void axis_bases_draw_major(ZQ_Root *context, HK_Image_Bounds_Attributes *style, KOG_Float_Point_Array *points) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !points) return;
  if (style) style->HK_apply_stroke_attributes_to(c);
  axis_bases_stroke(c, points);
}

void axis_bases_compute_grid(HK_Grid_Draw *d, const Axis_Bases_Frame &f) {
  if (!d->major_line_points) return;
  d->major_line_points->count = 0;
  auto *m = axis_bases_master(d);
  auto *s = m ? dynamic_cast<HK_Grid_Source *>(m->source_part) : nullptr;
  if (!s) return;
  const KOT_Rectangle r = axis_bases_reference(d);
  const double lo = f.vertical ? r.minimum.y : r.minimum.x, hi = f.vertical ? r.maximum.y : r.maximum.x;
  double step = 0, first = 0;
  const uint32_t count = HK_tick_run(s->axis_minimum, s->axis_maximum, s->first_grid_line, s->last_grid_line,
                                     s->grid_line_increment, hi - lo, &step, &first, d);
  // Grid lines cross the whole reference rectangle. Those with y as their along direction are
  // stored from the right edge to the left, the others from the bottom coordinate to the top.
  const double c0 = f.vertical ? r.maximum.x : r.minimum.y, c1 = f.vertical ? r.minimum.x : r.maximum.y;
  for (uint32_t i = 0; i < count; ++i) {
    const double a = lo + first + i * step;
    if (!axis_bases_storable(a)) continue;
    KOG_float_point_array_append(d->major_line_points, f.point(a, c0));
    KOG_float_point_array_append(d->major_line_points, f.point(a, c1));
  }
}

void axis_bases_draw_minor_grid(HK_Grid_Draw *d, ZQ_Root *context, const Axis_Bases_Frame &f) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !d->major_line_points || d->major_line_points->count < 4) return;
  if (d->minor_line_style) d->minor_line_style->HK_apply_stroke_attributes_to(c);
  const KOT_Rectangle r = axis_bases_reference(d);
  const KOG_Float_Point *p = d->major_line_points->elements;
  KOG_Float_Point_Array *scratch = d->minor_line_points;
  axis_bases_minor_runs(c, d->major_line_points, scratch, d->minor_line_count,
                        f.vertical ? r.minimum.y : r.minimum.x, f.vertical ? r.maximum.y : r.maximum.x, f,
                        [&](double a, uint32_t k) {
                          // Both ends copy the across values of the major line that begins the
                          // interval, so minor lines span exactly as far as the major ones.
                          KOG_float_point_array_append(scratch, f.point(a, f.across(p[2 * k])));
                          KOG_float_point_array_append(scratch, f.point(a, f.across(p[2 * k + 1])));
                        });
}

void axis_bases_set_title_text(HK_Axis_Draw *d, const char *text) {
  KOT_Graphic_Master *title = d->title_graphic;
  auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr;
  if (!source) return;
  ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init_from_utf8(text));
  source->HK_set_text(words.get());
  // The draw part pulls only after the source has the new words, or it would go on showing the old
  // text.
  if (title->draw_part) title->draw_part->HK_pull_source_data();
}

constexpr Axis_Bases_Frame k_axis_bases_horizontal{false};
constexpr Axis_Bases_Frame k_axis_bases_vertical{true};

}  // namespace

// Returns the number of ticks or lines, with the offset of the first from the start of the view
// and the signed distance between two, both in view units. The outputs are zeroed at once, so a
// refused run still leaves them defined. The reporter serves the reports alone.
uint32_t HK_tick_run(double minimum, double maximum, double first, double last, double increment,
                     double view_span, double *view_step, double *view_first, const ZQ_Root *reporter) {
  *view_step = 0;
  *view_first = 0;
  // The divisions come before the tests on purpose: a zero increment or an empty range shows up as
  // an infinity or NaN, which the finite checks catch along with bad input.
  const double n = (last - first) / increment + 1;
  const double scale = view_span / (maximum - minimum);
  if (increment == 0 || !std::isfinite(n) || !std::isfinite(scale) || !std::isfinite(minimum) ||
      !std::isfinite(maximum) || !std::isfinite(view_span)) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_pull_source_data"), reporter,
                            "Range or increment gives no run of ticks or lines, none laid out.");
    return 0;
  }
  // The small addition makes up for division error. From 0 to 0.3 by 0.1 the quotient comes out
  // just under 3, so n is just under 4 and a plain floor would lose the last tick.
  const double whole = std::floor(std::fabs(n) + 0.00001);
  // Cut before converting: a run may ask for more than 2^32 ticks.
  uint32_t count = HK_AXIS_TICK_LIMIT;
  if (whole > HK_AXIS_TICK_LIMIT)
    hk_parts::fix_algorithm(ZQ_SEL("HK_pull_source_data"), reporter,
                            "Too many ticks or lines, cut to the tick limit.");
  else
    count = static_cast<uint32_t>(whole);
  *view_step = (n < 0 ? -increment : increment) * scale;
  *view_first = (first - minimum) * scale;
  return count;
}


namespace {
std::atomic<uint32_t> g_axis_bases_mark_cap{HK_AXIS_TICK_LIMIT};
}  // namespace

// Relaxed ordering is enough, because the cap is a single number that publishes no other data.
uint32_t HK_axis_mark_cap() { return g_axis_bases_mark_cap.load(std::memory_order_relaxed); }
// A cap of 0 is stored as 1, so the cap never falls below one mark.
void HK_set_axis_mark_cap(uint32_t cap) { g_axis_bases_mark_cap.store(cap ? cap : 1, std::memory_order_relaxed); }

uint32_t HK_capped_mark_count(double n, bool either_way) {
  const double whole = std::floor((either_way ? std::fabs(n) : n) + 0.00001);
  if (!std::isfinite(whole) || whole < 1 || whole > HK_axis_mark_cap()) return 0;
  return static_cast<uint32_t>(whole);
}

bool HK_axis_ticks_on_low_side(const HK_Axis_Draw *draw) { return draw && axis_bases_low_side(draw); }

KOT_Rectangle HK_reference_rect_of(const KOT_Edit_Object *part) { return axis_bases_reference(part); }

// Adds a quarter turn so that the title reads along the axis, in opposite directions on the two
// sides. A title angle of 0 becomes three quarters of a turn at the maximum edge and one quarter
// elsewhere. One full turn at most is added or taken off, so the title angle should already lie
// within one turn. The draw part must not be null.
double HK_vertical_title_rotation(const HK_Axis_Draw *draw) {
  double angle = draw->title_angle;
  if (draw->axis_placement == HK_AXIS_AT_MAXIMUM_EDGE) {
    angle -= k_axis_bases_pi / 2;
    if (angle < 0) angle += 2 * k_axis_bases_pi;
  } else {
    angle += k_axis_bases_pi / 2;
    if (angle > 2 * k_axis_bases_pi) angle -= 2 * k_axis_bases_pi;
  }
  return angle;
}

void HK_set_axis_title_text(HK_Axis_Draw *draw, const char *text) { axis_bases_set_title_text(draw, text); }

void HK_stroke_aligned_pairs(ZQ_Root *context, HK_Image_Bounds_Attributes *style, KOG_Float_Point_Array *points) {
  axis_bases_draw_major(context, style, points);
}

// The side comes from the caller and is not worked out from the placement, so ticks can be drawn
// on either side of the line.
void HK_draw_axis_minor_ticks_along(HK_Axis_Draw *draw, ZQ_Root *context, bool vertical, bool low) {
  if (draw) axis_bases_draw_minor_ticks(draw, context, vertical ? k_axis_bases_vertical : k_axis_bases_horizontal, low);
}

void HK_draw_grid_minor_lines_along(HK_Grid_Draw *draw, ZQ_Root *context, bool vertical) {
  if (draw) axis_bases_draw_minor_grid(draw, context, vertical ? k_axis_bases_vertical : k_axis_bases_horizontal);
}

void HK_Axis_Draw::lay_out_labels_along(bool vertical, bool low, uint32_t wanted) {
  // The callback receives the count after it has been cut to what the tick points can anchor, so
  // match_tick_labels is never asked for more, nor called for zero.
  axis_bases_layout_labels(this, vertical ? k_axis_bases_vertical : k_axis_bases_horizontal, low, wanted,
                           [this](uint32_t n) { return match_tick_labels(n); });
}

// Sizes and turns the title first, then measures it and sets it outside the label band. The
// fallback limits are across coordinates that stand in for the band when there are no valid label
// bounds.
void HK_Axis_Draw::place_title_beside(bool vertical, double rotation, bool low, double fallback_low,
                                      double fallback_high, double along_start, double along_end) {
  const Axis_Bases_Frame &f = vertical ? k_axis_bases_vertical : k_axis_bases_horizontal;
  KOT_Graphic_Master *title = title_graphic;
  HK_Frame_Geometry_Adapter *adapter = title ? axis_bases_title_adapter(this) : nullptr;
  if (!adapter) return;
  adapter->HK_bind_to_graphic(title);
  adapter->pulls_draw_data = 0;
  if (auto *text = dynamic_cast<HK_Label_Source *>(title->source_part)) text->HK_fit_shape_to_text();
  if (std::fabs(rotation) > 1e-12) {
    if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(title->draw_part)) draw->HK_apply_default_frame();
    adapter->HK_adapter_rotate_about_center(rotation);
  }
  adapter->pulls_draw_data = 1;
  adapter->HK_bind_to_graphic(nullptr);
  if (!title->bounds_part) return;
  // The size is read after the fit and the rotation, so it is that of the box as it will appear.
  // On a vertical axis the width counts across and the height along.
  const KOT_Rectangle tr = title->bounds_part->bounds.reference;
  const double w = tr.maximum.x - tr.minimum.x, h = tr.maximum.y - tr.minimum.y;
  const double size_across = vertical ? w : h, size_along = vertical ? h : w;
  double band_low = fallback_low, band_high = fallback_high;
  HK_Graphic_List *labels = tick_label_graphics;
  if (labels && labels->get_HK_union_bounds_valid()) {
    const KOT_Rectangle g = labels->get_HK_union_graphic_rect();
    band_low = vertical ? g.minimum.x : g.minimum.y;
    band_high = vertical ? g.maximum.x : g.maximum.y;
  }
  double a;
  // Centring a title of size 40 between 0 and 200 starts it at 80; at the end it would start at
  // 160, and at the start at 0.
  if (title_alignment == HK_TITLE_AT_END)
    a = along_end - size_along;
  else if (title_alignment == HK_TITLE_AT_START)
    a = along_start;
  else
    a = (along_start + along_end - size_along) / 2;
  // The corner is the minimum one, so on the low side the title's own size is taken off as well.
  // With the band starting at 100, a gap of 5 and a size of 20 the title spans 75 to 95.
  const double c = low ? band_low - title_gap - size_across : band_high + title_gap;
  const KOT_Point corner = f.kot_point(a, c);
  // The frame keeps the measured width and height, so this step only moves the title. The draw
  // part pulls afterwards to take up the new frame.
  if (title->source_part)
    title->source_part->HK_set_frame(KOT_Rectangle{corner, KOT_Point{corner.x + w, corner.y + h}});
  if (title->draw_part) title->draw_part->HK_pull_source_data();
}

// ---- Horizontal axis ----

HK_X_Axis_Draw_Base *HK_X_Axis_Draw_Base::KOT_init_with_master(ZQ_Root *master_object) {
  // When the base class fails to initialise, the title is left alone and the null is passed on.
  if (!HK_Axis_Draw::KOT_init_with_master(master_object)) return nullptr;
  axis_bases_set_title_text(this, "X-Title");
  return this;
}

void HK_X_Axis_Draw_Base::HK_pull_source_data() {
  // The line has to be in place first, since the tick computation takes its length and position
  // from the two end points.
  axis_bases_place_line(this, k_axis_bases_horizontal);
  HK_Axis_Draw::HK_pull_source_data();
}

void HK_X_Axis_Draw_Base::HK_compute_ticks() { axis_bases_compute_ticks(this, k_axis_bases_horizontal); }

void HK_X_Axis_Draw_Base::HK_layout_tick_labels() {
  lay_out_labels_along(false, axis_bases_low_side(this),
                       axis_bases_wanted_labels(this, major_tick_points ? major_tick_points->count / 2 : 0));
}

void HK_X_Axis_Draw_Base::HK_place_axis_title() {
  // These limits count only while the label list has no valid union bounds; otherwise
  // place_title_beside replaces both.
  double low = axis_start_point.y, high = axis_end_point.y;
  (axis_placement == HK_AXIS_AT_MAXIMUM_EDGE ? high : low) +=
      axis_placement == HK_AXIS_AT_MAXIMUM_EDGE ? major_tick_length : -major_tick_length;
  place_title_beside(false, title_angle, axis_bases_low_side(this), low, high, axis_start_point.x, axis_end_point.x);
}

void HK_X_Axis_Draw_Base::HK_draw_in_context(ZQ_Root *context) {
  // Depth lines go down before the base class draws, so whatever it paints lies over them.
  axis_bases_draw_depth_lines(this, context);
  HK_Axis_Draw::HK_draw_in_context(context);
}

void HK_X_Axis_Draw_Base::HK_draw_minor_ticks(ZQ_Root *context) {
  axis_bases_draw_minor_ticks(this, context, k_axis_bases_horizontal, axis_bases_low_side(this));
}

void HK_X_Axis_Draw_Base::HK_draw_major_ticks(ZQ_Root *context) {
  axis_bases_draw_major(context, major_tick_style, major_tick_points);
}

KOF_String_List *HK_X_Axis_Draw_Base::get_KOF_key_table() { return axis_bases_placeholder_keys(0); }

// ---- Vertical axis ----

HK_Y_Axis_Draw_Base *HK_Y_Axis_Draw_Base::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Draw::KOT_init_with_master(master_object)) return nullptr;
  axis_bases_set_title_text(this, "Y-Title");
  return this;
}

void HK_Y_Axis_Draw_Base::HK_pull_source_data() {
  axis_bases_place_line(this, k_axis_bases_vertical);
  HK_Axis_Draw::HK_pull_source_data();
}

void HK_Y_Axis_Draw_Base::HK_compute_ticks() { axis_bases_compute_ticks(this, k_axis_bases_vertical); }

void HK_Y_Axis_Draw_Base::HK_layout_tick_labels() {
  lay_out_labels_along(true, axis_bases_low_side(this),
                       axis_bases_wanted_labels(this, major_tick_points ? major_tick_points->count / 2 : 0));
}

void HK_Y_Axis_Draw_Base::HK_place_axis_title() {
  double low = axis_start_point.x, high = axis_end_point.x;
  (axis_placement == HK_AXIS_AT_MAXIMUM_EDGE ? high : low) +=
      axis_placement == HK_AXIS_AT_MAXIMUM_EDGE ? major_tick_length : -major_tick_length;
  // The title is aligned over the height of the reference rectangle, and its rotation includes the
  // quarter turn for a vertical axis.
  const KOT_Rectangle r = axis_bases_reference(this);
  place_title_beside(true, HK_vertical_title_rotation(this), axis_bases_low_side(this), low, high, r.minimum.y,
                     r.maximum.y);
}

void HK_Y_Axis_Draw_Base::HK_draw_in_context(ZQ_Root *context) {
  axis_bases_draw_depth_lines(this, context);
  HK_Axis_Draw::HK_draw_in_context(context);
}

void HK_Y_Axis_Draw_Base::HK_draw_minor_ticks(ZQ_Root *context) {
  axis_bases_draw_minor_ticks(this, context, k_axis_bases_vertical, axis_bases_low_side(this));
}

void HK_Y_Axis_Draw_Base::HK_draw_major_ticks(ZQ_Root *context) {
  axis_bases_draw_major(context, major_tick_style, major_tick_points);
}

KOF_String_List *HK_Y_Axis_Draw_Base::get_KOF_key_table() { return axis_bases_placeholder_keys(1); }

// ---- Grids ----

void HK_X_Grid_Draw_Base::HK_compute_grid_lines() { axis_bases_compute_grid(this, k_axis_bases_horizontal); }
void HK_X_Grid_Draw_Base::HK_draw_minor_grid_lines(ZQ_Root *context) {
  axis_bases_draw_minor_grid(this, context, k_axis_bases_horizontal);
}
void HK_X_Grid_Draw_Base::HK_draw_major_grid_lines(ZQ_Root *context) {
  axis_bases_draw_major(context, major_line_style, major_line_points);
}
KOF_String_List *HK_X_Grid_Draw_Base::get_KOF_key_table() { return axis_bases_placeholder_keys(2); }

void HK_Y_Grid_Draw_Base::HK_compute_grid_lines() { axis_bases_compute_grid(this, k_axis_bases_vertical); }
void HK_Y_Grid_Draw_Base::HK_draw_minor_grid_lines(ZQ_Root *context) {
  axis_bases_draw_minor_grid(this, context, k_axis_bases_vertical);
}
void HK_Y_Grid_Draw_Base::HK_draw_major_grid_lines(ZQ_Root *context) {
  axis_bases_draw_major(context, major_line_style, major_line_points);
}
KOF_String_List *HK_Y_Grid_Draw_Base::get_KOF_key_table() { return axis_bases_placeholder_keys(3); }

extern "C" void HK_axis_draw_bases_class_setup(int32_t phase) {
  // Only phase 1 does any work. Asking for table 0 is enough, as the first request builds the
  // tables of all four classes.
  if (phase != 1) return;
  axis_bases_placeholder_keys(0);
}

ZQ_DEFINE_CLASS(HK_X_Axis_Draw_Base, HK_Axis_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Axis_Draw_Base, HK_Axis_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_X_Grid_Draw_Base, HK_Grid_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Grid_Draw_Base, HK_Grid_Draw, {}, {})
