// The document window's split view and its delegate: how far the two
// dividers of a 1000-point window move, which panes collapse, an inspector
// pane of 340 points keeping its width as the window grows, and what a
// resize tells the navigator, the selectors and the document.
#include "engine/documents/hk_split_view_delegate.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_method.h"

#include <gtest/gtest.h>

namespace document_split_view_test {

namespace {

// Stands for the document, its selector manager and its navigator at once.
class ZQT_Split_Document : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Split_Document)
 public:
  // Starts as showing, like the navigator pane of a fresh window, so that the first collapse is a
  // real change.
  uint8_t showing = 1;
  int showing_sets = 0, selector_closes = 0, editing_ends = 0;
  // Both lookups return the object itself, so whatever the delegate sends to the navigator or the
  // selector manager ends up in the same set of counters.
  ZQ_Root *get_HK_shared_navigator() { return this; }
  ZQ_Root *get_KOT_attachment_list() { return this; }
  uint8_t get_HK_is_showing() { return showing; }
  // Counts each call, even one that repeats the current value, so a redundant message shows up in
  // the tests.
  void set_HK_is_showing(uint8_t flag) {
    showing = flag;
    ++showing_sets;
  }
  void KOT_close_selectors() { ++selector_closes; }
  void KOT_end_editing() { ++editing_ends; }
};
// Makes the methods reachable by selector name. The strings must match the names that are sent,
// including the colon that marks an argument.
const ZQ_Method_Entry k_split_document_methods[] = {
    ZQ_METHOD("get_HK_shared_navigator", &ZQT_Split_Document::get_HK_shared_navigator),
    ZQ_METHOD("get_KOT_attachment_list", &ZQT_Split_Document::get_KOT_attachment_list),
    ZQ_METHOD("get_HK_is_showing", &ZQT_Split_Document::get_HK_is_showing),
    ZQ_METHOD("set_HK_is_showing:", &ZQT_Split_Document::set_HK_is_showing),
    ZQ_METHOD("KOT_close_selectors", &ZQT_Split_Document::KOT_close_selectors),
    ZQ_METHOD("KOT_end_editing", &ZQT_Split_Document::KOT_end_editing),
};
ZQ_DEFINE_CLASS(ZQT_Split_Document, ZQ_Root, k_split_document_methods, {})

// A 1000-point window: navigator 150, canvas 508, inspector 340.
struct Window_Fixture {
  ZQ_Ref<ZQT_Split_Document> document{static_cast<ZQT_Split_Document *>((new ZQT_Split_Document)->KOF_init())};
  ZQ_Ref<HKFN_Document_SplitView_Delegate> delegate{(new HKFN_Document_SplitView_Delegate)->KOF_init()};
  ZQ_Ref<HK_Split_View> split{(new HK_Split_View)->HK_init_with_pane_count_width_height(3, 1000, 600)};
  ZQ_Ref<ZQ_Root> panes[3] = {ZQ_Ref<ZQ_Root>((new ZQ_Root)->KOF_init()), ZQ_Ref<ZQ_Root>((new ZQ_Root)->KOF_init()),
                              ZQ_Ref<ZQ_Root>((new ZQ_Root)->KOF_init())};
  explicit Window_Fixture(double inspector = 340) {
    for (uint32_t i = 0; i < 3; ++i) split->HK_set_view_of_pane(panes[i].get(), i);
    // The 2 stands for two dividers of one point each, leaving the canvas 1000 - 2 - 150 - 340 =
    // 508 points by default.
    split->HK_set_pane_widths_second_third(150, 1000 - 2 - 150 - inspector, inspector);
    split->set_HK_delegate(delegate.get());
    // The document comes last, so nothing done while the window is set up can reach the counters.
    delegate->set_HK_document(document.get());
  }
};

}  // namespace

TEST(DocumentSplitView, DividersOfAThousandPointWindowStayInTheirRanges) {
  Window_Fixture f;
  const struct {
    uint32_t divider;
    double asked, got;
  } cases[] = {{0, 300, 300}, {0, 900, 560}, {0, 10, 100}, {1, 100, 400}, {1, 990, 660}, {1, 500, 500}};
  // Divider 0 is held between 100 and 560, which is 440 short of the width, and divider 1 between
  // 400 and 660, 340 short of it. The cases share one window, so each starts where the previous
  // one left the dividers.
  for (const auto &c : cases) {
    ASSERT_TRUE(f.split->HK_set_position_of_divider(c.asked, c.divider));
    EXPECT_DOUBLE_EQ(f.split->HK_position_of_divider(c.divider), c.got) << c.divider << " at " << c.asked;
  }
  EXPECT_DOUBLE_EQ(f.delegate->splitViewConstrainMinCoordinateOfSubviewAt(f.split.get(), 0, 2), 400);
  // The window has only dividers 0 and 1, but larger indexes still get a defined number.
  EXPECT_DOUBLE_EQ(f.delegate->splitViewConstrainMaxCoordinateOfSubviewAt(f.split.get(), 0, 2), 1000);
  EXPECT_DOUBLE_EQ(f.delegate->splitViewConstrainMaxCoordinateOfSubviewAt(f.split.get(), 0, 5), 300);
  // A null split view counts as zero wide, so the limit for divider 0 becomes 0 - 440.
  EXPECT_DOUBLE_EQ(f.delegate->splitViewConstrainMaxCoordinateOfSubviewAt(nullptr, 0, 0), -440);
}

