/*
 * Keeps the view master's root layer filled with the overlays of the shown page. A page swap first
 * saves the active layer, root layer and index into the old page's manager, then borrows the new
 * manager's three arrays and refills the root layer from them. The refill makes or loads visible
 * overlays that have no object yet, places the background page's overlays before the page's own,
 * and brings the page layer's active layer into line with the active index. An overlay made here
 * goes straight into the manager's array, so the next refill finds it there.
 */
#include "engine/documents/hk_root_layer_view.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>
#include <string>

namespace {

std::once_flag root_layer_view_once;

// The overlay's edit state as a member of the shown page (own) or of the
// background page beneath it.
void root_layer_view_mark(KOT_Graphic_Master *overlay, uint8_t own) {
  // The state sits on the overlay itself, which the background page and the other pages share, so
  // a refill has to write it both ways: own 1 gives inspectable 1 and locked 0, own 0 the reverse.
  if (!overlay || !overlay->edit_part) return;
  overlay->edit_part->set_KOT_is_inspectable(own);
  overlay->edit_part->set_KOT_is_locked(own ? 0 : 1);
}

// Nil stands for a missing array, an index past the end, an empty slot and an element of another
// class alike, so callers need one test. With length 3, index 2 is read and index 3 gives nil.
KOT_Graphic_Master *root_layer_view_slot(KOF_Object_Array *array, uint32_t index) {
  return array && index < array->length ? dynamic_cast<KOT_Graphic_Master *>(array->elements[index]) : nullptr;
}

// The registered name of the background page's page-number text.
KOF_Widestring *root_layer_view_page_number_name() {
  static KOF_Widestring *name = [] {
    static const char text[] = "KOW_page_number_text";
    // The size of the array counts the closing zero, which is no part of the name: 21 bytes make a
    // length of 20.
    return (new KOF_Widestring)->KOF_init_with_characters_length(text, sizeof text - 1);
  }();
  return name;
}

// The document folder's current page number as the text of the page-number
// graphic in overlay 1 of the background page, when there is one that
// takes text.
void root_layer_view_write_page_number(HK_Layer_Manager *background, ZQ_Root *document) {
  auto *owner = dynamic_cast<KOT_Link_Owner *>(document);
  KOT_Document_Folder *folder = owner ? owner->get_KOTN_document_folder() : nullptr;
  KOT_Graphic_Master *overlay = background ? root_layer_view_slot(background->get_HK_overlays(), 1) : nullptr;
  // Nothing is written unless the document has a folder and the background page's overlay 1 exists
  // with a name part, through which the text graphic is looked up.
  if (!folder || !overlay || !overlay->name_part) return;
  auto *label = dynamic_cast<KOT_Graphic_Master *>(overlay->name_part->HK_graphic_named(root_layer_view_page_number_name()));
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) return;
  const std::string digits = std::to_string(folder->get_KOT_page_number());
  // Page 12 becomes the two characters "12", without padding. The draw part is told to pull
  // afterwards, once the source has the new text.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_with_characters_length(digits.data(), uint32_t(digits.size())));
  source->HK_set_text(text.get());
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

}  // namespace

extern "C" void HK_root_layer_view_class_setup(int32_t mode) {
  // Modes other than 1 do nothing. The once flag lets repeated or concurrent calls build the class
  // record and the name a single time.
  if (mode == 1)
    std::call_once(root_layer_view_once, [] {
      HK_Root_Layer_View::KOF_class_record();
      root_layer_view_page_number_name();
    });
}

// ---- The graphic document's operations until its class takes them on ----

uint32_t HK_Page_Document_Interface::get_HK_user_facility_kind() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return facility ? facility->get_KOF_kind() : uint32_t(KOT_FACILITY_LOCAL);
}

