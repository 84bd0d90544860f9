/*
 * Builds the window of a document in one of three ways: in code around a single page view, in code
 * with the full set of columns, or from an interface template. The caller sets the window and page
 * frames first, since KOTN_build_window_for_type reads them while building, and then collects the
 * result through the controls holder. Each build starts with a new controls holder and fills it
 * with the window, the page view and, where the window has them, the panels. Whether the
 * document's facility is local decides the route first and the type second. Panels whose class or
 * template book can't be found give way to plain views, so the geometry of the full window stays
 * the same either way.
 */
#include "engine/documents/hk_document_window_layout.h"

#include "engine/documents/hk_graphic_selector_base.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "foundation/collections/kof_object_array.h"

#include <string>

namespace {

// Window style masks and the backing of a web user's window.
constexpr uint32_t k_layout_style_full = 15;
constexpr uint32_t k_layout_style_fixed = 7;
constexpr uint32_t k_layout_style_none = 0;
constexpr uint32_t k_layout_backing_web = 1;
constexpr double k_layout_minimum_size = 300;
constexpr double k_layout_status_height = 35;
constexpr double k_layout_navigator_width = 100;
constexpr double k_layout_selector_width = 80;
// Height of the strip's placeholder; a column lower than this makes HKFN_place_strip shift the
// strip below the column's bottom edge.
constexpr double k_layout_selector_height = 640;
constexpr double k_layout_inspector_width = 320;
constexpr KOT_Rectangle k_layout_page_view = {{0, 0}, {612, 792}};

// Resizing masks of the views.
enum Layout_Mask : uint32_t {
  k_layout_mask_fill = 18,
  k_layout_mask_centred = 45,
  k_layout_mask_column = 20,
  k_layout_mask_corner = 36,
  k_layout_mask_inspector = 17,
};

// The application edit object's interface theme type (0 without one): of
// the document's user facility, else the shared one.
uint32_t layout_interface_theme(ZQ_Root *document) {
  // A document that is no controls holder gives a null here and so ends up with the shared
  // facility, as does a holder without a facility of its own.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion()) : nullptr;
  ZQ_Root *edit = companion ? companion->get_KOT_application_edit_object() : nullptr;
  uint32_t theme = 0;
  // Every missing link in the chain, including an edit object that doesn't answer the selector,
  // ends in theme 0, which layout_new_background treats like any theme other than 4.
  if (!edit || !KOT_send_for(edit, "get_KOT_interface_theme_type", 'I', &theme)) return 0;
  return theme;
}

// Theme 4 gives opaque black, all others an opaque light grey of about 0.88, 0.89 and 0.92. The
// caller owns the new colour; the builders hold it in a ZQ_Ref for the length of the build.
KOT_Color_Value *layout_new_background(uint32_t theme) {
  if (theme == 4) return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1);
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(224 / 255.0f, 228 / 255.0f, 234 / 255.0f, 1);
}

// A view with the frame and mask, added to the superview, which keeps it;
// without a superview the caller has its reference.
KOI_View *layout_add_view(KOI_View *super, KOI_View *made, KOT_Rectangle frame, uint32_t mask, uint8_t resizes) {
  made->KOI_init_with_frame(frame);
  made->set_KOI_auto_resizing_mask(mask);
  made->set_KOI_does_autoresizes_subviews(resizes);
  if (super) {
    super->KOI_add_subview(made);
    // The creation reference is dropped once the superview holds its own, so the pointer returned
    // below is borrowed and lasts as long as the view stays in the superview.
    made->KOF_release();
  }
  return made;
}

// The window's status bar: the bar class of the panels (made by name: the
// panels sit above this folder) when its template books are installed,
// loaded for the document with its collapse flags and framed along the
// bottom; else a plain strip keeps its place. One reference for the caller.
ZQ_Root *layout_status_bar(ZQ_Root *document, KOI_View *content, double W, double height, bool narrow,
                           bool no_inspector) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HK"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  ZQ_Ref<KOF_String> probe(KOF_new_string("HKF_Document_Status_Bar_desktop"));
  ZQ_Class *cls = KOF_class_from_name("HKFN_Document_Status_Bar");
  if (cls && loader && loader->KOT_path_for_book_resource_in_directory(probe.get(), nullptr)) {
    ZQ_Root *bar = cls->KOF_alloc()->KOF_init();
    // Looks the method up before performing it, so a bar class without one of these selectors is
    // passed over quietly instead of failing. The arguments go in as an array of pointers to the
    // values, closed by a null.
    const auto send = [bar](const char *name, const char *types, void **argv) {
      ZQ_Selector selector = KOF_selector_from_name(name);
      if (bar->get_KOF_class()->KOF_instance_method_for_selector(selector))
        bar->KOF_perform_selector_with_arguments(selector, types, argv, nullptr);
    };
    void *with_document[] = {&document, nullptr};
    // The document is set before the on-board setup, and the status view is asked for after both.
    send("set_HK_document:", "v@", with_document);
    send("HKFN_setup_on_board_for:", "v@", with_document);
    ZQ_Root *view_object = nullptr;
    KOT_send_for(bar, "get_HKFN_status_view", '@', &view_object);
    if (auto *view = dynamic_cast<KOI_View *>(view_object)) {
      // The flags are copied into byte variables because the "C" argument type is read through a
      // pointer to one byte.
      uint8_t navigator_collapsed = narrow ? 1 : 0, inspector_collapsed = no_inspector ? 1 : 0;
      void *navigator[] = {&navigator_collapsed, nullptr};
      void *inspector[] = {&inspector_collapsed, nullptr};
      send("set_HKFN_navigator_is_collapsed:", "vC", navigator);
      send("set_HKFN_inspector_is_collapsed:", "vC", inspector);
      view->KOI_update_to_frame({{0, 0}, {W, height}});
      // A web user's strip is stepped by the page-view server.
      if (holder && holder->KOTN_facility_kind() == KOT_FACILITY_REMOTE)
        if (auto *host = dynamic_cast<KOT_Widget_Host_View *>(view))
          if (KOT_View_Master *master = host->get_KOT_view_master())
            if (KOT_Animation_Layer *animation = master->get_KOT_animation_layer()) animation->set_KOT_animation_mode(1);
      if (content) content->KOI_add_subview(view);
      // The bar object, not its view, is returned, still with its creation reference; the view is
      // kept by the content view.
      return bar;
    }
    // A bar that yields no view is given up here, and control falls through to the plain strip.
    bar->KOF_release();
  }
  // With a content view, layout_add_view has already dropped the creation reference, so one is
  // added back below; without one that reference is still there. The caller therefore releases
  // exactly once in both cases.
  KOI_View *strip = layout_add_view(content, new KOI_View, {{0, 0}, {W, height}}, 0, 1);
  // The content view keeps the strip it was given; the caller gets one more.
  if (content) strip->KOF_retain();
  return strip;
}

// The window's tool palette: the graphic selector (made by name: the panels
// sit above this folder) hosted by the document's attachment list, loaded on
// board when its template book is installed, its cells put in the
// placeholder's place (autoresizing mask 36). Nil, with the placeholder
// left alone, otherwise; one reference for the caller.
ZQ_Root *layout_on_board_selector(ZQ_Root *document, KOI_View *placeholder) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HK"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  ZQ_Ref<KOF_String> probe(KOF_new_string("HKFN_Graphic_Selector"));
  ZQ_Class *cls = KOF_class_from_name("HKFN_Graphic_Selector");
  // All conditions are tested before anything is allocated, so a refusal here leaves the view tree
  // untouched. The superview is required because the cells are inserted into it further down.
  if (!cls || !loader || !placeholder || !placeholder->get_KOI_superview() ||
      !loader->KOT_path_for_book_resource_in_directory(probe.get(), nullptr))
    return nullptr;
  ZQ_Root *allocated = cls->KOF_alloc();
  auto *made = dynamic_cast<HK_Graphic_Selector_Base *>(allocated);
  if (!made) {
    if (allocated) allocated->KOF_release();
    return nullptr;
  }
  auto *owner = dynamic_cast<KOT_Document *>(document);
  // The list stays null when the document is not a KOT_Document or its attachment list is of
  // another class, and the selector is then initialised with that null.
  auto *list = owner ? dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()) : nullptr;
  if (!made->KOT_init_with_host_attachment_list_variant(list, 0)) {
    made->KOF_release();
    return nullptr;
  }
  void *with_document[] = {&document, nullptr};
  made->KOF_perform_selector_with_arguments(KOF_selector_from_name("HKFN_setup_on_board_for:"), "v@", with_document,
                                            nullptr);
  ZQ_Root *loaded = nullptr;
  KOT_send_for(made, "get_KOT_content_view", '@', &loaded);
  auto *cells = dynamic_cast<KOI_View *>(loaded);
  // Without a content view the placeholder has not been touched yet, so the caller can go on using
  // it as the selector.
  if (!cells) {
    made->KOF_release();
    return nullptr;
  }
  cells->set_KOI_auto_resizing_mask(k_layout_mask_corner);
  // The placeholder's frame and superview must be read before it is removed. In the full window
  // its superview holds the last reference to it, so the caller must not use the placeholder after
  // a successful return.
  cells->KOI_update_to_frame(placeholder->get_KOI_frame());
  KOI_View *super = placeholder->get_KOI_superview();
  super->KOI_add_subview(cells);
  placeholder->KOI_remove_from_superview();
  // The cells were laid out for the book's page; a pass over them puts
  // them in the grid of the placeholder's shape.
  made->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_clear_bounds"), "v", nullptr, nullptr);
  return made;
}

KOI_Scroll_View *layout_scroll_view(KOI_View *super, KOT_Rectangle frame, uint32_t mask, uint8_t horizontal,
                                    KOT_Color_Value *background) {
  // The cast is sound because layout_add_view returns the very object it was given.
  auto *view = static_cast<KOI_Scroll_View *>(layout_add_view(super, new KOI_Scroll_View, frame, mask, 1));
  view->KOI_does_auto_hide_scrollers = 1;
  view->KOI_does_use_horizontal_scroller = horizontal;
  view->KOI_does_use_vertical_scroller = 1;
  view->KOI_border_type = 0;
  view->KOI_does_draw_background = 1;
  view->KOI_does_bounce = 0;
  view->KOI_horizontal_elasticity_type = view->KOI_vertical_elasticity_type = KOI_ELASTICITY_NONE;
  if (background) {
    // Retained before the old colour is released, so that setting the colour the view already has
    // can't destroy it in between.
    background->KOF_retain();
    ZQ_RELEASE(view->KOI_background_color);
    view->KOI_background_color = background;
  }
  return view;
}

}  // namespace

// ---- Controls holder, window, page view ----

ZQ_DEFINE_CLASS(HKFN_Graphic_Document_Window, KOT_Platform_Window, {}, {})

KOI_Window *HKFN_Graphic_Document_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
    KOT_Rectangle rectangle, uint32_t mask, uint32_t backing, uint8_t is_defer) {
  // The mask and backing are noted here so that they can be read back later through the getters;
  // the base class receives the same values.
  style_mask = mask;
  backing_type = backing;
  return KOT_Platform_Window::KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(rectangle, mask,
                                                                                             backing, is_defer);
}


// ---- The selector strip's column ----

ZQ_DEFINE_CLASS(HKFN_Selector_Column, KOI_View, {}, {})

void HKFN_Selector_Column::KOI_update_to_frame_bounds(KOT_Rectangle frame, KOT_Rectangle bounds) {
  // The base class goes first because HKFN_place_strip works from KOI_bounds, which has to
  // describe the new size by then.
  KOI_View::KOI_update_to_frame_bounds(frame, bounds);
  HKFN_place_strip();
}

