/*
 * Turns logarithmic axis and grid settings into mark positions, and defines the source, draw and
 * master parts around them. The draw parts' overrides snapshot range, ticks, base and mode from
 * the source part and from their own HK_Log_Ticks_Holder into an HK_Log_Run. Two walkers turn that
 * run into positions along the line and pass them to callbacks that build points. Major marks are
 * kept in the draw part's point array, while the walkers' minor marks are stroked at once, one
 * path a group. HK_log_scale_drawable must pass before a draw starts, since the layout divides by
 * the logarithm of the base.
 */
#include "engine/axes/hk_log_axis_kinds.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/internal/hk_log_runs.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

// ---- Runs of log marks ----

double HK_log_to_base(double base, double value) { return std::log10(value) / std::log10(base); }

// Returns whether the mode is a known one. False means nothing was emitted and callers bring back
// their old points; true without any mark means the run is truly empty. Example: 1 to 10000, base
// 10, increment 1 in a log mode, on a line from 0 to 400, gives n = 4 / 1 + 1 = 5 and marks at 0,
// 100, 200, 300 and 400.
bool HK_log_run_majors(const HK_Log_Run &run, double start, double end, HK_Log_Run_Walk walk,
                       const std::function<void(double)> &emit) {
  // Relies on HK_LOG_TICKS_LINEAR being the highest known mode value.
  if (run.mode > HK_LOG_TICKS_LINEAR) return false;
  const double l_min = HK_log_to_base(run.base, run.minimum);
  // Drawing distance per unit of logarithm. Equal minimum and maximum divide by zero and a
  // negative bound gives NaN; the isfinite test below stops both before any mark.
  const double k = (end - start) / (HK_log_to_base(run.base, run.maximum) - l_min);
  const bool stepped = run.mode == HK_LOG_TICKS_LINEAR;
  const double l_first = HK_log_to_base(run.base, run.first);
  // The increment counts values in linear mode and powers of the base otherwise. The + 1 is the
  // mark at first itself: 10 to 50 by 10 gives 40 / 10 + 1 = 5.
  const double n = stepped ? (run.last - run.first) / run.increment + 1
                           : (HK_log_to_base(run.base, run.last) - l_first) / run.increment + 1;
  const bool either_way = stepped ? walk.stepped_mode : walk.log_modes;
  const uint32_t count = HK_capped_mark_count(n, either_way);
  if (!std::isfinite(k)) return true;
  // A negative n means the increment points away from last. Flipping it makes the marks go from
  // first towards last: first 50, last 10, increment 10 gives n = -3 and a step of -10.
  const double step = either_way && n < 0 ? -run.increment : run.increment;
  for (uint32_t i = 0; i < count; ++i) {
    // Each mark is worked out from its index, not by adding up steps, so rounding errors do not
    // build up. Linear mode steps in value and then takes the logarithm, so its marks crowd
    // together towards the high end.
    const double l = stepped ? HK_log_to_base(run.base, run.first + i * step) : l_first + i * step;
    const double position = start + (l - l_min) * k;
    // Tested as a float because the points store floats, and a finite double can be too large for
    // one. A value of 0, whose logarithm is minus infinity, is dropped here too.
    if (std::isfinite(static_cast<float>(position))) emit(position);
  }
  return true;
}

