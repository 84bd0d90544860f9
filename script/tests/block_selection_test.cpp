// Block selection and the concrete blocks: which class a separator makes
// after the statement's nodes, the argument and parameter lists' elements,
// the factories, attribute look-ups along enclosing blocks and the
// documentation queries.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/parser/kos_operation.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_pass_block.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <string>

namespace block_selection_test {

// Runs the node's own writer into an empty string, so a comparison covers the text the node gives
// back from its subnodes and not the string it was built from.
std::string written(KOS_Node *node) {
  ZQ_Ref<KOF_String> out(zq_string(""));
  node->KOS_write_source_text(out.get());
  return KOF_text(out.get());
}

// The first node of the class under the node, depth first.
KOS_Node *find_class(KOS_Node_Protocol *node, const char *class_name) {
  // The recursion below passes the result of a cast that may be null, so null has to count as not
  // found.
  if (!node) return nullptr;
  // The class name must match exactly, so a node of a derived class does not count. The search
  // also ends at a match: were it not a KOS_Node, the cast would give null without its subnodes
  // being looked at.
  if (std::string(node->get_KOF_class()->name) == class_name) return dynamic_cast<KOS_Node *>(node);
  auto *container = dynamic_cast<KOS_Expression *>(node);
  // A node that is not an expression leaves container null. The condition tests it before reading
  // the length, so such a leaf ends the search on its branch.
  for (uint32_t i = 0; container && i < container->KOS_subnodes->length; ++i)
    if (KOS_Node *found = find_class(dynamic_cast<KOS_Node_Protocol *>(static_cast<ZQ_Root *>(container->KOS_subnodes->elements[i])), class_name))
      return found;
  return nullptr;
}

// The separator entry of the default table that opens with the text.
uint32_t entry_opening(const char *opening) {
  // The result is the position in this table, which is what the block-making call takes as its
  // entry. If two entries shared an opening, the first would be taken.
  const KOS_Block_Table *table = KOS_default_block_table();
  for (uint32_t i = 0; i < table->count; ++i)
    if (std::string(table->entries[i].opening) == opening) return i;
  // Zero is also the index of the first entry, so the opening passed in must be one the table
  // holds.
  return 0;
}

// Each row tokenizes the nodes before a separator, sets a scope with the row's mode and asks the
// statement for the block. The text inside the block plays no part in what is expected; the
// preceding nodes, the entry and the scope do.
TEST(BlockSelection, TheStatementAndTheScopeChooseTheClass) {
  struct Case {
    const char *statement;  // the nodes before the separator
    const char *opening;
    uint32_t mode;          // the current scope's declaration mode
    const char *class_name;
    uint32_t kind;
  };
  // The same opening gives different classes. "(" after "f" makes an argument list, after "int f"
  // in mode 2 a parameter list, and after nothing, an operator or while a plain parenthesis. "["
  // is a subscript after "a" but a method call after "x =". Kind 24 is shared by the composite
  // constant, struct and union rows, so the kind alone could not tell them apart and the class
  // name is compared as well.
  const Case cases[] = {
      {"f", "(", 1, "KOS_Argument_List", 33},
      {"int f", "(", 2, "KOS_Parameter_List", 34},
      {"", "(", 1, "KOS_Parenthesis_Block", 22},
      {"x +", "(", 1, "KOS_Parenthesis_Block", 22},
      {"while", "(", 1, "KOS_Parenthesis_Block", 22},
      {"a", "[", 1, "KOS_Subscript_Block", 29},
      {"", "[", 1, "KOS_Method_Call", 30},
      {"x =", "[", 1, "KOS_Method_Call", 30},
      {"", "{", 1, "KOS_Compound_Block", 20},
      {"x =", "{", 1, "KOS_Composite_Constant", 24},
      {"struct p", "{", 1, "KOS_Struct_Body", 24},
      {"union u", "{", 1, "KOS_Union_Body", 24},
      {"", "@@pass", 1, "KOS_Pass_Block", 35},
      {"", "@@content_start", 1, "KOS_Content_Block", 37},
  };
  KOM_Test_Script s;
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Directive_Block> scope(new KOS_Directive_Block);
    scope->KOS_init_with_context(s.g);
    scope->set_KOS_declaration_mode(c.mode);
    // The session is shared by all rows while the scope lives for one pass of the loop. The old
    // pointer is therefore put back before the first assertion, since a failing ASSERT returns
    // from the test at once and would leave the session pointing at a released scope.
    KOS_Node_Protocol *saved = s.g->current_directive_block;
    s.g->current_directive_block = scope.get();
    ZQ_Ref<KOS_Expression> statement(new KOS_Expression);
    statement->KOS_init_with_context(s.g);
    // The same " )" is added for every opening, giving "( )" but also "[ )". That does no harm
    // here because the separator is named by its table index and the text is merely kept, not
    // parsed.
    ZQ_Ref<KOF_String> nodes(zq_string(c.statement)), text(zq_string(std::string(c.opening) + " )"));
    statement->KOS_tokenize_text(nodes.get());
    // Read before the call, because the call appends the new block to this same list. For "f" the
    // count is 1 and the list then holds 2.
    const uint32_t count = statement->KOS_subnodes->length;
    KOS_Node *made = statement->KOS_block_for_entry_start_count_text(entry_opening(c.opening), 0, count, text.get());
    s.g->current_directive_block = saved;
    auto *block = dynamic_cast<KOS_Block *>(made);
    ASSERT_NE(block, nullptr) << c.statement << " " << c.opening;
    EXPECT_EQ(std::string(block->get_KOF_class()->name), c.class_name) << c.statement << " " << c.opening;
    EXPECT_EQ(block->get_KOS_block_kind(), c.kind) << c.statement << " " << c.opening;
    // Appended, with the text to build later.
    EXPECT_EQ(statement->KOS_subnodes->length, count + 1);
    // Compares pointers: the block must hold the very string it was given, not an equal copy.
    EXPECT_EQ(block->get_KOS_pending_text(), text.get());
  }
}

