// Every operation the value arrays define can be sent by name, points and
// rectangles included.
#include "arrays/families/kog_point_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOG(void (*note)(const char *, void *), void *context);

// The generated check calls the function once for each line it has to report and answers a count.
// The lines are gathered so that a failure prints which operations are concerned and not just how
// many.
TEST(SelectorTables, EveryValueArrayOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_KOG(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// Sends operations by selector and compares them with direct calls on the same array. The type
// text names the result first and then the arguments: vR is no result and one rectangle, IP an
// unsigned number from one point. The steps build on each other, as the later ones read the
// corners that the first one stores.
TEST(SelectorTables, PointsAndRectanglesTravelThroughPerform) {
  KOG_Point_Array *points = (new KOG_Point_Array)->KOF_init();
  // A rectangle argument: the box's four corners.
  const ZQ_Method_Entry *corners =
      points->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOG_set_to_box_corners:"));
  // Stops the test on a missing entry, because the next line reads through the pointer.
  ASSERT_NE(corners, nullptr);
  EXPECT_STREQ(corners->types, "vR");
  KOG_Rect box = {{1, 2}, {5, 7}};
  // Each slot holds the address of an argument, not the argument itself, so the variables must
  // outlive the call.
  void *args[] = {&box};
  // The operation has no result, so null is passed for the place to store one.
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_set_to_box_corners:"), "vR", args, nullptr));
  // The array was empty until now, so a length above 0 shows that the call really reached the
  // method. The first and last points asked for below also need it.
  ASSERT_GT(points->get_KOF_length(), 0u);
  // A rectangle answered through a pointer argument, compared with the direct call.
  KOG_Rect by_name = {}, direct = {};
  // This argument is itself a pointer, so its slot must hold the address of a pointer variable.
  // Putting &by_name straight into the slot would have the box's own bytes taken for an address.
  KOG_Rect *out = &by_name;
  uint32_t code = 0;
  void *bounds_args[] = {&out};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_bounding_box:"), "I^", bounds_args, &code));
  // The number comes back through the last parameter, while the box is filled through the
  // argument. All four corners are finite, so the direct call answers 1, which the initial 0
  // cannot match by accident.
  EXPECT_EQ(code, points->KOG_bounding_box(&direct));
  // The bounds of the four corners are the box they were made from, (1, 2) to (5, 7), which closes
  // the round from rectangle to points and back.
  EXPECT_EQ(by_name.first.x, 1);
  EXPECT_EQ(by_name.first.y, 2);
  EXPECT_EQ(by_name.second.x, 5);
  EXPECT_EQ(by_name.second.y, 7);
  EXPECT_EQ(direct.second.y, by_name.second.y);
  // A point answered by value.
  KOG_Point first = {-1, -1};
  // Without arguments the list may be null; the result variable must have the type that the
  // signature names, here a whole point.
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_first_point"), "P", nullptr, &first));
  EXPECT_EQ(first.x, points->KOG_first_point().x);
  EXPECT_EQ(first.y, points->KOG_first_point().y);
  // A point argument.
  uint32_t found = 0;
  KOG_Point last = points->KOG_last_point();
  // The point is passed by address here as well, although the method takes it by value; the P in
  // the signature says what lies behind the slot.
  void *index_args[] = {&last};
  ASSERT_TRUE(points->KOF_perform_selector_with_arguments(ZQ_SEL("KOG_index_of_point:"), "IP", index_args, &found));
  EXPECT_EQ(found, points->KOG_index_of_point(last));
  points->KOF_release();
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"KOG_Array_Settings", "KOG_print_with_format:bezier_segment:", "KOG_print:with_format_bezier_segment:"},
    {"KOG_Array_Settings", "KOG_print_with_format:float3:", "KOG_print:with_format_float3:"},
    {"KOG_Array_Settings", "KOG_print_with_format:float_bezier_segment:", "KOG_print:with_format_float_bezier_segment:"},
    {"KOG_Array_Settings", "KOG_print_with_format:float_point:", "KOG_print:with_format_float_point:"},
    {"KOG_Array_Settings", "KOG_print_with_format:float_point_pair:", "KOG_print:with_format_float_point_pair:"},
    {"KOG_Array_Settings", "KOG_print_with_format:point3d:", "KOG_print:with_format_point3d:"},
    {"KOG_Array_Settings", "KOG_print_with_format:point:", "KOG_print:with_format_point:"},
    {"KOG_Array_Settings", "KOG_print_with_format:rect:", "KOG_print:with_format_rect:"},
    {"KOG_Bezier_Segment_Array", "KOG_ordered_insert_bezier_segment:compare:insert_if_missing:", "KOG_ordered_insert_bezier_segment_compare:insert:if_missing:"},
    {"KOG_Bezier_Segment_Array", "KOG_set_to_range_of_bezier_segment_array:range:", "KOG_set_to:range_of_bezier_segment_array_range:"},
    {"KOG_Bezier_Segment_Array_Algorithms", "KOG_ordered_find_bezier_segment:compare:", "KOG_ordered_find:bezier_segment_compare:"},
    {"KOG_Bezier_Segment_Array_Algorithms", "KOG_ordered_find_nearest_bezier_segment:compare:", "KOG_ordered_find_nearest:bezier_segment_compare:"},
    {"KOG_Byte_Quad_Array", "KOG_ordered_insert_byte_quad:compare:insert_if_missing:", "KOG_ordered_insert_byte_quad_compare:insert:if_missing:"},
    {"KOG_Byte_Quad_Array", "KOG_set_to_range_of_byte_quad_array:range:", "KOG_set_to:range_of_byte_quad_array_range:"},
    {"KOG_Byte_Quad_Array_Algorithms", "KOG_ordered_find_byte_quad:compare:", "KOG_ordered_find:byte_quad_compare:"},
    {"KOG_Byte_Quad_Array_Algorithms", "KOG_ordered_find_nearest_byte_quad:compare:", "KOG_ordered_find_nearest:byte_quad_compare:"},
    {"KOG_Float3_Array", "KOG_ordered_insert_float3:compare:insert_if_missing:", "KOG_ordered_insert_float3_compare:insert:if_missing:"},
    {"KOG_Float3_Array", "KOG_set_to_range_of_float3_array:range:", "KOG_set_to:range_of_float3_array_range:"},
    {"KOG_Float3_Array_Algorithms", "KOG_ordered_find_float3:compare:", "KOG_ordered_find:float3_compare:"},
    {"KOG_Float3_Array_Algorithms", "KOG_ordered_find_nearest_float3:compare:", "KOG_ordered_find_nearest:float3_compare:"},
    {"KOG_Float_Bezier_Segment_Array", "KOG_ordered_insert_float_bezier_segment:compare:insert_if_missing:", "KOG_ordered_insert_float_bezier_segment_compare:insert:if_missing:"},
    {"KOG_Float_Bezier_Segment_Array", "KOG_set_to_range_of_float_bezier_segment_array:range:", "KOG_set_to:range_of_float_bezier_segment_array_range:"},
    {"KOG_Float_Bezier_Segment_Array_Algorithms", "KOG_ordered_find_float_bezier_segment:compare:", "KOG_ordered_find:float_bezier_segment_compare:"},
    {"KOG_Float_Bezier_Segment_Array_Algorithms", "KOG_ordered_find_nearest_float_bezier_segment:compare:", "KOG_ordered_find_nearest:float_bezier_segment_compare:"},
    {"KOG_Float_Point_Array", "KOG_ordered_insert_float_point:compare:insert_if_missing:", "KOG_ordered_insert_float_point:compare_insert:if_missing:"},
    {"KOG_Float_Point_Array", "KOG_set_to_range_of_float_point_array:range:", "KOG_set_to:range_of_float_point_array_range:"},
    {"KOG_Float_Point_Pair_Array", "KOG_ordered_insert_float_point_pair:compare:insert_if_missing:", "KOG_ordered_insert_float_point:pair_compare_insert:if_missing:"},
    {"KOG_Float_Point_Pair_Array", "KOG_set_to_range_of_float_point_pair_array:range:", "KOG_set_to:range_of_float_point_pair_array_range:"},
    {"KOG_Float_Point_Pair_Array_Algorithms", "KOG_ordered_find_float_point_pair:compare:", "KOG_ordered_find_float_point:pair_compare:"},
    {"KOG_Float_Point_Pair_Array_Algorithms", "KOG_ordered_find_nearest_float_point_pair:compare:", "KOG_ordered_find_nearest_float_point:pair_compare:"},
    {"KOG_Hepta_Array", "KOG_ordered_insert_hepta:compare:insert_if_missing:", "KOG_ordered_insert_hepta_compare:insert:if_missing:"},
    {"KOG_Hepta_Array", "KOG_set_to_range_of_hepta_array:range:", "KOG_set_to:range_of_hepta_array_range:"},
    {"KOG_Hepta_Array_Algorithms", "KOG_ordered_find_hepta:compare:", "KOG_ordered_find:hepta_compare:"},
    {"KOG_Hepta_Array_Algorithms", "KOG_ordered_find_nearest_hepta:compare:", "KOG_ordered_find_nearest:hepta_compare:"},
    {"KOG_Point3D_Array", "KOG_ordered_insert_point3d:compare:insert_if_missing:", "KOG_ordered_insert_point3d_compare:insert:if_missing:"},
    {"KOG_Point3D_Array", "KOG_set_to_range_of_point3d_array:range:", "KOG_set_to:range_of_point3d_array_range:"},
    {"KOG_Point3D_Array_Algorithms", "KOG_ordered_find_nearest_point3d:compare:", "KOG_ordered_find_nearest:point3d_compare:"},
    {"KOG_Point3D_Array_Algorithms", "KOG_ordered_find_point3d:compare:", "KOG_ordered_find:point3d_compare:"},
    {"KOG_Point3D_Array_Text_Codec", "KOG_read_point3d_array_from:into:separator:", "KOG_read_point3d_array:from:into_separator:"},
    {"KOG_Point3D_Array_Text_Codec", "KOG_write_point3d_array:to_string:separator:", "KOG_write_point3d_array:to:string_separator:"},
    {"KOG_Point_Array", "KOG_ordered_insert_point:compare:insert_if_missing:", "KOG_ordered_insert_point:compare_insert:if_missing:"},
    {"KOG_Point_Array", "KOG_set_to_range_of_point_array:range:", "KOG_set_to:range_of_point_array_range:"},
    {"KOG_Rect_Array", "KOG_ordered_insert_rect:compare:insert_if_missing:", "KOG_ordered_insert_rect_compare:insert:if_missing:"},
    {"KOG_Rect_Array", "KOG_set_to_range_of_rect_array:range:", "KOG_set_to:range_of_rect_array_range:"},
    {"KOG_Rect_Array_Algorithms", "KOG_ordered_find_nearest_rect:compare:", "KOG_ordered_find_nearest:rect_compare:"},
    {"KOG_Rect_Array_Algorithms", "KOG_ordered_find_rect:compare:", "KOG_ordered_find:rect_compare:"},
    {"KOG_Rect_Array_Algorithms", "KOG_sort_with_index_array:compare:", "KOG_sort:with_index_array_compare:"},
    {"KOG_Point_Array_Algorithms", "KOG_copy_point_array:capacity:", nullptr},
};

// In every row with two spellings both have the same words and the same number of colons, and only
// the places of the colons differ. Such a slip is easy to miss by eye, and it matters because a
// selector is looked up by its exact text. The last row has null for the second spelling, as there
// is no misplaced form to refuse. The helper answers its findings as text, so an empty string
// means that all rows hold and a failure prints the rows at fault. A new operation with several
// arguments needs its own row in the table.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }
