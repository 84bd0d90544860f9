// The web Save on the real program, as it meets a crash and a disk that
// refuses writes. Headless Chromium goes once through a user's session (log
// in, open the account's book, delete a shape, press Save on the account
// page) while the page's own requests are noted; the program is then
// started afresh again and again, the user logged in by the login form and
// the page's requests sent again over HTTP, and the program is killed
// (SIGKILL) at a random moment of the Save. Every time the account's book
// is afterwards the old one or the new one, whole: it reads, the
// thumbnailer reads it, the account's list names it, and no staging folder
// is served or piles up.
//
// A full disk (a file-size limit set on the running program) and a
// read-only account folder make the Save fail: the page says so and why,
// the book is the old one, and the next Save, once there is room again,
// writes the book.
#include "zentrac_browser_support.h"
#include "web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_web_save_test {

namespace fs = std::filesystem;
using namespace zentrac_browser;

constexpr const char *k_user = "ada";
constexpr const char *k_password = "Ada-save-pass1";

// The run root of one test: an account made with the account command and
// its book, the sample book with a text field.
struct Save_Run_Root {
  ZQ_Temporary_Folder home{"zentrac_web_save"};
  fs::path root, users, book, original, records;
  std::string resources;

  bool make() {
    root = fs::path(home.path()) / "run";
    users = root / "Quorvel" / "Server" / "Users";
    const std::string log = home.path() + "/command.txt";
    if (exit_status_of(run_zentrac(home.path(), {"--run-root", root.string(), "--add-account", k_user},
                                   std::string(k_password) + "\n", log, "")) != 0)
      return false;
    // The account's records as made: each start of the program below logs
    // in afresh, and so many logins in a row would meet the attempt limit.
    records = fs::path(home.path()) / "records";
    fs::copy(users / k_user, records, fs::copy_options::recursive);
    book = users / k_user / "Sample.zqibook";
    if (!test_write_book_with_text_field(fs::path(home.path()) / "scratch.zqibook", book)) return false;
    // An image the save does not write: it stays in the new book.
    std::ofstream(book / "kept_image.png", std::ios::binary) << std::string("\x89PNG\r\n kept", 11);
    original = fs::path(home.path()) / "original.zqibook";
    fs::copy(book, original, fs::copy_options::recursive);
    resources = zentrac_web_resources(home.path());
    return !resources.empty();
  }

  // The book as it was before any save, and the account's records.
  void restore_book() const {
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(records))
      fs::copy(entry.path(), users / k_user / entry.path().filename(), fs::copy_options::overwrite_existing, error);
    fs::remove_all(book, error);
    fs::copy(original, book, fs::copy_options::recursive, error);
  }

  std::vector<std::string> stagings() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(book.parent_path()))
      if (entry.path().filename().string().rfind(".Sample.zqibook.saving_", 0) == 0)
        names.push_back(entry.path().filename().string());
    return names;
  }
};

struct Running {
  pid_t pid = -1;
  uint16_t port = 0;
  std::string log;
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
};

Running start_program(const Save_Run_Root &run, const std::string &log) {
  Running running;
  running.log = log;
  const uint16_t base_port = zentrac_free_base_port();
  if (!base_port) return running;
  running.pid = run_zentrac(run.home.path(), {"--run-root", run.root.string(), "--port", std::to_string(base_port)}, "",
                            log, run.resources);
  if (running.pid > 0) running.port = zentrac_wait_serving(running.pid, log);
  return running;
}

void kill_program(Running &running) {
  if (running.pid <= 0) return;
  kill(running.pid, SIGKILL);
  waitpid(running.pid, nullptr, 0);
  running.pid = -1;
}

// The token the login form's answer carries (empty when it did not log in).
std::string log_in_by_form(const Running &running, std::string *answer = nullptr) {
  const std::string form = std::string("dru_version=1&image_maker=web&string_encoding_type=1&image_output_type=1007&"
                                       "image_width=1280&image_height=800&user_agent=curl&operation=login&username=") +
                           k_user + "&password=" + k_password;
  const Web_Reply reply = web_fetch(running.base() + "/direct", &form);
  if (answer) *answer = std::to_string(reply.status) + " " + reply.body;
  static const std::string mark = "var dru_token = encodeURIComponent(\"";
  const size_t at = reply.body.find(mark);
  if (at == std::string::npos) return "";
  const size_t end = reply.body.find('"', at + mark.size());
  return end == std::string::npos ? "" : reply.body.substr(at + mark.size(), end - at - mark.size());
}

