// Colours: the plain colour record every graphic, style and drawing device
// copies by value, the C conversions between colour models that change a
// record in place, and KOT_Color_Value, the archived object holding one
// record with component access in RGB terms.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

// Colour-model codes (the record's `type`). Codes pair up into families
// (0/10, 1/11, 2/12, 3/13) whose components mean the same; other codes name
// no model.
enum KOT_Color_Model : int32_t {
  KOT_COLOR_MODEL_RGB = 0,             // red, green, blue, alpha
  KOT_COLOR_MODEL_CMYK = 1,            // cyan, magenta, yellow, black, alpha
  KOT_COLOR_MODEL_GRAY = 2,            // white level, alpha
  KOT_COLOR_MODEL_HSB = 3,             // hue (turns, 0 red), saturation, brightness, alpha
  KOT_COLOR_MODEL_CALIBRATED_RGB = 10,
  KOT_COLOR_MODEL_CMYK_2 = 11,
  KOT_COLOR_MODEL_GRAY_2 = 12,
  KOT_COLOR_MODEL_HSB_2 = 13,
};

// Palette codes (the record's `index_type`): where in the colour table a
// colour was taken from.
enum KOT_Color_Palette : int32_t {
  KOT_COLOR_PALETTE_NONE = 0,
  KOT_COLOR_PALETTE_SIMPLE = 1,
  KOT_COLOR_PALETTE_OFFICIAL = 2,
  KOT_COLOR_PALETTE_SVG = 3,
  KOT_COLOR_PALETTE_INTERFACE = 99,
  KOT_COLOR_PALETTE_CUSTOM = 100,
};

// One colour: model code, five fractional components (unused ones 0),
// palette code and position in that palette (-1 when none).
struct KOT_Color_Record {
  int32_t type;
  float component_1;
  float component_2;
  float component_3;
  float component_4;
  float component_5;
  int32_t index_type;
  int32_t index;
};
static_assert(sizeof(KOT_Color_Record) == 32);

// The graphics engine's double-precision colour record (same layout as the
// value arrays' colour element): model code, five components, index.
struct KOT_Double_Color_Record {
  int32_t type;
  double component_1;
  double component_2;
  double component_3;
  double component_4;
  double component_5;
  int32_t index;
};
static_assert(sizeof(KOT_Double_Color_Record) == 56);

extern "C" {
// Model 0 with the four components, c5 0, no palette.
void KOT_set_rgb_color_record(KOT_Color_Record *record, float red, float green, float blue,
                              float alpha);
// Same model code and equal components (RGB and HSB codes compare c1-c4,
// gray codes c1-c2, every other code c1-c5); palette fields are ignored.
uint8_t KOT_color_records_are_equal(const KOT_Color_Record *a, const KOT_Color_Record *b);
// Same model and equal components (the same test by its shorter name).
inline uint8_t KOT_color_records_equal(const KOT_Color_Record *a, const KOT_Color_Record *b) {
  return KOT_color_records_are_equal(a, b);
}
// RGB: equal channels; gray: always; HSB: no saturation; CMYK: equal cyan,
// magenta and yellow (black is the grey level itself, so any black counts:
// the conversions below make a neutral colour c = m = y = 0 with its
// black); any other code: NO.
uint8_t KOT_color_record_is_gray(KOT_Color_Record record);
// The single conversions change c1-c5 only (never type or palette).
void KOT_rgb_to_cmyk(KOT_Color_Record *record);
void KOT_cmyk_to_rgb(KOT_Color_Record *record);
void KOT_rgb_to_gray(KOT_Color_Record *record);
void KOT_cmyk_to_gray(KOT_Color_Record *record);
void KOT_gray_to_rgb(KOT_Color_Record *record);
void KOT_gray_to_cmyk(KOT_Color_Record *record);
void KOT_rgb_to_hsb(KOT_Color_Record *record);
void KOT_hsb_to_rgb(KOT_Color_Record *record);
// Converts to the target model; a different code is stored whatever it is
// and drops the palette reference; unknown models keep their components.
void KOT_convert_color_record(KOT_Color_Record *record, uint32_t target_type);
// A packed colour, red in the lowest byte, alpha in the highest. Each
// channel is clamped to 0..1 first (a NaN counts as 0), so no channel ever
// spills into its neighbour. Answers 0 for other models.
uint32_t KOT_color_record_pack_rgba(const KOT_Color_Record *record);
}

class KOT_Color_Value : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Color_Value)

  // Opaque black until set.
  KOT_Color_Record color = {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, KOT_COLOR_PALETTE_NONE, -1};

  // Keys in order: type, the five components, index type, index.
  static KOF_String_List *get_KOF_key_table();

  KOT_Color_Value *KOF_init() override;
  KOT_Color_Value *KOT_init_with_color_record(KOT_Color_Record record);
  KOT_Color_Value *KOT_init_with_red_green_blue_alpha(float red, float green, float blue,
                                                      float alpha);
  // Bytes red, green, blue, alpha from the lowest up.
  KOT_Color_Value *KOT_init_with_RGB(uint32_t rgba);
  void set_KOT_RGB(uint32_t rgba);
  // The page-view makers' name for set_KOT_RGB.
  void KOT_set_packed_rgba(uint32_t rgba) { set_KOT_RGB(rgba); }
  // The packed value of a model-0 colour; other models print "Cannot
  // convert color space (KOT_RGB)" on standard output and answer 0.
  uint32_t KOT_RGB();
  // The packed value of a model-0 or model-10 colour into `location`;
  // other models print their line and store 0.
  void KOT_update_RGB(uint32_t *location);
  void set_KOT_gray(float level);
  // Multiplies c1, c2, c3 and c5 (not c4) by the factor.
  void KOT_shade_by(float factor);
  // The graphics' dimming: the same product, and the palette index cleared.
  void HK_dim_by(float factor) {
    KOT_shade_by(factor);
    color.index_type = KOT_COLOR_PALETTE_NONE;
    color.index = -1;
  }
  void KOT_copy_from_color(KOT_Color_Value *other);
  // The graphs' name of the same copy.
  void KOT_set_from_color(KOT_Color_Value *other) { KOT_copy_from_color(other); }
  // Same model and equal components: c1-c4 for RGB, c1-c2 for gray, all
  // five for every other model (HSB included); palette fields ignored.
  uint8_t KOT_is_equal_to_color(KOT_Color_Value *other);

  // Components in RGB terms for RGB, CMYK and gray codes; -1 otherwise.
  float get_KOT_red();
  float get_KOT_green();
  float get_KOT_blue();
  float get_KOT_alpha();
  float get_HK_alpha() { return get_KOT_alpha(); }
  // Ignored for HSB and unknown codes; a CMYK colour goes through RGB.
  void set_KOT_red(float value);
  void set_KOT_green(float value);
  void set_KOT_blue(float value);
  void set_KOT_alpha(float value);

  KOT_Color_Record get_KOT_color_record() { return color; }
  void set_KOT_color_record(KOT_Color_Record record) { color = record; }
  void KOT_set_from_double_color_record(const KOT_Double_Color_Record *record);
  void KOT_update_double_color_record(KOT_Double_Color_Record *record);

  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  void set_rgb_channel(int channel, float value);
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_color_value_class_setup(int32_t mode);
