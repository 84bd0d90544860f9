#include "script/core/rtk_conversions.h"

#include <cstring>

namespace {

// Reads the payload as Source, writes it back as Target with the target code.
// Integer narrowing keeps the low bytes (modular conversion), widening
// extends by the source's signedness.
template <class Target, class Source, uint32_t TargetCode>
void convert(RTK_Register *r) {
  Source value = RTK_get_register<Source>(r);
  Target result = static_cast<Target>(value);
  std::memcpy(r->RTK_register_value.RTK_bytes, &result, sizeof(Target));
  r->RTK_register_type = TargetCode;
}

}  // namespace

extern "C" {
// unsigned long long ranks with unsigned long (4): it keeps an unsigned rank
// and an unsigned conversion, so a large value never turns negative by
// relabelling to long.
const int32_t RTK_r_f_unitary[RTK_U_TYPE_CODES] = {0, 1, 1, 1, 1, 1, 2, 3, 4, 3, 4,
                                                   5, 6, 7, 8, 9, 10, 10, 10, 0};
}

// Rows left u-type, columns right u-type: equal or left 7 gives left; else
// the higher of 7, 6, 5, 4, 3 present; else 2 when either is 2, else 1.
extern "C" {
const int32_t RTK_r_f_binary[RTK_U_TYPE_COUNT][RTK_U_TYPE_COUNT] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 1, 1, 1},
    {1, 1, 2, 3, 4, 5, 6, 7, 1, 1, 1},
    {2, 2, 2, 3, 4, 5, 6, 7, 2, 2, 2},
    {3, 3, 3, 3, 4, 5, 6, 7, 3, 3, 3},
    {4, 4, 4, 4, 4, 5, 6, 7, 4, 4, 4},
    {5, 5, 5, 5, 5, 5, 6, 7, 5, 5, 5},
    {6, 6, 6, 6, 6, 6, 6, 7, 6, 6, 6},
    {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
    {1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 1},
    {1, 1, 2, 3, 4, 5, 6, 7, 1, 9, 1},
    {1, 1, 2, 3, 4, 5, 6, 7, 1, 1, 10},
};
}

int32_t RTK_u_type_of_code(uint32_t code) {
  return code < RTK_U_TYPE_CODES ? RTK_r_f_unitary[code] : 0;
}

RTK_Type *ZQEX_rUTypeToRTK_Type[9] = {};

