// The projecting cairo drawing context. It takes the engine's ordinary
// two-dimensional drawing calls in plane coordinates, lifts every point to
// (x, y, 0), moves it with its transform and projects it through its eye
// point as the perspective mapping does; the projected points go on to the
// cairo context's own operations. The graph copies the transform (one per
// plane) and the projection values from its mapping before drawing.
// The view variant takes the cairo context of the current view at every
// reset of its graphics state.
#pragma once

#include "depthgraphs/mapping/rp_plane_projection.h"
#include "engine/render/hk_cg_drawing_context.h"

class KOG_Float_Point_Array;
class KOG_Float_Bezier_Segment_Array;

// The text mode that turns mirrored text frames so the text reads forwards.
constexpr uint32_t RP_TEXT_MODE_READ_FORWARDS = 2;

class RP_Perspective_Drawing_Context : public HK_CG_Drawing_Context {
  ZQ_DECLARE_CLASS(RP_Perspective_Drawing_Context)

  // Fields in their fixed order.
  RP_Projection_Values projection = RP_default_projection_values();
  KOG_Float_Point_Array *source_points = nullptr;            // owned work array
  KOG_Float_Point_Array *projected_points = nullptr;         // owned work array
  KOG_Float_Bezier_Segment_Array *projected_segments = nullptr;  // owned work array
  uint32_t text_mode = 0;

  // The defaults; graphics drop their cached page images instead of
  // keeping them when they draw here.
  RP_Perspective_Drawing_Context *KOF_init() override;

  // ---- Copies of the mapping's values ----
  KOG_Affine3D get_RP_transform() const { return projection.transform; }
  void set_RP_transform(KOG_Affine3D t) { projection.transform = t; }
  KOG_Affine3D get_RP_inverse_transform() const { return projection.inverse_transform; }
  void set_RP_inverse_transform(KOG_Affine3D t) { projection.inverse_transform = t; }
  KOG_Point3D get_RP_rotation_center() const { return projection.rotation_center; }
  void set_RP_rotation_center(KOG_Point3D p) { projection.rotation_center = p; }
  KOG_Point3D get_RP_reference_point() const { return projection.reference_point; }
  void set_RP_reference_point(KOG_Point3D p) { projection.reference_point = p; }
  KOG_Angles3D get_RP_angles() const { return projection.angles; }
  void set_RP_angles(KOG_Angles3D a) { projection.angles = a; }
  KOG_Point3D get_RP_eye_point() const { return projection.eye_point; }
  void set_RP_eye_point(KOG_Point3D p) { projection.eye_point = p; }
  double get_RP_projection_distance() const { return projection.projection_distance; }
  void set_RP_projection_distance(double d) { projection.projection_distance = d; }
  KOG_Float_Point_Array *get_RP_source_points() const { return source_points; }
  // The work-array setters retain the new array and release the old one.
  void set_RP_source_points(KOG_Float_Point_Array *points);
  KOG_Float_Point_Array *get_RP_projected_points() const { return projected_points; }
  void set_RP_projected_points(KOG_Float_Point_Array *points);
  KOG_Float_Bezier_Segment_Array *get_RP_projected_segments() const { return projected_segments; }
  void set_RP_projected_segments(KOG_Float_Bezier_Segment_Array *segments);
  uint32_t get_RP_text_mode() const { return text_mode; }
  void set_RP_text_mode(uint32_t mode) { text_mode = mode; }

  // ---- The projection ----
  void RP_project_plane_points_into(KOG_Float_Point_Array *source, KOG_Float_Point_Array *output);
  void RP_project_plane_segments_into(KOG_Float_Bezier_Segment_Array *source, KOG_Float_Bezier_Segment_Array *output);

  // ---- Settings, bounds and visibility ----
  // The drawing settings of the other context, then (from another
  // projecting context) its seven projection values and text mode.
  void KOT_copy_device_settings_from(HK_Drawing_Context *other);
  // The finite bounds of the rectangle's projected corners (empty at the
  // origin when none is finite).
  KOT_Float_Box KOT_device_bounds_of_rect(KOT_Float_Box rect);
  // Culling off: YES without projecting. Otherwise the projected bounds
  // meet the visible bounds (touching counts); nothing finite: NO.
  bool KOT_rect_is_visible(KOT_Float_Box rect) const override;
  uint8_t KOT_graphic_is_visible(ZQ_Root *graphic);
  // Scale and translation rounded to 32-bit floats, then the base's.
  void HK_scale_about(KOT_Scale_Translate scale_and_translation) override;