// Hands out minor positions group by group, c of them to a full gap between majors. Exponent mode
// returns at once, because the callers give that mode to the straight bases' own minor marks.
void HK_log_run_minors(const HK_Log_Run &run, double start, double end, uint32_t c,
                       const std::function<void(const std::vector<double> &)> &group) {
  if (c == 0 || (run.mode != HK_LOG_TICKS_DECADES && run.mode != HK_LOG_TICKS_LINEAR)) return;
  const double l_min = HK_log_to_base(run.base, run.minimum);
  const double k = (end - start) / (HK_log_to_base(run.base, run.maximum) - l_min);
  if (!std::isfinite(k)) return;
  auto at = [&](double value) { return start + (HK_log_to_base(run.base, value) - l_min) * k; };
  std::vector<double> positions;
  // An empty group is never passed on, so no empty path gets stroked. The vector is cleared and
  // reused, so a callback must finish with it before returning.
  auto flush = [&] {
    if (!positions.empty()) group(positions);
    positions.clear();
  };
  auto add = [&](double value) {
    const double p = at(value);
    if (std::isfinite(static_cast<float>(p))) positions.push_back(p);
  };
  // The increment is used as it stands; unlike in HK_log_run_majors, it is never turned round for
  // a run that goes down.
  const double inc = run.increment;
  if (run.mode == HK_LOG_TICKS_DECADES) {
    const double l_first = HK_log_to_base(run.base, run.first);
    const uint32_t n = HK_capped_mark_count((HK_log_to_base(run.base, run.last) - l_first) / inc + 1, false);
    // n majors leave n - 1 gaps, so a lone major has no minors, and testing n < 2 first keeps the
    // unsigned n - 1 from wrapping. The product is taken in double so that a large c cannot
    // overflow. Above the cap all minors are dropped, not just the surplus.
    if (n < 2 || double(n - 1) * c > HK_axis_mark_cap()) return;
    for (uint32_t j = 0; j + 1 < n; ++j) {
      // lo and hi are the values at two neighbouring majors. With base 10, lo = 1, hi = 10 and c =
      // 8, the marks fall at 1 + i * 9 / 9, which is 2, 3 and so on up to 9.
      const double lo = std::pow(run.base, l_first + j * inc), hi = std::pow(run.base, l_first + (j + 1) * inc);
      for (uint32_t i = 1; i <= c; ++i) add(lo + i * (hi - lo) / (c + 1));
      flush();
    }
    return;
  }
  const uint32_t n = HK_capped_mark_count((run.last - run.first) / inc + 1, false);
  // n + 1 allows for the n - 1 full gaps plus a partial gap at each end.
  if (double(n + 1) * c > HK_axis_mark_cap()) return;
  // c marks cut a gap into c + 1 equal parts: an increment of 10 with c = 4 gives a delta of 2.
  const double delta = inc / (c + 1);
  // The partial gap below first, drawn only when less than one increment separates it from the
  // minimum. Counting starts one increment before first: first 10, minimum 5, increment 10 and c =
  // 4 try 2, 4, 6 and 8, and keep 6 and 8.
  if (run.first > run.minimum && inc > run.first - run.minimum) {
    for (uint32_t i = 1; i <= c; ++i)
      if (const double v = run.first - inc + i * delta; v > run.minimum) add(v);
    flush();
  }
  for (uint32_t j = 0; j + 1 < n; ++j) {
    for (uint32_t i = 1; i <= c; ++i) add(run.first + j * inc + i * delta);
    flush();
  }
  // The partial gap above last: last 90, maximum 95, increment 10 and c = 4 give 92 and 94 and
  // stop at 96. A mark exactly on the maximum is kept, while one exactly on the minimum is not.
  if (run.maximum > run.last && inc > run.maximum - run.last) {
    for (uint32_t i = 1; i <= c; ++i) {
      const double v = run.last + i * delta;
      if (v > run.maximum) break;
      add(v);
    }
    flush();
  }
}

namespace {

// ---- Records and keys ----

enum Log_Kinds_Kind : int { k_log_x_axis, k_log_y_axis, k_log_x_grid, k_log_y_grid, k_log_kinds_count };

// kind must be below k_log_kinds_count, and the rows must stay in the order of Log_Kinds_Kind. A
// row's address is the identity of its record, so the table has to be static; the callback casts
// that address back to the names.
HK_Class_Information *log_kinds_record(int kind) {
  static const HK_Axis_Kind_Names names[k_log_kinds_count] = {
      {"HK_X_Log_Axis", "HK_X_Log_Axis_Source", "HK_X_Log_Axis_Draw", "HK_Log_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Axis_Control)},
      {"HK_Y_Log_Axis", "HK_Y_Log_Axis_Source", "HK_Y_Log_Axis_Draw", "HK_Log_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Axis_Control)},
      {"HK_X_Log_Grid", "HK_X_Log_Grid_Source", "HK_X_Log_Grid_Draw", "HK_Log_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Grid_Control)},
      {"HK_Y_Log_Grid", "HK_Y_Log_Grid_Source", "HK_Y_Log_Grid_Draw", "HK_Log_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Grid_Control)}};
  return HK_class_information_for_run_mode(&names[kind], [](const void *identity) {
    return HK_new_axis_kind_information(*static_cast<const HK_Axis_Kind_Names *>(identity));
  });
}

// The first call makes all eight tables under one once_flag, so threads may race to it. Slots 0 to
// 3 go to the sources and 4 to 7 to the masters.
KOF_String_List *log_kinds_placeholder(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[8] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// Snapshots the settings by position, so the values must stay in the order of HK_Log_Run's fields.
// The range and ticks come from the source part, the base and mode from h. When found comes back
// false the run is only a blank and must not be laid out.
HK_Log_Run log_kinds_axis_run(const ZQ_Root *master, const HK_Log_Ticks_Holder *h, bool *found) {
  HK_Axis_Source *s = HK_axis_source_of(const_cast<ZQ_Root *>(master));
  *found = s != nullptr;
  if (!s) return HK_Log_Run{};
  return HK_Log_Run{s->axis_minimum, s->axis_maximum,         s->first_tick,
                    s->last_tick,    s->tick_increment,       h->log_value_transform.b,
                    h->log_tick_mode};
}

// Grid counterpart of log_kinds_axis_run. A null master, one of another type or a source part that
// is not a grid source all end with found false.
HK_Log_Run log_kinds_grid_run(const ZQ_Root *master, const HK_Log_Ticks_Holder *h, bool *found) {
  auto *m = dynamic_cast<const KOT_Graphic_Master *>(master);
  auto *s = m ? dynamic_cast<HK_Grid_Source *>(m->source_part) : nullptr;
  *found = s != nullptr;
  if (!s) return HK_Log_Run{};
  return HK_Log_Run{s->axis_minimum, s->axis_maximum,          s->first_grid_line,
                    s->last_grid_line, s->grid_line_increment, h->log_value_transform.b,
                    h->log_tick_mode};
}

// Lets log and linear runs go down as well as up; the axis and grid draw parts below all pass it.
constexpr HK_Log_Run_Walk k_log_kinds_both_ways = {true, true};

// A point along x (y when `vertical`) at `along`, `across` the other way.
KOG_Float_Point log_kinds_point(bool vertical, double along, double across) {
  return vertical ? KOG_Float_Point{static_cast<float>(across), static_cast<float>(along)}
                  : KOG_Float_Point{static_cast<float>(along), static_cast<float>(across)};
}

// A grid line across the frame: (at the maximum edge, at the minimum edge).
void log_kinds_grid_line(KOG_Float_Point_Array *points, const KOT_Rectangle &r, bool vertical, double p) {
  // vertical tells the direction in which positions advance, not that of the line: with vertical
  // set, p is a y and the line itself runs across in x.
  KOG_float_point_array_append(points, log_kinds_point(vertical, p, vertical ? r.maximum.x : r.maximum.y));
  KOG_float_point_array_append(points, log_kinds_point(vertical, p, vertical ? r.minimum.x : r.minimum.y));
}

// Replaces the major lines with those of the current run. Without a grid source or a point array
// it leaves things as they were.
void log_kinds_grid_lines(HK_Grid_Draw *d, HK_Log_Ticks_Holder *h, bool vertical) {
  bool found = false;
  const HK_Log_Run run = log_kinds_grid_run(d->master, h, &found);
  if (!found || !d->major_line_points) return;
  const KOT_Rectangle r = HK_reference_rect_of(d);
  KOG_Float_Point_Array *points = d->major_line_points;
  // Only the count is reset. If the walker refuses the mode it has appended nothing, so putting
  // the count back restores the earlier lines whole.
  const uint32_t kept = points->count;
  points->count = 0;
  if (!HK_log_run_majors(run, vertical ? r.minimum.y : r.minimum.x, vertical ? r.maximum.y : r.maximum.x,
                         k_log_kinds_both_ways, [&](double p) { log_kinds_grid_line(points, r, vertical, p); }))
    points->count = kept;
}

void log_kinds_grid_minors(HK_Grid_Draw *d, HK_Log_Ticks_Holder *h, ZQ_Root *context, bool vertical) {
  // The choice between the two kinds of minor lines is made here for grids; the axis draws make it
  // in their own overrides.
  if (h->log_tick_mode == HK_LOG_TICKS_EXPONENT) {
    HK_draw_grid_minor_lines_along(d, context, vertical);
    return;
  }
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  bool found = false;
  const HK_Log_Run run = log_kinds_grid_run(d->master, h, &found);
  if (!c || !found || !d->minor_line_points) return;
  // Set once ahead of the groups, as they all share one style. Without a style the context's
  // current stroke settings apply.
  if (d->minor_line_style) d->minor_line_style->HK_apply_stroke_attributes_to(c);
  const KOT_Rectangle r = HK_reference_rect_of(d);
  KOG_Float_Point_Array *scratch = d->minor_line_points;
  HK_log_run_minors(run, vertical ? r.minimum.y : r.minimum.x, vertical ? r.maximum.y : r.maximum.x,
                    d->minor_line_count, [&](const std::vector<double> &group) {
                      // Starting over for each group keeps lines already stroked out of the next
                      // path.
                      scratch->count = 0;
                      for (double p : group) log_kinds_grid_line(scratch, r, vertical, p);
                      c->HK_begin_path();
                      c->HK_add_aligned_segments(scratch);
                      c->HK_stroke_path();
                    });
}

// Takes pointers because axis and grid sources name these fields differently. With base 10 a log
// mode gives five marks, 1 to 10000 by powers; in linear mode the same increment asks for 9999 / 1
// + 1 = 10000, before the cap.
void log_kinds_source_defaults(double *minimum, double *maximum, double *first, double *last, double *increment) {
  *minimum = 1;
  *maximum = 10000;
  *first = 1;
  *last = 10000;
  *increment = 1;
}

}  // namespace

// ---- Log axes' ticks ----

// The major ticks of a log axis along its line: (outer end, on the line).
void HK_log_axis_major_ticks(HK_Axis_Draw *d, HK_Log_Ticks_Holder *h, bool vertical, HK_Log_Run_Walk walk) {
  bool found = false;
  const HK_Log_Run run = log_kinds_axis_run(d->master, h, &found);
  if (!found || !d->major_tick_points) return;
  const double start = vertical ? d->axis_start_point.y : d->axis_start_point.x;
  const double end = vertical ? d->axis_end_point.y : d->axis_end_point.x;
  // The cross position comes from the start point alone, so the axis is taken to run parallel to x
  // or y.
  const double line = vertical ? d->axis_start_point.x : d->axis_start_point.y;
  // Ticks on the low side reach towards smaller coordinates, the others towards larger ones.
  const double sigma = HK_axis_ticks_on_low_side(d) ? -1 : 1;
  KOG_Float_Point_Array *points = d->major_tick_points;
  // Kept for the same reason as in log_kinds_grid_lines: an unknown mode leaves the old ticks in
  // place.
  const uint32_t kept = points->count;
  points->count = 0;
  if (!HK_log_run_majors(run, start, end, walk, [&](double p) {
        KOG_float_point_array_append(points, log_kinds_point(vertical, p, line + sigma * d->major_tick_length));
        KOG_float_point_array_append(points, log_kinds_point(vertical, p, line));
      }))
    points->count = kept;
}

// Minor ticks of modes 1 and 2: (on the line, outer end), a stroke a group.
void HK_log_axis_minor_ticks(HK_Axis_Draw *d, HK_Log_Ticks_Holder *h, ZQ_Root *context, bool vertical) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  bool found = false;
  const HK_Log_Run run = log_kinds_axis_run(d->master, h, &found);
  if (!c || !found || !d->line_points) return;
  if (d->minor_tick_style) d->minor_tick_style->HK_apply_stroke_attributes_to(c);
  const double start = vertical ? d->axis_start_point.y : d->axis_start_point.x;
  const double end = vertical ? d->axis_end_point.y : d->axis_end_point.x;
  const double line = vertical ? d->axis_start_point.x : d->axis_start_point.y;
  const double sigma = HK_axis_ticks_on_low_side(d) ? -1 : 1;
  // line_points is borrowed as scratch space, so its earlier contents are lost once a group is
  // drawn.
  KOG_Float_Point_Array *scratch = d->line_points;
  HK_log_run_minors(run, start, end, d->minor_tick_count, [&](const std::vector<double> &group) {
    scratch->count = 0;
    for (double p : group) {
      KOG_float_point_array_append(scratch, log_kinds_point(vertical, p, line));
      KOG_float_point_array_append(scratch, log_kinds_point(vertical, p, line + sigma * d->minor_tick_length));
    }
    c->HK_begin_path();
    c->HK_add_aligned_segments(scratch);
    c->HK_stroke_path();
  });
}

// ---- The tick settings ----

void HK_Log_Ticks_Holder::set_HK_log_parameters(HK_Log_Axis_Scale parameters) {
  // A refused scale leaves the current one in place. The holder is not a ZQ_Root itself, so the
  // cast goes sideways to the draw part that contains it, to have an object to report on.
  if (HK_log_axis_scale_usable(parameters, dynamic_cast<ZQ_Root *>(this), ZQ_SEL("set_HK_log_value_transform:")))
    log_value_transform = parameters;
}

// Checks quietly on every draw and reports only on the first failure. A good scale clears the
// flag, so a later bad one is reported again.
bool HK_Log_Ticks_Holder::HK_log_scale_drawable(ZQ_Root *reporter) {
  const HK_Log_Axis_Scale &s = log_value_transform;
  // A base of 1 has logarithm 0, which HK_log_to_base would divide by; a base of 0 or less has no
  // finite logarithm.
  const bool drawable = std::isfinite(s.b) && std::isfinite(s.a) && std::isfinite(s.r) && std::isfinite(s.p) &&
                        s.b > 0 && s.b != 1 && s.a != 0 && s.r > 0 && s.p > 0;
  if (drawable) {
    reported_unusable_scale = 0;
    return true;
  }
  if (!reported_unusable_scale) {
    reported_unusable_scale = 1;
    // Called only for its report; the answer is already known to be no, so the result is ignored.
    HK_log_axis_scale_usable(s, reporter, ZQ_SEL("HK_draw_in_context:"));
  }
  return false;
}

// The test stands in front of the whole base draw, so an unusable scale suppresses the line and
// labels as well as the ticks.
void HK_X_Log_Axis_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_X_Axis_Draw_Base::HK_draw_in_context(context);
}
void HK_Y_Log_Axis_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_Y_Axis_Draw_Base::HK_draw_in_context(context);
}
void HK_X_Log_Grid_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_X_Grid_Draw_Base::HK_draw_in_context(context);
}
void HK_Y_Log_Grid_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_Y_Grid_Draw_Base::HK_draw_in_context(context);
}

// The draw parts call this once their base init has succeeded.
void HK_Log_Ticks_Holder::reset_log_ticks() {
  log_tick_mode = HK_LOG_TICKS_DECADES;
  log_value_transform = HK_DEFAULT_LOG_AXIS_SCALE;
}

// The same table serves encoding, decoding and the classes' key lists, so a renamed key would no
// longer match values saved under the old name. The length passed below must match the array.
KOF_String_List *HK_log_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[6] = {"log_tick_mode",   "log_transform_base", "log_transform_a",
                                         "log_transform_r", "log_transform_p",    "log_transform_threshold_minimum_type"};
    table = hk_parts::make_key_table(names, 6);
  });
  return table;
}

