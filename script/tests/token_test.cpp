// Syntax nodes and tokens: the node protocol's base behaviour, identifier
// and keyword forming, constants and operator settling.
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_node.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <cmath>
#include <cstring>

// The file's own names, apart from those of the test files built with it.
namespace token_test {

namespace {

// An interpreter context without protection, its compiler list recording
// messages; nodes are made under a root node.
struct Fixture {
  // Both pointers are owned by the fixture and released in its destructor. Tokens made under root
  // belong to the test that asked for them.
  KOM_Global *g;
  KOS_Node *root;
  Fixture(uint32_t mode = KOM_MODE_INTERPRETER) {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
    g->protective_security = 0;
    root = (new KOS_Node)->KOS_init_with_context(g);
  }
  ~Fixture() {
    // The root was made with the context g, so it goes first.
    root->KOF_release();
    g->KOF_release();
  }
  std::string compiler_text() { return KOF_text(g->get_KOM_compiler_faults()->text); }
  // A token of the scanned text, formed.
  KOS_Token *token(const std::string &text, bool *formed = nullptr) {
    uint32_t kind = 0, token_class = 0;
    // Only the scan skips leading white space. The forming step below gets the whole text, so that
    // " x " keeps its blanks in the source text.
    const char *start = KOS_skip_white(text.data(), text.data() + text.size(), nullptr);
    KOS_scan_token(start, text.data() + text.size(), &kind, &token_class);
    KOS_Token *made = nullptr;
    if (token_class >= KOS_TC_IDENTIFIER && token_class <= KOS_TC_TEMPLATE_IDENTIFIER)
      made = KOS_Identifier::KOS_identifier_node_with_parent_token_class_text(root, token_class, ZQ_Ref<KOF_String>(zq_string(text)).get());
    else if (token_class >= KOS_TC_INT_DECIMAL)
      made = KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(root, token_class);
    // Reached with null when neither factory applied, or when the numeric one has no class for the
    // code, as it answers null for 99. The node is then made by hand from its token class.
    if (!made) {
      auto *t = token_class == KOS_TC_CHARACTER ? static_cast<KOS_Token *>(new KOS_Character_Constant)
                : token_class == KOS_TC_STRING  ? static_cast<KOS_Token *>(new KOS_String_Constant)
                : token_class == KOS_TC_OPERATOR ? static_cast<KOS_Token *>(new KOS_Operator_Token)
                : token_class == KOS_TC_GROUPING ? static_cast<KOS_Token *>(new KOS_Grouping_Token)
                                                 : new KOS_Token;
      // Nodes made here with new still need their parent and class set.
      t->KOS_init_with_parent(root);
      t->KOS_token_class = token_class;
      made = t;
    }
    // A plain node starts with kind 62, so the kind found by the scanner is written in by hand.
    made->KOS_syntax_kind = kind;
    ZQ_Ref<KOF_String> source(zq_string(text));
    // The token is returned even when forming fails; formed is the way to tell. The caller takes
    // over the reference, which the tests put in a ZQ_Ref.
    const uint8_t ok = made->KOS_form_node_from_string(source.get());
    if (formed) *formed = ok;
    return made;
  }
  // Runs one node by itself and returns a copy of the result register. The node's own success
  // answer is dropped, so callers recognise a failure by the code RTK_R_ERROR.
  RTK_Register run(KOS_Node *node) {
    XBI_Context *c = g->interface_context;
    c->XBI_reset_registers();
    node->KOS_execute_node_with_thread(c);
    return c->XBI_result_register;
  }
};

TEST(Nodes, BaseBehaviour) {
  Fixture f;
  // The depth counts parents: root is 0, a is 1 and b is 2. The context is inherited along the
  // same path.
  KOS_Node *a = (new KOS_Node)->KOS_init_with_parent(f.root);
  KOS_Node *b = (new KOS_Node)->KOS_init_with_parent(a);
  EXPECT_EQ(b->KOS_depth, 2u);
  EXPECT_EQ(b->KOS_context, f.g);
  EXPECT_EQ(b->KOS_type, RTK_type_deferred);
  EXPECT_EQ(b->KOS_syntax_kind, 62u);
  ZQ_Ref<KOF_String> text(zq_string("x"));
  EXPECT_EQ(stderr_of([&] { EXPECT_FALSE(b->KOS_form_node_from_string(text.get())); }),
            "CRITICAL:(NO PACKAGE) [KOS_Node KOS_form_node_from_string:]: "
            "KOS_form_node_from_string: called on KOS_Node base class\n");
  // Fixes the length of the message alone, without the prefix and the line end that are expected
  // around it.
  EXPECT_EQ(std::strlen("KOS_form_node_from_string: called on KOS_Node base class"), 56u);
  // Executing the base node succeeds but must leave the result register's type as it was.
  RTK_Register before = f.g->interface_context->XBI_result_register;
  EXPECT_TRUE(b->KOS_execute_node_with_thread(f.g->interface_context));
  EXPECT_EQ(f.g->interface_context->XBI_result_register.RTK_register_type, before.RTK_register_type);
  EXPECT_EQ(b->KOS_normal_form_string(), nullptr);
  // The child is released before its parent.
  b->KOF_release();
  a->KOF_release();
}

TEST(Nodes, UnrecognizedSelectorReportsAndGoesOn) {
  Fixture f;
  // The report goes to the error stream and control returns, so the test can carry on with the
  // same node.
  std::string shown = stderr_of([&] { f.root->KOS_send_selector(ZQ_SEL("KOS_no_such_operation")); });
  EXPECT_EQ(shown, "Unrecognized selector \"KOS_no_such_operation\" called on instance of class \"KOS_Node\".\n");
  // A known operation is sent.
  f.root->KOS_is_lvalue = 0;
  EXPECT_EQ(stderr_of([&] { f.root->KOS_send_selector(ZQ_SEL("KOS_resolve_type")); }), "");
}

TEST(Tokens, IdentifiersAndReservedWords) {
  Fixture f;
  ZQ_Ref<KOS_Token> x(f.token(" x "));
  // The dynamic casts in this test check which class the factory picked for the word, which
  // matters as much as the fields.
  auto *common = dynamic_cast<KOS_Common_Identifier *>(x.get());
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->KOS_identifier_category, uint32_t(KOS_CATEGORY_COMMON));
  EXPECT_EQ(common->KOS_is_lvalue, 1);
  // The token string is the bare word, while the source text keeps the blanks on both sides.
  EXPECT_EQ(KOF_text(common->KOS_token_string), "x");
  EXPECT_EQ(KOF_text(common->KOS_source_text), " x ");

