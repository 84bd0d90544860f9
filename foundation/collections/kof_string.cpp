/*
 * Gives a string of 8-bit characters its quoting, comparing, number scanning, wrapping byte
 * arithmetic, text encoding and C text, and finds the user's folders. String_Traits holds the
 * character operations for the shared collection code included further down. UTF-8 text goes in
 * through encode and comes out through decode. The folder methods take a path from the
 * environment, the password database or the desktop's settings, store it through encode, then put
 * a zero byte after it that length does not count. A link borrows its characters, so adding C text
 * or a closing zero byte to one is refused.
 */
#include "foundation/collections/kof_string.h"

#include "foundation/collections/internal/kof_collection_algorithms.h"
#include "foundation/base/kof_text_codec.h"
#include "foundation/base/kof_text_cursor.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

struct String_Traits {
  using T = char;
  // Characters order as signed 8-bit values.
  static int32_t compare(T a, T b) {
    int8_t x = int8_t(a), y = int8_t(b);
    // The result is a code, not a sign: 1 equal, 2 less, 3 greater, as in KOF_string_compare. Byte
    // 0xC3 is -61 as a signed value, so against 'a' (97) it gives 2.
    return x == y ? 1 : (x < y ? 2 : 3);
  }
  // A character is a single byte, so there is no byte order to reverse.
  static T swap(T value) { return value; }
  // Every initialiser leaves the string not interned.
  static void init_base(KOF_String_Base *base) { base->table_index = KOF_NOT_FOUND; }
  static void print_element(KOF_Stream *stream, T value) { stream->KOF_print_character(value); }
  static void print_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_print_list(list);
  }
  static void receive_collection(KOF_Collection *list, KOF_Stream *stream) {
    if (stream) stream->KOF_receive_list(list);
  }
  // The characters quoted, a backslash before every double quote.
  static void write_text(KOF_String *text, const T *e, uint32_t count) {
    uint32_t quotes = uint32_t(std::count(e, e + count, '"'));
    // Counts both outer quotes and one backslash for each inner quote: a"b has 3 characters and 1
    // quote, so 3 + 1 + 2 = 6 bytes are written. The sum is 64 bits wide so that a huge count is
    // refused on the next line and does not wrap to a small number.
    uint64_t more = uint64_t(count) + quotes + 2;
    if (more > 0xFFFFFFFFu) return;
    // The source may be the target itself: keep it aside while growing.
    std::string source(e, count);
    text->KOF_ensure_capacity_for_more(uint32_t(more));
    // Growing gives no result to test, so the room is checked here. A link, or a string that did
    // not get enough capacity, is left as it was, and the unchecked writes below rely on this.
    if (text->KOF_is_link() || uint64_t(text->capacity) < text->length + more) return;
    char *out = text->characters + text->length;
    *out++ = '"';
    for (char c : source) {
      if (c == '"') *out++ = '\\';
      *out++ = c;
    }
    *out++ = '"';
    text->set_KOF_length(uint32_t(out - text->characters));
  }
  // Reads back what write_text writes: a double quote, the characters with
  // a backslash before each double quote, a double quote (white space
  // around it allowed).
  static bool read_text(const char *t, uint32_t n, std::vector<T> *out) {
    uint32_t start = 0, end = n;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (start < end && space(t[start])) ++start;
    while (end > start && space(t[end - 1])) --end;
    // An empty pair of braces is also read as empty; write_text itself writes two double quotes
    // for that, which the code below reads as no characters.
    if (end - start == 2 && t[start] == '{' && t[start + 1] == '}') {  // the empty string
      out->clear();
      return true;
    }
    if (end - start < 2 || t[start] != '"' || t[end - 1] != '"') return false;
    // Characters are gathered apart and swapped in at the end, so text that is refused leaves out
    // untouched.
    std::vector<T> characters;
    characters.reserve(end - start - 2);
    for (uint32_t i = start + 1; i + 1 < end; ++i) {
      if (t[i] == '\\' && i + 2 < end && t[i + 1] == '"') ++i;
      else if (t[i] == '"') return false;  // a quote the writer would have marked
      characters.push_back(t[i]);
    }
    out->swap(characters);
    return true;
  }
};

// Lower-cases by the C library's current locale and returns the signed value of the character, so
// bytes from 0x80 up come out negative and sort before ASCII.
int fold(char c) {
  int v = int8_t(c);
  // The C library's classes take unsigned char values (or EOF).
  unsigned char u = static_cast<unsigned char>(c);
  return std::isupper(u) ? int8_t(std::tolower(u)) : v;
}

