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

#include "foundation/collections/kof_collection_base_members.inc"

  uint32_t get_KOF_table_index() const { return table_index; }
  void set_KOF_table_index(uint32_t index) { table_index = index; }
};

class KOF_String_Implementation : public KOF_String_Base {
  ZQ_DECLARE_CLASS(KOF_String_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"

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
#include "foundation/collections/kof_collection_final_members.inc"

  KOF_String *KOF_init_link_to_c_string(KOF_C_String text) override;
  void KOF_copy_c_string(KOF_C_String text);
  void KOF_append_c_string(KOF_C_String text);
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
