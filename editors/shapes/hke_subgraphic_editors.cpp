/*
 * Drives the inspector that puts a small graphic, the subgraphic, into the edited object, and its
 * variant for the start and end caps of a curve. Two books are loaded as documents: a gallery of
 * premade graphics and an edit view holding a working copy. Their mouse events come back through
 * relays, and a click in the gallery or a press in the edit view ends in
 * HKE_apply_subgraphic_rebuild, which stores a new copy inside one recorded change. The caps
 * variant overrides the getter and setter of the current subgraphic, so the shared code works on
 * the chosen cap of the curve. The inspector's own page shows scaled copies of both books'
 * graphics, which must be refilled after each change.
 */
#include "editors/shapes/hke_subgraphic_editors.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/documents/hk_event_action_relay.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

ZQ_DEFINE_CLASS(HKE_Subgraphic_Editor, HKE_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Caps_Editor, HKE_Subgraphic_Editor, {}, {})

namespace {

std::atomic<bool> hke_subgraphic_class_ready{false};
std::atomic<bool> hke_caps_class_ready{false};

// The relay's event kinds the gallery and the edit view answer.
enum : uint32_t {
  // Each kind is answered by setting the relay's pass flag, except the quiet kind, which leaves
  // the flag as it was.
  k_hke_gallery_mouse_down = 1,
  k_hke_gallery_moved = 2,
  k_hke_gallery_dragged = 3,
  k_hke_gallery_entered = 4,
  k_hke_gallery_exited = 5,
  k_hke_gallery_mouse_up = 6,
  k_hke_gallery_pointer_check = 8,
  k_hke_gallery_click_check = 101,
  k_hke_gallery_after_entered = 10004,
  k_hke_gallery_quiet = 10101,
  k_hke_edit_view_after_mouse_down = 10001,
};

// The interaction mode of a palette layer and the drag type of graphics
// dragged out of it to the overlay layer.
constexpr uint32_t k_hke_gallery_palette_mode = 2;
// Set on the top graphics of the gallery's layer at load; the copies shown in the inspector's
// frames get drag type 0 instead.
constexpr uint32_t k_hke_gallery_drag_type = 2;

// A null object or one without the selector is passed over silently, so callers need no check of
// their own.
void hke_subgraphic_send_object(ZQ_Root *object, const char *selector, ZQ_Root *argument) {
  ZQ_Selector name = KOF_selector_from_name(selector);
  if (object && object->KOF_responds_to_selector(name)) object->KOF_perform_selector_with_object(name, argument);
}

// The active layer of a loaded book's page (the loaded page widget, or a
// document's).
KOT_Graphic_Master *hke_subgraphic_root_layer(ZQ_Root *document) {
  // The loaded object may be the page view itself or a holder that has the view as its page
  // widget. A null document fails both casts and the result is null.
  auto *view = dynamic_cast<KOT_View_Master *>(document);
  if (!view)
    if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document))
      view = dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  return page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
}

// The page layer of a loaded book.
KOT_Page_Layer *hke_subgraphic_page_layer(ZQ_Root *document) {
  auto *view = dynamic_cast<KOT_View_Master *>(document);
  if (!view)
    if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document))
      view = dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget());
  return view ? view->get_KOT_page_layer() : nullptr;
}

// A missing graphic or bounds gives the origin, which a caller cannot tell from a graphic that is
// centred there. A rectangle from (10, 20) to (30, 60) gives (20, 40).
KOT_Point hke_subgraphic_center(KOT_Graphic_Master *graphic) {
  if (!graphic || !graphic->bounds_part) return {0, 0};
  const KOT_Rectangle r = graphic->bounds_part->bounds.reference;
  return {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
}

// The adapter lives just for this call; binding it to the graphic is what makes the move act on
// that graphic's frame.
void hke_subgraphic_center_on(KOT_Graphic_Master *graphic, KOT_Point point) {
  if (!graphic) return;
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(graphic);
  adapter->HK_adapter_center_frame_on(point);
}

// Loads the book at the path with the proxy as holder; reports as the
// kind of book says.
ZQ_Root *hke_subgraphic_load_book(KOF_String *path, HKE_Editor_Action_Proxy *proxy, const char *what) {
  // The path text is kept for the messages; a null path is reported as a missing file with an
  // empty name.
  const std::string text = path ? KOF_text(path) : std::string();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  if (path) file->set_KOF_path(path);
  if (!path || !file->KOF_exists_now()) {
    KOF_console_printf("%s at path: %s does not exist!\n", what, text.c_str());
    return nullptr;
  }
  // The caller owns the returned document: both loaders below keep it in a member and release it
  // there.
  ZQ_Root *loaded = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(file.get(), proxy, 1);
  if (!loaded) KOF_console_printf("%s at path: %s cannot be opened!\n", what, text.c_str());
  return loaded;
}

// The graphic of a page's control outlet (its public object's master).
KOT_Graphic_Master *hke_subgraphic_graphic_of(ZQ_Root *outlet) {
  // Outlets may point at the graphic itself or at its public object, so both are tried; null or
  // any other type gives null.
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(outlet)) return master;
  auto *shown = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  return shown ? shown->get_KOT_graphic_master() : nullptr;
}

// The room inside a frame's outline, in points.
constexpr double k_hke_subgraphic_frame_inset = 6;

