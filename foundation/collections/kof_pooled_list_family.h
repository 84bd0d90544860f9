// Declaration macros of the pooled lists: the string list, the wide-string
// list and the byte-array list. A pooled list's slots hold element objects
// (character strings, wide strings, byte arrays) that the list itself makes
// and owns; storing a value copies its contents into the list's own element,
// and reading answers that element (not a copy: the caller may change it in
// place and must not release it). A removed element stays behind the length
// as a spare and is reused by the next growth.
//
// Fields: elements (the slots, plain references in element order), length
// (elements in use), pooled_count (slots holding an element object) and, in
// the final class, capacity (slots allocated). An owned list keeps
// length <= pooled_count <= capacity.
//
// The definitions are in kof_pooled_list_template.h (included by .cpp files).
//   Base, Impl, Final  the three classes;  E  the element's final class
//   W                  the family word (string_list, widestring_list, bytes_list)
#pragma once

#include "foundation/collections/kof_collection.h"

// The first layer has no storage. The zq_family_base typedef gives the implementation macros a
// fixed name for this class, so that KOF_init of the layer above can call
// zq_family_base::KOF_init() without taking Base as a parameter. The print and receive methods
// hand the whole list to the stream as a delimited list and ignore a null stream. The element
// lookup here only reports and answers nil, which makes overriding it a duty of the next layer.
// Copying attributes does nothing here, while the implementation layer reports it as needing an
// implementation.
#define KOF_POOLED_LIST_BASE_MEMBERS(Base, E, W)                                  \
 public:                                                                       \
  typedef Base zq_family_base;                                                 \
  Base *KOF_init() override;                                                   \
  /* The abstract base reports and answers nil. */                             \
  virtual E *KOF_##W##_element_at_index(uint32_t index);                       \
  void KOF_print_to(KOF_Stream *stream) override;                              \
  void KOF_print_on(KOF_Stream *stream) override;                              \
  void KOF_print_on_string_stream(KOF_Stream *stream) override;                \
  void KOF_receive_from(KOF_Stream *stream) override;                          \
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;            \
  void KOF_copy_attributes_from(KOF_Collection *other) override;

