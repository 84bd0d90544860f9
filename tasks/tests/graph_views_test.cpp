// The chart tasks' graph views: drags that turn or step the graph, the
// touch view's magnification and panning, and the map view's dead zone.
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_native_event.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/graphs/ex_graph_views.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/kit/kot_event_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A graph controller that notes what the views send it.
struct Noting_Graph : EX_Graph_View_Controller {
  std::vector<std::string> heard;
  double yaw = 0, pitch = 0;
  uint8_t touches = 0, animating = 0;
  void EX_increment_yaw_angle(double d) override { yaw += d; }
  void EX_increment_pitch_angle(double d) override { pitch += d; }
  void EX_update_graph() override { heard.push_back("update"); }
  void EX_invalidate_hit_timer() override { heard.push_back("invalidate"); }
  void EX_prepare_for_mouse_down() override { heard.push_back("prepare"); }
  uint8_t EX_does_touch() override { return touches; }
  uint8_t EX_is_animating() override { return animating; }
  void EX_stop_animation() override { heard.push_back("stop"); }
  void EX_start_animation() override { heard.push_back("start"); }
};

ZQ_Ref<KOT_Native_Event> ext_event(double x, double y, uint32_t clicks = 1) {
  ZQP_Native_Event e;
  e.x = x;
  e.y = y;
  e.click_count = clicks;
  return ZQ_Ref<KOT_Native_Event>((new KOT_Native_Event)->KOT_init_with_platform_event(&e));
}

}  // namespace

TEST(GraphViews, DragsTurnTheGraphEvenWithoutAnEventQualifier) {
  ZQ_Ref<Noting_Graph> graph(static_cast<Noting_Graph *>((new Noting_Graph)->KOF_init()));
  ZQ_Ref<EX_Graph_View> view((new EX_Graph_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
  // Nothing without a controller.
  view->KOT_mouse_dragged(ext_event(10, 10).get());
  EXPECT_EQ(view->get_EX_is_dragging(), 0);
  graph->EX_update_with_graph_view(view.get());
  EXPECT_EQ(view->get_EX_graph_view_controller(), graph.get());
  view->KOT_mouse_down(ext_event(0, 0).get());
  EXPECT_TRUE(graph->heard.empty());  // the graphic hears nothing: no touching
  view->KOT_mouse_dragged(ext_event(200, 0).get());
  EXPECT_DOUBLE_EQ(graph->yaw, 1.0);
  EXPECT_DOUBLE_EQ(graph->pitch, 0.0);
  EXPECT_EQ(view->get_EX_is_dragging(), 1);
  view->KOT_mouse_dragged(ext_event(200, 200).get());
  EXPECT_DOUBLE_EQ(graph->pitch, -1.0);
  EXPECT_EQ(graph->heard, (std::vector<std::string>{"invalidate", "update", "invalidate", "update"}));
  graph->heard.clear();
  view->KOT_mouse_up(ext_event(200, 200).get());
  EXPECT_EQ(view->get_EX_is_dragging(), 0);
  EXPECT_EQ(graph->heard, (std::vector<std::string>{"update"}));
  // A touching controller prepares before the graphic hears the click.
  graph->heard.clear();
  graph->touches = 1;
  view->KOT_mouse_down(ext_event(5, 5).get());
  ASSERT_FALSE(graph->heard.empty());
  EXPECT_EQ(graph->heard.front(), "prepare");
  graph->EX_update_with_graph_view(nullptr);
}

TEST(GraphViews, TouchViewsMagnifyAroundTheClickAndPanWithinTheBorder) {
  ZQ_Ref<Noting_Graph> graph(static_cast<Noting_Graph *>((new Noting_Graph)->KOF_init()));
  ZQ_Ref<KOI_View> superview((new KOI_View)->KOI_init_with_frame({{0, 0}, {400, 300}}));
  auto *touch = new EX_Touch_View;
  ZQ_Ref<EX_Touch_View> held(touch->KOI_init_with_frame({{0, 0}, {400, 300}}));
  superview->KOI_add_subview(touch);
  touch->setEX_view_controller(graph.get());
  graph->animating = 1;
  touch->KOT_mouse_down(ext_event(100, 50, 2).get());
  EXPECT_EQ(graph->heard, (std::vector<std::string>{"stop", "invalidate"}));
  EXPECT_EQ(touch->EX_is_magnified(), 1);
  EXPECT_EQ(touch->get_EX_magnification_scale(), 2);
  KOT_Rectangle f = touch->get_KOI_frame();
  EXPECT_EQ(f.minimum.x, -100);
  EXPECT_EQ(f.minimum.y, -50);
  EXPECT_EQ(f.maximum.x - f.minimum.x, 800);
  EXPECT_EQ(f.maximum.y - f.minimum.y, 600);

  // Panning: at most 30 points past either edge of the superview.
  touch->EX_panning_touches_moved(ext_event(1000, 50).get());
  f = touch->get_KOI_frame();
  EXPECT_EQ(f.minimum.x, 30);  // the left edge at most 30 points inside
  EXPECT_EQ(touch->EX_is_dragging(), 1);
  touch->EX_panning_touches_moved(ext_event(-2000, 50).get());
  f = touch->get_KOI_frame();
  EXPECT_EQ(f.maximum.x, 370);  // the right edge at most 30 points inside
  EXPECT_EQ(f.maximum.x - f.minimum.x, 800);
  touch->EX_pan_to_limits();
  f = touch->get_KOI_frame();
  EXPECT_EQ(f.maximum.x, 400);  // back inside: the right edge at the superview's

  // A second double click clears the magnification, not the frame.
  touch->KOT_mouse_down(ext_event(10, 10, 2).get());
  EXPECT_EQ(touch->EX_is_magnified(), 0);
  EXPECT_EQ(touch->get_EX_magnification_scale(), 1);
  EXPECT_EQ(touch->get_KOI_frame().maximum.x - touch->get_KOI_frame().minimum.x, 800);
  touch->KOI_remove_from_superview();
}

TEST(GraphViews, AMapViewDragStartsOnlyAfterFivePoints) {
  ZQ_Ref<Noting_Graph> graph(static_cast<Noting_Graph *>((new Noting_Graph)->KOF_init()));
  auto *map = new EX_Map_View;
  ZQ_Ref<EX_Touch_View> held(map->KOI_init_with_frame({{0, 0}, {400, 300}}));
  map->setEX_view_controller(graph.get());
  map->KOT_mouse_down(ext_event(100, 100).get());
  map->KOT_mouse_dragged(ext_event(104.9, 95.1).get());
  EXPECT_TRUE(graph->heard.empty());
  map->KOT_mouse_dragged(ext_event(105, 100).get());
  EXPECT_EQ(graph->heard, (std::vector<std::string>{"invalidate", "update"}));
  // Once started, every move counts.
  map->KOT_mouse_dragged(ext_event(105.5, 100).get());
  EXPECT_EQ(graph->heard.size(), 4u);
  // The touch view's rotation: the move since the previous location.
  map->EX_rotation_touches_moved(ext_event(305.5, 100).get());
  EXPECT_DOUBLE_EQ(graph->yaw, 1.0);
  EXPECT_EQ(map->EX_is_dragging(), 1);
}
