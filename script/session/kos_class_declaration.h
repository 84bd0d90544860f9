// Class declarations: "@@class (attributes) Name : Superclass ... @@end"
// (or a category "@@class () Name (Category) ... @@end"). The declaration
// checks its head, registers the class with the script context, is the
// scope of the names used inside it (its own declarations, then up the
// superclass chain, then outside) and collects the class's variables
// blocks and methods as they declare themselves.
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Attribute_Block;
class KOS_Documentation_Record;
class RTK_Type_Class;

constexpr uint32_t KOS_BLOCK_CLASS = 25;

class KOS_Class_Declaration : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Class_Declaration)

  KOS_Node *name_token = nullptr;        // in the subnodes
  KOS_Node *superclass_token = nullptr;  // in the subnodes
  KOS_Node *KOS_category = nullptr;          // in the subnodes
  KOS_Documentation_Record *class_documentation = nullptr;  // not retained
  KOF_Object_Array *variables_blocks = nullptr;              // owned lists, not retaining
  KOF_Object_Array *run_time_instance_methods = nullptr;
  KOF_Object_Array *compile_time_instance_methods = nullptr;
  KOF_Object_Array *KOS_class_methods = nullptr;
  uint8_t is_implementation = 0;
  uint8_t is_category = 0;
  RTK_Type_Class *class_type = nullptr;  // held by the type database
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; nil without a list
  int32_t KOS_output_position = -1;
  // The current class before this one became current (restored at close).
  KOS_Node_Protocol *KOS_previous_class = nullptr;
  uint8_t KOS_is_current = 0;
  // The index of the first body subnode (after the head).
  uint32_t KOS_body_start = 0;
  // The current block the class was read in (its enclosing attributed
  // block, when there is one).
  KOS_Node_Protocol *KOS_enclosing_block = nullptr;

  KOS_Class_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  // The builder's passes: the head read (checks and registration; the
  // class becomes current), then the close (the previous class returns).
  uint8_t KOS_head_wants_token(KOS_Node *token) override;
  void KOS_head_complete() override;
  void KOS_block_closed() override;
  uint8_t KOS_accepts_method_prototypes() override { return 1; }
  // A method prototype made from a statement's tokens: the first
  // significant token "+", "-", "@@cmethod", "@@imethod" or "@@method" and
  // the last ";". The new declaration (the caller's) under the parent has
  // read the tokens' text; nil when the tokens are no prototype or do not
  // read as one.
  static KOS_Statement *KOS_method_prototype_for_tokens_parent(KOF_Object_Array *tokens, KOS_Node_Protocol *parent);
  // Measures the head text after the directive word: the length of the
  // head, 0 (with a report) when it does not follow the grammar.
  uint32_t KOS_find_attribute_extent(KOF_String *text);
  // Checks the head subnodes; YES when the class was registered.
  uint8_t KOS_parse_head();

  void KOS_add_variables_block(KOS_Node_Protocol *block);
  void KOS_add_instance_method(KOS_Node_Protocol *method);
  void KOS_add_class_method(KOS_Node_Protocol *method);
  // Own declarations, then up the superclass chain (each without its
  // enclosing scope; a cycle is cut), then the enclosing scope.
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  KOS_Node_Protocol *KOS_variable_named(KOF_String *name) override;

  KOS_Node_Protocol *get_KOS_class_name_token() override { return name_token; }
  KOS_Node_Protocol *get_KOS_superclass_name_token() override { return superclass_token; }
  void set_KOS_superclass_declaration(KOS_Node_Protocol *declaration) override;
  KOS_Node_Protocol *get_KOS_superclass_declaration() const { return superclass_declaration; }
  KOF_String *get_KOS_class_name();
  KOF_String *get_KOS_superclass_name();
  KOS_Node *get_KOS_category() const { return KOS_category; }
  KOS_Documentation_Record *get_KOS_class_documentation() const { return class_documentation; }
  void set_KOS_class_documentation(KOS_Documentation_Record *record) { class_documentation = record; }
  uint8_t KOS_is_category() const { return is_category; }
  uint8_t KOS_is_a_category() const { return KOS_is_category(); }
  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  KOS_Node_Protocol *KOS_decoded_attribute_list() override;
  // Access of the class's own list; 0 (private) without a list.
  int32_t get_KOS_access() const;
  KOF_Object_Array *get_KOS_variables_blocks() const { return variables_blocks; }
  KOF_Object_Array *get_KOS_run_time_instance_methods() const { return run_time_instance_methods; }
  KOF_Object_Array *get_KOS_compile_time_instance_methods() const { return compile_time_instance_methods; }
  KOF_Object_Array *get_KOS_class_methods() const { return KOS_class_methods; }
  int32_t get_KOS_output_position() override { return KOS_output_position; }

  // Translator outputs, each with the class as the current class: the
  // interface file; the "@interface" section (instance variables and
  // synthesized accessor prototypes from the class's record, then the
  // body; compile-time declarations and inline definitions after "@end");
  // the "@implementation" section (a private class writes its interface
  // first; compile-time definitions go before it); the HTML class page.
  void KOS_write_interface(KOF_String *output);
  void KOS_write_objc_header(KOF_String *output);
  void KOS_write_objc_source(KOF_String *output);
  void KOS_write_interface_text(KOF_String *output) override { KOS_write_interface(output); }
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header(output); }
  void KOS_write_implementation_text(KOF_String *output) override { KOS_write_objc_source(output); }
  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_trace(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  // The access the source output reads: the list's own, the enclosing
  // attributed block's when the list names none, 0 (private) without a
  // list.
  int32_t KOS_translation_access();
  void set_KOS_output_position(int32_t value) { KOS_output_position = value; }

 protected:
  ~KOS_Class_Declaration() override;

 private:
  KOS_Node_Protocol *own_symbol(KOS_Node_Protocol *node);
  KOS_Documentation_Record *record_at_output(ZQ_Selector selector);
  void write_head(KOF_String *output);
  void write_category_group(KOF_String *output);
  void write_body(KOF_String *output, int kind);
  void write_header_section(KOF_String *output);
};

extern "C" void KOS_class_declaration_class_setup(uint32_t mode);
