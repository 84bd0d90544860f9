/*
 * Lets a user reshape a polygon by its vertices, and tells the rest of the engine what a given
 * pointer position touches. Hit testing writes hit_point and hit_segment, and the cursor choice,
 * status text, mouse handling and frame centre read them, so a hit test must come before any of
 * these. The first call to HK_edit_points_with_mouse opens a session; later calls turn events into
 * moves, inserts or removals until a double click or Escape closes it. Each change records history
 * first, edits the source points, mirrors the row to the data operation if there is one, then
 * rebuilds the geometry and has the draw part pull it. Editing works on source coordinates, while
 * hit tests and markers use the draw part's view points, so indices agree only while both arrays
 * have the same count.
 */
#include "engine/kinds/hk_polygon_edit.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_data_operation_protocol.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <string>

namespace {

KOF_String_List *polygon_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"fill_gradient"}); });
}

HK_Kind_Descriptor *polygon_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Polygon_Edit", finish); });
}

// Null both for a null master and for a source part of another type, so callers need a single null
// check. A non-null result also proves that the master is non-null.
HK_Polygon_Source *polygon_edit_source(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Polygon_Source *>(m->source_part) : nullptr;
}

HK_Polygon_Draw *polygon_edit_draw(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Polygon_Draw *>(m->draw_part) : nullptr;
}

// Points with a NaN or infinite coordinate stand for gaps: they get no marker, cannot be picked,
// and neither segment touching them is tested.
bool polygon_edit_finite(const KOG_Float_Point &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Equal in both coordinates; a coordinate that is not a number never is.
bool polygon_edit_same(KOG_Point a, KOT_Point b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// ---- Edit part ----

HK_Polygon_Edit *HK_Polygon_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Graphic_Edit::KOT_init_with_master(master_object)) return nullptr;
  // Created only when none is present, so a gradient that already exists survives this call.
  if (!fill_gradient) fill_gradient = (new HK_Fill_Gradient)->KOF_init();
  is_closed = 1;
  hits_vertices_always = 0;
  hits_segments = hits_fill = 1;
  can_move = can_remove = can_insert = 1;
  locks_x = locks_y = is_x_ordered = is_y_ordered = 0;
  // -1 means none for all three indices; 0 would name a real vertex or segment.
  hit_segment = hit_point = last_point_index = -1;
  return this;
}

HK_Polygon_Edit::~HK_Polygon_Edit() { ZQ_RELEASE(fill_gradient); }

HK_Kind_Descriptor *HK_Polygon_Edit::HK_kind_descriptor() { return polygon_edit_descriptor(0); }

// Whatever the base made is returned even when it is not a polygon with a point array; in that
// case the default shape is left out.
ZQ_Root *HK_Polygon_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  ZQ_Root *made = HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(kind, variant, parent);
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(made);
  HK_Polygon_Source *source = polygon_edit_source(graphic);
  if (!source || !source->points) return made;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && draw->attributes)
    draw->attributes->is_closed = 1;
  // Nine entries for eight corners: a closed polygon stores its first point again at the end, here
  // (30, 0) at index 0 and 8. The move and remove methods keep these two equal.
  static const KOG_Point octagon[] = {{30, 0},  {70, 0},  {100, 30}, {100, 70}, {70, 100},
                                      {30, 100}, {0, 70}, {0, 30},   {30, 0}};
  source->points->KOG_set_points_count(octagon, 9);
  // Must follow the point change, since the geometry is worked out from the new points.
  source->HK_update_geometry();
  return made;
}

// The tests run in order and the first that applies supplies the reason, so a disabled graphic
// reports that even when it is also locked. A missing source or draw part counts as zero points.
uint8_t HK_Polygon_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *) {
  KOT_Graphic_Master *m = hk_master();
  HK_Polygon_Source *source = polygon_edit_source(m);
  HK_Polygon_Draw *draw = polygon_edit_draw(m);
  const char *why = nullptr;
  const uint32_t points = source && source->points ? source->points->count : 0;
  const uint32_t view = draw && draw->view_points ? draw->view_points->count : 0;
  if (!is_geometry_editable)
    why = "Editing is disabled.";
  else if (is_locked)
    why = is_unlockable ? "Unlock to point edit." : "This graphic is permanently locked and can not be point edited.";
  else if (points != view)
    why = "The points have been filtered and no longer represent the source values. Use the Data Table to edit points.";
  else if (points > HK_POINT_EDIT_LIMIT)
    why = "The number of points is too large to graphically edit. Use the Data Table to edit points.";
  // Exactly HK_POINT_EDIT_LIMIT points are still accepted; 32769 are refused. The message may be
  // null when the caller wants just the answer.
  if (!why) return 1;
  if (message) message->KOF_set_from_utf8(why);
  return 0;
}

