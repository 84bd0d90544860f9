// Blocks that carry text through the builder: "@@pass ... @@end", whose
// content is kept as one verbatim node and written back unchanged (the
// preprocessor wraps definitions and pass-through sections in it), and
// "@@content_start ... @@content_end", which marks the content of a
// package and builds its statements like the enclosing scope.
#pragma once

#include "script/parser/kos_expression.h"

// Block kinds of the two classes.
constexpr uint32_t KOS_BLOCK_PASS = 35;
constexpr uint32_t KOS_BLOCK_CONTENT = 37;

class KOS_Pass_Block : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Pass_Block)

  // The content as written: a filler token among the subnodes (not
  // retained apart from them); nil before the block is built.
  KOS_Node *KOS_verbatim_node = nullptr;

  KOS_Pass_Block *KOS_init_with_context(KOM_Context_State *context) override;
  // A new pass block under the parent for the block's text; the builder
  // fills it with KOS_take_pass_text:.
  static KOS_Pass_Block *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
  // Builds the block from its parts: the opening word (already a
  // subnode), the attribute list as written ("(...)", may be empty), the
  // content and the closing word. A second build reports and goes on.
  uint8_t KOS_take_attributes_content_closer(KOF_String *attributes, KOF_String *content, KOS_Node *closer);
  uint8_t KOS_is_statement_part() override { return 0; }
  uint8_t KOS_can_be_form_body() override { return 0; }
  uint8_t KOS_is_declaration() override { return 0; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  // The access its own attribute list gives ("access = private",
  // "protected", "public" or the bare word): 0, 1, 2, or -1 for none.
  int32_t KOS_own_access();
  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  KOS_Node *get_KOS_verbatim_node() const { return KOS_verbatim_node; }

 private:
  void write_verbatim(KOF_String *output);
};

class KOS_Content_Block : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Content_Block)

  KOS_Content_Block *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Content_Block *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
  // The body starts right after the opening word.
  uint8_t KOS_head_wants_token(KOS_Node *token) override;
  // Its declarations belong to the enclosing scope.
  uint8_t KOS_is_scope() override { return 0; }
  uint8_t KOS_is_declaration() override { return 0; }
  uint8_t KOS_is_statement_part() override { return 0; }
  uint8_t KOS_can_be_form_body() override { return 0; }
  uint8_t KOS_verify_node() override { return KOS_Expression::KOS_verify_node(); }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override {
    return KOS_Block::KOS_execute_node_with_thread(thread);
  }
};

extern "C" {
void KOS_pass_block_class_setup(uint32_t mode);
void KOS_content_block_class_setup(uint32_t mode);
}
