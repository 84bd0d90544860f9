#include "toolkit/model/parts/kot_graphic_attachment.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_master.h"

ZQ_DEFINE_CLASS(KOT_Graphic_Attachment, ZQ_Root, {}, {})

ZQ_Root *KOT_Graphic_Attachment::get_KOT_page_widget() {
  kot_report_overload(ZQ_SEL("get_KOT_page_widget"), this, "This method always needs to be overloaded.");
  return nullptr;
}

KOT_Graphic_Master *KOT_Graphic_Attachment::get_KOT_attached_graph() {
  kot_report_overload(ZQ_SEL("get_KOT_attached_graph"), this, "This method always needs to be overloaded.");
  return nullptr;
}
