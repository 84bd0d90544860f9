// Images of the cairo drawing context: decoded images drawn with a
// composite code, an alpha and a transform, and cached images drawn into
// whole units, dimmed while the context is ghosted.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/internal/hk_cg_device_state.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"

namespace {

// Pixels a picture is decoded at for each unit of length on a device that
// keeps vectors (PDF, SVG, a recording): 300 per inch, for print.
constexpr double k_vector_pixels_per_unit = 300.0 / 72.0;

// The device pixels the picture's edges cover when it is drawn over the
// box from (0, 0) to (width, height) of the user space as it stands (the
// lengths of the box's sides on the device); on a vector device the
// lengths at print resolution.
void drawn_pixels(cairo_t *device, double width, double height, uint32_t *across, uint32_t *down) {
  double ax = width, ay = 0, bx = 0, by = height;
  cairo_user_to_device_distance(device, &ax, &ay);
  cairo_user_to_device_distance(device, &bx, &by);
  double scale = 1;
  if (cairo_surface_t *target = cairo_get_group_target(device);
      target && cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
    scale = k_vector_pixels_per_unit;
  auto pixels = [scale](double x, double y) {
    const double length = std::hypot(x, y) * scale;
    if (!std::isfinite(length) || length >= 65535) return uint32_t(65535);
    return uint32_t(std::max(1.0, std::ceil(length)));
  };
  *across = pixels(ax, ay);
  *down = pixels(bx, by);
}

// The decoded picture of an image object for one drawing over a box of
// width x height user units (nil for other objects and images that have
// none): a picture kept whole, else a copy at the pixels the box covers
// on the device, which the image keeps for the next drawing while the
// budgets have room.
class Picture_Of {
 public:
  Picture_Of(ZQ_Root *image, cairo_t *device, double width, double height) {
    auto *kit_image = dynamic_cast<KOI_Image *>(image);
    if (!kit_image) return;
    uint32_t across = 0, down = 0;
    drawn_pixels(device, std::fabs(width), std::fabs(height), &across, &down);
    picture_ = kit_image->KOI_retained_picture_width_height(across, down);
  }
  ~Picture_Of() { ZQP_image_release(picture_); }
  Picture_Of(const Picture_Of &) = delete;
  Picture_Of &operator=(const Picture_Of &) = delete;
  const ZQP_Image *get() const { return picture_; }

 private:
  ZQP_Image *picture_ = nullptr;
};

// Paints a pixel surface (w x h pixels) scaled into the rectangle (x, y,
// width, height); a negative extent mirrors it. Composite `code` and
// `alpha` as given.
void paint_surface_into(cairo_t *device, cairo_surface_t *surface, double w, double h, double x, double y,
                        double width, double height, int32_t code, double alpha) {
  if (!(w > 0) || !(h > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) ||
      !std::isfinite(height) || width == 0 || height == 0)
    return;
  cairo_save(device);
  cairo_rectangle(device, x, y, width, height);
  cairo_clip(device);
  cairo_translate(device, x, y);
  cairo_scale(device, width / w, height / h);
  cairo_set_source_surface(device, surface, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(device), CAIRO_EXTEND_PAD);
  cairo_set_operator(device, cairo_operator_t(ZQP_cairo_operator_for_composite(code)));
  cairo_paint_with_alpha(device, std::isfinite(alpha) ? std::fmin(std::fmax(alpha, 0.0), 1.0) : 1.0);
  cairo_restore(device);
}

void paint_into(cairo_t *device, const ZQP_Image *picture, double x, double y, double width, double height,
                int32_t code, double alpha) {
  // A picture's first row is its top: on a device whose y axis points up
  // it is painted from the top of its box down.
  cairo_matrix_t user_to_device;
  cairo_get_matrix(device, &user_to_device);
  if (user_to_device.xx * user_to_device.yy - user_to_device.xy * user_to_device.yx < 0) {
    y += height;
    height = -height;
  }
  paint_surface_into(device, ZQP_image_surface(picture), ZQP_image_pixel_width(picture),
                     ZQP_image_pixel_height(picture), x, y, width, height, code, alpha);
}

}  // namespace

void HK_CG_Drawing_Context::KOT_draw_image_data_type_operation_size_alpha_transform(
    ZQ_Root *image, uint32_t, uint32_t operation, KOT_Float_Point size, float alpha, KOT_Affine m) {
  if (!device) return;
  const int32_t code = operation > 10 ? 0 : int32_t(operation);
  if (m.a12 != 0 || m.a21 != 0 || std::isnan(m.a12) || std::isnan(m.a21)) {
    if (!HK_affine_is_sendable(m)) return;  // no area to draw into
    cairo_matrix_t matrix;
    HK_cairo_matrix_of_affine(m, &matrix);
    cairo_save(device);
    cairo_transform(device, &matrix);
    const Picture_Of held(image, device, size.x, size.y);
    if (held.get()) paint_into(device, held.get(), 0, 0, size.x, size.y, code, alpha);
    cairo_restore(device);
  } else {
    const Picture_Of held(image, device, size.x * m.a11, size.y * m.a22);
    if (held.get()) paint_into(device, held.get(), m.tx, m.ty, size.x * m.a11, size.y * m.a22, code, alpha);
  }
}

void HK_CG_Drawing_Context::KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t,
                                                                         uint8_t highlighted, KOT_Float_Box from,
                                                                         KOT_Float_Box to) {
  if (!device) return;
  const double x0 = std::floor(from.minimum.x), y0 = std::floor(from.minimum.y);
  const double x1 = std::ceil(to.maximum.x), y1 = std::ceil(to.maximum.y);
  const Picture_Of held(image, device, x1 - x0, y1 - y0);
  const ZQP_Image *picture = held.get();
  if (!picture) return;
  const double alpha = ghosted == 1 ? (highlighted == 1 ? 1.0 : 0.2) : 1.0;
  paint_into(device, picture, x0, y0, x1 - x0, y1 - y0, 2, alpha);
}

void HK_CG_Drawing_Context::KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *layer, uint8_t highlighted,
                                                         KOT_Rectangle box) {
  if (!device || !layer) return;
  cairo_surface_t *surface = ZQP_graphics_device_surface(layer);
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
  ZQP_graphics_device_synchronize(layer);
  const double x0 = std::floor(box.minimum.x), y0 = std::floor(box.minimum.y);
  const double x1 = std::ceil(box.maximum.x), y1 = std::ceil(box.maximum.y);
  // The alpha holds for this one paint, so it is back at 1 afterwards.
  const double alpha = ghosted == 1 ? (highlighted == 1 ? 1.0 : 0.2) : 1.0;
  paint_surface_into(device, surface, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                     x0, y0, x1 - x0, y1 - y0, 2, alpha);
}
