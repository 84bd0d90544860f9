// The character string: a growable run of 8-bit characters with an explicit
// length, not terminated by a zero unless KOF_null_terminate was sent since the
// last change. A final string holds, in order: storage mode, table index,
// characters, length, capacity. The capacity of an owned string always
// equals its allocation, so callers may write characters inline up to it
// and set the length themselves.
//
// Element operations (sort, ordered search, minimum, maximum, sum, the
// arithmetic) take a character as signed (-128..127); KOF_string_compare,
// KOF_string_is_less_than, KOF_string_equals and KOF_equals_contents_of
// compare bytes as unsigned.
//
// Text crosses the C++ boundary as UTF-8 (std::string_view in, std::string
// out). Encoding types: 0 and 1 ASCII, 2 and 4 UTF-8, 3 UTF-16 in this
// machine's byte order preceded by a byte-order mark.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#include <string>
#include <string_view>

class KOF_String_Implementation;

#include "foundation/collections/kof_string_family_names.inc"

class KOF_String_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_String_Base)

  // Index in the string index; 0xFFFFFFFF when not interned.
  uint32_t table_index = KOF_NOT_FOUND;

// <spelled-out "foundation/collections/kof_collection_base_members.inc">
 public:
  KOF_String_Base *KOF_init() override;
  virtual char KOF_string_element_at_index(uint32_t index);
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

class KOF_String_Implementation : public KOF_String_Base {
  ZQ_DECLARE_CLASS(KOF_String_Implementation)
// <spelled-out "foundation/collections/kof_collection_implementation_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  char *characters = nullptr;
  uint32_t length = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_String_Implementation *KOF_init() override;
  KOF_String_Implementation *KOF_init_with_capacity(uint32_t count) override;
  KOF_String_Implementation *KOF_init_with_length(uint32_t count) override;
  virtual KOF_String_Implementation *KOF_init_with_characters_length(char *elements,
                                                          uint32_t count);
  virtual KOF_String_Implementation *KOF_string_init_link_to_range(KOF_String_Implementation *other,
                                                                uint64_t range);
  virtual KOF_String_Implementation *KOF_string_init_with_elements_count(
      const char *elements, uint32_t count);
  virtual KOF_String_Implementation *KOF_string_init_with_copy_of(KOF_String_Implementation *other);