// Judges one character without its neighbours, so a lone 'e', 'f' or 'g' inside a word counts as
// part of a number too. Callers that scan text get that effect.
bool is_number_character(char c, bool with_upper_letters) {
  switch (c) {
    case '+': case '-': case '.': case 'e': case 'f': case 'g':
      return true;
    case 'E': case 'F': case 'G':
      return with_upper_letters;
    default:
      return c >= '0' && c <= '9';
  }
}

bool is_space(char c) { return KOF_is_c_space(c); }

// The word must be given in lower case, since the text alone is folded. The length test comes
// first so that no character past the available ones is read.
bool starts_with_word(const char *p, uint32_t available, const char *word) {
  uint32_t n = uint32_t(std::strlen(word));
  if (available < n) return false;
  for (uint32_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
  return true;
}

// ---- Text in the encoding types ------------------------------------------------
// Types 0 and 1 are ASCII, 2 UTF-8, 3 UTF-16 (see kof_text_codec.h); the
// string also takes 4 as UTF-8, and any other type as ASCII when encoding.

bool valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();)
    if (KOF_utf8_next_code_point(text.data(), text.size(), i) < 0) return false;
  return true;
}

// UTF-8 text in the type's encoding (lossy for ASCII: '?'; malformed UTF-8
// input converts what it can, a malformed byte counting as '?').
std::string encode(std::string_view text, uint32_t type) {
  // Types 2 and 4 are both UTF-8. Valid text is returned byte for byte; malformed text takes the
  // longer way through UTF-16 below, so that its bad bytes can be replaced.
  const bool utf8 = type == 2 || type == 4;
  if (utf8 && valid_utf8(text)) return std::string(text);
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    // The call moves i past a good character itself, which is why the loop has no step of its own.
    // After a malformed one the code below moves on by a single byte, so the next byte gets its
    // own chance to start a character.
    int32_t cp = KOF_utf8_next_code_point(text.data(), text.size(), i);
    if (cp < 0) {
      cp = '?';
      ++i;
    }
    KOF_utf16_append_code_point(units, uint32_t(cp));
  }
  std::string out;
  KOF_encode_utf16_to_bytes(units.data(), units.size(), utf8 ? 2 : type == 3 ? 3 : 0, out);
  return out;
}

// The characters in the type's encoding as UTF-8; NO when not valid.
bool decode(std::string_view bytes, uint32_t type, std::string &out) {
  // Cleared before anything can fail, so out is empty whenever the answer is false. For the same
  // reason bytes must not view out's own characters.
  out.clear();
  if (type == 2 || type == 4) {
    if (!valid_utf8(bytes)) return false;
    out.assign(bytes);
    return true;
  }
  std::u16string units;
  if (!KOF_decode_bytes_to_utf16(bytes.data(), bytes.size(), type, units)) return false;
  KOF_utf16_to_utf8(units.data(), units.size(), out);
  return true;
}

}  // namespace

#include "foundation/collections/kof_string_family_names.inc"
#define KOF_FAMILY_TRAITS String_Traits
#include "foundation/collections/internal/kof_collection_family_impl.inc"

ZQ_DEFINE_CLASS(KOF_String_Base, KOF_Collection, {}, {})
ZQ_DEFINE_CLASS(KOF_String_Implementation, KOF_String_Base, {}, {})
ZQ_DEFINE_CLASS(KOF_String, KOF_String_Implementation, {}, {})

#include "foundation/collections/kof_family_end.inc"

// ---- Links on records ---------------------------------------------------------

KOF_String_Implementation *KOF_String_Implementation::KOF_init_link_to_c_string(KOF_C_String text) {
  return KOF_String_Implementation::KOF_init_with_characters_length(
      const_cast<char *>(text.char_c_array), text.length);
}

// Points at the given text without copying it, so the text must live as long as this object uses
// it. Just the pointer and the length change: a buffer held before is not released here.
KOF_String_Implementation *KOF_String_Implementation::KOF_string_set_link_to_c_string(
    KOF_C_String text) {
  characters = const_cast<char *>(text.char_c_array);
  length = text.length;
  return this;
}

KOF_String *KOF_String::KOF_init_link_to_c_string(KOF_C_String text) {
  return KOF_init_with_characters_length(const_cast<char *>(text.char_c_array), text.length);
}

// ---- Comparing ----------------------------------------------------------------

