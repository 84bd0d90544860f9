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

// A colour record given as doubles, as callers that compute colours hand
// it over: type, components 1 to 5, index type and index. One record, so
// that the operation taking it can be sent by name.
struct HK_Color_Components {
  uint32_t type;
  double component_1, component_2, component_3, component_4, component_5;
  uint32_t index_type;
  uint32_t index;
};

// The record of components given as doubles: narrowed to floats, index
// type 0, the given index.
inline KOT_Color_Record HK_color_record_of_components(const HK_Color_Components &c) {
  return KOT_Color_Record{static_cast<int32_t>(c.type),
                          static_cast<float>(c.component_1),
                          static_cast<float>(c.component_2),
                          static_cast<float>(c.component_3),
                          static_cast<float>(c.component_4),
                          static_cast<float>(c.component_5),
                          0,
                          static_cast<int32_t>(c.index)};
}
