// The real program as a browser meets it: Zentrac started in a run root of
// the test's own, its servers moved to a free port by the base-port
// setting, image requests (the web maker) permitted and one account with
// web access seeded. libcurl, as a browser would, fetches the login page
// from the direct endpoint and posts the login form back; headless
// Chromium logs in, clicks, scrolls and, in the last test, goes through a
// user's whole session: an account made with the account command, the
// sample book selected, dragged, typed into, a shape deleted with the
// Delete key, the page exported as SVG and its download link fetched,
// the logout, and no session book left after the exit.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/tests/support/zq_test_support.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "platform/images/zqp_images.h"
#include "toolkit/online/kot_account_records.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_web_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

TEST(Zentrac_Web, TheProgramServesTheLoginPageAndTakesTheLoginForm) {
  ZQ_Temporary_Folder home{"zentrac_web"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  const fs::path account = zentrac_account_folder(data, "browser");
  fs::create_directories(config / "Quorvel");
  // Server on (loopback), image requests permitted: the web maker. The
  // account: hashed password, web access.
  zentrac_seed_run_root(data, {.user = "browser", .password = "Browser-pass1", .client_access = true});

  Web_Reply page, posted, again, logout, stale, body_update;
  std::string output, token_after_login;
  size_t tokens_after_second = 0;
  uint16_t port = 0;
  for (int attempt = 0; attempt < 3 && page.status == 0; ++attempt) {
    const uint16_t base_port = zentrac_free_base_port();
    ASSERT_NE(base_port, 0);
    const std::string log = home.path() + "/out.txt";
    const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
    ASSERT_GE(pid, 0);
    if ((port = zentrac_wait_serving(pid, log))) {
      const std::string base = "http://127.0.0.1:" + std::to_string(port);
      page = web_fetch(base + "/direct?dru_version=1&image_maker=web&image_output_type=1007", nullptr);
      const std::string form =
          "dru_version=1&image_contact=contact%40example.invalid&image_maker=web&string_encoding_type=1&"
          "image_output_type=1007&image_width=1280&image_height=800&user_agent=curl&operation=login&"
          "username=browser&password=Browser-pass1";
      posted = web_fetch(base + "/direct", &form);
      {
        ZQ_Ref<KOT_Account_Login> first(test_read_login(account / KOT_account_login_file_name));
        if (first.get() && first->session_tokens->length) {
          const std::string check = "dru_version=1&image_maker=web&image_output_type=1007&operation=logincheck"
                                    "&image_width=1280&image_height=700&document_name=0&ts=1000&token=" +
                                    KOF_text(first->session_tokens->elements[0]);
          body_update = web_fetch(base + "/direct", &check);
        }
      }
      // A second login without a token keeps the session: no new token.
      again = web_fetch(base + "/direct", &form);
      ZQ_Ref<KOT_Account_Login> read(test_read_login(account / KOT_account_login_file_name));
      if (read.get() && read->session_tokens->length) {
        token_after_login = KOF_text(read->session_tokens->elements[0]);
        tokens_after_second = read->session_tokens->length;
        const std::string out = "dru_version=1&image_maker=web&image_output_type=1007&operation=logout&document_name=0"
                                "&token=" + token_after_login;
        logout = web_fetch(base + "/direct", &out);
        const std::string poll = "dru_version=1&image_maker=web&image_output_type=1007&operation=refresh&state=1"
                                 "&document_name=0&token=" + token_after_login;
        stale = web_fetch(base + "/direct", &poll);
      }
    }
    const Zentrac_Stopped stopped = zentrac_stop(pid, log);
    output = stopped.output;
    EXPECT_TRUE(stopped.clean()) << output;
  }
  // The login page, as HTML, whose form posts back to this server's own
  // direct endpoint.
  EXPECT_EQ(page.status, 200) << output;
  EXPECT_NE(page.content_type.find("text/html"), std::string::npos) << page.content_type;
  EXPECT_NE(page.body.find("<title>Zentrac Login</title>"), std::string::npos) << page.body << output;
  EXPECT_NE(page.body.find("<form action= \"http://127.0.0.1:" + std::to_string(port) + "/direct\""),
            std::string::npos)
      << page.body;
  // The posted form logged in: the account's login context held one
  // token, and still one after the second login.
  EXPECT_NE(posted.status, 0) << output;
  EXPECT_EQ(token_after_login.size(), 32u) << output;
  EXPECT_EQ(tokens_after_second, 1u);
  // The login answers with the main page: its script posts to this
  // server's own direct endpoint without a channel, the body draws the
  // document's window and the finish function starts polling.
  EXPECT_EQ(posted.body.rfind("<!DOCTYPE html>\n", 0), 0u) << posted.body << output;
  EXPECT_NE(posted.body.find("var dru_endpoint = \"http://127.0.0.1:" + std::to_string(port) + "/direct\";"),
            std::string::npos)
      << posted.body;
  EXPECT_NE(posted.body.find("var dru_channel_parameter = \"\";"), std::string::npos);
  EXPECT_NE(posted.body.find("var dru_login_form = true;"), std::string::npos);
  EXPECT_NE(posted.body.find("dru_update_poll_state(1, is_starting);\n}\n</script>\n\n</body>\n</html>"),
            std::string::npos);
  EXPECT_NE(posted.body.find("class=\"bodynormal\">\n<div"), std::string::npos) << posted.body << output;
  // The login check answers with a body update: the writer's output first.
  EXPECT_EQ(body_update.body.rfind("<div", 0), 0u) << body_update.status << body_update.body.substr(0, 400);
  // The logout: the green notice; the token left the login context and
  // attaches no more.
  EXPECT_NE(logout.body.find("<p style=\"color:green; text-align:center;\">\nYou are now logged out.\n</p>"),
            std::string::npos)
      << logout.body << output;
  EXPECT_NE(stale.body.find("A spurious request was encountered"), std::string::npos) << stale.body;
  ZQ_Ref<KOT_Account_Login> stored(test_read_login(account / KOT_account_login_file_name));
  ASSERT_NE(stored.get(), nullptr);
  EXPECT_EQ(stored->session_tokens->length, 0u) << output;
  EXPECT_EQ(output.find("Browser-pass1"), std::string::npos);
}

// ---- A real browser ----

TEST(Zentrac_Web, ABrowserLogsInSeesThePageAndClicksItsToggleButton) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_browser"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "browser", .password = "Browser-pass1", .client_access = true});
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());

  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port, resources);
  ASSERT_GE(pid, 0);
  std::string typed, svg_count, views_drawn, label_seen, button_at, before, after, sent;
  bool logged_in = false, answered = false, updated = false;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    const std::string target = Web_Browser::field(browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", false), "targetId");
    browser.session_id = Web_Browser::field(
        browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}", false), "sessionId");
    ASSERT_FALSE(browser.session_id.empty());
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
    ASSERT_TRUE(browser.wait_for("document.getElementById('username') !== null", 60));
    // The user types the name and the password and presses Login.
    typed = browser.evaluate(
        "document.getElementById('username').value = 'browser';"
        "document.getElementById('password').value = 'Browser-pass1';"
        "document.querySelector('input[value=Login]').click(); 'typed'");
    // The main page: page 1 of the sample web book, the label's text and
    // an "svg" element per view.
    logged_in = browser.wait_for(
        "typeof dru_poll === 'function' && document.querySelectorAll('svg').length > 0 &&"
        " document.querySelector('[fill=\"#ccc\"]') !== null",
        60);
    // The page's first full drawing puts the inspector beside the page,
    // which moves the page (a poll later on a busy machine): the button is
    // found and clicked only after it, its requests answered.
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 30);
    browser.wait_for(settled, 30);
    svg_count = browser.evaluate("document.querySelectorAll('svg').length");
    views_drawn = browser.evaluate(
        "Array.prototype.every.call(document.querySelectorAll('svg'), function(s) { return s.childElementCount > 0; })");
    label_seen = browser.evaluate("document.body.textContent.indexOf('Web sample page') >= 0");
    // The requests the script sends and the program's statuses, noted in
    // the page.
    browser.evaluate(
        "window.zqt_sent = [];"
        "(function() { var send = XMLHttpRequest.prototype.send;"
        "  XMLHttpRequest.prototype.send = function(body) { var r = this, text = String(body);"
        "    r.addEventListener('loadend', function() { var m = /operation=(\\w+)/.exec(text);"
        "      window.zqt_sent.push((m ? m[1] : '?') + ' ' + r.status); });"
        "    return send.call(this, body); }; })(); 'hooked'");
    // The button's SVG before the click: the view holding its grey face.
    before = browser.evaluate(
        "(function() { var f = document.querySelector('[fill=\"#ccc\"]');"
        "  return f ? f.ownerSVGElement.outerHTML.length + ':' + (f.ownerSVGElement.innerHTML.indexOf('#3c3') >= 0) : ''; })()");
    button_at = browser.evaluate(
        "(function() { var f = document.querySelector('[fill=\"#ccc\"]'); if (!f) return '';"
        "  f.scrollIntoView({block: 'center'}); var b = f.getBoundingClientRect();"
        "  return Math.round(b.left + b.width / 2) + 'x' + Math.round(b.top + b.height / 2); })()");
    // The page scrolls in its block: a scroll is reported before the click
    // lands, as it is when a person scrolls and then clicks (its answer
    // may take a while on a loaded machine).
    browser.wait_for("document.getElementById('main').parentElement.scrollTop == 0 ||"
                     " window.zqt_sent.some(function(s) { return /^scroll /.test(s); })",
                     30);
    const size_t cross = button_at.find('x');
    if (cross != std::string::npos && button_at.size() > 2) {
      const std::string x = button_at.substr(1, cross - 1), y = button_at.substr(cross + 1, button_at.size() - cross - 2);
      for (const char *type : {"mousePressed", "mouseReleased"})
        browser.call("Input.dispatchMouseEvent", std::string("{\"type\":\"") + type + "\",\"x\":" + x + ",\"y\":" + y +
                                                    ",\"button\":\"left\",\"clickCount\":1}");
      answered = browser.wait_for(
          "window.zqt_sent.some(function(s) { return /^mousedown (200|204)$/.test(s); }) &&"
          " window.zqt_sent.some(function(s) { return /^mouseup (200|204)$/.test(s); })",
          30);
      // An SVG update shows the button's new look: the green face where
      // the grey one was (bounds generous for a loaded machine).
      updated = browser.wait_for(
          "document.querySelector('[fill=\"#3c3\"]') !== null && document.querySelector('[fill=\"#ccc\"]') === null", 30);
      after = browser.evaluate(
          "(function() { var f = document.querySelector('[fill=\"#3c3\"]');"
          "  return f ? f.ownerSVGElement.outerHTML.length + ':' + (f.ownerSVGElement.innerHTML.indexOf('#ccc') >= 0) : ''; })()");
      sent = browser.evaluate("window.zqt_sent.join(' ; ')");
    }
  }
  const std::string output = zentrac_stop(pid, log).output;
  EXPECT_EQ(typed, "\"typed\"") << output;
  EXPECT_TRUE(logged_in) << svg_count << "\n" << output;
  EXPECT_EQ(views_drawn, "true");
  EXPECT_EQ(label_seen, "true") << output;
  EXPECT_NE(button_at, "\"\"") << "the button's grey face is not drawn";
  EXPECT_TRUE(answered) << button_at << ": " << sent << "\n" << output;
  EXPECT_TRUE(updated) << button_at << ": " << sent << "\n" << output;
  // Before: the grey face and no green one; after: the green face and no
  // grey one, in a view redrawn.
  EXPECT_EQ(before.substr(before.find(':') + 1), "false\"") << before;
  EXPECT_EQ(after.substr(after.find(':') + 1), "false\"") << after;
  EXPECT_NE(before, after);
  EXPECT_EQ(output.find("Browser-pass1"), std::string::npos);
}

}  // namespace zentrac_web_test

