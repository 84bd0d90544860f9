/*
 * Implements the containers of the syntax tree and the blocks that act as scopes. An expression
 * builds its subnodes from text, then verifies them, resolves their types and writes them back
 * out, mostly by walking the subnode list and passing the work on. Parenthesis blocks take type
 * and lvalue state from the node they enclose. Directive blocks add a list of declarations,
 * searched from the inner scope outwards, and a storage frame whose size is first just counted and
 * then backed by real storage. Compound blocks also make themselves the context's current block
 * while their contents are verified.
 */
#include "script/parser/kos_expression.h"

#include "script/parser/kos_declaration_statement.h"

#include "script/parser/internal/kos_expression_builder.h"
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

// ---- Expression ----

KOS_Expression *KOS_Expression::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Node::KOS_init_with_context(context);
  KOS_expression_class_setup(1);
  KOS_node_class = KOS_NODE_CONTAINER;
  KOS_syntax_kind = KOS_SK_ROOT;
  KOS_type = RTK_type_none;
  // The guard keeps the existing list, and the nodes in it, if the object is initialised again.
  if (!KOS_subnodes) {
    KOS_subnodes = (new KOF_Object_Array)->KOF_init_with_capacity(4);
    // Mode 0 leaves the elements' references to the expression, which is why the destructor
    // releases them one by one before it releases the array.
    KOS_subnodes->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Expression::~KOS_Expression() {
  if (KOS_subnodes) {
    for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
      if (KOS_subnodes->elements[i]) KOS_subnodes->elements[i]->KOF_release();
    KOS_subnodes->KOF_release();
  }
  ZQ_RELEASE(normal_form);
  ZQ_RELEASE(pending_text_);
}

// No retain is taken here, and the destructor releases the node, so the caller hands over its own
// reference. A null node is dropped and leaves no gap in the list.
void KOS_Expression::KOS_add_subnode(KOS_Node_Protocol *node) {
  if (node) KOF_object_array_append(KOS_subnodes, node);
}

// Verification needs the finished tree, so it is skipped when forming fails. Type resolution is
// not part of this call.
uint8_t KOS_Expression::KOS_parse_string(KOF_String *text) {
  if (!KOS_form_node_from_string(text)) return 0;
  return KOS_verify_node();
}

uint8_t KOS_Expression::KOS_form_node_from_string(KOF_String *text) {
  // Empty or missing text counts as success and leaves the existing subnodes and source range
  // untouched.
  if (!text || !text->characters || text->length == 0) return 1;
  if (text->length > KOS_MAXIMUM_TEXT_LENGTH) {
    KOM_compiler_fault(KOS_context, "Program text too long.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_form_node_from_string:"));
    return 0;
  }
  // The source range is set before the build and covers the whole text, counted from 0.
  KOS_source_start = 0;
  KOS_source_length = text->length;
  return kos_build::build_tree(this, text->characters, text->length) ? 1 : 0;
}

uint8_t KOS_Expression::KOS_resolve_type() {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    // Resolution stops at the first subnode that fails, so the ones after it stay unresolved by
    // this call. Null entries are skipped.
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (node && !node->KOS_resolve_type_once()) return 0;
  }
  return 1;
}

// Checks a node and, for an operation (which checks only itself), its
// operands.
bool KOS_verify_subtree(KOS_Node *node, KOM_Context_State *context) {
  if (!node->KOS_verify_node()) return false;
  // Only operations need this descent. A plain container's KOS_verify_node already calls this
  // function for its own subnodes, so descending into those as well would check them twice.
  auto *operation = dynamic_cast<KOS_Operation *>(node);
  KOF_Object_Array *subnodes = operation ? operation->KOS_subnodes : nullptr;
  bool answer = true;
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i) {
    KOS_Node *subnode = kos_build::node_at(subnodes, i);
    if (subnode && !KOS_verify_subtree(subnode, context)) {
      answer = false;
      // With continue_after_syntax_faults set, the remaining operands are still checked so that
      // their faults get reported too. The answer stays false either way; without a context the
      // first fault ends the walk.
      if (!context || !context->continue_after_syntax_faults) return false;
    }
  }
  return answer;
}

