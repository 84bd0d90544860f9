// One edit history per book in the browser, on the real program in
// headless Chromium: a run of edits of every kind in the sample book
// (moves, nudges, a delete, inspector fields, the page's width) undone
// three steps and redone three, the drawn page equal to each recorded
// state every time; a table cell set from the inspector undone after a
// click on an empty part of the page, and drawn with its column's format;
// and the keys still reach the page after a key-down whose key-up never
// came.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zentrac_web_history_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

void press(Web_Browser &browser, const char *name, int code, int modifiers = 0, const char *code_name = nullptr) {
  key(browser, name, code, modifiers, code_name);
  browser.wait_for(settled, 20);
}

void control_z(Web_Browser &browser) { press(browser, "z", 90, 2, "KeyZ"); }
void control_y(Web_Browser &browser) { press(browser, "y", 89, 2, "KeyY"); }

// A click where the user moved the pointer first (onto the point only),
// its requests answered.
void move_and_click(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", at, 0);
  click(browser, at);
  browser.wait_for(settled, 20);
}

// A program with an account "ida" holding the sample book and the sample
// books the build wrote, and a browser logged in to it.
struct Web_Session {
  ZQ_Temporary_Folder home{"zentrac_history"};
  Served_Account server{home.path(), "ida", "Ida-web-pass1"};
  Web_Browser browser;
  bool ready = false;

  Web_Session() {
    if (!server.add_account() || !test_write_sample_book(server.folder / "Sample.zqibook") ||
        !server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_table.zqibook"}) || !server.start())
      return;
    const uint16_t port = server.wait_serving();
    ready = port != 0 && server.log_in(browser, port, 1280, 841);
  }
};


TEST(Zentrac_Web_History, ThreeUndosAndThreeRedosOfARunOfEditsShowEachRecordedState) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.server.run_log);
  // The page after each step of the run (the first is the page as opened).
  std::vector<std::string> states{drawn_page(browser)};
  auto drag_by = [&](double x, double y, int dx, int dy) {
    const Screen_Point at = on_screen(browser, x, y);
    mouse(browser, "mouseMoved", at, 0);
    browser.wait_for(settled, 20);
    drag(browser, at, Screen_Point{at.x + dx, at.y + dy});
  };
  drag_by(480, 630, 40, 30);  // the green rectangle
  states.push_back(drawn_page(browser));
  for (int i = 0; i < 3; ++i) press(browser, "ArrowRight", 39);
  states.push_back(drawn_page(browser));
  // The red rectangle deleted, the dialog's Delete pressed.
  move_and_click(browser, on_screen(browser, 100, 680));
  key(browser, "Delete", 46);
  ASSERT_TRUE(browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                               "  return e.textContent.trim() == 'Really Delete?'; })", 20));
  click(browser, title_on_screen(browser, "Delete"));
  browser.wait_for(settled, 20);
  browser.wait_for("!Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                   "  return e.textContent.trim() == 'Really Delete?'; })", 20);
  states.push_back(drawn_page(browser));
  // The blue rectangle's stroke width.
  move_and_click(browser, on_screen(browser, 300, 500));
  enter_into(browser, "stroke_width_text_field", "5");
  const std::string stroke_width_set = field_value(browser, "stroke_width_text_field");
  states.push_back(drawn_page(browser));
  drag_by(460, 200, 30, 0);  // the circle
  states.push_back(drawn_page(browser));
  // The blue rectangle's corner radius.
  move_and_click(browser, on_screen(browser, 300, 500));
  enter_into(browser, "corner_radius_text_field", "20");
  states.push_back(drawn_page(browser));
  // The page's width from the page inspector.
  move_and_click(browser, on_screen(browser, 20, 780));
  enter_into(browser, "page_width_text_field", "500");
  states.push_back(drawn_page(browser));
  // Every step changed the page but the stroke width (the rectangle is
  // drawn without a stroke).
  EXPECT_EQ(stroke_width_set, "5");
  for (size_t i = 1; i < states.size(); ++i) {
    if (i == 4) continue;
    EXPECT_NE(states[i], states[i - 1]) << "step " << i;
  }

  move_and_click(browser, on_screen(browser, 20, 480));
  const size_t last = states.size() - 1;
  for (size_t back = 1; back <= 3; ++back) {
    control_z(browser);
    const std::string shown = drawn_page(browser);
    EXPECT_EQ(shown, states[last - back]) << "undo " << back << "\n" << first_difference(shown, states[last - back]);
  }
  for (size_t forward = 1; forward <= 3; ++forward) {
    control_y(browser);
    const std::string shown = drawn_page(browser);
    const std::string &want = states[last - 3 + forward];
    EXPECT_EQ(shown, want) << "redo " << forward << "\n" << first_difference(shown, want);
  }
  keep_for_review(text_of(session.server.run_log), "history_run.txt");
  EXPECT_EQ(text_of(session.server.run_log).find("Need to"), std::string::npos) << text_of(session.server.run_log);
}

// One key event of the type ("rawKeyDown" or "keyUp") alone, its
// requests answered.
void raw_key(Web_Browser &browser, const char *type, const char *name, int code, int modifiers, const char *code_name) {
  browser.call("Input.dispatchKeyEvent", std::string("{\"type\":\"") + type + "\",\"key\":\"" + name + "\",\"code\":\"" +
                                             code_name + "\",\"windowsVirtualKeyCode\":" + std::to_string(code) +
                                             ",\"modifiers\":" + std::to_string(modifiers) + "}");
  browser.wait_for(settled, 20);
}

