// Qualifiers and control behaviours driven through a layer's edit part
// with headless-kit event records: a listing graphic's trap qualifier, a
// draggable graphic's trap qualifier and the owner's public object that
// takes the slot back.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "engine/controls/hk_value_panels.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <vector>

namespace controls_test {

// A public object: of a graphic (it names its master and counts the hit
// bookkeeping) or of the layer (it notes the events it is asked about).
class ZQT_Public : public HK_Event_Qualifier_Interface, public HK_Public_Graphic_Interface {
  ZQ_DECLARE_CLASS(ZQT_Public)
 public:
  // A plain pointer that this class neither retains nor releases. Whoever sets it must keep the
  // graphic alive for as long as a qualifier may ask for it through this object.
  KOT_Graphic_Master *master = nullptr;
  // The two counts are kept apart so that a test can compare them and see whether the calls came
  // in pairs.
  int resets = 0, retrieves = 0;
  // The kinds in the order they were asked about. The did-handle call below adds nothing here, so
  // an entry stands for a question put before handling, not for a finished event.
  std::vector<uint32_t> kinds;
  KOT_Graphic_Master *get_KOT_graphic_master() override { return master; }
  // A counted reference, unlike master: a control attached to this object lives at least until the
  // reference is replaced or cleared, which the scene's destructor does.
  ZQ_Ref<ZQ_Root> behaviour;
  ZQ_Root *get_HK_control_behavior() override { return behaviour.get(); }
  void set_HK_control_behavior(ZQ_Root *b) override { behaviour = ZQ_Ref<ZQ_Root>::retaining(b); }
  void resetHitParameters() override { ++resets; }
  void retrieveHitParameters() override { ++retrieves; }
  // The answer 1 lets the layer carry on with the event, while 0 would claim it. This object
  // therefore watches without changing what the layer does.
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    kinds.push_back(kind);
    return 1;
  }
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
};
ZQ_DEFINE_CLASS(ZQT_Public, HK_Event_Qualifier_Interface, {}, {})

// A listing arranger that counts the clicks that would open the enter-data
// panel.
class ZQT_Listing : public HK_Data_Listing {
  ZQ_DECLARE_CLASS(ZQT_Listing)
 public:
  int clicks = 0;
  // Does not call the base method, so a click is counted and no entry panel is opened.
  void HK_begin_value_entry_for_event(KOT_Event_Record *) override { ++clicks; }
};
ZQ_DEFINE_CLASS(ZQT_Listing, HK_Data_Listing, {}, {})

// A root layer in a view with a document, one rectangle at (0,0)-(40,40)
// carrying a listing, the graphic's and the layer's public objects.
struct Control_Scene {
  // Members are built in the order they are declared and released in reverse. The view has to
  // stand above the page, whose initialiser takes it, and the layer is released before the
  // document, page, view and mapping it was wired to.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Layer> layer;
  ZQ_Ref<ZQT_Public> layer_public{static_cast<ZQT_Public *>((new ZQT_Public)->KOF_init())};
  ZQ_Ref<ZQT_Public> graphic_public{static_cast<ZQT_Public *>((new ZQT_Public)->KOF_init())};
  // Kept as a plain pointer and not released by the scene, because set_KOT_arranger in the
  // constructor hands it to the graphic's source part. It may be read only while the graphic still
  // holds it.
  ZQT_Listing *listing = static_cast<ZQT_Listing *>((new ZQT_Listing)->KOF_init());  // the source's
  KOT_Graphic_Master *graphic = nullptr;

  // Wires the page and document first, then the layer, then the graphic inside the layer, and the
  // public objects last, since these need the finished graphic and layer as their masters.
  Control_Scene() {
    // Data and view rectangles are equal, which gives a scale of one: the event point (10, 10) can
    // be read directly against the rectangle's 0 to 40 range. The maps are updated once both
    // rectangles are in place.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    // The view gets a bare pointer to the page, which the destructor has to clear again.
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    layer.reset(zqt_new_layer());
    // Making the layer leaves the run mode at 0. Mode 1 is set before the rectangle is created,
    // because graphics built in another mode may come without an edit part.
    KOT_set_run_mode(1);
    if (!dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) {
      // Reached when the layer has no edit part or one of another class. The events in these tests
      // go through HK_Layer_Edit methods, so one is put in by hand.
      auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
      // The flag marks the part as belonging to its master. The next line reads the same flag on
      // the old part: one that is owned is released, one that is not is left to its holder.
      made->is_owned = 1;
      if (layer->edit_part && layer->edit_part->is_owned) layer->edit_part->KOF_release();
      layer->set_KOT_edit_part(made);
    }
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    layer_draw->HK_add_subcoordinate(mapping.get());
    // Picks the mapping just added by taking the last index, whatever number of subcoordinates the
    // layer came with. With one already there the length is 2 and the index chosen is 1.
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    edit()->HK_ensure_edit_helpers();
    edit()->set_HK_interaction_mode(HK_INTERACTION_EDITING);
    graphic = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    graphic->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(graphic->draw_part);
    // The same mapping object as the layer's current subcoordinate, so the graphic and the layer
    // agree on where a point lies.
    draw->coordinate_mapping = mapping.get();
    draw->attributes->fill_mode = HK_FILL_WINDING;
    // The edit part may be missing here, so it is checked before its flag is written.
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    // The frame is written to the source part and then pulled into the draw part. Pulled the other
    // way round, the draw part would miss the new frame.
    graphic->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {40, 40}});
    draw->HK_pull_source_data();
    graphic->source_part->set_KOT_arranger(listing);
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    // The graphic is registered before the part lists are rebuilt, so that the rebuilt lists take
    // it in.
    index->HK_register_graphic(graphic);
    index->HK_rebuild_part_lists();
    graphic_public->master = graphic;
    layer_public->master = layer.get();
    // The script part owns what it holds: it is given a reference of its own.
    if (layer->script_part) layer->script_part->set_KOT_public_object(ZQ_Ref<ZQT_Public>(layer_public).take());
  }
  // Runs while the members are still alive, and cuts the links that outlast a test body: the
  // qualifier slot, the retained behaviour and the view's page pointer.
  ~Control_Scene() {
    edit()->set_HK_event_qualifier(nullptr);
    graphic_public->behaviour.reset(nullptr);
    // The page is declared after the view and so is released before it. Without this line the view
    // would hold a pointer to a released page for a moment.
    view->page_layer = nullptr;
  }
  // An unchecked cast, sound because the constructor has replaced an edit part of another class. A
  // test that swaps the edit part must keep to HK_Layer_Edit.
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // The default point (10, 10) lies inside the rectangle, so an event made without a point is over
  // the graphic. Tests that need empty layer pass (200, 200). The caller owns the record returned.
  ZQ_Ref<KOT_Event_Record> event(uint32_t type, double x = 10, double y = 10, uint32_t flags = 0) const {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = 1;
    return e;
  }
  // Sends an event of the kind through the layer's edit part.
  void send(uint32_t kind, KOT_Event_Record *e) {
    // Events enter by the layer's own handlers and not by the qualifier's, so a test using this
    // also covers whether the layer asks its qualifier at all. Tests of the bare answer call the
    // qualifier directly.
    HK_Layer_Edit *edit_part = edit();
    switch (kind) {
      case HK_QUALIFIER_MOUSE_DOWN: edit_part->KOT_window_mouse_down_using_record(e); break;
      case HK_QUALIFIER_MOUSE_MOVED: edit_part->KOT_window_mouse_moved_using_record(e); break;
      case HK_QUALIFIER_MOUSE_DRAGGED: edit_part->KOT_window_mouse_dragged_using_record(e); break;
      case HK_QUALIFIER_MOUSE_ENTERED: edit_part->KOT_window_mouse_entered_using_record(e); break;
      case HK_QUALIFIER_MOUSE_EXITED: edit_part->KOT_window_mouse_exited_using_record(e); break;
      case HK_QUALIFIER_MOUSE_UP: edit_part->KOT_window_mouse_up_using_record(e); break;
      case HK_QUALIFIER_SCROLL_WHEEL: edit_part->KOT_window_scroll_wheel_using_record(e); break;
      // The read-out has no window event of its own. It is requested through the describe call,
      // with no first argument.
      case HK_QUALIFIER_POINTER_READOUT: edit_part->HK_describe_pointer_for_event(nullptr, e); break;
      case HK_QUALIFIER_KEY_EQUIVALENT: edit_part->KOT_window_perform_key_equivalent_using_record(e); break;
      case HK_QUALIFIER_FLAGS_CHANGED: edit_part->KOT_window_flags_changed_using_record(e); break;
      case HK_QUALIFIER_KEY_DOWN: edit_part->KOT_window_key_down_using_record(e); break;
      case HK_QUALIFIER_KEY_UP: edit_part->KOT_window_key_up_using_record(e); break;
      // FAIL returns from the function it stands in and so needs one that returns void. A kind
      // added to a test without a case here fails loudly instead of sending nothing.
      default: FAIL() << "no sender for kind " << kind;
    }
  }
  // Gives the record type to go with a kind. Kinds without a case, such as entered, scroll wheel
  // or flags changed, get a mouse-moved record; that is enough because send picks the handler by
  // kind. Key-down and key-up also land in the default, so the button tests build their own key
  // records.
  uint32_t type_of(uint32_t kind) const {
    switch (kind) {
      case HK_QUALIFIER_MOUSE_DOWN: return KOT_EVENT_LEFT_MOUSE_DOWN;
      case HK_QUALIFIER_MOUSE_DRAGGED: return KOT_EVENT_LEFT_MOUSE_DRAGGED;
      case HK_QUALIFIER_MOUSE_UP: return KOT_EVENT_LEFT_MOUSE_UP;
      case HK_QUALIFIER_KEY_EQUIVALENT: return KOT_EVENT_KEY_DOWN;
      default: return KOT_EVENT_MOUSE_MOVED;
    }
  }
  ZQ_Ref<HK_Trap_Qualifier> trap() {
    // Creating the qualifier binds it to the graphic and the layer; a separate install puts it
    // into the layer's event slot. Code that needs an uninstalled one must not use this helper.
    ZQ_Ref<HK_Trap_Qualifier> q((new HK_Trap_Qualifier)->HK_init_with_public_graphic(graphic_public.get()));
    q->HK_install_in_edit_part();
    return q;
  }
};

