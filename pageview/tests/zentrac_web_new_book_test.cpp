// A newcomer's first book in the browser, on the real program in headless
// Chromium: a fresh login shows the session's own untitled page, where
// the palette's tools make a rectangle, an oval, a line and a label with a
// drag; a shape deleted there is gone; Save under a name typed into the
// account page writes a book that holds what the page shows (read back
// from disk), and after a logout and a login the book opened again shows
// the same. A name typed there that another book of the account has is
// refused: that book stays as it was.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrac_web_new_book_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

constexpr const char *k_user = "eve";
constexpr const char *k_password = "Eve-new-book-pass1";

// The texts the page draws in its main view.
bool page_draws_text(Web_Browser &browser, const std::string &text) {
  return browser.evaluate("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                          "  return e.textContent.trim() == '" + text + "'; })") == "true";
}

// The classes of the graphics on the first page of the book, joined by
// spaces in page order (empty when it does not read).
std::string classes_on_first_page(const fs::path &book) {
  const First_Page first = first_page_of(book);
  std::string names;
  for (uint32_t i = 0; first.graphics && i < first.graphics->get_HK_graphic_count(); ++i)
    names += std::string(names.empty() ? "" : " ") + first.graphics->HK_graphic_at_index(i)->get_KOF_class()->name;
  return names;
}

// A tool of the palette, the box it is dragged over (page units) and a
// point inside what it makes.
struct Kind_Made {
  const char *kind;
  int slot;
  double x0, y0, x1, y1;
  double inside_x, inside_y;
};

// A fresh account made with the program's account command, then the
// program serving it with its own resources: the welcome page a newcomer
// meets.
struct Newcomer_Run {
  ZQ_Temporary_Folder home{"zentrac_new_book"};
  Served_Account server{home.path(), k_user, k_password};
  const fs::path &account = server.folder;
  std::string base;

  void start() { ASSERT_TRUE(server.add_account()); }
  void serve() {
    ASSERT_TRUE(server.start(false));
    const uint16_t port = server.wait_serving();
    ASSERT_NE(port, 0) << text_of(server.run_log);
    base = "http://127.0.0.1:" + std::to_string(port);
  }
  std::string stop() { return server.stop(); }
};

// The tool of the palette's slot chosen, then a drag over the box (page
// units); the paths the page draws more after it.
int drag_out(Web_Browser &browser, int slot, double x0, double y0, double x1, double y1) {
  const Screen_Point cell = tool_cell(browser, slot);
  if (!cell.found()) return -1;
  mouse(browser, "mouseMoved", cell, 0);
  browser.wait_for(settled, 20);
  click(browser, cell);
  browser.wait_for(settled, 20);
  const int before = paths_in_page(browser);
  drag(browser, on_screen(browser, x0, y0), on_screen(browser, x1, y1));
  return paths_in_page(browser) - before;
}

// The account page's Save with the name typed into its document name
// field (the field found and clicked, the letters typed).
bool save_under_typed_name(Web_Browser &browser, const std::string &name) {
  show_account_page(browser);
  const Screen_Point field = remote_name_field(browser);
  if (!field.found()) return false;
  click(browser, field);
  browser.wait_for(settled, 20);
  type_keys(browser, name);
  click(browser, title_on_screen(browser, "Save"));
  return true;
}

// Whether the account page lists the book.
bool account_page_lists(Web_Browser &browser, const std::string &name) {
  return browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                          "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                          "  return e.textContent.trim() == '" + name + "'; })",
                          20);
}

