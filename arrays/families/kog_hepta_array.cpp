/*
 * Supplies the colour-record array family and two helpers that build and compare the records it
 * stores.
 */
#include "arrays/families/kog_hepta_array.h"

#define KOG_FAMILY KOG_Hepta_Array
#define KOG_WORD hepta
#define KOG_WORDS heptas
#define KOG_ELEMENT KOG_Color_Record
#define KOG_VALUE KOG_Color_Record
#include "arrays/core/kog_array_family_impl.inc"

extern "C" KOG_Color_Record KOG_make_rgba_color(double red, double green, double blue, double alpha) {
  return KOG_Color_Record{0, red, green, blue, alpha, 0.0, 0xFFFFFFFFu};
}

extern "C" uint8_t KOG_colors_equal(const KOG_Color_Record *a, const KOG_Color_Record *b) {
  if (a->type != b->type) return 0;
  int components = a->type == 0 ? 4 : a->type == 2 ? 2 : 5;
  const double x[5] = {a->c0, a->c1, a->c2, a->c3, a->c4};
  const double y[5] = {b->c0, b->c1, b->c2, b->c3, b->c4};
  // Numeric == decides, so a NaN in a used component makes a record differ even from itself, while
  // 0.0 equals -0.0.
  for (int i = 0; i < components; ++i)
    if (!(x[i] == y[i])) return 0;
  return 1;
}
