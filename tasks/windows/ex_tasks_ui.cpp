/*
 * Runs the chart tasks window: a base controller swaps task pages inside one window and keeps each
 * page's view size in the user defaults, and a chart controller adds the project, the tool panes,
 * the manuals, printing and the toolbar. Control enters through EX_forward_current_controller,
 * which loads the interface once and then shows the current page or, failing that, the default
 * one. The window reports its events by two roads, selectors sent to its delegate and
 * notifications posted to the center, and the controllers listen on both. Toolbar items reach the
 * chart controller by selector name, so a name in the item table works only if the controller
 * answers it.
 */
#include "tasks/windows/ex_tasks_ui.h"

#include "engine/documents/hk_graphic_view.h"
#include "engine/render/hk_view_drawing_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "platform/ui/app/zqp_application_main.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "platform/ui/toolbar/zqp_toolbar.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/project/ex_project.h"
#include "tasks/windows/ex_data_tools.h"
#include "tasks/windows/ex_tasks_geometry.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/documents/kot_printing.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "platform/ui/window/zqp_window.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr char k_ex_tasks_ui_bundle[] = "Quorvel_Chart_Tasks";
constexpr char k_ex_tasks_ui_view_size_entry[] = "main_view_size";

// Null when there are no standard preferences; callers test for it and then neither read nor
// write.
KOF_User_Defaults *ex_tasks_ui_defaults() {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  return preferences ? preferences->get_KOF_defaults() : nullptr;
}

// The standard preferences' key text of a task class.
std::string ex_tasks_ui_task_key(ZQ_Class *task_class) {
  // An empty text stands for a class that names no key. Both saved_view_size and save_view_size
  // take it as a sign to leave the defaults alone, so sizes of such classes are never mixed under
  // one empty key.
  KOF_String *key = EX_task_class_text(task_class, "EX_task_key");
  return key ? KOF_text(key) : std::string();
}

// Sends an operation without arguments when the receiver answers it.
void ex_tasks_ui_send(ZQ_Root *receiver, const char *selector) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  // A null receiver and a selector the class does not answer are both passed over without a word,
  // so the window handlers can send to whatever object a page gives as its selector manager.
  if (receiver && receiver->get_KOF_class()->KOF_instances_respond_to_selector(sel)) receiver->KOF_perform_selector(sel);
}

KOT_Rectangle ex_tasks_ui_screen_frame() {
  KOI_Screen *screen = KOI_Screen::KOI_main_screen();
  // Without a main screen a fixed rectangle of 1440 by 900 points stands in, so that centring and
  // constraining a frame still have numbers to work with.
  return screen ? screen->get_KOI_visible_frame() : KOT_Rectangle{{0, 0}, {1440, 900}};
}

double ex_tasks_ui_width(KOT_Rectangle r) { return r.maximum.x - r.minimum.x; }
double ex_tasks_ui_height(KOT_Rectangle r) { return r.maximum.y - r.minimum.y; }

// The bundle loader of the chart tasks' interface files.
KOT_Bundle_Loader *ex_tasks_ui_loader() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string(k_ex_tasks_ui_bundle));
  return facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
}

// EX_Tasks_UI::KOF_init calls this, so the classes are known before EX_make_controllers loads an
// interface file that may name them. The once flag lets any number of controllers be made while
// the registration happens a single time in the process.
void ex_register_tasks_window_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    KOT_register_layout_window_class(EX_Tasks_Window::KOF_class_record());
    KOT_register_layout_view_class(KOT_Native_Progress_Indicator::KOF_class_record());
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// Tasks window controller base.

