// Functions a script defines and calls: arguments, return values,
// recursion, the nesting bound, and what a call refuses.
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_function_call.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_script.h"

#include <string>

namespace script_function_test {

namespace {

// Each program's last statement leaves the value checked.
TEST(ScriptFunctions, CallsRunTheDefinitions) {
  struct Case {
    const char *text;
    uint32_t code;
    double value;
  } cases[] = {
      {"int twice(int x) { return 2 * x; } twice(21);", RTK_R_INT, 42},
      {"int factorial(int n) { if (n < 2) return 1; return n * factorial(n - 1); } factorial(10);", RTK_R_INT,
       3628800},
      {"int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } fib(20);", RTK_R_INT, 6765},
      // The result is converted to the function's type, the arguments to
      // the parameters' types.
      {"double half(double x) { return x / 2; } half(7);", RTK_R_DOUBLE, 3.5},
      {"int cut(int x) { return x; } cut(7.9);", RTK_R_INT, 7},
      {"long widen(int x) { return x; } widen(5) * 3;", RTK_R_LONG, 15},
      // Two parameters, locals in nested blocks, a loop in the body.
      {"int sum(int a, int b) { int s = 0; int i; for (i = a; i <= b; i += 1) { int t = i; s += t; } return s; }"
       " sum(1, 100);",
       RTK_R_INT, 5050},
      // A recursive call keeps the caller's locals aside: n is 3 again after it.
      {"int down(int n) { int k = n; if (n > 0) down(n - 1); return k * 10 + n; } down(3);", RTK_R_INT, 33},
      // A parameter hides a global of its name; the global stays as it was.
      {"int n = 5; int same(int n) { return n; } same(9) + n;", RTK_R_INT, 14},
      // A body may change globals; a function without a return answers 0.
      {"int g = 0; int bump(int by) { g += by; } bump(4); bump(3); g;", RTK_R_INT, 7},
      {"int nothing(int x) { x = 1; } nothing(3);", RTK_R_INT, 0},
      {"int none() { return 8; } none() + none();", RTK_R_INT, 16},
      {"int none(void) { return 9; } none();", RTK_R_INT, 9},
      // The script's own "factorial" comes before the language's.
      {"double factorial(double x) { return -x; } factorial(3);", RTK_R_DOUBLE, -3},
      // A return in a loop leaves the loop and the function at once.
      {"int first(int limit) { int i; for (i = 0; i < 100; i += 1) if (i * i > limit) return i; return -1; }"
       " first(50);",
       RTK_R_INT, 8},
  };
  for (uint32_t security : {1u, 0u}) {
    KOM_Test_Script s(security);
    for (const Case &c : cases) {
      ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
      RTK_Register r{};
      ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
      EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
      EXPECT_EQ(s.g->interface_context->XBI_call_depth, 0u) << c.text;
      // A second run starts afresh.
      ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
      EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
    }
  }
}

TEST(ScriptFunctions, FaultsAreReportedAndStopTheRun) {
  KOM_Test_Script s;
  RTK_Register r{};
  // Runaway recursion stops at the nesting bound with one report, and the
  // run can go on afterwards (called from a typed operation too).
  for (const char *text : {"int deep(int n) { return deep(n + 1); } deep(0);",
                           "int deep(int n) { return deep(n + 1) + 1; } deep(0) * 2;"}) {
    ASSERT_TRUE(s.compile(text)) << s.compiler_faults();
    EXPECT_FALSE(s.run(&r));
    EXPECT_NE(s.runtime_faults().find("Function calls nested too deeply."), std::string::npos) << s.runtime_faults();
    EXPECT_EQ(s.g->interface_context->XBI_call_depth, 0u);
    EXPECT_EQ(s.g->interface_context->XBI_returning, 0u);
  }
  ASSERT_TRUE(s.compile("int deep(int n) { if (n >= 500) return n; return deep(n + 1); } deep(0);"));
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 500);
  // The argument count must match the parameters.
  EXPECT_FALSE(s.compile("int two(int a, int b) { return a + b; } two(1);"));
  EXPECT_NE(s.compiler_faults().find("Incorrect arguments for function call"), std::string::npos);
  // A failing body fails the call and the run.
  ASSERT_TRUE(s.compile("int divide(int a) { return 1 / a; } divide(0);")) << s.compiler_faults();
  EXPECT_FALSE(s.run(&r));
  // A name used before its definition is no script function.
  ASSERT_TRUE(s.compile("later(1); int later(int x) { return x; }")) << s.compiler_faults();
  EXPECT_FALSE(s.run(&r));
  // Outside a function a return still reports that there is none to leave.
  ASSERT_TRUE(s.compile("int x = 1; return x; x + 1;")) << s.compiler_faults();
  ASSERT_TRUE(s.run(&r));
  EXPECT_NE(s.runtime_faults().find("Need to pop the function off a return statement!!!"), std::string::npos);
  EXPECT_EQ(r.RTK_register_value.RTK_int, 2);
}

// A prototype (the header and ";") registers the function before its
// body, so two functions can call each other.
TEST(ScriptFunctions, PrototypesLetFunctionsCallEachOther) {
  struct Case {
    const char *text;
    uint32_t code;
    double value;
  } cases[] = {
      {"int odd(int n); int even(int n) { if (n == 0) return 1; return odd(n - 1); }"
       " int odd(int n) { if (n == 0) return 0; return even(n - 1); } even(10) * 10 + odd(7);",
       RTK_R_INT, 11},
      // A call between the prototype and the body runs the body once it is there.
      {"double half(double x); double quarter(double x) { return half(half(x)); }"
       " double half(double x) { return x / 2; } quarter(10);",
       RTK_R_DOUBLE, 2.5},
      // A prototype after the body changes nothing.
      {"int twice(int x) { return 2 * x; } int twice(int x); twice(4);", RTK_R_INT, 8},
      // Prototypes without parameter names, and a prototype repeated.
      {"int ping(int); int ping(int); int pong(int n) { if (n > 0) return ping(n - 1) + 1; return 0; }"
       " int ping(int n) { if (n > 0) return pong(n - 1) + 1; return 0; } ping(9);",
       RTK_R_INT, 9},
      // A prototype of a function the language provides declares that
      // function (formulas start with a prelude of them).
      {"double sqrt(double a); double pow(double a, double b); double atan2(double a1, double a2);"
       " sqrt(16.0) + pow(2.0, 3.0) + atan2(0.0, 1.0);",
       RTK_R_DOUBLE, 12},
  };
  for (uint32_t security : {1u, 0u}) {
    KOM_Test_Script s(security);
    for (const Case &c : cases) {
      ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
      RTK_Register r{};
      ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
      EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
    }
  }
  // A prototype whose body never comes: calling it fails at run time with
  // a report; a body that disagrees with its prototype is refused.
  KOM_Test_Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("int missing(int n); missing(2);")) << s.compiler_faults();
  EXPECT_FALSE(s.run(&r));
  EXPECT_NE(s.runtime_faults().find("Function not available"), std::string::npos) << s.runtime_faults();
  for (const char *text : {"int two(int a, int b); int two(int a) { return a; } two(1, 2);",
                           "int three(int a); double three(int a) { return a; } three(1);",
                           "int four(int a); int four(int a, int b);"}) {
    EXPECT_FALSE(s.compile(text)) << text;
    EXPECT_NE(s.compiler_faults().find("Function definition does not match its prototype."), std::string::npos)
        << text << s.compiler_faults();
  }
}

TEST(ScriptFunctions, FunctionsOfAnEarlierTextGoWithIt) {
  KOM_Test_Script s;
  ASSERT_TRUE(s.compile("int twice(int x) { return 2 * x; } twice(1);"));
  ZQ_Ref<KOF_String> name(zq_string("twice"));
  ASSERT_NE(KOS_script_function_named(s.g, name.get()), nullptr);
  ASSERT_TRUE(s.compile("1;"));
  EXPECT_EQ(KOS_script_function_named(s.g, name.get()), nullptr);
  // The translator keeps the definition as written and binds nothing.
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  EXPECT_TRUE(t.compile("int twice(int x) { return 2 * undeclared; }")) << t.compiler_faults();
}

}  // namespace

}  // namespace script_function_test
