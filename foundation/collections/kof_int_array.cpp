#include "foundation/collections/kof_int_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Int_Traits {
  using T = int32_t;
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return KOF_swap_bytes_32_signed(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_int(value); }
  // "{-2147483648, 0}": 13 characters per element.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 13, KOF_int_to_text);
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    return zq_collection::read_number_text(t, n, out, [](const char *c, uint32_t k, T *v) {
      int64_t value = 0;
      if (KOF_long_from_text_base(c, k, &value, 10) != k || value < INT32_MIN || value > INT32_MAX)
        return false;
      *v = T(value);
      return true;
    });
  }
};

}  // namespace

#define KOF_FAMILY KOF_Int_Array
#define KOF_FAMILY_WORD int_array
#define KOF_FAMILY_ELEMENT int32_t
#define KOF_FAMILY_TRAITS Int_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Int_Array_Base, KOF_Collection, {}, {})
namespace {

// Signed arithmetic modulo 2^32 (no signed overflow).
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

ZQ_DEFINE_CLASS(KOF_Int_Array_Implementation, KOF_Int_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Int_Array, KOF_Int_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

int32_t KOF_Int_Array_Implementation::KOF_int_array_sum() const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += uint32_t(elements[i]);
  return int32_t(sum);
}

void KOF_Int_Array_Implementation::KOF_int_array_fill_ramp_step_start(int32_t step, int32_t start) {
  for (uint32_t i = 0; i < length; ++i) elements[i] = int32_t(uint32_t(start) + uint32_t(step) * i);
}

void KOF_Int_Array_Implementation::KOF_int_array_add_array(KOF_Int_Array_Implementation *other) {
  if (!other) return;
  uint32_t n = length < other->length ? length : other->length;
  for (uint32_t i = 0; i < n; ++i) elements[i] = wrap_add(elements[i], other->elements[i]);
}

void KOF_Int_Array_Implementation::KOF_int_array_add_value(int32_t value) {
  for (uint32_t i = 0; i < length; ++i) elements[i] = wrap_add(elements[i], value);
}

KOF_Int_Array_Implementation *KOF_Int_Array_Implementation::KOF_int_array_sum_with(
    KOF_Int_Array_Implementation *other) {
  auto *sum = static_cast<KOF_Int_Array_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  for (uint32_t i = 0; i < sum->length; ++i)
    sum->elements[i] = wrap_add(elements[i], other && i < other->length ? other->elements[i] : 0);
  sum->KOF_autorelease();
  return sum;
}

extern "C" void KOF_int_array_class_setup(int32_t) {}
