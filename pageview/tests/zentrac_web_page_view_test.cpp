// The browser page and its small controls, on the real program in headless
// Chromium: a page size saved in a book comes back when the book is opened
// again; a click after the wheel scrolled the page over a slow network
// selects what the page shows under the pointer; the 3-D graph's angles
// show beside their dials and its yaw stepper turns it; the account list
// scrolls by the wheel and by its stepper; the status bar's page stepper
// offers the book's pages; short inspector pages start right below their
// strip; after Landscape the page's top graphics stay on it; tabs clicked
// in turn light one at a time.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace zentrac_web_page_view_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// One account ("uma") with the sample book and the sample depth graph book
// in its folder, the program serving it, and a browser logged in at the
// size asked.
struct Web_Session {
  ZQ_Temporary_Folder home{"zentrac_page_view"};
  fs::path root, book;
  std::string run_log;
  pid_t pid = -1;
  uint16_t port = 0;
  std::unique_ptr<Web_Browser> browser;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

  // Whether the session is logged in with the page shown.
  bool start(int width, int height) {
    root = fs::path(home.path()) / "root";
    book = root / "Quorvel" / "Server" / "Users" / "uma" / "Sample.zqibook";
    const std::string command_log = home.path() + "/command.txt";
    if (exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "uma"},
                                   "Uma-web-pass1\n", command_log, "")) != 0)
      return false;
    if (!test_write_sample_book(book)) return false;
    std::error_code error;
    fs::copy(fs::path(ZQ_DEPTH_SAMPLE_BOOKS_FOLDER) / "sample_depth_graph.zqibook",
             book.parent_path() / "sample_depth_graph.zqibook", fs::copy_options::recursive, error);
    if (error) return false;
    const std::string resources = zentrac_web_resources(home.path());
    const uint16_t base_port = zentrac_free_base_port();
    if (resources.empty() || base_port == 0) return false;
    run_log = home.path() + "/run.txt";
    pid = run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log,
                      resources);
    if (pid <= 0 || !(port = zentrac_wait_serving(pid, run_log))) return false;
    browser = std::make_unique<Web_Browser>();
    return browser->start(home.path() + "/profile") && log_in(*browser, base(), "uma", "Uma-web-pass1", width, height) &&
           browser->wait_for(settled, 20);
  }

  // What the program wrote, once it is stopped.
  std::string stop() {
    browser.reset();
    if (pid > 0) {
      kill(pid, SIGTERM);
      exit_status_of(pid);
      pid = -1;
    }
    return text_of(run_log);
  }
  ~Web_Session() { stop(); }
};

#define ZQ_NEEDS_CHROMIUM()                                      \
  if (std::system("command -v chromium >/dev/null 2>&1") != 0) \
  GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped"

std::string field_script(const std::string &registration) {
  return "Array.prototype.filter.call(document.querySelectorAll('input[name=text_value]'), function(i) {"
         "  var r = i.form && i.form.querySelector('[name=registration_name]');"
         "  return r && r.value == '" + registration + "'; })[0]";
}

std::string field_value(Web_Browser &browser, const std::string &registration) {
  return page_text(browser, "(function() { var f = " + field_script(registration) + "; return f ? f.value : ''; })()");
}

// The user clicks into the field, selects its text, types the value and
// presses Enter.
void enter_into(Web_Browser &browser, const std::string &registration, const std::string &text) {
  click(browser, screen_point(browser.evaluate("(function() { var f = " + field_script(registration) +
                                               "; if (!f) return ''; f.scrollIntoView({block: 'center'});"
                                               "  var b = f.getBoundingClientRect();"
                                               "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()")));
  browser.wait_for(settled, 20);
  browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
  browser.call("Input.insertText", "{\"text\":\"" + text + "\"}");
  key(browser, "Enter", 13);
  browser.wait_for(settled, 20);
}

const std::string page_box = "(function() { var v = document.getElementById('main').viewBox.baseVal;"
                             " return v.width + 'x' + v.height; })()";

// The page inspector shown: a click on the page's empty corner.
void show_page_inspector(Web_Browser &browser) {
  click(browser, on_screen(browser, 20, 780));
  browser.wait_for(settled, 20);
  browser.wait_for("(" + field_script("page_width_text_field") + ") !== undefined", 20);
}

