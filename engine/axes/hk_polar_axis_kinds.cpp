/*
 * Draws radius and angle axes and grids about a circle, with linear or logarithmic radii, and
 * describes the six graphic kinds. Source parts hold the range and the run of marks; draw parts
 * turn them into points or circles about one circle, worked out afresh from the part's reference
 * rect. Radius grids empty the inherited line list and stroke circles directly, while the angle
 * parts fill lists of point pairs. Angle labels are placed from the major tick points, so ticks
 * have to be computed before labels. Records and tables are shared and built once.
 */
#include "engine/axes/hk_polar_axis_kinds.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/axes/hk_log_axes.h"
#include "engine/axes/internal/hk_log_runs.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_image_bounds_attributes.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// Converts degrees to radians. Angle ticks and grid lines are held in degrees and converted just
// before the sine and cosine.
constexpr double k_polar_degree = 0.0174532925199433;
constexpr double k_polar_pi = 3.14159265358979323846;

// ---- Records and keys ----

enum Polar_Kind : int {
  // The kind is the row index into the names of polar_record, so a new kind needs a row at the
  // same place there. The count at the end sizes that array and bounds the setup loop.
  k_polar_radius_axis,
  k_polar_radius_grid,
  k_polar_log_radius_axis,
  k_polar_log_radius_grid,
  k_polar_angle_axis,
  k_polar_angle_grid,
  k_polar_kind_count,
};

