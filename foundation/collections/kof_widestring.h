// The wide string: text of unsigned 32-bit cells. A final wide string holds,
// in order: storage mode, table index, characters, length, capacity (the
// layout of the character string with 32-bit cells).
//
// What a cell holds depends on where it came from, and no code-point
// decoding is done anywhere in the family:
// - from UTF-16 text, one code unit per cell, zero-extended (a character
//   beyond U+FFFF takes two cells, its surrogates);
// - from 8-bit text, one byte per cell, sign-extended: 0x41 gives 0x00000041,
//   0xE9 gives 0xFFFFFFE9.
// Conversion to UTF-16 keeps the low 16 bits of each cell. Cells compare as
// unsigned values.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#include <string>
#include <string_view>

#define KOF_FAMILY KOF_Widestring
#define KOF_FAMILY_WORD widestring
#define KOF_FAMILY_ELEMENT uint32_t
#define KOF_FAMILY_ELEMENTS characters

class KOF_Widestring_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Widestring_Base)

  // Index in the name table; 0xFFFFFFFF when not interned.
  uint32_t table_index = KOF_NOT_FOUND;

// <spelled-out "foundation/collections/kof_collection_base_members.inc">
 public:
  KOF_Widestring_Base *KOF_init() override;
  virtual uint32_t KOF_widestring_element_at_index(uint32_t index);
  void KOF_print_to(KOF_Stream *stream) override;
  void KOF_print_on(KOF_Stream *stream) override;
  void KOF_print_on_string_stream(KOF_Stream *stream) override;
  void KOF_receive_from(KOF_Stream *stream) override;
  void KOF_receive_from_string_stream(KOF_Stream *stream) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
// </spelled-out>

  uint32_t get_KOF_table_index() const { return table_index; }
  void set_KOF_table_index(uint32_t index) { table_index = index; }
};

class KOF_Widestring_Implementation : public KOF_Widestring_Base {
  ZQ_DECLARE_CLASS(KOF_Widestring_Implementation)
// <spelled-out "foundation/collections/kof_collection_implementation_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  uint32_t *characters = nullptr;
  uint32_t length = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_Widestring_Implementation *KOF_init() override;
  KOF_Widestring_Implementation *KOF_init_with_capacity(uint32_t count) override;
  KOF_Widestring_Implementation *KOF_init_with_length(uint32_t count) override;
  virtual KOF_Widestring_Implementation *KOF_widestring_init_link_to_count(uint32_t *elements,
                                                          uint32_t count);
  virtual KOF_Widestring_Implementation *KOF_widestring_init_link_to_range(KOF_Widestring_Implementation *other,
                                                                uint64_t range);
  virtual KOF_Widestring_Implementation *KOF_widestring_init_with_elements_count(
      const uint32_t *elements, uint32_t count);
  virtual KOF_Widestring_Implementation *KOF_widestring_init_with_copy_of(KOF_Widestring_Implementation *other);

  uint32_t get_KOF_length() const override { return length; }
  void set_KOF_length(uint32_t new_length) override { length = new_length; }
  uint8_t KOF_is_empty() const override { return length == 0; }
  uint8_t KOF_is_not_empty() const override { return length != 0; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_truncate_to_length(uint32_t new_length) override;
  void KOF_remove_last_elements(uint32_t count) override;
  void KOF_remove_last_element() override;
  void KOF_remove_all_elements() override;

  uint32_t *get_KOF_widestring_elements() const { return characters; }
  void set_KOF_widestring_elements(uint32_t *new_elements) {
    characters = new_elements;
  }
  KOF_Widestring_Implementation *KOF_widestring_set_link_to_count(uint32_t *elements,
                                                             uint32_t count);
  void KOF_widestring_set_link_to_range(KOF_Widestring_Implementation *other, uint64_t range);
  virtual void KOF_widestring_replace_storage_with_elements_count_capacity(
      const uint32_t *elements, uint32_t count, uint32_t capacity);
  virtual void KOF_widestring_copy_from_capacity(KOF_Widestring_Implementation *other,
                                                uint32_t capacity);
  virtual void KOF_widestring_copy_from(KOF_Widestring_Implementation *other);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  virtual void KOF_widestring_copy_attributes_from_capacity(KOF_Widestring_Implementation *other,
                                                           uint32_t capacity);

  uint32_t KOF_widestring_element_at_index(uint32_t index) override {
    return characters[index];
  }
  uint32_t KOF_widestring_element_at_index_from_end(uint32_t index) const {
    return characters[length - 1 - index];
  }
  uint32_t KOF_widestring_first_element() const { return characters[0]; }
  uint32_t KOF_widestring_last_element() const { return characters[length - 1]; }
  void KOF_widestring_set_element_at_index_to(uint32_t index, uint32_t value);
  virtual void KOF_widestring_replace_element_at_index_with(uint32_t index,
                                                           uint32_t value);
  void KOF_widestring_set_element_from_end_to(uint32_t index, uint32_t value);

  void KOF_widestring_replace_range_with_element(uint64_t range, uint32_t value);
  uint32_t KOF_widestring_replace_element_with_element(uint32_t old_value,
                                                      uint32_t new_value);
  void KOF_widestring_fill_with(uint32_t value);
  void KOF_widestring_fill_range_with(uint64_t range, uint32_t value);

  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(uint64_t range) override;
  void KOF_widestring_remove_occurrences_of(uint32_t value);

  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_sort_ascending() override;
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_widestring_sort_with_function(KOF_Compare_Function<uint32_t> function);
  void KOF_widestring_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,
                                              KOF_Compare_Function<uint32_t> function);

