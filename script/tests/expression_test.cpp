// Program text through the script context: building (tokens, blocks,
// statements, operator reduction), the build faults, evaluation of the
// arithmetic operators and the nesting bound.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "script/core/rtk_type.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// A call form that evaluates to 42, and a control form that checks.
class Call_Double : public KOS_Form {
  // The class record set up by this pair of macros is what the factory test later passes as
  // KOF_class_record() to install the double for function calls.
  ZQ_DECLARE_CLASS(Call_Double)
  uint8_t KOS_resolve_type() override {
    // The type is fixed without looking at the arguments, so in "f(1) + 1" the addition finds an
    // int on its left.
    KOS_type = RTK_type_int;
    return 1;
  }
  // Accepting without a look at the prefix lets a call to "f" compile although no test declares a
  // function of that name.
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override {
    // Code and value are written together, since the code tells a reader which member of the
    // register's value is filled. RTK_R_INT must go with RTK_int.
    thread->XBI_current_register->RTK_register_type = RTK_R_INT;
    thread->XBI_current_register->RTK_register_value.RTK_int = 42;
    return 1;
  }
};
ZQ_DEFINE_CLASS(Call_Double, KOS_Form, {}, {})

class Control_Double : public KOS_Form {
  // There is no execute override, so the factory test compiles "if (1) { 2; }" and inspects the
  // tree but does not evaluate it.
  ZQ_DECLARE_CLASS(Control_Double)
  uint8_t KOS_verify_node() override { return 1; }
};
ZQ_DEFINE_CLASS(Control_Double, KOS_Form, {}, {})

// A declared variable: its name, type int and place in a storage frame.
class Variable_Double : public KOS_Node {
  ZQ_DECLARE_CLASS(Variable_Double)
  Token_Double *name = nullptr;
  // Borrowed: the destructor releases the name alone, so whoever sets the frame must keep it alive
  // while the variable is in use.
  KOS_Storage_Frame *frame = nullptr;
  uint32_t offset = 0;
  KOS_Node_Protocol *KOS_name_node() override { return name; }
  KOS_Storage_Frame *get_KOS_symbol_storage() override { return frame; }
  uint32_t get_KOS_storage_offset() override { return offset; }

 protected:
  // The token comes from Token_Double::make with a reference that this object takes over, so the
  // test that sets name does not release it.
  ~Variable_Double() override { ZQ_RELEASE(name); }
};
ZQ_DEFINE_CLASS(Variable_Double, KOS_Node, {}, {})

// An item that answers keyword look-ups for one keyword.
class Keyword_Double : public KOS_Node {
  ZQ_DECLARE_CLASS(Keyword_Double)
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override { return KOF_text(keyword) == "public" ? 7 : 0; }
  // Answering with the item itself lets the variant test compare pointers and see that the look-up
  // reached this very object.
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override {
    return KOF_text(keyword) == "public" ? this : nullptr;
  }
};
ZQ_DEFINE_CLASS(Keyword_Double, KOS_Node, {}, {})

namespace {

// Owns one interpreter session for the length of a test. compile() has to come before evaluate(),
// which runs the tree that the last execute text left in the session.
struct Context {
  KOM_Global *g;
  Context() {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
    // Tests that do not go through compile() also need the built-in declaration, because they read
    // global_declaration straight after construction.
    g->KOM_reset_with_builtin_declaration();
  }
  ~Context() { g->KOF_release(); }

