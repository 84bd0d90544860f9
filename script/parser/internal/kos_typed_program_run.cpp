// The typed program's run: the guards and variable slots checked and bound,
// then the instructions threaded one to the next (see run_code).
#include "script/parser/internal/kos_typed_program.h"

#include "foundation/collections/kof_object_array.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/internal/kos_typed_program_code.h"
#include "script/parser/kos_assignment.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_comparison.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"

#include <climits>

namespace {

// Slots and cells read and written in place, whatever their alignment
// and whatever else names their bytes (through a packed, aliasing type
// rather than a copy into a local, which sanitizer builds would give a
// guarded stack slot per use: a recursion's stack holds the run's frame
// once per level).
struct __attribute__((packed, may_alias)) Typed_Program_Int {
  int32_t value;
};
struct __attribute__((packed, may_alias)) Typed_Program_Double {
  double value;
};
inline int32_t load_int(const void *p) { return static_cast<const Typed_Program_Int *>(p)->value; }
inline double load_double(const void *p) { return static_cast<const Typed_Program_Double *>(p)->value; }
inline void store_int(void *p, int32_t v) { static_cast<Typed_Program_Int *>(p)->value = v; }
inline void store_double(void *p, double v) { static_cast<Typed_Program_Double *>(p)->value = v; }

bool failed(XBI_Context *thread) { return thread->XBI_current_register->RTK_register_type == RTK_R_ERROR; }

// A call's value into its destination: the register must hold the type the
// program was built for (else it becomes the error and the call failed).
inline __attribute__((always_inline)) bool store_call_value(RTK_Register *r, uint8_t result, void *dst) {
  if (r->RTK_register_type != result) {
    r->RTK_register_type = RTK_R_ERROR;
    return false;
  }
  if (result == RTK_R_INT)
    store_int(dst, r->RTK_register_value.RTK_int);
  else
    store_double(dst, r->RTK_register_value.RTK_double);
  return true;
}

template <class T>
inline __attribute__((always_inline)) T load(const void *p) {
  if constexpr (sizeof(T) == 4) return load_int(p);
  else return load_double(p);
}

// An instruction's relation of its two operands: an int 0 or 1 into its
// destination, or whether the branch goes on to its target (it does when
// the relation does not hold).
template <KOS_Relation relation, class T, class Instruction>
inline __attribute__((always_inline)) void relation_into(const Instruction *in) {
  store_int(in->dst, KOS_relation_holds(relation, load<T>(in->a), load<T>(in->b)) ? 1 : 0);
}
template <KOS_Relation relation, class T, class Instruction>
inline __attribute__((always_inline)) bool branch_taken(const Instruction *in) {
  return !KOS_relation_holds(relation, load<T>(in->a), load<T>(in->b));
}

// a * b + c * d or a * b - c * d, each product rounded, then the sum; and
// whether a branch on its relation to e goes on to its target (it does
// when the relation does not hold).
template <bool add, class Instruction>
inline __attribute__((always_inline)) double products(const Instruction *in) {
  const double first = load_double(in->a) * load_double(in->b), second = load_double(in->c) * load_double(in->d);
  return add ? first + second : first - second;
}
template <KOS_Relation relation, bool add, class Instruction>
inline __attribute__((always_inline)) bool products_branch_taken(const Instruction *in) {
  return !KOS_relation_holds(relation, products<add>(in), load_double(in->e));
}

// A loop's fused step: its int addition (wrapping) and the next turn's
// step charged; then whether its condition's first test holds (the turn
// goes on after the test) or not (on to the test's target). The handlers
// branch on it and dispatch from each way apart: a target chosen without a
// branch made the next dispatch wait for the test, which cost more than
// the instruction saved.
template <class Instruction>
inline __attribute__((always_inline)) bool step_charged(const Instruction *in, XBI_Context *thread) {
  store_int(in->dst, int32_t(uint32_t(load_int(in->a)) + uint32_t(load_int(in->b))));
  return thread->XBI_charge_step();
}
template <KOS_Relation relation, class Instruction>
inline __attribute__((always_inline)) bool step_holds(const Instruction *in) {
  return KOS_relation_holds(relation, load_int(in->c), load_int(in->d));
}

// A part's fall-back that succeeded: the program goes on.
constexpr int k_go_on = -1;

}  // namespace

// ---- Running ----

// The nodes' own run decisions, as the program took them.
__attribute__((noinline)) bool KOS_Typed_Program::node_guards_hold() const {
  for (const Statement_Guard &g : statement_guards_) {
    bool plain = false;
    if (g.statement->run_target(&plain) != g.target || !plain) return false;
  }
  for (const Block_Guard &g : block_guards_) {
    uint32_t first = 0, end = 0;
    g.block->statement_range(&first, &end);
    if (first != g.first || end != g.end) return false;
  }
  return true;
}

inline bool KOS_Typed_Program::guards_hold() const {
  for (const List_Guard *g = list_guards_.data(), *end = g + list_guards_.size(); g != end; ++g) {
    if (g->list->length != g->length) return false;
    if (g->index != UINT32_MAX && static_cast<const void *>(g->list->elements[g->index]) != g->element) return false;
  }
  for (const Word_Guard *g = word_guards_.data(), *end = g + word_guards_.size(); g != end; ++g)
    if (*g->field != g->value) return false;
  uint8_t differs = 0;
  for (const uint8_t *const *g = zero_flag_guards_.data(), *const *end = g + zero_flag_guards_.size(); g != end; ++g)
    differs |= **g;
  return !differs && (!has_node_guards_ || node_guards_hold());
}

