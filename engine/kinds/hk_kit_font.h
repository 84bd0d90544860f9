// A toolkit font as the drawing contexts take it: point size, bounds of a
// text, family, weight and style, all read from the font it holds.
#pragma once

#include "engine/render/hk_font_interface.h"

class KOT_Font;

class HK_Kit_Font : public HK_Font_Interface {
  ZQ_DECLARE_CLASS(HK_Kit_Font)

  KOT_Font *kit_font = nullptr;  // retained

  virtual HK_Kit_Font *HK_init_with_font(KOT_Font *font);
  KOT_Font *get_HK_kit_font() const { return kit_font; }

  float get_KOT_point_size() override;
  KOT_Float_Box KOT_text_bounds(KOF_Widestring *text) override;
  void KOT_append_family_name(KOF_String *name) override;
  uint32_t get_KOT_weight_code() override;
  uint32_t get_KOT_style_code() override;

 protected:
  ~HK_Kit_Font() override;
};
