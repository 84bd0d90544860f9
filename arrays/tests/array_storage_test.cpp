// Storage, growth, links, copies, inserts, replacement and binary decoding,
// told on the point family (all families share one implementation).
#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_unsigned_array.h"

#include "foundation/tests/support/zq_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace array_storage_test {

namespace {

KOG_Point_Array *new_array(std::initializer_list<KOG_Point> points = {}) {
  auto *a = (new KOG_Point_Array)->KOF_init();
  for (const KOG_Point &p : points) a->KOG_append_point(p);
  return a;
}

std::vector<double> xs(const KOG_Point_Array_Algorithms *a) {
  std::vector<double> v;
  for (uint32_t i = 0; i < a->count; ++i) v.push_back(a->elements[i].x);
  return v;
}

// Runs `action` and answers what it wrote to the standard error stream.
int32_t compare_x(const KOG_Point *a, const KOG_Point *b) {
  return a->x == b->x ? 1 : a->x < b->x ? 2 : 3;
}

}  // namespace

TEST(ValueArrayGrowth, NewArrayIsEmptyAndGrowsBy16ThenDoubles) {
  auto *a = new_array();
  EXPECT_EQ(a->count, 0u);
  EXPECT_EQ(a->capacity, 0u);
  EXPECT_EQ(a->elements, nullptr);
  EXPECT_EQ(a->storage_mode, KOG_STORAGE_OWNED);
  a->KOG_append_point({0, 0});
  EXPECT_EQ(a->capacity, 16u);
  for (int i = 1; i < 16; ++i) a->KOG_append_point({double(i), 0});
  EXPECT_EQ(a->capacity, 16u);
  a->KOG_append_point({16, 0});
  EXPECT_EQ(a->capacity, 32u);
  EXPECT_EQ(a->count, 17u);
  EXPECT_EQ(a->elements[16].x, 16);

  // The fast append follows the same steps without the minimum capacity.
  auto *b = new_array();
  KOG_Point_Array::set_KOF_minimum_capacity(4);
  for (int i = 0; i < 17; ++i) KOG_point_array_append(b, {double(i), 1});
  KOG_Point_Array::set_KOF_minimum_capacity(16);
  EXPECT_EQ(b->capacity, 32u);
  EXPECT_EQ(b->KOG_equals_point_array(a), 0);
  b->KOG_fill_with_point({0, 0});
  a->KOG_fill_with_point({0, 0});
  EXPECT_EQ(b->KOG_equals_point_array(a), 1);
  a->KOF_release();
  b->KOF_release();
}

TEST(ValueArrayGrowth, AlgorithmsClassAllocatesExactly) {
  auto *plain = (new KOG_Point_Array_Algorithms)->KOF_init();
  EXPECT_EQ(plain->count, 16u);  // the class's minimum, contents undefined
  EXPECT_NE(plain->elements, nullptr);
  plain->KOF_release();
  KOG_Point run[3] = {{1, 0}, {2, 0}, {3, 0}};
  auto *copy = (new KOG_Point_Array_Algorithms)->KOG_init_with_points_count(run, 3);
  EXPECT_EQ(copy->get_KOF_copy_capacity(), 3u);
  auto *again = (new KOG_Point_Array)->KOG_init_with_point_array(copy);
  EXPECT_EQ(again->capacity, 3u);  // the algorithms class's copy capacity is its count
  EXPECT_EQ(again->KOG_equals_point_array(copy), 1);
  again->KOG_append_point({4, 0});
  EXPECT_EQ(again->capacity, 16u);
  auto *from_storage = (new KOG_Point_Array)->KOG_init_with_point_array(again);
  EXPECT_EQ(from_storage->capacity, 16u);
  for (ZQ_Root *o : std::initializer_list<ZQ_Root *>{copy, again, from_storage}) o->KOF_release();
}

