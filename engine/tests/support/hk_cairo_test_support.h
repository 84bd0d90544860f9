// A cairo drawing context over a pixel surface for the engine's tests, and
// reading back what it painted.
#pragma once

#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/graphics/zqp_graphics.h"

#include <cairo.h>

#include <cstdint>

struct Pixel_Context {
  cairo_surface_t *surface;
  ZQ_Ref<HK_CG_Drawing_Context> c;
  Pixel_Context(uint32_t width, uint32_t height)
      : surface(ZQP_pixel_surface_create(width, height)),
        c((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, width, height)) {}
  ~Pixel_Context() { ZQP_surface_destroy(surface); }
  cairo_t *device() const { return c->get_HK_cg_context(); }
  // The RGBA bytes of pixel (x, y), colours no longer multiplied by alpha.
  uint32_t rgba(uint32_t x, uint32_t y) const {
    cairo_surface_flush(surface);
    ZQP_Bitmap bitmap;
    ZQP_pixel_surface_read(surface, &bitmap);
    const uint8_t *p = bitmap.pixels.data() + y * bitmap.bytes_per_row() + x * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  }
};

inline KOT_Color_Value *rgb_color(float r, float g, float b, float a = 1) {
  return (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(r, g, b, a);
}

inline KOT_Color_Value *color_of(const KOT_Color_Record &record) {
  return (new KOT_Color_Value)->KOT_init_with_color_record(record);
}
