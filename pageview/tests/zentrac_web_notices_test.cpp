// What the page tells its user, on the real program in headless Chromium:
// the export page says that it holds the selection when one is made, a
// Save says on the page that the book was saved, and a page whose session
// another login took over says so.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zentrac_web_notices_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The drawn text of the whole page (what a user reads).
std::string text_on_page(Web_Browser &browser) {
  return page_text(browser, "document.documentElement.textContent");
}

TEST(Zentrac_Web_Notices, ExportSaveAndTakeOverSayWhatHappened) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_notices"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  const fs::path book = server.folder / "Sample.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook", book));
  ASSERT_TRUE(server.start());
  bool opened = false, saved_shown = false, taken_over_shown = false;
  std::string export_page, status_line, saved_png, login_page;
  Web_Reply second_login;
  if (const uint16_t port = server.wait_serving()) {
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    // The book from the account page.
    opened = open_account_sample(browser);
    if (opened) {
      // ---- The green rectangle selected, then Export SVG.
      click(browser, on_screen(browser, 500, 700));
      browser.wait_for(settled, 20);
      browser.evaluate("(function() { var open = window.open; window.open = function() {"
                       "  var w = open.apply(window, arguments); window.zqs_opened = w ? w : 'refused'; return w; }; })(); 'hooked'");
      click(browser, title_on_screen(browser, "Export"));
      const std::string item = "Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                               "  return e.textContent.trim() == 'Export SVG\\u2026'; })[0]";
      browser.wait_for(item + " !== undefined", 20);
      browser.wait_for(settled, 20);
      click(browser, title_on_screen(browser, "Export SVG\u2026"));
      const std::string shown =
          "(function() { var w = window.zqs_opened; return w && w !== 'refused' ? w.document : document; })()";
      browser.wait_for("window.zqs_opened !== undefined && " + shown + ".body !== null && " + shown +
                           ".body.innerHTML.indexOf('Download</a>') >= 0",
                       20);
      export_page = page_text(browser, shown + ".body.textContent");
      browser.evaluate("(function() { if (window.zqs_opened && window.zqs_opened.close) window.zqs_opened.close(); })(); 'closed'");

      // ---- A move, then Save on the account page: the page says so.
      mouse(browser, "mousePressed", on_screen(browser, 480, 630), 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseMoved", on_screen(browser, 500, 620), 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseMoved", on_screen(browser, 520, 610), 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseReleased", on_screen(browser, 520, 610), 0);
      browser.wait_for(settled, 20);
      show_account_page(browser);
      browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                       "  return e.textContent.trim() == 'Save'; })", 20);
      click(browser, title_on_screen(browser, "Save"));
      saved_shown = browser.wait_for("document.getElementById('dru_status_line') !== null && "
                                     "document.getElementById('dru_status_line').style.display != 'none'",
                                     60);
      status_line = page_text(browser, "(function() { var l = document.getElementById('dru_status_line');"
                                       "  return l ? l.textContent : ''; })()");
      saved_png = screenshot(browser);

      // ---- Another login to the account takes the session over.
      const std::string form =
          "dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&image_width=1280&"
          "image_height=800&user_agent=curl&operation=login&username=eve&password=Eve-web-pass1";
      second_login = web_fetch(base + "/direct", &form);
      taken_over_shown = browser.wait_for("document.documentElement.textContent.indexOf('taken over') >= 0", 30);
      login_page = text_on_page(browser);
    }
  }
  const std::string output = server.stop();
  const std::string tail = output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  keep_for_review(saved_png, "saved_status_line.png");
  ASSERT_TRUE(opened) << tail;
  // The export names the book's file and says that it holds the selection.
  EXPECT_NE(export_page.find("\"Sample.svg\""), std::string::npos) << export_page.substr(0, 1200);
  EXPECT_NE(export_page.find("This export holds the selection only (1 graphic)."), std::string::npos)
      << export_page.substr(0, 1200);
  // The Save said so on the page.
  EXPECT_TRUE(saved_shown) << tail;
  EXPECT_EQ(status_line, "Saved \"Sample\".");
  // The first page was told that another login took its session.
  EXPECT_NE(second_login.status, 0);
  EXPECT_TRUE(taken_over_shown) << login_page.substr(0, 800);
  EXPECT_NE(login_page.find("This session was taken over by another login to your account"), std::string::npos);
  EXPECT_EQ(login_page.find("spurious"), std::string::npos);
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}

}  // namespace zentrac_web_notices_test
