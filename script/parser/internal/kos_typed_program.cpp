// The typed program's building: a loop, an if form, a function body or an
// operation of int and double values becomes a short list of typed
// instructions (kos_typed_program_code.h) over cells and variable slots,
// with the guards that tell when it no longer fits its nodes. Running it is
// in kos_typed_program_run.cpp.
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

#include <array>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// The typed operators' numbering in the operations (none, + - * / %, then
// the relations).
constexpr uint8_t k_typed_add = 1, k_typed_relation = 6;

}  // namespace

uint8_t KOS_fuse_typed_instructions = 1;
std::atomic<uint64_t> KOS_fused_typed_instructions{0};
std::atomic<uint64_t> KOS_shifted_typed_divisions{0};

// ---- Building ----

class KOS_Typed_Program_Builder {
 public:
  explicit KOS_Typed_Program_Builder(KOS_Typed_Program *program) : p(program) {}

  // An operand: a cell of the program (constants, intermediate values) or
  // a variable's slot.
  struct Ref {
    bool variable = false;
    uint32_t index = 0;
    uint8_t code = 0;
  };

  bool operation_program(KOS_Binary_Operation *operation) {
    unit_ = add_unit(KOS_Typed_Program::UNIT_OWN, operation);
    // The operation's own flag is tested by its evaluation just before.
    own_ = operation;
    Ref value;
    if (auto *assignment = dynamic_cast<KOS_Assignment_Operation *>(operation)) {
      if (!assignment_value(assignment, &value)) return false;
    } else if (!operation_value(operation, &value)) {
      return false;
    }
    emit(value.code == RTK_R_INT ? OP_RESULT_I : OP_RESULT_D, value, {}, {});
    return finish();
  }

  bool if_program(KOS_If_Form *form) {
    p->notes_ = notes_ = true;
    if (!if_form(form)) return false;
    emit(OP_RESULT_LAST, {}, {}, {}, false, false, false);
    return finish();
  }

