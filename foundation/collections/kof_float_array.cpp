#include "foundation/collections/kof_float_array.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/text/kof_number_text.h"

#include <cmath>
#include <limits>

namespace {

struct Float_Traits {
  using T = float;
  // IEEE order: a comparison that involves a NaN counts as equal.
  static int32_t compare(T a, T b) { return a < b ? 2 : (a > b ? 3 : 1); }
  static T swap(T value) { return KOF_swap_float_bytes(value); }
  static T missing_element() { return std::numeric_limits<float>::quiet_NaN(); }
  static bool admits(T value) { return std::isfinite(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_float(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 32, KOF_float_to_exact_text);
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Float_Array_Base, float, float_array, Float_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Float_Array_Implementation, float, float_array, elements,
                                     KOF_float_array_init_link_to_count, Float_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Float_Array, KOF_Float_Array_Implementation, float, float_array,
                            elements, KOF_float_array_init_link_to_count,
                            KOF_float_array_copy_elements_count,
                            KOF_float_array_append_elements_count,
                            "KOF_float_array_append_elements:count:", Float_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_float_array_append, KOF_Float_Array, float, elements)

ZQ_DEFINE_CLASS(KOF_Float_Array_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Float_Array_Implementation, float_array),
    ZQ_METHOD("KOF_float_array_sum", &KOF_Float_Array_Implementation::KOF_float_array_sum),
    ZQ_METHOD("KOF_float_array_add_value:", &KOF_Float_Array_Implementation::KOF_float_array_add_value),
    ZQ_METHOD("KOF_fast_fourier_transform:", &KOF_Float_Array_Implementation::KOF_fast_fourier_transform)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Float_Array, float_array)};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Float_Array_Implementation, KOF_Float_Array_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Float_Array, KOF_Float_Array_Implementation, k_final_methods, {})

float KOF_Float_Array_Implementation::KOF_float_array_sum() const {
  float sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += elements[i];
  return sum;
}

void KOF_Float_Array_Implementation::KOF_float_array_fill_ramp_step_start(float step, float start) {
  float c = 0;
  for (uint32_t i = 0; i < length; ++i, c += 1) elements[i] = step * c + start;
}

void KOF_Float_Array_Implementation::KOF_float_array_add_array(KOF_Float_Array_Implementation *other) {
  if (!other) return;
  uint32_t n = length < other->length ? length : other->length;
  for (uint32_t i = 0; i < n; ++i) elements[i] += other->elements[i];
}

void KOF_Float_Array_Implementation::KOF_float_array_add_value(float value) {
  for (uint32_t i = 0; i < length; ++i) elements[i] += value;
}

KOF_Float_Array_Implementation *KOF_Float_Array_Implementation::KOF_float_array_sum_with(
    KOF_Float_Array_Implementation *other) {
  auto *sum = static_cast<KOF_Float_Array_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  for (uint32_t i = 0; i < sum->length; ++i)
    sum->elements[i] = elements[i] + (other && i < other->length ? other->elements[i] : 0.0f);
  sum->KOF_autorelease();
  return sum;
}

void KOF_Float_Array_Implementation::KOF_fast_fourier_transform(uint32_t direction) {
  uint32_t points = length / 2;
  if (points < 2 || (points & (points - 1)) != 0) return;
  float *x = elements;
  uint32_t bits = 0;
  while ((1u << bits) < points) ++bits;
  for (uint32_t k = 0; k < points; ++k) {
    uint32_t r = 0;
    for (uint32_t b = 0; b < bits; ++b)
      if (k & (1u << b)) r |= 1u << (bits - 1 - b);
    if (r > k) {
      std::swap(x[2 * k], x[2 * r]);
      std::swap(x[2 * k + 1], x[2 * r + 1]);
    }
  }
  for (uint32_t m = 1; m < points; m *= 2) {
    // Single precision, with the constants and the sines taken in double.
    float a = float(double(direction) * 3.14159265358979);
    float theta = a / float(m);
    float wpi = float(std::sin(double(theta)));
    float s = float(std::sin(double(theta) / 2));
    float wpr = float((double(s) * -2.0) * double(s));
    float wr = 1, wi = 0;
    for (uint32_t j = 0; j < m; ++j) {
      for (uint32_t i = j; i < points; i += 2 * m) {
        uint32_t k = i + m;
        float tr = wr * x[2 * k] - wi * x[2 * k + 1];
        float ti = wr * x[2 * k + 1] + wi * x[2 * k];
        x[2 * k] = x[2 * i] - tr;
        x[2 * k + 1] = x[2 * i + 1] - ti;
        x[2 * i] += tr;
        x[2 * i + 1] += ti;
      }
      float next_wr = wr + wr * wpr - wi * wpi;
      wi = wi + wi * wpr + wr * wpi;
      wr = next_wr;
    }
  }
}

extern "C" void KOF_float_array_class_setup(int32_t) {}
