/*
 * Holds one colour record in an object and supplies the rules for comparing records, finding their
 * alpha and turning them into RGB. The record's type decides which components carry meaning, and
 * all three operations switch on it. A holder starts as opaque black, can be initialised from four
 * RGB components, and hands equality on to the record comparison.
 */
#include "engine/render/hk_color.h"

#include "foundation/core/zq_method.h"

#include <cmath>

HK_Color_Holder *HK_Color_Holder::KOF_init() {
  ZQ_Root::KOF_init();
  color = HK_opaque_black();
  return this;
}

HK_Color_Holder *HK_Color_Holder::KOT_init_with_red_green_blue_alpha(float red, float green, float blue,
                                                                   float alpha) {
  KOF_init();
  color = HK_Color_Record{0, red, green, blue, alpha, 0, 0, 0xFFFFFFFFu};
  return this;
}

bool HK_Color_Holder::KOT_is_equal_to_color(HK_Color_Holder *other) const {
  return other && HK_color_records_equal(&color, &other->color);
}

// Records of different type are unequal even where they would paint alike, since nothing is
// converted. Components the type does not use, and the palette index, have no say. The comparison
// is exact, so a NaN in a used component makes a record unequal to itself.
extern "C" bool HK_color_records_equal(const HK_Color_Record *a, const HK_Color_Record *b) {
  if (a->type != b->type) return false;
  if (a->component_1 != b->component_1 || a->component_2 != b->component_2) return false;
  switch (a->type) {
    case 2:
    case 12:
      return true;
    case 0:
    case 3:
    case 10:
    case 13:
      return a->component_3 == b->component_3 && a->component_4 == b->component_4;
    default:
      return a->component_3 == b->component_3 && a->component_4 == b->component_4 &&
             a->component_5 == b->component_5;
  }
}

extern "C" float HK_color_record_alpha(const HK_Color_Record *record) {
  switch (record->type) {
    case 0: case 3: case 10: case 13: return record->component_4;
    case 1: case 11: return record->component_5;
    case 2: case 12: return record->component_2;
    default: return -1;
  }
}

extern "C" HK_Color_Record HK_color_record_to_rgb(HK_Color_Record r) {
  HK_Color_Record out = r;
  out.type = 0;
  out.component_5 = 0;
  switch (r.type) {
    case 0:
    case 10:
      out.component_5 = r.component_5;
      break;
    case 1:
    case 11: {
      // The fourth component darkens the other three alike: component 1 at 0.2 with k at 0.5 gives
      // 0.8 * 0.5 = 0.4, and k at 1 gives black whatever the rest.
      float k = r.component_4;
      out.component_1 = (1 - r.component_1) * (1 - k);
      out.component_2 = (1 - r.component_2) * (1 - k);
      out.component_3 = (1 - r.component_3) * (1 - k);
      out.component_4 = r.component_5;
      break;
    }
    case 2:
    case 12:
      out.component_1 = out.component_2 = out.component_3 = r.component_1;
      out.component_4 = r.component_2;
      break;
    case 3:
    case 13: {
      double h = r.component_1, s = r.component_2, v = r.component_3;
      double red = v, green = v, blue = v;
      if (s != 0) {
        double sector = std::floor(h * 6);
        double f = h * 6 - sector;
        double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        // The double fmod wraps any finite hue into sectors 0 to 5, also a negative one: h = -0.25
        // gives sector -2, which becomes 4, with f = 0.5. At h = 0.25, s = v = 1 the sector is 1
        // and the result is (0.5, 1, 0).
        switch (static_cast<int>(std::fmod(std::fmod(sector, 6) + 6, 6))) {
          case 0: red = v; green = t; blue = p; break;
          case 1: red = q; green = v; blue = p; break;
          case 2: red = p; green = v; blue = t; break;
          case 3: red = p; green = q; blue = v; break;
          case 4: red = t; green = p; blue = v; break;
          default: red = v; green = p; blue = q; break;
        }
      }
      out.component_1 = static_cast<float>(red);
      out.component_2 = static_cast<float>(green);
      out.component_3 = static_cast<float>(blue);
      out.component_4 = r.component_4;
      break;
    }
    default:
      // An unknown type turns into opaque black but keeps its palette reference.
      out = HK_opaque_black();
      out.index_type = r.index_type;
      out.index = r.index;
      break;
  }
  return out;
}

namespace {
const ZQ_Method_Entry k_methods[] = {
    ZQ_METHOD("KOF_init", &HK_Color_Holder::KOF_init),
    ZQ_METHOD("KOT_init_with_red:green:blue:alpha:", &HK_Color_Holder::KOT_init_with_red_green_blue_alpha),
    ZQ_METHOD("get_KOT_color_record", &HK_Color_Holder::get_KOT_color_record),
    ZQ_METHOD("set_KOT_color_record:", &HK_Color_Holder::set_KOT_color_record),
    ZQ_METHOD("KOT_is_equal_to_color:", &HK_Color_Holder::KOT_is_equal_to_color),
};
}  // namespace

ZQ_DEFINE_CLASS(HK_Color_Holder, ZQ_Root, k_methods, {})
