// The path kind: the frame of its points, frames and transforms, its
// archive, the replay of its elements on the cairo context, its hit test
// (only where filled) and the callout outline written into its source.
#include "engine/kinds/hk_callout_path.h"
#include "engine/kinds/hk_path.h"
#include "engine/kinds/hk_path_data_text.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace path_kind_test {

struct Path_Scene {
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Path_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {40, 40}});
    mapping->HK_set_view_rect({{0, 0}, {40, 40}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    g.reset(HK_Path::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    g->edit_part->does_draw_through_edit_part = 0;
  }
  HK_Path_Source *source() const { return static_cast<HK_Path_Source *>(g->source_part); }
  HK_Path_Draw *draw() const { return static_cast<HK_Path_Draw *>(g->draw_part); }
  // The path from its text, then the two updates.
  void set(const char *text) {
    ZQ_Ref<HK_Path_Data_Text> coder((new HK_Path_Data_Text)->HK_init_with_graphic(g.get()));
    ZQ_Ref<KOF_String> t(key(text));
    coder->HK_read_data_text(t.get());
  }
  std::vector<double> values() const {
    KOF_Double_Array *v = source()->get_HK_path_values();
    return {v->elements, v->elements + v->length};
  }
  KOT_Rectangle frame() const { return g->bounds_part->bounds.reference; }
};

void expect_rect(const KOT_Rectangle &r, double x0, double y0, double x1, double y1, const char *what) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0) << what;
  EXPECT_DOUBLE_EQ(r.minimum.y, y0) << what;
  EXPECT_DOUBLE_EQ(r.maximum.x, x1) << what;
  EXPECT_DOUBLE_EQ(r.maximum.y, y1) << what;
}

ZQP_Bitmap painted(Path_Scene &s) {
  cairo_surface_t *surface = ZQP_pixel_surface_create(40, 40);
  {
    ZQ_Ref<HK_CG_Drawing_Context> image(
        (new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 40, 40));
    cairo_matrix_t flip;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, 40);
    cairo_set_matrix(image->get_HK_cg_context(), &flip);
    image->HK_reset_graphics_state();
    image->culling = 0;
    s.draw()->HK_draw_in_context(image.get());
    image->HK_flush();
  }
  ZQP_Bitmap bitmap;
  EXPECT_TRUE(ZQP_pixel_surface_read(surface, &bitmap));
  ZQP_surface_destroy(surface);
  return bitmap;
}

int path_alpha_at(const ZQP_Bitmap &b, int x, int y) { return b.pixels[((39 - y) * b.width + x) * 4 + 3]; }

}  // namespace path_kind_test

using namespace path_kind_test;

TEST(PathKind, TheFrameCountsControlPointsButNotCircles) {
  Path_Scene s;
  s.set("move to point: 10 20\nadd curve: 0 50 30 -5 20 20\nadd clockwise arc: 40 20 40 30 99\nclose path\n");
  expect_rect(s.frame(), 0, -5, 40, 50, "curve and arc");
  // Codes that name no point keep the frame they had.
  s.set("add clockwise circle: 100 100 50 0 3\nsolid fill path\n");
  expect_rect(s.frame(), 0, -5, 40, 50, "circles only");
  // One horizontal line: y keeps its scale and moves to the bottom edge,
  // x fills the frame.
  s.set("move to point: 0 5\nadd line to point: 10 5\n");
  s.source()->HK_set_frame(KOT_Rectangle{{20, 0}, {40, 30}});
  EXPECT_EQ(s.values(), (std::vector<double>{20, 0, 40, 0}));
  expect_rect(s.frame(), 20, 0, 40, 30, "stored as given");
  // A transform moves points, not radii nor circle values, then the frame
  // is recomputed.
  s.set("move to point: 1 1\nadd clockwise arc: 2 1 2 2 0.5\nadd clockwise circle: 5 5 1 0 1\n");
  s.source()->KOT_compute_linear_mapping(KOT_Transform{2, 0, 0, 2, 10, 0});
  EXPECT_EQ(s.values(), (std::vector<double>{12, 2, 14, 2, 14, 4, 0.5, 5, 5, 1, 0, 1}));
  expect_rect(s.frame(), 12, 2, 14, 4, "transformed");
  s.source()->HK_set_frame(KOT_Rectangle{{0, 0}, {1, 1}});
  EXPECT_EQ(s.values()[2], 1);
}

TEST(PathKind, ArchiveKeepsValuesAndCodes) {
  Path_Scene s;
  s.set("open path\nmove to point: 1 2\nadd line to point: 3.5 -4\nstroke path\n");
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, s.g.get(), o)));
  w->KOT_encode_root_object(s.source());
  Path_Scene t;
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, t.g.get(), o)));
  r->KOT_decode_root_object_from_string(t.source(), w->get_KOT_encoding());
  EXPECT_EQ(t.values(), (std::vector<double>{1, 2, 3.5, -4})) << KOF_text(w->get_KOT_encoding());
  KOF_Unsigned_Array *codes = t.source()->get_HK_path_codes();
  EXPECT_EQ(std::vector<uint32_t>(codes->elements, codes->elements + codes->length),
            (std::vector<uint32_t>{6, 1, 2, 1001}));
}

