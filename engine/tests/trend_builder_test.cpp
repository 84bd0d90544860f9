// The trend builder over a layer of functions: the least-squares fit and
// its sound answers for degenerate data, the dashed trend graphics it adds
// (points, dash, colour, width), what it rejects and skips, a prototype,
// and the names the layer commands and scripts send.
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/graphs/hk_trend_builder.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace trend_builder_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The kinds' records keep the run mode of their first graphic: the data
// graphics are made in run mode 1, as the kind tests make them.
struct Trend_Scene {
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  int32_t edit_mode = (KOT_set_run_mode(1), 1);
  ZQ_Ref<HK_Trend_Builder> builder{static_cast<HK_Trend_Builder *>((new HK_Trend_Builder)->KOF_init())};

  ~Trend_Scene() { KOT_set_run_mode(saved_mode); }
  HK_Graphic_List *list() const { return HK_graphic_list_of(layer.get()); }
  KOT_Graphic_Master *add_function(std::vector<KOG_Point> points) const {
    KOT_Graphic_Master *g = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    static_cast<HK_Function_Source *>(g->source_part)
        ->points->KOG_set_points_count(points.data(), static_cast<uint32_t>(points.size()));
    list()->HK_add_graphic(g);  // the layer owns it
    return g;
  }
  KOT_Graphic_Master *trend(uint32_t i) const { return list()->HK_graphic_at_index(i); }
  static std::vector<KOG_Point> points_of(KOT_Graphic_Master *g) {
    KOG_Point_Array *p = static_cast<HK_Function_Source *>(g->source_part)->points;
    return std::vector<KOG_Point>(p->elements, p->elements + p->count);
  }
  static HK_Graphic_Attributes *attributes_of(KOT_Graphic_Master *g) {
    return static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes;
  }
};

std::vector<KOG_Point> fitted(HK_Trend_Builder *b, std::vector<KOG_Point> points) {
  ZQ_Ref<KOG_Point_Array> in(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  in->KOG_set_points_count(points.data(), static_cast<uint32_t>(points.size()));
  b->HK_fit_points(in.get());
  ZQ_Ref<KOG_Point_Array> out(static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOF_init()));
  b->HK_make_trend_points_from_into(in.get(), out.get());
  return std::vector<KOG_Point>(out->elements, out->elements + out->count);
}

TEST(TrendBuilder, FitsAndAnswersSoundlyForDegenerateData) {
  ZQ_Ref<HK_Trend_Builder> b(static_cast<HK_Trend_Builder *>((new HK_Trend_Builder)->KOF_init()));
  // A scattered run: m = 0.5, b = 0.5, r = 0.5; points in ascending x.
  std::vector<KOG_Point> made = fitted(b.get(), {{2, 1}, {0, 0}, {1, 2}});
  EXPECT_DOUBLE_EQ(b->get_HK_slope(), 0.5);
  EXPECT_DOUBLE_EQ(b->get_HK_intercept(), 0.5);
  EXPECT_NEAR(b->get_HK_correlation(), 0.5, 1e-12);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[0].x, 0);
  EXPECT_DOUBLE_EQ(made[0].y, 0.5);
  EXPECT_DOUBLE_EQ(made[2].y, 1.5);
  EXPECT_EQ(b->get_HK_fit_x_maximum(), 2);
  EXPECT_EQ(b->get_HK_fit_y_maximum(), 2);

  struct Case {
    const char *name;
    std::vector<KOG_Point> points;
  } cases[] = {
      {"already a line", {{0, 1}, {1, 3}, {2, 5}}},
      {"all at one y", {{0, 3}, {1, 3}, {2, 3}}},
      {"one point", {{4, 1}}},
      {"all at one x", {{1, 0}, {1, 5}, {1, 2}}},
      {"no finite point", {{kNaN, 1}, {2, kNaN}}},
      {"empty", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(fitted(b.get(), c.points).empty());
    EXPECT_TRUE(std::isfinite(b->get_HK_slope()));
    EXPECT_TRUE(std::isfinite(b->get_HK_intercept()));
    EXPECT_EQ(b->get_HK_correlation(), 1);
  }
  // A missing y leaves the point out of the fit but it still gets its
  // trend point; a missing x gets none.
  made = fitted(b.get(), {{0, 0}, {1, 2}, {2, 1}, {3, kNaN}, {kNaN, 4}});
  EXPECT_DOUBLE_EQ(b->get_HK_slope(), 0.5);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[3].x, 3);
  EXPECT_DOUBLE_EQ(made[3].y, 2);
}

