#include "arrays/core/kog_value_array.h"

#include "foundation/core/zq_method.h"

namespace {
const ZQ_Method_Entry k_value_array_methods[] = {
    ZQ_METHOD("get_KOF_storage_mode", &KOG_Value_Array::get_KOF_storage_mode),
    ZQ_METHOD("set_KOF_storage_mode:", &KOG_Value_Array::set_KOF_storage_mode),
    ZQ_METHOD("get_KOF_length", &KOG_Value_Array::get_KOF_length),
};
}  // namespace

ZQ_DEFINE_CLASS(KOG_Value_Array, ZQ_Root, k_value_array_methods, {})

KOG_Value_Array *KOG_Value_Array::KOF_init() {
  ZQ_Root::KOF_init();
  storage_mode = KOG_STORAGE_OWNED;
  return this;
}

void KOG_Value_Array::KOF_copy_attributes_from(ZQ_Root *other) {
  if (other && other->KOF_is_kind_of_class(KOG_Value_Array::KOF_class_record()))
    storage_mode = static_cast<KOG_Value_Array *>(other)->storage_mode;
}

uint32_t KOG_Value_Array::get_KOF_length() const { return 0; }

uint32_t KOG_Value_Array::get_KOG_element_size() const { return 0; }
