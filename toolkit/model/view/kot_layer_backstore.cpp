/*
 * Computes the pixel geometry of one graphic, then draws it into a cairo bitmap that comes back as
 * an image or as a drawing device. Preparation sets pixel_box, pixel_size and draw_scale, and the
 * drawing half only reads them, so drawing has meaning only after a preparation that returned 1.
 * Both forms share prepared_context for surface and transform, and the virtual
 * KOT_draw_into_cg_context does the painting. The caching methods wrap the result in an image
 * object and store it in the graphic's bounds part.
 */
#include "toolkit/model/view/kot_layer_backstore.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/image/kot_image_data.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"

ZQ_DEFINE_CLASS(KOT_Layer_Backstore, ZQ_Root, {}, {})

namespace {

// One report line on standard error (drawing may run on a worker thread,
// where the console is not used).
void backstore_report(const char *line) { std::fputs(line, stderr); }

KOT_Graphic_Bounds_Part *backstore_bounds_of(ZQ_Root *graphic) {
  auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic);
  return master ? master->bounds_part : nullptr;
}

}  // namespace

KOT_Layer_Backstore *KOT_Layer_Backstore::KOF_init() { return KOT_init_with_drawing_context(nullptr); }

KOT_Layer_Backstore *KOT_Layer_Backstore::KOT_init_with_drawing_context(KOT_Image_Data *context) {
  ZQ_Root::KOF_init();
  // The test keeps a repeated init with the context already held from releasing the very object it
  // is about to keep.
  if (context != drawing_context_prototype) {
    ZQ_RELEASE(drawing_context_prototype);
    drawing_context_prototype = context;
  }
  edited_object = nullptr;
  owner_cache = nullptr;
  does_clip = 0;
  render_scale = 1.0;
  pixel_density = 1.0;
  clip_box = {};
  pixel_size = {};
  pixel_box = {};
  graphic_box = {};
  clamp_state = KOT_CLAMP_NONE;
  return this;
}

KOT_Layer_Backstore::~KOT_Layer_Backstore() {
  ZQ_RELEASE(drawing_context_prototype);
  ZQP_image_release(rendered_image);
}

void KOT_Layer_Backstore::KOT_draw_rendered_image() {
  // An image that was never taken is dropped first, so drawing twice does not leak the earlier
  // one.
  ZQP_image_release(rendered_image);
  rendered_image = KOT_draw_prepared_image();
}

ZQP_Image *KOT_Layer_Backstore::KOT_take_rendered_image() {
  ZQP_Image *image = rendered_image;
  // Clearing the field moves ownership to the caller; otherwise the destructor would release the
  // same image again.
  rendered_image = nullptr;
  return image;
}

void KOT_Layer_Backstore::set_KOT_drawing_context_prototype(KOT_Image_Data *context) {
  ZQ_assign_retained(drawing_context_prototype, context);
}

void KOT_Layer_Backstore::KOT_draw_into_cg_context(cairo_t *) {
  kot_report_overload(ZQ_SEL("KOT_draw_into_cg_context:"), this, "Need to implement drawing to coregraphics context.");
}

void KOT_Layer_Backstore::KOT_draw_into_image_rep(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_draw_into_image_rep:"), this, "Need to implement drawing to image rep.");
}

void KOT_Layer_Backstore::KOT_capture_graphic() {}

