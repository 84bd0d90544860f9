/*
 * Computes the script's add, subtract, multiply, divide, remainder and unary minus on typed
 * registers. A lookup function turns a type number into a function pointer from a per-operator
 * table; that function reads its operands as one C++ type, runs the kernel and writes the result
 * with its type code. Binary tables are indexed by the common operand type (1 to 7), the unary
 * table by the operand's own type code (1 to 13). The templates hold the arithmetic once, and the
 * extern "C" functions give each combination of operator and type a plain name. No state is kept
 * between calls.
 */
#include "script/core/kos_arithmetic.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Integer operations go through the unsigned type of the same width, so
// that overflow wraps (two's complement) instead of being undefined.
template <class T>
using Bits = std::make_unsigned_t<T>;

template <class T>
T wrap(Bits<T> bits) {
  // Keeps the bit pattern: for int32_t, 4294967295 becomes -1. The language guarantees this modulo
  // conversion from C++20 on.
  return static_cast<T>(bits);
}

// Plus, Minus and Times hold only the arithmetic on plain values; binary() does the register
// reading and writing around them.
struct Plus {
  template <class T>
  static T apply(T a, T b) {
    // For int32_t, 2147483647 + 1 is added as unsigned, gives 2147483648 and comes back as
    // -2147483648. The outer Bits<T> cast cuts the sum back to T's width where a narrow type was
    // promoted to int.
    if constexpr (std::is_integral_v<T>) return wrap<T>(Bits<T>(Bits<T>(a) + Bits<T>(b)));
    else return a + b;
  }
};
struct Minus {
  template <class T>
  static T apply(T a, T b) {
    // A borrow wraps in the same way: 3 - 5 gives 4294967294 for uint32_t and -2 for int32_t.
    if constexpr (std::is_integral_v<T>) return wrap<T>(Bits<T>(Bits<T>(a) - Bits<T>(b)));
    else return a - b;
  }
};
struct Times {
  template <class T>
  static T apply(T a, T b) {
    // The same low-order product serves signed and unsigned slots; narrow
    // unsigned types are widened first so that no promotion to int
    // overflows.
    if constexpr (std::is_integral_v<T>) {
      using Wide = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, Bits<T>>;
      // With uint16_t, 65535 * 65535 is 4294836225, too large for a 32-bit int but not for
      // unsigned; its low 16 bits give 1. With int32_t, -3 * 5 multiplies 4294967293 by 5, and the
      // low 32 bits read back as -15.
      return wrap<T>(Bits<T>(Wide(Bits<T>(a)) * Wide(Bits<T>(b))));
    } else {
      // Floating products follow the type's own rules, so an overflow gives an infinity instead of
      // wrapping.
      return a * b;
    }
  }
};

// Code is a parameter of its own because T does not settle it: int64_t stands for both code 7 and
// code 9. Both must agree with what the operand registers hold, since nothing here checks their
// type codes.
template <class Op, class T, uint32_t Code>
void binary(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  // Both operands are taken by value before the result is written, so r may be the same register
  // as a or b.
  RTK_put_register<T>(r, Code, Op::template apply<T>(RTK_get_register<T>(a), RTK_get_register<T>(b)));
}

// Truncating division and its remainder; code 19 when the integer result
// is undefined (a zero divisor, or the most negative value by -1).
template <class T, uint32_t Code, bool Remainder>
void divide(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  // Copied out first, so that writing r below cannot disturb an operand when r is also a or b.
  const T x = RTK_get_register<T>(a), y = RTK_get_register<T>(b);
  if constexpr (std::is_integral_v<T>) {
    // Both cases must be caught before the operator runs, for the remainder too: on common
    // processors they trap and would end the host process. The second applies to signed types
    // only; for uint32_t the pattern of -1 is the ordinary divisor 4294967295.
    if (y == 0 || (std::is_signed_v<T> && x == std::numeric_limits<T>::min() && y == T(-1))) {
      // The whole value is cleared, so the error register carries no bytes of an earlier result.
      std::memset(r->RTK_register_value.RTK_bytes, 0, sizeof(r->RTK_register_value.RTK_bytes));
      // The type code is the only sign of failure; no fault is reported from here, so whoever
      // reads the result has to look at it.
      r->RTK_register_type = RTK_R_ERROR;
      return;
    }
    // The quotient is cut toward zero and the remainder takes the sign of the dividend: -7 by 2
    // gives -3 and -1, and -3 * 2 + -1 is -7 again.
    RTK_put_register<T>(r, Code, Remainder ? T(x % y) : T(x / y));
  } else {
    // Remainder is not looked at in this branch, so divide with Remainder set must stay with
    // integer types; the remainder table holds only those.
    RTK_put_register<T>(r, Code, x / y);  // IEEE 754: infinities and NaNs, no trap
  }
}

