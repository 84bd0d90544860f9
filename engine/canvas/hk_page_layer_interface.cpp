/*
 * Gives the operations of the page layer interface bodies that report the missing overload by
 * selector name. Should the report return, the caller gets 0 or nil, or nothing from a void
 * operation. No state is kept or changed here, so an override loses nothing by not calling these
 * bodies.
 */
#include "engine/canvas/hk_page_layer_interface.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_runtime.h"

namespace {

// The page layer that takes the interface on provides each operation.
void page_layer_need_to_overload(const char *selector) {
  // The name is turned into a selector as it stands, so its colons count: two arguments give
  // HK_track_press:edit:.
  hk_parts::need_to_overload(KOF_selector_from_name(selector), nullptr, "The engine's page layer provides it.");
}

}  // namespace

void HK_Page_Layer_Interface::set_HK_root_layer(KOT_Graphic_Master *) { page_layer_need_to_overload("set_HK_root_layer:"); }
uint8_t HK_Page_Layer_Interface::HK_track_press_edit(KOT_Event_Record *, ZQ_Root *) {
  page_layer_need_to_overload("HK_track_press:edit:");
  return 0;
}
void HK_Page_Layer_Interface::HK_track_press_drag(KOT_Event_Record *) {
  page_layer_need_to_overload("HK_track_press_drag:");
}
uint8_t HK_Page_Layer_Interface::HK_remove_scroll_indicators() {
  page_layer_need_to_overload("HK_remove_scroll_indicators");
  return 0;
}
KOT_Graphic_Master *HK_Page_Layer_Interface::get_HK_emphasis_owner() {
  page_layer_need_to_overload("get_HK_emphasis_owner");
  return nullptr;
}
void HK_Page_Layer_Interface::set_HK_emphasis_owner(KOT_Graphic_Master *) {
  page_layer_need_to_overload("set_HK_emphasis_owner:");
}