TEST(TrendBuilder, AddsADashedTrendPerDataGraphicAndCounts) {
  Trend_Scene s;
  s.add_function({{0, 0}, {1, 2}, {2, 1}});
  s.add_function({{0, 1}, {1, 3}, {2, 5}});  // already linear
  s.add_function({{1, 1}});                  // one point
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
  s.list()->HK_add_graphic(label);
  s.builder->HK_add_trends_to_layer(s.layer.get());
  EXPECT_EQ(s.builder->get_HK_trends_made(), 1u);
  EXPECT_EQ(s.builder->get_HK_trends_rejected(), 2u);  // the label is skipped, not counted
  ASSERT_EQ(s.list()->get_HK_graphic_count(), 5u);
  KOT_Graphic_Master *trend = s.trend(4);
  EXPECT_TRUE(dynamic_cast<HK_Function *>(trend));
  const std::vector<KOG_Point> p = Trend_Scene::points_of(trend);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_DOUBLE_EQ(p[0].y, 0.5);
  EXPECT_DOUBLE_EQ(p[1].y, 1.0);
  EXPECT_DOUBLE_EQ(p[2].y, 1.5);
  HK_Graphic_Attributes *a = Trend_Scene::attributes_of(trend);
  ASSERT_TRUE(a->line_dash);
  ASSERT_EQ(a->line_dash->get_KOF_length(), 2u);
  EXPECT_EQ(a->line_dash->KOF_float_array_element_at_index(0), 2.0f);
  EXPECT_EQ(a->line_dash->KOF_float_array_element_at_index(1), 2.0f);
  EXPECT_EQ(a->get_HK_line_width(), 1.0f);
  EXPECT_EQ(a->get_HK_stroke_mode(), uint32_t(HK_STROKE_VIEW_POINTS));
  ASSERT_TRUE(a->stroke_color);
  EXPECT_EQ(a->stroke_color->get_KOT_alpha(), 1.0f);

  // The layer commands' names reach the same run; counts start again.
  s.builder->set_HK_trend_line_width(3);
  s.builder->HK_build_trends_for_layer(s.layer.get());
  // The first run's trend is visited as data now, and is a line already.
  EXPECT_EQ(s.builder->get_HK_appended_trend_count(), 1u);
  EXPECT_EQ(s.builder->get_HK_rejected_trend_count(), 3u);
  ASSERT_EQ(s.list()->get_HK_graphic_count(), 6u);
  EXPECT_EQ(Trend_Scene::attributes_of(s.trend(5))->get_HK_line_width(), 3.0f);
}

TEST(TrendBuilder, SendableByTheNamesItIsKnownBy) {
  Trend_Scene s;
  s.add_function({{0, 0}, {1, 2}, {2, 1}});
  ZQ_Class *cls = KOF_class_from_name(HK_TREND_BUILDER_CLASS);
  ASSERT_EQ(cls, HK_Trend_Builder::KOF_class_record());
  s.builder->KOF_perform_selector_with_object(ZQ_SEL("HK_build_trends_for:"), s.layer.get());
  EXPECT_EQ(s.builder->get_HK_trends_made(), 1u);
  EXPECT_TRUE(s.builder->KOF_responds_to_selector(ZQ_SEL("HK_add_trends_to_layer:")));
  EXPECT_TRUE(s.builder->KOF_responds_to_selector(ZQ_SEL("HK_make_trend_points_from:into:")));
}

TEST(TrendBuilder, APrototypeGivesEveryTrendItsLook) {
  Trend_Scene s;
  s.add_function({{0, 0}, {1, 2}, {2, 1}});
  s.add_function({{0, 0}, {1, 4}, {2, 1}});
  ZQ_Ref<KOT_Graphic_Master> prototype(HK_Function::HK_class_information()->HK_new_graphic_with_parent(s.layer.get()));
  Trend_Scene::attributes_of(prototype.get())->set_HK_line_width(7);
  s.builder->set_HK_prototype_graphic(prototype.get());
  s.builder->HK_add_trends_to_layer(s.layer.get());
  ASSERT_EQ(s.builder->get_HK_trends_made(), 2u);
  for (uint32_t i : {2u, 3u}) {
    KOT_Graphic_Master *trend = s.trend(i);
    ASSERT_TRUE(dynamic_cast<HK_Function *>(trend));
    EXPECT_NE(trend, prototype.get());
    EXPECT_EQ(Trend_Scene::attributes_of(trend)->get_HK_line_width(), 7.0f);
    EXPECT_EQ(Trend_Scene::points_of(trend).size(), 3u);
  }
}

}  // namespace trend_builder_test