  ZQ_Ref<KOS_Token> int_word(f.token("int"));
  auto *type_word = dynamic_cast<KOS_Type_Identifier *>(int_word.get());
  ASSERT_NE(type_word, nullptr);
  // A type word keeps two types apart: the one it names, here int, and its own, which says that it
  // defines a type.
  EXPECT_EQ(type_word->KOS_defined_type, RTK_type_int);
  EXPECT_EQ(type_word->KOS_type, RTK_type_defines_a_type);

  ZQ_Ref<KOS_Token> while_word(f.token("while"));
  auto *reserved = dynamic_cast<KOS_Reserved_Word *>(while_word.get());
  ASSERT_NE(reserved, nullptr);
  EXPECT_EQ(reserved->KOS_reserved_word_code, 31);
  // Here while and typedef differ: the first is a prefix part, the second is not but counts as a
  // declaration specifier.
  EXPECT_EQ(reserved->KOS_is_prefix_part, 1);
  ZQ_Ref<KOS_Token> typedef_word(f.token("typedef"));
  EXPECT_EQ(static_cast<KOS_Reserved_Word *>(typedef_word.get())->KOS_reserved_word_code, 26);
  EXPECT_EQ(typedef_word->KOS_is_prefix_part, 0);
  EXPECT_TRUE(static_cast<KOS_Reserved_Word *>(typedef_word.get())->KOS_is_declaration_specifier());