  // Compiles the text the documented way; the answer of execute text.
  bool compile(const std::string &text) {
    // Starting from a reset keeps one case's compiler faults out of the next. It also drops
    // declarations a test has added, so tests that add their own call KOM_execute_text directly.
    g->KOM_reset_with_builtin_declaration();
    ZQ_Ref<KOF_String> source(zq_string(text));
    // A null answer means the source is compiled as it stands. Otherwise the new text belongs to
    // this function and may be released only after execute text has read it.
    KOF_String *pre = g->KOM_preprocess_text(source.get());
    g->KOM_set_mode(KOM_mode);
    const bool ok = g->KOM_execute_text(pre ? pre : source.get());
    if (pre) pre->KOF_release();
    return ok;
  }
  // Evaluates the last compiled tree; the answer of execute node.
  bool evaluate(RTK_Register *result) {
    XBI_Context *c = g->interface_context;
    // Cleared first, so that a value left by an earlier evaluation cannot pass for the result of
    // this one.
    c->XBI_reset_registers();
    const bool ok = g->KOM_execute_node(c);
    *result = c->XBI_result_register;
    return ok;
  }
  std::string compiler_faults() { return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
  std::string runtime_faults() { return KOF_text(g->get_KOM_runtime_faults()->get_XBI_fault_text()); }
  // The first statement's significant node of the compiled text.
  KOS_Node *first_node() {
    // The path is root, body, first statement, first subnode. Only the statement may be missing,
    // which gives null when the body starts with a form; root and body are taken for granted, so
    // call this after a compile that built a tree.
    auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[0]);
    return statement ? dynamic_cast<KOS_Node *>(statement->KOS_subnodes->elements[0]) : nullptr;
  }
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Expressions, BuiltinDeclarationIsTheGlobalScope) {
  Context c;
  auto *declaration = dynamic_cast<KOS_Directive_Block *>(c.g->global_declaration);
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(KOF_text(declaration->get_KOS_class_name_token()->get_KOS_token_symbol()), "KOF_Global");
  EXPECT_EQ(KOF_text(declaration->get_KOS_superclass_name_token()->get_KOS_token_symbol()), "ZQ_Root");
  // The mode is read from the declaration itself, which shows that the built-in text went through
  // the same directive block as a written class would.
  EXPECT_EQ(declaration->get_KOS_declaration_mode(), 2u);
  // "@@class", the attribute list, the two names and ":", "@@end".
  auto *attributes = dynamic_cast<KOS_Block_Attributes *>(declaration->KOS_subnodes->elements[1]);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->KOS_subnodes->length, 9u);  // ( access = public , collection = KOF )
  // One keyword, one attribute list, two names, one colon and one end word make six. The list
  // counts once here because its nine tokens lie one level down.
  EXPECT_EQ(declaration->KOS_subnodes->length, 6u);
}

// The cases pin down C-like int arithmetic. Division drops the fraction towards zero, so -7/2 is
// -3 and -7%2 is -1, which fits -3 * 2 - 1 = -7. Characters are added as ints, 100 + 100 = 200,
// and 2147483647 + 1 wraps round to the smallest int instead of failing.
TEST(Expressions, FormulasEvaluateThroughTheContext) {
  Context c;
  struct Case {
    const char *text;
    uint32_t code;
    double value;
  } cases[] = {
      {"7/2", RTK_R_INT, 3},
      {"-7/2", RTK_R_INT, -3},
      {"7.0/2", RTK_R_DOUBLE, 3.5},
      {"-7%2", RTK_R_INT, -1},
      {"'d' + 'd'", RTK_R_INT, 200},
      {"8 - 4 - 2", RTK_R_INT, 2},  // left to right
      {"2 + 3 * 4", RTK_R_INT, 14},
      {"(2 + 3) * 4", RTK_R_INT, 20},
      {"100 / 10 / 5", RTK_R_INT, 2},
      {"-(-3)", RTK_R_INT, 3},
      {"- - 3", RTK_R_INT, 3},  // prefix operators group right to left
      {"2 * -3", RTK_R_INT, -6},
      {"2147483647 + 1", RTK_R_INT, -2147483648.0},
      {"1; 2; 3;", RTK_R_INT, 3},  // the last statement's value
      {"{ 1; 2 }", RTK_R_INT, 2},
      {"/* note */ 6 * 7 // end", RTK_R_INT, 42},
  };
  // The table keeps every expected value as a double so that int and double results share it. The
  // register code is therefore checked on its own: it tells an int 3 from a double 3.
  for (const Case &k : cases) {
    ASSERT_TRUE(c.compile(k.text)) << k.text << "\n" << c.compiler_faults();
    RTK_Register r{};
    EXPECT_TRUE(c.evaluate(&r)) << k.text;
    EXPECT_EQ(r.RTK_register_type, k.code) << k.text;
    // The comparison can be exact, because the whole numbers in the table and 3.5 have exact
    // double forms.
    EXPECT_EQ(RTK_register_double_value(&r), k.value) << k.text;
  }
  // Floating division by zero is no fault, unlike "1/0" with ints: evaluation succeeds and leaves
  // positive infinity. It stands outside the table because it is checked by kind and sign.
  ASSERT_TRUE(c.compile("1.0/0.0"));
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
  EXPECT_TRUE(std::isinf(r.RTK_register_value.RTK_double) && r.RTK_register_value.RTK_double > 0);
}

