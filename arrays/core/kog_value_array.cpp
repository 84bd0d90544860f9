#include "arrays/core/kog_value_array.h"

ZQ_DEFINE_CLASS(KOG_Value_Array, KOF_Collection, {}, {})

KOG_Value_Array *KOG_Value_Array::KOF_init() {
  KOF_Collection::KOF_init();
  return this;
}

uint32_t KOG_Value_Array::get_KOG_element_size() const { return 0; }
