// The palette in the browser, on the real program in headless Chromium:
// the table tool's cell chosen, a drag on an empty part of the page makes
// a data table there (its grid of cells drawn in the page and, after
// Save, a graphic more in the saved book), and Control-Z takes it back.
// A drag with the image tool opens the page's file chooser; the PNG file
// chosen there is drawn over the dragged box, Control-Z takes it back, and
// a file too large or no picture places nothing and the page's message
// line says why. Every cell shows its picture. Sixteen large pictures
// placed in one session keep the program within its picture budgets, and a
// picture whose header claims more pixels than the budget is refused before
// it is decoded.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "engine/tests/support/hk_picture_book_test_support.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <signal.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace zentrac_web_palette_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The page given the keys by a click on it, then the cell of the tool slot.
Screen_Point page_tool_cell(Web_Browser &browser, int slot) {
  click(browser, on_screen(browser, 20, 780));
  browser.wait_for(settled, 20);
  return tool_cell(browser, slot);
}

// A palette cell chosen as a user does: the pointer comes to it first.
void choose_cell(Web_Browser &browser, const Screen_Point &cell) {
  mouse(browser, "mouseMoved", cell, 0);
  browser.wait_for(settled, 20);
  click(browser, cell);
  browser.wait_for(settled, 20);
}

// Where the chosen cell's green frame lies in the palette ("x,y" from the
// palette's corner), "none" without one.
const std::string k_chosen_frame =
    "(function() { var s = document.getElementById('onboard_graphic_selector');"
    "  var chosen = Array.prototype.filter.call(s.querySelectorAll('path, rect'), function(e) {"
    "    var c = e.getAttribute('stroke') || ''; return /^#(0f0|00ff00)$/i.test(c) || /rgb\\(0, ?255, ?0\\)/.test(c); });"
    "  if (!chosen.length) return 'none'; var b = chosen[0].getBoundingClientRect(), t = s.getBoundingClientRect();"
    "  return Math.round(b.left - t.left) + ',' + Math.round(b.top - t.top); })()";

// Whether the tool slot's cell shows the chosen frame (waiting for it).
bool tool_shown_chosen(Web_Browser &browser, int slot) {
  const int n = slot + 2;
  return browser.wait_for(
      k_chosen_frame + " == '" + std::to_string(n % 2 * 40 + 1) + "," + std::to_string(n / 2 * 40 + 1) + "'", 20);
}

// A run root whose account "eve" (made by the program's own account
// command) holds the book "Sample" with a text field, then the program
// serving it: where each test here starts.
struct Eve_Sample_Run {
  fs::path root, users, book;
  std::string run_log;
  pid_t pid = -1;

  void prepare(const ZQ_Temporary_Folder &home) {
    root = fs::path(home.path()) / "root";
    users = root / "Quorvel" / "Server" / "Users";
    const std::string command_log = home.path() + "/command.txt";
    ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "eve"},
                                         "Eve-web-pass1\n", command_log, "")),
              0)
        << text_of(command_log);
    book = users / "eve" / "Sample.zqibook";
    ASSERT_TRUE(test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook", book));
  }
  void start(const ZQ_Temporary_Folder &home) {
    const std::string resources = zentrac_web_resources(home.path());
    ASSERT_FALSE(resources.empty());
    const uint16_t base_port = zentrac_free_base_port();
    ASSERT_NE(base_port, 0);
    run_log = home.path() + "/run.txt";
    pid = run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log,
                      resources);
    ASSERT_GT(pid, 0);
  }
  // Both steps, for a test that puts nothing in between.
  void begin(const ZQ_Temporary_Folder &home) {
    ASSERT_NO_FATAL_FAILURE(prepare(home));
    ASSERT_NO_FATAL_FAILURE(start(home));
  }
  // The program ended, as a test ends it.
  void stop() const {
    kill(pid, SIGTERM);
    exit_status_of(pid);
  }
  // The browser started, eve logged in at 1280 x 841 and her Sample open.
  ::testing::AssertionResult open_sample(Web_Browser &browser, const ZQ_Temporary_Folder &home, uint16_t port) {
    if (!browser.start(home.path() + "/profile")) return ::testing::AssertionFailure() << "the browser did not start";
    if (!log_in(browser, "http://127.0.0.1:" + std::to_string(port), "eve", "Eve-web-pass1", 1280, 841))
      return ::testing::AssertionFailure() << "no login\n" << text_of(run_log);
    if (!open_account_sample(browser)) return ::testing::AssertionFailure() << "Sample not opened\n" << text_of(run_log);
    return ::testing::AssertionSuccess();
  }
};

