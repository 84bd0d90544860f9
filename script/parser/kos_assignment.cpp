/*
 * Resolves and runs assignments, plain and compound, by choosing one small function from tables
 * built at compile time. KOS_resolve_type binds the operands, picks the function from the
 * operation kind and the operands' register codes, and keeps it in KOS_assignment_function.
 * KOS_execute_node_with_thread loads both operands into local registers, runs that function on the
 * thread's current register, then has the left operand store the result. A null function means
 * that resolution found no match, and execution reports this instead of computing. On its first
 * run a node also works out whether it can take the typed path for int and double variables, and
 * it keeps the answer.
 */
#include "script/parser/kos_assignment.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/core/kos_storage_frame.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/internal/kos_typed_program.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <string>
#include <utility>

namespace {

// The value types of codes 1 to 13, in code order.
using Value_Types = std::tuple<int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, long, unsigned long, long long,
                               unsigned long long, float, double, long double>;
// Must equal the number of types in Value_Types: it is both the row length and the row count of
// the pair tables, and the divisor that splits a table index back into two codes.
constexpr uint32_t k_value_codes = 13;

// A value converted to L as C converts it, floating values truncated
// toward zero; a floating value outside L's range wraps modulo 2^64 (NaN
// gives 0) instead of having no defined result.
template <class L, class C>
L convert_to(C value) {
  if constexpr (std::is_integral_v<L> && std::is_floating_point_v<C>) {
    // Truncating first leaves a whole number, so only its range still matters. For L = int8_t,
    // 300.7 becomes 300, and the narrowing from long long keeps the low byte, 44.
    const long double t = ::truncl(static_cast<long double>(value));
    if (std::isnan(t)) return L(0);
    // The limit lies a little inside the range of long long (about 9.22e18), so the cast has a
    // defined result. Larger values take the slower remainder path below.
    if (t >= -9.2e18L && t <= 9.2e18L) return static_cast<L>(static_cast<long long>(t));
    // Infinity has no remainder modulo 2^64, so it gives 0 like NaN.
    if (std::isinf(t)) return L(0);
    // fmodl keeps the sign of its first argument, so a negative remainder is moved up by 2^64
    // before the unsigned cast. For example, -1e19 becomes 8446744073709551616, the same bits that
    // wrapping would leave.
    long double m = ::fmodl(t, 18446744073709551616.0L);
    if (m < 0) m += 18446744073709551616.0L;
    return static_cast<L>(static_cast<unsigned long long>(m));
  } else {
    return static_cast<L>(value);
  }
}

// l op r in the common type C, whole numbers wrapping in C's width; NO for
// a whole-number division by zero or of the most negative value by -1.
template <class C>
bool combine(uint32_t kind, C a, C b, C *result) {
  // The arithmetic is done unsigned because signed overflow is undefined in C++. With C = int,
  // 2147483647 + 1 wraps to -2147483648. C comes from adding the two operand types, so it is never
  // narrower than int and the unsigned products are not promoted back to a signed type.
  if constexpr (std::is_integral_v<C>) {
    using U = std::make_unsigned_t<C>;
    switch (kind) {
      case KOS_ASSIGN_ADD: *result = C(U(U(a) + U(b))); return true;
      case KOS_ASSIGN_SUBTRACT: *result = C(U(U(a) - U(b))); return true;
      case KOS_ASSIGN_MULTIPLY: *result = C(U(U(a) * U(b))); return true;
      default:
        // Both refused cases would be undefined behaviour in C++ and can trap on some processors,
        // so they are tested before the division.
        if (b == 0) return false;
        if constexpr (std::is_signed_v<C>)
          if (a == std::numeric_limits<C>::min() && b == C(-1)) return false;
        *result = C(a / b);
        return true;
    }
  } else {
    // Floating division by zero is not refused: it yields infinity or NaN and returns true. If the
    // left side is a whole number, convert_to then turns that result into 0.
    switch (kind) {
      case KOS_ASSIGN_ADD: *result = a + b; return true;
      case KOS_ASSIGN_SUBTRACT: *result = a - b; return true;
      case KOS_ASSIGN_MULTIPLY: *result = a * b; return true;
      default: *result = a / b; return true;
    }
  }
}

// Target holds the left value on entry and the result on exit; plain "=" does not read the old
// value. A compound operation works in the common type of both sides and only then converts back
// to L. An int 3 += 2.5 computes 5.5 and stores 5, and an int -6 /= 2u divides 4294967290 by 2 and
// stores 2147483645.
template <uint32_t Kind, class L, class R, uint32_t Left_Code>
void pair_function(RTK_Register *target, const RTK_Register *right) {
  const R r = RTK_get_register<R>(right);
  if constexpr (Kind == KOS_ASSIGN) {
    RTK_put_register<L>(target, Left_Code, convert_to<L>(r));
  } else {
    const L l = RTK_get_register<L>(target);
    using C = decltype(l + r);
    C value{};
    if (!combine<C>(Kind, C(l), C(r), &value)) {
      // The error code is the sole failure signal, since these functions return nothing. The
      // caller must test it before storing the target.
      target->RTK_register_type = RTK_R_ERROR;
      return;
    }
    RTK_put_register<L>(target, Left_Code, convert_to<L>(value));
  }
}

// Splits a flat index into a left row and a right column. Index 63 gives 63 / 13 = 4 and 63 % 13 =
// 11, so the left type is int32_t (code 5) and the right type is double (code 12).
// KOS_assignment_pair_function computes the same index in reverse, so the two must change
// together.
template <uint32_t Kind, size_t Index>
constexpr KOS_Assignment_Function pair_entry() {
  using L = std::tuple_element_t<Index / k_value_codes, Value_Types>;
  using R = std::tuple_element_t<Index % k_value_codes, Value_Types>;
  return &pair_function<Kind, L, R, uint32_t(Index / k_value_codes + 1)>;
}

template <uint32_t Kind, size_t... Index>
constexpr std::array<KOS_Assignment_Function, k_value_codes * k_value_codes> pair_table(
    std::index_sequence<Index...>) {
  return {pair_entry<Kind, Index>()...};
}

using Pair_Table = std::array<KOS_Assignment_Function, k_value_codes * k_value_codes>;
// Indexed directly by kind, so the rows must follow the numeric order of the kinds from KOS_ASSIGN
// to KOS_ASSIGN_DIVIDE.
const Pair_Table k_pair_tables[5] = {
    pair_table<KOS_ASSIGN>(std::make_index_sequence<k_value_codes * k_value_codes>{}),
    pair_table<KOS_ASSIGN_ADD>(std::make_index_sequence<k_value_codes * k_value_codes>{}),
    pair_table<KOS_ASSIGN_SUBTRACT>(std::make_index_sequence<k_value_codes * k_value_codes>{}),
    pair_table<KOS_ASSIGN_MULTIPLY>(std::make_index_sequence<k_value_codes * k_value_codes>{}),
    pair_table<KOS_ASSIGN_DIVIDE>(std::make_index_sequence<k_value_codes * k_value_codes>{}),
};

// "=" of an id or a pointer copies the 64-bit payload.
template <uint32_t Code>
void copy_word(RTK_Register *target, const RTK_Register *right) {
  RTK_put_register<uint64_t>(target, Code, RTK_get_register<uint64_t>(right));
}

// The left-code operators: both values read at 32 bits (codes up to
// unsigned) or 64 bits, signed as L is, the result's low bytes stored as L.
template <uint32_t Kind, class L, uint32_t Left_Code>
void left_code_function(RTK_Register *target, const RTK_Register *right) {
  using W = std::conditional_t<(sizeof(L) <= 4), std::conditional_t<std::is_signed_v<L>, int32_t, uint32_t>,
                               std::conditional_t<std::is_signed_v<L>, int64_t, uint64_t>>;
  using U = std::make_unsigned_t<W>;
  // The right register is read at the left side's width whatever its own code, so it must already
  // hold a value converted to the left type; KOS_right_converter does that during loading.
  const W a = RTK_get_register<W>(target), b = RTK_get_register<W>(right);
  constexpr uint32_t bits = sizeof(W) * 8;
  // The count is the right value's low byte, reduced to the working width so that the C++ shift
  // stays defined. For a 32-bit left side, 33 shifts by 1 and -1 (byte 255) shifts by 31. A char
  // also uses 32 here, so 1 <<= 8 gives 256 and stores 0.
  const uint32_t count = uint32_t(RTK_get_register<uint8_t>(right)) % bits;
  W value{};
  switch (Kind) {
    case KOS_ASSIGN_REMAINDER:
      // The most negative value % -1 is refused along with zero, because C++ leaves it undefined
      // even though the mathematical remainder is 0.
      if (b == 0 || (std::is_signed_v<W> && a == std::numeric_limits<W>::min() && b == W(-1))) {
        target->RTK_register_type = RTK_R_ERROR;
        return;
      }
      value = W(a % b);
      break;
    case KOS_ASSIGN_BITWISE_AND: value = W(U(a) & U(b)); break;
    case KOS_ASSIGN_BITWISE_OR: value = W(U(a) | U(b)); break;
    case KOS_ASSIGN_BITWISE_XOR: value = W(U(a) ^ U(b)); break;
    case KOS_ASSIGN_SHIFT_LEFT: value = W(U(U(a) << count)); break;
    default: value = W(a >> count); break;  // arithmetic for signed, logical for unsigned
  }
  RTK_put_register<L>(target, Left_Code, static_cast<L>(value));
}

// Covers codes 1 to 10, the whole-number types. The floating types after them have no unsigned
// counterpart and could not instantiate left_code_function.
template <uint32_t Kind, size_t... Index>
constexpr std::array<KOS_Assignment_Function, 10> left_code_table(std::index_sequence<Index...>) {
  return {&left_code_function<Kind, std::tuple_element_t<Index, Value_Types>, uint32_t(Index + 1)>...};
}

using Left_Code_Table = std::array<KOS_Assignment_Function, 10>;
// Indexed by kind minus KOS_ASSIGN_REMAINDER, so the row order must match the kinds that follow
// KOS_ASSIGN_DIVIDE.
const Left_Code_Table k_left_code_tables[6] = {
    left_code_table<KOS_ASSIGN_REMAINDER>(std::make_index_sequence<10>{}),
    left_code_table<KOS_ASSIGN_BITWISE_AND>(std::make_index_sequence<10>{}),
    left_code_table<KOS_ASSIGN_BITWISE_OR>(std::make_index_sequence<10>{}),
    left_code_table<KOS_ASSIGN_BITWISE_XOR>(std::make_index_sequence<10>{}),
    left_code_table<KOS_ASSIGN_SHIFT_LEFT>(std::make_index_sequence<10>{}),
    left_code_table<KOS_ASSIGN_SHIFT_RIGHT>(std::make_index_sequence<10>{}),
};

struct Assignment_Names {
  const char *name, *symbol, *non_lvalue;
};
// Indexed by kind. The names also begin the whole-number fault messages, so changing one changes
// the text of that fault too.
const Assignment_Names k_names[KOS_ASSIGNMENT_KIND_COUNT] = {
    {"Assignment", "=", "Cannot assign to a non-lvalue node."},
    {"Assign-Add", "+=", "Cannot assign-add to a non-lvalue node."},
    {"Assign-Subtract", "-=", "Cannot assign-subtract to a non-lvalue node."},
    {"Assign-Multiply", "*=", "Cannot assign-multiply to a non-lvalue node."},
    {"Assign-Divide", "/=", "Cannot assign-divide to a non-lvalue node."},
    {"Assign-Remainder", "%=", "Cannot assign-remainder to a non-lvalue node."},
    {"Assign-Bitwise-And", "&=", "Cannot assign-bitwise-and to a non-lvalue node."},
    {"Assign-Bitwise-Or", "|=", "Cannot assign-bitwise-or to a non-lvalue node."},
    {"Assign-Bitwise-Xor", "^=", "Cannot assign-bitwise-xor to a non-lvalue node."},
    {"Assign-Shift-Left", "<<=", "Cannot assign-shift-left to a non-lvalue node."},
    {"Assign-Shift-Right", ">>=", "Cannot assign-shift-right to a non-lvalue node."},
};

bool is_whole(RTK_Type *type) { return type && type->RTK_arithmetic_type == RTK_ARITHMETIC_WHOLE; }

void whole_number_fault(KOS_Assignment_Operation *operation, uint32_t kind, bool left, KOS_Node_Protocol *node) {
  // Xor is spelled differently in this fault than in k_names, so its text does not follow the
  // table.
  std::string message = kind == KOS_ASSIGN_BITWISE_XOR ? "Assign-Bitwise-XOr" : k_names[kind].name;
  message += left ? " with non-whole-number left operand" : " with non-whole-number right operand";
  KOM_compiler_fault(operation->KOS_context, message.c_str(), KOM_SEVERITY_ALGORITHM_ERROR, node, operation,
                     ZQ_SEL("KOS_resolve_type"));
}

// Stays silent when the node has no context or the context has no fault list.
void report_unresolved(KOS_Assignment_Operation *operation) {
  if (!operation->KOS_context) return;
  if (KOS_Fault_List *list = operation->KOS_context->get_KOM_compiler_faults())
    list->KOM_report_unresolved_binary_operation_selector(operation, ZQ_SEL("KOS_resolve_type"));
}

}  // namespace

