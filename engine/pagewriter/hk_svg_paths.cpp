// Path data, strokes, fills, clip groups and gradients of the SVG writer.
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"

#include <cmath>
#include <cstring>

namespace {

// Writes into a string's storage after reserving room; the length is set
// once when the cursor goes out of scope.
struct String_Cursor {
  // While a cursor lives, the string must not be appended to by other means: its storage could
  // move away from under p, and the destructor overwrites the length.
  KOF_String *string;
  char *p;
  String_Cursor(KOF_String *s, uint32_t room) : string(s) {
    // The room has to cover everything written through the cursor, since writing does no checks of
    // its own.
    s->KOF_ensure_capacity_for_more(room);
    p = s->characters + s->length;
  }
  ~String_Cursor() { string->length = static_cast<uint32_t>(p - string->characters); }
  void text(const char *t, size_t n) {
    std::memcpy(p, t, n);
    p += n;
  }
};

bool is_identity(const KOT_Affine &t) {
  // Differences up to 0.0001 count as none: a shift of 0.00005 is dropped, one of 0.001 is kept.
  return !(std::fabs(t.a11 - 1) > 0.0001 || std::fabs(t.a12) > 0.0001 || std::fabs(t.a21) > 0.0001 ||
           std::fabs(t.a22 - 1) > 0.0001 || std::fabs(t.tx) > 0.0001 || std::fabs(t.ty) > 0.0001);
}

// Opaque black in effect, whatever the colour type: the fill SVG draws by
// default.
bool is_opaque_black(const KOT_Color_Record &record, KOF_String_List *names) {
  char text[64];
  char *end = HK_write_svg_color(text, record, names);
  return end - text == 4 && std::memcmp(text, "#000", 4) == 0;
}

}  // namespace

extern "C" void HK_write_svg_dash_array(KOF_Float_Array *dash, KOF_String *output, uint32_t digits) {
  // With fewer than two entries no attribute is written and the line stays solid.
  if (!dash || !output || dash->length < 2) return;
  output->KOF_append_characters_length(" stroke-dasharray=\"", 19);
  for (uint32_t i = 0; i < dash->length; ++i) {
    // A fresh cursor for each entry needs room only for a blank and one number of at most 21
    // characters, however long the dash list is.
    String_Cursor c(output, 32);
    if (i) *c.p++ = ' ';
    c.p = HK_format_float_decimal(c.p, digits, dash->elements[i]);
  }
  output->KOF_append_characters_length("\"", 1);
}

void HK_Web_Representation_Device::HK_write_transform_attribute(const KOT_Affine &t) {
  if (is_identity(t)) return;
  String_Cursor c(document_text, 1024);
  c.text(" transform=\"matrix(", 19);
  // SVG's matrix() takes its numbers column by column, hence a21 before a12. A scale by 2 gives 2
  // 0 0 2 ahead of the two translation numbers.
  for (double v : {t.a11, t.a21, t.a12, t.a22}) {
    c.p = HK_format_double_decimal(c.p, 9, v);
    *c.p++ = ' ';
  }
  c.p = translation_writer(c.p, number_parameter, t.tx);
  *c.p++ = ' ';
  c.p = translation_writer(c.p, number_parameter, t.ty);
  c.text(")\"", 2);
}

void HK_Web_Representation_Device::HK_write_stroke_attributes() {
  HK_append_text(" stroke=\"", 9);
  HK_write_color(HK_color_record(stroke_color));
  HK_append_text("\"", 1);
  HK_write_stroke_line_attributes();
}

void HK_Web_Representation_Device::HK_write_stroke_line_attributes() {
  // A width of 1 is the SVG default, as is the butt cap that remains when line_cap is neither 1
  // nor 2, so neither is written.
  if (!(line_width == 1.0f)) {
    String_Cursor c(document_text, 64);
    c.text(" stroke-width=\"", 15);
    c.p = HK_format_float_decimal(c.p, 2, line_width);
    *c.p++ = '"';
  }
  if (line_cap == 2)
    HK_append_text(" stroke-linecap=\"square\"", 24);
  else if (line_cap == 1)
    HK_append_text(" stroke-linecap=\"round\"", 23);
  HK_write_svg_dash_array(dash, document_text, fraction_digits);
}

