// The pass block and the content block.
#include "script/parser/kos_pass_block.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/parser/kos_token.h"

#include <cstring>

namespace {

// Null and empty text are both passed over, so the writers can hand on a token's text without
// testing it first.
void pass_block_append(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// A null node and a node that is no token both answer false, since the cast gives nil for them.
// KOS_own_access relies on this while it walks subnodes of mixed kinds.
bool pass_block_word_is(KOS_Node_Protocol *node, const char *word) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
}

// The writers compare the answer with 0 and 2 alone, so protected (1) and no access word (-1) have
// the same effect on the output.
int32_t pass_block_access_word(KOS_Node_Protocol *node) {
  if (pass_block_word_is(node, "private")) return 0;
  if (pass_block_word_is(node, "protected")) return 1;
  if (pass_block_word_is(node, "public")) return 2;
  return -1;
}

}  // namespace

// ---- Pass block ----

KOS_Pass_Block *KOS_Pass_Block::KOS_init_with_context(KOM_Context_State *context) {
  // The base initialiser runs first, so the kind, skip and type set below are the values that
  // stay.
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_pass_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_PASS;
  KOS_leading_skip = 2;
  KOS_type = RTK_type_none;
  return this;
}

// Nothing is parsed here: the text is only stored as pending, and KOS_verbatim_node stays nil
// until KOS_take_attributes_content_closer runs.
KOS_Pass_Block *KOS_Pass_Block::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  auto *block = new KOS_Pass_Block;
  block->KOS_init_with_parent(parent);
  block->set_KOS_pending_text(text);
  return block;
}

// Subnodes are added in source order: attributes, content, closing word. KOS_own_access depends on
// this, because it looks for the attribute list at index 1, before the content.
uint8_t KOS_Pass_Block::KOS_take_attributes_content_closer(KOF_String *attributes, KOF_String *content, KOS_Node *closer) {
  if (KOS_verbatim_node) {
    KOM_compiler_fault(KOS_context, "([KOS_subnodes get_KOF_length] > 0) is an unanticipated condition.",
                       KOM_SEVERITY_CRITICAL, this, this, ZQ_SEL("KOS_form_node_from_string:"));
  }
  if (attributes && attributes->length) {
    KOS_attribute_prefix_node()->KOS_tokenize_text(attributes);
  }
  auto *verbatim = new KOS_Token_Variant_A;
  verbatim->KOS_init_with_parent(this);
  // Null content still gets a verbatim token, made from an empty string that the reference holds
  // until the method returns.
  ZQ_Ref<KOF_String> empty((new KOF_String)->KOF_init_with_capacity(1));
  verbatim->KOS_form_node_from_string(content ? content : empty.get());
  KOS_add_subnode(verbatim);
  KOS_verbatim_node = verbatim;
  if (closer) {
    // The closing word was made elsewhere, so its parent is set to this block before it joins the
    // subnodes. A null closer leaves the block without one.
    closer->KOS_parent = this;
    KOS_add_subnode(closer);
  }
  return 1;
}

// The first access word found decides: "(public, access = private)" answers 2, because the bare
// word is met before "access". Without a list, index 1 holds another kind of node, the cast fails
// and the answer is -1.
int32_t KOS_Pass_Block::KOS_own_access() {
  // The attribute list, when there is one, is the subnode after the word.
  auto *list = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Block_Attributes *>(
                                              static_cast<ZQ_Root *>(KOS_subnodes->elements[1]))
                                        : nullptr;
  if (!list) return -1;
  KOF_Object_Array *items = list->get_KOS_subnodes();
  for (uint32_t i = 0; i < items->length; ++i) {
    auto *node = dynamic_cast<KOS_Node_Protocol *>(static_cast<ZQ_Root *>(items->elements[i]));
    if (pass_block_word_is(node, "access")) {
      // "access = word": the next word after the "=".
      for (uint32_t j = i + 1; j < items->length; ++j) {
        auto *value = dynamic_cast<KOS_Node_Protocol *>(static_cast<ZQ_Root *>(items->elements[j]));
        const int32_t access = pass_block_access_word(value);
        if (access >= 0) return access;
      }
      // Once "access" is seen, the inner loop has already tried each later item, so the outer loop
      // has nothing left to find.
      return -1;
    }
    const int32_t access = pass_block_access_word(node);
    if (access >= 0) return access;
  }
  return -1;
}

// Before the block is built the node is nil, the cast fails and nothing is written.
void KOS_Pass_Block::write_verbatim(KOF_String *output) {
  auto *token = dynamic_cast<KOS_Token *>(KOS_verbatim_node);
  if (token) pass_block_append(output, token->get_KOS_source_text());
}

void KOS_Pass_Block::KOS_write_straight_text(KOF_String *output) {
  // Private text (0) is held back here and in the source and interface writers. It comes out
  // through KOS_write_implementation_text alone.
  if (KOS_own_access() != 0) write_verbatim(output);
}

void KOS_Pass_Block::KOS_write_source_text(KOF_String *output) {
  if (KOS_own_access() != 0) write_verbatim(output);
}

void KOS_Pass_Block::KOS_write_interface_text(KOF_String *output) {
  if (KOS_own_access() != 0) write_verbatim(output);
}

void KOS_Pass_Block::KOS_write_implementation_text(KOF_String *output) {
  // Public text went to the interface already.
  if (KOS_own_access() != 2) write_verbatim(output);
}

ZQ_DEFINE_CLASS(KOS_Pass_Block, KOS_Directive_Block, {}, {})

// ---- Content block ----

KOS_Content_Block *KOS_Content_Block::KOS_init_with_context(KOM_Context_State *context) {
  // As in the pass block, the base set-up comes first so that the kind and the two modes set here
  // are not overwritten by it.
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_content_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_CONTENT;
  KOS_leading_skip = 2;
  KOS_default_mode = 1;
  KOS_declaration_mode = 1;
  return this;
}

KOS_Content_Block *KOS_Content_Block::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  auto *block = new KOS_Content_Block;
  block->KOS_init_with_parent(parent);
  block->set_KOS_pending_text(text);
  return block;
}

uint8_t KOS_Content_Block::KOS_head_wants_token(KOS_Node *) { return 0; }

ZQ_DEFINE_CLASS(KOS_Content_Block, KOS_Directive_Block, {}, {})

extern "C" {
void KOS_pass_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Pass_Block>(mode); }
void KOS_content_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Content_Block>(mode); }
}
