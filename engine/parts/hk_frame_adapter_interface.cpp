/*
 * Makes frame adapters of a replaceable class; base operations that a subclass leaves alone only
 * report themselves.
 */
#include "engine/parts/hk_frame_adapter_interface.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

// Null until HK_set_frame_adapter_class stores a class; atomic, so setting and making may happen
// on different threads.
std::atomic<ZQ_Class *> frame_adapter_class{nullptr};

}  // namespace

void HK_Frame_Adapter_Interface::HK_bind_to_graphic(KOT_Graphic_Master *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_bind_to_graphic:"), this);
}
void HK_Frame_Adapter_Interface::HK_adapter_set_frame(KOT_Rectangle) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_adapter_set_frame:"), this);
}

HK_Frame_Adapter_Interface *HK_new_frame_adapter() {
  HK_Frame_Adapter_Interface *adapter =
      hk_parts::new_of_class_or<HK_Frame_Adapter_Interface>(frame_adapter_class.load(), HK_FRAME_ADAPTER_CLASS);
  adapter->KOF_init();
  return adapter;
}

// Affects only adapters made afterwards.
void HK_set_frame_adapter_class(ZQ_Class *cls) { frame_adapter_class.store(cls); }

ZQ_DEFINE_CLASS(HK_Frame_Adapter_Interface, ZQ_Root, {}, {})
