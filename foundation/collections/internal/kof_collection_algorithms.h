// The collection families' shared algorithms (growth, reordering, searching,
// contents records) as plain functions and function templates over the
// element type, and the traits a family gives them. Included by the
// collections' .cpp files only, never from a header.
//
// A family .cpp provides a traits struct:
//
//   struct My_Traits {
//     using T = ...;
//     // 1 equal, 2 a sorts before b, 3 a sorts after b (the family's order)
//     static int32_t compare(T a, T b);
//     static T swap(T value);                        // byte reversal
//     static void print_element(KOF_Stream *, T);    // one element on a stream
//     // optional: the whole collection on a stream and back (the stream's
//     // delimited list unless the traits say otherwise)
//     static void print_collection(KOF_Collection *, KOF_Stream *);
//     static void receive_collection(KOF_Collection *, KOF_Stream *);
//     static void write_text(KOF_String *, const T *, uint32_t count);  // count > 0
//     static void init_base(Base *);  // optional: sets the family base's fields
//     static T missing_element();     // optional: the "nothing" result (T())
//     static bool admits(T);          // optional: whether minimum and maximum
//                                     // consider an element (all of them)
//     // optional, for elements that are references (the object array):
//     static void store(KOF_Collection *self, T);   // a reference put in a slot
//     static void drop(KOF_Collection *self, T);    // one taken out for good
//     // the receiver's elements were copied from `source` (nil: from a C run)
//     static void adopt(KOF_Collection *self, KOF_Collection *source);
//     static void copy_attributes(KOF_Collection *self, KOF_Collection *other);
//   };
//
// Elements compare equal under ==; integral and pointer elements are
// compared a run at a time with memcmp (a floating-point NaN equals nothing).
//
// The family's three classes are then defined by
// internal/kof_collection_family_impl.inc (see there).
#pragma once

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_ordered_probe.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/collections/kof_string.h"
#include "foundation/base/kof_binary_header.h"
#include "foundation/core/kof_keyed_coder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zq_collection {

// ---- Reports ------------------------------------------------------------------

enum Report_Kind { k_fix_algorithm, k_need_to_implement, k_need_to_overload, k_algorithm_warning };
void report(Report_Kind kind, ZQ_Selector selector, const ZQ_Root *object, const char *note);

constexpr const char *k_allocate_failed = "Runtime error in allocate macro";
constexpr const char *k_reallocate_failed = "Runtime error in reallocate macro";
constexpr const char *k_end_before_start = "End index is less than start index in removal.";
constexpr const char *k_count_beyond_data =
    "Binary contents hold fewer bytes than their count, no decode performed.";

// Elements in a range (both ends included); 0 when the end is before the start.
inline uint32_t range_count(uint64_t range) {
  uint32_t start = KOF_range_start(range), end = KOF_range_end(range);
  return end < start ? 0 : end - start + 1;
}

// Sets the family base's own fields when the traits say how.
template <class Traits, class Base>
void init_base(Base *base) {
  if constexpr (requires { Traits::init_base(base); }) Traits::init_base(base);
}

// The element a family answers where it has none to give (the abstract
// base's element access, the minimum of an empty collection): T() unless the
// traits name another.
template <class Traits, class T>
T missing_element() {
  if constexpr (requires { Traits::missing_element(); }) return Traits::missing_element();
  return T();
}

// The whole collection on a stream: the traits' way, else as a delimited list.
template <class Traits>
void print_collection(KOF_Collection *self, KOF_Stream *stream) {
  if constexpr (requires { Traits::print_collection(self, stream); })
    Traits::print_collection(self, stream);
  else if (stream)
    stream->KOF_print_delimited_list(self);
}

template <class Traits>
void receive_collection(KOF_Collection *self, KOF_Stream *stream) {
  if constexpr (requires { Traits::receive_collection(self, stream); })
    Traits::receive_collection(self, stream);
  else if (stream)
    stream->KOF_receive_delimited_list(self);
}

