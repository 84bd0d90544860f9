// The point, value and label data sets: text readers, row operations and
// labels; the least-squares fit and the polynomial; histogram bins; arrays.
#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_fit_data.h"
#include "tasks/data/ex_histogram_data.h"
#include "tasks/data/ex_points_data.h"
#include "foundation/collections/kof_string_list.h"
#include "tasks/data/ex_value_data.h"
#include "tasks/tests/ex_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
std::vector<EX_2D_Point> points_of(EX_2D_Points_Data *d) {
  return std::vector<EX_2D_Point>(d->get_EX_2d_points(), d->get_EX_2d_points() + d->EX_points_count);
}
void read(EX_Data *d, const std::string &text) { d->EX_update_from_c_string_length(text.data(), uint32_t(text.size())); }
}  // namespace

TEST(Points2D, TextRowsNeedWhiteSpaceBetweenThemAndAnythingWithin) {
  ZQ_Ref<EX_2D_Points_Data> d((new EX_2D_Points_Data)->KOF_init());
  read(d.get(), "1,2\n3;4\n5 6");
  auto p = points_of(d.get());
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1].x, 3);
  EXPECT_EQ(p[1].y, 4);
  EXPECT_EQ(p[2].y, 6);
  // A semicolon may part x from y but not one row from the next, so reading ends after the first
  // pair.
  read(d.get(), "1 2;3 4");
  EXPECT_EQ(d->EX_points_count, 1u);
  read(d.get(), "1 2 3");  // a.get() trailing x without y is dropped
  EXPECT_EQ(d->EX_points_count, 1u);
  read(d.get(), "junk 1 2");
  EXPECT_EQ(d->EX_points_count, 0u);
  EXPECT_EQ(d->get_EX_is_x_date_based(), 0);
}

// The time zone is set to UTC before the dates are read, so the day between them is 86400 seconds
// whatever zone the machine is in.
TEST(Points2D, DatesSwitchTheSetToDateBased) {
  ::setenv("TZ", "UTC", 1);
  ZQ_Ref<EX_2D_Points_Data> d((new EX_2D_Points_Data)->KOF_init());
  // The month comes first: 1/2 and 1/3 are the second and third of January. Read day first, they
  // would be 29 days apart in 2024.
  read(d.get(), "1/2/2024 5\n1/3/2024 7\n");
  EXPECT_EQ(d->get_EX_is_x_date_based(), 1);
  ASSERT_EQ(d->EX_points_count, 2u);
  EXPECT_EQ(d->get_EX_2d_points()[1].x - d->get_EX_2d_points()[0].x, 86400);
  EXPECT_EQ(d->get_EX_2d_points()[1].y, 7);
  // Typing a plain row switches the whole set back to numbers.
  d->EX_update_data_at_index_using_string(0, str("3 4"));
  EXPECT_EQ(d->get_EX_is_x_date_based(), 0);
  EXPECT_EQ(d->get_EX_2d_points()[0].x, 3);
  // A row that cannot be read changes nothing.
  d->EX_update_data_at_index_using_string(0, str("3"));
  EXPECT_EQ(d->get_EX_2d_points()[0].y, 4);
  EXPECT_EQ(d->EX_is_valid_data_string(str("1 2")), 1);
  EXPECT_EQ(d->EX_is_valid_data_string(str("1,2")), 0);
  EXPECT_EQ(KOF_text(d->EX_description_string_for_index_type(0, 1)), "x = 3, y = 4");
  EXPECT_EQ(KOF_text(d->EX_description_string_for_index_type(0, 2)), "\xCE\x98 = 3, r = 4");
}

TEST(Points3D, TakesNumbersThreeAtATime) {
  ZQ_Ref<EX_3D_Points_Data> d((new EX_3D_Points_Data)->KOF_init());
  read(d.get(), "1 2 3 4 5 6 7");
  ASSERT_EQ(d->EX_points_count, 2u);
  EXPECT_EQ(d->get_EX_3d_points()[1].z, 6);
  d->EX_make_example_points();
  EXPECT_EQ(d->EX_points_count, 288u);
  EXPECT_EQ(KOF_text(d->EX_data_string_representation()).substr(0, 4), "5\t4\t");
}

