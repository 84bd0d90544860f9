// The builder's steps as operations of their own: tokenising, tree
// editing, statement grouping, reduction of a container's content, comma
// elements of blocks, searches, the scopes' look-ups, and the block
// tables. The whole-text builder (internal/kos_expression_builder.cpp)
// makes the same nodes in one pass with its own stack; these steps work on
// a container's subnodes as they stand.
#include "script/parser/kos_expression.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/internal/kos_operator_reducer.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"

#include <cstring>
#include <vector>

// ---- Block tables ----

namespace {

// Turns text into tokens in a container's KOS_subnodes, then reshapes that same list: a ";" folds
// the loose nodes before it into a statement, commas cut a block's content into elements, and
// operators are reduced between the leading and trailing skip counts. The reshaping steps edit the
// array in place, so an index held across one of them must be recomputed from what the step
// returns. Where a new statement or element cannot be finished, its own list is emptied before it
// is released, because its nodes still stand in the container. The scope look-ups work apart from
// this, on each directive block's list of declarations and its link to the enclosing block.
const char *kos_steps_documentation_scanner(const char *start, const char *end, uint32_t *only_white) {
  return KOS_skip_to_directive(start, end, only_white);
}

// The third and fourth columns are the lengths of the two strings and are written by hand:
// "@@package" has 9 and its closer "@@end" has 5. A changed string needs its length changed with
// it. Each closer also has a row of its own, and those rows are the ones without a scanner
// function.
const KOS_Block_Separator k_steps_default_entries[] = {
    {"", "", 0, 0, 0, 0, 1, 21, 0, 0, 1, &KOS_first_parsable_character},
    {"{", "}", 1, 1, 0, 0, 1, 20, 1, 0, 1, &KOS_first_parsable_character},
    {"}", "", 1, 0, 0, 0, 1, 0, 0, 0, 1, nullptr},
    {"(", ")", 1, 1, 0, 0, 1, 22, 0, 1, 1, &KOS_first_parsable_character},
    {")", "", 1, 0, 0, 0, 1, 0, 0, 0, 1, nullptr},
    {"[", "]", 1, 1, 0, 0, 1, 28, 0, 1, 1, &KOS_first_parsable_character},
    {"]", "", 1, 0, 0, 0, 1, 0, 0, 0, 1, nullptr},
    {"@@end", "", 5, 0, 0, 0, 1, 0, 0, 0, 0, nullptr},
    {"@@package", "@@end", 9, 5, 1, 0, 1, 36, 0, 0, 0, &KOS_first_parsable_character},
    {"@@class", "@@end", 7, 5, 1, 0, 1, 25, 0, 0, 0, &KOS_first_parsable_character},
    {"@@documentation", "@@end", 15, 5, 1, 0, 1, 27, 0, 0, 0, &kos_steps_documentation_scanner},
    {"@@variables", "@@end", 11, 5, 1, 0, 1, 26, 0, 0, 0, &KOS_first_parsable_character},
    {"@@attributed", "@@end", 12, 5, 1, 0, 1, 38, 0, 0, 0, &KOS_first_parsable_character},
    {"@@pass", "@@end", 6, 5, 1, 0, 1, 35, 0, 0, 0, &KOS_first_parsable_character},
    {"@@content_start", "@@content_end", 15, 13, 1, 0, 1, 37, 0, 0, 0, &KOS_first_parsable_character},
    {"@@content_end", "", 13, 0, 0, 0, 1, 0, 0, 0, 0, nullptr},
    {"@interface", "@end", 10, 4, 0, 0, 1, 25, 0, 0, 0, &KOS_first_parsable_character},
    {"@implementation", "@end", 15, 4, 1, 0, 1, 25, 0, 0, 0, &KOS_first_parsable_character},
    {"@end", "", 4, 0, 1, 0, 1, 0, 0, 0, 0, nullptr},
};

// Differs from the default table not only in size: the "@@documentation" row uses
// KOS_first_parsable_character here, while the default table's row of that name uses the
// directive-skipping scanner above.
const KOS_Block_Separator k_steps_documentation_entries[] = {
    {"", "", 0, 0, 0, 0, 1, 21, 0, 0, 1, &KOS_first_parsable_character},
    {"@@end", "", 5, 0, 0, 0, 1, 0, 0, 0, 0, nullptr},
    {"@@documentation", "@@end", 15, 5, 1, 0, 1, 27, 0, 0, 0, &KOS_first_parsable_character},
};

// The count is a literal and does not follow the array; adding or removing a row above means
// changing 19 here, or 3 in the table below.
const KOS_Block_Table k_steps_default_table = {19, k_steps_default_entries};
const KOS_Block_Table k_steps_documentation_table = {3, k_steps_documentation_entries};

}  // namespace

