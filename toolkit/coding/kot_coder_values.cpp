// The dictionary coder's value forms by encoding type and reading kind, and
// its typed puts and gets.
#include "toolkit/coding/kot_dictionary_coder.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/internal/kot_coder_bytes.h"
#include "toolkit/coding/internal/kot_read_source.h"
#include "toolkit/coding/internal/kot_write_stream.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_text_format.h"
#include "toolkit/coding/kot_value_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

using namespace kot_coder_bytes;

// ---------------------------------------------------------------------------
// Value forms.

void KOT_Dictionary_Coder::write_text_value(uint32_t kind, const void *record, KOF_String *value) {
  // A single number (or pair, or byte quad: at most 64 characters) is
  // written straight into the value's own storage, kept from pair to pair
  // by the list, not through a buffer copied after.
  constexpr uint32_t k_short_text = 64;
  // Only kinds whose text fits in k_short_text may be listed, because the text is then written
  // into storage checked for that size alone. A new kind with longer text belongs on the buffer
  // path below.
  bool is_short = kind == KOT_VALUE_INT || kind == KOT_VALUE_UNSIGNED ||
                  kind == KOT_VALUE_UNSIGNED_LONG_LONG || kind == KOT_VALUE_HEX_LONG ||
                  kind == KOT_VALUE_FLOAT || kind == KOT_VALUE_DOUBLE || kind == KOT_VALUE_BOOL ||
                  kind == KOT_VALUE_UNSIGNED_PAIR || kind == KOT_VALUE_UNSIGNED_LONG_PAIR ||
                  kind == KOT_VALUE_INDEX_PAIR || kind == KOT_VALUE_BYTE_QUAD;
  // A link's characters belong to someone else, so such a value must not be written in place; it
  // goes through the buffer and copy_into.
  if (is_short && !value->KOF_is_link()) {
    if (value->capacity < k_short_text) value->KOF_ensure_capacity(k_short_text);
    // Checked again after growing: if the string could not take the room, the capacity is still
    // below 64 and the buffer path is used instead.
    if (!value->KOF_is_link() && value->characters && value->capacity >= k_short_text) {
      // The writer answers how many characters it wrote, and that becomes the length. A number
      // written as 1234 sets it to 4, while the capacity stays at 64 or more for the next pair.
      value->length = static_cast<uint32_t>(KOT_write_value_text(kind, record, value->characters));
      return;
    }
  }
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  size_t n = KOT_write_value_text(kind, record, buffer);
  copy_into(value, buffer, n);
}

bool KOT_Dictionary_Coder::read_text_value(uint32_t kind, KOF_String *value, void *record) {
  return KOT_scan_value_text(kind, value->characters, value->length, record);
}

// Chooses the form by encoding_type, the kind being written. With an unknown type the value is not
// touched, so a pair just appended keeps its key with an empty value.
void KOT_Dictionary_Coder::KOT_write_value(uint32_t kind, const void *record, KOF_String *value,
                                           ZQ_Selector selector) {
  switch (encoding_type) {
    case KOT_ENCODING_TYPE_TEXT: return write_text_value(kind, record, value);
    case KOT_ENCODING_TYPE_BINARY: return KOT_write_binary_value(kind, record, value);
    default: return report_fix(selector, "Unidentified encoding type");
  }
}

// Goes by reading_kind and not by encoding_type, so one coder can read an archive of one kind
// while it is set to write the other.
bool KOT_Dictionary_Coder::KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                                          ZQ_Selector selector) {
  switch (reading_kind) {
    case KOT_ENCODING_TYPE_TEXT: return read_text_value(kind, value, record);
    case KOT_ENCODING_TYPE_BINARY: return KOT_read_binary_value(kind, value, record);
    default:
      report_fix(selector, "Unidentified decoding type");
      // The failure is kept on the coder as well as answered, since get_or_default and get_record
      // drop the answer of get_value.
      decode_failed = 1;
      return false;
  }
}