bool KOS_Typed_Program::bind() {
  stale_ = !guards_hold();
  if (stale_) return false;
  return variables_.empty() || bind_slots();
}

__attribute__((noinline)) bool KOS_Typed_Program::bind_slots() {
  // Each variable as its typed read finds it: a plain value of its code
  // and width in an allocated frame.
  for (size_t i = 0; i < variables_.size(); ++i) {
    const KOS_Common_Identifier *node = variables_[i].node;
    const RTK_Type *type = node->KOS_type;
    const KOS_Storage_Frame *frame = node->KOS_symbol_storage;
    const uint32_t code = variables_[i].code;
    const uint32_t width = code == RTK_R_INT ? 4 : code == RTK_R_CHAR ? 1 : 8;
    if (!frame || !type || uint32_t(type->RTK_r_type) != variables_[i].code || type->RTK_byte_size != width ||
        type->RTK_special_type == RTK_SPECIAL_DEFINED_FUNCTION)
      return false;
    uint8_t *bytes = frame->KOS_bytes_at(node->KOS_storage_offset, width);
    if (!bytes) return false;
    slots_[i] = bytes;
  }
  entries_.clear();
  for (uint32_t index : parameters_) entries_.push_back({slots_[index], variables_[index].code == RTK_R_INT});
  entry_codes_ = parameters_.size() <= 2 ? uint32_t(parameters_.size()) : ~uint32_t(0);
  for (size_t i = 0; i < parameters_.size() && i < 2; ++i)
    entry_codes_ |= uint32_t(variables_[parameters_[i]].code) << (8 + 8 * i);
  if (own_frames_) {
    // (Past k_own_bytes the count alone matters: they are not kept.)
    uint8_t *whole_slots[k_own_bytes / 4], *doubles[k_own_bytes / 8];
    uint32_t ints = 0, wides = 0;
    own_bytes_ = 0;
    for (size_t i = 0; i < variables_.size() && own_fits(); ++i) {
      const KOS_Storage_Frame *frame = variables_[i].node->KOS_symbol_storage;
      bool own = false;
      for (uint32_t f = 0; f < own_frames_->length; ++f) own = own || own_frames_->elements[f] == frame;
      auto *slot = static_cast<uint8_t *>(slots_[i]);
      for (uint32_t k = 0; k < ints; ++k) own = own && whole_slots[k] != slot;
      for (uint32_t k = 0; k < wides; ++k) own = own && doubles[k] != slot;
      if (!own) continue;
      const bool whole = variables_[i].code == RTK_R_INT;
      own_bytes_ += whole ? 4 : 8;
      if (!own_fits()) break;
      if (whole)
        whole_slots[ints++] = slot;
      else
        doubles[wides++] = slot;
    }
    // The ints, then each double's two halves: one list of 4-byte pieces.
    own_pieces_ = 0;
    for (uint32_t k = 0; k < ints; ++k) own_slots_[own_pieces_++] = whole_slots[k];
    for (uint32_t k = 0; k < wides; ++k) {
      own_slots_[own_pieces_++] = doubles[k];
      own_slots_[own_pieces_++] = doubles[k] + 4;
    }
  }
  for (const Patch &patch : patches_) {
    Instruction &instruction = code_[patch.instruction];
    operand_field(instruction, patch.operand) = slots_[patch.variable];
  }
  return true;
}


// A part without a result runs the general way, as the for form runs it.
KOS_Typed_Program::Outcome KOS_Typed_Program::fall_back(XBI_Context *thread, uint32_t index, uint32_t *pc) {
  const Unit &unit = units_[index];
  RTK_Register *r = thread->XBI_current_register;
  switch (unit.kind) {
    case UNIT_OWN: return NOT_RUN;
    case UNIT_SIMPLE:
      if (!unit.node->KOS_execute_node_with_thread(thread) || failed(thread)) return RAN_FAILED;
      if (notes_) RTK_copy_register(&last_, r);
      *pc = unit.resume;
      return Outcome(k_go_on);
    case UNIT_CONDITION:
      r->RTK_register_type = RTK_R_UNSET;
      if (!unit.node->KOS_execute_node_with_thread(thread) || failed(thread)) return RAN_FAILED;
      if (notes_) RTK_copy_register(&last_, r);
      if (RTK_is_register_true(r)) {
        *pc = unit.resume;
      } else {
        if (code_[unit.false_target].op == OP_LOOP_DONE) return RAN;  // the register holds the condition
        *pc = unit.false_target;
      }
      return Outcome(k_go_on);
    case UNIT_BODY:
      if (unit.statements) {
        for (uint32_t i = unit.first; i < unit.end; ++i) {
          auto *node = static_cast<KOS_Node_Protocol *>(unit.statements->elements[i]);
          if (node && !node->KOS_execute_node_with_thread(thread)) return RAN_FAILED;
        }
        if (failed(thread)) return RAN_FAILED;
      } else if (!unit.node->KOS_execute_node_with_thread(thread) || failed(thread)) {
        return RAN_FAILED;
      }
      if (notes_) RTK_copy_register(&last_, r);
      *pc = unit.resume;
      return Outcome(k_go_on);
    case UNIT_REST:
      for (uint32_t i = unit.first; unit.statements && i < unit.end; ++i) {
        auto *node = static_cast<KOS_Node_Protocol *>(unit.statements->elements[i]);
        if (node && !node->KOS_execute_node_with_thread(thread)) return RAN_FAILED;
      }
      if (failed(thread)) return RAN_FAILED;
      *pc = unit.resume;
      return Outcome(k_go_on);
  }
  return NOT_RUN;
}