TEST(ValueArrayGrowth, BulkSizesCopyCapacityAndTrim) {
  for (auto [length, capacity] : {std::pair{3u, 16u}, {16u, 16u}, {17u, 32u}, {0u, 16u}}) {
    auto *a = (new KOG_Point_Array)->KOF_init_with_length(length);
    EXPECT_EQ(a->count, length);
    EXPECT_EQ(a->capacity, capacity) << length;
    a->KOF_release();
  }
  auto *a = new_array();
  EXPECT_EQ(a->get_KOF_copy_capacity(), 16u);
  a->KOF_resize_to_length(100);
  EXPECT_EQ(a->capacity, 128u);
  EXPECT_EQ(a->get_KOF_copy_capacity(), 128u);
  a->KOF_ensure_capacity(256);
  EXPECT_EQ(a->capacity, 256u);
  a->KOF_truncate_to_length(20);
  a->KOF_trim_capacity();
  EXPECT_EQ(a->capacity, 32u);
  a->KOF_trim_capacity();  // already at the target
  EXPECT_EQ(a->capacity, 32u);
  a->KOF_increase_length_by(13);
  EXPECT_EQ(a->count, 33u);
  EXPECT_EQ(a->capacity, 64u);
  a->KOF_ensure_capacity_for_more(31);
  EXPECT_EQ(a->capacity, 64u);
  a->KOF_ensure_capacity_for_more(32);
  EXPECT_EQ(a->capacity, 128u);
  a->KOF_release();

  // The exact-allocation set-up keeps the recorded capacity true.
  auto *exact = new_array();
  exact->KOF_ensure_capacity(256);
  KOG_Point run[2] = {{1, 1}, {2, 2}};
  exact->KOG_set_points_count_capacity(run, 2, 2);
  EXPECT_EQ(exact->capacity, 2u);
  for (int i = 0; i < 3; ++i) exact->KOG_append_point({3, 3});
  EXPECT_EQ(exact->count, 5u);
  EXPECT_EQ(exact->elements[1].x, 2);
  exact->KOF_release();

  // Setting to one point copes with a minimum of 0.
  KOG_Point_Array::set_KOF_minimum_capacity(0);
  auto *b = new_array();
  b->KOG_set_to_point({7, 8});
  KOG_Point_Array::set_KOF_minimum_capacity(16);
  EXPECT_EQ(b->capacity, 1u);
  EXPECT_EQ(b->count, 1u);
  EXPECT_EQ(b->elements[0].y, 8);
  b->KOF_release();
}

