// How a browser session ends, on the real program in headless Chromium:
// the user logs out (the "Go to" menu's item, Control-L) and the page shows
// the login page while the old token is refused; the program ends after a
// session (a signal: status 0, no session book left in the temporary
// folder, the welcome's version kept for the next start).
#include "zentrac_browser_support.h"
#include "dru_test_support.h"
#include "web_book_support.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <algorithm>
#include <sstream>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// The session's token as the page holds it (empty without a page).
std::string page_token(Web_Browser &browser) {
  const std::string quoted = browser.evaluate("typeof dru_token == 'string' ? decodeURIComponent(dru_token) : ''");
  return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : "";
}

// The tokens the account's login context lists.
std::vector<std::string> issued_tokens(const fs::path &account) {
  std::vector<std::string> tokens;
  ZQ_Ref<KOT_Account_Login> login(test_read_login(account / KOT_account_login_file_name));
  if (login.get() && login->session_tokens)
    for (uint32_t i = 0; i < login->session_tokens->length; ++i) tokens.push_back(KOF_text(login->session_tokens->elements[i]));
  return tokens;
}

// What the page shows after a logout, and what the program answers a poll
// with the old token.
struct Logout_Seen {
  bool login_page = false, logged_out_notice = false, token_withdrawn = false;
  Web_Reply stale;
};

Logout_Seen after_logout(Web_Browser &browser, const std::string &base, const std::string &token,
                         const fs::path &account) {
  Logout_Seen seen;
  seen.login_page = browser.wait_for("document.getElementById('username') !== null && typeof dru_token == 'string' &&"
                                     " dru_token == ''", 30);
  seen.logged_out_notice = browser.evaluate("document.body.textContent.indexOf('You are now logged out.') >= 0") == "true";
  const std::vector<std::string> tokens = issued_tokens(account);
  seen.token_withdrawn = !token.empty() && std::find(tokens.begin(), tokens.end(), token) == tokens.end();
  const std::string poll = "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280&image_height=800"
                           "&operation=refresh&visibility=visible&ts_full=0&ts_inner=0&state=1&document_name=0&token=" +
                           token;
  seen.stale = web_fetch(base + "/direct", &poll);
  return seen;
}

TEST(Zentrac_Web_Session_End, LogoutFromTheGoToMenuOrControlLShowsTheLoginPageAndTheOldTokenIsRefused) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_logout"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = folder.path() + "/run.txt";
  const pid_t pid = setup.start(base_port, log);
  ASSERT_GT(pid, 0);
  const fs::path account = setup.users / "ada";
  std::string menu_png, item_title, menu_token, key_token;
  bool menu_logged_in = false, key_logged_in = false, item_shown = false;
  Logout_Seen by_menu, by_key;
  {
    Web_Browser browser;
    if (const uint16_t port = zentrac_wait_serving(pid, log); port && browser.start(folder.path() + "/profile")) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      // ---- The "Go to" pop-up of the status bar, its "Logout (^l)" item.
      menu_logged_in = log_in(browser, base, "ada", "Ada-web-pass1");
      if (menu_logged_in) {
        menu_token = page_token(browser);
        browser.wait_for(settled, 20);
        click(browser, title_on_screen(browser, "Go to"));
        item_shown = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                      "  return /^Logout/.test(e.textContent.trim()); })", 20);
        item_title = browser.evaluate("Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                                      "  return /^Logout/.test(e.textContent.trim()); }).map(function(e) {"
                                      "  return e.textContent.trim(); }).join('|')");
        menu_png = screenshot(browser);
        browser.wait_for(settled, 20);
        click(browser, title_on_screen(browser, "Logout (^l)"));
        by_menu = after_logout(browser, base, menu_token, account);
      }
      // ---- Control-L, after logging in again.
      key_logged_in = log_in(browser, base, "ada", "Ada-web-pass1");
      if (key_logged_in) {
        key_token = page_token(browser);
        click(browser, on_screen(browser, 20, 780));  // the page takes the keys
        browser.wait_for(settled, 20);
        key(browser, "l", 76, 2, "KeyL");
        by_key = after_logout(browser, base, key_token, account);
      }
    }
  }
  kill(pid, SIGTERM);
  const int status = exit_status_of(pid);
  const std::string output = text_of(log);
  const std::string tail = output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  keep_for_review(menu_png, "logout_menu.png");
  EXPECT_EQ(status, 0) << tail;
  ASSERT_TRUE(menu_logged_in) << tail;
  EXPECT_TRUE(item_shown) << item_title;
  EXPECT_EQ(item_title, "\"Logout (^l)\"");
  ASSERT_TRUE(key_logged_in) << tail;
  EXPECT_NE(menu_token, key_token);
  for (const Logout_Seen *seen : {&by_menu, &by_key}) {
    SCOPED_TRACE(seen == &by_menu ? "the menu's item" : "Control-L");
    // The page is the login page, with the notice; the account no longer
    // lists the token, and a poll with it gets the login page, not the
    // session's body.
    EXPECT_TRUE(seen->login_page) << tail;
    EXPECT_TRUE(seen->logged_out_notice);
    EXPECT_TRUE(seen->token_withdrawn);
    EXPECT_EQ(seen->stale.status, 200);
    EXPECT_NE(seen->stale.body.find("<title>Zentrac Login</title>"), std::string::npos) << seen->stale.body.substr(0, 300);
    EXPECT_EQ(seen->stale.body.rfind("<div", 0), std::string::npos);
  }
}

