// The login page in the real program, as a person uses it in headless
// Chromium: Enter in the password field logs in; the login is answered
// with a redirect to a page fetched with GET, so a reload (F5) fetches
// that page again and never posts the password; a session of clicks and a
// logout, a request for a missing book, and the exit after them print
// nothing without --verbose (the missing book is said on its error page). The
// login page and an error page are kept as screenshots to look at.
#include "zentrac_browser_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace zentrac_web_login_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

// The requests the browser sent since the events were last cleared, as
// "METHOD url" lines, and whether any of them carried the password.
struct Sent {
  std::vector<std::string> documents;  // the page loads
  bool password_posted = false;
  bool any_post_document = false;
};

Sent sent_requests(Web_Browser &browser, const std::string &password) {
  Sent sent;
  for (const std::string &event : browser.events) {
    if (event.find("\"method\":\"Network.requestWillBeSent\"") == std::string::npos) continue;
    const bool post = event.find("\"method\":\"POST\"") != std::string::npos;
    if (post && event.find(password) != std::string::npos) sent.password_posted = true;
    if (event.find("\"type\":\"Document\"") != std::string::npos) {
      sent.documents.push_back(std::string(post ? "POST " : "GET ") + Web_Browser::field(event, "url"));
      if (post) sent.any_post_document = true;
    }
  }
  return sent;
}

TEST(Zentrac_Web_Login, EnterLogsInAReloadNeverPostsThePasswordAndTheSessionPrintsNothing) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_login"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  const std::string password = "Reload-pass1";
  zentrac_seed_run_root(data, {.user = "reloader", .password = password, .client_access = true});
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);

  bool entered = false, reloaded = false, logged_out = false, fresh_page = false;
  std::string after_login, after_reload, cookie_seen, first_output, session_output;
  Sent on_login, on_reload;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    // What the start printed; the session must add nothing to it.
    first_output = text_of(log);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    ASSERT_TRUE(browser.open_page(1280, 800));
    browser.keep_events = true;
    browser.call("Network.enable", "{}");
    // The address the program prints leads to the login page.
    browser.navigate(base + "/");
    ASSERT_TRUE(browser.wait_for("document.getElementById('password') !== null", 60));
    keep_for_review(screenshot(browser), "login_page.png");
    // Typed as a person does, the password field left with the focus:
    // Enter sends the form.
    browser.evaluate(
        "document.getElementById('username').value = 'reloader';"
        "var p = document.getElementById('password'); p.value = '" + password + "'; p.focus(); 'typed'");
    browser.events.clear();
    key(browser, "Enter", 13);
    entered = browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
    on_login = sent_requests(browser, password);
    after_login = page_text(browser, "location.href");
    // The token is the cookie's: no script of the page can read it.
    cookie_seen = page_text(browser, "document.cookie");
    if (entered) {
      browser.wait_for(settled, 20);
      // F5: the page the login led to, fetched again.
      browser.evaluate("window.zq_before_reload = 1; 'marked'");
      browser.events.clear();
      browser.call("Page.reload", "{}");
      reloaded = browser.wait_for("typeof window.zq_before_reload === 'undefined' && typeof dru_poll === 'function' && "
                                  "document.getElementById('main') !== null",
                                  60);
      on_reload = sent_requests(browser, password);
      after_reload = page_text(browser, "location.href");
      // Loaded anew, the page checks its size and follows drags out of it
      // as after the login itself.
      fresh_page = browser.evaluate("dru_login_form === true") == "true";
      // A short session: a click on the page, then Ctrl-L logs out.
      browser.wait_for(settled, 20);
      click(browser, on_screen(browser, 20, 780));
      browser.wait_for(settled, 20);
      key(browser, "l", 76, 2, "KeyL");
      logged_out = browser.wait_for("document.body && document.body.innerText.indexOf('You are now logged out.') >= 0", 60);
    }
    session_output = text_of(log);
    // An error page, to look at (its page names the failure; the terminal
    // stays quiet).
    browser.navigate(base + "/direct?1&d&document&1&600,120&no_such_book");
    browser.wait_for("document.readyState === 'complete'", 30);
    keep_for_review(screenshot(browser), "error_page.png");
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  EXPECT_TRUE(stopped.clean()) << stopped.output;
  ASSERT_TRUE(entered) << "Enter in the password field did not log in\n" << stopped.output;
  // The login was posted once and answered with a redirect to a GET page.
  ASSERT_GE(on_login.documents.size(), 2u) << stopped.output;
  EXPECT_EQ(on_login.documents.front().rfind("POST ", 0), 0u) << on_login.documents.front();
  EXPECT_EQ(on_login.documents.back().rfind("GET ", 0), 0u) << on_login.documents.back();
  EXPECT_NE(after_login.find("operation=session"), std::string::npos) << after_login;
  EXPECT_EQ(after_login.find(password), std::string::npos) << after_login;
  EXPECT_EQ(cookie_seen.find("zentrac_session"), std::string::npos) << cookie_seen;
  // The reload fetched that page again: no POST, no password.
  EXPECT_TRUE(reloaded) << stopped.output;
  EXPECT_FALSE(on_reload.password_posted);
  EXPECT_FALSE(on_reload.any_post_document);
  ASSERT_FALSE(on_reload.documents.empty());
  EXPECT_EQ(on_reload.documents.front().rfind("GET ", 0), 0u) << on_reload.documents.front();
  EXPECT_EQ(after_reload, after_login);
  EXPECT_TRUE(fresh_page);
  EXPECT_TRUE(logged_out) << stopped.output;
  // Nothing printed from the first page to the logout, nor at the error
  // page, nor at the exit.
  EXPECT_EQ(session_output, first_output);
  EXPECT_EQ(stopped.output, session_output);
  // The start itself printed its serving line alone (no welcome notice).
  EXPECT_EQ(first_output.rfind("Serving Zentrac on ", 0), 0u) << first_output;
  EXPECT_EQ(std::count(first_output.begin(), first_output.end(), '\n'), 1) << first_output;
}

}  // namespace zentrac_web_login_test
