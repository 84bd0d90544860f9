// Comparison, logical, bitwise and shift operators through the script
// context: results and their codes, short-circuit evaluation, refusals.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_comparison.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_operator_misc.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <string>

// A call that counts its evaluations and answers int 1.
class Counting_Call : public KOS_Form {
  ZQ_DECLARE_CLASS(Counting_Call)
 public:
  // Static because the parser makes the Counting_Call nodes itself, so the test holds no instance
  // to ask. The test sets it back to 0 for each text.
  static int calls;
  // Gives the call a type without looking f up, so texts that never declare f still compile and
  // the logical operator around the call sees an int operand.
  uint8_t KOS_resolve_type() override {
    KOS_type = RTK_type_int;
    return 1;
  }
  uint8_t KOS_verify_node() override { return 1; }
  // The result goes into the thread's current register, where the operator around the call picks
  // up its operand. The count rises only here, so resolving or verifying the node does not count
  // as an evaluation. Type code and value are set together, since a reader of the register chooses
  // the union member by the code.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override {
    ++calls;
    thread->XBI_current_register->RTK_register_type = RTK_R_INT;
    thread->XBI_current_register->RTK_register_value.RTK_int = 1;
    return 1;
  }
};
int Counting_Call::calls = 0;
ZQ_DEFINE_CLASS(Counting_Call, KOS_Form, {}, {})

namespace {

struct Script : KOM_Test_Script {};

// Each text is compiled and run, and the register left by its last statement is checked for type
// code and value. In "-1 < 1u" the int becomes unsigned, so 4294967295 < 1 gives 0. In "1 << 33"
// the count wraps at the 32 bits of an int: 33 - 32 = 1, and 1 << 1 is 2. The long in "1L << 33"
// has room for the whole shift. "!0.0" keeps its operand's type double, while comparisons answer
// int, and "~c" stays an unsigned char, so it gives 255 and not -1.
TEST(Comparisons, ResultsAndCodes) {
  Script s;
  struct Case {
    const char *text;
    uint32_t code;
    // Held as a double so that one column serves int, long, unsigned and double results. The
    // values are all exact in a double, 8589934592 (2 to the 33rd) included, so the check below
    // can use plain equality.
    double value;
  } cases[] = {
      {"1 < 2.5;", RTK_R_INT, 1},
      {"-1 < 1u;", RTK_R_INT, 0},
      {"-1 < 1;", RTK_R_INT, 1},
      {"(0.0 / 0.0) == (0.0 / 0.0);", RTK_R_INT, 0},
      {"(0.0 / 0.0) != (0.0 / 0.0);", RTK_R_INT, 1},
      {"(0.0 / 0.0) <= (0.0 / 0.0);", RTK_R_INT, 0},
      {"-0.0 == 0.0;", RTK_R_INT, 1},
      {"3 >= 3;", RTK_R_INT, 1},
      {"2 > 3;", RTK_R_INT, 0},
      {"1 && 0.5;", RTK_R_INT, 1},
      {"2 && 3;", RTK_R_INT, 1},
      {"0 || 0.0;", RTK_R_INT, 0},
      {"!0.0;", RTK_R_DOUBLE, 1},
      {"!5;", RTK_R_INT, 0},
      {"6 & 3;", RTK_R_INT, 2},
      {"6 | 3;", RTK_R_INT, 7},
      {"6 ^ 3;", RTK_R_INT, 5},
      {"1 << 33;", RTK_R_INT, 2},
      {"1L << 33;", RTK_R_LONG, 8589934592.0},
      {"-8 >> 1;", RTK_R_INT, -4},
      {"2147483648u >> 31;", RTK_R_UNSIGNED, 1},
      {"~0;", RTK_R_INT, -1},
      {"-1 & 255UL;", RTK_R_ULONG, 255},
      {"unsigned char c; c = 0; ~c;", RTK_R_UCHAR, 255},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    // A fresh register for each text, so a result left by the previous one cannot pass for this
    // one's.
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text;
    EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
    EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
  }
}

// Counting_Call stands in for function calls, so f() counts itself when it is evaluated. "0 &&
// f()" must answer 0 with no call, while "1 && f()" needs its right side and makes one call.
TEST(Comparisons, ShortCircuitLeavesTheRightOperandAlone) {
  Script s;
  // Must come before the compile, since that is when the parser picks the class of each form it
  // builds. The setting is static, not part of s, so it outlives this script unless it is taken
  // back.
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_FUNCTION_CALL, Counting_Call::KOF_class_record());
  struct Case {
    const char *text;
    int calls;
    int32_t value;
  } cases[] = {{"0 && f();", 0, 0}, {"1 || f();", 0, 1}, {"1 && f();", 1, 1}, {"0 || f();", 1, 1}};
  for (const Case &c : cases) {
    // Cleared before the compile and not just before the run, so an evaluation during compilation
    // would be counted too.
    Counting_Call::calls = 0;
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r));
    EXPECT_EQ(Counting_Call::calls, c.calls) << c.text;
    EXPECT_EQ(r.RTK_register_value.RTK_int, c.value) << c.text;
  }
  // Later tests share this static setting, so the counting class must not stay in it.
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_FUNCTION_CALL, nullptr);
}