TEST(Expressions, SubtractionFoldsLeftToRight) {
  Context c;
  ASSERT_TRUE(c.compile("9 - 5 - 3"));
  // The node reached first is the operation applied last. With left grouping that is (9 - 5) - 3 =
  // 1; the other grouping would give 9 - (5 - 3) = 7 and put "9" on the left.
  auto *outer = dynamic_cast<KOS_OP_Subtract *>(c.first_node());
  ASSERT_NE(outer, nullptr);
  auto *left = dynamic_cast<KOS_OP_Subtract *>(outer->KOS_left_operand);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(KOF_text(left->KOS_normal_form_string()), "9 - 5");
  EXPECT_EQ(KOF_text(outer->KOS_right_operand->KOS_normal_form_string()), "3");
}

// Besides zero divisors this covers the smallest int and long divided by -1, whose quotient is one
// more than the largest value: 2147483648 does not fit an int. The smallest value is written as
// -2147483647 - 1 because its positive digits alone would not fit either. The remainder fails
// alike, and all five share one message.
TEST(Expressions, UndefinedResultsLeaveCode19AndExecuteNodeAnswersNo) {
  Context c;
  for (const char *text : {"1/0", "1%0", "(-2147483647 - 1) / -1", "(-2147483647 - 1) % -1",
                           "(-9223372036854775807L - 1L) / -1L"}) {
    ASSERT_TRUE(c.compile(text)) << text << "\n" << c.compiler_faults();
    // Starting from a zeroed register makes sure that the error code seen below was copied from
    // the context.
    RTK_Register r{};
    EXPECT_FALSE(c.evaluate(&r)) << text;
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << text;
    EXPECT_NE(c.runtime_faults().find("Integer division by zero"), std::string::npos) << text;
  }
  // The answer of compile is not checked here. What counts is that the fault is reported while
  // building and that evaluating what is left still ends in the error code.
  c.compile("5.5 % 2");
  EXPECT_NE(c.compiler_faults().find("Remainder with non-whole-number left operand"), std::string::npos);
  RTK_Register r{};
  EXPECT_FALSE(c.evaluate(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR));
}

// Each text breaks one building rule. In "- 2 +" the prefix minus has its operand and only the
// trailing plus lacks one. "a b c;" and "a b" differ in the terminator, which selects the wording
// of the message.
TEST(Expressions, BuildFaults) {
  Context c;
  struct Case {
    const char *text;
    const char *fault;
  } cases[] = {
      {"a ? b : c", "span == 3 not implemented."},
      {"a +", "Ouch! not enough nodes to satisfy operator span!"},
      {"- 2 +", "Ouch! not enough nodes to satisfy operator span!"},
      {"}", "Block did not close properly"},
      {"1 + 2 }", "Block did not close properly"},
      {"(1 + 2", "Block did not close properly"},
      {"1 + 2)", "Block did not close properly"},
      {"{ 1; ", "Block did not close properly"},
      {"(1; 2)", "Block did not close properly"},
      {"a b c;", "Extraneous nodes in statement."},
      {"a b", "Extraneous nodes in unterminated statement."},
      {"()", "Empty parentheses."},
  };
  for (const Case &k : cases) {
    // Standard output is captured because a stray closing brace prints a trace line there. The
    // text is not looked at in this loop; the last lines of the test check it.
    std::string printed = stdout_of([&] { EXPECT_FALSE(c.compile(k.text)) << k.text; });
    // A search is used and not an equality, so a case still passes when the list holds further
    // reports beside the expected one.
    EXPECT_NE(c.compiler_faults().find(k.fault), std::string::npos) << k.text << "\n" << c.compiler_faults();
  }
  // With three names in one statement the first is taken as its content, and the report names the
  // first one left over, "b".
  c.compile("a b c;");
  EXPECT_NE(c.compiler_faults().find("Node = \"b\""), std::string::npos) << c.compiler_faults();
  std::string printed = stdout_of([&] { c.compile("}"); });
  EXPECT_NE(printed.find("block separator start name:}"), std::string::npos);
}

