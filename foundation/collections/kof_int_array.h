// The int array family (signed 32-bit elements, compared as signed): the
// same machinery as the unsigned array for signed values, with sums, ramps
// and element-wise additions taken modulo 2^32.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Int_Array
#define KOF_FAMILY_WORD int_array
#define KOF_FAMILY_ELEMENT int32_t

class KOF_Int_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Int_Array_Base)
// <spelled-out "foundation/collections/kof_collection_base_members.inc">
 public:
  KOF_Int_Array_Base *KOF_init() override;
  virtual int32_t KOF_int_array_element_at_index(uint32_t index);
  void KOF_print_to(KOF_Stream *stream) override;
  void KOF_print_on(KOF_Stream *stream) override;
  void KOF_print_on_string_stream(KOF_Stream *stream) override;
  void KOF_receive_from(KOF_Stream *stream) override;
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
// </spelled-out>
};

class KOF_Int_Array_Implementation : public KOF_Int_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Int_Array_Implementation)
// <spelled-out "foundation/collections/kof_collection_implementation_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  int32_t *elements = nullptr;
  uint32_t length = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_Int_Array_Implementation *KOF_init() override;
  KOF_Int_Array_Implementation *KOF_init_with_capacity(uint32_t count) override;
  KOF_Int_Array_Implementation *KOF_init_with_length(uint32_t count) override;
  virtual KOF_Int_Array_Implementation *KOF_int_array_init_link_to_count(int32_t *elements,
                                                          uint32_t count);
  virtual KOF_Int_Array_Implementation *KOF_int_array_init_link_to_range(KOF_Int_Array_Implementation *other,
                                                                uint64_t range);
  virtual KOF_Int_Array_Implementation *KOF_int_array_init_with_elements_count(
      const int32_t *elements, uint32_t count);
  virtual KOF_Int_Array_Implementation *KOF_int_array_init_with_copy_of(KOF_Int_Array_Implementation *other);

  uint32_t get_KOF_length() const override { return length; }
  void set_KOF_length(uint32_t new_length) override { length = new_length; }
  uint8_t KOF_is_empty() const override { return length == 0; }
  uint8_t KOF_is_not_empty() const override { return length != 0; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_truncate_to_length(uint32_t new_length) override;
  void KOF_remove_last_elements(uint32_t count) override;
  void KOF_remove_last_element() override;
  void KOF_remove_all_elements() override;

  int32_t *get_KOF_int_array_elements() const { return elements; }
  void set_KOF_int_array_elements(int32_t *new_elements) {
    elements = new_elements;
  }
  KOF_Int_Array_Implementation *KOF_int_array_set_link_to_count(int32_t *elements,
                                                             uint32_t count);
  void KOF_int_array_set_link_to_range(KOF_Int_Array_Implementation *other, uint64_t range);
  virtual void KOF_int_array_replace_storage_with_elements_count_capacity(
      const int32_t *elements, uint32_t count, uint32_t capacity);
  virtual void KOF_int_array_copy_from_capacity(KOF_Int_Array_Implementation *other,
                                                uint32_t capacity);
  virtual void KOF_int_array_copy_from(KOF_Int_Array_Implementation *other);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  virtual void KOF_int_array_copy_attributes_from_capacity(KOF_Int_Array_Implementation *other,
                                                           uint32_t capacity);

  int32_t KOF_int_array_element_at_index(uint32_t index) override {
    return elements[index];
  }
  int32_t KOF_int_array_element_at_index_from_end(uint32_t index) const {
    return elements[length - 1 - index];
  }
  int32_t KOF_int_array_first_element() const { return elements[0]; }
  int32_t KOF_int_array_last_element() const { return elements[length - 1]; }
  void KOF_int_array_set_element_at_index_to(uint32_t index, int32_t value);
  virtual void KOF_int_array_replace_element_at_index_with(uint32_t index,
                                                           int32_t value);
  void KOF_int_array_set_element_from_end_to(uint32_t index, int32_t value);

  void KOF_int_array_replace_range_with_element(uint64_t range, int32_t value);
  uint32_t KOF_int_array_replace_element_with_element(int32_t old_value,
                                                      int32_t new_value);
  void KOF_int_array_fill_with(int32_t value);
  void KOF_int_array_fill_range_with(uint64_t range, int32_t value);

  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(uint64_t range) override;
  void KOF_int_array_remove_occurrences_of(int32_t value);

  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_sort_ascending() override;
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_int_array_sort_with_function(KOF_Compare_Function<int32_t> function);
  void KOF_int_array_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,
                                              KOF_Compare_Function<int32_t> function);

  uint32_t KOF_int_array_index_of_element(int32_t value) const;
  uint32_t KOF_int_array_index_of_elements_count(const int32_t *elements,
                                                 uint32_t count) const;
  uint32_t KOF_int_array_last_index_of_element(int32_t value) const;
  uint32_t KOF_int_array_ordered_find(int32_t value) const;
  uint32_t KOF_int_array_ordered_find_nearest(int32_t value) const;
  uint32_t KOF_int_array_ordered_find_comparison(int32_t value,
                                           KOF_Compare_Function<int32_t> function) const;
  uint32_t KOF_int_array_ordered_find_nearest_comparison(
      int32_t value, KOF_Compare_Function<int32_t> function) const;

  uint8_t KOF_int_array_equals(KOF_Int_Array_Implementation *other) const;
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;
  int32_t KOF_int_array_minimum() const;
  int32_t KOF_int_array_maximum() const;
  KOF_Min_Max<int32_t> KOF_int_array_minimum_and_maximum() const;

  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;
  void KOF_write_text_contents_to(KOF_String *text) override;
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  void KOF_reserved_collection_operation(ZQ_Root *object) override;

 protected:
  ~KOF_Int_Array_Implementation() override;

 public:
// </spelled-out>

  // Arithmetic modulo 2^32.
  int32_t KOF_int_array_sum() const;
  // element i := start + step * i.
  void KOF_int_array_fill_ramp_step_start(int32_t step, int32_t start);
  // element i += other's element i, for the indices both arrays have.
  void KOF_int_array_add_array(KOF_Int_Array_Implementation *other);
  void KOF_int_array_add_value(int32_t value);
  // A new autoreleased array of the receiver's class: receiver + other.
  KOF_Int_Array_Implementation *KOF_int_array_sum_with(KOF_Int_Array_Implementation *other);
};

class KOF_Int_Array : public KOF_Int_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Int_Array)
// <spelled-out "foundation/collections/kof_collection_final_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  uint32_t capacity = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_Int_Array *KOF_init() override;
  KOF_Int_Array *KOF_init_with_capacity(uint32_t count) override;
  KOF_Int_Array *KOF_init_with_length(uint32_t count) override;
  KOF_Int_Array *KOF_init_unallocated() override;
  KOF_Int_Array *KOF_int_array_init_link_to_count(int32_t *elements, uint32_t count) override;
  KOF_Int_Array *KOF_int_array_init_link_to_range(KOF_Int_Array_Implementation *other,
                                                     uint64_t range) override;
  KOF_Int_Array *KOF_int_array_init_with_elements_count(const int32_t *elements,
                                                           uint32_t count) override;
  KOF_Int_Array *KOF_int_array_init_with_copy_of(KOF_Int_Array_Implementation *other) override;

  uint32_t get_KOF_capacity() const override { return capacity; }
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t new_length) override;
  void KOF_increase_length_by(uint32_t count) override;
  void KOF_ensure_capacity(uint32_t count) override;
  void KOF_ensure_capacity_for_more(uint32_t count) override;

  void KOF_int_array_replace_storage_with_elements_count_capacity(const int32_t *elements,
                                                            uint32_t count,
                                                            uint32_t capacity) override;
  void KOF_int_array_copy_from_capacity(KOF_Int_Array_Implementation *other,
                                        uint32_t capacity) override;
  void KOF_int_array_copy_from(KOF_Int_Array_Implementation *other) override;
  void KOF_int_array_copy_from_range(KOF_Int_Array_Implementation *other, uint64_t range);
  void KOF_int_array_copy_elements_count(const int32_t *elements, uint32_t count);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  KOF_Int_Array *KOF_copy() override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;

  void KOF_int_array_set_to_element(int32_t value);
  // The appends store inline while the elements fit the room left in
  // storage of the collection's own; growth, a link's refusal and elements
  // that are object references go out of line.
  void KOF_int_array_append_element(int32_t value) {
    if (!KOF_append_in_place(this, &KOF_Int_Array::elements, value)) append_element_out_of_line(value);
  }
  void KOF_int_array_append_array(KOF_Int_Array_Implementation *other);
  void KOF_int_array_append_elements_count(const int32_t *run, uint32_t count) {
    if (!KOF_append_run_in_place(this, &KOF_Int_Array::elements, run, count))
      append_elements_out_of_line(run, count);
  }
  void KOF_int_array_insert_element_at_index(int32_t value, uint32_t index);
  void KOF_int_array_insert_array_at_index(KOF_Int_Array_Implementation *other, uint32_t index);
  void KOF_int_array_replace_element_at_index_with_array(uint32_t index,
                                                         KOF_Int_Array_Implementation *other);
  void KOF_int_array_replace_range_with_array(uint64_t range, KOF_Int_Array_Implementation *other);
  uint32_t KOF_int_array_replace_occurrences_of_with(KOF_Int_Array_Implementation *pattern,
                                                     KOF_Int_Array_Implementation *replacement);
  uint32_t KOF_int_array_ordered_find_or_insert_comparison_insert(
      int32_t value, KOF_Compare_Function<int32_t> function, uint8_t insert);

  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  uint32_t KOF_decode_text_contents(KOF_String *text) override;
  uint8_t KOF_reads_text_contents() const override;

 protected:
  ~KOF_Int_Array() override;

 private:
  void append_element_out_of_line(int32_t value);
  void append_elements_out_of_line(const int32_t *run, uint32_t count);

 public:
// </spelled-out>
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<int32_t> KOF_Int_Min_Max;

extern "C" {
// Appends one element without dispatch (see KOF_bytes_append).
void KOF_int_array_append_growing(KOF_Int_Array *array, int32_t value);
void KOF_int_array_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_int_array_append(KOF_Int_Array *array, int32_t value) {
  if (!KOF_append_in_place(array, &KOF_Int_Array::elements, value)) KOF_int_array_append_growing(array, value);
}

// A run of single appends to one int array, its cursor held in registers
// (see KOF_Run_Appender in kof_collection.h).
using KOF_Int_Array_Appender =
    KOF_Run_Appender<KOF_Int_Array, int32_t, &KOF_Int_Array::elements, KOF_int_array_append_growing>;
