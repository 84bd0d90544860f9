// The perspective mapping: defaults and the known projections, angles and
// the view direction, boxes, warps, the axis names and the archive.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/rp_start.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so the angles, boxes, warps and eye point one
// test sets on m never reach the next. A test that relies on defaults must read them before it
// changes m.
struct Mapping_Test : ::testing::Test {
  ZQ_Ref<RP_Perspective_Mapping> m{(new RP_Perspective_Mapping)->KOF_init()};

  // Runs the points through m in whatever state the test has left it, and applies no angles
  // itself. The input is copied into a fresh array, so the caller's points stay as they were and
  // can be used again for comparison. Results come back as floats, which is why the tests on
  // projected values allow about 1e-5 rather than 1e-15.
  std::vector<KOG_Float_Point> project(const std::vector<KOG_Point3D> &points) {
    ZQ_Ref<KOG_Point3D_Array> in((new KOG_Point3D_Array)->KOF_init_with_capacity(8));
    for (const KOG_Point3D &p : points) KOG_point3d_array_append(in.get(), p);
    ZQ_Ref<KOG_Float_Point_Array> out((new KOG_Float_Point_Array)->KOF_init_with_capacity(8));
    m->RP_project_points_into(in.get(), out.get());
    // Copies the elements out before the reference to the array goes out of scope; a count of 0
    // gives an empty vector.
    return std::vector<KOG_Float_Point>(out->elements, out->elements + out->count);
  }
};

// Writer and reader both take their options from here, so an archive is read back with the
// settings it was written with. The empty initializer zeroes the fields not set below.
KOT_Encoding_Options_Record text_options() {
  KOT_Encoding_Options_Record o = {};
  o.encoding_type = 0;
  o.does_decode_class = 1;
  o.security_type = 2;
  return o;
}

std::string encode(ZQ_Root *object) {
  ZQ_Ref<KOT_Dictionary_Coder> writer(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  writer->KOT_encode_root_object(object);
  return KOF_text(writer->get_KOT_encoding());
}

// Fills an object that already exists instead of making a new one. What the archive leaves out
// therefore keeps the value the object had before, which the archive test relies on.
void decode(const std::string &archive, ZQ_Root *into) {
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
  // The length is passed explicitly, so the text needs no terminator. The capacity of 16 is a
  // starting size: the archives are longer than that, a single key such as projection_distance
  // already having 19 characters.
  bytes->KOF_append_characters_length(archive.data(), static_cast<uint32_t>(archive.size()));
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, text_options()));
  reader->KOT_decode_root_object_from_string(into, bytes.get());
}

}  // namespace

