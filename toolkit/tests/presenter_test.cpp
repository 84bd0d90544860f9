// The selector presenter on headless windows: the side chosen by the room
// there is, keeping the container in bounds with the arrow moved by as
// much, the resize throttle on the virtual clock, styles, hiding and
// closing, re-presenting through the selector manager; the selector
// subview's dismiss keys; the popover controller.
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/ui/window/zqp_popover.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_selector_inspector_subview.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panel.h"
#include "toolkit/model/view/kot_selector_presenter.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

namespace presenter_test {

// A window whose content view holds a host view of the same size, and a
// panel of an in-window manager with a 100 x 50 content view.
struct Stage {
  ZQ_Ref<KOT_Platform_Window> window;
  ZQ_Ref<KOT_Widget_Host_View> host;
  // Members are destroyed in reverse order, so the manager, with the panel that points back to the
  // presenter, lets go before the host view and the window do.
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  ZQ_Ref<KOI_View> content{(new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 50}})};
  KOT_Selector_Panel *panel = nullptr;  // the manager's
  KOT_Selector_Presenter *presenter = nullptr;  // the panel's

  // The inherited initialisers return a base type, hence the casts; the objects are already of the
  // derived classes. The host gets the same size and a zero origin, so host and content view
  // coordinates agree until a test moves the host.
  explicit Stage(double width = 400, double height = 300, uint32_t kind = KOT_PRESENTATION_IN_WINDOW)
      : window(static_cast<KOT_Platform_Window *>(
            (new KOT_Platform_Window)
                ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {width, height}}, 1, 2, 0))),
        host(static_cast<KOT_Widget_Host_View *>(
            (new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {width, height}}))) {
    auto *master = (new KOT_View_Master)->KOF_init();
    master->KOT_make_layers();
    host->set_KOT_hosted_layer(master);
    window->get_KOI_content_view()->KOI_add_subview(host.get());
    manager->set_KOT_presentation_kind(kind);
    panel = manager->KOT_selector_of_class_variant(KOT_Selector_Panel::KOF_class_record(), 0);
    presenter = (new KOT_Selector_Presenter)->KOT_init_with_panel_user_facility(panel, nullptr);
    // The panel has to take the presenter as its owner before the creating reference is released
    // on the next line. From then on the raw presenter pointer is good only while the panel keeps
    // that owner.
    panel->set_KOT_owner(presenter);
    presenter->KOF_release();
    // The container is sized around this 100 x 50 view: 10 on each side, plus 20 for the arrow on
    // the axis it points along. An arrow at the left or right therefore gives 140 x 70.
    presenter->set_KOT_content_view(content.get());
  }
  // Works only while the container is a view. With no container, or one that is not a view, the
  // answer is {-1, -1}, which no expected origin here equals.
  KOT_Point origin() {
    auto *container = dynamic_cast<KOI_View *>(presenter->get_KOT_container());
    return container ? container->get_KOI_frame().minimum : KOT_Point{-1, -1};
  }
};

