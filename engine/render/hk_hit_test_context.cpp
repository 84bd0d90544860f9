#include "engine/render/hk_hit_test_context.h"

#include "engine/render/internal/hk_cg_device_state.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Bytes per row of the bitmap, from cairo's own rule for 32-bit pixels;
// kept once by the class set-up.
int32_t g_row_bytes = 0;
std::once_flag g_row_bytes_once;

int32_t row_bytes_of_bitmap() {
  std::call_once(g_row_bytes_once,
                 [] { g_row_bytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, HK_HIT_TEST_PIXELS); });
  return g_row_bytes;
}

}  // namespace

HK_Hit_Test_Context *HK_Hit_Test_Context::KOF_init() {
  HK_CG_Drawing_Context::KOF_init();
  draws_from_image_caches = 1;
  builds_image_caches = 1;
  shows_edit_marks = 0;
  render_purpose = 2;
  hit_point = {0, 0};
  bounds_precheck = 1;
  hit_tolerance = 3.0;
  row_bytes = row_bytes_of_bitmap();
  if (!pixels) {
    pixels = static_cast<uint8_t *>(std::calloc(HK_HIT_TEST_PIXELS, static_cast<size_t>(row_bytes)));
    cairo_surface_t *surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, HK_HIT_TEST_PIXELS,
                                                                   HK_HIT_TEST_PIXELS, row_bytes);
    set_HK_cg_context(cairo_create(surface));
    cairo_surface_destroy(surface);  // the cairo context holds it
    // Pixels are painted or not: the device draws without antialiasing
    // (the context's own flag keeps its default).
    cairo_set_antialias(device, CAIRO_ANTIALIAS_NONE);
    bounds = {{0, 0}, {HK_HIT_TEST_PIXELS, HK_HIT_TEST_PIXELS}};
  }
  HK_apply_state_to_device();
  return this;
}

HK_Hit_Test_Context::~HK_Hit_Test_Context() {
  // The cairo context and its surface go before the pixels they draw on.
  set_HK_cg_context(nullptr);
  std::free(pixels);
}

void HK_Hit_Test_Context::HK_begin_hit_test_in_at(KOT_Event_Record *event, KOG_Point point) {
  if (event) hit_tolerance = event->hit_tolerance;
  hit_point = point;
  culling = 0;
  HK_concat_transform(inverse_transform);
  HK_concat_transform({1, 0, 0, 1, HK_HIT_TEST_CENTER_PIXEL + 1 - point.x, HK_HIT_TEST_CENTER_PIXEL + 1 - point.y});
  // The device takes the same translation whatever it had before.
  if (device && HK_affine_is_sendable(transform)) {
    cairo_matrix_t m;
    HK_cairo_matrix_of_affine(transform, &m);
    cairo_set_matrix(device, &m);
  }
  // The bitmap in the graphics' own coordinates, so that what is culled
  // against the bounds is compared in the space it is drawn in.
  const KOT_Affine &b = inverse_transform;
  const double n = HK_HIT_TEST_PIXELS;
  const double x0 = b.tx, y0 = b.ty;
  const double x1 = b.a11 * n + b.a12 * n + b.tx, y1 = b.a21 * n + b.a22 * n + b.ty;
  bounds = {{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1))},
            {static_cast<float>(std::max(x0, x1)), static_cast<float>(std::max(y0, y1))}};
}

void HK_Hit_Test_Context::HK_clear_bounds() {
  if (!pixels) return;
  cairo_surface_t *surface = get_HK_surface();
  if (surface) cairo_surface_flush(surface);
  std::memset(pixels, 0, static_cast<size_t>(row_bytes) * HK_HIT_TEST_PIXELS);
  if (surface) cairo_surface_mark_dirty(surface);
}

uint8_t HK_Hit_Test_Context::HK_alpha_at_column_row(uint32_t column, uint32_t row) {
  if (!pixels || column >= HK_HIT_TEST_PIXELS || row >= HK_HIT_TEST_PIXELS) return 0;
  uint32_t pixel;
  std::memcpy(&pixel, pixels + static_cast<size_t>(row) * row_bytes + column * 4u, 4);
  return static_cast<uint8_t>(pixel >> 24);  // ARGB32 keeps alpha in the top byte
}

bool HK_Hit_Test_Context::HK_was_hit() {
  cairo_surface_t *surface = get_HK_surface();
  if (surface) cairo_surface_flush(surface);
  uint32_t first = HK_HIT_TEST_CENTER_PIXEL, last = HK_HIT_TEST_CENTER_PIXEL;
  // A tolerance below 1 (or not a number) tests the centre pixel alone.
  if (hit_tolerance >= 1.0) {
    if (hit_tolerance >= 24.5) {
      first = 0;
      last = HK_HIT_TEST_PIXELS - 1;
    } else {
      const uint32_t k = static_cast<uint32_t>(hit_tolerance + 0.5) - 1;
      first = HK_HIT_TEST_CENTER_PIXEL - k / 4;
      last = HK_HIT_TEST_CENTER_PIXEL + k / 4;
    }
  }
  for (uint32_t row = first; row <= last; ++row)
    for (uint32_t column = first; column <= last; ++column)
      if (HK_alpha_at_column_row(column, row) != 0) return true;
  return false;
}

void HK_Hit_Test_Context::HK_paint_for_hit_test(ZQ_Root *graphic) {
  if (!graphic || !graphic->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())) return;
  KOT_Graphic_Draw *draw = static_cast<KOT_Graphic_Master *>(graphic)->get_HK_draw_part();
  if (!draw) return;
  if (auto *drawing = dynamic_cast<HK_Hit_Test_Drawing_Interface *>(draw)) drawing->KOT_draw_for_hit_test(this);
  else draw->KOF_perform_selector_with_object(ZQ_SEL("KOT_draw_for_hit_test:"), this);
}

void HK_Hit_Test_Drawing_Interface::KOT_draw_for_hit_test(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOT_draw_for_hit_test:"), nullptr, KOF_note("Provided by the draw part of the painted kind."));
}

extern "C" void HK_hit_test_context_class_setup(int32_t phase) {
  if (phase == 1) row_bytes_of_bitmap();
}

ZQ_DEFINE_CLASS(HK_Hit_Test_Context, HK_CG_Drawing_Context, {}, {})
