#include "app/ex_zentrac_app.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "app/ex_server_manager.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <mutex>
#include <string>
#include <vector>

#include "app/ex_directory_access_manager.h"
#include "app/ex_folder_resolver.h"
#include "app/ex_general_preferences.h"
#include "app/ex_app_menu_ui.h"
#include "app/ex_history_menus.h"
#include "app/ex_installation_data.h"
#include "app/ex_menu_managers.h"
#include "app/ex_tools_menus.h"
#include "app/ex_plugin_loader.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_user_facilities.h"
#include "pageview/books/dru_document_book_maker.h"
#include "pageview/preferences/dru_application_preferences.h"
#include "pageview/web/dru_web_image_maker.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/threads/kof_thread.h"
#include "net/server/nev_socket_server.h"
#include "platform/ui/app/zqp_application_main.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_root_directory_preferences.h"
#include "tasks/salutation/ex_about_ui.h"
#include "tasks/salutation/ex_salutation_ui.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

ZQ_DEFINE_CLASS(EX_Boot_Strap, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKFN_Document_Manager_UI, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(EX_Zentrac_App, ZQ_Root, {}, {})

namespace {

constexpr uint32_t ZENTRAC_APPLICATION_TYPE = 101;
// The kind of distribution this application records in the configuration.
constexpr uint32_t ZENTRAC_DISTRIBUTION_TYPE = 1;
constexpr uint32_t ZENTRAC_LOCAL_FACILITY_KIND = 1;
constexpr uint32_t ZENTRAC_UTF8 = 4;
constexpr const char *ZENTRAC_AGENT_ARGUMENT = "ZQ_agent_type";
// The plain word that shows the chart tasks window once launched, as its
// menu command does.
constexpr const char *ZENTRAC_CHART_TASKS_ARGUMENT = "EX_show_chart_tasks";

std::atomic<void (*)(const char *)> zentrac_launch_observer{nullptr};
std::mutex zentrac_arguments_lock;
std::vector<std::string> zentrac_arguments;
bool zentrac_arguments_set = false;
EX_Boot_Strap *zentrac_boot_strap = nullptr;

void zentrac_step(const char *step) {
  if (auto observer = zentrac_launch_observer.load()) observer(step);
}

// The application's icon in its bundle, which the page-view servers answer
// a browser's "/favicon.ico" with.
constexpr const char *ZENTRAC_ICON_RESOURCE = "Zentrac_icon";
// The largest icon file taken.
constexpr std::uintmax_t ZENTRAC_ICON_LIMIT = 1 << 20;

void zentrac_install_site_icon() {
  const std::string path = ZQP_bundle_path_for_resource(ZQP_main_bundle_path(), ZENTRAC_ICON_RESOURCE, "png", "");
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error) ||
      std::filesystem::file_size(path, error) > ZENTRAC_ICON_LIMIT || error)
    return;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return;
  ZQ_Ref<KOF_Bytes> png((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size())));
  NEV_Socket_Server::NEV_set_site_icon_png(png.get());
}

// Whether the command line holds the plain word.
bool zentrac_has_argument(const char *word) {
  std::lock_guard<std::mutex> hold(zentrac_arguments_lock);
  if (!zentrac_arguments_set) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string argument;
    while (std::getline(in, argument, '\0')) zentrac_arguments.push_back(argument);
    zentrac_arguments_set = true;
  }
  for (size_t i = 1; i < zentrac_arguments.size(); i++)
    if (zentrac_arguments[i] == word) return true;
  return false;
}

bool zentrac_has_agent_argument() { return zentrac_has_argument(ZENTRAC_AGENT_ARGUMENT); }

KOT_User_Facility *zentrac_facility() {
  return EX_General_Preferences::EX_shared_preferences()->get_EX_user_facilities();
}

KOT_Document_Manager *zentrac_document_manager() {
  KOT_User_Facility *facility = zentrac_facility();
  return facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
}

KOT_Application_Delegate *zentrac_delegate() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return facility ? dynamic_cast<KOT_Application_Delegate *>(facility->get_KOT_application_delegate()) : nullptr;
}

// ---- The platform's application bridge ----

void *zentrac_bridge_make(const char *class_name) {
  ZQ_Class *cls = KOF_class_from_name(class_name);
  if (cls == nullptr || !cls->KOF_is_subclass_of_class(EX_Zentrac_App::KOF_class_record())) return nullptr;
  return static_cast<EX_Zentrac_App *>(cls->KOF_alloc())->KOF_init();
}

