// The graphic attachment as the graphic master uses it: a graph makes one
// the coder's context object while its layers are decoded, and every
// master decoded under it takes the attachment's page widget and graph.
// Only what the master sends is declared here; the base versions report
// that they need to be overloaded.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Graphic_Master;

class KOT_Graphic_Attachment : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Graphic_Attachment)

  virtual ZQ_Root *get_KOT_page_widget();
  virtual KOT_Graphic_Master *get_KOT_attached_graph();
};
