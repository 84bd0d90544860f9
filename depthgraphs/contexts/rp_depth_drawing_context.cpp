/*
 * Turns drawing calls in plane coordinates into projected ones and hands the results to the cairo
 * base class. Single points are projected on the spot; point arrays go through RP_projected into a
 * work array that the base then reads, so the next call using that array overwrites the result.
 * Images and layers are not warped but fill the projected bounds, and text gets a matrix derived
 * from the projection. KOF_init has to run first, because it makes the work arrays and array calls
 * draw nothing without them.
 */
#include "depthgraphs/contexts/rp_depth_drawing_context.h"

#include "depthgraphs/contexts/internal/rp_projecting_steps.h"

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/core/zq_method.h"
#include "platform/graphics/zqp_graphics.h"

#include <cairo.h>

#include <cmath>

RP_Perspective_Drawing_Context *RP_Perspective_Drawing_Context::KOF_init() {
  // The base goes first so that the reset has the last word on shared settings such as
  // builds_image_caches. A second init keeps the existing work arrays and only empties them.
  HK_CG_Drawing_Context::KOF_init();
  rp_projecting::reset(this);
  return this;
}

RP_Perspective_Drawing_Context::~RP_Perspective_Drawing_Context() { rp_projecting::release_work_arrays(this); }

// The new array is retained before the old one is released, and setting the same array again
// changes nothing. The array becomes scratch space whose contents the next polyline overwrites.
// With null, polylines, pairs and bands are left undrawn.
void RP_Perspective_Drawing_Context::set_RP_source_points(KOG_Float_Point_Array *points) {
  rp_projecting::replace_retained(source_points, points);
}

// This array holds only the second outline of HK_add_band_between_and_mode and
// HK_add_segments_between_and; with null those two draw nothing, while polylines still work.
void RP_Perspective_Drawing_Context::set_RP_projected_points(KOG_Float_Point_Array *points) {
  rp_projecting::replace_retained(projected_points, points);
}

void RP_Perspective_Drawing_Context::set_RP_projected_segments(KOG_Float_Bezier_Segment_Array *segments) {
  rp_projecting::replace_retained(projected_segments, segments);
}

// Unlike RP_projected, this does not compare the counts, so a caller that needs every point has to
// check the output's count itself.
void RP_Perspective_Drawing_Context::RP_project_plane_points_into(KOG_Float_Point_Array *source,
                                                                  KOG_Float_Point_Array *output) {
  RP_project_plane_point_array(projection, source, output);
}

void RP_Perspective_Drawing_Context::RP_project_plane_segments_into(KOG_Float_Bezier_Segment_Array *source,
                                                                    KOG_Float_Bezier_Segment_Array *output) {
  RP_project_plane_segment_array(projection, source, output);
}

// The result goes into whichever array the caller passes as work, and that same array is returned,
// not a copy. Two results needed at once therefore need two different work arrays.
KOG_Float_Point_Array *RP_Perspective_Drawing_Context::RP_projected(KOG_Float_Point_Array *points,
                                                                    KOG_Float_Point_Array *work) {
  return rp_projecting::projected(projection, points, work);
}

// ---- Settings, bounds and visibility --------------------------------------------

void RP_Perspective_Drawing_Context::KOT_copy_device_settings_from(HK_Drawing_Context *other) {
  // The view variant also counts as a projecting context here. Any other context leaves the
  // projection and text mode as they were, null changes nothing, and the work arrays stay with
  // their own context.
  rp_projecting::copy_settings(this, other);
}

KOT_Float_Box RP_Perspective_Drawing_Context::KOT_device_bounds_of_rect(KOT_Float_Box rect) {
  return RP_projected_bounds_of_box(projection, rect);
}

// The test compares bounding boxes, so a tilted rectangle can count as visible although its own
// outline misses the visible area. Touching example: visible x 0 to 100 and projected x 100 to 150
// give 100 <= 100, which passes.
bool RP_Perspective_Drawing_Context::KOT_rect_is_visible(KOT_Float_Box rect) const {
  return rp_projecting::rect_is_visible(this, rect);
}

