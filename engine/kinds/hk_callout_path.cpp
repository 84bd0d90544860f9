/*
 * Writes a rounded rectangle, with or without a triangular pointer, into a path source's two
 * parallel arrays: one code per operation and its coordinates in the same order. The builder
 * empties both arrays, aligns the rectangle, takes the pointer's room off its side and decides
 * whether the pointer sits within that side or replaces a corner. It then walks the outline
 * counter-clockwise, starting on the bottom side near the right corner. The arrays must stay in
 * step: a move or line uses two values, an arc five and the close none.
 */
#include "engine/kinds/hk_callout_path.h"

#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "toolkit/coding/kot_send_by_name.h"

#include <cmath>

namespace {

// Borrows the path source's arrays for the length of one build; each call appends an operation's
// values together with its code.
struct Callout_Writer {
  KOF_Double_Array *values;
  KOF_Unsigned_Array *codes;

  void code(uint32_t c) { KOF_unsigned_array_append(codes, c); }
  void move(double x, double y) {
    KOF_double_array_append(values, x);
    KOF_double_array_append(values, y);
    code(HK_PATH_MOVE);
  }
  void line(double x, double y) {
    KOF_double_array_append(values, x);
    KOF_double_array_append(values, y);
    code(HK_PATH_LINE);
  }
  // The first point is the corner where the two sides would meet, the second lies on the side
  // being entered, at distance r from the corner.
  void arc(double x1, double y1, double x2, double y2, double r) {
    for (double v : {x1, y1, x2, y2, r}) KOF_double_array_append(values, v);
    code(HK_PATH_ARC_TO_VARIANT);
  }
};

// The corners, in the order the outline passes them.
enum Callout_Corner { CALLOUT_NO_CORNER, CALLOUT_BOTTOM_RIGHT, CALLOUT_TOP_RIGHT, CALLOUT_TOP_LEFT, CALLOUT_BOTTOM_LEFT };

}  // namespace

