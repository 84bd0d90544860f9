// Linear, date and angular mappings: their warps, refusals, value writers
// and archives.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

// The file's own names, apart from those of the test files built with it.
namespace mapping_variants_test {

namespace {

KOT_Encoding_Options_Record text_options() {
  // Value initialisation zeroes the fields not set below, so the writer and the reader get
  // identical options from separate calls.
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

// Encodes the object as text and decodes the text into `into`.
std::string round_trip(ZQ_Root *object, ZQ_Root *into) {
  // Writer and reader are built with the same options, so the text is read under the settings it
  // was written with. Callers pass in an `into` that is already initialised, and can search the
  // returned text for keys.
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  writer->KOT_encode_root_object(object);
  std::string archive = KOF_text(writer->get_KOT_encoding());
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  // The length is passed explicitly and narrowed to 32 bits, so an archive has to stay below 4
  // GiB.
  bytes->KOF_append_characters_length(archive.data(), static_cast<uint32_t>(archive.size()));
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  reader->KOT_decode_root_object_from_string(into, bytes.get());
  return archive;
}

std::string utf8(KOF_Widestring *w) { return w->KOF_utf8_value(); }

TEST(LinearMapping, WarpsWithFactorOffsetAndAbsoluteValue) {
  ZQ_Ref<HK_Linear_Mapping> m((new HK_Linear_Mapping)->KOF_init());
  EXPECT_EQ(m->warp_kind, 3u);
  m->set_HK_x_axis_scale({2, 1, 0});
  KOG_Point p{3, 3};
  // Mode 0 warps: x becomes 2 * 3 + 1 = 7, while y keeps the initial scale and stays 3. Mode 1
  // undoes it: (7 - 1) / 2 = 3.
  m->HK_warp_point_mode(&p, 0);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 3);
  m->HK_warp_point_mode(&p, 1);
  EXPECT_EQ(p.x, 3);
  m->set_HK_x_axis_scale({2, 1, 1});
  p = {-3, 0};
  // The third scale field turns on the absolute value, taken before factor and offset: |-3| * 2 +
  // 1 = 7. The sign is lost, so unwarping yields 3 and not -3.
  m->HK_warp_point_mode(&p, 0);
  EXPECT_EQ(p.x, 7);
  m->HK_warp_point_mode(&p, 1);
  EXPECT_EQ(p.x, 3);
  // Absolute limits are taken one by one: -10..10 becomes 10..10.
  m->HK_set_data_rect({{-10, 0}, {10, 1}});
  // Equal limits leave no width, hence an sx of 0. Factor and offset stay out of data_rect,
  // otherwise tx would be 21.
  EXPECT_EQ(m->data_rect.sx, 0);
  EXPECT_EQ(m->data_rect.tx, 10);

  // Arrays: warped, then mapped to the view.
  m->set_HK_x_axis_scale({2, 1, 0});
  m->data_to_view = {10, 0, 0, 1, 5, 0};
  ZQ_Ref<KOG_Point_Array> in((new KOG_Point_Array)->KOF_init());
  KOG_point_array_append(in.get(), KOG_Point{3, 4});
  ZQ_Ref<KOG_Float_Point_Array> out((new KOG_Float_Point_Array)->KOF_init());
  // x 3 warps to 7, and the view matrix then gives 7 * 10 + 5 = 75.
  m->HK_map_points_to_view_into(in.get(), out.get());
  EXPECT_EQ(out->elements[0].x, 75);
  m->view_to_data = {0.1, 0, 0, 1, -0.5, 0};
  ZQ_Ref<KOG_Point_Array> back((new KOG_Point_Array)->KOF_init());
  // The way back runs in reverse order: 75 * 0.1 - 0.5 = 7 in warped space, then (7 - 1) / 2 = 3.
  // The matrix is set by hand here as the inverse of data_to_view.
  m->HK_map_points_from_view_into(out.get(), back.get());
  EXPECT_DOUBLE_EQ(back->elements[0].x, 3);
}

TEST(LinearMapping, ZeroScalesAreRefused) {
  ZQ_Ref<HK_Linear_Mapping> m((new HK_Linear_Mapping)->KOF_init());
  // Has to exist before the two refused calls, since it counts one report for the zero factor and
  // one for the null source.
  Console_Reports reports;
  m->set_HK_y_axis_scale({0, 5, 0});
  m->HK_copy_x_mapping(nullptr);
  EXPECT_EQ(reports.count(), 2u);
  EXPECT_EQ(m->y_scale.m, 1);
  EXPECT_EQ(m->x_scale.m, 1);
  KOG_Point p{4, 4};
  // Unwarping divides by the factor, so a zero that got through would show up here as an infinite
  // or NaN coordinate.
  m->HK_warp_point_mode(&p, 1);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

  // Copying from an angular mapping takes its scale and unit.
  ZQ_Ref<HK_Angular_Mapping> polar((new HK_Angular_Mapping)->KOF_init());
  m->HK_copy_x_mapping(polar.get());
  EXPECT_EQ(m->x_scale.m, HK_DEGREE_FACTOR);
  EXPECT_EQ(m->x_unit.kind, 201u);
}

TEST(LinearMapping, ScalesSurviveTheArchiveAndZeroFactorsDoNot) {
  ZQ_Ref<HK_Linear_Mapping> m((new HK_Linear_Mapping)->KOF_init());
  m->set_HK_x_axis_scale({2.5, -1, 1});
  m->x_unit = {1, 101};
  ZQ_Ref<HK_Linear_Mapping> back((new HK_Linear_Mapping)->KOF_init());
  std::string archive = round_trip(m.get(), back.get());
  EXPECT_NE(archive.find("x_m"), std::string::npos);
  EXPECT_EQ(archive.find("y_m"), std::string::npos);  // defaults are not written
  EXPECT_EQ(back->x_scale.m, 2.5);
  EXPECT_EQ(back->x_scale.b, -1);
  EXPECT_EQ(back->x_scale.threshold_minimum_type, 1);
  EXPECT_EQ(back->x_unit.code, 101u);

  m->x_scale.m = 0;  // forced past the setter
  ZQ_Ref<HK_Linear_Mapping> refused((new HK_Linear_Mapping)->KOF_init());
  Console_Reports reports;
  round_trip(m.get(), refused.get());
  EXPECT_EQ(refused->x_scale.m, 1);
  EXPECT_GE(reports.count(), 1u);
}

TEST(DateMapping, ScaleTypesUnitAndDateWriter) {
  // The date text depends on the time zone: moment 0 is still 31 December 1969 west of Greenwich.
  // tzset makes the C library pick up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(HK_Coordinate_Mapping_Variant::HK_x_scale_type(), 3u);
  EXPECT_EQ(HK_Coordinate_Mapping_Variant::HK_y_scale_type(), 1u);
  ZQ_Ref<HK_Coordinate_Mapping_Variant> m((new HK_Coordinate_Mapping_Variant)->KOF_init());
  EXPECT_EQ(m->x_unit.kind, 4u);
  EXPECT_EQ(m->x_unit.code, 4u);
  HK_Coordinate_Value_Writer *w = m->get_HK_coordinate_value_writer();
  // A second request returns the same writer, so it is made once and kept by the mapping.
  EXPECT_EQ(w, m->get_HK_coordinate_value_writer());
  EXPECT_EQ(utf8(w->x_axis_name), "T");
  ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
  w->HK_append_x_value_to(0, out.get());
  EXPECT_EQ(utf8(out.get()), "1/1/1970");
  // The string still holds the date from the previous call. Expecting just "2.5" shows that the
  // writer replaces the content despite the "append" in its name, and that y is written as a plain
  // number.
  w->HK_append_y_value_to(2.5, out.get());
  EXPECT_EQ(utf8(out.get()), "2.5");
}

TEST(ValueWriter, NamesAndNumbersReplaceTheOutput) {
  ZQ_Ref<HK_Coordinate_Mapping> plain((new HK_Coordinate_Mapping)->KOF_init());
  // Must come before the next call, which creates the writer: this getter only reports an existing
  // one and gives null until then.
  EXPECT_EQ(plain->get_HK_created_value_writer(), nullptr);
  HK_Coordinate_Value_Writer *w = plain->get_HK_coordinate_value_writer();
  EXPECT_EQ(utf8(w->x_axis_name), "X");
  EXPECT_EQ(utf8(w->y_axis_name), "Y");
  ZQ_Ref<KOF_Widestring> out((new KOF_Widestring)->KOF_init());
  w->HK_append_x_value_to(0, out.get());
  EXPECT_EQ(utf8(out.get()), "0");
  // Seven digits exceed the six significant ones that %g style output keeps, so the exponent form
  // appears.
  w->HK_append_x_value_to(1e6, out.get());
  EXPECT_EQ(utf8(out.get()), "1e+06");

  ZQ_Ref<HK_Angular_Mapping> polar((new HK_Angular_Mapping)->KOF_init());
  EXPECT_EQ(polar->get_HK_coordinate_value_writer()->x_axis_name->characters[0], 0x03B8u);
  ZQ_Ref<HK_Page_Point_Mapping> page((new HK_Page_Point_Mapping)->KOF_init());
  KOF_Widestring *x = page->get_HK_coordinate_value_writer()->x_axis_name;
  // Stops the test before index 2 is read from a shorter name. The length counts 16-bit units:
  // 0xDC65 is a low surrogate, the second half of a character that takes two units.
  ASSERT_EQ(x->length, 3u);
  EXPECT_EQ(x->characters[2], 0xDC65u);
}

TEST(AngularMapping, WarpsAnglesAndRadiiAroundTheOrigin) {
  ZQ_Ref<HK_Angular_Mapping> m((new HK_Angular_Mapping)->KOF_init());
  // Points are (angle in degrees, radius), so 90 and 5 give x = 5 * cos 90 = 0 and y = 5 * sin 90
  // = 5.
  KOG_Point p{90, 5};
  m->HK_warp_point_mode(&p, 0);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 5, 1e-12);
  p = {0, 5};
  m->HK_warp_point_mode(&p, 1);
  EXPECT_NEAR(p.x, 90, 1e-9);
  EXPECT_NEAR(p.y, 5, 1e-12);
  // 370 and 10 degrees, 190 and -170 degrees land on one point.
  for (auto [a, b] : {std::pair{370.0, 10.0}, std::pair{190.0, -170.0}}) {
    KOG_Point pa{a, 3}, pb{b, 3};
    m->HK_warp_point_mode(&pa, 0);
    m->HK_warp_point_mode(&pb, 0);
    EXPECT_NEAR(pa.x, pb.x, 1e-9);
    EXPECT_NEAR(pa.y, pb.y, 1e-9);
  }
  // Radius limits 2..12: origin 2 and the square of +-10.
  m->HK_set_data_rect({{45, 2}, {300, 12}});
  // The lower radius limit becomes the centre, leaving 12 - 2 = 10 as the outer radius. The angle
  // limits 45 and 300 do not narrow the square.
  EXPECT_EQ(m->radius_origin, 2);
  KOG_Rect square = m->get_HK_union_reference_rect();
  EXPECT_EQ(square.first.x, -10);
  EXPECT_EQ(square.second.y, 10);
  p = {123, 2};
  m->HK_warp_point_mode(&p, 0);
  EXPECT_EQ(p.x, 0);
  // The cosine of 123 degrees is negative, so a zero radius times it would give -0.0, which
  // EXPECT_EQ accepts as 0. The sign matters because atan2(0, -0.0) is pi, not 0.
  EXPECT_FALSE(std::signbit(p.x));
  m->HK_warp_point_mode(&p, 1);
  // Every angle meets at the centre, so 123 cannot be recovered and 0 is returned, while the
  // radius comes back as the origin, 2.
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 2);
}