  // ---- Images and layers: drawn upright into the projected bounds ----
  void KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t data_type, uint8_t highlighted,
                                                    KOT_Float_Box from, KOT_Float_Box to) override;
  void KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *layer, uint8_t highlighted, KOT_Rectangle box) override;
  // The same two under the names the graph parts use (type and origin are
  // not used; `active` is the highlight).
  void KOT_draw_image_type_origin_in_rect_active(ZQ_Root *image, uint32_t type, KOT_Float_Point origin,
                                                 KOT_Float_Box rect, uint8_t active) {
    (void)origin;
    KOT_draw_image_data_type_highlighted_from_to(image, type, active, rect, rect);
  }
  void KOT_draw_layer_in_rect_active(ZQP_Graphics_Device *layer, KOT_Rectangle rect, uint8_t active) {
    KOT_draw_layer_highlighted_box(layer, active, rect);
  }

  // ---- Paths and point arrays, projected first ----
  void HK_move_to(KOG_Float_Point point) override;
  void HK_line_to(KOG_Float_Point point) override;
  void HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                     KOG_Float_Point end) override;
  // The same operations under the names the graph parts use.
  void HK_curve_with_controls_and_to(KOG_Float_Point control1, KOG_Float_Point control2, KOG_Float_Point end) {
    HK_curve_to_control1_control2(control1, control2, end);
  }
  void HK_add_colored_polyline_colors_index_mode(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                 uint32_t index, uint32_t mode) {
    HK_add_colored_polyline_colors_step_stride(points, colors, index, mode);
  }
  // One text run at the text matrix (or transform) set now.
  void HK_draw_text_run_bounds_flags(ZQ_Root *text, KOG_Rect bounds, uint32_t flags) {
    HK_show_text_kind_box(text, flags, bounds);
  }
  void HK_add_line_segments(KOG_Float_Point_Array *points) override;
  void HK_add_polyline(KOG_Float_Point_Array *points) override;
  // Projected points are no longer ordered by x: the whole run is drawn.
  void HK_add_x_ordered_polyline(KOG_Float_Point_Array *points);
  // Consecutive pairs as independent segments, projected.
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override;
  void HK_add_colored_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) override;
  void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                 uint32_t step, uint32_t stride) override;
  // Pairs with a coordinate that is not finite after the projection are
  // left out.
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override;
  void HK_add_segment_pairs(KOG_Float_Point_Array *points) override;
  void HK_add_segment_pairs_culled(KOG_Float_Point_Array *points);
  void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) override;
  void HK_add_band_between_and_mode(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second,
                                    uint8_t mode) override;
  void HK_add_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;

  // ---- Text on the projected frame ----
  // `corners`: the frame's corners lower-left, lower-right, upper-right,
  // upper-left. The text matrix becomes (a, c, origin) for the run and its
  // inverse afterwards (the identity when it cannot be inverted); the
  // offset and the two-dimensional transform are not used here.
  // Label text (plane text transform and origin): drawn through the
  // projection taken linear across the text; nothing when it does not
  // project to finite coordinates.
  void HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(ZQ_Root *text, KOG_Float_Point_Array *outline,
                                                                      uint32_t kind, KOG_Point origin, KOG_Point margin,
                                                                      KOG_Rect bounds, KOG_Rect frame,
                                                                      KOT_Affine text_transform) override;
  void HK_draw_text_frame_position_bounds_offset_transform_corners_flags(ZQ_Root *text, KOG_Rect frame,
                                                                          KOG_Point position, KOG_Rect bounds,
                                                                          KOG_Point offset, KOT_Affine transform,
                                                                          KOG_Float_Point_Array *corners,
                                                                          uint32_t flags);

 protected:
  ~RP_Perspective_Drawing_Context() override;
  // Projects into `projected_points` and answers it (nil without arrays).
  KOG_Float_Point_Array *RP_projected(KOG_Float_Point_Array *points, KOG_Float_Point_Array *work);
};

class RP_Perspective_View_Drawing_Context : public RP_Perspective_Drawing_Context {
  ZQ_DECLARE_CLASS(RP_Perspective_View_Drawing_Context)

  // As the cairo member; graphics with a valid cached page image draw
  // that image instead of themselves.
  RP_Perspective_View_Drawing_Context *KOF_init() override;
  // Takes the cairo context of the current view first, then the base.
  void HK_reset_graphics_state() override;
};

extern "C" void RP_perspective_drawing_context_class_setup(int32_t phase);
