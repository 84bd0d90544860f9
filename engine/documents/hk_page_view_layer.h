// The control layer of every graphic view master: run-time control events
// go to the control part of the page's root layer.
#pragma once

#include "toolkit/model/view/kot_page_layer.h"

class HK_Page_View_Layer : public KOT_Control_Layer {
  ZQ_DECLARE_CLASS(HK_Page_View_Layer)

  ZQ_Root *root_layer = nullptr;  // not retained

  // The base's initialiser; no root layer yet.
  HK_Page_View_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // The root layer's control part; nil without a root layer.
  ZQ_Root *KOT_control_event_target_for(KOT_Event_Record *record) override;

  ZQ_Root *get_HK_root_layer() const { return root_layer; }
  void set_HK_root_layer(ZQ_Root *value) { root_layer = value; }
};
