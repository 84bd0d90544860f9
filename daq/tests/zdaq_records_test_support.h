// Archive helpers of the acquisition library's tests: a record's text
// archive (keys readable), and a record read back from one.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <string>

inline ZQ_Ref<KOT_Text_Dictionary_Coder> zdaq_test_coder(ZQ_Root *owner = nullptr) {
  KOT_Encoding_Options_Record options = {};
  options.encoding_type = 0;
  options.does_decode_class = 1;
  options.security_type = 0;
  return ZQ_Ref<KOT_Text_Dictionary_Coder>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, options));
}

inline std::string zdaq_test_encode(ZQ_Root *record) {
  ZQ_Ref<KOT_Text_Dictionary_Coder> coder = zdaq_test_coder();
  coder->KOT_encode_root_object(record);
  return std::string(coder->encoding->characters, coder->encoding->length);
}

// The decoded record when it is a T (retained), else nullptr.
template <class T>
ZQ_Ref<T> zdaq_test_decode(const std::string &text, ZQ_Root *owner = nullptr) {
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
  ZQ_Root *read = zdaq_test_coder(owner)->KOT_decode_root_object_from_string(nullptr, bytes.get());
  if (auto *typed = dynamic_cast<T *>(read)) return ZQ_Ref<T>(typed);
  if (read) read->KOF_release();
  return ZQ_Ref<T>(nullptr);
}
