// The collection template's algorithms and the definition macros that make a
// family of them. Include from a family's .cpp file only, never from a header.
//
// A family .cpp provides a traits struct:
//
//   struct My_Traits {
//     using T = ...;
//     // 1 equal, 2 a sorts before b, 3 a sorts after b (the family's order)
//     static int32_t compare(T a, T b);
//     static T swap(T value);                        // byte reversal
//     static void print_element(KOF_Stream *, T);    // one element on a stream
//     static void print_collection(KOF_Collection *, KOF_Stream *);  // whole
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
// and then expands, in this order:
//   KOF_COLLECTION_DEFINE_BASE(Base, T, W, Traits)
//   KOF_COLLECTION_DEFINE_IMPLEMENTATION(Impl, T, W, E, INIT_LINK, Traits)
//   KOF_COLLECTION_DEFINE_FINAL(Final, Impl, T, W, E, INIT_LINK, COPY_ELEMENTS,
//                               APPEND_ELEMENTS, "append_elements:selector:", Traits)
//   KOF_COLLECTION_DEFINE_FAST_APPEND(function_name, Final, T, E)
// plus ZQ_DEFINE_CLASS for the three classes.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_binary_header.h"
#include "foundation/files/kof_keyed_coder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace zq_collection {

// ---- Reports ------------------------------------------------------------------

enum Report_Kind { k_fix_algorithm, k_need_to_implement, k_need_to_overload, k_algorithm_warning };
// Tells of an operation that failed or was refused: `kind` sorts it, `selector` names the
// operation, `object` is the receiver and `note` the text. It answers nothing, and the callers
// return their own no-change or not-found result right after it, so a report undoes nothing by
// itself. The searches in the family's own order pass nil as the selector, because with_function
// is false for them and the one report in binary_search is then out of reach.
void report(Report_Kind kind, ZQ_Selector selector, const ZQ_Root *object, const char *note);

// Goes with requests for a block that is to take a whole set of contents, among them the
// initialisers, the copies, the decoder and replace_occurrences.
constexpr const char *k_allocate_failed = "Runtime error in allocate macro";
// Given by the appends, the inserts, the array replacements and the trimming. The receiver still
// has its old block and its old contents then, because reallocate leaves the block alone when it
// fails.
constexpr const char *k_reallocate_failed = "Runtime error in reallocate macro";
// Despite its wording this also serves the operations that replace a range. They report an end
// before the start with it, while an end at or past the length makes the same operations return
// without a report.
constexpr const char *k_end_before_start = "End index is less than start index in removal.";
// Two checks in decode_binary share this text: a buffer without the 4 bytes of the count itself,
// and a count whose elements need more bytes than follow it.
constexpr const char *k_count_beyond_data =
    "Binary contents hold fewer bytes than their count, no decode performed.";

// Elements in a range (both ends included); 0 when the end is before the start.
inline uint32_t range_count(uint64_t range) {
  uint32_t start = KOF_range_start(range), end = KOF_range_end(range);
  // The order is tested first because the subtraction is unsigned: start 5 with end 2 would
  // otherwise give 4294967294. Start 2 with end 5 gives 4, and a single element has start equal to
  // end. Nothing here compares the range with a collection's length, so the methods that link to
  // or copy a range need one that lies inside the source.
  return end < start ? 0 : end - start + 1;
}

// Sets the family base's own fields when the traits say how.
template <class Traits, class Base>
void init_base(Base *base) {
  // The requires test makes the hook optional at compile time; without it the body is empty. The
  // family base's KOF_init calls this after KOF_Collection::KOF_init, and the storage initialisers
  // go through that KOF_init, so a second initialisation sets the family's fields again as well.
  if constexpr (requires { Traits::init_base(base); }) Traits::init_base(base);
}

// The element a family answers where it has none to give (the abstract
// base's element access, the minimum of an empty collection): T() unless the
// traits name another.
template <class Traits, class T>
T missing_element() {
  // The hook of the traits wins over the default below. Minimum and maximum also come here when
  // the collection has elements but admits none of them, so the answer does not tell the caller
  // which of the two cases it was.
  if constexpr (requires { Traits::missing_element(); }) return Traits::missing_element();
  // Value initialisation gives 0 for a number and nil for a pointer. A collection whose smallest
  // element really is 0 answers the same as an empty one, so a caller who must tell them apart
  // looks at the length.
  return T();
}

// ---- Storage ------------------------------------------------------------------

// A usable minimum capacity (a minimum of 0 counts as 1).
inline uint32_t usable_minimum(uint32_t minimum) { return minimum ? minimum : 1; }

// Capacity for a needed count n: the minimum below it, else the smallest
// power of two at or above n. 0 when n is beyond 2^31 (not supported).
inline uint32_t multi_capacity(uint32_t n, uint32_t minimum) {
  // Raising a minimum of 0 to 1 sends a count of 0 into the early return below. The doubling
  // therefore starts with n of at least 1, and a result of 0 is left free to mean that the count
  // is not supported.
  minimum = usable_minimum(minimum);
  // The minimum is handed back as it is, not rounded to a power of two. With a minimum of 16 a
  // count of 5 gives 16. With a minimum of 10 a count of 9 gives 10, while a count of 10 goes on
  // to the doubling and gives 16.
  if (n < minimum) return minimum;
  // 0x80000000 is the largest power of two that fits in 32 bits. For a larger n the shift would
  // push the bit out, c would become 0 and the loop would not end, so this limit has to be tested
  // before it.
  if (n > 0x80000000u) return 0;
  // A count of 20 runs through 1, 2, 4, 8, 16 and stops at 32. A count that is a power of two
  // already is kept, so 32 gives 32 with no spare slot.
  uint32_t c = 1;
  while (c < n) c <<= 1;
  return c;
}

// The minimum, doubled while below the length.
inline uint32_t copy_capacity(uint32_t length, uint32_t minimum) {
  // Held in 64 bits so that the doubling can pass 2^32 instead of wrapping to 0 and looping on.
  // The steps follow the minimum rather than the powers of two: a minimum of 10 and a length of 25
  // give 10, 20, 40, where multi_capacity would give 32.
  uint64_t c = usable_minimum(minimum);
  while (c < length) c <<= 1;
  // When the doubling has left the 32-bit range, the exact length is used; it holds the contents
  // but leaves no spare room. A length of 0 comes out as the minimum, so a copy of an empty
  // collection still asks for some storage.
  return c > 0xFFFFFFFFu ? length : uint32_t(c);
}

// realloc for `count` elements; nil when the size does not fit or the
// allocation fails (the old block is then kept).
template <class T>
T *reallocate(T *block, uint64_t count) {
  // realloc with a size of 0 may free the block and answer nil, which the callers would take for a
  // failure with the old block still in place. Asking for one element leaves nil with a single
  // meaning.
  if (count == 0) count = 1;
  // Dividing SIZE_MAX checks the byte size without forming a product that could overflow. The
  // second limit is there because lengths and capacities are kept in 32 bits, so a larger block
  // could not be described by its collection.
  if (count > SIZE_MAX / sizeof(T) || count > 0xFFFFFFFFu) return nullptr;
  // A nil block makes this a plain allocation. Elements are moved as bytes, so T must be a type
  // that can be copied that way, and the block has to be released with std::free, as the layers
  // do. Callers test the result before they store it; writing it straight into the field would
  // lose the old block on a failure.
  return static_cast<T *>(std::realloc(block, size_t(count) * sizeof(T)));
}

// The final layer's fields, by reference.
template <class T>
struct Fields {
  // A reference to the pointer itself, so a function that grows or exchanges the block changes the
  // collection's own field, even though Fields is passed by value. The layers build one in place
  // as {E, length, capacity, storage_mode}. The order of the members matters for that: the last
  // three share a type, so two of them exchanged would still compile.
  T *&e;
  // Elements in use, counted from e[0]. The slots from here up to the capacity hold no meaningful
  // values, and length must not pass capacity in owned storage.
  uint32_t &length;
  // Slots in the block. The final layer's link initialisers set it to 0xFFFFFFFF, so to the growth
  // functions a link looks like a collection with room for everything. That is why the link checks
  // in the callers stand before the growth and not after it.
  uint32_t &capacity;
  // 0 marks a block that the collection owns and frees. final_copy takes every other value as
  // storage to be let go of and replaced, while decode_binary refuses the modes above
  // KOF_STORAGE_LAST_OWNED_MODE.
  uint32_t &mode;
};

// Grows for one more element (double, or the minimum from below it).
template <class T>
bool grow_single(Fields<T> f, uint32_t minimum) {
  // With a free slot nothing is done. The mode is not looked at here, so the caller must have
  // turned links away already; otherwise the answer would be true and the caller would write into
  // memory that belongs to someone else.
  if (f.length < f.capacity) return true;
  minimum = usable_minimum(minimum);
  // Here the length has reached the capacity. With a minimum of 16 the capacities run 0, 16, 32,
  // 64, and an odd one of 10 goes to 16, so at least one slot is gained either way. The doubling
  // is done in 64 bits so that twice 0x80000000 shows up as too large in the next line instead of
  // as 0.
  uint64_t c = f.capacity < minimum ? minimum : uint64_t(f.capacity) * 2;
  if (c > 0xFFFFFFFFu) return false;
  // The result stays in a local until it is known to be good. On failure no field has changed, so
  // the collection keeps its elements and the caller only has to report.
  T *block = reallocate(f.e, c);
  if (!block) return false;
  f.e = block;
  f.capacity = uint32_t(c);
  return true;
}

// Grows, only when the capacity is below n, to the multi-element capacity.
template <class T>
bool grow_multi(Fields<T> f, uint64_t n, uint32_t minimum) {
  // n is the total wanted, not the increase, and it has 64 bits because callers pass length plus
  // count, which may not fit in 32. A request for 0 is met even without a block, so an answer of
  // true does not promise that e is non-nil.
  if (f.capacity >= n) return true;
  if (n > 0xFFFFFFFFu) return false;
  // Unlike grow_single this reaches the needed size in one step: 16 slots that must hold 40 become
  // 64. A result of 0 stands for a count above 2^31 and is a refusal, not a size, so it has to be
  // caught before reallocate, which would turn it into one element.
  uint32_t c = multi_capacity(uint32_t(n), minimum);
  if (c == 0) return false;
  T *block = reallocate(f.e, c);
  if (!block) return false;
  f.e = block;
  // The length is left to the caller, who fills the new slots first. In a reference family that
  // means clear_new, a copy followed by adopt, or a copy followed by store_run.
  f.capacity = c;
  return true;
}

