// Declarations: a run of type words (in any order, with storage-class
// words) and comma-separated declarators, each a name with optional "*"
// before it and an optional initialiser ("int a, *b = 0;"). The builder
// hands the declaration its type words, then each declarator's name
// before the declarator is reduced, so that the name is known to the
// initialiser and to every later statement. Variables get storage in their
// scope's frame; typedef names enter the context's type database.
//
//   KOS_Type_Root_Declaration      the statement; registers nothing itself
//     KOS_Storage_Declaration_Root its first subnode: the type words
//     KOS_Typedef_Declaration      "typedef double real;"
//     (KOS_Accessor_Synthesizer)   variables, in the session folder
//   KOS_Struct_Declaration         "struct tag { members }": a composite type
#pragma once

#include "script/parser/kos_form.h"

class KOS_Common_Identifier;
class KOS_Directive_Block;
class RTK_Type_Composition;

enum KOS_Storage_Kind : uint32_t {
  KOS_STORAGE_STATIC = 0,
  KOS_STORAGE_AUTOMATIC = 2,
};

class KOS_Type_Root_Declaration : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Type_Root_Declaration)

  RTK_Type *KOS_base_type = nullptr;         // not owned
  KOF_Object_Array *declared_variables = nullptr;   // owned, not retaining: declared names in order
  KOF_Object_Array *KOS_symbol_types = nullptr;  // owned, not retaining: each name's type
  uint32_t declarator_count = 0;
  uint32_t storage_kind = KOS_STORAGE_AUTOMATIC;
  // The scope the names were declared in (retained, so that the names can
  // leave it when the statement goes); nil for structure members.
  KOS_Directive_Block *KOS_scope = nullptr;

  KOS_Type_Root_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_is_declaration() override { return 1; }
  // The builder's steps: the type words (and storage-class words) are the
  // subnodes added so far, which a storage root takes over (it stands
  // first, before the declarators); the base type and storage class are
  // the root's. Then each declarator's name with its pointer depth, in the
  // scope (nil: members of a structure).
  virtual uint8_t KOS_parse_type_root();
  virtual uint8_t KOS_declare_symbol_depth_scope(KOS_Node *name, uint32_t depth, KOS_Directive_Block *scope);
  // Once the declarators are declared: the names join what the kind of
  // declaration fills (a scope, the type database). The base class
  // reports "Needs to be defined in a subclass.".
  virtual uint8_t KOS_register_declaration();
  // One comma-separated item as a declaration prototype holding the
  // nodes, reduced and finished; nil (the nodes untouched) when the item
  // names no declarator.
  KOS_Expression *KOS_element_for_nodes(KOF_Object_Array *nodes);
  uint8_t KOS_splits_declarators() override { return 1; }
  uint8_t KOS_verify_node() override;
  uint8_t KOS_resolve_type() override { return 1; }
  // Runs the initialisers in order.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The declared name of that text; nil when none.
  KOS_Node_Protocol *KOS_symbol_named(KOF_String *name);
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  KOF_Object_Array *get_KOS_symbols() const { return declared_variables; }
  // Takes the list over (retained; the one before is released).
  void set_KOS_symbols(KOF_Object_Array *symbols) { ZQ_assign_retained(declared_variables, symbols); }
  RTK_Type *get_KOS_base_type() const { return KOS_base_type; }
  RTK_Type *get_KOS_first_declared_type();
  uint32_t get_KOS_storage_class() const { return storage_kind; }
  void set_KOS_storage_class(uint32_t value) { storage_kind = value; }

 protected:
  ~KOS_Type_Root_Declaration() override;
  // The type of a declarator of that pointer depth (the base type at 0).
  RTK_Type *KOS_type_at_depth(uint32_t depth);
};

// The type words at the front of a type-root declaration ("static unsigned
// long" of "static unsigned long a, *b = 1;"). Always a blank after it.
class KOS_Storage_Declaration_Root : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Storage_Declaration_Root)
  KOS_Storage_Declaration_Root *KOS_init_with_context(KOM_Context_State *context) override;
  uint32_t get_KOS_trailing_spacing() override { return KOS_SPACING_ALWAYS; }
  uint8_t KOS_resolve_type() override { return 1; }
  // The type the words spell (a word still waiting to be resolved as a
  // type name is taken as one); RTK_type_unknown, reported, when they
  // spell none.
  RTK_Type *KOS_root_type() override;
  // 0 when the first significant word is "static", else 2.
  uint32_t KOS_storage_class();
};

