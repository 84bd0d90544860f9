// Point editing of the cubic Bezier kind: the refusal texts (the node
// limit, a changeable lock), hits on nodes, handles and segments, a node
// inserted with Shift on a segment, the first node of a closed outline
// removed, Option and Shift arrows, one "Edit Points" entry per run, and
// the point-edit menu.
#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cubic_bezier_edit_test {

// The owner layer's edit part: its message buffer.
class ZQT_Bezier_Edit_Layer : public HK_Graphic_Edit, public HK_Layer_Edit_Interface {
  // Stands in for the layer that a graphic reports to, so that a test can read the status text the
  // edit part writes.
  ZQ_DECLARE_CLASS(ZQT_Bezier_Edit_Layer)
 public:
  // Created with the object, which holds this reference until its destructor releases it. The
  // getter hands out the pointer without passing on ownership.
  KOF_String *message = (new KOF_String)->KOF_init();
  KOF_String *get_HK_message_text_buffer() override { return message; }

 protected:
  ~ZQT_Bezier_Edit_Layer() override { message->KOF_release(); }
};
ZQ_DEFINE_CLASS(ZQT_Bezier_Edit_Layer, HK_Graphic_Edit, {}, {})

KOG_Bezier_Segment node_at(double x, double y) { return {{x, y}, {x, y}, {x, y}}; }

// Builds one spline graphic with a mapping and an owner layer, and drives its edit part directly
// with made-up events. The tests then read nodes from the source part, messages from the layer and
// entries from the history.
struct Edit_Scene {
  // Declared before g, so it is destroyed after it; the draw part of g is given a plain pointer to
  // this mapping.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g;
  ZQ_Ref<HK_Graphic_Master> owner{(new HK_Graphic_Master)->KOF_init()};
  ZQ_Ref<ZQT_Bezier_Edit_Layer> layer;
  explicit Edit_Scene(std::vector<KOG_Bezier_Segment> nodes) {
    // Both rectangles are equal, so the scale is 1 and the event positions in the tests can be
    // read as node coordinates.
    mapping->HK_set_data_rect({{0, 0}, {200, 200}});
    mapping->HK_set_view_rect({{0, 0}, {200, 200}});
    mapping->HK_update_maps();
    // The run mode is shared by the whole process. It is changed only while the graphic is created
    // and then put back, so other tests find it as it was.
    const int32_t mode = KOT_run_mode();
    KOT_set_run_mode(1);
    g.reset(HK_Cubic_Bezier::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    KOT_set_run_mode(mode);
    draw()->coordinate_mapping = mapping.get();
    draw()->attributes->stroke_mode = 2;
    set(nodes);
    layer.reset(static_cast<ZQT_Bezier_Edit_Layer *>((new ZQT_Bezier_Edit_Layer)->KOT_init_with_master(owner.get())));
    // Together with the next line this forms the path from the graphic to its message buffer:
    // graphic, owner, edit part. Both links are set by hand from plain pointers.
    owner->edit_part = layer.get();
    g->owner_graphic = owner.get();
  }
  // Members are destroyed in reverse order, the layer first, then the owner, then the graphic. The
  // links are cut beforehand so that none still points at an object already gone.
  ~Edit_Scene() {
    g->owner_graphic = nullptr;
    owner->edit_part = nullptr;
  }
  // The casts in these three accessors are unchecked. They hold because g is created from the
  // class information of HK_Cubic_Bezier.
  HK_Cubic_Bezier_Source *source() const { return static_cast<HK_Cubic_Bezier_Source *>(g->source_part); }
  HK_Cubic_Bezier_Draw *draw() const { return static_cast<HK_Cubic_Bezier_Draw *>(g->draw_part); }
  HK_Cubic_Bezier_Edit *edit() const { return static_cast<HK_Cubic_Bezier_Edit *>(g->edit_part); }
  // Writes to the source part without going through the edit part. The order matters: nodes first,
  // then the geometry computed from them, then the draw part's pull of the result.
  void set(const std::vector<KOG_Bezier_Segment> &nodes) {
    source()->get_HK_bezier_nodes()->KOG_set_bezier_segments_count(nodes.data(), uint32_t(nodes.size()));
    source()->HK_update_geometry();
    draw()->HK_pull_source_data();
  }
  KOG_Bezier_Segment node(uint32_t i) const { return source()->get_HK_bezier_nodes()->elements[i]; }
  uint32_t count() const { return source()->get_HK_bezier_nodes()->count; }
  // Each comparison adds 0 or 1, so this counts the history steps titled exactly "Edit Points" and
  // passes over others.
  uint32_t point_edits() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < edit()->KOT_history_step_count(); ++i)
      n += edit()->history_titles->elements[i]->KOF_utf8_value() == "Edit Points";
    return n;
  }
  // Hands the event straight to the point editor, with no window or event queue between. The
  // editor's return value is passed on, so a test can check that an event was taken.
  uint8_t send(uint32_t type, double x, double y, uint32_t flags = 0, uint32_t clicks = 1) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = clicks;
    return edit()->HK_edit_points_with_mouse(e.get());
  }
  // Keys enter through the same method as the mouse. The character is given twice, with and
  // without modifiers, so both readings agree.
  uint8_t key(uint32_t character, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> e(
        (new KOT_Event_Record)
            ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
                KOT_EVENT_KEY_DOWN, flags, character, character, 0, 0));
    return edit()->HK_edit_points_with_mouse(e.get());
  }
  std::string status() const { return KOF_text(layer->message); }
};

