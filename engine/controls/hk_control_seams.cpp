/*
 * Supplies the fallback bodies for two interfaces whose real work belongs to the classes that take
 * them on. A call that reaches one of these bodies goes through one helper, which reports the
 * selector on the shared console, and then control returns to the caller. Nothing is stored and no
 * argument is read, so a missing override shows up as a console report plus an empty answer.
 */
#include "engine/controls/hk_control_seams.h"

#include "foundation/core/kof_console.h"
#include "toolkit/kit/kot_color_value.h"
#include "foundation/core/zq_runtime.h"

namespace {

// The object is null in the calls below because neither interface derives from ZQ_Root, so the
// selector text alone identifies the operation.
void control_seams_need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Provided by the class that takes the interface on."));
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


void HK_Point_Map_Interface::HK_reset_map_with_capacity(uint32_t) {
  control_seams_need_to_overload("HK_reset_map_with_capacity:", nullptr);
}
void HK_Point_Map_Interface::HK_set_map_columns_rows_frame(uint32_t, uint32_t, KOT_Rectangle) {
  control_seams_need_to_overload("HK_set_map_columns:rows:frame:", nullptr);
}
void HK_Point_Map_Interface::HK_append_map_color_value(KOT_Color_Record, double) {
  control_seams_need_to_overload("HK_append_map_color:value:", nullptr);
}
uint32_t HK_Point_Map_Interface::get_HK_map_color_count() {
  control_seams_need_to_overload("get_HK_map_color_count", nullptr);
  // Zero matches an empty map, so a loop over the count does nothing.
  return 0;
}
