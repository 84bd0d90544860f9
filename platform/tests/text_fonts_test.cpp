// Fonts through fontconfig and pango, with the document names' alias table.
#include "platform/text/zqp_fonts.h"

#include "platform/pdf/zqp_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(Fonts, DocumentNamesMapToInstalledFamilies) {
  EXPECT_EQ(ZQP_font_alias("Helvetica"), "FreeSans");
  EXPECT_EQ(ZQP_font_alias("Times"), "FreeSerif");
  EXPECT_EQ(ZQP_font_alias("Courier"), "FreeMono");
  EXPECT_EQ(ZQP_font_alias("Menlo"), "DejaVu Sans Mono");
  EXPECT_EQ(ZQP_font_alias("FreeSerif"), "FreeSerif");

  ZQP_Font *plain = ZQP_font_named("Helvetica", 12);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ZQP_font_family(plain), "FreeSans");
  EXPECT_EQ(ZQP_font_named("HelveticaNeue", 12), plain);  // one font object per face and size
  EXPECT_NE(ZQP_font_named("Helvetica", 13), plain);
  ZQP_Font *bold = ZQP_font_named("Helvetica-Bold", 12);
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(ZQP_font_traits(bold) & ZQP_FONT_BOLD);
  ZQP_Font *mono = ZQP_font_named("Menlo-Regular", 12);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(ZQP_font_family(mono), "DejaVu Sans Mono");
  EXPECT_EQ(ZQP_font_named("Futura", 12), nullptr);
  EXPECT_EQ(ZQP_font_named("Helvetica-NoSuchStyle", 12), nullptr);
  EXPECT_EQ(ZQP_font_named("Helvetica", 0), nullptr);
}

TEST(Fonts, MetricsAndWidths) {
  ZQP_Font *f = ZQP_font_named("FreeSans", 20);
  ASSERT_NE(f, nullptr);
  EXPECT_GT(ZQP_font_ascender(f), 10);
  EXPECT_LT(ZQP_font_descender(f), 0);
  const double a = ZQP_font_character_width(f, 'a');
  EXPECT_GT(a, 5);
  EXPECT_NEAR(ZQP_font_text_width(f, "aaaa"), 4 * a, 0.5);
  EXPECT_GT(ZQP_font_text_width(f, "WWW"), ZQP_font_text_width(f, "iii"));
  // Invalid UTF-8 is measured as far as it is valid.
  EXPECT_NEAR(ZQP_font_text_width(f, std::string("aa\xff\xfe", 4)), 2 * a, 0.5);
  // Monospace: every character as wide.
  ZQP_Font *mono = ZQP_font_named("Courier", 10);
  EXPECT_DOUBLE_EQ(ZQP_font_character_width(mono, 'i'), ZQP_font_character_width(mono, 'W'));
}

TEST(Fonts, FamiliesAndMembersAreListed) {
  const std::vector<std::string> families = ZQP_font_families();
  EXPECT_NE(std::find(families.begin(), families.end(), "FreeSans"), families.end());
  const std::vector<ZQP_Font_Member> members = ZQP_font_members("Helvetica");
  EXPECT_GE(members.size(), 4u);
  bool has_bold = false;
  for (const auto &m : members) has_bold |= m.name == "FreeSans-Bold";
  EXPECT_TRUE(has_bold);
  const std::vector<std::string> names = ZQP_font_names();
  EXPECT_NE(std::find(names.begin(), names.end(), "FreeSerif-Italic"), names.end());
}

// The layer reaches pango only through its loaded-on-first-use table (the
// library names no pango library among those it needs: see the loader's
// tests), and a line drawn in a font still paints.
TEST(Fonts, PangoIsLoadedOnFirstUseNotLinked) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 20);
  cairo_t *context = cairo_create(surface);
  cairo_translate(context, 2, 15);
  ZQP_font_draw_line(context, ZQP_font_named("Helvetica", 12), "Wide\xFF" "cut", false);
  cairo_destroy(context);
  cairo_surface_flush(surface);
  const unsigned char *pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int inked_columns = 0;
  for (int x = 0; x < 60; ++x) {
    bool inked = false;
    for (int y = 0; y < 20; ++y) inked = inked || pixels[y * stride + x * 4 + 3] != 0;
    inked_columns += inked;
  }
  cairo_surface_destroy(surface);
  // "Wide" is drawn (the bytes from the invalid one on are not).
  EXPECT_GT(inked_columns, 15);
  EXPECT_LT(inked_columns, 40);
  EXPECT_EQ(ZQP_utf8_valid_length("Wide\xFF" "cut", 8), 4u);
}

// Turned, sheared or unevenly stretched text: an image places its glyphs
// where a PDF of the same drawing does (the PDF drawn back into pixels),
// the space between words included. Each glyph's place is the centroid of
// its ink along the text's own x axis (pixels taken back through the
// matrix), so the rasterisers' edge shading does not count.
struct Text_Matrix_Case {
  const char *label;
  cairo_matrix_t matrix;  // maps the text's units to the page's
  bool glyph_runs;
};

cairo_surface_t *text_page(double width, double height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
}

