// Operation nodes: the node an operator span reduces to. An operation
// resolves its type once (converters to the common type and one result
// function from its operator's table) and then evaluates without any type
// test. Until the expression container lands, an operation keeps its own
// subnode list (operands and operator token), which it owns.
#pragma once

#include "script/core/kos_arithmetic.h"
#include "script/core/rtk_conversions.h"
#include "script/parser/kos_node.h"

#include <atomic>
#include <cstdint>

class KOS_Typed_Program;
class KOS_Typed_Program_Builder;

class KOS_Operation : public KOS_Node {
  ZQ_DECLARE_CLASS(KOS_Operation)

  uint32_t KOS_operator_position = 0;
  uint8_t KOS_evaluates_by_subclass = 0;
  KOF_Object_Array *KOS_subnodes = nullptr;  // owned; releases its subnodes

  KOS_Operation *KOS_init_with_context(KOM_Context_State *context) override;
  void KOS_add_subnode(KOS_Node_Protocol *node) override;
  KOF_Object_Array *get_KOS_subnodes() override { return KOS_subnodes; }
  // Resolves every subnode whose type is still deferred.
  uint8_t KOS_resolve_operand_types();
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *) override { return nullptr; }
  KOF_String *KOS_normal_form_string() override;
  // The message that stands for the operator in a message-send
  // translation ("KOF_add_with:"); the bases answer
  // "KOF_needs_binary_operator:".
  virtual KOF_C_String KOS_operation_message_name();
  // The operands and the operator in the output's kind, one blank
  // around a binary operator.
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  // Operations document nothing.
  void KOS_write_documentation(KOF_String *) override {}
  uint32_t get_KOS_operator_position() const { return KOS_operator_position; }
  void set_KOS_operator_position(uint32_t value) { KOS_operator_position = value; }
  uint8_t get_KOS_evaluates_by_subclass() const { return KOS_evaluates_by_subclass; }
  void set_KOS_evaluates_by_subclass(uint8_t value) { KOS_evaluates_by_subclass = value; }

  // A new operation node of the kind's class under the parent (the span's
  // nodes are added by the caller); nil for a span ending in ";".
  static KOS_Operation *KOS_operation_for_nodes_kind_parent(KOF_Object_Array *nodes, uint32_t kind,
                                                            KOS_Node_Protocol *parent);
  // The class made for an operator kind 6 to 51.
  static ZQ_Class *KOS_operation_class_for_kind(uint32_t kind);

 protected:
  ~KOS_Operation() override;
  // The subnode at the operator position (nil when there is none).
  KOS_Node_Protocol *KOS_operator_token();

 private:
  KOF_String *normal_form = nullptr;  // owned cache
  void write_operands(KOF_String *output, void (KOS_Node::*writer)(KOF_String *));
};

class KOS_Binary_Operation : public KOS_Operation {
  ZQ_DECLARE_CLASS(KOS_Binary_Operation)
  friend class KOS_Typed_Program_Builder;

  KOS_Node *KOS_left_operand = nullptr;   // in the subnode list
  KOS_Node *KOS_right_operand = nullptr;
  RTK_Converter KOS_left_converter = nullptr;
  RTK_Converter KOS_right_converter = nullptr;
  KOS_Binary_Result_Function KOS_result_function = nullptr;  // nil: undefined
  uint8_t KOS_space_before_operator = 1;
  uint8_t KOS_space_after_operator = 1;

  KOS_Binary_Operation *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  virtual uint8_t KOS_evaluate_by_subclass_with_thread(XBI_Context *thread);
  KOS_Node_Protocol *get_KOS_operand() override { return KOS_left_operand; }
  KOS_Node_Protocol *get_KOS_right_operand() override { return KOS_right_operand; }
  KOF_C_String KOS_operation_name() override { return {"Generic Binary Operation", 24}; }
  KOF_C_String KOS_operation_symbol() override { return {"binary", 6}; }
  // The left operand's leading and the right operand's trailing spacing.
  uint32_t get_KOS_leading_spacing() override;
  uint32_t get_KOS_trailing_spacing() override;
  // Operands whose types both carry code 20 are written as a send whose
  // value is the left operand: "([a KOF_add_with:b], a)".
  void KOS_write_implementation_text(KOF_String *output) override;

