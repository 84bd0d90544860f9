/*
 * Runs two inspectors on a common base editor: one shows an HTML help page for the kind of the
 * attached graphic, the other a short text for the error its edit part reports. Each registers an
 * outlet, fills the tab host and keeps the edit part of the attached object; the selector
 * registered with its tab then starts the refresh. For help, the edit part leads to a kind
 * descriptor, then to a bundle and a file, whose content is wrapped in a themed page and handed to
 * a web view. A refresh rebuilds the help page only when none is recorded as shown or the theme
 * differs, whereas the error text is rewritten each time.
 */
#include "editors/framework/hke_overview_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

ZQ_DEFINE_CLASS(HKE_Overview_Editor, HKE_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Error_Editor, HKE_Editor, {}, {})

namespace {

std::atomic<bool> hke_overview_class_ready{false};
std::once_flag hke_error_information_once;
// Shared by the error inspectors, which receive this pointer and not a copy; a change to the
// record would reach all of them.
KOT_Editor_Information *hke_error_information = nullptr;

// Class setup and get_HKE_editor_information both come here, in either order; call_once lets the
// first caller build the record and makes concurrent callers wait until it is complete.
void hke_build_error_information() {
  std::call_once(hke_error_information_once, [] {
    // The lengths are written by hand and must follow the strings: HKE_Error_Editor has 16
    // characters, and HKE_BUNDLE_NAME below has 11. The count of 1 must likewise match this array.
    const KOF_C_String names[] = {{"HKE_Error_Editor", 16}};
    hke_error_information = (new KOT_Editor_Information)
                                ->KOT_init_with_count_class_names_bundle_name_layout(
                                    1, names, KOF_C_String{HKE_BUNDLE_NAME, 11}, KOT_EDITOR_LAYOUT_MAIN_ONLY);
  });
}

// The interface theme of the facility's application preferences (0 when
// there are none).
uint32_t hke_current_theme(ZQ_Root *facility) {
  // Each cast gives null when its input is null or of another type, so a break anywhere in the
  // chain, a null facility included, ends in theme 0.
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(user ? user->KOT_application_companion() : nullptr);
  auto *edit = dynamic_cast<KOT_Application_Edit_Object *>(companion ? companion->get_KOT_application_edit_object() : nullptr);
  return edit ? edit->get_KOT_interface_theme_type() : 0;
}

// The edit part of a graphic (nil for anything else).
ZQ_Root *hke_edit_part_of(ZQ_Root *object) {
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  return graphic ? graphic->get_KOT_edit_part() : nullptr;
}

// The kind descriptor of an edit part's class (its class operation).
HK_Kind_Descriptor *hke_kind_descriptor_of(ZQ_Root *edit_part) {
  if (!edit_part) return nullptr;
  // The operation is looked up by name at run time, so an edit part whose class lacks it simply
  // has no descriptor.
  const ZQ_Method_Entry *entry = edit_part->get_KOF_class()->KOF_class_method_for_selector(ZQ_SEL("HK_kind_descriptor"));
  // The signature is checked before the call because invoke writes its result through an untyped
  // address: only an object result fits the ZQ_Root pointer below, and no arguments are passed.
  if (!entry || entry->argument_count() != 0 || entry->result_type() != '@') return nullptr;
  ZQ_Root *answer = nullptr;
  entry->invoke(nullptr, nullptr, &answer);
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

// Variant 0 also stands for a null part or one that is not a KOT_Graphic_Edit; it adds no suffix
// to the help file name.
uint32_t hke_editor_variant_of(ZQ_Root *edit_part) {
  if (auto *edit = dynamic_cast<KOT_Graphic_Edit *>(edit_part)) return edit->get_KOT_editor_variant();
  return 0;
}

// The help file's path in the bundle ("help/<name>.html"), "" when absent.
std::string hke_help_path(KOT_Bundle_Loader *loader, const std::string &name) {
  // An empty name is turned down before the lookup, so the caller can go straight on to its next
  // candidate. The references below release the temporary objects on either return.
  if (!loader || name.empty()) return "";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name));
  ZQ_Ref<KOF_String> type(KOF_new_string("html"));
  ZQ_Ref<KOF_String> folder(KOF_new_string("help"));
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  if (!file->get_KOF_exists() || !file->get_KOF_path()) return "";
  return KOF_text(file->get_KOF_path());
}

}  // namespace