KOS_Assignment_Function KOS_assignment_pair_function(uint32_t kind, uint32_t left_code, uint32_t right_code) {
  if (kind > KOS_ASSIGN_DIVIDE) return nullptr;
  // Codes start at 1, so the range test must come before the subtraction; code 0 would wrap to a
  // huge index.
  if (left_code >= 1 && left_code <= k_value_codes && right_code >= 1 && right_code <= k_value_codes)
    return k_pair_tables[kind][(left_code - 1) * k_value_codes + (right_code - 1)];
  if (kind == KOS_ASSIGN && left_code == RTK_R_ID && right_code == RTK_R_ID) return &copy_word<RTK_R_ID>;
  if (kind == KOS_ASSIGN && left_code == RTK_R_POINTER && right_code == RTK_R_POINTER)
    return &copy_word<RTK_R_POINTER>;
  // Other pairings, such as "+=" on a pointer or "=" between an id and a pointer, have no
  // function, and KOS_resolve_type reports them as unresolved.
  return nullptr;
}

// Stores a double in a char register under the same rules as the table entry: 300.7 leaves 44, and
// NaN leaves 0.
void ZQEX_rf_char_double(RTK_Register *target, const RTK_Register *right) {
  pair_function<KOS_ASSIGN, int8_t, double, RTK_R_CHAR>(target, right);
}