// The frame (a group whose first member is its outline) holds copies of
// the graphics, the box around them fitted into the outline (never
// enlarged) and centred; the copies it held before go.
void hke_subgraphic_fill_frame(ZQ_Root *facility, ZQ_Root *holder, KOT_Graphic_Master *frame,
                               const std::vector<KOT_Graphic_Master *> &graphics) {
  HK_Graphic_List *members = frame ? HK_children_of(frame) : nullptr;
  // A group without members has no outline to fit into and is left untouched.
  if (!members || members->get_HK_graphic_count() == 0) return;
  KOT_Graphic_Master *outline = members->HK_graphic_at_index(0);
  // The old copies are gathered before the list is cleared, since afterwards nothing here could
  // reach them to release them. Index 0 is skipped: the outline goes back into the list with the
  // reference it had.
  std::vector<KOT_Graphic_Master *> gone;
  for (uint32_t i = 1; i < members->get_HK_graphic_count(); ++i) gone.push_back(members->HK_graphic_at_index(i));
  members->HK_remove_all_graphics();
  members->HK_add_graphic(outline);
  for (KOT_Graphic_Master *graphic : gone)
    if (graphic) graphic->KOF_release();  // the group held its members
  bool any = false;
  KOT_Rectangle from{};
  for (KOT_Graphic_Master *graphic : graphics) {
    if (!graphic || !graphic->bounds_part) continue;
    const KOT_Rectangle r = graphic->bounds_part->bounds.reference;
    // The first rectangle seeds the box; starting from the zero rectangle would stretch it to the
    // origin. Graphics spanning 10 to 30 and 50 to 90 give 10 to 90.
    if (!any) from = r;
    from.minimum.x = std::min(from.minimum.x, r.minimum.x), from.minimum.y = std::min(from.minimum.y, r.minimum.y);
    from.maximum.x = std::max(from.maximum.x, r.maximum.x), from.maximum.y = std::max(from.maximum.y, r.maximum.y);
    any = true;
  }
  if (any && outline && outline->bounds_part) {
    const KOT_Rectangle box = outline->bounds_part->bounds.reference;
    // The inset comes off both sides: an outline 112 wide leaves 100 of room.
    const double room_w = box.maximum.x - box.minimum.x - 2 * k_hke_subgraphic_frame_inset;
    const double room_h = box.maximum.y - box.minimum.y - 2 * k_hke_subgraphic_frame_inset;
    // A straight line can have no width or no height; the floor of 1 keeps the divisions below
    // from dividing by zero.
    const double w = std::max(from.maximum.x - from.minimum.x, 1.0), h = std::max(from.maximum.y - from.minimum.y, 1.0);
    // The tighter direction decides and 1 is the cap. In a room of 100 by 100, a box of 200 by 50
    // gives min(1, 0.5, 2) = 0.5, while one of 40 by 20 stays at 1.
    const double scale = std::min({1.0, room_w / w, room_h / h});
    const double cx = (box.minimum.x + box.maximum.x) / 2, cy = (box.minimum.y + box.maximum.y) / 2;
    const double fx = (from.minimum.x + from.maximum.x) / 2, fy = (from.minimum.y + from.maximum.y) / 2;
    auto *layer = frame->get_KOT_owner_graphic();
    for (KOT_Graphic_Master *graphic : graphics) {
      // The copy is made for the frame's own layer and the given holder, and the original is never
      // moved. A copy that lacks its source or bounds part is released and skipped.
      KOT_Graphic_Master *copy = graphic ? HKE_shape_copy_for_holder_layer(facility, graphic, holder, layer) : nullptr;
      if (!copy || !copy->source_part || !copy->bounds_part) {
        if (copy) copy->KOF_release();
        continue;
      }
      const KOT_Rectangle r = graphic->bounds_part->bounds.reference;
      // Offsets from the common centre are scaled and laid around the outline's centre, so the
      // graphics keep their arrangement. With an outline from 0 to 112, a box from 0 to 200 and
      // scale 0.5, the left edge lands at 56 + (0 - 100) * 0.5 = 6 and the right at 106, just the
      // inset from each side.
      copy->source_part->HK_set_frame({{cx + (r.minimum.x - fx) * scale, cy + (r.minimum.y - fy) * scale},
                                       {cx + (r.maximum.x - fx) * scale, cy + (r.maximum.y - fy) * scale}});
      // The draw part has to take over the new frame from the source part, so this follows
      // HK_set_frame.
      if (copy->draw_part) copy->draw_part->HK_pull_source_data();
      // A picture of the template, not a shape to drag about the page.
      if (KOT_Graphic_Edit *edit = copy->get_KOT_edit_part()) edit->set_KOT_drag_type(0);
      members->HK_add_graphic(copy);  // the group keeps the making reference
    }
  }
  // Done even when no copy was added, since the old members are gone by now and the group has to
  // follow.
  if (frame->source_part) frame->source_part->HK_update_geometry();
  if (frame->draw_part) frame->draw_part->HK_pull_source_data();
}

}  // namespace

// ---- Subgraphic inspector ----