 protected:
  // The first and last subnodes; "Missing operand." when they are one.
  bool KOS_bind_operands();
  // The operator's function for a common u-type (nil: none) and the type
  // of its result.
  virtual KOS_Binary_Result_Function KOS_result_function_for(int32_t common_u_type);
  virtual RTK_Type *KOS_result_type_for(int32_t common_u_type);
  // Reports a code 19 the result function left (the unresolved report by
  // default).
  virtual void KOS_report_failed_result(XBI_Context *thread);

 protected:
  // Numeric constant operands, loaded and converted once at the first
  // evaluation; the evaluation reads them in place of running the node.
  // Plain variables are loaded from their storage in place (the node's
  // own evaluation when the fast load does not apply).
  RTK_Register left_constant_{};
  RTK_Register right_constant_{};
  uint8_t operands_prepared_ = 0;
  uint8_t left_kind_ = 0;  // KOS_OPERAND_NODE, _CONSTANT or _VARIABLE
  uint8_t right_kind_ = 0;
  enum { KOS_OPERAND_NODE, KOS_OPERAND_CONSTANT, KOS_OPERAND_VARIABLE };
  void prepare_constant_operands();
  uint8_t load_operand(uint8_t kind, KOS_Node *operand, RTK_Converter converter, RTK_Register *copy,
                       XBI_Context *thread);

 public:
  // Typed evaluation. An int or double +, -, *, / or % (or an ordering or
  // equality of int or double operands) whose operands are numeric
  // constants, plain int or double variables, calls of the built-in math
  // functions, "-" or "!" of such operands, or such operations (in
  // parentheses too) runs as a typed
  // program (kos_typed_program.h) in machine numbers. What the program cannot compute (an integer division
  // without a result, a variable it cannot read in place) runs the general
  // evaluation, which reports as always. The code is decided with the
  // operands; 0 when the operation is evaluated generally.
  uint8_t typed_code() {
    if (!operands_prepared_) prepare_constant_operands();
    return typed_code_;
  }
  // Whether the typed program it last ran calls the script's own functions.
  bool typed_program_calls_script() const;
  // The typed program kept for the operation (nil before its first typed
  // run): a loop that runs the operation on every pass runs it bound
  // while it is ready (KOS_Typed_Program::ready_in), as the evaluation
  // would after its first pass.
  KOS_Typed_Program *kept_typed_program() const { return program_; }

 protected:
  struct Typed_Operand {
    KOS_Node *node = nullptr;            // the variable or the operation
    KOS_Node *parentheses = nullptr;     // the block around it, if any
    uint32_t parentheses_length = 0;     // its subnode count and the node's index, as decided
    uint32_t parentheses_index = 0;
    uint8_t kind = 0;                    // KOS_OPERAND_CONSTANT, _VARIABLE, _OPERATION or _CALL
    uint8_t code = 0;                    // the operand's own code (int or double)
  };
  // A call operand is a built-in math function's call (a double) or a
  // call of the script's own function (of its type); a unary operand an
  // int or double "-" or "!".
  enum { KOS_OPERAND_OPERATION = 3, KOS_OPERAND_CALL = 4, KOS_OPERAND_UNARY = 5 };
  Typed_Operand left_typed_{}, right_typed_{};
  uint8_t typed_code_ = 0;
  uint8_t typed_operator_ = 0;
  uint8_t typed_operand_code_ = 0;  // the code operands are read at (a comparison's differs from its result)
  void prepare_typed_evaluation();
  bool describe_typed_operand(KOS_Node *operand, uint8_t kind, RTK_Converter converter, const RTK_Register &constant,
                              uint8_t code, Typed_Operand *out);

  // The typed work compiled once (see script/parser/internal/kos_typed_program.h):
  // run in place of the typed evaluation while its guards hold.
  KOS_Typed_Program *program_ = nullptr;  // owned
  uint8_t program_built_ = 0;
  // The evaluation without the typed program and typed evaluation.
  uint8_t evaluate_generally(XBI_Context *thread);
  ~KOS_Binary_Operation() override;
};

class KOS_Unary_Operation : public KOS_Operation {
  ZQ_DECLARE_CLASS(KOS_Unary_Operation)

  KOS_Node *KOS_operand = nullptr;
  RTK_Converter KOS_converter = nullptr;
  KOS_Unary_Result_Function KOS_result_function = nullptr;  // nil: undefined

