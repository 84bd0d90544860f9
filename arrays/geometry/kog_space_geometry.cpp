/*
 * Evaluates 3-D affine maps, rotations and triangle measures, and applies maps to arrays of 3-D
 * points. A map is handled as a 3x3 linear part and a translation: linear takes the rows out, the
 * matrix helpers work on them, and make joins the result to a new translation. The array methods
 * at the end work on the receiver's own elements. The corner and single-insert methods secure room
 * before they write and change the count last.
 */
#include "arrays/geometry/kog_space_geometry.h"

#include "arrays/families/kog_point3d_array.h"

#include "arrays/core/kog_report.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Indexed as a[row][column]; a row holds the factors of x, y and z for one output coordinate.
struct M3 {
  double a[3][3];
};

M3 linear(const KOG_Affine3D &t) {
  return M3{{{t.m11, t.m12, t.m13}, {t.m21, t.m22, t.m23}, {t.m31, t.m32, t.m33}}};
}

KOG_Affine3D make(const M3 &m, double tx, double ty, double tz) {
  return KOG_Affine3D{m.a[0][0], m.a[0][1], m.a[0][2], m.a[1][0], m.a[1][1], m.a[1][2],
                      m.a[2][0], m.a[2][1], m.a[2][2], tx, ty, tz};
}

// m · v, summed as ((r1 x + r2 y) + r3 z).
KOG_Point3D times(const M3 &m, KOG_Point3D v) {
  return KOG_Point3D{m.a[0][0] * v.x + m.a[0][1] * v.y + m.a[0][2] * v.z,
                     m.a[1][0] * v.x + m.a[1][1] * v.y + m.a[1][2] * v.z,
                     m.a[2][0] * v.x + m.a[2][1] * v.y + m.a[2][2] * v.z};
}