uint8_t HK_Polygon_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Cleared before any early return, so a miss or an undrawable graphic cannot leave the indices
  // of an earlier hit behind.
  was_hit = hit_flag_one = hit_flag_two = 0;
  point_was_hit = fill_was_hit = 0;
  hit_segment = hit_point = -1;
  KOT_Graphic_Master *m = hk_master();
  HK_Polygon_Source *source = polygon_edit_source(m);
  HK_Polygon_Draw *draw = polygon_edit_draw(m);
  if (!context || !source || !draw || !draw->does_draw || !draw->view_points || !draw->coordinate_mapping) return 0;
  const uint32_t status = source->points_status;
  if (status == HK_POINTS_STATUS_NONE || status == HK_POINTS_STATUS_NO_FINITE || draw->view_points->count == 0)
    return 0;
  // The tolerance is given in device units and the points are in view units, so it is scaled
  // first. The absolute values keep it usable as a distance if the scaling yields a negative
  // component.
  KOG_Point t{context->hit_tolerance, context->hit_tolerance};
  draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
  const double tx = std::fabs(t.x), ty = std::fabs(t.y);
  const double hx = context->hit_point.x, hy = context->hit_point.y;
  // Quick rejection against the graphic's bounds, grown by the tolerance so that a near miss just
  // outside the edge still reaches the exact tests.
  if (context->bounds_precheck && m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    if (hx < g.minimum.x - tx || hy < g.minimum.y - ty || hx > g.maximum.x + tx || hy > g.maximum.y + ty) return 0;
  }
  const KOG_Float_Point *p = draw->view_points->elements;
  const uint32_t n = draw->view_points->count;
  // Vertices come before segments because a position near a vertex is also near the segments that
  // meet there, and the vertex should win.
  if (hits_vertices_always || is_point_editing) {
    for (uint32_t i = 0; i < n; ++i) {
      if (!polygon_edit_finite(p[i])) continue;
      if (p[i].x - tx <= hx && hx <= p[i].x + tx && p[i].y - ty <= hy && hy <= p[i].y + ty) {
        was_hit = point_was_hit = 1;
        hit_point = static_cast<int32_t>(i);
        // The lowest index wins. On a closed polygon the shared corner therefore reports index 0,
        // not the last index.
        break;
      }
    }
  }
  HK_Graphic_Attributes *a = draw->attributes;
  // Segment i runs from point i to point i + 1. Without a stroke there is no visible line to pick,
  // so the step is skipped.
  if (n >= 2 && hit_point < 0 && a && a->stroke_mode != 0 && hits_segments) {
    for (uint32_t i = 1; i < n; ++i) {
      const KOG_Float_Point P = p[i - 1], Q = p[i];
      if (!polygon_edit_finite(P) || !polygon_edit_finite(Q)) continue;
      // Limits the test to the segment's own box plus the tolerance; the distance tests below
      // treat the line as endless and would otherwise accept positions beyond its ends.
      if (hx < std::fmin(P.x, Q.x) - tx || hx > std::fmax(P.x, Q.x) + tx || hy < std::fmin(P.y, Q.y) - ty ||
          hy > std::fmax(P.y, Q.y) + ty)
        continue;
      bool hit;
      // Vertical and horizontal segments are handled apart because the general case divides by the
      // x difference and by the slope. The comparisons are strict, so a tolerance of 0 hits no
      // segment.
      if (P.x == Q.x) {
        hit = std::fabs(hx - P.x) < tx;
      } else if (P.y == Q.y) {
        hit = std::fabs(hy - P.y) < ty;
      } else {
        // Either the vertical or the horizontal distance may qualify, which keeps steep lines easy
        // to hit. From (0, 0) to (1, 10) the slope is 10 and b is 0; with a tolerance of 2, the
        // position (1.5, 5) is 10 away vertically but 1 away horizontally, so it hits.
        const double slope = (double(Q.y) - P.y) / (double(Q.x) - P.x), b = P.y - slope * P.x;
        hit = std::fabs(hy - (slope * hx + b)) < ty || std::fabs(hx - (hy - b) / slope) < tx;
      }
      if (hit) {
        // point_was_hit is set for segments as well, so it means that the outline was hit. Read
        // hit_point and hit_segment to tell the two apart.
        was_hit = point_was_hit = 1;
        hit_segment = static_cast<int32_t>(i - 1);
        break;
      }
    }
  }
  // The fill is tried last and not during point editing, where a click inside the shape has no
  // vertex or segment to act on. The context gets the same path and fill rule as the attributes
  // call for and reports whether the position fell inside.
  if (!was_hit && a && a->fill_mode != 0 && hits_fill && !is_point_editing && n >= 2) {
    context->HK_clear_bounds();
    a->HK_apply_fill_attributes_to(context);
    context->HK_begin_path();
    // With skipped points the path is broken at each gap rather than joined across it.
    if (status == HK_POINTS_STATUS_SOME_SKIPPED)
      context->HK_add_polyline_with_gaps_mode(draw->view_points, HK_GAP_BREAK);
    else
      context->HK_add_polyline(draw->view_points);
    context->HK_close_path();
    if (a->fill_mode == HK_FILL_WINDING)
      context->HK_fill_path();
    else
      context->HK_eo_fill_path();
    if (context->HK_was_hit()) was_hit = fill_was_hit = 1;
  }
  hit_flag_one = point_was_hit;
  hit_flag_two = fill_was_hit;
  return was_hit;
}

