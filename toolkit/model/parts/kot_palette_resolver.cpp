/*
 * Replaces a colour's record with that of the palette entry it refers to, taken from the
 * resolver's own list or from a colour table. The lists are borrowed, and did_change gathers the
 * outcome over many calls until a caller clears it.
 */
#include "toolkit/model/parts/kot_palette_resolver.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"

// The resolver has no class-wide data.
extern "C" void KOT_palette_resolver_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(KOT_Palette_Resolver, ZQ_Root, {}, {})

KOT_Palette_Resolver *KOT_Palette_Resolver::KOF_init() {
  ZQ_Root::KOF_init();
  does_resolve_palettes = 0;
  own_color_names = nullptr;
  own_colors = nullptr;
  color_table = nullptr;
  own_palette_number = KOT_OWN_PALETTE_NUMBER;
  selected_index = KOF_NOT_FOUND;
  did_change = 0;
  return this;
}

uint8_t KOT_Palette_Resolver::KOT_resolve_palette_color(KOT_Color_Value *color) {
  if (!color) return 0;
  KOT_Color_Record &r = color->color;
  // An index of -1 becomes 4294967295 here, so the single length test also catches negative
  // indices.
  const uint32_t index = static_cast<uint32_t>(r.index);
  KOF_Object_Array *list = nullptr;
  // The own palette is used even when does_resolve_palettes is 0, and an index past its end leaves
  // the colour untouched.
  if (r.index_type == KOT_OWN_PALETTE_NUMBER) {
    list = own_colors;
    if (!list || index >= list->length) return 0;
  } else {
    if (does_resolve_palettes == 0 || r.index_type < KOT_COLOR_PALETTE_SIMPLE ||
        r.index_type > KOT_COLOR_PALETTE_SVG)
      return 0;
    KOT_Color_Palette_Lists *palette = color_table ? color_table->KOT_palette_lists(r.index_type) : nullptr;
    list = palette ? palette->colors : nullptr;
    if (!list) return 0;
    if (index >= list->length) {
      // With five entries in table palette 2, a colour with index 7 ends here, detached and
      // reported as changed.
      r.index_type = KOT_COLOR_PALETTE_NONE;
      r.index = -1;
      did_change = 1;
      return 1;
    }
  }
  ZQ_Root *entry = list->elements[index];
  if (!entry || !entry->KOF_is_kind_of_class(KOT_Color_Value::KOF_class_record())) return 0;
  auto *e = static_cast<KOT_Color_Value *>(entry);
  if (e == color || color->KOT_is_equal_to_color(e)) return 0;
  // Copies the whole record, including the entry's own index_type and index.
  r = e->color;
  did_change = 1;
  return 1;
}
