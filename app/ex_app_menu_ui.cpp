#include "app/ex_app_menu_ui.h"

#include "app/ex_general_preferences.h"
#include "app/ex_plugin_loader.h"
#include "app/ex_support_ui.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/salutation/ex_about_ui.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kotn_check_for_update.h"

#include <cstdio>

namespace {
// Platform-style name outside the naming rule.
const ZQ_Method_Entry ex_app_menu_ui_methods[] = {ZQ_METHOD("awakeFromNib", &EX_App_Menu_UI::awakeFromNib)};

KOT_User_Facility *ex_app_menu_facility() {
  return EX_General_Preferences::EX_shared_preferences()->get_EX_user_facilities();
}

KOT_Document_Manager *ex_app_menu_manager() {
  KOT_User_Facility *facility = ex_app_menu_facility();
  return facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
}

KOT_Application_Companion *ex_app_menu_companion() {
  KOT_User_Facility *facility = ex_app_menu_facility();
  return facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion()) : nullptr;
}

// Whether the application requires a login nobody has given yet.
bool ex_app_menu_login_missing() {
  KOT_Application_Companion *companion = ex_app_menu_companion();
  KOT_Application_Edit_Object *edit = companion ? companion->get_KOT_edit_part() : nullptr;
  return edit && edit->get_KOT_requires_login() && !edit->get_KOT_is_logged_in();
}

EX_Chart_Tasks_UI *ex_app_menu_chart_tasks() { return EX_General_Preferences::EX_shared_preferences()->EX_chart_tasks_ui(); }

void ex_app_menu_open_maker_page(const EX_Maker_Address &address, const char *message) {
  ZQ_Ref<KOF_String> url(KOF_new_string(EX_maker_address(address)));
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  EX_App_Menu_UI::EX_open_web_page_message(url.get(), text.get());
}
}  // namespace

ZQ_DEFINE_CLASS(EX_App_Menu_UI, ZQ_Root, ex_app_menu_ui_methods, {})

std::string EX_maker_address(const EX_Maker_Address &address) {
  ZQ_Ref<KOF_String> key(KOF_new_string(address.key));
  ZQ_Ref<KOF_String> value((new KOF_String)->KOF_init());
  KOF_Preferences::get_KOF_standard_preferences()->KOF_get_string_for_key(value.get(), key.get());
  const std::string text = KOF_text(value.get());
  return text.empty() ? std::string(address.default_value) : text;
}

void EX_App_Menu_UI::awakeFromNib() {
  if (EX_Configuration::EX_shared()->get_EX_configuration_type() != 0) return;
  if (EX_check_for_update_menu_item) EX_check_for_update_menu_item->set_KOI_is_hidden(1);
  if (EX_separator_menu_item) EX_separator_menu_item->set_KOI_is_hidden(1);
}

KOI_Window *EX_App_Menu_UI::EX_front_window() {
  KOT_Document_Manager *manager = ex_app_menu_manager();
  if (!manager) return nullptr;
  auto *document = dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document());
  if (!document) document = dynamic_cast<KOT_Document *>(manager->KOTN_new_default_document());
  return document ? dynamic_cast<KOI_Window *>(document->get_KOTN_window()) : nullptr;
}

uint8_t EX_App_Menu_UI::EX_open_web_page_message(KOF_String *address, KOF_String *message) {
  if (!address) return 0;
  if (!KOT_Web_Navigation_Delegate::KOT_url_may_open(address)) {
    KOF_console_printf("The address \"%s\" is not one the desktop may open.\n", KOF_text(address).c_str());
    return 0;
  }
  if (ZQP_workspace()->open_url(KOF_text(address))) return 1;
  const std::string text = message ? KOF_text(message) : std::string();
  printf("%s\n", text.c_str());
  fflush(stdout);
  ZQ_Ref<KOF_String> title(KOF_new_string("No Internet Connection"));
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title.get(), message, ok.get(), nullptr, nullptr);
  return 0;
}

