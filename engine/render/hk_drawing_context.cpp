/*
 * Keeps the graphics state of a drawing and replays encoded paths, while most device, path and
 * text operations have empty bodies at this level. HK_add_path_elements_points walks a code list,
 * takes each code's floats from a flat value list and calls the matching path or paint operation.
 * Saving pushes a record of antialiasing and colours onto a stack, and restoring pops it. The
 * transform and its inverse change together, and the text attributes are dropped when a text
 * colour is set or the font changes.
 */
#include "engine/render/hk_drawing_context.h"

#include "engine/render/hk_device_helper.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "engine/render/hk_font_interface.h"
#include "engine/render/hk_text_escaper_interface.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"

#include <cmath>

// Number of floats a code takes from the value list: one point is 2, a curve's three points are 6,
// and an arc takes 5 (two points and a radius, or a centre, a radius and two angles). Codes not
// listed take 0, so they never move the read position.
extern "C" uint32_t HK_path_code_value_count(uint32_t code) {
  switch (code) {
    case HK_PATH_MOVE:
    case HK_PATH_LINE:
      return 2;
    case HK_PATH_CURVE:
      return 6;
    case HK_PATH_ARC_TO:
    case HK_PATH_ARC_TO_VARIANT:
    case HK_PATH_ARC_CLOCKWISE:
    case HK_PATH_ARC_COUNTER_CLOCKWISE:
      return 5;
    default:
      return 0;
  }
}

// Replaces m with the map that applies m first and g second. With m a shift by 3 in x and g a
// scale by 2, tx becomes 2 * 3 = 6, so x = 1 goes to 2 * 1 + 6 = 8, the same as (1 + 3) * 2.
void HK_compose_affine(const KOT_Affine &g, KOT_Affine &m) {
  KOT_Affine r;
  r.a11 = g.a11 * m.a11 + g.a12 * m.a21;
  r.a12 = g.a11 * m.a12 + g.a12 * m.a22;
  r.a21 = g.a21 * m.a11 + g.a22 * m.a21;
  r.a22 = g.a21 * m.a12 + g.a22 * m.a22;
  r.tx = g.a11 * m.tx + g.a12 * m.ty + g.tx;
  r.ty = g.a21 * m.tx + g.a22 * m.ty + g.ty;
  // Stored only now because the sums above need the old entries of m; this also keeps the result
  // right when g and m are the same record.
  m = r;
}

KOT_Affine HK_inverse_affine(const KOT_Affine &m) {
  double d = m.a11 * m.a22 - m.a12 * m.a21;
  // A NaN determinant counts as not 0; only an exact 0 gives the identity.
  if (d == 0) return KOT_identity_affine();
  KOT_Affine b;
  b.a11 = m.a22 / d;
  b.a12 = -m.a12 / d;
  b.a21 = -m.a21 / d;
  b.a22 = m.a11 / d;
  // The shift is undone through the already inverted linear part. For a scale by 2 with tx = 6, d
  // is 4, b.a11 is 2 / 4 = 0.5 and b.tx is -(0.5 * 6) = -3, which takes 8 back to 1.
  b.tx = -(b.a11 * m.tx + b.a12 * m.ty);
  b.ty = -(b.a21 * m.tx + b.a22 * m.ty);
  return b;
}

// ---- Set-up and teardown ----------------------------------------------------