// A refusal shows twice: the compiler reports the operator and the side at fault, and a later run
// of the same text fails and leaves the error code in the register.
TEST(Comparisons, WholeNumberRefusals) {
  Script s;
  struct Case {
    // The report is searched for as a part of the collected fault text, so position or node
    // details around it do not matter.
    const char *text, *report;
  } cases[] = {
      {"1.5 & 1;", "Bitwise And with non-whole-number left operand"},
      {"1 | 2.5;", "Bitwise Or with non-whole-number right operand"},
      {"1.5 ^ 1;", "Bitwise XOr with non-whole-number left operand"},
      {"1.5 << 1;", "Shift Left with non-whole-number left operand"},
      {"1 >> 0.5;", "Shift Right with non-whole-number right operand"},
  };
  for (const Case &c : cases) {
    s.compile(c.text);
    EXPECT_NE(s.compiler_faults().find(c.report), std::string::npos) << c.text << s.compiler_faults();
    RTK_Register r{};
    EXPECT_FALSE(s.run(&r)) << c.text;
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << c.text;
  }
}

// Comparing two structures is written out member by member, nested structures included: struct s
// holds x and a struct p, so the text compares x, then q.u, then q.v, in the order of declaration.
TEST(Comparisons, StructureEquality) {
  // Made directly and not through Script, so this function holds the reference and releases it at
  // the end, after the last use of the nodes, which belong to its tree.
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  // With this flag on, a written selection such as v.x is refused (see ProtectiveModeRefusals),
  // yet comparing whole structures must still compile.
  g->protective_security = 1;
  g->KOM_reset_with_builtin_declaration();
  ZQ_Ref<KOF_String> text(zq_string(
      "struct p {int u; int v;}; struct s {int x; struct p q;}; struct s a, b; a == b; a != b;"));
  ASSERT_TRUE(g->KOM_execute_text(text.get()));
  // The tree is walked from the root to its first child, the body, whose children are the
  // statements in the order of the text.
  auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // The two comparisons are counted from the end, so the number of nodes made by the declarations
  // before them does not matter.
  const uint32_t n = body->KOS_subnodes->length;
  auto *equal = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[n - 2]);
  auto *unequal = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[n - 1]);
  auto *eq = dynamic_cast<KOS_OP_Equals_To *>(equal->KOS_subnodes->elements[0]);
  auto *ne = dynamic_cast<KOS_OP_Not_Equal_To *>(unequal->KOS_subnodes->elements[0]);
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(ne, nullptr);
  // A structure comparison answers int, as a comparison of numbers does, although neither operand
  // is a number.
  EXPECT_EQ(eq->KOS_type, RTK_type_int);
  EXPECT_EQ(eq->get_KOS_evaluates_by_subclass(), 1);
  ZQ_Ref<KOF_String> out(zq_string(""));
  eq->KOS_write_implementation_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), "(a.x == b.x && a.q.u == b.q.u && a.q.v == b.q.v)");
  // A second string, so that the text of the unequal node is checked by itself.
  ZQ_Ref<KOF_String> out2(zq_string(""));
  ne->KOS_write_implementation_text(out2.get());
  // Unequal is the negation of equal: each == turns into != and each && into ||, since one
  // differing member is enough.
  EXPECT_EQ(KOF_text(out2.get()), "(a.x != b.x || a.q.u != b.q.u || a.q.v != b.q.v)");
  // Evaluating a structure comparison is not implemented.
  XBI_Context *c = g->interface_context;
  c->XBI_reset_registers();
  // 0 means the node failed, where a successful evaluation returns 1.
  EXPECT_EQ(eq->KOS_execute_node_with_thread(c), 0);
  g->KOF_release();
}

}  // namespace

namespace {

// Most steps come in two texts: one ends with the step and shows the value it yields, the other
// reads the variable afterwards and shows what was stored. So "i++" yields 5 and leaves 6. The
// store narrows to the variable's type: 127 + 1 in a char becomes -128. An int wraps as well,
// 2147483647 + 1 giving -2147483648. The loop text ends with i = 3 and n = 0 + 1 + 2 = 3, hence 3
// * 10 + 3 = 33.
TEST(StepAndOtherOperators, ResultsAndStoreBack) {
  Script s;
  struct Case {
    const char *text;
    uint32_t code;
    double value;
  } cases[] = {
      {"int i = 5; i++;", RTK_R_INT, 5},       {"int i = 5; i++; i;", RTK_R_INT, 6},
      {"int i = 5; ++i;", RTK_R_INT, 6},       {"int i = 5; ++i; i;", RTK_R_INT, 6},
      {"int i = 5; i--;", RTK_R_INT, 5},       {"int i = 5; i--; i;", RTK_R_INT, 4},
      {"int i = 5; --i;", RTK_R_INT, 4},       {"double d = 0.5; d++; d;", RTK_R_DOUBLE, 1.5},
      {"char c = 127; ++c;", RTK_R_CHAR, -128}, {"char c = 127; c++; c;", RTK_R_CHAR, -128},
      {"double d; sizeof d;", RTK_R_UNSIGNED, 8}, {"char c; sizeof c;", RTK_R_UNSIGNED, 1},
      {"int a = 1, b = 2; a = 7, b;", RTK_R_INT, 2},
      {"int i = 2147483647; i++; i;", RTK_R_INT, -2147483648.0},
      {"int i = -2147483647 - 1; i--;", RTK_R_INT, -2147483648.0},
      {"int i = -2147483647 - 1; --i;", RTK_R_INT, 2147483647},
      {"int i; int n = 0; for (i = 0; i < 3; i++) n = n + i; i * 10 + n;", RTK_R_INT, 33},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text;
    EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
    EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
  }
  // sizeof never runs its operand.
  ASSERT_TRUE(s.compile("int i = 5; sizeof i++; i;"));
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r));
  // Would be 6 if the operand of sizeof had been evaluated.
  EXPECT_EQ(r.RTK_register_value.RTK_int, 5);
  // A step stores its result back, so its operand has to be something that can be assigned to. The
  // constant 5 is not.
  s.compile("5++;");
  EXPECT_NE(s.compiler_faults().find("Cannot assign to a non-lvalue node."), std::string::npos);
}

// These refusals come from the compiler: compile itself returns false, so no run is needed to see
// them.
TEST(StepAndOtherOperators, ProtectiveModeRefusals) {
  Script s;  // an interpreter context: protective security
  s.g->protective_security = 1;
  struct Case {
    const char *text, *report;
  } cases[] = {
      {"int p; p->x;", "Indirect select not allowed during protective security"},
      {"struct s {int x;}; struct s v; v.x;", "Direct select not allowed during protective security"},
      {"int x; &x;", "Indirections not allowed during protective security"},
      {"int p; *p;", "Indirection not allowed during protective security"},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(s.compile(c.text)) << c.text;
    EXPECT_NE(s.compiler_faults().find(c.report), std::string::npos) << c.text << s.compiler_faults();
  }
  // Without protection a selection resolves to the component's type and
  // evaluating it is not implemented.
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  g->KOM_reset_with_builtin_declaration();
  ZQ_Ref<KOF_String> text(zq_string("struct s {int x; double y;}; struct s v; v.y;"));
  EXPECT_TRUE(g->KOM_execute_text(text.get()));
  auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // The declarations come first, so the selection is the last statement of the body.
  auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[body->KOS_subnodes->length - 1]);
  auto *select = dynamic_cast<KOS_Node *>(statement->KOS_subnodes->elements[0]);
  // The type must be that of y. Taking the first component, x, would give int instead.
  EXPECT_EQ(select->KOS_type, RTK_type_double);
  g->KOF_release();
}

// Without protection "&" makes a pointer composition over its operand's
// type, and "*" and "->" go back one mapping of such a composition.
TEST(StepAndOtherOperators, PointerTypesWithoutProtection) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  struct Case {
    const char *text;
    RTK_Type *root;   // the node's type, or the root of its composition
    uint32_t maps;    // 0: not a composition
    const char *name; // the composition's name; nil: not checked
  } cases[] = {
      {"int x; &x;", RTK_type_int, 2, "COMPOSITION&"},
      {"int x; *&x;", RTK_type_int, 0, nullptr},
      {"int x; *& &x;", RTK_type_int, 2, nullptr},
      {"struct s {int x; double y;}; struct s v; (&v)->y;", RTK_type_double, 0, nullptr},
      {"int x; *x;", RTK_type_none, 0, nullptr},  // reported: no pointer composition
  };
  for (const Case &c : cases) {
    // The result is left unchecked because the last text is meant to report a fault. It still
    // leaves a node, whose type is then RTK_type_none.
    s.compile(c.text);
    auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
    ASSERT_NE(root, nullptr) << c.text;
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[body->KOS_subnodes->length - 1]);
    auto *node = dynamic_cast<KOS_Node *>(statement->KOS_subnodes->elements[0]);
    ASSERT_NE(node, nullptr) << c.text;
    // Types are compared by address, since the plain types are shared objects.
    if (!c.maps) {
      EXPECT_EQ(node->KOS_type, c.root) << c.text;
      continue;
    }
    // The map list runs from the root type to the outermost mapping, so "&x" gives int, pointer.
    // In "*& &x" the two & make int, pointer, pointer and the * takes one off, which leaves 2
    // entries.
    auto *composition = dynamic_cast<RTK_Type_Composition *>(node->KOS_type);
    ASSERT_NE(composition, nullptr) << c.text;
    KOF_Object_Array *maps = composition->get_RTK_map_types();
    // Has to stop the test on a mismatch, because the count is used as an index below.
    ASSERT_EQ(maps->length, c.maps) << c.text;
    EXPECT_EQ(maps->elements[0], c.root) << c.text;
    EXPECT_EQ(maps->elements[c.maps - 1], RTK_type_pointer) << c.text;
    EXPECT_EQ(composition->RTK_r_type, RTK_type_pointer->RTK_r_type) << c.text;
    if (c.name) {
      EXPECT_EQ(KOF_text(composition->RTK_name), c.name) << c.text;
    }
  }
}

}  // namespace
