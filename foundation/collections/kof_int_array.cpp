#include "foundation/collections/kof_int_array.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/base/kof_number_text.h"

namespace {

struct Int_Traits {
  using T = int32_t;
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return KOF_swap_bytes_32_signed(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_int(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  // "{-2147483648, 0}": 13 characters per element.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 13, KOF_int_to_text);
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Int_Array_Base, int32_t, int_array, Int_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Int_Array_Implementation, int32_t, int_array, elements,
                                     KOF_int_array_init_link_to_count, Int_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Int_Array, KOF_Int_Array_Implementation, int32_t, int_array, elements,
                            KOF_int_array_init_link_to_count, KOF_int_array_copy_elements_count,
                            KOF_int_array_append_elements_count, "KOF_int_array_append_elements:count:",
                            Int_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_int_array_append, KOF_Int_Array, int32_t, elements)

ZQ_DEFINE_CLASS(KOF_Int_Array_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Int_Array_Implementation, int_array),
    ZQ_METHOD("KOF_int_array_sum", &KOF_Int_Array_Implementation::KOF_int_array_sum),
    ZQ_METHOD("KOF_int_array_add_value:", &KOF_Int_Array_Implementation::KOF_int_array_add_value)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Int_Array, int_array)};

// Signed arithmetic modulo 2^32 (no signed overflow).
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

}  // namespace

ZQ_DEFINE_CLASS(KOF_Int_Array_Implementation, KOF_Int_Array_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Int_Array, KOF_Int_Array_Implementation, k_final_methods, {})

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