bool zentrac_bridge_load(void *application, const char *path) {
  // The main interface file: the menus, their managers and the application
  // menu's target (the application delegate is the boot-strap's).
  ZQ_Ref<KOF_String> text(KOF_new_string(path));
  return static_cast<EX_Zentrac_App *>(application)->EX_load_main_interface(text.get()) != 0;
}

void zentrac_bridge_open(void *application, const char *path) {
  ZQ_Ref<KOF_String> text(KOF_new_string(path));
  static_cast<EX_Zentrac_App *>(application)->EX_open_file(text.get());
}

bool zentrac_bridge_is_plain_word(void *, const char *word) {
  return std::strcmp(word, ZENTRAC_AGENT_ARGUMENT) == 0 || std::strcmp(word, ZENTRAC_CHART_TASKS_ARGUMENT) == 0;
}

void zentrac_bridge_finish(void *application) {
  static_cast<EX_Zentrac_App *>(application)->EX_finish_launching();
}

void zentrac_bridge_did_finish(void *application) {
  static_cast<EX_Zentrac_App *>(application)->EX_did_finish_launching();
}

int zentrac_bridge_launched(void *application) {
  return static_cast<EX_Zentrac_App *>(application)->EX_report_serving();
}

void zentrac_bridge_terminate(void *application) {
  auto *app = static_cast<EX_Zentrac_App *>(application);
  app->EX_terminate(nullptr);
  app->KOF_release();
}

}  // namespace

extern "C" void EX_set_process_arguments(int argc, const char *const *argv) {
  std::lock_guard<std::mutex> hold(zentrac_arguments_lock);
  zentrac_arguments.clear();
  for (int i = 0; i < argc; i++) zentrac_arguments.push_back(argv[i] ? argv[i] : "");
  zentrac_arguments_set = true;
}

extern "C" void EX_install_application_bridge(void) {
  ZQP_Application_Bridge bridge{zentrac_bridge_make,      zentrac_bridge_load,       zentrac_bridge_open,
                                zentrac_bridge_finish,    zentrac_bridge_terminate,  zentrac_bridge_did_finish,
                                zentrac_bridge_launched,  zentrac_bridge_is_plain_word};
  ZQP_set_application_bridge(&bridge);
}

namespace {
// The program links this library, so the bridge is in place before main.
struct Zentrac_Bridge_Installer {
  Zentrac_Bridge_Installer() { EX_install_application_bridge(); }
} zentrac_bridge_installer;
}  // namespace

// ---------------------------------------------------------------------------
// Boot-strap

EX_Boot_Strap *EX_Boot_Strap::EX_shared() {
  if (!zentrac_boot_strap) zentrac_boot_strap = static_cast<EX_Boot_Strap *>((new EX_Boot_Strap)->KOF_init());
  return zentrac_boot_strap;
}

void EX_Boot_Strap::EX_release_shared() {
  if (zentrac_boot_strap) zentrac_boot_strap->KOF_release();
  zentrac_boot_strap = nullptr;
}

void EX_Boot_Strap::EX_setup_for_type_edition_type(uint32_t type, uint32_t edition) {
  application_type = type;
  edition_type = edition;
  // The run mode comes before any facility is made.
  KOT_set_run_mode(ZENTRAC_RUN_MODE_WITH_EDITING);
  // The libraries' start-ups, in the server manager's order, before the
  // facility's preferences start the first page-view server; a later start
  // of the manager's own server finds them done.
  zentrac_step("library start-ups");
  EX_Server_Manager::EX_start_libraries();
  // The server preferences start from the bundle's default when the run
  // root has none yet. The desktop facility makes its companion, and with
  // it the application preferences that read this file, as it is made: the
  // file must be in place first or the servers see every switch off.
  std::string bundle = ZQP_bundle_path("Zentrac");
  if (!bundle.empty()) EX_seed_server_preferences(ZQP_bundle_path_for_resource(bundle, "server", "zqidefinition", ""));
  // The application companion is the page-view library's (the engine
  // companion with the page-view servers added): its preferences start the
  // servers the saved server preferences ask for. Books open as the
  // engine's graphic documents, in the engine's desktop facility.
  KOT_Application_Companion_Interface::set_KOT_implementation_class(DRU_Server_Edit_Companion::KOF_class_record());
  KOT_Document_Manager_Interface::set_KOT_implementation_class(HK_Graphic_Document_Manager::KOF_class_record());
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_class_kind(
      HK_Screen_User_Facility::KOF_class_record(), ZENTRAC_LOCAL_FACILITY_KIND);
  if (facility && !facility->get_KOT_application_delegate()) {
    auto *delegate = (new KOT_Application_Delegate)->KOT_init_with_user_facility(facility);
    facility->set_KOT_application_delegate(delegate);
  }
  // The books the page-view servers serve lie under the run root as well
  // (a "DRU_document_deployment_folder" setting still names another).
  const std::string run_root = EX_run_root();
  if (!run_root.empty()) {
    ZQ_Ref<KOF_String> deployment(EX_new_path_under(run_root, EX_DEPLOYMENT_FOLDER));
    DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(deployment.get());
    // An installed program brings the sample books in its bundle: the
    // deployment folder gets those it lacks, so "sample" is served.
    if (!bundle.empty())
      EX_seed_sample_books(ZQP_bundle_path_for_resource(bundle, EX_SAMPLE_BOOKS_FOLDER, "", ""),
                           KOF_text(deployment.get()));
  }
}