// The transposed matrix of cofactors: A · adj A = det A · I.
M3 adjugate(const M3 &m) {
  const auto &a = m.a;
  M3 r;
  // The transposition is built into the indices and the cofactor signs into the order of each
  // subtraction: r[0][1] is the cofactor of a[1][0], so its product a[0][2] * a[2][1] comes first.
  r.a[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  r.a[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
  r.a[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
  r.a[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  r.a[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
  r.a[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
  r.a[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  r.a[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  r.a[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
  return r;
}

// The frame turns, not the point: a yaw of a quarter turn alone gives the rows (0, 1, 0), (-1, 0,
// 0), (0, 0, 1) up to rounding, which takes (1, 0, 0) to (0, -1, 0).
M3 yaw_pitch_roll(KOG_Point3D angles) {
  double sa = std::sin(angles.x), ca = std::cos(angles.x);
  double sb = std::sin(angles.y), cb = std::cos(angles.y);
  double sc = std::sin(angles.z), cc = std::cos(angles.z);
  return M3{{{cb * ca, cb * sa, -sb},
             {sc * sb * ca - cc * sa, sc * sb * sa + cc * ca, sc * cb},
             {cc * sb * ca + sc * sa, cc * sb * sa - sc * ca, cc * cb}}};
}

// When theta is 0 the matrix depends only on the sum phi + psi, so different triples can give the
// same rotation.
M3 euler(KOG_Point3D angles) {
  double sf = std::sin(angles.x), cf = std::cos(angles.x);
  double st = std::sin(angles.y), ct = std::cos(angles.y);
  double sp = std::sin(angles.z), cp = std::cos(angles.z);
  return M3{{{cp * cf - ct * sf * sp, cp * sf + ct * cf * sp, sp * st},
             {-sp * cf - ct * sf * cp, -sp * sf + ct * cf * cp, cp * st},
             {st * sf, -st * cf, ct}}};
}

KOG_Point3D minus(KOG_Point3D a, KOG_Point3D b) { return KOG_Point3D{a.x - b.x, a.y - b.y, a.z - b.z}; }
KOG_Point3D plus(KOG_Point3D a, KOG_Point3D b) { return KOG_Point3D{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The result keeps the precision of the coordinates, float for float points, which the float
// triangle functions rely on.
template <class P>
auto squared(P v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

template <class P>
P difference(P a, P b) { return P{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The offset from p0 follows the right-hand rule and is as long as twice the triangle's area. For
// (1, 1, 1), (2, 1, 1), (1, 2, 1) the tip is (1, 1, 2); with collinear points it is p0 itself.
template <class P>
P normal_tip(P p0, P p1, P p2) {
  P u = difference(p1, p0), v = difference(p2, p0);
  return P{p0.x + (u.y * v.z - u.z * v.y), p0.y + (u.z * v.x - u.x * v.z), p0.z + (u.x * v.y - u.y * v.x)};
}

inline bool finite(const KOG_Point3D &p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

extern "C" KOG_Affine3D *KOG_affine3d_set_identity(KOG_Affine3D *t) {
  *t = KOG_Affine3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  return t;
}

extern "C" KOG_Point3D KOG_affine3d_apply(KOG_Point3D p, KOG_Affine3D t) {
  KOG_Point3D r = times(linear(t), p);
  return KOG_Point3D{r.x + t.tx, r.y + t.ty, r.z + t.tz};
}

extern "C" KOG_Affine3D KOG_affine3d_concatenate(KOG_Affine3D a, KOG_Affine3D b) {
  M3 A = linear(a), B = linear(b), C;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) C.a[i][j] = A.a[i][0] * B.a[0][j] + A.a[i][1] * B.a[1][j] + A.a[i][2] * B.a[2][j];
  // The translation of b passes through the linear part of a before a's own is added. If a doubles
  // and adds 1 and b adds 3, the result doubles and adds 2 * 3 + 1 = 7.
  KOG_Point3D t = times(A, KOG_Point3D{b.tx, b.ty, b.tz});
  return make(C, t.x + a.tx, t.y + a.ty, t.z + a.tz);
}

extern "C" double KOG_affine3d_determinant(KOG_Affine3D t) {
  return t.m11 * (t.m22 * t.m33 - t.m23 * t.m32) - t.m12 * (t.m21 * t.m33 - t.m23 * t.m31) +
         t.m13 * (t.m21 * t.m32 - t.m22 * t.m31);
}

extern "C" KOG_Affine3D KOG_affine3d_invert(KOG_Affine3D t) {
  double d = KOG_affine3d_determinant(t);
  // Both comparisons are false for 0 and for NaN, so this one test catches either before the
  // division below.
  if (!(d < 0) && !(d > 0)) {
    KOG_Affine3D identity;
    return *KOG_affine3d_set_identity(&identity);
  }
  M3 inverse = adjugate(linear(t));
  double f = 1.0 / d;
  for (auto &row : inverse.a)
    for (double &v : row) v *= f;
  // Undoing A p + t gives A⁻¹ p - A⁻¹ t, hence the negated shift. A uniform scale by 2 with tx = 6
  // has determinant 8 and adjugate diagonal 4, so the inverse scales by 0.5 and has tx = -3.
  KOG_Point3D shift = times(inverse, KOG_Point3D{t.tx, t.ty, t.tz});
  return make(inverse, -shift.x, -shift.y, -shift.z);
}

extern "C" KOG_Affine3D KOG_affine3d_adjugate(KOG_Affine3D t) {
  M3 adj = adjugate(linear(t));
  KOG_Point3D shift = times(adj, KOG_Point3D{t.tx, t.ty, t.tz});
  return make(adj, -shift.x, -shift.y, -shift.z);
}

extern "C" KOG_Affine3D KOG_affine3d_add_translation(KOG_Affine3D t, KOG_Point3D v) {
  t.tx += v.x;
  t.ty += v.y;
  t.tz += v.z;
  return t;
}

extern "C" KOG_Affine3D KOG_affine3d_subtract_translation(KOG_Affine3D t, KOG_Point3D v) {
  t.tx -= v.x;
  t.ty -= v.y;
  t.tz -= v.z;
  return t;
}

extern "C" KOG_Affine3D KOG_affine3d_rotation(KOG_Point3D angles) {
  return make(yaw_pitch_roll(angles), 0, 0, 0);
}

extern "C" KOG_Affine3D KOG_affine3d_rotation_about(KOG_Point3D centre, KOG_Point3D angles) {
  M3 r = yaw_pitch_roll(angles);
  KOG_Point3D turned = times(r, centre);
  // The translation is chosen so that the centre maps to itself: r · centre + (centre - r ·
  // centre) = centre.
  return make(r, centre.x - turned.x, centre.y - turned.y, centre.z - turned.z);
}

extern "C" KOG_Point3D KOG_rotate_point3d_yaw_pitch_roll(KOG_Point3D p, KOG_Point3D centre, KOG_Point3D angles) {
  return plus(times(yaw_pitch_roll(angles), minus(p, centre)), centre);
}

extern "C" KOG_Point3D KOG_rotate_point3d_euler(KOG_Point3D p, KOG_Point3D centre, KOG_Point3D angles) {
  return plus(times(euler(angles), minus(p, centre)), centre);
}

extern "C" KOG_Point3D KOG_triangle_normal_tip(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2) {
  return normal_tip(p0, p1, p2);
}

extern "C" double KOG_triangle_corner_dot(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2) {
  // Uses |u|² + |v|² - |v - u|² = 2 u · v for the two sides at p0. For (0, 0, 0), (3, 0, 0), (3,
  // 4, 0) this is (9 + 25 - 16) / 2 = 9.
  return (squared(minus(p1, p0)) + squared(minus(p2, p0)) - squared(minus(p2, p1))) * 0.5;
}

// Both sides at p0 need a length above zero; if p1 or p2 equals p0 the quotient is 0 / 0, a NaN.
extern "C" double KOG_triangle_corner_cosine(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2) {
  double u2 = squared(minus(p1, p0)), v2 = squared(minus(p2, p0));
  return (u2 + v2 - squared(minus(p2, p1))) / (2 * std::sqrt(u2) * std::sqrt(v2));
}

extern "C" KOG_Float3 KOG_triangle_normal_tip_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2) {
  return normal_tip(p0, p1, p2);
}

extern "C" float KOG_triangle_corner_dot_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2) {
  float u2 = squared(difference(p1, p0)), v2 = squared(difference(p2, p0)), w2 = squared(difference(p2, p1));
  return (u2 + v2 - w2) * 0.5f;
}

extern "C" float KOG_triangle_corner_cosine_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2) {
  float u2 = squared(difference(p1, p0)), v2 = squared(difference(p2, p0)), w2 = squared(difference(p2, p1));
  float numerator = u2 + v2 - w2;
  // The roots and their product are taken in double, although the squared lengths were summed as
  // floats; the quotient is narrowed last.
  double denominator = (2.0 * std::sqrt(double(u2))) * std::sqrt(double(v2));
  return float(double(numerator) / denominator);
}

// Needs p0.x different from p2.x, as their difference is the divisor; p1 is ignored. With p2 =
// (10, 0, 0), p0 = (14, 8, 2) and x = 1 the answer is (2, 0.5).
extern "C" KOG_YZ KOG_edge_yz_at(double x, KOG_Point3D p0, KOG_Point3D, KOG_Point3D p2) {
  double run = p0.x - p2.x;
  return KOG_YZ{p2.y + x * (p0.y - p2.y) / run, p2.z + x * (p0.z - p2.z) / run};
}

extern "C" KOG_YZ KOG_vertex_yz(double, KOG_Point3D p0, KOG_Point3D, KOG_Point3D) {
  return KOG_YZ{p0.y, p0.z};
}

extern "C" uint8_t KOG_affine_transform_is_identity(KOG_Affine_Transform t) {
  // The comparison is exact: -0.0 passes as 0, but a rounding error in any member makes the answer
  // 0.
  return t.m0 == 1 && t.m1 == 0 && t.m2 == 0 && t.m3 == 1 && t.m4 == 0 && t.m5 == 0;
}

extern "C" void KOG_apply_affine_transform_to_point(KOG_Point *point, KOG_Affine_Transform t) {
  // Both results are computed before either is stored, because y still needs the old x.
  double x = t.m0 * point->x + t.m1 * point->y + t.m4;
  double y = t.m2 * point->x + t.m3 * point->y + t.m5;
  point->x = x;
  point->y = y;
}

// ---- The 3-D point family's geometry ------------------------------------------

void KOG_Point3D_Array_Algorithms::KOG_set_to_box3d_corners(KOG_Box3D box) {
  if (!KOG_make_room_for(8, "KOG_set_to_box3d_corners:")) return;
  const KOG_Point3D &a = box.first, &b = box.second;
  const double zs[2] = {a.z, b.z};
  // The four corners at a.z come first, then the same walk at b.z. For a = (0, 0, 0) and b = (1,
  // 2, 3) element 5 is (1, 0, 3).
  for (int k = 0; k < 2; ++k) {
    double z = zs[k];
    elements[4 * k + 0] = KOG_Point3D{a.x, a.y, z};
    elements[4 * k + 1] = KOG_Point3D{b.x, a.y, z};
    elements[4 * k + 2] = KOG_Point3D{b.x, b.y, z};
    elements[4 * k + 3] = KOG_Point3D{a.x, b.y, z};
  }
  count = 8;
}

void KOG_Point3D_Array_Algorithms::KOG_apply_affine_transform3d(KOG_Affine3D t) {
  for (uint32_t i = 0; i < count; ++i) elements[i] = KOG_affine3d_apply(elements[i], t);
}

uint32_t KOG_Point3D_Array_Algorithms::KOG_bounding_box3d(KOG_Box3D *box) {
  uint32_t first = 0;
  while (first < count && !finite(elements[first])) ++first;
  // Nothing finite, or an empty array: the box is not written. Otherwise the code is 1 when no
  // point was skipped and 3 when at least one was.
  if (first == count) return 2;
  uint32_t code = first == 0 ? 1 : 3;
  KOG_Point3D low = elements[first], high = elements[first];
  for (uint32_t i = first + 1; i < count; ++i) {
    const KOG_Point3D &p = elements[i];
    if (!finite(p)) {
      code = 3;
      continue;
    }
    low = KOG_Point3D{std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
    high = KOG_Point3D{std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
  }
  *box = KOG_Box3D{low, high};
  return code;
}

// Passes the codes through unchanged, so "nothing finite" is 2 here, unlike the 0 of
// KOG_finite_bounds in the float point family.
uint32_t KOG_Point3D_Array_Algorithms::KOG_finite_bounds3d(KOG_Box3D *box) { return KOG_bounding_box3d(box); }

void KOG_Point3D_Array_Algorithms::KOG_point3d_array_copy_from(KOG_Point3D_Array_Algorithms *other) {
  if (!other || other == this) return;
  KOG_assign_point3d_array(other);
}

void KOG_Point3D_Array_Algorithms::KOG_point3d_array_insert_at(uint32_t index, KOG_Point3D point) {
  static const char *const selector = "KOG_point3d_array_insert:at:";
  // An index equal to the count is allowed and appends.
  if (index > count) {
    KOG_report_fix_algorithm(selector, this, "Index beyond the end of the array, no change made.");
    return;
  }
  // The first test keeps count + 1 from wrapping to 0. Making room has to come before the move
  // below, which writes one element past the present end.
  if (count == UINT32_MAX || !KOG_make_room_for(count + 1, selector)) return;
  // The ranges overlap, so memmove is needed. Inserting at 1 into three elements shifts the last
  // two up by one.
  std::memmove(elements + index + 1, elements + index, sizeof(KOG_Point3D) * (count - index));
  elements[index] = point;
  ++count;
}

void KOG_Point3D_Array_Algorithms::KOG_point3d_array_fill_range_with(KOF_Index_Range range, KOG_Point3D point) {
  KOG_fill_range_with_point3d(range, point);
}

void KOG_Point3D_Array::KOG_point3d_array_insert_array_at(KOG_Point3D_Array_Algorithms *other, uint32_t index) {
  if (other) KOG_insert_point3d_array_at_index(other, index);
}