KOS_Assignment_Function KOS_assignment_left_code_function(uint32_t kind, uint32_t left_code) {
  if (kind < KOS_ASSIGN_REMAINDER || kind >= KOS_ASSIGNMENT_KIND_COUNT || left_code < 1 || left_code > 10)
    return nullptr;
  return k_left_code_tables[kind - KOS_ASSIGN_REMAINDER][left_code - 1];
}

KOS_Assignment_Operation *KOS_Assignment_Operation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Binary_Operation::KOS_init_with_context(context);
  KOS_assignment_class_setup(1);
  KOS_assignment_function = nullptr;
  return this;
}

KOF_C_String KOS_Assignment_Operation::KOS_operation_name() {
  // The remainder keeps an out-of-range kind inside the table; a kind equal to the count reads as
  // row 0, the plain assignment.
  const char *name = k_names[KOS_assignment_kind() % KOS_ASSIGNMENT_KIND_COUNT].name;
  return {name, uint32_t(std::strlen(name))};
}

KOF_C_String KOS_Assignment_Operation::KOS_operation_symbol() {
  const char *symbol = k_names[KOS_assignment_kind() % KOS_ASSIGNMENT_KIND_COUNT].symbol;
  return {symbol, uint32_t(std::strlen(symbol))};
}

void KOS_OP_Assign::KOS_write_interface_text(KOF_String *output) {
  // While the global declaration is the current class, just the declarator is written and the
  // assigned value is left out.
  if (KOS_context && KOS_context->global_declaration &&
      KOS_context->current_class == KOS_context->global_declaration && KOS_left_operand) {
    KOS_left_operand->KOS_write_interface_text(output);
    return;
  }
  KOS_Assignment_Operation::KOS_write_interface_text(output);
}

