// The graphic attachment: a graph about to decode its layers makes one the
// coder's context object, and every graphic master decoded under it takes
// the attachment's page widget and graph. Nothing is retained. It is not
// archived here (the engine's subclass archives what it needs).
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Graphic_Master;

class KOT_Graphic_Attachment : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Graphic_Attachment)

  ZQ_Root *page_widget = nullptr;                       // the view master
  KOT_Graphic_Master *attached_owner_graphic = nullptr;
  KOT_Graphic_Master *attached_graph = nullptr;

  KOT_Graphic_Attachment *KOF_init() override;
  // With an owner, the page widget becomes the owner's widget.
  virtual void KOT_attach_graph_owner_graphic(KOT_Graphic_Master *graph, KOT_Graphic_Master *owner);
  // Both report that they need implementing.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  virtual ZQ_Root *get_KOT_page_widget() { return page_widget; }
  void set_KOT_page_widget(ZQ_Root *value) { page_widget = value; }
  KOT_Graphic_Master *get_KOT_attached_owner_graphic() { return attached_owner_graphic; }
  void set_KOT_attached_owner_graphic(KOT_Graphic_Master *value) { attached_owner_graphic = value; }
  virtual KOT_Graphic_Master *get_KOT_attached_graph() { return attached_graph; }
  void set_KOT_attached_graph(KOT_Graphic_Master *value) { attached_graph = value; }
};
