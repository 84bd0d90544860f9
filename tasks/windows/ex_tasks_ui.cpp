#include "tasks/windows/ex_tasks_ui.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/project/ex_project.h"
#include "tasks/windows/ex_tools.h"
#include "toolkit/kit/koi_view.h"

namespace {
void ex_tasks_ui_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Abstract base class method called."));
}
}  // namespace

// ---------------------------------------------------------------------------
// Tasks window controller base.

ZQ_DEFINE_CLASS(EX_Tasks_UI, ZQ_Root, {}, {})

EX_Tasks_UI *EX_Tasks_UI::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

void EX_Tasks_UI::EX_make_controllers() { ex_tasks_ui_overload("EX_make_controllers", this); }
void EX_Tasks_UI::EX_forward_current_controller(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_current_controller:", this); }
void EX_Tasks_UI::EX_update_to_controller(EX_Task_View_Controller *) { ex_tasks_ui_overload("EX_update_to_controller:", this); }
void EX_Tasks_UI::EX_switch_to_new_controller(EX_Task_View_Controller *) { ex_tasks_ui_overload("EX_switch_to_new_controller:", this); }
void EX_Tasks_UI::EX_update_project_header() { ex_tasks_ui_overload("EX_update_project_header", this); }
void EX_Tasks_UI::EX_forward_help(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_help:", this); }
void EX_Tasks_UI::EX_forward_overall_help(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_overall_help:", this); }
void EX_Tasks_UI::EX_did_end_tool() { ex_tasks_ui_overload("EX_did_end_tool", this); }

void EX_Tasks_UI::EX_prepare_for_modal_session() {
  if (EX_current_controller) EX_current_controller->EX_prepare_for_modal_session();
}

void EX_Tasks_UI::EX_did_end_print_operation_success_context_info(ZQ_Root *, uint8_t, ZQ_Root *) {}

void EX_Tasks_UI::EX_finish_help_with_alert_result(uint32_t) {}

void EX_Tasks_UI::set_EX_help_view_controller(EX_Tool_View_Controller *tool) {
  ZQ_assign_retained(EX_help_view_controller, tool);
}

EX_Tasks_UI::~EX_Tasks_UI() { ZQ_RELEASE(EX_help_view_controller); }

// ---------------------------------------------------------------------------
// Chart tasks window controller.

ZQ_DEFINE_CLASS(EX_Chart_Tasks_UI, EX_Tasks_UI, {}, {})

EX_Chart_Tasks_UI *EX_Chart_Tasks_UI::KOF_init() {
  EX_Tasks_UI::KOF_init();
  return this;
}

void EX_Chart_Tasks_UI::EX_reset_to_new_root_directory() { ex_tasks_ui_overload("EX_reset_to_new_root_directory", this); }
void EX_Chart_Tasks_UI::EX_forward_selector(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_selector:", this); }
void EX_Chart_Tasks_UI::EX_forward_data_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_data_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_chart_task_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_chart_task_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_text_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_text_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_fetch_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_fetch_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_info_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_info_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_project_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_project_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_main_preferences(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_main_preferences:", this); }
void EX_Chart_Tasks_UI::EX_forward_graph_edit(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_graph_edit:", this); }
void EX_Chart_Tasks_UI::EX_forward_root_directory_controller(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_root_directory_controller:", this); }
void EX_Chart_Tasks_UI::EX_forward_preferences(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_preferences:", this); }
void EX_Chart_Tasks_UI::EX_forward_table_help(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_table_help:", this); }
void EX_Chart_Tasks_UI::EX_show_graph_user_manual(ZQ_Root *) { ex_tasks_ui_overload("EX_show_graph_user_manual:", this); }
void EX_Chart_Tasks_UI::EX_show_quorvel_builder_user_manual(ZQ_Root *) { ex_tasks_ui_overload("EX_show_quorvel_builder_user_manual:", this); }
void EX_Chart_Tasks_UI::EX_show_quorvel_code_reference_manual(ZQ_Root *) { ex_tasks_ui_overload("EX_show_quorvel_code_reference_manual:", this); }
void EX_Chart_Tasks_UI::EX_show_quorvel_server_reference_manual(ZQ_Root *) { ex_tasks_ui_overload("EX_show_quorvel_server_reference_manual:", this); }
void EX_Chart_Tasks_UI::EX_forward_print(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_print:", this); }
void EX_Chart_Tasks_UI::EX_forward_import(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_import:", this); }
void EX_Chart_Tasks_UI::EX_forward_export(ZQ_Root *) { ex_tasks_ui_overload("EX_forward_export:", this); }
void EX_Chart_Tasks_UI::EX_export_to_quorvel_builder(ZQ_Root *) { ex_tasks_ui_overload("EX_export_to_quorvel_builder:", this); }
void EX_Chart_Tasks_UI::EX_window_did_forward_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_did_forward_with_notification:", this); }
void EX_Chart_Tasks_UI::EX_window_did_hide_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_did_hide_with_notification:", this); }
void EX_Chart_Tasks_UI::EX_window_did_move_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_did_move_with_notification:", this); }
void EX_Chart_Tasks_UI::EX_window_will_close_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_will_close_with_notification:", this); }
void EX_Chart_Tasks_UI::EX_window_will_enter_fullscreen_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_will_enter_fullscreen_with_notification:", this); }
void EX_Chart_Tasks_UI::EX_window_will_exit_fullscreen_with_notification(ZQ_Root *) { ex_tasks_ui_overload("EX_window_will_exit_fullscreen_with_notification:", this); }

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
void EX_Chart_Tasks_UI::set_EX_graph_user_manual(ZQ_Root *value) { ZQ_assign_retained(EX_graph_user_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_builder_user_manual(ZQ_Root *value) { ZQ_assign_retained(EX_quorvel_builder_user_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_code_reference_manual(ZQ_Root *value) { ZQ_assign_retained(EX_quorvel_code_reference_manual, value); }
void EX_Chart_Tasks_UI::set_EX_quorvel_server_reference_manual(ZQ_Root *value) { ZQ_assign_retained(EX_quorvel_server_reference_manual, value); }

EX_Chart_Tasks_UI::~EX_Chart_Tasks_UI() {
  EX_current_tool = nullptr;
  ZQ_RELEASE(EX_main_preferences);
  ZQ_RELEASE(EX_root_directory_view_controller);
  ZQ_RELEASE(EX_info_view_controller);
  ZQ_RELEASE(EX_fetch_view_controller);
  ZQ_RELEASE(EX_text_view_controller);
  ZQ_RELEASE(EX_project_edit_view_controller);
  ZQ_RELEASE(EX_main_preferences_view_controller);
  ZQ_RELEASE(EX_selector_view_controller);
  ZQ_RELEASE(EX_data_edit_view_controller);
  ZQ_RELEASE(EX_chart_task_edit_view_controller);
  ZQ_RELEASE(EX_graph_edit_view_controller);
  ZQ_RELEASE(project_object);
  ZQ_RELEASE(EX_graph_user_manual);
  ZQ_RELEASE(EX_quorvel_builder_user_manual);
  ZQ_RELEASE(EX_quorvel_code_reference_manual);
  ZQ_RELEASE(EX_quorvel_server_reference_manual);
}

// ---------------------------------------------------------------------------
// Tasks window.

ZQ_DEFINE_CLASS(EX_Tasks_Window, KOI_Window, {}, {})

EX_Tasks_Window *EX_Tasks_Window::KOF_init() {
  KOI_Window::KOF_init();
  EX_does_quit_on_close = 0;
  return this;
}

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

void EX_Tasks_Window::KOI_close() {
  if (EX_does_quit_on_close) return ex_tasks_ui_overload("terminate:", this);
  KOI_Window::KOI_close();
}

void EX_Tasks_Window::KOI_resign_key_window() {
  if (ZQ_Root *delegate = get_KOI_delegate()) delegate->KOF_perform_selector(ZQ_SEL("EX_prepare_for_modal_session"));
  KOI_Window::KOI_resign_key_window();
}

void EX_Tasks_Window::KOI_resign_main_window() {
  if (ZQ_Root *delegate = get_KOI_delegate()) delegate->KOF_perform_selector(ZQ_SEL("EX_prepare_for_modal_session"));
  KOI_Window::KOI_resign_main_window();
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

void EX_Toolbar_Delegate::EX_make_toolbar() { ex_tasks_ui_overload("EX_make_toolbar", this); }

void EX_Toolbar_Delegate::setEX_main_ui(EX_Chart_Tasks_UI *ui) { ZQ_assign_retained(main_ui, ui); }

void EX_Toolbar_Delegate::setEX_toolbar(ZQ_Root *value) { ZQ_assign_retained(toolbar, value); }

EX_Toolbar_Delegate::~EX_Toolbar_Delegate() {
  ZQ_RELEASE(toolbar);
  ZQ_RELEASE(main_ui);
}
