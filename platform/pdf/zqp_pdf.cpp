// PDF rasterising through poppler-glib, loaded on first use.
#include "platform/pdf/zqp_pdf.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/zqp_graphics.h"
#include "platform/loader/zqp_optional_library.h"

namespace {

// The poppler-glib functions this file calls, with the GLib ones it
// brings, looked up once.
#define ZQP_PDF_POPPLER_FUNCTIONS(F)   \
  F(poppler_document_new_from_bytes) \
  F(poppler_document_new_from_file)  \
  F(poppler_document_get_n_pages)    \
  F(poppler_document_get_page)       \
  F(poppler_page_get_size)           \
  F(poppler_page_render)            \
  F(g_object_unref)                  \
  F(g_bytes_new)                     \
  F(g_bytes_unref)                   \
  F(g_error_free)                    \
  F(g_filename_to_uri)               \
  F(g_free)

// Each slot takes its type from the header's declaration through decltype, so a call through the
// table is checked like a direct one. A function newly called in this file must also be added to
// the list.
struct ZQP_Pdf_Poppler {
  ZQP_PDF_POPPLER_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_PDF_POPPLER_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Pdf_Poppler *pdf_poppler(std::string *error) {
  return ZQP_optional_table<ZQP_Pdf_Poppler>("PDF drawing", ZQP_POPPLER_GLIB_SONAME, error);
}
#undef ZQP_PDF_POPPLER_FUNCTIONS

// Answers false in every case, so that a caller can set the reason and return in one statement.
bool fail(std::string *error, const char *why) {
  if (error) *error = why;
  return false;
}

// The first page of the bytes (referenced) and its document, or nil.
PopplerPage *open_first_page(const ZQP_Pdf_Poppler &poppler, const uint8_t *bytes, size_t length,
                             PopplerDocument **document_out) {
  // Refused before g_bytes_new copies anything; an empty vector's nil data pointer ends here too.
  if (!bytes || length < 5 || length > 0x7FFFFFFF) return nullptr;
  GBytes *data = poppler.g_bytes_new(bytes, length);
  GError *error = nullptr;
  PopplerDocument *document = poppler.poppler_document_new_from_bytes(data, nullptr, &error);
  // Drops this function's own reference; the document keeps the one it needs. The bytes were
  // copied, so the caller's buffer need not outlive the call.
  poppler.g_bytes_unref(data);
  if (!document) {
    if (error) poppler.g_error_free(error);
    return nullptr;
  }
  if (poppler.poppler_document_get_n_pages(document) < 1) {
    poppler.g_object_unref(document);
    return nullptr;
  }
  PopplerPage *page = poppler.poppler_document_get_page(document, 0);
  if (!page) {
    poppler.g_object_unref(document);
    return nullptr;
  }
  *document_out = document;
  // The caller now owns a reference to the page and one to the document and must release both. The
  // document is handed over on success only, so after nil there is nothing to release.
  return page;
}

}  // namespace

bool ZQP_pdf_page_size(const uint8_t *bytes, size_t length, double *width, double *height) {
  const ZQP_Pdf_Poppler *poppler = pdf_poppler(nullptr);
  if (!poppler) return false;
  PopplerDocument *document = nullptr;
  PopplerPage *page = open_first_page(*poppler, bytes, length, &document);
  if (!page) return false;
  // The size is in points, 72 to the inch.
  poppler->poppler_page_get_size(page, width, height);
  poppler->g_object_unref(page);
  poppler->g_object_unref(document);
  return true;
}

bool ZQP_pdf_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error) {
  // Written as a negated comparison so that NaN is refused as well; infinity passes it and is
  // caught by isfinite.
  if (!(resolution > 0) || !std::isfinite(resolution)) return fail(error, "resolution must be positive");
  const ZQP_Pdf_Poppler *poppler = pdf_poppler(error);
  if (!poppler) return false;
  PopplerDocument *document = nullptr;
  PopplerPage *page = open_first_page(*poppler, bytes, length, &document);
  if (!page) return fail(error, "not a readable PDF document");
  double width = 0, height = 0;
  poppler->poppler_page_get_size(page, &width, &height);
  double scale = resolution / 72.0;
  // Part of a pixel gets a whole one, but rounding noise does not: 612 points at 100 dpi may come
  // out a hair above 850 and must stay 850, while 595.28 points at 72 dpi give 596.
  double pixel_width = std::ceil(width * scale - 1e-6), pixel_height = std::ceil(height * scale - 1e-6);
  cairo_surface_t *surface = nullptr;
  // Compared as doubles, before the conversion to uint32_t, which is undefined for values out of
  // its range. Cairo's image surfaces end at 32767 pixels a side.
  if (pixel_width >= 1 && pixel_height >= 1 && pixel_width < 32768 && pixel_height < 32768)
    surface = ZQP_pixel_surface_create(uint32_t(pixel_width), uint32_t(pixel_height));
  if (!surface) {
    poppler->g_object_unref(page);
    poppler->g_object_unref(document);
    return fail(error, "page too large to rasterise");
  }
  cairo_t *context = cairo_create(surface);
  // The page draws itself in points, so this scale turns them into pixels: 144 dpi gives 2.
  cairo_scale(context, scale, scale);
  poppler->poppler_page_render(page, context);
  cairo_destroy(context);
  poppler->g_object_unref(page);
  poppler->g_object_unref(document);
  bool ok = ZQP_pixel_surface_read(surface, out);
  // Released before the result is tested, so that both outcomes free it.
  cairo_surface_destroy(surface);
  if (!ok) return fail(error, "rasterising failed");
  // Recorded so that the bitmap's size in points comes out near the page's again, whatever the
  // resolution.
  out->x_resolution = out->y_resolution = resolution;
  return true;
}

