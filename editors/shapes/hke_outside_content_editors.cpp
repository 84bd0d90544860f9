/*
 * Builds three property inspectors on the geometry and rectangle editors: one for dynamic
 * graphics, one for adapter graphics and one for palettes. The dynamic and palette inspectors
 * consist of pages whose chosen item carries a page index; the first takes its pages from a fixed
 * table, the second from book folders found on disk. Both read and write a single permanence flag
 * held by the shared graphic bundle loader, not by the edited graphic. The adapter inspector
 * instead writes a typed class name into the graphic's source part and has the draw part update
 * its view, all inside one recorded change. Each inspector runs its class setup at the start of
 * its init, before the base class init.
 */
#include "editors/shapes/hke_outside_content_editors.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_bundle_loader.h"
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_dynamic.h"
#include "editors/shapes/hke_relink_files.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/layout/zqp_bundle.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_object.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Dynamic_Editor, HKE_Graphic_Geometry_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Adapter_Editor, HKE_Rectangle_Editor, {}, {})
ZQ_DEFINE_CLASS(EX_Palette_Editor, HKE_Graphic_Geometry_Editor, {}, {})

namespace {

// One flag per inspector class, flipped by the setup functions at the end so that each setup does
// its work once per process.
std::atomic<bool> hke_dynamic_editor_ready{false};
std::atomic<bool> hke_adapter_editor_ready{false};
std::atomic<bool> ex_palette_editor_ready{false};

// The position in this table fixes both the page number and the layout name: the ninth entry is
// page 9 and loads "HKBE_Dynamic_Editor_Gallery9". Inserting or reordering entries therefore
// shifts the layouts of all entries after that point.
const char *const k_hke_dynamic_galleries[HKE_DYNAMIC_GALLERY_COUNT] = {
    "Simple Scalar Charts",
    "Simple Line Graph",
    "Physical Units",
    "Combined Column And Pie Chart",
    "Combined Bar And Column Chart",
    "Column And Label Chart",
    "Quarterly Report",
    "Legends",
    "Heat Map And Vector Field",
    "Spreadsheet Connected 3D Scatter Graph",
    "Spreadsheet Connected Surface Graph",
    "Price to Sales Ratio",
    "Network"};

// The length passed on is the byte count without the terminating zero. A null action registers the
// outlet with a null selector.
void hke_outside_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}

// The page is added first with its title and click action, then the template that belongs to it. A
// null fill leaves the template without a fill selector, as the gallery pages do because they have
// no controls to refresh.
void hke_outside_add_page(HKE_Inspector_Tab_Host *host, const std::string &title, const std::string &layout,
                          uint32_t group, const char *fill) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  host->HKE_add_page_title_selector(text.get(), KOF_selector_from_name("KOT_show_main_tab:"));
  ZQ_Ref<KOF_String> name(KOF_new_string(layout));
  host->HKE_add_page_template_group_title_selector(name.get(), group, nullptr,
                                                   fill ? KOF_selector_from_name(fill) : nullptr);
}

// Shows the chosen page of a page-only inspector: the item's tag is the
// page index.
void hke_outside_show_page(HKE_Editor *editor, ZQ_Root *sender) {
  // A sender that is null or not a control item falls back to page 0.
  auto *item = dynamic_cast<HK_Control_Item *>(sender);
  const uint32_t index = item ? item->get_HK_tag() : 0;
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  // The host switches its own page only while it is hosted; the editor shows the page in either
  // case.
  if (host && host->get_HKE_is_hosted()) host->HKE_page_at_index(index);
  // Cleared before the new page is shown, so the flag does not carry over from the page being
  // left.
  editor->key_view_loop_built = 0;
  editor->KOT_show_page_at_index_sender(index, sender);
}

// The button's behavior object is asked first; the general shape helper serves buttons that have
// no such behavior.
uint8_t hke_outside_button_state(ZQ_Root *button) {
  if (auto *behaviour = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(button))) return behaviour->get_HK_state();
  return HKE_shape_button_state(button);
}

void hke_outside_show_permanent(ZQ_Root *button) {
  if (!button) return;
  HK_Graphic_Bundle_Loader *loader = HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader();
  // Without a shared loader the button shows as off.
  const uint8_t on = loader ? loader->get_HK_bundle_is_permanent() : 0;
  if (auto *behaviour = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(button))) behaviour->HK_update_state(on);
  else HKE_shape_show_button_state(button, on);
}

