/*
 * Shows a welcome sheet once for each version on a window the application hands over, and handles
 * the farewell's state and the links to web pages, mail and the manual. EX_shared makes the one
 * object and loads its interface, which fills the window outlets. EX_show_welcome_for_window then
 * leads to EX_check_show_welcome, which compares the stored version and either begins the sheet or
 * waits on a timer. The end of the sheet comes back to EX_finish_welcome_with_alert_result, which
 * acts on flags that were set while the sheet was up.
 */
#include "tasks/salutation/ex_salutation_ui.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "platform/web/zqp_web_view.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/internal/ex_text.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_manual_page_locator.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kotn_check_for_update.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace {

constexpr char k_ex_salutation_bundle[] = "Quorvel_Chart_Tasks";
// The retry of a welcome asked for before a window was given.
constexpr KOF_Time_Value k_ex_salutation_retry = {1, 0};

// The table is built on first use and its names are fixed, because the setter changes only entries
// it finds. A new setting has to be added here.
std::map<std::string, std::string> &ex_salutation_settings() {
  static std::map<std::string, std::string> settings = {
      {"web_site", "https://www.example.com/"},
      {"download_page", "https://www.example.com/download/"},
      {"support_address", ""},
      {"application_name", "Zentrac"},
      {"full_label", " (Full Edition)"},
      {"standard_label", " (Standard Edition)"},
  };
  return settings;
}

// Null until EX_shared makes the object, and again after EX_forget_shared.
EX_Salutation_UI *ex_shared_salutation = nullptr;

KOF_String *ex_salutation_owned(const char *text) { return KOF_new_string(text); }

// Opens an address in the user's browser (or mail program) through the
// desktop; NO when the desktop cannot be asked.
uint8_t ex_salutation_open(const std::string &address) {
  ZQ_Ref<KOF_String> text(KOF_new_string(address));
  return KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(text.get());
}

// A web view in place of an interface file's placeholder: same frame and
// autoresizing mask, in the placeholder's superview.
KOI_View *ex_salutation_replace_placeholder(KOI_View *placeholder) {
  if (!placeholder) return nullptr;
  // An outlet that already holds a web view is returned untouched, so a second pass does not
  // replace it again.
  if (dynamic_cast<KOT_Web_View *>(placeholder)) return placeholder;
  KOI_View *superview = placeholder->get_KOI_superview();
  auto *web = static_cast<KOT_Web_View *>((new KOT_Web_View)->KOI_init_with_frame(placeholder->get_KOI_frame()));
  web->set_KOI_auto_resizing_mask(placeholder->get_KOI_auto_resizing_mask());
  // Without a superview the reference from new stays with the caller; with one, the returned
  // pointer is only borrowed from the superview.
  if (superview) {
    superview->KOI_replace_subview_with(placeholder, web);
    web->KOF_release();  // the superview keeps it
  }
  return web;
}

// The page `<name>.html` of the folder in the main bundle, loaded with its
// folder as base address (the page's pictures and style sheets load).
void ex_salutation_load_page(const std::string &folder, const std::string &name, KOI_View *view) {
  auto *web = dynamic_cast<KOT_Web_View *>(view);
  // A missing web view, platform view, name, resource or readable file ends the load quietly,
  // before anything in the view has changed.
  if (!web || !web->get_KOT_platform_view() || name.empty()) return;
  const std::string path = ZQP_bundle_path_for_resource(ZQP_main_bundle_path(), name, "html", folder);
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::ostringstream html;
  html << in.rdbuf();
  const std::string base = "file://" + path.substr(0, path.rfind('/') + 1);
  ZQ_Ref<KOF_String> text(KOF_new_string(html.str()));
  web->set_KOT_html_string(text.get());
  ZQP_web_view_load_html(web->get_KOT_platform_view(), html.str(), base);
}

}  // namespace

// The result is never null: a null or unknown name reads as an empty string. A found value points
// into the table and stays valid only until that setting is changed, so copy it to keep it longer.
const char *EX_salutation_setting(const char *name) {
  auto &settings = ex_salutation_settings();
  auto found = name ? settings.find(name) : settings.end();
  return found == settings.end() ? "" : found->second.c_str();
}

// A null value is stored as an empty string, which for support_address brings the suite's address
// back into force.
void EX_set_salutation_setting(const char *name, const char *value) {
  auto &settings = ex_salutation_settings();
  auto found = name ? settings.find(name) : settings.end();
  if (found != settings.end()) found->second = value ? value : "";
}

const char *EX_distribution_label() {
  return EX_salutation_setting(EX_Configuration::EX_shared()->get_EX_configuration_type() ? "full_label"
                                                                                          : "standard_label");
}