// A block handed its whole text measures the attribute list right after
// its opening separator; blocks that are not handed their text measure
// nothing.
TEST(BlockSelection, BlocksNoteTheirAttributeListText) {
  struct Case {
    const char *opening;
    const char *text;
    uint32_t length;
  };
  // Lengths run from just after the opening to the closing parenthesis, with blanks and comments
  // included. In the first row one blank and the 17 characters of "(access = public)" make 18. In
  // the second, 9 characters of blanks and comment and the 8 of "(a, (b))" make 17, so nested
  // pairs are matched. A word before the list or a missing ")" gives 0, and a ")" inside quotes
  // does not close the list.
  const Case cases[] = {
      {"@@class", "@@class (access = public) K @@end", 18},
      {"@@class", "@@class /* c */ (a, (b)) K @@end", 17},
      {"@@class", "@@class K (a) @@end", 0},
      {"@@class", "@@class (a, b K @@end", 0},
      {"@@documentation", "@@documentation(\")\") text @@end", 5},
      {"{", "{ (a) }", 0},
  };
  KOM_Test_Script s;
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Expression> statement(new KOS_Expression);
    statement->KOS_init_with_context(s.g);
    ZQ_Ref<KOF_String> text(zq_string(c.text));
    // With start and count both 0 there are no nodes before the separator to influence the class.
    auto *block = dynamic_cast<KOS_Block *>(
        statement->KOS_block_for_entry_start_count_text(entry_opening(c.opening), 0, 0, text.get()));
    ASSERT_NE(block, nullptr) << c.text;
    EXPECT_EQ(block->get_KOS_attribute_text_length(), c.length) << c.text;
  }
}