void HK_Polygon_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  HK_Polygon_Source *source = polygon_edit_source(m);
  HK_Polygon_Draw *draw = polygon_edit_draw(m);
  if (!c || !source || !draw || !draw->view_points) return;
  const uint32_t status = source->points_status;
  // With any other status there are no usable points, so neither the shape nor the highlight is
  // drawn.
  if (status != HK_POINTS_STATUS_ALL_FINITE && status != HK_POINTS_STATUS_SOME_SKIPPED) return;
  // The draw part's painting without the hand-over; while points are
  // edited its effects (depth copies, clip, gradient) are left out.
  const uint8_t through = does_draw_through_edit_part;
  // Cleared around the call below because the draw part hands painting to this method while the
  // flag is set; leaving it set would lead straight back here.
  does_draw_through_edit_part = 0;
  HK_Graphic_Attributes *a = draw->attributes;
  // Null when the attributes are of a plainer type without shadow and gradient; then just the clip
  // mode is suspended.
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  const uint32_t shadow = style ? style->shadow_type : 0, gradient = style ? style->gradient_type : 0;
  const uint32_t clip = a ? a->clip_mode : 0;
  if (is_point_editing && a) {
    if (style) style->shadow_type = 0, style->gradient_type = 0;
    a->clip_mode = 0;
  }
  draw->HK_draw_in_context(c);
  if (is_point_editing && a) {
    // These are the graphic's real attributes, not a copy, so every value changed above must be
    // put back before anything else reads or saves them.
    if (style) style->shadow_type = shadow, style->gradient_type = gradient;
    a->clip_mode = clip;
  }
  does_draw_through_edit_part = through;
  // Markers and highlight are editing aids: they stay out of print, out of renderings with another
  // purpose, and out of hit tests, where they would count as part of the shape.
  if (c->is_printing || c->render_purpose != 1 || dynamic_cast<HK_Hit_Test_Context *>(c)) return;
  if (is_point_editing && draw->view_points->count > 0) {
    ZQ_Ref<HK_Marker_Painter> markers((new HK_Marker_Painter)->HK_init_with_marker_style(2));
    markers->HK_bind_to_context(m, c);
    // Markers are drawn between entering and leaving device space; the two calls must stay paired
    // so that the highlight below is drawn in the context's normal space.
    markers->HK_enter_device_space();
    for (uint32_t i = 0; i < draw->view_points->count; ++i)
      if (polygon_edit_finite(draw->view_points->elements[i])) markers->HK_draw_marker_at(draw->view_points->elements[i]);
    markers->HK_leave_device_space();
  }
  HK_Graphic_Edit::HK_draw_in_context(context);  // the edit highlight
}