TEST_F(Mapping_Test, DefaultsAndKnownProjections) {
  EXPECT_EQ(m->get_HK_warp_kind(), RP_PERSPECTIVE_MAPPING_KIND);
  EXPECT_EQ(m->get_HK_x_unit().kind, 1u);
  EXPECT_EQ(m->get_HK_x_unit().code, 101u);
  EXPECT_NEAR(m->get_RP_angles().phi, 30 * HK_DEGREE_FACTOR, 1e-15);
  EXPECT_NEAR(m->get_RP_angles().theta, 25 * HK_DEGREE_FACTOR, 1e-15);
  EXPECT_EQ(m->get_RP_view_direction().y, 1.0);  // not derived until the angles are applied
  EXPECT_EQ(m->get_RP_projection_distance(), 1000.0);

  // No angles have been applied yet, but the transform already holds the 30 and 25 degree
  // rotation. With the eye at depth 2000, a rotated point lands on 1000 y / (x - 2000) and 1000 z
  // / (x - 2000). For (1, 0, 0) the rotated point is (0.78489, -0.5, 0.36600), which gives 0.25010
  // and -0.18307.
  const auto out = project({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NEAR(out[0].x, 0, 1e-5);
  EXPECT_NEAR(out[0].y, 0, 1e-5);
  EXPECT_NEAR(out[1].x, 0.25010, 1e-5);
  EXPECT_NEAR(out[1].y, -0.18307, 1e-5);
  EXPECT_NEAR(out[2].x, 0, 1e-5);
  EXPECT_NEAR(out[2].y, -0.45306, 1e-5);

  // Applying the unchanged angles is what derives the view direction. It equals the first row of
  // the rotation: cos 30 cos 25 = 0.78489, sin 30 cos 25 = 0.45315 and -sin 25 = -0.42262.
  m->RP_apply_angles(m->get_RP_angles());
  const KOG_Point3D v = m->get_RP_view_direction();
  EXPECT_NEAR(v.x, 0.78489, 1e-5);
  EXPECT_NEAR(v.y, 0.45315, 1e-5);
  EXPECT_NEAR(v.z, -0.42262, 1e-5);
  // The inverse undoes the transform.
  const KOG_Affine3D t = m->get_RP_transform(), i = m->get_RP_inverse_transform();
  // Applies the transform by hand to (0.3, -2, 5). Each output coordinate takes one row of the
  // matrix plus its translation, so the point is treated as a column vector; reading the fields by
  // columns would give the opposite rotation.
  const double x = t.m11 * 0.3 + t.m12 * -2 + t.m13 * 5 + t.tx, y = t.m21 * 0.3 + t.m22 * -2 + t.m23 * 5 + t.ty,
               z = t.m31 * 0.3 + t.m32 * -2 + t.m33 * 5 + t.tz;
  EXPECT_NEAR(i.m11 * x + i.m12 * y + i.m13 * z + i.tx, 0.3, 1e-12);
  EXPECT_NEAR(i.m21 * x + i.m22 * y + i.m23 * z + i.ty, -2, 1e-12);
  EXPECT_NEAR(i.m31 * x + i.m32 * y + i.m33 * z + i.tz, 5, 1e-12);
}

TEST_F(Mapping_Test, ZeroAnglesGiveTheIdentityWhateverTheCentre) {
  // A rotation about a centre c adds the translation c - R c. With R the identity this cancels, so
  // even an off-origin centre must leave tx, ty and tz at zero.
  m->set_RP_rotation_center(KOG_Point3D{5, -3, 7});
  m->RP_apply_angles(KOG_Angles3D{0, 0, 0});
  const KOG_Affine3D t = m->get_RP_transform();
  const double expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const double got[12] = {t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.m31, t.m32, t.m33, t.tx, t.ty, t.tz};
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[k], expected[k], 1e-15) << k;
  const KOG_Point3D v = m->get_RP_view_direction();
  EXPECT_NEAR(v.x, 1, 1e-15);
  EXPECT_NEAR(v.y, 0, 1e-15);
  EXPECT_NEAR(v.z, 0, 1e-15);
}

TEST_F(Mapping_Test, RotationAboutACentreKeepsTheCentre) {
  const KOG_Point3D c = {0.5, 0.5, 0.5};
  m->set_RP_rotation_center(c);
  // Three non-zero angles make the rotation move everything off its axis, so the centre stays put
  // only if the translation matches the rotation. The centre has to be set before this call, which
  // builds the transform.
  m->RP_apply_angles(KOG_Angles3D{0.7, -0.4, 1.1});
  ZQ_Ref<KOG_Point3D_Array> in((new KOG_Point3D_Array)->KOF_init_with_capacity(2));
  KOG_point3d_array_append(in.get(), c);
  m->RP_transform_points(in.get());
  EXPECT_NEAR(in->elements[0].x, 0.5, 1e-15);
  EXPECT_NEAR(in->elements[0].y, 0.5, 1e-15);
  EXPECT_NEAR(in->elements[0].z, 0.5, 1e-15);
}

TEST_F(Mapping_Test, ParallelProjectionIsTheRotatedYAndZ) {
  // A distance of 0 selects the parallel projection: there is no division by depth, and the eye
  // point drops out.
  m->set_RP_projection_distance(0);
  m->set_RP_eye_point(KOG_Point3D{7, 100, -100});  // plays no part
  m->set_RP_data_box(KOG_Box3D{{0, 0, 0}, {2, 4, 8}});
  m->set_RP_model_box(KOG_Box3D{{-1, -1, -1}, {1, 1, 1}});
  const KOG_Point3D p = {1.5, 1, 6};
  ZQ_Ref<KOG_Point3D_Array> in((new KOG_Point3D_Array)->KOF_init_with_capacity(2));
  KOG_point3d_array_append(in.get(), p);
  const auto out = project({p});
  // Transforms the array in place, so its elements now hold the rotated point. The comparison is
  // exact because both paths start from the same p and narrow to float once, at the end.
  m->RP_transform_points(in.get());
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].x, static_cast<float>(in->elements[0].y));
  EXPECT_EQ(out[0].y, static_cast<float>(in->elements[0].z));
}

