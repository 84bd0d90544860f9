// Inspector pages that show what they edit, on the real program in
// headless Chromium: in the sample graph book a click on a row of the
// graph's Legend tab opens the cell's editor over it, a description typed
// there and entered is the curve's and the legend preview draws it; the
// focused graph's curve shows its Arranger page
// with the table and column pop-ups and their values, its Point Tags
// page's Markers tab with the gallery of markers the build wrote (no
// "does not exist!" in the program's log), and its Network tab's
// Connection page says in its edit view that no connection graphic is
// set. The pages are kept as screenshots.
#include "zentrac_browser_support.h"

#include "web_book_support.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_linear_autoscaler.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_assembler.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zentrac_web_inspector_content_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The texts of the inspector's page views, each between bars.
std::string inspector_texts(Web_Browser &browser) {
  return "|" + page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                                  "  function(e) { return e.textContent.trim(); }).join('|')") + "|";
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

// The paths drawn inside the frame under the title text of the inspector
// (between its title and the text below it), narrower than the frame.
int drawn_under(Web_Browser &browser, const std::string &title, const std::string &below) {
  return std::atoi(browser.evaluate(
      "(function() { var texts = Array.prototype.slice.call(document.querySelectorAll('svg[id^=HKE_] text'));"
      "  var top = texts.filter(function(e) { return e.textContent.trim() == '" + title + "'; })[0];"
      "  var bottom = texts.filter(function(e) { return e.textContent.trim() == '" + below + "'; })[0];"
      "  if (!top || !bottom) return -1; var svg = top.closest('svg');"
      "  var y0 = top.getBoundingClientRect().bottom, y1 = bottom.getBoundingClientRect().top;"
      "  return Array.prototype.filter.call(svg.querySelectorAll('path'), function(p) {"
      "    var b = p.getBoundingClientRect(), y = b.top + b.height / 2;"
      "    return y > y0 && y < y1 && b.width > 4 && b.width < 100 && b.height > 4; }).length; })()").c_str());
}

// The stroke of the sample graph book's damped wave, and the title its
// inspector has once the Legend tab has described it.
const std::string curve_stroke = "#cc1a1a";
const std::string curve_title = "Function (Damped Wave),Function,";

