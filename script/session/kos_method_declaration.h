// Method declarations of the "@@" layer: the header of a method ("+",
// "-", "@@cmethod", "@@imethod" or "@@method", an optional attribute list,
// an optional return type in parentheses, then a simple name or argument
// pieces "part: (type) symbol"). The declaration reads the header, settles
// the method's scope, builds its four names and its method type (appended
// to the context's method type database), files itself with its class and
// writes the header into the translator outputs.
//
// Argument pieces are made by class name ("KOS_Method_Argument"); until
// that class is loaded a plain piece node stands in that answers the
// argument protocol (label node, type node) from its own elements.
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Attribute_Block;
class RTK_Type_Method;

// Scopes of a method (the reverse of the attribute list's scope codes).
enum KOS_Method_Scope : int32_t {
  KOS_METHOD_SCOPE_UNKNOWN = 0,
  KOS_METHOD_SCOPE_INSTANCE = 1,
  KOS_METHOD_SCOPE_CLASS = 2,
};

class KOS_Declaration_Statement;

// Block types of the header's groups.
constexpr uint32_t KOS_BLOCK_METHOD_TYPE = 40;

// The parenthesised type of a method header: "(", the type's tokens, ")".
class KOS_Method_Type_Block : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Method_Type_Block)

  uint32_t KOS_block_type = KOS_BLOCK_METHOD_TYPE;
  int32_t KOS_output_position = -1;

  KOS_Method_Type_Block *KOS_init_with_context(KOM_Context_State *context) override;
  static KOS_Method_Type_Block *KOS_new_block_under(KOS_Node_Protocol *parent);
  // Reads a segment of the type's text as flat tokens; the position when
  // it could, else -1.
  int32_t KOS_form_segment_position(KOF_String *text, int32_t position);
  // Groups the tokens between the parentheses into declaration statements
  // (split at commas), once; the first is the type's declaration. Words
  // that name no type yet (a class declared later) stay as written, and
  // the type reads as before. YES when the content holds declarations.
  uint8_t KOS_declare();
  // The first declaration statement between the parentheses; nil before
  // KOS_declare, or when the words name no type.
  KOS_Declaration_Statement *KOS_type_declaration();
  // The type the words between the parentheses name (type words in any
  // order, a type name, trailing "*"); id when nothing is written.
  RTK_Type *get_KOS_declared_type();
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_verify_node() override { return 1; }
  // The type's text as C writes it (the parentheses left out).
  void KOS_write_c_type(KOF_String *output);
  // "(" the type ")" in header / source translation.
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  int32_t get_KOS_output_position() override { return KOS_output_position; }
};

class KOS_Method_Declaration;
void KOS_write_function_header(KOS_Method_Declaration *method, KOF_String *output);

class KOS_Method_Declaration : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Method_Declaration)

  // "static void ", the function name and the C argument list, a line.
  void KOS_write_function_header(KOF_String *output) { ::KOS_write_function_header(this, output); }

  KOS_Attribute_Block *attribute_block = nullptr;  // a subnode
  uint32_t KOS_access = 2;
  RTK_Type *KOS_return_type = nullptr;                 // not owned
  KOF_Object_Array *KOS_arguments = nullptr;           // owned, not retaining
  RTK_Type_Method *method_type = nullptr;          // retained (the database holds one more)
  KOF_String *KOS_selector_name = nullptr;             // owned
  KOF_String *joined_name = nullptr;               // owned
  KOF_String *KOS_function_name = nullptr;             // owned
  KOS_Method_Type_Block *return_type_block = nullptr;  // a subnode
  int32_t KOS_argument_count = 0;
  int32_t KOS_scope = KOS_METHOD_SCOPE_UNKNOWN;
  KOF_String *interface_selector = nullptr;        // owned

  KOS_Method_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  // A declaration under the parent from the header text (its tokens, the
  // attribute list and type groups made as the header reader expects
  // them), reduced and read; nil when the text forms no tokens. The
  // answer of the reading is left in *read (may be nil).
  static KOS_Method_Declaration *KOS_method_declaration_for_text_parent(KOF_String *text, KOS_Node_Protocol *parent,
                                                                       uint8_t *read);
  // Reads the header text: its tokens (the attribute list and the type
  // groups made as the header reader expects them), reduction, reading.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_reads_own_text() override { return 1; }
  // Built by the parser: the method files itself with its class.
  uint8_t KOS_finish_statement() override { return KOS_declare(); }
  // Re-codes ":" to the method separator and "," to the comma separator.
  uint8_t KOS_reduce_operators() override;
  // Reads the header: scope, return type, argument pieces, names, method
  // type. YES when complete; after a fault the context's tolerance.
  uint8_t KOS_finish_parse();
  void KOS_build_method_names();
  // Files the method with the current class by its scope.
  uint8_t KOS_declare();
  // The typed arguments as names of a body scope (each with its place in
  // the body's frame, bound to the scope), and out of it again.
  void KOS_register_declarations_in(KOS_Node_Protocol *scope) override;
  void KOS_unregister_declarations_from(KOS_Node_Protocol *scope) override;

  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  RTK_Type *get_KOS_type() override;

  // The translator outputs: interface file, Objective-C header and source,
  // HTML documentation and its index entry.
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_objc_header_text(KOF_String *output);
  // The Objective-C header translation is this node's source text.
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header_text(output); }
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  void KOS_write_html_index_entry(KOF_String *output);

  // Method prototype protocol (the method type reads it).
  KOF_String *KOS_prototype_selector_string() override { return KOS_selector_name; }
  RTK_Type *KOS_prototype_return_type() override { return KOS_return_type; }
  KOF_Object_Array *KOS_prototype_arguments() override { return KOS_arguments; }

  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  uint32_t get_KOS_access() const { return KOS_access; }
  RTK_Type *get_KOS_return_type() const { return KOS_return_type; }
  KOF_Object_Array *get_KOS_arguments() const { return KOS_arguments; }
  RTK_Type_Method *get_KOS_declared_type() const { return method_type; }
  KOF_String *get_KOS_selector_name() const { return KOS_selector_name; }
  KOF_String *get_KOS_joined_name() const { return joined_name; }
  KOF_String *get_KOS_function_name() const { return KOS_function_name; }
  KOF_String *get_KOS_interface_selector() const { return interface_selector; }
  int32_t get_KOS_scope() const { return KOS_scope; }
  int32_t get_KOS_argument_count() const { return KOS_argument_count; }
  KOS_Method_Type_Block *get_KOS_return_type_block() const { return return_type_block; }

  // The five look-up keys the writers use ("return", "read_only",
  // "maintains_reference", "new_owned_by_caller", "see_also").
  static KOF_String *KOS_method_key(uint32_t index);

 protected:
  ~KOS_Method_Declaration() override;

 private:
  uint8_t give_up();
  int32_t casttime() const;
  KOF_String *class_name_text();
  void write_objc_form(KOF_String *output, bool header);
  void write_c_function_form(KOF_String *output, bool header);
};

// The argument protocol of a piece: its selector part (nil when none),
// symbol and type block (nil when none), read from its elements.
KOS_Node *KOS_method_piece_label(KOS_Node_Protocol *piece);
KOS_Node *KOS_method_piece_symbol(KOS_Node_Protocol *piece);
KOS_Method_Type_Block *KOS_method_piece_type_block(KOS_Node_Protocol *piece);

extern "C" {
void KOS_method_declaration_class_setup(uint32_t mode);
void KOS_method_type_block_class_setup(uint32_t mode);
}