// The titles of the open menu's items, joined with "|".
// Export SVG of the whole page (nothing selected), in the window the page
// opens for it: answers the expression of the document that shows the
// export page, once it shows its Download link.
std::string export_svg_in_its_window(Web_Browser &browser) {
  browser.evaluate("(function() { var open = window.open; window.open = function() {"
                   "  var w = open.apply(window, arguments); window.zqs_opened = w ? w : 'refused'; return w; }; })(); 'hooked'");
  click(browser, on_screen(browser, 590, 760));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Export"));
  const std::string item = "Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                           "  return e.textContent.trim() == 'Export SVG\\u2026'; })[0]";
  browser.wait_for(item + " !== undefined", 20);
  browser.wait_for(settled, 20);
  const Screen_Point choice = screen_point(browser.evaluate(
      "(function() { var t = " + item + "; if (!t) return '';"
      "  var b = t.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
  if (choice.found()) click(browser, choice);
  const std::string shown = "(function() { var w = window.zqs_opened; return w && w !== 'refused' ? w.document : document; })()";
  browser.wait_for("window.zqs_opened !== undefined && " + shown + ".body !== null &&" + shown +
                   ".body.innerHTML.indexOf('Download</a>') >= 0", 20);
  return shown;
}

std::string menu_titles(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.filter.call(document.querySelectorAll('svg'), function(s) {"
                            "  return /^HKF_Menu_Selector_Items/.test(s.id); }).map(function(s) {"
                            "  return Array.prototype.map.call(s.querySelectorAll('text'), function(t) {"
                            "    return t.textContent.trim(); }).join('|'); }).join('|')");
}

// The status bar's Books pop-up lists the session's books by name, the
// untitled one and the one opened from the account folder; the export of
// the opened book names it in its window's title, its heading and the
// SVG's own title.
TEST(Zentrac_Web_Session_End, TheBooksPopUpAndTheExportNameTheBooks) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_books_names"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = folder.path() + "/run.txt";
  const pid_t pid = setup.start(base_port, log);
  ASSERT_GT(pid, 0);
  bool logged_in = false, opened = false, menu_open = false;
  std::string books, books_png, export_title, export_heading, export_page;
  Web_Reply download;
  {
    Web_Browser browser;
    if (const uint16_t port = zentrac_wait_serving(pid, log); port && browser.start(folder.path() + "/profile")) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      logged_in = log_in(browser, base, "ada", "Ada-web-pass1");
      if (logged_in) opened = open_account_book(browser);
      if (opened) {
        // The page drawn, the pop-up opened.
        browser.wait_for("document.querySelector('#main path[fill=\"#33b24d\"]') !== null", 30);
        browser.wait_for(settled, 20);
        click(browser, title_on_screen(browser, "Books"));
        menu_open = browser.wait_for("Array.prototype.some.call(document.querySelectorAll('svg'), function(s) {"
                                     "  return /^HKF_Menu_Selector_Items/.test(s.id); })", 20);
        browser.wait_for(settled, 20);
        books = menu_titles(browser);
        books_png = screenshot(browser);
        // The opened book's own item closes the menu.
        click(browser, screen_point(browser.evaluate(
                           "(function() { var t = Array.prototype.filter.call("
                           "  document.querySelectorAll('svg[id^=HKF_Menu_Selector_Items] text'), function(e) {"
                           "  return e.textContent.trim().indexOf('Sample') == 0; })[0]; if (!t) return '';"
                           "  var b = t.getBoundingClientRect();"
                           "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()")));
        browser.wait_for("!Array.prototype.some.call(document.querySelectorAll('svg'), function(s) {"
                         "  return /^HKF_Menu_Selector_Items/.test(s.id); })", 20);
        browser.wait_for(settled, 20);
        // Export SVG, in the window the page opens.
        const std::string shown = export_svg_in_its_window(browser);
        export_title = page_text(browser, shown + ".title");
        export_heading = page_text(browser, shown + ".querySelector('p').textContent.trim()");
        export_page = page_text(browser, shown + ".documentElement.outerHTML");
        const size_t href = export_page.find("<a href=\"/zentrac.dru?");
        std::string link =
            href == std::string::npos ? "" : export_page.substr(href + 9, export_page.find('"', href + 9) - href - 9);
        for (size_t at; (at = link.find("&amp;")) != std::string::npos;) link.replace(at, 5, "&");
        if (!link.empty()) download = web_fetch(base + link, nullptr);
      }
    }
  }
  kill(pid, SIGTERM);
  const int status = exit_status_of(pid);
  const std::string output = text_of(log);
  const std::string tail = output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  keep_for_review(books_png, "books_popup.png");
  keep_for_review(export_page, "books_export_page.html");
  EXPECT_EQ(status, 0) << tail;
  ASSERT_TRUE(logged_in) << tail;
  ASSERT_TRUE(opened) << tail;
  EXPECT_TRUE(menu_open);
  // Beside the open-book title item: the two books by name (each unsaved
  // one with its marker after a blank), "Close Current Document" and "Make
  // New Document".
  std::vector<std::string> items;
  for (size_t start = 0, bar; start <= books.size(); start = bar + 1) {
    bar = books.find('|', start);
    if (bar == std::string::npos) bar = books.size();
    if (bar > start) items.push_back(books.substr(start, bar - start));
  }
  std::vector<std::string> names;
  for (const std::string &each : items) names.push_back(each.substr(0, each.find(' ')));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Close", "Make", "Sample", "Untitled-1"})) << books;
  EXPECT_EQ(export_title, "Exported SVG Representation From Sample") << export_page.substr(0, 600);
  EXPECT_EQ(export_heading, "Exported SVG Representation From Sample (Sample)");
  // The page names the file its link saves, as the download does, and says
  // that the whole page is exported (nothing is selected).
  EXPECT_NE(export_page.find("download=\"Sample.svg\""), std::string::npos) << export_page.substr(0, 1600);
  EXPECT_NE(export_page.find("saved to the file named \"Sample.svg\""), std::string::npos);
  EXPECT_NE(export_page.find("This export holds the whole page (nothing was selected)."), std::string::npos);
  EXPECT_EQ(download.status, 200);
  EXPECT_NE(download.body.find("<title>Sample</title>"), std::string::npos) << download.body.substr(0, 600);
  expect_like_reference(books_png, "books_popup");
}

