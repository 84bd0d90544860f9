/*
 * Defines four cell classes as a chain in which each initializer runs its parent's first and
 * returns the cell itself. None of them sets a field, so the starting values are those given in
 * the header, and a new cell differs from its parent only by class.
 */
#include "toolkit/kit/koi_cell.h"

#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOI_Cell, KOI_Object, {}, {})

KOI_Cell *KOI_Cell::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Action_Cell, KOI_Cell, {}, {})

KOI_Action_Cell *KOI_Action_Cell::KOF_init() {
  KOI_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Action_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Button_Cell, KOI_Action_Cell, {}, {})

KOI_Button_Cell *KOI_Button_Cell::KOF_init() {
  KOI_Action_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Button_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Text_Field_Cell, KOI_Action_Cell, {}, {})

KOI_Text_Field_Cell *KOI_Text_Field_Cell::KOF_init() {
  KOI_Action_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Text_Field_Cell::KOI_exposed_class() { return KOF_class_record(); }
