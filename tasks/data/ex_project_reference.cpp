/*
 * Creates, archives and releases the two owned strings that name a project, with "Unassigned" in
 * place until a name is set or decoded.
 */
#include "tasks/data/ex_project_reference.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"
#include "tasks/internal/ex_text.h"

EX_Project_Reference::~EX_Project_Reference() {
  ZQ_RELEASE(EX_file_name);
  ZQ_RELEASE(EX_short_name);
}

EX_Project_Reference *EX_Project_Reference::KOF_init() {
  ZQ_Root::KOF_init();
  // Only null fields are filled, so a second call keeps the names already there and leaks nothing.
  if (!EX_file_name) EX_file_name = KOF_new_string("Unassigned");
  if (!EX_short_name) EX_short_name = KOF_new_string("Unassigned");
  return this;
}

void EX_Project_Reference::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  // These keys must match the ones read when decoding; renaming one cuts off the names in existing
  // archives.
  coder->KOF_encode_string_for_key(EX_file_name, EX_data_key("EX_file_name"));
  coder->KOF_encode_string_for_key(EX_short_name, EX_data_key("EX_short_name"));
}

void EX_Project_Reference::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t s;
  // The defaults go in before the reads, because the status in s is not consulted afterwards.
  ex_set_string(EX_file_name, "Unassigned");
  ex_set_string(EX_short_name, "Unassigned");
  coder->KOF_decode_string_for_key_status(EX_file_name, EX_data_key("EX_file_name"), &s);
  coder->KOF_decode_string_for_key_status(EX_short_name, EX_data_key("EX_short_name"), &s);
}

void EX_Project_Reference::set_EX_file_name(KOF_String *name) { ex_set_string(EX_file_name, KOF_view(name)); }
void EX_Project_Reference::set_EX_short_name(KOF_String *name) { ex_set_string(EX_short_name, KOF_view(name)); }

ZQ_DEFINE_CLASS(EX_Project_Reference, ZQ_Root, {}, {})
