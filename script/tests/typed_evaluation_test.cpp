// Typed evaluation (int and double arithmetic on constants, plain
// variables and parenthesised operations, without value cells) against
// the general evaluation of the same sums: an operand written as an
// assignment to itself keeps each operation on the general path. Both
// must give the same code, payload, answer and fault reports, wrapping,
// failed divisions and NaNs included.
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"
#include "script/tests/support/kom_test_script.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct Outcome {
  bool compiled = false, ran = false;
  RTK_Register result{};
  std::string faults;
};

// Compiles the declarations and the expression, then runs it twice (the
// first run decides how operations evaluate, the second reuses that).
Outcome outcome_of(const std::string &declarations, const std::string &expression) {
  Outcome out;
  KOM_Test_Script s;
  std::string shown = stderr_of([&] {
    out.compiled = s.compile(declarations + " " + expression + ";");
    if (!out.compiled) return;
    RTK_Register first{};
    s.run(&first);
    out.ran = s.run(&out.result);
    out.faults = s.runtime_faults();
  });
  (void)shown;
  return out;
}

std::string replace_all(std::string text, const std::string &from, const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TEST(TypedEvaluation, AgreesWithTheGeneralPath) {
  // "A" and "B" stand for the operands; the general form assigns each to itself.
  struct Case {
    const char *declarations, *expression, *general_a, *general_b;
  } cases[] = {
      {"int a = 2147483647; int b = 1;", "A + B", "(a = a)", "(b = b)"},  // wraps
      {"int a = -2147483647 - 1; int b = 1;", "A - B", "(a = a)", "(b = b)"},
      {"int a = 65536; int b = 65537;", "A * B", "(a = a)", "(b = b)"},
      {"int a = -7; int b = 2;", "A / B + A % B", "(a = a)", "(b = b)"},
      {"int a = 5; int b = 0;", "A / B", "(a = a)", "(b = b)"},  // no result: reported
      {"int a = 5; int b = 0;", "A % B", "(a = a)", "(b = b)"},
      {"int a = -2147483647 - 1; int b = -1;", "A / B", "(a = a)", "(b = b)"},
      {"int a = -2147483647 - 1; int b = -1;", "A % B", "(a = a)", "(b = b)"},
      {"int a = 3; int b = 4;", "(A + B) * (A - B) % 5", "(a = a)", "(b = b)"},
      {"int a = 3; int b = 4;", "(A + B * 2) / 0", "(a = a)", "(b = b)"},  // nested failure
      {"int a = 3; double b = 0.5;", "A + B", "(a = a)", "(b = b)"},       // widened
      {"int a = 1000; int b = 999;", "A * 0.5 - B * 0.25", "(a = a)", "(b = b)"},
      {"double a = 1.0; double b = 0.0;", "A / B", "(a = a)", "(b = b)"},  // infinity
      {"double a = 0.0; double b = 0.0;", "A / B * 2.0", "(a = a)", "(b = b)"},  // NaN
      {"double a = 1e308; double b = 10.0;", "A * B - A", "(a = a)", "(b = b)"},
      {"int a = 7; double b = 2.0;", "(A / 2) / B", "(a = a)", "(b = b)"},
      {"int a = 7; int b = 2;", "(A / B) * 1.5", "(a = a)", "(b = b)"},
      // Orderings and equalities, NaNs unordered and unequal.
      {"int a = -1; int b = 1;", "(A < B) * 1000 + (A > B) * 100 + (A <= B) * 10 + (A >= B)", "(a = a)", "(b = b)"},
      {"int a = 3; int b = 3;", "(A == B) * 10 + (A != B) + (A <= B) * 100", "(a = a)", "(b = b)"},
      {"double a = 0.0; double b = 0.0;", "(A / B < 1.0) + (A / B == A / B) * 10 + (A / B != B) * 100", "(a = a)",
       "(b = b)"},
      {"int a = 2; double b = 2.5;", "(A < B) + (A * 1.25 == B) * 10", "(a = a)", "(b = b)"},
      {"int a = 5; int b = 0;", "A / B < 1", "(a = a)", "(b = b)"},
      // Assignments to a plain variable, then its value.
      {"int a = 2147483647; int b = 1;", "a += B; a", "(a = a)", "(b = b)"},
      {"int a = -5; int b = 3;", "a *= B; a -= B * 2; a", "(a = a)", "(b = b)"},
      {"double a = 1.0; double b = 0.0;", "a /= B; a += B; a", "(a = a)", "(b = b)"},
      {"int a = 7; int b = 2;", "a = (a + B) * B; a", "(a = a)", "(b = b)"},
      {"int a = 7; int b = 0;", "a = a / B; a", "(a = a)", "(b = b)"},  // fails, a kept
      {"double a = 7.5; int b = 2;", "a = B + 1; a", "(a = a)", "(b = b)"},  // widened: general
  };
  for (const Case &c : cases) {
    const std::string typed = replace_all(replace_all(c.expression, "A", "a"), "B", "b");
    const std::string general = replace_all(replace_all(c.expression, "A", c.general_a), "B", c.general_b);
    const Outcome t = outcome_of(c.declarations, typed), g = outcome_of(c.declarations, general);
    const std::string label = std::string(c.declarations) + " " + typed;
    ASSERT_TRUE(t.compiled) << label;
    ASSERT_TRUE(g.compiled) << general;
    EXPECT_EQ(t.ran, g.ran) << label;
    EXPECT_EQ(t.result.RTK_register_type, g.result.RTK_register_type) << label;
    EXPECT_EQ(0, std::memcmp(t.result.RTK_register_value.RTK_bytes, g.result.RTK_register_value.RTK_bytes, 16))
        << label << ": " << RTK_register_double_value(&t.result) << " vs " << RTK_register_double_value(&g.result);
    // The same reports, naming the node as written.
    EXPECT_EQ(t.faults, replace_all(replace_all(g.faults, c.general_a, "a"), c.general_b, "b")) << label;
  }
}

TEST(TypedEvaluation, KnownResults) {
  struct Case {
    const char *text;
    bool ran;
    uint32_t code;
    double value;  // NaN: a NaN is expected
  } cases[] = {
      {"int a = 2147483647; a + 1;", true, RTK_R_INT, -2147483648.0},
      {"int a = 3; int b = 4; (a + b) * (a - b);", true, RTK_R_INT, -7},
      {"int a = 1000; int b = 999; (a * b + 7) % 1000003 + a * 0.5 - b * 0.25;", true, RTK_R_DOUBLE,
       double((1000 * 999 + 7) % 1000003) + 500 - 249.75},
      {"double a = 0.0; a / a;", true, RTK_R_DOUBLE, NAN},
      {"int a = 5; a % 0;", false, RTK_R_ERROR, 0},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    RTK_Register r{};
    bool ran = false;
    stderr_of([&] {
      ASSERT_TRUE(s.compile(c.text)) << c.text;
      ran = s.run(&r);
    });
    EXPECT_EQ(ran, c.ran) << c.text;
    EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(r.RTK_register_value.RTK_double)) << c.text;
    } else if (c.ran) {
      EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
    }
  }
}