TEST(ValueArrayLink, GrowingOperationsAreRefusedWithTheirNotes) {
  KOG_Point borrowed[3] = {{1, 1}, {2, 2}, {3, 3}};
  auto *other = new_array({{9, 9}});
  uint8_t bytes[4] = {0, 0, 0, 0};
  const std::vector<std::pair<std::function<void(KOG_Point_Array *)>, std::string>> cases = {
      {[](KOG_Point_Array *a) { a->KOG_append_point({4, 4}); },
       "Need to fix algorithm in selector: KOG_append_point: for object of class: KOG_Point_Array. "
       "Cannot append element through link, no append made.\n"},
      {[&](KOG_Point_Array *a) { a->KOG_append_point_array(other); }, "Cannot append array through link, no append made."},
      {[](KOG_Point_Array *a) { a->KOG_insert_point_at_index({4, 4}, 0); }, "Cannot insert element through link, no insertion made."},
      {[&](KOG_Point_Array *a) { a->KOG_insert_point_array_at_index(other, 0); }, "Cannot insert array through link, no insertion made."},
      {[](KOG_Point_Array *a) { a->KOG_set_to_point({4, 4}); }, "Cannot copy element through link, no copy made."},
      {[](KOG_Point_Array *a) { a->KOF_trim_capacity(); }, "Cannot trim allocation through link, no adjustment made."},
      {[](KOG_Point_Array *a) { a->KOF_resize_to_length(1); }, "Cannot update length through link, no adjustment made."},
      {[](KOG_Point_Array *a) { a->KOF_increase_length_by(1); }, "Cannot update capacity through link, no adjustment made."},
      {[](KOG_Point_Array *a) { a->KOF_ensure_capacity_for_more(1); }, "Cannot update capacity through link, no adjustment made."},
      {[](KOG_Point_Array *a) { a->KOF_ensure_capacity(100); }, "Cannot modify capacity through link, no adjustment made."},
      {[&](KOG_Point_Array *a) { a->KOG_replace_point_at_index_with_point_array(0, other); },
       "Cannot replace element with array through link, no replacement made."},
      {[&](KOG_Point_Array *a) { a->KOG_replace_range_with_point_array(KOF_make_range(0, 1), other); },
       "Cannot replace element with array through link, no replacement made."},
      {[&](KOG_Point_Array *a) { EXPECT_EQ(a->KOG_replace_occurrences_of_point_array_with_point_array(other, other), 0u); },
       "Can not replace occurences through a link"},
      {[](KOG_Point_Array *a) { EXPECT_EQ(a->KOG_ordered_insert_point_compare_insert_if_missing({0, 0}, compare_x, 1), KOF_NOT_FOUND); },
       "Cannot insert element through link, no insertion made."},
      {[&](KOG_Point_Array *a) { EXPECT_EQ(a->KOG_decode_binary_bytes_length_swap(bytes, 4, 0), 0u); },
       "Cannot decode binary contents through link, no decode performed."},
  };
  for (const auto &one_case : cases) {
    auto *a = (new KOG_Point_Array)->KOG_init_linked_to_points_count(borrowed, 3);
    std::string said = stderr_of([&] { one_case.first(a); });
    EXPECT_NE(said.find(one_case.second), std::string::npos) << said;
    EXPECT_EQ(a->elements, borrowed);
    EXPECT_EQ(a->count, 3u);
    EXPECT_EQ(a->capacity, KOG_LINK_CAPACITY);
    EXPECT_EQ(a->storage_mode, KOG_STORAGE_LINK);
    a->KOF_release();
  }
  EXPECT_EQ(borrowed[0].x, 1);
  EXPECT_EQ(borrowed[2].x, 3);

  // The fast append writes its note alone, without a line end.
  auto *a = (new KOG_Point_Array)->KOG_init_linked_to_points_count(borrowed, 3);
  EXPECT_EQ(stderr_of([&] { KOG_point_array_append(a, {4, 4}); }), "Cannot append element through link, no append made.");
  EXPECT_EQ(a->count, 3u);
  // Lowering the count acts on the borrowed storage.
  a->KOG_remove_point({2, 2});
  EXPECT_EQ(a->count, 2u);
  EXPECT_EQ(borrowed[1].x, 3);
  a->KOF_remove_last_element();
  EXPECT_EQ(a->count, 1u);
  a->KOF_release();
  other->KOF_release();
}

TEST(ValueArrayLink, AssignmentAndCopyGiveOwnedStorage) {
  KOG_Point borrowed[2] = {{1, 1}, {2, 2}};
  auto *link = (new KOG_Point_Array)->KOG_init_linked_to_points_count(borrowed, 2);
  KOG_Point_Array *copy = link->KOF_copy();
  EXPECT_EQ(copy->storage_mode, KOG_STORAGE_OWNED);
  EXPECT_NE(copy->elements, borrowed);
  EXPECT_EQ(copy->KOG_equals_point_array(link), 1);
  EXPECT_EQ(link->storage_mode, KOG_STORAGE_LINK);

  link->KOG_assign_point_array(link);  // from its own borrowed storage
  EXPECT_EQ(link->storage_mode, KOG_STORAGE_OWNED);
  EXPECT_NE(link->elements, borrowed);
  EXPECT_EQ(link->capacity, 16u);
  EXPECT_EQ(xs(link), (std::vector<double>{1, 2}));
  link->KOG_append_point({3, 3});
  EXPECT_EQ(borrowed[1].x, 2);

  // A link into part of another array.
  auto *part = (new KOG_Point_Array)->KOG_init_linked_to_point_array_range(copy, KOF_make_range(1, 1));
  EXPECT_EQ(part->elements, copy->elements + 1);
  EXPECT_EQ(part->count, 1u);
  part->KOG_set_point_at_index_to(0, {5, 5});
  EXPECT_EQ(copy->elements[1].x, 5);
  part->KOF_release();
  link->KOF_release();
  copy->KOF_release();
}

