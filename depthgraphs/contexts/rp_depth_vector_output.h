// The projecting SVG page writer: the same projection as the projecting
// cairo context, with the page writer's own output. Text gets the page
// writer's text transform "matrix(V1 V2 V3 V4 V5 V6)" for its run; images,
// layers and path elements are written unprojected; scaling and clipping
// to the bounds do nothing here.
#pragma once

#include "depthgraphs/mapping/rp_plane_projection.h"
#include "engine/pagewriter/hk_web_representation_device.h"

class KOG_Float_Point_Array;
class KOG_Float_Bezier_Segment_Array;

class RP_Perspective_Vector_Output : public HK_Web_Representation_Device {
  ZQ_DECLARE_CLASS(RP_Perspective_Vector_Output)

  // Fields in their fixed order.
  RP_Projection_Values projection = RP_default_projection_values();
  KOG_Float_Point_Array *source_points = nullptr;                // owned work array
  KOG_Float_Point_Array *projected_points = nullptr;             // owned work array
  KOG_Float_Bezier_Segment_Array *projected_segments = nullptr;  // owned work array
  uint32_t text_mode = 0;

  RP_Perspective_Vector_Output *KOF_init() override;
  // The page writer's initialisation into the output text, then the
  // projecting defaults.
  RP_Perspective_Vector_Output *HK_init_with_output_string(KOF_String *output);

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
  void set_RP_source_points(KOG_Float_Point_Array *points);
  KOG_Float_Point_Array *get_RP_projected_points() const { return projected_points; }
  void set_RP_projected_points(KOG_Float_Point_Array *points);
  KOG_Float_Bezier_Segment_Array *get_RP_projected_segments() const { return projected_segments; }
  void set_RP_projected_segments(KOG_Float_Bezier_Segment_Array *segments);
  uint32_t get_RP_text_mode() const { return text_mode; }
  void set_RP_text_mode(uint32_t mode) { text_mode = mode; }

  void RP_project_plane_points_into(KOG_Float_Point_Array *source, KOG_Float_Point_Array *output);
  void RP_project_plane_segments_into(KOG_Float_Bezier_Segment_Array *source, KOG_Float_Bezier_Segment_Array *output);

  void KOT_copy_device_settings_from(HK_Drawing_Context *other);
  KOT_Float_Box KOT_device_bounds_of_rect(KOT_Float_Box rect);
  bool KOT_rect_is_visible(KOT_Float_Box rect) const override;
  uint8_t KOT_graphic_is_visible(ZQ_Root *graphic);
  // Nothing: the page keeps its own scale and clip.
  void HK_scale_about(KOT_Scale_Translate scale_and_translation) override;
  void HK_clip_to_bounds() override;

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
  void HK_add_x_ordered_polyline(KOG_Float_Point_Array *points);
  // Consecutive pairs as independent segments, projected.
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override;
  void HK_add_colored_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) override;
  void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                 uint32_t step, uint32_t stride) override;
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override;
  void HK_add_segment_pairs(KOG_Float_Point_Array *points) override;
  void HK_add_segment_pairs_culled(KOG_Float_Point_Array *points);
  void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) override;
  void HK_add_band_between_and_mode(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second,
                                    uint8_t mode) override;
  void HK_add_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;

  // Text on the projected frame through the page writer's text transform
  // "matrix(a.x k, a.y k, -c.x k, -c.y k, origin)" (k: the integer scale,
  // 1 when 0), emptied again after the run.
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
  ~RP_Perspective_Vector_Output() override;
  KOG_Float_Point_Array *RP_projected(KOG_Float_Point_Array *points, KOG_Float_Point_Array *work);
  void RP_make_work_arrays();
};

extern "C" void RP_perspective_vector_output_class_setup(int32_t phase);
