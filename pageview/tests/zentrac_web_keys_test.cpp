// Keys and commands that must work in every state of a browser session,
// on the real program in headless Chromium: Control-5 brings the account
// page after a walk of every inspector page of a book's kinds (and after
// the page is loaded again); Insert and Help leave the editor's page in
// place; a corner radius the shape cannot hold is refused with the alert;
// a Save under a new name names the page's title, and Control-5 right
// after it brings the account page; the colour panel opens inside a small
// window; the wheel, turned right after Control-5 with the pointer at rest
// over the account list, scrolls that list; the notice that the server
// does not answer leaves the inspector's title row in sight; and the
// program prints nothing but its serving line.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zentrac_web_keys_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

const std::string account_page_shown = "document.querySelector('svg[id^=HKE_Graphic_View_Account_Editor]') !== null";
const std::string menu_open = "document.querySelector('svg[id^=HKF_Menu] text') !== null";

void press(Web_Browser &browser, const char *name, int code, int modifiers = 0, const char *code_name = nullptr) {
  key(browser, name, code, modifiers, code_name);
  browser.wait_for(settled, 20);
}

// The lines of the program's output but its serving line (a program run
// without --verbose prints nothing else over a whole browser session).
std::string output_but_serving_line(const std::string &output) {
  std::string kept;
  for (size_t at = 0; at < output.size();) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    if (!line.empty() && line.rfind("Serving Zentrac on ", 0) != 0) kept += line + "\n";
    at = end + 1;
  }
  return kept;
}

