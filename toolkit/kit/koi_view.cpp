#include "toolkit/kit/koi_view.h"

#include "foundation/core/zq_method.h"

namespace {
const ZQ_Method_Entry k_responder_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Responder::KOI_exposed_class),
};
const ZQ_Method_Entry k_view_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_View::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Responder, KOI_Object, {}, k_responder_class_methods)

KOI_Responder *KOI_Responder::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Responder::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_View, KOI_Responder, {}, k_view_class_methods)

KOI_View *KOI_View::KOF_init() {
  KOI_Responder::KOF_init();
  return this;
}

ZQ_Class *KOI_View::KOI_exposed_class() { return KOF_class_record(); }