// The table is a constant with static storage, so the pointer stays valid for the whole run and
// the caller does not free it.
extern "C" const KOS_Block_Table *KOS_default_block_table() { return &k_steps_default_table; }
extern "C" const KOS_Block_Table *KOS_documentation_block_table() { return &k_steps_documentation_table; }

// ---- Tokenising ----

namespace {

// Callers below pass indices that can lie past the end, such as 0 on an empty list or i + 2 after
// a keyword, and test the answer for null.
KOS_Node *steps_node(KOF_Object_Array *array, uint32_t i) { return kos_build::node_at(array, i); }

// Kind and token type must both fit; a terminator token that carries another syntax kind does not
// close a statement.
bool steps_ends_statement(KOS_Node *node) {
  return node && node->KOS_syntax_kind == KOS_SK_STATEMENT_TERMINATOR && kos_build::is_terminator(node);
}

}  // namespace

// Makes one token of the entire text, wherever the scan would have stopped, since the scan is
// consulted just for the kind. The class it finds is dropped in favour of token_class. Null or
// empty text gives null and leaves the list as it was.
KOS_Node *KOS_Expression::KOS_add_token_of_class_text(uint32_t token_class, KOF_String *text) {
  if (!text || !text->characters || !text->length) return nullptr;
  const char *p = text->characters, *end = p + text->length;
  // The syntax kind as the scanner reads the text; the class as given.
  uint32_t kind = KOS_SK_UNKNOWN, scanned_class = KOS_TC_UNRECOGNISED;
  KOS_scan_token(p, end, &kind, &scanned_class);
  KOS_Node *token = KOS_new_token_for_text(this, KOS_context, p, p, end, kind, token_class);
  if (!token) return nullptr;
  KOS_adopt_node(token);
  return token;
}

namespace {

// The token is in the list before it has any text or source range; the caller fills these in, as
// steps_tokenize does for a filler. T has to derive from KOS_Node.
template <class T>
KOS_Node *steps_add_token(KOS_Expression *expression) {
  auto *token = new T;
  token->KOS_init_with_parent(expression);
  expression->KOS_adopt_node(token);
  return token;
}

}  // namespace

KOS_Node *KOS_Expression::KOS_add_operator_token() { return steps_add_token<KOS_Operator_Token>(this); }
KOS_Node *KOS_Expression::KOS_add_terminator_token() { return steps_add_token<KOS_Terminator_Token>(this); }
KOS_Node *KOS_Expression::KOS_add_grouping_token() { return steps_add_token<KOS_Grouping_Token>(this); }
KOS_Node *KOS_Expression::KOS_add_filler_token() { return steps_add_token<KOS_Filler_Token>(this); }

namespace {

// The tokens of [p, end) appended to the expression; with `statements` a
// ";" closes a statement from *start on. NO when a comment cannot be kept.
bool steps_tokenize(KOS_Expression *expression, const char *base, const char *p, const char *end, bool statements,
                    int32_t *start) {
  KOM_Context_State *context = expression->KOS_context;
  while (p < end) {
    uint32_t white = 1;
    const char *q = KOS_skip_white_and_comments(p, end, &white);
    // A stretch of plain white space leaves no node. One that holds a comment becomes a single
    // filler covering everything from p to q, so a stretch from offset 5 to offset 14 gets source
    // start 5 and length 9.
    if (q > p && !white) {  // a comment: kept as a filler node
      ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
      KOS_Node *filler = expression->KOS_add_filler_token();
      if (!filler->KOS_form_node_from_string(text.get())) return false;
      filler->KOS_source_start = uint32_t(p - base);
      filler->KOS_source_length = uint32_t(q - p);
    }
    p = q;
    if (p >= end) break;
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    q = KOS_scan_token(p, end, &kind, &token_class);
    // Without progress the loop would never end, so it stops here. The tokens made so far stay in
    // the list and the answer is still true: the caller learns of the early stop through the
    // reported fault, not through the result.
    if (!q || q <= p) {
      KOM_compiler_fault(context, "Token length zero, but not at end of string!", KOM_SEVERITY_CRITICAL, nullptr,
                         expression, ZQ_SEL("KOS_tokenize_text:"));
      return true;
    }
    KOS_Node *token = KOS_new_token_for_text(expression, context, base, p, q, kind, token_class);
    if (!token) {
      KOM_compiler_fault(context, "Tokenization failed when it should not have!", KOM_SEVERITY_CRITICAL, nullptr,
                         expression, ZQ_SEL("KOS_tokenize_text:"));
      return true;
    }
    // Adopting comes before the split, because the split looks for the ";" in the subnode list and
    // `last` is the index of the token just appended.
    expression->KOS_adopt_node(token);
    p = q;
    if (statements && steps_ends_statement(token)) {
      const int32_t last = int32_t(expression->KOS_subnodes->length) - 1;
      *start = expression->KOS_split_statements_from_to(*start, last);
      // A negative start means the statement could not be built; the nodes from the old start on
      // are then still loose in the list.
      if (*start < 0) return false;
    }
  }
  return true;
}

}  // namespace