// ---------------------------------------------------------------------------
// Document manager interface

HKFN_Document_Manager_UI *HKFN_Document_Manager_UI::KOF_init() {
  ZQ_Root::KOF_init();
  HKFN_agent_mode = HKFN_AGENT_MODE_NORMAL;
  return this;
}

namespace {
// Authorises the standard folder and copies its path into the manager's
// standard folder path.
void zentrac_authorise_standard_folder(KOT_Document_Manager *manager) {
  EX_Standard_Directory_Access_Manager *standard = EX_Standard_Directory_Access_Manager::EX_shared();
  standard->EX_access_directory();
  KOF_String *folder = standard->get_EX_directory_path();
  if (manager && manager->get_KOTN_standard_folder_path() && folder)
    manager->get_KOTN_standard_folder_path()->KOF_set_from_text_encoding_type(KOF_text(folder), ZENTRAC_UTF8);
}

KOT_Document *zentrac_current_document() {
  KOT_Document_Manager *manager = zentrac_document_manager();
  return manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
}

// The window a document is shown in. A document shown only as a page view
// (as this program opens its books: it has no desktop) has none; a window
// of the window layer then stands for it, titled as the document, so that
// the welcome has the window it is a sheet on. Nil without a document.
KOT_Platform_Window *zentrac_document_stand_in = nullptr;
KOI_Window *zentrac_welcome_window_for(KOT_Document *document) {
  if (!document) return nullptr;
  if (auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window())) return window;
  if (!zentrac_document_stand_in) {
    const KOT_Rectangle frame = document->window_frame;
    auto *window = static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(frame, 15, 2, 0));
    if (!window) return nullptr;
    if (KOF_String *title = document->get_KOTN_window_title()) window->KOI_update_title(title);
    zentrac_document_stand_in = window;
  }
  return zentrac_document_stand_in;
}
}  // namespace

void HKFN_Document_Manager_UI::HKFN_prepare_launch() {
  zentrac_step("prepare launch");
  EX_General_Preferences::EX_shared_preferences()->EX_apply_general_preferences();
  EX_Server_Directory_Access_Manager::EX_shared()->EX_access_directory();
  zentrac_authorise_standard_folder(zentrac_document_manager());
  EX_Plugin_Loader::EX_shared()->EX_load_default_plugin();
}

void HKFN_Document_Manager_UI::HKFN_forward_inspector(ZQ_Root *) {
  KOT_Document *document = zentrac_current_document();
  if (!document) return;
  if (auto *inspector = dynamic_cast<KOT_Inspector_Controller_Interface *>(document->KOTN_inspector_controller(nullptr)))
    inspector->KOT_show_inspector();
  document->KOTN_inspect_selection();
}

void HKFN_Document_Manager_UI::HKFN_forward_new_document(ZQ_Root *) {
  KOT_Document_Manager *manager = zentrac_document_manager();
  if (!manager) return;
  zentrac_authorise_standard_folder(manager);
  manager->KOTN_open_standard_document();
}

void HKFN_Document_Manager_UI::HKFN_forward_new_document_with_copy_service_contents(ZQ_Root *) {
  if (KOT_Document_Manager *manager = zentrac_document_manager()) manager->HK_new_untitled_document();
}

void HKFN_Document_Manager_UI::HKFN_export_to_current_document(ZQ_Root *) {
  if (KOT_Document *document = zentrac_current_document()) document->KOTN_export_document();
}

