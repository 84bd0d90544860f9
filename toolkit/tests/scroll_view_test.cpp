// Scroll views: structure, scrolling by overshoot, drawing, live-scroll
// notifications and the scroller's codes.
#include "foundation/core/zq_method.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A document view that counts how often a scroll view asks it to place its input selector, so a
// live-scroll notification leaves a trace.
class ZQT_Placed_View : public KOI_View {
  ZQ_DECLARE_CLASS(ZQT_Placed_View)
 public:
  int placements = 0;
  void place() { ++placements; }
};
namespace {
// The notification arrives by method name, so the table ties that name to place(); with another
// string here the counter would stay at 0.
const ZQ_Method_Entry k_placed_methods[] = {ZQ_METHOD("KOT_update_input_selector_placement", &ZQT_Placed_View::place)};
}  // namespace
ZQ_DEFINE_CLASS(ZQT_Placed_View, KOI_View, k_placed_methods, {})

class ZQT_Recording_Device : public KOT_Drawing_Device_Interface {
  ZQ_DECLARE_CLASS(ZQT_Recording_Device)
 public:
  std::vector<std::string> calls;
  KOT_Rectangle document_frame = {};
  ZQ_Root *color = nullptr;
  void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *, KOF_String *, uint32_t, KOT_Rectangle,
                                                       KOT_Rectangle) override {
    calls.push_back("view");
  }
  void KOT_end_embedded_view(ZQ_Root *) override { calls.push_back("end view"); }
  void KOT_begin_overflow_block_color_frame_bounds_document_frame(ZQ_Root *, ZQ_Root *c, KOT_Rectangle, KOT_Rectangle,
                                                                  KOT_Rectangle d) override {
    calls.push_back("block");
    // Null when the block is opened without a background, as the drawing test checks after
    // switching the background off.
    color = c;
    document_frame = d;
  }
  void KOT_end_overflow_block() override { calls.push_back("end block"); }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Device, KOT_Drawing_Device_Interface, {}, {})

namespace {

KOI_Scroll_View *scroll_view(double w, double h) {
  return (new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {w, h}});
}

// Frames are written as two corners, not as origin and size: view_of(500, 300, 40, 60) runs from
// (40, 60) to (540, 360).
KOI_View *view_of(double w, double h, double x = 0, double y = 0) {
  return (new KOI_View)->KOI_init_with_frame({{x, y}, {x + w, y + h}});
}

// Scrolling shows up in the content view's bounds, whose minimum goes negative as later parts of
// the document come into view: 150 points of scrolling read as -150.
double origin_x(KOI_Scroll_View *s) { return s->KOI_content_view()->get_KOI_bounds().minimum.x; }

TEST(ScrollView, ContentAndDocumentViews) {
  ZQ_Ref<KOI_Scroll_View> s(scroll_view(200, 100));
  KOI_View *content = s->KOI_content_view();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->get_KOI_auto_resizing_mask(), 18u);
  EXPECT_TRUE(s->get_KOI_does_clip_to_bounds());
  EXPECT_EQ(s->KOI_document_view(), nullptr);
  // The offset of (40, 60) is there to be dropped: taking the view as the document moves it to (0,
  // 0) and keeps its size of 500 x 300.
  ZQ_Ref<KOI_View> document(view_of(500, 300, 40, 60));
  s->KOI_update_to_document_view(document.get());
  EXPECT_EQ(s->KOI_document_view(), document.get());
  EXPECT_EQ(document->get_KOI_frame().minimum.x, 0);
  EXPECT_EQ(document->get_KOI_frame().maximum.x, 500);
  // Moves the document away by (5, 5) so that setting it again has something to undo; the subview
  // count of 1 shows that it was not added twice.
  document->KOI_update_to_frame({{5, 5}, {505, 305}});
  s->KOI_update_to_document_view(document.get());  // the same view: only back to (0, 0)
  EXPECT_EQ(content->KOI_subviews_count(), 1u);
  EXPECT_EQ(document->get_KOI_frame().minimum.y, 0);
  // Null for either view is refused with a message on stderr, and the document set before stays in
  // place.
  const std::string report = stderr_of([&] {
    s->KOI_update_to_document_view(nullptr);
    s->KOI_update_to_content_view(nullptr);
  });
  EXPECT_NE(report.find("Document view can not be nil."), std::string::npos);
  EXPECT_NE(report.find("Content view can not be nil."), std::string::npos);
  EXPECT_EQ(s->KOI_document_view(), document.get());
  s->KOI_update_document_size(800, 50);
  EXPECT_EQ(document->get_KOI_frame().maximum.x, 800);
}

