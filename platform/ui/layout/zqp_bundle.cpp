/*
 * Finds bundle folders and their resources on disk from a root and a main bundle name kept in
 * process-wide strings under one lock. A lookup first turns a bundle name into a folder, then
 * searches that folder's localisations. Names are checked before they are joined into a path, and
 * failures come back as empty strings. Nothing is cached, so a changed root, environment or disk
 * shows in the next call.
 */
#include "platform/ui/layout/zqp_bundle.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

namespace {

// Guards both strings below; the getters return copies so callers use them without the lock.
std::mutex root_lock;
std::string resources_root;
std::string main_bundle_name;

bool is_directory(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A relative path that stays inside its folder: no empty, "." or ".."
// segment, no leading "/", no NUL.
bool is_confined(const std::string &path, bool allow_empty) {
  if (path.empty()) return allow_empty;
  if (path.find('\0') != std::string::npos || path[0] == '/') return false;
  size_t start = 0;
  // The bound includes the end of the string so that a trailing slash yields an empty last
  // segment: "a/" is checked as "a" and then "", and refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void ZQP_bundle_set_resources_root(const std::string &root) {
  std::lock_guard<std::mutex> hold(root_lock);
  resources_root = root;
}

std::string ZQP_bundle_resources_root() {
  std::lock_guard<std::mutex> hold(root_lock);
  return resources_root;
}

void ZQP_bundle_set_main_bundle_name(const std::string &name) {
  std::lock_guard<std::mutex> hold(root_lock);
  main_bundle_name = name;
}

std::string ZQP_main_bundle_name() {
  std::lock_guard<std::mutex> hold(root_lock);
  return main_bundle_name;
}

std::string ZQP_main_bundle_path() {
  // The name getter has released the lock by the time the path is built, which takes it again;
  // holding it across both calls would deadlock, as the mutex is not recursive.
  const std::string name = ZQP_main_bundle_name();
  return name.empty() ? std::string() : ZQP_bundle_path(name);
}

std::vector<std::string> ZQP_preferred_localizations() {
  std::vector<std::string> list;
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string language(value);
    language = language.substr(0, language.find_first_of("_.@"));
    // The language becomes part of a folder path, so a value with a slash or ".." is dropped.
    if (!language.empty() && language != "C" && language != "POSIX" && is_confined(language, false))
      list.push_back(language);
    // The first variable that is not empty decides, even when it gives no language: with LC_ALL
    // set to "C", LANG is not read and the list is just "en".
    break;
  }
  if (list.empty() || list[0] != "en") list.push_back("en");
  return list;
}

std::string ZQP_bundle_path(const std::string &name) {
  // A bundle is a direct child of the root, so inner slashes are refused as well.
  if (!is_confined(name, false) || name.find('/') != std::string::npos) return "";
  const std::string root = ZQP_bundle_resources_root();
  if (root.empty()) return "";
  const std::string path = root + "/" + name;
  return is_directory(path) ? path : "";
}

std::string ZQP_bundle_name_of_address(const void *address) {
  Dl_info info;
  if (!address || !dladdr(address, &info) || !info.dli_fname) return "";
  return ZQP_bundle_name_of_file(info.dli_fname);
}

std::string ZQP_bundle_name_of_file(const std::string &path) {
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
  // string.
  std::string file = path.substr(path.find_last_of('/') + 1);
  // The last ".so" that only version numbers follow ends the name.
  for (size_t at = file.rfind(".so"); at != std::string::npos && at > 0; at = file.rfind(".so", at - 1)) {
    const std::string rest = file.substr(at + 3);
    bool version = true;
    // Accepts digits and dots, where each dot needs a character other than a dot after it:
    // ".1.0.0" passes, ".1." and ".bak" fail.
    for (size_t i = 0; i < rest.size() && version; i++)
      version = rest[i] == '.' ? i + 1 < rest.size() && rest[i + 1] != '.' : (rest[i] >= '0' && rest[i] <= '9');
    // The suffix must end the name or be followed by a dot, so "x.so1" stays whole.
    if (version && (rest.empty() || rest[0] == '.')) {
      file = file.substr(0, at);
      // The prefix goes only from names with a library suffix, so a program called "libtool" keeps
      // its name; "lib.so" gives "lib" rather than nothing.
      if (file.compare(0, 3, "lib") == 0 && file.size() > 3) file = file.substr(3);
      break;
    }
  }
  return file;
}

std::string ZQP_bundle_resources_path(const std::string &bundle_path) {
  return bundle_path.empty() ? "" : bundle_path + "/Resources";
}

std::string ZQP_bundle_path_for_resource(const std::string &bundle_path, const std::string &name,
                                         const std::string &type, const std::string &subdirectory) {
  if (bundle_path.empty() || !is_confined(name, false) || name.find('/') != std::string::npos ||
      !is_confined(subdirectory, true) || type.find('/') != std::string::npos || type.find('\0') != std::string::npos)
    return "";
  const std::string file = type.empty() ? name : name + "." + type;
  const std::string inner = subdirectory.empty() ? file : subdirectory + "/" + file;
  const std::string resources = ZQP_bundle_resources_path(bundle_path);
  // Order is priority, since the first match wins: for German the folders are de.lproj, en.lproj,
  // Base.lproj and then Resources, so a translated copy hides a shared one.
  std::vector<std::string> folders;
  for (const std::string &language : ZQP_preferred_localizations()) folders.push_back(resources + "/" + language + ".lproj");
  folders.push_back(resources + "/Base.lproj");
  folders.push_back(resources);
  // A resource is a file or, like a "zqibook" book, a folder.
  for (const std::string &folder : folders)
    if (is_file(folder + "/" + inner) || is_directory(folder + "/" + inner)) return folder + "/" + inner;
  return "";
}
