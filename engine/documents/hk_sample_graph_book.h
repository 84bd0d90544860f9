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
// The same book with `count` points (at least 2) on the linear graph's
// curve (the benchmarks draw a million).
uint8_t HK_write_sample_graph_book_with_points(KOF_String *path, uint32_t count);

// The points of the linear graph's curve of the sample graph page.
inline constexpr uint32_t HK_SAMPLE_GRAPH_CURVE_POINTS = 400;
// x and y of the linear graph's curve at point `i` of `count`.
void HK_sample_graph_curve_point(uint32_t i, uint32_t count, double *x, double *y);

// Fills the layer with the sample graph page's three graphs.
void HK_fill_sample_graph_page(KOT_Graphic_Master *layer, uint32_t count = HK_SAMPLE_GRAPH_CURVE_POINTS);
