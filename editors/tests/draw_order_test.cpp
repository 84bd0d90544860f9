// The ordering label, the order buttons' enabling and the unlock
// confirmations of the Graphic tab.
#include "editors/framework/hke_draw_order.h"

#include <gtest/gtest.h>

#include <string>

// Each row is one label. The printed position is the stored one plus one, so {0, true, 4, 5} reads
// "#5 of 5". The flag picks the "Assigned" wording for kinds 0 and 101; kind 1 gets its plane text
// even with the flag false.
TEST(DrawOrder, LabelTextsByContainerAndPosition) {
  struct Case {
    HKE_Draw_Order order;
    const char *text;
  };
  const Case cases[] = {
      {{0, true, 4, 5}, "Layer Ordering: #5 of 5"},
      {{101, true, 0, 3}, "Group Ordering: #1 of 3"},
      {{0, false, 0, 0}, "No Layer Has Been Assigned"},
      {{101, false, 0, 0}, "No Group Has Been Assigned"},
      {{0, true, HKE_ORDER_UNASSIGNED, 5}, "Draw Order Unassigned"},
      {{1, false, 0, 0}, "Layer Plane Ordering"},
      {{2, true, 1, 4}, "Graph Plane Ordering"},
      {{201, true, 1, 4}, "Unknown Plane Ordering"},
  };
  for (const Case &c : cases) EXPECT_EQ(HKE_draw_order_text(c.order), c.text) << c.order.container_kind;
}

TEST(DrawOrder, ButtonsFollowThePositionAndEditability) {
  struct Case {
    HKE_Draw_Order order;
    bool editable;
    bool forward;
    bool backward;
  };
  // Positions count from the back: 0 is the back-most and count - 1 the front-most, so position 4
  // of 5 can only go backward. Kind 2 and a false flag refuse both directions even at position 1
  // of 4, where a layer's graphic could move either way.
  const Case cases[] = {
      {{0, true, 4, 5}, true, false, true},    // front-most of five
      {{0, true, 0, 5}, true, true, false},    // back-most
      {{0, true, 2, 5}, true, true, true},
      {{0, true, 2, 5}, false, false, false},  // geometry not editable
      {{0, true, 0, 1}, true, false, false},   // alone in its layer
      {{101, true, 0, 3}, true, true, false},  // first of a group of three
      {{0, true, HKE_ORDER_UNASSIGNED, 5}, true, false, false},
      {{2, true, 1, 4}, true, false, false},   // a graph's plane
      {{0, false, 1, 4}, true, false, false},
  };
  for (const Case &c : cases) {
    // The label is streamed as the failure message because it names the kind and position of the
    // row that failed.
    EXPECT_EQ(HKE_draw_order_can_move_forward(c.order, c.editable), c.forward) << HKE_draw_order_text(c.order);
    EXPECT_EQ(HKE_draw_order_can_move_backward(c.order, c.editable), c.backward) << HKE_draw_order_text(c.order);
  }
}

// The answer is the number handed to HKE_unlock_confirmation_message, and -1 means that no
// question is asked. The second argument is the page position, counted from 0.
TEST(DrawOrder, UnlockAsksOnlyForTheFirstPageBackgroundGridAndGraphTitle) {
  EXPECT_EQ(HKE_unlock_confirmation_case(0, 0, true, false, false), 0);
  EXPECT_EQ(HKE_unlock_confirmation_case(0, 0, false, true, false), 1);
  EXPECT_EQ(HKE_unlock_confirmation_case(2, 0, false, false, true), 2);
  EXPECT_EQ(HKE_unlock_confirmation_case(0, 1, true, false, false), -1);  // not the first page
  EXPECT_EQ(HKE_unlock_confirmation_case(101, 0, true, true, true), -1);  // groups never ask
  EXPECT_EQ(HKE_unlock_confirmation_case(2, 0, false, false, false), -1);
  EXPECT_EQ(std::string(HKE_unlock_confirmation_message(0)),
            "The graphic view background should probably not be unlocked. Are you sure you wish to unlock?");
  EXPECT_EQ(std::string(HKE_unlock_confirmation_message(-1)), "");
}