// The request with its token replaced by `token`.
std::string with_token(std::string body, const std::string &token) {
  const size_t at = body.find("&token=");
  if (at == std::string::npos) return body;
  const size_t end = body.find('&', at + 7);
  body.replace(at + 7, (end == std::string::npos ? body.size() : end) - at - 7, token);
  return body;
}

// The page's requests, noted from the first call on (their bodies, in
// the order sent).
const char *const k_note_requests =
    "(function() { if (!window.zqs_bodies) { window.zqs_bodies = [];"
    "  var send = XMLHttpRequest.prototype.send;"
    "  XMLHttpRequest.prototype.send = function(body) { window.zqs_bodies.push(String(body));"
    "    return send.call(this, body); }; } return window.zqs_bodies.length; })()";

std::vector<std::string> noted_requests(Web_Browser &browser) {
  const std::string joined = page_text(browser, "window.zqs_bodies.join('\\n')");
  std::vector<std::string> bodies;
  size_t from = 0;
  while (from < joined.size()) {
    size_t end = joined.find('\n', from);
    if (end == std::string::npos) end = joined.size();
    if (end > from) bodies.push_back(joined.substr(from, end - from));
    from = end + 1;
  }
  return bodies;
}

// The texts the page draws (its SVG texts and its text blocks), joined by single spaces: a message drawn over several lines
// reads as one.
const char *const k_drawn_texts = "Array.prototype.map.call(document.querySelectorAll('text, foreignObject div'),"
                                  "  function(e) { return e.textContent; }).join(' ').replace(/\\s+/g, ' ')";

bool page_shows(Web_Browser &browser, const std::string &text, int seconds) {
  return browser.wait_for(std::string(k_drawn_texts) + ".indexOf('" + text + "') >= 0", seconds);
}

// What the book at the path is: 'o' the old one, 'n' the new one (the
// deleted circle gone, the kept image there), '?' neither or unreadable.
char book_state(const fs::path &book, size_t old_graphics) {
  const size_t graphics = graphics_on_first_page(book);
  if (text_of(book / "kept_image.png") != std::string("\x89PNG\r\n kept", 11)) return '?';
  if (graphics == old_graphics) return 'o';
  if (graphics + 1 == old_graphics) return 'n';
  return '?';
}

// The files of a book with their sizes, for a report.
std::string listing(const fs::path &book) {
  std::string text;
  std::error_code error;
  for (fs::recursive_directory_iterator it(book, error), end; !error && it != end; it.increment(error))
    text += it->path().lexically_relative(book).string() +
            (it->is_regular_file() ? " " + std::to_string(it->file_size()) : std::string("/")) + "; ";
  return text;
}

// Whether the thumbnailer reads the book (it exits 0 with a PNG written).
bool thumbnailer_reads(const fs::path &book, const fs::path &png) {
  std::error_code error;
  fs::remove(png, error);
  const std::string command = std::string("'") + ZQ_THUMBNAILER_PROGRAM + "' -s 64 '" + book.string() + "' '" +
                              png.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 && fs::file_size(png, error) > 8;
}

// The Chromium session that notes the page's requests: up to the Save
// press (`before_save` of them), and the Save itself up to the book's
// new version (all of them).
struct Noted_Session {
  std::vector<std::string> bodies;
  size_t before_save = 0;
  bool saved = false;
  std::string output;
};

Noted_Session note_a_session(const Save_Run_Root &run, size_t old_graphics) {
  Noted_Session noted;
  Running running = start_program(run, run.home.path() + "/noted.txt");
  if (!running.port) {
    kill_program(running);
    return noted;
  }
  {
    Web_Browser browser;
    if (browser.start(run.home.path() + "/profile") && log_in(browser, running.base(), k_user, k_password)) {
      browser.evaluate(k_note_requests);
      browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
      const std::string before = browser.evaluate("dru_document_number");
      show_account_page(browser);
      if (page_shows(browser, "Sample", 20)) {
        click(browser, title_on_screen(browser, "Sample"));
        browser.wait_for(settled, 20);
        click(browser, title_on_screen(browser, "Open"));
        browser.wait_for("dru_document_number != " + before +
                             " && document.querySelector('#main path[fill=\"#33b24d\"]') !== null",
                         60);
        browser.wait_for(settled, 20);
        // Delete the circle (its caution alert answered in the page).
        click(browser, on_screen(browser, 460, 200));
        browser.wait_for(settled, 20);
        browser.wait_for(markers_in_page_script + " > 0", 20);
        key(browser, "Delete", 46);
        if (page_shows(browser, "Really Delete?", 20)) click(browser, title_on_screen(browser, "Delete"));
        browser.wait_for("document.querySelector('#main path[fill=\"#ffc71a\"]') === null", 20);
        browser.wait_for(settled, 20);
        show_account_page(browser);
        browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                         "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                         "  return e.textContent.trim() == 'Save'; })",
                         20);
        browser.wait_for(settled, 20);
        noted.before_save = size_t(std::atol(browser.evaluate("window.zqs_bodies.length").c_str()));
        click(browser, title_on_screen(browser, "Save"));
        noted.saved = zentrac_wait([&] { return book_state(run.book, old_graphics) == 'n'; }, 60);
        browser.wait_for(settled, 20);
        noted.bodies = noted_requests(browser);
      }
    }
  }
  kill_program(running);
  noted.output = text_of(running.log);
  return noted;
}

TEST(Zentrac_Web_Save, AKilledSaveLeavesTheOldBookOrTheNewOneWholeAndTheNextSaveCleansUp) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Save_Run_Root run;
  ASSERT_TRUE(run.make());
  const size_t old_graphics = graphics_on_first_page(run.book);
  ASSERT_GT(old_graphics, 1u);

  if (std::getenv("ZQ_KEEP_TORN_BOOK")) printf("the old book: %s\n", listing(run.original).c_str());
  const Noted_Session noted = note_a_session(run, old_graphics);
  if (std::getenv("ZQ_KEEP_TORN_BOOK")) printf("the new book: %s\n", listing(run.book).c_str());
  ASSERT_TRUE(noted.saved) << noted.output;
  ASSERT_GT(noted.bodies.size(), noted.before_save) << noted.output;
  ASSERT_GT(noted.before_save, 0u);

  // The same session again over HTTP, the Save's requests sent by a
  // thread of their own so that the program can be killed while it saves.
  // The first run is not killed: it measures how long the Save takes.
  std::mt19937 random(20261219u);
  double save_seconds = 0;
  std::vector<char> states;
  int kills = 0, thumbnails_read = 0, thumbnails_tried = 0;
  const auto began = std::chrono::steady_clock::now();
  // Under the sanitizers, where each start of the program takes several
  // times longer, a dozen kills (the plain build makes fifty-two).
  const int rounds = ZQ_TEST_SANITIZED ? 13 : 53;
  for (int round = 0; round < rounds; ++round) {
    run.restore_book();
    // A log of its own each time: the last one's serving line is never read as this one's.
    Running running = start_program(run, run.home.path() + "/round_" + std::to_string(round) + ".txt");
    ASSERT_NE(running.port, 0) << text_of(running.log);
    std::string answer;
    const std::string token = log_in_by_form(running, &answer);
    ASSERT_FALSE(token.empty()) << "round " << round << ": " << answer.substr(0, 4000) << text_of(running.log);
    // The account page lists the book, and never a staging folder that a
    // killed Save left beside it.
    bool listed = false, staging_listed = false;
    for (size_t i = 0; i < noted.before_save; ++i) {
      const std::string body = with_token(noted.bodies[i], token);
      const Web_Reply reply = web_fetch(running.base() + "/direct", &body);
      listed = listed || reply.body.find(">Sample<") != std::string::npos;
      staging_listed = staging_listed || reply.body.find("saving_") != std::string::npos;
    }
    EXPECT_TRUE(listed) << "round " << round;
    EXPECT_FALSE(staging_listed) << "round " << round;
    const auto pressed = std::chrono::steady_clock::now();
    std::thread saver([&] {
      for (size_t i = noted.before_save; i < noted.bodies.size(); ++i) {
        const std::string body = with_token(noted.bodies[i], token);
        if (web_fetch(running.base() + "/direct", &body).status == 0) break;
      }
    });
    if (round == 0) {
      saver.join();
      save_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
      kill_program(running);
      ASSERT_EQ(book_state(run.book, old_graphics), 'n') << text_of(running.log);
      continue;
    }
    // A moment anywhere in the Save, from before its press is read to
    // after its book is in place.
    std::uniform_real_distribution<double> moment(0.0, save_seconds * 1.2);
    std::this_thread::sleep_until(pressed + std::chrono::duration<double>(moment(random)));
    kill_program(running);
    ++kills;
    saver.join();
    const char state = book_state(run.book, old_graphics);
    states.push_back(state);
    EXPECT_NE(state, '?') << "round " << round << ": the book is neither the old one nor the new one, whole: "
                          << graphics_on_first_page(run.book) << " graphics; " << listing(run.book)
                          << " (the old one: " << listing(run.original) << ") " << text_of(running.log);
    if (state == '?' && std::getenv("ZQ_KEEP_TORN_BOOK"))
      fs::copy(run.book, std::getenv("ZQ_KEEP_TORN_BOOK"), fs::copy_options::recursive);
    // At most the staging folder of this Save is left: the earlier ones
    // were removed by the Save after them.
    EXPECT_LE(run.stagings().size(), 1u) << "round " << round;
    if (round % 10 == 1 || state == '?') {
      ++thumbnails_tried;
      if (thumbnailer_reads(run.book, fs::path(run.home.path()) / "thumbnail.png")) ++thumbnails_read;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GE(kills, rounds - 3);
  EXPECT_EQ(thumbnails_read, thumbnails_tried);
  const auto olds = std::count(states.begin(), states.end(), 'o'), news = std::count(states.begin(), states.end(), 'n');
  printf("Save of %.3f s killed %d times: %ld old books, %ld new ones, %.1f s in all\n", save_seconds, kills, olds, news,
         seconds);
  std::fflush(stdout);  // before the next fork, which would print it again

  // Once more without a kill, after the last killed one: the account's
  // list names the book alone, the book is the new one and no staging
  // folder is left.
  run.restore_book();
  Running running = start_program(run, run.home.path() + "/last.txt");
  ASSERT_NE(running.port, 0);
  const std::string token = log_in_by_form(running);
  for (const std::string &noted_body : noted.bodies) {
    const std::string body = with_token(noted_body, token);
    web_fetch(running.base() + "/direct", &body);
  }
  EXPECT_TRUE(zentrac_wait([&] { return book_state(run.book, old_graphics) == 'n'; }, 30)) << text_of(running.log);
  EXPECT_EQ(run.stagings(), std::vector<std::string>{});
  EXPECT_TRUE(thumbnailer_reads(run.book, fs::path(run.home.path()) / "thumbnail.png"));
  kill_program(running);
}

// ---- A Save that cannot write ----

// The program run as a user whom permission bits bind: the test's own user,
// or, for a test run as root (whom they do not bind), "nobody" with the
// run root made its own. SIGXFSZ is ignored, so that a file-size limit makes
// a write fail instead of ending the program.
constexpr uid_t k_nobody = 65534;

pid_t start_bound_program(const Save_Run_Root &run, uint16_t base_port, const std::string &log) {
  const bool as_nobody = geteuid() == 0;
  if (as_nobody) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(run.home.path(), error), end; !error && it != end; it.increment(error))
      if (lchown(it->path().c_str(), k_nobody, k_nobody) != 0) return -1;
    if (chown(run.home.path().c_str(), k_nobody, k_nobody) != 0) return -1;
  }
  const std::string port = std::to_string(base_port), root = run.root.string();
  std::vector<const char *> argv{ZQ_ZENTRAC_PROGRAM, "--run-root", root.c_str(), "--port", port.c_str(), nullptr};
  const pid_t pid = fork();
  if (pid != 0) return pid;
  signal(SIGXFSZ, SIG_IGN);
  setenv("HOME", run.home.path().c_str(), 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  setenv("ZQ_RESOURCES_ROOT", run.resources.c_str(), 1);
  if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
  if (as_nobody && (setgroups(0, nullptr) != 0 || setgid(k_nobody) != 0 || setuid(k_nobody) != 0)) _exit(126);
  execv(ZQ_ZENTRAC_PROGRAM, const_cast<char *const *>(argv.data()));
  _exit(127);
}

