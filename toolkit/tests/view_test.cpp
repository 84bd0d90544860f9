// The model view tree: mappings, conversions, auto-resizing, hit tests,
// redraw collection, drawing through a device and events climbing the tree.
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small trees of views in memory and checks how geometry, redraw marks, drawing and events
// pass between parent and child. Rectangles are given by their two corners, not by origin and
// size, and a frame is in the coordinates of the superview. The tests first link the views, then
// change or query one and read the effect there or on a relative. Two subclasses make calls
// visible: a device that writes a trace and a view that accepts mouse-downs.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }
KOI_View *view(KOT_Rectangle frame) { return (new KOI_View)->KOI_init_with_frame(frame); }

void expect_rect(const KOT_Rectangle &r, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0);
  EXPECT_DOUBLE_EQ(r.minimum.y, y0);
  EXPECT_DOUBLE_EQ(r.maximum.x, x1);
  EXPECT_DOUBLE_EQ(r.maximum.y, y1);
}

TEST(View, MappingsFollowBoundsOnlyInsideAWindow) {
  ZQ_Ref<KOI_View> root(view(rect(0, 0, 300, 300)));
  ZQ_Ref<KOI_View> v(view(rect(10, 20, 110, 70)));
  root->KOI_add_subview(v.get());
  expect_rect(v->get_KOI_bounds(), 0, 0, 100, 50);
  KOT_Point p = {15, 25};
  v->KOI_convert_point_from_view(&p, root.get());
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 5);

  // Without a window the new bounds leave the mapping alone.
  v->KOI_update_to_bounds(rect(0, 0, 200, 100));
  EXPECT_EQ(v->get_KOI_super_to_self_mapping().sx, 1);
  // Inside a window it is recomputed: s = 2, t = (-20, -40).
  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOF_init());
  root->KOI_reset_to_superview_window(nullptr, window.get());
  EXPECT_EQ(v->get_KOI_window(), window.get());
  // The bounds are already 200 by 100 from the call made without a window, and repeating the same
  // rectangle does nothing. Going back to 100 by 50 first makes the next call a real change.
  v->KOI_update_to_bounds(rect(0, 0, 100, 50));
  v->KOI_update_to_bounds(rect(0, 0, 200, 100));
  // The frame starts at (10, 20) and is 100 wide, so the scale is 200 / 100 = 2 and the offsets
  // are -2 * 10 = -20 and -2 * 20 = -40. The point (15, 25) then maps to 2 * 15 - 20 = 10 and 2 *
  // 25 - 40 = 10.
  const KOT_Mapping m = v->get_KOI_super_to_self_mapping();
  EXPECT_EQ(m.sx, 2);
  EXPECT_EQ(m.tx, -20);
  EXPECT_EQ(m.ty, -40);
  p = {15, 25};
  v->KOI_convert_point_from_view(&p, root.get());
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  v->KOI_convert_point_to_view(&p, root.get());
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 25);

  // Same bounds again: nothing changes and nothing is marked.
  v->set_KOI_does_need_displayed(0);
  v->KOI_update_to_bounds(rect(0, 0, 200, 100));
  EXPECT_EQ(v->get_KOI_does_need_displayed(), 0);
}

TEST(View, AutoresizingLaysOutSubviewsByTheirMasks) {
  // The parent grows by 50. A single flexible part takes all of it, and two flexible margins get
  // 25 each, giving 35 and 105. With all three flexible the parts scale by 1.5 instead: margins 10
  // and 20 and width 70 become 15, 30 and 105, so the view spans 15 to 120.
  struct Case { uint32_t mask; double x0, x1; };
  // Parent bounds width 100 -> 150; subview (10..80).
  const Case cases[] = {
      {0, 10, 80},                                       // neither moved nor resized
      {KOI_WIDTH_SIZABLE, 10, 130},                      // left edge and right margin kept
      {KOI_MIN_X_MARGIN, 60, 130},                       // moved right by the growth
      {KOI_MIN_X_MARGIN | KOI_MAX_X_MARGIN, 35, 105},    // moved by half of it
      {KOI_MAX_X_MARGIN, 10, 80},
      {KOI_MIN_X_MARGIN | KOI_WIDTH_SIZABLE | KOI_MAX_X_MARGIN, 15, 120},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOI_View> parent(view(rect(0, 0, 100, 100)));
    ZQ_Ref<KOI_View> child(view(rect(10, 10, 80, 20)));
    child->set_KOI_auto_resizing_mask(c.mask);
    parent->KOI_add_subview(child.get());
    // The layout happens during this call, so the mask and the subview must be in place before it.
    parent->KOI_update_to_frame(rect(0, 0, 150, 100));
    EXPECT_DOUBLE_EQ(child->get_KOI_frame().minimum.x, c.x0) << c.mask;
    EXPECT_DOUBLE_EQ(child->get_KOI_frame().maximum.x, c.x1) << c.mask;
    EXPECT_DOUBLE_EQ(child->get_KOI_frame().minimum.y, 10) << c.mask;
  }
  // Height flexible follows the vertical growth.
  ZQ_Ref<KOI_View> parent(view(rect(0, 0, 100, 100)));
  ZQ_Ref<KOI_View> child(view(rect(0, 10, 50, 90)));
  child->set_KOI_auto_resizing_mask(KOI_HEIGHT_SIZABLE);
  parent->KOI_add_subview(child.get());
  // The height grows by 20, so the subview's maximum y moves from 90 to 110 while its minimum
  // stays at 10.
  parent->KOI_update_to_frame_size(100, 120);
  expect_rect(child->get_KOI_frame(), 0, 10, 50, 110);
}