KOS_Node_Protocol *KOS_Assignment_Operation::KOS_declarator_identifier(KOS_Node_Protocol *node) {
  // Goes through the first subnode rather than KOS_left_operand, so it also works before the
  // operands are bound. It gives null when there are no subnodes or the first one is not a
  // KOS_Node.
  if (!KOS_subnodes->length) return nullptr;
  auto *left = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[0]);
  return left ? left->KOS_declarator_identifier(node) : nullptr;
}

uint8_t KOS_Assignment_Operation::KOS_resolve_type() {
  // A type other than the deferred one means the work is done, so repeated calls report nothing
  // twice. The two early returns of 0 leave the type deferred, and a later call tries again.
  if (KOS_type != RTK_type_deferred) return 1;
  if (!KOS_resolve_operand_types()) return 0;
  if (!KOS_bind_operands()) return 0;
  const uint32_t kind = KOS_assignment_kind() % KOS_ASSIGNMENT_KIND_COUNT;
  RTK_Type *left = KOS_left_operand->KOS_type, *right = KOS_right_operand->KOS_type;
  // A left side that cannot be assigned to is reported, but resolution goes on so that operand
  // type faults are found as well. The keyword case alone stops here, with the type still
  // deferred.
  if (!KOS_left_operand->KOS_is_lvalue) {
    if (kind == KOS_ASSIGN && dynamic_cast<KOS_Keyword *>(KOS_left_operand)) {
      KOM_compiler_fault(KOS_context, "KOS_OP_Assign used on keyword instead of KOS_OP_Associate .",
                         KOM_SEVERITY_CRITICAL, nullptr, this, ZQ_SEL("KOS_resolve_type"));
      return 1;
    }
    KOM_compiler_fault(KOS_context, k_names[kind].non_lvalue, KOM_SEVERITY_ALGORITHM_ERROR, KOS_left_operand, this,
                       ZQ_SEL("KOS_resolve_type"));
  }
  const uint32_t left_code = left ? uint32_t(left->RTK_r_type) : RTK_R_UNKNOWN;
  const uint32_t right_code = right ? uint32_t(right->RTK_r_type) : RTK_R_UNKNOWN;
  KOS_assignment_function = nullptr;
  KOS_left_converter = nullptr;
  KOS_right_converter = nullptr;
  if (kind <= KOS_ASSIGN_DIVIDE) {
    // The pair functions read each side in its own type, so both converters stay null for these
    // kinds.
    KOS_assignment_function = KOS_assignment_pair_function(kind, left_code, right_code);
    if (!KOS_assignment_function) report_unresolved(this);
  } else {
    KOS_left_converter = RTK_conversion_function(left_code, right_code);
    KOS_right_converter = RTK_conversion_function(right_code, left_code);
    const bool left_whole = is_whole(left), right_whole = is_whole(right);
    // The two sides are checked separately, so one statement can report both. Either fault leaves
    // the function null, which makes execution fail instead of computing.
    if (!left_whole) {
      whole_number_fault(this, kind, true, KOS_left_operand);
      report_unresolved(this);
    }
    if (!right_whole) {
      whole_number_fault(this, kind, false, KOS_right_operand);
      report_unresolved(this);
    }
    if (left_whole && right_whole) {
      if (left_code <= RTK_R_ERROR && right_code <= RTK_R_ERROR)
        KOS_assignment_function = KOS_assignment_left_code_function(kind, left_code);
      if (!KOS_assignment_function) report_unresolved(this);
    }
  }
  // The expression takes the left side's type even after a fault, so enclosing nodes can still
  // resolve against it.
  KOS_type = left;
  return 1;
}