HK_Class_Information *polar_record(int kind) {
  // Static because the address of a row is handed on as the kind's identity and cast back in the
  // callback, so it has to stay valid and stay the same between calls. The linear and log radius
  // kinds name the general axis and grid edit classes; the angle axis has an edit class in this
  // code.
  static const HK_Axis_Kind_Names names[k_polar_kind_count] = {
      {"HK_Radius_Axis", "HK_Radius_Axis_Source", "HK_Radius_Axis_Draw", "HK_Linear_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Linear_Axis_Control)},
      {"HK_Radius_Grid", "HK_Radius_Grid_Source", "HK_Radius_Grid_Draw", "HK_Linear_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Linear_Grid_Control)},
      {"HK_Log_Radius_Axis", "HK_Log_Radius_Axis_Source", "HK_Log_Radius_Axis_Draw", "HK_Log_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Axis_Control)},
      {"HK_Log_Radius_Grid", "HK_Log_Radius_Grid_Source", "HK_Log_Radius_Grid_Draw", "HK_Log_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Log_Grid_Control)},
      {"HK_Angle_Axis", "HK_Angle_Axis_Source", "HK_Angle_Axis_Draw", "HK_Angle_Axis_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Angle_Axis_Control)},
      {"HK_Angle_Grid", "HK_Angle_Grid_Source", "HK_Angle_Grid_Draw", "HK_Angle_Grid_Edit",
       HK_UNDEFINED_CLASS_TEXT(HK_Angle_Grid_Control)}};
  return HK_class_information_for_run_mode(&names[kind], [](const void *identity) {
    return HK_new_axis_kind_information(*static_cast<const HK_Axis_Kind_Names *>(identity));
  });
}

// The number picks one class's own table, and two classes given the same number would share one.
// Numbers 0 to 14 are in use, and the first call builds all sixteen tables.
KOF_String_List *polar_placeholder(int which) {
  static std::once_flag once;
  static KOF_String_List *tables[16] = {};
  std::call_once(once, [] {
    for (KOF_String_List *&t : tables) t = hk_parts::make_placeholder_table();
  });
  return tables[which];
}

// The path codes of one circle: move to the rim, a full counter-clockwise
// arc, close.
KOF_Unsigned_Array *polar_circle_codes() {
  static std::once_flag once;
  static KOF_Unsigned_Array *codes = nullptr;
  std::call_once(once, [] {
    // The codes use up seven floats: two for the move, five for the arc and none for the close.
    // polar_stroke_circle supplies them in that order.
    codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(3);
    for (uint32_t code : {HK_PATH_MOVE, HK_PATH_ARC_COUNTER_CLOCKWISE, HK_PATH_CLOSE})
      KOF_unsigned_array_append(codes, code);
  });
  return codes;
}


// The shared circle of the polar kinds: the frame's middle and half its
// shorter side, so that the circle stands whole inside the frame.
struct Polar_Circle {
  // Centre and radius, in the coordinates of the part's reference rect.
  double cx, cy, radius;
};

// A frame from (0, 0) to (200, 100) gives the centre (100, 50) and the radius 50.
Polar_Circle polar_circle_of(const KOT_Edit_Object *part) {
  const KOT_Rectangle r = HK_reference_rect_of(part);
  return Polar_Circle{(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2,
                      std::min(r.maximum.x - r.minimum.x, r.maximum.y - r.minimum.y) / 2};
}

// Theta is in radians from the positive x direction, and a distance of 0 gives the centre whatever
// the angle. The sums are done in double and then narrowed to float, so finiteness is tested on
// the finished point.
KOG_Float_Point polar_point(const Polar_Circle &c, double distance, double theta) {
  return KOG_Float_Point{static_cast<float>(c.cx + distance * std::cos(theta)),
                         static_cast<float>(c.cy + distance * std::sin(theta))};
}

bool polar_finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appends the pair when both points are finite.
void polar_append_pair(KOG_Float_Point_Array *points, KOG_Float_Point a, KOG_Float_Point b) {
  // A pair is dropped whole, which keeps the count even: elements 2j and 2j + 1 stay the two ends
  // of one segment, as the label layout expects.
  if (!polar_finite(a) || !polar_finite(b)) return;
  KOG_float_point_array_append(points, a);
  KOG_float_point_array_append(points, b);
}

// Strokes the circle of radius r about the circle's centre as a path of its
// own; negative or non-finite radii are skipped.
void polar_stroke_circle(HK_Drawing_Context *c, KOF_Float_Array *values, const Polar_Circle &circle, double r) {
  // Written as a negation so that NaN is turned away too; a radius of exactly 0 passes.
  if (!(r >= 0)) return;
  values->length = 0;
  // The order is the starting point on the rim, the centre, the radius, then the start and end
  // angles. For a centre of (100, 50) and r = 20 the list is 120, 50, 100, 50, 20, 0, 6.2831855,
  // which is one full turn.
  for (double v : {circle.cx + r, circle.cy, circle.cx, circle.cy, r, 0.0, 6.2831855}) {
    // Tested after the cast, because a finite double can be too large for a float. Leaving here,
    // before the path is begun, means no partial circle reaches the context.
    if (!std::isfinite(static_cast<float>(v))) return;
    KOF_float_array_append(values, static_cast<float>(v));
  }
  c->HK_begin_path();
  c->HK_add_path_elements_points(polar_circle_codes(), values);
  c->HK_stroke_path();
}

// A float list for one drawing call's circles.
ZQ_Ref<KOF_Float_Array> polar_circle_values() {
  // One list serves a whole drawing call, since polar_stroke_circle empties it before each circle.
  return ZQ_Ref<KOF_Float_Array>((new KOF_Float_Array)->KOF_init_with_capacity(7));
}

// Gives null for a master that is null or not a graphic master, and for a source part that is not
// a grid source. Callers take null as nothing to draw.
HK_Grid_Source *polar_grid_source(const ZQ_Root *master) {
  auto *m = dynamic_cast<const KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<HK_Grid_Source *>(m->source_part) : nullptr;
}

// The radius axis runs from the centre to the rim on the right. For a frame of 200 by 100 at the
// origin that is from (100, 50) to (150, 50).
void polar_place_radius_line(HK_Axis_Draw *d) {
  const Polar_Circle c = polar_circle_of(d);
  d->axis_start_point = KOT_Float_Point{static_cast<float>(c.cx), static_cast<float>(c.cy)};
  d->axis_end_point = KOT_Float_Point{static_cast<float>(c.cx + c.radius), static_cast<float>(c.cy)};
}

// The run of a log grid's source with the draw's mode and base.
bool polar_log_grid_run(const ZQ_Root *master, const HK_Log_Ticks_Holder *h, HK_Log_Run *run) {
  // The range comes from the grid's source, the base and tick mode from the draw part. On failure
  // the run is not written, and callers return without using it.
  HK_Grid_Source *s = polar_grid_source(master);
  if (!s) return false;
  *run = HK_Log_Run{s->axis_minimum,        s->axis_maximum,          s->first_grid_line, s->last_grid_line,
                    s->grid_line_increment, h->log_value_transform.b, h->log_tick_mode};
  return true;
}

// Puts the first mark on the minimum and the last on the maximum. It takes pointers because axis
// and grid sources keep their marks in differently named fields.
void polar_set_defaults(double *minimum, double *maximum, double *first, double *last, double *increment, double lo,
                        double hi, double step) {
  *minimum = *first = lo;
  *maximum = *last = hi;
  *increment = step;
}

// The place of a label around the circle: which of its points goes where.
enum Polar_Label_Anchor : int {
  // Names the point of the label's frame that is pinned to the anchor position. A label to the
  // right of the circle is held by its left centre, so that its text runs outward.
  k_polar_left_center,
  k_polar_bottom_center,
  k_polar_right_center,
  k_polar_top_center,
  k_polar_bottom_left,
  k_polar_bottom_right,
  k_polar_top_right,
  k_polar_top_left,
  k_polar_no_case,
};

// dx and dy are measured from the circle's centre, and an offset of up to 1 counts as level with
// it. The order matters: "dx < 1" means left only because the tests above have taken the other
// cases. For example (40, 0.5) gives left centre, (0, 40) bottom centre and (-40, -40) top right.
// The point (1, 1) and a NaN dx match no test.
Polar_Label_Anchor polar_label_case(double dx, double dy) {
  if (dx > 1 && std::fabs(dy) <= 1) return k_polar_left_center;
  if (std::fabs(dx) <= 1 && dy > 1) return k_polar_bottom_center;
  if (dx < 1 && std::fabs(dy) <= 1) return k_polar_right_center;
  if (std::fabs(dx) <= 1 && dy < 1) return k_polar_top_center;
  if (dx > 1 && dy > 1) return k_polar_bottom_left;
  if (dx < 1 && dy > 1) return k_polar_bottom_right;
  if (dx < 1 && dy < 1) return k_polar_top_right;
  if (dx > 1 && dy < 1) return k_polar_top_left;
  return k_polar_no_case;
}

// Pins the chosen point of the label to (x, y), moved by the shift s. Side anchors move in y, and
// top and bottom centres in x.
void polar_move_label(HK_Frame_Geometry_Adapter *a, Polar_Label_Anchor anchor, double x, double y, double s) {
  switch (anchor) {
    case k_polar_left_center: a->HK_adapter_move_left_center_to(KOT_Point{x, y + s}); break;
    case k_polar_bottom_center: a->HK_adapter_move_bottom_center_to(KOT_Point{x + s, y}); break;
    case k_polar_right_center: a->HK_adapter_move_right_center_to(KOT_Point{x, y + s}); break;
    case k_polar_top_center: a->HK_adapter_move_top_center_to(KOT_Point{x + s, y}); break;
    case k_polar_bottom_left: a->HK_adapter_move_bottom_left_to(KOT_Point{x, y + s}); break;
    case k_polar_bottom_right: a->HK_adapter_move_bottom_right_to(KOT_Point{x, y + s}); break;
    // The top corners are used below the centre, so the shift is subtracted here: with s = 3 a
    // label there moves 3 down, and one held by a bottom corner moves 3 up, both away from the
    // horizontal midline.
    case k_polar_top_right: a->HK_adapter_move_top_right_to(KOT_Point{x, y - s}); break;
    case k_polar_top_left: a->HK_adapter_move_top_left_to(KOT_Point{x, y - s}); break;
    default:
      // Reached when no quadrant matched. The label still gets a place, without the shift.
      std::fputs("Label quadrant placement error.\n", stdout);
      a->HK_adapter_move_top_center_to(KOT_Point{x, y});
      break;
  }
}

// Keeps one shared descriptor behind a lock. It is built on the first call and built again
// whenever finish is 1; other calls return the one already held.
HK_Kind_Descriptor *polar_angle_descriptor(uint8_t finish) {
  static std::mutex lock;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (finish == 1 || !descriptor) {
    HK_Kind_Descriptor *made =
        HK_describe_kind("HK_Angle_Axis_Edit", finish, static_cast<uint32_t>(KOT_run_mode()));
    // The new descriptor is made before the old one is released, so a failed build leaves the old
    // one in use.
    if (made) {
      if (descriptor) descriptor->KOF_release();
      descriptor = made;
    }
  }
  return descriptor;
}

// Walking the drawn labels in order (out from the centre), one whose frame
// overlaps the last label kept is not drawn.
void polar_thin_overlapping_labels(HK_Graphic_List *labels) {
  if (!labels) return;
  // Frames that only touch leave the labels legible.
  constexpr double k_touch = 0.5;
  // Until a label has been kept there is nothing to compare with, so the first visible label
  // stays.
  bool have_kept = false;
  KOT_Rectangle kept{};
  for (uint32_t i = 0; i < labels->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *label = labels->HK_graphic_at_index(i);
    // Labels that are already hidden take no part: they are not compared and do not become the one
    // kept.
    if (!label || !label->draw_part || !label->draw_part->does_draw || !label->bounds_part) continue;
    const KOT_Rectangle frame = label->bounds_part->bounds.frame;
    // Frames have to overlap by more than k_touch in both directions. Against a kept frame ending
    // at x = 30, one starting at 29.6 stays, since 30.1 is not below 30, while one starting at 29
    // is hidden if they also overlap in y.
    const bool overlaps = have_kept && frame.minimum.x + k_touch < kept.maximum.x &&
                          kept.minimum.x + k_touch < frame.maximum.x && frame.minimum.y + k_touch < kept.maximum.y &&
                          kept.minimum.y + k_touch < frame.maximum.y;
    if (overlaps) {
      label->draw_part->does_draw = 0;
      continue;
    }
    // Only a label that stays visible becomes the new comparison, so a hidden one cannot cause its
    // neighbour to be hidden.
    kept = frame;
    have_kept = true;
  }
}

}  // namespace

// ---- Linear radius ----

KOF_String_List *HK_Radius_Axis_Source::get_KOF_key_table() { return polar_placeholder(0); }
KOF_String_List *HK_Radius_Grid_Source::get_KOF_key_table() { return polar_placeholder(1); }

HK_Radius_Axis_Draw *HK_Radius_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_X_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  HK_set_axis_title_text(this, "Radius");
  value_transform = HK_Value_Transform{1, 0, 0};
  return this;
}

// The end points are set before the source data is pulled, so that the pull works with the current
// frame. The call goes straight to HK_Axis_Draw and passes over HK_X_Axis_Draw_Base.
void HK_Radius_Axis_Draw::HK_pull_source_data() {
  polar_place_radius_line(this);
  HK_Axis_Draw::HK_pull_source_data();
}

// Thinning compares finished frames, so the base layout has to place the labels first.
void HK_Radius_Axis_Draw::HK_layout_tick_labels() {
  HK_X_Axis_Draw_Base::HK_layout_tick_labels();
  polar_thin_overlapping_labels(tick_label_graphics);
}

KOF_String_List *HK_Radius_Axis_Draw::get_KOF_key_table() { return HK_value_transform_keys(); }

// The base class writes first and the transform follows; decoding reads in the same order.
void HK_Radius_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_encode_with_coder(coder);
  HK_encode_value_transform(coder, value_transform);
}

void HK_Radius_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  HK_decode_value_transform(coder, &value_transform);
}

// The grid lines here are circles, which the list of line points cannot hold. It is emptied so
// that no straight lines are left in it, and the two drawing methods below stroke the circles
// themselves.
void HK_Radius_Grid_Draw::HK_compute_grid_lines() {
  if (major_line_points) major_line_points->count = 0;
}

void HK_Radius_Grid_Draw::HK_draw_major_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Grid_Source *s = polar_grid_source(master);
  if (!c || !s) return;
  if (major_line_style) major_line_style->HK_apply_stroke_attributes_to(c);
  const Polar_Circle circle = polar_circle_of(this);
  // Length per unit of value, with the axis minimum at the centre. For a range of 0 to 10 and a
  // radius of 50, k is 5, and lines from 2 to 10 in steps of 2 get the radii 10, 20, 30, 40 and
  // 50. When the range is empty the radii are not finite and polar_stroke_circle skips them.
  const double k = circle.radius / (s->axis_maximum - s->axis_minimum);
  // The 1 added counts both ends: from 2 to 10 in steps of 2 there are 5 lines, not 4.
  const uint32_t n = HK_capped_mark_count((s->last_grid_line - s->first_grid_line) / s->grid_line_increment + 1, false);
  ZQ_Ref<KOF_Float_Array> values = polar_circle_values();
  for (uint32_t i = 0; i < n; ++i)
    polar_stroke_circle(c, values.get(), circle, (s->first_grid_line - s->axis_minimum) * k + i * s->grid_line_increment * k);
}

// Draws m circles in each gap between neighbouring major circles, and none before the first or
// after the last.
void HK_Radius_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Grid_Source *s = polar_grid_source(master);
  if (!c || !s) return;
  if (minor_line_style) minor_line_style->HK_apply_stroke_attributes_to(c);
  const Polar_Circle circle = polar_circle_of(this);
  const double k = circle.radius / (s->axis_maximum - s->axis_minimum);
  const uint32_t n = HK_capped_mark_count((s->last_grid_line - s->first_grid_line) / s->grid_line_increment + 1, false);
  const uint32_t m = minor_line_count;
  // Fewer than two major lines leave no gap to divide. The product is formed in double so that it
  // cannot wrap around in 32 bits, and above the cap no minor circles are drawn at all.
  if (n < 2 || double(n - 1) * m > HK_axis_mark_cap()) return;
  ZQ_Ref<KOF_Float_Array> values = polar_circle_values();
  // Both are radii and no longer values. With first = 10, step = 10 and m = 4 the first gap gets
  // circles at 12, 14, 16 and 18.
  const double first = (s->first_grid_line - s->axis_minimum) * k, step = s->grid_line_increment * k;
  for (uint32_t j = 0; j + 1 < n; ++j)
    for (uint32_t i = 1; i <= m; ++i) polar_stroke_circle(c, values.get(), circle, first + j * step + i * step / (m + 1));
}

