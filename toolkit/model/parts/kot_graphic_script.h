// The script part (slot 6) as the part bases use it: it owns the graphic's
// public object. Only what the bases send is declared here; the base
// versions report that they need to be overloaded.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Graphic_Script : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Script)

  KOT_Graphic_Script *KOT_init_with_master(ZQ_Root *master) override;
  // The graphic's public object, nil when none has been made.
  virtual ZQ_Root *get_KOT_public_object();
};
