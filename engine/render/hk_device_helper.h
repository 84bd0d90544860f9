// One saved graphics state of a drawing context: antialiasing, the number
// of clip groups open at the level below (one byte) and the three colours.
#pragma once

#include "engine/render/hk_color.h"

class HK_Device_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Device_Helper)

  uint8_t antialiasing = 1;
  uint8_t group_count = 0;
  KOT_Color_Record stroke_color = HK_opaque_black();
  KOT_Color_Record fill_color = HK_opaque_black();
  KOT_Color_Record text_color = HK_opaque_black();

  HK_Device_Helper *KOF_init() override;

  uint8_t get_HK_antialiasing() const { return antialiasing; }
  void set_HK_antialiasing(uint8_t flag) { antialiasing = flag; }
  uint8_t get_HK_group_count() const { return group_count; }
  void set_HK_group_count(uint8_t count) { group_count = count; }
  KOT_Color_Record get_HK_stroke_color() const { return stroke_color; }
  void set_HK_stroke_color(KOT_Color_Record record) { stroke_color = record; }
  KOT_Color_Record get_HK_fill_color() const { return fill_color; }
  void set_HK_fill_color(KOT_Color_Record record) { fill_color = record; }
  KOT_Color_Record get_HK_text_color() const { return text_color; }
  void set_HK_text_color(KOT_Color_Record record) { text_color = record; }
};

extern "C" void HK_device_helper_class_setup(int32_t phase);
