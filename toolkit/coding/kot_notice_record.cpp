/*
 * Writes and reads a small record of a version, a date and a fixed text under three keys. The key
 * table and the text are built together, once, and each accessor that hands them out triggers that
 * build first, so callers need not have run the class set-up entry. Encoding stamps the current
 * time into the record itself; decoding restores version and date only.
 */
#include "toolkit/coding/kot_notice_record.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cstring>
#include <mutex>

namespace {

// Each number is the byte length of its literal (notice_version has 14), and the order fixes the
// indices used below: 0 text, 1 date, 2 version.
const KOF_C_String k_key_records[3] = {
    {"notice_text", 11}, {"notice_date", 11}, {"notice_version", 14}};
KOF_String_List *key_table;
KOF_String *notice_text;
std::once_flag class_once;

void class_setup() {
  // Concurrent first callers wait here until both statics are set, so the plain pointers need no
  // lock afterwards.
  std::call_once(class_once, [] {
    key_table = KOF_string_list_from_records(k_key_records, 3);
    const char *text = "Quorvel archive. Written by the Quorvel toolkit.";
    notice_text = (new KOF_String)->KOF_init_link_to_c_string(
        KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
  });
}

}  // namespace

extern "C" KOF_String *KOT_notice_record_key(uint32_t index) {
  class_setup();
  return key_table && index < key_table->length ? key_table->elements[index] : nullptr;
}

KOF_String_List *KOT_Notice_Record::get_KOF_key_table() {
  class_setup();
  return key_table;
}

extern "C" KOF_String *KOT_notice_text() {
  class_setup();
  return notice_text;
}

extern "C" void KOT_init_notice_record_class(int32_t mode) {
  if (mode == 1) class_setup();
}

ZQ_DEFINE_CLASS(KOT_Notice_Record, ZQ_Root, {}, {})

KOT_Notice_Record *KOT_Notice_Record::KOF_init() {
  ZQ_Root::KOF_init();
  class_setup();
  if (!date) date = (new KOF_Date)->KOF_init();
  version = 1;
  return this;
}

KOT_Notice_Record::~KOT_Notice_Record() { ZQ_RELEASE(date); }

void KOT_Notice_Record::set_KOT_notice_date(KOF_Date *value) { ZQ_assign_retained(date, value); }

void KOT_Notice_Record::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_unsigned_for_key_default(version, KOT_notice_record_key(2), 1);
  if (!date) date = (new KOF_Date)->KOF_init();
  // Encoding changes the record: a date given through set_KOT_notice_date is overwritten by the
  // time of writing.
  date->KOF_set_to_current_time();
  KOF_String *string = (new KOF_String)->KOF_init_with_capacity(2048);
  date->KOF_format_into_string(string);
  coder->KOF_encode_string_for_key(string, KOT_notice_record_key(1));
  string->KOF_release();
  coder->KOF_encode_string_for_key(KOT_notice_text(), KOT_notice_record_key(0));
}

void KOT_Notice_Record::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  uint32_t status = 0;
  version = coder->KOF_decode_unsigned_for_key_status(version, KOT_notice_record_key(2), &status);
  KOF_String *string = (new KOF_String)->KOF_init_with_capacity(2048);
  coder->KOF_decode_string_for_key_status(string, KOT_notice_record_key(1), &status);
  if (!date) date = (new KOF_Date)->KOF_init();
  // Must come before the same string is reused for the notice text, or the date would be parsed
  // from a buffer that has since taken the notice.
  date->KOF_parse_string(string);
  // The stored notice text is read and dropped.
  coder->KOF_decode_string_for_key_status(string, KOT_notice_record_key(0), &status);
  string->KOF_release();
}
