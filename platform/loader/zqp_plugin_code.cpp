/*
 * Turns a bundle folder's path into the path of its shared object, and loads that object after
 * checking the owner and mode of both. The load works down from the folder: a descriptor on it,
 * the file opened relative to that descriptor, then a lookup by device and inode before dlopen.
 * The first reason for refusal stays in the result's error, and a non-empty error skips the steps
 * after it. Loaded handles stay in one map behind a mutex and are not closed here.
 */
#include "platform/loader/zqp_plugin_code.h"

#include "platform/log/zqp_system_log.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace {

// Shared objects already loaded, by device and inode.
std::mutex g_plugin_code_lock;
std::map<std::string, void *> g_plugin_code_loaded;

// Why the file may not be loaded; empty when it may.
std::string plugin_code_unsafe_reason(const struct stat &st, const char *what) {
  if (st.st_uid != ::geteuid()) return std::string(what) + " is not owned by the user";
  // Mode 0775 is refused for its group write bit, while 0755 passes; read and execute bits are not
  // looked at.
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return std::string(what) + " is writable by group or others";
  return {};
}

void plugin_code_log(const std::string &line) { ZQP_system_log(line.c_str()); }

}  // namespace

std::string ZQP_plugin_code_path(const std::string &bundle_path, const char *extension) {
  std::string bundle = bundle_path;
  while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
  const size_t slash = bundle.rfind('/');
  const std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const std::string suffix = extension ? extension : "";
  // With the extension ".plugin", "/a/Foo.plugin/" becomes "/a/Foo.plugin/Foo.so"; a folder named
  // just ".plugin" is refused, as no name is left before the suffix.
  if (suffix.empty() || name.size() <= suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  // A link to a folder still names a bundle: the load refuses it.
  struct stat st;
  if (::stat(bundle.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return bundle + "/" + name.substr(0, name.size() - suffix.size()) + ".so";
}

ZQP_Plugin_Code ZQP_load_plugin_code(const std::string &bundle, const std::string &code, const char *what) {
  ZQP_Plugin_Code result;
  const std::string kind = what ? what : "Plug-in";
  plugin_code_log("Loading " + kind + " " + bundle);
  const int folder_fd = ::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_fd < 0) {
    result.error = "the bundle is no folder (or a symbolic link)";
  } else {
    struct stat folder;
    if (::fstat(folder_fd, &folder) != 0) result.error = "the bundle folder cannot be read";
    if (result.error.empty()) result.error = plugin_code_unsafe_reason(folder, "the bundle folder");
    // Only the last component counts, looked up in the folder just checked; without a slash rfind
    // gives npos, npos + 1 wraps to 0, and the whole string is taken.
    const std::string name = code.substr(code.rfind('/') + 1);
    const int fd = result.error.empty() ? ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    ::close(folder_fd);
    if (result.error.empty() && fd < 0) result.error = "cannot open " + code + " (missing, or a symbolic link)";
    if (fd >= 0) {
      struct stat file;
      if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))
        result.error = code + " is no regular file";
      else
        result.error = plugin_code_unsafe_reason(file, "the shared object");
      if (result.error.empty()) {
        const std::string key = std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
        // Held through dlopen, so that two threads loading one file cannot both miss the map and
        // both report first_load.
        std::lock_guard<std::mutex> hold(g_plugin_code_lock);
        auto found = g_plugin_code_loaded.find(key);
        if (found != g_plugin_code_loaded.end()) {
          result.handle = found->second;
        } else {
          const std::string through = "/proc/self/fd/" + std::to_string(fd);
          void *handle = ::dlopen(through.c_str(), RTLD_NOW | RTLD_LOCAL);
          if (!handle) {
            const char *reason = ::dlerror();
            result.error = reason ? reason : "the shared object did not load";
          } else {
            g_plugin_code_loaded[key] = handle;
            result.handle = handle;
            result.first_load = true;
          }
        }
      }
      ::close(fd);
    }
  }
  if (!result.error.empty()) plugin_code_log(kind + " " + bundle + " not loaded: " + result.error);
  return result;
}

// A nil handle must not reach dlsym, where glibc takes it as RTLD_DEFAULT and searches the whole
// program's symbols.
void *ZQP_plugin_symbol(void *handle, const char *name) { return handle && name ? ::dlsym(handle, name) : nullptr; }
