#include "toolkit/documents/kot_application_delegate.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/window/zqp_undo.h"
#include "platform/ui/window/zqp_window.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<int32_t> delegate_application_setting{0};

// A modal run ends by a stop, by its window closing, or when the run loop has
// nothing left that could end it; this only bounds a run whose timers keep it
// alive but that nobody stops (a week of the layer's clock).
constexpr double k_modal_run_limit = 7 * 24 * 3600.0;

KOT_Document_Manager *delegate_manager_of(KOT_User_Facility *facility) {
  return facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
}

}  // namespace

// The application's callbacks keep the platform's names, which the naming
// rule does not cover: they are listed by hand.
static const ZQ_Method_Entry kot_application_delegate_methods[] = {
    ZQ_METHOD("applicationWillFinishLaunching:", &KOT_Application_Delegate::applicationWillFinishLaunching),
    ZQ_METHOD("application:openFile:", &KOT_Application_Delegate::application_openFile),
    ZQ_METHOD("applicationDidFinishLaunching:", &KOT_Application_Delegate::applicationDidFinishLaunching),
    ZQ_METHOD("applicationDidBecomeActive:", &KOT_Application_Delegate::applicationDidBecomeActive),
    ZQ_METHOD("applicationShouldHandleReopen:hasVisibleWindows:",
              &KOT_Application_Delegate::applicationShouldHandleReopen_hasVisibleWindows),
    ZQ_METHOD("applicationShouldTerminate:", &KOT_Application_Delegate::applicationShouldTerminate),
    ZQ_METHOD("applicationWillTerminate:", &KOT_Application_Delegate::applicationWillTerminate),
};

