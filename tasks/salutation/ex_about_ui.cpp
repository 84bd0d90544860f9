/*
 * Runs the about window and the table help window, and loads task pictures from the chart tasks'
 * bundle. The first showing of the about window loads its interface file and fills in the version
 * lines and a help button chosen by the configuration; each showing then picks a sheet or a free
 * window, and EX_done closes it the matching way. Table help looks up its document again at each
 * showing, under the name the current table controller gives. Outlets may be empty or of another
 * type, so they are tested or cast before use. The shared window objects are created without a
 * lock and belong to the main thread.
 */
#include "tasks/salutation/ex_about_ui.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/plist/zqp_plist.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "tasks/data/ex_configuration.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/salutation/ex_salutation_ui.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Holds the table help interface file and the task pictures. The about window's interface file
// comes from the main bundle instead.
constexpr char k_ex_about_bundle[] = "Quorvel_Chart_Tasks";

// Both pointers own the reference made in EX_shared until EX_forget_shared drops it.
EX_About_UI *ex_shared_about = nullptr;
EX_Table_Help_UI *ex_shared_table_help = nullptr;

// Sends an operation without arguments when the receiver answers it.
void ex_about_send(ZQ_Root *receiver, const char *selector) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  if (receiver && receiver->get_KOF_class()->KOF_instances_respond_to_selector(sel)) receiver->KOF_perform_selector(sel);
}
// The object an operation without arguments answers, or nil.
ZQ_Root *ex_about_ask(ZQ_Root *receiver, const char *selector) {
  // Accepting nil lets calls be nested: when one step of a chain answers nil, the following steps
  // do too.
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  // Unlike ex_about_send, which just checks that the receiver responds, this checks the signature,
  // because the answer is written into an object pointer.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(receiver, nullptr, &result);
  return result;
}

void ex_about_set_text(ZQ_Root *control, const std::string &text) {
  // The cast gives null both for an unconnected outlet and for an object that is not a control;
  // the text is then dropped.
  auto *field = dynamic_cast<KOI_Control *>(control);
  if (!field) return;
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  field->KOI_update_to_string_value(value.get());
}

// A text of the main bundle's record ("Info.plist"); "" without it.
std::string ex_about_bundle_value(const char *key) {
  const std::string path = ZQP_bundle_path_for_resource(ZQP_main_bundle_path(), "Info", "plist", "");
  if (path.empty()) return "";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::unique_ptr<ZQP_Plist_Value> record = ZQP_parse_plist(text.data(), text.size());
  const ZQP_Plist_Value *value = record ? record->find(key) : nullptr;
  // A missing key, a value that is not a string and a record that did not parse all give "". The
  // text is returned by value, so it does not depend on the record, which is freed on return.
  return value && value->kind == ZQP_PLIST_STRING ? value->text : std::string();
}

}  // namespace

// The configuration type takes precedence: with both arguments 1 the download choice is returned,
// and the export tool type counts only when the first is 0. With both 0 the web site choice
// remains.
EX_About_Help_Choice EX_about_help_choice(uint32_t configuration_type, uint32_t export_tool_type) {
  if (configuration_type)
    return {"Get The Most Recent Version", "EX_show_quorvel_download_page:",
            KOF_new_string("Please view the download web page in your browser by clicking the button above in order "
                           "to determine if a newer version is available.")};
  if (export_tool_type) {
    // Without a support address the button and its sentence are left out.
    const std::string support = EX_salutation_support_address();
    // The sentence is a new string even when empty, so the caller releases it the same way for
    // every choice.
    if (support.empty()) return {nullptr, nullptr, KOF_new_string("")};
    return {"Email Support", "EX_email_support:",
            KOF_new_string("Email " + support + " for help with this application.")};
  }
  return {"Go To ZQI Web Site", "EX_show_zqi_web_site:",
          KOF_new_string("ZQI is the manufacturer of this application.")};
}

// ---------------------------------------------------------------------------
// About window.

