// The editor in the browser, on the real program in headless Chromium: a
// book opened from the account folder is edited with a drag and a Delete,
// Control-Z twice brings both back and Control-Shift-Z redoes the move
// (in the page and, after Save, in the saved book); the palette's
// rectangle tool makes a rectangle with a drag, which Control-Z takes back;
// and Control-5 brings the account page while a shape is selected.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zentrac_web_editor_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// A key with Control (and Shift), then the page's answers.
void control_key(Web_Browser &browser, const char *name, int code, const char *code_name, bool shift = false) {
  key(browser, name, code, shift ? 10 : 2, code_name);
  browser.wait_for(settled, 20);
}

// The paths the page fills blue, as the rectangle tool fills what it makes.
int blue_paths_in_page(Web_Browser &browser) {
  return std::atoi(browser.evaluate("document.querySelectorAll('#main path[fill=\"#00f\"]').length").c_str());
}

TEST(Zentrac_Web_Editor, UndoRedoToolsAndTheAccountPageWorkInTheBrowser) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_editor"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  const fs::path book = server.folder / "Sample.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook", book));
  const size_t graphics_written = graphics_on_first_page(book);
  ASSERT_GT(graphics_written, 0u);
  ASSERT_TRUE(server.start());

  std::string green_before, green_moved, circle_before, circle_deleted, circle_after_undo, green_after_undos,
      green_after_redo, circle_after_redo;
  std::string palette_png, made_png, account_with_selection;
  int paths_before_tool = 0, paths_after_tool = 0, paths_after_tool_undo = 0;
  std::string tool_back;
  size_t graphics_saved = 0;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    // The book from the account page.
    ASSERT_TRUE(open_account_sample(browser)) << text_of(server.run_log);

    // ---- A move and a delete, undone twice, redone once.
    green_before = path_filled(browser, "#33b24d");
    const Screen_Point green = on_screen(browser, 480, 630);
    drag(browser, green, Screen_Point{green.x + 40, green.y + 30});
    green_moved = path_filled(browser, "#33b24d");
    circle_before = path_filled(browser, "#ffc71a");
    click(browser, on_screen(browser, 460, 200));
    browser.wait_for(settled, 20);
    key(browser, "Delete", 46);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Really Delete?'; })", 20);
    click(browser, title_on_screen(browser, "Delete"));
    browser.wait_for("document.querySelector('#main path[fill=\"#ffc71a\"]') === null", 20);
    circle_deleted = path_filled(browser, "#ffc71a");
    control_key(browser, "z", 90, "KeyZ");
    browser.wait_for("document.querySelector('#main path[fill=\"#ffc71a\"]') !== null", 20);
    circle_after_undo = path_filled(browser, "#ffc71a");
    control_key(browser, "z", 90, "KeyZ");
    green_after_undos = path_filled(browser, "#33b24d");
    control_key(browser, "Z", 90, "KeyZ", true);
    green_after_redo = path_filled(browser, "#33b24d");
    circle_after_redo = path_filled(browser, "#ffc71a");

    // ---- Control-5 with the green rectangle selected: the account page.
    click(browser, on_screen(browser, 500, 700));
    browser.wait_for(settled, 20);
    control_key(browser, "5", 53, "Digit5");
    account_with_selection = browser.wait_for(account_lists_sample, 20) ? "shown" : "not shown";
    // Save there: the book in the folder holds the circle again.
    const Screen_Point save = title_on_screen(browser, "Save");
    if (save.found()) {
      click(browser, save);
      zentrac_wait([&] { return graphics_on_first_page(book) == graphics_written; }, 60);
      browser.wait_for(settled, 20);
    }
    graphics_saved = graphics_on_first_page(book);

    // ---- The rectangle tool: its cell, then a drag on an empty part.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    const Screen_Point palette = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return Math.round(b.left) + ' ' + Math.round(b.top); })()"));
    ASSERT_TRUE(palette.found());
    click(browser, Screen_Point{palette.x + 20, palette.y + 60});
    browser.wait_for(settled, 20);
    palette_png = screenshot(browser);
    paths_before_tool = blue_paths_in_page(browser);
    drag(browser, on_screen(browser, 300, 150), on_screen(browser, 400, 60));
    paths_after_tool = blue_paths_in_page(browser);
    made_png = screenshot(browser);
    // The tool went back to the arrow: the first cell's frame is the
    // chosen one's green again, the rectangle's is not.
    tool_back = browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector');"
        "  var chosen = Array.prototype.filter.call(s.querySelectorAll('path, rect'), function(e) {"
        "    var c = e.getAttribute('stroke') || ''; return /^#(0f0|00ff00)$/i.test(c) || /rgb\\(0, ?255, ?0\\)/.test(c); });"
        "  if (!chosen.length) return 'none'; var b = chosen[0].getBoundingClientRect(), t = s.getBoundingClientRect();"
        "  return Math.round(b.top - t.top) < 40 ? 'arrow' : 'other'; })()");
    control_key(browser, "z", 90, "KeyZ");
    paths_after_tool_undo = blue_paths_in_page(browser);
  }
  const std::string output = server.stop();
  keep_for_review(palette_png, "editor_palette_tool.png");
  keep_for_review(made_png, "editor_rectangle_made.png");
  keep_for_review(output, "editor_run.txt");

  // The drag moved the green rectangle and the Delete took the circle.
  EXPECT_NE(green_moved, green_before);
  EXPECT_NE(circle_before, "\"\"");
  EXPECT_EQ(circle_deleted, "\"\"");
  // Undo: the circle back, then the rectangle in its old place; Redo: the
  // move again, the circle staying.
  EXPECT_EQ(circle_after_undo, circle_before) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  EXPECT_EQ(green_after_undos, green_before);
  EXPECT_EQ(green_after_redo, green_moved);
  EXPECT_EQ(circle_after_redo, circle_before);
  EXPECT_EQ(account_with_selection, "shown");
  EXPECT_EQ(graphics_saved, graphics_written);
  // The rectangle tool made one rectangle (blue, as the tool fills it),
  // the arrow was chosen again after it, and Undo took it back.
  EXPECT_EQ(paths_after_tool, paths_before_tool + 1);
  EXPECT_EQ(tool_back, "\"arrow\"");
  EXPECT_EQ(paths_after_tool_undo, paths_before_tool);
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}

}  // namespace zentrac_web_editor_test
