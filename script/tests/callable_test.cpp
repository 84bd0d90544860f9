// The callable registry.
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_callables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// A function of the test program itself, found among the loaded images.
extern "C" __attribute__((visibility("default"), used)) int kom_test_exported_probe(void) { return 41; }

namespace {

struct Found {
  uint32_t index;
  RTK_Function address;
  uint32_t kind;
};

Found lookup(const std::string &name, uint32_t protective = 0) {
  Found f{};
  f.index = RTK_callable_lookup(name.data(), uint32_t(name.size()), &f.address, &f.kind, protective);
  return f;
}

TEST(Callables, BuiltinAndSpecialTables) {
  Found pow_ = lookup("pow");
  EXPECT_EQ(pow_.kind, uint32_t(RTK_FUNCTION_MATH_2));
  EXPECT_EQ(reinterpret_cast<double (*)(double, double)>(pow_.address)(2.0, 10.0), 1024.0);
  Found log2_ = lookup("log2");
  EXPECT_EQ(log2_.kind, uint32_t(RTK_FUNCTION_SPECIAL_1));
  EXPECT_EQ(log2_.address, nullptr);
  EXPECT_EQ(log2_.index, 1u);
  Found log_ = lookup("log");
  EXPECT_EQ(log_.kind, uint32_t(RTK_FUNCTION_MATH_1));
  EXPECT_EQ(reinterpret_cast<double (*)(double)>(log_.address)(1.0), 0.0);
  EXPECT_EQ(lookup("root").kind, uint32_t(RTK_FUNCTION_SPECIAL_2));
  EXPECT_EQ(lookup("printf").kind, uint32_t(RTK_FUNCTION_PRINTF));
  EXPECT_EQ(lookup("acos").index, 0u);
  EXPECT_EQ(lookup("tanh").index, 23u);
  // Prefixes and longer names are different words.
  EXPECT_EQ(lookup("lo").kind, uint32_t(RTK_FUNCTION_NOT_FOUND));
  EXPECT_EQ(lookup("log10").kind, uint32_t(RTK_FUNCTION_MATH_1));
  EXPECT_EQ(lookup("log100").kind, uint32_t(RTK_FUNCTION_NOT_FOUND));
}

TEST(Callables, UnknownNamesGiveTheErrorFunction) {
  Found f = lookup("no_such_function_anywhere_xyz");
  EXPECT_EQ(f.kind, uint32_t(RTK_FUNCTION_NOT_FOUND));
  EXPECT_EQ(f.index, 0u);
  EXPECT_EQ(f.address, reinterpret_cast<RTK_Function>(&RTK_error_function));
  EXPECT_EQ(stderr_of([&] { reinterpret_cast<int (*)(void)>(f.address)(); }),
            "Error function encountered\n");
  // "Log" misses both tables (the search is exact).
  EXPECT_NE(lookup("Log").kind, uint32_t(RTK_FUNCTION_MATH_1));
}

TEST(Callables, DynamicLookUpOnlyWithoutProtection) {
  Found open = lookup("kom_test_exported_probe");
  ASSERT_EQ(open.kind, uint32_t(RTK_FUNCTION_DYNAMIC));
  EXPECT_EQ(reinterpret_cast<int (*)(void)>(open.address)(), 41);
  Found libc = lookup("abs");
  EXPECT_EQ(libc.kind, uint32_t(RTK_FUNCTION_DYNAMIC));
  for (const char *name : {"kom_test_exported_probe", "abs", "system"}) {
    Found guarded = lookup(name, 1);
    EXPECT_EQ(guarded.kind, uint32_t(RTK_FUNCTION_NOT_FOUND)) << name;
    EXPECT_EQ(guarded.address, reinterpret_cast<RTK_Function>(&RTK_error_function)) << name;
  }
  // The built-in functions stay callable under protection.
  EXPECT_EQ(lookup("sqrt", 1).kind, uint32_t(RTK_FUNCTION_MATH_1));
  // A name with a zero byte is never looked up.
  EXPECT_EQ(lookup(std::string("abs\0x", 5)).kind, uint32_t(RTK_FUNCTION_NOT_FOUND));
}

TEST(Callables, WordTableSearch) {
  const char *const words[] = {"a", "ab", "abc", "b"};
  EXPECT_EQ(RTK_search_word_table(words, 4, "ab", 2), 1u);
  EXPECT_EQ(RTK_search_word_table(words, 4, "abc", 3), 2u);
  EXPECT_EQ(RTK_search_word_table(words, 4, "b", 1), 3u);
  EXPECT_EQ(RTK_search_word_table(words, 4, "abcd", 4), 0xFFFFFFFFu);
  EXPECT_EQ(RTK_search_word_table(words, 4, "", 0), 0xFFFFFFFFu);
  EXPECT_EQ(RTK_search_word_table(words, 0, "a", 1), 0xFFFFFFFFu);
}

}  // namespace
