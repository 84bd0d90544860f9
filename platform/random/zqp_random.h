// The system's cryptographic random source (getrandom): bytes, 32-bit
// numbers and uniform draws below a bound. Every token, session token and
// message id of the system draws from here.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// Fills `count` bytes; 1 on success, 0 when the source failed (the bytes
// are then zero).
int ZQP_random_bytes(void *bytes, size_t count);
// A uniformly distributed 32-bit number.
uint32_t ZQP_random_uint32(void);
// A uniform draw from 0 to bound - 1 without modulo bias; 0 for a bound
// below 2.
uint32_t ZQP_random_uniform(uint32_t bound);
}