// Initialised over given nodes, an expression sits at the given depth,
// adopts them and folds them into one operation.
TEST(BlockSelection, ExpressionInitialisedOverNodesReducesThem) {
  KOM_Test_Script s;
  ZQ_Ref<KOS_Expression> scratch(new KOS_Expression);
  scratch->KOS_init_with_context(s.g);
  ZQ_Ref<KOF_String> text(zq_string("1 + 2 * 3"));
  // Tokenizing does not fold anything yet, so the five nodes 1, +, 2, * and 3 are still separate.
  scratch->KOS_tokenize_text(text.get());
  ZQ_Ref<KOF_Object_Array> nodes((new KOF_Object_Array)->KOF_init_with_capacity(8));
  nodes->set_KOF_ownership_mode(0);
  for (uint32_t i = 0; i < scratch->KOS_subnodes->length; ++i) nodes->KOF_object_array_append_element(scratch->KOS_subnodes->elements[i]);
  ASSERT_EQ(nodes->length, 5u);
  // Until here both lists name the same five nodes. Writing the length directly empties the old
  // list without calling a removal method on nodes the new expression is about to adopt.
  scratch->KOS_subnodes->length = 0;  // the nodes pass to the new expression
  ZQ_Ref<KOS_Expression> expression(new KOS_Expression);
  KOS_Node_Protocol *parent = scratch.get();
  uint32_t depth = 7;
  KOF_Object_Array *given = nodes.get();
  // The call takes the address of each argument in selector order, so the locals need exactly the
  // types the method expects. In "@@I@" the first code is the returned object, followed by the
  // object, unsigned integer and object arguments.
  void *args[] = {&parent, &depth, &given};
  KOS_Expression *answer = nullptr;
  ASSERT_TRUE(expression->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_init_with_parent:depth:nodes:"), "@@I@",
                                                               args, &answer));
  EXPECT_EQ(answer, expression.get());
  EXPECT_EQ(expression->KOS_depth, 7u);
  EXPECT_EQ(expression->KOS_parent, scratch.get());
  ASSERT_EQ(expression->KOS_subnodes->length, 1u);
  auto *sum = dynamic_cast<KOS_Operation *>(static_cast<ZQ_Root *>(expression->KOS_subnodes->elements[0]));
  ASSERT_NE(sum, nullptr);
  // Folding must also set the parent link, as the operands came from a list that belonged to
  // scratch.
  EXPECT_EQ(sum->KOS_parent, expression.get());
}

// A raw text block keeps each run between blanks as one token, opens no
// block inside, and writes nothing into interface or implementation text;
// asked for another kind it reports and is made all the same.
TEST(BlockSelection, RawTextBlocks) {
  KOM_Test_Script s;
  // Compiled just to get a root node that can serve as parent for the blocks below.
  ASSERT_TRUE(s.compile("int a;")) << s.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
  ZQ_Ref<KOF_String> text(zq_string("  a (b { c ] "));
  ZQ_Ref<KOS_Block_Type> raw(KOS_Block_Type::KOS_block_of_kind_parent_text(KOS_BLOCK_KIND_RAW, root, nullptr));
  EXPECT_EQ(raw->get_KOS_block_kind(), uint32_t(KOS_BLOCK_KIND_RAW));
  ASSERT_TRUE(raw->KOS_form_node_from_string(text.get()));
  // The five runs are "a", "(b", "{", "c" and "]". The second would open a block in ordinary
  // parsing, which is why it is the one checked for being a token.
  ASSERT_EQ(raw->KOS_subnodes->length, 5u);
  EXPECT_NE(dynamic_cast<KOS_Token_Variant_A *>(raw->KOS_subnodes->elements[1]), nullptr);
  ZQ_Ref<KOF_String> out(zq_string(""));
  raw->KOS_write_interface_text(out.get());
  raw->KOS_write_implementation_text(out.get());
  // Both writers share one string, so a length of 0 shows that neither added anything.
  EXPECT_EQ(out->length, 0u);
  EXPECT_FALSE(raw->KOS_is_statement_part());
  EXPECT_FALSE(raw->KOS_can_be_form_body());
  // Has to come before the request for kind 99. That request adds this very report to the faults,
  // and its absence here shows that the later one came from 99.
  EXPECT_EQ(s.compiler_faults().find("block_type unknown."), std::string::npos);

  ZQ_Ref<KOS_Block_Type> other(KOS_Block_Type::KOS_block_of_kind_parent_text(99, root, nullptr));
  EXPECT_EQ(other->get_KOS_block_kind(), uint32_t(KOS_BLOCK_KIND_RAW));
  EXPECT_NE(s.compiler_faults().find("block_type unknown."), std::string::npos) << s.compiler_faults();
}

