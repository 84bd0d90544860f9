// Text, images, PDF data and polylines through the cairo drawing context
// on pixel surfaces, and the declared interfaces of the output devices and
// the print context.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "engine/render/hk_view_drawing_context.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/core/zq_ref.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"

// The system's font libraries (fontconfig, pango, harfbuzz, freetype and
// cairo's font faces) keep caches for the life of the process that the
// leak checker cannot see through; their own allocations are not leaks of
// this program. Read only when the program runs under the leak checker.
extern "C" const char *__lsan_default_suppressions() {
  // Each line of the string is one pattern, matched anywhere in the names on a leak's stack. The
  // last pattern ends before any suffix, so it covers every library whose name starts with
  // libpoppler.
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangocairo-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libcairo.so\nleak:libpoppler\n";
}

namespace {

// A font of a family and size, named the way documents name it.
class Named_Font : public HK_Font_Interface {
 public:
  // The font keeps its own copy of the name, so the pointer given to the constructor need not live
  // as long as the font.
  std::string family;
  float size;
  Named_Font(const char *f, float s) : family(f), size(s) {}
  float get_KOT_point_size() override { return size; }
  void KOT_append_family_name(KOF_String *name) override {
    // The name is appended to the caller's string with an explicit length; nothing is returned.
    name->KOF_append_characters_length(family.data(), uint32_t(family.size()));
  }
};

// A context on a transparent pixel surface.
struct Canvas {
  // The canvas owns both pointers and gives them up in its destructor, so it must not be copied:
  // two canvases would release the same context and surface.
  cairo_surface_t *surface;
  HK_CG_Drawing_Context *c;
  explicit Canvas(int width = 64, int height = 64) {
    // Cairo clears a new image surface, so each pixel starts as 0. The tests rely on this when
    // they expect 0 for places not drawn on.
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    c = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height);
  }
  ~Canvas() {
    // The context goes before the surface it draws on.
    c->KOF_release();
    cairo_surface_destroy(surface);
  }
  // Premultiplied ARGB of a pixel, as 0xAARRGGBB.
  uint32_t pixel(int x, int y) {
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface);
    // The stride is in bytes, so the row is found on the byte pointer, and only then is x counted
    // in 32-bit pixels. Nothing checks x and y: they must lie on the surface.
    const unsigned char *row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t *>(row)[x];
  }
  // Counts the pixels with any alpha at all. A faintly covered edge pixel counts as much as a full
  // one, so exact totals are only expected for shapes that fill whole pixels.
  int painted() {
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); y++)
      for (int x = 0; x < cairo_image_surface_get_width(surface); x++) n += (pixel(x, y) >> 24) != 0;
    return n;
  }
};

// Answers a new string that the caller releases. The length is passed explicitly because PDF bytes
// may contain zeros, and the extra byte of capacity keeps the request above 0 for an empty vector.
KOF_String *bytes_string(const std::vector<uint8_t> &bytes) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(uint32_t(bytes.size()) + 1);
  s->KOF_append_characters_length(reinterpret_cast<const char *>(bytes.data()), uint32_t(bytes.size()));
  return s;
}

// Answers a new colour that the caller releases; without a fourth argument it is opaque.
KOT_Color_Value *rgba(float r, float g, float b, float a = 1) {
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(r, g, b, a);
}

