#include "script/parser/kos_type_words.h"

#include "script/core/kom_context_state.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"

#include <cstring>

namespace {

bool is(const char *characters, uint32_t length, const char *word) {
  const size_t n = std::strlen(word);
  return length == n && std::memcmp(characters, word, n) == 0;
}

}  // namespace

bool KOS_is_c_type_word(const char *c, uint32_t n) {
  return is(c, n, "void") || is(c, n, "char") || is(c, n, "short") || is(c, n, "int") || is(c, n, "long") ||
         is(c, n, "float") || is(c, n, "double") || is(c, n, "signed") || is(c, n, "unsigned");
}

bool KOS_type_words_add(KOS_Type_Words *w, const char *c, uint32_t n) {
  if (!w || !c || n == 0) return false;
  if (is(c, n, "void")) ++w->void_count;
  else if (is(c, n, "char")) ++w->char_count;
  else if (is(c, n, "short")) ++w->short_count;
  else if (is(c, n, "int")) ++w->int_count;
  else if (is(c, n, "long")) ++w->long_count;
  else if (is(c, n, "float")) ++w->float_count;
  else if (is(c, n, "double")) ++w->double_count;
  else if (is(c, n, "signed")) ++w->signed_count;
  else if (is(c, n, "unsigned")) ++w->unsigned_count;
  else if (is(c, n, "struct") || is(c, n, "union") || is(c, n, "enum")) ++w->tag_count;
  else if (is(c, n, "const") || is(c, n, "volatile")) return true;
  else if (n >= 1 && c[0] == '*') {
    for (uint32_t i = 0; i < n; ++i)
      if (c[i] == '*') ++w->pointer_depth;
  } else {
    ++w->other_count;
    w->other = c;
    w->other_length = n;
  }
  return true;
}

namespace {

// The C type the counted words name; nil when they do not combine.
RTK_Type *c_type(const KOS_Type_Words &w) {
  const uint32_t sign = w.signed_count + w.unsigned_count;
  if (sign > 1 || w.char_count > 1 || w.short_count > 1 || w.int_count > 1 || w.long_count > 2 ||
      w.float_count > 1 || w.double_count > 1 || w.void_count > 1)
    return nullptr;
  const bool u = w.unsigned_count != 0;
  if (w.void_count) return sign || w.char_count || w.short_count || w.int_count || w.long_count || w.float_count ||
                                   w.double_count
                               ? nullptr
                               : RTK_type_void;
  if (w.float_count) return sign || w.char_count || w.short_count || w.int_count || w.long_count || w.double_count
                                ? nullptr
                                : RTK_type_float;
  if (w.double_count) {
    if (sign || w.char_count || w.short_count || w.int_count || w.long_count > 1) return nullptr;
    return w.long_count ? RTK_type_longdouble : RTK_type_double;
  }
  if (w.char_count) return w.short_count || w.int_count || w.long_count ? nullptr : u ? RTK_type_uchar : RTK_type_char;
  if (w.short_count) return w.long_count ? nullptr : u ? RTK_type_ushort : RTK_type_short;
  if (w.long_count == 2) return u ? RTK_type_ulonglong : RTK_type_longlong;
  if (w.long_count == 1) return u ? RTK_type_ulong : RTK_type_long;
  return u ? RTK_type_unsigned : RTK_type_int;
}

}  // namespace

RTK_Type *KOS_type_for_words(const KOS_Type_Words *words, KOM_Context_State *context) {
  if (!words) return nullptr;
  RTK_Type::RTK_prebuild_system_types();
  const KOS_Type_Words &w = *words;
  const uint32_t c_words = w.void_count + w.char_count + w.short_count + w.int_count + w.long_count +
                           w.float_count + w.double_count + w.signed_count + w.unsigned_count;
  RTK_Type *base = nullptr;
  bool object = false;
  if (w.other_count > 1 || (w.other_count && c_words)) return nullptr;
  if (w.other_count) {
    if (is(w.other, w.other_length, "id")) {
      base = RTK_type_id;
      object = true;
    } else {
      RTK_Type_Database *database = context ? context->get_RTK_type_database() : nullptr;
      base = database ? database->RTK_type_with_name_characters(w.other, w.other_length) : nullptr;
      if (!base) return nullptr;
      object = base->RTK_r_type == RTK_R_CLASS || base->RTK_r_type == RTK_R_ID;
    }
  } else if (c_words) {
    base = c_type(w);
  } else {
    return nullptr;
  }
  if (!base || w.pointer_depth == 0) return base;
  return object ? RTK_type_id : RTK_type_pointer;
}
