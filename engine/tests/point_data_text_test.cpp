// The point data text: points and values written as lines, read back in
// both text modes, x and y lists paired, and the bound graphic's points
// replaced (plain, curve pairs and step outlines) with its geometry.
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace point_data_text_test {

using Pairs = std::vector<std::pair<double, double>>;

// Checks the conversion between text and arrays of points or values, then the same conversion
// applied to a polygon. Small helpers turn literal pairs into point arrays and back, so that
// expected results can be compared as plain vectors. The static functions are tried first with
// tables of cases. The last test binds a coder to one polygon and replaces its points several
// times, so each step there starts from the state left by the one before.
KOG_Point_Array *points_of(const Pairs &pairs) {
  auto *a = (new KOG_Point_Array)->KOF_init();
  for (auto [x, y] : pairs) a->KOG_append_point(KOG_Point{x, y});
  return a;
}

Pairs pairs_of(KOG_Point_Array *a) {
  Pairs out;
  for (uint32_t i = 0; i < a->count; ++i) out.emplace_back(a->elements[i].x, a->elements[i].y);
  return out;
}

// Starts from an empty array, so the result holds nothing but what was read from the text.
Pairs read_points(const char *text, uint32_t mode) {
  ZQ_Ref<KOF_String> t(key(text));
  ZQ_Ref<KOG_Point_Array> p((new KOG_Point_Array)->KOF_init());
  HK_Point_Data_Text::HK_read_text_into_points_mode(t.get(), p.get(), mode);
  return pairs_of(p.get());
}

}  // namespace point_data_text_test

using namespace point_data_text_test;

TEST(PointDataText, WritesPointsAndValuesAsLinesWithoutAFinalLineFeed) {
  // Old content shows that writing replaces the text and does not append to it.
  ZQ_Ref<KOF_String> text(key("old"));
  ZQ_Ref<KOG_Point_Array> p(points_of({{1, 2}, {3.5, -4}}));
  HK_Point_Data_Text::HK_write_points_to_text_mode(p.get(), text.get(), 1);
  EXPECT_EQ(KOF_text(text.get()), "1 2\n3.5 -4");
  // Empties the array through its count alone; writing no points must then clear the text.
  p->count = 0;
  HK_Point_Data_Text::HK_write_points_to_text_mode(p.get(), text.get(), 1);
  EXPECT_EQ(KOF_text(text.get()), "");
  // Covers the number format: 1234567 takes the exponent form but keeps all seven digits, and the
  // non-finite values have spellings of their own.
  struct Case {
    double value;
    const char *text;
  } cases[] = {{0.00001, "1e-05"}, {1234567, "1.234567e+06"}, {0.1, "0.1"}, {0, "0"},
               {std::numeric_limits<double>::infinity(), "Inf"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"}};
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init_with_capacity(8));
  std::string expected;
  for (const Case &k : cases) {
    KOF_double_array_append(values.get(), k.value);
    expected += std::string(expected.empty() ? "" : "\n") + k.text;
  }
  HK_Point_Data_Text::HK_write_values_to_text_mode(values.get(), text.get(), 3);
  EXPECT_EQ(KOF_text(text.get()), expected);
  // And back, the non-finite ones included.
  ZQ_Ref<KOF_Double_Array> back((new KOF_Double_Array)->KOF_init_with_capacity(0));
  // The values were written in mode 3 and are read in mode 1, which works because line feeds
  // separate them.
  HK_Point_Data_Text::HK_read_text_into_values_mode(text.get(), back.get(), 1);
  ASSERT_EQ(back->length, 6u);
  EXPECT_DOUBLE_EQ(back->elements[1], 1234567);
  // NaN is unequal even to itself, so it needs its own check.
  EXPECT_TRUE(std::isnan(back->elements[5]));
}

TEST(PointDataText, ReadsPairsUntilATokenDoesNotConvert) {
  // In mode 1 a comma does not separate: "1,2,3,4" is one token that converts to 1, and a lone
  // number makes no pair. In mode 3 commas separate too, and a run of separators counts as one. A
  // token that does not convert ends the reading, so the numbers after "x" are lost.
  struct Case {
    const char *text;
    uint32_t mode;
    Pairs points;
  } cases[] = {
      {"1 2\n3 4\n5", 1, {{1, 2}, {3, 4}}},
      {"1,2,3,4", 1, {}},
      {"1,2,3,4", 3, {{1, 2}, {3, 4}}},
      {"1 2 x 4 5 6", 1, {{1, 2}}},
      {"", 1, {}},
      {" \t1e3\r\n-2.5  ", 1, {{1000, -2.5}}},
      {"1 2abc 3 4", 1, {{1, 2}, {3, 4}}},  // text after the number is ignored
      {"1,,2 ,3\n4", 3, {{1, 2}, {3, 4}}},
  };
  for (const Case &k : cases) EXPECT_EQ(read_points(k.text, k.mode), k.points) << k.text << " mode " << k.mode;
  // A token longer than 127 characters is cut; its rest starts the next.
  const std::string digits = "1 " + std::string(127, '7') + "5";
  const Pairs cut = read_points(digits.c_str(), 1);
  ASSERT_EQ(cut.size(), 1u);
  ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init_with_capacity(0));
  ZQ_Ref<KOF_String> t(key(digits.c_str()));
  HK_Point_Data_Text::HK_read_text_into_values_mode(t.get(), values.get(), 1);
  ASSERT_EQ(values->length, 3u);
  EXPECT_DOUBLE_EQ(values->elements[2], 5);
}

