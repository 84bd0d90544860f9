// The 3-D statistics: per-coordinate counts, extremes, means, medians and
// deviations over finite values, the three least-squares lines with their
// special cases, and the fields, which show "Not Valid" where no value
// exists.
#include "arrays/families/kog_point3d_array.h"
#include "depthgraph_editors/statistics/rpe_data_grid_inspector.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_text_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// Small point arrays go to RPE_compute_statistics_of_points, which stores its results in the
// inspector for the getters and, through RPE_update_statistics_fields, for the text fields. The
// computation must therefore run before either is read, and a later run on the same object
// replaces the earlier results. The NaN below marks a missing coordinate: it is left out of that
// coordinate's own values and out of the lines that use it, while the point still counts in the
// total.
constexpr double k_nan3 = std::numeric_limits<double>::quiet_NaN();

ZQ_Ref<RPE_Data_Grid_Inspector_Detail> new_statistics() {
  return ZQ_Ref<RPE_Data_Grid_Inspector_Detail>(new RPE_Data_Grid_Inspector_Detail);
}

ZQ_Ref<KOG_Point3D_Array> grid_points(std::initializer_list<KOG_Point3D> values) {
  ZQ_Ref<KOG_Point3D_Array> a((new KOG_Point3D_Array)->KOF_init());
  for (const KOG_Point3D &p : values) KOG_point3d_array_append(a.get(), p);
  return a;
}

struct Line_Expectation {
  double m, b, r;
  bool line, r_valid;
};

// A pair name that matches none of the three leaves all values at zero, which would agree with an
// expectation of no line, so a misspelt name could pass unnoticed.
void expect_line(RPE_Data_Grid_Inspector *s, const char *which, const Line_Expectation &e, const char *name) {
  const std::string pair(which);
  double m = 0, b = 0, r = 0;
  uint8_t line = 0, rv = 0;
  // The commas keep all five reads under the one condition. With semicolons, only the first would
  // depend on it and a later pair would overwrite the rest.
  if (pair == "xy") m = s->get_RPE_xy_m(), b = s->get_RPE_xy_b(), r = s->get_RPE_xy_r(), line = s->get_RPE_xy_line_is_valid(), rv = s->get_RPE_xy_r_is_valid();
  if (pair == "xz") m = s->get_RPE_xz_m(), b = s->get_RPE_xz_b(), r = s->get_RPE_xz_r(), line = s->get_RPE_xz_line_is_valid(), rv = s->get_RPE_xz_r_is_valid();
  if (pair == "yz") m = s->get_RPE_yz_m(), b = s->get_RPE_yz_b(), r = s->get_RPE_yz_r(), line = s->get_RPE_yz_line_is_valid(), rv = s->get_RPE_yz_r_is_valid();
  EXPECT_EQ(line != 0, e.line) << name << " " << pair;
  EXPECT_EQ(rv != 0, e.r_valid) << name << " " << pair;
  // The numbers are compared even where a flag is false, so an invalid line must still hold the
  // listed values and not NaN, which would fail the comparison.
  EXPECT_NEAR(m, e.m, 1e-12) << name << " " << pair;
  EXPECT_NEAR(b, e.b, 1e-12) << name << " " << pair;
  EXPECT_NEAR(r, e.r, 1e-12) << name << " " << pair;
}

}  // namespace

TEST(DataGridStatistics, LeastSquaresLinesAndTheirSpecialCases) {
  const Line_Expectation none = {0, 0, 0, false, false};
  // Validity of the line and of r are separate. When all first coordinates are equal there is no
  // slope, yet r is valid and 1; when all second coordinates are equal the line is flat, at their
  // value, with r 1. One complete pair also counts as flat: (1, 2) gives m 0, b 2, r 1.
  struct Case {
    const char *name;
    std::initializer_list<KOG_Point3D> points;
    // For x 1, 2, 3 and z 0, 1, 5 both means are 2, and the sums of products are 5 for xz, 2 for
    // xx and 14 for zz. So m is 5 / 2 = 2.5, b is 2 - 2.5 * 2 = -3, and r is the root of 25 / 28,
    // written in the table as 225 / 252.
    Line_Expectation xy, xz, yz;
  } cases[] = {
      {"no points", {}, none, none, none},
      {"one point with a missing z", {{1, 2, k_nan3}}, {0, 2, 1, true, true}, none, none},
      {"y equals x", {{1, 1, 0}, {2, 2, 1}, {3, 3, 5}}, {1, 0, 1, true, true}, {2.5, -3, std::sqrt(225.0 / 252), true, true},
       {2.5, -3, std::sqrt(225.0 / 252), true, true}},
      {"all x equal", {{2, 1, 1}, {2, 2, 3}, {2, 4, 2}}, {0, 0, 1, false, true}, {0, 0, 1, false, true},
       {3.0 / 14, 1.5, std::sqrt(9.0 / 84), true, true}},
      {"all y equal, z constant", {{1, 5, 7}, {2, 5, 7}, {4, 5, 7}}, {0, 5, 1, true, true}, {0, 7, 1, true, true},
       {0, 0, 1, false, true}},
      {"a falling line", {{0, 4, 0}, {1, 2, 0}, {2, 0, 1}}, {-2, 4, 1, true, true},
       {0.5, -1.0 / 6, std::sqrt(0.75), true, true}, {-0.25, 5.0 / 6, std::sqrt(0.75), true, true}},
  };
  for (const Case &c : cases) {
    auto s = new_statistics();
    ZQ_Ref<KOG_Point3D_Array> a = grid_points(c.points);
    s->RPE_compute_statistics_of_points(a.get());
    EXPECT_EQ(s->get_RPE_number_of_points(), a->count) << c.name;
    // r carries no sign: the falling line has m -2 but r 1.
    expect_line(s.get(), "xy", c.xy, c.name);
    expect_line(s.get(), "xz", c.xz, c.name);
    expect_line(s.get(), "yz", c.yz, c.name);
  }
}