uint8_t KOS_Expression::KOS_verify_node() {
  uint8_t answer = 1;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (node && !KOS_verify_subtree(node, KOS_context)) {
      answer = 0;
      // Same rule as in KOS_verify_subtree: one failure settles the answer, and the flag decides
      // whether the later subnodes are still visited.
      if (!KOS_context || !KOS_context->continue_after_syntax_faults) return 0;
    }
  }
  return answer;
}

// Searches depth first in source order. A plain expression never answers itself; a hit comes from
// an override such as the one in KOS_Directive_Block, which compares its own class name.
ZQ_Root *KOS_Expression::KOS_find_declaration(KOF_String *name) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Expression *>(KOS_subnodes->elements[i]);
    if (!node) continue;
    if (ZQ_Root *found = node->KOS_find_declaration(name)) return found;
  }
  return nullptr;
}

// A plain container knows no symbols and passes the question up, until an ancestor with its own
// lookup answers or the root gives null.
KOS_Node_Protocol *KOS_Expression::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  return KOS_parent ? KOS_parent->KOS_symbol_named_by_node(node) : nullptr;
}

KOF_String *KOS_Expression::KOS_normal_form_string() {
  if (!normal_form) normal_form = (new KOF_String)->KOF_init_with_capacity(32);
  // The same string is emptied and refilled on each call, so the result follows changes in the
  // tree. It belongs to the expression, and a caller that needs the text beyond the next call must
  // copy it.
  normal_form->length = 0;
  KOS_write_source_text(normal_form);
  return normal_form;
}

// Shared walk behind the text writers. The member pointer still dispatches virtually, so a
// subnode's override of the given writer is the one that runs.
void KOS_Expression::write_subnodes(KOF_String *output, void (KOS_Node::*writer)(KOF_String *)) {
  KOS_Node *previous = nullptr;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (!node) continue;
    if (previous) {
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      // One space goes between two neighbours if either side demands it, or if both are word-like
      // and would otherwise run together, as "int" and "count" would. Word-like on one side alone
      // adds none.
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        output->KOF_append_characters_length(" ", 1);
    }
    (node->*writer)(output);
    // Null entries do not reach this line, so spacing is decided between the nodes that were
    // really written.
    previous = node;
  }
}

void KOS_Expression::KOS_write_source_text(KOF_String *output) { write_subnodes(output, &KOS_Node::KOS_write_source_text); }

void KOS_Expression::KOS_write_straight_text(KOF_String *output) {
  write_subnodes(output, &KOS_Node::KOS_write_straight_text);
}

namespace {

void expression_collect_declarations(KOS_Expression *expression, KOF_Object_Array *into, uint32_t depth) {
  // This also ends the recursion for leaf nodes, for which the cast in the call below gives null.
  // Containers nested deeper than KOS_MAXIMUM_NESTING are left out without a report.
  if (!expression || depth > KOS_MAXIMUM_NESTING) return;
  for (uint32_t i = 0; i < expression->KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(expression->KOS_subnodes, i);
    if (auto *declaration = dynamic_cast<KOS_Declaration_Statement *>(node)) {
      // The walk does not go into a declaration once it is found, so anything nested inside it is
      // not listed separately.
      into->KOF_object_array_append_element(declaration);
    } else {
      expression_collect_declarations(dynamic_cast<KOS_Expression *>(node), into, depth + 1);
    }
  }
}

}  // namespace

void KOS_Expression::KOS_collect_declarations_into(KOF_Object_Array *declarations) {
  if (declarations) expression_collect_declarations(this, declarations, 0);
}

void KOS_Expression::KOS_write_documentation(KOF_String *output) {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (KOS_Node *node = kos_build::node_at(KOS_subnodes, i)) node->KOS_write_documentation(output);
}

void KOS_Expression::KOS_write_interface_text(KOF_String *output) {
  write_subnodes(output, &KOS_Node::KOS_write_interface_text);
}

void KOS_Expression::KOS_write_implementation_text(KOF_String *output) {
  write_subnodes(output, &KOS_Node::KOS_write_implementation_text);
}