// The flag belongs to the loader, so no HKE_begin_change and HKE_end_change pair surrounds the
// write and the graphic is not touched.
void hke_outside_change_permanent(ZQ_Root *button) {
  HK_Graphic_Bundle_Loader *loader = HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader();
  if (loader && button) loader->set_HK_bundle_is_permanent(hke_outside_button_state(button));
}

// The books of one folder of a bundle, in listing order: entries that
// are book folders (not links), named without their extension.
void hke_outside_books_in(const std::string &folder, KOF_String_List *names) {
  DIR *dir = ::opendir(folder.c_str());
  // A folder that can't be opened adds nothing to the list, which lets the caller try the next
  // language.
  if (!dir) return;
  while (dirent *entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    // lstat reports on the entry itself, so a symbolic link to a folder fails the directory test;
    // stat would follow the link and accept it.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    // A result of 0 means the folder passed as a book; any other value skips it.
    if (KOT_Document_Folder::KOTN_check_book_path_quiet_level(text.get(), 3) != 0) continue;
    const size_t dot = name.rfind('.');
    // Only the last extension is cut: "Charts.v2.book" becomes "Charts.v2". A name whose only dot
    // comes first, such as ".book", is kept whole instead of becoming empty.
    ZQ_Ref<KOF_String> book(KOF_new_string(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)));
    names->KOF_string_list_append_element(book.get());
  }
  ::closedir(dir);
}

}  // namespace

// Page numbers start at 1 here because page 0 is the loading page. Null for 0 or for a number past
// the table is how the title and layout functions tell that a page is not a gallery.
const char *HKE_dynamic_gallery_name(uint32_t index) {
  return index >= 1 && index <= HKE_DYNAMIC_GALLERY_COUNT ? k_hke_dynamic_galleries[index - 1] : nullptr;
}

// Page 9 gives "Gallery: Heat Map And Vector Field". The last page is the help page, and a page
// outside all these cases gets an empty title.
std::string HKE_dynamic_page_title(uint32_t page) {
  if (page == 0) return "Load Graphic Bundle";
  if (const char *gallery = HKE_dynamic_gallery_name(page)) return std::string("Gallery: ") + gallery;
  return page == HKE_DYNAMIC_PAGE_COUNT - 1 ? "Help" : "";
}

// Must sort pages into the same cases as HKE_dynamic_page_title, since HKE_build_tabs pairs the
// two results for each page.
std::string HKE_dynamic_page_layout(uint32_t page) {
  if (page == 0) return "HKBE_Dynamic_Editor";
  if (HKE_dynamic_gallery_name(page)) return "HKBE_Dynamic_Editor_Gallery" + std::to_string(page);
  return page == HKE_DYNAMIC_PAGE_COUNT - 1 ? HKE_HELP_TEMPLATE_NAME : "";
}

// Returns a new list that the caller must release; it is empty, not null, when there is nothing to
// find. Languages are tried in order and the search stops at the first that yields a book: with
// "de" then "en" and no books in de.lproj, the names come from en.lproj alone.
KOF_String_List *HKE_new_palette_book_names(const std::string &resources, KOF_String_List *localizations) {
  auto *names = (new KOF_String_List)->KOF_init();
  if (resources.empty()) return names;
  for (uint32_t i = 0; localizations && i < localizations->length && names->length == 0; ++i) {
    const std::string language = KOF_text(localizations->elements[i]);
    // The language becomes a single folder name in the path, so an empty name, one with a slash
    // and ".." are passed over.
    if (language.empty() || language.find('/') != std::string::npos || language == "..") continue;
    hke_outside_books_in(resources + "/" + language + ".lproj", names);
  }
  // Base.lproj is read only when no preferred language gave a book; its books are never mixed with
  // those of a language.
  if (names->length == 0) hke_outside_books_in(resources + "/Base.lproj", names);
  return names;
}

// ---- The dynamic inspector ----

HKE_Dynamic_Editor *HKE_Dynamic_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_dynamic_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Dynamic_Editor::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = [] {
    // Static because the array is handed to the record, which stays in use after this lambda has
    // returned.
    static const char *const names[1] = {"HKE_Dynamic_Editor"};
    return HKE_new_editor_information(names, 1, "Quorvel_HKE", 0);
  }();  // kept for the process
  return record;
}

ZQ_Class *HKE_Dynamic_Editor::get_KOT_edited_class() { return HK_Dynamic::KOF_class_record(); }

