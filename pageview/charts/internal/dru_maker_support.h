// Small steps the chart makers share: a wide name from UTF-8 text, a
// template graphic found by its name, and a chart listing made from its
// class name (bound by name, so that the maker runs without it).
#pragma once

#include <cstdint>

class KOF_Widestring;
class KOT_Graphic_Master;
class ZQ_Root;

// A new wide string of the text (the caller owns it).
KOF_Widestring *DRU_new_wide(const char *text);
// The graphic of the name in the layer's name table; nil without one.
KOT_Graphic_Master *DRU_graphic_named_in(KOT_Graphic_Master *layer, KOF_Widestring *name);
// A new listing of the named class (the caller owns it). Nil while the
// class is absent: the maker reports that once (`reported` remembers it)
// as a need-to-overload note from the selector.
ZQ_Root *DRU_new_listing_of_class(const char *class_name, ZQ_Root *maker, uint8_t *reported, const char *selector,
                                  const char *note);