TEST(CgPdfData, ReadsTheSourceInRequests) {
  Canvas canvas;
  HK_CG_Drawing_Context *c = canvas.c;
  KOF_String *source = bytes_string(std::vector<uint8_t>(1000, 'p'));
  // The source is put straight into the field, and the test keeps the reference it will release
  // itself.
  c->pdf_source = source;
  std::vector<uint8_t> buffer(400);
  std::vector<uint32_t> answers;
  // The position moves on with each request: 400 and 400 leave 200 of the 1000 bytes, so the third
  // answer is short and the fourth, at the end, is 0.
  for (int i = 0; i < 4; i++) answers.push_back(c->HK_pdf_get_bytes_count(buffer.data(), 400));
  EXPECT_EQ(answers, (std::vector<uint32_t>{400, 400, 200, 0}));
  EXPECT_EQ(c->get_HK_pdf_read_position(), 1000u);
  c->HK_pdf_rewind();
  EXPECT_EQ(c->get_HK_pdf_read_position(), 0u);
  // Skipping never passes the end, so a later read cannot start beyond it.
  c->set_HK_pdf_read_position(900);
  // Only 1000 - 900 = 100 bytes are left, so the answer is the distance really moved and not the
  // 400 asked for.
  EXPECT_EQ(c->HK_pdf_skip_forward(400), 100u);
  EXPECT_EQ(c->get_HK_pdf_read_position(), 1000u);
  EXPECT_EQ(c->HK_pdf_get_bytes_count(buffer.data(), 400), 0u);
  // The field is cleared before the release, so the context is not left pointing at a source that
  // is gone when the canvas is destroyed.
  c->pdf_source = nullptr;
  source->KOF_release();
}

TEST(CgPdfData, DrawsTheFirstPageAndLetsGoOfTheSource) {
  std::vector<uint8_t> pdf;
  // The page is 20 x 10 with only its left half painted red, so the pixels read later show both
  // where the page lands and at what scale.
  cairo_surface_t *page = ZQP_pdf_surface_create(20, 10, &pdf);
  cairo_t *cr = cairo_create(page);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 10, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Finishing the surface completes the file in `pdf`; the bytes are not a whole PDF before this.
  ZQP_surface_finish(page);
  ZQP_surface_destroy(page);

  Canvas canvas(32, 32);
  KOF_String *bytes = bytes_string(pdf);
  // A box without a size draws the page at its own size. Stretched over the 32 pixel canvas, the
  // red half would reach x 16 and pixel 15 would be red; at its own size the red ends at x 10.
  canvas.c->HK_draw_pdf_bytes_in_rect(bytes, KOT_Float_Box{{0, 0}, {0, 0}});
  EXPECT_EQ(canvas.pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(canvas.pixel(15, 5), 0u);
  // After the drawing the context holds no source and its read position is back at 0, ready for
  // other data.
  EXPECT_EQ(canvas.c->get_HK_pdf_source(), nullptr);
  EXPECT_EQ(canvas.c->get_HK_pdf_read_position(), 0u);
  bytes->KOF_release();

  // Junk and empty bytes draw nothing and leave the device usable.
  Canvas other(8, 8);
  // The bytes begin like a PDF but no document follows, so recognising the header is not enough to
  // draw a page.
  KOF_String *junk = bytes_string(std::vector<uint8_t>{'%', 'P', 'D', 'F', '-', '1', '.', '4', 0, 1, 2});
  other.c->HK_draw_pdf_bytes_in_rect(junk, KOT_Float_Box{});
  other.c->HK_draw_pdf_bytes_in_rect(nullptr, KOT_Float_Box{});
  EXPECT_EQ(other.painted(), 0);
  // An error in a cairo context is permanent and silently stops all later drawing, so the status
  // is checked as well as the pixels.
  EXPECT_EQ(cairo_status(other.c->get_HK_cg_context()), CAIRO_STATUS_SUCCESS);
  junk->KOF_release();
}

TEST(CgText, ShowsTextInTheCachedAttributesAndTakesItsColourAsFill) {
  Canvas canvas(120, 40);
  HK_CG_Drawing_Context *c = canvas.c;
  auto *font = new Named_Font("Helvetica", 20);
  c->HK_set_font(font);
  KOT_Color_Value *red = rgba(1, 0, 0), *blue = rgba(0, 0, 1), *green = rgba(0, 1, 0);
  c->HK_set_text_color(red);
  // The fill colour differs from the text colour on purpose: the fill can only be equal to red
  // later if showing the text changed it.
  c->HK_set_fill_color(blue);
  c->set_HK_text_matrix(KOT_Affine{1, 0, 0, 1, 5, 30});
  KOF_String *text = key("Hello");
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_GT(canvas.painted(), 40);
  // Glyphs stand on the base line (y 30) and rise above it.
  int above = 0, below = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 120; x++)
      if (canvas.pixel(x, y) >> 24) (y < 30 ? above : below)++;
  // "Hello" has no letters that reach below the base line, so only a thin fringe is allowed at y
  // 30 and beyond.
  EXPECT_GT(above, 10 * below);
  EXPECT_TRUE(HK_color_records_equal(&HK_color_record(c->get_HK_fill_color()), &HK_color_record(red)));
  // The pointer is borrowed from the context. It may be compared only until the text colour
  // changes, which drops the attributes.
  HK_CG_Text_Attributes *cached = c->get_HK_text_attributes();
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->get_HK_attributes_font(), font);
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_EQ(c->get_HK_text_attributes(), cached);  // built once
  c->HK_set_text_color(green);
  EXPECT_EQ(c->get_HK_text_attributes(), nullptr);  // dropped with the colour
  // The next text shown builds the attributes again, in the new colour.
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_NE(c->get_HK_text_attributes(), nullptr);
  text->KOF_release();
  red->KOF_release();
  blue->KOF_release();
  green->KOF_release();
  // The context gives up the font before the test releases its own reference.
  c->HK_set_font(nullptr);
  font->KOF_release();
}

