/*
 * Draws the edited graphic into an image along one of two paths. A prepared cairo context keeps
 * the transform it arrives with, while HK_draw_into_context adds the one from
 * HK_offscreen_transform and takes it off afterwards. Both paths use the layer's drawing context
 * prototype when its type fits, and otherwise a context made for this one drawing and released by
 * its ZQ_Ref.
 */
#include "engine/documents/hk_offscreen_layer.h"

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cairo.h>
#include <cmath>

namespace {

// A drawing context made for one drawing: image flags on, no pixel
// alignment.
template <class T>
T *offscreen_new_context() {
  T *context = static_cast<T *>((new T)->KOF_init());
  context->set_KOT_draws_from_image_caches(1);
  context->set_KOT_builds_image_caches(1);
  context->set_HK_pixel_alignment(0);
  return context;
}

void offscreen_draw_graphic(ZQ_Root *graphic, HK_Drawing_Context *context) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  if (master && master->draw_part) master->draw_part->HK_draw_in_context(context);
}

}  // namespace

extern "C" KOT_Affine HK_offscreen_transform(KOT_Rectangle view, KOT_Point pixel_size) {
  // Rounding outward keeps partly covered units in the image. A view from (0.5, 0) to (9.2, 10)
  // becomes (0, 0) to (10, 10), so a 20 × 20 image is drawn at scale 2.
  const double x0 = std::floor(view.minimum.x), y0 = std::floor(view.minimum.y);
  const double x1 = std::ceil(view.maximum.x), y1 = std::ceil(view.maximum.y);
  // An empty or inverted side gives scale 0 instead of a division by zero.
  const double sx = x1 > x0 ? pixel_size.x / (x1 - x0) : 0;
  const double sy = y1 > y0 ? pixel_size.y / (y1 - y0) : 0;
  return KOT_Affine{sx, 0, 0, sy, -x0 * sx, -y0 * sy};
}

extern "C" void HK_offscreen_layer_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Offscreen_Layer, KOT_Layer_Backstore, {}, {})

HK_Offscreen_Layer *HK_Offscreen_Layer::KOT_init_with_drawing_context(KOT_Image_Data *context) {
  KOT_Layer_Backstore::KOT_init_with_drawing_context(context);
  return this;
}

void HK_Offscreen_Layer::KOT_draw_into_cg_context(cairo_t *device) {
  if (!device) return;
  auto *own = dynamic_cast<HK_CG_Drawing_Context *>(drawing_context_prototype);
  ZQ_Ref<HK_CG_Drawing_Context> made(own ? nullptr : offscreen_new_context<HK_CG_Drawing_Context>());
  HK_CG_Drawing_Context *context = own ? own : made.get();
  // The backstore's transform stays: the context reads it back.
  cairo_matrix_t matrix;
  cairo_get_matrix(device, &matrix);
  context->set_HK_cg_context(cairo_reference(device));
  context->HK_reset_graphics_state();
  // The reset may have changed the matrix, so it is put back and the state is reset once more with
  // it in place.
  cairo_set_matrix(device, &matrix);
  context->HK_reset_graphics_state();
  context->HK_clear_bounds();
  offscreen_draw_graphic(edited_object, context);
  // A prototype outlives this call and must not hold on to the device.
  context->set_HK_cg_context(nullptr);
}

void HK_Offscreen_Layer::HK_draw_into_context(HK_Drawing_Context *context) {
  if (!context) return;
  const KOT_Affine t = HK_offscreen_transform(graphic_box, pixel_size);
  context->HK_reset_graphics_state();
  context->HK_concat_transform(t);
  context->HK_clear_bounds();
  offscreen_draw_graphic(edited_object, context);
  const double determinant = t.a11 * t.a22;
  if (determinant == 0) return;
  // The inverse of the scale and shift: with scale 2 and shift -10, x became 2x - 10, and halving
  // that and adding 5 gives x again.
  context->HK_concat_transform(KOT_Affine{1 / t.a11, 0, 0, 1 / t.a22, -t.tx / t.a11, -t.ty / t.a22});
}

void HK_Offscreen_Layer::KOT_draw_into_image_rep(ZQ_Root *) {
  auto *own = dynamic_cast<HK_Drawing_Context *>(drawing_context_prototype);
  ZQ_Ref<HK_Quartz_Context_Device> made(own ? nullptr : offscreen_new_context<HK_Quartz_Context_Device>());
  HK_draw_into_context(own ? own : made.get());
}
