// A body update in the browser changes only what the reply changes, on the
// real program in headless Chromium: in the sample book, a stroke width
// typed into the line's inspector draws the line that wide
// and shows the width in its field, while the nodes of the page that the
// edit left alone (the palette, the inspector's title row, the page's other
// shapes) are the very nodes shown before; and the field that took the
// Enter keeps the focus.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrac_web_body_update_test {

using namespace zentrac_browser;

// Marks every element of the page with a number of its own, kept on the
// node itself (a node made anew carries none).
const char k_mark_nodes[] =
    "(function() { var all = document.body.getElementsByTagName('*');"
    "  for (var i = 0; i < all.length; i++) all[i].zq_mark = i + 1; return all.length; })()";

// How many of the page's elements still carry their mark, and how many
// carry none.
const char k_marks_kept[] =
    "(function() { var all = document.body.getElementsByTagName('*'), kept = 0, fresh = 0;"
    "  for (var i = 0; i < all.length; i++) { if (all[i].zq_mark) kept++; else fresh++; }"
    "  return kept + ' ' + fresh; })()";

TEST(Zentrac_Web_Body_Update, AnInspectorEditReplacesOnlyWhatItChanged) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_body_update"};
  Served_Account server(home.path(), "ada", "Ada-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(test_write_sample_book(server.folder / "Sample.zqibook"));
  ASSERT_TRUE(server.start());
  const uint16_t port = server.wait_serving();
  ASSERT_NE(port, 0) << text_of(server.run_log);
  Web_Browser browser;
  ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
  ASSERT_TRUE(open_account_sample(browser)) << text_of(server.run_log);
  // The sample book's line, selected.
  const KOT_Rectangle line = first_bounds_of(server.folder / "Sample.zqibook", "HK_Line");
  ASSERT_GT(line.maximum.x, line.minimum.x);
  const Screen_Point at = on_screen(browser, (line.minimum.x + line.maximum.x) / 2, (line.minimum.y + line.maximum.y) / 2);
  mouse(browser, "mouseMoved", at, 0);
  click(browser, at);
  browser.wait_for(settled, 20);
  ASSERT_TRUE(browser.wait_for("!!(" + field_script("stroke_width_text_field") + ")", 20));
  const int marked = std::atoi(browser.evaluate(k_mark_nodes).c_str());
  ASSERT_GT(marked, 100);
  const std::string palette_before = page_text(browser, "String(document.querySelector('svg') && document.querySelector('svg').zq_mark)");
  enter_into(browser, "stroke_width_text_field", "7");
  const std::string drawn_seven = "document.querySelector('#main path[stroke-width=\"7\"]') !== null";
  ASSERT_TRUE(browser.wait_for(drawn_seven, 20))
      << page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#main path'), function(p) {"
                            "  return p.getAttribute('stroke') + ':' + p.getAttribute('stroke-width'); }).join(' ')")
      << " field " << field_value(browser, "stroke_width_text_field");
  EXPECT_EQ(field_value(browser, "stroke_width_text_field"), "7");
  EXPECT_EQ(page_text(browser, "document.activeElement && document.activeElement.name || ''"), "text_value");
  // Most of the page is the same nodes; the few made anew are the changed
  // line's drawing and what depends on it.
  const std::string marks = page_text(browser, k_marks_kept);
  const int kept = std::atoi(marks.c_str()), fresh = std::atoi(marks.substr(marks.find(' ') + 1).c_str());
  EXPECT_GT(kept, marked * 9 / 10) << marks;
  EXPECT_LT(fresh, marked / 10) << marks;
  EXPECT_EQ(page_text(browser, "String(document.querySelector('svg') && document.querySelector('svg').zq_mark)"),
            palette_before);
  server.stop();
}

}  // namespace zentrac_web_body_update_test
