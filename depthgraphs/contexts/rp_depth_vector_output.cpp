#include "depthgraphs/contexts/rp_depth_vector_output.h"

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "engine/pagewriter/hk_decimal_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <cmath>
#include <string>

namespace {
constexpr uint32_t k_vector_work_capacity = 1024;
bool finite_vector_point(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
KOG_Float_Point projected_point(const RP_Projection_Values &v, KOG_Float_Point p) {
  const KOG_Point q = RP_project_plane_point(v, KOG_Point{p.x, p.y});
  return KOG_Float_Point{static_cast<float>(q.x), static_cast<float>(q.y)};
}
}  // namespace

void RP_Perspective_Vector_Output::RP_make_work_arrays() {
  projection = RP_default_projection_values();
  if (!source_points) source_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(k_vector_work_capacity);
  if (!projected_points) projected_points = (new KOG_Float_Point_Array)->KOF_init_with_capacity(k_vector_work_capacity);
  if (!projected_segments)
    projected_segments = (new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(k_vector_work_capacity);
  source_points->KOF_resize_to_length(0);
  projected_points->KOF_resize_to_length(0);
  projected_segments->KOF_resize_to_length(0);
  text_mode = 0;
  builds_image_caches = 0;
}

RP_Perspective_Vector_Output *RP_Perspective_Vector_Output::KOF_init() {
  HK_Web_Representation_Device::KOF_init();
  RP_make_work_arrays();
  return this;
}

RP_Perspective_Vector_Output *RP_Perspective_Vector_Output::HK_init_with_output_string(KOF_String *output) {
  if (!output) return KOF_init();
  HK_Web_Representation_Device::HK_init_with_output_string(output);
  RP_make_work_arrays();
  return this;
}

RP_Perspective_Vector_Output::~RP_Perspective_Vector_Output() {
  ZQ_RELEASE(source_points);
  ZQ_RELEASE(projected_points);
  ZQ_RELEASE(projected_segments);
}

void RP_Perspective_Vector_Output::set_RP_source_points(KOG_Float_Point_Array *points) {
  if (points == source_points) return;
  if (points) points->KOF_retain();
  ZQ_RELEASE(source_points);
  source_points = points;
}

void RP_Perspective_Vector_Output::set_RP_projected_points(KOG_Float_Point_Array *points) {
  if (points == projected_points) return;
  if (points) points->KOF_retain();
  ZQ_RELEASE(projected_points);
  projected_points = points;
}

void RP_Perspective_Vector_Output::set_RP_projected_segments(KOG_Float_Bezier_Segment_Array *segments) {
  if (segments == projected_segments) return;
  if (segments) segments->KOF_retain();
  ZQ_RELEASE(projected_segments);
  projected_segments = segments;
}

void RP_Perspective_Vector_Output::RP_project_plane_points_into(KOG_Float_Point_Array *source,
                                                                KOG_Float_Point_Array *output) {
  RP_project_plane_point_array(projection, source, output);
}

void RP_Perspective_Vector_Output::RP_project_plane_segments_into(KOG_Float_Bezier_Segment_Array *source,
                                                                  KOG_Float_Bezier_Segment_Array *output) {
  RP_project_plane_segment_array(projection, source, output);
}

KOG_Float_Point_Array *RP_Perspective_Vector_Output::RP_projected(KOG_Float_Point_Array *points,
                                                                  KOG_Float_Point_Array *work) {
  if (!points || !work) return nullptr;
  RP_project_plane_point_array(projection, points, work);
  return work->count == points->count ? work : nullptr;
}

void RP_Perspective_Vector_Output::KOT_copy_device_settings_from(HK_Drawing_Context *other) {
  if (!other) return;
  HK_copy_settings_from(other);
  auto *projecting = dynamic_cast<RP_Perspective_Vector_Output *>(other);
  if (!projecting) return;
  projection = projecting->projection;
  text_mode = projecting->text_mode;
}

KOT_Float_Box RP_Perspective_Vector_Output::KOT_device_bounds_of_rect(KOT_Float_Box rect) {
  return RP_projected_bounds_of_box(projection, rect);
}

bool RP_Perspective_Vector_Output::KOT_rect_is_visible(KOT_Float_Box rect) const {
  if (culling != 1) return 1;
  const KOG_Float_Point corners[4] = {projected_point(projection, {rect.minimum.x, rect.minimum.y}),
                                      projected_point(projection, {rect.maximum.x, rect.minimum.y}),
                                      projected_point(projection, {rect.maximum.x, rect.maximum.y}),
                                      projected_point(projection, {rect.minimum.x, rect.maximum.y})};
  KOT_Float_Box b;
  if (!RP_finite_bounds(corners, 4, &b)) return 0;
  const KOT_Float_Box &v = bounds;
  return std::fmax(v.minimum.x, b.minimum.x) <= std::fmin(v.maximum.x, b.maximum.x) &&
                 std::fmax(v.minimum.y, b.minimum.y) <= std::fmin(v.maximum.y, b.maximum.y)
             ? 1
             : 0;
}

uint8_t RP_Perspective_Vector_Output::KOT_graphic_is_visible(ZQ_Root *graphic) {
  if (culling != 1) return 1;
  KOT_Float_Box box;
  if (!KOT_graphic_rect_of(graphic, &box)) return 1;
  return KOT_rect_is_visible(box);
}

void RP_Perspective_Vector_Output::HK_scale_about(KOT_Scale_Translate) {}

void RP_Perspective_Vector_Output::HK_clip_to_bounds() {}

void RP_Perspective_Vector_Output::HK_move_to(KOG_Float_Point point) {
  HK_Web_Representation_Device::HK_move_to(projected_point(projection, point));
}

void RP_Perspective_Vector_Output::HK_line_to(KOG_Float_Point point) {
  HK_Web_Representation_Device::HK_line_to(projected_point(projection, point));
}

void RP_Perspective_Vector_Output::HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                                                 KOG_Float_Point end) {
  HK_Web_Representation_Device::HK_curve_to_control1_control2(
      projected_point(projection, control1), projected_point(projection, control2), projected_point(projection, end));
}

void RP_Perspective_Vector_Output::HK_add_line_segments(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_Web_Representation_Device::HK_add_line_segments(p);
}

void RP_Perspective_Vector_Output::HK_add_polyline(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_Web_Representation_Device::HK_add_polyline(p);
}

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
  if (auto *p = RP_projected(points, source_points))
    HK_Web_Representation_Device::HK_add_colored_polyline_colors_step_stride(p, colors, step, stride);
}

