// The PDF device, the current-context devices and the off-screen graphics
// context; and one page drawn by the SVG writer, the PDF device and the
// cairo image context, rasterised (librsvg, poppler) and compared.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/tests/support/hk_test_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_color_value.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Drives each drawing device against real cairo surfaces and checks what it leaves in its context,
// its bounds or its output bytes. The PDF device creates its own context from its bounds and
// writes out when closed, while the current-context devices borrow the context of the device
// pushed last on the thread. That borrowing sets the order in those tests: push a holder, reset
// the device to bind it, draw, let go, then pop and release. The last test sends one scene through
// three outputs and compares the pixels.
TEST(PdfDevice, WritesADocumentIntoItsString) {
  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  // The bounds have to be in place before binding, since the context and page size come from them.
  // The origin is not zero, so the page must measure 110 - 10 = 100 by 100 - 20 = 80, not 110 by
  // 100.
  pdf->bounds = {{10, 20}, {110, 100}};
  pdf->HK_bind_current_context();
  cairo_t *first = pdf->get_HK_cg_context();
  ASSERT_NE(first, nullptr);
  pdf->HK_bind_current_context();
  EXPECT_EQ(pdf->get_HK_cg_context(), first);  // binding twice keeps the first
  pdf->HK_reset_graphics_state();
  pdf->HK_begin_page();
  pdf->HK_end_page();
  // Closing finishes the document and drops the context, so the bytes are read only after it.
  pdf->HK_close_device();
  EXPECT_EQ(pdf->get_HK_cg_context(), nullptr);
  pdf->HK_apply_page_scaling();  // nothing left to let go of
  const std::string bytes = KOF_text(pdf->get_HK_representation());
  // Stops here on an empty result, before the header check and the page size parser run on it.
  ASSERT_GT(bytes.size(), 5u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  double w = 0, h = 0;
  ASSERT_TRUE(ZQP_pdf_page_size(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), &w, &h));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 80);

  // Into the caller's string, which outlives the device.
  KOF_String *mine = key("head:");
  {
    // The device appends and does not overwrite: the five characters already in the string stay in
    // front, so the first ten are "head:" followed by the PDF header.
    ZQ_Ref<HK_PDF_Device> appending((new HK_PDF_Device)->HK_init_with_output_data(mine));
    appending->bounds = {{0, 0}, {10, 10}};
    appending->HK_bind_current_context();
    appending->HK_close_device();
  }
  EXPECT_EQ(KOF_text(mine).substr(0, 10), "head:%PDF-");
  mine->KOF_release();

  // Bounds of no area make no context.
  ZQ_Ref<HK_PDF_Device> empty((new HK_PDF_Device)->KOF_init());
  empty->HK_bind_current_context();
  EXPECT_EQ(empty->get_HK_cg_context(), nullptr);
}