  KOS_Unary_Operation *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  KOS_Node_Protocol *get_KOS_operand() override { return KOS_operand; }
  KOS_Node_Protocol *get_KOS_right_operand() override { return nullptr; }
  KOF_C_String KOS_operation_name() override { return {"Generic Unary Operation", 23}; }
  KOF_C_String KOS_operation_symbol() override { return {"unary", 5}; }
  // Whether the operator follows its operand (x++).
  virtual uint8_t KOS_is_postfix() { return 0; }
  // The base answers its operand's spacing on both edges; a prefix
  // operator 0 before and its operand's after, a postfix operator its
  // operand's before and 0 after.
  uint32_t get_KOS_leading_spacing() override;
  uint32_t get_KOS_trailing_spacing() override;

 protected:
  virtual KOS_Unary_Result_Function KOS_result_function_for(uint32_t code);
};

// The arithmetic operators.
class KOS_OP_Add : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Add)
  KOF_C_String KOS_operation_name() override { return {"Addition", 8}; }
  KOF_C_String KOS_operation_symbol() override { return {"+", 1}; }
 protected:
  KOS_Binary_Result_Function KOS_result_function_for(int32_t u) override { return KOS_add_result_function(u); }
};

class KOS_OP_Subtract : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Subtract)
  KOF_C_String KOS_operation_name() override { return {"Subtraction", 11}; }
  KOF_C_String KOS_operation_symbol() override { return {"-", 1}; }
 protected:
  KOS_Binary_Result_Function KOS_result_function_for(int32_t u) override { return KOS_subtract_result_function(u); }
};

class KOS_OP_Multiply : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Multiply)
  KOF_C_String KOS_operation_name() override { return {"Multiplication", 14}; }
  KOF_C_String KOS_operation_symbol() override { return {"*", 1}; }
 protected:
  KOS_Binary_Result_Function KOS_result_function_for(int32_t u) override { return KOS_multiply_result_function(u); }
};

class KOS_OP_Divide : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Divide)
  KOF_C_String KOS_operation_name() override { return {"Division", 8}; }
  KOF_C_String KOS_operation_symbol() override { return {"/", 1}; }
 protected:
  KOS_Binary_Result_Function KOS_result_function_for(int32_t u) override { return KOS_divide_result_function(u); }
  void KOS_report_failed_result(XBI_Context *thread) override;
};

class KOS_OP_Remainder : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Remainder)
  uint8_t KOS_resolve_type() override;
  KOF_C_String KOS_operation_name() override { return {"Remainder", 9}; }
  KOF_C_String KOS_operation_symbol() override { return {"%", 1}; }
 protected:
  KOS_Binary_Result_Function KOS_result_function_for(int32_t u) override { return KOS_remainder_result_function(u); }
  void KOS_report_failed_result(XBI_Context *thread) override;
};

class KOS_OP_Arithmetic_Negate : public KOS_Unary_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Arithmetic_Negate)
  KOF_C_String KOS_operation_name() override { return {"Arithmetic Negate", 17}; }
  KOF_C_String KOS_operation_symbol() override { return {"-", 1}; }
 protected:
  KOS_Unary_Result_Function KOS_result_function_for(uint32_t code) override { return KOS_negate_result_function(code); }
};

// 1 (at load): typed operations, assignments and loops of typed work run
// in machine numbers (typed evaluation, typed programs); 0: every node
// evaluates the general way, as tests compare both.
extern "C" uint8_t KOS_fast_evaluation;
// 1 (at load): the typed programs' builder fuses instructions that hand a
// value straight on (a product into a sum, a loop's step into its test),
// each operation rounded as on its own, and divides ints by constant
// powers of two with shifts; 0: one instruction per operation, as tests
// compare both. The count of fused instructions built so far, and of
// divisions by shifts.
extern "C" uint8_t KOS_fuse_typed_instructions;
extern std::atomic<uint64_t> KOS_fused_typed_instructions;
extern std::atomic<uint64_t> KOS_shifted_typed_divisions;

extern "C" {
// Marks the class set up and, in mode 1, resolves the classes of the
// operator kinds once (the library start-up's hook).
void KOS_prepare_operation_class(uint32_t mode);
void KOS_operation_class_setup(uint32_t mode);  // the class-setup spelling of the hook
void KOS_binary_operation_class_setup(uint32_t mode);
void KOS_unary_operation_class_setup(uint32_t mode);
void KOS_op_add_class_setup(uint32_t mode);
void KOS_op_subtract_class_setup(uint32_t mode);
void KOS_op_multiply_class_setup(uint32_t mode);
void KOS_op_divide_class_setup(uint32_t mode);
void KOS_op_remainder_class_setup(uint32_t mode);
void KOS_op_arithmetic_negate_class_setup(uint32_t mode);
}
