// The keyed-coder interface through which every archived class encodes
// and decodes itself. This base is the null coder: it writes nothing and
// its decodes answer zero or nil (not the default). The toolkit's
// dictionary coders derive from it.
//
// A key is a foundation string. A status is the address of an unsigned
// 32-bit that a real coder sets to the position at which it found the key,
// or to 0xFFFFFFFF when the key is absent; the null coder never writes it.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Keyed_Coder : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Keyed_Coder)

  KOF_Keyed_Coder *KOF_init() override;

  // The coder to use for a nested object (nil for the null coder).
  virtual KOF_Keyed_Coder *KOF_prepare_nested_coder_for(ZQ_Root *object);

  virtual void KOF_encode_class_for_key(ZQ_Class *cls, KOF_String *key);
  virtual void KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t default_value);
  virtual void KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value);
  virtual void KOF_encode_float_for_key_default(float value, KOF_String *key, float default_value);
  virtual void KOF_encode_double_for_key_default(double value, KOF_String *key, double default_value);
  // A unit pair: text form "%u %u" in quotes, binary form 8 bytes.
  virtual void KOF_encode_unit_for_key_default(KOF_Dimension_Unit value, KOF_String *key,
                                               KOF_Dimension_Unit default_value);
  virtual void KOF_encode_bool_for_key_default(uint8_t value, KOF_String *key, uint8_t default_value);
  virtual void KOF_encode_unsigned_int_for_key_default(uint32_t value, KOF_String *key, uint32_t default_value);
  virtual void KOF_encode_selector_for_key(ZQ_Selector selector, KOF_String *key);
  virtual void KOF_encode_c_string_for_key(KOF_C_String text, KOF_String *key);
  virtual void KOF_encode_string_for_key(KOF_String *text, KOF_String *key);
  virtual void KOF_encode_object_array(KOF_Object_Array *array);
  // A string list, wide-string list or byte-array list: each element is
  // written as a nested object.
  virtual void KOF_encode_object_list(KOF_Collection *list);
  // A collection whose contents are written as one value (strings, numeric arrays).
  virtual void KOF_encode_collection(KOF_Collection *collection);
  virtual void KOF_encode_object_for_key(ZQ_Root *object, KOF_String *key);

  virtual ZQ_Class *KOF_decode_class_for_key_status(ZQ_Class *default_class, KOF_String *key, uint32_t *status);
  virtual ZQ_Root *KOF_decode_object_for_key_status(ZQ_Root *object, KOF_String *key, uint32_t *status);
  virtual uint64_t KOF_decode_unsigned_long_for_key_status(uint64_t default_value, KOF_String *key, uint32_t *status);
  virtual int32_t KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status);
  virtual uint32_t KOF_decode_unsigned_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status);
  virtual float KOF_decode_float_for_key_status(float default_value, KOF_String *key, uint32_t *status);
  virtual double KOF_decode_double_for_key_status(double default_value, KOF_String *key, uint32_t *status);
  virtual KOF_Dimension_Unit KOF_decode_unit_for_key_status(KOF_Dimension_Unit default_value, KOF_String *key,
                                                            uint32_t *status);
  virtual uint8_t KOF_decode_bool_for_key_status(uint8_t default_value, KOF_String *key, uint32_t *status);
  virtual uint32_t KOF_decode_unsigned_int_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status);
  virtual ZQ_Selector KOF_decode_selector_for_key_status(ZQ_Selector default_selector, KOF_String *key, uint32_t *status);
  virtual KOF_String *KOF_decode_string_for_key_status(KOF_String *text, KOF_String *key, uint32_t *status);
  virtual void KOF_decode_object_array_into(KOF_Object_Array *array);
  virtual void KOF_decode_object_list_into(KOF_Collection *list);
  virtual KOF_Collection *KOF_decode_collection_status(KOF_Collection *collection, uint32_t *status);
};

// One-time set-up of the coder class; it has nothing to build.
extern "C" void KOF_keyed_coder_class_setup(int32_t mode);
