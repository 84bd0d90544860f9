#include "app/ex_plugin_loader.h"

#include "app/internal/ex_defaults.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/loader/zqp_plugin_code.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_web_view.h"

ZQ_DEFINE_CLASS(EX_Plugin_Loader, ZQ_Root, {}, {})

namespace {
constexpr const char *k_plugin_path_key = "EX_plugin_path";
constexpr const char *k_plugin_bookmark_key = "EX_plugin_bookmark_data";
constexpr const char *k_plugin_extension = ".zqiplugin";
constexpr const char *k_plugin_entry = "EX_plugin_entry";
}  // namespace

std::string EX_plugin_code_path(const std::string &bundle_path) {
  return ZQP_plugin_code_path(bundle_path, k_plugin_extension);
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
  const ZQP_Plugin_Code loaded = ZQP_load_plugin_code(bundle, code, "programming plug-in");
  const std::string &error = loaded.error;
  if (loaded.first_load)
    if (auto entry = reinterpret_cast<void (*)()>(ZQP_plugin_symbol(loaded.handle, k_plugin_entry))) entry();
  if (!error.empty()) {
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
  panel->set_KOT_uses_whole_path(1);
  ZQ_Ref<KOF_String> type(KOF_new_string("zqiplugin"));
  panel->set_KOT_allowed_file_type(type.get());
  if (saved && saved->length) panel->set_KOT_directory(saved.get());
  panel->KOT_run_open_panel_for_window(nullptr);
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  if (panel->get_KOT_result_code() == 0 || !chosen || chosen->length == 0) return;
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(chosen->KOF_string_list_element_at_index(0))));
  ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
  panel->KOT_bookmark_data_at_index(bookmark.get(), 0);
  EX_load_plugin_at_path_bookmark_data(path.get(), bookmark.get());
}
