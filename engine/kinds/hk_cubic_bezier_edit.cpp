/*
 * Edits a spline's nodes with mouse and keyboard, and paints the curve with its markers meanwhile.
 * Hit testing works on the view nodes and leaves an index for a point, a handle or a segment; the
 * status text, the cursor and the change that follows read that index. Changes are written to the
 * source's data nodes under the same index, so both arrays must match in length and order.
 * finish_nodes_change then measures the source and pulls the view nodes again. A session opens
 * with the first event in the idle state and ends with a double-click or Escape, and its changes
 * share one history entry.
 */
#include "engine/kinds/hk_cubic_bezier_edit.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_marker_painter.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_position_readout.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <string>

namespace {

HK_Kind_Descriptor *bezier_edit_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Cubic_Bezier_Edit", finish); });
}

KOF_String_List *bezier_edit_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_placeholder_table(); });
}

// The node parts are reached by name, so that every kind whose source
// answers the nodes and their bounds status and whose draw part answers
// the view nodes (the spline, the trajectory) is edited alike.
KOG_Bezier_Segment_Array *nodes_of(KOT_Graphic_Source *source) {
  // The type code has to fit the variable that receives the answer: '@' for an object here, 'I'
  // for the unsigned status below. No source, no answer or an object of another class gives null.
  ZQ_Root *nodes = nullptr;
  return source && KOT_send_for(source, "get_HK_bezier_nodes", '@', &nodes)
             ? dynamic_cast<KOG_Bezier_Segment_Array *>(nodes)
             : nullptr;
}

uint32_t status_of(KOT_Graphic_Source *source) {
  // A source that does not answer counts as status 0, HK_BEZIER_BOUNDS_NONE, which stops both hit
  // testing and drawing.
  uint32_t status = 0;
  return source && KOT_send_for(source, "get_HK_data_bounds_status", 'I', &status) ? status : 0;
}

KOG_Float_Bezier_Segment_Array *view_of(HK_Graphic_Draw *draw) {
  ZQ_Root *nodes = nullptr;
  return draw && KOT_send_for(draw, "get_HK_view_nodes", '@', &nodes)
             ? dynamic_cast<KOG_Float_Bezier_Segment_Array *>(nodes)
             : nullptr;
}

// Returns the source only when it really answers with a node array, so a non-null result means
// that the nodes can be fetched.
KOT_Graphic_Source *edit_source(KOT_Graphic_Master *m) { return m && nodes_of(m->source_part) ? m->source_part : nullptr; }

// The same test for the draw part: it is returned only if it has view nodes.
HK_Graphic_Draw *edit_draw(KOT_Graphic_Master *m) {
  auto *draw = m ? dynamic_cast<HK_Graphic_Draw *>(m->draw_part) : nullptr;
  return view_of(draw) ? draw : nullptr;
}

bool finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The tolerance box includes its edges: a point at x 10 with tolerance 3 accepts 7 to 13.
// Non-finite points are never hit.
bool within(KOG_Float_Point p, double x, double y, double tx, double ty) {
  return finite(p) && p.x - tx <= x && x <= p.x + tx && p.y - ty <= y && y <= p.y + ty;
}

std::string numbered(const char *text, int64_t number) { return text + std::to_string(number); }

// Indexes count from 0 but are shown from 1, so index 2 with side 1 reads "(3, 1)".
std::string knot(const char *text, int32_t index, uint32_t side, const char *tail = "") {
  return std::string(text) + "(" + std::to_string(index + 1) + ", " + std::to_string(side) + ")" + tail;
}

}  // namespace

HK_Cubic_Bezier_Edit *HK_Cubic_Bezier_Edit::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Shape_Edit::KOT_init_with_master(master_object)) return nullptr;
  // While is_closed is set, the first and last node stand for one point of the outline, and moving
  // either one updates the other.
  is_closed = 1;
  hits_points_always = 0;
  hits_segments = hits_fill = 1;
  can_move_points = can_remove_points = can_add_points = 1;
  keeps_x = keeps_y = clamps_x_to_neighbours = clamps_y_to_neighbours = 0;
  clear_hits();
  // No anchor yet: KOT_frame_center answers with the inherited centre until a node has been hit.
  anchor_point_index = -1;
  return this;
}

HK_Kind_Descriptor *HK_Cubic_Bezier_Edit::HK_kind_descriptor() { return bezier_edit_descriptor(0); }