HK_Drawing_Context *HK_Drawing_Context::KOF_init() {
  // Existing colours, dash arrays and the stack are kept if init runs again; plain fields are set
  // afresh.
  KOT_Image_Data::KOF_init();
  output_kind = 1;
  default_antialiasing = 1;
  default_line_width = 0;
  default_miter_limit = 20.0f;
  default_line_cap = default_line_join = 0;
  if (!default_dash) default_dash = (new KOF_Float_Array)->KOF_init_with_capacity(32);
  default_dash_phase = 0;
  if (!default_stroke_color) default_stroke_color = HK_new_color();
  if (!default_fill_color) default_fill_color = HK_new_color();
  if (!default_text_color) default_text_color = HK_new_color();
  shows_edit_marks = 1;
  render_purpose = 1;
  gradient_fill_active = 0;
  is_printing = 0;
  paint_pass_mode = 1;
  segmentwise_stroking = pixel_alignment = stroke_in_device_space = 0;
  depth_pass = -1;
  depth_pass_count = depth_opacity = 0;
  text_escaper = nullptr;
  if (!stroke_color) stroke_color = HK_new_color();
  if (!fill_color) fill_color = HK_new_color();
  if (!text_color) text_color = HK_new_color();
  text_position = {0, 0};
  transform = inverse_transform = KOT_identity_affine();
  // The working line settings are taken from the defaults, so the defaults have to be assigned
  // above. Later changes to a default do not reach these fields by themselves.
  antialiasing = default_antialiasing;
  line_width = default_line_width;
  miter_limit = default_miter_limit;
  line_cap = default_line_cap;
  line_join = default_line_join;
  if (!dash) dash = (new KOF_Float_Array)->KOF_init_with_capacity(32);
  dash_phase = 0;
  path_element_count = 0;
  draws_glyph_runs = 0;
  font = nullptr;
  if (!saved_states) {
    saved_states = (new KOF_Object_Array)->KOF_init_with_capacity(32);
    saved_states->ownership_mode = 0;  // the context releases its records itself
  }
  return this;
}

HK_Drawing_Context::~HK_Drawing_Context() {
  HK_drop_text_attributes();
  ZQ_RELEASE(default_dash);
  ZQ_RELEASE(dash);
  ZQ_RELEASE(default_stroke_color);
  ZQ_RELEASE(default_fill_color);
  ZQ_RELEASE(default_text_color);
  ZQ_RELEASE(stroke_color);
  ZQ_RELEASE(fill_color);
  ZQ_RELEASE(text_color);
  // Has to come before the array is released: the array does not own its records, so they would
  // leak.
  if (saved_states) HK_drop_saved_states();
  ZQ_RELEASE(saved_states);
}

// Releases each record by hand, then empties the stack without restoring anything. The stack
// itself must exist, which the destructor checks before calling.
void HK_Drawing_Context::HK_drop_saved_states() {
  for (uint32_t i = 0; i < saved_states->length; ++i)
    if (saved_states->elements[i]) saved_states->elements[i]->KOF_release();
  saved_states->length = 0;
}

void HK_Drawing_Context::HK_drop_text_attributes() { ZQ_RELEASE(text_attributes); }

// Has to follow each change of transform. A transform with determinant 0 gets the identity as its
// inverse, so mapping back through it does not return the original point.
void HK_Drawing_Context::HK_update_inverse_transform() { inverse_transform = HK_inverse_affine(transform); }

uint32_t HK_Drawing_Context::get_HK_saved_state_count() const {
  return saved_states ? saved_states->length : 0;
}

// ---- Device state and pages -------------------------------------------------

void HK_Drawing_Context::HK_apply_state_to_device() {}
void HK_Drawing_Context::HK_apply_stroke_color_to_device() {}

// Takes over the ghosted flag and the three current colours; defaults, line settings, transform
// and font stay as they are.
void HK_Drawing_Context::HK_copy_settings_from(HK_Drawing_Context *other) {
  if (!other) return;
  ghosted = other->ghosted;
  HK_copy_colors_from(other);
}

void HK_Drawing_Context::HK_copy_colors_from(HK_Drawing_Context *other) {
  if (!other) return;
  // Records are written into the colour objects this context already has, so the two contexts do
  // not end up sharing one.
  HK_set_color_record(stroke_color, HK_color_record(other->stroke_color));
  HK_set_color_record(fill_color, HK_color_record(other->fill_color));
  HK_set_color_record(text_color, HK_color_record(other->text_color));
}

void HK_Drawing_Context::HK_copy_image_attributes_from(HK_Drawing_Context *other) {
  if (!other) return;
  KOT_copy_image_attributes_from(other);
  shows_edit_marks = other->shows_edit_marks;
}

