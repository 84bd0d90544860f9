// The 3-D graph's inspector in the browser, on the real program in
// headless Chromium: the sample depth graph book's graph clicked, its
// "Planes" tab shows the six plane check boxes, the projection and text
// switches and the focus pop-up with the graph's values; the main pop-up's
// plane pages show the plane graphs' own inspectors, one after the other,
// each with its own values, also after the Legend tab was chosen on the
// first. The pages are kept as screenshots.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zentrac_web_depth_inspector_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The texts of the page's inspector (everything but the page), "|" apart.
std::string inspector_texts(Web_Browser &browser) {
  return page_text(browser, "'|' + Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                            "  return !e.closest('#main'); }).map(function(e) { return e.textContent.trim(); }).join('|') + '|'");
}

// A click as a hand makes it: the pointer moved there first, so a press
// in another view than the last starts a click series of its own.
void press(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", at, 0);
  click(browser, at);
}

// Whether the check box titled so shows its mark: "1" when the box left of
// its title is filled dark, "0" when it is light, else what lies there.
std::string box_state(Web_Browser &browser, const std::string &title) {
  return page_text(browser,
                   "(function() { var t = Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                   "  return e.textContent.trim() == '" + title + "' && !e.closest('#main'); })[0]; if (!t) return '';"
                   "  var b = t.getBoundingClientRect(); var e = document.elementFromPoint(b.left - 10, b.top + b.height / 2);"
                   "  var f = e ? (e.getAttribute('fill') || '') : '';"
                   "  if (/^#[0-9a-f]{3}$/i.test(f)) f = '#' + f[1] + f[1] + f[2] + f[2] + f[3] + f[3];"
                   "  var m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(f);"
                   "  if (!m) return 'fill ' + f;"
                   "  return parseInt(m[1], 16) + parseInt(m[2], 16) + parseInt(m[3], 16) < 200 ? '1' : '0'; })()");
}

// Completed with the registration name and "'; })": whether the page shows
// a text field of that registration.
const std::string k_has_field =
    "Array.prototype.some.call(document.querySelectorAll('input[name=registration_name]'), function(r) {"
    "  return r.value == '";

const char *const k_menu = "svg[id^=HKF_Menu]";
const char *const k_strip = "#onboard_inspector_selectors";

std::string has_text_in(const std::string &scope, const std::string &text) {
  return "Array.prototype.some.call(document.querySelectorAll('" + scope +
         " text'), function(e) { return e.textContent.trim() == '" + text + "'; })";
}