TEST(CgText, TheTextMatrixFollowsTheTransformAndOrigin) {
  Canvas canvas(80, 80);
  HK_CG_Drawing_Context *c = canvas.c;
  auto *font = new Named_Font("Times", 16);
  c->HK_set_font(font);
  auto *text = (new KOF_Widestring)->KOF_init();
  text->KOF_append_c_string(KOF_C_String{"Wide", 4});
  c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      text, nullptr, 1, KOG_Point{5, 0}, KOG_Point{}, KOG_Rect{}, KOG_Rect{}, KOT_Affine{1, 0, 0, 1, 10, 20});
  const KOT_Affine m = c->get_HK_text_matrix();
  // The matrix holds the negated sum of the transform's offset and the origin: -(10 + 5) = -15
  // across and -(20 + 0) = -20 down.
  EXPECT_DOUBLE_EQ(m.tx, -15);
  EXPECT_DOUBLE_EQ(m.ty, -20);
  EXPECT_DOUBLE_EQ(m.a11, 1);
  EXPECT_EQ(c->get_HK_draws_glyph_runs(), 0);
  EXPECT_GT(canvas.painted(), 0);

  // Turned a quarter: drawn run by run, taller than wide.
  Canvas turned(80, 80);
  turned.c->HK_set_font(font);
  // This transform maps (x, y) to (40 - y, x + 10), so the text starts near (40, 10) and runs down
  // the canvas.
  turned.c->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      text, nullptr, 1, KOG_Point{0, 0}, KOG_Point{}, KOG_Rect{}, KOG_Rect{}, KOT_Affine{0, -1, 1, 0, 40, 10});
  // The limits start inside out, so the first painted pixel replaces all four. A max_x still at -1
  // means that nothing was painted.
  int min_x = 80, max_x = -1, min_y = 80, max_y = -1;
  for (int y = 0; y < 80; y++)
    for (int x = 0; x < 80; x++)
      if (turned.pixel(x, y) >> 24) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
  ASSERT_GE(max_x, 0);
  EXPECT_GT(max_y - min_y, max_x - min_x);
  // Drawing run by run is a state of this one call and is switched off again when it returns.
  EXPECT_EQ(turned.c->get_HK_draws_glyph_runs(), 0);
  text->KOF_release();
  c->HK_set_font(nullptr);
  turned.c->HK_set_font(nullptr);
  font->KOF_release();
}