// Appends after whatever subnodes exist already, and source offsets count from the beginning of
// this text. Null text is an empty job and answers 1. No statements are grouped here, so `start`
// is a mere placeholder.
uint8_t KOS_Expression::KOS_tokenize_text(KOF_String *text) {
  if (!text || !text->characters) return 1;
  int32_t start = 0;
  return steps_tokenize(this, text->characters, text->characters, text->characters + text->length, false, &start);
}

// Lets statements span several runs: nodes after the last ";" stay loose, and the returned index
// says where they begin. Tokenising "a; b" into an empty list from 0 leaves [statement, b] and
// answers 1; passing that 1 with the next run lets b join the statement its ";" closes. A failure
// answers -1, and a -1 passed back in stays -1.
int32_t KOS_Expression::KOS_tokenize_run_statement_start(KOF_String *run, int32_t statement_start) {
  if (!run || !run->characters) return statement_start;
  int32_t start = statement_start;
  if (!steps_tokenize(this, run->characters, run->characters, run->characters + run->length, true, &start)) return -1;
  return start;
}

// ---- Building over given nodes ----

KOS_Expression *KOS_Expression::KOS_init_with_parent_depth_nodes(KOS_Node_Protocol *parent, uint32_t depth,
                                                                 KOF_Object_Array *nodes) {
  KOS_init_with_parent(parent);
  // The depth has to be in place before the nodes are adopted, as each child is given this depth
  // plus one.
  KOS_depth = depth;
  KOS_adopt_nodes(nodes);
  KOS_recognize_forms();
  KOS_prepare_reduction();
  // The object is handed back even when the reduction fails; only the step after it is left out.
  if (KOS_reduce_operators()) KOS_after_reduction();
  return this;
}

// ---- Tree editing ----

void KOS_Expression::KOS_adopt_node(KOS_Node_Protocol *node) {
  // A null or a node that is not a KOS_Node is passed over without a report. The child is not
  // taken out of any list it stood in before; callers that move nodes do that themselves. Just the
  // child's own depth is set, not that of nodes below it.
  auto *child = dynamic_cast<KOS_Node *>(node);
  if (!child) return;
  child->KOS_parent = this;
  child->KOS_depth = KOS_depth + 1;
  KOF_object_array_append(KOS_subnodes, child);
}

void KOS_Expression::KOS_adopt_nodes(KOF_Object_Array *nodes) {
  // A null array counts as an empty one; the given array itself is not changed.
  for (uint32_t i = 0; nodes && i < nodes->length; ++i)
    KOS_adopt_node(dynamic_cast<KOS_Node_Protocol *>(nodes->elements[i]));
}

// Moves the inclusive range first..last to the end of the container's list: from [a, b, c, d] with
// 1 and 2, the container gains b and c and [a, d] remains. An empty or out-of-range request
// changes nothing.
void KOS_Expression::KOS_move_nodes_to_from_to(KOS_Expression *container, uint32_t first, uint32_t last) {
  KOF_Object_Array *list = KOS_subnodes;
  if (!container || first > last || last >= list->length) return;
  // All nodes are handed over before the gap is closed, since closing it overwrites their slots.
  for (uint32_t i = first; i <= last; ++i) container->KOS_adopt_node(dynamic_cast<KOS_Node_Protocol *>(list->elements[i]));
  const uint32_t count = last - first + 1;
  for (uint32_t i = last + 1; i < list->length; ++i) list->elements[i - count] = list->elements[i];
  list->length -= count;
}