void HK_Drawing_Context::HK_begin_page() {}
void HK_Drawing_Context::HK_end_page() {}
void HK_Drawing_Context::HK_finish_document() {}
void HK_Drawing_Context::HK_set_antialiasing(uint8_t flag) { antialiasing = flag; }
// The line setters only record the value in the context; they do not call
// HK_apply_state_to_device.
void HK_Drawing_Context::HK_set_line_cap(uint32_t cap) { line_cap = cap; }
void HK_Drawing_Context::HK_set_line_join(uint32_t join) { line_join = join; }
void HK_Drawing_Context::HK_set_line_width(float width) { line_width = width; }
void HK_Drawing_Context::HK_set_miter_limit(float limit) { miter_limit = limit; }

void HK_Drawing_Context::HK_set_stroke_color(KOT_Color_Value *color) {
  // A null colour leaves the current one in place, as in the other colour setters.
  if (color) HK_set_color_record(stroke_color, HK_color_record(color));
}
void HK_Drawing_Context::HK_set_stroke_color_value(const KOT_Color_Record *record) {
  if (record) HK_set_color_record(stroke_color, *record);
}
void HK_Drawing_Context::HK_set_fill_color(KOT_Color_Value *color) {
  if (color) HK_set_color_record(fill_color, HK_color_record(color));
}
void HK_Drawing_Context::HK_set_fill_color_value(const KOT_Color_Record *record) {
  if (record) HK_set_color_record(fill_color, *record);
}
void HK_Drawing_Context::HK_set_text_color(KOT_Color_Value *color) {
  if (!color) return;
  HK_set_color_record(text_color, HK_color_record(color));
  // Text attributes go with the old colour, even when the new one is equal. The stroke and fill
  // setters have no such dependent to drop.
  HK_drop_text_attributes();
}

void HK_Drawing_Context::HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) {
  // The phase is stored even when a null pattern empties the dash list.
  dash_phase = phase;
  if (pattern)
    dash->KOF_float_array_copy_from(pattern);
  else
    dash->length = 0;
}

// Returns to the identity transform with no font and no saved states. Colours, line settings and
// antialiasing keep their current values, and a later restore does nothing because the stack is
// empty.
void HK_Drawing_Context::HK_reset_graphics_state() {
  transform = inverse_transform = KOT_identity_affine();
  font = nullptr;
  HK_drop_text_attributes();
  HK_drop_saved_states();
}

void HK_Drawing_Context::HK_flush() {}
void HK_Drawing_Context::HK_synchronize() {}
void HK_Drawing_Context::HK_clear_bounds() {}

// The second and third arguments and the size are not used: the image is drawn with type 0, and
// the same box is passed as both source and destination arguments.
void HK_Drawing_Context::KOT_draw_image_kind_flag_size_rect(ZQ_Root *image, uint32_t, uint8_t flag, KOT_Point,
                                                            KOT_Rectangle rect) {
  const KOT_Float_Box box = {{float(rect.minimum.x), float(rect.minimum.y)},
                             {float(rect.maximum.x), float(rect.maximum.y)}};
  KOT_draw_image_data_type_highlighted_from_to(image, 0, flag, box, box);
}
void HK_Drawing_Context::HK_save_device_state_with_defaults() {}

// Pushes antialiasing and the three colours only; transform, line settings, dash and font are not
// part of a saved state. The new record's reference is given up later by HK_restore_graphics_state
// or HK_drop_saved_states.
void HK_Drawing_Context::HK_save_graphics_state() {
  HK_Device_Helper *helper = (new HK_Device_Helper)->KOF_init();
  helper->antialiasing = antialiasing;
  helper->group_count = 0;
  helper->stroke_color = HK_color_record(stroke_color);
  helper->fill_color = HK_color_record(fill_color);
  helper->text_color = HK_color_record(text_color);
  saved_states->KOF_object_array_append_element(helper);
  // The new level starts with default antialiasing but keeps the colours. This must follow the
  // save: with a default of 1 and a current 0, the record holds 0, drawing goes on with 1, and the
  // restore brings back 0.
  antialiasing = default_antialiasing;
}