extern "C" void HK_build_callout_path(ZQ_Root *path_source, uint32_t pointer, uint32_t side, double inset,
                                      double r, double c, double d, KOT_Rectangle rect) {
  ZQ_Root *v = nullptr, *k = nullptr;
  // Both arrays must be found before either is emptied, so a failed lookup leaves the old path
  // whole.
  if (!KOT_send_for(path_source, "get_HK_path_values", '@', &v) ||
      !KOT_send_for(path_source, "get_HK_path_codes", '@', &k))
    return;
  auto *values = dynamic_cast<KOF_Double_Array *>(v);
  auto *codes = dynamic_cast<KOF_Unsigned_Array *>(k);
  if (!values || !codes) return;
  values->set_KOF_length(0);
  codes->set_KOF_length(0);

  // Edges are put on half units so that a line one unit wide covers whole pixels. With a minimum
  // of 10.2 and an inset of 2, L is floor(12.2) + 0.5 = 12.5.
  double L = std::floor(rect.minimum.x + inset) + 0.5, B = std::floor(rect.minimum.y + inset) + 0.5;
  double R = std::ceil(rect.maximum.x - inset) + 0.5, T = std::ceil(rect.maximum.y - inset) + 0.5;
  const bool on_side = side >= HK_CALLOUT_RIGHT && side <= HK_CALLOUT_BOTTOM;
  if (c != 0 && on_side) {
    if (side == HK_CALLOUT_RIGHT) R -= c;
    if (side == HK_CALLOUT_TOP) T -= c;
    if (side == HK_CALLOUT_LEFT) L += c;
    if (side == HK_CALLOUT_BOTTOM) B += c;
  }
  // Half the base: the pointer is as wide at its base as it is long.
  const double h = c / 2;
  // Taken after the room was removed, so the centre is that of the remaining body. With L 0.5, R
  // 100.5 and d 20, px is 70.5.
  const double px = L + (R - L) / 2 + d, py = B + (T - B) / 2 + d;
  const bool drawn = pointer != 0 && c != 0 && on_side;
  double tx = 0, ty = 0;
  // The tip goes back out by the length just taken off, so it touches the aligned edge of the full
  // rectangle.
  switch (side) {
    case HK_CALLOUT_RIGHT: tx = R + c, ty = py; break;
    case HK_CALLOUT_TOP: tx = px, ty = T + c; break;
    case HK_CALLOUT_LEFT: tx = L - c, ty = py; break;
    case HK_CALLOUT_BOTTOM: tx = px, ty = B - c; break;
    default: break;
  }
  // A base end that does not reach the straight part of its side replaces
  // the corner at that end.
  Callout_Corner corner = CALLOUT_NO_CORNER;
  if (drawn) {
    // The right or upper end is tested first and wins if both ends fail. With R 100.5, r 8, h 5
    // and px 90.5, the base would reach 95.5, past 92.5 where the straight part ends, so the top
    // right corner is replaced.
    if (side == HK_CALLOUT_TOP)
      corner = px + h > R - r ? CALLOUT_TOP_RIGHT : L + r > px - h ? CALLOUT_TOP_LEFT : CALLOUT_NO_CORNER;
    if (side == HK_CALLOUT_BOTTOM)
      corner = px + h > R - r ? CALLOUT_BOTTOM_RIGHT : L + r > px - h ? CALLOUT_BOTTOM_LEFT : CALLOUT_NO_CORNER;
    if (side == HK_CALLOUT_RIGHT)
      corner = py + h > T - r ? CALLOUT_TOP_RIGHT : B + r > py - h ? CALLOUT_BOTTOM_RIGHT : CALLOUT_NO_CORNER;
    if (side == HK_CALLOUT_LEFT)
      corner = py + h > T - r ? CALLOUT_TOP_LEFT : B + r > py - h ? CALLOUT_BOTTOM_LEFT : CALLOUT_NO_CORNER;
  }
  const bool along = drawn && corner == CALLOUT_NO_CORNER;  // the pointer in the middle of its side

  Callout_Writer w{values, codes};
  // A pointer in this corner has one base end on the bottom side, h from the corner, so the
  // outline has to start there.
  const double sx = corner == CALLOUT_BOTTOM_RIGHT ? R - h : R - r;
  w.move(sx, B);
  if (corner == CALLOUT_BOTTOM_RIGHT) {
    w.line(tx, ty);
    w.line(R, B + h);
  } else {
    w.arc(R, B, R, B + r, r);
  }
  if (along && side == HK_CALLOUT_RIGHT) {
    // Base ends follow the walk: upward on the right, leftward on top, downward on the left,
    // rightward at the bottom. Swapping them would make the outline cross itself.
    w.line(R, py - h);
    w.line(tx, ty);
    w.line(R, py + h);
  }
  if (corner == CALLOUT_TOP_RIGHT) {
    w.line(R, T - h);
    w.line(tx, ty);
    w.line(R - h, T);
  } else {
    w.line(R, T - r);
    w.arc(R, T, R - r, T, r);
  }
  if (along && side == HK_CALLOUT_TOP) {
    w.line(px + h, T);
    w.line(tx, ty);
    w.line(px - h, T);
  }
  if (corner == CALLOUT_TOP_LEFT) {
    w.line(L + h, T);
    w.line(tx, ty);
    w.line(L, T - h);
  } else {
    w.line(L + r, T);
    w.arc(L, T, L, T - r, r);
  }
  if (along && side == HK_CALLOUT_LEFT) {
    w.line(L, py + h);
    w.line(tx, ty);
    w.line(L, py - h);
  }
  if (corner == CALLOUT_BOTTOM_LEFT) {
    w.line(L, B + h);
    w.line(tx, ty);
    w.line(L + h, B);
  } else {
    w.line(L, B + r);
    w.arc(L, B, L + r, B, r);
  }
  if (along && side == HK_CALLOUT_BOTTOM) {
    w.line(px - h, B);
    w.line(tx, ty);
    w.line(px + h, B);
  }
  // Returns to the starting point before closing, so the bottom side is drawn as a line of its
  // own.
  w.line(sx, B);
  w.code(HK_PATH_CLOSE);
}

extern "C" void HK_build_frame_path(ZQ_Root *path_source, uint32_t pointer, uint32_t side, double inset, double radius,
                                    double length, double offset, KOT_Rectangle rect) {
  HK_build_callout_path(path_source, pointer, side, inset, radius, length, offset, rect);
}