TEST(CurrentContextDevices, BindToTheThreadsCurrentDevice) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(20, 20);
  ZQP_Graphics_Device *holder = ZQP_graphics_device_create(surface);
  // Drops only the creator's reference. The holder keeps drawing on the surface until it is
  // released itself.
  ZQP_surface_destroy(surface);
  ZQ_Ref<HK_Current_Context_Device> device((new HK_Current_Context_Device)->KOF_init());
  // With no device pushed, a reset finds nothing to bind and the context stays null. This relies
  // on every earlier test having popped what it pushed.
  device->HK_reset_graphics_state();
  EXPECT_EQ(device->get_HK_cg_context(), nullptr);
  ZQP_graphics_device_push_current(holder);
  device->HK_reset_graphics_state();
  EXPECT_EQ(device->get_HK_cg_context(), ZQP_graphics_device_context(holder));
  // Ends the borrowing: the device forgets the context, while the holder stays current and keeps
  // its own.
  device->HK_apply_page_scaling();
  EXPECT_EQ(device->get_HK_cg_context(), nullptr);

  // The off-screen context makes its drawing context's device current and
  // forwards the state requests.
  cairo_surface_t *small = ZQP_pixel_surface_create(5, 5);
  ZQ_Ref<HK_CG_Drawing_Context> drawing((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(small, 5, 5));
  ZQP_surface_destroy(small);  // the drawing context keeps it
  ZQ_Ref<HK_Offscreen_Graphics_Context> offscreen(
      (new HK_Offscreen_Graphics_Context)->HK_init_with_drawing_context(drawing.get()));
  offscreen->HK_make_current();
  EXPECT_EQ(ZQP_graphics_device_context(ZQP_graphics_device_current()), drawing->get_HK_cg_context());
  // The replaced device is remembered, so that the later restore can make the holder current
  // again.
  EXPECT_EQ(offscreen->get_HK_previous_context(), holder);
  // The saved state is counted in the drawing context, which shows that the off-screen context
  // forwards the request and keeps no stack of its own.
  offscreen->HK_save_graphics_state();
  EXPECT_EQ(drawing->get_HK_saved_state_count(), 1u);
  offscreen->HK_restore_graphics_state();
  EXPECT_EQ(drawing->get_HK_saved_state_count(), 0u);
  offscreen->HK_restore_previous_context();
  EXPECT_EQ(ZQP_graphics_device_current(), holder);
  // One pop is enough to empty the stack, because the off-screen context has already undone its
  // own change. The second pop finds nothing and reports false.
  EXPECT_TRUE(ZQP_graphics_device_pop_current());
  EXPECT_EQ(ZQP_graphics_device_current(), nullptr);
  EXPECT_FALSE(ZQP_graphics_device_pop_current());
  ZQP_graphics_device_release(holder);
}

// A kit font set in the current context is the font the context's text is
// drawn in when the drawer names none; before that there is no font.
TEST(CurrentContextDevices, AKitFontSetInTheContextDrawsItsText) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(80, 30);
  ZQP_Graphics_Device *holder = ZQP_graphics_device_create(surface);
  ZQP_surface_destroy(surface);
  ZQP_graphics_device_push_current(holder);
  ZQ_Ref<HK_Current_Context_Device> device((new HK_Current_Context_Device)->KOF_init());
  device->HK_reset_graphics_state();
  ASSERT_EQ(device->get_HK_cg_context(), ZQP_graphics_device_context(holder));
  // Counts pixels whose fourth byte is not zero; in cairo's 32-bit ARGB layout on a little-endian
  // machine that byte is alpha. The flush comes first so that pending drawing reaches memory, and
  // rows are found by the stride because it may exceed 80 * 4 bytes.
  auto painted = [&] {
    cairo_surface_t *pixels = cairo_get_target(ZQP_graphics_device_context(holder));
    cairo_surface_flush(pixels);
    const unsigned char *data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    int count = 0;
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 80; x++) count += data[y * stride + 4 * x + 3] != 0;
    return count;
  };
  ZQ_Ref<KOF_String> text(key("Hello"));
  // Null is passed after the text, so the drawer names no font and the context has to supply one.
  // The transform moves the text to (4, 20), inside the 80 by 30 surface.
  auto draw = [&] {
    device->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
        text.get(), nullptr, 1, KOG_Point{0, 0}, KOG_Point{}, KOG_Rect{}, KOG_Rect{}, KOT_Affine{1, 0, 0, 1, 4, 20});
  };
  // Drawing without a font is reported on stderr and paints nothing; it does not fall back to
  // another font.
  testing::internal::CaptureStderr();
  draw();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Font is nil trap."), std::string::npos);
  EXPECT_EQ(painted(), 0);

  KOT_User_Facility *shared = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  KOT_Font *font = shared->get_KOT_font_cover()->KOT_font_named_utf8_size("Times", 18);
  ASSERT_NE(font, nullptr);
  // Stores the platform font in the device that is current on the thread, so the holder must still
  // be pushed here. The drawing device is not reset again, so the next draw has to pick the font
  // up from the context by itself.
  font->KOT_set_in_context();
  EXPECT_EQ(ZQP_graphics_device_font(holder), font->get_KOT_platform_font());
  testing::internal::CaptureStderr();
  draw();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_GT(painted(), 0);
  auto *attributes = dynamic_cast<HK_CG_Text_Attributes *>(device->get_HK_text_attributes());
  ASSERT_NE(attributes, nullptr);
  // The draw left the font it took from the context in the device's text attributes.
  EXPECT_EQ(attributes->context_font, font->get_KOT_platform_font());

  device->HK_apply_page_scaling();
  EXPECT_TRUE(ZQP_graphics_device_pop_current());
  ZQP_graphics_device_release(holder);
  KOT_User_Facility::KOT_shared_user_facility_of_kind(1001);
  shared->KOF_release();
}

