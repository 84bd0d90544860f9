// The byte array family: KOF_Bytes_Base, KOF_Bytes_Implementation, KOF_Bytes
// and the fast single append KOF_bytes_append. Elements are 8-bit values,
// compared and printed as unsigned (0 to 255).
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

// These names describe the family to the shared .inc files, so they have to be set before such a
// file is included below. kof_bytes.cpp sets the same three to the same tokens and adds
// KOF_FAMILY_TRAITS; a change here has to be made there too.
#define KOF_FAMILY KOF_Bytes
#define KOF_FAMILY_WORD bytes
// Signedness decides the order: as uint8_t, 0x80 is 128 and comes after 0x7F, while a signed type
// would make it -128 and put it first.
#define KOF_FAMILY_ELEMENT uint8_t

// Declares element access as a virtual call but no element storage, so code that holds only this
// type reads through KOF_bytes_element_at_index.
class KOF_Bytes_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Bytes_Base)
// <spelled-out "foundation/collections/kof_collection_base_members.inc">
 public:
  KOF_Bytes_Base *KOF_init() override;
  virtual uint8_t KOF_bytes_element_at_index(uint32_t index);
  void KOF_print_to(KOF_Stream *stream) override;
  void KOF_print_on(KOF_Stream *stream) override;
  void KOF_print_on_string_stream(KOF_Stream *stream) override;
  void KOF_receive_from(KOF_Stream *stream) override;
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
// </spelled-out>
};

// Adds the elements and their length, but no capacity. Appending, inserting and ensuring room are
// therefore declared in KOF_Bytes, which records how much room its block has. A parameter of this
// type accepts objects of either class.
class KOF_Bytes_Implementation : public KOF_Bytes_Base {
  ZQ_DECLARE_CLASS(KOF_Bytes_Implementation)
// <spelled-out "foundation/collections/kof_collection_implementation_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  // Null at first, with length 0 to match. The inline accessors below read through it without a
  // null test, so callers must check the length before reading.
  uint8_t *elements = nullptr;
  // Number of elements in use, counted from elements[0]; valid indices run from 0 to length - 1.
  uint32_t length = 0;

  // Being static, this pair is hidden, not overridden, by the pair in KOF_Bytes: the class named
  // in the call decides which one runs, not the class of an object.
  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  // The return type is narrowed to this class, and again in KOF_Bytes, so the result of an init
  // needs no cast.
  KOF_Bytes_Implementation *KOF_init() override;
  KOF_Bytes_Implementation *KOF_init_with_capacity(uint32_t count) override;
  KOF_Bytes_Implementation *KOF_init_with_length(uint32_t count) override;
  // The pointer is not const because the elements field, which gives write access, could not hold
  // a const one. The parameter hides that field, so a definition keeping the name must write
  // this->elements to reach it.
  virtual KOF_Bytes_Implementation *KOF_bytes_init_link_to_count(uint8_t *elements,
                                                          uint32_t count);
  virtual KOF_Bytes_Implementation *KOF_bytes_init_link_to_range(KOF_Bytes_Implementation *other,
                                                                uint64_t range);
  virtual KOF_Bytes_Implementation *KOF_bytes_init_with_elements_count(
      const uint8_t *elements, uint32_t count);
  virtual KOF_Bytes_Implementation *KOF_bytes_init_with_copy_of(KOF_Bytes_Implementation *other);

