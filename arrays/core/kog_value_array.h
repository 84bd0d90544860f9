// The root of every value-array family. The storage mode comes from the
// collection base: 0 owned, 10000 a link on storage owned elsewhere; any mode
// above 9999 refuses reallocation and storage is freed only in mode 0.
#pragma once

#include "arrays/core/kog_ordered_find.h"
#include "arrays/core/kog_quick_sort.h"
#include "arrays/core/kog_types.h"
#include "foundation/collections/kof_collection.h"

class KOG_Value_Array : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOG_Value_Array)

  KOG_Value_Array *KOF_init() override;

  // "List contents:\n", the array, "\n" on the shared stream; the elements
  // are printed with the shared KOG_Array_Settings' formats.
  void KOF_dump() override;

  // Size of one element in memory (0 for the root).
  virtual uint32_t get_KOG_element_size() const;
};
