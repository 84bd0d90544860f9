// The value-array family of curve segments of three points:
// KOG_Bezier_Segment_Array_Interface, KOG_Bezier_Segment_Array_Algorithms, KOG_Bezier_Segment_Array and KOG_bezier_segment_array_append.
// Operation names are those of arrays/core/kog_array_family.inc with the
// word "bezier_segment" (KOG_append_bezier_segment, KOG_index_of_bezier_segments_count, ...).
#pragma once

#include "arrays/core/kog_family_names.h"
#include "arrays/core/kog_value_array.h"

#define KOG_FAMILY KOG_Bezier_Segment_Array
#define KOG_WORD bezier_segment
#define KOG_WORDS bezier_segments
#define KOG_ELEMENT KOG_Bezier_Segment
#define KOG_VALUE KOG_Bezier_Segment
#define KOG_ALGORITHMS_EXTRA \
  /* The comparison sort under the name the segment callers send. */ \
  void KOG_sort_segments_with_comparator(KOF_Compare_Function<KOG_Bezier_Segment> compare); \
  /* Plane geometry on every point of a segment; the bounding box takes a */ \
  /* segment part only when its second point is finite. */ \
  void KOG_set_to_box_corners(KOG_Rect box); \
  void KOG_apply_affine_transform(KOG_Affine_Transform transform); \
  uint32_t KOG_bounding_box(KOG_Rect *box); \
  /* The segment callers' names of the fills: every segment, or those of */ \
  /* an inclusive range (first | last << 32), becomes the segment. */ \
  void KOG_set_all_segments_to(KOG_Bezier_Segment segment); \
  void KOG_set_segments_in_range_to(KOF_Index_Range range, KOG_Bezier_Segment segment);
#define KOG_STORAGE_EXTRA \
  /* The family's own name of KOG_set_bezier_segments:count: (a copy of n */ \
  /* records). */ \
  void KOG_set_segments_count(const KOG_Bezier_Segment *run, uint32_t n); \
  /* The segment callers' names of the inserts (refused on a link with a */ \
  /* report). */ \
  void KOG_insert_segment_at_index(KOG_Bezier_Segment segment, uint32_t index); \
  void KOG_insert_segments_at_index(KOG_Bezier_Segment_Array_Algorithms *other, uint32_t index);
// <spelled-out "arrays/core/kog_array_family.inc">
class KOG_Bezier_Segment_Array_Algorithms;
class KOG_Bezier_Segment_Array;

// Abstract element access.
class KOG_Bezier_Segment_Array_Interface : public KOG_Value_Array {
  ZQ_DECLARE_CLASS(KOG_Bezier_Segment_Array_Interface)

  KOG_Bezier_Segment_Array_Interface *KOF_init() override;
  // Does nothing: the families do not take another array's storage mode.
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  // Abstract: reports that it needs subclassing and answers the zero element.
  virtual KOG_Bezier_Segment KOG_bezier_segment_element_at_index(uint32_t index);
  // Stream entry points: the writers send the stream
  // KOF_print_delimited_list: with the array, the readers
  // KOF_receive_delimited_list:.
  virtual void KOF_write_to_stream(KOF_Stream *stream);
  virtual void KOF_write_value_to_stream(KOF_Stream *stream);
  virtual void KOF_read_from_stream(KOF_Stream *stream);
  virtual void KOF_read_value_from_stream(KOF_Stream *stream);
};

// Element storage and every operation that never grows it. Allocates
// exactly what it is told.
class KOG_Bezier_Segment_Array_Algorithms : public KOG_Bezier_Segment_Array_Interface {
  ZQ_DECLARE_CLASS(KOG_Bezier_Segment_Array_Algorithms)

  KOG_Bezier_Segment *elements = nullptr;
  uint32_t count = 0;