std::string EX_salutation_support_address() {
  // EX_salutation_setting never gives null, so the test that decides is the first character: an
  // empty setting sends the lookup on to the suite.
  if (const char *own = EX_salutation_setting("support_address"); *own) return own;
  ZQ_Ref<KOF_String> suite(KOT_new_set_online_address(KOT_ADDRESS_SUPPORT_MAIL));
  return suite ? KOF_text(suite.get()) : std::string();
}

// The caller owns the result; EX_email_support holds it in a ZQ_Ref.
KOF_String *EX_new_support_mail_link() {
  const std::string address = EX_salutation_support_address();
  if (address.empty()) return nullptr;
  std::string name;
  // Blanks are the one character replaced: a name of My App enters the subject as My%20App, while
  // the default Zentrac passes unchanged.
  for (char c : std::string(EX_salutation_setting("application_name"))) name += c == ' ' ? "%20" : std::string(1, c);
  std::string link = std::string("mailto:") + address +
                     "?subject=Technical%20Support%20For%20" + name;
  // In a mailto link %0A is a line break, so each %0A%0A leaves an empty line after the text
  // before it.
  link += "&body=Dear%20ZQI%20Technical%20Support,%0A%0A";
  link += "I%20have%20the%20following%20question:%0A%0A";
  return KOF_new_string(link);
}

KOF_String *EX_welcome_version_key() { return EX_data_key("quorvel_welcome_version"); }

// ---------------------------------------------------------------------------
// The salutation window.

ZQ_DEFINE_CLASS(EX_Salutation_Window, KOT_Platform_Window, {}, {})

void EX_Salutation_Window::KOI_cancel_operation(ZQ_Root *) {
  // EX_initialize_interface sets the owner and the destructor of EX_Salutation_UI clears it; a
  // window without an owner turns to its delegate.
  ZQ_Root *owner = EX_owner ? EX_owner : get_KOI_delegate();
  const ZQ_Selector cancel = ZQ_SEL("EX_cancel:");
  // The owner or delegate can be of any class, so the selector is checked first, and Escape does
  // nothing where it is lacking. The window passes itself so that EX_cancel can tell the welcome
  // from the farewell.
  if (owner && owner->get_KOF_class()->KOF_instances_respond_to_selector(cancel))
    owner->KOF_perform_selector_with_object(cancel, this);
}

void EX_register_salutation_window_class() {
  static std::once_flag once;
  std::call_once(once, [] { KOT_register_layout_window_class(EX_Salutation_Window::KOF_class_record()); });
}

// ---------------------------------------------------------------------------
// Welcome and farewell.

ZQ_DEFINE_CLASS(EX_Salutation_UI, ZQ_Root, {}, {})

EX_Salutation_UI *EX_Salutation_UI::EX_shared() {
  if (!ex_shared_salutation) {
    // The pointer is stored before the interface is loaded, so a request for the shared object
    // during the load gets this one instead of starting a second.
    ex_shared_salutation = (new EX_Salutation_UI)->KOF_init();
    ex_shared_salutation->EX_initialize_interface();
  }
  return ex_shared_salutation;
}

void EX_Salutation_UI::EX_forget_shared() { ZQ_RELEASE(ex_shared_salutation); }

EX_Salutation_UI *EX_Salutation_UI::KOF_init() {
  ZQ_Root::KOF_init();
  EX_welcome_version_key();
  EX_does_check_for_update = 0;
  // Releasing before each assignment lets init run again on the same object without losing hold of
  // the earlier strings.
  ZQ_RELEASE(EX_directory_name);
  EX_directory_name = ex_salutation_owned("EX_salutation");
  ZQ_RELEASE(EX_welcome_file_name);
  // A non-zero configuration type selects EX_welcome, 0 selects EX_welcome_appstore. The choice is
  // made once here, whereas EX_distribution_label reads the type on each call.
  EX_welcome_file_name = ex_salutation_owned(
      EX_Configuration::EX_shared()->get_EX_configuration_type() ? "EX_welcome" : "EX_welcome_appstore");
  ZQ_RELEASE(EX_bye_file_name);
  EX_bye_file_name = ex_salutation_owned("EX_bye");
  EX_does_show_manual = 0;
  EX_does_quit_on_bye = 1;
  EX_master_window = nullptr;
  return this;
}

EX_Salutation_UI::~EX_Salutation_UI() {
  // The timer targets this object, so it is stopped before anything is released; a later firing
  // would call into a destroyed object.
  if (retry_timer) retry_timer->KOF_invalidate();
  ZQ_RELEASE(retry_timer);
  ZQ_RELEASE(retry_driver);
  // The windows do not own this object and may outlive it, so their pointers back to it are
  // cleared.
  for (KOI_Window *window : {EX_welcome_window, EX_bye_window})
    if (auto *own = dynamic_cast<EX_Salutation_Window *>(window)) own->EX_owner = nullptr;
  ZQ_RELEASE(EX_directory_name);
  ZQ_RELEASE(EX_welcome_file_name);
  ZQ_RELEASE(EX_bye_file_name);
}

