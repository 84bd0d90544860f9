// Type words: the type a run of declaration words names. The C type words
// combine in any order ("char unsigned" is unsigned char, "unsigned long
// long" unsigned long long, "unsigned" alone unsigned int, "signed" alone
// int); a single other name is looked up in the context's type database
// (typedef names, structures, enumerations, classes), "struct", "union"
// and "enum" before a name are skipped. Trailing "*" make a pointer (id for
// a class or "id").
#pragma once

#include <cstdint>

class KOM_Context_State;
class KOF_String;
class RTK_Type;

struct KOS_Type_Words {
  // Counts of the C type words.
  uint32_t void_count = 0, char_count = 0, short_count = 0, int_count = 0, long_count = 0;
  uint32_t float_count = 0, double_count = 0, signed_count = 0, unsigned_count = 0;
  uint32_t pointer_depth = 0;
  uint32_t other_count = 0;    // names that are no C type word
  uint32_t tag_count = 0;      // "struct", "union", "enum"
  const char *other = nullptr;  // the last such name
  uint32_t other_length = 0;
};

// Adds one word ("*" counts a pointer level); YES when it is a type word,
// a tag, "*" or a name.
bool KOS_type_words_add(KOS_Type_Words *words, const char *characters, uint32_t length);
// Whether the word is one of the C type words (void char short int long
// float double signed unsigned).
bool KOS_is_c_type_word(const char *characters, uint32_t length);
// The type the words name; nil when they do not combine into one (two
// base types, "short double", an unknown name, nothing at all).
RTK_Type *KOS_type_for_words(const KOS_Type_Words *words, KOM_Context_State *context);