// KOS_Function_Body_Form::run_ready_call in place, so that a call of a
// ready body (a recursion's every call) makes one call less.
inline __attribute__((always_inline)) uint8_t KOS_Typed_Program::run_ready_body(
    KOS_Function_Body_Form *definition, KOS_Typed_Program *program, KOS_Function_Call *call,
    const RTK_Register *values, XBI_Context *thread) {
  KOS_Script_Function *function = definition->KOS_function;
  alignas(8) uint8_t own[k_own_bytes];
  const bool nested = function->KOS_active_calls != 0;
  if (nested) program->save_own(own);
  ++function->KOS_active_calls;
  ++thread->XBI_call_depth;
  thread->XBI_returning = 0;
  const Outcome outcome = program->run_bound(thread, values);
  --thread->XBI_call_depth;
  --function->KOS_active_calls;
  const bool returned = thread->XBI_returning;
  thread->XBI_returning = 0;
  if (nested) program->restore_own(own);
  const RTK_Type *type = function->KOS_result_type;
  if (returned && type && thread->XBI_return_value.RTK_register_type == uint32_t(type->RTK_r_type) &&
      type != RTK_type_void) {
    RTK_copy_register(thread->XBI_current_register, &thread->XBI_return_value);
    return 1;
  }
  return definition->finish_call(call, thread, outcome == RAN, returned);
}

// A script call's instruction the general way: the values as registers,
// the callee's readiness asked in full, the call finished as the body
// form finishes it.
__attribute__((noinline)) bool KOS_Typed_Program::call_generally(const Instruction *in, XBI_Context *thread) {
  // The call may run this program again (a recursion): the cells still
  // needed after it are kept aside and put back; the variables' slots stay
  // (the call keeps and puts back the function's own variables).
  Cell kept[typed_program_call_cells];
  const Kept_Range range = kept_ranges_[in->unit];
  const uint32_t *kept_at = kept_cells_.data() + range.first;
  Cell *cells = cells_.data();
  for (uint32_t i = 0; i < range.count; ++i) kept[i] = cells[kept_at[i]];
  const uint32_t codes = in->target;
  RTK_Register values[2];  // the first (codes & 0xFF) written
  for (uint32_t i = 0; i < (codes & 0xFF); ++i) {
    const void *from = i == 0 ? in->a : in->b;
    if (uint8_t(codes >> (8 + 8 * i)) == RTK_R_INT)
      RTK_put_register(&values[i], RTK_R_INT, load_int(from));
    else
      RTK_put_register(&values[i], RTK_R_DOUBLE, load_double(from));
  }
  // A callee whose body program is ready runs straight through it.
  auto *call = static_cast<KOS_Function_Call *>(in->function);
  KOS_Function_Body_Form *definition = call->KOS_script_function->KOS_definition;
  uint8_t ran;
  KOS_Typed_Program *callee = call->KOS_function_kind == RTK_FUNCTION_SCRIPT && definition &&
                                      definition->KOS_function
                                  ? ready_body(definition->get_KOS_body_program(), thread)
                                  : nullptr;
  // (Its checks are the general call's; those of the record and the
  // argument count hold while this program's guards do.)
  if (callee)
    ran = thread->XBI_charge_step() &&
          (KOS_call_nesting_allowed(thread, uintptr_t(__builtin_frame_address(0))) ||
           definition->enter_call(call, thread)) &&
          run_ready_body(definition, callee, call, values, thread);
  else
    ran = call->run_script_call_with_values(values, thread);
  for (uint32_t i = 0; i < range.count; ++i) cells[kept_at[i]] = kept[i];
  RTK_Register *r = thread->XBI_current_register;
  if (!ran || r->RTK_register_type == RTK_R_ERROR) return false;
  // The call answers its function's type, as the program was built for.
  const uint8_t result = uint8_t(codes >> 24);
  return store_call_value(r, result, in->dst);
}