void KOS_Expression::KOS_replace_nodes_with_from_to(KOS_Expression *container, uint32_t first, uint32_t last) {
  KOF_Object_Array *list = KOS_subnodes;
  // The same test as in the move is repeated because the move gives no answer: without it, a
  // refused range would still get the container inserted.
  if (!container || first > last || last >= list->length) return;
  KOS_move_nodes_to_from_to(container, first, last);
  // The container takes the place of the run.
  KOF_object_array_append(list, container);
  // The append merely makes room. For [a, b, c, d] with 1 and 2 the list is [a, d, container] at
  // this point; shifting from the back gives [a, d, d], and the store at `first` then gives [a,
  // container, d].
  for (uint32_t i = list->length - 1; i > first; --i) list->elements[i] = list->elements[i - 1];
  list->elements[first] = container;
  container->KOS_parent = this;
  container->KOS_depth = KOS_depth + 1;
}

// ---- Statements ----

KOS_Statement *KOS_Expression::KOS_statement_for_nodes(KOF_Object_Array *nodes) {
  // The kind of statement is chosen from the nodes before they are adopted. Preparation,
  // reduction, the step after reduction and finishing then run in that order, and a failure in any
  // step that reports one gives null.
  KOS_Statement *statement = KOS_Statement::KOS_new_statement_for_nodes_parent(nodes, this);
  if (!statement) return nullptr;
  statement->KOS_adopt_nodes(nodes);
  if (!statement->KOS_prepare_reduction() || !statement->KOS_reduce_operators()) {
    statement->KOS_subnodes->length = 0;  // the nodes stay the caller's
    statement->KOF_release();
    return nullptr;
  }
  statement->KOS_after_reduction();
  if (!statement->KOS_finish_node()) {
    statement->KOS_subnodes->length = 0;
    statement->KOF_release();
    return nullptr;
  }
  return statement;
}

// Folds each run ending in ";" within start..last into a statement and answers the index where the
// next statement begins. Statements finished before a failure stay folded, though the answer is
// then -1.
int32_t KOS_Expression::KOS_split_statements_from_to(int32_t start, int32_t last) {
  if (start < 0) return -1;
  for (int32_t i = start; i <= last && uint32_t(i) < KOS_subnodes->length; ++i) {
    KOS_Node *node = steps_node(KOS_subnodes, uint32_t(i));
    if (steps_ends_statement(node)) {
      ZQ_Ref<KOF_Object_Array> run((new KOF_Object_Array)->KOF_init_with_capacity(uint32_t(i - start + 1)));
      run->set_KOF_ownership_mode(0);
      for (int32_t k = start; k <= i; ++k) KOF_object_array_append(run.get(), KOS_subnodes->elements[k]);
      KOS_Statement *statement = KOS_statement_for_nodes(run.get());
      if (!statement) return -1;
      // The statement holds the run now: it takes the run's place.
      const uint32_t count = uint32_t(i - start + 1);
      KOS_subnodes->elements[start] = statement;
      // The run shrinks to one slot, so what follows moves down by count - 1. With [a, b, ;, c]
      // and start 0, i is 2 and count is 3: c goes from 3 to 1 and the length from 4 to 2.
      for (uint32_t k = uint32_t(i) + 1; k < KOS_subnodes->length; ++k)
        KOS_subnodes->elements[k - count + 1] = KOS_subnodes->elements[k];
      KOS_subnodes->length -= count - 1;
      // The upper bound shrinks with the list, or the walk would run into nodes beyond the range
      // asked for.
      last -= int32_t(count - 1);
      // i takes the statement's index before start moves on, so the loop's increment lands on the
      // node right after the statement.
      i = start;
      start = i + 1;
    } else if (node && node->KOS_node_class == KOS_NODE_CONTAINER && !node->KOS_is_statement_part()) {
      // A container that is no part of a statement cuts the run: nodes before it are left loose
      // and the next statement starts behind it. With such a container B, [a, B, c, ;] becomes [a,
      // B, statement], the statement holding c and ";".
      start = i + 1;
    }
  }
  return start;
}

// ---- Reduction ----