void EX_Salutation_UI::EX_initialize_interface() {
  // The loader has to know the window class before it reads a file that uses it.
  EX_register_salutation_window_class();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string(k_ex_salutation_bundle));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  // The load fills the outlets, so the window owners and web views can be set up only afterwards.
  // On failure the outlets stay as they were, and with no welcome window EX_check_show_welcome
  // stops before beginning a sheet.
  if (!loader || !loader->KOT_load_nib_named_characters_owner("EX_Salutation_UI", this)) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("EX_initialize_interface"), this, KOF_note("Error loading nib file EX_Salutation_UI"));
    return;
  }
  for (KOI_Window *window : {EX_welcome_window, EX_bye_window})
    if (auto *own = dynamic_cast<EX_Salutation_Window *>(window)) own->EX_owner = this;
  // The outlet has to take the returned view, since the placeholder has been replaced in its
  // superview.
  EX_welcome_webview = ex_salutation_replace_placeholder(EX_welcome_webview);
  EX_bye_webview = ex_salutation_replace_placeholder(EX_bye_webview);
}

void EX_Salutation_UI::EX_show_welcome_for_window(KOI_Window *window) {
  // Clears the request of an earlier showing, or closing this sheet would open the manual again. A
  // null window is accepted and leads to the retry timer.
  EX_does_show_manual = 0;
  EX_master_window = window;
  EX_check_show_welcome(nullptr);
}

void EX_Salutation_UI::EX_check_show_welcome(ZQ_Root *) {
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  KOF_String *stored = defaults ? defaults->KOF_string_for_key(EX_welcome_version_key()) : nullptr;
  // The texts must match exactly: no stored value, or any different one, older or newer, counts as
  // not shown.
  const bool shown_for_this_version = stored && KOF_view(stored) == KOT_WELCOME_VERSION;
  // The retry (a repeating timer, so that its own firing never frees it)
  // stops once a window is given or the welcome needs no showing.
  if ((shown_for_this_version || EX_master_window) && retry_timer) retry_timer->KOF_invalidate();
  // With no sheet to end, the finish method does not run, so the update check is started from here
  // instead.
  if (shown_for_this_version) {
    if (EX_does_check_for_update) start_update_check();
    return;
  }
  if (EX_master_window) {
    // The version is stored only when the sheet ends, so until then the comparison above still
    // says not shown. This flag keeps a second request from beginning the sheet twice.
    if (is_welcome_showing) return;
    EX_load_fields();
    EX_load_welcome_file();
    if (!EX_welcome_window) return;
    is_welcome_showing = 1;
    EX_master_window->KOI_begin_sheet_target_action_context(EX_welcome_window, this,
                                                            ZQ_SEL("EX_finish_welcome_with_alert_result:"), nullptr);
    return;
  }
  // No window yet: ask again every second until one is given.
  if (retry_timer && retry_timer->get_KOT_timer()) return;
  // A stopped timer left from earlier is dropped for a new one, while the driver is made once and
  // kept.
  ZQ_RELEASE(retry_timer);
  if (!retry_driver) retry_driver = (new KOT_Run_Loop_Driver)->KOF_init();
  retry_timer = retry_driver->KOT_add_timer_interval_target_action_argument_repeats(
      k_ex_salutation_retry, this, ZQ_SEL("EX_check_show_welcome:"), nullptr, 1);
}

void EX_Salutation_UI::EX_load_fields() {
  auto *field = dynamic_cast<KOI_Control *>(EX_welcome_version_text_field);
  if (!field) return;
  // The default labels begin with a blank, so no separator is added here; a replacement label has
  // to bring its own.
  const std::string line = std::string("Version ") + KOT_WELCOME_VERSION + EX_distribution_label();
  ZQ_Ref<KOF_String> text(KOF_new_string(line));
  field->KOI_update_to_string_value(text.get());
}

void EX_Salutation_UI::load_page(KOF_String *name, KOI_View *view) {
  // Folder and name are read at load time, so a folder changed by the application counts from the
  // next load on.
  ex_salutation_load_page(KOF_text(EX_directory_name), KOF_text(name), view);
}

void EX_Salutation_UI::EX_load_welcome_file() { load_page(EX_welcome_file_name, EX_welcome_webview); }

void EX_Salutation_UI::EX_load_bye_file() { load_page(EX_bye_file_name, EX_bye_webview); }

