/*
 * Resolves and runs a group of script operators: steps by one, address-of, indirection, casts,
 * sizeof, member selection, the comma and keyword association. Resolving picks the operands out of
 * KOS_subnodes, works out a type where it can and, for steps, chooses the function that execution
 * later calls, so a node must be resolved before it is run. At run time, values and errors travel
 * through the thread's current register, where the type RTK_R_ERROR marks a failure beside the 0 a
 * method returns. Steps, sizeof and the comma produce values, while address-of, indirection, casts
 * and selections end in an error when executed.
 */
#include "script/parser/kos_operator_misc.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_token.h"

#include <cstring>
#include <type_traits>

namespace {

// The value stepped by one in its own code (whole numbers wrap).
template <class T>
T stepped(T value, bool up) {
  // Whole numbers are stepped in their unsigned form because signed overflow is undefined in C++.
  // An int8_t of 127 stepped up becomes 128 as uint8_t and then -128.
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return T(up ? U(U(value) + 1u) : U(U(value) - 1u));
  } else {
    return up ? value + T(1) : value - T(1);
  }
}

// result: the old value (postfix) or the new one (prefix); copy: the new.
template <class T, uint32_t Code, bool Up, bool Postfix>
void step(RTK_Register *result, const RTK_Register *operand) {
  // The operand is read in full before the result is written, so the function still works if both
  // point to the same register.
  const T old = RTK_get_register<T>(operand);
  const T now = stepped(old, Up);
  RTK_put_register<T>(result, Code, Postfix ? old : now);
}

// Indexed by register type code minus one, so the order of the rows is fixed: code 5 must sit in
// slot 4. Codes 7 and 9 share int64_t, and 8 and 10 share uint64_t, but each slot writes its own
// code back, which keeps the operand's type in the result.
template <bool Up, bool Postfix>
constexpr KOS_Unary_Result_Function k_step_slots[13] = {
    &step<int8_t, 1, Up, Postfix>,    &step<uint8_t, 2, Up, Postfix>,   &step<int16_t, 3, Up, Postfix>,
    &step<uint16_t, 4, Up, Postfix>,  &step<int32_t, 5, Up, Postfix>,   &step<uint32_t, 6, Up, Postfix>,
    &step<int64_t, 7, Up, Postfix>,   &step<uint64_t, 8, Up, Postfix>,  &step<int64_t, 9, Up, Postfix>,
    &step<uint64_t, 10, Up, Postfix>, &step<float, 11, Up, Postfix>,    &step<double, 12, Up, Postfix>,
    &step<long double, 13, Up, Postfix>};

// The stepped value as the operand will hold it.
template <bool Up>
constexpr KOS_Unary_Result_Function k_new_value_slots[13] = {
    &step<int8_t, 1, Up, false>,    &step<uint8_t, 2, Up, false>,  &step<int16_t, 3, Up, false>,
    &step<uint16_t, 4, Up, false>,  &step<int32_t, 5, Up, false>,  &step<uint32_t, 6, Up, false>,
    &step<int64_t, 7, Up, false>,   &step<uint64_t, 8, Up, false>, &step<int64_t, 9, Up, false>,
    &step<uint64_t, 10, Up, false>, &step<float, 11, Up, false>,   &step<double, 12, Up, false>,
    &step<long double, 13, Up, false>};

// A node can return 1 and still leave an error in the register, so callers test this as well as
// the return value.
bool failed(XBI_Context *thread) { return thread->XBI_current_register->RTK_register_type == RTK_R_ERROR; }

void not_implemented_at_run_time(KOS_Node_Protocol *node, XBI_Context *thread) {
  KOM_runtime_fault(thread->XBI_script_context, "Not implemented", KOM_SEVERITY_CRITICAL, nullptr, node,
                    ZQ_SEL("KOS_execute_node_with_thread:"));
}

bool protective(KOM_Context_State *context) { return context && context->protective_security != 0; }

// Stays silent when the node has no context or the context has no fault list; the caller still has
// to set its own type and return value.
void report_unresolved(KOS_Binary_Operation *operation) {
  if (!operation->KOS_context) return;
  if (KOS_Fault_List *list = operation->KOS_context->get_KOM_compiler_faults())
    list->KOM_report_unresolved_binary_operation_selector(operation, ZQ_SEL("KOS_resolve_type"));
}