// A container's trace frames its subnodes' traces with its depth, the
// parent's cursor, its class and its syntax kind (and type, when named).
void KOS_Expression::KOS_write_trace(KOF_String *output) {
  if (!output) return;
  char header[512];
  auto *parent = dynamic_cast<KOS_Node *>(KOS_parent);
  // -1 marks a container without a parent node, so a root's trace can be told from one at position
  // 0.
  const int position = parent ? parent->get_KOS_output_position() : -1;
  const char *class_name = get_KOF_class()->name;
  int n = std::snprintf(header, sizeof header, "\n*START-SUBEXP-{%d, %d; %s}: %s; type=", int(KOS_depth), position,
                        class_name, KOS_syntax_kind_record(KOS_syntax_kind).name);
  // snprintf returns the length the full text would have had. If that is 600, the buffer holds 511
  // characters and the terminator, so 511 is what gets appended.
  if (n > 0) output->KOF_append_characters_length(header, uint32_t(n < int(sizeof header) ? n : sizeof header - 1));
  if (KOS_type && KOS_type->RTK_name)
    output->KOF_append_characters_length(KOS_type->RTK_name->characters, KOS_type->RTK_name->length);
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (KOS_Node *node = kos_build::node_at(KOS_subnodes, i)) node->KOS_write_trace(output);
  // The buffer is reused for the closing line; depth, position and class name match the opening
  // line, so the two can be paired in the output.
  n = std::snprintf(header, sizeof header, "\n*END-SUBEXP-{%d, %d; %s}", int(KOS_depth), position, class_name);
  if (n > 0) output->KOF_append_characters_length(header, uint32_t(n < int(sizeof header) ? n : sizeof header - 1));
}

// Towards its neighbours a container spaces like its outermost subnodes: the first one here, the
// last one in the trailing case. An empty container asks for no space.
uint32_t KOS_Expression::get_KOS_leading_spacing() {
  KOS_Node *first = kos_build::node_at(KOS_subnodes, 0);
  return first ? first->get_KOS_leading_spacing() : KOS_SPACING_NONE;
}

uint32_t KOS_Expression::get_KOS_trailing_spacing() {
  KOS_Node *last = KOS_subnodes->length ? kos_build::node_at(KOS_subnodes, KOS_subnodes->length - 1) : nullptr;
  return last ? last->get_KOS_trailing_spacing() : KOS_SPACING_NONE;
}

ZQ_DEFINE_CLASS(KOS_Expression, KOS_Node, {}, {})

// ---- Block ----

KOS_Block *KOS_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_block_class_setup(1);
  // The base initialiser has just set its own syntax kind and type, so these assignments have to
  // follow it.
  KOS_syntax_kind = KOS_SK_PARENTHESES;
  KOS_type = RTK_type_deferred;
  KOS_expression_category = KOS_EXPRESSION_BLOCK;
  KOS_leading_skip = 1;  // the opening grouping token
  KOS_trailing_skip = 1;  // and the closing one
  return this;
}

// The base block ignores raw text; both arguments are unused.
void KOS_Block::KOS_take_raw_text(KOF_String *, KOF_String *) {}

// For "(x)" this skips the opening token and answers x. Blocks that are not parentheses have no
// inner node, even when they have contents.
KOS_Node *KOS_Block::KOS_inner_node() {
  if (!KOS_is_parenthesis) return nullptr;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = kos_build::node_at(KOS_subnodes, i);
    if (node && !kos_build::is_grouping(node)) return node;
  }
  return nullptr;
}