// The texts of the inspector's strip (its main pop-up's title, then its
// tabs), in page order.
std::vector<std::string> strip_texts(Web_Browser &browser) {
  const std::string joined = tab_titles(browser);
  std::vector<std::string> texts;
  for (size_t at = 0; at <= joined.size();) {
    size_t end = joined.find(',', at);
    if (end == std::string::npos) end = joined.size();
    if (end > at) texts.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return texts;
}

// Where the strip's text at the index lies (the strip's main pop-up is its
// second text: a page named like one of its tabs has its title twice).
Screen_Point strip_text_at(Web_Browser &browser, int index) {
  return screen_point(browser.evaluate(
      "(function() { var e = document.querySelectorAll('#onboard_inspector_selectors text')[" + std::to_string(index) +
      "]; if (!e) return ''; var b = e.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// The titles of the open menu's items.
std::vector<std::string> menu_items(Web_Browser &browser) {
  const std::string joined =
      page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                         "  function(e) { return e.textContent.trim(); }).filter(function(t) { return t.length; }).join('\\n')");
  std::vector<std::string> items;
  for (size_t at = 0; at <= joined.size();) {
    size_t end = joined.find('\n', at);
    if (end == std::string::npos) end = joined.size();
    if (end > at) items.push_back(joined.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

// Every tab of the strip clicked in turn (the strip's first text is the
// main pop-up's title); the walk's log gets each. A strip already walked
// (the same page of the same kind, reached by another key or item) is
// not walked again.
void click_every_tab(Web_Browser &browser, std::string &log, std::set<std::string> &walked) {
  if (!walked.insert(tab_titles(browser)).second) return;
  const std::vector<std::string> texts = strip_texts(browser);
  for (size_t i = 2; i < texts.size(); ++i) {
    const Screen_Point at = text_in(browser, "#onboard_inspector_selectors", texts[i]);
    if (!at.found()) continue;
    click_at(browser, at);
    log += "  tab " + texts[i] + "\n";
  }
}

// The walk of the inspector a user makes who tries every page: the
// target clicked (a graphic, or an empty part of the page), Control-1 to
// Control-9 but Control-5, each with every tab of the page it brings;
// then every item of the main pop-up, each with its tabs. What was
// walked, line by line.
std::string walk_inspector(Web_Browser &browser, Screen_Point target, std::set<std::string> &walked) {
  std::string log;
  for (char digit : std::string("12346789")) {
    click_at(browser, target);
    const std::string name(1, digit), code_name = std::string("Digit") + digit;
    press(browser, name.c_str(), digit, 2, code_name.c_str());
    log += std::string("Control-") + digit + ": " + tab_titles(browser) + "\n";
    click_every_tab(browser, log, walked);
  }
  click_at(browser, target);
  std::vector<std::string> strip = strip_texts(browser);
  if (strip.size() < 2) return log;
  click_at(browser, strip_text_at(browser, 1));
  if (!browser.wait_for(menu_open, 10)) return log;
  const std::vector<std::string> items = menu_items(browser);
  for (const std::string &item : items) log += "menu " + item + "\n";
  press(browser, "Escape", 27);
  for (const std::string &item : items) {
    strip = strip_texts(browser);
    if (strip.size() < 2) break;
    click_at(browser, strip_text_at(browser, 1));
    if (!browser.wait_for(menu_open, 10)) continue;
    const Screen_Point at = text_in(browser, "svg[id^=HKF_Menu]", item);
    if (!at.found()) {
      press(browser, "Escape", 27);
      continue;
    }
    click_at(browser, at);
    if (browser.evaluate(menu_open) == "true") press(browser, "Escape", 27);
    log += "item " + item + ": " + tab_titles(browser) + "\n";
    click_every_tab(browser, log, walked);
  }
  return log;
}

// Control-5 as a user presses it on the page: the account page, true when
// it lists the account's books.
bool control_five_shows_account(Web_Browser &browser) {
  show_account_page(browser);
  return browser.wait_for(account_page_shown, 15);
}

struct Walked {
  std::string log;
  bool after_walk = false, after_reload = false;
};

// In the book of the account, opened: the inspector walked with each
// target (page points), then Control-5; then the page loaded again (F5)
// and Control-5 once more.
using Target = std::function<Screen_Point(Web_Browser &)>;

Target page_point(double x, double y) {
  return [x, y](Web_Browser &browser) { return on_screen(browser, x, y); };
}

// The middle of the tallest path of the page filled in a colour that
// starts so (a bar of a chart).
Target tallest_filled(const std::string &fill) {
  return [fill](Web_Browser &browser) {
    return screen_point(browser.evaluate(
        "(function() { var best = null; Array.prototype.forEach.call(document.querySelectorAll('#main path'), function(p) {"
        "  var f = (p.getAttribute('fill') || '').toLowerCase(); if (f.indexOf('" + fill + "') != 0) return;"
        "  var b = p.getBoundingClientRect(); if (!best || b.height > best.height) best = b; });"
        "  return best ? Math.round(best.left + best.width / 2) + ' ' + Math.round(best.top + best.height / 2) : ''; })()"));
  };
}

Walked walk_then_control_five(Served_Account &server, const std::string &book, const std::vector<Target> &targets) {
  Walked walked;
  const uint16_t port = server.wait_serving();
  if (!port) return walked;
  Web_Browser browser;
  if (!server.log_in(browser, port, 1280, 841)) return walked;
  if (!open_from_account(browser, book)) return walked;
  walked.log += page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#main path'), function(p) {"
                                   "  var b = p.getBoundingClientRect(); return (p.getAttribute('fill') || '') + '/' +"
                                   "  (p.getAttribute('stroke') || '') + ' ' + Math.round(b.left) + ',' + Math.round(b.top) + ' ' +"
                                   "  Math.round(b.width) + 'x' + Math.round(b.height); }).join('\\n')") + "\n";
  std::set<std::string> strips;
  for (const Target &target : targets) {
    const Screen_Point at = target(browser);
    walked.log += "---- at " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    if (at.found()) walked.log += walk_inspector(browser, at, strips);
  }
  walked.after_walk = control_five_shows_account(browser);
  press(browser, "F5", 116);
  browser.call("Page.reload", "{}");
  browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
  browser.wait_for(settled, 20);
  walked.after_reload = control_five_shows_account(browser);
  return walked;
}

TEST(Zentrac_Web_Keys, ControlFiveBringsTheAccountPageAfterAWalkOfEveryInspectorPage) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  const struct {
    const char *book;
    std::vector<Target> targets;
  } cases[] = {
      {"Sample", {page_point(20, 780), page_point(480, 630), page_point(450, 550)}},
      {"sample_charts", {page_point(20, 780), tallest_filled("#47a")}},
  };
  for (const auto &c : cases) {
    ZQ_Temporary_Folder home{"zentrac_keys_walk"};
    Served_Account server(home.path(), "wes", "Wes-web-pass1");
    ASSERT_TRUE(server.add_account());
    ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"Sample.zqibook", "sample_charts.zqibook"}));
    ASSERT_TRUE(server.start());
    const Walked walked = walk_then_control_five(server, c.book, c.targets);
    const std::string output = server.stop();
    keep_for_review(walked.log, std::string("walk_") + c.book + ".txt");
    EXPECT_TRUE(walked.after_walk) << c.book << "\n" << walked.log << output.substr(0, 3000);
    EXPECT_TRUE(walked.after_reload) << c.book;
    EXPECT_EQ(output_but_serving_line(output), "") << c.book;
  }
}


// A served account with the sample books, its browser logged in at the
// size; `ready` once the editor's page shows.
struct Keys_Session {
  ZQ_Temporary_Folder home;
  Served_Account server;
  Web_Browser browser;
  bool ready = false;
  Keys_Session(const char *folder, int width = 1280, int height = 841)
      : home{folder}, server(home.path(), "kay", "Kay-web-pass1") {
    if (!server.add_account() || !server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"Sample.zqibook"})) return;
    if (!server.start()) return;
    const uint16_t port = server.wait_serving();
    ready = port && server.log_in(browser, port, width, height);
    if (ready) browser.wait_for(settled, 20);
  }
};

