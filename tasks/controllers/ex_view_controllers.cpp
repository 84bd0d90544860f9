/*
 * Implements the shared behaviour of task and tool controllers: loading a task's interface, and
 * running a tool's panel as a sheet. A tool starts in EX_forward_for_window, which prepares the
 * manager, refreshes the fields and begins the sheet; Done, Cancel and Help then all leave through
 * end_sheet. EX_sheet_did_end passes the end on to the manager, with the help flag still telling
 * how the tool was left. Managers are reached by selector name and are not retained, so whoever
 * sets one must clear it before it goes away.
 */
#include "tasks/controllers/ex_view_controllers.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/internal/ex_text.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_layout_reader.h"

#include <mutex>

namespace {

// The bundle the chart tasks' interface files come from.
constexpr char k_ex_view_controllers_bundle[] = "Quorvel_Chart_Tasks";

// Sends an operation without arguments to a manager, when there is one.
void ex_view_controllers_tell(ZQ_Root *receiver, const char *selector) {
  if (receiver) receiver->KOF_perform_selector(KOF_selector_from_name(selector));
}

}  // namespace

void EX_register_tool_window_class() {
  static std::once_flag once;
  // Both controller families call this from their setup, so the registration has to tolerate
  // repeated calls.
  std::call_once(once, [] { KOT_register_layout_window_class(EX_Tool_Window::KOF_class_record()); });
}

// ---------------------------------------------------------------------------
// Managed view controller.

namespace {
const ZQ_Method_Entry k_ex_managed_view_controller_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Managed_View_Controller::awakeFromNib),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Managed_View_Controller, ZQ_Root, k_ex_managed_view_controller_methods, {})

EX_Managed_View_Controller *EX_Managed_View_Controller::KOF_init() {
  ZQ_Root::KOF_init();
  manager_object = nullptr;
  return this;
}

void EX_Managed_View_Controller::awakeFromNib() {}

ZQ_Root *EX_Managed_View_Controller::EX_manager() { return manager_object; }

void EX_Managed_View_Controller::setEX_manager(ZQ_Root *manager) { manager_object = manager; }

EX_Managed_View_Controller::~EX_Managed_View_Controller() = default;

void EX_forget_managed_controller(ZQ_Root *controller, ZQ_Root *manager) {
  if (!controller) return;
  // The back pointer is cleared only if it still names this manager, so a controller since given
  // to another one keeps its new link. The release below happens either way, and also for objects
  // that are not managed controllers.
  if (auto *managed = dynamic_cast<EX_Managed_View_Controller *>(controller))
    if (managed->EX_manager() == manager) managed->setEX_manager(nullptr);
  controller->KOF_release();
}

// ---------------------------------------------------------------------------
// Task view controller.

namespace {

const ZQ_Method_Entry k_ex_task_view_controller_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Task_View_Controller::awakeFromNib),
};

// The base class's identity texts, built once on first use of a class
// operation or init.
struct EX_Task_Identity {
  KOF_String *task_key, *help_file_name, *selection_image_name, *display_title;
};
const EX_Task_Identity &ex_task_identity() {
  static const EX_Task_Identity identity = {EX_data_key("EX_Task"), EX_data_key("EX_task_help"),
                                            EX_data_key("not_assigned"), EX_data_key("Task")};
  return identity;
}

EX_Task_View_Controller *ex_shared_task_view_controller;

}  // namespace

ZQ_DEFINE_CLASS(EX_Task_View_Controller, ZQ_Root, k_ex_task_view_controller_methods, {})

KOF_String *EX_Task_View_Controller::EX_task_key() { return ex_task_identity().task_key; }
KOF_String *EX_Task_View_Controller::EX_help_file_name() { return ex_task_identity().help_file_name; }
KOF_String *EX_Task_View_Controller::EX_selection_image_name() { return ex_task_identity().selection_image_name; }
KOF_String *EX_Task_View_Controller::EX_display_title() { return ex_task_identity().display_title; }

EX_Task_View_Controller *EX_Task_View_Controller::EX_shared() {
  // Creation on first use has no lock and relies on calls staying on the main thread. Nothing here
  // releases the instance.
  if (!ex_shared_task_view_controller)
    ex_shared_task_view_controller =
        (new EX_Task_View_Controller)->EX_init_with_nib_utf8_name("EX_Task_View_Controller");
  return ex_shared_task_view_controller;
}

EX_Task_View_Controller *EX_Task_View_Controller::KOF_init() {
  ex_task_identity();
  ZQ_Root::KOF_init();
  EX_did_initialize = 0;
  EX_main_view = nullptr;
  // This starting size lasts until awakeFromNib measures the main view; it stays in force when no
  // interface file gets loaded.
  EX_minimum_content_length = {100, 100};
  EX_user_interface_manager = nullptr;
  return this;
}

EX_Task_View_Controller *EX_Task_View_Controller::EX_init_with_nib_utf8_name(const char *name) {
  if (!KOF_init()) return nullptr;
  // The window class must be known before the load below, because the interface file may contain a
  // tool panel.
  EX_register_tool_window_class();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string(k_ex_view_controllers_bundle));
  // A missing facility or loader is not reported: the controller is still returned, with its main
  // view null, so callers must check the view rather than the result.
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  if (loader) loader->KOT_load_nib_named_characters_owner(name, this);
  return this;
}

void EX_Task_View_Controller::awakeFromNib() {
  if (!EX_main_view) {
    EX_minimum_content_length = {0, 0};
    return;
  }
  const KOT_Rectangle frame = EX_main_view->get_KOI_frame();
  // The size is the difference of the corners, so the view's position does not matter: corners
  // (10, 20) and (410, 320) give 400 x 300.
  EX_minimum_content_length = {static_cast<float>(frame.maximum.x - frame.minimum.x),
                               static_cast<float>(frame.maximum.y - frame.minimum.y)};
}

void EX_Task_View_Controller::EX_initialize_main_interface() {}
void EX_Task_View_Controller::EX_start_loading() {}
void EX_Task_View_Controller::EX_finished_loading() {}
void EX_Task_View_Controller::EX_start_unloading() {}
void EX_Task_View_Controller::EX_finished_unloading() {}
void EX_Task_View_Controller::EX_window_did_resize() {}
void EX_Task_View_Controller::EX_prepare_for_modal_session() {}
void EX_Task_View_Controller::EX_dereference_project() {}

void EX_Task_View_Controller::EX_did_end_tool() {
  ex_view_controllers_tell(EX_user_interface_manager, "EX_did_end_tool");
}

void EX_Task_View_Controller::EX_close_preferences(ZQ_Root *) { ZQP_system_log("OBSOLETE close preferences"); }

void EX_Task_View_Controller::set_EX_main_view(KOI_View *view) { ZQ_assign_retained(EX_main_view, view); }

EX_Task_View_Controller::~EX_Task_View_Controller() { ZQ_RELEASE(EX_main_view); }

KOF_String *EX_task_class_text(ZQ_Class *cls, const char *selector) {
  if (!cls) return nullptr;
  const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(KOF_selector_from_name(selector));
  // The invocation below stores an object pointer into `result` and supplies no arguments, so an
  // operation with another result type or with parameters has to be turned away first.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(nullptr, nullptr, &result);
  // An object result need not be a text, hence the class check before the static cast; other
  // objects and null both give nullptr.
  return result && result->KOF_is_kind_of_class(KOF_String::KOF_class_record()) ? static_cast<KOF_String *>(result)
                                                                                : nullptr;
}

// ---------------------------------------------------------------------------
// Tool view controller.

ZQ_DEFINE_CLASS(EX_Tool_View_Controller, EX_Managed_View_Controller, {}, {})

KOF_String *EX_Tool_View_Controller::EX_tool_manual_chapter_path() {
  static KOF_String *path = EX_data_key("Mac/Tools/Introduction/index.html");
  return path;
}

EX_Tool_View_Controller *EX_Tool_View_Controller::KOF_init() {
  EX_Managed_View_Controller::KOF_init();
  EX_register_tool_window_class();
  EX_does_show_tool_help = 0;
  return this;
}

void EX_Tool_View_Controller::EX_initialize() {}

// Since opening and cancelling both come through here, a help request from an earlier use cannot
// linger. An override that skips this base version loses that reset.
void EX_Tool_View_Controller::EX_update_fields() { EX_does_show_tool_help = 0; }