void HK_Log_Ticks_Holder::encode_log_ticks(KOF_Keyed_Coder *coder) {
  HK_encode_log_ticks(coder, HK_log_draw_keys(), log_tick_mode, log_value_transform);
}

void HK_Log_Ticks_Holder::decode_log_ticks(KOF_Keyed_Coder *coder, ZQ_Root *reporter) {
  HK_decode_log_ticks(coder, HK_log_draw_keys(), &log_tick_mode, &log_value_transform, reporter);
}

// ---- Sources ----

HK_X_Log_Axis_Source *HK_X_Log_Axis_Source::KOT_init_with_master(ZQ_Root *master_object) {
  // The base init goes first so that the log defaults overwrite the values it sets; if it fails,
  // null is returned and no defaults are written.
  if (!HK_Axis_Source::KOT_init_with_master(master_object)) return nullptr;
  log_kinds_source_defaults(&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment);
  return this;
}
KOF_String_List *HK_X_Log_Axis_Source::get_KOF_key_table() { return log_kinds_placeholder(0); }

HK_Y_Log_Axis_Source *HK_Y_Log_Axis_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Source::KOT_init_with_master(master_object)) return nullptr;
  log_kinds_source_defaults(&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment);
  return this;
}
KOF_String_List *HK_Y_Log_Axis_Source::get_KOF_key_table() { return log_kinds_placeholder(1); }