void HK_Web_Representation_Device::HK_after_paint() {
  // With no undo pending this does nothing, so paint methods can call it without testing, even
  // after an empty path.
  if (!path_undo_pending) return;
  HK_compose_affine(path_undo_transform, transform);
  // HK_stroke_path writes the inverse into the page, so it has to follow the changed transform.
  HK_update_inverse_transform();
  // Clearing the flag and the stored transform keeps the undo from being applied a second time.
  path_undo_pending = 0;
  path_undo_transform = KOT_identity_affine();
}

// ---- Path data ---------------------------------------------------------------

void HK_Web_Representation_Device::HK_begin_path() {
  // Strokes and gradients write this saved transform, so a change made while the path is built
  // does not affect them; the fill methods write the transform current at painting time.
  path_transform = transform;
  path_data->length = 0;
  path_element_count = 0;
}

void HK_Web_Representation_Device::HK_move_to(KOG_Float_Point p) {
  // A move does not raise path_element_count, so a path made only of moves paints nothing. Each
  // command ends in one blank, which the paint methods cut off again.
  String_Cursor c(path_data, 256);
  *c.p++ = 'M';
  c.p = coordinate_writer(c.p, number_parameter, p.x);
  *c.p++ = ' ';
  c.p = coordinate_writer(c.p, number_parameter, p.y);
  *c.p++ = ' ';
}

void HK_Web_Representation_Device::HK_line_to(KOG_Float_Point p) {
  String_Cursor c(path_data, 256);
  *c.p++ = 'L';
  c.p = coordinate_writer(c.p, number_parameter, p.x);
  *c.p++ = ' ';
  c.p = coordinate_writer(c.p, number_parameter, p.y);
  *c.p++ = ' ';
  ++path_element_count;
}

void HK_Web_Representation_Device::HK_curve_to_control1_control2(KOG_Float_Point c1, KOG_Float_Point c2,
                                                                 KOG_Float_Point e) {
  const KOG_Float_Point points[3] = {c1, c2, e};
  // Normally the curve joins the collected path. With segmentwise stroking it is written to the
  // page at once as an element of its own, and path_data and the element count stay as they were.
  if (!segmentwise_stroking) {
    String_Cursor c(path_data, 1024);
    *c.p++ = 'C';
    for (const KOG_Float_Point &q : points) {
      c.p = coordinate_writer(c.p, number_parameter, q.x);
      *c.p++ = ' ';
      c.p = coordinate_writer(c.p, number_parameter, q.y);
      *c.p++ = ' ';
    }
    ++path_element_count;
    return;
  }
  {
    document_text->KOF_ensure_capacity_for_more(1024 + path_data->length);
    // The whole path so far is copied in front of the curve, so its length is added to the room.
    String_Cursor c(document_text, 1024 + path_data->length);
    c.text("<path d=\"", 9);
    c.text(path_data->characters, path_data->length);
    *c.p++ = 'C';
    for (int i = 0; i < 3; ++i) {
      // Blanks go between the points here, not after them, because the attribute closes right
      // behind the last number.
      if (i) *c.p++ = ' ';
      c.p = coordinate_writer(c.p, number_parameter, points[i].x);
      *c.p++ = ' ';
      c.p = coordinate_writer(c.p, number_parameter, points[i].y);
    }
    *c.p++ = '"';
  }
  // The cursor's scope has ended, so document_text has its new length before these calls append to
  // it.
  HK_write_stroke_attributes();
  HK_write_transform_attribute(transform);
  HK_append_text(" class=\"nss\"/>", 14);
}

void HK_Web_Representation_Device::HK_close_path() {
  // The blank after Z keeps the rule that path data ends in exactly one blank to cut. Without a
  // drawn segment there is nothing to close.
  if (path_element_count) path_data->KOF_append_characters_length("Z ", 2);
}

