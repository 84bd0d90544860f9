/*
 * Precedence levels are handled one after another over a flat list of items, so a finished
 * operation becomes an ordinary operand for the levels below it. Look-alike operators first get
 * their final kind, because the kind decides precedence and span. A level pass then moves items
 * from the input to a second list, folding an operator with its neighbours into one new item, and
 * swaps the lists at the end. On a fault the pass still puts the unread items back, so the caller
 * can release what it holds.
 */
#include "script/parser/internal/kos_operator_reducer.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"

#include <algorithm>
#include <cstring>

static_assert(KOS_MAXIMUM_NESTING == 256, "the depth fault names the bound");

namespace kos_build {

// Null stands both for an index past the end and for an element that is not a KOS_Node.
KOS_Node *node_at(KOF_Object_Array *array, uint32_t i) {
  return i < array->length ? dynamic_cast<KOS_Node *>(array->elements[i]) : nullptr;
}

bool is_operator_token(KOS_Node *node) { return dynamic_cast<KOS_Operator_Token *>(node) != nullptr; }

bool is_terminator(KOS_Node *node) { return dynamic_cast<KOS_Terminator_Token *>(node) != nullptr; }

bool is_grouping(KOS_Node *node) { return dynamic_cast<KOS_Grouping_Token *>(node) != nullptr; }

bool is_cast(KOS_Node *node) {
  // The kind is tested as well as the class, so rewriting the kind is enough to turn a cast back
  // into a plain operand. The node must not be null here, unlike in the three tests above.
  return node->KOS_syntax_kind == KOS_SK_TYPE_CAST && dynamic_cast<KOS_Block *>(node) != nullptr;
}

bool is_operator(KOS_Node *node) { return is_operator_token(node) || is_cast(node); }

bool starts_with_word(KOF_Object_Array *nodes, const char *word) {
  auto *head = nodes->length ? dynamic_cast<KOS_Reserved_Word *>(nodes->elements[0]) : nullptr;
  return head && head->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
}

void release_items(std::vector<Item> &items) {
  for (Item &item : items)
    if (item.node) item.node->KOF_release();
  // Emptying the list keeps a second call from releasing the same nodes again.
  items.clear();
}

namespace {

// Operators written alike: the kind an operator token takes after an
// operand (binary or postfix) and where no operand precedes it (prefix).
void disambiguate(std::vector<Item> &items) {
  // In "a - -b" the first "-" follows an operand and becomes a subtraction; the second follows an
  // operator and becomes a negation. Both kinds of a pair are accepted as input, so the kind the
  // token arrived with does not matter.
  for (size_t i = 0; i < items.size(); ++i) {
    KOS_Node *node = items[i].node;
    if (!is_operator_token(node)) continue;
    // A reserved word ("return", "case") is no operand: "return -x".
    const bool after_operand = i > 0 && !is_operator(items[i - 1].node) &&
                               !dynamic_cast<KOS_Reserved_Word *>(items[i - 1].node);
    // A reference, so the assignments below change the node itself.
    uint32_t &kind = node->KOS_syntax_kind;
    switch (kind) {
      case KOS_SK_ARITHMETIC_NEGATE:
      case KOS_SK_SUBTRACT: kind = after_operand ? KOS_SK_SUBTRACT : KOS_SK_ARITHMETIC_NEGATE; break;
      case KOS_SK_ADDRESS_OF:
      case KOS_SK_BITWISE_AND: kind = after_operand ? KOS_SK_BITWISE_AND : KOS_SK_ADDRESS_OF; break;
      case KOS_SK_INDIRECTION:
      case KOS_SK_MULTIPLY: kind = after_operand ? KOS_SK_MULTIPLY : KOS_SK_INDIRECTION; break;
      case KOS_SK_POST_DECREMENT:
      case KOS_SK_PRE_DECREMENT: kind = after_operand ? KOS_SK_POST_DECREMENT : KOS_SK_PRE_DECREMENT; break;
      case KOS_SK_POST_INCREMENT:
      case KOS_SK_PRE_INCREMENT: kind = after_operand ? KOS_SK_POST_INCREMENT : KOS_SK_PRE_INCREMENT; break;
      default: break;
    }
  }
}

bool resolve_item(Item &item) {
  if (item.node->KOS_type != RTK_type_deferred) return true;
  return item.node->KOS_resolve_type_once() != 0;
}

// Makes the operation of the kind over the run (operator at `position`)
// and answers it as one item in *made. The operation owns the run even
// when it fails to resolve; when no operation is made the run is handed
// back in *made's place (made->node nil).
bool make_operation(std::vector<Item> &run, uint32_t kind, uint32_t position, KOS_Node_Protocol *parent,
                    KOM_Context_State *context, Item *made) {
  *made = Item{nullptr, 0};
  // Operands are resolved before the operation exists, so a failure here leaves the run untouched
  // for the caller to take back.
  for (Item &item : run)
    if (!resolve_item(item)) return false;
  KOS_Operation *operation = KOS_Operation::KOS_operation_for_nodes_kind_parent(nullptr, kind, parent);
  if (!operation) return false;
  uint32_t height = 0;
  for (Item &item : run) {
    item.node->KOS_parent = operation;
    operation->KOS_add_subnode(item.node);
    if (item.height > height) height = item.height;
  }
  KOS_Node *first = run.front().node, *last = run.back().node;
  operation->KOS_source_start = first->KOS_source_start;
  // With the first node at 10 and the last at 14 with length 3, the end is 17 and the operation's
  // length 7. The lengths are unsigned, so an end before the start gives 0 instead of wrapping to
  // a huge value.
  const uint32_t end = last->KOS_source_start + last->KOS_source_length;
  operation->KOS_source_length = end > operation->KOS_source_start ? end - operation->KOS_source_start : 0;
  // The operation holds the nodes now; an emptied run keeps the caller from listing them a second
  // time beside it.
  run.clear();
  *made = Item{operation, height + 1};
  // Operands of height 255 give 256, which still passes; 256 gives 257 and the fault. *made is
  // already set, so the caller gets the operation back even then.
  if (height + 1 > KOS_MAXIMUM_NESTING) {
    KOM_compiler_fault(context, depth_fault, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, operation,
                       ZQ_SEL("KOS_reduce_operators"));
    return false;
  }
  // Index of the operator within the run: 0 for a prefix operator, 1 for postfix and binary ones.
  operation->KOS_operator_position = position;
  return operation->KOS_resolve_type_once() != 0;
}

void not_enough_nodes(KOM_Context_State *context, KOS_Node *token) {
  KOM_compiler_fault(context, "Ouch! not enough nodes to satisfy operator span!", KOM_SEVERITY_ALGORITHM_ERROR,
                     token, nullptr, ZQ_SEL("KOS_reduce_from_level:"));
}

void span_three(KOM_Context_State *context, KOS_Node *token) {
  KOM_compiler_fault(context, "span == 3 not implemented.", KOM_SEVERITY_CRITICAL, token, nullptr,
                     ZQ_SEL("KOS_reduce_from_level:"));
}

bool is_operand(const Item &item) { return !is_operator(item.node); }

// The statement ends right after an operator that still wants its right
// operand ("x = x +;").
void truncated(KOM_Context_State *context, KOS_Node *terminator) {
  KOM_compiler_fault(context, "Operation truncated statement.", KOM_SEVERITY_ALGORITHM_ERROR, terminator, nullptr,
                     ZQ_SEL("KOS_operation_for_nodes:kind:parent:"));
}

// One level in one pass: the finished nodes collect in `done` (in reading
// order), so each reduction costs only its own nodes. Left to right reads
// the items forwards; right to left reads them backwards and collects in
// reverse. Whatever happens, every node ends up back in `items`.
bool reduce_level(std::vector<Item> &items, uint32_t level, bool right_to_left, KOS_Node_Protocol *parent,
                  KOM_Context_State *context, KOS_Node *terminator) {
  std::vector<Item> done;
  done.reserve(items.size());
  const size_t n = items.size();
  size_t taken = 0;  // items consumed from the reading end
  // The k-th item in reading order: with five items read right to left, at(0) is items[4].
  auto at = [&](size_t k) -> Item & { return items[right_to_left ? n - 1 - k : k]; };
  bool ok = true;
  while (taken < n) {
    Item current = at(taken);
    KOS_Node *node = current.node;
    const KOS_Syntax_Kind_Record &record = KOS_syntax_kind_record(node->KOS_syntax_kind);
    // A cast with no operand after it ("sizeof (int)") stays an operand.
    const bool lone_cast =
        is_cast(node) && record.precedence == level && (done.empty() || !is_operand(done.back()));
    // The new kind lasts beyond this pass: the node now counts as an operand, so a prefix operator
    // read after it can take it.
    if (lone_cast) node->KOS_syntax_kind = KOS_SK_PARENTHESES;
    // Operators of other levels pass through unchanged and wait in the list for their own pass.
    if (!is_operator(node) || record.precedence != level || record.span == 0 || lone_cast) {
      done.push_back(current);
      ++taken;
      continue;
    }
    // `taken` has not moved past the operator, so the copy after the loop puts it back; the other
    // fault exits rely on the same.
    if (record.span == 3) {
      span_three(context, node);
      ok = false;
      break;
    }
    const uint32_t kind = node->KOS_syntax_kind;
    std::vector<Item> run;
    uint32_t position = 1;
    // For a span of 1 the level's direction alone tells postfix from prefix.
    if (record.span == 1 && !right_to_left) {  // postfix: the operand before
      if (done.empty() || !is_operand(done.back())) {
        not_enough_nodes(context, node);
        ok = false;
        break;
      }
      run = {done.back(), current};
      done.pop_back();
      taken += 1;
    } else if (record.span == 1) {  // prefix: the operand after, read already
      if (done.empty() || !is_operand(done.back())) {
        if (terminator && taken == 0)
          truncated(context, terminator);
        else
          not_enough_nodes(context, node);
        ok = false;
        break;
      }
      // Put in source order, not reading order, because make_operation takes the source range from
      // the run's first and last nodes.
      run = {current, done.back()};
      done.pop_back();
      position = 0;
      taken += 1;
    } else {  // binary: one operand read already, the other next
      const bool other = taken + 1 < n && is_operand(at(taken + 1));
      if (done.empty() || !is_operand(done.back()) || !other) {
        // For "x = x +;" the "+" is the fourth of four items and has its left operand, so the
        // statement is reported as truncated. An operator lacking an operand elsewhere gets the
        // other fault.
        const bool at_end = right_to_left ? taken == 0 && (done.empty() || !is_operand(done.back()))
                                          : taken + 1 == n && !done.empty() && is_operand(done.back());
        if (terminator && at_end)
          truncated(context, terminator);
        else
          not_enough_nodes(context, node);
        ok = false;
        break;
      }
      // `before` and `after` follow reading order. "a = b = c" is read from c: the first "=" has c
      // before and b after, and the operation made from them is then the `before` of the second
      // "=", with a after it.
      Item before = done.back(), after = at(taken + 1);
      done.pop_back();
      run = right_to_left ? std::vector<Item>{after, current, before} : std::vector<Item>{before, current, after};
      taken += 2;
    }
    Item made{};
    const bool reduced = make_operation(run, kind, position, parent, context, &made);
    // On failure either the operation or the run comes back, never both, so no node is listed
    // twice.
    if (made.node) done.push_back(made);
    for (Item &left : run) done.push_back(left);  // not adopted
    if (!reduced) {
      ok = false;
      break;
    }
  }
  for (; taken < n; ++taken) done.push_back(at(taken));
  // A right-to-left pass collected backwards; the next level expects source order again.
  if (right_to_left) std::reverse(done.begin(), done.end());
  items.swap(done);
  return ok;
}

}  // namespace

bool reduce_operators(std::vector<Item> &items, KOS_Node_Protocol *parent, KOM_Context_State *context,
                      KOS_Node *terminator) {
  return reduce_operators_from(items, 16, parent, context, terminator);
}

bool reduce_operators_from(std::vector<Item> &items, uint32_t top_level, KOS_Node_Protocol *parent,
                           KOM_Context_State *context, KOS_Node *terminator) {
  // Done once, ahead of the levels: the test looks at the neighbours as written, and folding
  // replaces them.
  disambiguate(items);
  for (uint32_t level = top_level > 16 ? 16 : top_level; level >= 1; --level) {
    const bool right_to_left = level == 2 || level == 3 || level == 14;
    if (!reduce_level(items, level, right_to_left, parent, context, terminator)) return false;
  }
  // Operands that no operator took, such as a lone "x", have their type resolved here. An empty
  // run succeeds.
  for (Item &item : items)
    if (!is_operator_token(item.node) && !resolve_item(item)) return false;
  return true;
}

bool reduce_arguments(std::vector<Item> &items, KOS_Node_Protocol *parent, KOM_Context_State *context) {
  std::vector<Item> done, segment;
  done.reserve(items.size());
  bool ok = true;
  auto flush = [&]() {
    // After the first fault later arguments are no longer reduced, but their items are still
    // copied, so none is lost. Empty arguments are skipped.
    if (ok && !segment.empty() && !reduce_operators(segment, parent, context)) ok = false;
    for (Item &item : segment) done.push_back(item);
    segment.clear();
  };
  for (Item &item : items) {
    if (is_operator_token(item.node) && item.node->KOS_syntax_kind == KOS_SK_COMMA_OPERATOR) {
      flush();
      // "a, b + c" goes in as five items and comes out as three: a, the separator and the sum.
      // Splitting comes first because reducing the whole list would treat the comma as an
      // operator.
      item.node->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
      done.push_back(item);
    } else {
      segment.push_back(item);
    }
  }
  // The last argument has no comma after it; without this call its items would be missing after
  // the swap.
  flush();
  items.swap(done);
  return ok;
}

}  // namespace kos_build