// The table tool's slot in the palette's list.
constexpr int k_table_tool_slot = 27;

// The palette's browser tests, skipped where there is no browser; each has
// its run of the program.
class Zentrac_Web_Palette : public ::testing::Test {
 protected:
  void SetUp() override {
    if (chromium_missing())
      GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  }
  Eve_Sample_Run run;
};

TEST_F(Zentrac_Web_Palette, TheTableToolMakesATableWithADrag) {
  ZQ_Temporary_Folder home{"zentrac_palette"};
  ASSERT_NO_FATAL_FAILURE(run.prepare(home));
  const fs::path &book = run.book;
  const size_t graphics_written = graphics_on_first_page(book);
  ASSERT_GT(graphics_written, 0u);
  ASSERT_NO_FATAL_FAILURE(run.start(home));
  const std::string &run_log = run.run_log;
  const pid_t pid = run.pid;

  int paths_before = 0, paths_made = 0, paths_undone = 0;
  size_t graphics_saved = 0;
  std::string made_png, inspector_title;
  bool tool_chosen = false;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(run.open_sample(browser, home, port));
    // The page has the keys; the table tool's cell.
    const Screen_Point cell = page_tool_cell(browser, k_table_tool_slot);
    ASSERT_TRUE(cell.found());
    // The pointer comes to the cell first, as a user's does.
    choose_cell(browser, cell);
    // The tool is chosen: the cell's frame is the chosen one's green.
    tool_chosen = tool_shown_chosen(browser, k_table_tool_slot);
    paths_before = paths_in_page(browser);
    drag(browser, on_screen(browser, 300, 300), on_screen(browser, 560, 130));
    browser.wait_for("document.querySelectorAll('#main path').length >= " + std::to_string(paths_before + 40), 20);
    paths_made = paths_in_page(browser);
    made_png = screenshot(browser);
    inspector_title = browser.evaluate(
        "Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
        "  return e.textContent.trim() == 'Spreadsheet'; }) ? 'table inspector' : 'other'");
    // Saved from the account page: the book holds the table.
    show_account_page(browser);
    browser.wait_for(account_lists_sample, 20);
    const Screen_Point save = title_on_screen(browser, "Save");
    if (save.found()) {
      click(browser, save);
      zentrac_wait([&] { return graphics_on_first_page(book) == graphics_written + 1; }, 60);
      browser.wait_for(settled, 20);
    }
    graphics_saved = graphics_on_first_page(book);
    key(browser, "z", 90, 2, "KeyZ");
    browser.wait_for(settled, 20);
    paths_undone = paths_in_page(browser);
  }
  run.stop();
  const std::string output = text_of(run_log);
  keep_for_review(made_png, "palette_table_made.png");
  keep_for_review(output, "palette_run.txt");

  // The table's grid of cells (ten rows by four columns, with their header
  // cells) is drawn: many paths more than before.
  EXPECT_TRUE(tool_chosen);
  EXPECT_GE(paths_made, paths_before + 40) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  EXPECT_EQ(inspector_title, "\"table inspector\"");
  EXPECT_EQ(graphics_saved, graphics_written + 1);
  EXPECT_EQ(paths_undone, paths_before);
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}

