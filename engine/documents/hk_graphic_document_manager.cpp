/*
 * Turns files, definition text and copied content into open documents, and keeps the panels and
 * palettes those documents share. A path is routed by its extension to the book opener, the
 * spreadsheet maker or a new standard document, whose focus layer's commands then insert or paste
 * the content. The shared selector, navigator and PDF representation are built on first request
 * and kept. The palettes menu and palette_paths are filled together, so an item's tag leads back
 * to its path. The interface class at the end moves margins and the chosen save format between
 * controls, document and manager.
 */
#include "engine/documents/hk_graphic_document_manager.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_spreadsheet_maker_interface.h"
#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/documents/hk_navigator_base.h"
#include "engine/export/hk_representations.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_path_access.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// The position of an extension here is the number KOTN_open_path switches on, so this order and
// the HK_EXTENSION_ values must change together. The entries are also in ascending order, as they
// are looked up with the ordered find; a new one has to go in at its sorted place.
const char *const k_manager_extensions[HK_EXTENSION_COUNT] = {"csv", "tab", "tsv", "txt", "zqibook", "zqidefinition"};

// The edit part of a document's focus layer: the innermost active layer
// below its page layer's active layer. Documents are graphic documents;
// their page widget is a view master.
HK_Layer_Edit *manager_focus_edit(ZQ_Root *document) {
  // Each cast in this chain yields null when the one before it did, so a null document, one
  // without a view master or one without an active layer all end as a null edit part.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  auto *view_master = holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page_layer = view_master ? view_master->get_KOT_page_layer() : nullptr;
  auto *layer = page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr;
  HK_Layer_Edit *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  while (edit && edit->get_HK_active_sublayer()) {
    auto *deeper = dynamic_cast<HK_Layer_Edit *>(edit->get_HK_active_sublayer()->edit_part);
    // Ends the descent at a sublayer whose edit part is of another class, keeping the last usable
    // one. The test against edit itself stops the loop from turning forever on a layer that leads
    // back to the same edit part.
    if (!deeper || deeper == edit) break;
    edit = deeper;
  }
  return edit;
}

// The commands of that layer, its edit helpers made.
HK_Layer_Commands *manager_focus_commands(ZQ_Root *document) {
  HK_Layer_Edit *edit = manager_focus_edit(document);
  if (!edit) return nullptr;
  // Has to come before the commands are asked for, since they are among the helpers made here.
  edit->HK_ensure_edit_helpers();
  return edit->get_HK_layer_commands();
}

}  // namespace

extern "C" void HK_graphic_document_manager_class_setup(int32_t) {}
extern "C" void HK_graphic_document_manager_ui_class_setup(int32_t) {}

// ---------------------------------------------------------------------------
// HK_Graphic_Document_Manager

ZQ_DEFINE_CLASS(HK_Graphic_Document_Manager, KOT_Document_Manager, {}, {})

HK_Graphic_Document_Manager *HK_Graphic_Document_Manager::KOT_init_with_user_facility(KOT_User_Facility *facility) {
  KOT_Document_Manager::KOT_init_with_user_facility(facility);
  // The interface object is made for a local user facility and only while no controls are set;
  // with another kind of facility the manager goes on without making one.
  if (facility && facility->get_KOF_kind() == KOT_FACILITY_LOCAL && !controls) {
    ZQ_Root *ui = (new HKFN_Graphic_Document_Manager_UI)->KOF_init();
    set_KOTN_controls(ui);
    // Gives up the reference from creation. The controls are used again just below, so this counts
    // on set_KOTN_controls holding a reference of its own.
    ui->KOF_release();
  }
  if (auto *ui = dynamic_cast<KOTN_Document_Manager_UI *>(controls)) {
    // The interface object learns its manager before it is woken, so that its wake-up code can
    // already reach the manager. This also runs for controls that were set before this initialiser
    // got to them.
    ui->set_KOTN_document_manager(this);
    ui->KOTN_awake_from_interface();
  }
  // Graphic documents, found by name (the class is in this library once
  // it is built).
  document_class = KOF_class_from_name("HK_Graphic_Document");
  palettes_folder_path = KOF_new_string(KOF_text(KOF_Resource_Directory::get_KOF_home_directory_path()) +
                                        "/Documents/Quorvel/Palettes");
  palettes_menu_title = KOF_new_string("Palettes");
  palette_paths = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(16));
  accepted_extensions = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(HK_EXTENSION_COUNT));
  for (const char *extension : k_manager_extensions) {
    ZQ_Ref<KOF_String> text(KOF_new_string(extension));
    // The local reference ends with each pass of the loop, so the list has to keep the string
    // alive itself.
    accepted_extensions->KOF_string_list_append_element(text.get());
  }
  // The kind in force until KOTN_save_to_format_changed stores another.
  export_kind = HK_SAVE_TO_PDF;
  return this;
}