// An open zigzag whose segment 2 runs from (40, 10) to (60, 10).
const std::vector<KOG_Bezier_Segment> kZigzag = {node_at(0, 10), node_at(20, 40), node_at(40, 10), node_at(60, 10), node_at(80, 40)};

}  // namespace cubic_bezier_edit_test

using namespace cubic_bezier_edit_test;

TEST(CubicBezierEdit, TheNodeLimitAndTheLockAreExplained) {
  Edit_Scene s(kZigzag);
  ASSERT_NE(dynamic_cast<HK_Cubic_Bezier_Edit *>(s.g->edit_part), nullptr);
  ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 1);
  // The two sides of the limit: 32768 nodes may still be edited, one more is refused.
  const struct {
    uint32_t nodes;
    uint8_t allowed;
  } cases[] = {{32768, 1}, {32769, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nodes);
    std::vector<KOG_Bezier_Segment> many(c.nodes, node_at(1, 1));
    s.set(many);
    EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), c.allowed);
  }
  // The text is left over from the last pass of the loop, the refused one.
  EXPECT_EQ(message->KOF_utf8_value(),
            "The number of splines is too large to graphically edit. Use the Data Table to edit splines.");
  // Back to five nodes, so the next refusal can only come from the lock.
  s.set(kZigzag);
  s.edit()->set_KOT_is_locked(1);
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(), "Unlock to point edit.");
}

TEST(CubicBezierEdit, ShiftClickOnASegmentInsertsANode) {
  Edit_Scene s(kZigzag);
  s.edit()->set_HK_is_closed(0);
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 10);  // starts the run
  s.send(KOT_EVENT_MOUSE_MOVED, 50, 10);
  // Segments count from 0 and this one runs from node 2 to node 3. The message counts from 1, so a
  // node inserted at index 3 is announced as #4.
  EXPECT_EQ(s.edit()->get_HK_hit_segment_index(), 2);
  EXPECT_EQ(s.status(), "Shift-click to add point #4");
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 10, KOT_SHIFT_KEY_MASK);
  ASSERT_EQ(s.count(), 6u);
  // The new node's handles start on the node itself. Splitting the curve at its middle would have
  // put the first handle at x = 45 instead of 50.
  const KOG_Bezier_Segment n = s.node(3);
  EXPECT_DOUBLE_EQ(n.second.x, 50);
  EXPECT_DOUBLE_EQ(n.first.x, 50);
  EXPECT_DOUBLE_EQ(n.third.y, 10);
  EXPECT_EQ(s.status(), "Inserted point #4");
  // The inserted node becomes the hit one, so the drag that follows moves it without another
  // press.
  EXPECT_EQ(s.edit()->get_HK_hit_point_index(), 3);
  // A drag moves the new node; the run records one entry.
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 50, 30);
  EXPECT_DOUBLE_EQ(s.node(3).second.y, 30);
  // A double click, sent before the history is read. The insertion and the drag must then add up
  // to one entry.
  EXPECT_EQ(s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0, 0, 2), 1);
  EXPECT_EQ(s.point_edits(), 1u);
}

TEST(CubicBezierEdit, RemovingTheFirstNodeKeepsAClosedOutlineClosed) {
  // The first and last node share a place, and is_closed is not set here, so the test relies on a
  // new graphic being closed.
  Edit_Scene s({node_at(10, 10), node_at(90, 10), node_at(90, 90), node_at(10, 90), node_at(10, 10)});
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  // Nodes 0 and 4 both lie at (10, 10); the lower index wins.
  EXPECT_EQ(s.edit()->get_HK_hit_point_index(), 0);
  EXPECT_EQ(s.status(), "Mouse-down to move point #1");
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10, KOT_SHIFT_KEY_MASK);
  // Removal alone would leave (90, 10) in front and open the outline. Closing it again leaves (10,
  // 10), (90, 90), (10, 90), (10, 10).
  ASSERT_EQ(s.count(), 4u);
  EXPECT_DOUBLE_EQ(s.node(0).second.x, s.node(3).second.x);
  EXPECT_DOUBLE_EQ(s.node(0).second.y, s.node(3).second.y);
  // The new first node is a copy of the last: (90, 10) gave way.
  EXPECT_DOUBLE_EQ(s.node(0).second.x, 10);
  EXPECT_DOUBLE_EQ(s.node(0).second.y, 10);
  EXPECT_DOUBLE_EQ(s.node(1).second.y, 90);
  // The only node of a closed outline goes, nothing copied.
  Edit_Scene one({node_at(10, 10)});
  one.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  one.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10, KOT_SHIFT_KEY_MASK);
  EXPECT_EQ(one.count(), 0u);
}

