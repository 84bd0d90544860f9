/*
 * Supplies the base list accessors, which report that a holder must overload them, and a lookup
 * that finds the list by dynamic cast, answering nil for objects that are no holder.
 */
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/parts/hk_part_helpers.h"

HK_Graphic_List *HK_Graphic_List_Holder_Interface::get_HK_graphic_list() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_graphic_list"), nullptr);
  return nullptr;
}
void HK_Graphic_List_Holder_Interface::set_HK_graphic_list(HK_Graphic_List *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_graphic_list:"), nullptr);
}

HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder) {
  auto *h = dynamic_cast<HK_Graphic_List_Holder_Interface *>(holder);
  return h ? h->get_HK_graphic_list() : nullptr;
}
