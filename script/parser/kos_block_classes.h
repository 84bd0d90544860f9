// The blocks block selection makes for parentheses and brackets after a
// name: the argument list of a call (its content split at commas into
// expressions), the parameter list of a definition (split into
// declaration statements) and the subscript of an array element.
#pragma once

#include "script/parser/kos_expression.h"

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

extern "C" {
void KOS_argument_list_class_setup(uint32_t mode);
void KOS_parameter_list_class_setup(uint32_t mode);
void KOS_subscript_block_class_setup(uint32_t mode);
}
