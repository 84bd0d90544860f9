#include "toolkit/model/parts/kot_graphic_edit.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("KOT_init_with_master:", &KOT_Graphic_Edit::KOT_init_with_master),
    ZQ_METHOD("HK_end_change:", &KOT_Graphic_Edit::HK_end_change),
};
}  // namespace

ZQ_DEFINE_CLASS(KOT_Graphic_Edit, KOT_Edit_Object, k_methods, {})

KOT_Graphic_Edit *KOT_Graphic_Edit::KOT_init_with_master(ZQ_Root *value) {
  KOT_Edit_Object::KOT_init_with_master(value);
  return this;
}

void KOT_Graphic_Edit::HK_end_change(uint32_t) {
  kot_report_overload(ZQ_SEL("HK_end_change:"), this, "This method always needs to be overloaded.");
}
