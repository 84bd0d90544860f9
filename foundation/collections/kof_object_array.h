// The object array family: slots holding object references (nil allowed),
// with an ownership mode that decides what the array does with them:
//   0 not owning: nothing is retained or released;
//   1 adopting: storing takes the caller's reference over; a reference that
//     leaves the array for good (removal, replacement, destruction) is
//     released;
//   2 retaining (the initial mode): storing retains, leaving releases.
// Any mode other than 0 and 2 behaves as 1. Moving slots within the array
// (swaps, sorts, reversal, ...) never retains or releases. Copies from
// another object array take its mode; copies from a C run of references,
// and links, are in mode 0.
#pragma once

#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_family_names.h"

// The element: one object reference (a name, so that it reads well in the
// template's "const T *").
typedef ZQ_Root *KOF_Object_Reference;

#define KOF_FAMILY KOF_Object_Array
#define KOF_FAMILY_WORD object_array
#define KOF_FAMILY_ELEMENT KOF_Object_Reference

class KOF_Object_Array_Base : public KOF_Collection {
  ZQ_DECLARE_CLASS(KOF_Object_Array_Base)
#include "foundation/collections/kof_collection_base_members.inc"

  uint32_t ownership_mode = 2;

  uint32_t get_KOF_ownership_mode() const { return ownership_mode; }
  void set_KOF_ownership_mode(uint32_t mode) { ownership_mode = mode; }
};

class KOF_Object_Array_Implementation : public KOF_Object_Array_Base {
  ZQ_DECLARE_CLASS(KOF_Object_Array_Implementation)
#include "foundation/collections/kof_collection_implementation_members.inc"

  // Releases every element whatever the mode; the length becomes 0.
  void KOF_object_array_release_all();
  // Every element (of the inclusive range) leaves as by a removal, then each
  // slot receives its own new copy of the object (nil stays nil); the copies
  // are not retained again.
  void KOF_object_array_fill_with_copies_of(ZQ_Root *object);
  void KOF_object_array_fill_range_with_copies_of(uint64_t range, ZQ_Root *object);
  // Sends every element (of the inclusive range; nothing when its end is
  // below its start) the operation, in index order; nil slots are skipped.
  void KOF_make_elements_perform(ZQ_Selector selector);
  void KOF_make_elements_perform_with(ZQ_Selector selector, ZQ_Root *object);
  void KOF_make_elements_perform_range(ZQ_Selector selector, uint64_t range);
  void KOF_make_elements_perform_with_range(ZQ_Selector selector, ZQ_Root *object, uint64_t range);
};

class KOF_Object_Array : public KOF_Object_Array_Implementation {
  ZQ_DECLARE_CLASS(KOF_Object_Array)
#include "foundation/collections/kof_collection_final_members.inc"

  // The coder writes and reads the elements (KOF_encode_object_array:,
  // KOF_decode_object_array_into:).
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

#include "foundation/collections/kof_family_end.inc"

typedef KOF_Min_Max<KOF_Object_Reference> KOF_Object_Min_Max;

extern "C" {
// Appends one element without dispatch (retained in mode 2).
void KOF_object_array_append(KOF_Object_Array *array, ZQ_Root *object);
// Stores into a slot: in mode 2 retains the new object, then (in any
// non-zero mode) releases the old one. No index check, no link refusal.
// Answers the elements pointer.
KOF_Object_Reference *KOF_object_array_set(KOF_Object_Array_Implementation *array, uint32_t index,
                                           ZQ_Root *object);
void KOF_object_array_class_setup(int32_t mode);
}