// Deeper text than the bound fails with one fault, and never overflows the
// stack while building, evaluating or releasing.
TEST(Expressions, NestingIsBounded) {
  // Each text below nests in a different way: parentheses, a left-leaning operator chain, unclosed
  // braces and prefix operators. A bound that watched brackets alone would miss two of them.
  Context c;
  const std::string fault = "Nesting deeper than 256 levels.";
  const std::string deep_parentheses = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_FALSE(c.compile(deep_parentheses));
  // Exactly one report is expected: giving up at the bound must not add a fault for every level on
  // the way out.
  EXPECT_EQ(count_of(c.compiler_faults(), fault), 1u) << c.compiler_faults();

  std::string chain = "1";
  // No bracket is involved, but each "+" takes the whole sum so far as its left operand, so 100000
  // additions make a tree about as many levels deep.
  for (int i = 0; i < 100000; ++i) chain += "+1";
  EXPECT_FALSE(c.compile(chain));
  EXPECT_EQ(count_of(c.compiler_faults(), fault), 1u);

  EXPECT_FALSE(c.compile(std::string(100000, '{')));
  EXPECT_EQ(count_of(c.compiler_faults(), fault), 1u);

  std::string negations(100000, '-');
  // Every second sign becomes a space, which leaves 50000 minus signs standing apart as "- - - ".
  // Each is a prefix operator whose operand is all that follows, so the tree grows to the right.
  for (size_t i = 1; i < negations.size(); i += 2) negations[i] = ' ';
  EXPECT_FALSE(c.compile(negations + "1"));
  EXPECT_EQ(count_of(c.compiler_faults(), fault), 1u);

  // One character over the limit is enough. Blanks nest nothing and hold no tokens, so the refusal
  // can come from the length alone.
  EXPECT_FALSE(c.compile(std::string(KOS_MAXIMUM_TEXT_LENGTH + 1, ' ')));
  EXPECT_NE(c.compiler_faults().find("Program text too long."), std::string::npos);

  // Within the bound everything builds and evaluates.
  const std::string fits = std::string(200, '(') + "1" + std::string(200, ')');
  // 200 pairs of parentheses stay below the 256 levels, so the bound must not reject them, and the
  // value inside comes through unchanged.
  ASSERT_TRUE(c.compile(fits)) << c.compiler_faults();
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 1);
  std::string sum = "0";
  // The operator chain gets the same check from the other side: 0 and 200 additions of 1 give 200,
  // at a depth still inside the bound.
  for (int i = 0; i < 200; ++i) sum += "+1";
  ASSERT_TRUE(c.compile(sum));
  EXPECT_TRUE(c.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 200);
}

// Statements in a row are siblings, not levels, so 20000 of them pass although the nesting bound
// is 256. Each yields 1 + 2 * 3 = 7, and the last value remains.
TEST(Expressions, ManyStatementsBuildFlat) {
  Context c;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "1 + 2 * 3;\n";
  ASSERT_TRUE(c.compile(text));
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 7);
}

}  // namespace

namespace {

// Forms whose classes are not loaded report that they need overloading and
// fail the build; the factory makes the class set for the kind.
TEST(Forms, FactoryChoosesTheClassOfTheKind) {
  Context c;
  // The console is shared, so its message count may already be above zero. The loop below compares
  // it with the count taken just before each compile.
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  // Calls, control forms and function bodies have their classes; a head
  // that is no function header before a brace block still stands on the
  // base.
  EXPECT_EQ(KOS_Form::KOS_form_class_for_kind(KOS_FORM_FUNCTION_CALL), KOF_class_from_name("KOS_Function_Call"));
  for (const char *text : {"main { 1; }"}) {
    const uint32_t reports = console->message_count;
    EXPECT_FALSE(c.compile(text)) << text;
    EXPECT_GT(console->message_count, reports) << text;
  }

  // The choice of class is static and not tied to the context c, so it holds for every text
  // compiled until the end of the test sets it back to null.
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_FUNCTION_CALL, Call_Double::KOF_class_record());
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_IF, Control_Double::KOF_class_record());
  ASSERT_TRUE(c.compile("f(1) + 1")) << c.compiler_faults();
  auto *sum = dynamic_cast<KOS_OP_Add *>(c.first_node());
  ASSERT_NE(sum, nullptr);
  auto *call = dynamic_cast<Call_Double *>(sum->KOS_left_operand);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->KOS_form_kind, uint32_t(KOS_FORM_FUNCTION_CALL));
  EXPECT_EQ(KOF_text(call->KOS_prefix()->KOS_normal_form_string()), "f");
  auto *arguments = dynamic_cast<KOS_Block *>(call->get_KOS_body());
  ASSERT_NE(arguments, nullptr);
  EXPECT_TRUE(arguments->KOS_is_parenthesis);
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
  // The double leaves 42 whatever its argument, and the addition adds 1.
  EXPECT_EQ(r.RTK_register_value.RTK_int, 43);

  ASSERT_TRUE(c.compile("if (1) { 2; }")) << c.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // A control form stands in the body directly, without a statement around it. first_node() would
  // answer null here, so the test walks down from the root itself.
  auto *form = dynamic_cast<Control_Double *>(body->KOS_subnodes->elements[0]);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->KOS_form_kind, uint32_t(KOS_FORM_IF));
  // A control word and its group make the form; a form that takes no body
  // leaves the block after it standing alone.
  EXPECT_EQ(KOF_text(form->KOS_prefix()->KOS_normal_form_string()), "if");
  EXPECT_TRUE(dynamic_cast<KOS_Block *>(form->get_KOS_body())->KOS_is_parenthesis);
  EXPECT_TRUE(dynamic_cast<KOS_Block *>(body->KOS_subnodes->elements[1])->KOS_is_brace_body);
  // The setting outlives this test's context, so the doubles are taken out again to keep them from
  // serving texts in later tests.
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_FUNCTION_CALL, nullptr);
  KOS_Form::KOS_set_class_for_form_kind(KOS_FORM_IF, nullptr);
}

}  // namespace

