/*
 * Runs a graphic book: builds a window or a bare view for a requested document type, shows the
 * pages in it, and moves graphics to and from files. The view master in page_widget carries the
 * pages from one type to the next, while page_view, the window and its controller are replaced
 * around it. KOTN_set_window_type_display drives this: the old window goes, a new view comes,
 * make_view_master joins it to the view master, and attach_selector_manager serves the page layer.
 * view_master_is_new_ tells an empty view master from one with pages. Exports bind the active
 * layer's graphics to a PDF representation and unbind them afterwards.
 */
#include "engine/documents/hk_graphic_document.h"

#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_document_interfaces.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/export/hk_representations.h"
#include "engine/graphs/hk_graph_attachment.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_public_object_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void graphic_document_console(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
}

bool graphic_document_is_view_only(uint32_t type) {
  return type >= HK_DOCUMENT_TYPE_VIEW_ONLY_FIRST && type <= HK_DOCUMENT_TYPE_VIEW_ONLY_LAST;
}

// The auxiliary column of the type table.
uint8_t graphic_document_auxiliary(uint32_t type) {
  // Auxiliary documents have save, revert and import switched off in KOTN_validate_menu_item, and
  // they leave the shared panels alone when their window becomes key.
  if (graphic_document_is_view_only(type)) return 1;
  return type == HK_DOCUMENT_TYPE_FULL_SCREEN || type == HK_DOCUMENT_TYPE_FULL_SCREEN_SIZED ||
         type == HK_DOCUMENT_TYPE_PALETTE;
}

KOT_Page_Layer *graphic_document_page_layer(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  return master ? master->get_KOT_page_layer() : nullptr;
}

// The page frame a new view gets: the old view master's page rectangle,
// or 100 points square without a view master.
KOT_Rectangle graphic_document_page_frame(ZQ_Root *widget) {
  auto *master = dynamic_cast<KOT_View_Master *>(widget);
  if (!master) return {{0, 0}, {100, 100}};
  KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer();
  // A view master without a coordinate layer gives an empty rectangle, not the 100-point one.
  // make_view_master tests for a width and height of at least 1 before it resizes a scrolled view
  // to this frame.
  return coordinates ? coordinates->get_KOT_page_rectangle() : KOT_Rectangle{};
}

// Graphics read from a book carry no mapping: each takes its layer's, and
// layers pass theirs on to their children.
void graphic_document_wire_mappings(KOT_Graphic_Master *layer, HK_Coordinate_Mapping *mapping) {
  // Walks the layer tree downwards. A graphic without a list of its own ends the descent, and a
  // null list ends the loop at once.
  HK_Graphic_List *list = HK_graphic_list_of(layer);
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
    if (!draw) continue;
    // A mapping already present is kept. Source data is pulled only when the mapping has just been
    // set, so a second pass over the same page does not repeat that work.
    if (!draw->coordinate_mapping && mapping) {
      draw->coordinate_mapping = mapping;
      draw->HK_pull_source_data();
    }
    // A layer draws its children through its subcoordinates.
    auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(draw);
    // Only an empty set of subcoordinates is filled; otherwise showing a page again would add the
    // same mapping a second time.
    if (layer_draw && draw->coordinate_mapping &&
        (!layer_draw->get_HK_subcoordinates() || layer_draw->get_HK_subcoordinates()->length == 0))
      layer_draw->HK_add_subcoordinate(draw->coordinate_mapping);
    // The child's own mapping goes down, not the one passed in. If a layer has mapping B inside a
    // parent with mapping A, its graphics without a mapping get B.
    if (HK_graphic_list_of(graphic)) graphic_document_wire_mappings(graphic, draw->coordinate_mapping);
  }
}

// Type 2: the current type, or for a desktop user whose defaults ask for it
// the non-zero default type.
uint32_t graphic_document_kept_type(uint32_t current, uint32_t facility_kind) {
  if (facility_kind != KOT_FACILITY_LOCAL) return current;
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  ZQ_Ref<KOF_String> use_key(KOF_new_string("HKF_use_default_document_type"));
  ZQ_Ref<KOF_String> type_key(KOF_new_string("HKF_default_document_type"));
  // The switch has to be both stored and true; a default type without the switch has no effect.
  if (!defaults || !defaults->KOF_object_for_key(use_key.get()) || !defaults->KOF_bool_for_key(use_key.get()))
    return current;
  const int32_t wanted = defaults->KOF_integer_for_key(type_key.get());
  // The test on the signed value keeps zero and negative numbers out of the unsigned type. A
  // stored 5 gives 5, while 0 or -2 gives the current type.
  return wanted > 0 ? static_cast<uint32_t>(wanted) : current;
}

}  // namespace

extern "C" void HK_graphic_document_class_setup(int32_t mode) {
  if (mode == 1) KOT_document_class_setup(1);
}

ZQ_DEFINE_CLASS(HK_Graphic_Document, KOT_Document, {}, {})

HK_Graphic_Document *HK_Graphic_Document::KOF_init() {
  KOT_Document::KOF_init();
  return this;
}

HK_Graphic_Document *HK_Graphic_Document::KOT_init_with_document_manager_is_managed(
    KOT_Document_Manager_Interface *manager, uint8_t managed) {
  KOT_Document::KOT_init_with_document_manager_is_managed(manager, managed);
  // Pages are made as HK_Layer_Manager objects from here on; get_HK_background_layer_manager and
  // KOTN_sync_folder_overlay cast loaded pages to that class.
  set_KOTN_page_class(HK_Layer_Manager::KOF_class_record());
  own_graphic_selector = own_graphic_navigator = status_bar = nullptr;
  if (!page_widget) {
    // The view master books are read into (the toolkit reads the page view
    // into the widget its subclass made).
    auto *master = (new HK_Graphic_View_Master)->KOF_init();
    master->KOT_make_layers();
    page_widget = master;
    // Marks the view master as empty, so that make_view_master makes the first pages. Decoding a
    // book clears the mark, and the pages read are then kept.
    view_master_is_new_ = 1;
  }
  if (auto *folder = dynamic_cast<KOT_Document_Folder *>(document_folder)) folder->KOTN_set_page_overlay(1, 1);
  return this;
}