KOF_String_List *HK_Radius_Grid_Draw::get_KOF_key_table() { return polar_placeholder(2); }

// ---- Logarithmic radius ----

HK_Log_Radius_Axis_Source *HK_Log_Radius_Axis_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Source::KOT_init_with_master(master_object)) return nullptr;
  // Set after the base initializer, so that these values are the ones that remain. The range
  // starts at 1 because a logarithmic scale has no place for 0.
  polar_set_defaults(&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment, 1, 10000, 1);
  return this;
}
KOF_String_List *HK_Log_Radius_Axis_Source::get_KOF_key_table() { return polar_placeholder(3); }

HK_Log_Radius_Grid_Source *HK_Log_Radius_Grid_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Grid_Source::KOT_init_with_master(master_object)) return nullptr;
  polar_set_defaults(&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line, &grid_line_increment, 1, 10000,
                     1);
  return this;
}
KOF_String_List *HK_Log_Radius_Grid_Source::get_KOF_key_table() { return polar_placeholder(4); }

HK_Log_Radius_Axis_Draw *HK_Log_Radius_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_X_Axis_Draw_Base::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  HK_set_axis_title_text(this, "Radius");
  return this;
}

// As on the linear radius axis, the line from centre to rim is placed before the source data is
// pulled.
void HK_Log_Radius_Axis_Draw::HK_pull_source_data() {
  polar_place_radius_line(this);
  HK_Axis_Draw::HK_pull_source_data();
}