namespace {

// A scope's frame and reserved size: the size may be set until the frame
// is made; a frame handed over is kept and gives the size.
TEST(Scopes, FrameStorageAndSize) {
  Context c;
  ZQ_Ref<KOS_Directive_Block> scope((new KOS_Directive_Block)->KOS_init_with_context(c.g));
  scope->set_KOS_frame_size(24);
  EXPECT_EQ(scope->get_KOS_frame_size(), 24u);
  EXPECT_EQ(scope->get_KOS_frame_storage(), nullptr);
  // Making the frame fixes the size: the 24 bytes reserved above become the frame's own size, and
  // later requests are measured against that.
  KOS_Storage_Frame *made = scope->KOS_allocate_frame();
  EXPECT_EQ(made->KOS_size, 24u);
  scope->set_KOS_frame_size(8);  // refused: the frame exists
  EXPECT_EQ(scope->get_KOS_frame_size(), 24u);
  // 40 differs from both earlier sizes, so the size read back below can only come from the frame
  // handed over, not from the reserved 24 or the refused 8.
  ZQ_Ref<KOS_Storage_Frame> other((new KOS_Storage_Frame)->KOS_init_with_size(40));
  scope->set_KOS_frame_storage(other.get());
  EXPECT_EQ(scope->get_KOS_frame_storage(), other.get());
  EXPECT_EQ(scope->get_KOS_symbol_storage(), other.get());
  EXPECT_EQ(scope->get_KOS_frame_size(), 40u);
  scope->set_KOS_frame_storage(nullptr);
  EXPECT_EQ(scope->get_KOS_frame_storage(), nullptr);
  // The count starts at 7 so that the zero afterwards proves the call wrote it, even though there
  // was no prefix to search and it answered null.
  uint32_t count = 7;
  EXPECT_EQ(KOS_Form::KOS_form_in_prefix_start_head_body_at_body_count(nullptr, 0, 0, 1, nullptr, &count), nullptr);
  EXPECT_EQ(count, 0u);
}

// Identifiers bind to the declarations of the current scope (and of the
// scopes around it) and load from the scope's storage frame.
TEST(Scopes, IdentifiersBindToDeclarationsAndTheirFrame) {
  Context c;
  auto *scope = dynamic_cast<KOS_Directive_Block *>(c.g->global_declaration);
  ASSERT_NE(scope, nullptr);
  // The answer is the byte offset of the reserved place. One byte at 0 leaves 1 as the next free
  // offset; the following request for 4 aligned bytes rounds that up to 4 and ends at 8.
  EXPECT_EQ(scope->KOS_reserve_storage(1, 1), 0u);
  EXPECT_EQ(scope->KOS_reserve_storage(4, 4), 4u);  // aligned
  // An alignment of 3 is no power of two and is refused with the all-ones value. The next request
  // is refused because 8 bytes are already taken and a whole maximum frame no longer fits behind
  // them.
  EXPECT_EQ(scope->KOS_reserve_storage(4, 3), 0xFFFFFFFFu);
  EXPECT_EQ(scope->KOS_reserve_storage(KOS_MAXIMUM_FRAME_SIZE, 1), 0xFFFFFFFFu);
  KOS_Storage_Frame *frame = scope->KOS_allocate_frame();
  ASSERT_NE(frame, nullptr);
  // The size is still 8, so the two refused requests took no space.
  EXPECT_EQ(frame->KOS_size, 8u);
  EXPECT_EQ(scope->KOS_reserve_storage(4, 4), 0xFFFFFFFFu);  // the frame is made
  const int32_t value = 21;
  // Offset 4 is the place the second reservation returned. The variable below is given the same
  // offset, which is how the formula comes to load 21.
  std::memcpy(frame->KOS_bytes_at(4, 4), &value, 4);

  auto *x = new Variable_Double;
  x->KOS_init_with_context(c.g);
  x->KOS_type = RTK_type_int;
  x->name = Token_Double::make(c.g, "x");
  x->frame = frame;
  x->offset = 4;
  scope->KOS_add_declaration(x);

  ZQ_Ref<KOF_String> formula(zq_string("x * 2"));
  // Execute text is called directly because compile() would reset the session first and lose the
  // declaration of x.
  ASSERT_TRUE(c.g->KOM_execute_text(formula.get())) << c.compiler_faults();
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 42);