uint8_t KOS_Expression::KOS_reduce_from_level(uint32_t level) {
  KOF_Object_Array *list = KOS_subnodes;
  const uint32_t first = KOS_leading_skip;
  // The comparison keeps the unsigned subtraction from wrapping when the list is shorter than the
  // trailing skip; the result then counts as no content.
  uint32_t end = list->length > KOS_trailing_skip ? list->length - KOS_trailing_skip : 0;
  if (first >= end) return 1;
  // A statement's ";" stays out of the run; an operator before it that
  // lacks its right operand reports the statement truncated.
  KOS_Node *terminator = steps_ends_statement(steps_node(list, end - 1)) ? steps_node(list, end - 1) : nullptr;
  // With `end` moved back, the ";" falls into the tail that is put back after the reduced nodes.
  if (terminator) --end;
  std::vector<kos_build::Item> items;
  for (uint32_t i = first; i < end; ++i)
    if (KOS_Node *node = steps_node(list, i)) items.push_back(kos_build::Item{node, 1});
  const bool reduced = kos_build::reduce_operators_from(items, level, this, KOS_context, terminator);
  // The reduced run takes the content's place, whatever happened.
  std::vector<ZQ_Root *> tail(list->elements + end, list->elements + list->length);
  // The tail was copied first because appending from `first` on reuses its slots. With skips of 1
  // and 1, [(, a, +, b, )] has first 1 and end 4; if a + b reduces to one operation, the list
  // becomes [(, operation, )]. Content nodes are adopted anew, which sets their parent and depth,
  // while the tail is just appended.
  list->length = first;
  for (const kos_build::Item &item : items) KOS_adopt_node(item.node);
  for (ZQ_Root *node : tail) KOF_object_array_append(list, node);
  return reduced ? 1 : 0;
}

uint8_t KOS_Expression::KOS_reduce_operators() { return KOS_reduce_from_level(16); }

KOS_Node *KOS_Expression::KOS_operation_adopting_nodes_kind(KOF_Object_Array *nodes, uint32_t kind) {
  // The operation is returned but not placed in this container, nor are the nodes removed from it;
  // that is left to the caller.
  KOS_Operation *operation = KOS_Operation::KOS_operation_for_nodes_kind_parent(nodes, kind, this);
  if (!operation) return nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(nodes->elements[i]);
    if (!node) continue;
    node->KOS_parent = operation;
    node->KOS_depth = operation->KOS_depth + 1;
    operation->KOS_add_subnode(node);
  }
  return operation;
}

// ---- Pending text ----

void KOS_Expression::set_KOS_pending_text(KOF_String *text) {
  // Retaining the new string before releasing the old one keeps it alive when the same string is
  // set again and this field holds its last reference.
  if (text) text->KOF_retain();
  ZQ_RELEASE(pending_text_);
  pending_text_ = text;
}

uint8_t KOS_Expression::KOS_parse_pending_text() {
  if (!pending_text_) return 1;
  ZQ_Ref<KOF_String> text(pending_text_);
  // The field is cleared before the text is parsed, so a nested or later call finds nothing
  // pending and answers 1. A text that fails is not tried again unless it is set anew.
  pending_text_ = nullptr;
  return KOS_form_node_from_string(text.get());
}

// ---- Searches ----

KOS_Node *KOS_Expression::KOS_first_nonfiller_subnode() {
  // Looks no further than the second subnode, unlike KOS_nonfiller_subnode_at, which passes over
  // any number of fillers.
  KOS_Node *first = steps_node(KOS_subnodes, 0);
  if (first && first->KOS_node_class == KOS_NODE_FILLER) return steps_node(KOS_subnodes, 1);
  return first;
}

KOS_Node *KOS_Expression::KOS_last_nonfiller_subnode() {
  const uint32_t n = KOS_subnodes->length;
  if (!n) return nullptr;
  KOS_Node *last = steps_node(KOS_subnodes, n - 1);
  // A lone filler gives null; without the test for two nodes, n - 2 would wrap around. [x, filler]
  // gives x.
  if (last && last->KOS_node_class == KOS_NODE_FILLER) return n >= 2 ? steps_node(KOS_subnodes, n - 2) : nullptr;
  return last;
}

// n counts from zero and leaves fillers out: in [filler, a, filler, b], 0 gives a and 1 gives b.
// Too large an n gives null.
KOS_Node *KOS_Expression::KOS_nonfiller_subnode_at(uint32_t n) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = steps_node(KOS_subnodes, i);
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) continue;
    if (n-- == 0) return node;
  }
  return nullptr;
}

