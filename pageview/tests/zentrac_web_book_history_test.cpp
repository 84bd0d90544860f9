// The book's one history in the browser, on the real program in headless
// Chromium, for edits made on the data side: a legend description typed
// in the graph's Legend tab undone and redone with its text; the axis
// metrics applied and a curve's width, made in either order, undone and
// redone one state at a time; a table cell redone into every chart that
// reads it; the inspector naming the rectangle a walk of the history
// selected; and Undo and Redo walking that one history whatever graphic
// is focused or picked by a click.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrac_web_book_history_test {

using namespace zentrac_browser;

void press(Web_Browser &browser, const char *name, int code, int modifiers = 0, const char *code_name = nullptr) {
  key(browser, name, code, modifiers, code_name);
  browser.wait_for(settled, 20);
}
void control_z(Web_Browser &browser) { press(browser, "z", 90, 2, "KeyZ"); }
void control_y(Web_Browser &browser) { press(browser, "y", 89, 2, "KeyY"); }

// The texts the inspector shows (everything but the page), joined by "|".
std::string inspector_texts(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg:not(#main) text'),"
                            "  function(e) { return e.textContent.trim(); }).join('|')");
}

// The texts of the drawn page, joined by "|".
std::string page_texts(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#main text'),"
                            "  function(e) { return e.textContent.trim(); }).join('|')");
}

// A program with an account "ida" holding the sample book and the sample
// chart and graph books the build wrote, and a browser logged in to it.
struct Web_Session {
  ZQ_Temporary_Folder home{"zentrac_book_history"};
  Served_Account server{home.path(), "ida", "Ida-web-pass1"};
  Web_Browser browser;
  bool ready = false;

  Web_Session() {
    if (!server.add_account() || !test_write_sample_book(server.folder / "Sample.zqibook") ||
        !server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_charts.zqibook", "sample_graph.zqibook"}) ||
        !server.start())
      return;
    const uint16_t port = server.wait_serving();
    ready = port != 0 && server.log_in(browser, port, 1280, 841);
  }
};

// The sample graph's curve and the page's empty corner.
const std::string curve_stroke = "#cc1a1a";
Screen_Point page_corner(Web_Browser &browser) { return on_screen(browser, 20, 780); }

// The graph selected (not focused) by a click on its curve, the inspector
// on its tab of that title.
void graph_tab(Web_Browser &browser, const char *tab) {
  click_at(browser, on_path(browser, curve_stroke));
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", tab));
}

// The curve's stroke width set from its inspector inside the focused
// graph; the focus ends and nothing stays selected.
bool set_curve_width(Web_Browser &browser, const char *width) {
  const Screen_Point curve = on_path(browser, curve_stroke);
  bool picked = false;
  for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
    double_click(browser, curve);
    click_at(browser, curve);
    picked = tab_titles(browser).rfind("Function,", 0) == 0;
  }
  if (!picked) return false;
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Graphics"));
  enter_into(browser, "stroke_width_text_field", width);
  click_at(browser, page_corner(browser));
  press(browser, "Escape", 27);
  click_at(browser, page_corner(browser));
  return true;
}

// The X axis's maximum typed and every metric applied from the graph's
// Metrics tab; nothing stays selected.
void apply_x_maximum(Web_Browser &browser, const char *maximum) {
  graph_tab(browser, "Metrics");
  enter_into(browser, "maximum_text_field", maximum);
  click_at(browser, title_on_screen(browser, "Apply All Metrics"));
  click_at(browser, page_corner(browser));
}

TEST(Zentrac_Web_Book_History, ALegendDescriptionIsOneStepUndoneAndRedoneWithItsText) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_from_account(browser, "sample_graph"));
  // Tick Count 5 and Apply All Metrics first, as a user sets up the axis.
  graph_tab(browser, "Metrics");
  enter_into(browser, "tick_count_text_field", "5");
  click_at(browser, title_on_screen(browser, "Apply All Metrics"));
  const std::string applied = page_texts(browser);
  // The description typed into the Legend tab's table.
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Legend"));
  const std::string before = inspector_texts(browser);
  click_at(browser, text_in(browser, "svg:not(#main)", "Data 1"));
  enter_into(browser, "edit_text_field", "Damped wave");
  click_at(browser, page_corner(browser));
  // What the Legend tab lists, read with a click on the curve and one on
  // the page after it (neither is a step).
  auto described = [&] {
    graph_tab(browser, "Legend");
    const std::string texts = inspector_texts(browser);
    click_at(browser, page_corner(browser));
    return texts;
  };
  const std::string typed = described();
  control_z(browser);
  const std::string undone = described();
  const std::string undone_page = page_texts(browser);
  control_y(browser);
  const std::string redone = described();

  EXPECT_NE(before.find("|Data 1|"), std::string::npos) << before;
  EXPECT_NE(typed.find("|Damped wave|"), std::string::npos) << typed;
  // The undo takes back the description, not the Apply before it.
  EXPECT_NE(undone.find("|Data 1|"), std::string::npos) << undone;
  EXPECT_EQ(undone.find("Damped wave"), std::string::npos) << undone;
  EXPECT_EQ(undone_page, applied);
  EXPECT_NE(redone.find("|Damped wave|"), std::string::npos) << redone;
  EXPECT_EQ(redone.find("|Data 1|"), std::string::npos) << redone;
}