// The qualifier is given the public object alone. It reaches the rectangle through that object's
// master, and the layer as the owner of the rectangle.
TEST(TrapQualifier, BindsToThePublicObjectsGraphicAndItsLayer) {
  Control_Scene s;
  ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
  EXPECT_EQ(q->get_HK_control_graphic(), s.graphic);
  EXPECT_EQ(q->get_HK_owner_graphic(), static_cast<KOT_Graphic_Master *>(s.layer.get()));
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), q.get());
  EXPECT_EQ(q->get_HK_redisplay_mode(), 2u);
}

TEST(TrapQualifier, DisabledLetsTheLayerHandleAndChangesNothing) {
  Control_Scene s;
  ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
  q->set_HK_qualifier_enabled(0);
  ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_LEFT_MOUSE_DOWN);
  // Asked directly first. The answer 1 leaves the event to the layer, and the checks below show
  // that neither the qualifier's notes, the event nor the hit bookkeeping were touched.
  EXPECT_EQ(q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, s.edit(), e.get()), 1);
  EXPECT_EQ(q->get_HK_event_kind(), 0u);
  EXPECT_EQ(q->get_HK_command_number(), 0u);
  EXPECT_EQ(e->is_handled, 0u);
  EXPECT_EQ(s.graphic_public->resets, 0);
  // Through the layer: the press selects the rectangle as it would without
  // the qualifier.
  s.send(HK_QUALIFIER_MOUSE_DOWN, e.get());
  // The same record is now sent through the layer. It was still unhandled after the direct call,
  // so the press runs its normal course and focuses the rectangle.
  EXPECT_EQ(s.edit()->get_HK_focused_graphic(), s.graphic);
  EXPECT_EQ(q->get_HK_event_kind(), 0u);
}

TEST(TrapQualifier, EnabledTakesEveryKindItIsAskedAbout) {
  for (uint32_t kind : {HK_QUALIFIER_MOUSE_ENTERED, HK_QUALIFIER_SCROLL_WHEEL, HK_QUALIFIER_POINTER_READOUT,
                        HK_QUALIFIER_KEY_EQUIVALENT, HK_QUALIFIER_FLAGS_CHANGED}) {
    SCOPED_TRACE(kind);
    // A new scene for each kind, so that the public object's list starts empty and a slot given up
    // by one kind cannot affect the next.
    Control_Scene s;
    ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
    ZQ_Ref<KOT_Event_Record> e = s.event(s.type_of(kind));
    EXPECT_EQ(q->HK_handle_event_edit_event(kind, s.edit(), e.get()), 0);
    EXPECT_EQ(q->get_HK_event_kind(), kind);
    // Clears the note left by the direct call. If the layer did not ask the qualifier, the kind
    // would stay 0 and the next check would fail.
    q->set_HK_event_kind(0);
    s.send(kind, e.get());
    // The layer asked, and the answer kept the owner's public object out.
    EXPECT_EQ(q->get_HK_event_kind(), kind);
    EXPECT_TRUE(s.layer_public->kinds.empty());
    // Claiming an event by answering 0 and marking its record as handled are separate things:
    // these kinds are claimed, yet the record stays unmarked.
    EXPECT_EQ(e->is_handled, 0u);
  }
}

TEST(TrapQualifier, CommandsAreNotedAndRefused) {
  Control_Scene s;
  ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
  // The temporary record lives to the end of the whole expression, so it outlasts the call to
  // send. A pointer to it kept beyond this statement would not be valid.
  s.send(HK_QUALIFIER_MOUSE_UP, s.event(KOT_EVENT_LEFT_MOUSE_UP).get());
  EXPECT_EQ(q->get_HK_event_kind(), 6u);
  EXPECT_EQ(q->get_HK_command_number(), 0u);
  EXPECT_EQ(q->HK_validate_command_edit_number(HK_COMMAND_GROUP_LAYER, s.edit(), HK_LAYER_COMMAND_ORDER_FRONT), 0);
  // The field that holds the event kind also takes the command group: the layer group reads back
  // as 122 here, after the mouse-up had left 6. The command number goes to its own field, 10 for
  // order-front.
  EXPECT_EQ(q->get_HK_event_kind(), 122u);
  EXPECT_EQ(q->get_HK_command_number(), 10u);
  // Number 2 gives the slot back before the NO.
  EXPECT_EQ(q->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_PAGE, s.edit(), 4), 0);
  // Number 4 is refused just like number 2, but leaves the slot alone. This shows that giving it
  // back belongs to number 2 and not to refusing as such.
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), q.get());
  EXPECT_EQ(q->HK_should_perform_command_edit_number(HK_COMMAND_GROUP_PAGE, s.edit(), 2), 0);
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
  // Leaving the slot also drops the cursor set the qualifier had been using.
  EXPECT_EQ(q->get_HK_cursor_set(), nullptr);
}

// A release counts as a click if no drag came since the press. In the third case the first release
// follows a drag and adds nothing, but it clears the drag flag, so the second press and release
// add 1.
TEST(TrapQualifier, AClickWithoutADragEditsTheListing) {
  struct Case {
    std::vector<uint32_t> kinds;
    int clicks;
  };
  const Case cases[] = {
      {{HK_QUALIFIER_MOUSE_DOWN, HK_QUALIFIER_MOUSE_DRAGGED, HK_QUALIFIER_MOUSE_UP}, 0},
      {{HK_QUALIFIER_MOUSE_DOWN, HK_QUALIFIER_MOUSE_UP}, 1},
      {{HK_QUALIFIER_MOUSE_DOWN, HK_QUALIFIER_MOUSE_DRAGGED, HK_QUALIFIER_MOUSE_UP, HK_QUALIFIER_MOUSE_DOWN,
        HK_QUALIFIER_MOUSE_UP},
       1},
  };
  for (const Case &c : cases) {
    Control_Scene s;
    ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
    for (uint32_t kind : c.kinds) {
      ZQ_Ref<KOT_Event_Record> e = s.event(s.type_of(kind));
      s.send(kind, e.get());
      // Presses, drags and releases are marked as handled, unlike the kinds in the test that
      // claims events without marking them.
      EXPECT_EQ(e->is_handled, 1u) << kind;
    }
    EXPECT_EQ(s.listing->clicks, c.clicks);
    // If the flag survived the release, the next plain click would be taken for a drag and the
    // listing would not open.
    EXPECT_EQ(q->get_HK_was_dragged(), 0);
    // The hit parameters were refreshed around each press and release.
    EXPECT_EQ(s.graphic_public->resets, s.graphic_public->retrieves);
    // The equality above would also hold for 0 and 0. This makes sure the bookkeeping ran.
    EXPECT_GT(s.graphic_public->resets, 0);
  }
}

