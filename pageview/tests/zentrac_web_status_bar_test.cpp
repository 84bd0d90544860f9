// The status bar's one-letter buttons in the browser, on the real program
// in headless Chromium: each says what it does (the SVG title over it) and
// shows its state once clicked; palette mode, on and off again, gives the
// page its selection back.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zentrac_web_status_bar_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The status bar's titled controls as "title|fill" lines, in page order.
std::string bar_buttons(Web_Browser &browser) {
  return page_text(browser,
                   "Array.prototype.map.call(document.querySelectorAll('#onboard_status_bar g > title'), function(t) {"
                   "  var p = t.parentNode.querySelector('path'); return t.textContent + '|' + (p ? p.getAttribute('fill') : '');"
                   "}).join('\\n')");
}

// The fill of the button whose tool tip starts with the name.
std::string fill_of(const std::string &buttons, const std::string &name) {
  const size_t at = buttons.find(name);
  if (at == std::string::npos) return "missing";
  const size_t bar = buttons.find('|', at), end = buttons.find('\n', at);
  return buttons.substr(bar + 1, (end == std::string::npos ? buttons.size() : end) - bar - 1);
}

const char *const k_lit = "rgba(64,140,255,.45)";

TEST(Zentrac_Web_Status_Bar, LetterButtonsSayWhatTheyDoAndShowTheirState) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_bar"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.start());
  std::string at_start, after_clicks, crosshair_alone, wide_png, narrow_png;
  std::string markers_in_palette_mode, markers_after_palette_mode, cursor_panels;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    browser.wait_for(settled, 20);
    at_start = bar_buttons(browser);
    // Grid, snap and palette mode on, one click each.
    for (const char *letter : {"G", "S", "P"}) {
      click(browser, title_on_screen(browser, letter));
      browser.wait_for(settled, 20);
    }
    after_clicks = bar_buttons(browser);
    narrow_png = screenshot(browser);
    // In palette mode a click on the blue rectangle selects nothing.
    const Screen_Point blue = on_screen(browser, 450, 550);
    click(browser, blue);
    browser.wait_for(settled, 20);
    markers_in_palette_mode = markers_in_page(browser);
    // Palette mode off: the same click selects it.
    click(browser, title_on_screen(browser, "P"));
    browser.wait_for(settled, 20);
    click(browser, blue);
    browser.wait_for(settled, 20);
    markers_after_palette_mode = markers_in_page(browser);
    // A crosshair button without a focused graph sets nothing: it stays off.
    click(browser, title_on_screen(browser, "+"));
    browser.wait_for(settled, 20);
    crosshair_alone = bar_buttons(browser);
    // The bar at the wider size.
    browser.call("Emulation.setDeviceMetricsOverride", "{\"width\":1600,\"height\":1000,\"deviceScaleFactor\":1,\"mobile\":false}");
    browser.wait_for("document.documentElement.clientWidth == 1600", 20);
    browser.wait_for("document.getElementById('onboard_status_bar') && "
                     "document.getElementById('onboard_status_bar').getBoundingClientRect().width == 1600", 30);
    browser.wait_for(settled, 20);
    wide_png = screenshot(browser);
    cursor_panels = browser.evaluate("document.querySelectorAll('[id^=HK_Cursor_Selector]').length");
  }
  const std::string output = server.stop();
  keep_for_review(narrow_png, "status_bar_1280.png");
  keep_for_review(wide_png, "status_bar_1600.png");

  // Each one-letter button says what it does; none is lit at the start.
  for (const char *name : {"Show Grid (G)", "Snap to Grid (S)", "Crosshair + ", "Crosshair # ", "Crosshair x ",
                           "Palette Mode (P)"}) {
    EXPECT_EQ(fill_of(at_start, name), "rgba(255,255,255,.02)") << name << "\n" << at_start << output;
  }
  EXPECT_NE(at_start.find("Click again to edit the page"), std::string::npos) << at_start;
  // Clicked on, each is lit; the others are not.
  EXPECT_EQ(fill_of(after_clicks, "Show Grid (G)"), k_lit) << after_clicks;
  EXPECT_EQ(fill_of(after_clicks, "Snap to Grid (S)"), k_lit);
  EXPECT_EQ(fill_of(after_clicks, "Palette Mode (P)"), k_lit);
  EXPECT_EQ(fill_of(after_clicks, "Crosshair + "), "rgba(255,255,255,.02)");
  // Palette mode selects nothing; off again, selection works.
  EXPECT_EQ(markers_in_palette_mode, "0");
  EXPECT_NE(markers_after_palette_mode, "0");
  EXPECT_EQ(fill_of(crosshair_alone, "Palette Mode (P)"), "rgba(255,255,255,.02)");
  EXPECT_EQ(fill_of(crosshair_alone, "Crosshair + "), "rgba(255,255,255,.02)");
  EXPECT_EQ(fill_of(crosshair_alone, "Show Grid (G)"), k_lit);
  // No empty pointer read-out panel lies over the page.
  EXPECT_EQ(cursor_panels, "0");
}