  uint32_t get_KOF_length() const override { return length; }
  void set_KOF_length(uint32_t new_length) override { length = new_length; }
  uint8_t KOF_is_empty() const override { return length == 0; }
  uint8_t KOF_is_not_empty() const override { return length != 0; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_truncate_to_length(uint32_t new_length) override;
  void KOF_remove_last_elements(uint32_t count) override;
  void KOF_remove_last_element() override;
  void KOF_remove_all_elements() override;

  char *get_KOF_characters() const { return characters; }
  void set_KOF_characters(char *new_elements) {
    characters = new_elements;
  }
  KOF_String_Implementation *KOF_string_set_link_to_count(char *elements,
                                                             uint32_t count);
  void KOF_string_set_link_to_range(KOF_String_Implementation *other, uint64_t range);
  virtual void KOF_string_replace_storage_with_elements_count_capacity(
      const char *elements, uint32_t count, uint32_t capacity);
  virtual void KOF_string_copy_from_capacity(KOF_String_Implementation *other,
                                                uint32_t capacity);
  virtual void KOF_string_copy_from(KOF_String_Implementation *other);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;
  virtual void KOF_string_copy_attributes_from_capacity(KOF_String_Implementation *other,
                                                           uint32_t capacity);

  char KOF_string_element_at_index(uint32_t index) override {
    return characters[index];
  }
  char KOF_string_element_at_index_from_end(uint32_t index) const {
    return characters[length - 1 - index];
  }
  char KOF_string_first_element() const { return characters[0]; }
  char KOF_string_last_element() const { return characters[length - 1]; }
  void KOF_string_set_element_at_index_to(uint32_t index, char value);
  virtual void KOF_string_replace_element_at_index_with(uint32_t index,
                                                           char value);
  void KOF_string_set_element_from_end_to(uint32_t index, char value);

  void KOF_string_replace_range_with_element(uint64_t range, char value);
  uint32_t KOF_string_replace_element_with_element(char old_value,
                                                      char new_value);
  void KOF_string_fill_with(char value);
  void KOF_string_fill_range_with(uint64_t range, char value);

  void KOF_remove_element_at_index(uint32_t index) override;
  void KOF_remove_range(uint64_t range) override;
  void KOF_string_remove_occurrences_of(char value);

  void KOF_swap_elements_at_and(uint32_t i, uint32_t j) override;
  void KOF_move_element_from_to(uint32_t from, uint32_t to) override;
  void KOF_reverse() override;
  void KOF_transpose_rows_columns(uint32_t rows, uint32_t columns) override;
  void KOF_reorder_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_scatter_by_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_sort_ascending() override;
  void KOF_sort_ascending_with_index_array(KOF_Unsigned_Array_Implementation *indices) override;
  void KOF_string_sort_with_function(KOF_Compare_Function<char> function);
  void KOF_string_sort_with_index_array_function(KOF_Unsigned_Array_Implementation *indices,
                                              KOF_Compare_Function<char> function);

  uint32_t KOF_string_index_of_element(char value) const;
  uint32_t KOF_string_index_of_elements_count(const char *elements,
                                                 uint32_t count) const;
  uint32_t KOF_string_last_index_of_element(char value) const;
  uint32_t KOF_string_ordered_find(char value) const;
  uint32_t KOF_string_ordered_find_nearest(char value) const;
  uint32_t KOF_string_ordered_find_comparison(char value,
                                           KOF_Compare_Function<char> function) const;
  uint32_t KOF_string_ordered_find_nearest_comparison(
      char value, KOF_Compare_Function<char> function) const;

  uint8_t KOF_string_equals(KOF_String_Implementation *other) const;
  uint8_t KOF_equals_contents_of(KOF_Collection *other) override;
  char KOF_string_minimum() const;
  char KOF_string_maximum() const;
  KOF_Min_Max<char> KOF_string_minimum_and_maximum() const;

  void KOF_print_element_at_index_to(uint32_t index, KOF_Stream *stream) override;
  void KOF_write_text_contents_to(KOF_String *text) override;
  void KOF_write_binary_contents_to(KOF_String *bytes) override;
  void KOF_reserved_collection_operation(ZQ_Root *object) override;

 protected:
  ~KOF_String_Implementation() override;

 public:
// </spelled-out>

  // A link on the record's characters (mode 10000).
  virtual KOF_String_Implementation *KOF_init_link_to_c_string(KOF_C_String text);
  // Re-points characters and length to the record's; mode unchanged.
  KOF_String_Implementation *KOF_string_set_link_to_c_string(KOF_C_String text);

  // The characters as a view (valid until the string changes).
  std::string_view KOF_string_view() const { return std::string_view(characters, length); }
  // The characters as a record (not terminated).
  KOF_C_String KOF_c_string() const { return KOF_C_String{characters, length}; }

  // ---- Comparing (1 equal, 2 the receiver sorts first, 3 it sorts after) ----
  uint8_t KOF_string_equals_ignoring_case(KOF_String_Implementation *other) const;
  uint32_t KOF_string_compare(KOF_String_Implementation *other) const;
  uint32_t KOF_string_compare_ignoring_case(KOF_String_Implementation *other) const;
  uint8_t KOF_string_is_less_than(KOF_String_Implementation *other) const;

  // ---- Number boundaries (0xFFFFFFFF for an empty string or none found) ----
  uint32_t KOF_string_index_of_number_start() const;
  uint32_t KOF_string_index_after_leading_number() const;
  uint32_t KOF_string_index_of_number_end() const;
  uint32_t KOF_string_index_before_trailing_number() const;

  // ---- 8-bit arithmetic on the character codes ----
  char KOF_string_sum() const;
  void KOF_string_fill_ramp_step_start(char step, char start);
  void KOF_string_add_array(KOF_String_Implementation *other);
  void KOF_string_add_value(char value);
  // A new autoreleased string of the receiver's class: receiver + other.
  KOF_String_Implementation *KOF_string_sum_with(KOF_String_Implementation *other);

  // ---- Conversion to UTF-8 text ----
  // Decodes the characters in the type's encoding into UTF-8 text; NO (and
  // `text` emptied) when they are not valid in that encoding.
  bool KOF_utf8_value_with_encoding_type(uint32_t encoding_type, std::string &text) const;
  // The characters taken as UTF-8; empty when they are not valid UTF-8.
  std::string KOF_utf8_value() const;
};

class KOF_String : public KOF_String_Implementation {
  ZQ_DECLARE_CLASS(KOF_String)
// <spelled-out "foundation/collections/kof_collection_final_members.inc">
#include "foundation/collections/kof_collection_family_defaults.inc"

