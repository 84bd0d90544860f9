/*
 * Turns three-dimensional data points into plane points by scaling box onto box, rotating about a
 * centre and projecting from an eye point; the base mapping's two-dimensional conversions then
 * work on plane coordinates. The rotation centre and angles are the source values, and
 * RP_apply_angles derives transform, inverse_transform and view_direction from them. A new centre
 * or angle triple set through its plain setter therefore does not reach the projection until
 * RP_apply_angles or HK_set_view_rect runs. The warps are a separate linear step on plane
 * coordinates, and the archive methods look up their keys in one shared table built on first use.
 */
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "depthgraphs/mapping/rp_plane_projection.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_angular_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_warp_loops.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// The order must match the names array in keys(), which is indexed by these values. The archive
// methods also do arithmetic on it: the M, B and THRESHOLD keys of a warp must stay consecutive,
// and so must the three unit keys. K_COUNT has to stay last because it sizes the arrays.
enum Key : uint32_t {
  K_DATA_BOX,
  K_MODEL_BOX,
  K_ROTATION_CENTER,
  K_REFERENCE_POINT,
  K_ANGLES,
  K_EYE_POINT,
  K_PROJECTION_DISTANCE,
  K_X_WARP_M,
  K_X_WARP_B,
  K_X_WARP_THRESHOLD,
  K_Y_WARP_M,
  K_Y_WARP_B,
  K_Y_WARP_THRESHOLD,
  K_X_UNIT,
  K_Y_UNIT,
  K_Z_UNIT,
  K_COUNT
};

// Guards the one-time build, so threads that ask for a key at the same moment all get the same
// finished table.
std::once_flag keys_once;
KOF_String_List *key_table = nullptr;

// The first call builds the table and later calls return the same pointer. The table is kept for
// the life of the process, so callers do not release it.
KOF_String_List *keys() {
  std::call_once(keys_once, [] {
    // These strings name the values inside an archive. Changing one would make values saved under
    // the former name impossible to find, even though the code would still compile.
    static const char *const names[K_COUNT] = {"data_box",
                                               "model_box",
                                               "rotation_center",
                                               "reference_point",
                                               "angles",
                                               "eye_point",
                                               "projection_distance",
                                               "x_warp_m",
                                               "x_warp_b",
                                               "x_warp_threshold_minimum_type",
                                               "y_warp_m",
                                               "y_warp_b",
                                               "y_warp_threshold_minimum_type",
                                               "x_unit",
                                               "y_unit",
                                               "z_unit"};
    KOF_C_String records[K_COUNT];
    for (uint32_t i = 0; i < K_COUNT; ++i)
      records[i] = KOF_C_String{names[i], static_cast<uint32_t>(std::strlen(names[i]))};
    key_table = KOF_string_list_from_records(records, K_COUNT);
  });
  return key_table;
}

// Goes through keys() so that the table exists whichever caller comes first. The index is not
// checked, so a computed key must stay below K_COUNT.
KOF_String *key(Key k) { return keys()->elements[k]; }

KOT_Point_3D to_coded(KOG_Point3D p) { return KOT_Point_3D{p.x, p.y, p.z}; }
KOG_Point3D from_coded(KOT_Point_3D p) { return KOG_Point3D{p.x, p.y, p.z}; }
// The corner called first becomes the coded minimum and second the maximum. The corners are not
// sorted, so a box with reversed ends comes back from the archive still reversed.
KOT_Box_3D to_coded(KOG_Box3D b) { return KOT_Box_3D{to_coded(b.first), to_coded(b.second)}; }
KOG_Box3D from_coded(KOT_Box_3D b) { return KOG_Box3D{from_coded(b.minimum), from_coded(b.maximum)}; }