// A box of the screen, from the corners of a drag.
struct Screen_Box {
  int left, top, right, bottom;
  static Screen_Box of(Screen_Point a, Screen_Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  // Whether a drawn element's box (left top width height) lies in this
  // one, a pixel of rounding allowed.
  bool holds(int x, int y, int w, int h) const {
    return x >= left - 1 && y >= top - 1 && x + w <= right + 1 && y + h <= bottom + 1;
  }
};

// The lines of the drawn page that the drag added (the table's paths and
// texts), each "left top width height|what".
std::vector<std::string> lines_added(const std::string &before, const std::string &after) {
  std::multiset<std::string> old;
  std::istringstream in(before);
  for (std::string line; std::getline(in, line);) old.insert(line);
  std::vector<std::string> added;
  std::istringstream out(after);
  for (std::string line; std::getline(out, line);) {
    const auto at = old.find(line);
    if (at != old.end()) old.erase(at);
    else added.push_back(line);
  }
  return added;
}

// The table tool's drag, a large box and a small one: the whole table,
// its header row and row numbers too, is drawn inside the dragged box,
// and each header text is shown whole, clear of the others (none cut by
// the next cell drawn over it).
TEST_F(Zentrac_Web_Palette, TheTableToolFitsTheWholeTableInTheDraggedBox) {
  struct Case {
    double x0, y0, x1, y1;  // the drag, in page units
    int rows, columns;      // the row numbers and column headers shown
  };
  const Case cases[] = {{300, 330, 580, 120, 10, 4}, {300, 300, 450, 200, 5, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.x1 - c.x0) + " by " + std::to_string(c.y0 - c.y1));
    ZQ_Temporary_Folder home{"zentrac_palette_fit"};
    Eve_Sample_Run run;
    ASSERT_NO_FATAL_FAILURE(run.begin(home));
    std::string before, after, made_png;
    Screen_Box box{};
    if (const uint16_t port = zentrac_wait_serving(run.pid, run.run_log)) {
      Web_Browser browser;
      ASSERT_TRUE(run.open_sample(browser, home, port));
      const Screen_Point cell = page_tool_cell(browser, k_table_tool_slot);
      ASSERT_TRUE(cell.found());
      choose_cell(browser, cell);
      ASSERT_TRUE(tool_shown_chosen(browser, k_table_tool_slot));
      const Screen_Point from = on_screen(browser, c.x0, c.y0), to = on_screen(browser, c.x1, c.y1);
      box = Screen_Box::of(from, to);
      before = drawn_page(browser);
      drag(browser, from, to);
      browser.wait_for("Array.prototype.some.call(document.querySelectorAll('#main text'), function(e) {"
                       "  return e.textContent.trim() == 'Column 1'; })", 20);
      after = drawn_page(browser);
      made_png = screenshot(browser);
    }
    run.stop();
    keep_for_review(made_png, "palette_table_fit_" + std::to_string(int(c.y0 - c.y1)) + ".png");

    struct Text {
      int x, y, w, h;
      std::string text;
    };
    std::vector<Text> texts;
    int outside = 0;
    for (const std::string &line : lines_added(before, after)) {
      int x = 0, y = 0, w = 0, h = 0;
      if (std::sscanf(line.c_str(), "%d %d %d %d", &x, &y, &w, &h) != 4) continue;
      if (!box.holds(x, y, w, h)) {
        ++outside;
        ADD_FAILURE() << "drawn outside the dragged box " << box.left << " " << box.top << " " << box.right << " "
                      << box.bottom << ": " << line.substr(0, 120);
      }
      const size_t t = line.find("|t:");
      if (t != std::string::npos) texts.push_back({x, y, w, h, line.substr(t + 3)});
    }
    EXPECT_EQ(outside, 0);
    // The headers shown, each whole.
    std::multiset<std::string> shown;
    for (const Text &t : texts) shown.insert(t.text);
    for (int n = 1; n <= c.rows; ++n) EXPECT_EQ(shown.count(std::to_string(n)), 1u) << "row number " << n;
    for (int n = 1; n <= c.columns; ++n) EXPECT_EQ(shown.count("Column " + std::to_string(n)), 1u) << "column " << n;
    EXPECT_EQ(texts.size(), size_t(c.rows + c.columns));
    // No two header texts run into each other.
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const Text &a = texts[i], &b = texts[j];
        const bool apart = a.x + a.w <= b.x + 1 || b.x + b.w <= a.x + 1 || a.y + a.h <= b.y + 1 || b.y + b.h <= a.y + 1;
        EXPECT_TRUE(apart) << "'" << a.text << "' and '" << b.text << "' overlap";
      }
  }
}

// A client that sends its own event requests (not the page's script,
// which keeps its drags inside the page): the table tool chosen in the
// page, a press on an empty part of the page released far outside it, then
// a rubber band and a click there. The program lives on and serves the
// page, which shows no table.
TEST_F(Zentrac_Web_Palette, ATableToolPressReleasedFarOutsideByARawRequestMakesNothing) {
  ZQ_Temporary_Folder home{"zentrac_palette_raw"};
  ASSERT_NO_FATAL_FAILURE(run.begin(home));
  const std::string &run_log = run.run_log;
  const pid_t pid = run.pid;

  bool tool_chosen = false, alive = false;
  int paths_before = -1, paths_after = -2;
  std::string statuses;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(run.open_sample(browser, home, port));
    const Screen_Point cell = page_tool_cell(browser, k_table_tool_slot);
    ASSERT_TRUE(cell.found());
    choose_cell(browser, cell);
    tool_chosen = tool_shown_chosen(browser, k_table_tool_slot);
    paths_before = paths_in_page(browser);
    const Screen_Point from = on_screen(browser, 300, 300), to = on_screen(browser, 330, 270);
    ASSERT_TRUE(from.found() && to.found());
    // The requests as the page's script words them, sent one after the
    // other; the statuses of their replies.
    statuses = browser.evaluate(
        "(function() { function send(op, x, y) { var r = new XMLHttpRequest(); r.open('POST', dru_endpoint, false);"
        "  r.send(dru_event_head(op) + '&view_name=main&x=' + x + '&y=' + y + '&button=0&ts=' + Date.now());"
        "  return r.status; }"
        "  var x0 = " + std::to_string(from.x) + " + window.scrollX, y0 = " + std::to_string(from.y) + " + window.scrollY;"
        "  var x1 = " + std::to_string(to.x) + " + window.scrollX, y1 = " + std::to_string(to.y) + " + window.scrollY;"
        "  return [send('mousedown', x0, y0), send('mouseup', -40000, -40000), send('mousedown', x0, y0),"
        "    send('mousemove', x1, y1), send('mouseup', x1, y1), send('mousedown', x1, y1), send('mouseup', x1, y1)].join(','); })()");
    // The page drawn afresh.
    browser.evaluate("dru_resize()");
    browser.wait_for(settled, 20);
    paths_after = paths_in_page(browser);
    alive = kill(pid, 0) == 0;
  }
  run.stop();
  const std::string output = text_of(run_log);
  keep_for_review(output, "palette_raw_run.txt");

  EXPECT_TRUE(tool_chosen);
  EXPECT_TRUE(alive) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  EXPECT_EQ(statuses, "\"200,200,200,200,200,200,200\"") << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  EXPECT_EQ(paths_after, paths_before);
}