// ---- Storage ------------------------------------------------------------------

// A usable minimum capacity (a minimum of 0 counts as 1).
inline uint32_t usable_minimum(uint32_t minimum) { return minimum ? minimum : 1; }

// Capacity for a needed count n: the minimum below it, else the smallest
// power of two at or above n. 0 when n is beyond 2^31 (not supported).
inline uint32_t multi_capacity(uint32_t n, uint32_t minimum) {
  minimum = usable_minimum(minimum);
  if (n < minimum) return minimum;
  if (n > 0x80000000u) return 0;
  uint32_t c = 1;
  while (c < n) c <<= 1;
  return c;
}

// The minimum, doubled while below the length.
inline uint32_t copy_capacity(uint32_t length, uint32_t minimum) {
  uint64_t c = usable_minimum(minimum);
  while (c < length) c <<= 1;
  return c > 0xFFFFFFFFu ? length : uint32_t(c);
}

// realloc for `count` elements; nil when the size does not fit or the
// allocation fails (the old block is then kept).
template <class T>
T *reallocate(T *block, uint64_t count) {
  if (count == 0) count = 1;
  if (count > SIZE_MAX / sizeof(T) || count > 0xFFFFFFFFu) return nullptr;
  return static_cast<T *>(std::realloc(block, size_t(count) * sizeof(T)));
}

// The final layer's fields, by reference.
template <class T>
struct Fields {
  T *&e;
  uint32_t &length;
  uint32_t &capacity;
  uint32_t &mode;
};

// Grows for one more element (double, or the minimum from below it).
template <class T>
bool grow_single(Fields<T> f, uint32_t minimum) {
  if (f.length < f.capacity) return true;
  minimum = usable_minimum(minimum);
  uint64_t c = f.capacity < minimum ? minimum : uint64_t(f.capacity) * 2;
  if (c > 0xFFFFFFFFu) return false;
  T *block = reallocate(f.e, c);
  if (!block) return false;
  f.e = block;
  f.capacity = uint32_t(c);
  return true;
}

// Grows, only when the capacity is below n, to the multi-element capacity.
template <class T>
bool grow_multi(Fields<T> f, uint64_t n, uint32_t minimum) {
  if (f.capacity >= n) return true;
  if (n > 0xFFFFFFFFu) return false;
  uint32_t c = multi_capacity(uint32_t(n), minimum);
  if (c == 0) return false;
  T *block = reallocate(f.e, c);
  if (!block) return false;
  f.e = block;
  f.capacity = c;
  return true;
}

// A source run that may lie inside the receiver's own storage: copied aside
// when it does, so that growing the receiver cannot pull it away.
template <class T>
struct Source {
  const T *p;
  std::vector<T> aside;
  Source(const T *source, uint32_t count, const T *own, uint32_t own_capacity) : p(source) {
    if (source && own && count && source < own + own_capacity && own < source + count) {
      aside.assign(source, source + count);
      p = aside.data();
    }
  }
};

// The final-layer copy of n elements: a link becomes owned; the storage grows
// by the multi-element rule. Answers NO (and reports) when no storage was had.
template <class T>
bool final_copy(Fields<T> f, const T *source, uint32_t n, uint32_t minimum,
                const ZQ_Root *self, ZQ_Selector selector) {
  Source<T> src(source, n, f.mode == 0 ? f.e : nullptr, f.capacity);
  if (f.mode != 0) {
    f.mode = 0;
    f.e = nullptr;
    f.capacity = 0;
    f.length = 0;
    if (n > 0 && !grow_multi(f, n, minimum)) {
      report(k_fix_algorithm, selector, self, k_allocate_failed);
      return false;
    }
  } else if (f.capacity < n && !grow_multi(f, n, minimum)) {
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    return false;
  }
  if (n) std::memmove(f.e, src.p, size_t(n) * sizeof(T));
  f.length = n;
  return true;
}