HK_Graphic_Document_Manager::~HK_Graphic_Document_Manager() {
  ZQ_RELEASE(shared_selector);
  ZQ_RELEASE(shared_navigator);
  ZQ_RELEASE(palettes_folder_path);
  ZQ_RELEASE(palettes_menu_title);
  ZQ_RELEASE(palette_paths);
  ZQ_RELEASE(accepted_extensions);
}

// Answers 1 when a document was made and 0 for an empty path, a missing or unlisted extension, or
// an opener that returned nothing.
uint8_t HK_Graphic_Document_Manager::KOTN_open_path(KOF_String *path) {
  if (!path || path->length == 0) return 0;
  // The file object is borrowed, not made here, and is therefore not released. It is pointed at
  // the path before one of the openers below reads from it.
  KOF_File *scratch = get_KOT_file();
  scratch->set_KOF_path(path);
  scratch->KOF_refresh_attributes();
  const std::string text = KOF_text(path);
  // The last dot of the whole path counts, not that of the last component: "/x.d/notes" gives
  // "d/notes", which matches no entry. A path ending in a dot is refused on the next line.
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot + 1 >= text.size()) return 0;
  std::string extension = text.substr(dot + 1);
  // Lowers the letters A to Z only, so "Report.TXT" is found as "txt" whatever the locale; other
  // characters are compared as they stand.
  for (char &c : extension)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  ZQ_Ref<KOF_String> key(KOF_new_string(extension));
  ZQ_Root *made = nullptr;
  switch (accepted_extensions->KOF_string_list_ordered_find(key.get())) {
    case HK_EXTENSION_CSV: made = HK_new_spreadsheet_document_with_delimiter(scratch, HK_DELIMITER_COMMA); break;
    case HK_EXTENSION_TAB:
    case HK_EXTENSION_TSV: made = HK_new_spreadsheet_document_with_delimiter(scratch, HK_DELIMITER_TAB); break;
    case HK_EXTENSION_TXT: made = HK_new_spreadsheet_document_with_delimiter(scratch, HK_DELIMITER_TEXT); break;
    case HK_EXTENSION_BOOK:
      made = KOTN_open_book_display(scratch, 1);
      // Done after the book has opened, so a path that failed leaves no bookmark.
      if (made) KOTN_remember_bookmark_for_path(path);
      break;
    case HK_EXTENSION_DEFINITION:
      // The copy service's own contents file is not read as text. An untitled document is made
      // instead, and that pastes from the copy service.
      if (scratch->KOF_is_same_path(KOT_Copy_Service_Contents_File::KOT_copy_service_contents_path()))
        made = HK_new_untitled_document();
      else
        made = HK_new_document_from_object(scratch);
      break;
    default: break;
  }
  return made ? 1 : 0;
}

// Opens a standard document and fills its focus layer. A definition is inserted as text; a null
// definition means paste from the copy service instead, so callers with text must rule out null
// first.
ZQ_Root *HK_Graphic_Document_Manager::fill_standard_document(KOF_String *definition, ZQ_Root *copy_service) {
  KOT_Document *document = KOTN_open_standard_document();
  if (!document) return nullptr;
  HK_Layer_Commands *commands = manager_focus_commands(document);
  if (!commands) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_new_untitled_document"), this, KOF_note("Got to condition I never expected."));
    // The document is already open at this point, so it is returned without the content and
    // KOTN_open_path still counts it as made.
    return document;
  }
  if (definition) commands->HK_insert_definition(definition);
  else commands->HK_paste_from_pasteboard(copy_service);
  return document;
}

ZQ_Root *HK_Graphic_Document_Manager::HK_new_untitled_document() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  return fill_standard_document(nullptr, facility ? facility->get_KOT_copy_service() : nullptr);
}

ZQ_Root *HK_Graphic_Document_Manager::HK_new_document_from_object(ZQ_Root *object) {
  auto *file = dynamic_cast<KOF_File *>(object);
  if (!file) return nullptr;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  file->KOF_refresh_attributes();
  // The result of the read is not looked at here. Text that is still empty afterwards is turned
  // away by HK_new_document_from_definition, so an empty definition file opens no document.
  file->KOF_read_contents_into_string(text.get());
  return HK_new_document_from_definition(text.get());
}

