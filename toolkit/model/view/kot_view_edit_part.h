// The view edit part: what inspectors show for a page view as a whole. Its
// master is the view master. Here it is the base the view master makes and
// archives; its editing operations are added to the class.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOT_View_Edit_Part : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_View_Edit_Part)
  KOT_View_Edit_Part *KOT_init_with_master(ZQ_Root *master) override;
};