// Two counts split the slot block in three. Slots below length are the contents; slots from length
// up to pooled_count hold live spare objects that are owned but not part of the contents; slots
// from there on hold no object and must not be read. With length 3, pooled_count 5 and room for 8,
// slots 3 and 4 are spares, slots 5 to 7 are empty, and freeing the list releases five elements.
// Code that moves slots must keep each owned object in exactly one slot below pooled_count, or it
// is released twice or not at all.
#define KOF_POOLED_LIST_IMPLEMENTATION_MEMBERS(Impl, E, W)                        \
 public:                                                                       \
  E **elements = nullptr;                                                      \
  uint32_t length = 0;                                                         \
  uint32_t pooled_count = 0;                                                   \
                                                                               \
  static uint32_t get_KOF_minimum_capacity();                                  \
  static void set_KOF_minimum_capacity(uint32_t value);                        \
                                                                               \
  /* The minimum number of empty elements. */                                  \
  Impl *KOF_init() override;                                                   \
  Impl *KOF_init_with_capacity(uint32_t count) override;                       \
  Impl *KOF_init_with_length(uint32_t count) override;                         \
  virtual Impl *KOF_##W##_init_link_to_count(E **slots, uint32_t count);       \
  virtual Impl *KOF_##W##_init_link_to_range(Impl *other, uint64_t range);     \
  virtual Impl *KOF_##W##_init_with_elements_count(E *const *values, uint32_t count); \
  virtual Impl *KOF_##W##_init_with_copy_of(Impl *other);                      \
                                                                               \
  uint32_t get_KOF_length() const override { return length; }                 \
  void set_KOF_length(uint32_t new_length) override { length = new_length; }   \
  uint32_t get_KOF_pooled_count() const { return pooled_count; }              \
  uint8_t KOF_is_empty() const override { return length == 0; }                \
  uint8_t KOF_is_not_empty() const override { return length != 0; }            \
  uint32_t get_KOF_copy_capacity() const override;                             \
  /* Removed elements are emptied and stay pooled. */                          \
  void KOF_truncate_to_length(uint32_t new_length) override;                   \
  void KOF_remove_last_elements(uint32_t count) override;                      \
  void KOF_remove_last_element() override;                                     \
  void KOF_remove_all_elements() override;                                     \
                                                                               \
  E **get_KOF_##W##_elements() const { return elements; }                      \
  void set_KOF_##W##_elements(E **slots) { elements = slots; }                 \
  Impl *KOF_##W##_set_link_to_count(E **slots, uint32_t count);                \
  void KOF_##W##_set_link_to_range(Impl *other, uint64_t range);               \
  /* An owned block of exactly `capacity` slots holding copies of the values. */ \
  virtual void KOF_##W##_replace_storage_with_elements_count_capacity(         \
      E *const *values, uint32_t count, uint32_t capacity);                    \
  virtual void KOF_##W##_copy_from_capacity(Impl *other, uint32_t capacity);   \
  virtual void KOF_##W##_copy_from(Impl *other);                               \
  void KOF_copy_contents_of(KOF_Collection *other) override;                   \
  void KOF_copy_attributes_from(KOF_Collection *other) override;               \
  void KOF_##W##_copy_attributes_from_capacity(Impl *other, uint32_t capacity); \
                                                                               \
  E *KOF_##W##_element_at_index(uint32_t index) override { return elements[index]; } \
  E *KOF_##W##_element_at_index_from_end(uint32_t index) const { return elements[length - 1 - index]; } \
  E *KOF_##W##_first_element() const { return elements[0]; }                   \
  E *KOF_##W##_last_element() const { return elements[length - 1]; }           \
  void KOF_##W##_set_element_at_index_to(uint32_t index, E *value);            \
  void KOF_##W##_replace_element_at_index_with(uint32_t index, E *value);      \
  void KOF_##W##_set_element_from_end_to(uint32_t index, E *value);            \
  void KOF_##W##_replace_range_with_element(uint64_t range, E *value);         \
  uint32_t KOF_##W##_replace_element_with_element(E *old_value, E *new_value); \
  void KOF_##W##_fill_with(E *value);                                          \
  void KOF_##W##_fill_range_with(uint64_t range, E *value);                    \
                                                                               \
  void KOF_remove_element_at_index(uint32_t index) override;                   \
  void KOF_remove_range(uint64_t range) override;                              \
  void KOF_##W##_remove_occurrences_of(E *value);                              \
                                                                               \
  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;              \
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;          \
  void KOF_reverse() override;                                                 \
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;   \
  /* The index array must be a permutation of the positions (else reported). */ \
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override; \
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override; \
  void KOF_##W##_sort_with_function(KOF_Compare_Function<E *> function);       \
  void KOF_##W##_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices, \
                                                KOF_Compare_Function<E *> function); \
                                                                               \
  /* Searches compare contents, never identity. */                             \
  uint32_t KOF_##W##_index_of_element(E *value) const;                         \
  uint32_t KOF_##W##_index_of_elements_count(E *const *values, uint32_t count) const; \
  uint32_t KOF_##W##_last_index_of_element(E *value) const;                    \
  uint32_t KOF_##W##_ordered_find_comparison(E *value, KOF_Compare_Function<E *> function) const; \
  uint32_t KOF_##W##_ordered_find_nearest_comparison(E *value,                 \
                                                     KOF_Compare_Function<E *> function) const; \
  uint8_t KOF_##W##_equals(Impl *other) const;                                 \
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;              \
                                                                               \
  /* The operations shared with the object array. */                           \
  E *KOF_object_array_element_at_index(uint32_t index) const { return elements[index]; } \
  uint32_t KOF_object_array_index_of_element(E *value) const;                  \
  void KOF_object_array_replace_element_at_index_with(uint32_t index, E *value); \
  /* Length 0; nothing emptied or released. */                                 \
  void KOF_object_array_release_all() { length = 0; }                          \
  void KOF_make_elements_perform(ZQ_Selector selector);                        \
  void KOF_make_elements_perform_with(ZQ_Selector selector, ZQ_Root *object);  \
  void KOF_make_elements_perform_range(ZQ_Selector selector, uint64_t range);  \
  void KOF_make_elements_perform_with_range(ZQ_Selector selector, ZQ_Root *object, uint64_t range); \
                                                                               \
  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override; \
  void KOF_write_text_contents_to(KOF_String *text) override;                  \
  void KOF_write_binary_contents_to(KOF_String *bytes) override;               \
  void KOF_reserved_collection_operation(ZQ_Root *object) override;            \
  /* Archived element by element (the coder's object list). */                 \
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;                 \
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;          \
                                                                               \
  /* Internal: the storage replacement, NO when no block could be had. */      \
  bool zq_replace_storage(E *const *values, uint32_t count, uint32_t capacity); \
  void zq_release_pool();                                                      \
                                                                               \
 protected:                                                                    \
  ~Impl() override;                                                            \
                                                                               \
 public:

// The ordering operations of the families whose elements order themselves.
#define KOF_POOLED_LIST_ORDER_MEMBERS(Impl, E, W)                                 \
 public:                                                                       \
  void KOF_sort_ascending() override;                                          \
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override; \
  uint32_t KOF_##W##_ordered_find(E *key) const;                               \
  uint32_t KOF_##W##_ordered_find_nearest(E *key) const;

// Capacity counts the slots allocated, with or without an element object in them. For a link it is
// set to 0xFFFFFFFF, a marker and not a size, because the extent of the borrowed block is not
// known here. The number therefore describes storage only while the list is owned, and a method
// that grows the block has to deal with the link case before it relies on it.
#define KOF_POOLED_LIST_FINAL_MEMBERS(Final, Impl, E, W)                          \
 public:                                                                       \
  uint32_t capacity = 0;                                                       \
                                                                               \
  static uint32_t get_KOF_minimum_capacity();                                  \
  static void set_KOF_minimum_capacity(uint32_t value);                        \
                                                                               \
  Final *KOF_init() override;                                                  \
  Final *KOF_init_with_capacity(uint32_t count) override;                      \
  Final *KOF_init_with_length(uint32_t count) override;                        \
  Final *KOF_init_unallocated() override;                                      \
  Final *KOF_##W##_init_link_to_count(E **slots, uint32_t count) override;     \
  Final *KOF_##W##_init_link_to_range(Impl *other, uint64_t range) override;   \
  Final *KOF_##W##_init_with_elements_count(E *const *values, uint32_t count) override; \
  Final *KOF_##W##_init_with_copy_of(Impl *other) override;                    \
                                                                               \
  uint32_t get_KOF_capacity() const override { return capacity; }             \
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; } \
  uint32_t get_KOF_copy_capacity() const override;                             \
  void KOF_trim_capacity() override;                                           \
  void KOF_resize_to_length(uint32_t new_length) override;                     \
  void KOF_increase_length_by(uint32_t count) override;                        \
  void KOF_ensure_capacity(uint32_t count) override;                           \
  void KOF_ensure_capacity_for_more(uint32_t count) override;                  \
                                                                               \
  void KOF_##W##_replace_storage_with_elements_count_capacity(                 \
      E *const *values, uint32_t count, uint32_t capacity) override;           \
  void KOF_##W##_copy_from_capacity(Impl *other, uint32_t capacity) override;  \
  /* The whole-contents copies (a link becomes an owned list). */              \
  void KOF_##W##_copy_elements_count(E *const *values, uint32_t count);        \
  void KOF_##W##_copy_from(Impl *other) override;                              \
  void KOF_##W##_copy_from_range(Impl *other, uint64_t range);                 \
  void KOF_copy_contents_of(KOF_Collection *other) override;                   \
  Final *KOF_copy() override;                                                  \
                                                                               \
  void KOF_##W##_set_to_element(E *value);                                     \
  void KOF_##W##_append_element(E *value);                                     \
  void KOF_object_array_append_element(E *value) { KOF_##W##_append_element(value); } \
  void KOF_##W##_append_array(Impl *other);                                    \
  void KOF_##W##_append_elements_count(E *const *values, uint32_t count);      \
  void KOF_##W##_insert_element_at_index(E *value, uint32_t index);            \
  void KOF_##W##_insert_array_at_index(Impl *other, uint32_t index);          \
  void KOF_##W##_replace_element_at_index_with_array(uint32_t index, Impl *other); \
  void KOF_##W##_replace_range_with_array(uint64_t range, Impl *other);        \
  uint32_t KOF_##W##_replace_occurrences_of_with(E *pattern, E *replacement);  \
  uint32_t KOF_##W##_ordered_find_or_insert_comparison_insert(                 \
      E *value, KOF_Compare_Function<E *> function, uint8_t insert);           \
                                                                               \
  /* A count and each element's own record; a count or an element record   */  \
  /* that does not fit the bytes is refused (answers 0, list unchanged).   */  \
  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override; \
  uint32_t KOF_decode_text_contents(KOF_String *text) override;                \
                                                                               \
  /* Internal: an element for slot `length`, growing by one; nil when refused. */ \
  E *zq_append_slot(ZQ_Selector selector);                                     \
                                                                               \
 protected:                                                                    \
  ~Final() override;                                                           \
                                                                               \
 public:
