// A newcomer's first book in the browser, on the real program in headless
// Chromium: a fresh login shows the session's own untitled page, where
// the palette's tools make a rectangle, an oval, a line and a label with a
// drag; a shape deleted there is gone; Save under a name typed into the
// account page writes a book that holds what the page shows (read back
// from disk), and after a logout and a login the book opened again shows
// the same.
#include "zentrac_browser_support.h"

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

// The centre of the palette's cell of the tool slot (cells of 40 points,
// two columns, row by row from the top; the selection and magnifier cells
// first).
Screen_Point tool_cell(Web_Browser &browser, int slot) {
  const Screen_Point palette = screen_point(browser.evaluate(
      "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
      "  var b = s.getBoundingClientRect(); return Math.round(b.left) + ' ' + Math.round(b.top); })()"));
  if (!palette.found()) return palette;
  const int n = slot + 2;
  return Screen_Point{palette.x + 20 + 40 * (n % 2), palette.y + 20 + 40 * (n / 2)};
}

// What the page draws in its main view: the paths, and the texts.
int paths_in_page(Web_Browser &browser) {
  return std::atoi(browser.evaluate("document.querySelectorAll('#main path').length").c_str());
}
bool page_draws_text(Web_Browser &browser, const std::string &text) {
  return browser.evaluate("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                          "  return e.textContent.trim() == '" + text + "'; })") == "true";
}

// The centre of the account page's field for the server's document name.
Screen_Point remote_name_field(Web_Browser &browser) {
  return screen_point(browser.evaluate(
      "(function() { var f = Array.prototype.filter.call(document.querySelectorAll('input[name=text_value]'),"
      "  function(i) { var r = i.form && i.form.querySelector('[name=registration_name]');"
      "    return r && r.value.indexOf('remote_document_name') >= 0; })[0]; if (!f) return '';"
      "  f.scrollIntoView({block: 'center'}); var b = f.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// Letters typed as a user types them, each key pressed and let go.
void type_keys(Web_Browser &browser, const std::string &letters) {
  for (char c : letters) {
    const std::string letter(1, c), upper(1, char(std::toupper(static_cast<unsigned char>(c))));
    const std::string code = std::to_string(int(upper[0]));
    browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyDown\",\"key\":\"" + letter + "\",\"code\":\"Key" + upper +
                                               "\",\"windowsVirtualKeyCode\":" + code + ",\"text\":\"" + letter + "\"}");
    browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyUp\",\"key\":\"" + letter + "\",\"code\":\"Key" + upper +
                                               "\",\"windowsVirtualKeyCode\":" + code + "}");
    browser.wait_for(settled, 20);
  }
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

TEST(Zentrac_Web_New_Book, ShapesMadeAndDeletedOnTheUntitledPageAreWhatTheSavedBookHolds) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_new_book"};
  const fs::path root = fs::path(home.path()) / "root";
  const fs::path account = root / "Quorvel" / "Server" / "Users" / k_user;
  const std::string command_log = home.path() + "/command.txt";
  ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", k_user},
                                       std::string(k_password) + "\n", command_log, "")),
            0)
      << text_of(command_log);
  // The program's own resources: the welcome page a newcomer meets.
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string run_log = home.path() + "/run.txt";
  const pid_t pid =
      run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, "");
  ASSERT_GT(pid, 0);
  const uint16_t port = zentrac_wait_serving(pid, run_log);
  ASSERT_NE(port, 0) << text_of(run_log);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const fs::path book = account / "first.zqibook";

  const Kind_Made kinds[] = {
      {"rectangle", 0, 100, 600, 220, 500, 160, 550},
      {"oval", 2, 300, 600, 420, 500, 360, 550},
      {"line", 1, 100, 400, 220, 300, 160, 350},
      {"label", 10, 300, 400, 460, 360, 0, 0},
  };
  std::vector<int> paths_added;
  int paths_made = 0, paths_after_delete = 0, paths_reopened = -1;
  bool label_shown = false, delete_asked = false, written = false, listed = false, logged_out = false,
       reopened = false, label_reopened = false;
  std::string made_png, reopened_png, fields;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, base, k_user, k_password, 1280, 841)) << text_of(run_log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    browser.wait_for(settled, 20);
    // ---- Each kind: its cell, then a drag on an empty part of the page.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    for (const Kind_Made &made : kinds) {
      const Screen_Point cell = tool_cell(browser, made.slot);
      ASSERT_TRUE(cell.found());
      mouse(browser, "mouseMoved", cell, 0);
      browser.wait_for(settled, 20);
      click(browser, cell);
      browser.wait_for(settled, 20);
      const int before = paths_in_page(browser);
      drag(browser, on_screen(browser, made.x0, made.y0), on_screen(browser, made.x1, made.y1));
      paths_added.push_back(paths_in_page(browser) - before);
    }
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
    show_account_page(browser);
    const Screen_Point field = remote_name_field(browser);
    fields = page_text(browser, "Array.prototype.map.call(document.querySelectorAll('text'), function(e) {"
                                "  return e.textContent.trim(); }).join('|')");
    ASSERT_TRUE(field.found()) << fields;
    click(browser, field);
    browser.wait_for(settled, 20);
    type_keys(browser, "first");
    click(browser, title_on_screen(browser, "Save"));
    written = zentrac_wait([&] { return graphics_on_first_page(book) > 0; }, 60);
    browser.wait_for(settled, 20);
    listed = browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                              "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                              "  return e.textContent.trim() == 'first'; })",
                              20);
    // ---- Control-L, a login again, and the book opened.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    key(browser, "l", 76, 2, "KeyL");
    logged_out = browser.wait_for("document.getElementById('username') !== null", 30);
    if (logged_out && log_in(browser, base, k_user, k_password, 1280, 841)) {
      browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
      browser.wait_for(settled, 20);
      const std::string number = browser.evaluate("dru_document_number");
      show_account_page(browser);
      if (browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                           "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                           "  return e.textContent.trim() == 'first'; })", 20)) {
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
  kill(pid, SIGTERM);
  exit_status_of(pid);
  const std::string output = text_of(run_log);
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
  EXPECT_TRUE(written) << fields << "\n" << output;
  EXPECT_TRUE(listed);
  const std::string classes = classes_on_first_page(book);
  printf("saved: %s\n", classes.c_str());
  EXPECT_NE(classes.find("HK_Rectangle"), std::string::npos) << classes;
  EXPECT_NE(classes.find("HK_Line"), std::string::npos) << classes;
  EXPECT_NE(classes.find("HK_Label"), std::string::npos) << classes;
  EXPECT_EQ(classes.find("HK_Circle"), std::string::npos) << classes;
  // Opened again after a logout and a login: the page shows the same.
  EXPECT_TRUE(logged_out);
  EXPECT_TRUE(reopened) << output;
  EXPECT_EQ(paths_reopened, paths_after_delete);
  EXPECT_TRUE(label_reopened);
  EXPECT_EQ(output.find(k_password), std::string::npos);
}

}  // namespace zentrac_web_new_book_test
