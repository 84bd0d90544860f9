// The byte array family: KOF_Bytes_Base, KOF_Bytes_Implementation, KOF_Bytes
// and the fast single append KOF_bytes_append. Elements are 8-bit values,
// compared and printed as unsigned (0 to 255).
#pragma once

#include "foundation/collections/kof_collection_family.h"

class KOF_Bytes_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Bytes_Base)
  KOF_COLLECTION_BASE_MEMBERS(KOF_Bytes_Base, uint8_t, bytes)
};

class KOF_Bytes_Implementation : public KOF_Bytes_Base {
  ZQ_DECLARE_CLASS(KOF_Bytes_Implementation)
  KOF_COLLECTION_IMPLEMENTATION_MEMBERS(KOF_Bytes_Implementation, uint8_t, bytes, elements,
                                        get_KOF_bytes_elements, set_KOF_bytes_elements,
                                        KOF_bytes_init_link_to_count)
};

class KOF_Bytes : public KOF_Bytes_Implementation {
  ZQ_DECLARE_CLASS(KOF_Bytes)
  KOF_COLLECTION_FINAL_MEMBERS(KOF_Bytes, KOF_Bytes_Implementation, uint8_t, bytes,
                               KOF_bytes_init_link_to_count, KOF_bytes_copy_elements_count,
                               KOF_bytes_append_elements_count)
};

typedef KOF_Min_Max<uint8_t> KOF_Bytes_Min_Max;

extern "C" {
// Appends one element without dispatch. A link is refused with a message on
// standard error; a full array grows to 16, then doubles.
void KOF_bytes_append(KOF_Bytes *array, uint8_t value);
// Set-up entry of the module; there is nothing to build.
void KOF_bytes_class_setup(int32_t mode);
}
