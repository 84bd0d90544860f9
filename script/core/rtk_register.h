// Value cells of the scripting language: a register holds a type code and a
// 16-byte payload wide enough for the widest scalar (an x87 extended long
// double). Evaluation writes results into registers; operators, native calls
// and the truth test of control forms read them.
#pragma once

#include <cstdint>
#include <cstring>

struct _ffi_type;

// Register type codes (also the r-type of type objects).
enum RTK_Register_Code : uint32_t {
  RTK_R_VOID = 0,
  RTK_R_CHAR = 1,
  RTK_R_UCHAR = 2,
  RTK_R_SHORT = 3,
  RTK_R_USHORT = 4,
  RTK_R_INT = 5,
  RTK_R_UNSIGNED = 6,
  RTK_R_LONG = 7,
  RTK_R_ULONG = 8,
  RTK_R_LONGLONG = 9,
  RTK_R_ULONGLONG = 10,
  RTK_R_FLOAT = 11,
  RTK_R_DOUBLE = 12,
  RTK_R_LONGDOUBLE = 13,
  RTK_R_POINTER = 14,
  RTK_R_ID = 15,
  RTK_R_COMPLEX = 16,
  RTK_R_OTHER = 17,
  RTK_R_UNKNOWN = 18,
  RTK_R_ERROR = 19,  // the evaluation that produced the register failed
  RTK_R_UNNAMED_20 = 20,
  RTK_R_CLASS = 21,
  RTK_R_UNSET = 22,  // not written since the last reset
  RTK_R_FUNCTION = 23,
};

// The payload: a value narrower than 16 bytes occupies the first bytes;
// readers read exactly the width of the code.
union alignas(16) RTK_Register_Value {
  int8_t RTK_char;
  uint8_t RTK_uchar;
  int16_t RTK_short;
  uint16_t RTK_ushort;
  int32_t RTK_int;
  uint32_t RTK_unsigned;
  int64_t RTK_long;
  uint64_t RTK_ulong;
  float RTK_float;
  double RTK_double;
  long double RTK_longdouble;
  void *RTK_pointer;
  void *RTK_object;
  void (*RTK_function)();
  unsigned char RTK_bytes[16];
};

struct alignas(16) RTK_Register {
  uint32_t RTK_register_type;
  RTK_Register_Value RTK_register_value;
};

static_assert(sizeof(RTK_Register_Value) == 16, "the payload is 16 bytes");
static_assert(sizeof(RTK_Register) == 32, "code, padding to 16, payload");

// Evaluation writes a payload as one 16-byte store and copies it as one
// 16-byte move, so that the next node reads a value back without waiting
// on partial stores (a wide read of narrower writes stalls).
inline void RTK_copy_register(RTK_Register *to, const RTK_Register *from) {
  to->RTK_register_type = from->RTK_register_type;
  to->RTK_register_value = from->RTK_register_value;
}

// Writes `value` (at most 16 bytes) as the payload, zero-filled, and the code.
template <class T>
inline void RTK_put_register(RTK_Register *r, uint32_t code, T value) {
  static_assert(sizeof(T) <= 16, "a payload holds at most 16 bytes");
  if constexpr (sizeof(T) <= 8) {
    typedef uint64_t Payload_Words __attribute__((vector_size(16)));
    uint64_t low = 0;
    std::memcpy(&low, &value, sizeof(T));
    const Payload_Words words = {low, 0};
    std::memcpy(r->RTK_register_value.RTK_bytes, &words, 16);
  } else {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, &value, sizeof(T));
    std::memcpy(r->RTK_register_value.RTK_bytes, bytes, 16);
  }
  r->RTK_register_type = code;
}

// Reads the payload as a T (the first sizeof(T) bytes).
template <class T>
inline T RTK_get_register(const RTK_Register *r) {
  static_assert(sizeof(T) <= 16, "a payload holds at most 16 bytes");
  T value;
  std::memcpy(&value, r->RTK_register_value.RTK_bytes, sizeof(T));
  return value;
}

// Writes zeros over the whole register, then the code 22 (unset).
void RTK_reset_register(RTK_Register *r);

extern "C" {
// A one-line description on standard error, no line end; answers what the
// stream write answers.
int RTK_print_register(const RTK_Register *r);
// 1 or 0: the truth value the logical operators and control forms use.
int RTK_is_register_true(const RTK_Register *r);
// The value as a double (unsigned 64-bit values converted as unsigned).
double RTK_register_double_value(const RTK_Register *r);
// The libffi type describing a value of the code to a native call.
_ffi_type *RTK_register_ffi_type(uint32_t code);
// The bytes a native value of the code takes in the payload: 1, 2, 4 or 8
// for the integer, floating, pointer and object codes; 0 for any other
// (void, long double, records, classes).
uint32_t RTK_native_value_width(uint32_t code);
// Stores the native value at `address` into the payload at the width of the
// register's current code.
void RTK_assign_register_from_native(RTK_Register *r, const void *address);
// Sets the 16 payload bytes to zero; the code stays.
void RTK_clear_register_value(RTK_Register *r);
}