// Sets the running program's file-size limit. A program run as "nobody"
// has it set by a helper process of the same user (a limit of another
// user's process is not the test's to set).
bool limit_file_size(pid_t pid, rlim_t bytes) {
  const pid_t helper = fork();
  if (helper < 0) return false;
  if (helper == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(k_nobody) != 0 || setuid(k_nobody) != 0)) _exit(2);
    rlimit limit{};
    if (prlimit(pid, RLIMIT_FSIZE, nullptr, &limit) != 0) _exit(3);
    limit.rlim_cur = bytes;
    _exit(prlimit(pid, RLIMIT_FSIZE, &limit, nullptr) == 0 ? 0 : 4);
  }
  int status = 0;
  return waitpid(helper, &status, 0) == helper && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Presses the account page's Save (the page brought up first).
void press_save(Web_Browser &browser) {
  show_account_page(browser);
  browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                   "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                   "  return e.textContent.trim() == 'Save'; })",
                   20);
  browser.wait_for(settled, 20);
  click(browser, title_on_screen(browser, "Save"));
}

// Deletes the shape under the page point (its caution alert answered).
void delete_shape_at(Web_Browser &browser, double x, double y) {
  click(browser, on_screen(browser, x, y));
  browser.wait_for(settled, 20);
  browser.wait_for(markers_in_page_script + " > 0", 20);
  key(browser, "Delete", 46);
  if (page_shows(browser, "Really Delete?", 20)) click(browser, title_on_screen(browser, "Delete"));
  browser.wait_for(settled, 20);
}

