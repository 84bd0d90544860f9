// The builder's steps as operations sent by name, a small program built
// with KOS_parse_text: and walked, tokenising and statement grouping on a
// container's own subnodes, comma elements of a block, and the scopes'
// look-ups.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_spelling_check.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_script.h"

#include <string>

namespace builder_steps_test {

namespace {

const ZQT_Spelling k_step_spellings[] = {
    {"KOS_Expression", "KOS_parse_text:", nullptr},
    {"KOS_Expression", "KOS_tokenize_text:", nullptr},
    {"KOS_Expression", "KOS_tokenize_run:statement_start:", "KOS_tokenize_run_statement:start:"},
    {"KOS_Expression", "KOS_add_token_of_class:text:", "KOS_add_token_of_class_text::"},
    {"KOS_Expression", "KOS_move_nodes_to:from:to:", nullptr},
    {"KOS_Expression", "KOS_replace_nodes_with:from:to:", nullptr},
    {"KOS_Expression", "KOS_split_statements_from:to:", nullptr},
    {"KOS_Expression", "KOS_statement_for_nodes:", nullptr},
    {"KOS_Expression", "KOS_operation_adopting_nodes:kind:", nullptr},
    {"KOS_Expression", "KOS_node_after_keyword:length:", nullptr},
    {"KOS_Expression", "KOS_prepare_reduction", nullptr},
    {"KOS_Expression", "KOS_reduce_operators", nullptr},
    {"KOS_Expression", "KOS_reduce_from_level:", nullptr},
    {"KOS_Expression", "KOS_after_reduction", nullptr},
    {"KOS_Expression", "KOS_finish_node", nullptr},
    {"KOS_Expression", "KOS_parse_pending_text", nullptr},
    {"KOS_Expression", "KOS_consume_after_opening:", nullptr},
    {"KOS_Expression", "KOS_adopt_nodes:", nullptr},
    {"KOS_Expression", "KOS_adopt_node:", nullptr},
    {"KOS_Expression", "KOS_add_operator_token", nullptr},
    {"KOS_Expression", "KOS_add_terminator_token", nullptr},
    {"KOS_Expression", "KOS_add_grouping_token", nullptr},
    {"KOS_Expression", "KOS_add_filler_token", nullptr},
    {"KOS_Expression", "KOS_first_nonfiller_subnode", nullptr},
    {"KOS_Expression", "KOS_last_nonfiller_subnode", nullptr},
    {"KOS_Expression", "KOS_nonfiller_subnode_at:", nullptr},
    {"KOS_Expression", "KOS_block_of_kind:", nullptr},
    {"KOS_Block", "KOS_element_for_nodes:", nullptr},
    {"KOS_Directive_Block", "KOS_declaring_node_named:", nullptr},
    {"KOS_Directive_Block", "KOS_declaring_node_of:", nullptr},
    {"KOS_Directive_Block", "KOS_take_declaration_of:", nullptr},
    {"KOS_Directive_Block", "KOS_symbol_named:", nullptr},
    {"KOS_Directive_Block", "KOS_remove_declaration:", nullptr},
    {"KOS_Directive_Block", "KOS_add_label:", nullptr},
    {"KOS_Type_Root_Declaration", "KOS_register_declaration", nullptr},
    {"KOS_Type_Root_Declaration", "KOS_element_for_nodes:", nullptr},
    {"KOS_Declaration_Prototype", "KOS_finish_node", nullptr},
    {"KOS_Node", "KOS_write_straight:", nullptr},
    {"KOS_Node", "KOS_write_html:", nullptr},
    {"KOS_Operation", "KOS_operation_message_name", nullptr},
};

TEST(BuilderSteps, AnswerTheirSpellings) { EXPECT_EQ(zqt_spelling_faults(k_step_spellings), ""); }

struct Context : KOM_Test_Script {
  Context() : KOM_Test_Script(0, KOM_MODE_INTERPRETER) {}
  // A fresh expression under the context's root.
  KOS_Expression *expression() {
    auto *e = new KOS_Expression;
    e->KOS_init_with_context(g);
    held.reset(e);
    return e;
  }
  ZQ_Ref<KOS_Expression> held;
};

std::string normal_form(KOS_Node_Protocol *node) { return KOF_text(node->KOS_normal_form_string()); }

TEST(BuilderSteps, ParseTextBuildsAWalkableTree) {
  Context c;
  ASSERT_TRUE(c.compile("int a;")) << c.compiler_faults();
  KOS_Expression *e = c.expression();
  ZQ_Ref<KOF_String> text(zq_string("int b = 2; a = a * (a + 1);"));
  ASSERT_TRUE(e->KOS_parse_text(text.get())) << "[" << c.compiler_faults() << "]";
  // Two statements; the second reduces to one assignment whose right
  // operand is a multiplication holding the parenthesised sum.
  ASSERT_EQ(e->KOS_subnodes->length, 2u);
  auto *second = dynamic_cast<KOS_Statement *>(e->KOS_nonfiller_subnode_at(1));
  ASSERT_NE(second, nullptr);
  auto *assignment = dynamic_cast<KOS_Operation *>(second->KOS_first_nonfiller_subnode());
  ASSERT_NE(assignment, nullptr);
  EXPECT_EQ(assignment->KOS_syntax_kind, uint32_t(KOS_SK_ASSIGN));
  auto *product = dynamic_cast<KOS_Operation *>(assignment->KOS_subnodes->elements[2]);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->KOS_syntax_kind, uint32_t(KOS_SK_MULTIPLY));
  auto *parentheses = dynamic_cast<KOS_Block *>(product->KOS_subnodes->elements[2]);
  ASSERT_NE(parentheses, nullptr);
  EXPECT_EQ(normal_form(parentheses->KOS_inner_node()), "a + 1");
  EXPECT_EQ(second->get_KOS_expression_category(), uint32_t(KOS_EXPRESSION_STATEMENT));
  EXPECT_EQ(parentheses->get_KOS_leading_skip(), 1u);
  auto *first = dynamic_cast<KOS_Expression *>(e->KOS_nonfiller_subnode_at(0));
  ASSERT_NE(first, nullptr);
  // The declaration's type words stand in its storage root; the
  // declarator follows the root.
  auto *root = dynamic_cast<KOS_Storage_Declaration_Root *>(first->KOS_first_nonfiller_subnode());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(normal_form(root), "int");
  ASSERT_NE(first->KOS_nonfiller_subnode_at(1), nullptr);
  EXPECT_EQ(normal_form(first->KOS_nonfiller_subnode_at(1)), "b = 2");
}

// Tokenising a run groups a statement at each ";" and reduces it; what
// follows the last ";" stays tokens.
TEST(BuilderSteps, TokenizeRunGroupsStatements) {
  Context c;
  ASSERT_TRUE(c.compile("int a; int b;")) << c.compiler_faults();
  KOS_Expression *e = c.expression();
  ZQ_Ref<KOF_String> run(zq_string("a = 1; b = a + 2; /* note */ a"));
  const int32_t start = e->KOS_tokenize_run_statement_start(run.get(), 0);
  ASSERT_EQ(start, 2) << c.compiler_faults();
  ASSERT_EQ(e->KOS_subnodes->length, 4u);  // two statements, the comment, "a"
  EXPECT_EQ(normal_form(e->KOS_nonfiller_subnode_at(0)), "a = 1;\n");
  EXPECT_EQ(normal_form(e->KOS_nonfiller_subnode_at(1)), "b = a + 2;\n");
  EXPECT_NE(dynamic_cast<KOS_Filler_Token *>(static_cast<ZQ_Root *>(e->KOS_subnodes->elements[2])), nullptr);
  EXPECT_EQ(normal_form(e->KOS_last_nonfiller_subnode()), "a");
  // The plain tokeniser makes tokens only.
  KOS_Expression *f = c.expression();
  ZQ_Ref<KOF_String> text(zq_string("x + y;"));
  ASSERT_TRUE(f->KOS_tokenize_text(text.get()));
  EXPECT_EQ(f->KOS_subnodes->length, 4u);
}

TEST(BuilderSteps, MoveAndReplaceNodes) {
  Context c;
  KOS_Expression *e = c.expression();
  ZQ_Ref<KOF_String> text(zq_string("p q r s"));
  ASSERT_TRUE(e->KOS_tokenize_text(text.get()));
  ASSERT_EQ(e->KOS_subnodes->length, 4u);
  auto *inner = new KOS_Expression;
  inner->KOS_init_with_parent(e);
  e->KOS_replace_nodes_with_from_to(inner, 1, 2);
  ASSERT_EQ(e->KOS_subnodes->length, 3u);
  EXPECT_EQ(static_cast<ZQ_Root *>(e->KOS_subnodes->elements[1]), inner);
  EXPECT_EQ(inner->KOS_subnodes->length, 2u);
  EXPECT_EQ(static_cast<KOS_Node *>(inner->KOS_first_nonfiller_subnode())->KOS_parent, inner);
  EXPECT_EQ(normal_form(e->KOS_node_after_keyword_length("p", 1)), normal_form(inner));
  auto *tail = new KOS_Expression;
  tail->KOS_init_with_parent(e);
  e->KOS_move_nodes_to_from_to(tail, 2, 2);
  EXPECT_EQ(e->KOS_subnodes->length, 2u);
  EXPECT_EQ(normal_form(tail), "s");
  tail->KOF_release();
}

// A block split at its commas: each element is reduced on its own, empty
// runs make empty elements, and the text is written back with ", ".
TEST(BuilderSteps, CommaElementsOfABlock) {
  Context c;
  ASSERT_TRUE(c.compile("int a; int b;")) << c.compiler_faults();
  struct Case {
    const char *text;
    uint32_t elements;
    const char *written;
  } cases[] = {
      {"(a, b + 1)", 2, "(a, b + 1)"},
      {"(a,, b)", 3, "(a, , b)"},
      {"(a * 2)", 1, "(a * 2)"},
  };
  for (const Case &k : cases) {
    auto *block = new KOS_Block;
    block->KOS_init_with_parent(c.g->root_node);
    ZQ_Ref<KOS_Block> held(block);
    block->set_KOS_comma_separation_type(KOS_COMMA_EXPRESSIONS);
    ZQ_Ref<KOF_String> text(zq_string(k.text));
    ASSERT_TRUE(block->KOS_tokenize_text(text.get())) << k.text;
    ASSERT_TRUE(block->KOS_prepare_reduction()) << k.text << c.compiler_faults();
    uint32_t elements = 0;
    for (uint32_t i = 0; i < block->KOS_subnodes->length; ++i)
      if (static_cast<ZQ_Root *>(block->KOS_subnodes->elements[i])->get_KOF_class() ==
          KOS_Expression::KOF_class_record())
        ++elements;
    EXPECT_EQ(elements, k.elements) << k.text;
    ZQ_Ref<KOF_String> out(zq_string(""));
    block->KOS_write_source_text(out.get());
    EXPECT_EQ(KOF_text(out.get()), k.written) << k.text;
  }
  // An unknown separation type makes no element.
  auto *block = new KOS_Block;
  block->KOS_init_with_parent(c.g->root_node);
  ZQ_Ref<KOS_Block> held(block);
  block->set_KOS_comma_separation_type(9);
  ZQ_Ref<KOF_String> text(zq_string("(a, b)"));
  ASSERT_TRUE(block->KOS_tokenize_text(text.get()));
  EXPECT_FALSE(block->KOS_prepare_reduction());
  EXPECT_NE(c.compiler_faults().find("KOS_comma_separation_type not accounted for"), std::string::npos);
}

TEST(BuilderSteps, ScopeLookUps) {
  Context c;
  ASSERT_TRUE(c.compile("int outer; { int inner; inner = 1; }")) << c.compiler_faults();
  auto *global = dynamic_cast<KOS_Directive_Block *>(c.g->global_declaration);
  ASSERT_NE(global, nullptr);
  ZQ_Ref<KOF_String> outer(zq_string("outer")), inner(zq_string("inner"));
  KOS_Node_Protocol *declaration = global->KOS_declaring_node_named(outer.get());
  ASSERT_NE(declaration, nullptr);
  EXPECT_EQ(global->KOS_symbol_named(outer.get()), declaration);
  EXPECT_EQ(global->KOS_declaring_node_named(inner.get()), nullptr);  // the block's own
  EXPECT_EQ(global->KOS_take_declaration_of(declaration->KOS_name_node()), declaration);
  EXPECT_EQ(global->KOS_declaring_node_named(outer.get()), nullptr);
}

// The statement made over a range of nodes takes its termination mode from
// the range's last node: ";" 2, a brace block 3 (the block is content and
// terminator at once), anything else 0. Ended by a brace block it is a
// plain statement whatever its head word, and its check passes only when
// the block stands alone.
TEST(BuilderSteps, StatementForNodesTakesItsTerminationMode) {
  Context c;
  ASSERT_TRUE(c.compile("int x;")) << c.compiler_faults();
  struct Case {
    const char *tokens;  // the nodes before the brace block
    const char *brace;   // the brace block's text; nullptr: none
    uint32_t mode;
    const char *class_name;
    bool verifies;
    const char *fault;  // with the node it names; nullptr: none
  } cases[] = {
      {"x = 1;", nullptr, KOS_TERMINATION_SEMICOLON, "KOS_Statement", true, nullptr},
      {"x = 1", nullptr, KOS_TERMINATION_NONE, "KOS_Statement", true, nullptr},
      {"", "{ int y; y = 2; }", KOS_TERMINATION_BRACE, "KOS_Statement", true, nullptr},
      {"x", "{ int y; }", KOS_TERMINATION_BRACE, "KOS_Statement", false,
       "Extraneous nodes in unnamed scope statement. ; Node = \"{"},
      {"return", "{ }", KOS_TERMINATION_BRACE, "KOS_Statement", false,
       "Extraneous nodes in unnamed scope statement. ; Node = \"{"},
  };
  for (const Case &k : cases) {
    const std::string label = std::string(k.tokens) + (k.brace ? k.brace : "");
    KOS_Expression *e = c.expression();
    ZQ_Ref<KOF_String> tokens(zq_string(k.tokens));
    ASSERT_TRUE(e->KOS_tokenize_text(tokens.get())) << label;
    // A brace block with nothing before it is made the statement by the
    // builder itself, through the same factory.
    KOS_Statement *made = nullptr;
    if (k.brace) {
      ZQ_Ref<KOF_String> brace(zq_string(k.brace));
      ASSERT_TRUE(e->KOS_form_node_from_string(brace.get())) << label << c.compiler_faults();
      made = dynamic_cast<KOS_Statement *>(e->KOS_last_nonfiller_subnode());
      auto *block = dynamic_cast<KOS_Block *>(made ? made->KOS_last_nonfiller_subnode() : e->KOS_last_nonfiller_subnode());
      ASSERT_NE(block, nullptr) << label;
      EXPECT_EQ(block->get_KOS_block_kind(), uint32_t(KOS_BLOCK_KIND_COMPOUND)) << label;
    }
    c.g->get_KOM_compiler_faults()->KOM_reset_faults();
    if (made) made->KOF_retain();
    ZQ_Ref<KOS_Statement> statement(made ? made : e->KOS_statement_for_nodes(e->KOS_subnodes));
    ASSERT_NE(statement.get(), nullptr) << label << c.compiler_faults();
    if (!made) e->KOS_subnodes->length = 0;  // the statement holds them now
    EXPECT_EQ(statement->get_KOS_termination_mode(), k.mode) << label;
    EXPECT_STREQ(statement->get_KOF_class()->name, k.class_name) << label;
    EXPECT_EQ(statement->KOS_verify_node() != 0, k.verifies) << label << c.compiler_faults();
    if (k.fault)
      EXPECT_NE(c.compiler_faults().find(k.fault), std::string::npos) << label << c.compiler_faults();
    else
      EXPECT_EQ(c.compiler_faults(), "") << label;
  }
}

// One declarator of a declaration as a prototype: its declared symbol is
// the name the declarator declares.
TEST(BuilderSteps, DeclarationPrototypes) {
  Context c;
  ASSERT_TRUE(c.compile("int a, b;")) << c.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(c.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(body->KOS_first_nonfiller_subnode());
  ASSERT_NE(declaration, nullptr);
  EXPECT_TRUE(declaration->KOS_register_declaration());
  struct Case {
    const char *text;
    const char *symbol;  // nullptr: no prototype
  } cases[] = {{"a = 2", "a"}, {"b", "b"}, {"3 + 4", nullptr}};
  for (const Case &k : cases) {
    KOS_Expression *scratch = c.expression();
    ZQ_Ref<KOF_String> text(zq_string(k.text));
    ASSERT_TRUE(scratch->KOS_tokenize_text(text.get()));
    ZQ_Ref<KOS_Expression> prototype(declaration->KOS_element_for_nodes(scratch->KOS_subnodes));
    if (!k.symbol) {
      EXPECT_EQ(prototype.get(), nullptr) << k.text;
      continue;
    }
    scratch->KOS_subnodes->length = 0;  // the prototype holds them now
    auto *made = dynamic_cast<KOS_Declaration_Prototype *>(prototype.get());
    ASSERT_NE(made, nullptr) << k.text << c.compiler_faults();
    ASSERT_NE(made->get_KOS_declared_symbol(), nullptr);
    EXPECT_EQ(KOF_text(made->get_KOS_declared_symbol()->get_KOS_token_string()), k.symbol);
  }
}

}  // namespace

}  // namespace builder_steps_test
