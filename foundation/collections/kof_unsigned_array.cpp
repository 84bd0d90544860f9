#include "foundation/collections/kof_unsigned_array.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/base/kof_number_text.h"

#include <algorithm>

namespace {

struct Unsigned_Traits {
  using T = uint32_t;
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return KOF_swap_bytes_32(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_unsigned(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  // "{4294967295, 0}": room for 12 characters per element first.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 12, QC_pretty_format_unsigned);
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Unsigned_Array_Base, uint32_t, unsigned_array, Unsigned_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Unsigned_Array_Implementation, uint32_t, unsigned_array, elements,
                                     KOF_unsigned_array_init_link_to_count, Unsigned_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Unsigned_Array, KOF_Unsigned_Array_Implementation, uint32_t, unsigned_array, elements,
                            KOF_unsigned_array_init_link_to_count, KOF_unsigned_array_copy_elements_count,
                            KOF_unsigned_array_append_elements_count, "KOF_unsigned_array_append_elements:count:",
                            Unsigned_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_unsigned_array_append, KOF_Unsigned_Array, uint32_t, elements)

ZQ_DEFINE_CLASS(KOF_Unsigned_Array_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Unsigned_Array_Implementation, unsigned_array)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Unsigned_Array, unsigned_array)};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Unsigned_Array_Implementation, KOF_Unsigned_Array_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Unsigned_Array, KOF_Unsigned_Array_Implementation, k_final_methods, {})

uint32_t KOF_Unsigned_Array_Implementation::KOF_unsigned_array_sum() const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += elements[i];
  return sum;
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_fill_ramp_step_start(uint32_t step,
                                                                                uint32_t start) {
  for (uint32_t i = 0; i < length; ++i) elements[i] = start + step * i;
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_add_array(
    KOF_Unsigned_Array_Implementation *other) {
  if (!other) return;
  uint32_t n = std::min(length, other->length);
  for (uint32_t i = 0; i < n; ++i) elements[i] += other->elements[i];
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_add_value(uint32_t value) {
  for (uint32_t i = 0; i < length; ++i) elements[i] += value;
}

KOF_Unsigned_Array_Implementation *KOF_Unsigned_Array_Implementation::KOF_unsigned_array_sum_with(
    KOF_Unsigned_Array_Implementation *other) {
  auto *sum = static_cast<KOF_Unsigned_Array_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  for (uint32_t i = 0; i < sum->length; ++i)
    sum->elements[i] = elements[i] + (other && i < other->length ? other->elements[i] : 0u);
  sum->KOF_autorelease();
  return sum;
}

extern "C" void KOF_unsigned_array_class_setup(int32_t) {}