TEST(CgText, AMissingFontOrUnknownColourIsReported) {
  Canvas canvas(40, 20);
  HK_CG_Drawing_Context *c = canvas.c;
  KOF_String *text = key("x");
  // Each capture encloses a single call and is compared as a whole, so one extra or missing
  // character in the report fails the test.
  testing::internal::CaptureStderr();
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Font is nil trap. Please report this condition to support@example.invalid.\n");
  // A font object whose family cannot be found gives the same report as no font at all.
  auto *missing = new Named_Font("NoSuchFamilyAnywhere", 12);
  c->HK_set_font(missing);
  // The address is shared by the whole program, so it is set back below; other reports would
  // otherwise carry this one.
  HK_set_support_address("help@quorvel.invalid");
  testing::internal::CaptureStderr();
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Font is nil trap. Please report this condition to help@quorvel.invalid.\n");
  HK_set_support_address("support@example.invalid");
  // A failed attempt leaves no attributes behind, so nothing half made is used once a proper font
  // is set.
  EXPECT_EQ(c->get_HK_text_attributes(), nullptr);
  EXPECT_EQ(canvas.painted(), 0);

  auto *font = new Named_Font("Courier", 12);
  c->HK_set_font(font);
  KOT_Color_Value *odd = rgba(1, 0, 0);
  // The type is overwritten after the colour is made, to get a colour that the conversion does not
  // know. This report goes to standard output, while the font report goes to standard error.
  odd->color.type = 5;
  c->HK_set_text_color(odd);
  testing::internal::CaptureStdout();
  c->HK_show_text_kind_box(text, 3, KOG_Rect{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot convert color space (ZQ_make_cg_color:)\n");
  text->KOF_release();
  odd->KOF_release();
  c->HK_set_font(nullptr);
  missing->KOF_release();
  font->KOF_release();
}

// A 2 x 2 opaque green picture.
KOI_Image *green_image() {
  ZQP_Bitmap bitmap;
  bitmap.width = bitmap.height = 2;
  bitmap.pixels.assign(16, 0);
  // Pixels are four bytes in the order red, green, blue, alpha, so offsets 1 and 3 make opaque
  // green.
  for (int i = 0; i < 4; i++) bitmap.pixels[i * 4 + 1] = bitmap.pixels[i * 4 + 3] = 255;
  ZQP_Image *picture = ZQP_image_from_bitmap(bitmap);
  KOI_Image *image = (new KOI_Image)->KOI_init_with_cg_image_scale(picture, 1);
  // The reference made here is given back once the image is built; the caller releases only the
  // image.
  ZQP_image_release(picture);
  return image;
}

TEST(CgImages, CompositeCodesTransformsAndGhosting) {
  KOI_Image *image = green_image();
  {
    Canvas canvas(16, 16);
    // A size of 4 x 4 moved to (2, 3) covers x 2 to 5 and y 3 to 6, which is 16 whole pixels; (6,
    // 6) is the first one outside at the corner.
    canvas.c->KOT_draw_image_data_type_operation_size_alpha_transform(image, 0, 2, KOT_Float_Point{4, 4}, 1,
                                                                     KOT_Affine{1, 0, 0, 1, 2, 3});
    EXPECT_EQ(canvas.pixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(5, 6), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(6, 6), 0u);
    EXPECT_EQ(canvas.painted(), 16);
  }
  {
    // Code 0 clears the image's rectangle; the rest stays.
    Canvas canvas(16, 16);
    cairo_t *cr = canvas.c->get_HK_cg_context();
    // The whole surface is painted blue first, as clearing would not show on a transparent one.
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    canvas.c->KOT_draw_image_data_type_operation_size_alpha_transform(image, 0, 0, KOT_Float_Point{4, 4}, 1,
                                                                     KOT_Affine{1, 0, 0, 1, 0, 0});
    EXPECT_EQ(canvas.pixel(1, 1), 0u);
    EXPECT_EQ(canvas.pixel(8, 8), 0xFF0000FFu);
  }
  {
    // Rotated: the whole transform, the rectangle at the origin.
    Canvas canvas(16, 16);
    // The transform maps (x, y) to (8 - y, x), so the 4 x 2 rectangle becomes 2 wide and 4 high: 8
    // pixels.
    canvas.c->KOT_draw_image_data_type_operation_size_alpha_transform(image, 0, 2, KOT_Float_Point{4, 2}, 1,
                                                                     KOT_Affine{0, -1, 1, 0, 8, 0});
    EXPECT_EQ(canvas.painted(), 8);
    EXPECT_EQ(canvas.pixel(7, 1), 0xFF00FF00u);  // x in [6, 8), y in [0, 4)
  }
  {
    Canvas canvas(16, 16);
    // The target box is widened to whole pixels: 10.2 becomes 11, and 11 x 11 = 121 pixels are
    // painted with no faint edge.
    canvas.c->KOT_draw_image_data_type_highlighted_from_to(image, 0, 0, KOT_Float_Box{{0.5f, 0.5f}, {1, 1}},
                                                           KOT_Float_Box{{0, 0}, {10.2f, 10.2f}});
    EXPECT_EQ(canvas.pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(11, 11), 0u);
    EXPECT_EQ(canvas.painted(), 121);
    Canvas ghost(4, 4);
    ghost.c->set_KOT_ghosted(1);
    ghost.c->KOT_draw_image_data_type_highlighted_from_to(image, 0, 0, KOT_Float_Box{{0, 0}, {1, 1}},
                                                          KOT_Float_Box{{0, 0}, {2, 2}});
    // A ghosted picture is drawn at a fifth of its opacity: 0.2 * 255 = 51, give or take the
    // rounding.
    EXPECT_NEAR(double(ghost.pixel(1, 1) >> 24), 0.2 * 255, 1.5);
    // Highlighted, the picture is opaque although the context is still ghosted. Pixel (3, 3) lies
    // outside the drawing before, so its alpha comes from this call alone.
    ghost.c->KOT_draw_image_data_type_highlighted_from_to(image, 0, 1, KOT_Float_Box{{2, 2}, {2, 2}},
                                                          KOT_Float_Box{{0, 0}, {4, 4}});
    EXPECT_EQ(ghost.pixel(3, 3) >> 24, 255u);
  }
  // Objects that are no image, and contexts without a device, draw nothing.
  HK_CG_Drawing_Context *bare = (new HK_CG_Drawing_Context)->KOF_init();
  bare->KOT_draw_image_data_type_highlighted_from_to(image, 0, 0, KOT_Float_Box{}, KOT_Float_Box{{0, 0}, {2, 2}});
  bare->KOF_release();
  image->KOF_release();
}

// A large picture is drawn from a copy at the pixels its box covers on the
// device (a scaled device asks for more), kept for the next drawing: a page
// drawn again decodes nothing, and the copy is a small part of the whole.
TEST(CgImages, LargePicturesAreDrawnFromCopiesAtTheirDeviceSize) {
  ZQP_Bitmap bitmap;
  bitmap.width = 2048;
  bitmap.height = 1536;
  bitmap.pixels.assign(size_t(2048) * 1536 * 4, 0);
  for (size_t i = 0; i < bitmap.pixels.size(); i += 4) bitmap.pixels[i + 1] = 255, bitmap.pixels[i + 3] = 255;
  std::vector<uint8_t> png;
  // The picture is given to the image as an encoded file, so each decoding shows in the counter of
  // source pixels.
  ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &png));
  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(png.size()));
  memcpy(bytes->elements, png.data(), png.size());
  // Taken before the image exists, because the counter covers the whole program and only the
  // growth belongs to this picture.
  const uint64_t copies_at_start = KOI_picture_drawn_copy_bytes();
  KOI_Image *image = (new KOI_Image)->KOI_init_with_bytes_type(bytes, 0);
  bytes->KOF_release();
  // The type given was 0 and the image answers 3, the value that the drawing calls below pass on.
  ASSERT_EQ(image->get_KOI_data_type(), 3);
  struct Draw {
    double device_scale;
    bool decodes;
  };
  // 60 x 45 units: 61 x 46 pixels, and on the doubled device 120 x 90,
  // both drawn from the check copy made with the picture (256 x 192); on
  // a device scaled by 5, 300 x 225 pixels, a copy of its own.
  for (const Draw &draw : {Draw{1, false}, Draw{2, false}, Draw{5, true}, Draw{5, false}, Draw{1, false}}) {
    Canvas canvas(int(70 * draw.device_scale), int(55 * draw.device_scale));
    cairo_scale(canvas.c->get_HK_cg_context(), draw.device_scale, draw.device_scale);
    const uint64_t decoded = KOI_picture_source_pixels_decoded();
    canvas.c->KOT_draw_image_data_type_operation_size_alpha_transform(image, 3, 2, KOT_Float_Point{2048, 1536}, 1,
                                                                     KOT_Affine{60.0 / 2048, 0, 0, 45.0 / 1536, 5, 5});
    EXPECT_EQ(canvas.pixel(int(30 * draw.device_scale), int(25 * draw.device_scale)), 0xFF00FF00u);
    // The box falls on whole pixels at each scale, so the count is exact: 2700, 10800 and 67500
    // for scales 1, 2 and 5.
    EXPECT_EQ(canvas.painted(), int(std::lround(60 * 45 * draw.device_scale * draw.device_scale)));
    EXPECT_EQ(KOI_picture_source_pixels_decoded() - decoded, draw.decodes ? uint64_t(2048) * 1536 : 0u)
        << draw.device_scale;
    // The check copy and the one for the larger device.
    EXPECT_LE(KOI_picture_drawn_copy_bytes() - copies_at_start, uint64_t(256) * 192 * 4 + 350 * 260 * 4);
  }
  // Drawn larger (500 x 400 pixels) it is decoded once at that size.
  for (int round = 0; round < 2; ++round) {
    Canvas canvas(520, 420);
    const uint64_t decoded = KOI_picture_source_pixels_decoded();
    canvas.c->KOT_draw_image_data_type_operation_size_alpha_transform(image, 3, 2, KOT_Float_Point{2048, 1536}, 1,
                                                                     KOT_Affine{500.0 / 2048, 0, 0, 400.0 / 1536, 0, 0});
    EXPECT_EQ(canvas.painted(), 500 * 400);
    EXPECT_EQ(KOI_picture_source_pixels_decoded() - decoded, round == 0 ? uint64_t(2048) * 1536 : 0u);
    // The copy may be as large as half the picture each way, 1024 x 768. The lower limit of 800000
    // bytes shows that a copy was really kept between the rounds.
    EXPECT_LE(KOI_picture_drawn_copy_bytes() - copies_at_start, uint64_t(1024) * 768 * 4 + 256 * 192 * 4);
    EXPECT_GT(KOI_picture_drawn_copy_bytes() - copies_at_start, uint64_t(500) * 400 * 4);
  }
  image->KOF_release();
  // The copies belong to the image: releasing it brings the counter back to where it started.
  EXPECT_EQ(KOI_picture_drawn_copy_bytes(), copies_at_start);
}

