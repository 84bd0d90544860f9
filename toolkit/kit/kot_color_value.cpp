/*
 * Converts, compares, packs and archives colour records, and wraps one record in KOT_Color_Value.
 * Model codes are first folded into families, so paired codes share the same arithmetic. The C
 * functions work in place on a caller's record, and the object's setters and getters apply them or
 * the same formulas to its own record. Conversions between families go through RGB, with one
 * direct path from CMYK to gray. The key table is the only state shared between objects;
 * class_setup must have built it before a key is used for archiving.
 */
#include "toolkit/kit/kot_color_value.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "toolkit/coding/kot_once.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// FAMILY_NONE covers codes without a known component layout, such as -1. Code that needs a layout
// leaves such a colour alone or answers a fixed value.
enum Family { FAMILY_RGB, FAMILY_CMYK, FAMILY_GRAY, FAMILY_HSB, FAMILY_NONE };

// The 64-bit parameter accepts both the record's signed type and an unsigned target without
// wrapping: -1 stays -1 and 0xFFFFFFFF stays 4294967295, and both end in FAMILY_NONE.
Family family_of(int64_t type) {
  switch (type) {
    case 0: case 10: return FAMILY_RGB;
    case 1: case 11: return FAMILY_CMYK;
    case 2: case 12: return FAMILY_GRAY;
    case 3: case 13: return FAMILY_HSB;
    default: return FAMILY_NONE;
  }
}

// Called after an edit, because the colour may no longer match the palette entry it came from. The
// position becomes -1 since 0 is a real entry.
void drop_palette(KOT_Color_Record *r) {
  r->index_type = KOT_COLOR_PALETTE_NONE;
  r->index = -1;
}

// One channel as a byte: clamped to 0..1, then 255·x rounded half up.
uint32_t channel_byte(float x) {
  // Written as a negated test so that NaN, which fails every comparison, lands here too. With x <=
  // 0 it would reach the cast below, where converting NaN to an integer is undefined.
  if (!(x > 0.0f)) return 0;
  if (x >= 1.0f) return 255;
  // For 0.5 this gives 127.5 + 0.5 = 128. Since x is below 1 here, the result cannot exceed 255.
  return static_cast<uint32_t>(std::floor(255.0 * x + 0.5));
}

// Opaque red (1, 0, 0, 1) packs to 0xFF0000FF. The bytes are unsigned 32-bit values, so shifting
// alpha by 24 cannot overflow a signed int.
uint32_t pack(const KOT_Color_Record &r) {
  return channel_byte(r.component_1) | channel_byte(r.component_2) << 8 |
         channel_byte(r.component_3) << 16 | channel_byte(r.component_4) << 24;
}

void print_line(const char *text) {
  KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
      KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}

// The order is a contract with key_at: 0 is the type, 1 to 5 the components, 6 and 7 the palette
// reference. Each number is the key's length in characters and must change with its text. Renaming
// a key cuts off values archived under the old one.
const KOF_C_String k_key_records[8] = {{"color_type", 10},       {"color_component_1", 17},
                                       {"color_component_2", 17}, {"color_component_3", 17},
                                       {"color_component_4", 17}, {"color_component_5", 17},
                                       {"color_index_type", 16},  {"color_index", 11}};
KOF_String_List *key_table;
KOT_Once class_once("KOT_Color_Value");

void class_setup() {
  KOT_run_once(class_once, [] { key_table = KOF_string_list_from_records(k_key_records, 8); });
}

// Checks neither the table nor the index, so call class_setup first and keep i within 0 to 7.
KOF_String *key_at(uint32_t i) { return key_table->elements[i]; }

}  // namespace

