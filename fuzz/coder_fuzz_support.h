// Helpers shared by the fuzz targets of the dictionary coders.
#pragma once

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <cstring>
#include <vector>

// A silent reading coder of the given type (0 text, 1 binary) with the
// strictest security, the owner given, reading archived classes or not.
inline KOT_Dictionary_Coder *fuzz_new_dictionary_coder(uint32_t type, ZQ_Root *owner, bool decode_class) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = type;
  o.does_keep_silent = 1;
  o.does_decode_class = decode_class ? 1 : 0;
  o.security_type = 2;
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

// The short keys "a", "b", ... under which the fuzz objects read their values.
inline KOF_String *fuzz_key(int i) {
  static KOF_String *const *keys = [] {
    static const char names[] = "abcdefghij";
    static KOF_String *made[10];
    for (uint32_t k = 0; k < 10; ++k)
      made[k] = (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{names + k, 1});
    return made;
  }();
  return keys[i];
}

// The bytes in a string of exactly their size, so that AddressSanitizer
// sees any read past the end.
inline KOF_String *exact_string_of(const std::vector<char> &bytes) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) s->KOF_copy_characters_length(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return s;
}

// Which of the optional reads a fuzz object adds to the common ones.
struct Fuzz_Value_Reads {
  bool escaped_string;
  bool rect;
};

// Reads one value of every kind under fuzz_key(0) to fuzz_key(6), releasing
// what the reads make.
inline void read_every_value(KOT_Dictionary_Coder *coder, Fuzz_Value_Reads reads) {
  uint32_t status;
  coder->KOF_decode_int_for_key_status(0, fuzz_key(0), &status);
  coder->KOF_decode_double_for_key_status(0, fuzz_key(1), &status);
  coder->KOF_decode_bool_for_key_status(0, fuzz_key(2), &status);
  KOF_String *s = coder->KOF_decode_string_for_key_status(nullptr, fuzz_key(3), &status);
  if (s) s->KOF_release();
  if (reads.escaped_string) {
    s = coder->KOT_decode_escaped_string_for_key_status(nullptr, fuzz_key(3), &status);
    if (s) s->KOF_release();
  }
  KOT_Component_Record component;
  coder->KOT_decode_component_record_for_key_status(&component, fuzz_key(4), &status);
  KOT_Transform_3D transform = {};
  coder->KOT_decode_transform_3d_for_key_status(&transform, fuzz_key(4), &status);
  if (reads.rect) {
    KOT_Rectangle rect = {};
    coder->KOT_decode_rect_for_key_status(&rect, fuzz_key(5), &status);
  }
  KOF_String *matrix =
      coder->KOT_decode_byte_matrix_rows_columns_for_key_status(nullptr, 3, 5, fuzz_key(5), &status);
  if (matrix) matrix->KOF_release();
  KOF_Bytes *bytes = coder->KOT_decode_bytes_for_key_status(nullptr, fuzz_key(6), &status);
  if (bytes) bytes->KOF_release();
  coder->KOF_decode_selector_for_key_status(nullptr, fuzz_key(6), &status);
  coder->KOF_decode_class_for_key_status(nullptr, fuzz_key(6), &status);
}

// Decodes an object of the class `T` (or nil) under the key into the field.
template <class T>
void read_object_field(KOT_Dictionary_Coder *coder, T *&field, KOF_String *key) {
  uint32_t status;
  field = static_cast<T *>(
      coder->KOT_decode_object_of_class_for_key_status(field, T::KOF_class_record(), key, &status));
}