// ---- Element rules ----------------------------------------------------------

template <class Traits>
bool admits(typename Traits::T value) {
  if constexpr (requires { Traits::admits(value); }) return Traits::admits(value);
  else return true;
}

// Reference keeping of the families whose elements are references; nothing
// for the others.
template <class Traits>
constexpr bool holds_references() {
  return requires(KOF_Collection *c, typename Traits::T v) { Traits::store(c, v); };
}

template <class Traits>
void store(KOF_Collection *self, typename Traits::T value) {
  if constexpr (holds_references<Traits>()) Traits::store(self, value);
}

template <class Traits>
void store_run(KOF_Collection *self, const typename Traits::T *e, uint32_t n) {
  if constexpr (holds_references<Traits>())
    for (uint32_t i = 0; i < n; ++i) Traits::store(self, e[i]);
}

template <class Traits>
void drop_run(KOF_Collection *self, const typename Traits::T *e, uint32_t n) {
  if constexpr (holds_references<Traits>())
    for (uint32_t i = 0; i < n; ++i) Traits::drop(self, e[i]);
}

template <class Traits>
void drop(KOF_Collection *self, typename Traits::T value) {
  if constexpr (holds_references<Traits>()) Traits::drop(self, value);
}

template <class Traits>
void adopt(KOF_Collection *self, KOF_Collection *source) {
  if constexpr (holds_references<Traits>()) Traits::adopt(self, source);
}

template <class Traits>
void copy_attributes(KOF_Collection *self, KOF_Collection *other) {
  if constexpr (requires { Traits::copy_attributes(self, other); }) Traits::copy_attributes(self, other);
}

// Stores into a slot; in a reference family the slot's object takes the
// other's contents instead and the slot keeps its object.
template <class Traits>
void set_element(typename Traits::T &slot, typename Traits::T value) {
  if constexpr (holds_references<Traits>()) {
    if (slot) slot->KOF_perform_selector_with_object(ZQ_SEL("KOF_copy_contents_of:"), value);
  } else {
    slot = value;
  }
}

// New slots of a reference family hold nil until the caller fills them.
template <class Traits>
void clear_new(typename Traits::T *e, uint32_t from, uint32_t to) {
  if constexpr (holds_references<Traits>())
    for (uint32_t i = from; i < to; ++i) e[i] = nullptr;
}

