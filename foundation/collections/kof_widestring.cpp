/*
 * Stores text as unsigned 32-bit cells and moves it between 8-bit, UTF-16 and UTF-8 forms. Shared
 * includes build the general collection behaviour from the element policy, and the methods here
 * add the conversions. Incoming 8-bit text is sign-extended, while UTF-8 is decoded to UTF-16
 * first and stored one unit per cell. Setters and appends that may resize the block first set
 * aside a source lying inside it, then obtain room, and only then write cells.
 */
#include "foundation/collections/kof_widestring.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/base/kof_text_codec.h"

#include <algorithm>

namespace {

struct Widestring_Traits {
  using T = uint32_t;
  static int32_t compare(T a, T b) { return a == b ? 1 : (a < b ? 2 : 3); }
  static T swap(T value) { return KOF_swap_bytes_32(value); }
  static T missing_element() { return KOF_NOT_FOUND; }
  static void init_base(KOF_Widestring_Base *base) { base->table_index = KOF_NOT_FOUND; }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_hex(value); }
  // "{48, 69}": room for 10 characters per cell first.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    // The 10 covers eight hexadecimal digits, a comma and a space.
    zq_collection::write_number_text(text, e, count, 10, KOF_unsigned_to_hex_text, 2);
  }
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    return zq_collection::read_number_text(t, n, out, [](const char *c, uint32_t k, T *v) {
      return zq_collection::read_unsigned_element(c, k, v, 16, 0xFFFFFFFFu);
    });
  }
};

// Each byte read as signed and stored as its 32-bit sign extension.
void widen(uint32_t *cells, const char *text, uint32_t count) {
  // Going through int8_t gives the same result whether plain char is signed or not on the
  // platform: byte 0x80 becomes -128 and then 0xFFFFFF80.
  for (uint32_t i = 0; i < count; ++i) cells[i] = uint32_t(int32_t(int8_t(text[i])));
}

// Bytes that may lie inside the cell block being grown: kept aside.
struct Byte_Source {
  // May point into aside, so the object must outlive every read through p and should not be
  // copied.
  const char *p;
  std::string aside;
  Byte_Source(const char *text, uint32_t count, const uint32_t *cells, uint32_t capacity) : p(text) {
    const char *own = reinterpret_cast<const char *>(cells);
    // Two ranges overlap when each starts before the other ends. With cells at 1000 and capacity 8
    // the block ends at 1032, so four bytes at 1030 overlap and are copied. The product is 64-bit
    // because capacity times 4 can exceed 32 bits.
    if (text && cells && count && text < own + uint64_t(capacity) * 4 && own < text + count) {
      aside.assign(text, count);
      p = aside.data();
    }
  }
};

}  // namespace

#define KOF_FAMILY KOF_Widestring
#define KOF_FAMILY_WORD widestring
#define KOF_FAMILY_ELEMENT uint32_t
#define KOF_FAMILY_TRAITS Widestring_Traits
// Makes the shared bodies use the field name characters for the cell block.
#define KOF_FAMILY_ELEMENTS characters
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_Widestring_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring_Implementation, KOF_Widestring_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_Widestring, KOF_Widestring_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

// ---- 8-bit text -------------------------------------------------------------------

KOF_Widestring_Implementation *KOF_Widestring_Implementation::KOF_init_with_characters_length(
    const char *text, uint32_t count) {
  KOF_init_with_capacity(count);
  // The length is set only once the cells are written, so null text or a failed allocation leaves
  // the string as the capacity initialiser made it.
  if (count && characters && text) {
    widen(characters, text, count);
    length = count;
  }
  return this;
}

KOF_Widestring *KOF_Widestring::KOF_init_with_characters_length(const char *text, uint32_t count) {
  // The qualified name bypasses virtual dispatch; a plain call would come back to this override
  // and recurse without end.
  KOF_Widestring_Implementation::KOF_init_with_characters_length(text, count);
  return this;
}

KOF_Widestring *KOF_Widestring::KOF_init_link_to_c_string(KOF_C_String text) {
  // Byte text cannot serve as 32-bit cells in place, so it is copied, and the record's bytes need
  // not outlive the call.
  return KOF_init_with_characters_length(text.char_c_array, text.length);
}

void KOF_Widestring::KOF_copy_characters_length(const char *text, uint32_t count) {
  ZQ_Selector selector = ZQ_SEL("KOF_copy_characters:length:");
  // Tested before the empty case, so even an empty text cannot clear a link.
  if (KOF_is_link())
    return zq_collection::report(zq_collection::k_fix_algorithm, selector, this,
                                 "Cannot copy c string through link, no copy made.");
  // Null text counts as empty whatever the count, and the existing block is kept for reuse.
  if (count == 0 || !text) {
    length = 0;
    return;
  }
  // Must come before the growth, which can replace the block, and before widening, which writes
  // four bytes for each one read and would overrun a source in the same block.
  Byte_Source source(text, count, characters, capacity);
  if (!zq_collection::grow_multi<uint32_t>({characters, length, capacity, storage_mode}, count,
                                           get_KOF_minimum_capacity()))
    return zq_collection::report(zq_collection::k_fix_algorithm, selector, this,
                                 zq_collection::k_allocate_failed);
  widen(characters, source.p, count);
  length = count;
}