uint8_t KOS_Assignment_Operation::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *target = thread->XBI_current_register;
  if (!KOS_assignment_function || !KOS_left_operand || !KOS_right_operand) {
    thread->XBI_report_unresolved_binary_operation_thread(this, thread);
    target->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  const uint32_t kind = KOS_assignment_kind() % KOS_ASSIGNMENT_KIND_COUNT;
  // Operand preparation comes first because prepare_typed_assignment reads the operand kinds and
  // the converted constant.
  if (!operands_prepared_) prepare_constant_operands();
  if (!typed_assignment_) prepare_typed_assignment(kind);
  // typed_assignment_ is 0 before the check, 1 for general evaluation only, and higher when the
  // typed path applies. NOT_RUN falls through to the general path; other outcomes are returned as
  // this node's own result.
  if (typed_assignment_ > 1 && KOS_fast_evaluation) {
    const KOS_Typed_Program::Outcome outcome = KOS_Typed_Program::run_kept(
        program_, program_built_, thread, [this] { return KOS_Typed_Program::for_operation(this); });
    if (outcome != KOS_Typed_Program::NOT_RUN) return uint8_t(outcome);
  }
  // "=" evaluates left then right, the others right then left; a constant
  // right operand is read converted, a plain variable from its slot.
  const uint8_t left_kind = left_kind_ == KOS_OPERAND_CONSTANT ? uint8_t(KOS_OPERAND_NODE) : left_kind_;
  RTK_Register left, right;
  auto load_right = [&]() -> uint8_t {
    if (right_kind_ == KOS_OPERAND_CONSTANT) {
      RTK_copy_register(&right, &right_constant_);
      return 1;
    }
    return load_operand(right_kind_, KOS_right_operand, KOS_right_converter, &right, thread);
  };
  if (kind == KOS_ASSIGN) {
    if (!load_operand(left_kind, KOS_left_operand, nullptr, &left, thread) || !load_right()) return 0;
  } else {
    // Loading the right side first lets the left read see its side effects. With i = 1, i += (i =
    // 5) loads 5, then reads i as 5 and gives 10. If the first load fails, the second operand is
    // not evaluated.
    if (!load_right() || !load_operand(left_kind, KOS_left_operand, nullptr, &left, thread)) return 0;
  }
  // The left value enters the target only after both operands are loaded, because the assignment
  // function reads its left side there and overwrites it with the result.
  RTK_copy_register(target, &left);
  if (KOS_left_converter) KOS_left_converter(target);
  KOS_assignment_function(target, &right);
  // Returning before the update below leaves the left operand's storage unwritten on failure.
  if (target->RTK_register_type == RTK_R_ERROR) {
    if (kind == KOS_ASSIGN_DIVIDE || kind == KOS_ASSIGN_REMAINDER)
      KOM_runtime_fault(thread->XBI_script_context,
                        "Integer division by zero, or of the most negative value by -1, has no result.",
                        KOM_SEVERITY_ALGORITHM_ERROR, this, this, ZQ_SEL("KOS_execute_node_with_thread:"));
    else
      thread->XBI_report_unresolved_binary_operation_thread(this, thread);
    return 0;
  }
  // The result is already in the thread's current register when the left operand is asked to store
  // it, and the success of that store becomes the result of the assignment.
  return KOS_left_operand->KOS_update_value_with_thread(thread);
}

