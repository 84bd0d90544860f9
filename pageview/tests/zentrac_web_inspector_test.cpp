// The inspector beside the page as a browser user works it, on the real
// program in headless Chromium: the shape inspector of a line shows its
// rows with their titles and values, a stroke width typed there and
// entered draws the line that wide in the served page, and Control-Z
// takes it back; the Stroke well opens the colour panel with its titled
// controls, a click in its spectrum draws the line in the colour picked
// with the panel still open, and Escape closes it; the axis page of a graph of the sample graph book shows
// the axis's range and sets its maximum, and the page draws the axis to
// it, and the strip above the page shows the inspector's tabs, a click on
// one showing it; the status bar's zoom pop-up draws the page at 200% and
// shows it. The pages and the open colour panel are kept as screenshots and compared with
// their references; the program's log holds no developer notice.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_line.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrac_web_inspector_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The bounds (page units, y up) of the first graphic of the kind on the
// first page of the book at the path; an empty rectangle when none.
template <typename Kind>
KOT_Rectangle first_bounds_of(const fs::path &path) {
  const First_Page first = first_page_of(path);
  HK_Graphic_List *graphics = first.graphics;
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i); dynamic_cast<Kind *>(graphic))
      return graphic->bounds_part->bounds.graphic;
  return KOT_Rectangle{};
}

// The stroke width of the page's path drawn in the colour ('' without).
std::string stroke_width_of(Web_Browser &browser, const std::string &stroke) {
  return page_text(browser, "(function() { var p = document.querySelector('#main path[stroke=\"" + stroke +
                                "\"]'); return p ? (p.getAttribute('stroke-width') || '1') : ''; })()");
}

