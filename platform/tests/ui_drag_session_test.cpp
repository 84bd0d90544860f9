// The slide back of a refused image drop and the page-setup panel's
// answers from the panel queue.
#include "platform/ui/drag/zqp_drag_session.h"
#include "platform/ui/panels/zqp_file_panel.h"

#include <gtest/gtest.h>

namespace ui_drag_session_test {

TEST(DragSession, SlideBackRunsSevenPositionsThenEnds) {
  ZQP_Drag_Session session;
  ZQP_drag_session_begin(&session, 10, 20);
  EXPECT_TRUE(session.is_dragging);
  ZQP_drag_session_drop(&session, 90, 100);
  EXPECT_FALSE(session.is_dragging);
  // The image moves from the drop point (90, 100) towards the start (10, 20), an eighth of the way
  // a step: step 1 gives (80, 90), step 7 gives (20, 30).
  for (uint32_t step = 1; step < ZQP_DRAG_SLIDE_STEPS; ++step) {
    double x = 0, y = 0;
    ASSERT_TRUE(ZQP_drag_session_step(&session, &x, &y)) << step;
    const double left = (8.0 - step) / 8.0;
    EXPECT_DOUBLE_EQ(x, 10 + 80 * left);
    EXPECT_DOUBLE_EQ(y, 20 + 80 * left);
  }
  // The ending call reports no position, so null is accepted for both, and it sets the step back
  // to 0.
  EXPECT_FALSE(ZQP_drag_session_step(&session, nullptr, nullptr));
  EXPECT_EQ(session.step, 0u);
}

TEST(PageLayoutPanel, AnswersFromThePanelQueueAndCancelsWithoutAnswer) {
  ZQP_file_panel_clear_answers();
  // An empty path list still answers OK, unlike a queued cancel. The third run below finds the
  // queue empty and is cancelled too.
  ZQP_file_panel_queue_paths({});
  ZQP_file_panel_queue_cancel();
  EXPECT_EQ(ZQP_page_layout_run_modal(), ZQP_FILE_PANEL_OK);
  EXPECT_EQ(ZQP_page_layout_run_modal(), ZQP_FILE_PANEL_CANCEL);
  EXPECT_EQ(ZQP_page_layout_run_modal(), ZQP_FILE_PANEL_CANCEL);
  EXPECT_EQ(ZQP_file_panel_pending_answers(), 0u);
}

}  // namespace ui_drag_session_test
