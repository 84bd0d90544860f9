/*
 * Opens files, addresses and folders through xdg-open and starts named applications found on PATH,
 * without a shell. The opener is waited for and its exit status becomes the result, while a
 * launched application is left to run on its own. Callers reach these methods through the
 * workspace pointer, which gives the installed handler or, when that is null, the built-in one.
 */
#include "platform/ui/workspace/zqp_workspace.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

// The path of the program on PATH, empty when there is none (a name with
// a "/" is taken as a path of its own).
std::string program_path(const std::string &program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    struct stat st;
    // Execute permission on a directory means it can be searched, so access alone would accept
    // one. An empty PATH entry is skipped: "/a::/b" tries /a and then /b.
    if (end > start && access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &st) == 0 &&
        !S_ISDIR(st.st_mode))
      return candidate;
    start = end + 1;
  }
  return {};
}

// The path of xdg-open on PATH, empty when there is none.
std::string opener_path() { return program_path("xdg-open"); }

// Runs xdg-open with one argument (no shell); true when it exits with 0.
bool run_opener(const std::string &argument) {
  std::string opener = opener_path();
  // An argument that starts with "-" would read as an option.
  if (opener.empty() || argument.empty() || argument[0] == '-') return false;
  char *argv[] = {const_cast<char *>(opener.c_str()), const_cast<char *>(argument.c_str()), nullptr};
  pid_t pid;
  // posix_spawn returns an error number, not -1, so anything but 0 is a failure.
  if (posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ZQP_Workspace_Handler desktop;
std::atomic<ZQP_Workspace_Handler *> installed{nullptr};

}  // namespace

bool ZQP_Workspace_Handler::has_application_for_file(const std::string &path) {
  struct stat st;
  return !opener_path().empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ZQP_Workspace_Handler::open_file(const std::string &path) { return run_opener(path); }

bool ZQP_Workspace_Handler::open_url(const std::string &url) { return run_opener(url); }

bool ZQP_Workspace_Handler::reveal_file(const std::string &path) {
  size_t slash = path.rfind('/');
  // "/a/b.txt" gives "/a", "/b.txt" keeps its one slash and gives "/", and a bare "b.txt" gives
  // ".".
  return run_opener(slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1));
}

std::string ZQP_workspace_program_for_application(const std::string &name) {
  // "Disk 2.0" gives the setting ZQ_PROGRAM_DISK_2_0 and the program "disk-2.0". Case is changed
  // for ASCII letters alone, whatever the locale.
  std::string setting = "ZQ_PROGRAM_";
  std::string program;
  for (char c : name) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    setting += word ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) : '_';
    program += c == ' ' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const char *chosen = std::getenv(setting.c_str());
  // A setting that is present but empty counts as not set.
  return chosen && *chosen ? std::string(chosen) : program;
}

bool ZQP_Workspace_Handler::launch_application(const std::string &name) {
  const std::string program = ZQP_workspace_program_for_application(name);
  const std::string path = program.empty() || program[0] == '-' ? std::string() : program_path(program);
  if (path.empty()) {
    fprintf(stderr, "The application \"%s\" is not installed (no program \"%s\").\n", name.c_str(), program.c_str());
    fflush(stderr);
    return false;
  }
  // Started in a grandchild so that nothing is left to wait for.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
      // The path was looked up before the fork, since little may be done between fork and exec
      // when the process has other threads.
      execve(path.c_str(), argv, environ);
      // _exit leaves alone the exit handlers and buffered output copied from the parent.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  // True means that the second fork worked; a failed execve in the grandchild is not reported
  // here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ZQP_Workspace_Handler *ZQP_workspace() {
  ZQP_Workspace_Handler *handler = installed.load();
  return handler ? handler : &desktop;
}

void ZQP_set_workspace_handler(ZQP_Workspace_Handler *handler) { installed.store(handler); }
