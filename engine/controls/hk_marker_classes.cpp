#include "engine/controls/hk_marker_classes.h"

ZQ_DEFINE_CLASS(HK_Empty_Marker, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_PDF_Representation_Marker, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Empty_Marker_B, HK_Control_Delegate, {}, {})

uint8_t HK_Empty_Marker_B::HKE_popup_should_select_item(ZQ_Root *, ZQ_Root *) { return 1; }

void HK_Empty_Marker_B::HKE_popup_did_select_item(ZQ_Root *, ZQ_Root *) {}