HKE_Subgraphic_Editor *HKE_Subgraphic_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_subgraphic_editor_class_setup(1);
  HKE_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // The proxies and relays are made once, so a repeated init keeps the ones that loaded books may
  // already refer to.
  if (!edit_view_proxy) edit_view_proxy = (new HKE_Editor_Action_Proxy)->KOT_init_with_user_facility_index(facility, index);
  if (!gallery_proxy) {
    gallery_proxy = (new HKE_Editor_Action_Proxy)->KOT_init_with_user_facility_index(facility, index);
    // Graphics in the gallery are there to be picked, so this proxy offers no inspector; the edit
    // view's proxy keeps its own, which HKE_forward_inspector_action asks for.
    gallery_proxy->set_KOT_no_inspector(1);
  }
  if (!gallery_relay) {
    gallery_relay = (new HK_Event_Action_Relay)->KOF_init();
    gallery_relay->set_HK_target(this);
    gallery_relay->set_HK_action(ZQ_SEL("HKE_gallery_event:"));
  }
  if (!edit_view_relay) {
    edit_view_relay = (new HK_Event_Action_Relay)->KOF_init();
    edit_view_relay->set_HK_target(this);
    edit_view_relay->set_HK_action(ZQ_SEL("HKE_edit_view_event:"));
    // The edit view lets events through from the start so that its graphics can be edited in the
    // usual way; the gallery's handler decides event by event.
    edit_view_relay->set_HK_passes_event(1);
  }
  // Set anew on every init, before a derived init puts its own prefix in place.
  ZQ_RELEASE(gallery_base_name);
  gallery_base_name = KOF_new_string("default_subgraphics_");
  selected_page = 0;
  return this;
}

// The documents go before the relays and proxies they were wired to. The root layers, the pressed
// graphic and the shown subgraphic are borrowed pointers and are not released.
HKE_Subgraphic_Editor::~HKE_Subgraphic_Editor() {
  ZQ_RELEASE(held_subgraphic);
  ZQ_RELEASE(gallery_document);
  ZQ_RELEASE(edit_view_document);
  ZQ_RELEASE(gallery_relay);
  ZQ_RELEASE(edit_view_relay);
  ZQ_RELEASE(edit_view_proxy);
  ZQ_RELEASE(gallery_proxy);
  ZQ_RELEASE(gallery_base_name);
}

ZQ_Class *HKE_Subgraphic_Editor::get_KOT_edited_class() { return KOT_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Subgraphic_Editor::HKE_overview_template_name() {
  // Made on the first call and kept for the life of the program, so callers share one string.
  static KOF_String *name = KOF_new_string("HKB_Subgraphic_Overview");
  return name;
}

void HKE_Subgraphic_Editor::HKE_bind_controls() {
  HKE_Graphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // The two views have no action: they are frames that HKE_show_hosted_copies fills. The number
  // after each name is its length and must change with it, as 17 for "edit_control_view".
  control_registry->KOI_register_component_length_outlet_action("edit_control_view", 17, &edit_control_view, nullptr);
  control_registry->KOI_register_component_length_outlet_action("template_scroll_view", 20, &template_scroll_view,
                                                                nullptr);
  control_registry->KOI_register_component_length_outlet_action("apply_subgraphic_button", 23, &apply_subgraphic_button,
                                                                ZQ_SEL("HKE_apply_action:"));
  control_registry->KOI_register_component_length_outlet_action("forward_inspector_button", 24,
                                                                &forward_inspector_button,
                                                                ZQ_SEL("HKE_forward_inspector_action:"));
  control_registry->KOI_register_component_length_outlet_action("forward_graphic_selector_button", 31,
                                                                &forward_graphic_selector_button,
                                                                ZQ_SEL("HKE_forward_graphic_selector_action:"));
  for (uint32_t i = 0; i < HKE_SUBGRAPHIC_PAGE_COUNT; ++i) {
    // Button names count from 1 while the index and the gallery books count from 0: index 0 is
    // "premade_subgraphics_1_button" and opens the book whose name ends in "_0".
    const std::string name = "premade_subgraphics_" + std::to_string(i + 1) + "_button";
    control_registry->KOI_register_component_length_outlet_action_kind(
        name.c_str(), uint32_t(name.size()), &page_buttons[i], ZQ_SEL("HKE_page_button_action:"), i);
  }
}

void HKE_Subgraphic_Editor::HKE_configure_controls() {
  HKE_Graphic_Editor::HKE_configure_controls();
  // The outlets do not own their buttons, so they are cleared without a release.
  for (ZQ_Root *&button : page_buttons) button = nullptr;
}

void HKE_Subgraphic_Editor::HKE_build_tabs() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  if (!tab_host) return;
  tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  // The template is chosen by the object's real type, which lets the caps inspector call this
  // method unchanged.
  const bool caps = dynamic_cast<HKE_Caps_Editor *>(this) != nullptr;
  ZQ_Ref<KOF_String> name(KOF_new_string(caps ? "HKBE_Caps_Editor" : "HKBE_Subgraphic_Editor"));
  tab_host->HKE_add_tab_template_group_title_selector(name.get(), HKE_TAB_GROUP_SELF_SIZED, nullptr,
                                                      ZQ_SEL("HKE_show_single_template_tab"));
  tab_host->HKE_install_tabs();
}

void HKE_Subgraphic_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Graphic_Editor::KOT_attach_to_graphic(object);
  // The pressed graphic belongs to a click begun for the former object; cleared, it cannot match a
  // gallery graphic under a later mouse up.
  pressed_graphic = nullptr;
}

void HKE_Subgraphic_Editor::KOT_forget_object(ZQ_Root *object) {
  // Graphics of the edit view and the gallery going away do not make the
  // inspector forget its own graphic.
  if (object && object == edited_object) HKE_Graphic_Editor::KOT_forget_object(object);
}

