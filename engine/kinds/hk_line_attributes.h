// The stroke-only attributes record (kind 3): what axes and grids stroke
// their major and minor lines with. It is applied to a drawing context like
// the other records (line, stroke, outset, visibility) but carries no fill,
// clip, gradient or depth settings of its own, and archives only its line
// settings under the plain record's key names.
#pragma once

#include "engine/parts/hk_graphic_attributes.h"

inline constexpr uint32_t HK_LINE_ATTRIBUTES_KIND = 3;

class HK_Line_Attributes : public HK_Graphic_Attributes {
  ZQ_DECLARE_CLASS(HK_Line_Attributes)

  // Kind 3, stroke mode 2, width 1, miter limit 0, antialiasing on,
  // segment-wise stroking off, an empty dash.
  HK_Line_Attributes *KOF_init() override;
  HK_Line_Attributes *HK_init_with_owner(KOT_Graphic_Draw *draw);

  // Ten keys; the fifth, miter_limit, is neither written nor read.
  static KOF_String_List *get_KOF_key_table();
  // No archived base: the nested coder is prepared without owner.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The coder's owner becomes the owner draw part.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_attributes_kind() const { return attributes_type; }
  void set_HK_attributes_kind(uint32_t value) { attributes_type = value; }
  uint8_t get_HK_antialiasing() const { return is_stroke_antialiased; }
  void set_HK_antialiasing(uint8_t value) { is_stroke_antialiased = value; }
  uint8_t get_HK_segmentwise_stroking() const { return does_segmentation_stroke; }
  void set_HK_segmentwise_stroking(uint8_t value) { does_segmentation_stroke = value; }
  // The setters replace (and release) the owned values.
  void set_HK_stroke_color(KOT_Color_Value *value);
  void set_HK_line_dash(KOF_Float_Array *value);
};

extern "C" void HK_line_attributes_class_setup(int32_t mode);