TEST(View, HitTestsAndLocating) {
  ZQ_Ref<KOI_View> root(view(rect(0, 0, 200, 200)));
  ZQ_Ref<KOI_View> a(view(rect(10, 10, 60, 60)));
  ZQ_Ref<KOI_View> b(view(rect(40, 40, 90, 90)));
  root->KOI_add_subview(a.get());
  root->KOI_add_subview(b.get());
  EXPECT_EQ(root->KOI_hit_test({200, 200}), root.get());  // the bounds' edge counts
  EXPECT_EQ(root->KOI_hit_test({201, 5}), nullptr);
  EXPECT_EQ(root->KOI_hit_test({50, 50}), b.get());       // the front view wins
  EXPECT_EQ(root->KOI_hit_test({20, 20}), a.get());
  EXPECT_EQ(root->KOI_quorvel_view_at_point({50, 50}), nullptr);  // plain views never answer
  EXPECT_TRUE(a->KOI_is_descendant_of_view(root.get()));
  EXPECT_FALSE(root->KOI_is_descendant_of_view(a.get()));
  // A view cannot become its own ancestor's subview.
  a->KOI_add_subview(root.get());
  EXPECT_EQ(a->KOI_subviews_count(), 0u);
  EXPECT_EQ(root->KOI_view_at_index(5), nullptr);
}

TEST(View, ReplaceRemoveAndChangedViews) {
  ZQ_Ref<KOI_View> root(view(rect(0, 0, 100, 100)));
  ZQ_Ref<KOI_View> a(view(rect(0, 0, 10, 10)));
  ZQ_Ref<KOI_View> b(view(rect(0, 0, 10, 10)));
  ZQ_Ref<KOI_View> hidden(view(rect(0, 0, 10, 10)));
  ZQ_Ref<KOI_View> stranger(view(rect(0, 0, 10, 10)));
  root->KOI_add_subview(a.get());
  root->KOI_add_subview(hidden.get());
  hidden->set_KOI_is_hidden(1);
  root->KOI_replace_subview_with(stranger.get(), b.get());  // not a.get() subview: nothing
  EXPECT_EQ(root->KOI_subviews_count(), 2u);
  root->KOI_replace_subview_with(a.get(), b.get());
  // The new view takes over the slot of the old one, ahead of hidden, rather than being appended.
  EXPECT_EQ(root->KOI_view_at_index(0), b.get());
  EXPECT_EQ(a->get_KOI_superview(), nullptr);
  ZQ_Ref<KOF_Object_Array> changed((new KOF_Object_Array)->KOF_init());
  // With its own mark cleared, root stays out of the list, and the hidden subview is left out too,
  // so only b remains. It also means that the mark checked at the end comes from removing b.
  root->set_KOI_does_need_displayed(0);
  root->KOI_append_changed_views_to_array(changed.get());
  ASSERT_EQ(changed->length, 1u);
  EXPECT_EQ(changed->elements[0], b.get());
  b->KOI_remove_from_superview();
  EXPECT_EQ(root->KOI_subviews_count(), 1u);
  EXPECT_EQ(root->get_KOI_does_need_displayed(), 1);
}

