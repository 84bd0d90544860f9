// Fonts through fontconfig and pango, with the document names' alias table.
#include "platform/text/zqp_fonts.h"

#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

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

}  // namespace

// fontconfig keeps its configuration and caches for the life of the
// process; the leak checker of sanitizer builds is told so.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
