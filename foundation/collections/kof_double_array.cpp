#include "foundation/collections/kof_double_array.h"

#include "foundation/collections/kof_collection_template.h"
#include "foundation/text/kof_number_text.h"

#include <cmath>
#include <limits>

namespace {

struct Double_Traits {
  using T = double;
  // IEEE order: a comparison that involves a NaN counts as equal.
  static int32_t compare(T a, T b) { return a < b ? 2 : (a > b ? 3 : 1); }
  static T swap(T value) { return KOF_swap_double_bytes(value); }
  static T missing_element() { return std::numeric_limits<double>::quiet_NaN(); }
  static bool admits(T value) { return std::isfinite(value); }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_double(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_delimited_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_delimited_list(list);
  }
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    zq_collection::write_number_text(text, e, count, 32, KOF_double_to_exact_text);
  }
};

}  // namespace

KOF_COLLECTION_DEFINE_BASE(KOF_Double_Array_Base, double, double_array, Double_Traits)
KOF_COLLECTION_DEFINE_IMPLEMENTATION(KOF_Double_Array_Implementation, double, double_array, elements,
                                     KOF_double_array_init_link_to_count, Double_Traits)
KOF_COLLECTION_DEFINE_FINAL(KOF_Double_Array, KOF_Double_Array_Implementation, double, double_array,
                            elements, KOF_double_array_init_link_to_count,
                            KOF_double_array_copy_elements_count,
                            KOF_double_array_append_elements_count,
                            "KOF_double_array_append_elements:count:", Double_Traits)
KOF_COLLECTION_DEFINE_FAST_APPEND(KOF_double_array_append, KOF_Double_Array, double, elements)

ZQ_DEFINE_CLASS(KOF_Double_Array_Base, KOF_Collection, {}, {})
namespace {
const ZQ_Method_Entry k_implementation_methods[] = {
    KOF_COLLECTION_IMPLEMENTATION_METHODS(KOF_Double_Array_Implementation, double_array),
    ZQ_METHOD("KOF_double_array_sum", &KOF_Double_Array_Implementation::KOF_double_array_sum),
    ZQ_METHOD("KOF_double_array_add_value:", &KOF_Double_Array_Implementation::KOF_double_array_add_value),
    ZQ_METHOD("KOF_fast_fourier_transform:", &KOF_Double_Array_Implementation::KOF_fast_fourier_transform)};
const ZQ_Method_Entry k_final_methods[] = {KOF_COLLECTION_FINAL_METHODS(KOF_Double_Array, double_array)};
}  // namespace

ZQ_DEFINE_CLASS(KOF_Double_Array_Implementation, KOF_Double_Array_Base, k_implementation_methods, {})
ZQ_DEFINE_CLASS(KOF_Double_Array, KOF_Double_Array_Implementation, k_final_methods, {})

double KOF_Double_Array_Implementation::KOF_double_array_sum() const {
  double sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum += elements[i];
  return sum;
}

void KOF_Double_Array_Implementation::KOF_double_array_fill_ramp_step_start(double step, double start) {
  double c = 0;
  for (uint32_t i = 0; i < length; ++i, c += 1) elements[i] = step * c + start;
}

void KOF_Double_Array_Implementation::KOF_double_array_add_array(KOF_Double_Array_Implementation *other) {
  if (!other) return;
  uint32_t n = length < other->length ? length : other->length;
  for (uint32_t i = 0; i < n; ++i) elements[i] += other->elements[i];
}

void KOF_Double_Array_Implementation::KOF_double_array_add_value(double value) {
  for (uint32_t i = 0; i < length; ++i) elements[i] += value;
}

KOF_Double_Array_Implementation *KOF_Double_Array_Implementation::KOF_double_array_sum_with(
    KOF_Double_Array_Implementation *other) {
  auto *sum = static_cast<KOF_Double_Array_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  for (uint32_t i = 0; i < sum->length; ++i)
    sum->elements[i] = elements[i] + (other && i < other->length ? other->elements[i] : 0.0);
  sum->KOF_autorelease();
  return sum;
}

void KOF_Double_Array_Implementation::KOF_fast_fourier_transform(uint32_t direction) {
  uint32_t points = length / 2;
  if (points < 2 || (points & (points - 1)) != 0) return;
  double *x = elements;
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
    double theta = double(direction) * 3.14159265358979 / double(m);
    double wpi = std::sin(theta);
    double s = std::sin(theta / 2);
    double wpr = -2.0 * s * s;
    double wr = 1, wi = 0;
    for (uint32_t j = 0; j < m; ++j) {
      for (uint32_t i = j; i < points; i += 2 * m) {
        uint32_t k = i + m;
        double tr = wr * x[2 * k] - wi * x[2 * k + 1];
        double ti = wr * x[2 * k + 1] + wi * x[2 * k];
        x[2 * k] = x[2 * i] - tr;
        x[2 * k + 1] = x[2 * i + 1] - ti;
        x[2 * i] += tr;
        x[2 * i + 1] += ti;
      }
      double next_wr = wr + wr * wpr - wi * wpi;
      wi = wi + wi * wpr + wr * wpi;
      wr = next_wr;
    }
  }
}

extern "C" uint32_t KOF_validation_severity(uint32_t status) {
  return status < 100 ? 0 : (status < 200 ? 1 : 2);
}

extern "C" void KOF_double_array_class_setup(int32_t) {}
