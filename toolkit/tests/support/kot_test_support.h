// Small helpers shared by the toolkit's test programs.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <string>

// A string linked to the text (for keys written in the tests).
inline KOF_String *key(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(
      KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}

// A new string holding a copy of the text.
inline KOF_String *owned(const std::string &text) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  if (!text.empty()) s->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  return s;
}

// Sends the class registry's log lines nowhere for the life of the object.
struct Quiet_Class_Log {
  Quiet_Class_Log() { KOT_set_decodable_class_log_handler([](const char *) {}); }
  ~Quiet_Class_Log() { KOT_set_decodable_class_log_handler(nullptr); }
};

// A new level-0 coder of the class `Coder`, without document or owner.
template <class Coder>
KOT_Dictionary_Coder *new_root_coder(const KOT_Encoding_Options_Record &options) {
  return (new Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
}