  uint32_t KOF_widestring_index_of_element(uint32_t value) const;
  uint32_t KOF_widestring_index_of_elements_count(const uint32_t *elements,
                                                 uint32_t count) const;
  uint32_t KOF_widestring_last_index_of_element(uint32_t value) const;
  uint32_t KOF_widestring_ordered_find(uint32_t value) const;
  uint32_t KOF_widestring_ordered_find_nearest(uint32_t value) const;
  uint32_t KOF_widestring_ordered_find_comparison(uint32_t value,
                                           KOF_Compare_Function<uint32_t> function) const;
  uint32_t KOF_widestring_ordered_find_nearest_comparison(
      uint32_t value, KOF_Compare_Function<uint32_t> function) const;

  uint8_t KOF_widestring_equals(KOF_Widestring_Implementation *other) const;
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;
  uint32_t KOF_widestring_minimum() const;
  uint32_t KOF_widestring_maximum() const;
  KOF_Min_Max<uint32_t> KOF_widestring_minimum_and_maximum() const;

  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;
  void KOF_write_text_contents_to(KOF_String *text) override;
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  void KOF_reserved_collection_operation(ZQ_Root *object) override;

 protected:
  ~KOF_Widestring_Implementation() override;

 public:
// </spelled-out>

  // An owned string of exactly `count` cells widened from the bytes.
  virtual KOF_Widestring_Implementation *KOF_init_with_characters_length(const char *text,
                                                                          uint32_t count);

  // ---- Comparing (unsigned cells; a common prefix puts the shorter first) ----
  uint8_t KOF_widestring_is_less_than(KOF_Widestring_Implementation *other) const;
  // 1 equal, 2 the receiver sorts first, 3 it sorts after.
  uint32_t KOF_widestring_compare(KOF_Widestring_Implementation *other) const;

  // ---- UTF-16 and UTF-8 out ----
  // The low 16 bits of every cell, in order.
  std::u16string KOF_utf16_value() const;
  // The UTF-16 value as UTF-8 (an unpaired surrogate becomes U+FFFD).
  std::string KOF_utf8_value() const;
};

class KOF_Widestring : public KOF_Widestring_Implementation {
  ZQ_DECLARE_CLASS(KOF_Widestring)
// <spelled-out "foundation/collections/kof_collection_final_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  uint32_t capacity = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_Widestring *KOF_init() override;
  KOF_Widestring *KOF_init_with_capacity(uint32_t count) override;
  KOF_Widestring *KOF_init_with_length(uint32_t count) override;
  KOF_Widestring *KOF_init_unallocated() override;
  KOF_Widestring *KOF_widestring_init_link_to_count(uint32_t *elements, uint32_t count) override;
  KOF_Widestring *KOF_widestring_init_link_to_range(KOF_Widestring_Implementation *other,
                                                     uint64_t range) override;
  KOF_Widestring *KOF_widestring_init_with_elements_count(const uint32_t *elements,
                                                           uint32_t count) override;
  KOF_Widestring *KOF_widestring_init_with_copy_of(KOF_Widestring_Implementation *other) override;