uint8_t KOS_Block::KOS_resolve_type() {
  if (!KOS_is_parenthesis) {
    // A block that is not a parenthesis has no value of its own, so its type is none and just its
    // contents are resolved.
    KOS_type = RTK_type_none;
    return KOS_Expression::KOS_resolve_type();
  }
  KOS_Node *inner = KOS_inner_node();
  if (!inner) {
    KOM_compiler_fault(KOS_context, "Empty parentheses.", KOM_SEVERITY_ALGORITHM_ERROR, this, this,
                       ZQ_SEL("KOS_resolve_type"));
    return 0;
  }
  // The inner node must be resolved first, because its type and flags are copied right after. On
  // failure the block keeps the state it had.
  if (!inner->KOS_resolve_type_once()) return 0;
  KOS_type = inner->KOS_type;
  // "(x) = 4" stores through the parentheses.
  KOS_is_lvalue = inner->KOS_is_lvalue;
  KOS_is_constant = inner->KOS_is_constant;
  return 1;
}

uint8_t KOS_Block::KOS_update_value_with_thread(XBI_Context *thread) {
  // The lvalue flag is copied over by KOS_resolve_type, so a store reaches the inner node once
  // types are resolved. In other cases the base class handles the update.
  KOS_Node *inner = KOS_is_lvalue ? KOS_inner_node() : nullptr;
  return inner ? inner->KOS_update_value_with_thread(thread) : KOS_Expression::KOS_update_value_with_thread(thread);
}

ZQ_DEFINE_CLASS(KOS_Block, KOS_Expression, {}, {})

// ---- Directive block ----

KOS_Directive_Block *KOS_Directive_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_directive_block_class_setup(1);
  KOS_syntax_kind = KOS_SK_COMPLEX;
  KOS_type = RTK_type_none;
  // As with the subnodes, the lists survive a second initialisation. Mode 0 again means that the
  // arrays do not own their entries.
  if (!KOS_declarations) {
    KOS_declarations = (new KOF_Object_Array)->KOF_init_with_capacity(64);
    KOS_declarations->set_KOF_ownership_mode(0);
  }
  if (!KOS_labels) {
    KOS_labels = (new KOF_Object_Array)->KOF_init_with_capacity(16);
    KOS_labels->set_KOF_ownership_mode(0);
  }
  return this;
}

KOS_Directive_Block::~KOS_Directive_Block() {
  // Just the arrays are released here, not the declarations and labels in them, so those must be
  // owned elsewhere.
  ZQ_RELEASE(KOS_declarations);
  ZQ_RELEASE(KOS_labels);
  ZQ_RELEASE(KOS_frame);
}

// Default behaviour for the head of a block: it accepts any token and does nothing on completion.
// The names are noted when the block closes, so until then the class name token is not filled in
// from here.
uint8_t KOS_Directive_Block::KOS_head_wants_token(KOS_Node *) { return 1; }
void KOS_Directive_Block::KOS_head_complete() {}
void KOS_Directive_Block::KOS_block_closed() { KOS_note_names(); }

void KOS_Directive_Block::KOS_add_declaration(KOS_Node_Protocol *declaration) {
  if (declaration) KOF_object_array_append(KOS_declarations, declaration);
}

// Forgets the entries without releasing them, in keeping with a list that merely borrows them.
void KOS_Directive_Block::KOS_remove_declarations() { KOS_declarations->length = 0; }

namespace {

bool same_text(KOF_String *a, KOF_String *b) {
  return a && b && a->length == b->length && std::memcmp(a->characters, b->characters, a->length) == 0;
}

}  // namespace

// Climbs KOS_enclosing_directive_block instead of KOS_parent, so plain containers in between are
// not asked. The innermost scope with a match wins, which lets an inner variable hide an outer
// one.
KOS_Node_Protocol *KOS_Directive_Block::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  KOF_String *name = node ? node->get_KOS_token_string() : nullptr;
  if (!name) return nullptr;
  for (KOS_Directive_Block *scope = this; scope; scope = scope->KOS_enclosing_directive_block) {
    if (KOS_Node_Protocol *found = scope->KOS_variable_named(name)) return found;
  }
  return nullptr;
}

KOS_Node_Protocol *KOS_Directive_Block::KOS_variable_named(KOF_String *name) {
  // Runs from the newest entry to the oldest, so with two declarations of x at indexes 0 and 3 the
  // one at 3 is found. The test comes before the decrement takes effect in the body, so an empty
  // list ends the loop at once.
  for (uint32_t i = KOS_declarations->length; i-- > 0;) {
    auto *declaration = dynamic_cast<KOS_Node_Protocol *>(KOS_declarations->elements[i]);
    KOS_Node_Protocol *name_node = declaration ? declaration->KOS_name_node() : nullptr;
    if (name_node && same_text(name_node->get_KOS_token_string(), name)) return declaration;
  }
  return nullptr;
}