  ZQ_Ref<KOF_String> undeclared(zq_string("y * 2"));
  EXPECT_FALSE(c.g->KOM_execute_text(undeclared.get()));
  EXPECT_NE(c.compiler_faults().find("Identifier not previously defined."), std::string::npos);

  // A scope built inside looks outwards.
  ZQ_Ref<KOF_String> inner_text(zq_string("@@class B:A @@end"));
  // Again without a reset: the new class has to be built while the global scope with x is still
  // current.
  ASSERT_TRUE(c.g->KOM_execute_text(inner_text.get())) << c.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  auto *inner = dynamic_cast<KOS_Directive_Block *>(body->KOS_subnodes->elements[0]);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->KOS_enclosing_directive_block, scope);
  ZQ_Ref<Token_Double> probe(Token_Double::make(c.g, "x"));
  // The probe is a separate token with the same spelling, so the match is by name. B declares
  // nothing itself, so the answer comes from the scope around it.
  EXPECT_EQ(inner->KOS_symbol_named_by_node(probe.get()), x);
  // Emptying the outer scope makes the same look-up fail, which confirms that the inner scope kept
  // no copy of x.
  scope->KOS_remove_declarations();
  EXPECT_EQ(inner->KOS_symbol_named_by_node(probe.get()), nullptr);
  // The test holds its own reference from new until here, so x stays valid for the pointer
  // comparison after the scope has been emptied.
  x->KOF_release();
}

}  // namespace