// The axis metrics applied and the curve's width changed, in either order,
// then two undos and two redos after a click on the page: each shows the
// state before it again, the drawn page whole.
TEST(Zentrac_Web_Book_History, ApplyAllMetricsIsUndoneAndRedoneAmongCurveEditsInBothOrders) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  for (const bool metrics_first : {false, true}) {
    SCOPED_TRACE(metrics_first ? "metrics, then the width" : "the width, then metrics");
    Web_Session session;
    ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
    Web_Browser &browser = session.browser;
    ASSERT_TRUE(open_from_account(browser, "sample_graph"));
    std::vector<std::string> states{drawn_page(browser)};
    for (int edit = 0; edit < 2; ++edit) {
      if ((edit == 0) == metrics_first) apply_x_maximum(browser, "20");
      else ASSERT_TRUE(set_curve_width(browser, "4"));
      states.push_back(drawn_page(browser));
      EXPECT_NE(states[edit + 1], states[edit]) << "edit " << edit << " changed nothing drawn";
    }
    control_z(browser);
    const std::string first_undo = drawn_page(browser);
    control_z(browser);
    const std::string second_undo = drawn_page(browser);
    control_y(browser);
    const std::string first_redo = drawn_page(browser);
    control_y(browser);
    const std::string second_redo = drawn_page(browser);
    EXPECT_EQ(first_undo, states[1]) << first_difference(first_undo, states[1]);
    EXPECT_EQ(second_undo, states[0]) << first_difference(second_undo, states[0]);
    EXPECT_EQ(first_redo, states[1]) << first_difference(first_redo, states[1]);
    EXPECT_EQ(second_redo, states[2]) << first_difference(second_redo, states[2]);
  }
}

// sample_charts: South's 30 set to 45 in the table, undone and redone
// after a click on the page: the two bar charts and the pie that read the
// cell draw it each time as the table holds it.
TEST(Zentrac_Web_Book_History, ARedoneCellIsDrawnInEveryChartThatReadsIt) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_from_account(browser, "sample_charts"));
  const std::string opened = drawn_page(browser);
  // The table's cell of South's amount (the first "30" of the page).
  click_at(browser, screen_point(browser.evaluate(
                        "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('#main text'),"
                        "  function(e) { return e.textContent.trim() == '30'; })[0]; if (!e) return '';"
                        "  var b = e.getBoundingClientRect();"
                        "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()")));
  ASSERT_EQ(field_value(browser, "cell_value_text_field"), "30");
  enter_into(browser, "cell_value_text_field", "45");
  const std::string entered = drawn_page(browser);
  click_at(browser, page_corner(browser));
  control_z(browser);
  const std::string undone = page_texts(browser);
  control_y(browser);
  const std::string redone = drawn_page(browser);

  // The pie names South's amount; the bars are drawn anew too.
  EXPECT_NE(opened.find("t:South (30)"), std::string::npos);
  EXPECT_NE(entered.find("t:South (45)"), std::string::npos);
  EXPECT_NE(undone.find("|South (30)|"), std::string::npos) << undone;
  EXPECT_EQ(undone.find("45"), std::string::npos) << undone;
  EXPECT_EQ(redone, entered) << first_difference(redone, entered);
}