uint8_t KOF_String_Implementation::KOF_string_equals_ignoring_case(
    KOF_String_Implementation *other) const {
  // A null string equals nothing here, not even an empty string. The comparing methods below
  // differ: they take null as a string of length 0.
  if (!other || other->length != length) return 0;
  for (uint32_t i = 0; i < length; ++i)
    if (fold(characters[i]) != fold(other->characters[i])) return 0;
  return 1;
}

// Answers 1 for equal, 2 for less and 3 for greater. The shared part decides first, and if it is
// the same the shorter string is less: "ab" against "abc" compares 2 equal bytes, then 2 < 3 gives
// 2.
uint32_t KOF_String_Implementation::KOF_string_compare(KOF_String_Implementation *other) const {
  uint32_t other_length = other ? other->length : 0;
  uint32_t n = std::min(length, other_length);
  // memcmp compares unsigned bytes, so bytes from 0x80 up sort after ASCII here, unlike in
  // String_Traits::compare. With n of 0 it is not called, as other may be null.
  int r = n ? std::memcmp(characters, other->characters, n) : 0;
  if (r != 0) return r < 0 ? 2 : 3;
  return length == other_length ? 1 : (length < other_length ? 2 : 3);
}

uint32_t KOF_String_Implementation::KOF_string_compare_ignoring_case(
    KOF_String_Implementation *other) const {
  uint32_t other_length = other ? other->length : 0;
  uint32_t n = std::min(length, other_length);
  for (uint32_t i = 0; i < n; ++i) {
    // The folded values are signed, so bytes from 0x80 up sort before ASCII, the reverse of
    // KOF_string_compare. Do not mix the two orders within one sorted list.
    int a = fold(characters[i]), b = fold(other->characters[i]);
    if (a != b) return a < b ? 2 : 3;
  }
  return length == other_length ? 1 : (length < other_length ? 2 : 3);
}

uint8_t KOF_String_Implementation::KOF_string_is_less_than(KOF_String_Implementation *other) const {
  return KOF_string_compare(other) == 2;
}

// ---- Number boundaries ------------------------------------------------------------

uint32_t KOF_String_Implementation::KOF_string_index_of_number_start() const {
  if (length == 0) return KOF_NOT_FOUND;
  uint32_t i = 0;
  while (i < length && is_space(characters[i])) ++i;
  // The words are looked for just after the leading white space. Without this test "nan" would
  // give no index, as none of its letters is a number character.
  if (length - i >= 3 &&
      (starts_with_word(characters + i, length - i, "inf") ||
       starts_with_word(characters + i, length - i, "nan")))
    return i;
  for (; i < length; ++i)
    if (is_number_character(characters[i], true)) return i;
  return KOF_NOT_FOUND;
}

// Gives the index of the first character after a number at the very start: 4 for "12.5kg". If the
// whole string consists of number characters, as in "12", the answer is KOF_NOT_FOUND. White space
// is not skipped, so a leading space gives 0.
uint32_t KOF_String_Implementation::KOF_string_index_after_leading_number() const {
  if (length == 0) return KOF_NOT_FOUND;
  if (length >= 3) {
    // The longer word must be tried first, because "infinity" also starts with "inf" and would
    // give 3. For these words the answer may equal length, so check it before using it as an
    // index.
    if (starts_with_word(characters, length, "infinity")) return 8;
    if (starts_with_word(characters, length, "inf") || starts_with_word(characters, length, "nan"))
      return 3;
  }
  for (uint32_t i = 0; i < length; ++i)
    if (!is_number_character(characters[i], true)) return i;
  return KOF_NOT_FOUND;
}

// Gives the index of the last character of the number, not the one after it. For "12.5 m" the scan
// from the back passes 'm' and the space and stops at the '5', index 3.
uint32_t KOF_String_Implementation::KOF_string_index_of_number_end() const {
  if (length == 0) return KOF_NOT_FOUND;
  uint32_t end = length;  // one past the last character that is not white space
  while (end > 0 && is_space(characters[end - 1])) --end;
  if (end == 0) return KOF_NOT_FOUND;
  uint32_t p = end - 1;
  char last = characters[p];
  if (end >= 3) {
    if ((last == 'f' || last == 'F') && starts_with_word(characters + end - 3, 3, "inf")) return p;
    if ((last == 'n' || last == 'N') && starts_with_word(characters + end - 3, 3, "nan")) return p;
  }
  // Without this test the scan below would stop at the 'f' of "infinity" and give 2 where the
  // answer is 7.
  if (end >= 8 && (last == 'y' || last == 'Y') && starts_with_word(characters + end - 8, 8, "infinity"))
    return p;
  for (uint32_t i = end; i > 0; --i)
    if (is_number_character(characters[i - 1], true)) return i - 1;
  return KOF_NOT_FOUND;
}