TEST(BlockSelection, ArgumentAndParameterListsSplitIntoElements) {
  KOM_Test_Script s;
  ASSERT_TRUE(s.compile("int a; int b;")) << s.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
  ZQ_Ref<KOF_String> text(zq_string("(a, b + 1)"));
  ZQ_Ref<KOS_Argument_List> arguments(KOS_Argument_List::KOS_block_with_parent_text(root, text.get()));
  EXPECT_EQ(arguments->get_KOS_pending_text(), text.get());
  ASSERT_TRUE(arguments->KOS_tokenize_text(text.get()));
  ASSERT_TRUE(arguments->KOS_prepare_reduction()) << s.compiler_faults();
  // The comma splits the list and each element becomes one subnode, so "b + 1" counts once
  // although it was three tokens.
  EXPECT_EQ(arguments->KOS_subnodes->length, 5u);  // ( a , b + 1 )
  EXPECT_EQ(written(arguments.get()), "(a, b + 1)");

  ZQ_Ref<KOF_String> parameters_text(zq_string("(int x, double y)"));
  ZQ_Ref<KOS_Parameter_List> parameters(KOS_Parameter_List::KOS_block_with_parent_text(root, parameters_text.get()));
  // Parameters are separated as declarations, which is why each collected element below is a
  // declaration statement and not an expression.
  EXPECT_EQ(parameters->get_KOS_comma_separation_type(), uint32_t(KOS_COMMA_DECLARATION_STATEMENTS));
  ASSERT_TRUE(parameters->KOS_tokenize_text(parameters_text.get()));
  ASSERT_TRUE(parameters->KOS_prepare_reduction()) << s.compiler_faults();
  ZQ_Ref<KOF_Object_Array> collected((new KOF_Object_Array)->KOF_init_with_capacity(4));
  collected->set_KOF_ownership_mode(0);
  parameters->KOS_collect_parameters(collected.get());
  // The parentheses and the comma are subnodes too, but collecting leaves them out: two parameters
  // give two elements.
  ASSERT_EQ(collected->length, 2u);
  EXPECT_EQ(static_cast<ZQ_Root *>(collected->elements[0])->get_KOF_class(), KOF_class_from_name("KOS_Declaration_Statement"));
  EXPECT_EQ(written(parameters.get()), "(int x, double y)");
}

TEST(BlockSelection, AttributeValuesComeFromTheNearestBlockThatGivesThem) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("@@class (access = public, collection = Shapes) Point : KOF_Root\n"
                        "@@variables (access = private) int x; @@end\n@@end\n"))
      << s.compiler_faults();
  // The variables block inside the class.
  auto *declaration = dynamic_cast<KOS_Block *>(find_class(s.g->root_node, "KOS_Class_Declaration"));
  ASSERT_NE(declaration, nullptr);
  // Searched from the class and not from the root, so the block found is known to lie inside the
  // class whose attributes it should fall back on.
  auto *variables = dynamic_cast<KOS_Block *>(find_class(declaration, "KOS_Variables_Block"));
  ASSERT_NE(variables, nullptr);
  ZQ_Ref<KOF_String> access(zq_string("access")), collection(zq_string("collection")), other(zq_string("other"));
  // A missing node or token string becomes "<nil>", so a failed look-up shows as a readable
  // mismatch and not as a null access.
  auto text_of = [](KOS_Node_Protocol *node) {
    return node && node->get_KOS_token_string() ? KOF_text(node->get_KOS_token_string()) : std::string("<nil>");
  };
  // Both blocks give access, and the inner value wins. The variables block has no collection, so
  // the next look-up goes out to the class and finds Shapes. Asking the class itself still gives
  // public, and a keyword neither block has gives null.
  EXPECT_EQ(text_of(variables->KOS_attribute_value_for_keyword(access.get())), "private");
  EXPECT_EQ(text_of(variables->KOS_attribute_value_for_keyword(collection.get())), "Shapes");
  EXPECT_EQ(text_of(declaration->KOS_attribute_value_for_keyword(access.get())), "public");
  EXPECT_EQ(variables->KOS_attribute_value_for_keyword(other.get()), nullptr);
}

