// The node protocol as the language core and the script context see it:
// the operations they send to syntax nodes (tokens, containers, operations,
// declarations) without knowing the node classes. The node classes derive
// from it and answer them; this base answers each with the console's
// need-to-overload report and 0, NO or nil, so that a missing answer is
// visible rather than silent.
#pragma once

#include "foundation/core/zq_root.h"

class KOM_Context_State;
class RTK_Type;
class XBI_Context;
class KOS_Storage_Frame;

class KOS_Node_Protocol : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOS_Node_Protocol)

  // Building a tree.
  virtual KOS_Node_Protocol *KOS_init_with_context(KOM_Context_State *context);
  virtual KOS_Node_Protocol *KOS_init_with_parent(KOS_Node_Protocol *parent);
  virtual KOM_Context_State *get_KOS_context();
  // Containers: appends a subnode the container now owns; the subnode array
  // (not retaining: the container releases its own subnodes).
  virtual void KOS_add_subnode(KOS_Node_Protocol *node);
  virtual KOF_Object_Array *get_KOS_subnodes();
  // Forms the subtree from the text, then declares it: YES when both succeed.
  virtual uint8_t KOS_parse_string(KOF_String *text);
  // Evaluates into the interface context's current register: YES on success.
  virtual uint8_t KOS_execute_node_with_thread(XBI_Context *thread);
  virtual ZQ_Root *KOS_find_declaration(KOF_String *name);

  // What a node shows in fault reports. The answered strings stay the
  // node's (the caller neither retains nor releases them).
  virtual KOF_String *KOS_normal_form_string();
  virtual uint32_t get_KOS_node_class();
  virtual KOS_Node_Protocol *KOS_name_node();

  // Tokens: the text as written, the trimmed symbol, the token string used
  // as a name.
  virtual KOF_String *get_KOS_token_text();
  virtual KOF_String *get_KOS_token_symbol();
  virtual KOF_String *get_KOS_token_string();

  // Types.
  virtual RTK_Type *get_KOS_type();
  virtual void set_KOS_type(RTK_Type *type);
  // The node's type by its other name (the same state as get_KOS_type).
  RTK_Type *get_KOS_node_type() { return get_KOS_type(); }
  void set_KOS_node_type(RTK_Type *type) { set_KOS_type(type); }
  virtual RTK_Type *get_KOS_defined_type();
  // A declaration root's base type.
  virtual RTK_Type *KOS_root_type();

  // Operation nodes: the operand (left operand of a binary operation) and
  // the right operand; the operation in words and its operator.
  virtual KOS_Node_Protocol *get_KOS_operand();
  virtual KOS_Node_Protocol *get_KOS_right_operand();
  virtual KOF_C_String KOS_operation_name();
  virtual KOF_C_String KOS_operation_symbol();

  // Class declarations: the class-name and superclass-name tokens, the
  // first registered declaration of the superclass, the declaration list
  // and the look-up of an instance variable.
  virtual KOS_Node_Protocol *get_KOS_class_name_token();
  virtual KOS_Node_Protocol *get_KOS_superclass_name_token();
  virtual void set_KOS_superclass_declaration(KOS_Node_Protocol *declaration);
  virtual void KOS_remove_declarations();
  virtual KOS_Node_Protocol *KOS_variable_named(KOF_String *name);

  // Keyword look-ups of attribute lists.
  virtual uint8_t KOS_choice_for_keyword(KOF_String *keyword);
  virtual KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword);
  // What a decoded attribute list gives: its access (-1 none) and its
  // collection value node (nil none). Nodes that are no such list answer
  // -1 and nil.
  virtual int32_t KOS_decoded_access();
  virtual KOS_Node_Protocol *KOS_decoded_collection();

  // Scopes and symbols: the declared symbol a name node refers to, and the
  // symbol's storage frame and the offset of its value there.
  virtual KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node);
  virtual KOS_Storage_Frame *get_KOS_symbol_storage();
  virtual uint32_t get_KOS_storage_offset();
  // A block: the name of the class declaration that encloses it (what
  // "<C>" stands for in template identifiers); nil when none.
  virtual KOF_String *KOS_template_class_name();
  // A directive block: its declaration mode (2 declaring, 3 after
  // "typedef", 4 method declaration) and declaration phase.
  virtual uint32_t get_KOS_declaration_mode();
  virtual uint32_t get_KOS_declaration_phase();

  // Method prototypes: the selector text, the return type (nil for none)
  // and the argument nodes; an argument's label node and type node.
  virtual KOF_String *KOS_prototype_selector_string();
  virtual RTK_Type *KOS_prototype_return_type();
  virtual KOF_Object_Array *KOS_prototype_arguments();
  virtual KOS_Node_Protocol *KOS_argument_label_node();
  virtual KOS_Node_Protocol *KOS_argument_type_node();
  // An argument's part of a method's HTML signature, and its row (row
  // number, output) in the argument-description table.
  virtual void KOS_write_html_signature_part(KOF_String *output);
  virtual void KOS_write_html_argument_row_into(int32_t row, KOF_String *output);

 protected:
  // Sends the need-to-overload report for `selector` on the shared console.
  void KOS_report_need_to_overload(ZQ_Selector selector) const;
};

// The objects of a script context that are not nodes: execution records,
// the preprocessor, documentation writer and helper, collection paths and
// alias database. Same rule: the base reports need-to-overload.
class KOM_Session_Part : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOM_Session_Part)

  virtual KOM_Session_Part *KOM_init_with_context(KOM_Context_State *context);
  // Documentation writer: drops its collected entries; its class name.
  virtual void KOS_reset_documentation();
  virtual void KOS_append_class_name(KOF_C_String name);
  // Documentation writer: the table-of-contents page into the output.
  virtual void KOS_write_contents_with(KOF_String *output, ZQ_Root *argument);
  // Collection paths: forgets the imports of the last run.
  virtual void KOS_forget_imports();
  // Preprocessor: its own directive block, and the run from the position of
  // the first directive into the output.
  virtual KOS_Node_Protocol *get_KOS_directive_block();
  virtual void KOS_preprocess_into_from(KOF_String *source, KOF_String *output, uint32_t position);
  // Alias database: rewrites the template markers of a text in place.
  virtual void KOS_expand_template_text(KOF_String *text);

 protected:
  void KOS_report_need_to_overload(ZQ_Selector selector) const;
};