// One comma-separated item of a type-root declaration ("*b = 1"): its
// declared symbol is the identifier its declarator names.
class KOS_Declaration_Prototype : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Declaration_Prototype)
  KOS_Node_Protocol *KOS_declared_symbol = nullptr;  // in the subnodes
  KOS_Declaration_Prototype *KOS_init_with_context(KOM_Context_State *context) override;
  // Finds the declared symbol; NO when the item declares none.
  uint8_t KOS_finish_node() override;
  KOS_Node_Protocol *get_KOS_declared_symbol() const { return KOS_declared_symbol; }
};

class KOS_Typedef_Declaration : public KOS_Type_Root_Declaration {
  ZQ_DECLARE_CLASS(KOS_Typedef_Declaration)
  // The names are types of the database already (declared one by one).
  uint8_t KOS_register_declaration() override { return 1; }
  // Each name becomes a type of the context's type database: a named copy
  // of the declarator's type.
  uint8_t KOS_declare_symbol_depth_scope(KOS_Node *name, uint32_t depth, KOS_Directive_Block *scope) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
};

// "struct tag { members };": the members' names and types make a packed
// composite type named by the tag, entered in the context's type database.
class KOS_Struct_Declaration : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Struct_Declaration)
  RTK_Type *KOS_defined_type = nullptr;  // held by the type database
  KOS_Node *KOS_tag = nullptr;           // in the prefix
  KOS_Struct_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override;
  uint8_t KOS_is_declaration() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  RTK_Type *get_KOS_defined_type() override { return KOS_defined_type; }
  KOS_Node *get_KOS_tag_node() const { return KOS_tag; }
  void set_KOS_tag_node(KOS_Node *tag) { KOS_tag = tag; }
};

// "union tag { members };": like a structure, a composite type named by the
// tag whose members are the body's declared names.
class KOS_Union_Declaration : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Union_Declaration)
  RTK_Type *KOS_defined_type = nullptr;  // held by the type database
  KOS_Node *KOS_tag = nullptr;           // in the prefix
  KOS_Union_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override;
  uint8_t KOS_is_declaration() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  RTK_Type *get_KOS_defined_type() override { return KOS_defined_type; }
  KOS_Node *get_KOS_tag_node() const { return KOS_tag; }
  void set_KOS_tag_node(KOS_Node *tag) { KOS_tag = tag; }
};

// "enum tag { names };": an enumeration type named by the tag, entered in
// the context's type database. The names inside the braces are not read:
// the enumeration starts and stays empty.
class KOS_Enum_Declaration : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Enum_Declaration)
  RTK_Type *KOS_defined_type = nullptr;  // held by the type database
  KOS_Node *KOS_tag = nullptr;           // in the prefix
  KOS_Enum_Declaration *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_finish_form() override;
  uint8_t KOS_is_declaration() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  RTK_Type *get_KOS_defined_type() override { return KOS_defined_type; }
  KOS_Node *get_KOS_tag_node() const { return KOS_tag; }
  void set_KOS_tag_node(KOS_Node *tag) { KOS_tag = tag; }
};

// "name[...]" as a declarator: the name declares itself as a pointer.
class KOS_Array_Brackets : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Array_Brackets)
  KOS_Array_Brackets *KOS_init_with_context(KOM_Context_State *context) override;
  // Adds a pointer to the composition, lets the name before the brackets
  // declare itself in it, appends "[]" to its pattern; answers the symbol
  // the name answered (nil when none).
  KOS_Node_Protocol *KOS_declare_in_composition(RTK_Type_Composition *composition);
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *node) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }

 private:
  KOS_Node *KOS_name_before_brackets();
};

extern "C" {
void KOS_type_root_declaration_class_setup(uint32_t mode);
void KOS_declaration_prototype_class_setup(uint32_t mode);
void KOS_storage_declaration_root_class_setup(uint32_t mode);
void KOS_typedef_declaration_class_setup(uint32_t mode);
void KOS_struct_declaration_class_setup(uint32_t mode);
void KOS_union_declaration_class_setup(uint32_t mode);
void KOS_enum_declaration_class_setup(uint32_t mode);
void KOS_array_brackets_class_setup(uint32_t mode);
}