// Hands the caller a reference to release, whether the file was found or the path is just the
// expected one. Null comes back only when the bundle has no loader.
KOF_String *HKE_Subgraphic_Editor::template_book_path(const char *name) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  if (!loader) return nullptr;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> resource(KOF_new_string(name)), type(KOF_new_string("zqibook")),
      folder(KOF_new_string("templates"));
  loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), resource.get(), type.get(), folder.get());
  KOF_String *path = file->get_KOF_path();
  if (path && path->length) {
    // The file object owns this string and goes at the end of the method, so the path needs a
    // reference of its own.
    path->KOF_retain();
    return path;
  }
  // Not in the bundle: the place it would have, for the report.
  KOF_String *bundle_path = loader->get_KOT_bundle_path();
  const std::string expected = (bundle_path ? KOF_text(bundle_path) : std::string()) + "/Resources/templates/" + name +
                               ".zqibook";
  return KOF_new_string(expected.c_str());
}

void HKE_Subgraphic_Editor::HKE_load_template_gallery() {
  // The prefix and the page make the book's name: "default_caps_" with page 2 gives
  // "default_caps_2".
  const std::string resource = (gallery_base_name ? KOF_text(gallery_base_name) : std::string("default_subgraphics_")) +
                               std::to_string(selected_page);
  ZQ_Ref<KOF_String> path(template_book_path(resource.c_str()));
  ZQ_Root *loaded = hke_subgraphic_load_book(path.get(), gallery_proxy, "Default subgraphics");
  // The new book is loaded before the old one is touched, so a failed load leaves the former
  // gallery and its root layer in use.
  if (!loaded) return;
  if (gallery_document) {
    // Attachments are released and the page layer is retired while the old document still exists,
    // because the layer is reached through that document.
    HKE_shape_send_refresh(gallery_proxy, "KOT_release_attachments");
    if (KOT_Page_Layer *page = hke_subgraphic_page_layer(gallery_document))
      page->KOT_retire_page_layer(KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER);
    ZQ_RELEASE(gallery_document);
  }
  gallery_document = loaded;
  // Borrowed from the document just stored, so the two must always be replaced together.
  gallery_root_layer = hke_subgraphic_root_layer(loaded);
  if (auto *edit = gallery_root_layer ? dynamic_cast<HK_Layer_Edit *>(gallery_root_layer->get_KOT_edit_part()) : nullptr) {
    // The relay becomes the layer's event qualifier, which is how gallery events reach
    // HKE_gallery_event.
    hke_subgraphic_send_object(edit, "set_HK_event_qualifier:", gallery_relay);
    edit->set_HK_interaction_mode(k_hke_gallery_palette_mode);
    edit->HK_ensure_edit_helpers();
  }
  // Just the direct children are marked, so a group is dragged out as a whole.
  if (HK_Graphic_List *children = gallery_root_layer ? HK_children_of(gallery_root_layer) : nullptr)
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i)
      if (KOT_Graphic_Master *graphic = children->HK_graphic_at_index(i))
        if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->set_KOT_drag_type(k_hke_gallery_drag_type);
}

void HKE_Subgraphic_Editor::HKE_load_edit_view() {
  ZQ_Ref<KOF_String> path(template_book_path("subgraphic_edit"));
  ZQ_Root *loaded = hke_subgraphic_load_book(path.get(), edit_view_proxy, "Marker edit view template");
  // A book that fails to load leaves the former edit view in place.
  if (!loaded) return;
  ZQ_RELEASE(edit_view_document);
  edit_view_document = loaded;
  // Borrowed from the edit view's document; methods that use it check for null, as it stays null
  // until a load succeeds.
  edit_root_layer = hke_subgraphic_root_layer(loaded);
  if (auto *edit = edit_root_layer ? dynamic_cast<HK_Layer_Edit *>(edit_root_layer->get_KOT_edit_part()) : nullptr) {
    edit->HK_ensure_edit_helpers();
    hke_subgraphic_send_object(edit, "set_HK_event_qualifier:", edit_view_relay);
  }
}

void HKE_Subgraphic_Editor::HKE_show_single_template_tab() {
  // The books are loaded when the tab is first shown and reused afterwards. A failed load leaves
  // the pointer null, so the next showing tries again.
  if (!gallery_document) HKE_load_template_gallery();
  if (!edit_view_document) HKE_load_edit_view();
  // With keep set, showing the tab again does not throw away edits in the working copy while the
  // subgraphic is still the same.
  HKE_show_subgraphic_in_edit_view(1);
  HKE_update_forward_inspector_button();
  HKE_show_hosted_copies();
}

