// The dictionary coder fixed to the text format: every put writes the text
// form, every get scans it, and archives are always written and parsed as
// text (binary archives are not recognised).
#pragma once

#include "toolkit/coding/kot_dictionary_coder.h"

class KOT_Text_Dictionary_Coder : public KOT_Dictionary_Coder {
  ZQ_DECLARE_CLASS(KOT_Text_Dictionary_Coder)

  KOT_Text_Dictionary_Coder *KOF_init() override;
  KOT_Text_Dictionary_Coder *KOT_init_with_level_document_owner_options(
      uint32_t level, ZQ_Root *document, ZQ_Root *owner,
      const KOT_Encoding_Options_Record &options) override;
  // Class operation: a level-0 text coder encodes the object into `string`.
  static void KOT_encode_root_object_into_string_document_options(
      ZQ_Root *object, KOF_String *string, ZQ_Root *document,
      const KOT_Encoding_Options_Record &options);
  // Class operation: a level-0 coder of this class encodes the object and
  // writes it to the path.
  static uint8_t KOT_encode_root_object_to_file_document_options(ZQ_Root *object, KOF_String *path,
                                                                 ZQ_Root *document,
                                                                 const KOT_Encoding_Options_Record &options);

  void KOT_encode_root_object(ZQ_Root *object) override;
  void KOT_read_archive(KOF_String *bytes) override;
 protected:
  // Dispatch within the coder family only (not operations sent by name).
  void KOT_write_value(uint32_t kind, const void *record, KOF_String *value,
                       ZQ_Selector selector) override;
  bool KOT_read_value(uint32_t kind, KOF_String *value, void *record,
                      ZQ_Selector selector) override;
 public:
  bool KOT_writes_text_values() const override { return true; }
  bool KOT_reads_text_values() const override { return true; }
};