TEST(Zentrac_Web_Save, ASaveOnAFullDiskOrIntoAReadOnlyFolderSaysWhyOnThePageAndTheNextSaveWrites) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Save_Run_Root run;
  ASSERT_TRUE(run.make());
  const size_t old_graphics = graphics_on_first_page(run.book);
  ASSERT_GT(old_graphics, 2u);
  const fs::path account = run.users / k_user;
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = run.home.path() + "/bound.txt";
  const pid_t pid = start_bound_program(run, base_port, log);
  ASSERT_GT(pid, 0);
  const uint16_t port = zentrac_wait_serving(pid, log);
  ASSERT_NE(port, 0) << text_of(log);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  std::string full_png, full_notice, read_only_notice, output;
  size_t graphics_on_full_disk = 0, graphics_after_room = 0, graphics_read_only = 0, graphics_writable = 0;
  bool full_shown = false, read_only_shown = false, notice_closed = false;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, base, k_user, k_password)) << text_of(log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    const std::string before = browser.evaluate("dru_document_number");
    show_account_page(browser);
    ASSERT_TRUE(page_shows(browser, "Sample", 20)) << text_of(log);
    click(browser, title_on_screen(browser, "Sample"));
    browser.wait_for(settled, 20);
    click(browser, title_on_screen(browser, "Open"));
    ASSERT_TRUE(browser.wait_for("dru_document_number != " + before +
                                     " && document.querySelector('#main path[fill=\"#33b24d\"]') !== null",
                                 60))
        << text_of(log);
    browser.wait_for(settled, 20);
    // The circle deleted, then the Save on a disk with no room.
    delete_shape_at(browser, 460, 200);
    ASSERT_TRUE(limit_file_size(pid, 64));
    press_save(browser);
    full_shown = page_shows(browser, "An error occurred while saving", 30);
    browser.wait_for(settled, 20);
    full_notice = page_text(browser, k_drawn_texts);
    full_png = screenshot(browser);
    graphics_on_full_disk = graphics_on_first_page(run.book);
    // Room again: the notice's OK takes it away and the next Save writes.
    ASSERT_TRUE(limit_file_size(pid, RLIM_INFINITY));
    click(browser, title_on_screen(browser, "OK"));
    notice_closed = browser.wait_for("!Array.prototype.some.call(document.querySelectorAll('text'), function(e) {"
                                     "  return e.textContent.indexOf('An error occurred') >= 0; })",
                                     20);
    press_save(browser);
    zentrac_wait([&] { return graphics_on_first_page(run.book) == old_graphics - 1; }, 30);
    graphics_after_room = graphics_on_first_page(run.book);
    browser.wait_for(settled, 20);
    // The green rectangle deleted, then the Save into a read-only account
    // folder.
    delete_shape_at(browser, 480, 630);
    ASSERT_EQ(chmod(account.c_str(), 0500), 0);
    press_save(browser);
    read_only_shown = page_shows(browser, "An error occurred while saving", 30);
    browser.wait_for(settled, 20);
    read_only_notice = page_text(browser, k_drawn_texts);
    graphics_read_only = graphics_on_first_page(run.book);
    ASSERT_EQ(chmod(account.c_str(), 0700), 0);
    click(browser, title_on_screen(browser, "OK"));
    browser.wait_for(settled, 20);
    press_save(browser);
    zentrac_wait([&] { return graphics_on_first_page(run.book) == old_graphics - 2; }, 30);
    graphics_writable = graphics_on_first_page(run.book);
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  output = stopped.output;
  keep_for_review(full_png, "web_save_failed.png");

  // The full disk: the page says the Save failed and why; the book is the
  // old one; the next Save, with room again, writes.
  EXPECT_TRUE(full_shown) << full_notice << output;
  EXPECT_NE(full_notice.find("File too large"), std::string::npos) << full_notice;
  // A failure at once tells no time ("at 0 seconds" would say nothing).
  EXPECT_EQ(full_notice.find(" seconds"), std::string::npos) << full_notice;
  EXPECT_EQ(graphics_on_full_disk, old_graphics);
  EXPECT_TRUE(notice_closed);
  EXPECT_EQ(graphics_after_room, old_graphics - 1) << output;
  // The read-only folder: the same.
  EXPECT_TRUE(read_only_shown) << read_only_notice << output;
  EXPECT_NE(read_only_notice.find("Permission denied"), std::string::npos) << read_only_notice;
  EXPECT_EQ(graphics_read_only, old_graphics - 1);
  EXPECT_EQ(graphics_writable, old_graphics - 2) << output;
  EXPECT_EQ(run.stagings(), std::vector<std::string>{});
  EXPECT_EQ(text_of(run.book / "kept_image.png"), std::string("\x89PNG\r\n kept", 11));
  // Shown in the page, not printed as an alert nobody answers.
  EXPECT_EQ(output.find("Unanswered alert"), std::string::npos) << output;
  expect_like_reference(full_png, "web_save_failed");
}

