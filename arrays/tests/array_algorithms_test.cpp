// Searching, removal, reordering and sorting of the element algorithms.
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Only x carries a value, with y always 0. The caller owns the array and must release it.
KOG_Point_Array *array_of_xs(std::vector<double> values) {
  auto *a = (new KOG_Point_Array)->KOF_init();
  for (double x : values) a->KOG_append_point({x, 0});
  return a;
}

std::vector<double> xs(const KOG_Point_Array *a) {
  std::vector<double> v;
  for (uint32_t i = 0; i < a->count; ++i) v.push_back(a->elements[i].x);
  return v;
}

// Indices of the elements the recording function was shown, in call order. The array is shared
// between tests, so it is cleared before each recorded search.
std::vector<uint32_t> g_probed;
// The answer codes are 1 for equal, 2 when a comes before b and 3 when it comes after. A NaN is
// neither equal nor less, so it answers 3 from either side.
int32_t compare_x(const KOG_Point *a, const KOG_Point *b) {
  return a->x == b->x ? 1 : a->x < b->x ? 2 : 3;
}
// Start of the array being searched; it must be set before compare_x_recording is used.
const KOG_Point *g_base = nullptr;
int32_t compare_x_recording(const KOG_Point *a, const KOG_Point *b) {
  // Takes the second argument to be an element inside the array and the first to be the sought
  // value. The pointer difference is an index only under that order.
  g_probed.push_back(uint32_t(b - g_base));
  return compare_x(a, b);
}
int32_t always_after(const KOG_Point *, const KOG_Point *) { return 3; }
// The code 0 stands for an unknown comparison, which the ordered finds answer by stopping with a
// warning.
int32_t always_unknown(const KOG_Point *, const KOG_Point *) { return 0; }

}  // namespace

TEST(ValueArrayAlgorithms, Reverse) {
  // Lengths 0 to 4 cover an empty array, pairs that swap completely and a middle element that
  // stays in place.
  for (auto [in, out] : std::vector<std::pair<std::vector<double>, std::vector<double>>>{
           {{}, {}}, {{1}, {1}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}}) {
    auto *a = array_of_xs(in);
    a->KOF_reverse();
    EXPECT_EQ(xs(a), out);
    a->KOF_release();
  }
}

TEST(ValueArrayAlgorithms, Searches) {
  auto *a = array_of_xs({1, 2, 3, 2, 5});
  EXPECT_EQ(a->KOG_index_of_point({2, 0}), 1u);
  EXPECT_EQ(a->KOG_last_index_of_point({2, 0}), 3u);
  EXPECT_EQ(a->KOG_index_of_point({4, 0}), KOF_NOT_FOUND);
  EXPECT_EQ(a->KOG_index_of_point({2, -0.0}), 1u);  // -0 equals +0

  KOG_Point whole[5] = {{1, 0}, {2, 0}, {3, 0}, {2, 0}, {5, 0}};
  EXPECT_EQ(a->KOG_index_of_points_count(whole, 5), 0u);
  EXPECT_EQ(a->KOG_index_of_points_count(whole + 3, 2), 3u);  // the last two
  EXPECT_EQ(a->KOG_index_of_points_count(whole + 1, 1), 1u);
  // A run longer than the array can match nowhere, so it must be refused without reading past the
  // end.
  KOG_Point longer[6] = {};
  EXPECT_EQ(a->KOG_index_of_points_count(longer, 6), KOF_NOT_FOUND);

  a->elements[4].y = NAN;
  EXPECT_EQ(a->KOG_index_of_point({5, NAN}), KOF_NOT_FOUND);
  auto *copy = a->KOF_copy();
  EXPECT_EQ(copy->KOG_equals_point_array(a), 0);  // a NaN equals nothing
  a->KOF_release();
  copy->KOF_release();

  auto *empty = array_of_xs({});
  EXPECT_EQ(empty->KOG_index_of_point({0, 0}), KOF_NOT_FOUND);
  EXPECT_EQ(empty->KOG_ordered_find_point_compare({0, 0}, compare_x), KOF_NOT_FOUND);
  EXPECT_EQ(empty->KOG_ordered_find_nearest_point_compare({0, 0}, compare_x), KOF_NOT_FOUND);
  auto *other_empty = array_of_xs({});
  // With no elements to differ, two empty arrays count as equal.
  EXPECT_EQ(empty->KOG_equals_point_array(other_empty), 1);
  EXPECT_EQ(empty->KOF_equals_contents_of(other_empty), 1);
  empty->KOF_release();
  other_empty->KOF_release();
}

