// A write cursor into a string's storage for the SVG writer's files: it
// reserves room once, then numbers and text are written straight into the
// storage; the length is set when the cursor goes out of scope.
#pragma once

#include "foundation/collections/kof_string.h"

#include <cstddef>
#include <cstring>

struct HK_SVG_Cursor {
  KOF_String *string;
  char *p;
  HK_SVG_Cursor(KOF_String *s, uint32_t room) : string(s) {
    s->KOF_ensure_capacity_for_more(room);
    p = s->characters + s->length;
  }
  ~HK_SVG_Cursor() { string->length = static_cast<uint32_t>(p - string->characters); }
  HK_SVG_Cursor(const HK_SVG_Cursor &) = delete;
  HK_SVG_Cursor &operator=(const HK_SVG_Cursor &) = delete;
  void text(const char *t, size_t n) {
    std::memcpy(p, t, n);
    p += n;
  }
  template <size_t N>
  void literal(const char (&t)[N]) {
    text(t, N - 1);
  }
};
