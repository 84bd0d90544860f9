/*
 * Lets the user pick a bundle of plug-in code, loads it, checks the class it names and hands that
 * class to a graphic selector. Control enters through the open panel, whose end calls the load, or
 * through the filling of a selector's class table, which restores the stored bundle when no class
 * is held yet. Both ways meet in HK_load_bundle_at_path_bookmark_data, where the class is checked.
 * A successful load writes path and bookmark to the user defaults, a refused bundle removes them,
 * and the restore reads them back.
 */
#include "engine/documents/hk_graphic_bundle_loader.h"

#include "engine/kinds/hk_dynamic.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/loader/zqp_plugin_code.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/documents/kot_file_panels.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "toolkit/kit/koi_web_view.h"

#include <string>

ZQ_DEFINE_CLASS(HK_Graphic_Bundle_Loader, ZQ_Root, {}, {})

namespace {

constexpr const char *k_graphic_bundle_extension = ".zqigraphic";

KOF_String *graphic_bundle_constant(const char *text) {
  // Made once; kept for the process.
  return KOF_new_string(text);
}

KOF_Preferences *graphic_bundle_defaults() { return KOF_Preferences::get_KOF_standard_preferences(); }

// The stored string or data under the key, with a reference of its own
// (the store answers autoreleased objects).
template <class T>
T *graphic_bundle_stored(KOF_String *key) {
  KOF_Preferences *defaults = graphic_bundle_defaults();
  if (!defaults) return nullptr;
  // The reference is taken before the scope ends, since the object found may go with the scope.
  // Callers put the result in a ZQ_Ref, which gives that reference back.
  ZQ_Autorelease_Scope scope;
  // A value of another type under the key reads as absent, so callers need only a null test.
  T *found = dynamic_cast<T *>(defaults->KOF_object_for_key(key));
  if (found) found->KOF_retain();
  return found;
}

// Leaves the permanent flag stored. With both location keys gone, HK_restore_bundle returns before
// loading, so a refused bundle is not tried again until another one has loaded.
void graphic_bundle_forget_location() {
  KOF_Preferences *defaults = graphic_bundle_defaults();
  if (!defaults) return;
  defaults->KOF_remove_object_for_key(HK_Graphic_Bundle_Loader::get_HK_bundle_path_key());
  defaults->KOF_remove_object_for_key(HK_Graphic_Bundle_Loader::get_HK_bundle_bookmark_key());
  defaults->KOF_synchronize();
}

}  // namespace

KOF_String *HK_Graphic_Bundle_Loader::get_HK_bundle_file_type() {
  static KOF_String *const type = graphic_bundle_constant("zqigraphic");
  return type;
}
KOF_String *HK_Graphic_Bundle_Loader::get_HK_bundle_path_key() {
  static KOF_String *const key = graphic_bundle_constant("HKF_graphic_bundle_path");
  return key;
}
KOF_String *HK_Graphic_Bundle_Loader::get_HK_bundle_bookmark_key() {
  static KOF_String *const key = graphic_bundle_constant("HKF_graphic_bundle_bookmark_data");
  return key;
}
KOF_String *HK_Graphic_Bundle_Loader::get_HK_bundle_permanent_key() {
  static KOF_String *const key = graphic_bundle_constant("HKF_graphic_bundle_is_permanent");
  return key;
}

HK_Graphic_Bundle_Loader *HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader() {
  static HK_Graphic_Bundle_Loader *const shared =
      static_cast<HK_Graphic_Bundle_Loader *>((new HK_Graphic_Bundle_Loader)->KOF_init());
  return shared;
}

HK_Graphic_Bundle_Loader *HK_Graphic_Bundle_Loader::KOF_init() {
  ZQ_Root::KOF_init();
  bundle_class = nullptr;
  graphic_selector = nullptr;
  KOF_Preferences *defaults = graphic_bundle_defaults();
  // Only the flag is read here; the stored bundle waits until HK_install_bundle_class_names first
  // needs its class.
  is_permanent = defaults ? defaults->KOF_bool_for_key(get_HK_bundle_permanent_key()) : 0;
  return this;
}