KOT_Point HK_Polygon_Edit::KOT_frame_center(ZQ_Root *object) {
  // last_point_index outlives the hit: when a later hit test resets hit_point to -1, the centre
  // stays at the vertex picked last.
  if (hit_point >= 0) last_point_index = hit_point;
  HK_Polygon_Draw *draw = polygon_edit_draw(hk_master());
  HK_Polygon_Source *source = polygon_edit_source(hk_master());
  if (last_point_index < 0 || !draw || !draw->view_points) return HK_Graphic_Edit::KOT_frame_center(object);
  // Filtered view points of an x-ordered graphic: the source point mapped.
  if (is_x_ordered && source && source->points && draw->coordinate_mapping &&
      source->points->count != draw->view_points->count &&
      static_cast<uint32_t>(last_point_index) < source->points->count) {
    KOG_Point p = source->points->elements[last_point_index];
    draw->coordinate_mapping->HK_point_to_view(&p);
    return KOT_Point{p.x, p.y};
  }
  // The remembered index can lie past the end after points were removed or filtered, so it is
  // checked before use.
  if (static_cast<uint32_t>(last_point_index) >= draw->view_points->count)
    return HK_Graphic_Edit::KOT_frame_center(object);
  const KOG_Float_Point p = draw->view_points->elements[last_point_index];
  return KOT_Point{p.x, p.y};
}

KOG_Float_Point_Array *HK_Polygon_Edit::get_HK_view_points_for_editing() {
  HK_Polygon_Draw *draw = polygon_edit_draw(hk_master());
  return draw ? draw->view_points : nullptr;
}

// The status text of one entry of the "HKB_peak_menu" table, followed by
// the 1-based number when there is one (`number` 0 for none).
void HK_Polygon_Edit::set_status_text(KOF_String *status, const char *english, const char *key, int64_t number) {
  if (!status) return;
  ZQ_Ref<KOF_Widestring> localized((new KOF_Widestring)->KOF_init());
  localize_menu_title(localized.get(), english, key);
  std::string text = localized->KOF_utf8_value();
  // No separator is added, because the texts that take a number end in "#": "Point #" with 3 gives
  // "Point #3".
  if (number > 0) text += std::to_string(number);
  status->KOF_ensure_capacity_for_more(128);
  // Emptied first, so the new text replaces the old one in the caller's buffer.
  status->set_KOF_length(0);
  status->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
}

void HK_Polygon_Edit::HK_update_point_cursor_status_insert_mode(ZQ_Root *cursors, KOF_String *status,
                                                                uint8_t insert_mode) {
  // Shown numbers start at 1, so vertex index 2 reads as 3. An index of -1 becomes 0, which
  // set_status_text leaves out.
  const int64_t point = int64_t(hit_point) + 1, segment = int64_t(hit_segment) + 1;
  if (auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors)) {
    ZQ_Root *chosen;
    // A vertex takes precedence over a segment, and the can_ flags decide whether the cursor
    // promises an action. With neither hit, the not-allowed cursor is shown.
    if (insert_mode)
      chosen = hit_point >= 0   ? (can_remove ? set->get_KOT_selection_cursor() : set->get_KOT_move_cursor())
               : hit_segment >= 0 ? (can_insert ? set->get_KOT_move_cursor() : set->get_KOT_cross_cursor())
                                  : set->get_KOT_not_allowed_cursor();
    else
      chosen = hit_point >= 0   ? (can_move ? set->get_KOT_move_cursor() : set->get_KOT_cross_cursor())
               : hit_segment >= 0 ? (can_insert ? set->get_KOT_cross_cursor() : set->get_KOT_default_cursor())
                                  : set->get_KOT_not_allowed_cursor();
    cursor = chosen;
    set->KOT_set_cursor_or_arrow(chosen);
  }
  if (insert_mode) {
    if (hit_point >= 0 && can_remove)
      set_status_text(status, "Click to remove point #", "remove_point_status", point);
    else if (hit_point >= 0)
      set_status_text(status, "Point #", "point_status", point);
    else if (hit_segment >= 0 && can_insert)
      set_status_text(status, "Click to add point #", "add_point_status", segment);
    else if (hit_segment >= 0)
      set_status_text(status, "Segment #", "segment_status", segment);
    else
      set_status_text(status, "Move cursor to curve for editing. Double-click to end editing.",
                      "curve_edit_insert_status", 0);
    return;
  }
  if (hit_point >= 0 && can_move)
    set_status_text(status, "Mouse-down to move point #", "move_point_status", point);
  else if (hit_point >= 0)
    set_status_text(status, "Point #", "point_status", point);
  else if (hit_segment >= 0 && can_insert)
    set_status_text(status, "Shift-click to add point #", "shift_add_point_status", segment + 1);
  else if (hit_segment >= 0)
    set_status_text(status, "Segment #", "segment_status", segment);
  else if (can_move || can_remove || can_insert)
    set_status_text(status, "Move cursor to curve for editing. Double-click to end editing", "curve_edit_status", 0);
  else
    set_status_text(status, "Move cursor to curve for information", "curve_information_status", 0);
}