void HK_Web_Representation_Device::HK_stroke_path() {
  if (path_element_count) {
    path_data->length -= 1;  // the trailing blank
    // Kept in a local so that the group's opening and closing parts follow the same decision; the
    // flag itself serves one stroke and is cleared below.
    const bool untransformed = stroke_in_device_space;
    if (untransformed) {
      // The stroke is drawn with the transform undone, inside a group that
      // is closed again right after it.
      HK_append_text("<g", 2);
      HK_write_transform_attribute(inverse_transform);
      HK_append_text(">\n", 2);
    }
    HK_append_text("<path d=\"", 9);
    HK_append_text(path_data->characters, path_data->length);
    HK_append_text("\"", 1);
    HK_write_stroke_attributes();
    HK_append_text(" class=\"nss\"", 12);
    // While an undo is pending the path carries an extra transform; this attribute keeps that
    // transform from altering the stroke's width.
    if (path_undo_pending) HK_append_text(" vector-effect=\"non-scaling-stroke\"", 35);
    HK_write_transform_attribute(path_transform);
    if (untransformed) {
      HK_append_text("/>\n</g>\n", 8);
      stroke_in_device_space = 0;
    } else {
      HK_append_text("/>", 2);
    }
    path_data->length = 0;
    path_element_count = 0;
  }
  // Runs for an empty path too, so that a pending undo does not carry over to the next path.
  HK_after_paint();
}

void HK_Web_Representation_Device::HK_reset_path_count() {
  // Drops the path unpainted. A path of moves alone is left in path_data until HK_begin_path
  // empties it.
  if (path_element_count) {
    path_data->length = 0;
    path_element_count = 0;
  }
  HK_after_paint();
}

void HK_Web_Representation_Device::HK_perform_paint_code(uint32_t code) {
  HK_Drawing_Context::HK_perform_paint_code(code);
}

// ---- Fills, clips and gradients -------------------------------------------------

void HK_Web_Representation_Device::HK_write_fill(bool even_odd) {
  // The test also protects the subtraction below: a counted segment guarantees a trailing blank,
  // while an empty string would make the unsigned length wrap.
  if (!path_element_count) return;
  path_data->length -= 1;
  HK_append_text("<path d=\"", 9);
  HK_append_text(path_data->characters, path_data->length);
  HK_append_text("\"", 1);
  // SVG fills with black when no fill is given, so the attribute is needed only for other colours.
  if (!is_opaque_black(HK_color_record(fill_color), color_names)) {
    HK_append_text(" fill=\"", 7);
    HK_write_color(HK_color_record(fill_color));
    HK_append_text("\"", 1);
  }
  if (even_odd) HK_append_text(" fill-rule=\"evenodd\"", 20);
  HK_write_transform_attribute(transform);
  HK_append_text("/>", 2);
  path_data->length = 0;
  path_element_count = 0;
}

void HK_Web_Representation_Device::HK_write_fill_and_stroke(bool even_odd) {
  if (path_element_count) {
    path_data->length -= 1;
    HK_append_text("<path d=\"", 9);
    HK_append_text(path_data->characters, path_data->length);
    HK_append_text("\"", 1);
    if (!is_opaque_black(HK_color_record(fill_color), color_names)) {
      HK_append_text(" fill=\"", 7);
      HK_write_color(HK_color_record(fill_color));
      HK_append_text("\"", 1);
    }
    if (even_odd) HK_append_text(" fill-rule=\"evenodd\"", 20);
    // Fill and stroke share one path element; SVG paints the fill first and the stroke over it.
    HK_write_stroke_attributes();
    if (path_undo_pending) HK_append_text(" vector-effect=\"non-scaling-stroke\"", 35);
    HK_write_transform_attribute(transform);
    HK_append_text("/>", 2);
    path_data->length = 0;
    path_element_count = 0;
  }
  HK_after_paint();
}

void HK_Web_Representation_Device::HK_write_clip(bool even_odd) {
  if (!path_element_count) return;
  // The group opened at the end of this method stays open so that later drawing is clipped; the
  // count records one more closing tag owed. A further clip nests inside it and so narrows the
  // area.
  ++open_group_count;
  path_data->length -= 1;
  // The number is raised before use and written twice, so definition and reference agree: the
  // third clip is cp3 and its group refers to #cp3.
  ++clip_count;
  char id[16];
  // No NUL is written, so the length comes from the returned end position.
  char *end = HK_format_unsigned_decimal(id, clip_count);
  const uint32_t id_length = static_cast<uint32_t>(end - id);
  HK_append_text("<defs><clipPath id=\"cp", 22);
  HK_append_text(id, id_length);
  HK_append_text("\"><path d=\"", 11);
  HK_append_text(path_data->characters, path_data->length);
  if (even_odd)
    HK_append_text("\" clip-rule=\"evenodd\"/>", 23);
  else
    HK_append_text("\"/>", 3);
  HK_append_text("</clipPath></defs><g clip-path=\"url(#cp", 39);
  HK_append_text(id, id_length);
  HK_append_text(")\">", 3);
  path_data->length = 0;
  path_element_count = 0;
}

