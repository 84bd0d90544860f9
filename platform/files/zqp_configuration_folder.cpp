#include "platform/files/zqp_configuration_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char k_configuration_folder_name[] = "Quorvel";
// The name earlier builds gave the folder of the bookmark key and secrets.
constexpr char k_earlier_folder_name[] = "quorvel";

std::string configuration_parent() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  std::string parent;
  if (config && config[0] == '/') {
    parent = config;
  } else {
    const char *home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    parent = std::string(home) + "/.config";
  }
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  return parent;
}

bool configuration_exists(const std::string &path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string ZQP_configuration_folder() {
  const std::string parent = configuration_parent();
  return parent.empty() ? std::string() : parent + "/" + k_configuration_folder_name;
}

std::string ZQP_configuration_file(const std::string &name) {
  const std::string parent = configuration_parent();
  if (parent.empty() || name.empty() || name.find('/') != std::string::npos) return std::string();
  const std::string folder = parent + "/" + k_configuration_folder_name;
  const std::string path = folder + "/" + name;
  const std::string earlier = parent + "/" + k_earlier_folder_name + "/" + name;
  struct stat info;
  // Taken over once: only a regular file of the earlier folder (never a
  // link), only while the folder lacks the name.
  if (!configuration_exists(path) && ::lstat(earlier.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    ::mkdir(parent.c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return path;
    if (::link(earlier.c_str(), path.c_str()) == 0) {
      ::unlink(earlier.c_str());
      // The earlier folder goes once nothing is left in it.
      ::rmdir((parent + "/" + k_earlier_folder_name).c_str());
    }
  }
  return path;
}
