// The headless split view: pane frames, dividers moved within the
// delegate's limits and never past their neighbours, collapsing only what
// the delegate allows, and a change of width shared among the panes the
// delegate lets adjust.
#include "platform/ui/split/zqp_split_view.h"

#include <gtest/gtest.h>

namespace {

// Collapses pane 0 only, keeps pane 2 fixed, limits divider 0 to [50, 150]
// and counts what it hears.
class Split_Rules : public ZQP_Split_View_Delegate {
 public:
  // Raised on each resize notice. Tests compare it with an earlier reading, since setting up the
  // view may already have raised it.
  int resizes = 0;
  bool can_collapse_pane(ZQP_Split_View &, std::size_t pane) override { return pane == 0; }
  bool should_adjust_size_of_pane(ZQP_Split_View &, std::size_t pane) override { return pane != 2; }
  // Handing back the proposed value leaves a divider without a limit of the delegate's own, so
  // divider 1 is bound only by its neighbours and the view's edge.
  double constrain_min_coordinate(ZQP_Split_View &, double proposed, std::size_t divider) override {
    return divider == 0 ? 50.0 : proposed;
  }
  double constrain_max_coordinate(ZQP_Split_View &, double proposed, std::size_t divider) override {
    return divider == 0 ? 150.0 : proposed;
  }
  void did_resize_panes(ZQP_Split_View &) override { ++resizes; }
};

// The rules are declared before the view, so they are destroyed after it and the delegate pointer
// stays valid for the view's whole life.
struct Split_Fixture {
  Split_Rules rules;
  // 602 is what the panes need: 100 + 300 + 200, plus two dividers of 1.
  ZQP_Split_View view{3, 602, 400, 1};
  Split_Fixture() {
    view.set_delegate(&rules);
    view.set_pane_widths({100, 300, 200});
  }
};

}  // namespace

TEST(SplitView, PanesLieSideBySideWithDividersBetween) {
  ZQP_Split_View even(3, 302, 50, 1);
  // Without set widths the panes are equal: (302 - 2) / 3 = 100. The third starts after two panes
  // and two dividers, at 202.
  EXPECT_DOUBLE_EQ(even.pane_frame(0).width, 100);
  EXPECT_DOUBLE_EQ(even.pane_frame(2).x, 202);
  Split_Fixture f;
  EXPECT_DOUBLE_EQ(f.view.pane_frame(1).x, 101);
  EXPECT_DOUBLE_EQ(f.view.pane_frame(1).height, 400);
  EXPECT_DOUBLE_EQ(f.view.divider_position(0), 100);
  // A divider's position is its left edge: 100 + 1 + 300 = 401.
  EXPECT_DOUBLE_EQ(f.view.divider_position(1), 401);
  // An index past the last pane gives an empty frame.
  EXPECT_DOUBLE_EQ(f.view.pane_frame(7).width, 0);
  int a = 0, b = 0;
  f.view.set_pane_view(1, &a);
  EXPECT_EQ(f.view.index_of_view(&a), 1u);
  EXPECT_EQ(f.view.index_of_view(&b), ZQP_Split_View::npos);
  // Panes 0 and 2 have no view, yet looking for null does not match them.
  EXPECT_EQ(f.view.index_of_view(nullptr), ZQP_Split_View::npos);
}

TEST(SplitView, DividersStayWithinTheDelegatesLimitsAndTheirNeighbours) {
  Split_Fixture f;
  const struct {
    std::size_t divider;
    double asked, got;
  } cases[] = {{0, 10, 50}, {0, 120, 120}, {0, 400, 150}, {1, 500, 500}, {1, 2000, 601}, {1, 0, 151}};
  // The cases run one after another on the same view, so their order matters. The last leaves
  // divider 1 at 151 because the third left divider 0 at 150, plus its thickness of 1. Asking for
  // 2000 stops at 602 - 1 = 601, with the last pane at width 0. A limited request still returns
  // true.
  for (const auto &c : cases) {
    ASSERT_TRUE(f.view.set_position_of_divider(c.asked, c.divider));
    EXPECT_DOUBLE_EQ(f.view.divider_position(c.divider), c.got) << c.divider << " at " << c.asked;
  }
  // The widths still fill the view.
  EXPECT_DOUBLE_EQ(f.view.pane_frame(0).width + f.view.pane_frame(1).width + f.view.pane_frame(2).width + 2, 602);
  // Three panes have only dividers 0 and 1.
  EXPECT_FALSE(f.view.set_position_of_divider(10, 2));
}

TEST(SplitView, OnlyPanesTheDelegateAllowsCollapseAndTheyReopenAtTheirWidth) {
  Split_Fixture f;
  EXPECT_FALSE(f.view.set_pane_collapsed(1, true));
  EXPECT_FALSE(f.view.is_pane_collapsed(1));
  const int before = f.rules.resizes;
  ASSERT_TRUE(f.view.set_pane_collapsed(0, true));
  EXPECT_TRUE(f.view.is_pane_collapsed(0));
  EXPECT_DOUBLE_EQ(f.view.pane_frame(0).width, 0);
  // The neighbour takes over the collapsed width, 300 + 100, and gives it back on reopening.
  EXPECT_DOUBLE_EQ(f.view.pane_frame(1).width, 400);
  EXPECT_EQ(f.rules.resizes, before + 1);
  ASSERT_TRUE(f.view.set_pane_collapsed(0, false));
  EXPECT_DOUBLE_EQ(f.view.pane_frame(0).width, 100);
  EXPECT_DOUBLE_EQ(f.view.pane_frame(1).width, 300);
}

TEST(SplitView, GrowingSharesTheWidthAmongAdjustablePanesOnly) {
  Split_Fixture f;
  f.view.resize_to(802, 400);
  // Pane 2 is fixed, so the 200 gained is split 100 to 300 between the others: 50 for pane 0 and
  // 150 for pane 1.
  EXPECT_DOUBLE_EQ(f.view.pane_frame(0).width, 150);
  EXPECT_DOUBLE_EQ(f.view.pane_frame(1).width, 450);
  EXPECT_DOUBLE_EQ(f.view.pane_frame(2).width, 200);
  // Without a delegate every open pane takes its share.
  ZQP_Split_View plain(3, 602, 10, 1);
  plain.set_pane_widths({100, 300, 200});
  plain.resize_to(1202, 10);
  // The room for panes doubles from 600 to 1200, and each width doubles with it.
  EXPECT_DOUBLE_EQ(plain.pane_frame(2).width, 400);
}
