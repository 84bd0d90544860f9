// The type-3 attributes record of image graphics, which is also the stroke
// style record of axis ticks and grid lines: a stroke colour, a line width
// with its unit (the stroke mode) and the segment-wise stroking flag, over
// the plain attributes record it extends.
#pragma once

#include "engine/parts/hk_graphic_attributes.h"

class HK_Image_Bounds_Attributes : public HK_Graphic_Attributes {
  ZQ_DECLARE_CLASS(HK_Image_Bounds_Attributes)

  HK_Image_Bounds_Attributes *KOF_init() override;
};

// A new stroke style owned by the draw part (the caller owns it): line width
// 1, segment-wise stroking on.
HK_Image_Bounds_Attributes *HK_new_stroke_style(KOT_Graphic_Draw *owner);

extern "C" void HK_image_bounds_attributes_class_setup(int32_t phase);