TEST(Presenter, BesideARectangleTheEdgeFollowsTheRoomAndThePlacement) {
  struct Case {
    const char *what;
    double width, height;
    uint32_t placement;
    KOT_Rectangle target;
    uint32_t edge;
    KOT_Point origin;  // of the 140 x 70 container
  };
  // Both cases ask for the edge below and must be refused it. In the first, the target leaves 20
  // free at the left, above and below but 340 at the right, enough for a width of 140. In the
  // second, 10 is left at either side and 40 above and below, so nothing fits. There x = 310 - 140
  // + 5 = 175 and y = 50 - 35 = 15.
  const Case cases[] = {
      // Placed at the right middle (60, 150): x = 60 - margin, y = 150 - 35.
      {"room only on the right", 400, 300, KOT_EDGE_BELOW, {{20, 20}, {60, 280}}, KOT_EDGE_RIGHT, {55, 115}},
      // No room anywhere: a wide rectangle takes the left edge at its right middle (310, 50).
      {"no room, 300 x 20", 320, 100, KOT_EDGE_BELOW, {{10, 40}, {310, 60}}, KOT_EDGE_LEFT, {175, 15}},
  };
  for (const Case &c : cases) {
    // A new stage for each case, because the window size is part of the case and no edge or
    // container may carry over from the one before.
    Stage s(c.width, c.height);
    s.presenter->set_KOT_placement(c.placement);
    // An assertion rather than an expectation: the checks below dereference the container, which
    // is there only once presenting has worked.
    ASSERT_EQ(s.presenter->KOT_present_in_view_next_to_rectangle(s.host.get(), c.target), 1) << c.what;
    EXPECT_EQ(s.presenter->get_KOT_current_edge(), c.edge) << c.what;
    EXPECT_EQ(s.origin().x, c.origin.x) << c.what;
    EXPECT_EQ(s.origin().y, c.origin.y) << c.what;
    EXPECT_EQ(s.presenter->get_KOT_is_shown(), 1) << c.what;
    auto *container = dynamic_cast<KOI_View *>(s.presenter->get_KOT_container());
    // The target is given in the host view, but the container is added to the window's content
    // view, as a sibling of the host and not inside it.
    EXPECT_EQ(container->get_KOI_superview(), s.window->get_KOI_content_view()) << c.what;
  }
  // Placement 101 (a confirmation alert) in the window: on no side of the
  // rectangle and without an arrow, centred across the window's content,
  // its top the gap below the content's top (y grows upwards).
  Stage s(400, 300);
  s.presenter->set_KOT_placement(KOT_EDGE_CENTERED);
  // The target's own middle is x = 150 while the window's is x = 200, so a container centred on
  // the rectangle would fail the check on x below.
  ASSERT_EQ(s.presenter->KOT_present_in_view_next_to_rectangle(s.host.get(), {{100, 100}, {200, 150}}), 1);
  EXPECT_EQ(s.presenter->get_KOT_current_edge(), uint32_t(KOT_EDGE_CENTERED));
  const KOT_Point size = s.presenter->KOT_container_size();
  const KOT_Rectangle content = s.presenter->get_KOT_content_view()->get_KOI_frame();
  // No room is kept for an arrow: the content sits at the inset and margin.
  EXPECT_DOUBLE_EQ(size.x - (content.maximum.x - content.minimum.x), 2 * content.minimum.x);
  EXPECT_DOUBLE_EQ(s.origin().x, (400 - size.x) / 2);
  EXPECT_DOUBLE_EQ(s.origin().y + size.y, 300 - KOT_PRESENTER_ALERT_TOP_GAP);
  EXPECT_EQ(s.presenter->get_KOT_is_shown(), 1);
}

// The background (which draws the outline and its arrow) fills the
// container exactly, presented on one edge and then on another, whatever
// size it had before: it never grows with the container from another size.
TEST(Presenter, TheBackgroundFillsTheContainerOnEveryEdge) {
  Stage s(400, 300);
  // A presenter that has its background before its content, as a panel's
  // presenter loads it when it is made.
  ZQ_Ref<KOI_View> background((new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 50}}));
  // The background starts at 100 x 50, the content's size and not the container's 140 x 70. If it
  // were merely stretched along with the container, that difference would stay, so its frame has
  // to be set outright.
  background->set_KOI_auto_resizing_mask(18);
  ZQ_Ref<KOI_View> content((new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 50}}));
  // Replaces the presenter the stage made. Setting the new one as owner makes the panel drop the
  // old one, so the stage's pointer must move over to the new one as well.
  s.presenter = (new KOT_Selector_Presenter)->KOT_init_with_panel_user_facility(s.panel, nullptr);
  s.panel->set_KOT_owner(s.presenter);
  s.presenter->KOF_release();
  s.presenter->set_KOT_background_view(background.get());
  s.presenter->set_KOT_content_view(content.get());
  struct Case {
    KOT_Rectangle target;
    uint32_t edge;
  };
  // Both targets go through the same presenter, so the second presentation starts from the layout
  // the first one left. The free 340 lies at the right of the first target and at the left of the
  // second, which flips the edge.
  for (const Case &c : {Case{{{20, 20}, {60, 280}}, KOT_EDGE_RIGHT}, Case{{{340, 20}, {380, 280}}, KOT_EDGE_LEFT}}) {
    ASSERT_EQ(s.presenter->KOT_present_in_view_next_to_rectangle(s.host.get(), c.target), 1);
    EXPECT_EQ(s.presenter->get_KOT_current_edge(), c.edge);
    const KOT_Point size = s.presenter->KOT_container_size();
    const KOT_Rectangle frame = background->get_KOI_frame();
    EXPECT_EQ(frame.minimum.x, 0) << c.edge;
    EXPECT_EQ(frame.minimum.y, 0) << c.edge;
    EXPECT_EQ(frame.maximum.x, size.x) << c.edge;
    EXPECT_EQ(frame.maximum.y, size.y) << c.edge;
  }
}

