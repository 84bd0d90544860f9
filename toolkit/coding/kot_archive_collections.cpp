// Object arrays, pooled lists and typed collections in archives.
//
// An object array writes each element as a nested archive under
// array_element (or under its name when the coder was given named
// objects); a nil element keeps its position with an empty value (binary)
// or "{}" (text). Lists do the same with their element objects. A typed
// collection writes its whole contents as one value under archive_contents:
// the binary contents in binary archives; in text archives the text the
// collection writes itself ("{1 2, 3 4}", "\"ab\"") when the text
// dictionary reads it back as it stands, else its escaped form. Value
// arrays read that text back exactly; the foundation's collections are
// followed by archive_contents_data, the exact binary contents in
// hexadecimal, from which text archives restore them (and older archives
// of any collection still are).
#include "toolkit/coding/kot_dictionary_coder.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "arrays/core/kog_value_array.h"

#include <cstring>
#include <mutex>
#include <string>

namespace {

const char k_array_note_text[] =
    "Any element field is optional. Element order is an intrinsic attribute.";

bool host_is_little_endian() {
  const uint16_t probe = 1;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

// The three pooled-list families, seen through one small interface.
struct List_View {
  KOF_Collection *list = nullptr;
  ZQ_Class *element_class = nullptr;
  int family = -1;  // 0 strings, 1 wide strings, 2 byte arrays

  explicit List_View(KOF_Collection *c) : list(c) {
    if (!c) return;
    if (c->KOF_is_kind_of_class(KOF_String_List_Implementation::KOF_class_record())) {
      family = 0;
      element_class = KOF_String::KOF_class_record();
    } else if (c->KOF_is_kind_of_class(KOF_Widestring_List_Implementation::KOF_class_record())) {
      family = 1;
      element_class = KOF_Widestring::KOF_class_record();
    } else if (c->KOF_is_kind_of_class(KOF_Bytes_List_Implementation::KOF_class_record())) {
      family = 2;
      element_class = KOF_Bytes::KOF_class_record();
    }
  }
  bool valid() const { return family >= 0; }
  uint32_t length() const { return list->get_KOF_length(); }
  ZQ_Root *element(uint32_t i) const {
    switch (family) {
      case 0: return static_cast<KOF_String_List_Implementation *>(list)->elements[i];
      case 1: return static_cast<KOF_Widestring_List_Implementation *>(list)->elements[i];
      default: return static_cast<KOF_Bytes_List_Implementation *>(list)->elements[i];
    }
  }
  // Appends a copy of the value; NO when the list is not growable.
  bool append_copy(ZQ_Root *value) {
    uint32_t before = length();
    switch (family) {
      case 0:
        if (!list->KOF_is_kind_of_class(KOF_String_List::KOF_class_record())) return false;
        static_cast<KOF_String_List *>(list)->KOF_string_list_append_element(
            static_cast<KOF_String *>(value));
        break;
      case 1:
        if (!list->KOF_is_kind_of_class(KOF_Widestring_List::KOF_class_record())) return false;
        static_cast<KOF_Widestring_List *>(list)->KOF_widestring_list_append_element(
            static_cast<KOF_Widestring *>(value));
        break;
      default:
        if (!list->KOF_is_kind_of_class(KOF_Bytes_List::KOF_class_record())) return false;
        static_cast<KOF_Bytes_List *>(list)->KOF_bytes_list_append_element(
            static_cast<KOF_Bytes *>(value));
    }
    return length() == before + 1;
  }
};

// Hands the caller's reference on `object` to slot `index` of the array
// (or a new slot at the end): a retaining array retains it and the caller's
// reference is dropped; an adopting array takes it over; a non-owning
// array leaves it with whoever owns the array's elements.
void store_in_array(KOF_Object_Array *array, uint32_t index, ZQ_Root *object) {
  // A retaining array with room takes the caller's reference as its own
  // (what a retain and a release would come to, without either).
  if (index >= array->length && array->ownership_mode == 2 &&
      KOF_append_in_place(array, &KOF_Object_Array::elements, object))
    return;
  if (index < array->length) {
    KOF_object_array_set(array, index, object);
  } else {
    uint32_t before = array->length;
    KOF_object_array_append(array, object);
    if (array->length != before + 1) {  // refused (a link, or no memory)
      if (object) object->KOF_release();
      return;
    }
  }
  if (object && array->ownership_mode == 2) object->KOF_release();
}

// The elements of an archive at the deepest level are not read: archives
// from outside cannot exhaust the stack.
bool nests_too_deep(KOT_Dictionary_Coder *coder, ZQ_Selector selector) {
  if (coder->level + 1 < KOT_MAXIMUM_NESTING_LEVEL) return false;
  if (!coder->does_keep_silent)
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        selector, coder, KOF_note("Archive nests too deep, elements not read."));
  coder->decode_failed = 1;
  return true;
}

// Whether the text dictionary reads a collection's text back as one value
// exactly as it stands: closed by its last character, brace-delimited or
// quote-delimited without braces (which an enclosing archive would count)
// and not in the escaped form.
bool reads_back_as_is(const char *text, uint32_t length) {
  if (length < 2) return false;
  if (text[0] == '{') return KOT_find_closing_bracket(text, length, 0) == length;
  if (text[0] != '"' || KOT_is_escaped_text_value(text, length)) return false;
  if (std::memchr(text, '{', length) || std::memchr(text, '}', length)) return false;
  return KOT_find_closing_quote(text, length, 0) == length;
}

}  // namespace