ZQ_Root *HK_Cubic_Bezier_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  ZQ_Root *made = HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(kind, variant, parent);
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(made);
  KOT_Graphic_Source *source = edit_source(graphic);
  // A graphic whose parts do not answer the nodes is returned as the base class made it.
  if (!source || !nodes_of(source)) return made;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && draw->attributes)
    draw->attributes->is_closed = 1;
  // Eight corners in a 100 by 100 square, with the first one, (30, 0), repeated as the ninth entry
  // to close the outline.
  static const KOG_Point octagon[] = {{30, 0},  {70, 0},  {100, 30}, {100, 70}, {70, 100},
                                      {30, 100}, {0, 70}, {0, 30},   {30, 0}};
  KOG_Bezier_Segment nodes[9];
  // Both handles lie on their vertex, which makes the sides straight.
  for (int i = 0; i < 9; ++i) nodes[i] = {octagon[i], octagon[i], octagon[i]};
  nodes_of(source)->KOG_set_bezier_segments_count(nodes, 9);
  // The bounds status has to be measured from the new nodes, since painting and hit testing both
  // refuse a curve without a usable status.
  source->HK_update_geometry();
  return made;
}

// Returns 1 when point editing is possible, otherwise 0 with a reason. The tests run in order and
// the first that applies supplies the text, so a locked graphic with too many nodes reports the
// lock.
uint8_t HK_Cubic_Bezier_Edit::KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *) {
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Source *source = edit_source(m);
  HK_Graphic_Draw *draw = edit_draw(m);
  // A missing part counts as 0 nodes. With 500 source nodes and 200 view nodes an index no longer
  // names the same node in both arrays, and editing is refused.
  const uint32_t nodes = source && nodes_of(source) ? nodes_of(source)->count : 0;
  const uint32_t view = draw && view_of(draw) ? view_of(draw)->count : 0;
  const char *why = nullptr;
  if (!is_geometry_editable)
    why = "Editing is disabled.";
  else if (is_locked)
    why = is_unlockable ? "Unlock to point edit." : "This graphic is permanently locked and can not be point edited.";
  else if (nodes != view)
    why = "The splines have been filtered and no longer represent the source values. Use the Data Table to edit "
          "splines.";
  else if (nodes > HK_POINT_EDIT_LIMIT)
    why = "The number of splines is too large to graphically edit. Use the Data Table to edit splines.";
  if (!why) return 1;
  if (message) message->KOF_set_from_utf8(why);
  return 0;
}

// Index 0 is a valid node or segment, so -1 stands for no hit.
void HK_Cubic_Bezier_Edit::clear_hits() {
  hit_segment_index = hit_point_index = hit_handle_index = -1;
  hit_handle_side = HK_BEZIER_HANDLE_NONE;
}