// Unary minus in the operand's own width: integers wrap (the most negative
// value gives itself back), floating values change their sign bit.
template <class T, uint32_t Code>
void negate(RTK_Register *r, const RTK_Register *a) {
  // The operand is read before r is written, so negating a register in place works.
  const T x = RTK_get_register<T>(a);
  if constexpr (std::is_integral_v<T>) {
    using Wide = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, Bits<T>>;
    // For uint8_t, 5 becomes 0 - 5 = 4294967291 in unsigned, whose low byte is 251. For int8_t,
    // -128 has the bits 128, and the low byte of 0 - 128 is 128 again, which reads back as -128.
    RTK_put_register<T>(r, Code, wrap<T>(Bits<T>(Wide(0) - Wide(Bits<T>(x)))));
  } else {
    // Not written as 0 - x, because that would turn 0.0 into 0.0 rather than -0.0.
    RTK_put_register<T>(r, Code, -x);
  }
}


// The operators as kernels of one element type and its code.
struct Add_Op {
  // Each operator struct gives its kernel the same shape, run<T, Code>, so that the ZQEX_rf_
  // templates below can take any operator as a type argument.
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, T, Code>(r, a, b); }
};
struct Subtract_Op {
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, T, Code>(r, a, b); }
};
struct Multiply_Op {
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, T, Code>(r, a, b); }
};
// Division and remainder share one kernel, so their checks for undefined results cannot drift
// apart.
struct Divide_Op {
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<T, Code, false>(r, a, b); }
};
struct Remainder_Op {
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<T, Code, true>(r, a, b); }
};
// The only operator whose run takes a single operand; it fits the two-parameter ZQEX_rf_
// overloads, not the three-parameter ones.
struct Negate_Op {
  template <class T, uint32_t Code>
  static void run(RTK_Register *r, const RTK_Register *a) { negate<T, Code>(r, a); }
};

// One operator's result functions by type word: ZQEX_rf_int<Op> to
// ZQEX_rf_longdouble<Op> over two operands (the common u-type's slots),
// ZQEX_rf_char<Op> to ZQEX_rf_longdouble<Op> over one (the type codes).
template <class Op> void ZQEX_rf_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<int32_t, 5>(r, a, b); }
template <class Op> void ZQEX_rf_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<uint32_t, 6>(r, a, b); }
// Long is fixed at 64 bits whatever the platform's own long is, so scripts get the same range
// everywhere.
template <class Op> void ZQEX_rf_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<int64_t, 7>(r, a, b); }
template <class Op> void ZQEX_rf_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<uint64_t, 8>(r, a, b); }
// The codes jump from 8 to 11 here: the binary slots have no entry for codes 9 and 10, which only
// the unary set uses.
template <class Op> void ZQEX_rf_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<float, 11>(r, a, b); }
template <class Op> void ZQEX_rf_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<double, 12>(r, a, b); }
// The width and precision of long double depend on the platform, unlike the fixed-width integer
// types.
template <class Op> void ZQEX_rf_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { Op::template run<long double, 13>(r, a, b); }
// Negation keeps the narrow type and code, unlike C, where a char operand would first be promoted
// to int.
template <class Op> void ZQEX_rf_char(RTK_Register *r, const RTK_Register *a) { Op::template run<int8_t, 1>(r, a); }
template <class Op> void ZQEX_rf_uchar(RTK_Register *r, const RTK_Register *a) { Op::template run<uint8_t, 2>(r, a); }
template <class Op> void ZQEX_rf_short(RTK_Register *r, const RTK_Register *a) { Op::template run<int16_t, 3>(r, a); }
template <class Op> void ZQEX_rf_ushort(RTK_Register *r, const RTK_Register *a) { Op::template run<uint16_t, 4>(r, a); }
// Shares its name with the two-operand version; the number of arguments picks the overload. A body
// is compiled only when it is used, so an operator needs to support only one of the two forms.
template <class Op> void ZQEX_rf_int(RTK_Register *r, const RTK_Register *a) { Op::template run<int32_t, 5>(r, a); }
template <class Op> void ZQEX_rf_unsigned(RTK_Register *r, const RTK_Register *a) { Op::template run<uint32_t, 6>(r, a); }
template <class Op> void ZQEX_rf_long(RTK_Register *r, const RTK_Register *a) { Op::template run<int64_t, 7>(r, a); }
template <class Op> void ZQEX_rf_ulong(RTK_Register *r, const RTK_Register *a) { Op::template run<uint64_t, 8>(r, a); }
// Same arithmetic as ZQEX_rf_long, but the result is marked with code 9 instead of 7, so the
// operand's type is kept.
template <class Op> void ZQEX_rf_longlong(RTK_Register *r, const RTK_Register *a) { Op::template run<int64_t, 9>(r, a); }
template <class Op> void ZQEX_rf_ulonglong(RTK_Register *r, const RTK_Register *a) { Op::template run<uint64_t, 10>(r, a); }
template <class Op> void ZQEX_rf_float(RTK_Register *r, const RTK_Register *a) { Op::template run<float, 11>(r, a); }
template <class Op> void ZQEX_rf_double(RTK_Register *r, const RTK_Register *a) { Op::template run<double, 12>(r, a); }
template <class Op> void ZQEX_rf_longdouble(RTK_Register *r, const RTK_Register *a) { Op::template run<long double, 13>(r, a); }

}  // namespace