TEST(CubicBezierEdit, OptionShiftArrowsMoveTenAndHandlesFollowTheirNode) {
  Edit_Scene s({{{15, 20}, {20, 20}, {25, 20}}, node_at(60, 60), node_at(100, 20)});
  s.edit()->set_HK_is_closed(0);
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 20, 20);
  // Without Shift a second press on a node only hits it again; with Shift it would remove the
  // node.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 20, 20);
  ASSERT_EQ(s.edit()->get_HK_hit_point_index(), 0);
  s.key(KOT_RIGHT_ARROW_FUNCTION_KEY, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK);
  // Ten units to the right: the node goes from 20 to 30 and its handles from 15 to 25 and from 25
  // to 35, so the curve keeps its shape there.
  EXPECT_DOUBLE_EQ(s.node(0).second.x, 30);
  EXPECT_DOUBLE_EQ(s.node(0).first.x, 25);
  EXPECT_DOUBLE_EQ(s.node(0).third.x, 35);
  // Without modifiers the step is one unit, and down lowers y: 20 becomes 19.
  s.key(KOT_DOWN_ARROW_FUNCTION_KEY);
  EXPECT_DOUBLE_EQ(s.node(0).second.y, 19);
  // A handle is hit and moved on its own while points are edited.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 35, 19);
  EXPECT_EQ(s.edit()->get_HK_hit_handle_index(), 0);
  EXPECT_EQ(s.edit()->get_HK_hit_handle_side(), uint32_t(HK_BEZIER_HANDLE_OUT));
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 40, 30);
  EXPECT_DOUBLE_EQ(s.node(0).third.y, 30);
  EXPECT_DOUBLE_EQ(s.node(0).second.y, 19);
  // Escape ends the run. Two arrow moves and a handle drag then count as one entry, and the status
  // text is cleared.
  EXPECT_EQ(s.key(KOT_ESCAPE_CHARACTER), 1);
  EXPECT_EQ(s.point_edits(), 1u);
  EXPECT_EQ(s.status(), "");
}

TEST(CubicBezierEdit, ThePointEditMenuOffersStopEdit) {
  Edit_Scene s(kZigzag);
  // The press starts point editing; the menu is asked for while it is under way.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 10);
  ZQ_Ref<HK_Context_Menu> menu(s.edit()->HK_build_context_menu(nullptr));
  ASSERT_NE(menu.get(), nullptr);
  ASSERT_EQ(menu->items->length, 2u);
  EXPECT_EQ(static_cast<HK_Context_Menu_Item *>(menu->items->elements[1])->get_HK_title()->KOF_utf8_value(), "Stop Edit");
}

// The trajectory's edit part is the spline's with an open curve: removing
// its first node copies nothing onto the last.
TEST(CubicBezierEdit, TheTrajectoryIsEditedAsAnOpenSpline) {
  // Built by hand, since Edit_Scene is tied to the cubic Bezier parts. No owner graphic is
  // attached, so the edit has to work without a message buffer.
  ZQ_Ref<HK_Page_Point_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  mapping->HK_set_data_rect({{0, 0}, {200, 200}});
  mapping->HK_set_view_rect({{0, 0}, {200, 200}});
  mapping->HK_update_maps();
  const int32_t mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> g(HK_Trajectory::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  KOT_set_run_mode(mode);
  auto *edit = dynamic_cast<HK_Trajectory_Edit *>(g->edit_part);
  ASSERT_NE(edit, nullptr);
  // Nothing has set this, so it is the value a new trajectory starts with.
  EXPECT_EQ(edit->get_HK_is_closed(), 0);
  static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping.get();
  auto *source = static_cast<HK_Trajectory_Source *>(g->source_part);
  const KOG_Bezier_Segment nodes[] = {node_at(10, 10), node_at(50, 50), node_at(90, 10)};
  source->get_HK_bezier_segments()->KOG_set_bezier_segments_count(nodes, 3);
  source->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  auto send = [&](double x, double y, uint32_t flags) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = KOT_EVENT_LEFT_MOUSE_DOWN;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = 1;
    edit->HK_edit_points_with_mouse(e.get());
  };
  // The first press starts the run; the second, with Shift, removes the node it hits.
  send(10, 10, 0);
  send(10, 10, KOT_SHIFT_KEY_MASK);
  ASSERT_EQ(source->get_HK_bezier_segments()->count, 2u);
  // Copying one end onto the other would make both x values equal. They stay 50 and 90, the two
  // nodes that were not removed.
  EXPECT_DOUBLE_EQ(source->get_HK_bezier_segments()->elements[0].second.x, 50);
  EXPECT_DOUBLE_EQ(source->get_HK_bezier_segments()->elements[1].second.x, 90);
}