TEST(Zentrac_Web_New_Book, ShapesMadeAndDeletedOnTheUntitledPageAreWhatTheSavedBookHolds) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Newcomer_Run run;
  ASSERT_NO_FATAL_FAILURE(run.start());
  ASSERT_NO_FATAL_FAILURE(run.serve());
  const fs::path book = run.account / "first.zqibook";

  const Kind_Made kinds[] = {
      {"rectangle", 0, 100, 600, 220, 500, 160, 550},
      {"oval", 2, 300, 600, 420, 500, 360, 550},
      {"line", 1, 100, 400, 220, 300, 160, 350},
      {"label", 10, 300, 400, 460, 360, 0, 0},
  };
  std::vector<int> paths_added;
  int paths_made = 0, paths_after_delete = 0, paths_reopened = -1;
  bool label_shown = false, delete_asked = false, written = false, listed = false, logged_out = false,
       reopened = false, label_reopened = false, field_found = false;
  std::string made_png, reopened_png;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, run.base, k_user, k_password, 1280, 841)) << text_of(run.server.run_log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    browser.wait_for(settled, 20);
    // ---- Each kind: its cell, then a drag on an empty part of the page.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    for (const Kind_Made &made : kinds)
      paths_added.push_back(drag_out(browser, made.slot, made.x0, made.y0, made.x1, made.y1));
    label_shown = page_draws_text(browser, "label");
    made_png = screenshot(browser);
    // ---- The oval deleted: a click on an empty spot, one on the oval,
    // Delete and the caution's answer.
    click(browser, on_screen(browser, 560, 200));
    browser.wait_for(settled, 20);
    paths_made = paths_in_page(browser);
    click(browser, on_screen(browser, kinds[1].inside_x, kinds[1].inside_y));
    browser.wait_for(settled, 20);
    browser.wait_for(markers_in_page_script + " > 0", 20);
    key(browser, "Delete", 46);
    delete_asked = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                    "  return e.textContent.trim() == 'Really Delete?'; })", 20);
    if (delete_asked) click(browser, title_on_screen(browser, "Delete"));
    browser.wait_for(settled, 20);
    click(browser, on_screen(browser, 560, 200));
    browser.wait_for(settled, 20);
    paths_after_delete = paths_in_page(browser);
    // ---- Save under a typed name from the account page.
    field_found = save_under_typed_name(browser, "first");
    written = zentrac_wait([&] { return graphics_on_first_page(book) > 0; }, 60);
    browser.wait_for(settled, 20);
    listed = account_page_lists(browser, "first");
    // ---- Control-L, a login again, and the book opened.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    key(browser, "l", 76, 2, "KeyL");
    logged_out = browser.wait_for("document.getElementById('username') !== null", 30);
    if (logged_out && log_in(browser, run.base, k_user, k_password, 1280, 841)) {
      browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
      browser.wait_for(settled, 20);
      const std::string number = browser.evaluate("dru_document_number");
      show_account_page(browser);
      if (account_page_lists(browser, "first")) {
        click(browser, title_on_screen(browser, "first"));
        browser.wait_for(settled, 20);
        click(browser, title_on_screen(browser, "Open"));
        reopened = browser.wait_for("dru_document_number != " + number, 60);
        browser.wait_for(settled, 20);
        click(browser, on_screen(browser, 560, 200));
        browser.wait_for(settled, 20);
        paths_reopened = paths_in_page(browser);
        label_reopened = page_draws_text(browser, "label");
        reopened_png = screenshot(browser);
      }
    }
  }
  const std::string output = run.stop();
  keep_for_review(made_png, "new_book_made.png");
  keep_for_review(reopened_png, "new_book_reopened.png");
  keep_for_review(output, "new_book_run.txt");

  // Every kind made something in the page.
  for (size_t k = 0; k < paths_added.size(); ++k) EXPECT_GT(paths_added[k], 0) << kinds[k].kind;
  EXPECT_TRUE(label_shown);
  // The oval went from the page.
  EXPECT_TRUE(delete_asked);
  EXPECT_LT(paths_after_delete, paths_made);
  // The saved book holds the rectangle, the line and the label, and not
  // the oval.
  EXPECT_TRUE(field_found);
  EXPECT_TRUE(written) << output;
  EXPECT_TRUE(listed);
  EXPECT_EQ(classes_on_first_page(book), "HK_Rectangle HK_Line HK_Label");
  // Opened again after a logout and a login: the page shows the same.
  EXPECT_TRUE(logged_out);
  EXPECT_TRUE(reopened) << output;
  EXPECT_EQ(paths_reopened, paths_after_delete);
  EXPECT_TRUE(label_reopened);
  EXPECT_EQ(output.find(k_password), std::string::npos);
}

// A new book saved under the name of a book the account holds would take
// that book's place: the Save is refused, the page says why, and the book
// stays as it was.
TEST(Zentrac_Web_New_Book, ANewBookSavedUnderTheNameOfAnotherBookLeavesThatBookAlone) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Newcomer_Run run;
  ASSERT_NO_FATAL_FAILURE(run.start());
  const fs::path book = run.account / "Sample.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(run.home.path()) / "scratch.zqibook", book));
  const std::string classes_before = classes_on_first_page(book);
  ASSERT_GT(classes_before.size(), std::string("HK_Rectangle").size());
  ASSERT_NO_FATAL_FAILURE(run.serve());

  int paths_added = 0;
  bool field_found = false, refused_shown = false;
  std::string refused_png;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, run.base, k_user, k_password, 1280, 841)) << text_of(run.server.run_log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    browser.wait_for(settled, 20);
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    paths_added = drag_out(browser, 0, 400, 250, 500, 150);
    field_found = save_under_typed_name(browser, "Sample");
    refused_shown = browser.wait_for(
        "Array.prototype.some.call(document.querySelectorAll('text, foreignObject div'), function(e) {"
        "  return e.textContent.indexOf('Can not overwrite an existing document') >= 0; })", 20);
    browser.wait_for(settled, 20);
    refused_png = screenshot(browser);
  }
  const std::string output = run.stop();
  keep_for_review(refused_png, "new_book_refused.png");

  EXPECT_GT(paths_added, 0);
  EXPECT_TRUE(field_found);
  EXPECT_TRUE(refused_shown) << output;
  EXPECT_EQ(classes_on_first_page(book), classes_before);
}

}  // namespace zentrac_web_new_book_test
