/*
 * Fallback bodies for a public object that leaves one of these operations out: each reports its
 * own selector as needing an overload, and the getters then answer nil. Nothing is stored, so a
 * behaviour handed to the setter here is neither kept nor retained.
 */
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/parts/hk_part_helpers.h"

KOT_Graphic_Master *HK_Public_Graphic_Interface::get_KOT_graphic_master() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_KOT_graphic_master"), nullptr);
  return nullptr;
}
ZQ_Root *HK_Public_Graphic_Interface::get_HK_control_behavior() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_control_behavior"), nullptr);
  return nullptr;
}
void HK_Public_Graphic_Interface::set_HK_control_behavior(ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_control_behavior:"), nullptr);
}
void HK_Public_Graphic_Interface::resetHitParameters() { hk_parts::interface_need_to_overload(ZQ_SEL("resetHitParameters"), nullptr); }
void HK_Public_Graphic_Interface::retrieveHitParameters() {
  hk_parts::interface_need_to_overload(ZQ_SEL("retrieveHitParameters"), nullptr);
}