TEST(TrapQualifier, LeavingTheGraphicGivesTheSlotBackAndForwardsTheExit) {
  Control_Scene s;
  ZQ_Ref<HK_Trap_Qualifier> q = s.trap();
  // Over the graphic it stays.
  s.send(HK_QUALIFIER_MOUSE_MOVED, s.event(KOT_EVENT_MOUSE_MOVED, 10, 10).get());
  // The move at (10, 10) falls inside the 40 by 40 rectangle, the next one at (200, 200) well
  // outside it, and that alone decides whether the slot is kept.
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), q.get());
  // Over empty layer it hands the slot back.
  s.send(HK_QUALIFIER_MOUSE_MOVED, s.event(KOT_EVENT_MOUSE_MOVED, 200, 200).get());
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
  // A view's deactivation and activation forget and restore the cursor set.
  q->HK_install_in_edit_part();
  // The view kinds come without an event record, so the qualifier has to cope with null here.
  q->HK_handle_event_edit_event(HK_QUALIFIER_VIEW_DEACTIVATED, s.edit(), nullptr);
  EXPECT_EQ(q->get_HK_cursor_set(), nullptr);
  // An exit goes to the layer's public object after the release.
  ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_MOUSE_MOVED);
  s.send(HK_QUALIFIER_MOUSE_EXITED, e.get());
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
  // (The pointer message refresh of the release asks it for the read-out
  // first.)
  EXPECT_EQ(s.layer_public->kinds, (std::vector<uint32_t>{HK_QUALIFIER_POINTER_READOUT, HK_QUALIFIER_MOUSE_EXITED}));
  // The exit ends up marked as handled although it was also passed on to the layer's public
  // object.
  EXPECT_EQ(e->is_handled, 1u);
}

TEST(GraphicTrapQualifier, LetsTheLayerGoOnAndAllowsEveryCommand) {
  Control_Scene s;
  ZQ_Ref<HK_Graphic_Trap_Qualifier> q(
      (new HK_Graphic_Trap_Qualifier)->HK_init_with_public_graphic(s.graphic_public.get()));
  q->set_HK_qualifier_enabled(0);  // not looked at
  q->HK_install_in_edit_part();
  ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_LEFT_MOUSE_DOWN);
  // Answers 1 where the plain trap qualifier would claim the press, but still marks the record as
  // handled.
  EXPECT_EQ(q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, s.edit(), e.get()), 1);
  EXPECT_EQ(e->is_handled, 1u);
  // Three groups with three numbers each. Number 2 is among them, and the slot check after the
  // loops shows that allowing it does not give the slot back.
  for (uint32_t group : {6u, 122u, 7u})
    for (uint32_t number : {1u, 2u, 10000u}) {
      EXPECT_EQ(q->HK_validate_command_edit_number(group, s.edit(), number), 1);
      EXPECT_EQ(q->HK_should_perform_command_edit_number(group, s.edit(), number), 1);
    }
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), q.get());
  // The graph-level pair reports and lets the graph go on.
  Console_Reports reports;
  // The answer is again 1, with exactly one report. The report counter is created just before, so
  // it covers this call alone.
  EXPECT_EQ(q->HK_handle_graph_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, s.edit(), e.get()), 1);
  EXPECT_EQ(reports.count(), 1u);
  // A nil mouse-moved event resets: the slot goes back to the layer.
  q->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, s.edit(), nullptr);
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
}

TEST(LayerCommands, RunOnlyWhenTheQualifierLetsThem) {
  Control_Scene s;
  ZQ_Ref<HK_Graphic_Trap_Qualifier> allowing(
      (new HK_Graphic_Trap_Qualifier)->HK_init_with_public_graphic(s.graphic_public.get()));
  // Runs select-all by its key and returns how many graphics are then selected: 1 when the command
  // ran on the single rectangle, 0 when the qualifier refused it.
  auto select_all = [&](ZQ_Root *qualifier) {
    // Without clearing first, the selection left by the previous call would still count as 1 and
    // hide a refusal.
    s.edit()->HK_deselect_all();
    s.edit()->set_HK_event_qualifier(qualifier);
    ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_KEY_DOWN);
    ZQ_Ref<KOF_Widestring> key((new KOF_Widestring)->KOF_init_from_utf8("a"));
    e->set_KOT_characters(key.get());
    s.edit()->KOT_window_perform_key_equivalent_using_record(e.get());
    return s.edit()->get_HK_graphic_list()->get_HK_graphic_count();
  };
  // An empty slot means that nobody objects, so the command runs.
  EXPECT_EQ(select_all(nullptr), 1u);
  EXPECT_EQ(select_all(allowing.get()), 1u);
  // The layer's public object double leaves should-perform to the base,
  // which reports and refuses.
  Console_Reports reports;
  EXPECT_EQ(select_all(s.layer_public.get()), 0u);
  EXPECT_EQ(reports.count(), 1u);
  // The public object from the last call is still in the slot, so validation refuses select-all as
  // well. A menu state and the command itself thus agree.
  EXPECT_EQ(s.edit()->HK_validate_layer_command(HK_LAYER_COMMAND_SELECT_ALL), 0);
}

// The search compares addresses, not the integers, which are all 0. For the duplicate it gives the
// first place, 0 and not 2. A pointer not in the list gives the length, 3; by the same rule an
// empty null list gives 0, so a caller must compare the result with the length before using it.
TEST(Qualifiers, IndexOfPointer) {
  int a = 0, b = 0, c = 0;
  const void *list[] = {&a, &b, &a};
  EXPECT_EQ(HK_index_of_pointer(&a, list, 3), 0u);
  EXPECT_EQ(HK_index_of_pointer(&b, list, 3), 1u);
  EXPECT_EQ(HK_index_of_pointer(&c, list, 3), 3u);
  EXPECT_EQ(HK_index_of_pointer(&a, nullptr, 0), 0u);
}

// The receiver of actions: the senders it was given, and the panels a
// delegate was told about.
class ZQT_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Target)
 public:
  // Plain pointers, kept to compare identity and count. They are not retained, so they must not be
  // used after the sender is gone.
  std::vector<ZQ_Root *> senders;
  std::vector<ZQ_Root *> ended;
  void fire(ZQ_Root *sender) { senders.push_back(sender); }
  void did_end(ZQ_Root *behaviour) { ended.push_back(behaviour); }
};
// Actions and delegate calls arrive by name, so this table is what makes the two methods
// reachable. The string has to match the one given to KOF_selector_from_name; renaming the C++
// method alone changes nothing.
const ZQ_Method_Entry k_controls_test_target_methods[] = {
    ZQ_METHOD("ZQT_fire:", &ZQT_Target::fire),
    ZQ_METHOD("HK_control_did_end_panel:", &ZQT_Target::did_end),
};
ZQ_DEFINE_CLASS(ZQT_Target, ZQ_Root, k_controls_test_target_methods, {})

struct Control_Fixture : ::testing::Test {
  // Must stay above the control, whose initialiser uses the scene's public object. Being first, it
  // is also released after the control and the target.
  Control_Scene s;
  ZQ_Ref<ZQT_Target> target{static_cast<ZQT_Target *>((new ZQT_Target)->KOF_init())};
  ZQ_Ref<HK_Control_Qualifier> control{(new HK_Control_Qualifier)->HK_init_with_public_graphic(s.graphic_public.get())};
  void SetUp() override {
    // After attaching, the public object holds this control as its behaviour. Derived fixtures
    // that skip this SetUp start without that link and without a target or action on the control.
    control->HK_attach_public_graphic(s.graphic_public.get());
    control->set_HK_target(target.get());
    control->set_HK_action(KOF_selector_from_name("ZQT_fire:"));
  }
};

TEST_F(Control_Fixture, NoValueIsTheLargestFiniteDouble) {
  // The largest finite double serves as the mark for no value. Being an ordinary number it can be
  // tested with ==, which NaN would not allow.
  EXPECT_EQ(HK_Control_Qualifier::HK_no_value(), 1.7976931348623157e308);
  // The tag starts at the largest uint32_t, not 0, so an unset tag differs from 0, which the menu
  // rows use as a real tag.
  EXPECT_EQ(control->get_HK_tag(), UINT32_MAX);
  EXPECT_EQ(control->get_HK_control_graphic(), s.graphic);
  EXPECT_EQ(s.graphic_public->behaviour.get(), control.get());
}

