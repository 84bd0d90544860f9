// The drawing context that really paints: it draws through a cairo context
// over any surface (pixels, PDF, SVG, or a context handed in by its owner).
// Every setter records its value and sends it to the device, skipping the
// device call when the value does not change.
//
// Cairo keeps one source for strokes and fills, where the engine keeps a
// stroke and a fill colour; so the context keeps the device's stroke and
// fill colours itself (saved and restored with the device state) and makes
// the right one the cairo source just before it paints. Cairo has RGB
// only: CMYK colours become RGB by the kit's colour rule (no colour
// management), gray becomes equal channels.
//
// Files: this class's state, binding, colours, transforms, saved states,
// paths and paints (hk_cg_drawing_context.cpp); gradient fills
// (hk_cg_gradients.cpp); text, images and PDF data (hk_cg_text.cpp,
// hk_cg_images.cpp); polylines and segments (hk_cg_polylines.cpp).
#pragma once

#include "engine/render/hk_drawing_context.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class KOF_String;
struct HK_CG_Device_State;

// A colour as the device paints it: RGBA, each 0 to 1.
struct HK_Device_Color {
  double red, green, blue, alpha;
};

class HK_CG_Drawing_Context : public HK_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_CG_Drawing_Context)

  // Fields in their fixed order.
  uint32_t pdf_read_position = 0;  // where the PDF data reader stands in the source
  KOF_String *pdf_source = nullptr;  // PDF bytes being read; not owned
  cairo_t *device = nullptr;         // one reference, owned
  // The device's own stroke and fill colours and their saved copies; owned.
  HK_CG_Device_State *device_state = nullptr;

  HK_CG_Drawing_Context *KOF_init() override;
  // KOF_init, then a new cairo context on `surface` (the surface itself is
  // referenced by that context), bounds (0, 0) to (width, height), and the
  // state reset onto the device. Nil surface: no device.
  virtual HK_CG_Drawing_Context *HK_init_with_surface_width_height(cairo_surface_t *surface, double width,
                                                                   double height);

  // ---- Binding ----
  cairo_t *get_HK_cg_context() const { return device; }
  uint8_t get_HK_has_graphics_context() override { return device ? 1 : 0; }
  // Takes over one reference of `context` (the caller's); a context held
  // before is released. Then call HK_reset_graphics_state.
  void set_HK_cg_context(cairo_t *context);
  // When cairo has put the device into its lasting error state: reports,
  // replaces it by a new cairo context on the same surface (first state)
  // and answers YES. Paints and restores look first.
  uint8_t HK_recover_device();
  // The surface the device draws on (nil without a device).
  cairo_surface_t *get_HK_surface() const;
  uint32_t get_HK_pdf_read_position() const { return pdf_read_position; }
  void set_HK_pdf_read_position(uint32_t position) { pdf_read_position = position; }
  KOF_String *get_HK_pdf_source() const { return pdf_source; }
  bool KOT_has_device() const override { return device != nullptr; }
  // The colours the device strokes and fills with now.
  HK_Device_Color get_HK_device_stroke_color() const;
  HK_Device_Color get_HK_device_fill_color() const;

  // ---- Device state and pages ----
  void HK_apply_state_to_device() override;
  void HK_apply_stroke_color_to_device() override;
  void HK_copy_settings_from(HK_Drawing_Context *other) override;
  void HK_copy_colors_from(HK_Drawing_Context *other) override;
  void HK_begin_page() override;
  void HK_end_page() override;
  void HK_set_antialiasing(uint8_t flag) override;
  void HK_set_line_cap(uint32_t cap) override;
  void HK_set_line_join(uint32_t join) override;
  void HK_set_line_width(float width) override;
  void HK_set_miter_limit(float limit) override;
  void HK_set_stroke_color(KOT_Color_Value *color) override;
  void HK_set_stroke_color_value(const KOT_Color_Record *record) override;
  void HK_set_fill_color(KOT_Color_Value *color) override;
  void HK_set_fill_color_value(const KOT_Color_Record *record) override;
  void HK_set_text_color(KOT_Color_Value *color) override;
  void HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) override;
  void HK_reset_graphics_state() override;
  void HK_flush() override;
  void HK_synchronize() override;
  void HK_clear_bounds() override;
  void HK_save_device_state_with_defaults() override;
  void HK_save_graphics_state() override;
  void HK_restore_graphics_state() override;
  void HK_set_stroke_color_components(HK_Color_Components components) override;
  void HK_translate(KOG_Point delta) override;
  void HK_scale(KOG_Point factors) override;
  void HK_scale_about(KOT_Scale_Translate scale_and_translation) override;
  void HK_concat_transform(KOT_Affine g) override;
  void HK_concat_path_transform(KOT_Affine g) override;
  void HK_set_path_undo_transform(KOT_Affine g) override;
  void HK_clip_to_bounds() override;
  // Saves the device state; with `clip` 1 clips to the box between the two
  // corners. The view and name are not used here.
  virtual void KOT_begin_embedded_view_name_clip_from_to(ZQ_Root *view, KOF_String *name, uint8_t clip,
                                                        KOG_Float_Point from, KOG_Float_Point to);
  virtual void KOT_end_embedded_view_name(ZQ_Root *view, KOF_String *name);
  void HK_stroke_rect(KOT_Float_Box box) override;

  // ---- Paths and paints ----
  void HK_move_to(KOG_Float_Point point) override;
  void HK_line_to(KOG_Float_Point point) override;
  void HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                     KOG_Float_Point end) override;
  void HK_arc_to_corner_to_radius(KOG_Float_Point corner, KOG_Float_Point to, float radius) override;
  void HK_arc_center_radius_start_end_clockwise(KOG_Float_Point center, float radius, float start, float end,
                                                uint8_t clockwise) override;
  void HK_begin_path() override;
  void HK_close_path() override;
  void HK_stroke_path() override;
  void HK_fill_path() override;
  void HK_eo_fill_path() override;
  void HK_fill_and_stroke_path() override;
  // An upright box painted whole into a pixel image in one opaque colour
  // (no antialiasing, mitred corners, no dash, fill and stroke alike) is
  // the box grown by half the line width: filled as that, it covers the
  // pixels its fill and stroke cover, at the cost of one fill.
  void HK_fill_and_stroke_quad(const KOG_Float_Point *corners) override;
  void HK_eo_fill_and_stroke_path() override;
  void HK_clip_to_path() override;
  void HK_eo_clip_to_path() override;
  void HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) override;

  // ---- Gradient fills (hk_cg_gradients.cpp) ----
  void HK_fill_linear_gradient_end_color_rule_kind_start_end_period(KOT_Color_Value *start_color,
                                                                    KOT_Color_Value *end_color, uint32_t rule,
                                                                    uint32_t kind, KOG_Float_Point start,
                                                                    KOG_Float_Point end, float period) override;
  void HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point center,
      KOG_Float_Point end_center, float radius, float period) override;

  // ---- Text state ----
  void HK_set_font(HK_Font_Interface *new_font) override;
  void HK_set_text_position(KOG_Float_Point position) override;

  // ==== Text, images and PDF data (hk_cg_text.cpp, hk_cg_images.cpp) ====
  // Text space to user space for the next text shown; text is drawn with
  // the start of its base line at the text space origin.
  KOT_Affine text_matrix = KOT_identity_affine();

  // Draws the text object (a character or wide string) at the text matrix
  // with the cached text attributes, built first when there are none (a
  // missing or uninstalled font: the "Font is nil trap" line, nothing
  // drawn). Kind and box are not used here. Afterwards the fill colour is
  // the text colour.
  void HK_show_text_kind_box(ZQ_Root *text, uint32_t kind, KOG_Rect box) override;
  // Sets the text matrix from the transform and the origin, shows the text
  // (run by run when the transform rotates or shears) and sets the text
  // matrix to the inverse afterwards.
  void HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin, KOG_Point margin,
      KOG_Rect bounds, KOG_Rect frame, KOT_Affine text_transform) override;
  KOT_Affine get_HK_text_matrix() const { return text_matrix; }
  void set_HK_text_matrix(KOT_Affine matrix) { text_matrix = matrix; }
  uint8_t get_HK_draws_glyph_runs() const { return draws_glyph_runs; }
  HK_CG_Text_Attributes *get_HK_text_attributes() const { return text_attributes; }

  // Draws the first page of the PDF document in `bytes` at its own
  // position, reading the bytes through the reader below (the box is not
  // used). Empty bytes draw nothing.
  virtual void HK_draw_pdf_bytes_in_rect(KOF_String *bytes, KOT_Float_Box rect);
  // The sequential reader over the PDF source: copies up to `count` bytes
  // from the read position and advances it (0 at the end); skips up to
  // `count` bytes (never past the end); goes back to the start.
  uint32_t HK_pdf_get_bytes_count(void *buffer, uint32_t count);
  uint32_t HK_pdf_skip_forward(uint32_t count);
  void HK_pdf_rewind();

  // Draws an image (a KOI_Image; other objects draw nothing) with the
  // composite code (1 to 10; others clear) and alpha: into (0, 0, width,
  // height) under the whole transform when it rotates or shears, else into
  // (tx, ty, width * a11, height * a22).
  void KOT_draw_image_data_type_operation_size_alpha_transform(ZQ_Root *image, uint32_t data_type,
                                                               uint32_t operation, KOT_Float_Point size,
                                                               float alpha, KOT_Affine transform) override;
  // Draws a cached image into the box from `from`'s minimum corner to
  // `to`'s maximum corner widened to whole units; while ghosted at alpha
  // 1.0 when highlighted, else 0.2. Nothing without a device.
  void KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t data_type, uint8_t highlighted,
                                                    KOT_Float_Box from, KOT_Float_Box to) override;
  // Draws a rendered layer into the box widened to whole units (minimum
  // floored, maximum ceiled); while ghosted at alpha 1.0 when highlighted,
  // else 0.2, then back to 1. Nothing without a device or a layer.
  void KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *layer, uint8_t highlighted, KOT_Rectangle box) override;

  // ==== Polylines and segments (hk_cg_polylines.cpp) ====
  // Counts and indices are checked against the arrays' lengths: an array
  // whose count passes its storage, an odd count for the pair operations,
  // a second band polyline shorter than the first and a colour stride of 0
  // are reported on the console; only what fits is drawn.
  void HK_add_line_segments(KOG_Float_Point_Array *points) override;
  void HK_add_polyline(KOG_Float_Point_Array *points) override;
  void HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *points, uint8_t mode) override;
  void HK_add_colored_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) override;
  void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                 uint32_t step, uint32_t stride) override;
  void HK_add_segment_pairs(KOG_Float_Point_Array *points) override;
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override;
  void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) override;
  void HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes, uint8_t mode) override;
  void HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes,
                                          KOG_Hepta_Array *colors) override;
  void HK_add_band_between_and_mode(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second,
                                    uint8_t mode) override;
  void HK_add_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;
  void HK_add_finite_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override;
  friend struct HK_CG_Segment_Access;
  // ==== end of text, images, PDF data, polylines and segments ====

 protected:
  ~HK_CG_Drawing_Context() override;

  // The type setters: send `record` as the device's stroke (fill) colour,
  // given the type of the colour recorded for that role now. A record of
  // no known model prints "Cannot convert color space (ZQ_set_stroke_color:)"
  // ("... (ZQ_set_fill_color:)") on standard output and leaves the device
  // colour as it was.
  void HK_send_stroke_record(uint32_t current_type, const KOT_Color_Record &record);
  void HK_send_fill_record(uint32_t current_type, const KOT_Color_Record &record);
  // Makes the device's stroke (fill) colour the cairo source.
  void HK_use_stroke_source();
  void HK_use_fill_source();
  // Saves (restores) the cairo state together with the device colours.
  void HK_device_save();
  void HK_device_restore();
  // Sends the current line width, cap, join and miter limit (caps and
  // joins above 2 as 0).
  void HK_send_line_state();
  // Sends a dash (nil or empty: no dash).
  void HK_send_dash(KOF_Float_Array *pattern, float phase);
  // The grey of the depth rule for a stroke or fill request.
  KOT_Color_Record HK_depth_color_for(const KOT_Color_Record &request) const;
};

// A colour record as the device paints it; false (out unchanged) for a
// record of no known model. CMYK by the kit's rule, gray as equal channels,
// hue-saturation-brightness through RGB.
bool HK_device_color_for_record(const KOT_Color_Record &record, HK_Device_Color *out);

// Sends float dash lengths to a cairo context as doubles (a count of 0 or
// lengths cairo refuses, negative, all 0 or not finite: no dash, the
// latter with a console report).
extern "C" void ZQHARDWARE_64_context_set_line_dash(cairo_t *device, const float *lengths, uint32_t count,
                                                   float phase);
// Adds a polyline through `count` float points (x, y pairs): a move to the
// first, lines to the others.
extern "C" void ZQHARDWARE_64_context_add_lines(cairo_t *device, const float *points, uint32_t count);

extern "C" void HK_cg_drawing_context_class_setup(int32_t phase);
