/*
 * Holds the reporting base operations and two free functions that find the display interface on a
 * page layer at run time, so callers need not know which page class they have.
 */
#include "engine/parts/hk_page_display_interface.h"

#include "engine/parts/hk_part_helpers.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"

KOT_Rectangle HK_Page_Display_Interface::get_HK_pending_display_rect() const {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_pending_display_rect"), nullptr);
  return KOT_Rectangle{};
}
void HK_Page_Display_Interface::set_HK_pending_display_rect(KOT_Rectangle) {
  hk_parts::interface_need_to_overload(ZQ_SEL("set_HK_pending_display_rect:"), nullptr);
}
void HK_Page_Display_Interface::HK_display_rect(KOT_Rectangle) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_display_rect:"), nullptr);
}
void HK_Page_Display_Interface::HK_display_graphic_frame(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_display_graphic_frame:"), nullptr);
}

void HK_page_set_pending_display_rect(KOT_Page_Layer *page, KOT_Rectangle rectangle) {
  // A nil page is fine, since dynamic_cast of nil gives nil. A page without the interface ignores
  // the rectangle and counts nothing.
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page)) display->set_HK_pending_display_rect(rectangle);
}

void HK_page_display_graphic_frame(KOT_Page_Layer *page, KOT_Graphic_Master *graphic) {
  // The page must be checked here because the else branch calls through it.
  if (!page || !graphic) return;
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page)) {
    display->HK_display_graphic_frame(graphic);
  } else {
    page->KOT_count_display_request();
  }
}