// The state runs from idle to open to one skipped send and back to idle. The target's count
// follows: 1 before the session, still 1 for the send held while open, 2 after performing
// directly, 2 for the send skipped after the end, then 3.
TEST_F(Control_Fixture, PanelSessionsHoldAndSkipActions) {
  control->set_HK_delegate(target.get());
  control->HK_send_action();
  // The sender named to the target is the public object, not the qualifier that does the sending.
  // The delegate further down is given the qualifier itself.
  EXPECT_EQ(target->senders, (std::vector<ZQ_Root *>{s.graphic_public.get()}));
  control->HK_begin_panel_session();
  control->HK_send_action();
  EXPECT_EQ(target->senders.size(), 1u);
  EXPECT_EQ(control->get_HK_panel_session_state(), 1u);
  // Performing ignores the session.
  control->HK_perform_action();
  EXPECT_EQ(target->senders.size(), 2u);
  control->HK_end_panel_session();
  EXPECT_EQ(target->ended, (std::vector<ZQ_Root *>{control.get()}));
  // Ending the session does not make the state 0 by itself. The next send is swallowed and resets
  // it, so one throwaway send is needed before actions go out again.
  control->HK_send_action();
  EXPECT_EQ(target->senders.size(), 2u);
  EXPECT_EQ(control->get_HK_panel_session_state(), 0u);
  control->HK_send_action();
  EXPECT_EQ(target->senders.size(), 3u);
  // Without an action nothing is sent.
  control->set_HK_action(nullptr);
  control->HK_send_action();
  EXPECT_EQ(target->senders.size(), 3u);
}

// Only a difference between the two flags makes the control redraw, and its own flag then stays as
// it was. With (1, 1) nothing happens; with (1, 0) drawing is switched on and the flag remains 1.
// Without another control the flag becomes 1, as the last case shows.
TEST_F(Control_Fixture, TakingTheEnabledLookKeepsTheOwnFlag) {
  ZQ_Ref<HK_Control_Qualifier> other((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  struct Case {
    uint8_t own, others;
    bool with_other;
    uint8_t flag_after, drawn_after;
  };
  // The draw flag shows whether the setter ran in full.
  const Case cases[] = {{1, 1, true, 1, 0}, {1, 0, true, 1, 1}, {0, 1, true, 0, 0}, {0, 0, false, 1, 1}};
  for (const Case &c : cases) {
    // The field is written directly, so that preparing a case does not run the setter whose
    // effects are being observed.
    control->enabled = c.own;
    other->enabled = c.others;
    // Drawing is switched off before the call, so a 1 afterwards can only come from the call.
    s.graphic->draw_part->set_KOT_does_draw(0);
    control->HK_take_enabled_from(c.with_other ? other.get() : nullptr);
    EXPECT_EQ(control->get_HK_is_enabled(), c.flag_after);
    EXPECT_EQ(s.graphic->draw_part->get_KOT_does_draw(), c.drawn_after);
    EXPECT_EQ(control->get_HK_redisplay_mode(), 2u);
  }
}

TEST_F(Control_Fixture, ReplacingAQualifier) {
  Console_Reports reports;
  control->HK_replace_qualifier_of(nullptr);
  control->HK_replace_qualifier_of(s.graphic_public.get());  // its own: nothing
  // One report for two calls: the null public object is reported, while replacing a control by
  // itself passes in silence.
  EXPECT_EQ(reports.count(), 1u);
  ZQ_Ref<HK_Control_Qualifier> next((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  next->HK_replace_qualifier_of(s.graphic_public.get());
  EXPECT_EQ(s.graphic_public->behaviour.get(), next.get());
  // The replaced control loses its graphic, so two controls are not bound to the same one. It
  // survives here because the fixture holds a reference of its own.
  EXPECT_EQ(control->get_HK_control_graphic(), nullptr);
  EXPECT_EQ(next->get_HK_control_graphic(), s.graphic);
  // A public object without a behaviour is reported.
  s.graphic_public->behaviour.reset(nullptr);
  // With the behaviour cleared there is nothing to replace, which brings the report count from 1
  // to 2.
  control->HK_replace_qualifier_of(s.graphic_public.get());
  EXPECT_EQ(reports.count(), 2u);
}

TEST_F(Control_Fixture, OptionSwitchesTheControlTypeAndTrackingHoldsThePointer) {
  control->HK_install_in_edit_part();
  ASSERT_EQ(s.edit()->get_HK_event_qualifier(), control.get());
  ZQ_Ref<KOT_Event_Record> option = s.event(KOT_EVENT_MOUSE_MOVED, 10, 10, HK_CONTROL_OPTION_KEY);
  s.send(HK_QUALIFIER_MOUSE_ENTERED, option.get());
  // The option flag in the entering event selects mode 2, and an entry without it selects mode 1,
  // so the mode is worked out again from each entry rather than switched back and forth.
  EXPECT_EQ(control->get_HK_modifier_mode(), 2u);
  EXPECT_EQ(option->is_handled, 0u);
  // While pressed an entry is marked handled and an exit ignored.
  control->set_HK_tracking_state(1);
  ZQ_Ref<KOT_Event_Record> plain = s.event(KOT_EVENT_MOUSE_MOVED);
  s.send(HK_QUALIFIER_MOUSE_ENTERED, plain.get());
  EXPECT_EQ(control->get_HK_modifier_mode(), 1u);
  EXPECT_EQ(plain->is_handled, 1u);
  s.send(HK_QUALIFIER_MOUSE_EXITED, s.event(KOT_EVENT_MOUSE_MOVED).get());
  // While tracking, leaving the graphic must not cost the control its slot, or it would miss the
  // release. Once the state is 0 the same exit gives the slot back.
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), control.get());
  control->set_HK_tracking_state(0);
  s.send(HK_QUALIFIER_MOUSE_EXITED, s.event(KOT_EVENT_MOUSE_MOVED).get());
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
  // Disabled, it does not install itself.
  control->enabled = 0;
  control->HK_install_in_edit_part();
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
}

TEST_F(Control_Fixture, MessageTextIsKeptOnlyWhenNotEmpty) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Click to add"));
  control->set_HK_message_text(text.get());
  // Emptying the caller's text shows that the setter took a copy: the stored message still reads
  // in full. The same text, now empty, is then passed again and clears the message to null.
  text->length = 0;
  ASSERT_NE(control->get_HK_message_text(), nullptr);
  EXPECT_EQ(control->get_HK_message_text()->KOF_utf8_value(), "Click to add");
  control->set_HK_message_text(text.get());
  EXPECT_EQ(control->get_HK_message_text(), nullptr);
}

// Callers find these operations by selector, so the exact spelling of the names is part of what
// must be kept. The delegate is checked in the same way.
TEST(NameRegistry, AnswersItsOperationsByName) {
  ZQ_Ref<HK_Name_Registry> registry(static_cast<HK_Name_Registry *>((new HK_Name_Registry)->KOF_init()));
  for (const char *name : {"register:withName:recursionIndex:", "KOI_connect_control:named:context:",
                           "KOI_connect_public_control:named:context:", "KOI_connect_view:named:context:"})
    EXPECT_TRUE(registry->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  ZQ_Ref<HK_Control_Delegate> delegate(static_cast<HK_Control_Delegate *>((new HK_Control_Delegate)->KOF_init()));
  EXPECT_TRUE(delegate->KOF_responds_to_selector(KOF_selector_from_name("HK_control_did_begin_panel:")));
}

// Puts a button in the place of the plain control. SetUp does not call the base version, so the
// inherited control exists but is not attached, and the button is the public object's behaviour.
struct Button_Fixture : Control_Fixture {
  ZQ_Ref<HK_Button_Behavior> button;
  void SetUp() override {
    button.reset((new HK_Button_Behavior)->HK_init_with_public_graphic(s.graphic_public.get()));
    button->HK_attach_public_graphic(s.graphic_public.get());
    button->set_HK_target(target.get());
    button->set_HK_action(KOF_selector_from_name("ZQT_fire:"));
    button->HK_install_in_edit_part();
  }
  // Sends the kinds through the layer at the points, one event each.
  void track(std::initializer_list<std::pair<uint32_t, KOT_Point>> steps) {
    // Each step has a record of its own that lives for that single send, so a mark left by one
    // event cannot carry over to the next.
    for (auto [kind, at] : steps) s.send(kind, s.event(s.type_of(kind), at.x, at.y).get());
  }
  void key(uint32_t kind) {
    // The record type is chosen here because type_of would return mouse-moved for both key kinds.
    // A kind other than key-down is treated as key-up.
    ZQ_Ref<KOT_Event_Record> e = s.event(kind == HK_QUALIFIER_KEY_DOWN ? KOT_EVENT_KEY_DOWN : KOT_EVENT_KEY_UP);
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("\r"));
    e->set_KOT_characters(text.get());
    s.send(kind, e.get());
  }
};

// Inside the 40 by 40 rectangle; the point after it is outside the rectangle but still within the
// 300 by 300 mapping.
constexpr KOT_Point k_button_over = {10, 10};
constexpr KOT_Point k_button_off = {200, 200};

// Dragging out and back within one press must not count as a second click. The state goes from 0
// to 1 once, one action is sent, and the release clears both the pressed look and the tracking
// state.
TEST_F(Button_Fixture, AToggleClickedWithADragOutAndBackActsOnce) {
  EXPECT_EQ(button->get_HK_appearance_kind(), HK_BUTTON_PLAIN);
  track({{HK_QUALIFIER_MOUSE_DOWN, k_button_over},
         {HK_QUALIFIER_MOUSE_DRAGGED, k_button_off},
         {HK_QUALIFIER_MOUSE_DRAGGED, k_button_over},
         {HK_QUALIFIER_MOUSE_UP, k_button_over}});
  EXPECT_EQ(button->get_HK_state(), 1);
  EXPECT_EQ(target->senders, (std::vector<ZQ_Root *>{s.graphic_public.get()}));
  EXPECT_EQ(button->get_HK_is_pressed(), 0);
  EXPECT_EQ(button->get_HK_tracking_state(), 0u);
  EXPECT_TRUE(s.layer_public->kinds.empty());
}

TEST_F(Button_Fixture, ReleasedOutsideItSendsNothingAndForwardsTheRelease) {
  track({{HK_QUALIFIER_MOUSE_DOWN, k_button_over}, {HK_QUALIFIER_MOUSE_UP, k_button_off}});
  EXPECT_EQ(button->get_HK_state(), 0);
  EXPECT_TRUE(target->senders.empty());
  ASSERT_FALSE(s.layer_public->kinds.empty());
  // Only the last kind is compared, because giving back the slot can make the layer ask for the
  // pointer read-out before the release is passed on.
  EXPECT_EQ(s.layer_public->kinds.back(), static_cast<uint32_t>(HK_QUALIFIER_MOUSE_UP));
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), s.layer_public.get());
}