uint32_t HK_Page_Document_Interface::get_HK_shown_page_number() {
  // The interface has no ZQ_Root base, so the object to report is found by a cast across to the
  // implementing class. The 0 answered afterwards is also the background page's number.
  hk_parts::need_to_overload(ZQ_SEL("get_HK_shown_page_number"), dynamic_cast<ZQ_Root *>(this),
                             "Need to answer the shown page number.");
  return 0;
}

HK_Layer_Manager *HK_Page_Document_Interface::get_HK_background_layer_manager() {
  hk_parts::need_to_overload(ZQ_SEL("get_HK_background_layer_manager"), dynamic_cast<ZQ_Root *>(this),
                             "Need to answer the background page's layer manager.");
  return nullptr;
}

ZQ_Root *HK_Page_Document_Interface::HK_load_overlay_page_overlay_owner(ZQ_Root *, uint32_t, uint32_t, ZQ_Root *) {
  hk_parts::need_to_overload(ZQ_SEL("HK_load_overlay:page:overlay:owner:"), dynamic_cast<ZQ_Root *>(this),
                             "Need to load the overlay from its link.");
  return nullptr;
}

// ---- The layer ----

ZQ_DEFINE_CLASS(HK_Root_Layer_View, KOT_Page_Swapping_Layer, {}, {})

HK_Root_Layer_View *HK_Root_Layer_View::KOT_init_with_view_master(ZQ_Root *master) {
  if (!KOT_Page_Swapping_Layer::KOT_init_with_view_master(master)) return nullptr;
  overlays = nullptr;
  overlay_visibility = nullptr;
  overlay_sources = nullptr;
  return this;
}

void HK_Root_Layer_View::KOT_resize_view_from_to(KOT_Rectangle from, KOT_Rectangle to) {
  // The base sets the coordinate layer and hands the resize to a delegate.
  KOT_Page_Swapping_Layer::KOT_resize_view_from_to(from, to);
  // With a delegate set, the base call above has already passed the resize on; going on to the
  // container would resize the graphics a second time.
  if (get_KOT_widgets_follow_view() != 1 || resize_delegate) return;
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  if (!root || !root->container_part) return;
  root->container_part->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
}

