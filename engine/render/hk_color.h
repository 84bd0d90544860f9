// The colour objects the drawing contexts hold, reached only through this
// header: the record, the object that holds one, and the few operations the
// contexts need (make, read, replace, compare, alpha, to RGB). Everything
// else in the engine names colours through these, so the holder can be
// replaced by the toolkit's colour value in one place.
#pragma once

#include "foundation/core/zq_root.h"

// A colour record: type 0/10 RGB, 1/11 CMYK, 2/12 gray, 3/13
// hue-saturation-brightness; index -1 (all bits) refers to no palette entry.
struct HK_Color_Record {
  uint32_t type;
  float component_1, component_2, component_3, component_4, component_5;
  uint32_t index_type;
  uint32_t index;
};

// Opaque black RGB, index type 0, index -1.
inline constexpr HK_Color_Record HK_opaque_black() {
  return HK_Color_Record{0, 0, 0, 0, 1, 0, 0, 0xFFFFFFFFu};
}

// A colour object holding one record (made opaque black).
class HK_Color_Holder : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Color_Holder)
  HK_Color_Record color = HK_opaque_black();

  HK_Color_Holder *KOF_init() override;
  HK_Color_Holder *KOT_init_with_red_green_blue_alpha(float red, float green, float blue, float alpha);
  HK_Color_Record get_KOT_color_record() const { return color; }
  void set_KOT_color_record(HK_Color_Record record) { color = record; }
  bool KOT_is_equal_to_color(HK_Color_Holder *other) const;
};

// The colour class every engine field holds.
using HK_Color = HK_Color_Holder;

inline HK_Color *HK_new_color() { return (new HK_Color)->KOF_init(); }
inline const HK_Color_Record &HK_color_record(const HK_Color *c) { return c->color; }
inline void HK_set_color_record(HK_Color *c, const HK_Color_Record &record) { c->color = record; }

extern "C" {
// Same type and equal components (1-4 for RGB and HSB types, 1-2 for gray,
// 1-5 for the others).
bool HK_color_records_equal(const HK_Color_Record *a, const HK_Color_Record *b);
// The alpha by type (component 4, 5 or 2); -1 for an unknown type.
float HK_color_record_alpha(const HK_Color_Record *record);
// The record converted to RGB (type 0) with the same alpha and index; an
// unknown type becomes opaque black.
HK_Color_Record HK_color_record_to_rgb(HK_Color_Record record);
}