TEST_F(Button_Fixture, AnOnRadioButtonIgnoresClicksAndReturn) {
  for (uint32_t type : {HK_BUTTON_RADIO, HK_BUTTON_TOGGLE}) {
    SCOPED_TRACE(type);
    // The target is shared by both rounds of the loop, so its list has to start empty each time.
    target->senders.clear();
    button->set_HK_button_type(type);
    button->set_HK_stored_state(1);
    button->HK_install_in_edit_part();
    track({{HK_QUALIFIER_MOUSE_DOWN, k_button_over}, {HK_QUALIFIER_MOUSE_UP, k_button_over}});
    key(HK_QUALIFIER_KEY_DOWN);
    key(HK_QUALIFIER_KEY_UP);
    // The toggle goes off and on again; the radio button stays on, silent.
    const size_t sent = type == HK_BUTTON_RADIO ? 0 : 2;
    EXPECT_EQ(target->senders.size(), sent);
    EXPECT_EQ(button->get_HK_state(), 1);
  }
}

TEST_F(Button_Fixture, ThePointerReadoutIsLeftToTheLayerOnlyWithAMessage) {
  // Without a message the button claims the read-out with 0. The record is null, so this kind must
  // be answered without looking at the event.
  EXPECT_EQ(button->HK_handle_event_edit_event(HK_QUALIFIER_POINTER_READOUT, s.edit(), nullptr), 0);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Press"));
  button->set_HK_message_text(text.get());
  EXPECT_EQ(button->HK_handle_event_edit_event(HK_QUALIFIER_POINTER_READOUT, s.edit(), nullptr), 1);
  // Disabled, every event is the layer's.
  button->set_HK_control_enabled(0);
  EXPECT_EQ(button->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, s.edit(), nullptr), 1);
}

TEST_F(Button_Fixture, OffTheButtonTheLayersOwnCursorIsMadeCurrent) {
  ZQ_Ref<KOT_Native_Cursor_Set> cursors(static_cast<KOT_Native_Cursor_Set *>(
      (new KOT_Native_Cursor_Set)->KOT_init_with_owner_holder(nullptr, nullptr)));
  s.document->set_KOT_cursor_set(cursors.get());
  button->HK_install_in_edit_part();
  // Chosen as a cursor that can be told apart from the selection cursor checked later.
  ZQ_Root *layers = cursors->get_KOT_nesw_resize_cursor();
  s.edit()->cursor = layers;
  ZQ_Ref<KOT_Event_Record> e = s.event(KOT_EVENT_MOUSE_MOVED, k_button_off.x, k_button_off.y);
  // Sent to the button directly, since the scene's sender has no case for cursor updates.
  button->HK_handle_event_edit_event(HK_QUALIFIER_CURSOR_UPDATE, s.edit(), e.get());
  EXPECT_EQ(cursors->get_KOT_current_cursor(), layers);
  // Over the button, the selection cursor.
  s.send(HK_QUALIFIER_MOUSE_MOVED, s.event(KOT_EVENT_MOUSE_MOVED, k_button_over.x, k_button_over.y).get());
  EXPECT_EQ(cursors->get_KOT_current_cursor(), cursors->get_KOT_selection_cursor());
  // The scene outlives this test body, so the cursors it was lent are taken out before the local
  // cursor set is released.
  s.edit()->cursor = nullptr;
  s.document->set_KOT_cursor_set(nullptr);
}

TEST(ButtonBezel, OutlinesCutTheCornersTheShapeNames) {
  // A shape number and the closed outline expected for a 10 by 10 box, with the first point
  // repeated at the end. A cut corner takes two points, each 3 units from the corner, so shape 0
  // with four cuts has 9 points, shape 3 with two cuts on the right has 7, and shape 2 without
  // cuts has 5.
  struct Case {
    uint32_t shape;
    std::vector<std::pair<double, double>> points;
  };
  const Case cases[] = {
      {2, {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}},
      {0, {{0, 7}, {3, 10}, {7, 10}, {10, 7}, {10, 3}, {7, 0}, {3, 0}, {0, 3}, {0, 7}}},
      {3, {{0, 10}, {7, 10}, {10, 7}, {10, 3}, {7, 0}, {0, 0}, {0, 10}}},
      {4, {{1, 1}}},  // unknown: left alone
  };
  for (const Case &c : cases) {
    // Starts with room for 4 points, fewer than any of the known outlines needs, so the builder
    // also has to make the array grow.
    ZQ_Ref<KOG_Point_Array> points((new KOG_Point_Array)->KOF_init_with_capacity(4));
    points->count = 0;
    // A leftover point put in on purpose. Known shapes must replace it, and the unknown shape 4
    // must leave it as the sole entry.
    KOG_point_array_append(points.get(), KOG_Point{1, 1});
    HK_build_bezel_outline(points.get(), c.shape, KOT_Rectangle{{0, 0}, {10, 10}});
    std::vector<std::pair<double, double>> got;
    for (uint32_t i = 0; i < points->count; ++i) got.emplace_back(points->elements[i].x, points->elements[i].y);
    EXPECT_EQ(got, c.points) << c.shape;
  }
  // Results lie on half units. 2.4 goes to 2.5 and 10.0 to 10.5; 0.95 goes to 1.5 and not 0.5, so
  // a value just below a whole number counts as that number. Below zero, -0.2 goes down to -0.5.
  const KOT_Rectangle aligned = HK_pixel_aligned(KOT_Rectangle{{0.95, 2.4}, {10.0, -0.2}});
  EXPECT_EQ(aligned.minimum.x, 1.5);
  EXPECT_EQ(aligned.minimum.y, 2.5);
  EXPECT_EQ(aligned.maximum.x, 10.5);
  EXPECT_EQ(aligned.maximum.y, -0.5);
}