// The type a pointer of the given type points to: the composition's inverse
// when it has more than one mapping and the last is the pointer type. Any
// other type is reported (no node) and answers nil.
RTK_Type *pointed_to_type(KOS_Node *node, RTK_Type *type) {
  // The checks run in order and the first that fails names the fault. Each one relies on the one
  // before it: the length test needs a map array, and reading the last element needs a length of
  // at least two.
  const char *fault = nullptr;
  RTK_Type_Composition *composition = type && type->RTK_is_a_composition_type()
                                          ? dynamic_cast<RTK_Type_Composition *>(type)
                                          : nullptr;
  KOF_Object_Array *maps = composition ? composition->get_RTK_map_types() : nullptr;
  if (!maps)
    fault = "Indirection operand type is not a composition type";
  else if (maps->length < 2)
    fault = "Indirection operand type does not have enough mappings";
  else if (maps->elements[maps->length - 1] != RTK_type_pointer)
    fault = "Indirection can only operate upon pointers";
  if (fault) {
    KOM_compiler_fault(node->KOS_context, fault, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, node,
                       ZQ_SEL("KOS_resolve_type"));
    return nullptr;
  }
  // The caller gets no reference of its own from this function, so those that keep the type retain
  // it themselves.
  return composition->RTK_inverse_type();
}

}  // namespace

// ---- Increments and decrements ----

KOS_Step_Operation *KOS_Step_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Unary_Operation::KOS_init_with_context(context);
  KOS_operator_misc_class_setup(1);
  return this;
}

uint8_t KOS_Step_Operation::KOS_resolve_type() {
  // A type other than deferred means the node was resolved before, which makes repeated calls
  // harmless.
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  const uint32_t n = KOS_subnodes->length;
  // A postfix step takes the first subnode and a prefix step the last: for i++ the list is i, ++
  // and for ++i it is ++, i. If the one picked is itself an operator token, the operand is absent.
  KOS_operand = n ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_is_postfix() ? 0 : n - 1]) : nullptr;
  if (!KOS_operand || dynamic_cast<KOS_Operator_Token *>(KOS_operand)) {
    KOM_compiler_fault(KOS_context, "Missing operand.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_resolve_type"));
    KOS_operand = nullptr;
    return 0;
  }
  if (KOS_is_postfix()) KOS_is_lvalue = 1;
  KOS_type = KOS_operand->KOS_type;
  // The type is already set here but no result function is, so the node counts as resolved, and
  // running it reports an unresolved operation and puts an error in the register.
  if (!KOS_operand->KOS_is_lvalue) {
    KOM_compiler_fault(KOS_context, "Cannot assign to a non-lvalue node.", KOM_SEVERITY_ALGORITHM_ERROR, KOS_operand,
                       this, ZQ_SEL("KOS_resolve_type"));
    return 1;
  }
  const uint32_t code = KOS_type ? uint32_t(KOS_type->RTK_r_type) : RTK_R_UNKNOWN;
  // Only the postfix decrement takes this route. The static_cast relies on a postfix,
  // non-increment step being a KOS_OP_Post_Decrement, so a new class that answers the same way
  // must derive from it.
  if (code == RTK_R_POINTER && !KOS_is_increment() && KOS_is_postfix()) {
    auto *self = static_cast<KOS_OP_Post_Decrement *>(this);
    self->KOS_steps_pointer = 1;
    self->KOS_pointer_step = 1;  // the pointed-to size is not known for a plain pointer type
    return 1;
  }
  // Prepares the short route in execution, which changes the variable's bytes directly. The class
  // must match exactly, so a subclass with its own way of reading or storing is not bypassed, and
  // the size must be four bytes because that is what will be copied. The result function is still
  // chosen below as the fallback.
  if (code == RTK_R_INT && KOS_type->RTK_byte_size == sizeof(int32_t) &&
      KOS_operand->get_KOF_class() == KOS_Common_Identifier::KOF_class_record()) {
    int_variable_ = static_cast<KOS_Common_Identifier *>(KOS_operand);
    int_postfix_ = KOS_is_postfix();
    int_up_ = KOS_is_increment();
  }
  // The range test guards the table index, as code - 1 must lie between 0 and 12. Any other code
  // leaves KOS_result_function unset and is reported instead.
  if (code >= 1 && code <= 13) {
    const bool up = KOS_is_increment();
    KOS_result_function = KOS_is_postfix() ? (up ? k_step_slots<true, true> : k_step_slots<false, true>)[code - 1]
                                           : (up ? k_step_slots<true, false> : k_step_slots<false, false>)[code - 1];
  } else if (KOS_context) {
    if (KOS_Fault_List *list = KOS_context->get_KOM_compiler_faults())
      list->KOM_report_unresolved_unary_operation_selector(this, ZQ_SEL("KOS_resolve_type"));
  }
  return 1;
}

