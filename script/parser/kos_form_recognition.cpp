// Form recognition as a step of its own: the scan over a container's
// subnodes that joins prefixes and bodies into forms through the form
// factory.
#include "script/parser/kos_expression.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_token.h"

#include <cstring>

namespace {

// Null for a missing list, an index past the end or an element that is no KOS_Node, so positions
// can be probed without a bounds test at the call.
KOS_Node *form_recognition_node_at(KOF_Object_Array *nodes, uint32_t i) {
  return nodes && i < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[i])) : nullptr;
}

bool form_recognition_is_filler(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_FILLER; }

struct Form_Recognition_Head {
  const char *word;
  uint32_t kind;
};

// The heads that name their form.
const Form_Recognition_Head KOS_form_keywords[] = {
    {"for", KOS_FORM_FOR},          {"if", KOS_FORM_IF},           {"while", KOS_FORM_WHILE},
    {"switch", KOS_FORM_SWITCH},    {"struct", KOS_FORM_STRUCT},   {"enum", KOS_FORM_ENUM},
    {"union", KOS_FORM_UNION},      {"@@function", KOS_FORM_FUNCTION_DEFINITION},
    {"@@line", KOS_FORM_LINE_TAG},  {"@@tag", KOS_FORM_LINE_TAG},  {"@@attributes", KOS_FORM_ATTRIBUTES},
};

// A node that is no token, or a word outside the list, gives KOS_FORM_NONE, which leaves the
// decision to the block kind of the body.
uint32_t form_recognition_head_kind(KOS_Node *node) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  if (!token) return KOS_FORM_NONE;
  for (const Form_Recognition_Head &head : KOS_form_keywords)
    if (token->KOS_token_equals_bytes_length(head.word, uint32_t(std::strlen(head.word)))) return head.kind;
  return KOS_FORM_NONE;
}

}  // namespace

// Joins the nodes before a body with the body into one form, in place. A keyword at the head fixes
// the kind and the run starts there; otherwise the body's block kind picks it and the run starts
// at the node before the body. On success the container holds the form where the run stood and
// *count tells how many nodes it replaced. Null comes with *count 0 and leaves the list as it was.
KOS_Node *KOS_Expression::KOS_try_form_from_head_body_at_body_count(uint32_t prefix_start, uint32_t head,
                                                                    uint32_t body_at, KOS_Node *body, uint32_t *count) {
  if (count) *count = 0;
  if (!body || body_at <= prefix_start || body_at >= KOS_subnodes->length) {
    KOM_compiler_fault(KOS_context, "Prefix nodes are not available.", KOM_SEVERITY_CRITICAL, this, this,
                       ZQ_SEL("KOS_try_form_from:head:body_at:body:count:"));
    return nullptr;
  }
  uint32_t kind = form_recognition_head_kind(form_recognition_node_at(KOS_subnodes, head));
  uint32_t run_start = head;
  if (kind == KOS_FORM_FUNCTION_DEFINITION)
    KOM_compiler_fault(KOS_context, "@@function not complete.", KOM_SEVERITY_CRITICAL, this, this,
                       ZQ_SEL("KOS_try_form_from:head:body_at:body:count:"));
  if (kind == KOS_FORM_NONE) {
    // The node before the body decides.
    uint32_t before = body_at - 1;
    // One filler between the prefix and the body is stepped over. The run then starts at the node
    // before the filler, and the filler moves into the prefix with it.
    if (form_recognition_is_filler(form_recognition_node_at(KOS_subnodes, before))) {
      if (before == prefix_start) {
        KOM_compiler_fault(KOS_context, "Prefix nodes are not available.", KOM_SEVERITY_CRITICAL, this, this,
                           ZQ_SEL("KOS_try_form_from:head:body_at:body:count:"));
        return nullptr;
      }
      --before;
    }
    auto *block = dynamic_cast<KOS_Block *>(body);
    const uint32_t block_kind = block ? block->KOS_block_kind : 0;
    auto *previous_form = dynamic_cast<KOS_Form *>(form_recognition_node_at(KOS_subnodes, before));
    if (block_kind == KOS_BLOCK_KIND_SUBSCRIPT) {
      kind = KOS_FORM_ARRAY_BRACKETS;
    } else if (block_kind == KOS_BLOCK_KIND_PARAMETERS) {
      kind = KOS_FORM_FUNCTION_DEFINITION;
    } else if (block_kind == KOS_BLOCK_KIND_ARGUMENTS) {
      kind = KOS_FORM_FUNCTION_CALL;
    } else if (block_kind == KOS_BLOCK_KIND_COMPOUND && previous_form &&
               previous_form->KOS_form_kind == KOS_FORM_FUNCTION_DEFINITION) {
      kind = KOS_FORM_FUNCTION_BODY;
      // A function body takes everything from prefix_start, so nodes that stand before the header
      // join the prefix too.
      before = prefix_start;
    } else {
      // Without a keyword, a brace block makes a form only after a function header.
      return nullptr;
    }
    run_start = before;
  }
  if (run_start >= body_at) return nullptr;  // no prefix before the body
  // The prefix adopts the run before the body; the form takes the prefix
  // and the body, in the run's place.
  auto *prefix = new KOS_Expression;
  prefix->KOS_init_with_parent(this);
  KOS_move_nodes_to_from_to(prefix, run_start, body_at - 1);
  const uint32_t at = run_start;  // the body is now right after the run's place
  KOF_Object_Array *list = KOS_subnodes;
  // With the nodes a, f, (1), c, run_start 1 and body_at 2, the move leaves a, (1), c; this loop
  // writes over the body's slot and leaves a, c.
  for (uint32_t i = at + 1; i < list->length; ++i) list->elements[i - 1] = list->elements[i];
  --list->length;  // the body leaves the list; the form takes it
  // Tested on the prefix's first node and not on the head, because a function body's run starts at
  // prefix_start, where the two can differ.
  const bool defined = form_recognition_head_kind(form_recognition_node_at(prefix->KOS_subnodes, 0)) ==
                           KOS_FORM_FUNCTION_DEFINITION;
  KOS_Form *form = KOS_Form::KOS_form_named_kind_prefix_body_parent(defined ? "KOS_Function_Definition" : nullptr,
                                                                    kind, prefix, body, this);
  form->KOS_depth = KOS_depth + 1;
  if (kind == KOS_FORM_FUNCTION_BODY) form->KOS_head_included = 0;
  // In the run's place.
  KOF_object_array_append(list, form);
  // The append made room at the end; shifting right frees the run's slot, so a, c, form becomes a,
  // form, c.
  for (uint32_t i = list->length - 1; i > at; --i) list->elements[i] = list->elements[i - 1];
  list->elements[at] = form;
  // The prefix nodes and the body: run_start 1 and body_at 3 give 3, for nodes 1, 2 and 3.
  if (count) *count = body_at - run_start + 1;
  return form;
}