extern "C" {
void ZQEX_convert_register_longdouble_char(RTK_Register *r) { convert<long double, int8_t, 13>(r); }
void ZQEX_convert_register_longdouble_uchar(RTK_Register *r) { convert<long double, uint8_t, 13>(r); }
void ZQEX_convert_register_longdouble_short(RTK_Register *r) { convert<long double, int16_t, 13>(r); }
void ZQEX_convert_register_longdouble_ushort(RTK_Register *r) { convert<long double, uint16_t, 13>(r); }
void ZQEX_convert_register_longdouble_int(RTK_Register *r) { convert<long double, int32_t, 13>(r); }
void ZQEX_convert_register_longdouble_unsigned(RTK_Register *r) { convert<long double, uint32_t, 13>(r); }
void ZQEX_convert_register_longdouble_long(RTK_Register *r) { convert<long double, int64_t, 13>(r); }
void ZQEX_convert_register_longdouble_ulong(RTK_Register *r) { convert<long double, uint64_t, 13>(r); }
void ZQEX_convert_register_longdouble_longlong(RTK_Register *r) { convert<long double, int64_t, 13>(r); }
void ZQEX_convert_register_longdouble_ulonglong(RTK_Register *r) { convert<long double, uint64_t, 13>(r); }
void ZQEX_convert_register_longdouble_float(RTK_Register *r) { convert<long double, float, 13>(r); }
void ZQEX_convert_register_longdouble_double(RTK_Register *r) { convert<long double, double, 13>(r); }
void ZQEX_convert_register_double_char(RTK_Register *r) { convert<double, int8_t, 12>(r); }
void ZQEX_convert_register_double_uchar(RTK_Register *r) { convert<double, uint8_t, 12>(r); }
void ZQEX_convert_register_double_short(RTK_Register *r) { convert<double, int16_t, 12>(r); }
void ZQEX_convert_register_double_ushort(RTK_Register *r) { convert<double, uint16_t, 12>(r); }
void ZQEX_convert_register_double_int(RTK_Register *r) { convert<double, int32_t, 12>(r); }
void ZQEX_convert_register_double_unsigned(RTK_Register *r) { convert<double, uint32_t, 12>(r); }
void ZQEX_convert_register_double_long(RTK_Register *r) { convert<double, int64_t, 12>(r); }
void ZQEX_convert_register_double_ulong(RTK_Register *r) { convert<double, uint64_t, 12>(r); }
void ZQEX_convert_register_double_longlong(RTK_Register *r) { convert<double, int64_t, 12>(r); }
void ZQEX_convert_register_double_ulonglong(RTK_Register *r) { convert<double, uint64_t, 12>(r); }
void ZQEX_convert_register_double_float(RTK_Register *r) { convert<double, float, 12>(r); }
void ZQEX_convert_register_float_char(RTK_Register *r) { convert<float, int8_t, 11>(r); }
void ZQEX_convert_register_float_uchar(RTK_Register *r) { convert<float, uint8_t, 11>(r); }
void ZQEX_convert_register_float_short(RTK_Register *r) { convert<float, int16_t, 11>(r); }
void ZQEX_convert_register_float_ushort(RTK_Register *r) { convert<float, uint16_t, 11>(r); }
void ZQEX_convert_register_float_int(RTK_Register *r) { convert<float, int32_t, 11>(r); }
void ZQEX_convert_register_float_unsigned(RTK_Register *r) { convert<float, uint32_t, 11>(r); }
void ZQEX_convert_register_float_long(RTK_Register *r) { convert<float, int64_t, 11>(r); }
void ZQEX_convert_register_float_ulong(RTK_Register *r) { convert<float, uint64_t, 11>(r); }
void ZQEX_convert_register_float_longlong(RTK_Register *r) { convert<float, int64_t, 11>(r); }
void ZQEX_convert_register_float_ulonglong(RTK_Register *r) { convert<float, uint64_t, 11>(r); }
void ZQEX_convert_register_ulong_char(RTK_Register *r) { convert<uint64_t, int8_t, 8>(r); }
void ZQEX_convert_register_ulong_uchar(RTK_Register *r) { convert<uint64_t, uint8_t, 8>(r); }
void ZQEX_convert_register_ulong_short(RTK_Register *r) { convert<uint64_t, int16_t, 8>(r); }
void ZQEX_convert_register_ulong_ushort(RTK_Register *r) { convert<uint64_t, uint16_t, 8>(r); }
void ZQEX_convert_register_ulong_int(RTK_Register *r) { convert<uint64_t, int32_t, 8>(r); }
void ZQEX_convert_register_ulong_unsigned(RTK_Register *r) { convert<uint64_t, uint32_t, 8>(r); }
void ZQEX_convert_register_ulong_long(RTK_Register *r) { convert<uint64_t, int64_t, 8>(r); }
void ZQEX_convert_register_ulong_longlong(RTK_Register *r) { convert<uint64_t, int64_t, 8>(r); }
void ZQEX_convert_register_ulong_ulonglong(RTK_Register *r) { convert<uint64_t, uint64_t, 8>(r); }
void ZQEX_convert_register_long_char(RTK_Register *r) { convert<int64_t, int8_t, 7>(r); }
void ZQEX_convert_register_long_uchar(RTK_Register *r) { convert<int64_t, uint8_t, 7>(r); }
void ZQEX_convert_register_long_short(RTK_Register *r) { convert<int64_t, int16_t, 7>(r); }
void ZQEX_convert_register_long_ushort(RTK_Register *r) { convert<int64_t, uint16_t, 7>(r); }
void ZQEX_convert_register_long_int(RTK_Register *r) { convert<int64_t, int32_t, 7>(r); }
void ZQEX_convert_register_long_unsigned(RTK_Register *r) { convert<int64_t, uint32_t, 7>(r); }
void ZQEX_convert_register_long_ulong(RTK_Register *r) { convert<int64_t, uint64_t, 7>(r); }
void ZQEX_convert_register_long_longlong(RTK_Register *r) { convert<int64_t, int64_t, 7>(r); }
void ZQEX_convert_register_long_ulonglong(RTK_Register *r) { convert<int64_t, uint64_t, 7>(r); }
void ZQEX_convert_register_unsigned_char(RTK_Register *r) { convert<uint32_t, int8_t, 6>(r); }
void ZQEX_convert_register_unsigned_uchar(RTK_Register *r) { convert<uint32_t, uint8_t, 6>(r); }
void ZQEX_convert_register_unsigned_short(RTK_Register *r) { convert<uint32_t, int16_t, 6>(r); }
void ZQEX_convert_register_unsigned_ushort(RTK_Register *r) { convert<uint32_t, uint16_t, 6>(r); }
void ZQEX_convert_register_unsigned_int(RTK_Register *r) { convert<uint32_t, int32_t, 6>(r); }
void ZQEX_convert_register_unsigned_long(RTK_Register *r) { convert<uint32_t, int64_t, 6>(r); }
void ZQEX_convert_register_unsigned_ulong(RTK_Register *r) { convert<uint32_t, uint64_t, 6>(r); }
void ZQEX_convert_register_unsigned_longlong(RTK_Register *r) { convert<uint32_t, int64_t, 6>(r); }
void ZQEX_convert_register_unsigned_ulonglong(RTK_Register *r) { convert<uint32_t, uint64_t, 6>(r); }
void ZQEX_convert_register_int_char(RTK_Register *r) { convert<int32_t, int8_t, 5>(r); }
void ZQEX_convert_register_int_uchar(RTK_Register *r) { convert<int32_t, uint8_t, 5>(r); }
void ZQEX_convert_register_int_short(RTK_Register *r) { convert<int32_t, int16_t, 5>(r); }
void ZQEX_convert_register_int_ushort(RTK_Register *r) { convert<int32_t, uint16_t, 5>(r); }
void ZQEX_convert_register_int_unsigned(RTK_Register *r) { convert<int32_t, uint32_t, 5>(r); }
void ZQEX_convert_register_int_long(RTK_Register *r) { convert<int32_t, int64_t, 5>(r); }
void ZQEX_convert_register_int_ulong(RTK_Register *r) { convert<int32_t, uint64_t, 5>(r); }
void ZQEX_convert_register_int_longlong(RTK_Register *r) { convert<int32_t, int64_t, 5>(r); }
void ZQEX_convert_register_int_ulonglong(RTK_Register *r) { convert<int32_t, uint64_t, 5>(r); }
}