TEST_F(Control_Fixture, APressAndReleaseLeaveTheBezelColoursAsTheyWere) {
  // A layer graphic holding a polygon bezel is the control.
  KOT_Graphic_Master *control = zqt_new_layer(s.layer.get());
  KOT_set_run_mode(1);  // the layer was made in mode 0, which it leaves
  // Within this test the name control means this local layer graphic and hides the fixture's
  // qualifier of the same name.
  control->widget = s.view.get();
  KOT_Graphic_Master *bezel = HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(control);
  HK_Graphic_List *children = HK_children_of(control);
  ASSERT_NE(children, nullptr);
  // Creating the bezel with a parent may already have put it in the list, and adding it without
  // the check could enter it twice.
  if (!children->HK_contains_graphic(bezel)) children->HK_add_graphic(bezel);
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(control);
  children->HK_add_graphic(label);
  // Records built earlier in another run mode gave no edit parts.
  for (KOT_Graphic_Master *g : {bezel, label})
    if (!dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
      // The same replacement as in the scene's constructor. Without it, the cast that reads the
      // highlight style further down would meet a missing part or one of another class.
      auto *made = static_cast<HK_Graphic_Edit *>((new HK_Graphic_Edit)->KOT_init_with_master(g));
      made->is_owned = 1;
      if (g->edit_part && g->edit_part->is_owned) g->edit_part->KOF_release();
      g->set_KOT_edit_part(made);
    }
  ZQ_Ref<ZQT_Public> control_public(static_cast<ZQT_Public *>((new ZQT_Public)->KOF_init()));
  control_public->master = control;
  ZQ_Ref<HK_Button_Behavior> button((new HK_Button_Behavior)->HK_init_with_public_graphic(control_public.get()));
  // A polygon among the children makes this a bezel button, where the scene's single rectangle
  // gave a plain one. The children are therefore put in place before the button is created.
  ASSERT_EQ(button->get_HK_appearance_kind(), HK_BUTTON_BEZEL);
  EXPECT_EQ(button->get_HK_frame_graphic(), bezel);
  EXPECT_EQ(button->get_HK_label(), label);
  // The single label takes the title; the plain layout re-cuts the bezel
  // on the pixel-aligned rectangle and fits the label to it.
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("OK"));
  button->set_HK_redisplay_mode(0);
  button->set_HK_title(title.get());
  ASSERT_NE(button->HK_primary_title(nullptr), nullptr);
  EXPECT_EQ(button->HK_primary_title(nullptr)->KOF_utf8_value(), "OK");
  control->bounds_part->bounds.reference = KOT_Rectangle{{0.95, 2.4}, {40.2, 20.0}};
  // Setting the mode is what triggers the layout, so the uneven bounds have to be written before
  // it.
  button->set_HK_modifier_mode(HK_CONTROL_TYPE_PLAIN);
  EXPECT_EQ(control->bounds_part->bounds.reference.minimum.x, 1.5);
  auto *points = static_cast<HK_Polygon_Source *>(bezel->source_part)->points;
  // Nine points are the outline with all four corners cut.
  ASSERT_EQ(points->count, 9u);
  EXPECT_EQ(points->elements[0].x, 1.5);
  // The outline starts on the left edge, 3 units below the maximum. The upper bound 20.0 is first
  // aligned to 20.5, which makes the point (1.5, 17.5).
  EXPECT_EQ(points->elements[0].y, 20.5 - 3);
  // Fitting to the contents gives the control the label's rectangle.
  label->bounds_part->bounds.reference = KOT_Rectangle{{4, 5}, {30, 17}};
  button->HK_fit_to_contents();
  // Compared with the label's present bounds rather than the numbers 4 and 17, so the check also
  // holds if fitting adjusts the label.
  EXPECT_EQ(control->bounds_part->bounds.reference.minimum.x, label->bounds_part->bounds.reference.minimum.x);
  EXPECT_EQ(control->bounds_part->bounds.reference.maximum.y, label->bounds_part->bounds.reference.maximum.y);
  // The whole control's theme styles the label but leaves the bezel.
  auto style_of = [](KOT_Graphic_Master *g) { return static_cast<HK_Graphic_Edit *>(g->edit_part)->get_HK_highlight_style(); };
  const uint32_t bezel_style = style_of(bezel);
  // Adding 7 to the bezel's style gives a value that surely differs from it, so a bezel changed by
  // mistake would show.
  button->HK_set_theme_behavior_component(bezel_style + 7, 0);
  EXPECT_EQ(style_of(label), bezel_style + 7);
  EXPECT_EQ(style_of(bezel), bezel_style);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(bezel->draw_part)->attributes);
  ASSERT_NE(style, nullptr);
  KOT_Color_Value *fill = style->fill_color, *gradient = style->gradient_end_color;
  // Were the two colours the same object, a swap could not be seen and the checks below would
  // prove nothing.
  ASSERT_NE(fill, gradient);
  button->HK_toggle_pressed_look();
  EXPECT_EQ(style->fill_color, gradient);
  EXPECT_EQ(style->gradient_end_color, fill);
  // With the one above this makes four swaps. An even number brings back the very same colour
  // objects, not just equal colours, as the pointer checks show.
  button->HK_toggle_pressed_look();
  button->HK_toggle_pressed_look();
  button->HK_toggle_pressed_look();
  EXPECT_EQ(style->fill_color, fill);
  EXPECT_EQ(style->gradient_end_color, gradient);
  // The lists do not own their graphics: the test lets both go.
  control_public->behaviour.reset(nullptr);
  // The button refers to the bezel and the label, so it goes before they do. The control, being
  // their parent, is released last.
  button.reset(nullptr);
  children->HK_remove_graphic(bezel);
  children->HK_remove_graphic(label);
  bezel->KOF_release();
  label->KOF_release();
  control->KOF_release();
}

// Panels that note which of them presented and answer that they did.
class ZQT_Panel : public HK_Value_Panel_Interface {
  ZQ_DECLARE_CLASS(ZQT_Panel)
 public:
  // One list shared by this class and those derived from it. It outlives a single test, so the
  // fixture clears it in SetUp and loops clear it for each case.
  static inline std::vector<ZQ_Class *> presented;
  uint8_t HK_present_for_stepper(ZQ_Root *) override {
    // Notes the class of the actual object, which lets the derived panels be told apart without
    // any code of their own.
    presented.push_back(get_KOF_class());
    return 1;
  }
  uint8_t HK_present_for_control(ZQ_Root *behaviour) override { return HK_present_for_stepper(behaviour); }
  void HK_set_calculator_kind_option(uint32_t, uint32_t) override {}
};
ZQ_DEFINE_CLASS(ZQT_Panel, HK_Value_Panel_Interface, {}, {})
class ZQT_Date_Panel : public ZQT_Panel { ZQ_DECLARE_CLASS(ZQT_Date_Panel) };
ZQ_DEFINE_CLASS(ZQT_Date_Panel, ZQT_Panel, {}, {})
class ZQT_Number_Format_Panel : public ZQT_Panel { ZQ_DECLARE_CLASS(ZQT_Number_Format_Panel) };
ZQ_DEFINE_CLASS(ZQT_Number_Format_Panel, ZQT_Panel, {}, {})

struct Panel_Fixture : Control_Fixture {
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  // Does not call the base SetUp, so the inherited control is not attached. Tests built on this
  // fixture make their own behaviour and give it the target.
  void SetUp() override {
    s.page->set_KOT_selector_manager(manager.get());
    // Registers which class to present for a selector interface. The registration is global, so
    // TearDown must undo it or tests run later would meet these panels.
    KOT_selector_panel_set_implementation_of(HK_Number_Selector_Interface::KOF_class_record(), ZQT_Panel::KOF_class_record());
    KOT_selector_panel_set_implementation_of(HK_Date_Selector_Interface::KOF_class_record(), ZQT_Date_Panel::KOF_class_record());
    KOT_selector_panel_set_implementation_of(HK_Number_Formatter_Selector_Interface::KOF_class_record(),
                                             ZQT_Number_Format_Panel::KOF_class_record());
    ZQT_Panel::presented.clear();
  }
  void TearDown() override {
    for (ZQ_Class *cls : {HK_Number_Selector_Interface::KOF_class_record(), HK_Date_Selector_Interface::KOF_class_record(),
                          HK_Number_Formatter_Selector_Interface::KOF_class_record()})
      KOT_selector_panel_set_implementation_of(cls, nullptr);
    // The manager belongs to this fixture and is released before the scene in the base, so the
    // page has to let go of it here.
    s.page->set_KOT_selector_manager(nullptr);
  }
};

TEST_F(Panel_Fixture, AStepperOfDatesOpensTheDateSelectorEvenWithOption) {
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(s.graphic_public.get()));
  EXPECT_EQ(stepper->get_HK_control_maximum(), 100.0);
  stepper->set_HK_target(target.get());
  // The quantity kind outranks the control type: dates open the date selector with or without
  // option, while the option type with another quantity opens the number selector.
  struct Case {
    uint32_t quantity_kind, control_type;
    ZQ_Class *opened;
  };
  const Case cases[] = {{HK_DATE_QUANTITY_KIND, HK_CONTROL_TYPE_OPTION, ZQT_Date_Panel::KOF_class_record()},
                        {HK_DATE_QUANTITY_KIND, HK_CONTROL_TYPE_PLAIN, ZQT_Date_Panel::KOF_class_record()},
                        {0, HK_CONTROL_TYPE_OPTION, ZQT_Panel::KOF_class_record()}};
  for (const Case &c : cases) {
    ZQT_Panel::presented.clear();
    stepper->set_HK_value_type(KOF_make_unit(c.quantity_kind, 0));
    stepper->set_HK_stored_modifier_mode(c.control_type);
    stepper->HK_send_action();
    EXPECT_EQ(ZQT_Panel::presented, (std::vector<ZQ_Class *>{c.opened}));
    EXPECT_EQ(stepper->get_HK_panel_session_state(), 1u);
    ASSERT_NE(stepper->get_HK_pending_selector(), nullptr);
    EXPECT_EQ(stepper->get_HK_pending_selector()->get_KOF_class(), c.opened);
    // While open nothing more opens; the closing send is skipped.
    stepper->HK_send_action();
    EXPECT_EQ(ZQT_Panel::presented.size(), 1u);
    stepper->HK_end_panel_session();
    // After the session has ended, one send is used up to bring the state back to 0. Without it
    // the next case's send would be skipped and no panel would open.
    stepper->HK_send_action();
    EXPECT_EQ(stepper->get_HK_panel_session_state(), 0u);
  }
  EXPECT_TRUE(target->senders.empty());
  // Without a selector manager nothing opens and no session starts.
  s.page->set_KOT_selector_manager(nullptr);
  stepper->HK_send_action();
  EXPECT_EQ(stepper->get_HK_panel_session_state(), 0u);
}

