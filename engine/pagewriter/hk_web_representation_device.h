// The drawing context that writes SVG text instead of pixels: the document
// frame (head, style block, title, description, the page group), the
// graphics state kept as attributes of the painted elements, path data,
// strokes, fills, clip groups and two-colour gradients. Every text value
// put into markup is escaped; every document it writes is well formed
// (clip groups are closed by restores and at the end of the page).
#pragma once

#include "engine/render/hk_drawing_context.h"

class KOF_Bytes;
struct ZQP_Image;
class KOF_Unsigned_Array;

class KOF_String;
class KOT_Page_Layer;

// The names a served page's form gives the field of an adapter graphic that
// no registry connected (a field a user placed on a page): its page as the
// controller (the page layer's registration name, else its host view's;
// a document window's page is "main") and, as the registration name, the
// prefix and the graphic's place in the page's adapter list. The page's
// view master takes the text typed into such a field.
inline constexpr const char *HK_SERVED_FIELD_PREFIX = "adapter_";
// The page's controller name (nil when neither has a name); not retained.
KOF_String *HK_served_page_controller_name(KOT_Page_Layer *page);
// The adapter graphic of the page registered or served under the name
// (nil when none): a graphic whose edit part carries the name, else the
// one at the place the served name gives.
ZQ_Root *HK_served_page_adapter_named(KOT_Page_Layer *page, KOF_String *name);

typedef char *(*HK_Float_Text_Writer)(char *destination, uint32_t parameter, float value);
typedef char *(*HK_Double_Text_Writer)(char *destination, uint32_t parameter, double value);

// Frame kinds of the frame stack.
enum HK_Frame_Kind : uint32_t {
  HK_FRAME_XHTML = 0,
  HK_FRAME_SVG = 1,
  HK_FRAME_XHTML_IN_SVG = 2,
};

class HK_Web_Representation_Device : public HK_Drawing_Context {
  ZQ_DECLARE_CLASS(HK_Web_Representation_Device)

  // Fields in their fixed order.
  KOF_String *document_text = nullptr;
  KOF_String *finish_script = nullptr;
  uint32_t served_page = 0;
  uint32_t scroll_option = 1;
  int32_t channel = -1;
  uint8_t flip_y = 1;
  uint8_t write_namespaces = 1;
  uint32_t integer_scale = 0;
  uint32_t fraction_digits = 1;
  ZQ_Root *document = nullptr;        // not owned
  ZQ_Root *user_facility = nullptr;   // not owned
  KOF_String_List *color_names = nullptr;  // not owned
  KOF_String *title = nullptr;
  KOF_String *description = nullptr;
  KOF_String *form_action = nullptr;
  KOF_String *reserved_text = nullptr;
  KOF_String *token = nullptr;
  KOF_String *document_name = nullptr;
  uint32_t gradient_count = 0;
  uint32_t clip_count = 0;
  uint8_t autofocus_requested = 0;
  KOF_String *path_data = nullptr;
  uint32_t open_group_count = 0;
  KOT_Affine path_transform = KOT_identity_affine();
  KOF_Bytes *graphic_marks = nullptr;
  KOF_Object_Array *graphic_stack = nullptr;
  KOF_String *font_family = nullptr;
  uint32_t font_weight = 0;
  uint32_t font_style = 0;
  int32_t font_size = 12;
  uint8_t default_font_family = 1;
  KOF_String_List *font_fallbacks = nullptr;
  KOF_String *text_transform = nullptr;
  uint8_t owns_document_text = 1;
  KOF_Bytes *graphic_view_stack = nullptr;
  KOF_Bytes *scaled_frame_stack = nullptr;
  KOF_Unsigned_Array *frame_kind_stack = nullptr;
  uint8_t path_undo_pending = 0;
  KOT_Affine path_undo_transform = KOT_identity_affine();
  uint32_t timer_count = 0;
  uint32_t number_parameter = 1;
  HK_Float_Text_Writer coordinate_writer = nullptr;
  HK_Double_Text_Writer translation_writer = nullptr;
  // The full open-group count of each saved level (the saved states keep
  // only its low byte).
  KOF_Unsigned_Array *saved_group_counts = nullptr;
  // Views draw their pages inline (the page-view server sets it).
  uint8_t inline_views = 0;
  // Clipped view frames written so far (each gets its own clip id).
  uint32_t frame_clip_count = 0;