namespace {

// Converters to longdouble, indexed by source code - 1.
const RTK_Converter k_to_longdouble[13] = {
    &ZQEX_convert_register_longdouble_char,
    &ZQEX_convert_register_longdouble_uchar,
    &ZQEX_convert_register_longdouble_short,
    &ZQEX_convert_register_longdouble_ushort,
    &ZQEX_convert_register_longdouble_int,
    &ZQEX_convert_register_longdouble_unsigned,
    &ZQEX_convert_register_longdouble_long,
    &ZQEX_convert_register_longdouble_ulong,
    &ZQEX_convert_register_longdouble_longlong,
    &ZQEX_convert_register_longdouble_ulonglong,
    &ZQEX_convert_register_longdouble_float,
    &ZQEX_convert_register_longdouble_double,
    nullptr};

// Converters to double, indexed by source code - 1.
const RTK_Converter k_to_double[12] = {
    &ZQEX_convert_register_double_char,
    &ZQEX_convert_register_double_uchar,
    &ZQEX_convert_register_double_short,
    &ZQEX_convert_register_double_ushort,
    &ZQEX_convert_register_double_int,
    &ZQEX_convert_register_double_unsigned,
    &ZQEX_convert_register_double_long,
    &ZQEX_convert_register_double_ulong,
    &ZQEX_convert_register_double_longlong,
    &ZQEX_convert_register_double_ulonglong,
    &ZQEX_convert_register_double_float,
    nullptr};

// Converters to float, indexed by source code - 1.
const RTK_Converter k_to_float[11] = {
    &ZQEX_convert_register_float_char,
    &ZQEX_convert_register_float_uchar,
    &ZQEX_convert_register_float_short,
    &ZQEX_convert_register_float_ushort,
    &ZQEX_convert_register_float_int,
    &ZQEX_convert_register_float_unsigned,
    &ZQEX_convert_register_float_long,
    &ZQEX_convert_register_float_ulong,
    &ZQEX_convert_register_float_longlong,
    &ZQEX_convert_register_float_ulonglong,
    nullptr};

// Converters to ulong, indexed by source code - 1.
const RTK_Converter k_to_ulong[10] = {
    &ZQEX_convert_register_ulong_char,
    &ZQEX_convert_register_ulong_uchar,
    &ZQEX_convert_register_ulong_short,
    &ZQEX_convert_register_ulong_ushort,
    &ZQEX_convert_register_ulong_int,
    &ZQEX_convert_register_ulong_unsigned,
    &ZQEX_convert_register_ulong_long,
    nullptr,
    &ZQEX_convert_register_ulong_longlong,
    &ZQEX_convert_register_ulong_ulonglong};

// Converters to long, indexed by source code - 1.
const RTK_Converter k_to_long[10] = {
    &ZQEX_convert_register_long_char,
    &ZQEX_convert_register_long_uchar,
    &ZQEX_convert_register_long_short,
    &ZQEX_convert_register_long_ushort,
    &ZQEX_convert_register_long_int,
    &ZQEX_convert_register_long_unsigned,
    nullptr,
    &ZQEX_convert_register_long_ulong,
    &ZQEX_convert_register_long_longlong,
    &ZQEX_convert_register_long_ulonglong};

// Converters to unsigned, indexed by source code - 1.
const RTK_Converter k_to_unsigned[10] = {
    &ZQEX_convert_register_unsigned_char,
    &ZQEX_convert_register_unsigned_uchar,
    &ZQEX_convert_register_unsigned_short,
    &ZQEX_convert_register_unsigned_ushort,
    &ZQEX_convert_register_unsigned_int,
    nullptr,
    &ZQEX_convert_register_unsigned_long,
    &ZQEX_convert_register_unsigned_ulong,
    &ZQEX_convert_register_unsigned_longlong,
    &ZQEX_convert_register_unsigned_ulonglong};

// Converters to int, indexed by source code - 1.
const RTK_Converter k_to_int[10] = {
    &ZQEX_convert_register_int_char,
    &ZQEX_convert_register_int_uchar,
    &ZQEX_convert_register_int_short,
    &ZQEX_convert_register_int_ushort,
    nullptr,
    &ZQEX_convert_register_int_unsigned,
    &ZQEX_convert_register_int_long,
    &ZQEX_convert_register_int_ulong,
    &ZQEX_convert_register_int_longlong,
    &ZQEX_convert_register_int_ulonglong};

}  // namespace

extern "C" RTK_Converter RTK_conversion_function(uint32_t source_code, uint32_t other_code) {
  const int32_t a = RTK_u_type_of_code(source_code);
  const int32_t b = RTK_u_type_of_code(other_code);
  auto either = [a, b](int32_t u) { return a == u || b == u; };
  const bool integral = source_code >= 1 && source_code <= 10;
  if (either(RTK_U_LONGDOUBLE) && source_code >= 1 && source_code <= 13) return k_to_longdouble[source_code - 1];
  if (either(RTK_U_DOUBLE) && source_code >= 1 && source_code <= 12) return k_to_double[source_code - 1];
  if (either(RTK_U_FLOAT) && source_code >= 1 && source_code <= 11) return k_to_float[source_code - 1];
  if (either(RTK_U_ULONG) && integral) return k_to_ulong[source_code - 1];
  if (either(RTK_U_LONG) && integral) return k_to_long[source_code - 1];
  if (either(RTK_U_UNSIGNED)) return integral ? k_to_unsigned[source_code - 1] : nullptr;
  return integral ? k_to_int[source_code - 1] : nullptr;
}