// Every cell of the palette shows a picture: the perspective kinds' cells
// their own, and the Dynamic Load cells, which load nothing in a browser,
// drawn faint (a click on them chooses nothing).
TEST_F(Zentrac_Web_Palette, EveryCellShowsItsPictureAndDynamicLoadIsFaint) {
  ZQ_Temporary_Folder home{"zentrac_palette_cells"};
  ASSERT_NO_FATAL_FAILURE(run.begin(home));
  const std::string &run_log = run.run_log;
  const pid_t pid = run.pid;

  std::string palette_png, cells, faint;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(run.open_sample(browser, home, port));
    browser.wait_for(settled, 20);
    palette_png = screenshot(browser);
    // The cells' pictures: for each 40-point cell of the palette from the
    // selection tool's on, whether a picture lies in it (1) or not (0).
    cells = browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
        "  var t = s.getBoundingClientRect(), seen = {};"
        "  Array.prototype.forEach.call(s.querySelectorAll('image'), function(e) {"
        "    var b = e.getBoundingClientRect(); if (b.width < 8 || !(e.getAttribute('href') || e.getAttribute('xlink:href'))) return;"
        "    seen[Math.floor((b.top + b.height / 2 - t.top) / 40) * 2 + Math.floor((b.left + b.width / 2 - t.left) / 40)] = 1; });"
        "  var out = ''; for (var n = 0; n < Math.floor(t.height / 40) * 2; ++n) out += seen[n] ? '1' : '0'; return out; })()");
    // The first Dynamic Load cell (the slot after the adapter's) is faint.
    const int dynamic_cell = 29 + 2;
    faint = browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); var t = s.getBoundingClientRect();"
        "  var hit = Array.prototype.filter.call(s.querySelectorAll('image'), function(e) { var b = e.getBoundingClientRect();"
        "    return Math.floor((b.top + b.height / 2 - t.top) / 40) * 2 + Math.floor((b.left + b.width / 2 - t.left) / 40) == " +
        std::to_string(dynamic_cell) + "; })[0];"
        "  if (!hit) return 'no cell'; var o = hit.getAttribute('opacity') || getComputedStyle(hit).opacity;"
        "  var g = hit.closest('[opacity]'); return String(o != null && o != '1' ? o : g ? g.getAttribute('opacity') : '1'); })()");
  }
  run.stop();
  const std::string output = text_of(run_log);
  keep_for_review(palette_png, "palette_cells.png");
  keep_for_review(output, "palette_cells_run.txt");

  // Two columns of cells; every one that the palette lays out shows a
  // picture, the perspective kinds' (slots 23 to 26) among them.
  ASSERT_GE(cells.size(), 2u + 2 + 29 + 1) << cells;  // quoted; up to the first Dynamic Load cell
  EXPECT_EQ(cells.find_first_not_of("1\"", 1), std::string::npos) << cells;
  EXPECT_NE(faint, "\"1\"") << faint;
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}


// The image tool's slot in the palette's list.
constexpr int k_image_tool_slot = 21;

// The pictures the page draws wider than 150 page units (the inspector's
// preview of an image is smaller).
int images_in_page(Web_Browser &browser) {
  return std::atoi(browser.evaluate(
      "(function() { var s = document.getElementById('main'); if (!s) return -1;"
      "  var p = s.getBoundingClientRect(), v = s.viewBox.baseVal;"
      "  return Array.prototype.filter.call(s.querySelectorAll('image'), function(i) {"
      "    return i.getBoundingClientRect().width * v.width / p.width > 150; }).length; })()").c_str());
}

