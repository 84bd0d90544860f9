// The quick path of a value array's sort with a comparison function: an
// introsort over the elements that calls the function directly. It is
// written inline and always inlined, down to its heap sort, so that where a
// caller names the function (a function of its own file, say) the compiler
// calls it without the indirect jump and usually inlines it into the loops.
//
// Its loops are bounded by the range whatever the function answers, and its
// depth limit ends in a heap sort, so any function leaves a permutation.
// Its result is kept only when it is the one order any sort by the function
// ends in (each element sorts strictly before the next, or the two are the
// same bytes): then the Shell sort, which decides the order otherwise, would
// have ended in it too. Otherwise the elements are put back as they were.
#pragma once

#include "foundation/collections/kof_collection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kog_quick_sort {

// Moves the median of a, b and c (by the function) to `to`.
template <class E>
[[gnu::always_inline]] inline void median_to(E *to, E *a, E *b, E *c, KOF_Compare_Function<E> compare) {
  E *median;
  if (compare(a, b) == 2) {
    if (compare(b, c) == 2) median = b;
    else if (compare(a, c) == 2) median = c;
    else median = a;
  } else if (compare(a, c) == 2) {
    median = a;
  } else if (compare(b, c) == 2) {
    median = c;
  } else {
    median = b;
  }
  std::swap(*to, *median);
}

// Insertion of each element into the sorted run before it.
template <class E>
[[gnu::always_inline]] inline void insertion(E *first, E *last, KOF_Compare_Function<E> compare) {
  for (E *i = first + 1; i < last; ++i) {
    if (compare(i, i - 1) != 2) continue;
    E held = *i;
    E *j = i;
    do {
      *j = j[-1];
      --j;
    } while (j > first && compare(&held, j - 1) == 2);
    *j = held;
  }
}

template <class E>
[[gnu::always_inline]] inline void sift(E *e, size_t hole, size_t n, KOF_Compare_Function<E> compare) {
  E held = e[hole];
  for (;;) {
    size_t child = 2 * hole + 1;
    if (child >= n) break;
    if (child + 1 < n && compare(&e[child], &e[child + 1]) == 2) ++child;
    if (compare(&held, &e[child]) != 2) break;
    e[hole] = e[child];
    hole = child;
  }
  e[hole] = held;
}

template <class E>
[[gnu::always_inline]] inline void heap(E *e, size_t n, KOF_Compare_Function<E> compare) {
  for (size_t i = n / 2; i-- > 0;) sift(e, i, n, compare);
  for (size_t end = n; end > 1;) {
    --end;
    std::swap(e[0], e[end]);
    sift(e, 0, end, compare);
  }
}

// The introsort of [first, last) without recursion (the part left for later
// waits on a stack of its own; the smaller part is sorted first, so the
// stack holds at most one entry per halving, and a full one ends in the
// heap sort all the same), so that it inlines whole.
template <class E>
[[gnu::always_inline]] inline void range(E *first, E *last, KOF_Compare_Function<E> compare) {
  struct Part {
    E *first, *last;
    int depth;
  };
  Part stack[64];
  int waiting = 0;
  int depth = 0;
  for (size_t n = size_t(last - first); n > 1; n >>= 1) depth += 2;
  for (;;) {
    while (last - first > 16) {
      if (depth-- <= 0 || waiting == 64) {
        heap(first, size_t(last - first), compare);
        first = last;
        break;
      }
      median_to(first, first + 1, first + (last - first) / 2, last - 1, compare);
      // Hoare's partition around the pivot held at `first`.
      E *left = first + 1;
      E *right = last;
      for (;;) {
        while (left < last && compare(left, first) == 2) ++left;
        --right;
        while (right > first && compare(first, right) == 2) --right;
        if (!(left < right)) break;
        std::swap(*left, *right);
        ++left;
      }
      // [first, left) and [left, last): the larger part waits.
      if (left - first < last - left) {
        stack[waiting++] = {left, last, depth};
        last = left;
      } else {
        stack[waiting++] = {first, left, depth};
        first = left;
      }
    }
    if (last - first > 1) insertion(first, last, compare);
    if (waiting == 0) return;
    --waiting;
    first = stack[waiting].first;
    last = stack[waiting].last;
    depth = stack[waiting].depth;
  }
}

// Whether the elements stand in the one order any sort by the function
// ends in: each sorts strictly before the next, or the two are the same
// bytes, and none sorts before the one ahead of it.
template <class E>
[[gnu::always_inline]] inline bool order_is_unique(const E *e, uint32_t n, KOF_Compare_Function<E> compare) {
  for (uint32_t i = 1; i < n; ++i) {
    if (compare(&e[i], &e[i - 1]) == 2) return false;
    if (compare(&e[i - 1], &e[i]) != 2 && std::memcmp(&e[i - 1], &e[i], sizeof(E)) != 0) return false;
  }
  return true;
}

// Sorts `count` elements by the function when their sorted order is the
// only one, and answers true; otherwise leaves them as they were and answers
// false, and the caller's Shell sort decides. Short arrays (where the Shell
// sort is as quick), a missing function and a failed allocation of the
// copy kept aside answer false at once.
template <class E>
[[gnu::always_inline]] inline bool sort_if_unique(E *elements, uint32_t count, KOF_Compare_Function<E> compare) {
  if (count <= 64 || !compare) return false;
  size_t bytes = size_t(count) * sizeof(E);
  void *kept = std::malloc(bytes);
  if (!kept) return false;
  std::memcpy(kept, static_cast<const void *>(elements), bytes);
  range(elements, elements + count, compare);
  bool unique = order_is_unique(elements, count, compare);
  if (!unique) std::memcpy(static_cast<void *>(elements), kept, bytes);
  std::free(kept);
  return unique;
}

}  // namespace kog_quick_sort
