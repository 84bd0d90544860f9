// The pooled lists' algorithms and definition macros. Include from a family's
// .cpp file only. A family provides a traits struct:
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
// and expands KOF_POOLED_LIST_DEFINE_BASE, _IMPLEMENTATION, _FINAL (and
// _ORDER for ordered families) plus ZQ_DEFINE_CLASS for the three classes.
#pragma once

#include "foundation/collections/kof_collection_template.h"
#include "foundation/collections/kof_pooled_list_family.h"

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
  // The shared growth works on the list's own fields, so after a success the slot pointer and the
  // capacity are the new ones, while length is left for the caller to raise. n has 64 bits because
  // callers pass length plus a count: 4294967295 + 1 arrives here as 4294967296 and not as a
  // wrapped 0 that would seem to fit. A false answer has been reported already, so callers just
  // return, with their contents as they were.
  if (zq_collection::grow_multi<E *>({e, length, capacity, mode}, n, minimum)) return true;
  report(k_fix_algorithm, selector, self, k_reallocate_failed);
  return false;
}

// Makes room for one slot more than length, by the growth rule for single elements, and reports
// when the room is not had. It takes no target because the target is implied by length. Appending
// one element and inserting one element go through here; operations that add a run use grow_multi
// with the full total, so that the block grows once and not once per element.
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
  // Slots below pooled already hold spares, which are kept for reuse, so only the gap is filled:
  // pooled 5 and n 8 makes elements for slots 5, 6 and 7, and n 4 makes none. The counter is the
  // list's own field and rises with each new element, ending at the larger of the two numbers. The
  // block must already have room for n slots, which is why callers grow first. The new elements
  // come without storage, since most callers copy contents into them next.
  for (; pooled < n; ++pooled) e[pooled] = Traits::make_unallocated();
}

// A run of element references that may lie in the receiver's slot block:
// kept aside so that growing the block cannot pull it away.
template <class E>
struct Values {
  // What callers read from: the run as it was passed in, or the copy in aside. Because p may point
  // into this object's own vector, a Values must stay where it was made; a copy of it would still
  // point into the vector of the first one.
  E *const *p;
  // Holds references, not contents. That is enough, because growing moves the slots but leaves the
  // element objects at their addresses.
  std::vector<E *> aside;
  Values(E *const *values, uint32_t count, E **own, uint32_t own_capacity) : p(values) {
    // Two half-open runs overlap when each begins before the other ends. With a block of 8 slots,
    // a run of 3 that begins at slot 2 overlaps and is set aside, while a run that begins just
    // past slot 7 does not. The test uses the capacity and not the length, since the whole block
    // may be moved. A null block or an empty run needs no copy and leaves p as passed.
    if (values && own && count && values < own + own_capacity && own < values + count) {
      aside.assign(values, values + count);
      p = aside.data();
    }
  }
};

// Whether the first `length` entries of the index array are a permutation
// of 0 .. length - 1: only then does every element end in exactly one slot.
inline bool is_permutation(const KOF_Unsigned_Array_Implementation *indices, uint32_t length) {
  // Only the first length entries matter, so a longer index array is accepted and its tail
  // ignored, while a shorter one is refused before any entry is read.
  if (!indices || !indices->elements || indices->length < length) return false;
  std::vector<bool> seen(length, false);
  for (uint32_t k = 0; k < length; ++k) {
    uint32_t i = indices->elements[k];
    // The range test comes first, because seen has only length entries and a larger i would read
    // past them. With length 3, the entries 2, 0, 1 pass; 0, 0, 2 fail at the second entry and 0,
    // 1, 3 at the third. A repeat let through would put one element in two slots, to be released
    // twice, and drop another from the list.
    if (i >= length || seen[i]) return false;
    seen[i] = true;
  }
  // As many entries as positions, none out of range and none repeated, leave no position out, so
  // missing positions need no second pass.
  return true;
}

// Walks the element records after a list count: answers the bytes they
// take, or 0 when a record does not fit the bytes that remain.
inline uint64_t measure_records(const char *bytes, uint64_t available, uint32_t count,
                                uint8_t swap, uint32_t cell_size) {
  // Each record is a 4-byte cell count followed by that many cells. With cells of 4 bytes, a
  // record for 3 cells takes 4 + 12 = 16 bytes. Nothing is decoded here, so the caller can refuse
  // the whole input before it changes the list. Throughout the walk at stays at or below
  // available, which keeps the unsigned subtractions below from wrapping.
  uint64_t at = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // A record takes at least 4 bytes, so this test also bounds the loop when the count is far too
    // large: with 12 bytes available, a count of a million ends here in the fourth round at the
    // latest.
    if (available - at < 4) return 0;
    uint32_t n;
    // Copied out byte by byte, since a record can begin at any offset and a direct 32-bit read
    // could be misaligned.
    std::memcpy(&n, bytes + at, 4);
    if (swap) n = KOF_swap_bytes_32(n);
    // Widened before the multiplication: 0x40000000 cells of 4 bytes are 4294967296 bytes, which
    // would wrap to 0 in 32 bits and pass the next test.
    uint64_t size = uint64_t(n) * cell_size;
    // Compared by subtraction, so that no sum can overflow. The earlier test guarantees that the 4
    // bytes taken off here are there. A record that ends exactly at the last byte is accepted.
    if (size > available - at - 4) return 0;
    at += 4 + size;
  }
  // For a count of 0 this is 0 as well, the same answer as for a record that does not fit. The
  // caller must therefore deal with an empty list before it calls; from one record on, a good
  // answer is at least 4.
  return at;
}

}  // namespace zq_pooled

