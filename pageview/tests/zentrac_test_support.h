// The real program started by a test: a run root of the test's own under a
// temporary home (its data and config folders), the server preferences and
// one account seeded before the launch, a loopback port to wait for, and
// the program stopped with an interrupt and its output read back.
#pragma once

#include "dru_test_support.h"

#include "platform/images/zqp_images.h"
#include "platform/random/zqp_password_hash.h"
#include "toolkit/online/kot_server_preferences.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

struct Zentrac_Account_Seed {
  std::string user, password;
  bool file_requests = false;  // the server answers file requests
  bool client_access = false;  // the account may use the web pages
};

inline std::filesystem::path zentrac_account_folder(const std::filesystem::path &data, const std::string &user) {
  return data / "Quorvel" / "Server" / "Users" / user;
}

// Server on (loopback) with image requests permitted, and the account
// active with its password hashed (at the cheapest cost).
inline void zentrac_seed_run_root(const std::filesystem::path &data, const Zentrac_Account_Seed &seed) {
  const std::filesystem::path preferences = data / "Quorvel" / "Server" / "Preferences";
  const std::filesystem::path account = zentrac_account_folder(data, seed.user);
  std::filesystem::create_directories(preferences);
  std::filesystem::create_directories(account);
  ZQ_Ref<KOT_Server_Preferences> seeded((new KOT_Server_Preferences)->KOF_init());
  seeded->set_KOT_server_type(2);
  seeded->set_KOT_graph_requests(1);
  if (seed.file_requests) seeded->set_KOT_file_requests(1);
  test_write_record(seeded.get(), preferences / "server.zqidefinition", true);
  ZQP_set_password_hash_cost(1, 8192);
  test_write_account(account, "", seed.password, seed.client_access);
}

// A base port whose first channels are free now (0 when none was found).
// The program binds it later, and another program may take it in between:
// the program then serves on its next channel and says so on its serving
// line, so a test reads the port from there (zentrac_wait_serving), never
// assumes this one.
inline uint16_t zentrac_free_base_port() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr *>(&address), size) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
      close(probe);
      continue;
    }
    close(probe);
    const uint16_t base = ntohs(address.sin_port);
    if (base < 1024 || base > 65000) continue;
    bool free = true;
    for (uint16_t k = 0; k < 3 && free; ++k) {
      int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      at.sin_port = htons(uint16_t(base + k));
      free = bind(other, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0;
      close(other);
    }
    if (free) return base;
  }
  return 0;
}

// Waits until the condition holds or the seconds pass (false then).
// It looks again soon at first, then less often (up to every 50 ms): most
// conditions a test waits for come true within a few milliseconds, and a
// fixed 50 ms between looks made each such wait cost half of that.
inline bool zentrac_wait(const std::function<bool()> &condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::chrono::milliseconds pause(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return true;
}

// How long a test waits for the program to serve: generous, for a
// sanitizer build on a few loaded cores; the wait ends as soon as it serves.
constexpr int ZENTRAC_SERVING_WAIT_SECONDS = 120;

// The IPv4 port the program started with `pid` serves on, read from the
// line it prints once its servers listen (after the books named on its
// command line were opened): 0 when the program ended or did not serve in
// time. Its own line, not a port that answers: another program may answer
// on the port asked for while this one moved to its next channel.
inline uint16_t zentrac_wait_serving(pid_t pid, const std::string &log, int seconds = ZENTRAC_SERVING_WAIT_SECONDS) {
  static const std::string serving = "Serving Zentrac on http://127.0.0.1:";
  uint16_t port = 0;
  zentrac_wait(
      [&] {
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = output.find(serving);
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
          port = uint16_t(std::strtoul(output.c_str() + at + serving.size(), nullptr, 10));
          return true;
        }
        // Ended without serving (not reaped: the caller still stops it).
        siginfo_t info{};
        return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
      },
      seconds);
  return port;
}

// Forks the program with its home, data and config folders set and its
// output in the log; a port other than 0 moves its servers there, and a
// resources root given replaces the one beside the program; the options
// and then the books given are named on its command line. The child's id,
// or -1 when the fork failed.
inline pid_t zentrac_start(const std::string &home, const std::filesystem::path &data,
                           const std::filesystem::path &config, const std::string &log, uint16_t port,
                           const std::string &resources = "", const std::vector<std::string> &books = {},
                           const std::vector<std::string> &options = {}) {
  // Made before the fork: the child only sets its environment and runs.
  const std::string port_text = std::to_string(port);
  std::vector<const char *> arguments = {ZQ_ZENTRAC_PROGRAM};
  for (const std::string &option : options) arguments.push_back(option.c_str());
  if (port) {
    arguments.push_back("--port");
    arguments.push_back(port_text.c_str());
  }
  for (const std::string &book : books) arguments.push_back(book.c_str());
  arguments.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!resources.empty()) setenv("ZQ_RESOURCES_ROOT", resources.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  if (FILE *out = freopen(log.c_str(), "w", stdout)) dup2(fileno(out), 2);
  execv(ZQ_ZENTRAC_PROGRAM, const_cast<char *const *>(arguments.data()));
  _exit(127);
}

