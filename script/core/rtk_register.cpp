/*
 * Interprets the payload of a register by its type code: prints it, tests it for truth, converts
 * it to double and fills it from native memory. The code alone decides how many bytes are read and
 * with which sign, so it has to be right before one of these routines is called. For native calls,
 * RTK_register_ffi_type describes a code to libffi and RTK_assign_register_from_native stores a
 * value, taking its size from RTK_native_value_width. Codes without a usable scalar value fall to
 * the default branches, which answer a neutral result or print a diagnostic.
 */
#include "script/core/rtk_register.h"

#include "foundation/core/kof_console.h"

#include <ffi.h>

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The word naming a non-value code in the double-value and native-store
// diagnostics; nil for codes those routines handle.
const char *diagnostic_word(uint32_t code) {
  // The default answers text too, so the result is never null and can go straight to a %s. Code 22
  // (unset), for example, gives "unaccounted for".
  switch (code) {
    case RTK_R_COMPLEX: return "complex";
    case RTK_R_OTHER: return "other";
    case RTK_R_UNKNOWN: return "unknown";
    case RTK_R_ERROR: return "error";
    default: return "unaccounted for";
  }
}

}  // namespace

// The code needs its own write after the zeros, because code 0 is RTK_R_VOID: with the memset
// alone a reset register would pass for a void result.
void RTK_reset_register(RTK_Register *r) {
  std::memset(static_cast<void *>(r), 0, sizeof(*r));
  r->RTK_register_type = RTK_R_UNSET;
}

extern "C" int RTK_print_register(const RTK_Register *r) {
  // Unsigned codes print unsigned and the two short codes print numbers:
  // a short is a number in this language, never a character.
  switch (r->RTK_register_type) {
    case RTK_R_VOID: return KOF_console_printf("void:");
    case RTK_R_CHAR: return KOF_console_printf("char: %c", int(RTK_get_register<int8_t>(r)));
    case RTK_R_UCHAR: return KOF_console_printf("unsigned char: %c", unsigned(RTK_get_register<uint8_t>(r)));
    case RTK_R_SHORT: return KOF_console_printf("short: %d", int(RTK_get_register<int16_t>(r)));
    case RTK_R_USHORT: return KOF_console_printf("unsigned short: %u", unsigned(RTK_get_register<uint16_t>(r)));
    case RTK_R_INT: return KOF_console_printf("int: %d", RTK_get_register<int32_t>(r));
    case RTK_R_UNSIGNED: return KOF_console_printf("unsigned: %u", RTK_get_register<uint32_t>(r));
    // The cast to long long makes the argument match %lld whichever type the platform uses for
    // int64_t.
    case RTK_R_LONG: return KOF_console_printf("long: %lld", (long long)RTK_get_register<int64_t>(r));
    case RTK_R_ULONG:
      return KOF_console_printf("unsigned long: %llu", (unsigned long long)RTK_get_register<uint64_t>(r));
    case RTK_R_LONGLONG: return KOF_console_printf("long long: %lld", (long long)RTK_get_register<int64_t>(r));
    case RTK_R_ULONGLONG:
      return KOF_console_printf("unsigned long long: %llu", (unsigned long long)RTK_get_register<uint64_t>(r));
    case RTK_R_FLOAT: return KOF_console_printf("float: %g", double(RTK_get_register<float>(r)));
    case RTK_R_DOUBLE: return KOF_console_printf("double: %g", RTK_get_register<double>(r));
    case RTK_R_LONGDOUBLE: return KOF_console_printf("long double: %Lg", RTK_get_register<long double>(r));
    // Addresses are read as 64-bit integers and print as bare hexadecimal digits, without a 0x
    // prefix.
    case RTK_R_POINTER: return KOF_console_printf("pointer: %llx", (unsigned long long)RTK_get_register<uint64_t>(r));
    case RTK_R_ID: return KOF_console_printf("id: %llx", (unsigned long long)RTK_get_register<uint64_t>(r));
    case RTK_R_COMPLEX: return KOF_console_printf("complex:");
    case RTK_R_OTHER: return KOF_console_printf("other");
    case RTK_R_UNKNOWN: return KOF_console_printf("unknown");
    case RTK_R_ERROR: return KOF_console_printf("error");
    case RTK_R_FUNCTION:
      return KOF_console_printf("function: %llx", (unsigned long long)RTK_get_register<uint64_t>(r));
    // Codes 20, 21 (class) and 22 (unset) end here.
    default: return KOF_console_printf("unaccounted for");
  }
}

// Signed and unsigned codes of one width share an unsigned read, since just zero or non-zero
// matters: a char of -1 reads as 255 and is true. The width must still follow the code, or payload
// bytes beyond the value could make a zero look true.
extern "C" int RTK_is_register_true(const RTK_Register *r) {
  switch (r->RTK_register_type) {
    case RTK_R_CHAR:
    case RTK_R_UCHAR: return RTK_get_register<uint8_t>(r) != 0;
    case RTK_R_SHORT:
    case RTK_R_USHORT: return RTK_get_register<uint16_t>(r) != 0;
    case RTK_R_INT:
    case RTK_R_UNSIGNED: return RTK_get_register<uint32_t>(r) != 0;
    case RTK_R_LONG:
    case RTK_R_ULONG:
    case RTK_R_LONGLONG:
    case RTK_R_ULONGLONG:
    case RTK_R_POINTER:
    case RTK_R_ID:
    case RTK_R_FUNCTION: return RTK_get_register<uint64_t>(r) != 0;
    // Unequal to zero: a NaN is true, both zeros are false.
    case RTK_R_FLOAT: return RTK_get_register<float>(r) != 0.0f;
    case RTK_R_DOUBLE: return RTK_get_register<double>(r) != 0.0;
    case RTK_R_LONGDOUBLE: return RTK_get_register<long double>(r) != 0.0L;
    case RTK_R_COMPLEX:
      KOF_console_printf("complex RTK_is_register_true not implemented\n");
      return 0;
    case RTK_R_ERROR:
      KOF_console_printf("RTK_is_register_true error\n");
      return 0;
    // Void, other, unknown, class and unset registers are false without a message, unlike the
    // complex and error codes above.
    default: return 0;
  }
}