uint8_t KOT_Layer_Backstore::KOT_prepare_render_of_graphic_form(ZQ_Root *graphic, uint32_t form) {
  const bool layer = form == KOT_RENDER_LAYER;
  edited_object = graphic;
  KOT_Graphic_Bounds_Part *bounds = backstore_bounds_of(graphic);
  KOT_Rectangle box = bounds ? bounds->bounds.graphic : KOT_Rectangle{};
  if (drawing_context_prototype) box = drawing_context_prototype->KOT_convert_rectangle(box);
  graphic_box = box;
  if (does_clip) {
    // Intersects with the clip: a graphic from 0 to 100 with a clip from 40 to 60 leaves 40 to 60,
    // while a clip from 150 to 200 gives a minimum of 150 above a maximum of 100 and returns 0.
    // That return leaves pixel_box, pixel_size and draw_scale from an earlier preparation in
    // place, so nothing may be drawn after it.
    box.minimum.x = std::fmax(box.minimum.x, clip_box.minimum.x);
    box.minimum.y = std::fmax(box.minimum.y, clip_box.minimum.y);
    box.maximum.x = std::fmin(box.maximum.x, clip_box.maximum.x);
    box.maximum.y = std::fmin(box.maximum.y, clip_box.maximum.y);
    if (box.minimum.x > box.maximum.x || box.minimum.y > box.maximum.y) return 0;  // nothing visible
    graphic_box = box;
  }
  // Rounds outward in points, before scaling: 10.3 to 19.2 becomes 10 to 20, so partly covered
  // edges stay inside the bitmap.
  const double x0 = std::floor(box.minimum.x), y0 = std::floor(box.minimum.y);
  const double x1 = std::ceil(box.maximum.x), y1 = std::ceil(box.maximum.y);
  pixel_box = {{float(x0), float(y0)}, {float(x1), float(y1)}};
  const double s = pixel_density * render_scale;
  double width = (x1 - x0) * s, height = (y1 - y0) * s;
  clamp_state = KOT_CLAMP_NONE;
  // NaN sizes (a graphic whose rectangle is not computed) fail as too small.
  if (width > KOT_BACKSTORE_PIXEL_LIMIT) {
    clamp_state = KOT_CLAMP_WIDTH;
    height = height / width * KOT_BACKSTORE_PIXEL_LIMIT;
    width = KOT_BACKSTORE_PIXEL_LIMIT;
  } else if (!(width >= 1)) {
    backstore_report(layer ? "Layer width is too small.\n" : "Image width is too small.\n");
    return 0;
  }
  // Tests the height after the width limit may have shrunk it, so 10000 by 4 becomes 2048 by about
  // 0.8 and is refused as too small. With 3000 by 6000 the first step gives 2048 by 4096, this one
  // 1024 by 2048, and clamp_state ends as KOT_CLAMP_HEIGHT alone.
  if (height > KOT_BACKSTORE_PIXEL_LIMIT) {
    clamp_state = KOT_CLAMP_HEIGHT;
    width = width / height * KOT_BACKSTORE_PIXEL_LIMIT;
    height = KOT_BACKSTORE_PIXEL_LIMIT;
  } else if (!(height >= 1)) {
    backstore_report(layer ? "Layer height is too small.\n" : "Image height is too small.\n");
    return 0;
  }
  // Rounding up keeps at least one pixel: 2 by 10000 has a width of about 0.4 after the height
  // limit and still gets a one-pixel column. draw_scale uses the unrounded sizes, so the drawing
  // may end a fraction of a pixel before the bitmap's edge.
  pixel_size = {std::ceil(width), std::ceil(height)};
  draw_scale = {width / (x1 - x0), height / (y1 - y0)};
  // Comes last so that a subclass can already read the finished geometry, and is reached only when
  // there is something to draw.
  KOT_capture_graphic();
  return 1;
}

cairo_t *KOT_Layer_Backstore::prepared_context(uint32_t form) {
  const bool layer = form == KOT_RENDER_LAYER;
  cairo_surface_t *surface = ZQP_pixel_surface_create(uint32_t(pixel_size.x), uint32_t(pixel_size.y));
  if (!surface) {
    backstore_report(layer ? "Can not make layer backstore.\n" : "Can not make image backstore.\n");
    return nullptr;
  }
  cairo_t *context = cairo_create(surface);
  cairo_surface_destroy(surface);  // the context keeps it
  // cairo_create reports failure through the status and not through a null pointer, so the failed
  // context still has to be destroyed.
  if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(context);
    backstore_report(layer ? "Can not make layer context.\n" : "Can not make image backstore.\n");
    return nullptr;
  }
  // The pixel box onto the whole bitmap, y upward.
  cairo_translate(context, -double(pixel_box.minimum.x) * draw_scale.x, double(pixel_box.maximum.y) * draw_scale.y);
  cairo_scale(context, draw_scale.x, -draw_scale.y);
  return context;
}

