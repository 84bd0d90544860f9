// The operators that answer truth values and the whole-number operators:
// orderings and equalities (an int 1 or 0, comparing in the common type:
// unsigned slots unsigned, floating slots as IEEE 754), the short-circuit
// && and ||, the logical not, the bitwise and, or, exclusive or and
// complement, and the shifts (the count taken modulo the slot's width,
// right shifts arithmetic for signed slots and logical for unsigned ones).
// Whole-number operators refuse other operands at resolution; the node then
// fails with code 19 when evaluated.
#pragma once

#include "script/parser/kos_operation.h"

// The relations of the orderings and equalities, numbered as the
// comparison tables, the typed operations and the typed programs use them.
enum KOS_Relation : uint8_t {
  KOS_RELATION_LESS = 0,
  KOS_RELATION_GREATER = 1,
  KOS_RELATION_LESS_EQUAL = 2,
  KOS_RELATION_GREATER_EQUAL = 3,
  KOS_RELATION_EQUAL = 4,
  KOS_RELATION_NOT_EQUAL = 5,
};
constexpr uint8_t KOS_RELATION_COUNT = 6;

// Whether the relation holds between x and y; a NaN is unequal to
// everything.
template <class T>
constexpr bool KOS_relation_holds(KOS_Relation relation, T x, T y) {
  switch (relation) {
    case KOS_RELATION_LESS: return x < y;
    case KOS_RELATION_GREATER: return x > y;
    case KOS_RELATION_LESS_EQUAL: return x <= y;
    case KOS_RELATION_GREATER_EQUAL: return x >= y;
    case KOS_RELATION_EQUAL: return x == y;
    default: return x != y;
  }
}

// Orderings and equalities: the node's type is int whether or not the pair
// has a result function.
class KOS_Comparison_Operation : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_Comparison_Operation)
  uint8_t KOS_resolve_type() override;

 protected:
  RTK_Type *KOS_result_type_for(int32_t) override;
  // The relation this operator tests.
  virtual KOS_Relation KOS_relation() { return KOS_RELATION_LESS; }
  KOS_Binary_Result_Function KOS_result_function_for(int32_t common_u_type) override;
};

class KOS_OP_Less_Than : public KOS_Comparison_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Less_Than)
  KOF_C_String KOS_operation_name() override { return {"Less Than", 9}; }
  KOF_C_String KOS_operation_symbol() override { return {"<", 1}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_LESS; }
};
class KOS_OP_Greater_Than : public KOS_Comparison_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Greater_Than)
  KOF_C_String KOS_operation_name() override { return {"Greater Than", 12}; }
  KOF_C_String KOS_operation_symbol() override { return {">", 1}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_GREATER; }
};
class KOS_OP_Less_Than_Equal_To : public KOS_Comparison_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Less_Than_Equal_To)
  KOF_C_String KOS_operation_name() override { return {"Less Than Or Equal To", 21}; }
  KOF_C_String KOS_operation_symbol() override { return {"<=", 2}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_LESS_EQUAL; }
};
class KOS_OP_Greater_Than_Equal_To : public KOS_Comparison_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Greater_Than_Equal_To)
  KOF_C_String KOS_operation_name() override { return {"Greater Than Or Equal To", 24}; }
  KOF_C_String KOS_operation_symbol() override { return {">=", 2}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_GREATER_EQUAL; }
};

// == and !=: two structures of one type compare by subclass (the
// interpreter reports "Not implemented"; the translator writes the
// component-wise expansion).
class KOS_Equality_Operation : public KOS_Comparison_Operation {
  ZQ_DECLARE_CLASS(KOS_Equality_Operation)
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_evaluate_by_subclass_with_thread(XBI_Context *thread) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  // The expansion of a nested structure component.
  void KOS_write_struct_comparison_with_component_type_into(KOF_String *left_prefix, KOF_String *right_prefix,
                                                            RTK_Type *type, KOF_String *output);
  // The form the system sends it in: the component as well as its type
  // (the type names the component's members; the component itself is not
  // read).
  void sent_write_struct_comparison(KOF_String *left_prefix, KOF_String *right_prefix, ZQ_Root *,
                                    RTK_Type *type, KOF_String *output) {
    KOS_write_struct_comparison_with_component_type_into(left_prefix, right_prefix, type, output);
  }
};
class KOS_OP_Equals_To : public KOS_Equality_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Equals_To)
  KOF_C_String KOS_operation_name() override { return {"Equals To", 9}; }
  KOF_C_String KOS_operation_symbol() override { return {"==", 2}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_EQUAL; }
};
class KOS_OP_Not_Equal_To : public KOS_Equality_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Not_Equal_To)
  KOF_C_String KOS_operation_name() override { return {"Not Equal To", 12}; }
  KOF_C_String KOS_operation_symbol() override { return {"!=", 2}; }
 protected:
  KOS_Relation KOS_relation() override { return KOS_RELATION_NOT_EQUAL; }
};

