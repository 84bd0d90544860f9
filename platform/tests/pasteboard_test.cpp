/*
 * Follows one named pasteboard from a declaration of promised types, through a first read that
 * calls the provider and a second that does not, to a clear that tells the owner.
 */
#include "platform/ui/pasteboard/zqp_pasteboard.h"

#include <gtest/gtest.h>

TEST(Pasteboard, PromisedTypesAreProducedOnlyWhenReadAndOwnershipLossIsTold) {
  ZQP_Pasteboard *board = ZQP_Pasteboard::named("test-lazy");
  EXPECT_EQ(board, ZQP_Pasteboard::named("test-lazy"));
  int provided = 0, lost = 0;
  int64_t before = board->change_count();
  // Both callbacks hold references to this test's locals, while the board can be fetched again by
  // name; the clear below ends the ownership before those locals go.
  board->declare_types(
      {"text/a", "text/b"},
      [&](ZQP_Pasteboard &p, const std::string &type) {
        ++provided;
        p.set_data(type, "data of " + type);
      },
      [&](ZQP_Pasteboard &) { ++lost; });
  EXPECT_GT(board->change_count(), before);
  EXPECT_TRUE(board->has_type("text/b"));
  EXPECT_FALSE(board->was_provided("text/b"));
  std::string bytes;
  ASSERT_TRUE(board->data_for_type("text/b", &bytes));
  EXPECT_EQ(bytes, "data of text/b");
  EXPECT_TRUE(board->data_for_type("text/b", &bytes));  // asked once only
  EXPECT_EQ(provided, 1);
  EXPECT_FALSE(board->was_provided("text/a"));
  EXPECT_FALSE(board->data_for_type("text/c", &bytes));
  board->clear();
  EXPECT_EQ(lost, 1);
  EXPECT_FALSE(board->has_type("text/a"));
}