  // ---- Creation ----
  HK_Web_Representation_Device *KOF_init() override;
  // Appends to the caller's string, which it neither retains nor frees.
  HK_Web_Representation_Device *HK_init_with_output_string(KOF_String *output);

  // ---- Drawing-context operations ----
  void HK_copy_settings_from(HK_Drawing_Context *other) override;
  void HK_copy_colors_from(HK_Drawing_Context *other) override;
  void KOT_begin_graphic(ZQ_Root *graphic) override;
  void KOT_end_graphic() override;
  void HK_begin_page() override;
  void HK_end_page() override;
  void HK_set_antialiasing(uint8_t flag) override;
  void HK_set_line_cap(uint32_t cap) override;
  void HK_set_line_join(uint32_t join) override;
  void HK_set_line_width(float width) override;
  void HK_set_miter_limit(float limit) override;
  void HK_set_stroke_color(KOT_Color_Value *color) override;
  void HK_set_fill_color(KOT_Color_Value *color) override;
  void HK_set_stroke_color_value(const KOT_Color_Record *record) override;
  void HK_set_fill_color_value(const KOT_Color_Record *record) override;
  void HK_set_text_color(KOT_Color_Value *color) override;
  void HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) override;
  virtual void HK_bind_current_context();
  virtual void HK_apply_page_scaling();
  virtual void HK_close_device();
  void HK_reset_graphics_state() override;
  void HK_flush() override;
  void HK_synchronize() override;
  // Owning writers empty their text; appending writers report and keep it.
  void HK_clear_bounds() override;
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

  // ---- Paths ----
  void HK_begin_path() override;
  void HK_move_to(KOG_Float_Point point) override;
  void HK_line_to(KOG_Float_Point point) override;
  void HK_curve_to_control1_control2(KOG_Float_Point control1, KOG_Float_Point control2,
                                     KOG_Float_Point end) override;
  void HK_close_path() override;
  void HK_stroke_path() override;
  void HK_reset_path_count() override;
  void HK_perform_paint_code(uint32_t code) override;
  void HK_fill_path() override;
  void HK_eo_fill_path() override;
  void HK_fill_and_stroke_path() override;
  void HK_eo_fill_and_stroke_path() override;
  void HK_clip_to_path() override;
  void HK_eo_clip_to_path() override;
  void HK_fill_linear_gradient_end_color_rule_kind_start_end_period(KOT_Color_Value *start_color, KOT_Color_Value *end_color,
                                                                    uint32_t rule, uint32_t kind,
                                                                    KOG_Float_Point start, KOG_Float_Point end,
                                                                    float period) override;
  void HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
      KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t kind, KOG_Float_Point center,
      KOG_Float_Point end_center, float radius, float period) override;

  // ---- Text and element replay (hk_svg_text.cpp) ----
  // The font's family, weight, style and size rounded half up; nil is
  // "Helvetica" 12.
  void HK_set_font(HK_Font_Interface *new_font) override;
  void HK_set_text_position(KOG_Float_Point position) override;
  // One text element at the origin of the current user space (or placed
  // by the text transform being built); the text is escaped.
  void HK_show_text_kind_box(ZQ_Root *text, uint32_t kind, KOG_Rect box) override;
  // The text placed by the current transform and the text matrix.
  void HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      ZQ_Root *text, KOG_Float_Point_Array *outline, uint32_t kind, KOG_Point origin, KOG_Point margin,
      KOG_Rect bounds, KOG_Rect frame, KOT_Affine text_transform) override;
  // Moves, lines, curves and arcs into the pending path; strokes and fills
  // written at once. A negative radius drops its arc.
  void HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) override;
  // PDF page data: this writer writes nothing for it (a drawing context
  // draws the first page).
  void HK_draw_pdf_page_data(ZQ_Root *data, ZQ_Root *companion) {
    (void)data;
    (void)companion;
  }

  // ---- Images (hk_svg_images.cpp) ----
  // An image element inside SVG content (flipped inside its own space and
  // lifted by its height), an img element inside XHTML content; nothing
  // for empty text. Types: 2 JPEG, 5 PDF, 6 SVG, any other PNG.
  virtual void HK_draw_encoded_image_type_blend_mode_size_opacity_transform(KOF_Bytes *base64, uint32_t type,
                                                                           uint32_t blend_mode, KOT_Point size,
                                                                           float opacity, KOT_Affine transform);
  // A platform image encoded as PNG each time it is drawn.
  virtual void KOT_draw_cg_image_type_blend_mode_size_opacity_transform(ZQP_Image *image, uint32_t type,
                                                                       uint32_t blend_mode, KOT_Point size,
                                                                       float opacity, KOT_Affine transform);
  // The same filling the box rounded outwards to whole units; a size of
  // no pixels writes nothing.
  virtual void KOT_draw_cg_image_in_box_type_blend_mode_size_box(ZQP_Image *image, uint32_t type,
                                                                uint32_t blend_mode, KOT_Point size, KOT_Float_Box box);
  // An image given by a path or URL, written escaped as its source.
  virtual void KOT_draw_image_reference_blend_mode_size_opacity_transform(KOF_String *reference,
                                                                         uint32_t blend_mode, KOT_Point size,
                                                                         float opacity, KOT_Affine transform);
  // Image objects (KOI_Image): JPEG, PNG and decoded images re-encoded,
  // PDF and SVG data as they are; the base64 text is kept in the image's
  // draw-bytes slot and reused. Unknown and GIF data write nothing.
  void KOT_draw_image_data_type_operation_size_alpha_transform(ZQ_Root *image, uint32_t data_type,
                                                               uint32_t operation, KOT_Float_Point size, float alpha,
                                                               KOT_Affine transform) override;
  void KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t data_type, uint8_t highlighted,
                                                    KOT_Float_Box from, KOT_Float_Box to) override;
  // A graphic bounds part's cached image (a KOI_Image) filling the box;
  // its base64 PNG is kept in the part's cached image data.
  virtual void KOT_draw_bounds_part_image_blend_mode_box(ZQ_Root *part, uint32_t blend_mode, KOT_Float_Box box);
  // An image object at its own size through the transform (its base64
  // text kept as above); in a box: filling the box at full opacity.
  virtual void KOT_draw_image_blend_mode_opacity_transform(ZQ_Root *image, uint32_t blend_mode, float opacity,
                                                           KOT_Affine transform);
  virtual void KOT_draw_image_in_box_blend_mode_box(ZQ_Root *image, uint32_t blend_mode, KOT_Float_Box box);
  // Whether drawing goes into SVG content now (else XHTML).
  bool HK_in_svg_content() const;

  // ---- View frames (hk_svg_view_frames.cpp) ----
  // Kinds: 0 (and above 4) plain, 1 clipped, 2 without pointer events,
  // 3 text views, 4 graphic views (HK_Graphic_View_Interface). A group in
  // SVG content, a positioned div in XHTML content; graphic views as a
  // nested svg element, or an iframe in a served page that does not draw
  // views inline. Colours are KOT_Color_Value objects or nil.
  virtual void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *view, uint32_t kind, ZQ_Root *color,
                                                              KOT_Rectangle frame, KOT_Rectangle bounds);
  virtual void KOT_end_embedded_view_kind(ZQ_Root *view, uint32_t kind);
  // Windows: a clipped group, or a div with the window's event hooks.
  virtual void KOT_begin_scrolling_view_color_frame_bounds(ZQ_Root *view, ZQ_Root *color, KOT_Rectangle frame,
                                                           KOT_Rectangle bounds);
  virtual void KOT_end_scrolling_view(ZQ_Root *view);
  // Scroll views: a div that scrolls as the view's scrollers say.
  virtual void KOT_begin_overflow_block_color_frame_bounds_document_frame(ZQ_Root *view, ZQ_Root *color,
                                                                          KOT_Rectangle frame, KOT_Rectangle bounds,
                                                                          KOT_Rectangle document_frame);
  virtual void KOT_end_overflow_block();
  // The same three openings under the drawing views' unlabelled spelling.
  void KOT_begin_embedded_view(ZQ_Root *view, uint32_t kind, ZQ_Root *color, KOT_Rectangle frame,
                               KOT_Rectangle bounds) {
    KOT_begin_embedded_view_kind_color_frame_bounds(view, kind, color, frame, bounds);
  }
  void KOT_begin_scrolling_view(ZQ_Root *view, ZQ_Root *color, KOT_Rectangle frame, KOT_Rectangle bounds) {
    KOT_begin_scrolling_view_color_frame_bounds(view, color, frame, bounds);
  }
  void KOT_begin_overflow_block(ZQ_Root *view, ZQ_Root *color, KOT_Rectangle frame, KOT_Rectangle bounds,
                                KOT_Rectangle document_frame) {
    KOT_begin_overflow_block_color_frame_bounds_document_frame(view, color, frame, bounds, document_frame);
  }
  uint8_t get_HK_inline_views() const { return inline_views; }
  void set_HK_inline_views(uint8_t flag) { inline_views = flag; }

  // ---- XHTML views (hk_svg_xhtml_views.cpp) ----
  // Text fields, secure fields, labels, text views, scroll text views and
  // web views (the exact classes of the xhtml view table) as XHTML blocks:
  // wrapped in a foreign object inside SVG content, with served forms,
  // hidden inputs and script hooks in a served page. Hidden views write
  // nothing; hidden and listed views are marked as not needing display.
  virtual void KOT_draw_native_view(ZQ_Root *view);
  // The view an adapter graphic hosts, sized by the reference box of the
  // graphic's bounds part, always wrapped, with the graphic's controller
  // and registration names in its form (the served names of its page when
  // no registry named it) and mouse hooks on its text.
  virtual void HK_paint_for_hit_test(ZQ_Root *graphic);
  // The kind of a view class in the xhtml view table (0 text field,
  // 1 secure text field, 2 label, 3 text view, 4 scroll text view, 5 web
  // view), -1 for any other class.
  static int32_t HK_xhtml_view_kind_of_class(ZQ_Class *view_class);

  // ---- Point sequences, segment sets, per-segment colours
  // (hk_svg_polylines.cpp) ----
  // Arrays whose count passes their storage are reported and drawn not at
  // all; a colour repeat of 0 is reported and draws nothing.
  void HK_add_line_segments(KOG_Float_Point_Array *points) override;
  void HK_add_polyline(KOG_Float_Point_Array *points) override;
  void HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *points, uint8_t mode) override;
  void HK_add_segment_pairs(KOG_Float_Point_Array *points) override;
  void HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) override;
  void HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes, uint8_t mode) override;
  void HK_add_aligned_segments(KOG_Float_Point_Array *points) override;
  void HK_add_polyline_culled(KOG_Float_Point_Array *points) override;
  void HK_add_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;
  void HK_add_finite_segments_between_and(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second) override;
  // Filled as the cairo context fills bands: one closed quadrilateral per
  // step in the fill colour (non-zero rule), and with mode 1 the one that
  // joins the ends back to the starts.
  void HK_add_band_between_and_mode(KOG_Float_Point_Array *first, KOG_Float_Point_Array *second,
                                    uint8_t mode) override;
  void HK_add_colored_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) override;
  void HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                 uint32_t step, uint32_t stride) override;
  void HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes, KOG_Hepta_Array *colors) override;

  // ---- Accessors ----
  KOF_String *get_HK_representation() const { return document_text; }
  KOF_String *get_HK_finish_script() const { return finish_script; }
  uint32_t get_HK_served_page() const { return served_page; }
  void set_HK_served_page(uint32_t value) { served_page = value; }
  uint32_t get_HK_scroll_option() const { return scroll_option; }
  void set_HK_scroll_option(uint32_t value) { scroll_option = value; }
  int32_t get_HK_channel() const { return channel; }
  void set_HK_channel(int32_t value) { channel = value; }
  uint8_t get_HK_flip_y() const { return flip_y; }
  void set_HK_flip_y(uint8_t value) { flip_y = value; }
  uint8_t get_HK_write_namespaces() const { return write_namespaces; }
  void set_HK_write_namespaces(uint8_t value) { write_namespaces = value; }
  uint32_t get_HK_integer_scale() const { return integer_scale; }
  void set_HK_integer_scale(uint32_t value) { integer_scale = value; }
  uint32_t get_HK_fraction_digits() const { return fraction_digits; }
  void set_HK_fraction_digits(uint32_t value) { fraction_digits = value; }
  ZQ_Root *get_HK_document() const { return document; }
  void set_HK_document(ZQ_Root *value) { document = value; }
  ZQ_Root *get_HK_user_facility() const { return user_facility; }
  void set_HK_user_facility(ZQ_Root *value) { user_facility = value; }
  KOF_String_List *get_HK_color_names() const { return color_names; }
  void set_HK_color_names(KOF_String_List *value) { color_names = value; }
  KOF_String *get_HK_title() const { return title; }
  KOF_String *get_HK_description() const { return description; }
  KOF_String *get_HK_form_action() const { return form_action; }
  KOF_String *get_HK_reserved_text() const { return reserved_text; }
  KOF_String *get_HK_token() const { return token; }
  KOF_String *get_HK_document_name() const { return document_name; }
  uint32_t get_HK_gradient_count() const { return gradient_count; }
  uint32_t get_HK_clip_count() const { return clip_count; }
  uint8_t get_HK_autofocus_requested() const { return autofocus_requested; }

  // ---- Shared pieces of the painting operations ----
  // Appends text to the document.
  void HK_append_text(const char *text, uint32_t length);
  // Appends escaped text to the document.
  void HK_append_escaped(const char *text, uint32_t length);
  // " stroke=..." " stroke-width=..." " stroke-linecap=..." dash array.
  void HK_write_stroke_attributes();
  // The same without the stroke colour (width, cap and dash array).
  void HK_write_stroke_line_attributes();
  // " transform=\"matrix(...)\"" unless the transform is the identity.
  void HK_write_transform_attribute(const KOT_Affine &t);
  // The colour text of a record (room reserved here).
  void HK_write_color(const KOT_Color_Record &record);
  // Folds a pending path undo into the transform.
  void HK_after_paint();

 protected:
  ~HK_Web_Representation_Device() override;
  // Pushes (pops) one entry on each of the three frame stacks; the bottom
  // entries are never popped.
  void HK_push_frame(uint32_t kind, uint8_t in_graphic_view, uint8_t scaled);
  uint32_t HK_pop_frame();
  // The next clip id of a clipped frame ("rectangle_clip", then numbered).
  void HK_write_frame_clip(const KOT_Rectangle &frame, bool line_breaks);
  // The image or img element around a source (a prefix, then the source,
  // escaped or not); `lift` raises the flipped image by its height.
  void HK_write_image_frame(const char *source_start, uint32_t source_start_length, const char *source,
                            uint32_t source_length, bool escape, const char *width, const char *height,
                            float opacity, KOT_Affine image_transform, double lift, bool data);
  void HK_write_encoded_image(KOF_Bytes *base64, uint32_t type, KOT_Point size, float opacity,
                              KOT_Affine image_transform, double lift);
  // The shared part of both initialisers.
  void HK_init_fields(KOF_String *output);
  void HK_write_fill(bool even_odd);
  void HK_write_fill_and_stroke(bool even_odd);
  void HK_write_clip(bool even_odd);
  void HK_write_gradient(bool radial, KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule);
  // Writes n "</g>" closings.
  void HK_close_groups(uint32_t n);
};

extern "C" {
// Colour text: a named colour's name (index type 3 with a name list), else
// "#rgb", "#rrggbb" or "rgba(r,g,b,a)". Room for the text is the caller's.
char *HK_write_svg_color(char *destination, KOT_Color_Record record, KOF_String_List *color_names);
char *HK_write_svg_color_value(char *destination, KOT_Color_Value *color, KOF_String_List *color_names);
// Appends " stroke-dasharray=..." for patterns of at least two entries.
void HK_write_svg_dash_array(KOF_Float_Array *dash, KOF_String *output, uint32_t digits);
void HK_web_representation_device_class_setup(int32_t phase);
// Appends the CSS font family list of a family name (UTF-8): the family
// and the fallbacks after it when it is one of them, else the family
// quoted and all the fallbacks. The name is escaped for a style attribute.
void HK_write_css_font_family(KOF_String *output, KOF_String *family, KOF_String_List *fallbacks);
void HK_xhtml_views_class_setup(int32_t phase);
}
