/*
 * Checks the in-place split-complex transform against two references: a slow direct DFT on random
 * input, and a sine whose spectrum is known in advance. Set-ups come from a lookup by log2 of the
 * length and are not freed by the tests, while sample buffers come from the library's own
 * allocator and go back to it. The last test covers the refused lengths and null arguments.
 */
#include "platform/fft/zqp_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

// The forward DFT by its definition, in double precision.
std::vector<std::complex<double>> direct_dft(const std::vector<float> &re, const std::vector<float> &im) {
  const size_t n = re.size();
  std::vector<std::complex<double>> out(n);
  for (size_t k = 0; k < n; ++k) {
    std::complex<double> sum = 0;
    for (size_t j = 0; j < n; ++j) {
      // The phase repeats every n steps, so the product is reduced first to keep the angle within
      // one turn: for n = 1024 and k = j = 1023, 1046529 becomes 1.
      const double angle = -2.0 * M_PI * double((k * j) % n) / double(n);
      sum += std::complex<double>(re[j], im[j]) * std::complex<double>(std::cos(angle), std::sin(angle));
    }
    out[k] = sum;
  }
  return out;
}

// Gives both arrays back at the end of the scope, also when a failed ASSERT leaves the test early.
struct Buffers {
  float *re, *im;
  explicit Buffers(size_t n) : re(ZQP_fft_alloc(n)), im(ZQP_fft_alloc(n)) {}
  ~Buffers() {
    ZQP_fft_free(re);
    ZQP_fft_free(im);
  }
};

}  // namespace

TEST(FFT, ForwardTransformAgreesWithADirectDftForSeveralLengths) {
  // A fixed seed gives the same input on each run, so a failure can be repeated.
  std::mt19937 random(125);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (uint32_t log2n : {1u, 3u, 6u, 10u}) {
    const size_t n = size_t{1} << log2n;
    ZQP_FFT_Setup *setup = ZQP_fft_setup(log2n);
    ASSERT_NE(setup, nullptr) << log2n;
    EXPECT_EQ(ZQP_fft_length(setup), n);
    EXPECT_EQ(ZQP_fft_setup(log2n), setup) << "set-ups are kept per length";
    std::vector<float> re(n), im(n);
    for (size_t i = 0; i < n; ++i) re[i] = value(random), im[i] = value(random);
    Buffers b(n);
    // The transform overwrites its buffers, so the input stays in re and im for the direct DFT.
    std::copy(re.begin(), re.end(), b.re);
    std::copy(im.begin(), im.end(), b.im);
    ASSERT_EQ(ZQP_fft_forward_split(setup, b.re, b.im), 0);
    const auto expected = direct_dft(re, im);
    for (size_t k = 0; k < n; ++k) {
      // The allowance grows with the bin's size and with the square root of n, and has a floor for
      // bins near zero: at n = 64 a bin of magnitude 2 may differ by 1e-4 * 2 * 8 = 0.0016.
      const double tolerance = 1e-4 * std::max(1.0, std::abs(expected[k])) * std::sqrt(double(n));
      EXPECT_NEAR(b.re[k], expected[k].real(), tolerance) << "n " << n << " bin " << k;
      EXPECT_NEAR(b.im[k], expected[k].imag(), tolerance) << "n " << n << " bin " << k;
    }
  }
}

TEST(FFT, ASineAtABinFrequencyPeaksAtThatBinOnly) {
  const uint32_t log2n = 6;
  const size_t n = 64;
  Buffers b(n);
  // Five whole cycles fit in the 64 samples, so no energy leaks into neighbouring bins.
  for (size_t i = 0; i < n; ++i) b.re[i] = float(std::sin(2 * M_PI * 5 * double(i) / n)), b.im[i] = 0;
  ASSERT_EQ(ZQP_fft_forward_split(ZQP_fft_setup(log2n), b.re, b.im), 0);
  for (size_t k = 0; k < n; ++k) {
    const double magnitude = std::hypot(b.re[k], b.im[k]);
    // A real sine splits evenly between bin 5 and its mirror, 64 - 5 = 59, with magnitude 32 in
    // each as the transform is unscaled.
    if (k == 5 || k == n - 5)
      EXPECT_NEAR(magnitude, n / 2.0, 1e-3);
    else
      EXPECT_NEAR(magnitude, 0.0, 1e-3) << k;
  }
  // sin → −i·n/2 at the positive bin: phase −π/2.
  EXPECT_NEAR(std::atan2(b.im[5], b.re[5]), -M_PI / 2, 1e-4);
}

TEST(FFT, LengthsOutsideTheRangeAndNilArgumentsAreRefused) {
  EXPECT_EQ(ZQP_fft_setup(0), nullptr);
  EXPECT_EQ(ZQP_fft_setup(ZQP_FFT_MAXIMUM_LOG2_LENGTH + 1), nullptr);
  // A huge value must be refused before it is used as a shift count.
  EXPECT_EQ(ZQP_fft_setup(4000000000u), nullptr);
  EXPECT_EQ(ZQP_fft_length(nullptr), 0u);
  EXPECT_EQ(ZQP_fft_alloc(0), nullptr);
  float x[2] = {0, 0};
  // Refusal is -1 and success 0, so a caller has to test the result rather than treat non-zero as
  // success.
  EXPECT_EQ(ZQP_fft_forward_split(nullptr, x, x), -1);
  EXPECT_EQ(ZQP_fft_forward_split(ZQP_fft_setup(1), nullptr, x), -1);
}