// Element-wise equality of two runs (== for every element type).
template <class T>
bool same_elements(const T *a, const T *b, uint32_t n) {
  if constexpr (std::is_integral_v<T> || std::is_pointer_v<T>) {
    return n == 0 || std::memcmp(a, b, size_t(n) * sizeof(T)) == 0;
  } else {
    for (uint32_t i = 0; i < n; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }
}

// ---- Reordering ---------------------------------------------------------------

// Whether every element sorts apart from every element it is not a copy of
// under the natural order: always for integers and characters; for reals
// unless a NaN (equal to everything) or a negative zero (equal to zero)
// is present. Any correct sort then gives the same result.
template <class T>
bool orders_totally(const T *e, uint32_t length) {
  if constexpr (std::is_floating_point_v<T>) {
    for (uint32_t i = 0; i < length; ++i)
      if (e[i] != e[i] || (e[i] == 0 && std::signbit(e[i]))) return false;
    return true;
  } else {
    return std::is_integral_v<T>;
  }
}

// Sorts ascending by `before`: an introsort over the element type where the
// result is the same whatever the algorithm (see orders_totally), else the
// Shell sort below, whose exchanges decide the order of equal elements.
template <class T, class Before>
void sort_ascending(T *e, uint32_t length, Before before);

// Shell sort with gaps 1, 4, 13, 40, ...; `before(a, b)` tells whether a
// sorts strictly before b. Every exchange also exchanges the index entries.
template <class T, class Before>
void shell_sort(T *e, uint32_t length, uint32_t *index, Before before) {
  if (length < 2) return;
  uint64_t h = 1;
  while (3 * h < length) h = 3 * h + 1;
  for (; h >= 1; h /= 3) {
    if (h >= length) continue;
    for (uint32_t i = uint32_t(h); i < length; ++i) {
      for (uint32_t j = i; j >= h && before(e[j], e[j - h]); j -= uint32_t(h)) {
        T t = e[j];
        e[j] = e[j - h];
        e[j - h] = t;
        if (index) {
          uint32_t k = index[j];
          index[j] = index[j - h];
          index[j - h] = k;
        }
      }
    }
  }
}

template <class T, class Before>
void sort_ascending(T *e, uint32_t length, Before before) {
  if (length < 2) return;
  if (orders_totally(e, length)) {
    std::sort(e, e + length, before);
    return;
  }
  shell_sort(e, length, nullptr, before);
}

template <class T>
void reverse(T *e, uint32_t length) {
  for (uint32_t i = 0; i < length / 2; ++i) {
    T t = e[i];
    e[i] = e[length - 1 - i];
    e[length - 1 - i] = t;
  }
}

template <class T>
void move_element(T *e, uint32_t from, uint32_t to) {
  if (from == to) return;
  T taken = e[from];
  if (from < to) std::memmove(e + from, e + from + 1, size_t(to - from) * sizeof(T));
  else std::memmove(e + to + 1, e + to, size_t(from - to) * sizeof(T));
  e[to] = taken;
}

template <class T>
void transpose(T *e, uint32_t length, uint32_t rows, uint32_t columns) {
  if (rows < 2 || columns < 2 || uint64_t(rows) * columns != length) return;
  std::vector<T> old(e, e + length);
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < columns; ++c) e[size_t(c) * rows + r] = old[size_t(r) * columns + c];
}

// new[k] := old[index[k]] (reorder) or new[index[k]] := old[k] (scatter) for
// k below both lengths; entries that are not positions of the collection are
// skipped.
template <class T>
void reorder(T *e, uint32_t length, const KOF_Unsigned_Array_Implementation *indices, bool scatter) {
  if (!indices || !indices->elements) return;
  uint32_t n = length < indices->length ? length : indices->length;
  if (n == 0) return;
  std::vector<T> old(e, e + length);
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t i = indices->elements[k];
    if (i >= length) continue;
    if (scatter) e[i] = old[k];
    else e[k] = old[i];
  }
}

// ---- Searching ----------------------------------------------------------------

template <class T>
uint32_t index_of_run(const T *e, uint32_t length, const T *run, uint32_t n) {
  if (n == 0 || n > length || !run) return KOF_NOT_FOUND;
  for (uint32_t p = 0; p + n <= length; ++p)
    if (same_elements(e + p, run, n)) return p;
  return KOF_NOT_FOUND;
}

// Binary search of a sorted collection. `compare(value, element)` gives 1, 2
// or 3. A search with a caller's function reports a result of 0 on a
// one-element collection.
template <class T, class Compare>
uint32_t binary_search(const T *e, uint32_t length, T value, Compare compare, bool nearest,
                       bool with_function, const ZQ_Root *self, ZQ_Selector selector) {
  if (length == 0) return KOF_NOT_FOUND;
  if (length == 1) {
    if (!with_function) {
      if (nearest) return 0;
      return compare(&value, &e[0]) == 1 ? 0 : KOF_NOT_FOUND;
    }
    int32_t r = compare(&value, &e[0]);
    if (r == 0)
      report(k_fix_algorithm, selector, self, "Warning: Ordered find stopped on unknown comparison.");
    if (nearest) return 0;
    return r == 1 ? 0 : KOF_NOT_FOUND;
  }
  bool stopped = false;
  const uint32_t p = KOF_ordered_probe(e, length, [&](const T *element) { return int32_t(compare(&value, element)); },
                                       stopped);
  return stopped || nearest ? p : KOF_NOT_FOUND;
}

