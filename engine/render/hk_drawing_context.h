// The abstract drawing context every draw part renders onto. It keeps the
// line and colour state with a second copy (the defaults) that a reset
// restores, mirrors the device transform and its inverse, keeps the stack
// of saved states, and dispatches paint codes and path element code lists.
// Most operations do nothing here; concrete contexts override them.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/render/hk_color.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

class KOF_Float_Array;
class KOF_Unsigned_Array;
class KOF_Object_Array;
class KOG_Float_Point_Array;
class KOG_Float_Bezier_Segment_Array;
class KOG_Hepta_Array;
class HK_Font_Interface;
class HK_CG_Text_Attributes;
class HK_Text_Escaper_Interface;

// Paint codes and path element codes.
enum HK_Path_Code : uint32_t {
  HK_PATH_MOVE = 1,
  HK_PATH_LINE = 2,
  HK_PATH_CURVE = 3,
  HK_PATH_ARC_TO = 4,
  HK_PATH_ARC_TO_VARIANT = 5,
  HK_PATH_BEGIN = 6,
  HK_PATH_CLOSE = 7,
  HK_PATH_ARC_CLOCKWISE = 8,
  HK_PATH_ARC_COUNTER_CLOCKWISE = 9,
  HK_PAINT_STROKE = 1001,
  HK_PAINT_FILL = 1002,
  HK_PAINT_EO_FILL = 1003,
  HK_PAINT_FILL_AND_STROKE = 1004,
  HK_PAINT_EO_FILL_AND_STROKE = 1005,
  HK_PAINT_CLIP = 1006,
  HK_PAINT_EO_CLIP = 1007,
  HK_PAINT_RESET_COUNT = 1008,
};

// Number of values a path element code consumes (0 for codes that take
// none or are unknown).
extern "C" uint32_t HK_path_code_value_count(uint32_t code);

// new = g applied after m; the inverse of the result (identity when
// singular) goes to `inverse`.
void HK_compose_affine(const KOT_Affine &g, KOT_Affine &m);
KOT_Affine HK_inverse_affine(const KOT_Affine &m);

// The engine's name of the scale-and-offset record HK_scale_about: takes
// ({sx, sy, tx, ty}: scale, then translate).
using HK_Scale_Offset = KOT_Scale_Translate;

