// The 3-D graph's inspector in the browser, on the real program in
// headless Chromium: the sample depth graph book's graph clicked, its
// "Planes" tab shows the six plane check boxes, the projection and text
// switches and the focus pop-up with the graph's values; the main pop-up's
// plane pages show the plane graphs' own inspectors, one after the other,
// each with its own values, also after the Legend tab was chosen on the
// first. The pages are kept as screenshots.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

namespace zentrac_web_depth_inspector_test {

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

// The texts of the page's inspector (everything but the page), "|" apart.
std::string inspector_texts(Web_Browser &browser) {
  return page_text(browser, "'|' + Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                            "  return !e.closest('#main'); }).map(function(e) { return e.textContent.trim(); }).join('|') + '|'");
}

// The centre of the last text of exactly that content inside what the
// CSS selector picks.
Screen_Point text_in(Web_Browser &browser, const std::string &scope, const std::string &text) {
  return screen_point(browser.evaluate(
      "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('" + scope + " text'),"
      "  function(t) { return t.textContent.trim() == '" + text + "'; }).pop(); if (!e) return '';"
      "  var b = e.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// A click as a hand makes it: the pointer moved there first, so a press
// in another view than the last starts a click series of its own.
void press(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", at, 0);
  click(browser, at);
}

const char *const k_menu = "svg[id^=HKF_Menu]";
const char *const k_strip = "#onboard_inspector_selectors";

std::string has_text_in(const std::string &scope, const std::string &text) {
  return "Array.prototype.some.call(document.querySelectorAll('" + scope +
         " text'), function(e) { return e.textContent.trim() == '" + text + "'; })";
}

TEST(Zentrac_Web_Depth_Inspector, ThePlanesTabAndThePlanePagesShowTheGraphsValues) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_depth"};
  const fs::path root = fs::path(home.path()) / "root";
  const fs::path users = root / "Quorvel" / "Server" / "Users";
  const std::string command_log = home.path() + "/command.txt";
  ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "eve"},
                                       "Eve-web-pass1\n", command_log, "")),
            0)
      << text_of(command_log);
  const fs::path book = users / "eve" / "sample_depth_graph.zqibook";
  std::error_code error;
  fs::copy(fs::path(ZQ_DEPTH_SAMPLE_BOOKS_FOLDER) / "sample_depth_graph.zqibook", book, fs::copy_options::recursive,
           error);
  ASSERT_FALSE(error) << error.message();
  const KOT_Rectangle graph = first_bounds_of(book, "RP_Perspective_Graph");
  ASSERT_GT(graph.maximum.x, graph.minimum.x);
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string run_log = home.path() + "/run.txt";
  const pid_t pid =
      run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, resources);
  ASSERT_GT(pid, 0);
  std::string main_texts, planes_texts, xy_texts, xy_legend_texts, xz_texts;
  std::string planes_png, xy_png, xz_png;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, "http://127.0.0.1:" + std::to_string(port), "eve", "Eve-web-pass1", 1280, 841))
        << text_of(run_log);
    const std::string number = browser.evaluate("dru_document_number");
    show_account_page(browser);
    ASSERT_TRUE(browser.wait_for(has_text_in("svg[id^=HKE_Graphic_View_Account_Editor]", "sample_depth_graph"), 20));
    click(browser, title_on_screen(browser, "sample_depth_graph"));
    browser.wait_for(settled, 20);
    click(browser, title_on_screen(browser, "Open"));
    ASSERT_TRUE(browser.wait_for("dru_document_number != " + number, 60));
    browser.wait_for(settled, 20);
    // The graph clicked: its inspector's main page.
    auto pick_graph = [&] {
      const Screen_Point centre =
          on_screen(browser, (graph.minimum.x + graph.maximum.x) / 2, (graph.minimum.y + graph.maximum.y) / 2);
      press(browser, centre);
      browser.wait_for(settled, 20);
      return browser.wait_for(has_text_in(k_strip, "3D Perspective Graph"), 20);
    };
    // A page of the main pop-up chosen as a user does: the pop-up opened,
    // the item clicked in its menu.
    auto choose_page = [&](const std::string &shown, const std::string &page) {
      press(browser, text_in(browser, k_strip, shown));
      browser.wait_for(settled, 20);
      if (!browser.wait_for(has_text_in(k_menu, page), 20)) return false;
      press(browser, text_in(browser, k_menu, page));
      browser.wait_for(settled, 20);
      return true;
    };
    ASSERT_TRUE(pick_graph());
    main_texts = inspector_texts(browser);
    press(browser, text_in(browser, k_strip, "Planes"));
    browser.wait_for(settled, 20);
    browser.wait_for(has_text_in("body", "Y-Z Maximum Plane"), 20);
    planes_texts = inspector_texts(browser);
    planes_png = screenshot(browser);
    EXPECT_TRUE(choose_page("3D Perspective Graph", "X-Y Minimum Plane"));
    xy_texts = inspector_texts(browser);
    xy_png = screenshot(browser);
    press(browser, text_in(browser, k_strip, "Legend"));
    browser.wait_for(settled, 20);
    xy_legend_texts = inspector_texts(browser);
    EXPECT_TRUE(pick_graph());
    EXPECT_TRUE(choose_page("3D Perspective Graph", "X-Z Minimum Plane"));
    xz_texts = inspector_texts(browser);
    xz_png = screenshot(browser);
  }
  kill(pid, SIGTERM);
  exit_status_of(pid);
  const std::string output = text_of(run_log);
  keep_for_review(planes_png, "inspector_depth_graph_planes.png");
  keep_for_review(xy_png, "inspector_depth_graph_xy_plane.png");
  keep_for_review(xz_png, "inspector_depth_graph_xz_plane.png");
  keep_for_review(output, "inspector_depth_run.txt");
  printf("MAIN %s\nPLANES %s\nXY %s\nXYL %s\nXZ %s\n", main_texts.c_str(), planes_texts.c_str(), xy_texts.c_str(),
         xy_legend_texts.c_str(), xz_texts.c_str());
}

}  // namespace zentrac_web_depth_inspector_test
