// SVG rasterising through librsvg, loaded on first use.
#include "platform/svg/zqp_svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>

#include "platform/graphics/zqp_graphics.h"
#include "platform/loader/zqp_optional_library.h"

namespace {

// The librsvg functions this file calls, with the GLib ones it brings,
// looked up once.
#define ZQP_SVG_RSVG_FUNCTIONS(F)              \
  F(rsvg_handle_new_from_data)                 \
  F(rsvg_handle_set_dpi)                       \
  F(rsvg_handle_get_intrinsic_size_in_pixels) \
  F(rsvg_handle_render_document)              \
  F(g_object_unref)                            \
  F(g_error_free)

// One list expands twice, into a member per function here and into the lookups in bind, so a
// function added to the list gets both.
struct ZQP_Svg_Rsvg {
  ZQP_SVG_RSVG_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_SVG_RSVG_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};

// The table, or nil with the report in `error`.
const ZQP_Svg_Rsvg *svg_rsvg(std::string *error) {
  return ZQP_optional_table<ZQP_Svg_Rsvg>("SVG drawing", ZQP_RSVG_SONAME, error);
}
#undef ZQP_SVG_RSVG_FUNCTIONS

// A caller may pass no `error`; the result is false either way, so a check can report and return
// in one statement.
bool fail(std::string *error, const char *why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ZQP_svg_rasterize(const uint8_t *bytes, size_t length, double resolution, ZQP_Bitmap *out,
                       std::string *error) {
  if (!out) return fail(error, "no bitmap");
  // Written as !(resolution > 0) so that NaN, which fails every comparison, is refused along with
  // zero and negatives; isfinite then stops infinity.
  if (!(resolution > 0) || !std::isfinite(resolution)) return fail(error, "resolution must be positive");
  if (!bytes || length == 0 || length > 0x7FFFFFFF) return fail(error, "not a readable SVG document");
  const ZQP_Svg_Rsvg *rsvg = svg_rsvg(error);
  // The loader has already put its own report in `error`, so fail() is not used here.
  if (!rsvg) return false;
  // From memory with no base file: references to other files do not load.
  GError *failure = nullptr;
  RsvgHandle *handle = rsvg->rsvg_handle_new_from_data(bytes, length, &failure);
  if (!handle) {
    if (failure) rsvg->g_error_free(failure);
    return fail(error, "not a readable SVG document");
  }
  // At 72 dpi one pixel is one point. This has to come before the size is asked for, since
  // physical units such as inches are converted with it.
  rsvg->rsvg_handle_set_dpi(handle, 72.0);
  double width = 0, height = 0;
  if (!rsvg->rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) || !(width > 0) || !(height > 0)) {
    rsvg->g_object_unref(handle);
    return fail(error, "the document has no size");
  }
  // A 100-point width at 144 dpi gives a scale of 2 and 200 pixels.
  const double scale = resolution / 72.0;
  // The small amount taken off before rounding up keeps floating-point noise from adding a column
  // or row: 200.0000000001 stays 200, while 200.5 still becomes 201.
  const double pixel_width = std::ceil(width * scale - 1e-6), pixel_height = std::ceil(height * scale - 1e-6);
  cairo_surface_t *surface = nullptr;
  // The range is checked while the sizes are still doubles, because converting an out-of-range
  // double to uint32_t is undefined.
  if (pixel_width >= 1 && pixel_height >= 1 && pixel_width < 32768 && pixel_height < 32768)
    surface = ZQP_pixel_surface_create(uint32_t(pixel_width), uint32_t(pixel_height));
  if (!surface) {
    rsvg->g_object_unref(handle);
    return fail(error, "document too large to rasterise");
  }
  cairo_t *context = cairo_create(surface);
  cairo_scale(context, scale, scale);
  // The viewport stays in unscaled units because the context already carries the scale; using
  // pixel sizes here would scale twice.
  const RsvgRectangle viewport = {0, 0, width, height};
  // `failure` is still null here, as GLib requires, because loading succeeded.
  const bool drawn = rsvg->rsvg_handle_render_document(handle, context, &viewport, &failure);
  if (failure) rsvg->g_error_free(failure);
  cairo_destroy(context);
  rsvg->g_object_unref(handle);
  // The pixels are read only after a successful drawing, and the surface is freed before either
  // failure returns.
  bool ok = drawn && ZQP_pixel_surface_read(surface, out);
  cairo_surface_destroy(surface);
  if (!drawn) return fail(error, "the document does not draw");
  if (!ok) return fail(error, "rasterising failed");
  out->x_resolution = out->y_resolution = resolution;
  return true;
}
