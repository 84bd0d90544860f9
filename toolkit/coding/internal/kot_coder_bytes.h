// Byte helpers of the dictionary coder's files: views of its strings,
// short compares and copies made inline (keys and numbers are a few bytes
// each), and the link a read's pair makes into the bytes it lies in. Used
// by the coder's own files only.
#pragma once

#include "foundation/collections/kof_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kot_coder_bytes {


inline std::string_view view(const KOF_String *s) {
  return s ? std::string_view(s->characters, s->length) : std::string_view();
}

// Whether `n` bytes agree: keys are short, so inline rather than a call,
// eight bytes at a time and the tail by one overlapping load (no load
// reads outside the `n` bytes).
inline uint64_t load_8(const char *p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline uint32_t load_4(const char *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

[[gnu::always_inline]] inline bool same_characters(const char *a, const char *b, uint32_t n) {
  if (n >= 8) {
    for (; n > 8; n -= 8, a += 8, b += 8)
      if (load_8(a) != load_8(b)) return false;
    return load_8(a + n - 8) == load_8(b + n - 8);
  }
  if (n >= 4) return load_4(a) == load_4(b) && load_4(a + n - 4) == load_4(b + n - 4);
  if (n == 0) return true;
  return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// Whether a key holds the `n` characters at `c`: keys mostly differ in
// length, which is tried first.
[[gnu::always_inline]] inline bool key_matches(const KOF_String *k, const char *c, uint32_t n) {
  return k && k->length == n && (n == 0 || k->characters == c || same_characters(k->characters, c, n));
}

// Keys mostly differ in length or at their end: those are tried first.
[[gnu::always_inline]] inline bool equal_bytes(const KOF_String *a, const KOF_String *b) {
  if (a == b) return a != nullptr;
  if (!a || !b || a->length != b->length) return false;
  uint32_t n = a->length;
  if (n == 0 || a->characters == b->characters) return true;
  return a->characters[n - 1] == b->characters[n - 1] &&
         same_characters(a->characters, b->characters, n - 1);
}

inline void append(KOF_String *s, const char *characters, size_t length) {
  if (length) s->KOF_append_characters_length(characters, static_cast<uint32_t>(length));
}

inline void append(KOF_String *s, const char *text) { append(s, text, std::strlen(text)); }

inline void append(KOF_String *s, std::string_view text) { append(s, text.data(), text.size()); }

inline void copy_into(KOF_String *s, const char *characters, size_t length) {
  s->set_KOF_length(0);
  append(s, characters, length);
}

// copy_into for the read paths: a target that owns room enough (a string
// just made for the value, a warm scratch string) takes the bytes in place.
inline void copy_read_bytes(KOF_String *s, const char *characters, uint32_t length) {
  if (s->storage_mode == KOF_STORAGE_OWNED && s->capacity >= length && (length == 0 || s->characters)) {
    if (length) std::memcpy(s->characters, characters, length);
    s->length = length;
    return;
  }
  copy_into(s, characters, length);
}

inline KOF_String *new_string(uint32_t capacity) {
  return (new KOF_String)->KOF_init_with_capacity(capacity);
}

// Copies n bytes that do not overlap: the short runs of a text pair
// (indentation, keys, numbers) by a few moves in place, longer ones by
// the library.
[[gnu::always_inline]] inline void put_bytes(char *to, const char *from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Whether any of `n` bytes at `p` lie in the storage of `s`.
inline bool lies_in(const KOF_String *s, const char *p, size_t n) {
  if (!s || !n || !s->characters || !p) return false;
  uintptr_t a = reinterpret_cast<uintptr_t>(p), begin = reinterpret_cast<uintptr_t>(s->characters);
  return a < begin + s->capacity && a + n > begin;
}


// A string of a read's linked list made a link to `length` bytes (its own
// storage, if it had any, freed).
inline void link_string(KOF_String *s, const char *characters, uint32_t length) {
  if (s->storage_mode == KOF_STORAGE_OWNED) std::free(s->characters);
  s->characters = const_cast<char *>(characters);
  s->length = length;
  s->capacity = length;
  s->storage_mode = KOF_STORAGE_LINK;
}

}  // namespace kot_coder_bytes