 public:
  uint32_t capacity = 0;

  static uint32_t get_KOF_minimum_capacity();
  static void set_KOF_minimum_capacity(uint32_t value);

  KOF_String *KOF_init() override;
  KOF_String *KOF_init_with_capacity(uint32_t count) override;
  KOF_String *KOF_init_with_length(uint32_t count) override;
  KOF_String *KOF_init_unallocated() override;
  KOF_String *KOF_init_with_characters_length(char *elements, uint32_t count) override;
  KOF_String *KOF_string_init_link_to_range(KOF_String_Implementation *other,
                                                     uint64_t range) override;
  KOF_String *KOF_string_init_with_elements_count(const char *elements,
                                                           uint32_t count) override;
  KOF_String *KOF_string_init_with_copy_of(KOF_String_Implementation *other) override;

  uint32_t get_KOF_capacity() const override { return capacity; }
  void set_KOF_capacity(uint32_t new_capacity) override { capacity = new_capacity; }
  uint32_t get_KOF_copy_capacity() const override;
  void KOF_trim_capacity() override;
  void KOF_resize_to_length(uint32_t new_length) override;
  void KOF_increase_length_by(uint32_t count) override;
  void KOF_ensure_capacity(uint32_t count) override;
  void KOF_ensure_capacity_for_more(uint32_t count) override;

  void KOF_string_replace_storage_with_elements_count_capacity(const char *elements,
                                                            uint32_t count,
                                                            uint32_t capacity) override;
  void KOF_string_copy_from_capacity(KOF_String_Implementation *other,
                                        uint32_t capacity) override;
  void KOF_string_copy_from(KOF_String_Implementation *other) override;
  void KOF_string_copy_from_range(KOF_String_Implementation *other, uint64_t range);
  void KOF_copy_characters_length(const char *elements, uint32_t count);
  void KOF_copy_contents_of(KOF_Collection *other) override;
  KOF_String *KOF_copy() override;
  void KOF_copy_attributes_from(KOF_Collection *other) override;

  void KOF_string_set_to_element(char value);
  // The appends store inline while the elements fit the room left in
  // storage of the collection's own; growth, a link's refusal and elements
  // that are object references go out of line.
  void KOF_string_append_element(char value) {
    if (!KOF_append_in_place(this, &KOF_String::characters, value)) append_element_out_of_line(value);
  }
  void KOF_string_append_array(KOF_String_Implementation *other);
  void KOF_append_characters_length(const char *run, uint32_t count) {
    if (!KOF_append_run_in_place(this, &KOF_String::characters, run, count))
      append_elements_out_of_line(run, count);
  }
  void KOF_string_insert_element_at_index(char value, uint32_t index);
  void KOF_string_insert_array_at_index(KOF_String_Implementation *other, uint32_t index);
  void KOF_string_replace_element_at_index_with_array(uint32_t index,
                                                         KOF_String_Implementation *other);
  void KOF_string_replace_range_with_array(uint64_t range, KOF_String_Implementation *other);
  uint32_t KOF_string_replace_occurrences_of_with(KOF_String_Implementation *pattern,
                                                     KOF_String_Implementation *replacement);
  uint32_t KOF_string_ordered_find_or_insert_comparison_insert(
      char value, KOF_Compare_Function<char> function, uint8_t insert);

