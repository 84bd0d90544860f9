// The formula object: expressions evaluated in fresh protected script
// sessions, the exact program text, failures that keep the cursor value,
// and texts refused before anything runs.
#include "engine/parts/hk_formula.h"
#include "engine/tests/support/hk_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The formula object is given the string once and sees later edits to it, so each evaluation
// rewrites that shared string in place instead of setting a new one.
struct Formula {
  ZQ_Ref<HK_Formula> f{(new HK_Formula)->HK_init_with_text(nullptr)};
  ZQ_Ref<KOF_String> text{key("")};
  Formula() { f->set_HK_formula_text(text.get()); }
  void evaluate(const char *formula) {
    // Without emptying the string first, "1+" evaluated after "3" would be read as "31+".
    text->set_KOF_length(0);
    text->KOF_append_characters_length(formula, static_cast<uint32_t>(std::strlen(formula)));
    f->HK_evaluate();
  }
};

}  // namespace

TEST(Formula, EvaluatesExpressionsOverTheMathematicalFunctions) {
  Formula x;
  struct Case {
    const char *text;
    double value;
  } cases[] = {{"sin(90*d2r)", 1}, {"2*pi", 6.283185307179586}, {"sqrt(16) + pow(2, 3)", 12}, {"r2d * atan2(1, 1)", 45}};
  // Worked values: 90*d2r is pi/2, whose sine is 1; 4 + 8 gives 12; atan2(1, 1) is pi/4, which r2d
  // turns into 45. The tolerance absorbs rounding in the conversions.
  for (const Case &k : cases) {
    x.evaluate(k.text);
    EXPECT_EQ(x.f->get_HK_formula_status(), uint32_t(HK_FORMULA_OK))
        << k.text << " " << KOF_text(x.f->get_HK_script_session()->get_KOM_compiler_faults()->text);
    EXPECT_NEAR(x.f->get_HK_cursor_value(), k.value, 1e-12) << k.text;
  }
  ZQ_Ref<KOF_String> shown(key(""));
  x.evaluate("2.5");
  x.f->HK_write_cursor_value_text(shown.get());
  EXPECT_EQ(KOF_text(shown.get()), "2.5");
}

TEST(Formula, FailuresKeepTheCursorValueAndTheSessionsFaults) {
  Formula x;
  // Leaves a known value of 3, so the failures below can be seen to keep it.
  x.evaluate("3");
  ASSERT_DOUBLE_EQ(x.f->get_HK_cursor_value(), 3);
  KOM_Global *first = x.f->get_HK_script_session();
  ASSERT_NE(first, nullptr);
  // The unknown function appears alone, inside a sum and as an argument of a known function, so a
  // failure has to be noticed at each depth.
  for (const char *text : {"undeclared_name * 2", "1+", "no_such_function(2)", "1 + nofunc(x, 3) * 2", "sin(nofunc(1))"}) {
    Console_Reports quiet;
    x.evaluate(text);
    EXPECT_EQ(x.f->get_HK_formula_status(), uint32_t(HK_FORMULA_NOT_COMPILED)) << text;
    EXPECT_DOUBLE_EQ(x.f->get_HK_cursor_value(), 3) << text;
    // These texts fail while compiling, so a session exists afterwards, unlike the texts turned
    // away before running.
    EXPECT_NE(x.f->get_HK_script_session(), nullptr);
  }
  // An empty text: status 0, value 0, no session made.
  Formula empty;
  // A new object is used so that the value 0 and the null session cannot be left over from an
  // earlier evaluation.
  empty.evaluate("");
  EXPECT_EQ(empty.f->get_HK_formula_status(), uint32_t(HK_FORMULA_OK));
  EXPECT_EQ(empty.f->get_HK_cursor_value(), 0);
  EXPECT_EQ(empty.f->get_HK_script_session(), nullptr);
}

TEST(Formula, MoreThanOneExpressionIsRefusedBeforeRunning) {
  Formula x;
  x.evaluate("7");
  for (const char *text : {"1;2", "#x", "{1}", "[FormulaContext stored]", "@@end", "1; [myFormula replaceCursorWithValue:9]"}) {
    x.evaluate(text);
    EXPECT_EQ(x.f->get_HK_formula_status(), uint32_t(HK_FORMULA_NOT_COMPILED)) << text;
    EXPECT_DOUBLE_EQ(x.f->get_HK_cursor_value(), 7) << text;
    // Evaluating "7" had made a session, so null here also shows that a refusal lets go of the
    // earlier one.
    EXPECT_EQ(x.f->get_HK_script_session(), nullptr) << text;  // nothing ran
    EXPECT_NE(x.f->get_HK_refusal_text(), nullptr) << text;
  }
  x.evaluate("a@b");  // a single "@" is the language's own business
  EXPECT_EQ(x.f->get_HK_refusal_text(), nullptr);
}

TEST(Formula, ProgramTextIsTheFixedTextsAroundTheFormula) {
  Formula x;
  ZQ_Ref<KOF_String> formula(key("x+1"));
  x.f->HK_prelude_text(formula.get());
  const std::string program = KOF_text(x.f->get_HK_source_buffer());
  // The fixed lengths guard against accidental edits and supply the offsets used below, so a
  // change to these texts means updating both.
  EXPECT_EQ(std::strlen(HK_formula_prelude), 826u);
  EXPECT_EQ(std::strlen(HK_formula_block_head), 226u);
  EXPECT_EQ(std::strlen(HK_formula_block_tail), 55u);
  EXPECT_EQ(program, std::string(HK_formula_prelude) + HK_formula_block_head + "x+1" + HK_formula_block_tail);
  EXPECT_EQ(program.substr(826 - 7, 7), "@@end\n\n");
  // The head ends in the 17 characters "newCursorValue = ", so starting 17 before its end and
  // taking 22 covers them, the 3 of "x+1" and the tail's opening ";" and newline.
  EXPECT_EQ(program.substr(826 + 226 - 17, 22), "newCursorValue = x+1;\n");
}