// Tries nodes, then handles, then the stroke, then the fill, and stops at the first hit. Small
// targets come first because the curve itself runs through the nodes and would otherwise hide
// them.
uint8_t HK_Cubic_Bezier_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Old results are cleared before the guards, so a test that ends early leaves no stale index
  // behind.
  was_hit = hit_flag_one = hit_flag_two = 0;
  clear_hits();
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Source *source = edit_source(m);
  HK_Graphic_Draw *draw = edit_draw(m);
  if (!context || !source || !draw || !draw->does_draw || !view_of(draw)) return 0;
  const uint32_t status = status_of(source);
  if (status != HK_BEZIER_BOUNDS_FINITE && status != HK_BEZIER_BOUNDS_GAPS) return 0;
  KOG_Point t{context->hit_tolerance, context->hit_tolerance};
  // The tolerance is given in device units and compared in view units. The absolute values below
  // keep the box the right way round if the scaling flips an axis.
  if (draw->coordinate_mapping) draw->coordinate_mapping->HK_scale_view_size_from_device(&t);
  const double tx = std::fabs(t.x), ty = std::fabs(t.y);
  const double hx = context->hit_point.x, hy = context->hit_point.y;
  // A point outside the graphic rectangle, widened by the tolerance, is turned away before any
  // node is looked at.
  if (context->bounds_precheck && m->bounds_part) {
    const KOT_Rectangle &g = m->bounds_part->bounds.graphic;
    if (hx < g.minimum.x - tx || hy < g.minimum.y - ty || hx > g.maximum.x + tx || hy > g.maximum.y + ty) return 0;
  }
  const KOG_Float_Bezier_Segment *v = view_of(draw)->elements;
  const uint32_t n = view_of(draw)->count;
  if (hits_points_always || is_tracking) {
    // The lowest index wins. In a closed outline the first and last node coincide, so a click
    // there gives index 0, and move_hit_to carries the change over to the last.
    for (uint32_t i = 0; i < n; ++i)
      if (within(v[i].second, hx, hy, tx, ty)) {
        hit_point_index = static_cast<int32_t>(i);
        return 1;
      }
    // Handles shape a segment, and a single node has none.
    if (n < 2) return 0;
    // The first node's out handle, the inner handles in order, the last
    // node's in handle.
    auto try_handle = [&](uint32_t k, uint32_t side) {
      const KOG_Float_Point h = side == HK_BEZIER_HANDLE_IN ? v[k].first : v[k].third;
      if (!within(h, hx, hy, tx, ty)) return false;
      hit_handle_index = static_cast<int32_t>(k);
      hit_handle_side = side;
      return true;
    };
    // For three nodes the order is out of 0, in and out of 1, in of 2. The first node's in handle
    // and the last node's out handle shape no segment and are left out.
    if (try_handle(0, HK_BEZIER_HANDLE_OUT)) return 1;
    for (uint32_t k = 1; k + 1 < n; ++k)
      if (try_handle(k, HK_BEZIER_HANDLE_IN) || try_handle(k, HK_BEZIER_HANDLE_OUT)) return 1;
    if (try_handle(n - 1, HK_BEZIER_HANDLE_IN)) return 1;
  }
  if (n < 2) return was_hit;
  HK_Graphic_Attributes *a = draw->attributes;
  if (a && a->stroke_mode != 0 && hits_segments) {
    // The stroke attributes are applied to the context first, so the test is made with the curve's
    // own stroke settings.
    a->HK_apply_stroke_attributes_to(context);
    // The caller's setting is kept and put back on both ways out, after a hit and after the loop.
    const uint8_t segmentwise = context->segmentwise_stroking;
    context->segmentwise_stroking = 1;
    // n nodes make n - 1 segments, and segment k joins nodes k and k + 1. A segment with a
    // non-finite point is a gap and cannot be hit.
    for (uint32_t k = 0; k + 1 < n; ++k) {
      const KOG_Float_Point p0 = v[k].second, c1 = v[k].third, c2 = v[k + 1].first, p1 = v[k + 1].second;
      if (!finite(p0) || !finite(c1) || !finite(c2) || !finite(p1)) continue;
      // A cubic curve stays within the hull of its four control points, so their box, widened by
      // the tolerance, lets distant segments be skipped without a stroke test.
      const double x0 = std::fmin(std::fmin(p0.x, c1.x), std::fmin(c2.x, p1.x)) - tx;
      const double x1 = std::fmax(std::fmax(p0.x, c1.x), std::fmax(c2.x, p1.x)) + tx;
      const double y0 = std::fmin(std::fmin(p0.y, c1.y), std::fmin(c2.y, p1.y)) - ty;
      const double y1 = std::fmax(std::fmax(p0.y, c1.y), std::fmax(c2.y, p1.y)) + ty;
      if (!(hx > x0 && hx < x1 && hy > y0 && hy < y1)) continue;
      // Clearing the bounds makes HK_was_hit answer for this segment alone.
      context->HK_clear_bounds();
      context->HK_begin_path();
      context->HK_move_to(p0);
      context->HK_curve_to_control1_control2(c1, c2, p1);
      context->HK_stroke_path();
      if (context->HK_was_hit()) {
        was_hit = 1;
        hit_flag_two = 0;
        hit_segment_index = static_cast<int32_t>(k);
        context->segmentwise_stroking = segmentwise;
        return 1;
      }
    }
    context->segmentwise_stroking = segmentwise;
  }
  // While points are edited the inside of the curve is no target, so a click there does not count
  // as a hit.
  if (a && a->fill_mode != 0 && hits_fill && !is_tracking) {
    context->HK_clear_bounds();
    a->HK_apply_fill_attributes_to(context);
    context->HK_begin_path();
    // The path runs across gaps just as the painted fill does, so the area tested matches the area
    // shown.
    if (status == HK_BEZIER_BOUNDS_GAPS) context->HK_add_bezier_nodes_with_gaps_mode(view_of(draw), HK_GAP_SKIP);
    else context->HK_add_bezier_nodes(view_of(draw));
    context->HK_close_path();
    if (a->fill_mode == 1) context->HK_fill_path();
    else context->HK_eo_fill_path();
    if (context->HK_was_hit()) {
      was_hit = hit_flag_one = 1;
      return 1;
    }
  }
  return was_hit;
}

// Indexes left by an earlier point test are dropped before the inherited rectangle test runs.
uint8_t HK_Cubic_Bezier_Edit::HK_hit_test_point(KOT_Rectangle query, ZQ_Root *event) {
  clear_hits();
  return HK_Graphic_Edit::HK_hit_test_point(query, event);
}

void HK_Cubic_Bezier_Edit::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Source *source = edit_source(m);
  HK_Graphic_Draw *draw = edit_draw(m);
  if (!c || !source || !draw || !view_of(draw)) return;
  const uint32_t status = status_of(source);
  if (status != HK_BEZIER_BOUNDS_FINITE && status != HK_BEZIER_BOUNDS_GAPS) return;
  // The draw part's painting without the hand-over; while points are
  // edited the shadow, the clip and the gradient are left out.
  const uint8_t through = does_draw_through_edit_part;
  // Left set, the flag would make the draw part hand the painting back to this method. It is
  // restored once the draw part has finished.
  does_draw_through_edit_part = 0;
  HK_Graphic_Attributes *a = draw->attributes;
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(a);
  // The attributes are the draw part's live ones, so what is changed for this painting is saved
  // here and must be put back right after it; no return may come in between.
  const uint32_t shadow = style ? style->shadow_type : 0, gradient = style ? style->gradient_type : 0;
  const uint32_t clip = a ? a->clip_mode : 0, fill = a ? a->fill_mode : 0;
  // Gradient types 1 and 7 are excluded because the draw part paints them as plain fills.
  const bool gradient_fill = style && fill != 0 && gradient != 0 && gradient != 1 && gradient != 7;
  if (is_tracking && a) {
    if (style) style->shadow_type = 0, style->gradient_type = 0;
    a->clip_mode = 0;
    // A gradient-filled curve shows only its stroke.
    if (gradient_fill) a->fill_mode = 0;
  }
  draw->HK_draw_in_context(c);
  if (is_tracking && a) {
    if (style) style->shadow_type = shadow, style->gradient_type = gradient;
    a->clip_mode = clip;
    a->fill_mode = fill;
  }
  does_draw_through_edit_part = through;
  // Markers and highlight are editing aids: they are skipped when printing, for a render purpose
  // other than 1 and when the context is a hit test.
  if (c->is_printing || c->render_purpose != 1 || dynamic_cast<HK_Hit_Test_Context *>(c)) return;
  const uint32_t n = view_of(draw)->count;
  const KOG_Float_Bezier_Segment *v = view_of(draw)->elements;
  if (is_tracking && n > 0) {
    ZQ_Ref<HK_Marker_Painter> nodes((new HK_Marker_Painter)->HK_init_with_marker_style(HK_BEZIER_NODE_MARKER_STYLE));
    nodes->HK_bind_to_context(m, c);
    // The node painter enters device space once for both kinds of marker and leaves it after the
    // last node; the handles are drawn in between.
    nodes->HK_enter_device_space();
    if (n >= 2) {
      ZQ_Ref<HK_Marker_Painter> handles(
          (new HK_Marker_Painter)->HK_init_with_marker_style(HK_BEZIER_HANDLE_MARKER_STYLE));
      handles->HK_bind_to_context(m, c);
      // A handle is marked only if its vertex is finite too. The calls below cover the same
      // handles as the hit test, so what is shown can also be grabbed.
      auto mark = [&](KOG_Float_Point h, KOG_Float_Point p) {
        if (finite(h) && finite(p)) handles->HK_draw_marker_at(h);
      };
      mark(v[0].third, v[0].second);
      for (uint32_t k = 1; k + 1 < n; ++k) {
        mark(v[k].first, v[k].second);
        mark(v[k].third, v[k].second);
      }
      mark(v[n - 1].first, v[n - 1].second);
    }
    // Nodes are drawn after the handles, so the marker of a node covers that of a handle folded
    // onto it.
    for (uint32_t k = 0; k < n; ++k)
      if (finite(v[k].second)) nodes->HK_draw_marker_at(v[k].second);
    nodes->HK_leave_device_space();
  }
  hk_data_kinds::draw_edit_highlight(this, m, c);
}

KOT_Point HK_Cubic_Bezier_Edit::KOT_frame_center(ZQ_Root *object) {
  // The anchor outlives the hit: it keeps the last node hit after the pointer has moved on. If
  // removals leave it past the end, the inherited centre is used.
  if (hit_point_index >= 0) anchor_point_index = hit_point_index;
  HK_Graphic_Draw *draw = edit_draw(hk_master());
  if (anchor_point_index < 0 || !draw || !view_of(draw) ||
      static_cast<uint32_t>(anchor_point_index) >= view_of(draw)->count)
    return HK_Shape_Edit::KOT_frame_center(object);
  const KOG_Float_Point p = view_of(draw)->elements[anchor_point_index].second;
  return KOT_Point{p.x, p.y};
}