// Run after each change of the column's size and once more by the full window's builder when the
// strip has been put in, as adding a subview doesn't trigger it.
void HKFN_Selector_Column::HKFN_place_strip() {
  const double height = KOI_bounds.maximum.y - KOI_bounds.minimum.y;
  for (uint32_t i = 0; KOI_subviews && i < KOI_subviews->length; ++i) {
    auto *strip = dynamic_cast<KOI_View *>(static_cast<ZQ_Root *>(KOI_subviews->elements[i]));
    // Elements that are not views are skipped, and a column without a subview array does nothing.
    if (!strip) continue;
    const KOT_Rectangle frame = strip->get_KOI_frame();
    const double strip_height = frame.maximum.y - frame.minimum.y;
    // The origin is at the bottom, so a strip that is too tall gets a negative offset that lines
    // up its top with the column's. A 640 high strip in a column of 565 goes to y = 565 - 640 =
    // -75 and ends at 565; in a column of 700 it stays at 0.
    const double y = KOI_bounds.minimum.y + (strip_height > height ? height - strip_height : 0);
    // Moves the strip just when its y differs, which spares a needless update on each resize that
    // changes nothing.
    if (frame.minimum.y != y) strip->KOI_move_to_frame_origin(KOT_Point{frame.minimum.x, y});
  }
}

// ---- Layout ----

ZQ_DEFINE_CLASS(HK_Document_Window_Layout, HK_Window_Layout_Interface, {}, {})

HK_Document_Window_Layout *HK_Document_Window_Layout::KOT_init_with_document(ZQ_Root *owner_document) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  document = owner_document;
  return this;
}

HK_Document_Window_Layout::~HK_Document_Window_Layout() { ZQ_RELEASE(controls); }

// A document that is no controls holder counts as not local, and so takes the web user's paths
// through the builders.
uint8_t HK_Document_Window_Layout::HK_is_local_user() {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder && holder->KOTN_facility_kind() == KOT_FACILITY_LOCAL ? 1 : 0;
}

// Drops the holder of an earlier build before making the next, so a layout has at most one. The
// pointer returned is borrowed: the layout keeps the reference and releases it in its destructor.
HKFN_Graphic_Document_UI *HK_Document_Window_Layout::new_controls() {
  ZQ_RELEASE(controls);
  controls = static_cast<HKFN_Graphic_Document_UI *>(
      (new HKFN_Graphic_Document_UI)->KOT_init_with_document(dynamic_cast<KOT_Document *>(document)));
  return controls;
}

// Types 1001 to 1003 and 2001 are settled before the check for a local user, because they have a
// window for both kinds. After that a web user gets the full window whatever the type, even an
// unknown one, while a local user with an unknown type gets nothing and the controls stay as they
// were.
void HK_Document_Window_Layout::KOTN_build_window_for_type(uint32_t type) {
  const bool local = HK_is_local_user();
  switch (type) {
    case 1001: case 1002: case 2001:
      return HK_build_single_view_window(type);
    case 1003:
      // The web user's 1003 is passed on as 1002, so its page view fills the content.
      return local ? HK_build_plain_window(1003) : HK_build_single_view_window(1002);
    default:
      break;
  }
  if (!local) return HK_build_full_window();
  switch (type) {
    case 1004: return HK_load_window_template_4();
    case 1005: case 500: return HK_load_window_template_5();
    case 1006: return HK_load_window_template_6();
    case 1007: return HK_load_window_template_7();
    case 1008: case 1: return HK_build_full_window();
    default: return;  // the document reports the missing window
  }
}

// Clears what a load may have connected before it failed. The window is closed while the holder
// still refers to it, and the outlets are set to null afterwards.
void HK_Document_Window_Layout::forget_template_window(HKFN_Graphic_Document_UI *ui) {
  if (auto *window = dynamic_cast<KOI_Window *>(ui->get_KOTN_window())) window->KOI_close();
  ui->set_KOTN_window(nullptr);
  ui->set_KOTN_page_view(nullptr);
  ui->set_HKFN_graphic_selector(nullptr);
}

