/*
 * Decides from the text alone whether a name or relative path may be used, then checks the path
 * against the file system. ZQP_confined_path normalises the text first, so its walk meets no "."
 * or ".." component, and then goes down from the root through the components that exist, testing
 * each symbolic link on the way. Nothing is created on disk.
 */
#include "platform/files/zqp_confine.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include <memory>

bool ZQP_is_single_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length is given because the set holds a NUL, at which a plain literal would end.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool ZQP_normalise_relative_path(std::string_view relative, std::string *normal) {
  normal->clear();
  if (relative.empty() || relative[0] == '/' || relative[0] == '~') return false;
  if (relative.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view segment = relative.substr(start, end - start);
    if (segment == "..") {
      normal->clear();
      return false;
    }
    // Example: "a//./b/" gives "a/b", while "." leaves nothing and is refused at the end.
    if (!segment.empty() && segment != ".") {
      if (!normal->empty()) normal->push_back('/');
      normal->append(segment);
    }
    start = end + 1;
  }
  return !normal->empty();
}

namespace {
// The real path of an existing path; empty when it cannot be resolved.
std::string resolved(const std::string &path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool is_inside(const std::string &path, const std::string &root) {
  // The character after the root must be "/", so "/data/bookshelf" is not inside "/data/book".
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          (root == "/" || path[root.size()] == '/'));
}
}  // namespace

bool ZQP_confined_path(const std::string &root, std::string_view relative, std::string *joined) {
  joined->clear();
  std::string normal;
  if (root.empty() || !ZQP_normalise_relative_path(relative, &normal)) return false;
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string real_root = resolved(base);
  // Walk the components that exist: none may lead outside the root.
  std::string path = base;
  size_t start = 0;
  while (start < normal.size()) {
    size_t end = normal.find('/', start);
    if (end == std::string::npos) end = normal.size();
    path += "/" + normal.substr(start, end - start);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) break;  // the rest does not exist yet
    if (S_ISLNK(st.st_mode)) {
      // A link is judged by its final target; one that cannot be resolved, such as a dangling
      // link, is refused.
      std::string target = resolved(path);
      if (real_root.empty() || target.empty() || !is_inside(target, real_root)) return false;
    }
    start = end + 1;
  }
  *joined = base + "/" + normal;
  return true;
}
