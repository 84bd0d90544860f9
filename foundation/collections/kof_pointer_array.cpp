#include "foundation/collections/kof_pointer_array.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Pointer_Traits {
  using T = KOF_Pointer;
  static int32_t compare(T a, T b) {
    uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x == y ? 1 : (x < y ? 2 : 3);
  }
  static T swap(T value) {
    return reinterpret_cast<T>(uintptr_t(KOF_swap_bytes_64(uint64_t(reinterpret_cast<uintptr_t>(value)))));
  }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_pointer(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  // "{0, 7ffd12345678}": 16 digits and the separator per element.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 18, [](char *out, T value) {
      return KOF_unsigned_long_to_hex_text(out, uint64_t(reinterpret_cast<uintptr_t>(value)));
    });
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Pointer_Array_Base, KOF_Pointer, pointer_array, Pointer_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Pointer_Array_Implementation, KOF_Pointer, pointer_array, elements,
                                     KOF_pointer_array_init_link_to_count, Pointer_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Pointer_Array, KOF_Pointer_Array_Implementation, KOF_Pointer, pointer_array,
                            elements, KOF_pointer_array_init_link_to_count,
                            KOF_pointer_array_copy_elements_count,
                            KOF_pointer_array_append_elements_count,
                            "KOF_pointer_array_append_elements:count:", Pointer_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_pointer_array_append, KOF_Pointer_Array, KOF_Pointer, elements)

ZQ_DEFINE_CLASS(KOF_Pointer_Array_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Pointer_Array_Implementation, pointer_array)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Pointer_Array, pointer_array)};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Pointer_Array_Implementation, KOF_Pointer_Array_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Pointer_Array, KOF_Pointer_Array_Implementation, k_final_methods, {})

extern "C" void KOF_pointer_array_class_setup(int32_t) {}
