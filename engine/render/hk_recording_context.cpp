/*
 * Turns drawing calls into lines of text in recorded_calls, so that a drawing sequence can be
 * compared as a string. State setters mostly run the base class first and then note the call,
 * which keeps the inherited state current. Path methods draw nothing: they note their arguments
 * and advance path_element_count, which decides whether a later close, paint or clip is noted.
 * Text reaches the string through HK_note, directly or by way of HK_note_paint.
 */
#include "engine/render/hk_recording_context.h"

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_c_locale.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

HK_Recording_Context *HK_Recording_Context::KOF_init() {
  HK_Drawing_Context::KOF_init();
  // A repeated init keeps the string and what it has recorded so far.
  if (!recorded_calls) recorded_calls = (new KOF_String)->KOF_init_with_capacity(256);
  return this;
}

HK_Recording_Context::~HK_Recording_Context() { ZQ_RELEASE(recorded_calls); }

// Only the length is reset, so a pointer obtained from get_HK_recorded_calls stays valid and sees
// the emptied string.
void HK_Recording_Context::HK_clear_recorded_calls() { recorded_calls->length = 0; }

// Formats one line and appends it with its newline. The %g used by callers keeps six significant
// digits, so 0.1234567 is recorded as 0.123457 and smaller differences do not show.
void HK_Recording_Context::HK_note(const char *format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  int n;
  {
    // The C locale keeps the decimal point a point.
    KOF_C_Locale_Scope c_locale;
    n = std::vsnprintf(line, sizeof line - 1, format, args);
  }
  va_end(args);
  // A formatting error records nothing.
  if (n < 0) return;
  // vsnprintf returns the length the full text would have had, so a long line is cut to the 510
  // characters that were really written. The newline then replaces the terminating zero and still
  // fits, which is why the append takes an explicit length.
  uint32_t length = n < static_cast<int>(sizeof line - 1) ? static_cast<uint32_t>(n) : sizeof line - 2;
  line[length++] = '\n';
  recorded_calls->KOF_append_characters_length(line, length);
}

// Resetting the count means a second paint without new elements leaves no line: after line_to,
// stroke_path and fill_path, only the stroke is recorded. Clips pass through here too and empty
// the path in the same way.
void HK_Recording_Context::HK_note_paint(const char *name) {
  if (!path_element_count) return;
  HK_note("%s", name);
  path_element_count = 0;
}

