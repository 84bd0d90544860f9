// The result functions of the arithmetic operators: plain functions over
// the converted operand registers, held in one table per operator and
// chosen when an operation node resolves (no type test at run time). They
// are exported by their own names.
//
// Integer arithmetic wraps in the slot's width (two's complement), without
// undefined behaviour. An integer division or remainder by zero, or the
// most negative int or long divided by or taken modulo -1, leaves code 19
// (error) in the result: the operation node reports it on the run-time
// list. Nothing traps.
#pragma once

#include "script/core/rtk_register.h"

typedef void (*KOS_Binary_Result_Function)(RTK_Register *result, const RTK_Register *left,
                                           const RTK_Register *right);
typedef void (*KOS_Unary_Result_Function)(RTK_Register *result, const RTK_Register *operand);

// Slots: + - * / by common u-type - 1 (int, unsigned, long, unsigned long,
// float, double, long double); % by common u-type - 1 (the four integer
// slots); unary minus by operand code - 1 (codes 1 to 13).
constexpr uint32_t KOS_ARITHMETIC_SLOTS = 7;
constexpr uint32_t KOS_REMAINDER_SLOTS = 4;
constexpr uint32_t KOS_NEGATE_SLOTS = 13;

// One operator's table of result functions, by slot.
template <class Function, uint32_t Slots>
using ZQEX_rf_op_array = Function[Slots];

extern const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_add_result_functions;
extern const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_subtract_result_functions;
extern const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_multiply_result_functions;
extern const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_ARITHMETIC_SLOTS> KOS_divide_result_functions;
extern const ZQEX_rf_op_array<KOS_Binary_Result_Function, KOS_REMAINDER_SLOTS> KOS_remainder_result_functions;
extern const ZQEX_rf_op_array<KOS_Unary_Result_Function, KOS_NEGATE_SLOTS> KOS_negate_result_functions;

// The function of a common u-type (or, for negation, an operand code);
// nil when the operator has none for it.
KOS_Binary_Result_Function KOS_add_result_function(int32_t u_type);
KOS_Binary_Result_Function KOS_subtract_result_function(int32_t u_type);
KOS_Binary_Result_Function KOS_multiply_result_function(int32_t u_type);
KOS_Binary_Result_Function KOS_divide_result_function(int32_t u_type);
KOS_Binary_Result_Function KOS_remainder_result_function(int32_t u_type);
KOS_Unary_Result_Function KOS_negate_result_function(uint32_t code);

extern "C" {
void ZQEX_rf_add_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_add_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_subtract_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_multiply_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_float(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_double(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_divide_longdouble(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_remainder_int(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_remainder_unsigned(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_remainder_long(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_remainder_ulong(RTK_Register *r, const RTK_Register *a, const RTK_Register *b);
void ZQEX_rf_negate_char(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_uchar(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_short(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_ushort(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_int(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_unsigned(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_long(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_ulong(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_longlong(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_ulonglong(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_float(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_double(RTK_Register *r, const RTK_Register *a);
void ZQEX_rf_negate_longdouble(RTK_Register *r, const RTK_Register *a);
}
