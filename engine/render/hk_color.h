// The colour operations the drawing contexts need on the toolkit's colour
// records and colour values: opaque black, reading and replacing the held
// record, the alpha by model, and the RGB form.
#pragma once

#include "toolkit/kit/kot_color_value.h"

// Opaque black RGB, no palette entry.
inline constexpr KOT_Color_Record HK_opaque_black() {
  return KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
}

inline KOT_Color_Value *HK_new_color() { return (new KOT_Color_Value)->KOF_init(); }
inline const KOT_Color_Record &HK_color_record(const KOT_Color_Value *c) { return c->color; }
inline void HK_set_color_record(KOT_Color_Value *c, const KOT_Color_Record &record) { c->color = record; }
inline bool HK_color_records_equal(const KOT_Color_Record *a, const KOT_Color_Record *b) {
  return KOT_color_records_are_equal(a, b) != 0;
}

// The alpha by model (component 4, 5 or 2); -1 for an unknown model.
inline float HK_color_record_alpha(const KOT_Color_Record *record) {
  switch (record->type) {
    case 0: case 3: case 10: case 13: return record->component_4;
    case 1: case 11: return record->component_5;
    case 2: case 12: return record->component_2;
    default: return -1;
  }
}

// The record converted to RGB (model 0).
inline KOT_Color_Record HK_color_record_to_rgb(KOT_Color_Record record) {
  KOT_convert_color_record(&record, KOT_COLOR_MODEL_RGB);
  return record;
}