TEST(Zentrac_Web_Inspector_Content, LegendArrangerMarkersAndConnectionPagesShowWhatTheyEdit) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_content"};
  Served_Account server(home.path(), "lea", "Lea-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook"}));
  ASSERT_TRUE(server.start());
  bool opened = false, arranger_listed = false, tags_listed = false, network_listed = false;
  bool legend_tab = false, editor_shown = false, drawn = false;
  std::string editor_text, legend_texts, arranger_texts, markers_texts, connection_texts, tabs_focused;
  int markers_drawn = -1;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "sample_graph");
    const Screen_Point curve = on_path(browser, curve_stroke);
    ASSERT_TRUE(curve.found()) << text_of(server.run_log);

    // ---- The graph's Legend tab: the curve's description typed into the
    // table's first row and entered; the preview draws it.
    click_at(browser, curve);
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Legend"));
    legend_tab = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                                  "  function(e) { return e.textContent.trim() == 'Legend Type'; })", 20);
    // The table's row (below its "Descriptions" title; the preview above
    // draws the same text).
    const Screen_Point cell = screen_point(browser.evaluate(
        "(function() { var texts = Array.prototype.slice.call(document.querySelectorAll('svg[id^=HKE_] text'));"
        "  var title = texts.filter(function(e) { return e.textContent.trim() == 'Descriptions'; })[0];"
        "  if (!title) return ''; var top = title.getBoundingClientRect().bottom;"
        "  var row = texts.filter(function(e) { return e.textContent.trim() == 'Data 1' &&"
        "    e.getBoundingClientRect().top > top; })[0]; if (!row) return '';"
        "  var b = row.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    ASSERT_TRUE(cell.found()) << inspector_texts(browser);
    // A click on the row opens the cell's editor over it, its field
    // holding the description.
    click_at(browser, cell);
    const std::string field = "document.querySelector('svg[id^=HKDN_Table_Data_Cell_Edit_UI] input[name=text_value]')";
    editor_shown = browser.wait_for(field + " !== null", 20);
    editor_text = page_text(browser, "(function() { var f = " + field + "; return f ? f.value : ''; })()");
    keep_for_review(screenshot(browser), "content_legend_editing.png");
    // The user clicks into the field, replaces its text and presses Enter.
    const Screen_Point at = screen_point(browser.evaluate(
        "(function() { var f = " + field + "; if (!f) return ''; var b = f.getBoundingClientRect();"
        "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
    click(browser, at);
    browser.wait_for(settled, 20);
    browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
    browser.call("Input.insertText", "{\"text\":\"Damped Wave\"}");
    key(browser, "Enter", 13);
    browser.wait_for(settled, 20);
    drawn = browser.wait_for("Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                             "  function(e) { return e.textContent.trim() == 'Damped Wave'; }).length >= 2", 20);
    legend_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_legend_described.png");

    // ---- The curve of the focused graph: its Arranger, Point Tags and
    // Network pages.
    // (The inspector's title names the curve by the description given it.)
    for (int attempt = 0; attempt < 3 && tabs_focused.rfind(curve_title, 0) != 0; ++attempt) {
      double_click(browser, curve);
      click_at(browser, curve);
      tabs_focused = tab_titles(browser);
    }
    arranger_listed = choose_page(browser, "Function", "Arranger");
    browser.wait_for("document.querySelector('svg[id^=HKE_Polygon_Arranger_Editor]') !== null", 20);
    arranger_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_arranger.png");
    tags_listed = choose_page(browser, "Arranger", "Point Tags");
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'Premade Subgraphics'; })", 20);
    markers_texts = inspector_texts(browser);
    markers_drawn = drawn_under(browser, "Premade Subgraphics", "Apply Subgraphic");
    keep_for_review(screenshot(browser), "content_markers.png");
    network_listed = choose_page(browser, "Point Tags", "Network");
    click_at(browser, text_in(browser, "#onboard_inspector_selectors", "Connection"));
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'No Connection Graphic'; })", 20);
    connection_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_connection.png");
  }
  const std::string output = server.stop();
  keep_for_review(output, "content_run.txt");
  EXPECT_TRUE(opened) << output;
  // The description: edited in its cell's editor and drawn, in the table
  // and in the legend preview.
  EXPECT_TRUE(legend_tab);
  EXPECT_TRUE(editor_shown) << legend_texts;
  EXPECT_EQ(editor_text, "Data 1");
  EXPECT_TRUE(drawn) << legend_texts;
  // The Arranger page: the table pop-up and the column pop-ups with their
  // values for a curve that reads no table.
  EXPECT_EQ(tabs_focused.rfind(curve_title, 0), 0u) << tabs_focused;
  EXPECT_TRUE(arranger_listed);
  for (const char *text : {"|Not Associated With A Spreadsheet|", "|X Column Index|", "|Y Column Index|", "|N/A|"})
    EXPECT_NE(arranger_texts.find(text), std::string::npos) << text << "\n" << arranger_texts.substr(0, 1500);
  // The Markers tab: the gallery's premade markers drawn, its page
  // buttons there; no gallery missing from the build.
  EXPECT_TRUE(tags_listed);
  EXPECT_NE(markers_texts.find("|Edit View|"), std::string::npos) << markers_texts.substr(0, 1500);
  EXPECT_GE(markers_drawn, 6) << markers_texts.substr(0, 1500);
  EXPECT_EQ(output.find("does not exist!"), std::string::npos) << output;
  // The Connection page says that the curve has no connection graphic.
  EXPECT_TRUE(network_listed);
  EXPECT_NE(connection_texts.find("|No Connection Graphic|"), std::string::npos) << connection_texts.substr(0, 1500);
}

}  // namespace zentrac_web_inspector_content_test