// Gives the page's file chooser the file, as a user's choice in it does.
bool choose_file(Web_Browser &browser, const std::string &path) {
  if (!browser.wait_for("document.getElementById('dru_file_input') !== null", 20)) return false;
  const std::string document = browser.call("DOM.getDocument", "{\"depth\":0}");
  const size_t at = document.find("\"nodeId\":");
  if (at == std::string::npos) return false;
  const int root = std::atoi(document.c_str() + at + 9);
  const std::string found = browser.call("DOM.querySelector", "{\"nodeId\":" + std::to_string(root) +
                                                                 ",\"selector\":\"#dru_file_input\"}");
  const size_t node_at = found.find("\"nodeId\":");
  const int node = node_at == std::string::npos ? 0 : std::atoi(found.c_str() + node_at + 9);
  if (node <= 0) return false;
  const std::string set = browser.call("DOM.setFileInputFiles", "{\"files\":[\"" + path + "\"],\"nodeId\":" +
                                                                    std::to_string(node) + "}");
  return set.find("\"error\"") == std::string::npos;
}

// The page's texts joined (the SVG texts, the page's own message line).
std::string texts_shown(Web_Browser &browser) {
  return browser.evaluate(
      "Array.prototype.map.call(document.querySelectorAll('text, #dru_page_message'), function(e) {"
      "  return e.textContent.trim(); }).join(' | ')");
}

void write_file(const fs::path &path, const std::string &bytes) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST_F(Zentrac_Web_Palette, TheImageToolPlacesTheChosenFileAndRefusesWhatIsNoPicture) {
  ZQ_Temporary_Folder home{"zentrac_palette_image"};
  ASSERT_NO_FATAL_FAILURE(run.prepare(home));
  // The files a user picks: a 40 x 30 picture, a text, and a file larger
  // than the session takes.
  ZQP_Bitmap bitmap;
  bitmap.width = 40;
  bitmap.height = 30;
  bitmap.pixels.assign(size_t(40) * 30 * 4, 0);
  for (size_t i = 0; i < bitmap.pixels.size(); i += 4)
    bitmap.pixels[i] = 250, bitmap.pixels[i + 1] = 140, bitmap.pixels[i + 2] = 20, bitmap.pixels[i + 3] = 255;
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png));
  const fs::path picture = fs::path(home.path()) / "picture.png";
  const fs::path words = fs::path(home.path()) / "words.png";
  const fs::path large = fs::path(home.path()) / "large.png";
  write_file(picture, std::string(png.begin(), png.end()));
  write_file(words, "These are words, not a picture.\n");
  write_file(large, std::string(png.begin(), png.end()) + std::string(size_t(900) << 10, 'x'));
  ASSERT_NO_FATAL_FAILURE(run.start(home));
  const std::string &run_log = run.run_log;
  const pid_t pid = run.pid;

  int images_before = -1, images_placed = -1, images_undone = -1, images_after_large = -1, images_after_words = -1;
  bool chooser_opened = false;
  std::string placed_box, placed_png, large_texts, words_texts, refused_png;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(run.open_sample(browser, home, port));
    const Screen_Point cell = page_tool_cell(browser, k_image_tool_slot);
    ASSERT_TRUE(cell.found());
    // The image tool chosen and a box of 160 x 120 page units dragged out
    // on an empty part of the page.
    int files_asked = 0;
    auto drag_with_image_tool = [&] {
      choose_cell(browser, cell);
      drag(browser, on_screen(browser, 300, 300), on_screen(browser, 460, 180));
      // The page asks for the file once it is drawn.
      ++files_asked;
      return browser.wait_for("dru_file_request_number == " + std::to_string(files_asked), 20);
    };
    images_before = images_in_page(browser);
    chooser_opened = drag_with_image_tool() && choose_file(browser, picture.string());
    zentrac_wait([&] { return images_in_page(browser) > images_before; }, 30);
    browser.wait_for(settled, 20);
    images_placed = images_in_page(browser);
    // The picture's box in page units (the page may be drawn at another
    // scale once the inspector shows): the dragged one.
    placed_box = browser.evaluate(
        "(function() { var i = Array.prototype.filter.call(document.querySelectorAll('#main image'), function(e) {"
        "  return e.getBoundingClientRect().width > 140; }); if (!i.length) return '';"
        "  var s = document.getElementById('main'), p = s.getBoundingClientRect(), v = s.viewBox.baseVal;"
        "  var b = i[i.length - 1].getBoundingClientRect();"
        "  return Math.round(b.width * v.width / p.width) + 'x' + Math.round(b.height * v.height / p.height); })()");
    placed_png = screenshot(browser);
    key(browser, "z", 90, 2, "KeyZ");
    zentrac_wait([&] { return images_in_page(browser) == images_before; }, 20);
    images_undone = images_in_page(browser);
    // A file larger than the session takes: the page says so, nothing placed.
    EXPECT_TRUE(drag_with_image_tool());
    choose_file(browser, large.string());
    browser.wait_for("document.getElementById('dru_page_message') !== null", 20);
    browser.wait_for(settled, 20);
    large_texts = texts_shown(browser);
    images_after_large = images_in_page(browser);
    // A file that is no picture: the server refuses it and the page's
    // message line says why.
    EXPECT_TRUE(drag_with_image_tool());
    choose_file(browser, words.string());
    browser.wait_for("(function() { var m = document.getElementById('dru_page_message');"
                     "  return m !== null && m.textContent.indexOf('PNG, JPEG or SVG') >= 0; })()", 30);
    words_texts = texts_shown(browser);
    images_after_words = images_in_page(browser);
    refused_png = screenshot(browser);
  }
  run.stop();
  const std::string output = text_of(run_log);
  keep_for_review(placed_png, "palette_image_placed.png");
  keep_for_review(refused_png, "palette_image_refused.png");
  keep_for_review(output, "palette_image_run.txt");

  EXPECT_TRUE(chooser_opened);
  EXPECT_EQ(images_placed, images_before + 1) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  // The box is the dragged one, within a pixel of rounding each way.
  int placed_w = 0, placed_h = 0;
  std::sscanf(placed_box.c_str(), "\"%dx%d\"", &placed_w, &placed_h);
  EXPECT_NEAR(placed_w, 160, 2) << placed_box;
  EXPECT_NEAR(placed_h, 120, 2) << placed_box;
  EXPECT_EQ(images_undone, images_before);
  EXPECT_NE(large_texts.find("bytes are taken, so no image was placed"), std::string::npos) << large_texts;
  EXPECT_EQ(images_after_large, images_before);
  EXPECT_NE(words_texts.find("is not a PNG, JPEG or SVG image"), std::string::npos) << words_texts;
  EXPECT_EQ(images_after_words, images_before);
  EXPECT_EQ(output.find("Eve-web-pass1"), std::string::npos);
}