struct Zentrac_Stopped {
  int status = 0;      // as waitpid reports it
  std::string output;  // what the program printed
  bool clean() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Interrupts the program and waits for it to end.
inline Zentrac_Stopped zentrac_stop(pid_t pid, const std::string &log) {
  Zentrac_Stopped stopped;
  kill(pid, SIGINT);
  waitpid(pid, &stopped.status, 0);
  std::ifstream in(log);
  stopped.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return stopped;
}

// ---- A real browser, shared by the end-to-end tests ----

inline std::string zentrac_base64_decoded(const std::string &text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    const size_t value = alphabet.find(c);
    if (value == std::string::npos) continue;
    bits = bits << 6 | uint32_t(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(char((bits >> count) & 0xFF));
    }
  }
  return out;
}

// ---- Screenshots

// Writes a screenshot's bytes to a file (for a person to look at).
inline void zentrac_keep(const std::string &bytes, const std::filesystem::path &path) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The pixels of a PNG (empty when it does not read).
inline ZQP_Bitmap zentrac_bitmap_of(const std::string &png) {
  ZQP_Bitmap bitmap;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &bitmap))
    bitmap = ZQP_Bitmap{};
  return bitmap;
}

// Dark pixels (every channel below 110) of a rectangle of the image.
inline long zentrac_dark_pixels(const ZQP_Bitmap &image, int left, int top, int width, int height) {
  long dark = 0;
  for (int y = std::max(0, top); y < std::min<int>(int(image.height), top + height); ++y)
    for (int x = std::max(0, left); x < std::min<int>(int(image.width), left + width); ++x) {
      const size_t at = (size_t(y) * image.width + size_t(x)) * 4;
      if (image.pixels[at] < 110 && image.pixels[at + 1] < 110 && image.pixels[at + 2] < 110) ++dark;
    }
  return dark;
}

// Headless Chromium driven over the DevTools pipe (fd 3 in, fd 4 out;
// messages are JSON texts each ended by a zero byte), with one page of
// its own (`open_page`) that the page calls address.
struct Zentrac_Browser {
  pid_t pid = -1;
  int to_browser = -1, from_browser = -1;
  int next_id = 1;
  std::string pending, session_id;
  // With `keep_events` set, the events the browser sends (messages that
  // answer no call, such as "Network.requestWillBeSent") are kept here.
  bool keep_events = false;
  std::vector<std::string> events;

