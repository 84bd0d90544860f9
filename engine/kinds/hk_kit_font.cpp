/*
 * Wraps a toolkit font and answers each question from it at the time of asking, so nothing is
 * cached. Without a font the answers are zeros and no family name.
 */
#include "engine/kinds/hk_kit_font.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_font.h"

#include <string>

namespace {

// The font's own name, where the face's weight and style are spelled.
std::string kit_font_face_name(KOT_Font *font) {
  // The display name stands in when the font has no name of its own.
  if (!font) return {};
  KOF_Widestring *name = font->font_name ? font->font_name : font->display_name;
  return name ? name->KOF_utf8_value() : std::string();
}

}  // namespace

HK_Kit_Font *HK_Kit_Font::HK_init_with_font(KOT_Font *font) {
  if (!KOF_init()) return nullptr;
  // Retained before the old font is released, so setting the same font again cannot drop its last
  // reference.
  if (font) font->KOF_retain();
  ZQ_RELEASE(kit_font);
  kit_font = font;
  return this;
}

HK_Kit_Font::~HK_Kit_Font() { ZQ_RELEASE(kit_font); }

float HK_Kit_Font::get_KOT_point_size() { return kit_font ? kit_font->font_size : 0; }

KOT_Float_Box HK_Kit_Font::KOT_text_bounds(KOF_Widestring *text) {
  double r[4] = {0, 0, 0, 0};
  if (kit_font && text) kit_font->KOT_text_bounds(text, r);
  return KOT_Float_Box{{static_cast<float>(r[0]), static_cast<float>(r[1])},
                       {static_cast<float>(r[2]), static_cast<float>(r[3])}};
}

// Appends to what the string already holds.
void HK_Kit_Font::KOT_append_family_name(KOF_String *name) {
  if (!name || !kit_font || !kit_font->family_name) return;
  const std::string family = kit_font->family_name->KOF_utf8_value();
  name->KOF_append_characters_length(family.data(), static_cast<uint32_t>(family.size()));
}

uint32_t HK_Kit_Font::get_KOT_weight_code() {
  const std::string face = kit_font_face_name(kit_font);
  // The match heeds case: "SemiBold" counts as bold, "Semibold" does not.
  return face.find("Bold") != std::string::npos ? 1 : 0;
}

uint32_t HK_Kit_Font::get_KOT_style_code() {
  const std::string face = kit_font_face_name(kit_font);
  // Italic is looked for first, so a name with both words gives 1.
  if (face.find("Italic") != std::string::npos) return 1;
  return face.find("Oblique") != std::string::npos ? 2 : 0;
}

ZQ_DEFINE_CLASS(HK_Kit_Font, HK_Font_Interface, {}, {})
