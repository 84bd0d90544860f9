// The SVG writer's text and element replay: font state, escaped text
// elements, text placed by the text matrix, and the replay of moves,
// lines, curves, arcs, strokes and fills.
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/tests/support/hk_test_support.h"
#include "engine/render/hk_font_interface.h"
#include "foundation/collections/kof_widestring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Writer = HK_Web_Representation_Device;

// A font double: family, size, weight and style as given.
class Svg_Text_Font : public HK_Font_Interface {
 public:
  // The fields are public and plain, so a test case sets them directly and the getters below hand
  // back whatever they hold at the time of the call.
  std::string family = "Helvetica";
  float size = 12;
  uint32_t weight = 0, style = 0;
  float get_KOT_point_size() override { return size; }
  void KOT_append_family_name(KOF_String *name) override {
    // The bytes are added to the caller's string with an explicit length, so the name needs no
    // terminating null and quotes or ampersands go through unescaped. Escaping is left to the
    // writer.
    name->KOF_append_characters_length(family.data(), uint32_t(family.size()));
  }
  uint32_t get_KOT_weight_code() override { return weight; }
  uint32_t get_KOT_style_code() override { return style; }
};

// A writer on a 100 by 100 page that has not begun a page, so the document text holds just what
// the calls under test append, without head, style or tail.
struct Text_Page {
  ZQ_Ref<Writer> w{(new Writer)->KOF_init()};
  Text_Page() {
    w->bounds = {{0, 0}, {100, 100}};
    w->HK_reset_graphics_state();
    // Set after the reset so that the reset cannot replace it. At width 1 the strokes expected
    // below carry no stroke-width attribute.
    w->line_width = 1;
  }
  std::string doc() const { return KOF_text(w->document_text); }
  std::string path() const { return KOF_text(w->path_data); }
  // Returns the newly appended part of the document: the length is noted before the call and the
  // text is cut there. One page can therefore be shown several texts, each checked alone.
  std::string show(const char *text) {
    ZQ_Ref<KOF_String> s(key(text));
    const size_t before = doc().size();
    w->HK_show_text_kind_box(s.get(), 4, KOG_Rect{});
    return doc().substr(before);
  }
};

TEST(SvgText, FontsAndElements) {
  struct Case {
    const char *family;
    float size;
    uint32_t weight, style;
    const char *element;
  };
  // Sizes are rounded to whole numbers: 12.5 gives 13 and 12.4 gives 12. Weight codes 1, 2 and 3
  // become bold, bolder and lighter, style codes 1 and 2 become italic and oblique, and 0 writes
  // no attribute. Helvetica needs no style attribute because the nst class already names it first.
  // The last family holds a quote and an ampersand, which would break the attribute if they were
  // not escaped.
  const Case cases[] = {
      {"Helvetica", 12.5f, 0, 0, "<text class=\"nst\" font-size=\"13\">a&lt;b</text>"},
      {"Helvetica", 12.4f, 1, 2, "<text class=\"nst\" font-weight=\"bold\" font-style=\"oblique\" font-size=\"12\">a&lt;b</text>"},
      {"Arial", 10, 3, 1,
       "<text class=\"nst\" style=\"font-family:Arial;\" font-weight=\"lighter\" font-style=\"italic\" "
       "font-size=\"10\">a&lt;b</text>"},
      {"A\"&B", 8, 2, 0,
       "<text class=\"nst\" style=\"font-family:A&quot;&amp;B;\" font-weight=\"bolder\" font-size=\"8\">a&lt;b</text>"},
  };
  for (const Case &c : cases) {
    Text_Page page;
    ZQ_Ref<Svg_Text_Font> font(new Svg_Text_Font);
    font->family = c.family;
    font->size = c.size;
    font->weight = c.weight;
    font->style = c.style;
    // The font is filled in before it is handed over, so the result does not depend on whether the
    // writer reads it here or when the text is shown.
    page.w->HK_set_font(font.get());
    EXPECT_EQ(page.show("a<b"), c.element) << c.family;
    // Back to no font: Helvetica 12, class only.
    page.w->HK_set_font(nullptr);
    EXPECT_EQ(page.show("x"), "<text class=\"nst\" font-size=\"12\">x</text>");
  }

  // Red text fills; a wide string is written as UTF-8, escaped.
  Text_Page red;
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  red.w->HK_set_text_color(color.get());
  // The bytes C3 A9 are the UTF-8 form of one character, so this text has two characters. The
  // first must come out as the same two bytes, and the ampersand as an entity.
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8("\xC3\xA9&"));
  red.w->HK_show_text_kind_box(wide.get(), 1, KOG_Rect{});
  EXPECT_EQ(red.doc(), "<text class=\"nst\" font-size=\"12\" fill=\"#f00\">\xC3\xA9&amp;</text>");
}

TEST(SvgText, TransformedTextIsPlacedByItsMatrix) {
  Text_Page page;
  ZQ_Ref<KOF_String> s(key("t"));
  // With the identity as text matrix the element still gets a negated second column, 0 -1, because
  // the page group flips y and the glyphs would otherwise stand upside down. The origin 10 20
  // becomes the translation.
  page.w->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      s.get(), nullptr, 4, KOG_Point{10, 20}, KOG_Point{}, KOG_Rect{}, KOG_Rect{}, KOT_identity_affine());
  EXPECT_EQ(page.doc(), "<text class=\"nst\" font-size=\"12\" transform=\"matrix(1 0 0 -1 10 20)\">t</text>");
  // The transform text is emptied once it is used, so it cannot leak into the next text element.
  EXPECT_EQ(page.w->text_transform->length, 0u);

  // Scaled by 2, rotated text matrix: the flip follows the second column.
  Text_Page turned;
  // The matrix below reads row by row, so x' = -y + 5 and y' = x. The origin (1, 0) lands on (5,
  // 1), and the scale of 2 makes that (10, 2). The first column (0, 1) becomes (0, 2); the second,
  // (-1, 0), becomes (-2, 0) and is negated to (2, 0).
  turned.w->HK_scale({2, 2});
  turned.w->HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
      s.get(), nullptr, 4, KOG_Point{1, 0}, KOG_Point{}, KOG_Rect{}, KOG_Rect{}, KOT_Affine{0, -1, 1, 0, 5, 0});
  EXPECT_NE(turned.doc().find("transform=\"matrix(0 2 2 0 10 2)\""), std::string::npos) << turned.doc();
}