void HK_Drawing_Context::HK_restore_graphics_state() {
  // A restore without a matching save changes nothing.
  if (saved_states->length == 0) return;
  auto *helper = static_cast<HK_Device_Helper *>(saved_states->elements[saved_states->length - 1]);
  antialiasing = helper->antialiasing;
  HK_set_color_record(stroke_color, helper->stroke_color);
  HK_set_color_record(fill_color, helper->fill_color);
  // Compared before text_color is overwritten, since afterwards the two would always be equal and
  // attributes of the inner colour would survive. When the colours already match, the attributes
  // are kept.
  if (!HK_color_records_equal(&helper->text_color, &HK_color_record(text_color))) HK_drop_text_attributes();
  HK_set_color_record(text_color, helper->text_color);
  // The stack is shortened before the release, so it does not count a record that has been given
  // up.
  saved_states->length -= 1;
  helper->KOF_release();
}

void HK_Drawing_Context::HK_set_stroke_color_components(HK_Color_Components c) {
  HK_set_color_record(stroke_color, HK_color_record_of_components(c));
}

void HK_Drawing_Context::HK_translate(KOG_Point) {}
void HK_Drawing_Context::HK_scale(KOG_Point) {}
void HK_Drawing_Context::HK_scale_about(KOT_Scale_Translate) {}

// Points pass through the existing transform first and g second. The inverse is recomputed at once
// so the two stay a pair.
void HK_Drawing_Context::HK_concat_transform(KOT_Affine g) {
  HK_compose_affine(g, transform);
  HK_update_inverse_transform();
}
void HK_Drawing_Context::HK_concat_path_transform(KOT_Affine g) { HK_Drawing_Context::HK_concat_transform(g); }
// Concatenates g exactly as given, so the caller must pass the map that undoes the path transform:
// after a scale by 2, a scale by 0.5 gives 0.5 * 2 = 1. The qualified call stays with this class's
// version even if a subclass overrides HK_concat_transform.
void HK_Drawing_Context::HK_set_path_undo_transform(KOT_Affine g) { HK_Drawing_Context::HK_concat_transform(g); }
void HK_Drawing_Context::HK_clip_to_bounds() {}
void HK_Drawing_Context::HK_stroke_rect(KOT_Float_Box) {}

// ---- Paths --------------------------------------------------------------------

void HK_Drawing_Context::HK_move_to(KOG_Float_Point) {}
// The path operations here do not raise path_element_count. A class that builds real paths has to
// count its elements, or the close and paint codes of a path list will be passed over.
void HK_Drawing_Context::HK_line_to(KOG_Float_Point) {}
void HK_Drawing_Context::HK_curve_to_control1_control2(KOG_Float_Point, KOG_Float_Point, KOG_Float_Point) {}
void HK_Drawing_Context::HK_arc_to_corner_to_radius(KOG_Float_Point, KOG_Float_Point, float) {}
void HK_Drawing_Context::HK_arc_center_radius_start_end_clockwise(KOG_Float_Point, float, float, float,
                                                                  uint8_t) {}
void HK_Drawing_Context::HK_add_line_segments(KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_polyline(KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *, uint8_t) {}
void HK_Drawing_Context::HK_add_colored_polyline_colors(KOG_Float_Point_Array *, KOG_Hepta_Array *) {}
void HK_Drawing_Context::HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *,
                                                                    KOG_Hepta_Array *, uint32_t,
                                                                    uint32_t) {}
void HK_Drawing_Context::HK_add_segment_pairs(KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_aligned_segments(KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *) {}
void HK_Drawing_Context::HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *, uint8_t) {}
void HK_Drawing_Context::HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *,
                                                            KOG_Hepta_Array *) {}
void HK_Drawing_Context::HK_add_band_between_and_mode(KOG_Float_Point_Array *, KOG_Float_Point_Array *,
                                                      uint8_t) {}
