// Focusing a graph in the browser, on the real program in headless
// Chromium: in the sample graph book a double click on the linear graph's
// curve focuses the graph (its data layer takes the page's presses), a
// click on the curve selects the curve, whose markers show and whose
// data-graphic inspector shows its pages; the Stats page shows the
// curve's statistics, the Graphics page its line width, a width typed
// there draws the curve that wide and Control-Z takes it back (in the page
// and in the field), and so do Control-Z and Control-Y typed as a keyboard
// sends them with the focus left in the field; a double click on an empty part of the plot, or
// Escape, ends the focus (a click on the curve then selects the graph
// again), and Control-F on the selected graph focuses it. The inspector
// of the focused graph's curve is kept as a screenshot and compared with
// its reference. After the graph's Legend tab, the curve's pages light one
// tab at a time.
#include "zentrac_browser_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrac_web_focus_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// A double click on the graph at the point, then a click there: true when
// the inspector shows the function inspector (the graph focused and its
// curve selected). The server counts a double click from the browser's
// time stamps of the two presses; on a machine so loaded that they come
// more than half a second apart the user's gesture is tried again.
bool focus_and_pick(Web_Browser &browser, Screen_Point at) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    double_click(browser, at);
    click_at(browser, at);
    if (tab_titles(browser).rfind("Function,", 0) == 0) return true;
  }
  return false;
}

// The stroke width of the page's path drawn in the colour ('' without).
std::string stroke_width_of(Web_Browser &browser, const std::string &stroke) {
  return page_text(browser, "(function() { var p = document.querySelector('#main path[stroke=\"" + stroke +
                                "\"]'); return p ? (p.getAttribute('stroke-width') || '1') : ''; })()");
}

// Control with a letter as a keyboard sends them, one right after the
// other: Control down, the letter down and up, Control up.
void control_key(Web_Browser &browser, const char *letter, int code, const char *code_name) {
  const struct {
    const char *type, *name, *code_name;
    int code, modifiers;
  } events[] = {{"rawKeyDown", "Control", "ControlLeft", 17, 2},
                {"rawKeyDown", letter, code_name, code, 2},
                {"keyUp", letter, code_name, code, 2},
                {"keyUp", "Control", "ControlLeft", 17, 0}};
  for (const auto &e : events)
    browser.call("Input.dispatchKeyEvent", std::string("{\"type\":\"") + e.type + "\",\"key\":\"" + e.name +
                                               "\",\"code\":\"" + e.code_name + "\",\"windowsVirtualKeyCode\":" +
                                               std::to_string(e.code) + ",\"modifiers\":" + std::to_string(e.modifiers) +
                                               "}");
}

// The stroke of the sample graph book's damped wave.
const std::string curve_stroke = "#cc1a1a";