// Data box onto model box, axis by axis: v -> v s + o.
struct Box_Scaling {
  KOG_Point3D s, o;
  // The scale is the ratio of the extents, and the offset makes the first corners meet. With data
  // x from 10 to 20 and model x from 0 to 1, s.x is 0.1 and o.x is 0 - 10 * 0.1 = -1, so 15 maps
  // to 0.5. Each data extent is a divisor and must not be zero. A reversed axis simply gives a
  // negative scale.
  Box_Scaling(const KOG_Box3D &data, const KOG_Box3D &model) {
    s.x = (model.second.x - model.first.x) / (data.second.x - data.first.x);
    s.y = (model.second.y - model.first.y) / (data.second.y - data.first.y);
    s.z = (model.second.z - model.first.z) / (data.second.z - data.first.z);
    o.x = model.first.x - data.first.x * s.x;
    o.y = model.first.y - data.first.y * s.y;
    o.z = model.first.z - data.first.z * s.z;
  }
  KOG_Point3D operator()(KOG_Point3D p) const { return KOG_Point3D{p.x * s.x + o.x, p.y * s.y + o.y, p.z * s.z + o.z}; }
};

}  // namespace

KOG_Point3D RP_apply_affine3d(const KOG_Affine3D &t, KOG_Point3D p) {
  return KOG_Point3D{t.m11 * p.x + t.m12 * p.y + t.m13 * p.z + t.tx, t.m21 * p.x + t.m22 * p.y + t.m23 * p.z + t.ty,
                     t.m31 * p.x + t.m32 * p.y + t.m33 * p.z + t.tz};
}

// Inverts the linear part as the adjugate divided by the determinant, then derives the translation
// from the result. The c values are already transposed, so they go into r row by row.
KOG_Affine3D RP_invert_affine3d(const KOG_Affine3D &t) {
  const double c11 = t.m22 * t.m33 - t.m23 * t.m32, c12 = t.m13 * t.m32 - t.m12 * t.m33,
               c13 = t.m12 * t.m23 - t.m13 * t.m22;
  const double c21 = t.m23 * t.m31 - t.m21 * t.m33, c22 = t.m11 * t.m33 - t.m13 * t.m31,
               c23 = t.m13 * t.m21 - t.m11 * t.m23;
  const double c31 = t.m21 * t.m32 - t.m22 * t.m31, c32 = t.m12 * t.m31 - t.m11 * t.m32,
               c33 = t.m11 * t.m22 - t.m12 * t.m21;
  // Expanding along the first row reuses the first column of the adjugate, which saves computing
  // separate minors.
  const double det = t.m11 * c11 + t.m12 * c21 + t.m13 * c31;
  // Written as two negated comparisons so that a NaN determinant takes this branch along with
  // zero. The returned identity cannot be told apart from a real inverse of the identity, so a
  // caller that cares has to test the matrix itself.
  if (!(det < 0) && !(det > 0)) return KOG_Affine3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const double f = 1.0 / det;
  KOG_Affine3D r = {c11 * f, c12 * f, c13 * f, c21 * f, c22 * f, c23 * f, c31 * f, c32 * f, c33 * f, 0, 0, 0};
  // From q = M p + t follows p = M⁻¹ q - M⁻¹ t, so the new translation needs the inverted linear
  // part and must be computed after it.
  r.tx = -(r.m11 * t.tx + r.m12 * t.ty + r.m13 * t.tz);
  r.ty = -(r.m21 * t.tx + r.m22 * t.ty + r.m23 * t.tz);
  r.tz = -(r.m31 * t.tx + r.m32 * t.ty + r.m33 * t.tz);
  return r;
}

namespace {

KOG_Point3D apply(const KOG_Affine3D &t, KOG_Point3D p) { return RP_apply_affine3d(t, p); }
KOG_Affine3D invert(const KOG_Affine3D &t) { return RP_invert_affine3d(t); }

}  // namespace