  ZQ_Ref<KOS_Token> method(f.token("@@method"));
  auto *directive = dynamic_cast<KOS_Reserved_Word *>(method.get());
  ASSERT_NE(directive, nullptr);
  EXPECT_EQ(directive->KOS_reserved_word_code, 1013);
  // Words with the doubled sign have a category of their own, apart from the common one checked
  // for x above.
  EXPECT_EQ(directive->KOS_identifier_category, uint32_t(KOS_CATEGORY_X_RESERVED_WORD));
  EXPECT_EQ(directive->KOS_starts_form, 1);

  // Empties the recorded text, so the comparison below sees only the message about @@methods.
  f.g->get_KOM_compiler_faults()->text->length = 0;
  ZQ_Ref<KOS_Token> methods(f.token("@@methods"));
  // One letter more than the reserved @@method is enough to miss it: the whole word must match.
  // The token then becomes a common identifier and a message is recorded.
  EXPECT_NE(dynamic_cast<KOS_Common_Identifier *>(methods.get()), nullptr);
  EXPECT_EQ(f.compiler_text(), "Found a non-reserved extended-identifier. Token: @@methods\n");
}

TEST(Tokens, TypeNamesAndMultipleSegments) {
  Fixture f;
  auto *real = (new RTK_Type)->RTK_init_with_elements_of_char_c_array_length("real", 4);
  real->RTK_r_type = RTK_R_DOUBLE;
  // The type must be in the database before the token is made, because the factory chooses the
  // node's class at that moment.
  f.g->RTK_type_database->RTK_append_base_type(real);
  ZQ_Ref<KOS_Token> name(f.token("real"));
  auto *type_name = dynamic_cast<KOS_Type_Name_Token *>(name.get());
  ASSERT_NE(type_name, nullptr);
  EXPECT_EQ(type_name->KOS_defined_type, real);

  // Made directly as a common identifier, so that the two-part text reaches the forming step
  // without the scanner and factory first choosing a class.
  ZQ_Ref<KOS_Token> two((new KOS_Common_Identifier));
  two->KOS_init_with_parent(f.root);
  ZQ_Ref<KOF_String> text(zq_string("a b"));
  std::string shown = stderr_of([&] { EXPECT_FALSE(two->KOS_form_node_from_string(text.get())); });
  // Searches for the sentence only, so the text reported around it may change.
  EXPECT_NE(shown.find("Identifier is composed of more than one non-white segment."), std::string::npos);

  // In translator mode forming goes on.
  Fixture t(KOM_MODE_TRANSLATOR);
  // The same text in a translator context: forming answers true where the interpreter context
  // refused.
  ZQ_Ref<KOS_Token> again((new KOS_Common_Identifier));
  again->KOS_init_with_parent(t.root);
  EXPECT_TRUE(again->KOS_form_node_from_string(text.get()));
}

TEST(Tokens, ConstantsExecute) {
  Fixture f;
  // The expected values are doubles so that one comparison serves all the number types. Octal 017
  // is 1 * 8 + 7 = 15, hexadecimal 0x10 is 16, and 2147483648 is one more than a 32-bit int holds,
  // so it becomes a long.
  struct Case {
    const char *text;
    uint32_t code;
    double value;
  } cases[] = {
      {"42", RTK_R_INT, 42},      {"0x10", RTK_R_INT, 16},          {"017", RTK_R_INT, 15},
      {"1.5", RTK_R_DOUBLE, 1.5}, {"1.5f", RTK_R_FLOAT, 1.5},       {"2.5L", RTK_R_LONGDOUBLE, 2.5},
      {"7u", RTK_R_UNSIGNED, 7},  {"2147483648", RTK_R_LONG, 2147483648.0},
      {"5UL", RTK_R_ULONG, 5},    {"'A'", RTK_R_CHAR, 65},          {"'\\n'", RTK_R_CHAR, 10},
  };
  for (const Case &c : cases) {
    bool formed = false;
    ZQ_Ref<KOS_Token> token(f.token(c.text, &formed));
    EXPECT_TRUE(formed) << c.text;
    RTK_Register r = f.run(token.get());
    EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
    // Exact comparison is sound here, since each value in the table, 1.5 and 2.5 included, has an
    // exact binary form.
    EXPECT_EQ(RTK_register_double_value(&r), c.value) << c.text;
  }
  // Kept out of the table because NaN is unequal even to itself; only isnan can check it.
  ZQ_Ref<KOS_Token> nan(f.token("NaN"));
  RTK_Register r = f.run(nan.get());
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_TRUE(std::isnan(r.RTK_register_value.RTK_double));

  ZQ_Ref<KOS_Token> string(f.token("\"a\\072b\""));
  r = f.run(string.get());
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_POINTER));
  EXPECT_STREQ(static_cast<const char *>(r.RTK_register_value.RTK_pointer), "a|b");

  // The general numeric class reads its text once per format: without one
  // it fails; a format set later (or changed) is honoured at the next run.
  ZQ_Ref<KOS_Numeric_Constant> general(KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(f.root, KOS_TC_NUMERIC));
  general->KOS_form_node_from_string(ZQ_Ref<KOF_String>(zq_string("9")).get());
  // The run happens inside stderr_of, so the register code and the printed message are checked
  // from the same execution.
  std::string shown = stderr_of([&] { EXPECT_EQ(f.run(general.get()).RTK_register_type, uint32_t(RTK_R_ERROR)); });
  EXPECT_NE(shown.find("Evaluation failed, constant type format unknown."), std::string::npos);
  general->set_KOS_constant_format(KOS_FORMAT_INT_DECIMAL);
  // The second round checks that running again gives the same value once the text has been read.
  for (int round = 0; round < 2; ++round) {
    r = f.run(general.get());
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
    EXPECT_EQ(r.RTK_register_value.RTK_int, 9);
  }
  // A changed format must make the node read its text again: the same 9 now comes back as a double
  // instead of the int from the rounds above.
  general->set_KOS_constant_format(KOS_FORMAT_DOUBLE);
  r = f.run(general.get());
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 9.0);
  // An unknown token class gives null instead of a node, so a caller has to test the answer.
  EXPECT_EQ(KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(f.root, 99), nullptr);
}