// Whether the inspector shows its account page.
const std::string account_page_shown = "document.querySelector('svg[id^=HKE_Graphic_View_Account_Editor]') !== null";

// A key-down whose key-up never came (the step that would send it cut
// off): Control-5 and Control-1 still bring the inspector's pages; a
// Shift held when the window went to the back, or when the page was
// loaded again, no longer makes every click a Shift-click.
TEST(Zentrac_Web_History, AKeyDownWithoutItsKeyUpLeavesTheKeysWorking) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.server.run_log);
  // Two clicks, on the green rectangle and then on the blue one, from
  // nothing selected: the markers of one rectangle, or of both when the
  // clicks come with Shift.
  const Screen_Point green = on_screen(browser, 480, 630), blue = on_screen(browser, 300, 500);
  const Screen_Point empty = on_screen(browser, 20, 780);
  auto shift_held = [&] {
    move_and_click(browser, empty);
    raw_key(browser, "rawKeyDown", "Shift", 16, 8, "ShiftLeft");  // its key-up never comes
  };
  auto two_clicks = [&] {
    move_and_click(browser, green);
    move_and_click(browser, blue);
    return markers_in_page(browser);
  };
  move_and_click(browser, empty);
  const std::string one_selected = two_clicks();
  shift_held();
  const std::string shift_clicks = two_clicks();
  // Control-5 after a key-down of it whose key-up never came (the click
  // on a shape between brings the shape's inspector back), then
  // Control-1.
  move_and_click(browser, green);
  raw_key(browser, "rawKeyDown", "5", 53, 2, "Digit5");
  const std::string five_lost_up = browser.evaluate(account_page_shown);
  move_and_click(browser, green);
  const std::string shape_inspected = browser.evaluate(account_page_shown);
  press(browser, "5", 53, 2, "Digit5");
  const std::string five_after_lost_up = browser.evaluate(account_page_shown);
  press(browser, "1", 49, 2, "Digit1");
  const std::string one_after_lost_up = browser.evaluate(account_page_shown);
  // Shift held as the window goes to the back: the next clicks are plain.
  shift_held();
  browser.evaluate("window.dispatchEvent(new Event('blur')); 1");
  browser.wait_for(settled, 20);
  const std::string after_blur = two_clicks();
  // And held as the page is loaded again.
  shift_held();
  browser.call("Page.reload", "{}");
  browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
  browser.wait_for(settled, 20);
  const std::string after_reload = two_clicks();

  EXPECT_NE(one_selected, "0");
  EXPECT_NE(shift_clicks, one_selected);  // a Shift-click adds to the selection
  EXPECT_EQ(five_lost_up + " " + shape_inspected, "true false");
  EXPECT_EQ(five_after_lost_up, "true");
  EXPECT_EQ(one_after_lost_up, "false");
  EXPECT_EQ(after_blur, one_selected);
  EXPECT_EQ(after_reload, one_selected);
  EXPECT_EQ(text_of(session.server.run_log).find("Need to"), std::string::npos) << text_of(session.server.run_log);
}

// The texts of the table's cells on the drawn page (from its first name
// on), "|"-joined with a "|" at each end.
std::string cell_texts(Web_Browser &browser) {
  const std::string texts =
      "|" +
      page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#main text'), function(e) {"
                         "  return e.textContent.trim(); }).join('|')") +
      "|";
  const size_t first = texts.find("|Alpha|");
  return first == std::string::npos ? texts : texts.substr(first);
}

// In the sample table book, 99 set as the first amount's cell value from
// the inspector is drawn with the column's two decimals; after a click on
// an empty part of the page (the table no longer selected) Control-Z takes
// the edit back and Control-Y brings it again.
TEST(Zentrac_Web_History, ATableCellSetFromTheInspectorIsUndoneWhateverIsSelected) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  const std::string number = browser.evaluate("dru_document_number");
  show_account_page(browser);
  ASSERT_TRUE(browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                               "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                               "  return e.textContent.trim() == 'sample_table'; })",
                               20));
  click(browser, title_on_screen(browser, "sample_table"));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  ASSERT_TRUE(browser.wait_for("dru_document_number != " + number, 60));
  browser.wait_for(settled, 20);
  const std::string opened = cell_texts(browser);
  move_and_click(browser, title_on_screen(browser, "12.50"));
  const std::string cell_shown = field_value(browser, "cell_value_text_field");
  enter_into(browser, "cell_value_text_field", "99");
  const std::string entered = cell_texts(browser);
  move_and_click(browser, on_screen(browser, 20, 780));
  control_z(browser);
  const std::string undone = cell_texts(browser);
  control_y(browser);
  const std::string redone = cell_texts(browser);

  EXPECT_NE(opened.find("|12.50|"), std::string::npos) << opened;
  EXPECT_EQ(cell_shown, "12.50");
  EXPECT_NE(entered.find("|99.00|25.00|"), std::string::npos) << entered;
  EXPECT_EQ(entered.find("|12.50|"), std::string::npos) << entered;
  EXPECT_EQ(undone, opened);
  EXPECT_EQ(redone, entered);
  EXPECT_EQ(text_of(session.server.run_log).find("Need to"), std::string::npos) << text_of(session.server.run_log);
}

}  // namespace zentrac_web_history_test
