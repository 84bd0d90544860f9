// The logarithmic mappings: warps and their thresholds, data rectangles,
// the y-log thinning, axis copies and archives.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_log_mappings.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace log_mappings_test {

namespace {

// Both coders in round_trip are built from this record, so the text is read back under the options
// it was written with.
KOT_Encoding_Options_Record text_options() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

// Encodes the object as text and decodes the text into `into`.
std::string round_trip(ZQ_Root *object, ZQ_Root *into) {
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  writer->KOT_encode_root_object(object);
  // The encoding is copied into a std::string because it serves twice: the reader decodes it, and
  // the caller searches it for keys that should or should not have been written.
  std::string archive = KOF_text(writer->get_KOT_encoding());
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  bytes->KOF_append_characters_length(archive.data(), static_cast<uint32_t>(archive.size()));
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  // The caller's object is the destination, so a record that the archive leaves out or that
  // decoding refuses shows up as the value the object already had.
  reader->KOT_decode_root_object_from_string(into, bytes.get());
  return archive;
}

// The point is taken by value and only this copy is warped in place, so literals can be passed.
// Mode 0 goes from data to warped values, mode 1 goes back.
KOG_Point warped(HK_Coordinate_Mapping *m, KOG_Point p, uint32_t mode = 0) {
  m->HK_warp_point_mode(&p, mode);
  return p;
}

}  // namespace

TEST(LogMappings, YLogWarpsWithThresholdAndAbsoluteValue) {
  ZQ_Ref<HK_Y_Log_Mapping> m((new HK_Y_Log_Mapping)->KOF_init());
  EXPECT_EQ(m->warp_kind, 3u);
  const struct {
    // The expected results for threshold minimum type 1, the default, and type 0. For 1000 both
    // give log10 = 3 and for 0 both give -20. The types differ on -1000: type 1 takes the absolute
    // value and gives 3, type 0 gives -20. The value 0.01 shows that small positive values are not
    // cut off.
    double y, type1, type0;
  } cases[] = {{1000, 3, 3}, {0, -20, -20}, {-1000, 3, -20}, {0.01, -2, -2}};
  for (const auto &c : cases) {
    KOG_Point p = warped(m.get(), {7, c.y});
    EXPECT_DOUBLE_EQ(p.y, c.type1) << c.y;
    EXPECT_EQ(p.x, 7);
  }
  // This is a local copy of the record, so changing the type has no effect on the mapping until
  // the setter stores it.
  HK_Log_Axis_Scale s = m->get_HK_y_log_scale();
  s.threshold_minimum_type = 0;
  m->set_HK_y_log_scale(s);
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(warped(m.get(), {7, c.y}).y, c.type0) << c.y;
  // With 1 in the third field of the linear record, -5 warps to 5. The inverse below leaves -5 as
  // it is, so a warp followed by its inverse need not return the starting point.
  m->set_HK_x_axis_scale({1, 0, 1});
  EXPECT_EQ(warped(m.get(), {-5, 1}).x, 5);

  // The inverse: -20 comes back as 1e-20, and no sign is restored.
  KOG_Point back = warped(m.get(), {-5, -20}, 1);
  EXPECT_EQ(back.x, -5);
  EXPECT_NEAR(back.y, 1e-20, 1e-34);

  // Amplitude 2: data 10 warps to 2, while the limits 1..100 still span 0..2.
  m->set_HK_y_log_scale({10, 2, 1, 1, 1});
  EXPECT_DOUBLE_EQ(warped(m.get(), {0, 10}).y, 2);
  m->HK_set_data_rect({{0, 1}, {10, 100}});
  EXPECT_DOUBLE_EQ(m->data_rect.ty, 0);
  EXPECT_DOUBLE_EQ(m->data_rect.sy, 2);
}