// && and ||: short-circuit, an int 1 or 0.
class KOS_Logical_Operation : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_Logical_Operation)
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Whether a true left operand decides (||) rather than a false one (&&).
  virtual uint8_t KOS_is_or() { return 0; }
};
class KOS_OP_Logical_And : public KOS_Logical_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Logical_And)
  KOF_C_String KOS_operation_name() override { return {"Logical And", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"&&", 2}; }
};
class KOS_OP_Logical_Or : public KOS_Logical_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Logical_Or)
  uint8_t KOS_is_or() override { return 1; }
  KOF_C_String KOS_operation_name() override { return {"Logical Or", 10}; }
  KOF_C_String KOS_operation_symbol() override { return {"||", 2}; }
};

class KOS_OP_Logical_Not : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Logical_Not)
  KOF_C_String KOS_operation_name() override { return {"Logical Not", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"!", 1}; }
 protected:
  KOS_Unary_Result_Function KOS_result_function_for(uint32_t code) override;
};

// The "!" function for an operand code (nil: none), as `KOS_OP_Logical_Not`
// resolves it.
KOS_Unary_Result_Function KOS_logical_not_result_function(uint32_t code);

// &, |, ^, <<, >>: whole numbers only.
class KOS_Whole_Number_Operation : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_Whole_Number_Operation)
  uint8_t KOS_resolve_type() override;
  // 0 &, 1 |, 2 ^, 3 <<, 4 >>.
  virtual uint32_t KOS_bit_operation() { return 0; }
};
class KOS_OP_Bitwise_And : public KOS_Whole_Number_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Bitwise_And)
  uint32_t KOS_bit_operation() override { return 0; }
  KOF_C_String KOS_operation_name() override { return {"Bitwise And", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"&", 1}; }
};
class KOS_OP_Bitwise_Or : public KOS_Whole_Number_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Bitwise_Or)
  uint32_t KOS_bit_operation() override { return 1; }
  KOF_C_String KOS_operation_name() override { return {"Bitwise Or", 10}; }
  KOF_C_String KOS_operation_symbol() override { return {"|", 1}; }
};
class KOS_OP_Bitwise_Xor : public KOS_Whole_Number_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Bitwise_Xor)
  uint32_t KOS_bit_operation() override { return 2; }
  KOF_C_String KOS_operation_name() override { return {"Bitwise XOr", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"^", 1}; }
};
class KOS_OP_Shift_Left : public KOS_Whole_Number_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Shift_Left)
  uint32_t KOS_bit_operation() override { return 3; }
  KOF_C_String KOS_operation_name() override { return {"Shift Left", 10}; }
  KOF_C_String KOS_operation_symbol() override { return {"<<", 2}; }
};
class KOS_OP_Shift_Right : public KOS_Whole_Number_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Shift_Right)
  uint32_t KOS_bit_operation() override { return 4; }
  KOF_C_String KOS_operation_name() override { return {"Shift Right", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {">>", 2}; }
};

class KOS_OP_Bitwise_Not : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Bitwise_Not)
  KOF_C_String KOS_operation_name() override { return {"Bitwise Not", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"~", 1}; }
 protected:
  KOS_Unary_Result_Function KOS_result_function_for(uint32_t code) override;
};

// The relation of an ordering's or equality's result function of int or
// double operands, with that operand code; NO for any other function.
bool KOS_comparison_relation_of(KOS_Binary_Result_Function function, KOS_Relation *relation,
                                uint32_t *operand_code);

extern "C" void KOS_comparison_class_setup(uint32_t mode);
