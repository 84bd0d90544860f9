// Bounds the cairo drawing context keeps at its device, so that drawing
// from any input stays within what cairo handles: every point reaching the
// device is held within the device coordinate limit (a setting, in device
// units), and a dashed stroke that would lay more dashes than the dash
// limit is drawn without its dash. Each paint that met a bound makes one
// report on the console. On a pixel surface, the pieces of a curve that lie
// wholly outside the surface (widened by the stroke's reach) go to cairo as
// their chords, so a curve reaching far beyond the surface costs what its
// visible part costs; what the surface shows is the same.
#pragma once

#include <cstdint>

#include "foundation/core/zq_root.h"

typedef struct _cairo cairo_t;

// Default 1,000,000 device units; answers the previous limit. Values that
// are not positive and finite leave it unchanged.
double HK_set_device_coordinate_limit(double limit);
double HK_get_device_coordinate_limit();
// Default 10,000,000 dashes per stroke; answers the previous limit.
double HK_set_device_dash_limit(double limit);

// Path building through the bound (user coordinates of the device).
// A new path: whatever the path before held at the bound is forgotten
// (a paint refused before its check leaves no report for the next one).
void HK_device_new_path(cairo_t *device);
void HK_device_move_to(cairo_t *device, double x, double y);
void HK_device_line_to(cairo_t *device, double x, double y);
void HK_device_curve_to(cairo_t *device, double x1, double y1, double x2, double y2, double x3, double y3);
// Whether every user point of the box [x0, x1] x [y0, y1] (finite) reaches
// the device well within the bound, so that the points of a list lying in
// it may go to cairo as they are: HK_device_move_to and HK_device_line_to
// would send each of them unchanged. Decided from the box's corners once
// for the whole list; false (each point then goes through the bound) for a
// box near the bound or a transform whose terms are too large for the
// corners to speak for every point inside.
bool HK_device_box_within_bound(cairo_t *device, double x0, double y0, double x1, double y1);
// An arc whose centre and radius are held within the bound first.
void HK_device_arc(cairo_t *device, double x, double y, double radius, double a1, double a2, bool negative);
void HK_device_rectangle(cairo_t *device, double x, double y, double width, double height);

// Before a paint: reports once (for `context` and `operation`) when a
// point of the path was held at the bound; for a stroke whose dash would
// lay too many dashes, drops the path (reported) and answers false: the
// stroke is not drawn.
bool HK_device_check_before_paint(cairo_t *device, ZQ_Root *context, const char *operation, bool stroke);
// The check above, then the stroke; a pen wide enough to cover everything
// within the bound is drawn no wider than that.
void HK_device_stroke(cairo_t *device, ZQ_Root *context, const char *operation);