  uint32_t get_KOF_length() const override { return length; }
  // Stores the number and nothing else: no growth and no clearing. Raising the length from 3 to 5
  // makes whatever lies in elements[3] and elements[4] part of the array, so the block must
  // already hold those slots.
  void set_KOF_length(uint32_t new_length) override { length = new_length; }
  // The length decides, not the pointer: an array that has storage but no elements in use is
  // empty.
  uint8_t KOF_is_empty() const override { return length == 0; }
  uint8_t KOF_is_not_empty() const override { return length != 0; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_truncate_to_length(uint32_t new_length) override;
  void KOF_remove_last_elements(uint32_t count) override;
  void KOF_remove_last_element() override;
  void KOF_remove_all_elements() override;

  uint8_t *get_KOF_bytes_elements() const { return elements; }
  // Changes the pointer alone. The length and, in KOF_Bytes, the capacity keep their values, and
  // the old block is not released here, so the caller has to bring the numbers into line with the
  // new block before the next access or append.
  void set_KOF_bytes_elements(uint8_t *new_elements) {
    elements = new_elements;
  }
  KOF_Bytes_Implementation *KOF_bytes_set_link_to_count(uint8_t *elements,
                                                             uint32_t count);
  void KOF_bytes_set_link_to_range(KOF_Bytes_Implementation *other, uint64_t range);
  // Takes a capacity although this class has no field for one. KOF_Bytes overrides it, and since
  // it is virtual, a call through a KOF_Bytes_Implementation pointer reaches that override.
  virtual void KOF_bytes_replace_storage_with_elements_count_capacity(
      const uint8_t *elements, uint32_t count, uint32_t capacity);
  virtual void KOF_bytes_copy_from_capacity(KOF_Bytes_Implementation *other,
                                                uint32_t capacity);
  virtual void KOF_bytes_copy_from(KOF_Bytes_Implementation *other);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  virtual void KOF_bytes_copy_attributes_from_capacity(KOF_Bytes_Implementation *other,
                                                           uint32_t capacity);

  // There is no range check, so the caller keeps index below length. On an object of this class or
  // KOF_Bytes, a call made through KOF_Bytes_Base is dispatched here.
  uint8_t KOF_bytes_element_at_index(uint32_t index) override {
    return elements[index];
  }
  // Index 0 is the last element: with length 5, index 1 reads elements[3]. The arithmetic is
  // unsigned, so an index of length or more wraps to a huge position instead of going negative;
  // the caller must keep it below length.
  uint8_t KOF_bytes_element_at_index_from_end(uint32_t index) const {
    return elements[length - 1 - index];
  }
  uint8_t KOF_bytes_first_element() const { return elements[0]; }
  // Needs a non-empty array: with length 0 the position length - 1 would wrap to 4294967295.
  uint8_t KOF_bytes_last_element() const { return elements[length - 1]; }
  // Not virtual, unlike KOF_bytes_replace_element_at_index_with, so a subclass can change what a
  // replacement does through a pointer of this type, but not what this setter does.
  void KOF_bytes_set_element_at_index_to(uint32_t index, uint8_t value);
  virtual void KOF_bytes_replace_element_at_index_with(uint32_t index,
                                                           uint8_t value);
  void KOF_bytes_set_element_from_end_to(uint32_t index, uint8_t value);

  void KOF_bytes_replace_range_with_element(uint64_t range, uint8_t value);
  uint32_t KOF_bytes_replace_element_with_element(uint8_t old_value,
                                                      uint8_t new_value);
  void KOF_bytes_fill_with(uint8_t value);
  void KOF_bytes_fill_range_with(uint64_t range, uint8_t value);

  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(uint64_t range) override;
  void KOF_bytes_remove_occurrences_of(uint8_t value);

  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_sort_ascending() override;
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_bytes_sort_with_function(KOF_Compare_Function<uint8_t> function);
  void KOF_bytes_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,
                                              KOF_Compare_Function<uint8_t> function);

  uint32_t KOF_bytes_index_of_element(uint8_t value) const;
  uint32_t KOF_bytes_index_of_elements_count(const uint8_t *elements,
                                                 uint32_t count) const;
  uint32_t KOF_bytes_last_index_of_element(uint8_t value) const;
  uint32_t KOF_bytes_ordered_find(uint8_t value) const;
  uint32_t KOF_bytes_ordered_find_nearest(uint8_t value) const;
  uint32_t KOF_bytes_ordered_find_comparison(uint8_t value,
                                           KOF_Compare_Function<uint8_t> function) const;
  uint32_t KOF_bytes_ordered_find_nearest_comparison(
      uint8_t value, KOF_Compare_Function<uint8_t> function) const;

  // Compares within the family only; KOF_equals_contents_of takes a KOF_Collection, so it can be
  // called when the other object's family is not known.
  uint8_t KOF_bytes_equals(KOF_Bytes_Implementation *other) const;
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;
  uint8_t KOF_bytes_minimum() const;
  uint8_t KOF_bytes_maximum() const;
  KOF_Min_Max<uint8_t> KOF_bytes_minimum_and_maximum() const;

  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;
  // The family's text form is hexadecimal: 255 appears as ff and 16 as 10. Bytes_Traits also reads
  // in base 16, so reading 10 as decimal would give the wrong byte.
  void KOF_write_text_contents_to(KOF_String *text) override;
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  void KOF_reserved_collection_operation(ZQ_Root *object) override;

 protected:
  // Protected, so outside code can neither delete an array directly nor declare one as a local
  // variable.
  ~KOF_Bytes_Implementation() override;

 public:
// </spelled-out>
};

class KOF_Bytes : public KOF_Bytes_Implementation {
  ZQ_DECLARE_CLASS(KOF_Bytes)
// <spelled-out "foundation/collections/kof_collection_final_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  // Slots available in elements, of which the first length are in use. With capacity 16 and length
  // 15, one append fits in place and the next has to grow the block. It must not exceed the
  // block's real size, because the in-place appends rely on it.
  uint32_t capacity = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_Bytes *KOF_init() override;
  KOF_Bytes *KOF_init_with_capacity(uint32_t count) override;
  KOF_Bytes *KOF_init_with_length(uint32_t count) override;
  KOF_Bytes *KOF_init_unallocated() override;
  KOF_Bytes *KOF_bytes_init_link_to_count(uint8_t *elements, uint32_t count) override;
  KOF_Bytes *KOF_bytes_init_link_to_range(KOF_Bytes_Implementation *other,
                                                     uint64_t range) override;
  KOF_Bytes *KOF_bytes_init_with_elements_count(const uint8_t *elements,
                                                           uint32_t count) override;
  KOF_Bytes *KOF_bytes_init_with_copy_of(KOF_Bytes_Implementation *other) override;

