// One scene (paths, a dash, a gradient, text, a picture and polylines)
// drawn through the cairo drawing context onto a PNG, a PDF and an SVG
// surface; the PDF (poppler) and the SVG (librsvg) are rasterised
// back, and all three must match the small reference PNG in
// tests/data/cg_scene_reference.png within a pixel tolerance.
//
// When the scene changes on purpose, run the test once with
// ZQ_WRITE_SCENE_REFERENCE=1 in the environment: the PNG rendering is
// written as the new reference (then look at it before committing it).
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_font_interface.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/svg/zqp_svg.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t k_width = 120, k_height = 90;

const std::string k_reference = std::string(ZQ_TEST_DATA_DIR) + "/cg_scene_reference.png";

void rectangle_path(HK_CG_Drawing_Context *c, float x0, float y0, float x1, float y1) {
  c->HK_begin_path();
  c->HK_move_to({x0, y0});
  c->HK_line_to({x1, y0});
  c->HK_line_to({x1, y1});
  c->HK_line_to({x0, y1});
  c->HK_close_path();
}

// Paths, a dash and a gradient.
void draw_paths_dashes_gradient(HK_CG_Drawing_Context *c) {
  ZQ_Ref<KOT_Color_Value> navy(rgb_color(0.1f, 0.2f, 0.6f)), black(rgb_color(0, 0, 0)),
      orange(rgb_color(1, 0.5f, 0)), green(rgb_color(0, 0.6f, 0.2f)), red(rgb_color(0.9f, 0.1f, 0.1f)),
      yellow(rgb_color(1, 0.9f, 0.1f));
  c->HK_set_line_width(2);
  c->HK_set_fill_color(navy.get());
  c->HK_set_stroke_color(black.get());
  rectangle_path(c, 6, 6, 46, 36);
  c->HK_fill_and_stroke_path();
  // A closed path through element codes: a triangle with an arc corner.
  ZQ_Ref<KOF_Unsigned_Array> codes(codes_of({6, 1, 2, 4, 2, 7, 1002}));
  ZQ_Ref<KOF_Float_Array> values(floats_of({56, 36, 80, 6, 104, 36, 90, 36, 6, 70, 36}));
  c->HK_set_fill_color(orange.get());
  c->HK_add_path_elements_points(codes.get(), values.get());
  // A dashed circle arc.
  ZQ_Ref<KOF_Float_Array> dash(floats_of({6, 3}));
  c->HK_set_line_dash_phase(dash.get(), 0);
  c->HK_set_line_width(3);
  c->HK_set_stroke_color(green.get());
  c->HK_begin_path();
  c->HK_arc_center_radius_start_end_clockwise({30, 64}, 18, 0, 6.2831853f, 0);
  c->HK_stroke_path();
  c->HK_set_line_dash_phase(nullptr, 0);
  // A linear gradient across a rectangle, inside a saved state.
  c->HK_save_graphics_state();
  rectangle_path(c, 60, 48, 114, 84);
  c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), yellow.get(), 0, 2, {60, 0}, {114, 0}, 0);
  c->HK_restore_graphics_state();
  // Drawing after the gradient is clipped no more.
  c->HK_set_line_width(1);
  c->HK_set_stroke_color(black.get());
  c->HK_stroke_rect({{2.5f, 2.5f}, {117.5f, 87.5f}});
}

// A font the documents call Helvetica.
class Scene_Font : public HK_Font_Interface {
 public:
  float get_KOT_point_size() override { return 13; }
  void KOT_append_family_name(KOF_String *name) override { name->KOF_append_characters_length("Helvetica", 9); }
};

// A 4 x 4 picture: a black and white checker with a red corner.
KOI_Image *checker_image() {
  ZQP_Bitmap bitmap;
  bitmap.width = bitmap.height = 4;
  bitmap.pixels.assign(64, 255);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) {
      uint8_t *p = &bitmap.pixels[(y * 4 + x) * 4];
      if ((x + y) % 2) p[0] = p[1] = p[2] = 0;
    }
  bitmap.pixels[1] = bitmap.pixels[2] = 0;  // top left red
  ZQP_Image *picture = ZQP_image_from_bitmap(bitmap);
  KOI_Image *image = (new KOI_Image)->KOI_init_with_cg_image_scale(picture, 1);
  ZQP_image_release(picture);
  return image;
}

