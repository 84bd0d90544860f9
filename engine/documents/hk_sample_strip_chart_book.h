// The sample strip-chart book, made by code in the build: one page (612 by
// 792 points) with a strip chart titled "Sample Strip Chart": a date X
// axis over one hour and two Y axes (the second on the far side), each
// with its own curve (a temperature and a pressure).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOT_Graphic_Master;

// The points of each curve of the sample page (the benchmark draws more).
inline constexpr uint32_t HK_SAMPLE_STRIP_CHART_POINTS = 300;
// The first time of the curves: 2026-01-01 00:00 UTC, in seconds since
// 1970; they span one hour.
inline constexpr double HK_SAMPLE_STRIP_CHART_START = 1767225600.0;

// The two curves' values at point `i` of `count`: time, temperature,
// pressure.
void HK_sample_strip_chart_point(uint32_t i, uint32_t count, double *time, double *temperature, double *pressure);
// Fills the layer with the strip chart; `count` points (at least 2) per
// curve.
void HK_fill_sample_strip_chart_page(KOT_Graphic_Master *layer, uint32_t count = HK_SAMPLE_STRIP_CHART_POINTS);
// Writes the book at the path (a ".zqibook" folder); 1 on success, 0 with
// a console report otherwise.
uint8_t HK_write_sample_strip_chart_book(KOF_String *path, uint32_t count = HK_SAMPLE_STRIP_CHART_POINTS);