RP_Perspective_Mapping *RP_Perspective_Mapping::KOF_init() {
  // The base has to run first: it sets its own mapping kind, which is replaced below, and x_unit
  // and y_unit are base fields that are given new values here as well.
  HK_Coordinate_Mapping::KOF_init();
  keys();
  warp_kind = RP_PERSPECTIVE_MAPPING_KIND;
  x_unit = y_unit = KOF_make_unit(1, 101);
  data_box = model_box = KOG_Box3D{{0, 0, 0}, {1, 1, 1}};
  rotation_center = reference_point = KOG_Point3D{0, 0, 0};
  angles = KOG_Angles3D{30 * HK_DEGREE_FACTOR, 25 * HK_DEGREE_FACTOR, 0};
  // Needs the centre and angles set above, and the inverse in turn needs this matrix, so these
  // statements cannot be reordered.
  transform = RP_rotation_transform(rotation_center, angles);
  inverse_transform = invert(transform);
  eye_point = KOG_Point3D{2000, 0, 0};
  projection_distance = RP_DEFAULT_PROJECTION_DISTANCE;
  // A fixed starting value, not one computed from the default angles; the first RP_apply_angles
  // replaces it.
  view_direction = KOG_Point3D{0, 1, 0};
  rp_x_unit = rp_y_unit = rp_z_unit = KOF_Unit{0, 0};
  // Slope 1 and offset 0 make warp and unwarp leave points unchanged until a scale is set.
  x_warp = y_warp = HK_Axis_Warp{1, 0, 0};
  return this;
}

// Builds the rotation with zero translation first, then picks the translation that keeps the
// centre in place. With phi at 90 degrees, the other angles 0 and centre (1, 0, 0), the bare
// rotation sends the centre to (0, -1, 0); the translation becomes (1, 1, 0) and brings it back to
// (1, 0, 0).
KOG_Affine3D RP_rotation_transform(KOG_Point3D c, KOG_Angles3D a) {
  const double cf = std::cos(a.phi), sf = std::sin(a.phi);
  const double ct = std::cos(a.theta), st = std::sin(a.theta);
  const double cp = std::cos(a.psi), sp = std::sin(a.psi);
  KOG_Affine3D t = {ct * cf,
                    ct * sf,
                    -st,
                    sp * st * cf - cp * sf,
                    sp * st * sf + cp * cf,
                    sp * ct,
                    cp * st * cf + sp * sf,
                    cp * st * sf - sp * cf,
                    cp * ct,
                    0,
                    0,
                    0};
  // This relies on the translation still being zero, so that rc is the purely rotated centre.
  const KOG_Point3D rc = apply(t, c);
  t.tx = c.x - rc.x;
  t.ty = c.y - rc.y;
  t.tz = c.z - rc.z;
  return t;
}

// Central projection scales the offset from the eye by f over the depth difference d. With the eye
// at (2000, 0, 0), f = 1000 and the point (0, 10, 20), d is -2000 and the result is (-5, -10): a
// point with smaller x than the eye comes out mirrored for positive f. A point at the eye's own
// depth divides by zero and gives a non-finite result, which RP_finite_bounds skips.
KOG_Point RP_project_model_point(KOG_Point3D r, KOG_Point3D e, double f) {
  if (f != 0 || std::isnan(f)) {
    const double d = r.x - e.x;
    return KOG_Point{e.y + f * (r.y - e.y) / d, e.z + f * (r.z - e.z) / d};
  }
  return KOG_Point{r.y, r.z};
}

// The transform must be rebuilt before the inverse and the view direction, since both are read
// from it. The box scaling is not part of the matrix, so changing a box needs no call here.
void RP_Perspective_Mapping::RP_apply_angles(KOG_Angles3D new_angles) {
  angles = new_angles;
  transform = RP_rotation_transform(rotation_center, angles);
  inverse_transform = invert(transform);
  // The cosines between the x axis and the turned unit vectors, measured
  // at the origin (the translation plays no part): the first row.
  KOG_Affine3D r = transform;
  // Works on a copy, so the stored transform keeps its translation. Left in, the translation would
  // be added to each turned unit vector and distort both its length and its x part.
  r.tx = r.ty = r.tz = 0;
  const KOG_Point3D ex = apply(r, {1, 0, 0}), ey = apply(r, {0, 1, 0}), ez = apply(r, {0, 0, 1});
  auto cosine_to_x = [](KOG_Point3D v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? v.x / length : 0.0;
  };
  // For phi 30 and theta 25 degrees this gives about (0.785, 0.453, -0.423); roll has no
  // influence, as psi does not occur in the first row.
  view_direction = KOG_Point3D{cosine_to_x(ex), cosine_to_x(ey), cosine_to_x(ez)};
}