// Sample: the circle dragged, then the green rectangle dragged and
// deleted; Ctrl-Z three times and Ctrl-Y twice each show the state of
// that step of the book's history, and the inspector names the rectangle
// wherever the walk selected it; a click on the shape keeps its inspector.
TEST(Zentrac_Web_Book_History, TheInspectorNamesTheRectangleAfterUndoAndRedo) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser));
  const std::string opened = drawn_page(browser);
  auto drag_by = [&](Screen_Point at, int dx, int dy) {
    move_to(browser, at);
    drag(browser, at, Screen_Point{at.x + dx, at.y + dy});
  };
  drag_by(on_screen(browser, 460, 200), 30, 0);
  const std::string circle_moved = drawn_page(browser);
  const Screen_Point green = on_screen(browser, 480, 630), moved{green.x + 40, green.y + 30};
  drag_by(green, 40, 30);
  const std::string dragged = drawn_page(browser);
  press(browser, "Delete", 46);
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                   "  return e.textContent.trim() == 'Really Delete?'; })",
                   20);
  click(browser, title_on_screen(browser, "Delete"));
  browser.wait_for(settled, 20);
  const std::string deleted = drawn_page(browser);
  ASSERT_NE(deleted, dragged);
  ASSERT_NE(circle_moved, opened);
  struct Walk_Key {
    const char *name;
    void (*press)(Web_Browser &);
    const std::string *state;
    bool names_rectangle;  // the rectangle is what the step selects
  };
  const Walk_Key walk[] = {{"Ctrl-Z", control_z, &dragged, true},       {"Ctrl-Z", control_z, &circle_moved, true},
                           {"Ctrl-Z", control_z, &opened, false},       {"Ctrl-Y", control_y, &circle_moved, false},
                           {"Ctrl-Y", control_y, &dragged, true}};
  int step = 0;
  for (const Walk_Key &k : walk) {
    SCOPED_TRACE(std::string(k.name) + " #" + std::to_string(++step));
    k.press(browser);
    const std::string shown = drawn_page(browser);
    EXPECT_EQ(shown, *k.state) << first_difference(shown, *k.state);
    if (k.names_rectangle) { EXPECT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser); }
  }
  click_at(browser, moved);
  EXPECT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser);
}

// What the book holds, as the page draws it: the sample graph's curve
// (its width and shape) and every text with where it lies on the screen,
// without the focus highlight and the selection markers.
std::string book_state(Web_Browser &browser) {
  return page_text(browser,
                   "(function() { var out = [];"
                   "  Array.prototype.forEach.call(document.querySelectorAll('#main path, #main text'), function(e) {"
                   "    var b = e.getBoundingClientRect(), at = [b.left, b.top, b.width, b.height].map(Math.round).join(' ');"
                   "    if (e.tagName == 'text') out.push(at + '|t:' + e.textContent.trim());"
                   "    else if (e.getAttribute('stroke') == '" + curve_stroke + "')"
                   "      out.push('curve|' + e.getAttribute('stroke-width') + '|' + e.getAttribute('d')); });"
                   "  return out.join('\\n'); })()");
}

// sample_graph: the polar graph moved on the page, then the linear graph
// focused, its curve's stroke width set and its X maximum applied with
// Apply All Metrics, the graph focused all along. Ctrl-Z three times, with
// no click between, takes back the maximum, the width and the move in
// that order; Ctrl-Y three times redoes them in order; the maximum field
// shows the graph's value after each, and the graph stays focused.
TEST(Zentrac_Web_Book_History, UndoWithAGraphFocusedWalksTheBooksOneHistory) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_from_account(browser, "sample_graph"));
  std::vector<std::string> states{book_state(browser)};
  // The polar graph dragged by an empty corner of its frame.
  const Screen_Point polar = on_screen(browser, 380, 520);
  move_to(browser, polar);
  drag(browser, polar, Screen_Point{polar.x + 30, polar.y});
  browser.wait_for(settled, 20);
  states.push_back(book_state(browser));
  // The linear graph focused and its curve picked.
  const Screen_Point curve = on_path(browser, curve_stroke);
  for (int attempt = 0; attempt < 3 && tab_titles(browser).rfind("Function,", 0) != 0; ++attempt) {
    double_click(browser, curve);
    click_at(browser, curve);
  }
  ASSERT_EQ(tab_titles(browser).rfind("Function,", 0), 0u) << tab_titles(browser);
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Graphics"));
  enter_into(browser, "stroke_width_text_field", "4");
  states.push_back(book_state(browser));
  // The axis title in the focused graph brings the graph's Metrics.
  click_at(browser, text_in(browser, "#main", "Time (s)"));
  ASSERT_EQ(tab_titles(browser).rfind("Graph (Sample Graph),", 0), 0u) << tab_titles(browser);
  ASSERT_EQ(field_value(browser, "maximum_text_field"), "10");
  enter_into(browser, "maximum_text_field", "20");
  click_at(browser, title_on_screen(browser, "Apply All Metrics"));
  states.push_back(book_state(browser));
  for (size_t i = 1; i < states.size(); ++i) ASSERT_NE(states[i], states[i - 1]) << "edit " << i << " changed nothing";

  // The maximum field of the graph's Metrics, where the inspector shows it.
  auto shown_maximum = [&] {
    return tab_titles(browser).rfind("Graph (Sample Graph),", 0) == 0 ? field_value(browser, "maximum_text_field")
                                                                       : std::string("(not shown)");
  };
  struct Walk_Key {
    const char *name;
    void (*press)(Web_Browser &);
    size_t state;
    const char *maximum;  // the field's value, or nullptr where the step leaves it unshown
  };
  const Walk_Key walk[] = {{"Ctrl-Z", control_z, 2, "10"}, {"Ctrl-Z", control_z, 1, "10"},
                           {"Ctrl-Z", control_z, 0, nullptr}, {"Ctrl-Y", control_y, 1, nullptr},
                           {"Ctrl-Y", control_y, 2, "10"},    {"Ctrl-Y", control_y, 3, "20"}};
  int step = 0;
  for (const Walk_Key &k : walk) {
    SCOPED_TRACE(std::string(k.name) + " #" + std::to_string(++step));
    k.press(browser);
    const std::string shown = book_state(browser);
    EXPECT_EQ(shown, states[k.state]) << first_difference(shown, states[k.state]);
    if (k.maximum) { EXPECT_EQ(shown_maximum(), k.maximum) << tab_titles(browser); }
  }
  // The graph is still focused: a click on the curve picks the curve.
  click_at(browser, on_path(browser, curve_stroke));
  EXPECT_EQ(tab_titles(browser).rfind("Function,", 0), 0u) << tab_titles(browser);
}