namespace {
// Makes the handlers reachable by selector: post_window_event asks the delegate's class whether it
// answers a name and drops the event if not. The last row gives windowWillEnterFullScreen a second
// name, so it can run twice for one change; it only sets a flag, and setting it twice gives the
// same state.
const ZQ_Method_Entry k_ex_tasks_ui_methods[] = {
    ZQ_METHOD("windowWillBeginSheet:", &EX_Tasks_UI::windowWillBeginSheet),
    ZQ_METHOD("windowDidResignKey:", &EX_Tasks_UI::windowDidResignKey),
    ZQ_METHOD("windowDidResignMain:", &EX_Tasks_UI::windowDidResignMain),
    ZQ_METHOD("windowWillStartLiveResize:", &EX_Tasks_UI::windowWillStartLiveResize),
    ZQ_METHOD("windowWillClose:", &EX_Tasks_UI::windowWillClose),
    ZQ_METHOD("windowWillMiniaturize:", &EX_Tasks_UI::windowWillMiniaturize),
    ZQ_METHOD("windowDidResize:", &EX_Tasks_UI::windowDidResize),
    ZQ_METHOD("windowDidEndLiveResize:", &EX_Tasks_UI::windowDidEndLiveResize),
    ZQ_METHOD("windowWillEnterFullScreen:", &EX_Tasks_UI::windowWillEnterFullScreen),
    ZQ_METHOD("windowDidExitFullScreen:", &EX_Tasks_UI::windowDidExitFullScreen),
    // The model window tells its delegate of full screen by these names.
    ZQ_METHOD("KOTN_window_will_enter_full_screen:", &EX_Tasks_UI::windowWillEnterFullScreen),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Tasks_UI, ZQ_Root, k_ex_tasks_ui_methods, {})

EX_Tasks_UI *EX_Tasks_UI::KOF_init() {
  ZQ_Root::KOF_init();
  ex_register_tasks_window_classes();
  EX_register_tool_window_class();
  return this;
}

// Runs its body once per controller. A subclass that loads an interface file does so first and
// calls this last, because the loading view and the progress indicator used here are fields that
// the file fills.
void EX_Tasks_UI::EX_make_controllers() {
  if (EX_did_make_controllers) return;
  EX_did_make_controllers = 1;
  // The loading view and the task's view take turns inside the insert view. This reference keeps
  // the loading view alive while it is out of the view tree, and did_retain_loading_view tells the
  // destructor that there is a reference to give back.
  if (EX_loading_task_view && !did_retain_loading_view) {
    EX_loading_task_view->KOF_retain();
    did_retain_loading_view = 1;
  }
  if (auto *spinner = dynamic_cast<KOI_Progress_Indicator *>(EX_loading_controller_progress_indicator))
    spinner->set_KOI_is_indeterminate(1);
}

// The current page goes before the default one, so a second call brings the window forward and
// does not return to the start page. With neither set, null equals the current page and the
// window, if there is one, is simply ordered front.
void EX_Tasks_UI::EX_forward_current_controller(ZQ_Root *) {
  EX_make_controllers();
  EX_update_to_controller(EX_current_controller ? EX_current_controller : EX_default_controller);
}

// A switch orders the window front by itself; the second branch does it for a page that is already
// showing, which EX_switch_to_new_controller would ignore.
void EX_Tasks_UI::EX_update_to_controller(EX_Task_View_Controller *controller) {
  if (controller != EX_current_controller) {
    EX_switch_to_new_controller(controller);
  } else if (EX_main_window) {
    EX_main_window->KOI_make_key_and_order_front();
  }
}

// Looks up the size entry in the dictionary stored under the task class's key. The first entry
// with that name decides: if its text cannot be read, the answer is 0 and no later entry is tried.
// The two outputs are written only when the result is 1, so a caller's defaults survive a failure.
uint8_t EX_Tasks_UI::saved_view_size(ZQ_Class *task_class, double *width, double *height) {
  KOF_User_Defaults *defaults = ex_tasks_ui_defaults();
  const std::string key = ex_tasks_ui_task_key(task_class);
  KOF_Defaults_Value dictionary;
  if (!defaults || key.empty() || !defaults->ZQ_value_for_key(key, dictionary) ||
      dictionary.kind != KOF_Defaults_Value::k_dictionary)
    return 0;
  for (const KOF_Defaults_Entry &entry : dictionary.entries) {
    if (entry.first != k_ex_tasks_ui_view_size_entry) continue;
    std::string text;
    return entry.second.as_text(text) && EX_size_from_text(text, width, height) ? 1 : 0;
  }
  return 0;
}

// The dictionary is stored as a whole, so the entries already there are read first and written
// back along with the size; storing the size alone would lose the task's other entries. A stored
// value that is no dictionary is replaced by one. For 640 by 480 the entry main_view_size becomes
// "{640, 480}".
void EX_Tasks_UI::save_view_size(ZQ_Class *task_class, double width, double height) {
  KOF_User_Defaults *defaults = ex_tasks_ui_defaults();
  const std::string key = ex_tasks_ui_task_key(task_class);
  if (!defaults || key.empty()) return;
  KOF_Defaults_Value dictionary;
  std::vector<KOF_Defaults_Entry> entries;
  if (defaults->ZQ_value_for_key(key, dictionary) && dictionary.kind == KOF_Defaults_Value::k_dictionary)
    entries = dictionary.entries;
  const KOF_Defaults_Value size = KOF_Defaults_Value::string(EX_text_from_size(width, height));
  bool replaced = false;
  for (KOF_Defaults_Entry &entry : entries)
    if (entry.first == k_ex_tasks_ui_view_size_entry) {
      entry.second = size;
      replaced = true;
    }
  if (!replaced) entries.push_back(KOF_Defaults_Entry{k_ex_tasks_ui_view_size_entry, size});
  defaults->ZQ_set_object_for_key(KOF_Defaults_Value::dictionary(std::move(entries)), key);
}

// The point carries a width in x and a height in y. Nothing is saved in full screen, since that
// size belongs to the screen and would replace the one the task has in an ordinary window.
void EX_Tasks_UI::save_current_size(KOT_Point size) {
  if (EX_is_full_screen || !EX_current_controller) return;
  save_view_size(EX_current_controller->get_KOF_class(), size.x, size.y);
}

// Changes pages in a fixed order: the old page is unloaded and its size saved, the new one becomes
// current, is set up if it never was, gets its size and loads, and then the window is resized and
// the view takes the place of the loading view. Null and the page already showing are ignored, so
// calling this again does not reload a page.
void EX_Tasks_UI::EX_switch_to_new_controller(EX_Task_View_Controller *controller) {
  if (!controller || controller == EX_current_controller) return;
  const KOT_Rectangle insert_bounds =
      EX_task_insert_view ? EX_task_insert_view->get_KOI_bounds() : KOT_Rectangle{{0, 0}, {0, 0}};
  if (EX_current_controller) {
    EX_Task_View_Controller *leaving = EX_current_controller;
    // The loading view takes the insert view's bounds before it replaces the leaving view. The
    // leaving page hears EX_start_unloading while its view is still in the window and
    // EX_finished_unloading after the exchange. The loading view's frame then gives the size saved
    // for the leaving task.
    if (EX_loading_task_view) EX_loading_task_view->KOI_update_to_frame(insert_bounds);
    leaving->EX_start_unloading();
    if (EX_task_insert_view && leaving->get_EX_main_view() && EX_loading_task_view)
      EX_task_insert_view->KOI_replace_subview_with(leaving->get_EX_main_view(), EX_loading_task_view);
    leaving->EX_finished_unloading();
    const KOT_Rectangle left = EX_loading_task_view ? EX_loading_task_view->get_KOI_frame() : insert_bounds;
    // save_current_size files the size under the class of EX_current_controller, so it has to run
    // before the new page becomes current; afterwards the old page's size would be stored under
    // the new task's key.
    save_current_size({ex_tasks_ui_width(left), ex_tasks_ui_height(left)});
  } else if (!EX_is_full_screen && EX_main_window) {
    // Reached only when no page was showing before, so the window is centred for its first page
    // and later switches start from wherever it is then.
    EX_main_window->KOI_update_to_frame_do_display(
        EX_centered_frame(EX_main_window->get_KOI_frame(), ex_tasks_ui_screen_frame()), 1);
    EX_main_window->KOI_move_to_center_of_screen();
  }

  EX_current_controller = controller;
  KOI_View *view = controller->get_EX_main_view();
  if (EX_main_window) EX_main_window->KOI_make_key_and_order_front();
  auto *spinner = dynamic_cast<KOI_Progress_Indicator *>(EX_loading_controller_progress_indicator);
  if (spinner) spinner->KOI_start_animation();

  // The flag lives in the page, so a page that is shown again skips its set-up but is still loaded
  // below. The manager is set first, which lets EX_initialize_main_interface use it.
  if (!controller->get_EX_did_initialize()) {
    controller->set_EX_user_interface_manager(this);
    controller->EX_initialize_main_interface();
    controller->set_EX_did_initialize(1);
  }

  // The size of the task's view.
  double width = 0, height = 0;
  if (!EX_is_full_screen) {
    const KOT_Rectangle own = view ? view->get_KOI_frame() : KOT_Rectangle{{0, 0}, {0, 0}};
    width = ex_tasks_ui_width(own);
    height = ex_tasks_ui_height(own);
    double saved_width = 0, saved_height = 0;
    if (saved_view_size(controller->get_KOF_class(), &saved_width, &saved_height)) {
      // The view's own frame supplies the size, and each saved number replaces its counterpart
      // only when it is above zero. A saved "{0, 500}" therefore keeps the view's own width and
      // takes the height 500.
      if (saved_width > 0) width = saved_width;
      if (saved_height > 0) height = saved_height;
    }
    if (EX_main_window) {
      // The headless windows' content fills their frame: the content
      // rectangle is the frame rectangle.
      const KOT_Rectangle frame = EX_main_window->get_KOI_frame();
      const KOT_Rectangle wanted = {{frame.minimum.x, frame.maximum.y - height},
                                    {frame.minimum.x + width, frame.maximum.y}};
      // The wanted frame hangs from the window's present top left corner. Only the size of the
      // constrained frame is used, not its position: a saved height of 1000 on a screen 900 high
      // becomes 900, while a width beyond the screen's is kept.
      const KOT_Rectangle kept = EX_constrain_frame_to_screen(wanted, ex_tasks_ui_screen_frame());
      width = ex_tasks_ui_width(kept);
      height = ex_tasks_ui_height(kept);
    }
  } else {
    // In full screen the saved size is not consulted. The view gets the area of the loading view,
    // or the insert view's bounds when there is no loading view.
    const KOT_Rectangle full = EX_loading_task_view ? EX_loading_task_view->get_KOI_frame() : insert_bounds;
    width = ex_tasks_ui_width(full);
    height = ex_tasks_ui_height(full);
  }
  // The view has its final size before EX_start_loading runs, so whatever the page lays out while
  // loading is laid out for that size.
  if (view) view->KOI_update_to_frame({{0, 0}, {width, height}});

  controller->EX_start_loading();
  EX_update_project_header();

  // The window is made as large as the view, widening evenly on both sides under a fixed top edge.
  // A change of size makes an EX_Tasks_Window send windowDidResize: to its delegate, so the new
  // page can get EX_window_did_resize here, after EX_start_loading and before EX_finished_loading.
  if (!EX_is_full_screen && EX_main_window)
    EX_main_window->KOI_update_to_frame_do_display(EX_resized_frame(EX_main_window->get_KOI_frame(), width, height),
                                                   1);

  if (spinner) spinner->KOI_stop_animation();
  if (EX_task_insert_view && view) {
    // If the loading view is in place, the task's view is exchanged for it. The next test then
    // finds the view already inside and does nothing; it adds the view only where there was no
    // loading view to replace.
    if (EX_loading_task_view && EX_loading_task_view->get_KOI_superview() == EX_task_insert_view)
      EX_task_insert_view->KOI_replace_subview_with(EX_loading_task_view, view);
    if (view->get_KOI_superview() != EX_task_insert_view) EX_task_insert_view->KOI_add_subview(view);
  }
  if (EX_main_window) {
    EX_main_window->KOI_display();
    // The minimum comes from the page and is set anew on each switch, after the window has its new
    // frame, so the limit of the page before does not stay behind.
    const KOT_Float_Point minimum = controller->get_EX_minimum_content_length();
    EX_main_window->set_KOI_minimum_size({minimum.x, minimum.y});
  }
  controller->EX_finished_loading();
}

void EX_Tasks_UI::EX_update_project_header() {
  if (!EX_main_window || !EX_current_controller) return;
  KOF_String *title = EX_task_class_text(EX_current_controller->get_KOF_class(), "EX_display_title");
  // A task class without a display title leaves the window's present title as it is.
  if (title) EX_main_window->KOI_update_title(title);
}

void EX_Tasks_UI::EX_prepare_for_modal_session() {
  if (EX_current_controller) EX_current_controller->EX_prepare_for_modal_session();
}

// Makes a tool step by step: allocate, KOF_init, load its interface file with the tool as owner,
// set the manager, then EX_initialize. EX_initialize comes last so that it can use what the file
// and the manager provide. Without a bundle loader the tool is still made, only no file is loaded.
// The caller gets the reference from the allocation and has to keep or release it; null means no
// class or no tool class.
EX_Tool_View_Controller *EX_Tasks_UI::make_tool(ZQ_Class *cls, const char *nib_name) {
  auto *tool = cls ? dynamic_cast<EX_Tool_View_Controller *>(cls->KOF_alloc()) : nullptr;
  if (!tool) return nullptr;
  tool->KOF_init();
  if (KOT_Bundle_Loader *loader = ex_tasks_ui_loader()) loader->KOT_load_nib_named_characters_owner(nib_name, tool);
  tool->setEX_manager(this);
  tool->EX_initialize();
  return tool;
}

// Made on first use and kept in the field, so later calls show the same tool. If making it fails
// the field stays null and the next call tries again.
EX_Tool_View_Controller *EX_Tasks_UI::help_tool() {
  if (!EX_help_view_controller)
    EX_help_view_controller = make_tool(EX_Help_View_Controller::KOF_class_record(), "EX_Help_View_Controller");
  return EX_help_view_controller;
}

// The tool is recorded as current before it is shown, so that EX_did_end_tool has something to
// clear. EX_start_loading comes before the choice of help file, and the file is loaded before the
// tool appears on the window. EX_Chart_Tasks_UI answers EX_forward_help from its manual and does
// not come here for it.
void EX_Tasks_UI::show_help(bool overall) {
  auto *tool = dynamic_cast<EX_Help_View_Controller *>(help_tool());
  if (!tool) return;
  EX_current_tool = tool;
  EX_prepare_for_modal_session();
  tool->EX_start_loading();
  if (overall)
    tool->EX_load_overall_help_file();
  else
    tool->EX_load_help_file();
  tool->EX_forward_for_window(EX_main_window);
}

void EX_Tasks_UI::EX_forward_help(ZQ_Root *) { show_help(false); }
void EX_Tasks_UI::EX_forward_overall_help(ZQ_Root *) { show_help(true); }

void EX_Tasks_UI::EX_did_end_tool() { EX_current_tool = nullptr; }

void EX_Tasks_UI::EX_did_end_print_operation_success_context_info(ZQ_Root *, uint8_t, ZQ_Root *) {}

void EX_Tasks_UI::EX_finish_help_with_alert_result(uint32_t) {}

// Accepts either the window itself or a notification whose object is that window. Null, another
// window's event and a call made before the window is loaded all give false, so the handlers below
// act for the main window alone.
bool EX_Tasks_UI::is_main_window_notification(ZQ_Root *notification) {
  if (!EX_main_window || !notification) return false;
  if (notification == EX_main_window) return true;
  auto *note = dynamic_cast<KOT_Notification *>(notification);
  return note && note->get_KOT_object() == EX_main_window;
}

// This handler and the five after it give the current page its EX_prepare_for_modal_session call
// at moments when the window loses the focus, is covered by a sheet, resized, closed or put away.
// One user action can set off several of them, so the page has to bear repeated calls.
void EX_Tasks_UI::windowWillBeginSheet(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowDidResignKey(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowDidResignMain(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowWillStartLiveResize(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowWillClose(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowWillMiniaturize(ZQ_Root *n) {
  if (is_main_window_notification(n)) EX_prepare_for_modal_session();
}
void EX_Tasks_UI::windowDidResize(ZQ_Root *n) {
  if (is_main_window_notification(n) && EX_current_controller) EX_current_controller->EX_window_did_resize();
}
void EX_Tasks_UI::windowDidEndLiveResize(ZQ_Root *n) {
  // The size is stored once, when dragging ends. windowDidResize runs for each step in between and
  // only tells the page, which spares the defaults a write per step.
  if (!is_main_window_notification(n) || !EX_current_controller) return;
  KOI_View *view = EX_current_controller->get_EX_main_view();
  if (!view) return;
  const KOT_Rectangle frame = view->get_KOI_frame();
  save_current_size({ex_tasks_ui_width(frame), ex_tasks_ui_height(frame)});
}
void EX_Tasks_UI::windowWillEnterFullScreen(ZQ_Root *n) {
  // A null argument counts as the main window, so the state can also be set by a direct call. The
  // flag goes up before the window enters full screen and comes down only after it has left, so
  // sizes passed through on the way are not saved.
  if (is_main_window_notification(n) || !n) EX_is_full_screen = 1;
}
void EX_Tasks_UI::windowDidExitFullScreen(ZQ_Root *n) {
  if (is_main_window_notification(n) || !n) EX_is_full_screen = 0;
}

void EX_Tasks_UI::set_EX_help_view_controller(EX_Tool_View_Controller *tool) {
  ZQ_assign_retained(EX_help_view_controller, tool);
}

EX_Tasks_UI::~EX_Tasks_UI() {
  EX_release_managed_controller(EX_help_view_controller, this);
  if (did_retain_loading_view) ZQ_RELEASE(EX_loading_task_view);
}

// ---------------------------------------------------------------------------
// Chart tasks window controller.

namespace {
std::atomic<ZQ_Class *> g_ex_chart_tasks_window_class{nullptr};

// The manual of each locator field: name and start chapter.
constexpr char k_ex_graph_manual[] = "Graph";
constexpr char k_ex_code_manual[] = "QuorvelCode";
constexpr char k_ex_server_manual[] = "QuorvelServer";
constexpr char k_ex_graph_start[] = "Mac/Introduction/index.html";
constexpr char k_ex_plain_start[] = "Introduction/index.html";
constexpr char k_ex_table_chapter[] = "Mac/Overview/Tables/index.html";

KOF_String *ex_tasks_ui_index_key() { return EX_data_key("EX_view_controller_index"); }
KOF_String *ex_tasks_ui_standalone_key() { return EX_data_key("does_chart_tasks_standalone_inspector"); }

// The window notifications the controller follows, by handler.
struct EX_Tasks_Window_Watch {
  uint32_t notification;  // KOI_Window_Notification, or one of the two below
  const char *handler;
};
// Two numbers of this file's own for events handled beside KOI_Window_Notification.
// EX_tasks_window_notification_name tests for them before it asks KOI_window_notification_name.
// EX_Tasks_Window::KOI_toggle_full_screen passes the same values as plain 100 and 101, so a change
// here has to be made there as well.
constexpr uint32_t k_ex_will_enter_full_screen = 100;
constexpr uint32_t k_ex_will_exit_full_screen = 101;
// EX_make_controllers registers one observer for each row, limited to the main window. The three
// events that bring the window forward share a handler, so that handler may run more than once for
// a single click.
const EX_Tasks_Window_Watch k_ex_tasks_window_watches[] = {
    {KOI_WINDOW_DID_BECOME_KEY, "EX_window_did_forward_with_notification:"},
    {KOI_WINDOW_DID_BECOME_MAIN, "EX_window_did_forward_with_notification:"},
    {KOI_WINDOW_DID_DEMINIATURIZE, "EX_window_did_forward_with_notification:"},
    {KOI_WINDOW_DID_MINIATURIZE, "EX_window_did_hide_with_notification:"},
    {KOI_WINDOW_DID_MOVE, "EX_window_did_move_with_notification:"},
    {KOI_WINDOW_WILL_CLOSE, "EX_window_will_close_with_notification:"},
    {k_ex_will_enter_full_screen, "EX_window_will_enter_fullscreen_with_notification:"},
    {k_ex_will_exit_full_screen, "EX_window_will_exit_fullscreen_with_notification:"},
};

// The selector manager's window mode (2 normal, 1 full screen).
constexpr int32_t k_ex_window_mode_normal = 2;
constexpr int32_t k_ex_window_mode_full_screen = 1;

// The manager is known here only as a ZQ_Root, so its mode is read through its method entry.
// Argument count and result type are checked before invoke writes into mode, because a result of
// another size would not fit the 32 bits there. A missing manager or an unsuitable method counts
// as the normal mode.
int32_t ex_tasks_ui_window_mode(ZQ_Root *manager) {
  const ZQ_Method_Entry *entry =
      manager ? manager->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("get_KOT_window_mode")) : nullptr;
  if (!entry || entry->argument_count() != 0 || (entry->result_type() != 'i' && entry->result_type() != 'I'))
    return k_ex_window_mode_normal;
  int32_t mode = 0;
  entry->invoke(manager, nullptr, &mode);
  return mode;
}

void ex_tasks_ui_set_window_mode(ZQ_Root *manager, int32_t mode) {
  const ZQ_Method_Entry *entry =
      manager ? manager->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("set_KOT_window_mode:")) : nullptr;
  if (!entry || entry->argument_count() != 1) return;
  // invoke takes the address of each argument, and the null closes the list. A method that does
  // not take exactly one argument has been left alone by the line before.
  void *args[] = {&mode, nullptr};
  entry->invoke(manager, args, nullptr);
}

}  // namespace

KOF_String *EX_tasks_window_notification_name(uint32_t which) {
  if (which == k_ex_will_enter_full_screen) return EX_data_key("KOI_window_will_enter_full_screen");
  if (which == k_ex_will_exit_full_screen) return EX_data_key("KOI_window_will_exit_full_screen");
  return KOI_window_notification_name(which);
}

ZQ_DEFINE_CLASS(EX_Chart_Tasks_UI, EX_Tasks_UI, {}, {})

ZQ_Class *EX_Chart_Tasks_UI::EX_window_class() { return g_ex_chart_tasks_window_class.load(); }

void EX_Chart_Tasks_UI::EX_set_window_class(ZQ_Class *cls) {
  // Null is let through and clears the choice. A class that fails the subclass test is ignored and
  // the class set before stays in force.
  if (cls && !cls->KOF_is_subclass_of_class(KOF_class_record())) return;
  g_ex_chart_tasks_window_class.store(cls);
}

EX_Chart_Tasks_UI *EX_Chart_Tasks_UI::KOF_init() {
  EX_Tasks_UI::KOF_init();
  EX_current_tool = nullptr;
  // The task colour wells change their graphs while the panel is dragged,
  // opacity included.
  KOI_Color_Panel *colours = KOI_Color_Panel::KOI_shared();
  colours->set_KOI_is_continuous(1);
  colours->set_KOI_does_show_alpha(1);
  // The project is in place before the preferences are made, because
  // EX_new_preferences_with_root_manager hands them this controller and calls EX_update_project at
  // once. set_EX_project takes a reference of its own, so the one from new is released here and
  // the project lives on through project_object.
  auto *project = (new EX_Project)->KOF_init();
  set_EX_project(project);
  project->KOF_release();
  project->setEX_root_manager(this);
  EX_Main_Preferences *preferences = EX_new_preferences_with_root_manager(this);
  set_EX_main_preferences(preferences);
  ZQ_RELEASE(preferences);
  return this;
}

// The caller owns the result and releases it once a setter has taken its own reference, as
// KOF_init and EX_reset_to_new_root_directory do. Null comes back when the object made is no
// EX_Main_Preferences. The manager has to be set before EX_update_project runs.
EX_Main_Preferences *EX_Chart_Tasks_UI::EX_new_preferences_with_root_manager(EX_Chart_Tasks_UI *manager) {
  ZQ_Ref<KOF_String> name(KOF_new_string("EX_Main"));
  auto *preferences = dynamic_cast<EX_Main_Preferences *>(EX_Main_Preferences::EX_new_preferences_with_file_name(name.get()));
  if (!preferences) return nullptr;
  preferences->setEX_manager(manager);
  preferences->EX_update_project();
  return preferences;
}

uint32_t EX_Chart_Tasks_UI::EX_stored_task_index() {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  const int32_t stored = preferences ? preferences->KOF_integer_for_key(ex_tasks_ui_index_key()) : 0;
  const uint32_t count = EX_Project::EX_task_count() ? EX_Project::EX_task_count() : EX_Project::EX_TASK_COUNT;
  // Keeps an index from the defaults inside the task list. With 12 tasks, -3 gives 0, 15 gives 11
  // and 4 stays 4. The test for a negative number must come before the cast: as an unsigned number
  // -1 would be huge and would pick the last task, not the first.
  if (stored < 0) return 0;
  if (static_cast<uint32_t>(stored) >= count) return count - 1;
  return static_cast<uint32_t>(stored);
}

// Loads the interface file and builds on what it brings: delegate, toolbar, start page, observers.
// The flag tested here is set by the base method called at the end, so that call must stay, or
// each showing would load the file and register the observers again.
void EX_Chart_Tasks_UI::EX_make_controllers() {
  if (EX_did_make_controllers) return;
  if (KOT_Bundle_Loader *loader = ex_tasks_ui_loader())
    loader->KOT_load_nib_named_characters_owner("EX_Chart_Tasks_UI", this);
  // A delegate named by the interface file is kept; this controller steps in only where there is
  // none.
  if (EX_main_window && !EX_main_window->get_KOI_delegate()) EX_main_window->KOI_update_to_delegate(this);
  // The toolbar delegate the interface file would hold.
  if (EX_main_window) {
    ZQ_Ref<EX_Toolbar_Delegate> toolbar((new EX_Toolbar_Delegate)->KOF_init());
    // The delegate has to know this controller before awakeFromNib, since EX_make_toolbar asks it
    // for the window that gets the toolbar model and makes it the target of the items.
    toolbar->setEX_main_ui(this);
    toolbar->awakeFromNib();
    toolbar_delegate = toolbar.get();
    // The local reference ends with this block. The extra one taken here belongs to
    // toolbar_delegate and is released in the destructor.
    toolbar_delegate->KOF_retain();
  }
  const uint32_t index = EX_stored_task_index();
  ZQ_Class *task_class = EX_Project::EX_task_class_at_index(index);
  ZQ_Root *task = project_object ? project_object->EX_task_controller_with_class(task_class) : nullptr;
  // The start page is the project's controller for the stored task. Without a project, or if the
  // object is no task page, the default stays null and EX_forward_current_controller shows the
  // window without a page.
  EX_default_controller = dynamic_cast<EX_Task_View_Controller *>(task);

  if (EX_main_window) {
    KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
    for (const EX_Tasks_Window_Watch &watch : k_ex_tasks_window_watches)
      center->KOT_add_observer_selector_name_object(this, KOF_selector_from_name(watch.handler),
                                                    EX_tasks_window_notification_name(watch.notification),
                                                    EX_main_window);
    // Tells the destructor to take this object out of the center. Without a main window nothing
    // was registered and there is nothing to remove.
    observes_window = 1;
  }
  EX_Tasks_UI::EX_make_controllers();
}

void EX_Chart_Tasks_UI::EX_show_window(ZQ_Root *sender) { EX_forward_current_controller(sender); }

void EX_Chart_Tasks_UI::EX_update_project_header() {
  if (!EX_main_window || !EX_current_controller) return;
  KOF_String *task_title = EX_task_class_text(EX_current_controller->get_KOF_class(), "EX_display_title");
  auto *preferences = project_object ? dynamic_cast<EX_Project_Preferences *>(project_object->get_EX_project_preferences())
                                     : nullptr;
  const std::string title = task_title ? KOF_text(task_title) : std::string();
  const std::string short_name =
      preferences && preferences->get_EX_short_name() ? KOF_text(preferences->get_EX_short_name()) : std::string();
  const std::string description =
      preferences && preferences->get_EX_description() ? KOF_text(preferences->get_EX_description()) : std::string();
  // A task "Tables" in a project with the short name "Q1" and the description "First quarter"
  // gives "Tables - Q1 (First quarter)". An empty description drops the brackets; without project
  // preferences the title ends after the dash.
  std::string text = title + " - " + short_name;
  if (!description.empty()) text += " (" + description + ")";
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  EX_main_window->KOI_update_title(value.get());
}

// Makes new main preferences, lets them choose their current project and then refreshes the title
// and the page, in that order, because both show project data.
void EX_Chart_Tasks_UI::EX_reset_to_new_root_directory() {
  EX_Main_Preferences *preferences = EX_new_preferences_with_root_manager(this);
  set_EX_main_preferences(preferences);
  ZQ_RELEASE(preferences);
  // A negative index means that no project is current. The test also has to come before the cast,
  // which would turn -1 into a very large index.
  if (EX_main_preferences && EX_main_preferences->get_EX_current_project_index() >= 0)
    EX_main_preferences->EX_update_to_current_project_index(
        static_cast<uint32_t>(EX_main_preferences->get_EX_current_project_index()));
  EX_update_project_header();
  if (EX_current_controller) {
    // The page is loaded again by hand. Forwarding it would not do, since EX_update_to_controller
    // only brings the window to the front when the page is unchanged.
    EX_current_controller->EX_start_loading();
    EX_current_controller->EX_finished_loading();
  }
}

// A tool that ends with its help flag set is followed by its chapter of the graph manual. The
// chapter is named by the tool's class, so EX_current_tool may be cleared only at the end.
void EX_Chart_Tasks_UI::EX_did_end_tool() {
  if (EX_current_tool && EX_current_tool->get_EX_does_show_tool_help()) {
    EX_prepare_for_modal_session();
    KOF_String *chapter = EX_task_class_text(EX_current_tool->get_KOF_class(), "EX_tool_manual_chapter_path");
    if (KOT_Manual_Page_Locator *locator = manual(EX_graph_user_manual, k_ex_graph_manual, k_ex_graph_start))
      locator->KOT_show_chapter_for_window(chapter, EX_main_window);
  }
  EX_current_tool = nullptr;
}

template <class Tool>
Tool *EX_Chart_Tasks_UI::tool_in(Tool *&field, const char *nib_name) {
  // The static cast holds because make_tool allocates from Tool's own class record. The tool is
  // made on first use and stays in the field until the controller goes; after a failure the field
  // is still null and the next call tries again.
  if (!field) field = static_cast<Tool *>(make_tool(Tool::KOF_class_record(), nib_name));
  return field;
}

// Null is accepted, so callers can pass on the result of tool_in untested. The tool is recorded
// before it is shown, so EX_did_end_tool finds it even if it ends during the call.
void EX_Chart_Tasks_UI::forward_tool(EX_Tool_View_Controller *tool) {
  if (!tool) return;
  EX_current_tool = tool;
  tool->EX_forward_for_window(EX_main_window);
}

void EX_Chart_Tasks_UI::EX_forward_selector(ZQ_Root *) {
  forward_tool(tool_in(EX_selector_view_controller, "EX_Selector_View"));
}
void EX_Chart_Tasks_UI::EX_forward_data_edit(ZQ_Root *) {
  forward_tool(tool_in(EX_data_edit_view_controller, "EX_Data_Edit_View"));
}
void EX_Chart_Tasks_UI::EX_forward_chart_task_edit(ZQ_Root *) {
  forward_tool(tool_in(EX_chart_task_edit_view_controller, "EX_Chart_Task_Edit_View"));
}
void EX_Chart_Tasks_UI::EX_forward_text_edit(ZQ_Root *) {
  forward_tool(tool_in(EX_text_view_controller, "EX_Text_View_Controller"));
}
void EX_Chart_Tasks_UI::EX_forward_fetch_edit(ZQ_Root *) {
  forward_tool(tool_in(EX_fetch_view_controller, "EX_Fetch_View_Controller"));
}
void EX_Chart_Tasks_UI::EX_forward_info_edit(ZQ_Root *) {
  forward_tool(tool_in(EX_info_view_controller, "EX_Info_View_Controller"));
}
void EX_Chart_Tasks_UI::EX_forward_project_edit(ZQ_Root *) {
  EX_Project_Edit_View_Controller *tool = tool_in(EX_project_edit_view_controller, "EX_Project_Edit_View_Controller");
  // The project is handed over each time and not just when the tool is made, so a tool that was
  // kept from before does not go on with a project that has since been replaced.
  if (tool) tool->setEX_project(project_object);
  forward_tool(tool);
}
void EX_Chart_Tasks_UI::EX_forward_main_preferences(ZQ_Root *) {
  forward_tool(tool_in(EX_main_preferences_view_controller, "EX_Main_Preferences_View_Controller"));
}
void EX_Chart_Tasks_UI::EX_forward_graph_edit(ZQ_Root *) {
  EX_Graph_Edit_View_Controller *tool = tool_in(EX_graph_edit_view_controller, "EX_Graph_Edit_View");
  if (!tool) return;
  EX_current_tool = tool;
  auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller);
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  // The graph fills the tool between its making and its showing. If the page is no chart task or
  // has no graph, the tool opens without this step.
  if (graph) graph->EX_update_graph_edit_view_controller(tool);
  tool->EX_forward_for_window(EX_main_window);
}
void EX_Chart_Tasks_UI::EX_forward_root_directory_controller(ZQ_Root *) {
  // The page is forwarded first, which loads the window if need be, so the tool has a window to
  // appear on.
  EX_forward_current_controller(nullptr);
  forward_tool(tool_in(EX_root_directory_view_controller, "EX_Root_Directory_View"));
}

void EX_Chart_Tasks_UI::EX_forward_preferences(ZQ_Root *) {
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  const bool standalone = defaults && defaults->KOF_bool_for_key(ex_tasks_ui_standalone_key());
  auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller);
  if (!task) return;
  // The page brings its preferences pane up to date before it is asked for it, as the pane may
  // depend on the graph now showing. A page that is no chart task, or a pane that is no tool, ends
  // the action without any effect.
  task->EX_update_preferences_view_controller();
  auto *pane = dynamic_cast<EX_Tool_View_Controller *>(task->get_EX_preferences_view_controller());
  if (!pane) return;
  EX_current_tool = pane;
  // A pane in its own window is loaded and ordered front here, after the page has been prepared.
  // Otherwise EX_forward_for_window is left to show the pane on the main window.
  if (standalone) {
    EX_prepare_for_modal_session();
    pane->EX_start_loading();
    if (KOI_Window *window = pane->get_EX_main_window()) window->KOI_make_key_and_order_front();
  } else {
    pane->EX_forward_for_window(EX_main_window);
  }
}

// The field is passed by reference and works as a cache: the first call makes the locator and
// keeps it, and later calls return it without looking at name and start again. Two manuals
// therefore need two fields.
KOT_Manual_Page_Locator *EX_Chart_Tasks_UI::manual(KOT_Manual_Page_Locator *&field, const char *name,
                                                   const char *start) {
  if (!field) {
    ZQ_Ref<KOF_String> manual_name(KOF_new_string(name));
    ZQ_Ref<KOF_String> start_page(KOF_new_string(start));
    field = (new KOT_Manual_Page_Locator)
                ->KOT_init_with_user_facility_name_start_page(KOT_User_Facility::get_KOT_shared_user_facility(),
                                                              manual_name.get(), start_page.get());
  }
  return field;
}

void EX_Chart_Tasks_UI::show_manual(KOT_Manual_Page_Locator *&field, const char *name, const char *start) {
  // The manuals can be asked for before the chart window was ever shown; forwarding the page loads
  // the window they are shown for.
  if (!EX_main_window) EX_forward_current_controller(nullptr);
  EX_prepare_for_modal_session();
  if (KOT_Manual_Page_Locator *locator = manual(field, name, start))
    locator->KOT_show_manual_for_window(EX_main_window);
}

void EX_Chart_Tasks_UI::EX_forward_help(ZQ_Root *) {
  EX_prepare_for_modal_session();
  if (KOT_Manual_Page_Locator *locator = manual(EX_graph_user_manual, k_ex_graph_manual, k_ex_graph_start))
    locator->KOT_show_help_for_controller_for_window(EX_current_controller, EX_main_window);
}

void EX_Chart_Tasks_UI::EX_forward_table_help(ZQ_Root *) {
  EX_prepare_for_modal_session();
  ZQ_Ref<KOF_String> chapter(KOF_new_string(k_ex_table_chapter));
  if (KOT_Manual_Page_Locator *locator = manual(EX_graph_user_manual, k_ex_graph_manual, k_ex_graph_start))
    locator->KOT_show_chapter_for_window(chapter.get(), EX_main_window);
}

void EX_Chart_Tasks_UI::EX_show_graph_user_manual(ZQ_Root *) {
  show_manual(EX_graph_user_manual, k_ex_graph_manual, k_ex_graph_start);
}
void EX_Chart_Tasks_UI::EX_show_quorvel_builder_user_manual(ZQ_Root *) {
  show_manual(EX_quorvel_builder_user_manual, k_ex_graph_manual, k_ex_plain_start);
}
void EX_Chart_Tasks_UI::EX_show_quorvel_code_reference_manual(ZQ_Root *) {
  show_manual(EX_quorvel_code_reference_manual, k_ex_code_manual, k_ex_plain_start);
}
void EX_Chart_Tasks_UI::EX_show_quorvel_server_reference_manual(ZQ_Root *) {
  show_manual(EX_quorvel_server_reference_manual, k_ex_server_manual, k_ex_plain_start);
}

// Prints the current graph into a PDF file named after the window's title. Without a chart page or
// a graph view nothing happens and no end of printing is reported.
void EX_Chart_Tasks_UI::EX_forward_print(ZQ_Root *) {
  auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller);
  EX_Graph_View_Controller *graph = task ? task->get_EX_current_graph_view_controller() : nullptr;
  auto *view = graph ? dynamic_cast<KOI_View *>(graph->get_EX_graph_view()) : nullptr;
  if (!view) return;
  if (EX_main_window) EX_main_window->KOI_update_to_first_responder(view);
  // Fit to the page both ways, centred across.
  ZQP_Print_Job job;
  KOF_String *folder = KOT_Printing::get_KOT_output_folder();
  job.title = EX_main_window && EX_main_window->get_KOI_window_title() ? KOF_text(EX_main_window->get_KOI_window_title())
                                                                      : std::string("Chart");
  std::string name;
  // Path separators and null characters become underscores, so the title stays a single file name
  // inside the output folder: "Tables - Q1/Q2" is written to "Tables - Q1_Q2.pdf". An empty title,
  // "." and ".." give "Chart.pdf".
  for (char c : job.title) name += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
  if (name.empty() || name == "." || name == "..") name = "Chart";
  job.path = (folder ? KOF_text(folder) : std::string("/tmp")) + "/" + name + ".pdf";
  const KOT_Rectangle bounds = view->get_KOI_bounds();
  auto *graphic = dynamic_cast<HK_Graphic_View *>(view);
  // Bounds and placement are worked out once, before the job runs, so the drawing function uses
  // the same fit whenever it is called.
  const KOT_Affine placement = HK_sheet_placement_fitting(bounds, {job.sheet_width, job.sheet_height});
  const ZQP_Print_Result result = ZQP_print_run(job, [&](cairo_t *context, uint32_t) {
    // A view that is no HK_Graphic_View has no drawing to offer; the function then returns true
    // with nothing drawn, and the job goes on.
    if (!graphic) return true;
    ZQ_Ref<HK_View_Drawing_Context> drawing(
        static_cast<HK_View_Drawing_Context *>((new HK_View_Drawing_Context)->KOF_init()));
    HK_draw_view_onto_sheet(graphic, drawing.get(), bounds, context, placement);
    return true;
  });
  EX_did_end_print_operation_success_context_info(nullptr, result == ZQP_PRINT_DONE ? 1 : 0, nullptr);
}

void EX_Chart_Tasks_UI::EX_forward_import(ZQ_Root *) {
  // The page is shown first, so that there is a current page to import into even if the window was
  // never opened. The export below works the same way, while EX_export_to_quorvel_builder acts
  // only on a page already showing.
  EX_forward_current_controller(nullptr);
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller)) task->KOTN_import_from(nullptr);
}