void HK_Drawing_Context::HK_add_segments_between_and(KOG_Float_Point_Array *, KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_finite_segments_between_and(KOG_Float_Point_Array *,
                                                            KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_add_polyline_culled(KOG_Float_Point_Array *) {}
void HK_Drawing_Context::HK_begin_path() {}
void HK_Drawing_Context::HK_close_path() {}

// Runs one paint or clip operation for a code and ignores unknown codes. Unlike the walk in
// HK_add_path_elements_points, it does not look at path_element_count first, and it clears the
// count itself only for HK_PAINT_RESET_COUNT.
void HK_Drawing_Context::HK_perform_paint_code(uint32_t code) {
  switch (code) {
    case HK_PAINT_STROKE: HK_stroke_path(); break;
    case HK_PAINT_FILL: HK_fill_path(); break;
    case HK_PAINT_EO_FILL: HK_eo_fill_path(); break;
    case HK_PAINT_FILL_AND_STROKE: HK_fill_and_stroke_path(); break;
    case HK_PAINT_EO_FILL_AND_STROKE: HK_eo_fill_and_stroke_path(); break;
    case HK_PAINT_CLIP: HK_clip_to_path(); break;
    case HK_PAINT_EO_CLIP: HK_eo_clip_to_path(); break;
    case HK_PAINT_RESET_COUNT: HK_reset_path_count(); break;
    default: break;
  }
}

void HK_Drawing_Context::HK_reset_path_count() { path_element_count = 0; }
void HK_Drawing_Context::HK_stroke_path() {}
void HK_Drawing_Context::HK_fill_path() {}
void HK_Drawing_Context::HK_eo_fill_path() {}
void HK_Drawing_Context::HK_fill_and_stroke_path() {}
// Expects four corners in drawing order; closing the path supplies the edge from the fourth back
// to the first. A null pointer draws nothing.
void HK_Drawing_Context::HK_fill_and_stroke_quad(const KOG_Float_Point *corners) {
  if (!corners) return;
  HK_begin_path();
  HK_move_to(corners[0]);
  HK_line_to(corners[1]);
  HK_line_to(corners[2]);
  HK_line_to(corners[3]);
  HK_close_path();
  HK_fill_and_stroke_path();
}
void HK_Drawing_Context::HK_eo_fill_and_stroke_path() {}
void HK_Drawing_Context::HK_clip_to_path() {}
void HK_Drawing_Context::HK_eo_clip_to_path() {}
void HK_Drawing_Context::HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
    KOT_Color_Value *, KOT_Color_Value *, uint32_t, uint32_t, KOG_Float_Point, KOG_Float_Point, float) {}
void HK_Drawing_Context::HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
    KOT_Color_Value *, KOT_Color_Value *, uint32_t, uint32_t, KOG_Float_Point, KOG_Float_Point, float, float) {}

// Codes and values advance separately: each code moves the read position by its own float count.
// With no value list, codes that need no values still run, and the first one that needs some ends
// the walk.
void HK_Drawing_Context::HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) {
  if (!codes) return;
  const float *v = values ? values->elements : nullptr;
  const uint32_t available = values ? values->length : 0;
  uint32_t at = 0;
  for (uint32_t i = 0; i < codes->length; ++i) {
    const uint32_t code = codes->elements[i];
    // Since at never passes available, the unsigned subtraction below cannot wrap. With 7 values
    // and the codes move, curve, the move takes 2, 5 remain, the curve needs 6 and the walk ends;
    // the move has already been issued.
    const uint32_t need = HK_path_code_value_count(code);
    // A list that promises more values than it holds stops here.
    if (need > available - at) return;
    // Null only when there is no value list. Then only codes needing 0 values get this far, and
    // their cases do not read p.
    const float *p = v ? v + at : nullptr;
    at += need;
    switch (code) {
      case HK_PATH_MOVE: HK_move_to({p[0], p[1]}); break;
      case HK_PATH_LINE: HK_line_to({p[0], p[1]}); break;
      // The pairs are passed in stored order. By the method's name the first is the end point and
      // the control points follow, so a list with the end point last would draw a different curve.
      case HK_PATH_CURVE: HK_curve_to_control1_control2({p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}); break;
      case HK_PATH_ARC_TO:
      case HK_PATH_ARC_TO_VARIANT: HK_arc_to_corner_to_radius({p[0], p[1]}, {p[2], p[3]}, p[4]); break;
      case HK_PATH_BEGIN: HK_begin_path(); break;
      // A close with no counted elements is skipped.
      case HK_PATH_CLOSE: if (path_element_count) HK_close_path(); break;
      case HK_PATH_ARC_CLOCKWISE:
      case HK_PATH_ARC_COUNTER_CLOCKWISE:
        // Both centre arcs share this call; only the last argument, 1 for clockwise and 0 for
        // counter-clockwise, tells them apart.
        HK_arc_center_radius_start_end_clockwise({p[0], p[1]}, p[2], p[3], p[4],
                                                 code == HK_PATH_ARC_CLOCKWISE);
        break;
      case HK_PAINT_STROKE:
        // Painting needs counted elements and then uses them up. For move, line, fill, stroke, the
        // fill sets the count to 0 and the stroke is skipped, so a list that wants both must build
        // the path twice.
        if (path_element_count) { HK_stroke_path(); path_element_count = 0; }
        break;
      case HK_PAINT_FILL:
        if (path_element_count) { HK_fill_path(); path_element_count = 0; }
        break;
      case HK_PAINT_EO_FILL:
        if (path_element_count) { HK_eo_fill_path(); path_element_count = 0; }
        break;
      // Clip codes and the combined fill-and-stroke codes have no case here and are passed over;
      // HK_perform_paint_code handles them.
      default: break;
    }
  }
}

// ---- Text -----------------------------------------------------------------------

void HK_Drawing_Context::HK_set_font(HK_Font_Interface *new_font) {
  // Compares pointers before the assignment, so setting the same font again keeps the text
  // attributes.
  if (new_font != font) HK_drop_text_attributes();
  // Stored without a retain, and the destructor does not release it, so the font must outlive its
  // use here.
  font = new_font;
}
void HK_Drawing_Context::HK_add_polyline_colors(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors) {
  // The shorter names forward to the HK_add_colored_ operations, so an override of those serves
  // both.
  HK_add_colored_polyline_colors(points, colors);
}
void HK_Drawing_Context::HK_add_polyline_colors_skip_repeat(KOG_Float_Point_Array *points, KOG_Hepta_Array *colors,
                                                            uint32_t skip, uint32_t repeat) {
  // skip and repeat arrive as the step and stride arguments, in that order.
  HK_add_colored_polyline_colors_step_stride(points, colors, skip, repeat);
}
void HK_Drawing_Context::HK_add_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes, KOG_Hepta_Array *colors) {
  HK_add_colored_bezier_nodes_colors(nodes, colors);
}
void HK_Drawing_Context::HK_set_text_position(KOG_Float_Point) {}
void HK_Drawing_Context::HK_show_text_kind_box(ZQ_Root *, uint32_t, KOG_Rect) {}
void HK_Drawing_Context::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
    ZQ_Root *, KOG_Float_Point_Array *, uint32_t, KOG_Point, KOG_Point, KOG_Rect, KOG_Rect, KOT_Affine) {}

// ---- Accessors with work --------------------------------------------------------

void HK_Drawing_Context::set_HK_default_dash(KOF_Float_Array *pattern) {
  // Changes the default pattern only; the dash in use is a separate array and stays as it is. Null
  // empties the default.
  if (pattern)
    default_dash->KOF_float_array_copy_from(pattern);
  else
    default_dash->length = 0;
}
void HK_Drawing_Context::set_HK_default_stroke_color(KOT_Color_Value *color) {
  // Only the default colour object changes, not the current stroke colour. Null is ignored, where
  // a null dash pattern clears.
  if (color) HK_set_color_record(default_stroke_color, HK_color_record(color));
}
void HK_Drawing_Context::set_HK_default_fill_color(KOT_Color_Value *color) {
  if (color) HK_set_color_record(default_fill_color, HK_color_record(color));
}
void HK_Drawing_Context::set_HK_default_text_color(KOT_Color_Value *color) {
  if (color) HK_set_color_record(default_text_color, HK_color_record(color));
}

extern "C" void HK_drawing_context_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Drawing_Context, KOT_Image_Data, {}, {})