// Counts room before the frame exists and refuses once it does, since the frame takes its size
// from KOS_frame_size when it is created. The answer is the offset, or 0xFFFFFFFF on failure, with
// the size left unchanged.
uint32_t KOS_Directive_Block::KOS_reserve_storage(uint32_t size, uint32_t alignment) {
  if (KOS_frame || alignment == 0 || alignment > 16 || (alignment & (alignment - 1)) != 0) return 0xFFFFFFFFu;
  // Rounds up to a multiple of the alignment, which the check above limits to 1, 2, 4, 8 or 16.
  // With a frame size of 5 and alignment 4, (5 + 3) & ~3 gives 8, so a 4-byte item ends at 12. The
  // 64-bit arithmetic keeps the sum from wrapping before the limit test.
  const uint64_t offset = (uint64_t(KOS_frame_size) + alignment - 1) & ~uint64_t(alignment - 1);
  if (offset + size > KOS_MAXIMUM_FRAME_SIZE) return 0xFFFFFFFFu;
  KOS_frame_size = uint32_t(offset + size);
  return uint32_t(offset);
}

// The counterpart for a live frame: it creates the frame if needed and grows it. With a frame size
// of 12, an 8-byte item aligned to 8 lands at 16 and the frame grows to 24. From the moment the
// frame exists, KOS_reserve_storage refuses.
uint32_t KOS_Directive_Block::KOS_declare_storage(uint32_t size, uint32_t alignment) {
  if (alignment == 0 || alignment > 16 || (alignment & (alignment - 1)) != 0) return 0xFFFFFFFFu;
  const uint64_t offset = (uint64_t(KOS_frame_size) + alignment - 1) & ~uint64_t(alignment - 1);
  if (offset + size > KOS_MAXIMUM_FRAME_SIZE) return 0xFFFFFFFFu;
  KOS_allocate_frame();
  if (!KOS_frame->KOS_grow_to_size(uint32_t(offset + size))) return 0xFFFFFFFFu;
  // The size is recorded only after the frame has grown, so a failed growth leaves the earlier
  // size in force.
  KOS_frame_size = uint32_t(offset + size);
  return uint32_t(offset);
}

void KOS_Directive_Block::set_KOS_frame_storage(KOS_Storage_Frame *frame) {
  if (frame == KOS_frame) return;
  // The new frame is retained before the old one is released. The block then adopts the new
  // frame's size; passing null drops the frame but keeps the last size.
  if (frame) frame->KOF_retain();
  ZQ_RELEASE(KOS_frame);
  KOS_frame = frame;
  if (frame) KOS_frame_size = frame->KOS_size;
}

void KOS_Directive_Block::set_KOS_frame_size(uint32_t size) {
  // Once a frame exists the size has to match its storage, so a size set from outside is ignored.
  if (!KOS_frame) KOS_frame_size = size;
}

KOS_Storage_Frame *KOS_Directive_Block::KOS_allocate_frame() {
  // Created on first use with the room reserved so far; later calls answer the same frame. The
  // block keeps the reference and releases it in its destructor.
  if (!KOS_frame) KOS_frame = (new KOS_Storage_Frame)->KOS_init_with_size(KOS_frame_size);
  return KOS_frame;
}