void HK_Web_Representation_Device::HK_write_gradient(bool radial, KOT_Color_Value *start_color, KOT_Color_Value *end_color,
                                                     uint32_t rule) {
  if (!path_element_count) return;
  // Gradients count separately from clips; the gp and cp prefixes keep equal numbers from
  // clashing.
  ++gradient_count;
  char id[16];
  char *end = HK_format_unsigned_decimal(id, gradient_count);
  const uint32_t id_length = static_cast<uint32_t>(end - id);
  // The definition comes directly before the path that refers to it. Its percentages relate to the
  // bounding box of the painted path, SVG's default for gradients.
  if (radial)
    HK_append_text("<defs><radialGradient id=\"gp", 28);
  else
    HK_append_text("<defs><linearGradient id=\"gp", 28);
  HK_append_text(id, id_length);
  if (radial)
    HK_append_text("\" cx=\"50%\" cy=\"50%\" fx=\"50%\" fy=\"50%\">", 38);
  else
    HK_append_text("\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\">", 38);
  HK_append_text("<stop offset=\"0%\" style=\"stop-color:", 36);
  // A missing start or end colour counts as opaque black.
  HK_write_color(start_color ? HK_color_record(start_color) : HK_opaque_black());
  HK_append_text("\" /><stop offset=\"100%\" style=\"stop-color:", 42);
  HK_write_color(end_color ? HK_color_record(end_color) : HK_opaque_black());
  if (radial)
    HK_append_text("\" /></radialGradient></defs>", 28);
  else
    HK_append_text("\" /></linearGradient></defs>", 28);
  HK_append_text("<path d=\"", 9);
  HK_append_text(path_data->characters, path_data->length);
  HK_append_text("\" fill=\"url(#gp", 15);
  HK_append_text(id, id_length);
  HK_append_text(")\" ", 3);
  // Any rule other than 2 leaves SVG's nonzero default in force.
  if (rule == 2) HK_append_text(" fill-rule=\"evenodd\" ", 21);
  HK_write_transform_attribute(path_transform);
  HK_append_text("/>", 2);
  path_data->length = 0;
  path_element_count = 0;
}

// The eo methods differ from their partners only in passing true, which adds the even-odd rule
// attribute.
void HK_Web_Representation_Device::HK_fill_path() { HK_write_fill(false); }
void HK_Web_Representation_Device::HK_eo_fill_path() { HK_write_fill(true); }
void HK_Web_Representation_Device::HK_fill_and_stroke_path() { HK_write_fill_and_stroke(false); }
void HK_Web_Representation_Device::HK_eo_fill_and_stroke_path() { HK_write_fill_and_stroke(true); }
void HK_Web_Representation_Device::HK_clip_to_path() { HK_write_clip(false); }
void HK_Web_Representation_Device::HK_eo_clip_to_path() { HK_write_clip(true); }

// Kind, points and period are not used: the gradient runs from the top left to the bottom right of
// the path's box.
void HK_Web_Representation_Device::HK_fill_linear_gradient_end_color_rule_kind_start_end_period(
    KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t, KOG_Float_Point, KOG_Float_Point,
    float) {
  HK_write_gradient(false, start_color, end_color, rule);
}

// Here too the geometry passed in is not used; the gradient is centred on the path's box.
void HK_Web_Representation_Device::HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(
    KOT_Color_Value *start_color, KOT_Color_Value *end_color, uint32_t rule, uint32_t, KOG_Float_Point, KOG_Float_Point, float,
    float) {
  HK_write_gradient(true, start_color, end_color, rule);
}
