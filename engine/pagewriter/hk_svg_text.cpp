// Text and element replay of the SVG writer: the font state, text elements
// placed by a transform built from the current transform and the text
// matrix, and the replay of element code lists (moves, lines, curves,
// arcs, strokes and fills) into the pending path and the document.
// Every text put into markup goes through the markup escaper.
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_markup_text_escaper.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "engine/render/hk_font_interface.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"

#include <cmath>
#include <string>

namespace {

using HK_SVG_Text_Writer = HK_Web_Representation_Device;

// Turns and angles here are in radians; both the whole-turn test and the choice of an arc's large
// flag are measured against this value.
constexpr double k_svgtext_pi = 3.14159265358979323846;
// An arc whose sweep reaches this is a whole turn: callers pass 2 pi as the
// float nearest it (6.2831855), which may fall a hair either side.
constexpr double k_svgtext_turn_tolerance = 2 * k_svgtext_pi - 1.0e-6;

// Lengths are compared first, so the byte compare stays inside both strings. Neither pointer may
// be nil.
bool svgtext_same(const KOF_String *a, const KOF_String *b) {
  return a->length == b->length && std::memcmp(a->characters, b->characters, a->length) == 0;
}

// Opaque black in effect: the fill SVG uses when none is written.
bool svgtext_opaque_black(const KOT_Color_Record &record, KOF_String_List *names) {
  char text[64];
  // The test is on the written form: a colour counts as black only when the colour writer produces
  // exactly the four characters #000. The buffer is compared by length, so it needs no terminating
  // zero.
  char *end = HK_write_svg_color(text, record, names);
  return end - text == 4 && std::memcmp(text, "#000", 4) == 0;
}

// A path number and its blank.
char *svgtext_number(const HK_SVG_Text_Writer *w, char *p, float v) {
  // The number format is chosen by the device through coordinate_writer and number_parameter. The
  // writer returns the new end, and the blank after it separates the number from whatever follows.
  // The caller must already have reserved room.
  p = w->coordinate_writer(p, w->number_parameter, v);
  *p++ = ' ';
  return p;
}

}  // namespace

// ---- Fonts and text ----------------------------------------------------------------

void HK_Web_Representation_Device::HK_set_font(HK_Font_Interface *new_font) {
  // Fonts are compared by pointer, so setting the same object again does not reread its size,
  // weight or family.
  if (new_font == font) return;
  HK_Drawing_Context::HK_set_font(new_font);
  font_family->length = 0;
  if (new_font) {
    font_weight = new_font->get_KOT_weight_code();
    font_style = new_font->get_KOT_style_code();
    // Rounds halves up to a whole size: 10.5 becomes 11 and 10.4 becomes 10. The range test on the
    // next line keeps the integer cast defined; zero, negative, huge and NaN sizes all end as 0.
    const double size = std::floor(static_cast<double>(new_font->get_KOT_point_size()) + 0.5);
    font_size = size > 0 && size < 1.0e6 ? static_cast<int32_t>(size) : 0;
    new_font->KOT_append_family_name(font_family);
  } else {
    font_weight = 0;
    font_style = 0;
    font_size = 12;
  }
  // font_fallbacks must hold at least one name, since its first entry is read without a length
  // check, whether or not it is needed.
  KOF_String *first = font_fallbacks->elements[0];
  // With no font, or a font that appends no name, the first fallback is copied in as the family.
  if (!new_font || font_family->length == 0) {
    font_family->length = 0;
    font_family->KOF_append_characters_length(first->characters, first->length);
  }
  // Remembers that the family is the first fallback, which lets each text element leave out its
  // font-family style.
  default_font_family = svgtext_same(font_family, first) ? 1 : 0;
}

void HK_Web_Representation_Device::HK_set_text_position(KOG_Float_Point position) { text_position = position; }

