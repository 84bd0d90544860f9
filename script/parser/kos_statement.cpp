/*
 * Turns a range of parsed nodes into a statement object and later checks that the range held just
 * one thing. The factory that takes nodes finds the head node and reads the ending from the last
 * node; a second factory maps the head to a class name and creates that class, or a plain
 * KOS_Statement when it is not loaded. The ending and any missing class name stay on the
 * statement, where KOS_verify_node reads them. The factories do not add the nodes, so the subnodes
 * must be in place before verification.
 */
#include "script/parser/kos_expression.h"

#include "script/parser/internal/kos_operator_reducer.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// ---- Statement ----

KOS_Statement *KOS_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_statement_class_setup(1);
  KOS_syntax_kind = KOS_SK_COMPLEX;
  KOS_expression_category = KOS_EXPRESSION_STATEMENT;
  return this;
}

// Answers 1 when the subnodes fit the ending stored in KOS_termination_mode, otherwise reports a
// fault and answers 0. The factory sets that mode after initialisation.
uint8_t KOS_Statement::KOS_check_termination() {
  if (KOS_termination_mode == KOS_TERMINATION_BRACE) {
    // A scope without a name: the brace block stands alone (one leading
    // filler aside).
    const uint32_t n = KOS_subnodes->length;
    KOS_Node *first = kos_build::node_at(KOS_subnodes, 0);
    // One leading filler is forgiven and nothing else: filler plus block gives 2 - 1 = 1 and
    // passes, while block plus filler gives 2 - 0 = 2 and is a fault. An empty list gives 0 and is
    // a fault too, reported without a node.
    const uint32_t skipped = first && first->KOS_node_class == KOS_NODE_FILLER ? 1 : 0;
    if (n - skipped == 1) return 1;
    KOM_compiler_fault(KOS_context, "Extraneous nodes in unnamed scope statement.", KOM_SEVERITY_ALGORITHM_ERROR,
                       n ? kos_build::node_at(KOS_subnodes, n - 1) : nullptr, this, ZQ_SEL("KOS_verify_node"));
    return 0;
  }
  uint32_t significant = 0;
  KOS_Node *named = nullptr;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (!node || kos_build::is_terminator(node)) continue;
    ++significant;
    if (significant == 2) named = node;
  }
  // Zero is accepted as well, so a statement made of a lone terminator passes.
  if (significant < 2) return 1;
  const char *message = KOS_termination_mode == KOS_TERMINATION_SEMICOLON
                            ? "Extraneous nodes in statement."
                            : "Extraneous nodes in unterminated statement.";
  KOM_compiler_fault(KOS_context, message, KOM_SEVERITY_ALGORITHM_ERROR, named, this, ZQ_SEL("KOS_verify_node"));
  return 0;
}

uint8_t KOS_Statement::KOS_verify_node() {
  // A class that was not loaded at creation comes to light here, before any look at the subnodes.
  if (KOS_missing_class_name) {
    KOS_report_need_to_overload(ZQ_SEL("KOS_verify_node"));
    return 0;
  }
  if (kos_build::starts_with_word(KOS_subnodes, "goto")) return 1;  // the label is not looked up
  // A do statement skips the termination check, where the word and its body alone would already
  // count as two nodes, but the base class check still runs.
  if (kos_build::starts_with_word(KOS_subnodes, "do")) return KOS_Expression::KOS_verify_node();
  if (!KOS_check_termination()) return 0;
  return KOS_Expression::KOS_verify_node();
}

namespace {

// A brace block ends a statement as ";" does (the block is the statement's
// terminator and its content at once).
bool statement_is_brace_block(KOS_Node *node) {
  auto *block = dynamic_cast<KOS_Block *>(node);
  return block && block->KOS_expression_category == KOS_EXPRESSION_BLOCK &&
         block->KOS_block_kind == KOS_BLOCK_KIND_COMPOUND;
}

struct Statement_Head {
  const char *word;
  const char *class_name;
};
const Statement_Head k_statement_heads[] = {
    {"return", "KOS_Return_Statement"},      {"typedef", "KOS_Typedef_Declaration"},
    {"@@line", "KOS_Translation_Statement"}, {"@@tag", "KOS_Translation_Statement"},
    {"@@attributes", "KOS_Translation_Statement"}, {"@@constant", "KOS_Translation_Statement"},
    {"else", "KOS_Else_Form"},
    {"enum", "KOS_Accessor_Synthesizer"},    {"struct", "KOS_Accessor_Synthesizer"},
    {"union", "KOS_Accessor_Synthesizer"},
};

}  // namespace