// The result is ignored: EX_close_welcome_window, EX_cancel and EX_show_manual all end the sheet,
// and the version is stored whichever of them was used.
void EX_Salutation_UI::EX_finish_welcome_with_alert_result(ZQ_Root *) {
  is_welcome_showing = 0;
  if (KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences()) {
    ZQ_Ref<KOF_String> version(KOF_new_string(KOT_WELCOME_VERSION));
    defaults->KOF_set_string_for_key(version.get(), EX_welcome_version_key());
    defaults->KOF_synchronize();
  }
  if (EX_does_show_manual) {
    // The application's shared locator (made here when the launch has not
    // made it yet).
    ZQ_Ref<KOF_String> manual(KOF_new_string(EX_salutation_setting("application_name")));
    KOT_Manual_Page_Locator *locator = KOT_Manual_Page_Locator::KOT_make_shared_manual_page_locator_name_start_page(
        KOT_User_Facility::get_KOT_shared_user_facility(), manual.get(), nullptr);
    if (locator) locator->KOT_show_manual_home(EX_master_window);
  }
  if (EX_does_check_for_update) start_update_check();
}

void EX_Salutation_UI::start_update_check() {
  // The facility keeps the one checker the menus use as well, so the check
  // outlives this call. Nothing is asked of the network until the user
  // switches the check on.
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  if (!facility) return;
  auto *checker = dynamic_cast<KOTN_Check_For_Update *>(facility->get_KOT_update_checker());
  // An empty slot, or one holding another kind of object, is filled with a new checker. The
  // reference in made goes at the end of the block, so the call after it relies on the facility's
  // hold.
  if (!checker) {
    ZQ_Ref<KOTN_Check_For_Update> made((new KOTN_Check_For_Update)->KOT_init_with_user_facility(facility));
    facility->set_KOT_update_checker(made.get());
    checker = made.get();
  }
  checker->KOTN_check_automatically();
}

void EX_Salutation_UI::EX_close_welcome_window(ZQ_Root *) {
  if (EX_master_window && EX_welcome_window) EX_master_window->KOI_end_sheet(EX_welcome_window);
}

void EX_Salutation_UI::EX_show_manual(ZQ_Root *) {
  // Must be set before the sheet is ended, because the finish method reads it to decide on opening
  // the manual.
  EX_does_show_manual = 1;
  EX_close_welcome_window(nullptr);
}

void EX_Salutation_UI::EX_cancel(ZQ_Root *window) {
  if (!window) return;
  if (window == EX_welcome_window) {
    EX_close_welcome_window(nullptr);
  } else if (window == EX_bye_window) {
    // Cleared before the sheet ends, so that EX_finish_bye_with_alert_result leaves the
    // application running.
    EX_does_quit_on_bye = 0;
    if (EX_master_window) EX_master_window->KOI_end_sheet(EX_bye_window);
  }
}

void EX_Salutation_UI::EX_show_zqi_web_site(ZQ_Root *) { ex_salutation_open(EX_salutation_setting("web_site")); }

void EX_Salutation_UI::EX_show_quorvel_download_page(ZQ_Root *) {
  // A zero return is taken as having no connection: the message goes to the shared stream and then
  // to an alert with a single button.
  if (ex_salutation_open(EX_salutation_setting("download_page"))) return;
  const char *message = "You need to connect your computer to the Internet to update Zentrac.";
  ZQ_Ref<KOF_String> line(KOF_new_string(std::string(message) + "\n"));
  if (KOF_Stream *stream = KOF_Stream::get_KOF_shared_stream()) stream->KOF_print_string(line.get());
  ZQ_Ref<KOF_String> title(KOF_new_string("No Internet Connection"));
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  ZQ_Ref<KOF_String> ok(KOF_new_string("OK"));
  KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
      title.get(), text.get(), ok.get(), nullptr, nullptr);
}

void EX_Salutation_UI::EX_email_support(ZQ_Root *) {
  // Without a support address there is nobody to write to.
  ZQ_Ref<KOF_String> link(EX_new_support_mail_link());
  if (link) KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(link.get());
}

void EX_Salutation_UI::EX_show_bye_for_window(KOI_Window *window) { EX_master_window = window; }

void EX_Salutation_UI::EX_close_bye_window(ZQ_Root *) {
  // An earlier EX_cancel may have left this at 0, so closing sets it back to 1 before the sheet
  // ends.
  EX_does_quit_on_bye = 1;
  if (EX_master_window && EX_bye_window) EX_master_window->KOI_end_sheet(EX_bye_window);
}

void EX_Salutation_UI::EX_finish_bye_with_alert_result(ZQ_Root *) {
  // std::exit does not return: static objects are destroyed and exit handlers run, but the locals
  // of the calling functions are not destroyed.
  if (EX_does_quit_on_bye) std::exit(0);
}