void KOS_Directive_Block::KOS_note_names() {
  // Both are cleared first so that a second run cannot leave a name from an earlier state.
  KOS_class_name_token = nullptr;
  KOS_superclass_name_token = nullptr;
  int32_t depth = 0;
  // Starts at 1 because subnode 0 is not part of the names. The first identifier outside
  // parentheses becomes the class name and the second the superclass name: in "Foo (Extra) Bar"
  // these are Foo and Bar, while Extra is passed over at depth 1.
  for (uint32_t i = 1; i < KOS_subnodes->length; ++i) {
    auto *token = dynamic_cast<KOS_Grouping_Token *>(KOS_subnodes->elements[i]);
    if (token) {
      const uint32_t code = token->KOS_grouping_code;
      if (code == KOS_GROUPING_OPEN_PARENTHESIS) ++depth;
      if (code == KOS_GROUPING_CLOSE_PARENTHESIS) --depth;
      continue;
    }
    auto *name = dynamic_cast<KOS_Identifier *>(KOS_subnodes->elements[i]);
    if (depth != 0 || !name) continue;
    if (!KOS_class_name_token) {
      KOS_class_name_token = name;
    } else {
      KOS_superclass_name_token = name;
      return;
    }
  }
}

ZQ_Root *KOS_Directive_Block::KOS_find_declaration(KOF_String *name) {
  KOF_String *symbol = KOS_class_name_token ? KOS_class_name_token->get_KOS_token_symbol() : nullptr;
  // The block's own class name is tried before its contents, so a matching outer block wins over
  // one nested in it. The names must have been noted by KOS_note_names; without them just the
  // contents are searched.
  if (symbol && name && symbol->length == name->length &&
      std::memcmp(symbol->characters, name->characters, name->length) == 0)
    return this;
  return KOS_Expression::KOS_find_declaration(name);
}

KOF_String *KOS_Directive_Block::KOS_template_class_name() {
  return KOS_class_name_token ? KOS_class_name_token->get_KOS_token_symbol() : nullptr;
}

ZQ_DEFINE_CLASS(KOS_Directive_Block, KOS_Block, {}, {})

// ---- Compound block ----

KOS_Compound_Block *KOS_Compound_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_compound_block_class_setup(1);
  // Overrides the kind and type that the directive block initialiser has just set, so the base
  // call has to come first.
  KOS_syntax_kind = KOS_SK_PARENTHESES;
  KOS_type = RTK_type_deferred;
  KOS_block_kind = KOS_BLOCK_KIND_COMPOUND;  // a brace block, also when the builder makes it
  return this;
}

uint8_t KOS_Compound_Block::KOS_verify_node() {
  if (!KOS_context) return KOS_Expression::KOS_verify_node();
  // The enclosing block is remembered so that nested compound blocks restore it in turn. There is
  // no return between setting and restoring, so a failed verification puts it back as well.
  KOS_Node_Protocol *outer = KOS_context->current_directive_block;
  KOS_context->current_directive_block = this;
  const uint8_t answer = KOS_Expression::KOS_verify_node();
  KOS_context->current_directive_block = outer;
  return answer;
}

KOS_Compound_Block::~KOS_Compound_Block() {
  // The parameters leave this scope's declarations while it still stands.
  ZQ_RELEASE(KOS_parameter_declarations);
  ZQ_RELEASE(KOS_function_record);
}

ZQ_DEFINE_CLASS(KOS_Compound_Block, KOS_Directive_Block, {}, {})

// ---- Block attributes ----

KOS_Block_Attributes *KOS_Block_Attributes::KOS_init_with_context(KOM_Context_State *context) {
  // The base initialiser supplies the subnode list and the default kind; the assignments below
  // then replace the syntax kind.
  KOS_Expression::KOS_init_with_context(context);
  KOS_block_attributes_class_setup(1);
  KOS_syntax_kind = KOS_SK_COMPLEX;
  KOS_expression_category = KOS_EXPRESSION_BLOCK_ATTRIBUTES;
  KOS_statement_mode = 5;  // every ":" stays an operator
  return this;
}

ZQ_DEFINE_CLASS(KOS_Block_Attributes, KOS_Expression, {}, {})

extern "C" {
// Every initialiser above calls its own function with mode 1 after its base class has done the
// same. Setting up a compound block therefore marks the expression, block, directive block and
// compound block classes in that order.
void KOS_expression_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Expression>(mode); }
void KOS_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Block>(mode); }
void KOS_directive_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Directive_Block>(mode); }
void KOS_block_attributes_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Block_Attributes>(mode); }
void KOS_compound_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Compound_Block>(mode); }
}