ZQ_DEFINE_CLASS(KOT_Application_Delegate, ZQ_Root, kot_application_delegate_methods, {})
namespace {
// Platform-style name outside the naming rule.
const ZQ_Method_Entry kot_application_helper_methods[] = {
    ZQ_METHOD("targetForAction:", &KOT_Application_Helper::targetForAction)};
}  // namespace
ZQ_DEFINE_CLASS(KOT_Application_Helper, ZQ_Root, kot_application_helper_methods, {})
ZQ_DEFINE_CLASS(KOT_Application_Hooks, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_URL_Bookmark_Resolver, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(KOT_Undo_Helper, ZQ_Root, {}, {})

extern "C" void KOT_application_delegate_class_setup(int32_t) {}

// ---------------------------------------------------------------------------
// KOT_Application_Delegate

KOT_Application_Delegate *KOT_Application_Delegate::KOF_init() {
  ZQ_Root::KOF_init();
  user_facility = nullptr;
  spare = second_spare = inspector_menu_item = edit_part = nullptr;
  launched = 0;
  return this;
}

KOT_Application_Delegate *KOT_Application_Delegate::KOT_init_with_user_facility(KOT_User_Facility *facility) {
  KOF_init();
  user_facility = facility;
  return this;
}

KOT_Application_Delegate::~KOT_Application_Delegate() { ZQ_RELEASE(shared_inspector); }

void KOT_Application_Delegate::KOT_clear_inspector_menu_target() {
  ZQ_Root *target = kot_loose_object(inspector_menu_item, "get_KOI_target");
  kot_loose_void(target, "KOI_empty");
}

KOT_Inspector_Controller_Interface *KOT_Application_Delegate::KOT_shared_inspector() {
  if (shared_inspector) return shared_inspector;
  ZQ_Class *cls = KOT_Inspector_Controller_Interface::get_KOT_implementation_class();
  auto *made = dynamic_cast<KOT_Inspector_Controller_Interface *>(cls ? cls->KOF_alloc() : nullptr);
  if (!made) return nullptr;
  shared_inspector = made->KOT_init_with_user_facility_index(user_facility, 0);
  shared_inspector->KOT_load_inspector_kind_holder(3, nullptr);
  // The inspector remembers its visibility under its own key (index 0);
  // the older key is read while that one was never written.
  ZQ_Ref<KOF_String> key(KOF_new_string("KOT_shared_inspector_0_visible"));
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  if (preferences && !preferences->KOF_object_for_key(key.get())) {
    key = ZQ_Ref<KOF_String>(KOF_new_string("KOT_shared_inspector_is_visible"));
  }
  if (preferences && preferences->KOF_bool_for_key(key.get())) shared_inspector->KOT_show_inspector();
  return shared_inspector;
}

void KOT_Application_Delegate::KOTN_run_open_panel(ZQ_Root *) {
  ZQ_Root *manager = user_facility ? user_facility->get_KOT_document_manager() : nullptr;
  kot_loose_with_object(manager, "KOTN_run_open_panel:", this);
}

void KOT_Application_Delegate::KOTN_save_all_documents(ZQ_Root *sender) {
  if (KOT_Document_Manager *manager = delegate_manager_of(user_facility)) manager->KOTN_save_all_documents(sender);
}

ZQ_Root *KOT_Application_Delegate::KOT_obsolete_action(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_obsolete_action:"), this, KOF_note("OBSOLETE"));
  return nullptr;
}

ZQ_Root *KOT_Application_Delegate::KOT_retired_query(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_retired_query:"), this, KOF_note("OBSOLETE"));
  return nullptr;
}

void KOT_Application_Delegate::launch_once(ZQ_Root *application) {
  if (launched) return;
  launched = 1;
  if (application) application->KOF_perform_selector(ZQ_SEL("KOT_did_finish_launching"));
}

uint8_t KOT_Application_Delegate::application_openFile(ZQ_Root *application, KOF_String *path) {
  KOT_Document_Manager *manager = delegate_manager_of(user_facility);
  if (!manager) return 0;
  const uint8_t opened = manager->KOTN_open_path(path);
  // The first file of a launch runs the launch hook before it is answered.
  launch_once(application);
  return opened;
}

void KOT_Application_Delegate::applicationDidFinishLaunching(ZQ_Root *notification) {
  ZQ_Root *application = kot_loose_object(notification, "get_KOT_object");
  launch_once(application ? application : notification);
}

void KOT_Application_Delegate::applicationDidBecomeActive(ZQ_Root *) {
  KOT_Document_Manager *manager = delegate_manager_of(user_facility);
  if (!manager) return;
  for (uint32_t i = 0; i < manager->get_KOTN_document_count(); ++i) {
    auto *document = static_cast<KOT_Document *>(manager->get_KOTN_documents()->elements[i]);
    auto *window = document ? dynamic_cast<KOI_Window *>(document->get_KOTN_window()) : nullptr;
    if (!window || kot_loose_number(window, "get_KOI_is_miniaturized", 0)) continue;
    window->KOI_order_front();
    document->KOT_update_panel_placements();
  }
}

uint8_t KOT_Application_Delegate::applicationShouldHandleReopen_hasVisibleWindows(ZQ_Root *, uint8_t) {
  KOT_Document_Manager *manager = delegate_manager_of(user_facility);
  if (manager && manager->get_KOTN_document_count() == 0) manager->KOTN_open_standard_document();
  return 1;
}

uint32_t KOT_Application_Delegate::applicationShouldTerminate(ZQ_Root *) {
  if (!user_facility) return KOT_TERMINATE_NOW;
  // The inspector lets go of its editors first: the review closes the
  // documents, and with them the editors the inspector shows (the page's
  // view editor, say), which the inspector does not hold. A quit the user
  // cancels leaves the inspector closed.
  if (shared_inspector) shared_inspector->KOT_close_inspector();
  KOT_Document_Manager *manager = delegate_manager_of(user_facility);
  if (manager && !manager->KOTN_review_unsaved_documents()) return KOT_TERMINATE_CANCEL;
  ZQ_Root *companion = user_facility->get_KOT_application_companion();
  ZQ_Root *edit = kot_loose_object(companion, "get_KOT_application_edit_object");
  if (kot_loose_number(edit, "get_KOT_is_logged_in", 0)) kot_loose_void(edit, "KOT_logout");
  return KOT_TERMINATE_NOW;
}

// ---------------------------------------------------------------------------
// KOT_Application_Helper

KOT_Application_Helper *KOT_Application_Helper::get_KOT_shared_application_helper() {
  static KOT_Application_Helper *const shared = static_cast<KOT_Application_Helper *>((new KOT_Application_Helper)->KOF_init());
  return shared;
}

int32_t KOT_Application_Helper::get_KOT_application_setting() { return delegate_application_setting.load(); }
void KOT_Application_Helper::set_KOT_application_setting(int32_t value) { delegate_application_setting.store(value); }

void KOT_Application_Helper::KOT_did_finish_launching() {
  if (application) application->KOF_perform_selector(ZQ_SEL("KOT_did_finish_launching"));
}

ZQ_Root *KOT_Application_Helper::get_KOT_key_window() {
  static const ZQ_Selector key = ZQ_SEL("get_KOT_key_window");
  if (application && application->KOF_responds_to_selector(key)) return kot_loose_object(application, "get_KOT_key_window");
  return KOT_Platform_Window::KOT_window_of_platform_window(ZQP_Window_List::shared().key_window());
}

uint8_t KOT_Application_Helper::KOT_validate_menu_item_for_action(ZQ_Root *item, ZQ_Selector action) {
  static const ZQ_Selector validate = ZQ_SEL("validateMenuItem:");
  ZQ_Root *target = KOT_target_for_action_from(action, item);
  if (!target || !target->KOF_responds_to_selector(validate)) return 0;
  void *args[] = {&item};
  uint8_t answer = 0;
  if (!target->KOF_perform_selector_with_arguments(validate, "C@", args, &answer)) return 0;
  return answer ? 1 : 0;
}
ZQ_Root *KOT_Application_Helper::get_KOT_main_menu() { return kot_loose_object(application, "get_KOT_main_menu"); }

ZQ_Root *KOT_Application_Helper::KOT_target_for_action_from(ZQ_Selector action, ZQ_Root *) {
  if (!action) return nullptr;
  auto answers = [&](ZQ_Root *object) { return object && object->KOF_responds_to_selector(action); };
  ZQ_Root *window = get_KOT_key_window();
  if (auto *platform_window = dynamic_cast<KOI_Window *>(window)) {
    // Bounded walk: a responder chain that loops back must not hang us.
    ZQ_Root *responder = platform_window->get_KOI_first_responder();
    for (int steps = 0; responder && steps < 256; ++steps) {
      if (answers(responder)) return responder;
      responder = kot_loose_object(responder, "get_KOI_next_responder");
    }
  }
  for (ZQ_Root *candidate : {window, kot_loose_object(window, "get_KOI_delegate"), application,
                             kot_loose_object(application, "get_KOI_delegate")})
    if (answers(candidate)) return candidate;
  return nullptr;
}

void KOT_Application_Helper::KOT_activate_ignoring_other_apps(uint8_t flag) {
  static const ZQ_Selector own = ZQ_SEL("KOT_activate_ignoring_other_apps:");
  if (application && application != this && application->KOF_responds_to_selector(own)) {
    void *args[] = {&flag};
    application->KOF_perform_selector_with_arguments(own, "vC", args, nullptr);
    return;
  }
  if (auto *window = dynamic_cast<KOI_Window *>(get_KOT_key_window())) window->KOI_make_key_and_order_front();
}

int32_t KOT_Application_Helper::KOT_run_modal_for_window(ZQ_Root *window) {
  auto *platform_window = dynamic_cast<KOI_Window *>(window);
  if (!platform_window) return KOT_MODAL_RESPONSE_ABORT;
  ZQ_Root *outer = modal_window;
  const uint32_t depth = ++modal_depth;
  modal_window = window;
  platform_window->KOI_make_key_and_order_front();
  const bool stopped = ZQP_run_modal_until(
      [&] { return stopped_depth >= depth || !platform_window->get_KOI_is_visible(); }, k_modal_run_limit);
  const bool by_stop = stopped && stopped_depth >= depth;
  stopped_depth = depth - 1;
  modal_depth = depth - 1;
  modal_window = outer;
  return by_stop ? KOT_MODAL_RESPONSE_STOP : KOT_MODAL_RESPONSE_ABORT;
}

void KOT_Application_Helper::KOT_stop_modal() {
  if (modal_depth > stopped_depth) stopped_depth = modal_depth;
}

// ---------------------------------------------------------------------------
// KOT_URL_Bookmark_Resolver and KOT_Undo_Helper

ZQ_Class *KOT_URL_Bookmark_Resolver::get_KOT_platform_class() { return KOI_URL::KOF_class_record(); }

KOI_URL *KOT_URL_Bookmark_Resolver::KOI_url_with_string(KOF_String *text) { return KOI_URL::KOI_url_with_string(text); }

KOI_URL *KOT_URL_Bookmark_Resolver::KOI_file_url_with_path_is_directory(KOF_String *path, uint8_t directory) {
  return KOI_URL::KOI_file_url_with_path_is_directory(path, directory);
}

KOI_URL *KOT_URL_Bookmark_Resolver::KOI_url_by_resolving_bookmark_data(KOF_Bytes *bytes) {
  return KOI_URL::KOI_url_by_resolving_bookmark_data(bytes);
}

ZQ_Class *KOT_Undo_Helper::get_KOT_platform_class() { return KOT_Undo_Manager::KOF_class_record(); }

ZQ_DEFINE_CLASS(KOT_Undo_Manager, KOT_Undo_Helper, {}, {})

KOT_Undo_Manager *KOT_Undo_Manager::KOF_init() {
  KOT_Undo_Helper::KOF_init();
  delete manager;
  manager = new ZQP_Undo_Manager;
  return this;
}

KOT_Undo_Manager::~KOT_Undo_Manager() { delete manager; }

void KOT_Undo_Manager::KOT_set_action_name(KOF_String *name) {
  if (manager) manager->set_action_name(name ? KOF_text(name) : std::string());
}

namespace {

ZQ_Root *undo_manager_title(const std::string &text) {
  auto *title = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init());
  title->KOF_set_from_utf8(text);
  title->KOF_autorelease();
  return title;
}

}  // namespace