TEST(Presenter, TheContainerStaysInBoundsAndTheArrowMovesTheOtherWay) {
  struct Case {
    const char *what;
    KOT_Point point;
    KOT_Rectangle bounds;
    double y, offset;
  };
  // The container is 70 high and wants its middle at the point, so y starts at point.y - 35. The
  // offset is the wanted y less the y it got. For -5 the wanted y is -40, raised to 0, offset -40.
  // For 305 it is 270, lowered to 300 - 70 = 230, offset 40. In the last case bounds of height 50
  // cannot hold 70, so the container stays at the wanted 0 with no offset.
  const Case cases[] = {
      {"40 too low", {300, -5}, {{0, 0}, {400, 300}}, 0, -40},
      {"40 too high", {300, 305}, {{0, 0}, {400, 300}}, 230, 40},
      {"out at both ends", {300, 35}, {{0, 10}, {400, 60}}, 0, 0},
  };
  for (const Case &c : cases) {
    Stage s;
    // The edge is set by hand because nothing is presented here. The layout must follow it and
    // come before placing, since the container's size depends on the edge.
    s.presenter->current_edge = KOT_EDGE_LEFT;
    s.presenter->KOT_layout_for_edge();
    ASSERT_EQ(s.presenter->KOT_place_container_in_at_within(s.window.get(), c.point, c.bounds), 1) << c.what;
    EXPECT_EQ(s.origin().y, c.y) << c.what;
    EXPECT_EQ(s.presenter->get_KOT_arrow_offset(), c.offset) << c.what;
  }
}

TEST(Presenter, AShrinkSoonAfterAResizeWaitsASecondAndGrowthIsAppliedAtOnce) {
  ZQP_clock_use_virtual_time(30000.0);
  Stage s;
  ASSERT_EQ(s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150}), 1);
  // By its effect this is the wanted content size: the next presentation makes the content 104
  // wide. Setting it is followed by presenting again before any size is checked.
  s.presenter->set_KOT_anchor_point({104, 54});
  s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150});
  EXPECT_EQ(s.presenter->get_KOT_current_content_size().x, 104) << "growth is applied at once";
  ZQP_clock_advance(0.5);
  s.presenter->set_KOT_anchor_point({100, 50});
  s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150});
  EXPECT_EQ(s.presenter->get_KOT_current_content_size().x, 104) << "4 smaller 0.5 s later is kept";
  // This makes 1.1 s since the growth but only 0.6 s since the refused shrink. The wait therefore
  // counts from the last size applied, and a refused request does not start it again. The wanted
  // 100 x 50 is still set.
  ZQP_clock_advance(0.6);
  s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150});
  EXPECT_EQ(s.presenter->get_KOT_current_content_size().x, 100) << "after 1.0 s it is applied";
  // The arrow now points up or down, so its 20 is added to the height: 50 + 20 + 20 = 90.
  EXPECT_EQ(s.presenter->KOT_container_size().y, 50 + 2 * 10 + 20);
  // The clock is shared by the whole process, so later tests would otherwise go on running on
  // virtual time.
  ZQP_clock_use_real_time();
}