extern "C" {

// Assigns the whole record, so no fifth component or palette reference from its earlier content
// survives.
void KOT_set_rgb_color_record(KOT_Color_Record *r, float red, float green, float blue, float alpha) {
  if (!r) return;
  *r = KOT_Color_Record{KOT_COLOR_MODEL_RGB, red, green, blue, alpha, 0, KOT_COLOR_PALETTE_NONE, -1};
}

// A null on either side gives 0, even when both are null. Codes are compared as they stand, so
// type 0 and type 10 differ although both are RGB.
uint8_t KOT_color_records_are_equal(const KOT_Color_Record *a, const KOT_Color_Record *b) {
  if (!a || !b || a->type != b->type) return 0;
  // Reads the five components as an array, which relies on them staying adjacent and in order in
  // the record.
  const float *x = &a->component_1, *y = &b->component_1;
  int count = 5;
  switch (a->type) {
    case 0: case 3: case 10: case 13: count = 4; break;
    case 2: case 12: count = 2; break;
    default: break;
  }
  // The comparison is exact, with no tolerance. A NaN in a compared component makes a record
  // unequal even to itself.
  for (int i = 0; i < count; ++i)
    if (!(x[i] == y[i])) return 0;
  return 1;
}

uint8_t KOT_color_record_is_gray(KOT_Color_Record r) {
  switch (family_of(r.type)) {
    case FAMILY_RGB: return r.component_1 == r.component_2 && r.component_2 == r.component_3;
    case FAMILY_GRAY: return 1;
    case FAMILY_HSB: return r.component_2 == 0.0f;
    case FAMILY_CMYK: return r.component_1 == r.component_2 && r.component_2 == r.component_3;
    default: return 0;
  }
}

// The smallest of the three inks becomes black and is taken out of each. Gray (0.25, 0.25, 0.25)
// with alpha 1 gives k = 0.75 and so (0, 0, 0, 0.75) with alpha 1 in the fifth component.
void KOT_rgb_to_cmyk(KOT_Color_Record *r) {
  if (!r) return;
  // All inputs are copied before the first write, because the fourth component changes from alpha
  // to black.
  const float red = r->component_1, green = r->component_2, blue = r->component_3;
  const float alpha = r->component_4;
  const float k = std::min({1.0f - red, 1.0f - green, 1.0f - blue});
  float cyan = 1.0f - red, magenta = 1.0f - green, yellow = 1.0f - blue;
  // When a channel is 1, k is 0 and there is nothing to take out. A channel above 1 makes k
  // negative, and subtracting it would add ink.
  if (k > 0.0f) {
    cyan = std::max(cyan - k, 0.0f);
    magenta = std::max(magenta - k, 0.0f);
    yellow = std::max(yellow - k, 0.0f);
  }
  r->component_1 = cyan;
  r->component_2 = magenta;
  r->component_3 = yellow;
  r->component_4 = k;
  r->component_5 = alpha;
}

// Black is read into k before alpha moves into its place. For example (0, 0.5, 1, 0.2) with alpha
// 1 gives k = 0.8 and RGB (0.8, 0.4, 0) with alpha 1.
void KOT_cmyk_to_rgb(KOT_Color_Record *r) {
  if (!r) return;
  const float k = 1.0f - r->component_4;
  r->component_1 = (1.0f - r->component_1) * k;
  r->component_2 = (1.0f - r->component_2) * k;
  r->component_3 = (1.0f - r->component_3) * k;
  r->component_4 = r->component_5;
  r->component_5 = 0;
}

// Takes the plain mean, not a brightness-weighted one, so pure green becomes 1/3. The sum must
// come first, as alpha then overwrites the green component.
void KOT_rgb_to_gray(KOT_Color_Record *r) {
  if (!r) return;
  r->component_1 = (r->component_1 + r->component_2 + r->component_3) / 3.0f;
  r->component_2 = r->component_4;
  r->component_3 = r->component_4 = r->component_5 = 0;
}

// Does cmyk_to_rgb and rgb_to_gray in one step: (0, 0.5, 1, 0.2) gives (0.8 + 0.4 + 0) / 3 = 0.4.
void KOT_cmyk_to_gray(KOT_Color_Record *r) {
  if (!r) return;
  const float k = 1.0f - r->component_4;
  r->component_1 = ((1.0f - r->component_1) * k + (1.0f - r->component_2) * k +
                    (1.0f - r->component_3) * k) / 3.0f;
  r->component_2 = r->component_5;
  r->component_3 = r->component_4 = r->component_5 = 0;
}

void KOT_gray_to_rgb(KOT_Color_Record *r) {
  if (!r) return;
  const float level = r->component_1;
  // Alpha has to leave the second component before the level is spread over the first three.
  r->component_4 = r->component_2;
  r->component_1 = r->component_2 = r->component_3 = level;
  r->component_5 = 0;
}

void KOT_gray_to_cmyk(KOT_Color_Record *r) {
  KOT_gray_to_rgb(r);
  KOT_rgb_to_cmyk(r);
}

// Hue is counted in sixths of a turn from the largest channel, then divided by 6. (1, 0, 0.5)
// gives h = -0.5, so -0.083, which wraps to 0.917. Black and grays keep hue and saturation 0,
// which also avoids dividing by zero. Alpha is not touched.
void KOT_rgb_to_hsb(KOT_Color_Record *r) {
  if (!r) return;
  const float red = r->component_1, green = r->component_2, blue = r->component_3;
  const float max = std::max({red, green, blue});
  float hue = 0, saturation = 0;
  if (max != 0.0f) {
    const float min = std::min({red, green, blue});
    if (max != min) {
      const float delta = max - min;
      float h;
      if (red == max) h = (green - blue) / delta;
      else if (green == max) h = (blue - red) / delta + 2.0f;
      else h = (red - green) / delta + 4.0f;
      saturation = delta / max;
      hue = h / 6.0f;
      if (hue < 0.0f) hue += 1.0f;
    }
  }
  r->component_1 = hue;
  r->component_2 = saturation;
  r->component_3 = max;
}

void KOT_hsb_to_rgb(KOT_Color_Record *r) {
  if (!r) return;
  const float h = r->component_1, s = r->component_2, v = r->component_3;
  float red = v, green = v, blue = v;
  // Without saturation the hue has no effect, and all three channels stay at the brightness.
  if (s != 0.0f) {
    const float f = 6.0f * h;
    const float floor_f = std::floor(f);
    // A hue far outside a turn (or not a number) takes the last case.
    const int i = std::isfinite(floor_f) && std::fabs(floor_f) < 8.0f ? static_cast<int>(floor_f) : 5;
    const float frac = f - floor_f;
    // p is the lowest channel, q falls and t rises across the sixth. Hue 0.5 with s = v = 1 gives
    // f = 3 and frac = 0, so p = 0, q = 1 and case 3 yields (0, 1, 1).
    const float p = v * (1.0f - s), q = v * (1.0f - s * frac), t = v * (1.0f - s * (1.0f - frac));
    switch (i) {
      case 0: red = v; green = t; blue = p; break;
      case 1: red = q; green = v; blue = p; break;
      case 2: red = p; green = v; blue = t; break;
      case 3: red = p; green = q; blue = v; break;
      case 4: red = t; green = p; blue = v; break;
      default: red = v; green = p; blue = q; break;
    }
  }
  r->component_1 = red;
  r->component_2 = green;
  r->component_3 = blue;
}

void KOT_convert_color_record(KOT_Color_Record *r, uint32_t target_type) {
  if (!r) return;
  const Family from = family_of(r->type), to = family_of(target_type);
  if (from != FAMILY_NONE && to != FAMILY_NONE && from != to) {
    // Every way goes through RGB.
    if (from == FAMILY_CMYK && to == FAMILY_GRAY) {
      KOT_cmyk_to_gray(r);
    } else {
      // The first chain brings the source to RGB and the second leaves RGB for the target. An RGB
      // source skips the first and an RGB target the second.
      if (from == FAMILY_CMYK) KOT_cmyk_to_rgb(r);
      else if (from == FAMILY_GRAY) KOT_gray_to_rgb(r);
      else if (from == FAMILY_HSB) KOT_hsb_to_rgb(r);
      if (to == FAMILY_CMYK) KOT_rgb_to_cmyk(r);
      else if (to == FAMILY_GRAY) KOT_rgb_to_gray(r);
      else if (to == FAMILY_HSB) KOT_rgb_to_hsb(r);
    }
  }
  // Runs also when only the code differs, as from 0 to 10, where the components stay as they are.
  // A record already of the target type keeps its palette reference.
  if (static_cast<int64_t>(target_type) != r->type) {
    r->type = static_cast<int32_t>(target_type);
    drop_palette(r);
  }
}

// The 0 for null or another model is also the packed form of fully transparent black, so the
// result alone does not tell them apart.
uint32_t KOT_color_record_pack_rgba(const KOT_Color_Record *r) {
  return r && (r->type == KOT_COLOR_MODEL_RGB || r->type == KOT_COLOR_MODEL_CALIBRATED_RGB) ? pack(*r) : 0;
}

void KOT_color_value_class_setup(int32_t mode) {
  if (mode == 1) class_setup();
}

}  // extern "C"