  uint32_t get_KOF_capacity() const override { return capacity; }
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t new_length) override;
  void KOF_increase_length_by(uint32_t count) override;
  void KOF_ensure_capacity(uint32_t count) override;
  void KOF_ensure_capacity_for_more(uint32_t count) override;

  void KOF_widestring_replace_storage_with_elements_count_capacity(const uint32_t *elements,
                                                            uint32_t count,
                                                            uint32_t capacity) override;
  void KOF_widestring_copy_from_capacity(KOF_Widestring_Implementation *other,
                                        uint32_t capacity) override;
  void KOF_widestring_copy_from(KOF_Widestring_Implementation *other) override;
  void KOF_widestring_copy_from_range(KOF_Widestring_Implementation *other, uint64_t range);
  void KOF_widestring_copy_elements_count(const uint32_t *elements, uint32_t count);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  KOF_Widestring *KOF_copy() override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;

  void KOF_widestring_set_to_element(uint32_t value);
  // The appends store inline while the elements fit the room left in
  // storage of the collection's own; growth, a link's refusal and elements
  // that are object references go out of line.
  void KOF_widestring_append_element(uint32_t value) {
    if (!KOF_append_in_place(this, &KOF_Widestring::characters, value)) append_element_out_of_line(value);
  }
  void KOF_widestring_append_array(KOF_Widestring_Implementation *other);
  void KOF_widestring_append_elements_count(const uint32_t *run, uint32_t count) {
    if (!KOF_append_run_in_place(this, &KOF_Widestring::characters, run, count))
      append_elements_out_of_line(run, count);
  }
  void KOF_widestring_insert_element_at_index(uint32_t value, uint32_t index);
  void KOF_widestring_insert_array_at_index(KOF_Widestring_Implementation *other, uint32_t index);
  void KOF_widestring_replace_element_at_index_with_array(uint32_t index,
                                                         KOF_Widestring_Implementation *other);
  void KOF_widestring_replace_range_with_array(uint64_t range, KOF_Widestring_Implementation *other);
  uint32_t KOF_widestring_replace_occurrences_of_with(KOF_Widestring_Implementation *pattern,
                                                     KOF_Widestring_Implementation *replacement);
  uint32_t KOF_widestring_ordered_find_or_insert_comparison_insert(
      uint32_t value, KOF_Compare_Function<uint32_t> function, uint8_t insert);

  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  uint32_t KOF_decode_text_contents(KOF_String *text) override;
  uint8_t KOF_reads_text_contents() const override;

 protected:
  ~KOF_Widestring() override;

 private:
  void append_element_out_of_line(uint32_t value);
  void append_elements_out_of_line(const uint32_t *run, uint32_t count);

 public:
// </spelled-out>

  KOF_Widestring *KOF_init_with_characters_length(const char *text, uint32_t count) override;
  // Widens the record's bytes (never a link on them).
  KOF_Widestring *KOF_init_link_to_c_string(KOF_C_String text);
  // The contents become the widened bytes; refused on a link or interned string.
  void KOF_copy_characters_length(const char *text, uint32_t count);
  void KOF_copy_c_string(KOF_C_String text);
  // Appends the widened bytes; refused on a link (even with no bytes).
  void KOF_append_characters_length(const char *text, uint32_t count);
  void KOF_append_c_string(KOF_C_String text);

  // ---- UTF-16 and UTF-8 in (one unit per cell, zero-extended) ----
  KOF_Widestring *KOF_init_from_utf16_units_count(const char16_t *units, uint32_t count);
  // Resizes, then fills; refused on a link (contents unchanged).
  void KOF_set_from_utf16_units_count(const char16_t *units, uint32_t count);
  // Strict UTF-8; malformed text gives an empty string.
  KOF_Widestring *KOF_init_from_utf8(std::string_view text);
  void KOF_set_from_utf8(std::string_view text);
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<uint32_t> KOF_Widestring_Min_Max;

extern "C" {
// Appends one cell without dispatch (see KOF_bytes_append).
void KOF_widestring_append_growing(KOF_Widestring *string, uint32_t cell);
void KOF_widestring_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_widestring_append(KOF_Widestring *string, uint32_t cell) {
  if (!KOF_append_in_place(string, &KOF_Widestring::characters, cell)) KOF_widestring_append_growing(string, cell);
}
