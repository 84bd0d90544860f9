/*
 * Evaluates, resolves and writes out the operators that compare, combine or shift the values of
 * parsed script expressions. Small template functions do the numeric work on registers and are
 * gathered in static tables, from which a node picks one by its operator and its operand type;
 * type slots and register codes count from 1, the tables from 0. The binary classes resolve once,
 * while KOS_type is still deferred, and return early after that. && and || pick no function but
 * run their operands themselves, so that the right one can be skipped. Equality of two structures
 * of one type has no function either and exists only as written text, one test per component.
 */
#include "script/parser/kos_comparison.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_identifier.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace {

// ---- Orderings and equalities ----

template <class T, KOS_Relation Relation>
void compare(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  // The result is an int whatever T is. Both operands are read before the put, so r may be the
  // same register as a or b.
  RTK_put_register<int32_t>(r, RTK_R_INT, KOS_relation_holds(Relation, RTK_get_register<T>(a), RTK_get_register<T>(b)) ? 1 : 0);
}

// Entry n serves common type slot n + 1, so the order of the types here is fixed by the slot
// numbers: slot 1 is int32_t, slot 6 is double.
template <KOS_Relation Relation>
constexpr KOS_Binary_Result_Function k_compare_slots[7] = {
    &compare<int32_t, Relation>, &compare<uint32_t, Relation>,    &compare<int64_t, Relation>,
    &compare<uint64_t, Relation>, &compare<float, Relation>,      &compare<double, Relation>,
    &compare<long double, Relation>};

// Indexed by the value of KOS_Relation, so the rows must keep the order of that enum.
// KOS_comparison_relation_of also reads a row number back as a relation.
const KOS_Binary_Result_Function *const k_compare_tables[KOS_RELATION_COUNT] = {
    k_compare_slots<KOS_RELATION_LESS>,          k_compare_slots<KOS_RELATION_GREATER>,
    k_compare_slots<KOS_RELATION_LESS_EQUAL>,    k_compare_slots<KOS_RELATION_GREATER_EQUAL>,
    k_compare_slots<KOS_RELATION_EQUAL>,         k_compare_slots<KOS_RELATION_NOT_EQUAL>};

// ---- Logical not and complement ----

template <class T, uint32_t Code>
void logical_not(RTK_Register *r, const RTK_Register *a) {
  // The answer keeps the operand's own type: for a double, 5.0 gives 0.0 and 0.0 gives 1.0.
  // Negative zero equals zero and gives 1; a NaN does not and gives 0.
  RTK_put_register<T>(r, Code, RTK_get_register<T>(a) == T(0) ? T(1) : T(0));
}

// Indexed by register code less one. Codes 7 and 9 share int64_t, and 8 and 10 share uint64_t, but
// each has its own instance because the code is written back as the result's register type.
const KOS_Unary_Result_Function k_not_slots[13] = {
    &logical_not<int8_t, 1>,  &logical_not<uint8_t, 2>,   &logical_not<int16_t, 3>,
    &logical_not<uint16_t, 4>, &logical_not<int32_t, 5>,  &logical_not<uint32_t, 6>,
    &logical_not<int64_t, 7>,  &logical_not<uint64_t, 8>, &logical_not<int64_t, 9>,
    &logical_not<uint64_t, 10>, &logical_not<float, 11>,  &logical_not<double, 12>,
    &logical_not<long double, 13>};

template <class T, uint32_t Code>
void complement(RTK_Register *r, const RTK_Register *a) {
  using U = std::make_unsigned_t<T>;
  // Operands narrower than int are promoted before ~ is applied, so the cast back to U trims the
  // result to the slot's width: uint8_t 5 becomes -6 as an int and then 250. The last cast gives
  // the signed reading, -6 for int8_t.
  RTK_put_register<T>(r, Code, T(U(~U(RTK_get_register<T>(a)))));
}

// Ends at code 10, since the floating codes 11 to 13 have no complement; the lookup in
// KOS_OP_Bitwise_Not must keep the same bound.
const KOS_Unary_Result_Function k_complement_slots[10] = {
    &complement<int8_t, 1>,  &complement<uint8_t, 2>,  &complement<int16_t, 3>, &complement<uint16_t, 4>,
    &complement<int32_t, 5>, &complement<uint32_t, 6>, &complement<int64_t, 7>, &complement<uint64_t, 8>,
    &complement<int64_t, 9>, &complement<uint64_t, 10>};

// ---- Bitwise and shifts ----