HK_Graphic_Document::~HK_Graphic_Document() {
  release_page_view();
  ZQ_RELEASE(own_representation);
}

void HK_Graphic_Document::release_page_view() {
  // Calling this again without a view is harmless, which lets the destructor, a type change and
  // KOTN_detach_page_view each call it without a test.
  if (!page_view) return;
  // The view master's layers forget the view before it goes; the view's
  // reference to the view master goes with it.
  if (auto *master = dynamic_cast<KOT_View_Master *>(page_view->get_KOT_view_master())) {
    if (KOT_Page_Layer *page = master->get_KOT_page_layer()) page->set_KOT_host_view(nullptr);
    if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->set_KOT_host_view(nullptr);
    if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) swapping->set_KOT_host_view(nullptr);
  }
  HK_Graphic_View *view = page_view;
  // The field is cleared before the release, so that code reached from the view's destruction
  // finds no page_view instead of one that is going away.
  page_view = nullptr;
  view->KOF_release();
}

namespace {

// A page that routes events through public objects: each of its layers
// holding a public layer object and no event qualifier yet takes that
// object as its qualifier, as a program's enableEventQualifier would, so a
// book saved that way opens with its controls answering the pointer.
void graphic_document_enable_public_layer(ZQ_Root *layer_object) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(layer_object);
  auto *edit = layer ? dynamic_cast<HK_Layer_Edit *>(layer->edit_part) : nullptr;
  KOT_Graphic_Script *script = layer ? layer->get_KOT_script_part() : nullptr;
  ZQ_Root *object = script ? script->get_KOT_public_object() : nullptr;
  // A layer that already has an event qualifier returns here, so showing a page again neither
  // sends the selector again nor goes over the graphics.
  if (!edit || !object || edit->get_HK_event_qualifier()) return;
  const ZQ_Selector enable = KOF_selector_from_name("enableEventQualifier");
  if (!object->KOF_responds_to_selector(enable)) return;
  object->KOF_perform_selector_with_arguments(enable, "v", nullptr, nullptr);
  // The layer's graphics read back with public objects make their
  // behaviours (a control's), which reading does not.
  auto *hk_layer = dynamic_cast<HK_Layer *>(layer);
  HK_Graphic_List *graphics = hk_layer ? hk_layer->get_HK_graphic_list() : nullptr;
  // Covers the graphics directly in this layer's list; it does not descend into layers among them.
  for (uint32_t i = 0; graphics && i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
    KOT_Graphic_Script *part = graphic ? graphic->get_KOT_script_part() : nullptr;
    if (auto *child = dynamic_cast<HK_Public_Object_Interface *>(part ? part->get_KOT_public_object() : nullptr))
      child->HK_ensure_event_qualifier();
  }
}

void graphic_document_enable_public_layers(KOT_View_Master *master) {
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  // Pages that do not use event qualifiers are left as they were read.
  if (!page || !page->get_KOT_does_use_event_qualifiers()) return;
  graphic_document_enable_public_layer(master->get_KOT_root_layer());
  // The active layer is often the root itself; the test avoids handling the same layer twice.
  if (page->get_KOT_active_layer() != master->get_KOT_root_layer())
    graphic_document_enable_public_layer(page->get_KOT_active_layer());
}

}  // namespace

void HK_Graphic_Document::KOTN_show_page(uint32_t page) {
  // The toolkit has to bring the page in first, since the steps below work on the root layer it
  // leaves in the view master.
  KOT_Document::KOTN_show_page(page);
  auto *master = dynamic_cast<KOT_View_Master *>(page_widget);
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  auto *root_draw = root ? dynamic_cast<HK_Graphic_Draw *>(root->draw_part) : nullptr;
  if (!root_draw) return;
  auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(root_draw);
  // The wiring below starts with the root's children, so the root's own subcoordinate has to be
  // added here.
  if (layer_draw && root_draw->coordinate_mapping &&
      (!layer_draw->get_HK_subcoordinates() || layer_draw->get_HK_subcoordinates()->length == 0))
    layer_draw->HK_add_subcoordinate(root_draw->coordinate_mapping);
  // Runs before the public layers are enabled, so that their graphics already have mappings when
  // their behaviours are made.
  graphic_document_wire_mappings(root, root_draw->coordinate_mapping);
  graphic_document_enable_public_layers(master);
}

void HK_Graphic_Document::HK_fit_window_to_page() {
  auto *master = dynamic_cast<KOT_View_Master *>(page_widget);
  KOT_Coordinate_Layer *coordinates = master ? master->get_KOT_coordinate_layer() : nullptr;
  // Without a coordinate layer this is an empty rectangle, and the view is then resized to 0 by 0.
  const KOT_Rectangle view = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  if (page_view) {
    page_view->KOI_update_to_frame_size(view.maximum.x - view.minimum.x, view.maximum.y - view.minimum.y);
    page_view->KOT_update_view_rectangles();
  }
  auto *page = master ? dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()) : nullptr;
  if (!page) return;
  if (KOT_Graphic_Master *background = page->get_HK_standard_background()) {
    // The frame is set in the source part first, because the draw part then pulls its data from
    // there.
    background->source_part->HK_set_frame(view);
    background->draw_part->HK_pull_source_data();
  }
  if (KOT_Graphic_Master *grid = page->get_HK_grid_graph()) page->HK_update_grid_graph_for_context(grid, nullptr);
  // The standard background is made while page 0 is shown, so a change to it belongs to page 0.
  // When another page is current, page 0 is marked as changed here, provided it is loaded.
  if (KOTN_current_page_number() != 0)
    if (KOT_Layer_Manager *first = get_KOTN_loaded_page(0)) first->set_KOTN_is_changed(1);
  page->HK_update_page_graphics(HK_PAGE_GRAPHICS_WINDOW);
}

