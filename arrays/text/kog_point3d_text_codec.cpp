/*
 * Converts point arrays to text and back through static methods that keep no state between calls.
 * Reading goes from the string form to the character form, which pulls one number at a time
 * through a shared offset and appends a point once its three numbers are in. Writing formats each
 * point in a stack buffer before appending it.
 */
#include "arrays/text/kog_point3d_text_codec.h"

#include "foundation/base/kof_text_cursor.h"

#include "arrays/core/kog_element_text.h"
#include "arrays/families/kog_point3d_array.h"
#include "foundation/collections/kof_string.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

ZQ_DEFINE_CLASS(KOG_Point3D_Array_Text_Codec, ZQ_Root, {}, {})

namespace {

uint8_t g_initialized = 0;

constexpr uint32_t k_token_limit = 255;

// Reads the next number at *at (after white space, and commas when they
// separate); false when the next token is not one.
bool read_number(const char *characters, uint32_t length, uint32_t *at, bool commas, double *value) {
  // Each call builds a new cursor at *at and stores its end position back, so successive calls
  // walk through the text.
  KOF_Text_Cursor in(characters, length, *at);
  const char separator = commas ? ',' : '\0';
  in.skip_spaces(separator);
  char token[k_token_limit + 1];
  size_t n = in.take_token(token, sizeof token, separator);
  *at = static_cast<uint32_t>(in.position());
  KOF_Text_Cursor number(token, n);
  return number.read_double(value);
}

}  // namespace

KOG_Point3D_Array_Text_Codec *KOG_Point3D_Array_Text_Codec::KOF_init() {
  ZQ_Root::KOF_init();
  g_initialized = 1;
  return this;
}

uint8_t KOG_Point3D_Array_Text_Codec::get_KOG_initialized_flag() { return g_initialized; }

void KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_characters_length_into_separator(
    const char *characters, uint32_t length, KOG_Point3D_Array *array, uint32_t separator) {
  // Emptied before the null check, so null characters leave an empty array, not the old points.
  array->count = 0;
  array->KOF_ensure_capacity(128);
  if (!characters) return;
  bool commas = separator == 3;
  uint32_t at = 0;
  while (at < length) {
    KOG_Point3D p;
    // The || chain reads x, y, z in order and returns before the append on failure: "1 2 3 4 5"
    // yields only (1, 2, 3).
    if (!read_number(characters, length, &at, commas, &p.x) || !read_number(characters, length, &at, commas, &p.y) ||
        !read_number(characters, length, &at, commas, &p.z))
      return;
    KOG_point3d_array_append(array, p);
  }
}

void KOG_Point3D_Array_Text_Codec::KOG_write_point3d_array_to_string_separator(KOG_Point3D_Array *array,
                                                                              KOF_String *text, uint32_t) {
  if (array->count == 0) {
    text->set_KOF_length(0);
    return;
  }
  // In 32 bits the product would wrap from 71,582,789 points on; the 64-bit result is capped
  // instead.
  uint64_t room = uint64_t(array->count) * 60;
  text->KOF_ensure_capacity(uint32_t(room < 0xFFFFFFFFu ? room : 0xFFFFFFFFu));
  char line[96];
  for (uint32_t i = 0; i < array->count; ++i) {
    const KOG_Point3D &p = array->elements[i];
    // Each call returns the end of its text, where the next character goes.
    char *out = KOG_double_text(line, p.x);
    *out++ = ' ';
    out = KOG_double_text(out, p.y);
    *out++ = ' ';
    out = KOG_double_text(out, p.z);
    if (i + 1 < array->count) *out++ = '\n';
    text->KOF_append_characters_length(line, uint32_t(out - line));
  }
}

void KOG_Point3D_Array_Text_Codec::KOG_read_point3d_array_from_into_separator(KOF_String *text,
                                                                             KOG_Point3D_Array *array,
                                                                             uint32_t separator) {
  // A null string becomes null characters with length 0, which still empties the array.
  KOG_read_point3d_array_from_characters_length_into_separator(text ? text->characters : nullptr,
                                                               text ? text->length : 0, array, separator);
}

extern "C" void KOG_point3d_array_text_codec_class_setup(int32_t mode) {
  // Other modes leave the flag as it is.
  if (mode == 1) g_initialized = 1;
}
