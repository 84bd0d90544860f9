// Helpers of the part-model tests: archiving an object through the text
// or the binary coder and reading it back, and the keys an archive holds.
#pragma once

#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "foundation/tests/support/zq_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace part_test {

enum Format : uint32_t { TEXT = 0, BINARY = 1 };

// Security 2: only listed classes are made, no notice record. Tests that
// decode classes of their own use security 0.
inline KOT_Encoding_Options_Record options(uint32_t format, uint32_t security = 2) {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = format;
  o.does_decode_class = 1;
  o.security_type = security;
  return o;
}

inline KOT_Dictionary_Coder *new_coder(uint32_t format, ZQ_Root *owner, uint32_t security = 2) {
  if (format == TEXT)
    return (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner,
                                                                                       options(TEXT, security));
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner,
                                                                                       options(BINARY, security));
}

// The archive of the object, and the keys at its root level.
struct Archive {
  std::string bytes;
  std::vector<std::string> keys;
  bool has(const std::string &k) const { return std::find(keys.begin(), keys.end(), k) != keys.end(); }
};

inline Archive encode(ZQ_Root *object, uint32_t format, int32_t coding_purpose = -1, uint32_t security = 2) {
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(format, nullptr, security));
  c->set_KOT_coding_purpose(coding_purpose);
  c->KOT_encode_root_object(object);
  Archive a;
  a.bytes.assign(c->encoding->characters, c->encoding->length);
  for (uint32_t i = 0; i < c->get_KOT_key_count(); ++i) a.keys.push_back(KOF_text(c->KOT_key_at(i)));
  return a;
}

// The object the archive decodes to (one reference for the caller); the
// root coder's owner and context object are given.
inline ZQ_Root *decode(const std::string &bytes, uint32_t format, ZQ_Root *owner = nullptr,
                       ZQ_Root *context = nullptr, uint32_t security = 2) {
  ZQ_Ref<KOT_Dictionary_Coder> c(new_coder(format, owner, security));
  c->set_KOT_context(context);
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_init_with_capacity(16));
  if (!bytes.empty()) s->KOF_append_characters_length(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return c->KOT_decode_root_object_from_string(nullptr, s.get());
}

}  // namespace part_test
