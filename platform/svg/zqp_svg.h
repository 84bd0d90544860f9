// SVG documents drawn as pixels, on librsvg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/images/zqp_images.h"

// Draws the document at `resolution` dots per inch (its own size taken as
// points at 72 dpi) on a transparent bitmap of ceil(size * resolution /
// 72) pixels each way (RGBA), which records the resolution. The document
// loads nothing beside itself. False, with a reason, when the bytes do
// not parse, the document has no size, the resolution is not positive or
// the bitmap would pass the image pixel limit.
bool ZQP_svg_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error = nullptr);