// Where a value stands in a collection sorted by `compare(value, element)`
// (1 equal, 2 before, 3 after): `found` with `at` the index of an equal
// element, `insert` with `at` the index it would be inserted at, or
// `unknown` when the element of a one-element collection compares as 0.
enum class Ordered_Place { unknown, found, insert };

template <class T, class Compare>
Ordered_Place ordered_place(const T *e, uint32_t length, T value, Compare compare, uint32_t &at) {
  at = 0;
  if (length == 1) {
    int32_t r = compare(&value, &e[0]);
    if (r == 0) return Ordered_Place::unknown;
    if (r == 1) return Ordered_Place::found;
    at = r == 3 ? 1 : 0;
  } else if (length > 1) {
    uint32_t lo = 0, hi = length - 1, p = length / 2;
    for (;;) {
      int32_t r = compare(&value, &e[p]);
      if (r == 3) {
        if (p == hi) { at = p + 1; break; }
        lo = p + 1;
      } else if (r == 2) {
        if (p == lo) { at = p; break; }
        hi = p - 1;
      } else {
        at = p;
        return Ordered_Place::found;
      }
      p = lo + (hi - lo + 1) / 2;
    }
  }
  return Ordered_Place::insert;
}

// ---- Replacing occurrences ----------------------------------------------------

// Answers the number of matches; NO in *ok when storage could not be had.
template <class T>
uint32_t replace_occurrences(Fields<T> f, const T *pattern_in, uint32_t n, const T *replacement_in,
                             uint32_t r, uint32_t minimum, const ZQ_Root *self, ZQ_Selector selector) {
  if (n == 0 || n > f.length) return 0;
  std::vector<T> pattern(pattern_in, pattern_in + n);
  std::vector<T> replacement(replacement_in ? replacement_in : pattern_in,
                             (replacement_in ? replacement_in : pattern_in) + r);
  auto match_at = [&](uint32_t p) {
    return same_elements(f.e + p, pattern.data(), n);
  };
  uint32_t matches = 0;
  if (r == n) {
    for (uint32_t p = 0; p + n <= f.length;) {
      if (match_at(p)) {
        std::memcpy(f.e + p, replacement.data(), size_t(r) * sizeof(T));
        ++matches;
        p += n;
      } else {
        ++p;
      }
    }
    return matches;
  }
  if (r < n) {
    uint32_t out = 0, p = 0;
    while (p < f.length) {
      if (p + n <= f.length && match_at(p)) {
        if (r) std::memmove(f.e + out, replacement.data(), size_t(r) * sizeof(T));
        out += r;
        p += n;
        ++matches;
      } else {
        f.e[out++] = f.e[p++];
      }
    }
    f.length = out;
    return matches;
  }
  for (uint32_t p = 0; p + n <= f.length;) {
    if (match_at(p)) {
      ++matches;
      p += n;
    } else {
      ++p;
    }
  }
  if (matches == 0) return 0;
  uint64_t new_length = f.length + uint64_t(r - n) * matches;
  uint32_t c = new_length > 0xFFFFFFFFu ? 0 : multi_capacity(uint32_t(new_length), minimum);
  T *block = c ? reallocate<T>(nullptr, c) : nullptr;
  if (!block) {
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    return 0;
  }
  uint32_t out = 0;
  for (uint32_t p = 0; p < f.length;) {
    if (p + n <= f.length && match_at(p)) {
      std::memcpy(block + out, replacement.data(), size_t(r) * sizeof(T));
      out += r;
      p += n;
    } else {
      block[out++] = f.e[p++];
    }
  }
  if (f.mode == 0) std::free(f.e);
  f.e = block;
  f.capacity = c;
  f.length = out;
  return matches;
}

// ---- Contents ----

