// The eleven assignment operators. Each resolves once which result
// function combines the operand registers and, when evaluated, computes the
// new value in the current register and stores it back into its left
// operand (which must be an lvalue) through the node protocol.
//
// "=", "+=", "-=", "*=" and "/=" take their function from a 13 x 13 table
// by both operand codes (char ... long double), computing as C computes
// l op= r on a 64-bit platform; "%=", "&=", "|=", "^=", "<<=" and ">>="
// take whole-number operands only and a table by the left code. Integer
// "/=" and "%=" by zero, and the most negative value by -1, leave code 19
// with a run-time report; nothing traps.
#pragma once

#include "script/parser/kos_operation.h"

// Which assignment an operator class performs.
enum KOS_Assignment_Kind : uint32_t {
  KOS_ASSIGN = 0,
  KOS_ASSIGN_ADD = 1,
  KOS_ASSIGN_SUBTRACT = 2,
  KOS_ASSIGN_MULTIPLY = 3,
  KOS_ASSIGN_DIVIDE = 4,
  KOS_ASSIGN_REMAINDER = 5,
  KOS_ASSIGN_BITWISE_AND = 6,
  KOS_ASSIGN_BITWISE_OR = 7,
  KOS_ASSIGN_BITWISE_XOR = 8,
  KOS_ASSIGN_SHIFT_LEFT = 9,
  KOS_ASSIGN_SHIFT_RIGHT = 10,
  KOS_ASSIGNMENT_KIND_COUNT = 11,
};

// An assignment result function: the target holds the left value on entry
// (for "=", the left copy is passed too); it writes the new value with the
// left operand's code, or code 19 when there is none.
typedef void (*KOS_Assignment_Function)(RTK_Register *target, const RTK_Register *right);

// The table entries: a pair-table operator's function for left and right
// codes 1 to 13 (and, for "=", id from id and pointer from pointer); a
// left-code operator's function for left codes 1 to 10. Nil for none.
KOS_Assignment_Function KOS_assignment_pair_function(uint32_t kind, uint32_t left_code, uint32_t right_code);
KOS_Assignment_Function KOS_assignment_left_code_function(uint32_t kind, uint32_t left_code);
// The "=" entry for a char target and a double value, by its own name: the
// value truncated toward zero and kept in the char's 8 bits.
void ZQEX_rf_char_double(RTK_Register *target, const RTK_Register *right);

class KOS_Assignment_Operation : public KOS_Binary_Operation {
  ZQ_DECLARE_CLASS(KOS_Assignment_Operation)
  friend class KOS_Typed_Program_Builder;

  KOS_Assignment_Function KOS_assignment_function = nullptr;

  KOS_Assignment_Operation *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // A declarator's identifier: the left operand's.
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *node) override;
  virtual uint32_t KOS_assignment_kind() { return KOS_ASSIGN; }
  KOF_C_String KOS_operation_name() override;
  KOF_C_String KOS_operation_symbol() override;

 private:
  // "=", "+=", "-=", "*=" (and "/=" of doubles) of a plain int or double
  // variable from a typed operand of its own code: computed in machine
  // numbers and stored in the variable's slot; NO leaves it to the general
  // evaluation. Decided once with the operands.
  uint8_t typed_assignment_ = 0;  // 0 undecided, else 1 + the code (0: general)
  void prepare_typed_assignment(uint32_t kind);
};

// The eleven classes: each answers its kind.
class KOS_OP_Assign : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN; }
  // While the context's current class is its global declaration the
  // interface text is the left operand's alone (a header declares, it does
  // not assign); elsewhere that of any binary operation.
  void KOS_write_interface_text(KOF_String *output) override;
};
class KOS_OP_Assign_Add : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Add)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_ADD; }
};
class KOS_OP_Assign_Subtract : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Subtract)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_SUBTRACT; }
};
class KOS_OP_Assign_Multiply : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Multiply)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_MULTIPLY; }
};
class KOS_OP_Assign_Divide : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Divide)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_DIVIDE; }
};
class KOS_OP_Assign_Remainder : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Remainder)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_REMAINDER; }
};
class KOS_OP_Assign_Bitwise_And : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Bitwise_And)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_BITWISE_AND; }
};
class KOS_OP_Assign_Bitwise_Or : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Bitwise_Or)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_BITWISE_OR; }
};
class KOS_OP_Assign_Bitwise_Xor : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Bitwise_Xor)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_BITWISE_XOR; }
};
class KOS_OP_Assign_Shift_Left : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Shift_Left)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_SHIFT_LEFT; }
};
class KOS_OP_Assign_Shift_Right : public KOS_Assignment_Operation {
  ZQ_DECLARE_CLASS(KOS_OP_Assign_Shift_Right)
  uint32_t KOS_assignment_kind() override { return KOS_ASSIGN_SHIFT_RIGHT; }
};

extern "C" void KOS_assignment_class_setup(uint32_t mode);