// A script call's instruction (out of the run, so that a recursion's
// stack holds its few values only while a call is made, and the run's
// registers stay its own). Where the callee's body program may run
// straight away (see call_run_), outside a budget and within the nesting
// bounds, the arguments go straight into its parameters and its returned
// value straight into the destination: the same work as the general way,
// whose every check holds then.
__attribute__((noinline)) bool KOS_Typed_Program::call_script(const Instruction *in, XBI_Context *thread) {
  auto *call = static_cast<KOS_Function_Call *>(in->function);
  // The call's function and its definition are the ones the program was
  // built for (its guards hold them): the definition is taken from the
  // instruction, one load less on the way to the callee.
  auto *definition = static_cast<KOS_Function_Body_Form *>(in->c);
  KOS_Script_Function *function = definition->KOS_function;
  KOS_Typed_Program *callee = function ? definition->program_ : nullptr;
  const uint32_t codes = in->target;
  if (!callee || callee->call_run_ != thread->XBI_run_serial || callee->entry_codes_ != (codes & 0xFFFFFF) ||
      call->KOS_function_kind != RTK_FUNCTION_SCRIPT || thread->XBI_budgeted || !KOS_fast_evaluation ||
      !KOS_call_nesting_allowed(thread, uintptr_t(__builtin_frame_address(0))))
    return call_generally(in, thread);
  Cell kept[typed_program_call_cells];
  const Kept_Cell *kept_at = static_cast<const Kept_Cell *>(in->d);
  const uint32_t kept_count = in->resume;
  for (uint32_t i = 0; i < kept_count; ++i) keep_cell(kept_at[i], &kept[i]);
  // As run_ready_body runs it, the values stored in the parameters (each
  // read before any is stored: a value may be read from a parameter).
  alignas(8) uint8_t own[k_own_bytes];
  const bool nested = function->KOS_active_calls != 0;
  if (nested) callee->save_own(own);
  ++function->KOS_active_calls;
  ++thread->XBI_call_depth;
  thread->XBI_returning = 0;
  const Entry *entries = callee->entries_.data();
  const Cell first = uint8_t(codes >> 8) == RTK_R_INT ? Cell{.i = load_int(in->a)} : Cell{.d = load_double(in->a)};
  if ((codes & 0xFF) == 2) {
    const Cell second =
        uint8_t(codes >> 16) == RTK_R_INT ? Cell{.i = load_int(in->b)} : Cell{.d = load_double(in->b)};
    if (uint8_t(codes >> 16) == RTK_R_INT)
      store_int(entries[1].slot, second.i);
    else
      store_double(entries[1].slot, second.d);
  }
  if (uint8_t(codes >> 8) == RTK_R_INT)
    store_int(entries[0].slot, first.i);
  else
    store_double(entries[0].slot, first.d);
  const Outcome outcome = callee->run_code(thread);
  --thread->XBI_call_depth;
  --function->KOS_active_calls;
  const bool returned = thread->XBI_returning;
  thread->XBI_returning = 0;
  if (nested) callee->restore_own(own);
  RTK_Register *r = thread->XBI_current_register;
  const uint8_t result = uint8_t(codes >> 24);
  // A value of the function's own type handed back: the call's value. (The
  // function's result type is the one the program was built for, an int or
  // a double of that code: the program's guards hold it.)
  if (returned && thread->XBI_return_value.RTK_register_type == result) [[likely]] {
    RTK_copy_register(r, &thread->XBI_return_value);
    for (uint32_t i = 0; i < kept_count; ++i) put_back_cell(kept_at[i], kept[i]);
    if (result == RTK_R_INT)
      store_int(in->dst, thread->XBI_return_value.RTK_register_value.RTK_int);
    else
      store_double(in->dst, thread->XBI_return_value.RTK_register_value.RTK_double);
    return true;
  }
  const bool ran = definition->finish_call(call, thread, outcome == RAN, returned);
  for (uint32_t i = 0; i < kept_count; ++i) put_back_cell(kept_at[i], kept[i]);
  if (!ran || r->RTK_register_type == RTK_R_ERROR) return false;
  return store_call_value(r, result, in->dst);
}

// A send ran a nested run of the context's tree (which ends with number
// 0): the guards and slots are checked again, and after every send while
// the run has no number (the run noted as none, which no number equals).
__attribute__((noinline)) bool KOS_Typed_Program::bind_after_nested_run(XBI_Context *thread) {
  const uint64_t run = thread->XBI_run_serial;
  note_bound_run(0);
  if (!bind()) return false;  // cannot happen: a run does not change the tree
  note_bound_run(run ? run : k_no_run);
  return true;
}

void KOS_Typed_Program::note_bound_run(uint64_t run) {
  bound_run_ = run;
  call_run_ = callable_ && run != 0 && own_fits() ? run : k_no_run;
}

KOS_Typed_Program::Outcome KOS_Typed_Program::run(XBI_Context *thread) {
  // Each math call charges a step, as the general call does. A part that
  // has no result runs again the general way, which would charge its calls
  // twice: under a budget, a program with calls and integer divisions that
  // may have no result runs the general way.
  if (has_calls_ && has_divisions_ && thread->XBI_budgeted) return NOT_RUN;
  // A send runs the host's code: only within a run of the tree, which does
  // not change it (outside one, every statement checks its own work).
  if (has_sends_ && thread->XBI_run_serial == 0) return NOT_RUN;
  if (has_checks_ && (thread->XBI_run_serial == 0 || thread->XBI_run_serial != bound_run_)) {
    note_bound_run(0);
    if (!bind()) return NOT_RUN;
    note_bound_run(thread->XBI_run_serial);
  }
  return run_bound(thread, entry_values_);
}

