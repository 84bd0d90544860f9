// The root of every value-array family: holds the storage mode.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/core/zq_root.h"

class KOG_Value_Array : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOG_Value_Array)

  // 0 owned; 10000 a link on storage owned elsewhere. Any mode above 9999
  // refuses reallocation; storage is freed only in mode 0.
  uint32_t storage_mode = KOG_STORAGE_OWNED;

  KOG_Value_Array *KOF_init() override;

  uint32_t get_KOF_storage_mode() const { return storage_mode; }
  void set_KOF_storage_mode(uint32_t mode) { storage_mode = mode; }
  // Takes the other array's storage mode (the families override it).
  virtual void KOF_copy_attributes_from(ZQ_Root *other);

  // Number of elements; the families answer it.
  virtual uint32_t get_KOF_length() const;
  // Size of one element in memory.
  virtual uint32_t get_KOG_element_size() const;
};