TEST(Values, InsertAndRemoveOnlyExistingRows) {
  ZQ_Ref<EX_Scalars_Data> d((new EX_Scalars_Data)->KOF_init());
  read(d.get(), "1 2 3");
  d->EX_insert_data_at_index(3);  // at the count: nothing
  EXPECT_EQ(d->EX_points_count, 3u);
  d->EX_insert_data_at_index(1);
  EXPECT_EQ(KOF_text(d->EX_data_string_representation()), "1\n0\n2\n3\n");
  d->EX_remove_data_at_index(0);
  d->EX_remove_data_at_index(9);
  EXPECT_EQ(KOF_text(d->EX_data_string_representation()), "0\n2\n3\n");
  // Growth past the capacity keeps the values.
  std::string many;
  // A new set has room for 128 rows, so 300 values make the array grow while the text is being
  // read; the last value shows that nothing was lost or shifted.
  for (int i = 0; i < 300; ++i) many += std::to_string(i) + " ";
  read(d.get(), many);
  EXPECT_EQ(d->EX_points_count, 300u);
  EXPECT_GE(d->EX_allocation_count, 300u);
  EXPECT_EQ(d->get_EX_scalars()[299], 299);
}

TEST(Values, GridRowLabelsAndTheirZeroLengthFallback) {
  ZQ_Ref<EX_Z_Values_Data> z((new EX_Z_Values_Data)->KOF_init());
  EXPECT_FALSE(z->KOF_is_kind_of_class(EX_Scalars_Data::KOF_class_record()));
  EXPECT_TRUE(z->KOF_is_kind_of_class(EX_Data::KOF_class_record()));
  z->EX_make_example_points();
  // The example grid is 25 wide and x runs fastest: 26 = 1 * 25 + 1, so both zero-based indexes
  // are 1 and print as 2.
  EXPECT_EQ(KOF_text(z->EX_data_index_string_at_index(26)), "X Index: 2/25 ; Y Index: 2/40 ");
  read(z.get(), "5 4 3");
  EXPECT_EQ(z->EX_z_minimum, 3);
  EXPECT_EQ(z->EX_z_maximum, 5);
  // Clearing drops the grid lengths of the example, so the rows read next have no grid and get the
  // plain label.
  z->EX_clear();
  read(z.get(), "5 4 3");  // rows without grid lengths
  EXPECT_EQ(KOF_text(z->EX_data_index_string_at_index(1)), "Index 2 out of 3");

  ZQ_Ref<EX_Density_Data> d((new EX_Density_Data)->KOF_init());
  read(d.get(), std::string(24 * 2, ' ') + "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
  d->EX_x_length = 3;
  d->EX_y_length = 2;
  d->EX_z_length = 4;
  // With 3 by 2 cells in a layer, 7 = 1 * 6 + 0 * 3 + 1, which gives x 1, y 0 and z 1 counted from
  // zero.
  EXPECT_EQ(KOF_text(d->EX_data_index_string_at_index(7)), "X Index: 2/3 ; Y Index: 1/2  ; Z Index: 2/4 ");
  d->EX_y_length = 0;
  EXPECT_EQ(KOF_text(d->EX_data_index_string_at_index(7)), "Index 8 out of 24");
  d->EX_make_example_points();
  EXPECT_EQ(d->EX_points_count, 15625u);
  EXPECT_EQ(d->get_EX_density_values()[7512], 0.5);
}

TEST(Labels, LinesBecomeLabelsAndMapNamesSkipEmptyLines) {
  ZQ_Ref<EX_Labels_Data> l((new EX_Labels_Data)->KOF_init());
  // The empty middle line counts as a label, but the line break at the end does not open a fourth.
  read(l.get(), "a\n\nb\n");
  ASSERT_EQ(l->EX_points_count, 3u);
  EXPECT_EQ(KOF_text(l->EX_data_string_for_index(1)), "");
  EXPECT_EQ(KOF_text(l->EX_data_string_for_index(2)), "b");
  read(l.get(), "");
  EXPECT_EQ(l->EX_points_count, 1u);
  ZQ_Ref<EX_Map_Data> m((new EX_Map_Data)->KOF_init());
  read(m.get(), "a\n\nb");
  ASSERT_EQ(m->EX_points_count, 2u);
  EXPECT_EQ(KOF_text(m->EX_data_string_for_index(1)), "b");
  KOF_String_List *names = m->EX_names();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->get_KOF_length(), 2u);
  EXPECT_EQ(KOF_text(names->KOF_string_list_element_at_index(0)), "a");
  EXPECT_EQ(KOF_text(names->KOF_string_list_element_at_index(1)), "b");
  ZQ_Ref<Test_Constructor> k(new Test_Constructor);
  l->EX_make_example_points();
  l->EX_append_to_constructor(k.get());
  ASSERT_EQ(k->entries.size(), 100u);
  EXPECT_EQ(k->entries[99].first, "label_100");
  EXPECT_EQ(k->entries[99].second, "Label 100");
}