// The width of the page the book at the path holds (0 when it does not
// read).
double saved_page_width(const fs::path &path) {
  const First_Page first = first_page_of(path);
  auto *view = first.document ? dynamic_cast<KOT_View_Master *>(first.document->get_KOT_page_widget()) : nullptr;
  KOT_Coordinate_Layer *layer = view ? view->get_KOT_coordinate_layer() : nullptr;
  if (!layer) return 0;
  const KOT_Rectangle r = layer->get_KOT_view_rectangle();
  return r.maximum.x - r.minimum.x;
}

TEST(Zentrac_Web_Page_View, APageWidthSavedInTheBookComesBackWhenTheBookIsOpenedAgain) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.run_log);
  show_page_inspector(browser);
  enter_into(browser, "page_width_text_field", "500");
  const std::string set = page_text(browser, page_box) + " " + field_value(browser, "page_width_text_field");
  show_account_page(browser);
  const auto before = fs::last_write_time(session.book);
  click(browser, title_on_screen(browser, "Save"));
  zentrac_wait([&] { std::error_code e; return fs::last_write_time(session.book, e) != before; }, 60);
  browser.wait_for(settled, 20);
  const double saved = saved_page_width(session.book);
  // Logged out and in again, the book opened from the account page.
  click(browser, on_screen(browser, 20, 780));
  browser.wait_for(settled, 20);
  key(browser, "l", 76, 2, "KeyL");
  browser.wait_for("document.getElementById('username') !== null", 30);
  ASSERT_TRUE(log_in(browser, session.base(), "uma", "Uma-web-pass1", 1280, 841));
  browser.wait_for(settled, 20);
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.run_log);
  show_page_inspector(browser);
  const std::string reopened = page_text(browser, page_box) + " " + field_value(browser, "page_width_text_field");
  keep_for_review(screenshot(browser), "page_width_reopened.png");
  const std::string output = session.stop();
  EXPECT_EQ(set, "500x792 500");
  EXPECT_EQ(saved, 500);
  EXPECT_EQ(reopened, "500x792 500") << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
}

// The page's requests are held in the page until released, as a slow
// network holds them: the script sees them sent and unanswered.
const std::string hold_requests =
    "(function() { if (window.zqs_release) return 1; var send = XMLHttpRequest.prototype.send, held = [];"
    "  window.zqs_holding = true;"
    "  XMLHttpRequest.prototype.send = function(body) { if (!window.zqs_holding) return send.call(this, body);"
    "    held.push([this, body]); };"
    "  window.zqs_release = function() { window.zqs_holding = false;"
    "    held.splice(0).forEach(function(h) { send.call(h[0], h[1]); }); return 1; }; return 1; })()";

TEST(Zentrac_Web_Page_View, AClickAfterTheWheelScrolledThePageSelectsTheShapeUnderThePointer) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(900, 600)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.run_log);
  browser.wait_for(settled, 20);
  const std::string scroller = "document.getElementById('main').parentElement";
  const Screen_Point over = screen_point(browser.evaluate("(function() { var b = " + scroller + ".getBoundingClientRect();"
                                                         " return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
  // Over a slow network: the pointer moves onto the page, three notches
  // of the wheel scroll the page's block down to its end, and the pointer
  // moves on before the first move is answered.
  browser.evaluate(hold_requests);
  mouse(browser, "mouseMoved", over, 0);
  for (int notch = 0; notch < 3; ++notch)
    browser.call("Input.dispatchMouseEvent", "{\"type\":\"mouseWheel\",\"x\":" + std::to_string(over.x) +
                                                 ",\"y\":" + std::to_string(over.y) + ",\"deltaX\":0,\"deltaY\":100}");
  const bool at_end = browser.wait_for(scroller + ".scrollTop > 0 && " + scroller + ".scrollTop + " + scroller +
                                           ".clientHeight >= " + scroller + ".scrollHeight - 1", 20) &&
                      browser.wait_for("dru_lioo_queue_strings.some(function(r) { return /operation=scroll/.test(r); })", 20);
  mouse(browser, "mouseMoved", Screen_Point{over.x + 10, over.y - 10}, 0);
  browser.evaluate("window.zqs_release()");
  browser.wait_for(settled, 20);
  // The page's title line, where the block shows it now.
  const std::string label = "Rectangles, lines, a circle";
  const Screen_Point shape = text_in(browser, "#main", label);
  click(browser, shape);
  browser.wait_for(settled, 20);
  const std::string markers = markers_in_page(browser);
  // The selection's handles lie around the line clicked.
  const std::string around = browser.evaluate(
      "Array.prototype.every.call(document.querySelectorAll('#main path[fill^=\"rgba(0,0,255,\"], #main path[fill^=\"rgba(255,0,0,\"]'),"
      " function(p) { var b = p.getBoundingClientRect(); return Math.abs(b.top + b.height / 2 - " + std::to_string(shape.y) + ") < 40; })");
  keep_for_review(screenshot(browser), "clicked_after_wheel.png");
  const std::string output = session.stop();
  EXPECT_TRUE(at_end);
  EXPECT_TRUE(shape.found());
  EXPECT_NE(markers, "0") << output;
  EXPECT_EQ(around, "true");
}

// The account's book of the name opened as a user does: the account page,
// a click on the book's name, Open; whether the page shows another
// document then.
bool open_account_book(Web_Browser &browser, const std::string &name) {
  const std::string number = browser.evaluate("dru_document_number");
  show_account_page(browser);
  if (!browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_Graphic_View_Account_Editor] text'),"
                        " function(e) { return e.textContent.trim() == '" + name + "'; })", 20))
    return false;
  click(browser, title_on_screen(browser, name));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  return browser.wait_for("dru_document_number != " + number, 60) && browser.wait_for(settled, 20);
}