void RP_Perspective_Mapping::RP_transform_points(KOG_Point3D_Array *points) {
  if (!points) return;
  // The scaling is built once per call from the current boxes, so a new box takes effect at the
  // next call without any refresh.
  const Box_Scaling scale(data_box, model_box);
  for (uint32_t i = 0; i < points->count; ++i) points->elements[i] = apply(transform, scale(points->elements[i]));
}

// Runs scale, rotation and projection in that order for each point and leaves the input untouched.
// A null input empties the output.
void RP_Perspective_Mapping::RP_project_points_into(KOG_Point3D_Array *points, KOG_Float_Point_Array *output) {
  if (!output) return;
  const uint32_t n = points ? points->count : 0;
  output->KOF_resize_to_length(n);
  // If the resize did not reach the wanted length, writing n elements would run past the array, so
  // nothing is written.
  if (output->count != n) return;
  const Box_Scaling scale(data_box, model_box);
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Point q =
        RP_project_model_point(apply(transform, scale(points->elements[i])), eye_point, projection_distance);
    output->elements[i] = KOG_Float_Point{static_cast<float>(q.x), static_cast<float>(q.y)};
  }
}

// Skips the box scaling that RP_project_points_into applies: the points are taken as model
// coordinates with z = 0. The results overwrite the input.
void RP_Perspective_Mapping::HK_project_view_points(KOG_Float_Point_Array *points) {
  if (!points) return;
  for (uint32_t i = 0; i < points->count; ++i) {
    const KOG_Float_Point p = points->elements[i];
    const KOG_Point q = RP_project_model_point(apply(transform, KOG_Point3D{p.x, p.y, 0}), eye_point,
                                               projection_distance);
    points->elements[i] = KOG_Float_Point{static_cast<float>(q.x), static_cast<float>(q.y)};
  }
}

// Projects the eight corners and takes their bounds. Since projection keeps straight edges
// straight, the corners bound the whole box as long as it lies entirely on one side of the eye's
// depth.
void RP_Perspective_Mapping::RP_project_box_into_rect(KOG_Box3D box, KOG_Box *rect) {
  if (!rect) return;
  ZQ_Ref<KOG_Point3D_Array> corners((new KOG_Point3D_Array)->KOF_init_with_capacity(8));
  ZQ_Ref<KOG_Float_Point_Array> projected((new KOG_Float_Point_Array)->KOF_init_with_capacity(8));
  corners->KOG_set_to_box3d_corners(box);
  RP_project_points_into(corners.get(), projected.get());
  // Without a finite corner the rectangle stays empty at the origin.
  KOT_Float_Box b = {{0, 0}, {0, 0}};
  // The result decides whether the conversion below runs; the zero rectangle is a marker for no
  // finite corner and must not be moved by it.
  const bool any = RP_finite_bounds(projected->elements, projected->count, &b);
  *rect = KOG_Rect{{b.minimum.x, b.minimum.y}, {b.maximum.x, b.maximum.y}};
  if (any) HK_rect_from_view(rect);
}

void RP_Perspective_Mapping::HK_set_view_rect(KOG_Rect rect) {
  // Passing the stored angles back in picks up changes made by set_RP_angles and
  // set_RP_rotation_center. It also replaces a matrix that was put in place with set_RP_transform.
  RP_apply_angles(angles);
  HK_Coordinate_Mapping::HK_set_view_rect(rect);
}

// ---- Warps -------------------------------------------------------------------

void RP_Perspective_Mapping::warp(KOG_Point &p) const {
  // The slope is a divisor, so m must not be zero. With m = 2 and b = 1, 7 becomes 3, and unwarp
  // turns 3 back into 7.
  p.x = (p.x - x_warp.b) / x_warp.m;
  p.y = (p.y - y_warp.b) / y_warp.m;
}

