// Inspector pages in the browser, on the real program in headless
// Chromium: the sample graph book's graph clicked, its "Legend" tab shows
// the legend's type, order, layer and descriptions, and Control-3 brings
// its "Label Map" page with the x axis's label map; the sample table
// book's table clicked, its inspector shows the store type and example
// data pop-ups with their values; the sample charts book's pie chart
// group clicked, its inspector shows the group's title, order and members'
// stroke. The pages are kept as screenshots.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "engine/kinds/hk_graphic_list.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

namespace zentrac_web_inspector_shots_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The bounds (page units) of the first graphic of the class on the first
// page of the book; empty when there is none.
KOT_Rectangle first_bounds_of(const fs::path &path, const char *class_name) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  ZQ_Ref<HK_Graphic_Document> document(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  if (document) document->KOTN_show_page(1);
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  auto *view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  HK_Graphic_List *graphics = page ? HK_graphic_list_of(page->get_KOT_active_layer()) : nullptr;
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    if (std::string(graphic->get_KOF_class()->name) == class_name && graphic->bounds_part)
      return graphic->bounds_part->bounds.graphic;
  }
  return KOT_Rectangle{};
}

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
// by the fraction given, at mid-height), and, when
// given, the inspector's tab of the title clicked; what the page shows.
Shown inspect(Web_Browser &browser, const fs::path &book, const char *class_name, const std::string &tab,
              const std::string &wait_title, double across = 0.02) {
  Shown shown;
  const std::string number = browser.evaluate("dru_document_number");
  show_account_page(browser);
  const std::string name = book.stem().string();
  if (!browser.wait_for(std::string(
                            "Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_Graphic_View_Account_Editor] "
                            "text'), function(e) { return e.textContent.trim() == '") +
                            name + "'; })",
                        20))
    return shown;
  click(browser, title_on_screen(browser, name));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  if (!browser.wait_for("dru_document_number != " + number, 60)) return shown;
  browser.wait_for(settled, 20);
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

TEST(Zentrac_Web_Inspector_Shots, TheGraphsLegendTabAndTheDataTablesInspectorShowTheirValues) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_shots"};
  const fs::path root = fs::path(home.path()) / "root";
  const fs::path users = root / "Quorvel" / "Server" / "Users";
  const std::string command_log = home.path() + "/command.txt";
  ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "eve"},
                                       "Eve-web-pass1\n", command_log, "")),
            0)
      << text_of(command_log);
  std::error_code error;
  for (const char *name : {"sample_graph.zqibook", "sample_table.zqibook", "sample_charts.zqibook"})
    fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / name, users / "eve" / name, fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string run_log = home.path() + "/run.txt";
  const pid_t pid =
      run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, resources);
  ASSERT_GT(pid, 0);
  Shown legend, label_map, auto_scaler, table, group;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, "http://127.0.0.1:" + std::to_string(port), "eve", "Eve-web-pass1", 1280, 841))
        << text_of(run_log);
    legend = inspect(browser, users / "eve" / "sample_graph.zqibook", "HK_Single_Coordinate_Graph", "Legend",
                     "Legend Type");
    label_map = graph_page(browser, users / "eve" / "sample_graph.zqibook", "3", 51, "Digit3", "Label Map Type");
    auto_scaler = graph_page(browser, users / "eve" / "sample_graph.zqibook", "4", 52, "Digit4", "Autoscale Type");
    table = inspect(browser, users / "eve" / "sample_table.zqibook", "HK_Data_Table", "", "Table Data Type");
    group = inspect(browser, users / "eve" / "sample_charts.zqibook", "HK_Group", "", "Main Title", 0.5);
  }
  kill(pid, SIGTERM);
  exit_status_of(pid);
  const std::string output = text_of(run_log);
  keep_for_review(legend.png, "inspector_graph_legend_tab.png");
  keep_for_review(label_map.png, "inspector_graph_label_map.png");
  keep_for_review(auto_scaler.png, "inspector_graph_auto_scaler.png");
  keep_for_review(table.png, "inspector_data_table.png");
  keep_for_review(group.png, "inspector_chart_group.png");
  keep_for_review(output, "inspector_shots_run.txt");

  // The Legend tab: its rows titled, its pop-ups and check box showing
  // the preview legend's type, order and layer.
  for (const char *text : {"|Legend Type|", "|Paint Kind Symbols|", "|Does Reverse Entries|", "|Layer|",
                           "|Data Foreground Layer|"})
    EXPECT_NE(legend.texts.find(text), std::string::npos) << text << "\n" << legend.texts.substr(0, 2000);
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
  for (const char *text : {"|Table Data Type|", "|Spreadsheet Store|", "|Preconfigured Type|", "|Empty|"})
    EXPECT_NE(table.texts.find(text), std::string::npos) << text << "\n" << table.texts.substr(0, 2000);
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
}

}  // namespace zentrac_web_inspector_shots_test
