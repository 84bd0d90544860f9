/*
 * Marks an attributes record as type 3 and makes ready-to-use stroke styles from it.
 */
#include "engine/parts/hk_image_bounds_attributes.h"

HK_Image_Bounds_Attributes *HK_Image_Bounds_Attributes::KOF_init() {
  if (!HK_Graphic_Attributes::KOF_init()) return nullptr;
  attributes_type = 3;
  return this;
}

HK_Image_Bounds_Attributes *HK_new_stroke_style(KOT_Graphic_Draw *owner) {
  auto *style = new HK_Image_Bounds_Attributes;
  if (!style->KOF_init()) return nullptr;
  // These values are set after KOF_init so that its defaults cannot overwrite them; a null answer
  // means the init failed.
  style->attributes_type = 3;
  style->draw_part = owner;
  style->line_width = 1.0f;
  style->does_segmentation_stroke = 1;
  return style;
}

extern "C" void HK_image_bounds_attributes_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Image_Bounds_Attributes::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Image_Bounds_Attributes, HK_Graphic_Attributes, {}, {})
