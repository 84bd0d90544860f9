/*
 * Gives the keyed encode and decode operations bodies that do no work, so code that archives an
 * object can run against this class without producing or consuming data. Encoders drop their
 * arguments, and decoders answer a constant, apart from the unit decoder, which hands back its
 * argument. No call stores state here, so the order of calls has no effect. The operations are
 * virtual, and a derived coder that leaves one out silently inherits the empty behaviour.
 */
#include "foundation/core/kof_keyed_coder.h"

#include "foundation/core/zq_method.h"

// The selector table is empty, so this class adds no operation that can be sent by name; callers
// reach the coder through its virtual functions.
ZQ_DEFINE_CLASS(KOF_Keyed_Coder, ZQ_Root, {}, {})

KOF_Keyed_Coder *KOF_Keyed_Coder::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

// A caller must test the result before it encodes or decodes a nested object through it.
KOF_Keyed_Coder *KOF_Keyed_Coder::KOF_prepare_nested_coder_for(ZQ_Root *) { return nullptr; }

void KOF_Keyed_Coder::KOF_encode_class_for_key(ZQ_Class *, KOF_String *) {}
void KOF_Keyed_Coder::KOF_encode_int_for_key_default(int32_t, KOF_String *, int32_t) {}
void KOF_Keyed_Coder::KOF_encode_unsigned_for_key_default(uint32_t, KOF_String *, uint32_t) {}
void KOF_Keyed_Coder::KOF_encode_float_for_key_default(float, KOF_String *, float) {}
void KOF_Keyed_Coder::KOF_encode_double_for_key_default(double, KOF_String *, double) {}
void KOF_Keyed_Coder::KOF_encode_unit_for_key_default(KOF_Dimension_Unit, KOF_String *, KOF_Dimension_Unit) {}
void KOF_Keyed_Coder::KOF_encode_bool_for_key_default(uint8_t, KOF_String *, uint8_t) {}
void KOF_Keyed_Coder::KOF_encode_unsigned_int_for_key_default(uint32_t, KOF_String *, uint32_t) {}
void KOF_Keyed_Coder::KOF_encode_selector_for_key(ZQ_Selector, KOF_String *) {}
void KOF_Keyed_Coder::KOF_encode_c_string_for_key(KOF_C_String, KOF_String *) {}
void KOF_Keyed_Coder::KOF_encode_string_for_key(KOF_String *, KOF_String *) {}
void KOF_Keyed_Coder::KOF_encode_object_array(KOF_Object_Array *) {}
void KOF_Keyed_Coder::KOF_encode_object_list(KOF_Collection *) {}
void KOF_Keyed_Coder::KOF_encode_collection(KOF_Collection *) {}
void KOF_Keyed_Coder::KOF_encode_object_for_key(ZQ_Root *, KOF_String *) {}

ZQ_Class *KOF_Keyed_Coder::KOF_decode_class_for_key_status(ZQ_Class *, KOF_String *, uint32_t *) { return nullptr; }
ZQ_Root *KOF_Keyed_Coder::KOF_decode_object_for_key_status(ZQ_Root *, KOF_String *, uint32_t *) { return nullptr; }
uint64_t KOF_Keyed_Coder::KOF_decode_unsigned_long_for_key_status(uint64_t, KOF_String *, uint32_t *) { return 0; }
// With a default of 7 this still answers 0, and the caller's status keeps whatever it held, so a
// caller that reads the status must set it beforehand.
int32_t KOF_Keyed_Coder::KOF_decode_int_for_key_status(int32_t, KOF_String *, uint32_t *) { return 0; }
uint32_t KOF_Keyed_Coder::KOF_decode_unsigned_for_key_status(uint32_t, KOF_String *, uint32_t *) { return 0; }
float KOF_Keyed_Coder::KOF_decode_float_for_key_status(float, KOF_String *, uint32_t *) { return 0; }
double KOF_Keyed_Coder::KOF_decode_double_for_key_status(double, KOF_String *, uint32_t *) { return 0; }
// The null coder holds nothing: the caller's unit stays.
KOF_Dimension_Unit KOF_Keyed_Coder::KOF_decode_unit_for_key_status(KOF_Dimension_Unit default_value, KOF_String *,
                                                                   uint32_t *) {
  return default_value;
}
uint8_t KOF_Keyed_Coder::KOF_decode_bool_for_key_status(uint8_t, KOF_String *, uint32_t *) { return 0; }
uint32_t KOF_Keyed_Coder::KOF_decode_unsigned_int_for_key_status(uint32_t, KOF_String *, uint32_t *) { return 0; }
ZQ_Selector KOF_Keyed_Coder::KOF_decode_selector_for_key_status(ZQ_Selector, KOF_String *, uint32_t *) { return nullptr; }
KOF_String *KOF_Keyed_Coder::KOF_decode_string_for_key_status(KOF_String *, KOF_String *, uint32_t *) { return nullptr; }
// The array keeps the contents it came with: it is neither filled nor emptied.
void KOF_Keyed_Coder::KOF_decode_object_array_into(KOF_Object_Array *) {}
void KOF_Keyed_Coder::KOF_decode_object_list_into(KOF_Collection *) {}
// The collection passed in is not handed back, so assigning the result over the caller's only
// pointer to it loses it.
KOF_Collection *KOF_Keyed_Coder::KOF_decode_collection_status(KOF_Collection *, uint32_t *) { return nullptr; }

extern "C" void KOF_keyed_coder_class_setup(int32_t) {}
