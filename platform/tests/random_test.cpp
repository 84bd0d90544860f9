#include "platform/random/zqp_random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

TEST(RandomSource, BytesDifferBetweenDrawsAndFillTheWholeBuffer) {
  std::array<unsigned char, 32> first{}, second{};
  ASSERT_EQ(ZQP_random_bytes(first.data(), first.size()), 1);
  ASSERT_EQ(ZQP_random_bytes(second.data(), second.size()), 1);
  EXPECT_NE(first, second);
  // 256 random bits with every byte zero in the last eight is a broken fill.
  bool tail_written = false;
  for (size_t i = 24; i < 32; ++i) tail_written |= first[i] != 0 || second[i] != 0;
  EXPECT_TRUE(tail_written);
  EXPECT_EQ(ZQP_random_bytes(nullptr, 0), 1);
  EXPECT_EQ(ZQP_random_bytes(nullptr, 4), 0);
}

TEST(RandomSource, UniformDrawsStayBelowTheBoundAndReachEveryValue) {
  EXPECT_EQ(ZQP_random_uniform(0), 0u);
  EXPECT_EQ(ZQP_random_uniform(1), 0u);
  std::set<uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    uint32_t value = ZQP_random_uniform(9);
    ASSERT_LT(value, 9u);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 9u);
  std::set<uint32_t> words;
  for (int i = 0; i < 16; ++i) words.insert(ZQP_random_uint32());
  EXPECT_GT(words.size(), 14u);
}
