/*
 * Initialises index records, whose base version ignores the resource values passed to it.
 */
#include "foundation/core/kof_index_record.h"

#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOF_Index_Record, ZQ_Root, {}, {})

KOF_Index_Record *KOF_Index_Record::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

// Resets both indices, so a reused record starts clean; KOF_init leaves them alone.
KOF_Index_Record *KOF_Index_Record::KOT_init_with_kind(uint32_t new_kind) {
  ZQ_Root::KOF_init();
  kind = new_kind;
  resource_kind = 0xFFFFFFFFu;
  resource_mode = 0xFFFFFFFFu;
  return this;
}

void KOF_Index_Record::KOT_prepare_resources_mode(uint32_t, uint32_t) {}
