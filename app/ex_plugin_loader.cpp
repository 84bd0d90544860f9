#include "app/ex_plugin_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include "app/internal/ex_defaults.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_web_view.h"

ZQ_DEFINE_CLASS(EX_Plugin_Loader, ZQ_Root, {}, {})

namespace {
constexpr const char *k_plugin_path_key = "EX_plugin_path";
constexpr const char *k_plugin_bookmark_key = "EX_plugin_bookmark_data";
constexpr const char *k_plugin_extension = ".zqiplugin";
constexpr const char *k_plugin_entry = "EX_plugin_entry";

// Shared objects already loaded (their entry ran), by real path.
std::mutex g_plugin_lock;
std::set<std::string> g_plugin_loaded;

// Why the file may not be loaded; empty when it may.
std::string plugin_unsafe_reason(const struct stat &st, const char *what) {
  if (st.st_uid != ::geteuid()) return std::string(what) + " is not owned by the user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return std::string(what) + " is writable by group or others";
  return {};
}

// Loads the shared object: the bundle folder and then the file inside it
// are opened without following links and checked on their descriptors,
// and the file is loaded through its descriptor, so the checked file is
// the loaded one. Answers an error text, empty on success.
std::string plugin_load_code(const std::string &bundle, const std::string &code) {
  const int folder_fd = ::open(bundle.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder_fd < 0) return "the bundle is no folder (or a symbolic link)";
  struct stat folder;
  std::string error;
  if (::fstat(folder_fd, &folder) != 0) error = "the bundle folder cannot be read";
  if (error.empty()) error = plugin_unsafe_reason(folder, "the bundle folder");
  const std::string name = code.substr(code.rfind('/') + 1);
  const int fd = error.empty() ? ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  ::close(folder_fd);
  if (!error.empty()) return error;
  if (fd < 0) return "cannot open " + code + " (missing, or a symbolic link)";
  struct stat file;
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))
    error = code + " is no regular file";
  else
    error = plugin_unsafe_reason(file, "the shared object");
  if (error.empty()) {
    const std::string key = std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
    std::lock_guard<std::mutex> hold(g_plugin_lock);
    if (!g_plugin_loaded.count(key)) {
      const std::string through = "/proc/self/fd/" + std::to_string(fd);
      void *handle = ::dlopen(through.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char *reason = ::dlerror();
        error = reason ? reason : "the shared object did not load";
      } else {
        g_plugin_loaded.insert(key);
        if (auto entry = reinterpret_cast<void (*)()>(::dlsym(handle, k_plugin_entry))) entry();
      }
    }
  }
  ::close(fd);
  return error;
}
}  // namespace

std::string EX_plugin_code_path(const std::string &bundle_path) {
  std::string bundle = bundle_path;
  while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
  const size_t slash = bundle.rfind('/');
  const std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
  const size_t extension = std::string(k_plugin_extension).size();
  if (name.size() <= extension || name.compare(name.size() - extension, extension, k_plugin_extension) != 0) return {};
  struct stat st;
  if (::stat(bundle.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  return bundle + "/" + name.substr(0, name.size() - extension) + ".so";
}

EX_Plugin_Loader *EX_Plugin_Loader::KOF_init() {
  ZQ_Root::KOF_init();
  ZQ_RELEASE(EX_security_scoped_url);
  EX_last_result = EX_PLUGIN_NO_BUNDLE;
  return this;
}

EX_Plugin_Loader::~EX_Plugin_Loader() {
  if (EX_security_scoped_url) EX_security_scoped_url->KOI_stop_accessing_security_scoped_resource();
  ZQ_RELEASE(EX_security_scoped_url);
}

EX_Plugin_Loader *EX_Plugin_Loader::EX_shared() {
  static EX_Plugin_Loader *const shared = (new EX_Plugin_Loader)->KOF_init();
  return shared;
}

void EX_Plugin_Loader::EX_load_default_plugin() {
  if (EX_security_scoped_url) {
    EX_security_scoped_url->KOI_stop_accessing_security_scoped_resource();
    ZQ_RELEASE(EX_security_scoped_url);
  }
  ZQ_Ref<KOF_String> path(EX_defaults_new_string(k_plugin_path_key));
  ZQ_Ref<KOF_Bytes> bookmark(EX_defaults_new_bytes(k_plugin_bookmark_key));
  if (!path || !bookmark) return;
  if (KOI_URL *url = KOI_URL::KOI_url_by_resolving_bookmark_data(bookmark.get())) {
    EX_security_scoped_url = url;
    url->KOI_start_accessing_security_scoped_resource();
  }
  EX_load_plugin_at_path_bookmark_data(path.get(), bookmark.get());
}

void EX_Plugin_Loader::EX_load_plugin_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data) {
  const std::string bundle = KOF_text(path);
  const std::string code = EX_plugin_code_path(bundle);
  if (code.empty()) {
    EX_last_result = EX_PLUGIN_NO_BUNDLE;
    return;
  }
  ZQP_system_log(("Loading programming plug-in " + bundle).c_str());
  const std::string error = plugin_load_code(bundle, code);
  if (!error.empty()) {
    ZQP_system_log(("Programming plug-in " + bundle + " not loaded: " + error).c_str());
    KOF_console_printf("Programming plug-in refused or not loaded: %s (%s)\n", bundle.c_str(), error.c_str());
    EX_defaults_remove(k_plugin_path_key);
    EX_defaults_remove(k_plugin_bookmark_key);
    EX_last_result = EX_PLUGIN_FAILED;
    return;
  }
  EX_defaults_set_string(k_plugin_path_key, path);
  EX_defaults_set_bytes(k_plugin_bookmark_key, bookmark_data);
  EX_last_result = EX_PLUGIN_LOADED;
}

void EX_Plugin_Loader::EX_open_plugin(ZQ_Root *) {
  ZQ_Ref<KOF_String> saved(EX_defaults_new_string(k_plugin_path_key));
  ZQ_Ref<KOT_Open_Panel> panel((new KOT_Open_Panel)->KOF_init());
  ZQ_Ref<KOF_String> title(KOF_new_string("Load Programming Plugin"));
  panel->set_KOT_title(title.get());
  panel->set_KOT_allows_multiple_selection(0);
  panel->set_KOT_can_choose_files(1);
  panel->set_KOT_can_choose_folders(0);
  panel->set_KOT_treats_packages_as_folders(0);
  ZQ_Ref<KOF_String> type(KOF_new_string("zqiplugin"));
  panel->set_KOT_allowed_file_type(type.get());
  if (saved && saved->length) panel->set_KOT_directory(saved.get());
  panel->KOT_run_open_panel_for_window(nullptr);
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  if (panel->get_KOT_result_code() == 0 || !chosen || chosen->length == 0) return;
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(chosen->KOF_string_list_element_at_index(0))));
  ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
  panel->KOT_bookmark_data_at_into(0, bookmark.get());
  EX_load_plugin_at_path_bookmark_data(path.get(), bookmark.get());
}
