/*
 * Checks the random source by properties that chance alone would almost never break, and the
 * password hash by verifying strings it has just made. The hashing cost is shared state, so the
 * password test sets it before hashing and passes zeros when done.
 */
#include "platform/random/zqp_password_hash.h"
#include "platform/random/zqp_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>

TEST(RandomSource, BytesDifferBetweenDrawsAndFillTheWholeBuffer) {
  std::array<unsigned char, 32> first{}, second{};
  ASSERT_EQ(ZQP_random_bytes(first.data(), first.size()), 1);
  ASSERT_EQ(ZQP_random_bytes(second.data(), second.size()), 1);
  EXPECT_NE(first, second);
  // 256 random bits with every byte zero in the last eight is a broken fill.
  bool tail_written = false;
  // Both buffers start zeroed, so a fill that stopped at byte 24 would leave these bytes zero in
  // both draws.
  for (size_t i = 24; i < 32; ++i) tail_written |= first[i] != 0 || second[i] != 0;
  EXPECT_TRUE(tail_written);
  EXPECT_EQ(ZQP_random_bytes(nullptr, 0), 1);
  // A null buffer is accepted only with a length of zero.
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
  // The chance that 2000 fair draws miss one of nine values is about 9 times (8/9)^2000, or below
  // 1e-100.
  EXPECT_EQ(seen.size(), 9u);
  std::set<uint32_t> words;
  for (int i = 0; i < 16; ++i) words.insert(ZQP_random_uint32());
  // Allows one repeat among the 16 words, since a rare collision is no failure.
  EXPECT_GT(words.size(), 14u);
}

TEST(PasswordHash, StringsVerifyOnlyTheirPasswordAndCarryTheirCost) {
  ZQP_set_password_hash_cost(1, 8192);
  char first[ZQP_PASSWORD_HASH_CAPACITY], second[ZQP_PASSWORD_HASH_CAPACITY];
  const uint32_t length = ZQP_password_hash("Secret-12", 9, first);
  ASSERT_GT(length, 10u);
  ASSERT_GT(ZQP_password_hash("Secret-12", 9, second), 0u);
  EXPECT_EQ(std::string(first, 10), "$argon2id$");
  EXPECT_NE(std::string(first), std::string(second));  // salted
  EXPECT_TRUE(ZQP_is_password_hash(first, length));
  EXPECT_TRUE(ZQP_password_verify(first, length, "Secret-12", 9));
  // A string made at another cost still verifies.
  ZQP_set_password_hash_cost(2, 16384);
  // The setting has changed since the string was made, so verification must take the cost from the
  // string itself.
  EXPECT_TRUE(ZQP_password_verify(first, length, "Secret-12", 9));
  // Covers passwords one character short and one too long, and the plain password used as its own
  // stored string, which must not pass as a match.
  const struct {
    const char *stored, *given;
  } refused[] = {{first, "Secret-1"}, {first, "Secret-123"}, {first, ""}, {"Secret-12", "Secret-12"},
                 {"$argon2id$", "Secret-12"}, {"", ""}};
  for (const auto &c : refused)
    EXPECT_FALSE(ZQP_password_verify(c.stored, std::strlen(c.stored), c.given, std::strlen(c.given))) << c.given;
  ZQP_set_password_hash_cost(0, 0);
  EXPECT_GE(ZQP_password_hash_memory(), size_t(8192));
}
