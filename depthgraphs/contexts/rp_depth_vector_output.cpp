/*
 * Puts a projection step in front of the SVG page writer: plane coordinates come in, are projected
 * with the values in `projection`, and go on to the base class's method of the same kind. Point
 * arrays pass through work arrays that the object keeps between calls, so a projected array is
 * good just until the next call that uses the same one. Text is not projected point by point but
 * gets a matrix derived from the projection. The projection values have to be set before drawing,
 * as output already written is not revisited.
 */
#include "depthgraphs/contexts/rp_depth_vector_output.h"

#include "depthgraphs/contexts/internal/rp_projecting_steps.h"

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "engine/pagewriter/hk_decimal_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <cmath>
#include <string>

void RP_Perspective_Vector_Output::RP_make_work_arrays() { rp_projecting::reset(this); }

RP_Perspective_Vector_Output *RP_Perspective_Vector_Output::KOF_init() {
  HK_Web_Representation_Device::KOF_init();
  // Runs after the base initialiser, in both init methods.
  RP_make_work_arrays();
  return this;
}

RP_Perspective_Vector_Output *RP_Perspective_Vector_Output::HK_init_with_output_string(KOF_String *output) {
  // KOF_init already makes the work arrays, so this path returns without making them again.
  if (!output) return KOF_init();
  HK_Web_Representation_Device::HK_init_with_output_string(output);
  RP_make_work_arrays();
  return this;
}

RP_Perspective_Vector_Output::~RP_Perspective_Vector_Output() { rp_projecting::release_work_arrays(this); }

void RP_Perspective_Vector_Output::set_RP_source_points(KOG_Float_Point_Array *points) {
  rp_projecting::replace_retained(source_points, points);
}

void RP_Perspective_Vector_Output::set_RP_projected_points(KOG_Float_Point_Array *points) {
  rp_projecting::replace_retained(projected_points, points);
}

void RP_Perspective_Vector_Output::set_RP_projected_segments(KOG_Float_Bezier_Segment_Array *segments) {
  rp_projecting::replace_retained(projected_segments, segments);
}

void RP_Perspective_Vector_Output::RP_project_plane_points_into(KOG_Float_Point_Array *source,
                                                                KOG_Float_Point_Array *output) {
  // The result goes to the caller's array; the object's own work arrays are not passed in.
  RP_project_plane_point_array(projection, source, output);
}

void RP_Perspective_Vector_Output::RP_project_plane_segments_into(KOG_Float_Bezier_Segment_Array *source,
                                                                  KOG_Float_Bezier_Segment_Array *output) {
  RP_project_plane_segment_array(projection, source, output);
}

KOG_Float_Point_Array *RP_Perspective_Vector_Output::RP_projected(KOG_Float_Point_Array *points,
                                                                  KOG_Float_Point_Array *work) {
  // The answer may be null, so the callers below test it and write nothing in that case.
  return rp_projecting::projected(projection, points, work);
}

void RP_Perspective_Vector_Output::KOT_copy_device_settings_from(HK_Drawing_Context *other) {
  rp_projecting::copy_settings(this, other);
}

KOT_Float_Box RP_Perspective_Vector_Output::KOT_device_bounds_of_rect(KOT_Float_Box rect) {
  return RP_projected_bounds_of_box(projection, rect);
}

bool RP_Perspective_Vector_Output::KOT_rect_is_visible(KOT_Float_Box rect) const {
  return rp_projecting::rect_is_visible(this, rect);
}

uint8_t RP_Perspective_Vector_Output::KOT_graphic_is_visible(ZQ_Root *graphic) {
  return rp_projecting::graphic_is_visible(this, graphic);
}

void RP_Perspective_Vector_Output::HK_scale_about(KOT_Scale_Translate) {}

void RP_Perspective_Vector_Output::HK_clip_to_bounds() {}

