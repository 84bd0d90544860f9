// SVG rasterising through librsvg.
#include "platform/svg/zqp_svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/graphics/zqp_graphics.h"

namespace {

bool fail(std::string *error, const char *why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ZQP_svg_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error) {
  if (!out) return fail(error, "no bitmap");
  if (!(resolution > 0) || !std::isfinite(resolution)) return fail(error, "resolution must be positive");
  if (!bytes || length == 0 || length > 0x7FFFFFFF) return fail(error, "not a readable SVG document");
  // From memory with no base file: references to other files do not load.
  GError *failure = nullptr;
  RsvgHandle *handle = rsvg_handle_new_from_data(bytes, length, &failure);
  if (!handle) {
    if (failure) g_error_free(failure);
    return fail(error, "not a readable SVG document");
  }
  rsvg_handle_set_dpi(handle, 72.0);
  double width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width > 0) || !(height > 0)) {
    g_object_unref(handle);
    return fail(error, "the document has no size");
  }
  const double scale = resolution / 72.0;
  const double pixel_width = std::ceil(width * scale - 1e-6), pixel_height = std::ceil(height * scale - 1e-6);
  cairo_surface_t *surface = nullptr;
  if (pixel_width >= 1 && pixel_height >= 1 && pixel_width < 32768 && pixel_height < 32768)
    surface = ZQP_pixel_surface_create(uint32_t(pixel_width), uint32_t(pixel_height));
  if (!surface) {
    g_object_unref(handle);
    return fail(error, "document too large to rasterise");
  }
  cairo_t *context = cairo_create(surface);
  cairo_scale(context, scale, scale);
  const RsvgRectangle viewport = {0, 0, width, height};
  const bool drawn = rsvg_handle_render_document(handle, context, &viewport, &failure);
  if (failure) g_error_free(failure);
  cairo_destroy(context);
  g_object_unref(handle);
  bool ok = drawn && ZQP_pixel_surface_read(surface, out);
  cairo_surface_destroy(surface);
  if (!drawn) return fail(error, "the document does not draw");
  if (!ok) return fail(error, "rasterising failed");
  out->x_resolution = out->y_resolution = resolution;
  return true;
}