TEST(Zentrac_Web_Inspector, TheShapeInspectorSetsALinesWidthAndTheAxisPageAGraphsMaximum) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_inspector"};
  Served_Account server(home.path(), "ada", "Ada-web-pass1");
  ASSERT_TRUE(server.add_account());
  const fs::path &folder = server.folder;
  // The account's books: the sample book and the sample graph book.
  ASSERT_TRUE(test_write_sample_book(folder / "Sample.zqibook"));
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook"}));
  const KOT_Rectangle line = first_bounds_of<HK_Line>(folder / "Sample.zqibook");
  const KOT_Rectangle graph = first_bounds_of<HK_Single_Coordinate_Graph>(folder / "sample_graph.zqibook");
  ASSERT_GT(line.maximum.x, line.minimum.x);
  ASSERT_GT(graph.maximum.x, graph.minimum.x);

  bool sample_open = false, graph_open = false;
  std::string line_stroke, width_before, width_shown, width_after, width_undone, titles_seen;
  std::string shape_png, axis_png, maximum_before, maximum_after, axis_labels, tabs_seen;
  bool legend_shown = false, zoom_menu = false, zoom_shown = false;
  std::string width_at_100, width_at_200;
  bool round_caps = false, units_menu = false, units_shown = false, page_view_shown = false;
  std::string panel_titles, panel_png, picked_stroke;
  bool panel_open = false, panel_kept = false, panel_closed = false;
  ASSERT_TRUE(server.start());
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));

    // ---- The shape inspector of the sample book's line.
    sample_open = open_from_account(browser, "Sample");
    const double lx = (line.minimum.x + line.maximum.x) / 2, ly = (line.minimum.y + line.maximum.y) / 2;
    line_stroke = page_text(browser,
                            "(function() { var e = document.elementFromPoint(" + std::to_string(on_screen(browser, lx, ly).x) +
                                "," + std::to_string(on_screen(browser, lx, ly).y) +
                                "); return e && e.getAttribute('stroke') || ''; })()");
    width_before = stroke_width_of(browser, line_stroke);
    click(browser, on_screen(browser, lx, ly));
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('input[name=registration_name][value=stroke_width_text_field]') !== null", 20);
    width_shown = field_value(browser, "stroke_width_text_field");
    titles_seen = page_text(browser,
                            "['Stroke Width', 'Stroke', 'Fill', 'Dash', 'Butt Stroke Cap'].filter(function(t) {"
                            "  return Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                            "    return e.textContent.trim() == t; }); }).join(',')");
    shape_png = screenshot(browser);
    keep_for_review(shape_png, "inspector_shape.png");
    // 5, typed and entered: the line is drawn 5 wide.
    enter_into(browser, "stroke_width_text_field", "5");
    browser.wait_for("document.querySelector('#main path[stroke=\"" + line_stroke + "\"][stroke-width=\"5\"]') !== null", 20);
    width_after = stroke_width_of(browser, line_stroke);
    // Control-Z on the page, the line still selected (a click on it gives
    // the page the keys; the line's history holds the change).
    click(browser, on_screen(browser, lx, ly));
    browser.wait_for(settled, 20);
    key(browser, "z", 90, 2, "KeyZ");
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('#main path[stroke=\"" + line_stroke + "\"][stroke-width=\"5\"]') === null", 20);
    width_undone = stroke_width_of(browser, line_stroke);
    // The Round Stroke Cap check box rounds the line's caps.
    click(browser, title_on_screen(browser, "Round Stroke Cap"));
    browser.wait_for(settled, 20);
    round_caps = browser.wait_for(
        "document.querySelector('#main path[stroke=\"" + line_stroke + "\"][stroke-linecap=\"round\"]') !== null", 20);
    // The stroke unit pop-up: its menu, then "Pixels" in it, shown on the
    // pop-up afterwards.
    click(browser, text_in(browser, "#HKE_Line_Editor", "Points"));
    browser.wait_for(settled, 20);
    units_menu = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                  "  function(e) { return e.textContent.trim() == 'Pixels'; })",
                                  20);
    click(browser, text_in(browser, "svg[id^=HKF_Menu]", "Pixels"));
    browser.wait_for(settled, 20);
    units_shown = text_in(browser, "#HKE_Line_Editor", "Pixels").found();

    // ---- The Stroke well's colour panel: a click in its spectrum
    // recolours the line.
    const Screen_Point well = screen_point(browser.evaluate(
        "(function() { var p = Array.prototype.filter.call(document.querySelectorAll('#HKE_Line_Editor path'),"
        "  function(e) { return e.getAttribute('fill') == '" + line_stroke + "'; })[0]; if (!p) return '';"
        "  var b = p.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    mouse(browser, "mouseMoved", well, 0);
    click(browser, well);
    browser.wait_for(settled, 20);
    panel_open = browser.wait_for("document.getElementById('HK_Color_Selector1') !== null", 20);
    browser.wait_for(settled, 20);
    panel_titles = page_text(browser,
                             "['Spectrum', 'Revert', 'RGB', 'Percent', 'Red', 'Green', 'Blue', 'Alpha'].filter(function(t) {"
                             "  return Array.prototype.some.call(document.querySelectorAll('#HK_Color_Selector1 text'),"
                             "    function(e) { return e.textContent.trim() == t; }); }).join(',')");
    panel_png = screenshot(browser);
    keep_for_review(panel_png, "color_panel.png");
    // Into the spectrum: a hundred points from the panel's left, eighty
    // down from its top.
    const Screen_Point pick = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('HK_Color_Selector1'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return Math.round(b.left + 100) + ' ' + Math.round(b.top + 80); })()"));
    mouse(browser, "mouseMoved", pick, 0);
    click(browser, pick);
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('#main path[stroke=\"" + line_stroke + "\"]') === null", 20);
    picked_stroke = page_text(browser,
                              "(function() { var e = document.elementFromPoint(" + std::to_string(on_screen(browser, lx, ly).x) +
                                  "," + std::to_string(on_screen(browser, lx, ly).y) +
                                  "); return e && e.getAttribute('stroke') || ''; })()");
    panel_kept = browser.evaluate("document.getElementById('HK_Color_Selector1') !== null") == "true";
    // Escape closes it.
    key(browser, "Escape", 27);
    browser.wait_for(settled, 20);
    panel_closed = browser.wait_for("document.getElementById('HK_Color_Selector1') === null", 20);
    // A click on a blank part of the page: the line is deselected and the
    // inspector shows the page view again.
    click(browser, on_screen(browser, line.maximum.x + 5, line.minimum.y - 60));
    browser.wait_for(settled, 20);
    page_view_shown = browser.wait_for("document.getElementById('HKE_Line_Editor') === null", 20) &&
                      text_in(browser, "#onboard_inspector_selectors", "Graphic View").found();

    // ---- The axis page of the sample graph book's first graph.
    graph_open = open_from_account(browser, "sample_graph");
    click(browser, on_screen(browser, graph.minimum.x + 0.02 * (graph.maximum.x - graph.minimum.x),
                             (graph.minimum.y + graph.maximum.y) / 2));
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('input[name=registration_name][value=maximum_text_field]') !== null", 20);
    maximum_before = field_value(browser, "maximum_text_field");
    // The strip above the page shows the graph inspector's tabs.
    tabs_seen = page_text(browser,
                          "Array.prototype.map.call(document.querySelectorAll('#onboard_inspector_selectors text'),"
                          "  function(e) { return e.textContent.trim(); }).filter(function(t) {"
                          "  return t == 'Metrics' || t == 'Legend'; }).join(',')");
    axis_png = screenshot(browser);
    keep_for_review(axis_png, "inspector_graph_axis.png");
    enter_into(browser, "maximum_text_field", "20");
    enter_into(browser, "tick_maximum_text_field", "20");
    click(browser, title_on_screen(browser, "Apply All Metrics"));
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                     "  return e.textContent.trim() == '20'; })",
                     20);
    maximum_after = field_value(browser, "maximum_text_field");
    keep_for_review(screenshot(browser), "inspector_graph_after.png");
    axis_labels = page_text(browser,
                            "Array.prototype.filter.call(document.querySelectorAll('#main text'), function(e) {"
                            "  return /^(10|15|20)$/.test(e.textContent.trim()); }).map(function(e) {"
                            "  return e.textContent.trim(); }).join(',')");
    // A click on "Legend" shows that tab: the axis fields go.
    click(browser, text_in(browser, "#onboard_inspector_selectors", "Legend"));
    browser.wait_for(settled, 20);
    legend_shown = browser.wait_for(
        "document.querySelector('input[name=registration_name][value=maximum_text_field]') === null", 20);

    // ---- The zoom pop-up of the status bar: 200% chosen in its menu.
    width_at_100 = page_text(browser, "String(Math.round(document.getElementById('main').getBoundingClientRect().width))");
    const Screen_Point zoom = text_in(browser, "#onboard_status_bar", "100%");
    mouse(browser, "mouseMoved", Screen_Point{zoom.x - 4, zoom.y}, 0);
    mouse(browser, "mouseMoved", zoom, 0);
    click(browser, zoom);
    browser.wait_for(settled, 20);
    zoom_menu = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                 "  function(e) { return e.textContent.trim() == '200%'; })",
                                 20);
    const Screen_Point twice = text_in(browser, "svg[id^=HKF_Menu]", "200%");
    mouse(browser, "mouseMoved", twice, 0);
    click(browser, twice);
    browser.wait_for(settled, 20);
    browser.wait_for("Math.round(document.getElementById('main').getBoundingClientRect().width) == 2 * " + width_at_100,
                     20);
    width_at_200 = page_text(browser, "String(Math.round(document.getElementById('main').getBoundingClientRect().width))");
    zoom_shown = text_in(browser, "#onboard_status_bar", "200%").found();
  }
  const std::string output = server.stop();
  EXPECT_TRUE(sample_open) << output;
  EXPECT_TRUE(graph_open) << output;
  // The shape inspector: its titles, the line's width, the width typed,
  // and the undo.
  EXPECT_EQ(titles_seen, "Stroke Width,Stroke,Fill,Dash,Butt Stroke Cap");
  EXPECT_FALSE(line_stroke.empty());
  EXPECT_EQ(width_shown, width_before);
  EXPECT_NE(width_before, "5");
  EXPECT_EQ(width_after, "5") << output;
  EXPECT_EQ(width_undone, width_before) << output;
  // The check box, the pop-up and the blank click.
  EXPECT_TRUE(round_caps) << output;
  EXPECT_TRUE(units_menu) << output;
  EXPECT_TRUE(units_shown) << output;
  EXPECT_TRUE(page_view_shown) << output;
  // The Stroke well's colour panel: opened with its titled controls, a
  // spectrum click recolours the line and keeps the panel open; Escape
  // closes it.
  EXPECT_TRUE(panel_open) << output;
  EXPECT_EQ(panel_titles, "Spectrum,Revert,RGB,Percent,Red,Green,Blue,Alpha");
  EXPECT_FALSE(picked_stroke.empty()) << output;
  EXPECT_NE(picked_stroke, line_stroke) << output;
  EXPECT_TRUE(panel_kept);
  EXPECT_TRUE(panel_closed);
  // The axis page: the x axis's maximum before and after, and the axis
  // drawn to 20.
  EXPECT_EQ(maximum_before, "10");
  EXPECT_EQ(maximum_after, "20");
  EXPECT_NE(axis_labels.find("20"), std::string::npos) << axis_labels;
  // The strip's tabs, and the second shown by a click on its title.
  EXPECT_EQ(tabs_seen, "Metrics,Legend");
  EXPECT_TRUE(legend_shown);
  // The zoom pop-up's menu, the page drawn twice as wide, the pop-up
  // showing its factor.
  EXPECT_TRUE(zoom_menu);
  EXPECT_FALSE(width_at_100.empty());
  EXPECT_EQ(width_at_200, std::to_string(2 * std::atoi(width_at_100.c_str())));
  EXPECT_TRUE(zoom_shown);
  EXPECT_EQ(output.find("Need to"), std::string::npos) << output;
  expect_like_reference(shape_png, "inspector_shape");
  expect_like_reference(axis_png, "inspector_graph_axis");
  expect_like_reference(panel_png, "color_panel");
}


