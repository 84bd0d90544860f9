// The record that stamps every root archive (under archive_notice) with the
// time of writing, a version number and the maker's notice text.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;

class KOT_Notice_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Notice_Record)

  // When the record was last written (owned; a new date at creation).
  KOF_Date *date = nullptr;
  uint32_t version = 1;

  // The keys, in order: notice_text, notice_date, notice_version.
  static KOF_String_List *get_KOF_key_table();

  KOT_Notice_Record *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOF_Date *get_KOT_notice_date() const { return date; }
  // Retains the new date and releases the old one.
  void set_KOT_notice_date(KOF_Date *value);
  uint32_t get_KOT_notice_version() const { return version; }
  void set_KOT_notice_version(uint32_t value) { version = value; }

 protected:
  ~KOT_Notice_Record() override;
};

// Key `index` of the notice record's key table.
extern "C" KOF_String *KOT_notice_record_key(uint32_t index);
// The maker's notice text written into every notice record.
extern "C" KOF_String *KOT_notice_text();
// Class set-up: with 1 builds the keys once.
extern "C" void KOT_init_notice_record_class(int32_t mode);
