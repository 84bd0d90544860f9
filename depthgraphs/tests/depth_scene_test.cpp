// A reference scene: the twelve edges of a unit cube at the default angles
// of the mapping, drawn face by face through the projecting cairo context
// and through the projecting SVG page writer; the SVG (which must parse)
// rasterised by librsvg matches the cairo pixels.
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t k_scene_size = 200;

// t after a: p -> t(a(p)).
KOG_Affine3D compose(const KOG_Affine3D &t, const KOG_Affine3D &a) {
  KOG_Affine3D r;
  r.m11 = t.m11 * a.m11 + t.m12 * a.m21 + t.m13 * a.m31;
  r.m12 = t.m11 * a.m12 + t.m12 * a.m22 + t.m13 * a.m32;
  r.m13 = t.m11 * a.m13 + t.m12 * a.m23 + t.m13 * a.m33;
  r.m21 = t.m21 * a.m11 + t.m22 * a.m21 + t.m23 * a.m31;
  r.m22 = t.m21 * a.m12 + t.m22 * a.m22 + t.m23 * a.m32;
  r.m23 = t.m21 * a.m13 + t.m22 * a.m23 + t.m23 * a.m33;
  r.m31 = t.m31 * a.m11 + t.m32 * a.m21 + t.m33 * a.m31;
  r.m32 = t.m31 * a.m12 + t.m32 * a.m22 + t.m33 * a.m32;
  r.m33 = t.m31 * a.m13 + t.m32 * a.m23 + t.m33 * a.m33;
  const KOG_Point3D moved = RP_apply_affine3d(t, KOG_Point3D{a.tx, a.ty, a.tz});
  r.tx = moved.x;
  r.ty = moved.y;
  r.tz = moved.z;
  return r;
}

// Plane coordinates onto four faces of a cube of side 200 centred on the
// origin: z = -100 and z = 100 (x, y) and y = -100 and y = 100 (x, z).
KOG_Affine3D face(int k) {
  switch (k) {
    case 0: return {1, 0, 0, 0, 1, 0, 0, 0, 1, -100, -100, -100};
    case 1: return {1, 0, 0, 0, 1, 0, 0, 0, 1, -100, -100, 100};
    case 2: return {1, 0, 0, 0, 0, 0, 0, 1, 0, -100, -100, -100};
    default: return {1, 0, 0, 0, 0, 0, 0, 1, 0, -100, 100, -100};
  }
}

// Draws the square (0..200)^2 of every face (the side faces only their
// vertical edges), the page centred, in parallel projection scaled by 0.8.
template <class Context>
void draw_cube(Context *c) {
  ZQ_Ref<RP_Perspective_Mapping> m((new RP_Perspective_Mapping)->KOF_init());
  m->RP_apply_angles(m->get_RP_angles());
  KOG_Affine3D page = {0.8, 0, 0, 0, 0.8, 0, 0, 0, -0.8, 0, 100, 100};  // depth kept, y and z to the page
  ZQ_Ref<KOT_Color_Value> black((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1));
  c->HK_set_stroke_color(black.get());
  c->HK_set_line_width(2);
  c->set_RP_projection_distance(0);
  for (int k = 0; k < 4; ++k) {
    c->set_RP_transform(compose(page, compose(m->get_RP_transform(), face(k))));
    ZQ_Ref<KOG_Float_Point_Array> edges((new KOG_Float_Point_Array)->KOF_init_with_capacity(8));
    if (k < 2) {
      for (KOG_Float_Point p : {KOG_Float_Point{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}})
        KOG_float_point_array_append(edges.get(), p);
      c->HK_begin_path();
      c->HK_add_polyline(edges.get());
    } else {
      for (KOG_Float_Point p : {KOG_Float_Point{0, 0}, {0, 200}, {200, 0}, {200, 200}})
        KOG_float_point_array_append(edges.get(), p);
      c->HK_begin_path();
      c->HK_add_segment_pairs(edges.get());
    }
    c->HK_stroke_path();
  }
}

}  // namespace

TEST(PerspectiveScene, CubeThroughCairoAndSvgAgree) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_scene_size, k_scene_size);
  {
    ZQ_Ref<RP_Perspective_Drawing_Context> cg(
        static_cast<RP_Perspective_Drawing_Context *>((new RP_Perspective_Drawing_Context)
                                                          ->HK_init_with_surface_width_height(surface, k_scene_size, k_scene_size)));
    draw_cube(cg.get());
  }
  cairo_surface_flush(surface);
  ZQP_Bitmap png;
  ZQP_pixel_surface_read(surface, &png);
  ZQP_surface_destroy(surface);

  ZQ_Ref<RP_Perspective_Vector_Output> svg((new RP_Perspective_Vector_Output)->KOF_init());
  svg->bounds = {{0, 0}, {k_scene_size, k_scene_size}};
  svg->set_HK_flip_y(0);
  svg->culling = 0;
  svg->HK_reset_graphics_state();
  svg->HK_begin_page();
  draw_cube(svg.get());
  svg->HK_end_page();
  const std::string text = KOF_text(svg->get_HK_representation());
  ZQP_Bitmap from_svg;
  std::string error;
  ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(text.data()), text.size(), 72, &from_svg, &error))
      << error;
  ASSERT_EQ(from_svg.width, png.width);
  ASSERT_EQ(from_svg.height, png.height);
  uint32_t painted = 0, mismatched = 0;
  for (size_t i = 3; i < png.pixels.size(); i += 4) {
    painted += png.pixels[i] > 128;
    mismatched += std::abs(int(png.pixels[i]) - int(from_svg.pixels[i])) > 128;
  }
  EXPECT_GT(painted, 800u);                // twelve edges of about 100 pixels, 2 wide
  EXPECT_LT(mismatched, painted / 20 + 1);  // edge pixels may differ by antialiasing
}