// Gives the index of the last character that is not part of a number at the end, so the number
// starts one further on. Upper-case letters do not count as number characters here: "PAGE12" gives
// 3, the 'E'. KOF_NOT_FOUND means the string is empty or number characters throughout.
uint32_t KOF_String_Implementation::KOF_string_index_before_trailing_number() const {
  if (length == 0) return KOF_NOT_FOUND;
  for (uint32_t i = length; i > 0; --i)
    if (!is_number_character(characters[i - 1], false)) return i - 1;
  return KOF_NOT_FOUND;
}

// ---- Arithmetic -------------------------------------------------------------------

char KOF_String_Implementation::KOF_string_sum() const {
  uint8_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum = uint8_t(sum + uint8_t(characters[i]));
  return char(sum);
}

// Overwrites the existing characters and does not change length. Values wrap at 256: start 250
// with step 3 gives 250, 253, 0, 3. Cutting i to 8 bits loses nothing, as the product is reduced
// to 8 bits anyway.
void KOF_String_Implementation::KOF_string_fill_ramp_step_start(char step, char start) {
  for (uint32_t i = 0; i < length; ++i)
    characters[i] = char(uint8_t(uint8_t(start) + uint8_t(step) * uint8_t(i)));
}

// Adds over the shorter of the two lengths; characters beyond it keep their values.
void KOF_String_Implementation::KOF_string_add_array(KOF_String_Implementation *other) {
  if (!other) return;
  uint32_t n = std::min(length, other->length);
  for (uint32_t i = 0; i < n; ++i)
    characters[i] = char(uint8_t(uint8_t(characters[i]) + uint8_t(other->characters[i])));
}

void KOF_String_Implementation::KOF_string_add_value(char value) {
  for (uint32_t i = 0; i < length; ++i)
    characters[i] = char(uint8_t(uint8_t(characters[i]) + uint8_t(value)));
}

// Returns a new string of the receiver's own class and length, leaving both operands as they were.
// Where other is shorter or null, the receiver's characters are taken unchanged. The result is
// autoreleased, so a caller that keeps it must retain it.
KOF_String_Implementation *KOF_String_Implementation::KOF_string_sum_with(
    KOF_String_Implementation *other) {
  auto *sum = static_cast<KOF_String_Implementation *>(get_KOF_class()->KOF_alloc());
  sum->KOF_init_with_length(length);
  // The loops are bound by the length the new string really has, not by the one asked for.
  uint32_t n = std::min(sum->length, other ? other->length : 0u);
  for (uint32_t i = 0; i < n; ++i)
    sum->characters[i] = char(uint8_t(uint8_t(characters[i]) + uint8_t(other->characters[i])));
  for (uint32_t i = n; i < sum->length; ++i) sum->characters[i] = characters[i];
  sum->KOF_autorelease();
  return sum;
}

// ---- UTF-8 text ---------------------------------------------------------------------

bool KOF_String_Implementation::KOF_utf8_value_with_encoding_type(uint32_t encoding_type,
                                                                  std::string &text) const {
  return decode(KOF_string_view(), encoding_type, text);
}

// Characters that are not valid UTF-8 give an empty text, the same as an empty string. Use
// KOF_utf8_value_with_encoding_type where the two must be told apart.
std::string KOF_String_Implementation::KOF_utf8_value() const {
  std::string text;
  decode(KOF_string_view(), 2, text);
  return text;
}

// The string is autoreleased, in contrast to KOF_new_string, whose result the caller must release.
KOF_String *KOF_String::KOF_string_from_text_encoding_type(std::string_view text,
                                                           uint32_t encoding_type) {
  auto *string = (new KOF_String)->KOF_init_from_text_encoding_type(text, encoding_type);
  string->KOF_autorelease();
  return string;
}

KOF_String *KOF_String::KOF_init_from_text_encoding_type(std::string_view text,
                                                         uint32_t encoding_type) {
  std::string bytes = encode(text, encoding_type);
  if (bytes.empty()) return KOF_init_with_length(0);
  KOF_init_with_capacity(uint32_t(bytes.size()));
  KOF_copy_characters_length(bytes.data(), uint32_t(bytes.size()));
  return this;
}

