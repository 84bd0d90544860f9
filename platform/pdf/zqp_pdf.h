// PDF bytes drawn as pixels, on poppler-glib's cairo rendering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/images/zqp_images.h"

typedef struct _cairo cairo_t;

// The size in points of the first page, or false when the bytes are no PDF
// poppler can open.
// The number of pages of a PDF file, -1 when it does not open.
int32_t ZQP_pdf_file_page_count(const std::string &path);

bool ZQP_pdf_page_size(const uint8_t *bytes, size_t length, double *width, double *height);

// Draws the first page at `resolution` dots per inch on a transparent
// bitmap of ceil(points * resolution / 72) pixels each way (RGBA), which
// records the resolution. False, with a reason, when the bytes do not open,
// the document has no page, the resolution is not positive or the bitmap
// would pass the image pixel limit.
bool ZQP_pdf_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error = nullptr);

// A document read in order, piece by piece, from its owner: `get_bytes`
// copies up to `count` bytes into `buffer` and answers how many it copied
// (0 at the end); `skip_forward` passes over up to `count` bytes and
// answers how many it passed; `rewind` goes back to the start; `release`
// (may be nil) is called once when the reader is done with the source.
struct ZQP_Pdf_Byte_Source {
  void *info = nullptr;
  size_t (*get_bytes)(void *info, void *buffer, size_t count) = nullptr;
  size_t (*skip_forward)(void *info, size_t count) = nullptr;
  void (*rewind)(void *info) = nullptr;
  void (*release)(void *info) = nullptr;
};

// The largest document the source reader takes (bytes).
constexpr size_t ZQP_PDF_SOURCE_LIMIT = size_t(0x7FFFFFFF);
// The size of one read request the source reader makes.
constexpr size_t ZQP_PDF_SOURCE_REQUEST = 65536;

// Reads the document from the source (from its start, in requests of
// ZQP_PDF_SOURCE_REQUEST bytes) and draws its first page with the current
// transform of `context`, the page's origin at the origin. False, with a
// reason, when the bytes do not open, the document has no page or it passes
// ZQP_PDF_SOURCE_LIMIT; nothing is drawn then.
bool ZQP_pdf_draw_first_page(cairo_t *context, const ZQP_Pdf_Byte_Source &source, std::string *error = nullptr);
