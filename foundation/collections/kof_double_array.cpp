#include "foundation/collections/kof_double_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/collections/internal/kof_real_array_algorithms.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Double_Traits : zq_real_array::Order<double> {
  using T = double;
  static T swap(T value) { return KOF_swap_double_bytes(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_double(value); }
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 32, KOF_double_to_exact_text);
  }
  template <class Out>
  static bool read_run(const char *t, uint32_t n, Out *out) {
    return zq_collection::read_number_text(
        t, n, out, [](const char *c, uint32_t k, T *v) { return KOF_double_from_text(c, k, v) == k; },
        [](const char *c, uint32_t k, T *v) { return KOF_double_from_run_text(c, k, v); });
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) { return read_run(t, n, out); }
  static bool read_text_block(const char *t, uint32_t n, zq_collection::Element_Block<T> *out) {
    return read_run(t, n, out);
  }
};

}  // namespace

#define KOF_FAMILY KOF_Double_Array
#define KOF_FAMILY_WORD double_array
#define KOF_FAMILY_ELEMENT double
#define KOF_FAMILY_TRAITS Double_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"
#include "foundation/collections/internal/kof_real_array_impl.inc"

ZQ_DEFINE_CLASS(KOF_Double_Array_Base, KOF_Collection, {}, {})

ZQ_DEFINE_CLASS(KOF_Double_Array_Implementation, KOF_Double_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Double_Array, KOF_Double_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

extern "C" uint32_t KOF_validation_severity(uint32_t status) {
  return status < 100 ? 0 : (status < 200 ? 1 : 2);
}

extern "C" void KOF_double_array_class_setup(int32_t) {}
