// The instruction set of the typed program (kos_typed_program.h): what its
// builder (kos_typed_program.cpp) writes and its runner
// (kos_typed_program_run.cpp) reads.
#pragma once

#include "script/parser/kos_comparison.h"

#include <cstddef>
#include <cstdint>

enum KOS_Typed_Op : uint8_t {
  OP_ADD_I,
  OP_SUBTRACT_I,
  OP_MULTIPLY_I,
  OP_DIVIDE_I,
  OP_REMAINDER_I,
  OP_RELATION_I,  // + the relation (KOS_Relation): an int 0 or 1
  OP_ADD_D = OP_RELATION_I + KOS_RELATION_COUNT,
  OP_SUBTRACT_D,
  OP_MULTIPLY_D,
  OP_DIVIDE_D,
  OP_RELATION_D,                     // + the relation
  OP_BRANCH_I = OP_RELATION_D + KOS_RELATION_COUNT,   // + the relation: on to `target` unless it holds
  OP_BRANCH_D = OP_BRANCH_I + KOS_RELATION_COUNT,    // + the relation
  OP_WIDEN = OP_BRANCH_D + KOS_RELATION_COUNT,       // int to double
  OP_MOVE_I,
  OP_MOVE_D,
  OP_JUMP,
  OP_JUMP_IF_ZERO,  // an int
  OP_JUMP_IF_NONZERO,  // an int
  OP_SKIP,          // on to `target` (a branch of an if form: no step charged)
  OP_MATH_1,        // a built-in math function of one double
  OP_MATH_2,        // of two doubles
  OP_CHARGE,        // a loop turn's step, charged before its condition as the general loop does
  OP_RESULT_I,      // the value into the current register; the run ends
  OP_RESULT_D,
  OP_LOOP_DONE,     // the loop's last condition (int 0) into the register; the run ends
  OP_NEGATE_I,      // "-" of an int: wraps as the general negation does
  OP_NEGATE_D,
  OP_NOT_I,         // "!" of an int: an int 0 or 1
  OP_NOT_D,         // of a double: a double 0 or 1
  OP_JUMP_IF_ZERO_D,     // a double equal to zero (a NaN is not)
  OP_JUMP_IF_NONZERO_D,
  OP_NOTE_I,        // an if form's program: the value the register would now hold
  OP_NOTE_D,
  OP_RESULT_LAST,   // the value noted last into the register; the run ends
  OP_CALL_SCRIPT,   // a call of the script's own function (`function` the call node, `c` its definition,
                    // `target` the codes, `d` and `resume` the list of cells kept across it)
  OP_RETURN_I,      // a return statement's value (`function` the statement): back to the function's call
  OP_RETURN_D,
  OP_BODY_DONE,     // a function body's end without a return: the run ends
  OP_CHARGE_JUMP,   // a loop's turn back: the next turn's step charged, on to `target` (its condition)
  // Fused instructions, written by the builder's last pass where the cell
  // an instruction writes is read by the next one alone: one dispatch does
  // the work of two or three, the values in between kept in registers.
  // Each operation rounds as its own instruction rounds (a product is
  // rounded before it is added: never the processor's fused multiply-add).
  OP_MULTIPLY_ADD_D,            // dst = a * b + c
  OP_MULTIPLY_SUBTRACT_D,       // dst = a * b - c
  OP_ADD_MULTIPLY_D,            // dst = c + a * b
  OP_SUBTRACT_MULTIPLY_D,       // dst = c - a * b
  OP_MULTIPLY_MULTIPLY_ADD_D,   // dst = a * b + c * d
  OP_MULTIPLY_MULTIPLY_SUBTRACT_D,  // dst = a * b - c * d
  OP_MULTIPLY_MULTIPLY_ADD_ADD_D,            // dst = a * b + c * d + e
  OP_MULTIPLY_MULTIPLY_ADD_SUBTRACT_D,       // dst = a * b + c * d - e
  OP_MULTIPLY_MULTIPLY_SUBTRACT_ADD_D,       // dst = a * b - c * d + e
  OP_MULTIPLY_MULTIPLY_SUBTRACT_SUBTRACT_D,  // dst = a * b - c * d - e
  // + the relation: on to `target` unless a * b + c * d REL e holds.
  OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D,
  OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D = OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + KOS_RELATION_COUNT,  // a * b - c * d
  // + the relation: a loop's step and turn back in one, dst = a + b (ints,
  // wrapping), the next turn's step charged, then the first test of its
  // condition: on to `target` unless c REL d holds, else to `resume`.
  OP_STEP_BRANCH_I = OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + KOS_RELATION_COUNT,
  // An int division or remainder by a constant power of two, 2^`target`
  // (1 to 30), as the division rounds it (toward zero): a shift and a
  // mask in place of the processor's division. Written by the builder's
  // last pass; never without a result.
  OP_DIVIDE_POWER_I = OP_STEP_BRANCH_I + KOS_RELATION_COUNT,
  OP_REMAINDER_POWER_I,
  // Fused as the ones above: dst = c + a * b of ints (wrapping), the same
  // then % e (without a result as the remainder is), and dst = c + a * b,
  // c - a * b of doubles where a is an int widened first.
  OP_ADD_MULTIPLY_I,
  OP_ADD_MULTIPLY_REMAINDER_I,
  OP_ADD_MULTIPLY_WIDE_D,
  OP_SUBTRACT_MULTIPLY_WIDE_D,
  // A remainder by a power of two handed into the branch that tests it
  // against 0: on to `target` unless a % 2^k == 0 holds (MULTIPLE), or
  // a % 2^k != 0 (NOT_MULTIPLE); `resume` holds the mask 2^k - 1.
  OP_BRANCH_MULTIPLE_I,
  OP_BRANCH_NOT_MULTIPLE_I,
  // A loop's statement that is a send (`function` the send node), run as
  // the statement runs it: its own step, checks and reports. A send that
  // fails stops the run; one that answers but leaves an error goes on the
  // general way with the statements after it (`unit`).
  OP_SEND,
  // "=" of a plain char variable from an int: its low 8 bits stored, as
  // the general "=" converts it.
  OP_STORE_CHAR,
  // Fused as the ones above: a call of one int argument that computes it
  // first, a = b + e or a = b - e (wrapping; `a` the argument's cell, the
  // rest as OP_CALL_SCRIPT), and a return of the int sum a + b.
  OP_ADD_CALL_SCRIPT,
  OP_SUBTRACT_CALL_SCRIPT,
  OP_ADD_RETURN_I,
  OP_COUNT
};

// A program that calls the script's own functions keeps at most this
// many cells aside around a call (the call may run the same program again,
// when the function recurses).
inline constexpr size_t typed_program_call_cells = 8;

// A call of the script's own function, fused or not.
constexpr bool typed_program_calls(uint8_t op) {
  return op == OP_CALL_SCRIPT || op == OP_ADD_CALL_SCRIPT || op == OP_SUBTRACT_CALL_SCRIPT;
}

// The codes of a script call's instruction: the argument count, each
// argument's code and the result's, a byte each.
constexpr uint32_t typed_program_call_codes(uint32_t count, uint8_t first, uint8_t second, uint8_t result) {
  return count | uint32_t(first) << 8 | uint32_t(second) << 16 | uint32_t(result) << 24;
}
