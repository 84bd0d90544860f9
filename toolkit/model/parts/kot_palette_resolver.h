// The palette resolver: re-binds colours that refer to a palette entry to
// the current colours of that palette. It is handed down the graphic tree
// after an edit, and each graphic asks it to resolve each of its colours.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Color_Table;
class KOT_Color_Value;
class KOF_Widestring_List;

// The palette code of the resolver's own palette.
constexpr int32_t KOT_OWN_PALETTE_NUMBER = 100;

class KOT_Palette_Resolver : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Palette_Resolver)

  // Non-zero: colours of palettes 1 to 3 of the colour table are resolved.
  uint32_t does_resolve_palettes = 0;
  // The own palette's names and colours (colour values); not retained.
  KOF_Widestring_List *own_color_names = nullptr;
  KOF_Object_Array *own_colors = nullptr;
  // Whose palettes 1, 2 and 3 are used; not retained.
  KOT_Color_Table *color_table = nullptr;
  uint32_t own_palette_number = KOT_OWN_PALETTE_NUMBER;
  uint32_t selected_index = 0xFFFFFFFFu;
  // Set whenever the resolver changed a colour.
  uint8_t did_change = 0;

  KOT_Palette_Resolver *KOF_init() override;
  // YES when the colour was changed: a colour of the own palette or (while
  // palettes are resolved) of palette 1 to 3 takes the entry's record; one
  // whose entry is past the end of its table palette is detached from it
  // (palette 0, index -1).
  uint8_t KOT_resolve_palette_color(KOT_Color_Value *color);

  uint32_t get_KOT_does_resolve_palettes() const { return does_resolve_palettes; }
  void set_KOT_does_resolve_palettes(uint32_t value) { does_resolve_palettes = value; }
  KOF_Widestring_List *get_KOT_own_color_names() const { return own_color_names; }
  void set_KOT_own_color_names(KOF_Widestring_List *value) { own_color_names = value; }
  KOF_Object_Array *get_KOT_own_colors() const { return own_colors; }
  void set_KOT_own_colors(KOF_Object_Array *value) { own_colors = value; }
  KOT_Color_Table *get_KOT_color_table() const { return color_table; }
  void set_KOT_color_table(KOT_Color_Table *value) { color_table = value; }
  uint32_t get_KOT_own_palette_number() const { return own_palette_number; }
  void set_KOT_own_palette_number(uint32_t value) { own_palette_number = value; }
  uint32_t get_KOT_selected_index() const { return selected_index; }
  void set_KOT_selected_index(uint32_t value) { selected_index = value; }
  uint8_t get_KOT_did_change() const { return did_change; }
  void set_KOT_did_change(uint8_t value) { did_change = value; }
};

extern "C" void KOT_palette_resolver_class_setup(int32_t mode);
