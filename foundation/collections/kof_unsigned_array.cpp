/*
 * Supplies the unsigned 32-bit element policy from which shared includes build the array classes,
 * then adds whole-array arithmetic. The arithmetic loops run over the live length and wrap modulo
 * 2^32. Most of them change the receiver in place; the sum of two arrays instead goes into a new
 * object, leaving both inputs as they were.
 */
#include "foundation/collections/kof_unsigned_array.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_number_text.h"

#include <algorithm>

namespace {

struct Unsigned_Traits {
  using T = uint32_t;
  // Answers 1 for equal, 2 when a comes first and 3 when it comes after, so compare(5, 9) is 2.
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return KOF_swap_bytes_32(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_unsigned(value); }
  // "{4294967295, 0}": room for 12 characters per element first.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    // The 12 covers the longest element: ten digits for 4294967295, then a comma and a space.
    zq_collection::write_number_text(text, e, count, 12, QC_pretty_format_unsigned);
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    return zq_collection::read_number_text(t, n, out, [](const char *c, uint32_t k, T *v) {
      return zq_collection::read_unsigned_element(c, k, v, 10, 0xFFFFFFFFu);
    });
  }
};

}  // namespace

#define KOF_FAMILY KOF_Unsigned_Array
#define KOF_FAMILY_WORD unsigned_array
#define KOF_FAMILY_ELEMENT uint32_t
#define KOF_FAMILY_TRAITS Unsigned_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Unsigned_Array_Base, KOF_Collection, {}, {})

ZQ_DEFINE_CLASS(KOF_Unsigned_Array_Implementation, KOF_Unsigned_Array_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Unsigned_Array, KOF_Unsigned_Array_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

uint32_t KOF_Unsigned_Array_Implementation::KOF_unsigned_array_sum() const {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += elements[i];
  return sum;
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_fill_ramp_step_start(uint32_t step,
                                                                                uint32_t start) {
  // Wrapping makes descending ramps possible: step 0xFFFFFFFF with start 9 gives 9, 8, 7.
  for (uint32_t i = 0; i < length; ++i) elements[i] = start + step * i;
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_add_array(
    KOF_Unsigned_Array_Implementation *other) {
  if (!other) return;
  // Only the positions both arrays have are changed; a longer receiver keeps its tail.
  uint32_t n = std::min(length, other->length);
  for (uint32_t i = 0; i < n; ++i) elements[i] += other->elements[i];
}

void KOF_Unsigned_Array_Implementation::KOF_unsigned_array_add_value(uint32_t value) {
  for (uint32_t i = 0; i < length; ++i) elements[i] += value;
}

KOF_Unsigned_Array_Implementation *KOF_Unsigned_Array_Implementation::KOF_unsigned_array_sum_with(
    KOF_Unsigned_Array_Implementation *other) {
  // Allocating through the receiver's class gives a subclass a result of its own type.
  auto *sum = static_cast<KOF_Unsigned_Array_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  // The bound is the length the result really got, so a failed allocation is not written past.
  // Positions other lacks count as 0: {1, 2, 3} with {10} gives {11, 2, 3}.
  for (uint32_t i = 0; i < sum->length; ++i)
    sum->elements[i] = elements[i] + (other && i < other->length ? other->elements[i] : 0u);
  // The caller must retain the result to keep it beyond the autorelease.
  sum->KOF_autorelease();
  return sum;
}

extern "C" void KOF_unsigned_array_class_setup(int32_t) {}