void RP_Perspective_Mapping::unwarp(KOG_Point &p) const {
  p.x = x_warp.m * p.x + x_warp.b;
  p.y = y_warp.m * p.y + y_warp.b;
}

// The corners are converted independently and not sorted afterwards, so a negative slope swaps
// which of them holds the smaller coordinate.
void RP_Perspective_Mapping::HK_unwarp_rect(KOG_Rect *rect) {
  if (!rect) return;
  unwarp(rect->first);
  unwarp(rect->second);
}

void RP_Perspective_Mapping::HK_point_from_device_mode(KOG_Point *point, uint32_t mode) {
  if (!point) return;
  HK_point_from_device(point);
  // The warp belongs to plane coordinates, so it has to follow the base conversion. A mode other
  // than 1 returns the base result as it is.
  if (mode == 1) unwarp(*point);
}

void RP_Perspective_Mapping::HK_point_from_view_mode(KOG_Point *point, uint32_t mode) {
  if (!point) return;
  HK_point_from_view(point);
  if (mode == 1) unwarp(*point);
}

// Unlike the two conversions above, a mode other than 1 is not neutral here: it applies the
// opposite direction, warp.
void RP_Perspective_Mapping::HK_warp_point_mode(KOG_Point *point, uint32_t mode) {
  if (!point) return;
  if (mode == 1)
    unwarp(*point);
  else
    warp(*point);
}

void RP_Perspective_Mapping::HK_warp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) {
  hk_warp::points(points, output, [this](KOG_Point &p) { warp(p); });
}

void RP_Perspective_Mapping::HK_unwarp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output) {
  hk_warp::points(points, output, [this](KOG_Point &p) { unwarp(p); });
}

void RP_Perspective_Mapping::HK_warp_segments_into(KOG_Bezier_Segment_Array *segments,
                                                   KOG_Bezier_Segment_Array *output) {
  hk_warp::segments(segments, output, [this](KOG_Point &p) { warp(p); });
}

void RP_Perspective_Mapping::HK_unwarp_segments_into(KOG_Bezier_Segment_Array *segments,
                                                     KOG_Bezier_Segment_Array *output) {
  hk_warp::segments(segments, output, [this](KOG_Point &p) { unwarp(p); });
}

void RP_Perspective_Mapping::HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output) {
  // Mapping to the view pairs data_to_view with warp, and HK_map_points_from_view_into pairs
  // view_to_data with unwarp. The pairs must stay opposite, or a point sent to the view and back
  // would not return to its start.
  hk_warp::points_to_view(data_to_view, points, output, [this](KOG_Point &p) { warp(p); });
}

void RP_Perspective_Mapping::HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                                          KOG_Float_Bezier_Segment_Array *output) {
  hk_warp::segments_to_view(data_to_view, segments, output, [this](KOG_Point &p) { warp(p); });
}

void RP_Perspective_Mapping::HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output) {
  hk_warp::points_from_view(view_to_data, points, output, [this](KOG_Point &p) { unwarp(p); });
}

HK_Coordinate_Value_Writer *RP_Perspective_Mapping::HK_make_value_writer() {
  HK_Coordinate_Value_Writer *writer = HK_Coordinate_Mapping::HK_make_value_writer();
  // P with acute, then MATHEMATICAL ITALIC SMALL X (or Y) as its UTF-16
  // surrogate pair, one element each.
  static const uint32_t x_name[] = {0x1E54, 0xD835, 0xDC65};
  static const uint32_t y_name[] = {0x1E54, 0xD835, 0xDC66};
  if (writer && writer->x_axis_name) HK_set_widestring_cells(writer->x_axis_name, x_name, 3);
  if (writer && writer->y_axis_name) HK_set_widestring_cells(writer->y_axis_name, y_name, 3);
  return writer;
}

// ---- Archive -----------------------------------------------------------------

