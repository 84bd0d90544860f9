/*
 * Supplies the traits through which the shared collection implementation compares, byte-swaps,
 * prints and writes raw addresses, then has that implementation generate the array's methods under
 * the names set by the KOF_FAMILY macros. The traits treat an address as a number and do not look
 * at what it points to.
 */
#include "foundation/collections/kof_pointer_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Pointer_Traits {
  using T = KOF_Pointer;
  static int32_t compare(T a, T b) {
    // Compared as integers, since < on pointers into unrelated objects has no specified order. 1
    // is equal, 2 puts a first and 3 puts it after: null against 0x10 gives 2.
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x == y ? 1 : (x < y ? 2 : 3);
  }
  static T swap(T value) {
    return reinterpret_cast<T>(uintptr_t(KOF_swap_bytes_64(uint64_t(reinterpret_cast<uintptr_t>(value)))));
  }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_pointer(value); }
  // "{0, 7ffd12345678}": 16 digits and the separator per element.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 18, [](char *out, T value) {
      return KOF_unsigned_long_to_hex_text(out, uint64_t(reinterpret_cast<uintptr_t>(value)));
    });
  }
};

}  // namespace

#define KOF_FAMILY KOF_Pointer_Array
#define KOF_FAMILY_WORD pointer_array
#define KOF_FAMILY_ELEMENT KOF_Pointer
#define KOF_FAMILY_TRAITS Pointer_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Pointer_Array_Base, KOF_Collection, {}, {})

ZQ_DEFINE_CLASS(KOF_Pointer_Array_Implementation, KOF_Pointer_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Pointer_Array, KOF_Pointer_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" void KOF_pointer_array_class_setup(int32_t) {}