TEST(Zentrac_Web_Focus, ADoubleClickFocusesAGraphAndItsCurveIsInspectedAndUndone) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_focus"};
  Served_Account server(home.path(), "kim", "Kim-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook"}));
  ASSERT_TRUE(server.start());
  bool opened = false, focused = false, refocused = false;
  std::string tabs_selected, tabs_focused, width_field, width_drawn, width_set, width_field_set, width_undone,
      width_field_undone, curve_png;
  std::vector<std::string> focus_kept, in_field_steps;
  std::string stats_shown, markers_focused, tabs_after_double_click, tabs_refocused, tabs_after_escape,
      tabs_after_control_f;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "sample_graph");
    // The linear graph's curve, drawn 1.5 wide: a click on it selects the
    // graph (the graph is one graphic on the page).
    const Screen_Point curve = on_path(browser, curve_stroke);
    ASSERT_TRUE(curve.found()) << text_of(server.run_log);
    width_drawn = stroke_width_of(browser, curve_stroke);
    click_at(browser, curve);
    tabs_selected = tab_titles(browser);
    // A double click on it focuses the graph; a click on the curve then
    // selects the curve: the function inspector with its pages.
    focused = focus_and_pick(browser, curve);
    browser.wait_for("document.querySelector('input[name=registration_name][value=data_table_vertical_text_field]')"
                     " !== null", 20);
    tabs_focused = tab_titles(browser);
    markers_focused = markers_in_page(browser);
    curve_png = screenshot(browser);
    keep_for_review(curve_png, "focus_curve_inspector.png");
    // The Stats page shows the curve's statistics: its 400 points, its x
    // range 0 to 10.
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Stats"));
    browser.wait_for("document.querySelector('input[name=registration_name][value=x_maximum_text_field]') !== null", 20);
    stats_shown = field_value(browser, "number_of_data_values_text_field") + " " +
                  field_value(browser, "x_minimum_text_field") + " " + field_value(browser, "x_maximum_text_field");
    // The Graphics page shows the curve's line width; 3 typed there draws
    // the curve 3 wide.
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Graphics"));
    browser.wait_for("document.querySelector('input[name=registration_name][value=stroke_width_text_field]') !== null",
                     20);
    width_field = field_value(browser, "stroke_width_text_field");
    keep_for_review(screenshot(browser), "focus_curve_graphics.png");
    enter_into(browser, "stroke_width_text_field", "3");
    browser.wait_for("document.querySelector('#main path[stroke=\"" + curve_stroke + "\"][stroke-width=\"3\"]') !== null",
                     20);
    width_set = stroke_width_of(browser, curve_stroke);
    width_field_set = field_value(browser, "stroke_width_text_field");
    // Control-Z on the page, the curve still selected: the width as before,
    // in the page and in the field.
    click_at(browser, curve);
    key(browser, "z", 90, 2, "KeyZ");
    browser.wait_for(settled, 20);
    browser.wait_for("document.querySelector('#main path[stroke=\"" + curve_stroke + "\"][stroke-width=\"3\"]') === null",
                     20);
    width_undone = stroke_width_of(browser, curve_stroke);
    width_field_undone = field_value(browser, "stroke_width_text_field");
    keep_for_review(screenshot(browser), "focus_curve_undone.png");
    // 4 typed into the field, then Control-Z and Control-Y with the focus
    // left in it: the page and the field agree after each.
    enter_into(browser, "stroke_width_text_field", "4");
    browser.wait_for("document.querySelector('#main path[stroke=\"" + curve_stroke + "\"][stroke-width=\"4\"]') !== null",
                     20);
    for (const char *name : {"z", "y"}) {
      focus_kept.push_back(page_text(browser, "document.activeElement && document.activeElement.name || ''"));
      control_key(browser, name, name[0] == 'z' ? 90 : 89, name[0] == 'z' ? "KeyZ" : "KeyY");
      browser.wait_for(settled, 20);
      in_field_steps.push_back(stroke_width_of(browser, curve_stroke) + " " +
                               field_value(browser, "stroke_width_text_field"));
    }
    // A double click on an empty part of the plot ends the focus: a click
    // on the curve selects the graph again.
    const Screen_Point empty = on_screen(browser, 470, 680);
    double_click(browser, empty);
    click_at(browser, curve);
    tabs_after_double_click = tab_titles(browser);
    // Focused again, Escape ends the focus as well.
    refocused = focus_and_pick(browser, curve);
    tabs_refocused = tab_titles(browser);
    key(browser, "Escape", 27);
    browser.wait_for(settled, 20);
    click_at(browser, curve);
    tabs_after_escape = tab_titles(browser);
    // Control-F with the graph selected focuses it as well (the layer's
    // focus command sends it the double click).
    key(browser, "f", 70, 2, "KeyF");
    browser.wait_for(settled, 20);
    click_at(browser, curve);
    tabs_after_control_f = tab_titles(browser);
  }
  const std::string output = server.stop();
  keep_for_review(output, "focus_run.txt");
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(focused) << output;
  EXPECT_TRUE(refocused) << output;
  // Selected, the graph shows its own inspector; focused, the curve its.
  EXPECT_EQ(tabs_selected.rfind("Graph (Sample Graph),", 0), 0u) << tabs_selected;
  EXPECT_EQ(tabs_focused, "Function,Function,Data,Graphics,Segments,Stats,Derived");
  EXPECT_NE(markers_focused, "0");
  EXPECT_EQ(stats_shown, "400 0 10");
  // The line width: shown, set, undone (page and field).
  EXPECT_EQ(width_drawn, "1.5");
  EXPECT_EQ(width_field, "1.5");
  EXPECT_EQ(width_set, "3") << output;
  EXPECT_EQ(width_field_set, "3");
  EXPECT_EQ(width_undone, "1.5") << output;
  EXPECT_EQ(width_field_undone, "1.5");
  // Undone and redone with the focus in the field: drawn and shown alike.
  EXPECT_EQ(focus_kept, (std::vector<std::string>{"text_value", "text_value"}));
  EXPECT_EQ(in_field_steps, (std::vector<std::string>{"1.5 1.5", "4 4"})) << output;
  // The focus ends by a double click and by Escape.
  EXPECT_EQ(tabs_after_double_click.rfind("Graph (Sample Graph),", 0), 0u) << tabs_after_double_click;
  EXPECT_EQ(tabs_refocused.rfind("Function,", 0), 0u) << tabs_refocused;
  EXPECT_EQ(tabs_after_escape.rfind("Graph (Sample Graph),", 0), 0u) << tabs_after_escape;
  EXPECT_EQ(tabs_after_control_f.rfind("Function,", 0), 0u) << tabs_after_control_f;
  EXPECT_EQ(output.find("Need to"), std::string::npos) << output;
  expect_like_reference(curve_png, "focus_curve_inspector");
}