TEST(PointDataText, PairsXAndYListsOnlyInTheCommaMode) {
  // The y list sets the number of points. A missing or unreadable x becomes the previous x plus
  // one, counting from zero: "10" goes on with 11 and 12, and the "a" after 1 becomes 2.
  struct Case {
    const char *x, *y;
    uint32_t mode;
    Pairs points;
  } cases[] = {
      {"", "5,6,7", 3, {{1, 5}, {2, 6}, {3, 7}}},
      {"10", "5,6,7", 3, {{10, 5}, {11, 6}, {12, 7}}},
      {"1,a,9", "5,6,7", 3, {{1, 5}, {2, 6}, {9, 7}}},
      {"", "5,6,7", 1, {}},
      {"1,2", "", 3, {}},
  };
  for (const Case &k : cases) {
    ZQ_Ref<KOF_String> x(key(k.x)), y(key(k.y));
    // The point already there must vanish in every case, also where nothing is read.
    ZQ_Ref<KOG_Point_Array> p(points_of({{9, 9}}));
    HK_Point_Data_Text::HK_read_x_text_y_text_into_points_mode(x.get(), y.get(), p.get(), k.mode);
    EXPECT_EQ(pairs_of(p.get()), k.points) << k.x << " / " << k.y << " mode " << k.mode;
  }
}

TEST(PointDataText, ReplacesTheBoundPolygonsPointsAndItsGeometry) {
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> g(HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  ZQ_Ref<HK_Point_Data_Text> coder((new HK_Point_Data_Text)->HK_init_with_graphic(g.get()));
  EXPECT_EQ(coder->get_HK_text_mode(), 1u);
  auto *source = static_cast<HK_Polygon_Source *>(g->source_part);
  ZQ_Ref<KOF_String> text(key("0 0\n4 2\n8 -2"));
  coder->HK_read_data_text(text.get());
  EXPECT_EQ(source->get_HK_points_status(), 1u);
  // The bounds follow the new points without a separate call: the largest x is 8 and the smallest
  // y is -2.
  EXPECT_DOUBLE_EQ(g->bounds_part->bounds.reference.maximum.x, 8);
  EXPECT_DOUBLE_EQ(g->bounds_part->bounds.reference.minimum.y, -2);
  ZQ_Ref<KOF_String> out(key(""));
  coder->HK_write_data_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), "0 0\n4 2\n8 -2");

  // Pairing separate x and y lists works only in this mode.
  coder->set_HK_text_mode(3);
  ZQ_Ref<KOF_String> x(key("")), y(key("5,6"));
  coder->HK_read_x_text_y_text(x.get(), y.get());
  EXPECT_EQ(pairs_of(source->get_HK_points()), (Pairs{{1, 5}, {2, 6}}));

  ZQ_Ref<KOG_Point_Array> upper(points_of({{0, 0}, {2, 1}}));
  ZQ_Ref<KOG_Point_Array> lower(points_of({{0, -1}, {1, -2}, {2, -3}}));
  // The first curve runs forwards and the second backwards, so the points go round the area
  // between them: after (2, 1) comes (2, -3), the last point of the second curve.
  coder->HK_set_points_from_curve_and_reversed_curve(upper.get(), lower.get());
  EXPECT_EQ(pairs_of(source->get_HK_points()), (Pairs{{0, 0}, {2, 1}, {2, -3}, {1, -2}, {0, -1}}));
  EXPECT_DOUBLE_EQ(g->bounds_part->bounds.reference.minimum.y, -3);

  ZQ_Ref<KOG_Point_Array> none(points_of({}));
  // Each step rises at the given fraction of the way to the next x, here 0 + 0.5 * 2 = 1. An empty
  // second curve adds nothing.
  coder->HK_set_step_points_from_curve_and_reversed_curve_fraction(upper.get(), none.get(), 0.5);
  EXPECT_EQ(pairs_of(source->get_HK_points()), (Pairs{{0, 0}, {1, 0}, {1, 1}, {2, 1}}));
  // The backward pass puts its risers at the same x as a forward pass would.
  ZQ_Ref<KOG_Point_Array> back(points_of({{0, 5}, {4, 6}}));
  // The first curve now rises at 0.25 * 2 = 0.5. The second is walked from x = 4 to 0 but still
  // rises at 0.25 * 4 = 1, not at 3.
  coder->HK_set_step_points_from_curve_and_reversed_curve_fraction(upper.get(), back.get(), 0.25);
  EXPECT_EQ(pairs_of(source->get_HK_points()),
            (Pairs{{0, 0}, {0.5, 0}, {0.5, 1}, {2, 1}, {4, 6}, {1, 6}, {1, 5}, {0, 5}}));
}