void HK_Graphic_Document::HK_center_page() {
  // Only asks the view to draw itself again; nothing is moved or scrolled here.
  if (page_view) page_view->KOI_display();
}

void HK_Graphic_Document::KOTN_detach_page_view() {
  // The page layer is told before the view goes. page_widget stays, so a later type change can
  // host the same pages in a new view.
  if (KOT_Page_Layer *page = graphic_document_page_layer(page_widget)) page->KOT_set_page_switch_mode(2);
  release_page_view();
}

void HK_Graphic_Document::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Document::KOF_decode_values_from_coder(coder);
  // Pages now come from the book, so make_view_master must keep them and their size instead of
  // making a background and a first page.
  view_master_is_new_ = 0;
  // The type the book was saved with is the one a type 2 request keeps.
  document_type = window_type;
}

// ---- Class operations ----

KOT_Document *HK_Graphic_Document::KOTN_decode_document_path_kind_mode(KOT_Document_Manager_Interface *manager,
                                                                       KOF_File *folder, uint32_t placement,
                                                                       uint32_t type) {
  return KOT_Document::KOTN_decode_document_path_kind_mode(manager, folder, placement, type);
}

ZQ_Root *HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(KOF_File *file, KOT_Controls_Holder *holder,
                                                                    uint8_t show_background) {
  return KOT_Document::KOTN_load_widget_from_file_holder_mode(file, holder, show_background);
}

uint32_t HK_Graphic_Document::HK_check_book_quiet_level(KOF_File *folder, uint32_t quiet_level) {
  if (!folder) return KOT_BOOK_CHECK_MISSING;
  // The tests below read cached attributes; without the refresh they could answer from an older
  // state of the disk.
  folder->KOF_refresh_attributes();
  if (!folder->get_KOF_exists() || folder->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY)
    return KOT_Document_Folder::KOTN_check_book_quiet_level(folder, quiet_level);
  const std::string format_path = KOF_text(folder->get_KOF_path()) + "/format";
  char head[KOT_BOOK_FORMAT_LENGTH];
  size_t got = 0;
  const int fd = KOF_open_regular_file_for_reading(format_path);
  if (fd < 0) {
    // Levels 0 to 2 print the reason; from 3 on the check is silent and only the result tells.
    if (quiet_level <= 2) graphic_document_console("Format file cannot be read; name: " + format_path + "\n");
    return KOT_BOOK_CHECK_NOT_BOOK;
  }
  // A read may return fewer bytes than asked for, so the loop goes on until the buffer is full. An
  // interrupted read is repeated; end of file or another error ends the loop with got too small.
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // The length is tested first, so memcmp never looks at bytes that were not read. Only the start
  // of the file counts: a longer file that begins with the format text is still a book.
  if (got == sizeof head && std::memcmp(head, KOT_book_format_text, sizeof head) == 0) return KOT_BOOK_CHECK_IS_BOOK;
  if (quiet_level <= 2) graphic_document_console("Format file contents does not check; name: " + format_path + "\n");
  return KOT_BOOK_CHECK_NOT_BOOK;
}

int32_t HK_Graphic_Document::HK_export_kind_for_path(KOF_String *path) {
  const std::string text = path ? KOF_text(path) : std::string();
  const size_t slash = text.find_last_of('/');
  const size_t dot = text.find_last_of('.');
  // A dot in a folder name is no extension. In "/a.b/picture" the last dot is at 2 and the last
  // slash at 4, so the path has none.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    graphic_document_console("No extension present to identify file type.\n");
    return HK_EXPORT_UNKNOWN;
  }
  static const struct {
    const char *extension;
    int32_t kind;
  } k_kinds[] = {{"zqibook", HK_EXPORT_BOOK}, {"zqidefinition", HK_EXPORT_DEFINITION},
                 {"pdf", HK_EXPORT_PDF},      {"tiff", HK_EXPORT_TIFF},
                 {"jpg", HK_EXPORT_JPEG},     {"jpeg", HK_EXPORT_JPEG},
                 {"png", HK_EXPORT_PNG},      {"svg", HK_EXPORT_SVG},
                 {"skin", HK_EXPORT_SKIN}};
  // The view points into text, which lives until the return. The comparison is exact: "a.tar.png"
  // gives "png" and matches, while "a.PNG" or a name ending in a dot matches nothing.
  const std::string_view extension = std::string_view(text).substr(dot + 1);
  for (const auto &entry : k_kinds)
    if (extension == entry.extension) return entry.kind;
  graphic_document_console("Extension does not match a known file type.\n");
  return HK_EXPORT_UNKNOWN;
}

// ---- Document type ----

void HK_Graphic_Document::KOTN_set_document_type_display(uint32_t type, uint8_t display) {
  KOTN_set_window_type_display(type, display);
}

