// The translator's small forms and the statement that carries them:
//
// - "@@constant (kind = value)" (KOS_Literal_Translation): one literal of
//   seven kinds written as the Objective-C expression it stands for (a
//   class looked up by name, a string segment, a selector, a key record);
// - "@@refer (class = Name)" (KOS_Class_Forward_Declaration): makes Name
//   usable as a type name from here on and writes an "@class" line;
// - KOS_Translation_Statement: the statement that starts with "@@line",
//   "@@tag", "@@attributes" or "@@constant"; its outputs are its form's.
//
// None of them does anything when a script runs.
#pragma once

#include "script/parser/kos_form.h"

class KOS_Attribute_Block;
class KOF_String_List;

// Literal kinds of "@@constant", by their index in the kind table.
enum KOS_Literal_Kind : int32_t {
  KOS_LITERAL_NONE = -1,
  KOS_LITERAL_CLASS = 0,
  KOS_LITERAL_CLASS_ENTRY = 1,
  KOS_LITERAL_CLASS_NAME = 2,
  KOS_LITERAL_KEY = 3,
  KOS_LITERAL_METHOD = 4,
  KOS_LITERAL_METHOD_NAME = 5,
  KOS_LITERAL_STRING = 6,
  KOS_LITERAL_KIND_COUNT = 7,
};

constexpr uint32_t KOS_FORM_FORWARD_DECLARATION = 16;

class KOS_Literal_Translation : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Literal_Translation)

  int32_t literal_kind = KOS_LITERAL_NONE;
  KOS_Node_Protocol *argument = nullptr;  // in the attribute list
  ZQ_Selector selector = nullptr;         // kind "method"
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; the list as decoded

  KOS_Literal_Translation *KOS_init_with_context(KOM_Context_State *context) override;
  // The builder's step once the form holds its word and list.
  uint8_t KOS_finish_form() override { return KOS_finish_parse(); }
  // Decodes the list, finds the kind and its argument, sets the type
  // (kinds key, method and string: the pointer type) and, for a method,
  // the selector. A value kind whose argument is no string constant is
  // reported (severity 3) and writes nothing.
  uint8_t KOS_finish_parse();
  void KOS_determine_literal_kind();
  uint8_t KOS_declare() { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Header: nothing. Source: the literal's expression.
  void KOS_write_source_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *) {}

  int32_t get_KOS_literal_kind() const { return literal_kind; }
  KOS_Node_Protocol *get_KOS_argument() const { return argument; }
  ZQ_Selector get_KOS_selector() const { return selector; }
  // The kind word of a kind index; nil outside the table.
  static const char *KOS_literal_kind_word(int32_t kind);

 protected:
  ~KOS_Literal_Translation() override;

 private:
  // The argument's string value, nil when it is no string constant.
  KOF_String *value_string();
};

class KOS_Class_Forward_Declaration : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Class_Forward_Declaration)

  KOS_Attribute_Block *attribute_block = nullptr;  // retained; nil without a list

  KOS_Class_Forward_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override { return KOS_finish_parse(); }
  // Decodes the list and makes the "class" value a class type name.
  uint8_t KOS_finish_parse();
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // "@class " and the class name: into the header when the enclosing
  // block is not private, into the source when it is not public; never
  // when the list itself is private.
  void KOS_write_objc_header_text(KOF_String *output);
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_objc_source_text(KOF_String *output);
  void KOS_write_implementation_text(KOF_String *output) override { KOS_write_objc_source_text(output); }
  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }

 protected:
  ~KOS_Class_Forward_Declaration() override;

 private:
  KOS_Node *class_value();
  int32_t enclosing_access();
};

class KOS_Translation_Statement : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Translation_Statement)

  KOS_Translation_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  // The form (the first subnode, or the second after a blank) writes the
  // output; nothing else is written. A statement that holds only a blank
  // reports "Translation statement without primary node".
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  KOS_Node *KOS_primary_node(ZQ_Selector selector);
};

// "@@function ... { ... }": a plain C function written into the
// translation (its declaration into the header unless it is static). The
// argument and name operations and the header and intro writers are the
// ones method translations use.
class KOS_Function_Definition : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Function_Definition)

  uint32_t access = 2;                        // 0 for a static definition
  KOF_String_List *argument_names = nullptr;  // owned
  KOF_String_List *argument_types = nullptr;  // owned, parallel to the names
  KOF_Object_Array *declarations = nullptr;   // owned, not retaining
  KOF_String *function_name = nullptr;        // owned

  KOS_Function_Definition *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override { return KOS_finish_parse(); }
  // Notes "static" after the word and the declarations the header makes.
  uint8_t KOS_finish_parse();
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  // A definition has no effect where it stands.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  KOS_Node_Protocol *get_KOS_first_declared_type() { return this; }
  // The type under construction becomes a function type: special type 1
  // and "()" after its pattern.
  RTK_Type *KOS_build_declared_type(RTK_Type *type);
  uint32_t get_KOS_access() const { return access; }
  void set_KOS_access(uint32_t value) { access = value; }
  // Files each declaration with the scope (binding its symbol); one
  // without a symbol is reported and skipped.
  void KOS_register_declarations_in(KOS_Node_Protocol *scope);
  void KOS_unregister_declarations_from(KOS_Node_Protocol *scope);

  void KOS_add_argument_named_type(KOF_String *name, KOF_String *type);
  // Appends "<current class>_" and the text to the function name.
  void KOS_append_function_name(KOF_String *text);
  // "static void <name>(ZQRTInstance mySelf, ...)" and a line feed.
  void KOS_write_function_header(KOF_String *output);
  // The argument unpacking, trace call and instance-value set-up that
  // open a translated method body.
  void KOS_write_standard_intro(KOF_String *output);
  void KOS_write_html_index_entry(KOF_String *) {}

  // Header (nothing for a static definition) and source: the definition's
  // elements after the word; HTML: nothing.
  void KOS_write_objc_header_text(KOF_String *output);
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *) override {}

  KOF_String_List *get_KOS_argument_names() const { return argument_names; }
  KOF_String_List *get_KOS_argument_types() const { return argument_types; }
  KOF_Object_Array *get_KOS_declarations() const { return declarations; }
  KOF_String *get_KOS_function_name() const { return function_name; }

 protected:
  ~KOS_Function_Definition() override;

 private:
  void write_elements(KOF_String *output, void (KOS_Node::*writer)(KOF_String *), ZQ_Selector selector);
  KOF_String *current_class_name();
};

extern "C" {
void KOS_function_definition_class_setup(uint32_t mode);
void KOS_literal_translation_class_setup(uint32_t mode);
void KOS_class_forward_declaration_class_setup(uint32_t mode);
void KOS_translation_statement_class_setup(uint32_t mode);
}