void draw_text_case(cairo_t *context, const Text_Matrix_Case &c) {
  cairo_set_source_rgb(context, 0, 0, 0);
  cairo_transform(context, &c.matrix);
  ZQP_font_draw_line(context, ZQP_font_named("Helvetica", 14), "Y Values", c.glyph_runs);
}

std::string text_case_pdf(const Text_Matrix_Case &c, double width, double height) {
  std::string bytes;
  cairo_surface_t *pdf = cairo_pdf_surface_create_for_stream(
      [](void *closure, const unsigned char *data, unsigned int length) {
        static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes, width, height);
  cairo_t *context = cairo_create(pdf);
  draw_text_case(context, c);
  cairo_destroy(context);
  cairo_surface_finish(pdf);
  cairo_surface_destroy(pdf);
  return bytes;
}

// The centroids, along the text's x axis, of the runs of ink that gaps of
// more than 0.4 units part.
std::vector<double> glyph_centroids(cairo_surface_t *surface, const cairo_matrix_t &matrix) {
  cairo_surface_flush(surface);
  cairo_matrix_t back = matrix;
  EXPECT_EQ(cairo_matrix_invert(&back), CAIRO_STATUS_SUCCESS);
  const unsigned char *pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  // Ink per tenth of a unit along the text.
  std::map<int, double> ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double alpha = pixels[y * stride + x * 4 + 3] / 255.0;
      if (alpha <= 0) continue;
      double u = x + 0.5, v = y + 0.5;
      cairo_matrix_transform_point(&back, &u, &v);
      ink[int(std::floor(u * 10))] += alpha;
    }
  std::vector<double> centroids;
  double weight = 0, moment = 0;
  int last = 0;
  for (const auto &[tenth, amount] : ink) {
    if (weight > 0 && tenth - last > 4) {
      centroids.push_back(moment / weight);
      weight = moment = 0;
    }
    weight += amount;
    moment += amount * (tenth + 0.5) / 10;
    last = tenth;
  }
  if (weight > 0) centroids.push_back(moment / weight);
  return centroids;
}

TEST(Fonts, TurnedAndShearedTextKeepsItsSpacingInImagesAsInPdf) {
  constexpr double width = 200, height = 200;
  const double turn = 3.14159265358979323846 / 2;
  const Text_Matrix_Case cases[] = {
      {"sheared", {1, -0.4, 0.3, 1, 30, 120}, true},
      {"sheared, one piece", {1, -0.4, 0.3, 1, 30, 120}, false},
      {"turned a quarter", {std::cos(-turn), std::sin(-turn), -std::sin(-turn), std::cos(-turn), 100, 180}, true},
      {"turned a little", {std::cos(0.3), std::sin(0.3), -std::sin(0.3), std::cos(0.3), 20, 40}, true},
      {"stretched across", {2.2, 0, 0, 0.6, 10, 100}, false},
      {"stretched up", {0.5, 0, 0, 2.5, 10, 100}, false},
  };
  for (const Text_Matrix_Case &c : cases) {
    SCOPED_TRACE(c.label);
    cairo_surface_t *image = text_page(width, height);
    cairo_t *context = cairo_create(image);
    draw_text_case(context, c);
    cairo_destroy(context);

    const std::string pdf = text_case_pdf(c, width, height);
    ASSERT_FALSE(pdf.empty());
    cairo_surface_t *from_pdf = text_page(width, height);
    context = cairo_create(from_pdf);
    struct Reader {
      const std::string *bytes;
      size_t at = 0;
    } reader{&pdf};
    ZQP_Pdf_Byte_Source source;
    source.info = &reader;
    source.get_bytes = [](void *info, void *buffer, size_t count) -> size_t {
      auto *r = static_cast<Reader *>(info);
      const size_t n = std::min(count, r->bytes->size() - r->at);
      std::memcpy(buffer, r->bytes->data() + r->at, n);
      r->at += n;
      return n;
    };
    source.skip_forward = [](void *info, size_t count) -> size_t {
      auto *r = static_cast<Reader *>(info);
      const size_t n = std::min(count, r->bytes->size() - r->at);
      r->at += n;
      return n;
    };
    source.rewind = [](void *info) { static_cast<Reader *>(info)->at = 0; };
    std::string error;
    ASSERT_TRUE(ZQP_pdf_draw_first_page(context, source, &error)) << error;
    cairo_destroy(context);

    const std::vector<double> drawn = glyph_centroids(image, c.matrix);
    const std::vector<double> printed = glyph_centroids(from_pdf, c.matrix);
    cairo_surface_destroy(image);
    cairo_surface_destroy(from_pdf);
    // "Y", then "Values" (its glyphs apart where their ink leaves a gap).
    ASSERT_GE(printed.size(), 2u);
    ASSERT_EQ(drawn.size(), printed.size());
    // Within half a pixel: a unit along the text is this long on the page.
    const double along = std::hypot(c.matrix.xx, c.matrix.yx);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], printed[i], 0.5 / along) << "glyph run " << i;
    std::string runs;
    for (double at : printed) runs += " " + std::to_string(at);
    SCOPED_TRACE(runs);
  }
}

}  // namespace

// fontconfig keeps its configuration and caches for the life of the
// process; the leak checker of sanitizer builds is told so.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
