// Operation nodes over constant operands: resolution picks converters and a
// result function once, evaluation leaves the value (or code 19 with a
// report) in the interface context's register.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_comparison.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <cmath>
#include <string>

namespace {

// Holds an interpreter context and a root node that serves as parent for the operations under
// test. Operations are built and resolved by operation(), then evaluated by run().
struct Fixture {
  KOM_Global *g;
  KOS_Node *root;
  Fixture() {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
    // Reports are left free to reach standard error, where the tests catch them with stderr_of.
    g->protective_security = 0;
    root = (new KOS_Node)->KOS_init_with_context(g);
  }
  ~Fixture() {
    // The root was made with the context, so it is released first.
    root->KOF_release();
    g->KOF_release();
  }

  KOS_Token *constant(KOS_Node *parent, const std::string &text) {
    uint32_t kind = 0, token_class = 0;
    // The scanner's token class decides which kind of constant is made, so the spelling sets the
    // operand type: "7" is an int, "7.0" a double and "1u" unsigned.
    KOS_scan_token(text.data(), text.data() + text.size(), &kind, &token_class);
    KOS_Token *token = KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(parent, token_class);
    ZQ_Ref<KOF_String> source(zq_string(text));
    token->KOS_form_node_from_string(source.get());
    return token;
  }

  // "left op right" (or "op operand" with an empty left) as an operation
  // node, resolved.
  KOS_Operation *operation(uint32_t kind, const std::string &left, const std::string &right,
                           uint8_t *resolved = nullptr, ZQ_Class *made_as = nullptr) {
    // A given class is used directly and bypasses the choice by kind, which lets a test build a
    // node of a bare base class.
    KOS_Operation *node =
        made_as ? static_cast<KOS_Operation *>(static_cast<KOS_Operation *>(made_as->KOF_alloc())->KOS_init_with_parent(root))
                : KOS_Operation::KOS_operation_for_nodes_kind_parent(nullptr, kind, root);
    // Subnodes go in reading order, left operand, operator, right operand; a unary operation has
    // no left one.
    if (!left.empty()) node->KOS_add_subnode(constant(node, left));
    auto *token = new KOS_Operator_Token;
    token->KOS_init_with_parent(node);
    const KOS_Syntax_Kind_Record &record = KOS_syntax_kind_record(kind);
    ZQ_Ref<KOF_String> symbol(zq_string(std::string(record.text, record.text_length)));
    token->KOS_form_node_from_string(symbol.get());
    // The kind is set by hand because the symbol does not settle it: "-" is the text of a negation
    // as well as of a subtraction.
    token->KOS_syntax_kind = kind;
    node->KOS_add_subnode(token);
    node->KOS_add_subnode(constant(node, right));
    // This is the index of the operator among the subnodes, 1 after a left operand and 0 for a
    // unary operation. It has to be in place before the node is resolved.
    node->KOS_operator_position = left.empty() ? 0 : 1;
    // The node is returned whatever the answer, so tests can look at operations that failed to
    // resolve. The caller owns it.
    const uint8_t ok = node->KOS_resolve_type();
    if (resolved) *resolved = ok;
    return node;
  }

  RTK_Register run(KOS_Node *node, uint8_t *answer = nullptr) {
    XBI_Context *c = g->interface_context;
    // Resetting first keeps the result of an earlier evaluation from being taken for this one. The
    // register is returned as a copy, so a later run does not change it.
    c->XBI_reset_registers();
    const uint8_t ok = node->KOS_execute_node_with_thread(c);
    if (answer) *answer = ok;
    return c->XBI_result_register;
  }
};

TEST(Operations, ClassesByKind) {
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_ADD), KOS_OP_Add::KOF_class_record());
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_ARITHMETIC_NEGATE),
            KOS_OP_Arithmetic_Negate::KOF_class_record());
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_SHIFT_LEFT), KOS_OP_Shift_Left::KOF_class_record());
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_LOGICAL_NOT), KOS_OP_Logical_Not::KOF_class_record());
  // An operator whose class is not loaded gets the base of its span.
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_CONDITIONAL), KOS_Operation::KOF_class_record());
  // The start-up hook resolves the same table; running it again changes nothing.
  KOS_prepare_operation_class(1);
  EXPECT_EQ(KOS_Operation::KOS_operation_class_for_kind(KOS_SK_ADD), KOS_OP_Add::KOF_class_record());
}

