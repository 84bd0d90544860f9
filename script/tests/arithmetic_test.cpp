// The arithmetic result functions: truncating division, wrapping integer
// arithmetic without undefined behaviour, IEEE floating results, and code 19
// for the integer divisions that have no result.
#include <gtest/gtest.h>

#include "script/core/kos_arithmetic.h"
#include "script/core/rtk_conversions.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the raw bytes of value into the register, so T must have the width and representation
// that code stands for, such as int32_t with RTK_R_INT. Nothing here checks the pairing, and a
// narrower T leaves the remaining bytes as the reset left them.
template <class T>
RTK_Register reg_of(uint32_t code, T value) {
  RTK_Register r;
  RTK_reset_register(&r);
  r.RTK_register_type = code;
  std::memcpy(r.RTK_register_value.RTK_bytes, &value, sizeof(T));
  return r;
}

// Converts both operands to their common type and applies the function
// chosen from the table, as an operation node does.
RTK_Register apply(KOS_Binary_Result_Function (*choose)(int32_t), RTK_Register left, RTK_Register right) {
  // The table is indexed by the operands' original types, so the common type has to be looked up
  // before a conversion changes either register.
  const int32_t common = RTK_r_f_binary[RTK_u_type_of_code(left.RTK_register_type)]
                                       [RTK_u_type_of_code(right.RTK_register_type)];
  // Both codes are saved first because a converter works on its register in place, and the second
  // look-up still needs the left operand's original code.
  const uint32_t l = left.RTK_register_type, r = right.RTK_register_type;
  // A null converter means that this operand stays as it is. For int -1 and unsigned long 1, only
  // the left operand has to change.
  if (RTK_Converter c = RTK_conversion_function(l, r)) c(&left);
  if (RTK_Converter c = RTK_conversion_function(r, l)) c(&right);
  RTK_Register result;
  RTK_reset_register(&result);
  KOS_Binary_Result_Function f = choose(common);
  // An ASSERT macro can't be used in a function that returns a value, so the failure is recorded
  // here and the next line's test avoids a call through null. The caller then gets the reset
  // register.
  EXPECT_NE(f, nullptr);
  if (f) f(&result, &left, &right);
  return result;
}

TEST(Arithmetic, DivisionAndRemainder) {
  RTK_Register r = apply(KOS_divide_result_function, reg_of<int32_t>(RTK_R_INT, 7), reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 3);
  // Truncation goes toward zero: -7 / 2 is -3.5 and gives -3, where rounding down would give -4.
  r = apply(KOS_divide_result_function, reg_of<int32_t>(RTK_R_INT, -7), reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_value.RTK_int, -3);
  r = apply(KOS_divide_result_function, reg_of<double>(RTK_R_DOUBLE, 7.0), reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 3.5);
  // The remainder takes the sign of the dividend, which fits the truncated quotient: -3 * 2 + -1
  // is -7, and below -3 * -2 + 1 is 7.
  r = apply(KOS_remainder_result_function, reg_of<int32_t>(RTK_R_INT, -7), reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_value.RTK_int, -1);
  r = apply(KOS_remainder_result_function, reg_of<int32_t>(RTK_R_INT, 7), reg_of<int32_t>(RTK_R_INT, -2));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 1);
  // A floating division by zero is not an error: 1.0 / 0.0 is positive infinity and 0.0 / 0.0 is a
  // NaN.
  r = apply(KOS_divide_result_function, reg_of<double>(RTK_R_DOUBLE, 1.0), reg_of<double>(RTK_R_DOUBLE, 0.0));
  EXPECT_TRUE(std::isinf(r.RTK_register_value.RTK_double) && r.RTK_register_value.RTK_double > 0);
  r = apply(KOS_divide_result_function, reg_of<double>(RTK_R_DOUBLE, 0.0), reg_of<double>(RTK_R_DOUBLE, 0.0));
  EXPECT_TRUE(std::isnan(r.RTK_register_value.RTK_double));
  r = apply(KOS_divide_result_function, reg_of<double>(RTK_R_DOUBLE, -0.0), reg_of<double>(RTK_R_DOUBLE, 1.0));
  // -0.0 compares equal to 0.0, so only the sign bit can show that the sign was kept.
  EXPECT_TRUE(std::signbit(r.RTK_register_value.RTK_double));
  // The choosers answer null for a common type they have no operation for, so a caller must test
  // the function before calling it.
  EXPECT_EQ(KOS_remainder_result_function(RTK_U_DOUBLE), nullptr);
  EXPECT_EQ(KOS_add_result_function(RTK_U_POINTER), nullptr);
}

TEST(Arithmetic, UndefinedIntegerDivisionsLeaveAnError) {
  // Besides zero divisors, the cases hold the most negative value divided by -1, whose quotient
  // does not fit: -2147483648 / -1 would be 2147483648, one above the largest int.
  struct Case {
    RTK_Register left, right;
  } cases[] = {
      {reg_of<int32_t>(RTK_R_INT, 5), reg_of<int32_t>(RTK_R_INT, 0)},
      {reg_of<uint32_t>(RTK_R_UNSIGNED, 5), reg_of<uint32_t>(RTK_R_UNSIGNED, 0)},
      {reg_of<int32_t>(RTK_R_INT, std::numeric_limits<int32_t>::min()), reg_of<int32_t>(RTK_R_INT, -1)},
      {reg_of<int64_t>(RTK_R_LONG, std::numeric_limits<int64_t>::min()), reg_of<int64_t>(RTK_R_LONG, -1)},
      {reg_of<uint64_t>(RTK_R_ULONG, 9), reg_of<uint64_t>(RTK_R_ULONG, 0)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(apply(KOS_divide_result_function, c.left, c.right).RTK_register_type, uint32_t(RTK_R_ERROR));
    // The remainder by -1 would be 0 in mathematics, yet it must fail along with the quotient,
    // since C++ leaves both undefined when the quotient overflows. The error shows in the result's
    // register type.
    EXPECT_EQ(apply(KOS_remainder_result_function, c.left, c.right).RTK_register_type, uint32_t(RTK_R_ERROR));
  }
  // The most negative value divided by a divisor other than -1 is fine.
  RTK_Register r = apply(KOS_divide_result_function, reg_of<int32_t>(RTK_R_INT, std::numeric_limits<int32_t>::min()),
                         reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_value.RTK_int, std::numeric_limits<int32_t>::min() / 2);
}

TEST(Arithmetic, WrappingAndPromotion) {
  // Both chars are promoted to int before the addition, so 100 + 100 is 200; in eight bits it
  // would wrap to -56.
  RTK_Register r = apply(KOS_add_result_function, reg_of<int8_t>(RTK_R_CHAR, 100), reg_of<int8_t>(RTK_R_CHAR, 100));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 200);
  r = apply(KOS_add_result_function, reg_of<int32_t>(RTK_R_INT, std::numeric_limits<int32_t>::max()),
            reg_of<int32_t>(RTK_R_INT, 1));
  EXPECT_EQ(r.RTK_register_value.RTK_int, std::numeric_limits<int32_t>::min());
  r = apply(KOS_add_result_function, reg_of<uint32_t>(RTK_R_UNSIGNED, 0xFFFFFFFFu), reg_of<uint32_t>(RTK_R_UNSIGNED, 1));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_UNSIGNED));
  EXPECT_EQ(r.RTK_register_value.RTK_unsigned, 0u);
  // Converting int -1 to unsigned long gives 2^64 - 1, and adding 1 wraps to 0.
  r = apply(KOS_add_result_function, reg_of<int32_t>(RTK_R_INT, -1), reg_of<uint64_t>(RTK_R_ULONG, 1));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ULONG));
  EXPECT_EQ(r.RTK_register_value.RTK_ulong, 0u);
  // The true product, 2^63, wraps back to the most negative value. Multiplication thus has a
  // result for the same operands that division refuses.
  r = apply(KOS_multiply_result_function, reg_of<int64_t>(RTK_R_LONG, std::numeric_limits<int64_t>::min()),
            reg_of<int64_t>(RTK_R_LONG, -1));
  EXPECT_EQ(r.RTK_register_value.RTK_long, std::numeric_limits<int64_t>::min());
  r = apply(KOS_subtract_result_function, reg_of<int32_t>(RTK_R_INT, std::numeric_limits<int32_t>::min()),
            reg_of<int32_t>(RTK_R_INT, 1));
  EXPECT_EQ(r.RTK_register_value.RTK_int, std::numeric_limits<int32_t>::max());
  // The int operand is converted to unsigned, so 1 - 2 wraps to 2^32 - 1 rather than giving -1.
  r = apply(KOS_subtract_result_function, reg_of<uint32_t>(RTK_R_UNSIGNED, 1), reg_of<int32_t>(RTK_R_INT, 2));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_UNSIGNED));
  EXPECT_EQ(r.RTK_register_value.RTK_unsigned, 0xFFFFFFFFu);
}

TEST(Arithmetic, NegationKeepsTheOperandsWidth) {
  // Negation is chosen by the operand's own register code, not by a common type, so no promotion
  // takes place. The chosen function is called without a null test, so pass only codes that have
  // one.
  auto negate = [](RTK_Register operand) {
    RTK_Register r;
    RTK_reset_register(&r);
    KOS_negate_result_function(operand.RTK_register_type)(&r, &operand);
    return r;
  };
  RTK_Register r = negate(reg_of<int8_t>(RTK_R_CHAR, 100));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_CHAR));
  EXPECT_EQ(r.RTK_register_value.RTK_char, -100);
  // 128 does not fit in eight signed bits, so -128 negates to itself; the most negative int below
  // does the same.
  EXPECT_EQ(negate(reg_of<int8_t>(RTK_R_CHAR, -128)).RTK_register_value.RTK_char, -128);
  EXPECT_EQ(negate(reg_of<int32_t>(RTK_R_INT, std::numeric_limits<int32_t>::min())).RTK_register_value.RTK_int,
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(negate(reg_of<uint16_t>(RTK_R_USHORT, 1)).RTK_register_value.RTK_ushort, 65535);
  EXPECT_EQ(negate(reg_of<uint64_t>(RTK_R_ULONGLONG, 1)).RTK_register_value.RTK_ulong, ~0ull);
  // Negating 0.0 must give -0.0. Computing it as 0.0 - 0.0 would give +0.0 and fail here.
  EXPECT_TRUE(std::signbit(negate(reg_of<double>(RTK_R_DOUBLE, 0.0)).RTK_register_value.RTK_double));
  EXPECT_EQ(negate(reg_of<long double>(RTK_R_LONGDOUBLE, 2.5L)).RTK_register_value.RTK_longdouble, -2.5L);
  EXPECT_EQ(KOS_negate_result_function(RTK_R_POINTER), nullptr);
  EXPECT_EQ(KOS_negate_result_function(0), nullptr);
}

}  // namespace