TEST(ScrollView, ScrollsByTheOvershootWithinTheDocument) {
  ZQ_Ref<KOI_Scroll_View> s(scroll_view(200, 100));
  ZQ_Ref<KOI_View> document(view_of(500, 100));
  s->KOI_update_to_document_view(document.get());
  // x = 350 lies 150 past the right edge of the 200-point view, so the origin goes to -150 and the
  // maximum to -150 + 200 = 50.
  s->KOI_scroll_so_view_shows_the_point(s.get(), 350, 50);
  EXPECT_EQ(origin_x(s.get()), -150);
  EXPECT_EQ(s->KOI_content_view()->get_KOI_bounds().maximum.x, 50);
  // The furthest origin is 200 - 500 = -300, which shows the document's last 200 points.
  s->KOI_scroll_so_view_shows_the_point(s.get(), 900, 50);  // limited to the document.get()
  EXPECT_EQ(origin_x(s.get()), -300);
  ZQ_Ref<KOI_Scroll_View> t(scroll_view(200, 100));
  ZQ_Ref<KOI_View> d2(view_of(500, 100));
  t->KOI_update_to_document_view(d2.get());
  // Cleared first, so that finding it still 0 afterwards proves the call asked for no redraw.
  t->set_KOI_does_need_displayed(0);
  t->KOI_scroll_so_view_shows_the_point(t.get(), -10, 50);  // already at 0
  EXPECT_EQ(origin_x(t.get()), 0);
  EXPECT_FALSE(t->get_KOI_does_need_displayed());
  // A rectangle sticking out on both sides is aligned at its minimum edge.
  t->KOI_scroll_so_view_shows_the_rectangle(t.get(), {{-20, 10}, {260, 20}});
  EXPECT_EQ(origin_x(t.get()), 0);
  // The second corner puts the right edge at 260, 60 past the view, hence -60; the left edge at
  // 150 is already visible.
  t->KOI_scroll_so_view_shows_the_rectangle(t.get(), {{150, 10}, {260, 20}});
  EXPECT_EQ(origin_x(t.get()), -60);
  // A document that fits never scrolls.
  ZQ_Ref<KOI_Scroll_View> u(scroll_view(200, 100));
  ZQ_Ref<KOI_View> small(view_of(100, 50));
  u->KOI_update_to_document_view(small.get());
  u->KOI_scroll_so_view_shows_the_point(u.get(), 1000, 1000);
  EXPECT_EQ(origin_x(u.get()), 0);
  EXPECT_EQ(u->KOI_content_view()->get_KOI_bounds().minimum.y, 0);
}

TEST(ScrollView, DrawsAnOverflowBlockAroundTheDocument) {
  ZQ_Ref<KOI_Scroll_View> s(scroll_view(200, 100));
  ZQ_Ref<ZQT_Recording_Device> device(new ZQT_Recording_Device);
  device->KOF_init();
  s->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->calls, (std::vector<std::string>{"block", "end block"}));  // the background alone
  EXPECT_NE(device->color, nullptr);
  ZQ_Ref<KOI_View> document(view_of(500, 300));
  s->KOI_update_to_document_view(document.get());
  s->set_KOI_does_draw_background(0);
  device->calls.clear();
  s->KOI_draw_using_context(device.get());
  ASSERT_FALSE(device->calls.empty());
  EXPECT_EQ(device->calls.front(), "block");
  EXPECT_EQ(device->calls.back(), "end block");
  EXPECT_EQ(device->color, nullptr);
  EXPECT_EQ(device->document_frame.maximum.x, 500);
  device->calls.clear();
  s->set_KOI_is_hidden(1);
  // A hidden view draws nothing yet still clears the flag, so it is not left waiting for a redraw.
  s->set_KOI_does_need_displayed(1);
  s->KOI_draw_using_context(device.get());
  EXPECT_TRUE(device->calls.empty());
  EXPECT_FALSE(s->get_KOI_does_need_displayed());
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  s->KOI_update_background_color(red.get());
  EXPECT_TRUE(static_cast<KOT_Color_Value *>(s->get_KOI_background_color())->KOT_is_equal_to_color(red.get()));
}

TEST(ScrollView, NotifyingScrollViewFollowsLiveScrolling) {
  EXPECT_EQ(KOI_Scroll_View::KOI_control_exposed_class(), KOT_Notifying_Scroll_View::KOF_class_record());
  // Held as a bare pointer because the test gives up the reference itself halfway through, with
  // KOF_release().
  auto *s = static_cast<KOT_Notifying_Scroll_View *>(
      (new KOT_Notifying_Scroll_View)->KOI_init_with_frame({{0, 0}, {100, 100}}));
  ZQ_Ref<ZQT_Placed_View> document(new ZQT_Placed_View);
  document->KOI_init_with_frame({{0, 0}, {300, 300}});
  s->KOI_update_to_document_view(document.get());
  s->KOT_post_live_scroll();
  s->KOT_post_live_scroll();
  EXPECT_EQ(document->placements, 2);
  ZQ_Ref<KOT_Notifying_Scroll_View> other(static_cast<KOT_Notifying_Scroll_View *>(
      (new KOT_Notifying_Scroll_View)->KOI_init_with_frame({{0, 0}, {100, 100}})));
  s->KOF_release();  // unregisters
  // This view was given no document, so a count still at 2 shows that its post does not reach the
  // released view's document.
  other->KOT_post_live_scroll();
  EXPECT_EQ(document->placements, 2);
}

TEST(Scroller, HitPartsOutsideTheTableReadAsZero) {
  ZQ_Ref<KOI_Scroller> scroller((new KOI_Scroller)->KOF_init());
  // 6 is kept and 7 falls back to 0, so 6 is the highest code this test sees accepted.
  scroller->set_KOI_hit_part_type(6);
  EXPECT_EQ(scroller->get_KOI_hit_part_type(), 6u);
  scroller->set_KOI_hit_part_type(7);
  EXPECT_EQ(scroller->get_KOI_hit_part_type(), 0u);
}

}  // namespace
