// The root layer view: a page swap fills the view master's root layer with
// the background page's overlays (locked) and then the page's own, makes
// empty visible overlays, loads stored ones through the document once, and
// leaves hidden overlays undrawn.
#include "engine/documents/hk_coordinate_update_layer.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_root_layer_view.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <gtest/gtest.h>

#include <vector>

namespace root_layer_view_test {

// A layer with an edit part whatever run mode made the shared layer record.
HK_Layer *root_view_new_layer() {
  auto *layer = static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  // Tests read edit_part without a null check, so a layer the class record made without one is
  // given one here.
  if (!layer->edit_part) layer->set_KOT_edit_part((new HK_Layer_Edit)->KOT_init_with_master(layer));
  return layer;
}

// A graphic document showing `page`, loading stored overlays as new layers.
class ZQT_Page_Document : public ZQ_Root, public HK_Page_Document_Interface {
 public:
  // The tests switch the shown page through this field: 1 puts the background overlays beneath the
  // page's own, 0 stands for the background page itself.
  uint32_t page = 1;
  HK_Layer_Manager *background = nullptr;
  // Grows in step with loaded_slots, so entry i of both lists describes the same load call.
  std::vector<ZQ_Root *> loaded_links;
  std::vector<uint32_t> loaded_slots;
  uint32_t get_HK_shown_page_number() override { return page; }
  HK_Layer_Manager *get_HK_background_layer_manager() override { return background; }
  ZQ_Root *HK_load_overlay_page_overlay_owner(ZQ_Root *link, uint32_t at_page, uint32_t overlay,
                                              ZQ_Root *) override {
    loaded_links.push_back(link);
    // Packs page and overlay into one number, so page 1, overlay 2 is recorded as 102. The two
    // stay distinguishable while overlay indices are below 100.
    loaded_slots.push_back(at_page * 100 + overlay);
    // Each call hands back a different layer, so a second load into a slot would also show up as a
    // changed pointer.
    return root_view_new_layer();
  }
};

// Wires a view master, two layer managers and the fake document together, ready for a first page
// swap. Members are initialised in declaration order, so saved_mode holds the caller's run mode
// before the constructor body changes it. The document points at the background manager without
// owning it; being declared later, it is released first.
struct Swap_Scene {
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<KOT_User_Facility> facility{
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3))};
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  ZQ_Ref<HK_Layer_Manager> background{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
  ZQ_Ref<HK_Layer_Manager> manager{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
  ZQ_Ref<ZQT_Page_Document> document{static_cast<ZQT_Page_Document *>((new ZQT_Page_Document)->KOF_init())};
  HK_Layer *beneath = nullptr;
  HK_Layer *hidden = nullptr;
  ZQ_Root *link = KOF_new_string("overlay link");

  // Order matters: the master's own layers are made in run mode 0, the overlays in mode 1, and the
  // view is reachable only once the master has its layers. Slot 1 is never touched, so the scene
  // relies on a new manager starting with that slot visible and empty.
  Swap_Scene() {
    Quiet_Log quiet;
    KOT_set_run_mode(0);
    master->KOT_make_layers();
    KOT_set_run_mode(1);  // layers with edit parts
    beneath = root_view_new_layer();
    hidden = root_view_new_layer();
    background->get_HK_overlays()->elements[1] = beneath;
    // Slot 1 visible and empty, slot 2 visible and stored, slot 3 hidden.
    manager->get_HK_overlay_visibility()->elements[2] = 1;
    // A stored link with no layer in the same slot is what makes the swap ask the document for
    // this overlay.
    manager->get_HK_overlay_sources()->elements[2] = link;
    manager->get_HK_overlays()->elements[3] = hidden;
    document->background = background.get();
    view()->set_KOT_document(document.get());
  }
  // The body runs before the members are destroyed, so the run mode is already restored when the
  // scene's objects are released.
  ~Swap_Scene() { KOT_set_run_mode(saved_mode); }
  HK_Root_Layer_View *view() const { return dynamic_cast<HK_Root_Layer_View *>(master->get_KOT_page_swapping_layer()); }
  KOF_Object_Array *shown() const {
    return static_cast<HK_Layer *>(master->get_KOT_root_layer())->get_HK_graphic_list()->get_HK_graphic_array();
  }
  // Reads the slot afresh on each call, so a pointer saved earlier can be compared with it to
  // detect a replaced overlay.
  KOT_Graphic_Master *slot(uint32_t i) const {
    return static_cast<KOT_Graphic_Master *>(manager->get_HK_overlays()->elements[i]);
  }
};

}  // namespace root_layer_view_test

using namespace root_layer_view_test;

