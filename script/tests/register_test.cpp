// Value cells: printing, truth, double value, libffi types, native stores.
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"

#include <ffi.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

RTK_Register reg(uint32_t code) {
  RTK_Register r;
  RTK_reset_register(&r);
  r.RTK_register_type = code;
  return r;
}

template <class T>
RTK_Register reg_of(uint32_t code, T value) {
  RTK_Register r = reg(code);
  std::memcpy(r.RTK_register_value.RTK_bytes, &value, sizeof(T));
  return r;
}

std::string printed(const RTK_Register &r) {
  return stderr_of([&] { RTK_print_register(&r); });
}

TEST(Register, PrintsEachCodeAtItsWidth) {
  struct Case {
    RTK_Register r;
    const char *text;
  } cases[] = {
      {reg_of<int32_t>(RTK_R_INT, 42), "int: 42"},
      {reg(RTK_R_UNSET), "unaccounted for"},
      {reg(20), "unaccounted for"},
      {reg(RTK_R_CLASS), "unaccounted for"},
      {reg(99), "unaccounted for"},
      {reg(RTK_R_VOID), "void:"},
      {reg_of<int8_t>(RTK_R_CHAR, 'A'), "char: A"},
      // Shorts are numbers, and unsigned codes print unsigned.
      {reg_of<int16_t>(RTK_R_SHORT, 65), "short: 65"},
      {reg_of<int16_t>(RTK_R_SHORT, -2), "short: -2"},
      {reg_of<uint16_t>(RTK_R_USHORT, 65535), "unsigned short: 65535"},
      {reg_of<uint32_t>(RTK_R_UNSIGNED, 0xFFFFFFFFu), "unsigned: 4294967295"},
      {reg_of<uint64_t>(RTK_R_ULONG, ~0ull), "unsigned long: 18446744073709551615"},
      {reg_of<uint64_t>(RTK_R_ULONGLONG, ~0ull), "unsigned long long: 18446744073709551615"},
      {reg_of<int64_t>(RTK_R_LONG, -5), "long: -5"},
      {reg_of<double>(RTK_R_DOUBLE, 2.5), "double: 2.5"},
      {reg_of<float>(RTK_R_FLOAT, 0.5f), "float: 0.5"},
      {reg_of<long double>(RTK_R_LONGDOUBLE, 1.25L), "long double: 1.25"},
      {reg_of<uint64_t>(RTK_R_POINTER, 0xABCull), "pointer: abc"},
      {reg(RTK_R_ERROR), "error"},
      {reg(RTK_R_OTHER), "other"},
  };
  for (const Case &c : cases) EXPECT_EQ(printed(c.r), c.text);
}

TEST(Register, ReadsOnlyTheWidthOfTheCode) {
  // A long relabelled to int keeps its high bytes, which carry no meaning.
  RTK_Register r = reg_of<int64_t>(RTK_R_LONG, 0x100000000ll);
  r.RTK_register_type = RTK_R_INT;
  EXPECT_EQ(printed(r), "int: 0");
  EXPECT_EQ(RTK_is_register_true(&r), 0);
  EXPECT_EQ(RTK_register_double_value(&r), 0.0);
}

TEST(Register, TruthOfFloatingValues) {
  RTK_Register nan = reg_of<float>(RTK_R_FLOAT, std::numeric_limits<float>::quiet_NaN());
  RTK_Register negative_zero = reg_of<float>(RTK_R_FLOAT, -0.0f);
  RTK_Register d_nan = reg_of<double>(RTK_R_DOUBLE, std::nan(""));
  RTK_Register d_zero = reg_of<double>(RTK_R_DOUBLE, -0.0);
  EXPECT_EQ(RTK_is_register_true(&nan), 1);
  EXPECT_EQ(RTK_is_register_true(&negative_zero), 0);
  EXPECT_EQ(RTK_is_register_true(&d_nan), 1);
  EXPECT_EQ(RTK_is_register_true(&d_zero), 0);
}