namespace zentrac_web_inspector_content_test {

// The menu's item titles, each between bars.
std::string menu_texts(Web_Browser &browser) {
  return "|" + page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                  "  function(e) { return e.textContent.trim(); }).join('|')") + "|";
}

// In the sample charts book the column chart's bars, picked in the
// focused graph, show the bar chart arranger's Arrange page; its label
// type pop-up shows the chart's label type and opens on the three types.
TEST(Zentrac_Web_Inspector_Content, TheBarChartsLabelTypePopUpListsItsItems) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_bars"};
  Served_Account server(home.path(), "bo", "Bo-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_charts.zqibook"}));
  ASSERT_TRUE(server.start());
  bool opened = false, arranger_listed = false, menu_open = false;
  std::string tabs_picked, page_texts, items;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "sample_charts");
    // A bar of the column chart (the lower right graph): the tallest of
    // the paths filled in the bars' blue.
    const Screen_Point bar = screen_point(browser.evaluate(
        "(function() { var best = null; Array.prototype.forEach.call(document.querySelectorAll('#main path'), function(p) {"
        "  var f = (p.getAttribute('fill') || '').toLowerCase(); if (f.indexOf('#47a') != 0) return;"
        "  var b = p.getBoundingClientRect(); if (!best || b.height > best.height) best = b; });"
        "  return best ? Math.round(best.left + best.width / 2) + ' ' + Math.round(best.top + best.height / 2) : ''; })()"));
    ASSERT_TRUE(bar.found()) << text_of(server.run_log);
    // Focused by a double click, the graph's press on the bar picks the
    // chart.
    for (int attempt = 0; attempt < 3 && tabs_picked.find("Arranger") == std::string::npos; ++attempt) {
      double_click(browser, bar);
      click_at(browser, bar);
      tabs_picked = tab_titles(browser);
      const std::string current = tabs_picked.substr(0, tabs_picked.find(','));
      if (!current.empty() && current.find("Arranger") == std::string::npos)
        arranger_listed = choose_page(browser, "Group", "Arranger");
      tabs_picked = tab_titles(browser);
    }
    browser.wait_for("document.querySelector('svg[id^=HKE_Bar_Chart_Arranger_Editor]') !== null", 20);
    page_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_bar_arranger.png");
    click_at(browser, text_in(browser, "svg[id^=HKE_Bar_Chart_Arranger_Editor]", "Row Number"));
    menu_open = browser.wait_for("document.querySelector('svg[id^=HKF_Menu]') !== null", 20);
    items = menu_texts(browser);
    keep_for_review(screenshot(browser), "content_bar_label_types.png");
  }
  const std::string output = server.stop();
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(arranger_listed) << tabs_picked;
  // The page: the chart's table, its label type (row numbers) and chart
  // type shown.
  for (const char *text : {"|Sales|", "|Row Number|", "|Column Chart|"})
    EXPECT_NE(page_texts.find(text), std::string::npos) << text << "\n" << page_texts.substr(0, 1500);
  // The pop-up's menu: the three label types.
  EXPECT_TRUE(menu_open);
  for (const char *text : {"|Label Text|", "|Row Number|", "|Value|"})
    EXPECT_NE(items.find(text), std::string::npos) << text << "\n" << items;
}

}  // namespace zentrac_web_inspector_content_test