// A click as a hand makes it: the pointer moved there first.
void press(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", at, 0);
  browser.wait_for(settled, 20);
  click(browser, at);
  browser.wait_for(settled, 20);
}

// The centre of the first text of the panel that starts with the title
// (the number panel's buttons carry the value's unit after it).
Screen_Point panel_button(Web_Browser &browser, const std::string &title) {
  return screen_point(browser.evaluate(
      "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HK_Number_Selector] text'),"
      "  function(t) { return t.textContent.trim().indexOf('" + title + "') == 0; })[0]; if (!e) return '';"
      "  var b = e.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// The centre of the stepper ("\u00b1") on the row of the title.
Screen_Point stepper_beside(Web_Browser &browser, const std::string &title) {
  const Screen_Point row = title_on_screen(browser, title);
  return screen_point(browser.evaluate(
      "(function() { var t = Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
      "  return e.textContent.trim() == '\u00b1' && Math.abs(e.getBoundingClientRect().top - " + std::to_string(row.y) +
      " + 8) < 14; })[0]; if (!t) return ''; var b = t.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// The angles the Metrics tab shows in the fields beside their dials,
// "yaw pitch roll".
std::string angles_shown(Web_Browser &browser) {
  return field_value(browser, "yaw_angle_text_field") + " " + field_value(browser, "pitch_angle_text_field") + " " +
         field_value(browser, "roll_angle_text_field");
}

const std::string graph_drawing =
    "Array.prototype.map.call(document.querySelectorAll('#main path'), function(p) { return p.getAttribute('d'); }).join('|')";

TEST(Zentrac_Web_Page_View, TheYawStepperTurnsTheDepthGraphAndEachAngleShowsBesideItsDial) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  const KOT_Rectangle graph = first_bounds_of(session.book.parent_path() / "sample_depth_graph.zqibook", "RP_Perspective_Graph");
  ASSERT_TRUE(open_account_book(browser, "sample_depth_graph")) << text_of(session.run_log);
  press(browser, on_screen(browser, (graph.minimum.x + graph.maximum.x) / 2, (graph.minimum.y + graph.maximum.y) / 2));
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll('#onboard_inspector_selectors text'),"
                   " function(e) { return e.textContent.trim() == 'Metrics'; })", 20);
  press(browser, text_in(browser, "#onboard_inspector_selectors", "Metrics"));
  browser.wait_for("(" + field_script("yaw_angle_text_field") + ") !== undefined", 20);
  const std::string shown = angles_shown(browser);
  // Each field lies on its dial's row, right of the dial.
  std::string beside;
  for (const char *angle : {"Yaw", "Pitch", "Roll"}) {
    std::string name = std::string(angle) + "_angle_text_field";
    name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
    beside += browser.evaluate(
        "(function() { var t = Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
        "  return e.textContent.trim() == '" + std::string(angle) + " Angle'; })[0]; var f = " + field_script(name) + ";"
        "  if (!t || !f) return 0; var a = t.getBoundingClientRect(), b = f.getBoundingClientRect();"
        "  return Math.abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2) < 12 && b.left > a.right + 40 ? 1 : 0; })()");
  }
  // The yaw stepper's panel, its first up button: one degree more.
  const std::string before = browser.evaluate(graph_drawing);
  const Screen_Point stepper = stepper_beside(browser, "Yaw Angle");
  press(browser, stepper);
  browser.wait_for("document.querySelector('svg[id^=HK_Number_Selector]') !== null", 20);
  press(browser, panel_button(browser, "+"));
  const std::string after = browser.evaluate(graph_drawing);
  const std::string stepped = angles_shown(browser);
  keep_for_review(screenshot(browser), "depth_yaw_stepped.png");
  const std::string output = session.stop();
  EXPECT_EQ(shown, "30 25 0") << output;
  EXPECT_EQ(beside, "111");
  EXPECT_TRUE(stepper.found());
  EXPECT_NE(after, before);
  EXPECT_EQ(stepped, "31 25 0");
}

// Which of the account page's books the list shows: "first" for the
// first book, "tenth" for the last, joined.
std::string books_shown(Web_Browser &browser) {
  const std::string shows = "function(name) { return Array.prototype.some.call(document.querySelectorAll("
                            "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) { return e.textContent.trim() == name; }); }";
  return page_text(browser, "(function() { var shows = " + shows + "; return (shows('Book1') ? 'first' : '') +"
                            " (shows('sample_depth_graph') ? 'tenth' : ''); })()");
}

TEST(Zentrac_Web_Page_View, TheAccountListScrollsToItsTenthBookByTheWheelAndByItsStepper) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  // Ten books: Book1 to Book8, Sample and sample_depth_graph.
  for (int i = 1; i <= 8; ++i) {
    std::error_code error;
    fs::copy(session.book, session.book.parent_path() / ("Book" + std::to_string(i) + ".zqibook"),
             fs::copy_options::recursive, error);
    ASSERT_FALSE(error);
  }
  show_account_page(browser);
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_Graphic_View_Account_Editor] text'),"
                   " function(e) { return e.textContent.trim() == 'Book1'; })", 20);
  const std::string at_start = books_shown(browser);
  const Screen_Point list = text_in(browser, "svg[id^=HKE_Graphic_View_Account_Editor]", "Book3");
  auto wheel = [&](int notches) {
    mouse(browser, "mouseMoved", list, 0);
    browser.wait_for(settled, 20);
    for (int notch = 0; notch < std::abs(notches); ++notch) {
      browser.call("Input.dispatchMouseEvent", "{\"type\":\"mouseWheel\",\"x\":" + std::to_string(list.x) + ",\"y\":" +
                                                   std::to_string(list.y) + ",\"deltaX\":0,\"deltaY\":" +
                                                   (notches > 0 ? "100" : "-100") + "}");
      browser.wait_for(settled, 20);
    }
    return books_shown(browser);
  };
  const std::string wheeled_down = wheel(4);
  const std::string wheeled_up = wheel(-4);
  // The stepper beside the list's slider: its panel, "+5".
  const Screen_Point stepper = stepper_beside(browser, "Name Table Vertical");
  press(browser, stepper);
  browser.wait_for("document.querySelector('svg[id^=HK_Number_Selector]') !== null", 20);
  press(browser, panel_button(browser, "+5"));
  const std::string stepped = books_shown(browser);
  keep_for_review(screenshot(browser), "account_list_stepped.png");
  const std::string output = session.stop();
  EXPECT_EQ(at_start, "first") << output;
  EXPECT_EQ(wheeled_down, "tenth");
  EXPECT_EQ(wheeled_up, "first");
  EXPECT_TRUE(stepper.found());
  EXPECT_EQ(stepped, "tenth");
}

// The number panel's value field and its range labels, "value min max".
std::string panel_range(Web_Browser &browser) {
  return page_text(browser,
                   "(function() { var s = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HK_Number_Selector]'),"
                   "  function(e) { return e.querySelector('input[name=text_value]'); })[0]; if (!s) return '';"
                   "  var f = s.querySelector('input[name=text_value]');"
                   "  var t = Array.prototype.map.call(s.querySelectorAll('text'), function(e) { return e.textContent.trim(); })"
                   "    .filter(function(t) { return /^[ -~]+$/.test(t); });"
                   "  return (f ? f.value : '?') + ' | ' + t.join(' | '); })()");
}

TEST(Zentrac_Web_Page_View, TheStatusBarsPageStepperOffersTheBooksPages) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.run_log);
  // The Page stepper's panel for the one-page sample: at page 1, from the
  // background page (0) to page 1.
  press(browser, text_in(browser, "#onboard_status_bar", "Page"));
  browser.wait_for("document.querySelector('svg[id^=HK_Number_Selector] input[name=text_value]') !== null", 20);
  const std::string range = panel_range(browser);
  keep_for_review(screenshot(browser), "page_stepper.png");
  const std::string output = session.stop();
  EXPECT_EQ(range.substr(0, range.find(" | +")), "1 | 0 | 1 # | 1") << output;
}

