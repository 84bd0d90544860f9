// Growth rules and storage allocation shared by the value-array families.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest capacity any array grows to (counts stay below 2^31).
constexpr uint64_t KOG_MAXIMUM_CAPACITY = uint64_t(1) << 31;

// Bulk growth to a needed size n: the minimum when n is below it, else the
// next power of two at or above n (16 stays 16, 17 gives 32). Answers 0
// when n is beyond KOG_MAXIMUM_CAPACITY.
uint32_t KOG_bulk_size(uint64_t n, uint32_t minimum);
// Single-element growth: the minimum when the capacity is below it, else
// twice the capacity (at least 1). 0 when beyond KOG_MAXIMUM_CAPACITY.
uint32_t KOG_single_growth_size(uint32_t capacity, uint32_t minimum);
// The copy capacity and trim target: the minimum (at least 1) doubled
// until it is at least the count.
uint32_t KOG_copy_capacity_for(uint32_t count, uint32_t minimum);

// Storage for n elements of `size` bytes keeping the first `keep` elements.
// Owned storage (mode 0) is reallocated; storage that is not owned is left
// alone, copied into a fresh allocation, and *storage_mode becomes 0.
// Answers null (nothing changed) when n is 0, too large, or memory is short.
void *KOG_grow_storage(void *elements, uint32_t keep, uint32_t *storage_mode, uint64_t n, size_t size);
// A fresh allocation of n elements; null when n is 0, too large or memory is short.
void *KOG_allocate_storage(uint64_t n, size_t size);