// The addresses of the requests the browser sent (its network events),
// with their methods: "GET http://..." texts.
std::vector<std::string> request_addresses(const std::vector<std::string> &events) {
  std::vector<std::string> seen;
  for (const std::string &event : events) {
    if (event.find("\"method\":\"Network.requestWillBeSent\"") == std::string::npos) continue;
    const std::string url_key = "\"request\":{\"url\":\"";
    const size_t at = event.find(url_key);
    if (at == std::string::npos) continue;
    const std::string url = event.substr(at + url_key.size(), event.find('"', at + url_key.size()) - at - url_key.size());
    const size_t method_at = event.find("\"method\":\"", at);
    const std::string method =
        method_at == std::string::npos ? "?" : event.substr(method_at + 10, event.find('"', method_at + 10) - method_at - 10);
    seen.push_back(method + " " + url);
  }
  return seen;
}

// An export's Download link names a key of its own: no address the page
// shows, opens or sends holds the session's token, the link fetches the
// export without the session's cookie, the key does nothing else, and the
// old link form (the token in the address) is refused with 403.
TEST(Zentrac_Web_Session_End, TheExportsDownloadLinkAndEveryAddressOfThePageHoldNoToken) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_download_key"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = folder.path() + "/run.txt";
  const pid_t pid = setup.start(base_port, log);
  ASSERT_GT(pid, 0);
  bool logged_in = false, opened = false;
  std::string token, export_page, link;
  std::vector<std::string> addresses;
  Web_Reply download, old_form, key_as_session, key_in_session_address, key_as_token;
  {
    Web_Browser browser;
    if (const uint16_t port = zentrac_wait_serving(pid, log); port && browser.start(folder.path() + "/profile")) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      // The login, with the browser's requests watched from the first.
      if (browser.open_page(1280, 800)) {
        browser.keep_events = true;
        browser.call("Network.enable", "{}");
        browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
        if (browser.wait_for("document.getElementById('username') !== null", 60)) {
          browser.evaluate("document.getElementById('username').value = 'ada';"
                           "document.getElementById('password').value = 'Ada-web-pass1';"
                           "document.querySelector('input[value=Login]').click(); 'typed'");
          logged_in = browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
        }
      }
      token = logged_in ? page_token(browser) : "";
      if (logged_in) opened = open_account_book(browser);
      if (opened) {
        browser.wait_for("document.querySelector('#main path[fill=\"#33b24d\"]') !== null", 30);
        browser.wait_for(settled, 20);
        const std::string shown = export_svg_in_its_window(browser);
        export_page = page_text(browser, shown + ".documentElement.outerHTML");
        // The page goes on polling a while: its requests are watched too.
        browser.wait_for(settled, 20);
        browser.evaluate("window.zqs_watched = Date.now(); 'marked'");
        browser.wait_for("Date.now() - window.zqs_watched > 1500", 20);
        addresses = request_addresses(browser.events);
        const size_t href = export_page.find("<a href=\"/zentrac.dru?");
        link = href == std::string::npos ? "" : export_page.substr(href + 9, export_page.find('"', href + 9) - href - 9);
        for (size_t at; (at = link.find("&amp;")) != std::string::npos;) link.replace(at, 5, "&");
        if (!link.empty()) {
          // Followed as a shared link is: no cookie, from anywhere.
          download = web_fetch(base + link, nullptr);
          const size_t key_at = link.find("download_key=");
          const std::string key = key_at == std::string::npos ? "" : link.substr(key_at + 13, link.find('&', key_at) - key_at - 13);
          const std::string as_session = "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280"
                                         "&image_height=800&operation=session&download_key=" + key;
          key_as_session = web_fetch(base + "/direct", &as_session);
          key_in_session_address = web_fetch(base + "/direct?" + as_session, nullptr);
          const std::string as_token = "dru_version=1&image_maker=web&image_output_type=1007&image_width=1280"
                                       "&image_height=800&operation=session&token=" + key;
          key_as_token = web_fetch(base + "/direct", &as_token);
        }
        old_form = web_fetch(base + "/zentrac.dru?dru_version=1&dru_channel=0&image_maker=web&token=" + token +
                                 "&operation=string&image_output_type=1004",
                             nullptr);
      }
    }
  }
  kill(pid, SIGTERM);
  const int status = exit_status_of(pid);
  const std::string output = text_of(log);
  const std::string tail = output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  keep_for_review(export_page, "download_key_export_page.html");
  EXPECT_EQ(status, 0) << tail;
  ASSERT_TRUE(logged_in) << tail;
  ASSERT_TRUE(opened) << tail;
  ASSERT_EQ(token.size(), 32u) << token;
  // The link names its key, never the token; nor does the page.
  EXPECT_NE(link.find("&operation=string&download_key="), std::string::npos) << link;
  EXPECT_EQ(link.find("token"), std::string::npos) << link;
  EXPECT_EQ(export_page.find(token), std::string::npos);
  // No address the page opened or sent holds the token: the login page,
  // the redirect to the session page, every request of its script.
  ASSERT_GE(addresses.size(), 3u);
  size_t posts = 0;
  for (const std::string &address : addresses) {
    EXPECT_EQ(address.find(token), std::string::npos) << address;
    posts += address.rfind("POST ", 0) == 0 ? 1 : 0;
  }
  EXPECT_GT(posts, 0u);
  // The key fetches the export, without the session's cookie.
  EXPECT_EQ(download.status, 200) << tail;
  EXPECT_NE(download.body.find("<title>Sample</title>"), std::string::npos) << download.body.substr(0, 600);
  EXPECT_NE(download.body.find("</svg>"), std::string::npos);
  // The key acts for nothing else: asked for the session page (posted or
  // in the address) or given as a token, no editor page, no token.
  for (const Web_Reply *reply : {&key_as_session, &key_in_session_address, &key_as_token}) {
    EXPECT_NE(reply->status, 0);
    EXPECT_EQ(reply->body.find(token), std::string::npos) << reply->body.substr(0, 300);
    EXPECT_NE(reply->body.find("<title>Zentrac Login</title>"), std::string::npos) << reply->body.substr(0, 300);
  }
  // The old link form answers 403, with nothing of the export.
  EXPECT_EQ(old_form.status, 403);
  EXPECT_EQ(old_form.body.find("<svg"), std::string::npos) << old_form.body.substr(0, 300);
}