void HK_Graphic_Document::KOTN_set_window_type_display(uint32_t type, uint8_t display) {
  // Two request values stand for other types and are replaced first. The rest of the method works
  // with resolved, so neither the stored type nor the layout sees the ordinary or keep request as
  // it came.
  uint32_t resolved = type;
  if (type == HK_DOCUMENT_TYPE_ORDINARY_REQUEST) resolved = HK_DOCUMENT_TYPE_WINDOW;
  else if (type == HK_DOCUMENT_TYPE_KEEP) resolved = graphic_document_kept_type(document_type, KOTN_facility_kind());
  const bool view_only = graphic_document_is_view_only(resolved);
  // The type this document runs under is its own field; the toolkit's
  // number follows it.
  window_type = document_type;
  // Nothing is rebuilt when the document already runs under this type. A window is proof enough
  // for any type; a bare page view counts only for view-only types and the type before a view.
  if (resolved == document_type && (window || (page_view && (view_only || resolved == HK_DOCUMENT_TYPE_BEFORE_VIEW))))
    return;
  // Read before the old view is released. A new view master has no page size worth keeping and
  // starts with the 100-point square.
  const KOT_Rectangle page_frame =
      view_master_is_new_ ? KOT_Rectangle{{0, 0}, {100, 100}} : graphic_document_page_frame(page_widget);
  if (!view_only) {
    // Window types are built by the window layout.
    ZQ_Ref<HK_Window_Layout_Interface> layout(HK_Window_Layout_Interface::HK_new_window_layout_for(this));
    layout->set_KOTN_window_frame(KOTN_current_window_frame());
    layout->set_KOTN_page_frame(page_frame);
    layout->KOTN_build_window_for_type(resolved);
    auto *controller = dynamic_cast<HK_Window_Controller_Interface *>(layout->get_KOTN_window_controller());
    ZQ_Root *new_window = controller ? controller->get_KOTN_window() : nullptr;
    auto *view = controller ? dynamic_cast<HK_Graphic_View *>(controller->get_KOTN_page_view()) : nullptr;
    // Tested before anything old is torn down, so a failed layout leaves the present window and
    // view in place.
    if (!new_window || !view) {
      graphic_document_console(!new_window ? "Need to set KOT_window in document template.\n"
                                           : "Need to set KOT_page_view in document template.\n");
      // The type stays; the pages stay readable (shown, exported, served)
      // through a view of their own.
      if (!page_view) make_view_master(HK_DOCUMENT_TYPE_VIEW);
      return;
    }
    // The window goes before its page view: tear_down_window takes the view out of an owned
    // window, and release_page_view then gives up the document's reference. Both must run before
    // the new ones are stored, since they clear those fields.
    tear_down_window();
    release_page_view();
    view->KOF_retain();
    page_view = view;
    // Not retained: the controller owns this window, and the reference to the controller taken
    // below keeps both alive.
    window = new_window;
    // tear_down_window returns early when there was no window, so a controller may still be held
    // here and is released.
    if (ZQ_Root *old = KOTN_controls) old->KOF_release();
    KOTN_controls = layout->get_KOTN_window_controller();
    KOTN_controls->KOF_retain();
    controller->set_KOTN_document(this);
    // The window's miniature is the manager's, when it has one.
    ZQ_Root *miniature = nullptr;
    if (document_manager) KOT_send_for(document_manager, "get_KOTN_mini_window_image", '@', &miniature);
    if (auto *kit = dynamic_cast<KOI_Window *>(window); kit && miniature) kit->KOI_update_mini_window_image(miniature);
    is_auxiliary = graphic_document_auxiliary(resolved);
    document_type = window_type = resolved;
    // page_view has to be set by now; otherwise make_view_master would make a view of its own
    // outside the window.
    make_view_master(resolved);
    // A page view that the layout put inside a scroll view scrolls there:
    // the page-swapping layer says so, and the page writers place the page
    // in the scroll view's flow instead of pinning it to the view's corner.
    if (page_view->KOI_enclosing_scroll_view())
      if (auto *master = dynamic_cast<KOT_View_Master *>(page_widget))
        if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) swapping->set_KOT_does_scroll(1);
    attach_selector_manager(resolved);
    if (resolved == HK_DOCUMENT_TYPE_WINDOW)
      if (KOT_Page_Layer *page = graphic_document_page_layer(page_widget)) {
        // The ordinary document window's page is known by the name "main".
        page->KOT_set_registration_name_controller_name(nullptr, nullptr);
        ZQ_Ref<KOF_String> name(KOF_new_string("main"));
        page->KOT_set_registration_name_controller_name(name.get(), nullptr);
      }
    // Comes last, when the view, the view master and the selector manager that the controls may
    // ask for are all in place.
    controller->KOTN_connect_controls();
    return;
  }
  is_auxiliary = 1;
  tear_down_window();
  release_page_view();
  // Panel and container pages (types 6 to 8) are shown in the page view
  // class of document windows.
  HK_Graphic_View *made = resolved >= 6 && resolved <= 8 ? new HKFN_NSView : new HK_Graphic_View;
  page_view = static_cast<HK_Graphic_View *>(made->KOI_init_with_frame(page_frame));
  if (resolved == 3 || resolved == 4) {
    // A borderless window (backing 1 or 2, deferred) shows the view; it
    // releases itself when closed.
    auto *borderless = (new KOI_Window)
                           ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
                               page_frame, 0, resolved == 3 ? 1 : 2, 1);
    borderless->KOI_update_to_content_view(page_view);
    borderless->set_KOI_will_release_when_closed(1);
    window = borderless;
    // Tells tear_down_window to close this window itself, as no controller does it.
    owns_window_ = 1;
  }
  document_type = window_type = resolved;
  make_view_master(resolved);
  attach_selector_manager(resolved);
  (void)display;
}