TEST(LogMappings, DataRectanglesAndUnwarpedRectangles) {
  ZQ_Ref<HK_Y_Log_Mapping> y((new HK_Y_Log_Mapping)->KOF_init());
  // The argument holds two corners, while data_rect holds an origin (tx, ty) and a size (sx, sy).
  // On the y axis 0 becomes -20 and 100 becomes 2, which gives a height of 22; the linear x axis
  // keeps its width of 10.
  y->HK_set_data_rect({{0, 0}, {10, 100}});
  EXPECT_DOUBLE_EQ(y->data_rect.ty, -20);
  EXPECT_DOUBLE_EQ(y->data_rect.sy, 22);
  EXPECT_DOUBLE_EQ(y->data_rect.sx, 10);

  KOG_Rect r{{0, -1}, {10, 2}};
  // The corners are unwarped in place: -1 becomes 10^-1 = 0.1 and 2 becomes 10^2 = 100, while x
  // passes through. The y results come from a power, hence the small tolerances.
  y->HK_unwarp_rect(&r);
  EXPECT_DOUBLE_EQ(r.first.x, 0);
  EXPECT_NEAR(r.first.y, 0.1, 1e-15);
  EXPECT_DOUBLE_EQ(r.second.x, 10);
  EXPECT_NEAR(r.second.y, 100, 1e-12);

  // Each axis keeps its own threshold type.
  ZQ_Ref<HK_Log_Log_Mapping> both((new HK_Log_Log_Mapping)->KOF_init());
  // Only the x axis gets type 0. The same lower limit of -10 then becomes -20 on x, but log10(10)
  // = 1 on y, which still has type 1.
  both->set_HK_x_log_scale({10, 1, 1, 1, 0});
  both->HK_set_data_rect({{-10, -10}, {100, 100}});
  EXPECT_DOUBLE_EQ(both->data_rect.tx, -20);
  EXPECT_DOUBLE_EQ(both->data_rect.ty, 1);

  ZQ_Ref<HK_X_Log_Mapping> x((new HK_X_Log_Mapping)->KOF_init());
  // In base 2 the limits 1 and 8 become 0 and 3, so the width is 3. The y axis is linear here and
  // keeps a negative limit as it is. The point 16 lies beyond the limits and still warps to 4, so
  // the data rectangle does not clip.
  x->set_HK_x_log_scale({2, 1, 1, 1, 1});
  x->HK_set_data_rect({{1, -3}, {8, 4}});
  EXPECT_DOUBLE_EQ(x->data_rect.sx, 3);
  EXPECT_DOUBLE_EQ(x->data_rect.ty, -3);
  EXPECT_DOUBLE_EQ(warped(x.get(), {16, -3}).x, 4);
}

