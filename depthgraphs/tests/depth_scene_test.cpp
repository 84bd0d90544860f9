// A reference scene: the twelve edges of a unit cube at the default angles
// of the mapping, drawn face by face through the projecting cairo context
// and through the projecting SVG page writer; the SVG (which must parse)
// rasterised by librsvg matches the cairo pixels.
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/contexts/rp_depth_drawing_context.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/svg/zqp_svg.h"
#include "engine/kinds/hk_kit_font.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t k_scene_size = 200;

// t after a: p -> t(a(p)), as the graph composes its plane transforms.
KOG_Affine3D compose(const KOG_Affine3D &t, const KOG_Affine3D &a) { return RP_compose_affine3d(t, a); }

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

namespace {

// The interface fonts of a user facility (the shared cover kept as it was).
struct Scene_Font_Scope {
  KOT_Font_Cover *saved = KOT_Font_Cover::get_KOT_default_cover();
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<HK_Kit_Font> font;
  Scene_Font_Scope() {
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(1));
    facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
    KOT_Font *kit = facility->font_cover ? facility->font_cover->get_KOT_large_font() : nullptr;
    if (kit) font.reset((new HK_Kit_Font)->HK_init_with_font(kit));
  }
  ~Scene_Font_Scope() { KOT_Font_Cover::set_KOT_default_cover(saved); }
};

// A text label on the cube's bottom face (plane frame 80 by 20 at (60, 90)
// to (140, 110)).
template <class Context>
void draw_label(Context *c, HK_Kit_Font *font) {
  c->HK_set_font(font);
  ZQ_Ref<RP_Perspective_Mapping> m((new RP_Perspective_Mapping)->KOF_init());
  m->RP_apply_angles(m->get_RP_angles());
  KOG_Affine3D page = {0.8, 0, 0, 0, 0.8, 0, 0, 0, -0.8, 0, 100, 100};
  ZQ_Ref<KOT_Color_Value> black((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1));
  c->HK_set_text_color(black.get());
  c->HK_set_fill_color(black.get());
  c->set_RP_projection_distance(0);
  c->set_RP_transform(compose(page, compose(m->get_RP_transform(), face(0))));
  ZQ_Ref<KOG_Float_Point_Array> corners((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  // The page runs downward: the frame's upper edge is at the lower plane y,
  // so the label reads unmirrored on the page.
  for (KOG_Float_Point p : {KOG_Float_Point{60, 110}, {140, 110}, {140, 90}, {60, 90}})
    KOG_float_point_array_append(corners.get(), p);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(8));
  text->KOF_append_characters_length("CUBE", 4);
  c->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
      text.get(), KOG_Rect{{0, 0}, {80, 20}}, KOG_Point{4, 4}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
      KOT_identity_affine(), corners.get(), 0);
}

// The box of the pixels painted more than half opaque; false when none is.
bool painted_box(const ZQP_Bitmap &b, uint32_t box[4]) {
  box[0] = box[1] = UINT32_MAX;
  box[2] = box[3] = 0;
  for (uint32_t y = 0; y < b.height; ++y)
    for (uint32_t x = 0; x < b.width; ++x)
      if (b.pixels[(size_t(y) * b.width + x) * 4 + 3] > 128) {
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
      }
  return box[0] != UINT32_MAX;
}

}  // namespace

TEST(PerspectiveScene, ALabelLandsInOnePlaceThroughCairoAndSvg) {
  Scene_Font_Scope fonts;
  ASSERT_NE(fonts.font.get(), nullptr);
  cairo_surface_t *surface = ZQP_pixel_surface_create(k_scene_size, k_scene_size);
  {
    ZQ_Ref<RP_Perspective_Drawing_Context> cg(static_cast<RP_Perspective_Drawing_Context *>(
        (new RP_Perspective_Drawing_Context)->HK_init_with_surface_width_height(surface, k_scene_size, k_scene_size)));
    draw_label(cg.get(), fonts.font.get());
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
  draw_label(svg.get(), fonts.font.get());
  svg->HK_end_page();
  const std::string text = KOF_text(svg->get_HK_representation());
  EXPECT_NE(text.find("matrix("), std::string::npos);
  ZQP_Bitmap from_svg;
  std::string error;
  ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(text.data()), text.size(), 72, &from_svg, &error))
      << error;
  uint32_t a[4], b[4];
  ASSERT_TRUE(painted_box(png, a));
  ASSERT_TRUE(painted_box(from_svg, b)) << text;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(a[k]), double(b[k]), 4.0) << k << "\n" << text;
}