void HK_Graphic_Document::tear_down_window() {
  // Cleared even when there is no window. From then on the selector and navigator getters fall
  // back on the manager's shared panels.
  own_graphic_selector = own_graphic_navigator = status_bar = nullptr;
  if (!window) return;
  if (auto *kit = dynamic_cast<KOI_Window *>(window); kit && owns_window_) {
    // The view leaves the window before closing, because closing releases the window while the
    // document still holds page_view.
    kit->KOI_update_to_content_view(nullptr);
    kit->KOI_close();
  }
  // A layout's window belongs to its controller.
  window = nullptr;
  owns_window_ = 0;
  if (KOTN_controls) {
    KOTN_controls->KOF_release();
    KOTN_controls = nullptr;
  }
}

void HK_Graphic_Document::attach_selector_manager(uint32_t type) {
  // Types 3 to 6 show no panels and keep no selector manager; full-screen
  // types let theirs go; every other type has one of its own.
  const bool none = (type >= HK_DOCUMENT_TYPE_VIEW_ONLY_FIRST && type <= 6) || type == HK_DOCUMENT_TYPE_FULL_SCREEN ||
                    type == HK_DOCUMENT_TYPE_FULL_SCREEN_SIZED;
  if (none) {
    // Only a manager this document made goes; types 3 to 6 may borrow one.
    if (owns_selector_manager_ && attachment_list) {
      attachment_list->KOF_release();
      attachment_list = nullptr;
    }
    // Cleared for a borrowed manager too, so a later pass cannot release what this document did
    // not make.
    owns_selector_manager_ = 0;
  } else if (!attachment_list) {
    attachment_list = (new KOT_Selector_Manager)->KOT_init_with_user_facility(user_facility);
    owns_selector_manager_ = 1;
  }
  // The page layer gets null for the types without a manager, even if a borrowed one stays in
  // attachment_list.
  if (KOT_Page_Layer *page = graphic_document_page_layer(page_widget))
    page->set_KOT_selector_manager(none ? nullptr : dynamic_cast<KOT_Selector_Manager *>(attachment_list));
}

// Puts the view master into the page view, in one of two ways. A view master with pages is hosted
// as it is, with the view fitted to the page; a new one also gets page 0 with background and grid,
// and then page 1.
void HK_Graphic_Document::make_view_master(uint32_t type) {
  if (!page_view)
    page_view = static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame(
        view_master_is_new_ ? KOT_Rectangle{{0, 0}, {100, 100}} : graphic_document_page_frame(page_widget)));
  if (auto *master = dynamic_cast<KOT_View_Master *>(page_widget); master && !view_master_is_new_) {
    // A page read from a book keeps its size: a page view that a window
    // layout made at its standard size (the document of a scroll view)
    // takes the book's page frame before it hosts the page, which would
    // otherwise take the view's size.
    const KOT_Rectangle read = graphic_document_page_frame(page_widget);
    const double width = read.maximum.x - read.minimum.x, height = read.maximum.y - read.minimum.y;
    if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(page_view->KOI_enclosing_scroll_view());
        scroll && width >= 1 && height >= 1) {
      const KOT_Rectangle frame = page_view->get_KOI_frame();
      // For a page of 612 by 792 in a view of 800 by 600, both the view and the scroll view's
      // document size become 612 by 792. When the sizes agree, neither is touched.
      if (frame.maximum.x - frame.minimum.x != width || frame.maximum.y - frame.minimum.y != height) {
        page_view->KOI_update_to_frame_size(width, height);
        scroll->KOI_update_document_size(width, height);
      }
    }
    if (KOT_Page_Layer *page = master->get_KOT_page_layer()) page->set_KOT_document(this);
    if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) swapping->set_KOT_document(this);
    // This reference is for the page view, which gives it back when it goes. The document keeps
    // its own through page_widget, so the pages outlive the view.
    master->KOF_retain();
    page_view->set_KOT_hosted_layer(master);
    if (auto *page = dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer()))
      page->HK_update_page_graphics(graphic_document_is_view_only(type) ? HK_PAGE_GRAPHICS_VIEW_ONLY
                                                                         : HK_PAGE_GRAPHICS_WINDOW);
    return;
  }
  // From now on the branch above is taken, so a later change of type keeps the pages instead of
  // making them again.
  view_master_is_new_ = 0;
  auto *master = dynamic_cast<KOT_View_Master *>(page_widget);
  // Also covers a page_widget that is no view master; the new one takes its place.
  if (!master) {
    master = (new HK_Graphic_View_Master)->KOF_init();
    master->KOT_make_layers();
    page_widget = master;
  }
  if (KOT_Page_Layer *page = master->get_KOT_page_layer()) page->set_KOT_document(this);
  if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) swapping->set_KOT_document(this);
  master->KOF_retain();
  page_view->set_KOT_hosted_layer(master);
  // Page 0 is the background page. It has to be shown while the standard background and the grid
  // are made, so that they land on it; the document then goes on to page 1.
  KOTN_show_page(0);
  if (auto *page = dynamic_cast<HK_Page_Layer *>(master->get_KOT_page_layer())) {
    page->HK_make_standard_background();
    // View-only types and the sized full-screen type get a background but no grid.
    if (!graphic_document_is_view_only(type) && type != HK_DOCUMENT_TYPE_FULL_SCREEN_SIZED) page->HK_make_grid();
  }
  KOTN_show_page(1);
}

void HK_Graphic_Document::KOTN_sync_folder_overlay() {
  auto *folder = dynamic_cast<KOT_Document_Folder *>(document_folder);
  if (!folder) return;
  auto *layers = dynamic_cast<HK_Layer_Manager *>(get_KOTN_current_page());
  const uint32_t active = layers ? layers->get_HK_active_layer_index() : 0;
  // An index of -1 (no active layer yet) or 0 is not an overlay.
  const uint32_t overlay = active == 0 || active == UINT32_MAX ? 1 : active;
  folder->KOTN_set_page_overlay(KOTN_current_page_number(), overlay);
}