TEST(RootLayerView, PageSwapPutsTheBackgroundOverlaysFirstLockedAndLoadsStoredOverlaysOnce) {
  Swap_Scene s;
  ASSERT_NE(s.view(), nullptr);
  // A null old manager means that no page was shown before, so there is no state to hand back.
  s.view()->KOT_update_widgets_for_page_swap_to(nullptr, s.manager.get());

  ASSERT_NE(s.slot(1), nullptr);  // made empty
  ASSERT_NE(s.slot(2), nullptr);  // loaded through the document
  // Exactly one load, 1 * 100 + 2 = 102: slot 1 has no stored link and slot 3 already holds a
  // layer.
  ASSERT_EQ(s.document->loaded_slots, std::vector<uint32_t>{102});
  EXPECT_EQ(s.document->loaded_links, std::vector<ZQ_Root *>{s.link});
  KOF_Object_Array *shown = s.shown();
  // One background overlay plus three of the page's own. The hidden overlay is in the list too;
  // only its drawing is switched off.
  ASSERT_EQ(shown->length, 4u);
  EXPECT_EQ(shown->elements[0], s.beneath);
  EXPECT_EQ(s.beneath->edit_part->get_KOT_is_locked(), 1);
  EXPECT_EQ(s.beneath->edit_part->get_KOT_is_inspectable(), 0);
  // The background overlay takes index 0, so own[i] is expected at shown index i + 1. The last
  // entry is the hidden one, hence i < 2 for drawing below.
  const std::vector<ZQ_Root *> own{s.slot(1), s.slot(2), s.hidden};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown->elements[i + 1], own[i]) << i;
    auto *overlay = static_cast<KOT_Graphic_Master *>(own[i]);
    if (i > 0) {  // the made overlay has an edit part only when its record gives one
      EXPECT_EQ(overlay->edit_part->get_KOT_is_locked(), 0) << i;
      EXPECT_EQ(overlay->edit_part->get_KOT_is_inspectable(), 1) << i;
    }
    EXPECT_EQ(overlay->draw_part->get_KOT_does_draw(), i < 2 ? 1 : 0) << i;
  }
  EXPECT_EQ(s.master->get_KOT_page_layer()->get_KOT_active_layer(), s.slot(1));
  // The made and the loaded overlay name themselves by their index.
  for (uint32_t i : {1u, 2u}) {
    auto *edit = dynamic_cast<HK_Layer_Edit *>(s.slot(i)->edit_part);
    ASSERT_NE(edit, nullptr) << i;
    EXPECT_EQ(edit->get_HK_help_text()->KOF_utf8_value(), "Overlay " + std::to_string(i));
  }

  // Showing the page again on the background page: nothing reloaded, the
  // made overlay stays in its slot, no background beneath.
  KOT_Graphic_Master *made = s.slot(1);
  s.document->page = 0;
  // The same manager is both old and new, so the state saved from the outgoing page is the state
  // the incoming one starts from.
  s.view()->KOT_update_widgets_for_page_swap_to(s.manager.get(), s.manager.get());
  EXPECT_EQ(s.document->loaded_slots.size(), 1u);
  EXPECT_EQ(s.slot(1), made);
  EXPECT_EQ(s.manager->get_KOTN_active_layer(), made);  // the old manager remembered it
  // Four before, less the background overlay, leaves three.
  ASSERT_EQ(s.shown()->length, 3u);
  EXPECT_EQ(s.shown()->elements[0], made);
}

TEST(RootLayerView, HidingAnOverlayStopsItsDrawingWithoutUnloadingIt) {
  Swap_Scene s;
  s.view()->KOT_update_widgets_for_page_swap_to(nullptr, s.manager.get());
  KOT_Graphic_Master *stored = s.slot(2);
  // Changing the flag alone is not relied on to alter drawing; HK_update_overlays is called after
  // each change to apply it.
  s.manager->get_HK_overlay_visibility()->elements[2] = 0;
  s.view()->HK_update_overlays();
  EXPECT_EQ(s.slot(2), stored);
  EXPECT_EQ(stored->draw_part->get_KOT_does_draw(), 0);
  s.manager->get_HK_overlay_visibility()->elements[2] = 1;
  s.view()->HK_update_overlays();
  EXPECT_EQ(stored->draw_part->get_KOT_does_draw(), 1);
  EXPECT_EQ(s.document->loaded_slots.size(), 1u);
}