void KOF_String::KOF_set_from_text_encoding_type(std::string_view text, uint32_t encoding_type) {
  // The bytes are built in a separate buffer first, so text may view this string's own characters.
  std::string bytes = encode(text, encoding_type);
  if (bytes.empty()) return set_KOF_length(0);
  KOF_copy_characters_length(bytes.data(), uint32_t(bytes.size()));
}

// ---- C text -------------------------------------------------------------------------

void KOF_String::KOF_copy_c_string(KOF_C_String text) {
  if (KOF_is_link())
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_copy_c_string:"), this,
                                 "Cannot copy c string through link, no copy made.");
  // The text may lie inside this string's own buffer, which growing can replace. Source is
  // therefore made from the old buffer's bounds before the growth, and the copy reads src.p, not
  // the text pointer.
  zq_collection::Source<char> src(text.char_c_array, text.length, characters, capacity);
  if (!zq_collection::grow_multi<char>({characters, length, capacity, storage_mode}, text.length,
                                       get_KOF_minimum_capacity()))
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_copy_c_string:"), this,
                                 zq_collection::k_allocate_failed);
  if (text.length) std::memcpy(characters, src.p, text.length);
  // Set last, so a refused or failed copy returns with the old length.
  length = text.length;
}

void KOF_String::append_c_string_out_of_line(KOF_C_String text) {
  if (KOF_is_link())
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_append_c_string:"),
                                 this, "Cannot append c string through link, no append made.");
  zq_collection::Source<char> src(text.char_c_array, text.length, characters, capacity);
  // The new length is added in 64 bits, so two large lengths cannot wrap to a small request that
  // seems to fit.
  if (!zq_collection::grow_multi<char>({characters, length, capacity, storage_mode},
                                       uint64_t(length) + text.length, get_KOF_minimum_capacity()))
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_append_c_string:"),
                                 this, zq_collection::k_reallocate_failed);
  if (text.length) std::memcpy(characters + length, src.p, text.length);
  length += text.length;
}

// Puts a zero byte just past the last character without counting it: with length 3 it goes to
// index 3 and length stays 3. The next append writes over it, so call this again after changing
// the string.
void KOF_String::KOF_null_terminate() {
  if (KOF_is_link())
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_null_terminate"), this,
                                 "Cannot append null terminator through link, no append made.");
  if (!zq_collection::grow_single<char>({characters, length, capacity, storage_mode},
                                        get_KOF_minimum_capacity()))
    return zq_collection::report(zq_collection::k_fix_algorithm, ZQ_SEL("KOF_null_terminate"), this,
                                 zq_collection::k_reallocate_failed);
  characters[length] = 0;
}

// Gives the characters ended by a zero byte, or null for a link or when no room could be made. The
// pointer leads into the string's own buffer, so do not keep it across a change that may grow the
// string.
const char *KOF_String::KOF_c_text() {
  if (KOF_is_link() || capacity <= length) {
    if (KOF_is_link()) return nullptr;
    KOF_null_terminate();
    // KOF_null_terminate returns nothing, so a failed growth shows only in the capacity, which
    // must exceed length for the write below.
    if (capacity <= length) return nullptr;
  }
  characters[length] = 0;
  return characters;
}

// ---- Home folders -------------------------------------------------------------------

void KOF_String::KOF_home_directory_into(KOF_String *path) {
  if (!path) return;
  // If no home folder is found the path becomes empty, whereas the documents and library methods
  // below then keep the path's old characters.
  path->KOF_set_from_text_encoding_type(KOF_current_user_home_folder(), 4);
  path->KOF_null_terminate();
}

void KOF_String::KOF_documents_directory_into(KOF_String *path) {
  if (!path) return;
  std::string folder = KOF_user_documents_folder();
  if (!folder.empty()) path->KOF_set_from_text_encoding_type(folder, 4);
  path->KOF_null_terminate();
}

// The library folder of the user (where the desktop kept "~/Library"): the
// user's data folder. Nothing is made here; writers make what they need.
void KOF_String::KOF_library_directory_into(KOF_String *path) {
  if (!path) return;
  std::string folder = KOF_user_data_home_folder();
  if (!folder.empty()) path->KOF_set_from_text_encoding_type(folder, 4);
  path->KOF_null_terminate();
}