// Answers a new array that the caller releases.
KOG_Float_Point_Array *points_of(std::initializer_list<KOG_Float_Point> points) {
  std::vector<KOG_Float_Point> v(points);
  return (new KOG_Float_Point_Array)->KOG_init_with_float_points_count(v.data(), uint32_t(v.size()));
}

TEST(CgPolylines, GapPolylineCountsAndArrayChecks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  KOG_Float_Point_Array *points = points_of({{0, 0}, {1, 1}, {nan, 2}, {3, 3}, {4, 4}});
  Canvas canvas(16, 16);
  HK_CG_Drawing_Context *c = canvas.c;
  c->HK_set_line_width(1);
  c->HK_begin_path();
  // Mode 1 breaks the line at the bad point and leaves two segments, 0-1 and 3-4. Mode 0 below
  // joins 1 to 3 across it, which makes three.
  c->HK_add_polyline_with_gaps_mode(points, 1);
  EXPECT_EQ(c->get_HK_path_element_count(), 2u);
  // Beginning a path sets the element count back to 0; without this the second count would add to
  // the first.
  c->HK_begin_path();
  c->HK_add_polyline_with_gaps_mode(points, 0);
  EXPECT_EQ(c->get_HK_path_element_count(), 3u);
  c->HK_stroke_path();
  EXPECT_GT(canvas.painted(), 0);
  EXPECT_EQ(c->get_HK_path_element_count(), 0u);

  // The count runs on through the test, so each expectation below is one higher than the last.
  Console_Reports reports;
  // A count its storage does not hold is refused; an odd pair count draws
  // the whole pairs.
  KOG_Float_Point_Array *lying = points_of({{1, 1}, {2, 2}});
  // The count now claims five more points than the array has room for. The true count is put back
  // before the array is released.
  lying->count = lying->get_KOF_capacity() + 5;
  c->HK_add_polyline(lying);
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(c->get_HK_path_element_count(), 0u);
  lying->count = 2;
  KOG_Float_Point_Array *odd = points_of({{1, 1}, {2, 2}, {3, 3}});
  // Three points give one whole pair, counted as one element, and a report for the point left
  // over.
  c->HK_add_aligned_segments(odd);
  EXPECT_EQ(reports.count(), 2u);
  EXPECT_EQ(c->get_HK_path_element_count(), 1u);
  KOG_Float_Point_Array *short_band = points_of({{1, 5}, {2, 5}});
  // The two lines have 3 and 2 points, and this difference is what gets reported.
  c->HK_add_band_between_and_mode(odd, short_band, 1);
  EXPECT_EQ(reports.count(), 3u);
  points->KOF_release();
  lying->KOF_release();
  odd->KOF_release();
  short_band->KOF_release();
}