// The blank room between the inspector's strip and the first text of the
// page it shows, in pixels.
int band_above_controls(Web_Browser &browser) {
  return std::atoi(browser.evaluate(
      "(function() { var strip = document.getElementById('onboard_inspector_selectors'); if (!strip) return -1;"
      "  var below = strip.getBoundingClientRect().bottom, left = strip.getBoundingClientRect().left - 20, top = 1e9;"
      "  Array.prototype.forEach.call(document.querySelectorAll('text, input'), function(e) {"
      "    if (e.closest('#main, #onboard_status_bar, #onboard_inspector_selectors, #onboard_graphic_selector')) return;"
      "    var b = e.getBoundingClientRect(); if (b.height > 0 && b.top >= below && b.left > left) top = Math.min(top, b.top); });"
      "  return Math.round(top - below); })()").c_str());
}

// Whether the control of that title lies inside the window.
bool control_in_window(Web_Browser &browser, const std::string &title) {
  return std::atoi(browser.evaluate(
             "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('text'), function(t) {"
             "  return t.textContent.trim() == '" + title + "'; }).pop(); if (!e) return 0;"
             "  var b = e.getBoundingClientRect(); return b.height > 0 && b.bottom <= window.innerHeight ? 1 : 0; })()")
                       .c_str()) == 1;
}