// ---- The main page as a user meets it ----

namespace zentrac_web_test {

// The request the script would send for a pointer event of the session.
std::string pointer_request(const std::string &token, const char *operation, double x, double y, long ts) {
  return std::string("dru_version=1&image_maker=web&image_output_type=1007&document_name=0&operation=") + operation +
         "&view_name=main&x=" + std::to_string(x) + "&y=" + std::to_string(y) + "&button=0&ts=" + std::to_string(ts) +
         "&token=" + token;
}

TEST(Zentrac_Web, TheMainPageScrollsShowsItsControlsAndAnswersIdleMovesWithNothing) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_main_page"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "browser", .password = "Browser-pass1", .client_access = true});
  const fs::path account = zentrac_account_folder(data, "browser");
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port, resources);
  ASSERT_GE(pid, 0);
  std::string login_png, main_png, logged_in, page_top, scroll_box, scrolled, palette_box, status_box;
  size_t idle_moves = 0, idle_bytes = 0, idle_nonempty = 0;
  std::string scrolled_report, toggle_at;
  bool toggled = false;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    const std::string target =
        Web_Browser::field(browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", false), "targetId");
    browser.session_id = Web_Browser::field(
        browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}", false), "sessionId");
    ASSERT_FALSE(browser.session_id.empty());
    browser.call("Emulation.setDeviceMetricsOverride",
                 "{\"width\":1280,\"height\":800,\"deviceScaleFactor\":1,\"mobile\":false}");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
    ASSERT_TRUE(browser.wait_for("document.getElementById('username') !== null", 10));
    login_png = screenshot(browser);
    browser.evaluate(
        "document.getElementById('username').value = 'browser';"
        "document.getElementById('password').value = 'Browser-pass1';"
        "document.querySelector('input[value=Login]').click(); 'typed'");
    logged_in = browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null &&"
                                 " document.querySelector('[fill=\"#ccc\"]') !== null", 15)
                    ? "yes"
                    : "no";
    // The page view: its top edge inside the block that scrolls it, and the
    // block scrolls.
    page_top = browser.evaluate(
        "(function() { var s = document.getElementById('main'); var d = s.parentElement;"
        "  return Math.round(s.getBoundingClientRect().top - d.getBoundingClientRect().top) + ' ' +"
        "    getComputedStyle(d).overflowY + ' ' + getComputedStyle(s).position; })()");
    scroll_box = browser.evaluate(
        "(function() { var d = document.getElementById('main').parentElement;"
        "  return d.scrollHeight + '>' + d.clientHeight; })()");
    main_png = screenshot(browser);
    palette_box = browser.evaluate(
        "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return [b.left, b.top, b.width, b.height].map(function(v) { return Math.round(v); }).join(' '); })()");
    status_box = browser.evaluate(
        "(function() { var s = document.getElementById('onboard_status_bar'); if (!s) return '';"
        "  var b = s.getBoundingClientRect(); return [b.left, b.top, b.width, b.height].map(function(v) { return Math.round(v); }).join(' '); })()");
    scrolled = browser.evaluate(
        "(function() { var d = document.getElementById('main').parentElement; d.scrollTop = 20;"
        "  var t = d.scrollTop; d.scrollTop = 0; return t; })()");
    // Scrolled by 20 pixels, a click on the toggle button's face still
    // lands on it: the button turns green.
    browser.evaluate(
        "window.zqt_sent = [];"
        "(function() { var send = XMLHttpRequest.prototype.send;"
        "  XMLHttpRequest.prototype.send = function(body) { var r = this, text = String(body);"
        "    r.addEventListener('loadend', function() { var m = /operation=(\\w+)/.exec(text);"
        "      window.zqt_sent.push((m ? m[1] : '?') + ' ' + r.status); });"
        "    return send.call(this, body); }; })(); 'watching'");
    // The scroll reaches the server before the click, as when a person
    // scrolls and then clicks. The page keeps only the latest of its
    // scrolls and polls waiting for an answer, so on a loaded machine a
    // poll can take a scroll's place: it is scrolled again, as a person
    // would, once the page's requests are answered.
    scrolled_report = "no";
    for (int attempt = 0; attempt < 3 && scrolled_report == "no"; ++attempt) {
      browser.wait_for("dru_fifo_queue_strings.length == 0 && dru_lioo_queue_strings.length == 0", 20);
      browser.evaluate("(function() { var d = document.getElementById('main').parentElement; d.scrollTop = 0;"
                       "  setTimeout(function() { d.scrollTop = 20; }, 50); return 'scrolled'; })()");
      scrolled_report =
          browser.wait_for("window.zqt_sent.some(function(s) { return /^scroll 20/.test(s); })", 10) ? "yes" : "no";
    }
    toggle_at = browser.evaluate(
        "(function() { var f = document.querySelector('[fill=\"#ccc\"]'); if (!f) return '';"
        "  var b = f.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + 'x' + Math.round(b.top + b.height / 2); })()");
    if (toggle_at.size() > 4) {
      const int x = atoi(toggle_at.c_str() + 1), y = atoi(toggle_at.c_str() + toggle_at.find('x') + 1);
      for (const char *type : {"mousePressed", "mouseReleased"})
        browser.call("Input.dispatchMouseEvent", std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(x) +
                                                    ",\"y\":" + std::to_string(y) + ",\"button\":\"left\",\"clickCount\":1}");
      toggled = browser.wait_for("document.querySelector('[fill=\"#3c3\"]') !== null", 20);
    }
    // 100 pointer moves over the unchanged page, as the script sends them.
    ZQ_Ref<KOT_Account_Login> read(test_read_login(account / KOT_account_login_file_name));
    if (read.get() && read->session_tokens->length) {
      const std::string token = KOF_text(read->session_tokens->elements[0]);
      long ts = 2000000;
      for (int i = 0; i < 100; ++i) {
        const std::string form = pointer_request(token, "mousemove", 400 + (i % 2), 300, ts += 30);
        const Web_Reply reply = web_fetch(base + "/direct", &form);
        if (reply.status == 0) continue;
        ++idle_moves;
        idle_bytes += reply.body.size();
        if (!reply.body.empty()) ++idle_nonempty;
      }
    }
  }
  const std::string output = zentrac_stop(pid, log).output;
  EXPECT_EQ(logged_in, "yes") << output;
  printf("page top %s, scroll %s, scrolled %s, palette %s, status bar %s\n", page_top.c_str(), scroll_box.c_str(),
         scrolled.c_str(), palette_box.c_str(), status_box.c_str());
  printf("100 idle moves: %zu answered, %zu bytes sent, %zu not empty\n", idle_moves, idle_bytes, idle_nonempty);
  EXPECT_EQ(scrolled_report, "yes");
  EXPECT_TRUE(toggled) << toggle_at;
  // The page's top edge shows at the top of its block, which scrolls it.
  EXPECT_EQ(page_top, "\"0 auto static\"");
  EXPECT_EQ(scrolled, "20");
  // The palette is a column of 2 by 16 cells beside the page, right of the
  // navigator's 100-point column of the wide window; the status bar along
  // the bottom shows a title in each of its fourteen controls: dark pixels
  // inside every control's frame, away from its outline. No manual
  // address is set here: where the manual's button would be, nothing is.
  EXPECT_EQ(palette_box, "\"100 125 80 640\"");
  EXPECT_EQ(status_box, "\"0 765 1280 35\"");
  const ZQP_Bitmap main_image = zentrac_bitmap_of(main_png);
  const struct {
    const char *name;
    int left, right;  // from the bar's left edge (the right group as in a bar 800 wide, kept to the right edge)
  } controls[] = {{"page stepper", 4, 84},   {"magnification", 88, 148},  {"tools", 152, 202},
                  {"export", 206, 256},      {"navigator", 260, 300},     {"crosshair 1", 304, 329},
                  {"crosshair 2", 331, 356}, {"crosshair 3", 358, 383},   {"palette", 387, 412},
                  {"manual", 416, 441},      {"inspector", 756, 796},     {"tabs", 706, 752},
                  {"shortcuts", 646, 702},   {"snap", 617, 642},          {"grid", 588, 613}};
  for (const auto &control : controls) {
    // The right group keeps its distance to the bar's right edge (1280).
    const int left = control.left < 500 ? control.left : control.left + 1280 - 800;
    const int dark = zentrac_dark_pixels(main_image, left + 3, 765 + 10, control.right - control.left - 6, 15);
    if (std::string(control.name) == "manual") {
      EXPECT_EQ(dark, 0) << control.name;
    } else {
      EXPECT_GT(dark, 5) << control.name;
    }
  }
  expect_like_reference(login_png, "login");
  expect_like_reference(main_png, "main");
  EXPECT_EQ(idle_moves, 100u);
  EXPECT_EQ(idle_nonempty, 0u) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
}

}  // namespace zentrac_web_test

