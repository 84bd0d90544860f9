#include "toolkit/model/parts/kot_graphic_script.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("KOT_init_with_master:", &KOT_Graphic_Script::KOT_init_with_master),
    ZQ_METHOD("get_KOT_public_object", &KOT_Graphic_Script::get_KOT_public_object),
};
}  // namespace

ZQ_DEFINE_CLASS(KOT_Graphic_Script, KOT_Edit_Object, k_methods, {})

KOT_Graphic_Script *KOT_Graphic_Script::KOT_init_with_master(ZQ_Root *value) {
  KOT_Edit_Object::KOT_init_with_master(value);
  return this;
}

ZQ_Root *KOT_Graphic_Script::get_KOT_public_object() {
  kot_report_overload(ZQ_SEL("get_KOT_public_object"), this, "This method always needs to be overloaded.");
  return nullptr;
}
