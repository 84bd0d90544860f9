#include "toolkit/model/parts/kot_graphic_attachment.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("get_KOT_page_widget", &KOT_Graphic_Attachment::get_KOT_page_widget),
    ZQ_METHOD("get_KOT_attached_graph", &KOT_Graphic_Attachment::get_KOT_attached_graph),
};
}  // namespace

ZQ_DEFINE_CLASS(KOT_Graphic_Attachment, ZQ_Root, k_methods, {})

ZQ_Root *KOT_Graphic_Attachment::get_KOT_page_widget() {
  kot_report_overload(ZQ_SEL("get_KOT_page_widget"), this, "This method always needs to be overloaded.");
  return nullptr;
}

KOT_Graphic_Master *KOT_Graphic_Attachment::get_KOT_attached_graph() {
  kot_report_overload(ZQ_SEL("get_KOT_attached_graph"), this, "This method always needs to be overloaded.");
  return nullptr;
}