HK_X_Log_Grid_Source *HK_X_Log_Grid_Source::KOT_init_with_master(ZQ_Root *master_object) {
  // Same order as for the axis sources, with the defaults going to the grid line fields.
  if (!HK_Grid_Source::KOT_init_with_master(master_object)) return nullptr;
  log_kinds_source_defaults(&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line, &grid_line_increment);
  return this;
}
KOF_String_List *HK_X_Log_Grid_Source::get_KOF_key_table() { return log_kinds_placeholder(2); }

HK_Y_Log_Grid_Source *HK_Y_Log_Grid_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Grid_Source::KOT_init_with_master(master_object)) return nullptr;
  log_kinds_source_defaults(&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line, &grid_line_increment);
  return this;
}
KOF_String_List *HK_Y_Log_Grid_Source::get_KOF_key_table() { return log_kinds_placeholder(3); }

// ---- Axis draws ----

HK_X_Log_Axis_Draw *HK_X_Log_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_X_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  return this;
}
// The part is passed twice: as the axis draw for its geometry and points, and as the holder for
// its mode and scale.
void HK_X_Log_Axis_Draw::HK_compute_ticks() { HK_log_axis_major_ticks(this, this, false, k_log_kinds_both_ways); }
void HK_X_Log_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *context) {
  // Exponent mode must go to the base here, since HK_log_run_minors would draw nothing for it.
  if (log_tick_mode == HK_LOG_TICKS_EXPONENT)
    HK_X_Axis_Draw_Base::HK_draw_minor_ticks(context);
  else
    HK_log_axis_minor_ticks(this, this, context, false);
}
KOF_String_List *HK_X_Log_Axis_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }
// The base's values are written first and the log settings after them; decoding reads in the same
// order.
void HK_X_Log_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}
void HK_X_Log_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  // The part passes itself as the reporter because the holder is no ZQ_Root.
  decode_log_ticks(coder, this);
}