TEST(CgPolylines, ColouredPolylineLeavesTheLastColourRecorded) {
  KOG_Float_Point_Array *points = points_of({{1, 1}, {8, 1}, {8, 8}});
  auto *colors = (new KOG_Hepta_Array)->KOF_init();
  for (const KOG_Color_Record &r :
       {KOG_make_rgba_color(1, 0, 0, 1), KOG_make_rgba_color(0, 0, 1, 1), KOG_make_rgba_color(0, 1, 0, 1)})
    KOG_hepta_array_append(colors, r);
  Canvas canvas(16, 16);
  canvas.c->HK_set_line_width(1);
  // Two segments use two of the three colours. Because a record is left over, the last one
  // applied, blue, stays as the stroke colour; the green is never used.
  canvas.c->HK_add_colored_polyline_colors(points, colors);
  const KOT_Color_Record &stroke = HK_color_record(canvas.c->get_HK_stroke_color());
  EXPECT_EQ(stroke.component_3, 1.0f);  // the blue of the last applied record
  EXPECT_EQ(canvas.c->get_HK_path_element_count(), 0u);
  // The first pixel lies on the horizontal segment and the second on the vertical one, both away
  // from the corner where the colours meet. A line of width 1 centred on a whole coordinate only
  // half covers its pixels, so the channels are tested for zero or not, without exact values.
  const uint32_t first = canvas.pixel(4, 1), second = canvas.pixel(8, 4);
  EXPECT_NE(first & 0x00FF0000u, 0u);  // red, no blue
  EXPECT_EQ(first & 0xFFu, 0u);
  EXPECT_NE(second & 0xFFu, 0u);  // blue, no red
  EXPECT_EQ(second & 0x00FF0000u, 0u);
  points->KOF_release();
  colors->KOF_release();
}

TEST(PrintContext, APageWithoutPrintInfoBindsAndEndsWithoutReports) {
  // Made before the context, so that reports from its creation would count too.
  Console_Reports reports;
  ZQ_Ref<HK_View_Drawing_Context> page((new HK_View_Drawing_Context)->KOF_init());
  // The three calls follow the order of starting a page, with no print information to read from;
  // each has to accept that without a report.
  page->HK_set_print_info(nullptr);
  page->HK_bind_current_context();
  page->HK_apply_page_scaling();
  EXPECT_EQ(reports.count(), 0u);
}

}  // namespace