  uint32_t KOF_decode_binary_contents_swap(KOF_String *bytes, uint8_t swap) override;
  uint32_t KOF_decode_text_contents(KOF_String *text) override;
  uint8_t KOF_reads_text_contents() const override;

 protected:
  ~KOF_String() override;

 private:
  void append_element_out_of_line(char value);
  void append_elements_out_of_line(const char *run, uint32_t count);

 public:
// </spelled-out>

  KOF_String *KOF_init_link_to_c_string(KOF_C_String text) override;
  void KOF_copy_c_string(KOF_C_String text);
  // Inline while the text fits the room left (as the run append above).
  void KOF_append_c_string(KOF_C_String text) {
    if (!KOF_append_run_in_place(this, &KOF_String::characters, text.char_c_array, text.length))
      append_c_string_out_of_line(text);
  }

 private:
  void append_c_string_out_of_line(KOF_C_String text);

 public:
  // Stores a zero after the characters (growing when full); length unchanged.
  void KOF_null_terminate();
  // The characters as a zero-terminated C string (terminates first); nil
  // when the string is a link or could not grow.
  const char *KOF_c_text();

  // ---- Conversion from UTF-8 text ----
  // A new autoreleased owned string holding the text converted to the
  // type's encoding (lossy: a character ASCII cannot hold becomes '?').
  static KOF_String *KOF_string_from_text_encoding_type(std::string_view text,
                                                         uint32_t encoding_type);
  // An owned string: capacity = converted length; empty text gives length 0
  // and capacity m.
  KOF_String *KOF_init_from_text_encoding_type(std::string_view text, uint32_t encoding_type);
  // Copies the converted text in (a link becomes owned); empty text empties.
  void KOF_set_from_text_encoding_type(std::string_view text, uint32_t encoding_type);

  // ---- Home folders (each leaves the string zero-terminated) ----
  static void KOF_home_directory_into(KOF_String *path);
  static void KOF_documents_directory_into(KOF_String *path);
  static void KOF_library_directory_into(KOF_String *path);
  // An unknown user gives an empty string.
  static void KOF_home_directory_into_for_user(KOF_String *path, KOF_String *user);
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<char> KOF_String_Min_Max;

extern "C" {
// Appends one character without dispatch (see KOF_bytes_append).
void KOF_string_append_growing(KOF_String *string, char value);
void KOF_string_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_string_append(KOF_String *string, char value) {
  if (!KOF_append_in_place(string, &KOF_String::characters, value)) KOF_string_append_growing(string, value);
}

// The current user's home folder: $HOME when set, else the password entry's;
// empty when neither is known.
std::string KOF_current_user_home_folder();

// The string's characters as a view, empty for nil (valid until the string
// changes), and as a std::string copy.
inline std::string_view KOF_view(const KOF_String_Implementation *string) {
  return string ? string->KOF_string_view() : std::string_view();
}
inline std::string KOF_text(const KOF_String_Implementation *string) { return std::string(KOF_view(string)); }
// A new string holding a copy of the text (one reference, the caller's).
KOF_String *KOF_new_string(std::string_view text);
// The user's data folder: $XDG_DATA_HOME when absolute, else
// <home>/.local/share; empty without a home.
std::string KOF_user_data_home_folder();
// The user's documents folder as the desktop keeps it: $XDG_DOCUMENTS_DIR
// when absolute, else the XDG_DOCUMENTS_DIR line of user-dirs.dirs in the
// configuration folder ($XDG_CONFIG_HOME, else <home>/.config), else
// <home>/Documents; empty without a home.
std::string KOF_user_documents_folder();
// The folder a user-dirs.dirs text names for `key`: the last well-formed
// line `KEY="value"` decides ("$HOME" at the start of the value stands for
// `home`); empty without one, or when its value is not absolute or is the
// home folder itself (the desktop's way of saying "none").
std::string KOF_user_dirs_entry(std::string_view text, const std::string &home, std::string_view key);