TEST(Zentrac_Web_Page_View, InspectorPagesStartRightBelowTheirStrip) {
  ZQ_NEEDS_CHROMIUM();
  // Pages shorter than the inspector, each reached as a user does, at a
  // laptop size, in a small and in a tall window: a page shown again after
  // another took its place keeps to the top as well; a control low on the
  // page stays in the window.
  const struct {
    const char *page, *low_control;
    void (*show)(Web_Browser &);
  } cases[] = {
      {"the graphic view's Pages tab", "Page Status",
       [](Web_Browser &browser) {
         show_page_inspector(browser);
         press(browser, text_in(browser, "#onboard_inspector_selectors", "Pages"));
         browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                          "  return e.textContent.trim() == 'Page Status'; })", 20);
       }},
      {"the account page", "Rename",
       [](Web_Browser &browser) {
         show_account_page(browser);
         browser.wait_for(account_lists_sample, 20);
       }},
      {"the account page again after a book is opened from it", "Rename",
       [](Web_Browser &browser) {
         open_account_sample(browser);
         browser.wait_for(settled, 20);
         show_account_page(browser);
         browser.wait_for(account_lists_sample, 20);
       }},
  };
  const struct {
    int width, height;
  } sizes[] = {{1280, 800}, {1280, 841}, {900, 600}, {1280, 1300}};
  for (const auto &c : cases)
    for (const auto &size : sizes) {
      const std::string name = std::string(c.page) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
      SCOPED_TRACE(name);
      Web_Session session;
      ASSERT_TRUE(session.start(size.width, size.height)) << text_of(session.run_log);
      c.show(*session.browser);
      const int band = band_above_controls(*session.browser);
      const bool reached = control_in_window(*session.browser, c.low_control);
      keep_for_review(screenshot(*session.browser), "band " + name + ".png");
      const std::string output = session.stop();
      EXPECT_GE(band, 0) << output;
      EXPECT_LT(band, 30);
      EXPECT_TRUE(reached) << c.low_control;
    }
}