TEST(Values, EachSetAppendsItsNumbersThroughTheConstructorsList) {
  const double values[] = {1, 2, 3, 4};
  ZQ_Ref<EX_Z_Values_Data> z((new EX_Z_Values_Data)->KOF_init());
  z->EX_set_values(values, 4);
  z->set_EX_x_length(3);
  z->set_EX_y_length(2);
  ZQ_Ref<EX_Density_Data> d((new EX_Density_Data)->KOF_init());
  d->EX_set_values(values, 3);
  d->set_EX_x_length(2);
  d->set_EX_y_length(2);
  d->set_EX_z_length(1);
  ZQ_Ref<EX_Scalars_Data> empty((new EX_Scalars_Data)->KOF_init());
  ZQ_Ref<EX_2D_Points_Data> no_points((new EX_2D_Points_Data)->KOF_init());
  struct Case {
    const char *name;
    EX_Data *data;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      // The grids fill the cells past the data with zeros.
      {"z values", z.get(), {{"data_values", "1 2 3 4 0.0 0.0"}}},
      {"density", d.get(), {{"data_values", "1 2 3 0.0"}}},
      // A set without values appends no key at all.
      {"empty scalars", empty.get(), {}},
      {"no points", no_points.get(), {}},
  };
  for (const Case &c : cases) {
    ZQ_Ref<Test_Constructor> k(new Test_Constructor);
    k->KOF_init();
    // Any entries made while the constructor starts up are thrown away, so each comparison sees
    // just what the data set appended.
    k->entries.clear();
    c.data->EX_append_to_constructor(k.get());
    EXPECT_EQ(k->entries, c.entries) << c.name;
  }
}

TEST(LeastSquares, FitsTheLineAndRefusesDegenerateData) {
  ZQ_Ref<EX_LeastSquares_Data> d((new EX_LeastSquares_Data)->KOF_init());
  // In the first case the sums give m = (3 * 22 - 6 * 9) / (3 * 14 - 6 * 6) = 2 and b = (9 - 2 *
  // 6) / 3 = -1. The falling line of the second case has r = 1 too, so r does not carry the sign
  // of the slope.
  struct Case {
    std::vector<EX_2D_Point> points;
    double m, b, r;
  } cases[] = {
      {{{1, 1}, {2, 3}, {3, 5}}, 2, -1, 1},
      {{{1, 5}, {2, 3}, {3, 1}}, -2, 7, 1},
      {{{1, 1}, {2, 3}, {5, NAN}, {3, 5}, {7, INFINITY}}, 2, -1, 1},
  };
  for (const Case &c : cases) {
    d->EX_set_points(c.points.data(), uint32_t(c.points.size()));
    d->EX_update_from_dependent_variables();
    EXPECT_DOUBLE_EQ(d->EX_m_coef, c.m);
    EXPECT_DOUBLE_EQ(d->EX_b_coef, c.b);
    EXPECT_DOUBLE_EQ(d->EX_r_coef, c.r);
    EXPECT_EQ(d->EX_x_maximum, 3);  // the skipped points leave the limits alone
  }
  Quiet_Console quiet;
  std::vector<EX_2D_Point> one = {{4, 9}};
  // One point fixes no slope: the coefficients become 0, but the limits still follow the point.
  d->EX_set_points(one.data(), 1);
  d->EX_update_from_dependent_variables();
  EXPECT_EQ(d->EX_m_coef, 0);
  EXPECT_EQ(d->EX_b_coef, 0);
  EXPECT_EQ(d->EX_x_minimum, 4);
  EXPECT_EQ(d->EX_y_maximum, 9);
  // With equal x values the slope's divisor is 2 * 8 - 4 * 4 = 0; the results need only be finite.
  std::vector<EX_2D_Point> same_x = {{2, 1}, {2, 5}};
  d->EX_set_points(same_x.data(), 2);
  d->EX_update_from_dependent_variables();
  EXPECT_TRUE(std::isfinite(d->EX_m_coef) && std::isfinite(d->EX_r_coef));
  EXPECT_EQ(quiet.reports(), 2u);
  d->EX_points_count = 0;
  d->EX_update_from_dependent_variables();
  EXPECT_EQ(d->EX_r_coef, 0);
}