TEST(Presenter, StylesSetOrderingShapeAndFlagAndUnknownOnesChangeNothing) {
  struct Case {
    uint32_t style, ordering, shape;
    uint8_t flag;
  };
  // Style 4 is the unknown one, and its row repeats what style 3 set. The order of the rows
  // matters: placed after style 2 it would have to expect 3, 0, 0.
  const Case cases[] = {{0, 0, 1, 0}, {1, 1, 1, 1}, {2, 3, 0, 0}, {3, 1, 1, 1}, {4, 1, 1, 1}};
  // One stage serves all the rows, so that an unknown style has earlier values to leave alone.
  Stage s;
  for (const Case &c : cases) {
    s.presenter->KOT_load_background_for_kind_name(s.panel, c.style, nullptr);
    EXPECT_EQ(s.presenter->get_KOT_ordering_mode(), c.ordering) << c.style;
    EXPECT_EQ(s.presenter->get_KOT_background_shape(), c.shape) << c.style;
    EXPECT_EQ(s.presenter->get_KOT_style_flag(), c.flag) << c.style;
  }
}

TEST(Presenter, HidingKeepsItShownUntilClosedAndClosingTwiceDoesNothing) {
  Stage s;
  s.presenter->KOT_close_panel();
  EXPECT_EQ(s.presenter->get_KOT_is_shown(), 0) << "never presented: nothing happens";
  ASSERT_EQ(s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150}), 1);
  // Fetched while the panel is shown, so that the same view can be checked again after closing has
  // taken it out of the window.
  auto *container = dynamic_cast<KOI_View *>(s.presenter->get_KOT_container());
  s.presenter->KOT_hide_panel();
  EXPECT_EQ(container->get_KOI_is_hidden(), 1);
  // Hiding only sets the view's hidden flag. The panel still counts as presented, and it takes a
  // close to end that.
  EXPECT_EQ(s.panel->KOT_is_presented(), 1);
  s.presenter->KOT_close_panel();
  EXPECT_EQ(s.presenter->get_KOT_is_shown(), 0);
  EXPECT_EQ(container->get_KOI_superview(), nullptr);
  s.presenter->KOT_close_panel();
  EXPECT_EQ(s.presenter->get_KOT_is_shown(), 0);
}

TEST(Presenter, TheManagersEndEditingAndLayoutChangeRePresentAtTheTarget) {
  Stage s;
  ASSERT_EQ(s.presenter->KOT_present_in_view_at_view_point(s.host.get(), {200, 150}), 1);
  EXPECT_EQ(s.presenter->get_KOT_target_kind(), KOT_TARGET_PAGE_POINT);
  const KOT_Point before = s.origin();
  // Moves only the host. The container is not inside it, so it stays where it was until the
  // manager has the panel presented again.
  s.host->KOI_move_to_frame_origin({10, 0});
  EXPECT_EQ(s.manager->KOT_end_editing_all_selectors(), 1);
  EXPECT_EQ(s.origin().x, before.x + 10) << "re-placed at the moved view's point";
  s.host->KOI_move_to_frame_origin({30, 0});
  s.manager->KOT_layout_changed();
  // The target is kept as a point in the host view and converted afresh each time, so the shift is
  // 30 from the start and not 10 + 30.
  EXPECT_EQ(s.origin().x, before.x + 30);
  s.presenter->KOT_close_panel();
  EXPECT_EQ(s.presenter->KOT_update_presentation(), 0) << "a closed panel is not re-presented";
}

