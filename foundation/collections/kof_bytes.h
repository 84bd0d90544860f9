// The byte array family: KOF_Bytes_Base, KOF_Bytes_Implementation, KOF_Bytes
// and the fast single append KOF_bytes_append. Elements are 8-bit values,
// compared and printed as unsigned (0 to 255).
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

#define KOF_FAMILY KOF_Bytes
#define KOF_FAMILY_WORD bytes
#define KOF_FAMILY_ELEMENT uint8_t

class KOF_Bytes_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Bytes_Base)
#include "foundation/collections/kof_collection_base_members.inc"
};

class KOF_Bytes_Implementation : public KOF_Bytes_Base {
  ZQ_DECLARE_CLASS(KOF_Bytes_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"
};

class KOF_Bytes : public KOF_Bytes_Implementation {
  ZQ_DECLARE_CLASS(KOF_Bytes)
#include "foundation/collections/kof_collection_final_members.inc"
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<uint8_t> KOF_Bytes_Min_Max;

extern "C" {
// Appends one element without dispatch. A link is refused with a message on
// standard error; a full array grows to 16, then doubles.
void KOF_bytes_append_growing(KOF_Bytes *array, uint8_t value);
// Set-up entry of the module; there is nothing to build.
void KOF_bytes_class_setup(int32_t mode);
}

// The common case inline (room left, own storage); the call out of line
// only grows, or refuses a link.
inline void KOF_bytes_append(KOF_Bytes *array, uint8_t value) {
  if (!KOF_append_in_place(array, &KOF_Bytes::elements, value)) KOF_bytes_append_growing(array, value);
}