// Walks the subnodes from first to last, both included, and makes forms as it meets their bodies.
// in_prefix says that a run is open, previous_prefix that the last node other than filler can be
// part of a prefix, and pending that a node which starts a form still waits for its braces.
// Because a new form takes its run's place, it can be the prefix of the next body in the same
// pass.
uint8_t KOS_Expression::KOS_recognize_forms_from_to(uint32_t first, uint32_t last) {
  uint32_t prefix_start = first, head = first;
  bool in_prefix = false, previous_prefix = false, pending = false;
  for (uint32_t i = first; i <= last && i < KOS_subnodes->length; ++i) {
    KOS_Node *node = form_recognition_node_at(KOS_subnodes, i);
    if (form_recognition_is_filler(node)) {
      if (i == last) break;
      continue;
    }
    // With nothing pending, a body must follow a prefix part, fillers aside. While a form is
    // pending only a brace body counts, so parenthesised parts before the braces are not joined as
    // calls.
    const bool try_form = (!pending && node->KOS_can_be_form_body() && previous_prefix && in_prefix) ||
                          (pending && node->KOS_is_brace_body);
    KOS_Node *current = node;
    if (try_form) {
      uint32_t replaced = 0;
      if (KOS_Node *form = KOS_try_form_from_head_body_at_body_count(prefix_start, head, i, node, &replaced)) {
        // The list has shrunk by replaced - 1, so both positions step back. With f at 0 and (1) at
        // 1, replaced is 2 and i goes from 1 to 0, where the form now stands; the loop goes on
        // after it.
        i -= replaced - 1;
        last -= replaced - 1;
        pending = false;
        in_prefix = form->KOS_is_prefix_part;
        if (!form->KOS_is_prefix_part) {
          // A form that cannot be part of a prefix closes the run, and the next one starts behind
          // it.
          prefix_start = head = i + 1;
        } else {
          head = i;
        }
        current = form;
      }
    } else if (!in_prefix) {
      head = i;
      in_prefix = node->KOS_is_prefix_part;
    }
    previous_prefix = current->KOS_is_prefix_part;
    if (!pending && !previous_prefix) {
      head = i + 1;
      in_prefix = false;
    }
    // Once set, this stays until a form is made, whatever nodes come between.
    if (!pending) pending = current->KOS_starts_form;
  }
  // A block no form took is built now.
  auto *block = dynamic_cast<KOS_Block *>(form_recognition_node_at(KOS_subnodes, last));
  return block ? block->KOS_parse_pending_text() : 1;
}

uint8_t KOS_Expression::KOS_recognize_forms() {
  const uint32_t length = KOS_subnodes->length;
  // Nothing stands between the skipped ends. The test also keeps the unsigned subtraction below
  // from wrapping.
  if (length <= KOS_leading_skip + KOS_trailing_skip) return 1;
  return KOS_recognize_forms_from_to(KOS_leading_skip, length - 1 - KOS_trailing_skip);
}

KOS_Node *KOS_Form::KOS_form_in_prefix_start_head_body_at_body_count(KOS_Expression *expression,
                                                                     uint32_t prefix_start, uint32_t head,
                                                                     uint32_t body_at, KOS_Node *body,
                                                                     uint32_t *count) {
  if (count) *count = 0;
  if (!expression) return nullptr;
  return expression->KOS_try_form_from_head_body_at_body_count(prefix_start, head, body_at, body, count);
}