// Two presses of Save a few milliseconds apart (a double press, or an
// impatient one): the second waits for the first or is told why, never an
// error alert without a reason beside "Saved"; the book is the new one.
TEST(Zentrac_Web_Save, TwoSavePressesAFewMillisecondsApartSaveOnceOrSayWhy) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Save_Run_Root run;
  ASSERT_TRUE(run.make());
  const size_t old_graphics = graphics_on_first_page(run.book);
  const std::string log = run.home.path() + "/twice.txt";
  Running running = start_program(run, log);
  ASSERT_NE(running.port, 0) << text_of(log);
  std::string notice;
  size_t graphics_after = 0;
  bool opened = false;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, running.base(), k_user, k_password)) << text_of(log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    const std::string before = browser.evaluate("dru_document_number");
    show_account_page(browser);
    ASSERT_TRUE(page_shows(browser, "Sample", 20)) << text_of(log);
    click(browser, title_on_screen(browser, "Sample"));
    browser.wait_for(settled, 20);
    click(browser, title_on_screen(browser, "Open"));
    opened = browser.wait_for("dru_document_number != " + before +
                                  " && document.querySelector('#main path[fill=\"#33b24d\"]') !== null",
                              60);
    ASSERT_TRUE(opened) << text_of(log);
    browser.wait_for(settled, 20);
    delete_shape_at(browser, 460, 200);
    show_account_page(browser);
    browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                     "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                     "  return e.textContent.trim() == 'Save'; })",
                     20);
    browser.wait_for(settled, 20);
    const Screen_Point save = title_on_screen(browser, "Save");
    ASSERT_TRUE(save.found());
    // The two presses, one right after the other.
    click(browser, save);
    click(browser, save);
    zentrac_wait([&] { return graphics_on_first_page(run.book) == old_graphics - 1; }, 30);
    browser.wait_for(settled, 30);
    // The second press's answer, whichever it is.
    page_shows(browser, "Saved", 10);
    browser.wait_for(settled, 30);
    notice = page_text(browser, k_drawn_texts);
    graphics_after = graphics_on_first_page(run.book);
  }
  const Zentrac_Stopped stopped = zentrac_stop(running.pid, log);
  EXPECT_EQ(graphics_after, old_graphics - 1) << stopped.output;
  // An error shown says why (its reason, then that the saved book is as
  // it was); a bare one is no answer.
  if (notice.find("An error occurred") != std::string::npos) {
    EXPECT_NE(notice.find("The saved document is unchanged."), std::string::npos) << notice;
  }
  EXPECT_EQ(run.stagings(), std::vector<std::string>{});
}

// ---- A new book saved under a typed name ----

// The inputs of the inspector's account page that take a document's name,
// as "registration value" lines (for a report).
const char *const k_account_fields =
    "Array.prototype.map.call(document.querySelectorAll('input[name=text_value]'), function(i) {"
    "  var r = i.form && i.form.querySelector('[name=registration_name]');"
    "  return (r ? r.value : '?') + ' ' + i.value; }).join('\\n')";

// The paths of the page filled with the colour.
int paths_filled(Web_Browser &browser, const char *fill) {
  return std::atoi(
      browser.evaluate(std::string("document.querySelectorAll('#main path[fill=\"") + fill + "\"]').length").c_str());
}