// While streaming, the value is laid directly into the output after its key; otherwise, or when no
// direct place can be opened, the pair goes into the key and value lists.
void KOT_Dictionary_Coder::put_value(uint32_t kind, const void *record, KOF_String *key,
                                     ZQ_Selector selector) {
  if (write_stream_ && write_stream_->streaming) {
    // The pair straight into the output: the value's form is written where
    // it goes (the family's own forms), or copied there from what the
    // coder's KOT_write_value wrote.
    Write_Stream &w = *write_stream_;
    std::string_view k = view(key);
    uint32_t key_length = static_cast<uint32_t>(k.size());
    if (w.value_form == Write_Stream::k_binary_form) {
      // The size passed is only the room asked for; close_direct_pair is given the length really
      // laid down. A null answer falls through to the lists at the end.
      if (char *at = open_direct_pair(k.data(), key_length, 96))
        return close_direct_pair(lay_binary_value(kind, record, at));
    } else if (w.value_form == Write_Stream::k_text_form) {
      if (char *at = open_direct_pair(k.data(), key_length, KOT_VALUE_TEXT_CAPACITY))
        return close_direct_pair(KOT_write_value_text(kind, record, at));
    } else {
      // The scratch string stays with the stream and is used again for later values, so it is
      // allocated once and not for each pair.
      if (!w.scratch) w.scratch = new_string(KOT_VALUE_TEXT_CAPACITY);
      // The length goes back to 0 first, so that a form which appends, or one that writes nothing
      // for an unknown type, does not carry over the previous value.
      w.scratch->set_KOF_length(0);
      KOT_write_value(kind, record, w.scratch, selector);
      // The bytes are already in their final form, so they go through put_plain; put_text could
      // escape them a second time.
      return put_plain(w.scratch->characters, w.scratch->length, key);
    }
  }
  // The value must be filled before another key is appended: KOT_append_key_characters takes the
  // earlier pairs as complete and may flush them to the output.
  KOF_String *value = KOT_append_key(key);
  KOT_write_value(kind, record, value, selector);
}

// The coder's class is looked at once: comparing type records may compare
// their names.
KOT_Dictionary_Coder::Coder_Family KOT_Dictionary_Coder::settle_family() {
  // Compares the exact class, so a subclass of the binary or text coder counts as k_family_other
  // and keeps its overrides. Called from a base constructor it would see only that base, and the
  // wrong family would be stored.
  const std::type_info &type = typeid(*this);
  family_ = type == typeid(KOT_Binary_Dictionary_Coder) ? k_family_binary
            : type == typeid(KOT_Text_Dictionary_Coder) ? k_family_text
            : type == typeid(KOT_Dictionary_Coder)      ? k_family_base
                                                        : k_family_other;
  return family_;
}

// Answers false when the key is absent or its value cannot be read. An absent key leaves the
// record as it was, which is what lets the callers start from a default.
bool KOT_Dictionary_Coder::get_value(uint32_t kind, void *record, KOF_String *key,
                                     uint32_t *status, ZQ_Selector selector) {
  // The key where the read cursor stands (the pairs are mostly read in the
  // order they were written), as KOT_index_of_key finds it, without the
  // call: the numbers are most of the gets.
  KOF_String *value;
  // With the cursor at 3 and the key at index 3, status becomes 3 and the cursor 4, so the next
  // get compares with key 4 first. Reading in the order of writing thus costs one comparison for
  // each key.
  uint32_t cursor = read_cursor;
  // Pairs still pending in the write stream are not yet in the lists, so an index taken now might
  // miss them. The slow path lists them before it searches.
  if (key && keys && cursor < keys->length && !(write_stream_ && !write_stream_->views.empty()) &&
      key_matches(keys->elements[cursor], key->characters, key->length)) {
    if (status) *status = cursor;
    read_cursor = cursor + 1;
    value = values->elements[cursor];
  } else {
    // Searches from the start when the key is not at the cursor, and sets status to KOF_NOT_FOUND
    // when it is nowhere. With repeated keys the first one is found, unless the cursor already
    // stands on a later one.
    value = KOT_value_for_key_status(key, status);
    if (!value) return false;
  }
  // The family's own value forms are read without the virtual calls; a
  // subclass (which may override them) goes through KOT_read_value.
  Coder_Family coder_family = family();
  // The base class serves both kinds, so its reading_kind decides; for the binary and text classes
  // the class alone is enough.
  bool binary = coder_family == k_family_binary ||
                (coder_family == k_family_base && reading_kind == KOT_ENCODING_TYPE_BINARY);
  if (binary) {
    // The common numbers by one move, as KOT_read_binary_value reads them.
    if (KOT_read_binary_number(kind, value, byte_order_swapped, record)) return true;
    // Takes the kinds and values that the quick number read did not accept. The class name in
    // front of the call keeps it from being dispatched virtually.
    return KOT_Dictionary_Coder::KOT_read_binary_value(kind, value, record);
  }
  if (coder_family == k_family_text || (coder_family == k_family_base && reading_kind == KOT_ENCODING_TYPE_TEXT))
    return read_text_value(kind, value, record);
  // Also reached by the base class when its reading kind is neither text nor binary;
  // KOT_read_value then reports it under the selector of the calling get.
  return KOT_read_value(kind, value, record, selector);
}