ZQ_DEFINE_CLASS(EX_About_UI, ZQ_Root, {}, {})

EX_About_UI *EX_About_UI::EX_shared() {
  if (!ex_shared_about) ex_shared_about = (new EX_About_UI)->KOF_init();
  return ex_shared_about;
}

void EX_About_UI::EX_forget_shared() { ZQ_RELEASE(ex_shared_about); }

EX_About_UI *EX_About_UI::KOF_init() {
  ZQ_Root::KOF_init();
  ZQ_RELEASE(EX_nib_name);
  // Starts as an empty string object rather than nil, because the application writes the real name
  // into it through get_EX_nib_name. That has to happen before the first showing, when the name is
  // read.
  EX_nib_name = KOF_new_string("");
  EX_is_standalone = 0;
  EX_did_initialize_interface = 0;
  EX_master_window = nullptr;
  return this;
}

EX_About_UI::~EX_About_UI() {
  // The window's owner is a plain back pointer to this object. It is cleared before the loader is
  // released, since the window lives with the loader and could otherwise still refer to an object
  // being destroyed.
  if (auto *own = dynamic_cast<EX_Salutation_Window *>(EX_window)) own->EX_owner = nullptr;
  ZQ_RELEASE(interface_loader);
  ZQ_RELEASE(EX_nib_name);
}

// The master window is stored first because EX_check_show_about reads it to choose the
// presentation; null asks for a free window. The interface has to exist before the animation
// starts, as EX_container_view is an outlet filled by the load.
void EX_About_UI::EX_show_about_for_window(KOI_Window *window) {
  EX_master_window = window;
  if (!EX_did_initialize_interface) EX_initialize_interface();
  ex_about_send(EX_container_view, "KOT_start_animation");
  EX_check_show_about(nullptr);
}

void EX_About_UI::EX_initialize_interface() {
  // Set before the load, so a showing requested while the file is loading does not start a second
  // load. It also means that a load which produced no window is not repeated.
  EX_did_initialize_interface = 1;
  // Comes before the load so that the window class is already registered when the interface file
  // is read.
  EX_register_salutation_window_class();
  // The main bundle as it is named now (the application names it before
  // the first showing).
  ZQ_Ref<KOF_String> main_bundle(KOF_new_string(ZQP_main_bundle_name()));
  auto *loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, main_bundle.get());
  interface_loader = loader;
  // Fills the outlets of this object, which the rest of the method reads. The loader is kept in
  // interface_loader because the loaded objects live with it.
  loader->KOT_load_nib_named_owner(EX_nib_name, this);
  if (auto *own = dynamic_cast<EX_Salutation_Window *>(EX_window)) own->EX_owner = this;
  EX_Configuration *configuration = EX_Configuration::EX_shared();
  const std::string label = EX_distribution_label();
  std::string short_version = ex_about_bundle_value("CFBundleShortVersionString");
  std::string bundle_version = ex_about_bundle_value("CFBundleVersion");
  // Each number falls back on its own. With a short version of "2.1" and no bundle version, the
  // line reads "Version 2.1 (", then KOT_WELCOME_VERSION, then ")" and the distribution label.
  if (short_version.empty()) short_version = KOT_WELCOME_VERSION;
  if (bundle_version.empty()) bundle_version = KOT_WELCOME_VERSION;
  ex_about_set_text(EX_app_version_text_field, "Version " + short_version + " (" + bundle_version + ")" + label);
  EX_About_Help_Choice choice =
      EX_about_help_choice(configuration->get_EX_configuration_type(), configuration->get_EX_export_tool_type());
  // Takes over the sentence that EX_about_help_choice allocated, so it is released on return
  // whether or not there is a button.
  ZQ_Ref<KOF_String> sentence(choice.sentence);
  if (auto *button = dynamic_cast<KOI_Button *>(EX_show_download_button)) {
    if (!choice.title) {
      button->set_KOI_is_enabled(0);
      button->set_KOI_is_hidden(1);
    } else {
      ZQ_Ref<KOF_String> title(KOF_new_string(choice.title));
      button->KOI_update_to_string_value(title.get());
      button->set_KOI_is_enabled(1);
      button->set_KOI_is_hidden(0);
      button->set_KOI_is_transparent(0);
      // The choice's actions name methods of this class, so the target is this object. Their
      // trailing colon stands for the sender argument.
      button->set_KOI_target(this);
      button->set_KOI_action(KOF_selector_from_name(choice.action));
    }
  }
  ex_about_set_text(EX_quorvel_version_text_field, std::string("Quorvel Version ") + KOT_WELCOME_VERSION);
  ex_about_set_text(EX_info_text_field, KOF_text(sentence.get()));
}

void EX_About_UI::EX_check_show_about(ZQ_Root *) {
  // The animated page follows the interface's theme again.
  ZQ_Root *document = ex_about_ask(EX_container_view, "get_KOTN_document");
  ZQ_Root *widget = ex_about_ask(document, "get_KOT_page_widget");
  ex_about_send(ex_about_ask(widget, "get_KOT_page_layer"), "KOT_update_interface_theme");
  auto *done = dynamic_cast<KOI_Button *>(EX_done_button);
  if (EX_master_window) {
    // Recorded at showing time because EX_done uses it to decide how to close.
    EX_is_standalone = 0;
    if (done) {
      done->set_KOI_is_enabled(1);
      done->set_KOI_is_hidden(0);
    }
    // When the sheet ends, the window system calls EX_finish_about_with_alert_result:, which
    // forgets the master window.
    if (EX_window)
      EX_master_window->KOI_begin_sheet_target_action_context(EX_window, this,
                                                              ZQ_SEL("EX_finish_about_with_alert_result:"), nullptr);
    return;
  }
  EX_is_standalone = 1;
  if (done) {
    // The button object is shared by both presentations, so each showing sets its state
    // explicitly; a sheet shown after a free window gets it back.
    done->set_KOI_is_enabled(0);
    done->set_KOI_is_hidden(1);
  }
  if (EX_window) {
    EX_window->KOI_move_to_center_of_screen();
    EX_window->KOI_make_key_and_order_front();
  }
}

// Stops the animation, then orders out a free window or ends the sheet on its master. After a
// sheet has finished, the master window is null, so a further call stops the animation and does
// nothing else.
void EX_About_UI::EX_done(ZQ_Root *) {
  ex_about_send(EX_container_view, "KOT_stop_animation");
  if (EX_is_standalone) {
    if (EX_window) EX_window->KOI_order_out();
  } else if (EX_master_window && EX_window) {
    EX_master_window->KOI_end_sheet(EX_window);
  }
}

void EX_About_UI::EX_cancel(ZQ_Root *sender) { EX_done(sender); }

// The master window is not owned, so the pointer is dropped as soon as the sheet no longer needs
// it.
void EX_About_UI::EX_finish_about_with_alert_result(ZQ_Root *) { EX_master_window = nullptr; }

void EX_About_UI::EX_show_quorvel_download_page(ZQ_Root *) {
  ZQ_Ref<KOF_String> address(KOF_new_string(EX_salutation_setting("download_page")));
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(address.get());
}

void EX_About_UI::EX_email_support(ZQ_Root *) {
  ZQ_Ref<KOF_String> link(EX_new_support_mail_link());
  // Without a link nothing is opened.
  if (link) KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(link.get());
}

void EX_About_UI::EX_show_zqi_web_site(ZQ_Root *) {
  ZQ_Ref<KOF_String> address(KOF_new_string(EX_salutation_setting("web_site")));
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_open_url(address.get());
}

// ---------------------------------------------------------------------------
// Table help.

ZQ_DEFINE_CLASS(EX_Table_Help_UI, ZQ_Root, {}, {})

EX_Table_Help_UI *EX_Table_Help_UI::EX_shared() {
  if (!ex_shared_table_help) {
    // Stored before the interface file loads, because the object is passed to the loader as owner.
    // If there is no facility or loader, the object is still returned, but its outlets stay empty
    // and EX_show_table_help has no window to show.
    ex_shared_table_help = (new EX_Table_Help_UI)->KOF_init();
    KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
    ZQ_Ref<KOF_String> bundle(KOF_new_string(k_ex_about_bundle));
    if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr)
      loader->KOT_load_nib_named_characters_owner("EX_Table_Help_UI", ex_shared_table_help);
  }
  return ex_shared_table_help;
}

void EX_Table_Help_UI::EX_forget_shared() { ZQ_RELEASE(ex_shared_table_help); }

EX_Table_Help_UI *EX_Table_Help_UI::KOF_init() {
  ZQ_Root::KOF_init();
  EX_table_controller = nullptr;
  ZQ_RELEASE(loaded_help_name);
  loaded_help_name = KOF_new_string("");
  return this;
}

EX_Table_Help_UI::~EX_Table_Help_UI() { ZQ_RELEASE(loaded_help_name); }

void EX_Table_Help_UI::EX_show_table_help(ZQ_Root *) {
  // Loading at each showing picks up a controller set since the last one. The window then comes to
  // the front but, unlike the free about window, is not made key.
  EX_load_table_help();
  if (EX_window) {
    EX_window->KOI_move_to_center_of_screen();
    EX_window->KOI_order_front();
  }
}

void EX_Table_Help_UI::EX_load_table_help() {
  KOF_String *name = EX_table_controller ? EX_table_controller->get_EX_table_help_file_name() : nullptr;
  // No controller, no name and an empty name all lead to the default, which is looked up as
  // "EX_default_table_help" of type "rtfd" in "EX_table_help".
  const std::string chosen = name && name->length ? KOF_text(name) : std::string("EX_default_table_help");
  ZQ_Ref<KOT_Bundle_Loader> loader((new KOT_Bundle_Loader)->KOT_init_for_class(EX_Table_Help_UI::KOF_class_record()));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(chosen));
  ZQ_Ref<KOF_String> type(KOF_new_string("rtfd"));
  ZQ_Ref<KOF_String> folder(KOF_new_string("EX_table_help"));
  // The answer arrives in file, whose exists flag tells whether the document was found.
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  // When the document is missing, the text shown before and loaded_help_name both stay as they
  // were, so the two keep matching.
  if (!file->exists) return;
  ex_set_string(loaded_help_name, chosen);
  if (auto *text = dynamic_cast<KOI_Text_View *>(EX_help_text_view)) text->KOI_read_RTFD_using_file_manager(file.get());
}

// ---------------------------------------------------------------------------
// Task pictures.

ZQ_DEFINE_CLASS(EX_Image_From_Book, ZQ_Root, {}, {})

EX_Image_From_Book *EX_Image_From_Book::EX_shared() {
  // Made on the first call and kept until the process ends; there is no counterpart to
  // EX_forget_shared here.
  static EX_Image_From_Book *shared = (new EX_Image_From_Book)->KOF_init();
  return shared;
}

EX_Image_From_Book *EX_Image_From_Book::KOF_init() {
  ZQ_Root::KOF_init();
  EX_data_key("task_selection_images");
  return this;
}

KOI_Image *EX_Image_From_Book::EX_image_from_document_name(KOF_String *name) {
  // An empty name, a missing bundle and a missing picture each end in nil, so callers need to test
  // the result.
  if (!name || !name->length) return nullptr;
  const std::string bundle = ZQP_bundle_path(k_ex_about_bundle);
  if (bundle.empty()) return nullptr;
  const std::string path = ZQP_bundle_path_for_resource(bundle, KOF_text(name), "png", "task_selection_images");
  if (path.empty()) return nullptr;
  ZQ_Ref<KOF_String> text(KOF_new_string(path));
  KOI_Image *image = (new KOI_Image)->KOI_init_with_contents_of_path(text.get());
  // The pool takes over the reference from new, so a caller that keeps the image must retain it.
  if (image) image->KOF_autorelease();
  return image;
}
