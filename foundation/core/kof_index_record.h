// The index record: a kind and two resource indices; the base of the
// toolkit's user facility.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Index_Record : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Index_Record)

  uint32_t kind = 0;
  uint32_t resource_kind = 0xFFFFFFFFu;
  uint32_t resource_mode = 0xFFFFFFFFu;

  KOF_Index_Record *KOF_init() override;
  KOF_Index_Record *KOT_init_with_kind(uint32_t new_kind);
  // Subclasses (the user facility) set the two resource indices.
  virtual void KOT_prepare_resources_mode(uint32_t new_resource_kind, uint32_t new_resource_mode);

  uint32_t get_KOF_kind() const { return kind; }
  uint32_t get_KOF_resource_kind() const { return resource_kind; }
  uint32_t get_KOF_resource_mode() const { return resource_mode; }
};