// The probes of the plain halving the ordered finds follow: the range
// [low, high] halved at low + (high - low + 1) / 2 until an equal element
// or an empty range. Answers the probes; `found` the equal one's index or
// KOF_NOT_FOUND, `nearest` the last probe.
std::vector<uint32_t> halving_probes(const std::vector<double> &sorted, double sought, uint32_t *found,
                                     uint32_t *nearest) {
  std::vector<uint32_t> probes;
  // Signed 64-bit bounds let high fall to -1 when the sought value lies before element 0. The
  // first probe, size / 2, is what the general formula gives for low = 0. The input must not be
  // empty, because a probe is made before any bound is tested.
  int64_t low = 0, high = int64_t(sorted.size()) - 1, probe = int64_t(sorted.size()) / 2;
  *found = KOF_NOT_FOUND;
  for (;;) {
    probes.push_back(uint32_t(probe));
    *nearest = uint32_t(probe);
    if (sought == sorted[size_t(probe)]) {
      *found = uint32_t(probe);
      break;
    }
    if (sought > sorted[size_t(probe)]) low = probe + 1;
    else high = probe - 1;
    // For {1, 3, 5} and 4 the first probe is 1, and 3 < 4 sets low to 2. Probe 2 finds 5 > 4 and
    // sets high to 1, so the loop ends with the nearest at 2.
    if (low > high) break;
    probe = low + (high - low + 1) / 2;
  }
  return probes;
}

TEST(ValueArrayAlgorithms, OrderedFindsProbeAsThePlainHalving) {
  // Runs of equal elements (which one is found depends on the probes),
  // values between them, before the first and past the last, at every
  // length up to past two powers of two.
  for (uint32_t n = 2; n <= 40; ++n) {
    std::vector<double> sorted;
    // Integer division makes runs of three: 0, 0, 0, 1, 1, 1 and so on, with a shorter run at the
    // end when n is no multiple of three.
    for (uint32_t i = 0; i < n; ++i) sorted.push_back(double(i / 3));
    auto *a = array_of_xs(sorted);
    // Taken after the last append, since appending may move the storage and the recorded indices
    // are offsets from this pointer.
    g_base = a->elements;
    // Steps of 0.5 are exact in binary, so the whole values really equal elements and the halves
    // fall between them.
    for (double sought = -1; sought <= double(n / 3) + 1; sought += 0.5) {
      uint32_t found = 0, nearest = 0;
      const std::vector<uint32_t> expected = halving_probes(sorted, sought, &found, &nearest);
      g_probed.clear();
      EXPECT_EQ(a->KOG_ordered_find_point_compare({sought, 0}, compare_x_recording), found) << n << " " << sought;
      EXPECT_EQ(g_probed, expected) << n << " " << sought;
      g_probed.clear();
      EXPECT_EQ(a->KOG_ordered_find_nearest_point_compare({sought, 0}, compare_x_recording), nearest)
          << n << " " << sought;
      // The nearest form must make the same probes as the exact one; only the answer after a miss
      // differs.
      EXPECT_EQ(g_probed, expected) << n << " " << sought;
    }
    a->KOF_release();
  }
}