// The first match decides: if nothing follows it, the answer is null and later occurrences are not
// tried. Tokens inside nested containers are not searched, and one filler after the keyword is
// stepped over.
KOS_Node *KOS_Expression::KOS_node_after_keyword_length(const char *characters, uint32_t length) {
  for (uint32_t i = KOS_leading_skip; i < KOS_subnodes->length; ++i) {
    auto *token = dynamic_cast<KOS_Token *>(KOS_subnodes->elements[i]);
    if (!token || !token->KOS_token_equals_bytes_length(characters, length)) continue;
    KOS_Node *next = steps_node(KOS_subnodes, i + 1);
    if (next && next->KOS_node_class == KOS_NODE_FILLER) next = steps_node(KOS_subnodes, i + 2);
    return next;
  }
  return nullptr;
}

// Two passes make a direct child win over a nested block, even one that comes earlier: in [E[B1],
// B2] with both blocks of the wanted kind, B2 is found. Nested containers are searched depth
// first, each leaving out its own trailing skip.
KOS_Node *KOS_Expression::KOS_block_of_kind(uint32_t kind) {
  const uint32_t end = KOS_subnodes->length > KOS_trailing_skip ? KOS_subnodes->length - KOS_trailing_skip : 0;
  for (uint32_t i = 0; i < end; ++i) {
    auto *block = dynamic_cast<KOS_Block *>(KOS_subnodes->elements[i]);
    if (block && block->KOS_block_kind == kind) return block;
  }
  for (uint32_t i = 0; i < end; ++i) {
    auto *container = dynamic_cast<KOS_Expression *>(KOS_subnodes->elements[i]);
    if (KOS_Node *found = container ? container->KOS_block_of_kind(kind) : nullptr) return found;
  }
  return nullptr;
}

// ---- Comma elements ----

namespace {

// KOS_comma_separation_type is the index, so the order of the names must match its values. The
// names are resolved at run time; one that no longer names a class shows up as a fault when an
// element is made, not when the program is built.
const char *const k_steps_element_classes[] = {
    "KOS_Expression", "KOS_Expression", "KOS_Statement", "KOS_Accessor_Synthesizer", "KOS_Declaration_Statement",
    "KOS_Statement_Variant",
};

}  // namespace

KOS_Expression *KOS_Block::KOS_element_for_nodes(KOF_Object_Array *nodes) {
  const uint32_t type = KOS_comma_separation_type;
  // A type past the table's end leaves the class null and ends in the same fault as an unknown
  // name.
  ZQ_Class *cls = type < sizeof k_steps_element_classes / sizeof *k_steps_element_classes
                      ? KOF_class_from_name(k_steps_element_classes[type])
                      : nullptr;
  // The subclass test is what permits the unchecked static_cast of the new object below.
  if (!cls || !cls->KOF_is_subclass_of_class(KOS_Expression::KOF_class_record())) {
    KOM_compiler_fault(KOS_context, "KOS_comma_separation_type not accounted for", KOM_SEVERITY_CRITICAL, nullptr,
                       this, ZQ_SEL("KOS_element_for_nodes:"));
    return nullptr;
  }
  auto *element = static_cast<KOS_Expression *>(cls->KOF_alloc());
  element->KOS_init_with_parent(this);
  element->KOS_adopt_nodes(nodes);
  if (!element->KOS_prepare_reduction() || !element->KOS_reduce_operators() || !element->KOS_finish_node()) {
    element->KOS_subnodes->length = 0;  // the nodes stay the caller's
    element->KOF_release();
    return nullptr;
  }
  if (nodes && nodes->length) {
    auto *first = dynamic_cast<KOS_Node *>(nodes->elements[0]);
    auto *last = dynamic_cast<KOS_Node *>(nodes->elements[nodes->length - 1]);
    if (first && last) {
      element->KOS_source_start = first->KOS_source_start;
      // The span runs from the first node's start to the last node's end: a first start of 10 and
      // a last node at 18 with length 3 give 18 + 3 - 10 = 11. An element without nodes keeps the
      // range it was initialised with.
      element->KOS_source_length = last->KOS_source_start + last->KOS_source_length - first->KOS_source_start;
    }
  }
  return element;
}

