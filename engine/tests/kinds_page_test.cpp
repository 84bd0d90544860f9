// A page of lines and rounded, gradient-filled, shadowed rectangles drawn
// through their draw parts into the cairo context (PNG), the PDF device
// (rasterised back by poppler) and the SVG page writer (by librsvg); all
// three must match tests/data/kinds_page_reference.png within a tolerance.
// With ZQ_WRITE_KINDS_REFERENCE=1 the cairo rendering becomes the new
// reference (look at it before committing it).
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/tests/support/hk_test_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kinds_page_test {

// Page units match pixels one to one: the cairo surface has this size, and the SVG and PDF pages
// are rasterised at 72 dots per inch, where one point is one pixel. All the bitmaps can then be
// compared pixel by pixel.
constexpr int k_page_width = 160, k_page_height = 120;

const std::string k_page_reference = std::string(ZQ_TEST_DATA_DIR) + "/kinds_page_reference.png";

// Changes the existing color object in place; only the three channels vary between calls.
void set_rgb(KOT_Color_Value *c, float r, float g, float b) {
  c->color = KOT_Color_Record{0, r, g, b, 1, 0, 0, -1};
}

// The page's graphics, drawn through one identity mapping.
struct Kinds_Page {
  // Declared before the graphics so that it outlives them, since their draw parts receive it as a
  // raw pointer.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  std::vector<ZQ_Ref<KOT_Graphic_Master>> graphics;

  // The order of creation is also the drawing order, so a later graphic would cover an earlier one
  // where they overlap. Changing anything here changes the page and calls for a new reference
  // picture.
  Kinds_Page() {
    mapping->HK_set_data_rect({{0, 0}, {double(k_page_width), double(k_page_height)}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_page_width), double(k_page_height)}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    line(10, 10, 70, 50, 1, 3, {0.8f, 0.1f, 0.1f});
    line(10, 60, 70, 110, 0, 5, {0.1f, 0.2f, 0.7f});
    // A rounded rectangle filled with a linear gradient.
    KOT_Graphic_Master *r = rectangle(85, 10, 150, 50, 0.5, 1);
    // Style changes made after the rectangle helper has returned still take effect, because they
    // go straight to the draw part's attributes and need no further pull from the source part.
    auto *style = style_of(r);
    style->gradient_type = 2;
    set_rgb(style->fill_color, 1, 0.9f, 0.1f);
    set_rgb(style->gradient_end_color, 0.1f, 0.6f, 0.2f);
    // A shadowed oval, and a square with a thick border.
    KOT_Graphic_Master *oval = rectangle(85, 65, 145, 95, 1, 1);
    style_of(oval)->shadow_type = 1;
    style_of(oval)->shadow_offset = 6;
    style_of(oval)->shadow_diffusion = 3;
    set_rgb(style_of(oval)->fill_color, 0.2f, 0.4f, 0.9f);
    KOT_Graphic_Master *square = rectangle(20, 75, 50, 100, 0, 0);
    style_of(square)->line_width = 4;
    set_rgb(style_of(square)->fill_color, 0.9f, 0.5f, 0.1f);
  }
  // The casts hold for the line and rectangle graphics made here; another kind added to the page
  // must also have these draw part and attribute types.
  static HK_Graphic_Style_Attributes *style_of(KOT_Graphic_Master *g) {
    return static_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes);
  }
  // The list takes over the new graphic's reference, so the returned raw pointer stays valid as
  // long as the page does.
  KOT_Graphic_Master *add(KOT_Graphic_Master *g) {
    static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
    graphics.emplace_back(g);
    return g;
  }
  // The corners are given in ascending order for both lines, so the frame alone cannot tell which
  // diagonal is meant; the rising flag carries that.
  void line(double x0, double y0, double x1, double y1, uint8_t rising, float width, std::array<float, 3> rgb) {
    KOT_Graphic_Master *g = add(HK_Line::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    g->source_part->HK_set_frame({{x0, y0}, {x1, y1}});
    static_cast<HK_Line_Source *>(g->source_part)->rising = rising;
    style_of(g)->line_width = width;
    set_rgb(style_of(g)->stroke_color, rgb[0], rgb[1], rgb[2]);
    g->draw_part->HK_pull_source_data();
  }
  // Source values are set before the pull that brings them to the draw part. The border width of 2
  // is a default that the square later replaces with 4.
  KOT_Graphic_Master *rectangle(double x0, double y0, double x1, double y1, double radius, uint8_t normalized) {
    KOT_Graphic_Master *g = add(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    auto *source = static_cast<HK_Rectangle_Source *>(g->source_part);
    source->maintains_normal_form = 1;
    source->corner_radius = radius;
    source->radius_is_normalized = normalized;
    source->HK_set_frame({{x0, y0}, {x1, y1}});
    style_of(g)->fill_mode = 1;
    style_of(g)->line_width = 2;
    g->draw_part->HK_pull_source_data();
    return g;
  }
  void draw(HK_Drawing_Context *c) {
    c->culling = 0;
    for (auto &g : graphics) g->draw_part->HK_draw_in_context(c);
  }
};

ZQP_Bitmap kinds_png() {
  Kinds_Page page;
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_page_width, k_page_height);
  {
    // The inner scope ends the drawing context before the surface is read and destroyed.
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_page_width, k_page_height));
    cairo_matrix_t flip;
    // Turns the page's upward y axis into cairo's downward one: y becomes 120 - y, so the page
    // point (10, 10) lands at (10, 110). The matrix is set before the graphics state is reset and
    // anything is drawn.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, k_page_height);
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    page.draw(image.get());
    image->HK_flush();
  }
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  ZQP_surface_destroy(surface);
  return bitmap;
}

