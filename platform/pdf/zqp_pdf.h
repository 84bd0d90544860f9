// PDF bytes drawn as pixels, on poppler-glib's cairo rendering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/images/zqp_images.h"

// The size in points of the first page, or false when the bytes are no PDF
// poppler can open.
bool ZQP_pdf_page_size(const uint8_t *bytes, size_t length, double *width, double *height);

// Draws the first page at `resolution` dots per inch on a transparent
// bitmap of ceil(points * resolution / 72) pixels each way (RGBA), which
// records the resolution. False, with a reason, when the bytes do not open,
// the document has no page, the resolution is not positive or the bitmap
// would pass the image pixel limit.
bool ZQP_pdf_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error = nullptr);