// The text contents "{a, b, c}" of count > 0 elements, written in place
// after asking the string for `width` characters per element (the widest
// element text and its separator) and `extra` more; `write(buffer, element)`
// writes one element and answers the end. Nothing is written when no room
// was had.
template <class T, class Write>
void write_number_text(KOF_String *text, const T *e, uint32_t count, uint32_t width, Write write,
                       uint32_t extra = 0) {
  uint64_t room = uint64_t(width) * count + extra;
  if (room > 0xFFFFFFFFu - uint64_t(text->length)) return;
  text->KOF_ensure_capacity_for_more(uint32_t(room));
  if (text->KOF_is_link() || uint64_t(text->capacity) < uint64_t(text->length) + room) return;
  char *out = text->characters + text->length;
  *out++ = '{';
  for (uint32_t i = 0; i < count; ++i) {
    if (i) {
      *out++ = ',';
      *out++ = ' ';
    }
    out = write(out, e[i]);
  }
  *out++ = '}';
  text->length = uint32_t(out - text->characters);
}

// A run of elements in a block of the allocator the families' storage
// comes from, so that a family can take it over as its storage (`release`)
// instead of copying it. Grows as a vector does; no element type with a
// destructor.
template <class T>
class Element_Block {
 public:
  using value_type = T;
  Element_Block() = default;
  Element_Block(const Element_Block &) = delete;
  Element_Block &operator=(const Element_Block &) = delete;
  ~Element_Block() { std::free(elements_); }
  bool reserve(uint64_t count) {
    if (count <= capacity_) return true;
    T *block = reallocate(elements_, count);
    if (!block) return false;
    elements_ = block;
    capacity_ = uint32_t(count);
    return true;
  }
  void push_back(T value) {
    if (length_ == capacity_ && !reserve(capacity_ < 8 ? 16 : uint64_t(capacity_) * 2)) {
      failed_ = true;
      return;
    }
    elements_[length_++] = value;
  }
  void clear() { length_ = 0; }
  void swap(Element_Block &other) {
    std::swap(elements_, other.elements_);
    std::swap(length_, other.length_);
    std::swap(capacity_, other.capacity_);
    std::swap(failed_, other.failed_);
  }
  T *data() const { return elements_; }
  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  uint32_t capacity() const { return capacity_; }
  // Whether an element could not be stored (no memory).
  bool failed() const { return failed_; }
  // Hands the block over (the caller frees it); the run is empty after.
  T *release() {
    T *block = elements_;
    elements_ = nullptr;
    length_ = capacity_ = 0;
    return block;
  }

 private:
  T *elements_ = nullptr;
  uint32_t length_ = 0, capacity_ = 0;
  bool failed_ = false;
};

// Room for `count` elements; false when it cannot be had.
template <class T>
bool reserve_elements(std::vector<T> *v, uint64_t count) {
  if (count > v->max_size()) return false;
  v->reserve(size_t(count));
  return true;
}
template <class T>
bool reserve_elements(Element_Block<T> *b, uint64_t count) {
  return count <= 0xFFFFFFFFu && b->reserve(count);
}

