// 3-D affine transforms, rotations, triangle functions and edge evaluators,
// and two functions on the plane affine transform. Angles are in radians.
#pragma once

#include "arrays/core/kog_types.h"

// Two doubles answered by the edge evaluators.
struct KOG_YZ {
  double y;
  double z;
};

extern "C" {
KOG_Affine3D *KOG_affine3d_set_identity(KOG_Affine3D *transform);
KOG_Point3D KOG_affine3d_apply(KOG_Point3D p, KOG_Affine3D t);
// c(p) = a(b(p)): b is applied first.
KOG_Affine3D KOG_affine3d_concatenate(KOG_Affine3D a, KOG_Affine3D b);
double KOG_affine3d_determinant(KOG_Affine3D t);
// The inverse; the identity when the determinant is 0 or NaN.
KOG_Affine3D KOG_affine3d_invert(KOG_Affine3D t);
// The inverse scaled by the determinant (defined for every determinant).
KOG_Affine3D KOG_affine3d_adjugate(KOG_Affine3D t);
KOG_Affine3D KOG_affine3d_add_translation(KOG_Affine3D t, KOG_Point3D v);
KOG_Affine3D KOG_affine3d_subtract_translation(KOG_Affine3D t, KOG_Point3D v);
// The frame rotation of yaw (about z), pitch (new y), roll (new x); the
// angle triple carries yaw, pitch, roll as x, y, z.
KOG_Affine3D KOG_affine3d_rotation(KOG_Point3D angles);
KOG_Affine3D KOG_affine3d_rotation_about(KOG_Point3D centre, KOG_Point3D angles);
KOG_Point3D KOG_rotate_point3d_yaw_pitch_roll(KOG_Point3D p, KOG_Point3D centre, KOG_Point3D angles);
// The z-x-z frame rotation of phi, theta, psi (x, y, z of the triple).
KOG_Point3D KOG_rotate_point3d_euler(KOG_Point3D p, KOG_Point3D centre, KOG_Point3D angles);

// p0 + (p1 - p0) x (p2 - p0).
KOG_Point3D KOG_triangle_normal_tip(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2);
double KOG_triangle_corner_dot(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2);
double KOG_triangle_corner_cosine(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2);
// The same two under the names the perspective kinds use.
inline KOG_Point3D KOG_point3d_normal_tip(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2) {
  return KOG_triangle_normal_tip(p0, p1, p2);
}
inline double KOG_point3d_cosine_at(KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2) {
  return KOG_triangle_corner_cosine(p0, p1, p2);
}
KOG_Float3 KOG_triangle_normal_tip_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2);
float KOG_triangle_corner_dot_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2);
float KOG_triangle_corner_cosine_float(KOG_Float3 p0, KOG_Float3 p1, KOG_Float3 p2);

// (y, z) on the line from p2 towards p0 at the offset x from p2.x.
KOG_YZ KOG_edge_yz_at(double x, KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2);
// (p0.y, p0.z), whatever the other arguments.
KOG_YZ KOG_vertex_yz(double x, KOG_Point3D p0, KOG_Point3D p1, KOG_Point3D p2);

uint8_t KOG_affine_transform_is_identity(KOG_Affine_Transform t);
void KOG_apply_affine_transform_to_point(KOG_Point *point, KOG_Affine_Transform t);
// The same: the point becomes (a x + b y + tx, c x + d y + ty).
inline void KOG_apply_affine_to_point(KOG_Point *point, KOG_Affine_Transform t) {
  KOG_apply_affine_transform_to_point(point, t);
}
}