ZQ_Root *HK_Graphic_Document_Manager::HK_new_document_from_definition(KOF_String *definition) {
  // Refusing null here also keeps a missing definition from being taken as a request to paste in
  // fill_standard_document.
  if (!definition || definition->length == 0) return nullptr;
  return fill_standard_document(definition, nullptr);
}

ZQ_Root *HK_Graphic_Document_Manager::HK_new_spreadsheet_document_with_delimiter(KOF_File *file, uint32_t) {
  // The file's extension chooses the converter's preset; the maker comes
  // with the table interface.
  ZQ_Class *cls = HK_Spreadsheet_Maker_Interface::get_HK_implementation_class();
  // A class record without a factory can not make an object, so it is treated like a missing table
  // interface and reported on the console.
  if (!cls || !cls->factory || !file) {
    KOF_console_printf("Tables are not available: %s can not be opened as a spreadsheet.\n",
                       file ? KOF_text(file->get_KOF_path()).c_str() : "");
    return nullptr;
  }
  // The maker is needed for this one call; the reference drops it on return, while the document it
  // made goes back to the caller.
  ZQ_Ref<HK_Spreadsheet_Maker_Interface> maker(static_cast<HK_Spreadsheet_Maker_Interface *>(cls->KOF_alloc()->KOF_init()));
  return maker->HK_new_spreadsheet_for_manager_file(this, file);
}

ZQ_Root *HK_Graphic_Document_Manager::get_HK_pdf_representation() {
  // Made once and kept in image_export_converter, so later callers share the same object and its
  // state. They do not receive a reference of their own to release.
  if (!image_export_converter)
    image_export_converter = (new HK_PDF_Representation)->KOT_init_with_user_facility(user_facility);
  return image_export_converter;
}

void HK_Graphic_Document_Manager::set_HK_palettes_folder_path(KOF_String *path) {
  if (!path) return;
  // Retained before the old path is released, so that passing the string already held does not
  // free it in between. The menu keeps its items until HK_build_palettes_menu runs again.
  path->KOF_retain();
  ZQ_RELEASE(palettes_folder_path);
  palettes_folder_path = path;
}

namespace {

// The class of the shared selector: the implementation registered for the
// selector base, else the graphic selector of the library.
ZQ_Class *manager_selector_class() {
  ZQ_Class *base = HK_Graphic_Selector_Base::KOF_class_record();
  // Getting the base itself back means that no other implementation is registered; the class is
  // then looked up by name.
  ZQ_Class *cls = KOT_selector_panel_implementation_of(base);
  if (cls == base) cls = KOF_class_from_name("HKFN_Graphic_Selector");
  // The callers cast the new object to HK_Graphic_Selector_Base without a check, so a class that
  // does not descend from it must end as null here.
  return cls && cls->KOF_is_subclass_of_class(base) ? cls : nullptr;
}

// A panel operation without arguments, sent by name: the shared panels'
// own classes come above the documents.
void manager_send_to_panel(ZQ_Root *panel, const char *name) {
  ZQ_Selector selector = KOF_selector_from_name(name);
  // A null panel or one that does not know the operation is passed over silently, which lets
  // callers hand in the result of a getter untested.
  if (panel && panel->KOF_responds_to_selector(selector)) panel->KOF_perform_selector(selector);
}

}  // namespace

ZQ_Root *HK_Graphic_Document_Manager::get_HK_graphic_selector() {
  auto *manager = dynamic_cast<KOT_Selector_Manager *>(selector_manager);
  // One test covers two cases: a selector made earlier is returned, and without a selector manager
  // the result is null. Nothing is stored then, so a later call can still make it.
  if (shared_selector || !manager) return shared_selector;
  ZQ_Class *cls = manager_selector_class();
  if (!cls) return nullptr;
  auto *made = static_cast<HK_Graphic_Selector_Base *>(cls->KOF_alloc());
  shared_selector = made->KOT_init_with_host_attachment_list_variant(manager, 0);
  return shared_selector;
}

ZQ_Root *HK_Graphic_Document_Manager::get_HK_graphic_navigator() {
  if (shared_navigator) return shared_navigator;
  ZQ_Class *cls = HK_Navigator_Base::get_HK_implementation_class();
  if (!cls) return nullptr;
  ZQ_Root *navigator = cls->KOF_alloc()->KOF_init();
  // Sent once, at creation. Showing the panel is a separate step, taken in
  // HKFN_forward_graphic_navigator.
  manager_send_to_panel(navigator, "HKFN_setup_panel_window");
  shared_navigator = navigator;
  return navigator;
}

