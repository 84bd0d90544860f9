// The real program started by a test: a run root of the test's own under a
// temporary home (its data and config folders), the server preferences and
// one account seeded before the launch, a loopback port to wait for, and
// the program stopped with an interrupt and its output read back.
#pragma once

#include "dru_test_support.h"

#include "platform/random/zqp_password_hash.h"
#include "toolkit/online/kot_server_preferences.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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
  ZQ_Ref<KOT_Account_Login> login((new KOT_Account_Login)->KOF_init());
  ZQ_Ref<KOF_String> password(KOF_new_string(seed.password));
  login->KOT_store_password(password.get());
  test_write_record(login.get(), account / KOT_account_login_file_name);
  ZQ_Ref<KOT_Account_Features> features((new KOT_Account_Features)->KOF_init());
  features->set_KOT_is_active(1);
  if (seed.client_access) features->set_KOT_client_access(1);
  test_write_record(features.get(), account / KOT_account_features_file_name);
}

// A base port whose first channels are free now (0 when none was found).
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

inline bool zentrac_port_answers(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool answered = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

inline bool zentrac_wait(const std::function<bool()> &condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
// resources root given replaces the one beside the program; the books
// given are named on its command line. The child's id, or -1 when the
// fork failed.
inline pid_t zentrac_start(const std::string &home, const std::filesystem::path &data,
                           const std::filesystem::path &config, const std::string &log, uint16_t port,
                           const std::string &resources = "", const std::vector<std::string> &books = {}) {
  // Made before the fork: the child only sets its environment and runs.
  const std::string port_text = std::to_string(port);
  std::vector<const char *> arguments = {ZQ_ZENTRAC_PROGRAM};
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
