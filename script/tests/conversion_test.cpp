// Usual arithmetic conversions: ranks, the common-type grid, converters.
#include <gtest/gtest.h>

#include "script/core/rtk_conversions.h"
#include "script/core/rtk_type.h"

#include <cmath>
#include <cstring>

namespace {

// Builds a register from raw bytes. The reset comes first, so bytes beyond sizeof(T) do not stay
// undefined. T has to match the code, which is not checked here, and callers name it explicitly so
// that a literal such as 200 is narrowed to the right width before it is copied.
template <class T>
RTK_Register reg_of(uint32_t code, T value) {
  RTK_Register r;
  RTK_reset_register(&r);
  r.RTK_register_type = code;
  std::memcpy(r.RTK_register_value.RTK_bytes, &value, sizeof(T));
  return r;
}

// Turns both codes into ranks, which index the grid. The entry found is the rank of the common
// type.
int32_t common(uint32_t left, uint32_t right) {
  return RTK_r_f_binary[RTK_u_type_of_code(left)][RTK_u_type_of_code(right)];
}

// The function returns what has to be done to the source, not to the other operand, so the order
// matters: a long with a float needs a converter, the float with the long needs none and gets
// null. Converter names give the target first: float_long turns a long into a float. Char and
// unsigned char both go to int.
TEST(Conversion, PicksTheConverterOfTheCommonType) {
  struct Case {
    uint32_t source, other;
    RTK_Converter expected;
  } cases[] = {
      {RTK_R_LONG, RTK_R_FLOAT, &ZQEX_convert_register_float_long},
      {RTK_R_FLOAT, RTK_R_LONG, nullptr},
      {RTK_R_DOUBLE, RTK_R_DOUBLE, nullptr},
      {RTK_R_CHAR, RTK_R_UCHAR, &ZQEX_convert_register_int_char},
      {RTK_R_UCHAR, RTK_R_CHAR, &ZQEX_convert_register_int_uchar},
      {RTK_R_INT, RTK_R_ULONG, &ZQEX_convert_register_ulong_int},
      {RTK_R_LONGLONG, RTK_R_ULONG, &ZQEX_convert_register_ulong_longlong},
      {RTK_R_POINTER, RTK_R_INT, nullptr},
      {RTK_R_INT, RTK_R_POINTER, nullptr},
      {RTK_R_INT, RTK_R_LONGDOUBLE, &ZQEX_convert_register_longdouble_int},
      {RTK_R_LONGDOUBLE, RTK_R_INT, nullptr},
      {0, RTK_R_INT, nullptr},
      {RTK_R_UNSIGNED, RTK_R_INT, nullptr},
      {RTK_R_INT, RTK_R_UNSIGNED, &ZQEX_convert_register_unsigned_int},
      // unsigned long long keeps its unsigned rank: with an int it is
      // relabelled unsigned long, and the int is sign-extended to it.
      {RTK_R_ULONGLONG, RTK_R_INT, &ZQEX_convert_register_ulong_ulonglong},
      {RTK_R_INT, RTK_R_ULONGLONG, &ZQEX_convert_register_ulong_int},
      {RTK_R_LONG, RTK_R_ULONGLONG, &ZQEX_convert_register_ulong_long},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RTK_conversion_function(c.source, c.other), c.expected)
        << c.source << " with " << c.other;
}

TEST(Conversion, CommonUTypes) {
  EXPECT_EQ(common(RTK_R_ULONGLONG, RTK_R_INT), RTK_U_ULONG);
  EXPECT_EQ(common(RTK_R_ULONG, RTK_R_LONGLONG), RTK_U_ULONG);
  EXPECT_EQ(common(RTK_R_CHAR, RTK_R_UCHAR), RTK_U_INT);
  EXPECT_EQ(common(RTK_R_FLOAT, RTK_R_LONG), RTK_U_FLOAT);
  // The grid answers int here, yet the test above expects no converter for this pair, so a common
  // rank does not by itself mean a conversion.
  EXPECT_EQ(common(RTK_R_POINTER, RTK_R_INT), RTK_U_INT);
  EXPECT_EQ(common(RTK_R_POINTER, RTK_R_POINTER), RTK_U_POINTER);
  EXPECT_EQ(common(RTK_R_ID, RTK_R_ID), RTK_U_ID);
  EXPECT_EQ(common(RTK_R_ID, RTK_R_POINTER), RTK_U_INT);
  // The first and last ranks used here stand for themselves when paired with themselves.
  EXPECT_EQ(RTK_r_f_binary[10][10], 10);
  EXPECT_EQ(RTK_r_f_binary[0][0], 0);
  // Codes without a rank of their own rank 0.
  EXPECT_EQ(RTK_u_type_of_code(RTK_R_FUNCTION), 0);
  EXPECT_EQ(RTK_u_type_of_code(RTK_R_ERROR), 0);
}

TEST(Conversion, CommonTypeObjects) {
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(RTK_U_INT), RTK_type_int);
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(RTK_U_ULONG), RTK_type_ulong);
  // The pointer rank comes back as the id type and the id rank as the complex type, so going from
  // a type to its rank and back need not return the same type.
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(RTK_U_POINTER), RTK_type_id);
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(RTK_U_ID), RTK_type_complex);
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(0), nullptr);
  EXPECT_EQ(RTK_Type::RTK_type_from_u_type(10), nullptr);
}

// Each converter changes the type code and the value of the register it is given, so both are
// checked.
TEST(Conversion, ConvertersRewriteInPlace) {
  RTK_Register r = reg_of<uint64_t>(RTK_R_ULONG, ~0ull);
  ZQEX_convert_register_double_ulong(&r);
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  // The largest unsigned 64-bit value, 2 to the 64th minus 1, does not fit a double exactly and
  // rounds up to 2 to the 64th.
  EXPECT_EQ(r.RTK_register_value.RTK_double, std::ldexp(1.0, 64));

  r = reg_of<int32_t>(RTK_R_INT, -1);
  ZQEX_convert_register_ulong_int(&r);
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ULONG));
  // The int is sign-extended, so -1 sets all 64 bits. Zero extension would give 4294967295.
  EXPECT_EQ(r.RTK_register_value.RTK_ulong, ~0ull);

  // 200 must not be read as a signed byte, which would give -56. The signed case below has to keep
  // its sign.
  r = reg_of<uint8_t>(RTK_R_UCHAR, 200);
  ZQEX_convert_register_int_uchar(&r);
  EXPECT_EQ(r.RTK_register_value.RTK_int, 200);
  r = reg_of<int8_t>(RTK_R_CHAR, -100);
  ZQEX_convert_register_int_char(&r);
  EXPECT_EQ(r.RTK_register_value.RTK_int, -100);

  r = reg_of<int64_t>(RTK_R_LONG, 0x100000005ll);
  ZQEX_convert_register_int_long(&r);
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  // Only the low 32 bits are kept: 0x100000005 loses its top 1 and leaves 5.
  EXPECT_EQ(r.RTK_register_value.RTK_int, 5);

  r = reg_of<uint64_t>(RTK_R_ULONGLONG, ~0ull);
  ZQEX_convert_register_ulong_ulonglong(&r);
  EXPECT_EQ(r.RTK_register_value.RTK_ulong, ~0ull);

  r = reg_of<float>(RTK_R_FLOAT, 1.5f);
  ZQEX_convert_register_longdouble_float(&r);
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_LONGDOUBLE));
  // 1.5 is exact in both types, so plain equality holds.
  EXPECT_EQ(r.RTK_register_value.RTK_longdouble, 1.5L);
}

}  // namespace