// On a log scale labels can crowd together, so they are thinned once the base class has given them
// their frames.
void HK_Log_Radius_Axis_Draw::HK_layout_tick_labels() {
  HK_X_Axis_Draw_Base::HK_layout_tick_labels();
  polar_thin_overlapping_labels(tick_label_graphics);
}

void HK_Log_Radius_Axis_Draw::HK_compute_ticks() {
  HK_log_axis_major_ticks(this, this, false, HK_Log_Run_Walk{true, false});
}

// In exponent mode the inherited minor ticks are used; the other modes go through the log run, as
// the major ticks do.
void HK_Log_Radius_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *context) {
  if (log_tick_mode == HK_LOG_TICKS_EXPONENT)
    HK_X_Axis_Draw_Base::HK_draw_minor_ticks(context);
  else
    HK_log_axis_minor_ticks(this, this, context, false);
}

// The check covers the whole drawing: when the scale cannot be drawn, the base method is not
// entered and nothing of the axis appears.
void HK_Log_Radius_Axis_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_X_Axis_Draw_Base::HK_draw_in_context(context);
}

KOF_String_List *HK_Log_Radius_Axis_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }

void HK_Log_Radius_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}

void HK_Log_Radius_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_X_Axis_Draw_Base::KOF_decode_values_from_coder(coder);
  decode_log_ticks(coder, this);
}