void RP_Perspective_Vector_Output::HK_add_segment_pairs_culled(KOG_Float_Point_Array *points) {
  auto *p = RP_projected(points, source_points);
  if (!p) return;
  uint32_t kept = 0;
  for (uint32_t i = 0; i + 1 < p->count; i += 2) {
    if (!finite_vector_point(p->elements[i]) || !finite_vector_point(p->elements[i + 1])) continue;
    p->elements[kept++] = p->elements[i];
    p->elements[kept++] = p->elements[i + 1];
  }
  p->KOF_resize_to_length(kept);
  // The base's culled pairs: each pair its own segment (the base's segment
  // pairs join consecutive points of an x-ordered run instead).
  HK_Web_Representation_Device::HK_add_polyline_culled(p);
}

void RP_Perspective_Vector_Output::HK_add_aligned_segments(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Vector_Output::HK_add_segment_pairs(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Vector_Output::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  if (!nodes || !projected_segments) return;
  RP_project_plane_segment_array(projection, nodes, projected_segments);
  if (projected_segments->count != nodes->count) return;
  HK_Web_Representation_Device::HK_add_bezier_nodes(projected_segments);
}

void RP_Perspective_Vector_Output::HK_add_band_between_and_mode(KOG_Float_Point_Array *first,
                                                                KOG_Float_Point_Array *second, uint8_t mode) {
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
  HK_Web_Representation_Device::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(text, outline, kind, KOG_Point{0, 0}, margin,
                                                                      bounds, frame, projected);
}

void RP_Perspective_Vector_Output::HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
    ZQ_Root *text, KOG_Rect frame, KOG_Point position, KOG_Rect text_bounds, KOG_Point, KOT_Affine,
    KOG_Float_Point_Array *corners, uint32_t flags) {
  if (!text || !corners || corners->count < 3 || !text_transform) return;
  const RP_Text_Placement t =
      RP_place_text(projection, corners->elements, corners->count, frame, position, text_mode);
  const double k = integer_scale ? integer_scale : 1;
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
    p = HK_format_double_decimal(p, 9, values[i]);
    *p++ = ' ';
  }
  p = translation_writer ? translation_writer(p, number_parameter, values[4])
                         : HK_format_double_decimal(p, fraction_digits, values[4]);
  *p++ = ' ';
  p = translation_writer ? translation_writer(p, number_parameter, values[5])
                         : HK_format_double_decimal(p, fraction_digits, values[5]);
  *p++ = ')';
  text_transform->length = 0;
  text_transform->KOF_append_characters_length(buffer, static_cast<uint32_t>(p - buffer));
  const double dx = position.x * t.a.x + position.y * t.c.x + text_bounds.first.x;
  const double dy = position.x * t.a.y + position.y * t.c.y + text_bounds.first.y;
  const KOG_Rect moved = {{frame.first.x + dx, frame.first.y + dy}, {frame.second.x + dx, frame.second.y + dy}};
  HK_show_text_kind_box(text, flags, moved);
  text_transform->length = 0;
}

extern "C" void RP_perspective_vector_output_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(RP_Perspective_Vector_Output, HK_Web_Representation_Device, {}, {})