void EX_App_Menu_UI::EX_show_inspector_page(uint32_t page) {
  KOT_Application_Companion *companion = ex_app_menu_companion();
  KOT_Application_Edit_Object *edit = companion ? companion->get_KOT_edit_part() : nullptr;
  if (!edit) return;
  KOT_Document_Manager *manager = ex_app_menu_manager();
  auto *document = manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  KOT_Inspector_Controller_Interface *inspector = nullptr;
  if (document) {
    inspector = dynamic_cast<KOT_Inspector_Controller_Interface *>(document->KOTN_inspector_controller(companion));
  } else {
    KOT_User_Facility *facility = ex_app_menu_facility();
    auto *delegate = facility ? dynamic_cast<KOT_Application_Delegate *>(facility->get_KOT_application_delegate())
                              : nullptr;
    inspector = delegate ? delegate->KOT_shared_inspector() : nullptr;
  }
  if (!inspector) return;
  edit->set_KOT_inspector_page(page);
  if (edit->KOT_show_in_inspector(inspector)) inspector->KOT_show_inspector();
}

void EX_App_Menu_UI::EX_show_update_web_page(ZQ_Root *) {
  ex_app_menu_open_maker_page(EX_DOWNLOAD_PAGE,
                              "You need to connect your computer to the Internet to update this application.");
}

void EX_App_Menu_UI::EX_show_how_to_automate_graphs(ZQ_Root *) {
  ex_app_menu_open_maker_page(EX_DEVELOPER_PAGE,
                              "You need to connect your computer to the Internet to learn more about automating graphs.");
}

void EX_App_Menu_UI::EX_show_quorvel_builder_user_manual(ZQ_Root *) {
  KOI_Window *window = EX_front_window();
  if (KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator())
    locator->KOT_show_manual_for_window(window);
}

void EX_App_Menu_UI::EX_show_community_forums(ZQ_Root *) {
  KOI_Window *window = EX_front_window();
  if (KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::get_KOT_shared_manual_page_locator())
    locator->KOT_show_forums_for_window(window);
}

void EX_App_Menu_UI::EX_show_graph_user_manual(ZQ_Root *) {
  if (EX_Chart_Tasks_UI *tasks = ex_app_menu_chart_tasks()) tasks->EX_show_graph_user_manual(nullptr);
}

void EX_App_Menu_UI::EX_show_quorvel_code_reference_manual(ZQ_Root *) {
  if (EX_Chart_Tasks_UI *tasks = ex_app_menu_chart_tasks()) tasks->EX_show_quorvel_code_reference_manual(nullptr);
}

void EX_App_Menu_UI::EX_show_quorvel_server_reference_manual(ZQ_Root *) {
  if (EX_Chart_Tasks_UI *tasks = ex_app_menu_chart_tasks()) tasks->EX_show_quorvel_server_reference_manual(nullptr);
}

void EX_App_Menu_UI::EX_show_check_for_update(ZQ_Root *) {
  KOT_User_Facility *facility = ex_app_menu_facility();
  if (!facility) return;
  // One update check for the application, kept by the facility.
  auto *checker = dynamic_cast<KOTN_Check_For_Update *>(facility->get_KOT_update_checker());
  if (!checker) {
    ZQ_Ref<KOTN_Check_For_Update> made((new KOTN_Check_For_Update)->KOT_init_with_user_facility(facility));
    facility->set_KOT_update_checker(made.get());
    checker = made.get();
  }
  checker->KOTN_check_for_update();
}

void EX_App_Menu_UI::EX_show_support(ZQ_Root *) {
  // The support object keeps itself until its sheet ends.
  EX_Support_UI::EX_new_support_ui()->EX_show_support();
}

void EX_App_Menu_UI::EX_show_console(ZQ_Root *) {
  if (!ex_app_menu_login_missing()) EX_show_inspector_page(EX_INSPECTOR_PAGE_CONSOLE);
}

void EX_App_Menu_UI::EX_show_preferences(ZQ_Root *) {
  if (!ex_app_menu_login_missing()) EX_show_inspector_page(EX_INSPECTOR_PAGE_PREFERENCES);
}

void EX_App_Menu_UI::EX_show_login(ZQ_Root *) { EX_show_inspector_page(EX_INSPECTOR_PAGE_LOGIN); }

void EX_App_Menu_UI::EX_show_about(ZQ_Root *) { EX_About_UI::EX_shared()->EX_show_about_for_window(EX_front_window()); }

void EX_App_Menu_UI::EX_show_quorvel_admin(ZQ_Root *) { ZQP_workspace()->launch_application("Quorvel Admin"); }

void EX_App_Menu_UI::EX_show_plugin_loader(ZQ_Root *) { EX_Plugin_Loader::EX_shared()->EX_open_plugin(nullptr); }