HK_Log_Radius_Grid_Draw *HK_Log_Radius_Grid_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  polar_circle_codes();
  if (!HK_Grid_Draw::KOT_init_with_master(master_object)) return nullptr;
  reset_log_ticks();
  return this;
}

// Emptied for the same reason as in the linear radius grid: the circles are stroked directly and
// not kept as line points.
void HK_Log_Radius_Grid_Draw::HK_compute_grid_lines() {
  if (major_line_points) major_line_points->count = 0;
}

void HK_Log_Radius_Grid_Draw::HK_draw_major_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Log_Run run{};
  if (!c || !polar_log_grid_run(master, this, &run)) return;
  if (major_line_style) major_line_style->HK_apply_stroke_attributes_to(c);
  const Polar_Circle circle = polar_circle_of(this);
  ZQ_Ref<KOF_Float_Array> values = polar_circle_values();
  // The run is laid between 0 and the circle's radius, so the positions it reports are already
  // radii and go straight to the stroke.
  HK_log_run_majors(run, 0, circle.radius, HK_Log_Run_Walk{false, false},
                    [&](double r) { polar_stroke_circle(c, values.get(), circle, r); });
}

void HK_Log_Radius_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Log_Run run{};
  if (!c || !polar_log_grid_run(master, this, &run)) return;
  if (minor_line_style) minor_line_style->HK_apply_stroke_attributes_to(c);
  const Polar_Circle circle = polar_circle_of(this);
  ZQ_Ref<KOF_Float_Array> values = polar_circle_values();
  // The minor positions arrive as lists of radii, and each radius becomes a path of its own.
  HK_log_run_minors(run, 0, circle.radius, minor_line_count, [&](const std::vector<double> &radii) {
    for (double r : radii) polar_stroke_circle(c, values.get(), circle, r);
  });
}

// Like the log radius axis, the grid is drawn whole or not at all.
void HK_Log_Radius_Grid_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (HK_log_scale_drawable(this)) HK_Grid_Draw::HK_draw_in_context(context);
}

KOF_String_List *HK_Log_Radius_Grid_Draw::get_KOF_key_table() { return HK_log_draw_keys(); }

void HK_Log_Radius_Grid_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Grid_Draw::KOF_encode_with_coder(coder);
  encode_log_ticks(coder);
}

void HK_Log_Radius_Grid_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Grid_Draw::KOF_decode_values_from_coder(coder);
  decode_log_ticks(coder, this);
}

// ---- Angle axis ----

HK_Angle_Axis_Source *HK_Angle_Axis_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Source::KOT_init_with_master(master_object)) return nullptr;
  // A full turn in steps of 15 degrees gives 25 ticks, of which the last falls on the first.
  polar_set_defaults(&axis_minimum, &axis_maximum, &first_tick, &last_tick, &tick_increment, 0, 360, 15);
  return this;
}
KOF_String_List *HK_Angle_Axis_Source::get_KOF_key_table() { return polar_placeholder(5); }

HK_Angle_Axis_Draw *HK_Angle_Axis_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Axis_Draw::KOT_init_with_master(master_object)) return nullptr;
  // With the default range the label for 360 would lie on top of the one for 0, so the last label
  // is off from the start.
  shows_last_label = 0;
  draws_axis_line = 0;
  HK_set_axis_title_text(this, "Angle");
  value_transform = HK_Value_Transform{1, 0, 0};
  return this;
}

void HK_Angle_Axis_Draw::HK_compute_ticks() {
  if (!major_tick_points) return;
  // Emptied before the source is looked up, so an axis without a source has no ticks instead of
  // old ones.
  major_tick_points->count = 0;
  HK_Axis_Source *s = HK_axis_source_of(master);
  if (!s) return;
  const Polar_Circle circle = polar_circle_of(this);
  // Tick values are used directly as degrees, and the axis minimum and maximum play no part. The
  // defaults give 360 / 15 + 1 = 25.
  const double n = (s->last_tick - s->first_tick) / s->tick_increment + 1;
  const uint32_t count = HK_capped_mark_count(n, true);
  // n is negative when the increment points away from the last tick. For 0 to 360 with an
  // increment of -15, n is -23 and the step is turned into 15, so the ticks still run from the
  // first towards the last.
  const double step = n < 0 ? -s->tick_increment : s->tick_increment;
  for (uint32_t i = 0; i < count; ++i) {
    const double theta = (s->first_tick + i * step) * k_polar_degree;
    // The outer tip goes first and the rim point second; the label layout reads the even elements
    // as tips.
    polar_append_pair(major_tick_points, polar_point(circle, circle.radius + major_tick_length, theta),
                      polar_point(circle, circle.radius, theta));
  }
}

// Divides each gap between major ticks into m + 1 equal angles. From 0 in steps of 15 with m = 2,
// the first gap gets ticks at 5 and 10 degrees.
void HK_Angle_Axis_Draw::HK_draw_minor_ticks(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Axis_Source *s = HK_axis_source_of(master);
  if (!c || !s || !line_points) return;
  if (minor_tick_style) minor_tick_style->HK_apply_stroke_attributes_to(c);
  const uint32_t n = HK_capped_mark_count((s->last_tick - s->first_tick) / s->tick_increment + 1, false);
  const uint32_t m = minor_tick_count;
  if (n < 2 || double(n - 1) * m > HK_axis_mark_cap()) return;
  const Polar_Circle circle = polar_circle_of(this);
  const double inc = s->tick_increment;
  for (uint32_t j = 0; j + 1 < n; ++j) {
    // line_points is used as scratch space: it is refilled for each gap and stroked as a path of
    // its own before the next gap overwrites it.
    line_points->count = 0;
    for (uint32_t i = 1; i <= m; ++i) {
      const double theta = (s->first_tick + j * inc) * k_polar_degree + i * (inc / (m + 1)) * k_polar_degree;
      polar_append_pair(line_points, polar_point(circle, circle.radius + minor_tick_length, theta),
                        polar_point(circle, circle.radius, theta));
    }
    c->HK_begin_path();
    c->HK_add_polyline_culled(line_points);
    c->HK_stroke_path();
  }
}

// Takes its positions from major_tick_points, so HK_compute_ticks has to run before it. For every
// label it resets the geometry, applies the rotation, then pins the label outside its tick.
void HK_Angle_Axis_Draw::HK_layout_tick_labels() {
  HK_Graphic_List *labels = tick_label_graphics;
  if (!labels || !major_tick_points) return;
  const uint32_t points = major_tick_points->count;
  const bool between = label_anchor >= HK_LABEL_ANCHOR_BETWEEN_TICKS;
  const uint32_t ticks = points / 2;
  // Anchoring between ticks needs one label fewer than there are ticks: 25 ticks give 24 labels.
  // With no ticks the count is held at 0, as an unsigned 0 - 1 would wrap to a huge number.
  const uint32_t wanted = ticks == 0 ? 0 : (between ? ticks - 1 : ticks);
  const uint32_t count = wanted ? match_tick_labels(wanted) : 0;
  if (count == 0) {
    // The old labels are released and the bounds worked out again, so the list does not keep the
    // extent of labels that are gone.
    labels->HK_release_all_graphics();
    labels->HK_recompute_bounds();
    return;
  }
  HK_Frame_Geometry_Adapter *adapter = labels->get_HK_frame_adapter();
  if (!adapter) return;
  // Automatic pulling is off while labels are rotated and moved, and each label is pulled once
  // when it is in place. There is no return between here and the line that turns it on again, and
  // a new early exit would have to restore it.
  adapter->pulls_draw_data = 0;
  const Polar_Circle circle = polar_circle_of(this);
  const KOG_Float_Point *p = major_tick_points->elements;
  for (uint32_t j = 0; j < count; ++j) {
    KOT_Graphic_Master *label = labels->HK_graphic_at_index(j);
    if (!label) continue;
    adapter->HK_bind_to_graphic(label);
    if (label->source_part) label->source_part->HK_reset_shape_geometry();
    // Rotation comes before placement, because the point that gets pinned belongs to the frame of
    // the turned label.
    if (label_angle != 0 || std::isnan(label_angle)) {
      if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(label->draw_part)) draw->HK_apply_default_frame();
      adapter->HK_adapter_rotate_about_center(label_angle);
    }
    double ax = p[2 * j].x;
    const double ay = p[2 * j].y;
    if (between && 2 * j + 2 < points) ax = (ax + p[2 * j + 2].x) / 2;
    // The direction is recovered from the anchor itself, and the gap is added along it. With the
    // centre at (100, 50), a tip at (156, 50) and a gap of 4, the label goes to (160, 50).
    const double theta = std::atan2(ay - circle.cy, ax - circle.cx);
    const double x = ax + tick_label_gap * std::cos(theta), y = ay + tick_label_gap * std::sin(theta);
    // Chosen from the offset after the gap is added: (60, 0) in that example, which pins the label
    // by its left centre.
    polar_move_label(adapter, polar_label_case(x - circle.cx, y - circle.cy), x, y, label_shift);
    adapter->HK_adapter_pull_draw_data();
  }
  adapter->pulls_draw_data = 1;
  adapter->HK_bind_to_graphic(nullptr);
  labels->HK_recompute_bounds();
}

// Places the title beside the circle's frame, on the right when the axis is at the maximum edge
// and otherwise on the left. Only the title's side is widened by the major tick length: for a
// frame from 0 to 200 and ticks of 6, it is -6 to 200 on the left and 0 to 206 on the right.
void HK_Angle_Axis_Draw::HK_place_axis_title() {
  const KOT_Rectangle r = HK_reference_rect_of(this);
  const bool right = axis_placement == HK_AXIS_AT_MAXIMUM_EDGE;
  const double low = right ? r.minimum.x : r.minimum.x - major_tick_length;
  const double high = right ? r.maximum.x + major_tick_length : r.maximum.x;
  place_title_beside(true, HK_vertical_title_rotation(this), !right, low, high, r.minimum.y, r.maximum.y);
}

void HK_Angle_Axis_Draw::HK_update_view_frame() {
  const KOT_Rectangle r = HK_reference_rect_of(this);
  update_view_frame_around(KOG_Rect{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}});
}

KOF_String_List *HK_Angle_Axis_Draw::get_KOF_key_table() { return HK_value_transform_keys(); }

void HK_Angle_Axis_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Draw::KOF_encode_with_coder(coder);
  HK_encode_value_transform(coder, value_transform);
}

void HK_Angle_Axis_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Draw::KOF_decode_values_from_coder(coder);
  HK_decode_value_transform(coder, &value_transform);
}

// ---- Angle axis edit ----

HK_Kind_Descriptor *HK_Angle_Axis_Edit::HK_kind_descriptor() { return polar_angle_descriptor(0); }
KOF_String_List *HK_Angle_Axis_Edit::get_KOF_key_table() { return polar_placeholder(6); }

// The variant number is ignored. The draw part pulls its source data before the graphic is
// returned; a graphic that could not be made comes back as null.
ZQ_Root *HK_Angle_Axis_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  if (graphic && graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  return graphic;
}

// Returns the ring that marks the focused axis. It is made on the first call and kept in
// focus_frame, while its colour and frame are set afresh on each call, because the focus kind and
// the view can change in between.
KOT_Graphic_Master *HK_Angle_Axis_Edit::HK_focus_frame_graphic() {
  HK_Axis_Draw *draw = axis_draw();
  auto *axis = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!focus_frame) {
    // The ring is made with the axis's widget, or with none when the master is not a graphic
    // master.
    focus_frame = HK_Circle::HK_class_information()->HK_new_graphic_with_widget(axis ? axis->widget : nullptr);
    if (!focus_frame) return nullptr;
    if (KOT_Graphic_Container *container = focus_frame->container_part) {
      container->set_KOT_auto_resize_flags(0);
      container->flexible_width = container->flexible_height = 1;
    }
    auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
    if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr) {
      a->stroke_mode = 2;
      a->line_cap = 1;
      a->line_width = 15;
    }
    // The ring is a mark and not part of the figure, so it cannot be inspected, selected, moved or
    // edited.
    if (KOT_Graphic_Edit *edit = focus_frame->edit_part) {
      edit->size_state = 2;
      edit->is_inspectable = 0;
      edit->is_being_edited = 0;
      edit->is_selected = 0;
      edit->does_show_selection = 0;
      edit->is_locked = 1;
      edit->is_geometry_editable = 0;
    }
  }
  auto *frame_draw = dynamic_cast<HK_Graphic_Draw *>(focus_frame->draw_part);
  if (HK_Graphic_Attributes *a = frame_draw ? frame_draw->attributes : nullptr; a && a->stroke_color) {
    // The green component alone tells the two looks apart: 0.5 when the data background has the
    // focus and 1 for any other focus kind.
    const float green = focus_kind == HK_AXIS_FOCUS_DATA_BACKGROUND ? 0.5f : 1.0f;
    HK_set_color_record(a->stroke_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 1, green, 0, 0.5f, 0, 0, -1});
  }
  const KOT_Rectangle r = HK_reference_rect_of(this);
  KOG_Rect view{{r.minimum.x, r.minimum.y}, {r.maximum.x, r.maximum.y}};
  // The circle's rect is in the axis's own coordinates and is converted in place to view
  // coordinates. Without a mapping it is used unconverted.
  if (draw && draw->coordinate_mapping) draw->coordinate_mapping->HK_rect_to_view(&view);
  // The frame goes to the source part first; the draw part then pulls it from there, so the two
  // steps cannot be swapped.
  if (focus_frame->source_part)
    focus_frame->source_part->HK_set_frame(
        KOT_Rectangle{{view.first.x, view.first.y}, {view.second.x, view.second.y}});
  if (focus_frame->draw_part) focus_frame->draw_part->HK_pull_source_data();
  return focus_frame;
}

// ---- Angle grid ----

HK_Angle_Grid_Source *HK_Angle_Grid_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Grid_Source::KOT_init_with_master(master_object)) return nullptr;
  polar_set_defaults(&axis_minimum, &axis_maximum, &first_grid_line, &last_grid_line, &grid_line_increment, 0, 360,
                     15);
  return this;
}
KOF_String_List *HK_Angle_Grid_Source::get_KOF_key_table() { return polar_placeholder(7); }

// Fills one spoke per grid line, from the centre to the rim. Unlike the radius grids, this kind
// leaves the drawing of its major lines to the base class.
void HK_Angle_Grid_Draw::HK_compute_grid_lines() {
  if (!major_line_points) return;
  major_line_points->count = 0;
  HK_Grid_Source *s = polar_grid_source(master);
  if (!s) return;
  const Polar_Circle circle = polar_circle_of(this);
  const double n = (s->last_grid_line - s->first_grid_line) / s->grid_line_increment + 1;
  const uint32_t count = HK_capped_mark_count(n, true);
  // As for the angle ticks, an increment that points away from the last line is turned round, so
  // that the spokes run towards it.
  const double step = n < 0 ? -s->grid_line_increment : s->grid_line_increment;
  for (uint32_t i = 0; i < count; ++i)
    polar_append_pair(major_line_points, polar_point(circle, 0, 0),
                      polar_point(circle, circle.radius, (s->first_grid_line + i * step) * k_polar_degree));
}