void HKFN_Document_Manager_UI::HKFN_import_from_current_document(ZQ_Root *) {
  if (KOT_Document *document = zentrac_current_document()) document->KOTN_import_document();
}

void HKFN_Document_Manager_UI::HKFN_save_current_document(ZQ_Root *) {
  KOT_Document *document = zentrac_current_document();
  if (!document) return;
  document->KOTN_save_document();
  EX_General_Preferences::EX_shared_preferences()->EX_save_preferences();
}

void HKFN_Document_Manager_UI::HKFN_save_as_current_document(ZQ_Root *) {
  if (KOT_Document *document = zentrac_current_document()) document->KOTN_save_document_as();
}

void HKFN_Document_Manager_UI::HKFN_revert_to_save_current_document(ZQ_Root *) {
  if (KOT_Document *document = zentrac_current_document()) document->KOTN_revert_to_saved(nullptr);
}

void HKFN_Document_Manager_UI::HKFN_change_current_document_page_layout(ZQ_Root *) {
  KOT_Document *document = zentrac_current_document();
  if (auto *controls = document ? dynamic_cast<KOTN_Document_UI *>(document->get_KOTN_controls()) : nullptr)
    controls->KOTN_change_page_layout(nullptr);
}

void HKFN_Document_Manager_UI::HKFN_print_current_document(ZQ_Root *) {
  EX_print_document(zentrac_current_document());
}

void HKFN_Document_Manager_UI::HKFN_application_did_launch() {
  if (HKFN_agent_mode == HKFN_AGENT_MODE_NORMAL) {
    HKFN_open_current_document_with_welcome(nullptr);
  } else if (HKFN_agent_mode == HKFN_AGENT_MODE_AGENT) {
    HKFN_apply_application_preferences();
  }
}

void HKFN_Document_Manager_UI::HKFN_open_current_document_with_welcome(ZQ_Root *) {
  zentrac_step("document");
  if (KOT_Document_Manager *manager = zentrac_document_manager()) {
    if (!manager->get_KOTN_current_document()) manager->KOTN_open_standard_document();
  }
  // The welcome sheet, once per version, on the opened document's window.
  KOT_Document *document = zentrac_current_document();
  EX_Salutation_UI *salutation = EX_Salutation_UI::EX_shared();
  salutation->EX_show_welcome_for_window(zentrac_welcome_window_for(document));
  // The sheet has no screen here: the line that says so is a routine
  // notice, printed with --verbose only.
  if (salutation->get_EX_is_welcome_showing() && KOF_Console::get_KOF_shared_console()->get_KOF_developer_report_printing()) {
    zentrac_step("welcome");
    KOF_String *title = document ? document->get_KOTN_window_title() : nullptr;
    printf("The welcome page of version %s is shown on the window \"%s\".\n", KOT_WELCOME_VERSION,
           title ? KOF_text(title).c_str() : "");
    fflush(stdout);
  }
  HKFN_apply_application_preferences();
}

void HKFN_Document_Manager_UI::HKFN_apply_application_preferences() {
  zentrac_step("apply preferences");
  KOT_User_Facility *facility = zentrac_facility();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion()) : nullptr;
  if (companion && companion->get_KOT_edit_part()) companion->get_KOT_edit_part()->KOT_apply_application_preferences();
}

// ---------------------------------------------------------------------------
// Application

EX_Zentrac_App *EX_Zentrac_App::KOF_init() {
  ZQ_Root::KOF_init();
  EX_document_manager_user_interface = nullptr;
  return this;
}

EX_Zentrac_App::~EX_Zentrac_App() {
  EX_Boot_Strap::EX_release_shared();
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  if (helper->get_KOT_application() == this) helper->set_KOT_application(nullptr);
  ZQ_RELEASE(EX_app_menu_ui);
  ZQ_RELEASE(EX_main_menu);
  ZQ_RELEASE(EX_main_interface_objects);
  ZQ_Root **outlets[] = {&EX_align_menu_manager,   &EX_arrange_menu_manager,    &EX_edit_menu_manager,
                         &EX_editor_menu_manager,  &EX_file_menu_manager,       &EX_history_menu_manager,
                         &EX_laboratory_menu_manager, &EX_palettes_menu_manager, &EX_recent_menu_manager,
                         &EX_tools_menu_manager,   &EX_inspector_menu_manager};
  for (ZQ_Root **outlet : outlets) {
    if (*outlet) (*outlet)->KOF_release();
    *outlet = nullptr;
  }
  if (EX_document_manager_user_interface) EX_document_manager_user_interface->KOF_release();
}