// At 900 by 600 the window is shorter than the palette (640 points): the
// palette starts at the top of its column, its first tools inside the
// window; at 1280 by 800 it still stands at the column's bottom.
TEST(Zentrac_Web_Session_End, InAShortWindowThePaletteStartsAtTheTop) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_short_window"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = folder.path() + "/run.txt";
  const pid_t pid = setup.start(base_port, log);
  ASSERT_GT(pid, 0);
  const std::string palette_box =
      "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
      "  var b = s.getBoundingClientRect(); return [b.left, b.top, b.width, b.height].map(function(v) {"
      "  return Math.round(v); }).join(' '); })()";
  bool logged_in = false, tall_logged_in = false;
  std::string short_box, tall_box, short_png;
  Screen_Point first_tool;
  {
    Web_Browser browser;
    if (const uint16_t port = zentrac_wait_serving(pid, log); port && browser.start(folder.path() + "/profile")) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      logged_in = log_in(browser, base, "ada", "Ada-web-pass1", 900, 600);
      if (logged_in) {
        browser.wait_for("document.getElementById('onboard_graphic_selector') !== null", 20);
        browser.wait_for(settled, 20);
        short_box = browser.evaluate(palette_box);
        // The arrow tool's cell: the palette's top left.
        first_tool = screen_point(browser.evaluate(
            "(function() { var b = document.getElementById('onboard_graphic_selector').getBoundingClientRect();"
            "  return Math.round(b.left + 20) + ' ' + Math.round(b.top + 20); })()"));
        short_png = screenshot(browser);
      }
      Web_Browser tall;
      if (tall.start(folder.path() + "/profile_tall")) {
        tall_logged_in = log_in(tall, base, "ada", "Ada-web-pass1", 1280, 800);
        if (tall_logged_in) {
          tall.wait_for("document.getElementById('onboard_graphic_selector') !== null", 20);
          tall.wait_for(settled, 20);
          tall_box = tall.evaluate(palette_box);
        }
      }
    }
  }
  kill(pid, SIGTERM);
  const int status = exit_status_of(pid);
  const std::string output = text_of(log);
  keep_for_review(short_png, "palette_900x600.png");
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(logged_in) << output;
  // Right of the navigator's column, at the top of the window (which is
  // 600 high less the 35 of the status bar).
  EXPECT_EQ(short_box, "\"100 0 80 640\"");
  ASSERT_TRUE(first_tool.found());
  EXPECT_GE(first_tool.y, 0);
  EXPECT_LT(first_tool.y, 600 - 35);
  const ZQP_Bitmap image = zentrac_bitmap_of(short_png);
  EXPECT_GT(zentrac_dark_pixels(image, first_tool.x - 14, first_tool.y - 14, 28, 28), 20);
  expect_like_reference(short_png, "palette_900x600");
  ASSERT_TRUE(tall_logged_in);
  EXPECT_EQ(tall_box, "\"100 125 80 640\"");
}