// How many of the `n` characters at `p` are `c`: sixteen at a time where
// SSE2 is there, else eight.
inline uint64_t count_character(const char *p, size_t n, char c) {
  uint64_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi8(c);
  while (n - i >= 16) {
    // Up to 255 steps into byte counters (each step subtracts -1 or 0),
    // then summed into the count.
    __m128i counters = _mm_setzero_si128();
    for (size_t steps = 0; steps < 255 && n - i >= 16; ++steps, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, pattern));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    count += uint64_t(_mm_cvtsi128_si64(sums)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#else
  const uint64_t ones = 0x0101010101010101ull, low = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t pattern = ones * uint8_t(c);
  for (; n - i >= 8; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    word ^= pattern;  // a zero byte where the character is c
    // The high bit of each zero byte, exactly (no borrows), summed.
    const uint64_t zero = ~((((word & low) + low) | word) | low);
    count += ((zero >> 7) * ones) >> 56;
  }
#endif
  for (; i < n; ++i) count += p[i] == c;
  return count;
}

// Where the next `c` lies in [p, end), or `end`, eight characters at a time.
inline const char *find_character(const char *p, const char *end, char c) {
  const uint64_t ones = 0x0101010101010101ull, low = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t pattern = ones * uint8_t(c);
  for (; end - p >= 8; p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    word ^= pattern;
    const uint64_t zero = ~((((word & low) + low) | word) | low);
    if (zero) {
      if constexpr (std::endian::native == std::endian::little) return p + __builtin_ctzll(zero) / 8;
      else return p + __builtin_clzll(zero) / 8;
    }
  }
  while (p < end && *p != c) ++p;
  return p;
}

// A run reader that takes nothing: every element goes to the element reader.
struct No_Run_Reader {
  template <class T>
  uint32_t operator()(const char *, uint32_t, T *) const {
    return 0;
  }
};

// Reads back what write_number_text writes: "{", the elements separated by
// ",", "}" (white space around each element and the whole allowed). Each
// element's text must be read whole by `read(characters, length, &value)`.
// The elements are counted first, so no count is taken on trust; false
// (nothing stored) for any other text.
//
// `run(characters, left, &value)`, when given, reads a number at the front
// of the rest of the text (answering the characters it read, or 0 to leave
// the element to `read`), so that the common element is read where it
// stands in one pass: its reading counts only when white space and then a
// comma or the end follow it, where the element is exactly the text it
// read; any other element is cut at its comma and given to `read`. `run`
// must read the value `read` reads from the same text.
template <class Out, class Read, class Run = No_Run_Reader>
bool read_number_text(const char *t, uint32_t n, Out *out, Read read, Run run = Run()) {
  using T = typename Out::value_type;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  uint32_t start = 0, end = n;
  while (start < end && space(t[start])) ++start;
  while (end > start && space(t[end - 1])) --end;
  if (end - start < 2 || t[start] != '{' || t[end - 1] != '}') return false;
  ++start;
  --end;
  uint32_t inner = start;
  while (inner < end && space(t[inner])) ++inner;
  if (inner == end) {
    out->clear();
    return true;
  }
  const uint64_t count = 1 + count_character(t + start, end - start, ',');
  Out values;
  if (!reserve_elements(&values, count)) return false;
  const char *p = t + start;
  const char *const stop = t + end;
  for (uint64_t i = 0; i < count; ++i) {
    while (p < stop && space(*p)) ++p;
    T value{};
    if constexpr (!std::is_same_v<Run, No_Run_Reader>) {
      if (uint32_t used = run(p, uint32_t(stop - p), &value)) {
        const char *q = p + used;
        while (q < stop && space(*q)) ++q;
        if (q == stop || *q == ',') {
          values.push_back(value);
          p = q + 1;
          continue;
        }
      }
    }
    const char *to = find_character(p, stop, ',');
    const char *b = to;
    while (b > p && space(b[-1])) --b;
    if (p == b || !read(p, uint32_t(b - p), &value)) return false;
    values.push_back(value);
    p = to + 1;
  }
  out->swap(values);
  return true;
}

// Whether a family reads its text contents back (its traits give
// read_text), and the reading through them (false for the others).
template <class Traits>
constexpr bool reads_text() {
  return requires(const char *c, uint32_t n, std::vector<typename Traits::T> *v) {
    Traits::read_text(c, n, v);
  };
}
template <class Traits>
bool read_text(const char *t, uint32_t n, std::vector<typename Traits::T> *out) {
  if constexpr (reads_text<Traits>())
    return Traits::read_text(t, n, out);
  else
    return false;
}
// Whether a family reads its text contents into a block it can take over
// as its storage (its traits give read_text_block).
template <class Traits>
constexpr bool reads_text_block() {
  return requires(const char *c, uint32_t n, Element_Block<typename Traits::T> *b) {
    Traits::read_text_block(c, n, b);
  };
}
template <class Traits>
bool read_text_block(const char *t, uint32_t n, Element_Block<typename Traits::T> *out) {
  if constexpr (reads_text_block<Traits>())
    return Traits::read_text_block(t, n, out);
  else
    return false;
}

// An unsigned element of at most `maximum` read whole in `base`.
template <class T>
bool read_unsigned_element(const char *t, uint32_t n, T *value, int32_t base, uint64_t maximum) {
  if (t[0] == '-' || t[0] == '+') return false;
  uint64_t v = 0;
  if (KOF_unsigned_long_from_text_base(t, n, &v, base) != n || v > maximum) return false;
  *value = T(v);
  return true;
}

// Appends a count and the raw elements to a byte buffer string.
template <class T>
void write_binary(const T *e, uint32_t length, KOF_String *bytes, const ZQ_Root *self) {
  if (!bytes) return;
  if (length == 0) {
    static const char k_zero[4] = {0, 0, 0, 0};
    bytes->KOF_append_characters_length(k_zero, 4);
    return;
  }
  uint64_t total = uint64_t(length) * sizeof(T) + 4;
  uint32_t start = bytes->length;
  if (total > 0xFFFFFFFFu - start) {
    report(k_fix_algorithm, ZQ_SEL("KOF_write_binary_contents_to:"), self,
           "Binary contents longer than a string can hold, nothing written.");
    return;
  }
  bytes->KOF_increase_length_by(uint32_t(total));
  if (bytes->length != start + total) return;  // refused (a link) or no storage
  uint32_t count = length;
  std::memcpy(bytes->characters + start, &count, 4);
  std::memcpy(bytes->characters + start + 4, e, size_t(length) * sizeof(T));
}

// Reads a count and the elements from the start of `bytes` into the final
// fields; the count is checked against the bytes given.
template <class T, class Traits>
uint32_t decode_binary(Fields<T> f, KOF_String *bytes, uint8_t swap, uint32_t minimum,
                       const ZQ_Root *self, ZQ_Selector selector) {
  if (f.mode > KOF_STORAGE_LAST_OWNED_MODE) {
    report(k_fix_algorithm, selector, self,
           "Cannot decode binary contents through link, no decode performed.");
    return 0;
  }
  if (!bytes || bytes->length < 4 || !bytes->characters) {
    report(k_fix_algorithm, selector, self, k_count_beyond_data);
    return 0;
  }
  uint32_t count;
  std::memcpy(&count, bytes->characters, 4);
  if (swap) count = KOF_swap_bytes_32(count);
  if (count == 0) {
    // Emptied as by a removal: a reference family lets its references go.
    if constexpr (holds_references<Traits>())
      drop_run<Traits>(const_cast<KOF_Collection *>(static_cast<const KOF_Collection *>(self)), f.e,
                       f.length);
    f.length = 0;
    return 4;
  }
  if constexpr (holds_references<Traits>()) {
    // References cannot be read back from bytes: only the empty record is.
    KOF_console_printf("decode binary ontents from string not done for id type.\n");
    return 4;
  }
  uint64_t size = uint64_t(count) * sizeof(T);
  if (size > bytes->length - 4u) {
    report(k_fix_algorithm, selector, self, k_count_beyond_data);
    return 0;
  }
  // The source is re-read after growing: the buffer may be the receiver.
  const bool self_source = static_cast<const void *>(bytes) == static_cast<const void *>(self);
  std::vector<char> aside;
  if (self_source) aside.assign(bytes->characters + 4, bytes->characters + 4 + size);
  if (!grow_multi(f, count, minimum)) {
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    return 0;
  }
  std::memcpy(f.e, self_source ? aside.data() : bytes->characters + 4, size_t(size));
  if (swap && sizeof(T) > 1)
    for (uint32_t i = 0; i < count; ++i) f.e[i] = Traits::swap(f.e[i]);
  f.length = count;
  return uint32_t(size) + 4;
}

}  // namespace zq_collection
