// The window layer's record of menus popped up and their tracking.
#include <gtest/gtest.h>

#include "platform/ui/menu/zqp_menu_tracking.h"

TEST(MenuTracking, APopUpTracksUntilItsOwnMenuIsCancelled) {
  ZQP_menu_reset_tracking();
  int first = 0, second = 0, view = 0;
  ZQP_menu_pop_up(&first, 4, 2, 10.5, -3, &view);
  ZQP_Menu_Tracking_Record record = ZQP_menu_tracking_record();
  EXPECT_EQ(record.menu, &first);
  EXPECT_EQ(record.view, &view);
  EXPECT_EQ(record.item_count, 4u);
  EXPECT_EQ(record.item_index, 2);
  EXPECT_EQ(record.x, 10.5);
  EXPECT_EQ(record.y, -3.0);
  EXPECT_TRUE(record.is_tracking);

  // Another menu, or nil, does not end the tracking.
  ZQP_menu_cancel_tracking(&second, true);
  ZQP_menu_cancel_tracking(nullptr, true);
  EXPECT_TRUE(ZQP_menu_tracking_record().is_tracking);
  ZQP_menu_cancel_tracking(&first, true);
  ZQP_menu_cancel_tracking(&first, false);  // already ended: not counted again
  record = ZQP_menu_tracking_record();
  EXPECT_FALSE(record.is_tracking);
  EXPECT_EQ(record.cancel_count, 1u);
  EXPECT_EQ(record.animated_cancel_count, 1u);

  ZQP_menu_pop_up(&second, 0, -1, 0, 0, nullptr);
  EXPECT_EQ(ZQP_menu_tracking_record().pop_up_count, 2u);
  ZQP_menu_reset_tracking();
  EXPECT_EQ(ZQP_menu_tracking_record().pop_up_count, 0u);
  EXPECT_EQ(ZQP_menu_tracking_record().menu, nullptr);
}