void RP_Perspective_Vector_Output::HK_move_to(KOG_Float_Point point) {
  // The class-qualified call matters: an unqualified one would dispatch back to this override and
  // recurse without end. The same holds for the other forwarding methods.
  HK_Web_Representation_Device::HK_move_to(rp_projecting::project(projection, point));
}

void RP_Perspective_Vector_Output::HK_line_to(KOG_Float_Point point) {
  HK_Web_Representation_Device::HK_line_to(rp_projecting::project(projection, point));
}

void RP_Perspective_Vector_Output::HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                                                 KOG_Float_Point end) {
  // The control points are projected one by one. Under perspective the true image of a cubic is a
  // rational curve, so the written cubic meets it at the ends and approximates it between.
  HK_Web_Representation_Device::HK_curve_to_control1_control2(rp_projecting::project(projection, control1),
                                                              rp_projecting::project(projection, control2),
                                                              rp_projecting::project(projection, end));
}

void RP_Perspective_Vector_Output::HK_add_line_segments(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_Web_Representation_Device::HK_add_line_segments(p);
}

void RP_Perspective_Vector_Output::HK_add_polyline(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_Web_Representation_Device::HK_add_polyline(p);
}

// Projection can break the x order, so the points go out as an ordinary polyline. They are passed
// on unprojected because HK_add_polyline projects them; doing it here too would apply the
// projection twice.
void RP_Perspective_Vector_Output::HK_add_x_ordered_polyline(KOG_Float_Point_Array *points) { HK_add_polyline(points); }

// Consecutive pairs are independent segments (grid lines, ticks).
void RP_Perspective_Vector_Output::HK_add_polyline_culled(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Vector_Output::HK_add_colored_polyline_colors(KOG_Float_Point_Array *points,
                                                                  KOG_Hepta_Array *colors) {
  if (auto *p = RP_projected(points, source_points))
    HK_Web_Representation_Device::HK_add_colored_polyline_colors(p, colors);
}

void RP_Perspective_Vector_Output::HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points,
                                                                              KOG_Hepta_Array *colors, uint32_t step,
                                                                              uint32_t stride) {
  // Colours, step and stride go on unchanged, which relies on the projected array keeping the
  // order and count of the points.
  if (auto *p = RP_projected(points, source_points))
    HK_Web_Representation_Device::HK_add_colored_polyline_colors_step_stride(p, colors, step, stride);
}

void RP_Perspective_Vector_Output::HK_add_segment_pairs_culled(KOG_Float_Point_Array *points) {
  // The callback names the base class's HK_add_polyline_culled on purpose. This class's own
  // version calls the present method, so using it here would loop forever.
  rp_projecting::add_segment_pairs_culled(
      this, points, [this](KOG_Float_Point_Array *p) { HK_Web_Representation_Device::HK_add_polyline_culled(p); });
}

void RP_Perspective_Vector_Output::HK_add_aligned_segments(KOG_Float_Point_Array *points) {
  // A segment parallel to an axis may come out slanted after projection, so these are treated like
  // any other pairs.
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Vector_Output::HK_add_segment_pairs(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Vector_Output::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  if (auto *p = rp_projecting::projected_nodes(this, nodes)) HK_Web_Representation_Device::HK_add_bezier_nodes(p);
}

void RP_Perspective_Vector_Output::HK_add_band_between_and_mode(KOG_Float_Point_Array *first,
                                                                KOG_Float_Point_Array *second, uint8_t mode) {
  // Both projected arrays must exist at the same time, so each gets its own work array; sharing
  // one would let the second projection overwrite the first. If either is missing, nothing is
  // drawn.
  auto *a = RP_projected(first, source_points);
  auto *b = RP_projected(second, projected_points);
  if (a && b) HK_Web_Representation_Device::HK_add_band_between_and_mode(a, b, mode);
}

void RP_Perspective_Vector_Output::HK_add_segments_between_and(KOG_Float_Point_Array *first,
                                                               KOG_Float_Point_Array *second) {
  auto *a = RP_projected(first, source_points);
  auto *b = RP_projected(second, projected_points);
  if (a && b) HK_Web_Representation_Device::HK_add_segments_between_and(a, b);
}

void RP_Perspective_Vector_Output::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
    ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin, KOG_Point margin, KOG_Rect bounds,
    KOG_Rect frame, KOT_Affine text_transform) {
  KOT_Affine projected;
  if (!RP_project_text_transform(projection, text_transform, origin, bounds, &projected)) return;
  // The origin is already part of the projected transform, so the base gets (0, 0); passing it
  // again would shift the text twice.
  HK_Web_Representation_Device::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(text, outline, kind, KOG_Point{0, 0}, margin,
                                                                      bounds, frame, projected);
}