  // Class-wide: the count of the plain initialiser (16 at load).
  static inline uint32_t minimum_capacity = 16;
  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t minimum);

  // Count = the class's minimum capacity, that many elements allocated.
  KOG_Bezier_Segment_Array_Algorithms *KOF_init() override;
  KOG_Bezier_Segment_Array_Algorithms *KOF_init_with_capacity(uint32_t n) override;
  KOG_Bezier_Segment_Array_Algorithms *KOF_init_with_length(uint32_t n) override;
  // A link on n elements owned elsewhere.
  virtual KOG_Bezier_Segment_Array_Algorithms *KOG_init_linked_to_bezier_segments_count(KOG_Bezier_Segment *storage, uint32_t n);
  virtual KOG_Bezier_Segment_Array_Algorithms *KOG_init_with_bezier_segments_count(const KOG_Bezier_Segment *run, uint32_t n);
  virtual KOG_Bezier_Segment_Array_Algorithms *KOG_init_with_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other);
  virtual KOG_Bezier_Segment_Array_Algorithms *KOG_init_linked_to_bezier_segment_array_range(KOG_Bezier_Segment_Array_Algorithms *other, KOF_Index_Range range);
  ~KOG_Bezier_Segment_Array_Algorithms() override;

  // Re-point elements and count; nothing freed or copied, mode unchanged.
  void KOG_set_bezier_segment_storage_count(KOG_Bezier_Segment *storage, uint32_t n);
  void KOG_set_bezier_segment_storage_to_array_range(KOG_Bezier_Segment_Array_Algorithms *other, KOF_Index_Range range);
  // Own storage of exactly c elements holding a copy of the n given ones.
  virtual void KOG_set_bezier_segments_count_capacity(const KOG_Bezier_Segment *run, uint32_t n, uint32_t c);
  void KOG_set_bezier_segment_array_capacity(KOG_Bezier_Segment_Array_Algorithms *other, uint32_t c);
  virtual void KOG_assign_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other);
  // The other must be an array of the same family.
  void KOF_copy_contents_of(KOF_Collection *other) override;
  uint32_t get_KOF_copy_capacity() const override;
  void KOG_copy_bezier_segment_array_capacity(KOG_Bezier_Segment_Array_Algorithms *other, uint32_t c);
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  void KOF_reserved_operation(ZQ_Root *object);

  KOG_Bezier_Segment *get_KOG_bezier_segment_storage() const { return elements; }
  void set_KOG_bezier_segment_storage(KOG_Bezier_Segment *storage) { elements = storage; }
  uint32_t get_KOF_length() const override { return count; }
  void set_KOF_length(uint32_t n) override { count = n; }
  uint8_t KOF_is_empty() const override { return count == 0; }
  uint8_t KOF_is_not_empty() const override { return count != 0; }
  uint32_t get_KOG_element_size() const override { return sizeof(KOG_Bezier_Segment); }

  // Element access. No index is checked.
  KOG_Bezier_Segment KOG_bezier_segment_element_at_index(uint32_t index) override;
  KOG_Bezier_Segment KOG_bezier_segment_element_from_end(uint32_t index);
  KOG_Bezier_Segment KOG_first_bezier_segment();
  KOG_Bezier_Segment KOG_last_bezier_segment();
  void KOG_set_bezier_segment_at_index_to(uint32_t index, KOG_Bezier_Segment value);
  void KOG_replace_bezier_segment_at_index_with_bezier_segment(uint32_t index, KOG_Bezier_Segment value);
  void KOG_replace_bezier_segment_from_end_with_bezier_segment(uint32_t index, KOG_Bezier_Segment value);

  // Searches; 0xFFFFFFFF when not found. Elements are equal field by field
  // (a NaN equals nothing).
  uint32_t KOG_index_of_bezier_segment(KOG_Bezier_Segment value);
  uint32_t KOG_last_index_of_bezier_segment(KOG_Bezier_Segment value);
  uint32_t KOG_index_of_bezier_segments_count(const KOG_Bezier_Segment *run, uint32_t m);
  // The ordered finds of an array sorted by the comparison: an element that
  // compares equal, or the last element probed. Inline whole past the
  // arrays of one element or none (see kog_ordered_find.h), so that a
  // function the caller names is called directly.
  [[gnu::always_inline]] uint32_t KOG_ordered_find_bezier_segment_compare(KOG_Bezier_Segment value, KOF_Compare_Function<KOG_Bezier_Segment> compare) {
    if (count < 2) return find_in_short_array(KOG_bit_cast<KOG_Bezier_Segment>(value), compare, false);
    return kog_ordered_find::search(elements, count, KOG_bit_cast<KOG_Bezier_Segment>(value), compare, false);
  }
  [[gnu::always_inline]] uint32_t KOG_ordered_find_nearest_bezier_segment_compare(KOG_Bezier_Segment value, KOF_Compare_Function<KOG_Bezier_Segment> compare) {
    if (count < 2) return find_in_short_array(KOG_bit_cast<KOG_Bezier_Segment>(value), compare, true);
    return kog_ordered_find::search(elements, count, KOG_bit_cast<KOG_Bezier_Segment>(value), compare, true);
  }

 private:
  // The ordered finds of an array of one element or none.
  uint32_t find_in_short_array(KOG_Bezier_Segment sought, KOF_Compare_Function<KOG_Bezier_Segment> compare, bool nearest);

 public:
  // Removal (allowed on links: only the count falls).
  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(KOF_Index_Range range) override;
  void KOG_remove_bezier_segment(KOG_Bezier_Segment value);
  void KOF_remove_all_elements() override { count = 0; }
  // These only ever lower the count (never below 0).
  void KOF_remove_last_elements(uint32_t n) override { count = n < count ? count - n : 0; }
  void KOF_truncate_to_length(uint32_t n) override { count = n < count ? n : count; }
  void KOF_remove_last_element() override { count = count ? count - 1 : 0; }

  // Filling and replacing in place.
  void KOG_fill_with_bezier_segment(KOG_Bezier_Segment value);
  void KOG_fill_range_with_bezier_segment(KOF_Index_Range range, KOG_Bezier_Segment value);
  void KOG_replace_range_with_bezier_segment(KOF_Index_Range range, KOG_Bezier_Segment value);
  uint32_t KOG_replace_bezier_segment_with_bezier_segment(KOG_Bezier_Segment old_value, KOG_Bezier_Segment new_value);

  // Reordering.
  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  // With k = min(count, index count): element i = old element index[i] /
  // element index[i] = old element i, for i below k.
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  // Element i = old element indices[i] / element indices[i] = old element i,
  // for i below min(count, n).
  void KOG_reorder_by_indices_count(const uint32_t *indices, uint32_t n);
  void KOG_scatter_by_indices_count(const uint32_t *indices, uint32_t n);
  // The Shell sort's order (see KOG_sort_with_indices_compare), reached by
  // the introsort of kog_quick_sort.h where that order is the only one.
  // Inline whole, so that a function the caller names is called directly.
  [[gnu::always_inline]] void KOG_sort_with_compare(KOF_Compare_Function<KOG_Bezier_Segment> compare) {
    if (!kog_quick_sort::sort_if_unique(elements, count, compare)) KOG_sort_with_indices_compare(nullptr, compare);
  }
  // The same sort under the name its callers send.
  [[gnu::always_inline]] void KOG_sort_with_comparator(KOF_Compare_Function<KOG_Bezier_Segment> compare) {
    KOG_sort_with_compare(compare);
  }
  // The same sort; every exchange is mirrored in the index array (at least
  // count long).
  void KOG_sort_with_index_array_compare(KOF_Unsigned_Array_Implementation *indices,
                                         KOF_Compare_Function<KOG_Bezier_Segment> compare);
  void KOG_sort_with_indices_compare(uint32_t *indices, KOF_Compare_Function<KOG_Bezier_Segment> compare);

  uint8_t KOG_equals_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other);
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;

  // Hands the element to the stream's printer for the family (only
  // KOG_Array_Settings has them).
  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;

  // Text contents: "{", the elements separated by ", ", "}"; the numbers of
  // one element separated by one blank.
  void KOF_write_text_contents_to(KOF_String *text) override;
  // Binary contents: a 32-bit count, then the coded elements, native order.
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  uint64_t get_KOG_binary_contents_size() const;
  void KOG_write_binary_contents_into(uint8_t *bytes) const;

  /* The comparison sort under the name the segment callers send. */
  void KOG_sort_segments_with_comparator(KOF_Compare_Function<KOG_Bezier_Segment> compare);
  /* Plane geometry on every point of a segment; the bounding box takes a */
  /* segment part only when its second point is finite. */
  void KOG_set_to_box_corners(KOG_Rect box);
  void KOG_apply_affine_transform(KOG_Affine_Transform transform);
  uint32_t KOG_bounding_box(KOG_Rect *box);
  /* The segment callers' names of the fills: every segment, or those of */
  /* an inclusive range (first | last << 32), becomes the segment. */
  void KOG_set_all_segments_to(KOG_Bezier_Segment segment);
  void KOG_set_segments_in_range_to(KOF_Index_Range range, KOG_Bezier_Segment segment);

 protected:
  // Whether n elements may be written from the start of the storage: the
  // algorithms layer knows only the count; the storage layer grows owned
  // storage. Reports and answers false otherwise.
  virtual bool KOG_make_room_for(uint32_t n, const char *selector);
};

