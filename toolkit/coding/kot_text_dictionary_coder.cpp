#include "toolkit/coding/kot_text_dictionary_coder.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_value_text.h"

ZQ_DEFINE_CLASS(KOT_Text_Dictionary_Coder, KOT_Dictionary_Coder, {}, {})

KOT_Text_Dictionary_Coder *KOT_Text_Dictionary_Coder::KOF_init() {
  KOT_Dictionary_Coder::KOF_init();
  encoding_type = 0;
  reading_kind = 0;
  return this;
}

KOT_Text_Dictionary_Coder *KOT_Text_Dictionary_Coder::KOT_init_with_level_document_owner_options(
    uint32_t new_level, ZQ_Root *new_document, ZQ_Root *new_owner,
    const KOT_Encoding_Options_Record &options) {
  KOT_Dictionary_Coder::KOT_init_with_level_document_owner_options(new_level, new_document,
                                                                  new_owner, options);
  encoding_type = 0;
  reading_kind = 0;
  return this;
}

void KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
    ZQ_Root *object, KOF_String *string, ZQ_Root *document,
    const KOT_Encoding_Options_Record &options) {
  auto *coder = (new KOT_Text_Dictionary_Coder)
                    ->KOT_init_with_level_document_owner_options(0, document, nullptr, options);
  coder->KOT_encode_root_object(object);
  if (string) {
    string->set_KOF_length(0);
    if (coder->encoding->length)
      string->KOF_append_characters_length(coder->encoding->characters, coder->encoding->length);
  }
  coder->KOF_release();
}

void KOT_Text_Dictionary_Coder::KOT_encode_root_object(ZQ_Root *object) {
  KOT_write_text_archive(object);
}

void KOT_Text_Dictionary_Coder::KOT_read_archive(KOF_String *bytes) {
  KOT_parse_text_archive(bytes);
  print_read_pairs();
}

void KOT_Text_Dictionary_Coder::KOT_write_value(uint32_t kind, const void *record,
                                                KOF_String *value, ZQ_Selector) {
  char buffer[KOT_VALUE_TEXT_CAPACITY];
  size_t n = KOT_write_value_text(kind, record, buffer);
  value->set_KOF_length(0);
  if (n) value->KOF_append_characters_length(buffer, static_cast<uint32_t>(n));
}

bool KOT_Text_Dictionary_Coder::KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                                               ZQ_Selector) {
  return KOT_scan_value_text(kind, value->characters, value->length, record);
}