TEST_F(Mapping_Test, StoredAnglesWaitForTheNextApply) {
  const auto before = project({{1, 1, 1}});
  m->set_RP_angles(KOG_Angles3D{1, 1, 1});
  const auto still = project({{1, 1, 1}});
  EXPECT_EQ(before[0].x, still[0].x);
  EXPECT_EQ(before[0].y, still[0].y);
  // Setting the view rectangle applies the stored angles as a side effect, so the same point now
  // projects elsewhere although the angles were set earlier.
  m->HK_set_view_rect(KOG_Rect{{0, 0}, {100, 100}});
  const auto after = project({{1, 1, 1}});
  EXPECT_NE(before[0].x, after[0].x);
  EXPECT_EQ(m->get_RP_angles().phi, 1.0);
}

TEST_F(Mapping_Test, EmptyInputAndDegenerateBox) {
  EXPECT_TRUE(project({}).empty());

  m->HK_set_view_rect(KOG_Rect{{0, 0}, {200, 100}});
  m->HK_set_data_rect(KOG_Rect{{-1, -1}, {1, 1}});
  m->HK_update_maps();
  const KOG_Point3D p = {1, 0, 0};
  // Starts from values that are not the answer, so a call that merely widened the given rectangle,
  // or left it alone, would fail.
  KOG_Rect r = {{9, 9}, {9, 9}};
  m->RP_project_box_into_rect(KOG_Box3D{p, p}, &r);
  const auto q = project({p});
  KOG_Point expected = {q[0].x, q[0].y};
  // The box bounds are in data coordinates while project gives view coordinates, so the expected
  // point has to go back through the view map before the two can be compared.
  m->HK_point_from_view(&expected);
  EXPECT_NEAR(r.first.x, expected.x, 1e-12);
  EXPECT_NEAR(r.first.y, expected.y, 1e-12);
  EXPECT_EQ(r.first.x, r.second.x);
  EXPECT_EQ(r.first.y, r.second.y);
}

TEST_F(Mapping_Test, BoxBoundsSkipCornersThatDoNotProject) {
  // The eye sits on the rotated depth of some corners: they go to infinity.
  m->RP_apply_angles(KOG_Angles3D{0, 0, 0});
  // With no rotation, depth is x itself, so the four corners at x = 1 divide by 1 - 1 = 0. The
  // four at x = 0 divide by -1, which turns (0, 1, 1) into (-1000, -1000) and (0, 0, 0) into the
  // zero corner.
  m->set_RP_eye_point(KOG_Point3D{1, 0, 0});
  KOG_Rect r;
  m->RP_project_box_into_rect(KOG_Box3D{{0, 0, 0}, {1, 1, 1}}, &r);
  for (double v : {r.first.x, r.first.y, r.second.x, r.second.y}) EXPECT_TRUE(std::isfinite(v));
  // The corners at depth 0 land on (-1000 y, -1000 z).
  EXPECT_NEAR(r.first.x, -1000, 1e-9);
  EXPECT_NEAR(r.second.x, 0, 1e-9);
  EXPECT_NEAR(r.first.y, -1000, 1e-9);
  // No finite corner at all: an empty rectangle, never NaN.
  m->set_RP_projection_distance(std::numeric_limits<double>::quiet_NaN());
  m->RP_project_box_into_rect(KOG_Box3D{{0, 0, 0}, {1, 1, 1}}, &r);
  EXPECT_EQ(r.first.x, 0);
  EXPECT_EQ(r.second.y, 0);
}

TEST_F(Mapping_Test, PlanePointsProjectFromTheZeroPlane) {
  m->RP_apply_angles(KOG_Angles3D{0, 0, 0});
  ZQ_Ref<KOG_Float_Point_Array> points((new KOG_Float_Point_Array)->KOF_init_with_capacity(2));
  // The two coordinates are taken as x and y on the plane z = 0, so here the depth is 0 and the
  // sideways offset is 4.
  KOG_float_point_array_append(points.get(), KOG_Float_Point{0, 4});
  m->HK_project_view_points(points.get());
  EXPECT_FLOAT_EQ(points->elements[0].x, -2);  // 0 + 1000 (4 - 0) / (0 - 2000)
  EXPECT_FLOAT_EQ(points->elements[0].y, 0);
}