void RP_Perspective_Vector_Output::HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
    ZQ_Root *text, KOG_Rect frame, KOG_Point position, KOG_Rect text_bounds, KOG_Point, KOT_Affine,
    KOG_Float_Point_Array *corners, uint32_t flags) {
  // Here text_transform is the inherited string that holds the matrix text, not a parameter as in
  // the method above. The offset and transform arguments are ignored, as the placement comes from
  // the corners.
  if (!text || !corners || corners->count < 3 || !text_transform) return;
  const RP_Text_Placement t =
      RP_place_text(projection, corners->elements, corners->count, frame, position, text_mode);
  const double k = integer_scale ? integer_scale : 1;
  // SVG's matrix takes the image of the x axis, then of the y axis, then the shift. The y axis
  // runs along -c, and the scale applies to the four linear terms but not to the origin. With k =
  // 10, a = (0.5, 0), c = (0, -0.5) and origin (20, 30) the values are 5, 0, 0, 5, 20, 30.
  const double values[6] = {t.a.x * k, t.a.y * k, -t.c.x * k, -t.c.y * k, t.origin.x, t.origin.y};
  for (double v : values)
    if (!std::isfinite(v)) return;  // a frame without width or height, or at the eye: nothing written
  char buffer[512];
  char *p = buffer;
  auto literal = [&p](const char *s) {
    while (*s) *p++ = *s++;
  };
  literal("matrix(");
  for (int i = 0; i < 4; ++i) {
    // Text coordinates are multiplied by these four terms, so a rounding error here grows along
    // the run, while one in the translation just shifts it. They therefore do not follow the
    // page's fraction_digits.
    p = HK_write_fixed_decimal(p, 9, values[i]);
    *p++ = ' ';
  }
  p = translation_writer ? translation_writer(p, number_parameter, values[4])
                         : HK_format_double_decimal(p, fraction_digits, values[4]);
  *p++ = ' ';
  p = translation_writer ? translation_writer(p, number_parameter, values[5])
                         : HK_format_double_decimal(p, fraction_digits, values[5]);
  *p++ = ')';
  text_transform->length = 0;
  // The buffer has no terminating zero; the length comes from how far the writers moved p.
  text_transform->KOF_append_characters_length(buffer, static_cast<uint32_t>(p - buffer));
  // The position is measured along a and c, here without the sign change or scale of the matrix.
  // With position (10, 5), a = (1, 0), c = (0, 1) and text_bounds.first = (2, 3), dx is 12 and dy
  // is 8. Both corners of the frame move by that, so its size stays the same.
  const double dx = position.x * t.a.x + position.y * t.c.x + text_bounds.first.x;
  const double dy = position.x * t.a.y + position.y * t.c.y + text_bounds.first.y;
  const KOG_Rect moved = {{frame.first.x + dx, frame.first.y + dy}, {frame.second.x + dx, frame.second.y + dy}};
  HK_show_text_kind_box(text, flags, moved);
  // Left in place, this matrix would also apply to the next text run.
  text_transform->length = 0;
}

extern "C" void RP_perspective_vector_output_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(RP_Perspective_Vector_Output, HK_Web_Representation_Device, {}, {})