TEST(DataGridStatistics, PerCoordinateValuesCountOnlyFiniteOnes) {
  auto s = new_statistics();
  ZQ_Ref<KOG_Point3D_Array> a = grid_points({{4, 1, k_nan3}, {1, 2, 5}, {3, k_nan3, k_nan3}, {2, INFINITY, k_nan3}});
  s->RPE_compute_statistics_of_points(a.get());
  EXPECT_EQ(s->get_RPE_x_count(), 4u);
  EXPECT_EQ(s->get_RPE_y_count(), 2u);
  EXPECT_EQ(s->get_RPE_z_count(), 1u);
  EXPECT_EQ(s->get_RPE_x_minimum(), 1);
  EXPECT_EQ(s->get_RPE_x_maximum(), 4);
  EXPECT_EQ(s->get_RPE_x_mean(), 2.5);
  EXPECT_EQ(s->get_RPE_x_median(), 2.5);
  // The squared distances of 4, 1, 3, 2 from the mean 2.5 add up to 5, and are divided by one less
  // than the count, giving 5 / 3.
  EXPECT_NEAR(s->get_RPE_x_standard_deviation(), std::sqrt(5.0 / 3), 1e-15);
  EXPECT_EQ(s->get_RPE_y_median(), 1.5);
  EXPECT_EQ(s->get_RPE_z_mean(), 5);
  EXPECT_EQ(s->get_RPE_z_median(), 5);
  // One finite value among several points: the deviation is not a number.
  EXPECT_TRUE(std::isnan(s->get_RPE_z_standard_deviation()));
  // An odd count takes the middle value.
  ZQ_Ref<KOG_Point3D_Array> odd = grid_points({{4, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  s->RPE_compute_statistics_of_points(odd.get());
  // The values must be sorted first: the middle of 4, 1, 3 as given is 1, but in order it is 3.
  EXPECT_EQ(s->get_RPE_x_median(), 3);
  // No finite value at all among several points.
  ZQ_Ref<KOG_Point3D_Array> blank = grid_points({{k_nan3, 1, 1}, {k_nan3, 2, 2}});
  s->RPE_compute_statistics_of_points(blank.get());
  EXPECT_EQ(s->get_RPE_x_count(), 0u);
  EXPECT_TRUE(std::isnan(s->get_RPE_x_mean()) && std::isnan(s->get_RPE_x_median()));
  // With no finite value the deviation is 0, although mean and median are NaN; with exactly one it
  // is NaN. The two cases need separate handling.
  EXPECT_EQ(s->get_RPE_x_standard_deviation(), 0);
}

TEST(DataGridStatistics, FieldsShowNotValidWhereNoValueExists) {
  auto s = new_statistics();
  ZQ_Ref<KOI_Text_Field> count{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> x_mean{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> z_range{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> xy_m{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  ZQ_Ref<KOI_Text_Field> xz_r{static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init())};
  s->number_of_data_values_text_field = count.get();
  s->x_mean_text_field = x_mean.get();
  s->z_range_text_field = z_range.get();
  s->xy_m_coef_text_field = xy_m.get();
  s->xz_r_coef_text_field = xz_r.get();
  // A field without a string value reads as empty text, so a field never written fails the
  // comparison and does not crash.
  auto text = [](KOI_Text_Field *f) { KOF_String *v = f->KOI_utf8_string_value(); return v ? std::string(v->characters, v->length) : std::string(); };

  s->KOT_update_controls();  // no graphic: no points
  EXPECT_EQ(text(count.get()), "0");
  // The count has a value even without points and shows "0"; only the derived values turn to "Not
  // Valid".
  for (KOI_Text_Field *f : {x_mean.get(), z_range.get(), xy_m.get(), xz_r.get()}) EXPECT_EQ(text(f), "Not Valid");

  ZQ_Ref<KOG_Point3D_Array> a = grid_points({{1, 1, k_nan3}, {2, 2, k_nan3}, {3, 3, k_nan3}});
  s->RPE_compute_statistics_of_points(a.get());
  // Computing alone does not refresh the fields, so this call has to follow it. With every z
  // missing, x and y still show their values while the z range and the xz line do not.
  s->RPE_update_statistics_fields();
  EXPECT_EQ(text(count.get()), "3");
  EXPECT_EQ(text(x_mean.get()), "2");
  EXPECT_EQ(text(xy_m.get()), "1");
  EXPECT_EQ(text(z_range.get()), "Not Valid");
  EXPECT_EQ(text(xz_r.get()), "Not Valid");
}