KOF_String_List *RP_Perspective_Mapping::get_KOF_key_table() { return keys(); }

// The boxes, points, angles and units need the structured calls of KOT_Dictionary_Coder, so
// another coder receives just the projection distance and the warps. The transform, its inverse
// and the view direction are left out because they can be derived from the centre and angles.
void RP_Perspective_Mapping::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (dictionary) {
    const KOT_Box_3D data = to_coded(data_box), model = to_coded(model_box);
    dictionary->KOT_encode_box_3d_for_key(&data, key(K_DATA_BOX));
    dictionary->KOT_encode_box_3d_for_key(&model, key(K_MODEL_BOX));
    const KOT_Point_3D center = to_coded(rotation_center), reference = to_coded(reference_point);
    dictionary->KOT_encode_point_3d_for_key(&center, key(K_ROTATION_CENTER));
    dictionary->KOT_encode_point_3d_for_key(&reference, key(K_REFERENCE_POINT));
    const KOT_Angles_3D a = {angles.phi, angles.theta, angles.psi};
    dictionary->KOT_encode_angles_3d_for_key(&a, key(K_ANGLES));
    const KOT_Point_3D eye = to_coded(eye_point);
    dictionary->KOT_encode_point_3d_for_key(&eye, key(K_EYE_POINT));
  }
  coder->KOF_encode_double_for_key_default(projection_distance, key(K_PROJECTION_DISTANCE),
                                           RP_DEFAULT_PROJECTION_DISTANCE);
  const HK_Axis_Warp *warps[2] = {&x_warp, &y_warp};
  for (uint32_t axis = 0; axis < 2; ++axis) {
    // Picks the first key of the axis; k + 1 and k + 2 then reach its offset and threshold keys
    // through the enum order.
    const uint32_t k = axis == 0 ? K_X_WARP_M : K_Y_WARP_M;
    coder->KOF_encode_double_for_key_default(warps[axis]->m, key(Key(k)), 1);
    coder->KOF_encode_double_for_key_default(warps[axis]->b, key(Key(k + 1)), 0);
    // Widening through int32_t keeps the sign: -1 is stored as 0xFFFFFFFF, and the narrowing to
    // int8_t in the decoder turns it back into -1.
    coder->KOF_encode_unsigned_for_key_default(
        static_cast<uint32_t>(static_cast<int32_t>(warps[axis]->threshold_minimum_type)), key(Key(k + 2)), 0);
  }
  if (dictionary) {
    const KOF_Unit *units[3] = {&rp_x_unit, &rp_y_unit, &rp_z_unit};
    for (uint32_t i = 0; i < 3; ++i)
      dictionary->KOT_encode_unsigned_pair_for_key_default(KOT_Unsigned_Pair{units[i]->kind, units[i]->code},
                                                           key(Key(K_X_UNIT + i)), KOT_Unsigned_Pair{0, 0});
  }
}