TEST(LogMappings, ArraysWarpAndMapThroughTheView) {
  ZQ_Ref<HK_Log_Log_Mapping> m((new HK_Log_Log_Mapping)->KOF_init());
  // The transforms are set by hand and must be inverses of each other: x' = 2x + 1 and y' = 3y + 1
  // one way, x = 0.5x' - 0.5 and y = (y' - 1) / 3 the other.
  m->data_to_view = {2, 0, 0, 3, 1, 1};
  m->view_to_data = {0.5, 0, 0, 1.0 / 3, -0.5, -1.0 / 3};
  ZQ_Ref<KOG_Point_Array> in((new KOG_Point_Array)->KOF_init());
  KOG_point_array_append(in.get(), KOG_Point{10, 100});
  KOG_point_array_append(in.get(), KOG_Point{0, 1});
  ZQ_Ref<KOG_Point_Array> out((new KOG_Point_Array)->KOF_init());
  m->HK_warp_data_points_into(in.get(), out.get());
  ASSERT_EQ(out->count, 2u);
  EXPECT_DOUBLE_EQ(out->elements[0].y, 2);
  EXPECT_DOUBLE_EQ(out->elements[1].x, -20);
  EXPECT_EQ(in->elements[0].x, 10);  // the source is left as it was

  ZQ_Ref<KOG_Float_Point_Array> view((new KOG_Float_Point_Array)->KOF_init());
  // Mapping warps first and applies data_to_view afterwards. The point (10, 100) becomes (1, 2)
  // and then (2·1 + 1, 3·2 + 1) = (3, 7).
  m->HK_map_points_to_view_into(in.get(), view.get());
  ASSERT_EQ(view->count, 2u);
  EXPECT_FLOAT_EQ(view->elements[0].x, 3);
  EXPECT_FLOAT_EQ(view->elements[0].y, 7);
  ZQ_Ref<KOG_Point_Array> back((new KOG_Point_Array)->KOF_init());
  // The way back runs in the opposite order: view_to_data turns (3, 7) into (1, 2), and the powers
  // of ten then give (10, 100).
  m->HK_map_points_from_view_into(view.get(), back.get());
  EXPECT_NEAR(back->elements[0].x, 10, 1e-9);
  EXPECT_NEAR(back->elements[0].y, 100, 1e-9);

  // Filtering is plain mapping on the log-log mapping, at any tolerance.
  ZQ_Ref<KOG_Float_Point_Array> filtered((new KOG_Float_Point_Array)->KOF_init());
  m->HK_map_points_filtered_into_tolerance(in.get(), filtered.get(), 5);
  ASSERT_EQ(filtered->count, 2u);
  EXPECT_EQ(filtered->elements[1].x, view->elements[1].x);

  ZQ_Ref<KOG_Point_Array> empty((new KOG_Point_Array)->KOF_init());
  // The output array still holds two points from the earlier call. An empty input has to empty it,
  // so results replace what was there and are not appended.
  m->HK_warp_data_points_into(empty.get(), out.get());
  EXPECT_EQ(out->count, 0u);
}

TEST(LogMappings, YLogThinningChoosesOnUnwarpedValues) {
  ZQ_Ref<HK_Y_Log_Mapping> m((new HK_Y_Log_Mapping)->KOF_init());
  m->pixel_width = 1;
  // The pixel size sets the spread below which points count as close. The height 0.01 is chosen to
  // lie just above the 0.008 spread of the values below.
  m->pixel_height = 0.01;
  ZQ_Ref<KOG_Point_Array> in((new KOG_Point_Array)->KOF_init());
  // The y values cycle through 0.001 to 0.009. Their logarithms spread over about 0.95, far more
  // than a pixel height, so thinning by height can only happen if the choice is made before the
  // warp.
  for (int i = 0; i < 40; ++i) KOG_point_array_append(in.get(), KOG_Point{i * 0.1, 0.001 + (i % 9) * 0.001});
  ZQ_Ref<KOG_Float_Point_Array> plain((new KOG_Float_Point_Array)->KOF_init());
  m->HK_map_points_to_view_into(in.get(), plain.get());
  ZQ_Ref<KOG_Float_Point_Array> thin((new KOG_Float_Point_Array)->KOF_init());
  // Spreads of 0.008 stay under 0.01: the small values are thinned away.
  m->HK_map_points_filtered_into_tolerance(in.get(), thin.get(), 1);
  EXPECT_LT(thin->count, in->count);
  ASSERT_GE(thin->count, 2u);
  // Kept points are warped: the first is log10(0.001) = -3.
  EXPECT_FLOAT_EQ(thin->elements[0].y, -3);
  // The last input point survives the thinning, so the thinned line ends where the full one does.
  // Index 39 is the last of the 40 points.
  EXPECT_FLOAT_EQ(thin->elements[thin->count - 1].y, plain->elements[39].y);

  // Hundreds spread past the threshold at once: nothing is thinned.
  ZQ_Ref<KOG_Point_Array> big((new KOG_Point_Array)->KOF_init());
  // The values alternate between 100 and 900, a jump of 800 against a pixel height of 0.01. The
  // array `thin` is reused, so the count of 6 also shows that the old result is gone.
  for (int i = 0; i < 6; ++i) KOG_point_array_append(big.get(), KOG_Point{i * 2.0, i % 2 ? 900.0 : 100.0});
  m->HK_map_points_filtered_into_tolerance(big.get(), thin.get(), 1);
  EXPECT_EQ(thin->count, 6u);

  // Tolerance 0 or three points: the same as mapping to the view.
  for (double tolerance : {0.0, 1.0}) {
    ZQ_Ref<KOG_Point_Array> few((new KOG_Point_Array)->KOF_init());
    for (int i = 0; i < (tolerance > 0 ? 3 : 10); ++i) KOG_point_array_append(few.get(), KOG_Point{double(i), 10.0});
    m->HK_map_points_filtered_into_tolerance(few.get(), thin.get(), tolerance);
    ASSERT_EQ(thin->count, few->count);
    EXPECT_FLOAT_EQ(thin->elements[1].y, 1);
  }
}

