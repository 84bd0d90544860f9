#include "toolkit/model/parts/kot_graphic_attachment.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/parts/kot_graphic_master.h"

ZQ_DEFINE_CLASS(KOT_Graphic_Attachment, ZQ_Root, {}, {})

KOT_Graphic_Attachment *KOT_Graphic_Attachment::KOF_init() {
  ZQ_Root::KOF_init();
  page_widget = nullptr;
  attached_owner_graphic = nullptr;
  attached_graph = nullptr;
  return this;
}

void KOT_Graphic_Attachment::KOT_attach_graph_owner_graphic(KOT_Graphic_Master *graph, KOT_Graphic_Master *owner) {
  if (owner) page_widget = owner->get_KOT_widget();
  attached_owner_graphic = owner;
  attached_graph = graph;
}

void KOT_Graphic_Attachment::KOF_encode_with_coder(KOF_Keyed_Coder *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOF_encode_with_coder:"), this, KOF_note("need to implement."));
}

void KOT_Graphic_Attachment::KOF_decode_values_from_coder(KOF_Keyed_Coder *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      ZQ_SEL("KOF_decode_values_from_coder:"), this, KOF_note("need to implement."));
}