uint8_t KOS_Step_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  // The short route is taken only while the operand and its type are still those seen when
  // resolving. If there is no storage frame, or it yields no bytes for the offset, control falls
  // through to the register route.
  if (int_variable_ && int_variable_ == KOS_operand && int_variable_->KOS_type == KOS_type) {
    KOS_Storage_Frame *storage = int_variable_->KOS_symbol_storage;
    if (uint8_t *bytes = storage ? storage->KOS_bytes_at(int_variable_->KOS_storage_offset, sizeof(int32_t)) : nullptr) {
      int32_t old;
      // memcpy reads and writes the value without assuming that the bytes are aligned for an
      // int32_t.
      std::memcpy(&old, bytes, sizeof old);
      const int32_t now = stepped(old, int_up_);
      std::memcpy(bytes, &now, sizeof now);
      // With 5 in the variable, both i++ and ++i store 6, but the register receives 5 for the
      // first and 6 for the second.
      RTK_put_register<int32_t>(thread->XBI_current_register, RTK_R_INT, int_postfix_ ? old : now);
      return 1;
    }
  }
  auto *post = dynamic_cast<KOS_OP_Post_Decrement *>(this);
  const bool pointer_mode = post && post->KOS_steps_pointer;
  return step_through_registers(thread, pointer_mode, pointer_mode ? post->KOS_pointer_step : 0);
}

uint8_t KOS_Step_Operation::step_through_registers(XBI_Context *thread, bool pointer_mode, uint32_t pointer_step) {
  RTK_Register *r = thread->XBI_current_register;
  // A node that failed to resolve ends here before its operand runs, so the operand's side effects
  // do not take place.
  if ((!KOS_result_function && !pointer_mode) || !KOS_operand) {
    thread->XBI_report_unresolved_unary_operation_thread(this, thread);
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  if (!KOS_operand->KOS_execute_node_with_thread(thread) || failed(thread)) return 0;
  // Two values are needed from here on: r holds what the expression yields and copy holds what
  // goes back into the operand.
  RTK_Register copy = *r;
  // The expression yields the old address while the operand gets the lowered one: with a step of
  // 1, address 1000 stays in r and 999 goes into copy.
  if (pointer_mode) {
    const uint64_t address = RTK_get_register<uint64_t>(r);
    RTK_put_register<uint64_t>(r, RTK_R_POINTER, address);
    RTK_put_register<uint64_t>(&copy, RTK_R_POINTER, address - pointer_step);
  } else {
    // The operand is saved first because the call overwrites r, and the second table still needs
    // the old value. For an int8_t of 127 with postfix ++, r keeps 127 and copy becomes -128.
    const RTK_Register operand = *r;
    KOS_result_function(r, &operand);
    if (failed(thread)) {
      thread->XBI_report_unresolved_unary_operation_thread(this, thread);
      return 0;
    }
    // The code is a valid index here because a result function is chosen only for codes 1 to 13 of
    // this same type.
    const uint32_t code = uint32_t(KOS_type->RTK_r_type);
    (KOS_is_increment() ? k_new_value_slots<true> : k_new_value_slots<false>)[code - 1](&copy, &operand);
  }
  // Store the new value; the expression keeps its own.
  const RTK_Register result = *r;
  *r = copy;
  // The new value has to be in the current register during this call. The expression's value is
  // put back afterwards even if the store fails, and the outcome of the store becomes the result
  // of the step.
  const uint8_t stored = KOS_operand->KOS_update_value_with_thread(thread);
  *r = result;
  return stored;
}

// Passes a store on to the operand. With no operand, or one that is not an lvalue, nothing is
// stored and the call still returns 1.
uint8_t KOS_Step_Operation::KOS_update_value_with_thread(XBI_Context *thread) {
  return KOS_operand && KOS_operand->KOS_is_lvalue ? KOS_operand->KOS_update_value_with_thread(thread) : 1;
}

ZQ_DEFINE_CLASS(KOS_Step_Operation, KOS_Unary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Post_Increment, KOS_Step_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Post_Decrement, KOS_Step_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Pre_Increment, KOS_Step_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Pre_Decrement, KOS_Step_Operation, {}, {})

// ---- Address-of, indirection, cast ----

bool KOS_Unevaluated_Unary_Operation::KOS_refused() {
  // A class that gives no refusal text is allowed in protective mode. Otherwise the text is itself
  // the fault message, and it is reported only when the context has that mode on.
  const char *refusal = KOS_protective_refusal();
  if (!refusal || !protective(KOS_context)) return false;
  KOM_compiler_fault(KOS_context, refusal, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_resolve_type"));
  return true;
}

KOS_Unevaluated_Unary_Operation::~KOS_Unevaluated_Unary_Operation() { ZQ_RELEASE(KOS_made_type); }

// Makes the type the node's own. The new type is retained before the old one is released, so
// passing the type already held cannot destroy it in between. KOS_type is a second pointer to the
// same object without a reference of its own; KOS_made_type holds the reference until it is
// replaced or the node is destroyed.
void KOS_Unevaluated_Unary_Operation::KOS_keep_type(RTK_Type *type) {
  if (type) type->KOF_retain();
  ZQ_RELEASE(KOS_made_type);
  KOS_made_type = type;
  KOS_type = type;
}

// Ends in an error on every path. Indirection skips the "Not implemented" fault but is still
// reported as unresolved.
uint8_t KOS_Unevaluated_Unary_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  if (!dynamic_cast<KOS_OP_Indirection *>(this)) not_implemented_at_run_time(this, thread);
  thread->XBI_report_unresolved_unary_operation_thread(this, thread);
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Unevaluated_Unary_Operation, KOS_Unary_Operation, {}, {})

uint8_t KOS_OP_Address_Of::KOS_resolve_type() {
  // Tested before the deferred check, so a node that already has a type is refused too once
  // protective mode is on.
  if (KOS_refused()) return 0;
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  KOS_operand = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1])
                                     : nullptr;
  // A pointer to the operand's type: its mappings and then the pointer.
  RTK_Type *pointed = KOS_operand && KOS_operand->KOS_type ? KOS_operand->KOS_type : RTK_type_not_resolvable;
  // The pointed-to type goes in first and the pointer last, since pointed_to_type recognises a
  // pointer by its last mapping. An operand that is missing or has no type is replaced by
  // RTK_type_not_resolvable, so a composition is still built.
  auto *composition = static_cast<RTK_Type_Composition *>((new RTK_Type_Composition)->KOF_init());
  composition->RTK_add_type(pointed);
  composition->RTK_add_resultant_type(RTK_type_pointer);
  KOF_string_append(composition->RTK_pattern, '&');
  composition->RTK_name->KOF_string_copy_from(composition->RTK_pattern);
  // KOS_keep_type takes its own reference, and the release after it gives up the one from
  // creation, leaving KOS_made_type as the holder.
  KOS_keep_type(composition);
  composition->KOF_release();
  return 1;
}
ZQ_DEFINE_CLASS(KOS_OP_Address_Of, KOS_Unevaluated_Unary_Operation, {}, {})

uint8_t KOS_OP_Indirection::KOS_resolve_type() {
  if (KOS_refused()) return 0;
  if (KOS_type != RTK_type_deferred) return 1;
  // A lone subnode means there is nothing to follow. The node gets RTK_type_none and no operand, a
  // state that KOS_update_value_with_thread later reports as a declaration.
  if (KOS_subnodes->length == 1) {
    KOS_type = RTK_type_none;
    return 1;
  }
  if (!KOS_resolve_operand_types()) return 0;
  KOS_operand = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1]);
  if (KOS_operand) KOS_is_lvalue = KOS_operand->KOS_is_lvalue;
  if (RTK_Type *pointed = pointed_to_type(this, KOS_operand ? KOS_operand->KOS_type : nullptr)) {
    KOS_keep_type(pointed);
    return 1;
  }
  // pointed_to_type has already reported why the operand is unsuitable. The node still returns 1,
  // so a caller must look for RTK_type_none to notice the failure.
  KOS_type = RTK_type_none;
  if (KOS_context && KOS_context->interface_context)
    KOS_context->interface_context->XBI_report_unresolved_unary_operation_thread(this, KOS_context->interface_context);
  return 1;
}

uint8_t KOS_OP_Indirection::KOS_update_value_with_thread(XBI_Context *thread) {
  if (!KOS_operand) {
    KOM_compiler_fault(KOS_context, "Trying to execute on a declaration with indirection", KOM_SEVERITY_CRITICAL,
                       nullptr, this, ZQ_SEL("KOS_update_value_with_thread:"));
    return 0;
  }
  return KOS_operand->KOS_is_lvalue ? KOS_operand->KOS_update_value_with_thread(thread) : 1;
}
ZQ_DEFINE_CLASS(KOS_OP_Indirection, KOS_Unevaluated_Unary_Operation, {}, {})

