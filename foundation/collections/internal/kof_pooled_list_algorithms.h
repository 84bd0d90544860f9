// The pooled lists' shared algorithms, included by their .cpp files only. A
// family provides a traits struct:
//
//   struct My_Traits {
//     using E = ...;                         // the element's final class
//     static E *make();                      // a new empty element (KOF_init)
//     static E *make_unallocated();          // the same without storage
//     static void copy(E *to, E *from);      // contents of `from` into `to`
//     static bool equals(E *a, E *b);        // same contents
//     static constexpr uint32_t cell_size;   // bytes per cell of the element's record
//     // ordered families only:
//     static bool less(E *a, E *b);          // a sorts strictly before b
//     static uint32_t compare(E *a, E *b);   // 1, 2 or 3
//   };
//
// and has its classes defined by internal/kof_pooled_list_family_impl.inc
// (and internal/kof_pooled_list_order_impl.inc for ordered families).
#pragma once

#include "foundation/collections/internal/kof_collection_algorithms.h"

#include <algorithm>

namespace zq_pooled {

using zq_collection::k_end_before_start;
using zq_collection::k_fix_algorithm;
using zq_collection::k_need_to_implement;
using zq_collection::k_need_to_overload;
using zq_collection::k_reallocate_failed;
using zq_collection::report;

// Grows the slot block for n slots (multi-element rule); reported when not had.
template <class E>
bool grow_multi(E **&e, uint32_t &length, uint32_t &capacity, uint32_t &mode, uint64_t n,
                uint32_t minimum, const ZQ_Root *self, ZQ_Selector selector) {
  if (zq_collection::grow_multi<E *>({e, length, capacity, mode}, n, minimum)) return true;
  report(k_fix_algorithm, selector, self, k_reallocate_failed);
  return false;
}

template <class E>
bool grow_single(E **&e, uint32_t &length, uint32_t &capacity, uint32_t &mode, uint32_t minimum,
                 const ZQ_Root *self, ZQ_Selector selector) {
  if (zq_collection::grow_single<E *>({e, length, capacity, mode}, minimum)) return true;
  report(k_fix_algorithm, selector, self, k_reallocate_failed);
  return false;
}

// Makes an element for every slot from the pooled count up to n.
template <class Traits, class E>
void fill_pool(E **e, uint32_t &pooled, uint32_t n) {
  for (; pooled < n; ++pooled) e[pooled] = Traits::make_unallocated();
}

// A run of element references that may lie in the receiver's slot block:
// kept aside so that growing the block cannot pull it away.
template <class E>
struct Values {
  E *const *p;
  std::vector<E *> aside;
  Values(E *const *values, uint32_t count, E **own, uint32_t own_capacity) : p(values) {
    if (values && own && count && values < own + own_capacity && own < values + count) {
      aside.assign(values, values + count);
      p = aside.data();
    }
  }
};

// Whether the first `length` entries of the index array are a permutation
// of 0 .. length - 1: only then does every element end in exactly one slot.
inline bool is_permutation(const KOF_Unsigned_Array_Implementation *indices, uint32_t length) {
  if (!indices || !indices->elements || indices->length < length) return false;
  std::vector<bool> seen(length, false);
  for (uint32_t k = 0; k < length; ++k) {
    uint32_t i = indices->elements[k];
    if (i >= length || seen[i]) return false;
    seen[i] = true;
  }
  return true;
}

// Walks the element records after a list count: answers the bytes they
// take, or 0 when a record does not fit the bytes that remain.
inline uint64_t measure_records(const char *bytes, uint64_t available, uint32_t count,
                                uint8_t swap, uint32_t cell_size) {
  uint64_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (available - at < 4) return 0;
    uint32_t n;
    std::memcpy(&n, bytes + at, 4);
    if (swap) n = KOF_swap_bytes_32(n);
    uint64_t size = uint64_t(n) * cell_size;
    if (size > available - at - 4) return 0;
    at += 4 + size;
  }
  return at;
}

// Whether the receiver is a link (or interned): then the change is refused
// with a report and the caller answers at once.
inline bool refused_on_link(const KOF_Collection *self, ZQ_Selector selector, const char *note) {
  if (!self->KOF_is_link()) return false;
  report(k_fix_algorithm, selector, self, note);
  return true;
}

}  // namespace zq_pooled