// Writes one complete text element, adding only those attributes that differ from what applies
// without them. Position comes solely from text_transform: the outline method fills it before
// calling here, and with an empty one no transform is written. The kind and the box are not read.
void HK_Web_Representation_Device::HK_show_text_kind_box(ZQ_Root *text, uint32_t, KOG_Rect) {
  // The number passed with a literal is its length without the terminating zero, here 17. Changing
  // a literal means recounting it.
  HK_append_text("<text class=\"nst\"", 17);
  if (!default_font_family) {
    HK_append_text(" style=\"font-family:", 20);
    HK_append_escaped(font_family->characters, font_family->length);
    HK_append_text(";\"", 2);
  }
  switch (font_weight) {
    case 3: HK_append_text(" font-weight=\"lighter\"", 22); break;
    case 2: HK_append_text(" font-weight=\"bolder\"", 21); break;
    case 1: HK_append_text(" font-weight=\"bold\"", 19); break;
    default: break;
  }
  if (font_style == 2)
    HK_append_text(" font-style=\"oblique\"", 21);
  else if (font_style == 1)
    HK_append_text(" font-style=\"italic\"", 20);
  {
    // The cursor lives only in this block, so it is gone before the next direct append to the same
    // document text.
    HK_SVG_Cursor c(document_text, 64);
    c.literal(" font-size=\"");
    c.p = HK_format_unsigned_decimal(c.p, static_cast<uint32_t>(font_size > 0 ? font_size : 0));
    *c.p++ = '"';
  }
  const KOT_Color_Record color = HK_color_record(text_color);
  if (!svgtext_opaque_black(color, color_names)) {
    HK_append_text(" fill=\"", 7);
    HK_write_color(color);
    HK_append_text("\"", 1);
  }
  if (text_transform->length) {
    HK_append_text(" transform=\"", 12);
    HK_append_text(text_transform->characters, text_transform->length);
    HK_append_text("\"", 1);
  }
  HK_append_text(">", 1);
  // The text object's own type decides how it is read; a kind code that
  // does not match it is not trusted.
  if (auto *bytes = dynamic_cast<KOF_String *>(text)) {
    HK_append_escaped(bytes->characters, bytes->length);
  } else if (auto *wide = dynamic_cast<KOF_Widestring *>(text)) {
    // The converted text is held in a local so that its bytes stay alive during the append. An
    // object that is neither string type, or nil, leaves the element empty.
    const std::string utf8 = wide->KOF_utf8_value();
    HK_append_escaped(utf8.data(), static_cast<uint32_t>(utf8.size()));
  }
  HK_append_text("</text>", 7);
}

// Combines the text matrix m with the current transform t, m applied first, and leaves the result
// in text_transform for the text element. The second column is negated because SVG glyphs grow
// downwards. With both matrices identity, origin (10, 20) and integer_scale 2, the scale parts are
// 2 and -2 and the translation is 10, 20: the scale enlarges the glyphs but does not move them.
void HK_Web_Representation_Device::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
    ZQ_Root *text, KOG_Float_Point_Array *, uint32_t kind, KOG_Point origin, KOG_Point, KOG_Rect bounds_box,
    KOG_Rect, KOT_Affine m) {
  const double s = integer_scale ? integer_scale : 1;
  const KOT_Affine &t = transform;
  const double p11 = t.a11 * m.a11 + t.a12 * m.a21, p12 = t.a11 * m.a12 + t.a12 * m.a22;
  const double p21 = t.a21 * m.a11 + t.a22 * m.a21, p22 = t.a21 * m.a12 + t.a22 * m.a22;
  const double x0 = m.a11 * origin.x + m.a12 * origin.y + m.tx, y0 = m.a21 * origin.x + m.a22 * origin.y + m.ty;
  const double e = t.a11 * x0 + t.a12 * y0 + t.tx, f = t.a21 * x0 + t.a22 * y0 + t.ty;
  text_transform->length = 0;
  {
    HK_SVG_Cursor c(text_transform, 512);
    c.literal("matrix(");
    for (double v : {s * p11, s * p21, -s * p12, -s * p22}) {
      c.p = HK_format_double_decimal(c.p, 9, v);
      *c.p++ = ' ';
    }
    c.p = translation_writer(c.p, number_parameter, e);
    *c.p++ = ' ';
    c.p = translation_writer(c.p, number_parameter, f);
    *c.p++ = ')';
  }
  HK_show_text_kind_box(text, kind, bounds_box);
  // Cleared again so that a later text shown directly does not inherit this placement.
  text_transform->length = 0;
}