ZQP_Bitmap kinds_reference() {
  std::ifstream in(k_page_reference, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  // EXPECT is used because ASSERT cannot appear in a function that returns a value. An absent file
  // yields no bytes, and the failure then names the path.
  EXPECT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &bitmap)) << k_page_reference;
  return bitmap;
}

// Pixels painted in either image whose channels differ by more than 64.
uint32_t kinds_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  // Different sizes give the largest possible count, which fails every comparison with the
  // allowance.
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    // A pixel is skipped only when both images leave it mostly clear. If just one image paints it,
    // with alpha 255 against 0, the alpha difference of 255 counts it as a mismatch.
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        // Leaves the channel loop at once so that a pixel counts once, however many of its
        // channels differ.
        ++bad;
        break;
      }
  }
  return bad;
}

// A fiftieth of the page: 160 * 120 / 50 = 384 pixels. The comparisons are strict, so 383
// mismatches pass and 384 fail.
constexpr uint32_t k_page_allowed = k_page_width * k_page_height / 50;

}  // namespace kinds_page_test

using namespace kinds_page_test;

TEST(KindsPage, CairoPngMatchesTheReference) {
  const ZQP_Bitmap png = kinds_png();
  // Writing comes before the reference is read, so in this mode the rendering is compared with the
  // file just written.
  if (std::getenv("ZQ_WRITE_KINDS_REFERENCE")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(png, ZQP_IMAGE_PNG, {}, &bytes));
    std::ofstream(k_page_reference, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  const ZQP_Bitmap reference = kinds_reference();
  uint32_t painted = 0;
  for (size_t i = 3; i < reference.pixels.size(); i += 4) painted += reference.pixels[i] > 128;
  // More than 19200 / 8 = 2400 pixels must be painted. Without this check two blank images would
  // match, because pixels that are clear in both are skipped.
  ASSERT_GT(painted, uint32_t(k_page_width * k_page_height / 8));  // the page is there
  EXPECT_LT(kinds_mismatches(png, reference), k_page_allowed);
}

TEST(KindsPage, PdfDeviceAndSvgWriterMatchTheReference) {
  const ZQP_Bitmap reference = kinds_reference();
  std::string error;
  {
    Kinds_Page page;
    ZQ_Ref<HK_Web_Representation_Device> svg((new HK_Web_Representation_Device)->KOF_init());
    svg->bounds = {{0, 0}, {k_page_width, k_page_height}};
    svg->HK_reset_graphics_state();
    svg->HK_begin_page();
    page.draw(svg.get());
    svg->HK_end_page();
    // The text is taken after the page has been ended, so that the rasteriser gets a complete
    // document.
    const std::string text = KOF_text(svg->get_HK_representation());
    ZQP_Bitmap from_svg;
    ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(text.data()), text.size(), 72, &from_svg, &error))
        << error;
    EXPECT_LT(kinds_mismatches(from_svg, reference), k_page_allowed) << "SVG";
  }
  Kinds_Page page;
  ZQ_Ref<HK_PDF_Device> pdf((new HK_PDF_Device)->KOF_init());
  pdf->bounds = {{0, 0}, {k_page_width, k_page_height}};
  // The context is bound before the state is reset and the page begun, and the bytes are fetched
  // only after the device is closed.
  pdf->HK_bind_current_context();
  pdf->HK_reset_graphics_state();
  pdf->HK_begin_page();
  pdf->HK_clip_to_bounds();
  page.draw(pdf.get());
  pdf->HK_end_page();
  pdf->HK_close_device();
  const std::string bytes = KOF_text(pdf->get_HK_representation());
  ZQP_Bitmap from_pdf;
  ASSERT_TRUE(ZQP_pdf_rasterize(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), 72, &from_pdf, &error))
      << error;
  EXPECT_LT(kinds_mismatches(from_pdf, reference), k_page_allowed) << "PDF";
}