void HK_Recording_Context::HK_begin_page() { HK_note("begin_page"); }
void HK_Recording_Context::HK_end_page() { HK_note("end_page"); }
void HK_Recording_Context::HK_set_antialiasing(uint8_t flag) {
  HK_Drawing_Context::HK_set_antialiasing(flag);
  HK_note("set_antialiasing %u", flag);
}
void HK_Recording_Context::HK_set_line_cap(uint32_t cap) {
  HK_Drawing_Context::HK_set_line_cap(cap);
  HK_note("set_line_cap %u", cap);
}
void HK_Recording_Context::HK_set_line_join(uint32_t join) {
  HK_Drawing_Context::HK_set_line_join(join);
  HK_note("set_line_join %u", join);
}
void HK_Recording_Context::HK_set_line_width(float width) {
  HK_Drawing_Context::HK_set_line_width(width);
  HK_note("set_line_width %g", width);
}
void HK_Recording_Context::HK_set_miter_limit(float limit) {
  HK_Drawing_Context::HK_set_miter_limit(limit);
  HK_note("set_miter_limit %g", limit);
}
void HK_Recording_Context::HK_set_stroke_color(KOT_Color_Value *color) {
  HK_Drawing_Context::HK_set_stroke_color(color);
  // Reads the colour back from the field after the base call, so the line shows what the context
  // stored rather than the argument.
  const KOT_Color_Record &r = HK_color_record(stroke_color);
  HK_note("set_stroke_color %u %g %g %g %g", r.type, r.component_1, r.component_2, r.component_3,
          r.component_4);
}
void HK_Recording_Context::HK_set_fill_color(KOT_Color_Value *color) {
  HK_Drawing_Context::HK_set_fill_color(color);
  const KOT_Color_Record &r = HK_color_record(fill_color);
  HK_note("set_fill_color %u %g %g %g %g", r.type, r.component_1, r.component_2, r.component_3,
          r.component_4);
}
void HK_Recording_Context::HK_set_line_dash_phase(KOF_Float_Array *pattern, float phase) {
  HK_Drawing_Context::HK_set_line_dash_phase(pattern, phase);
  // Notes the number of entries in the stored pattern, not their lengths; two patterns of equal
  // size and phase give the same line.
  HK_note("set_line_dash %u %g", dash->length, phase);
}
void HK_Recording_Context::HK_reset_graphics_state() {
  HK_Drawing_Context::HK_reset_graphics_state();
  path_element_count = 0;
  HK_note("reset_graphics_state");
}
void HK_Recording_Context::HK_clear_bounds() { HK_note("clear_bounds"); }
// The colours, rule and period are left out of the line, so a comparison cannot tell gradients
// apart by them. The path count is not touched.
void HK_Recording_Context::HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
    KOT_Color_Value *, KOT_Color_Value *, uint32_t, uint32_t kind, KOG_Float_Point start, KOG_Float_Point end, float) {
  HK_note("linear %u %g %g %g %g", kind, start.x, start.y, end.x, end.y);
}
// Leaves out the end centre as well as the colours, rule and period.
void HK_Recording_Context::HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
    KOT_Color_Value *, KOT_Color_Value *, uint32_t, uint32_t kind, KOG_Float_Point center, KOG_Float_Point, float radius,
    float) {
  HK_note("radial %u %g %g %g", kind, center.x, center.y, radius);
}
void HK_Recording_Context::HK_save_graphics_state() {
  HK_Drawing_Context::HK_save_graphics_state();
  HK_note("save");
}
void HK_Recording_Context::HK_restore_graphics_state() {
  HK_Drawing_Context::HK_restore_graphics_state();
  HK_note("restore");
}
// Updates the matrix here instead of calling the base method. The inverse is derived from
// transform, so it has to be refreshed after the change or the two would disagree; HK_scale
// follows the same order.
void HK_Recording_Context::HK_translate(KOG_Point d) {
  KOT_Affine t{1, 0, 0, 1, d.x, d.y};
  HK_compose_affine(t, transform);
  HK_update_inverse_transform();
  HK_note("translate %g %g", d.x, d.y);
}
void HK_Recording_Context::HK_scale(KOG_Point f) {
  KOT_Affine s{f.x, 0, 0, f.y, 0, 0};
  HK_compose_affine(s, transform);
  HK_update_inverse_transform();
  HK_note("scale %g %g", f.x, f.y);
}
void HK_Recording_Context::HK_concat_transform(KOT_Affine g) {
  HK_Drawing_Context::HK_concat_transform(g);
  HK_note("concat %g %g %g %g %g %g", g.a11, g.a12, g.a21, g.a22, g.tx, g.ty);
}
void HK_Recording_Context::HK_clip_to_bounds() { HK_note("clip_to_bounds"); }
// Notes the two corners, not a corner and a size, and adds nothing to the path.
void HK_Recording_Context::HK_stroke_rect(KOT_Float_Box b) {
  HK_note("stroke_rect %g %g %g %g", b.minimum.x, b.minimum.y, b.maximum.x, b.maximum.y);
}
// Not counted as an element: a path made of moves alone is still empty, and painting it leaves no
// line.
void HK_Recording_Context::HK_move_to(KOG_Float_Point p) { HK_note("move_to %g %g", p.x, p.y); }
void HK_Recording_Context::HK_line_to(KOG_Float_Point p) {
  ++path_element_count;
  HK_note("line_to %g %g", p.x, p.y);
}
void HK_Recording_Context::HK_curve_to_control1_control2(KOG_Float_Point c1, KOG_Float_Point c2,
                                                         KOG_Float_Point e) {
  ++path_element_count;
  HK_note("curve_to %g %g %g %g %g %g", c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}
void HK_Recording_Context::HK_arc_to_corner_to_radius(KOG_Float_Point c, KOG_Float_Point t, float r) {
  ++path_element_count;
  HK_note("arc_to %g %g %g %g %g", c.x, c.y, t.x, t.y, r);
}
void HK_Recording_Context::HK_arc_center_radius_start_end_clockwise(KOG_Float_Point c, float r, float s,
                                                                    float e, uint8_t clockwise) {
  ++path_element_count;
  HK_note("arc %g %g %g %g %g %s", c.x, c.y, r, s, e, clockwise ? "cw" : "ccw");
}
// Counts one element per point, where HK_add_polyline counts the steps between points: 4 points
// add 4 here and 3 there. A null array is noted as 0 points.
void HK_Recording_Context::HK_add_line_segments(KOG_Float_Point_Array *points) {
  uint32_t n = points ? points->count : 0;
  if (n) path_element_count += n;
  HK_note("add_line_segments %u", n);
}
void HK_Recording_Context::HK_add_polyline(KOG_Float_Point_Array *points) {
  uint32_t n = points ? points->count : 0;
  // The test also keeps n - 1 from wrapping round for an empty array.
  if (n > 1) path_element_count += n - 1;
  HK_note("add_polyline %u", n);
}
void HK_Recording_Context::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  uint32_t n = nodes ? nodes->count : 0;
  if (n > 1) path_element_count += n - 1;
  HK_note("add_bezier_nodes %u", n);
}
// A node is a gap when its second point has a coordinate that is not finite; its other points are
// not looked at.
void HK_Recording_Context::HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes, uint8_t mode) {
  const uint32_t n = nodes ? nodes->count : 0;
  uint32_t finite = 0, pieces = 0, run = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Float_Point p = nodes->elements[i].second;
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
      ++finite;
      // A piece is counted when its run reaches two nodes, so a lone node between gaps makes none.
      // Two finite nodes, a gap, one finite node, a gap and two more give 2 pieces.
      if (++run == 2) ++pieces;
    } else {
      run = 0;
    }
  }
  // Mode 0 joins across the gaps, so the same nodes make 1 piece. The element count grows by
  // finite - 1 in either mode, here 4.
  if (mode == 0) pieces = finite > 1 ? 1 : 0;
  if (finite > 1) path_element_count += finite - 1;
  HK_note("add_bezier_nodes_with_gaps %u %u", static_cast<unsigned>(mode), pieces);
}
void HK_Recording_Context::HK_begin_path() {
  path_element_count = 0;
  HK_note("begin_path");
}
// Closing an empty path leaves no line, and closing adds no element.
void HK_Recording_Context::HK_close_path() {
  if (path_element_count) HK_note("close_path");
}
// Has the same effect on the count as HK_begin_path; only the recorded line differs.
void HK_Recording_Context::HK_reset_path_count() {
  path_element_count = 0;
  HK_note("reset_path_count");
}
void HK_Recording_Context::HK_stroke_path() { HK_note_paint("stroke_path"); }
void HK_Recording_Context::HK_fill_path() { HK_note_paint("fill_path"); }
void HK_Recording_Context::HK_eo_fill_path() { HK_note_paint("eo_fill_path"); }
void HK_Recording_Context::HK_fill_and_stroke_path() { HK_note_paint("fill_and_stroke_path"); }
void HK_Recording_Context::HK_eo_fill_and_stroke_path() { HK_note_paint("eo_fill_and_stroke_path"); }
void HK_Recording_Context::HK_clip_to_path() { HK_note_paint("clip_to_path"); }
void HK_Recording_Context::HK_eo_clip_to_path() { HK_note_paint("eo_clip_to_path"); }
void HK_Recording_Context::HK_set_font(HK_Font_Interface *new_font) {
  HK_Drawing_Context::HK_set_font(new_font);
  // Notes whether a font was given, not which one.
  HK_note("set_font %s", new_font ? "font" : "none");
}
void HK_Recording_Context::HK_set_text_position(KOG_Float_Point p) {
  text_position = p;
  HK_note("set_text_position %g %g", p.x, p.y);
}

ZQ_DEFINE_CLASS(HK_Recording_Context, HK_Drawing_Context, {}, {})