// The status bar's texts, "|" apart.
std::string bar_texts(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#onboard_status_bar text'),"
                            "  function(e) { return e.textContent.trim(); }).join('|')");
}

// The manual's button: without a manual address the browser session has
// none (no "?" and no control where it was: a click there opens nothing);
// with one set, "?" is there and a click on it opens the manual in a tab
// of its own, the editor's page left in place.
TEST(Zentrac_Web_Status_Bar, TheManualButtonIsThereOnlyWithAManualAddress) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  const struct {
    const char *address;  // none: no manual address set
    const char *want;
  } cases[] = {{nullptr, "?:0 title:0 opened: page kept:true"},
               {"https://manual.test.invalid/", "?:1 title:1 opened:https://manual.test.invalid/ page kept:true"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address ? c.address : "no manual address");
    ZQ_Temporary_Folder home{"zentrac_bar_manual"};
    Served_Account server(home.path(), "eve", "Eve-web-pass1");
    ASSERT_TRUE(server.add_account());
    // The program's settings, in its run root's configuration folder.
    if (c.address) {
      const fs::path settings = server.root / "Configuration" / "Quorvel";
      fs::create_directories(settings);
      std::ofstream(settings / "Zentrac.defaults")
          << "# Quorvel defaults 1\ns KOT_online_manual_address " << c.address << "\n";
    }
    ASSERT_TRUE(server.start());
    std::string got;
    if (const uint16_t port = server.wait_serving()) {
      Web_Browser browser;
      ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
      browser.wait_for(settled, 20);
      const std::string address = page_text(browser, "location.href");
      const std::string texts = "|" + bar_texts(browser) + "|";
      const std::string titles = bar_buttons(browser);
      got = std::string("?:") + (texts.find("|?|") != std::string::npos ? "1" : "0") +
            " title:" + (titles.find("Manual (?)") != std::string::npos ? "1" : "0");
      // A click where the button is (or was), right of the "P" button.
      browser.evaluate("window.zqs_opened = []; window.open = function(a) { window.zqs_opened.push(String(a)); return null; }; 1");
      const Screen_Point palette = title_on_screen(browser, "P");
      ASSERT_TRUE(palette.found()) << texts;
      click(browser, Screen_Point{palette.x + 29, palette.y});
      browser.wait_for(settled, 20);
      if (c.address) browser.wait_for("window.zqs_opened.length > 0", 20);
      got += " opened:" + page_text(browser, "window.zqs_opened.join(',')") +
             " page kept:" + browser.evaluate("location.href == '" + address + "' && document.getElementById('main') !== null");
      keep_for_review(screenshot(browser), std::string("status_bar_manual_") + (c.address ? "set" : "unset") + ".png");
    }
    const std::string output = server.stop();
    EXPECT_EQ(got, c.want) << output;
  }
}

}  // namespace zentrac_web_status_bar_test