// ---- A browser user's whole session ----

namespace zentrac_web_session {

namespace fs = std::filesystem;
using namespace zentrac_browser;

TEST(Zentrac_Web, ABrowserUserMakesAnAccountEditsTheSampleBookExportsItAndLeavesNoSessionBook) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_session"};
  const fs::path root = fs::path(home.path()) / "root";
  const fs::path users = root / "Quorvel" / "Server" / "Users";
  const std::string log = home.path() + "/command.txt";

  // The account, made with the documented command (the password on
  // standard input).
  ASSERT_EQ(exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", "ada"},
                                       "Ada-web-pass1\n", log, "")),
            0)
      << text_of(log);
  ASSERT_TRUE(fs::is_directory(users / "ada")) << text_of(log);

  // The book the user edits, in the account folder: the session opens its
  // usual desktop book, and the user opens this one from the folder.
  const fs::path book = users / "ada" / "Sample.zqibook";
  ASSERT_TRUE(test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook", book));
  const size_t graphics_written = graphics_on_first_page(book);
  ASSERT_GT(graphics_written, 0u);
  const std::string resources = zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());

  std::string login_png, main_png, selection_png, alert_png, circle_while_asked, output;
  std::string inspector_shown, document_before, document_after, account_png, account_row_png, saved_png;
  bool account_listed = false, save_offered = false;
  size_t graphics_saved = 0;
  bool alert_answered = false;
  std::string page_top, scrolled, markers_before, markers_after, green_before, green_after, circle_after;
  std::string circle_selected, markers_after_delete, typed_value, committed_value, form_answers, export_seen, sent, logged_out, page_after_delete, page_at_end;
  Screen_Point palette_cells[4], status_titles[3];
  Web_Reply download;
  bool export_offered = false;
  std::string export_menu_png, export_window, export_page, menu_after_choice;
  size_t idle_bytes = 0, idle_answered = 0, idle_nonempty = 0, books_while_running = 0;
  int status = -1;
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string run_log = home.path() + "/run.txt";
  const pid_t pid =
      run_zentrac(home.path(), {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, resources);
  ASSERT_GT(pid, 0);
  if (const uint16_t port = zentrac_wait_serving(pid, run_log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    const std::string target =
        Web_Browser::field(browser.call("Target.createTarget", "{\"url\":\"about:blank\"}", false), "targetId");
    browser.session_id = Web_Browser::field(
        browser.call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}", false), "sessionId");
    ASSERT_FALSE(browser.session_id.empty());
    browser.call("Emulation.setDeviceMetricsOverride",
                 "{\"width\":1280,\"height\":800,\"deviceScaleFactor\":1,\"mobile\":false}");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    // ---- Log in
    browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
    ASSERT_TRUE(browser.wait_for("document.getElementById('username') !== null", 20));
    login_png = screenshot(browser);
    browser.evaluate("document.getElementById('username').value = 'ada';"
                     "document.getElementById('password').value = 'Ada-web-pass1';"
                     "document.querySelector('input[value=Login]').click(); 'typed'");
    ASSERT_TRUE(browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 30))
        << text_of(run_log);
    // ---- Open the book from the account folder. The inspector beside the
    // page shows the page's view; Control-5 (its fifth page, "Account")
    // brings up the account page, whose table lists the folder's books.
    // The user picks "Sample", presses Open, and the page shows the book
    // as a document of its own, which the browser names by its number.
    {
      // (The strip comes with the page's first full drawing, which a busy
      // machine may send a poll later.)
      inspector_shown =
          browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20) ? "true" : "false";
      document_before = browser.evaluate("dru_document_number");
      show_account_page(browser);
      const std::string listed = "Array.prototype.some.call(document.querySelectorAll("
                                 "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                                 "  return e.textContent.trim() == 'Sample'; })";
      account_listed = browser.wait_for(listed, 20);
      account_png = screenshot(browser);
      if (account_listed) {
        click(browser, title_on_screen(browser, "Sample"));
        browser.wait_for(settled, 20);
        account_row_png = screenshot(browser);
        click(browser, title_on_screen(browser, "Open"));
        browser.wait_for("dru_document_number != " + document_before + " &&"
                         " document.querySelector('#main path[fill=\"#33b24d\"]') !== null", 60);
      }
      document_after = browser.evaluate("dru_document_number");
    }

    // ---- The page: its top edge at the top of its block, which scrolls.
    page_top = browser.evaluate(
        "(function() { var s = document.getElementById('main'); var d = s.parentElement;"
        "  return Math.round(s.getBoundingClientRect().top - d.getBoundingClientRect().top) + ' ' +"
        "    getComputedStyle(d).overflowY; })()");
    scrolled = browser.evaluate(
        "(function() { var d = document.getElementById('main').parentElement; d.scrollTop = 20;"
        "  var t = d.scrollTop; d.scrollTop = 0; return t; })()");
    browser.wait_for("document.getElementById('main').parentElement.scrollTop == 0", 5);
    main_png = screenshot(browser);
    requests_seen(browser);

    // ---- Select the green rectangle: its markers come in the reply.
    markers_before = markers_in_page(browser);
    green_before = path_filled(browser, "#33b24d");
    click(browser, on_screen(browser, 480, 630));
    browser.wait_for(settled, 20);
    browser.wait_for(markers_in_page_script + " > 0", 20);
    markers_after = markers_in_page(browser);
    selection_png = screenshot(browser);

    // ---- Drag it 40 pixels right and 30 down.
    {
      // Each event waits for the page's requests before it to be answered:
      // the page sends presses and releases on one queue and moves on
      // another, so on a loaded machine a release could overtake the last
      // move and end the drag where it began.
      const Screen_Point from = on_screen(browser, 480, 630), to{from.x + 40, from.y + 30};
      mouse(browser, "mousePressed", from, 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseMoved", Screen_Point{from.x + 20, from.y + 15}, 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseMoved", to, 1);
      browser.wait_for(settled, 20);
      mouse(browser, "mouseReleased", to, 0);
      browser.wait_for("(function() { var p = document.querySelector('#main path[fill=\"#33b24d\"]');"
                       "  return p !== null && p.getAttribute('d') != '" + green_before.substr(1, green_before.size() - 2) +
                           "'; })()",
                       20);
      green_after = path_filled(browser, "#33b24d");
    }

    // ---- Type into the served text field and commit it with Enter.
    {
      const Screen_Point field = screen_point(browser.evaluate(
          "(function() { var f = document.querySelector('input[name=text_value]'); if (!f) return '';"
          "  var b = f.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
      if (field.found()) {
        // A body update still on its way would draw the field anew and
        // take its focus and text: the page's requests are answered first.
        browser.wait_for("dru_fifo_queue_strings.length == 0 && dru_lioo_queue_strings.length == 0", 20);
        click(browser, field);
        browser.wait_for("document.activeElement && document.activeElement.name == 'text_value'", 10);
        browser.call("Input.insertText", "{\"text\":\"Typed in Chromium\"}");
        // The field in the page holds the text before it is committed (the
        // program's answer may draw the field anew).
        const std::string field_value =
            "(function() { var f = document.querySelector('input[name=text_value]'); return f ? f.value : 'no field'; })()";
        browser.wait_for(field_value + " == 'Typed in Chromium'", 10);
        typed_value = browser.evaluate(field_value);
        key(browser, "Enter", 13);
        browser.wait_for("window.zqs_sent.some(function(s) { return /^form /.test(s); })", 20);
        browser.wait_for("dru_fifo_queue_strings.length == 0", 20);
        // The program kept the text: the field it draws back carries it as
        // its value (the attribute comes only from the program's page; the
        // typing changed the field's live value alone).
        const std::string served_value =
            "(function() { var f = document.querySelector('input[name=text_value]');"
            "  return f ? f.getAttribute('value') : 'no field'; })()";
        browser.wait_for(served_value + " == 'Typed in Chromium'", 20);
        committed_value = browser.evaluate(served_value);
      }
      // The page's form posted the text to the program, which took it (an
      // answer, not a refusal).
      form_answers = requests_seen(browser);
    }

    // ---- Delete the circle with Delete.
    click(browser, on_screen(browser, 460, 200));
    browser.wait_for(settled, 20);
    browser.wait_for(markers_in_page_script + " > 0", 20);
    circle_selected = path_filled(browser, "#ffc71a");
    key(browser, "Delete", 46);
    // The caution alert asks first, in the page: the circle stays until
    // its Delete button is clicked.
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                     "  return e.textContent.trim() == 'Really Delete?'; })", 20);
    circle_while_asked = path_filled(browser, "#ffc71a");
    alert_png = screenshot(browser);
    {
      const Screen_Point answer = title_on_screen(browser, "Delete");
      alert_answered = answer.found();
      if (answer.found()) click(browser, answer);
    }
    browser.wait_for("document.querySelector('#main path[fill=\"#ffc71a\"]') === null", 20);
    circle_after = path_filled(browser, "#ffc71a");
    markers_after_delete = markers_in_page(browser);
    page_after_delete = page_text(browser, "document.body.innerHTML");

    // ---- Save: the account page of the opened book (Control-5 again),
    // its Save button, and the book in the account folder holds the edits.
    {
      show_account_page(browser);
      save_offered = browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                                      "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                                      "  return e.textContent.trim() == 'Save'; })", 20);
      const Screen_Point save = title_on_screen(browser, "Save");
      save_offered = save_offered && save.found();
      if (save_offered) {
        click(browser, save);
        // The save is done when the folder's book holds one graphic fewer
        // (the deleted circle); the page's requests answered meanwhile.
        zentrac_wait([&] { return graphics_on_first_page(book) == graphics_written - 1; }, 60);
        browser.wait_for(settled, 20);
      }
      graphics_saved = graphics_on_first_page(book);
      saved_png = screenshot(browser);
    }

    // ---- Export as SVG through the status bar's Export pop-up and its
    // "Export SVG" item; the export page's download link is then fetched.
    click(browser, on_screen(browser, 590, 760));  // nothing selected: the whole page
    browser.wait_for(markers_in_page_script + " == 0", 10);
    const std::string token = browser.evaluate("decodeURIComponent(dru_token)");
    {
      // The window the page opens for the export page, noted as it opens.
      browser.evaluate("(function() { var open = window.open; window.open = function() {"
                       "  var w = open.apply(window, arguments); window.zqs_opened = w ? w : 'refused'; return w; }; })(); 'hooked'");
      browser.wait_for(settled, 20);
      const Screen_Point exporter = title_on_screen(browser, "Export");
      if (exporter.found()) click(browser, exporter);
      const std::string item = "Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
                               "  return e.textContent.trim() == 'Export SVG\\u2026'; })[0]";
      browser.wait_for(item + " !== undefined", 20);
      export_menu_png = screenshot(browser);
      const Screen_Point choice = screen_point(browser.evaluate(
          "(function() { var t = " + item + "; if (!t) return '';"
          "  var b = t.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
      export_offered = choice.found();
      if (choice.found()) {
        browser.wait_for(settled, 20);
        click(browser, choice);
      }
      // The export page, in the window the page opened (or in the page
      // itself when the browser refused one).
      browser.wait_for("window.zqs_opened !== undefined", 20);
      export_window = browser.evaluate("window.zqs_opened === 'refused' ? 'refused' : 'opened'");
      browser.wait_for("(function() { var w = window.zqs_opened; var d = w && w !== 'refused' ? w.document : document;"
                       "  return d.body !== null && d.body.innerHTML.indexOf('Download</a>') >= 0; })()",
                       20);
      export_page = page_text(browser, "(function() { var w = window.zqs_opened;"
                                       "  var d = w && w !== 'refused' ? w.document : document; return d.documentElement.outerHTML; })()");
      export_seen = requests_seen(browser);
      // The page's own download link, as the export page writes it.
      const size_t href = export_page.find("<a href=\"/zentrac.dru?");
      const std::string link =
          href == std::string::npos ? "" : export_page.substr(href + 9, export_page.find('"', href + 9) - href - 9);
      std::string unescaped = link;
      for (size_t at; (at = unescaped.find("&amp;")) != std::string::npos;) unescaped.replace(at, 5, "&");
      if (!unescaped.empty()) download = web_fetch(base + unescaped, nullptr);
      // The menu closed with the choice: once the user is back on the
      // page, its next update takes the menu away.
      browser.call("Page.bringToFront", "{}");
      const std::string menu_shown = "Array.prototype.some.call(document.querySelectorAll('svg'), function(s) {"
                                     "  return /^HKF_Menu_Selector_Items/.test(s.id); })";
      browser.wait_for("!" + menu_shown, 20);
      menu_after_choice = browser.evaluate(
          "Array.prototype.some.call(document.querySelectorAll('svg'), function(s) {"
          "  return /^HKF_Menu_Selector_Items/.test(s.id); })");
    }
    {
      // ---- 100 pointer moves over the unchanged page (after one that
      // brings the pointer there).
      for (int i = -1; i < 100; ++i) {
        const std::string form = "dru_version=1&image_maker=web&image_output_type=1007&document_name=" +
                                 browser.evaluate("dru_document_number").substr(1, 1) +
                                 "&operation=mousemove&view_name=main&x=" + std::to_string(400 + i % 2) +
                                 "&y=300&button=0&ts=" + std::to_string(3000030 + 30 * i) + "&token=" +
                                 token.substr(1, token.size() - 2);
        const Web_Reply reply = web_fetch(base + "/direct", &form);
        if (reply.status == 0 || i < 0) continue;
        ++idle_answered;
        idle_bytes += reply.body.size();
        if (!reply.body.empty()) ++idle_nonempty;
      }
    }
    // The palette's first cells and three status bar titles, for the
    // picture checks below.
    // (the selection tool, the rectangle, the line and the circle).
    for (int i = 0; i < 4; ++i)
      palette_cells[i] = screen_point(browser.evaluate(
          "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
          "  var b = s.getBoundingClientRect(); return Math.round(b.left + " + std::to_string(i == 2 ? 60 : 20) +
          ") + ' ' + Math.round(b.top + " + std::to_string(i == 0 ? 20 : i == 3 ? 100 : 60) + "); })()"));
    status_titles[0] = title_on_screen(browser, "Page");
    status_titles[1] = title_on_screen(browser, "Export");
    status_titles[2] = title_on_screen(browser, "Insp");
    books_while_running = books_under(root / "Temporary");
    sent = requests_seen(browser);
    page_at_end = page_text(browser, "document.body.innerHTML");

    // ---- Log out.
    logged_out = browser.evaluate(
        "(function() { var r = new XMLHttpRequest(); r.open('POST', dru_endpoint, false);"
        "  r.send('dru_version=1&image_maker=web&image_output_type=1007&operation=logout&document_name=' +"
        "    dru_document_number + '&token=' + dru_token); return r.responseText.indexOf('You are now logged out.') >= 0; })()");
  }
  kill(pid, SIGTERM);
  status = exit_status_of(pid);
  output = text_of(run_log);

  EXPECT_EQ(status, 0) << output;
  // The inspector showed beside the page; its account page listed the
  // folder's book, which opened as a document of its own (a new number).
  EXPECT_EQ(inspector_shown, "true");
  EXPECT_TRUE(account_listed) << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
  EXPECT_NE(document_after, document_before);
  // Saved back: the account folder's book lost the deleted circle.
  EXPECT_TRUE(save_offered);
  EXPECT_EQ(graphics_saved, graphics_written - 1) << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
  // The page's top edge shows, and the page scrolls in its block.
  EXPECT_EQ(page_top, "\"0 auto\"");
  EXPECT_EQ(scrolled, "20");
  // The click selected the rectangle: markers in the reply, none before.
  EXPECT_EQ(markers_before, "0");
  EXPECT_NE(markers_after, "0") << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
  // The drag moved it.
  EXPECT_NE(green_after, green_before);
  EXPECT_NE(green_after, "\"\"");
  // The typed text came back in the served field.
  EXPECT_EQ(typed_value, "\"Typed in Chromium\"") << sent;
  EXPECT_NE(form_answers.find("form 20"), std::string::npos) << form_answers;
  EXPECT_EQ(form_answers.find("form 4"), std::string::npos) << form_answers;
  // The program kept the committed text and draws it in the page: in the
  // commit's answer and in the pages drawn after it.
  EXPECT_EQ(committed_value, "\"Typed in Chromium\"") << output.substr(output.size() > 2000 ? output.size() - 2000 : 0);
  EXPECT_NE(page_at_end.find("value=\"Typed in Chromium\""), std::string::npos);
  // Delete asked first (the circle still there, the alert's Delete button
  // in the page), and the answer deleted the selected circle, and its
  // markers with it.
  EXPECT_NE(circle_selected, "\"\"");
  EXPECT_EQ(circle_while_asked, circle_selected);
  EXPECT_TRUE(alert_answered);
  EXPECT_EQ(circle_after, "\"\"");
  EXPECT_EQ(markers_after_delete, "0");
  // The Export pop-up offered "Export SVG" in its menu; the choice closed
  // the menu, the page showed the export page (in a window of its own, or
  // in its own window when the browser refused one), and the page's
  // download link answers the SVG of the edited page (no circle).
  EXPECT_TRUE(export_offered) << export_seen;
  EXPECT_EQ(menu_after_choice, "false");
  printf("export page shown in %s window\n", export_window == "\"refused\"" ? "the main page's" : "a new");
  EXPECT_NE(export_page.find("Exported SVG Representation From "), std::string::npos) << export_page.substr(0, 600);
  EXPECT_EQ(download.status, 200) << export_seen << " " << export_page.substr(0, 1200);
  EXPECT_NE(download.body.find("<svg"), std::string::npos) << download.body.substr(0, 300);
  EXPECT_NE(download.body.find("</svg>"), std::string::npos);
  EXPECT_EQ(download.body.find("#ffc71a"), std::string::npos);
  // The link answers the SVG's type, to be saved under the book's name.
  EXPECT_EQ(download.content_type, "image/svg+xml");
  EXPECT_EQ(download.disposition, "attachment; filename=\"Sample.svg\"; filename*=UTF-8''Sample.svg");
  // Without --verbose the session printed no developer notice.
  for (const char *notice : {"Need to ", "Warning for algorithm", "Unassigned font for text field"})
    EXPECT_EQ(output.find(notice), std::string::npos)
        << notice << "\n" << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  // The idle moves get the empty reply.
  printf("100 idle moves: %zu answered, %zu bytes sent, %zu not empty\n", idle_answered, idle_bytes, idle_nonempty);
  EXPECT_EQ(idle_answered, 100u);
  EXPECT_EQ(idle_nonempty, 0u);
  EXPECT_EQ(logged_out, "true");
  // The session's untitled book lived in the temporary folder while the
  // program ran, and went with the session.
  EXPECT_GE(books_while_running, 1u);
  EXPECT_EQ(books_under(root / "Temporary"), 0u);
  // The pictures: the palette cells and the status bar titles are drawn
  // (dark pixels where each lies); the three screenshots look as kept.
  const ZQP_Bitmap main_image = zentrac_bitmap_of(main_png);
  for (const Screen_Point &cell : palette_cells) {
    ASSERT_TRUE(cell.found());
    EXPECT_GT(zentrac_dark_pixels(main_image, cell.x - 14, cell.y - 14, 28, 28), 20) << cell.x << " " << cell.y;
  }
  for (const Screen_Point &title : status_titles) {
    ASSERT_TRUE(title.found());
    EXPECT_GT(zentrac_dark_pixels(main_image, title.x - 12, title.y - 6, 24, 12), 5) << title.x << " " << title.y;
  }
  if (const char *folder = std::getenv("ZQ_KEEP_SCREENSHOTS")) {
    zentrac_keep(login_png, fs::path(folder) / "session_login.png");
    zentrac_keep(main_png, fs::path(folder) / "session_main.png");
    zentrac_keep(selection_png, fs::path(folder) / "session_selection.png");
    zentrac_keep(alert_png, fs::path(folder) / "session_alert.png");
    zentrac_keep(export_menu_png, fs::path(folder) / "session_export_menu.png");
    zentrac_keep(export_page, fs::path(folder) / "session_export_page.html");
    zentrac_keep(account_png, fs::path(folder) / "session_account.png");
    zentrac_keep(account_row_png, fs::path(folder) / "session_account_row.png");
    zentrac_keep(saved_png, fs::path(folder) / "session_saved.png");
    zentrac_keep(page_after_delete, fs::path(folder) / "session_after_delete.html");
    zentrac_keep(page_at_end, fs::path(folder) / "session_end.html");
    zentrac_keep(output, fs::path(folder) / "session_run.txt");
  }
  expect_like_reference(login_png, "login");
  expect_like_reference(main_png, "session_main");
  expect_like_reference(selection_png, "session_selection");
  EXPECT_EQ(output.find("Ada-web-pass1"), std::string::npos);
}