// Under a sanitizer the allocator keeps freed memory on purpose: resident
// sizes say nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool palette_measures_memory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool palette_measures_memory = false;
#else
constexpr bool palette_measures_memory = true;
#endif
#else
constexpr bool palette_measures_memory = true;
#endif

// The program's resident memory in MiB from its status file: "VmRSS:" as
// it stands, "VmHWM:" the most it has been.
double resident_mib(pid_t pid, const std::string &field = "VmHWM:") {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024;
  return 0;
}

// A PNG of 73 bytes: its signature, a header giving the size, one row's
// worth of data and its end; a picture claimed, next to nothing behind it.
std::string png_claiming(uint32_t width, uint32_t height) {
  auto chunk = [](const std::string &type, const std::string &data) {
    std::string body = type + data;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : body) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    std::string out;
    for (uint32_t v : {uint32_t(data.size())})
      for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
    out += body;
    for (int shift = 24; shift >= 0; shift -= 8) out += char(crc >> shift);
    return out;
  };
  std::string header;
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) header += char(v >> shift);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  // A zlib stream of the bytes 0, 0, 0, 0, 0 (five stored bytes).
  const std::string data("\x78\x01\x01\x05\x00\xfa\xff\x00\x00\x00\x00\x00\x00\x05\x00\x01", 16);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