// Each instruction jumps to the next one's handler from its own place
// (a table of handler addresses by operator), which keeps the processor's
// guesses per instruction. The handlers' placement weighs on those
// guesses: the function starts on a cache line of its own and (with GCC)
// each handler on a 16-byte boundary, so that a change elsewhere in the
// library does not move them against the cache lines. Its double
// arithmetic is never contracted into fused multiply-adds, which would
// round a product and a sum once where the script rounds them apart.
#if defined(__clang__)
#define KOS_TYPED_PROGRAM_RUN_PLACEMENT __attribute__((aligned(64)))
#else
#define KOS_TYPED_PROGRAM_RUN_PLACEMENT __attribute__((aligned(64), optimize("align-labels=16", "fp-contract=off")))
#endif
KOS_TYPED_PROGRAM_RUN_PLACEMENT KOS_Typed_Program::Outcome KOS_Typed_Program::run_code(XBI_Context *thread) {
#if defined(__clang__)
#pragma clang fp contract(off)
#endif
  static void *const k_handlers[] = {
      &&at_add_i,  // OP_ADD_I
      &&at_subtract_i,  // OP_SUBTRACT_I
      &&at_multiply_i,  // OP_MULTIPLY_I
      &&at_divide_i,  // OP_DIVIDE_I
      &&at_remainder_i,  // OP_REMAINDER_I
      &&at_relation_i_0,  // OP_RELATION_I + 0
      &&at_relation_i_1,  // OP_RELATION_I + 1
      &&at_relation_i_2,  // OP_RELATION_I + 2
      &&at_relation_i_3,  // OP_RELATION_I + 3
      &&at_relation_i_4,  // OP_RELATION_I + 4
      &&at_relation_i_5,  // OP_RELATION_I + 5
      &&at_add_d,  // OP_ADD_D
      &&at_subtract_d,  // OP_SUBTRACT_D
      &&at_multiply_d,  // OP_MULTIPLY_D
      &&at_divide_d,  // OP_DIVIDE_D
      &&at_relation_d_0,  // OP_RELATION_D + 0
      &&at_relation_d_1,  // OP_RELATION_D + 1
      &&at_relation_d_2,  // OP_RELATION_D + 2
      &&at_relation_d_3,  // OP_RELATION_D + 3
      &&at_relation_d_4,  // OP_RELATION_D + 4
      &&at_relation_d_5,  // OP_RELATION_D + 5
      &&at_branch_i_0,  // OP_BRANCH_I + 0
      &&at_branch_i_1,  // OP_BRANCH_I + 1
      &&at_branch_i_2,  // OP_BRANCH_I + 2
      &&at_branch_i_3,  // OP_BRANCH_I + 3
      &&at_branch_i_4,  // OP_BRANCH_I + 4
      &&at_branch_i_5,  // OP_BRANCH_I + 5
      &&at_branch_d_0,  // OP_BRANCH_D + 0
      &&at_branch_d_1,  // OP_BRANCH_D + 1
      &&at_branch_d_2,  // OP_BRANCH_D + 2
      &&at_branch_d_3,  // OP_BRANCH_D + 3
      &&at_branch_d_4,  // OP_BRANCH_D + 4
      &&at_branch_d_5,  // OP_BRANCH_D + 5
      &&at_widen,  // OP_WIDEN
      &&at_move_i,  // OP_MOVE_I
      &&at_move_d,  // OP_MOVE_D
      &&at_jump,  // OP_JUMP
      &&at_jump_if_zero,  // OP_JUMP_IF_ZERO
      &&at_jump_if_nonzero,  // OP_JUMP_IF_NONZERO
      &&at_skip,  // OP_SKIP
      &&at_math_1,  // OP_MATH_1
      &&at_math_2,  // OP_MATH_2
      &&at_charge,  // OP_CHARGE
      &&at_result_i,  // OP_RESULT_I
      &&at_result_d,  // OP_RESULT_D
      &&at_lodone,  // OP_LOOP_DONE
      &&at_negate_i,  // OP_NEGATE_I
      &&at_negate_d,  // OP_NEGATE_D
      &&at_not_i,  // OP_NOT_I
      &&at_not_d,  // OP_NOT_D
      &&at_jump_if_zero_d,  // OP_JUMP_IF_ZERO_D
      &&at_jump_if_nonzero_d,  // OP_JUMP_IF_NONZERO_D
      &&at_note_i,  // OP_NOTE_I
      &&at_note_d,  // OP_NOTE_D
      &&at_result_last,  // OP_RESULT_LAST
      &&at_call_script,  // OP_CALL_SCRIPT
      &&at_return_i,  // OP_RETURN_I
      &&at_return_d,  // OP_RETURN_D
      &&at_body_done,  // OP_BODY_DONE
      &&at_charge_jump,  // OP_CHARGE_JUMP
      &&at_multiply_add_d,  // OP_MULTIPLY_ADD_D
      &&at_multiply_subtract_d,  // OP_MULTIPLY_SUBTRACT_D
      &&at_add_multiply_d,  // OP_ADD_MULTIPLY_D
      &&at_subtract_multiply_d,  // OP_SUBTRACT_MULTIPLY_D
      &&at_multiply_multiply_add_d,  // OP_MULTIPLY_MULTIPLY_ADD_D
      &&at_multiply_multiply_subtract_d,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_D
      &&at_multiply_multiply_add_add_d,  // OP_MULTIPLY_MULTIPLY_ADD_ADD_D
      &&at_multiply_multiply_add_subtract_d,  // OP_MULTIPLY_MULTIPLY_ADD_SUBTRACT_D
      &&at_multiply_multiply_subtract_add_d,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_ADD_D
      &&at_multiply_multiply_subtract_subtract_d,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_SUBTRACT_D
      &&at_products_add_branch_d_0,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 0
      &&at_products_add_branch_d_1,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 1
      &&at_products_add_branch_d_2,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 2
      &&at_products_add_branch_d_3,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 3
      &&at_products_add_branch_d_4,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 4
      &&at_products_add_branch_d_5,  // OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D + 5
      &&at_products_subtract_branch_d_0,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 0
      &&at_products_subtract_branch_d_1,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 1
      &&at_products_subtract_branch_d_2,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 2
      &&at_products_subtract_branch_d_3,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 3
      &&at_products_subtract_branch_d_4,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 4
      &&at_products_subtract_branch_d_5,  // OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D + 5
      &&at_step_branch_i_0,  // OP_STEP_BRANCH_I + 0
      &&at_step_branch_i_1,  // OP_STEP_BRANCH_I + 1
      &&at_step_branch_i_2,  // OP_STEP_BRANCH_I + 2
      &&at_step_branch_i_3,  // OP_STEP_BRANCH_I + 3
      &&at_step_branch_i_4,  // OP_STEP_BRANCH_I + 4
      &&at_step_branch_i_5,  // OP_STEP_BRANCH_I + 5
      &&at_divide_power_i,  // OP_DIVIDE_POWER_I
      &&at_remainder_power_i,  // OP_REMAINDER_POWER_I
      &&at_add_multiply_i,  // OP_ADD_MULTIPLY_I
      &&at_add_multiply_remainder_i,  // OP_ADD_MULTIPLY_REMAINDER_I
      &&at_add_multiply_wide_d,  // OP_ADD_MULTIPLY_WIDE_D
      &&at_subtract_multiply_wide_d,  // OP_SUBTRACT_MULTIPLY_WIDE_D
      &&at_branch_multiple_i,  // OP_BRANCH_MULTIPLE_I
      &&at_branch_not_multiple_i,  // OP_BRANCH_NOT_MULTIPLE_I
      &&at_send,  // OP_SEND
      &&at_store_char,  // OP_STORE_CHAR
      &&at_add_call_script,  // OP_ADD_CALL_SCRIPT
      &&at_subtract_call_script,  // OP_SUBTRACT_CALL_SCRIPT
      &&at_add_return_i,  // OP_ADD_RETURN_I
  };
  static_assert(sizeof(k_handlers) / sizeof(k_handlers[0]) == OP_COUNT, "one handler per operator");
  const Instruction *code = code_.data();
  const Instruction *in = code;
  const Instruction *next = in + 1;
  goto *k_handlers[in->op];

at_add_i:
  store_int(in->dst, int32_t(uint32_t(load_int(in->a)) + uint32_t(load_int(in->b))));
  goto *k_handlers[(in = next++)->op];
at_subtract_i:
  store_int(in->dst, int32_t(uint32_t(load_int(in->a)) - uint32_t(load_int(in->b))));
  goto *k_handlers[(in = next++)->op];
at_multiply_i:
  store_int(in->dst, int32_t(uint32_t(load_int(in->a)) * uint32_t(load_int(in->b))));
  goto *k_handlers[(in = next++)->op];
at_divide_i:
  {
    const int32_t a = load_int(in->a), b = load_int(in->b);
    if (b == 0 || (a == INT32_MIN && b == -1)) goto no_result;
    store_int(in->dst, a / b);
  }
  goto *k_handlers[(in = next++)->op];
at_remainder_i:
  {
    const int32_t a = load_int(in->a), b = load_int(in->b);
    if (b == 0 || (a == INT32_MIN && b == -1)) goto no_result;
    store_int(in->dst, a % b);
  }
  goto *k_handlers[(in = next++)->op];
at_divide_power_i:
  {
    // Negative values take the divisor less one first, so that the shift
    // rounds toward zero as the division does.
    const uint32_t a = uint32_t(load_int(in->a)), mask = (1u << in->target) - 1;
    store_int(in->dst, int32_t(a + (uint32_t(int32_t(a) >> 31) & mask)) >> in->target);
  }
  goto *k_handlers[(in = next++)->op];
at_remainder_power_i:
  {
    const uint32_t a = uint32_t(load_int(in->a)), mask = (1u << in->target) - 1;
    store_int(in->dst, int32_t(a - ((a + (uint32_t(int32_t(a) >> 31) & mask)) & ~mask)));
  }
  goto *k_handlers[(in = next++)->op];
at_relation_i_0:
  relation_into<KOS_RELATION_LESS, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_i_1:
  relation_into<KOS_RELATION_GREATER, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_i_2:
  relation_into<KOS_RELATION_LESS_EQUAL, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_i_3:
  relation_into<KOS_RELATION_GREATER_EQUAL, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_i_4:
  relation_into<KOS_RELATION_EQUAL, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_i_5:
  relation_into<KOS_RELATION_NOT_EQUAL, int32_t>(in);
  goto *k_handlers[(in = next++)->op];
at_add_d:
  store_double(in->dst, load_double(in->a) + load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_subtract_d:
  store_double(in->dst, load_double(in->a) - load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_multiply_d:
  store_double(in->dst, load_double(in->a) * load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_divide_d:
  store_double(in->dst, load_double(in->a) / load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_relation_d_0:
  relation_into<KOS_RELATION_LESS, double>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_d_1:
  relation_into<KOS_RELATION_GREATER, double>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_d_2:
  relation_into<KOS_RELATION_LESS_EQUAL, double>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_d_3:
  relation_into<KOS_RELATION_GREATER_EQUAL, double>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_d_4:
  relation_into<KOS_RELATION_EQUAL, double>(in);
  goto *k_handlers[(in = next++)->op];
at_relation_d_5:
  relation_into<KOS_RELATION_NOT_EQUAL, double>(in);
  goto *k_handlers[(in = next++)->op];
at_branch_i_0:
  if (branch_taken<KOS_RELATION_LESS, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_i_1:
  if (branch_taken<KOS_RELATION_GREATER, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_i_2:
  if (branch_taken<KOS_RELATION_LESS_EQUAL, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_i_3:
  if (branch_taken<KOS_RELATION_GREATER_EQUAL, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_i_4:
  if (branch_taken<KOS_RELATION_EQUAL, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_i_5:
  if (branch_taken<KOS_RELATION_NOT_EQUAL, int32_t>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_0:
  if (branch_taken<KOS_RELATION_LESS, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_1:
  if (branch_taken<KOS_RELATION_GREATER, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_2:
  if (branch_taken<KOS_RELATION_LESS_EQUAL, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_3:
  if (branch_taken<KOS_RELATION_GREATER_EQUAL, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_4:
  if (branch_taken<KOS_RELATION_EQUAL, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_d_5:
  if (branch_taken<KOS_RELATION_NOT_EQUAL, double>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_widen:
  store_double(in->dst, static_cast<double>(load_int(in->a)));
  goto *k_handlers[(in = next++)->op];
at_move_i:
  store_int(in->dst, load_int(in->a));
  goto *k_handlers[(in = next++)->op];
at_move_d:
  store_double(in->dst, load_double(in->a));
  goto *k_handlers[(in = next++)->op];
at_jump:
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_jump_if_zero:
  if (load_int(in->a) == 0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_jump_if_nonzero:
  if (load_int(in->a) != 0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_skip:
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_math_1:
  if (!thread->XBI_charge_step()) return RAN_FAILED;
  store_double(in->dst, reinterpret_cast<double (*)(double)>(in->function)(load_double(in->a)));
  goto *k_handlers[(in = next++)->op];
at_math_2:
  if (!thread->XBI_charge_step()) return RAN_FAILED;
  store_double(in->dst,
               reinterpret_cast<double (*)(double, double)>(in->function)(load_double(in->a), load_double(in->b)));
  goto *k_handlers[(in = next++)->op];
at_charge:
  if (!thread->XBI_charge_step()) return RAN_FAILED;
  goto *k_handlers[(in = next++)->op];
at_charge_jump:
  if (!thread->XBI_charge_step()) return RAN_FAILED;
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
  // The fused instructions: each product rounded before it is added, as
  // the instructions they stand for round it (this file is compiled
  // without contracting a * b + c into one rounding).
at_multiply_add_d:
  store_double(in->dst, load_double(in->a) * load_double(in->b) + load_double(in->c));
  goto *k_handlers[(in = next++)->op];
at_multiply_subtract_d:
  store_double(in->dst, load_double(in->a) * load_double(in->b) - load_double(in->c));
  goto *k_handlers[(in = next++)->op];
at_add_multiply_d:
  store_double(in->dst, load_double(in->c) + load_double(in->a) * load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_subtract_multiply_d:
  store_double(in->dst, load_double(in->c) - load_double(in->a) * load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_add_multiply_i:
  store_int(in->dst, int32_t(uint32_t(load_int(in->c)) + uint32_t(load_int(in->a)) * uint32_t(load_int(in->b))));
  goto *k_handlers[(in = next++)->op];
at_add_multiply_remainder_i:
  {
    const int32_t a = int32_t(uint32_t(load_int(in->c)) + uint32_t(load_int(in->a)) * uint32_t(load_int(in->b))),
                  b = load_int(in->e);
    if (b == 0 || (a == INT32_MIN && b == -1)) goto no_result;
    store_int(in->dst, a % b);
  }
  goto *k_handlers[(in = next++)->op];
at_add_multiply_wide_d:
  store_double(in->dst, load_double(in->c) + static_cast<double>(load_int(in->a)) * load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_subtract_multiply_wide_d:
  store_double(in->dst, load_double(in->c) - static_cast<double>(load_int(in->a)) * load_double(in->b));
  goto *k_handlers[(in = next++)->op];
at_branch_multiple_i:
  if ((uint32_t(load_int(in->a)) & in->resume) != 0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_branch_not_multiple_i:
  if ((uint32_t(load_int(in->a)) & in->resume) == 0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_add_d:
  store_double(in->dst, products<true>(in));
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_subtract_d:
  store_double(in->dst, products<false>(in));
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_add_add_d:
  store_double(in->dst, products<true>(in) + load_double(in->e));
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_add_subtract_d:
  store_double(in->dst, products<true>(in) - load_double(in->e));
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_subtract_add_d:
  store_double(in->dst, products<false>(in) + load_double(in->e));
  goto *k_handlers[(in = next++)->op];
at_multiply_multiply_subtract_subtract_d:
  store_double(in->dst, products<false>(in) - load_double(in->e));
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_0:
  if (products_branch_taken<KOS_RELATION_LESS, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_1:
  if (products_branch_taken<KOS_RELATION_GREATER, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_2:
  if (products_branch_taken<KOS_RELATION_LESS_EQUAL, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_3:
  if (products_branch_taken<KOS_RELATION_GREATER_EQUAL, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_4:
  if (products_branch_taken<KOS_RELATION_EQUAL, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_add_branch_d_5:
  if (products_branch_taken<KOS_RELATION_NOT_EQUAL, true>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_0:
  if (products_branch_taken<KOS_RELATION_LESS, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_1:
  if (products_branch_taken<KOS_RELATION_GREATER, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_2:
  if (products_branch_taken<KOS_RELATION_LESS_EQUAL, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_3:
  if (products_branch_taken<KOS_RELATION_GREATER_EQUAL, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_4:
  if (products_branch_taken<KOS_RELATION_EQUAL, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_products_subtract_branch_d_5:
  if (products_branch_taken<KOS_RELATION_NOT_EQUAL, false>(in)) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_0:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_LESS>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_1:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_GREATER>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_2:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_LESS_EQUAL>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_3:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_GREATER_EQUAL>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_4:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_EQUAL>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_step_branch_i_5:
  if (!step_charged(in, thread)) return RAN_FAILED;
  if (step_holds<KOS_RELATION_NOT_EQUAL>(in)) {
    next = &code[in->resume];
    goto *k_handlers[(in = next++)->op];
  }
  next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_result_i:
  RTK_put_register(thread->XBI_current_register, RTK_R_INT, load_int(in->a));
  return RAN;
at_result_d:
  RTK_put_register(thread->XBI_current_register, RTK_R_DOUBLE, load_double(in->a));
  return RAN;
at_lodone:
  RTK_put_register(thread->XBI_current_register, RTK_R_INT, int32_t(0));
  return RAN;
at_negate_i:
  store_int(in->dst, int32_t(0u - uint32_t(load_int(in->a))));
  goto *k_handlers[(in = next++)->op];
at_negate_d:
  store_double(in->dst, -load_double(in->a));
  goto *k_handlers[(in = next++)->op];
at_not_i:
  store_int(in->dst, load_int(in->a) == 0 ? 1 : 0);
  goto *k_handlers[(in = next++)->op];
at_not_d:
  store_double(in->dst, load_double(in->a) == 0.0 ? 1.0 : 0.0);
  goto *k_handlers[(in = next++)->op];
at_jump_if_zero_d:
  if (load_double(in->a) == 0.0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_jump_if_nonzero_d:
  if (load_double(in->a) != 0.0) next = &code[in->target];
  goto *k_handlers[(in = next++)->op];
at_note_i:
  RTK_put_register(&last_, RTK_R_INT, load_int(in->a));
  goto *k_handlers[(in = next++)->op];
at_note_d:
  RTK_put_register(&last_, RTK_R_DOUBLE, load_double(in->a));
  goto *k_handlers[(in = next++)->op];
at_result_last:
  RTK_copy_register(thread->XBI_current_register, &last_);
  return RAN;
  // A return, as the statement runs: inside a function the value goes back
  // to the call and everything up to it stops; elsewhere it is reported
  // and the run goes on.
at_add_return_i: {
  const int32_t value = int32_t(uint32_t(load_int(in->a)) + uint32_t(load_int(in->b)));
  RTK_put_register(thread->XBI_current_register, RTK_R_INT, value);
  if (thread->XBI_call_depth) {
    RTK_put_register(&thread->XBI_return_value, RTK_R_INT, value);
    thread->XBI_returning = 1;
    return RAN_FAILED;
  }
  goto returning;
}
at_return_i: {
  const int32_t value = load_int(in->a);
  RTK_put_register(thread->XBI_current_register, RTK_R_INT, value);
  if (thread->XBI_call_depth) {
    RTK_put_register(&thread->XBI_return_value, RTK_R_INT, value);
    thread->XBI_returning = 1;
    return RAN_FAILED;
  }
  goto returning;
}
at_return_d: {
  const double value = load_double(in->a);
  RTK_put_register(thread->XBI_current_register, RTK_R_DOUBLE, value);
  if (thread->XBI_call_depth) {
    RTK_put_register(&thread->XBI_return_value, RTK_R_DOUBLE, value);
    thread->XBI_returning = 1;
    return RAN_FAILED;
  }
}
returning:
  static_cast<KOS_Return_Statement *>(in->function)->report_outside_function(thread);
  if (notes_) RTK_copy_register(&last_, thread->XBI_current_register);
  goto *k_handlers[(in = next++)->op];
at_body_done:
  return RAN;
at_add_call_script:
  store_int(in->a, int32_t(uint32_t(load_int(in->b)) + uint32_t(load_int(in->e))));
  if (!call_script(in, thread)) return RAN_FAILED;
  goto *k_handlers[(in = next++)->op];
at_subtract_call_script:
  store_int(in->a, int32_t(uint32_t(load_int(in->b)) - uint32_t(load_int(in->e))));
  if (!call_script(in, thread)) return RAN_FAILED;
  goto *k_handlers[(in = next++)->op];
at_call_script:
  if (!call_script(in, thread)) return RAN_FAILED;
  goto *k_handlers[(in = next++)->op];
  // (Called by its own class's run, not through the node protocol: the
  // builder took the node for a send of that class.)
at_send:
  if (!static_cast<KOS_Method_Call *>(in->function)->KOS_Method_Call::KOS_execute_node_with_thread(thread))
    return RAN_FAILED;
  if (failed(thread)) [[unlikely]]
    goto no_result;
  if (thread->XBI_run_serial != bound_run_ && !bind_after_nested_run(thread)) [[unlikely]]
    return RAN_FAILED;
  goto *k_handlers[(in = next++)->op];
at_store_char:
  {
    const int8_t value = int8_t(uint32_t(load_int(in->a)));
    std::memcpy(in->dst, &value, 1);
  }
  goto *k_handlers[(in = next++)->op];
no_result : {
  // The part runs the general way, which reports; the program goes on
  // after it when it succeeds.
  uint32_t pc = uint32_t(in - code);
  const Outcome outcome = fall_back(thread, in->unit, &pc);
  if (outcome != Outcome(k_go_on)) return outcome;
  if (!bind()) return RAN_FAILED;  // cannot happen: the general run changes no type or frame
  in = &code[pc];
  next = in + 1;
  goto *k_handlers[in->op];
}
}

#undef KOS_TYPED_PROGRAM_RUN_PLACEMENT