TEST(Presenter, InItsOwnWindowItFollowsTheTargetWindowWhenItMoves) {
  Stage s(400, 300, KOT_PRESENTATION_OWN_WINDOW);
  s.window->KOI_update_to_frame_do_display({{100, 100}, {500, 400}}, 0);
  ASSERT_EQ(s.presenter->KOT_present_in_view_at_view_point(s.host.get(), {200, 150}), 1);
  // With this presentation kind the container is a window and not a view, so its frame is read
  // directly instead of through the stage's origin helper.
  auto *overlay = dynamic_cast<KOT_Overlay_Window *>(s.presenter->get_KOT_container());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->get_KOI_is_visible(), 1);
  const KOT_Point before = overlay->get_KOI_frame().minimum;
  // Same size, moved by (50, 20); the overlay must move by exactly that once the presentation is
  // updated.
  s.window->KOI_update_to_frame_do_display({{150, 120}, {550, 420}}, 0);
  EXPECT_EQ(s.presenter->KOT_update_presentation(), 1);
  EXPECT_EQ(overlay->get_KOI_frame().minimum.x, before.x + 50);
  EXPECT_EQ(overlay->get_KOI_frame().minimum.y, before.y + 20);
  s.presenter->KOT_close_panel();
  EXPECT_EQ(overlay->get_KOI_is_visible(), 0);
}

// Counts the key and main changes its overlay window reports.
class ZQT_Key_Counting_Presenter : public KOT_Selector_Presenter_Interface {
  ZQ_DECLARE_CLASS(ZQT_Key_Counting_Presenter)
 public:
  int became_key = 0;
  // The overlay reports becoming main through this same method, so one counter covers both
  // changes.
  void KOT_window_did_become_key(ZQ_Root *) override { ++became_key; }
};
ZQ_DEFINE_CLASS(ZQT_Key_Counting_Presenter, KOT_Selector_Presenter_Interface, {}, {})

TEST(Presenter, ItsOwnWindowTellsItOnceWhenItBecomesKeyOrMain) {
  ZQ_Ref<ZQT_Key_Counting_Presenter> presenter(
      static_cast<ZQT_Key_Counting_Presenter *>((new ZQT_Key_Counting_Presenter)->KOF_init()));
  ZQ_Ref<KOT_Overlay_Window> overlay((new KOT_Overlay_Window)->KOT_init_with_owner_size(presenter.get(), 100, 50));
  // Mode 2 is the inactive one: the request to become key is made but must have no effect, and the
  // owner hears nothing.
  overlay->KOT_set_presentation_mode(2);
  overlay->KOI_make_key_and_order_front();
  EXPECT_EQ(presenter->became_key, 0) << "an inactive overlay does not become key";
  overlay->KOT_set_presentation_mode(1);
  overlay->KOI_make_key_and_order_front();
  overlay->KOI_make_key_and_order_front();
  EXPECT_EQ(overlay->get_KOI_is_key(), 1);
  EXPECT_EQ(presenter->became_key, 1) << "told once, not again while it stays key";
  overlay->KOI_make_main_window();
  EXPECT_EQ(presenter->became_key, 2);
  // Clears the owner first, so that ordering out has no presenter left to report to.
  overlay->set_KOT_owner(nullptr);
  overlay->KOI_order_out();
}

// A key record with a character and modifier flags.
KOT_Event_Record *key_record(uint32_t character, uint32_t flags) {
  // The caller receives the creating reference; each use here puts the record straight into a
  // ZQ_Ref.
  auto *record = (new KOT_Event_Record)->KOF_init();
  record->type = KOT_EVENT_KEY_DOWN;
  record->modifier_flags = flags;
  record->characters->KOF_widestring_append_element(character);
  return record;
}