TEST(Tokens, GroupingAndKeywords) {
  Fixture f;
  ZQ_Ref<KOS_Token> open(f.token("("));
  EXPECT_EQ(static_cast<KOS_Grouping_Token *>(open.get())->KOS_grouping_code, uint32_t(KOS_GROUPING_OPEN_PARENTHESIS));
  // A grouping token has nothing to evaluate: it reports the attempt but still answers true.
  std::string shown = stderr_of([&] { EXPECT_TRUE(open->KOS_execute_node_with_thread(f.g->interface_context)); });
  EXPECT_NE(shown.find("Trying to execute on a grouping token"), std::string::npos);

  // The keyword is made with the class of an identifier and no text. Forming it supplies the word
  // and turns the class into KOS_TC_KEYWORD.
  ZQ_Ref<KOS_Keyword> keyword(KOS_Keyword::KOS_keyword_with_parent_token_class_text(f.root, KOS_TC_IDENTIFIER, nullptr));
  ZQ_Ref<KOF_String> access(zq_string("access")), other(zq_string("scope"));
  EXPECT_TRUE(keyword->KOS_form_node_from_string(access.get()));
  EXPECT_EQ(keyword->KOS_token_class, uint32_t(KOS_TC_KEYWORD));
  // The lookup goes by the word: its own returns the node itself, another returns null.
  EXPECT_EQ(keyword->KOS_value_node_for_keyword(access.get()), keyword.get());
  EXPECT_EQ(keyword->KOS_value_node_for_keyword(other.get()), nullptr);
  EXPECT_TRUE(keyword->KOS_choice_for_keyword(access.get()));
  EXPECT_EQ(keyword->KOS_type, RTK_type_keyword);
}