TEST(AngularMapping, UnwarpUndoesAnyRadiusScale) {
  ZQ_Ref<HK_Angular_Mapping> m((new HK_Angular_Mapping)->KOF_init());
  m->radius_origin = 1;
  // Origin, factor and offset are all nonzero, so the round trip fails if unwarping skips one or
  // undoes them in the wrong order. Radius 7 is positive, so the absolute value loses nothing.
  m->set_HK_y_axis_scale({2, 3, 1});
  KOG_Point p{30, 7};
  m->HK_warp_point_mode(&p, 0);
  m->HK_warp_point_mode(&p, 1);
  EXPECT_NEAR(p.x, 30, 1e-9);
  EXPECT_NEAR(p.y, 7, 1e-9);
  KOG_Rect r{{-3, -4}, {3, 4}};
  m->set_HK_y_axis_scale({1, 0, 1});
  m->radius_origin = 0;
  // The rectangle contains the centre, so it covers all angles, 0 to 360. Its largest radius is
  // the distance to a corner: sqrt(3 * 3 + 4 * 4) = 5.
  m->HK_unwarp_rect(&r);
  EXPECT_EQ(r.first.x, 0);
  EXPECT_EQ(r.second.x, 360);
  EXPECT_DOUBLE_EQ(r.second.y, 5);
}

TEST(AngularMapping, DecodingKeepsTheDegreeFactor) {
  ZQ_Ref<HK_Angular_Mapping> m((new HK_Angular_Mapping)->KOF_init());
  // Set directly on the field to give the source a factor that the decoded mapping must not take
  // over, as its angles stay in degrees. The radius scale, in contrast, does come through the
  // archive.
  m->x_scale.m = 1;
  m->y_scale = {2, 0, 0};
  ZQ_Ref<HK_Angular_Mapping> back((new HK_Angular_Mapping)->KOF_init());
  round_trip(m.get(), back.get());
  EXPECT_EQ(back->x_scale.m, HK_DEGREE_FACTOR);
  EXPECT_EQ(back->y_scale.m, 2);
  EXPECT_EQ(back->y_scale.threshold_minimum_type, 0);
}

}  // namespace

}  // namespace mapping_variants_test