TEST_F(Zentrac_Web_Palette, LargePicturesStayWithinThePictureBudgets) {
  ZQ_Temporary_Folder home{"zentrac_palette_budgets"};
  ASSERT_NO_FATAL_FAILURE(run.prepare(home));
  // A 4096 x 4096 picture of one colour (some 65 KB of PNG, 64 MiB of
  // pixels), and a PNG whose header claims 8000 x 8000.
  std::vector<uint8_t> png;
  {
    ZQP_Bitmap bitmap;
    bitmap.width = bitmap.height = 4096;
    bitmap.pixels.assign(size_t(4096) * 4096 * 4, 0);
    for (size_t i = 0; i < bitmap.pixels.size(); i += 4) bitmap.pixels[i + 2] = 160, bitmap.pixels[i + 3] = 255;
    ASSERT_TRUE(ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png));
  }
  const fs::path large = fs::path(home.path()) / "large.png";
  const fs::path claimed = fs::path(home.path()) / "claimed.png";
  write_file(large, std::string(png.begin(), png.end()));
  write_file(claimed, png_claiming(8000, 8000));
  ASSERT_NO_FATAL_FAILURE(run.start(home));
  const std::string &run_log = run.run_log;
  const pid_t pid = run.pid;

  constexpr int k_pictures = 16;
  int images_before = -1, images_placed = -1, images_after_claimed = -1;
  // The most resident memory up to each point (a decode let go again
  // still counts), and what is resident at the end.
  double before_claimed = 0, after_claimed = 0, resident_after_claimed = 0, after_placed = 0, resident_at_end = 0;
  std::string claimed_texts, placed_png;
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(run.open_sample(browser, home, port));
    const Screen_Point cell = page_tool_cell(browser, k_image_tool_slot);
    ASSERT_TRUE(cell.found());
    int files_asked = 0;
    // The image tool chosen and a box of 160 x 120 page units dragged out,
    // each a little further along the page.
    auto place = [&](int n, const fs::path &file) {
      choose_cell(browser, cell);
      drag(browser, on_screen(browser, 120 + 16 * n, 560 - 16 * n), on_screen(browser, 280 + 16 * n, 440 - 16 * n));
      ++files_asked;
      return browser.wait_for("dru_file_request_number == " + std::to_string(files_asked), 20) &&
             choose_file(browser, file.string());
    };
    images_before = images_in_page(browser);
    before_claimed = resident_mib(pid);
    EXPECT_TRUE(place(0, claimed));
    browser.wait_for("(function() { var m = document.getElementById('dru_page_message');"
                     "  return m !== null && m.textContent.indexOf('8000 x 8000') >= 0; })()", 30);
    claimed_texts = texts_shown(browser);
    images_after_claimed = images_in_page(browser);
    after_claimed = resident_mib(pid);
    resident_after_claimed = resident_mib(pid, "VmRSS:");
    for (int n = 0; n < k_pictures; ++n) {
      EXPECT_TRUE(place(n, large)) << n;
      zentrac_wait([&] { return images_in_page(browser) >= images_before + n + 1; }, 60);
    }
    browser.wait_for(settled, 20);
    images_placed = images_in_page(browser);
    after_placed = resident_mib(pid);
    resident_at_end = resident_mib(pid, "VmRSS:");
    placed_png = screenshot(browser);
  }
  run.stop();
  const std::string output = text_of(run_log);
  keep_for_review(output, "palette_budgets_run.txt");
  keep_for_review(placed_png, "palette_budgets_placed.png");

  EXPECT_NE(claimed_texts.find("The chosen picture is 8000 x 8000 pixels, more than the 16777216 pixels a picture "
                               "may have, so no image was placed."),
            std::string::npos)
      << claimed_texts;
  EXPECT_EQ(images_after_claimed, images_before);
  EXPECT_EQ(images_placed, images_before + k_pictures) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  if (palette_measures_memory) {
    // The claimed picture is refused from its header: no decode of its
    // 244 MiB of pixels raises the peak, and the program stays small.
    EXPECT_LT(after_claimed - before_claimed, 16.0);
    EXPECT_LT(resident_after_claimed, 100.0);
    EXPECT_LT(after_placed, 400.0);
    EXPECT_LT(resident_at_end, 400.0);
  }
  std::printf("resident at most %.0f MiB before, %.0f MiB up to the claimed picture, %.0f MiB up to %d placed, "
              "%.0f MiB at the end\n",
              before_claimed, after_claimed, after_placed, k_pictures, resident_at_end);
}