// A rectangle drawn with the palette's rectangle tool by a drag between
// two points of the page; the tool goes back to the arrow after it.
void draw_rectangle(Web_Browser &browser, Screen_Point from, Screen_Point to) {
  click_at(browser, page_corner(browser));
  click_at(browser, tool_cell(browser, 0));
  move_to(browser, from);
  drag(browser, from, to);
  browser.wait_for(settled, 20);
}

// Which of the drawn rectangles (filled "#00f", in their page order, from
// 0) the selection markers surround: -1 for none or for more than one.
int marked_rectangle(Web_Browser &browser) {
  return std::atoi(page_text(browser,
      "(function() { var m = document.querySelectorAll('#main path[fill^=\"rgba(0,0,255,\"],"
      "  #main path[fill^=\"rgba(255,0,0,\"]'); if (!m.length) return '-1';"
      "  var l = 1e9, t = 1e9, r = -1e9, b = -1e9;"
      "  Array.prototype.forEach.call(m, function(e) { var q = e.getBoundingClientRect();"
      "    l = Math.min(l, q.left); t = Math.min(t, q.top); r = Math.max(r, q.right); b = Math.max(b, q.bottom); });"
      "  var x = (l + r) / 2, y = (t + b) / 2, found = -1, n = 0;"
      "  Array.prototype.forEach.call(document.querySelectorAll('#main path[fill=\"#00f\"]'), function(e, i) {"
      "    var q = e.getBoundingClientRect();"
      "    if (x >= q.left && x <= q.right && y >= q.top && y <= q.bottom) { found = i; ++n; } });"
      "  return String(n == 1 && r - l < 200 ? found : -1); })()").c_str());
}

