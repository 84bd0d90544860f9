// Every operation the value arrays define can be sent by name, points and
// rectangles included.
#include "arrays/families/kog_point_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOG(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryValueArrayOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_KOG(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

TEST(SelectorTables, PointsAndRectanglesTravelThroughPerform) {
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
  // A rectangle argument: the box's four corners.
  const ZQ_Method_Entry *corners =
      points->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOG_set_to_box_corners:"));
  ASSERT_NE(corners, nullptr);
  EXPECT_STREQ(corners->types, "vR");
  KOG_Rect box = {{1, 2}, {5, 7}};
  void *args[] = {&box};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_set_to_box_corners:"), "vR", args, nullptr));
  ASSERT_GT(points->get_KOF_length(), 0u);
  // A rectangle answered through a pointer argument, compared with the direct call.
  KOG_Rect by_name = {}, direct = {};
  KOG_Rect *out = &by_name;
  uint32_t code = 0;
  void *bounds_args[] = {&out};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_bounding_box:"), "I^", bounds_args, &code));
  EXPECT_EQ(code, points->KOG_bounding_box(&direct));
  EXPECT_EQ(by_name.first.x, 1);
  EXPECT_EQ(by_name.first.y, 2);
  EXPECT_EQ(by_name.second.x, 5);
  EXPECT_EQ(by_name.second.y, 7);
  EXPECT_EQ(direct.second.y, by_name.second.y);
  // A point answered by value.
  KOG_Point first = {-1, -1};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_first_point"), "P", nullptr, &first));
  EXPECT_EQ(first.x, points->KOG_first_point().x);
  EXPECT_EQ(first.y, points->KOG_first_point().y);
  // A point argument.
  uint32_t found = 0;
  KOG_Point last = points->KOG_last_point();
  void *index_args[] = {&last};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_index_of_point:"), "IP", index_args, &found));
  EXPECT_EQ(found, points->KOG_index_of_point(last));
  points->KOF_release();
}