TEST(LeastSquares, AnimationSwingsTheScatter) {
  ZQ_Ref<EX_LeastSquares_Data> d((new EX_LeastSquares_Data)->KOF_init());
  d->EX_increment_animation_value();
  EXPECT_EQ(d->EX_rescale_factor, 1);
  EXPECT_EQ(d->EX_rescale_factor_direction, -1);
  EXPECT_EQ(d->EX_points_count, 50u);
  int steps = 0;
  while (d->EX_rescale_factor_direction == -1 && steps < 40) {
    d->EX_increment_animation_value();
    ++steps;
    if (d->EX_rescale_factor_direction == -1) {
      EXPECT_GT(d->EX_rescale_factor, -1e-9);
    }
  }
  // The factor is exactly 0 at the turn, not nearly 0, so rounding errors do not pile up from one
  // swing to the next.
  EXPECT_EQ(d->EX_rescale_factor, 0);
  EXPECT_EQ(d->EX_rescale_factor_direction, 1);
  // Going down from 1 by 0.05 takes 20 steps, but rounding can leave a tiny rest that takes one
  // more, so 21 is accepted too.
  EXPECT_GE(steps, 20);
  EXPECT_LE(steps, 21);
  d->EX_increment_animation_value();
  EXPECT_DOUBLE_EQ(d->EX_rescale_factor, 0.05);
}

TEST(Polynomial, AllOnesCurveEndsAtZeroAndSix) {
  ZQ_Ref<EX_Polynomial_Data> d((new EX_Polynomial_Data)->KOF_init());
  d->EX_does_make_example_points = 0;  // the curve is made anyway
  d->EX_make_example_points();
  ASSERT_EQ(d->EX_points_count, 401u);
  // The 401 points divide -1 to 1 into 400 steps of 0.005. With six coefficients of 1 the terms
  // cancel in pairs at -1 and add up to 6 at 1.
  EXPECT_DOUBLE_EQ(d->get_EX_2d_points()[0].x, -1);
  EXPECT_DOUBLE_EQ(d->get_EX_2d_points()[0].y, 0);
  EXPECT_DOUBLE_EQ(d->get_EX_2d_points()[400].x, 1);
  EXPECT_DOUBLE_EQ(d->get_EX_2d_points()[400].y, 6);
}

TEST(Histogram, BinsFromTheData) {
  ZQ_Ref<EX_Histogram_Data> h((new EX_Histogram_Data)->KOF_init());
  read(h.get(), "1 2 2 3");
  h->EX_update_from_dependent_variables();
  ASSERT_EQ(h->get_EX_bin_counts_length(), 11u);
  std::vector<uint32_t> counts(h->get_EX_bin_counts(), h->get_EX_bin_counts() + 11);
  // The range 2 is cut into widths of 0.2: the two 2s fall in bin 5, and the maximum 3 lands on
  // the edge where bin 10 starts, so an eleventh bin is needed to count it.
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}));
  EXPECT_EQ(h->EX_y_maximum, 2);
  ZQ_Ref<Test_Constructor> k(new Test_Constructor);
  h->EX_append_to_constructor(k.get());
  ASSERT_EQ(k->entries.size(), 1u);
  // Each bin is written as points of an outline: the first runs at height 1 from x 1 to 1.2, then
  // the next starts at 1.2 with height 0.
  EXPECT_EQ(k->entries[0].second.substr(0, 16), "1 1 1.2 1 1.2 0 ");
  // Two equal values: no bins and nothing appended.
  read(h.get(), "5 5");
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts_length(), 0u);
  ZQ_Ref<Test_Constructor> none(new Test_Constructor);
  h->EX_append_to_constructor(none.get());
  EXPECT_TRUE(none->entries.empty());
}

TEST(Histogram, BinParametersAndTheBinCap) {
  ZQ_Ref<EX_Histogram_Data> h((new EX_Histogram_Data)->KOF_init());
  h->EX_make_example_points();
  ASSERT_EQ(h->get_EX_bin_counts_length(), 10u);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(h->get_EX_bin_counts()[i], 1u);
  // The example's bins stay in force for new rows: ten bins of width 1 starting at 1 cover 1 up to
  // but not including 11.
  read(h.get(), "0.5 1 10.99 11");  // below the minimum and beyond the last bin: not counted
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts()[0], 1u);
  EXPECT_EQ(h->get_EX_bin_counts()[9], 1u);
  h->EX_bin_width = 0;  // falls back to range / 10
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts_length(), 11u);
  Quiet_Console quiet;
  // The range divided by this width asks for more bins than a 32-bit count can hold; the update
  // reports it and leaves no bins and a zero maximum.
  h->EX_bin_width = 1e-300;
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts_length(), 0u);
  EXPECT_EQ(h->EX_y_maximum, 0);
  EXPECT_EQ(quiet.reports(), 1u);
  h->EX_bin_width = 1;
  EX_set_histogram_bin_cap(5);
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts_length(), 0u);
  // The cap lies outside the data set and would affect later tests; 0 takes the limit of 5 away,
  // as the ten bins below show.
  EX_set_histogram_bin_cap(0);
  h->EX_update_from_dependent_variables();
  EXPECT_EQ(h->get_EX_bin_counts_length(), 10u);
}

TEST(Histogram, SmallestGapsOfSetsAndArrays) {
  ZQ_Ref<EX_Histogram_Array_Data> a((new EX_Histogram_Array_Data)->KOF_init());
  // The array makes its elements from the factory class when an index is selected, so the class
  // has to be set first.
  a->set_EX_factory_class(EX_Histogram_Data::KOF_class_record());
  a->EX_update_to_selected_array_index(0);
  a->EX_update_to_selected_array_index(1);
  read(a->EX_data_c_array[0], "3 1 3 2");
  read(a->EX_data_c_array[1], "0 0.25 1");
  // Gaps are taken between different values in sorted order: 3 1 3 2 gives 1, as the repeated 3
  // does not count as a gap of 0. The array keeps the smallest of its elements' gaps, 0.25.
  a->EX_update_x_minimum_delta();
  EXPECT_EQ(static_cast<EX_Histogram_Data *>(a->EX_data_c_array[0])->EX_x_minimum_delta, 1);
  EXPECT_EQ(a->EX_x_minimum_delta, 0.25);
  read(a->EX_data_c_array[1], "5 5");
  // Two equal values have no gap, so the second element drops out and the array's value goes back
  // up to 1; an earlier minimum is not kept.
  a->EX_update_x_minimum_delta();
  EXPECT_EQ(a->EX_x_minimum_delta, 1);
}

TEST(Arrays, SelectionTextsAndValidElements) {
  ZQ_Ref<EX_Array_Data> a((new EX_Array_Data)->KOF_init());
  ZQ_Ref<EX_Bar_Data> bar((new EX_Bar_Data)->KOF_init());
  // Numbers in the text count from one, so 3 gives index 2. Texts that name no element give 999999
  // for the plain array, while the bar set answers 0, x and Labels with 888888 but still 25 with
  // 999999.
  struct Case {
    const char *text;
    uint32_t array, bar;
  } cases[] = {{"A", 999999, 999999}, {"all", 999999, 999999}, {"", 999999, 999999}, {"3", 2, 2},
               {"25", 999999, 999999}, {"0", 999999, 888888}, {"x", 999999, 888888}, {"Labels", 999999, 888888}};
  for (const Case &c : cases) {
    EXPECT_EQ(a->EX_array_index_from_string(str(c.text)), c.array) << c.text;
    EXPECT_EQ(bar->EX_array_index_from_string(str(c.text)), c.bar) << c.text;
  }
  a->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  a->EX_update_to_selected_array_index(0);
  a->EX_update_to_selected_array_index(1);
  a->EX_update_to_selected_array_index(3);
  // A cleared element keeps its slot but no longer counts as valid, so valid index 1 skips to slot
  // 3 and index 2 finds nothing.
  a->EX_data_c_array[1]->EX_clear();
  EXPECT_EQ(a->EX_number_of_valid_elements(), 2u);
  EXPECT_EQ(a->EX_valid_element_with_index(1), a->EX_data_c_array[3]);
  EXPECT_EQ(a->EX_valid_element_with_index(2), nullptr);
  a->EX_remove_data_at_index(999999);  // with element 3 selected: a row of element 3
  EXPECT_EQ(a->EX_data_c_array[3]->EX_points_count, 10u);
}

TEST(Arrays, ElementsAppendUnderTheirSlotKeysAndArchiveWithin) {
  ZQ_Ref<EX_Array_Data> a((new EX_Array_Data)->KOF_init());
  a->set_EX_factory_class(EX_Scalars_Data::KOF_class_record());
  a->EX_update_to_selected_array_index(2);
  a->EX_update_to_selected_array_index(5);
  a->EX_animation_seconds_interval = 7;
  ZQ_Ref<Test_Constructor> k(new Test_Constructor);
  a->EX_append_to_constructor(k.get());
  ASSERT_EQ(k->entries.size(), 2u);
  EXPECT_EQ(k->entries[0].first, "data_3");
  EXPECT_EQ(k->entries[1].first, "data_6");
  ZQ_Ref<KOF_String> archive(EX_Data::EX_new_archive_of(a.get()));
  ZQ_Ref<EX_Data> back(EX_Data::EX_new_data_from_archive(archive.get()));
  auto *b = static_cast<EX_Array_Data *>(back.get());
  ASSERT_TRUE(b && b->get_KOF_class() == EX_Array_Data::KOF_class_record());
  // The 7 set before archiving does not come back in an array, whereas a plain EX_Data keeps its
  // interval.
  EXPECT_EQ(b->EX_animation_seconds_interval, 1.0);
  EXPECT_EQ(b->EX_factory_class, EX_Scalars_Data::KOF_class_record());
  EXPECT_EQ(b->EX_selected_array_index, 5u);
  ASSERT_TRUE(b->EX_data_c_array[5]);
  EXPECT_EQ(b->EX_data_c_array[5]->EX_child_index, 5u);
  // Index and parent are set anew on decoding; the parent must be the decoded array, not the one
  // that was archived.
  EXPECT_EQ(b->EX_data_c_array[5]->EX_data_parent, b);
  EXPECT_EQ(b->EX_data_c_array[5]->EX_points_count, 10u);
  EXPECT_EQ(b->EX_data_c_array[0], nullptr);
}

TEST(Arrays, ErrorBarsExample) {
  ZQ_Ref<EX_Error_Bars_Data> e((new EX_Error_Bars_Data)->KOF_init());
  e->EX_make_example_points();
  EXPECT_EQ(e->EX_selected_array_index, 2u);
  auto *lower = static_cast<EX_2D_Points_Data *>(e->EX_data_c_array[0]);
  auto *upper = static_cast<EX_2D_Points_Data *>(e->EX_data_c_array[2]);
  ASSERT_TRUE(lower && upper);
  EXPECT_EQ(lower->EX_points_count, 10u);
  EXPECT_DOUBLE_EQ(lower->get_EX_2d_points()[0].y, 1.5);
  EXPECT_DOUBLE_EQ(upper->get_EX_2d_points()[0].y, 3.51);
}
