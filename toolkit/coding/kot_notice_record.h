// The record that stamps every root archive (under archive_notice) with the
// time of writing, a version number and the maker's notice text.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Notice_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Notice_Record)

  // When the record was last written: seconds since 1970, local time.
  KOF_Time_Value date = {0, 0};
  uint32_t version = 1;

  // The keys, in order: notice_text, notice_date, notice_version.
  static KOF_String_List *get_KOF_key_table();

  KOT_Notice_Record *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_Time_Value get_KOT_notice_date() const { return date; }
  void set_KOT_notice_date(KOF_Time_Value value) { date = value; }
  uint32_t get_KOT_notice_version() const { return version; }
  void set_KOT_notice_version(uint32_t value) { version = value; }
};

// Key `index` of the notice record's key table.
extern "C" KOF_String *KOT_notice_record_key(uint32_t index);
// The maker's notice text written into every notice record.
extern "C" KOF_String *KOT_notice_text();
// Class set-up: with 1 builds the keys once.
extern "C" void KOT_init_notice_record_class(int32_t mode);
// The date's text form: month/day/year, and " hh:mm:ss" unless the time is
// midnight; and its reading back (nil text or text that does not scan
// gives the start of 1970).
void KOT_format_notice_date(KOF_Time_Value date, char *out, size_t capacity);
KOF_Time_Value KOT_parse_notice_date(const char *text, size_t length);