TEST(Operations, UndefinedResultsWriteTheErrorCode) {
  for (auto *undefined : {&KOS_undefined_binary_result, &KOS_undefined_unary_result}) {
    RTK_Register r{};
    // Starting from a valid code makes the change to the error code visible.
    r.RTK_register_type = RTK_R_INT;
    undefined(&r);
    EXPECT_EQ(r.RTK_register_type, RTK_R_ERROR);
    undefined(nullptr);  // no register: nothing to write
  }
}

// Two whole operands give a whole result, so 7 / 2 is 3, while one double operand makes the result
// a double, so 7.0 / 2 is 3.5. Sums that leave the 32-bit range wrap: 2147483647 + 1 becomes
// -2147483648, and 4294967295u + 1u becomes 0.
TEST(Operations, ArithmeticResults) {
  Fixture f;
  struct Case {
    uint32_t kind;
    const char *left, *right;
    uint32_t code;
    double value;
  } cases[] = {
      {KOS_SK_DIVIDE, "7", "2", RTK_R_INT, 3},         {KOS_SK_DIVIDE, "7.0", "2", RTK_R_DOUBLE, 3.5},
      {KOS_SK_REMAINDER, "7", "2", RTK_R_INT, 1},      {KOS_SK_ADD, "1", "2.5", RTK_R_DOUBLE, 3.5},
      {KOS_SK_SUBTRACT, "10", "4", RTK_R_INT, 6},      {KOS_SK_MULTIPLY, "6", "7", RTK_R_INT, 42},
      {KOS_SK_ADD, "2147483647", "1", RTK_R_INT, -2147483648.0},  // wraps
      {KOS_SK_ADD, "4294967295u", "1u", RTK_R_UNSIGNED, 0},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Operation> op(f.operation(c.kind, c.left, c.right));
    RTK_Register r = f.run(op.get());
    EXPECT_EQ(r.RTK_register_type, c.code) << c.left << " " << c.kind << " " << c.right;
    // Every result is read as a double so that one column serves all the types. The expected
    // values are exact in a double, so plain equality is enough.
    EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.left << " " << c.kind << " " << c.right;
  }
  ZQ_Ref<KOS_Operation> neg(f.operation(KOS_SK_ARITHMETIC_NEGATE, "", "7"));
  EXPECT_EQ(f.run(neg.get()).RTK_register_value.RTK_int, -7);
  // Dividing doubles by zero is a normal result, infinity, and not an error as it is for whole
  // numbers in the next test.
  ZQ_Ref<KOS_Operation> inf(f.operation(KOS_SK_DIVIDE, "1.0", "0.0"));
  RTK_Register r = f.run(inf.get());
  EXPECT_TRUE(std::isinf(r.RTK_register_value.RTK_double));
  // The normal form is the expression as text, with the constants spelled as they were given and
  // one space on each side of the operator.
  EXPECT_EQ(KOF_text(inf->KOS_normal_form_string()), "1.0 / 0.0");
}

TEST(Operations, UndefinedDivisionsReportAndLeaveAnError) {
  Fixture f;
  for (uint32_t kind : {uint32_t(KOS_SK_DIVIDE), uint32_t(KOS_SK_REMAINDER)}) {
    ZQ_Ref<KOS_Operation> op(f.operation(kind, "5", "0"));
    // Set to 1 beforehand so that the check for a failed evaluation depends on run() writing the
    // answer.
    uint8_t answer = 1;
    // Just the evaluation is captured here, since the division by zero is reported when the node
    // runs and not when it is resolved.
    std::string shown = stderr_of([&] { EXPECT_EQ(f.run(op.get(), &answer).RTK_register_type, uint32_t(RTK_R_ERROR)); });
    EXPECT_FALSE(answer);
    EXPECT_NE(shown.find("Integer division by zero"), std::string::npos);
  }
}

