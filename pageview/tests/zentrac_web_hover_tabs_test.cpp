// Hover texts and titled frames in the browser, on the real program in
// headless Chromium: each cell of the tool palette says, in the SVG title
// over it, which tool it is and what it makes; a shape's Network tab shows
// its Connection page with the edit view and the gallery titled and the
// gallery's links drawn; the status bar's Page pop-up shows the stepper
// panel's working controls; a shape's Fill well low in the inspector opens
// the colour panel beside it with the arrow at the well's row. The pages
// are kept as screenshots.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zentrac_web_hover_tabs_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The tool palette's cells' hover texts as lines, in page order.
std::string palette_titles(Web_Browser &browser) {
  return page_text(browser,
                   "Array.prototype.map.call(document.querySelectorAll('#onboard_graphic_selector title'), function(t) {"
                   "  return t.textContent.replace(/\\n/g, ' / '); }).join('\\n')");
}

// The hover text over the point of the screen: the title of the nearest
// group around the element there that has one.
std::string title_at(Web_Browser &browser, Screen_Point at) {
  return page_text(browser, "(function() { var e = document.elementFromPoint(" + std::to_string(at.x) + ", " +
                                std::to_string(at.y) +
                                "); for (; e; e = e.parentNode) { var t = e.querySelector ? e.querySelector(':scope > title') : null;"
                                "  if (t) return t.textContent; } return ''; })()");
}

// The page's texts, each between bars.
std::string texts_of_page(Web_Browser &browser) {
  return "|" + page_text(browser, "Array.prototype.map.call(document.querySelectorAll('text'), function(e) {"
                            "  return e.textContent.trim(); }).join('|')") + "|";
}