// Text, an image and polylines.
void draw_text_image_polylines(HK_CG_Drawing_Context *c) {
  // A wave with a gap across the space between the two rows.
  std::vector<KOG_Float_Point> wave;
  for (int i = 0; i <= 18; ++i)
    wave.push_back({6.0f + 6 * i, i == 9 ? std::numeric_limits<float>::quiet_NaN()
                                         : float(42 + 2.5 * std::sin(i * 0.9))});
  ZQ_Ref<KOG_Float_Point_Array> points(
      (new KOG_Float_Point_Array)->KOG_init_with_float_points_count(wave.data(), uint32_t(wave.size())));
  ZQ_Ref<KOT_Color_Value> purple(rgb_color(0.5f, 0, 0.6f)), crimson(rgb_color(0.8f, 0, 0.2f));
  c->HK_set_line_width(1.5f);
  c->HK_set_stroke_color(purple.get());
  c->HK_begin_path();
  c->HK_add_polyline_with_gaps_mode(points.get(), 1);
  c->HK_stroke_path();
  // A zigzag whose segments each have their colour.
  const KOG_Float_Point zig[] = {{100, 30}, {104, 22}, {108, 30}, {112, 22}};
  ZQ_Ref<KOG_Float_Point_Array> zigzag((new KOG_Float_Point_Array)->KOG_init_with_float_points_count(zig, 4));
  ZQ_Ref<KOG_Hepta_Array> colors((new KOG_Hepta_Array)->KOF_init());
  KOG_hepta_array_append(colors.get(), KOG_make_rgba_color(0.9, 0.1, 0.1, 1));
  KOG_hepta_array_append(colors.get(), KOG_make_rgba_color(0.1, 0.6, 0.1, 1));
  KOG_hepta_array_append(colors.get(), KOG_make_rgba_color(0.1, 0.1, 0.9, 1));
  c->HK_add_colored_polyline_colors(zigzag.get(), colors.get());
  // A picture scaled up three times in the top right corner.
  ZQ_Ref<KOI_Image> image(checker_image());
  c->KOT_draw_image_data_type_operation_size_alpha_transform(image.get(), 0, 2, {12, 12}, 1,
                                                             KOT_Affine{1, 0, 0, 1, 100, 6});
  // Text inside the dashed circle.
  ZQ_Ref<Scene_Font> font(new Scene_Font);
  c->HK_set_font(font.get());
  c->HK_set_text_color(crimson.get());
  c->set_HK_text_matrix(KOT_Affine{1, 0, 0, 1, 20, 69});
  ZQ_Ref<KOF_String> text(key("Qv"));
  c->HK_show_text_kind_box(text.get(), 3, KOG_Rect{});
  c->HK_set_font(nullptr);
}

// Each part of the scene draws here; other parts add their drawing after
// these.
void draw_scene(HK_CG_Drawing_Context *c) {
  draw_paths_dashes_gradient(c);
  draw_text_image_polylines(c);
}

ZQP_Bitmap render_on_pixels() {
  Pixel_Context p(k_width, k_height);
  draw_scene(p.c.get());
  p.c->HK_flush();
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_pixel_surface_read(p.surface, &bitmap));
  // Through the PNG file format and back.
  std::vector<uint8_t> png;
  EXPECT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, {}, &png));
  ZQP_Bitmap back;
  EXPECT_TRUE(ZQP_image_read(png.data(), png.size(), ZQP_IMAGE_PNG, &back));
  return back;
}

// Draws on a vector surface made by `create` and answers its file.
template <class Create>
std::vector<uint8_t> render_on_vector_surface(Create create) {
  std::vector<uint8_t> file;
  cairo_surface_t *surface = create(k_width, k_height, &file);
  EXPECT_NE(surface, nullptr);
  {
    ZQ_Ref<HK_CG_Drawing_Context> c(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, k_width, k_height));
    c->HK_begin_page();
    draw_scene(c.get());
    c->HK_end_page();
  }
  ZQP_surface_finish(surface);
  ZQP_surface_destroy(surface);
  return file;
}