void HK_Cubic_Bezier_Edit::set_status(KOF_String *status, const std::string &text) {
  if (!status) return;
  // Setting the length to 0 first makes the append replace the old text.
  status->set_KOF_length(0);
  status->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
}

// Looks at the point, then the handle, then the segment index. Without permission for an action
// the text only names the item, and shift switches from the move wording to the remove or add
// wording.
void HK_Cubic_Bezier_Edit::HK_update_point_edit_status_text_shift(ZQ_Root *cursors, KOF_String *status, uint8_t shift) {
  auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors);
  ZQ_Root *chosen = nullptr;
  std::string text;
  const int32_t i = hit_handle_index;
  const uint32_t s = hit_handle_side;
  if (hit_point_index >= 0) {
    const int64_t k = int64_t(hit_point_index) + 1;
    if (!shift) {
      text = can_move_points ? numbered("Mouse-down to move point #", k) : numbered("Point #", k);
      if (set) chosen = can_move_points ? set->get_KOT_move_cursor() : set->get_KOT_cross_cursor();
    } else {
      text = can_remove_points ? numbered("Click to remove point #", k) : numbered("Point #", k);
      if (set) chosen = can_remove_points ? set->get_KOT_selection_cursor() : set->get_KOT_move_cursor();
    }
  } else if (hit_handle_index >= 0) {
    if (!shift) {
      text = can_move_points ? knot("Mouse-down to move knot #", i, s) : knot("Knot #", i, s);
      if (set) chosen = can_move_points ? set->get_KOT_move_cursor() : set->get_KOT_cross_cursor();
    } else {
      text = can_remove_points ? knot("Click to move knot #", i, s, " under vertex") : knot("Knot #", i, s);
      if (set) chosen = can_remove_points ? set->get_KOT_selection_cursor() : set->get_KOT_move_cursor();
    }
  } else if (hit_segment_index >= 0) {
    // A segment index of 2 is "Segment #3", between points 3 and 4; a node added there becomes
    // point #4, hence k + 2.
    const int64_t k = hit_segment_index;
    if (!shift) {
      text = can_add_points ? numbered("Shift-click to add point #", k + 2) : numbered("Segment #", k + 1);
      if (set) chosen = can_add_points ? set->get_KOT_cross_cursor() : set->get_KOT_default_cursor();
    } else {
      text = can_add_points ? numbered("Click to add point #", k + 2) : numbered("Segment #", k + 1);
      if (set) chosen = can_add_points ? set->get_KOT_move_cursor() : set->get_KOT_cross_cursor();
    }
  } else {
    text = shift || can_move_points || can_remove_points || can_add_points
               ? "Move cursor to curve for editing. Double-click to end editing."
               : "Move cursor to curve for information.";
    if (set) chosen = set->get_KOT_not_allowed_cursor();
  }
  // Without a cursor set only the text is updated.
  if (set) {
    cursor = chosen;
    set->KOT_set_cursor_or_arrow(chosen);
  }
  set_status(status, text);
}

// The first change of a run records its one history entry.
void HK_Cubic_Bezier_Edit::record_point_edit() {
  // Callers run this before they write to the nodes, so the entry is recorded ahead of the change.
  // The flag is reset when a session opens.
  if (did_change) return;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Edit Points"));
  HK_record_history_type(title.get(), HK_BEZIER_EDIT_HISTORY_TYPE);
  did_change = 1;
}

void HK_Cubic_Bezier_Edit::finish_nodes_change() {
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Source *source = edit_source(m);
  if (!source) return;
  // Measuring comes before pulling, so the draw part refreshes its view from a source whose bounds
  // are already current.
  source->HK_update_geometry();
  if (m->draw_part) m->draw_part->HK_pull_source_data();
}