  bool start(const std::string &profile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      dup2(in[0], 3);
      dup2(out[1], 4);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string data_dir = "--user-data-dir=" + profile;
      execlp("chromium", "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--remote-debugging-pipe", data_dir.c_str(), "about:blank", static_cast<char *>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_browser = in[1];
    from_browser = out[0];
    return !call("Browser.getVersion", "{}", false).empty();
  }
  ~Zentrac_Browser() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (to_browser >= 0) close(to_browser);
    if (from_browser >= 0) close(from_browser);
  }
  // A page of its own, `width` x `height` CSS pixels: true when attached.
  bool open_page(int width, int height) {
    const std::string target = field(call("Target.createTarget", "{\"url\":\"about:blank\"}", false), "targetId");
    session_id = field(call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}", false),
                       "sessionId");
    if (session_id.empty()) return false;
    call("Emulation.setDeviceMetricsOverride", "{\"width\":" + std::to_string(width) + ",\"height\":" +
                                                   std::to_string(height) + ",\"deviceScaleFactor\":1,\"mobile\":false}");
    return true;
  }
  // Sends a command and waits for its answer's text (at most a minute).
  std::string call(const std::string &method, const std::string &params, bool in_session = true) {
    const int id = next_id++;
    std::string message = "{\"id\":" + std::to_string(id) + ",";
    if (in_session && !session_id.empty()) message += "\"sessionId\":\"" + session_id + "\",";
    message += "\"method\":\"" + method + "\",\"params\":" + params + "}";
    message.push_back('\0');
    if (write(to_browser, message.data(), message.size()) != ssize_t(message.size())) return "";
    const std::string wanted = "\"id\":" + std::to_string(id) + ",";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (size_t end; (end = pending.find('\0')) != std::string::npos;) {
        std::string reply = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (reply.find(wanted) != std::string::npos) return reply;
        if (keep_events && reply.find("\"method\":\"") != std::string::npos) events.push_back(reply);
      }
      pollfd fd{from_browser, POLLIN, 0};
      if (poll(&fd, 1, 200) <= 0) continue;
      char buffer[65536];
      const ssize_t n = read(from_browser, buffer, sizeof buffer);
      if (n <= 0) return "";
      pending.append(buffer, size_t(n));
    }
    return "";
  }
  static std::string field(const std::string &reply, const std::string &name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = reply.find(key);
    if (at == std::string::npos) return "";
    const size_t end = reply.find('"', at + key.size());
    return reply.substr(at + key.size(), end - at - key.size());
  }
  // The value of an expression in the page, as the reply writes it
  // (strings with their quotes).
  std::string evaluate(const std::string &expression) {
    std::string quoted;
    for (char c : expression) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    const std::string reply = call("Runtime.evaluate", "{\"expression\":\"" + quoted + "\",\"returnByValue\":true}");
    const size_t at = reply.find("\"value\":");
    if (at == std::string::npos) return "";
    if (reply[at + 8] == '"') {
      const size_t end = reply.find('"', at + 9);
      return reply.substr(at + 8, end - at - 7);
    }
    const size_t end = reply.find_first_of(",}", at + 8);
    return reply.substr(at + 8, end - at - 8);
  }
  bool wait_for(const std::string &expression, int seconds) {
    return zentrac_wait([&] { return evaluate(expression) == "true"; }, seconds);
  }
  void navigate(const std::string &url) { call("Page.navigate", "{\"url\":\"" + url + "\"}"); }
  // A left click at a point of the page (CSS pixels from its top left).
  void click(int x, int y) {
    for (const char *type : {"mousePressed", "mouseReleased"})
      call("Input.dispatchMouseEvent", std::string("{\"type\":\"") + type + "\",\"x\":" + std::to_string(x) +
                                          ",\"y\":" + std::to_string(y) + ",\"button\":\"left\",\"clickCount\":1}");
  }
  // The page as the browser shows it, as PNG bytes (empty when it failed).
  std::string screenshot() {
    return zentrac_base64_decoded(field(call("Page.captureScreenshot", "{\"format\":\"png\"}"), "data"));
  }
};

// Where a text the page draws lies, as "x,y" CSS pixels of its centre
// (the last visible SVG text of exactly that content, inside what the
// scope's CSS selector picks), or "" when none.
inline std::string zentrac_text_centre(Zentrac_Browser &browser, const std::string &text, const std::string &scope = "svg") {
  std::string literal;
  for (char c : text) {
    if (c == '\'' || c == '\\') literal += '\\';
    literal += c;
  }
  std::string found = browser.evaluate(
      "(function(t) { var best = null;"
      "  document.querySelectorAll('" + scope + " text').forEach(function(e) {"
      "    if (e.textContent.trim() !== t) return; var b = e.getBoundingClientRect();"
      "    if (b.width > 0 && b.height > 0 && b.bottom > 0 && b.top < innerHeight) best = b; });"
      "  return best ? Math.round(best.left + best.width / 2) + ',' + Math.round(best.top + best.height / 2) : '';"
      "})('" + literal + "')");
  if (found.size() >= 2 && found.front() == '"') found = found.substr(1, found.size() - 2);
  return found;
}

// The centre of a text the page draws, once it is drawn (within
// `seconds`, as `zentrac_text_centre` gives it); "" when it never was.
inline std::string zentrac_wait_text_centre(Zentrac_Browser &browser, const std::string &text, int seconds,
                                            const std::string &scope = "svg") {
  std::string at;
  zentrac_wait([&] { return !(at = zentrac_text_centre(browser, text, scope)).empty(); }, seconds);
  return at;
}

// Clicks the centre of a text the page draws, once it is drawn (within
// `seconds`); false when it never was.
inline bool zentrac_click_text(Zentrac_Browser &browser, const std::string &text, int seconds = 30,
                               const std::string &scope = "svg") {
  const std::string at = zentrac_wait_text_centre(browser, text, seconds, scope);
  if (at.empty()) return false;
  const size_t comma = at.find(',');
  browser.click(std::atoi(at.c_str()), std::atoi(at.c_str() + comma + 1));
  return true;
}