HK_Y_Log_Axis_Draw *HK_Y_Log_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Y_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  return this;
}
// Same layout as the X axis, with true making positions advance along y.
void HK_Y_Log_Axis_Draw::HK_compute_ticks() { HK_log_axis_major_ticks(this, this, true, k_log_kinds_both_ways); }
void HK_Y_Log_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *context) {
  if (log_tick_mode == HK_LOG_TICKS_EXPONENT)
    HK_Y_Axis_Draw_Base::HK_draw_minor_ticks(context);
  else
    HK_log_axis_minor_ticks(this, this, context, true);
}
KOF_String_List *HK_Y_Log_Axis_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }
void HK_Y_Log_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Axis_Draw_Base::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}
void HK_Y_Log_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  decode_log_ticks(coder, this);
}

// ---- Grid draws ----

HK_X_Log_Grid_Draw *HK_X_Log_Grid_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_X_Grid_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  return this;
}
// False makes positions advance along x, so each line spans the reference rectangle from its
// maximum to its minimum y.
void HK_X_Log_Grid_Draw::HK_compute_grid_lines() { log_kinds_grid_lines(this, this, false); }
void HK_X_Log_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) { log_kinds_grid_minors(this, this, context, false); }
KOF_String_List *HK_X_Log_Grid_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }
void HK_X_Log_Grid_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_X_Grid_Draw_Base::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}
void HK_X_Log_Grid_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_X_Grid_Draw_Base::KOF_decode_values_from_coder(coder);
  decode_log_ticks(coder, this);
}