// Refills both frames of the inspector's page from scratch. Without a gallery the list of
// templates is empty and the first frame keeps just its outline.
void HKE_Subgraphic_Editor::HKE_show_hosted_copies() {
  std::vector<KOT_Graphic_Master *> templates;
  if (HK_Graphic_List *children = gallery_root_layer ? HK_children_of(gallery_root_layer) : nullptr)
    for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i) templates.push_back(children->HK_graphic_at_index(i));
  hke_subgraphic_fill_frame(get_KOT_user_facility(), gallery_proxy, hke_subgraphic_graphic_of(template_scroll_view),
                            templates);
  std::vector<KOT_Graphic_Master *> current;
  // Without a subgraphic the edit view says so rather than stay blank.
  ZQ_Ref<KOT_Graphic_Master> none;
  // The getter is overridden by the caps inspector, so this may be a cap held by the curve and not
  // held_subgraphic.
  if (KOT_Graphic_Master *subgraphic = get_HKE_current_subgraphic()) {
    current.push_back(subgraphic);
  } else if (HK_Class_Information *information = HK_Label::HK_class_information()) {
    // This reference lasts to the end of the method; that is enough, since filling the frame takes
    // a copy of the label.
    none = ZQ_Ref<KOT_Graphic_Master>(information->HK_new_graphic_with_parent(nullptr));
    if (auto *source = none ? dynamic_cast<HK_Label_Source *>(none->source_part) : nullptr) {
      // In the inspector's font, the label as wide as its text, so that
      // the frame centres the text.
      auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
      KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
      // When the facility offers no default font, the shared font cover is used, provided that the
      // font pool can be set up.
      if ((!cover || !cover->get_KOT_default_font()) && HK_ensure_font_pool()) cover = KOT_Font_Cover::get_KOT_default_cover();
      if (KOT_Font *font = cover ? cover->get_KOT_default_font() : nullptr) source->set_HK_font(font);
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(std::string("No ") + HKE_apply_title()));
      source->HK_set_text(text.get());
      // The fit depends on both the font and the text, so it comes after they are set; the draw
      // part then takes over the result.
      source->HK_fit_shape_to_text();
      if (none->draw_part) none->draw_part->HK_pull_source_data();
      current.push_back(none.get());
    }
  }
  hke_subgraphic_fill_frame(get_KOT_user_facility(), edit_view_proxy, hke_subgraphic_graphic_of(edit_control_view),
                            current);
}

KOT_Graphic_Master *HKE_Subgraphic_Editor::get_HKE_current_subgraphic() { return held_subgraphic; }

// Takes over the caller's reference and drops the one held before; null clears the subgraphic.
void HKE_Subgraphic_Editor::set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) {
  if (held_subgraphic != subgraphic) {
    ZQ_RELEASE(held_subgraphic);
    held_subgraphic = subgraphic;  // takes the caller's reference
  }
  // Marks the subgraphic as already shown, so a later HKE_show_subgraphic_in_edit_view(1) leaves
  // the working copy alone. A caller that brings in a different graphic has to pass 0 to have it
  // rebuilt.
  shown_subgraphic = subgraphic;
}

// Hook for derived inspectors, called on the working copy before it is centred and added; the
// plain subgraphic needs no preparation.
void HKE_Subgraphic_Editor::HKE_prepare_edit_copy(KOT_Graphic_Master *) {}

// Keep set to 1 leaves the working copy in place when the current subgraphic is the one last
// shown, and merely centres it again; 0 forces a new copy.
void HKE_Subgraphic_Editor::HKE_show_subgraphic_in_edit_view(uint8_t keep) {
  KOT_Graphic_Master *subgraphic = get_HKE_current_subgraphic();
  HK_Graphic_List *children = edit_root_layer ? HK_children_of(edit_root_layer) : nullptr;
  const KOT_Point target = hke_subgraphic_center(edit_root_layer);
  if (keep && subgraphic == shown_subgraphic) {
    if (children && children->get_HK_graphic_count() > 0) hke_subgraphic_center_on(children->HK_graphic_at_index(0), target);
    return;
  }
  // Recorded before the early returns, so the state is right even when there is no edit layer or
  // no subgraphic.
  shown_subgraphic = subgraphic;
  if (!children) return;
  children->HK_remove_all_graphics();
  if (!subgraphic) return;
  // The edit view gets a copy, so editing there leaves the stored subgraphic alone until the
  // result is applied.
  KOT_Graphic_Master *copy =
      HKE_shape_copy_for_holder_layer(get_KOT_user_facility(), subgraphic, edit_view_proxy, edit_root_layer);
  if (!copy) return;
  // Preparation may move and turn the copy about the origin, so centring on the layer has to come
  // after it.
  HKE_prepare_edit_copy(copy);
  hke_subgraphic_center_on(copy, target);
  children->HK_add_graphic(copy);
  children->HK_recompute_bounds();
}

// Gives the caller a new reference to a copy of what the edit view holds, or null when the view is
// empty. The graphics in the view stay there.
KOT_Graphic_Master *HKE_Subgraphic_Editor::HKE_subgraphic_from_edit_view() {
  HK_Graphic_List *children = edit_root_layer ? HK_children_of(edit_root_layer) : nullptr;
  const uint32_t count = children ? children->get_HK_graphic_count() : 0;
  if (count == 0) return nullptr;
  // The copies are decoded for the inspector's document under an
  // attachment to the edited graphic's page widget.
  ZQ_Ref<KOT_Graphic_Attachment> attachment((new KOT_Graphic_Attachment)->KOF_init());
  attachment->set_KOT_page_widget(widget);
  auto copy_of = [&](KOT_Graphic_Master *graphic) {
    return HKE_shape_copy_for_document_attachment(get_KOT_user_facility(), graphic, edited_document,
                                                  attachment.get());
  };
  KOT_Graphic_Master *result = nullptr;
  if (count == 1) {
    result = copy_of(children->HK_graphic_at_index(0));
  } else {
    HK_Class_Information *information = HK_Group::HK_class_information();
    // The edited object holds one subgraphic, so several graphics are wrapped in a new group:
    // three shapes in the view become one group of three copies.
    result = information ? information->HK_new_graphic_with_widget(widget) : nullptr;
    auto *group = result ? dynamic_cast<HK_Group_Source *>(result->source_part) : nullptr;
    HK_Graphic_List *members = group ? group->get_HK_graphic_list() : nullptr;
    if (!members) return result;
    for (uint32_t i = 0; i < count; ++i)
      if (KOT_Graphic_Master *copy = copy_of(children->HK_graphic_at_index(i)))
        members->HK_add_graphic(copy);  // the group's list takes the reference
    // Clears any selection the copies brought along from the edit view, then measures the group
    // with all its members in it.
    members->HK_set_all_selected(0);
    members->HK_recompute_bounds();
  }
  // The geometry is settled first, because the draw part reads it from the source part.
  if (result && result->source_part) result->source_part->HK_update_geometry();
  if (result && result->draw_part) result->draw_part->HK_pull_source_data();
  return result;
}

