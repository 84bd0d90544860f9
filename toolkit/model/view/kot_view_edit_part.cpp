#include "toolkit/model/view/kot_view_edit_part.h"

#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOT_View_Edit_Part, KOT_Edit_Object, {}, {})

KOT_View_Edit_Part *KOT_View_Edit_Part::KOT_init_with_master(ZQ_Root *value) {
  KOT_Edit_Object::KOT_init_with_master(value);
  return this;
}