TEST(BlockSelection, DocumentationQueriesGoToTheDocumentationBlocks) {
  KOM_Test_Script s(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("@@class Point : KOF_Root\n@@documentation (description = overview, encoding = html) The point. @@end\n@@end\n"))
      << s.compiler_faults();
  auto *declaration = dynamic_cast<KOS_Block *>(find_class(s.g->root_node, "KOS_Class_Declaration"));
  ASSERT_NE(declaration, nullptr);
  KOS_Node *overview = declaration->KOS_find_default_documentation();
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(dynamic_cast<KOS_Block *>(overview)->get_KOS_block_kind(), 27u);
  ZQ_Ref<KOF_String> name(zq_string("nothing"));
  // An unknown name answers null; it does not fall back on the default documentation found above.
  EXPECT_EQ(declaration->KOS_find_documentation_named(name.get()), nullptr);
  // A block without documentation blocks answers none.
  ZQ_Ref<KOS_Block> plain(new KOS_Block);
  plain->KOS_init_with_context(s.g);
  EXPECT_EQ(plain->KOS_find_default_documentation(), nullptr);
}

TEST(BlockSelection, FormRecognitionJoinsPrefixesAndBodies) {
  struct Case {
    const char *statement;
    const char *opening;
    uint32_t form_kind;
  };
  const Case cases[] = {
      {"f", "(", KOS_FORM_FUNCTION_CALL},
      {"a", "[", KOS_FORM_ARRAY_BRACKETS},
  };
  KOM_Test_Script s;
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Directive_Block> scope(new KOS_Directive_Block);
    scope->KOS_init_with_context(s.g);
    scope->set_KOS_declaration_mode(1);
    KOS_Node_Protocol *saved = s.g->current_directive_block;
    s.g->current_directive_block = scope.get();
    ZQ_Ref<KOS_Expression> statement(new KOS_Expression);
    statement->KOS_init_with_context(s.g);
    // Gives "(1)" for the call row and "[1)" for the subscript row. The block is chosen by table
    // index, so the closing character does not matter.
    ZQ_Ref<KOF_String> nodes(zq_string(c.statement)), text(zq_string(std::string(c.opening) + "1)"));
    statement->KOS_tokenize_text(nodes.get());
    KOS_Node *block = statement->KOS_block_for_entry_start_count_text(entry_opening(c.opening), 0,
                                                                      statement->KOS_subnodes->length, text.get());
    s.g->current_directive_block = saved;
    ASSERT_NE(block, nullptr);
    // The statement holds the prefix and the block side by side until recognition replaces the two
    // with a single form.
    ASSERT_EQ(statement->KOS_subnodes->length, 2u) << c.statement;
    EXPECT_TRUE(statement->KOS_recognize_forms()) << c.statement;
    ASSERT_EQ(statement->KOS_subnodes->length, 1u) << c.statement;
    auto *form = dynamic_cast<KOS_Form *>(static_cast<ZQ_Root *>(statement->KOS_subnodes->elements[0]));
    ASSERT_NE(form, nullptr) << c.statement;
    EXPECT_EQ(form->get_KOS_form_kind(), c.form_kind) << c.statement;
    EXPECT_EQ(form->get_KOS_body(), block);
    // The prefix used to belong to the statement, so joining must point its parent at the form.
    EXPECT_EQ(form->KOS_prefix()->get_KOS_parent(), form);
  }
  // No prefix before the body: reported, nothing made.
  ZQ_Ref<KOS_Expression> lone(new KOS_Expression);
  lone->KOS_init_with_context(s.g);
  ZQ_Ref<KOF_String> text(zq_string("(1)"));
  KOS_Node *block = lone->KOS_block_for_entry_start_count_text(entry_opening("("), 0, 0, text.get());
  // Starts at a value other than 0, so that the 0 expected afterwards proves the call wrote to it
  // even though it made no form.
  uint32_t count = 7;
  EXPECT_EQ(lone->KOS_try_form_from_head_body_at_body_count(0, 0, 0, block, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(s.compiler_faults().find("Prefix nodes are not available."), std::string::npos);
}

}  // namespace block_selection_test