TEST(ValueArrayAlgorithms, OrderedFinds) {
  auto *a = array_of_xs({1, 3, 5});
  g_base = a->elements;
  g_probed.clear();
  EXPECT_EQ(a->KOG_ordered_find_nearest_point_compare({4, 0}, compare_x_recording), 2u);
  EXPECT_EQ(g_probed, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(a->KOG_ordered_find_point_compare({4, 0}, compare_x), KOF_NOT_FOUND);
  EXPECT_EQ(a->KOG_ordered_find_nearest_point_compare({0, 0}, compare_x), 0u);
  EXPECT_EQ(a->KOG_ordered_find_nearest_point_compare({9, 0}, compare_x), 2u);
  a->KOF_release();

  auto *big = array_of_xs({});
  // Element i holds 2i, so each even value has one known index and the odd values are misses.
  for (int i = 0; i < 100; ++i) big->KOG_append_point({double(2 * i), 0});
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(big->KOG_ordered_find_point_compare({double(2 * i), 0}, compare_x), uint32_t(i));
    EXPECT_EQ(big->KOG_ordered_find_point_compare({double(2 * i + 1), 0}, compare_x), KOF_NOT_FOUND);
    uint32_t near = big->KOG_ordered_find_nearest_point_compare({double(2 * i + 1), 0}, compare_x);
    // 2i + 1 lies midway between elements i and i + 1, so either neighbour is accepted.
    EXPECT_TRUE(near == uint32_t(i) || near == uint32_t(i + 1)) << i;
  }
  big->KOF_release();

  // One element.
  auto *one = array_of_xs({1});
  EXPECT_EQ(one->KOG_ordered_find_point_compare({1, 0}, compare_x), 0u);
  // An answer of "after" on the only element leaves an empty range: the exact find misses, while
  // the nearest find reports the element it probed.
  EXPECT_EQ(one->KOG_ordered_find_point_compare({2, 0}, always_after), KOF_NOT_FOUND);
  EXPECT_EQ(one->KOG_ordered_find_nearest_point_compare({2, 0}, always_after), 0u);
  // Both forms must give the warning. After it the exact find answers a miss and the nearest find
  // index 0, the element it stopped on.
  for (bool nearest : {false, true}) {
    testing::internal::CaptureStderr();
    uint32_t found = nearest ? one->KOG_ordered_find_nearest_point_compare({2, 0}, always_unknown)
                             : one->KOG_ordered_find_point_compare({2, 0}, always_unknown);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(found, nearest ? 0u : KOF_NOT_FOUND);
    EXPECT_NE(said.find("Warning: Ordered find stopped on unknown comparison."), std::string::npos);
  }
  one->KOF_release();
}

TEST(ValueArrayAlgorithms, RemovalAndRangeReplacement) {
  auto *a = array_of_xs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Ranges name their first and last index, both included: (2, 4) takes out three elements.
  a->KOF_remove_range(KOF_make_range(2, 4));
  EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 5, 6, 7, 8, 9}));
  testing::internal::CaptureStderr();
  // An end below the start is reported on stderr and changes nothing, which the count of 7
  // confirms for both calls.
  a->KOF_remove_range(KOF_make_range(4, 2));
  a->KOG_replace_range_with_point(KOF_make_range(4, 2), {0, 0});
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Need to fix algorithm in selector: KOF_remove_range: for object of class: KOG_Point_Array. "
                      "End index is less than start index in removal.\n"),
            std::string::npos);
  EXPECT_NE(said.find("KOG_replace_range:with_point:"), std::string::npos);
  EXPECT_EQ(a->count, 7u);

  a->KOG_replace_range_with_point(KOF_make_range(3, 3), {-1, 0});
  EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 5, -1, 7, 8, 9}));
  // The range collapses into a single element: the three values 1, 5 and -1 give way to one -2,
  // and the array becomes two shorter.
  a->KOG_replace_range_with_point(KOF_make_range(1, 3), {-2, 0});
  EXPECT_EQ(xs(a), (std::vector<double>{0, -2, 7, 8, 9}));
  a->KOF_remove_element_at_index(0);
  EXPECT_EQ(xs(a), (std::vector<double>{-2, 7, 8, 9}));
  // Filling, unlike replacing a range, writes the value to each index and keeps the length.
  a->KOG_fill_range_with_point(KOF_make_range(1, 2), {3, 0});
  EXPECT_EQ(xs(a), (std::vector<double>{-2, 3, 3, 9}));
  // The answer is the number of elements replaced, and the removal that follows takes out both of
  // them, not just the first.
  EXPECT_EQ(a->KOG_replace_point_with_point({3, 0}, {4, 0}), 2u);
  a->KOG_remove_point({4, 0});
  EXPECT_EQ(xs(a), (std::vector<double>{-2, 9}));
  a->KOF_truncate_to_length(5);  // never raises the count
  EXPECT_EQ(a->count, 2u);
  a->KOF_remove_last_elements(5);  // never below 0
  EXPECT_EQ(a->count, 0u);
  // On an empty array this must leave the count at 0 and not wrap it round.
  a->KOF_remove_last_element();
  EXPECT_EQ(a->count, 0u);
  EXPECT_EQ(a->KOG_replace_point_with_point({3, 0}, {4, 0}), 0u);
  a->KOF_release();
}