// Builds the selector that a report names from the family word: with W as string_list and the rest
// "_append_element:", the adjacent literals join to "KOF_string_list_append_element:". The word is
// turned into text here, one macro level below the defining macros, so it is the family's own word
// that appears and not the letter W. Selectors that are the same for all families are written out
// with ZQ_SEL instead.
#define KOF_POOLED_SEL(W, rest) ZQ_SEL("KOF_" #W rest)

// ---- Family base --------------------------------------------------------------
#define KOF_POOLED_LIST_DEFINE_BASE(Base, E, W)                                    \
  Base *Base::KOF_init() {                                                          \
    KOF_Collection::KOF_init();                                                     \
    return this;                                                                    \
  }                                                                                 \
  E *Base::KOF_##W##_element_at_index(uint32_t) {                                   \
    zq_pooled::report(zq_pooled::k_need_to_overload,                                \
                      KOF_POOLED_SEL(W, "_element_at_index:"), this,                \
                      "KOF_<T>_element_at_index: needs subclassing");               \
    return nullptr;                                                                 \
  }                                                                                 \
  void Base::KOF_print_to(KOF_Stream *stream) {                                     \
    if (stream) stream->KOF_print_delimited_list(this);                             \
  }                                                                                 \
  void Base::KOF_print_on(KOF_Stream *stream) {                                     \
    if (stream) stream->KOF_print_delimited_list(this);                             \
  }                                                                                 \
  void Base::KOF_print_on_string_stream(KOF_Stream *stream) {                       \
    if (stream) stream->KOF_print_delimited_list(this);                             \
  }                                                                                 \
  void Base::KOF_receive_from(KOF_Stream *stream) {                                 \
    if (stream) stream->KOF_receive_delimited_list(this);                           \
  }                                                                                 \
  void Base::KOF_receive_from_string_stream(KOF_Stream *stream) {                   \
    if (stream) stream->KOF_receive_delimited_list(this);                           \
  }                                                                                 \
  void Base::KOF_copy_attributes_from(KOF_Collection *) {}