// The welcome line of a start that shows the welcome page.
const char k_welcome_shown[] = "The welcome page of version";

// The lines of a program's output other than its serving line.
std::string lines_other_than_serving(const std::string &output) {
  std::string others, line;
  std::istringstream lines(output);
  while (std::getline(lines, line))
    if (!line.empty() && line.rfind("Serving Zentrac on ", 0) != 0) others += line + "\n";
  return others;
}

TEST(Zentrac_Web_Session_End, EachSignalAfterABrowserSessionEndsTheProgramCleanlyAndLeavesNoSessionBook) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_session_end"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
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
        // A click on the sample's blue rectangle, as a user's session goes
        // on: it stays the page's chosen graphic while the program ends.
        click(browser, on_screen(browser, 264, 586));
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
    // Without --verbose a browser session and the exit print the serving
    // line alone: no welcome notice, no routine event of the session.
    EXPECT_EQ(output.find(k_welcome_shown), std::string::npos) << tail;
    EXPECT_EQ(lines_other_than_serving(output), "") << tail;
  }
}

// The server stops under an open page: the page's tries thin out to one
// every few seconds with a notice at its top, and when a server answers on
// that port again (a new run, which knows no session) the page shows its
// login page.
TEST(Zentrac_Web_Session_End, APageWhoseServerStopsWaitsBetweenTriesSaysSoAndTakesTheNextAnswer) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder folder{"zentrac_server_gone"};
  Session_Root setup;
  ASSERT_TRUE(setup.make(folder.path())) << text_of(fs::path(folder.path()) / "command.txt");
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = folder.path() + "/run.txt", again_log = folder.path() + "/again.txt";
  const pid_t pid = setup.start(base_port, log);
  ASSERT_GT(pid, 0);
  Web_Browser browser;
  bool logged_in = false;
  if (const uint16_t port = zentrac_wait_serving(pid, log); port && browser.start(folder.path() + "/profile"))
    logged_in = log_in(browser, "http://127.0.0.1:" + std::to_string(port), "ada", "Ada-web-pass1");
  requests_seen(browser);  // the page's requests are watched from here on
  kill(pid, SIGTERM);
  EXPECT_EQ(exit_status_of(pid), 0);
  ASSERT_TRUE(logged_in) << text_of(log);
  // A few failures in a row, then the notice.
  const bool notice_shown = browser.wait_for("document.getElementById('dru_server_notice') !== null", 20);
  const std::string notice = browser.evaluate("document.getElementById('dru_server_notice').textContent");
  const std::string notice_png = screenshot(browser);
  // Then at most one try every four seconds: over twelve seconds, four at
  // most (the page polled every second, and retried each failure at once).
  requests_seen(browser);
  std::this_thread::sleep_for(std::chrono::seconds(12));
  const std::string tries = requests_seen(browser);
  const size_t try_count = tries.empty() ? 0 : size_t(std::count(tries.begin(), tries.end(), ';')) + 1;
  // A server on the port again: the page's next try is answered, with the
  // login page (the new run has no session of the old token).
  const pid_t again = setup.start(base_port, again_log);
  ASSERT_GT(again, 0);
  const bool serving = zentrac_wait_serving(again, again_log) != 0;
  const bool login_page = serving && browser.wait_for("document.getElementById('username') !== null", 30);
  const bool notice_gone = browser.evaluate("document.getElementById('dru_server_notice') === null") == "true";
  kill(again, SIGTERM);
  EXPECT_EQ(exit_status_of(again), 0) << text_of(again_log);
  keep_for_review(notice_png, "server_gone_notice.png");
  EXPECT_TRUE(notice_shown);
  EXPECT_EQ(notice, "\"The server does not answer. Trying again every few seconds\\u2026\"");
  EXPECT_GE(try_count, 1u) << tries;
  EXPECT_LE(try_count, 4u) << tries;
  EXPECT_TRUE(serving);
  EXPECT_TRUE(login_page);
  EXPECT_TRUE(notice_gone);
}

}  // namespace zentrac_web_session_end
