// Programs that used to be refused or run wrongly: declarators after a
// structure body, for bodies that are if / else forms, class-side
// creation, brace scopes, parenthesised lvalues, reports made once, the
// truncation and runaway-block reports, the operations' names and normal
// forms, and factorial.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_assignment.h"
#include "script/parser/kos_operation.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_script.h"

#include <cmath>
#include <string>
#include <vector>

namespace builder_mend_test {

namespace {

struct Open_Script : KOM_Test_Script {
  Open_Script() : KOM_Test_Script(0, KOM_MODE_INTERPRETER) {}
};

// Each program leaves an int as its last statement's value.
TEST(BuilderMends, ProgramsRunAsWritten) {
  Open_Script s;
  struct Case {
    const char *text;
    int32_t value;
  } cases[] = {
      // A declarator after a structure body declares it.
      {"struct p { int x; double y; } q; struct p w; (sizeof(q) == sizeof(w)) + (sizeof(q) > 8);", 2},
      {"struct p { int x; } q, r; struct p w; (sizeof(r) == sizeof(w)) + (sizeof q == sizeof w);", 2},
      {"union u { int a; double b; } v; union u w; (sizeof(v) == sizeof(w)) + (sizeof(v) >= 8);", 2},
      // A for body that is an if / else runs whole on every pass.
      {"int n = 0; int i; for (i = 0; i < 4; i += 1) if (i < 2) n += 1; else n += 10; n;", 22},
      {"int n = 0; int i; for (i = 0; i < 4; i += 1) if (i < 2) { n += 1; } else { n += 10; } n;", 22},
      {"int n = 0; int i; for (i = 0; i < 3; i += 1) if (i == 1) n += 5; n;", 5},
      // A brace block is a scope.
      {"int x = 1; { int x = 2; x = 5; } x;", 1},
      {"int x = 1; { int x = 2; x += 40; } x + 1;", 2},
      {"int x = 1; { x = 9; } x;", 9},
      // A parenthesised lvalue is stored through.
      {"int x = 0; (x) = 4; x;", 4},
      {"int x = 1; ((x)) += 6; x;", 7},
  };
  for (const Case &c : cases) {
    if (!s.compile(c.text)) {
      ADD_FAILURE() << c.text << "\n" << s.compiler_faults();
      continue;
    }
    RTK_Register r{};
    if (!s.run(&r)) {
      ADD_FAILURE() << c.text << "\n" << s.runtime_faults();
      continue;
    }
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT)) << c.text;
    EXPECT_EQ(r.RTK_register_value.RTK_int, c.value) << c.text;
  }
}

TEST(BuilderMends, NameDeclaredInsideABraceBlockIsGoneAfterIt) {
  Open_Script s;
  EXPECT_FALSE(s.compile("{ int y = 2; } y;"));
  EXPECT_NE(s.compiler_faults().find("y"), std::string::npos) << s.compiler_faults();
}

TEST(BuilderMends, ClassSideCreationMakesAnObjectOfTheReceivingClass) {
  Open_Script s;
  ASSERT_TRUE(s.compile("[KOF_String KOF_alloc];")) << s.compiler_faults();
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  auto *made = static_cast<ZQ_Root *>(r.RTK_register_value.RTK_object);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_KOF_class(), KOF_String::KOF_class_record());
  made->KOF_release();
}

// The statement's one significant node of the last statement built.
KOS_Node *last_statement_node(KOM_Global *g) {
  auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
  auto *body = root ? dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]) : nullptr;
  auto *statement =
      body ? dynamic_cast<KOS_Expression *>(body->KOS_subnodes->elements[body->KOS_subnodes->length - 1]) : nullptr;
  return statement && statement->KOS_subnodes->length ? dynamic_cast<KOS_Node *>(statement->KOS_subnodes->elements[0])
                                                       : nullptr;
}

TEST(BuilderMends, OperationsNameAndWriteThemselvesAlike) {
  Open_Script s;
  struct Case {
    const char *text;
    const char *name;
    const char *normal_form;
  } cases[] = {
      {"int x = 1; x++;", "Post Increment", "x ++"},
      {"int x = 1; --x;", "Pre Decrement", "-- x"},
      {"int x = 1; -x;", "Arithmetic Negate", "- x"},
      {"int x = 1; !x;", "Logical Not", "! x"},
      {"int x = 1; x <= 2;", "Less Than Or Equal To", "x <= 2"},
      {"int x = 1; x >=   2;", "Greater Than Or Equal To", "x >= 2"},
      {"int x = 1; x = 2, 3;", "Sequential Evaluation", "x = 2 , 3"},
      {"int x = 1; -(x + 1);", "Arithmetic Negate", "- (x + 1)"},
  };
  struct Message {
    const char *text;
    const char *message;
  } messages[] = {
      {"int x = 1; x++;", "KOF_post_increment"},
      {"int x = 1; x + 2;", "KOF_add_with:"},
      {"int x = 1; x += 2;", "KOF_assign_add_from:"},
      {"int x = 1; x <= 2;", "KOF_less_than_equal_to:"},
  };
  // The operator as the class-level texts write it.
  struct Symbol {
    const char *text;
    const char *symbol;
  } symbols[] = {
      {"int x = 1; sizeof x;", "sizeof()"},
      {"double d = 1.5; (int) d;", "(type)"},
      {"int x = 1; x = 2, 3;", ","},
  };
  for (const Symbol &y : symbols) {
    ASSERT_TRUE(s.compile(y.text)) << y.text << "\n" << s.compiler_faults();
    KOS_Node *node = last_statement_node(s.g);
    ASSERT_NE(node, nullptr) << y.text;
    const KOF_C_String symbol = node->KOS_operation_symbol();
    EXPECT_EQ(std::string(symbol.char_c_array, symbol.length), y.symbol) << y.text;
  }
  for (const Message &m : messages) {
    ASSERT_TRUE(s.compile(m.text)) << m.text << "\n" << s.compiler_faults();
    auto *operation = dynamic_cast<KOS_Operation *>(last_statement_node(s.g));
    ASSERT_NE(operation, nullptr) << m.text;
    const KOF_C_String message = operation->KOS_operation_message_name();
    EXPECT_EQ(std::string(message.char_c_array, message.length), m.message) << m.text;
  }
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << "\n" << s.compiler_faults();
    KOS_Node *node = last_statement_node(s.g);
    ASSERT_NE(node, nullptr) << c.text;
    const KOF_C_String name = node->KOS_operation_name();
    EXPECT_EQ(std::string(name.char_c_array, name.length), c.name) << c.text;
    EXPECT_EQ(KOF_text(node->KOS_normal_form_string()), c.normal_form) << c.text;
  }
}

// The product starts at n and takes 2, 3, ..., n - 1: at 25 the double
// differs from the product taken from 1 upwards.
TEST(BuilderMends, FactorialMultipliesFromTheArgumentDown) {
  Open_Script s;
  struct Case {
    const char *text;
    double value;
  } cases[] = {
      {"factorial(0);", 1.0},
      {"factorial(2);", 2.0},
      {"factorial(25);", 1.5511210043330984e+25},
      {"factorial(30);", 2.6525285981219107e+32},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << "\n" << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text;
    EXPECT_EQ(r.RTK_register_value.RTK_double, c.value) << c.text;
  }
}

TEST(BuilderMends, TranslatorKeepsAParenthesisedComparisonOperand) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("struct p {int u;}; struct p a, b; (a) == b;")) << s.compiler_faults();
  KOS_Node *equal = last_statement_node(s.g);
  ASSERT_NE(equal, nullptr);
  ZQ_Ref<KOF_String> out(zq_string(""));
  equal->KOS_write_implementation_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), "(((a)).u == b.u)");
}

// Operands whose types carry code 20 are written as a message send whose
// value is the left operand; any other operands as they stand.
TEST(BuilderMends, TranslatorWritesCode20OperandsAsASend) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("typedef int T; T a, b; a + b;")) << s.compiler_faults();
  auto *add = dynamic_cast<KOS_Binary_Operation *>(last_statement_node(s.g));
  ASSERT_NE(add, nullptr);
  RTK_Type *named = add->KOS_left_operand->KOS_type;
  ASSERT_NE(named, RTK_type_int);
  ASSERT_EQ(add->KOS_right_operand->KOS_type, named);
  ZQ_Ref<KOF_String> plain(zq_string(""));
  add->KOS_write_implementation_text(plain.get());
  EXPECT_EQ(KOF_text(plain.get()), "a + b");
  const int32_t code = named->RTK_r_type;
  named->RTK_r_type = 20;
  ZQ_Ref<KOF_String> sent(zq_string(""));
  add->KOS_write_implementation_text(sent.get());
  named->RTK_r_type = code;
  EXPECT_EQ(KOF_text(sent.get()), "([a KOF_add_with:b], a)");
}

// The selections write their operator without blanks; other binary
// operations with one blank on each side.
TEST(BuilderMends, SelectionsWriteNoBlanksAroundTheOperator) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  struct Case {
    const char *text;
    const char *written;
  } cases[] = {
      {"struct p {int u;}; struct p a; a.u;", "a.u"},
      {"struct p {int u;}; struct p a; (&a)->u;", "(&a)->u"},
      {"int a = 1, b = 2; a + b;", "a + b"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    KOS_Node *node = last_statement_node(s.g);
    ASSERT_NE(node, nullptr) << c.text;
    ZQ_Ref<KOF_String> implementation(zq_string("")), interface(zq_string(""));
    node->KOS_write_implementation_text(implementation.get());
    node->KOS_write_interface_text(interface.get());
    EXPECT_EQ(KOF_text(implementation.get()), c.written) << c.text;
    EXPECT_EQ(KOF_text(interface.get()), c.written) << c.text;
  }
}

