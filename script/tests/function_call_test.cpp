// Function calls through the script context: binding to the built-in,
// special and process tables, the argument check, direct math calls,
// printf and foreign calls through libffi, and protective security.
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "foundation/collections/kof_object_array.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <cmath>
#include <string>
#include <vector>

// Exported functions of the test program, found by the process look-up.
extern "C" __attribute__((visibility("default"), used)) long zq_test_sum3(int a, long b, double c) {
  return a + b + long(c);
}
extern "C" __attribute__((visibility("default"), used)) int zq_test_diff4(int a, int b, int c, int d) {
  return a - b * c + d;
}
extern "C" __attribute__((visibility("default"), used)) int zq_test_scaled(double x, double y) {
  return int(x * 10 + y);
}
extern "C" __attribute__((visibility("default"), used)) int zq_test_seven() { return 7; }
extern "C" __attribute__((visibility("default"), used)) int zq_test_sum5(int a, int b, int c, int d, int e) {
  return a + b + c + d + e;
}

namespace {

// Every identifier node of the tree with that name.
void function_call_identifiers_named(KOS_Node_Protocol *node, const std::string &name,
                                     std::vector<KOS_Common_Identifier *> *out) {
  if (!node) return;
  if (auto *identifier = dynamic_cast<KOS_Common_Identifier *>(node)) {
    if (KOF_text(identifier->KOS_normal_form_string()) == name) out->push_back(identifier);
    return;
  }
  KOF_Object_Array *subnodes = node->get_KOS_subnodes();
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
    function_call_identifiers_named(static_cast<KOS_Node_Protocol *>(subnodes->elements[i]), name, out);
}

struct Script : KOM_Test_Script {
  explicit Script(uint32_t security = 0) : KOM_Test_Script(security) {}
};

}  // namespace

TEST(FunctionCalls, MathAndSpecialFunctions) {
  Script s;
  struct Case {
    const char *text;
    double value;
  } cases[] = {
      {"sqrt(16.0) + 1", 5.0},
      {"sin(0)", 0.0},
      {"sin(1, 2)", std::sin(1.0)},  // only the first argument is read
      {"atan2(1, 1)", std::atan2(1.0, 1.0)},
      {"pow(2, 10)", 1024.0},
      {"fmod(7.5, 2)", 1.5},
      {"factorial(0)", 1.0},
      {"factorial(1)", 1.0},
      {"factorial(2.4)", 2.0},
      {"factorial(2.5)", 6.0},
      {"factorial(5)", 120.0},
      {"log2(8)", std::log10(8.0) / 0.3010299956639812},
      {"root(27, 3)", std::pow(27.0, 1.0 / 3.0)},
      {"factorial(3) * 2", 12.0},
      {"double d = 16.0; sqrt(d) + pow(d * 1, 0.5)", 8.0},  // variables and operations as arguments
  };
  for (const Case &k : cases) {
    ASSERT_TRUE(s.compile(k.text)) << k.text << "\n" << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.evaluate(&r)) << k.text << "\n" << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE)) << k.text;
    EXPECT_DOUBLE_EQ(r.RTK_register_value.RTK_double, k.value) << k.text;
  }
  double fifty = 50;  // 50, then 2, 3, ..., 49
  for (int k = 2; k < 50; ++k) fifty *= k;
  ASSERT_TRUE(s.compile("factorial(50)"));
  RTK_Register r{};
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_double, fifty);
  ASSERT_TRUE(s.compile("log2(0)"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_TRUE(std::isinf(r.RTK_register_value.RTK_double) && r.RTK_register_value.RTK_double < 0);
}

TEST(FunctionCalls, FactorialOutsideItsDomainFailsWithoutAMessage) {
  Script s;
  for (const char *text : {"factorial(50.2)", "factorial(-0.1)"}) {
    ASSERT_TRUE(s.compile(text)) << text;
    RTK_Register r{};
    EXPECT_FALSE(s.evaluate(&r)) << text;
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << text;
    EXPECT_EQ(s.runtime_faults(), "") << text;
  }
}

TEST(FunctionCalls, CallsThatReadMissingArgumentsAreRefusedAtTheCheck) {
  Script s;
  for (const char *text : {"sin()", "atan2(1)", "atan2(1,)", "root(8)", "factorial()", "printf()", "sqrt(1 2)"}) {
    EXPECT_FALSE(s.compile(text)) << text;
    EXPECT_NE(s.compiler_faults().find("Incorrect arguments for function call"), std::string::npos) << text;
  }
}

TEST(FunctionCalls, UnknownNameFailsAtRunTime) {
  Script s;
  ASSERT_TRUE(s.compile("zq_no_such_function_anywhere(1)")) << s.compiler_faults();
  RTK_Register r{};
  std::string err = stderr_of([&] { EXPECT_FALSE(s.evaluate(&r)); });
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR));
  EXPECT_NE(s.runtime_faults().find("Error function encountered"), std::string::npos);
}

TEST(FunctionCalls, PrintfPrintsAndAnswersTheCount) {
  Script s;
  ASSERT_TRUE(s.compile("printf(\"%d\\n\", 42)")) << s.compiler_faults();
  RTK_Register r{};
  bool ok = false;
  const std::string out = stdout_of([&] { ok = s.evaluate(&r); });
  ASSERT_TRUE(ok) << s.runtime_faults();
  EXPECT_EQ(out, "42\n");
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 3);
  // Promotions: a double and a character through the variable part.
  ASSERT_TRUE(s.compile("printf(\"%.1f %c %s\", 2.5, 'x', \"ok\")")) << s.compiler_faults();
  const std::string mixed = stdout_of([&] { ok = s.evaluate(&r); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(mixed, "2.5 x ok");
  // A format that is no string is refused, not passed.
  ASSERT_TRUE(s.compile("printf(42)"));
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_NE(s.runtime_faults().find("Error executing function call."), std::string::npos);
}

TEST(FunctionCalls, ProcessFunctionsThroughLibffi) {
  Script s;
  ASSERT_TRUE(s.compile("zq_test_sum3(1, 2L, 3.9)")) << s.compiler_faults();
  RTK_Register r{};
  ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));  // the name has no declared type
  EXPECT_EQ(r.RTK_register_value.RTK_int, 6);
  ASSERT_TRUE(s.compile("zq_test_sum3(-4, 1L, 0.5)"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, -3);
}

// Calls of all-int or all-double arguments (up to four) skip libffi; the
// results are those of the libffi path, and arguments are read afresh at
// every run.
TEST(FunctionCalls, PlainSignaturesGiveTheSameResults) {
  Script s;
  struct Case {
    const char *text;
    int32_t first, second;  // the results of two runs
  } cases[] = {
      {"int k; k = k + 1; zq_test_diff4(k, 2, 3, 1)", -4, -3},
      {"double x; x = x + 0.5; zq_test_scaled(x, 0.25)", 5, 10},
      {"zq_test_seven()", 7, 7},
      {"int k; k = k + 1; zq_test_sum5(k, 1, 1, 1, 1)", 5, 6},  // five arguments: libffi
      {"int k; k = k + 1; zq_test_diff4(k, 2L, 3, 1)", -4, -3},  // mixed codes: libffi
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    for (int32_t expected : {c.first, c.second}) {
      RTK_Register r{};
      ASSERT_TRUE(s.evaluate(&r)) << c.text << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT)) << c.text;
      EXPECT_EQ(r.RTK_register_value.RTK_int, expected) << c.text;
    }
  }
}

// A call site that went directly goes on with the arguments it has
// evaluated when one of them comes with another code: none is evaluated
// twice, and the call answers as the general path does.
TEST(FunctionCalls, ADirectCallSiteWhoseArgumentChangesCodeGoesOnGenerally) {
  Script s;
  ASSERT_TRUE(s.compile("int k; int j; k = k + 1; zq_test_diff4(j += 1, k, 3, 1)")) << s.compiler_faults();
  auto run = [&s] {
    RTK_Register r{};
    EXPECT_TRUE(s.evaluate(&r)) << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
    return r.RTK_register_value.RTK_int;
  };
  EXPECT_EQ(run(), 1 - 1 * 3 + 1);
  EXPECT_EQ(run(), 2 - 2 * 3 + 1);
  // k is read as an unsigned from now on: the second argument's code differs.
  std::vector<KOS_Common_Identifier *> found;
  function_call_identifiers_named(s.g->root_node, "k", &found);
  ASSERT_FALSE(found.empty());
  for (KOS_Common_Identifier *identifier : found) identifier->set_KOS_type(RTK_type_unsigned);
  EXPECT_EQ(run(), 3 - 3 * 3 + 1);
  EXPECT_EQ(run(), 4 - 4 * 3 + 1);
}

TEST(FunctionCalls, ProtectiveSecurityRunsOnlyTheTables) {
  Script s(1);
  RTK_Register r{};
  ASSERT_TRUE(s.compile("sqrt(2)"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_DOUBLE_EQ(r.RTK_register_value.RTK_double, std::sqrt(2.0));
  ASSERT_TRUE(s.compile("root(8, 3)"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_DOUBLE_EQ(r.RTK_register_value.RTK_double, 2.0);
  ASSERT_TRUE(s.compile("printf(\"%d\\n\", 42)"));
  bool ok = true;
  const std::string out = stdout_of([&] { ok = s.evaluate(&r); });
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, "");
  EXPECT_NE(s.runtime_faults().find("Attempted to execute unanauthorized function."), std::string::npos);
  // A process function is never looked up under protection.
  ASSERT_TRUE(s.compile("zq_test_sum3(1, 2L, 3.0)"));
  EXPECT_FALSE(s.evaluate(&r));
  // A context switched into protection after binding refuses the call.
  Script open;
  ASSERT_TRUE(open.compile("zq_test_sum3(1, 2L, 3.0)"));
  open.g->protective_security = 1;
  EXPECT_FALSE(open.evaluate(&r));
  EXPECT_NE(open.runtime_faults().find("Attempted to execute unanauthorized function."), std::string::npos);
}

