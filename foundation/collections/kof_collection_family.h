// Declaration macros of the collection template. A family header declares
// its three classes with these; the family's .cpp defines them with the
// matching macros of kof_collection_template.h (included by .cpp files only).
//
// Arguments common to the macros:
//   Base  the family base class       Impl  the implementation class
//   Final the final class             T     the element type
//   W     the family word (bytes, string, unsigned_array, ...)
//   E     the name of the elements field (elements, characters)
// and the names that a family may spell its own way (the string family calls
// its elements accessor get_KOF_characters, its link initialiser
// KOF_init_with_characters_length, and so on).
#pragma once

#include "foundation/collections/kof_collection.h"

// The abstract family base: the element access that the implementation gives.
#define KOF_COLLECTION_BASE_MEMBERS(Base, T, W)                               \
 public:                                                                       \
  typedef Base zq_family_base;                                                 \
  Base *KOF_init() override;                                                   \
  virtual T KOF_##W##_element_at_index(uint32_t index);                        \
  void KOF_print_to(KOF_Stream *stream) override;                              \
  void KOF_print_on(KOF_Stream *stream) override;                              \
  void KOF_print_on_string_stream(KOF_Stream *stream) override;                \
  void KOF_receive_from(KOF_Stream *stream) override;                          \
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;            \
  void KOF_copy_attributes_from(KOF_Collection *other) override;

// The implementation layer: fields (elements pointer, length) and every
// operation that needs no more storage.
#define KOF_COLLECTION_IMPLEMENTATION_MEMBERS(Impl, T, W, E, GET_E, SET_E, INIT_LINK) \
 public:                                                                       \
  T *E = nullptr;                                                              \
  uint32_t length = 0;                                                         \
                                                                               \
  static uint32_t get_KOF_minimum_capacity();                                  \
  static void set_KOF_minimum_capacity(uint32_t value);                        \
                                                                               \
  Impl *KOF_init() override;                                                   \
  Impl *KOF_init_with_capacity(uint32_t count) override;                       \
  Impl *KOF_init_with_length(uint32_t count) override;                         \
  virtual Impl *INIT_LINK(T *elements, uint32_t count);                        \
  virtual Impl *KOF_##W##_init_link_to_range(Impl *other, uint64_t range);     \
  virtual Impl *KOF_##W##_init_with_elements_count(const T *elements, uint32_t count); \
  virtual Impl *KOF_##W##_init_with_copy_of(Impl *other);                      \
                                                                               \
  uint32_t get_KOF_length() const override { return length; }                 \
  void set_KOF_length(uint32_t new_length) override { length = new_length; }   \
  uint8_t KOF_is_empty() const override { return length == 0; }                \
  uint8_t KOF_is_not_empty() const override { return length != 0; }            \
  uint32_t get_KOF_copy_capacity() const override;                             \
  void KOF_truncate_to_length(uint32_t new_length) override;                   \
  void KOF_remove_last_elements(uint32_t count) override;                      \
  void KOF_remove_last_element() override;                                     \
  void KOF_remove_all_elements() override;                                     \
                                                                               \
  T *GET_E() const { return E; }                                               \
  void SET_E(T *new_elements) { E = new_elements; }                            \
  Impl *KOF_##W##_set_link_to_count(T *elements, uint32_t count);              \
  void KOF_##W##_set_link_to_range(Impl *other, uint64_t range);               \
  virtual void KOF_##W##_replace_storage_with_elements_count_capacity(         \
      const T *elements, uint32_t count, uint32_t capacity);                   \
  virtual void KOF_##W##_copy_from_capacity(Impl *other, uint32_t capacity);   \
  virtual void KOF_##W##_copy_from(Impl *other);                               \
  void KOF_copy_contents_of(KOF_Collection *other) override;                   \
  void KOF_copy_attributes_from(KOF_Collection *other) override;               \
  virtual void KOF_##W##_copy_attributes_from_capacity(Impl *other, uint32_t capacity); \
                                                                               \
  T KOF_##W##_element_at_index(uint32_t index) override { return E[index]; }   \
  T KOF_##W##_element_at_index_from_end(uint32_t index) const { return E[length - 1 - index]; } \
  T KOF_##W##_first_element() const { return E[0]; }                           \
  T KOF_##W##_last_element() const { return E[length - 1]; }                   \
  void KOF_##W##_set_element_at_index_to(uint32_t index, T value);             \
  virtual void KOF_##W##_replace_element_at_index_with(uint32_t index, T value); \
  void KOF_##W##_set_element_from_end_to(uint32_t index, T value);             \
                                                                               \
  void KOF_##W##_replace_range_with_element(uint64_t range, T value);          \
  uint32_t KOF_##W##_replace_element_with_element(T old_value, T new_value);   \
  void KOF_##W##_fill_with(T value);                                           \
  void KOF_##W##_fill_range_with(uint64_t range, T value);                     \
                                                                               \
  void KOF_remove_element_at_index(uint32_t index) override;                   \
  void KOF_remove_range(uint64_t range) override;                              \
  void KOF_##W##_remove_occurrences_of(T value);                               \
                                                                               \
  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;              \
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;          \
  void KOF_reverse() override;                                                 \
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;   \
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;       \
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;       \
  void KOF_sort_ascending() override;                                          \
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override; \
  void KOF_##W##_sort_with_function(KOF_Compare_Function<T> function);         \
  void KOF_##W##_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,   \
                                                KOF_Compare_Function<T> function); \
                                                                               \
  uint32_t KOF_##W##_index_of_element(T value) const;                          \
  uint32_t KOF_##W##_index_of_elements_count(const T *elements, uint32_t count) const; \
  uint32_t KOF_##W##_last_index_of_element(T value) const;                     \
  uint32_t KOF_##W##_ordered_find(T value) const;                              \
  uint32_t KOF_##W##_ordered_find_nearest(T value) const;                      \
  uint32_t KOF_##W##_ordered_find_comparison(T value, KOF_Compare_Function<T> function) const; \
  uint32_t KOF_##W##_ordered_find_nearest_comparison(T value, KOF_Compare_Function<T> function) const; \
                                                                               \
  uint8_t KOF_##W##_equals(Impl *other) const;                                 \
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;              \
  T KOF_##W##_minimum() const;                                                 \
  T KOF_##W##_maximum() const;                                                 \
  KOF_Min_Max<T> KOF_##W##_minimum_and_maximum() const;                        \
                                                                               \
  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override; \
  void KOF_write_text_contents_to(KOF_String *text) override;                  \
  void KOF_write_binary_contents_to(KOF_String *bytes) override;               \
  void KOF_reserved_collection_operation(ZQ_Root *object) override;            \
                                                                               \
 protected:                                                                    \
  ~Impl() override;                                                            \
                                                                               \
 public:

// The final layer: the capacity field, growth, copies into own storage and
// refusal of every change of storage on a link.
#define KOF_COLLECTION_FINAL_MEMBERS(Final, Impl, T, W, INIT_LINK, COPY_ELEMENTS, APPEND_ELEMENTS) \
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
  Final *INIT_LINK(T *elements, uint32_t count) override;                      \
  Final *KOF_##W##_init_link_to_range(Impl *other, uint64_t range) override;   \
  Final *KOF_##W##_init_with_elements_count(const T *elements, uint32_t count) override; \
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
      const T *elements, uint32_t count, uint32_t capacity) override;          \
  void KOF_##W##_copy_from_capacity(Impl *other, uint32_t capacity) override;  \
  void KOF_##W##_copy_from(Impl *other) override;                              \
  void KOF_##W##_copy_from_range(Impl *other, uint64_t range);                 \
  void COPY_ELEMENTS(const T *elements, uint32_t count);                       \
  void KOF_copy_contents_of(KOF_Collection *other) override;                   \
  Final *KOF_copy() override;                                                  \
  void KOF_copy_attributes_from(KOF_Collection *other) override;               \
                                                                               \
  void KOF_##W##_set_to_element(T value);                                      \
  void KOF_##W##_append_element(T value);                                      \
  void KOF_##W##_append_array(Impl *other);                                    \
  void APPEND_ELEMENTS(const T *elements, uint32_t count);                     \
  void KOF_##W##_insert_element_at_index(T value, uint32_t index);             \
  void KOF_##W##_insert_array_at_index(Impl *other, uint32_t index);           \
  void KOF_##W##_replace_element_at_index_with_array(uint32_t index, Impl *other); \
  void KOF_##W##_replace_range_with_array(uint64_t range, Impl *other);        \
  uint32_t KOF_##W##_replace_occurrences_of_with(Impl *pattern, Impl *replacement); \
  uint32_t KOF_##W##_ordered_find_or_insert_comparison_insert(                 \
      T value, KOF_Compare_Function<T> function, uint8_t insert);              \
                                                                               \
  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override; \
  uint32_t KOF_decode_text_contents(KOF_String *text) override;                \
                                                                               \
 protected:                                                                    \
  ~Final() override;                                                           \
                                                                               \
 public:
