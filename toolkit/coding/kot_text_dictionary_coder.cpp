/*
 * Pins the dictionary coder to its text form. Both initialisers run the base set-up and then fix
 * the format, and the overrides send root objects, archives and single values straight to the text
 * routines, ignoring the selector.
 */
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include "foundation/core/zq_method.h"

#include <new>

ZQ_DEFINE_CLASS(KOT_Text_Dictionary_Coder, KOT_Dictionary_Coder, {}, {})

KOT_Text_Dictionary_Coder *KOT_Text_Dictionary_Coder::KOF_init() {
  KOT_Dictionary_Coder::KOF_init();
  fix_format(KOT_ENCODING_TYPE_TEXT);
  return this;
}

KOT_Text_Dictionary_Coder *KOT_Text_Dictionary_Coder::KOT_init_with_level_document_owner_options(
    uint32_t new_level, ZQ_Root *new_document, ZQ_Root *new_owner,
    const KOT_Encoding_Options_Record &options) {
  KOT_Dictionary_Coder::KOT_init_with_level_document_owner_options(new_level, new_document,
                                                                  new_owner, options);
  // Comes after the base initialiser so that text is the last format set, whatever the options
  // carry.
  fix_format(KOT_ENCODING_TYPE_TEXT);
  return this;
}

void KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
    ZQ_Root *object, KOF_String *string, ZQ_Root *document,
    const KOT_Encoding_Options_Record &options) {
  encode_root_with_new_coder(new KOT_Text_Dictionary_Coder, object, string, document, options);
}

void KOT_Text_Dictionary_Coder::KOT_encode_root_object(ZQ_Root *object) {
  KOT_write_text_archive(object);
}

void KOT_Text_Dictionary_Coder::KOT_read_archive(KOF_String *bytes) {
  // Only allocation failure is turned into a refused read; other exceptions pass to the caller.
  try {
    KOT_parse_text_archive(bytes);
  } catch (const std::bad_alloc &) {
    // An allocation failure anywhere in the reader is a failed read.
    refuse_for_memory();
    // Leaves before the pairs are printed, since a parse cut short may have stored only some of
    // them.
    return;
  }
  print_read_pairs();
}

void KOT_Text_Dictionary_Coder::KOT_write_value(uint32_t kind, const void *record,
                                                KOF_String *value, ZQ_Selector) {
  write_text_value(kind, record, value);
}

bool KOT_Text_Dictionary_Coder::KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                                               ZQ_Selector) {
  return read_text_value(kind, value, record);
}