extern "C" {
// From here on, each function fixes one operator and one type, which gives the tables below an
// ordinary function address with an unmangled name.
void ZQEX_rf_add_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_int<Add_Op>(r, a, b); }
void ZQEX_rf_add_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_unsigned<Add_Op>(r, a, b); }
void ZQEX_rf_add_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_long<Add_Op>(r, a, b); }
void ZQEX_rf_add_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_ulong<Add_Op>(r, a, b); }
void ZQEX_rf_add_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_float<Add_Op>(r, a, b); }
void ZQEX_rf_add_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_double<Add_Op>(r, a, b); }
void ZQEX_rf_add_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_longdouble<Add_Op>(r, a, b); }
void ZQEX_rf_subtract_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_int<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_unsigned<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_long<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_ulong<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_float<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_double<Subtract_Op>(r, a, b); }
void ZQEX_rf_subtract_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_longdouble<Subtract_Op>(r, a, b); }
void ZQEX_rf_multiply_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_int<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_unsigned<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_long<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_ulong<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_float<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_double<Multiply_Op>(r, a, b); }
void ZQEX_rf_multiply_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_longdouble<Multiply_Op>(r, a, b); }
// The integer divisions can return an error register instead of code 5 to 8; the floating ones
// always return their own code.
void ZQEX_rf_divide_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_int<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_unsigned<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_long<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_ulong<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_float<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_double<Divide_Op>(r, a, b); }
void ZQEX_rf_divide_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_longdouble<Divide_Op>(r, a, b); }
// Remainder stops at the four integer types, since % has no floating form in C++.
void ZQEX_rf_remainder_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_int<Remainder_Op>(r, a, b); }
void ZQEX_rf_remainder_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_unsigned<Remainder_Op>(r, a, b); }
void ZQEX_rf_remainder_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_long<Remainder_Op>(r, a, b); }
void ZQEX_rf_remainder_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { ZQEX_rf_ulong<Remainder_Op>(r, a, b); }
// Negation covers all thirteen type codes, because a lone operand is not brought to a common type
// first.
void ZQEX_rf_negate_char(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_char<Negate_Op>(r, a); }
void ZQEX_rf_negate_uchar(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_uchar<Negate_Op>(r, a); }
void ZQEX_rf_negate_short(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_short<Negate_Op>(r, a); }
void ZQEX_rf_negate_ushort(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_ushort<Negate_Op>(r, a); }
void ZQEX_rf_negate_int(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_int<Negate_Op>(r, a); }
void ZQEX_rf_negate_unsigned(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_unsigned<Negate_Op>(r, a); }
void ZQEX_rf_negate_long(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_long<Negate_Op>(r, a); }
void ZQEX_rf_negate_ulong(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_ulong<Negate_Op>(r, a); }
void ZQEX_rf_negate_longlong(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_longlong<Negate_Op>(r, a); }
void ZQEX_rf_negate_ulonglong(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_ulonglong<Negate_Op>(r, a); }
void ZQEX_rf_negate_float(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_float<Negate_Op>(r, a); }
void ZQEX_rf_negate_double(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_double<Negate_Op>(r, a); }
void ZQEX_rf_negate_longdouble(RTK_Register *r, const RTK_Register *a) { ZQEX_rf_longdouble<Negate_Op>(r, a); }
}

