// The arithmetic of the floating-point arrays (the double array and the
// float array), written once over the element type T (double or float).
// Every operation computes in T, so a float array sums, ramps and
// transforms in single precision. Included by those two families' .cpp
// files only.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace zq_real_array {

// The order and the minimum/maximum rules shared by both families' traits.
template <class T>
struct Order {
  // IEEE order: a comparison that involves a NaN counts as equal.
  static int32_t compare(T a, T b) { return a < b ? 2 : (a > b ? 3 : 1); }
  static T missing_element() { return std::numeric_limits<T>::quiet_NaN(); }
  static bool admits(T value) { return std::isfinite(value); }
};

// Sum in index order from 0 (NaN and infinities propagate).
template <class T>
T sum(const T *e, uint32_t length) {
  T total = 0;
  for (uint32_t i = 0; i < length; ++i) total += e[i];
  return total;
}

// element c := step * c + start, the counter c kept in T.
template <class T>
void fill_ramp(T *e, uint32_t length, T step, T start) {
  T c = 0;
  for (uint32_t i = 0; i < length; ++i, c += 1) e[i] = step * c + start;
}

// element i += other's element i, for the indices both runs have.
template <class T>
void add_run(T *e, uint32_t length, const T *other, uint32_t other_length) {
  uint32_t n = length < other_length ? length : other_length;
  for (uint32_t i = 0; i < n; ++i) e[i] += other[i];
}

template <class T>
void add_value(T *e, uint32_t length, T value) {
  for (uint32_t i = 0; i < length; ++i) e[i] += value;
}

// out i := e i + other i (0 where the other run is shorter or absent).
template <class T>
void sum_runs(T *out, const T *e, uint32_t length, const T *other, uint32_t other_length) {
  for (uint32_t i = 0; i < length; ++i) out[i] = e[i] + (other && i < other_length ? other[i] : T(0));
}

// In-place radix-2 transform of the run read as (real, imaginary) pairs,
// without scaling: X[k] = sum x[j] e^(+2 pi i d j k / N). The number of pairs
// must be a power of two (otherwise nothing changes); an odd last element is
// left alone. The arithmetic is in T, with the constants and the sines taken
// in double.
template <class T>
void fast_fourier_transform(T *x, uint32_t length, uint32_t direction) {
  uint32_t points = length / 2;
  if (points < 2 || (points & (points - 1)) != 0) return;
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
    T a = T(double(direction) * 3.14159265358979);
    T theta = a / T(m);
    T wpi = T(std::sin(double(theta)));
    T s = T(std::sin(double(theta) / 2));
    T wpr = T((double(s) * -2.0) * double(s));
    T wr = 1, wi = 0;
    for (uint32_t j = 0; j < m; ++j) {
      for (uint32_t i = j; i < points; i += 2 * m) {
        uint32_t k = i + m;
        T tr = wr * x[2 * k] - wi * x[2 * k + 1];
        T ti = wr * x[2 * k + 1] + wi * x[2 * k];
        x[2 * k] = x[2 * i] - tr;
        x[2 * k + 1] = x[2 * i + 1] - ti;
        x[2 * i] += tr;
        x[2 * i + 1] += ti;
      }
      T next_wr = wr + wr * wpr - wi * wpi;
      wi = wi + wi * wpr + wr * wpi;
      wr = next_wr;
    }
  }
}

}  // namespace zq_real_array