TEST(Zentrac_Web_Hover_Tabs, PaletteCellsSayWhatTheyMakeAndTheNetworkTabShowsTitledFrames) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_hover"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook",
                                              server.folder / "Sample.zqibook"));
  ASSERT_TRUE(server.start());
  std::string titles, hovered, connection_texts, stepper_texts, connection_png, stepper_png;
  int gallery_links = -1, well_x = -1, well_y = -1, page_y = -1;
  Screen_Point arrow_tip, stepper_tip;
  std::string colour_png;
  bool selected = false, network_menu = false;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    ASSERT_TRUE(open_account_sample(browser)) << text_of(server.run_log);
    browser.wait_for(settled, 20);
    titles = palette_titles(browser);
    // The pointer on the rectangle tool's cell (the second row's first).
    const Screen_Point palette = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return Math.round(b.left) + ' ' + Math.round(b.top); })()"));
    ASSERT_TRUE(palette.found());
    const Screen_Point cell{palette.x + 20, palette.y + 60};
    mouse(browser, "mouseMoved", cell, 0);
    browser.wait_for(settled, 20);
    hovered = title_at(browser, cell);

    // The green square selected, its inspector's Network entry chosen in
    // the main pop-up, then the Connection page.
    const Screen_Point green = on_screen(browser, 480, 630);
    mouse(browser, "mouseMoved", green, 0);
    browser.wait_for(settled, 20);
    click(browser, green);
    browser.wait_for(settled, 20);
    selected = browser.wait_for(markers_in_page_script + " > 0", 20);
    // The square's Fill well, low in the inspector's page: its colour
    // panel opens beside it, the arrow of its outline at the well's row.
    const Screen_Point well = screen_point(browser.evaluate(
        "(function() { var p = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKE_] path'),"
        "  function(e) { return e.getAttribute('fill') == '#33b24d'; })[0]; if (!p) return '';"
        "  var b = p.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    mouse(browser, "mouseMoved", well, 0);
    browser.wait_for(settled, 20);
    click(browser, well);
    browser.wait_for(settled, 20);
    browser.wait_for("document.getElementById('HK_Color_Selector1z') !== null", 20);
    browser.wait_for(settled, 20);
    well_y = well.y;
    // The outline's point nearest the well: the arrow's tip when the
    // arrow points at the well.
    arrow_tip = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('HK_Color_Selector1z'); if (!s) return '';"
        "  var wx = " + std::to_string(well.x) + ", wy = " + std::to_string(well.y) + ", best = null;"
        "  Array.prototype.forEach.call(s.querySelectorAll('path'), function(p) {"
        "    var m = p.getScreenCTM(), n = p.getTotalLength();"
        "    for (var l = 0; l <= n; l += 0.5) { var q = p.getPointAtLength(l);"
        "      var x = m.a * q.x + m.c * q.y + m.e, y = m.b * q.x + m.d * q.y + m.f, d = Math.hypot(x - wx, y - wy);"
        "      if (!best || d < best[2]) best = [x, y, d]; } });"
        "  return best ? Math.round(best[0]) + ' ' + Math.round(best[1]) : ''; })()"));
    well_x = well.x;
    colour_png = screenshot(browser);
    key(browser, "Escape", 27);
    browser.wait_for(settled, 20);
    browser.wait_for("document.getElementById('HK_Color_Selector1z') === null", 20);
    click(browser, text_in(browser, "svg", "Rectangle"));
    browser.wait_for(settled, 20);
    network_menu = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                    "  function(e) { return e.textContent.trim() == 'Network'; })",
                                    20);
    click(browser, text_in(browser, "svg[id^=HKF_Menu]", "Network"));
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Connection'; })", 20);
    click(browser, title_on_screen(browser, "Connection"));
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Premade Subgraphics'; })", 20);
    connection_png = screenshot(browser);
    connection_texts = texts_of_page(browser);
    // The gallery's links: the lines drawn between the gallery's title and
    // the Apply button, narrower than the frame around them.
    gallery_links = std::atoi(browser.evaluate(
        "(function() { var texts = Array.prototype.slice.call(document.querySelectorAll('text'));"
        "  var top = texts.filter(function(e) { return e.textContent.trim() == 'Premade Subgraphics'; })[0];"
        "  var bottom = texts.filter(function(e) { return e.textContent.trim() == 'Apply Subgraphic'; })[0];"
        "  if (!top || !bottom) return -1; var svg = top.closest('svg');"
        "  var y0 = top.getBoundingClientRect().bottom, y1 = bottom.getBoundingClientRect().top;"
        "  return Array.prototype.filter.call(svg.querySelectorAll('path'), function(p) {"
        "    var b = p.getBoundingClientRect(), y = b.top + b.height / 2;"
        "    return y > y0 && y < y1 && b.width > 4 && b.width < 100 && b.height > 4; }).length; })()").c_str());

    // The status bar's Page pop-up: the stepper panel's controls.
    click(browser, title_on_screen(browser, "Page"));
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Integerize'; })", 20);
    stepper_png = screenshot(browser);
    stepper_texts = texts_of_page(browser);
    // The arrow's tip: the stepper panel's outline point nearest the
    // Page control (the panel, kept inside the window, points down at it).
    const Screen_Point page_control = title_on_screen(browser, "Page");
    page_y = page_control.y;
    stepper_tip = screen_point(browser.evaluate(
        "(function() { var s = document.querySelector('svg[id^=HK_Number_Selector][id$=z]'); if (!s) return '';"
        "  var wx = " + std::to_string(page_control.x) + ", wy = " + std::to_string(page_control.y) + ", best = null;"
        "  Array.prototype.forEach.call(s.querySelectorAll('path'), function(p) {"
        "    var m = p.getScreenCTM(), n = p.getTotalLength();"
        "    for (var l = 0; l <= n; l += 0.5) { var q = p.getPointAtLength(l);"
        "      var x = m.a * q.x + m.c * q.y + m.e, y = m.b * q.x + m.d * q.y + m.f, d = Math.hypot(x - wx, y - wy);"
        "      if (!best || d < best[2]) best = [x, y, d]; } });"
        "  return best ? Math.round(best[0]) + ' ' + Math.round(best[1]) : ''; })()"));
  }
  const std::string output = server.stop();
  keep_for_review(connection_png, "network_connection_page.png");
  keep_for_review(stepper_png, "status_bar_page_stepper.png");
  keep_for_review(colour_png, "fill_colour_panel.png");
  keep_for_review(output, "hover_tabs_run.txt");

  // Every cell of the palette says which tool it is and what it does.
  size_t cells = 0;
  for (size_t at = 0; at < titles.size();) {
    const size_t end = std::min(titles.find('\n', at), titles.size());
    const std::string line = titles.substr(at, end - at);
    // The Dynamic Load cell says why it loads nothing here.
    const bool dynamic = line.rfind("Dynamic Load: ", 0) == 0;
    EXPECT_NE(line.find(dynamic ? "not available in a browser" : ": Select To "), std::string::npos) << line;
    ++cells;
    at = end + 1;
  }
  EXPECT_GE(cells, 30u) << titles;
  for (const char *tip : {"Rectangle (Oval, etc.): Select To Create A Rectangle, Oval, Quadrilateral, etc.",
                          "Line: Select To Create A Line.", "Label: Select To Create A Label.",
                          "Selection Tool: Select To Use The Selection Tool."})
    EXPECT_NE(titles.find(tip), std::string::npos) << tip << "\n" << titles;
  // Over the rectangle tool's cell the pointer finds its text.
  EXPECT_EQ(hovered.rfind("Rectangle (Oval, etc.): ", 0), 0u) << hovered;
  // The colour panel beside the well points at it: the arrow's tip is
  // within a few pixels of the well's middle (its 44 by 20 box).
  ASSERT_TRUE(arrow_tip.found()) << output;
  EXPECT_LT(std::hypot(arrow_tip.x - well_x, arrow_tip.y - well_y), 26.0)
      << arrow_tip.x << " " << arrow_tip.y << " well " << well_x << " " << well_y;
  // The Network tab's Connection page: the frames titled, the gallery's
  // six premade links drawn in its frame.
  EXPECT_TRUE(selected);
  EXPECT_TRUE(network_menu);
  for (const char *text : {"|Edit View|", "|Premade Subgraphics|", "|Apply Subgraphic|", "|Connection|"})
    EXPECT_NE(connection_texts.find(text), std::string::npos) << text << "\n" << connection_texts.substr(0, 2000);
  EXPECT_GE(gallery_links, 6) << output;
  // The stepper panel: its buttons titled, its bounds (the background page
  // and the one page of the book) shown.
  for (const char *text : {"|Revert|", "|Integerize|", "|0|", "|1|"})
    EXPECT_NE(stepper_texts.find(text), std::string::npos) << text << "\n" << stepper_texts.substr(0, 2000);
  // The stepper panel, moved up to stay inside the window, still points at
  // the Page control's row (within the control's 30 points).
  ASSERT_TRUE(stepper_tip.found());
  EXPECT_NEAR(stepper_tip.y, page_y, 15) << stepper_tip.x << " " << stepper_tip.y;
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}

}  // namespace zentrac_web_hover_tabs_test