uint8_t KOS_OP_Type_Conversion::KOS_resolve_type() {
  if (KOS_refused()) return 0;
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  KOS_operand = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1])
                                     : nullptr;
  return 1;
}
ZQ_DEFINE_CLASS(KOS_OP_Type_Conversion, KOS_Unevaluated_Unary_Operation, {}, {})

// ---- sizeof ----

uint8_t KOS_OP_Size_Of::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  KOS_operand = KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[KOS_subnodes->length - 1])
                                     : nullptr;
  RTK_Type *type = KOS_operand ? KOS_operand->KOS_type : nullptr;
  // The size is fixed while resolving, and execution only loads it into the register. The operand
  // is therefore never run: sizeof(i++) leaves i unchanged. An operand without a type gives 0.
  KOS_size_value = type ? type->RTK_byte_size : 0;
  KOS_type = RTK_type_unsigned;
  return 1;
}

uint8_t KOS_OP_Size_Of::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_put_register<uint32_t>(thread->XBI_current_register, RTK_R_UNSIGNED, KOS_size_value);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_OP_Size_Of, KOS_Unary_Operation, {}, {})

// ---- Selections ----

uint8_t KOS_Select_Operation::KOS_resolve_type() {
  if (protective(KOS_context)) {
    KOM_compiler_fault(KOS_context,
                       KOS_is_indirect() ? "Indirect select not allowed during protective security"
                                         : "Direct select not allowed during protective security",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_resolve_type"));
    return 0;
  }
  if (KOS_type != RTK_type_deferred) return 1;
  // Operands that fail to resolve stop a direct select only; an indirect one carries on with
  // whatever types they have.
  if (!KOS_resolve_operand_types() && !KOS_is_indirect()) return 0;
  const uint32_t n = KOS_subnodes->length;
  if (n <= 1) {
    KOS_type = RTK_type_none;
    return 1;
  }
  KOS_left_operand = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]);
  KOS_right_operand = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[n - 1]);
  if (!KOS_is_indirect() && KOS_left_operand == KOS_right_operand) {
    KOM_compiler_fault(KOS_context, "Missing operand.", KOM_SEVERITY_ALGORITHM_ERROR, KOS_left_operand, this,
                       ZQ_SEL("KOS_resolve_type"));
    return 0;
  }
  // Both forms are reported and typed RTK_type_none, but the return value differs: 1 for an
  // indirect select, 0 for a direct one.
  if (dynamic_cast<KOS_Operator_Token *>(KOS_left_operand) || dynamic_cast<KOS_Operator_Token *>(KOS_right_operand)) {
    report_unresolved(this);
    KOS_type = RTK_type_none;
    return KOS_is_indirect();
  }
  KOS_is_lvalue = KOS_left_operand->KOS_is_lvalue;
  RTK_Type *structure = KOS_left_operand->KOS_type;
  // For an indirect select the structure is what the left operand points to. It is retained before
  // the earlier one is released, in case they are the same object, and the destructor drops the
  // reference. In a direct select the structure is only borrowed from the left operand.
  if (KOS_is_indirect()) {
    structure = pointed_to_type(this, structure);
    if (structure) structure->KOF_retain();
    ZQ_RELEASE(KOS_made_type);
    KOS_made_type = structure;
  }
  auto *composite = dynamic_cast<RTK_Type_Composite *>(structure);
  auto *name = dynamic_cast<KOS_Common_Identifier *>(KOS_right_operand);
  // The right operand serves purely as a name: for p->x the text "x" is looked up among the
  // components, and the identifier's own type plays no part.
  RTK_Type *component = composite && name ? composite->RTK_component_type_named(name->get_KOS_token_string()) : nullptr;
  // This also catches a null structure, so an indirect select on something other than a pointer
  // gives two reports, one from pointed_to_type and one here.
  if (!component || component == RTK_type_none) {
    report_unresolved(this);
    KOS_type = RTK_type_none;
    return 1;
  }
  KOS_type = component;
  return 1;
}

KOS_Select_Operation *KOS_Select_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Binary_Operation::KOS_init_with_context(context);
  KOS_space_before_operator = KOS_space_after_operator = 0;
  return this;
}

KOS_Select_Operation::~KOS_Select_Operation() { ZQ_RELEASE(KOS_made_type); }