// The content is inserted as it is, so a help file should hold only what belongs inside a body
// element; a complete HTML document would end up nested in this one. Every theme other than
// HKE_THEME_DARK gets black text on white.
std::string HKE_overview_page_text(const std::string &content, uint32_t theme) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Help</title>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<style>\n";
  if (theme == HKE_THEME_DARK) {
    // Links are coloured here too, since a browser's usual dark blue is hard to read on black; the
    // light page leaves them at the web view's defaults.
    page += ".bodynormal { font-family: Verdana, Arial, Helvetica; font-size: 9pt; text-decoration: none; "
            "color: white; background-color: black; }\n"
            "a:link, a:visited, a:hover, a:active { color: white; }\n";
  } else {
    page += ".bodynormal { font-family: Verdana, Arial, Helvetica; font-size: 9pt; text-decoration: none; "
            "color: black; background-color: white; }\n";
  }
  page += "</style>\n</head>\n<body class=\"bodynormal\">\n";
  page += content;
  page += "\n</body>\n</html>";
  return page;
}

// The answers are string literals, so callers must not free them. Any code without a case of its
// own gets the default text.
extern "C" const char *HKE_error_kind_text(uint32_t kind) {
  switch (kind) {
    case KOT_LIGHT_ERROR_NO_WIDGET: return "No Widget";
    case KOT_LIGHT_ERROR_NO_EDITOR: return "No Editor";
    case KOT_LIGHT_ERROR_NO_INSPECTOR: return "No Inspector";
    default: return "Unspecified Error";
  }
}

// ---- The overview inspector ----

HKE_Overview_Editor *HKE_Overview_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  overview_edit_part = nullptr;
  shown_theme = 0;
  // This flag, not the theme, forces the first load: a facility without preferences also gives
  // theme 0, which would match shown_theme and look up to date.
  page_shown = 0;
  return this;
}

// Only a web view made by HKE_overview_page_view is held here; one bound directly to the outlet is
// never stored in this field.
HKE_Overview_Editor::~HKE_Overview_Editor() { ZQ_RELEASE(page_web_view); }

ZQ_Class *HKE_Overview_Editor::get_KOT_edited_class() { return KOT_Graphic_Master::KOF_class_record(); }

// Gives the outlet itself when it is already a web view, otherwise a web view laid over the
// placeholder's frame. That view is made once and kept, so later loads don't stack further
// subviews. When it can't be made the outlet comes back unchanged, possibly null, so callers must
// test the type.
ZQ_Root *HKE_Overview_Editor::HKE_overview_page_view() {
  if (dynamic_cast<KOI_Web_View *>(overview_webview)) return overview_webview;
  if (page_web_view) return page_web_view;
  auto *placeholder = dynamic_cast<ZQPUBLIC_Graphic *>(overview_webview);
  KOT_Graphic_Master *master = placeholder ? placeholder->get_KOT_graphic_master() : nullptr;
  KOT_Graphic_Master *owner = master ? master->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *host = dynamic_cast<KOI_View *>(page ? page->get_KOT_host_view() : nullptr);
  // A non-null host proves that every earlier link was found, master included, which is why
  // bounds_part can be read without a separate test of master.
  if (!host || !master->bounds_part) return overview_webview;
  // The exposed class is preferred when there is one. It has to derive from KOI_View for the
  // static_cast to hold, and the object made must be a KOI_Web_View to pass the dynamic_cast.
  ZQ_Class *web_class = KOI_Web_View::KOI_exposed_class();
  auto *made = dynamic_cast<KOI_Web_View *>(
      static_cast<KOI_View *>((web_class ? web_class : KOI_Web_View::KOF_class_record())->KOF_alloc())
          ->KOI_init_with_frame(master->bounds_part->get_KOT_frame_rectangle()));
  if (!made) return overview_webview;
  made->set_KOI_auto_resizing_mask(18);
  host->KOI_add_subview(made);
  // The reference from the allocation passes to this field and is given up in the destructor.
  page_web_view = made;
  return page_web_view;
}

// The string is created on the first call and shared by all instances from then on, so callers
// must not release it.
KOF_String *HKE_Overview_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("KOT_Overview_Overview");
  return name;
}

void HKE_Overview_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  // The length must equal that of the name, 16 characters here. The outlet is passed by address so
  // that binding can fill it in.
  control_registry->KOI_register_component_length_outlet_action("overview_webview", 16, &overview_webview, nullptr);
}