void KOT_Dictionary_Coder::put_text(const char *characters, uint32_t length, KOF_String *key) {
  if (write_stream_ && write_stream_->streaming) {
    // The pair straight into the output, escaped there when it must be.
    Write_Stream &w = *write_stream_;
    // Escaping applies only where values are stored as text. Binary values keep their bytes as
    // given.
    bool escape = w.text_values && KOT_text_value_needs_escape(characters, length);
    // The final size has to be known before the place is opened, because the value is written
    // where it lies and is not moved afterwards.
    size_t n = escape ? KOT_escaped_text_value_length(characters, length) : length;
    std::string_view k = view(key);
    // Lengths are 32 bits wide. An escaped text above 4,294,967,295 bytes skips the direct route
    // and reaches the same check below, where it is reported.
    if (n <= 0xFFFFFFFFu) {
      if (char *at = open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), n, characters,
                                      length)) {
        if (escape) {
          KOT_write_escaped_text_value(characters, length, at);
        } else {
          put_bytes(at, characters, length);  // short values without a call
        }
        // Closed with the stored length, which for an escaped value is the escaped one and not the
        // length of the caller's text.
        return close_direct_pair(n);
      }
    }
  }
  // The key is appended before the length check, so a text that is too long to escape still leaves
  // its key in the archive, with an empty value.
  KOF_String *value = KOT_append_key(key);
  if (KOT_writes_text_values() && KOT_text_value_needs_escape(characters, length)) {
    size_t n = KOT_escaped_text_value_length(characters, length);
    if (n > 0xFFFFFFFFu)
      return report_fix(ZQ_SEL("KOF_encode_string:for_key:"), "Escaped text too long, value left empty.");
    // Makes room for the whole text in one step, so the append at the end need not grow the string
    // again.
    value->KOF_ensure_capacity(static_cast<uint32_t>(n));
    std::string escaped(n, '\0');
    KOT_write_escaped_text_value(characters, length, escaped.data());
    append(value, escaped);
  } else {
    append(value, characters, length);
  }
}

// Stores bytes exactly as given, with no escaping. It suits values that are already in their
// stored form, such as those KOT_write_value made.
void KOT_Dictionary_Coder::put_plain(const char *characters, uint32_t length, KOF_String *key) {
  std::string_view k = view(key);
  if (char *at = open_direct_pair(k.data(), static_cast<uint32_t>(k.size()), length, characters,
                                  length)) {
    put_bytes(at, characters, length);  // short values without a call
    return close_direct_pair(length);
  }
  append(KOT_append_key(key), characters, length);
}

// Undoes on reading what put_text did on writing. Values that do not carry the escaped form are
// copied as they are.
void KOT_Dictionary_Coder::copy_stored_text(KOF_String *value, KOF_String *target) {
  if (KOT_reads_text_values() && KOT_is_escaped_text_value(value->characters, value->length)) {
    // The stored length serves as the bound for the plain text, and the string is then cut to the
    // length the unescape answers.
    std::string plain(value->length, '\0');
    plain.resize(KOT_unescape_text_value(value->characters, value->length, plain.data()));
    copy_into(target, plain.data(), plain.size());
  } else {
    copy_read_bytes(target, value->characters, value->length);
  }
}

// ---------------------------------------------------------------------------
// Typed puts and gets.

namespace {

// Whether a put's value equals its default (numerically: NaN never does).
template <class T>
bool same_value(T a, T b) {
  // Negative and positive zero compare equal, so putting -0.0 with a default of 0.0 writes
  // nothing, and a later get answers its own default.
  return a == b;
}

// A plain function is preferred to the template for this type, which has to be compared member by
// member. Both members must match: {1, 2} against a default of {1, 3} is written.
bool same_value(KOT_Unsigned_Pair a, KOT_Unsigned_Pair b) {
  return a.dimension == b.dimension && a.unit == b.unit;
}

bool same_value(KOT_Unsigned_Long_Pair a, KOT_Unsigned_Long_Pair b) {
  return a.first == b.first && a.second == b.second;
}

}  // namespace

template <class T>
void KOT_Dictionary_Coder::put_unless_default(uint32_t kind, T value, T default_value,
                                              KOF_String *key, ZQ_Selector selector) {
  // A put of 5 with default 5 adds no pair, so the get must be given the same default to answer 5
  // again. Setting does_encode_any_value writes the pair all the same.
  if (same_value(value, default_value) && !does_encode_any_value) return;
  // The address is that of this function's own copy, valid until put_value returns; the value is
  // turned into its stored form within the call.
  put_value(kind, &value, key, selector);
}