class HK_Drawing_Context : public KOT_Image_Data, public KOT_Image_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_Drawing_Context)

  // A graphic's cached image into its rectangle widened to whole units
  // (dimmed while ghosted unless the flag is 1): how a context that draws
  // from image caches shows a graphic the page-image cache rendered.
  void KOT_draw_image_kind_flag_size_rect(ZQ_Root *image, uint32_t kind, uint8_t flag, KOT_Point size,
                                          KOT_Rectangle rect) override;

  // Fields in their fixed order.
  uint32_t output_kind = 1;
  uint8_t default_antialiasing = 1;
  float default_line_width = 0;
  float default_miter_limit = 20.0f;
  uint32_t default_line_cap = 0;
  uint32_t default_line_join = 0;
  KOF_Float_Array *default_dash = nullptr;
  float default_dash_phase = 0;
  KOT_Color_Value *default_stroke_color = nullptr;
  KOT_Color_Value *default_fill_color = nullptr;
  KOT_Color_Value *default_text_color = nullptr;
  uint8_t shows_edit_marks = 1;
  uint32_t render_purpose = 1;
  uint8_t gradient_fill_active = 0;
  uint8_t is_printing = 0;
  uint32_t paint_pass_mode = 1;
  uint8_t segmentwise_stroking = 0;
  uint8_t pixel_alignment = 0;
  uint8_t stroke_in_device_space = 0;
  int32_t depth_pass = -1;
  float depth_pass_count = 0;
  float depth_opacity = 0;
  HK_Text_Escaper_Interface *text_escaper = nullptr;  // not owned here
  KOT_Color_Value *stroke_color = nullptr;
  KOT_Color_Value *fill_color = nullptr;
  KOT_Color_Value *text_color = nullptr;
  KOG_Float_Point text_position = {0, 0};
  KOT_Affine transform = KOT_identity_affine();
  KOT_Affine inverse_transform = KOT_identity_affine();
  uint8_t antialiasing = 1;
  float line_width = 0;
  float miter_limit = 20.0f;
  uint32_t line_cap = 0;
  uint32_t line_join = 0;
  KOF_Float_Array *dash = nullptr;
  float dash_phase = 0;
  uint32_t path_element_count = 0;
  uint8_t draws_glyph_runs = 0;
  HK_Font_Interface *font = nullptr;                 // not owned
  HK_CG_Text_Attributes *text_attributes = nullptr;  // owned
  KOF_Object_Array *saved_states = nullptr;          // of HK_Device_Helper, owned here

  // ---- Device state and pages ----
  virtual void HK_apply_state_to_device();
  virtual void HK_apply_stroke_color_to_device();
  HK_Drawing_Context *KOF_init() override;
  virtual void HK_copy_settings_from(HK_Drawing_Context *other);
  virtual void HK_copy_colors_from(HK_Drawing_Context *other);
  virtual void HK_copy_image_attributes_from(HK_Drawing_Context *other);
  virtual void HK_begin_page();
  virtual void HK_end_page();
  virtual void HK_finish_document();
  virtual void HK_set_antialiasing(uint8_t flag);
  virtual void HK_set_line_cap(uint32_t cap);
  virtual void HK_set_line_join(uint32_t join);
  virtual void HK_set_line_width(float width);
  virtual void HK_set_miter_limit(float limit);
  virtual void HK_set_stroke_color(KOT_Color_Value *color);
  virtual void HK_set_stroke_color_value(const KOT_Color_Record *record);
  virtual void HK_set_fill_color(KOT_Color_Value *color);
  virtual void HK_set_fill_color_value(const KOT_Color_Record *record);
  virtual void HK_set_text_color(KOT_Color_Value *color);
  virtual void HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase);
  void HK_reset_graphics_state() override;
  virtual void HK_flush();
  virtual void HK_synchronize();
  virtual void HK_clear_bounds();
  virtual void HK_save_device_state_with_defaults();
  virtual void HK_save_graphics_state();
  virtual void HK_restore_graphics_state();
  // The stroke colour given component by component (index type ignored: 0).
  virtual void HK_set_stroke_color_components(HK_Color_Components components);
  virtual void HK_translate(KOG_Point delta);
  virtual void HK_scale(KOG_Point factors);
  // Scale (sx, sy), then translation (tx, ty).
  virtual void HK_scale_about(KOT_Scale_Translate scale_and_translation);
  virtual void HK_concat_transform(KOT_Affine g);
  virtual void HK_concat_path_transform(KOT_Affine g);
  virtual void HK_set_path_undo_transform(KOT_Affine g);
  void HK_clip_to_bounds() override;
  // Whether the context is bound to a platform graphics context it can
  // paint into now; NO here, a device that has one answers for it.
  virtual uint8_t get_HK_has_graphics_context() { return 0; }
  virtual void HK_stroke_rect(KOT_Float_Box box);

  // ---- Paths ----
  virtual void HK_move_to(KOG_Float_Point point);
  virtual void HK_line_to(KOG_Float_Point point);
  virtual void HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                             KOG_Float_Point end);
  // Arcs of element codes 4/5 (tangent arc through `corner` towards `to`)
  // and 8/9 (centre, radius, start and end angle in radians).
  virtual void HK_arc_to_corner_to_radius(KOG_Float_Point corner, KOG_Float_Point to, float radius);
  virtual void HK_arc_center_radius_start_end_clockwise(KOG_Float_Point center, float radius, float start,
                                                        float end, uint8_t clockwise);
  virtual void HK_add_line_segments(KOG_Float_Point_Array *points);
  virtual void HK_add_polyline(KOG_Float_Point_Array *points);
  virtual void HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *points, uint8_t mode);
  virtual void HK_add_colored_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors);
  virtual void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points,
                                                         KOG_Hepta_Array *colors, uint32_t step,
                                                         uint32_t stride);
  virtual void HK_add_segment_pairs(KOG_Float_Point_Array *points);
  virtual void HK_add_aligned_segments(KOG_Float_Point_Array *points);
  virtual void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes);
  virtual void HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes, uint8_t mode);
  virtual void HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes,
                                                  KOG_Hepta_Array *colors);
  // The kinds' names of the three coloured strokes (one colour per
  // segment): they forward to the operations above.
  void HK_stroke_colored_segments_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) {
    HK_add_colored_polyline_colors(points, colors);
  }
  void HK_stroke_colored_segments_colors_every_other_stride(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                            uint32_t every_other, uint32_t stride) {
    HK_add_colored_polyline_colors_step_stride(points, colors, every_other, stride);
  }
  void HK_stroke_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes, KOG_Hepta_Array *colors) {
    HK_add_colored_bezier_nodes_colors(nodes, colors);
  }
  // The same three under their other names; they forward to the
  // operations above, which subclasses override.
  void HK_add_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors);
  void HK_add_polyline_colors_skip_repeat(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors, uint32_t skip,
                                          uint32_t repeat);
  void HK_add_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes, KOG_Hepta_Array *colors);
  virtual void HK_add_band_between_and_mode(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second,
                                            uint8_t mode);
  virtual void HK_add_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second);
  virtual void HK_add_finite_segments_between_and(KOG_Float_Point_Array *first,
                                                  KOG_Float_Point_Array *second);
  // Segments of points whose culling left gaps: only the pairs of finite
  // ends (the finite segments).
  void HK_add_segments_between_culled_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) {
    HK_add_finite_segments_between_and(first, second);
  }
  virtual void HK_add_polyline_culled(KOG_Float_Point_Array *points);
  virtual void HK_begin_path();
  virtual void HK_close_path();
  virtual void HK_perform_paint_code(uint32_t code);
  virtual void HK_reset_path_count();
  virtual void HK_stroke_path();
  virtual void HK_fill_path();
  virtual void HK_eo_fill_path();
  virtual void HK_fill_and_stroke_path();
  virtual void HK_eo_fill_and_stroke_path();
  // Fills and strokes the closed path through four corners (a map's cell)
  // as a new path: begin, move to the first, lines to the others, close.
  virtual void HK_fill_and_stroke_quad(const KOG_Float_Point *corners);
  virtual void HK_clip_to_path();
  virtual void HK_eo_clip_to_path();
  virtual void HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point start,
      KOG_Float_Point end, float period);
  virtual void HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point center,
      KOG_Float_Point end_center, float radius, float period);
  // The page writers' names of the two gradient fills (fill mode 2 is
  // even-odd; the interpolation kind and the parameter as above).
  void HK_fill_with_linear_gradient_end_color_fill_mode_interpolation_start_point_end_point_parameter(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t fill_mode, uint32_t interpolation,
      KOG_Float_Point start_point, KOG_Float_Point end_point, float parameter) {
    HK_fill_linear_gradient_end_color_rule_kind_start_end_period(start_color, end_color, fill_mode, interpolation,
                                                                 start_point, end_point, parameter);
  }
  void HK_fill_with_radial_gradient_end_color_fill_mode_interpolation_start_center_end_center_radius_parameter(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t fill_mode, uint32_t interpolation,
      KOG_Float_Point start_center, KOG_Float_Point end_center, float radius, float parameter) {
    HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
        start_color, end_color, fill_mode, interpolation, start_center, end_center, radius, parameter);
  }
  // The projecting contexts' names of the two gradient fills: the colours,
  // the start and end points (centres), then the rule, kind and parameter.
  void HK_fill_linear_gradient_color_from_to_rule_kind_parameter(KOT_Color_Value *start_color,
                                                                 KOT_Color_Value *end_color, KOG_Float_Point from,
                                                                 KOG_Float_Point to, uint32_t rule, uint32_t kind,
                                                                 float parameter) {
    HK_fill_linear_gradient_end_color_rule_kind_start_end_period(start_color, end_color, rule, kind, from, to,
                                                                 parameter);
  }
  void HK_fill_radial_gradient_color_from_to_radius_rule_kind_parameter(KOT_Color_Value *start_color,
                                                                        KOT_Color_Value *end_color,
                                                                        KOG_Float_Point from, KOG_Float_Point to,
                                                                        float radius, uint32_t rule, uint32_t kind,
                                                                        float parameter) {
    HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(start_color, end_color, rule, kind,
                                                                                from, to, radius, parameter);
  }
  // Replays the codes through the element and paint operations of the
  // receiver; a code whose values are not all there ends the replay.
  virtual void HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values);

  // ---- Text ----
  virtual void HK_set_font(HK_Font_Interface *new_font);
  virtual void HK_set_text_position(KOG_Float_Point position);
  virtual void HK_show_text_kind_box(ZQ_Root *text, uint32_t kind, KOG_Rect box);
  virtual void HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin, KOG_Point margin,
      KOG_Rect bounds, KOG_Rect frame, KOT_Affine text_transform);
  // The same two under the writers' unlabelled names: one text element
  // (text, kind, box), and a text placed by the text matrix.
  void HK_draw_text(ZQ_Root *text, uint32_t kind, KOG_Rect box) { HK_show_text_kind_box(text, kind, box); }
  void HK_draw_transformed_text(ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin,
                                KOG_Point margin, KOG_Rect bounds, KOG_Rect frame, KOT_Affine text_transform) {
    HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(text, outline, kind, origin, margin, bounds, frame,
                                                                   text_transform);
  }

  // ---- Accessors ----
  uint32_t get_HK_output_kind() const { return output_kind; }
  void set_HK_output_kind(uint32_t kind) { output_kind = kind; }
  uint8_t get_HK_default_antialiasing() const { return default_antialiasing; }
  void set_HK_default_antialiasing(uint8_t flag) { default_antialiasing = flag; }
  float get_HK_default_line_width() const { return default_line_width; }
  void set_HK_default_line_width(float width) { default_line_width = width; }
  float get_HK_default_miter_limit() const { return default_miter_limit; }
  void set_HK_default_miter_limit(float limit) { default_miter_limit = limit; }
  uint32_t get_HK_default_line_cap() const { return default_line_cap; }
  void set_HK_default_line_cap(uint32_t cap) { default_line_cap = cap; }
  uint32_t get_HK_default_line_join() const { return default_line_join; }
  void set_HK_default_line_join(uint32_t join) { default_line_join = join; }
  KOF_Float_Array *get_HK_default_dash() const { return default_dash; }
  // Copies the lengths (nil empties the default dash).
  void set_HK_default_dash(KOF_Float_Array *pattern);
  float get_HK_default_dash_phase() const { return default_dash_phase; }
  void set_HK_default_dash_phase(float phase) { default_dash_phase = phase; }
  KOT_Color_Value *get_HK_default_stroke_color() const { return default_stroke_color; }
  void set_HK_default_stroke_color(KOT_Color_Value *color);
  KOT_Color_Value *get_HK_default_fill_color() const { return default_fill_color; }
  void set_HK_default_fill_color(KOT_Color_Value *color);
  KOT_Color_Value *get_HK_default_text_color() const { return default_text_color; }
  void set_HK_default_text_color(KOT_Color_Value *color);
  uint8_t get_HK_shows_edit_marks() const { return shows_edit_marks; }
  void set_HK_shows_edit_marks(uint8_t flag) { shows_edit_marks = flag; }
  uint32_t get_HK_render_purpose() const { return render_purpose; }
  void set_HK_render_purpose(uint32_t purpose) { render_purpose = purpose; }
  uint8_t get_HK_gradient_fill_active() const { return gradient_fill_active; }
  void set_HK_gradient_fill_active(uint8_t flag) { gradient_fill_active = flag; }
  uint8_t get_HK_is_printing() const { return is_printing; }
  void set_HK_is_printing(uint8_t flag) { is_printing = flag; }
  uint32_t get_HK_paint_pass_mode() const { return paint_pass_mode; }
  void set_HK_paint_pass_mode(uint32_t mode) { paint_pass_mode = mode; }
  uint8_t get_HK_segmentwise_stroking() const { return segmentwise_stroking; }
  void set_HK_segmentwise_stroking(uint8_t flag) { segmentwise_stroking = flag; }
  uint8_t get_HK_pixel_alignment() const { return pixel_alignment; }
  void set_HK_pixel_alignment(uint8_t flag) { pixel_alignment = flag; }
  uint8_t get_HK_stroke_in_device_space() const { return stroke_in_device_space; }
  void set_HK_stroke_in_device_space(uint8_t flag) { stroke_in_device_space = flag; }
  int32_t get_HK_depth_pass() const { return depth_pass; }
  void set_HK_depth_pass(int32_t pass) { depth_pass = pass; }
  float get_HK_depth_pass_count() const { return depth_pass_count; }
  void set_HK_depth_pass_count(float count) { depth_pass_count = count; }
  float get_HK_depth_opacity() const { return depth_opacity; }
  void set_HK_depth_opacity(float opacity) { depth_opacity = opacity; }
  HK_Text_Escaper_Interface *get_HK_text_escaper() const { return text_escaper; }
  KOT_Color_Value *get_HK_stroke_color() const { return stroke_color; }
  KOT_Color_Value *get_HK_fill_color() const { return fill_color; }
  KOT_Color_Value *get_HK_text_color() const { return text_color; }

  // Read-only views used by draw parts and tests.
  KOT_Affine get_HK_transform() const { return transform; }
  KOT_Affine get_HK_inverse_transform() const { return inverse_transform; }
  uint32_t get_HK_path_element_count() const { return path_element_count; }
  uint32_t get_HK_saved_state_count() const;

 protected:
  ~HK_Drawing_Context() override;
  // Empties the saved-state stack, releasing its records.
  void HK_drop_saved_states();
  // Drops the cached text attributes.
  void HK_drop_text_attributes();
  // Recomputes the inverse transform from the current one.
  void HK_update_inverse_transform();
};

extern "C" void HK_drawing_context_class_setup(int32_t phase);
