/*
 * Gives the log settings interface default methods that do no work but report that the part should
 * have overridden them; HK_Log_Ticks_Holder overrides all four.
 */
#include "engine/axes/hk_log_ticks.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_runtime.h"

namespace {

// A part that takes the settings on provides each of them.
void log_ticks_need_to_overload(const char *selector) {
  hk_parts::need_to_overload(KOF_selector_from_name(selector), nullptr, "Every log part provides it.");
}

}  // namespace

HK_Log_Axis_Scale HK_Log_Ticks_Interface::get_HK_log_parameters() {
  log_ticks_need_to_overload("get_HK_log_parameters");
  // Matters only if the report returns; HK_log_scale_drawable would reject a base of 0.
  return HK_Log_Axis_Scale{0, 0, 0, 0, 0};
}
void HK_Log_Ticks_Interface::set_HK_log_parameters(HK_Log_Axis_Scale) {
  log_ticks_need_to_overload("set_HK_log_parameters:");
}
uint32_t HK_Log_Ticks_Interface::get_HK_log_tick_mode() {
  log_ticks_need_to_overload("get_HK_log_tick_mode");
  return 0;
}
void HK_Log_Ticks_Interface::set_HK_log_tick_mode(uint32_t) { log_ticks_need_to_overload("set_HK_log_tick_mode:"); }
