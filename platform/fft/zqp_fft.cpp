#include "platform/fft/zqp_fft.h"

#include <fftw3.h>

#include <algorithm>
#include <map>
#include <mutex>

// A plan runs on the buffers it was made for: the caller's parts are
// copied in and out under the set-up's own lock, so one set-up serves
// any number of threads.
struct ZQP_FFT_Setup {
  size_t length;
  fftwf_plan plan;
  float *real;
  float *imaginary;
  std::mutex lock;
};

namespace {

std::mutex &planner_lock() {
  static std::mutex lock;
  return lock;
}

// Kept set-ups by log2 length (never freed: a plan per length for the
// life of the process).
std::map<uint32_t, ZQP_FFT_Setup *> &kept_setups() {
  static auto *setups = new std::map<uint32_t, ZQP_FFT_Setup *>;
  return *setups;
}

}  // namespace

extern "C" ZQP_FFT_Setup *ZQP_fft_setup(uint32_t log2_length) {
  if (log2_length == 0 || log2_length > ZQP_FFT_MAXIMUM_LOG2_LENGTH) return nullptr;
  std::lock_guard<std::mutex> hold(planner_lock());
  auto &setups = kept_setups();
  if (auto found = setups.find(log2_length); found != setups.end()) return found->second;
  const size_t n = size_t{1} << log2_length;
  float *real = fftwf_alloc_real(n);
  float *imaginary = fftwf_alloc_real(n);
  fftwf_plan plan = nullptr;
  if (real && imaginary) {
    // Split arrays: the forward transform reads (real, imaginary); passing
    // them swapped would give the backward one.
    fftw_iodim dimension = {static_cast<int>(n), 1, 1};
    plan = fftwf_plan_guru_split_dft(1, &dimension, 0, nullptr, real, imaginary, real, imaginary, FFTW_ESTIMATE);
  }
  if (!plan) {
    fftwf_free(real);
    fftwf_free(imaginary);
    return nullptr;
  }
  auto *setup = new ZQP_FFT_Setup;
  setup->length = n;
  setup->plan = plan;
  setup->real = real;
  setup->imaginary = imaginary;
  setups[log2_length] = setup;
  return setup;
}

extern "C" size_t ZQP_fft_length(const ZQP_FFT_Setup *setup) { return setup ? setup->length : 0; }

extern "C" float *ZQP_fft_alloc(size_t count) { return count ? fftwf_alloc_real(count) : nullptr; }

extern "C" void ZQP_fft_free(float *buffer) {
  if (buffer) fftwf_free(buffer);
}

extern "C" int32_t ZQP_fft_forward_split(const ZQP_FFT_Setup *setup, float *real, float *imaginary) {
  if (!setup || !real || !imaginary) return -1;
  auto *s = const_cast<ZQP_FFT_Setup *>(setup);
  std::lock_guard<std::mutex> hold(s->lock);
  std::copy(real, real + s->length, s->real);
  std::copy(imaginary, imaginary + s->length, s->imaginary);
  fftwf_execute(s->plan);
  std::copy(s->real, s->real + s->length, real);
  std::copy(s->imaginary, s->imaginary + s->length, imaginary);
  return 0;
}
