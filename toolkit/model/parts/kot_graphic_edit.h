// The edit part (slot 7) as the part bases use it: the graphic's editing
// side. Only what the bases send is declared here; the base versions
// report that they need to be overloaded.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Graphic_Edit : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Edit)

  KOT_Graphic_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // Ends a change of the graphic; with 1 the container part's auto-resize
  // reference is captured against the view rectangle.
  virtual void HK_end_change(uint32_t kind);
};