// ---- Files ----

uint8_t HK_Graphic_Document::KOTN_write_format_file() {
  if (!KOT_Document::KOTN_write_format_file()) return 0;
  auto *folder = dynamic_cast<KOT_Document_Folder *>(document_folder);
  if (!folder) return 0;
  folder->KOTN_set_page_overlay(1, 1);
  folder->KOF_refresh_attributes();
  // The marker file goes inside the book folder, so the folder has to exist first.
  if (!folder->get_KOF_exists() && !folder->KOF_create_directory()) return 0;
  ZQ_Ref<KOF_String> component(KOF_new_string("format"));
  // This changes the path of the folder object itself, so page and overlay are set again after the
  // write, whether it succeeded or not. The result is kept in between.
  folder->KOF_append_path_component(component.get());
  const uint8_t written = folder->KOTN_write_marker_file();
  folder->KOTN_set_page_overlay(1, 1);
  return written;
}

HK_PDF_Representation *HK_Graphic_Document::get_HK_bound_pdf_representation() {
  HK_PDF_Representation *representation = nullptr;
  // The manager's representation is preferred and may serve other documents. One of the document's
  // own is made only when there is none, used again afterwards and released by the destructor.
  if (auto *manager = dynamic_cast<KOT_Document_Manager *>(document_manager))
    representation = dynamic_cast<HK_PDF_Representation *>(manager->get_HK_pdf_representation());
  if (!representation) {
    if (!own_representation)
      own_representation = (new HK_PDF_Representation)->KOT_init_with_user_facility(user_facility);
    representation = own_representation;
  }
  KOT_Page_Layer *page = graphic_document_page_layer(page_widget);
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  // Without an active layer there is nothing to put out, and the caller gets null.
  if (!layer) return nullptr;
  auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part);
  HK_Graphic_List *list = edit ? edit->get_HK_graphic_list() : nullptr;
  // The edit part's list comes first; if it is missing or empty, the layer's whole graphic list is
  // used.
  if (!list || list->get_HK_graphic_count() == 0) list = HK_graphic_list_of(layer);
  // Bounds are brought up to date before the list is bound, so the output does not start from old
  // ones.
  if (list) list->HK_recompute_bounds();
  // The binding stays until someone removes it. HK_export_to_path_kind does so by binding null on
  // each way out after this call.
  representation->HK_bind_graphic_output(list, this);
  representation->set_KOT_view_master(page_widget);
  return representation;
}

uint8_t HK_Graphic_Document::HK_export_to_path_kind(KOF_String *path, int32_t kind) {
  // The range test also protects the table below, which is indexed by kind.
  if (!path || kind < HK_EXPORT_BOOK || kind > HK_EXPORT_SKIN) return 0;
  if (kind == HK_EXPORT_BOOK) {
    // A book is a folder of its own; an export never writes an empty file
    // in its place.
    graphic_document_console("A book is not written by an export; no file written at path: " + KOF_text(path) + "\n");
    return 0;
  }
  HK_PDF_Representation *representation = get_HK_bound_pdf_representation();
  if (!representation) return 0;
  const int32_t state = representation->get_KOT_run_state();
  // In these run states no conversion is started and no file is written; only the binding made
  // above is undone.
  if (state == 3 || state == 4 || state == 5) {
    representation->HK_bind_graphic_output(nullptr, nullptr);
    return 0;
  }
  // Indexed by the export kind itself, so the order of entries must stay in step with the
  // HK_EXPORT values. Books have returned above and SVG has its own writer, so neither looks up an
  // entry.
  static const int32_t k_conversions[] = {KOT_CONVERSION_BINARY_DICTIONARY, KOT_CONVERSION_NATIVE_IMAGE,
                                          KOT_CONVERSION_TIFF,              KOT_CONVERSION_JPEG,
                                          KOT_CONVERSION_PNG,               KOT_CONVERSION_WEB_PAGE,
                                          KOT_CONVERSION_COMPRESSED_ARCHIVE};
  // The representation may be the manager's shared one. Its image type is put back after the run,
  // so that this export does not change what others get from it.
  const int32_t saved_type = representation->get_KOT_image_type();
  if (kind == HK_EXPORT_SVG) {
    representation->KOT_write_svg_representation();
  } else {
    representation->set_KOT_image_type(k_conversions[kind]);
    representation->KOT_run_conversion();
  }
  representation->set_KOT_image_type(saved_type);
  KOF_String *output = representation->get_KOT_output_data();
  uint8_t written = 0;
  // With no output the file is never opened for writing, so a file already at the path keeps its
  // contents.
  if (!output || output->length == 0) {
    graphic_document_console("Export produced no data; no file written at path: " + KOF_text(path) + "\n");
  } else {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->set_KOF_path(path);
    written = file->KOF_write_contents_from_string(output);
    if (!written) graphic_document_console("Cannot write export to path: " + KOF_text(path) + "\n");
  }
  representation->HK_bind_graphic_output(nullptr, nullptr);
  return written;
}

void HK_Graphic_Document::KOTN_export_document() {
  auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager);
  if (!manager) return;
  // The manager has to know which document is meant before its panel runs.
  manager->set_KOTN_current_document(this);
  manager->KOTN_run_save_to_panel();
}