KOF_String *HKE_Dynamic_Editor::HKE_overview_template_name() {
  // Made on the first call and shared by later ones, so callers must not release it as their own.
  static KOF_String *name = KOF_new_string("HKB_Dynamic_Overview");
  return name;
}

void HKE_Dynamic_Editor::HKE_bind_controls() {
  // The base class binds its own controls first; the registry is tested only after that.
  HKE_Graphic_Geometry_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_outside_register(control_registry, "load_button", &load_button, "HKE_load_bundle:");
  hke_outside_register(control_registry, "is_permanent_button", &is_permanent_button, "HKE_change_is_permanent:");
}

void HKE_Dynamic_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // With no user facility the template bundle is set to null, and the pages are still added.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  for (uint32_t page = 0; page < HKE_DYNAMIC_PAGE_COUNT; ++page) {
    const bool help = page == HKE_DYNAMIC_PAGE_COUNT - 1;
    // Page 0 is refreshed by HKE_show_single_template_tab, which sets up the load button and the
    // permanence button; the last page uses the help fill.
    hke_outside_add_page(host, HKE_dynamic_page_title(page), HKE_dynamic_page_layout(page),
                         page == 0 ? HKE_TAB_GROUP_MAIN : help ? HKE_TAB_GROUP_SELF_SIZED : HKE_TAB_GROUP_TYPICAL,
                         page == 0 ? "HKE_show_single_template_tab" : help ? "HKE_show_help_tab" : nullptr);
  }
  // Installed once, after the loop has added every page.
  host->HKE_install_tabs();
  if (edit_menu) edit_menu->set_HKE_tab_host(host);
}

void HKE_Dynamic_Editor::KOT_detach_from_graphic() {
  // The edit part is reached through edited_object, so the bundle requester is cleared before the
  // base class detaches from the graphic.
  auto *master = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  if (auto *edit = master ? dynamic_cast<HK_Dynamic_Edit *>(master->get_KOT_edit_part()) : nullptr)
    edit->set_HK_bundle_requester(nullptr);
  HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic();
}

void HKE_Dynamic_Editor::KOT_show_main_tab(ZQ_Root *sender) { hke_outside_show_page(this, sender); }

void HKE_Dynamic_Editor::HKE_show_single_template_tab() {
  HKE_update_load_button();
  HKE_update_is_permanent_button();
}

// The button is enabled unconditionally, through its qualifier if it has one and otherwise as a
// plain control. A button of neither kind is left as it is.
void HKE_Dynamic_Editor::HKE_update_load_button() {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(load_button)))
    behaviour->set_HK_control_enabled(1);
  else if (auto *control = dynamic_cast<KOI_Control *>(load_button))
    control->set_KOI_is_enabled(1);
}

void HKE_Dynamic_Editor::HKE_update_is_permanent_button() { hke_outside_show_permanent(is_permanent_button); }

void HKE_Dynamic_Editor::HKE_load_bundle(ZQ_Root *) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  auto *edit = master ? dynamic_cast<HK_Dynamic_Edit *>(master->get_KOT_edit_part()) : nullptr;
  // Stays null when the editor has no owner, and the loader is then called with a null window. A
  // missing edit part likewise passes a null requester rather than stopping the load.
  ZQ_Root *window = nullptr;
  if (ZQ_Root *owner = get_KOT_owner()) KOT_send_for(owner, "get_KOT_window", '@', &window);
  if (HK_Graphic_Bundle_Loader *loader = HK_Graphic_Bundle_Loader::get_HK_shared_bundle_loader())
    loader->HK_load_bundle_for_window(edit ? edit->get_HK_bundle_requester() : nullptr, window);
}

void HKE_Dynamic_Editor::HKE_change_is_permanent(ZQ_Root *sender) {
  hke_outside_change_permanent(sender ? sender : is_permanent_button);
}

// ---- The adapter inspector ----

HKE_Adapter_Editor *HKE_Adapter_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_adapter_editor_class_setup(1);
  HKE_Rectangle_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

KOT_Editor_Information *HKE_Adapter_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Adapter_Editor", 0);
}

ZQ_Class *HKE_Adapter_Editor::get_KOT_edited_class() { return HK_Adapter_Graphic::KOF_class_record(); }

KOF_String *HKE_Adapter_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Adapter_Overview");
  return name;
}