void HK_Document_Window_Layout::load_window_template(uint32_t number) {
  // A function-local static runs its initialiser once, on the first template load, so the classes
  // are registered before any template is read and not again for later ones.
  static const bool registered = [] {
    KOT_register_layout_view_class(HKFN_NSView::KOF_class_record());
    KOT_register_layout_view_class(HKWN_Control_View::KOF_class_record());
    KOT_register_layout_window_class(HKFN_Graphic_Document_Window::KOF_class_record());
    return true;
  }();
  (void)registered;
  HKFN_Graphic_Document_UI *ui = new_controls();
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_HK"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  const std::string name = "HKF_Graphic_Document_type_" + std::to_string(number);
  // The holder is passed as owner, so the outlets of the template land in it; that is why it is
  // made before the load and read back after it.
  if (!loader || !loader->KOT_load_nib_named_characters_owner(name.c_str(), ui)) {
    forget_template_window(ui);
    return;
  }
  auto *window = dynamic_cast<HKFN_Graphic_Document_Window *>(ui->get_KOTN_window());
  if (!window) return;  // the document reports the missing window
  // Template 6 keeps the window's default, which is zoom enabled.
  if (number != 6) window->set_HKFN_is_zoom_enabled(0);
  if (number == 7)
    // The selector's panel takes the strip's place: the place keeps the strip's mask.
    if (auto *place = dynamic_cast<KOI_View *>(ui->get_HKFN_graphic_selector()))
      place->set_KOI_auto_resizing_mask(k_layout_mask_corner);
  KOT_Rectangle frame = window_frame;
  const KOT_Point minimum = window->get_KOI_minimum_size();
  // The frame grows to the right and upwards while its lower left corner stays put. With a minimum
  // width of 300, a frame from x = 100 to 350 becomes 100 to 400; a frame that is already large
  // enough is left alone.
  if (minimum.x > frame.maximum.x - frame.minimum.x) frame.maximum.x = frame.minimum.x + minimum.x;
  if (minimum.y > frame.maximum.y - frame.minimum.y) frame.maximum.y = frame.minimum.y + minimum.y;
  window->KOI_update_to_frame_do_display(frame, 0);
  window->set_KOI_delegate(document);
}
void HK_Document_Window_Layout::HK_load_window_template_4() { load_window_template(4); }
void HK_Document_Window_Layout::HK_load_window_template_5() { load_window_template(5); }
void HK_Document_Window_Layout::HK_load_window_template_6() { load_window_template(6); }
void HK_Document_Window_Layout::HK_load_window_template_7() { load_window_template(7); }

