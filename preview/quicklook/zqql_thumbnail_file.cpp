/*
 * Draws a book's page into a request's image, copies the pixels out, encodes them as PNG in memory
 * and only then touches the disk. Drawing and encoding problems therefore end the call before a
 * temporary file exists. Each early return after the drawing comes once the URL and request are
 * released.
 */
#include "preview/quicklook/zqql_thumbnail_file.h"

#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "preview/quicklook/zqql_generator.h"

#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

ZQQL_Thumbnail_Status ZQQL_write_thumbnail_png(const char *url, uint32_t size, const char *output) {
  if (size < 1 || size > ZQQL_THUMBNAIL_SIZE_LIMIT) return ZQQL_THUMBNAIL_BAD_SIZE;
  if (!output || !*output) return ZQQL_THUMBNAIL_WRITE_FAILED;
  ZQQL_URL *request_url = ZQQL_url_create(url);
  ZQQL_Request *request = ZQQL_request_create();
  // The page is drawn at the thumbnail's own size.
  ZQQL_request_set_image_side(request, size);
  // The answer is not looked at; a flushed image with readable pixels is what counts as success.
  GenerateThumbnailForURL(nullptr, request, request_url, nullptr, nullptr, double(size), double(size));
  ZQQL_url_release(request_url);
  // Borrowed from the request, so the pixels must be read out before the request is released
  // below.
  cairo_surface_t *page = ZQQL_request_flushed_image(request);
  ZQP_Bitmap thumbnail;
  const bool drawn = page && ZQQL_request_width(request) > 0 && ZQQL_request_height(request) > 0 &&
                     ZQP_pixel_surface_read(page, &thumbnail);
  ZQQL_request_release(request);
  if (!drawn) return ZQQL_THUMBNAIL_UNREADABLE;
  // A thumbnail is read once and soon replaced: quick compression, every
  // row through the one "up" filter.
  ZQP_Image_Write_Options options;
  options.png_compression_level = 3;
  options.png_up_filter = true;
  std::vector<uint8_t> bytes;
  if (!ZQP_image_write(thumbnail, ZQP_IMAGE_PNG, options, &bytes)) {
    // Sets a definite reason for the caller to report, since no system call has failed here.
    errno = EINVAL;
    return ZQQL_THUMBNAIL_WRITE_FAILED;
  }
  // Written beside the target and renamed into place.
  std::string temporary = std::string(output) + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  bool written = descriptor >= 0;
  // A write may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted write is tried again.
  for (size_t at = 0; written && at < bytes.size();) {
    const ssize_t wrote = ::write(descriptor, bytes.data() + at, bytes.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) at += size_t(wrote);
  }
  if (descriptor >= 0 && ::close(descriptor) != 0) written = false;
  if (written && std::rename(temporary.c_str(), output) == 0) return ZQQL_THUMBNAIL_WRITTEN;
  // Saved because removing the temporary file can overwrite errno.
  const int failure = errno;  // the caller's report names it
  if (descriptor >= 0) std::remove(temporary.c_str());
  errno = failure;
  return ZQQL_THUMBNAIL_WRITE_FAILED;
}