TEST(SelectorSubview, CommandWAndEscapeDismissTheSelectorInEveryKind) {
  for (uint32_t kind : {1u, 2u, 3u}) {
    for (bool escape : {false, true}) {
      // A fresh stage for each combination, so that exactly one dismissal can be expected from the
      // manager's count.
      Stage s;
      ASSERT_EQ(s.presenter->KOT_present_in_view_at_point(s.host.get(), {200, 150}), 1);
      // The subview is never added to the container. It reaches the presenter through its owner
      // alone, and the keys are handed to it by direct calls.
      ZQ_Ref<KOT_Selector_Inspector_Subview> subview(
          (new KOT_Selector_Inspector_Subview)->KOT_init_with_owner_size(s.presenter, 100, 50));
      subview->KOT_set_presentation_kind(kind);
      ZQ_Ref<KOT_Event_Record> record(escape ? key_record(27, 0) : key_record('w', KOT_COMMAND_KEY_MASK));
      // The two keys arrive by different routes: Escape, character 27, as a plain key down, and
      // Command-W as a key equivalent. Either one has to answer 1, meaning the key was used.
      const uint8_t answer = escape ? subview->KOI_key_down_using_record(record.get())
                                    : subview->KOI_perform_key_equivalent_using_record(record.get());
      EXPECT_EQ(answer, 1) << kind << escape;
      EXPECT_EQ(s.presenter->get_KOT_is_shown(), 0) << kind << escape;
      EXPECT_EQ(s.manager->KOT_take_dismissal_count(), 1u) << kind << escape;
      // Kind 2 turns hits away, yet the dismiss keys worked in it just the same.
      EXPECT_EQ(subview->get_KOT_accepts_hits(), kind == 2 ? 0 : 1);
    }
  }
  Stage s;
  ZQ_Ref<KOT_Selector_Inspector_Subview> subview(
      (new KOT_Selector_Inspector_Subview)->KOT_init_with_owner_size(s.presenter, 100, 50));
  ZQ_Ref<KOT_Event_Record> plain_w(key_record('w', 0));
  EXPECT_EQ(subview->KOI_perform_key_equivalent_using_record(plain_w.get()), 0) << "w without Command";
  // Kind 1 accepts hits, as the loop above showed, and (10, 10) lies inside the 100 x 50 frame.
  // The null answer therefore comes from there being no subview under the point.
  subview->KOT_set_presentation_kind(1);
  EXPECT_EQ(subview->KOI_hit_test({10, 10}), nullptr) << "only subviews take hits";
}

class ZQT_Popover_Delegate : public KOT_Popover_Client {
  ZQ_DECLARE_CLASS(ZQT_Popover_Delegate)
 public:
  // Both callbacks append to one string, so a single comparison checks their order and that each
  // came once.
  std::string log;
  void KOT_popover_will_close(ZQ_Root *) override { log += "will "; }
  void KOT_popover_did_close(ZQ_Root *) override { log += "did "; }
};
ZQ_DEFINE_CLASS(ZQT_Popover_Delegate, KOT_Popover_Client, {}, {})

TEST(PopoverController, ShowsTransientPopoversWithEmptySizesMadeTwoAndTellsItsDelegate) {
  ZQ_Ref<KOI_View> content((new KOI_View)->KOI_init_with_frame({{0, 0}, {80, 40}}));
  // Its height of 0 is the empty size under test: the positioning rectangle must come out 2 high,
  // while the width of 120 passes through unchanged.
  ZQ_Ref<KOI_View> flat((new KOI_View)->KOI_init_with_frame({{0, 0}, {120, 0}}));
  ZQ_Ref<KOT_Popover_Controller> controller((new KOT_Popover_Controller)->KOT_init_with_content_view(content.get()));
  ZQ_Ref<ZQT_Popover_Delegate> delegate(static_cast<ZQT_Popover_Delegate *>((new ZQT_Popover_Delegate)->KOF_init()));
  controller->set_KOT_popover_delegate(delegate.get());
  ZQP_Popover *popover = controller->get_KOT_popover();
  EXPECT_EQ(popover->behavior, ZQP_POPOVER_TRANSIENT);
  ASSERT_EQ(controller->KOT_show_relative_to_view(flat.get()), 1);
  EXPECT_EQ(popover->positioning_rect().width, 120);
  EXPECT_EQ(popover->positioning_rect().height, 2);
  EXPECT_EQ(popover->preferred_edge(), 1u);
  controller->KOT_close_panel();
  EXPECT_EQ(delegate->log, "will did ");
  EXPECT_FALSE(popover->is_shown());
}

}  // namespace presenter_test