void HKE_Overview_Editor::HKE_build_tabs() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle is set before the tabs are installed because the host loads its templates from it;
  // it is null without a user facility.
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("No Widget"));
  ZQ_Ref<KOF_String> tab(KOF_new_string("KOTE_Overview_Editor"));
  tab_host->HKE_add_tab_title_selector(title.get(), ZQ_SEL("KOT_show_main_tab:"));
  tab_host->HKE_add_tab_template_group_title_selector(tab.get(), HKE_TAB_GROUP_SELF_SIZED, nullptr,
                                                      ZQ_SEL("HKE_show_overview_tab"));
  // Comes last, since it works on the entries registered above.
  tab_host->HKE_install_tabs();
}

void HKE_Overview_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  // Null for an object that is not a graphic. Loading then finds no descriptor and variant 0, so
  // the file name is empty and the Generic page is used.
  overview_edit_part = hke_edit_part_of(object);
}

// The colours are written into the page's own style block, so a new theme needs a new page.
// Nothing is loaded here; clearing the flag makes the next refresh do it.
void HKE_Overview_Editor::KOT_broadcast_interface_theme() {
  HKE_Editor::KOT_broadcast_interface_theme();
  shown_theme = 0;
  page_shown = 0;
}

void HKE_Overview_Editor::HKE_show_overview_tab() { HKE_refresh_overview_page(); }

void HKE_Overview_Editor::HKE_refresh_overview_page() {
  const uint32_t theme = hke_current_theme(user_facility);
  if (!page_shown || static_cast<int32_t>(theme) != shown_theme) HKE_load_overview_page();
}

void HKE_Overview_Editor::HKE_load_overview_page() {
  HK_Kind_Descriptor *descriptor = hke_kind_descriptor_of(overview_edit_part);
  KOF_String *kind_name = descriptor ? descriptor->get_HK_selection_image_name() : nullptr;
  const std::string identifier = kind_name ? KOF_text(kind_name) : std::string();
  const uint32_t variant = hke_editor_variant_of(overview_edit_part);
  // The bundle of the variant's inspector class, else the library's own.
  ZQ_Class *inspector_class = descriptor ? descriptor->HK_editor_class_at(variant) : nullptr;
  KOT_Editor_Information *information = nullptr;
  // When the class is missing or lacks the operation, information stays null and the library's own
  // bundle is used below.
  if (inspector_class) {
    if (const ZQ_Method_Entry *entry =
            inspector_class->KOF_class_method_for_selector(ZQ_SEL("get_KOT_class_editor_information"));
        entry && entry->argument_count() == 0)
      entry->invoke(nullptr, nullptr, &information);
  }
  KOF_String *bundle_name = information ? information->get_KOT_bundle_name() : nullptr;
  ZQ_Ref<KOF_String> fallback(KOF_new_string(HKE_BUNDLE_NAME));
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  // An empty bundle name counts as none.
  KOT_Bundle_Loader *loader =
      facility ? facility->KOT_nib_loader_for_bundle(bundle_name && bundle_name->length ? bundle_name : fallback.get())
               : nullptr;
  std::string file_name = identifier;
  // An image name of Gauge with variant 2 gives Gauge_2, looked up as help/Gauge_2.html; variant 0
  // gives plain Gauge. If Gauge_2 is absent the next try is Generic, not Gauge.
  if (variant != 0) file_name += "_" + std::to_string(variant);
  std::string path = hke_help_path(loader, file_name);
  // Generic is sought in the same bundle as the specific page, so a bundle that supplies its own
  // inspectors needs its own Generic page as a fallback.
  if (path.empty()) path = hke_help_path(loader, "Generic");
  if (path.empty()) {
    KOF_console_printf("The overview file named: %s does not exist.\n", identifier.c_str());
    // Leaves page_shown and shown_theme as they were: the view keeps its content, and if no page
    // was recorded yet the next refresh tries again.
    return;
  }
  const uint32_t theme = hke_current_theme(user_facility);
  // Bytes are passed on unconverted and the page declares utf-8, so help files must be saved in
  // that encoding. An empty file gives a page with an empty body.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  const std::string page = HKE_overview_page_text(content.str(), theme);
  ZQ_Ref<KOF_String> text(KOF_new_string(page));
  ZQ_Root *view = HKE_overview_page_view();
  if (auto *web = dynamic_cast<KOI_Web_View *>(view)) {
    web->KOI_update_to_string(text.get());
  } else if (view && view->KOF_responds_to_selector(ZQ_SEL("KOI_update_to_string:"))) {
    view->KOF_perform_selector_with_object(ZQ_SEL("KOI_update_to_string:"), text.get());
  }
  shown_theme = static_cast<int32_t>(theme);
  page_shown = 1;
}

