#include "preview/quicklook/zqql_thumbnail_file.h"

#include "preview/quicklook/zqql_generator.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

ZQQL_Thumbnail_Status ZQQL_write_thumbnail_png(const char *url, uint32_t size, const char *output) {
  if (size < 1 || size > ZQQL_THUMBNAIL_SIZE_LIMIT) return ZQQL_THUMBNAIL_BAD_SIZE;
  if (!output || !*output) return ZQQL_THUMBNAIL_WRITE_FAILED;
  ZQQL_URL *request_url = ZQQL_url_create(url);
  ZQQL_Request *request = ZQQL_request_create();
  GenerateThumbnailForURL(nullptr, request, request_url, nullptr, nullptr, double(size), double(size));
  ZQQL_url_release(request_url);
  cairo_surface_t *page = ZQQL_request_flushed_image(request);
  const uint32_t width = ZQQL_request_width(request), height = ZQQL_request_height(request);
  if (!page || width == 0 || height == 0) {
    ZQQL_request_release(request);
    return ZQQL_THUMBNAIL_UNREADABLE;
  }
  const double scale = double(size) / double(std::max(width, height));
  const int out_width = std::max(1, int(std::lround(width * scale)));
  const int out_height = std::max(1, int(std::lround(height * scale)));
  cairo_surface_t *thumbnail = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out_width, out_height);
  cairo_t *context = cairo_create(thumbnail);
  cairo_scale(context, double(out_width) / width, double(out_height) / height);
  cairo_set_source_surface(context, page, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
  cairo_paint(context);
  cairo_destroy(context);
  ZQQL_request_release(request);
  // Written beside the target and renamed into place.
  std::string temporary = std::string(output) + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  bool written = descriptor >= 0;
  if (descriptor >= 0) close(descriptor);
  written = written && cairo_surface_write_to_png(thumbnail, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(thumbnail);
  if (written && std::rename(temporary.c_str(), output) == 0) return ZQQL_THUMBNAIL_WRITTEN;
  const int failure = errno;  // the caller's report names it
  if (descriptor >= 0) std::remove(temporary.c_str());
  errno = failure;
  return ZQQL_THUMBNAIL_WRITE_FAILED;
}