// A source run that may lie inside the receiver's own storage: copied aside
// when it does, so that growing the receiver cannot pull it away.
template <class T>
struct Source {
  // Where the elements are to be read from once the receiver may have grown or shifted; the
  // caller's own pointer may be stale by then. It points either at the caller's run or into
  // `aside`, so copying a Source would leave the copy reading the first one's buffer, and the
  // object must live until the elements have been used.
  const T *p;
  // Stays empty unless the source overlaps the receiver's storage, so a copy from unrelated memory
  // costs no extra pass.
  std::vector<T> aside;
  Source(const T *source, uint32_t count, const T *own, uint32_t own_capacity) : p(source) {
    // Two half-open runs overlap when each starts before the other ends. With own slots 0 to 15, a
    // source of 3 elements at slot 4 is set aside, and one that starts at slot 16 is not. The copy
    // is needed even when the receiver has room: inserting an array into itself shifts the
    // elements with memmove before the run is read, so the original place would already hold other
    // elements.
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
  // A link names no storage of its own here, because its memory is neither reallocated nor
  // written: a new block is made and the source stays where it is. For owned storage the test
  // covers a receiver that is to keep just a part of itself, such as elements 3 to 5 becoming the
  // whole contents.
  Source<T> src(source, n, f.mode == 0 ? f.e : nullptr, f.capacity);
  if (f.mode != 0) {
    // From this point the collection counts as owning its storage. If the allocation below fails,
    // it ends as an owned, empty collection and no longer shows the linked elements.
    f.mode = 0;
    // The borrowed pointer must be gone before the growth, or realloc would be handed memory that
    // this collection did not allocate. The capacity must be reset for the same step: a link's
    // 0xFFFFFFFF would let grow_multi answer true without making a block.
    f.e = nullptr;
    f.capacity = 0;
    f.length = 0;
    // Copying nothing into a former link allocates nothing, so it ends with a nil block and a
    // capacity of 0. The next append makes the first block.
    if (n > 0 && !grow_multi(f, n, minimum)) {
      report(k_fix_algorithm, selector, self, k_allocate_failed);
      return false;
    }
  } else if (f.capacity < n && !grow_multi(f, n, minimum)) {
    // An owned receiver that could not grow still has its former elements and length, unlike a
    // link, which has been emptied by now.
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    return false;
  }
  // An empty copy is left out because either pointer may be nil then.
  if (n) std::memmove(f.e, src.p, size_t(n) * sizeof(T));
  // The capacity is not lowered: 3 elements copied into 64 slots leave 64, and KOF_trim_capacity
  // is the way to give room back. References are not touched in this function; the methods that
  // call it go on to adopt when the answer is true.
  f.length = n;
  return true;
}

// ---- Element rules ----------------------------------------------------------

template <class Traits>
bool admits(typename Traits::T value) {
  // Minimum and maximum ask this before they compare. The first admitted element becomes the
  // starting value and later ones are tested as well, so an element that is turned away does not
  // reach Traits::compare on either side of those comparisons.
  if constexpr (requires { Traits::admits(value); }) return Traits::admits(value);
  else return true;
}

// Reference keeping of the families whose elements are references; nothing
// for the others.
template <class Traits>
constexpr bool holds_references() {
  // The presence of `store` alone decides this. `drop` and `adopt` are called under the same test,
  // so traits that define `store` must define those two as well or the family will not compile.
  // The answer is a compile-time constant, which leaves the helpers below with empty bodies for
  // families of plain values.
  return requires(KOF_Collection *c, typename Traits::T v) { Traits::store(c, v); };
}

// Takes the reference for one slot. Where an element is exchanged by
// KOF_replace_element_at_index_with, the new one is stored before the old one is dropped, so
// putting the same object back into its slot does not let go of it in between. The appends and
// inserts call this after the storage has grown, so a failed growth takes no reference.
template <class Traits>
void store(KOF_Collection *self, typename Traits::T value) {
  if constexpr (holds_references<Traits>()) Traits::store(self, value);
}

// The layers pass the receiver's freshly filled slots here and not the caller's pointer, which may
// be stale when the run lay in the receiver's old block. An object that occurs twice in the run is
// stored twice, matching the two drops that its slots will bring later.
template <class Traits>
void store_run(KOF_Collection *self, const typename Traits::T *e, uint32_t n) {
  if constexpr (holds_references<Traits>())
    for (uint32_t i = 0; i < n; ++i) Traits::store(self, e[i]);
}

// Has to run while the slots still hold the elements that leave: before the memmove that closes
// the gap, and in the destructor before the block is freed. Removing the range 2 to 4, for
// example, passes E + 2 and a count of 3 first and shifts the rest afterwards.
template <class Traits>
void drop_run(KOF_Collection *self, const typename Traits::T *e, uint32_t n) {
  if constexpr (holds_references<Traits>())
    for (uint32_t i = 0; i < n; ++i) Traits::drop(self, e[i]);
}

// The counterpart of `store` for a single slot whose element leaves for good. Exchanging, moving,
// reversing and sorting change positions only, so those operations call neither of the two.
template <class Traits>
void drop(KOF_Collection *self, typename Traits::T value) {
  if constexpr (holds_references<Traits>()) Traits::drop(self, value);
}

// One call after a bulk copy stands for the whole contents, in place of a `store` for each
// element. `source` is the collection they came from, or nil for a C run. The link initialisers
// pass nil too, after they have set the storage mode, so the hook can recognise a link by the
// mode. The methods built on final_copy call this only after it has answered true.
template <class Traits>
void adopt(KOF_Collection *self, KOF_Collection *source) {
  if constexpr (holds_references<Traits>()) Traits::adopt(self, source);
}

// This hook is looked for by itself and not through holds_references. A family of plain values may
// define it, and a reference family may leave it out, in which case the family base's
// KOF_copy_attributes_from does nothing.
template <class Traits>
void copy_attributes(KOF_Collection *self, KOF_Collection *other) {
  if constexpr (requires { Traits::copy_attributes(self, other); }) Traits::copy_attributes(self, other);
}

// Stores into a slot; in a reference family the slot's object takes the
// other's contents instead and the slot keeps its object.
template <class Traits>
void set_element(typename Traits::T &slot, typename Traits::T value) {
  // KOF_set_element_at_index_to ends here and does not check its index, so the slot must exist.
  // For references this differs from KOF_replace_element_at_index_with, which puts another object
  // into the slot: here the object stays, and other holders of it see its contents change.
  if constexpr (holds_references<Traits>()) {
    // A nil slot has no object that could take the contents, so it stays nil and the value is not
    // used. No reference is stored or dropped, since the slot's own pointer does not change.
    if (slot) slot->KOF_perform_selector_with_object(ZQ_SEL("KOF_copy_contents_of:"), value);
  } else {
    slot = value;
  }
}

// New slots of a reference family hold nil until the caller fills them.
template <class Traits>
void clear_new(typename Traits::T *e, uint32_t from, uint32_t to) {
  // Covers `from` up to but not including `to`, so a resize to a shorter length runs no pass at
  // all. Memory fresh from realloc has no defined contents, and a later drop_run or set_element
  // would take the leftovers for objects. For plain values nothing is written, so the caller must
  // fill new slots before reading them.
  if constexpr (holds_references<Traits>())
    for (uint32_t i = from; i < to; ++i) e[i] = nullptr;
}

// Element-wise equality of two runs (== for every element type).
template <class T>
bool same_elements(const T *a, const T *b, uint32_t n) {
  // For integers and pointers equal bytes and equal values are the same thing. Floating point is
  // different: 0.0 and -0.0 are equal with different bytes, and a NaN is unequal to itself with
  // identical bytes. Such types take the loop, which keeps the result in line with the == used by
  // the single-element searches.
  if constexpr (std::is_integral_v<T> || std::is_pointer_v<T>) {
    // The test for 0 comes first because an empty collection may have a nil block, and memcmp
    // requires valid pointers even for a size of 0.
    return n == 0 || std::memcmp(a, b, size_t(n) * sizeof(T)) == 0;
  } else {
    // Stops at the first difference. A run of 0 elements makes no pass and counts as equal, the
    // same answer as in the branch above.
    for (uint32_t i = 0; i < n; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }
}

// ---- Reordering ---------------------------------------------------------------

// Shell sort with gaps 1, 4, 13, 40, ...; `before(a, b)` tells whether a
// sorts strictly before b. Every exchange also exchanges the index entries.
template <class T, class Before>
void shell_sort(T *e, uint32_t length, uint32_t *index, Before before) {
  // With 0 or 1 elements there is nothing to order, and e may be nil.
  if (length < 2) return;
  // Kept in 64 bits so that 3 * h cannot wrap for lengths near the 32-bit limit, where a wrapped
  // product would look small and keep the loop going. For a length of 14 the gap grows 1, 4, 13
  // and stops, because 39 is not below 14.
  uint64_t h = 1;
  while (3 * h < length) h = 3 * h + 1;
  // Integer division walks back through the same series: 13, 4, 1 and then 0, which ends the loop.
  // The last pass, with a gap of 1, is a plain insertion sort and is the one that guarantees the
  // order; the wider gaps only shorten its work.
  for (; h >= 1; h /= 3) {
    // The start value can overshoot. A length of 13 also reaches a gap of 13, and no two of 13
    // elements are that far apart, so the pass is skipped and the gap falls to 4.
    if (h >= length) continue;
    for (uint32_t i = uint32_t(h); i < length; ++i) {
      // j >= h is tested before e[j - h] is read, which keeps the index from going below 0.
      // `before` must be strict: if it answered true for equal elements they would be exchanged
      // for nothing. Equal elements can still change their relative order, because an exchange
      // across a wide gap may carry one past another.
      for (uint32_t j = i; j >= h && before(e[j], e[j - h]); j -= uint32_t(h)) {
        T t = e[j];
        e[j] = e[j - h];
        e[j - h] = t;
        // The list is carried along, not set up here, and needs at least `length` entries, which
        // the calling methods check. Elements 30, 10, 20 with entries 0, 1, 2 end as 10, 20, 30
        // with entries 1, 2, 0. Handing that list to reorder brings a parallel collection into the
        // same order.
        if (index) {
          uint32_t k = index[j];
          index[j] = index[j - h];
          index[j - h] = k;
        }
      }
    }
  }
}

// Exchanges pairs from both ends towards the middle. With 5 elements i takes 0 and 1, exchanging 0
// with 4 and 1 with 3, and the middle one stays. A length of 0 makes no pass, so length - 1 - i is
// not evaluated when it would wrap.
template <class T>
void reverse(T *e, uint32_t length) {
  for (uint32_t i = 0; i < length / 2; ++i) {
    T t = e[i];
    e[i] = e[length - 1 - i];
    e[length - 1 - i] = t;
  }
}

// Neither index is checked here; KOF_move_element_from_to returns beforehand when one of them is
// at or past the length. `to` is the position the element has after the move, not a gap in the old
// arrangement.
template <class T>
void move_element(T *e, uint32_t from, uint32_t to) {
  if (from == to) return;
  // Saved first because the shift below writes over slot `from` in both directions.
  T taken = e[from];
  // The elements in between close up towards the emptied slot. In a, b, c, d a move from 1 to 3
  // first gives a, c, d, d and then a, c, d, b. A move from 2 to 0 shifts the other way, to a, a,
  // b, d, and ends as c, a, b, d. The two runs overlap, so memcpy would not do.
  if (from < to) std::memmove(e + from, e + from + 1, size_t(to - from) * sizeof(T));
  else std::memmove(e + to + 1, e + to, size_t(from - to) * sizeof(T));
  e[to] = taken;
}

// Reads the collection as rows laid end to end and rewrites it as columns laid end to end. With 2
// rows and 3 columns, 1, 2, 3, 4, 5, 6 becomes 1, 4, 2, 5, 3, 6, which is 3 rows of 2.
template <class T>
void transpose(T *e, uint32_t length, uint32_t rows, uint32_t columns) {
  // A single row or column has the same sequence after transposing, so there is nothing to do. The
  // product is taken in 64 bits because 65536 by 65536 would wrap to 0 and could pass for an empty
  // collection. A shape that does not match the length leaves the contents as they are.
  if (rows < 2 || columns < 2 || uint64_t(rows) * columns != length) return;
  // The whole old contents are needed, because slots are overwritten before their element has been
  // moved: in the example slot 1 receives the 4 while its 2 has yet to go to slot 2.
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
  // A shorter index list handles just its first entries, and entries past the collection's length
  // are ignored. In a reorder the slots from n on keep their elements.
  uint32_t n = length < indices->length ? length : indices->length;
  if (n == 0) return;
  // With 10, 20, 30 and the indices 2, 0, 1 a reorder gives 30, 10, 20 and a scatter gives 20, 30,
  // 10. Both read from this copy, since the slot that an index names may have been written
  // already.
  std::vector<T> old(e, e + length);
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t i = indices->elements[k];
    // What a skipped entry leaves behind depends on the direction. In a reorder slot k keeps its
    // old element; in a scatter old[k] is not placed anywhere, and a slot that no other entry
    // names keeps what it had.
    if (i >= length) continue;
    if (scatter) e[i] = old[k];
    else e[k] = old[i];
  }
}

// ---- Searching ----------------------------------------------------------------

template <class T>
uint32_t index_of_run(const T *e, uint32_t length, const T *run, uint32_t n) {
  // An empty run is answered as not found, not as found at 0. The test for a longer run also means
  // that the first p + n in the loop stays within the length.
  if (n == 0 || n > length || !run) return KOF_NOT_FOUND;
  // Start positions are tried from the left, so the first occurrence wins, and the last start that
  // is tried is length - n. The run 2, 2 in 1, 2, 2, 2 is found at 1.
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
  // Must come before length - 1 is formed below, which would wrap for an empty collection. A
  // nearest search has no element to name either, so it gives the same answer.
  if (length == 0) return KOF_NOT_FOUND;
  if (length == 1) {
    if (!with_function) {
      // The only element is the nearest one whatever the value is, so the family's order is not
      // asked.
      if (nearest) return 0;
      return compare(&value, &e[0]) == 1 ? 0 : KOF_NOT_FOUND;
    }
    // The caller's function is run even though a nearest search will answer 0 regardless, so that
    // a result of 0 is reported in both kinds of search.
    int32_t r = compare(&value, &e[0]);
    if (r == 0)
      report(k_fix_algorithm, selector, self, "Warning: Ordered find stopped on unknown comparison.");
    if (nearest) return 0;
    return r == 1 ? 0 : KOF_NOT_FOUND;
  }
  // lo <= p <= hi holds at each probe, and an equal element, if there is one, lies within lo to
  // hi. This depends on the collection being sorted by the same order that `compare` uses; in an
  // unsorted one an element can be present and still be missed.
  uint32_t lo = 0, hi = length - 1, p = length / 2;
  for (;;) {
    int32_t r = compare(&value, &e[p]);
    if (r == 3) {
      // The value sorts after e[p]. When p is hi already, no candidate is left to the right and
      // the search ends; otherwise p + 1 is at most hi, so the bounds do not cross.
      if (p == hi) break;
      lo = p + 1;
    } else if (r == 2) {
      // The value sorts before e[p]. Comparing p with lo before subtracting also keeps p - 1 from
      // wrapping when p is 0.
      if (p == lo) break;
      hi = p - 1;
    } else {
      // Reached for 1, and for a result other than 2 and 3. Among equal elements the answer is the
      // one that happens to be probed first, not the leftmost: searching 5 in 5, 5, 5 answers 1.
      return p;
    }
    // Rounds up, so of two candidates the right one is probed, while a single candidate gives p =
    // lo. Looking for 25 in 10, 20, 30, 40 probes index 2 (30), sets hi to 1, probes index 1 (20)
    // and stops there because p equals hi.
    p = lo + (hi - lo + 1) / 2;
  }
  // Nearest means the slot probed last, a neighbour in the sort order; no distance is measured. In
  // 10, 20, 30, 40 the value 25 gives index 1, the element below it, and 35 gives index 3, the
  // element above it.
  return nearest ? p : KOF_NOT_FOUND;
}

// Where a value stands in a collection sorted by `compare(value, element)`
// (1 equal, 2 before, 3 after): `found` with `at` the index of an equal
// element, `insert` with `at` the index it would be inserted at, or
// `unknown` when the element of a one-element collection compares as 0.
enum class Ordered_Place { unknown, found, insert };

// Probes in the same sequence as binary_search but turns the place where it stops into an
// insertion index. KOF_ordered_find_or_insert_comparison_insert acts on the answer by shifting the
// elements from `at` up by one. The collection must already be sorted by the same function, or the
// index does not keep it sorted.
template <class T, class Compare>
Ordered_Place ordered_place(const T *e, uint32_t length, T value, Compare compare, uint32_t &at) {
  // An empty collection enters neither branch below, so it answers `insert` at 0.
  at = 0;
  if (length == 1) {
    int32_t r = compare(&value, &e[0]);
    // `at` is still 0 here but names no position. The caller reports the unknown comparison and
    // inserts nothing.
    if (r == 0) return Ordered_Place::unknown;
    if (r == 1) return Ordered_Place::found;
    // After the only element the new one goes to index 1, which equals the length and so amounts
    // to an append. Otherwise it goes to 0 and the element moves up.
    at = r == 3 ? 1 : 0;
  } else if (length > 1) {
    uint32_t lo = 0, hi = length - 1, p = length / 2;
    for (;;) {
      int32_t r = compare(&value, &e[p]);
      if (r == 3) {
        // No candidate is left to the right, so the value belongs just behind e[p]. In 10, 20, 30,
        // 40 the value 25 stops at p = 1 and gives 2. The value 50 probes 2, then 3, and gives 4,
        // the length itself, which the caller's memmove handles as a shift of 0 elements.
        if (p == hi) { at = p + 1; break; }
        lo = p + 1;
      } else if (r == 2) {
        // What lies left of lo is already known to sort before the value, so p itself is the
        // place. In 10, 20, 30, 40 the value 35 stops at p = 3, and inserting there moves 40 up.
        if (p == lo) { at = p; break; }
        hi = p - 1;
      } else {
        // For an equal element the caller returns this index and inserts nothing, whatever its
        // insert flag says, so ordered inserting through this path adds no duplicates.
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
  // An empty pattern would match at each position without moving p on, so the scans would not end.
  // A pattern longer than the collection cannot occur in it.
  if (n == 0 || n > f.length) return 0;
  // Copied because the pattern may be the receiver itself or a link into it, and the passes below
  // overwrite its elements or free its block while they still need the pattern.
  std::vector<T> pattern(pattern_in, pattern_in + n);
  // An empty replacement may have no storage at all. The run is then taken at pattern_in, and with
  // r = 0 it comes out as an empty vector without a nil pointer being used. The copy guards
  // against shared storage for the same reason as the pattern's.
  std::vector<T> replacement(replacement_in ? replacement_in : pattern_in,
                             (replacement_in ? replacement_in : pattern_in) + r);
  // Looks at f.e as it is at the time of the call, so the in-place passes compare what currently
  // stands there. It does not check bounds: p + n must be within the length before it is called.
  auto match_at = [&](uint32_t p) {
    return same_elements(f.e + p, pattern.data(), n);
  };
  uint32_t matches = 0;
  // Three cases follow: equal lengths overwrite in place, a shorter replacement closes up in
  // place, and a longer one needs a new block. In each of them matches are taken from the left and
  // do not overlap.
  if (r == n) {
    for (uint32_t p = 0; p + n <= f.length;) {
      if (match_at(p)) {
        std::memcpy(f.e + p, replacement.data(), size_t(r) * sizeof(T));
        ++matches;
        // Stepping over the whole replacement keeps it from being searched again. In 1, 1, 1 with
        // the pattern 1, 1 and the replacement 2, 1 the first match gives 2, 1, 1. Going on by one
        // slot would find 1, 1 once more, at index 1; going on by n leaves one element and the
        // count at 1.
        p += n;
      } else {
        ++p;
      }
    }
    return matches;
  }
  // p reads and out writes in the same block. Since r is below n, out does not pass p, and unread
  // elements are not overwritten. With 5, 1, 1, 7, the pattern 1, 1 and the replacement 9, the 9
  // goes to slot 1, p jumps to 3, the 7 moves to slot 2 and the length becomes 3.
  if (r < n) {
    uint32_t out = 0, p = 0;
    while (p < f.length) {
      // The bound is tested first, so the last n - 1 positions are not compared past the end;
      // their elements are carried over by the branch below.
      if (p + n <= f.length && match_at(p)) {
        // With r = 0 the vector may have no buffer, so the move is left out and the matches are
        // simply removed.
        if (r) std::memmove(f.e + out, replacement.data(), size_t(r) * sizeof(T));
        out += r;
        p += n;
        ++matches;
      } else {
        f.e[out++] = f.e[p++];
      }
    }
    // The block keeps its capacity, even when nothing is left in it. The length is set after the
    // loop because the loop still reads up to the old one.
    f.length = out;
    return matches;
  }
  // A first pass only counts, so that the new block can be made in the right size at once. It has
  // to step through the elements by the same rules as the copying pass below, or the count and the
  // space used would not agree.
  for (uint32_t p = 0; p + n <= f.length;) {
    if (match_at(p)) {
      ++matches;
      p += n;
    } else {
      ++p;
    }
  }
  // Without a match the block is left as it is, and no allocation is made.
  if (matches == 0) return 0;
  // Each match adds r - n elements: 4 elements with 2 matches, a pattern of 1 and a replacement of
  // 3 give 8. The sum has 64 bits so that a result that is too long is noticed in the next line
  // instead of wrapping to a small size.
  uint64_t new_length = f.length + uint64_t(r - n) * matches;
  uint32_t c = new_length > 0xFFFFFFFFu ? 0 : multi_capacity(uint32_t(new_length), minimum);
  // A separate block, not a reallocated one: written in place, the longer output would overtake
  // the reading position and destroy elements not yet read. A capacity of 0, from either limit,
  // leads to the same failure path as a refused allocation.
  T *block = c ? reallocate<T>(nullptr, c) : nullptr;
  if (!block) {
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    // The receiver has not been changed, so 0 matches its state even though matches were counted.
    // A caller sees the same answer as for no match; the report is what marks the failure.
    return 0;
  }
  uint32_t out = 0;
  // Repeats the scan of the counting pass, now reading the untouched old block and writing the new
  // one. As r is above n and n is at least 1, the replacement is not empty here.
  for (uint32_t p = 0; p < f.length;) {
    if (p + n <= f.length && match_at(p)) {
      std::memcpy(block + out, replacement.data(), size_t(r) * sizeof(T));
      out += r;
      p += n;
    } else {
      block[out++] = f.e[p++];
    }
  }
  // The old block is released only now, after its last element has been read, and only when the
  // collection owns it. From here on pointers into the old storage are invalid, links to this
  // collection included.
  if (f.mode == 0) std::free(f.e);
  f.e = block;
  // The capacity must describe the new block, because the later growth functions decide by it. The
  // length follows from what was written, which equals new_length.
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
  // Braces need no room of their own when `width` counts the 2 characters of the separator: count
  // elements have count - 1 separators, and the one left over pays for the braces. With a widest
  // element of 2 characters, width is 4 and two elements reserve 8, while "{1, 22}" takes 7. With
  // a count of 0 no room would be reserved for the braces, so the caller deals with an empty
  // collection before this.
  uint64_t room = uint64_t(width) * count + extra;
  // The length after writing must fit in 32 bits. Asking the question in this form also makes the
  // narrowing to uint32_t in the next line lossless.
  if (room > 0xFFFFFFFFu - uint64_t(text->length)) return;
  text->KOF_ensure_capacity_for_more(uint32_t(room));
  // The request above has no result, so the outcome is read from the string itself. A link is
  // turned away whatever capacity it shows, since writing would go into characters that belong to
  // someone else.
  if (text->KOF_is_link() || uint64_t(text->capacity) < uint64_t(text->length) + room) return;
  // Taken after the growth, which may have moved the characters. The text is added behind what the
  // string already holds.
  char *out = text->characters + text->length;
  *out++ = '{';
  for (uint32_t i = 0; i < count; ++i) {
    if (i) {
      *out++ = ',';
      *out++ = ' ';
    }
    // `write` must not go past the width that was promised, apart from `extra`, because nothing
    // checks the room between elements. It answers the position behind its last character, so
    // shorter elements leave no gaps.
    out = write(out, e[i]);
  }
  *out++ = '}';
  // The length is computed from where the writing ended, since most texts use less than the room
  // reserved. It is raised last, so the string does not count characters that have not been
  // written yet.
  text->length = uint32_t(out - text->characters);
}

// Appends a count and the raw elements to a byte buffer string.
template <class T>
void write_binary(const T *e, uint32_t length, KOF_String *bytes, const ZQ_Root *self) {
  if (!bytes) return;
  // An empty collection is recorded as a count of 0 and nothing else. The decoder reads these 4
  // bytes back as an instruction to empty its receiver.
  if (length == 0) {
    static const char k_zero[4] = {0, 0, 0, 0};
    bytes->KOF_append_characters_length(k_zero, 4);
    return;
  }
  // Three elements of 4 bytes give 12 + 4 = 16. The product is formed in 64 bits, since a long run
  // of wide elements can exceed 32.
  uint64_t total = uint64_t(length) * sizeof(T) + 4;
  // Noted before the growth, because the buffer may already hold earlier records and the new one
  // goes behind them.
  uint32_t start = bytes->length;
  // Subtracting on the right keeps the test from overflowing. Nothing has been written yet, so the
  // buffer stays as it was.
  if (total > 0xFFFFFFFFu - start) {
    report(k_fix_algorithm, ZQ_SEL("KOF_write_binary_contents_to:"), self,
           "Binary contents longer than a string can hold, nothing written.");
    return;
  }
  bytes->KOF_increase_length_by(uint32_t(total));
  if (bytes->length != start + total) return;  // refused (a link) or no storage
  uint32_t count = length;
  // memcpy is used because `start` can be any position, and a direct uint32_t store would need an
  // aligned address. The characters pointer is read again here since the growth may have moved it.
  // Count and elements go out in the machine's own byte order; a reader with the other order sets
  // `swap`.
  std::memcpy(bytes->characters + start, &count, 4);
  std::memcpy(bytes->characters + start + 4, e, size_t(length) * sizeof(T));
}

// Reads a count and the elements from the start of `bytes` into the final
// fields; the count is checked against the bytes given.
template <class T, class Traits>
uint32_t decode_binary(Fields<T> f, KOF_String *bytes, uint8_t swap, uint32_t minimum,
                       const ZQ_Root *self, ZQ_Selector selector) {
  // Decoding may grow the block and does overwrite it, and neither may happen to memory that is
  // only borrowed. The receiver has to own its storage first, unlike in final_copy, which turns a
  // link into an owner by itself.
  if (f.mode > KOF_STORAGE_LAST_OWNED_MODE) {
    report(k_fix_algorithm, selector, self,
           "Cannot decode binary contents through link, no decode performed.");
    return 0;
  }
  // The count can only be read when its 4 bytes are there. This test also makes the later
  // bytes->length - 4u valid, which would wrap for a shorter buffer.
  if (!bytes || bytes->length < 4 || !bytes->characters) {
    report(k_fix_algorithm, selector, self, k_count_beyond_data);
    return 0;
  }
  uint32_t count;
  // Copied out with memcpy since the characters carry no alignment promise for a 32-bit read.
  std::memcpy(&count, bytes->characters, 4);
  // Swapped before its first use, because the tests below need the real value: a count of 1 in the
  // other byte order would read as 16777216.
  if (swap) count = KOF_swap_bytes_32(count);
  if (count == 0) {
    // Emptied as by a removal: a reference family lets its references go.
    if constexpr (holds_references<Traits>())
      drop_run<Traits>(const_cast<KOF_Collection *>(static_cast<const KOF_Collection *>(self)), f.e,
                       f.length);
    // The block and its capacity stay for later use. The 4 returned below are the bytes of the
    // count, so an empty record is distinct from a failure, which answers 0.
    f.length = 0;
    return 4;
  }
  if constexpr (holds_references<Traits>()) {
    // References cannot be read back from bytes: only the empty record is.
    std::fputs("decode binary ontents from string not done for id type.\n", stderr);
    return 4;
  }
  // The 64-bit product matters here: a count of 0x40000000 with 4-byte elements would be 0 in 32
  // bits and would pass the length test.
  uint64_t size = uint64_t(count) * sizeof(T);
  // More bytes than needed are fine, as further records may follow; the returned size tells the
  // caller where this one ends. The test stands before the growth, so a count that the buffer
  // cannot back does not lead to an allocation.
  if (size > bytes->length - 4u) {
    report(k_fix_algorithm, selector, self, k_count_beyond_data);
    return 0;
  }
  // The source is re-read after growing: the buffer may be the receiver.
  const bool self_source = static_cast<const void *>(bytes) == static_cast<const void *>(self);
  std::vector<char> aside;
  // When the buffer and the receiver are one string, the target starts 4 bytes before the source
  // in the same block. The runs can overlap, which memcpy does not allow, and the growth may move
  // the block as well, so the elements are first copied out.
  if (self_source) aside.assign(bytes->characters + 4, bytes->characters + 4 + size);
  // On failure the old length and elements are still in place, since nothing has been copied yet.
  if (!grow_multi(f, count, minimum)) {
    report(k_fix_algorithm, selector, self, k_allocate_failed);
    return 0;
  }
  // bytes->characters is read at this point and not earlier, so that a pointer from before the
  // growth is not used. size is above 0, as a count of 0 has returned already.
  std::memcpy(f.e, self_source ? aside.data() : bytes->characters + 4, size_t(size));
  // Single bytes have no byte order, so the pass is skipped for them. The swap works on the
  // receiver's own copy and leaves the buffer unchanged, which lets it be decoded again.
  if (swap && sizeof(T) > 1)
    for (uint32_t i = 0; i < count; ++i) f.e[i] = Traits::swap(f.e[i]);
  f.length = count;
  // The bytes used, count included: 3 elements of 4 bytes answer 16. A caller with several records
  // moves on by this amount. The narrowing loses nothing, because size + 4 is at most
  // bytes->length.
  return uint32_t(size) + 4;
}

}  // namespace zq_collection

// ==== Definition macros ========================================================

// Selector-table entries of the family operations that callers may send by
// name: list them in the family's tables,
//   const ZQ_Method_Entry k_impl_methods[] = {KOF_COLLECTION_IMPLEMENTATION_METHODS(Impl, W)};
#define KOF_COLLECTION_IMPLEMENTATION_METHODS(Impl, W)                                   \
  ZQ_METHOD("KOF_" #W "_element_at_index:", &Impl::KOF_##W##_element_at_index),         \
      ZQ_METHOD("KOF_" #W "_first_element", &Impl::KOF_##W##_first_element),            \
      ZQ_METHOD("KOF_" #W "_last_element", &Impl::KOF_##W##_last_element),              \
      ZQ_METHOD("KOF_" #W "_set_element_at_index:to:", &Impl::KOF_##W##_set_element_at_index_to), \
      ZQ_METHOD("KOF_" #W "_index_of_element:", &Impl::KOF_##W##_index_of_element),     \
      ZQ_METHOD("KOF_" #W "_last_index_of_element:", &Impl::KOF_##W##_last_index_of_element), \
      ZQ_METHOD("KOF_" #W "_ordered_find:", &Impl::KOF_##W##_ordered_find),             \
      ZQ_METHOD("KOF_" #W "_fill_with:", &Impl::KOF_##W##_fill_with),                   \
      ZQ_METHOD("KOF_" #W "_remove_occurrences_of:", &Impl::KOF_##W##_remove_occurrences_of), \
      ZQ_METHOD("KOF_" #W "_replace_element:with_element:",                             \
                &Impl::KOF_##W##_replace_element_with_element),                         \
      ZQ_METHOD("KOF_" #W "_equals:", &Impl::KOF_##W##_equals),                         \
      ZQ_METHOD("KOF_" #W "_minimum", &Impl::KOF_##W##_minimum),                        \
      ZQ_METHOD("KOF_" #W "_maximum", &Impl::KOF_##W##_maximum),                        \
      ZQ_METHOD("KOF_truncate_to_length:", &Impl::KOF_truncate_to_length),              \
      ZQ_METHOD("KOF_remove_last_element", &Impl::KOF_remove_last_element),             \
      ZQ_METHOD("KOF_swap_elements_at:and:", &Impl::KOF_swap_elements_at_and),          \
      ZQ_METHOD("KOF_move_element_from:to:", &Impl::KOF_move_element_from_to),         \
      ZQ_METHOD("KOF_reorder_by_index_array:", &Impl::KOF_reorder_by_index_array),      \
      ZQ_METHOD("KOF_sort_ascending_with_index_array:",                                 \
                &Impl::KOF_sort_ascending_with_index_array)

// The entries for what the final layer adds or replaces: the operations that may need to grow or
// exchange the block and therefore work with the capacity. Name and member are both made from W,
// by # for the text and ## for the identifier, so with W as `foo` the name
// "KOF_foo_insert_element:at_index:" goes with KOF_foo_insert_element_at_index. The colons exist
// in the text alone, so a changed method needs both spellings changed. The list ends without a
// comma, as it is meant to stand inside the braces of a table.
#define KOF_COLLECTION_FINAL_METHODS(Final, W)                                           \
  ZQ_METHOD("KOF_" #W "_set_to_element:", &Final::KOF_##W##_set_to_element),            \
      ZQ_METHOD("KOF_" #W "_append_element:", &Final::KOF_##W##_append_element),        \
      ZQ_METHOD("KOF_" #W "_append_array:", &Final::KOF_##W##_append_array),            \
      ZQ_METHOD("KOF_" #W "_insert_element:at_index:", &Final::KOF_##W##_insert_element_at_index), \
      ZQ_METHOD("KOF_" #W "_insert_array:at_index:", &Final::KOF_##W##_insert_array_at_index), \
      ZQ_METHOD("KOF_" #W "_copy_from:", &Final::KOF_##W##_copy_from),                  \
      ZQ_METHOD("KOF_" #W "_replace_occurrences_of:with:",                              \
                &Final::KOF_##W##_replace_occurrences_of_with),                         \
      ZQ_METHOD("KOF_trim_capacity", &Final::KOF_trim_capacity),                        \
      ZQ_METHOD("KOF_resize_to_length:", &Final::KOF_resize_to_length),                 \
      ZQ_METHOD("KOF_ensure_capacity:", &Final::KOF_ensure_capacity),                   \
      ZQ_METHOD("KOF_ensure_capacity_for_more:", &Final::KOF_ensure_capacity_for_more), \
      ZQ_METHOD("KOF_decode_binary_contents:swap:", &Final::KOF_decode_binary_contents_swap)

// Builds a selector whose name contains the family's word: the neighbouring literals join into
// one, so W as `foo` and "_copy_from:" give "KOF_foo_copy_from:". `rest` has to be a string
// literal that brings its own leading underscore and its colons. The reports in the macros below
// use it to name the operation as callers would send it, while operations without W in their name
// use ZQ_SEL directly.
#define KOF_COLLECTION_SEL(W, rest) ZQ_SEL("KOF_" #W rest)

// ---- Family base --------------------------------------------------------------
#define KOF_COLLECTION_DEFINE_BASE(Base, T, W, Traits)                             \
  Base *Base::KOF_init() {                                                          \
    KOF_Collection::KOF_init();                                                     \
    zq_collection::init_base<Traits>(this);                                         \
    return this;                                                                    \
  }                                                                                 \
  T Base::KOF_##W##_element_at_index(uint32_t) {                                    \
    zq_collection::report(zq_collection::k_need_to_overload,                        \
                          KOF_COLLECTION_SEL(W, "_element_at_index:"), this,        \
                          "KOF_<T>_element_at_index: needs subclassing");           \
    return zq_collection::missing_element<Traits, T>();                             \
  }                                                                                 \
  void Base::KOF_print_to(KOF_Stream *stream) { Traits::print_collection(this, stream); } \
  void Base::KOF_print_on(KOF_Stream *stream) { Traits::print_collection(this, stream); } \
  void Base::KOF_print_on_string_stream(KOF_Stream *stream) {                       \
    Traits::print_collection(this, stream);                                         \
  }                                                                                 \
  void Base::KOF_receive_from(KOF_Stream *stream) { Traits::receive_collection(this, stream); } \
  void Base::KOF_receive_from_string_stream(KOF_Stream *stream) {                   \
    Traits::receive_collection(this, stream);                                       \
  }                                                                                 \
  void Base::KOF_copy_attributes_from(KOF_Collection *other) {                    \
    zq_collection::copy_attributes<Traits>(this, other);                            \
  }

// ---- Implementation layer -----------------------------------------------------
#define KOF_COLLECTION_DEFINE_IMPLEMENTATION(Impl, T, W, E, INIT_LINK, Traits)      \
  namespace {                                                                       \
  uint32_t zq_minimum_##Impl = 16;                                                  \
  }                                                                                 \
  uint32_t Impl::get_KOF_minimum_capacity() { return zq_minimum_##Impl; }           \
  void Impl::set_KOF_minimum_capacity(uint32_t value) {                             \
    zq_minimum_##Impl = zq_collection::usable_minimum(value);                       \
  }                                                                                 \
  Impl::~Impl() {                                                                   \
    zq_collection::drop_run<Traits>(this, E, length);                               \
    if (storage_mode == 0) std::free(E);                                            \
  }                                                                                 \
  Impl *Impl::KOF_init() {                                                          \
    return Impl::KOF_init_with_length(zq_minimum_##Impl);                           \
  }                                                                                 \
  Impl *Impl::KOF_init_with_capacity(uint32_t count) {                              \
    if (storage_mode == 0) std::free(E); /* a second initialisation */               \
    zq_family_base::KOF_init();                                                     \
    length = 0;                                                                     \
    E = count ? zq_collection::reallocate<T>(nullptr, count) : nullptr;             \
    if (count && !E)                                                                \
      zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_init_with_capacity:"), \
                            this, zq_collection::k_allocate_failed);                \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_init_with_length(uint32_t count) {                                \
    Impl::KOF_init_with_capacity(count);                                            \
    length = E ? count : 0;                                                         \
    zq_collection::clear_new<Traits>(E, 0, length);                                 \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::INIT_LINK(T *source, uint32_t count) {                                \
    if (storage_mode == 0) std::free(E); /* a second initialisation */               \
    zq_family_base::KOF_init();                                                     \
    storage_mode = KOF_STORAGE_LINK;                                                \
    E = source;                                                                     \
    length = count;                                                                 \
    zq_collection::adopt<Traits>(this, nullptr); /* a link keeps no references */   \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_link_to_range(Impl *other, uint64_t range) {           \
    return Impl::INIT_LINK(other->E + KOF_range_start(range),                       \
                           zq_collection::range_count(range));                      \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_with_elements_count(const T *source, uint32_t count) { \
    Impl::KOF_init_with_capacity(count);                                            \
    if (E && count) {                                                               \
      std::memcpy(E, source, size_t(count) * sizeof(T));                            \
      length = count;                                                               \
    }                                                                               \
    zq_collection::adopt<Traits>(this, nullptr);                                    \
    return this;                                                                    \
  }                                                                                 \
  Impl *Impl::KOF_##W##_init_with_copy_of(Impl *other) {                            \
    Impl::KOF_init_with_capacity(other->get_KOF_copy_capacity());                   \
    if (E && other->length) {                                                       \
      std::memcpy(E, other->E, size_t(other->length) * sizeof(T));                  \
      length = other->length;                                                       \
    }                                                                               \
    zq_collection::adopt<Traits>(this, other);                                      \
    return this;                                                                    \
  }                                                                                 \
  uint32_t Impl::get_KOF_copy_capacity() const { return length; }                   \
  void Impl::KOF_truncate_to_length(uint32_t new_length) {                          \
    if (new_length < length) zq_collection::drop_run<Traits>(this, E + new_length, length - new_length); \
    length = new_length;                                                            \
  }                                                                                 \
  void Impl::KOF_remove_last_elements(uint32_t count) {                            \
    uint32_t kept = count < length ? length - count : 0;                            \
    zq_collection::drop_run<Traits>(this, E + kept, length - kept);                 \
    length = kept;                                                                  \
  }                                                                                 \
  void Impl::KOF_remove_last_element() {                                            \
    if (length) zq_collection::drop<Traits>(this, E[length - 1]);                   \
    if (length) length -= 1;                                                        \
  }                                                                                 \
  void Impl::KOF_remove_all_elements() {                                            \
    zq_collection::drop_run<Traits>(this, E, length);                               \
    length = 0;                                                                     \
  }                                                                                 \
  Impl *Impl::KOF_##W##_set_link_to_count(T *source, uint32_t count) {              \
    E = source;                                                                     \
    length = count;                                                                 \
    return this;                                                                    \
  }                                                                                 \
  void Impl::KOF_##W##_set_link_to_range(Impl *other, uint64_t range) {             \
    E = other->E + KOF_range_start(range);                                          \
    length = zq_collection::range_count(range);                                     \
  }                                                                                 \
  void Impl::KOF_##W##_replace_storage_with_elements_count_capacity(                \
      const T *source, uint32_t count, uint32_t new_capacity) {                     \
    if (new_capacity < count) new_capacity = count;                                 \
    T *block = zq_collection::reallocate<T>(nullptr, new_capacity);                 \
    if (!block) {                                                                   \
      zq_collection::report(zq_collection::k_fix_algorithm,                         \
                            KOF_COLLECTION_SEL(W, "_replace_storage_with_elements:count:capacity:"), \
                            this, zq_collection::k_allocate_failed);                \
      return;                                                                       \
    }                                                                               \
    if (count) std::memcpy(block, source, size_t(count) * sizeof(T));               \
    if (storage_mode == 0) std::free(E);                                            \
    storage_mode = 0;                                                               \
    E = block;                                                                      \
    length = count;                                                                 \
    zq_collection::adopt<Traits>(this, nullptr);                                    \
  }                                                                                 \
  void Impl::KOF_##W##_copy_from_capacity(Impl *other, uint32_t new_capacity) {     \
    T *old = E;                                                                     \
    Impl::KOF_##W##_replace_storage_with_elements_count_capacity(other->E, other->length, \
                                                                  new_capacity);    \
    if (E != old) zq_collection::adopt<Traits>(this, other);                        \
  }                                                                                 \
  void Impl::KOF_##W##_copy_from(Impl *other) {                                     \
    Impl::KOF_##W##_copy_from_capacity(other, other->get_KOF_copy_capacity());      \
  }                                                                                 \
  void Impl::KOF_copy_contents_of(KOF_Collection *other) {                          \
    if (auto *o = dynamic_cast<Impl *>(other)) Impl::KOF_##W##_copy_from(o);        \
  }                                                                                 \
  void Impl::KOF_copy_attributes_from(KOF_Collection *) {                           \
    zq_collection::report(zq_collection::k_need_to_implement,                       \
                          ZQ_SEL("KOF_copy_attributes_from:"), this, "Need to implement"); \
  }                                                                                 \
  void Impl::KOF_##W##_copy_attributes_from_capacity(Impl *, uint32_t) {            \
    zq_collection::report(zq_collection::k_need_to_implement,                       \
                          KOF_COLLECTION_SEL(W, "_copy_attributes_from:capacity:"), this, \
                          "Need to implement");                                     \
  }                                                                                 \
  void Impl::KOF_reserved_collection_operation(ZQ_Root *) {                         \
    zq_collection::report(zq_collection::k_need_to_implement,                       \
                          ZQ_SEL("KOF_reserved_collection_operation:"), this,       \
                          "Need to implement");                                     \
  }                                                                                 \
  void Impl::KOF_##W##_replace_element_at_index_with(uint32_t index, T value) {     \
    zq_collection::store<Traits>(this, value);                                      \
    zq_collection::drop<Traits>(this, E[index]);                                    \
    E[index] = value;                                                               \
  }                                                                                 \
  void Impl::KOF_##W##_set_element_from_end_to(uint32_t index, T value) {           \
    Impl::KOF_##W##_replace_element_at_index_with(length - 1 - index, value);      \
  }                                                                                 \
  void Impl::KOF_##W##_set_element_at_index_to(uint32_t index, T value) {           \
    zq_collection::set_element<Traits>(E[index], value);                            \
  }                                                                                 \
  void Impl::KOF_##W##_replace_range_with_element(uint64_t range, T value) {        \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start) {                                                              \
      zq_collection::report(zq_collection::k_fix_algorithm,                         \
                            KOF_COLLECTION_SEL(W, "_replace_range:with_element:"), this, \
                            zq_collection::k_end_before_start);                     \
      return;                                                                       \
    }                                                                               \
    if (end >= length) return;                                                      \
    zq_collection::drop_run<Traits>(this, E + start, end - start + 1);              \
    std::memmove(E + start + 1, E + end + 1, size_t(length - end - 1) * sizeof(T));  \
    E[start] = value;                                                               \
    zq_collection::store<Traits>(this, value);                                      \
    length -= end - start;                                                          \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_replace_element_with_element(T old_value, T new_value) { \
    if constexpr (zq_collection::holds_references<Traits>()) {                      \
      zq_collection::report(zq_collection::k_need_to_implement,                     \
                            KOF_COLLECTION_SEL(W, "_replace_element:with_element:"), this, \
                            "NOT IMPLEMENTED");                                     \
      return 0;                                                                     \
    }                                                                               \
    uint32_t count = 0;                                                             \
    for (uint32_t i = 0; i < length; ++i)                                           \
      if (E[i] == old_value) {                                                      \
        E[i] = new_value;                                                           \
        ++count;                                                                    \
      }                                                                             \
    return count;                                                                   \
  }                                                                                 \
  void Impl::KOF_##W##_fill_with(T value) {                                         \
    for (uint32_t i = 0; i < length; ++i) Impl::KOF_##W##_replace_element_at_index_with(i, value); \
  }                                                                                 \
  void Impl::KOF_##W##_fill_range_with(uint64_t range, T value) {                   \
    for (uint32_t i = KOF_range_start(range); i <= KOF_range_end(range) && i < length; ++i) \
      Impl::KOF_##W##_replace_element_at_index_with(i, value);                     \
  }                                                                                 \
  void Impl::KOF_remove_element_at_index(uint32_t index) {                          \
    if (index >= length) return;                                                    \
    zq_collection::drop<Traits>(this, E[index]);                                    \
    std::memmove(E + index, E + index + 1, size_t(length - index - 1) * sizeof(T));  \
    length -= 1;                                                                    \
  }                                                                                 \
  void Impl::KOF_remove_range(uint64_t range) {                                     \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start) {                                                              \
      zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_remove_range:"), \
                            this, zq_collection::k_end_before_start);               \
      return;                                                                       \
    }                                                                               \
    if (end >= length) return;                                                      \
    zq_collection::drop_run<Traits>(this, E + start, end - start + 1);              \
    std::memmove(E + start, E + end + 1, size_t(length - end - 1) * sizeof(T));      \
    length -= end - start + 1;                                                      \
  }                                                                                 \
  void Impl::KOF_##W##_remove_occurrences_of(T value) {                             \
    uint32_t out = 0;                                                               \
    for (uint32_t i = 0; i < length; ++i) {                                         \
      if (!(E[i] == value)) E[out++] = E[i];                                        \
      else zq_collection::drop<Traits>(this, E[i]);                                 \
    }                                                                               \
    length = out;                                                                   \
  }                                                                                 \
  void Impl::KOF_swap_elements_at_and(uint32_t i, uint32_t j) {                     \
    if (i >= length || j >= length) return;                                         \
    T t = E[i];                                                                     \
    E[i] = E[j];                                                                    \
    E[j] = t;                                                                       \
  }                                                                                 \
  void Impl::KOF_move_element_from_to(uint32_t from, uint32_t to) {                 \
    if (from >= length || to >= length) return;                                     \
    zq_collection::move_element(E, from, to);                                       \
  }                                                                                 \
  void Impl::KOF_reverse() { zq_collection::reverse(E, length); }                   \
  void Impl::KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) {          \
    zq_collection::transpose(E, length, rows, columns);                             \
  }                                                                                 \
  void Impl::KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) {              \
    zq_collection::reorder(E, length, indices, false);                              \
  }                                                                                 \
  void Impl::KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) {              \
    zq_collection::reorder(E, length, indices, true);                               \
  }                                                                                 \
  void Impl::KOF_sort_ascending() {                                                 \
    zq_collection::shell_sort(E, length, nullptr,                                   \
                              [](T a, T b) { return Traits::compare(a, b) == 2; }); \
  }                                                                                 \
  void Impl::KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) {     \
    if (!indices || indices->length < length) return;                               \
    zq_collection::shell_sort(E, length, indices->elements,                         \
                              [](T a, T b) { return Traits::compare(a, b) == 2; }); \
  }                                                                                 \
  void Impl::KOF_##W##_sort_with_function(KOF_Compare_Function<T> function) {       \
    zq_collection::shell_sort(E, length, nullptr,                                   \
                              [function](T a, T b) { return function(&a, &b) == 2; }); \
  }                                                                                 \
  void Impl::KOF_##W##_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,  \
                                                      KOF_Compare_Function<T> function) { \
    if (!indices || indices->length < length) return;                               \
    zq_collection::shell_sort(E, length, indices->elements,                         \
                              [function](T a, T b) { return function(&a, &b) == 2; }); \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_index_of_element(T value) const {                        \
    for (uint32_t i = 0; i < length; ++i)                                           \
      if (E[i] == value) return i;                                                  \
    return KOF_NOT_FOUND;                                                           \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_index_of_elements_count(const T *run, uint32_t count) const { \
    return zq_collection::index_of_run(E, length, run, count);                      \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_last_index_of_element(T value) const {                   \
    for (uint32_t i = length; i > 0; --i)                                           \
      if (E[i - 1] == value) return i - 1;                                          \
    return KOF_NOT_FOUND;                                                           \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find(T value) const {                            \
    return zq_collection::binary_search(                                            \
        E, length, value, [](const T *a, const T *b) { return Traits::compare(*a, *b); }, \
        false, false, this, nullptr);                                               \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_nearest(T value) const {                    \
    return zq_collection::binary_search(                                            \
        E, length, value, [](const T *a, const T *b) { return Traits::compare(*a, *b); }, \
        true, false, this, nullptr);                                                \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_comparison(T value,                         \
                                                   KOF_Compare_Function<T> function) const { \
    return zq_collection::binary_search(E, length, value, function, false, true, this, \
                                        KOF_COLLECTION_SEL(W, "_ordered_find:comparison:")); \
  }                                                                                 \
  uint32_t Impl::KOF_##W##_ordered_find_nearest_comparison(                         \
      T value, KOF_Compare_Function<T> function) const {                            \
    return zq_collection::binary_search(                                            \
        E, length, value, function, true, true, this,                               \
        KOF_COLLECTION_SEL(W, "_ordered_find_nearest:comparison:"));                \
  }                                                                                 \
  uint8_t Impl::KOF_##W##_equals(Impl *other) const {                               \
    if (!other || other->length != length) return 0;                                \
    return zq_collection::same_elements(E, other->E, length);                       \
  }                                                                                 \
  uint8_t Impl::KOF_equals_contents_of(KOF_Collection *other) {                     \
    auto *o = dynamic_cast<Impl *>(other);                                          \
    if (!o || o->length != length) return 0;                                        \
    for (uint32_t i = 0; i < length; ++i)                                           \
      if (!(E[i] == o->E[i])) return 0;                                             \
    return 1;                                                                       \
  }                                                                                 \
  T Impl::KOF_##W##_minimum() const {                                               \
    uint32_t i = 0;                                                                 \
    while (i < length && !zq_collection::admits<Traits>(E[i])) ++i;                 \
    if (i == length) return zq_collection::missing_element<Traits, T>();            \
    T m = E[i];                                                                     \
    for (++i; i < length; ++i)                                                      \
      if (zq_collection::admits<Traits>(E[i]) && Traits::compare(E[i], m) == 2) m = E[i]; \
    return m;                                                                       \
  }                                                                                 \
  T Impl::KOF_##W##_maximum() const {                                               \
    uint32_t i = 0;                                                                 \
    while (i < length && !zq_collection::admits<Traits>(E[i])) ++i;                 \
    if (i == length) return zq_collection::missing_element<Traits, T>();            \
    T m = E[i];                                                                     \
    for (++i; i < length; ++i)                                                      \
      if (zq_collection::admits<Traits>(E[i]) && Traits::compare(E[i], m) == 3) m = E[i]; \
    return m;                                                                       \
  }                                                                                 \
  KOF_Min_Max<T> Impl::KOF_##W##_minimum_and_maximum() const {                      \
    uint32_t i = 0;                                                                 \
    while (i < length && !zq_collection::admits<Traits>(E[i])) ++i;                 \
    if (i == length) {                                                              \
      T none = zq_collection::missing_element<Traits, T>();                         \
      return {none, none};                                                          \
    }                                                                               \
    KOF_Min_Max<T> r{E[i], E[i]};                                                   \
    for (++i; i < length; ++i) {                                                    \
      if (!zq_collection::admits<Traits>(E[i])) continue;                           \
      if (Traits::compare(E[i], r.maximum) == 3) r.maximum = E[i];                  \
      else if (Traits::compare(E[i], r.minimum) == 2) r.minimum = E[i];             \
    }                                                                               \
    return r;                                                                       \
  }                                                                                 \
  void Impl::KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) {    \
    if (stream) Traits::print_element(stream, E[index]);                            \
  }                                                                                 \
  void Impl::KOF_write_text_contents_to(KOF_String *text) {                         \
    if (!text) return;                                                              \
    if (length == 0) return (void)text->KOF_append_characters_length("{}", 2);      \
    Traits::write_text(text, E, length);                                            \
  }                                                                                 \
  void Impl::KOF_write_binary_contents_to(KOF_String *bytes) {                      \
    /* references mean nothing outside the process: only an empty record */        \
    if (zq_collection::holds_references<Traits>() && length) return;                \
    zq_collection::write_binary(E, length, bytes, this);                            \
  }

// ---- Final layer --------------------------------------------------------------
#define KOF_COLLECTION_DEFINE_FINAL(Final, Impl, T, W, E, INIT_LINK, COPY_ELEMENTS,   \
                                    APPEND_ELEMENTS, APPEND_ELEMENTS_NAME, Traits)    \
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
    capacity = E ? count : 0;                                                       \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_init_with_length(uint32_t count) {                              \
    uint32_t c = zq_collection::multi_capacity(count, zq_minimum_##Final);          \
    Impl::KOF_init_with_capacity(c);                                                \
    capacity = E ? c : 0;                                                           \
    length = E ? count : 0;                                                         \
    zq_collection::clear_new<Traits>(E, 0, length);                                 \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_init_unallocated() {                                            \
    Impl::KOF_init_with_capacity(0);                                                \
    capacity = 0;                                                                   \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::INIT_LINK(T *source, uint32_t count) {                              \
    Impl::INIT_LINK(source, count);                                                 \
    capacity = 0xFFFFFFFFu;                                                         \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_link_to_range(Impl *other, uint64_t range) {         \
    Impl::KOF_##W##_init_link_to_range(other, range);                               \
    capacity = 0xFFFFFFFFu;                                                         \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_with_elements_count(const T *source, uint32_t count) { \
    Impl::INIT_LINK(nullptr, 0);                                                    \
    capacity = 0;                                                                   \
    Final::COPY_ELEMENTS(source, count);                                            \
    return this;                                                                    \
  }                                                                                 \
  Final *Final::KOF_##W##_init_with_copy_of(Impl *other) {                          \
    Impl::KOF_##W##_init_with_copy_of(other);                                       \
    capacity = E ? other->get_KOF_copy_capacity() : 0;                              \
    if (capacity < length) capacity = length;                                       \
    return this;                                                                    \
  }                                                                                 \
  uint32_t Final::get_KOF_copy_capacity() const {                                   \
    return zq_collection::copy_capacity(length, zq_minimum_##Final);                \
  }                                                                                 \
  void Final::KOF_trim_capacity() {                                                 \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_trim_capacity"), \
                                   this, "Cannot trim allocation through link, no adjustment made."); \
    uint32_t c = Final::get_KOF_copy_capacity();                                    \
    if (c >= capacity || !E) return;                                                \
    T *block = zq_collection::reallocate(E, c);                                     \
    if (!block)                                                                     \
      return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_trim_capacity"), \
                                   this, zq_collection::k_reallocate_failed);       \
    E = block;                                                                      \
    capacity = c;                                                                   \
  }                                                                                 \
  void Final::KOF_resize_to_length(uint32_t new_length) {                           \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_resize_to_length:"), this,           \
                                   "Cannot update length through link, no adjustment made."); \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode}, new_length, \
                                      zq_minimum_##Final))                          \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_resize_to_length:"), this,           \
                                   zq_collection::k_allocate_failed);               \
    zq_collection::clear_new<Traits>(E, length, new_length);                        \
    length = new_length;                                                            \
  }                                                                                 \
  void Final::KOF_increase_length_by(uint32_t count) {                              \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_increase_length_by:"), this,         \
                                   "Cannot update capacity through link, no adjustment made."); \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},          \
                                      uint64_t(length) + count, zq_minimum_##Final)) \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_increase_length_by:"), this,         \
                                   zq_collection::k_reallocate_failed);             \
    zq_collection::clear_new<Traits>(E, length, length + count);                    \
    length += count;                                                                \
  }                                                                                 \
  void Final::KOF_ensure_capacity(uint32_t count) {                                 \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_ensure_capacity:"), this,            \
                                   "Cannot modify capacity through link, no adjustment made."); \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode}, count,   \
                                      zq_minimum_##Final))                          \
      zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_ensure_capacity:"), \
                            this, zq_collection::k_allocate_failed);                \
  }                                                                                 \
  void Final::KOF_ensure_capacity_for_more(uint32_t count) {                        \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL("KOF_ensure_capacity_for_more:"), this,   \
                                   "Cannot update capacity through link, no adjustment made."); \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},          \
                                      uint64_t(length) + count, zq_minimum_##Final)) \
      zq_collection::report(zq_collection::k_fix_algorithm,                         \
                            ZQ_SEL("KOF_ensure_capacity_for_more:"), this,          \
                            zq_collection::k_reallocate_failed);                    \
  }                                                                                 \
  void Final::KOF_##W##_replace_storage_with_elements_count_capacity(               \
      const T *source, uint32_t count, uint32_t new_capacity) {                     \
    if (new_capacity < count) new_capacity = count;                                 \
    T *old = E;                                                                     \
    Impl::KOF_##W##_replace_storage_with_elements_count_capacity(source, count,     \
                                                                  new_capacity);    \
    if (E != old) capacity = new_capacity ? new_capacity : 1; /* the new block */    \
  }                                                                                 \
  void Final::KOF_##W##_copy_from_capacity(Impl *other, uint32_t new_capacity) {    \
    T *old = E;                                                                     \
    Final::KOF_##W##_replace_storage_with_elements_count_capacity(other->E, other->length, \
                                                                   new_capacity);   \
    if (E != old) zq_collection::adopt<Traits>(this, other);                        \
  }                                                                                 \
  void Final::KOF_##W##_copy_from(Impl *other) {                                    \
    if (zq_collection::final_copy<T>({E, length, capacity, storage_mode}, other->E, \
                                     other->length, zq_minimum_##Final, this,       \
                                     KOF_COLLECTION_SEL(W, "_copy_from:")))         \
      zq_collection::adopt<Traits>(this, other);                                    \
  }                                                                                 \
  void Final::KOF_##W##_copy_from_range(Impl *other, uint64_t range) {              \
    if (zq_collection::final_copy<T>({E, length, capacity, storage_mode},           \
                                     other->E + KOF_range_start(range),             \
                                     zq_collection::range_count(range), zq_minimum_##Final, \
                                     this, KOF_COLLECTION_SEL(W, "_copy_from:range:"))) \
      zq_collection::adopt<Traits>(this, other);                                    \
  }                                                                                 \
  void Final::COPY_ELEMENTS(const T *source, uint32_t count) {                      \
    if (zq_collection::final_copy<T>({E, length, capacity, storage_mode}, source, count, \
                                     zq_minimum_##Final, this,                      \
                                     KOF_COLLECTION_SEL(W, "_copy_elements:count:"))) \
      zq_collection::adopt<Traits>(this, nullptr);                                  \
  }                                                                                 \
  void Final::KOF_copy_contents_of(KOF_Collection *other) {                         \
    if (auto *o = dynamic_cast<Impl *>(other)) Final::KOF_##W##_copy_from(o);       \
  }                                                                                 \
  Final *Final::KOF_copy() {                                                        \
    auto *copy = static_cast<Final *>(get_KOF_class()->KOF_alloc());                \
    copy->KOF_init_unallocated();                                                   \
    copy->KOF_##W##_copy_from(this);                                                \
    return copy;                                                                    \
  }                                                                                 \
  void Final::KOF_copy_attributes_from(KOF_Collection *other) {                     \
    if (auto *o = dynamic_cast<Impl *>(other))                                      \
      Impl::KOF_##W##_copy_attributes_from_capacity(o, o->get_KOF_copy_capacity()); \
  }                                                                                 \
  void Final::KOF_##W##_set_to_element(T value) {                                   \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_set_to_element:"), this, \
                                   "Cannot copy element through link, no copy made."); \
    if (capacity == 0) {                                                            \
      uint32_t c = zq_collection::usable_minimum(zq_minimum_##Final);               \
      T *block = zq_collection::reallocate(E, c);                                   \
      if (!block)                                                                   \
        return zq_collection::report(zq_collection::k_fix_algorithm,                \
                                     KOF_COLLECTION_SEL(W, "_set_to_element:"), this, \
                                     zq_collection::k_allocate_failed);             \
      E = block;                                                                    \
      capacity = c;                                                                 \
    }                                                                               \
    E[0] = value;                                                                   \
    zq_collection::store<Traits>(this, value);                                      \
    length = 1;                                                                     \
  }                                                                                 \
  void Final::KOF_##W##_append_element(T value) {                                   \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_append_element:"), this, \
                                   "Cannot append element through link, no append made."); \
    if (!zq_collection::grow_single<T>({E, length, capacity, storage_mode}, zq_minimum_##Final)) \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_append_element:"), this, \
                                   zq_collection::k_reallocate_failed);             \
    zq_collection::store<Traits>(this, value);                                      \
    E[length++] = value;                                                            \
  }                                                                                 \
  void Final::KOF_##W##_append_array(Impl *other) {                                 \
    if (!other || other->length == 0) return;                                       \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_append_array:"), this,   \
                                   "Cannot append array through link, no append made."); \
    Final::APPEND_ELEMENTS(other->E, other->length);                                \
  }                                                                                 \
  void Final::APPEND_ELEMENTS(const T *source, uint32_t count) {                    \
    if (count == 0) return;                                                         \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL(APPEND_ELEMENTS_NAME), this,              \
                                   "Cannot append array through link, no append made."); \
    zq_collection::Source<T> src(source, count, E, capacity);                       \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},          \
                                      uint64_t(length) + count, zq_minimum_##Final)) \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   ZQ_SEL(APPEND_ELEMENTS_NAME), this,              \
                                   zq_collection::k_reallocate_failed);             \
    std::memcpy(E + length, src.p, size_t(count) * sizeof(T));                      \
    zq_collection::store_run<Traits>(this, E + length, count);                      \
    length += count;                                                                \
  }                                                                                 \
  void Final::KOF_##W##_insert_element_at_index(T value, uint32_t index) {          \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_insert_element:at_index:"), this, \
                                   "Cannot insert element through link, no insertion made."); \
    if (index > length) return;                                                     \
    if (!zq_collection::grow_single<T>({E, length, capacity, storage_mode}, zq_minimum_##Final)) \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_insert_element:at_index:"), this, \
                                   zq_collection::k_reallocate_failed);             \
    std::memmove(E + index + 1, E + index, size_t(length - index) * sizeof(T));      \
    E[index] = value;                                                               \
    zq_collection::store<Traits>(this, value);                                      \
    length += 1;                                                                    \
  }                                                                                 \
  void Final::KOF_##W##_insert_array_at_index(Impl *other, uint32_t index) {        \
    if (!other || other->length == 0) return;                                       \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_insert_array:at_index:"), this, \
                                   "Cannot insert array through link, no insertion made."); \
    if (index > length) return;                                                     \
    uint32_t n = other->length;                                                     \
    zq_collection::Source<T> src(other->E, n, E, capacity);                         \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},          \
                                      uint64_t(length) + n, zq_minimum_##Final))    \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_insert_array:at_index:"), this, \
                                   zq_collection::k_reallocate_failed);             \
    std::memmove(E + index + n, E + index, size_t(length - index) * sizeof(T));      \
    std::memcpy(E + index, src.p, size_t(n) * sizeof(T));                           \
    zq_collection::store_run<Traits>(this, E + index, n);                           \
    length += n;                                                                    \
  }                                                                                 \
  void Final::KOF_##W##_replace_element_at_index_with_array(uint32_t index, Impl *other) { \
    static const char *const k_note =                                               \
        "Cannot replace element with array through link, no replacement made.";    \
    if (KOF_is_link())                                                              \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_replace_element_at_index:with_array:"), \
                                   this, k_note);                                   \
    if (!other || index >= length) return;                                          \
    uint32_t n = other->length;                                                     \
    if (n == 1) return KOF_##W##_replace_element_at_index_with(index, other->E[0]); \
    if (n == 0) return KOF_remove_element_at_index(index);                          \
    zq_collection::Source<T> src(other->E, n, E, capacity);                         \
    if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},          \
                                      uint64_t(length) + n - 1, zq_minimum_##Final)) \
      return zq_collection::report(zq_collection::k_fix_algorithm,                  \
                                   KOF_COLLECTION_SEL(W, "_replace_element_at_index:with_array:"), \
                                   this, zq_collection::k_reallocate_failed);       \
    zq_collection::drop<Traits>(this, E[index]);                                    \
    std::memmove(E + index + n, E + index + 1, size_t(length - index - 1) * sizeof(T)); \
    std::memcpy(E + index, src.p, size_t(n) * sizeof(T));                           \
    zq_collection::store_run<Traits>(this, E + index, n);                           \
    length += n - 1;                                                                \
  }                                                                                 \
  void Final::KOF_##W##_replace_range_with_array(uint64_t range, Impl *other) {     \
    if (KOF_is_link())                                                              \
      return zq_collection::report(                                                 \
          zq_collection::k_fix_algorithm, KOF_COLLECTION_SEL(W, "_replace_range:with_array:"), \
          this, "Cannot replace element with array through link, no replacement made."); \
    if (!other) return;                                                             \
    uint32_t n = other->length;                                                     \
    if (n == 0) return KOF_remove_range(range);                                     \
    uint32_t start = KOF_range_start(range), end = KOF_range_end(range);            \
    if (end < start)                                                                \
      return zq_collection::report(zq_collection::k_fix_algorithm,                 \
                                   KOF_COLLECTION_SEL(W, "_replace_range:with_array:"), \
                                   this, zq_collection::k_end_before_start);        \
    if (end >= length) return;                                                      \
    uint32_t k = end - start + 1;                                                   \
    zq_collection::Source<T> src(other->E, n, E, capacity);                         \
    if (k < n) {                                                                    \
      if (!zq_collection::grow_multi<T>({E, length, capacity, storage_mode},        \
                                        uint64_t(length) + n - k, zq_minimum_##Final)) \
        return zq_collection::report(zq_collection::k_fix_algorithm,                \
                                     KOF_COLLECTION_SEL(W, "_replace_range:with_array:"), \
                                     this, zq_collection::k_reallocate_failed);     \
    }                                                                               \
    zq_collection::drop_run<Traits>(this, E + start, k);                            \
    if (k != n)                                                                     \
      std::memmove(E + start + n, E + end + 1, size_t(length - end - 1) * sizeof(T)); \
    std::memcpy(E + start, src.p, size_t(n) * sizeof(T));                           \
    zq_collection::store_run<Traits>(this, E + start, n);                           \
    length = length + n - k;                                                        \
  }                                                                                 \
  uint32_t Final::KOF_##W##_replace_occurrences_of_with(Impl *pattern, Impl *replacement) { \
    if (storage_mode >= KOF_STORAGE_LINK) {                                         \
      zq_collection::report(zq_collection::k_fix_algorithm,                         \
                            KOF_COLLECTION_SEL(W, "_replace_occurrences_of:with:"), this, \
                            "Can not replace occurences through a link");           \
      return 0;                                                                     \
    }                                                                               \
    if (zq_collection::holds_references<Traits>()) {                                \
      zq_collection::report(zq_collection::k_need_to_implement,                     \
                            KOF_COLLECTION_SEL(W, "_replace_occurrences_of:with:"), this, \
                            "Not implemented");                                     \
      return 0;                                                                     \
    }                                                                               \
    if (!pattern || !replacement) return 0;                                         \
    return zq_collection::replace_occurrences<T>(                                   \
        {E, length, capacity, storage_mode}, pattern->E, pattern->length, replacement->E, \
        replacement->length, zq_minimum_##Final, this,                              \
        KOF_COLLECTION_SEL(W, "_replace_occurrences_of:with:"));                    \
  }                                                                                 \
  uint32_t Final::KOF_##W##_ordered_find_or_insert_comparison_insert(               \
      T value, KOF_Compare_Function<T> function, uint8_t insert) {                  \
    ZQ_Selector selector = KOF_COLLECTION_SEL(W, "_ordered_find_or_insert:comparison:insert:"); \
    uint32_t at = 0;                                                                \
    switch (zq_collection::ordered_place(E, length, value, function, at)) {         \
      case zq_collection::Ordered_Place::unknown:                                   \
        zq_collection::report(zq_collection::k_fix_algorithm, selector, this,       \
                              "Warning: Ordered insert stopped on unknown comparison."); \
        return 0;                                                                   \
      case zq_collection::Ordered_Place::found: return at;                          \
      case zq_collection::Ordered_Place::insert: break;                             \
    }                                                                               \
    if (!insert) return KOF_NOT_FOUND;                                              \
    if (KOF_is_link()) {                                                            \
      zq_collection::report(zq_collection::k_fix_algorithm, selector, this,         \
                            "Cannot insert element through link, no insertion made."); \
      return KOF_NOT_FOUND;                                                         \
    }                                                                               \
    if (!zq_collection::grow_single<T>({E, length, capacity, storage_mode}, zq_minimum_##Final)) { \
      zq_collection::report(zq_collection::k_fix_algorithm, selector, this,         \
                            zq_collection::k_reallocate_failed);                    \
      return KOF_NOT_FOUND;                                                         \
    }                                                                               \
    std::memmove(E + at + 1, E + at, size_t(length - at) * sizeof(T));              \
    E[at] = value;                                                                  \
    zq_collection::store<Traits>(this, value);                                      \
    length += 1;                                                                    \
    return at;                                                                      \
  }                                                                                 \
  uint32_t Final::KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) { \
    return zq_collection::decode_binary<T, Traits>({E, length, capacity, storage_mode}, bytes, \
                                                   swap, zq_minimum_##Final, this,  \
                                                   ZQ_SEL("KOF_decode_binary_contents:swap:")); \
  }                                                                                 \
  uint32_t Final::KOF_decode_text_contents(KOF_String *) {                          \
    zq_collection::report(zq_collection::k_need_to_implement,                       \
                          ZQ_SEL("KOF_decode_text_contents:"), this, "Not implemented"); \
    return 0;                                                                       \
  }

// ---- Fast single append (a C function beside the final class) ---------------
#define KOF_COLLECTION_DEFINE_FAST_APPEND(function_name, Final, T, E)              \
  extern "C" void function_name(Final *array, T value) {                            \
    if (!array) return;                                                             \
    if (array->storage_mode > KOF_STORAGE_LAST_OWNED_MODE) {                        \
      std::fputs("Cannot append element through link, no append made.", stderr);   \
      return;                                                                       \
    }                                                                               \
    if (array->capacity <= array->length) {                                         \
      uint64_t c = array->capacity < 16 ? 16 : uint64_t(array->capacity) * 2;       \
      T *block = c > 0xFFFFFFFFu ? nullptr : zq_collection::reallocate(array->E, c); \
      if (!block) {                                                                 \
        std::fputs("Runtime error in reallocate by twice function", stderr);        \
        return;                                                                     \
      }                                                                             \
      array->E = block;                                                             \
      array->capacity = uint32_t(c);                                                \
    }                                                                               \
    array->E[array->length++] = value;                                              \
  }