// Mirrors the encoder key by key. The matrices are not rebuilt here, so the decoded centre and
// angles reach the projection at the next RP_apply_angles or HK_set_view_rect.
void RP_Perspective_Mapping::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  uint32_t status = 0;
  auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (dictionary) {
    // The locals start from the current fields, so whatever the coder leaves untouched is written
    // back unchanged.
    KOT_Box_3D data = to_coded(data_box), model = to_coded(model_box);
    dictionary->KOT_decode_box_3d_for_key_status(&data, key(K_DATA_BOX), &status);
    dictionary->KOT_decode_box_3d_for_key_status(&model, key(K_MODEL_BOX), &status);
    data_box = from_coded(data);
    model_box = from_coded(model);
    KOT_Point_3D center = to_coded(rotation_center), reference = to_coded(reference_point);
    dictionary->KOT_decode_point_3d_for_key_status(&center, key(K_ROTATION_CENTER), &status);
    dictionary->KOT_decode_point_3d_for_key_status(&reference, key(K_REFERENCE_POINT), &status);
    rotation_center = from_coded(center);
    reference_point = from_coded(reference);
    KOT_Angles_3D a = {angles.phi, angles.theta, angles.psi};
    dictionary->KOT_decode_angles_3d_for_key_status(&a, key(K_ANGLES), &status);
    angles = KOG_Angles3D{a.phi, a.theta, a.psi};
    KOT_Point_3D eye = to_coded(eye_point);
    dictionary->KOT_decode_point_3d_for_key_status(&eye, key(K_EYE_POINT), &status);
    eye_point = from_coded(eye);
  }
  projection_distance =
      coder->KOF_decode_double_for_key_status(projection_distance, key(K_PROJECTION_DISTANCE), &status);
  HK_Axis_Warp *warps[2] = {&x_warp, &y_warp};
  for (uint32_t axis = 0; axis < 2; ++axis) {
    const uint32_t k = axis == 0 ? K_X_WARP_M : K_Y_WARP_M;
    HK_Axis_Warp &w = *warps[axis];
    w.m = coder->KOF_decode_double_for_key_status(w.m, key(Key(k)), &status);
    w.b = coder->KOF_decode_double_for_key_status(w.b, key(Key(k + 1)), &status);
    w.threshold_minimum_type = static_cast<int8_t>(coder->KOF_decode_unsigned_for_key_status(
        static_cast<uint32_t>(static_cast<int32_t>(w.threshold_minimum_type)), key(Key(k + 2)), &status));
  }
  if (dictionary) {
    KOF_Unit *units[3] = {&rp_x_unit, &rp_y_unit, &rp_z_unit};
    for (uint32_t i = 0; i < 3; ++i) {
      const KOT_Unsigned_Pair pair = dictionary->KOT_decode_unsigned_pair_for_key_status(
          KOT_Unsigned_Pair{units[i]->kind, units[i]->code}, key(Key(K_X_UNIT + i)), &status);
      *units[i] = KOF_Unit{pair.dimension, pair.unit};
    }
  }
}

// ---- Into the view rectangle ----

void RP_Perspective_Mapping::HK_point_to_view_rect(KOG_Point *point) {
  if (!point) return;
  // Inverts the map on each call, so a changed enclosing_to_data needs no cached inverse to be
  // updated.
  const KOT_Affine m = HK_inverse_affine(enclosing_to_data);
  // The copy is needed because the y line still reads the old x after point->x has been
  // overwritten.
  const KOG_Point p = *point;
  point->x = m.a11 * p.x + m.a12 * p.y + m.tx;
  point->y = m.a21 * p.x + m.a22 * p.y + m.ty;
}

// Leaves out the translation, since a size has no position. If enclosing_to_data doubles and then
// adds 10, the plane point 30 maps to 10, but the size 30 maps to 15.
void RP_Perspective_Mapping::HK_scale_size_to_view_rect(KOG_Point *size) {
  if (!size) return;
  const KOT_Affine m = HK_inverse_affine(enclosing_to_data);
  const KOG_Point s = *size;
  size->x = m.a11 * s.x + m.a12 * s.y;
  size->y = m.a21 * s.x + m.a22 * s.y;
}

void RP_Perspective_Mapping::HK_rect_to_view_rect(KOG_Rect *rect) {
  if (!rect) return;
  KOG_Point a = rect->first, b = rect->second;
  HK_point_to_view_rect(&a);
  HK_point_to_view_rect(&b);
  // A map that flips an axis swaps the corners, so the minimum and maximum are picked again per
  // coordinate. Two opposite corners are enough for a map that scales, flips and moves without
  // turning.
  rect->first = KOG_Point{std::fmin(a.x, b.x), std::fmin(a.y, b.y)};
  rect->second = KOG_Point{std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

// Phase 1 builds the key table ahead of its first use; other phases do nothing. Calling it again
// is harmless because keys() builds once.
extern "C" void RP_perspective_mapping_class_setup(int32_t phase) {
  if (phase == 1) keys();
}

ZQ_DEFINE_CLASS(RP_Perspective_Mapping, HK_Coordinate_Mapping, {}, {})