HK_Graphic_Bundle_Loader::~HK_Graphic_Bundle_Loader() {
  if (scoped_url) scoped_url->KOI_stop_accessing_security_scoped_resource();
  ZQ_RELEASE(scoped_url);
  ZQ_RELEASE(open_panel);
}

void HK_Graphic_Bundle_Loader::HK_open_bundle_for_selector_window(ZQ_Root *selector, ZQ_Root *window) {
  graphic_selector = selector;
  if (!open_panel) {
    open_panel = static_cast<KOT_Open_Panel *>((new KOT_Open_Panel)->KOF_init());
    open_panel->set_KOT_completion_target(this);
    open_panel->set_KOT_completion_action(ZQ_SEL("HK_bundle_panel_ended:"));
    ZQ_Ref<KOF_String> title(KOF_new_string("Open Graphic Bundle"));
    open_panel->set_KOT_title(title.get());
    if (open_panel->fields.message) open_panel->fields.message->KOF_set_from_utf8("Open Graphic Bundle");
    open_panel->set_KOT_allows_multiple_selection(0);
    open_panel->set_KOT_can_choose_files(1);
    open_panel->set_KOT_can_choose_folders(0);
    // A bundle is a folder, yet folders cannot be chosen here; with packages not treated as
    // folders it can be picked like a single file.
    open_panel->set_KOT_treats_packages_as_folders(0);
  }
  open_panel->set_KOT_allowed_file_type(get_HK_bundle_file_type());
  ZQ_Ref<KOF_String> stored(graphic_bundle_stored<KOF_String>(get_HK_bundle_path_key()));
  if (stored && stored->length) open_panel->set_KOT_directory(stored.get());
  open_panel->KOT_run_open_panel_for_window(window);
}

void HK_Graphic_Bundle_Loader::HK_bundle_panel_ended(ZQ_Root *sender) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(sender);
  auto *selector = dynamic_cast<HK_Graphic_Selector_Base *>(graphic_selector);
  if (!panel || panel->get_KOT_result_code() == 0) {
    if (selector) selector->HK_bundle_load_cancelled();
    graphic_selector = nullptr;
    return;
  }
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  if (chosen && chosen->length > 0) {
    ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(chosen->KOF_string_list_element_at_index(0))));
    ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
    panel->KOT_bookmark_data_of_chosen_at(bookmark.get(), 0);
    HK_load_bundle_at_path_bookmark_data(path.get(), bookmark.get());
  }
  // bundle_class changes only when the load succeeds, so after a refused bundle the selector is
  // given the class held before, or null.
  if (selector) selector->HK_bundle_did_load_class(bundle_class);
}

void HK_Graphic_Bundle_Loader::HK_load_bundle_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data) {
  const std::string bundle = path ? KOF_text(path) : std::string();
  const std::string code = ZQP_plugin_code_path(bundle, k_graphic_bundle_extension);
  // Without a code path the stored keys and the class held stay as they are, unlike after a failed
  // load.
  if (code.empty()) return;
  const ZQP_Plugin_Code loaded = ZQP_load_plugin_code(bundle, code, "graphic bundle");
  std::string error = loaded.error;
  ZQ_Class *principal = nullptr;
  // Code that did not load has no symbols to ask for, so the whole block is skipped, its log line
  // included.
  if (error.empty()) {
    using Principal_Name = const char *(*)();
    auto name_of = reinterpret_cast<Principal_Name>(ZQP_plugin_symbol(loaded.handle, HK_GRAPHIC_BUNDLE_PRINCIPAL_SYMBOL));
    const char *name = name_of ? name_of() : nullptr;
    principal = name ? KOF_class_from_name(name) : nullptr;
    // The reason, written into the (still empty) error text.
    if (!name_of)
      error.append("it exports no ").append(HK_GRAPHIC_BUNDLE_PRINCIPAL_SYMBOL);
    else if (!principal)
      error.append("its principal class ").append(name ? name : "(none)").append(" is not known");
    else if (!principal->KOF_is_subclass_of_class(HK_Graphic_Master::KOF_class_record()))
      error.append("its principal class ").append(name).append(" is no graphic master");
    if (!error.empty()) ZQP_system_log(("graphic bundle " + bundle + " not loaded: " + error).c_str());
  }
  if (!error.empty()) {
    graphic_bundle_forget_location();
    return;
  }
  // Stored only after the checks above have passed, so a later restore starts from a bundle that
  // has loaded before.
  if (KOF_Preferences *defaults = graphic_bundle_defaults()) {
    defaults->KOF_set_string_for_key(path, get_HK_bundle_path_key());
    // HK_restore_bundle needs both keys. A load without a bookmark therefore stores empty data, so
    // that the bundle can still be restored by its path.
    ZQ_Ref<KOF_Bytes> empty;
    if (!bookmark_data) empty = ZQ_Ref<KOF_Bytes>((new KOF_Bytes)->KOF_init());
    defaults->KOF_set_object_for_key(bookmark_data ? bookmark_data : empty.get(), get_HK_bundle_bookmark_key());
    defaults->KOF_synchronize();
  }
  bundle_class = principal;
}