TEST(SvgText, ElementReplay) {
  struct Case {
    const char *name;
    std::vector<uint32_t> codes;
    // One flat list that the codes consume in order: two numbers for a move or line, six for a
    // curve, five for an arc, none for begin and close.
    std::vector<float> values;
    const char *path;
    // Moves do not count and a whole turn counts once although it is written as two arcs. A path
    // with just a move thus has count 0.
    uint32_t count;
  };
  const float half_pi = float(M_PI / 2);
  // Arc values are centre, radius, start and end angle. Code 9 from 0 to a quarter turn is the
  // short way, flags 0 1; code 8 between the same angles runs the other way round through three
  // quarters, flags 1 0. A whole turn needs two halves because SVG drops an arc whose end equals
  // its start. A negative radius skips the arc but still consumes its five numbers, so the line
  // after it reads 3 3.
  const Case cases[] = {
      {"move line curve", {1, 2, 3}, {0, 0, 1, 1, 1, 2, 3, 4, 5, 6}, "M0 0 L1 1 C1 2 3 4 5 6 ", 2},
      {"increasing quarter", {1, 9}, {10, 0, 0, 0, 10, 0, half_pi}, "M10 0 A10 10 0 0 1 0 10 ", 1},
      {"decreasing quarter", {1, 8}, {10, 0, 0, 0, 10, 0, half_pi}, "M10 0 A10 10 0 1 0 0 10 ", 1},
      // A whole turn goes as two half turns and ends where it started.
      {"full circle", {9}, {0, 0, 10, 0, 6.2831855f}, "M10 0 A10 10 0 0 1 -10 0 A10 10 0 0 1 10 0 ", 1},
      {"full circle after a move", {1, 9}, {25, 5, 5, 5, 20, 0, 6.2831855f},
       "M25 5 A20 20 0 0 1 -15 5 A20 20 0 0 1 25 5 ", 1},
      {"full clockwise circle", {1, 8}, {15, 5, 5, 5, 10, 6.2831855f, 0}, "M15 5 A10 10 0 0 0 -5 5 A10 10 0 0 0 15 5 ",
       1},
      {"full circle from a half turn", {9}, {0, 0, 4, half_pi * 2, half_pi * 6}, "M-4 0 A4 4 0 0 1 4 0 A4 4 0 0 1 -4 0 ",
       1},
      {"negative radius", {1, 9, 2}, {0, 0, 0, 0, -1, 0, 1, 3, 3}, "M0 0 L3 3 ", 1},
      {"tangent arc", {1, 5}, {0, 0, 9, 9, 4, 4, 2}, "M0 0 A2 2 0 0 1 4 4 ", 1},
      {"close after begin", {6, 7}, {}, "", 0},
      {"short values end the replay", {1, 2}, {1, 1, 2}, "M1 1 ", 0},
  };
  for (const Case &c : cases) {
    Text_Page page;
    ZQ_Ref<KOF_Unsigned_Array> codes((new KOF_Unsigned_Array)->KOF_init_with_capacity(16));
    for (uint32_t code : c.codes) KOF_unsigned_array_append(codes.get(), code);
    ZQ_Ref<KOF_Float_Array> values((new KOF_Float_Array)->KOF_init_with_capacity(16));
    for (float v : c.values) KOF_float_array_append(values.get(), v);
    page.w->HK_add_path_elements_points(codes.get(), values.get());
    EXPECT_EQ(page.path(), c.path) << c.name;
    EXPECT_EQ(page.w->path_element_count, c.count) << c.name;
  }

  // Paint codes write at once: strokes in the stroke attributes, fills in
  // the fill colour, each followed by a line break.
  Text_Page page;
  ZQ_Ref<KOT_Color_Value> blue((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 1, 1));
  page.w->HK_set_fill_color(blue.get());
  // Code 1003 fills by the even-odd rule and empties the path, so the closing 1002 finds nothing
  // to paint and adds neither an element nor a line break.
  ZQ_Ref<KOF_Unsigned_Array> codes(codes_of({6, 1, 2, 1001, 1, 2, 1002, 1, 2, 1003, 1002}));
  // Three groups of four, a move and a line each. The paint codes between them take no values.
  ZQ_Ref<KOF_Float_Array> values(floats_of({0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3}));
  page.w->HK_add_path_elements_points(codes.get(), values.get());
  EXPECT_EQ(page.doc(),
            "<path d=\"M0 0 L1 1 \" stroke=\"#000\" class=\"nss\"/>\n"
            "<path d=\"M0 0 L2 2 \" stroke = \"none\" stroke-width = \"0.0\" fill = \"#00f\"/>\n"
            "<path d=\"M0 0 L3 3 \" stroke = \"none\" stroke-width = \"0.0\" fill = \"#00f\" fill-rule=\"evenodd\"/>\n");
  EXPECT_EQ(page.path(), "");
}

}  // namespace
