/*
 * Draws small pictures of the graphic kinds with cairo and writes them as PNG files into the
 * bundles' resource folders, one set in a light look and one in a dark look.
 * HK_write_selection_images walks the known kinds and passes each descriptor on to
 * HK_write_selection_images_of, which collects the picture names the descriptor gives for its
 * variants. HK_draw_selection_image then turns a name into a drawing recipe and a variant number,
 * runs the recipe and encodes the surface. The recipes share one cairo context through
 * Selection_Pen, so the current path, dash and colour carry over from one call to the next. The
 * second half of the kind walk depends on a changed run mode, which is put back afterwards.
 */
#include "engine/panels/hk_selection_images.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include "engine/documents/hk_graphic_selector_base.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/core/zq_ref.h"
#include "platform/graphics/zqp_graphics.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// The pictures' colours: the lines, a fill for closed shapes and an accent
// for data, each in the light and the dark look.
struct Selection_Look {
  // Each colour is red, green and blue from 0 to 1. The mark colour is a second accent, used where
  // a picture needs to set something apart from the accent: the straight line in
  // draw_multiple_graph and the disc in draw_image.
  double line[3], fill[3], accent[3], mark[3];
};
// The four triples are matched to the members by position: line, fill, accent, mark. Reordering
// the members without reordering both tables would still compile and give wrong colours.
constexpr Selection_Look k_selection_light = {
    {0.16, 0.17, 0.20}, {0.72, 0.82, 0.96}, {0.11, 0.36, 0.85}, {0.85, 0.33, 0.10}};
constexpr Selection_Look k_selection_dark = {
    {0.90, 0.91, 0.93}, {0.25, 0.36, 0.55}, {0.45, 0.68, 1.00}, {1.00, 0.60, 0.35}};

