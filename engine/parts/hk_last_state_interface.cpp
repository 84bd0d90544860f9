/*
 * Gives the base snapshot class, whose operations report need-to-overload and answer 0, and the
 * factory that picks the class to build. The two list getters are the exception: they answer nil
 * without a report.
 */
#include "engine/parts/hk_last_state_interface.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

// Nil means no override, and the factory then looks the class up by name.
std::atomic<ZQ_Class *> last_state_class{nullptr};

}  // namespace

// Answers nil when KOF_init fails, so HK_new_last_state can answer nil too.
HK_Last_State_Interface *HK_Last_State_Interface::HK_init_with_layer(ZQ_Root *) {
  return KOF_init() ? this : nullptr;
}
void HK_Last_State_Interface::HK_reset_snapshot() { hk_parts::interface_need_to_overload(ZQ_SEL("HK_reset_snapshot"), this); }
void HK_Last_State_Interface::HK_register_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_register_graphic:"), this);
}
uint8_t HK_Last_State_Interface::get_HK_is_valid() {
  hk_parts::interface_need_to_overload(ZQ_SEL("get_HK_is_valid"), this);
  return 0;
}
void HK_Last_State_Interface::HK_capture_current_state() {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_capture_current_state"), this);
}
uint8_t HK_Last_State_Interface::HK_apply_with_mode(uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_apply_with_mode:"), this);
  return 0;
}

KOF_Unsigned_Array *HK_Last_State_Interface::get_HK_graphic_indices() const { return nullptr; }
KOF_Unsigned_Array *HK_Last_State_Interface::get_HK_history_steps() const { return nullptr; }

HK_Last_State_Interface *HK_new_last_state(ZQ_Root *layer) {
  // A class that is missing, or whose object is not of this kind, gives a plain
  // HK_Last_State_Interface here.
  return hk_parts::new_of_class_or<HK_Last_State_Interface>(last_state_class.load(), HK_LAST_STATE_CLASS)
      ->HK_init_with_layer(layer);
}

void HK_set_last_state_class(ZQ_Class *cls) { last_state_class.store(cls); }

ZQ_DEFINE_CLASS(HK_Last_State_Interface, ZQ_Root, {}, {})