// ---- Element replay ------------------------------------------------------------------

void HK_Web_Representation_Device::HK_add_path_elements_points(KOF_Unsigned_Array *codes, KOF_Float_Array *values) {
  // The pending path lives in the device, not in this call, so one call may begin a path and a
  // later one extend or paint it. With nil values, codes that need no values still run.
  if (!codes || codes->length == 0) return;
  const float *v = values ? values->elements : nullptr;
  const uint32_t available = values ? values->length : 0;
  uint32_t at = 0;
  for (uint32_t i = 0; i < codes->length; ++i) {
    const uint32_t code = codes->elements[i];
    const uint32_t need = HK_path_code_value_count(code);
    // at never exceeds available, so the subtraction cannot wrap, whereas adding need to at could.
    // With 1 value left, a code that needs 2 stops here.
    if (need > available - at) return;  // a code whose values are not all there ends the replay
    const float *q = v + at;
    at += need;
    switch (code) {
      case HK_PATH_MOVE:
      case HK_PATH_LINE: {
        HK_SVG_Cursor c(path_data, 1024);
        *c.p++ = code == HK_PATH_MOVE ? 'M' : 'L';
        c.p = svgtext_number(this, c.p, q[0]);
        c.p = svgtext_number(this, c.p, q[1]);
        // Only drawn segments are counted. A path made of moves alone stays at 0, so closing or
        // painting it writes nothing.
        if (code == HK_PATH_LINE) ++path_element_count;
        break;
      }
      case HK_PATH_CURVE: {
        HK_SVG_Cursor c(path_data, 1024);
        *c.p++ = 'C';
        for (int k = 0; k < 6; ++k) c.p = svgtext_number(this, c.p, q[k]);
        ++path_element_count;
        break;
      }
      case HK_PATH_ARC_TO:
      case HK_PATH_ARC_TO_VARIANT: {
        HK_SVG_Cursor c(path_data, 1024);
        *c.p++ = 'A';
        // The fifth value serves as both radii and the third and fourth are the end point; the
        // first two are not written. The large flag is fixed at 0, so the shorter arc is drawn,
        // and the variant code only turns the sweep flag on.
        c.p = svgtext_number(this, c.p, q[4]);
        c.p = svgtext_number(this, c.p, q[4]);
        c.literal("0 0 ");
        *c.p++ = code == HK_PATH_ARC_TO_VARIANT ? '1' : '0';
        *c.p++ = ' ';
        c.p = svgtext_number(this, c.p, q[2]);
        c.p = svgtext_number(this, c.p, q[3]);
        ++path_element_count;
        break;
      }
      case HK_PATH_BEGIN:
        // Beginning a path discards any pending one that was not painted.
        path_transform = transform;
        path_data->length = 0;
        path_element_count = 0;
        break;
      case HK_PATH_CLOSE:
        if (path_element_count) path_data->KOF_append_characters_length("Z ", 2);
        break;
      case HK_PATH_ARC_CLOCKWISE:
      case HK_PATH_ARC_COUNTER_CLOCKWISE: {
        const float cx = q[0], cy = q[1], r = q[2], start = q[3], end = q[4];
        const bool increasing = code == HK_PATH_ARC_COUNTER_CLOCKWISE;
        // The arc's values were already counted in at, so the codes after it still read their own
        // values.
        if (r < 0) break;  // a negative radius drops its arc
        // Measured in the direction of drawing. Counter-clockwise from 0 to 6.2831855 gives
        // 6.2831855, above the tolerance of about 6.2831843, so it is a whole turn.
        const double sweep = increasing ? double(end) - double(start) : double(start) - double(end);
        HK_SVG_Cursor c(path_data, 1024);
        if (sweep >= k_svgtext_turn_tolerance) {
          // A whole turn: SVG draws nothing for an arc that ends where it
          // starts, so the circle goes as two half turns, through the point
          // opposite its start and back.
          const double sx = cx + r * std::cos(start), sy = cy + r * std::sin(start);
          // SVG path data must start with a move, so an empty path gets one here; otherwise the
          // half turns go on from the current point.
          if (!path_data->length) {
            *c.p++ = 'M';
            c.p = svgtext_number(this, c.p, float(sx));
            c.p = svgtext_number(this, c.p, float(sy));
          }
          // The opposite point is the start mirrored through the centre: centre x 10 and radius 5
          // from angle 0 start at x 15, pass through x 5 and return to 15.
          const float half[2][2] = {{float(2 * cx - sx), float(2 * cy - sy)}, {float(sx), float(sy)}};
          for (const auto &point : half) {
            *c.p++ = 'A';
            c.p = svgtext_number(this, c.p, r);
            c.p = svgtext_number(this, c.p, r);
            c.literal("0 0 ");
            *c.p++ = increasing ? '1' : '0';
            *c.p++ = ' ';
            c.p = svgtext_number(this, c.p, point[0]);
            c.p = svgtext_number(this, c.p, point[1]);
          }
          ++path_element_count;
          break;
        }
        const float ex = cx + r * std::cos(end);
        const float ey = cy + r * std::sin(end);
        bool large;
        // When the end angle lies behind the start, the arc wraps past a whole turn, so a small
        // difference means a large arc. Counter-clockwise from 5 to 1 differs by 4, more than pi,
        // and sweeps only about 2.28: not large. From 1 to 0.5 it sweeps about 5.78: large.
        if (increasing)
          large = start < end ? end - start > k_svgtext_pi : start - end < k_svgtext_pi;
        else
          large = start >= end ? start - end > k_svgtext_pi : end - start < k_svgtext_pi;
        *c.p++ = 'A';
        c.p = svgtext_number(this, c.p, r);
        c.p = svgtext_number(this, c.p, r);
        c.literal("0 ");
        *c.p++ = large ? '1' : '0';
        *c.p++ = ' ';
        *c.p++ = increasing ? '1' : '0';
        *c.p++ = ' ';
        c.p = svgtext_number(this, c.p, ex);
        c.p = svgtext_number(this, c.p, ey);
        ++path_element_count;
        break;
      }
      case HK_PAINT_STROKE:
      case HK_PAINT_FILL:
      case HK_PAINT_EO_FILL: {
        // Leaves without clearing, so moves already pending stay in the path.
        if (!path_element_count) break;
        HK_append_text("<path d=\"", 9);
        HK_append_text(path_data->characters, path_data->length);
        HK_append_text("\"", 1);
        if (code == HK_PAINT_STROKE) {
          HK_write_stroke_attributes();
          HK_append_text(" class=\"nss\"/>\n", 15);
        } else {
          // Filled in the fill colour, as the cairo context fills it.
          HK_append_text(" stroke = \"none\" stroke-width = \"0.0\" fill = \"", 46);
          const KOT_Color_Record fill = HK_color_record(fill_color);
          // The fill attribute is already open here, so black has to be named, unlike in text
          // elements, which leave it out.
          if (svgtext_opaque_black(fill, color_names))
            HK_append_text("black", 5);
          else
            HK_write_color(fill);
          if (code == HK_PAINT_EO_FILL)
            HK_append_text("\" fill-rule=\"evenodd\"/>\n", 24);
          else
            HK_append_text("\"/>\n", 4);
        }
        // Painting uses the path up. A second paint code straight after finds no elements and
        // writes nothing, so filling and stroking one shape needs its path codes twice.
        path_data->length = 0;
        path_element_count = 0;
        break;
      }
      default:
        break;
    }
  }
}