TEST(ValueArrayEdits, InsertReplaceAndAppendToItself) {
  auto *a = new_array({{1, 0}, {2, 0}});
  a->KOG_insert_point_at_index({3, 0}, 2);
  a->KOG_insert_point_at_index({0, 0}, 0);
  EXPECT_EQ(xs(a), (std::vector<double>{0, 1, 2, 3}));

  auto *empty = new_array();
  auto *one = new_array({{9, 0}});
  auto *three = new_array({{7, 0}, {8, 0}, {9, 0}});
  a->KOG_replace_point_at_index_with_point_array(1, empty);
  EXPECT_EQ(xs(a), (std::vector<double>{0, 2, 3}));
  a->KOG_replace_point_at_index_with_point_array(0, one);
  EXPECT_EQ(xs(a), (std::vector<double>{9, 2, 3}));
  a->KOG_replace_point_at_index_with_point_array(1, three);
  EXPECT_EQ(xs(a), (std::vector<double>{9, 7, 8, 9, 3}));
  a->KOG_replace_range_with_point_array(KOF_make_range(1, 3), one);
  EXPECT_EQ(xs(a), (std::vector<double>{9, 9, 3}));
  a->KOG_replace_range_with_point_array(KOF_make_range(0, 0), three);
  EXPECT_EQ(xs(a), (std::vector<double>{7, 8, 9, 9, 3}));
  a->KOG_insert_point_array_at_index(one, 5);
  EXPECT_EQ(xs(a), (std::vector<double>{7, 8, 9, 9, 3, 9}));

  // Appending or inserting an array into itself, across a reallocation.
  for (int i = 0; i < 4; ++i) a->KOG_append_point_array(a);
  EXPECT_EQ(a->count, 96u);
  EXPECT_EQ(a->elements[95].x, 9);
  EXPECT_EQ(a->elements[90].x, 7);
  auto *b = new_array({{1, 0}, {2, 0}});
  b->KOG_insert_point_array_at_index(b, 1);
  EXPECT_EQ(xs(b), (std::vector<double>{1, 1, 2, 2}));
  b->KOG_set_to_range_of_point_array_range(b, KOF_make_range(1, 2));
  EXPECT_EQ(xs(b), (std::vector<double>{1, 2}));

  for (auto *x : {a, b, empty, one, three}) x->KOF_release();
}

TEST(ValueArrayEdits, ReplacingOccurrences) {
  auto *a = new_array({{1, 0}, {2, 0}, {1, 0}, {1, 0}, {3, 0}});
  auto *pattern = new_array({{1, 0}});
  auto *none = new_array();
  EXPECT_EQ(a->KOG_replace_occurrences_of_point_array_with_point_array(pattern, none), 3u);
  EXPECT_EQ(xs(a), (std::vector<double>{2, 3}));

  auto *longer = new_array({{5, 0}, {6, 0}});
  KOG_Point *before = a->elements;
  EXPECT_EQ(a->KOG_replace_occurrences_of_point_array_with_point_array(pattern, longer), 0u);
  EXPECT_EQ(a->elements, before);

  auto *b = new_array({{1, 0}, {1, 0}, {1, 0}, {2, 0}});
  auto *pair = new_array({{1, 0}, {1, 0}});
  EXPECT_EQ(b->KOG_replace_occurrences_of_point_array_with_point_array(pair, pattern), 1u);  // no overlap
  EXPECT_EQ(xs(b), (std::vector<double>{1, 1, 2}));
  EXPECT_EQ(b->KOG_replace_occurrences_of_point_array_with_point_array(pattern, longer), 2u);
  EXPECT_EQ(xs(b), (std::vector<double>{5, 6, 5, 6, 2}));
  auto *two = new_array({{5, 0}, {6, 0}});
  EXPECT_EQ(b->KOG_replace_occurrences_of_point_array_with_point_array(longer, two), 2u);
  for (auto *x : {a, b, pattern, none, longer, pair, two}) x->KOF_release();
}

