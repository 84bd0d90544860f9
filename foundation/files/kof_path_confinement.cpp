#include "foundation/files/kof_path_confinement.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// The real path of an existing path; empty when it cannot be resolved.
std::string resolved(const std::string &path) {
  char buffer[PATH_MAX];
  if (!realpath(path.c_str(), buffer)) return std::string();
  return buffer;
}

bool inside(const std::string &real_root, const std::string &real_path) {
  if (real_path == real_root) return true;
  if (real_root == "/") return !real_path.empty() && real_path[0] == '/';
  return real_path.size() > real_root.size() && real_path.compare(0, real_root.size(), real_root) == 0 &&
         real_path[real_root.size()] == '/';
}

}  // namespace

bool KOF_is_confined_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // No separator, no NUL, and no control character (a newline, carriage
  // return or tab in a name forges lines in logs, listings and headers).
  for (const char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string KOF_confined_path(std::string_view root, std::string_view target) {
  if (root.empty() || target.empty()) return std::string();
  if (target.find('\0') != std::string_view::npos || root.find('\0') != std::string_view::npos) return {};
  if (target[0] == '/' || target[0] == '~') return std::string();
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= target.size()) {
    size_t end = target.find('/', start);
    if (end == std::string_view::npos) end = target.size();
    std::string_view segment = target.substr(start, end - start);
    if (segment == "..") return std::string();
    if (!segment.empty() && segment != ".") {
      for (const char c : segment)  // no control characters, as in a single name
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::string();
      segments.push_back(segment);
    }
    start = end + 1;
  }
  if (segments.empty()) return std::string();
  std::string path(root);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string real_root = resolved(path);
  if (real_root.empty()) return std::string();
  // Every existing step along the way must resolve inside the root, so a
  // link in any folder or at the end that leads out is refused.
  bool checking = true;
  for (std::string_view segment : segments) {
    path += '/';
    path.append(segment);
    if (!checking) continue;
    std::string real = resolved(path);
    if (real.empty()) {
      // Missing from here on is fine (the rest is only joined); a dangling
      // link is not.
      struct stat status;
      if (lstat(path.c_str(), &status) == 0) return std::string();
      checking = false;
      continue;
    }
    if (!inside(real_root, real)) return std::string();
  }
  return path;
}

namespace {

std::string folder_entry_path(std::string_view root, std::string_view name) {
  std::string path(root);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += '/';
  path.append(name);
  return path;
}

}  // namespace

int KOF_open_confined_folder(std::string_view root, std::string_view name) {
  if (root.empty() || root.find('\0') != std::string_view::npos || !KOF_is_confined_name(name)) {
    errno = EINVAL;
    return -1;
  }
  const std::string path = folder_entry_path(root, name);
  // O_NOFOLLOW refuses a link at the last step (ELOOP); O_DIRECTORY
  // anything else that is no folder (ENOTDIR).
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string KOF_confined_folder_entry(std::string_view root, std::string_view name) {
  if (root.empty() || root.find('\0') != std::string_view::npos || !KOF_is_confined_name(name)) return {};
  const std::string path = folder_entry_path(root, name);
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return {};
  return path;
}

int KOF_open_regular_file_for_reading(const std::string &path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = ENOENT;
    return -1;
  }
  // Non-blocking, so that opening a FIFO returns at once instead of
  // waiting for a writer; what it is is then read from the descriptor.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

namespace {

struct Tree_Check {
  std::string real_root;
  size_t root_length;
  size_t entries = 0;
  size_t entry_limit;
};

std::string tree_refusal(Tree_Check &check, const std::string &folder, int depth) {
  if (depth > 32) return folder.substr(check.root_length) + ": folders nested too deep";
  DIR *listing = ::opendir(folder.c_str());
  if (!listing) return folder.substr(check.root_length) + ": folder cannot be read";
  std::string refusal;
  while (const dirent *entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = folder + "/" + name;
    const std::string shown = full.substr(check.root_length + 1);
    if (++check.entries > check.entry_limit) {
      refusal = "too many entries";
      break;
    }
    struct stat own;
    if (::lstat(full.c_str(), &own) != 0) continue;  // gone meanwhile
    if (S_ISLNK(own.st_mode)) {
      const std::string real = resolved(full);
      struct stat target;
      if (real.empty() || !inside(check.real_root, real)) {
        refusal = shown + ": link leads outside the folder";
        break;
      }
      if (::stat(real.c_str(), &target) != 0 || !(S_ISREG(target.st_mode) || S_ISDIR(target.st_mode))) {
        refusal = shown + ": not a regular file";
        break;
      }
      continue;  // a link inside the book is looked at, not descended into
    }
    if (S_ISDIR(own.st_mode)) {
      refusal = tree_refusal(check, full, depth + 1);
      if (!refusal.empty()) break;
      continue;
    }
    if (!S_ISREG(own.st_mode)) {
      refusal = shown + ": not a regular file";
      break;
    }
  }
  ::closedir(listing);
  return refusal;
}

}  // namespace

std::string KOF_folder_tree_refusal(const std::string &root, size_t entry_limit) {
  std::string path = root;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat status;
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return path + ": missing";
  if (!S_ISDIR(status.st_mode)) return S_ISREG(status.st_mode) ? std::string() : path + ": not a regular file";
  Tree_Check check{resolved(path), path.size(), 0, entry_limit};
  if (check.real_root.empty()) return path + ": missing";
  return tree_refusal(check, path, 0);
}