namespace {

// The statement factory: a head picks its statement's class ("@@line"
// the translation statement, which carries its form and runs as nothing);
// termination modes.
TEST(Statements, FactoryAndTerminationModes) {
  Context c;
  {
    ASSERT_TRUE(c.compile("@@line (12);"));
    auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    // The length is tested before the first element is read, so an empty body ends in the failed
    // assertion below and not in a read past the array.
    auto *statement = body->KOS_subnodes->length ? dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[0]) : nullptr;
    ASSERT_NE(statement, nullptr);
    EXPECT_STREQ(statement->get_KOF_class()->name, "KOS_Translation_Statement");
    // Null here means that the statement found its class and did not have to record the name of
    // one that was missing.
    EXPECT_EQ(statement->KOS_missing_class_name, nullptr);
    RTK_Register r{};
    EXPECT_TRUE(c.evaluate(&r));
  }
  struct Case {
    const char *text;
    uint32_t mode;
  } cases[] = {{"1;", KOS_TERMINATION_SEMICOLON}, {"1", KOS_TERMINATION_NONE}};
  for (const Case &k : cases) {
    ASSERT_TRUE(c.compile(k.text));
    auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[0]);
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->get_KOS_termination_mode(), k.mode) << k.text;
    EXPECT_EQ(statement->KOS_missing_class_name, nullptr);
  }
  // A brace block alone is a statement of mode 3 (an unnamed scope) that
  // holds the block, whose own statements keep their modes; it runs.
  ASSERT_TRUE(c.compile("{ int y; y = 2; }"));
  auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  std::vector<KOS_Statement *> statements;
  // The whole body is searched, not just its first element, so a second statement split off from
  // the brace block would be noticed by the count.
  for (uint32_t i = 0; i < body->KOS_subnodes->length; ++i)
    if (auto *s = dynamic_cast<KOS_Statement *>(static_cast<ZQ_Root *>(body->KOS_subnodes->elements[i])))
      statements.push_back(s);
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0]->get_KOS_termination_mode(), uint32_t(KOS_TERMINATION_BRACE));
  KOS_Block *block = nullptr;
  for (uint32_t i = 0; i < statements[0]->KOS_subnodes->length; ++i)
    if (auto *b = dynamic_cast<KOS_Block *>(static_cast<ZQ_Root *>(statements[0]->KOS_subnodes->elements[i]))) block = b;
  ASSERT_NE(block, nullptr);
  std::vector<uint32_t> inner;
  for (uint32_t i = 0; i < block->KOS_subnodes->length; ++i)
    if (auto *s = dynamic_cast<KOS_Statement *>(static_cast<ZQ_Root *>(block->KOS_subnodes->elements[i])))
      inner.push_back(s->get_KOS_termination_mode());
  // Both "int y;" and "y = 2;" must end in semicolon mode: the brace mode belongs to the outer
  // statement and is not passed down.
  EXPECT_EQ(inner, (std::vector<uint32_t>{KOS_TERMINATION_SEMICOLON, KOS_TERMINATION_SEMICOLON}));
  RTK_Register r{};
  EXPECT_TRUE(c.evaluate(&r));
}

}  // namespace

namespace {

// The node-tree dump frames each container's subnodes with its own
// depth, class and syntax kind, as tokens frame their text.
TEST(Statements, TreeDumpFramesContainers) {
  Context c;
  ASSERT_TRUE(c.compile("1;"));
  auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[0]);
  ASSERT_NE(statement, nullptr);
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(256));
  statement->KOS_write_trace(out.get());
  const std::string dump = KOF_text(out.get());
  const std::string depth = std::to_string(statement->KOS_depth);
  // The expected start stops at "type=", so the test does not depend on how the statement's type
  // is printed. The depth is taken from the node for the same reason.
  const std::string start = "\n*START-SUBEXP-{" + depth + ", -1; KOS_Statement}: Complex; type=";
  const std::string end = "\n*END-SUBEXP-{" + depth + ", -1; KOS_Statement}";
  EXPECT_EQ(dump.compare(0, start.size(), start), 0) << dump;
  EXPECT_NE(dump.find("*START-T-NODE-"), std::string::npos) << dump;
  // Without this check a dump shorter than the end mark would make the unsigned subtraction below
  // wrap round, and substr would throw.
  ASSERT_GE(dump.size(), end.size());
  EXPECT_EQ(dump.substr(dump.size() - end.size()), end) << dump;
}

}  // namespace

namespace {

TEST(Statements, VariantPassesKeywordLookUpsToItsItem) {
  Context c;
  auto *variant = new KOS_Statement_Variant;
  variant->KOS_init_with_context(c.g);
  ZQ_Ref<KOF_String> keyword(zq_string("public")), other(zq_string("private"));
  EXPECT_EQ(variant->KOS_choice_for_keyword(keyword.get()), 0);  // empty
  EXPECT_EQ(variant->KOS_value_node_for_keyword(keyword.get()), nullptr);
  auto *terminator = new KOS_Terminator_Token;
  terminator->KOS_init_with_parent(variant);
  // The terminator goes in ahead of the item, so the variant has to pass over it: taking its first
  // subnode blindly would find no answer for the keyword.
  variant->KOS_add_subnode(terminator);
  auto *item = new Keyword_Double;
  item->KOS_init_with_parent(variant);
  variant->KOS_add_subnode(item);
  EXPECT_EQ(variant->KOS_choice_for_keyword(keyword.get()), 7);
  EXPECT_EQ(variant->KOS_value_node_for_keyword(keyword.get()), item);
  EXPECT_EQ(variant->KOS_choice_for_keyword(other.get()), 0);
  // Only the variant is released; the terminator and the item were handed to it as subnodes.
  variant->KOF_release();
}

}  // namespace