namespace zentrac_web_inspector_content_test {

// In the sample charts book the pie's legend, picked in the focused
// group, shows its own Arranger page: the table it lists and its label
// column, its symbols, corner, entry order and editor restriction, each
// titled and showing the legend's value.
TEST(Zentrac_Web_Inspector_Content, TheLegendsArrangerPageShowsItsTitledValues) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_legend_arranger"};
  Served_Account server(home.path(), "bo", "Bo-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_charts.zqibook"}));
  ASSERT_TRUE(server.start());
  bool opened = false, arranger_listed = false;
  std::string tabs_picked, page_texts;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "sample_charts");
    // The legend's entry "South" (the page's last text of it: the legend
    // is drawn after the table and the charts).
    const Screen_Point entry = text_in(browser, "#main", "South");
    ASSERT_TRUE(entry.found()) << text_of(server.run_log);
    for (int attempt = 0; attempt < 3 && tabs_picked.rfind("Group (),Group", 0) != 0; ++attempt) {
      double_click(browser, entry);
      click_at(browser, entry);
      tabs_picked = tab_titles(browser);
    }
    arranger_listed = choose_page(browser, "Group", "Arranger");
    browser.wait_for("document.querySelector('svg[id^=HKE_Primary_Legend_Arranger_Editor] text') !== null", 20);
    // Each text of the page with the text to its right on the same row
    // ("Title=Value"; a text alone in its row stands by itself).
    page_texts = "|" + page_text(browser,
        "(function() { var t = Array.prototype.slice.call("
        "  document.querySelectorAll('svg[id^=HKE_Primary_Legend_Arranger_Editor] text')).map(function(e) {"
        "    var b = e.getBoundingClientRect(); return {s: e.textContent.trim(), x: b.left, y: b.top + b.height / 2}; })"
        "  .filter(function(e) { return e.s; });"
        "  return t.filter(function(a) { return !t.some(function(b) { return b !== a && Math.abs(b.y - a.y) < 5 && b.x < a.x; }); })"
        "    .sort(function(a, b) { return a.y - b.y; }).map(function(a) {"
        "      var right = t.filter(function(b) { return b !== a && Math.abs(b.y - a.y) < 5 && b.x > a.x; });"
        "      return a.s + (right.length ? '=' + right.map(function(b) { return b.s; }).join(' ') : ''); }).join('|'); })()") + "|";
    keep_for_review(screenshot(browser), "content_legend_arranger.png");
  }
  const std::string output = server.stop();
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(arranger_listed) << tabs_picked;
  // Each row's title, then the value it shows: the table "Sales" and its
  // column "Region", circles at the upper right corner, in table order,
  // every entry graphic reached.
  EXPECT_EQ(page_texts,
            "|Table Name=Sales|Label Column Index=1 : Region|Legend Type=Circles|Position Type=Upper Right|"
            "Does Reverse Entries|Editor Restriction Type=All|");
  EXPECT_EQ(output.find("does not exist"), std::string::npos) << output;
}

// A book of one mixed N-Y graph: its first y axis scales from a fixed
// minimum of -7.5, its second has no autoscaler.
bool write_ny_book(const fs::path &path) {
  HK_ensure_font_pool();
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(612, 792));
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  ZQ_Ref<HK_Multiple_Coordinate_Graph_Assembler> assembler((new HK_Multiple_Coordinate_Graph_Assembler)->KOF_init());
  auto *graph = layer ? dynamic_cast<HK_Multiple_Coordinate_Graph *>(assembler->HK_assemble_linear_graph_parent(2, layer))
                      : nullptr;
  bool made = false;
  if (graph && graph->get_HK_y_axes() && graph->get_HK_y_axes()->length >= 2) {
    graph->source_part->HK_set_frame({{100, 300}, {500, 650}});
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    index->HK_register_graphic(graph);
    HK_Axis_Draw *first = HK_axis_draw_of(graph->get_HK_y_axes()->elements[0]);
    HK_Axis_Draw *second = HK_axis_draw_of(graph->get_HK_y_axes()->elements[1]);
    if (auto *scaler = first ? dynamic_cast<HK_Linear_Axis_Autoscaler *>(first->get_HK_axis_autoscaler()) : nullptr) {
      scaler->set_HK_fixed_minimum(-7.5);
      if (HK_Axis_Autoscaler *dropped = second ? second->get_HK_axis_autoscaler() : nullptr) {
        second->set_HK_axis_autoscaler(nullptr);
        dropped->KOF_release();
        made = true;
      }
    }
    graph->draw_part->HK_pull_source_data();
  }
  ZQ_Ref<KOF_String> book(KOF_new_string(path.string()));
  if (made) {
    document->KOTN_mark_all_pages_changed(0);
    document->KOTN_mark_changed();
    made = document->KOTN_write_document_to(book.get()) != 0;
  }
  KOT_set_run_mode(saved_mode);
  return made;
}

