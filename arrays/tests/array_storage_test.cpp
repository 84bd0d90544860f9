#include "arrays/families/kog_point_array.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds) {
  auto *a = (new KOG_Point_Array)->KOF_init();
  a->KOG_append_point({1, 2});
  EXPECT_EQ(a->count, 1u);
  a->KOF_release();
}