TEST(Register, TruthOfOtherCodes) {
  RTK_Register pointer = reg_of<uint64_t>(RTK_R_POINTER, 1ull << 40);
  EXPECT_EQ(RTK_is_register_true(&pointer), 1);
  RTK_Register unset = reg_of<int32_t>(RTK_R_UNSET, 5);
  EXPECT_EQ(RTK_is_register_true(&unset), 0);
  RTK_Register error = reg(RTK_R_ERROR);
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(RTK_is_register_true(&error), 0); }),
            "RTK_is_register_true error\n");
  RTK_Register complex = reg(RTK_R_COMPLEX);
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(RTK_is_register_true(&complex), 0); }),
            "complex RTK_is_register_true not implemented\n");
}

TEST(Register, DoubleValue) {
  RTK_Register all_ones = reg_of<uint64_t>(RTK_R_ULONG, ~0ull);
  EXPECT_EQ(RTK_register_double_value(&all_ones), std::ldexp(1.0, 64));
  all_ones.RTK_register_type = RTK_R_ULONGLONG;
  EXPECT_EQ(RTK_register_double_value(&all_ones), std::ldexp(1.0, 64));
  RTK_Register minus = reg_of<int8_t>(RTK_R_CHAR, -3);
  EXPECT_EQ(RTK_register_double_value(&minus), -3.0);
  RTK_Register uchar = reg_of<uint8_t>(RTK_R_UCHAR, 200);
  EXPECT_EQ(RTK_register_double_value(&uchar), 200.0);
  RTK_Register pointer = reg_of<uint64_t>(RTK_R_POINTER, 77);
  EXPECT_EQ(RTK_register_double_value(&pointer), 0.0);
  RTK_Register other = reg(RTK_R_OTHER);
  EXPECT_EQ(stdout_of([&] { RTK_register_double_value(&other); }), "R DOUBLE VALUE: ERROR other\n");
  RTK_Register fn = reg(RTK_R_FUNCTION);
  EXPECT_EQ(stdout_of([&] { RTK_register_double_value(&fn); }),
            "R DOUBLE VALUE: ERROR unaccounted for\n");
}

TEST(Register, FfiTypes) {
  EXPECT_EQ(RTK_register_ffi_type(0), &ffi_type_void);
  EXPECT_EQ(RTK_register_ffi_type(24), &ffi_type_void);
  EXPECT_EQ(RTK_register_ffi_type(RTK_R_FUNCTION), &ffi_type_pointer);
  EXPECT_EQ(RTK_register_ffi_type(RTK_R_ULONGLONG), &ffi_type_uint64);
  EXPECT_EQ(RTK_register_ffi_type(RTK_R_SHORT), &ffi_type_sint16);
  EXPECT_EQ(RTK_register_ffi_type(RTK_R_LONGDOUBLE), &ffi_type_longdouble);
  EXPECT_EQ(RTK_register_ffi_type(RTK_R_UNSET), &ffi_type_void);
}

TEST(Register, StoresNativeValuesAtTheCodeWidth) {
  RTK_Register r = reg_of<uint64_t>(RTK_R_POINTER, 0);
  void *address = &r;
  RTK_assign_register_from_native(&r, &address);
  EXPECT_EQ(r.RTK_register_value.RTK_pointer, address);

  RTK_Register s = reg_of<uint64_t>(RTK_R_SHORT, ~0ull);
  int16_t seven = 7;
  RTK_assign_register_from_native(&s, &seven);
  EXPECT_EQ(s.RTK_register_value.RTK_short, 7);
  EXPECT_EQ(s.RTK_register_value.RTK_bytes[2], 0xFF);  // beyond the width: untouched

  RTK_Register e = reg(RTK_R_ERROR);
  int32_t value = 5;
  EXPECT_EQ(stdout_of([&] { RTK_assign_register_from_native(&e, &value); }),
            "FFI ASSIGN: ERROR error\n");
  EXPECT_EQ(e.RTK_register_value.RTK_int, 0);

  RTK_clear_register_value(&s);
  EXPECT_EQ(s.RTK_register_type, uint32_t(RTK_R_SHORT));
  for (unsigned char b : s.RTK_register_value.RTK_bytes) EXPECT_EQ(b, 0);
}

}  // namespace
