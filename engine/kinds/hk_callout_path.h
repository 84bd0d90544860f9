// The callout outline: a pixel-aligned rounded rectangle that may carry a
// triangular pointer on one side (a speech balloon), written as path
// elements (move, line, counter-clockwise tangent arc, close) into a path
// source's values and codes. The arrays grow as needed.
#pragma once

#include "toolkit/coding/kot_coded_values.h"

#include <cstdint>

class ZQ_Root;

// The side a callout's pointer sits on; any other value means none.
enum HK_Callout_Side : uint32_t {
  HK_CALLOUT_RIGHT = 1,
  HK_CALLOUT_TOP = 2,
  HK_CALLOUT_LEFT = 3,
  HK_CALLOUT_BOTTOM = 4,
};

// `path_source` answers get_HK_path_values and get_HK_path_codes (both are
// replaced). The pointer's room (its length) is taken from its side
// whenever the side is 1 to 4 and the length is not 0; the pointer is
// drawn when `pointer` is not 0 as well. `offset` moves its centre along
// the side; where its base would reach into a rounded corner, the corner
// is left out and the base ends on the neighbouring side.
extern "C" void HK_build_callout_path(ZQ_Root *path_source, uint32_t pointer, uint32_t side, double inset,
                                      double radius, double length, double offset, KOT_Rectangle rect);
// The public data graphics' name of the same builder: a rounded frame,
// with a pointer when asked for.
extern "C" void HK_build_frame_path(ZQ_Root *path_source, uint32_t pointer, uint32_t side, double inset, double radius,
                                    double length, double offset, KOT_Rectangle rect);