void HK_Graphic_Document::HK_save_panel_did_end(ZQ_Root *object) {
  auto *panel = dynamic_cast<KOT_Save_Panel *>(object);
  if (!panel || panel->get_KOT_result_code() == 0) return;
  KOF_String *path = panel->get_KOT_chosen_path();
  if (!path) return;
  int32_t kind = HK_EXPORT_UNKNOWN;
  uint32_t chosen = 0;
  // A manager that answers the selector decides the kind, whatever the path's extension; otherwise
  // the extension decides. The 'I' must match the uint32_t that receives the answer.
  if (document_manager && KOT_send_for(document_manager, "get_HK_export_kind", 'I', &chosen))
    kind = static_cast<int32_t>(chosen) - 1;
  else
    kind = HK_export_kind_for_path(path);
  if (kind == HK_EXPORT_UNKNOWN) return;
  // Answers beyond the last kind are taken as the last one.
  if (kind > HK_EXPORT_SKIN) kind = HK_EXPORT_SKIN;
  HK_export_to_path_kind(path, kind);
}

uint8_t HK_Graphic_Document::HK_import_definition_text(KOF_String *text) {
  KOT_Page_Layer *page = graphic_document_page_layer(page_widget);
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  if (!layer) {
    graphic_document_console("The focus layer has not been initialized.\n");
    return 0;
  }
  if (!text || text->length == 0) {
    graphic_document_console("The definition content is empty.\n");
    return 0;
  }
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, this, nullptr, KOTN_reading_options()));
  // The ZQ_Ref holds the decoded object until the return, so a result that is no graphic list is
  // released as well.
  ZQ_Ref<ZQ_Root> decoded(
      coder->KOT_decode_root_object_of_class_from_string(nullptr, HK_Graphic_List::KOF_class_record(), text));
  auto *list = dynamic_cast<HK_Graphic_List *>(decoded.get());
  if (!list) return 0;
  // Made for the target layer before any graphic arrives; each one is then registered as soon as
  // the layer owns it.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The count is taken once, and the list is emptied only after the loop, so each index still
  // finds its graphic.
  const uint32_t count = list->get_HK_graphic_count();
  for (uint32_t i = 0; i < count; ++i) {
    KOT_Graphic_Master *graphic = list->HK_graphic_at_index(i);
    graphic->KOT_move_to_owner_graphic(layer);
    index->HK_register_graphic(graphic);
  }
  // The layer took over the list's references.
  list->HK_remove_all_graphics();
  // Rebuilt once for the whole batch, after all graphics have arrived.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  KOTN_mark_changed();
  // Reports whether anything came in: a definition that decodes to an empty list gives 0.
  return count > 0;
}

void HK_Graphic_Document::HK_definition_panel_did_end(ZQ_Root *object) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(object);
  if (!panel || panel->get_KOT_result_code() == 0) return;
  KOF_String_List *paths = panel->get_KOT_chosen_paths();
  if (!paths || paths->length == 0) return;
  KOT_Page_Layer *page = graphic_document_page_layer(page_widget);
  // Tested before the file is read, so no contents are loaded that could go nowhere.
  if (!page || !page->get_KOT_active_layer()) {
    graphic_document_console("The focus layer has not been initialized.\n");
    return;
  }
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(paths->elements[0]);
  file->KOF_refresh_attributes();
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(1024));
  // A missing file leaves the text empty, and the import then prints its message about empty
  // content.
  if (file->get_KOF_exists()) file->KOF_read_contents_into_string(text.get());
  HK_import_definition_text(text.get());
}

void HK_Graphic_Document::HK_open_panel_did_end(ZQ_Root *object) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(object);
  if (!panel || panel->get_KOT_result_code() == 0) return;
  KOF_String_List *paths = panel->get_KOT_chosen_paths();
  if (!paths || paths->length == 0) return;
  std::string path = KOF_text(paths->elements[0]);
  ZQ_Ref<KOF_File> chosen((new KOF_File)->KOF_init());
  chosen->KOF_set_path_text(path.c_str());
  chosen->KOF_refresh_attributes();
  // A book is a folder, but the user may pick a file in it; the folder around that file is then
  // opened. "/books/a/format" becomes "/books/a". A bare file name has no such folder and is
  // ignored.
  if (chosen->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    path.erase(slash);
  }
  ZQ_Ref<KOF_String> folder(KOF_new_string(path));
  KOTN_retrieve_inline_document(folder.get());
}

// ---- Commands and panels ----

uint8_t HK_Graphic_Document::KOTN_validate_menu_item(ZQ_Root *item) {
  ZQ_Selector action = nullptr;
  if (auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item)) action = menu_item->get_KOI_action();
  else if (auto *control = dynamic_cast<KOI_Control *>(item)) action = control->get_KOI_action();
  // Items without an action stay enabled, as do actions not named below.
  if (!action) return 1;
  if (action == ZQ_SEL("KOTN_save:")) return get_KOTN_is_changed() && !is_auxiliary;
  if (action == ZQ_SEL("KOTN_revert_to_saved:")) return get_KOTN_has_saved_path() && get_KOTN_is_changed() && !is_auxiliary;
  if (action == ZQ_SEL("KOTN_import_from:")) return !is_auxiliary;
  // Export and copy need at least one graphic in the active layer. Without a page layer the list
  // is null and both are disabled.
  if (action == ZQ_SEL("KOTN_export_to:") || action == ZQ_SEL("copy:")) {
    KOT_Page_Layer *page = graphic_document_page_layer(page_widget);
    HK_Graphic_List *list = page ? HK_graphic_list_of(page->get_KOT_active_layer()) : nullptr;
    return list && list->get_HK_graphic_count() > 0;
  }
  if (action == ZQ_SEL("toggleFullScreen:"))
    return document_type == HK_DOCUMENT_TYPE_FULL_SCREEN || document_type == HK_DOCUMENT_TYPE_FULL_SCREEN_SIZED ||
           document_type == HK_DOCUMENT_TYPE_WINDOW;
  return 1;
}