template <class T>
T KOT_Dictionary_Coder::get_or_default(uint32_t kind, T default_value, KOF_String *key,
                                       uint32_t *status, ZQ_Selector selector) {
  // Starting from the default lets get_value's answer be ignored: an absent key leaves it in
  // place. Callers that must tell a stored default from an absent key look at status.
  T result = default_value;
  get_value(kind, &result, key, status, selector);
  return result;
}

// The record passes as an untyped pointer, so nothing checks that it matches the kind. The typed
// methods below keep the two together.
void KOT_Dictionary_Coder::put_record(uint32_t kind, const void *value, KOF_String *key,
                                      ZQ_Selector selector) {
  if (!value) return;
  put_value(kind, value, key, selector);
}

void KOT_Dictionary_Coder::get_record(uint32_t kind, void *value, KOF_String *key,
                                      uint32_t *status, ZQ_Selector selector) {
  if (!value) {
    // Looking the key up moves the read cursor past it, so a caller that skips a record still
    // finds the following key at once, and status is set as usual.
    KOT_value_for_key_status(key, status);
    return;
  }
  get_value(kind, value, key, status, selector);
}

// Values with a default: a put equal to its default writes nothing (unless
// every value is written; numeric equality, so NaN is always written), a get
// of an absent or unreadable key answers the default. One line per type.
// clang-format off
void KOT_Dictionary_Coder::KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t default_value) { put_unless_default(KOT_VALUE_INT, value, default_value, key, ZQ_SEL("KOF_encode_int:for_key:default:")); }
int32_t KOT_Dictionary_Coder::KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_INT, default_value, key, status, ZQ_SEL("KOF_decode_int:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED, value, default_value, key, ZQ_SEL("KOF_encode_unsigned:for_key:default:")); }
uint32_t KOT_Dictionary_Coder::KOF_decode_unsigned_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED, default_value, key, status, ZQ_SEL("KOF_decode_unsigned:for_key:status:")); }
// Uses the same kind as KOF_encode_unsigned, so the stored value is the same and either of the two
// gets can read it. Only the selector used in reports differs.
void KOT_Dictionary_Coder::KOF_encode_unsigned_int_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED, value, default_value, key, ZQ_SEL("KOF_encode_unsigned_int:for_key:default:")); }
uint32_t KOT_Dictionary_Coder::KOF_decode_unsigned_int_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED, default_value, key, status, ZQ_SEL("KOF_decode_unsigned_int:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_unsigned_long_long_for_key_default(uint64_t value, KOF_String *key, uint64_t default_value) { put_unless_default(KOT_VALUE_UNSIGNED_LONG_LONG, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_long_long:for_key:default:")); }
uint64_t KOT_Dictionary_Coder::KOT_decode_unsigned_long_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_LONG_LONG, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_long_long:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_float_for_key_default(float value, KOF_String *key, float default_value) { put_unless_default(KOT_VALUE_FLOAT, value, default_value, key, ZQ_SEL("KOF_encode_float:for_key:default:")); }
float KOT_Dictionary_Coder::KOF_decode_float_for_key_status(float default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_FLOAT, default_value, key, status, ZQ_SEL("KOF_decode_float:for_key:status:")); }
void KOT_Dictionary_Coder::KOF_encode_double_for_key_default(double value, KOF_String *key, double default_value) { put_unless_default(KOT_VALUE_DOUBLE, value, default_value, key, ZQ_SEL("KOF_encode_double:for_key:default:")); }
double KOT_Dictionary_Coder::KOF_decode_double_for_key_status(double default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_DOUBLE, default_value, key, status, ZQ_SEL("KOF_decode_double:for_key:status:")); }
// The bytes are compared as numbers and not as truth values: 2 with a default of 1 is different
// and is written.
void KOT_Dictionary_Coder::KOF_encode_bool_for_key_default(uint8_t value, KOF_String *key, uint8_t default_value) { put_unless_default(KOT_VALUE_BOOL, value, default_value, key, ZQ_SEL("KOF_encode_bool:for_key:default:")); }
uint8_t KOT_Dictionary_Coder::KOF_decode_bool_for_key_status(uint8_t default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_BOOL, default_value, key, status, ZQ_SEL("KOF_decode_bool:for_key:status:")); }
// A unit has no stored form of its own. Its kind and code travel as an unsigned pair, so the
// skipping of defaults and the archive form are those of the pair.
void KOT_Dictionary_Coder::KOF_encode_unit_for_key_default(KOF_Dimension_Unit value, KOF_String *key,
                                                           KOF_Dimension_Unit default_value) {
  KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair{value.kind, value.code}, key,
                                           KOT_Unsigned_Pair{default_value.kind, default_value.code});
}
KOF_Dimension_Unit KOT_Dictionary_Coder::KOF_decode_unit_for_key_status(KOF_Dimension_Unit default_value,
                                                                        KOF_String *key, uint32_t *status) {
  KOT_Unsigned_Pair pair = KOT_decode_unsigned_pair_for_key_status(
      KOT_Unsigned_Pair{default_value.kind, default_value.code}, key, status);
  // Mirrors the put: dimension goes back to kind and unit to code. Swapping them on one side only
  // would break existing archives.
  return KOF_Dimension_Unit{pair.dimension, pair.unit};
}
void KOT_Dictionary_Coder::KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair value, KOF_String *key, KOT_Unsigned_Pair default_value) { put_unless_default(KOT_VALUE_UNSIGNED_PAIR, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_pair:for_key:default:")); }
KOT_Unsigned_Pair KOT_Dictionary_Coder::KOT_decode_unsigned_pair_for_key_status(KOT_Unsigned_Pair default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_PAIR, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_pair:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_unsigned_long_pair_for_key_default(KOT_Unsigned_Long_Pair value, KOF_String *key, KOT_Unsigned_Long_Pair default_value) { put_unless_default(KOT_VALUE_UNSIGNED_LONG_PAIR, value, default_value, key, ZQ_SEL("KOT_encode_unsigned_long_pair:for_key:default:")); }
KOT_Unsigned_Long_Pair KOT_Dictionary_Coder::KOT_decode_unsigned_long_pair_for_key_status(KOT_Unsigned_Long_Pair default_value, KOF_String *key, uint32_t *status) { return get_or_default(KOT_VALUE_UNSIGNED_LONG_PAIR, default_value, key, status, ZQ_SEL("KOT_decode_unsigned_long_pair:for_key:status:")); }

// The unsigned long long form read under its other name (no put of its own),
// and the hexadecimal unsigned long.
uint64_t KOT_Dictionary_Coder::KOF_decode_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default<uint64_t>(KOT_VALUE_UNSIGNED_LONG_LONG, default_value, key, status, ZQ_SEL("KOF_decode_unsigned_long:for_key:status:")); }
// Takes no default, so zero is written like any other value.
void KOT_Dictionary_Coder::KOT_encode_hex_unsigned_long_for_key(uint64_t value, KOF_String *key) { put_value(KOT_VALUE_HEX_LONG, &value, key, ZQ_SEL("KOT_encode_hex_unsigned_long:for_key:")); }
uint64_t KOT_Dictionary_Coder::KOF_decode_hex_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status) { return get_or_default<uint64_t>(KOT_VALUE_HEX_LONG, default_value, key, status, ZQ_SEL("KOF_decode_hex_unsigned_long:for_key:status:")); }

// Records without a default, written always and read in place (a nil record
// is not written; a get into nil only looks the key up).
void KOT_Dictionary_Coder::KOT_encode_index_pair_for_key(const KOT_Index_Pair *value, KOF_String *key) { put_record(KOT_VALUE_INDEX_PAIR, value, key, ZQ_SEL("KOT_encode_index_pair:for_key:")); }
// The record is filled in place and the method answers nothing. When the key is absent the record
// keeps what the caller put there, so callers should set it beforehand or look at status.
void KOT_Dictionary_Coder::KOT_decode_index_pair_for_key_status(KOT_Index_Pair *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_INDEX_PAIR, value, key, status, ZQ_SEL("KOT_decode_index_pair:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_transform_for_key(const KOT_Transform *value, KOF_String *key) { put_record(KOT_VALUE_TRANSFORM, value, key, ZQ_SEL("KOT_encode_transform:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_transform_for_key_status(KOT_Transform *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_TRANSFORM, value, key, status, ZQ_SEL("KOT_decode_transform:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_rect_for_key(const KOT_Rectangle *value, KOF_String *key) { put_record(KOT_VALUE_RECT, value, key, ZQ_SEL("KOT_encode_rect:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_rect_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_RECT, value, key, status, ZQ_SEL("KOT_decode_rect:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_double_pair_for_key(const KOT_Point *value, KOF_String *key) { put_record(KOT_VALUE_DOUBLE_PAIR, value, key, ZQ_SEL("KOT_encode_double_pair:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_double_pair_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_DOUBLE_PAIR, value, key, status, ZQ_SEL("KOT_decode_double_pair:for_key:status:")); }
// Box and rect share the KOT_Rectangle type but are different kinds, so the compiler will not
// notice a mix-up. A value put as a box has to be read with the box get.
void KOT_Dictionary_Coder::KOT_encode_box_for_key(const KOT_Rectangle *value, KOF_String *key) { put_record(KOT_VALUE_BOX, value, key, ZQ_SEL("KOT_encode_box:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_box_for_key_status(KOT_Rectangle *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BOX, value, key, status, ZQ_SEL("KOT_decode_box:for_key:status:")); }
// As with box and rect, the point and the double pair share one type, KOT_Point, under two kinds;
// put and get must use the same one.
void KOT_Dictionary_Coder::KOT_encode_point_for_key(const KOT_Point *value, KOF_String *key) { put_record(KOT_VALUE_POINT, value, key, ZQ_SEL("KOT_encode_point:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_point_for_key_status(KOT_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_POINT, value, key, status, ZQ_SEL("KOT_decode_point:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_box_for_key(const KOT_Float_Box *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_BOX, value, key, ZQ_SEL("KOT_encode_float_box:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_box_for_key_status(KOT_Float_Box *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_BOX, value, key, status, ZQ_SEL("KOT_decode_float_box:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_point_for_key(const KOT_Float_Point *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_POINT, value, key, ZQ_SEL("KOT_encode_float_point:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_point_for_key_status(KOT_Float_Point *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_POINT, value, key, status, ZQ_SEL("KOT_decode_float_point:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_transform_3d_for_key(const KOT_Transform_3D *value, KOF_String *key) { put_record(KOT_VALUE_TRANSFORM_3D, value, key, ZQ_SEL("KOT_encode_transform_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_transform_3d_for_key_status(KOT_Transform_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_TRANSFORM_3D, value, key, status, ZQ_SEL("KOT_decode_transform_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_box_3d_for_key(const KOT_Box_3D *value, KOF_String *key) { put_record(KOT_VALUE_BOX_3D, value, key, ZQ_SEL("KOT_encode_box_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_box_3d_for_key_status(KOT_Box_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BOX_3D, value, key, status, ZQ_SEL("KOT_decode_box_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_point_3d_for_key(const KOT_Point_3D *value, KOF_String *key) { put_record(KOT_VALUE_POINT_3D, value, key, ZQ_SEL("KOT_encode_point_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_point_3d_for_key_status(KOT_Point_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_POINT_3D, value, key, status, ZQ_SEL("KOT_decode_point_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_angles_3d_for_key(const KOT_Angles_3D *value, KOF_String *key) { put_record(KOT_VALUE_ANGLES_3D, value, key, ZQ_SEL("KOT_encode_angles_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_angles_3d_for_key_status(KOT_Angles_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_ANGLES_3D, value, key, status, ZQ_SEL("KOT_decode_angles_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_box_3d_for_key(const KOT_Float_Box_3D *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_BOX_3D, value, key, ZQ_SEL("KOT_encode_float_box_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_box_3d_for_key_status(KOT_Float_Box_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_BOX_3D, value, key, status, ZQ_SEL("KOT_decode_float_box_3d:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_float_point_3d_for_key(const KOT_Float_Point_3D *value, KOF_String *key) { put_record(KOT_VALUE_FLOAT_POINT_3D, value, key, ZQ_SEL("KOT_encode_float_point_3d:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_float_point_3d_for_key_status(KOT_Float_Point_3D *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_FLOAT_POINT_3D, value, key, status, ZQ_SEL("KOT_decode_float_point_3d:for_key:status:")); }
// A byte quad is one of the short kinds, so in a listed text value it is written straight into the
// value's own storage.
void KOT_Dictionary_Coder::KOT_encode_byte_quad_for_key(const KOT_Byte_Quad *value, KOF_String *key) { put_record(KOT_VALUE_BYTE_QUAD, value, key, ZQ_SEL("KOT_encode_byte_quad:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_byte_quad_for_key_status(KOT_Byte_Quad *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_BYTE_QUAD, value, key, status, ZQ_SEL("KOT_decode_byte_quad:for_key:status:")); }
void KOT_Dictionary_Coder::KOT_encode_component_record_for_key(const KOT_Component_Record *value, KOF_String *key) { put_record(KOT_VALUE_COMPONENT_RECORD, value, key, ZQ_SEL("KOT_encode_component_record:for_key:")); }
void KOT_Dictionary_Coder::KOT_decode_component_record_for_key_status(KOT_Component_Record *value, KOF_String *key, uint32_t *status) { get_record(KOT_VALUE_COMPONENT_RECORD, value, key, status, ZQ_SEL("KOT_decode_component_record:for_key:status:")); }
// clang-format on

// ---- Strings, bytes, selectors, byte matrices ----

void KOT_Dictionary_Coder::KOF_encode_string_for_key(KOF_String *text, KOF_String *key) {
  std::string_view t = view(text);
  put_text(t.data(), static_cast<uint32_t>(t.size()), key);
}

KOF_String *KOT_Dictionary_Coder::KOF_decode_string_for_key_status(KOF_String *text,
                                                                   KOF_String *key,
                                                                   uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  // An absent key answers the caller's string untouched, and that may be nil. No string is made
  // just to say that nothing was found.
  if (!value) return text;
  // Made only once the key is found, with room for the stored length. The new string is handed to
  // the caller.
  if (!text) text = new_string(value->length);
  copy_stored_text(value, text);
  return text;
}

void KOT_Dictionary_Coder::KOF_encode_c_string_for_key(KOF_C_String text, KOF_String *key) {
  // A null character array counts as length 0, so the key is still written, with an empty value,
  // and its length field is not used.
  put_text(text.char_c_array, text.char_c_array ? text.length : 0, key);
}

// In a text archive a backslash goes before each double quote, and the result then goes through
// put_text, which may escape it once more for the format. The decode undoes the two layers in the
// opposite order.
void KOT_Dictionary_Coder::KOT_encode_escaped_string_for_key(KOF_String *text, KOF_String *key) {
  std::string_view t = view(text);
  if (encoding_type != KOT_ENCODING_TYPE_TEXT) {
    if (encoding_type != KOT_ENCODING_TYPE_BINARY)
      report_fix(ZQ_SEL("KOT_encode_escaped_string:for_key:"), "Unidentified encoding type");
    // Outside text archives the characters are stored as they are, since the matching decode
    // strips backslashes only when it reads text.
    KOF_String *value = KOT_append_key(key);
    append(value, t);
    return;
  }
  std::string escaped;
  escaped.reserve(t.size() + 8);
  for (char c : t) {
    // For example, say "hi" has 8 characters and becomes say \"hi\" with 10. The quote itself is
    // added by the line that follows.
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  put_text(escaped.data(), static_cast<uint32_t>(escaped.size()), key);
}

KOF_String *KOT_Dictionary_Coder::KOT_decode_escaped_string_for_key_status(KOF_String *text,
                                                                           KOF_String *key,
                                                                           uint32_t *status) {
  // The plain string read first (this class's own, not an override).
  uint32_t index = KOF_NOT_FOUND;
  // The local index is used because the caller's status may be nil, while the test below needs to
  // know whether the key was found.
  text = KOT_Dictionary_Coder::KOF_decode_string_for_key_status(text, key, &index);
  if (status) *status = index;
  // Without a stored value the text is still the caller's own, and any backslashes in it are not
  // this coder's to remove.
  if (index == KOF_NOT_FOUND) return text;
  if (reading_kind == KOT_ENCODING_TYPE_TEXT) {
    std::string plain;
    std::string_view stored = view(text);
    plain.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
      // Drops a backslash only when a double quote follows; the next turn copies the quote. A
      // backslash before another character, or at the very end, is kept.
      if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == '"') continue;
      plain += stored[i];
    }
    // The stored view looks into the text's own storage, so the result is built apart and copied
    // back only when the loop is done with it.
    copy_into(text, plain.data(), plain.size());
  }
  return text;
}

void KOT_Dictionary_Coder::KOT_encode_bytes_for_key(KOF_Bytes *bytes, KOF_String *key) {
  // Nil bytes add no pair at all, unlike empty bytes, which add a key with an empty value. The
  // comparison relies on the binary type being the highest valid encoding type.
  if (!bytes || encoding_type > KOT_ENCODING_TYPE_BINARY) return;
  // Bytes take the same route as strings, so in a text archive they are escaped when they need it,
  // and the decode goes through copy_stored_text.
  put_text(reinterpret_cast<const char *>(bytes->elements), bytes->length, key);
}

KOF_Bytes *KOT_Dictionary_Coder::KOT_decode_bytes_for_key_status(KOF_Bytes *bytes, KOF_String *key,
                                                                 uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return bytes;
  // A temporary string is needed because copy_stored_text writes into strings only. It is released
  // once its bytes are copied, and the count comes from it because unescaping may have shortened
  // the value.
  KOF_String *plain = new_string(value->length);
  copy_stored_text(value, plain);
  if (!bytes) bytes = (new KOF_Bytes)->KOF_init_with_capacity(plain->length);
  bytes->KOF_bytes_copy_elements_count(reinterpret_cast<const uint8_t *>(plain->characters),
                                       plain->length);
  plain->KOF_release();
  return bytes;
}

void KOT_Dictionary_Coder::KOF_encode_selector_for_key(ZQ_Selector selector, KOF_String *key) {
  KOF_String *value = KOT_append_key(key);
  // A null selector leaves the key with an empty value, which the decode answers with the caller's
  // default and not with null.
  if (selector) append(value, selector->name, selector->length);
}

ZQ_Selector KOT_Dictionary_Coder::KOF_decode_selector_for_key_status(ZQ_Selector default_selector,
                                                                     KOF_String *key,
                                                                     uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value || value->length == 0) return default_selector;
  // The value carries a length and may be a link into larger bytes, so the name is copied to get a
  // terminating zero right after it.
  std::string name(value->characters, value->length);
  // A zero byte inside the name would cut it short at c_str(): go, a zero, then to would be looked
  // up as plain go. Such names answer the default.
  if (name.find('\0') != std::string::npos) return default_selector;
  return KOF_selector_from_name(name.c_str());
}

void KOT_Dictionary_Coder::KOT_encode_byte_matrix_rows_columns_for_key(KOF_String *matrix,
                                                                       uint32_t rows,
                                                                       uint32_t columns,
                                                                       KOF_String *key) {
  ZQ_Selector selector = ZQ_SEL("KOT_encode_byte_matrix:rows:columns:for_key:");
  // Multiplied in 64 bits: 70,000 by 70,000 is 4,900,000,000, which in 32 bits would wrap to
  // 605,032,704 and could pass the length check below.
  uint64_t count = uint64_t(rows) * columns;
  if (encoding_type > KOT_ENCODING_TYPE_BINARY) return report_fix(selector, "Unidentified encoding type");
  // A longer matrix is accepted and only its first rows times columns bytes are written: with 2
  // rows, 3 columns and 8 bytes, the first 6.
  if (!matrix || matrix->length < count) {
    return report_fix(selector, "Matrix holds fewer bytes than rows times columns.");
  }
  if (encoding_type == KOT_ENCODING_TYPE_TEXT && KOT_byte_matrix_text_length(rows, columns) > 0xFFFFFFFFu)
    return report_fix(selector, "Matrix text too long, not written.");
  // The key is appended only after the checks have passed, so a refused matrix leaves no pair
  // behind.
  KOF_String *value = KOT_append_key(key);
  // The rows and columns are not stored with the binary bytes, so the reader has to know them from
  // elsewhere.
  if (encoding_type == KOT_ENCODING_TYPE_BINARY) return append(value, matrix->characters, static_cast<size_t>(count));
  std::string text(KOT_byte_matrix_text_length(rows, columns), '\0');
  KOT_write_byte_matrix_text(text.data(), reinterpret_cast<const uint8_t *>(matrix->characters),
                             rows, columns);
  append(value, text);
}

KOF_String *KOT_Dictionary_Coder::KOT_decode_byte_matrix_rows_columns_for_key_status(
    KOF_String *matrix, uint32_t rows, uint32_t columns, KOF_String *key, uint32_t *status) {
  KOF_String *value = KOT_value_for_key_status(key, status);
  if (!value) return matrix;
  uint64_t count = uint64_t(rows) * columns;
  // A string cannot hold more than 32 bits of length. The test comes before the narrowing casts
  // below, which would otherwise ask for a much smaller matrix.
  if (count > 0xFFFFFFFFu) {
    decode_failed = 1;
    return matrix;
  }
  if (!matrix) matrix = new_string(static_cast<uint32_t>(count));
  switch (reading_kind) {
    // The stored bytes are copied whole, so the matrix takes the stored length; rows and columns
    // only set the capacity of a new one.
    case KOT_ENCODING_TYPE_BINARY: copy_into(matrix, value->characters, value->length); break;
    case KOT_ENCODING_TYPE_TEXT: {
      // Sized before the scan because the bytes are written straight into the string's storage. A
      // count of 0 may leave no storage at all, which the next test allows.
      matrix->KOF_resize_to_length(static_cast<uint32_t>(count));
      if (matrix->length != count || (count && !matrix->characters)) {
        decode_failed = 1;  // the string could not take the bytes (reported)
        break;
      }
      size_t read = KOT_scan_byte_matrix_text(value->characters, value->length,
                                              reinterpret_cast<uint8_t *>(matrix->characters),
                                              static_cast<size_t>(count));
      // A text with too few bytes marks the decode as failed, yet the matrix is still answered at
      // full length, so callers should look at decode_failed before relying on it.
      if (read < count) decode_failed = 1;
      break;
    }
    default:
      report_fix(ZQ_SEL("KOT_decode_byte_matrix:rows:columns:for_key:status:"),
                 "Unidentified decoding type");
      // An unknown reading kind answers the matrix without filling it, and the failure shows only
      // in the report and in this flag.
      decode_failed = 1;
  }
  return matrix;
}