// A double holds 53 significant bits, so large 64-bit integers are rounded: 9007199254740993
// becomes 9007199254740992. The signed and unsigned reads must stay apart here: eight payload
// bytes of 0xFF are -1 as a long but about 1.8e19 as an unsigned long.
extern "C" double RTK_register_double_value(const RTK_Register *r) {
  switch (r->RTK_register_type) {
    case RTK_R_CHAR: return RTK_get_register<int8_t>(r);
    case RTK_R_UCHAR: return RTK_get_register<uint8_t>(r);
    case RTK_R_SHORT: return RTK_get_register<int16_t>(r);
    case RTK_R_USHORT: return RTK_get_register<uint16_t>(r);
    case RTK_R_INT: return RTK_get_register<int32_t>(r);
    case RTK_R_UNSIGNED: return RTK_get_register<uint32_t>(r);
    case RTK_R_LONG:
    case RTK_R_LONGLONG: return double(RTK_get_register<int64_t>(r));
    case RTK_R_ULONG:
    case RTK_R_ULONGLONG: return double(RTK_get_register<uint64_t>(r));
    case RTK_R_FLOAT: return RTK_get_register<float>(r);
    case RTK_R_DOUBLE: return RTK_get_register<double>(r);
    case RTK_R_LONGDOUBLE: return double(RTK_get_register<long double>(r));
    // These codes count as 0.0 without a diagnostic; a pointer's address is not converted.
    case RTK_R_VOID:
    case RTK_R_POINTER:
    case RTK_R_ID: return 0.0;
    default:
      std::printf("R DOUBLE VALUE: ERROR %s\n", diagnostic_word(r->RTK_register_type));
      return 0.0;
  }
}

// The results point to libffi's own static descriptors, so the caller must not free them. The long
// codes map to the fixed 64-bit descriptors, in step with the 8 bytes that RTK_native_value_width
// gives. Codes with no scalar form answer void, which libffi accepts as a return type but not as
// an argument type.
extern "C" _ffi_type *RTK_register_ffi_type(uint32_t code) {
  switch (code) {
    case RTK_R_CHAR: return &ffi_type_sint8;
    case RTK_R_UCHAR: return &ffi_type_uint8;
    case RTK_R_SHORT: return &ffi_type_sint16;
    case RTK_R_USHORT: return &ffi_type_uint16;
    case RTK_R_INT: return &ffi_type_sint32;
    case RTK_R_UNSIGNED: return &ffi_type_uint32;
    case RTK_R_LONG:
    case RTK_R_LONGLONG: return &ffi_type_sint64;
    case RTK_R_ULONG:
    case RTK_R_ULONGLONG: return &ffi_type_uint64;
    case RTK_R_FLOAT: return &ffi_type_float;
    case RTK_R_DOUBLE: return &ffi_type_double;
    case RTK_R_LONGDOUBLE: return &ffi_type_longdouble;
    case RTK_R_POINTER:
    case RTK_R_ID:
    case RTK_R_FUNCTION: return &ffi_type_pointer;
    default: return &ffi_type_void;
  }
}

extern "C" uint32_t RTK_native_value_width(uint32_t code) {
  switch (code) {
    case RTK_R_CHAR:
    case RTK_R_UCHAR: return 1;
    case RTK_R_SHORT:
    case RTK_R_USHORT: return 2;
    case RTK_R_INT:
    case RTK_R_UNSIGNED:
    case RTK_R_FLOAT: return 4;
    case RTK_R_LONG:
    case RTK_R_ULONG:
    case RTK_R_LONGLONG:
    case RTK_R_ULONGLONG:
    case RTK_R_DOUBLE:
    case RTK_R_POINTER:
    case RTK_R_ID: return 8;
    // Zero tells RTK_assign_register_from_native that there is no fixed width to copy; it works
    // out the long double size itself.
    default: return 0;
  }
}

// The register's code is an input here: set it before the call. For void the routine returns
// before it touches the address.
extern "C" void RTK_assign_register_from_native(RTK_Register *r, const void *address) {
  const uint32_t code = r->RTK_register_type;
  if (code == RTK_R_VOID) return;
  size_t width = RTK_native_value_width(code);
  // A 64-bit mantissa marks the x87 extended format, whose value fills 10 bytes; the rest of its
  // storage is padding and is not copied. Other formats are copied at their full size.
  if (code == RTK_R_LONGDOUBLE) width = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
  if (!width) {
    std::printf("FFI ASSIGN: ERROR %s\n", diagnostic_word(code));
    return;
  }
  // Payload bytes past the width keep their old contents: storing an int replaces bytes 0 to 3 and
  // leaves 4 to 15. Call RTK_clear_register_value first where the remainder must be zero.
  std::memcpy(r->RTK_register_value.RTK_bytes, address, width);
}

// Keeping the code lets a native store that follows still find its width.
extern "C" void RTK_clear_register_value(RTK_Register *r) {
  std::memset(r->RTK_register_value.RTK_bytes, 0, sizeof(r->RTK_register_value.RTK_bytes));
}