TEST(RootLayerView, AnActiveIndexPastTheOverlaysClearsTheRootLayersActiveChild) {
  Swap_Scene s;
  auto *root = static_cast<HK_Layer *>(s.master->get_KOT_root_layer());
  // The root layer was made in run mode 0 and may lack an edit part, yet its active child is read
  // from there.
  if (!root->edit_part) root->set_KOT_edit_part((new HK_Layer_Edit)->KOT_init_with_master(root));
  auto *root_edit = static_cast<HK_Layer_Edit *>(root->edit_part);
  s.view()->KOT_update_widgets_for_page_swap_to(nullptr, s.manager.get());
  EXPECT_EQ(root_edit->get_HK_active_layer(), s.slot(1));
  auto *page_layer = static_cast<HK_Page_Layer *>(s.master->get_KOT_page_layer());
  EXPECT_EQ(page_layer->get_HK_active_layer_index(), 1u);

  // The page shown so far keeps the page layer's index and root layer.
  page_layer->set_HK_active_layer_index(3);
  page_layer->set_HK_root_layer(s.slot(2));
  // Differs from the page layer's 3 on purpose: finding 3 after the swap proves that the page
  // layer's index overwrote the manager's own.
  s.manager->set_HK_active_layer_index(40);
  ZQ_Ref<HK_Layer_Manager> other{
      static_cast<HK_Layer_Manager *>((new HK_Layer_Manager)->KOTN_init_with_controls_holder(nullptr))};
  page_layer->set_HK_hover_layer(s.slot(2));
  s.view()->KOT_update_widgets_for_page_swap_to(s.manager.get(), other.get());
  EXPECT_EQ(page_layer->get_HK_hover_layer(), nullptr) << "the page detaches for the swap";
  EXPECT_EQ(s.manager->get_HK_active_layer_index(), 3u);
  EXPECT_EQ(s.manager->get_HK_root_layer(), s.slot(2));
  s.view()->KOT_update_widgets_for_page_swap_to(other.get(), s.manager.get());
  // Set on the view after swapping back, so no later swap can replace it. With 40 past the last
  // overlay, the update must clear the active layer in both the root's edit part and the page
  // layer, not keep the previous one.
  s.view()->set_HK_active_layer_index(40);
  s.view()->HK_update_overlays();
  EXPECT_EQ(root_edit->get_HK_active_layer(), nullptr);
  EXPECT_EQ(s.master->get_KOT_page_layer()->get_KOT_active_layer(), nullptr);
}

TEST(CoordinateUpdateLayer, TheGraphicViewsCoordinateLayerKeepsTheRectanglesItIsGiven) {
  Swap_Scene s;
  auto *layer = dynamic_cast<HK_Coordinate_Update_Layer *>(s.master->get_KOT_coordinate_layer());
  ASSERT_NE(layer, nullptr);
  // Both are 300 by 200, but the page is shifted by (10, 20). Maximum x is 300 against 310 and
  // minimum y is 0 against 20, so exchanged arguments would fail the checks.
  const KOT_Rectangle view{{0, 0}, {300, 200}}, page{{10, 20}, {310, 220}};
  layer->KOT_update_coordinate_mapping_to(view, page);
  EXPECT_EQ(layer->get_KOT_view_rectangle().maximum.x, 300);
  EXPECT_EQ(layer->get_KOT_page_rectangle().minimum.y, 20);
  // Its moves between windows change nothing.
  layer->KOT_layer_will_move_to_window(nullptr);
  layer->KOT_layer_did_move_to_window();
  EXPECT_EQ(layer->get_KOT_page_rectangle().maximum.y, 220);
  EXPECT_TRUE(layer->KOF_responds_to_selector(KOF_selector_from_name("KOT_layer_will_move_to_window:")));
}

// A document of the application: its facility's preferences keep a palette
// resolver.
class ZQT_Holder_Page_Document : public KOT_Controls_Holder, public HK_Page_Document_Interface {
 public:
  uint32_t get_HK_shown_page_number() override { return 1; }
  HK_Layer_Manager *get_HK_background_layer_manager() override { return nullptr; }
};

// Showing a page switches the application's palette resolution on, so that
// the new page's palette colours are resolved.
TEST(RootLayerView, APageSwapSwitchesOnTheApplicationsPaletteResolution) {
  int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  // This setting is static and outlives the facility, so it is put back to null as soon as the
  // facility is initialised.
  KOT_Application_Companion_Interface::set_KOT_implementation_class(HK_Engine_Edit_Companion::KOF_class_record());
  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  KOT_Application_Companion_Interface::set_KOT_implementation_class(nullptr);
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion());
  ASSERT_NE(companion, nullptr);
  auto *preferences = dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object());
  ASSERT_NE(preferences, nullptr);
  KOT_Palette_Resolver *resolver = preferences->get_KOT_palette_resolver();
  ASSERT_NE(resolver, nullptr);
  // Starts switched off, so the 1 read after the swap can only come from a later step.
  resolver->set_KOT_does_resolve_palettes(0);

  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  {
    Quiet_Log quiet;
    master->KOT_make_layers();
  }
  ZQ_Ref<ZQT_Holder_Page_Document> document(new ZQT_Holder_Page_Document);
  document->KOF_init();
  // The link from the document to the resolver: facility, companion, preferences, resolver. It has
  // to be in place before the swap.
  document->user_facility = facility.get();
  auto *view = dynamic_cast<HK_Root_Layer_View *>(master->get_KOT_page_swapping_layer());
  ASSERT_NE(view, nullptr);
  view->set_KOT_document(document.get());
  ZQ_Ref<HK_Layer_Manager> manager{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
  view->KOT_update_widgets_for_page_swap_to(nullptr, manager.get());
  EXPECT_EQ(resolver->get_KOT_does_resolve_palettes(), 1u);
  // The document's reference is declared after the master's and so is dropped first, while the
  // view still exists. Clearing it here keeps the view from holding on to a released document.
  view->set_KOT_document(nullptr);
  KOT_set_run_mode(saved_mode);
}