// A companion whose application edit object is the test's.
class ZQT_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(ZQT_Companion)
 public:
  ZQ_Ref<KOT_Application_Edit_Object> edit{
      static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOF_init())};
  // Returns a borrowed pointer. The companion keeps the edit object, so its preference can be
  // changed while the stepper is in use.
  ZQ_Root *get_KOT_application_edit_object() override { return edit.get(); }
};
ZQ_DEFINE_CLASS(ZQT_Companion, KOT_Application_Companion_Interface, {}, {})
class ZQT_Calculator_Panel : public ZQT_Panel { ZQ_DECLARE_CLASS(ZQT_Calculator_Panel) };
ZQ_DEFINE_CLASS(ZQT_Calculator_Panel, ZQT_Panel, {}, {})

TEST_F(Panel_Fixture, AStepperFollowsTheApplicationsCalculatorPreference) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  auto *companion = static_cast<ZQT_Companion *>((new ZQT_Companion)->KOF_init());
  facility->set_KOT_application_companion(companion);  // the facility takes it over
  s.document->user_facility = facility.get();
  KOT_selector_panel_set_implementation_of(HK_Calculator_Panel_Interface::KOF_class_record(),
                                           ZQT_Calculator_Panel::KOF_class_record());
  ZQ_Ref<HK_Stepper_Behavior> stepper((new HK_Stepper_Behavior)->HK_init_with_public_graphic(s.graphic_public.get()));
  stepper->set_HK_target(target.get());
  // The plain preference opens the calculator for an ordinary click. With the option preference it
  // takes the option type, and an ordinary click falls back to the number selector.
  struct Case {
    uint32_t preference, control_type;
    ZQ_Class *opened;
  };
  const Case cases[] = {{HK_CALCULATOR_PLAIN, HK_CONTROL_TYPE_PLAIN, ZQT_Calculator_Panel::KOF_class_record()},
                        {HK_CALCULATOR_WITH_OPTION, HK_CONTROL_TYPE_OPTION, ZQT_Calculator_Panel::KOF_class_record()},
                        {HK_CALCULATOR_WITH_OPTION, HK_CONTROL_TYPE_PLAIN, ZQT_Panel::KOF_class_record()}};
  for (const Case &c : cases) {
    ZQT_Panel::presented.clear();
    // Changed while the stepper already exists: the preference is read at the time of sending, not
    // stored when the stepper is made.
    companion->edit->set_KOT_number_selector_type(c.preference);
    stepper->set_HK_stored_modifier_mode(c.control_type);
    stepper->HK_send_action();
    EXPECT_EQ(ZQT_Panel::presented, (std::vector<ZQ_Class *>{c.opened})) << c.preference << " " << c.control_type;
    stepper->HK_end_panel_session();
    stepper->HK_send_action();
  }
  // The calculator registration was added by this test and is not among those TearDown removes, so
  // it is undone here. The document's pointer is cleared before the local facility is released.
  KOT_selector_panel_set_implementation_of(HK_Calculator_Panel_Interface::KOF_class_record(), nullptr);
  s.document->user_facility = nullptr;
}

TEST_F(Panel_Fixture, AFormatterActsDirectlyOrOpensTheClientsPanel) {
  ZQ_Ref<HK_Formatter_Behavior> formatter(
      (new HK_Formatter_Behavior)->HK_init_with_public_graphic(s.graphic_public.get()));
  formatter->set_HK_target(target.get());
  formatter->set_HK_action(KOF_selector_from_name("ZQT_fire:"));
  // Without a client there is nothing to format, so the action goes straight to the target and no
  // panel is presented.
  formatter->HK_send_action();
  EXPECT_EQ(target->senders, (std::vector<ZQ_Root *>{s.graphic_public.get()}));
  EXPECT_TRUE(ZQT_Panel::presented.empty());
  ZQ_Ref<KOT_Number_Validator> client((new KOT_Number_Validator)->KOF_init());
  formatter->set_HK_format_client(client.get());
  formatter->HK_send_action();
  EXPECT_EQ(ZQT_Panel::presented, (std::vector<ZQ_Class *>{ZQT_Number_Format_Panel::KOF_class_record()}));
  EXPECT_EQ(formatter->get_HK_panel_session_state(), 1u);
  // Still 1 from the first send: opening the panel takes the place of sending the action.
  EXPECT_EQ(target->senders.size(), 1u);
  // A client of another kind opens nothing.
  EXPECT_EQ(HK_Formatter_Behavior::HK_panel_class_for_client(target.get()), nullptr);
}

// The menu panel double: presents, and notes for which behaviour.
class ZQT_Menu_Panel : public HK_Menu_Panel_Interface {
  ZQ_DECLARE_CLASS(ZQT_Menu_Panel)
 public:
  static inline ZQ_Root *presented_for = nullptr;
  uint8_t HK_present_menu_for(ZQ_Root *behaviour) override {
    presented_for = behaviour;
    return 1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Menu_Panel, HK_Menu_Panel_Interface, {}, {})

struct Popup_Fixture : Panel_Fixture {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup;
  void SetUp() override {
    // The base SetUp comes first because it puts the selector manager on the page, without which a
    // menu cannot be presented. TearDown undoes the steps in reverse order.
    Panel_Fixture::SetUp();
    KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(),
                                             ZQT_Menu_Panel::KOF_class_record());
    popup.reset((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(s.graphic_public.get()));
    popup->set_HK_target(target.get());
    popup->set_HK_action(KOF_selector_from_name("ZQT_fire:"));
  }
  void TearDown() override {
    KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(), nullptr);
    Panel_Fixture::TearDown();
  }
  void add(uint32_t count) {
    // Numbering starts at 0 on each call, so titles repeat if a test adds twice without removing
    // the items in between.
    for (uint32_t i = 0; i < count; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Item " + std::to_string(i)));
      popup->HK_add_item_with_title(title.get());
    }
  }
};

TEST_F(Popup_Fixture, MenuKindFollowsTheRowsAndTheWindowHeight) {
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  window->set_KOI_frame(KOT_Rectangle{{0, 0}, {300, 100}});
  ZQ_Ref<KOI_View> view((new KOI_View)->KOF_init());
  view->KOI_window = window.get();
  // The window's screen: 1000 high where the window is 100 (on screen
  // the menu may reach 700).
  ZQ_Ref<KOI_Screen> screen((new KOI_Screen)->KOF_init());
  screen->KOI_visible_frame = KOT_Rectangle{{0, 0}, {1400, 1000}};
  window->KOI_screen = screen.get();
  // The limit is seven tenths of the height, 70 for the window and 700 for the screen. Rows are 30
  // high for 1 or 5 items and 24 for 6. Five rows need 150: more than 70, so the list scrolls in
  // the window, but less than 700, so it is a plain list on screen. A single row of 30 fits in
  // both.
  struct Case {
    uint32_t items;
    uint32_t mode;
    uint32_t kind;
    double row;
    double limit;
  };
  for (const Case &c : {Case{5, HK_MENU_IN_WINDOW, HK_MENU_SCROLLING_LIST, 30, 70},
                        Case{1, HK_MENU_IN_WINDOW, HK_MENU_LIST, 30, 70},
                        Case{6, HK_MENU_IN_WINDOW, HK_MENU_SCROLLING_LIST, 24, 70},
                        Case{5, HK_MENU_ON_SCREEN, HK_MENU_LIST, 30, 700}}) {
    popup->HK_remove_all_items();
    add(c.items);
    popup->HK_size_menu_for_view_mode(view.get(), c.mode);
    EXPECT_EQ(popup->get_HK_menu_kind(), c.kind) << c.items << " " << c.mode;
    EXPECT_EQ(popup->get_HK_menu_row_height(), c.row);
    EXPECT_DOUBLE_EQ(popup->get_HK_menu_height_limit(), c.limit);
  }
  window->KOI_screen = nullptr;
  // A mode that is neither in-window nor on-screen gives no layout, even though the popup still
  // has its five items from the last case.
  popup->HK_size_menu_for_view_mode(view.get(), 7);
  EXPECT_EQ(popup->get_HK_menu_kind(), static_cast<uint32_t>(HK_MENU_NO_LAYOUT));
  view->KOI_window = nullptr;
}

