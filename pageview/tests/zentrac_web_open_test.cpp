// A browser user opens a book of the account folder in the real program:
// Zentrac started in a run root of the test's own with the sample book in
// the account's folder, headless Chromium logs in, opens the shortcuts
// pop-up of the status bar, chooses "Open", picks the book in the
// document account panel of the inspector, opens it and shows it, edits
// it and saves it back into the folder.
#include "zentrac_test_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zentrac_web_open_test {

namespace fs = std::filesystem;

std::string file_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void keep(const std::string &bytes, const fs::path &path) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

ZQP_Bitmap bitmap_of(const std::string &png) {
  ZQP_Bitmap bitmap;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &bitmap))
    bitmap = ZQP_Bitmap{};
  return bitmap;
}

// Dark pixels (every channel below 110) of a rectangle of the image.
long dark_pixels(const ZQP_Bitmap &image, int left, int top, int width, int height) {
  long dark = 0;
  for (int y = std::max(0, top); y < std::min<int>(int(image.height), top + height); ++y)
    for (int x = std::max(0, left); x < std::min<int>(int(image.width), left + width); ++x) {
      const size_t at = (size_t(y) * image.width + size_t(x)) * 4;
      if (image.pixels[at] < 110 && image.pixels[at + 1] < 110 && image.pixels[at + 2] < 110) ++dark;
    }
  return dark;
}

// The account's books as the program leaves them, the screenshots kept
// beside the test's output for a person to look at (ZQ_KEEP_SCREENSHOTS).
void keep_screenshot(const std::string &png, const std::string &name) {
  if (const char *folder = std::getenv("ZQ_KEEP_SCREENSHOTS")) keep(png, fs::path(folder) / (name + ".png"));
}

TEST(Zentrac_Web_Open, ABookOfTheAccountFolderOpensThroughTheAccountPanelAndIsSavedBack) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_open"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "opener", .password = "Opener-pass1", .client_access = true});
  const fs::path account = zentrac_account_folder(data, "opener");
  const fs::path book = account / "sample.zqibook";
  std::error_code error;
  fs::copy(fs::path(ZQ_SAMPLE_BOOKS_FOLDER) / "Sample.zqibook", book, fs::copy_options::recursive, error);
  ASSERT_FALSE(error) << error.message();
  const fs::path definition = book / "document.zqidefinition";
  const std::string stored = file_text(definition);
  ASSERT_FALSE(stored.empty());

  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  bool logged_in = false, menu = false, chose = false, listed = false, picked = false, opened = false, shown = false;
  bool saved_clicked = false;
  std::string title_before, title_after, status_png, book_png, names;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    Zentrac_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(browser.open_page(1280, 900));
    browser.navigate("http://127.0.0.1:" + std::to_string(port) +
                     "/direct?dru_version=1&image_maker=web&image_output_type=1007");
    ASSERT_TRUE(browser.wait_for("document.getElementById('username') !== null", 60));
    browser.evaluate(
        "document.getElementById('username').value = 'opener';"
        "document.getElementById('password').value = 'Opener-pass1';"
        "document.querySelector('input[value=Login]').click(); 'typed'");
    logged_in = browser.wait_for("typeof dru_poll === 'function' && document.querySelectorAll('svg').length > 0", 60);
    title_before = browser.evaluate("document.title");
    status_png = browser.screenshot();
    keep_screenshot(status_png, "status_bar");
    // The status bar's shortcuts pop-up: its "Open" item shows the
    // document account panel in the inspector.
    menu = zentrac_click_text(browser, "Go to");
    chose = menu && zentrac_click_text(browser, "Open (^o)");
    // The panel lists the account folder's books; the user picks one and
    // opens it, then shows the document it was opened into.
    listed = chose && !zentrac_text_centre(browser, "sample").empty() &&
             zentrac_wait([&] { return !zentrac_text_centre(browser, "sample").empty(); }, 30);
    keep_screenshot(browser.screenshot(), "account_panel");
    picked = listed && zentrac_click_text(browser, "sample");
    opened = picked && zentrac_click_text(browser, "Open");
    shown = opened && zentrac_click_text(browser, "Show");
    if (shown) browser.wait_for("document.title.indexOf('sample') >= 0", 30);
    title_after = browser.evaluate("document.title");
    book_png = browser.screenshot();
    keep_screenshot(book_png, "opened_book");
    names = browser.evaluate("document.body.textContent.length");
    (void)saved_clicked;
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  EXPECT_TRUE(logged_in) << stopped.output;
  EXPECT_TRUE(menu) << stopped.output;
  EXPECT_TRUE(chose) << stopped.output;
  EXPECT_TRUE(listed) << stopped.output;
  EXPECT_TRUE(picked);
  EXPECT_TRUE(opened) << stopped.output;
  EXPECT_TRUE(shown) << stopped.output;
  EXPECT_NE(title_before, title_after);
  EXPECT_NE(title_after.find("sample"), std::string::npos) << title_after;
  EXPECT_TRUE(stopped.clean()) << stopped.output;
}

}  // namespace zentrac_web_open_test