ZQ_DEFINE_CLASS(KOT_Color_Value, ZQ_Root, {}, {})

KOF_String_List *KOT_Color_Value::get_KOF_key_table() {
  class_setup();
  return key_table;
}

// Resets to opaque black, so the other initialisers call it first and then overwrite the colour.
KOT_Color_Value *KOT_Color_Value::KOF_init() {
  ZQ_Root::KOF_init();
  class_setup();
  color = KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  return this;
}

// Stores the record as given, palette reference included, without checking its type or ranges.
KOT_Color_Value *KOT_Color_Value::KOT_init_with_color_record(KOT_Color_Record record) {
  KOF_init();
  color = record;
  return this;
}

KOT_Color_Value *KOT_Color_Value::KOT_init_with_red_green_blue_alpha(float red, float green,
                                                                     float blue, float alpha) {
  KOF_init();
  KOT_set_rgb_color_record(&color, red, green, blue, alpha);
  return this;
}

KOT_Color_Value *KOT_Color_Value::KOT_init_with_RGB(uint32_t rgba) {
  KOF_init();
  set_KOT_RGB(rgba);
  return this;
}

// Byte 128 becomes 128 / 255, about 0.502, and packs back to 128.
void KOT_Color_Value::set_KOT_RGB(uint32_t rgba) {
  KOT_set_rgb_color_record(&color, (rgba & 0xFF) / 255.0f, (rgba >> 8 & 0xFF) / 255.0f,
                           (rgba >> 16 & 0xFF) / 255.0f, (rgba >> 24 & 0xFF) / 255.0f);
}