TEST(LogMappings, CopiesTakeRecordsOfTheSameKind) {
  ZQ_Ref<HK_Y_Log_Mapping> m((new HK_Y_Log_Mapping)->KOF_init());
  ZQ_Ref<HK_Log_Log_Mapping> source((new HK_Log_Log_Mapping)->KOF_init());
  // Base 2 and type 0 both differ from the defaults, so finding them in the target proves that the
  // copy took the scale. The unit is changed for the same reason.
  source->set_HK_y_log_scale({2, 1, 1, 1, 0});
  source->y_unit = {4, 4};
  m->HK_copy_y_mapping(source.get());
  EXPECT_EQ(m->y_scale.b, 2);
  EXPECT_EQ(m->y_scale.threshold_minimum_type, 0);
  EXPECT_EQ(m->y_unit.kind, 4u);

  // No mapping, or one holding a log scale where a linear one is read:
  // the record stays, with a report.
  Console_Reports reports;
  m->HK_copy_y_mapping(nullptr);
  // The source holds a logarithmic x scale where the target reads a linear one. The target's x
  // scale keeps its factor of 1, and this call adds the second of the two reports.
  m->HK_copy_x_mapping(source.get());
  EXPECT_EQ(m->y_scale.b, 2);
  EXPECT_EQ(m->x_scale.m, 1);
  EXPECT_EQ(reports.count(), 2u);
}

TEST(LogMappings, ArchivesKeepRecordsAndRefuseUnusableLogScales) {
  ZQ_Ref<HK_Y_Log_Mapping> plain((new HK_Y_Log_Mapping)->KOF_init());
  ZQ_Ref<HK_Y_Log_Mapping> copy((new HK_Y_Log_Mapping)->KOF_init());
  std::string archive = round_trip(plain.get(), copy.get());
  // A mapping with its default records writes no keys for them, so neither scale's prefix may
  // appear in the text.
  EXPECT_EQ(archive.find("y_log"), std::string::npos);
  EXPECT_EQ(archive.find("x_m"), std::string::npos);

  ZQ_Ref<HK_X_Log_Mapping> m((new HK_X_Log_Mapping)->KOF_init());
  // The four numeric fields get values that differ from one another, so two fields exchanged in
  // encoding or decoding would be noticed.
  m->set_HK_x_log_scale({2, 3, 4, 0.5, 0});
  m->set_HK_y_axis_scale({2, 1, 1});
  ZQ_Ref<HK_X_Log_Mapping> back((new HK_X_Log_Mapping)->KOF_init());
  archive = round_trip(m.get(), back.get());
  EXPECT_NE(archive.find("x_log_p"), std::string::npos);
  EXPECT_EQ(back->x_scale.b, 2);
  EXPECT_EQ(back->x_scale.a, 3);
  EXPECT_EQ(back->x_scale.r, 4);
  EXPECT_EQ(back->x_scale.p, 0.5);
  EXPECT_EQ(back->x_scale.threshold_minimum_type, 0);
  EXPECT_EQ(back->y_scale.m, 2);

  // A decoded log scale that cannot be warped with keeps the default record.
  const HK_Log_Axis_Scale bad[] = {{1, 1, 1, 1, 1}, {-10, 1, 1, 1, 1}, {10, 0, 1, 1, 1},
                                   {10, 1, 0, 1, 1}, {10, 1, 1, -1, 1}};
  for (const HK_Log_Axis_Scale &s : bad) {
    ZQ_Ref<HK_Log_Log_Mapping> source((new HK_Log_Log_Mapping)->KOF_init());
    source->y_scale = s;  // forced past the setter
    ZQ_Ref<HK_Log_Log_Mapping> decoded((new HK_Log_Log_Mapping)->KOF_init());
    // The collector is created inside the loop, so the count of 1 is for this entry alone.
    Console_Reports reports;
    round_trip(source.get(), decoded.get());
    EXPECT_EQ(decoded->y_scale.b, 10);
    EXPECT_EQ(decoded->y_scale.a, 1);
    EXPECT_EQ(decoded->y_scale.r, 1);
    EXPECT_EQ(decoded->y_scale.p, 1);
    EXPECT_EQ(reports.count(), 1u);
    // The fallback record must be usable as well as present: a point warped with it gives a finite
    // number.
    EXPECT_TRUE(std::isfinite(warped(decoded.get(), {5, 5}).y));
  }
}