HK_Y_Log_Grid_Draw *HK_Y_Log_Grid_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Y_Grid_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  return this;
}
// Here positions advance along y and each line spans the rectangle in x.
void HK_Y_Log_Grid_Draw::HK_compute_grid_lines() { log_kinds_grid_lines(this, this, true); }
void HK_Y_Log_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) { log_kinds_grid_minors(this, this, context, true); }
KOF_String_List *HK_Y_Log_Grid_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }
void HK_Y_Log_Grid_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Grid_Draw_Base::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}
void HK_Y_Log_Grid_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Y_Grid_Draw_Base::KOF_decode_values_from_coder(coder);
  decode_log_ticks(coder, this);
}

// ---- Masters ----

HK_Class_Information *HK_X_Log_Axis::HK_class_information() { return log_kinds_record(k_log_x_axis); }
HK_X_Log_Axis *HK_X_Log_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  // The result is dropped: the call is there so that the class record is set up before the base
  // init runs. The other masters do the same with their own kind.
  log_kinds_record(k_log_x_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_X_Log_Axis::get_KOF_key_table() { return log_kinds_placeholder(4); }

HK_Class_Information *HK_Y_Log_Axis::HK_class_information() { return log_kinds_record(k_log_y_axis); }
HK_Y_Log_Axis *HK_Y_Log_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  log_kinds_record(k_log_y_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Y_Log_Axis::get_KOF_key_table() { return log_kinds_placeholder(5); }

HK_Class_Information *HK_X_Log_Grid::HK_class_information() { return log_kinds_record(k_log_x_grid); }
HK_X_Log_Grid *HK_X_Log_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  log_kinds_record(k_log_x_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_X_Log_Grid::get_KOF_key_table() { return log_kinds_placeholder(6); }

HK_Class_Information *HK_Y_Log_Grid::HK_class_information() { return log_kinds_record(k_log_y_grid); }
HK_Y_Log_Grid *HK_Y_Log_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  log_kinds_record(k_log_y_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Y_Log_Grid::get_KOF_key_table() { return log_kinds_placeholder(7); }

// Acts in phase 1 only and fills the lazily made tables ahead of use. Running it twice does no
// harm to the once-only tables.
extern "C" void HK_log_axis_kinds_class_setup(int32_t phase) {
  if (phase != 1) return;
  for (int kind = 0; kind < k_log_kinds_count; ++kind) log_kinds_record(kind);
  // One slot is enough, because the first call makes all eight tables.
  log_kinds_placeholder(0);
  HK_log_draw_keys();
}

// The second name is the class's parent in the header. The draw parts name their straight draw
// base, not HK_Log_Ticks_Holder, which is a plain C++ mix-in.
ZQ_DEFINE_CLASS(HK_X_Log_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Axis_Draw, HK_X_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Axis_Draw, HK_Y_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Grid_Draw, HK_X_Grid_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Grid_Draw, HK_Y_Grid_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_X_Log_Grid, HK_Grid, {}, {})
ZQ_DEFINE_CLASS(HK_Y_Log_Grid, HK_Grid, {}, {})
