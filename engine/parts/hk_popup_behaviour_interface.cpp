/*
 * Makes the pop-up that shows a graphic's context menu and gives its operations fallback bodies.
 * Until a subclass overrides them, the two showing operations only send a report, the menu counts
 * as closed and dismissing does nothing.
 */
#include "engine/parts/hk_popup_behaviour_interface.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

std::atomic<ZQ_Class *> popup_behaviour_class{nullptr};

}  // namespace

HK_Popup_Behaviour_Interface *HK_Popup_Behaviour_Interface::HK_init_with_graphic(ZQ_Root *) {
  KOF_init();
  return this;
}
void HK_Popup_Behaviour_Interface::HK_set_context_menu(HK_Context_Menu *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_set_context_menu:"), this);
}
void HK_Popup_Behaviour_Interface::HK_open_context_menu_view_at(ZQ_Root *, ZQ_Root *, KOT_Point) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_open_context_menu:view:at:"), this);
}
uint8_t HK_Popup_Behaviour_Interface::get_HK_menu_is_open() { return 0; }
void HK_Popup_Behaviour_Interface::HK_dismiss_context_menu() {}

HK_Popup_Behaviour_Interface *HK_new_popup_behaviour(ZQ_Root *graphic) {
  // The stored class is read afresh on each call, so setting another one affects only pop-ups made
  // afterwards.
  return hk_parts::new_of_class_or<HK_Popup_Behaviour_Interface>(popup_behaviour_class.load(), HK_POPUP_BEHAVIOUR_CLASS)
      ->HK_init_with_graphic(graphic);
}

void HK_set_popup_behaviour_class(ZQ_Class *cls) { popup_behaviour_class.store(cls); }

ZQ_DEFINE_CLASS(HK_Popup_Behaviour_Interface, ZQ_Root, {}, {})