TEST(ValueArrayEdits, OrderedInsert) {
  auto *a = new_array();
  EXPECT_EQ(a->KOG_ordered_insert_point_compare_insert_if_missing({5, 0}, compare_x, 0), KOF_NOT_FOUND);
  EXPECT_EQ(a->count, 0u);
  EXPECT_EQ(a->KOG_ordered_insert_point_compare_insert_if_missing({5, 0}, compare_x, 1), 0u);
  EXPECT_EQ(a->count, 1u);
  for (double x : {1.0, 9.0, 3.0, 7.0, 4.0}) a->KOG_ordered_insert_point_compare_insert_if_missing({x, 0}, compare_x, 1);
  EXPECT_EQ(xs(a), (std::vector<double>{1, 3, 4, 5, 7, 9}));
  EXPECT_EQ(a->KOG_ordered_insert_point_compare_insert_if_missing({7, 1}, compare_x, 1), 4u);
  EXPECT_EQ(a->count, 6u);
  EXPECT_EQ(a->KOG_ordered_insert_point_compare_insert_if_missing({8, 0}, compare_x, 0), KOF_NOT_FOUND);
  EXPECT_EQ(a->count, 6u);
  auto unknown = [](const KOG_Point *, const KOG_Point *) -> int32_t { return 0; };
  auto *b = new_array({{1, 0}});
  std::string said = stderr_of([&] { EXPECT_EQ(b->KOG_ordered_insert_point_compare_insert_if_missing({2, 0}, unknown, 1), 0u); });
  EXPECT_NE(said.find("Warning: Ordered insert stopped on unknown comparison."), std::string::npos);
  EXPECT_EQ(b->count, 1u);
  a->KOF_release();
  b->KOF_release();
}

TEST(ValueArrayBinary, PointsDecodeNativeAndSwapped) {
  auto *a = new_array({{1, 2}, {3, 4}});
  ASSERT_EQ(a->get_KOG_binary_contents_size(), 36u);
  uint8_t bytes[36];
  a->KOG_write_binary_contents_into(bytes);
  uint32_t n;
  std::memcpy(&n, bytes, 4);
  EXPECT_EQ(n, 2u);
  double y1;
  std::memcpy(&y1, bytes + 4 + 24, 8);
  EXPECT_EQ(y1, 4);

  auto *b = new_array();
  EXPECT_EQ(b->KOG_decode_binary_bytes_length_swap(bytes, 36, 0), 36u);
  EXPECT_EQ(b->KOG_equals_point_array(a), 1);

  uint8_t swapped[36];
  for (int i = 0; i < 4; ++i) swapped[i] = bytes[3 - i];
  for (int f = 0; f < 4; ++f)
    for (int i = 0; i < 8; ++i) swapped[4 + 8 * f + i] = bytes[4 + 8 * f + 7 - i];
  auto *c = new_array({{9, 9}});
  EXPECT_EQ(c->KOG_decode_binary_bytes_length_swap(swapped, 36, 1), 36u);
  EXPECT_EQ(c->KOG_equals_point_array(a), 1);

  // A count of 0 empties the array.
  const uint8_t zero[4] = {0, 0, 0, 0};
  EXPECT_EQ(c->KOG_decode_binary_bytes_length_swap(zero, 4, 0), 4u);
  EXPECT_EQ(c->count, 0u);
  for (auto *x : {a, b, c}) x->KOF_release();
}

TEST(ValueArrayBinary, CountsThatDoNotFitAreRefused) {
  auto *a = new_array({{1, 2}, {3, 4}});
  uint8_t bytes[36];
  a->KOG_write_binary_contents_into(bytes);
  auto *b = new_array({{7, 7}});
  for (uint32_t cut : {35u, 20u, 3u, 0u}) {
    std::string said = stderr_of([&] { EXPECT_EQ(b->KOG_decode_binary_bytes_length_swap(bytes, cut, 0), 0u); });
    EXPECT_NE(said.find("KOF_decode_binary_contents:swap:"), std::string::npos);
    EXPECT_EQ(b->count, 1u);
    EXPECT_EQ(b->elements[0].x, 7);
  }
  // Counts whose byte size passes 32 bits are refused, not wrapped.
  for (uint32_t lie : {0xFFFFFFFFu, 0x10000000u, 0x80000001u}) {
    std::memcpy(bytes, &lie, 4);
    stderr_of([&] { EXPECT_EQ(b->KOG_decode_binary_bytes_length_swap(bytes, 36, 0), 0u); });
    EXPECT_EQ(b->count, 1u);
  }
  a->KOF_release();
  b->KOF_release();
}