void HK_Graphic_Document_Manager::HKFN_forward_graphic_selector(ZQ_Root *) {
  manager_send_to_panel(get_HK_graphic_selector(), "HKFN_show_panel_window");
}

void HK_Graphic_Document_Manager::HKFN_forward_graphic_navigator(ZQ_Root *) {
  auto *navigator = static_cast<HK_Navigator_Base *>(get_HK_graphic_navigator());
  if (!navigator) return;
  const uint32_t count = get_KOTN_document_count();
  // The last document in the list supplies the page. The count is tested first because it is
  // unsigned: with no documents, count - 1 would wrap to 4294967295.
  auto *recent = count ? dynamic_cast<KOT_Controls_Holder *>(documents->elements[count - 1]) : nullptr;
  // Set before the panel is shown, so it opens on the right page. With no document the view master
  // is set to null, which drops the one from an earlier call.
  navigator->set_HK_view_master(recent ? recent->get_KOT_page_widget() : nullptr);
  manager_send_to_panel(navigator, "HKFN_show_shared_panel");
}

ZQ_Root *HK_Graphic_Document_Manager::get_HK_tool_cursor() {
  // Asking for the cursor can create the shared selector as a side effect; the same holds for the
  // two creation class operations below.
  auto *selector = static_cast<HK_Graphic_Selector_Base *>(get_HK_graphic_selector());
  return selector ? selector->get_HK_tool_cursor() : nullptr;
}

void HK_Graphic_Document_Manager::HK_set_creation_class_for_class(ZQ_Root *sender, ZQ_Class *cls) {
  if (auto *selector = static_cast<HK_Graphic_Selector_Base *>(get_HK_graphic_selector()))
    selector->HK_set_creation_class_for_class(sender, cls);
}

ZQ_Class *HK_Graphic_Document_Manager::get_HK_creation_class() {
  auto *selector = static_cast<HK_Graphic_Selector_Base *>(get_HK_graphic_selector());
  return selector ? selector->get_HK_creation_class() : nullptr;
}

// ---- Palettes ----

void HK_Graphic_Document_Manager::HK_build_palettes_menu() {
  KOT_Application_Helper *helper = KOT_Application_Helper::get_KOT_shared_application_helper();
  auto *main_menu = helper ? dynamic_cast<KOI_Menu *>(helper->get_KOT_main_menu()) : nullptr;
  KOI_Menu_Item *item = main_menu ? main_menu->KOI_item_with_title_string(palettes_menu_title) : nullptr;
  const std::string title = KOF_text(palettes_menu_title);
  if (!item) {
    KOF_console_printf("The application's \"%s menu title could not be found\n", title.c_str());
    return;
  }
  KOI_Menu *submenu = item->get_KOI_submenu();
  if (!submenu) {
    KOF_console_printf("The application's \"%s menu does not have a submenu\n", title.c_str());
    return;
  }
  submenu->set_KOI_auto_enables_items(0);
  submenu->KOI_empty();
  // Emptied together with the submenu, because tags index this list. Paths left over from an
  // earlier build would make the new items open the wrong palettes.
  palette_paths->KOF_remove_all_elements();
  const ZQ_Selector action = ZQ_SEL("HK_open_palette:");
  ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
  // Either palettes folder may be absent; existence and type are tested below, and a missing
  // folder just adds no items.
  folder->reports_errors = 0;
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HK"));
  ZQ_Ref<KOF_String> resource(KOF_new_string("palettes"));
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr) {
    loader->KOT_get_resource_file_named(folder.get(), resource.get());
    folder->KOF_refresh_attributes();
    if (folder->get_KOF_exists() && folder->get_KOF_file_type() == KOF_FILE_TYPE_DIRECTORY)
      KOTN_add_folder_items_to_menu_target_menu_action(folder->get_KOF_path(), this, submenu, action);
  }
  // The same file object is now pointed at the user's folder. Both passes add to one menu and one
  // path list, so numbering has to run on: after 3 bundled palettes with tags 0 to 2, the first
  // one here needs tag 3.
  folder->set_KOF_path(palettes_folder_path);
  folder->KOF_refresh_attributes();
  if (folder->get_KOF_exists() && folder->get_KOF_file_type() == KOF_FILE_TYPE_DIRECTORY)
    KOTN_add_folder_items_to_menu_target_menu_action(palettes_folder_path, this, submenu, action);
}