namespace {
// The classes the main interface file may make besides views.
void zentrac_register_interface_classes() {
  for (ZQ_Class *cls :
       {EX_File_Menu_Manager::KOF_class_record(), EX_Edit_Menu_Manager::KOF_class_record(),
        EX_Editor_Menu_Manager::KOF_class_record(), EX_Align_Menu_Manager::KOF_class_record(),
        EX_Arrange_Menu_Manager::KOF_class_record(), EX_History_Menu_Manager::KOF_class_record(),
        EX_Recent_Menu_Manager::KOF_class_record(), EX_Tools_Menu_Manager::KOF_class_record(),
        EX_Inspector_Menu_Manager::KOF_class_record(), EX_Palettes_Menu_Manager::KOF_class_record(),
        EX_Laboratory_Menu_Manager::KOF_class_record(), EX_App_Menu_UI::KOF_class_record()})
    KOT_register_layout_object_class(cls);
}

void zentrac_assign(ZQ_Root *&field, ZQ_Root *value) {
  if (value == field) return;
  if (value) value->KOF_retain();
  if (field) field->KOF_release();
  field = value;
}
}  // namespace

void EX_Zentrac_App::set_EX_align_menu_manager(ZQ_Root *value) { zentrac_assign(EX_align_menu_manager, value); }
void EX_Zentrac_App::set_EX_arrange_menu_manager(ZQ_Root *value) { zentrac_assign(EX_arrange_menu_manager, value); }
void EX_Zentrac_App::set_EX_edit_menu_manager(ZQ_Root *value) { zentrac_assign(EX_edit_menu_manager, value); }
void EX_Zentrac_App::set_EX_editor_menu_manager(ZQ_Root *value) { zentrac_assign(EX_editor_menu_manager, value); }
void EX_Zentrac_App::set_EX_file_menu_manager(ZQ_Root *value) { zentrac_assign(EX_file_menu_manager, value); }
void EX_Zentrac_App::set_EX_history_menu_manager(ZQ_Root *value) { zentrac_assign(EX_history_menu_manager, value); }
void EX_Zentrac_App::set_EX_laboratory_menu_manager(ZQ_Root *value) {
  zentrac_assign(EX_laboratory_menu_manager, value);
}
void EX_Zentrac_App::set_EX_palettes_menu_manager(ZQ_Root *value) { zentrac_assign(EX_palettes_menu_manager, value); }
void EX_Zentrac_App::set_EX_recent_menu_manager(ZQ_Root *value) { zentrac_assign(EX_recent_menu_manager, value); }
void EX_Zentrac_App::set_EX_tools_menu_manager(ZQ_Root *value) { zentrac_assign(EX_tools_menu_manager, value); }
void EX_Zentrac_App::set_EX_inspector_menu_manager(ZQ_Root *value) {
  zentrac_assign(EX_inspector_menu_manager, value);
}
void EX_Zentrac_App::set_EX_app_menu_ui(ZQ_Root *value) { zentrac_assign(EX_app_menu_ui, value); }
void EX_Zentrac_App::set_KOT_main_menu(ZQ_Root *value) { zentrac_assign(EX_main_menu, value); }