TEST_F(Mapping_Test, Warps) {
  ZQ_Ref<KOG_Point_Array> a((new KOG_Point_Array)->KOF_init_with_capacity(2));
  KOG_point_array_append(a.get(), KOG_Point{3, -4});
  KOG_Point p = {3, 7};
  // Until a warp is set, both directions leave a point unchanged.
  for (uint32_t mode : {0u, 1u}) {
    KOG_Point q = p;
    m->HK_warp_point_mode(&q, mode);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 7);
  }
  // Input and output are the same array here; the point must be replaced, not appended after
  // itself.
  m->HK_warp_data_points_into(a.get(), a.get());
  EXPECT_EQ(a->elements[0].x, 3);
  // The warp is a line with slope 2 and offset 1. Mode 1 applies it, 2 * 3 + 1 = 7, and mode 0
  // inverts it, (7 - 1) / 2 = 3. The unwarp calls below go the same way as mode 1, so -4 becomes
  // -7.
  m->set_HK_x_warp(HK_Axis_Warp{2, 1, 0});
  m->set_HK_y_warp(HK_Axis_Warp{2, 1, 0});
  KOG_Point q = {3, 3};
  m->HK_warp_point_mode(&q, 1);
  EXPECT_EQ(q.x, 7);
  q = {7, 7};
  m->HK_warp_point_mode(&q, 0);
  EXPECT_EQ(q.x, 3);
  EXPECT_EQ(q.y, 3);
  ZQ_Ref<KOG_Point_Array> out((new KOG_Point_Array)->KOF_init_with_capacity(2));
  m->HK_unwarp_data_points_into(a.get(), out.get());
  ASSERT_EQ(out->count, 1u);
  EXPECT_EQ(out->elements[0].x, 7);
  EXPECT_EQ(out->elements[0].y, -7);
  KOG_Rect r = {{0, 1}, {3, 2}};
  m->HK_unwarp_rect(&r);
  EXPECT_EQ(r.first.x, 1);
  EXPECT_EQ(r.second.y, 5);
}

TEST_F(Mapping_Test, AxisNamesArePAcuteWithItalicLetters) {
  HK_Coordinate_Value_Writer *w = m->get_HK_coordinate_value_writer();
  ASSERT_NE(w, nullptr);
  // The length counts 16-bit units, not characters or bytes: the accented P takes one, and the
  // italic letter, which lies outside the basic plane, takes a surrogate pair, giving 1 + 2 = 3.
  ASSERT_EQ(w->get_HK_x_axis_name()->get_KOF_length(), 3u);
  EXPECT_EQ(w->get_HK_x_axis_name()->KOF_utf8_value(), "\xE1\xB9\x94\xF0\x9D\x91\xA5");
  EXPECT_EQ(w->get_HK_y_axis_name()->KOF_utf8_value(), "\xE1\xB9\x94\xF0\x9D\x91\xA6");
}

TEST_F(Mapping_Test, ArchiveKeysAndDefaults) {
  // Encoded while m still has its defaults. The distance and the x warp are left out at their
  // defaults, whereas the data box is written regardless. The text is kept for the last check,
  // which needs an archive without the distance key.
  std::string plain = encode(m.get());
  EXPECT_EQ(plain.find("projection_distance"), std::string::npos);
  EXPECT_EQ(plain.find("x_warp_m"), std::string::npos);
  EXPECT_NE(plain.find("data_box"), std::string::npos);

  m->set_RP_projection_distance(2.0);
  m->set_RP_eye_point(KOG_Point3D{10, 20, 30});
  m->set_RP_angles(KOG_Angles3D{0.1, 0.2, 0.3});
  m->set_RP_data_box(KOG_Box3D{{-1, -2, -3}, {4, 5, 6}});
  m->set_HK_y_warp(HK_Axis_Warp{3, -1, 1});
  m->set_RP_z_unit(KOF_Unit{2, 7});
  std::string archive = encode(m.get());
  EXPECT_NE(archive.find("projection_distance"), std::string::npos);

  ZQ_Ref<RP_Perspective_Mapping> back((new RP_Perspective_Mapping)->KOF_init());
  decode(archive, back.get());
  EXPECT_EQ(back->get_RP_projection_distance(), 2.0);
  EXPECT_EQ(back->get_RP_eye_point().z, 30.0);
  EXPECT_EQ(back->get_RP_angles().psi, 0.3);
  EXPECT_EQ(back->get_RP_data_box().second.y, 5.0);
  EXPECT_EQ(back->get_HK_y_warp().m, 3.0);
  EXPECT_EQ(back->get_HK_y_warp().threshold_minimum_type, 1);
  EXPECT_EQ(back->get_RP_z_unit().code, 7u);
  // Decoding does not recompute the transform.
  EXPECT_NEAR(back->get_RP_transform().m11, m->get_RP_transform().m11, 0);

  // Without the key the current distance stays.
  ZQ_Ref<RP_Perspective_Mapping> other((new RP_Perspective_Mapping)->KOF_init());
  // 55 differs from the default of 1000, so the check tells a value left alone from one reset to
  // the default.
  other->set_RP_projection_distance(55);
  decode(plain, other.get());
  EXPECT_EQ(other->get_RP_projection_distance(), 55.0);
}