void KOF_Widestring::KOF_copy_c_string(KOF_C_String text) {
  KOF_copy_characters_length(text.char_c_array, text.length);
}

void KOF_Widestring::KOF_append_characters_length(const char *text, uint32_t count) {
  ZQ_Selector selector = ZQ_SEL("KOF_append_characters:length:");
  if (KOF_is_link())
    return zq_collection::report(zq_collection::k_fix_algorithm, selector, this,
                                 "Cannot append c string through link, no append made.");
  if (count == 0 || !text) return;
  Byte_Source source(text, count, characters, capacity);
  // The sum is taken in 64 bits so that it cannot wrap: 4294967290 + 10 stays 4294967300 instead
  // of becoming 4.
  if (!zq_collection::grow_multi<uint32_t>({characters, length, capacity, storage_mode},
                                           uint64_t(length) + count, get_KOF_minimum_capacity()))
    return zq_collection::report(zq_collection::k_fix_algorithm, selector, this,
                                 zq_collection::k_reallocate_failed);
  // The length still has its old value here, so the new cells start just after the existing text.
  widen(characters + length, source.p, count);
  length += count;
}

void KOF_Widestring::KOF_append_c_string(KOF_C_String text) {
  KOF_append_characters_length(text.char_c_array, text.length);
}

// ---- Comparing ----------------------------------------------------------------------

uint32_t KOF_Widestring_Implementation::KOF_widestring_compare(
    KOF_Widestring_Implementation *other) const {
  // A null other compares as an empty string: equal to an empty receiver, before any other.
  uint32_t other_length = other ? other->length : 0;
  uint32_t n = std::min(length, other_length);
  for (uint32_t i = 0; i < n; ++i)
    if (characters[i] != other->characters[i]) return characters[i] < other->characters[i] ? 2 : 3;
  return length == other_length ? 1 : (length < other_length ? 2 : 3);
}

uint8_t KOF_Widestring_Implementation::KOF_widestring_is_less_than(
    KOF_Widestring_Implementation *other) const {
  return KOF_widestring_compare(other) == 2;
}

// ---- UTF-16 and UTF-8 -----------------------------------------------------------------

std::u16string KOF_Widestring_Implementation::KOF_utf16_value() const {
  std::u16string units(length, u'\0');
  // A sign-extended byte keeps its high bits here: 0xFFFFFFE9 becomes 0xFFE9, not 0x00E9.
  for (uint32_t i = 0; i < length; ++i) units[i] = char16_t(characters[i] & 0xFFFFu);
  return units;
}

std::string KOF_Widestring_Implementation::KOF_utf8_value() const {
  // Going through UTF-16 lets a surrogate pair held in two cells join into one character.
  std::u16string units = KOF_utf16_value();
  std::string text;
  KOF_utf16_to_utf8(units.data(), units.size(), text);
  return text;
}

KOF_Widestring *KOF_Widestring::KOF_init_from_utf16_units_count(const char16_t *units,
                                                                uint32_t count) {
  KOF_init_with_capacity(count);
  if (count && characters && units) {
    for (uint32_t i = 0; i < count; ++i) characters[i] = uint32_t(units[i]);
    length = count;
  }
  return this;
}

void KOF_Widestring::KOF_set_from_utf16_units_count(const char16_t *units, uint32_t count) {
  // A source inside the receiver's own cells is kept aside before the resize.
  std::u16string aside;
  // Both addresses are taken as bytes because cells are four bytes wide and units two, so the
  // overlap test needs a common measure.
  const char *own = reinterpret_cast<const char *>(characters);
  const char *from = reinterpret_cast<const char *>(units);
  if (units && characters && count && from < own + uint64_t(capacity) * 4 &&
      own < from + uint64_t(count) * 2) {
    aside.assign(units, count);
    units = aside.data();
  }
  // The resize returns no status, so success is judged by the length afterwards. A link whose
  // length already equals count would pass that test alone, which is why links are checked
  // separately.
  KOF_resize_to_length(count);
  // Refused (a link) or no storage: nothing is written.
  if (KOF_is_link() || length != count || (count && !units)) return;
  for (uint32_t i = 0; i < count; ++i) characters[i] = uint32_t(units[i]);
}

KOF_Widestring *KOF_Widestring::KOF_init_from_utf8(std::string_view text) {
  std::u16string units;
  KOF_utf8_to_utf16(text.data(), text.size(), units);
  return KOF_init_from_utf16_units_count(units.data(), uint32_t(units.size()));
}

void KOF_Widestring::KOF_set_from_utf8(std::string_view text) {
  std::u16string units;
  // Decoding into a local buffer finishes before the receiver changes, so the text may lie inside
  // the receiver's own cells.
  KOF_utf8_to_utf16(text.data(), text.size(), units);
  KOF_set_from_utf16_units_count(units.data(), uint32_t(units.size()));
}

extern "C" void KOF_widestring_class_setup(int32_t) {}