template <class T, uint32_t Code, uint32_t Operation>
void bits(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  using U = std::make_unsigned_t<T>;
  const T x = RTK_get_register<T>(a);
  const T y = RTK_get_register<T>(b);
  constexpr uint32_t width = sizeof(T) * 8;
  // Keeps the count below the width, as C++ leaves larger or negative shifts undefined. In a
  // 32-bit slot 33 shifts by 1, and -1 reads as 4294967295 and shifts by 31. Cutting a 64-bit
  // count to its low 32 bits loses nothing, because 64 divides 2^32.
  const uint32_t count = uint32_t(U(y)) % width;
  T value{};
  switch (Operation) {
    case 0: value = T(U(x) & U(y)); break;
    case 1: value = T(U(x) | U(y)); break;
    case 2: value = T(U(x) ^ U(y)); break;
    // Shifts the unsigned form so that bits may move into or past the sign bit without signed
    // overflow: int 1 shifted by 31 gives the smallest int.
    case 3: value = T(U(U(x) << count)); break;
    default: value = T(x >> count); break;  // arithmetic when signed, logical when unsigned
  }
  RTK_put_register<T>(r, Code, value);
}

// Only the four integer slots exist, in the same order as the first four comparison slots. The
// code in each entry must match its T, as it labels the register the value is written to.
template <uint32_t Operation>
constexpr KOS_Binary_Result_Function k_bit_slots[4] = {&bits<int32_t, RTK_R_INT, Operation>,
                                                        &bits<uint32_t, RTK_R_UNSIGNED, Operation>,
                                                        &bits<int64_t, RTK_R_LONG, Operation>,
                                                        &bits<uint64_t, RTK_R_ULONG, Operation>};

// Indexed by KOS_bit_operation, whose numbers are also the cases of the switch in bits;
// k_bit_names follows the same order.
const KOS_Binary_Result_Function *const k_bit_tables[5] = {k_bit_slots<0>, k_bit_slots<1>, k_bit_slots<2>,
                                                           k_bit_slots<3>, k_bit_slots<4>};

const char *const k_bit_names[5] = {"Bitwise And", "Bitwise Or", "Bitwise XOr", "Shift Left", "Shift Right"};

// A missing type counts as not whole, so an operand without a type is refused like a floating one.
bool is_whole(RTK_Type *type) { return type && type->RTK_arithmetic_type == RTK_ARITHMETIC_WHOLE; }

uint32_t code_of(RTK_Type *type) { return type ? uint32_t(type->RTK_r_type) : RTK_R_UNKNOWN; }

// Without a context or a fault list nothing is reported, and callers get no sign of it.
void report_unresolved(KOS_Binary_Operation *operation) {
  if (!operation->KOS_context) return;
  if (KOS_Fault_List *list = operation->KOS_context->get_KOM_compiler_faults())
    list->KOM_report_unresolved_binary_operation_selector(operation, ZQ_SEL("KOS_resolve_type"));
}

// Takes the first and the last subnode as the operands and ignores what stands between them. An
// empty list fails without a fault. A single subnode would be both operands at once, so it fails
// with "Missing operand."
bool bind(KOS_Binary_Operation *operation) {
  KOF_Object_Array *nodes = operation->KOS_subnodes;
  if (!nodes->length) return false;
  operation->KOS_left_operand = dynamic_cast<KOS_Node *>(nodes->elements[0]);
  operation->KOS_right_operand = dynamic_cast<KOS_Node *>(nodes->elements[nodes->length - 1]);
  if (!operation->KOS_left_operand || operation->KOS_left_operand == operation->KOS_right_operand) {
    KOM_compiler_fault(operation->KOS_context, "Missing operand.", KOM_SEVERITY_ALGORITHM_ERROR,
                       operation->KOS_left_operand, operation, ZQ_SEL("KOS_resolve_type"));
    return false;
  }
  return true;
}

void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// An operand's prefix in a structure comparison: a plain name as written,
// anything else in parentheses; then ".".
void operand_prefix(KOS_Node *operand, KOF_String *prefix) {
  auto *name = dynamic_cast<KOS_Common_Identifier *>(operand);
  if (name) {
    KOF_String *text = name->get_KOS_token_string();
    if (text) prefix->KOF_append_characters_length(text->characters, text->length);
  } else {
    // The component name comes right after this prefix, and "." binds tighter than most operators:
    // *p must become (*p). so that the member is taken from the result and not from p.
    append(prefix, "(");
    if (operand) operand->KOS_write_implementation_text(prefix);
    append(prefix, ")");
  }
  append(prefix, ".");
}

}  // namespace