// The welcome page's new document, saved under a name typed into the
// account page, is a book of the account: listed, and opened again after
// a restart as a document of its own, with the page's blue rectangle.
TEST(Zentrac_Web_Save, ANewBookSavedUnderATypedNameIsWrittenListedAndOpensAgain) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  constexpr const char *k_blue = "#1a59d9";
  Save_Run_Root run;
  ASSERT_TRUE(run.make());
  Running running = start_program(run, run.home.path() + "/new_book.txt");
  ASSERT_NE(running.port, 0) << text_of(running.log);
  const fs::path book = run.users / k_user / "mychart.zqibook";
  int reopened_blue = 0;
  bool listed = false, written = false, reopened = false;
  std::string fields, said;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, running.base(), k_user, k_password)) << text_of(running.log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    browser.wait_for(settled, 20);
    // The account page; the name typed into its field; Save.
    show_account_page(browser);
    const Screen_Point field = remote_name_field(browser);
    fields = page_text(browser, k_account_fields);
    ASSERT_TRUE(field.found()) << fields;
    click(browser, field);
    browser.wait_for(settled, 20);
    type_keys(browser, "mychart");
    click(browser, title_on_screen(browser, "Save"));
    written = zentrac_wait([&] { return graphics_on_first_page(book) > 0; }, 60);
    browser.wait_for(settled, 20);
    listed = browser.wait_for("Array.prototype.some.call(document.querySelectorAll("
                              "'svg[id^=HKE_Graphic_View_Account_Editor] text'), function(e) {"
                              "  return e.textContent.trim() == 'mychart'; })",
                              20);
    said = page_text(browser, k_drawn_texts);
  }
  // The program started afresh (no session of the first login left): a
  // new session shows the welcome page and opens the book beside it.
  kill_program(running);
  running = start_program(run, run.home.path() + "/new_book_again.txt");
  ASSERT_NE(running.port, 0) << text_of(running.log);
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile_again"));
    ASSERT_TRUE(log_in(browser, running.base(), k_user, k_password)) << text_of(running.log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    browser.wait_for(settled, 20);
    const std::string before = browser.evaluate("dru_document_number");
    show_account_page(browser);
    if (page_shows(browser, "mychart", 20)) {
      click(browser, title_on_screen(browser, "mychart"));
      browser.wait_for(settled, 20);
      click(browser, title_on_screen(browser, "Open"));
      reopened = browser.wait_for("dru_document_number != " + before, 60);
      browser.wait_for(settled, 20);
      reopened_blue = paths_filled(browser, k_blue);
    }
  }
  kill_program(running);
  EXPECT_TRUE(written) << fields << "\n" << said << "\n" << text_of(running.log);
  EXPECT_TRUE(listed) << said;
  EXPECT_TRUE(reopened) << text_of(running.log);
  EXPECT_EQ(reopened_blue, 1);
  EXPECT_EQ(run.stagings(), std::vector<std::string>{});
}

}  // namespace zentrac_web_save_test

