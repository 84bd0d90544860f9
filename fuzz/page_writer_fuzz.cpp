// Fuzzes the SVG page writer and the PDF device with the same drawing:
// point and colour arrays (floats by their bit patterns, so NaN,
// infinities and 1e30 come too), Bézier nodes, element code lists, text,
// image bytes of every data type and view frames. The SVG text must parse
// as XML, and the PDF device's cairo context must still draw at the end:
// coordinates past cairo's range get the device's bound, not a cairo error.
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_view.h"

#include <cairo.h>
#include <expat.h>

#include <cstdlib>
#include <cstring>

namespace {

// Turns the raw input into the bytes, numbers and points that the drawing steps ask for, in the
// order they ask. Reading never fails: past the end byte() answers 0, so an operation cut short
// still gets all its arguments and a count read there is 0. Only more() tells that the input is
// used up, and page_fuzz_draw asks it between operations, not within one.
struct Page_Fuzz_Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Packs four bytes, the first one highest, and lets the low bits choose the sort of value. An
  // odd pattern gives a whole number from 0 to 127: bytes 00 00 00 15 in hex make 21, 21 >> 1 is
  // 10, so the result is 10. A pattern ending in binary 010 gives 1e30. The others are kept as
  // float bits, so 7F 80 00 00 is infinity, and spent input gives 0.
  float number() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    if (bits & 1) return static_cast<float>(static_cast<int32_t>(bits >> 1) % 128);
    if ((bits & 6) == 2) return 1e30f;
    float value;
    // Copying the bytes keeps the exact pattern, NaN included, where a conversion from the integer
    // would change the value.
    std::memcpy(&value, &bits, 4);
    return value;
  }
  // Braces evaluate from left to right, so the first member takes the first four bytes on every
  // compiler.
  KOG_Float_Point point() { return {number(), number()}; }
};

// Reads a count byte and then 0 to 11 points of eight bytes each, which fit the capacity of 16.
// Empty and one-point arrays are ordinary results. The caller owns the array and must release it.
KOG_Float_Point_Array *page_fuzz_points(Page_Fuzz_Reader &r) {
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(16);
  a->count = 0;
  for (uint8_t n = r.byte() % 12; n > 0; --n) KOG_float_point_array_append(a, r.point());
  return a;
}

