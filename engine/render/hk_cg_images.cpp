// Images of the cairo drawing context: decoded images drawn with a
// composite code, an alpha and a transform, and cached images drawn into
// whole units, dimmed while the context is ghosted.
#include <cairo.h>

#include <cmath>

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/internal/hk_cg_device_state.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_image.h"

namespace {

// The decoded picture of an image object for one drawing (nil for other
// objects and images that have none); a picture kept compressed is decoded
// for the drawing and let go after it.
class Picture_Of {
 public:
  explicit Picture_Of(ZQ_Root *image) {
    auto *kit_image = dynamic_cast<KOI_Image *>(image);
    picture_ = kit_image ? kit_image->KOI_retained_picture() : nullptr;
  }
  ~Picture_Of() { ZQP_image_release(picture_); }
  Picture_Of(const Picture_Of &) = delete;
  Picture_Of &operator=(const Picture_Of &) = delete;
  const ZQP_Image *get() const { return picture_; }

 private:
  ZQP_Image *picture_;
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
  const Picture_Of held(image);
  const ZQP_Image *picture = held.get();
  if (!picture) return;
  const int32_t code = operation > 10 ? 0 : int32_t(operation);
  if (m.a12 != 0 || m.a21 != 0 || std::isnan(m.a12) || std::isnan(m.a21)) {
    if (!HK_affine_is_sendable(m)) return;  // no area to draw into
    cairo_matrix_t matrix;
    HK_cairo_matrix_of_affine(m, &matrix);
    cairo_save(device);
    cairo_transform(device, &matrix);
    paint_into(device, picture, 0, 0, size.x, size.y, code, alpha);
    cairo_restore(device);
  } else {
    paint_into(device, picture, m.tx, m.ty, size.x * m.a11, size.y * m.a22, code, alpha);
  }
}

void HK_CG_Drawing_Context::KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t,
                                                                         uint8_t highlighted, KOT_Float_Box from,
                                                                         KOT_Float_Box to) {
  if (!device) return;
  const Picture_Of held(image);
  const ZQP_Image *picture = held.get();
  if (!picture) return;
  const double x0 = std::floor(from.minimum.x), y0 = std::floor(from.minimum.y);
  const double x1 = std::ceil(to.maximum.x), y1 = std::ceil(to.maximum.y);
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