// Moves the hit handle or node to a data point and returns whether anything changed. An unchanged
// position returns false before any history is recorded.
bool HK_Cubic_Bezier_Edit::move_hit_to(KOG_Point p, bool snap_node) {
  KOT_Graphic_Master *m = hk_master();
  KOT_Graphic_Source *source = edit_source(m);
  KOG_Bezier_Segment_Array *nodes = source ? nodes_of(source) : nullptr;
  if (!nodes) return false;
  const uint32_t n = nodes->count;
  if (hit_handle_index >= 0 && static_cast<uint32_t>(hit_handle_index) < n) {
    KOG_Bezier_Segment &node = nodes->elements[hit_handle_index];
    // This is a reference into the live array, so the assignment below edits the node directly.
    // Handles move freely, without snapping or limits.
    KOG_Point &h = hit_handle_side == HK_BEZIER_HANDLE_IN ? node.first : node.third;
    if (h.x == p.x && h.y == p.y) return false;
    record_point_edit();
    h = p;
  } else if (hit_point_index >= 0 && static_cast<uint32_t>(hit_point_index) < n) {
    const uint32_t k = static_cast<uint32_t>(hit_point_index);
    KOG_Bezier_Segment *e = nodes->elements;
    // Snapping comes before the limits, so a snapped position cannot break a kept or clamped
    // coordinate.
    if (snap_node)
      if (HK_Layer_Edit_Interface *layer = edit_owner_layer())
        if (HK_Position_Readout *readout = layer->get_HK_unit_scale()) readout->HK_snap_point(&p);
    const KOG_Point old = e[k].second;
    // Keeping x takes precedence over clamping it. With neighbours at 10 and 20 a requested x of
    // 25 becomes 20; the end nodes are limited on one side only.
    if (keeps_x) {
      p.x = old.x;
    } else if (clamps_x_to_neighbours) {
      if (k > 0 && p.x < e[k - 1].second.x) p.x = e[k - 1].second.x;
      if (k + 1 < n && p.x > e[k + 1].second.x) p.x = e[k + 1].second.x;
    }
    if (keeps_y) {
      p.y = old.y;
    } else if (clamps_y_to_neighbours) {
      if (k > 0 && p.y < e[k - 1].second.y) p.y = e[k - 1].second.y;
      if (k + 1 < n && p.y > e[k + 1].second.y) p.y = e[k + 1].second.y;
    }
    // Compared after the limits, so dragging against a clamp causes neither a history entry nor a
    // redraw.
    if (old.x == p.x && old.y == p.y) return false;
    record_point_edit();
    // Both handles travel with the node. Moved from (10, 10) to (13, 12), it takes a handle at
    // (14, 10) to (17, 12).
    const double dx = p.x - old.x, dy = p.y - old.y;
    e[k].first = {e[k].first.x + dx, e[k].first.y + dy};
    e[k].third = {e[k].third.x + dx, e[k].third.y + dy};
    e[k].second = p;
    // The whole node is copied to its twin, handles included: in an outline of nine nodes a change
    // to 0 goes to 8 and one to 8 goes to 0.
    if (is_closed && n >= 2 && (k == 0 || k == n - 1)) e[k == 0 ? n - 1 : 0] = e[k];
  } else {
    return false;
  }
  finish_nodes_change();
  HK_page_display_graphic_frame(edit_page_layer(), m);
  update_inspector_controls();
  return true;
}

void HK_Cubic_Bezier_Edit::remove_node(uint32_t k) {
  KOT_Graphic_Source *source = edit_source(hk_master());
  KOG_Bezier_Segment_Array *nodes = source ? nodes_of(source) : nullptr;
  // An index out of range returns before the history entry is made.
  if (!nodes || k >= nodes->count) return;
  record_point_edit();
  const uint32_t old_last = nodes->count - 1;
  nodes->KOF_remove_element_at_index(k);
  const uint32_t n = nodes->count;
  if (is_closed && n >= 1) {
    if (k == 0) nodes->elements[0] = nodes->elements[n - 1];
    else if (k == old_last) nodes->elements[n - 1] = nodes->elements[0];
  }
  finish_nodes_change();
}

// Puts one handle back on its vertex. The node stays, and so does its other handle.
void HK_Cubic_Bezier_Edit::fold_handle(uint32_t k, uint32_t side) {
  KOT_Graphic_Source *source = edit_source(hk_master());
  KOG_Bezier_Segment_Array *nodes = source ? nodes_of(source) : nullptr;
  if (!nodes || k >= nodes->count) return;
  record_point_edit();
  KOG_Bezier_Segment &node = nodes->elements[k];
  (side == HK_BEZIER_HANDLE_IN ? node.first : node.third) = node.second;
  finish_nodes_change();
}

void HK_Cubic_Bezier_Edit::insert_node(uint32_t index, KOG_Point p) {
  KOT_Graphic_Source *source = edit_source(hk_master());
  KOG_Bezier_Segment_Array *nodes = source ? nodes_of(source) : nullptr;
  // An index equal to the count is allowed and appends the node.
  if (!nodes || index > nodes->count) return;
  record_point_edit();
  // The new node starts with both handles on its vertex. The neighbours' handles are not adjusted,
  // so the curve may change shape around the click.
  nodes->KOG_insert_bezier_segment_at_index(KOG_Bezier_Segment{p, p, p}, index);
  finish_nodes_change();
}