TEST(Tokens, IdentifiersLoadAndStoreThroughTheirSymbol) {
  // A scope double that finds one symbol with an int in a storage frame.
  class Symbol : public KOS_Node {
   public:
    // Borrowed: the test's own reference keeps the frame alive and swaps in a smaller one later.
    KOS_Storage_Frame *frame = nullptr;
    KOS_Storage_Frame *get_KOS_symbol_storage() override { return frame; }
    // With 8 bytes in the first frame, an int of 4 bytes at offset 4 fills bytes 4 to 7 and just
    // fits.
    uint32_t get_KOS_storage_offset() override { return 4; }
  };
  class Scope : public KOS_Node {
   public:
    Symbol *symbol = nullptr;
    // Only x has a symbol; the null for every other name is what the undefined name check below
    // relies on.
    KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override {
      return KOF_text(node->get_KOS_token_string()) == "x" ? symbol : nullptr;
    }
    uint32_t get_KOS_declaration_mode() override { return 0; }
    uint32_t get_KOS_declaration_phase() override { return 0; }
  };
  Fixture f;
  ZQ_Ref<KOS_Storage_Frame> frame((new KOS_Storage_Frame)->KOS_init_with_size(8));
  ZQ_Ref<Symbol> symbol(new Symbol);
  symbol->KOS_init_with_context(f.g);
  symbol->frame = frame.get();
  // The identifier has no type of its own yet and takes this one when it resolves.
  symbol->KOS_type = RTK_type_int;
  ZQ_Ref<Scope> scope(new Scope);
  scope->KOS_init_with_context(f.g);
  scope->symbol = symbol.get();
  // Identifiers look up their symbol through the context's current block, so the scope has to be
  // in place before any of them is verified.
  f.g->current_directive_block = scope.get();

  ZQ_Ref<KOS_Token> x(f.token("x"));
  auto *identifier = static_cast<KOS_Common_Identifier *>(x.get());
  // Verifying comes first, since it finds the symbol that resolving then takes the type from.
  EXPECT_TRUE(identifier->KOS_verify_node());
  EXPECT_TRUE(identifier->KOS_resolve_type());
  EXPECT_EQ(identifier->KOS_type, RTK_type_int);
  // The value to store is passed in the current register: code and value are both set before the
  // update call.
  RTK_Register *r = f.g->interface_context->XBI_current_register;
  r->RTK_register_type = RTK_R_INT;
  r->RTK_register_value.RTK_int = 1234;
  EXPECT_TRUE(identifier->KOS_update_value_with_thread(f.g->interface_context));
  // The fixture's run resets the registers first, so 1234 has to come back from the storage frame.
  EXPECT_EQ(f.run(identifier).RTK_register_value.RTK_int, 1234);

  // An undefined name: reported while forming a program.
  ZQ_Ref<KOS_Token> y(f.token("y"));
  // The name y gets null from the scope, so verifying fails, and the next step shows that running
  // the token anyway ends in an error register.
  std::string shown = stderr_of([&] { EXPECT_FALSE(y->KOS_verify_node()); });
  EXPECT_NE(shown.find("Identifier not previously defined."), std::string::npos);
  // Loading it fails with code 19 and the load fault.
  shown = stderr_of([&] { EXPECT_EQ(f.run(y.get()).RTK_register_type, uint32_t(RTK_R_ERROR)); });
  EXPECT_NE(shown.find("Identifier value loading error."), std::string::npos);

  // A symbol whose offset lies outside its frame loads nothing.
  ZQ_Ref<KOS_Storage_Frame> tiny((new KOS_Storage_Frame)->KOS_init_with_size(2));
  // The symbol still answers offset 4, but the frame now has only 2 bytes, so the int would begin
  // past its end.
  symbol->frame = tiny.get();
  // A fresh token goes through verifying and resolving with the new frame in place, instead of
  // reusing what x found earlier.
  ZQ_Ref<KOS_Token> x2(f.token("x"));
  x2->KOS_verify_node();
  x2->KOS_resolve_type();
  stderr_of([&] { EXPECT_EQ(f.run(x2.get()).RTK_register_type, uint32_t(RTK_R_ERROR)); });
  // The context holds a plain pointer to the scope, and the fixture outlives the scope, so the
  // pointer is cleared before the scope is released.
  f.g->current_directive_block = nullptr;
}