// The first change of an editing records its one history entry.
void HK_Polygon_Edit::record_point_edit() {
  // did_change is cleared when a session starts, so later changes in the same session fall under
  // the same entry. Callers run this before touching the points, so that the entry precedes the
  // change.
  if (did_change) return;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Point Edit"));
  HK_record_history_type(title.get(), HK_HISTORY_SOURCE_PART);
  did_change = 1;
}

void HK_Polygon_Edit::finish_points_change() {
  KOT_Graphic_Master *m = hk_master();
  HK_Polygon_Source *source = polygon_edit_source(m);
  if (!source) return;
  // The order matters: the source geometry is brought up to date first, then the draw part pulls
  // from it. Skipping the pull would leave hit tests and markers on the old view points.
  source->HK_update_geometry();
  if (m->draw_part) m->draw_part->HK_pull_source_data();
  if (auto *op = dynamic_cast<HK_Data_Operation_Protocol *>(source->data_operation)) op->HK_redisplay_page();
}

// Takes a target in source coordinates and narrows it by the locks and the ordering before storing
// it. An index out of range is ignored.
void HK_Polygon_Edit::HK_move_point_to(uint32_t k, KOT_Point target) {
  HK_Polygon_Source *source = polygon_edit_source(hk_master());
  KOG_Point_Array *points = source ? source->points : nullptr;
  if (!points || k >= points->count) return;
  const uint32_t n = points->count;
  const KOG_Point old = points->elements[k];
  // A lock overrides ordering. Otherwise an ordered coordinate is held between its neighbours:
  // with neighbours at x 10 and 20, a target of 25 becomes 20. Equal values are allowed.
  if (locks_x) {
    target.x = old.x;
  } else if (is_x_ordered && n >= 2) {
    if (k > 0 && points->elements[k - 1].x > target.x) target.x = points->elements[k - 1].x;
    if (k + 1 < n && points->elements[k + 1].x < target.x) target.x = points->elements[k + 1].x;
  }
  if (locks_y) {
    target.y = old.y;
  } else if (is_y_ordered && n >= 2) {
    if (k > 0 && points->elements[k - 1].y > target.y) target.y = points->elements[k - 1].y;
    if (k + 1 < n && points->elements[k + 1].y < target.y) target.y = points->elements[k + 1].y;
  }
  // Compared after the limits are applied, so a drag that is fully held back leaves no history
  // entry and does not mark the session as changed.
  if (polygon_edit_same(old, target)) return;
  record_point_edit();
  auto *op = dynamic_cast<HK_Data_Operation_Protocol *>(source->data_operation);
  if (op) {
    op->HK_prepare_frame_change();
    op->HK_resolve_neighbours();
  }
  points->elements[k] = KOG_Point{target.x, target.y};
  if (op) op->HK_set_own_value_at_to(k, target);
  // Moving either end of a closed polygon moves its duplicate too. With nine points, index 0 also
  // writes index 8 and the reverse. The n >= 2 test spares a lone point from being copied onto
  // itself.
  if (is_closed && n >= 2 && (k == 0 || k == n - 1)) {
    const uint32_t other = k == 0 ? n - 1 : 0;
    points->elements[other] = points->elements[k];
    if (op) op->HK_set_own_value_at_to(other, target);
  }
  finish_points_change();
  HK_page_display_graphic_frame(edit_page_layer(), hk_master());
  update_inspector_controls();
}