// Answers nullptr when the head calls for no special class, which also covers a null head, as each
// cast then fails.
const char *KOS_Statement::KOS_statement_class_name_for_head(KOS_Node *head) {
  // Tested before the word table, so a type identifier gets this class whatever its text.
  if (dynamic_cast<KOS_Type_Identifier *>(head)) return "KOS_Accessor_Synthesizer";
  // A statement that starts with a line, tag, attributes or constant form
  // (or an import) carries it for the translator.
  if (auto *form = dynamic_cast<KOS_Form *>(head)) {
    const uint32_t kind = form->get_KOS_form_kind();
    if (kind == KOS_FORM_LINE_TAG || kind == KOS_FORM_ATTRIBUTES || kind == KOS_FORM_IMPORT)
      return "KOS_Translation_Statement";
    return nullptr;
  }
  auto *token = dynamic_cast<KOS_Token *>(head);
  KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
  if (!text) return nullptr;
  // The lengths must agree before the bytes are compared, so enum does not match a longer word
  // such as enumerate, and memcmp stays within both texts.
  for (const Statement_Head &entry : k_statement_heads)
    if (text->length == std::strlen(entry.word) && std::memcmp(text->characters, entry.word, text->length) == 0)
      return entry.class_name;
  return nullptr;
}

KOS_Statement *KOS_Statement::KOS_new_statement_for_head_parent(KOS_Node *head, KOS_Node_Protocol *parent) {
  const char *name = KOS_statement_class_name_for_head(head);
  ZQ_Class *cls = name ? KOF_class_from_name(name) : nullptr;
  // The subclass test guards the cast on the next line: a class of that name outside the
  // KOS_Statement family is treated as not loaded.
  const bool loaded = cls && cls->KOF_is_subclass_of_class(KOS_Statement::KOF_class_record());
  auto *statement = loaded ? static_cast<KOS_Statement *>(cls->KOF_alloc()) : new KOS_Statement;
  statement->KOS_init_with_parent(parent);
  // Creation does not fail for a missing class; the recorded name makes KOS_verify_node fail
  // later. A head that needs no special class records nothing.
  if (name && !loaded) statement->KOS_missing_class_name = name;
  return statement;
}

KOS_Statement *KOS_Statement::KOS_new_statement_for_nodes_parent(KOF_Object_Array *nodes, KOS_Node_Protocol *parent) {
  if (!nodes || nodes->length == 0) return nullptr;
  std::vector<kos_build::Item> items;
  for (uint32_t i = 0; i < nodes->length; ++i)
    if (KOS_Node *node = kos_build::node_at(nodes, i)) items.push_back(kos_build::Item{node, 1});
  // Stays null when the range holds only terminators, which then gives a plain statement.
  KOS_Node *head = nullptr;
  for (const kos_build::Item &item : items)
    if (!kos_build::is_terminator(item.node)) {
      head = item.node;
      break;
    }
  KOS_Node *last = kos_build::node_at(nodes, nodes->length - 1);
  const uint32_t mode = last && last->KOS_syntax_kind == KOS_SK_STATEMENT_TERMINATOR ? KOS_TERMINATION_SEMICOLON
                        : statement_is_brace_block(last)                            ? KOS_TERMINATION_BRACE
                                                                                    : KOS_TERMINATION_NONE;
  // A range ended by a brace block is a plain statement, an unnamed scope,
  // whatever its head word; only a translation form before the block
  // keeps its own statement.
  const bool plain =
      mode == KOS_TERMINATION_BRACE && !(dynamic_cast<KOS_Form *>(head) && KOS_statement_class_name_for_head(head));
  // A null head yields no class name, so a range that starts with else and ends in a brace block
  // becomes a KOS_Statement, while the same head with a semicolon at the end asks for
  // KOS_Else_Form.
  KOS_Statement *statement = KOS_new_statement_for_head_parent(plain ? nullptr : head, parent);
  statement->KOS_termination_mode = mode;
  return statement;
}

ZQ_DEFINE_CLASS(KOS_Statement, KOS_Expression, {}, {})

// ---- Statement variant ----

KOS_Statement_Variant *KOS_Statement_Variant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_statement_variant_class_setup(1);
  return this;
}

// Skips filler, terminators and empty slots, so leading white space does not hide the node that
// the two keyword methods below ask. Without such a node they answer 0 and nullptr.
KOS_Node *KOS_Statement_Variant::KOS_first_significant_subnode() {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (node && node->KOS_node_class != KOS_NODE_FILLER && !kos_build::is_terminator(node)) return node;
  }
  return nullptr;
}

uint8_t KOS_Statement_Variant::KOS_choice_for_keyword(KOF_String *keyword) {
  KOS_Node *node = KOS_first_significant_subnode();
  return node ? node->KOS_choice_for_keyword(keyword) : 0;
}

KOS_Node_Protocol *KOS_Statement_Variant::KOS_value_node_for_keyword(KOF_String *keyword) {
  KOS_Node *node = KOS_first_significant_subnode();
  return node ? node->KOS_value_node_for_keyword(keyword) : nullptr;
}

ZQ_DEFINE_CLASS(KOS_Statement_Variant, KOS_Statement, {}, {})

extern "C" {
// Creating a variant runs both setups, since its initialiser goes through that of KOS_Statement.
void KOS_statement_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Statement>(mode); }
void KOS_statement_variant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Statement_Variant>(mode); }
}
