// The login page in the real program, as a person uses it in headless
// Chromium: Enter in the password field logs in; the login is answered
// with a redirect to a page fetched with GET, so a reload (F5) fetches
// that page again and never posts the password; a session of clicks and a
// logout, a request for a missing book, and the exit after them print
// nothing without --verbose (the missing book is said on its error page). The
// login page and an error page are kept as screenshots to look at. A
// failed login is answered with a redirect too, so F5 on its notice posts
// nothing; a page left open while the program restarts says so, and one
// whose account is busy for a while waits and goes on. A login page opened
// at 127.0.0.1, localhost or [::1] posts to that host and the session's
// page stays there.
#include "zentrac_browser_support.h"

#include "foundation/tests/support/zq_test_support.h"
#include "pageview/accounts/dru_account_lock.h"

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

// A run root with one account and the program started on a free port; the
// browser's page at the login form of the server.
struct Login_Run {
  fs::path data, config;
  std::string home, log;
  uint16_t base_port = 0, port = 0;
  pid_t pid = -1;

  bool start(const std::string &folder, const std::string &user, const std::string &password) {
    home = folder;
    data = fs::path(home) / "data";
    config = fs::path(home) / "config";
    fs::create_directories(config / "Quorvel");
    zentrac_seed_run_root(data, {.user = user, .password = password, .client_access = true});
    base_port = zentrac_free_base_port();
    return base_port != 0 && restart("out.txt");
  }
  // (Again) on the same port, its output in a log of that name.
  bool restart(const std::string &log_name) {
    log = home + "/" + log_name;
    pid = zentrac_start(home, data, config, log, base_port);
    port = pid < 0 ? 0 : zentrac_wait_serving(pid, log);
    return port != 0;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
  Zentrac_Stopped stop() {
    const Zentrac_Stopped stopped = zentrac_stop(pid, log);
    pid = -1;
    return stopped;
  }
  ~Login_Run() {
    if (pid > 0) zentrac_stop(pid, log);
  }
};

const std::string body_has(const std::string &text) {
  return "document.body && document.body.innerText.indexOf('" + text + "') >= 0";
}

TEST(Zentrac_Web_Login, AFailedLoginIsAnsweredWithARedirectSoAReloadNeverPostsThePassword) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_failed_login"};
  Login_Run run;
  ASSERT_TRUE(run.start(home.path(), "failer", "Failer-pass1")) << text_of(run.log);
  const std::string wrong = "Not-the-pass9";
  const std::string failed = "Login Failed. Please use a valid account.";
  Web_Browser browser;
  ASSERT_TRUE(browser.start(home.path() + "/profile"));
  ASSERT_TRUE(browser.open_page(1280, 800));
  browser.keep_events = true;
  browser.call("Network.enable", "{}");
  browser.navigate(run.base() + "/direct?dru_version=1&image_maker=web&image_output_type=1007");
  ASSERT_TRUE(browser.wait_for("document.getElementById('password') !== null", 60));
  browser.evaluate("document.getElementById('username').value = 'failer';"
                   "var p = document.getElementById('password'); p.value = '" + wrong + "'; p.focus(); 'typed'");
  browser.events.clear();
  key(browser, "Enter", 13);
  const bool told = browser.wait_for(body_has(failed) + " && document.readyState === 'complete'", 60);
  const Sent on_login = sent_requests(browser, wrong);
  const std::string after_login = page_text(browser, "location.href");
  browser.evaluate("window.zq_before_reload = 1; 'marked'");
  browser.events.clear();
  browser.call("Page.reload", "{}");
  const bool reloaded =
      browser.wait_for("typeof window.zq_before_reload === 'undefined' && document.readyState === 'complete' && " +
                           body_has(failed),
                       60);
  const Sent on_reload = sent_requests(browser, wrong);
  const Zentrac_Stopped stopped = run.stop();
  ASSERT_TRUE(told) << stopped.output;
  // The password was posted once, and answered with the way to a page
  // fetched with GET that names no password.
  ASSERT_GE(on_login.documents.size(), 2u) << stopped.output;
  EXPECT_EQ(on_login.documents.front().rfind("POST ", 0), 0u) << on_login.documents.front();
  EXPECT_EQ(on_login.documents.back().rfind("GET ", 0), 0u) << on_login.documents.back();
  EXPECT_EQ(after_login.find(wrong), std::string::npos) << after_login;
  // F5 there fetches that page again: the notice again, no POST.
  EXPECT_TRUE(reloaded) << stopped.output;
  EXPECT_FALSE(on_reload.password_posted);
  EXPECT_FALSE(on_reload.any_post_document);
}

