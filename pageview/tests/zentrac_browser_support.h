// What the browser tests share: a real HTTP client (libcurl), the test's
// own resources root, screenshots compared with the references kept in the
// tree, and the pointer, key and page-reading steps a person's session is
// made of, on headless Chromium driven over its DevTools pipe
// (zentrac_test_support.h). Included by the browser test files only.
#pragma once

#include "zentrac_test_support.h"

#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "platform/images/zqp_images.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace zentrac_browser {

namespace fs = std::filesystem;
using Web_Browser = Zentrac_Browser;

struct Web_Reply {
  long status = 0;
  std::string content_type, body;
  std::string disposition;  // the Content-Disposition line's value
};

inline size_t web_collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

// Keeps the value of a Content-Disposition line of the head.
inline size_t web_header(char *data, size_t size, size_t count, void *target) {
  static const std::string name = "content-disposition:";
  std::string line(data, size * count);
  std::string lower = line.substr(0, std::min(line.size(), name.size()));
  for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == name) {
    std::string value = line.substr(name.size());
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    *static_cast<std::string *>(target) = value;
  }
  return size * count;
}

inline Web_Reply web_fetch(const std::string &url, const std::string *form) {
  Web_Reply reply;
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // inflates a deflated body
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, web_collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, web_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.disposition);
  if (form) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(form->size()));
  }
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    char *type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (type) reply.content_type = type;
  }
  curl_easy_cleanup(curl);
  return reply;
}


// A resources root of the test's own: the program's, with the sample web
// book as the engine's default desktop book, so every new session opens it.
inline std::string zentrac_web_resources(const fs::path &home) {
  const fs::path from = fs::path(ZQ_ZENTRAC_PROGRAM).parent_path() / "resources";
  const fs::path to = home / "resources";
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) return "";
  const fs::path desktop = to / "Quorvel_HK" / "Resources" / "document_templates" / "default_desktop.zqibook";
  fs::remove_all(desktop, error);
  fs::create_directories(desktop, error);
  fs::copy(ZQ_SAMPLE_WEB_BOOK, desktop, fs::copy_options::recursive, error);
  return error ? "" : to.string();
}


// The page as the browser shows it, as PNG bytes (empty when it failed).
inline std::string screenshot(Web_Browser &browser) {
  const std::string reply = browser.call("Page.captureScreenshot", "{\"format\":\"png\"}");
  return zentrac_base64_decoded(Web_Browser::field(reply, "data"));
}

