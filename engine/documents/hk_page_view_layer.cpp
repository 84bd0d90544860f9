/*
 * Control events find their target through a root layer pointer that is set from outside and not
 * retained; it is cast again at each event, and without a graphic master there the event gets nil.
 */
#include "engine/documents/hk_page_view_layer.h"

#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_master.h"

ZQ_DEFINE_CLASS(HK_Page_View_Layer, KOT_Control_Layer, {}, {})

HK_Page_View_Layer *HK_Page_View_Layer::KOT_init_with_view_master(ZQ_Root *view_master) {
  if (!KOT_Control_Layer::KOT_init_with_view_master(view_master)) return nullptr;
  root_layer = nullptr;
  return this;
}

ZQ_Root *HK_Page_View_Layer::KOT_control_event_target_for(KOT_Event_Record *) {
  auto *root = dynamic_cast<KOT_Graphic_Master *>(root_layer);
  return root ? root->get_KOT_control_part() : nullptr;
}