void HK_Polygon_Edit::HK_remove_point_at(uint32_t k) {
  HK_Polygon_Source *source = polygon_edit_source(hk_master());
  KOG_Point_Array *points = source ? source->points : nullptr;
  if (!points || k >= points->count) return;
  record_point_edit();
  auto *op = dynamic_cast<HK_Data_Operation_Protocol *>(source->data_operation);
  if (op) {
    op->HK_prepare_frame_change();
    op->HK_resolve_neighbours();
    // The data operation is told before the array shrinks, while k still names the same row on
    // both sides.
    op->HK_remove_own_value_at(k);
  }
  const uint32_t old_last = points->count - 1;
  points->KOF_remove_element_at_index(k);
  const uint32_t n = points->count;
  // Removing an end breaks the closing pair, so the other end takes over the neighbour's position.
  // In the default octagon, removing index 0 leaves (70, 0) first, and the last of the eight
  // remaining points changes from (30, 0) to (70, 0). Removing an inner point needs no repair, and
  // n >= 1 keeps n - 1 from wrapping on an emptied array.
  if (is_closed && n >= 1) {
    if (k == 0) {
      points->elements[n - 1] = points->elements[0];
      if (op) op->HK_set_own_value_at_to(n - 1, KOT_Point{points->elements[0].x, points->elements[0].y});
    } else if (k == old_last) {
      points->elements[0] = points->elements[n - 1];
      if (op) op->HK_set_own_value_at_to(0, KOT_Point{points->elements[0].x, points->elements[0].y});
    }
  }
  // Unlike a move, removal and insertion do not redraw the frame or refresh the inspector; the
  // mouse handler does both after calling them.
  finish_points_change();
}

void HK_Polygon_Edit::HK_insert_point_at(KOT_Point point, uint32_t index) {
  HK_Polygon_Source *source = polygon_edit_source(hk_master());
  KOG_Point_Array *points = source ? source->points : nullptr;
  // An index equal to the count is valid and appends. The closing pair is not adjusted here; the
  // mouse handler passes a segment index plus one, which falls between the two ends.
  if (!points || index > points->count) return;
  record_point_edit();
  auto *op = dynamic_cast<HK_Data_Operation_Protocol *>(source->data_operation);
  if (op) {
    op->HK_prepare_frame_change();
    op->HK_resolve_neighbours();
    op->HK_insert_own_value_at(point, index);
  }
  points->KOG_insert_point_at_index(KOG_Point{point.x, point.y}, index);
  finish_points_change();
}

void HK_Polygon_Edit::end_point_editing() {
  // Takes did_change so that the close of the change knows whether anything was edited; the
  // session state is reset after it.
  HK_end_change(did_change);
  is_point_editing = 0;
  point_edit_state = HK_POINT_EDIT_IDLE;
  hit_point = hit_segment = -1;
}

