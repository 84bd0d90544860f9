// The cached text attributes of the cairo drawing context: the platform
// font of the context's font (its family through the font alias table) and
// the foreground colour of the text. Built on first text
// drawing, dropped whenever the font or text colour changes.
#pragma once

#include <string>

#include "engine/render/hk_font_interface.h"
#include "toolkit/model/image/kot_geometry_records.h"
#include "toolkit/kit/kot_color_value.h"

typedef struct _cairo cairo_t;
struct ZQP_Font;

class HK_CG_Text_Attributes : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_CG_Text_Attributes)

  HK_Font_Interface *font = nullptr;             // not owned
  // Without a font of its own: the context's font it was made from.
  ZQP_Font *context_font = nullptr;              // lives for the process
  ZQP_Font *drawn_font = nullptr;                // the font drawn with; lives for the process
  uint8_t has_color = 0;
  double red = 0, green = 0, blue = 0, alpha = 1;

  HK_CG_Text_Attributes *KOF_init() override;
  HK_Font_Interface *get_HK_attributes_font() const { return font; }
  uint8_t get_HK_has_color() const { return has_color; }

 protected:
  ~HK_CG_Text_Attributes() override;
};

// The attributes of the font and text colour (count 1). Without a font the
// drawing context's own font (set by the kit's fonts on the platform
// device, `context_font`) is taken. Nil when there is neither, or the
// font's family (after the alias table) is not installed: then the "Font is
// nil trap" line goes to standard error. A text colour of a type with no
// device form prints "Cannot convert color space (ZQ_make_cg_color:)" and
// gives attributes without a colour.
HK_CG_Text_Attributes *HK_new_text_attributes(HK_Font_Interface *font, KOT_Color_Record color,
                                              ZQP_Font *context_font = nullptr);

// Lays out one line of UTF-8 text and draws it with the start of its base
// line at the origin of the text space: `text_matrix` (a11, a12, a21, a22,
// tx, ty) applied after the device transform. Glyphs are upright where the
// device's y grows downwards. With `glyph_runs` each run of the line is
// drawn on its own; else the line in one piece. Without a colour the
// device's current source paints.
void HK_draw_text_line(cairo_t *device, const HK_CG_Text_Attributes *attributes, const std::string &utf8,
                       const KOT_Affine &text_matrix, bool glyph_runs);

// The address that ends the "Font is nil trap" line (a setting; default
// support@example.invalid).
void HK_set_support_address(const std::string &address);
std::string HK_support_address();
// The UTF-8 value of a text object (a character or wide string); empty for
// any other object.
std::string HK_text_utf8_value(ZQ_Root *text);

extern "C" void HK_cg_text_attributes_class_setup(int32_t phase);
