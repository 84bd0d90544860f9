/*
 * Picks capacities and allocates for them. A refused growth size is 0, which both allocators
 * answer with null, so callers can test the pointer alone.
 */
#include "arrays/core/kog_growth.h"

#include <cstdlib>
#include <cstring>

uint32_t KOG_bulk_size(uint64_t n, uint32_t minimum) {
  if (n < minimum) return minimum;
  if (n > KOG_MAXIMUM_CAPACITY) return 0;
  uint64_t c = 1;
  while (c < n) c <<= 1;
  return uint32_t(c);
}

uint32_t KOG_single_growth_size(uint32_t capacity, uint32_t minimum) {
  if (capacity < minimum) return minimum;
  uint64_t c = capacity == 0 ? 1 : uint64_t(capacity) * 2;
  return c > KOG_MAXIMUM_CAPACITY ? 0 : uint32_t(c);
}

uint32_t KOG_copy_capacity_for(uint32_t count, uint32_t minimum) {
  // Starting from 0 would double forever; a minimum of 3 with count 10 goes 3, 6, 12.
  uint64_t c = minimum == 0 ? 1 : minimum;
  while (c < count) c <<= 1;
  return c > 0xFFFFFFFEu ? 0xFFFFFFFEu : uint32_t(c);
}

void *KOG_allocate_storage(uint64_t n, size_t size) {
  if (n == 0 || n > KOG_MAXIMUM_CAPACITY) return nullptr;
  return std::malloc(size_t(n) * size);
}

void *KOG_grow_storage(void *elements, uint32_t keep, uint32_t *storage_mode, uint64_t n, size_t size) {
  if (n == 0 || n > KOG_MAXIMUM_CAPACITY) return nullptr;
  // On failure realloc leaves the old block valid, so the caller must keep its pointer until the
  // answer is non-null.
  if (*storage_mode == 0) return std::realloc(elements, size_t(n) * size);
  void *fresh = std::malloc(size_t(n) * size);
  if (!fresh) return nullptr;
  if (elements && keep) std::memcpy(fresh, elements, size_t(keep < n ? keep : n) * size);
  *storage_mode = 0;
  return fresh;
}