// Works in three passes: slots from 1 up are hidden, shown, made or loaded; the root layer's list
// is emptied and refilled; the active layer is settled. The arrays and the active index must be
// set beforehand. With nil arrays the count is 0 and the page adds no overlays of its own.
void HK_Root_Layer_View::HK_update_overlays() {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  if (!master) return;
  auto *page_document = dynamic_cast<HK_Page_Document_Interface *>(document);
  // A document without the interface counts as page 0, so no background overlays are added for it.
  const uint32_t page = page_document ? page_document->get_HK_shown_page_number() : 0;
  auto *root = dynamic_cast<HK_Layer *>(master->get_KOT_root_layer());
  if (!root) {
    KOF_console_printf("Root layer did not exist when it should have.\n");
    // The layers are made once on demand, and the second lookup decides whether the refill can go
    // on.
    master->KOT_make_layers();
    root = dynamic_cast<HK_Layer *>(master->get_KOT_root_layer());
    if (!root) return;
  }
  HK_Coordinate_Mapping *mapping = static_cast<HK_Graphic_Draw *>(root->draw_part)->coordinate_mapping;
  const uint32_t count = overlays ? overlays->length : 0;
  // Slot 0 is left out here, so it is never made, loaded or given a draw flag; an object already
  // in it still enters the list below, where the loop starts at 0.
  for (uint32_t i = 1; i < count; ++i) {
    // A missing flag array, or one shorter than the overlays, reads as hidden, and so does a flag
    // value other than 1.
    const uint32_t visible = overlay_visibility && i < overlay_visibility->length ? overlay_visibility->elements[i] : 0;
    KOT_Graphic_Master *overlay = root_layer_view_slot(overlays, i);
    if (visible != 1) {
      // A hidden overlay keeps its slot and its place in the list and merely stops drawing. One
      // without an object stays unmade until its flag becomes 1.
      if (overlay && overlay->draw_part) overlay->draw_part->set_KOT_does_draw(0);
      continue;
    }
    if (!overlay) {
      ZQ_Root *source = overlay_sources && i < overlay_sources->length ? overlay_sources->elements[i] : nullptr;
      ZQ_Root *made = nullptr;
      // A stored link is loaded through the document, and an empty layer is made only where there
      // is no link. A link without a document to load it yields nothing, so stored content is not
      // replaced by an empty layer.
      if (source && page_document) {
        made = page_document->HK_load_overlay_page_overlay_owner(source, page, i, this);
      } else if (!source) {
        made = HK_Layer::HK_class_information()->HK_new_graphic_with_parent(root);
        if (auto *layer = dynamic_cast<KOT_Graphic_Master *>(made)) {
          // Its owner's coordinate mapping, unit scale and graph magnifier.
          ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
          index->HK_adopt_owner_mapping();
          // Where adoption leaves the layer without a mapping, it shares the root layer's.
          if (auto *draw = static_cast<HK_Graphic_Draw *>(layer->draw_part); draw && !draw->coordinate_mapping)
            draw->coordinate_mapping = mapping;
        }
      }
      overlay = dynamic_cast<KOT_Graphic_Master *>(made);
      if (!overlay) {
        // An object of another class came back: its reference is given up because no slot will
        // hold it, and the next refill tries again.
        if (made) made->KOF_release();
        continue;
      }
      if (overlay->bounds_part) overlay->bounds_part->set_KOT_image_cache_state(2);
      // The overlay names itself by its index in its edit part's help text.
      if (auto *edit = dynamic_cast<HK_Layer_Edit *>(overlay->edit_part); edit && edit->get_HK_help_text())
        edit->get_HK_help_text()->KOF_set_from_utf8("Overlay " + std::to_string(i));
      overlays->elements[i] = overlay;  // the array holds the new reference
    }
    // Reached by overlays hidden earlier as well as new ones, so this undoes the 0 set when the
    // flag was off.
    if (overlay->draw_part) overlay->draw_part->set_KOT_does_draw(1);
  }

  // The root layer's list holds one reference of its own to each overlay.
  HK_Graphic_List *list = root->get_HK_graphic_list();
  // Without emptying the list first, a second refill would list the same overlays twice. The
  // overlays survive it because the arrays keep references of their own.
  list->HK_release_all_graphics();
  // On page 0 the background's overlays are the page's own, and adding them here as well would
  // list them twice.
  HK_Layer_Manager *background = page && page_document ? page_document->get_HK_background_layer_manager() : nullptr;
  if (KOF_Object_Array *beneath = background ? background->get_HK_overlays() : nullptr) {
    for (uint32_t i = 0; i < beneath->length; ++i)
      if (KOT_Graphic_Master *overlay = root_layer_view_slot(beneath, i)) {
        root_layer_view_mark(overlay, 0);
        overlay->KOF_retain();
        list->HK_add_graphic(overlay);
      }
  }
  for (uint32_t i = 0; i < count; ++i)
    if (KOT_Graphic_Master *overlay = root_layer_view_slot(overlays, i)) {
      // Lifts the lock that an earlier refill for another page may have put on the background's
      // overlays.
      root_layer_view_mark(overlay, 1);
      overlay->KOF_retain();
      list->HK_add_graphic(overlay);
    }

  // The overlay at the active index becomes the root layer's active child;
  // the deepest active layer under it becomes the page layer's root layer.
  KOT_Graphic_Master *active = root_layer_view_slot(overlays, active_layer_index);
  KOT_Page_Layer *page_layer = master->get_KOT_page_layer();
  // When the page layer already has this overlay active, its root layer and index stand, including
  // those a page swap has just restored. An active index outside the array gives nil, and that nil
  // is passed on as the active layer if another was set.
  if (page_layer && page_layer->get_KOT_active_layer() != active) {
    if (auto *root_edit = dynamic_cast<HK_Layer_Edit *>(root->edit_part)) root_edit->set_HK_active_child_layer(active);
    if (auto *hk_page = dynamic_cast<HK_Page_Layer *>(page_layer)) {
      ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
      // The search starts at the root, so the root's active child has to be set before it. With
      // nothing deeper found, the overlay itself serves.
      KOT_Graphic_Master *deepest = index->get_HK_innermost_active_graphic();
      hk_page->set_HK_root_layer(deepest ? deepest : active);
      hk_page->set_HK_active_layer_index(active_layer_index);
    }
    page_layer->set_KOT_active_layer_only(active);
  }
  root->HK_rebuild_part_lists_recompute(1);
}