KOT_Graphic_Master *HKE_Subgraphic_Editor::get_HKE_default_subgraphic() {
  KOT_Graphic_Master *copy = HKE_subgraphic_from_edit_view();
  // Autoreleased, so unlike with HKE_subgraphic_from_edit_view the caller has nothing to release.
  return copy ? static_cast<KOT_Graphic_Master *>(copy->KOF_autorelease()) : nullptr;
}

// The subgraphic's reference passes on to the setter. With null, rebuild decides: 1 takes the
// contents of the edit view, 0 clears the current subgraphic. An empty edit view also yields null
// and so clears it.
void HKE_Subgraphic_Editor::HKE_apply_subgraphic_rebuild(KOT_Graphic_Master *subgraphic, uint8_t rebuild) {
  if (!subgraphic && rebuild) subgraphic = HKE_subgraphic_from_edit_view();
  HKE_shape_set_undo_title(this, HKE_apply_title(), HKE_HISTORY_NONE);
  // The setter must run between begin and end for the change to be recorded as one step, and the
  // title is set ahead of it.
  HKE_begin_change();
  set_HKE_current_subgraphic(subgraphic);
  HKE_end_change();
  // The frames on the page hold copies, so they show the old subgraphic until they are refilled.
  HKE_show_hosted_copies();
}

void HKE_Subgraphic_Editor::HKE_update_forward_inspector_button() {
  auto *edit = edit_root_layer ? dynamic_cast<HK_Layer_Edit *>(edit_root_layer->get_KOT_edit_part()) : nullptr;
  auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(forward_inspector_button));
  // The button works on the focused graphic of the edit view, so without one it is disabled.
  if (button) button->set_HK_control_enabled(edit && edit->get_HK_focused_graphic() ? 1 : 0);
}

KOT_Graphic_Master *HKE_Subgraphic_Editor::HKE_gallery_hit_graphic(ZQ_Root *relay_object) {
  auto *relay = dynamic_cast<HK_Event_Action_Relay *>(relay_object);
  auto *edit = relay ? dynamic_cast<HK_Layer_Edit *>(relay->get_HK_edit_part()) : nullptr;
  auto *event = relay ? dynamic_cast<KOT_Event_Record *>(relay->get_HK_event_record()) : nullptr;
  if (!edit || !event) return nullptr;
  // The hit graphic is the outcome of the test, so it is read only after the test succeeds; a miss
  // gives null, not the result of an earlier test.
  return edit->HK_hit_test_event(event) ? edit->get_HK_hit_graphic() : nullptr;
}

// Picks a template when press and release fall on the same graphic. The press is remembered in
// pressed_graphic, and the later kinds compare a fresh hit test with it to decide whether the
// event is passed on.
void HKE_Subgraphic_Editor::HKE_gallery_event(ZQ_Root *relay_object) {
  auto *relay = dynamic_cast<HK_Event_Action_Relay *>(relay_object);
  if (!relay) return;
  switch (relay->get_HK_event_kind()) {
    case k_hke_gallery_mouse_down:
      relay->set_HK_passes_event(0);
      pressed_graphic = HKE_gallery_hit_graphic(relay);
      return;
    case k_hke_gallery_dragged: {
      // A drag is passed on only while the pointer is still over the pressed graphic. Once it has
      // left, the layer's hit graphic is cleared too, so that no other graphic is taken along.
      KOT_Graphic_Master *hit = HKE_gallery_hit_graphic(relay);
      if (hit != pressed_graphic) {
        if (auto *edit = dynamic_cast<HK_Layer_Edit *>(relay->get_HK_edit_part())) edit->set_HK_hit_graphic(nullptr);
        relay->set_HK_passes_event(0);
      } else {
        relay->set_HK_passes_event(1);
      }
      return;
    }
    case k_hke_gallery_moved:
    case k_hke_gallery_entered:
    case k_hke_gallery_exited:
      relay->set_HK_passes_event(1);
      return;
    case k_hke_gallery_mouse_up: {
      relay->set_HK_passes_event(1);
      KOT_Graphic_Master *hit = HKE_gallery_hit_graphic(relay);
      // Two misses also match: press and release on empty gallery space give a null copy, which
      // clears the current subgraphic.
      if (hit == pressed_graphic) {
        KOT_Graphic_Master *copy =
            hit ? HKE_shape_copy_for_holder_layer(get_KOT_user_facility(), hit, gallery_proxy, edit_root_layer)
                : nullptr;
        if (copy && copy->draw_part) copy->draw_part->HK_pull_source_data();
        // The copy's reference is handed over here, so it must not be released afterwards.
        HKE_apply_subgraphic_rebuild(copy, 0);
        // The setter has already marked the new subgraphic as shown, so 0 is needed; with 1 the
        // edit view would keep the former copy.
        HKE_show_subgraphic_in_edit_view(0);
        HKE_update_forward_inspector_button();
      }
      pressed_graphic = nullptr;
      return;
    }
    case k_hke_gallery_pointer_check:
      relay->set_HK_passes_event(HKE_gallery_hit_graphic(relay) == pressed_graphic ? 1 : 0);
      return;
    case k_hke_gallery_click_check:
      // Without a pressed graphic the click is passed on wherever the pointer is, while the
      // pointer check above then passes only over empty space.
      relay->set_HK_passes_event(!pressed_graphic || HKE_gallery_hit_graphic(relay) == pressed_graphic ? 1 : 0);
      return;
    case k_hke_gallery_after_entered:
      relay->set_HK_passes_event(0);
      return;
    case k_hke_gallery_quiet:
      return;
    default:
      relay->set_HK_passes_event(0);
  }
}