uint8_t EX_Zentrac_App::EX_load_main_interface(KOF_String *path) {
  zentrac_register_interface_classes();
  std::ifstream in(path ? KOF_text(path) : std::string(), std::ios::binary);
  if (!path || !in) {
    KOF_console_printf("Could not load nib named: %s\n", path ? KOF_text(path).c_str() : "");
    return 0;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQ_Ref<KOF_String> text(KOF_new_string(bytes));
  if (!EX_main_interface_objects) EX_main_interface_objects = (new KOF_Object_Array)->KOF_init();
  const uint8_t loaded = KOT_instantiate_layout(text.get(), this, EX_main_interface_objects);
  // The main menu is reached through the application (the palettes fill
  // theirs there).
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  if (!helper->get_KOT_application()) helper->set_KOT_application(this);
  return loaded;
}

void EX_Zentrac_App::set_EX_launch_observer(void (*observer)(const char *)) { zentrac_launch_observer.store(observer); }

void EX_Zentrac_App::EX_finish_launching() {
  // The configuration record is read from this application's bundle (the
  // main function names it; a launch without it reads "Zentrac").
  zentrac_step("configuration");
  if (ZQP_main_bundle_name().empty()) ZQP_bundle_set_main_bundle_name("Zentrac");
  zentrac_install_site_icon();
  // The servers' root address answers the browser front's login page.
  ZQ_Ref<KOF_String> front_query(KOF_new_string(DRU_WEB_FRONT_QUERY));
  NEV_Socket_Server::NEV_set_root_query(front_query.get());
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  configuration->set_EX_distribution_type(ZENTRAC_DISTRIBUTION_TYPE);
  const uint32_t configuration_type = configuration->get_EX_configuration_type();
  // The chart tasks keep their root folder in the run root's library folder.
  const std::string run_root = EX_run_root();
  if (!run_root.empty() && !EX_Root_Directory_Preferences::EX_library_directory()) {
    ZQ_Ref<KOF_String> library(EX_new_path_under(run_root, "/Library"));
    EX_Root_Directory_Preferences::EX_set_library_directory(library.get());
  }
  zentrac_step(configuration_type ? "boot-strap(101,2)" : "boot-strap(101,1)");
  EX_Boot_Strap::EX_shared()->EX_setup_for_type_edition_type(ZENTRAC_APPLICATION_TYPE, configuration_type ? 2 : 1);
  // The chart tasks window the general preferences make on first request.
  EX_Chart_Tasks_UI::EX_set_window_class(EX_Chart_Tasks_UI::KOF_class_record());
  zentrac_step("manager UI");
  if (!EX_document_manager_user_interface)
    EX_document_manager_user_interface = (new HKFN_Document_Manager_UI)->KOF_init();
  if (zentrac_has_agent_argument()) {
    zentrac_step("agent flag");
    EX_document_manager_user_interface->set_HKFN_agent_mode(HKFN_AGENT_MODE_AGENT);
  }
  // The welcome pages' folder and the about window's interface file, in
  // this application's bundle.
  static constexpr char k_salutation_folder[] = "EX_zentrac_salutation";
  static constexpr char k_about_interface[] = "EX_Zentrac_About_UI";
  if (KOF_String *folder = EX_Salutation_UI::EX_shared()->get_EX_directory_name())
    folder->KOF_copy_characters_length(k_salutation_folder, sizeof k_salutation_folder - 1);
  if (KOF_String *interface = EX_About_UI::EX_shared()->get_EX_nib_name())
    interface->KOF_copy_characters_length(k_about_interface, sizeof k_about_interface - 1);
  // The Inspector item goes to the application delegate.
  if (auto *inspector = dynamic_cast<EX_Inspector_Menu_Manager *>(EX_inspector_menu_manager))
    if (KOT_Application_Delegate *delegate = zentrac_delegate())
      delegate->set_KOT_inspector_menu_item(inspector->get_EX_inspector_menu_item());
  EX_document_manager_user_interface->HKFN_prepare_launch();
}

void EX_Zentrac_App::EX_did_finish_launching() {
  if (KOT_Application_Delegate *delegate = zentrac_delegate()) delegate->applicationDidFinishLaunching(this);
}

void EX_Zentrac_App::KOT_application_did_launch() {
  zentrac_step("did-launch");
  {
    ZQ_Ref<KOF_String> manual(KOF_new_string("Zentrac"));
    KOT_Manual_Page_Locator::KOT_make_shared_manual_locator_name_start_page(
        KOT_User_Facility::get_KOT_shared_user_facility(), manual.get(), nullptr);
  }
  if (EX_document_manager_user_interface) EX_document_manager_user_interface->HKFN_application_did_launch();
  if (zentrac_has_argument(ZENTRAC_CHART_TASKS_ARGUMENT))
    if (EX_Chart_Tasks_UI *tasks = EX_General_Preferences::EX_shared_preferences()->EX_chart_tasks_ui()) {
      zentrac_step("chart tasks");
      tasks->EX_show_window(nullptr);
    }
}

void EX_Zentrac_App::EX_open_file(KOF_String *path) {
  KOT_Application_Delegate *delegate = zentrac_delegate();
  if (!delegate || !path) return;
  std::string text(path->characters ? path->characters : "", path->length);
  // Only a book is opened (and then served by its name): a table file, a
  // folder that is not a book or a path with nothing at it is refused
  // with its reason before anything announces it.
  const std::string shown = KOF_log_escaped(text);
  if (const std::string refusal = DRU_Document_Image_Maker::DRU_book_refusal(text); !refusal.empty()) {
    fprintf(stderr, "The book \"%s\" could not be opened: %s.\n", shown.c_str(), refusal.c_str());
    fflush(stderr);
    return;
  }
  if (delegate->application_openFile(this, path)) {
    KOF_console_printf("The book \"%s\" is open.\n", text.c_str());
    // The page-view servers serve it by its name while it is open.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(text, error).lexically_normal();
    ZQ_Ref<KOF_String> full(KOF_new_string(error ? text.c_str() : absolute.c_str()));
    if (ZQ_Ref<KOF_String> name(DRU_Document_Image_Maker::DRU_serve_open_book(full.get())); name)
      KOF_console_printf("The page-view servers serve it as the document \"%s\".\n", KOF_text(name.get()).c_str());
  } else
    KOF_console_printf("The book \"%s\" could not be opened.\n", shown.c_str());
}

namespace {

// How long the launch waits for its servers to bind, and how often it looks.
constexpr auto ZENTRAC_SERVER_BIND_WAIT = std::chrono::seconds(10);
// How long the end waits for browser requests under way to let go of
// their sessions, whose books go with them.
constexpr double ZENTRAC_SESSION_END_WAIT_SECONDS = 10;
constexpr auto ZENTRAC_SERVER_BIND_POLL = std::chrono::milliseconds(10);

bool zentrac_server_listens(NEV_Socket_Server *server) {
  server->run_state_lock->KOF_lock();
  const bool listens = server->listening_socket >= 0;
  server->run_state_lock->KOF_unlock();
  return listens;
}

// The port a listening server bound (its base port plus its channel).
uint32_t zentrac_server_port(NEV_Socket_Server *server) {
  return server->get_NEV_base_port() + server->get_NEV_channel();
}

// The page-view servers of the application's preferences (nil when none).
DRU_Application_Preferences *zentrac_server_preferences() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion *>(facility->KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<DRU_Application_Preferences *>(companion->get_KOT_edit_part()) : nullptr;
}

}  // namespace

void EX_Zentrac_App::EX_end_web_sessions() {
  // No browser request is taken from here on (one under way keeps its
  // session until it ends, and the end waits for it); then every session
  // goes, and with it its documents: an untitled book's backstore folder
  // is removed as the desktop's are.
  if (DRU_Application_Preferences *preferences = zentrac_server_preferences())
    for (NEV_Socket_Server *server : {preferences->get_DRU_ipv4_server(), preferences->get_DRU_ipv6_server()})
      if (server) server->NEV_stop();
  DRU_Web_Image_Maker::DRU_remove_all_sessions(ZENTRAC_SESSION_END_WAIT_SECONDS);
}

int32_t EX_Zentrac_App::EX_report_serving() {
  DRU_Application_Preferences *preferences = zentrac_server_preferences();
  NEV_Socket_Server *ipv4 = preferences ? preferences->get_DRU_ipv4_server() : nullptr;
  NEV_Socket_Server *ipv6 = preferences ? preferences->get_DRU_ipv6_server() : nullptr;
  if (!ipv4 && !ipv6) return 0;
  // Each server binds on its own thread: wait until each listens or ended.
  const auto deadline = std::chrono::steady_clock::now() + ZENTRAC_SERVER_BIND_WAIT;
  auto settled = [](NEV_Socket_Server *server) {
    return !server || zentrac_server_listens(server) || server->get_NEV_has_ended();
  };
  while (!(settled(ipv4) && settled(ipv6)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(ZENTRAC_SERVER_BIND_POLL);
  const bool ipv4_listens = ipv4 && zentrac_server_listens(ipv4);
  const bool ipv6_listens = ipv6 && zentrac_server_listens(ipv6);
  NEV_Socket_Server *reference = ipv4 ? ipv4 : ipv6;
  const uint32_t base = reference->get_NEV_base_port();
  const uint32_t last = base + reference->get_NEV_channel_count() - 1;
  // The IPv4 loopback server is the one every client can reach; without
  // it the program cannot serve. An IPv6 server alone may miss: a machine
  // without IPv6 has nothing to bind.
  if (ipv4 ? !ipv4_listens : !ipv6_listens) {
    fprintf(stderr,
            "Zentrac: the page-view server cannot listen: ports %u to %u are taken or cannot be bound "
            "(choose another with --port N)\n",
            base, last);
    fflush(stderr);
    return 1;
  }
  std::string line = "Serving Zentrac on ";
  for (NEV_Socket_Server *server : {ipv4, ipv6}) {
    if (!server || !zentrac_server_listens(server)) continue;
    const uint32_t port = zentrac_server_port(server);
    if (server->get_NEV_channel() != 0)
      printf("Port %u is taken: the %s server listens on channel %u, port %u.\n", base,
             server == ipv4 ? "IPv4" : "IPv6", server->get_NEV_channel() + 1, port);
    if (server != ipv4 && ipv4_listens) line += " and ";
    line += (server == ipv4 ? "http://127.0.0.1:" : "http://[::1]:") + std::to_string(port) + "/";
  }
  printf("%s\n", line.c_str());
  // With --verbose: the workers each server renders on (one per processor
  // the program may run on, or the setting "DRU_render_workers").
  if (KOF_Console::get_KOF_shared_console()->get_KOF_developer_report_printing())
    printf("The page-view servers render on %u workers each.\n", unsigned(reference->get_NEV_worker_limit()));
  fflush(stdout);
  for (NEV_Socket_Server *server : {ipv4, ipv6})
    if (server && zentrac_server_listens(server)) {
      const std::string listening = "server listening on port " + std::to_string(zentrac_server_port(server));
      EX_Server_Manager::EX_record_launch_step(listening.c_str());
    }
  return 0;
}

void EX_Zentrac_App::EX_terminate(ZQ_Root *) {
  zentrac_step("terminate");
  // A welcome still up ends first, as its close button would: its version
  // goes to the defaults with the preferences below, before anything of
  // the run is taken down.
  EX_Salutation_UI *salutation = EX_Salutation_UI::EX_shared();
  if (salutation->get_EX_is_welcome_showing()) salutation->EX_close_welcome_window(nullptr);
  EX_General_Preferences *preferences = EX_General_Preferences::EX_shared_preferences();
  preferences->EX_save_preferences();
  // The current chart task ends its table editing and dismisses its
  // floating panels.
  if (EX_Chart_Tasks_UI *tasks = preferences->get_EX_chart_tasks_ui()) {
    zentrac_step("chart tasks modal session");
    tasks->EX_prepare_for_modal_session();
    printf("Chart tasks: prepared for the end of the run.\n");
    fflush(stdout);
  }
  zentrac_step("web sessions");
  EX_end_web_sessions();
  KOT_Document_Manager *manager = zentrac_document_manager();
  // The books the review leaves open: an untitled one that holds nothing
  // new lives only in its backstore folder (the untitled book the launch
  // opens, say), which goes at exit; a changed one is kept there, as the
  // review leaves it.
  std::vector<std::pair<ZQ_Ref<KOT_Document>, std::string>> untitled;
  const std::string backstore = manager && manager->get_KOTN_backstore_directory()
                                    ? KOF_text(manager->get_KOTN_backstore_directory())
                                    : std::string();
  if (KOF_Object_Array *documents = manager && !backstore.empty() ? manager->get_KOTN_documents() : nullptr)
    for (uint32_t index = 0; index < documents->length; index++) {
      auto *document = dynamic_cast<KOT_Document *>(documents->elements[index]);
      KOF_String *book = document && document->document_folder ? document->document_folder->get_KOF_path() : nullptr;
      if (!document || !book || document->has_saved_path) continue;
      // The folder's path may name a part inside the book: the book is
      // the backstore's entry that holds it.
      const std::string path = KOF_text(book);
      if (path.size() <= backstore.size() + 1 || path.compare(0, backstore.size(), backstore) != 0 ||
          path[backstore.size()] != '/')
        continue;
      const size_t start = backstore.size() + 1;
      const size_t end = path.find('/', start);
      const std::string entry = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      const std::string extension = ".zqibook";
      if (entry.size() <= extension.size() || entry[0] == '.' ||
          entry.compare(entry.size() - extension.size(), extension.size(), extension) != 0)
        continue;
      document->KOF_retain();
      untitled.emplace_back(ZQ_Ref<KOT_Document>(document), backstore + "/" + entry);
    }
  // The farewell object records the current window, nothing is shown.
  salutation->EX_show_bye_for_window(zentrac_welcome_window_for(zentrac_current_document()));
  if (KOT_Application_Delegate *delegate = zentrac_delegate()) delegate->applicationShouldTerminate(this);
  for (auto &[document, path] : untitled)
    if (!document->is_changed && !document->has_saved_path) {
      std::error_code error;
      std::filesystem::remove_all(path, error);
      document->is_in_backstore = 0;
    }
}