void HK_Root_Layer_View::KOT_update_widgets_for_page_swap_to(ZQ_Root *from, ZQ_Root *to) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  auto *hk_page = dynamic_cast<HK_Page_Layer *>(page_layer);
  auto *old_manager = dynamic_cast<HK_Layer_Manager *>(from);
  if (old_manager) {
    // The page shown so far keeps its active layer, root layer and index.
    if (page_layer) page_layer->KOT_dismiss_selectors();
    old_manager->set_KOT_saved_active_layer(page_layer ? page_layer->get_KOT_active_layer() : nullptr);
    if (hk_page) old_manager->set_HK_root_layer(hk_page->get_HK_root_layer());
    // Without an HK_Page_Layer to ask, the view's own index is the one saved.
    old_manager->set_HK_active_layer_index(hk_page ? hk_page->get_HK_active_layer_index() : active_layer_index);
    // Detaching follows the three saves, so the manager keeps the state from before the page layer
    // lets go of the page.
    if (page_layer) page_layer->KOT_page_will_detach(KOT_SHUT_DOWN_CLOSE);
  }
  auto *manager = dynamic_cast<HK_Layer_Manager *>(to);
  if (!manager) return;
  // Restored before the refill, which compares this layer with the overlay at the active index and
  // leaves the restored root layer alone when they match.
  if (page_layer) page_layer->set_KOT_active_layer_only(manager->get_KOT_saved_active_layer());
  if (hk_page) {
    hk_page->set_HK_root_layer(dynamic_cast<KOT_Graphic_Master *>(manager->get_HK_root_layer()));
    hk_page->set_HK_active_layer_index(manager->get_HK_active_layer_index());
  }
  active_layer_index = manager->get_HK_active_layer_index();
  overlay_visibility = manager->get_HK_overlay_visibility();
  overlay_sources = manager->get_HK_overlay_sources();
  overlays = manager->get_HK_overlays();
  // Reads the index and the three arrays assigned just above, so it cannot run before them.
  HK_update_overlays();
  // At the first showing there is no old manager, and the page-number text is left as it stands.
  if (old_manager && document) {
    auto *page_document = dynamic_cast<HK_Page_Document_Interface *>(document);
    root_layer_view_write_page_number(page_document ? page_document->get_HK_background_layer_manager() : nullptr,
                                      document);
  }
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  if (root && root->draw_part) root->draw_part->HK_pull_source_data();
  // The new page's palette colours are resolved with the application's
  // palette resolver, where it keeps one.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_User_Facility *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  // The facility of the document's own holder comes first, the shared one is the fallback. A gap
  // anywhere in the chain below leaves the resolver nil and the palettes untouched.
  if (!facility) facility = KOT_User_Facility::get_KOT_shared_user_facility();
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion()) : nullptr;
  auto *preferences =
      companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
  if (KOT_Palette_Resolver *resolver = preferences ? preferences->get_KOT_palette_resolver() : nullptr) {
    // Switched on before the edit call hands the resolver to the root layer's edit part.
    resolver->set_KOT_does_resolve_palettes(1);
    if (root && root->edit_part) root->edit_part->HK_did_edit(resolver);
  }
}