  // A function's whole body: its parameters (int or double variables)
  // take the call's values at the start, and a return anywhere in it goes
  // back to the call.
  bool body_program(KOS_Function_Body_Form *form) {
    KOF_Object_Array *parameters = form->KOS_parameters;
    KOS_Node *body = form->KOS_body;
    if (!parameters || !body) return false;
    guard_word(&form->KOS_body);
    p->list_guards_.push_back({parameters, parameters->length, UINT32_MAX, nullptr});
    for (uint32_t i = 0; i < parameters->length; ++i) {
      auto *parameter = static_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(parameters->elements[i]));
      if (!parameter || parameter->get_KOF_class() != KOS_Common_Identifier::KOF_class_record() ||
          !plain_number_type(parameter->KOS_type))
        return false;
      guard_list(parameters, i, parameters->elements[i]);
      p->parameters_.push_back(variable(parameter, uint8_t(parameter->KOS_type->RTK_r_type)).index);
    }
    returns_ = true;
    std::vector<uint16_t> units;
    body_units_ = &units;
    if (!body_parts(body)) return false;
    body_units_ = nullptr;
    const uint32_t done = emit(OP_BODY_DONE, {}, {}, {}, false, false, false);
    for (uint16_t index : units) p->units_[index].resume = done;
    return finish();
  }

  bool loop_program(KOS_For_Form *form) {
    sends_ = true;
    if (!loop(form)) return false;
    emit(OP_LOOP_DONE, {}, {}, {});
    const uint32_t done = uint32_t(p->code_.size() - 1);
    for (uint32_t index : outer_exits_) p->units_[index].false_target = done;
    for (uint32_t index : outer_branches_) p->code_[index].target = done;
    return finish();
  }

 private:
  KOS_Typed_Program *p;
  KOS_Binary_Operation *own_ = nullptr;
  uint16_t unit_ = 0;
  bool notes_ = false;  // where the register's value must be noted (an if form's program, outside loops)
  bool returns_ = false;  // a function body's program: returns anywhere in it
  bool in_script_arguments_ = false;  // a script call's arguments: no calls among them
  // A loop's program: its statements may be sends, and "=" may store into a
  // plain char variable (neither in an if form's or a function body's
  // program, which follow the register or keep a body's own variables).
  bool sends_ = false;
  std::vector<bool> constants_;       // by cell: holds a constant
  uint32_t depth_ = 0;
  struct Operand_Ref {
    uint32_t instruction;
    uint8_t operand;
    Ref ref;
  };
  std::vector<Operand_Ref> refs_;
  std::vector<uint32_t> outer_exits_, outer_branches_;

  uint16_t add_unit(KOS_Typed_Program::Unit_Kind kind, KOS_Node_Protocol *node) {
    KOS_Typed_Program::Unit unit;
    unit.kind = kind;
    unit.node = node;
    p->units_.push_back(unit);
    return uint16_t(p->units_.size() - 1);
  }

  Ref cell(uint8_t code) {
    p->cells_.push_back({});
    constants_.push_back(false);
    return Ref{false, uint32_t(p->cells_.size() - 1), code};
  }

  Ref constant_cell(uint8_t code, const RTK_Register &value) {
    Ref out = cell(code);
    constants_[out.index] = true;
    if (code == RTK_R_INT)
      p->cells_[out.index].i = value.RTK_register_value.RTK_int;
    else
      p->cells_[out.index].d = value.RTK_register_value.RTK_double;
    return out;
  }

  Ref variable(KOS_Node *node, uint8_t code) {
    p->variables_.push_back({static_cast<KOS_Common_Identifier *>(node), code});
    return Ref{true, uint32_t(p->variables_.size() - 1), code};
  }

  uint32_t emit(uint8_t op, Ref a, Ref b, Ref dst, bool has_a = true, bool has_b = true, bool has_dst = true) {
    KOS_Typed_Program::Instruction instruction;
    instruction.op = op;
    instruction.unit = unit_;
    p->code_.push_back(instruction);
    const uint32_t at = uint32_t(p->code_.size() - 1);
    if (has_a && a.code) refs_.push_back({at, 0, a});
    if (has_b && b.code) refs_.push_back({at, 1, b});
    if (has_dst && dst.code) refs_.push_back({at, 2, dst});
    return at;
  }

  // The last instruction writes `dst`: retargets it to `to`.
  void retarget_last(Ref dst, Ref to) {
    for (Operand_Ref &ref : refs_)
      if (ref.instruction == p->code_.size() - 1 && ref.operand == 2 && !ref.ref.variable &&
          ref.ref.index == dst.index)
        ref.ref = to;
  }

  void guard_list(const KOF_Object_Array *list, uint32_t index, const void *element) {
    p->list_guards_.push_back({list, list->length, index, element});
  }

  // An operand as the operation's typed evaluation reads it, at `code`.
  bool operand_value(KOS_Binary_Operation *owner, const KOS_Binary_Operation::Typed_Operand &operand,
                     const RTK_Register &constant, uint8_t code, Ref *out) {
    (void)owner;
    if (operand.kind == KOS_Binary_Operation::KOS_OPERAND_CONSTANT) {
      *out = constant_cell(code, constant);
      return true;
    }
    if (operand.parentheses) {
      auto *block = static_cast<KOS_Block *>(operand.parentheses);
      if (block->KOS_subnodes->length != operand.parentheses_length ||
          operand.parentheses_index >= operand.parentheses_length ||
          block->KOS_subnodes->elements[operand.parentheses_index] !=
              static_cast<const KOS_Node_Protocol *>(operand.node))
        return false;
      guard_list(block->KOS_subnodes, operand.parentheses_index, block->KOS_subnodes->elements[operand.parentheses_index]);
    }
    Ref value;
    if (operand.kind == KOS_Binary_Operation::KOS_OPERAND_VARIABLE) {
      value = variable(operand.node, operand.code);
    } else if (operand.kind == KOS_Binary_Operation::KOS_OPERAND_OPERATION) {
      if (!operation_value(static_cast<KOS_Binary_Operation *>(operand.node), &value)) return false;
    } else if (operand.kind == KOS_Binary_Operation::KOS_OPERAND_CALL) {
      if (!call_value(operand.node, &value)) return false;
    } else if (operand.kind == KOS_Binary_Operation::KOS_OPERAND_UNARY) {
      if (!unary_value(operand.node, &value)) return false;
    } else {
      return false;
    }
    if (value.code != operand.code) return false;
    if (value.code == code) {
      *out = value;
      return true;
    }
    if (!(value.code == RTK_R_INT && code == RTK_R_DOUBLE)) return false;
    if (!value.variable && constants_[value.index]) {
      RTK_Register wide{};
      RTK_put_register(&wide, RTK_R_DOUBLE, static_cast<double>(p->cells_[value.index].i));
      *out = constant_cell(RTK_R_DOUBLE, wide);
      return true;
    }
    *out = cell(RTK_R_DOUBLE);
    emit(OP_WIDEN, value, {}, *out, true, false, true);
    return true;
  }

  // A call of a built-in math function with exactly the arguments it
  // reads, each an int or double constant, plain variable, typed operation
  // or such a call (in parentheses too), read as a double the way the
  // general call reads it.
  bool call_value(KOS_Node *node, Ref *out) {
    if (!node || node->get_KOF_class() != KOS_Function_Call::KOF_class_record() || in_script_arguments_) return false;
    auto *call = static_cast<KOS_Function_Call *>(node);
    const uint32_t kind = call->KOS_function_kind;
    if (kind == RTK_FUNCTION_SCRIPT) return script_call_value(call, out);
    const uint32_t count = kind == RTK_FUNCTION_MATH_1 ? 1 : kind == RTK_FUNCTION_MATH_2 ? 2 : 0;
    if (!count || !call->KOS_function_address || !call->KOS_type || call->KOS_type->RTK_r_type != RTK_R_DOUBLE)
      return false;
    KOF_Object_Array *arguments = call->KOS_arguments;
    if (!arguments || arguments->length != count) return false;
    Ref values[2];
    for (uint32_t i = 0; i < count; ++i) {
      guard_list(arguments, i, arguments->elements[i]);
      const uint32_t start = uint32_t(p->code_.size());
      if (!argument_value(dynamic_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(arguments->elements[i])), &values[i]))
        return false;
      if (i == 1 && !read_before(&values[0], start)) return false;
    }
    *out = cell(RTK_R_DOUBLE);
    emit(count == 1 ? OP_MATH_1 : OP_MATH_2, values[0], values[1], *out, true, count == 2, true);
    p->code_.back().function = reinterpret_cast<void *>(call->KOS_function_address);
    p->has_calls_ = true;
    return true;
  }

  // A call of the script's own function of int or double type, with one
  // or two int or double parameters, whose arguments are typed work
  // without calls (so nothing of them runs before the call's step and
  // checks in the general evaluation either); ints are widened for double
  // parameters as "=" does.
  bool script_call_value(KOS_Function_Call *call, Ref *out) {
    KOS_Script_Function *function = call->KOS_script_function;
    KOS_Function_Body_Form *definition = function ? function->KOS_definition : nullptr;
    KOF_Object_Array *parameters = definition ? definition->KOS_parameters : nullptr;
    KOF_Object_Array *arguments = call->KOS_arguments;
    if (!parameters || !arguments || parameters->length != arguments->length ||
        parameters->length < 1 || parameters->length > 2)
      return false;
    const RTK_Type *result = call->KOS_type;
    if (!result || result != function->KOS_result_type || !plain_number_type(result)) return false;
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&call->KOS_script_function), function});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&function->KOS_definition), definition});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&call->KOS_type), result});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&function->KOS_result_type), result});
    Ref values[2];
    uint8_t codes[2] = {0, 0};
    for (uint32_t i = 0; i < parameters->length; ++i) {
      auto *parameter = static_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(parameters->elements[i]));
      const RTK_Type *type = parameter->KOS_type;
      if (!plain_number_type(type)) return false;
      p->word_guards_.push_back({reinterpret_cast<const void *const *>(&parameter->KOS_type), type});
      guard_list(arguments, i, arguments->elements[i]);
      in_script_arguments_ = true;
      const bool typed =
          value_of(dynamic_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(arguments->elements[i])), &values[i]);
      in_script_arguments_ = false;
      if (!typed) return false;
      codes[i] = uint8_t(type->RTK_r_type);
      if (values[i].code == codes[i]) continue;
      if (!(values[i].code == RTK_R_INT && codes[i] == RTK_R_DOUBLE)) return false;
      const Ref wide = cell(RTK_R_DOUBLE);
      emit(OP_WIDEN, values[i], {}, wide, true, false, true);
      values[i] = wide;
    }
    const uint8_t code = uint8_t(result->RTK_r_type);
    *out = cell(code);
    emit(OP_CALL_SCRIPT, values[0], values[1], *out, true, parameters->length == 2, true);
    p->code_.back().function = call;
    p->code_.back().c = definition;  // held by the guards above
    p->code_.back().target = typed_program_call_codes(parameters->length, codes[0], codes[1], code);
    p->has_calls_ = p->has_script_calls_ = true;
    return true;
  }

  // A left operand that is a plain variable is read where the general
  // evaluation reads it, before the right operand runs: where the right
  // operand (its instructions from `start` on) calls the script's
  // functions, which may change the variable, it is copied into a cell
  // ahead of them. (An operand's instructions hold no jumps, and nothing
  // emitted before them refers past `start`.)
  bool read_before(Ref *left, uint32_t start) {
    if (!left->variable) return true;
    bool calls = false;
    for (uint32_t at = start; at < p->code_.size(); ++at) {
      const uint8_t op = p->code_[at].op;
      if (op == OP_CALL_SCRIPT) calls = true;
      if ((op >= OP_BRANCH_I && op < OP_WIDEN) || (op >= OP_JUMP && op <= OP_SKIP) || op == OP_JUMP_IF_ZERO_D ||
          op == OP_JUMP_IF_NONZERO_D || op == OP_CHARGE_JUMP)
        return false;
    }
    if (!calls) return true;
    KOS_Typed_Program::Instruction move;
    move.op = left->code == RTK_R_INT ? OP_MOVE_I : OP_MOVE_D;
    move.unit = unit_;
    p->code_.insert(p->code_.begin() + start, move);
    for (Operand_Ref &ref : refs_)
      if (ref.instruction >= start) ++ref.instruction;
    const Ref held = cell(left->code);
    refs_.push_back({start, 0, *left});
    refs_.push_back({start, 2, held});
    *left = held;
    return true;
  }

  // An int of 4 bytes or a double of 8.
  static bool plain_number_type(const RTK_Type *type) {
    return type && ((type->RTK_r_type == RTK_R_INT && type->RTK_byte_size == 4) ||
                    (type->RTK_r_type == RTK_R_DOUBLE && type->RTK_byte_size == 8)) &&
           type->RTK_special_type != RTK_SPECIAL_DEFINED_FUNCTION;
  }

  // Each script call's kept cells: written by an instruction before it and
  // read by one after it (a program with calls runs straight through).
  bool keep_cells_across_calls() {
    for (uint32_t at = 0; at < p->code_.size(); ++at) {
      if (!typed_program_calls(p->code_[at].op)) continue;
      const uint32_t first = uint32_t(p->kept_cells_.size());
      for (const Operand_Ref &write : refs_) {
        if (write.operand != 2 || write.ref.variable || write.instruction >= at) continue;
        bool read_after = false;
        for (const Operand_Ref &read : refs_)
          read_after = read_after || (read.operand != 2 && !read.ref.variable && read.ref.index == write.ref.index &&
                                      read.instruction > at);
        bool listed = false;
        for (uint32_t i = first; i < p->kept_cells_.size(); ++i) listed = listed || p->kept_cells_[i] == write.ref.index;
        if (read_after && !listed) {
          p->kept_cells_.push_back(write.ref.index);
          p->kept_codes_.push_back(write.ref.code);
        }
      }
      const uint32_t count = uint32_t(p->kept_cells_.size()) - first;
      if (count > typed_program_call_cells || p->kept_ranges_.size() >= UINT16_MAX) return false;
      p->code_[at].unit = uint16_t(p->kept_ranges_.size());
      p->kept_ranges_.push_back({first, count});
    }
    return true;
  }

  // An int division or remainder whose divisor may be 0 or -1: it may
  // have no result, and the operation then runs again the general way.
  bool may_lack_result(const KOS_Typed_Program::Instruction &instruction, uint32_t at) const {
    // (The fused remainder's divisor is its operand e.)
    const bool fused = instruction.op == OP_ADD_MULTIPLY_REMAINDER_I;
    if (instruction.op != OP_DIVIDE_I && instruction.op != OP_REMAINDER_I && !fused) return false;
    for (const Operand_Ref &ref : refs_) {
      if (ref.instruction != at || ref.operand != (fused ? 5 : 1)) continue;
      if (ref.ref.variable || !constants_[ref.ref.index]) return true;
      const int32_t divisor = p->cells_[ref.ref.index].i;
      return divisor == 0 || divisor == -1;
    }
    return true;
  }

  bool argument_value(KOS_Node *node, Ref *out) {
    Ref value;
    if (!value_of(node, &value)) return false;
    if (value.code == RTK_R_DOUBLE) {
      *out = value;
      return true;
    }
    if (value.code != RTK_R_INT) return false;
    *out = cell(RTK_R_DOUBLE);
    emit(OP_WIDEN, value, {}, *out, true, false, true);
    return true;
  }

  // A node's own int or double value: a numeric constant, a plain
  // variable, a built-in math call, a typed operation or "-" or "!" of
  // such a value (in parentheses too).
  bool value_of(KOS_Node *node, Ref *out) {
    node = through_parentheses(node);
    if (!node) return false;
    const ZQ_Class *cls = node->get_KOF_class();
    if (cls == KOS_Common_Identifier::KOF_class_record()) {
      const RTK_Type *type = node->KOS_type;
      if (!type || !((type->RTK_r_type == RTK_R_INT && type->RTK_byte_size == 4) ||
                     (type->RTK_r_type == RTK_R_DOUBLE && type->RTK_byte_size == 8)))
        return false;
      *out = variable(node, uint8_t(type->RTK_r_type));
      return true;
    }
    if (cls == KOS_Function_Call::KOF_class_record()) return call_value(node, out);
    if (cls == KOS_OP_Arithmetic_Negate::KOF_class_record() || cls == KOS_OP_Logical_Not::KOF_class_record())
      return unary_value(node, out);
    if (auto *constant = dynamic_cast<KOS_Numeric_Constant *>(node)) {
      RTK_Register loaded{};
      if (!constant->KOS_load_value(&loaded)) return false;
      if (loaded.RTK_register_type != RTK_R_INT && loaded.RTK_register_type != RTK_R_DOUBLE) return false;
      *out = constant_cell(uint8_t(loaded.RTK_register_type), loaded);
      return true;
    }
    auto *operation = dynamic_cast<KOS_Binary_Operation *>(node);
    return operation && !dynamic_cast<KOS_Assignment_Operation *>(operation) &&
           !dynamic_cast<KOS_Logical_Operation *>(operation) && operation_value(operation, out);
  }

  // The int or double operation's unary function, as it resolved it from
  // its operand's type (unary operators do not promote).
  static bool unary_function_is_typed(KOS_Unary_Operation *unary, uint8_t code) {
    const bool negate = unary->get_KOF_class() == KOS_OP_Arithmetic_Negate::KOF_class_record();
    return unary->KOS_result_function ==
           (negate ? KOS_negate_result_function(code) : KOS_logical_not_result_function(code));
  }

  // "-" or "!" of an int or double value: its own code.
  bool unary_value(KOS_Node *node, Ref *out) {
    auto *unary = static_cast<KOS_Unary_Operation *>(node);
    const RTK_Type *type = unary->KOS_type;
    if (!unary->KOS_operand || unary->KOS_converter || !type ||
        !((type->RTK_r_type == RTK_R_INT && type->RTK_byte_size == 4) ||
          (type->RTK_r_type == RTK_R_DOUBLE && type->RTK_byte_size == 8)))
      return false;
    const uint8_t code = uint8_t(type->RTK_r_type);
    if (!unary_function_is_typed(unary, code)) return false;
    guard_word(&unary->KOS_operand);
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&unary->KOS_type), unary->KOS_type});
    Ref value;
    if (!value_of(unary->KOS_operand, &value) || value.code != code) return false;
    const bool negate = unary->get_KOF_class() == KOS_OP_Arithmetic_Negate::KOF_class_record();
    *out = cell(code);
    const uint8_t op = negate ? (code == RTK_R_INT ? OP_NEGATE_I : OP_NEGATE_D) : (code == RTK_R_INT ? OP_NOT_I : OP_NOT_D);
    emit(op, value, {}, *out, true, false, true);
    return true;
  }

  // A typed operation's value (its own code).
  bool operation_value(KOS_Binary_Operation *operation, Ref *out) {
    if (!operation->typed_code() || operation->KOS_evaluates_by_subclass) return false;
    if (!operation->KOS_result_function || !operation->KOS_left_operand || !operation->KOS_right_operand)
      return false;
    if (operation != own_) p->zero_flag_guards_.push_back(&operation->KOS_evaluates_by_subclass);
    const uint8_t code = operation->typed_code_, operand_code = operation->typed_operand_code_;
    const uint8_t op = operation->typed_operator_;
    Ref a, b;
    if (!operand_value(operation, operation->left_typed_, operation->left_constant_, operand_code, &a)) return false;
    const uint32_t right_start = uint32_t(p->code_.size());
    if (!operand_value(operation, operation->right_typed_, operation->right_constant_, operand_code, &b) ||
        !read_before(&a, right_start))
      return false;
    uint8_t instruction;
    if (op >= k_typed_relation) {
      const uint8_t relation = uint8_t(op - k_typed_relation);
      if (relation >= KOS_RELATION_COUNT) return false;
      instruction = uint8_t((operand_code == RTK_R_INT ? OP_RELATION_I : OP_RELATION_D) + relation);
    } else if (op >= k_typed_add && op < k_typed_relation) {
      if (code == RTK_R_INT)
        instruction = uint8_t(OP_ADD_I + (op - k_typed_add));
      else if (op - k_typed_add <= 3)
        instruction = uint8_t(OP_ADD_D + (op - k_typed_add));
      else
        return false;
    } else {
      return false;
    }
    if (fold(instruction, a, b, code, out)) return true;
    *out = cell(code);
    emit(instruction, a, b, *out);
    return true;
  }

  // An operation of two constants is a constant: its value, as its
  // instruction would compute it at each run, is taken once here (not an
  // int division without a result, which runs and reports the general way).
  bool fold(uint8_t instruction, Ref a, Ref b, uint8_t code, Ref *out) {
    if (a.variable || b.variable || !constants_[a.index] || !constants_[b.index]) return false;
    const KOS_Typed_Program::Cell x = p->cells_[a.index], y = p->cells_[b.index];
    RTK_Register value{};
    auto put_int = [&](int32_t v) { RTK_put_register(&value, RTK_R_INT, v); };
    auto put_double = [&](double v) { RTK_put_register(&value, RTK_R_DOUBLE, v); };
    const uint32_t u = uint32_t(x.i), v = uint32_t(y.i);
    if (instruction >= OP_RELATION_I && instruction < OP_RELATION_I + KOS_RELATION_COUNT) {
      const auto relation = KOS_Relation(instruction - OP_RELATION_I);
      put_int(KOS_relation_holds(relation, x.i, y.i) ? 1 : 0);
    } else if (instruction >= OP_RELATION_D && instruction < OP_RELATION_D + KOS_RELATION_COUNT) {
      const auto relation = KOS_Relation(instruction - OP_RELATION_D);
      put_int(KOS_relation_holds(relation, x.d, y.d) ? 1 : 0);
    } else {
      switch (instruction) {
        case OP_ADD_I: put_int(int32_t(u + v)); break;
        case OP_SUBTRACT_I: put_int(int32_t(u - v)); break;
        case OP_MULTIPLY_I: put_int(int32_t(u * v)); break;
        case OP_DIVIDE_I:
        case OP_REMAINDER_I:
          if (y.i == 0 || (x.i == INT32_MIN && y.i == -1)) return false;
          put_int(instruction == OP_DIVIDE_I ? x.i / y.i : x.i % y.i);
          break;
        case OP_ADD_D: put_double(x.d + y.d); break;
        case OP_SUBTRACT_D: put_double(x.d - y.d); break;
        case OP_MULTIPLY_D: put_double(x.d * y.d); break;
        case OP_DIVIDE_D: put_double(x.d / y.d); break;
        default: return false;
      }
    }
    if (value.RTK_register_type != code) return false;
    *out = constant_cell(code, value);
    return true;
  }

  // A typed assignment: stores at its last instruction; its value is the
  // variable's.
  bool assignment_value(KOS_Assignment_Operation *assignment, Ref *out) {
    if (!assignment->KOS_assignment_function || !assignment->KOS_left_operand || !assignment->KOS_right_operand)
      return false;
    const uint32_t kind = assignment->KOS_assignment_kind() % KOS_ASSIGNMENT_KIND_COUNT;
    if (!assignment->operands_prepared_) assignment->prepare_constant_operands();
    if (!assignment->typed_assignment_) assignment->prepare_typed_assignment(kind);
    if (assignment->typed_assignment_ <= 1) return char_assignment_value(assignment, kind, out);
    const uint8_t code = uint8_t(assignment->typed_assignment_ - 1);
    if (code != RTK_R_INT && code != RTK_R_DOUBLE) return false;
    const Ref target = variable(assignment->KOS_left_operand, code);
    Ref value;
    if (!operand_value(assignment, assignment->right_typed_, assignment->right_constant_, code, &value)) return false;
    const bool whole = code == RTK_R_INT;
    switch (kind) {
      case KOS_ASSIGN:
        if (!value.variable && !p->code_.empty() && produced_by_last(value))
          retarget_last(value, target);
        else
          emit(whole ? OP_MOVE_I : OP_MOVE_D, value, {}, target, true, false, true);
        break;
      case KOS_ASSIGN_ADD: emit(whole ? OP_ADD_I : OP_ADD_D, target, value, target); break;
      case KOS_ASSIGN_SUBTRACT: emit(whole ? OP_SUBTRACT_I : OP_SUBTRACT_D, target, value, target); break;
      case KOS_ASSIGN_MULTIPLY: emit(whole ? OP_MULTIPLY_I : OP_MULTIPLY_D, target, value, target); break;
      case KOS_ASSIGN_DIVIDE:
        if (whole) return false;
        emit(OP_DIVIDE_D, target, value, target);
        break;
      default: return false;
    }
    *out = target;
    return true;
  }

  // "=" of a plain char variable from int work, in a loop's program: the
  // general "=" takes the int's low 8 bits (its function for a char and an
  // int) and stores the char; so does OP_STORE_CHAR. Its value is the
  // variable's.
  bool char_assignment_value(KOS_Assignment_Operation *assignment, uint32_t kind, Ref *out) {
    if (!sends_ || notes_ || returns_ || kind != KOS_ASSIGN ||
        assignment->left_kind_ != KOS_Binary_Operation::KOS_OPERAND_VARIABLE || assignment->KOS_left_converter ||
        assignment->KOS_right_converter ||
        assignment->KOS_assignment_function != KOS_assignment_pair_function(KOS_ASSIGN, RTK_R_CHAR, RTK_R_INT))
      return false;
    KOS_Node *left = assignment->KOS_left_operand;
    const RTK_Type *type = left->KOS_type;
    if (left->get_KOF_class() != KOS_Common_Identifier::KOF_class_record() || !type ||
        type->RTK_r_type != RTK_R_CHAR || type->RTK_byte_size != 1 ||
        type->RTK_special_type == RTK_SPECIAL_DEFINED_FUNCTION)
      return false;
    guard_word(&assignment->KOS_left_operand);
    guard_word(&assignment->KOS_right_operand);
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&assignment->KOS_assignment_function),
                               reinterpret_cast<const void *>(assignment->KOS_assignment_function)});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&assignment->KOS_left_converter), nullptr});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&assignment->KOS_right_converter), nullptr});
    const Ref target = variable(left, RTK_R_CHAR);
    Ref value;
    if (!value_of(assignment->KOS_right_operand, &value) || value.code != RTK_R_INT) return false;
    emit(OP_STORE_CHAR, value, {}, target, true, false, true);
    *out = target;
    return true;
  }

  // A statement that is a send, in a loop's program: one instruction that
  // runs the send as the statement would. Its unit holds what the body's
  // general run does after it when the send answers but leaves an error.
  bool send_statement(KOS_Method_Call *send) {
    if (!sends_ || notes_ || returns_ || in_script_arguments_) return false;
    const KOS_Typed_Program::Unit body = p->units_[unit_];
    const uint16_t rest = add_unit(KOS_Typed_Program::UNIT_REST, body.node);
    p->units_[rest].statements = body.statements;
    p->units_[rest].first = body.statements ? body.first + 1 : 0;
    p->units_[rest].end = body.statements ? body.end : 0;
    body_units_->push_back(rest);  // goes on where the body's part goes on
    unit_ = rest;
    emit(OP_SEND, {}, {}, {}, false, false, false);
    p->code_.back().function = send;
    p->has_sends_ = true;
    return true;
  }

  bool produced_by_last(Ref value) {
    for (const Operand_Ref &ref : refs_)
      if (ref.instruction == p->code_.size() - 1 && ref.operand == 2 && !ref.ref.variable &&
          ref.ref.index == value.index)
        return true;
    return false;
  }

  // A header part: typed work, directly or as the one subnode of a plain
  // expression.
  KOS_Node *part_of(KOS_Node *node) {
    if (node && node->get_KOF_class() == KOS_Expression::KOF_class_record()) {
      auto *expression = static_cast<KOS_Expression *>(node);
      if (expression->KOS_subnodes->length != 1 || !expression->KOS_subnodes->elements[0]) return nullptr;
      guard_list(expression->KOS_subnodes, 0, expression->KOS_subnodes->elements[0]);
      node = dynamic_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(expression->KOS_subnodes->elements[0]));
    }
    return node;
  }
  KOS_Binary_Operation *work_of(KOS_Node *node) { return dynamic_cast<KOS_Binary_Operation *>(part_of(node)); }

  bool work(KOS_Binary_Operation *operation, Ref *out) {
    if (!operation) return false;
    if (auto *assignment = dynamic_cast<KOS_Assignment_Operation *>(operation)) return assignment_value(assignment, out);
    return operation_value(operation, out);
  }

  bool loop(KOS_For_Form *form) {
    if (++depth_ > 64) return false;
    KOF_Object_Array *parts = form->KOS_subnodes;
    if (parts->length <= 1) return false;
    auto *header = dynamic_cast<KOS_For_Statement *>(static_cast<KOS_Node_Protocol *>(parts->elements[1]));
    if (!header || !header->KOS_init_node || !header->KOS_condition_node || !header->KOS_step_node) return false;
    guard_list(parts, 1, parts->elements[1]);
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&header->KOS_init_node), header->KOS_init_node});
    p->word_guards_.push_back(
        {reinterpret_cast<const void *const *>(&header->KOS_condition_node), header->KOS_condition_node});
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(&header->KOS_step_node), header->KOS_step_node});
    p->word_guards_.push_back(
        {reinterpret_cast<const void *const *>(&form->KOS_attached_body), form->KOS_attached_body});
    const bool outermost = depth_ == 1;
    // Nothing in a loop is noted: the loop leaves its last condition, an
    // int 0, in the register.
    const bool notes = notes_;
    notes_ = false;
    Ref ignored;
    // The first part.
    const uint16_t init = add_unit(KOS_Typed_Program::UNIT_SIMPLE, header->KOS_init_node);
    unit_ = init;
    if (!work(work_of(header->KOS_init_node), &ignored)) return false;
    p->units_[init].resume = uint32_t(p->code_.size());
    // The condition: an int value, its exit patched once known.
    const uint32_t condition_start = uint32_t(p->code_.size());
    emit(OP_CHARGE, {}, {}, {}, false, false, false);
    const uint16_t condition = add_unit(KOS_Typed_Program::UNIT_CONDITION, header->KOS_condition_node);
    unit_ = condition;
    KOS_Node *test = part_of(header->KOS_condition_node);
    std::vector<uint32_t> branches;
    Truth truth;
    if (!test || !condition_jumps(test, false, &branches, &truth) || truth.code != RTK_R_INT) return false;
    p->units_[condition].resume = uint32_t(p->code_.size());
    // The body; its parts go on with the step.
    std::vector<uint16_t> body_units;
    std::vector<uint16_t> *outer_body = body_units_;
    body_units_ = &body_units;
    const bool body_ok = !form->KOS_attached_body || body_parts(form->KOS_attached_body);
    body_units_ = outer_body;
    if (!body_ok) return false;
    // The step, then the condition again.
    const uint16_t step = add_unit(KOS_Typed_Program::UNIT_SIMPLE, header->KOS_step_node);
    const uint32_t step_start = uint32_t(p->code_.size());
    unit_ = step;
    if (!work(work_of(header->KOS_step_node), &ignored)) return false;
    // Back to the condition: the turn's step is charged by the jump itself,
    // one instruction where a jump to the charge took two.
    const uint32_t jump = emit(OP_CHARGE_JUMP, {}, {}, {}, false, false, false);
    p->code_[jump].target = condition_start + 1;
    p->units_[step].resume = condition_start;
    for (uint16_t index : body_units) p->units_[index].resume = step_start;
    const uint32_t exit = uint32_t(p->code_.size());
    notes_ = notes;
    if (notes) note(truth_constant(RTK_R_INT, false));
    if (outermost) {
      outer_exits_.push_back(condition);
      outer_branches_.insert(outer_branches_.end(), branches.begin(), branches.end());
    } else {
      p->units_[condition].false_target = exit;
      for (uint32_t branch : branches) p->code_[branch].target = exit;
    }
    --depth_;
    return true;
  }

  std::vector<uint16_t> *body_units_ = nullptr;  // the parts of the body being built

  void drop_destination_of_last() {
    const uint32_t last = uint32_t(p->code_.size() - 1);
    for (size_t i = refs_.size(); i-- > 0;)
      if (refs_[i].instruction == last && refs_[i].operand == 2) refs_.erase(refs_.begin() + long(i));
  }

  void guard_word(KOS_Node *const *field) {
    p->word_guards_.push_back({reinterpret_cast<const void *const *>(field), *field});
  }

  // The operand between parentheses (any depth), guarding the lists it
  // was found in; the node itself when it is not a parenthesis block.
  KOS_Node *through_parentheses(KOS_Node *node) {
    for (int depth = 0; node && depth < 64; ++depth) {
      if (node->get_KOF_class() != KOS_Parenthesis_Block::KOF_class_record() &&
          node->get_KOF_class() != KOS_Block::KOF_class_record())
        return node;
      auto *block = static_cast<KOS_Block *>(node);
      if (!block->KOS_is_parenthesis) return nullptr;
      KOS_Node *inner = block->KOS_inner_node();
      if (!inner) return nullptr;
      KOF_Object_Array *list = block->KOS_subnodes;
      uint32_t at = 0;
      while (at < list->length && list->elements[at] != static_cast<KOS_Node_Protocol *>(inner)) ++at;
      if (at == list->length) return nullptr;
      for (uint32_t i = 0; i <= at; ++i) guard_list(list, i, list->elements[i]);
      node = inner;
    }
    return nullptr;
  }

  static uint8_t negated_relation(uint8_t relation) {
    switch (relation) {
      case KOS_RELATION_LESS: return KOS_RELATION_GREATER_EQUAL;
      case KOS_RELATION_GREATER: return KOS_RELATION_LESS_EQUAL;
      case KOS_RELATION_LESS_EQUAL: return KOS_RELATION_GREATER;
      case KOS_RELATION_GREATER_EQUAL: return KOS_RELATION_LESS;
      case KOS_RELATION_EQUAL: return KOS_RELATION_NOT_EQUAL;
      default: return KOS_RELATION_EQUAL;
    }
  }

  // What a condition leaves in the register: an int or double 1 or 0
  // as it holds or not, or the value itself.
  struct Truth {
    bool value = false;  // `ref` in either case
    uint8_t code = RTK_R_INT;
    Ref ref;
  };

  // A condition as jumps: the code goes on to `jumps` (targets set by the
  // caller) when the condition's truth is `jump_when`, and falls through
  // otherwise. An int or double value (a typed operation, a plain
  // variable, a constant, a math call), "!" of a condition, or && and ||
  // of conditions, which skip their right operand as the general
  // evaluation does.
  bool condition_jumps(KOS_Node *node, bool jump_when, std::vector<uint32_t> *jumps, Truth *truth = nullptr) {
    Truth ignored;
    if (!truth) truth = &ignored;
    *truth = Truth{};
    node = through_parentheses(node);
    if (!node) return false;
    const ZQ_Class *cls = node->get_KOF_class();
    if (cls == KOS_OP_Logical_And::KOF_class_record() || cls == KOS_OP_Logical_Or::KOF_class_record()) {
      auto *logical = static_cast<KOS_Binary_Operation *>(node);
      if (!logical->KOS_left_operand || !logical->KOS_right_operand) return false;
      guard_word(&logical->KOS_left_operand);
      guard_word(&logical->KOS_right_operand);
      const bool is_or = cls == KOS_OP_Logical_Or::KOF_class_record();
      // && jumping when false, || jumping when true: either operand decides.
      if (jump_when == is_or)
        return condition_jumps(logical->KOS_left_operand, jump_when, jumps) &&
               condition_jumps(logical->KOS_right_operand, jump_when, jumps);
      std::vector<uint32_t> decided;
      if (!condition_jumps(logical->KOS_left_operand, !jump_when, &decided) ||
          !condition_jumps(logical->KOS_right_operand, jump_when, jumps))
        return false;
      for (uint32_t at : decided) p->code_[at].target = uint32_t(p->code_.size());
      return true;
    }
    if (cls == KOS_OP_Logical_Not::KOF_class_record()) {
      // "!" holds where its operand does not; it answers 1 or 0 of its
      // operand's own code.
      auto *unary = static_cast<KOS_Unary_Operation *>(node);
      const RTK_Type *type = unary->KOS_type;
      if (!unary->KOS_operand || unary->KOS_converter || !type ||
          !((type->RTK_r_type == RTK_R_INT && type->RTK_byte_size == 4) ||
            (type->RTK_r_type == RTK_R_DOUBLE && type->RTK_byte_size == 8)))
        return false;
      const uint8_t code = uint8_t(type->RTK_r_type);
      if (!unary_function_is_typed(unary, code)) return false;
      guard_word(&unary->KOS_operand);
      p->word_guards_.push_back({reinterpret_cast<const void *const *>(&unary->KOS_type), unary->KOS_type});
      Truth inner;
      if (!condition_jumps(unary->KOS_operand, !jump_when, jumps, &inner) || inner.code != code) return false;
      truth->code = code;
      return true;
    }
    auto *operation = dynamic_cast<KOS_Binary_Operation *>(node);
    if (operation && (dynamic_cast<KOS_Assignment_Operation *>(operation) ||
                      dynamic_cast<KOS_Logical_Operation *>(operation)))
      return false;
    Ref value;
    if (operation ? !operation_value(operation, &value) : !value_of(node, &value)) return false;
    const uint8_t last = p->code_.empty() ? uint8_t(OP_COUNT) : p->code_.back().op;
    const bool relation_i = last >= OP_RELATION_I && last < OP_RELATION_I + KOS_RELATION_COUNT;
    const bool relation_d = last >= OP_RELATION_D && last < OP_RELATION_D + KOS_RELATION_COUNT;
    if (operation && produced_by_last(value) && relation_i) {
      // Whole numbers: "jump when it holds" is "go on unless its negation holds".
      const uint8_t relation = uint8_t(last - OP_RELATION_I);
      p->code_.back().op = uint8_t(OP_BRANCH_I + (jump_when ? negated_relation(relation) : relation));
      drop_destination_of_last();
      jumps->push_back(uint32_t(p->code_.size() - 1));
    } else if (operation && !jump_when && produced_by_last(value) && relation_d) {
      // (Not negated for doubles: a NaN holds in neither.)
      p->code_.back().op = uint8_t(OP_BRANCH_D + (last - OP_RELATION_D));
      drop_destination_of_last();
      jumps->push_back(uint32_t(p->code_.size() - 1));
    } else if (value.code == RTK_R_INT || value.code == RTK_R_DOUBLE) {
      const bool whole = value.code == RTK_R_INT;
      const uint8_t op = jump_when ? (whole ? OP_JUMP_IF_NONZERO : OP_JUMP_IF_NONZERO_D)
                                   : (whole ? OP_JUMP_IF_ZERO : OP_JUMP_IF_ZERO_D);
      jumps->push_back(emit(op, value, {}, {}, true, false, false));
      truth->value = true;
      truth->ref = value;
      truth->code = value.code;
    } else {
      return false;
    }
    return true;
  }

  // An int or double 1 or 0.
  Ref truth_constant(uint8_t code, bool holds) {
    Ref constant = cell(code);
    if (code == RTK_R_INT)
      p->cells_[constant.index].i = holds ? 1 : 0;
    else
      p->cells_[constant.index].d = holds ? 1.0 : 0.0;
    return constant;
  }

  void note(Ref value) {
    emit(value.code == RTK_R_INT ? OP_NOTE_I : OP_NOTE_D, value, {}, {}, true, false, false);
  }

  // An if form in a loop body: its condition, then its branches, each a
  // body of its own whose parts go on after the form.
  bool if_form(KOS_If_Form *form) {
    if (++depth_ > 64) return false;
    KOF_Object_Array *parts = form->KOS_subnodes;
    if (parts->length <= 1 || !parts->elements[1]) return false;
    auto *condition_node = dynamic_cast<KOS_Node *>(static_cast<KOS_Node_Protocol *>(parts->elements[1]));
    if (!condition_node) return false;
    guard_list(parts, 1, parts->elements[1]);
    guard_word(&form->KOS_then_node);
    guard_word(&form->KOS_else_node);
    KOS_Else_Form *else_form = nullptr;
    if (form->KOS_else_node) {
      if (form->KOS_else_node->get_KOF_class() != KOS_Else_Form::KOF_class_record()) return false;
      else_form = static_cast<KOS_Else_Form *>(form->KOS_else_node);
      guard_word(&else_form->KOS_else_body);
    }
    const uint16_t condition = add_unit(KOS_Typed_Program::UNIT_CONDITION, condition_node);
    unit_ = condition;
    std::vector<uint32_t> to_else;
    Truth truth;
    if (!condition_jumps(condition_node, false, &to_else, &truth)) return false;
    const bool notes = notes_;
    // Where the register must be followed, each way notes the condition's
    // value first (a part run the general way resumes after the note).
    if (notes) note(truth.value ? truth.ref : truth_constant(truth.code, true));
    p->units_[condition].resume = uint32_t(p->code_.size());
    std::vector<uint16_t> branch_units;
    std::vector<uint16_t> *outer_body = body_units_;
    body_units_ = &branch_units;
    bool ok = !form->KOS_then_node || body_parts(form->KOS_then_node);
    const bool has_else = else_form && else_form->KOS_else_body;
    uint32_t over_else = UINT32_MAX;
    if (ok && (has_else || notes)) over_else = emit(OP_SKIP, {}, {}, {}, false, false, false);
    const uint32_t else_start = uint32_t(p->code_.size());
    if (ok && notes) note(truth.value ? truth.ref : truth_constant(truth.code, false));
    const uint32_t else_resume = uint32_t(p->code_.size());
    if (ok && has_else) ok = body_parts(else_form->KOS_else_body);
    body_units_ = outer_body;
    if (!ok) return false;
    const uint32_t end = uint32_t(p->code_.size());
    p->units_[condition].false_target = else_resume;
    for (uint32_t at : to_else) p->code_[at].target = else_start;
    if (over_else != UINT32_MAX) p->code_[over_else].target = end;
    for (uint16_t index : branch_units) p->units_[index].resume = end;
    --depth_;
    return true;
  }

  // A statement run where it stands: its one node, typed work.
  // "return value;" in an if form's program (a function's body runs it;
  // loops keep the general way): the value goes back to the call.
  bool return_statement(KOS_Return_Statement *s) {
    if (!(notes_ || returns_) || s->get_KOF_class() != KOS_Return_Statement::KOF_class_record() ||
        s->KOS_missing_class_name)
      return false;
    KOF_Object_Array *list = s->KOS_subnodes;
    if (list->length != 3 || !list->elements[1] || !list->elements[2]) return false;
    const ZQ_Class *terminator = KOS_Terminator_Token::KOF_class_record();
    auto *value_node = static_cast<KOS_Node_Protocol *>(list->elements[1]);
    if (static_cast<KOS_Node_Protocol *>(list->elements[2])->get_KOF_class() != terminator ||
        value_node->get_KOF_class() == terminator)
      return false;
    for (uint32_t i = 1; i < 3; ++i) guard_list(list, i, list->elements[i]);
    KOS_Node *node = part_of(dynamic_cast<KOS_Node *>(value_node));
    if (!node) return false;
    Ref value;
    auto *operation = dynamic_cast<KOS_Binary_Operation *>(node);
    if (operation ? !work(operation, &value) : !value_of(node, &value)) return false;
    emit(value.code == RTK_R_INT ? OP_RETURN_I : OP_RETURN_D, value, {}, {}, true, false, false);
    p->code_.back().function = s;
    return true;
  }

  bool statement(KOS_Statement *s) {
    if (s->get_KOF_class() != KOS_Statement::KOF_class_record()) return false;
    bool plain = false;
    KOS_Node_Protocol *target = s->run_target(&plain);
    if (!plain) return false;
    p->statement_guards_.push_back({s, target});
    if (!target) return true;  // an empty statement
    if (target->get_KOF_class() == KOS_If_Form::KOF_class_record())
      return if_form(static_cast<KOS_If_Form *>(target));
    if (target->get_KOF_class() == KOS_Method_Call::KOF_class_record())
      return send_statement(static_cast<KOS_Method_Call *>(target));
    // Typed work, or a plain value (a variable, a constant, a math call).
    Ref value;
    auto *operation = dynamic_cast<KOS_Binary_Operation *>(target);
    if (operation ? !work(operation, &value) : !value_of(dynamic_cast<KOS_Node *>(target), &value)) return false;
    if (notes_) note(value);
    return true;
  }

  // A for form's body: a brace block of statements and for forms, one
  // statement, or a for form. A part of it whose work has no result runs
  // the general way from that statement to the end of the body.
  bool body_parts(KOS_Node *body) {
    const ZQ_Class *cls = body->get_KOF_class();
    if (cls == KOS_For_Form::KOF_class_record()) return loop(static_cast<KOS_For_Form *>(body));
    if (cls == KOS_If_Form::KOF_class_record()) return if_form(static_cast<KOS_If_Form *>(body));
    if (cls == KOS_Statement::KOF_class_record() || cls == KOS_Return_Statement::KOF_class_record()) {
      const uint16_t unit = add_unit(KOS_Typed_Program::UNIT_BODY, body);
      unit_ = unit;
      body_units_->push_back(unit);
      if (cls == KOS_Return_Statement::KOF_class_record())
        return return_statement(static_cast<KOS_Return_Statement *>(body));
      return statement(static_cast<KOS_Statement *>(body));
    }
    if (cls != KOS_Block::KOF_class_record() && cls != KOS_Compound_Block::KOF_class_record()) return false;
    auto *block = static_cast<KOS_Block *>(body);
    if (block->KOS_is_parenthesis) return false;
    uint32_t first = 0, end = 0;
    block->statement_range(&first, &end);
    p->block_guards_.push_back({block, first, end});
    p->list_guards_.push_back({block->KOS_subnodes, block->KOS_subnodes->length, UINT32_MAX, nullptr});
    for (uint32_t i = first; i < end; ++i) {
      auto *node = static_cast<KOS_Node_Protocol *>(block->KOS_subnodes->elements[i]);
      guard_list(block->KOS_subnodes, i, block->KOS_subnodes->elements[i]);
      if (!node) continue;
      const uint16_t unit = add_unit(KOS_Typed_Program::UNIT_BODY, body);
      p->units_[unit].statements = block->KOS_subnodes;
      p->units_[unit].first = i;
      p->units_[unit].end = end;
      unit_ = unit;
      body_units_->push_back(unit);
      const ZQ_Class *part = node->get_KOF_class();
      if (part == KOS_Statement::KOF_class_record()) {
        if (!statement(static_cast<KOS_Statement *>(node))) return false;
      } else if (part == KOS_Return_Statement::KOF_class_record()) {
        if (!return_statement(static_cast<KOS_Return_Statement *>(node))) return false;
      } else if (part == KOS_For_Form::KOF_class_record()) {
        if (!loop(static_cast<KOS_For_Form *>(node))) return false;
      } else if (part == KOS_If_Form::KOF_class_record()) {
        if (!if_form(static_cast<KOS_If_Form *>(node))) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // Instructions that jump: their `target` is an instruction's index.
  static bool jumps(uint8_t op) {
    return (op >= OP_BRANCH_I && op < OP_WIDEN) || (op >= OP_JUMP && op <= OP_SKIP) || op == OP_JUMP_IF_ZERO_D ||
           op == OP_JUMP_IF_NONZERO_D || op == OP_CHARGE_JUMP || op == OP_BRANCH_MULTIPLE_I ||
           op == OP_BRANCH_NOT_MULTIPLE_I;
  }
  // The int branch on equality (on inequality: the next one).
  static constexpr uint8_t k_branch_equal = uint8_t(OP_BRANCH_I) + uint8_t(KOS_RELATION_EQUAL);
  static_assert(KOS_RELATION_NOT_EQUAL == KOS_RELATION_EQUAL + 1, "inequality follows equality");
  // A cell that holds the int constant 0.
  bool zero(const Ref &ref) const {
    return ref.code == RTK_R_INT && !ref.variable && constants_[ref.index] && p->cells_[ref.index].i == 0;
  }
  static bool same(const Ref &x, const Ref &y) {
    return x.code && y.code && x.variable == y.variable && x.index == y.index;
  }

  // The last pass: runs of instructions that hand a value on through a
  // cell read nowhere else become one fused instruction (see
  // kos_typed_program_code.h), as does a loop's step with its turn back
  // and its condition's first test. Only the first instruction of such a
  // run may be where something jumps or goes on to; the others go, and
  // every target, unit and operand is renumbered.
  void fuse() {
    if (!KOS_fuse_typed_instructions) return;
    const std::vector<KOS_Typed_Program::Instruction> &old = p->code_;
    const uint32_t count = uint32_t(old.size());
    std::vector<bool> label(count + 1, false);
    for (const KOS_Typed_Program::Instruction &in : old) {
      if (jumps(in.op) && in.target <= count) label[in.target] = true;
      // (A fused turn back goes on after its condition's first test.)
      if (in.op == OP_CHARGE_JUMP && in.target < count) label[in.target + 1] = true;
    }
    for (const KOS_Typed_Program::Unit &unit : p->units_) {
      if (unit.resume <= count) label[unit.resume] = true;
      if (unit.false_target <= count) label[unit.false_target] = true;
    }
    // Each instruction's operands (code 0: none), and how often each cell
    // is written and read.
    std::vector<std::array<Ref, 6>> operands(count);
    std::vector<uint32_t> writes(p->cells_.size()), reads(p->cells_.size());
    for (const Operand_Ref &ref : refs_) {
      operands[ref.instruction][ref.operand] = ref.ref;
      if (!ref.ref.variable) ++(ref.operand == 2 ? writes : reads)[ref.ref.index];
    }
    // The value `at` writes into a cell that the instruction after it alone reads, once.
    auto handed_on = [&](uint32_t at) {
      const Ref &dst = operands[at][2];
      return dst.code && !dst.variable && writes[dst.index] == 1 && reads[dst.index] == 1;
    };
    std::vector<KOS_Typed_Program::Instruction> code;
    std::vector<Operand_Ref> refs;
    std::vector<uint32_t> moved(count + 1, 0);
    uint64_t fused = 0;
    for (uint32_t at = 0; at < count;) {
      const KOS_Typed_Program::Instruction &in = old[at];
      // The `n` instructions after this one exist, are no label and belong to its part.
      auto followed = [&](uint32_t n) {
        for (uint32_t k = 1; k <= n; ++k)
          if (at + k >= count || label[at + k] || old[at + k].unit != in.unit) return false;
        return true;
      };
      KOS_Typed_Program::Instruction out = in;
      std::array<Ref, 6> ops = operands[at];
      uint32_t taken = 1;
      const uint8_t next_op = at + 1 < count ? old[at + 1].op : uint8_t(OP_COUNT);
      const bool sum = next_op == OP_ADD_D || next_op == OP_SUBTRACT_D;
      if (in.op == OP_MULTIPLY_D && followed(2) && next_op == OP_MULTIPLY_D &&
          (old[at + 2].op == OP_ADD_D || old[at + 2].op == OP_SUBTRACT_D) && handed_on(at) && handed_on(at + 1) &&
          same(operands[at + 2][0], operands[at][2]) && same(operands[at + 2][1], operands[at + 1][2])) {
        // a * b + c * d, a * b - c * d
        const bool add = old[at + 2].op == OP_ADD_D;
        out.op = add ? OP_MULTIPLY_MULTIPLY_ADD_D : OP_MULTIPLY_MULTIPLY_SUBTRACT_D;
        ops = {operands[at][0], operands[at][1], operands[at + 2][2], operands[at + 1][0], operands[at + 1][1], Ref{}};
        taken = 3;
        // and then + e or - e, or a relation to e that a branch tests
        const uint8_t then = at + 3 < count ? old[at + 3].op : uint8_t(OP_COUNT);
        if (followed(3) && handed_on(at + 2) && same(operands[at + 3][0], operands[at + 2][2])) {
          if (then == OP_ADD_D || then == OP_SUBTRACT_D) {
            out.op = add ? (then == OP_ADD_D ? OP_MULTIPLY_MULTIPLY_ADD_ADD_D : OP_MULTIPLY_MULTIPLY_ADD_SUBTRACT_D)
                         : (then == OP_ADD_D ? OP_MULTIPLY_MULTIPLY_SUBTRACT_ADD_D
                                             : OP_MULTIPLY_MULTIPLY_SUBTRACT_SUBTRACT_D);
            ops[2] = operands[at + 3][2];
            ops[5] = operands[at + 3][1];
            taken = 4;
          } else if (then >= OP_BRANCH_D && then < OP_BRANCH_D + KOS_RELATION_COUNT) {
            out.op = uint8_t((add ? OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D : OP_MULTIPLY_MULTIPLY_SUBTRACT_BRANCH_D) +
                             (then - OP_BRANCH_D));
            out.target = old[at + 3].target;
            ops[2] = Ref{};
            ops[5] = operands[at + 3][1];
            taken = 4;
          }
        }
      } else if (in.op == OP_MULTIPLY_D && followed(1) && sum && handed_on(at)) {
        const Ref &product = operands[at][2];
        const std::array<Ref, 6> &user = operands[at + 1];
        if (same(user[0], product)) {
          // a * b + c, a * b - c
          out.op = next_op == OP_ADD_D ? OP_MULTIPLY_ADD_D : OP_MULTIPLY_SUBTRACT_D;
          ops = {operands[at][0], operands[at][1], user[2], user[1], Ref{}, Ref{}};
          taken = 2;
        } else if (same(user[1], product)) {
          // c + a * b, c - a * b
          out.op = next_op == OP_ADD_D ? OP_ADD_MULTIPLY_D : OP_SUBTRACT_MULTIPLY_D;
          ops = {operands[at][0], operands[at][1], user[2], user[0], Ref{}, Ref{}};
          taken = 2;
        }
      } else if (in.op == OP_MULTIPLY_I && followed(1) && next_op == OP_ADD_I && handed_on(at)) {
        // c + a * b, a * b + c of ints: the sum wraps alike either way.
        const Ref &product = operands[at][2];
        const std::array<Ref, 6> &user = operands[at + 1];
        if (same(user[0], product) || same(user[1], product)) {
          out.op = OP_ADD_MULTIPLY_I;
          ops = {operands[at][0], operands[at][1], user[2], same(user[1], product) ? user[0] : user[1], Ref{}, Ref{}};
          taken = 2;
          // and then % e
          if (followed(2) && old[at + 2].op == OP_REMAINDER_I && handed_on(at + 1) &&
              same(operands[at + 2][0], user[2])) {
            out.op = OP_ADD_MULTIPLY_REMAINDER_I;
            ops[2] = operands[at + 2][2];
            ops[5] = operands[at + 2][1];
            taken = 3;
          }
        }
      } else if (in.op == OP_WIDEN && followed(2) && next_op == OP_MULTIPLY_D &&
                 (old[at + 2].op == OP_ADD_D || old[at + 2].op == OP_SUBTRACT_D) && handed_on(at) &&
                 handed_on(at + 1)) {
        // c + a * b, c - a * b with a an int widened first (the product
        // is the same either way round: the widened int is never a NaN).
        const Ref &wide = operands[at][2];
        const std::array<Ref, 6> &product = operands[at + 1], &user = operands[at + 2];
        const int side = same(product[0], wide) ? 0 : same(product[1], wide) ? 1 : -1;
        if (side >= 0 && same(user[1], product[2])) {
          out.op = old[at + 2].op == OP_ADD_D ? OP_ADD_MULTIPLY_WIDE_D : OP_SUBTRACT_MULTIPLY_WIDE_D;
          ops = {operands[at][0], product[1 - side], user[2], user[0], Ref{}, Ref{}};
          taken = 3;
        }
      } else if (in.op == OP_REMAINDER_POWER_I && followed(1) && handed_on(at) &&
                 (next_op == k_branch_equal || next_op == k_branch_equal + 1)) {
        // a % 2^k == 0, != 0 (either way round) and its branch: the
        // remainder is 0 exactly when the low bits are.
        const Ref &remainder = operands[at][2];
        const std::array<Ref, 6> &test = operands[at + 1];
        if ((same(test[0], remainder) && zero(test[1])) || (same(test[1], remainder) && zero(test[0]))) {
          out.op = next_op == k_branch_equal ? OP_BRANCH_MULTIPLE_I : OP_BRANCH_NOT_MULTIPLE_I;
          out.target = old[at + 1].target;
          out.resume = (1u << in.target) - 1;
          ops = {operands[at][0], Ref{}, Ref{}, Ref{}, Ref{}, Ref{}};
          taken = 2;
        }
      } else if ((in.op == OP_ADD_I || in.op == OP_SUBTRACT_I) && followed(1) && next_op == OP_CALL_SCRIPT &&
                 (old[at + 1].target & 0xFFFF) == typed_program_call_codes(1, RTK_R_INT, 0, 0) && handed_on(at) &&
                 same(operands[at + 1][0], operands[at][2])) {
        // A call's one int argument, computed by the call itself.
        out = old[at + 1];
        out.op = in.op == OP_ADD_I ? OP_ADD_CALL_SCRIPT : OP_SUBTRACT_CALL_SCRIPT;
        ops = {operands[at][2], operands[at][0], operands[at + 1][2], Ref{}, Ref{}, operands[at][1]};
        taken = 2;
      } else if (in.op == OP_ADD_I && followed(1) && next_op == OP_RETURN_I && handed_on(at) &&
                 same(operands[at + 1][0], operands[at][2])) {
        // return a + b;
        out = old[at + 1];
        out.op = OP_ADD_RETURN_I;
        ops = {operands[at][0], operands[at][1], Ref{}, Ref{}, Ref{}, Ref{}};
        taken = 2;
      } else if (in.op == OP_ADD_I && followed(1) && next_op == OP_CHARGE_JUMP && old[at + 1].target < count) {
        // A loop's int step, its turn back and its condition's first test.
        const uint32_t test = old[at + 1].target;
        const uint8_t test_op = old[test].op;
        if (test_op >= OP_BRANCH_I && test_op < OP_BRANCH_I + KOS_RELATION_COUNT) {
          out.op = uint8_t(OP_STEP_BRANCH_I + (test_op - OP_BRANCH_I));
          out.target = old[test].target;
          out.resume = test + 1;
          ops[3] = operands[test][0];
          ops[4] = operands[test][1];
          taken = 2;
        }
      }
      if (taken > 1) ++fused;
      const uint32_t here = uint32_t(code.size());
      for (uint32_t k = 0; k < taken; ++k) moved[at + k] = here;
      for (uint8_t k = 0; k < 6; ++k)
        if (ops[k].code) refs.push_back({here, k, ops[k]});
      code.push_back(out);
      at += taken;
    }
    if (!fused) return;
    moved[count] = uint32_t(code.size());
    for (KOS_Typed_Program::Instruction &in : code) {
      if (jumps(in.op) || (in.op >= OP_MULTIPLY_MULTIPLY_ADD_BRANCH_D && in.op < OP_STEP_BRANCH_I))
        in.target = moved[in.target];
      if (in.op >= OP_STEP_BRANCH_I && in.op < OP_STEP_BRANCH_I + KOS_RELATION_COUNT) {
        in.target = moved[in.target];
        in.resume = moved[in.resume];
      }
    }
    for (KOS_Typed_Program::Unit &unit : p->units_) {
      if (unit.resume <= count) unit.resume = moved[unit.resume];
      if (unit.false_target <= count) unit.false_target = moved[unit.false_target];
    }
    p->code_ = std::move(code);
    refs_ = std::move(refs);
    KOS_fused_typed_instructions.fetch_add(fused, std::memory_order_relaxed);
  }

  // An int division or remainder whose divisor is a constant power of two
  // (2 to 2^30) takes its shift and mask instead (OP_DIVIDE_POWER_I).
  void divide_by_powers() {
    if (!KOS_fuse_typed_instructions) return;
    for (const Operand_Ref &ref : refs_) {
      KOS_Typed_Program::Instruction &instruction = p->code_[ref.instruction];
      if ((instruction.op != OP_DIVIDE_I && instruction.op != OP_REMAINDER_I) || ref.operand != 1 ||
          ref.ref.variable || !constants_[ref.ref.index])
        continue;
      const int32_t divisor = p->cells_[ref.ref.index].i;
      if (divisor < 2 || (divisor & (divisor - 1)) != 0) continue;
      instruction.op = instruction.op == OP_DIVIDE_I ? OP_DIVIDE_POWER_I : OP_REMAINDER_POWER_I;
      instruction.target = uint32_t(__builtin_ctz(uint32_t(divisor)));
      KOS_shifted_typed_divisions.fetch_add(1, std::memory_order_relaxed);
    }
  }

  bool finish() {
    if (p->code_.size() > 60000 || p->units_.size() > 60000) return false;
    divide_by_powers();
    fuse();
    for (uint32_t at = 0; at < p->code_.size(); ++at)
      if (may_lack_result(p->code_[at], at)) p->has_divisions_ = true;
    // A script call runs the script's own code once: nothing after it may
    // send the operation back to the general way (which would call again).
    if (p->has_script_calls_) {
      if (p->has_divisions_) return false;
      if (!keep_cells_across_calls()) return false;
    }
    // Each script call's kept cells by their addresses, which stay put
    // from here on: the instruction holds where its list starts (`d`) and
    // how long it is (`resume`).
    p->kept_addresses_.clear();
    for (size_t i = 0; i < p->kept_cells_.size(); ++i)
      p->kept_addresses_.push_back({&p->cells_[p->kept_cells_[i]], p->kept_codes_[i] == RTK_R_INT});
    for (KOS_Typed_Program::Instruction &instruction : p->code_) {
      if (!typed_program_calls(instruction.op)) continue;
      const KOS_Typed_Program::Kept_Range range = p->kept_ranges_[instruction.unit];
      instruction.d = p->kept_addresses_.data() + range.first;
      instruction.resume = range.count;
    }
    p->slots_.assign(p->variables_.size(), nullptr);
    p->has_node_guards_ = !p->statement_guards_.empty() || !p->block_guards_.empty();
    p->has_checks_ = !p->list_guards_.empty() || !p->word_guards_.empty() || !p->zero_flag_guards_.empty() ||
                     !p->statement_guards_.empty() || !p->block_guards_.empty() || !p->variables_.empty();
    p->callable_ = p->own_frames_ && p->has_checks_ && !(p->has_calls_ && p->has_divisions_);
    for (const Operand_Ref &ref : refs_) {
      if (ref.ref.variable) {
        p->patches_.push_back({ref.instruction, ref.operand, ref.ref.index});
        continue;
      }
      void *address = &p->cells_[ref.ref.index];
      KOS_Typed_Program::Instruction &instruction = p->code_[ref.instruction];
      KOS_Typed_Program::operand_field(instruction, ref.operand) = address;
    }
    return true;
  }
};

KOS_Typed_Program *KOS_Typed_Program::for_operation(KOS_Binary_Operation *operation) {
  auto program = std::make_unique<KOS_Typed_Program>();
  KOS_Typed_Program_Builder builder(program.get());
  return builder.operation_program(operation) ? program.release() : nullptr;
}

KOS_Typed_Program *KOS_Typed_Program::for_loop(KOS_For_Form *form) {
  auto program = std::make_unique<KOS_Typed_Program>();
  KOS_Typed_Program_Builder builder(program.get());
  return builder.loop_program(form) ? program.release() : nullptr;
}

KOS_Typed_Program *KOS_Typed_Program::for_body(KOS_Function_Body_Form *form, const KOF_Object_Array *frames) {
  auto program = std::make_unique<KOS_Typed_Program>();
  program->own_frames_ = frames;
  KOS_Typed_Program_Builder builder(program.get());
  return builder.body_program(form) ? program.release() : nullptr;
}

KOS_Typed_Program *KOS_Typed_Program::for_if(KOS_If_Form *form) {
  auto program = std::make_unique<KOS_Typed_Program>();
  KOS_Typed_Program_Builder builder(program.get());
  return builder.if_program(form) ? program.release() : nullptr;
}