TEST_F(Popup_Fixture, TheMenuIsAsWideAsTheWidestTitleInTheFont) {
  EXPECT_EQ(popup->HK_menu_width_for_font(nullptr), 0);
  // In pull-down mode the first item is the title and is left out of the width. The 24-character
  // title would give 168; the longest remaining one, Abcdef, gives 6 times 7, or 42.
  popup->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
  for (const char *text : {"A much longer title item", "Ab", "Abcdef"}) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(text));
    popup->HK_add_item_with_title(title.get());
  }
  // Without a font, seven units a character of the longest real item.
  EXPECT_EQ(popup->HK_menu_width_for_font(nullptr), 42);
  KOT_Font *font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()->KOT_font_named_utf8_size(
      "Helvetica", 12);
  ASSERT_NE(font, nullptr);
  ZQ_Ref<KOF_Widestring> widest((new KOF_Widestring)->KOF_init_from_utf8("Abcdef"));
  EXPECT_DOUBLE_EQ(popup->HK_menu_width_for_font(font), font->KOT_width_of_text(widest.get()));
}

TEST_F(Popup_Fixture, ChoosingAnItemSelectsItAndSendsTheAction) {
  add(3);
  // For a popup, sending opens the menu instead of calling the target. The action itself waits
  // until an item is chosen.
  popup->HK_send_action();
  EXPECT_EQ(ZQT_Menu_Panel::presented_for, popup.get());
  EXPECT_EQ(popup->get_HK_panel_session_state(), 1u);
  // The open menu answers whether it is presented by either name.
  ASSERT_NE(popup->open_menu, nullptr);
  for (const char *name : {"KOT_is_presented", "get_KOT_is_presented"})
    EXPECT_TRUE(popup->open_menu->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  popup->HK_choose_item(popup->HK_item_at_index(1));
  EXPECT_EQ(popup->get_HK_selected_index(), 1u);
  EXPECT_EQ(popup->HK_item_at_index(1)->get_HK_state(), 1);
  // The action arrives although a panel session was open, so choosing an item is not held back as
  // an ordinary send would be.
  EXPECT_EQ(target->senders, (std::vector<ZQ_Root *>{s.graphic_public.get()}));
  EXPECT_EQ(popup->open_menu, nullptr);
  // An item whose tag lies beyond the list is refused with a report.
  ZQ_Ref<HK_Control_Item> stray((new HK_Control_Item)->HK_init_with_title(nullptr));
  // The popup has three items, so tag 7 matches none of them. The refusal must leave the selection
  // and the target as they were after the valid choice.
  stray->set_HK_tag(7);
  Console_Reports reports;
  popup->HK_choose_item(stray.get());
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(target->senders.size(), 1u);
  EXPECT_EQ(popup->get_HK_selected_index(), 1u);
}

TEST_F(Popup_Fixture, PullDownsAndContextMenusCountWithoutTheTitleItem) {
  popup->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
  add(4);
  // Four items were added and the first serves as the title, so the count is 3 and index 0 means
  // the second stored element. Item 2 is stored at place 2 and is therefore found at index 1.
  EXPECT_EQ(popup->get_HK_item_count(), 3u);
  EXPECT_EQ(popup->HK_item_at_index(0), popup->get_HK_items()->elements[1]);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Item 2"));
  EXPECT_EQ(popup->HK_index_of_title(title.get()), 1u);
  EXPECT_EQ(popup->HK_index_of_item(popup->HK_item_at_index(2)), 2u);
  popup->HK_select_item_at_index(9);
  // An index beyond the list clears the selection instead of keeping the old one or taking the
  // last item.
  EXPECT_EQ(popup->get_HK_selected_index(), HK_NO_INDEX);
  ZQ_Ref<HK_Popup_Button_Qualifier> menu(HK_Popup_Button_Qualifier::HK_popup_menu_for_graphic(s.graphic));
  EXPECT_EQ(menu->get_HK_popup_mode(), static_cast<uint32_t>(HK_POPUP_PULL_DOWN));
  EXPECT_EQ(menu->get_HK_item_count(), 0u);
  // The context menu stores one title item and nothing else, which explains a count of 0 beside a
  // stored length of 1. It has no public object and is tied to the graphic as its owner.
  ASSERT_EQ(menu->get_HK_items()->length, 1u);
  EXPECT_EQ(static_cast<HK_Control_Item *>(menu->get_HK_items()->elements[0])->get_HK_title()->KOF_utf8_value(), "Edit");
  EXPECT_EQ(menu->get_HK_public_graphic(), nullptr);
  EXPECT_EQ(menu->get_HK_owner_graphic(), s.graphic);
}

// A delegate that notes the items a menu row highlight names.
class ZQT_Menu_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Menu_Delegate)
 public:
  std::vector<ZQ_Root *> highlighted;
  // The first argument, the popup, is ignored. The signature has to keep both arguments because
  // the selector in the table carries two.
  void did_select(ZQ_Root *, ZQ_Root *item) { highlighted.push_back(item); }
};
const ZQ_Method_Entry k_controls_test_menu_delegate_methods[] = {
    ZQ_METHOD("HKE_popup_did_select:item:", &ZQT_Menu_Delegate::did_select),
};
ZQ_DEFINE_CLASS(ZQT_Menu_Delegate, ZQ_Root, k_controls_test_menu_delegate_methods, {})

TEST_F(Popup_Fixture, RowHighlightsCountFromTheEndOfTheList) {
  ZQ_Ref<ZQT_Menu_Delegate> delegate(static_cast<ZQT_Menu_Delegate *>((new ZQT_Menu_Delegate)->KOF_init()));
  popup->set_HK_delegate(delegate.get());
  add(3);
  // Stands for a menu row. It has no graphic, and its tag is what links it to an item.
  ZQ_Ref<HK_Control_Qualifier> row((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  // With three items the index is 3 - 1 - tag, so row 0 names item 2 and row 2 names item 0.
  for (uint32_t tag : {0u, 2u}) {
    row->set_HK_tag(tag);
    popup->HK_control_did_hover(row.get());
  }
  EXPECT_EQ(delegate->highlighted, (std::vector<ZQ_Root *>{popup->HK_item_at_index(2), popup->HK_item_at_index(0)}));
  // A row beyond the list names no item.
  row->set_HK_tag(3);
  popup->HK_control_did_hover(row.get());
  EXPECT_EQ(delegate->highlighted.size(), 2u);
}

TEST_F(Popup_Fixture, TheIndicatorFollowsTheRightEdgeOfANewFrame) {
  KOT_Graphic_Master *control = zqt_new_layer(s.layer.get());
  KOT_set_run_mode(1);  // the layer was made in mode 0, which it leaves
  HK_Graphic_List *children = HK_children_of(control);
  ASSERT_NE(children, nullptr);
  std::vector<KOT_Graphic_Master *> made;
  // The third rectangle is the indicator, 5 units in from the right edge of a control 60 wide.
  for (KOT_Rectangle r : {KOT_Rectangle{{0, 0}, {60, 20}}, KOT_Rectangle{{0, 0}, {40, 20}},
                          KOT_Rectangle{{45, 4}, {55, 14}}}) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(control);
    g->source_part->HK_set_frame(r);
    children->HK_add_graphic(g);
    made.push_back(g);
  }
  // The starting frame has to be set before the new one, as the distance to the right edge is
  // taken from it.
  control->bounds_part->bounds.reference = KOT_Rectangle{{0, 0}, {60, 20}};
  ZQ_Ref<ZQT_Public> control_public(static_cast<ZQT_Public *>((new ZQT_Public)->KOF_init()));
  control_public->master = control;
  ZQ_Ref<HK_Popup_Button_Qualifier> menu((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(control_public.get()));
  menu->HK_set_frame(KOT_Rectangle{{10, 30}, {110, 50}});
  // The right edge moves from 60 to 110 and the lower bound from 0 to 30. The indicator shifts by
  // the same 50 and 30, from 45 to 95 and from 4 to 34, and keeps its size of 10 and its gap of 5.
  const KOT_Rectangle indicator = made[2]->bounds_part->bounds.reference;
  EXPECT_EQ(indicator.minimum.x, 95.0);
  EXPECT_EQ(indicator.maximum.x, 105.0);
  EXPECT_EQ(indicator.minimum.y, 34.0);
  EXPECT_EQ(indicator.maximum.y, 44.0);
  // Released ahead of the graphics it lays out. The children follow, and their parent goes last.
  menu.reset(nullptr);
  for (KOT_Graphic_Master *g : made) {
    children->HK_remove_graphic(g);
    g->KOF_release();
  }
  control->KOF_release();
}

}  // namespace controls_test
