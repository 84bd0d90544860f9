// The browser window's status bar in the real program: Zentrac started in
// a run root of the test's own, headless Chromium logs in, finds the
// strip's titled controls drawn along the bottom, presses each pop-up,
// whose menu then joins the page with its items' titles drawn, and finds
// the strip's right group at the window's right edge as it narrows.
#include "zentrac_test_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zentrac_web_open_test {

namespace fs = std::filesystem;

// The screenshots, kept in a folder for a person to look at when
// ZQ_KEEP_SCREENSHOTS names one.
void keep_screenshot(const std::string &png, const std::string &name) {
  if (const char *folder = std::getenv("ZQ_KEEP_SCREENSHOTS")) zentrac_keep(png, fs::path(folder) / (name + ".png"));
}

TEST(Zentrac_Web_Open, TheStatusBarShowsItsTitledControlsAndItsShortcutsPopUpOpensItsMenu) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_open"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "opener", .password = "Opener-pass1", .client_access = true});

  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  // The fourteen controls' titles, from the left of the strip (no manual
  // address is set here, so the manual's "?" button is left out).
  const std::vector<std::string> titles = {"Page", "100%", "Tools", "Export", "Nav",   "+",     "#",
                                           "x",    "P",    "G",     "S",      "Go to", "Books", "Insp"};
  // The pop-ups, each with titles its menu shows.
  struct Pop_Up {
    std::string title;
    std::vector<std::string> items;
    std::string shot;
    bool clicked = false, menu = false;
    std::vector<std::string> centres{};
    std::string png{};
    // Titles the menu leaves out (no support or manual address is set
    // here), "|"-separated.
    std::string absent{};
    std::string texts{};
  };
  std::vector<Pop_Up> pop_ups = {
      {"Go to", {"Graphic View"}, "shortcuts_menu", false, false, {}, {}, "Email Support|Manual \u2026"},
      {"Tools", {"Enable Event Qualifiers", "Execute", "Start Animation"}, "tools_menu"},
      {"Export", {"Print\u2026 (^p)", "Clip Board\u2026", "Export SVG\u2026"}, "export_menu"},
      {"Books", {"Make New Document"}, "books_menu"},
  };
  bool logged_in = false;
  std::vector<std::string> centres;
  std::string bar_png, insp_at_1280, insp_at_1000;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    Zentrac_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(browser.open_page(1280, 900));
    browser.navigate("http://127.0.0.1:" + std::to_string(port) +
                     "/direct?dru_version=1&image_maker=web&image_output_type=1007");
    ASSERT_TRUE(browser.wait_for("document.getElementById('username') !== null", 60));
    browser.evaluate(
        "document.getElementById('username').value = 'opener';"
        "document.getElementById('password').value = 'Opener-pass1';"
        "document.querySelector('input[value=Login]').click(); 'typed'");
    logged_in = browser.wait_for(
        "typeof dru_poll === 'function' && document.getElementById('onboard_status_bar') !== null", 60);
    // (The inspector's strip may show a tab of the same title.) The bar's
    // titles may come with a later body update than the bar itself.
    for (const std::string &title : titles)
      centres.push_back(zentrac_wait_text_centre(browser, title, 30, "#onboard_status_bar"));
    bar_png = browser.screenshot();
    keep_screenshot(bar_png, "status_bar");
    // A press on each pop-up's title opens its menu: the menu panel's
    // views join the page, its items' titles drawn in them.
    for (Pop_Up &pop_up : pop_ups) {
      pop_up.clicked = zentrac_click_text(browser, pop_up.title, 30, "#onboard_status_bar");
      pop_up.menu = pop_up.clicked && browser.wait_for(
                                          "Array.prototype.some.call(document.querySelectorAll('svg'), function(s) {"
                                          "  return /^HKF_Menu_Selector_Items/.test(s.id); })",
                                          30);
      for (const std::string &item : pop_up.items) pop_up.centres.push_back(zentrac_wait_text_centre(browser, item, 10));
      pop_up.texts = "|" + browser.evaluate("Array.prototype.filter.call(document.querySelectorAll('svg'), function(s) {"
                                            "  return /^HKF_Menu_Selector_Items/.test(s.id); }).map(function(s) {"
                                            "  return Array.prototype.map.call(s.querySelectorAll('text'), function(t) {"
                                            "    return t.textContent.trim(); }).join('|'); }).join('|')") + "|";
      pop_up.png = browser.screenshot();
      keep_screenshot(pop_up.png, pop_up.shot);
      if (const char *folder = std::getenv("ZQ_KEEP_SCREENSHOTS"))
        zentrac_keep(browser.evaluate("Array.prototype.filter.call(document.querySelectorAll('svg'), function(s) {"
                                      "  return /^HKF_Menu_Selector_Items/.test(s.id); }).map(function(s) {"
                                      "  return Array.prototype.map.call(s.querySelectorAll('text'), function(t) {"
                                      "    var o = [], e = t; while (e && e !== s) { o.push(e.tagName + ':' + (e.getAttribute('opacity') || e.getAttribute('fill-opacity') || e.getAttribute('fill') || e.getAttribute('class'))); e = e.parentElement; }"
                                      "    return t.textContent + '=' + getComputedStyle(t).fill + ' ' + o.join('<'); }).join(' ; '); }).join(' | ')"),
                     fs::path(folder) / (pop_up.shot + ".svg.txt"));
    }
    // The right group of the strip keeps to the window's right edge: at
    // this width, and after the window narrows to 1000.
    insp_at_1280 = zentrac_text_centre(browser, "Insp");
    browser.call("Emulation.setDeviceMetricsOverride",
                 "{\"width\":1000,\"height\":900,\"deviceScaleFactor\":1,\"mobile\":false}");
    browser.wait_for("(function() { var r = Array.prototype.filter.call(document.querySelectorAll('svg text'),"
                     "  function(e) { return e.textContent.trim() == 'Insp'; })[0];"
                     "  return r && r.getBoundingClientRect().right <= 1000 && r.getBoundingClientRect().left > 880; })()",
                     30);
    insp_at_1000 = zentrac_text_centre(browser, "Insp");
    keep_screenshot(browser.screenshot(), "status_bar_1000");
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  EXPECT_TRUE(logged_in) << stopped.output;
  // Every title is drawn in the strip along the bottom, in dark pixels.
  const ZQP_Bitmap bar = zentrac_bitmap_of(bar_png);
  ASSERT_EQ(centres.size(), titles.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i]);
    const size_t comma = centres[i].find(',');
    ASSERT_NE(comma, std::string::npos) << "not drawn";
    const int x = std::atoi(centres[i].c_str()), y = std::atoi(centres[i].c_str() + comma + 1);
    EXPECT_GT(y, 900 - 35) << "not in the status bar";
    EXPECT_GT(zentrac_dark_pixels(bar, x - 8, y - 6, 16, 12), 3);
  }
  // Each pop-up opened its menu, every item's title drawn in it, in dark
  // pixels on the menu's light rows.
  for (const Pop_Up &pop_up : pop_ups) {
    SCOPED_TRACE(pop_up.title);
    EXPECT_TRUE(pop_up.clicked);
    EXPECT_TRUE(pop_up.menu) << stopped.output;
    if (!pop_up.absent.empty()) {
      // (The texts come as the browser's quoted answer.)
      EXPECT_NE(pop_up.texts.find("|App Preferences"), std::string::npos) << pop_up.texts;
      for (size_t at = 0; at < pop_up.absent.size();) {
        const size_t end = std::min(pop_up.absent.find('|', at), pop_up.absent.size());
        EXPECT_EQ(pop_up.texts.find(pop_up.absent.substr(at, end - at)), std::string::npos) << pop_up.texts;
        at = end + 1;
      }
    }
    const ZQP_Bitmap menu = zentrac_bitmap_of(pop_up.png);
    ASSERT_EQ(pop_up.centres.size(), pop_up.items.size());
    for (size_t i = 0; i < pop_up.items.size(); ++i) {
      SCOPED_TRACE(pop_up.items[i]);
      const size_t comma = pop_up.centres[i].find(',');
      ASSERT_NE(comma, std::string::npos) << "not drawn";
      const int x = std::atoi(pop_up.centres[i].c_str()), y = std::atoi(pop_up.centres[i].c_str() + comma + 1);
      EXPECT_GT(zentrac_dark_pixels(menu, x - 10, y - 6, 20, 12), 3);
    }
  }
  // The inspector stepper's title lies near the window's right edge at
  // either width.
  for (const auto &[centre, width] : {std::pair{insp_at_1280, 1280}, std::pair{insp_at_1000, 1000}}) {
    SCOPED_TRACE(width);
    const int x = std::atoi(centre.c_str());
    EXPECT_FALSE(centre.empty());
    EXPECT_LT(x, width);
    EXPECT_GT(x, width - 60);
  }
  EXPECT_TRUE(stopped.clean()) << stopped.output;
}

}  // namespace zentrac_web_open_test