extern "C" KOF_String *KOT_archive_contents_data_key() {
  static const char text[] = "archive_contents_data";
  static KOF_String *const key =
      (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, sizeof(text) - 1});
  return key;
}

// ---------------------------------------------------------------------------
// Typed collections.

void KOT_Dictionary_Coder::KOF_encode_collection(KOF_Collection *collection) {
  if (!collection) return;
  ZQ_Selector selector = ZQ_SEL("KOF_encode_collection:");
  if (encoding_type == KOT_ENCODING_TYPE_BINARY) {
    KOF_String *value = KOT_append_key(KOT_archive_contents_key());
    collection->KOF_write_binary_contents_to(value);
    return;
  }
  if (encoding_type != KOT_ENCODING_TYPE_TEXT) {
    KOT_append_key(KOT_archive_contents_key());
    return report_fix(selector, "Unidentified encoding type");
  }
  KOF_String *scratch = (new KOF_String)->KOF_init_with_capacity(256);
  collection->KOF_write_text_contents_to(scratch);
  if (reads_back_as_is(scratch->characters, scratch->length))
    KOT_append_key(KOT_archive_contents_key())
        ->KOF_append_characters_length(scratch->characters, scratch->length);
  else
    put_text(scratch->characters, scratch->length, KOT_archive_contents_key());
  // Collections that read their own text back exactly need nothing more;
  // the exact binary contents follow only for those that cannot.
  if (collection->KOF_reads_text_contents() ||
      collection->KOF_is_kind_of_class(KOG_Value_Array::KOF_class_record())) {
    scratch->KOF_release();
    return;
  }
  scratch->set_KOF_length(0);
  collection->KOF_write_binary_contents_to(scratch);
  uint64_t hex_length = 1 + 2ull * scratch->length;
  if (hex_length > 0xFFFFFFFFu) {
    report_fix(selector, "Collection too large for a text archive, exact contents not written.");
  } else {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(static_cast<size_t>(hex_length));
    hex += host_is_little_endian() ? 'l' : 'b';
    for (uint32_t i = 0; i < scratch->length; ++i) {
      uint8_t byte = static_cast<uint8_t>(scratch->characters[i]);
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
    KOF_String *value = KOT_append_key(KOT_archive_contents_data_key());
    value->KOF_append_characters_length(hex.data(), static_cast<uint32_t>(hex.size()));
  }
  scratch->KOF_release();
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of an archive_contents_data value into `out`; NO when the text
// is not a marker and whole hexadecimal pairs.
bool decode_contents_data(const KOF_String *value, KOF_String *out, bool *swap) {
  if (!value || value->length == 0 || value->length % 2 == 0) return false;
  char marker = value->characters[0];
  if (marker != 'l' && marker != 'b') return false;
  *swap = (marker == 'l') != host_is_little_endian();
  uint32_t count = (value->length - 1) / 2;
  std::string bytes(count, '\0');
  for (uint32_t i = 0; i < count; ++i) {
    int high = hex_digit(value->characters[1 + 2 * i]);
    int low = hex_digit(value->characters[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<char>(high << 4 | low);
  }
  out->set_KOF_length(0);
  if (count) out->KOF_append_characters_length(bytes.data(), count);
  return out->length == count;
}

}  // namespace

KOF_Collection *KOT_Dictionary_Coder::KOF_decode_collection_status(KOF_Collection *collection,
                                                                   uint32_t *status) {
  uint32_t found = KOF_NOT_FOUND;
  KOF_String *value = KOT_value_for_key_status(KOT_archive_contents_key(), &found);
  if (status) *status = found;
  if (!value || !collection) return collection;
  ZQ_Selector selector = ZQ_SEL("KOF_decode_collection:status:");
  if (reading_kind == KOT_ENCODING_TYPE_BINARY) {
    if (!collection->KOF_decode_binary_contents_swap(value, byte_order_swapped)) decode_failed = 1;
    return collection;
  }
  if (reading_kind != KOT_ENCODING_TYPE_TEXT) {
    report_fix(selector, "Unidentified decoding type");
    decode_failed = 1;
    return collection;
  }
  KOF_String *data = KOT_key_at(found + 1);
  ZQ_Ref<KOF_String> scratch;
  if (kot_coder_bytes::equal_bytes(data, KOT_archive_contents_data_key())) {
    read_cursor = found + 2;
    bool swap = false;
    scratch.reset((new KOF_String)->KOF_init_with_capacity(0));
    if (!decode_contents_data(KOT_value_at(found + 1), scratch.get(), &swap)) {
      report_fix(selector, "Collection contents data is not well formed, collection unchanged.");
      decode_failed = 1;
    } else if (!collection->KOF_decode_binary_contents_swap(scratch.get(), swap ? 1 : 0)) {
      decode_failed = 1;
    }
  } else if (KOT_reads_text_values() && KOT_is_escaped_text_value(value->characters, value->length)) {
    // An archive without the exact contents: the collection reads its text.
    scratch.reset((new KOF_String)->KOF_init_with_capacity(0));
    copy_stored_text(value, scratch.get());
    collection->KOF_decode_text_contents(scratch.get());
  } else {
    // The same from the stored text where it lies (a link: the collection
    // cannot change it), without a copy of a text that may be megabytes.
    scratch.reset((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{value->characters, value->length}));
    collection->KOF_decode_text_contents(scratch.get());
  }
  return collection;
}

// ---------------------------------------------------------------------------
// Object arrays and lists.

void KOT_Dictionary_Coder::KOF_encode_object_array(KOF_Object_Array *array) {
  if (!array) return;
  KOF_prepare_nested_coder_for(nullptr);
  if (encoding_type == KOT_ENCODING_TYPE_TEXT)
    KOF_encode_c_string_for_key(KOF_C_String{k_array_note_text, sizeof(k_array_note_text) - 1},
                                KOT_array_note_key());
  bool named = named_objects && named_objects->length && object_names;
  for (uint32_t i = 0; i < array->length; ++i) {
    ZQ_Root *element = array->elements[i];
    KOF_String *key = KOT_array_element_key();
    if (named && element) {
      for (uint32_t n = 0; n < named_objects->length && n < object_names->length; ++n)
        if (named_objects->elements[n] == element) {
          key = object_names->elements[n];
          break;
        }
    }
    if (element) {
      KOF_encode_object_for_key(element, key);
    } else if (encoding_type != KOT_ENCODING_TYPE_BINARY) {
      put_plain("{}", 2, key);
    } else {
      put_plain(nullptr, 0, key);
    }
  }
}

void KOT_Dictionary_Coder::KOF_encode_list_elements(KOF_Collection *list) {
  List_View view(list);
  if (!view.valid()) return;
  KOF_prepare_nested_coder_for(nullptr);
  if (encoding_type == KOT_ENCODING_TYPE_TEXT)
    KOF_encode_c_string_for_key(KOF_C_String{k_array_note_text, sizeof(k_array_note_text) - 1},
                                KOT_array_note_key());
  for (uint32_t i = 0; i < view.length(); ++i)
    KOF_encode_object_for_key(view.element(i), KOT_array_element_key());
}

namespace {

// The element at `index` decodes the value itself (through `decode`, which
// answers the object read); an object answered in its place takes the slot.
template <class Decode>
void decode_into_element(KOF_Object_Array *array, uint32_t index, Decode decode) {
  ZQ_Root *element = array->elements[index];
  if (element) element->KOF_retain();
  ZQ_Root *result = decode(element);
  if (result == element) {
    if (element) element->KOF_release();
  } else {
    store_in_array(array, index, result);
  }
}

}  // namespace

void KOT_Dictionary_Coder::KOF_decode_object_array_elements(KOF_Object_Array *array) {
  if (!array || nests_too_deep(this, ZQ_SEL("KOF_decode_object_array_elements:"))) return;
  KOT_Dictionary_Coder *nested = KOF_prepare_nested_coder_for(owner);
  uint32_t found;
  bool new_elements = KOF_decode_bool_for_key_status(0, KOT_array_new_elements_key(), &found) != 0;
  uint32_t count = get_KOT_key_count();
  if (array->length < count) array->KOF_ensure_capacity(count);
  bool named = object_names && object_names->length && named_objects;
  uint32_t i = 0;
  for (uint32_t j = 0; j < count; ++j) {
    KOF_String *key = keys->elements[j];
    KOF_String *value = values->elements[j];
    bool is_element = kot_coder_bytes::equal_bytes(key, KOT_array_element_key());
    if (!named) {
      if (!is_element) continue;
      if (i >= array->length || new_elements) {
        store_in_array(array, array->length, decode_value_below(nested, nullptr, value));
      } else {
        decode_into_element(array, i, [&](ZQ_Root *e) { return decode_value_below(nested, e, value); });
      }
      ++i;
      continue;
    }
    if (is_element) {
      if (j < array->length) {
        decode_into_element(array, j, [&](ZQ_Root *e) { return decode_value_below(nested, e, value); });
      } else {
        store_in_array(array, array->length, decode_value_below(nested, nullptr, value));
      }
      continue;
    }
    for (uint32_t n = 0; n < object_names->length && n < named_objects->length; ++n) {
      if (!kot_coder_bytes::equal_bytes(key, object_names->elements[n])) continue;
      ZQ_Root *object = named_objects->elements[n];
      if (object) object->KOF_retain();
      ZQ_Root *result = decode_value_below(nested, object, value);
      uint32_t position = KOF_NOT_FOUND;
      for (uint32_t p = 0; object && p < array->length; ++p)
        if (array->elements[p] == object) {
          position = p;
          break;
        }
      if (result == object) {
        if (object) object->KOF_release();
        if (position == KOF_NOT_FOUND && object) {
          object->KOF_retain();
          store_in_array(array, array->length, object);
        }
      } else {
        named_objects->elements[n] = result;  // a non-owning list
        store_in_array(array, position == KOF_NOT_FOUND ? array->length : position, result);
      }
      break;
    }
  }
  if (!named && i < array->length) array->KOF_truncate_to_length(i);
}

void KOT_Dictionary_Coder::KOF_decode_list_elements(KOF_Collection *list) {
  List_View view(list);
  if (!view.valid() || nests_too_deep(this, ZQ_SEL("KOF_decode_list_elements:"))) return;
  KOT_Dictionary_Coder *nested = KOF_prepare_nested_coder_for(owner);
  uint32_t found;
  bool new_elements = KOF_decode_bool_for_key_status(0, KOT_array_new_elements_key(), &found) != 0;
  uint32_t count = get_KOT_key_count();
  if (view.length() < count) list->KOF_ensure_capacity(count);
  uint32_t i = 0;
  for (uint32_t j = 0; j < count; ++j) {
    if (!kot_coder_bytes::equal_bytes(keys->elements[j], KOT_array_element_key())) continue;
    KOF_String *value = values->elements[j];
    if (i < view.length() && !new_elements) {
      ZQ_Root *element = view.element(i);
      element->KOF_retain();
      ZQ_Root *result = decode_value_below(nested, element, value);
      if (result == element) {
        element->KOF_release();
      } else if (result) {
        // Another object came back: the list keeps its own element and
        // takes the contents when the object is of its element class.
        if (result->KOF_is_kind_of_class(view.element_class))
          static_cast<KOF_Collection *>(element)->KOF_copy_contents_of(
              static_cast<KOF_Collection *>(result));
        result->KOF_release();
      }
      ++i;
      continue;
    }
    ZQ_Root *result = decode_value_below(nested, nullptr, value);
    if (!result) continue;
    if (result->KOF_is_kind_of_class(view.element_class)) {
      // Appending at i keeps the order also when new elements were asked for.
      if (i < view.length()) {
        static_cast<KOF_Collection *>(view.element(i))
            ->KOF_copy_contents_of(static_cast<KOF_Collection *>(result));
        ++i;
      } else if (view.append_copy(result)) {
        ++i;
      }
    } else {
      report_fix(ZQ_SEL("KOF_decode_list_elements:"),
                 "Archived list element is not of the list's element class, element skipped.");
    }
    result->KOF_release();
  }
  if (i < view.length()) list->KOF_truncate_to_length(i);
}
