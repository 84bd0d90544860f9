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
  return static_cast<T>(bits);
}

struct Plus {
  template <class T>
  static T apply(T a, T b) {
    if constexpr (std::is_integral_v<T>) return wrap<T>(Bits<T>(Bits<T>(a) + Bits<T>(b)));
    else return a + b;
  }
};
struct Minus {
  template <class T>
  static T apply(T a, T b) {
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
      return wrap<T>(Bits<T>(Wide(Bits<T>(a)) * Wide(Bits<T>(b))));
    } else {
      return a * b;
    }
  }
};

template <class Op, class T, uint32_t Code>
void binary(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  RTK_put_register<T>(r, Code, Op::template apply<T>(RTK_get_register<T>(a), RTK_get_register<T>(b)));
}

// Truncating division and its remainder; code 19 when the integer result
// is undefined (a zero divisor, or the most negative value by -1).
template <class T, uint32_t Code, bool Remainder>
void divide(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) {
  const T x = RTK_get_register<T>(a), y = RTK_get_register<T>(b);
  if constexpr (std::is_integral_v<T>) {
    if (y == 0 || (std::is_signed_v<T> && x == std::numeric_limits<T>::min() && y == T(-1))) {
      std::memset(r->RTK_register_value.RTK_bytes, 0, sizeof(r->RTK_register_value.RTK_bytes));
      r->RTK_register_type = RTK_R_ERROR;
      return;
    }
    RTK_put_register<T>(r, Code, Remainder ? T(x % y) : T(x / y));
  } else {
    RTK_put_register<T>(r, Code, x / y);  // IEEE 754: infinities and NaNs, no trap
  }
}

// Unary minus in the operand's own width: integers wrap (the most negative
// value gives itself back), floating values change their sign bit.
template <class T, uint32_t Code>
void negate(RTK_Register *r, const RTK_Register *a) {
  const T x = RTK_get_register<T>(a);
  if constexpr (std::is_integral_v<T>) {
    using Wide = std::conditional_t<(sizeof(T) < sizeof(unsigned)), unsigned, Bits<T>>;
    RTK_put_register<T>(r, Code, wrap<T>(Bits<T>(Wide(0) - Wide(Bits<T>(x)))));
  } else {
    RTK_put_register<T>(r, Code, -x);
  }
}

}  // namespace

extern "C" {
void ZQEX_rf_add_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, int32_t, 5>(r, a, b); }
void ZQEX_rf_add_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, uint32_t, 6>(r, a, b); }
void ZQEX_rf_add_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, int64_t, 7>(r, a, b); }
void ZQEX_rf_add_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, uint64_t, 8>(r, a, b); }
void ZQEX_rf_add_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, float, 11>(r, a, b); }
void ZQEX_rf_add_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, double, 12>(r, a, b); }
void ZQEX_rf_add_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Plus, long double, 13>(r, a, b); }
void ZQEX_rf_subtract_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, int32_t, 5>(r, a, b); }
void ZQEX_rf_subtract_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, uint32_t, 6>(r, a, b); }
void ZQEX_rf_subtract_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, int64_t, 7>(r, a, b); }
void ZQEX_rf_subtract_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, uint64_t, 8>(r, a, b); }
void ZQEX_rf_subtract_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, float, 11>(r, a, b); }
void ZQEX_rf_subtract_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, double, 12>(r, a, b); }
void ZQEX_rf_subtract_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Minus, long double, 13>(r, a, b); }
void ZQEX_rf_multiply_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, int32_t, 5>(r, a, b); }
void ZQEX_rf_multiply_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, uint32_t, 6>(r, a, b); }
void ZQEX_rf_multiply_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, int64_t, 7>(r, a, b); }
void ZQEX_rf_multiply_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, uint64_t, 8>(r, a, b); }
void ZQEX_rf_multiply_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, float, 11>(r, a, b); }
void ZQEX_rf_multiply_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, double, 12>(r, a, b); }
void ZQEX_rf_multiply_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { binary<Times, long double, 13>(r, a, b); }
void ZQEX_rf_divide_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<int32_t, 5, false>(r, a, b); }
void ZQEX_rf_divide_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<uint32_t, 6, false>(r, a, b); }
void ZQEX_rf_divide_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<int64_t, 7, false>(r, a, b); }
void ZQEX_rf_divide_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<uint64_t, 8, false>(r, a, b); }
void ZQEX_rf_divide_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<float, 11, false>(r, a, b); }
void ZQEX_rf_divide_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<double, 12, false>(r, a, b); }
void ZQEX_rf_divide_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<long double, 13, false>(r, a, b); }
void ZQEX_rf_remainder_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<int32_t, 5, true>(r, a, b); }
void ZQEX_rf_remainder_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<uint32_t, 6, true>(r, a, b); }
void ZQEX_rf_remainder_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<int64_t, 7, true>(r, a, b); }
void ZQEX_rf_remainder_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b) { divide<uint64_t, 8, true>(r, a, b); }
void ZQEX_rf_negate_char(RTK_Register *r, const RTK_Register *a) { negate<int8_t, 1>(r, a); }
void ZQEX_rf_negate_uchar(RTK_Register *r, const RTK_Register *a) { negate<uint8_t, 2>(r, a); }
void ZQEX_rf_negate_short(RTK_Register *r, const RTK_Register *a) { negate<int16_t, 3>(r, a); }
void ZQEX_rf_negate_ushort(RTK_Register *r, const RTK_Register *a) { negate<uint16_t, 4>(r, a); }
void ZQEX_rf_negate_int(RTK_Register *r, const RTK_Register *a) { negate<int32_t, 5>(r, a); }
void ZQEX_rf_negate_unsigned(RTK_Register *r, const RTK_Register *a) { negate<uint32_t, 6>(r, a); }
void ZQEX_rf_negate_long(RTK_Register *r, const RTK_Register *a) { negate<int64_t, 7>(r, a); }
void ZQEX_rf_negate_ulong(RTK_Register *r, const RTK_Register *a) { negate<uint64_t, 8>(r, a); }
void ZQEX_rf_negate_longlong(RTK_Register *r, const RTK_Register *a) { negate<int64_t, 9>(r, a); }
void ZQEX_rf_negate_ulonglong(RTK_Register *r, const RTK_Register *a) { negate<uint64_t, 10>(r, a); }
void ZQEX_rf_negate_float(RTK_Register *r, const RTK_Register *a) { negate<float, 11>(r, a); }
void ZQEX_rf_negate_double(RTK_Register *r, const RTK_Register *a) { negate<double, 12>(r, a); }
void ZQEX_rf_negate_longdouble(RTK_Register *r, const RTK_Register *a) { negate<long double, 13>(r, a); }
}