// sample_graph with two rectangles drawn below its graphs: the first moved
// by a drag (so selected), the second's corner radius typed after a click
// on it, then the linear graph's curve widened inside the focused graph.
// With the first rectangle picked by a click (its own move in its own
// history), Ctrl-Z three times takes back the width, the radius and the
// move in that order and Ctrl-Y three times brings them again: the drawn
// page is that step's each time, and the inspector names the graphic the
// step selects and shows its values.
TEST(Zentrac_Web_Book_History, UndoWithAGraphicPickedWalksTheBooksOneHistory) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_from_account(browser, "sample_graph"));
  draw_rectangle(browser, on_screen(browser, 120, 90), on_screen(browser, 220, 40));
  draw_rectangle(browser, on_screen(browser, 320, 90), on_screen(browser, 420, 40));
  click_at(browser, page_corner(browser));
  std::vector<std::string> states{drawn_page(browser)};
  // The first rectangle dragged to the right by its middle.
  const Screen_Point first = on_screen(browser, 170, 65), moved{first.x + 40, first.y};
  move_to(browser, first);
  drag(browser, first, moved);
  browser.wait_for(settled, 20);
  states.push_back(drawn_page(browser));
  // The second one's corner radius typed in its inspector.
  const Screen_Point second = on_screen(browser, 370, 88);
  click_at(browser, second);
  ASSERT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser);
  ASSERT_EQ(field_value(browser, "corner_radius_text_field"), "0");
  enter_into(browser, "corner_radius_text_field", "12");
  states.push_back(drawn_page(browser));
  // The curve's width inside the focused graph.
  ASSERT_TRUE(set_curve_width(browser, "4"));
  states.push_back(drawn_page(browser));
  for (size_t i = 1; i < states.size(); ++i) ASSERT_NE(states[i], states[i - 1]) << "edit " << i << " changed nothing";

  // The first rectangle picked by a click.
  click_at(browser, moved);
  ASSERT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser);
  // After each step the graphic it changed is selected and inspected: the
  // rectangle with its radius as the step left it, the graph as a whole
  // for the curve's width (its step names the graph).
  struct Walk_Key {
    const char *name;
    void (*press)(Web_Browser &);
    size_t state;
    int marked;           // the rectangle selected, -1 for the graph
    const char *radius;   // the corner radius field, for a rectangle
  };
  const Walk_Key walk[] = {{"Ctrl-Z", control_z, 2, -1, nullptr}, {"Ctrl-Z", control_z, 1, 1, "0"},
                           {"Ctrl-Z", control_z, 0, 0, "0"},       {"Ctrl-Y", control_y, 1, 0, "0"},
                           {"Ctrl-Y", control_y, 2, 1, "12"},      {"Ctrl-Y", control_y, 3, -1, nullptr}};
  int step = 0;
  for (const Walk_Key &k : walk) {
    SCOPED_TRACE(std::string(k.name) + " #" + std::to_string(++step));
    k.press(browser);
    const std::string drawn = drawn_page(browser);
    EXPECT_TRUE(drawn == states[k.state]) << first_difference(drawn, states[k.state]).substr(0, 300);
    EXPECT_EQ(marked_rectangle(browser), k.marked);
    const std::string tabs = tab_titles(browser);
    if (k.radius) {
      EXPECT_EQ(tabs.rfind("Rectangle,", 0), 0u) << tabs;
      EXPECT_EQ(field_value(browser, "corner_radius_text_field"), k.radius);
    } else {
      EXPECT_EQ(tabs.rfind("Graph (Sample Graph),", 0), 0u) << tabs;
    }
  }
}

// Sample: the circle dragged, then the green rectangle picked and resized
// by its upper right handle; with the circle picked by a click, Ctrl-Z
// twice takes back the resize and then the move, and Ctrl-Y twice brings
// them again, the rectangle inspected after the steps that change it.
TEST(Zentrac_Web_Book_History, AResizeByAHandleIsAStepOfTheBooksHistory) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Web_Session session;
  ASSERT_TRUE(session.ready) << text_of(session.server.run_log);
  Web_Browser &browser = session.browser;
  ASSERT_TRUE(open_account_sample(browser));
  std::vector<std::string> states{drawn_page(browser)};
  const Screen_Point circle = on_screen(browser, 460, 200), circle_moved{circle.x + 30, circle.y};
  move_to(browser, circle);
  drag(browser, circle, circle_moved);
  browser.wait_for(settled, 20);
  states.push_back(drawn_page(browser));
  click_at(browser, on_screen(browser, 480, 630));
  ASSERT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser);
  const Screen_Point handle = on_screen(browser, 540, 700);
  move_to(browser, handle);
  drag(browser, handle, Screen_Point{handle.x + 30, handle.y - 20});
  browser.wait_for(settled, 20);
  states.push_back(drawn_page(browser));
  ASSERT_NE(states[1], states[0]);
  ASSERT_NE(states[2], states[1]) << "the handle's drag resized nothing";
  click_at(browser, circle_moved);
  struct Walk_Key {
    const char *name;
    void (*press)(Web_Browser &);
    size_t state;
    bool names_rectangle;
  };
  const Walk_Key walk[] = {{"Ctrl-Z", control_z, 1, true}, {"Ctrl-Z", control_z, 0, false},
                           {"Ctrl-Y", control_y, 1, false}, {"Ctrl-Y", control_y, 2, true}};
  int step = 0;
  for (const Walk_Key &k : walk) {
    SCOPED_TRACE(std::string(k.name) + " #" + std::to_string(++step));
    k.press(browser);
    const std::string drawn = drawn_page(browser);
    EXPECT_TRUE(drawn == states[k.state]) << first_difference(drawn, states[k.state]).substr(0, 300);
    if (k.names_rectangle) { EXPECT_EQ(tab_titles(browser).rfind("Rectangle,", 0), 0u) << tab_titles(browser); }
  }
}

}  // namespace zentrac_web_book_history_test