void HK_Angle_Grid_Draw::HK_draw_minor_grid_lines(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  HK_Grid_Source *s = polar_grid_source(master);
  if (!c || !s || !minor_line_points) return;
  if (minor_line_style) minor_line_style->HK_apply_stroke_attributes_to(c);
  const uint32_t n =
      HK_capped_mark_count((s->last_grid_line - s->first_grid_line) / s->grid_line_increment + 1, false);
  const uint32_t m = minor_line_count;
  if (n < 2 || double(n - 1) * m > HK_axis_mark_cap()) return;
  const Polar_Circle circle = polar_circle_of(this);
  const double inc = s->grid_line_increment;
  for (uint32_t j = 0; j + 1 < n; ++j) {
    // The list is refilled for each gap and stroked before the next, so it holds the spokes of one
    // gap at a time.
    minor_line_points->count = 0;
    for (uint32_t i = 1; i <= m; ++i) {
      const double theta = (s->first_grid_line + j * inc) * k_polar_degree + i * (inc / (m + 1)) * k_polar_degree;
      polar_append_pair(minor_line_points, polar_point(circle, circle.radius, theta), polar_point(circle, 0, 0));
    }
    c->HK_begin_path();
    c->HK_add_polyline_culled(minor_line_points);
    c->HK_stroke_path();
  }
}

KOF_String_List *HK_Angle_Grid_Draw::get_KOF_key_table() { return polar_placeholder(8); }

// ---- Masters ----

HK_Class_Information *HK_Radius_Axis::HK_class_information() { return polar_record(k_polar_radius_axis); }
// The class record is requested before the base initializer runs, so it already exists when the
// base sets up the graphic. The other masters below follow the same order, each with its own kind.
HK_Radius_Axis *HK_Radius_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_radius_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Radius_Axis::get_KOF_key_table() { return polar_placeholder(9); }

HK_Class_Information *HK_Radius_Grid::HK_class_information() { return polar_record(k_polar_radius_grid); }
HK_Radius_Grid *HK_Radius_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_radius_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Radius_Grid::get_KOF_key_table() { return polar_placeholder(10); }

HK_Class_Information *HK_Log_Radius_Axis::HK_class_information() { return polar_record(k_polar_log_radius_axis); }
HK_Log_Radius_Axis *HK_Log_Radius_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_log_radius_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Log_Radius_Axis::get_KOF_key_table() { return polar_placeholder(11); }

HK_Class_Information *HK_Log_Radius_Grid::HK_class_information() { return polar_record(k_polar_log_radius_grid); }
HK_Log_Radius_Grid *HK_Log_Radius_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_log_radius_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Log_Radius_Grid::get_KOF_key_table() { return polar_placeholder(12); }

HK_Class_Information *HK_Angle_Axis::HK_class_information() { return polar_record(k_polar_angle_axis); }
HK_Angle_Axis *HK_Angle_Axis::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_angle_axis);
  return HK_Axis::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Angle_Axis::get_KOF_key_table() { return polar_placeholder(13); }

HK_Class_Information *HK_Angle_Grid::HK_class_information() { return polar_record(k_polar_angle_grid); }
HK_Angle_Grid *HK_Angle_Grid::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  polar_record(k_polar_angle_grid);
  return HK_Grid::KOT_init_with_owner_graphic(owner) ? this : nullptr;
}
KOF_String_List *HK_Angle_Grid::get_KOF_key_table() { return polar_placeholder(14); }

// Does its work in phase 1 only, building the records of the six kinds and the shared tables
// before graphics ask for them.
extern "C" void HK_polar_axis_kinds_class_setup(int32_t phase) {
  if (phase != 1) return;
  for (int kind = 0; kind < k_polar_kind_count; ++kind) polar_record(kind);
  // One call is enough, since the first request for any number builds the whole set.
  polar_placeholder(0);
  polar_circle_codes();
  // Passing 1 builds the descriptor even when one is already held; later requests from the edit
  // class pass 0 and take what is there.
  polar_angle_descriptor(1);
}

// The second name is the base class. The radius axis draws build on HK_X_Axis_Draw_Base, while the
// angle axis draw builds on HK_Axis_Draw and supplies its own ticks, labels and title.
ZQ_DEFINE_CLASS(HK_Radius_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Radius_Axis_Draw, HK_X_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Radius_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Radius_Grid_Draw, HK_Grid_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Axis_Draw, HK_X_Axis_Draw_Base, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Grid_Draw, HK_Grid_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Axis_Source, HK_Axis_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Axis_Draw, HK_Axis_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Axis_Edit, HK_Axis_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Grid_Source, HK_Grid_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Grid_Draw, HK_Grid_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Radius_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Radius_Grid, HK_Grid, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Radius_Grid, HK_Grid, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Axis, HK_Axis, {}, {})
ZQ_DEFINE_CLASS(HK_Angle_Grid, HK_Grid, {}, {})