// Cuts a block's content into elements before its operators are reduced. Each element reduces its
// own nodes, so what the block itself sees afterwards is elements and separators.
uint8_t KOS_Block::KOS_prepare_reduction() {
  if (KOS_comma_separation_type == KOS_COMMA_NONE) return 1;
  KOF_Object_Array *list = KOS_subnodes;
  // With nothing between the skipped ends there are no elements at all, rather than one empty
  // element.
  if (list->length <= KOS_leading_skip + KOS_trailing_skip) return 1;
  const bool tolerant = KOS_context && KOS_context->continue_after_syntax_faults;
  uint8_t answer = 1;
  uint32_t run_start = KOS_leading_skip;
  // Makes the element of [run_start, at) and puts it in the run's place;
  // answers the index after it.
  auto element_of_run = [&](uint32_t at) -> uint32_t {
    ZQ_Ref<KOF_Object_Array> run((new KOF_Object_Array)->KOF_init_with_capacity(at - run_start + 1));
    run->set_KOF_ownership_mode(0);
    for (uint32_t k = run_start; k < at; ++k) KOF_object_array_append(run.get(), list->elements[k]);
    KOS_Expression *element = KOS_element_for_nodes(run.get());
    if (!element) {
      // A failed run stays in the list as it is; returning `at` unchanged still points at the
      // comma, so a tolerant pass can go on behind it.
      answer = 0;
      return at;
    }
    const uint32_t count = at - run_start;
    // Two commas side by side make such a run. In [(, a, comma, comma, b, )] with skips of 1 the
    // second comma is met at 3 with run_start 3; the empty element goes in at 3, the comma moves
    // to 4 and run_start becomes 5.
    if (count == 0) {  // an empty element is inserted
      KOF_object_array_append(list, element);
      for (uint32_t k = list->length - 1; k > run_start; --k) list->elements[k] = list->elements[k - 1];
    } else {
      for (uint32_t k = at; k < list->length; ++k) list->elements[k - count + 1] = list->elements[k];
      list->length -= count - 1;
    }
    list->elements[run_start] = element;
    element->KOS_parent = this;
    element->KOS_depth = KOS_depth + 1;
    return run_start + 1;
  };
  for (uint32_t i = KOS_leading_skip; i + KOS_trailing_skip < list->length; ++i) {
    KOS_Node *node = steps_node(list, i);
    if (!node || node->KOS_syntax_kind != KOS_SK_COMMA_OPERATOR || !kos_build::is_operator_token(node)) continue;
    // The changed kind is what write_comma_separated looks for later, and it keeps another pass
    // over this list from cutting at the same comma again.
    node->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
    node->KOS_type = RTK_type_none;
    if (auto *token = dynamic_cast<KOS_Token *>(node)) token->KOS_token_class = KOS_TC_STATEMENT_TERMINATOR;
    // Making the element shifts the list, so the walk has to continue from the comma's returned
    // index.
    i = element_of_run(i);  // the comma's new index
    if (!answer && !tolerant) return 0;
    run_start = i + 1;
  }
  // The last run has no comma behind it. Content without a comma becomes a single element here,
  // and a comma at the very end leads to an empty one.
  element_of_run(list->length - KOS_trailing_skip);
  // When syntax faults are tolerated the answer is 1 even if an element failed.
  return answer || tolerant ? 1 : 0;
}

// Shared by the three writers, which differ in the member function they pass and the selector
// named in a fault. An empty list reports the fault and writes nothing.
void KOS_Block::write_comma_separated(KOF_String *output, void (KOS_Node::*writer)(KOF_String *),
                                      ZQ_Selector operation) {
  KOF_Object_Array *list = KOS_subnodes;
  if (!list->length) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in an expression. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, operation);
    return;
  }
  for (uint32_t i = 0; i < list->length; ++i) {
    KOS_Node *node = steps_node(list, i);
    // Fillers are left out, except one that is the last subnode.
    if (!node || (node->KOS_node_class == KOS_NODE_FILLER && i + 1 < list->length)) continue;
    KOS_cursor = i;
    // A separator is written as ", " whatever spacing the source had.
    if (node->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR && i >= KOS_leading_skip)
      output->KOF_append_characters_length(", ", 2);
    else
      (node->*writer)(output);
  }
}

void KOS_Block::KOS_write_source_text(KOF_String *output) {
  // The qualified call goes straight to the base version; an unqualified one would come back to
  // this method.
  if (KOS_comma_separation_type == KOS_COMMA_NONE) return KOS_Expression::KOS_write_source_text(output);
  write_comma_separated(output, &KOS_Node::KOS_write_source_text, ZQ_SEL("KOS_write_source_text:"));
}

void KOS_Block::KOS_write_interface_text(KOF_String *output) {
  if (KOS_comma_separation_type == KOS_COMMA_NONE) return KOS_Expression::KOS_write_interface_text(output);
  write_comma_separated(output, &KOS_Node::KOS_write_interface_text, ZQ_SEL("KOS_write_interface_text:"));
}

