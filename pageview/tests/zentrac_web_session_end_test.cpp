// How a browser session ends, on the real program in headless Chromium: the
// end of the program after a session (a signal: status 0, no session book
// left in the temporary folder, the welcome's version kept for the next
// start).
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <filesystem>
#include <string>

namespace zentrac_web_session_end {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// A run root with one account ("ada") made with the account command, and a
// book in the account's folder.
struct Session_Root {
  fs::path home, root, users, book;
  std::string resources;

  bool make(const std::string &folder) {
    home = folder;
    root = home / "root";
    users = root / "Quorvel" / "Server" / "Users";
    book = users / "ada" / "Sample.zqibook";
    const std::string log = (home / "command.txt").string();
    if (exit_status_of(run_zentrac(home.string(), {"--run-root", root.string(), "--add-account", "ada"},
                                   "Ada-web-pass1\n", log, "")) != 0)
      return false;
    if (!test_write_book_with_text_field(home / "scratch.zqibook", book)) return false;
    resources = zentrac_browser::zentrac_web_resources(home);
    return !resources.empty();
  }
  pid_t start(uint16_t base_port, const std::string &log) const {
    return run_zentrac(home.string(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", log,
                       resources);
  }
};

// The account page's book "Sample" opened in the page: whether the page
// shows it as a document of its own.
bool open_account_book(Web_Browser &browser) {
  const std::string before = browser.evaluate("dru_document_number");
  show_account_page(browser);
  const std::string listed = "Array.prototype.some.call(document.querySelectorAll("
                             "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                             "  return e.textContent.trim() == 'Sample'; })";
  if (!browser.wait_for(listed, 20)) return false;
  click(browser, title_on_screen(browser, "Sample"));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  return browser.wait_for("dru_document_number != " + before, 60);
}

// The welcome line of a start that shows the welcome page.
const char k_welcome_shown[] = "The welcome page of version";

TEST(Zentrac_Web_Session_End, EachSignalAfterABrowserSessionEndsTheProgramCleanlyAndLeavesNoSessionBook) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_session_end"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  bool first_start = true;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    const uint16_t base_port = zentrac_free_base_port();
    ASSERT_NE(base_port, 0);
    const std::string log = folder.path() + "/run_" + std::to_string(signal_number) + ".txt";
    const pid_t pid = setup.start(base_port, log);
    ASSERT_GT(pid, 0);
    size_t books_in_session = 0;
    bool logged_in = false, opened = false;
    // The browser stays open, its page polling, while the program ends.
    Web_Browser browser;
    if (const uint16_t port = zentrac_wait_serving(pid, log);
        port && browser.start(folder.path() + "/profile_" + std::to_string(signal_number))) {
      logged_in = log_in(browser, "http://127.0.0.1:" + std::to_string(port), "ada", "Ada-web-pass1");
      if (logged_in) {
        opened = open_account_book(browser);
        // A click on the opened page, as a user's session goes on.
        click(browser, on_screen(browser, 300, 300));
        browser.wait_for(settled, 20);
      }
      books_in_session = books_under(setup.root / "Temporary");
    }
    kill(pid, signal_number);
    const int status = exit_status_of(pid);
    const std::string output = text_of(log);
    const std::string tail = output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    EXPECT_TRUE(logged_in) << tail;
    EXPECT_TRUE(opened) << tail;
    // The session's untitled book and the working copy of the opened one
    // were there; they went with the session.
    EXPECT_GE(books_in_session, 2u);
    EXPECT_EQ(status, 0) << tail;
    EXPECT_EQ(books_under(setup.root / "Temporary"), 0u);
    // The first start showed the welcome page, and its version was kept:
    // no later start shows it again.
    EXPECT_EQ(output.find(k_welcome_shown) != std::string::npos, first_start) << tail;
    first_start = false;
  }
}

}  // namespace zentrac_web_session_end