// Looks the folder up in the password database and does not consult HOME. A null, empty or unknown
// user gives an empty path.
void KOF_String::KOF_home_directory_into_for_user(KOF_String *path, KOF_String *user) {
  if (!path) return;
  std::string home;
  if (user && user->length) {
    std::string name(user->characters, user->length);
    struct passwd record, *found = nullptr;
    char buffer[4096];
    // An unknown user is reported as success with found left null, so both are tested. The
    // folder's name lies in buffer, hence the copy into home before this block ends.
    if (getpwnam_r(name.c_str(), &record, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir)
      home = found->pw_dir;
  }
  path->KOF_set_from_text_encoding_type(home, 4);
  path->KOF_null_terminate();
}

extern "C" void KOF_string_class_setup(int32_t) {}

std::string KOF_current_user_home_folder() {
  // An empty HOME counts as unset, and the password entry of the current user is asked next. If
  // that fails too the result is empty, which callers must expect.
  if (const char *home = std::getenv("HOME"); home && *home) return home;
  struct passwd record, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &record, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return std::string();
}

// The caller owns the result. The bytes are taken as they stand, without encode, and there is room
// for at least 32 so that short strings can grow a little first.
KOF_String *KOF_new_string(std::string_view text) {
  KOF_String *string = (new KOF_String)->KOF_init_with_capacity(text.size() < 32 ? 32 : uint32_t(text.size()));
  if (!text.empty()) string->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  return string;
}

std::string KOF_user_data_home_folder() {
  // A value that is not an absolute path is ignored. Whether the folder exists is not checked.
  if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
  std::string home = KOF_current_user_home_folder();
  return home.empty() ? home : home + "/.local/share";
}

// Reads lines of the form key="value", with no space around the equals sign. With home /home/u,
// the value "$HOME/Docs/" becomes /home/u/Docs/ and then /home/u/Docs. When several lines name the
// key, the last one that is complete decides.
std::string KOF_user_dirs_entry(std::string_view text, const std::string &home, std::string_view key) {
  std::string found;
  size_t at = 0;
  while (at < text.size()) {
    size_t line_end = text.find('\n', at);
    if (line_end == std::string_view::npos) line_end = text.size();
    std::string_view line = text.substr(at, line_end - at);
    at = line_end + 1;
    size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    // The key must be followed directly by '=', so a longer key that begins the same way does not
    // match. Comment lines fail here too, as they start with '#'.
    if (line.compare(p, key.size(), key) != 0 || p + key.size() >= line.size() || line[p + key.size()] != '=')
      continue;
    p += key.size() + 1;
    if (p >= line.size() || line[p] != '"') continue;
    std::string value;
    bool closed = false;
    for (++p; p < line.size(); ++p) {
      if (line[p] == '"') {
        closed = true;
        break;
      }
      // A backslash makes the next character literal, so a marked double quote does not end the
      // value.
      if (line[p] == '\\' && p + 1 < line.size()) ++p;
      value += line[p];
    }
    if (!closed) continue;
    // $HOME is replaced just as a whole first part of the path. "$HOMER/x" stays as it is and is
    // then turned down below for not starting with a slash.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // A value that is relative, contains a zero byte or names the home folder itself counts as no
    // entry, and it also clears what an earlier line gave. The trailing slashes had to go first,
    // or "$HOME/" would not compare equal to home.
    found = (value.empty() || value[0] != '/' || value == home || value.find('\0') != std::string::npos)
                ? std::string()
                : value;
  }
  return found;
}

namespace {

// The folder the desktop's user-dirs.dirs (in the configuration folder)
// names for `key`; empty without the file or the line. Only the file's
// first 64 KiB are read.
std::string string_user_dirs_entry(const std::string &home, const char *key) {
  std::string config;
  if (const char *xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') config = xdg;
  else if (!home.empty()) config = home + "/.config";
  else return std::string();
  std::FILE *file = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
  if (!file) return std::string();
  std::string text(65536, '\0');
  // Shrinks the text to what was read, so the unused zero bytes are not parsed. A line cut before
  // its closing quote is passed over by KOF_user_dirs_entry.
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return KOF_user_dirs_entry(text, home, key);
}

}  // namespace

// The first source that gives a path wins: the environment, then the desktop's settings, then
// Documents under the home folder. The result is empty if none of them does and no home folder is
// known.
std::string KOF_user_documents_folder() {
  if (const char *xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && xdg[0] == '/') return xdg;
  std::string home = KOF_current_user_home_folder();
  std::string entry = string_user_dirs_entry(home, "XDG_DOCUMENTS_DIR");
  if (!entry.empty()) return entry;
  return home.empty() ? home : home + "/Documents";
}
