// Variables of the "@@" layer: the declaration statement that declares
// variables and synthesizes their accessor methods, and the "@@variables
// (attributes) declarations @@end" block that holds such statements for a
// class (or, at the top level, the built-in global class).
//
// The accessors are program text ("@@method(type=getter, ...) ...")
// parsed like any other text under the current class; the block keeps the
// parsed nodes and writes their prototypes, definitions and interface.
#pragma once

#include "script/parser/kos_declaration.h"

class KOS_Attribute_Block;

class KOS_Accessor_Synthesizer : public KOS_Type_Root_Declaration {
  ZQ_DECLARE_CLASS(KOS_Accessor_Synthesizer)

  KOS_Accessor_Synthesizer *KOS_init_with_context(KOM_Context_State *context) override;
  // Its names are declarations of the scope they were declared in (made
  // sure of here, once the declarators are declared).
  uint8_t KOS_register_declaration() override;
  // Gives each declared variable that has no storage yet (a structure
  // member's) its place in the scope's frame, packed after what the frame
  // holds; NO, with a report, when the scope is no directive block or the
  // frame is full.
  uint8_t KOS_lay_out_in(KOS_Node_Protocol *scope);
  // Drops the statement's references to its declared types that are not
  // base types (the context's type database owns them and releases them).
  void KOS_release_declared_types();
  // Accessors of each declared variable for the block: access 0 none, 1
  // the getter, any other the getter and the setter.
  void KOS_synthesize_class_accessors_access(KOS_Node_Protocol *block, int32_t access);
  void KOS_synthesize_instance_accessors_access(KOS_Node_Protocol *block, int32_t access);
  // The plain declaration text ("int a, b;").
  void KOS_write_variable_declaration(KOF_String *output);
  // The header ("extern " at file level; nothing for a static or private
  // declaration), source ("static " for a private file-level one) and HTML.
  void KOS_write_objc_header_text(KOF_String *output);
  // The Objective-C header translation is this node's source text.
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  // The rows of the variables' table, row number n.
  void KOS_write_variable_rows_to(int32_t row, KOF_String *output);

 private:
  void synthesize(KOS_Node_Protocol *block, int32_t access, bool class_scope);
  int32_t inherited_access();
  bool at_file_level();
};

// The accessor texts the synthesis parses (for the writers and tests); plain
// functions, not operations: they take more arguments than a name can spell.
void KOS_synthesized_getter_text(KOF_String *output, bool class_scope, bool setter_too, KOF_String *type,
                                 KOF_String *name, KOF_String *class_name, bool pointer);
void KOS_synthesized_setter_text(KOF_String *output, bool class_scope, KOF_String *type, KOF_String *name,
                                 KOF_String *class_name, bool pointer);

class KOS_Variables_Block : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Variables_Block)

  KOF_Object_Array *accessors = nullptr;          // owned, not retaining (the nodes are owned below)
  KOF_Object_Array *KOS_accessor_nodes = nullptr;     // owned, retaining: the parsed accessor texts
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; nil without a list

  KOS_Variables_Block *KOS_init_with_context(KOM_Context_State *context) override;
  KOS_Node_Protocol *KOS_decoded_attribute_list() override;
  static KOS_Variables_Block *KOS_new_block_under(KOS_Node_Protocol *parent);
  // The builder's passes: the head is the attribute list alone; at the
  // close the block declares itself (with its class, then the accessors).
  uint8_t KOS_head_wants_token(KOS_Node *token) override;
  void KOS_head_complete() override;
  void KOS_block_closed() override;
  uint8_t KOS_is_scope() override { return 0; }
  uint8_t KOS_declare();
  void KOS_add_accessor(KOS_Node_Protocol *node);
  // The getter's method declaration whose selector is the name; nil.
  KOS_Node_Protocol *KOS_variable_named(KOF_String *name) override;

  void KOS_write_instance_variable_section(KOF_String *output);
  void KOS_write_accessor_prototypes(KOF_String *output);
  void KOS_write_accessor_definitions(KOF_String *output);
  void KOS_write_accessor_interface(KOF_String *output);
  void KOS_write_variable_statements(KOF_String *output);
  void KOS_write_variable_table(KOF_String *output);
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *) {}
  // Nothing in the Objective-C header (its section comes with its class).
  void KOS_write_source_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;

  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  KOF_Object_Array *get_KOS_accessors() const { return accessors; }
  // The list's access (2 without a list) and scope.
  int32_t KOS_block_access() const;
  bool KOS_is_class_scope() const;

 protected:
  ~KOS_Variables_Block() override;
};

extern "C" {
void KOS_accessor_synthesizer_class_setup(uint32_t mode);
void KOS_variables_block_class_setup(uint32_t mode);
}
