// A single declaration: "int count", "double *values", "int *" (a
// parameter of a method or function; no comma list). The statement splits
// its nodes into a root (the type words, any order) and an element (the
// "*"s and the name) and declares the one symbol; a declaration with no
// name keeps the composed type as its defined type.
//
//   KOS_Declaration_Statement    the statement: [root, element]
//     KOS_Declaration_Root       the type words
//     KOS_Declaration_Element    the declarator; owns its composed type
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Common_Identifier;
class KOS_Directive_Block;
class RTK_Type_Composition;

// What the declaration roots share (this one and the storage root of a
// type-root declaration). The type of the root's significant words: the
// storage-class words ("static", "extern", "auto", "register", "typedef")
// left aside, the type words in any order. A root that is empty, only
// filler or spells no type is reported (as `KOS_root_type` of the root)
// and answers RTK_type_unknown. With `promote_deferred`, a word still
// waiting to be resolved as a type name is first taken as one.
RTK_Type *KOS_type_of_root_words(KOS_Expression *root, bool promote_deferred);
// 0 when the root's first significant word is "static", else 2.
uint32_t KOS_storage_class_of_root_words(KOS_Expression *root);

class KOS_Declaration_Root : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Declaration_Root)
  KOS_Declaration_Root *KOS_init_with_context(KOM_Context_State *context) override;
  uint32_t get_KOS_trailing_spacing() override { return 2; }
  // The type the words spell; RTK_type_unknown, reported, when they spell none.
  RTK_Type *KOS_root_type() override;
  // The storage class of the declared names: 0 when the first significant
  // word is "static", else 2.
  uint32_t KOS_storage_class();
};

class KOS_Declaration_Element : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Declaration_Element)
  KOS_Common_Identifier *KOS_declared_symbol = nullptr;  // not owned: a subnode
  RTK_Type_Composition *KOS_composed_type = nullptr;     // owned

  KOS_Declaration_Element *KOS_init_with_context(KOM_Context_State *context) override;
  // Declares the name with the base type, under one pointer per "*";
  // answers the symbol, or the composed type when there is no name (nil
  // when there is neither).
  ZQ_Root *KOS_declare_with_type(RTK_Type *type);
  KOS_Common_Identifier *get_KOS_declared_symbol() const { return KOS_declared_symbol; }
  RTK_Type_Composition *get_KOS_composed_type() const { return KOS_composed_type; }

 protected:
  ~KOS_Declaration_Element() override;
};

class KOS_Declaration_Statement : public KOS_Statement {
  ZQ_DECLARE_CLASS(KOS_Declaration_Statement)
  RTK_Type *KOS_defined_type = nullptr;         // the base type, then the symbol's type
  KOS_Common_Identifier *KOS_symbol = nullptr;  // not owned

  KOS_Declaration_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_is_declaration() override { return 1; }
  // Groups the subnodes into root and element and declares the symbol.
  virtual uint8_t KOS_parse_type_root();
  // As a comma element (of a parameter list or a method type block) the
  // nodes are type words and a declarator, no operators: they group into
  // root and element.
  uint8_t KOS_reduce_operators() override { return KOS_parse_type_root(); }
  KOS_Node_Protocol *KOS_symbol_named(KOF_String *name);
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  // The symbol's offset becomes the block's frame size, which grows by the
  // symbol's byte size.
  void KOS_allocate_in_frame(KOS_Directive_Block *block);
  // The HTML line: type name, the name in bold, ";<br>".
  void KOS_write_documentation(KOF_String *output) override;
  RTK_Type *get_KOS_defined_type() override { return KOS_defined_type; }
  void set_KOS_defined_type(RTK_Type *type) { KOS_defined_type = type; }
  KOS_Common_Identifier *get_KOS_symbol() const { return KOS_symbol; }
  void set_KOS_symbol(KOS_Common_Identifier *symbol) { KOS_symbol = symbol; }
};

extern "C" {
void KOS_declaration_root_class_setup(uint32_t mode);
void KOS_declaration_element_class_setup(uint32_t mode);
void KOS_declaration_statement_class_setup(uint32_t mode);
}