void HKE_Adapter_Editor::HKE_bind_controls() {
  HKE_Rectangle_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_outside_register(control_registry, "class_name_text_field", &class_name_text_field, "HKE_class_name_changed:");
}

void HKE_Adapter_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Adapter", "Adapter", 0, 0, 0});
  if (edit_menu) edit_menu->set_HKE_tab_host(get_HKE_tab_host());
}

void HKE_Adapter_Editor::HKE_show_main_template_tab() {
  // The rectangle part of the template is filled first, then the class name that this inspector
  // adds.
  HKE_Rectangle_Editor::HKE_show_main_template_tab();
  HKE_show_class_name();
}

void HKE_Adapter_Editor::HKE_show_class_name() {
  auto *source = dynamic_cast<HK_Adapter_Source *>(source_part);
  auto *field = dynamic_cast<KOI_Control *>(class_name_text_field);
  if (!source || !field) return;
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  // A source without a class name shows an empty field, so text from an earlier graphic does not
  // remain.
  field->KOI_update_to_string_value(source->get_HK_view_class_name() ? source->get_HK_view_class_name() : empty.get());
}

void HKE_Adapter_Editor::HKE_class_name_changed(ZQ_Root *sender) {
  auto *source = dynamic_cast<HK_Adapter_Source *>(source_part);
  auto *draw = dynamic_cast<HK_Adapter_Draw *>(draw_part);
  auto *field = dynamic_cast<KOI_Control *>(sender ? sender : class_name_text_field);
  if (!source || !field) return;
  KOF_String *typed = field->KOI_string_value();
  // Copied into a std::string up front, so the later steps don't depend on the field's own string.
  const std::string name = typed ? KOF_text(typed) : std::string();
  // Only the registered view classes are ever made; nothing is made to
  // find out whether a name would do.
  const uint32_t kind = HKE_adapter_kind_for_name(name);
  // The undo title is set before the change begins, and every write to the source lies between
  // HKE_begin_change and HKE_end_change, so the kind and the name belong to one change.
  HKE_shape_set_undo_title(this, "Class Name", -1);
  HKE_begin_change();
  source->set_HK_adapter_kind(kind);
  // Read after the kind is set, so the comparison sees the name as it stands at that point.
  KOF_String *stored = source->get_HK_view_class_name();
  // A different name is first cleared and the view updated, so the draw part passes through a
  // state with no name before it gets the new one. Going from "A" to "B" updates the view twice,
  // while entering "A" again updates it once. With no stored name the clearing step runs too, even
  // for empty text.
  if (!stored || KOF_text(stored) != name) {
    source->set_HK_view_class_name(nullptr);
    if (draw) draw->HK_update_adapted_view();
  }
  ZQ_Ref<KOF_String> copy(KOF_new_string(name));
  source->set_HK_view_class_name(copy.get());
  if (draw) draw->HK_update_adapted_view();
  HKE_end_change();
}

// Returns null for an empty name or one with no problem, otherwise a message for the first test
// that fails. The order matters: the later tests use the class found by the first and the exposed
// class found by the third. No instance is created.
KOF_String *HKE_Adapter_Editor::HKE_class_name_problem(KOF_String *name) {
  if (!name || name->length == 0) return nullptr;
  const char *problem = nullptr;
  ZQ_Class *cls = KOF_class_from_string(name);
  const std::string text = KOF_text(name);
  // A name with a zero character inside gets the same message as an unknown class.
  if (!cls || text.find('\0') != std::string::npos) problem = "The class name is not available in this runtime.";
  else if (!cls->KOF_class_method_for_selector(ZQ_SEL("KOI_exposed_class")))
    problem = "The class does not respond to the exposure method.";
  else if (!KOI_exposed_class_of(cls)) problem = "The class can not be exposed.";
  else if (!HK_adapter_may_make_class(KOI_exposed_class_of(cls)) ||
           !KOI_exposed_class_of(cls)->KOF_instances_respond_to_selector(ZQ_SEL("KOI_init_with_frame:")))
    problem = "An instance of the class does not respond to a mandatory method.";
  if (!problem) return nullptr;
  KOF_String *message = KOF_new_string(problem);
  // The message is autoreleased, so a caller that wants to keep it must retain it.
  message->KOF_autorelease();
  return message;
}

// ---- The palette inspector ----