void EX_Tool_View_Controller::EX_start_loading() {
  EX_update_fields();
  // A panel that already has a first responder keeps it, so a field chosen beforehand is not
  // deselected.
  if (EX_main_window && !EX_main_window->get_KOI_first_responder()) EX_main_window->KOI_update_to_first_responder(nullptr);
}

void EX_Tool_View_Controller::EX_forward_for_window(KOI_Window *window) {
  // Stored first because end_sheet needs this window to close the sheet later.
  EX_master_window = window;
  ex_view_controllers_tell(EX_manager(), "EX_prepare_for_modal_session");
  // The fields are filled before the sheet begins, so the panel appears with current values.
  EX_start_loading();
  if (window && EX_main_window)
    window->KOI_begin_sheet_target_action_context(EX_main_window, this, ZQ_SEL("EX_sheet_did_end:"), nullptr);
}

void EX_Tool_View_Controller::EX_did_end_tool() { ex_view_controllers_tell(EX_manager(), "EX_did_end_tool"); }

// The answer is ignored, so Done and Cancel look the same to the manager; only
// EX_does_show_tool_help sets Help apart.
void EX_Tool_View_Controller::EX_sheet_did_end(KOT_Answer_Callback *) { EX_did_end_tool(); }

void EX_Tool_View_Controller::end_editing() {
  if (!EX_main_window) return;
  // Any result other than 1 means the window did not take the first responder over, and editing is
  // then ended by force.
  if (EX_main_window->KOI_update_to_first_responder(nullptr) != 1) EX_main_window->KOI_end_editing_for(nullptr);
}

void EX_Tool_View_Controller::end_sheet() {
  if (EX_master_window && EX_main_window) EX_master_window->KOI_end_sheet(EX_main_window);
}

void EX_Tool_View_Controller::EX_done(ZQ_Root *) {
  // Editing ends while the sheet is still up, so a value being typed is committed before the tool
  // is reported as ended.
  end_editing();
  end_sheet();
}

void EX_Tool_View_Controller::EX_cancel(ZQ_Root *) {
  // end_editing is left out on purpose of the cancel path: it would commit the field being edited.
  // The refresh also clears the help flag.
  EX_revert(nullptr);
  end_sheet();
}

void EX_Tool_View_Controller::EX_revert(ZQ_Root *) { EX_update_fields(); }

void EX_Tool_View_Controller::EX_show_help(ZQ_Root *) {
  // Set before EX_done, which does not go through EX_update_fields, so the flag is still 1 when
  // the sheet ends.
  EX_does_show_tool_help = 1;
  EX_done(nullptr);
}

void EX_Tool_View_Controller::KOI_cancel_operation(ZQ_Root *) { EX_cancel(nullptr); }

void EX_Tool_View_Controller::setEX_main_window(KOI_Window *window) {
  ZQ_assign_retained(EX_main_window, window);
  // A delegate that is already set, for instance by the interface file, is left in place.
  if (EX_main_window && !EX_main_window->get_KOI_delegate()) EX_main_window->KOI_update_to_delegate(this);
}

EX_Tool_View_Controller::~EX_Tool_View_Controller() {
  // The release below drops only this tool's reference, and the window may live on; clearing the
  // delegate first keeps it from pointing at a destroyed tool. A delegate that is some other
  // object is not touched.
  if (EX_main_window && EX_main_window->get_KOI_delegate() == this) EX_main_window->KOI_update_to_delegate(nullptr);
  ZQ_RELEASE(EX_main_window);
}

// ---------------------------------------------------------------------------
// Tool window.

ZQ_DEFINE_CLASS(EX_Tool_Window, KOI_Window, {}, {})

EX_Tool_Window *EX_Tool_Window::KOF_init() {
  KOI_Window::KOF_init();
  return this;
}

void EX_Tool_Window::KOI_cancel_operation(ZQ_Root *) {
  ZQ_Root *delegate = get_KOI_delegate();
  const ZQ_Selector cancel = ZQ_SEL("EX_cancel:");
  // The delegate can be any object, so its class is asked first; without EX_cancel: the key press
  // does nothing here. The window passes itself as the sender.
  if (delegate && delegate->get_KOF_class()->KOF_instances_respond_to_selector(cancel))
    delegate->KOF_perform_selector_with_object(cancel, this);
}