void EX_Chart_Tasks_UI::EX_forward_export(ZQ_Root *) {
  EX_forward_current_controller(nullptr);
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller)) task->KOTN_export_to(nullptr);
}

void EX_Chart_Tasks_UI::EX_export_to_quorvel_builder(ZQ_Root *) {
  if (auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller))
    task->EX_export_to_quorvel_builder();
}

// Null when the page is no chart task or has no manager. The window handlers below all start here
// and do nothing in that case.
ZQ_Root *EX_Chart_Tasks_UI::current_selector_manager() {
  auto *task = dynamic_cast<EX_Chart_Task_View_Controller *>(EX_current_controller);
  return task ? task->get_EX_selector_manager() : nullptr;
}

void EX_Chart_Tasks_UI::EX_window_did_forward_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  // Selectors follow the window only in the normal mode. In full screen this handler and the ones
  // for hiding, moving and closing leave them alone.
  if (manager && ex_tasks_ui_window_mode(manager) == k_ex_window_mode_normal)
    ex_tasks_ui_send(manager, "KOT_show_open_selectors");
}
void EX_Chart_Tasks_UI::EX_window_did_hide_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  if (manager && ex_tasks_ui_window_mode(manager) == k_ex_window_mode_normal)
    ex_tasks_ui_send(manager, "KOT_hide_open_selectors");
}
void EX_Chart_Tasks_UI::EX_window_did_move_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  // The window also moves when a page switch gives it a new frame. Asking for the key state keeps
  // such a move from bringing up selectors while the user works in another window.
  if (manager && ex_tasks_ui_window_mode(manager) == k_ex_window_mode_normal && EX_main_window &&
      EX_main_window->get_KOI_is_key())
    ex_tasks_ui_send(manager, "KOT_show_open_selectors");
}
void EX_Chart_Tasks_UI::EX_window_will_close_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  if (manager && ex_tasks_ui_window_mode(manager) == k_ex_window_mode_normal)
    ex_tasks_ui_send(manager, "KOT_close_selectors");
}
void EX_Chart_Tasks_UI::EX_window_will_enter_fullscreen_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  if (!manager) return;
  // Both kinds of selectors are closed while the old mode still holds, and the mode changes
  // afterwards. From then on the handlers above see full screen and stop showing or hiding
  // selectors.
  ex_tasks_ui_send(manager, "KOT_close_first_kind_selectors");
  ex_tasks_ui_send(manager, "KOT_close_second_kind_selectors");
  ex_tasks_ui_set_window_mode(manager, k_ex_window_mode_full_screen);
}
void EX_Chart_Tasks_UI::EX_window_will_exit_fullscreen_with_notification(ZQ_Root *) {
  ZQ_Root *manager = current_selector_manager();
  if (!manager) return;
  ex_tasks_ui_send(manager, "KOT_close_first_kind_selectors");
  ex_tasks_ui_send(manager, "KOT_close_second_kind_selectors");
  // Back in the normal mode, the handlers for the window's events take up the selectors again.
  // None are reopened here; that waits for the next event that shows them.
  ex_tasks_ui_set_window_mode(manager, k_ex_window_mode_normal);
}