EX_Palette_Editor *EX_Palette_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  EX_palette_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  // Any earlier list is released before the new one replaces it. HKE_build_palette_pages adds no
  // pages while this list is null.
  ZQ_RELEASE(palette_titles);
  palette_titles = (new KOF_Widestring_List)->KOF_init();
  return this;
}

EX_Palette_Editor::~EX_Palette_Editor() { ZQ_RELEASE(palette_titles); }

KOT_Editor_Information *EX_Palette_Editor::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = [] {
    static const char *const names[1] = {"EX_Palette_Editor"};
    return HKE_new_editor_information(names, 1, nullptr, 0);
  }();  // kept for the process
  return record;
}

ZQ_Class *EX_Palette_Editor::get_KOT_edited_class() { return KOF_class_from_name("EX_Palette"); }

KOF_String *EX_Palette_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("Palette_Overview");
  return name;
}

void EX_Palette_Editor::HKE_bind_controls() {
  HKE_Graphic_Geometry_Editor::HKE_bind_controls();
  if (!control_registry) return;
  hke_outside_register(control_registry, "is_permanent_button", &is_permanent_button, "EX_change_is_permanent:");
}

void EX_Palette_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(EX_MY_PALETTE_NAME));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  // Without a bundle path there is nowhere to look for books or layouts, so the problem is
  // reported and no page is added, not even Help.
  if (!loader || !loader->get_KOT_bundle_path() || loader->get_KOT_bundle_path()->length == 0) {
    if (KOF_Console *console = KOF_Console::get_KOF_enabled_console())
      console->KOF_report_need_to_fix_algorithm_object_note(ZQ_SEL("HKE_build_tabs"), this,
                                                             KOF_note("Collection can not be found.\n"));
    return;
  }
  if (!host) return;
  // Must come before HKE_build_palette_pages, which reads the loader back from the host.
  host->set_HKE_template_bundle(loader);
  HKE_build_palette_pages();
  // Added after the palettes, so its index equals their number: with three books the palettes are
  // pages 0 to 2 and Help is page 3.
  hke_outside_add_page(host, "Help", "EX_Palette_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "HKE_show_help_tab");
  host->HKE_install_tabs();
}

void EX_Palette_Editor::HKE_build_palette_pages() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  KOT_Bundle_Loader *loader = host ? host->get_HKE_template_bundle() : nullptr;
  if (!loader || !palette_titles) return;
  const std::string resources = ZQP_bundle_resources_path(KOF_text(loader->get_KOT_bundle_path()));
  ZQ_Ref<KOF_String_List> books(HKE_new_palette_book_names(resources, loader->get_KOT_preferred_localizations()));
  for (uint32_t i = 0; i < books->length; ++i) {
    const std::string name = KOF_text(books->elements[i]);
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(name));
    palette_titles->KOF_widestring_list_append_element(title.get());
    // The book name serves as both the page title and the layout name, so renaming a book folder
    // changes both. The null fill means that palette pages refresh no controls.
    hke_outside_add_page(host, name, name, HKE_TAB_GROUP_TYPICAL, nullptr);
  }
}

void EX_Palette_Editor::KOT_show_main_tab(ZQ_Root *sender) { hke_outside_show_page(this, sender); }

// The permanence button is refreshed here because Help is the only page of this inspector with a
// fill selector.
void EX_Palette_Editor::HKE_show_help_tab() {
  HKE_Graphic_Geometry_Editor::HKE_show_help_tab();
  EX_update_is_permanent();
}

void EX_Palette_Editor::EX_update_is_permanent() { hke_outside_show_permanent(is_permanent_button); }

void EX_Palette_Editor::EX_change_is_permanent(ZQ_Root *sender) {
  hke_outside_change_permanent(sender ? sender : is_permanent_button);
}

extern "C" {

void HKE_dynamic_editor_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode does not use up the flag. exchange
  // returns the old value, so only one of several simultaneous callers goes on to create the
  // record.
  if (mode != 1 || hke_dynamic_editor_ready.exchange(true)) return;
  HKE_Dynamic_Editor::get_KOT_class_editor_information();
}

void HKE_adapter_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_adapter_editor_ready.exchange(true)) return;
  // Fetches the information at setup, before the first editor's base init runs.
  HKE_Adapter_Editor::get_KOT_class_editor_information();
}

void EX_palette_editor_class_setup(int32_t mode) {
  if (mode != 1 || ex_palette_editor_ready.exchange(true)) return;
  EX_Palette_Editor::get_KOT_class_editor_information();
}

}  // extern "C"