// Insert and Help, with no manual address set: the editor's page stays
// where it is (no other address in its tab, none opened in a new one),
// and the shortcuts menu leaves its Manual item out.
TEST(Zentrac_Web_Keys, InsertAndHelpLeaveTheEditorPageInPlace) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_help");
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  const std::string address = page_text(browser, "location.href");
  browser.evaluate("window.zqs_opened = []; window.open = function(a) { window.zqs_opened.push(String(a)); return null; }; 1");
  const struct {
    const char *name, *code_name;
    int code;
  } keys[] = {{"Insert", "Insert", 45}, {"Help", "Help", 47}, {"Insert", "Insert", 45}};
  std::string after;
  for (const auto &k : keys) {
    click_at(browser, on_screen(browser, 20, 780));
    press(browser, k.name, k.code, 0, k.code_name);
    browser.wait_for(settled, 5);
    after += std::string(k.name) + ":" + browser.evaluate("location.href == '" + address + "'") + ":" +
             browser.evaluate("document.getElementById('main') !== null") + ":" +
             browser.evaluate("window.zqs_opened ? window.zqs_opened.length : -1") + " ";
  }
  const std::string output = session.server.stop();
  EXPECT_EQ(after, "Insert:true:true:0 Help:true:true:0 Insert:true:true:0 ") << output;
  EXPECT_EQ(output_but_serving_line(output), "");
}

