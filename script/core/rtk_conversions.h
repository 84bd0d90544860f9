// The usual arithmetic conversions of the scripting language: the rank of
// each register code (its u-type), the common u-type of two ranks, the
// in-place converters and the look-up that picks one for an operand. The
// decisions are table look-ups made when an operator node is resolved.
#pragma once

#include "script/core/rtk_register.h"

class RTK_Type;

// An in-place converter: reads the payload at the source width, writes the
// converted value and sets the target code.
typedef void (*RTK_Converter)(RTK_Register *r);

// U-types: 0 none, 1 int, 2 unsigned, 3 long, 4 unsigned long, 5 float,
// 6 double, 7 long double, 8 pointer, 9 id, 10 complex and non-arithmetic.
enum RTK_U_Type : int32_t {
  RTK_U_NONE = 0,
  RTK_U_INT = 1,
  RTK_U_UNSIGNED = 2,
  RTK_U_LONG = 3,
  RTK_U_ULONG = 4,
  RTK_U_FLOAT = 5,
  RTK_U_DOUBLE = 6,
  RTK_U_LONGDOUBLE = 7,
  RTK_U_POINTER = 8,
  RTK_U_ID = 9,
  RTK_U_OTHER = 10,
};

constexpr uint32_t RTK_U_TYPE_CODES = 20;   // codes 0 to 19 have a u-type
constexpr uint32_t RTK_U_TYPE_COUNT = 11;   // u-types 0 to 10

extern "C" {
// The u-type of each register code 0 to 19.
extern const int32_t RTK_r_f_unitary[RTK_U_TYPE_CODES];
// The common u-type of [left u-type][right u-type].
extern const int32_t RTK_r_f_binary[RTK_U_TYPE_COUNT][RTK_U_TYPE_COUNT];
// The converter that brings a register of `source_code` to the common type
// of the pair (source, other); nil when none is needed or none exists.
RTK_Converter RTK_conversion_function(uint32_t source_code, uint32_t other_code);
}

// The u-type of any code (codes without an entry rank 0).
int32_t RTK_u_type_of_code(uint32_t code);

// The common type object of u-types 1 to 9 (index u-type - 1), filled when
// the system types are prebuilt.
extern RTK_Type *ZQEX_rUTypeToRTK_Type[9];

extern "C" {
void ZQEX_convert_register_longdouble_char(RTK_Register *r);
void ZQEX_convert_register_longdouble_uchar(RTK_Register *r);
void ZQEX_convert_register_longdouble_short(RTK_Register *r);
void ZQEX_convert_register_longdouble_ushort(RTK_Register *r);
void ZQEX_convert_register_longdouble_int(RTK_Register *r);
void ZQEX_convert_register_longdouble_unsigned(RTK_Register *r);
void ZQEX_convert_register_longdouble_long(RTK_Register *r);
void ZQEX_convert_register_longdouble_ulong(RTK_Register *r);
void ZQEX_convert_register_longdouble_longlong(RTK_Register *r);
void ZQEX_convert_register_longdouble_ulonglong(RTK_Register *r);
void ZQEX_convert_register_longdouble_float(RTK_Register *r);
void ZQEX_convert_register_longdouble_double(RTK_Register *r);
void ZQEX_convert_register_double_char(RTK_Register *r);
void ZQEX_convert_register_double_uchar(RTK_Register *r);
void ZQEX_convert_register_double_short(RTK_Register *r);
void ZQEX_convert_register_double_ushort(RTK_Register *r);
void ZQEX_convert_register_double_int(RTK_Register *r);
void ZQEX_convert_register_double_unsigned(RTK_Register *r);
void ZQEX_convert_register_double_long(RTK_Register *r);
void ZQEX_convert_register_double_ulong(RTK_Register *r);
void ZQEX_convert_register_double_longlong(RTK_Register *r);
void ZQEX_convert_register_double_ulonglong(RTK_Register *r);
void ZQEX_convert_register_double_float(RTK_Register *r);
void ZQEX_convert_register_float_char(RTK_Register *r);
void ZQEX_convert_register_float_uchar(RTK_Register *r);
void ZQEX_convert_register_float_short(RTK_Register *r);
void ZQEX_convert_register_float_ushort(RTK_Register *r);
void ZQEX_convert_register_float_int(RTK_Register *r);
void ZQEX_convert_register_float_unsigned(RTK_Register *r);
void ZQEX_convert_register_float_long(RTK_Register *r);
void ZQEX_convert_register_float_ulong(RTK_Register *r);
void ZQEX_convert_register_float_longlong(RTK_Register *r);
void ZQEX_convert_register_float_ulonglong(RTK_Register *r);
void ZQEX_convert_register_ulong_char(RTK_Register *r);
void ZQEX_convert_register_ulong_uchar(RTK_Register *r);
void ZQEX_convert_register_ulong_short(RTK_Register *r);
void ZQEX_convert_register_ulong_ushort(RTK_Register *r);
void ZQEX_convert_register_ulong_int(RTK_Register *r);
void ZQEX_convert_register_ulong_unsigned(RTK_Register *r);
void ZQEX_convert_register_ulong_long(RTK_Register *r);
void ZQEX_convert_register_ulong_longlong(RTK_Register *r);
void ZQEX_convert_register_ulong_ulonglong(RTK_Register *r);
void ZQEX_convert_register_long_char(RTK_Register *r);
void ZQEX_convert_register_long_uchar(RTK_Register *r);
void ZQEX_convert_register_long_short(RTK_Register *r);
void ZQEX_convert_register_long_ushort(RTK_Register *r);
void ZQEX_convert_register_long_int(RTK_Register *r);
void ZQEX_convert_register_long_unsigned(RTK_Register *r);
void ZQEX_convert_register_long_ulong(RTK_Register *r);
void ZQEX_convert_register_long_longlong(RTK_Register *r);
void ZQEX_convert_register_long_ulonglong(RTK_Register *r);
void ZQEX_convert_register_unsigned_char(RTK_Register *r);
void ZQEX_convert_register_unsigned_uchar(RTK_Register *r);
void ZQEX_convert_register_unsigned_short(RTK_Register *r);
void ZQEX_convert_register_unsigned_ushort(RTK_Register *r);
void ZQEX_convert_register_unsigned_int(RTK_Register *r);
void ZQEX_convert_register_unsigned_long(RTK_Register *r);
void ZQEX_convert_register_unsigned_ulong(RTK_Register *r);
void ZQEX_convert_register_unsigned_longlong(RTK_Register *r);
void ZQEX_convert_register_unsigned_ulonglong(RTK_Register *r);
void ZQEX_convert_register_int_char(RTK_Register *r);
void ZQEX_convert_register_int_uchar(RTK_Register *r);
void ZQEX_convert_register_int_short(RTK_Register *r);
void ZQEX_convert_register_int_ushort(RTK_Register *r);
void ZQEX_convert_register_int_unsigned(RTK_Register *r);
void ZQEX_convert_register_int_long(RTK_Register *r);
void ZQEX_convert_register_int_ulong(RTK_Register *r);
void ZQEX_convert_register_int_longlong(RTK_Register *r);
void ZQEX_convert_register_int_ulonglong(RTK_Register *r);
}
