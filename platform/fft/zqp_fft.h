// Single-precision complex FFTs of power-of-two lengths, through FFTW3's
// single-precision interface. A set-up (an FFTW plan with its own
// buffers) is made once per length and kept for the life of the process;
// making one is serialised, running one is safe from any thread.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// The largest log2 length a set-up is made for (16M points); longer
// transforms are refused.
enum { ZQP_FFT_MAXIMUM_LOG2_LENGTH = 24 };

struct ZQP_FFT_Setup;

// The set-up of the complex transform of length 2^log2_length, made on the
// first request and kept; nil when the length is 0 or above the maximum, or
// when FFTW cannot make a plan.
ZQP_FFT_Setup *ZQP_fft_setup(uint32_t log2_length);
// The length of a set-up's transform.
size_t ZQP_fft_length(const ZQP_FFT_Setup *setup);
// A buffer of `count` floats, SIMD-aligned (nil on failure);
// freed with ZQP_fft_free.
float *ZQP_fft_alloc(size_t count);
void ZQP_fft_free(float *buffer);
// The forward transform (exponent sign −1, not normalised) in place on the
// split real and imaginary parts, each ZQP_fft_length(setup) long.
// Answers 0 when done, -1 for a nil set-up or buffer.
int32_t ZQP_fft_forward_split(const ZQP_FFT_Setup *setup, float *real, float *imaginary);
}