// The values and states of the page's fields of the registration ('|'
// between them, "value:enabled").
std::string fields_named(Web_Browser &browser, const std::string &registration) {
  return page_text(browser,
                   "Array.prototype.map.call(document.querySelectorAll('input[name=registration_name][value=" +
                       registration + "]'), function(r) { var f = r.form && r.form.querySelector('input[name=text_value]');"
                       "  return f ? f.value + ':' + (f.disabled ? 'off' : 'on') : '?'; }).join('|')");
}

// The mixed N-Y graph's Auto Scaler page: the first y axis's fixed minimum
// shown; the second y axis, which has no autoscaler, chosen in the y axis
// pop-up: the fields show nothing of the first and take no typing.
TEST(Zentrac_Web_Inspector_Content, AnAxisWithoutAnAutoscalerLeavesTheAutoscalerControlsUnbound) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_ny"};
  Served_Account server(home.path(), "ny", "Ny-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(write_ny_book(server.folder / "ny_graph.zqibook"));
  ASSERT_TRUE(server.start());
  bool opened = false, listed = false, menu_open = false;
  std::string tabs, first_axis, second_axis, page_texts;
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port));
    opened = open_from_account(browser, "ny_graph");
    click_at(browser, on_screen(browser, 104, 475));
    tabs = tab_titles(browser);
    listed = choose_page(browser, tabs.substr(tabs.find(',') + 1, tabs.find(',', tabs.find(',') + 1) - tabs.find(',') - 1),
                         "Auto Scaler");
    browser.wait_for("document.querySelector('input[name=registration_name][value=fixed_minimum_text_field]') !== null", 20);
    first_axis = fields_named(browser, "fixed_minimum_text_field");
    page_texts = inspector_texts(browser);
    keep_for_review(screenshot(browser), "content_ny_first.png");
    // The y axis pop-up, low on the page, brought into view and opened.
    browser.evaluate("(function() { var t = Array.prototype.filter.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'Y Axis #1'; })[0];"
                     "  if (t) t.scrollIntoView({block: 'center'}); return 1; })()");
    browser.wait_for(settled, 20);
    click_at(browser, text_in(browser, "svg[id^=HKE_]", "Y Axis #1"));
    menu_open = browser.wait_for("document.querySelector('svg[id^=HKF_Menu]') !== null", 20);
    click_at(browser, text_in(browser, "svg[id^=HKF_Menu]", "Y Axis #2"));
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_] text'),"
                     "  function(e) { return e.textContent.trim() == 'Y Axis #2'; })", 20);
    second_axis = fields_named(browser, "fixed_minimum_text_field");
    keep_for_review(screenshot(browser), "content_ny_second.png");
  }
  const std::string output = server.stop();
  EXPECT_TRUE(opened) << output;
  EXPECT_TRUE(listed) << tabs;
  EXPECT_NE(first_axis.find("-7.5:on"), std::string::npos) << first_axis << "\n" << page_texts.substr(0, 1500);
  EXPECT_TRUE(menu_open) << page_texts.substr(0, 2500);
  EXPECT_EQ(second_axis.find("-7.5"), std::string::npos) << second_axis;
  EXPECT_NE(second_axis.find(":off"), std::string::npos) << second_axis;
}

}  // namespace zentrac_web_inspector_content_test
