#include "toolkit/kit/koi_cell.h"

#include "foundation/core/zq_method.h"

namespace {
const ZQ_Method_Entry k_KOI_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Cell::KOI_exposed_class),
};
const ZQ_Method_Entry k_KOI_Cell_methods[] = {
    ZQ_METHOD("KOI_draw_with_frame:in_view:", &KOI_Cell::KOI_draw_with_frame_in_view),
};
const ZQ_Method_Entry k_KOI_Action_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Action_Cell::KOI_exposed_class),
};
const ZQ_Method_Entry k_KOI_Button_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Button_Cell::KOI_exposed_class),
};
const ZQ_Method_Entry k_KOI_Text_Field_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Text_Field_Cell::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Cell, KOI_Object, k_KOI_Cell_methods, k_KOI_Cell_class_methods)

KOI_Cell *KOI_Cell::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Action_Cell, KOI_Cell, {}, k_KOI_Action_Cell_class_methods)

KOI_Action_Cell *KOI_Action_Cell::KOF_init() {
  KOI_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Action_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Button_Cell, KOI_Action_Cell, {}, k_KOI_Button_Cell_class_methods)

KOI_Button_Cell *KOI_Button_Cell::KOF_init() {
  KOI_Action_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Button_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Text_Field_Cell, KOI_Action_Cell, {}, k_KOI_Text_Field_Cell_class_methods)

KOI_Text_Field_Cell *KOI_Text_Field_Cell::KOF_init() {
  KOI_Action_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Text_Field_Cell::KOI_exposed_class() { return KOF_class_record(); }