// ---- Comparison ----

RTK_Type *KOS_Comparison_Operation::KOS_result_type_for(int32_t) { return RTK_type_int; }

// Works backwards from the function's address, which is possible because each table entry is its
// own template instance. On a false return both outputs are left untouched.
bool KOS_comparison_relation_of(KOS_Binary_Result_Function function, KOS_Relation *relation,
                                uint32_t *operand_code) {
  for (uint8_t r = 0; r < KOS_RELATION_COUNT; ++r) {
    // Columns 0 and 5 are the int32_t and double entries of k_compare_slots, so moving a type
    // there means changing these indices too.
    const bool is_int = function == k_compare_tables[r][0], is_double = function == k_compare_tables[r][5];
    if (!is_int && !is_double) continue;
    *relation = KOS_Relation(r);
    *operand_code = is_int ? RTK_R_INT : RTK_R_DOUBLE;
    return true;
  }
  return false;
}

KOS_Binary_Result_Function KOS_Comparison_Operation::KOS_result_function_for(int32_t u) {
  // A common type outside 1 to 7 has no function. For slot 6 and the relation "greater" this picks
  // row 1, column 5, which compares doubles. The remainder keeps the row inside the table whatever
  // an override of KOS_relation returns.
  return u >= 1 && u <= 7 ? k_compare_tables[KOS_relation() % KOS_RELATION_COUNT][u - 1] : nullptr;
}

uint8_t KOS_Comparison_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  const uint8_t result = KOS_Binary_Operation::KOS_resolve_type();
  // Set after the base class has resolved the node, so it overrides the type chosen there. The
  // comparison has a type for enclosing expressions even when the pair has no function.
  if (result) KOS_type = RTK_type_int;
  return result;
}

ZQ_DEFINE_CLASS(KOS_Comparison_Operation, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Less_Than, KOS_Comparison_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Greater_Than, KOS_Comparison_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Less_Than_Equal_To, KOS_Comparison_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Greater_Than_Equal_To, KOS_Comparison_Operation, {}, {})

// ---- Equality ----

uint8_t KOS_Equality_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  // The operand types must be resolved before bind, because they are read straight after it.
  if (!KOS_resolve_operand_types()) return 0;
  if (!bind(this)) return 0;
  RTK_Type *left = KOS_left_operand->KOS_type, *right = KOS_right_operand->KOS_type;
  // Checked before the numeric path, which looks for a common arithmetic type. Two structures of
  // different types do not match here and go on to that path.
  if (left && left->RTK_is_a_composite_type() && right && left->RTK_is_equal_to_type(right)) {
    KOS_evaluates_by_subclass = 1;
    KOS_type = RTK_type_int;
    return 1;
  }
  return KOS_Comparison_Operation::KOS_resolve_type();
}

uint8_t KOS_Equality_Operation::KOS_evaluate_by_subclass_with_thread(XBI_Context *) {
  // Neither operand is run and no register is written before this returns 0.
  KOM_compiler_fault(KOS_context, "Not implemented", KOM_SEVERITY_CRITICAL, nullptr, this,
                     ZQ_SEL("KOS_evaluate_by_subclass_with_thread:"));
  return 0;
}

// Walks the components and calls itself for each nested structure. With prefixes "a." and "b." and
// components x and y, == gives a.x == b.x && a.y == b.y, and != gives a.x != b.x || a.y != b.y,
// since one differing component is enough. Both prefixes must already end in ".".
void KOS_Equality_Operation::KOS_write_struct_comparison_with_component_type_into(KOF_String *left_prefix,
                                                                                  KOF_String *right_prefix,
                                                                                  RTK_Type *type,
                                                                                  KOF_String *output) {
  auto *composite = dynamic_cast<RTK_Type_Composite *>(type);
  const bool equal = KOS_relation() == KOS_RELATION_EQUAL;
  KOF_Object_Array *types = composite ? composite->get_RTK_component_types() : nullptr;
  KOF_String_List *names = composite ? composite->get_RTK_component_names() : nullptr;
  const uint32_t count = types ? types->length : 0;
  if (count == 0) {
    append(output, left_prefix->KOF_c_text());
    append(output, equal ? " == " : " != ");
    append(output, right_prefix->KOF_c_text());
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (i) append(output, equal ? " && " : " || ");
    // A name list that is missing, too short or has a null entry gives an empty name instead of a
    // read past its end.
    auto *name_string = names && i < names->length ? static_cast<KOF_String *>(names->elements[i]) : nullptr;
    const KOF_C_String name = name_string ? name_string->KOF_c_string() : KOF_C_String{"", 0};
    auto *component = static_cast<RTK_Type *>(types->elements[i]);
    if (component && component->RTK_is_a_composite_type()) {
      // The longer prefixes are built in new strings because the caller's are needed unchanged for
      // the components that follow. A component p turns "a." into "a.p.", so its member x is
      // written as a.p.x.
      ZQ_Ref<KOF_String> left((new KOF_String)->KOF_init_with_capacity(64));
      ZQ_Ref<KOF_String> right((new KOF_String)->KOF_init_with_capacity(64));
      left->KOF_string_copy_from(left_prefix);
      left->KOF_append_characters_length(name.char_c_array, name.length);
      append(left.get(), ".");
      right->KOF_string_copy_from(right_prefix);
      right->KOF_append_characters_length(name.char_c_array, name.length);
      append(right.get(), ".");
      KOS_write_struct_comparison_with_component_type_into(left.get(), right.get(), component, output);
      continue;
    }
    output->KOF_append_characters_length(left_prefix->characters, left_prefix->length);
    output->KOF_append_characters_length(name.char_c_array, name.length);
    append(output, equal ? " == " : " != ");
    output->KOF_append_characters_length(right_prefix->characters, right_prefix->length);
    output->KOF_append_characters_length(name.char_c_array, name.length);
  }
}

void KOS_Equality_Operation::KOS_write_implementation_text(KOF_String *output) {
  // Numeric pairs, and nodes not resolved as structures, take the ordinary binary text.
  if (!KOS_evaluates_by_subclass || !KOS_left_operand) {
    KOS_Binary_Operation::KOS_write_implementation_text(output);
    return;
  }
  auto *composite = dynamic_cast<RTK_Type_Composite *>(KOS_left_operand->KOS_type);
  if (!composite || composite->get_RTK_component_types()->length == 0) {
    append(output, "1");
    return;
  }
  ZQ_Ref<KOF_String> left((new KOF_String)->KOF_init_with_capacity(64));
  ZQ_Ref<KOF_String> right((new KOF_String)->KOF_init_with_capacity(64));
  operand_prefix(KOS_left_operand, left.get());
  operand_prefix(KOS_right_operand, right.get());
  // The parentheses hold the joined tests together inside a larger expression; without them the ||
  // of a != expansion would regroup next to an &&.
  append(output, "(");
  KOS_write_struct_comparison_with_component_type_into(left.get(), right.get(), composite, output);
  append(output, ")");
}

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_kos_equality_operation_spelled_methods[] = {
    ZQ_METHOD("KOS_write_struct_comparison:with:component:type:into:", &KOS_Equality_Operation::sent_write_struct_comparison),
};

ZQ_DEFINE_CLASS(KOS_Equality_Operation, KOS_Comparison_Operation, k_kos_equality_operation_spelled_methods, {})
ZQ_DEFINE_CLASS(KOS_OP_Equals_To, KOS_Equality_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Not_Equal_To, KOS_Equality_Operation, {}, {})

// ---- Logical and, or ----

uint8_t KOS_Logical_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  if (!bind(this)) return 0;
  // Each operand is tested for truth on its own, so neither is converted to a common type.
  KOS_left_converter = nullptr;
  KOS_right_converter = nullptr;
  const uint32_t left = code_of(KOS_left_operand->KOS_type), right = code_of(KOS_right_operand->KOS_type);
  // An operand outside the thirteen numeric codes is reported, yet the node still resolves as an
  // int and returns 1.
  if (left < 1 || left > 13 || right < 1 || right > 13) report_unresolved(this);
  KOS_type = RTK_type_int;
  return 1;
}