TEST(ValueArrayAlgorithms, TransposeMoveReorderScatter) {
  auto *a = array_of_xs({1, 2, 3, 4, 5, 6});  // a b c d e f
  // The elements are read as 2 rows of 3, (1, 2, 3) and (4, 5, 6), and written column by column.
  // Calling again with the two numbers swapped restores the order.
  a->KOF_transpose_rows_columns(2, 3);
  EXPECT_EQ(xs(a), (std::vector<double>{1, 4, 2, 5, 3, 6}));  // a d b e c f
  a->KOF_transpose_rows_columns(3, 2);
  EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // None of these changes the array: 2 by 2 does not cover the six elements, and a single row or
  // column reads the same after transposing.
  for (auto [r, c] : {std::pair{2u, 2u}, {1u, 6u}, {6u, 1u}}) {
    a->KOF_transpose_rows_columns(r, c);
    EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  }
  // The target is the index the element has afterwards: 1 ends at index 3, and the three elements
  // it passes move down by one.
  a->KOF_move_element_from_to(0, 3);
  EXPECT_EQ(xs(a), (std::vector<double>{2, 3, 4, 1, 5, 6}));
  a->KOF_move_element_from_to(3, 0);
  EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  const uint32_t order[4] = {3, 2, 0, 1};
  // Reordering gathers: place i receives the old element order[i], so 1, 2, 3, 4 becomes 4, 3, 1,
  // 2.
  a->KOG_reorder_by_indices_count(order, 4);  // only the first four take part
  EXPECT_EQ(xs(a), (std::vector<double>{4, 3, 1, 2, 5, 6}));
  // Scattering is the inverse: element i goes to place order[i], so the same indices undo the
  // reordering.
  a->KOG_scatter_by_indices_count(order, 4);
  EXPECT_EQ(xs(a), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  a->KOF_release();
}

TEST(ValueArrayAlgorithms, SortWithIndexArray) {
  std::vector<double> values = {5, -1, 3, 3, 9, 0, 2, 8, 7, 1, 4, 6, 12, -7, 3.5};
  auto *a = array_of_xs(values);
  std::vector<uint32_t> indices(values.size());
  // Starting from 0, 1, 2, ... makes each index name the original place of its element, because
  // the sort moves the indices along with the elements.
  for (uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
  a->KOG_sort_with_indices_compare(indices.data(), compare_x);
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(xs(a), sorted);
  // Checked through the values, so either order of the two elements equal to 3 is accepted.
  for (uint32_t i = 0; i < indices.size(); ++i) EXPECT_EQ(values[indices[i]], a->elements[i].x);
  a->KOG_sort_with_compare(always_after);  // nothing sorts before: unchanged
  EXPECT_EQ(xs(a), sorted);
  a->KOF_release();
}

namespace {

int32_t compare_x3(const KOG_Point3D *a, const KOG_Point3D *b) {
  return a->x == b->x ? 1 : a->x < b->x ? 2 : 3;
}

// The two overloads give the template below one name for setting an array, whichever point type it
// holds.
void set_all(KOG_Point_Array *a, const KOG_Point *run, uint32_t n) { a->KOG_set_points_count_capacity(run, n, n); }
void set_all(KOG_Point3D_Array *a, const KOG_Point3D *run, uint32_t n) {
  a->KOG_set_point3ds_count_capacity(run, n, n);
}

// The array sorted by the function, beside the same elements sorted by the
// index form, which runs the gapped insertion sort on every array.
template <class Array, class Element>
void expect_sort_matches_gapped_order(const std::vector<Element> &input,
                                      int32_t (*compare)(const Element *, const Element *),
                                      const char *label) {
  auto *sorted = (new Array)->KOF_init();
  auto *reference = (new Array)->KOF_init();
  uint32_t n = uint32_t(input.size());
  for (auto *a : {sorted, reference}) set_all(a, input.data(), n);
  sorted->KOG_sort_with_compare(compare);
  // The indices are only a by-product here: they start as zeros and are not examined, since the
  // index form is called for the order it gives the elements.
  std::vector<uint32_t> indices(n);
  reference->KOG_sort_with_indices_compare(indices.data(), compare);
  // Must hold before the bytes are compared, because memcmp reads n elements from both arrays.
  ASSERT_EQ(sorted->count, n) << label;
  // Comparing bytes is stricter than the function under test: it tells -0.0 from 0.0 and shows
  // which of several equal elements came first.
  EXPECT_EQ(std::memcmp(sorted->elements, reference->elements, n * sizeof(Element)), 0) << label;
  sorted->KOF_release();
  reference->KOF_release();
}

}  // namespace

TEST(ValueArrayAlgorithms, SortWithCompareEndsInTheGappedOrder) {
  // A fixed seed makes the inputs the same on each run. The generator is shared by the cases, so
  // adding or moving one changes the random values of those after it.
  std::mt19937 random(7);
  // x, y for i of n; y tells apart elements that compare equal.
  struct Case {
    const char *label;
    uint32_t n;
    KOG_Point (*make)(uint32_t i, std::mt19937 &random);
  };
  // In "one tie among many" the last element has x = 500, like element 500, but y = 999, so a
  // single pair can betray a different order. In the NaN case one element in 97 answers "after"
  // against everything, so the function is not a consistent order there.
  const Case cases[] = {
      {"distinct", 5000, [](uint32_t, std::mt19937 &r) { return KOG_Point{double(r()), 0}; }},
      {"ascending", 3000, [](uint32_t i, std::mt19937 &) { return KOG_Point{double(i), 1}; }},
      {"descending", 3000, [](uint32_t i, std::mt19937 &) { return KOG_Point{-double(i), 1}; }},
      {"equal x, other y", 4000, [](uint32_t i, std::mt19937 &r) { return KOG_Point{double(r() % 10), double(i)}; }},
      {"equal and same bytes", 4000, [](uint32_t, std::mt19937 &r) { return KOG_Point{double(r() % 10), 2}; }},
      {"one tie among many", 1000,
       [](uint32_t i, std::mt19937 &) { return KOG_Point{i == 999 ? 500.0 : double(i), double(i)}; }},
      {"zeros of both signs", 500, [](uint32_t i, std::mt19937 &) { return KOG_Point{i % 3 ? 0.0 : -0.0, 0}; }},
      {"NaN among numbers", 2000,
       [](uint32_t i, std::mt19937 &r) { return KOG_Point{i % 97 ? double(r() % 5000) : std::numeric_limits<double>::quiet_NaN(), 0}; }},
  };
  for (const Case &c : cases) {
    std::vector<KOG_Point> input(c.n);
    for (uint32_t i = 0; i < c.n; ++i) input[i] = c.make(i, random);
    expect_sort_matches_gapped_order<KOG_Point_Array>(input, compare_x, c.label);
  }

  // Distinct values end ascending; a function that never puts one before
  // another leaves the array as it was.
  std::vector<KOG_Point> input(3000);
  // Two values may still coincide by chance; the sortedness check below accepts equal neighbours.
  for (KOG_Point &p : input) p = {double(random() % 100000) + double(random() % 1000) / 1000, 0};
  auto *a = (new KOG_Point_Array)->KOF_init();
  a->KOG_set_points_count_capacity(input.data(), 3000, 3000);
  a->KOG_sort_with_compare(compare_x);
  std::vector<double> expected = xs(a);
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
  // Loads the unsorted input again, because the sort above rearranged the array.
  a->KOG_set_points_count_capacity(input.data(), 3000, 3000);
  a->KOG_sort_with_compare(always_after);
  EXPECT_EQ(std::memcmp(a->elements, input.data(), 3000 * sizeof(KOG_Point)), 0);
  a->KOF_release();

  // Functions that are no order: the quick path stays inside the array
  // (down to its heap sort) and gives the elements back, and the gapped
  // sort decides as it does alone.
  const struct {
    const char *label;
    int32_t (*compare)(const KOG_Point *, const KOG_Point *);
  } no_orders[] = {
      {"every pair before", [](const KOG_Point *, const KOG_Point *) { return int32_t(2); }},
      {"pair hash", [](const KOG_Point *a, const KOG_Point *b) {
         uint64_t h = uint64_t(a->x) * 0x9E3779B97F4A7C15u ^ uint64_t(b->x) * 0xC2B2AE3D27D4EB4Fu;
         // The top three bits give 0 to 7, which become a code from 1 to 3, so the unknown code 0
         // never occurs. Top bits of 7 give 1 + 7 % 3 = 2. Swapping the arguments gives an
         // unrelated answer, so no order lies behind it.
         return int32_t(1 + (h >> 61) % 3);
       }},
  };
  for (const auto &order : no_orders)
    expect_sort_matches_gapped_order<KOG_Point_Array>(input, order.compare, order.label);

  std::vector<KOG_Point3D> points(3000);
  // With 50 values of x over 3000 points ties are plentiful, and y and z carry the original index
  // so that the order within a tie shows up in the bytes.
  for (uint32_t i = 0; i < 3000; ++i) points[i] = {double(random() % 50), double(i), -double(i)};
  expect_sort_matches_gapped_order<KOG_Point3D_Array>(points, compare_x3, "3-D, equal x");
  // Only x is replaced. Values from the generator's full 32-bit range make ties unlikely.
  for (KOG_Point3D &p : points) p.x = double(random());
  expect_sort_matches_gapped_order<KOG_Point3D_Array>(points, compare_x3, "3-D, distinct");
}