// Corner Radius 24, then -5 and 1000: each refused with the "Value Not
// Taken" alert, the field showing 24 again; the program's output has
// nothing of it.
TEST(Zentrac_Web_Keys, ACornerRadiusTheShapeCannotHoldIsRefusedWithTheAlert) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_radius");
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser));
  click_at(browser, on_screen(browser, 500, 700));  // the green square
  browser.wait_for("!!(" + field_script("corner_radius_text_field") + ")", 20);
  const std::string alert_shown = "Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                  "  return e.textContent.trim() == 'Value Not Taken'; })";
  const struct {
    const char *typed, *shown;
    bool told;
  } cases[] = {{"24", "24", false}, {"-5", "24", true}, {"1000", "24", true}, {"10", "10", false}};
  std::string got, want;
  for (const auto &c : cases) {
    enter_into(browser, "corner_radius_text_field", c.typed);
    const bool told = browser.wait_for(alert_shown, c.told ? 20 : 2);
    got += std::string(c.typed) + ":" + (told ? "told" : "taken") + ":" + field_value(browser, "corner_radius_text_field") + " ";
    want += std::string(c.typed) + ":" + (c.told ? "told" : "taken") + ":" + c.shown + " ";
    if (told) {
      click(browser, text_in(browser, "svg", "OK"));
      browser.wait_for(settled, 20);
      browser.wait_for("!(" + alert_shown + ")", 20);
    }
  }
  const std::string output = session.server.stop();
  EXPECT_EQ(got, want) << output;
  EXPECT_EQ(output_but_serving_line(output), "");
}

// A book saved under a typed new name: the page's title names that book,
// no untitled name and no "Not Saved".
TEST(Zentrac_Web_Keys, TheTitleAfterASaveUnderANewNameIsTheBooksName) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_title");
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  const std::string title_before = page_text(browser, "document.title");
  show_account_page(browser);
  const Screen_Point field = remote_name_field(browser);
  ASSERT_TRUE(field.found());
  click(browser, field);
  browser.wait_for(settled, 20);
  browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
  type_keys(browser, "audit9_chart");
  click(browser, title_on_screen(browser, "Save"));
  browser.wait_for(settled, 30);
  zentrac_wait([&] { return fs::exists(session.server.folder / "audit9_chart.zqibook" / "document.zqidefinition"); }, 60);
  const bool written = fs::exists(session.server.folder / "audit9_chart.zqibook" / "document.zqidefinition");
  browser.wait_for("document.title.indexOf('audit9_chart') == 0", 20);
  const std::string title_saved = page_text(browser, "document.title");
  keep_for_review(screenshot(browser), "title_saved.png");
  const std::string output = session.server.stop();
  EXPECT_TRUE(written) << output;
  EXPECT_EQ(title_saved.rfind("audit9_chart", 0), 0u) << title_before << " then " << title_saved << "\n" << output;
  EXPECT_EQ(title_saved.find("Untitled"), std::string::npos) << title_saved;
  EXPECT_EQ(title_saved.find("Not Saved"), std::string::npos) << title_saved;
  EXPECT_EQ(output_but_serving_line(output), "");
}

// A Save under a typed new name from the account page, then Control-5
// right after it, as the keys are pressed on the page: the account page
// (not the Graphic View page) shows, listing the book saved.
TEST(Zentrac_Web_Keys, ControlFiveRightAfterASaveUnderANewNameBringsTheAccountPage) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_saved_five");
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  show_account_page(browser);
  const Screen_Point field = remote_name_field(browser);
  ASSERT_TRUE(field.found());
  click(browser, field);
  browser.wait_for(settled, 20);
  browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
  type_keys(browser, "audit9_chart");
  click(browser, title_on_screen(browser, "Save"));
  browser.wait_for(settled, 30);
  zentrac_wait([&] { return fs::exists(session.server.folder / "audit9_chart.zqibook" / "document.zqidefinition"); }, 60);
  browser.wait_for("document.title.indexOf('audit9_chart') == 0", 20);
  const std::string lists_saved = "Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_Graphic_View_Account_Editor] text'),"
                                  " function(e) { return e.textContent.trim() == 'audit9_chart'; })";
  const std::string graphic_view_shown = "document.querySelector('svg[id^=HKE_Graphic_View_Editor]') !== null";
  std::string got;
  for (const char *way : {"Control-5 at once", "Control-5 after a click on the page", "Control-5 after Control-1",
                          "Control-5 after the saved book is opened"}) {
    const std::string w(way);
    if (w.find("click") != std::string::npos) click_at(browser, on_screen(browser, 20, 780));
    if (w.find("Control-1") != std::string::npos) {
      click_at(browser, on_screen(browser, 20, 780));
      press(browser, "1", '1', 2, "Digit1");
    }
    if (w.find("opened") != std::string::npos) {
      click(browser, text_in(browser, "svg[id^=HKE_Graphic_View_Account_Editor]", "audit9_chart"));
      browser.wait_for(settled, 20);
      click(browser, title_on_screen(browser, "Open"));
      browser.wait_for(settled, 30);
    }
    press(browser, "5", '5', 2, "Digit5");
    browser.wait_for(lists_saved, 10);
    got += std::string(way) + ": " + (browser.evaluate(account_page_shown) == "true" ? "account page" : "no account page") +
           (browser.evaluate(graphic_view_shown) == "true" ? ", Graphic View" : "") +
           (browser.evaluate(lists_saved) == "true" ? ", lists the book" : "") + "\n";
  }
  keep_for_review(screenshot(browser), "control_five_after_save.png");
  const std::string output = session.server.stop();
  EXPECT_EQ(got, "Control-5 at once: account page, lists the book\n"
                 "Control-5 after a click on the page: account page, lists the book\n"
                 "Control-5 after Control-1: account page, lists the book\n"
                 "Control-5 after the saved book is opened: account page, lists the book\n") << output;
  EXPECT_EQ(output_but_serving_line(output), "");
}

