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

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("KOF_init", &HK_Device_Helper::KOF_init),
    ZQ_METHOD("get_HK_antialiasing", &HK_Device_Helper::get_HK_antialiasing),
    ZQ_METHOD("set_HK_antialiasing:", &HK_Device_Helper::set_HK_antialiasing),
    ZQ_METHOD("get_HK_group_count", &HK_Device_Helper::get_HK_group_count),
    ZQ_METHOD("set_HK_group_count:", &HK_Device_Helper::set_HK_group_count),
    ZQ_METHOD("get_HK_stroke_color", &HK_Device_Helper::get_HK_stroke_color),
    ZQ_METHOD("set_HK_stroke_color:", &HK_Device_Helper::set_HK_stroke_color),
    ZQ_METHOD("get_HK_fill_color", &HK_Device_Helper::get_HK_fill_color),
    ZQ_METHOD("set_HK_fill_color:", &HK_Device_Helper::set_HK_fill_color),
    ZQ_METHOD("get_HK_text_color", &HK_Device_Helper::get_HK_text_color),
    ZQ_METHOD("set_HK_text_color:", &HK_Device_Helper::set_HK_text_color),
};
}  // namespace

ZQ_DEFINE_CLASS(HK_Device_Helper, ZQ_Root, k_methods, {})
