// Steps the parts of many kinds take alike: finding a master's source or
// draw part of a given class, the map that moves a source onto a new frame
// and the move itself (in the mapping's warped plane), and the checks a
// draw part makes before it draws itself.
#pragma once

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

namespace hk_kinds {

// The source or draw part of `master` when it is a master with a part of
// that class; nil otherwise.
template <class Part>
Part *source_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<Part *>(m->source_part) : nullptr;
}

template <class Part>
Part *draw_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<Part *>(m->draw_part) : nullptr;
}

// The scale-and-offset map that takes `from` onto `frame`; a side of `from`
// with no length keeps the scale 1.
inline KOT_Transform frame_transform(const KOT_Rectangle &from, const KOT_Rectangle &frame) {
  const double wx = from.maximum.x - from.minimum.x, wy = from.maximum.y - from.minimum.y;
  const double sx = wx == 0 ? 1.0 : (frame.maximum.x - frame.minimum.x) / wx;
  const double sy = wy == 0 ? 1.0 : (frame.maximum.y - frame.minimum.y) / wy;
  return KOT_Transform{sx, 0, 0, sy, frame.minimum.x - sx * from.minimum.x, frame.minimum.y - sy * from.minimum.y};
}

// Moves points or Bézier segments by `map` in place; with `warp` the move
// is made on the mapping's warped values (warped, moved, unwarped).
inline void transform_in_place(KOG_Point_Array *points, HK_Coordinate_Mapping *mapping, bool warp,
                               const KOT_Transform &map) {
  if (warp) mapping->HK_warp_data_points_into(points, points);
  points->KOG_apply_affine_transform(KOG_Affine_Transform{map.a11, map.a12, map.a21, map.a22, map.tx, map.ty});
  if (warp) mapping->HK_unwarp_data_points_into(points, points);
}

inline void transform_in_place(KOG_Bezier_Segment_Array *segments, HK_Coordinate_Mapping *mapping, bool warp,
                               const KOT_Transform &map) {
  if (warp) mapping->HK_warp_segments_into(segments, segments);
  segments->KOG_apply_affine_transform(KOG_Affine_Transform{map.a11, map.a12, map.a21, map.a22, map.tx, map.ty});
  if (warp) mapping->HK_unwarp_segments_into(segments, segments);
}

// A point moved one step by an arrow key: by the unit scale's snap steps
// where it snaps (else 1), twice that with the alternate key, five times
// with shift (both: ten times).
inline KOG_Point arrow_key_moved(KOG_Point q, uint32_t key, uint32_t modifiers, HK_Position_Readout *snap) {
  double dx = snap && snap->x_snapping ? snap->x_snap_step : 1.0;
  double dy = snap && snap->y_snapping ? snap->y_snap_step : 1.0;
  if (modifiers & KOT_ALTERNATE_KEY_MASK) dx *= 2, dy *= 2;
  if (modifiers & KOT_SHIFT_KEY_MASK) dx *= 5, dy *= 5;
  if (key == KOT_UP_ARROW_FUNCTION_KEY) q.y += dy;
  if (key == KOT_DOWN_ARROW_FUNCTION_KEY) q.y -= dy;
  if (key == KOT_LEFT_ARROW_FUNCTION_KEY) q.x -= dx;
  if (key == KOT_RIGHT_ARROW_FUNCTION_KEY) q.x += dx;
  return q;
}

// The first character an event record's key carries; 0 for none.
inline uint32_t first_character(KOT_Event_Record *r) {
  KOF_Widestring *c = r ? r->characters : nullptr;
  return c && c->length ? c->get_KOF_widestring_elements()[0] : 0;
}

// What the edit part may do in a draw part's place on screen.
enum class Edit_Stand_In {
  cache,                  // draw its cached image
  cache_or_draw,          // that, else draw (when it draws through itself)
  cache_or_draw_tracking, // that, drawing only while it tracks
  draw,                   // draw (when it draws through itself); no cache
};

// The checks before a draw part draws itself: not while printing when the
// part does not print; not when the master's graphic rectangle is outside
// what the context shows; on screen, not when the edit part has stood in
// (`stand_in`). YES: the part draws now.
inline bool draws_itself(KOT_Graphic_Draw *draw, KOT_Graphic_Master *m, HK_Drawing_Context *c,
                         Edit_Stand_In stand_in) {
  if (c->is_printing && !draw->does_print) return false;
  if (!m) return true;
  if (m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    const KOT_Float_Box box{{static_cast<float>(g.minimum.x), static_cast<float>(g.minimum.y)},
                            {static_cast<float>(g.maximum.x), static_cast<float>(g.maximum.y)}};
    if (!c->KOT_rect_is_visible(box)) return false;
  }
  KOT_Graphic_Edit *edit = m->edit_part;
  if (!edit || c->is_printing) return true;
  if (stand_in != Edit_Stand_In::draw && edit->KOT_draw_from_cache(c)) return false;
  if (stand_in == Edit_Stand_In::cache) return true;
  if (stand_in == Edit_Stand_In::cache_or_draw_tracking && !edit->is_tracking) return true;
  if (!edit->does_draw_through_edit_part) return true;
  edit->HK_draw_in_context(c);
  return false;
}

}  // namespace hk_kinds