TEST(Tokens, OperatorsSettleFromTheirNeighbours) {
  Fixture f;
  // The operands are made once and shared by all the cases; they are only looked at as neighbours.
  ZQ_Ref<KOS_Token> one(f.token("1")), two(f.token("2")), text(f.token("\"s\""));
  // Makes a new operator token for each case, because settling changes its kind and an earlier
  // decision must not carry over. The kind is returned by value, so the token can be released on
  // leaving.
  auto settle = [&](const char *op, KOS_Node_Protocol *previous, KOS_Node_Protocol *next) {
    ZQ_Ref<KOS_Token> token(f.token(op));
    static_cast<KOS_Operator_Token *>(token.get())->KOS_disambiguate_between_and(previous, next);
    return token->KOS_syntax_kind;
  };
  EXPECT_EQ(settle("-", one.get(), two.get()), uint32_t(KOS_SK_SUBTRACT));
  // Without a previous node the sign has nothing to subtract from, so it becomes a negation. The
  // cases for * and & below turn on the same question.
  EXPECT_EQ(settle("-", nullptr, two.get()), uint32_t(KOS_SK_ARITHMETIC_NEGATE));
  EXPECT_EQ(settle("-", text.get(), two.get()), uint32_t(KOS_SK_SUBTRACT));
  EXPECT_EQ(settle("*", nullptr, two.get()), uint32_t(KOS_SK_INDIRECTION));
  EXPECT_EQ(settle("*", one.get(), two.get()), uint32_t(KOS_SK_MULTIPLY));
  EXPECT_EQ(settle("&", one.get(), two.get()), uint32_t(KOS_SK_BITWISE_AND));
  // Here the side that is null decides: no operand before gives the prefix form, no operand after
  // gives the postfix form.
  EXPECT_EQ(settle("++", nullptr, two.get()), uint32_t(KOS_SK_PRE_INCREMENT));
  EXPECT_EQ(settle("++", one.get(), nullptr), uint32_t(KOS_SK_POST_INCREMENT));
  // A pointer type is a scalar (arithmetic class 1): "-" before one is a
  // subtraction.
  EXPECT_EQ(settle("-", one.get(), text.get()), uint32_t(KOS_SK_SUBTRACT));
  EXPECT_EQ(settle("&", nullptr, one.get()), uint32_t(KOS_SK_ADDRESS_OF));
}

TEST(Tokens, TraceAndTranslations) {
  Fixture f;
  // The leading blank is there to tell the writers apart: some keep it and some do not.
  ZQ_Ref<KOS_Token> x(f.token(" x"));
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(64));
  x->KOS_write_trace(out.get());
  EXPECT_EQ(KOF_text(out.get()), "\n*START-T-NODE-{1, -1; KOS_Common_Identifier}: Common; Identifier; type=NEEDS_RESOLVED\n x"
                          "\n*END-T-NODE-{1, -1; KOS_Common_Identifier}");
  // The writers append, so the string is emptied between checks to reuse its buffer.
  out->length = 0;
  x->KOS_write_straight_text(out.get());
  // The two outputs are compared joined: the first writer gives " x" with its blank, the second
  // the bare "x".
  x->KOS_write_source_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), " xx");
  ZQ_Ref<KOS_Token> dollar(f.token("$v"));
  out->length = 0;
  dollar->KOS_write_preprocessed_text(out.get());
  // The preprocessed form drops the dollar sign and sets a blank on each side of the name.
  EXPECT_EQ(KOF_text(out.get()), " v ");
}

}  // namespace

}  // namespace token_test
