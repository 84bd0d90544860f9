// Small steps the chart makers share: a wide name from UTF-8 text, a
// template graphic found by its name, a chart listing made from its class
// name (bound by name, so that the maker runs without it), and a graph
// drawn in until all it draws lies inside the image.
#pragma once

#include <cstdint>
#include <functional>

class HK_Graph;
class KOF_Widestring;
class KOT_Graphic_Master;
class KOT_View_Master;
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

// Draws the graph's frame in from each side of the view's image, less the
// margin, that the graph's drawn box (tick labels, axis titles, title)
// passes, then lays the
// graph out again through `relayout` (an autoscale, which may pick other
// ticks and so other label widths); a few rounds. A frame that would have
// no room left is not made smaller. Answers whether the frame changed.
bool DRU_keep_graph_inside_view(HK_Graph *graph, KOT_View_Master *view, double margin,
                                const std::function<void()> &relayout);