namespace zentrac_web_save_test {

// Where an alert drawn in the page puts its parts, as "name top bottom left
// right" lines in screen pixels: "box" the alert's page, "text" the lines
// of its message as laid out (clipped or not), "room" the block the
// message is shown in, and one line per button title found in the alert.
std::string alert_layout(Web_Browser &browser, const std::vector<std::string> &buttons) {
  std::string titles;
  for (const std::string &title : buttons) titles += (titles.empty() ? "'" : ", '") + title + "'";
  return page_text(
      browser,
      "(function() { var box = document.querySelector('svg[id^=HK_Alert_Selector]:not([id$=z])'); if (!box) return 'no alert';"
      "  function line(name, r) { return name + ' ' + Math.round(r.top) + ' ' + Math.round(r.bottom) + ' ' +"
      "    Math.round(r.left) + ' ' + Math.round(r.right) + '\\n'; }"
      "  var out = line('box', box.getBoundingClientRect());"
      "  var div = box.querySelector('foreignObject div');"
      "  if (div) { var range = document.createRange(); range.selectNodeContents(div);"
      "    out += line('text', range.getBoundingClientRect()) + line('room', div.parentNode.getBoundingClientRect()); }"
      "  [" + titles + "].forEach(function(title) {"
      "    var t = Array.prototype.filter.call(box.querySelectorAll('text'), function(e) {"
      "      return e.textContent.trim() == title; })[0];"
      "    if (t) out += line(title, t.getBoundingClientRect()); });"
      "  return out; })()");
}

struct Placed {
  bool found = false;
  double top = 0, bottom = 0, left = 0, right = 0;
};

Placed placed(const std::string &layout, const std::string &name) {
  Placed p;
  const size_t at = layout.find(name + " ");
  if (at == std::string::npos || (at > 0 && layout[at - 1] != '\n')) return p;
  p.found = std::sscanf(layout.c_str() + at + name.size(), "%lf %lf %lf %lf", &p.top, &p.bottom, &p.left, &p.right) == 4;
  return p;
}

bool inside(const Placed &inner, const Placed &outer) {
  return inner.found && outer.found && inner.top >= outer.top && inner.bottom <= outer.bottom &&
         inner.left >= outer.left && inner.right <= outer.right;
}

// The alerts of a session's Save and Open show their whole message and
// every button inside their box: a Save refused for want of room, whose
// message says why in five lines, and the question before an unsaved book
// is replaced by its saved form, whose Open, the first button, then opens
// it.
TEST(Zentrac_Web_Save, AnAlertShowsItsWholeMessageAndEveryButtonInsideItsBox) {
  if (chromium_missing()) GTEST_SKIP() << "chromium not installed: browser end-to-end test skipped";
  Save_Run_Root run;
  ASSERT_TRUE(run.make());
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = run.home.path() + "/alerts.txt";
  const pid_t pid = start_bound_program(run, base_port, log);
  ASSERT_GT(pid, 0);
  const uint16_t port = zentrac_wait_serving(pid, log);
  ASSERT_NE(port, 0) << text_of(log);
  struct Alert_Case {
    const char *message;                // the start of the alert's message
    std::vector<std::string> buttons;  // its buttons' titles
    std::string layout;
  };
  std::vector<Alert_Case> cases = {
      {"An error occurred while saving the document.", {"OK"}, ""},
      {"The current document is not saved so opening up a remote document", {"Open", "Cancel"}, ""},
  };
  const char *const drawn_paths = "document.querySelectorAll('#main path').length";
  std::string paths_before, paths_after_open;
  bool replaced = false;
  {
    Web_Browser browser;
    ASSERT_TRUE(browser.start(run.home.path() + "/profile"));
    ASSERT_TRUE(log_in(browser, "http://127.0.0.1:" + std::to_string(port), k_user, k_password)) << text_of(log);
    browser.wait_for("document.getElementById('onboard_inspector_selectors') !== null", 20);
    ASSERT_TRUE(open_account_sample(browser)) << text_of(log);
    browser.wait_for(settled, 20);
    paths_before = browser.evaluate(drawn_paths);
    delete_shape_at(browser, 460, 200);
    // The Save on a disk with no room.
    ASSERT_TRUE(limit_file_size(pid, 64));
    press_save(browser);
    page_shows(browser, cases[0].message, 30);
    browser.wait_for(settled, 20);
    cases[0].layout = alert_layout(browser, cases[0].buttons);
    keep_for_review(screenshot(browser), "web_alert_save_failed.png");
    click(browser, title_on_screen(browser, "OK"));
    browser.wait_for(settled, 20);
    ASSERT_TRUE(limit_file_size(pid, RLIM_INFINITY));
    // Open of the book shown, unsaved: the question first.
    show_account_page(browser);
    ASSERT_TRUE(browser.wait_for(account_lists_sample, 20));
    click(browser, title_on_screen(browser, "Sample"));
    browser.wait_for(settled, 20);
    click(browser, title_on_screen(browser, "Open"));
    page_shows(browser, cases[1].message, 30);
    browser.wait_for(settled, 20);
    cases[1].layout = alert_layout(browser, cases[1].buttons);
    keep_for_review(screenshot(browser), "web_alert_replace_document.png");
    // Its Open brings the saved book back, the deleted shape with it.
    const std::string open_in_alert =
        "(function() { var box = document.querySelector('svg[id^=HK_Alert_Selector]:not([id$=z])');"
        "  var t = box && Array.prototype.filter.call(box.querySelectorAll('text'), function(e) {"
        "    return e.textContent.trim() == 'Open'; })[0]; if (!t) return '';"
        "  var b = t.getBoundingClientRect(); return Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2); })()";
    click(browser, screen_point(browser.evaluate(open_in_alert)));
    replaced = browser.wait_for(std::string(drawn_paths) + " == " + paths_before, 30);
    browser.wait_for(settled, 20);
    paths_after_open = browser.evaluate(drawn_paths);
  }
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  for (const Alert_Case &c : cases) {
    SCOPED_TRACE(c.message);
    const Placed box = placed(c.layout, "box"), text = placed(c.layout, "text"), room = placed(c.layout, "room");
    ASSERT_TRUE(box.found) << c.layout << stopped.output;
    // Every line of the message shows: inside the block that shows it, and
    // that inside the alert.
    EXPECT_TRUE(inside(text, room)) << c.layout;
    EXPECT_TRUE(inside(room, box)) << c.layout;
    for (const std::string &button : c.buttons) EXPECT_TRUE(inside(placed(c.layout, button), box)) << button << "\n" << c.layout;
  }
  EXPECT_TRUE(replaced) << paths_before << " " << paths_after_open << "\n" << stopped.output;
  EXPECT_EQ(stopped.output.find("Unanswered alert"), std::string::npos) << stopped.output;
}

}  // namespace zentrac_web_save_test