void KOS_Assignment_Operation::prepare_typed_assignment(uint32_t kind) {
  // Set before the tests so that each early return records a final "no" and the checks are not
  // repeated on every execution.
  typed_assignment_ = 1;
  if (left_kind_ != KOS_OPERAND_VARIABLE || KOS_left_converter || KOS_right_converter) return;
  const RTK_Type *type = KOS_left_operand->KOS_type;
  if (!type || type->RTK_special_type == RTK_SPECIAL_DEFINED_FUNCTION) return;
  const uint32_t code = uint32_t(type->RTK_r_type);
  if (!((code == RTK_R_INT && type->RTK_byte_size == 4) || (code == RTK_R_DOUBLE && type->RTK_byte_size == 8))) return;
  const bool whole = code == RTK_R_INT;
  // Whole-number division stays on the general path, which can report a zero divisor. Floating
  // division cannot fail, so it qualifies.
  if (!(kind == KOS_ASSIGN || kind == KOS_ASSIGN_ADD || kind == KOS_ASSIGN_SUBTRACT || kind == KOS_ASSIGN_MULTIPLY ||
        (kind == KOS_ASSIGN_DIVIDE && !whole)))
    return;
  // The function the general evaluation runs must be the one of two
  // values of this code, whose work is the one done here.
  if (KOS_assignment_function != KOS_assignment_pair_function(kind, code, code)) return;
  if (!describe_typed_operand(KOS_right_operand, right_kind_, nullptr, right_constant_, uint8_t(code), &right_typed_))
    return;
  // Adding 1 to the code keeps the typed values apart from the 1 that means general evaluation
  // only.
  typed_assignment_ = uint8_t(1 + code);
}

// There is one subclass for each row of k_names. Adding a kind means extending that table and the
// matching function table as well as this list.
ZQ_DEFINE_CLASS(KOS_Assignment_Operation, KOS_Binary_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Add, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Subtract, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Multiply, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Divide, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Remainder, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Bitwise_And, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Bitwise_Or, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Bitwise_Xor, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Shift_Left, KOS_Assignment_Operation, {}, {})
ZQ_DEFINE_CLASS(KOS_OP_Assign_Shift_Right, KOS_Assignment_Operation, {}, {})

extern "C" void KOS_assignment_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Assignment_Operation>(mode); }
