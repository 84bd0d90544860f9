// Attribute lists and attributed blocks. Every "@@" directive may carry a
// parenthesised list of words and word = value pairs; the list decodes
// eight attributes once after parsing and answers look-ups of any
// attribute by name. A block without its own setting inherits the nearest
// enclosing block's.
//
// The list's subnodes are the opening parenthesis, the items (second,
// fourth, ... positions) with the separators between them, and the closing
// parenthesis. An item answers KOS_value_node_for_keyword: and
// KOS_choice_for_keyword: for its content: a keyword token answers itself,
// an associate pair its right-hand node.
#pragma once

#include "script/parser/kos_expression.h"

enum KOS_Access : int32_t {
  KOS_ACCESS_NONE = -1,
  KOS_ACCESS_PRIVATE = 0,
  KOS_ACCESS_PROTECTED = 1,
  KOS_ACCESS_PUBLIC = 2,
};

enum KOS_Scope_Attribute : int32_t {
  KOS_SCOPE_UNSPECIFIED = 0,
  KOS_SCOPE_CLASS = 1,
  KOS_SCOPE_INSTANCE = 2,
};

enum KOS_Casttime : int32_t {
  KOS_CASTTIME_UNSPECIFIED = -1,
  KOS_CASTTIME_COMPILE = 0,
  KOS_CASTTIME_INDIRECTION = 1,
  KOS_CASTTIME_INLINE = 2,
  KOS_CASTTIME_RUN = 3,
};

enum KOS_Logging : int32_t {
  KOS_LOGGING_ALL = 0,
  KOS_LOGGING_NONE = 1,
};

// Block kinds of the two classes.
constexpr uint32_t KOS_BLOCK_ATTRIBUTE_LIST = 24;
constexpr uint32_t KOS_BLOCK_ATTRIBUTED = 38;
// Comma separation of an attribute list: each item is an attribute item.
constexpr uint32_t KOS_SEPARATION_ATTRIBUTES = 5;

class KOS_Attribute_Block : public KOS_Node {
  ZQ_DECLARE_CLASS(KOS_Attribute_Block)

  int32_t KOS_type_attribute = -1;
  int32_t KOS_access = KOS_ACCESS_NONE;
  int32_t KOS_scope = KOS_SCOPE_UNSPECIFIED;
  int32_t KOS_casttime = KOS_CASTTIME_UNSPECIFIED;
  int32_t KOS_logging = KOS_LOGGING_NONE;
  KOS_Node_Protocol *KOS_collection = nullptr;   // a value node of the list
  KOS_Node_Protocol *KOS_encoding = nullptr;
  KOS_Node_Protocol *KOS_description = nullptr;
  uint32_t KOS_block_kind = KOS_BLOCK_ATTRIBUTE_LIST;
  uint32_t KOS_comma_separation = KOS_SEPARATION_ATTRIBUTES;
  KOF_Object_Array *KOS_subnodes = nullptr;  // owned; releases its subnodes

  KOS_Attribute_Block *KOS_init_with_context(KOM_Context_State *context) override;
  // A decoded list under the parent from its text "(item, word = value,
  // ...)": a bare word item is a keyword, a pair answers its value.
  static KOS_Attribute_Block *KOS_attribute_block_from_text_parent(KOF_String *text, KOS_Node_Protocol *parent);
  void KOS_add_subnode(KOS_Node_Protocol *node) override;
  KOF_Object_Array *get_KOS_subnodes() override { return KOS_subnodes; }
  uint32_t KOS_item_count();
  KOS_Node_Protocol *KOS_item_at(uint32_t index);

  // The first item's answer for the word; nil for none.
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  // YES when an item is the bare word, or a pair whose value is "YES".
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  // Decodes the eight attributes (after a parse with at least one item).
  void KOS_parse_attributes();
  // The decoded access and collection, for the blocks that hold the list.
  int32_t KOS_decoded_access() override { return KOS_access; }
  KOS_Node_Protocol *KOS_decoded_collection() override { return KOS_collection; }
  // A decoded list under the parent from the tokens of a list as written
  // ("(" ... ")", as the builder keeps it); nil for no group.
  static KOS_Attribute_Block *KOS_attribute_block_from_group_parent(KOS_Node_Protocol *group, KOS_Node_Protocol *parent);
  // Runs the decoding when the list has items.
  virtual uint8_t KOS_finish_parse();
  // Takes over the other list's settings where it makes them.
  void KOS_inherit_attributes_from(KOS_Attribute_Block *other);
  // Appends the attribute "word = <text>" whose value is a whole text,
  // held as "@@content_start()", a line feed, the text, a line feed and
  // "@@content_end"; a word the list has already is left as it is (with a
  // line on standard output).
  void KOS_add_attribute_content(KOF_String *word, KOF_String *text);
  // Writes the list without the attributes that only steer translation.
  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  KOF_String *KOS_normal_form_string() override;