// Returns whether the session has changed anything so far, not whether this one event did. The
// opening call returns 0.
uint8_t HK_Polygon_Edit::HK_edit_points_with_mouse(ZQ_Root *event) {
  KOT_Graphic_Master *m = hk_master();
  HK_Polygon_Draw *draw = polygon_edit_draw(m);
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  if (!record || is_locked || !is_geometry_editable || !draw || !draw->does_draw || !draw->coordinate_mapping)
    return 0;
  HK_Layer_Edit_Interface *layer = edit_owner_layer();
  KOF_String *status = layer ? layer->get_HK_message_text_buffer() : nullptr;
  KOT_Cursor_Selector *readout = edit_shown_readout();
  ZQ_Root *cursors = document_cursor_set();
  // Read from each event, so pressing or releasing Shift switches between moving and inserting
  // within a session.
  const bool insert_mode = adds_and_removes || (record->modifier_flags & KOT_SHIFT_KEY_MASK);
  const KOT_Point view = record->location;
  if (point_edit_state == HK_POINT_EDIT_IDLE) {
    // Set before the hit test because vertices are tested only during point editing, unless
    // hits_vertices_always is on.
    is_point_editing = 1;
    point_edit_state = HK_POINT_EDIT_RUNNING;
    did_change = 0;
    hit_test_at(view);
    KOT_Page_Layer *page = begin_point_edit();
    HK_update_point_cursor_status_insert_mode(cursors, status, insert_mode);
    show_point_edit_start(page, record, readout);
    // The opening event just starts the session; it does not move, insert or remove a point.
    return 0;
  }
  const uint32_t type = record->type;
  const bool is_mouse = type == KOT_EVENT_LEFT_MOUSE_DOWN || type == KOT_EVENT_LEFT_MOUSE_UP;
  const bool is_key = type == KOT_EVENT_KEY_DOWN || type == KOT_EVENT_KEY_UP;
  // Checked ahead of the per-event actions, so the second click of a double click ends the session
  // instead of removing or inserting a point.
  if ((is_mouse && record->click_count >= 2) ||
      (is_key && hk_kinds::first_character(record) == KOT_ESCAPE_CHARACTER)) {
    const uint8_t changed = did_change;
    cursor = nullptr;
    end_point_editing();
    if (KOT_Page_Layer *page = edit_page_layer()) page->KOT_apply_page_cache_mode();
    if (KOT_Controls_Holder *document = edit_document(); document && changed) {
      document->KOTN_mark_changed();
      update_inspector_controls();
    }
    if (status) status->set_KOF_length(0);
    if (readout) readout->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    record->is_handled = 1;
    return changed;
  }
  KOG_Point data{view.x, view.y};
  // Hit tests use the raw view position, while edits use this mapped and snapped one. A vertex can
  // thus be picked off the grid and still land on it when moved.
  draw->coordinate_mapping->HK_point_from_view(&data);
  HK_Position_Readout *unit_scale = layer ? layer->get_HK_unit_scale() : nullptr;
  if (unit_scale) unit_scale->HK_snap_point(&data);
  const KOT_Point P{data.x, data.y};
  HK_Polygon_Source *source = polygon_edit_source(m);
  switch (type) {
    case KOT_EVENT_LEFT_MOUSE_DOWN:
      hit_test_at(view);
      if (hit_point >= 0 && insert_mode && can_remove) {
        HK_remove_point_at(static_cast<uint32_t>(hit_point));
        // Removal shifts the later indices down, so the old hit_point may now name another vertex
        // or none; the hit is looked up afresh before cursor and status use it.
        hit_test_at(view);
        HK_update_point_cursor_status_insert_mode(cursors, status, insert_mode);
        if (readout) readout->KOT_show_pointer_readout_graphic(record, m);
        HK_page_display_graphic_frame(edit_page_layer(), m);
        record->is_handled = 1;
      } else if (hit_point >= 0) {
        if (auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors)) set->KOT_set_cursor_or_arrow(cursor = set->get_KOT_move_cursor());
      } else if (hit_segment >= 0 && insert_mode && can_insert) {
        // Segment i joins points i and i + 1, so the new point belongs at index i + 1.
        const uint32_t index = static_cast<uint32_t>(hit_segment) + 1;
        set_status_text(status, "Inserted Point #", "inserted_point_status", int64_t(index) + 1);
        if (readout) readout->KOT_show_pointer_readout_graphic(record, m);
        HK_insert_point_at(P, index);
        hit_segment = -1;
        // The new vertex becomes the picked one, so dragging on without releasing the button moves
        // it.
        hit_point = static_cast<int32_t>(index);
        if (auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors)) set->KOT_set_cursor_or_arrow(cursor = set->get_KOT_move_cursor());
        HK_page_display_graphic_frame(edit_page_layer(), m);
        record->is_handled = 1;
      }
      update_inspector_controls();
      break;
    case KOT_EVENT_MOUSE_MOVED:
      hit_test_at(view);
      HK_update_point_cursor_status_insert_mode(cursors, status, insert_mode);
      if (readout) readout->KOT_show_cursor_readout_graphic(record, m);
      record->is_handled = 1;
      break;
    case KOT_EVENT_LEFT_MOUSE_DRAGGED:
      // No new hit test during a drag: the vertex picked on mouse down stays picked even when the
      // pointer runs ahead of it or a limit holds it back.
      if (hit_point >= 0) {
        set_status_text(status, "Drag mouse to move point #", "drag_point_status", int64_t(hit_point) + 1);
        if (readout) readout->KOT_show_move_readout_graphic(record, m);
        if (can_move) HK_move_point_to(static_cast<uint32_t>(hit_point), P);
      } else {
        set_status_text(status, "Mouse down over a curve for action.", "curve_action_status", 0);
        if (readout) readout->KOT_show_pointer_readout_graphic(record, m);
      }
      record->is_handled = 1;
      break;
    case KOT_EVENT_KEY_DOWN:
    case KOT_EVENT_KEY_UP: {
      const uint32_t key = hk_kinds::first_character(record);
      const bool arrow = key >= KOT_UP_ARROW_FUNCTION_KEY && key <= KOT_RIGHT_ARROW_FUNCTION_KEY;
      // The sign of hit_point is tested before the cast, since -1 would turn into a huge unsigned
      // index. Other keys just refresh the cursor and the status text.
      if (!arrow || hit_point < 0 || !can_move || !source || !source->points ||
          static_cast<uint32_t>(hit_point) >= source->points->count) {
        HK_update_point_cursor_status_insert_mode(cursors, status, insert_mode);
        break;
      }
      record->is_handled = 1;
      // The release of an arrow key is marked handled but does nothing, so one press moves the
      // point once.
      if (type == KOT_EVENT_KEY_UP) break;
      // Steps from the stored source point, not from the pointer, and snaps the result as a drag
      // does.
      KOG_Point q =
          hk_kinds::arrow_key_moved(source->points->elements[hit_point], key, record->modifier_flags, unit_scale);
      if (unit_scale) unit_scale->HK_snap_point(&q);
      if (readout) readout->KOT_show_move_readout_graphic(record, m);
      HK_move_point_to(static_cast<uint32_t>(hit_point), KOT_Point{q.x, q.y});
      break;
    }
    // Shift can change while the mouse rests, so the cursor and text are refreshed to match the
    // new insert mode.
    case KOT_EVENT_FLAGS_CHANGED:
      HK_update_point_cursor_status_insert_mode(cursors, status, insert_mode);
      if (readout) readout->KOT_update_readout_graphic(record, m);
      break;
    default:
      break;
  }
  return did_change;
}