// The graphic's box goes back through the virtual KOT_rect_is_visible, so an override of that
// method changes the answer for graphics too.
uint8_t RP_Perspective_Drawing_Context::KOT_graphic_is_visible(ZQ_Root *graphic) {
  return rp_projecting::graphic_is_visible(this, graphic);
}

void RP_Perspective_Drawing_Context::HK_scale_about(KOT_Scale_Translate st) {
  HK_CG_Drawing_Context::HK_scale_about(KOT_Scale_Translate{static_cast<float>(st.sx), static_cast<float>(st.sy),
                                                            static_cast<float>(st.tx), static_cast<float>(st.ty)});
}

// ---- Images and layers ---------------------------------------------------------

void RP_Perspective_Drawing_Context::KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image,
                                                                                  uint32_t data_type,
                                                                                  uint8_t highlighted,
                                                                                  KOT_Float_Box from,
                                                                                  KOT_Float_Box to) {
  if (!device) return;
  // The box runs from the minimum of `from` to the maximum of `to`.
  // KOT_draw_image_type_origin_in_rect_active passes one rectangle for both, which gives exactly
  // that rectangle.
  const KOT_Float_Box whole = {from.minimum, to.maximum};
  KOT_Float_Box b;
  const KOT_Float_Box p = RP_projected_bounds_of_box(projection, whole);
  // Rounding outwards keeps the whole projected area covered: 10.2 to 19.5 becomes 10 to 20.
  b = KOT_Float_Box{{std::floor(p.minimum.x), std::floor(p.minimum.y)}, {std::ceil(p.maximum.x), std::ceil(p.maximum.y)}};
  // Written as negated comparisons so that NaN bounds are rejected along with empty ones.
  if (!(b.maximum.x > b.minimum.x) || !(b.maximum.y > b.minimum.y)) return;
  HK_CG_Drawing_Context::KOT_draw_image_data_type_highlighted_from_to(image, data_type, highlighted, b, b);
}

void RP_Perspective_Drawing_Context::KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *layer,
                                                                    uint8_t highlighted, KOT_Rectangle box) {
  if (!device) return;
  const KOT_Float_Box whole = {{static_cast<float>(box.minimum.x), static_cast<float>(box.minimum.y)},
                               {static_cast<float>(box.maximum.x), static_cast<float>(box.maximum.y)}};
  const KOT_Float_Box p = RP_projected_bounds_of_box(projection, whole);
  // Emptiness is tested before rounding here, unlike for images: a width from 3.2 to 3.2 is
  // dropped, whereas the image call would widen it to 3 to 4 and draw it.
  if (!(p.maximum.x > p.minimum.x) || !(p.maximum.y > p.minimum.y)) return;
  HK_CG_Drawing_Context::KOT_draw_layer_highlighted_box(
      layer, highlighted,
      KOT_Rectangle{{std::floor(p.minimum.x), std::floor(p.minimum.y)}, {std::ceil(p.maximum.x), std::ceil(p.maximum.y)}});
}

// ---- Paths and point arrays ----------------------------------------------------

void RP_Perspective_Drawing_Context::HK_move_to(KOG_Float_Point point) {
  // The base has to be named explicitly, as in the other overrides; a plain HK_move_to would
  // dispatch back here and never end.
  HK_CG_Drawing_Context::HK_move_to(rp_projecting::project(projection, point));
}

void RP_Perspective_Drawing_Context::HK_line_to(KOG_Float_Point point) {
  HK_CG_Drawing_Context::HK_line_to(rp_projecting::project(projection, point));
}

void RP_Perspective_Drawing_Context::HK_curve_to_control1_control2(KOG_Float_Point control1,
                                                                   KOG_Float_Point control2, KOG_Float_Point end) {
  HK_CG_Drawing_Context::HK_curve_to_control1_control2(rp_projecting::project(projection, control1),
                                                       rp_projecting::project(projection, control2),
                                                       rp_projecting::project(projection, end));
}

