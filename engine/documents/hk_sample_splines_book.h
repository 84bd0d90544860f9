// The sample splines book: one page with a filled and stroked cubic Bezier
// spline that misses a node, a titled group of two rectangles, and a
// legend describing the page's graphics. The build writes it beside the
// other sample books as sample_splines.zqibook.
#pragma once

#include <cstdint>

class KOF_String;
class KOT_Graphic_Master;

// Fills the layer with the page's graphics.
void HK_fill_sample_splines_page(KOT_Graphic_Master *layer);
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with a
// console report otherwise.
uint8_t HK_write_sample_splines_book(KOF_String *path);
