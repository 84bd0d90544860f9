#include "platform/ui/workspace/zqp_workspace.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace {

// The path of xdg-open on PATH, empty when there is none.
std::string opener_path() {
  const char *path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/xdg-open";
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs xdg-open with one argument (no shell); true when it exits with 0.
bool run_opener(const std::string &argument) {
  std::string opener = opener_path();
  // An argument that starts with "-" would read as an option.
  if (opener.empty() || argument.empty() || argument[0] == '-') return false;
  char *argv[] = {const_cast<char *>(opener.c_str()), const_cast<char *>(argument.c_str()), nullptr};
  pid_t pid;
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
  return run_opener(slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1));
}

ZQP_Workspace_Handler *ZQP_workspace() {
  ZQP_Workspace_Handler *handler = installed.load();
  return handler ? handler : &desktop;
}

void ZQP_set_workspace_handler(ZQP_Workspace_Handler *handler) { installed.store(handler); }