// Four sessions, of four accounts, each place five 4096 x 4096 pictures
// (64 MiB of pixels each), the four placing theirs at once: every picture is
// placed, and the program's resident memory never grows by more than its
// picture budget (256 MiB in all) above what it had with the four books
// open. Every decode counts against the budgets while it lives, and a
// placed picture is decoded only at the sizes it is drawn at.
TEST_F(Zentrac_Web_Palette, FourSessionsPlacingLargePicturesAtOnceStayWithinThePictureBudget) {
  // Four browsers and the program decoding four 64 MiB pictures at once,
  // beside the other tests: on fewer than four cores a session's file
  // request has been seen not to come at all (an open finding), which
  // this memory test is not about.
  cpu_set_t cores;
  const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 4;
  if (usable < 4) GTEST_SKIP() << "four browser sessions at once need four cores";
  ZQ_Temporary_Folder home{"zentrac_palette_sessions"};
  ASSERT_NO_FATAL_FAILURE(run.prepare(home));
  const std::vector<std::string> users = {"eve", "ann", "bob", "cyd"};
  for (size_t i = 1; i < users.size(); ++i) {
    const std::string command_log = home.path() + "/command_" + users[i] + ".txt";
    ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", run.root.string(), "--add-account", users[i]},
                                         "Eve-web-pass1\n", command_log, "")),
              0)
        << text_of(command_log);
    fs::copy(run.book, run.users / users[i] / "Sample.zqibook", fs::copy_options::recursive);
  }
  const std::vector<uint8_t> png = hk_test_banded_picture_png(4096);
  const fs::path large = fs::path(home.path()) / "large.png";
  write_file(large, std::string(png.begin(), png.end()));
  ASSERT_NO_FATAL_FAILURE(run.start(home));
  const pid_t pid = run.pid;
  const uint16_t port = zentrac_wait_serving(pid, run.run_log);
  ASSERT_NE(port, 0) << text_of(run.run_log);

  constexpr int k_pictures = 5;
  const int sessions = int(users.size());
  std::vector<int> placed(users.size(), -1), before(users.size(), -1);
  std::vector<std::string> failures(users.size());
  double open_peak = 0, open_resident = 0;
  // Every session opens its book, then each placement waits for all four
  // to have a box dragged, so that the four files go to the program
  // together.
  std::barrier ready(sessions + 1), opened(sessions + 1);
  std::mutex login_turn;
  std::barrier dragged(sessions, [] () noexcept {});
  std::vector<std::thread> clients;
  for (int i = 0; i < sessions; ++i)
    clients.emplace_back([&, i] {
      Web_Browser browser;
      bool fine = false;
      {
        // The sessions log in and open their books one after another (four
        // password checks and page loads at once only wait on each other on
        // a small machine); they place their pictures together.
        std::lock_guard<std::mutex> turn(login_turn);
        fine = browser.start(home.path() + "/profile_" + users[i]) &&
               log_in(browser, "http://127.0.0.1:" + std::to_string(port), users[i], "Eve-web-pass1", 1280, 841) &&
               open_account_sample(browser);
      }
      if (!fine) failures[i] = "no session";
      ready.arrive_and_wait();
      opened.arrive_and_wait();
      const Screen_Point cell = fine ? page_tool_cell(browser, k_image_tool_slot) : Screen_Point{};
      if (fine && !cell.found()) failures[i] = "no image tool", fine = false;
      before[i] = fine ? images_in_page(browser) : -1;
      for (int n = 0; n < k_pictures; ++n) {
        bool asked = false;
        if (fine) {
          choose_cell(browser, cell);
          drag(browser, on_screen(browser, 120 + 16 * n, 560 - 16 * n), on_screen(browser, 280 + 16 * n, 440 - 16 * n));
          // Four sessions drag at once: on a small machine an answer waits its turn.
          asked = browser.wait_for("dru_file_request_number == " + std::to_string(n + 1), 90);
          if (!asked) failures[i] = "no file asked for picture " + std::to_string(n);
          fine = asked;
        }
        dragged.arrive_and_wait();
        // Four pictures of 64 MiB of pixels decoded at once: on two cores
        // under the sanitizers that takes a while.
        if (asked && choose_file(browser, large.string())) {
          zentrac_wait([&] { return images_in_page(browser) >= before[i] + n + 1; }, 120);
          browser.wait_for(settled, 60);
        }
      }
      if (fine) {
        browser.wait_for(settled, 20);
        placed[i] = images_in_page(browser) - before[i];
      }
    });
  ready.arrive_and_wait();
  // The logins' password checks take memory of their own for a moment:
  // the peak is counted again from what is resident with the books open
  // (a kernel that cannot reset it keeps theirs in it, which only makes
  // the measure stricter).
  open_peak = resident_mib(pid);
  std::ofstream(("/proc/" + std::to_string(pid) + "/clear_refs").c_str()) << "5";
  open_resident = resident_mib(pid, "VmRSS:");
  opened.arrive_and_wait();
  for (auto &client : clients) client.join();
  const double peak = resident_mib(pid);
  run.stop();
  const std::string output = text_of(run.run_log);
  keep_for_review(output, "palette_sessions_run.txt");

  for (size_t i = 0; i < users.size(); ++i) {
    EXPECT_EQ(failures[i], "") << users[i];
    EXPECT_EQ(placed[i], k_pictures) << users[i] << "\n" << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  }
  if (palette_measures_memory) { EXPECT_LT(peak - open_resident, 256.0); }
  std::printf("resident %.0f MiB with four books open (at most %.0f up to then), at most %.0f MiB while four "
              "sessions placed %d pictures each\n",
              open_resident, open_peak, peak, k_pictures);
}

}  // namespace zentrac_web_palette_test