ZQP_Image *KOT_Layer_Backstore::KOT_draw_prepared_image() {
  cairo_t *context = prepared_context(KOT_RENDER_IMAGE);
  if (!context) return nullptr;
  cairo_save(context);
  KOT_draw_into_cg_context(context);
  cairo_restore(context);
  // Takes a reference of its own before the context goes, since the context holds the only other
  // one; the image then adopts it.
  cairo_surface_t *surface = cairo_surface_reference(cairo_get_target(context));
  cairo_destroy(context);
  ZQP_Image *image = ZQP_image_adopting_surface(surface);
  if (!image) backstore_report("Can not make image.\n");
  return image;
}

ZQP_Graphics_Device *KOT_Layer_Backstore::KOT_draw_prepared_layer() {
  cairo_t *context = prepared_context(KOT_RENDER_LAYER);
  if (!context) return nullptr;
  ZQP_Graphics_Device *layer = ZQP_graphics_device_create_for_context(context);
  cairo_destroy(context);  // the layer keeps it
  if (!layer) {
    backstore_report("Can not make layer.\n");
    return nullptr;
  }
  cairo_t *own = ZQP_graphics_device_context(layer);
  // The device's context outlives this call, so the restore hands it back with the transform it
  // came with, whatever the subclass changed within balanced saves.
  cairo_save(own);
  KOT_draw_into_cg_context(own);
  cairo_restore(own);
  ZQP_graphics_device_synchronize(layer);
  return layer;
}

ZQP_Image *KOT_Layer_Backstore::KOT_render_image_of_graphic(ZQ_Root *graphic) {
  if (!KOT_prepare_render_of_graphic_form(graphic, KOT_RENDER_IMAGE)) return nullptr;
  return KOT_draw_prepared_image();
}

ZQP_Graphics_Device *KOT_Layer_Backstore::KOT_render_layer_of_graphic(ZQ_Root *graphic) {
  if (!KOT_prepare_render_of_graphic_form(graphic, KOT_RENDER_LAYER)) return nullptr;
  return KOT_draw_prepared_layer();
}

ZQ_Root *KOT_Layer_Backstore::KOT_image_of_graphic(ZQ_Root *graphic) {
  KOT_Graphic_Bounds_Part *bounds = backstore_bounds_of(graphic);
  // A picture is reused only while its state is valid; a stale one is passed over and the graphic
  // is rendered afresh, without storing the result in its cache.
  auto *cached = bounds && bounds->image_cache_state == KOT_IMAGE_CACHE_VALID
                     ? dynamic_cast<KOI_Image *>(bounds->cached_image)
                     : nullptr;
  if (cached && cached->KOI_cg_image())
    return (new KOT_Bitmap_Image)->KOT_init_with_picture_density(cached->KOI_cg_image(), pixel_density);
  ZQP_Image *picture = KOT_render_image_of_graphic(graphic);
  if (!picture) return nullptr;
  auto *image = (new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, pixel_density);
  ZQP_image_release(picture);
  return image;
}

void KOT_Layer_Backstore::KOT_cache_graphic_async(ZQ_Root *graphic) {
  KOT_Graphic_Bounds_Part *bounds = backstore_bounds_of(graphic);
  if (!bounds) return;
  bounds->image_cache_state = KOT_IMAGE_CACHE_STALE;
  edited_object = graphic;
  KOT_render_and_store();
  // The graphic is not retained, so the pointer is dropped once the render that needed it is over.
  edited_object = nullptr;
}

void KOT_Layer_Backstore::KOT_render_and_store() {
  KOT_Graphic_Bounds_Part *bounds = backstore_bounds_of(edited_object);
  if (!bounds) return;
  ZQP_Image *picture = KOT_render_image_of_graphic(edited_object);
  ZQ_Root *image = nullptr;
  if (picture) {
    image = (new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, pixel_density);
    ZQP_image_release(picture);
  }
  // The reference created above goes with this call and is not released here. After a failed
  // render the null replaces any earlier image.
  bounds->set_KOT_cached_image(image);  // valid with an image, none without
}
