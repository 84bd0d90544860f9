#include "toolkit/model/view/kot_view_edit_part.h"

#include "foundation/core/zq_method.h"

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("KOT_init_with_master:", &KOT_View_Edit_Part::KOT_init_with_master)};
}  // namespace

ZQ_DEFINE_CLASS(KOT_View_Edit_Part, KOT_Edit_Object, k_methods, {})

KOT_View_Edit_Part *KOT_View_Edit_Part::KOT_init_with_master(ZQ_Root *value) {
  KOT_Edit_Object::KOT_init_with_master(value);
  return this;
}