void HKE_Subgraphic_Editor::HKE_edit_view_event(ZQ_Root *relay_object) {
  auto *relay = dynamic_cast<HK_Event_Action_Relay *>(relay_object);
  if (!relay) return;
  // Every event goes on to the edit view's layer, whatever is done with it here.
  relay->set_HK_passes_event(1);
  // Applying waits for the kind sent after the mouse down. The setter marks the result as shown,
  // so the working copy stays in the view with its focus.
  if (relay->get_HK_event_kind() != k_hke_edit_view_after_mouse_down) return;
  HKE_apply_subgraphic_rebuild(nullptr, 1);
  HKE_update_forward_inspector_button();
}

void HKE_Subgraphic_Editor::HKE_apply_action(ZQ_Root *) {
  HKE_apply_subgraphic_rebuild(nullptr, 1);
  HKE_update_forward_inspector_button();
}

void HKE_Subgraphic_Editor::HKE_page_button_action(ZQ_Root *sender) {
  // The count serves as "no button matched", since valid tags lie below it.
  uint32_t tag = HKE_SUBGRAPHIC_PAGE_COUNT;
  for (uint32_t i = 0; i < HKE_SUBGRAPHIC_PAGE_COUNT; ++i)
    if (HKE_shape_sender_is(sender, page_buttons[i])) tag = i;
  if (tag >= HKE_SUBGRAPHIC_PAGE_COUNT) return;
  // The click has already changed the button's state. One that is now off was the chosen page's
  // button, so it is switched on again and one page stays chosen.
  if (!HKE_shape_button_state(page_buttons[tag])) {
    HKE_shape_show_button_state(page_buttons[tag], 1);
    return;
  }
  if (tag == selected_page) return;
  // The old button is switched off before selected_page is overwritten, as its index is needed to
  // find it.
  HKE_shape_show_button_state(page_buttons[selected_page], 0);
  selected_page = tag;
  HKE_load_template_gallery();
  HKE_show_hosted_copies();
  // The new gallery draws live until its page is cached again.
  KOT_Page_Layer *page = hke_subgraphic_page_layer(gallery_document);
  // The cached image still belongs to the state before the switch, so it is dropped before the
  // page is displayed again.
  if (auto *cache = page ? dynamic_cast<KOT_Page_Image_Cache *>(page->get_KOT_page_image_cache()) : nullptr)
    cache->KOT_reset_page_image_cache();
  if (page) page->KOT_display_all();
}

void HKE_Subgraphic_Editor::HKE_forward_inspector_action(ZQ_Root *) {
  auto *edit = edit_root_layer ? dynamic_cast<HK_Layer_Edit *>(edit_root_layer->get_KOT_edit_part()) : nullptr;
  KOT_Graphic_Master *focused = edit ? edit->get_HK_focused_graphic() : nullptr;
  if (!focused || !edit_view_proxy) return;
  // The edit view's proxy supplies the inspector for the focused graphic; when it has none, the
  // null controller is ignored by the send.
  ZQ_Root *controller = edit_view_proxy->KOTN_inspector_controller(focused);
  hke_subgraphic_send_object(controller, "KOT_inspect:", focused);
}

void HKE_Subgraphic_Editor::HKE_forward_graphic_selector_action(ZQ_Root *) {
  if (auto *button = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(forward_graphic_selector_button)))
    button->HK_begin_panel_session();
}

// ---- Caps inspector ----

HKE_Caps_Editor *HKE_Caps_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_caps_editor_class_setup(1);
  HKE_Subgraphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // The base init has just set its own prefix, so the replacement must come after it.
  ZQ_RELEASE(gallery_base_name);
  gallery_base_name = KOF_new_string("default_caps_");
  chosen_cap = 0;
  // The caps are kept in the curve's draw part, so that is the part whose history is recorded.
  set_HKE_default_history_type(HKE_HISTORY_DRAW_PART);
  set_HKE_history_type(HKE_HISTORY_DRAW_PART);
  return this;
}

KOF_String *HKE_Caps_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Caps_Overview");
  return name;
}

void HKE_Caps_Editor::HKE_bind_controls() {
  HKE_Subgraphic_Editor::HKE_bind_controls();
  if (!control_registry) return;
  control_registry->KOI_register_component_length_outlet_action("does_display_cap_button", 23, &does_display_cap_button,
                                                                ZQ_SEL("HKE_display_cap_action:"));
  control_registry->KOI_register_component_length_outlet_action("cap_type_pub", 12, &cap_type_pub,
                                                                ZQ_SEL("HKE_cap_type_action:"));
}