void HK_Polygon_Edit::HK_ensure_vertex_index_helper() {
  HK_Polygon_Draw *draw = polygon_edit_draw(hk_master());
  // A helper that is already installed is kept; just an empty slot is filled.
  if (draw && !draw->vertex_index_helper)
    draw->vertex_index_helper = HK_new_vertex_index_helper_named(master, HK_REVERSE_VERTEX_INDEX_CLASS);
}

HK_Context_Menu *HK_Polygon_Edit::HK_build_context_menu(ZQ_Root *event) {
  return is_point_editing ? point_edit_context_menu() : HK_Graphic_Edit::HK_build_context_menu(event);
}

uint8_t HK_Polygon_Edit::KOT_resize_with_event_record(ZQ_Root *record) { return resize_or_edit_points(record); }

KOF_String_List *HK_Polygon_Edit::get_KOF_key_table() { return polygon_edit_keys(); }

void HK_Polygon_Edit::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_encode_with_coder(coder);
  // The key comes from the same table entry that decoding uses, so the two stay matched;
  // reordering the table would affect both.
  coder->KOF_encode_object_for_key(fill_gradient, polygon_edit_keys()->elements[0]);
}

void HK_Polygon_Edit::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Graphic_Edit::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // A coder of another type leaves the current gradient as it is.
  if (!c) return;
  uint32_t status = 0;
  ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(fill_gradient, HK_Fill_Gradient::KOF_class_record(),
                                                               polygon_edit_keys()->elements[0], &status);
  // If decoding gives null in place of the current gradient, a fresh default one is put in, so
  // users of fill_gradient still find an object.
  if (read != fill_gradient) fill_gradient = read ? static_cast<HK_Fill_Gradient *>(read) : (new HK_Fill_Gradient)->KOF_init();
}

extern "C" void HK_polygon_edit_class_setup(int32_t phase) {
  // Work is done in phase 1 alone; other phases are ignored. The key table and the descriptor are
  // requested here, the latter with finish 1, where HK_kind_descriptor passes 0.
  if (phase != 1) return;
  polygon_edit_keys();
  polygon_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Polygon_Edit, HK_Graphic_Edit, {}, {})