TEST(Perspective_Library, StartRunsOnceAndSendsByName) {
  RP_start_library(1, 0);
  // The count is pinned, so adding or removing a key means changing this number too.
  EXPECT_EQ(RP_Perspective_Mapping::get_KOF_key_table()->get_KOF_length(), 16u);
  ZQ_Ref<RP_Perspective_Mapping> m((new RP_Perspective_Mapping)->KOF_init());
  EXPECT_TRUE(m->KOF_responds_to_selector(ZQ_SEL("RP_project_points:into:")));
  EXPECT_TRUE(m->KOF_responds_to_selector(ZQ_SEL("RP_apply_angles:")));
}

TEST_F(Mapping_Test, SizesThroughAnotherMappingAsTheBase) {
  ZQ_Ref<RP_Perspective_Mapping> other((new RP_Perspective_Mapping)->KOF_init());
  for (RP_Perspective_Mapping *x : {m.get(), other.get()}) {
    x->HK_set_view_rect(KOG_Rect{{0, 0}, {200, 100}});
    // The view rectangles are equal but the data widths are 1 and 4, so the scales are 200 and 50
    // along x and 100 for both along y. With equal data rectangles the conversion would be the
    // identity and prove little.
    x->HK_set_data_rect(KOG_Rect{{0, 0}, {x == m.get() ? 1.0 : 4.0, 1}});
    x->HK_update_maps();
  }
  KOG_Point a = {3, 5}, b = {3, 5};
  m->HK_scale_size_to_mapping_size(other.get(), &a);
  m->HK_size_to_mapping_size(other.get(), &b);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  // Both start from the same size, so a difference can come only from the two reverse conversions.
  KOG_Point c = a, d = a;
  m->HK_scale_size_from_mapping_size(other.get(), &c);
  m->HK_size_from_mapping_size(other.get(), &d);
  EXPECT_EQ(c.x, d.x);
  EXPECT_EQ(c.y, d.y);
}

TEST_F(Mapping_Test, ViewRectConversionsWorkOnPlaneCoordinates) {
  m->HK_set_view_rect(KOG_Rect{{10, 20}, {210, 120}});
  m->HK_set_data_rect(KOG_Rect{{0, 0}, {2, 1}});
  m->HK_update_maps();
  // The scale is 200 / 2 = 100 along x and 100 / 1 = 100 along y, so the point lands on 10 + 100 =
  // 110 and 20 + 50 = 70. No rotation or perspective enters.
  KOG_Point p = {1, 0.5};
  m->HK_point_to_view_rect(&p);
  EXPECT_DOUBLE_EQ(p.x, 110);
  EXPECT_DOUBLE_EQ(p.y, 70);
  KOG_Rect r = {{0, 0}, {2, 1}};
  m->HK_rect_to_view_rect(&r);
  EXPECT_DOUBLE_EQ(r.first.x, 10);
  EXPECT_DOUBLE_EQ(r.second.y, 120);
  // A size is scaled without adding the origin of the view rectangle, so 1 becomes 100 and not 110
  // or 120.
  KOG_Point size = {1, 1};
  m->HK_scale_size_to_view_rect(&size);
  EXPECT_DOUBLE_EQ(size.x, 100);
  EXPECT_DOUBLE_EQ(size.y, 100);
}
