// Inspector pages in the browser, on the real program in headless
// Chromium: the sample graph book's graph clicked, its "Legend" tab shows
// the legend's type, order, layer and descriptions, and Control-3 brings
// its "Label Map" page with the x axis's label map; the sample table
// book's table clicked, its inspector shows the store type, example data,
// operations and z column pop-ups with their values on their rows and
// their menus' items, and Control-2 brings its alignment page; the sample
// charts book's pie chart group clicked, its inspector shows the group's
// title, order and members' stroke. The pages are kept as screenshots.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "engine/kinds/hk_graphic_list.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zentrac_web_inspector_shots_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

std::string texts_of_page(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('text'), function(e) {"
                            "  return e.textContent.trim(); }).join('|')");
}

// The value of the inspector's text field nearest right of the title.
const char *const k_has_title = "Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                "  return e.textContent.trim() == '";

struct Shown {
  std::string png, texts;
};

// The book (a copy of the one the build wrote) opened from the account
// page, the graphic of the class clicked near its left edge (or across it
// by the fraction given, at mid-height), and, when given, the inspector's
// tab of the title clicked; what the page shows.
Shown inspect(Web_Browser &browser, const fs::path &book, const char *class_name, const std::string &tab,
              const std::string &wait_title, double across = 0.02) {
  Shown shown;
  if (!open_from_account(browser, book.stem().string())) return shown;
  const KOT_Rectangle r = first_bounds_of(book, class_name);
  click(browser, on_screen(browser, r.minimum.x + across * (r.maximum.x - r.minimum.x), (r.minimum.y + r.maximum.y) / 2));
  browser.wait_for(settled, 20);
  if (!tab.empty()) {
    browser.wait_for(std::string(k_has_title) + tab + "'; })", 20);
    click(browser, title_on_screen(browser, tab));
    browser.wait_for(settled, 20);
  }
  browser.wait_for(std::string(k_has_title) + wait_title + "'; })", 20);
  shown.png = screenshot(browser);
  shown.texts = texts_of_page(browser);
  return shown;
}

// The graph of the open book clicked again near its left edge (which gives
// the page the keys), then Control and the digit of one of the
// inspector's pages (3 the graph's "Label Map", 4 its "Auto Scaler"); what
// the page shows.
Shown graph_page(Web_Browser &browser, const fs::path &book, const char *digit, int code, const char *code_name,
                 const std::string &wait_title) {
  Shown shown;
  const KOT_Rectangle r = first_bounds_of(book, "HK_Single_Coordinate_Graph");
  click(browser, on_screen(browser, r.minimum.x + 0.02 * (r.maximum.x - r.minimum.x), (r.minimum.y + r.maximum.y) / 2));
  browser.wait_for(settled, 20);
  key(browser, digit, code, 2, code_name);
  browser.wait_for(settled, 20);
  browser.wait_for(std::string(k_has_title) + wait_title + "'; })", 20);
  shown.png = screenshot(browser);
  shown.texts = texts_of_page(browser);
  return shown;
}

// The text shown on the row of the title, right of it (a pop-up's bezel
// or a field), and where it lies; empty when the row shows nothing there.
struct Beside {
  std::string text;
  Screen_Point at;
};
Beside beside(Web_Browser &browser, const std::string &title) {
  const std::string find =
      "(function() { var all = Array.prototype.slice.call(document.querySelectorAll('text'));"
      "  var t = all.filter(function(e) { return e.textContent.trim() == '" + title + "'; })[0]; if (!t) return null;"
      "  var b = t.getBoundingClientRect(), y = b.top + b.height / 2;"
      "  return all.filter(function(e) { var r = e.getBoundingClientRect();"
      "    return r.left > b.right && Math.abs(r.top + r.height / 2 - y) < 6 && e.textContent.trim() != ''; })[0]; })()";
  Beside shown;
  shown.text = page_text(browser, "(function() { var e = " + find + "; return e ? e.textContent.trim() : ''; })()");
  shown.at = screen_point(browser.evaluate("(function() { var e = " + find + "; if (!e) return '';"
                                           "  var r = e.getBoundingClientRect();"
                                           "  return Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2); })()"));
  return shown;
}

// The items of the menu a click on the point opens ("|"-joined between
// bars, empty when no menu opens); Escape closes the menu again.
std::string menu_at(Web_Browser &browser, Screen_Point at) {
  if (!at.found()) return "";
  click(browser, at);
  browser.wait_for(settled, 20);
  const std::string open = "document.querySelector('svg[id^=HKF_Menu] text') !== null";
  if (!browser.wait_for(open, 20)) return "";
  const std::string items = page_text(browser, "Array.prototype.map.call(document.querySelectorAll('svg[id^=HKF_Menu] text'),"
                                               "  function(e) { return e.textContent.trim(); }).join('|')");
  key(browser, "Escape", 27);
  browser.wait_for(settled, 20);
  browser.wait_for("!(" + open + ")", 20);
  return "|" + items + "|";
}

TEST(Zentrac_Web_Inspector_Shots, TheGraphsLegendTabAndTheDataTablesInspectorShowTheirValues) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_shots"};
  Served_Account server(home.path(), "eve", "Eve-web-pass1");
  ASSERT_TRUE(server.add_account());
  ASSERT_TRUE(
      server.copy_books(ZQ_SAMPLE_BOOKS_FOLDER, {"sample_graph.zqibook", "sample_table.zqibook", "sample_charts.zqibook"}));
  ASSERT_TRUE(server.start());
  Shown legend, label_map, auto_scaler, table, alignment, group;
  std::string metrics_texts;
  // On the table's Spreadsheet page: what the rows of these titles show,
  // and the menus their pop-ups open.
  const char *const rows[] = {"Table Data Type", "Preconfigured Type", "Column Operation", "Formatter Operation",
                              "Representation Operation", "Z Column Index"};
  std::string shown_beside[6], menus[3];
  if (const uint16_t port = server.wait_serving()) {
    Web_Browser browser;
    ASSERT_TRUE(server.log_in(browser, port, 1280, 841));
    legend = inspect(browser, server.folder / "sample_graph.zqibook", "HK_Single_Coordinate_Graph", "Legend",
                     "Legend Type");
    // The graph's Metrics tab: its axis values, and no subtype pop-up (the
    // graph offers no other kind to switch to). The pointer moves onto the
    // tab before the click, as a user's does.
    const Screen_Point metrics = title_on_screen(browser, "Metrics");
    mouse(browser, "mouseMoved", metrics, 0);
    click(browser, metrics);
    browser.wait_for(settled, 20);
    browser.wait_for(std::string(k_has_title) + "Tick Increment'; })", 20);
    metrics_texts = texts_of_page(browser);
    label_map = graph_page(browser, server.folder / "sample_graph.zqibook", "3", 51, "Digit3", "Label Map Type");
    auto_scaler = graph_page(browser, server.folder / "sample_graph.zqibook", "4", 52, "Digit4", "Autoscale Type");
    table = inspect(browser, server.folder / "sample_table.zqibook", "HK_Data_Table", "", "Table Data Type");
    Screen_Point at[6];
    for (int i = 0; i < 6; ++i) {
      const Beside b = beside(browser, rows[i]);
      shown_beside[i] = b.text;
      at[i] = b.at;
    }
    for (int i = 0; i < 3; ++i) menus[i] = menu_at(browser, at[i]);
    // Control-2 brings the inspector's second page, the alignment tool.
    key(browser, "2", 50, 2, "Digit2");
    browser.wait_for(settled, 20);
    browser.wait_for(std::string(k_has_title) + "Number Of Rows'; })", 20);
    alignment.png = screenshot(browser);
    alignment.texts = texts_of_page(browser);
    group = inspect(browser, server.folder / "sample_charts.zqibook", "HK_Group", "", "Main Title", 0.5);
  }
  const std::string output = server.stop();
  keep_for_review(legend.png, "inspector_graph_legend_tab.png");
  keep_for_review(label_map.png, "inspector_graph_label_map.png");
  keep_for_review(auto_scaler.png, "inspector_graph_auto_scaler.png");
  keep_for_review(table.png, "inspector_data_table.png");
  keep_for_review(group.png, "inspector_chart_group.png");
  keep_for_review(alignment.png, "inspector_data_table_alignment.png");
  keep_for_review(output, "inspector_shots_run.txt");

  // The Legend tab: its rows titled, its pop-ups and check box showing
  // the preview legend's type, order and layer.
  for (const char *text : {"|Legend Type|", "|Paint Kind Symbols|", "|Does Reverse Entries|", "|Layer|",
                           "|Data Foreground Layer|"})
    EXPECT_NE(legend.texts.find(text), std::string::npos) << text << "\n" << legend.texts.substr(0, 2000);
  EXPECT_NE(metrics_texts.find("|Tick Increment|"), std::string::npos) << metrics_texts.substr(0, 2000);
  EXPECT_EQ(metrics_texts.find("|Subtype|"), std::string::npos) << metrics_texts.substr(0, 2000);
  // The Label Map page: the axis pop-up and the x axis's label map (its
  // type, scale and offset, the date unit its format would use).
  for (const char *text : {"|X Axis|", "|Label Map Type|", "|Tick Value|", "|Scale|", "|1|", "|Offset|", "|0|",
                           "|Date Increment Unit Type|", "|Months|"})
    EXPECT_NE(label_map.texts.find(text), std::string::npos) << text << "\n" << label_map.texts.substr(0, 2000);
  // The Auto Scaler page: each axis's autoscaler under its heading, its
  // mode, alignments and limits.
  for (const char *text : {"|Update Graph|", "|X Axis Autoscale|", "|Y Axis Autoscale|", "|Autoscale Type|",
                           "|Rounded Data Range|", "|Tick Value|", "|Free|", "|Does Update Tick|"})
    EXPECT_NE(auto_scaler.texts.find(text), std::string::npos) << text << "\n" << auto_scaler.texts.substr(0, 3000);
  // The data table's inspector: the store type and example data pop-ups
  // show their values.
  for (const char *text : {"|Table Data Type|", "|Spreadsheet Store|", "|Preconfigured Type|", "|Empty|", "|Table|"})
    EXPECT_NE(table.texts.find(text), std::string::npos) << text << "\n" << table.texts.substr(0, 2000);
  // The inspector names the table's kind, not the group it is made of.
  EXPECT_EQ(table.texts.find("|Group|"), std::string::npos) << table.texts.substr(0, 2000);
  // Each pop-up shows its value on its own row, the pull-downs of actions
  // their titles, the z column (no perspective graph beside) "None".
  const char *const values[] = {"Spreadsheet Store", "Empty", "Operations", "Operations", "Operations", "None"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown_beside[i], values[i]) << rows[i];
  // Their menus: the two store kinds, the three example data, the title
  // and the sorts of the current (text) column.
  for (const char *item : {"|No Store|", "|Spreadsheet Store|"}) EXPECT_NE(menus[0].find(item), std::string::npos) << menus[0];
  for (const char *item : {"|Empty|", "|Reference Data|", "|Function Data|"})
    EXPECT_NE(menus[1].find(item), std::string::npos) << menus[1];
  EXPECT_NE(menus[2].find(" Ascending|"), std::string::npos) << menus[2];
  EXPECT_NE(menus[2].find(" Descending|"), std::string::npos) << menus[2];
  // The Alignment page is the alignment tool with the table's layout.
  for (const char *text : {"|Alignment Type|", "|Grid By Columns|", "|Number Of Rows|", "|Number Of Columns|",
                           "|Fillin Type|", "|Align|"})
    EXPECT_NE(alignment.texts.find(text), std::string::npos) << text << "\n" << alignment.texts.substr(0, 2000);
  // The pie chart's group: its title, member order and count, and its
  // members' stroke.
  for (const char *text : {"|Main Title|", "|Natural Order|", "graphics in group|", "|Does Auto Resize Graphics|",
                           "|Ungroup|", "|Stroke Width|"})
    EXPECT_NE(group.texts.find(text), std::string::npos) << text << "\n" << group.texts.substr(0, 3000);
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
  // The pages as they were looked at.
  expect_like_reference(legend.png, "inspector_graph_legend_tab");
  expect_like_reference(label_map.png, "inspector_graph_label_map");
  expect_like_reference(table.png, "inspector_data_table");
  expect_like_reference(alignment.png, "inspector_data_table_alignment");
}

}  // namespace zentrac_web_inspector_shots_test