const KOS_Binary_Result_Function KOS_add_result_functions[KOS_ARITHMETIC_SLOTS] = {
    &ZQEX_rf_add_int,
    &ZQEX_rf_add_unsigned,
    &ZQEX_rf_add_long,
    &ZQEX_rf_add_ulong,
    &ZQEX_rf_add_float,
    &ZQEX_rf_add_double,
    &ZQEX_rf_add_longdouble};
const KOS_Binary_Result_Function KOS_subtract_result_functions[KOS_ARITHMETIC_SLOTS] = {
    &ZQEX_rf_subtract_int,
    &ZQEX_rf_subtract_unsigned,
    &ZQEX_rf_subtract_long,
    &ZQEX_rf_subtract_ulong,
    &ZQEX_rf_subtract_float,
    &ZQEX_rf_subtract_double,
    &ZQEX_rf_subtract_longdouble};
const KOS_Binary_Result_Function KOS_multiply_result_functions[KOS_ARITHMETIC_SLOTS] = {
    &ZQEX_rf_multiply_int,
    &ZQEX_rf_multiply_unsigned,
    &ZQEX_rf_multiply_long,
    &ZQEX_rf_multiply_ulong,
    &ZQEX_rf_multiply_float,
    &ZQEX_rf_multiply_double,
    &ZQEX_rf_multiply_longdouble};
const KOS_Binary_Result_Function KOS_divide_result_functions[KOS_ARITHMETIC_SLOTS] = {
    &ZQEX_rf_divide_int,
    &ZQEX_rf_divide_unsigned,
    &ZQEX_rf_divide_long,
    &ZQEX_rf_divide_ulong,
    &ZQEX_rf_divide_float,
    &ZQEX_rf_divide_double,
    &ZQEX_rf_divide_longdouble};
const KOS_Binary_Result_Function KOS_remainder_result_functions[KOS_REMAINDER_SLOTS] = {
    &ZQEX_rf_remainder_int,
    &ZQEX_rf_remainder_unsigned,
    &ZQEX_rf_remainder_long,
    &ZQEX_rf_remainder_ulong};
const KOS_Unary_Result_Function KOS_negate_result_functions[KOS_NEGATE_SLOTS] = {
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

KOS_Binary_Result_Function KOS_add_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_add_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_subtract_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_subtract_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_multiply_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_multiply_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_divide_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_ARITHMETIC_SLOTS) ? KOS_divide_result_functions[u_type - 1] : nullptr;
}
KOS_Binary_Result_Function KOS_remainder_result_function(int32_t u_type) {
  return u_type >= 1 && u_type <= int32_t(KOS_REMAINDER_SLOTS) ? KOS_remainder_result_functions[u_type - 1] : nullptr;
}
KOS_Unary_Result_Function KOS_negate_result_function(uint32_t code) {
  return code >= 1 && code <= KOS_NEGATE_SLOTS ? KOS_negate_result_functions[code - 1] : nullptr;
}
