// The SVG page writer: document frame, colour text, path data, strokes,
// fills, clips, gradients and balanced, escaped, well-formed output.
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_device_helper.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/kit/kot_color_table.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Writer = HK_Web_Representation_Device;

// Whether the text parses as one XML document.
bool well_formed(const std::string &text) {
  // The encoding given here overrides one declared in the text, so the bytes are checked as UTF-8.
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The final 1 marks this as the last piece of input. Without it expat would accept text whose
  // elements are still open, and the balance checks below would prove nothing. Empty text fails as
  // well.
  bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// A writer with its bounds and a fresh graphics state, but no page begun. Tests that need the head
// and the outer group call HK_begin_page themselves, after setting the flags that shape the head.
struct Page {
  ZQ_Ref<Writer> w{(new Writer)->KOF_init()};
  explicit Page(float width = 400, float height = 300) {
    w->bounds = {{0, 0}, {width, height}};
    w->HK_reset_graphics_state();
  }
  std::string text() const { return KOF_text(w->get_HK_representation()); }
  // What the calls in `block` appended.
  template <class F>
  std::string written(F block) {
    // The offset is taken from document_text while the result is cut from the representation, so
    // both must be the same text. The block may add to the text but not clear it: a shorter text
    // would make substr throw.
    uint32_t before = w->document_text->length;
    block();
    return text().substr(before);
  }
};

// Callers put the result straight into a ZQ_Ref, which then holds it for the rest of the test.
KOT_Color_Value *rgba(float r, float g, float b, float a) {
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(r, g, b, a);
}

// In spite of the name this is three corners and a close, a triangle with its right angle at (10,
// 0). It begins a new path first, so it can follow any earlier drawing.
void square(Writer *w) {
  w->HK_begin_path();
  w->HK_move_to({0, 0});
  w->HK_line_to({10, 0});
  w->HK_line_to({10, 10});
  w->HK_close_path();
}

// Compared byte for byte with the head that HK_begin_page writes, so a change to the writer's
// style text has to be repeated here, together with the length checked below.
const char k_style[] =
    "<style>\n"
    ".nst {font-family:Helvetica,Arial,FreeSans,sans-serif; -webkit-touch-callout:none; -webkit-user-select:none; "
    "-webkit-text-size-adjust:none; -khtml-user-select:none; -moz-user-select:none; -ms-user-select:none; "
    "-o-user-select:none; user-select:none; cursor:inherit;}\n"
    "input::-webkit-outer-spin-button, input::-webkit-inner-spin-button {-webkit-appearance:none; margin:0;}\n"
    "input[type='number'] {-moz-appearance:none; font-size:12px; font-family:Helvetica,Arial,FreeSans,sans-serif;}\n"
    "input[type='text'] {-moz-appearance:none; font-size:12px; font-family:Helvetica,Arial,FreeSans,sans-serif;}\n"
    ".nss {fill:none;}\n"
    "</style>\n";

TEST(SvgDocument, HeadStyleAndTail) {
  // Guards the expected text itself: a slip in the long literal stops the test here instead of
  // showing up as a puzzling mismatch against the writer.
  ASSERT_EQ(std::strlen(k_style), 623u);
  Page page;
  page.w->write_namespaces = 0;
  page.w->HK_begin_page();
  // The outer group turns y upwards: with height 300 the matrix sends y = 0 to 300, the bottom
  // edge, and y = 300 to 0. A title that was not set is written as Untitled.
  EXPECT_EQ(page.text(), std::string("<svg width=\"400\" height=\"300\" viewBox=\"0 0 400 300\">\n") + k_style +
                             "<title>Untitled</title>\n<desc>SVG representation by ZQI</desc>\n"
                             "<g transform=\"matrix(1 0 0 -1 0 300)\">\n");
  std::string tail = page.written([&] { page.w->HK_end_page(); });
  EXPECT_EQ(tail, "</g>\n</svg>\n");
  EXPECT_TRUE(well_formed(page.text()));

  // Served, with namespaces, no flip, zero-size bounds.
  Page served(0, 0);
  // These flags go in before HK_begin_page because it writes the whole head at once.
  // write_namespaces is left alone here, and the namespace is still expected.
  served.w->served_page = 1;
  served.w->flip_y = 0;
  served.w->HK_begin_page();
  served.w->HK_end_page();
  const std::string t = served.text();
  EXPECT_NE(t.find(" focusable=\"true\" width=\"0\" height=\"0\" viewBox=\"0 0 0 0\">\n"), std::string::npos);
  EXPECT_NE(t.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  // A served page has no title at all, not even the default one, so the description follows the
  // style block directly.
  EXPECT_EQ(t.find("<title>"), std::string::npos);
  EXPECT_NE(t.find("</style>\n<desc>"), std::string::npos);
  // Without the flip the group is still opened, just without a transform, so the same page tail
  // closes it.
  EXPECT_NE(t.find("<g>\n"), std::string::npos);
  EXPECT_TRUE(well_formed(t));
}

TEST(SvgDocument, TitleAndDescriptionAreEscaped) {
  Page page;
  // The writer's own title string is edited in place, and this must happen before the page begins,
  // since the head is where it is written. The 7 is the byte length.
  page.w->get_HK_title()->KOF_copy_c_string({"a<b & c", 7});
  page.w->get_HK_description()->KOF_copy_c_string({"say \"hi\" 'x' >", 14});
  page.w->HK_begin_page();
  page.w->HK_end_page();
  EXPECT_NE(page.text().find("<title>a&lt;b &amp; c</title>"), std::string::npos);
  // Both kinds of quote are escaped even in element text, the apostrophe as a numeric reference.
  EXPECT_NE(page.text().find("<desc>say &quot;hi&quot; &#39;x&#39; &gt;</desc>"), std::string::npos);
  EXPECT_TRUE(well_formed(page.text()));
}

TEST(SvgColor, NumericAndNamedForms) {
  // The writer returns the end of what it wrote, and the string is built from that range, so no
  // terminating null is relied on.
  auto text = [](KOT_Color_Record r, KOF_String_List *names) {
    char buffer[128];
    char *end = HK_write_svg_color(buffer, r, names);
    return std::string(buffer, end);
  };
  // A record holds the colour type, the components with alpha after them, and at the end the index
  // type and index of a named colour. An index of -1 goes with no name.
  EXPECT_EQ(text({0, 1, 0, 0, 1, 0, 0, -1}, nullptr), "#f00");
  // 0.5 times 255 is 127.5, rounded up to 128, hex 80. The two digits differ, so the short form
  // cannot be used.
  EXPECT_EQ(text({0, 0.5f, 0.5f, 0.5f, 1, 0, 0, -1}, nullptr), "#808080");
  // Alpha below 1 switches to the rgba form, with decimal channels and no zero before the point.
  EXPECT_EQ(text({0, 1, 0, 0, 0.5f, 0, 0, -1}, nullptr), "rgba(255,0,0,.5)");
  EXPECT_EQ(text({0, 0.2f, 0.4f, 0.6f, 0.25f, 0, 0, -1}, nullptr), "rgba(51,102,153,.25)");
  EXPECT_EQ(text({2, 1, 1, 0, 0, 0, 0, -1}, nullptr), "#fff");  // gray
  // Each channel is a doubled digit, 11, ee and 77, so the colour shrinks to three digits.
  EXPECT_EQ(text({0, 0x11 / 255.f, 0xee / 255.f, 0x77 / 255.f, 1, 0, 0, -1}, nullptr), "#1e7");
  const KOF_C_String records[2] = {{"red", 3}, {"navy", 4}};
  ZQ_Ref<KOF_String_List> names(KOF_string_list_from_records(records, 2));
  // Index type 3 with index 1 picks the second name in the list. The components are then not
  // written, though they serve as the fallback when there is no list.
  EXPECT_EQ(text({0, 0, 0, 0.5f, 1, 0, 3, 1}, names.get()), "navy");
  // No list: the numeric form.
  EXPECT_EQ(text({0, 0, 0, 0.5f, 1, 0, 3, 1}, nullptr), "#000080");
  // The colour table's SVG palette: each record names its CSS name.
  ZQ_Ref<KOT_Color_Table> table((new KOT_Color_Table)->KOF_init());
  // Asserted, not expected, because the next line reads the first record.
  ASSERT_GT(table->svg.count, 0u);
  const KOT_Color_Record named = table->svg.records[0];
  ASSERT_EQ(named.index_type, 3);
  KOF_String *css = table->get_KOT_svg_css_names()->elements[0];
  EXPECT_EQ(text(named, table->get_KOT_svg_css_names()), std::string(css->characters, css->length));
  // Index 9 lies outside the two names: the writer reports it and falls back to the numeric form.
  // The inner check runs while stderr is being captured.
  std::string err = stderr_of([&] { EXPECT_EQ(text({0, 1, 1, 1, 1, 0, 3, 9}, names.get()), "#fff"); });
  EXPECT_EQ(err, "SVG color name out of bounds\n");
}

TEST(SvgPaths, PathTextAndStrokes) {
  Page page;
  page.w->HK_begin_path();
  page.w->HK_move_to({12.5f, 3});
  page.w->HK_line_to({40, 3.25f});
  page.w->HK_close_path();
  // Coordinates keep at most one decimal, so 3.25 becomes 3.3, and whole numbers have no point.
  // Each segment leaves a trailing space in the path data.
  EXPECT_EQ(KOF_text(page.w->path_data), "M12.5 3 L40 3.3 Z ");

  ZQ_Ref<KOT_Color_Value> red(rgba(1, 0, 0, 1));
  page.w->HK_set_stroke_color(red.get());
  page.w->HK_set_line_width(2);
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  page.w->HK_line_to({10, 0});
  // The space after the last segment is dropped when the stroke is written, unlike in path_data
  // itself.
  EXPECT_EQ(page.written([&] { page.w->HK_stroke_path(); }),
            "<path d=\"M0 0 L10 0\" stroke=\"#f00\" stroke-width=\"2\" class=\"nss\"/>");

  // Width 1 is SVG's default, so the attribute disappears, while the red stroke colour stays in
  // force from above.
  page.w->HK_set_line_width(1.0f);
  page.w->HK_set_line_cap(1);
  ZQ_Ref<KOF_Float_Array> dash(floats_of({3, 1.5f}));
  page.w->HK_set_line_dash_phase(dash.get(), 0);
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  page.w->HK_line_to({1, 1});
  EXPECT_EQ(page.written([&] { page.w->HK_perform_paint_code(1001); }),
            "<path d=\"M0 0 L1 1\" stroke=\"#f00\" stroke-linecap=\"round\" stroke-dasharray=\"3 1.5\" "
            "class=\"nss\"/>");

  // A lone move strokes nothing and stays for the next line.
  page.w->HK_set_line_dash_phase(nullptr, 0);
  page.w->HK_set_line_cap(0);
  page.w->HK_begin_path();
  page.w->HK_move_to({1, 2});
  EXPECT_EQ(page.written([&] { page.w->HK_stroke_path(); }), "");
  page.w->HK_line_to({3, 4});
  // The move made before the empty stroke is still there: M1 2 opens the path without being issued
  // again.
  EXPECT_EQ(page.written([&] { page.w->HK_stroke_path(); }), "<path d=\"M1 2 L3 4\" stroke=\"#f00\" class=\"nss\"/>");

  // The transform of the path's begin is the one written.
  page.w->HK_translate({10, 20});
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  page.w->HK_line_to({1, 0});
  // The translation is undone before the stroke, yet 10 20 must still be written, since the points
  // were given under that transform.
  page.w->HK_translate({-10, -20});
  EXPECT_NE(page.written([&] { page.w->HK_stroke_path(); }).find(" transform=\"matrix(1 0 0 1 10 20)\""),
            std::string::npos);

  // Paint codes outside the table do nothing; 1008 discards.
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  page.w->HK_line_to({1, 0});
  EXPECT_EQ(page.written([&] {
    page.w->HK_perform_paint_code(1000);
    page.w->HK_perform_paint_code(1009);
    // This has to come after the two codes outside the table: it throws the line away, which is
    // why the stroke that follows has nothing to write.
    page.w->HK_perform_paint_code(1008);
    page.w->HK_stroke_path();
  }), "");
}

TEST(SvgPaths, SegmentwiseCurveAndPathUndo) {
  Page page;
  // With this flag a curve is written as its own stroked element as soon as it is added; the block
  // makes no stroke call.
  page.w->segmentwise_stroking = 1;
  page.w->HK_set_line_width(1);
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  EXPECT_EQ(page.written([&] { page.w->HK_curve_to_control1_control2({1, 2}, {3, 4}, {5, 6}); }),
            "<path d=\"M0 0 C1 2 3 4 5 6\" stroke=\"#000\" class=\"nss\"/>");
  page.w->segmentwise_stroking = 0;

  page.w->HK_concat_path_transform({2, 0, 0, 2, 0, 0});
  // The undo matrix is the inverse of the scale just applied. The stroke still writes the scale by
  // 2, keeps the line width unscaled through vector-effect, and then applies the undo: 2 times 0.5
  // brings a11 back to 1 and clears the pending mark.
  page.w->HK_set_path_undo_transform({0.5, 0, 0, 0.5, 0, 0});
  page.w->HK_begin_path();
  page.w->HK_move_to({0, 0});
  page.w->HK_line_to({1, 0});
  std::string s = page.written([&] { page.w->HK_stroke_path(); });
  EXPECT_NE(s.find(" vector-effect=\"non-scaling-stroke\" transform=\"matrix(2 0 0 2 0 0)\""), std::string::npos);
  EXPECT_EQ(page.w->transform.a11, 1);
  EXPECT_EQ(page.w->path_undo_pending, 0);
}

TEST(SvgFills, FillsClipsAndGradients) {
  Page page;
  ZQ_Ref<KOT_Color_Value> red(rgba(1, 0, 0, 1));
  page.w->HK_set_fill_color(red.get());
  square(page.w.get());
  EXPECT_EQ(page.written([&] { page.w->HK_fill_path(); }), "<path d=\"M0 0 L10 0 L10 10 Z\" fill=\"#f00\"/>");

  // Opaque black in any colour type is SVG's default; half-alpha black is not.
  const KOT_Color_Record gray_black{2, 0, 1, 0, 0, 0, 0, -1};
  // Type 2 is gray, here value 0 with alpha 1. It must be recognised as black although its
  // components differ from those of an RGB black, so no fill attribute is written.
  page.w->HK_set_fill_color_value(&gray_black);
  square(page.w.get());
  EXPECT_EQ(page.written([&] { page.w->HK_eo_fill_path(); }),
            "<path d=\"M0 0 L10 0 L10 10 Z\" fill-rule=\"evenodd\"/>");
  ZQ_Ref<KOT_Color_Value> dim(rgba(0, 0, 0, 0.5f));
  page.w->HK_set_fill_color(dim.get());
  square(page.w.get());
  // The stroke's black is spelled out while a black fill is not, because SVG's default stroke is
  // none.
  EXPECT_NE(page.written([&] { page.w->HK_fill_and_stroke_path(); }).find(" fill=\"rgba(0,0,0,.5)\" stroke=\"#000\""),
            std::string::npos);

  square(page.w.get());
  // The group is opened and stays open, so whatever is drawn next falls under the clip. It is
  // closed by a restore or by the page end.
  EXPECT_EQ(page.written([&] { page.w->HK_clip_to_path(); }),
            "<defs><clipPath id=\"cp1\"><path d=\"M0 0 L10 0 L10 10 Z\"/></clipPath></defs>"
            "<g clip-path=\"url(#cp1)\">");
  square(page.w.get());
  EXPECT_EQ(page.written([&] {
    // The unit points (0, 0) and (1, 1) become percentages of the shape's box. Rule 1 writes no
    // fill-rule; rule 2, used for the radial gradient below, writes evenodd.
    page.w->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(red.get(), dim.get(), 1, 0, {0, 0}, {1, 1}, 0);
  }), "<defs><linearGradient id=\"gp1\" x1=\"0%\" y1=\"0%\" x2=\"100%\" y2=\"100%\"><stop offset=\"0%\" "
      "style=\"stop-color:#f00\" /><stop offset=\"100%\" style=\"stop-color:rgba(0,0,0,.5)\" /></linearGradient>"
      "</defs><path d=\"M0 0 L10 0 L10 10 Z \" fill=\"url(#gp1)\" />");
  square(page.w.get());
  std::string radial = page.written([&] {
    page.w->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(red.get(), red.get(), 2, 0, {0, 0},
                                                                                        {0, 0}, 1, 0);
  });
  // Linear and radial gradients share one counter, so ids stay distinct across both kinds: gp1
  // above, gp2 here.
  EXPECT_NE(radial.find("<radialGradient id=\"gp2\""), std::string::npos);
  EXPECT_NE(radial.find("fill=\"url(#gp2)\"  fill-rule=\"evenodd\" />"), std::string::npos);
  // An empty path writes nothing.
  page.w->HK_begin_path();
  EXPECT_EQ(page.written([&] { page.w->HK_fill_path(); }), "");
}

TEST(SvgBalance, RestoresAndPageEndsCloseEveryGroup) {
  Page page;
  page.w->HK_begin_page();
  page.w->HK_save_graphics_state();
  square(page.w.get());
  page.w->HK_clip_to_path();
  square(page.w.get());
  page.w->HK_eo_clip_to_path();
  // One restore closes both clip groups opened since the save, but not the page's own group.
  EXPECT_EQ(page.written([&] { page.w->HK_restore_graphics_state(); }), "</g></g>");
  // A second restore on an empty stack closes nothing more.
  EXPECT_EQ(page.written([&] { page.w->HK_restore_graphics_state(); }), "");

  // Three hundred clips under one save: all closed by its restore.
  page.w->HK_save_graphics_state();
  // 300 is more than one byte can count: an 8-bit counter would wrap to 44 and leave 256 groups
  // open.
  for (int i = 0; i < 300; ++i) {
    square(page.w.get());
    page.w->HK_clip_to_path();
  }
  std::string closes = page.written([&] { page.w->HK_restore_graphics_state(); });
  // Each closing tag is four characters, so 1200 in all.
  EXPECT_EQ(closes.size(), 300u * 4);

  // Clips left open, on this level and a saved one, close at the page end.
  square(page.w.get());
  page.w->HK_clip_to_path();
  page.w->HK_save_graphics_state();
  square(page.w.get());
  page.w->HK_clip_to_path();
  // The untransformed stroke wraps its element in a group closed again.
  page.w->HK_translate({5, 5});
  // This flag serves one stroke: the element is wrapped in a group of its own that undoes the
  // transform, and the flag is cleared afterwards, as checked below.
  page.w->stroke_in_device_space = 1;
  square(page.w.get());
  page.w->HK_stroke_path();
  EXPECT_EQ(page.w->stroke_in_device_space, 0);
  page.w->HK_end_page();
  // Covers the clip on the outer level, the one after the unrestored save and the stroke's wrapper
  // together, since a single group left open makes the parse fail. The tail of the text is printed
  // on failure because that is where the closing tags are.
  EXPECT_TRUE(well_formed(page.text())) << page.text().substr(page.text().size() - 200);
}

TEST(SvgWriter, ClearingOwnedAndAppendingWriters) {
  Page page;
  page.w->HK_begin_page();
  page.w->finish_script->KOF_append_c_string({"x();", 4});
  page.w->HK_clear_bounds();
  EXPECT_EQ(page.text(), "");
  // Clearing empties the pending script too, so it cannot end up in the next document.
  EXPECT_EQ(page.w->finish_script->length, 0u);

  ZQ_Ref<KOF_String> caller((new KOF_String)->KOF_init_with_capacity(16));
  caller->KOF_append_c_string({"<html>", 6});
  ZQ_Ref<Writer> appending((new Writer)->HK_init_with_output_string(caller.get()));
  appending->autofocus_requested = 1;
  appending->timer_count = 3;
  // The text belongs to the caller, so the writer refuses to erase it and says so on stderr. The
  // rest of its state is reset all the same, as the focus mark and timer count show.
  std::string err = stderr_of([&] { appending->HK_clear_bounds(); });
  EXPECT_NE(err.find("Can not reset an appending context."), std::string::npos);
  EXPECT_EQ(KOF_text(caller.get()), "<html>");
  EXPECT_EQ(appending->autofocus_requested, 0);
  EXPECT_EQ(appending->timer_count, 0u);
  appending->HK_begin_page();
  appending->HK_end_page();
  // Six characters of the caller's text and four of the new tag: the page starts right behind what
  // was already there.
  EXPECT_EQ(KOF_text(caller.get()).substr(0, 10), "<html><svg");
}

TEST(SvgWriter, StateCopiesAndShadowPasses) {
  Page a, b;
  square(a.w.get());
  a.w->HK_clip_to_path();
  square(a.w.get());
  // Null colours and zero points will do, since just the gradient count matters here.
  a.w->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(nullptr, nullptr, 0, 0, {0, 0}, {0, 0}, 0);
  a.w->autofocus_requested = 1;
  b.w->HK_copy_colors_from(a.w.get());
  // The counts keep step with the ids cp1 and gp1 that the first writer has used. If they were not
  // copied, the second writer would stand at zero and could give out the same ids again.
  EXPECT_EQ(b.w->clip_count, 1u);
  EXPECT_EQ(b.w->gradient_count, 1u);
  EXPECT_EQ(b.w->autofocus_requested, 1);

  // A shadow pass turns colours gray, widens lines and rounds caps.
  b.w->depth_pass = 1;
  b.w->depth_pass_count = 0;
  b.w->depth_opacity = 0.5f;
  ZQ_Ref<KOT_Color_Value> red(rgba(1, 0, 0, 1));
  b.w->HK_set_stroke_color(red.get());
  b.w->HK_set_line_width(2);
  b.w->HK_set_line_cap(0);
  const KOT_Color_Record &s = HK_color_record(b.w->stroke_color);
  EXPECT_EQ(s.component_1, 0.5f);
  EXPECT_EQ(s.component_2, 0.5f);
  EXPECT_EQ(b.w->line_width, 4.0f);
  EXPECT_EQ(b.w->line_cap, 1u);
}

}  // namespace
