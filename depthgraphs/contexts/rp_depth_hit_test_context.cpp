/*
 * Finds out whether the graphics paint anything near a view point by drawing them into a tiny
 * bitmap and reading its alpha back. KOF_init creates the bitmap and a cairo context on it. For a
 * test, HK_begin_hit_test_in_at aims the transform at the point, the graphics paint, and
 * HK_was_hit looks at the pixels. Paint from an earlier test stays until HK_clear_bounds runs, so
 * that call belongs before the next painting.
 */
#include "depthgraphs/contexts/rp_depth_hit_test_context.h"

#include "foundation/core/zq_method.h"
#include "toolkit/kit/kot_event_record.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

RP_Perspective_Hit_Test_Context *RP_Perspective_Hit_Test_Context::KOF_init() {
  RP_Perspective_Drawing_Context::KOF_init();
  culling = 0;
  draws_from_image_caches = 1;
  shows_edit_marks = 0;
  render_purpose = 2;
  hit_point = {0, 0};
  bounds_precheck = 0;
  hit_tolerance = 3.0;
  object_link = nullptr;
  row_bytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, RP_HIT_TEST_PIXELS);
  // A repeated call keeps the bitmap and its context and resets just the settings. If the
  // allocation fails, pixels stays null and tests report no hit.
  if (!pixels) {
    pixels = static_cast<uint8_t *>(std::calloc(RP_HIT_TEST_PIXELS, static_cast<size_t>(row_bytes)));
    if (pixels) {
      cairo_surface_t *surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, RP_HIT_TEST_PIXELS,
                                                                     RP_HIT_TEST_PIXELS, row_bytes);
      set_HK_cg_context(cairo_create(surface));
      cairo_surface_destroy(surface);  // the cairo context holds it
      cairo_set_antialias(device, CAIRO_ANTIALIAS_NONE);
      bounds = {{0, 0}, {RP_HIT_TEST_PIXELS, RP_HIT_TEST_PIXELS}};
    }
  }
  HK_apply_state_to_device();
  return this;
}

RP_Perspective_Hit_Test_Context::~RP_Perspective_Hit_Test_Context() {
  // The cairo context and its surface go before the pixels they draw on.
  set_HK_cg_context(nullptr);
  std::free(pixels);
  pixels = nullptr;
}

void RP_Perspective_Hit_Test_Context::HK_clear_bounds() {
  if (!pixels) return;
  cairo_surface_t *surface = get_HK_surface();
  // Cairo wants a flush before its pixels are written directly and a mark-dirty after.
  if (surface) cairo_surface_flush(surface);
  std::memset(pixels, 0, static_cast<size_t>(row_bytes) * RP_HIT_TEST_PIXELS);
  if (surface) cairo_surface_mark_dirty(surface);
}

void RP_Perspective_Hit_Test_Context::HK_begin_hit_test_in_at(KOT_Event_Record *event, KOG_Point point) {
  if (event) hit_tolerance = event->get_KOT_hit_tolerance();
  hit_point = point;
  culling = 0;
  // With the current transform undone, the shift below works in view coordinates: x = 100 gets 5 +
  // 1 - 100 = -94 and lands on 6.
  HK_concat_transform(inverse_transform);
  HK_concat_transform(
      {1, 0, 0, 1, RP_HIT_TEST_CENTER_PIXEL + 1 - point.x, RP_HIT_TEST_CENTER_PIXEL + 1 - point.y});
  // The device takes that transform whatever it had before.
  const KOT_Affine &t = transform;
  // A singular matrix would put the cairo context into a lasting error state, hence the
  // determinant test.
  if (device && std::isfinite(t.a11) && std::isfinite(t.a12) && std::isfinite(t.a21) && std::isfinite(t.a22) &&
      std::isfinite(t.tx) && std::isfinite(t.ty) && t.a11 * t.a22 - t.a12 * t.a21 != 0) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a11, t.a21, t.a12, t.a22, t.tx, t.ty);
    cairo_set_matrix(device, &m);
  }
  // The bitmap in the graphics' own coordinates.
  const KOT_Affine &b = inverse_transform;
  const double n = RP_HIT_TEST_PIXELS;
  const double x0 = b.tx, y0 = b.ty;
  const double x1 = b.a11 * n + b.a12 * n + b.tx, y1 = b.a21 * n + b.a22 * n + b.ty;
  bounds = {{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1))},
            {static_cast<float>(std::max(x0, x1)), static_cast<float>(std::max(y0, y1))}};
}

uint8_t RP_Perspective_Hit_Test_Context::HK_alpha_at_column_row(uint32_t column, uint32_t row) {
  if (!pixels || column >= RP_HIT_TEST_PIXELS || row >= RP_HIT_TEST_PIXELS) return 0;
  uint32_t pixel;
  // Cairo stores the pixel as a native 32-bit word, so the shift below works in either byte order.
  std::memcpy(&pixel, pixels + static_cast<size_t>(row) * row_bytes + column * 4u, 4);
  return static_cast<uint8_t>(pixel >> 24);  // ARGB32 keeps alpha in the top byte
}

uint8_t RP_Perspective_Hit_Test_Context::HK_was_hit() {
  cairo_surface_t *surface = get_HK_surface();
  if (surface) cairo_surface_flush(surface);
  uint32_t lo = RP_HIT_TEST_CENTER_PIXEL, hi = RP_HIT_TEST_CENTER_PIXEL + 1;
  // A tolerance below 1 (or not a number) tests the centre pixel alone.
  if (hit_tolerance >= 1.0) {
    const double rounded = std::floor(hit_tolerance + 0.5);
    // The cap comes before the cast, since converting a huge or infinite double to uint32_t is
    // undefined. Tolerance 9 gives b = 8 and pixels 3 to 7; the default 3 gives b = 2, b / 4 = 0
    // and the centre pixel alone.
    const uint32_t b = rounded >= 25 ? 24u : static_cast<uint32_t>(rounded) - 1;
    if (b < 24) {
      lo = RP_HIT_TEST_CENTER_PIXEL - std::min(b / 4, RP_HIT_TEST_CENTER_PIXEL);
      hi = std::min(b / 4 + RP_HIT_TEST_CENTER_PIXEL + 1, RP_HIT_TEST_PIXELS);
    } else {
      lo = 0;
      hi = RP_HIT_TEST_PIXELS;
    }
  }
  for (uint32_t row = lo; row < hi; ++row)
    for (uint32_t column = lo; column < hi; ++column)
      if (HK_alpha_at_column_row(column, row) != 0) return 1;
  return 0;
}

extern "C" void RP_perspective_hit_test_context_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(RP_Perspective_Hit_Test_Context, RP_Perspective_Drawing_Context, {}, {})