void HK_Cubic_Bezier_Edit::end_point_editing() {
  HK_end_change(did_change);
  // Leaving tracking removes the markers and gives the inside of the curve back to hit testing;
  // the idle state lets the next event open a new session.
  is_tracking = 0;
  resize_state = HK_POINT_EDIT_IDLE;
}

// Handles one event per call and keeps the session in resize_state, the hit indexes and
// did_change. After the opening call, the result tells whether the session has changed the nodes
// so far.
uint8_t HK_Cubic_Bezier_Edit::HK_edit_points_with_mouse(ZQ_Root *event) {
  KOT_Graphic_Master *m = hk_master();
  HK_Graphic_Draw *draw = edit_draw(m);
  KOT_Graphic_Source *source = edit_source(m);
  auto *record = dynamic_cast<KOT_Event_Record *>(event);
  if (!record || is_locked || !is_geometry_editable || !draw || !draw->does_draw || !source) return 0;
  HK_Layer_Edit_Interface *layer = edit_owner_layer();
  KOF_String *status = layer ? layer->get_HK_message_text_buffer() : nullptr;
  KOT_Cursor_Selector *readout = edit_shown_readout();
  ZQ_Root *cursors = document_cursor_set();
  // A forced shift makes clicks add and remove without the key being held.
  const bool shift = does_force_shift_edit || (record->modifier_flags & KOT_SHIFT_KEY_MASK);
  const KOT_Point view = record->location;
  // The first event only opens the session and changes no node. Tracking has to be on before the
  // hit test, because nodes and handles are otherwise tested only with hits_points_always.
  if (resize_state == HK_POINT_EDIT_IDLE) {
    is_tracking = 1;
    resize_state = HK_POINT_EDIT_RUNNING;
    did_change = 0;
    hit_test_at(view);
    KOT_Page_Layer *page = begin_point_edit();
    HK_update_point_edit_status_text_shift(cursors, status, shift);
    show_point_edit_start(page, record, readout);
    return 0;
  }
  const uint32_t type = record->type;
  const bool is_mouse = type == KOT_EVENT_LEFT_MOUSE_DOWN || type == KOT_EVENT_LEFT_MOUSE_UP;
  const bool is_key = type == KOT_EVENT_KEY_DOWN || type == KOT_EVENT_KEY_UP;
  if ((is_mouse && record->click_count > 1) || (is_key && hk_kinds::first_character(record) == KOT_ESCAPE_CHARACTER)) {
    // The flag is copied before the session is closed, since the document is marked and the result
    // returned after that.
    const uint8_t changed = did_change;
    cursor = nullptr;
    end_point_editing();
    if (status) status->set_KOF_length(0);
    if (readout) readout->KOT_show_pointer_readout_graphic(nullptr, nullptr);
    if (KOT_Page_Layer *page = edit_page_layer()) page->KOT_apply_page_cache_mode();
    if (KOT_Controls_Holder *document = edit_document(); document && changed) document->KOTN_mark_changed();
    update_inspector_controls();
    record->is_handled = 1;
    return changed;
  }
  // The data point: the view point through the draw part's mapping,
  // undoing a warp.
  KOG_Point data{view.x, view.y};
  if (draw->coordinate_mapping) draw->coordinate_mapping->HK_point_from_view_mode(&data, 1);
  switch (type) {
    case KOT_EVENT_LEFT_MOUSE_DOWN: {
      // The click is tested afresh, so the action does not depend on a preceding mouse move.
      hit_test_at(view);
      // Removing a node and folding a handle share one permission; adding a node has its own.
      // Without shift a click only picks what a later drag will move.
      const bool changes = hit_point_index >= 0   ? shift && can_remove_points
                           : hit_handle_index >= 0 ? shift && can_remove_points
                           : hit_segment_index >= 0 ? shift && can_add_points
                                                    : false;
      if (changes) {
        if (hit_point_index >= 0 || hit_handle_index >= 0) {
          if (hit_point_index >= 0) remove_node(static_cast<uint32_t>(hit_point_index));
          else fold_handle(static_cast<uint32_t>(hit_handle_index), hit_handle_side);
          // The old indexes may now name another node, so the place is tested again before the
          // text is chosen.
          hit_test_at(view);
          HK_update_point_edit_status_text_shift(cursors, status, shift);
        } else {
          // The inserted node, at the click, becomes the hit one.
          const uint32_t index = static_cast<uint32_t>(hit_segment_index) + 1;
          // A click on segment 2 inserts at index 3, between the former nodes 2 and 3, and reports
          // point #4.
          insert_node(index, data);
          hit_point_index = static_cast<int32_t>(index);
          // With the segment index cleared and the point index set, a drag with the button still
          // down moves the new node.
          hit_segment_index = -1;
          if (auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors))
            set->KOT_set_cursor_or_arrow(cursor = set->get_KOT_move_cursor());
          set_status(status, numbered("Inserted point #", int64_t(index) + 1));
        }
        if (readout) readout->KOT_show_pointer_readout_graphic(record, m);
        HK_page_display_graphic_frame(edit_page_layer(), m);
        record->is_handled = 1;
      } else if (hit_point_index >= 0 || hit_handle_index >= 0) {
        if (auto *set = dynamic_cast<KOT_Cursor_Set *>(cursors))
          set->KOT_set_cursor_or_arrow(cursor = set->get_KOT_move_cursor());
      }
      update_inspector_controls();
      break;
    }
    case KOT_EVENT_MOUSE_MOVED:
      hit_test_at(view);
      HK_update_point_edit_status_text_shift(cursors, status, shift);
      if (readout) readout->KOT_show_cursor_readout_graphic(record, m);
      record->is_handled = 1;
      break;
    case KOT_EVENT_LEFT_MOUSE_DRAGGED:
      // No hit test is made during a drag, so the item picked at mouse-down stays the one moved
      // even when the pointer runs ahead of it.
      if (hit_point_index < 0 && hit_handle_index < 0) {
        set_status(status, "Mouse down over a curve for action.");
      } else {
        set_status(status, hit_point_index >= 0
                               ? numbered("Drag mouse to move point #", int64_t(hit_point_index) + 1)
                               : knot("Drag mouse to move knot #", hit_handle_index, hit_handle_side));
        if (readout) readout->KOT_show_move_readout_graphic(record, m);
        // Only nodes snap; handles follow the pointer exactly.
        if (can_move_points) move_hit_to(data, hit_point_index >= 0);
      }
      record->is_handled = 1;
      break;
    case KOT_EVENT_KEY_DOWN:
    case KOT_EVENT_KEY_UP: {
      const uint32_t key = hk_kinds::first_character(record);
      // The range test relies on the four arrow codes being contiguous, with up first and right
      // last.
      const bool arrow = key >= KOT_UP_ARROW_FUNCTION_KEY && key <= KOT_RIGHT_ARROW_FUNCTION_KEY;
      const bool on_something = hit_point_index >= 0 || (type == KOT_EVENT_KEY_DOWN && hit_handle_index >= 0);
      if (!arrow || !on_something || !can_move_points) break;
      record->is_handled = 1;
      // The key-up is marked as handled but moves nothing, so a press and its release make one
      // step, not two.
      if (type == KOT_EVENT_KEY_UP) break;
      HK_Position_Readout *snap = layer ? layer->get_HK_unit_scale() : nullptr;
      const KOG_Bezier_Segment node =
          nodes_of(source)->elements[hit_point_index >= 0 ? hit_point_index : hit_handle_index];
      // The step starts from the item's own data position, not from the pointer.
      const KOG_Point hit = hit_point_index >= 0                     ? node.second
                            : hit_handle_side == HK_BEZIER_HANDLE_IN ? node.first
                                                                     : node.third;
      KOG_Point q = hk_kinds::arrow_key_moved(hit, key, record->modifier_flags, snap);
      if (readout) readout->KOT_show_move_readout_graphic(record, m);
      move_hit_to(q, hit_point_index >= 0);
      break;
    }
    case KOT_EVENT_FLAGS_CHANGED:
      // Pressing or releasing shift changes what a click would do, so text and cursor are renewed
      // for the existing hit without a new test.
      HK_update_point_edit_status_text_shift(cursors, status, shift);
      if (readout) readout->KOT_update_readout_graphic(record, m);
      break;
    default:
      break;
  }
  return did_change;
}

uint8_t HK_Cubic_Bezier_Edit::KOT_resize_with_event_record(ZQ_Root *record) { return resize_or_edit_points(record); }

HK_Context_Menu *HK_Cubic_Bezier_Edit::HK_build_context_menu(ZQ_Root *event) {
  // The point editing menu appears only during a session; otherwise the inherited one is built.
  return is_tracking ? point_edit_context_menu() : HK_Graphic_Edit::HK_build_context_menu(event);
}

KOF_String_List *HK_Cubic_Bezier_Edit::get_KOF_key_table() { return bezier_edit_keys(); }

extern "C" void HK_cubic_bezier_edit_class_setup(int32_t phase) {
  if (phase != 1) return;
  bezier_edit_keys();
  bezier_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Cubic_Bezier_Edit, HK_Shape_Edit, {}, {})