// How far two renderings are apart: the mean difference of all channels,
// and the share of pixels where some channel differs by more than 64.
struct Difference {
  double mean = 1e9;
  double far_share = 1;
};

Difference compare(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) return d;
  double sum = 0;
  uint32_t far = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    int most = 0;
    for (int k = 0; k < 4; ++k) {
      // Colours only count as far as the pixel is covered.
      const int alpha_a = a.pixels[i + 3], alpha_b = b.pixels[i + 3];
      const int va = k == 3 ? alpha_a : a.pixels[i + k] * alpha_a / 255;
      const int vb = k == 3 ? alpha_b : b.pixels[i + k] * alpha_b / 255;
      const int diff = std::abs(va - vb);
      sum += diff;
      most = std::max(most, diff);
    }
    if (most > 64) ++far;
  }
  d.mean = sum / a.pixels.size();
  d.far_share = double(far) / (a.pixels.size() / 4);
  return d;
}

ZQP_Bitmap reference() {
  std::ifstream in(k_reference, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &bitmap)) << k_reference;
  return bitmap;
}

void expect_close(const ZQP_Bitmap &rendering, const char *what) {
  const Difference d = compare(rendering, reference());
  EXPECT_LT(d.mean, 2.0) << what;
  EXPECT_LT(d.far_share, 0.01) << what;
}

// The text, the picture and the polyline are there in a rendering: too
// small a share of the scene for the tolerance to miss them alone.
void expect_text_image_polylines(const ZQP_Bitmap &b, const char *what) {
  ASSERT_EQ(b.width, k_width) << what;
  auto at = [&](uint32_t x, uint32_t y) { return &b.pixels[(size_t(y) * b.width + x) * 4]; };
  EXPECT_GT(at(101, 7)[0], 150) << what;  // the picture's red corner
  EXPECT_LT(at(101, 7)[1], 100) << what;
  int wave = 0, text = 0;
  for (uint32_t y = 36; y < 48; ++y) {
    const uint8_t *p = at(10, y);
    wave += p[3] > 128 && p[2] > 80 && p[1] < 60;
  }
  for (uint32_t y = 56; y < 72; ++y)
    for (uint32_t x = 18; x < 44; ++x) {
      const uint8_t *p = at(x, y);
      text += p[3] > 128 && p[0] > 150 && p[1] < 80;
    }
  EXPECT_GT(wave, 0) << what;
  EXPECT_GT(text, 15) << what;
}

TEST(CGScene, PngMatchesTheReference) {
  const ZQP_Bitmap png = render_on_pixels();
  if (std::getenv("ZQ_WRITE_SCENE_REFERENCE")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ZQP_image_write(png, ZQP_IMAGE_PNG, {}, &bytes));
    std::ofstream(k_reference, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
  }
  // Something was drawn, and transparent where nothing was.
  EXPECT_EQ(png.pixels[3], 0);
  EXPECT_EQ(png.pixels[(20 * k_width + 20) * 4 + 3], 255);
  expect_close(png, "PNG");
  expect_text_image_polylines(png, "PNG");
}

TEST(CGScene, PdfRasterisedBackMatchesTheReference) {
  const std::vector<uint8_t> pdf = render_on_vector_surface(ZQP_pdf_surface_create);
  ASSERT_GT(pdf.size(), 100u);
  ZQP_Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(ZQP_pdf_rasterize(pdf.data(), pdf.size(), 72, &bitmap, &error)) << error;
  expect_close(bitmap, "PDF");
  expect_text_image_polylines(bitmap, "PDF");
}

TEST(CGScene, SvgRasterisedBackMatchesTheReference) {
  const std::vector<uint8_t> svg = render_on_vector_surface(ZQP_svg_surface_create);
  ASSERT_GT(svg.size(), 100u);
  ZQP_Bitmap bitmap;
  std::string error;
  ASSERT_TRUE(ZQP_svg_rasterize(svg.data(), svg.size(), 72, &bitmap, &error)) << error;
  expect_close(bitmap, "SVG");
  expect_text_image_polylines(bitmap, "SVG");
}

}  // namespace
