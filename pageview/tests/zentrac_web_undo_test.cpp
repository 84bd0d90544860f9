// Undo in the browser never skips a state the user saw, on the real
// program in headless Chromium: three arrow-key nudges after a drag are
// one step and the drag another; an oval's end angle typed in the
// inspector is undone with the focus left in the field and after a click
// on the oval, the move before it staying; a colour picked for a shape
// just made (and the colour panel's Revert after it) is undone step by
// step without taking the shape away; the page's width
// set in the page inspector is undone and redone, the drawn page and the
// field agreeing, and so is its orientation; a Delete undone and
// redone leaves nothing of the shape on the drawn page, and a drag where
// it was does not bring it back. The saved book agrees with the drawn
// page. And a word typed into an inspector field 20 ms a key reaches the
// label whole, its Enter sending one request.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_rectangle.h"
#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_web_undo_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// What the saved book's first page holds: the bounds of its rectangles in
// their order, and whether a circle is among its graphics.
struct Saved_Page {
  std::vector<KOT_Rectangle> rectangles;
  bool has_circle = false;
  bool read = false;
};

Saved_Page saved_page_of(const fs::path &path) {
  Saved_Page saved;
  const First_Page first = first_page_of(path);
  HK_Graphic_List *graphics = first.graphics;
  saved.read = graphics != nullptr;
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    if (dynamic_cast<HK_Circle *>(graphic)) saved.has_circle = true;
    if (dynamic_cast<HK_Rectangle *>(graphic)) saved.rectangles.push_back(graphic->bounds_part->bounds.reference);
  }
  return saved;
}

bool same_rectangle(const KOT_Rectangle &a, const KOT_Rectangle &b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
         a.maximum.y == b.maximum.y;
}

void press(Web_Browser &browser, const char *name, int code, int modifiers = 0, const char *code_name = nullptr) {
  key(browser, name, code, modifiers, code_name);
  browser.wait_for(settled, 20);
}

void control_z(Web_Browser &browser) { press(browser, "z", 90, 2, "KeyZ"); }

bool field_has_focus(Web_Browser &browser, const std::string &registration) {
  return browser.evaluate("(function() { var f = " + field_script(registration) +
                          "; return !!f && document.activeElement === f; })()") == "true";
}

// Where the page's path filled with the colour lies on the screen
// ("left top width height"), empty without one.
std::string box_filled(Web_Browser &browser, const char *fill) {
  return page_text(browser, std::string("(function() { var p = document.querySelector('#main path[fill=\"") + fill +
                                "\"]'); if (!p) return ''; var b = p.getBoundingClientRect();"
                                " return Math.round(b.left) + ' ' + Math.round(b.top) + ' ' + Math.round(b.width) + ' ' +"
                                " Math.round(b.height); })()");
}

int paths_filled(Web_Browser &browser, const char *fill) {
  return std::atoi(
      browser.evaluate(std::string("document.querySelectorAll('#main path[fill=\"") + fill + "\"]').length").c_str());
}

