// The projection the projecting drawing contexts share with the
// perspective mapping: plane points (x, y) lifted to (x, y, 0), moved by a
// transform and projected from an eye point, plus the text placement on a
// projected frame.
#pragma once

#include "arrays/core/kog_types.h"
#include "toolkit/model/image/kot_geometry_records.h"

class KOG_Float_Point_Array;
class KOG_Float_Bezier_Segment_Array;

// The seven values a projecting context copies from its mapping.
struct RP_Projection_Values {
  KOG_Affine3D transform;
  KOG_Affine3D inverse_transform;
  KOG_Point3D rotation_center;
  KOG_Point3D reference_point;
  KOG_Angles3D angles;
  KOG_Point3D eye_point;
  double projection_distance;
};

// The contexts' defaults: the rotation of yaw and pitch 45 degrees about
// the origin, its inverse, eye (2000, 0, 0), distance 1000.
RP_Projection_Values RP_default_projection_values();

// One plane point projected (doubles throughout).
KOG_Point RP_project_plane_point(const RP_Projection_Values &v, KOG_Point p);
// `output` becomes the projection of `source` (resized; may be `source`).
void RP_project_plane_point_array(const RP_Projection_Values &v, KOG_Float_Point_Array *source,
                                  KOG_Float_Point_Array *output);
void RP_project_plane_segment_array(const RP_Projection_Values &v, KOG_Float_Bezier_Segment_Array *source,
                                    KOG_Float_Bezier_Segment_Array *output);
// The bounds of the finite points; NO (box unchanged) when there is none.
bool RP_finite_bounds(const KOG_Float_Point *points, uint32_t count, KOT_Float_Box *box);
// The finite bounds of the rectangle's four projected corners; an empty
// box at the origin when no corner projects to finite coordinates.
KOT_Float_Box RP_projected_bounds_of_box(const RP_Projection_Values &v, KOT_Float_Box box);

// Where a text frame lands: text axes a and c and the text origin.
struct RP_Text_Placement {
  KOG_Point a;
  KOG_Point c;
  KOG_Point origin;
};
// Corners lower-left, lower-right, upper-right, upper-left (at least three;
// four for text mode 2). Text mode 2 turns a frame whose projected corners
// run clockwise so the text starts at the projected lower-right corner.
RP_Text_Placement RP_place_text(const RP_Projection_Values &v, const KOG_Float_Point *corners, uint32_t count,
                                KOG_Rect frame, KOG_Point position, uint32_t text_mode);

// The text transform that draws, in projected coordinates, what the plane
// text transform `m` with the text origin `origin` draws on the plane:
// the projection taken linear across the text's bounds. NO (nothing set)
// when the text does not project to finite coordinates.
bool RP_project_text_transform(const RP_Projection_Values &v, const KOT_Affine &m, KOG_Point origin, KOG_Rect bounds,
                               KOT_Affine *out);