void HK_Graphic_Document::KOTN_refresh_after_change() {
  // The controller is known here only as a root object, so the message goes by name and only if
  // the controller answers it.
  if (KOTN_controls && KOTN_controls->KOF_responds_to_selector(KOF_selector_from_name("KOTN_refresh_controls")))
    KOTN_controls->KOF_perform_selector(KOF_selector_from_name("KOTN_refresh_controls"));
  // An auxiliary document leaves the selector alone, as that may be the shared one serving another
  // document.
  if (!is_auxiliary)
    if (ZQ_Root *selector = get_HK_graphic_selector())
      if (selector->KOF_responds_to_selector(KOF_selector_from_name("HK_clear_bounds")))
        selector->KOF_perform_selector(KOF_selector_from_name("HK_clear_bounds"));
  if (auto *page = dynamic_cast<HK_Page_Layer *>(graphic_document_page_layer(page_widget)))
    page->HK_refresh_grid_after_change();
}

ZQ_Root *HK_Graphic_Document::get_HK_graphic_selector() {
  // The document's own selector wins over the shared one. The result is null when there is
  // neither, so callers have to test it.
  if (own_graphic_selector) return own_graphic_selector;
  ZQ_Root *shared = nullptr;
  if (document_manager) KOT_send_for(document_manager, "get_HK_shared_selector", '@', &shared);
  return shared;
}

ZQ_Root *HK_Graphic_Document::get_HK_graphic_navigator() {
  if (own_graphic_navigator) return own_graphic_navigator;
  ZQ_Root *shared = nullptr;
  if (!document_manager || !KOT_send_for(document_manager, "get_HK_shared_navigator", '@', &shared)) return nullptr;
  // Asking for the shared navigator also points it at this document's pages. The document's own
  // navigator is returned without that step, and the selector getter has no such effect.
  if (auto *panel = dynamic_cast<HK_Document_Panel_Interface *>(shared)) panel->set_HK_view_master(page_widget);
  return shared;
}

void HK_Graphic_Document::KOTN_window_did_become_key() {
  KOT_Document::KOTN_window_did_become_key();
  // Auxiliary windows stop here, so the shared panels stay with the document they served before.
  if (is_auxiliary || !document_manager) return;
  ZQ_Root *selector = nullptr, *navigator = nullptr;
  KOT_send_for(document_manager, "get_HK_shared_selector", '@', &selector);
  KOT_send_for(document_manager, "get_HK_shared_navigator", '@', &navigator);
  if (auto *shared = dynamic_cast<HK_Document_Panel_Interface *>(selector)) {
    // A document with its own selector hides the shared one. Otherwise the shared one is shown
    // again only if it was already visible, so a panel the user has closed stays closed.
    if (own_graphic_selector) shared->HKFN_show_panel(0);
    else if (shared->get_HKFN_is_shown()) shared->HKFN_show_panel(1);
  }
  if (auto *shared = dynamic_cast<HK_Document_Panel_Interface *>(navigator)) {
    if (own_graphic_navigator) {
      // The shared navigator lets go of its view master before it is hidden, so it does not keep
      // pointing at pages it no longer shows.
      shared->set_HK_view_master(nullptr);
      shared->HKFN_show_panel(0);
    } else if (shared->get_HKFN_is_shown()) {
      shared->set_HK_view_master(page_widget);
      shared->HKFN_show_panel(1);
    }
  }
}

void HK_Graphic_Document::KOTN_window_did_become_main() { KOTN_window_did_become_key(); }

void HK_Graphic_Document::KOTN_window_did_resize() {
  KOT_Document::KOTN_window_did_resize();
  // Without a status bar the cast gives null and nothing is sent.
  if (auto *bar = dynamic_cast<HK_Document_Panel_Interface *>(status_bar)) bar->KOTN_window_did_resize();
}

// ---- Root object and the root layer view's questions ----

ZQ_Root *HK_Graphic_Document::get_KOT_root_object() { return page_widget; }

uint32_t HK_Graphic_Document::get_HK_user_facility_kind() { return KOTN_facility_kind(); }

uint32_t HK_Graphic_Document::get_HK_shown_page_number() { return KOTN_current_page_number(); }

HK_Layer_Manager *HK_Graphic_Document::get_HK_background_layer_manager() {
  // Null when page 0 is not loaded, or is no HK_Layer_Manager.
  return dynamic_cast<HK_Layer_Manager *>(get_KOTN_loaded_page(0));
}

ZQ_Root *HK_Graphic_Document::HK_load_overlay_page_overlay_owner(ZQ_Root *link, uint32_t page, uint32_t overlay,
                                                                 ZQ_Root *owner) {
  auto *coder_link = dynamic_cast<KOT_Coder_Link *>(link);
  if (!coder_link) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, this, owner, KOTN_reading_options()));
  // The overlay is read onto the page: its graphics find the widget (its
  // name tables and root mapping) while they are read.
  ZQ_Ref<HK_Graph_Attachment> attachment(HK_new_page_attachment(page_widget));
  coder->set_KOT_context(attachment.get());
  ZQ_Root *made = coder->KOT_decode_root_object_from_link_page_overlay(nullptr, coder_link, page, overlay);
  // The caller receives the reference to the decoded layer. An object of another class is released
  // here, since the caller gets only null and could not do it.
  if (made && !dynamic_cast<HK_Layer *>(made)) {
    made->KOF_release();
    return nullptr;
  }
  return made;
}
