// The ordered finds of a value array with a comparison function, past the
// empty and one-element arrays. Written inline and always inlined, so that
// where a caller names the function (a function of its own file, say) the
// compiler calls it directly and usually inlines it into the search, as
// with the introsort of kog_quick_sort.h. The probes, and so the answers,
// are those of KOF_ordered_probe.
#pragma once

#include "arrays/core/kog_element_traits.h"
#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_ordered_probe.h"

#include <cstdint>

namespace kog_ordered_find {

// The index of an element of the sorted run (at least two) that compares
// equal to `sought` (1), or, for the nearest, of the last element probed;
// KOF_NOT_FOUND when no element compares equal. An answer other than 1, 2
// or 3 ends the search on that element.
template <class E>
[[gnu::always_inline]] inline uint32_t search(const E *elements, uint32_t count, E sought,
                                              KOF_Compare_Function<E> compare, bool nearest) {
  bool stopped = false;
  const uint32_t probe =
      KOF_ordered_probe(elements, count, [&](const E *element) { return compare(&sought, element); }, stopped);
  return stopped || nearest ? probe : KOF_NOT_FOUND;
}

}  // namespace kog_ordered_find
