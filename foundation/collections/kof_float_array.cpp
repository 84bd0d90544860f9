#include "foundation/collections/kof_float_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/collections/internal/kof_real_array_algorithms.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Float_Traits : zq_real_array::Order<float> {
  using T = float;
  static T swap(T value) { return KOF_swap_float_bytes(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_float(value); }
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 32, KOF_float_to_exact_text);
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    return zq_collection::read_number_text(t, n, out, [](const char *c, uint32_t k, T *v) {
      return KOF_float_from_text(c, k, v) == k;
    });
  }
};

}  // namespace

#define KOF_FAMILY KOF_Float_Array
#define KOF_FAMILY_WORD float_array
#define KOF_FAMILY_ELEMENT float
#define KOF_FAMILY_TRAITS Float_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"
#include "foundation/collections/internal/kof_real_array_impl.inc"

ZQ_DEFINE_CLASS(KOF_Float_Array_Base, KOF_Collection, {}, {})

ZQ_DEFINE_CLASS(KOF_Float_Array_Implementation, KOF_Float_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Float_Array, KOF_Float_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" void KOF_float_array_class_setup(int32_t) {}