TEST(CurrentContextDevices, QuartzClipCoversWholePixels) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(20, 20);
  ZQP_Graphics_Device *holder = ZQP_graphics_device_create(surface);
  ZQP_surface_destroy(surface);
  ZQP_graphics_device_push_current(holder);
  ZQ_Ref<HK_Quartz_Context_Device> device((new HK_Quartz_Context_Device)->KOF_init());
  device->HK_reset_graphics_state();
  // Fractional edges on both sides: the clip grows outwards to whole pixels, from 0.5 down to 0
  // and from 10.2 up to 11. The reset above must come first, as clipping needs a bound context.
  device->bounds = {{0.5f, 0.5f}, {10.2f, 10.2f}};
  device->HK_clip_to_bounds();
  double x1, y1, x2, y2;
  cairo_clip_extents(device->get_HK_cg_context(), &x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 11);
  EXPECT_EQ(y2, 11);
  // The stored bounds end one unit further out than the clip on each side: 0 - 1 = -1 and 11 + 1 =
  // 12. Code that reads the bounds after clipping therefore sees changed values.
  EXPECT_EQ(device->bounds.minimum.x, -1);
  EXPECT_EQ(device->bounds.maximum.y, 12);
  device->HK_apply_page_scaling();
  ZQP_graphics_device_pop_current();
  ZQP_graphics_device_release(holder);
}

TEST(DeviceBounds, HugeCoordinatesAndDashesStayWithinTheDevice) {
  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  pdf->bounds = {{0, 0}, {50, 50}};
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  // Collects the console reports made from here on; the counts below are running totals.
  Console_Reports reports;
  pdf->HK_begin_path();
  pdf->HK_move_to({1, 1});
  pdf->HK_line_to({1e30f, 5});
  pdf->HK_arc_center_radius_start_end_clockwise({10, 10}, 1e30f, 0, 1, 0);
  pdf->HK_stroke_path();
  // The path holds two huge values, a line end and an arc radius, yet only one report is made for
  // it.
  EXPECT_EQ(reports.count(), 1u);
  // A cairo context that has entered an error state stays in it and ignores later drawing, so the
  // huge values must be dealt with before they reach cairo.
  EXPECT_EQ(cairo_status(pdf->get_HK_cg_context()), CAIRO_STATUS_SUCCESS);

  // A dash that would lay billions of dashes: the stroke is left out.
  ZQ_Ref<KOF_Float_Array> dash(floats_of({0.05f, 0.05f}));
  pdf->HK_set_line_dash_phase(dash.get(), 0);
  pdf->HK_move_to({0, 0});
  // The pattern repeats every 0.05 + 0.05 = 0.1 units, so this line would need about nine million
  // repeats.
  pdf->HK_line_to({9e5f, 0});
  pdf->HK_stroke_path();
  EXPECT_EQ(reports.count(), 2u);
  // A short dashed line draws as usual.
  pdf->HK_move_to({0, 0});
  // The same dash is still set, but one unit needs only ten repeats. No new path is begun in
  // between, so the unchanged count also shows that the refused line is not carried into this
  // stroke.
  pdf->HK_line_to({1, 0});
  pdf->HK_stroke_path();
  EXPECT_EQ(reports.count(), 2u);
  pdf->HK_close_device();
}