void HK_Graphic_Bundle_Loader::HK_restore_bundle() {
  if (scoped_url) {
    scoped_url->KOI_stop_accessing_security_scoped_resource();
    ZQ_RELEASE(scoped_url);
  }
  // These references keep path and bookmark alive while the load may remove both keys from the
  // defaults.
  ZQ_Ref<KOF_String> path(graphic_bundle_stored<KOF_String>(get_HK_bundle_path_key()));
  ZQ_Ref<KOF_Bytes> bookmark(graphic_bundle_stored<KOF_Bytes>(get_HK_bundle_bookmark_key()));
  if (!path || !bookmark) return;
  // Access has to start before the load reads the bundle. If the bookmark gives no URL, the stored
  // path alone is tried.
  if (KOI_URL *url = KOI_URL::KOI_url_by_resolving_bookmark_data(bookmark.get())) {
    scoped_url = url;
    url->KOI_start_accessing_security_scoped_resource();
  }
  HK_load_bundle_at_path_bookmark_data(path.get(), bookmark.get());
}

void HK_Graphic_Bundle_Loader::HK_install_bundle_class_names(KOF_Pointer_Array *classes, KOF_String_List *names) {
  if (!is_permanent || !classes) return;
  ZQ_Class *dynamic = HK_Dynamic::KOF_class_record();
  // The length stands for "not found". In a table of 8 classes with HK_Dynamic at 2 and 5, slot
  // becomes 2; with none it stays 8 and the table is left alone.
  uint32_t slot = classes->length;
  for (uint32_t i = 0; i < classes->length; ++i)
    if (classes->elements[i] == dynamic) {
      slot = i;
      break;
    }
  if (slot == classes->length) return;
  // Restoring loads code, so it waits until the table is known to have a slot for the class.
  if (!bundle_class) HK_restore_bundle();
  if (!bundle_class) return;
  classes->elements[slot] = bundle_class;
  // The name list runs parallel to the table; when it is too short, the class is still replaced
  // and the names stay.
  if (names && slot < names->length) {
    ZQ_Ref<KOF_String> name(KOF_new_string(bundle_class->name));
    names->KOF_string_list_replace_element_at_index_with(slot, name.get());
  }
}

void HK_Graphic_Bundle_Loader::HK_store_is_permanent(uint8_t flag) {
  // The flag counts from now on even without defaults to store it in; set_HK_is_permanent changes
  // only this field.
  is_permanent = flag;
  if (KOF_Preferences *defaults = graphic_bundle_defaults()) {
    defaults->KOF_set_bool_for_key(flag, get_HK_bundle_permanent_key());
    defaults->KOF_synchronize();
  }
}

extern "C" void HK_graphic_bundle_loader_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Graphic_Bundle_Loader::get_HK_bundle_file_type();
  HK_Graphic_Bundle_Loader::get_HK_bundle_path_key();
  HK_Graphic_Bundle_Loader::get_HK_bundle_bookmark_key();
  HK_Graphic_Bundle_Loader::get_HK_bundle_permanent_key();
}