// The blue rectangle's Fill well in a 900 by 600 window: the colour panel opens
// inside the window, its spectrum's top within reach.
TEST(Zentrac_Web_Keys, TheColourPanelOpensInsideASmallWindow) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_colour", 900, 600);
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser));
  // The blue rectangle, where the small window shows it.
  const Screen_Point blue = screen_point(browser.evaluate(
      "(function() { var p = document.querySelector('#main path[fill=\"#1a59d9\"]'); if (!p) return '';"
      "  var b = p.getBoundingClientRect(); return Math.round(b.left + 30) + ' ' + Math.round(b.top + 30); })()"));
  ASSERT_TRUE(blue.found());
  click_at(browser, blue);
  browser.wait_for(markers_in_page_script + " > 0", 20);
  const Screen_Point well = screen_point(browser.evaluate(
      "(function() { var p = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKE_] path'),"
      "  function(e) { return e.getAttribute('fill') == '#1a59d9'; })[0]; if (!p) return '';"
      "  p.scrollIntoView({block: 'center'}); var b = p.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
  ASSERT_TRUE(well.found());
  click_at(browser, well);
  const bool shown = browser.wait_for("document.getElementById('HK_Color_Selector1z') !== null", 20);
  browser.wait_for(settled, 20);
  const std::string box = browser.evaluate(
      "(function() { var s = document.getElementById('HK_Color_Selector1z'); if (!s) return '';"
      "  var b = s.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom].map(Math.round).join(' '); })()");
  keep_for_review(screenshot(browser), "colour_panel_900x600.png");
  const std::string output = session.server.stop();
  ASSERT_TRUE(shown) << output;
  int left = -1, top = -1, right = -1, bottom = -1;
  ASSERT_EQ(std::sscanf(box.c_str() + 1, "%d %d %d %d", &left, &top, &right, &bottom), 4) << box;
  EXPECT_GE(left, 0) << box;
  EXPECT_GE(top, 0) << box;
  EXPECT_LE(right, 900) << box;
  EXPECT_LE(bottom, 600) << box;
  EXPECT_EQ(output_but_serving_line(output), "");
}

// Twelve books in the account (Book01 to Book11, then Sample). While
// another inspector page is up the pointer rests where the account page's
// list will show, or last moved over the book's page; Control-5 brings the
// account page, and the wheel, turned over the list without a move of the
// mouse, scrolls the list down to its tenth book.
TEST(Zentrac_Web_Keys, TheWheelRightAfterControlFiveScrollsTheAccountListUnderThePointer) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  const struct {
    const char *rests;
    bool over_list;
  } cases[] = {{"over the list's place", true}, {"over the book's page", false}};
  for (const auto &c : cases) {
    Keys_Session session("zentrac_keys_wheel");
    ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
    for (int i = 1; i <= 11; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "Book%02d.zqibook", i);
      std::error_code error;
      fs::copy(session.server.folder / "Sample.zqibook", session.server.folder / name, fs::copy_options::recursive, error);
      ASSERT_FALSE(error) << name;
    }
    Web_Browser &browser = session.browser;
    const std::string account_editor = "svg[id^=HKE_Graphic_View_Account_Editor]";
    const std::string shows = "function(name) { return Array.prototype.some.call(document.querySelectorAll('" +
                              account_editor + " text'), function(e) { return e.textContent.trim() == name; }); }";
    auto list_shows = [&] {
      return page_text(browser, "(function() { var shows = " + shows + "; return (shows('Book01') ? 'first' : '') +"
                                " (shows('Book10') ? 'tenth' : ''); })()");
    };
    // Where the list shows its third book.
    show_account_page(browser);
    ASSERT_TRUE(browser.wait_for("(" + shows + ")('Book03')", 20));
    const Screen_Point list = text_in(browser, account_editor, "Book03");
    ASSERT_TRUE(list.found());
    const std::string at_start = list_shows();
    // Another inspector page, the pointer at rest, then Control-5 and the
    // wheel over the list.
    const Screen_Point corner = on_screen(browser, 20, 780);
    click_at(browser, corner);
    press(browser, "1", '1', 2, "Digit1");
    ASSERT_FALSE(browser.wait_for(account_page_shown, 2)) << c.rests;
    move_to(browser, c.over_list ? list : on_screen(browser, 40, 760));
    press(browser, "5", '5', 2, "Digit5");
    ASSERT_TRUE(browser.wait_for("(" + shows + ")('Book03')", 20)) << c.rests;
    for (int notch = 0; notch < 9; ++notch) {
      browser.call("Input.dispatchMouseEvent", "{\"type\":\"mouseWheel\",\"x\":" + std::to_string(list.x) + ",\"y\":" +
                                                   std::to_string(list.y) + ",\"deltaX\":0,\"deltaY\":100}");
      browser.wait_for(settled, 20);
    }
    const std::string wheeled = list_shows();
    keep_for_review(screenshot(browser), std::string("account_list_wheeled_") + (c.over_list ? "list" : "page") + ".png");
    const std::string output = session.server.stop();
    EXPECT_EQ(at_start, "first") << c.rests << "\n" << output;
    EXPECT_EQ(wheeled, "tenth") << c.rests << "\n" << output;
    EXPECT_EQ(output_but_serving_line(output), "") << c.rests;
  }
}

// The program gone under an open page: the notice that the server does
// not answer shows over the book's column, the inspector's title row and
// pop-up beside it still in sight.
TEST(Zentrac_Web_Keys, TheNoticeThatTheServerDoesNotAnswerLeavesTheInspectorsTitleRowInSight) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Keys_Session session("zentrac_keys_notice");
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  const std::string output = session.server.stop();
  ASSERT_TRUE(browser.wait_for("document.getElementById('dru_server_notice') !== null", 30)) << output;
  const std::string placed = browser.evaluate(
      "(function() { var n = document.getElementById('dru_server_notice').getBoundingClientRect();"
      "  var s = document.getElementById('onboard_inspector_selectors').getBoundingClientRect();"
      "  var apart = n.right <= s.left || n.bottom <= s.top || n.left >= s.right || n.top >= s.bottom;"
      "  return (apart ? 'apart' : 'over') + (n.width >= 300 && n.height > 0 ? ' shown' : ' hidden'); })()");
  keep_for_review(screenshot(browser), "server_notice_beside_inspector.png");
  EXPECT_EQ(placed, "\"apart shown\"");
}

}  // namespace zentrac_web_keys_test