// An adapter graphic double: its rectangle's origin and maybe a view.
class Devices_Adapter : public ZQ_Root, public HK_Adapter_View_Protocol {
 public:
  // Not owned: the test keeps the view alive while the adapter points to it. Null stands for an
  // adapter without a view.
  KOI_View *view = nullptr;
  KOT_Point get_HK_adapter_origin() override { return {10.25, 20}; }
  KOI_View *get_HK_adapter_value() override { return view; }
};

// A view that records the transform it is drawn under.
class Devices_View : public KOI_View {
 public:
  // Must be set before the view is painted, because the draw method uses it unchecked.
  HK_Drawing_Context *device = nullptr;
  KOT_Affine seen{};
  void KOI_draw_in_rect(KOT_Rectangle) override { seen = device->get_HK_transform(); }
};

TEST(CurrentContextDevices, ViewDeviceSnapsAdapterViewsToWholeUnits) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(40, 40);
  ZQP_Graphics_Device *holder = ZQP_graphics_device_create(surface);
  ZQP_surface_destroy(surface);
  ZQP_graphics_device_push_current(holder);
  ZQ_Ref<HK_View_Drawing_Device> device((new HK_View_Drawing_Device)->KOF_init());
  EXPECT_EQ(device->culling, 0);
  EXPECT_EQ(device->shows_edit_marks, 0);
  device->HK_reset_graphics_state();
  ZQ_Ref<Devices_Adapter> adapter(new Devices_Adapter);
  device->HK_paint_for_hit_test(adapter.get());  // no view: the translation is undone
  EXPECT_EQ(device->get_HK_transform().tx, 0);
  ZQ_Ref<Devices_View> view(new Devices_View);
  // The frame origin lies (2.65, 3.2) from the adapter's origin of (10.25, 20). Only this offset
  // is rounded to whole units, so the adapter's own fraction of 0.25 remains in the result.
  view->KOI_init_with_frame({{12.9, 23.2}, {20, 30}});
  view->device = device.get();
  adapter->view = view.get();
  device->HK_paint_for_hit_test(adapter.get());
  EXPECT_EQ(view->seen.tx, 13.25);  // 10.25 + floor(2.65 + 0.5)
  // The same rounding downwards: 20 + floor(3.2 + 0.5) = 23.
  EXPECT_EQ(view->seen.ty, 23);
  // The translation lasts only while the view is drawn; the next adapter starts from the old
  // transform.
  EXPECT_EQ(device->get_HK_transform().tx, 0);
  device->HK_apply_page_scaling();
  ZQP_graphics_device_pop_current();
  ZQP_graphics_device_release(holder);
}

// ---- One page, three outputs -------------------------------------------------------------

constexpr int k_devices_page_width = 100, k_devices_page_height = 80;

// Returns an array that the caller owns. The count is set to zero so that appending starts at the
// first slot, and the spare slot keeps the capacity above zero even for an empty list.
KOG_Float_Point_Array *devices_points(std::initializer_list<KOG_Float_Point> points) {
  auto *a = (new KOG_Float_Point_Array)->KOF_init_with_capacity(uint32_t(points.size()) + 1);
  a->count = 0;
  for (const auto &p : points) KOG_float_point_array_append(a, p);
  return a;
}

// A band, a thick polyline and a two-coloured polyline.
void devices_scene(HK_Drawing_Context *c) {
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  ZQ_Ref<KOT_Color_Value> blue((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 1, 1));
  c->HK_set_fill_color(red.get());
  ZQ_Ref<KOG_Float_Point_Array> low(devices_points({{10, 10}, {50, 10}, {90, 20}}));
  ZQ_Ref<KOG_Float_Point_Array> high(devices_points({{10, 30}, {50, 40}, {90, 30}}));
  // Both edges run left to right over the same x values, so the band at x = 50 reaches from y = 10
  // to y = 40.
  c->HK_add_band_between_and_mode(low.get(), high.get(), 0);
  c->HK_set_stroke_color(blue.get());
  c->HK_set_line_width(6);
  c->HK_begin_path();
  ZQ_Ref<KOG_Float_Point_Array> line(devices_points({{10, 60}, {50, 70}, {90, 50}}));
  c->HK_add_polyline(line.get());
  c->HK_stroke_path();
  ZQ_Ref<KOG_Float_Point_Array> steps(devices_points({{10, 50}, {50, 50}, {90, 45}}));
  // Three points make two segments, and two colour records go with them.
  ZQ_Ref<KOG_Hepta_Array> colors((new KOG_Hepta_Array)->KOF_init_with_capacity(4));
  colors->count = 0;
  KOG_hepta_array_append(colors.get(), KOG_Color_Record{0, 0, 0.6, 0, 1, 0, 0});
  KOG_hepta_array_append(colors.get(), KOG_Color_Record{0, 1, 0.5, 0, 1, 0, 0});
  c->HK_add_colored_polyline_colors(steps.get(), colors.get());
}

