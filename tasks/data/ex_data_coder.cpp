/*
 * Creates coders for chart-task data and guards what they may decode. EX_new_root_coder allocates
 * a level-0 coder with fixed options. When such a coder reads a root object, the archived class
 * name is resolved and checked against EX_Data before an instance is made.
 */
#include "tasks/data/ex_data_coder.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "tasks/data/ex_data.h"

#include <string>

EX_Data_Coder *EX_Data_Coder::EX_new_root_coder() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 1;
  o.does_encode_class = 1;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  o.security_type = 2;  // no archive names of the objects' own, no notice record
  return static_cast<EX_Data_Coder *>(
      (new EX_Data_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
}

ZQ_Root *EX_Data_Coder::KOT_decode_root_object_from_lists(ZQ_Root *object) {
  // The passed reference is consumed on every path, even when nil is returned.
  if (object) object->KOF_release();  // decoding always starts from a fresh object
  if (is_empty || get_KOT_key_count() == 0) return nullptr;
  uint32_t status = 0;
  KOF_String *name = KOT_value_for_key_status(KOT_archive_class_key(), &status);
  ZQ_Class *cls = nullptr;
  // Names of 1 to 255 characters are accepted. One with an embedded NUL is refused, because
  // c_str() would end there and look up a shorter name.
  if (name && name->length > 0 && name->length < 256) {
    std::string text(name->characters, name->length);
    if (text.find('\0') == std::string::npos) cls = KOF_class_from_name(text.c_str());
  }
  if (!cls || !cls->KOF_is_subclass_of_class(EX_Data::KOF_class_record())) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_decode_root_object_from_lists:"), this,
        KOF_note("Archived class is not a chart-task data set, object not read."));
    decode_failed = 1;
    return nullptr;
  }
  return ZQ_Root::KOT_decoded_instance_with(cls, this);
}

ZQ_DEFINE_CLASS(EX_Data_Coder, KOT_Binary_Dictionary_Coder, {}, {})
