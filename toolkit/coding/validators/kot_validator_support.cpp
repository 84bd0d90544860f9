#include "toolkit/coding/validators/internal/kot_validator_support.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/validators/kot_validator.h"

#include <vector>

void KOT_Validator::KOT_format_display_text_of(KOF_Widestring *output, KOF_Widestring *cell) {
  if (!output) return;
  output->KOF_set_from_utf8("");
  KOT_compose_text_value(output, cell);
}

void KOT_Validator::KOT_format_edit_text_of(KOF_Widestring *output, KOF_Widestring *cell) {
  if (!output) return;
  output->KOF_set_from_utf8("");
  KOT_append_editable_text_of_stored_text(output, cell);
}

void KOT_Validator::KOT_set_cell_from_edit_text(KOF_Widestring *cell, KOF_Widestring *edit_text) {
  if (cell) KOT_set_stored_text_from_entered_text(cell, edit_text);
}

namespace {
KOT_Dictionary_Coder *dictionary_coder(KOF_Keyed_Coder *coder) {
  return coder && coder->KOF_is_kind_of_class(KOT_Dictionary_Coder::KOF_class_record())
             ? static_cast<KOT_Dictionary_Coder *>(coder)
             : nullptr;
}
}  // namespace

KOF_String_List *KOT_key_table_after(KOF_String_List *base, KOF_String_List *own) {
  std::vector<KOF_C_String> records;
  for (KOF_String_List *list : {base, own})
    for (uint32_t i = 0; list && i < list->length; ++i)
      records.push_back(KOF_C_String{list->elements[i]->characters, list->elements[i]->length});
  return KOF_string_list_from_records(records.data(), uint32_t(records.size()));
}

void KOT_encode_unit_for_key(KOF_Keyed_Coder *coder, KOF_Unit unit, KOF_String *key) {
  if (KOT_Dictionary_Coder *dictionary = dictionary_coder(coder))
    dictionary->KOT_encode_unsigned_pair_for_key_default({unit.kind, unit.code}, key, {0, 0});
}

KOF_Unit KOT_decode_unit_for_key(KOF_Keyed_Coder *coder, KOF_Unit current, KOF_String *key) {
  KOT_Dictionary_Coder *dictionary = dictionary_coder(coder);
  if (!dictionary) return current;
  uint32_t status = 0;
  KOT_Unsigned_Pair pair =
      dictionary->KOT_decode_unsigned_pair_for_key_status({current.kind, current.code}, key, &status);
  return KOF_Unit{pair.dimension, pair.unit};
}

void KOT_decode_widestring_for_key(KOF_Keyed_Coder *coder, KOF_Widestring **field, KOF_String *key) {
  KOT_Dictionary_Coder *dictionary = dictionary_coder(coder);
  if (!dictionary) return;
  uint32_t status = 0;
  if (*field) (*field)->KOF_retain();  // the coder takes one reference in
  ZQ_Root *decoded = dictionary->KOT_decode_object_of_class_for_key_status(
      *field, KOF_Widestring::KOF_class_record(), key, &status);
  if (decoded && decoded != *field) {
    if (*field) (*field)->KOF_release();
    *field = static_cast<KOF_Widestring *>(decoded);
  } else if (decoded) {
    decoded->KOF_release();  // the same object: drop the extra reference
  }
}