// ---- Implementation layer -----------------------------------------------------
#define KOF_POOLED_LIST_DEFINE_IMPLEMENTATION(Impl, E, W, Traits)                  \
  namespace {                                                                       \
  uint32_t zq_minimum_##Impl = 16;                                                  \
  }                                                                                 \
  uint32_t Impl::get_KOF_minimum_capacity() { return zq_minimum_##Impl; }           \
  void Impl::set_KOF_minimum_capacity(uint32_t value) {                             \
    zq_minimum_##Impl = zq_collection::usable_minimum(value);                       \
  }                                                                                 \
  void Impl::zq_release_pool() {                                                    \
    if (storage_mode == 0) {                                                        \
      for (uint32_t i = 0; i < pooled_count; ++i) elements[i]->KOF_release();       \
      std::free(elements);                                                          \
    }                                                                               \
    elements = nullptr;                                                             \
    length = pooled_count = 0;                                                      \
  }                                                                                 \
  Impl::~Impl() { zq_release_pool(); }                                              \
  Impl *Impl::KOF_init() { return Impl::KOF_init_with_length(zq_minimum_##Impl); }  \
  Impl *Impl::KOF_init_with_capacity(uint32_t count) {                              \
    zq_release_pool(); /* a second initialisation */                                \
    zq_family_base::KOF_init();                                                     \
    elements = count ? zq_collection::reallocate<E *>(nullptr, count) : nullptr;    \
    if (count && !elements)                                                         \
      zq_pooled::report(zq_pooled::k_fix_algorithm, ZQ_SEL("KOF_init_with_capacity:"), this, \
                        zq_pooled::k_reallocate_failed);                            \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_init_with_length(uint32_t count) {                                \
    Impl::KOF_init_with_capacity(count);                                            \
    if (!elements) return this;                                                     \
    for (uint32_t i = 0; i < count; ++i) elements[i] = Traits::make();              \
    pooled_count = length = count;                                                  \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_link_to_count(E **slots, uint32_t count) {             \
    zq_release_pool();                                                              \
    zq_family_base::KOF_init();                                                     \
    storage_mode = KOF_STORAGE_LINK;                                                \
    elements = slots;                                                               \
    length = pooled_count = count;                                                  \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_link_to_range(Impl *other, uint64_t range) {           \
    return Impl::KOF_##W##_init_link_to_count(other->elements + KOF_range_start(range), \
                                              zq_collection::range_count(range));   \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_with_elements_count(E *const *values, uint32_t count) { \
    Impl::KOF_init_with_capacity(0);                                                \
    zq_replace_storage(values, count, count);                                       \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_with_copy_of(Impl *other) {                            \
    Impl::KOF_init_with_capacity(0);                                                \
    zq_replace_storage(other->elements, other->length, other->get_KOF_copy_capacity()); \
    return this;                                                                    \
  }                                                                                 \
  uint32_t Impl::get_KOF_copy_capacity() const { return length; }                   \
  void Impl::KOF_truncate_to_length(uint32_t new_length) {                          \
    for (uint32_t i = new_length; i < length; ++i) elements[i]->KOF_remove_all_elements(); \
    length = new_length;                                                            \
  }                                                                                 \
  void Impl::KOF_remove_last_elements(uint32_t count) {                            \
    Impl::KOF_truncate_to_length(count < length ? length - count : 0);              \
  }                                                                                 \
  void Impl::KOF_remove_last_element() {                                            \
    if (length) Impl::KOF_truncate_to_length(length - 1);                           \
  }                                                                                 \
  void Impl::KOF_remove_all_elements() { Impl::KOF_truncate_to_length(0); }         \
  Impl *Impl::KOF_##W##_set_link_to_count(E **slots, uint32_t count) {              \
    elements = slots;                                                               \
    length = count;                                                                 \
    return this;                                                                    \
  }                                                                                 \
  void Impl::KOF_##W##_set_link_to_range(Impl *other, uint64_t range) {             \
    elements = other->elements + KOF_range_start(range);                            \
    length = zq_collection::range_count(range);                                     \
  }                                                                                 \
  bool Impl::zq_replace_storage(E *const *values, uint32_t count, uint32_t new_capacity) { \
    if (new_capacity < count) new_capacity = count;                                 \
    E **block = zq_collection::reallocate<E *>(nullptr, new_capacity);             \
    if (!block) {                                                                   \
      zq_pooled::report(zq_pooled::k_fix_algorithm,                                 \
                        KOF_POOLED_SEL(W, "_replace_storage_with_elements:count:capacity:"), \
                        this, zq_pooled::k_reallocate_failed);                      \
      return false;                                                                 \
    }                                                                               \
    /* The values may be this list's own elements: copied before the release. */   \
    for (uint32_t i = 0; i < count; ++i) {                                          \
      block[i] = Traits::make_unallocated();                                        \
      Traits::copy(block[i], values[i]);                                            \
    }                                                                               \
    zq_release_pool();                                                              \
    storage_mode = 0;                                                               \
    elements = block;                                                               \
    length = pooled_count = count;                                                  \
    return true;                                                                    \
  }                                                                                 \
  void Impl::KOF_##W##_replace_storage_with_elements_count_capacity(                \
      E *const *values, uint32_t count, uint32_t new_capacity) {                    \
    zq_replace_storage(values, count, new_capacity);                                \
  }                                                                                 \
  void Impl::KOF_##W##_copy_from_capacity(Impl *other, uint32_t new_capacity) {     \
    if (other) KOF_##W##_replace_storage_with_elements_count_capacity(other->elements, other->length, new_capacity); \
  }                                                                                 \
  void Impl::KOF_##W##_copy_from(Impl *other) {                                     \
    if (other) KOF_##W##_copy_from_capacity(other, other->get_KOF_copy_capacity()); \
  }                                                                                 \
  void Impl::KOF_copy_contents_of(KOF_Collection *other) {                          \
    if (auto *o = dynamic_cast<Impl *>(other)) KOF_##W##_copy_from(o);              \
  }                                                                                 \
  void Impl::KOF_copy_attributes_from(KOF_Collection *) {                           \
    zq_pooled::report(zq_pooled::k_need_to_implement, ZQ_SEL("KOF_copy_attributes_from:"), \
                      this, "Need to implement");                                   \
  }                                                                                 \
  void Impl::KOF_##W##_copy_attributes_from_capacity(Impl *, uint32_t) {            \
    zq_pooled::report(zq_pooled::k_need_to_implement,                               \
                      KOF_POOLED_SEL(W, "_copy_attributes_from:capacity:"), this,   \
                      "Need to implement");                                         \
  }                                                                                 \
  void Impl::KOF_reserved_collection_operation(ZQ_Root *) {                         \
    zq_pooled::report(zq_pooled::k_need_to_implement,                               \
                      ZQ_SEL("KOF_reserved_collection_operation:"), this, "Need to implement"); \
  }                                                                                 \
  void Impl::KOF_##W##_set_element_at_index_to(uint32_t index, E *value) {          \
    Traits::copy(elements[index], value);                                           \
  }                                                                                 \
  void Impl::KOF_##W##_replace_element_at_index_with(uint32_t index, E *value) {    \
    Traits::copy(elements[index], value);                                           \
  }                                                                                 \
  void Impl::KOF_object_array_replace_element_at_index_with(uint32_t index, E *value) { \
    Traits::copy(elements[index], value);                                           \
  }                                                                                 \
  void Impl::KOF_##W##_set_element_from_end_to(uint32_t index, E *value) {          \
    Traits::copy(elements[length - 1 - index], value);                              \
  }                                                                                 \
  void Impl::KOF_##W##_replace_range_with_element(uint64_t range, E *value) {       \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start)                                                                \
      return zq_pooled::report(zq_pooled::k_fix_algorithm,                          \
                               KOF_POOLED_SEL(W, "_replace_range:with_element:"), this, \
                               zq_pooled::k_end_before_start);                      \
    if (end >= length) return;                                                      \
    Traits::copy(elements[start], value);                                           \
    /* The rest of the range moves behind the new length as spares. */             \
    std::rotate(elements + start + 1, elements + end + 1, elements + length);       \
    length -= end - start;                                                          \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_replace_element_with_element(E *, E *) {                 \
    zq_pooled::report(zq_pooled::k_need_to_implement,                               \
                      KOF_POOLED_SEL(W, "_replace_element:with_element:"), this,    \
                      "NOT IMPLEMENTED");                                           \
    return 0;                                                                       \
  }                                                                                 \
  void Impl::KOF_##W##_fill_with(E *value) {                                        \
    for (uint32_t i = 0; i < length; ++i) Traits::copy(elements[i], value);         \
  }                                                                                 \
  void Impl::KOF_##W##_fill_range_with(uint64_t range, E *value) {                  \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    for (uint64_t i = start; i <= end; ++i) Traits::copy(elements[i], value);       \
  }                                                                                 \
  void Impl::KOF_remove_element_at_index(uint32_t index) {                          \
    if (index >= length) return;                                                    \
    std::rotate(elements + index, elements + index + 1, elements + length);         \
    length -= 1;                                                                    \
  }                                                                                 \
  void Impl::KOF_remove_range(uint64_t range) {                                     \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start)                                                                \
      return zq_pooled::report(zq_pooled::k_fix_algorithm, ZQ_SEL("KOF_remove_range:"), \
                               this, zq_pooled::k_end_before_start);                \
    if (end >= length) return;                                                      \
    std::rotate(elements + start, elements + end + 1, elements + length);           \
    length -= end - start + 1;                                                      \
  }                                                                                 \
  void Impl::KOF_##W##_remove_occurrences_of(E *value) {                            \
    if (!value) return;                                                             \
    /* Decided before anything moves: the value may be an element. */              \
    std::vector<bool> keep(length);                                                 \
    for (uint32_t i = 0; i < length; ++i) keep[i] = !Traits::equals(elements[i], value); \
    std::vector<E *> kept, removed;                                                 \
    for (uint32_t i = 0; i < length; ++i) (keep[i] ? kept : removed).push_back(elements[i]); \
    std::copy(kept.begin(), kept.end(), elements);                                  \
    std::copy(removed.begin(), removed.end(), elements + kept.size());              \
    length = uint32_t(kept.size());                                                 \
  }                                                                                 \
  void Impl::KOF_swap_elements_at_and(uint32_t i, uint32_t j) {                     \
    if (i >= length || j >= length) return;                                         \
    std::swap(elements[i], elements[j]);                                            \
  }                                                                                 \
  void Impl::KOF_move_element_from_to(uint32_t from, uint32_t to) {                 \
    if (from >= length || to >= length) return;                                     \
    zq_collection::move_element(elements, from, to);                                \
  }                                                                                 \
  void Impl::KOF_reverse() { zq_collection::reverse(elements, length); }            \
  void Impl::KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) {          \
    zq_collection::transpose(elements, length, rows, columns);                      \
  }                                                                                 \
  void Impl::KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) { \
    if (!zq_pooled::is_permutation(indices, length))                                \
      return zq_pooled::report(zq_pooled::k_fix_algorithm,                          \
                               ZQ_SEL("KOF_reorder_by_index_array:"), this,         \
                               "Index array is not a permutation of the positions, no reorder made."); \
    zq_collection::reorder(elements, length, indices, false);                       \
  }                                                                                 \
  void Impl::KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) { \
    if (!zq_pooled::is_permutation(indices, length))                                \
      return zq_pooled::report(zq_pooled::k_fix_algorithm,                          \
                               ZQ_SEL("KOF_scatter_by_index_array:"), this,         \
                               "Index array is not a permutation of the positions, no scatter made."); \
    zq_collection::reorder(elements, length, indices, true);                        \
  }                                                                                 \
  void Impl::KOF_##W##_sort_with_function(KOF_Compare_Function<E *> function) {     \
    zq_collection::shell_sort(elements, length, nullptr,                            \
                              [function](E *a, E *b) { return function(&a, &b) == 2; }); \
  }                                                                                 \
  void Impl::KOF_##W##_sort_with_index_array_function(                              \
      KOF_Unsigned_Array_Implementation *indices, KOF_Compare_Function<E *> function) { \
    if (!indices || indices->length < length) return;                               \
    zq_collection::shell_sort(elements, length, indices->elements,                  \
                              [function](E *a, E *b) { return function(&a, &b) == 2; }); \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_index_of_element(E *value) const {                       \
    if (!value) return KOF_NOT_FOUND;                                               \
    for (uint32_t i = 0; i < length; ++i)                                           \
      if (Traits::equals(elements[i], value)) return i;                             \
    return KOF_NOT_FOUND;                                                           \
  }                                                                                 \
  uint32_t Impl::KOF_object_array_index_of_element(E *value) const {                \
    return KOF_##W##_index_of_element(value);                                       \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_index_of_elements_count(E *const *values, uint32_t count) const { \
    if (count == 0 || count > length || !values) return KOF_NOT_FOUND;              \
    for (uint32_t p = 0; p + count <= length; ++p) {                                \
      uint32_t i = 0;                                                               \
      while (i < count && Traits::equals(elements[p + i], values[i])) ++i;          \
      if (i == count) return p;                                                     \
    }                                                                               \
    return KOF_NOT_FOUND;                                                           \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_last_index_of_element(E *value) const {                  \
    if (!value) return KOF_NOT_FOUND;                                               \
    for (uint32_t i = length; i > 0; --i)                                           \
      if (Traits::equals(elements[i - 1], value)) return i - 1;                     \
    return KOF_NOT_FOUND;                                                           \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_comparison(E *value,                        \
                                                   KOF_Compare_Function<E *> function) const { \
    return zq_collection::binary_search(elements, length, value, function, false, true, this, \
                                        KOF_POOLED_SEL(W, "_ordered_find:comparison:")); \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_nearest_comparison(                         \
      E *value, KOF_Compare_Function<E *> function) const {                         \
    return zq_collection::binary_search(elements, length, value, function, true, true, this, \
                                        KOF_POOLED_SEL(W, "_ordered_find_nearest:comparison:")); \
  }                                                                                 \
  uint8_t Impl::KOF_##W##_equals(Impl *other) const {                               \
    if (!other || other->length != length) return 0;                                \
    for (uint32_t i = 0; i < length; ++i)                                           \
      if (!Traits::equals(elements[i], other->elements[i])) return 0;               \
    return 1;                                                                       \
  }                                                                                 \
  uint8_t Impl::KOF_equals_contents_of(KOF_Collection *other) {                     \
    return KOF_##W##_equals(dynamic_cast<Impl *>(other));                           \
  }                                                                                 \
  void Impl::KOF_make_elements_perform(ZQ_Selector selector) {                      \
    for (uint32_t i = 0; i < length; ++i) elements[i]->KOF_perform_selector(selector); \
  }                                                                                 \
  void Impl::KOF_make_elements_perform_with(ZQ_Selector selector, ZQ_Root *object) { \
    for (uint32_t i = 0; i < length; ++i)                                           \
      elements[i]->KOF_perform_selector_with_object(selector, object);              \
  }                                                                                 \
  void Impl::KOF_make_elements_perform_range(ZQ_Selector selector, uint64_t range) { \
    if (length == 0) return;                                                        \
    for (uint64_t i = KOF_range_start(range); i <= KOF_range_end(range); ++i)       \
      elements[i]->KOF_perform_selector(selector);                                  \
  }                                                                                 \
  void Impl::KOF_make_elements_perform_with_range(ZQ_Selector selector, ZQ_Root *object, \
                                                  uint64_t range) {                 \
    if (length == 0) return;                                                        \
    for (uint64_t i = KOF_range_start(range); i <= KOF_range_end(range); ++i)       \
      elements[i]->KOF_perform_selector_with_object(selector, object);              \
  }                                                                                 \
  void Impl::KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) {    \
    if (stream) stream->KOF_print_object(elements[index]);                          \
  }                                                                                 \
  void Impl::KOF_write_text_contents_to(KOF_String *text) {                         \
    if (!text) return;                                                              \
    if (length == 0) return text->KOF_append_characters_length("{}", 2);            \
    text->KOF_append_characters_length("{", 1);                                    \
    for (uint32_t i = 0; i < length; ++i) {                                         \
      if (i) text->KOF_append_characters_length(", ", 2);                           \
      elements[i]->KOF_write_text_contents_to(text);                                \
    }                                                                               \
    text->KOF_append_characters_length("}", 1);                                    \
  }                                                                                 \
  void Impl::KOF_write_binary_contents_to(KOF_String *bytes) {                      \
    if (!bytes) return;                                                             \
    uint32_t count = length;                                                        \
    bytes->KOF_append_characters_length(reinterpret_cast<const char *>(&count), 4); \
    for (uint32_t i = 0; i < length; ++i) elements[i]->KOF_write_binary_contents_to(bytes); \
  }                                                                                 \
  void Impl::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {                        \
    if (coder) coder->KOF_encode_object_list(this);                                 \
  }                                                                                 \
  void Impl::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {                 \
    if (coder) coder->KOF_decode_object_list_into(this);                            \
  }

// ---- Ordering (families whose elements order themselves) -------------------------
#define KOF_POOLED_LIST_DEFINE_ORDER(Impl, E, W, Traits)                           \
  void Impl::KOF_sort_ascending() {                                                 \
    zq_collection::shell_sort(elements, length, nullptr,                            \
                              [](E *a, E *b) { return Traits::less(a, b); });       \
  }                                                                                 \
  void Impl::KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) { \
    if (!indices || indices->length < length) return;                               \
    zq_collection::shell_sort(elements, length, indices->elements,                  \
                              [](E *a, E *b) { return Traits::less(a, b); });       \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find(E *key) const {                             \
    if (!key) return KOF_NOT_FOUND;                                                 \
    return zq_collection::binary_search(                                            \
        elements, length, key,                                                      \
        [](E *const *a, E *const *b) { return int32_t(Traits::compare(*a, *b)); }, false, \
        false, this, nullptr);                                                      \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_nearest(E *key) const {                     \
    if (!key) return KOF_NOT_FOUND;                                                 \
    return zq_collection::binary_search(                                            \
        elements, length, key,                                                      \
        [](E *const *a, E *const *b) { return int32_t(Traits::compare(*a, *b)); }, true, \
        false, this, nullptr);                                                      \
  }

// ---- Final layer --------------------------------------------------------------
#define KOF_POOLED_LIST_REFUSE_ON_LINK(selector, note, ...)                         \
  if (KOF_is_link()) {                                                              \
    zq_pooled::report(zq_pooled::k_fix_algorithm, selector, this, note);            \
    return __VA_ARGS__;                                                             \
  }

// The final layer adds the capacity and the operations that grow the list. Its destructor is empty
// because the destructor of Impl runs after it and releases the pool; the capacity needs no
// clean-up. An owned list must leave each method with length <= pooled_count <= capacity. A new
// method that changes the block has to update capacity in the same step, since Impl does not know
// the field.
#define KOF_POOLED_LIST_DEFINE_FINAL(Final, Impl, E, W, Traits)                    \
  namespace {                                                                       \
  uint32_t zq_minimum_##Final = 16;                                                 \
  }                                                                                 \
  uint32_t Final::get_KOF_minimum_capacity() { return zq_minimum_##Final; }         \
  void Final::set_KOF_minimum_capacity(uint32_t value) {                            \
    zq_minimum_##Final = zq_collection::usable_minimum(value);                      \
  }                                                                                 \
  Final::~Final() {}                                                                \
  Final *Final::KOF_init() {                                                        \
    Impl::KOF_init_with_capacity(0);                                                \
    capacity = 0;                                                                   \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_init_with_capacity(uint32_t count) {                            \
    Impl::KOF_init_with_capacity(count);                                            \
    capacity = elements ? count : 0;                                                \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_init_with_length(uint32_t count) {                              \
    uint32_t c = zq_collection::multi_capacity(count, zq_minimum_##Final);          \
    Impl::KOF_init_with_length(c);                                                  \
    capacity = elements ? c : 0;                                                    \
    length = elements ? count : 0;                                                  \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_init_unallocated() {                                            \
    Impl::KOF_##W##_init_link_to_count(nullptr, 0);                                 \
    storage_mode = 0;                                                               \
    capacity = 0;                                                                   \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_link_to_count(E **slots, uint32_t count) {           \
    Impl::KOF_##W##_init_link_to_count(slots, count);                               \
    capacity = 0xFFFFFFFFu;                                                         \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_link_to_range(Impl *other, uint64_t range) {         \
    Impl::KOF_##W##_init_link_to_range(other, range);                               \
    capacity = 0xFFFFFFFFu;                                                         \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_with_elements_count(E *const *values, uint32_t count) { \
    Impl::KOF_##W##_init_link_to_count(nullptr, 0);                                 \
    capacity = 0xFFFFFFFFu;                                                         \
    KOF_##W##_copy_elements_count(values, count);                                   \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_with_copy_of(Impl *other) {                          \
    Impl::KOF_##W##_init_link_to_count(nullptr, 0);                                 \
    capacity = 0;                                                                   \
    if (other) KOF_##W##_copy_from_capacity(other, other->get_KOF_copy_capacity()); \
    if (storage_mode != 0) storage_mode = 0; /* no block was had: an empty list */   \
    return this;                                                                    \
  }                                                                                 \
  uint32_t Final::get_KOF_copy_capacity() const {                                   \
    return zq_collection::copy_capacity(length, zq_minimum_##Final);                \
  }                                                                                 \
  void Final::KOF_##W##_replace_storage_with_elements_count_capacity(               \
      E *const *values, uint32_t count, uint32_t new_capacity) {                    \
    if (zq_replace_storage(values, count, new_capacity))                            \
      capacity = new_capacity < count ? count : new_capacity;                       \
  }                                                                                 \
  void Final::KOF_##W##_copy_from_capacity(Impl *other, uint32_t new_capacity) {    \
    if (other)                                                                      \
      KOF_##W##_replace_storage_with_elements_count_capacity(other->elements, other->length, \
                                                             new_capacity);         \
  }                                                                                 \
  void Final::KOF_trim_capacity() {                                                 \
    KOF_POOLED_LIST_REFUSE_ON_LINK(ZQ_SEL("KOF_trim_capacity"),                     \
                                   "Cannot trim allocation through link, no adjustment made.") \
    uint32_t c = get_KOF_copy_capacity();                                           \
    if (c >= capacity) return;                                                      \
    E **block = zq_collection::reallocate<E *>(elements, c);                        \
    if (!block)                                                                     \
      return zq_pooled::report(zq_pooled::k_fix_algorithm, ZQ_SEL("KOF_trim_capacity"), this, \
                               zq_pooled::k_reallocate_failed);                     \
    /* Released only once the smaller block is had. */                              \
    for (uint32_t i = c; i < pooled_count; ++i) elements[i]->KOF_release();         \
    if (pooled_count > c) pooled_count = c;                                         \
    elements = block;                                                               \
    capacity = c;                                                                   \
  }                                                                                 \
  void Final::KOF_resize_to_length(uint32_t new_length) {                           \
    ZQ_Selector selector = ZQ_SEL("KOF_resize_to_length:");                         \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot update length through link, no adjustment made.") \
    if (new_length < pooled_count) {                                                \
      for (uint32_t i = new_length; i < pooled_count; ++i) elements[i]->KOF_release(); \
      pooled_count = new_length;                                                    \
    } else {                                                                        \
      if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode, new_length, \
                                 zq_minimum_##Final, this, selector))               \
        return;                                                                     \
      zq_pooled::fill_pool<Traits>(elements, pooled_count, new_length);             \
    }                                                                               \
    length = new_length;                                                            \
  }                                                                                 \
  void Final::KOF_increase_length_by(uint32_t count) {                              \
    ZQ_Selector selector = ZQ_SEL("KOF_increase_length_by:");                       \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot update capacity through link, no adjustment made.") \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode,            \
                               uint64_t(length) + count, zq_minimum_##Final, this, selector)) \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + count);           \
    length += count;                                                                \
  }                                                                                 \
  void Final::KOF_ensure_capacity(uint32_t count) {                                 \
    ZQ_Selector selector = ZQ_SEL("KOF_ensure_capacity:");                          \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot modify capacity through link, no adjustment made.") \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode, count,     \
                               zq_minimum_##Final, this, selector))                 \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, count);                    \
  }                                                                                 \
  void Final::KOF_ensure_capacity_for_more(uint32_t count) {                        \
    ZQ_Selector selector = ZQ_SEL("KOF_ensure_capacity_for_more:");                 \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot update capacity through link, no adjustment made.") \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode,            \
                               uint64_t(length) + count, zq_minimum_##Final, this, selector)) \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + count);           \
  }                                                                                 \
  void Final::KOF_##W##_copy_elements_count(E *const *values, uint32_t count) {     \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_copy_elements:count:");              \
    zq_pooled::Values<E> source(values, count, storage_mode == 0 ? elements : nullptr, capacity); \
    if (storage_mode != 0) {                                                        \
      /* A link becomes owned: its slots are dropped, not freed. */                 \
      storage_mode = 0;                                                             \
      elements = nullptr;                                                           \
      capacity = pooled_count = length = 0;                                         \
    }                                                                               \
    if (count && !zq_pooled::grow_multi(elements, length, capacity, storage_mode, count, \
                                        zq_minimum_##Final, this, selector))        \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, count);                    \
    for (uint32_t i = 0; i < count; ++i) Traits::copy(elements[i], source.p[i]);     \
    length = count;                                                                 \
  }                                                                                 \
  void Final::KOF_##W##_copy_from(Impl *other) {                                    \
    if (other) KOF_##W##_copy_elements_count(other->elements, other->length);       \
  }                                                                                 \
  void Final::KOF_##W##_copy_from_range(Impl *other, uint64_t range) {              \
    if (other)                                                                      \
      KOF_##W##_copy_elements_count(other->elements + KOF_range_start(range),       \
                                    zq_collection::range_count(range));             \
  }                                                                                 \
  void Final::KOF_copy_contents_of(KOF_Collection *other) {                         \
    if (auto *o = dynamic_cast<Impl *>(other)) KOF_##W##_copy_from(o);              \
  }                                                                                 \
  Final *Final::KOF_copy() {                                                        \
    auto *copy = static_cast<Final *>(get_KOF_class()->KOF_alloc());                \
    copy->KOF_init_unallocated();                                                   \
    copy->KOF_##W##_copy_from(this);                                                \
    return copy;                                                                    \
  }                                                                                 \
  E *Final::zq_append_slot(ZQ_Selector selector) {                                  \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot append element through link, no append made.", nullptr) \
    if (!zq_pooled::grow_single(elements, length, capacity, storage_mode, zq_minimum_##Final, \
                                this, selector))                                    \
      return nullptr;                                                               \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + 1);               \
    return elements[length++];                                                      \
  }                                                                                 \
  void Final::KOF_##W##_set_to_element(E *value) {                                  \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_set_to_element:");                   \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot copy element through link, no copy made.") \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode, 1,         \
                               zq_minimum_##Final, this, selector))                 \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, 1);                        \
    if (value) Traits::copy(elements[0], value);                                    \
    length = 1;                                                                     \
  }                                                                                 \
  void Final::KOF_##W##_append_element(E *value) {                                  \
    if (E *slot = zq_append_slot(KOF_POOLED_SEL(W, "_append_element:")))            \
      if (value) Traits::copy(slot, value);                                         \
  }                                                                                 \
  void Final::KOF_##W##_append_array(Impl *other) {                                 \
    if (!other || other->length == 0) return;                                       \
    KOF_##W##_append_elements_count(other->elements, other->length);                \
  }                                                                                 \
  void Final::KOF_##W##_append_elements_count(E *const *values, uint32_t count) {   \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_append_array:");                     \
    if (count == 0 || !values) return;                                              \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot append array through link, no append made.") \
    zq_pooled::Values<E> source(values, count, elements, capacity);                 \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode,            \
                               uint64_t(length) + count, zq_minimum_##Final, this, selector)) \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + count);           \
    for (uint32_t i = 0; i < count; ++i) Traits::copy(elements[length + i], source.p[i]); \
    length += count;                                                                \
  }                                                                                 \
  void Final::KOF_##W##_insert_element_at_index(E *value, uint32_t index) {         \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_insert_element:at_index:");          \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot insert element through link, no insertion made.") \
    if (index > length) return;                                                     \
    if (!zq_pooled::grow_single(elements, length, capacity, storage_mode, zq_minimum_##Final, \
                                this, selector))                                    \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + 1);               \
    /* The spare of slot `length` moves to the index. */                            \
    std::rotate(elements + index, elements + length, elements + length + 1);        \
    length += 1;                                                                    \
    if (value) Traits::copy(elements[index], value);                                \
  }                                                                                 \
  void Final::KOF_##W##_insert_array_at_index(Impl *other, uint32_t index) {        \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_insert_array:at_index:");            \
    if (!other || other->length == 0) return;                                       \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot insert array through link, no insertion made.") \
    if (index > length) return;                                                     \
    uint32_t k = other->length;                                                     \
    /* The sources are element objects; they keep their contents while the */      \
    /* slots move, since only spares receive copies. */                             \
    std::vector<E *> source(other->elements, other->elements + k);                  \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode, uint64_t(length) + k, \
                               zq_minimum_##Final, this, selector))                 \
      return;                                                                       \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, length + k);               \
    std::rotate(elements + index, elements + length, elements + length + k);        \
    length += k;                                                                    \
    for (uint32_t i = 0; i < k; ++i) Traits::copy(elements[index + i], source[i]);  \
  }                                                                                 \
  void Final::KOF_##W##_replace_element_at_index_with_array(uint32_t index, Impl *other) { \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_replace_element_at_index:with_array:"); \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector,                                        \
                                   "Cannot replace element with array through link, no replacement made.") \
    if (!other || index >= length) return;                                          \
    uint32_t k = other->length;                                                     \
    if (k == 1) return KOF_##W##_replace_element_at_index_with(index, other->elements[0]); \
    if (k == 0) return KOF_remove_element_at_index(index);                          \
    /* The element at the index is overwritten: its own list is read from a copy. */ \
    Final *held = nullptr;                                                          \
    if (other == this) other = held = KOF_copy();                                   \
    if (zq_pooled::grow_multi(elements, length, capacity, storage_mode,             \
                              uint64_t(length) + k - 1, zq_minimum_##Final, this, selector)) { \
      zq_pooled::fill_pool<Traits>(elements, pooled_count, length + k - 1);         \
      std::rotate(elements + index + 1, elements + length, elements + length + k - 1); \
      length += k - 1;                                                              \
      for (uint32_t i = 0; i < k; ++i) Traits::copy(elements[index + i], other->elements[i]); \
    }                                                                               \
    if (held) held->KOF_release();                                                  \
  }                                                                                 \
  void Final::KOF_##W##_replace_range_with_array(uint64_t range, Impl *other) {     \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_replace_range:with_array:");         \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector,                                        \
                                   "Cannot replace element with array through link, no replacement made.") \
    if (!other || other->length == 0) return KOF_remove_range(range);               \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start)                                                                \
      return zq_pooled::report(zq_pooled::k_fix_algorithm, selector, this,          \
                               zq_pooled::k_end_before_start);                      \
    if (end >= length) return;                                                      \
    uint32_t g = end - start + 1, k = other->length;                                \
    Final *held = nullptr;                                                          \
    if (other == this) other = held = KOF_copy();                                   \
    if (k > g) {                                                                    \
      uint64_t new_length = uint64_t(length) - g + k;                               \
      if (zq_pooled::grow_multi(elements, length, capacity, storage_mode, new_length, \
                                zq_minimum_##Final, this, selector)) {              \
        zq_pooled::fill_pool<Traits>(elements, pooled_count, uint32_t(new_length)); \
        /* Spares from slot `length` on follow the range's own strings. */          \
        std::rotate(elements + end + 1, elements + length, elements + length + (k - g)); \
        length = uint32_t(new_length);                                              \
      } else {                                                                      \
        k = 0;                                                                      \
      }                                                                             \
    } else if (k < g) {                                                             \
      /* The surplus strings move behind the new length. */                         \
      std::rotate(elements + start + k, elements + end + 1, elements + length);     \
      length -= g - k;                                                              \
    }                                                                               \
    for (uint32_t i = 0; i < k; ++i) Traits::copy(elements[start + i], other->elements[i]); \
    if (held) held->KOF_release();                                                  \
  }                                                                                 \
  uint32_t Final::KOF_##W##_replace_occurrences_of_with(E *, E *) {                 \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_replace_occurrences_of:with:");      \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Can not replace occurences through a link", 0) \
    zq_pooled::report(zq_pooled::k_need_to_implement, selector, this, "Not implemented"); \
    return 0;                                                                       \
  }                                                                                 \
  uint32_t Final::KOF_##W##_ordered_find_or_insert_comparison_insert(               \
      E *value, KOF_Compare_Function<E *> function, uint8_t insert) {               \
    ZQ_Selector selector = KOF_POOLED_SEL(W, "_ordered_find_or_insert:comparison:insert:"); \
    uint32_t at = 0;                                                                \
    switch (zq_collection::ordered_place(elements, length, value, function, at)) {  \
      case zq_collection::Ordered_Place::unknown:                                   \
        zq_pooled::report(zq_pooled::k_fix_algorithm, selector, this,               \
                          "Warning: Ordered insert stopped on unknown comparison."); \
        return 0;                                                                   \
      case zq_collection::Ordered_Place::found: return at;                          \
      case zq_collection::Ordered_Place::insert: break;                             \
    }                                                                               \
    if (!insert) return KOF_NOT_FOUND;                                              \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector, "Cannot insert element through link, no insertion made.", \
                                   KOF_NOT_FOUND)                                   \
    uint32_t before = length;                                                       \
    KOF_##W##_insert_element_at_index(value, at);                                   \
    return length == before ? KOF_NOT_FOUND : at;                                   \
  }                                                                                 \
  uint32_t Final::KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) { \
    ZQ_Selector selector = ZQ_SEL("KOF_decode_binary_contents:swap:");              \
    KOF_POOLED_LIST_REFUSE_ON_LINK(selector,                                        \
                                   "Cannot decode binary contents through link, no decode performed.", 0) \
    if (!bytes || !bytes->characters || bytes->length < 4) {                        \
      zq_pooled::report(zq_pooled::k_fix_algorithm, selector, this,                 \
                        zq_collection::k_count_beyond_data);                        \
      return 0;                                                                     \
    }                                                                               \
    uint32_t count;                                                                 \
    std::memcpy(&count, bytes->characters, 4);                                      \
    if (swap) count = KOF_swap_bytes_32(count);                                     \
    if (count == 0) {                                                               \
      length = 0;                                                                   \
      return 4;                                                                     \
    }                                                                               \
    /* Every record is measured before anything changes. */                         \
    uint64_t size = zq_pooled::measure_records(bytes->characters + 4, bytes->length - 4u, \
                                               count, swap, Traits::cell_size);     \
    if (size == 0) {                                                                \
      zq_pooled::report(zq_pooled::k_fix_algorithm, selector, this,                 \
                        zq_collection::k_count_beyond_data);                        \
      return 0;                                                                     \
    }                                                                               \
    /* The record may be held by one of this list's own elements. */                \
    std::string aside(bytes->characters + 4, size_t(size));                         \
    if (!zq_pooled::grow_multi(elements, length, capacity, storage_mode, count,     \
                               zq_minimum_##Final, this, selector))                 \
      return 0;                                                                     \
    zq_pooled::fill_pool<Traits>(elements, pooled_count, count);                    \
    KOF_String *view = (new KOF_String)->KOF_init_with_characters_length(aside.data(), uint32_t(size)); \
    uint64_t at = 0;                                                                \
    for (uint32_t i = 0; i < count; ++i) {                                          \
      view->KOF_string_set_link_to_count(aside.data() + at, uint32_t(size - at));   \
      at += elements[i]->KOF_decode_binary_contents_swap(view, swap);               \
    }                                                                               \
    view->KOF_release();                                                            \
    length = count;                                                                 \
    return uint32_t(4 + at);                                                        \
  }                                                                                 \
  uint32_t Final::KOF_decode_text_contents(KOF_String *) {                          \
    zq_pooled::report(zq_pooled::k_need_to_implement, ZQ_SEL("KOF_decode_text_contents:"), \
                      this, "Not implemented");                                     \
    return 0;                                                                       \
  }