// The left operand runs first, so its side effects happen and a failure of its own is returned
// without the further reports below.
uint8_t KOS_Select_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  if (KOS_left_operand && !dynamic_cast<KOS_Operator_Token *>(KOS_left_operand) &&
      (!KOS_left_operand->KOS_execute_node_with_thread(thread) || failed(thread)))
    return 0;
  not_implemented_at_run_time(this, thread);
  thread->XBI_report_unresolved_binary_operation_thread(this, thread);
  thread->XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

uint8_t KOS_Select_Operation::KOS_update_value_with_thread(XBI_Context *) {
  KOM_compiler_fault(KOS_context, "Not implemented", KOM_SEVERITY_CRITICAL, nullptr, this,
                     ZQ_SEL("KOS_update_value_with_thread:"));
  return 0;
}

ZQ_DEFINE_CLASS(KOS_Select_Operation, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Direct_Select, KOS_Select_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Indirect_Select, KOS_Select_Operation, {}, {})

// ---- Comma ----

uint8_t KOS_OP_Evaluate::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  const uint32_t n = KOS_subnodes->length;
  if (n <= 1) {
    KOS_type = RTK_type_none;
    return 1;
  }
  auto *first = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]);
  auto *last = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[n - 1]);
  // An operator token at either end shows that the operand on that side is absent. A missing left
  // one is accepted and skipped at run time, but a missing right one is reported, because the
  // comma takes its type and value from the right.
  KOS_left_operand = dynamic_cast<KOS_Operator_Token *>(first) ? nullptr : first;
  KOS_right_operand = dynamic_cast<KOS_Operator_Token *>(last) ? nullptr : last;
  if (!KOS_right_operand) {
    report_unresolved(this);
    KOS_type = RTK_type_none;
    return 1;
  }
  KOS_type = KOS_right_operand->KOS_type;
  KOS_is_lvalue = KOS_right_operand->KOS_is_lvalue;
  return 1;
}

uint8_t KOS_OP_Evaluate::KOS_execute_node_with_thread(XBI_Context *thread) {
  // The order matters: the right operand runs last, so its value is the one left in the current
  // register. If the left one fails, the right one does not run.
  for (KOS_Node *operand : {KOS_left_operand, KOS_right_operand})
    if (operand && (!operand->KOS_execute_node_with_thread(thread) || failed(thread))) return 0;
  return 1;
}

uint8_t KOS_OP_Evaluate::KOS_update_value_with_thread(XBI_Context *thread) {
  return KOS_right_operand && KOS_right_operand->KOS_is_lvalue ? KOS_right_operand->KOS_update_value_with_thread(thread)
                                                               : 1;
}

ZQ_DEFINE_CLASS(KOS_OP_Evaluate, KOS_Binary_Operation, {}, {})

// ---- Associate ----

uint8_t KOS_OP_Associate::KOS_resolve_type() {
  const uint32_t n = KOS_subnodes->length;
  KOS_left_operand = n ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]) : nullptr;
  KOS_right_operand = n ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[n - 1]) : nullptr;
  if (!KOS_left_operand || KOS_left_operand == KOS_right_operand) {
    KOM_compiler_fault(KOS_context, "Missing operand.", KOM_SEVERITY_ALGORITHM_ERROR, KOS_left_operand, this,
                       ZQ_SEL("KOS_resolve_type"));
    return 0;
  }
  return 1;
}

// Returns the right operand itself, not a copy, or null when the left side is not a token or its
// text differs from the keyword.
KOS_Node_Protocol *KOS_OP_Associate::KOS_value_node_for_keyword(KOF_String *keyword) {
  auto *left = dynamic_cast<KOS_Token *>(KOS_left_operand);
  return left && left->KOS_token_equals_string(keyword) ? KOS_right_operand : nullptr;
}

// Answers 1 only when the keyword matches and the right side is exactly YES. A different keyword
// and a value such as NO both give 0, so a caller that must tell them apart needs
// KOS_value_node_for_keyword.
uint8_t KOS_OP_Associate::KOS_choice_for_keyword(KOF_String *keyword) {
  auto *left = dynamic_cast<KOS_Token *>(KOS_left_operand);
  auto *right = dynamic_cast<KOS_Token *>(KOS_right_operand);
  return left && right && left->KOS_token_equals_string(keyword) && right->KOS_token_equals_bytes_length("YES", 3);
}

ZQ_DEFINE_CLASS(KOS_OP_Associate, KOS_Binary_Operation, {}, {})

extern "C" void KOS_operator_misc_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Step_Operation>(mode); }