// A drawing device that records the embedded views.
class ZQT_Recording_Device : public KOT_Drawing_Device_Interface {
  ZQ_DECLARE_CLASS(ZQT_Recording_Device)
 public:
  std::string trace;
  // Each opened view adds a bracket and the right edge of its frame, cut to a whole number, so
  // nesting can be read from the text: a frame ending at 100 around one ending at 50 gives
  // [100[50]].
  void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *, KOF_String *, uint32_t, KOT_Rectangle f,
                                                      KOT_Rectangle) override {
    trace += "[" + std::to_string(static_cast<int>(f.maximum.x));
  }
  void KOT_end_embedded_view(ZQ_Root *) override { trace += "]"; }
};

// A view that handles mouse-downs.
class ZQT_Handling_View : public KOI_View {
  ZQ_DECLARE_CLASS(ZQT_Handling_View)
 public:
  // The 1 returned here comes back as the result of the leaf that was asked first, while
  // is_handled leaves its mark in the shared record.
  uint8_t KOI_mouse_down_using_record(KOT_Event_Record *record) override {
    record->is_handled = 1;
    return 1;
  }
};

}  // namespace

ZQ_DEFINE_CLASS(ZQT_Recording_Device, KOT_Drawing_Device_Interface, {}, {})
ZQ_DEFINE_CLASS(ZQT_Handling_View, KOI_View, {}, {})

namespace {

TEST(View, DrawingOpensEmbeddedViewsAndTheBaseDeviceReports) {
  ZQ_Ref<KOI_View> root(view(rect(0, 0, 100, 100)));
  ZQ_Ref<KOI_View> inner(view(rect(0, 0, 50, 50)));
  ZQ_Ref<KOI_View> leaf(view(rect(0, 0, 20, 20)));
  root->KOI_add_subview(inner.get());
  inner->KOI_add_subview(leaf.get());
  ZQ_Ref<ZQT_Recording_Device> device(new ZQT_Recording_Device);
  root->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->trace, "[100[50]]");  // a view without subviews opens nothing
  // The leaf opens no embedded view, yet drawing still reaches it and clears its mark.
  EXPECT_EQ(leaf->get_KOI_does_need_displayed(), 0);

  ZQ_Ref<KOT_Drawing_Device_Interface> base(new KOT_Drawing_Device_Interface);
  std::string report = stderr_of([&] { root->KOI_draw_using_context(base.get()); });
  EXPECT_NE(report.find("KOT_begin_embedded_view:name:flags:frame:bounds:"), std::string::npos);
  std::string rough = stderr_of([&] { leaf->KOI_move_to_center(); });
  EXPECT_NE(rough.find("roughed in"), std::string::npos);
}

TEST(View, EventsClimbToAHandlingAncestor) {
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
  ZQ_Ref<KOI_View> root(view(rect(0, 0, 100, 100)));
  ZQ_Ref<KOI_View> leaf(view(rect(0, 0, 10, 10)));
  root->KOI_add_subview(leaf.get());
  EXPECT_EQ(leaf->KOI_mouse_down_using_record(record.get()), 0);
  ZQ_Ref<ZQT_Handling_View> handler(static_cast<ZQT_Handling_View *>((new ZQT_Handling_View)->KOI_init_with_frame(rect(0, 0, 200, 200))));
  handler->KOI_add_subview(root.get());
  EXPECT_EQ(leaf->KOI_mouse_down_using_record(record.get()), 1);
  EXPECT_EQ(record->is_handled, 1u);
  // The record still holds is_handled = 1 from the mouse-down, so it is the return value that
  // tells that no view took the key.
  EXPECT_EQ(leaf->KOI_key_down_using_record(record.get()), 0);
}

TEST(View, VisibleRectangleIsCutByTheClippingAncestor) {
  ZQ_Ref<KOI_View> clip(view(rect(0, 0, 50, 50)));
  clip->set_KOI_does_clip_to_bounds(1);
  ZQ_Ref<KOI_View> content(view(rect(0, 0, 200, 200)));
  ZQ_Ref<KOI_View> v(view(rect(20, 20, 120, 120)));
  clip->KOI_add_subview(content.get());
  content->KOI_add_subview(v.get());
  // The clip rectangle, 0 to 50, is shifted into the view's own coordinates by its origin of 20,
  // giving -20 to 30. The result is not cut to the view's own bounds, which would make it start at
  // 0.
  expect_rect(v->KOI_visible_rectangle(), -20, -20, 30, 30);
  // With no clipping ancestor the answer is the view's own bounds, 10 by 20 from the origin.
  ZQ_Ref<KOI_View> lone(view(rect(5, 5, 15, 25)));
  expect_rect(lone->KOI_visible_rectangle(), 0, 0, 10, 20);
}

}  // namespace