void KOS_Block::KOS_write_implementation_text(KOF_String *output) {
  if (KOS_comma_separation_type == KOS_COMMA_NONE) return KOS_Expression::KOS_write_implementation_text(output);
  write_comma_separated(output, &KOS_Node::KOS_write_implementation_text, ZQ_SEL("KOS_write_implementation_text:"));
}

// ---- Scopes ----

namespace {

bool steps_same_text(KOF_String *a, KOF_String *b) {
  // The lengths are compared first, so memcmp never reads past the shorter text. A null matches
  // nothing, not even another null.
  return a && b && a->length == b->length && std::memcmp(a->characters, b->characters, a->length) == 0;
}

// The index in the scope's list of the declaration that names `name`;
// -1 when none.
int32_t steps_declaration_index(KOS_Directive_Block *scope, KOF_String *name) {
  KOF_Object_Array *list = scope->KOS_declarations;
  // Walks from the back, so the declaration added last wins when a name occurs twice: in [x, y, x]
  // a search for x gives 2. Entries without a name node are passed over.
  for (uint32_t i = list->length; i-- > 0;) {
    auto *declaration = dynamic_cast<KOS_Node_Protocol *>(list->elements[i]);
    KOS_Node_Protocol *name_node = declaration ? declaration->KOS_name_node() : nullptr;
    if (name_node && steps_same_text(name_node->get_KOS_token_string(), name)) return int32_t(i);
  }
  return -1;
}

}  // namespace

KOS_Node_Protocol *KOS_Directive_Block::KOS_declaring_node_named(KOF_String *name) {
  if (!name) return nullptr;
  // Starts in this scope and goes outward, so an inner declaration hides an outer one of the same
  // name.
  for (KOS_Directive_Block *scope = this; scope; scope = scope->KOS_enclosing_directive_block) {
    const int32_t at = steps_declaration_index(scope, name);
    if (at >= 0) return dynamic_cast<KOS_Node_Protocol *>(scope->KOS_declarations->elements[at]);
  }
  return nullptr;
}

KOS_Node_Protocol *KOS_Directive_Block::KOS_declaring_node_of(KOS_Node_Protocol *identifier) {
  // The match is by the identifier's text, not by the node itself.
  return identifier ? KOS_declaring_node_named(identifier->get_KOS_token_string()) : nullptr;
}

KOS_Node_Protocol *KOS_Directive_Block::KOS_symbol_named(KOF_String *name) { return KOS_declaring_node_named(name); }

// Finds the same declaration as KOS_declaring_node_named but also takes it out of the scope that
// holds it, which may be an enclosing one. An earlier or outer declaration of that name then
// answers the next look-up.
KOS_Node_Protocol *KOS_Directive_Block::KOS_take_declaration_of(KOS_Node_Protocol *identifier) {
  KOF_String *name = identifier ? identifier->get_KOS_token_string() : nullptr;
  if (!name) return nullptr;
  for (KOS_Directive_Block *scope = this; scope; scope = scope->KOS_enclosing_directive_block) {
    const int32_t at = steps_declaration_index(scope, name);
    if (at < 0) continue;
    KOF_Object_Array *list = scope->KOS_declarations;
    // Read before the shift, which overwrites this slot.
    auto *found = dynamic_cast<KOS_Node_Protocol *>(list->elements[at]);
    for (uint32_t k = uint32_t(at) + 1; k < list->length; ++k) list->elements[k - 1] = list->elements[k];
    --list->length;
    return found;
  }
  return nullptr;
}

// Compares by identity and looks in this scope alone, without going outward. Just the first
// occurrence is removed, the order of the rest is kept, and an unknown declaration changes
// nothing.
void KOS_Directive_Block::KOS_remove_declaration(KOS_Node_Protocol *declaration) {
  KOF_Object_Array *list = KOS_declarations;
  for (uint32_t i = 0; i < list->length; ++i) {
    if (list->elements[i] != declaration) continue;
    for (uint32_t k = i + 1; k < list->length; ++k) list->elements[k - 1] = list->elements[k];
    --list->length;
    return;
  }
}

void KOS_Directive_Block::KOS_add_label(KOS_Node_Protocol *label) {
  // Labels are not checked for duplicates; a null is ignored.
  if (label) KOF_object_array_append(KOS_labels, label);
}
