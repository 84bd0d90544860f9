// The operators that do not simply compute a value from their operands:
// increments and decrements (stored back into their operand, wrapping in
// the operand's own code), address-of and indirection, the selections "."
// and "->", sizeof, the cast, the comma and the associate "=" of attribute
// lists. Address-of, indirection, the selections and the cast resolve for
// the translator but refuse under protective security; their evaluation
// reports "Not implemented".
#pragma once

#include "script/parser/kos_operation.h"

class KOS_Common_Identifier;

// ++ and --, prefix and postfix.
class KOS_Step_Operation : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_Step_Operation)
  KOS_Step_Operation *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Stores go on to the operand.
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  virtual uint8_t KOS_is_increment() { return 1; }

 private:
  // A step of an int variable, decided when the type resolves: done in
  // place in the variable's storage.
  KOS_Common_Identifier *int_variable_ = nullptr;  // the operand, not owned
  bool int_postfix_ = false, int_up_ = false;
  // The general step through the registers (pointer_step: a pointer's
  // step in pointer mode).
  uint8_t step_through_registers(XBI_Context *thread, bool pointer_mode, uint32_t pointer_step);
};

class KOS_OP_Post_Increment : public KOS_Step_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Post_Increment)
  uint8_t KOS_is_postfix() override { return 1; }
  KOF_C_String KOS_operation_name() override { return {"Post Increment", 14}; }
  KOF_C_String KOS_operation_symbol() override { return {"++", 2}; }
};
class KOS_OP_Post_Decrement : public KOS_Step_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Post_Decrement)
  uint8_t KOS_steps_pointer = 0;
  uint32_t KOS_pointer_step = 0;
  uint8_t KOS_is_postfix() override { return 1; }
  uint8_t KOS_is_increment() override { return 0; }
  KOF_C_String KOS_operation_name() override { return {"Post Decrement", 14}; }
  KOF_C_String KOS_operation_symbol() override { return {"--", 2}; }
  uint8_t get_KOS_steps_pointer() const { return KOS_steps_pointer; }
  void set_KOS_steps_pointer(uint8_t value) { KOS_steps_pointer = value; }
  uint32_t get_KOS_pointer_step() const { return KOS_pointer_step; }
  void set_KOS_pointer_step(uint32_t value) { KOS_pointer_step = value; }
};
class KOS_OP_Pre_Increment : public KOS_Step_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Pre_Increment)
  KOF_C_String KOS_operation_name() override { return {"Pre Increment", 13}; }
  KOF_C_String KOS_operation_symbol() override { return {"++", 2}; }
};
class KOS_OP_Pre_Decrement : public KOS_Step_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Pre_Decrement)
  uint8_t KOS_is_increment() override { return 0; }
  KOF_C_String KOS_operation_name() override { return {"Pre Decrement", 13}; }
  KOF_C_String KOS_operation_symbol() override { return {"--", 2}; }
};

// Operations refused under protective security; evaluating them reports
// "Not implemented" and fails.
class KOS_Unevaluated_Unary_Operation : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_Unevaluated_Unary_Operation)
  // A composition the node made for its own type (the pointer type of "&",
  // the pointed-to type of "*" over more than two mappings); retained.
  RTK_Type *KOS_made_type = nullptr;

  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The protective-security refusal; nil for none.
  virtual const char *KOS_protective_refusal() { return nullptr; }
 protected:
  ~KOS_Unevaluated_Unary_Operation() override;
  bool KOS_refused();
  // Takes the type as the node's own, retained until the node goes.
  void KOS_keep_type(RTK_Type *type);
};

class KOS_OP_Address_Of : public KOS_Unevaluated_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Address_Of)
  uint8_t KOS_resolve_type() override;
  const char *KOS_protective_refusal() override { return "Indirections not allowed during protective security"; }
  KOF_C_String KOS_operation_name() override { return {"Address Of", 10}; }
  KOF_C_String KOS_operation_symbol() override { return {"&", 1}; }
};
class KOS_OP_Indirection : public KOS_Unevaluated_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Indirection)
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  const char *KOS_protective_refusal() override { return "Indirection not allowed during protective security"; }
  KOF_C_String KOS_operation_name() override { return {"Indirection", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"*", 1}; }
};
class KOS_OP_Type_Conversion : public KOS_Unevaluated_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Type_Conversion)
  uint8_t KOS_resolve_type() override;
  const char *KOS_protective_refusal() override { return "Type convert not allowed during protective security"; }
  KOF_C_String KOS_operation_name() override { return {"Type Conversion", 15}; }
  KOF_C_String KOS_operation_symbol() override { return {"(type)", 6}; }
};

// sizeof: unsigned, the operand's byte size; the operand is not evaluated.
class KOS_OP_Size_Of : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Size_Of)
  uint32_t KOS_size_value = 0;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Word-like before, nothing after ("sizeof x").
  uint32_t get_KOS_leading_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_trailing_spacing() override { return KOS_SPACING_NONE; }
  uint32_t get_KOS_size_value() const { return KOS_size_value; }
  void set_KOS_size_value(uint32_t value) { KOS_size_value = value; }
  KOF_C_String KOS_operation_name() override { return {"Size Of", 7}; }
  KOF_C_String KOS_operation_symbol() override { return {"sizeof()", 8}; }
};

// "." and "->": the component's type; not evaluated.
class KOS_Select_Operation : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_Select_Operation)
  // The pointed-to type of "->" when the node made it; retained.
  RTK_Type *KOS_made_type = nullptr;

  // No blanks around the operator in the translation texts.
  KOS_Select_Operation *KOS_init_with_context(KOM_Context_State *context) override;

  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  virtual uint8_t KOS_is_indirect() { return 0; }
 protected:
  ~KOS_Select_Operation() override;
};
class KOS_OP_Direct_Select : public KOS_Select_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Direct_Select)
  KOF_C_String KOS_operation_name() override { return {"Direct Select", 13}; }
  KOF_C_String KOS_operation_symbol() override { return {".", 1}; }
};
class KOS_OP_Indirect_Select : public KOS_Select_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Indirect_Select)
  uint8_t KOS_is_indirect() override { return 1; }
  KOF_C_String KOS_operation_name() override { return {"Indirect Select", 15}; }
  KOF_C_String KOS_operation_symbol() override { return {"->", 2}; }
};

// "a, b": both in order; b's type and value.
class KOS_OP_Evaluate : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Evaluate)
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  KOF_C_String KOS_operation_name() override { return {"Sequential Evaluation", 21}; }
  KOF_C_String KOS_operation_symbol() override { return {",", 1}; }
};

// "keyword = value" of an attribute list.
class KOS_OP_Associate : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Associate)
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOF_C_String KOS_operation_name() override { return {"Associate", 9}; }
  KOF_C_String KOS_operation_symbol() override { return {"=", 1}; }
};

extern "C" void KOS_operator_misc_class_setup(uint32_t mode);