void HK_Graphic_Document_Manager::KOTN_run_save_to_panel() {
  KOT_Document *document = current_document;
  // The panel is prepared only when there is a current document; otherwise the cast receives null
  // and the method ends.
  auto *panel = dynamic_cast<KOT_Save_Panel *>(document ? KOTN_prepare_save_to_panel() : nullptr);
  if (!panel) return;
  // Completion goes to the document, not to this manager. The document writes the export and takes
  // the kind from the manager's choice or from the path's extension.
  panel->set_KOT_completion_target(document);
  panel->set_KOT_completion_action(ZQ_SEL("HK_save_panel_did_end:"));
  panel->KOT_run_save_panel_for_window(document->get_KOTN_window());
}

void HK_Graphic_Document_Manager::KOTN_add_folder_items_to_menu_target_menu_action(KOF_String *path, ZQ_Root *target,
                                                                                  ZQ_Root *menu, ZQ_Selector action) {
  auto *into = dynamic_cast<KOI_Menu *>(menu);
  if (!path || !into || !palette_paths) return;
  ZQ_Ref<KOT_Path_Access> access(static_cast<KOT_Path_Access *>((new KOT_Path_Access)->KOF_init()));
  access->set_KOF_path(path);
  access->KOF_refresh_attributes();
  // Menu and path list are handed over in one call, since each item added needs its path at the
  // index given by its tag.
  access->KOT_list_books_for_into_menu_paths_action_target(this, into, palette_paths, action, target);
}

void HK_Graphic_Document_Manager::HK_open_palette(ZQ_Root *sender) {
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  // Ignores a tag with no path behind it: with 4 palettes listed, tags 0 to 3 pass.
  if (!item || item->get_KOI_tag() >= palette_paths->length) return;
  KOF_String *path = palette_paths->elements[item->get_KOI_tag()];
  // A palette that is already open is left as it is, so choosing its item twice does not make a
  // second document.
  if (KOTN_document_at_path(path)) return;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  KOT_Document *palette = KOTN_open_book_placement_window_type_display(file.get(), 3, KOT_WINDOW_TYPE_PALETTE, 1);
  if (!palette) {
    KOF_console_printf("Could not make palette document with path: \"%s\"\n", KOF_text(path).c_str());
    return;
  }
  has_opened_document = 1;
  // The palette's focus layer takes graphics out as drags, with the
  // cursor read-out as its message panel.
  if (HK_Layer_Edit *edit = manager_focus_edit(palette)) {
    edit->set_HK_interaction_mode(2);
    auto *selectors = dynamic_cast<KOT_Selector_Manager *>(selector_manager);
    KOT_Selector_Panel *panel =
        selectors ? selectors->KOT_selector_of_class_variant(KOT_Cursor_Selector::get_KOT_implementation_class(), 102)
                  : nullptr;
    // Without a selector manager, or when the panel is not a cursor selector, this sets null and
    // the layer has no message panel.
    edit->set_HK_message_selector(dynamic_cast<KOT_Cursor_Selector *>(panel));
  }
}

void HK_Graphic_Document_Manager::HK_close_palette(ZQ_Root *sender) {
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  if (!item || item->get_KOI_tag() >= palette_paths->length) return;
  KOT_Document *palette = KOTN_document_at_path(palette_paths->elements[item->get_KOI_tag()]);
  if (!palette) return;
  // The window is reached through the palette, so it is taken off the screen before the document
  // is released and may be gone.
  if (auto *window = dynamic_cast<KOI_Window *>(palette->get_KOTN_window())) window->KOI_order_out();
  KOTN_release_document(palette);
}

// ---------------------------------------------------------------------------
// HKFN_Graphic_Document_Manager_UI

ZQ_DEFINE_CLASS(HKFN_Graphic_Document_Manager_UI, KOTN_Document_Manager_UI, {}, {})

const char *HKFN_Graphic_Document_Manager_UI::HKFN_file_type_of_export_kind(uint32_t kind) {
  // These codes start at 0 with the book, so each is one higher than the HK_Export_Kind of the
  // same type: "pdf" is 2 here, while HK_EXPORT_PDF is 1. The two numberings must not be mixed
  // without converting.
  static const char *const types[] = {"zqibook", "zqidefinition", "pdf", "tiff", "jpeg", "png", "svg", "skin"};
  return kind < 8 ? types[kind] : "";
}

