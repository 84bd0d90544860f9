// The font as the drawing contexts and the page writers use it: its point
// size, the box of a text set in it, its family, weight and style. The
// drawing layer sits below the graphic kinds, so it declares what it needs
// here and the kit's font (HK_Kit_Font, engine/kinds) fills it in; a class
// that takes it on provides every operation (the base reports that it
// needs overloading and answers 0).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/image/kot_geometry_records.h"

class KOF_String;
class KOF_Widestring;

class HK_Font_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Font_Interface)
  virtual float get_KOT_point_size();
  // Minimum x 0, minimum y the descent line, maximum x the width, maximum
  // y the ascent line.
  virtual KOT_Float_Box KOT_text_bounds(KOF_Widestring *text);
  // The font family name (appended to `name`).
  virtual void KOT_append_family_name(KOF_String *name);
  // Weight code: 0 normal, 1 bold, 2 bolder, 3 lighter.
  virtual uint32_t get_KOT_weight_code();
  // Style code: 0 normal, 1 italic, 2 oblique.
  virtual uint32_t get_KOT_style_code();
};
