// The projecting SVG page writer: projected paths and the text transform.
#include "arrays/families/kog_float_point_array.h"
#include "depthgraphs/contexts/rp_depth_vector_output.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Page coordinates map straight onto the picture plane: the tests expect a horizontal 1 to come
// out as 1 plus whatever ty holds, so the projected x follows the transformed y axis.
const KOG_Affine3D k_svg_plane = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0};

// Builds the string from pointer and length, so the text needs no terminator, and the copy stays
// as it is if the page is written to later.
std::string text_of(KOF_String *s) { return std::string(s->characters, s->length); }

}  // namespace

TEST(PerspectiveVectorOutput, TextGetsTheProjectedMatrix) {
  ZQ_Ref<KOF_String> page((new KOF_String)->KOF_init_with_capacity(256));
  ZQ_Ref<RP_Perspective_Vector_Output> out((new RP_Perspective_Vector_Output)->HK_init_with_output_string(page.get()));
  out->set_RP_transform(k_svg_plane);
  // With distance 0 the expected results show no foreshortening: lengths keep a scale of 1.
  out->set_RP_projection_distance(0);
  ZQ_Ref<KOG_Float_Point_Array> corners((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  // The corners go round the 20 by 10 frame starting at (3, 4); the matrix expected below takes
  // its x offset from that first corner.
  for (KOG_Float_Point p : {KOG_Float_Point{3, 4}, {23, 4}, {23, 14}, {3, 14}})
    KOG_float_point_array_append(corners.get(), p);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(4));
  text->KOF_append_characters_length("Ab", 2);
  out->HK_draw_text_frame_position_bounds_offset_transform_corners_flags(
      text.get(), KOG_Rect{{0, 0}, {20, 10}}, KOG_Point{0, 0}, KOG_Rect{{0, 0}, {0, 0}}, KOG_Point{0, 0},
      KOT_identity_affine(), corners.get(), 0);
  const std::string svg = text_of(page.get());
  // Unit scale with y flipped, so glyphs stand upright, then the x offset 3. The search text stops
  // there, leaving the y offset unchecked.
  EXPECT_NE(svg.find("transform=\"matrix(1 0 0 -1 3"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">Ab</text>"), std::string::npos) << svg;
  // The transform text must be empty again after the draw, or it would carry over into the next
  // text element.
  EXPECT_EQ(out->text_transform->length, 0u);
}

TEST(PerspectiveVectorOutput, PathsAreProjected) {
  ZQ_Ref<KOF_String> page((new KOF_String)->KOF_init_with_capacity(256));
  ZQ_Ref<RP_Perspective_Vector_Output> out((new RP_Perspective_Vector_Output)->HK_init_with_output_string(page.get()));
  KOG_Affine3D shifted = k_svg_plane;
  // Moves the plane by 100 along transformed y, so the path's x values 1 and 5 must be written as
  // 101 and 105.
  shifted.ty = 100;
  out->set_RP_transform(shifted);
  out->set_RP_projection_distance(0);
  out->HK_begin_path();
  out->HK_move_to({1, 2});
  out->HK_line_to({5, 2});
  out->HK_stroke_path();
  const std::string svg = text_of(page.get());
  EXPECT_NE(svg.find("101"), std::string::npos) << svg;
  EXPECT_NE(svg.find("105"), std::string::npos) << svg;
}

TEST(PerspectiveVectorOutput, CulledPolylinePairsStayApart) {
  ZQ_Ref<KOF_String> page((new KOF_String)->KOF_init_with_capacity(256));
  ZQ_Ref<RP_Perspective_Vector_Output> out((new RP_Perspective_Vector_Output)->HK_init_with_output_string(page.get()));
  out->set_RP_transform(k_svg_plane);
  out->set_RP_projection_distance(0);
  out->culling = 0;
  ZQ_Ref<KOG_Float_Point_Array> pairs((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  // Points are taken two by two: (0, 0) to (0, 10), then (7, 0) to (7, 10).
  for (KOG_Float_Point p : {KOG_Float_Point{0, 0}, {0, 10}, {7, 0}, {7, 10}}) KOG_float_point_array_append(pairs.get(), p);
  out->HK_begin_path();
  out->HK_add_polyline_culled(pairs.get());
  out->HK_stroke_path();
  const std::string svg = text_of(page.get());
  // Two segments, each starting with its own move; none joins (0, 10) to (7, 0).
  size_t moves = 0;
  // Counts every capital M on the page, so this works as long as the writer emits that letter for
  // moves alone.
  for (size_t at = svg.find('M'); at != std::string::npos; at = svg.find('M', at + 1)) ++moves;
  EXPECT_EQ(moves, 2u) << svg;
}