// This setter and those after it take a reference to the new value, so callers keep their own and
// release it themselves. The destructor gives back what the fields hold at the end.
void EX_Chart_Tasks_UI::set_EX_main_preferences(EX_Main_Preferences *value) { ZQ_assign_retained(EX_main_preferences, value); }
void EX_Chart_Tasks_UI::set_EX_root_directory_view_controller(EX_Root_Directory_View_Controller *value) { ZQ_assign_retained(EX_root_directory_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_info_view_controller(EX_Info_View_Controller *value) { ZQ_assign_retained(EX_info_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_fetch_view_controller(EX_Fetch_View_Controller *value) { ZQ_assign_retained(EX_fetch_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_text_view_controller(EX_Text_View_Controller *value) { ZQ_assign_retained(EX_text_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_project_edit_view_controller(EX_Project_Edit_View_Controller *value) { ZQ_assign_retained(EX_project_edit_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_main_preferences_view_controller(EX_Main_Preferences_View_Controller *value) { ZQ_assign_retained(EX_main_preferences_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_selector_view_controller(EX_Selector_View_Controller *value) { ZQ_assign_retained(EX_selector_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_data_edit_view_controller(EX_Data_Edit_View_Controller *value) { ZQ_assign_retained(EX_data_edit_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_chart_task_edit_view_controller(EX_Chart_Task_Edit_View_Controller *value) { ZQ_assign_retained(EX_chart_task_edit_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_graph_edit_view_controller(EX_Graph_Edit_View_Controller *value) { ZQ_assign_retained(EX_graph_edit_view_controller, value); }
void EX_Chart_Tasks_UI::set_EX_project(EX_Project *value) { ZQ_assign_retained(project_object, value); }
void EX_Chart_Tasks_UI::set_EX_graph_user_manual(KOT_Manual_Page_Locator *value) { ZQ_assign_retained(EX_graph_user_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_builder_user_manual(KOT_Manual_Page_Locator *value) { ZQ_assign_retained(EX_quorvel_builder_user_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_code_reference_manual(KOT_Manual_Page_Locator *value) { ZQ_assign_retained(EX_quorvel_code_reference_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_server_reference_manual(KOT_Manual_Page_Locator *value) { ZQ_assign_retained(EX_quorvel_server_reference_manual, value); }

EX_Chart_Tasks_UI::~EX_Chart_Tasks_UI() {
  // Not a reference of its own: the tool belongs to one of the fields released below, so the
  // pointer is cleared before they go.
  EX_current_tool = nullptr;
  // The center must not send window notifications to an object that is being destroyed, so the
  // observers go before anything their handlers use is released.
  if (observes_window) KOT_Notification_Center::get_KOT_default_center()->KOT_remove_observer(this);
  if (toolbar_delegate) {
    toolbar_delegate->setEX_main_ui(nullptr);
    ZQ_RELEASE(toolbar_delegate);
  }
  ZQ_RELEASE(EX_main_preferences);
  EX_release_managed_controller(EX_root_directory_view_controller, this);
  EX_release_managed_controller(EX_info_view_controller, this);
  EX_release_managed_controller(EX_fetch_view_controller, this);
  EX_release_managed_controller(EX_text_view_controller, this);
  EX_release_managed_controller(EX_project_edit_view_controller, this);
  EX_release_managed_controller(EX_main_preferences_view_controller, this);
  EX_release_managed_controller(EX_selector_view_controller, this);
  EX_release_managed_controller(EX_data_edit_view_controller, this);
  EX_release_managed_controller(EX_chart_task_edit_view_controller, this);
  EX_release_managed_controller(EX_graph_edit_view_controller, this);
  // The project is released after the tools, one of which was given it by EX_forward_project_edit.
  ZQ_RELEASE(project_object);
  ZQ_RELEASE(EX_graph_user_manual);
  ZQ_RELEASE(EX_quorvel_builder_user_manual);
  ZQ_RELEASE(EX_quorvel_code_reference_manual);
  ZQ_RELEASE(EX_quorvel_server_reference_manual);
}

// ---------------------------------------------------------------------------
// Tasks window.

namespace {
const ZQ_Method_Entry k_ex_tasks_window_methods[] = {
    ZQ_METHOD("performClose:", &EX_Tasks_Window::performClose),
    ZQ_METHOD("validateMenuItem:", &EX_Tasks_Window::validateMenuItem),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Tasks_Window, KOI_Window, k_ex_tasks_window_methods, {})

EX_Tasks_Window *EX_Tasks_Window::KOF_init() {
  KOI_Window::KOF_init();
  EX_does_quit_on_close = 0;
  return this;
}

// With a sheet attached, the close command is meant for the sheet and the window stays open. The
// sheet's delegate gets EX_done: if it answers it, so the tool can end in its own way; otherwise
// the sheet is simply ended. Closing the window itself then takes a second command.
void EX_Tasks_Window::KOI_perform_close() {
  auto *sheet = dynamic_cast<KOI_Window *>(get_KOI_attached_sheet());
  if (!sheet) return KOI_Window::KOI_perform_close();
  ZQ_Root *delegate = sheet->get_KOI_delegate();
  const ZQ_Selector done = ZQ_SEL("EX_done:");
  if (delegate && delegate->get_KOF_class()->KOF_instances_respond_to_selector(done)) {
    delegate->KOF_perform_selector_with_object(done, nullptr);
  } else {
    KOI_end_sheet(sheet);
  }
}

void EX_Tasks_Window::performClose(ZQ_Root *) { KOI_perform_close(); }

uint8_t EX_Tasks_Window::validateMenuItem(ZQ_Root *item) {
  auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item);
  // Any item other than the close command is enabled, as this window has nothing to say about it.
  if (!menu_item || menu_item->get_KOI_action() != ZQ_SEL("performClose:")) return 1;
  // While a sheet is attached, closing ends the sheet, so the item is enabled even for a window
  // whose style has no close button.
  if (get_KOI_attached_sheet()) return 1;
  return (get_KOI_style_mask() & ZQP_STYLE_CLOSABLE) ? 1 : 0;
}

void EX_Tasks_Window::KOI_close() {
  // A window that stands for the application quits it instead.
  if (EX_does_quit_on_close) return ZQP_application_request_terminate();
  // Sent before the base class closes the window, so handlers still find it open with its page in
  // place. They run in this order: first the delegate, then the observers.
  post_window_event("windowWillClose:", EX_tasks_window_notification_name(KOI_WINDOW_WILL_CLOSE));
  KOI_Window::KOI_close();
}

// Tells of one event by up to two roads: the delegate first, if it answers the selector, then the
// notification center. A null selector or a null name leaves out that road. The delegate receives
// a notification whose object is this window, which is how is_main_window_notification knows it.
void EX_Tasks_Window::post_window_event(const char *delegate_selector, KOF_String *notification_name) {
  // A handler may release the window while it is being told of the event. This reference keeps it
  // alive until both roads are done.
  ZQ_Ref<EX_Tasks_Window> keep(ZQ_Ref<EX_Tasks_Window>::retaining(this));
  ZQ_Ref<KOT_Notification> note((new KOT_Notification)->KOF_init());
  note->object = this;
  if (notification_name) note->name = KOF_new_string(KOF_view(notification_name));
  if (ZQ_Root *delegate = get_KOI_delegate(); delegate && delegate_selector) {
    const ZQ_Selector sel = KOF_selector_from_name(delegate_selector);
    if (delegate->get_KOF_class()->KOF_instances_respond_to_selector(sel))
      delegate->KOF_perform_selector_with_object(sel, note.get());
  }
  if (notification_name)
    KOT_Notification_Center::get_KOT_default_center()->KOT_post_notification_name_object_user_info(notification_name,
                                                                                                 this, nullptr);
}

void EX_Tasks_Window::KOI_resign_key_window() {
  // The delegate is told while the window still counts as key, before the base class and the flag
  // change that. KOI_resign_main_window keeps the same order for the main state.
  if (ZQ_Root *delegate = get_KOI_delegate()) delegate->KOF_perform_selector(ZQ_SEL("EX_prepare_for_modal_session"));
  KOI_Window::KOI_resign_key_window();
  set_KOI_is_key(0);
}

void EX_Tasks_Window::KOI_resign_main_window() {
  if (ZQ_Root *delegate = get_KOI_delegate()) delegate->KOF_perform_selector(ZQ_SEL("EX_prepare_for_modal_session"));
  KOI_Window::KOI_resign_main_window();
  set_KOI_is_main(0);
}

void EX_Tasks_Window::KOI_begin_sheet_target_action_context(KOI_Window *sheet, ZQ_Root *target, ZQ_Selector action,
                                                            ZQ_Root *context) {
  // Goes out before the sheet is attached, and to the delegate only, since no notification name is
  // given.
  post_window_event("windowWillBeginSheet:", nullptr);
  KOI_Window::KOI_begin_sheet_target_action_context(sheet, target, action, context);
}

void EX_Tasks_Window::KOI_miniaturize() {
  // The delegate hears of it before the window is put away; the observers hear of it afterwards,
  // when EX_window_did_hide_with_notification can hide the selectors.
  post_window_event("windowWillMiniaturize:", nullptr);
  KOI_Window::KOI_miniaturize();
  post_window_event(nullptr, EX_tasks_window_notification_name(KOI_WINDOW_DID_MINIATURIZE));
}

void EX_Tasks_Window::KOI_toggle_full_screen(ZQ_Root *sender) {
  if (!(get_KOI_style_mask() & ZQP_STYLE_FULL_SCREEN)) return;
  // Read before the base class turns the state, because the events on both sides of that call
  // depend on the direction. Entering tells delegate and observers beforehand. Leaving tells only
  // the observers beforehand and the delegate at the end, so the controller's full screen flag
  // stays up until the window has left.
  const bool entering = !get_KOI_is_full_screen();
  post_window_event(entering ? "windowWillEnterFullScreen:" : nullptr,
                    EX_tasks_window_notification_name(entering ? 100 : 101));
  // The model window turns its state and tells the delegate by its own
  // names; leaving ends with the did-exit event.
  KOI_Window::KOI_toggle_full_screen(sender);
  if (!entering) post_window_event("windowDidExitFullScreen:", nullptr);
}

void EX_Tasks_Window::KOI_update_to_frame_do_display(KOT_Rectangle frame, uint8_t display) {
  const KOT_Rectangle old = get_KOI_frame();
  KOI_Window::KOI_update_to_frame_do_display(frame, display);
  // A move is judged by the top left corner. From (100, 100)-(500, 400), growing down to (100,
  // 50)-(500, 400) is only a resize, while widening evenly to (50, 100)-(550, 400) is a resize and
  // a move. An unchanged frame sends nothing.
  const bool moved = old.minimum.x != frame.minimum.x || old.maximum.y != frame.maximum.y;
  const bool resized = old.maximum.x - old.minimum.x != frame.maximum.x - frame.minimum.x ||
                       old.maximum.y - old.minimum.y != frame.maximum.y - frame.minimum.y;
  if (resized) post_window_event("windowDidResize:", nullptr);
  if (moved) post_window_event(nullptr, EX_tasks_window_notification_name(KOI_WINDOW_DID_MOVE));
}

void EX_Tasks_Window::KOI_make_key_and_order_front() {
  // Taken before the state is set, so a window that already is key sends no second notification.
  // Only the did-become-key name goes out here; the controller loses nothing by it, because its
  // rows for key and main lead to the same handler.
  const bool was_key = get_KOI_is_key();
  KOI_Window::KOI_make_key_and_order_front();
  set_KOI_is_visible(1);
  set_KOI_is_key(1);
  set_KOI_is_main(1);
  if (!was_key) {
    post_window_event(nullptr, EX_tasks_window_notification_name(KOI_WINDOW_DID_BECOME_KEY));
  }
}

// ---------------------------------------------------------------------------
// Rendezvous.

ZQ_DEFINE_CLASS(EX_Tasks_Rendezvous_Center, KOT_Thread_Messenger, {}, {})

EX_Tasks_Rendezvous_Center *EX_Tasks_Rendezvous_Center::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOT_Thread_Messenger::KOT_init_with_user_facility(facility);
  EX_tasks_ui = nullptr;
  return this;
}

KOI_Window *EX_Tasks_Rendezvous_Center::KOT_sheet_parent_window() {
  KOI_Window *window = EX_tasks_ui ? EX_tasks_ui->get_EX_main_window() : nullptr;
  // A window that already carries a sheet is not offered, so the messenger does not put a second
  // sheet on it. Null also stands for a controller that is not set or has no window yet.
  return window && !window->get_KOI_attached_sheet() ? window : nullptr;
}

// ---------------------------------------------------------------------------
// Toolbar delegate.

namespace {
const ZQ_Method_Entry k_ex_toolbar_delegate_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Toolbar_Delegate::awakeFromNib),
};
}  // namespace

ZQ_DEFINE_CLASS(EX_Toolbar_Delegate, ZQ_Root, k_ex_toolbar_delegate_methods, {})

EX_Toolbar_Delegate *EX_Toolbar_Delegate::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

void EX_Toolbar_Delegate::awakeFromNib() { EX_make_toolbar(); }

namespace {

constexpr char k_ex_main_toolbar[] = "ZQI Main Toolbar";

// The item table, written once: identifier, label, tool tip, image
// (system or the library's resource), action.
struct EX_Toolbar_Entry {
  const char *identifier;
  const char *label;
  const char *tool_tip;
  const char *image;
  bool system_image;
  const char *action;
};
// The identifiers appear again in the default and allowed lists below and in layouts stored by the
// user, so renaming one here alone makes its item disappear. Separators, spaces and the print item
// are not listed, as the platform's toolbar supplies them; toolbar_will_add_item completes the
// print item. An action is the full selector name with its colon.
const EX_Toolbar_Entry k_ex_toolbar_items[] = {
    {"ZQI Tasks Item", "Tasks", "Click To Select A Task", "NSAdvanced", true, "EX_forward_selector:"},
    {"ZQI Export Item", "Export", "Click To Export To Zentrac", "EX_export_image", false,
     "EX_export_to_quorvel_builder:"},
    {"ZQI Info Item", "Info", "Click To See The Quorvel Code Dictionary", "NSInfo", true, "EX_forward_info_edit:"},
    {"ZQI Graph Preferences Item", "Preferences", "Click To See Graph Preferences", "NSPreferencesGeneral", true,
     "EX_forward_preferences:"},
    {"ZQI Help Item", "Help", "Click For Current Task Help", "EX_help_image", false, "EX_forward_help:"},
    {"ZQI Task Edit Item", "Task", "Click To See Task Preferences", "EX_task_edit_image", false,
     "EX_forward_chart_task_edit:"},
    {"ZQI Data Item", "Data", "Click To See Data Preferences", "EX_data_image", false, "EX_forward_data_edit:"},
    {"ZQI Text Item", "Text", "Click To Enter Textual Formatted Data", "EX_text_image", false,
     "EX_forward_text_edit:"},
    {"ZQI Fetch Item", "Fetch", "Click To Fetch Data", "NSNetwork", true, "EX_forward_fetch_edit:"},
    {"ZQI Projects Item", "Projects", "Click To Add, Remove And Make Current A Project", "EX_projects_image", false,
     "EX_forward_main_preferences:"},
    {"ZQI Skins Item", "Skins", "Click To Import A Skin", "EX_skin_image", false, "EX_forward_graph_edit:"},
    {"ZQI Project Item", "Project", "Click To Edit Project Entries", "EX_project_image", false,
     "EX_forward_project_edit:"},
};
constexpr char k_ex_export_item[] = "ZQI Export Item";

// The export item is offered only with export tool type 1.
bool ex_toolbar_offers_export() {
  // Without a configuration the export item is not offered either.
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  return configuration && configuration->get_EX_export_tool_type() == 1;
}

// Both identifier lists pass through here, so the item is missing from the default layout and from
// the choice for customizing alike. The order of the others is kept.
std::vector<std::string> ex_toolbar_without_export(std::vector<std::string> identifiers) {
  if (ex_toolbar_offers_export()) return identifiers;
  std::vector<std::string> kept;
  for (std::string &identifier : identifiers)
    if (identifier != k_ex_export_item) kept.push_back(std::move(identifier));
  return kept;
}

// The standard preferences as the toolbars' store.
ZQP_Toolbar_Store ex_toolbar_preferences_store() {
  ZQP_Toolbar_Store store;
  store.load = [](const std::string &key, std::vector<std::string> *identifiers) {
    KOF_User_Defaults *defaults = ex_tasks_ui_defaults();
    KOF_Defaults_Value value;
    // False means that no usable layout is stored and leaves the caller's list untouched. A stored
    // empty array is something else: it gives true and an empty list. Elements that are no strings
    // are skipped.
    if (!defaults || !defaults->ZQ_value_for_key(key, value) || value.kind != KOF_Defaults_Value::k_array) return false;
    identifiers->clear();
    for (const KOF_Defaults_Value &item : value.items) {
      std::string text;
      if (item.kind == KOF_Defaults_Value::k_string && item.as_text(text)) identifiers->push_back(text);
    }
    return true;
  };
  store.save = [](const std::string &key, const std::vector<std::string> &identifiers) {
    KOF_User_Defaults *defaults = ex_tasks_ui_defaults();
    // Each call looks the defaults up anew, so the store holds no pointer to them and a save
    // without defaults is dropped.
    if (!defaults) return;
    std::vector<KOF_Defaults_Value> items;
    for (const std::string &identifier : identifiers) items.push_back(KOF_Defaults_Value::string(identifier));
    defaults->ZQ_set_object_for_key(KOF_Defaults_Value::array(std::move(items)), key);
  };
  return store;
}

}  // namespace

// For the main toolbar the key is "ZQP_toolbar_configuration ZQI Main Toolbar".
std::string EX_toolbar_autosave_key(const std::string &identifier) { return "ZQP_toolbar_configuration " + identifier; }

// Builds the toolbar model, points its hooks at this object's methods and gives the model to the
// window. main_ui has to be set before, or no window gets it. The hooks capture this object, which
// is sound because the model is a member and lives no longer than its owner.
void EX_Toolbar_Delegate::EX_make_toolbar() {
  model = std::make_unique<ZQP_Toolbar>(k_ex_main_toolbar);
  model->set_store(ex_toolbar_preferences_store());
  model->set_allows_user_customization(true);
  model->set_autosaves_configuration(true);
  model->set_display_mode(ZQP_TOOLBAR_DISPLAY_ICON_AND_LABEL);
  ZQP_Toolbar_Delegate hooks;
  hooks.item_for_identifier = [this](const std::string &identifier, bool) {
    return toolbar_item_for_item_identifier(identifier);
  };
  hooks.default_identifiers = [this] { return toolbar_default_item_identifiers(); };
  hooks.allowed_identifiers = [this] { return toolbar_allowed_item_identifiers(); };
  hooks.will_add_item = [this](ZQP_Toolbar_Item &item) { toolbar_will_add_item(&item); };
  hooks.did_remove_item = [this](ZQP_Toolbar_Item &item) { toolbar_did_remove_item(&item); };
  hooks.validate_item = [this](ZQP_Toolbar_Item &item) { return validate_toolbar_item(&item) != 0; };
  model->set_delegate(hooks);
  // The window receives a plain pointer while this object keeps ownership. A main window of
  // another class gets no model.
  if (auto *window = dynamic_cast<EX_Tasks_Window *>(main_ui ? main_ui->get_EX_main_window() : nullptr))
    window->set_EX_toolbar_model(model.get());
}

// Each call makes a new item, so the toolbar and the customizing choice never share one. The
// result is null for an identifier that is not in the table, which includes the platform's own
// items.
std::shared_ptr<ZQP_Toolbar_Item> EX_Toolbar_Delegate::toolbar_item_for_item_identifier(const std::string &identifier) {
  for (const EX_Toolbar_Entry &entry : k_ex_toolbar_items) {
    if (identifier != entry.identifier) continue;
    auto item = std::make_shared<ZQP_Toolbar_Item>();
    item->identifier = entry.identifier;
    item->label = item->palette_label = entry.label;
    item->tool_tip = entry.tool_tip;
    item->image_name = entry.image;
    item->system_image = entry.system_image;
    item->target = main_ui;
    item->action = entry.action;
    return item;
  }
  return nullptr;
}

std::vector<std::string> EX_Toolbar_Delegate::toolbar_default_item_identifiers() {
  // The order here is the order in the toolbar. Each of these identifiers is also in the allowed
  // list below, which adds just the colour and skin items; an item added here belongs in both.
  return ex_toolbar_without_export({"ZQI Tasks Item", ZQP_TOOLBAR_SEPARATOR_ITEM, ZQP_TOOLBAR_PRINT_ITEM,
                                    "ZQI Graph Preferences Item", k_ex_export_item, "ZQI Task Edit Item",
                                    "ZQI Data Item", "ZQI Text Item", "ZQI Fetch Item", "ZQI Projects Item",
                                    "ZQI Project Item", ZQP_TOOLBAR_SPACE_ITEM, ZQP_TOOLBAR_FLEXIBLE_SPACE_ITEM,
                                    "ZQI Info Item", "ZQI Help Item", ZQP_TOOLBAR_CUSTOMIZE_ITEM});
}

std::vector<std::string> EX_Toolbar_Delegate::toolbar_allowed_item_identifiers() {
  return ex_toolbar_without_export({ZQP_TOOLBAR_SHOW_COLORS_ITEM, ZQP_TOOLBAR_SEPARATOR_ITEM, ZQP_TOOLBAR_SPACE_ITEM,
                                    ZQP_TOOLBAR_FLEXIBLE_SPACE_ITEM, ZQP_TOOLBAR_CUSTOMIZE_ITEM,
                                    "ZQI Graph Preferences Item", k_ex_export_item, "ZQI Help Item",
                                    ZQP_TOOLBAR_PRINT_ITEM, "ZQI Tasks Item", "ZQI Task Edit Item", "ZQI Data Item",
                                    "ZQI Text Item", "ZQI Fetch Item", "ZQI Projects Item", "ZQI Project Item",
                                    "ZQI Skins Item", "ZQI Info Item"});
}

void EX_Toolbar_Delegate::toolbar_will_add_item(ZQP_Toolbar_Item *item) {
  // The print item comes from the platform without an entry in the table, so its target and action
  // are filled in as it is added. Other items are left as toolbar_item_for_item_identifier made
  // them.
  if (!item || item->identifier != ZQP_TOOLBAR_PRINT_ITEM) return;
  item->tool_tip = "Print Your Document";
  item->target = main_ui;
  item->action = "EX_forward_print:";
}

void EX_Toolbar_Delegate::toolbar_did_remove_item(ZQP_Toolbar_Item *) {}

// Items are enabled whatever the page; the actions that need a chart task test for it themselves
// and do nothing otherwise.
uint8_t EX_Toolbar_Delegate::validate_toolbar_item(ZQP_Toolbar_Item *) { return 1; }

// Sends the item's action to its target, with this delegate and not the item as the sender. An
// item without target or action, such as a separator, does nothing, and neither does an action
// that the target's class does not answer.
void EX_Toolbar_Delegate::EX_perform_item(ZQP_Toolbar_Item *item) {
  if (!item || !item->target || item->action.empty()) return;
  auto *target = static_cast<ZQ_Root *>(item->target);
  const ZQ_Selector action = KOF_selector_from_name(item->action.c_str());
  if (target->get_KOF_class()->KOF_instances_respond_to_selector(action))
    target->KOF_perform_selector_with_object(action, this);
}

// Kept without a reference, because the controller already holds one to this delegate and two
// objects holding each other would never be freed.
void EX_Toolbar_Delegate::setEX_main_ui(EX_Chart_Tasks_UI *ui) { main_ui = ui; }

void EX_Toolbar_Delegate::setEX_toolbar(ZQ_Root *value) { ZQ_assign_retained(toolbar, value); }

EX_Toolbar_Delegate::~EX_Toolbar_Delegate() {
  if (main_ui)
    if (auto *window = dynamic_cast<EX_Tasks_Window *>(main_ui->get_EX_main_window()))
      if (window->get_EX_toolbar_model() == model.get()) window->set_EX_toolbar_model(nullptr);
  ZQ_RELEASE(toolbar);
}