// The families' own names: a copy of n elements replaces the contents (a link
// becomes owned and its borrowed storage is left alone), and the point sort
// by a comparator orders by what the comparator compares.
TEST(ValueArrayFamilyNames, SetElementsCopiesAndSortUsingOrdersByTheComparator) {
  KOG_Point borrowed[2] = {{7, 7}, {8, 8}};
  auto *points = (new KOG_Point_Array)->KOG_init_linked_to_points_count(borrowed, 2);
  const KOG_Point six[6] = {{50, 0}, {100, 40}, {60, 100}, {0, 60}, {20, 20}, {50, 50}};
  points->KOG_set_elements_count(six, 6);
  EXPECT_EQ(points->storage_mode, KOG_STORAGE_OWNED);
  ASSERT_EQ(points->count, 6u);
  EXPECT_NE(points->elements, six);
  EXPECT_EQ(points->elements[5].y, 50);
  EXPECT_EQ(borrowed[0].x, 7);

  points->KOG_point_array_sort_using([](const KOG_Point *a, const KOG_Point *b) -> int32_t {
    return a->x < b->x ? 2 : a->x > b->x ? 3 : 1;
  });
  const double xs[6] = {0, 20, 50, 50, 60, 100};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(points->elements[i].x, xs[i]) << i;
  points->KOG_point_array_sort_using(nullptr);  // no comparator: left as it is
  points->KOG_sort_with_compare(nullptr);
  points->KOG_sort_with_indices_compare(nullptr, nullptr);
  EXPECT_EQ(points->elements[0].x, 0);
  EXPECT_EQ(points->elements[5].x, 100);
  points->KOG_set_elements_count(nullptr, 0);
  EXPECT_EQ(points->count, 0u);

  auto *segments = (new KOG_Bezier_Segment_Array)->KOF_init();
  const KOG_Bezier_Segment two[2] = {{{1, 1}, {2, 2}, {3, 3}}, {{4, 4}, {5, 5}, {6, 6}}};
  segments->KOG_set_segments_count(two, 2);
  ASSERT_EQ(segments->count, 2u);
  EXPECT_EQ(segments->elements[1].third.y, 6);
  segments->KOG_set_segments_count(two, 1);
  EXPECT_EQ(segments->count, 1u);
  points->KOF_release();
  segments->KOF_release();
}

}  // namespace array_storage_test

TEST(ValueArrayLink, PointFamilyNamesLinkAndSortWithAnIndexArray) {
  KOG_Point borrowed[4] = {{3, 1}, {1, 2}, {2, 0}, {0, 9}};
  auto *link = static_cast<KOG_Point_Array *>((new KOG_Point_Array)->KOG_init_linked_to_elements_count(borrowed, 3));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->elements, borrowed);
  EXPECT_EQ(link->count, 3u);
  EXPECT_EQ(link->storage_mode, KOG_STORAGE_LINK);
  auto *order = (new KOF_Unsigned_Array)->KOF_init_with_length(3);
  order->KOF_unsigned_array_fill_ramp_step_start(1, 0);
  link->KOG_point_array_sort_with_function_index_array(compare_x, order);
  EXPECT_EQ(xs(link), (std::vector<double>{1, 2, 3}));
  const uint32_t *entries = order->get_KOF_unsigned_array_elements();
  EXPECT_EQ(std::vector<uint32_t>(entries, entries + 3), (std::vector<uint32_t>{1, 2, 0}));
  EXPECT_EQ(borrowed[3].x, 0) << "nothing past the linked count moves";
  // An index array shorter than the points refuses the sort.
  auto *short_order = (new KOF_Unsigned_Array)->KOF_init_with_length(2);
  KOG_Point again[3] = {{3, 0}, {2, 0}, {1, 0}};
  auto *second = (new KOG_Point_Array)->KOG_init_linked_to_elements_count(again, 3);
  const std::string said = stderr_of([&] { second->KOG_point_array_sort_with_function_index_array(compare_x, short_order); });
  EXPECT_NE(said.find("Index array is shorter than the array"), std::string::npos) << said;
  EXPECT_EQ(again[0].x, 3);
  for (ZQ_Root *o : {static_cast<ZQ_Root *>(link), static_cast<ZQ_Root *>(order), static_cast<ZQ_Root *>(second),
                     static_cast<ZQ_Root *>(short_order)})
    o->KOF_release();
}