TEST(DocumentSplitView, TheCanvasAndForeignViewsNeverCollapse) {
  Window_Fixture f;
  // A view that was never placed in a pane; the delegate must refuse it instead of mistaking it
  // for one of its own.
  ZQ_Ref<ZQ_Root> stranger((new ZQ_Root)->KOF_init());
  EXPECT_TRUE(f.delegate->splitViewCanCollapseSubview(f.split.get(), f.panes[0].get()));
  EXPECT_FALSE(f.delegate->splitViewCanCollapseSubview(f.split.get(), f.panes[1].get()));
  EXPECT_TRUE(f.delegate->splitViewCanCollapseSubview(f.split.get(), f.panes[2].get()));
  EXPECT_FALSE(f.delegate->splitViewCanCollapseSubview(f.split.get(), stranger.get()));
  EXPECT_FALSE(f.delegate->splitViewShouldAdjustSizeOfSubview(f.split.get(), stranger.get()));
  // The split view asks the delegate before collapsing, so the call reports failure and the canvas
  // stays open.
  EXPECT_FALSE(f.split->HK_set_pane_collapsed(1, 1));
  EXPECT_FALSE(f.split->isSubviewCollapsed(f.panes[1].get()));
}

TEST(DocumentSplitView, AnInspectorOf340KeepsItsWidthOnGrowthOneOf341TakesItsShare) {
  for (double inspector : {340.0, 341.0}) {
    Window_Fixture f(inspector);
    // The window gains 200 points. An inspector of exactly 340 gets none of them, so the other two
    // panes absorb them all; one point more and it grows with the rest.
    f.split->HK_resize_to_width_height(1200, 600);
    if (inspector == 340.0) EXPECT_DOUBLE_EQ(f.split->HK_width_of_pane(2), 340);
    else EXPECT_GT(f.split->HK_width_of_pane(2), 341);
    // Whoever takes the growth, the panes must fill the window apart from its two dividers: 1200 -
    // 2.
    EXPECT_DOUBLE_EQ(f.split->HK_width_of_pane(0) + f.split->HK_width_of_pane(1) + f.split->HK_width_of_pane(2), 1198);
  }
}

TEST(DocumentSplitView, ResizesMoveTheNavigatorAndCloseSelectorsOnlyWhenTheirPanesCollapse) {
  Window_Fixture f;
  f.split->HK_resize_to_width_height(1100, 600);
  // A plain resize leaves the navigator's flag as it is, so the delegate sends nothing; the
  // document is still told to end editing.
  EXPECT_EQ(f.document->showing_sets, 0);
  EXPECT_EQ(f.document->selector_closes, 0);
  EXPECT_EQ(f.document->editing_ends, 1);
  ASSERT_TRUE(f.split->HK_set_pane_collapsed(0, 1));
  EXPECT_EQ(f.document->showing, 0);
  EXPECT_EQ(f.document->showing_sets, 1);
  ASSERT_TRUE(f.split->HK_set_pane_collapsed(2, 1));
  EXPECT_EQ(f.document->selector_closes, 1);
  // Collapsing the inspector closes the selectors but sends no second message to the navigator,
  // which is already hidden.
  EXPECT_EQ(f.document->showing_sets, 1);
  ASSERT_TRUE(f.split->HK_set_pane_collapsed(0, 0));
  EXPECT_EQ(f.document->showing, 1);
  // One for each layout change so far: the growth, the two collapses and the reopening.
  EXPECT_EQ(f.document->editing_ends, 4);
  // Without a document nothing is asked of anyone.
  f.delegate->set_HK_document(nullptr);
  // The fixture still holds the document after the delegate has let go of it, so its counter can
  // be read and must not have moved.
  f.split->HK_resize_to_width_height(1000, 600);
  EXPECT_EQ(f.document->editing_ends, 4);
}

}  // namespace document_split_view_test