// Pixels of the two images (equal sizes) that differ by more than 64 in a
// channel; -1 when they cannot be compared.
inline long differing_pixels(const ZQP_Bitmap &got, const ZQP_Bitmap &reference) {
  if (got.width == 0 || got.width != reference.width || got.height != reference.height ||
      got.pixels.size() != reference.pixels.size())
    return -1;
  long bad = 0;
  for (size_t i = 0; i + 3 < got.pixels.size(); i += 4)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int(got.pixels[i + k]) - int(reference.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  return bad;
}

// The screenshot against the reference kept in the tree: at most one pixel
// in a hundred may differ. With ZQ_UPDATE_SCREENSHOTS set the reference is
// written instead.
inline void expect_like_reference(const std::string &png, const std::string &name) {
  const fs::path reference = fs::path(ZQ_WEB_SCREENSHOTS) / (name + ".png");
  if (std::getenv("ZQ_UPDATE_SCREENSHOTS")) {
    zentrac_keep(png, reference);
    return;
  }
  std::ifstream in(reference, std::ios::binary);
  const ZQP_Bitmap want = zentrac_bitmap_of(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  const ZQP_Bitmap got = zentrac_bitmap_of(png);
  ASSERT_GT(want.width, 0u) << reference;
  const long differing = differing_pixels(got, want);
  EXPECT_GE(differing, 0) << name << ": " << got.width << "x" << got.height;
  EXPECT_LT(differing, long(want.width) * want.height / 100) << name;
  printf("%s: %ld pixels differ from the reference\n", name.c_str(), differing);
}


// A book read back from its folder with its first page shown, as the tests
// look at what a Save wrote: the graphics of the page's active layer (none
// when the book does not read), kept alive by the document held here.
struct First_Page {
  ZQ_Ref<KOT_Document> document;
  HK_Graphic_List *graphics = nullptr;
};

inline First_Page first_page_of(const fs::path &path) {
  First_Page first;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  first.document = ZQ_Ref<KOT_Document>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5));
  if (first.document) first.document->KOTN_show_page(1);
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  auto *view = first.document ? dynamic_cast<KOT_View_Master *>(first.document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  first.graphics = page ? HK_graphic_list_of(page->get_KOT_active_layer()) : nullptr;
  return first;
}

// The bounds (page units) of the first graphic of the class on the first
// page of the book; empty when there is none.
inline KOT_Rectangle first_bounds_of(const fs::path &path, const char *class_name) {
  const First_Page first = first_page_of(path);
  for (uint32_t i = 0; first.graphics && i < first.graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = first.graphics->HK_graphic_at_index(i);
    if (std::string(graphic->get_KOF_class()->name) == class_name && graphic->bounds_part)
      return graphic->bounds_part->bounds.graphic;
  }
  return KOT_Rectangle{};
}

// The graphics of the first page of the book at the path (0 when it does
// not read).
inline size_t graphics_on_first_page(const fs::path &path) {
  const First_Page first = first_page_of(path);
  return first.graphics ? first.graphics->get_HK_graphic_count() : 0;
}

// Runs the program with the words and its standard input, with the test's
// home and resources; the child's id (the caller waits for it).
inline pid_t run_zentrac(const std::string &home, const std::vector<std::string> &words, const std::string &input,
                  const std::string &log, const std::string &resources) {
  std::vector<const char *> argv{ZQ_ZENTRAC_PROGRAM};
  for (const std::string &word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  int feed[2];
  if (pipe(feed) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(feed[0], 0);
    close(feed[0]);
    close(feed[1]);
    setenv("HOME", home.c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (!resources.empty()) setenv("ZQ_RESOURCES_ROOT", resources.c_str(), 1);
    if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
    execv(ZQ_ZENTRAC_PROGRAM, const_cast<char *const *>(argv.data()));
    _exit(127);
  }
  close(feed[0]);
  if (!input.empty() && write(feed[1], input.data(), input.size()) != ssize_t(input.size())) close(feed[1]);
  close(feed[1]);
  return pid;
}

inline int exit_status_of(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string text_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The books under a folder.
inline size_t books_under(const fs::path &folder) {
  size_t count = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_directory() && it->path().extension() == ".zqibook") ++count;
  return count;
}

// A screen point the browser reports as "x y".
struct Screen_Point {
  int x = -1, y = -1;
  bool found() const { return x >= 0 && y >= 0; }
};
inline Screen_Point screen_point(const std::string &reply) {
  Screen_Point p;
  if (reply.size() > 2 && std::sscanf(reply.c_str() + 1, "%d %d", &p.x, &p.y) != 2) p = Screen_Point{};
  return p;
}

// Where a point of the page (page units, y up) shows on the screen.
inline Screen_Point on_screen(Web_Browser &browser, double x, double y) {
  return screen_point(browser.evaluate(
      "(function() { var s = document.getElementById('main'); if (!s) return '';"
      "  var b = s.getBoundingClientRect(), v = s.viewBox.baseVal;"
      "  return Math.round(b.left + (" + std::to_string(x) + " - v.x) * b.width / v.width) + ' ' +"
      "    Math.round(b.top + (v.height - (" + std::to_string(y) + " - v.y)) * b.height / v.height); })()"));
}

// The centre of the first "text" element of the page whose text is the
// title (a button of a panel drawn in the page).
inline Screen_Point title_on_screen(Web_Browser &browser, const std::string &title) {
  return screen_point(browser.evaluate(
      "(function() { var t = Array.prototype.filter.call(document.querySelectorAll('text'), function(e) {"
      "  return e.textContent.trim() == '" + title + "'; })[0]; if (!t) return '';"
      "  var b = t.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

inline void mouse(Web_Browser &browser, const char *type, Screen_Point at, int buttons) {
  browser.call("Input.dispatchMouseEvent", std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(at.x) +
                                               ",\"y\":" + std::to_string(at.y) +
                                               ",\"button\":\"left\",\"buttons\":" + std::to_string(buttons) +
                                               ",\"clickCount\":1}");
}

inline void click(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mousePressed", at, 1);
  mouse(browser, "mouseReleased", at, 0);
}

// A key pressed and released (Enter with its text, so a form submits);
// its code name is its key name unless given, the modifiers as the
// browser numbers them (2: Control).
inline void key(Web_Browser &browser, const char *name, int code, int modifiers = 0, const char *code_name = nullptr) {
  const std::string text = code == 13 ? ",\"text\":\"\\r\"" : "";
  for (const char *type : {code == 13 ? "keyDown" : "rawKeyDown", "keyUp"})
    browser.call("Input.dispatchKeyEvent", std::string("{\"type\":\"") + type + "\",\"key\":\"" + name +
                                               "\",\"code\":\"" + (code_name ? code_name : name) +
                                               "\",\"windowsVirtualKeyCode\":" + std::to_string(code) +
                                               ",\"modifiers\":" + std::to_string(modifiers) +
                                               (type[0] == 'k' && type[3] == 'D' ? text : "") + "}");
}

// The page has sent every request it queued and has their answers.
inline const std::string settled = "dru_fifo_queue_strings.length == 0 && dru_lioo_queue_strings.length == 0";

// Letters typed as a user types them, each key pressed and let go.
inline void type_keys(Web_Browser &browser, const std::string &letters) {
  for (char c : letters) {
    const std::string letter(1, c), upper(1, char(std::toupper(static_cast<unsigned char>(c))));
    const std::string code = std::to_string(int(upper[0]));
    browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyDown\",\"key\":\"" + letter + "\",\"code\":\"Key" + upper +
                                               "\",\"windowsVirtualKeyCode\":" + code + ",\"text\":\"" + letter + "\"}");
    browser.call("Input.dispatchKeyEvent", "{\"type\":\"keyUp\",\"key\":\"" + letter + "\",\"code\":\"Key" + upper +
                                               "\",\"windowsVirtualKeyCode\":" + code + "}");
    browser.wait_for(settled, 20);
  }
}

// A press, two moves and a release, each after the page's requests before
// it are answered (presses and moves travel on separate queues).
inline void drag(Web_Browser &browser, Screen_Point from, Screen_Point to) {
  mouse(browser, "mousePressed", from, 1);
  browser.wait_for(settled, 20);
  mouse(browser, "mouseMoved", Screen_Point{(from.x + to.x) / 2, (from.y + to.y) / 2}, 1);
  browser.wait_for(settled, 20);
  mouse(browser, "mouseMoved", to, 1);
  browser.wait_for(settled, 20);
  mouse(browser, "mouseReleased", to, 0);
  browser.wait_for(settled, 20);
}

// The centre of the last text of exactly that content inside what the
// CSS selector picks (not found when there is none).
inline Screen_Point text_in(Web_Browser &browser, const std::string &scope, const std::string &text) {
  return screen_point(browser.evaluate(
      "(function() { var e = Array.prototype.filter.call(document.querySelectorAll('" + scope + " text'),"
      "  function(t) { return t.textContent.trim() == '" + text + "'; }).pop(); if (!e) return '';"
      "  var b = e.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// The inspector's account page as a user brings it up: a click on the
// page's empty corner gives the page the keys, then Control-5; each waits
// for the page's requests before it.
inline void show_account_page(Web_Browser &browser) {
  click(browser, on_screen(browser, 20, 780));
  browser.wait_for(settled, 20);
  key(browser, "5", 53, 2, "Digit5");
  browser.wait_for(settled, 20);
}

// Whether the account page lists the book "Sample".
inline const std::string account_lists_sample =
    "Array.prototype.some.call(document.querySelectorAll('svg[id^=HKE_Graphic_View_Account_Editor] text'),"
    " function(e) { return e.textContent.trim() == 'Sample'; })";

// Opens the account's book "Sample" as a user does: the account page, a
// click on the book's name, Open; true once the page shows the book (its
// green rectangle drawn in a document of another number).
inline bool open_account_sample(Web_Browser &browser) {
  const std::string number = browser.evaluate("dru_document_number");
  show_account_page(browser);
  if (!browser.wait_for(account_lists_sample, 20)) return false;
  click(browser, title_on_screen(browser, "Sample"));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  return browser.wait_for("dru_document_number != " + number +
                              " && document.querySelector('#main path[fill=\"#33b24d\"]') !== null",
                          60);
}

// The requests the page's script has sent since the last call, as
// "operation status" texts; the script's XMLHttpRequest is watched from
// the first call on.
inline std::string requests_seen(Web_Browser &browser) {
  return browser.evaluate(
      "(function() { if (!window.zqs_sent) { window.zqs_sent = [];"
      "  var send = XMLHttpRequest.prototype.send;"
      "  XMLHttpRequest.prototype.send = function(body) { var r = this, text = String(body);"
      "    r.addEventListener('loadend', function() { var m = /operation=(\\w+)/.exec(text);"
      "      window.zqs_sent.push((m ? m[1] : '?') + ' ' + r.status); });"
      "    return send.call(this, body); }; }"
      "  var seen = window.zqs_sent.join(' ; '); window.zqs_sent = []; return seen; })()");
}

// The requests of requests_seen without those the page sends of its own
// accord (its refreshes, the check that the login holds), which a slow
// machine may put between a test's clicks and keys; "operation status"
// texts, " ; " apart.
inline std::string requests_but_the_pages_own(const std::string &seen) {
  const std::string text = seen.size() >= 2 && seen.front() == '"' ? seen.substr(1, seen.size() - 2) : seen;
  std::string kept;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find(" ; ", at);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(at, end - at);
    if (!one.empty() && one.rfind("refresh ", 0) != 0 && one.rfind("logincheck ", 0) != 0)
      kept += (kept.empty() ? "" : " ; ") + one;
    at = end + 3;
  }
  return kept;
}

// The page's "d" text of the path filled with the colour, empty without.
inline std::string path_filled(Web_Browser &browser, const char *fill) {
  return browser.evaluate(std::string("(function() { var p = document.querySelector('#main path[fill=\"") + fill +
                          "\"]'); return p ? p.getAttribute('d') : ''; })()");
}

// The text an expression of the page gives, whole (the browser's reply
// decoded from its JSON string).
inline std::string page_text(Web_Browser &browser, const std::string &expression) {
  std::string quoted;
  for (char c : expression) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  const std::string reply =
      browser.call("Runtime.evaluate", "{\"expression\":\"" + quoted + "\",\"returnByValue\":true}");
  const std::string key = "\"value\":\"";
  size_t at = reply.find(key);
  if (at == std::string::npos) return "";
  std::string text;
  for (at += key.size(); at < reply.size() && reply[at] != '"'; ++at) {
    if (reply[at] != '\\' || at + 1 >= reply.size()) {
      text += reply[at];
      continue;
    }
    const char e = reply[++at];
    if (e == 'n') text += '\n';
    else if (e == 't') text += '\t';
    else if (e == 'u' && at + 4 < reply.size()) {
      text += char(std::strtol(reply.substr(at + 1, 4).c_str(), nullptr, 16));
      at += 4;
    } else text += e;
  }
  return text;
}

// The script that counts the selection markers in the page: the
// translucent handle squares, blue or red.
inline const std::string markers_in_page_script =
    "document.querySelectorAll('#main path[fill^=\"rgba(0,0,255,\"], #main path[fill^=\"rgba(255,0,0,\"]').length";

// Selection markers in the page.
inline std::string markers_in_page(Web_Browser &browser) { return browser.evaluate(markers_in_page_script); }

// Opens a page of the browser, `width` x `height`, at the login page of the
// server at `base` ("http://127.0.0.1:port") and logs the user in through
// its form: true when the main page shows.
inline bool log_in(Web_Browser &browser, const std::string &base, const std::string &user,
                   const std::string &password, int width = 1280, int height = 800) {
  if (!browser.open_page(width, height)) return false;
  browser.call("Page.navigate", "{\"url\":\"" + base + "/direct?dru_version=1&image_maker=web&image_output_type=1007\"}");
  if (!browser.wait_for("document.getElementById('username') !== null", 60)) return false;
  browser.evaluate("document.getElementById('username').value = '" + user + "';"
                   "document.getElementById('password').value = '" + password + "';"
                   "document.querySelector('input[value=Login]').click(); 'typed'");
  return browser.wait_for("typeof dru_poll === 'function' && document.getElementById('main') !== null", 60);
}

// Keeps a screenshot or a text in the folder ZQ_KEEP_SCREENSHOTS names, to
// look at by eye; nothing without it.
inline void keep_for_review(const std::string &bytes, const std::string &name) {
  if (const char *folder = std::getenv("ZQ_KEEP_SCREENSHOTS")) zentrac_keep(bytes, fs::path(folder) / name);
}

// Whether the browser the end-to-end tests drive is missing (they skip).
inline bool chromium_missing() { return std::system("command -v chromium >/dev/null 2>&1") != 0; }

// The program of a browser test: a run root of the test's own under the
// home, one account made in it with --add-account (its password typed on
// the standard input), and, once started, the program serving that root on
// free ports with the test's own resources. Stopped (SIGTERM) when it goes
// if the test did not stop it.
struct Served_Account {
  std::string home;
  fs::path root;    // the run root
  fs::path folder;  // the account's books
  std::string user, password;
  std::string run_log;  // what the serving program prints
  pid_t pid = -1;

  Served_Account(const std::string &home_path, const std::string &name, const std::string &pass)
      : home(home_path), root(fs::path(home_path) / "root"), folder(root / "Quorvel" / "Server" / "Users" / name),
        user(name), password(pass), run_log(home_path + "/run.txt") {}
  Served_Account(const Served_Account &) = delete;
  Served_Account &operator=(const Served_Account &) = delete;
  ~Served_Account() { stop(); }

  // The account made; the command's output when it was not.
  ::testing::AssertionResult add_account() const {
    const std::string log = home + "/command.txt";
    const int status =
        exit_status_of(run_zentrac(home, {"--run-root", root.string(), "--add-account", user}, password + "\n", log, ""));
    if (status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "--add-account " << user << " ended with " << status << "\n" << text_of(log);
  }

  // The books of the names copied from the folder into the account's.
  ::testing::AssertionResult copy_books(const fs::path &from, std::initializer_list<const char *> names) const {
    std::error_code error;
    for (const char *name : names) {
      fs::copy(from / name, folder / name, fs::copy_options::recursive, error);
      if (error) return ::testing::AssertionFailure() << name << ": " << error.message();
    }
    return ::testing::AssertionSuccess();
  }

  // The program started serving the run root (it may still be coming up),
  // with the test's own resources root, or with the ones the program finds
  // beside itself as a newcomer's run has.
  ::testing::AssertionResult start(bool test_resources = true) {
    const std::string resources = test_resources ? zentrac_web_resources(home) : std::string();
    if (test_resources && resources.empty())
      return ::testing::AssertionFailure() << "the test's resources root was not made";
    const uint16_t base_port = zentrac_free_base_port();
    if (base_port == 0) return ::testing::AssertionFailure() << "no free base port";
    pid = run_zentrac(home, {"--run-root", root.string(), "--port", std::to_string(base_port)}, "", run_log, resources);
    if (pid > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program did not start";
  }

  // The web port once the program serves; 0 when it did not come up.
  uint16_t wait_serving() const { return pid > 0 ? zentrac_wait_serving(pid, run_log) : 0; }

  // The browser started with a profile under the home, a page of that size
  // opened and the account logged in at the port; the program's output when
  // it failed.
  ::testing::AssertionResult log_in(Web_Browser &browser, uint16_t port, int width = 1280, int height = 800) const {
    if (!browser.start(home + "/profile")) return ::testing::AssertionFailure() << "the browser did not start";
    if (zentrac_browser::log_in(browser, "http://127.0.0.1:" + std::to_string(port), user, password, width, height))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << user << " was not logged in\n" << text_of(run_log);
  }

  // The program stopped and waited for; what it printed.
  std::string stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      exit_status_of(pid);
      pid = -1;
    }
    return text_of(run_log);
  }
};

// The script of the page's text field (the first, or the `index`th) whose
// served form names the registration (undefined without one).
inline std::string field_script(const std::string &registration, int index = 0) {
  return "Array.prototype.filter.call(document.querySelectorAll('input[name=text_value]'), function(i) {"
         "  var r = i.form && i.form.querySelector('[name=registration_name]');"
         "  return r && r.value == '" + registration + "'; })[" + std::to_string(index) + "]";
}

// The centre of that field, scrolled into the middle of the view (not
// found without one).
inline Screen_Point field_on_screen(Web_Browser &browser, const std::string &registration, int index = 0) {
  return screen_point(browser.evaluate("(function() { var f = " + field_script(registration, index) + "; if (!f) return '';"
                                       "  f.scrollIntoView({block: 'center'}); var b = f.getBoundingClientRect();"
                                       "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// The value that field shows ('' without one).
inline std::string field_value(Web_Browser &browser, const std::string &registration, int index = 0) {
  return page_text(browser, "(function() { var f = " + field_script(registration, index) + "; return f ? f.value : ''; })()");
}

// The user clicks into that field (once it shows), selects its text, types
// the text in one go and presses Enter; the focus stays in the field.
inline void enter_into(Web_Browser &browser, const std::string &registration, const std::string &text,
                       int index = 0) {
  browser.wait_for("!!(" + field_script(registration, index) + ")", 20);
  click(browser, field_on_screen(browser, registration, index));
  browser.wait_for(settled, 20);
  browser.evaluate("document.activeElement && document.activeElement.select && document.activeElement.select(); 1");
  browser.call("Input.insertText", "{\"text\":\"" + text + "\"}");
  key(browser, "Enter", 13);
  browser.wait_for(settled, 20);
}

// The book "name" of the account folder opened from the inspector's
// account page; true when the page shows another document afterwards.
inline bool open_from_account(Web_Browser &browser, const std::string &name) {
  const std::string before = browser.evaluate("dru_document_number");
  show_account_page(browser);
  const std::string listed = "Array.prototype.some.call(document.querySelectorAll("
                             "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                             "  return e.textContent.trim() == '" + name + "'; })";
  if (!browser.wait_for(listed, 20)) return false;
  click(browser, title_on_screen(browser, name));
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Open"));
  return browser.wait_for("dru_document_number != " + before, 60) && browser.wait_for(settled, 20);
}

// The pointer moved onto the point (a move ends any click series the
// server counts), then the page's requests answered.
inline void move_to(Web_Browser &browser, Screen_Point at) {
  mouse(browser, "mouseMoved", Screen_Point{at.x - 4, at.y - 3}, 0);
  browser.wait_for(settled, 20);
  mouse(browser, "mouseMoved", at, 0);
  browser.wait_for(settled, 20);
}

// A single click there, as a user moves there first.
inline void click_at(Web_Browser &browser, Screen_Point at) {
  move_to(browser, at);
  click(browser, at);
  browser.wait_for(settled, 20);
}

// Two presses and releases at one point, the second counted as the
// second click of a series (as the browser reports a double click).
inline void double_click(Web_Browser &browser, Screen_Point at) {
  move_to(browser, at);
  for (int clicks = 1; clicks <= 2; ++clicks)
    for (const char *type : {"mousePressed", "mouseReleased"})
      browser.call("Input.dispatchMouseEvent",
                   std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(at.x) + ",\"y\":" +
                       std::to_string(at.y) + ",\"button\":\"left\",\"buttons\":" +
                       (type[5] == 'P' ? "1" : "0") + ",\"clickCount\":" + std::to_string(clicks) + "}");
  browser.wait_for(settled, 20);
}

// The titles of the inspector's strip of tabs, joined by commas.
inline std::string tab_titles(Web_Browser &browser) {
  return page_text(browser, "Array.prototype.map.call(document.querySelectorAll('#onboard_inspector_selectors text'),"
                            "  function(e) { return e.textContent.trim(); }).join(',')");
}

// The screen point halfway along the page's path stroked in the colour
// (not found without one).
inline Screen_Point on_path(Web_Browser &browser, const std::string &stroke) {
  return screen_point(browser.evaluate(
      "(function() { var p = document.querySelector('#main path[stroke=\"" + stroke + "\"]'); if (!p) return '';"
      "  var q = p.getPointAtLength(p.getTotalLength() * 0.5), m = p.getScreenCTM();"
      "  return Math.round(q.x * m.a + q.y * m.c + m.e) + ' ' + Math.round(q.x * m.b + q.y * m.d + m.f); })()"));
}

// The paths the page draws in its main view.
inline int paths_in_page(Web_Browser &browser) {
  return std::atoi(browser.evaluate("document.querySelectorAll('#main path').length").c_str());
}

// The centre of the palette's cell of the tool slot (cells of 40 points,
// two columns, filled row by row from the top; the selection and
// magnifier cells first).
inline Screen_Point tool_cell(Web_Browser &browser, int slot) {
  const Screen_Point palette = screen_point(browser.evaluate(
      "(function() { var s = document.getElementById('onboard_graphic_selector'); if (!s) return '';"
      "  var b = s.getBoundingClientRect(); return Math.round(b.left) + ' ' + Math.round(b.top); })()"));
  if (!palette.found()) return palette;
  const int n = slot + 2;
  return Screen_Point{palette.x + 20 + 40 * (n % 2), palette.y + 20 + 40 * (n / 2)};
}

// The centre of the account page's field for the server's document name
// (not found when the page shows none).
inline Screen_Point remote_name_field(Web_Browser &browser) {
  return screen_point(browser.evaluate(
      "(function() { var f = Array.prototype.filter.call(document.querySelectorAll('input[name=text_value]'),"
      "  function(i) { var r = i.form && i.form.querySelector('[name=registration_name]');"
      "    return r && r.value.indexOf('remote_document_name') >= 0; })[0]; if (!f) return '';"
      "  f.scrollIntoView({block: 'center'}); var b = f.getBoundingClientRect();"
      "  return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()"));
}

// What the drawn page shows: its view box and every drawn path and text
// but the selection markers, in order, each with where it lies on the
// screen.
inline std::string drawn_page(Web_Browser &browser) {
  return page_text(browser,
                   "(function() { var s = document.getElementById('main'); if (!s) return '';"
                   "  var v = s.viewBox.baseVal, out = [v.width + 'x' + v.height];"
                   "  Array.prototype.forEach.call(s.querySelectorAll('path, text'), function(e) {"
                   "    var fill = e.getAttribute('fill') || '';"
                   "    if (/^rgba\\((0,0,255|255,0,0),/.test(fill)) return;"
                   "    var b = e.getBoundingClientRect(), at = [b.left, b.top, b.width, b.height].map(Math.round).join(' ');"
                   "    out.push(at + '|' + (e.tagName == 'text' ? 't:' + e.textContent.trim() :"
                   "      fill + '|' + (e.getAttribute('stroke') || '') + '|' + (e.getAttribute('stroke-width') || '') +"
                   "      '|' + e.getAttribute('d'))); });"
                   "  return out.join('\\n'); })()");
}

// The first line where two drawn pages differ, for the failure message.
inline std::string first_difference(const std::string &got, const std::string &want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = got.rfind('\n', at) == std::string::npos ? 0 : got.rfind('\n', at) + 1;
  return "got: " + got.substr(from, got.find('\n', at) - from) + "\nwant: " +
         want.substr(from, want.find('\n', at) - from);
}

}  // namespace zentrac_browser
