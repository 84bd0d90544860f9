// Inspector pages that show what they edit, on the real program in
// headless Chromium: in the sample graph book the focused graph's curve
// shows its Arranger page
// with the table and column pop-ups and their values, its Point Tags
// page's Markers tab with the gallery of markers the build wrote (no
// "does not exist!" in the program's log), and its Network tab's
// Connection page says in its edit view that no connection graphic is
// set. The pages are kept as screenshots.
#include "zentrac_browser_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zentrac_web_inspector_content_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The book "name" of the account folder opened from the inspector's
// account page; true when the page shows another document afterwards.
bool open_from_account(Web_Browser &browser, const std::string &name) {
  const std::string before = browser.evaluate("dru_document_number");
  show_account_page(browser);
  const std::string listed = "Array.prototype.some.call(document.querySelectorAll("
                             "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                             "  return e.textContent.trim() == '" + name + "'; })";
  if (!browser.wait_for(listed, 20)) return false;
  click(browser, title_on_screen(browser, name));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  return browser.wait_for("dru_document_number != " + before, 60) && browser.wait_for(settled, 20);
}

// A click there, the pointer moved there first (a move ends any click
// series the server counts).
void click_at(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", Screen_Point{at.x - 4, at.y - 3}, 0);
  browser.wait_for(settled, 20);
  mouse(browser, "mouseMoved", at, 0);
  browser.wait_for(settled, 20);
  click(browser, at);
  browser.wait_for(settled, 20);
}

// Two presses at one point, the second counted as a double click.
void double_click(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", at, 0);
  browser.wait_for(settled, 20);
  for (int clicks = 1; clicks <= 2; ++clicks)
    for (const char *type : {"mousePressed", "mouseReleased"})
      browser.call("Input.dispatchMouseEvent",
                   std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(at.x) + ",\"y\":" +
                       std::to_string(at.y) + ",\"button\":\"left\",\"buttons\":" + (type[5] == 'P' ? "1" : "0") +
                       ",\"clickCount\":" + std::to_string(clicks) + "}");
  browser.wait_for(settled, 20);
}

// The titles of the inspector's strip, joined by commas.
std::string tab_titles(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#onboard_inspector_selectors text'),"
                            "  function(e) { return e.textContent.trim(); }).join(',')");
}

// The texts of the inspector's page views, each between bars.
std::string inspector_texts(Web_Browser &browser) {
  return "|" + page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                                  "  function(e) { return e.textContent.trim(); }).join('|')") + "|";
}

// The screen point halfway along the page's path stroked in the colour.
Screen_Point on_path(Web_Browser &browser, const std::string &stroke) {
  return screen_point(browser.evaluate(
      "(function() { var p = document.querySelector('#main path[stroke=\"" + stroke + "\"]'); if (!p) return '';"
      "  var q = p.getPointAtLength(p.getTotalLength() * 0.5), m = p.getScreenCTM();"
      "  return Math.round(q.x * m.a + q.y * m.c + m.e) + ' ' + Math.round(q.x * m.b + q.y * m.d + m.f); })()"));
}

// The inspector's main pop-up (its title in the strip) opened and the page
// of that title chosen in its menu; true when the menu listed it.
bool choose_page(Web_Browser &browser, const std::string &current, const std::string &page) {
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", current));
  const bool listed = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                       "  function(e) { return e.textContent.trim() == '" + page + "'; })",
                                       20);
  click_at(browser, text_in(browser, "svg[id^=HKF_Menu]", page));
  return listed;
}

// The paths drawn inside the frame under the title text of the inspector
// (between its title and the text below it), narrower than the frame.
int drawn_under(Web_Browser &browser, const std::string &title, const std::string &below) {
  return std::atoi(browser.evaluate(
      "(function() { var texts = Array.prototype.slice.call(document.querySelectorAll('svg[id^=HKE_] text'));"
      "  var top = texts.filter(function(e) { return e.textContent.trim() == '" + title + "'; })[0];"
      "  var bottom = texts.filter(function(e) { return e.textContent.trim() == '" + below + "'; })[0];"
      "  if (!top || !bottom) return -1; var svg = top.closest('svg');"
      "  var y0 = top.getBoundingClientRect().bottom, y1 = bottom.getBoundingClientRect().top;"
      "  return Array.prototype.filter.call(svg.querySelectorAll('path'), function(p) {"
      "    var b = p.getBoundingClientRect(), y = b.top + b.height / 2;"
      "    return y > y0 && y < y1 && b.width > 4 && b.width < 100 && b.height > 4; }).length; })()").c_str());
}