// Growth, appends, inserts, replacement with arrays and decoding.
class KOG_Bezier_Segment_Array : public KOG_Bezier_Segment_Array_Algorithms {
  ZQ_DECLARE_CLASS(KOG_Bezier_Segment_Array)

  // Elements allocated; 0xFFFFFFFF on a link.
  uint32_t capacity = 0;

  // Class-wide: the floor of every growth rule (16 at load).
  static inline uint32_t minimum_capacity = 16;
  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t minimum);

  // Owned, empty, no storage.
  KOG_Bezier_Segment_Array *KOF_init() override;
  KOG_Bezier_Segment_Array *KOF_init_unallocated() override;
  KOG_Bezier_Segment_Array *KOF_init_with_capacity(uint32_t n) override;
  KOG_Bezier_Segment_Array *KOF_init_with_length(uint32_t n) override;
  KOG_Bezier_Segment_Array *KOG_init_linked_to_bezier_segments_count(KOG_Bezier_Segment *storage, uint32_t n) override;
  KOG_Bezier_Segment_Array *KOG_init_with_bezier_segments_count(const KOG_Bezier_Segment *run, uint32_t n) override;
  KOG_Bezier_Segment_Array *KOG_init_with_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other) override;
  KOG_Bezier_Segment_Array *KOG_init_linked_to_bezier_segment_array_range(KOG_Bezier_Segment_Array_Algorithms *other, KOF_Index_Range range) override;

  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t n) override;
  void KOF_increase_length_by(uint32_t n) override;
  void KOF_ensure_capacity(uint32_t n) override;
  void KOF_ensure_capacity_for_more(uint32_t n) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;

  // Records the capacity of the new allocation too.
  void KOG_set_bezier_segments_count_capacity(const KOG_Bezier_Segment *run, uint32_t n, uint32_t c) override;
  // Own copies (a link becomes owned; the borrowed storage is left alone).
  void KOG_set_bezier_segments_count(const KOG_Bezier_Segment *run, uint32_t n);
  void KOG_assign_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other) override;
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOG_set_to_range_of_bezier_segment_array_range(KOG_Bezier_Segment_Array_Algorithms *other, KOF_Index_Range range);
  // A new owned array of the receiver's class; the caller holds it.
  KOG_Bezier_Segment_Array *KOF_copy() override;

  // Growing operations; each is refused on a link with a report.
  void KOG_set_to_bezier_segment(KOG_Bezier_Segment value);
  void KOG_append_bezier_segment(KOG_Bezier_Segment value);
  void KOG_append_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *other);
  void KOG_append_bezier_segments_count(const KOG_Bezier_Segment *run, uint32_t m);
  void KOG_insert_bezier_segment_at_index(KOG_Bezier_Segment value, uint32_t index);
  void KOG_insert_bezier_segment_array_at_index(KOG_Bezier_Segment_Array_Algorithms *other, uint32_t index);
  void KOG_replace_bezier_segment_at_index_with_bezier_segment_array(uint32_t index, KOG_Bezier_Segment_Array_Algorithms *other);
  void KOG_replace_range_with_bezier_segment_array(KOF_Index_Range range, KOG_Bezier_Segment_Array_Algorithms *other);
  uint32_t KOG_replace_occurrences_of_bezier_segment_array_with_bezier_segment_array(KOG_Bezier_Segment_Array_Algorithms *pattern,
                                                                    KOG_Bezier_Segment_Array_Algorithms *replacement);
  uint32_t KOG_ordered_insert_bezier_segment_compare_insert_if_missing(KOG_Bezier_Segment value,
                                                                  KOF_Compare_Function<KOG_Bezier_Segment> compare,
                                                                  uint8_t insert_if_missing);

  // Replaces the contents with the elements of a text in the form the
  // array writes ("{", elements separated by ",", "}", white space around
  // them allowed); the whole text is read before the contents change.
  // Answers the characters read, 0 (contents unchanged, reported) for a
  // malformed text or through a link.
  uint32_t KOF_decode_text_contents(KOF_String *text) override;
  // Replaces the contents with the binary contents at the start of the
  // string; answers the bytes read, 0 when refused (a link, fewer bytes than
  // the count needs).
  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  // The same on `length` bytes;
  // answers the bytes read, 0 when refused (a link, fewer bytes than the
  // count needs).
  uint32_t KOG_decode_binary_bytes_length_swap(const uint8_t *bytes, uint32_t length, uint8_t swap);

  uint32_t get_KOF_capacity() const override { return capacity; }
  void set_KOF_capacity(uint32_t n) override { capacity = n; }
  /* The family's own name of KOG_set_bezier_segments:count: (a copy of n */
  /* records). */
  void KOG_set_segments_count(const KOG_Bezier_Segment *run, uint32_t n);
  /* The segment callers' names of the inserts (refused on a link with a */
  /* report). */
  void KOG_insert_segment_at_index(KOG_Bezier_Segment segment, uint32_t index);
  void KOG_insert_segments_at_index(KOG_Bezier_Segment_Array_Algorithms *other, uint32_t index);

 protected:
  bool KOG_make_room_for(uint32_t n, const char *selector) override;
  // Shared by the growing operations: reallocation to exactly n elements
  // (allocation when there is none); reports `failure` and answers false
  // when the storage cannot be had.
  bool KOG_reallocate_to(uint64_t n, const char *selector, const char *failure);
  bool KOG_refuse_on_link(const char *selector, const char *note);
};

// Appends without a message send; grows to 16, then by doubling. The
// common case (room left, own storage) is inline; the call out of line
// only grows (or refuses a link).
extern "C" void KOG_bezier_segment_array_append_growing(KOG_Bezier_Segment_Array *array, KOG_Bezier_Segment value);
inline void KOG_bezier_segment_array_append(KOG_Bezier_Segment_Array *array, KOG_Bezier_Segment value) {
  if (array->count < array->capacity && array->storage_mode <= 9999) {
    static_assert(sizeof(KOG_Bezier_Segment) == sizeof(KOG_Bezier_Segment));
    __builtin_memcpy(static_cast<void *>(array->elements + array->count), &value, sizeof value);
    ++array->count;
    return;
  }
  KOG_bezier_segment_array_append_growing(array, value);
}

#undef KOG_ALGORITHMS_EXTRA
#undef KOG_STORAGE_EXTRA
// </spelled-out>

#undef KOG_FAMILY
#undef KOG_WORD
#undef KOG_WORDS
#undef KOG_ELEMENT
#undef KOG_VALUE
