/*
 * Starts a state record with antialiasing on, no open clip groups and all three colours opaque
 * black.
 */
#include "engine/render/hk_device_helper.h"

#include "foundation/core/zq_method.h"

HK_Device_Helper *HK_Device_Helper::KOF_init() {
  ZQ_Root::KOF_init();
  antialiasing = 1;
  group_count = 0;
  stroke_color = fill_color = text_color = HK_opaque_black();
  return this;
}

extern "C" void HK_device_helper_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Device_Helper, ZQ_Root, {}, {})