// The stroke of the sample graph book's damped wave.
const std::string curve_stroke = "#cc1a1a";

TEST(Zentrac_Web_Inspector_Content, ArrangerMarkersAndConnectionPagesShowWhatTheyEdit) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_content"};
  const fs::path root = fs::path(home.path()) / "root";
  const fs::path folder = root / "Quorvel" / "Server" / "Users" / "lea";
  const std::string log = home.path() + "/command.txt";
  ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "lea"},
                                       "Lea-web-pass1\n", log, "")),
            0)
      << text_of(log);
  std::error_code error;
  fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "sample_graph.zqibook", folder / "sample_graph.zqibook",
           fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string run_log = home.path() + "/run.txt";
  const pid_t pid =
      run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, resources);
  ASSERT_GT(pid, 0);
  bool opened = false, arranger_listed = false, tags_listed = false, network_listed = false;
  std::string arranger_texts, markers_texts, connection_texts, tabs_focused;
  int markers_drawn = -1;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, "http://127.0.0.1:" + std::to_string(port), "lea", "Lea-web-pass1")) << text_of(run_log);
    opened = open_from_account(browser, "sample_graph");
    const Screen_Point curve = on_path(browser, curve_stroke);
    ASSERT_TRUE(curve.found()) << text_of(run_log);

    // ---- The curve of the focused graph: its Arranger, Point Tags and
    // Network pages.
    for (int attempt = 0; attempt < 3 && tabs_focused.rfind("Function,", 0) != 0; ++attempt) {
      double_click(browser, curve);
      click_at(browser, curve);
      tabs_focused = tab_titles(browser);
    }
    arranger_listed = choose_page(browser, "Function", "Arranger");
    browser.wait_for("document.querySelector('svg[id^=HKE_Polygon_Arranger_Editor]') !== null", 20);
    arranger_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_arranger.png");
    tags_listed = choose_page(browser, "Arranger", "Point Tags");
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'Premade Subgraphics'; })", 20);
    markers_texts = inspector_texts(browser);
    markers_drawn = drawn_under(browser, "Premade Subgraphics", "Apply Subgraphic");
    keep_for_review(screenshot(browser), "content_markers.png");
    network_listed = choose_page(browser, "Point Tags", "Network");
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Connection"));
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'No Connection Graphic'; })", 20);
    connection_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_connection.png");
  }
  kill(pid, SIGTERM);
  exit_status_of(pid);
  const std::string output = text_of(run_log);
  keep_for_review(output, "content_run.txt");
  EXPECT_TRUE(opened) << output;
  // The Arranger page: the table pop-up and the column pop-ups with their
  // values for a curve that reads no table.
  EXPECT_EQ(tabs_focused.rfind("Function,", 0), 0u) << tabs_focused;
  EXPECT_TRUE(arranger_listed);
  for (const char *text : {"|Not Associated With A Spreadsheet|", "|X Column Index|", "|Y Column Index|", "|N/A|"})
    EXPECT_NE(arranger_texts.find(text), std::string::npos) << text << "\n" << arranger_texts.substr(0, 1500);
  // The Markers tab: the gallery's premade markers drawn, its page
  // buttons there; no gallery missing from the build.
  EXPECT_TRUE(tags_listed);
  EXPECT_NE(markers_texts.find("|Edit View|"), std::string::npos) << markers_texts.substr(0, 1500);
  EXPECT_GE(markers_drawn, 6) << markers_texts.substr(0, 1500);
  EXPECT_EQ(output.find("does not exist!"), std::string::npos) << output;
  // The Connection page says that the curve has no connection graphic.
  EXPECT_TRUE(network_listed);
  EXPECT_NE(connection_texts.find("|No Connection Graphic|"), std::string::npos) << connection_texts.substr(0, 1500);
}

}  // namespace zentrac_web_inspector_content_test
