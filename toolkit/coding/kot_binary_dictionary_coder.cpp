/*
 * Ties a dictionary coder to the binary format and passes its reads and writes to the binary
 * routines. Both initializers run the base set-up first and fix the format after it. Encoding into
 * a string works on a fresh coder, not on the receiver, while reading and rewinding use the
 * receiver's own state.
 */
#include "toolkit/coding/kot_binary_dictionary_coder.h"

#include <new>

#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOT_Binary_Dictionary_Coder, KOT_Dictionary_Coder, {}, {})

KOT_Binary_Dictionary_Coder *KOT_Binary_Dictionary_Coder::KOF_init() {
  KOT_Dictionary_Coder::KOF_init();
  fix_format(KOT_ENCODING_TYPE_BINARY);
  return this;
}

KOT_Binary_Dictionary_Coder *KOT_Binary_Dictionary_Coder::KOT_init_with_level_document_owner_options(
    uint32_t new_level, ZQ_Root *new_document, ZQ_Root *new_owner,
    const KOT_Encoding_Options_Record &options) {
  KOT_Dictionary_Coder::KOT_init_with_level_document_owner_options(new_level, new_document,
                                                                  new_owner, options);
  fix_format(KOT_ENCODING_TYPE_BINARY);
  return this;
}

void KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
    ZQ_Root *object, KOF_String *string, ZQ_Root *document,
    const KOT_Encoding_Options_Record &options) {
  encode_root_with_new_coder(new KOT_Binary_Dictionary_Coder, object, string, document, options);
}

void KOT_Binary_Dictionary_Coder::KOT_encode_root_object(ZQ_Root *object) {
  // When the purpose is an object path, an object is written only if it is the very pointer in
  // selected_object; an equal copy is skipped silently. Other purposes write whatever root they
  // get.
  if (coding_purpose == KOT_CODING_PURPOSE_OBJECT_PATH && object != selected_object) return;
  KOT_write_binary_archive(object);
}

void KOT_Binary_Dictionary_Coder::KOT_read_archive(KOF_String *bytes) {
  try {
    KOT_read_binary_archive(bytes);
  } catch (const std::bad_alloc &) {
    // An allocation failure anywhere in the reader is a failed read.
    refuse_for_memory();
    // Leaving here keeps print_read_pairs from running on a read cut short by lack of memory.
    return;
  }
  print_read_pairs();
}

void KOT_Binary_Dictionary_Coder::KOT_rewind_for_decoding() {
  reset_read_state(KOT_ENCODING_TYPE_BINARY);
}

void KOT_Binary_Dictionary_Coder::KOT_write_value(uint32_t kind, const void *record,
                                                  KOF_String *value, ZQ_Selector) {
  KOT_write_binary_value(kind, record, value);
}

bool KOT_Binary_Dictionary_Coder::KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                                                 ZQ_Selector) {
  return KOT_read_binary_value(kind, value, record);
}
