// Timed comparisons of the page outputs, each pair in the same run:
//  1. A one-million-point polyline through the SVG writer against cairo's
//     SVG surface drawing the same; target: at least 2x cairo's throughput.
//  2. 100,000 segments, each in its own colour, the same way; same target.
//  3. A 1000 x 1000 image through the SVG writer (PNG data URI) against
//     cairo's SVG surface embedding the same image; same target.
//  4. The PDF device drawing the million-point polyline against a direct
//     cairo PDF surface; target: within 1.1x of it.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "bench/engine/engine_bench_support.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/collections/kof_string.h"
#include "platform/graphics/zqp_graphics.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using engine_bench::best_seconds;

// Runs four output comparisons, each giving best_seconds one lambda for the project's device and
// one for cairo. The lambdas create, draw, finish and release their device or surface, so set-up
// and closing count towards the time, while the input is made beforehand. cairo's output goes
// through this callback into a string in memory, which keeps file writing out of its time. main
// shares one million-point array between the polyline and PDF tests; the colour and image tests
// make and release their own input.
cairo_status_t page_bench_to_string(void *closure, const unsigned char *data, unsigned int length) {
  static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Lays the points out in rows of 1000, 0.8 apart, each row 0.6 further in y with a sine ripple of
// height 1 on top. Point 2500 has x = 500 * 0.8 = 400 and y = 2 * 0.6 + sin(250). A million points
// reach x = 799.2 and row offset 599.4, which fills the 800 x 600 page. The caller releases the
// array.
KOG_Float_Point_Array *page_bench_points(uint32_t n) {
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(n);
  a->count = 0;
  for (uint32_t i = 0; i < n; ++i)
    KOG_float_point_array_append(a, {static_cast<float>(i % 1000) * 0.8f,
                                     static_cast<float>(i / 1000) * 0.6f + static_cast<float>(std::sin(i * 0.1))});
  return a;
}

// Returns a device with its page already begun; the caller must end the page and release it. It is
// called inside the timed lambdas, so its cost is part of the result. The bounds match the 800 x
// 600 surfaces of the line tests.
HK_Web_Representation_Device *page_bench_writer() {
  auto *w = (new HK_Web_Representation_Device)->KOF_init();
  w->bounds = {{0, 0}, {800, 600}};
  w->HK_reset_graphics_state();
  w->HK_begin_page();
  return w;
}

// Takes seconds and prints milliseconds. The ratio is peer over ours, so higher is better: 10 ms
// against a peer's 25 ms prints 2.50.
void page_bench_report(const char *what, double ours, double peer, const char *target) {
  std::printf("%-26s Quorvel %8.2f ms   peer %8.2f ms   ratio %.2f (%s)\n", what, ours * 1e3, peer * 1e3,
              peer / ours, target);
}

// Only reads the points, which main uses again for the PDF test. There must be at least one, since
// the peer starts from elements[0].
void page_bench_polyline(KOG_Float_Point_Array *points) {
  const double ours = best_seconds(3, [&] {
    HK_Web_Representation_Device *w = page_bench_writer();
    w->HK_set_line_width(1);
    w->HK_begin_path();
    w->HK_add_polyline(points);
    w->HK_stroke_path();
    w->HK_end_page();
    w->KOF_release();
  });
  const double peer = best_seconds(3, [&] {
    // Declared before the surface because the callback appends to it until the surface is
    // finished.
    std::string out;
    cairo_surface_t *surface = cairo_svg_surface_create_for_stream(page_bench_to_string, &out, 800, 600);
    cairo_t *cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, points->elements[0].x, points->elements[0].y);
    for (uint32_t i = 1; i < points->count; ++i) cairo_line_to(cr, points->elements[i].x, points->elements[i].y);
    cairo_stroke(cr);
    cairo_destroy(cr);
    // Finishing makes cairo write out what it still holds, so it has to stay inside the timed
    // part.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  });
  page_bench_report("SVG 1M-point polyline:", ours, peer, "throughput, target >= 2");
}

void page_bench_colored() {
  // One point more than there are colours: segment i runs from point i to point i + 1 and takes
  // colour i.
  KOG_Float_Point_Array *points = page_bench_points(100001);
  auto *colors = (new KOG_Hepta_Array)->KOF_init_with_capacity(100000);
  colors->count = 0;
  // The cycles of 7, 5 and 3 repeat together only after 105 segments, and i % 7 changes at every
  // step, so no two neighbouring segments share a colour and could be joined into one stroke.
  for (uint32_t i = 0; i < 100000; ++i)
    KOG_hepta_array_append(colors, KOG_Color_Record{0, (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0, 1, 0, 0});
  const double ours = best_seconds(3, [&] {
    HK_Web_Representation_Device *w = page_bench_writer();
    w->HK_add_colored_polyline_colors(points, colors);
    w->HK_end_page();
    w->KOF_release();
  });
  const double peer = best_seconds(3, [&] {
    std::string out;
    cairo_surface_t *surface = cairo_svg_surface_create_for_stream(page_bench_to_string, &out, 800, 600);
    cairo_t *cr = cairo_create(surface);
    // Written as i + 1 < count so that the end point exists: with 100001 points the last i is
    // 99999, which is also the last colour.
    for (uint32_t i = 0; i + 1 < points->count; ++i) {
      const KOG_Color_Record &c = colors->elements[i];
      cairo_set_source_rgba(cr, c.c0, c.c1, c.c2, c.c3);
      cairo_move_to(cr, points->elements[i].x, points->elements[i].y);
      cairo_line_to(cr, points->elements[i + 1].x, points->elements[i + 1].y);
      // cairo strokes a whole path with one source, so a change of colour needs a stroke of its
      // own for each segment.
      cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  });
  page_bench_report("SVG 100,000 colour segs:", ours, peer, "throughput, target >= 2");
  colors->KOF_release();
  points->KOF_release();
}

// Paints a diagonal gradient from red to blue once, then gives both sides the same pixels: the
// peer uses the surface itself, the writer an image made from a reading of it.
void page_bench_image() {
  cairo_surface_t *pixels = ZQP_pixel_surface_create(1000, 1000);
  cairo_t *paint = cairo_create(pixels);
  cairo_pattern_t *gradient = cairo_pattern_create_linear(0, 0, 1000, 1000);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 1, 0, 0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0, 0, 1);
  cairo_set_source(paint, gradient);
  cairo_paint(paint);
  // The context took its own reference in cairo_set_source, so the creator's can be dropped here.
  cairo_pattern_destroy(gradient);
  cairo_destroy(paint);
  ZQP_Bitmap bitmap;
  // Has to follow the painting, or the bitmap would not hold the gradient.
  ZQP_pixel_surface_read(pixels, &bitmap);
  ZQP_Image *image = ZQP_image_from_bitmap(bitmap);
  const double ours = best_seconds(3, [&] {
    HK_Web_Representation_Device *w = page_bench_writer();
    w->KOT_draw_cg_image_type_blend_mode_size_opacity_transform(image, 3, 2, {1000, 1000}, 1.0f,
                                                               KOT_identity_affine());
    w->HK_end_page();
    w->KOF_release();
  });
  const double peer = best_seconds(3, [&] {
    std::string out;
    cairo_surface_t *surface = cairo_svg_surface_create_for_stream(page_bench_to_string, &out, 1000, 1000);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  });
  page_bench_report("SVG 1000x1000 image:", ours, peer, "throughput, target >= 2");
  ZQP_image_release(image);
  // The peer lambda draws straight from this surface, so it must live until both timings are done.
  cairo_surface_destroy(pixels);
}

// Follows the order of the direct program: stroke, end the page, close the document. As in the SVG
// polyline test, the points are borrowed and must not be empty.
void page_bench_pdf(KOG_Float_Point_Array *points) {
  const double ours = best_seconds(3, [&] {
    HK_PDF_Device *pdf = (new HK_PDF_Device)->KOF_init();
    pdf->bounds = {{0, 0}, {800, 600}};
    pdf->HK_bind_current_context();
    pdf->HK_reset_graphics_state();
    pdf->HK_set_line_width(1);
    pdf->HK_begin_path();
    pdf->HK_add_polyline(points);
    pdf->HK_stroke_path();
    pdf->HK_end_page();
    // Timed along with the drawing, as cairo_surface_finish is on the other side, so both times
    // cover completing the document.
    pdf->HK_close_device();
    pdf->KOF_release();
  });
  const double peer = best_seconds(3, [&] {
    std::string out;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(page_bench_to_string, &out, 800, 600);
    cairo_t *cr = cairo_create(surface);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, points->elements[0].x, points->elements[0].y);
    for (uint32_t i = 1; i < points->count; ++i) cairo_line_to(cr, points->elements[i].x, points->elements[i].y);
    cairo_stroke(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  });
  // Prints its own line because this ratio is ours over peer, the reverse of page_bench_report: 22
  // ms against 20 ms prints 1.10, and lower is better.
  std::printf("%-26s Quorvel %8.2f ms   cairo %8.2f ms   time ratio %.2f (target <= 1.1)\n", "PDF 1M-point polyline:",
              ours * 1e3, peer * 1e3, ours / peer);
}

}  // namespace

int main() {
  KOG_Float_Point_Array *points = page_bench_points(1000000);
  page_bench_polyline(points);
  page_bench_colored();
  page_bench_image();
  page_bench_pdf(points);
  // Released only after the PDF test, its last user. The exit status is 0 whatever the ratios, so
  // a missed target shows only in the printed lines.
  points->KOF_release();
  return 0;
}
