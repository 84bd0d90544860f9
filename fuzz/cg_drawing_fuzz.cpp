// Fuzzes the cairo drawing context with arbitrary drawing: the bytes are
// read as a list of operations (state setters, dashes, transforms, saves
// and restores, path element code lists with their values, paints,
// gradient fills, clips), each taking its numbers from the bytes that
// follow (floats by their bit patterns, so NaN, infinities and huge values
// come too; finite values stay within cairo's coordinate range). After
// every operation the cairo context must still draw: nothing may put it
// into cairo's lasting error state. The bytes are read in one order
// whatever the compiler (arguments are read into locals first), so a saved
// input draws the same in every build that replays it.
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "platform/graphics/zqp_graphics.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Reader {
  const uint8_t *data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  float number() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | byte();
    // Half the time a small whole number, so that drawing reaches the pixels.
    if (bits & 1) return static_cast<float>(static_cast<int32_t>(bits >> 1) % 64);
    float value;
    std::memcpy(&value, &bits, 4);
    // Finite values stay within cairo's own coordinate range (its fixed
    // point numbers end near 8 million); NaN and infinities come as they are.
    return std::isfinite(value) ? std::fmod(value, 1e4f) : value;
  }
  KOG_Float_Point point() { return {number(), number()}; }
};

void draw(HK_CG_Drawing_Context *c, Reader &r) {
  KOT_Color_Value *a = (new KOT_Color_Value)->KOF_init();
  KOT_Color_Value *b = (new KOT_Color_Value)->KOF_init();
  KOF_Unsigned_Array *codes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(16);
  KOF_Float_Array *values = (new KOF_Float_Array)->KOF_init_with_capacity(16);
  for (int steps = 0; r.more() && steps < 200; ++steps) {
    const uint8_t op = r.byte() % 20;
    switch (op) {
      case 0: c->HK_set_line_width(r.number()); break;
      case 1: c->HK_set_line_cap(r.byte()); c->HK_set_line_join(r.byte()); break;
      case 2: c->HK_set_miter_limit(r.number()); break;
      case 3: {
        values->length = 0;
        for (uint8_t n = r.byte() % 6; n > 0; --n) KOF_float_array_append(values, r.number());
        const bool dashed = r.byte() & 1;
        c->HK_set_line_dash_phase(dashed ? values : nullptr, r.number());
        break;
      }
      case 4: c->HK_concat_transform({r.number(), r.number(), r.number(), r.number(), r.number(), r.number()}); break;
      case 5: c->HK_translate({r.number(), r.number()}); c->HK_scale({r.number(), r.number()}); break;
      case 6: c->HK_save_graphics_state(); break;
      case 7: c->HK_restore_graphics_state(); break;
      case 8: {
        a->color = {int32_t(r.byte() % 16), r.number(), r.number(), r.number(), r.number(), r.number(), 0, -1};
        if (r.byte() & 1) c->HK_set_fill_color(a); else c->HK_set_stroke_color(a);
        break;
      }
      case 9: {
        codes->length = 0;
        values->length = 0;
        for (uint8_t n = r.byte() % 12; n > 0; --n) {
          const uint8_t k = r.byte();
          KOF_unsigned_array_append(codes, k < 200 ? k % 10 : 1001 + k % 4);
        }
        for (uint8_t n = r.byte() % 24; n > 0; --n) KOF_float_array_append(values, r.number());
        c->HK_add_path_elements_points(codes, values);
        break;
      }
      case 10: c->HK_perform_paint_code(1000 + r.byte() % 10); break;
      case 11: c->HK_move_to(r.point()); c->HK_line_to(r.point()); break;
      case 12: {
        const KOG_Float_Point p1 = r.point(), p2 = r.point(), p3 = r.point();
        c->HK_curve_to_control1_control2(p1, p2, p3);
        break;
      }
      case 13: {
        const KOG_Float_Point corner = r.point(), to = r.point();
        c->HK_arc_to_corner_to_radius(corner, to, r.number());
        break;
      }
      case 14: {
        const KOG_Float_Point center = r.point();
        const float radius = r.number(), start = r.number(), end = r.number();
        c->HK_arc_center_radius_start_end_clockwise(center, radius, start, end, r.byte());
        break;
      }
      case 15: {
        b->color = {int32_t(r.byte() % 16), r.number(), r.number(), r.number(), r.number(), r.number(), 0, -1};
        const uint32_t kind = r.byte() % 8, rule = r.byte() % 3;
        const bool linear = r.byte() & 1;
        const KOG_Float_Point p0 = r.point(), p1 = r.point();
        const float n0 = r.number();
        if (linear)
          c->HK_fill_linear_gradient_end_color_rule_kind_start_end_period(a, b, rule, kind, p0, p1, n0);
        else
          c->HK_fill_radial_gradient_end_color_rule_kind_center_end_center_radius_period(a, b, rule, kind, p0, p1,
                                                                                         n0, r.number());
        break;
      }
      case 16: {
        const KOG_Float_Point p0 = r.point(), p1 = r.point();
        c->HK_stroke_rect({{p0.x, p0.y}, {p1.x, p1.y}});
        break;
      }
      case 17: c->HK_clip_to_bounds(); c->HK_clear_bounds(); break;
      case 18: c->set_HK_stroke_in_device_space(1); c->set_HK_segmentwise_stroking(r.byte() & 1); break;
      default: c->HK_reset_graphics_state(); break;
    }
    // No call may leave the device in cairo's lasting error state.
    if (c->get_HK_cg_context() && cairo_status(c->get_HK_cg_context()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "operation %d left the device in error: %s\n", int(op),
                   cairo_status_to_string(cairo_status(c->get_HK_cg_context())));
      std::abort();
    }
  }
  codes->KOF_release();
  values->KOF_release();
  a->KOF_release();
  b->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  cairo_surface_t *surface = ZQP_pixel_surface_create(32, 32);
  HK_CG_Drawing_Context *c = (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 32, 32);
  Reader r{data, size};
  draw(c, r);
  if (cairo_status(c->get_HK_cg_context()) != CAIRO_STATUS_SUCCESS) std::abort();
  c->KOF_release();
  ZQP_surface_destroy(surface);
  // The same drawing into the hit-test bitmap.
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, {16, 16});
  Reader again{data, size};
  draw(h, again);
  h->HK_was_hit();
  if (cairo_status(h->get_HK_cg_context()) != CAIRO_STATUS_SUCCESS) std::abort();
  h->KOF_release();
  return 0;
}