// The focused curve's Derived page: its two graphs (no empty untitled
// buttons), the average graph titled by its derivation ("Identity" at the
// first segment length and increment of 1) drawing the average curve, the
// range limits graph drawing its upper and lower curve through the damped
// wave's maxima and minima.
TEST(Zentrac_Web_Focus, TheDerivedPageShowsTheAverageAndRangeLimitsGraphsOfTheCurve) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_focus_derived"};
  Served_Account server(home.path(), "kim", "Kim-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook"}));
  ASSERT_TRUE(server.start());
  bool focused = false;
  std::string derived_png, titles, curves;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    ASSERT_TRUE(open_from_account(browser, "sample_graph"));
    const Screen_Point curve = on_path(browser, curve_stroke);
    ASSERT_TRUE(curve.found()) << text_of(server.run_log);
    focused = focus_and_pick(browser, curve);
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Derived"));
    browser.wait_for("document.querySelector('input[name=registration_name][value=segment_length_text_field]') !== null",
                     20);
    derived_png = screenshot(browser);
    keep_for_review(derived_png, "focus_curve_derived.png");
    // The inspector's texts, and its curves: the paths stroked in the
    // graphs' curve colours, with how many points each draws.
    titles = page_text(browser,
                       "Array.prototype.map.call(document.querySelectorAll('#HKE_Function_Editor text'), function(e) {"
                       "  return e.textContent.trim(); }).filter(function(t) { return t; }).join('|')");
    curves = page_text(browser,
                       "(function() { var out = [];"
                       "  ['#1a4dcc', '#cc1a1a', '#1a9933'].forEach(function(c) {"
                       "    var p = document.querySelectorAll('#HKE_Function_Editor path[stroke=\"' + c + '\"]');"
                       "    out.push(c + ':' + Array.prototype.map.call(p, function(e) {"
                       "      return (e.getAttribute('d').match(/-?[0-9.]+(e-?[0-9]+)?/g) || []).length / 2; }).join(',')); });"
                       "  return out.join(' '); })()");
  }
  const std::string output = server.stop();
  EXPECT_TRUE(focused) << output;
  // Both graphs titled; the page's fields titled as before.
  EXPECT_NE(titles.find("Identity"), std::string::npos) << titles;
  EXPECT_NE(titles.find("Range Limits"), std::string::npos) << titles;
  EXPECT_NE(titles.find("Segment Length"), std::string::npos) << titles;
  EXPECT_NE(titles.find("Segment Increment"), std::string::npos) << titles;
  // The average curve at length 1 is the data itself, its 400 points;
  // the upper curve joins the wave's three maxima, the lower its three
  // minima.
  EXPECT_EQ(curves, "#1a4dcc:400 #cc1a1a:3 #1a9933:3");
  EXPECT_EQ(output.find("Need to"), std::string::npos) << output;
}

}  // namespace zentrac_web_focus_test

namespace zentrac_web_focus_test {

// The inspector strip's tabs lit (green), "|" apart.
std::string lit_tabs(Web_Browser &browser) {
  return page_text(browser,
                   "Array.prototype.filter.call(document.querySelectorAll('#onboard_inspector_selectors text'), function(t) {"
                   "  var b = t.getBoundingClientRect(), e = document.elementFromPoint(b.left - 3, b.top + b.height / 2);"
                   "  return e && e.getAttribute('fill') == '#0f0'; }).map(function(t) { return t.textContent.trim(); }).join('|')");
}

// The inspector's main pop-up (its title in the strip) opened and the page
// of that title chosen in its menu; true when the menu listed it.
bool choose_page(Web_Browser &browser, const std::string &current, const std::string &page) {
  click_at(browser, text_in(browser, "#onboard_inspector_selectors", current));
  const bool listed = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                       "  function(e) { return e.textContent.trim() == '" + page + "'; })",
                                       20);
  click_at(browser, text_in(browser, "svg[id^=HKF_Menu]", page));
  return listed;
}

// The graph selected and its Legend tab chosen, then the graph focused and
// its curve picked, then the curve's Point Tags page: each inspector shows
// one tab lit, its own chosen one, and the Point Tags tabs clicked in turn
// light one at a time (the strip's new tabs were copies of the graph's lit
// last tab and stayed lit beside the chosen one).
TEST(Zentrac_Web_Focus, TabsOfTheCurvesPagesLightOneAtATimeAfterTheGraphsLegendTab) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_focus_tabs"};
  Served_Account server(home.path(), "kim", "Kim-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook"}));
  ASSERT_TRUE(server.start());
  bool opened = false, focused = false, tags_listed = false;
  std::string seen;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "sample_graph");
    const Screen_Point curve = on_path(browser, curve_stroke);
    ASSERT_TRUE(curve.found()) << text_of(server.run_log);
    click_at(browser, curve);
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Legend"));
    seen += "graph:" + lit_tabs(browser);
    focused = focus_and_pick(browser, curve);
    seen += " curve:" + lit_tabs(browser);
    tags_listed = choose_page(browser, "Function", "Point Tags");
    seen += " tags:" + lit_tabs(browser);
    for (const char *tab : {"Labels", "Values", "Colors", "Markers"}) {
      click_at(browser, text_in(browser, "#onboard_inspector_selectors", tab));
      seen += " " + std::string(tab) + ":" + lit_tabs(browser);
    }
    keep_for_review(screenshot(browser), "focus_point_tags_tabs.png");
  }
  const std::string output = server.stop();
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(focused) << output;
  EXPECT_TRUE(tags_listed);
  EXPECT_EQ(seen, "graph:Legend curve:Data tags:Markers Labels:Labels Values:Values Colors:Colors Markers:Markers")
      << output;
}

}  // namespace zentrac_web_focus_test