uint8_t KOS_Logical_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  // Both operands leave their value in this one register, so the left truth value is kept in a
  // local before the right operand overwrites it.
  RTK_Register *r = thread->XBI_current_register;
  if (!KOS_left_operand || !KOS_right_operand) {
    thread->XBI_report_unresolved_binary_operation_thread(this, thread);
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  // An operand can fail by returning 0 or by leaving an error in the register, so both are
  // checked. The register is left as it is, which keeps the error for the caller.
  if (!KOS_left_operand->KOS_execute_node_with_thread(thread) || r->RTK_register_type == RTK_R_ERROR) return 0;
  const bool left = RTK_is_register_true(r) != 0;
  // Equal means the left operand decides: 3 || x gives 1 and 0 && x gives 0, and x is not run. The
  // stored value is 1 rather than 3, since the answer is a truth value.
  if (left == (KOS_is_or() != 0)) {
    RTK_put_register<int32_t>(r, RTK_R_INT, left ? 1 : 0);
    return 1;
  }
  if (!KOS_right_operand->KOS_execute_node_with_thread(thread) || r->RTK_register_type == RTK_R_ERROR) return 0;
  RTK_put_register<int32_t>(r, RTK_R_INT, RTK_is_register_true(r) ? 1 : 0);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Logical_Operation, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Logical_And, KOS_Logical_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Logical_Or, KOS_Logical_Operation, {}, {})

KOS_Unary_Result_Function KOS_logical_not_result_function(uint32_t code) {
  // Codes start at 1, so 0 and anything above 13 have no function.
  return code >= 1 && code <= 13 ? k_not_slots[code - 1] : nullptr;
}
KOS_Unary_Result_Function KOS_OP_Logical_Not::KOS_result_function_for(uint32_t code) {
  return KOS_logical_not_result_function(code);
}
ZQ_DEFINE_CLASS(KOS_OP_Logical_Not, KOS_Unary_Operation, {}, {})

KOS_Unary_Result_Function KOS_OP_Bitwise_Not::KOS_result_function_for(uint32_t code) {
  return code >= 1 && code <= 10 ? k_complement_slots[code - 1] : nullptr;
}
ZQ_DEFINE_CLASS(KOS_OP_Bitwise_Not, KOS_Unary_Operation, {}, {})

// ---- Bitwise and shifts ----

uint8_t KOS_Whole_Number_Operation::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  if (!bind(this)) return 0;
  const uint32_t operation = KOS_bit_operation() % 5;
  RTK_Type *left = KOS_left_operand->KOS_type, *right = KOS_right_operand->KOS_type;
  const uint32_t left_code = code_of(left), right_code = code_of(right);
  // The type both operands share, looked up from their two slots. It picks the function for &, |
  // and ^, but not for shifts.
  const int32_t common = RTK_r_f_binary[RTK_u_type_of_code(left_code)][RTK_u_type_of_code(right_code)];
  KOS_left_converter = RTK_conversion_function(left_code, right_code);
  KOS_right_converter = RTK_conversion_function(right_code, left_code);
  // Names the operator and the side, as in "Shift Left with non-whole-number right operand", and
  // attaches the fault to that operand.
  auto fault = [&](bool on_left) {
    std::string message = k_bit_names[operation];
    message += on_left ? " with non-whole-number left operand" : " with non-whole-number right operand";
    KOM_compiler_fault(KOS_context, message.c_str(), KOM_SEVERITY_ALGORITHM_ERROR,
                       on_left ? KOS_left_operand : KOS_right_operand, this, ZQ_SEL("KOS_resolve_type"));
    report_unresolved(this);
  };
  // Both sides are checked, so two bad operands give two faults. The return value is 1 even after
  // a refusal, so callers cannot tell from it that neither the function nor the type was set here.
  if (!is_whole(left)) {
    fault(true);
    if (!is_whole(right)) fault(false);
    return 1;
  }
  if (!is_whole(right)) {
    fault(false);
    return 1;
  }
  // A shift takes its slot from the left operand alone, so a wide count does not widen the result.
  const int32_t slot = operation >= 3 ? RTK_u_type_of_code(left_code) : common;
  if (slot < 1 || slot > 4) {
    report_unresolved(this);
    return 1;
  }
  // Operation 4 in slot 2 picks the uint32_t right shift, which fills with zeros; slot 1 picks the
  // int32_t one, where -8 shifted by 1 gives -4. The node's type comes from the same slot, so that
  // type and function agree.
  KOS_result_function = k_bit_tables[operation][slot - 1];
  KOS_type = RTK_Type::RTK_type_from_u_type(slot);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Whole_Number_Operation, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Bitwise_And, KOS_Whole_Number_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Bitwise_Or, KOS_Whole_Number_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Bitwise_Xor, KOS_Whole_Number_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Shift_Left, KOS_Whole_Number_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Shift_Right, KOS_Whole_Number_Operation, {}, {})

extern "C" void KOS_comparison_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Comparison_Operation>(mode); }
