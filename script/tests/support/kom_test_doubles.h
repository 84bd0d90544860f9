// Doubles of the node and session classes above the core: just enough
// behaviour for the script context, the type system and the fault lists
// to be tested on their own.
#pragma once

#include "script/core/kos_node_protocol.h"
#include "script/core/rtk_register.h"

#include <string>

// A token: text, type and context; its normal form is its text.
class Token_Double : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(Token_Double)

  KOM_Context_State *context = nullptr;
  KOF_String *text = nullptr;
  RTK_Type *type = nullptr;
  RTK_Type *defined_type = nullptr;

  static Token_Double *make(KOM_Context_State *context, const std::string &text,
                            RTK_Type *type = nullptr);

  KOM_Context_State *get_KOS_context() override { return context; }
  KOF_String *KOS_normal_form_string() override { return text; }
  uint32_t get_KOS_node_class() override { return 1; }
  KOF_String *get_KOS_token_text() override { return text; }
  KOF_String *get_KOS_token_symbol() override { return text; }
  KOF_String *get_KOS_token_string() override { return text; }
  RTK_Type *get_KOS_type() override { return type; }
  void set_KOS_type(RTK_Type *t) override { type = t; }
  RTK_Type *get_KOS_defined_type() override { return defined_type; }

 protected:
  ~Token_Double() override;
};

// A class declaration: its class-name and superclass-name tokens.
class Declaration_Double : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(Declaration_Double)

  KOM_Context_State *context = nullptr;
  Token_Double *name = nullptr;        // owned
  Token_Double *superclass = nullptr;  // owned
  KOS_Node_Protocol *superclass_declaration = nullptr;
  int removed_declarations = 0;

  static Declaration_Double *make(KOM_Context_State *context, const std::string &name,
                                  const std::string &superclass = "");

  KOM_Context_State *get_KOS_context() override { return context; }
  KOS_Node_Protocol *get_KOS_class_name_token() override { return name; }
  KOS_Node_Protocol *get_KOS_superclass_name_token() override { return superclass; }
  void set_KOS_superclass_declaration(KOS_Node_Protocol *d) override { superclass_declaration = d; }
  void KOS_remove_declarations() override { ++removed_declarations; }
  KOF_String *KOS_normal_form_string() override;

 protected:
  ~Declaration_Double() override;
};

// An expression builder and root: parsing records the text and, when it
// succeeds, adds a declaration subnode; evaluating writes a set register.
class Expression_Double : public KOS_Node_Protocol {
  ZQ_DECLARE_CLASS(Expression_Double)

  KOM_Context_State *context = nullptr;
  KOS_Node_Protocol *parent = nullptr;
  KOF_Object_Array *subnodes = nullptr;  // owned; its elements are released with it

  // What every double does: the class-wide script of the test.
  static uint8_t parse_answer;
  static uint8_t execute_answer;
  static RTK_Register execute_value;
  static std::string last_parsed;
  static int executions;
  static int live;

  Expression_Double *KOS_init_with_context(KOM_Context_State *c) override;
  Expression_Double *KOS_init_with_parent(KOS_Node_Protocol *p) override;
  KOM_Context_State *get_KOS_context() override { return context; }
  void KOS_add_subnode(KOS_Node_Protocol *node) override;
  KOF_Object_Array *get_KOS_subnodes() override { return subnodes; }
  uint8_t KOS_parse_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  ZQ_Root *KOS_find_declaration(KOF_String *name) override;
  static void reset_script();

 protected:
  ~Expression_Double() override;
};

// A string made from UTF-8 text (the caller's reference).
KOF_String *zq_string(const std::string &text);