TEST(LogMappings, DateYLogMappingHasDateXAxis) {
  ZQ_Ref<HK_Date_Y_Log_Mapping> m((new HK_Date_Y_Log_Mapping)->KOF_init());
  EXPECT_EQ(HK_Date_Y_Log_Mapping::HK_x_scale_type(), HK_SCALE_DATE);
  EXPECT_EQ(HK_Date_Y_Log_Mapping::HK_y_scale_type(), HK_SCALE_LOGARITHMIC);
  EXPECT_EQ(m->x_unit.kind, 4u);
  EXPECT_EQ(m->x_unit.code, 4u);
  EXPECT_NE(dynamic_cast<HK_Date_Coordinate_Value_Writer *>(m->get_HK_coordinate_value_writer()), nullptr);
  // The large x is a date value on a linear axis; only y goes through the logarithm, giving
  // log10(100) = 2.
  EXPECT_DOUBLE_EQ(warped(m.get(), {1e9, 100}).y, 2);
  EXPECT_EQ(HK_X_Log_Mapping::HK_x_scale_type(), HK_SCALE_LOGARITHMIC);
  EXPECT_EQ(HK_X_Log_Mapping::HK_y_scale_type(), HK_SCALE_LINEAR);
}

}  // namespace log_mappings_test

namespace log_mappings_test {

TEST(LogAngularMapping, RadiusLimitsMakeASquareAroundThePole) {
  ZQ_Ref<HK_Log_Angular_Mapping> m((new HK_Log_Angular_Mapping)->KOF_init());
  EXPECT_EQ(m->warp_kind, 3u);
  EXPECT_EQ(m->x_unit.kind, 201u);
  EXPECT_EQ(m->x_unit.code, 8u);
  // The x limits are angles and the y limits are radii. The radii 1 to 1000 warp to 0 to 3
  // measured from the centre, so the square runs from -3 to 3 on both axes and its side is 6.
  m->HK_set_data_rect({{0, 1}, {360, 1000}});
  EXPECT_EQ(m->radius_origin, 1);
  EXPECT_EQ(m->warped_radius_origin, 0);
  EXPECT_DOUBLE_EQ(m->data_rect.tx, -3);
  EXPECT_DOUBLE_EQ(m->data_rect.ty, -3);
  EXPECT_DOUBLE_EQ(m->data_rect.sx, 6);
  EXPECT_DOUBLE_EQ(m->data_rect.sy, 6);

  const struct {
    double theta, rho, x, y;
  } cases[] = {{90, 100, 0, 2}, {0, 1, 0, 0}, {270, 10, 0, -1}, {-90, 10, 0, -1}, {180, 1000, -3, 0}};
  for (const auto &c : cases) {
    KOG_Point p = warped(m.get(), {c.theta, c.rho});
    // Within 1e-15 per unit of radius.
    EXPECT_NEAR(p.x, c.x, 1e-15 * 4) << c.theta;
    EXPECT_NEAR(p.y, c.y, 1e-15 * 4) << c.theta;
    // Back again: the angle in [0, 360), the radius as given.
    m->HK_warp_point_mode(&p, 1);
    // At the pole the warped point is (0, 0) and carries no direction, so the angle cannot be
    // recovered and is not compared.
    if (c.rho != 1) {
      EXPECT_NEAR(p.x, c.theta < 0 ? c.theta + 360 : c.theta, 1e-9);
    }
    EXPECT_NEAR(p.y, c.rho, 1e-9 * c.rho);
  }

  // With the centre at 10 the threshold minimum is not shifted by it.
  m->HK_set_data_rect({{0, 10}, {360, 1000}});
  EXPECT_DOUBLE_EQ(m->warped_radius_origin, 1);
  // The radius 100 lies at 2 - 1 = 1 from the centre. For radius 0 the result is -20 itself, not
  // -20 - 1 = -21.
  EXPECT_NEAR(warped(m.get(), {0, 100}).x, 1, 1e-15);
  EXPECT_NEAR(warped(m.get(), {0, 0}).x, -20, 1e-15);

  // A radius limit of 0 keeps the square finite.
  m->HK_set_data_rect({{0, 0}, {360, 100}});
  // The centre warps to -20 and the outer limit to 2, so the radius spans 22 and the square is 44
  // wide.
  EXPECT_DOUBLE_EQ(m->data_rect.sx, 44);

  // This rectangle encloses the pole, so its unwarped angles cover the full turn from 0 to 360,
  // and the lower radius comes back as 1e-05.
  KOG_Rect r{{-1, -2}, {2, 1}};
  m->HK_unwarp_rect(&r);
  EXPECT_EQ(r.first.x, 0);
  EXPECT_EQ(r.first.y, 1e-05);
  EXPECT_EQ(r.second.x, 360);
  EXPECT_GT(r.second.y, 0);
}

TEST(LogAngularMapping, ArchiveRestoresTheDegreeFactorAndValueWriterNames) {
  ZQ_Ref<HK_Log_Angular_Mapping> m((new HK_Log_Angular_Mapping)->KOF_init());
  m->set_HK_x_axis_scale({2, 1, 0});
  m->set_HK_y_log_scale({2, 1, 1, 1, 0});
  ZQ_Ref<HK_Log_Angular_Mapping> back((new HK_Log_Angular_Mapping)->KOF_init());
  std::string archive = round_trip(m.get(), back.get());
  EXPECT_NE(archive.find("x_m"), std::string::npos);
  // The archive does hold the factor 2, but the unit is still the default one with code 8, so
  // decoding puts the degree factor back and sets the offset to 0.
  EXPECT_EQ(back->x_scale.m, HK_DEGREE_FACTOR);
  EXPECT_EQ(back->x_scale.b, 0);
  EXPECT_EQ(back->y_scale.b, 2);
  EXPECT_EQ(back->y_scale.threshold_minimum_type, 0);

  // Another angle unit keeps the archived factor.
  m->x_unit = {201, 1};
  round_trip(m.get(), back.get());
  EXPECT_EQ(back->x_scale.m, 2);

  HK_Coordinate_Value_Writer *writer = m->get_HK_coordinate_value_writer();
  EXPECT_EQ(writer->x_axis_name->KOF_utf8_value(), "\u03b8");
  EXPECT_EQ(writer->y_axis_name->KOF_utf8_value(), "R");
}

}  // namespace log_mappings_test