TEST(Operations, RemainderNeedsWholeNumbers) {
  Fixture f;
  uint8_t resolved = 0;
  std::string shown;
  KOS_Operation *op = nullptr;
  // The node is made while standard error is captured, because this report comes from resolution.
  // The pointer is kept outside the lambda so that the node can be examined and run afterwards.
  shown = stderr_of([&] { op = f.operation(KOS_SK_REMAINDER, "5.5", "2", &resolved); });
  ZQ_Ref<KOS_Operation> held(op);
  // Resolution answers true although the operand types do not fit. The failure shows in the
  // deferred type and the two reports, and evaluating the node then fails and leaves the error
  // code in the register.
  EXPECT_TRUE(resolved);
  EXPECT_EQ(op->KOS_type, RTK_type_deferred);
  EXPECT_NE(shown.find("Remainder with non-whole-number left operand"), std::string::npos);
  EXPECT_NE(shown.find("Operation \"Remainder\" (%) does not resolve for types \"double\" and \"int\""),
            std::string::npos);
  uint8_t answer = 1;
  stderr_of([&] { EXPECT_EQ(f.run(op, &answer).RTK_register_type, uint32_t(RTK_R_ERROR)); });
  EXPECT_FALSE(answer);
  // The operand is judged by its type and not its value: 2.0 is a whole number but still a double,
  // so it is reported.
  shown = stderr_of([&] { ZQ_Ref<KOS_Operation> right(f.operation(KOS_SK_REMAINDER, "5", "2.0")); });
  EXPECT_NE(shown.find("Remainder with non-whole-number right operand"), std::string::npos);
}

// An operator kind without a class of its own reaches a base class, which
// reports itself with the operator token as the node and resolves.
TEST(Operations, BaseClassesReportTheyNeedSubclassing) {
  Fixture f;
  KOS_Fault_List *faults = f.g->get_KOM_compiler_faults();
  // Recording the messages lets the test read them from the fault list; what reaches standard
  // error is captured and dropped.
  faults->record_mode = KOM_RECORD_MESSAGE;
  struct Case {
    ZQ_Class *made_as;
    uint32_t kind;
    const char *left;
    const char *token;
  } cases[] = {
      {KOS_Binary_Operation::KOF_class_record(), KOS_SK_ADD, "1", "+"},
      {KOS_Unary_Operation::KOF_class_record(), KOS_SK_ARITHMETIC_NEGATE, "", "-"},
  };
  for (const Case &c : cases) {
    faults->KOM_reset_record();
    uint8_t resolved = 0;
    // The class is passed in, since the choice by kind would give KOS_SK_ADD and
    // KOS_SK_ARITHMETIC_NEGATE their own classes.
    stderr_of([&] { ZQ_Ref<KOS_Operation> op(f.operation(c.kind, c.left, "2", &resolved, c.made_as)); });
    const std::string recorded = KOF_text(faults->get_KOM_fault_text());
    EXPECT_NE(recorded.find("Operation Needs to be subclassed."), std::string::npos) << c.token << recorded;
    EXPECT_NE(recorded.find(c.token), std::string::npos) << c.token << recorded;
  }
}

TEST(Operations, MissingOperandAndTruncatedSpans) {
  Fixture f;
  // A null span gives an empty node to be filled by hand. With a single operand and no operator,
  // resolution answers false and the type stays deferred.
  KOS_Operation *op = KOS_Operation::KOS_operation_for_nodes_kind_parent(nullptr, KOS_SK_ADD, f.root);
  op->KOS_add_subnode(f.constant(op, "1"));
  std::string shown = stderr_of([&] { EXPECT_FALSE(op->KOS_resolve_type()); });
  EXPECT_NE(shown.find("Missing operand."), std::string::npos);
  EXPECT_EQ(op->KOS_type, RTK_type_deferred);
  op->KOF_release();

  // A span that holds nothing but a statement terminator is different from a null one: no node is
  // made, and the statement is reported as truncated.
  ZQ_Ref<KOF_Object_Array> span((new KOF_Object_Array)->KOF_init_with_capacity(2));
  auto *terminator = new KOS_Terminator_Token;
  terminator->KOS_init_with_parent(f.root);
  terminator->KOS_syntax_kind = KOS_SK_STATEMENT_TERMINATOR;
  KOF_object_array_append(span.get(), terminator);
  terminator->KOF_release();  // the array retains it
  shown = stderr_of([&] { EXPECT_EQ(KOS_Operation::KOS_operation_for_nodes_kind_parent(span.get(), KOS_SK_ADD, f.root), nullptr); });
  EXPECT_NE(shown.find("Operation truncated statement."), std::string::npos);
}

}  // namespace