TEST(PathKind, PaintsItsFillAndIsHitOnlyThere) {
  Path_Scene s;
  HK_Graphic_Attributes *a = s.draw()->attributes;
  a->fill_mode = HK_FILL_WINDING;
  a->stroke_mode = 0;
  HK_set_color_record(a->fill_color, KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1});
  s.set("move to point: 5 5\nadd line to point: 20 5\nadd line to point: 20 20\nadd line to point: 5 20\n");
  const ZQP_Bitmap b = painted(s);
  EXPECT_GT(path_alpha_at(b, 12, 12), 200);
  EXPECT_EQ(path_alpha_at(b, 30, 30), 0);

  auto *edit = static_cast<HK_Path_Edit *>(s.g->edit_part);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  struct Case {
    double x, y;
    uint8_t fill, hits_fill, hit;
  } cases[] = {{12, 12, 1, 1, 1}, {30, 30, 1, 1, 0}, {12, 12, 0, 1, 0}, {12, 12, 1, 0, 0}, {20, 12, 0, 1, 0}};
  for (const Case &k : cases) {
    a->fill_mode = k.fill;
    a->stroke_mode = 2;  // a stroke never makes a hit
    edit->set_HK_hits_fill(k.hits_fill);
    // The polygon flags a path keeps change nothing; the indices reset.
    edit->set_HK_hits_vertices_always(1);
    edit->set_HK_hit_point(3);
    edit->set_HK_knot_index(3);
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    EXPECT_EQ(edit->KOT_hit_test(h.get()), k.hit) << k.x << "," << k.y << " fill " << int(k.fill);
    EXPECT_EQ(edit->get_HK_hit_point(), -1);
    EXPECT_EQ(edit->get_HK_knot_index(), -1);
  }
}

TEST(PathKind, CalloutBoxAndPointer) {
  Path_Scene s;
  HK_Path_Source *source = s.source();
  // The plain box: pixel centres, rounded corners, ten elements.
  HK_build_callout_path(source, 0, 0, 0, 5, 0, 0, KOT_Rectangle{{10.3, 20.7}, {110.2, 80.6}});
  KOF_Double_Array *v = source->get_HK_path_values();
  KOF_Unsigned_Array *c = source->get_HK_path_codes();
  ASSERT_EQ(c->length, 10u);
  ASSERT_EQ(v->length, 30u);
  EXPECT_EQ(std::vector<double>(v->elements, v->elements + 7), (std::vector<double>{106.5, 20.5, 111.5, 20.5, 111.5, 25.5, 5}));
  EXPECT_EQ(c->elements[0], 1u);
  EXPECT_EQ(c->elements[1], 5u);
  EXPECT_EQ(c->elements[9], 7u);
  EXPECT_DOUBLE_EQ(v->elements[28], 106.5);  // the line back to the start
  // Top pointer in the middle: the box top drops to 40.5.
  HK_build_callout_path(source, 1, 2, 0, 5, 20, 0, KOT_Rectangle{{0, 0}, {100, 60}});
  ASSERT_EQ(c->length, 13u);
  ASSERT_EQ(v->length, 36u);
  // move 2, arc 5, line 2, arc 5: the pointer's three lines follow.
  EXPECT_EQ(std::vector<double>(v->elements + 14, v->elements + 20), (std::vector<double>{60.5, 40.5, 50.5, 60.5, 40.5, 40.5}));
  EXPECT_DOUBLE_EQ(v->elements[10], 40.5);  // the top-right arc's corner
  // Near the top-right corner: that arc is left out.
  HK_build_callout_path(source, 1, 2, 0, 5, 20, 38, KOT_Rectangle{{0, 0}, {100, 60}});
  ASSERT_EQ(c->length, 11u);
  ASSERT_EQ(v->length, 29u);
  EXPECT_EQ(std::vector<double>(v->elements + 7, v->elements + 13), (std::vector<double>{100.5, 30.5, 88.5, 60.5, 90.5, 40.5}));
  // Room without a pointer; sides 0 and 5 neither draw nor reserve.
  HK_build_callout_path(source, 0, 1, 0, 5, 20, 0, KOT_Rectangle{{0, 0}, {100, 60}});
  EXPECT_EQ(c->length, 10u);
  EXPECT_DOUBLE_EQ(v->elements[2], 80.5);
  for (uint32_t side : {0u, 5u}) {
    HK_build_callout_path(source, 1, side, 0, 5, 20, 0, KOT_Rectangle{{0, 0}, {100, 60}});
    EXPECT_EQ(c->length, 10u) << side;
    EXPECT_DOUBLE_EQ(v->elements[2], 100.5) << side;
    EXPECT_DOUBLE_EQ(v->elements[10], 60.5) << side;
  }
  // Every side and corner gives a closed outline that starts and ends at
  // one point, with 13 or 11 elements.
  for (uint32_t side = 1; side <= 4; ++side)
    for (double d : {0.0, -38.0, 38.0}) {
      HK_build_callout_path(source, 1, side, 0, 5, 20, d, KOT_Rectangle{{0, 0}, {100, 100}});
      EXPECT_TRUE(c->length == 13u || (d != 0 && c->length == 11u)) << side << " " << d << " " << c->length;
      EXPECT_EQ(v->length, c->length == 13u ? 36u : 29u);
      EXPECT_DOUBLE_EQ(v->elements[0], v->elements[v->length - 2]) << side << " " << d;
      EXPECT_DOUBLE_EQ(v->elements[1], v->elements[v->length - 1]) << side << " " << d;
    }
}