bool ZQP_pdf_draw_first_page(cairo_t *context, const ZQP_Pdf_Byte_Source &source, std::string *error) {
  if (!context || !source.get_bytes) return fail(error, "no context or source");
  const ZQP_Pdf_Poppler *poppler = pdf_poppler(error);
  if (!poppler) {
    // The source is released even though nothing was read from it; the path that reads releases it
    // after the loop.
    if (source.release) source.release(source.info);
    return false;
  }
  if (source.rewind) source.rewind(source.info);
  std::vector<uint8_t> bytes;
  bool too_large = false;
  for (;;) {
    const size_t at = bytes.size();
    // Tested before asking for more, so a source that reaches the limit is refused without finding
    // out whether it had just ended.
    if (at >= ZQP_PDF_SOURCE_LIMIT) {
      too_large = true;
      break;
    }
    // The last request shrinks to what the limit leaves, so the buffer cannot grow past it.
    const size_t request = std::min(ZQP_PDF_SOURCE_REQUEST, ZQP_PDF_SOURCE_LIMIT - at);
    bytes.resize(at + request);
    const size_t got = source.get_bytes(source.info, bytes.data() + at, request);
    // A source that claims more than was asked for is taken at its request.
    bytes.resize(at + std::min(got, request));
    // Only a count of 0 ends the document. A short read does not: after 100 bytes the next request
    // is simply written at offset 100.
    if (got == 0) break;
  }
  // All bytes are in the vector by now, so the source can go before they are parsed.
  if (source.release) source.release(source.info);
  if (too_large) return fail(error, "document too large");
  PopplerDocument *document = nullptr;
  PopplerPage *page = open_first_page(*poppler, bytes.data(), bytes.size(), &document);
  if (!page) return fail(error, "not a readable PDF document");
  // No scale is set here: one point of the page is one unit of the caller's current
  // transformation. Saving and restoring keeps the page's changes to the state from reaching the
  // caller.
  cairo_save(context);
  poppler->poppler_page_render(page, context);
  cairo_restore(context);
  poppler->g_object_unref(page);
  poppler->g_object_unref(document);
  return true;
}

int32_t ZQP_pdf_file_page_count(const std::string &path) {
  const ZQP_Pdf_Poppler *poppler = pdf_poppler(nullptr);
  if (!poppler) return -1;
  // Poppler opens files by URI. GLib makes one from an absolute path only, so a relative path ends
  // as -1, like a file that cannot be read.
  gchar *uri = poppler->g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return -1;
  PopplerDocument *document = poppler->poppler_document_new_from_file(uri, nullptr, nullptr);
  poppler->g_free(uri);
  if (!document) return -1;
  const int32_t pages = poppler->poppler_document_get_n_pages(document);
  poppler->g_object_unref(document);
  return pages;
}