// The centre of a text of the inspector beside the page.
Screen_Point text_in_inspector(Web_Browser &browser, const std::string &text) {
  return screen_point(browser.evaluate(
      "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('svg:not(#main) text'),"
      "  function(t) { return t.textContent.trim() == '" + text + "' && !t.closest('[id^=HKF_Menu]'); })[0];"
      "  if (!e) return ''; var b = e.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

bool page_shows_text(Web_Browser &browser, const std::string &text) {
  return browser.evaluate("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                          "  return e.textContent.trim() == '" + text + "'; })") == "true";
}

TEST(Zentrac_Web_Undo, EveryEditIsOneStepAndTypedKeysAreNeverLost) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_undo"};
  Served_Account server(home.path(), "ida", "Ida-web-pass1");
  ASSERT_TRUE(server.add_account());
  const fs::path book = server.folder / "Sample.zqibook";
  ASSERT_TRUE(test_write_sample_book(book));
  const Saved_Page written = saved_page_of(book);
  ASSERT_TRUE(written.has_circle);
  ASSERT_FALSE(written.rectangles.empty());
  ASSERT_TRUE(server.start());

  std::string typed_field, typed_requests, enter_requests;
  bool typed_drawn = false;
  std::string green_before, green_dragged, green_nudged, green_first_undo, green_second_undo;
  std::string circle_full, circle_moved_box, circle_wedge, circle_in_field_undo, circle_box_in_field_undo;
  std::string circle_click_undo, circle_box_click_undo, end_angle_after_undo;
  bool focus_in_field = false;
  int made_before = 0, made_after = 0, made_picked = 0, made_reverted = 0, made_revert_undone = 0, made_undone = 0;
  std::string made_box, made_box_undone;
  std::string circle_undeleted, circle_redone, markers_redone, circle_after_drag;
  std::string width_before, width_set, width_undone, width_redone, width_undone_again, page_png, turned, turned_back;
  Saved_Page saved;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    ASSERT_TRUE(open_account_sample(browser)) << text_of(server.run_log);

    // ---- "HelloWorld" into the title label's text, a key each 20 ms
    // while each key's reply (the whole body) comes in.
    click(browser, title_on_screen(browser, "Quorvel sample page"));
    browser.wait_for(settled, 20);
    browser.wait_for("(" + field_script("label_widestring_text_field") + ") !== undefined", 20);
    click(browser, field_on_screen(browser, "label_widestring_text_field"));
    browser.wait_for(settled, 20);
    browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
    requests_seen(browser);
    for (char c : std::string("HelloWorld")) {
      const std::string letter(1, c);
      const int code = std::toupper(static_cast<unsigned char>(c));
      const std::string common = "\"key\":\"" + letter + "\",\"code\":\"Key" + std::string(1, char(code)) +
                                 "\",\"windowsVirtualKeyCode\":" + std::to_string(code) +
                                 (std::isupper(static_cast<unsigned char>(c)) ? ",\"modifiers\":8" : "");
      browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyDown\",\"text\":\"" + letter + "\"," + common + "}");
      browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyUp\"," + common + "}");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the typing pace, not a guard
    }
    browser.wait_for(settled, 20);
    typed_field = field_value(browser, "label_widestring_text_field");
    typed_requests = requests_seen(browser);
    key(browser, "Enter", 13);
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                     "  return e.textContent.trim() == 'HelloWorld'; })", 20);
    enter_requests = requests_but_the_pages_own(requests_seen(browser));
    typed_drawn = page_shows_text(browser, "HelloWorld");

    // ---- A drag, three nudges, two undos.
    green_before = path_filled(browser, "#33b24d");
    const Screen_Point green = on_screen(browser, 480, 630);
    drag(browser, green, Screen_Point{green.x + 40, green.y + 30});
    green_dragged = path_filled(browser, "#33b24d");
    for (int i = 0; i < 3; ++i) press(browser, "ArrowRight", 39);
    green_nudged = path_filled(browser, "#33b24d");
    control_z(browser);
    green_first_undo = path_filled(browser, "#33b24d");
    control_z(browser);
    green_second_undo = path_filled(browser, "#33b24d");

    // ---- The circle moved, then its end angle: undone with the focus
    // in the field, and again after a click on the circle.
    const Screen_Point circle = on_screen(browser, 460, 200);
    const Screen_Point moved{circle.x + 30, circle.y};
    circle_full = path_filled(browser, "#ffc71a");
    drag(browser, circle, moved);
    circle_moved_box = box_filled(browser, "#ffc71a");
    browser.wait_for("(" + field_script("end_angle_text_field") + ") !== undefined", 20);
    enter_into(browser, "end_angle_text_field", "90");
    circle_wedge = path_filled(browser, "#ffc71a");
    focus_in_field = field_has_focus(browser, "end_angle_text_field");
    control_z(browser);
    circle_in_field_undo = path_filled(browser, "#ffc71a");
    circle_box_in_field_undo = box_filled(browser, "#ffc71a");
    end_angle_after_undo = field_value(browser, "end_angle_text_field");
    enter_into(browser, "end_angle_text_field", "90");
    click(browser, moved);
    browser.wait_for(settled, 20);
    control_z(browser);
    circle_click_undo = path_filled(browser, "#ffc71a");
    circle_box_click_undo = box_filled(browser, "#ffc71a");

    // ---- A rectangle made with the tool, its fill picked in the colour
    // panel, then Control-Z.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    const Screen_Point palette = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return Math.round(b.left) + ' ' + Math.round(b.top); })()"));
    ASSERT_TRUE(palette.found());
    click(browser, Screen_Point{palette.x + 20, palette.y + 60});
    browser.wait_for(settled, 20);
    made_before = paths_filled(browser, "#00f");
    drag(browser, on_screen(browser, 300, 150), on_screen(browser, 400, 60));
    made_after = paths_filled(browser, "#00f");
    made_box = box_filled(browser, "#00f");
    const Screen_Point well = screen_point(browser.evaluate(
        "(function() { var p = document.querySelector('#HKE_Rectangle_Editor path[fill=\"#00f\"]'); if (!p) return '';"
        "  var b = p.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    mouse(browser, "mouseMoved", well, 0);
    click(browser, well);
    browser.wait_for(settled, 20);
    browser.wait_for("document.getElementById('HK_Color_Selector1') !== null", 20);
    const Screen_Point pick = screen_point(browser.evaluate(
        "(function() { var s = document.getElementById('HK_Color_Selector1'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return Math.round(b.left + 100) + ' ' + Math.round(b.top + 80); })()"));
    mouse(browser, "mouseMoved", pick, 0);
    click(browser, pick);
    browser.wait_for(settled, 20);
    made_picked = paths_filled(browser, "#00f");
    // The panel's Revert: a pick of its own, one step.
    const Screen_Point revert = title_on_screen(browser, "Revert");
    mouse(browser, "mouseMoved", revert, 0);
    click(browser, revert);
    browser.wait_for(settled, 20);
    // The revert's redraw may come a moment after the page settles: waited
    // for (as long as it takes to come), then counted.
    browser.wait_for("document.querySelectorAll('#main path[fill=\"#00f\"]').length === " +
                         std::to_string(made_before + 1),
                     10);
    made_reverted = paths_filled(browser, "#00f");
    press(browser, "Escape", 27);
    control_z(browser);
    made_revert_undone = paths_filled(browser, "#00f");
    control_z(browser);
    made_undone = paths_filled(browser, "#00f");
    made_box_undone = box_filled(browser, "#00f");

    // ---- Delete, Control-Z, Control-Y on the circle, then a drag where
    // it was.
    click(browser, moved);
    browser.wait_for(settled, 20);
    key(browser, "Delete", 46);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Really Delete?'; })", 20);
    click(browser, title_on_screen(browser, "Delete"));
    browser.wait_for("document.querySelector('#main path[fill=\"#ffc71a\"]') === null", 20);
    control_z(browser);
    circle_undeleted = box_filled(browser, "#ffc71a");
    press(browser, "y", 89, 2, "KeyY");
    circle_redone = box_filled(browser, "#ffc71a");
    markers_redone = markers_in_page(browser);
    drag(browser, moved, Screen_Point{moved.x + 30, moved.y + 20});
    circle_after_drag = box_filled(browser, "#ffc71a");

    // ---- The page's width from the page inspector, then Control-Z.
    click(browser, on_screen(browser, 20, 780));
    browser.wait_for(settled, 20);
    browser.wait_for("(" + field_script("page_width_text_field") + ") !== undefined", 20);
    // The drawn page's width (its SVG's view box) and the field.
    const std::string svg_width = "String(document.getElementById('main').viewBox.baseVal.width)";
    width_before = page_text(browser, svg_width) + " " + field_value(browser, "page_width_text_field");
    enter_into(browser, "page_width_text_field", "700");
    width_set = page_text(browser, svg_width) + " " + field_value(browser, "page_width_text_field");
    page_png = screenshot(browser);
    control_z(browser);
    width_undone = page_text(browser, svg_width) + " " + field_value(browser, "page_width_text_field");
    press(browser, "y", 89, 2, "KeyY");
    width_redone = page_text(browser, svg_width) + " " + field_value(browser, "page_width_text_field");
    control_z(browser);
    width_undone_again = page_text(browser, svg_width) + " " + field_value(browser, "page_width_text_field");
    // The orientation pop-up: Landscape, then Control-Z.
    const std::string svg_box = "(function() { var v = document.getElementById('main').viewBox.baseVal;"
                                " return v.width + 'x' + v.height; })()";
    const Screen_Point portrait = text_in_inspector(browser, "Portrait");
    mouse(browser, "mouseMoved", portrait, 0);
    click(browser, portrait);
    browser.wait_for(settled, 20);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                     "  function(e) { return e.textContent.trim() == 'Landscape'; })", 20);
    const Screen_Point landscape = screen_point(browser.evaluate(
        "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
        "  function(t) { return t.textContent.trim() == 'Landscape'; })[0]; if (!e) return '';"
        "  var b = e.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    mouse(browser, "mouseMoved", landscape, 0);
    click(browser, landscape);
    browser.wait_for(settled, 20);
    turned = page_text(browser, svg_box) + " " + (text_in_inspector(browser, "Landscape").found() ? "Landscape" : "?");
    click(browser, on_screen(browser, 20, 500));
    browser.wait_for(settled, 20);
    control_z(browser);
    turned_back = page_text(browser, svg_box) + " " + (text_in_inspector(browser, "Portrait").found() ? "Portrait" : "?");

    // ---- Saved: the book holds what the page shows.
    show_account_page(browser);
    const Screen_Point save = title_on_screen(browser, "Save");
    if (save.found()) {
      const auto before = fs::last_write_time(book);
      click(browser, save);
      zentrac_wait([&] { std::error_code e; return fs::last_write_time(book, e) != before; }, 60);
      browser.wait_for(settled, 20);
    }
    saved = saved_page_of(book);
  }
  const std::string output = server.stop();

  // Typed at 20 ms a key: the field and the label have every key; the
  // Enter is one request.
  EXPECT_EQ(typed_field, "HelloWorld") << typed_requests;
  EXPECT_TRUE(typed_drawn);
  EXPECT_EQ(enter_requests, "form 200");
  // The run of nudges is one step, the drag another.
  EXPECT_NE(green_dragged, green_before);
  EXPECT_NE(green_nudged, green_dragged);
  EXPECT_EQ(green_first_undo, green_dragged);
  EXPECT_EQ(green_second_undo, green_before);
  // The end angle, undone from the field and after a click: the circle
  // whole again and still where it was moved.
  EXPECT_FALSE(circle_moved_box.empty());
  EXPECT_NE(circle_wedge, circle_full);
  EXPECT_TRUE(focus_in_field);
  EXPECT_EQ(circle_in_field_undo, circle_full);
  EXPECT_EQ(circle_box_in_field_undo, circle_moved_box);
  EXPECT_EQ(end_angle_after_undo, "360");
  EXPECT_EQ(circle_click_undo, circle_full);
  EXPECT_EQ(circle_box_click_undo, circle_moved_box);
  // The new rectangle's colour undone; the rectangle stays.
  EXPECT_EQ(made_after, made_before + 1);
  EXPECT_EQ(made_picked, made_before);
  EXPECT_EQ(made_reverted, made_before + 1);
  EXPECT_EQ(made_revert_undone, made_before);
  EXPECT_EQ(made_undone, made_before + 1);
  EXPECT_EQ(made_box_undone, made_box);
  // Delete undone and redone: nothing of the circle on the page.
  EXPECT_EQ(circle_undeleted, circle_moved_box);
  EXPECT_EQ(circle_redone, "");
  EXPECT_EQ(markers_redone, "0");
  EXPECT_EQ(circle_after_drag, "");
  // The page's width: set, undone, redone and undone again, the drawn
  // page and the field agreeing each time.
  EXPECT_EQ(width_before, "612 612");
  EXPECT_EQ(width_set, "700 700");
  EXPECT_EQ(width_undone, "612 612");
  EXPECT_EQ(width_redone, "700 700");
  EXPECT_EQ(width_undone_again, "612 612");
  keep_for_review(page_png, "undo_page_width_set.png");
  EXPECT_EQ(turned, "792x612 Landscape");
  EXPECT_EQ(turned_back, "612x792 Portrait");
  // The saved book: no circle, the green rectangle where it began, and
  // the new rectangle with the others.
  EXPECT_TRUE(saved.read);
  EXPECT_FALSE(saved.has_circle);
  ASSERT_EQ(saved.rectangles.size(), written.rectangles.size() + 1);
  for (size_t i = 0; i < written.rectangles.size(); ++i)
    EXPECT_TRUE(same_rectangle(saved.rectangles[i], written.rectangles[i])) << i;
  EXPECT_EQ(output.find("Need to"), std::string::npos) << output;
}

}  // namespace zentrac_web_undo_test