// A session like the one above with --verbose: the developer notices it
// keeps quiet print (opening the pages of the session's window sends some).
TEST(Zentrac_Web, ABrowserSessionWithVerbosePrintsItsDeveloperNotices) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  ZQ_Temporary_Folder home{"zentrac_verbose_session"};
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path config = fs::path(home.path()) / "config";
  fs::create_directories(config / "Quorvel");
  zentrac_seed_run_root(data, {.user = "browser", .password = "Browser-pass1", .client_access = true});
  const std::string resources = zentrac_web_test::zentrac_web_resources(home.path());
  ASSERT_FALSE(resources.empty());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.path() + "/out.txt";
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port, resources, {}, {"--verbose"});
  ASSERT_GE(pid, 0);
  bool logged_in = false;
  if (const uint16_t port = zentrac_wait_serving(pid, log)) {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(home.path() + "/profile"));
    logged_in = log_in(browser, "http://127.0.0.1:" + std::to_string(port), "browser", "Browser-pass1", 1280, 800);
    if (logged_in) {
      browser.wait_for(settled, 20);
      show_account_page(browser);
    }
  }
  const std::string output = zentrac_stop(pid, log).output;
  EXPECT_TRUE(logged_in) << output;
  // The developer notices: the foundation's reports and warnings of
  // algorithms, the archive decoder's notes on the classes it reads.
  bool noticed = false;
  for (const char *notice : {"\nNeed to ", "\nWarning for algorithm in selector: ", "Promiscuous dictionary class: "})
    noticed = noticed || output.find(notice) != std::string::npos;
  EXPECT_TRUE(noticed) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
}

}  // namespace zentrac_web_session