  uint32_t get_KOF_capacity() const override { return capacity; }
  // Records a number without reallocating; use KOF_ensure_capacity to ask for room. A value larger
  // than the block would let a later in-place append write past its end.
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t new_length) override;
  void KOF_increase_length_by(uint32_t count) override;
  void KOF_ensure_capacity(uint32_t count) override;
  void KOF_ensure_capacity_for_more(uint32_t count) override;

  void KOF_bytes_replace_storage_with_elements_count_capacity(const uint8_t *elements,
                                                            uint32_t count,
                                                            uint32_t capacity) override;
  void KOF_bytes_copy_from_capacity(KOF_Bytes_Implementation *other,
                                        uint32_t capacity) override;
  void KOF_bytes_copy_from(KOF_Bytes_Implementation *other) override;
  void KOF_bytes_copy_from_range(KOF_Bytes_Implementation *other, uint64_t range);
  void KOF_bytes_copy_elements_count(const uint8_t *elements, uint32_t count);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  KOF_Bytes *KOF_copy() override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;

  void KOF_bytes_set_to_element(uint8_t value);
  // The appends store inline while the elements fit the room left in
  // storage of the collection's own; growth, a link's refusal and elements
  // that are object references go out of line.
  void KOF_bytes_append_element(uint8_t value) {
    // A false answer has to mean that nothing was stored, since the same value is then handed on
    // and would otherwise be added twice.
    if (!KOF_append_in_place(this, &KOF_Bytes::elements, value)) append_element_out_of_line(value);
  }
  void KOF_bytes_append_array(KOF_Bytes_Implementation *other);
  void KOF_bytes_append_elements_count(const uint8_t *run, uint32_t count) {
    // The run goes in whole or not at all: with length 14 and capacity 16, a run of 2 fits, while
    // a run of 3 is passed on entire, with its original pointer and count.
    if (!KOF_append_run_in_place(this, &KOF_Bytes::elements, run, count))
      append_elements_out_of_line(run, count);
  }
  void KOF_bytes_insert_element_at_index(uint8_t value, uint32_t index);
  void KOF_bytes_insert_array_at_index(KOF_Bytes_Implementation *other, uint32_t index);
  void KOF_bytes_replace_element_at_index_with_array(uint32_t index,
                                                         KOF_Bytes_Implementation *other);
  void KOF_bytes_replace_range_with_array(uint64_t range, KOF_Bytes_Implementation *other);
  uint32_t KOF_bytes_replace_occurrences_of_with(KOF_Bytes_Implementation *pattern,
                                                     KOF_Bytes_Implementation *replacement);
  uint32_t KOF_bytes_ordered_find_or_insert_comparison_insert(
      uint8_t value, KOF_Compare_Function<uint8_t> function, uint8_t insert);

  // The swap flag makes no difference to the elements themselves, since Bytes_Traits::swap returns
  // a byte unchanged.
  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  uint32_t KOF_decode_text_contents(KOF_String *text) override;
  uint8_t KOF_reads_text_contents() const override;

 protected:
  ~KOF_Bytes() override;

 private:
  // Slow halves of the two inline appends above, which call them with unchanged arguments after
  // the in-place attempt has failed.
  void append_element_out_of_line(uint8_t value);
  void append_elements_out_of_line(const uint8_t *run, uint32_t count);

 public:
// </spelled-out>
};

#include "foundation/collections/kof_family_end.inc"

// Names the result type of KOF_bytes_minimum_and_maximum without a template argument.
typedef KOF_Min_Max<uint8_t> KOF_Bytes_Min_Max;

extern "C" {
// Appends one element without dispatch. A link is refused with a message on
// standard error; a full array grows to 16, then doubles.
void KOF_bytes_append_growing(KOF_Bytes *array, uint8_t value);
// Set-up entry of the module; there is nothing to build.
void KOF_bytes_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_bytes_append(KOF_Bytes *array, uint8_t value) {
  // Takes a KOF_Bytes because the room left can only be worked out where there is a capacity. The
  // member append does the same in-place attempt but falls back to its own private method, so a
  // change to the growth or refusal rules has to consider both paths.
  if (!KOF_append_in_place(array, &KOF_Bytes::elements, value)) KOF_bytes_append_growing(array, value);
}

// A run of single appends to one byte array with the end of its elements
// and of its room held in the appender (kof_collection.h): a byte stored
// into the elements could otherwise be the array's own length or capacity
// to the compiler, so each KOF_bytes_append reads the header again. A link
// goes each time to KOF_bytes_append_growing, which refuses it as
// KOF_bytes_append does.
using KOF_Bytes_Appender = KOF_Run_Appender<KOF_Bytes, uint8_t, &KOF_Bytes::elements, KOF_bytes_append_growing>;