// The spacing classes of an operation's two edges come from its operands:
// a binary operation's from its left and right operand, a prefix
// operator's trailing and a postfix operator's leading from its operand.
TEST(BuilderMends, OperationsTakeTheirEdgeSpacingFromTheirOperands) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  struct Case {
    const char *text;
    uint32_t leading, trailing;
  } cases[] = {
      {"int a = 1, b = 2; a + b;", 1, 1},
      {"int a = 1; a * -a;", 1, 1},
      {"int x = 1; x++;", 1, 0},
      {"int x = 1; -x;", 0, 1},
      {"int x = 1; sizeof x;", 1, 0},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    KOS_Node *node = last_statement_node(s.g);
    ASSERT_NE(dynamic_cast<KOS_Operation *>(node), nullptr) << c.text;
    EXPECT_EQ(node->get_KOS_leading_spacing(), c.leading) << c.text;
    EXPECT_EQ(node->get_KOS_trailing_spacing(), c.trailing) << c.text;
  }
}

// At the global declaration an assignment's interface text is its left
// operand's; inside a class it is the whole assignment.
TEST(BuilderMends, GlobalAssignmentInterfaceTextIsItsLeftOperand) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("int x = 1; x = 2;")) << s.compiler_faults();
  KOS_Node *assign = last_statement_node(s.g);
  ASSERT_NE(dynamic_cast<KOS_OP_Assign *>(assign), nullptr);
  s.g->current_class = s.g->global_declaration;
  ZQ_Ref<KOF_String> global(zq_string(""));
  assign->KOS_write_interface_text(global.get());
  EXPECT_EQ(KOF_text(global.get()), "x");
  s.g->current_class = nullptr;
  ZQ_Ref<KOF_String> inside(zq_string(""));
  assign->KOS_write_interface_text(inside.get());
  s.g->current_class = s.g->global_declaration;
  EXPECT_EQ(KOF_text(inside.get()), "x = 2");
}

// The faults of a text, one a line.
std::vector<std::string> fault_lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Each report appears once, and the fault count is the number of reports.
TEST(BuilderMends, FaultsAreReportedOnce) {
  Open_Script s;
  struct Case {
    const char *text;
    bool builds;
    const char *report;
  } cases[] = {
      {"int x = 1; x = x +;", false, "Operation truncated statement."},
      {"int x = 1; x = -;", false, "Operation truncated statement."},
      {"int x = 1; x = x +", false, "Ouch! not enough nodes to satisfy operator span!"},
      {"{ int x = \"abc; }", false, "Block did not close properly"},
      {"int x; x = 2 << 1.5;", true, "Shift Left with non-whole-number right operand"},
      {"int x; x = (2 << 1.5) + 1;", true, "Shift Left with non-whole-number right operand"},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.compile(c.text), c.builds) << c.text;
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string faults = s.compiler_faults();
    const std::vector<std::string> lines = fault_lines(faults);
    EXPECT_NE(faults.find(c.report), std::string::npos) << c.text << "\n" << faults;
    for (size_t i = 0; i < lines.size(); ++i)
      for (size_t j = i + 1; j < lines.size(); ++j) EXPECT_NE(lines[i], lines[j]) << c.text << "\n" << faults;
    EXPECT_EQ(s.g->get_KOM_compiler_faults()->get_KOM_fault_count(), lines.size()) << c.text << "\n" << faults;
    if (std::string(c.text).find('{') != std::string::npos) {
      EXPECT_EQ(printed,
                "First Parsable Character: Runaway string constant section.\n"
                "block separator start name:{\n");
    }
  }
}

}  // namespace

// A text that ends inside nested blocks (a runaway string, or no closing
// separator) names the outermost open block's opening text.
TEST(BuilderMends, AnUnclosedTextNamesTheOutermostOpenBlock) {
  Open_Script s;
  const struct {
    const char *text;
    const char *opening;
  } cases[] = {
      {"{ int x; { x = (\"abc; }", "{"},
      {"( 1 + { 2", "("},
      {"{ { {", "{"},
      {"{ x = ( 1 +", "{"},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(s.compile(c.text)) << c.text;
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(std::string("block separator start name:") + c.opening + "\n"), std::string::npos)
        << c.text << "\n" << printed;
    EXPECT_EQ(printed.find("block separator start name:", printed.find("block separator start name:") + 1),
              std::string::npos) << printed;
  }
}

}  // namespace builder_mend_test