// Hostile values typed into the shape inspector on the real program, as a
// user types them in the browser: NaN, an infinity and 1e308 in the
// stroke width are refused, the field shows the line's width again, the
// line keeps it, and the page says why in the "Value Not Taken" alert,
// which its OK button closes; a width that is a number is still taken.
TEST(Zentrac_Web_Inspector, HostileValuesInTheStrokeWidthAreRefusedAndThePageSaysWhy) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_hostile"};
  Served_Account server(home.path(), "ada", "Ada-web-pass1");
  ASSERT_TRUE(server.add_account());
  const fs::path &folder = server.folder;
  ASSERT_TRUE(test_write_sample_book(folder / "Sample.zqibook"));
  const KOT_Rectangle line = first_bounds_of<HK_Line>(folder / "Sample.zqibook");
  ASSERT_GT(line.maximum.x, line.minimum.x);
  struct Entry {
    std::string typed, shown, width;
    bool told = false, closed = false;
  };
  std::vector<Entry> entries(4);
  for (size_t i = 0; const char *typed : {"NaN", "-inf", "1e308", "3"}) entries[i++].typed = typed;
  std::string width_before, drawn_before, line_stroke, refused_png;
  bool sample_open = false;
  ASSERT_TRUE(server.start());
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    sample_open = open_from_account(browser, "Sample");
    const double lx = (line.minimum.x + line.maximum.x) / 2, ly = (line.minimum.y + line.maximum.y) / 2;
    line_stroke = page_text(browser,
                            "(function() { var e = document.elementFromPoint(" + std::to_string(on_screen(browser, lx, ly).x) +
                                "," + std::to_string(on_screen(browser, lx, ly).y) +
                                "); return e && e.getAttribute('stroke') || ''; })()");
    click(browser, on_screen(browser, lx, ly));
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('input[name=registration_name][value=stroke_width_text_field]') !== null", 20);
    width_before = field_value(browser, "stroke_width_text_field");
    drawn_before = stroke_width_of(browser, line_stroke);
    const std::string alert_shown = "Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                    "  return e.textContent.trim() == 'Value Not Taken'; })";
    for (Entry &entry : entries) {
      enter_into(browser, "stroke_width_text_field", entry.typed);
      entry.told = browser.wait_for(alert_shown, entry.typed == "3" ? 2 : 20);
      entry.shown = field_value(browser, "stroke_width_text_field");
      entry.width = stroke_width_of(browser, line_stroke);
      if (entry.told) {
        if (refused_png.empty()) {
          refused_png = screenshot(browser);
          keep_for_review(refused_png, "inspector_value_refused.png");
        }
        click(browser, text_in(browser, "svg", "OK"));
        browser.wait_for(settled, 20);
        entry.closed = browser.wait_for("!(" + alert_shown + ")", 20);
      }
    }
  }
  const std::string output = server.stop();
  EXPECT_TRUE(sample_open) << output;
  ASSERT_FALSE(width_before.empty());
  for (const Entry &entry : entries) {
    SCOPED_TRACE(entry.typed);
    const bool taken = entry.typed == "3";
    EXPECT_EQ(entry.told, !taken) << output;
    EXPECT_EQ(entry.closed, !taken) << output;
    EXPECT_EQ(entry.shown, taken ? "3" : width_before);
    EXPECT_EQ(entry.width, taken ? "3" : drawn_before);
  }
  EXPECT_FALSE(refused_png.empty());
  // The refusal is the page's to tell: the program's output (no --verbose)
  // does not repeat it.
  EXPECT_EQ(output.find("The value must be a finite number; the field keeps its value."), std::string::npos) << output;
}

}  // namespace zentrac_web_inspector_test
