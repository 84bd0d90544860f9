// The ordered finds' shared search of a sorted run of elements.
#pragma once

#include <cstdint>

// The probe sequence every ordered find of a sorted collection follows:
// the probe halves the range [low, high] at low + (high - low + 1) / 2 and
// `compare(element)` answers 3 (the sought value sorts after the element:
// the range moves past it) or 2 (before: the range ends before it); any
// other answer ends the search on that probe, as does an empty range.
// Answers the last probe; `stopped` tells whether an answer other than 2 or
// 3 ended it. Both possible next probes are fetched while the comparison
// runs, so a search of an array larger than the caches has the element it
// reads next on its way whichever side the comparison takes (a halving
// without branches, bounds picked by masks, measured slower: the branches
// let the processor run ahead along the side it guesses). The probes, and
// so the element found among equal ones, are those of the plain halving.
// `count` is at least 1.
template <class Element, class Compare>
[[gnu::always_inline]] inline uint32_t KOF_ordered_probe(const Element *elements, uint32_t count,
                                                         Compare &&compare, bool &stopped) {
  // low <= probe <= high while the search runs, so every halving is of a
  // difference that is not negative: a shift, without the signed
  // division's correction.
  auto half = [](int64_t difference) { return int64_t(uint64_t(difference) >> 1); };
  int64_t low = 0, high = int64_t(count) - 1, probe = count / 2;
  for (;;) {
    __builtin_prefetch(elements + probe + 1 + half(high - probe));
    __builtin_prefetch(elements + low + half(probe - low));
    const int32_t r = compare(elements + probe);
    if (r != 2 && r != 3) {
      stopped = true;
      return uint32_t(probe);
    }
    const bool later = r == 3;
    low = later ? probe + 1 : low;
    high = later ? high : probe - 1;
    if (low > high) {
      stopped = false;
      return uint32_t(probe);
    }
    probe = low + half(high - low + 1);
  }
}