// All or nothing: if the work array could not take every point, no partial path reaches the base.
void RP_Perspective_Drawing_Context::HK_add_line_segments(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_CG_Drawing_Context::HK_add_line_segments(p);
}

void RP_Perspective_Drawing_Context::HK_add_polyline(KOG_Float_Point_Array *points) {
  if (auto *p = RP_projected(points, source_points)) HK_CG_Drawing_Context::HK_add_polyline(p);
}

void RP_Perspective_Drawing_Context::HK_add_x_ordered_polyline(KOG_Float_Point_Array *points) {
  HK_add_polyline(points);
}

// Consecutive pairs are independent segments (grid lines, ticks): each
// pair is projected and drawn on its own, never joined to the next.
void RP_Perspective_Drawing_Context::HK_add_polyline_culled(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

// Colors pass through unchanged; the count check in RP_projected rules out a shortened point array
// being paired with them.
void RP_Perspective_Drawing_Context::HK_add_colored_polyline_colors(KOG_Float_Point_Array *points,
                                                                    KOG_Hepta_Array *colors) {
  if (auto *p = RP_projected(points, source_points)) HK_CG_Drawing_Context::HK_add_colored_polyline_colors(p, colors);
}

void RP_Perspective_Drawing_Context::HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points,
                                                                                KOG_Hepta_Array *colors,
                                                                                uint32_t step, uint32_t stride) {
  if (auto *p = RP_projected(points, source_points))
    HK_CG_Drawing_Context::HK_add_colored_polyline_colors_step_stride(p, colors, step, stride);
}

// Five points give the pairs (0,1) and (2,3), and the fifth is dropped. If point 2 projects to
// infinity, only (0,1) is kept. The lambda must name the base's HK_add_polyline_culled, since the
// override in this class leads back here.
void RP_Perspective_Drawing_Context::HK_add_segment_pairs_culled(KOG_Float_Point_Array *points) {
  rp_projecting::add_segment_pairs_culled(
      this, points, [this](KOG_Float_Point_Array *p) { HK_CG_Drawing_Context::HK_add_polyline_culled(p); });
}

void RP_Perspective_Drawing_Context::HK_add_aligned_segments(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

void RP_Perspective_Drawing_Context::HK_add_segment_pairs(KOG_Float_Point_Array *points) {
  HK_add_segment_pairs_culled(points);
}

// Nodes use projected_segments, so this call leaves both point work arrays untouched.
void RP_Perspective_Drawing_Context::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  if (auto *p = rp_projecting::projected_nodes(this, nodes)) HK_CG_Drawing_Context::HK_add_bezier_nodes(p);
}

void RP_Perspective_Drawing_Context::HK_add_band_between_and_mode(KOG_Float_Point_Array *first,
                                                                  KOG_Float_Point_Array *second, uint8_t mode) {
  // Both outlines must exist together for the base call, hence one work array each. `second` must
  // not be this context's source_points, because projecting `first` overwrites that array before
  // `second` is read.
  auto *a = RP_projected(first, source_points);
  auto *b = RP_projected(second, projected_points);
  if (a && b) HK_CG_Drawing_Context::HK_add_band_between_and_mode(a, b, mode);
}

void RP_Perspective_Drawing_Context::HK_add_segments_between_and(KOG_Float_Point_Array *first,
                                                                 KOG_Float_Point_Array *second) {
  auto *a = RP_projected(first, source_points);
  auto *b = RP_projected(second, projected_points);
  if (a && b) HK_CG_Drawing_Context::HK_add_segments_between_and(a, b);
}

// ---- Text ------------------------------------------------------------------------

void RP_Perspective_Drawing_Context::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
    ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin, KOG_Point margin, KOG_Rect bounds,
    KOG_Rect frame, KOT_Affine text_transform) {
  KOT_Affine projected;
  // The origin goes into the projected transform, which is why the base receives a zero origin
  // below. Outline, bounds and frame are passed on unprojected.
  if (!RP_project_text_transform(projection, text_transform, origin, bounds, &projected)) return;
  HK_CG_Drawing_Context::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(text, outline, kind, KOG_Point{0, 0}, margin,
                                                                      bounds, frame, projected);
}

void RP_Perspective_Drawing_Context::HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
    ZQ_Root *text, KOG_Rect frame, KOG_Point position, KOG_Rect text_bounds, KOG_Point, KOT_Affine,
    KOG_Float_Point_Array *corners, uint32_t flags) {
  if (!text || !corners || corners->count < 3) return;
  const RP_Text_Placement t =
      RP_place_text(projection, corners->elements, corners->count, frame, position, text_mode);
  // All six values are checked before any field is written, so an early return leaves text_matrix
  // and draws_glyph_runs as they were.
  const double values[6] = {t.a.x, t.a.y, t.c.x, t.c.y, t.origin.x, t.origin.y};
  for (double v : values)
    if (!std::isfinite(v)) return;  // a frame without width or height, or at the eye: nothing drawn
  // Set only when the matrix has off-diagonal terms, meaning rotated or sheared text; plain
  // scaling or mirroring leaves it 0.
  draws_glyph_runs = (t.a.y != 0 || t.c.x != 0) ? 1 : 0;
  // Text space x runs along a, y along c (x' = a.x x + c.x y + origin.x).
  text_matrix = KOT_Affine{t.a.x, t.c.x, t.a.y, t.c.y, t.origin.x, t.origin.y};
  // The position passes through the linear part only, as text_matrix already carries the origin.
  // With a = (2,0), c = (0,3), position (10,5) and text_bounds.first (1,1), dx is 21 and dy is 16,
  // so a frame from (0,0) to (40,12) moves to (21,16) and (61,28).
  const double dx = position.x * t.a.x + position.y * t.c.x + text_bounds.first.x;
  const double dy = position.x * t.a.y + position.y * t.c.y + text_bounds.first.y;
  const KOG_Rect moved = {{frame.first.x + dx, frame.first.y + dy}, {frame.second.x + dx, frame.second.y + dy}};
  HK_show_text_kind_box(text, flags, moved);
  // Parallel axes cannot be inverted: a = (2,4) and c = (1,2) give 2*2 - 4*1 = 0, so the identity
  // is stored. In neither case does the matrix from before the call come back, so a later text run
  // has to set its own.
  const double det = t.a.x * t.c.y - t.a.y * t.c.x;
  if (det == 0) {
    text_matrix = KOT_identity_affine();
  } else {
    text_matrix = HK_inverse_affine(text_matrix);
  }
  draws_glyph_runs = 0;
}

// ---- The view variant ----------------------------------------------------------

RP_Perspective_View_Drawing_Context *RP_Perspective_View_Drawing_Context::KOF_init() {
  RP_Perspective_Drawing_Context::KOF_init();
  // Set after the parent's init, so nothing in that chain can overwrite it.
  draws_from_image_caches = 1;
  return this;
}

void RP_Perspective_View_Drawing_Context::HK_reset_graphics_state() {
  cairo_t *current = ZQP_graphics_device_context(ZQP_graphics_device_current());
  // The switch comes before the base's reset so that the reset applies to the current view's cairo
  // context. cairo_reference raises the count before the pointer is handed over, and the
  // comparison avoids taking another reference at every reset. Without a current context, null is
  // set.
  if (current != device) set_HK_cg_context(current ? cairo_reference(current) : nullptr);
  RP_Perspective_Drawing_Context::HK_reset_graphics_state();
}

extern "C" void RP_perspective_drawing_context_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(RP_Perspective_Drawing_Context, HK_CG_Drawing_Context, {}, {})
ZQ_DEFINE_CLASS(RP_Perspective_View_Drawing_Context, RP_Perspective_Drawing_Context, {}, {})
