// The blocks block selection makes for parentheses and brackets after a
// name: the argument list of a call (its content split at commas into
// expressions), the parameter list of a definition (split into
// declaration statements) and the subscript of an array element.
#pragma once

#include "script/parser/kos_expression.h"

class RTK_Type_Composite;

enum KOS_Block_Kind_Number : uint32_t {
  KOS_BLOCK_KIND_COMPOUND = 20,
  KOS_BLOCK_KIND_RAW = 21,
  KOS_BLOCK_KIND_PARENTHESIS = 22,
  KOS_BLOCK_KIND_DIRECTIVE = 23,
  KOS_BLOCK_KIND_BODY = 24,
  KOS_BLOCK_KIND_CLASS = 25,
  KOS_BLOCK_KIND_VARIABLES = 26,
  KOS_BLOCK_KIND_DOCUMENTATION = 27,
  KOS_BLOCK_KIND_BRACKET = 28,
  KOS_BLOCK_KIND_SUBSCRIPT = 29,
  KOS_BLOCK_KIND_SEND = 30,
  KOS_BLOCK_KIND_FOR = 31,
  KOS_BLOCK_KIND_ARGUMENTS = 33,
  KOS_BLOCK_KIND_PARAMETERS = 34,
  KOS_BLOCK_KIND_PASS = 35,
  KOS_BLOCK_KIND_PACKAGE = 36,
  KOS_BLOCK_KIND_CONTENT = 37,
  KOS_BLOCK_KIND_ATTRIBUTED = 38,
  KOS_BLOCK_KIND_METHOD_TYPE = 40,
};

class KOS_Argument_List : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Argument_List)
  KOS_Argument_List *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Argument_List *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
};

class KOS_Parameter_List : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Parameter_List)
  KOS_Parameter_List *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Parameter_List *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
  // Appends the elements (every second content subnode from the leading
  // skip on, fillers excepted) to the array.
  void KOS_collect_parameters(KOF_Object_Array *parameters);
};

class KOS_Subscript_Block : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Subscript_Block)
  KOS_Subscript_Block *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Subscript_Block *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
};

// "(" operand ")": a grouping or a cast. Its inner node is the first
// content node that is not filler; it answers that node's type and runs
// it, and storing into it stores into the inner node.
class KOS_Parenthesis_Block : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Parenthesis_Block)
  KOS_Parenthesis_Block *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Parenthesis_Block *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
};

// A raw text block: its own block table of one entry, so that no
// separator opens a block inside it; each text run is one token kept as
// written. It is no statement part and no form body, and writes nothing
// into interface or implementation text.
class KOS_Block_Type : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Block_Type)
  KOS_Block_Type *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Block_Type *KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text);
  // The block for a requested block kind: kind 21 as asked; any other kind
  // reports "block_type unknown." (severity 5) and still makes a raw text
  // block.
  static KOS_Block_Type *KOS_block_of_kind_parent_text(uint32_t kind, KOS_Expression *parent, KOF_String *text);
  // Each text run (between blanks) becomes one token kept as written.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_is_statement_part() override { return 0; }
  uint8_t KOS_can_be_form_body() override { return 0; }
  uint8_t KOS_reduce_operators() override { return 1; }
  void KOS_write_interface_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *) override {}
};

// The head of a block directive ("@@class", "@@documentation",
// "@@attributed", "@@variables", "@@package"): what stands between the
// directive word and the body, as in "(access = public) Foo : Bar" or
// "() Foo (Extras)". It holds the head's nodes in order (retained: they
// stay the block's subnodes too), each parenthesised run of tokens
// gathered into one group. The first parenthesised group is the block's
// attribute list; later ones are plain groups (a class's category).
class KOS_Node_Variant_A : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Node_Variant_A)
  KOS_Node *KOS_attribute_block = nullptr;  // in the subnodes; nil without a list
  uint32_t KOS_group_count = 0;             // parenthesised groups, the list included

  KOS_Node_Variant_A *KOS_init_with_context(KOM_Context_State *context) override;
  // Takes the next node of the head. A "(" token opens a group that takes
  // the tokens up to its matching ")": the first group is an attribute
  // list (KOS_Block_Attributes), later ones plain groups
  // (KOS_Parenthesis_Block). A list node made already (no token) is the
  // first group itself.
  void KOS_take_head_node(KOS_Node *node);
  KOS_Node *get_KOS_attribute_block() const { return KOS_attribute_block; }
  // The parenthesised group of that position (0 is the attribute list);
  // nil past the last.
  KOS_Node *KOS_group_at_index(uint32_t index);
  uint32_t get_KOS_group_count() const { return KOS_group_count; }
  // The head is read by its block; it takes no part in the passes.
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }

 private:
  KOS_Expression *open_group_ = nullptr;  // the group taking tokens; in the subnodes
  uint32_t open_depth_ = 0;
};

// The member list of "struct" and "union": its type-root declarations
// give the composite type its components.
class KOS_Struct_Body : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Struct_Body)
  KOS_Struct_Body *KOS_init_with_context(KOM_Context_State *context) override;
  // The declared symbols of every type-root declaration of the content,
  // in order, become the type's components.
  void KOS_add_members_to(RTK_Type_Composite *type);
};

class KOS_Union_Body : public KOS_Struct_Body {
  ZQ_DECLARE_CLASS(KOS_Union_Body)
  KOS_Union_Body *KOS_init_with_context(KOM_Context_State *context) override;
};

// The members of a structure or union body (a struct or union body class,
// or a plain member block the builder made) added to the type.
void KOS_add_members_of_body_to(KOS_Node_Protocol *body, RTK_Type_Composite *type);

extern "C" {
void KOS_parenthesis_block_class_setup(uint32_t mode);
void KOS_node_variant_a_class_setup(uint32_t mode);
void KOS_block_type_class_setup(uint32_t mode);
void KOS_struct_body_class_setup(uint32_t mode);
void KOS_union_body_class_setup(uint32_t mode);
void KOS_argument_list_class_setup(uint32_t mode);
void KOS_parameter_list_class_setup(uint32_t mode);
void KOS_subscript_block_class_setup(uint32_t mode);
}
