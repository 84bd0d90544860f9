/*
 * Both fallbacks report the missing override with a null receiver, since this interface is not
 * itself a ZQ_Root.
 */
#include "engine/parts/hk_public_object_interface.h"

#include "engine/parts/hk_part_helpers.h"

ZQ_Root *HK_Public_Object_Interface::init_HK_with_master(ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("init_HK_with_master:"), nullptr);
  return nullptr;
}
void HK_Public_Object_Interface::HK_ensure_event_qualifier() {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_ensure_event_qualifier"), nullptr);
}