TEST(Zentrac_Web_Depth_Inspector, ThePlanesTabAndThePlanePagesShowTheGraphsValues) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_depth"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_DEPTH_SAMPLE_BOOKS_FOLDER, {"sample_depth_graph.zqibook"}));
  const fs::path book = server.folder / "sample_depth_graph.zqibook";
  const KOT_Rectangle graph = first_bounds_of(book, "RP_Perspective_Graph");
  ASSERT_GT(graph.maximum.x, graph.minimum.x);
  ASSERT_TRUE(server.start());
  bool opened = false, picked = false, picked_again = false, xy_chosen = false, xz_chosen = false;
  std::string planes_texts, boxes_before, box_clicked, box_undone, xy_texts, xy_maximum, xy_legend_texts;
  std::string xz_texts, xz_maximum;
  long paths_before = 0, paths_shown = 0, paths_undone = 0;
  std::string planes_png, xz_png;
  const char *const box_titles[] = {"X-Y Minimum Plane", "X-Z Minimum Plane", "Y-Z Minimum Plane", "X-Y Maximum Plane",
                                    "X-Z Maximum Plane", "Y-Z Maximum Plane", "Projection Graph",  "Normalize Text"};
  auto boxes = [&](Web_Browser &browser) {
    std::string states;
    for (const char *title : box_titles) states += box_state(browser, title);
    return states;
  };
  auto paths_in_page = [](Web_Browser &browser) {
    return std::atol(browser.evaluate("document.querySelectorAll('#main path').length").c_str());
  };
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    opened = open_from_account(browser, "sample_depth_graph");
    // The graph clicked in its middle: its inspector.
    auto pick_graph = [&] {
      press(browser, on_screen(browser, (graph.minimum.x + graph.maximum.x) / 2, (graph.minimum.y + graph.maximum.y) / 2));
      browser.wait_for(settled, 20);
      return browser.wait_for(has_text_in(k_strip, "3D Perspective Graph"), 20);
    };
    // A page of the main pop-up chosen as a user does: the pop-up opened,
    // the item clicked in its menu.
    auto choose_page = [&](const std::string &shown, const std::string &page) {
      press(browser, text_in(browser, k_strip, shown));
      browser.wait_for(settled, 20);
      if (!browser.wait_for(has_text_in(k_menu, page), 20)) return false;
      press(browser, text_in(browser, k_menu, page));
      browser.wait_for(settled, 20);
      return true;
    };
    // ---- The "Planes" tab: the boxes show the planes the graph draws.
    picked = opened && pick_graph();
    auto show_planes = [&] {
      press(browser, text_in(browser, k_strip, "Planes"));
      browser.wait_for(settled, 20);
      return browser.wait_for(has_text_in("body", "Normalize Text"), 20);
    };
    // On a slow machine the strip may still be laid out again as the
    // graph's inspector fills it, so a first press can land beside the
    // tab; the tab found afresh is pressed once more.
    if (picked && !show_planes()) show_planes();
    planes_texts = inspector_texts(browser);
    boxes_before = boxes(browser);
    planes_png = screenshot(browser);
    // The X-Y maximum plane's box clicked: the plane is made and drawn;
    // Control-Z on the page takes it away again.
    paths_before = paths_in_page(browser);
    press(browser, title_on_screen(browser, "X-Y Maximum Plane"));
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelectorAll('#main path').length > " + std::to_string(paths_before), 20);
    paths_shown = paths_in_page(browser);
    box_clicked = box_state(browser, "X-Y Maximum Plane");
    key(browser, "z", 90, 2, "KeyZ");
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelectorAll('#main path').length == " + std::to_string(paths_before), 20);
    paths_undone = paths_in_page(browser);
    box_undone = box_state(browser, "X-Y Maximum Plane");

    // ---- The X-Y minimum plane's page, its Legend tab, then the X-Z
    // minimum plane's page: each the plane's own inspector with its values.
    xy_chosen = choose_page("3D Perspective Graph", "X-Y Minimum Plane") &&
                browser.wait_for(has_text_in(k_strip, "Legend"), 20);
    browser.wait_for(k_has_field + std::string("maximum_text_field'; })"), 20);
    xy_texts = inspector_texts(browser);
    xy_maximum = field_value(browser, "maximum_text_field");
    press(browser, text_in(browser, k_strip, "Legend"));
    browser.wait_for(settled, 20);
    browser.wait_for(has_text_in("body", "Paint Kind Symbols"), 20);
    xy_legend_texts = inspector_texts(browser);
    picked_again = pick_graph();
    xz_chosen = choose_page("3D Perspective Graph", "X-Z Minimum Plane");
    browser.wait_for(has_text_in("body", "Graph (X-Z Direction)"), 20);
    browser.wait_for(has_text_in("body", "Paint Kind Symbols"), 20);
    xz_texts = inspector_texts(browser);
    xz_png = screenshot(browser);
    press(browser, text_in(browser, k_strip, "Metrics"));
    browser.wait_for(settled, 20);
    browser.wait_for(k_has_field + std::string("maximum_text_field'; })"), 20);
    xz_maximum = field_value(browser, "maximum_text_field");
  }
  const std::string output = server.stop();
  keep_for_review(planes_png, "inspector_depth_graph_planes.png");
  keep_for_review(xz_png, "inspector_depth_graph_xz_plane_legend.png");
  keep_for_review(output, "inspector_depth_run.txt");
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(picked) << output;
  // The Planes tab: its titles, the focus pop-up's choice, the boxes of
  // the three minimum planes (the sample draws them) marked, the others
  // not.
  for (const char *text : {"|Focus Component Index|", "|Data Foreground Layer|", "|X-Y Minimum Plane|",
                           "|Y-Z Maximum Plane|", "|Projection Graph|", "|Normalize Text|"})
    EXPECT_NE(planes_texts.find(text), std::string::npos) << text << "\n" << planes_texts;
  EXPECT_EQ(boxes_before, "11100000");
  // The box clicked draws the plane, Control-Z takes it back.
  EXPECT_EQ(box_clicked, "1");
  EXPECT_GT(paths_shown, paths_before);
  EXPECT_EQ(paths_undone, paths_before);
  EXPECT_EQ(box_undone, "0");
  // The plane pages: each its plane's inspector with the plane's values,
  // the Legend tab chosen on the first still chosen on the second and
  // showing its values there.
  EXPECT_TRUE(xy_chosen);
  EXPECT_NE(xy_texts.find("|Graph (X-Y Direction)|"), std::string::npos) << xy_texts;
  EXPECT_EQ(xy_maximum, "10");
  EXPECT_NE(xy_legend_texts.find("|Legend Type|"), std::string::npos) << xy_legend_texts;
  EXPECT_TRUE(picked_again);
  EXPECT_TRUE(xz_chosen);
  for (const char *text : {"|Graph (X-Z Direction)|", "|Legend Type|", "|Paint Kind Symbols|", "|Data Foreground Layer|"})
    EXPECT_NE(xz_texts.find(text), std::string::npos) << text << "\n" << xz_texts;
  EXPECT_EQ(xz_maximum, "10");
  expect_like_reference(planes_png, "inspector_depth_graph_planes");
}

}  // namespace zentrac_web_depth_inspector_test