namespace {
KOT_Controls_Holder *ui_current_document(ZQ_Root *manager) {
  auto *m = dynamic_cast<KOT_Document_Manager *>(manager);
  return m ? dynamic_cast<KOT_Controls_Holder *>(m->get_KOTN_current_document()) : nullptr;
}
void ui_fix(ZQ_Selector selector, ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object, KOF_note(note));
}
}  // namespace

void HKFN_Graphic_Document_Manager_UI::KOTN_margins_will_appear() {
  KOT_Controls_Holder *document = ui_current_document(document_manager);
  if (!document) {
    ui_fix(ZQ_SEL("KOTN_load_margins"), this, "No current document.");
    return;
  }
  auto *info = dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info());
  if (!info) {
    // A document without print information gets a new one here, so the fields show its initial
    // margins and KOTN_margins_will_disappear has an object to store into.
    info = static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init());
    document->set_KOTN_print_info(info);  // the document takes the reference
  }
  const struct {
    ZQ_Root *field;
    float value;
  } fields[] = {{HKFN_left_margin_text_field, info->left_margin},
                {HKFN_right_margin_text_field, info->right_margin},
                {HKFN_top_margin_text_field, info->top_margin},
                {HKFN_bottom_margin_text_field, info->bottom_margin}};
  for (const auto &f : fields)
    if (auto *control = dynamic_cast<KOI_Control *>(f.field)) control->KOI_update_to_float_value(f.value);
}

void HKFN_Graphic_Document_Manager_UI::KOTN_margins_will_disappear(ZQ_Root *) {
  // The current document is asked for again, not remembered from when the margins appeared.
  KOT_Controls_Holder *document = ui_current_document(document_manager);
  if (!document) {
    ui_fix(ZQ_SEL("KOTN_store_margins:"), this, "No current document.");
    return;
  }
  auto *info = dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info());
  if (!info) {
    ui_fix(ZQ_SEL("KOTN_store_margins:"), this, "No print information for current document.");
    return;
  }
  // Holds pointers into the print information, unlike the copied values used for loading, so the
  // loop below writes straight into the document's margins.
  const struct {
    ZQ_Root *field;
    float *value;
  } fields[] = {{HKFN_left_margin_text_field, &info->left_margin},
                {HKFN_right_margin_text_field, &info->right_margin},
                {HKFN_top_margin_text_field, &info->top_margin},
                {HKFN_bottom_margin_text_field, &info->bottom_margin}};
  for (const auto &f : fields)
    if (auto *control = dynamic_cast<KOI_Control *>(f.field)) *f.value = control->KOI_float_value();
}

void HKFN_Graphic_Document_Manager_UI::KOTN_save_to_format_changed(ZQ_Root *sender) {
  auto *matrix = dynamic_cast<KOI_Matrix *>(sender);
  if (!matrix) return;
  const KOI_2D_Index cell = matrix->get_KOI_selected_2D_index();
  const KOI_2D_Index size = matrix->get_KOI_2D_length();
  // Leaves the export kind alone when no cell is selected; KOI_NO_INDEX must not get into the
  // arithmetic below.
  if (cell.index_1 == KOI_NO_INDEX || cell.index_2 == KOI_NO_INDEX) return;
  // Numbers the cells row by row, with size.index_2 as the row length. In a matrix with 2 cells
  // per row, cell (1, 0) gives 1 * 2 + 0 = 2, "pdf", and cell (3, 1) gives 7, "skin". The layout
  // must therefore follow the order of the type table.
  const uint32_t code = cell.index_1 * size.index_2 + cell.index_2;
  auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager);
  if (manager) manager->set_HK_export_kind(code);
  // Cast separately from the line above, so a manager of the base class still gets its panel's
  // file type changed although it takes no export kind.
  auto *base = dynamic_cast<KOT_Document_Manager *>(document_manager);
  ZQ_Root *panel = base ? base->get_KOTN_save_to_panel() : nullptr;
  if (!panel && base) panel = base->KOTN_prepare_save_to_panel();
  if (auto *save = dynamic_cast<KOT_Save_Panel *>(panel)) {
    // Uses the code just stored in the manager, so the extension the panel allows and the kind the
    // document exports stay in step.
    ZQ_Ref<KOF_String> type(KOF_new_string(HKFN_file_type_of_export_kind(code)));
    save->set_KOT_allowed_file_type(type.get());
  }
}
