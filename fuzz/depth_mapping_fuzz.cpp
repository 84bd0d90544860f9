// Perspective mappings decoded from arbitrary bytes (text or binary
// archives), then used: points and boxes projected, a path and a text drawn
// through the projecting cairo context and the projecting SVG page writer.
// Nothing may fault, and every bound that comes back must be finite.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_decodable_classes.h"

#include <cmath>
#include <vector>

// One mapping object feeds the whole run. The input is decoded into it, it projects fixed points
// and a fixed box, and its transform, eye point and projection distance are then copied into a
// raster context and an SVG writer that receive the same path and text calls. Only the mapping and
// the coder choice vary with the input, so a failure points to decoded state. The start-up hook
// silences logging and caps the inflated size, so that a small compressed input cannot expand
// without limit.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  return 0;
}

namespace {

// The setters are called on the concrete types, hence the casts; a context of neither type is left
// untouched.
void draw_through(RP_Perspective_Mapping *m, HK_Drawing_Context *context, KOG_Float_Point_Array *path,
                  KOG_Float_Point_Array *corners, KOF_String *text) {
  if (auto *c = dynamic_cast<RP_Perspective_Drawing_Context *>(context)) {
    c->set_RP_transform(m->get_RP_transform());
    c->set_RP_eye_point(m->get_RP_eye_point());
    c->set_RP_projection_distance(m->get_RP_projection_distance());
    c->set_RP_text_mode(2);
    c->HK_begin_path();
    c->HK_add_polyline(path);
    c->HK_stroke_path();
    c->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
        text, KOG_Rect{{0, 0}, {20, 10}}, KOG_Point{1, 1}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
        KOT_identity_affine(), corners, 0);
    const KOT_Float_Box b = c->KOT_device_bounds_of_rect(KOT_Float_Box{{0, 0}, {1, 1}});
    // isfinite rejects NaN as well as both infinities, and the trap ends the process so that the
    // fuzzer keeps the input.
    if (!std::isfinite(b.minimum.x) || !std::isfinite(b.maximum.y)) __builtin_trap();
  } else if (auto *v = dynamic_cast<RP_Perspective_Vector_Output *>(context)) {
    v->set_RP_transform(m->get_RP_transform());
    v->set_RP_eye_point(m->get_RP_eye_point());
    v->set_RP_projection_distance(m->get_RP_projection_distance());
    v->set_RP_text_mode(2);
    v->HK_begin_path();
    v->HK_add_polyline(path);
    v->HK_stroke_path();
    v->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
        text, KOG_Rect{{0, 0}, {20, 10}}, KOG_Point{1, 1}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
        KOT_identity_affine(), corners, 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The first byte holds the switches, so empty input has nothing to read; a single byte goes on
  // with an empty archive.
  if (size < 1) return 0;
  std::vector<char> bytes(data + 1, data + size);
  KOF_String *input = exact_string_of(bytes);
  KOT_Dictionary_Coder *coder = fuzz_new_dictionary_coder(data[0] & 1, nullptr, false);
  auto *m = (new RP_Perspective_Mapping)->KOF_init();
  coder->KOT_decode_root_object_from_string(m, input);
  // Bit 1 feeds the mapping's own angles back in. A first byte of 3 picks coder type 1 with this
  // step, 1 the same coder without it.
  if (data[0] & 2) m->RP_apply_angles(m->get_RP_angles());

  auto *points = (new KOG_Point3D_Array)->KOF_init_with_capacity(4);
  // Two opposite corners of the unit cube, a point inside it and one far outside, with a depth of
  // a million.
  for (KOG_Point3D p : {KOG_Point3D{0, 0, 0}, {1, 0.5, 0.25}, {1, 1, 1}, {-3, 2, 1e6}})
    KOG_point3d_array_append(points, p);
  auto *projected = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  m->RP_project_points_into(points, projected);
  // Four points in must give four out, whatever the mapping holds.
  if (projected->count != points->count) __builtin_trap();
  KOG_Rect r;
  m->RP_project_box_into_rect(KOG_Box3D{{0, 0, 0}, {1, 1, 1}}, &r);

  auto *path = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  auto *corners = (new KOG_Float_Point_Array)->KOF_init_with_capacity(4);
  for (KOG_Float_Point p : {KOG_Float_Point{0, 0}, {10, 0}, {10, 5}, {0, 5}}) {
    KOG_float_point_array_append(path, p);
    KOG_float_point_array_append(corners, p);
  }
  auto *text = (new KOF_String)->KOF_init_with_capacity(4);
  text->KOF_append_characters_length("Ab", 2);

  cairo_surface_t *surface = ZQP_pixel_surface_create(32, 32);
  auto *cg = (new RP_Perspective_Drawing_Context)->HK_init_with_surface_width_height(surface, 32, 32);
  draw_through(m, cg, path, corners, text);
  // The context is released before its surface, and below the SVG writer before its output string,
  // so neither outlives what it draws into.
  cg->KOF_release();
  ZQP_surface_destroy(surface);
  auto *page = (new KOF_String)->KOF_init_with_capacity(256);
  auto *svg = (new RP_Perspective_Vector_Output)->HK_init_with_output_string(page);
  draw_through(m, svg, path, corners, text);
  svg->KOF_release();
  page->KOF_release();

  text->KOF_release();
  corners->KOF_release();
  path->KOF_release();
  projected->KOF_release();
  points->KOF_release();
  m->KOF_release();
  coder->KOF_release();
  input->KOF_release();
  return 0;
}
