#include "foundation/files/kof_path_confinement.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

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