// The check for a web user comes first, so for such a user the type has no influence: the window
// has style 0, the web backing, the stored window frame and no entry in the windows menu. For a
// local user, 1001 takes the screen's frame in place of the stored one, 1002 and 2001 take the
// fixed style, and other types keep the full style and the stored frame.
HKFN_Graphic_Document_Window *HK_Document_Window_Layout::HK_make_window_for_type(uint32_t type) {
  KOT_Rectangle content = window_frame;
  uint32_t mask = k_layout_style_full, backing = 0;
  uint8_t on_menu = 1;
  if (!HK_is_local_user()) {
    mask = k_layout_style_none;
    backing = k_layout_backing_web;
    on_menu = 0;
  } else if (type == 1001) {
    // The main screen's frame (zero when there is no main screen).
    KOI_Screen *screen = KOI_Screen::KOI_main_screen();
    content = screen ? screen->get_KOI_frame() : KOT_Rectangle{};
    on_menu = 0;
  } else if (type == 1002 || type == 2001) {
    mask = k_layout_style_fixed;
  }
  auto *window = static_cast<HKFN_Graphic_Document_Window *>(
      (new HKFN_Graphic_Document_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(content, mask, backing, 1));
  window->set_KOI_minimum_size({k_layout_minimum_size, k_layout_minimum_size});
  window->set_KOI_is_on_windows_menu(on_menu);
  return window;
}

void HK_Document_Window_Layout::HK_build_single_view_window(uint32_t type) {
  HKFN_Graphic_Document_UI *ui = new_controls();
  ZQ_Ref<KOT_Color_Value> background(layout_new_background(layout_interface_theme(document)));
  HKFN_Graphic_Document_Window *window = HK_make_window_for_type(type);
  window->KOI_update_background_color(background.get());
  KOI_View *content = window->get_KOI_content_view();
  // Without a content view the geometry below works on an empty rectangle.
  const KOT_Rectangle bounds = content ? content->KOI_bounds : KOT_Rectangle{};
  KOT_Rectangle frame = bounds;
  uint32_t mask = k_layout_mask_fill;
  uint8_t resizes = 1;
  // Type 1001 shows the page at its own size in the middle of the content; the other types let the
  // page view fill it.
  if (type == 1001) {
    const double width = bounds.maximum.x - bounds.minimum.x, height = bounds.maximum.y - bounds.minimum.y;
    const double page_width = page_frame.maximum.x - page_frame.minimum.x;
    const double page_height = page_frame.maximum.y - page_frame.minimum.y;
    // Each axis is centred by itself. A content width of 1000 and a page width of 612 give (1000 -
    // 612) / 2 = 194, so the page runs from 194 to 806. Where the page is as large as the content
    // or larger, that axis keeps the content's extent.
    if (width > page_width) frame.minimum.x = (width - page_width) / 2, frame.maximum.x = frame.minimum.x + page_width;
    if (height > page_height)
      frame.minimum.y = (height - page_height) / 2, frame.maximum.y = frame.minimum.y + page_height;
    mask = k_layout_mask_centred;
    resizes = 0;
  }
  KOI_View *page = layout_add_view(content, new HKFN_NSView, frame, mask, resizes);
  ui->set_KOTN_page_view(page);
  ui->set_KOTN_window(window);
  window->set_KOI_delegate(document);
}

// Like the single view with a filling page, but the zoom button is switched off for 1003.
void HK_Document_Window_Layout::HK_build_plain_window(uint32_t type) {
  HKFN_Graphic_Document_UI *ui = new_controls();
  ZQ_Ref<KOT_Color_Value> background(layout_new_background(layout_interface_theme(document)));
  HKFN_Graphic_Document_Window *window = HK_make_window_for_type(type);
  window->KOI_update_background_color(background.get());
  KOI_View *content = window->get_KOI_content_view();
  KOI_View *page = layout_add_view(content, new HKFN_NSView, content ? content->KOI_bounds : KOT_Rectangle{},
                                   k_layout_mask_fill, 1);
  ui->set_KOTN_page_view(page);
  ui->set_KOTN_window(window);
  window->set_KOI_delegate(document);
  if (type == 1003) window->set_HKFN_is_zoom_enabled(0);
}

// Lays the parts out from the content's size at build time; later resizes are left to the
// autoresizing masks and to the selector column. For a content of 1000 by 700 the status bar takes
// y 0 to 35, the navigator x 0 to 100, the centre 100 to 680 and the inspector 680 to 1000, the
// last three from y 35 to 700.
void HK_Document_Window_Layout::HK_build_full_window() {
  HKFN_Graphic_Document_UI *ui = new_controls();
  const bool local = HK_is_local_user();
  ZQ_Ref<KOT_Color_Value> background(layout_new_background(layout_interface_theme(document)));
  HKFN_Graphic_Document_Window *window = HK_make_window_for_type(1008);
  window->KOI_update_background_color(background.get());
  KOI_View *content = window->get_KOI_content_view();
  const KOT_Rectangle bounds = content ? content->KOI_bounds : KOT_Rectangle{};
  // The width is rounded to single precision and the height is not; the collapse tests and the
  // right-hand edges all use the rounded width.
  const double W = float(bounds.maximum.x - bounds.minimum.x);
  const double H = bounds.maximum.y - bounds.minimum.y;
  // The limits are exclusive and independent. At 520 both columns show, at 500 the navigator is
  // collapsed and the inspector still shows, and at 400 both are collapsed.
  const bool narrow = W < HK_FULL_WINDOW_NAVIGATOR_WIDTH;
  const bool no_inspector = W < HK_FULL_WINDOW_INSPECTOR_WIDTH;
  const double top = k_layout_status_height;

  // Status bar along the bottom.
  ZQ_Root *status = layout_status_bar(document, content, W, top, narrow, no_inspector);
  ui->set_HKFN_status_bar(status);
  // Gives up the one reference that layout_status_bar returned, after the controls have been
  // handed the bar. The same pattern follows for the palette.
  status->KOF_release();
  // Navigator column, out of sight on narrow windows.
  KOI_Scroll_View *column = layout_scroll_view(
      content, narrow ? KOT_Rectangle{{-k_layout_navigator_width, top}, {0, H}} : KOT_Rectangle{{0, top}, {k_layout_navigator_width, H}},
      k_layout_mask_column, 0, background.get());
  // Made without a superview, so its creation reference is still held here and has to be released
  // after the scroll view has taken it.
  KOI_View *navigator = layout_add_view(nullptr, new KOI_View, {{0, 0}, {k_layout_navigator_width, H - top}}, 0, 1);
  column->KOI_update_to_document_view(navigator);  // the scroll view keeps it
  navigator->KOF_release();
  column->set_KOI_is_hidden(narrow ? 1 : 0);
  ui->set_HKFN_graphic_navigator(navigator);
  // Centre view between the columns.
  const KOT_Rectangle centre{{narrow ? 0 : k_layout_navigator_width, top},
                             {no_inspector ? W : W - k_layout_inspector_width, H}};
  KOI_View *center = layout_add_view(content, new KOI_View, centre, k_layout_mask_fill, 1);
  // Selector strip (in its column) and the page scroll view inside the
  // centre.
  auto *strip_column = static_cast<HKFN_Selector_Column *>(layout_add_view(
      center, new HKFN_Selector_Column, {{0, 0}, {k_layout_selector_width, H - top}}, k_layout_mask_column, 1));
  KOI_View *selector = layout_add_view(strip_column, new KOI_View,
                                       {{0, 0}, {k_layout_selector_width, k_layout_selector_height}},
                                       k_layout_mask_corner, 1);
  // On success the cells have replaced the placeholder, and the selector pointer must not be used
  // again; on failure the placeholder itself is registered as the selector.
  if (ZQ_Root *palette = layout_on_board_selector(document, selector)) {
    ui->set_HKFN_graphic_selector(palette);
    palette->KOF_release();
  } else {
    ui->set_HKFN_graphic_selector(selector);
  }
  // The column got its frame before it had a strip, so the strip has to be placed once by hand
  // here, after the choice between palette and placeholder.
  strip_column->HKFN_place_strip();
  const double C = centre.maximum.x - centre.minimum.x;
  // Takes what the strip leaves of the centre: with a centre 580 wide it runs from 80 to 580.
  KOI_Scroll_View *pages = layout_scroll_view(center, {{k_layout_selector_width, 0}, {C, H - top}},
                                              k_layout_mask_fill, 1, background.get());
  // A local user's document isn't asked for its device, and scrolling is always on. For a web
  // user, device codes 2 and 3 turn the scroll view's own scrolling off; the initial 0 leaves it
  // on.
  uint32_t device = 0;
  if (!local) KOT_send_for(document, "get_KOT_device_code", 'I', &device);
  pages->set_KOI_is_scroll_enabled(local || (device != 2 && device != 3) ? 1 : 0);
  KOI_View *page = layout_add_view(nullptr, new HKFN_NSView, k_layout_page_view, k_layout_mask_corner, 1);
  pages->KOI_update_to_document_view(page);  // the scroll view keeps it
  page->KOF_release();
  // Inspector area on the right, out of sight on narrow windows.
  KOI_View *inspector = layout_add_view(
      content, new KOI_View,
      no_inspector ? KOT_Rectangle{{W, top}, {W + k_layout_inspector_width, H}}
                   : KOT_Rectangle{{W - k_layout_inspector_width, top}, {W, H}},
      k_layout_mask_inspector, 1);
  ui->set_HKFN_center_view(center);
  ui->set_HKFN_splitview_delegate(nullptr);
  ui->set_KOTN_document_inspector_switch_view(inspector);
  ui->set_KOTN_page_view(page);
  window->set_KOI_delegate(document);
  ui->set_KOTN_window(window);
}