// Borrows the context and the look and releases neither, so both must outlive the pen. Stroking
// and filling act on the whole pending path and then empty it; a helper called while a path is
// still open would paint that path too.
struct Selection_Pen {
  cairo_t *cr;
  const Selection_Look &look;
  // Taking a reference to an array of exactly three doubles makes the compiler reject a bare
  // pointer or an array of another length.
  void colour(const double (&rgb)[3]) const { cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]); }
  void stroke(double width = 2.0) const {
    colour(look.line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  void stroke_accent(double width = 2.0) const {
    colour(look.accent);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  }
  // The fill keeps the path so that the stroke can use it again. Filling comes first because half
  // of the line's width lies inside the shape and would be covered by a later fill.
  void fill_and_stroke(double width = 2.0) const {
    colour(look.fill);
    cairo_fill_preserve(cr);
    stroke(width);
  }
  void line(double x0, double y0, double x1, double y1, double width = 2.0) const {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(width);
  }
  // The new sub-path keeps cairo_arc from drawing a line from the current point to the start of
  // the circle. The radius is in picture units, and accent = false takes the line colour.
  void dot(double x, double y, double r, bool accent = true) const {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    colour(accent ? look.accent : look.line);
    cairo_fill(cr);
  }
  // Adds the outline only; the caller strokes or fills it. The unit circle is scaled inside save
  // and restore, which leaves the added path in place but brings back the old matrix, so a later
  // stroke has an even width. Both radii must be non-zero, as cairo puts a context with a singular
  // matrix into an error state.
  void ellipse(double cx, double cy, double rx, double ry) const {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }
  // Axes of a graph: the frame's left and bottom sides.
  void axes(double left = 6, double top = 4, double right = 28, double bottom = 26) const {
    // One open path for both sides, so that the corner gets the line join instead of two separate
    // line ends.
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left, bottom);
    cairo_line_to(cr, right, bottom);
    stroke(1.5);
  }
  // Adds a sine curve to the path without stroking it, so the caller picks the colour. The 24
  // steps of pi / 8 make 3 pi, one and a half periods, whatever the width. The height is
  // subtracted because y grows downwards: with phase 0 the curve rises first.
  void wave(double left, double right, double middle, double height, double phase = 0) const {
    for (int i = 0; i <= 24; ++i) {
      const double x = left + (right - left) * i / 24.0;
      const double y = middle - height * std::sin(phase + i * M_PI / 8.0);
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
  }
};

using Selection_Recipe = void (*)(const Selection_Pen &);

// Like the other recipes, this one works in a square of 32 by 32 units with y downwards and leaves
// no pending path behind. The variant dots are filled after the recipe, and a leftover path would
// be filled with them.
void draw_selection_arrow(const Selection_Pen &p) {
  cairo_move_to(p.cr, 9, 4);
  cairo_line_to(p.cr, 9, 25);
  cairo_line_to(p.cr, 14, 20);
  cairo_line_to(p.cr, 18, 28);
  cairo_line_to(p.cr, 21, 26.5);
  cairo_line_to(p.cr, 17, 19);
  cairo_line_to(p.cr, 24, 19);
  cairo_close_path(p.cr);
  p.colour(p.look.line);
  cairo_fill(p.cr);
}
void draw_magnifier(const Selection_Pen &p) {
  p.ellipse(13, 13, 8, 8);
  p.fill_and_stroke(2.5);
  p.line(19, 19, 28, 28, 4);
}
void draw_layer(const Selection_Pen &p) {
  // Counts down so that the lowest sheet is painted first and each higher one overlaps it: y is
  // 20, then 14, then 8.
  for (int i = 2; i >= 0; --i) {
    const double y = 8 + i * 6;
    cairo_move_to(p.cr, 16, y - 5);
    cairo_line_to(p.cr, 29, y + 1);
    cairo_line_to(p.cr, 16, y + 7);
    cairo_line_to(p.cr, 3, y + 1);
    cairo_close_path(p.cr);
    p.fill_and_stroke(1.5);
  }
}
void draw_rectangle(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 4, 8, 24, 16);
  p.fill_and_stroke();
}
void draw_line(const Selection_Pen &p) {
  p.line(5, 27, 27, 5, 2.5);
  p.dot(5, 27, 2.5, false);
  p.dot(27, 5, 2.5, false);
}
void draw_circle(const Selection_Pen &p) {
  p.ellipse(16, 16, 12, 9);
  p.fill_and_stroke();
}
void draw_curve(const Selection_Pen &p) {
  cairo_move_to(p.cr, 3, 22);
  cairo_curve_to(p.cr, 8, 4, 12, 28, 17, 14);
  cairo_curve_to(p.cr, 20, 6, 26, 8, 29, 18);
  p.stroke(2.5);
}
void draw_polygon(const Selection_Pen &p) {
  for (int i = 0; i < 5; ++i) {
    // The first corner is at -pi / 2, straight up, at (16, 5). The centre is at y = 17 rather than
    // 16 because a pentagon reaches less far down than up: its lower corners end near y = 26.7.
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    const double x = 16 + 12 * std::cos(a), y = 17 + 12 * std::sin(a);
    if (i == 0) cairo_move_to(p.cr, x, y);
    else cairo_line_to(p.cr, x, y);
  }
  cairo_close_path(p.cr);
  p.fill_and_stroke();
}
void draw_cubic_bezier(const Selection_Pen &p) {
  cairo_move_to(p.cr, 4, 26);
  cairo_curve_to(p.cr, 8, 4, 24, 28, 28, 6);
  p.stroke(2.5);
  // The handles repeat the control points of the curve above, (8, 4) and (24, 28). Changing the
  // curve means changing these two lines and the two dots with it.
  p.line(4, 26, 8, 4, 1);
  p.line(28, 6, 24, 28, 1);
  p.dot(8, 4, 2);
  p.dot(24, 28, 2);
}
void draw_path(const Selection_Pen &p) {
  cairo_move_to(p.cr, 4, 26);
  cairo_line_to(p.cr, 10, 12);
  cairo_line_to(p.cr, 18, 20);
  // No new sub-path here on purpose of the shape: cairo_arc joins the current point (18, 20) to
  // the start of the arc, near (19.5, 18.5), so the straight and the round part form one line.
  cairo_arc(p.cr, 23, 15, 5, M_PI * 0.75, M_PI * 2.2);
  p.stroke(2.5);
  p.dot(4, 26, 2, false);
  p.dot(10, 12, 2, false);
  p.dot(18, 20, 2, false);
}
void draw_function(const Selection_Pen &p) {
  p.axes();
  p.wave(7, 28, 15, 8);
  p.stroke_accent(2);
}
void draw_trajectory(const Selection_Pen &p) {
  cairo_move_to(p.cr, 4, 24);
  cairo_curve_to(p.cr, 10, 2, 18, 30, 28, 8);
  p.stroke_accent(2);
  // The nodes are fixed numbers, not computed from the curve. The middle two lie close to it at
  // about one and two thirds of its parameter and have to be moved by hand when the control points
  // change.
  const double nodes[][2] = {{4, 24}, {11.5, 15}, {20, 17}, {28, 8}};
  for (const auto &at : nodes) p.dot(at[0], at[1], 2.2, false);
}
void draw_scatter(const Selection_Pen &p) {
  p.axes();
  const double points[][2] = {{10, 22}, {13, 17}, {16, 19}, {18, 12}, {21, 14}, {24, 8}, {26, 11}};
  for (const auto &at : points) p.dot(at[0], at[1], 1.8);
}
void draw_label(const Selection_Pen &p) {
  // A capital A with its bar, then a text line under it.
  cairo_move_to(p.cr, 6, 24);
  cairo_line_to(p.cr, 13, 5);
  cairo_line_to(p.cr, 20, 24);
  p.stroke(3);
  p.line(9, 17, 17, 17, 2.5);
  p.line(22, 24, 28, 24, 2);
  p.line(22, 19, 28, 19, 2);
}
void draw_single_graph(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 5, 4, 23, 22);
  p.stroke(1);
  p.axes(5, 4, 28, 26);
  cairo_move_to(p.cr, 6, 24);
  cairo_curve_to(p.cr, 12, 24, 16, 6, 27, 7);
  p.stroke_accent(2);
}
void draw_multiple_graph(const Selection_Pen &p) {
  p.axes(5, 4, 27, 26);
  p.line(27, 4, 27, 26, 1.5);
  p.wave(6, 26, 12, 5);
  p.stroke_accent(1.8);
  cairo_move_to(p.cr, 6, 24);
  cairo_line_to(p.cr, 26, 15);
  // Stroked by hand because the pen has no helper for the mark colour; stroke() would set the line
  // colour again.
  p.colour(p.look.mark);
  cairo_set_line_width(p.cr, 1.8);
  cairo_stroke(p.cr);
}
void draw_image(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 3, 5, 26, 22);
  p.stroke(1.5);
  cairo_move_to(p.cr, 4, 26);
  cairo_line_to(p.cr, 12, 14);
  cairo_line_to(p.cr, 18, 21);
  cairo_line_to(p.cr, 22, 17);
  cairo_line_to(p.cr, 28, 26);
  cairo_close_path(p.cr);
  p.colour(p.look.accent);
  cairo_fill(p.cr);
  p.ellipse(22, 10, 3, 3);
  p.colour(p.look.mark);
  cairo_fill(p.cr);
}
void draw_point_map(const Selection_Pen &p) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      cairo_rectangle(p.cr, 4 + column * 6.2, 4 + row * 6.2, 5.4, 5.4);
      // Blends from the fill colour to the accent along the diagonal: 0 in the upper left cell, (3
      // + 3) / 6 = 1 in the lower right. A step of 6.2 with cells of 5.4 leaves a gap of 0.8 and
      // ends at 28.
      const double t = (row + column) / 6.0;
      cairo_set_source_rgb(p.cr, p.look.fill[0] * (1 - t) + p.look.accent[0] * t,
                           p.look.fill[1] * (1 - t) + p.look.accent[1] * t,
                           p.look.fill[2] * (1 - t) + p.look.accent[2] * t);
      cairo_fill(p.cr);
    }
}
void draw_table(const Selection_Pen &p) {
  // The header band is filled before the frame and the rules are stroked, so that they stay
  // visible on top of it. The band is 7 units high, a third of the table, and ends at the first
  // rule at y = 13.
  cairo_rectangle(p.cr, 3, 6, 26, 7);
  p.colour(p.look.fill);
  cairo_fill(p.cr);
  cairo_rectangle(p.cr, 3, 6, 26, 21);
  p.stroke(1.5);
  for (double y : {13.0, 20.0}) p.line(3, y, 29, y, 1);
  for (double x : {11.7, 20.3}) p.line(x, 6, x, 27, 1);
}
void draw_adapter(const Selection_Pen &p) {
  const double x = 3, y = 9, w = 26, h = 14, r = 4;
  // Only the four corners are given; cairo_arc adds the straight sides between them, and closing
  // the path adds the last one. The arcs must stay in this clockwise order for the sides to meet.
  cairo_new_sub_path(p.cr);
  cairo_arc(p.cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(p.cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(p.cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(p.cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(p.cr);
  p.fill_and_stroke(1.5);
  p.line(9, 16, 23, 16, 2);
}
void draw_dynamic(const Selection_Pen &p) {
  const double dash[] = {3, 2};
  cairo_set_dash(p.cr, dash, 2, 0);
  cairo_rectangle(p.cr, 4, 4, 24, 24);
  p.stroke(1.5);
  // The dash belongs to the context and outlasts the stroke. Without this reset the plus sign and
  // the variant dots' successors on this context would be drawn under a dashed pen.
  cairo_set_dash(p.cr, nullptr, 0, 0);
  p.line(16, 9, 16, 23, 3);
  p.line(9, 16, 23, 16, 3);
}
void draw_graphic(const Selection_Pen &p) {
  cairo_move_to(p.cr, 4, 27);
  cairo_line_to(p.cr, 13, 9);
  cairo_line_to(p.cr, 22, 27);
  cairo_close_path(p.cr);
  p.fill_and_stroke(1.5);
  p.ellipse(22, 11, 6, 6);
  p.colour(p.look.accent);
  cairo_fill(p.cr);
}
void draw_affine(const Selection_Pen &p) {
  cairo_move_to(p.cr, 16, 3);
  cairo_line_to(p.cr, 29, 16);
  cairo_line_to(p.cr, 16, 29);
  cairo_line_to(p.cr, 3, 16);
  cairo_close_path(p.cr);
  p.fill_and_stroke();
}
void draw_group(const Selection_Pen &p) {
  const double dash[] = {2, 2};
  cairo_set_dash(p.cr, dash, 2, 0);
  cairo_rectangle(p.cr, 2.5, 2.5, 27, 27);
  p.stroke(1);
  // Back to solid lines before the two members of the group are outlined; only the frame is
  // dashed.
  cairo_set_dash(p.cr, nullptr, 0, 0);
  cairo_rectangle(p.cr, 6, 6, 11, 9);
  p.fill_and_stroke(1.5);
  p.ellipse(20, 20, 6, 6);
  p.fill_and_stroke(1.5);
}
void draw_axis(const Selection_Pen &p) {
  p.line(3, 18, 29, 18, 2);
  for (int i = 0; i < 6; ++i) p.line(4 + i * 5, 18, 4 + i * 5, 12, 1.5);
}
void draw_log_axis(const Selection_Pen &p) {
  p.line(3, 18, 29, 18, 2);
  // A decade is 12.5 units wide: 1 falls on x = 4, 10 on 16.5 and 100 on 29. Full decades get the
  // longer tick, up to y = 10, the values between them stop at 14.
  for (double v : {1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 30.0, 50.0, 100.0})
    p.line(4 + 12.5 * std::log10(v), 18, 4 + 12.5 * std::log10(v), v == 1 || v == 10 || v == 100 ? 10 : 14, 1.2);
}
void draw_date_axis(const Selection_Pen &p) {
  // draw_axis has stroked everything it added, so the calendar sheet starts with an empty path.
  // The sheet begins at y = 21, below the axis line at 18.
  draw_axis(p);
  cairo_rectangle(p.cr, 9, 21, 14, 9);
  p.stroke(1.2);
  p.line(9, 24, 23, 24, 1.2);
}
void draw_theta_axis(const Selection_Pen &p) {
  cairo_arc(p.cr, 16, 28, 22, M_PI * 1.15, M_PI * 1.85);
  p.stroke(2);
  // Seven ticks from 1.18 pi to about 1.82 pi, just inside the ends of the arc. With y downwards
  // 1.5 pi points up, so the arc bulges upwards and the ticks run inwards from radius 22 to 17.
  for (int i = 0; i <= 6; ++i) {
    const double a = M_PI * (1.18 + i * 0.107);
    p.line(16 + 22 * std::cos(a), 28 + 22 * std::sin(a), 16 + 17 * std::cos(a), 28 + 17 * std::sin(a), 1.5);
  }
}
void draw_grid(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 4, 4, 24, 24);
  p.stroke(1.5);
  for (double v : {10.0, 16.0, 22.0}) {
    p.line(v, 4, v, 28, 1);
    p.line(4, v, 28, v, 1);
  }
}
void draw_log_grid(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 4, 4, 24, 24);
  p.stroke(1.5);
  for (double v : {2.0, 3.0, 5.0, 7.0}) {
    // One decade fills the frame's 24 units: 2 falls on about 11.2 and 7 on about 24.3. The
    // horizontal lines use 32 - at, which mirrors the positions so that values grow upwards, as on
    // a graph.
    const double at = 4 + 24 * std::log10(v);
    p.line(at, 4, at, 28, 1);
    p.line(4, 32 - at, 28, 32 - at, 1);
  }
}
void draw_date_grid(const Selection_Pen &p) {
  draw_grid(p);
  // Painted after the grid, so this block covers the middle lines where they cross it.
  cairo_rectangle(p.cr, 10, 10, 12, 12);
  p.colour(p.look.fill);
  cairo_fill(p.cr);
}
void draw_theta_grid(const Selection_Pen &p) {
  for (double r : {5.0, 9.0, 13.0}) {
    p.ellipse(16, 16, r, r);
    p.stroke(1);
  }
  // Four lines are enough for eight directions, as each is a full diameter; they are 45 degrees
  // apart.
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 4;
    p.line(16 - 13 * std::cos(a), 16 - 13 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 1);
  }
}
void draw_graph(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 4, 4, 24, 24);
  p.colour(p.look.fill);
  cairo_fill(p.cr);
  p.axes(4, 4, 28, 28);
}
// The pictures of the kinds of libraries above the engine: a box seen in
// perspective with a curve on its floor.
void draw_depth(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 4, 10, 17, 17);
  p.stroke(1.5);
  cairo_move_to(p.cr, 4, 10);
  cairo_line_to(p.cr, 11, 4);
  cairo_line_to(p.cr, 28, 4);
  cairo_line_to(p.cr, 28, 21);
  cairo_line_to(p.cr, 21, 27);
  cairo_move_to(p.cr, 21, 10);
  cairo_line_to(p.cr, 28, 4);
  p.stroke(1.5);
  cairo_move_to(p.cr, 5, 24);
  cairo_curve_to(p.cr, 10, 10, 16, 22, 26, 8);
  p.stroke_accent(2);
}
// The perspective kinds: a box in oblique projection (x to the right, y
// into the depth, z up) and what each kind puts in it.
struct Depth_Box {
  // With the default numbers the box point (0, 0, 0) lands on (5, 27) and (1, 1, 1) on (5 + 16 +
  // 7, 27 - 15 - 6) = (28, 6), so contents with coordinates in 0 ... 1 stay within the picture.
  double left = 5, bottom = 27, width = 16, height = 15, depth_x = 7, depth_y = 6;
  // The picture point of a box point with coordinates in 0 ... 1.
  void at(double x, double y, double z, double *px, double *py) const {
    *px = left + x * width + y * depth_x;
    *py = bottom - z * height - y * depth_y;
  }
};
void depth_move(const Selection_Pen &p, const Depth_Box &b, double x, double y, double z) {
  double px, py;
  b.at(x, y, z, &px, &py);
  cairo_move_to(p.cr, px, py);
}
void depth_line_to(const Selection_Pen &p, const Depth_Box &b, double x, double y, double z) {
  double px, py;
  b.at(x, y, z, &px, &py);
  cairo_line_to(p.cr, px, py);
}
// The three back planes of the box (floor, back wall, side wall) with the
// three axes along their common edges.
void depth_axes_box(const Selection_Pen &p, const Depth_Box &b) {
  // The floor is filled first, then the thin edges are stroked and last the thicker axes from the
  // corner (0, 0, 0). Everything is painted and the path is empty on return, so a recipe calls
  // this before it adds its own contents, which then lie in front.
  depth_move(p, b, 0, 0, 0);
  depth_line_to(p, b, 1, 0, 0);
  depth_line_to(p, b, 1, 1, 0);
  depth_line_to(p, b, 0, 1, 0);
  cairo_close_path(p.cr);
  p.colour(p.look.fill);
  cairo_fill(p.cr);
  depth_move(p, b, 1, 0, 0);
  depth_line_to(p, b, 1, 1, 0);
  depth_line_to(p, b, 0, 1, 0);
  depth_line_to(p, b, 0, 1, 1);
  depth_line_to(p, b, 1, 1, 1);
  depth_line_to(p, b, 1, 1, 0);
  depth_move(p, b, 0, 1, 1);
  depth_line_to(p, b, 0, 0, 1);
  p.stroke(1);
  depth_move(p, b, 0, 0, 1);
  depth_line_to(p, b, 0, 0, 0);
  depth_line_to(p, b, 1, 0, 0);
  depth_move(p, b, 0, 0, 0);
  depth_line_to(p, b, 0, 1, 0);
  p.stroke(1.6);
}
void draw_depth_graph(const Selection_Pen &p) {
  const Depth_Box b;
  depth_axes_box(p, b);
  // A grid line on each back plane.
  depth_move(p, b, 0.5, 0, 0);
  depth_line_to(p, b, 0.5, 1, 0);
  depth_line_to(p, b, 0.5, 1, 1);
  depth_move(p, b, 0, 1, 0.5);
  depth_line_to(p, b, 1, 1, 0.5);
  p.colour(p.look.accent);
  cairo_set_line_width(p.cr, 0.8);
  cairo_stroke(p.cr);
}
// A surface over the floor: a cosine sheet drawn as its grid lines.
void draw_depth_point_map(const Selection_Pen &p) {
  const Depth_Box b;
  depth_axes_box(p, b);
  // The product of cosines lies in -1 ... 1, so the height stays between 0.05 and 0.65 and the
  // sheet never leaves the box.
  auto height = [](double x, double y) { return 0.35 + 0.3 * std::cos(x * M_PI * 1.6) * std::cos(y * M_PI * 0.8); };
  // Five lines along x, each of nine points to look curved; the second pair of loops does the same
  // along y. All ten lines collect in one path and share a single stroke.
  for (int row = 0; row <= 4; ++row)
    for (int i = 0; i <= 8; ++i) {
      const double x = i / 8.0, y = row / 4.0;
      if (i == 0) depth_move(p, b, x, y, height(x, y));
      else depth_line_to(p, b, x, y, height(x, y));
    }
  for (int column = 0; column <= 4; ++column)
    for (int i = 0; i <= 8; ++i) {
      const double x = column / 4.0, y = i / 8.0;
      if (i == 0) depth_move(p, b, x, y, height(x, y));
      else depth_line_to(p, b, x, y, height(x, y));
    }
  p.stroke_accent(1.1);
}
// Points at several depths, the nearer ones larger.
void draw_depth_scatter(const Selection_Pen &p) {
  const Depth_Box b;
  depth_axes_box(p, b);
  const double points[][3] = {{0.2, 0.8, 0.7}, {0.7, 0.9, 0.9}, {0.5, 0.6, 0.45}, {0.85, 0.5, 0.6},
                              {0.3, 0.3, 0.25}, {0.65, 0.2, 0.75}, {0.9, 0.1, 0.3}};
  for (const auto &point : points) {
    double x, y;
    b.at(point[0], point[1], point[2], &x, &y);
    // The radius falls with the depth y: 2.21 for the point at y = 0.1 and 1.49 for the one at y =
    // 0.9.
    p.dot(x, y, 1.4 + (1 - point[1]) * 0.9);
  }
}
// A solid block inside the box: its three visible faces shaded.
void draw_depth_volume(const Selection_Pen &p) {
  const Depth_Box b;
  depth_axes_box(p, b);
  const double x0 = 0.2, x1 = 0.8, y0 = 0.2, y1 = 0.8, z0 = 0.1, z1 = 0.75;
  const double shade[3] = {1.0, 0.8, 0.62};
  // The faces are the front, the top and the right side, in the order of the shades. These are the
  // visible ones because Depth_Box moves deeper points to the right and up; another projection
  // would need another choice.
  const double faces[3][4][3] = {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
                                 {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
                                 {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}};
  for (int f = 0; f < 3; ++f) {
    for (int k = 0; k < 4; ++k) {
      if (k == 0) depth_move(p, b, faces[f][k][0], faces[f][k][1], faces[f][k][2]);
      else depth_line_to(p, b, faces[f][k][0], faces[f][k][1], faces[f][k][2]);
    }
    cairo_close_path(p.cr);
    cairo_set_source_rgb(p.cr, p.look.accent[0] * shade[f], p.look.accent[1] * shade[f], p.look.accent[2] * shade[f]);
    cairo_fill_preserve(p.cr);
    p.stroke(0.8);
  }
}
// Polygons in the box: two facets, one behind the other.
void draw_depth_polygons(const Selection_Pen &p) {
  const Depth_Box b;
  depth_axes_box(p, b);
  // There is no depth sorting: the farther facet must come first so that the nearer one, with y
  // from 0.1 to 0.3, is painted over it.
  const double facets[2][3][3] = {{{0.1, 0.8, 0.2}, {0.7, 0.9, 0.9}, {0.9, 0.6, 0.3}},
                                  {{0.1, 0.2, 0.6}, {0.5, 0.1, 0.1}, {0.8, 0.3, 0.7}}};
  for (const auto &facet : facets) {
    for (int k = 0; k < 3; ++k) {
      if (k == 0) depth_move(p, b, facet[k][0], facet[k][1], facet[k][2]);
      else depth_line_to(p, b, facet[k][0], facet[k][1], facet[k][2]);
    }
    cairo_close_path(p.cr);
    p.colour(p.look.accent);
    cairo_fill_preserve(p.cr);
    p.stroke(0.8);
  }
}
void draw_unknown(const Selection_Pen &p) {
  cairo_rectangle(p.cr, 5, 5, 22, 22);
  p.fill_and_stroke(1.5);
  p.dot(16, 16, 3);
}

// The name is compared in full. The recipe must not be null, because selection_recipe_named uses
// null for a name that is not found.
struct Selection_Entry {
  const char *name;
  Selection_Recipe recipe;
};
// Searched from the top, so the first of two equal names would win; the order has no other
// meaning. Several names may share a recipe, as the axis and the linear axis do.
constexpr Selection_Entry k_selection_recipes[] = {
    {"HKF_Selection", draw_selection_arrow},
    {"HKF_Magnify", draw_magnifier},
    {"HKB_Layer", draw_layer},
    {"HKB_Rectangle", draw_rectangle},
    {"HKB_Line", draw_line},
    {"HKB_Circle", draw_circle},
    {"HKB_Curve", draw_curve},
    {"HKB_Polygon", draw_polygon},
    {"HKB_Cubic_Bezier", draw_cubic_bezier},
    {"HKB_Path", draw_path},
    {"HKB_Label", draw_label},
    {"HKB_Image", draw_image},
    {"HKB_Adapter", draw_adapter},
    {"HKB_Dynamic", draw_dynamic},
    {"HKB_Graphic", draw_graphic},
    {"HKB_Affine", draw_affine},
    {"HKB_Group", draw_group},
    {"HKB_Table", draw_table},
    {"HKD_Function", draw_function},
    {"HKD_Trajectory", draw_trajectory},
    {"HKD_Scatter", draw_scatter},
    {"HKD_Point_Map", draw_point_map},
    {"HKD_Table", draw_table},
    {"HKA_Single_Coordinate_Graph", draw_single_graph},
    {"HKA_Multiple_Coordinate_Graph", draw_multiple_graph},
    {"HKA_Graph", draw_graph},
    {"HKA_Axis", draw_axis},
    {"HKA_Linear_Axis", draw_axis},
    {"HKA_Log_Axis", draw_log_axis},
    {"HKA_Date_Axis", draw_date_axis},
    {"HKA_Theta_Axis", draw_theta_axis},
    {"HKA_Grid", draw_grid},
    {"HKA_Linear_Grid", draw_grid},
    {"HKA_Log_Grid", draw_log_grid},
    {"HKA_Date_Grid", draw_date_grid},
    {"HKA_Theta_Grid", draw_theta_grid},
    {"RPA_Single_Coordinate_Graph", draw_depth_graph},
    {"RPD_Point_Map", draw_depth_point_map},
    {"RPD_Scatter", draw_depth_scatter},
    {"RPD_Volume", draw_depth_volume},
    {"RPB_Polygons", draw_depth_polygons},
};

// The position of a character is its variant number: 'A' is 10 and 'Z' is 35. '0' gives 0, so a
// name ending in "_0" gets the same picture as the bare name. Lower-case letters are not variants.
constexpr char k_selection_variant_digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Selection_Recipe selection_recipe_named(const std::string &name) {
  for (const Selection_Entry &entry : k_selection_recipes)
    if (name == entry.name) return entry.recipe;
  return nullptr;
}

// The recipe of a name and its variant (0 for the name itself; "_1" ...
// "_Z" after a known name give 1 ... 35).
Selection_Recipe selection_recipe_of(const std::string &name, uint32_t *variant) {
  *variant = 0;
  // The full name goes first, so a table name that itself ends in an underscore and a character is
  // not taken apart.
  if (Selection_Recipe recipe = selection_recipe_named(name)) return recipe;
  if (name.size() > 2 && name[name.size() - 2] == '_') {
    // "HKB_Line_3" gives variant 3 and the base "HKB_Line". strchr also finds the terminating zero
    // when asked for a zero character, hence the test of *at below.
    const char *at = std::strchr(k_selection_variant_digits, name.back());
    Selection_Recipe recipe = selection_recipe_named(name.substr(0, name.size() - 2));
    if (at && *at && recipe) {
      *variant = uint32_t(at - k_selection_variant_digits);
      return recipe;
    }
  }
  // Reached with variant 0, so a name with an unknown base gets no dots even if it ends like a
  // variant. The rfind from position 0 is a test for the prefix "RP".
  return name.rfind("RP", 0) == 0 ? draw_depth : draw_unknown;
}

// The name of a selection image path ("/sio/HKB_Circle.png" gives
// "HKB_Circle"); empty for any other text.
std::string selection_name_of_path(KOF_String *path) {
  // A null path counts as empty text. The 9 characters are five in front and four for ".png":
  // "/sio/HKB_Circle.png" has 19, which leaves 10 from position 5. Testing the length first also
  // keeps size() - 4 from wrapping around. The five leading characters are cut off without being
  // compared.
  const std::string text = path ? KOF_text(path) : std::string();
  if (text.size() <= 9 || text.rfind(".png") != text.size() - 4) return "";
  return text.substr(5, text.size() - 9);
}

bool selection_write_file(const std::filesystem::path &path, const std::vector<uint8_t> &bytes) {
  // Replaces an existing file. If the open fails, the stream stays in its failed state, the write
  // does nothing and the result is false; the folder has to exist already.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}


}  // namespace

// An unknown name is no failure, as it still gets a fallback picture. False means that there was
// no output vector, no surface, no image or no encoding. The vector keeps its old contents until
// the image exists.
bool HK_draw_selection_image(const std::string &name, bool dark, std::vector<uint8_t> *png) {
  if (!png) return false;
  cairo_surface_t *surface = ZQP_pixel_surface_create(HK_SELECTION_IMAGE_SIDE, HK_SELECTION_IMAGE_SIDE);
  if (!surface) return false;
  cairo_t *cr = cairo_create(surface);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Maps the recipes' 32 units onto the pixel side, line widths included, so the recipes need no
  // change when the side does.
  const double scale = HK_SELECTION_IMAGE_SIDE / 32.0;
  cairo_scale(cr, scale, scale);
  const Selection_Pen pen{cr, dark ? k_selection_dark : k_selection_light};
  uint32_t variant = 0;
  selection_recipe_of(name, &variant)(pen);
  // The variant's dots, right to left from the corner.
  for (uint32_t i = 0; i < variant && i < 8; ++i) pen.dot(29.5 - i * 3.5, 29.5, 1.3, false);
  // The context goes before the surface is handed over, so that nothing draws on it any more. The
  // surface is not touched here after the hand-over.
  cairo_destroy(cr);
  ZQP_Image *image = ZQP_image_adopting_surface(surface);
  if (!image) return false;
  png->clear();
  const bool encoded = ZQP_image_encode(image, ZQP_IMAGE_PNG, png);
  ZQP_image_release(image);
  return encoded;
}

// Returns 0 at once without a descriptor, root or bundle name. Otherwise one failed picture makes
// the result 0 but the remaining ones are still written, so 0 can mean a partly filled folder.
uint8_t HK_write_selection_images_of(HK_Kind_Descriptor *descriptor, KOF_String *resources_root) {
  if (!descriptor || !resources_root || !descriptor->get_HK_bundle_name()) return 0;
  const std::filesystem::path bundle =
      std::filesystem::path(KOF_text(resources_root)) / KOF_text(descriptor->get_HK_bundle_name()) / "Resources";
  uint8_t all = 1;
  for (const bool dark : {false, true}) {
    const uint32_t theme = dark ? HK_THEME_DARK : 0;
    const std::filesystem::path folder = bundle / (dark ? "selection_images_dark" : "selection_images");
    // The error code overload keeps a failure from throwing. The code itself is not read: a
    // missing folder shows when the files in it cannot be opened, and that clears the result.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A set, because variants and the two kinds of path may give the same name; each name is then
    // drawn and written once per look.
    std::set<std::string> names;
    for (uint32_t v = 0; v < descriptor->get_HK_variant_count(); ++v) {
      names.insert(selection_name_of_path(descriptor->HK_image_path_for_at(v, theme)));
      names.insert(selection_name_of_path(descriptor->HK_selector_image_path_for_at(v, theme)));
    }
    for (const std::string &name : names) {
      // An empty name comes from a missing path or one that does not end in ".png". It is skipped
      // and does not count as a failure.
      if (name.empty()) continue;
      std::vector<uint8_t> png;
      if (!HK_draw_selection_image(name, dark, &png) || !selection_write_file(folder / (name + ".png"), png)) all = 0;
    }
  }
  return all;
}

uint8_t HK_write_selection_images(KOF_String *resources_root) {
  uint8_t all = 1;
  // The rows end at the first null edit class. A failure is remembered in the result while the
  // walk goes on.
  for (uint32_t i = 0; const char *edit = HK_kind_row_edit_class_at(i); ++i) {
    ZQ_Ref<HK_Kind_Descriptor> descriptor(HK_describe_kind(edit, 1, 1));
    // Bundles outside the engine (the palette bundle) keep their own.
    if (!descriptor.get() || KOF_text(descriptor->get_HK_bundle_name()) != "Quorvel_HK") continue;
    if (!HK_write_selection_images_of(descriptor.get(), resources_root)) all = 0;
  }
  // The kinds of the libraries loaded with the program that the palette
  // offers, described by the edit class of their record. A record names
  // its edit class only when it is made in a run mode that edits, so the
  // records are asked for in run mode 1 (a build's data program runs in
  // mode 0); the records of mode 0 stay as they are.
  const int32_t run_mode = KOT_run_mode();
  // The old mode is read before this line and set again after the loop. The loop has no early
  // exit; one added later would have to restore the mode as well.
  KOT_set_run_mode(1);
  for (uint32_t slot = 0; const char *name = HK_default_tool_class_name_at(slot, nullptr); ++slot) {
    HK_Class_Information *information = HK_class_information_of(KOF_class_from_name(name));
    HK_Kind_Descriptor *descriptor =
        information ? HK_kind_descriptor_of_class(information->get_HK_edit_class()) : nullptr;
    // Kinds of the engine's own bundle were handled by the first loop. A class without a record or
    // a descriptor is passed over and leaves the result as it is.
    if (!descriptor || KOF_text(descriptor->get_HK_bundle_name()) == "Quorvel_HK") continue;
    if (!HK_write_selection_images_of(descriptor, resources_root)) all = 0;
  }
  KOT_set_run_mode(run_mode);
  return all;
}