// ---- The error inspector ----

HKE_Error_Editor *HKE_Error_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  error_edit_part = nullptr;
  // Releasing first keeps a repeated initialization from leaking the earlier text. The new object
  // must exist before any refresh, which copies into it without a test.
  ZQ_RELEASE(error_text);
  error_text = (new KOF_Widestring)->KOF_init();
  return this;
}

HKE_Error_Editor::~HKE_Error_Editor() { ZQ_RELEASE(error_text); }

ZQ_Class *HKE_Error_Editor::get_KOT_edited_class() { return KOT_Editable_Master::KOF_class_record(); }

KOF_String *HKE_Error_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("KOW_Error_Widget_Overview");
  return name;
}

// Builds the record on demand, so it can be asked for before the class setup has run.
KOT_Editor_Information *HKE_Error_Editor::get_HKE_editor_information() {
  hke_build_error_information();
  return hke_error_information;
}

KOT_Editor_Information *HKE_Error_Editor::get_KOT_class_editor_information() { return get_HKE_editor_information(); }

void HKE_Error_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  control_registry->KOI_register_component_length_outlet_action("error_label", 11, &error_label, nullptr);
}

void HKE_Error_Editor::HKE_build_tabs() {
  // Set before the tabs are built, and to the same shared record that the class information getter
  // returns.
  editor_information = get_HKE_editor_information();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("No Widget"));
  ZQ_Ref<KOF_String> tab(KOF_new_string("KOWE_Error_Editor"));
  tab_host->HKE_add_tab_title_selector(title.get(), ZQ_SEL("KOT_show_main_tab:"));
  tab_host->HKE_add_tab_template_group_title_selector(tab.get(), HKE_TAB_GROUP_SELF_SIZED, nullptr,
                                                      ZQ_SEL("HKE_show_error_tab"));
  tab_host->HKE_install_tabs();
}

void HKE_Error_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  error_edit_part = hke_edit_part_of(object);
}

void HKE_Error_Editor::HKE_show_error_tab() { HKE_refresh_error_label(); }

void HKE_Error_Editor::HKE_refresh_error_label() {
  auto *light = dynamic_cast<KOT_Graphic_With_Editor *>(error_edit_part);
  // An edit part that is null or not a KOT_Graphic_With_Editor is reported as
  // KOT_LIGHT_ERROR_UNSPECIFIED, so the label still gets a text.
  const uint32_t kind = light ? light->get_KOT_error_kind() : KOT_LIGHT_ERROR_UNSPECIFIED;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(HKE_error_kind_text(kind)));
  error_text->KOF_widestring_copy_from(text.get());
  // The label's source takes the text, remeasures, and the label redraws.
  auto *label = dynamic_cast<ZQPUBLIC_Graphic *>(error_label);
  KOT_Graphic_Master *master = label ? label->get_KOT_graphic_master() : nullptr;
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->get_KOT_source_part()) : nullptr;
  // error_text is already up to date here, even when the label is not bound or has no label
  // source. Past this test master is known to be non-null, because source was reached through it.
  if (!source || !source->text) return;
  source->text->KOF_widestring_copy_from(text.get());
  // The order matters: the bounds are measured from the new text, and the draw part pulls from the
  // source only after both have changed; pulling earlier would leave it with the old data.
  source->HK_update_text_bounds(3);
  if (master->get_HK_draw_part()) master->get_HK_draw_part()->HK_pull_source_data();
  KOT_Graphic_Master *owner = master->get_KOT_owner_graphic();
  // A label inside another graphic finds its widget through the owner; one without an owner asks
  // its own master. If neither leads to a KOT_View_Master, the page layer passed on is null.
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : master->get_KOT_widget());
  HK_page_display_graphic_frame(view ? view->get_KOT_page_layer() : nullptr, master);
}

extern "C" void HKE_error_editor_class_setup(int32_t mode) {
  // Building during setup means later getters find the record ready; other modes do nothing.
  if (mode == 1) hke_build_error_information();
}

extern "C" void HKE_overview_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_overview_class_ready = true;
}
