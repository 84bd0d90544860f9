#include "engine/controls/hk_control_seams.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"

namespace {

void control_seams_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by a later class."));
}

}  // namespace

KOT_Graphic_Master *HK_Public_Graphic_Interface::get_KOT_graphic_master() {
  control_seams_need_to_overload("get_KOT_graphic_master", nullptr);
  return nullptr;
}
ZQ_Root *HK_Public_Graphic_Interface::get_HK_control_behavior() {
  control_seams_need_to_overload("get_HK_control_behavior", nullptr);
  return nullptr;
}
void HK_Public_Graphic_Interface::set_HK_control_behavior(ZQ_Root *) {
  control_seams_need_to_overload("set_HK_control_behavior:", nullptr);
}
void HK_Public_Graphic_Interface::resetHitParameters() { control_seams_need_to_overload("resetHitParameters", nullptr); }
void HK_Public_Graphic_Interface::retrieveHitParameters() {
  control_seams_need_to_overload("retrieveHitParameters", nullptr);
}

void HK_Listing_Interface::HK_listing_click(KOT_Event_Record *) {
  control_seams_need_to_overload("HK_listing_click:", nullptr);
}
void HK_Listing_Interface::HK_listing_description_into(KOF_Widestring *) {
  control_seams_need_to_overload("HK_listing_description_into:", nullptr);
}
void HK_Listing_Interface::HK_listing_title_into(KOF_Widestring *) {
  control_seams_need_to_overload("HK_listing_title_into:", nullptr);
}