// The position is the type number less one: int, unsigned, long, ulong, float, double, longdouble.
// The order must match the numbering that callers pass in, as a swapped pair would still compile
// and read registers as the wrong type.
const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_add_result_functions = {
    &ZQEX_rf_add_int,
    &ZQEX_rf_add_unsigned,
    &ZQEX_rf_add_long,
    &ZQEX_rf_add_ulong,
    &ZQEX_rf_add_float,
    &ZQEX_rf_add_double,
    &ZQEX_rf_add_longdouble};
const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_subtract_result_functions = {
    &ZQEX_rf_subtract_int,
    &ZQEX_rf_subtract_unsigned,
    &ZQEX_rf_subtract_long,
    &ZQEX_rf_subtract_ulong,
    &ZQEX_rf_subtract_float,
    &ZQEX_rf_subtract_double,
    &ZQEX_rf_subtract_longdouble};
const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_multiply_result_functions = {
    &ZQEX_rf_multiply_int,
    &ZQEX_rf_multiply_unsigned,
    &ZQEX_rf_multiply_long,
    &ZQEX_rf_multiply_ulong,
    &ZQEX_rf_multiply_float,
    &ZQEX_rf_multiply_double,
    &ZQEX_rf_multiply_longdouble};
// Same slot order as the add table, so one type number serves all the binary operators.
const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_divide_result_functions = {
    &ZQEX_rf_divide_int,
    &ZQEX_rf_divide_unsigned,
    &ZQEX_rf_divide_long,
    &ZQEX_rf_divide_ulong,
    &ZQEX_rf_divide_float,
    &ZQEX_rf_divide_double,
    &ZQEX_rf_divide_longdouble};
// Holds the first four slots of the common order; ending here is what leaves floating operands
// without a remainder function.
const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_REMAINDER_SLOTS> KOS_remainder_result_functions = {
    &ZQEX_rf_remainder_int,
    &ZQEX_rf_remainder_unsigned,
    &ZQEX_rf_remainder_long,
    &ZQEX_rf_remainder_ulong};
// Indexed by type code, not by the binary slot number: float is entry 10 here (code 11) but entry
// 4 in the binary tables (slot 5).
const ZQEX_rf_op_array<KOS_Unary_Result_Function, KOS_NEGATE_SLOTS> KOS_negate_result_functions = {
    &ZQEX_rf_negate_char,
    &ZQEX_rf_negate_uchar,
    &ZQEX_rf_negate_short,
    &ZQEX_rf_negate_ushort,
    &ZQEX_rf_negate_int,
    &ZQEX_rf_negate_unsigned,
    &ZQEX_rf_negate_long,
    &ZQEX_rf_negate_ulong,
    &ZQEX_rf_negate_longlong,
    &ZQEX_rf_negate_ulonglong,
    &ZQEX_rf_negate_float,
    &ZQEX_rf_negate_double,
    &ZQEX_rf_negate_longdouble};

// Type 1 gives the int function and type 7 the long double one. Zero, negative numbers and
// anything past the last slot give a null pointer, so the caller must test the result before
// calling through it.
KOS_Binary_Result_Function KOS_add_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_add_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_subtract_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_subtract_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_multiply_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_multiply_result_functions[u_type - 1] : nullptr;
}
// A function found here can still fail at run time on its operand values; a null pointer means
// only that the type has no division.
KOS_Binary_Result_Function KOS_divide_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_divide_result_functions[u_type - 1] : nullptr;
}
// The bound is the shorter remainder table: type 4 (ulong) finds a function, while type 5 (float)
// gives a null pointer although the other four binary lookups accept it.
KOS_Binary_Result_Function KOS_remainder_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_REMAINDER_SLOTS) ? KOS_remainder_result_functions[u_type - 1] : nullptr;
}
// Takes the operand's type code directly, so code 9 gives the longlong function. Code 0 must be
// turned away before the subtraction, which would wrap to a huge index in unsigned arithmetic.
KOS_Unary_Result_Function KOS_negate_result_function(uint32_t code) {
  return code >= 1 && code <= KOS_NEGATE_SLOTS ? KOS_negate_result_functions[code - 1] : nullptr;
}
