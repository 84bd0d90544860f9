// Documentation blocks ("@@documentation(attributes) text @@end"): prose
// attached to the class, method, variables block or package that encloses
// them. The text is kept raw; the attribute list says what it documents
// (description, variable) and how it is encoded. The queries answer the
// block itself when its list matches, nil otherwise; a block asks its body
// subnodes in order and answers the first match.
//
// The documentation record of a class (kept by the documentation writer)
// is an interface here: its operations send the need-to-overload report
// until the writer's classes are loaded.
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Attribute_Block;

constexpr uint32_t KOS_BLOCK_DOCUMENTATION = 27;

class KOS_Documentation_Block : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Documentation_Block)

  uint32_t KOS_block_type = KOS_BLOCK_DOCUMENTATION;
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; nil without a list
  KOF_String *KOS_raw_text = nullptr;                  // owned: the body as written

  KOS_Documentation_Block *KOS_init_with_context(KOM_Context_State *context) override;
  // A block from its list (may be nil; retained) and its raw body text.
  static KOS_Documentation_Block *KOS_block_with_list_text_parent(KOS_Attribute_Block *list, KOF_String *text,
                                                                  KOS_Node_Protocol *parent);
  // The builder's hand-over: the list's text and the raw body.
  void KOS_take_raw_text(KOF_String *attributes, KOF_String *text) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }

  KOS_Documentation_Block *KOS_documentation_for_description_encoding(KOF_String *description, KOF_String *encoding);
  KOS_Documentation_Block *KOS_html_documentation_for_description(KOF_String *description);
  KOS_Documentation_Block *KOS_overview_documentation();
  KOS_Documentation_Block *KOS_documentation_for_variable(KOF_String *name);
  // The block queries, answered by this block itself.
  KOS_Node *KOS_find_documentation_with(KOF_String *description, KOF_String *encoding) override;
  KOS_Node *KOS_find_documentation(KOF_String *description) override;
  KOS_Node *KOS_find_default_documentation() override;
  KOS_Node *KOS_find_documentation_named(KOF_String *name) override;

  // Interface: nothing. Header and source: an ASCII proprietary notice in
  // a conditional section. HTML: the raw body.
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *output);
  // The Objective-C header translation is this node's source text.
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  KOF_String *get_KOS_raw_text() const { return KOS_raw_text; }

 protected:
  ~KOS_Documentation_Block() override;

 private:
  bool is_notice() const;
};

// The queries of a block that holds documentation blocks: its subnodes are
// asked in order; nil when the block is nil or none answers.
KOS_Documentation_Block *KOS_overview_documentation_in(KOS_Node_Protocol *block);
KOS_Documentation_Block *KOS_documentation_for_variable_in(KOS_Node_Protocol *block, KOF_String *name);
KOS_Documentation_Block *KOS_html_documentation_for_description_in(KOS_Node_Protocol *block,
                                                                   KOF_String *description);

// A class's record in the documentation writer.
class KOS_Documentation_Record : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Documentation_Record)
  virtual void KOS_add_instance_method_record(KOS_Node_Protocol *method);
  virtual void KOS_add_class_method_record(KOS_Node_Protocol *method);
  virtual void KOS_add_documented_variables_block(KOS_Node_Protocol *block);
};

extern "C" {
void KOS_documentation_block_class_setup(uint32_t mode);
void KOS_documentation_record_class_setup(uint32_t mode);
}
