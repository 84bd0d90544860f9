// The sample graph book, made by code in the build: one page (612 by 792
// points) with a linear graph titled "Sample Graph" (axis titles, grids and
// a function curve), a log-log graph and a polar graph, each with a curve.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOT_Graphic_Master;

// Writes the book at the path (a ".zqibook" folder, replaced when one is
// there); 1 on success, 0 with a console report otherwise.
uint8_t HK_write_sample_graph_book(KOF_String *path);

// Fills the layer with the sample graph page's three graphs.
void HK_fill_sample_graph_page(KOT_Graphic_Master *layer);