TEST(Zentrac_Web_Login, APageLeftOpenWhileTheProgramRestartsSaysTheServerWasRestarted) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_restart"};
  Login_Run run;
  ASSERT_TRUE(run.start(home.path(), "stayer", "Stayer-pass1")) << text_of(run.log);
  Web_Browser browser;
  ASSERT_TRUE(browser.start(home.path() + "/profile"));
  ASSERT_TRUE(log_in(browser, run.base(), "stayer", "Stayer-pass1")) << text_of(run.log);
  browser.wait_for(settled, 20);
  const uint16_t first_port = run.port;
  const Zentrac_Stopped first = run.stop();
  EXPECT_TRUE(first.clean()) << first.output;
  ASSERT_TRUE(run.restart("again.txt")) << text_of(run.log);
  ASSERT_EQ(run.port, first_port) << "the program moved to another port: the page cannot reach it";
  // The page's next poll reaches the new run.
  const bool told =
      browser.wait_for(body_has("The server was restarted") + " && document.getElementById('username') !== null", 90);
  const std::string shown = page_text(browser, "document.body ? document.body.innerText : ''");
  const Zentrac_Stopped stopped = run.stop();
  EXPECT_TRUE(told) << shown << "\n" << stopped.output;
  EXPECT_EQ(shown.find("spurious"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Please log in again."), std::string::npos) << shown;
}

// With no host set for the pages' endpoint, the login page opened at a
// host posts to that host, and the session's page stays there.
TEST(Zentrac_Web_Login, TheLoginFormPostsToTheHostThePageWasServedFrom) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_login_host"};
  Login_Run run;
  ASSERT_TRUE(run.start(home.path(), "hoster", "Hoster-pass1")) << text_of(run.log);
  Web_Browser browser;
  ASSERT_TRUE(browser.start(home.path() + "/profile"));
  ASSERT_TRUE(browser.open_page(1280, 800));
  std::string got, want;
  for (const char *host : {"127.0.0.1", "localhost", "[::1]"}) {
    const std::string base = std::string("http://") + host + ":" + std::to_string(run.port);
    browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
    browser.wait_for("document.getElementById('username') !== null", 60);
    const std::string action = page_text(browser, "(function() { var f = document.querySelector('form'); return f ? f.action : ''; })()");
    browser.evaluate("document.getElementById('username').value = 'hoster';"
                     "document.getElementById('password').value = 'Hoster-pass1';"
                     "document.querySelector('input[value=Login]').click(); 'typed'");
    const bool in = browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
    browser.wait_for(settled, 20);
    got += std::string(host) + " posts to " + action + (in ? " and shows the page at " + page_text(browser, "location.host") : "") + "\n";
    want += std::string(host) + " posts to " + base + "/direct and shows the page at " + host + ":" + std::to_string(run.port) + "\n";
  }
  const Zentrac_Stopped stopped = run.stop();
  EXPECT_EQ(got, want) << stopped.output;
}

TEST(Zentrac_Web_Login, APageWhoseAccountIsBusyWaitsAndGoesOnWithItsSession) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_web_busy"};
  Login_Run run;
  ASSERT_TRUE(run.start(home.path(), "patient", "Patient-pass1")) << text_of(run.log);
  Web_Browser browser;
  ASSERT_TRUE(browser.start(home.path() + "/profile"));
  ASSERT_TRUE(log_in(browser, run.base(), "patient", "Patient-pass1")) << text_of(run.log);
  browser.wait_for(settled, 20);
  const std::string notice = "document.getElementById('dru_busy_notice') !== null";
  bool waited = false;
  {
    // The account command's hold of the account's records.
    DRU_Account_Lock held;
    ASSERT_EQ(held.DRU_lock(zentrac_account_folder(run.data, "patient").parent_path().string(), "patient", 10,
                            DRU_ACCOUNT_LOCK_CHANGING),
              uint32_t(DRU_ACCOUNT_LOCKED));
    // An event of the page meanwhile (its polls go on too).
    browser.evaluate("dru_sc('logincheck'); 'sent'");
    waited = browser.wait_for(notice, 30);
  }
  const bool went_on = browser.wait_for("!(" + notice + ") && " + settled, 30);
  const std::string still = browser.evaluate("dru_token != '' && document.getElementById('main') !== null");
  const std::string shown = page_text(browser, "document.body ? document.body.innerText : ''");
  const Zentrac_Stopped stopped = run.stop();
  EXPECT_TRUE(waited) << shown << "\n" << stopped.output;
  EXPECT_TRUE(went_on) << shown;
  EXPECT_EQ(still, "true") << shown;
  EXPECT_EQ(shown.find("logged out"), std::string::npos) << shown;
}

}  // namespace zentrac_web_login_test