// The centre of the first text of the open menu of that content.
Screen_Point menu_item(Web_Browser &browser, const std::string &title) {
  return screen_point(browser.evaluate(
      "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
      "  function(t) { return t.textContent.trim() == '" + title + "'; })[0]; if (!e) return '';"
      "  var b = e.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

TEST(Zentrac_Web_Page_View, AfterLandscapeThePagesTopGraphicsAreStillOnItAndReached) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  ASSERT_TRUE(open_account_sample(browser)) << text_of(session.run_log);
  show_page_inspector(browser);
  press(browser, text_in(browser, "svg:not(#main)", "Portrait"));
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                   "  function(e) { return e.textContent.trim() == 'Landscape'; })", 20);
  press(browser, menu_item(browser, "Landscape"));
  const std::string box = page_text(browser, page_box);
  // The title at the page's top lies inside the turned page, and a click
  // on it selects it.
  const std::string inside = browser.evaluate(
      "(function() { var t = Array.prototype.filter.call(document.querySelectorAll('#main text'), function(e) {"
      "  return e.textContent.trim() == 'Quorvel sample page'; })[0]; if (!t) return false;"
      "  var b = t.getBoundingClientRect(), p = document.getElementById('main').getBoundingClientRect();"
      "  return b.top >= p.top && b.bottom <= p.bottom; })()");
  press(browser, text_in(browser, "#main", "Quorvel sample page"));
  const std::string selected = browser.evaluate(
      "Array.prototype.some.call(document.querySelectorAll('svg:not(#main) text'), function(e) {"
      "  return e.textContent.trim() == 'Label (Quorvel sample page)'; })");
  keep_for_review(screenshot(browser), "landscape_title.png");
  const std::string output = session.stop();
  EXPECT_EQ(box, "792x612") << output;
  EXPECT_EQ(inside, "true");
  EXPECT_EQ(selected, "true");
}

// The inspector strip's tabs lit (green), "|" apart.
std::string lit_tabs(Web_Browser &browser) {
  return page_text(browser,
                   "Array.prototype.filter.call(document.querySelectorAll('#onboard_inspector_selectors text'), function(t) {"
                   "  var b = t.getBoundingClientRect(), e = document.elementFromPoint(b.left - 3, b.top + b.height / 2);"
                   "  return e && e.getAttribute('fill') == '#0f0'; }).map(function(t) { return t.textContent.trim(); }).join('|')");
}

TEST(Zentrac_Web_Page_View, TabsClickedInTurnLightOneAtATime) {
  ZQ_NEEDS_CHROMIUM();
  Web_Session session;
  ASSERT_TRUE(session.start(1280, 841)) << text_of(session.run_log);
  Web_Browser &browser = *session.browser;
  const fs::path book = session.book.parent_path() / "sample_graph.zqibook";
  std::error_code error;
  fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "sample_graph.zqibook", book, fs::copy_options::recursive, error);
  ASSERT_FALSE(error);
  ASSERT_TRUE(open_account_book(browser, "sample_graph")) << text_of(session.run_log);
  const KOT_Rectangle r = first_bounds_of(book, "HK_Single_Coordinate_Graph");
  click(browser, on_screen(browser, r.minimum.x + 0.02 * (r.maximum.x - r.minimum.x), (r.minimum.y + r.maximum.y) / 2));
  browser.wait_for(settled, 20);
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll('#onboard_inspector_selectors text'),"
                   " function(e) { return e.textContent.trim() == 'Legend'; })", 20);
  // Clicked as a hand clicks, the one lit first among them; each click
  // answered (a press that the strip handed back to its page once brought
  // the program down).
  std::string seen = lit_tabs(browser);
  requests_seen(browser);
  for (const char *tab : {"Metrics", "Legend", "Metrics", "Legend"}) {
    click(browser, text_in(browser, "#onboard_inspector_selectors", tab));
    browser.wait_for(settled, 20);
    seen += " > " + lit_tabs(browser);
  }
  // The clicks' requests, not those the page sends of its own.
  const std::string answered = requests_but_the_pages_own(requests_seen(browser));
  keep_for_review(screenshot(browser), "tabs_in_turn.png");
  const std::string output = session.stop();
  EXPECT_EQ(seen, "Metrics > Metrics > Legend > Metrics > Legend") << output;
  EXPECT_EQ(answered, "mousedown 200 ; mouseup 200 ; mousedown 200 ; mouseup 200 ; mousedown 200 ; mouseup 200 ; "
                      "mousedown 200 ; mouseup 200");
}

}  // namespace zentrac_web_page_view_test