void HKE_Caps_Editor::HKE_build_tabs() { HKE_Subgraphic_Editor::HKE_build_tabs(); }

void HKE_Caps_Editor::HKE_show_single_template_tab() {
  // The base method loads the books and shows the cap; the call at the end then finds the same cap
  // shown and merely centres it again.
  HKE_Subgraphic_Editor::HKE_show_single_template_tab();
  HKE_shape_show_popup_index(cap_type_pub, chosen_cap);
  HKE_update_display_cap_button();
  HKE_show_subgraphic_in_edit_view(1);
}

// The cap is borrowed from the curve, and held_subgraphic is not used here. Index 1 means the end
// cap and 0 the start cap; an object that is not a curve gives null.
KOT_Graphic_Master *HKE_Caps_Editor::get_HKE_current_subgraphic() {
  auto *draw = dynamic_cast<HK_Curve_Draw *>(draw_part);
  if (!draw) return nullptr;
  return chosen_cap == 1 ? draw->get_HK_end_cap() : draw->get_HK_start_cap();
}

void HKE_Caps_Editor::set_HKE_current_subgraphic(KOT_Graphic_Master *subgraphic) {
  auto *draw = dynamic_cast<HK_Curve_Draw *>(draw_part);
  if (!draw) {
    // The setter takes over the reference in every case, so without a curve to hold the cap it has
    // to be released here.
    if (subgraphic) subgraphic->KOF_release();
    return;
  }
  if (subgraphic) {
    // A cap that is newly put in is shown even if the one before it was switched off.
    if (subgraphic->draw_part) subgraphic->draw_part->set_KOT_does_draw(1);
    // Stored unrotated, anchored at the centre of its reference rectangle;
    // the curve turns the cap to follow its leg.
    const KOT_Point anchor = hke_subgraphic_center(subgraphic);
    if (chosen_cap == 1) {
      draw->set_HK_end_cap_anchor(anchor);
      draw->set_HK_end_cap_angle(0);
    } else {
      draw->set_HK_start_cap_anchor(anchor);
      draw->set_HK_start_cap_angle(0);
    }
  }
  // The curve takes the reference and releases the cap it had.
  if (chosen_cap == 1) draw->set_HK_end_cap(subgraphic);
  else draw->set_HK_start_cap(subgraphic);
  shown_subgraphic = subgraphic;
  // The curve takes in the new cap before its view frame is worked out, since a cap can reach
  // beyond the line itself.
  draw->HK_pull_source_data();
  draw->HK_update_view_frame();
  HKE_update_display_cap_button();
}

void HKE_Caps_Editor::HKE_prepare_edit_copy(KOT_Graphic_Master *copy) {
  if (!copy) return;
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(copy);
  // Centring on the origin comes first, because turning a graphic that lies off the origin would
  // also carry it away.
  adapter->HK_adapter_center_frame_on({0, 0});
  // The cap is edited unrotated.
  auto *draw = dynamic_cast<HK_Curve_Draw *>(draw_part);
  const double angle = draw ? (chosen_cap == 1 ? draw->get_HK_end_cap_angle() : draw->get_HK_start_cap_angle()) : 0;
  // Undoes the stored angle: a cap stored at 0.5 is turned by -0.5. Caps applied by this inspector
  // are stored at 0 and need no turn.
  if (angle != 0) adapter->HK_rotate_about_by({0, 0}, -angle);
}

void HKE_Caps_Editor::HKE_update_display_cap_button() {
  KOT_Graphic_Master *cap = get_HKE_current_subgraphic();
  // Without a cap the button shows on, in line with the setter, which makes each new cap visible.
  HKE_shape_show_button_state(does_display_cap_button,
                              cap && cap->draw_part ? cap->draw_part->get_KOT_does_draw() : 1);
}

// Hides or shows the cap without removing it: just its draw flag changes, so switching it on again
// brings the same cap back.
void HKE_Caps_Editor::HKE_display_cap_action(ZQ_Root *sender) {
  const uint8_t state = HKE_shape_button_state(does_display_cap_button ? does_display_cap_button : sender);
  HKE_shape_set_undo_title(this, "Cap State", HKE_HISTORY_NONE);
  HKE_begin_change();
  KOT_Graphic_Master *cap = get_HKE_current_subgraphic();
  if (cap && cap->draw_part) cap->draw_part->set_KOT_does_draw(state);
  if (auto *draw = dynamic_cast<HK_Curve_Draw *>(draw_part)) {
    draw->HK_pull_source_data();
    draw->HK_update_view_frame();
  }
  HKE_end_change();
}

void HKE_Caps_Editor::HKE_cap_type_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(cap_type_pub ? cap_type_pub : sender);
  // Item 1 is the end cap; any other index falls back to the start cap, so chosen_cap is always 0
  // or 1.
  chosen_cap = item == 1 ? 1 : 0;
  HKE_update_display_cap_button();
  // The getter now answers for the other end. When its cap differs from the one last shown a new
  // working copy is made; when both ends have none, nothing is rebuilt.
  HKE_show_subgraphic_in_edit_view(1);
  HKE_update_forward_inspector_button();
}

// Called at each init with mode 1. The exchange returns the flag's former value, so one caller
// alone finds it false, even when two threads arrive together; other modes do not touch the flag.
// A caps init sets this flag as well, through the base init.
extern "C" void HKE_subgraphic_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_subgraphic_class_ready.exchange(true)) return;
}

extern "C" void HKE_caps_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_caps_class_ready.exchange(true)) return;
}