// Pixels that differ by more than `tolerance` in any channel, counting
// only where either side is clearly painted.
uint32_t devices_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b, int tolerance) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  // Unequal sizes cannot be compared by index. The largest value is returned so that a caller's
  // upper limit fails as well.
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    // One painted side is enough, so a shape absent from one output still counts. Pixels faint on
    // both sides, such as thin edges, are passed over.
    const bool painted = a.pixels[i + 3] > 128 || b.pixels[i + 3] > 128;
    if (!painted) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > tolerance) {
        ++bad;
        // A pixel counts once, however many of its channels differ. With a tolerance of 64, values
        // of 200 and 136 still agree, while 200 and 135 do not.
        break;
      }
  }
  return bad;
}

TEST(PageOutputs, SvgAndPdfMatchTheCairoImage) {
  // The cairo image context, y upwards as on the page.
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_devices_page_width, k_devices_page_height);
  {
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_devices_page_width, k_devices_page_height));
    cairo_matrix_t flip;
    // Maps y to 80 - y, so a point at y = 10 lands at 70 from the top. Cairo images count rows
    // downwards and would otherwise show the scene upside down against the two page formats.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, k_devices_page_height);
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    devices_scene(image.get());
    image->HK_flush();
  }
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_pixel_surface_read(surface, &reference));
  ZQP_surface_destroy(surface);

  ZQ_Ref<HK_Web_Representation_Device> svg((new HK_Web_Representation_Device)->KOF_init());
  svg->bounds = {{0, 0}, {k_devices_page_width, k_devices_page_height}};
  svg->HK_reset_graphics_state();
  svg->HK_begin_page();
  devices_scene(svg.get());
  svg->HK_end_page();
  const std::string svg_text = KOF_text(svg->get_HK_representation());
  ZQP_Bitmap from_svg;
  std::string error;
  // At 72 the page of 100 by 80 units has to come out as 100 by 80 pixels, or the size check in
  // the comparison fails.
  ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(svg_text.data()), svg_text.size(), 72, &from_svg,
                                &error))
      << error;

  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  pdf->bounds = {{0, 0}, {k_devices_page_width, k_devices_page_height}};
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  pdf->HK_begin_page();
  pdf->HK_clip_to_bounds();
  devices_scene(pdf.get());
  pdf->HK_end_page();
  // The document must be closed before its bytes are taken for the rasteriser.
  pdf->HK_close_device();
  const std::string pdf_bytes = KOF_text(pdf->get_HK_representation());
  ZQP_Bitmap from_pdf;
  ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(pdf_bytes.data()), pdf_bytes.size(), 72,
                                &from_pdf, &error))
      << error;

  const uint32_t total = k_devices_page_width * k_devices_page_height;
  uint32_t painted = 0;
  for (size_t i = 3; i < reference.pixels.size(); i += 4) painted += reference.pixels[i] > 128;
  // Guards against blank pages that would agree with each other. The band alone covers about 1000
  // + 800 = 1800 of the 8000 pixels, well over the 800 asked for.
  ASSERT_GT(painted, total / 10);  // the scene is there
  // Different renderers smooth edges differently, so up to 159 of the 8000 pixels may be off.
  EXPECT_LT(devices_mismatches(reference, from_svg, 64), total / 50);
  EXPECT_LT(devices_mismatches(reference, from_pdf, 64), total / 50);
}

}  // namespace