// Decodes one operation per round and applies it to whichever device it was given. Operations keep
// their effect on the context, so a transform or line width set in one round can shape later ones.
// The cap of 64 rounds bounds the work for long inputs.
void page_fuzz_draw(HK_Drawing_Context *c, Page_Fuzz_Reader &r) {
  // Null for the PDF device, which turns the embedded view operation off there.
  auto *svg = dynamic_cast<HK_Web_Representation_Device *>(c);
  for (int steps = 0; r.more() && steps < 64; ++steps) {
    const uint8_t op = r.byte() % 12;
    switch (op) {
      case 0: {
        KOG_Float_Point_Array *a = page_fuzz_points(r);
        c->HK_begin_path();
        switch (r.byte() % 5) {
          case 0: c->HK_add_polyline(a); break;
          case 1: c->HK_add_polyline_with_gaps_mode(a, r.byte() & 1); break;
          case 2: c->HK_add_segment_pairs(a); break;
          case 3: c->HK_add_line_segments(a); break;
          default: c->HK_add_polyline_culled(a); break;
        }
        c->HK_stroke_path();
        a->KOF_release();
        break;
      }
      case 1: {
        // Both arrays are read before the choice, so every choice uses up the same points, even
        // the last one, which leaves b aside.
        KOG_Float_Point_Array *a = page_fuzz_points(r), *b = page_fuzz_points(r);
        const uint8_t which = r.byte() % 4;
        if (which == 0) c->HK_add_segments_between_and(a, b);
        else if (which == 1) c->HK_add_finite_segments_between_and(a, b);
        else if (which == 2) c->HK_add_band_between_and_mode(a, b, r.byte() & 1);
        else c->HK_add_aligned_segments(a);
        c->HK_stroke_path();
        a->KOF_release();
        b->KOF_release();
        break;
      }
      case 2: {
        KOG_Float_Point_Array *a = page_fuzz_points(r);
        auto *colors = (new KOG_Hepta_Array)->KOF_init_with_capacity(8);
        colors->count = 0;
        // The 0 to 5 colours are counted apart from the 0 to 11 points, so there can be fewer
        // colours than points, or none. Step and stride below run from 0 to 2, zero included.
        for (uint8_t n = r.byte() % 6; n > 0; --n)
          KOG_hepta_array_append(colors, KOG_Color_Record{r.byte() % 4u, r.number(), r.number(), r.number(),
                                                          r.number(), r.number(), 0});
        if (r.byte() & 1)
          c->HK_add_colored_polyline_colors(a, colors);
        else
          c->HK_add_colored_polyline_colors_step_stride(a, colors, r.byte() % 3, r.byte() % 3);
        colors->KOF_release();
        a->KOF_release();
        break;
      }
      case 3: {
        auto *nodes = (new KOG_Float_Bezier_Segment_Array)->KOF_init_with_capacity(8);
        nodes->count = 0;
        for (uint8_t n = r.byte() % 6; n > 0; --n)
          KOG_float_bezier_segment_array_append(nodes, KOG_Float_Bezier_Segment{r.point(), r.point(), r.point()});
        c->HK_begin_path();
        const uint8_t which = r.byte() % 3;
        if (which == 0) c->HK_add_bezier_nodes(nodes);
        else if (which == 1) c->HK_add_bezier_nodes_with_gaps_mode(nodes, r.byte() & 1);
        else c->HK_add_colored_bezier_nodes_colors(nodes, nullptr);
        c->HK_stroke_path();
        nodes->KOF_release();
        break;
      }
      case 4: {
        auto *codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
        auto *values = (new KOF_Float_Array)->KOF_init_with_capacity(16);
        for (uint8_t n = r.byte() % 8; n > 0; --n) {
          const uint8_t k = r.byte();
          // Bytes below 200 give codes 0 to 9, the others 1001 to 1003: 57 becomes 7, and 200
          // becomes 1003 because 200 % 3 is 2.
          KOF_unsigned_array_append(codes, k < 200 ? k % 10 : 1001 + k % 3);
        }
        // The number of values does not follow from the codes, so the list may hold too few or too
        // many for them.
        for (uint8_t n = r.byte() % 24; n > 0; --n) KOF_float_array_append(values, r.number());
        c->HK_add_path_elements_points(codes, values);
        codes->KOF_release();
        values->KOF_release();
        break;
      }
      case 5: {
        char text[8];
        const uint8_t n = r.byte() % 8;
        // At most seven bytes go into the eight, with no terminator; the length passed on marks
        // the end. Zero bytes and broken UTF-8 are possible, and the SVG must stay well-formed
        // with them.
        for (uint8_t i = 0; i < n; ++i) text[i] = static_cast<char>(r.byte());
        KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
        s->KOF_append_characters_length(text, n);
        c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
            s, nullptr, 4, KOG_Point{r.number(), r.number()}, KOG_Point{}, KOG_Rect{}, KOG_Rect{},
            KOT_Affine{r.number(), r.number(), r.number(), r.number(), r.number(), r.number()});
        s->KOF_release();
        break;
      }
      case 6: {
        const int32_t type = r.byte() % 8;
        const uint8_t n = r.byte();
        // The extra byte keeps the capacity above zero when n is 0. The content is arbitrary, so
        // it seldom matches the type, which the image and the draw call share.
        auto *bytes = (new KOF_Bytes)->KOF_init_with_capacity(n + 1u);
        for (uint8_t i = 0; i < n; ++i) KOF_bytes_append(bytes, r.byte());
        auto *image = (new KOI_Image)->KOI_init_with_bytes_type(bytes, type);
        c->KOT_draw_image_data_type_operation_size_alpha_transform(
            image, uint32_t(type), 2, KOT_Float_Point{r.number(), r.number()}, r.number(),
            KOT_Affine{r.number(), 0, 0, r.number(), r.number(), r.number()});
        image->KOF_release();
        bytes->KOF_release();
        break;
      }
      case 7:
        c->HK_concat_transform({r.number(), r.number(), r.number(), r.number(), r.number(), r.number()});
        break;
      case 8: c->HK_set_line_width(r.number()); break;
      case 9: c->set_HK_segmentwise_stroking(r.byte() & 1); break;
      case 10:
        // The view's bytes are read only for the SVG device. The PDF run goes on at the same place
        // and takes them as further operations, so the two drawings match only up to the first
        // such step.
        if (svg) {
          KOI_View *view = (new KOI_View)->KOI_init_with_frame({{r.number(), r.number()}, {r.number(), r.number()}});
          const uint32_t kind = r.byte() % 6;
          svg->set_HK_served_page(r.byte() & 1);
          svg->KOT_begin_embedded_view_kind_color_frame_bounds(view, kind, nullptr, view->get_KOI_frame(),
                                                              {{0, 0}, {r.number(), r.number()}});
          // Takes the same view and kind as the begin call, and comes before the view is released.
          svg->KOT_end_embedded_view_kind(view, kind);
          view->KOF_release();
        }
        break;
      default: c->HK_reset_graphics_state(); break;
    }
  }
}

}  // namespace

// Draws the input twice, on a fresh device each time, so no state passes from one run to the
// other. Empty input still makes a page on both and passes through both checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  auto *svg = (new HK_Web_Representation_Device)->KOF_init();
  svg->bounds = {{0, 0}, {64, 48}};
  svg->HK_reset_graphics_state();
  svg->HK_begin_page();
  Page_Fuzz_Reader r{data, size};
  page_fuzz_draw(svg, r);
  // The page is ended before its text is taken, since the parser below needs the complete
  // document.
  svg->HK_end_page();
  KOF_String *text = svg->get_HK_representation();
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The final 1 marks this as the last piece of text, so expat also reports elements left open at
  // the end.
  const bool parsed = XML_Parse(parser, text->characters, static_cast<int>(text->length), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!parsed) std::abort();
  svg->KOF_release();

  auto *pdf = (new HK_PDF_Device)->KOF_init();
  pdf->bounds = {{0, 0}, {64, 48}};
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  // A new reader starts again at the first byte; the one above has already moved on.
  Page_Fuzz_Reader again{data, size};
  page_fuzz_draw(pdf, again);
  // A cairo context keeps its first error, so one look after all the drawing finds a failure from
  // any step. It is done while the page is still open, before the device is closed.
  if (cairo_status(pdf->get_HK_cg_context()) != CAIRO_STATUS_SUCCESS) std::abort();
  pdf->HK_end_page();
  pdf->HK_close_device();
  pdf->KOF_release();
  return 0;
}
