/*
 * Keeps a count and three owned texts, and archives them under four keys shared by the whole
 * class. The key table is built once, on first use, and both archive directions look keys up by
 * index, so encoding and decoding must agree on those indexes. Initializing and decoding put empty
 * strings where texts are absent, which lets the text composition simply append them.
 */
#include "toolkit/coding/kot_coded_value_record.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <mutex>

namespace {

// Position is the key's index in the encode and decode calls, so reordering entries would change
// what each field is archived under. The number is the text's length without the terminator:
// value_text has 10 characters.
const KOF_C_String k_key_records[4] = {
    {"element_count", 13}, {"value_text", 10}, {"prefix_text", 11}, {"suffix_text", 11}};
KOF_String_List *key_table;
std::once_flag class_once;

void class_setup() {
  // Threads arriving together wait here until the one build has finished, so none goes on with a
  // half-built table.
  std::call_once(class_once, [] { key_table = KOF_string_list_from_records(k_key_records, 4); });
}

KOF_Widestring *new_widestring() { return (new KOF_Widestring)->KOF_init_with_capacity(0); }

// Decodes a wide-string field in place; anything but a wide string is
// dropped and an empty one takes its place.
KOF_Widestring *decode_widestring(KOF_Keyed_Coder *coder, KOF_Widestring *field, KOF_String *key) {
  uint32_t status;
  ZQ_Root *result;
  // A dictionary coder is given the wanted class with the request. Other coders return any object,
  // so its class is checked here and a wrong one released before being dropped.
  if (coder->KOF_is_kind_of_class(KOT_Dictionary_Coder::KOF_class_record())) {
    result = static_cast<KOT_Dictionary_Coder *>(coder)->KOT_decode_object_of_class_for_key_status(
        field, KOF_Widestring::KOF_class_record(), key, &status);
  } else {
    result = coder->KOF_decode_object_for_key_status(field, key, &status);
    if (result && !result->KOF_is_kind_of_class(KOF_Widestring::KOF_class_record())) {
      result->KOF_release();
      result = nullptr;
    }
  }
  return result ? static_cast<KOF_Widestring *>(result) : new_widestring();
}

}  // namespace

extern "C" KOF_String *KOT_coded_value_record_key(uint32_t index) {
  class_setup();
  // With the four keys loaded, index 3 gives suffix_text and index 4 gives null.
  return key_table && index < key_table->length ? key_table->elements[index] : nullptr;
}

KOF_String_List *KOT_Coded_Value_Record::get_KOF_key_table() {
  class_setup();
  return key_table;
}

extern "C" void KOT_init_coded_value_record_class(int32_t mode) {
  if (mode == 1) class_setup();
}

ZQ_DEFINE_CLASS(KOT_Coded_Value_Record, ZQ_Root, {}, {})

KOT_Coded_Value_Record *KOT_Coded_Value_Record::KOF_init() {
  class_setup();
  ZQ_Root::KOF_init();
  format_type = 1;
  element_count = 0;
  associated_object = nullptr;
  // Existing strings are kept with their contents, so a repeated call resets the count and format
  // type but not the texts.
  if (!value_text) value_text = (new KOF_String)->KOF_init_with_capacity(0);
  if (!prefix_text) prefix_text = new_widestring();
  if (!suffix_text) suffix_text = new_widestring();
  return this;
}

KOT_Coded_Value_Record::~KOT_Coded_Value_Record() {
  // associated_object is left out because the record never retained it.
  ZQ_RELEASE(value_text);
  ZQ_RELEASE(prefix_text);
  ZQ_RELEASE(suffix_text);
}

void KOT_Coded_Value_Record::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(element_count, KOT_coded_value_record_key(0), 0);
  coder->KOF_encode_string_for_key(value_text, KOT_coded_value_record_key(1));
  coder->KOF_encode_object_for_key(prefix_text, KOT_coded_value_record_key(2));
  coder->KOF_encode_object_for_key(suffix_text, KOT_coded_value_record_key(3));
}

void KOT_Coded_Value_Record::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status;
  element_count =
      coder->KOF_decode_unsigned_for_key_status(element_count, KOT_coded_value_record_key(0), &status);
  // The string must exist before the next call, which fills it in place and whose result is not
  // used.
  if (!value_text) value_text = (new KOF_String)->KOF_init_with_capacity(0);
  coder->KOF_decode_string_for_key_status(value_text, KOT_coded_value_record_key(1), &status);
  prefix_text = decode_widestring(coder, prefix_text, KOT_coded_value_record_key(2));
  suffix_text = decode_widestring(coder, suffix_text, KOT_coded_value_record_key(3));
}

void KOT_Coded_Value_Record::KOT_compose_text_value(KOF_Widestring *target, KOF_Widestring *value) {
  if (!target) return;
  // The target is not cleared first: a target of "x" with prefix "(", value "5" and suffix ")"
  // becomes "x(5)". A null part adds nothing.
  if (prefix_text) target->KOF_widestring_append_array(prefix_text);
  if (value) target->KOF_widestring_append_array(value);
  if (suffix_text) target->KOF_widestring_append_array(suffix_text);
}