ZQ_Root *KOT_Undo_Manager::KOT_undo_menu_item_title() {
  return manager ? undo_manager_title(manager->undo_menu_item_title()) : nullptr;
}

ZQ_Root *KOT_Undo_Manager::KOT_redo_menu_item_title() {
  return manager ? undo_manager_title(manager->redo_menu_item_title()) : nullptr;
}

void KOT_Undo_Manager::KOT_adopt_platform_manager(ZQP_Undo_Manager *adopted) {
  if (adopted == manager) return;
  delete manager;
  manager = adopted;
}

ZQ_Root *KOT_Undo_Manager::KOT_undo_action_name() {
  return undo_manager_title(manager ? manager->undo_action_name() : std::string());
}

ZQ_Root *KOT_Undo_Manager::KOT_redo_action_name() {
  return undo_manager_title(manager ? manager->redo_action_name() : std::string());
}

uint8_t KOT_Undo_Manager::KOT_can_undo() { return manager && manager->can_undo(); }

uint8_t KOT_Undo_Manager::KOT_can_redo() { return manager && manager->can_redo(); }

void KOT_Undo_Manager::KOT_begin_undo_group() {
  if (manager) manager->register_group();
}

uint8_t KOT_Undo_Manager::KOT_undo() { return manager && manager->undo(); }

uint8_t KOT_Undo_Manager::KOT_redo() { return manager && manager->redo(); }

KOT_Inspector_Controller_Interface *KOT_Application_Delegate::KOT_show_shared_inspector() {
  KOT_Inspector_Controller_Interface *inspector = KOT_shared_inspector();
  if (inspector) inspector->KOT_show_inspector();
  return inspector;
}