  // The "type" attribute (the node protocol's get_KOS_type is the node's type).
  int32_t get_KOS_type_attribute() const { return KOS_type_attribute; }
  int32_t get_KOS_access() const { return KOS_access; }
  int32_t get_KOS_scope() const { return KOS_scope; }
  int32_t get_KOS_casttime() const { return KOS_casttime; }
  int32_t get_KOS_logging() const { return KOS_logging; }
  KOS_Node_Protocol *get_KOS_collection() const { return KOS_collection; }
  KOS_Node_Protocol *get_KOS_encoding() const { return KOS_encoding; }
  KOS_Node_Protocol *get_KOS_description() const { return KOS_description; }

 protected:
  ~KOS_Attribute_Block() override;

 private:
  KOF_String *normal_form = nullptr;  // owned cache
  void write_items(KOF_String *output, bool straight);
};

// "@@attributed" with an attribute list, a body and "@@end"; the chain of
// enclosing attributed blocks gives the inherited settings. Built from
// program text, the block's head is its attribute list alone; each
// "@@attributes" list in its body is split into its items and merged into
// the block's own list when the block closes, and the interface output
// writes those lists back after the head.
class KOS_Attributed_Block : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Attributed_Block)

  // The head: whether the block has one, and its attribute list (nil when
  // the head has none). Retained.
  uint8_t KOS_has_head = 0;
  KOS_Attribute_Block *attribute_block = nullptr;
  // The enclosing attributed block noted when the head was parsed (the
  // context's current block then); not retained.
  KOS_Attributed_Block *KOS_enclosing_block = nullptr;
  // The body items, in order (owned).
  KOF_Object_Array *KOS_body = nullptr;
  // The "@@attributes" lists of the body, split into items, in order
  // (owned).
  KOF_Object_Array *KOS_merged_lists = nullptr;

  KOS_Attributed_Block *KOS_init_with_context(KOM_Context_State *context) override;
  KOS_Attributed_Block *get_KOS_enclosing_block() const { return KOS_enclosing_block; }
  void set_KOS_enclosing_block(KOS_Attributed_Block *block) { KOS_enclosing_block = block; }
  // Records the head's list and the enclosing block.
  void KOS_set_head_attribute_block_enclosing(uint8_t has_head, KOS_Attribute_Block *list,
                                              KOS_Attributed_Block *enclosing);
  void KOS_add_body_node(KOS_Node_Protocol *node);
  // Merges a list into the block's own (made when the head had none) and
  // keeps it for the interface output.
  void KOS_merge_attribute_list(KOS_Attribute_Block *list);
  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  KOS_Node_Protocol *KOS_decoded_attribute_list() override;
  KOF_Object_Array *get_KOS_merged_lists() const { return KOS_merged_lists; }

  // The builder's passes: the head is the attribute list alone; the block
  // is the context's current block while its body is built; at the close
  // it takes its body and the "@@attributes" lists in it.
  uint8_t KOS_head_wants_token(KOS_Node *token) override;
  void KOS_head_complete() override;
  void KOS_block_closed() override;
  // Declarations inside belong to the enclosing scope.
  uint8_t KOS_is_scope() override { return 0; }
  // The class name of "<C>" in template identifiers: the enclosing
  // block's (the context's current block when the head was read).
  KOF_String *KOS_template_class_name() override;
  // Runs its body in order.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;

  // The own list's access when it gives one; a head without a list reads
  // 0 (private); otherwise the enclosing block's; -1 when none.
  int32_t KOS_inherited_access();
  KOS_Node_Protocol *KOS_inherited_collection();
  KOS_Node_Protocol *KOS_inherited_value_node_for_keyword(KOF_String *keyword);

  // Private blocks write nothing in the interface and header.
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *output);
  // The Objective-C header translation is this node's source text.
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_implementation_text(KOF_String *output) override;

 protected:
  ~KOS_Attributed_Block() override;

 private:
  KOS_Node_Protocol *previous_block_ = nullptr;  // the context's current block before this one
  uint8_t is_current_ = 0;
  bool is_private() const;
  void write_body(KOF_String *output, bool header);
};

extern "C" void KOS_attribute_block_class_setup(uint32_t mode);
extern "C" void KOS_attributed_block_class_setup(uint32_t mode);