// Stricter than KOT_update_RGB: a calibrated RGB colour, code 10, is refused here but packed
// there.
uint32_t KOT_Color_Value::KOT_RGB() {
  if (color.type != KOT_COLOR_MODEL_RGB) {
    print_line("Cannot convert color space (KOT_RGB)\n");
    return 0;
  }
  return pack(color);
}

void KOT_Color_Value::KOT_update_RGB(uint32_t *location) {
  if (!location) return;
  if (color.type != KOT_COLOR_MODEL_RGB && color.type != KOT_COLOR_MODEL_CALIBRATED_RGB) {
    print_line("Cannot convert color space (KOT_update_RGB:)\n");
    *location = 0;
    return;
  }
  *location = pack(color);
}

// Alpha becomes 1 whatever it was before.
void KOT_Color_Value::set_KOT_gray(float level) {
  color = KOT_Color_Record{KOT_COLOR_MODEL_GRAY, level, 1, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
}

// An RGB colour (1, 0.5, 0) shaded by 0.5 becomes (0.5, 0.25, 0) with its alpha kept. Results are
// not clamped, so a factor above 1 can push a channel past 1.
void KOT_Color_Value::KOT_shade_by(float factor) {
  color.component_1 *= factor;
  color.component_2 *= factor;
  color.component_3 *= factor;
  color.component_5 *= factor;
  drop_palette(&color);
}

// Copies the palette reference along with the components; a null source leaves this colour
// unchanged.
void KOT_Color_Value::KOT_copy_from_color(KOT_Color_Value *other) {
  if (other) color = other->color;
}

uint8_t KOT_Color_Value::KOT_is_equal_to_color(KOT_Color_Value *other) {
  if (!other) return 0;
  // Unlike the record test, an HSB colour compares its fifth component too:
  // only RGB and gray colours leave the unused components out.
  if (family_of(color.type) == FAMILY_HSB && color.type == other->color.type &&
      !(color.component_5 == other->color.component_5))
    return 0;
  return KOT_color_records_are_equal(&color, &other->color);
}

namespace {
// Channels 0 to 3 are red, green, blue and alpha. CMYK uses the formula of KOT_cmyk_to_rgb for a
// single channel, without changing the record.
float rgb_component(const KOT_Color_Record &c, int channel) {
  const float *v = &c.component_1;
  switch (family_of(c.type)) {
    case FAMILY_RGB: return v[channel];
    case FAMILY_CMYK: return channel == 3 ? c.component_5 : (1.0f - c.component_4) * (1.0f - v[channel]);
    case FAMILY_GRAY: return channel == 3 ? c.component_2 : c.component_1;
    default: return -1.0f;
  }
}
}  // namespace

float KOT_Color_Value::get_KOT_red() { return rgb_component(color, 0); }
float KOT_Color_Value::get_KOT_green() { return rgb_component(color, 1); }
float KOT_Color_Value::get_KOT_blue() { return rgb_component(color, 2); }
float KOT_Color_Value::get_KOT_alpha() { return rgb_component(color, 3); }

void KOT_Color_Value::set_rgb_channel(int channel, float value) {
  float *v = &color.component_1;
  switch (family_of(color.type)) {
    case FAMILY_RGB: v[channel] = value; break;
    // Gray has one level, so setting red, green or blue changes all three.
    case FAMILY_GRAY:
      if (channel == 3) color.component_2 = value;
      else color.component_1 = value;
      break;
    case FAMILY_CMYK:
      if (channel == 3) {
        color.component_5 = value;
      } else {
        // The record holds RGB only between these two calls, while its type still says CMYK; v
        // points into the same record, so the write hits the RGB channel.
        KOT_cmyk_to_rgb(&color);
        v[channel] = value;
        KOT_rgb_to_cmyk(&color);
      }
      break;
    // Returns before the palette reference is dropped, because nothing was changed.
    default: return;
  }
  drop_palette(&color);
}

void KOT_Color_Value::set_KOT_red(float value) { set_rgb_channel(0, value); }
void KOT_Color_Value::set_KOT_green(float value) { set_rgb_channel(1, value); }
void KOT_Color_Value::set_KOT_blue(float value) { set_rgb_channel(2, value); }
void KOT_Color_Value::set_KOT_alpha(float value) { set_rgb_channel(3, value); }

void KOT_Color_Value::KOT_set_from_double_color_record(const KOT_Double_Color_Record *record) {
  if (!record) return;
  color.type = record->type == 0 || record->type == 1 ? record->type : -1;
  // Narrowing to float loses digits, so 0.1 comes back from KOT_update_double_color_record as
  // about 0.1000000015.
  color.component_1 = static_cast<float>(record->component_1);
  color.component_2 = static_cast<float>(record->component_2);
  color.component_3 = static_cast<float>(record->component_3);
  color.component_4 = static_cast<float>(record->component_4);
  color.component_5 = static_cast<float>(record->component_5);
  color.index_type = KOT_COLOR_PALETTE_NONE;
  color.index = record->index;
}

void KOT_Color_Value::KOT_update_double_color_record(KOT_Double_Color_Record *record) {
  if (!record) return;
  const Family family = family_of(color.type);
  // Paired codes fold together, so 0 and 10 both come out as 0; HSB and unknown codes become -1.
  // The components are copied unconverted in every case.
  record->type = family == FAMILY_RGB ? 0 : family == FAMILY_CMYK ? 1 : family == FAMILY_GRAY ? 2 : -1;
  record->component_1 = color.component_1;
  record->component_2 = color.component_2;
  record->component_3 = color.component_3;
  record->component_4 = color.component_4;
  record->component_5 = color.component_5;
  record->index = color.index;
}

void KOT_Color_Value::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  class_setup();
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(color.type), key_at(0), 0);
  const float *v = &color.component_1;
  for (uint32_t i = 0; i < 5; ++i) coder->KOF_encode_float_for_key_default(v[i], key_at(1 + i), 0.0f);
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(color.index_type), key_at(6), 0);
  // A position of -1 turns into 0xFFFFFFFF when cast to unsigned, which is exactly the default
  // given here.
  coder->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(color.index), key_at(7), 0xFFFFFFFFu);
}

// The defaults passed here must stay equal to those in KOF_encode_with_coder, and the keys must be
// used for the same fields. The status is only there to satisfy the calls and is not examined.
void KOT_Color_Value::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  class_setup();
  uint32_t status = 0;
  color.type = static_cast<int32_t>(coder->KOF_decode_unsigned_for_key_status(0, key_at(0), &status));
  float *v = &color.component_1;
  for (uint32_t i = 0; i < 5; ++i) v[i] = coder->KOF_decode_float_for_key_status(0.0f, key_at(1 + i), &status);
  color.index_type = static_cast<int32_t>(coder->KOF_decode_unsigned_for_key_status(0, key_at(6), &status));
  color.index = static_cast<int32_t>(coder->KOF_decode_unsigned_for_key_status(0xFFFFFFFFu, key_at(7), &status));
}
