/*
 * Turns mouse events on the chart views into rotation, panning, magnification and fresh graph
 * queries, mostly by calling the graph view controller. In the graph view a drag becomes yaw and
 * pitch steps, and its drag flag is what the controller looks up to tell a drag from a plain move.
 * The touch view keeps the points of the last press and its magnified state, and the map view
 * chooses between panning and the ordinary drag. A press has to come before a drag, because
 * distances are measured from the points it stores.
 */
#include "tasks/graphs/ex_graph_views.h"

#include "engine/render/hk_drawing_context.h"
#include "pageview/charts/quorvel_code_selector.h"
#include "platform/ui/zqp_native_event.h"
#include "tasks/data/ex_protocols.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"

#include <cmath>

namespace {

// The event's location in the view's coordinates.
KOT_Point ex_graph_views_location(KOI_View *view, KOT_Native_Event *event) {
  // An event without native data counts as the point 0, 0, and it is returned unconverted.
  KOT_Point p = {0, 0};
  if (!event || !event->event) return p;
  p = {event->event->x, event->event->y};
  view->KOI_convert_point_from_view(&p, nullptr);
  return p;
}

uint32_t ex_graph_views_clicks(KOT_Native_Event *event) {
  return event && event->event ? event->event->click_count : 0;
}

// The information panel of the view and its controller goes.
void ex_graph_views_dismiss_information(ZQ_Root *view, ZQ_Root *controller) {
  if (QuorvelCodeSelector *panel = QuorvelCodeSelector::QC_information_for_graph_view_target(view, controller))
    panel->QC_dismiss();
}

}  // namespace

// ---------------------------------------------------------------------------
// Graph view.

ZQ_DEFINE_CLASS(EX_Graph_View, HK_Graphic_View, {}, {})

EX_Graph_View *EX_Graph_View::KOF_init() {
  HK_Graphic_View::KOF_init();
  EX_graph_view_controller = nullptr;
  return this;
}

EX_Graph_View *EX_Graph_View::KOI_init_with_frame(KOT_Rectangle frame) {
  HK_Graphic_View::KOI_init_with_frame(frame);
  EX_graph_view_controller = nullptr;
  return this;
}

void EX_Graph_View::KOT_mouse_moved(KOT_Native_Event *event) {
  if (!EX_graph_view_controller) return;
  // Any movement cancels a click report still waiting, whether or not the graph takes hits.
  EX_graph_view_controller->EX_invalidate_hit_timer();
  if (EX_graph_view_controller->EX_does_touch()) HK_Graphic_View::KOT_mouse_moved(event);
}

void EX_Graph_View::KOT_mouse_down(KOT_Native_Event *event) {
  // Stored before the touch test, because graphs that take no hits can still be dragged and need a
  // starting point.
  EX_previous_location = ex_graph_views_location(this, event);
  if (EX_graph_view_controller && EX_graph_view_controller->EX_does_touch()) {
    // Old panels and edit state go before the base handles the press, so they cannot wipe out a
    // hit it reports.
    EX_graph_view_controller->EX_prepare_for_mouse_down();
    HK_Graphic_View::KOT_mouse_down(event);
  }
}

void EX_Graph_View::KOT_mouse_dragged(KOT_Native_Event *event) {
  if (!EX_graph_view_controller) return;
  // Set before the call below, which reads this flag back from the view and drops panels and edit
  // state only when it is 1.
  EX_is_dragging = 1;
  EX_graph_view_controller->EX_invalidate_hit_timer();
  ex_graph_views_dismiss_information(this, EX_graph_view_controller);
  const KOT_Point p = ex_graph_views_location(this, event);
  const double dx = p.x - EX_previous_location.x, dy = p.y - EX_previous_location.y;
  EX_previous_location = p;
  // A move of 20 points along x adds 0.1 to the yaw, and 20 along y takes 0.1 from the pitch. The
  // stored location advances with each event, so every step counts only the latest movement.
  EX_graph_view_controller->EX_increment_yaw_angle_pitch_angle(dx / 200, dy / -200);
  EX_graph_view_controller->EX_update_graph();
  set_KOI_does_need_displayed(1);
}

void EX_Graph_View::KOT_mouse_up(KOT_Native_Event *event) {
  HK_Graphic_View::KOT_mouse_up(event);
  // A plain click ends here. After a drag the flag is lowered before the update, so the last query
  // is made with the graph at rest.
  if (EX_is_dragging != 1) return;
  EX_is_dragging = 0;
  if (EX_graph_view_controller) EX_graph_view_controller->EX_update_graph();
  set_KOI_does_need_displayed(1);
}

void EX_Graph_View::KOT_mouse_exited(KOT_Native_Event *event) {
  HK_Graphic_View::KOT_mouse_exited(event);
  // The modify panel is left open, since the pointer may be leaving the view to reach it.
  ex_graph_views_dismiss_information(this, EX_graph_view_controller);
}

// ---------------------------------------------------------------------------
// Touch view.

ZQ_DEFINE_CLASS(EX_Touch_View, QuorvelCodeView, {}, {})

EX_Touch_View *EX_Touch_View::KOF_init() {
  QuorvelCodeView::KOF_init();
  EX_magnification_scale = 1.0;
  EX_pan_border = 30.0;
  return this;
}

EX_Touch_View *EX_Touch_View::KOI_init_with_frame(KOT_Rectangle frame) {
  QuorvelCodeView::KOI_init_with_frame(frame);
  EX_magnification_scale = 1.0;
  EX_pan_border = 30.0;
  return this;
}

KOT_Point EX_Touch_View::location_of(KOT_Native_Event *event) { return ex_graph_views_location(this, event); }

void EX_Touch_View::KOI_draw_in_rect(KOT_Rectangle dirty) {
  QuorvelCodeView::KOI_draw_in_rect(dirty);
  auto *context = dynamic_cast<HK_Drawing_Context *>(get_HK_drawing_context());
  if (does_draw_touch_point != 1 || !context) return;
  const KOT_Color_Record grey = {KOT_COLOR_MODEL_GRAY, 0.5f, 0.5f, 0, 0, 0, KOT_COLOR_PALETTE_NONE, -1};
  // The marker is a square of 8 units centred on the press: at 100, 50 it spans 96 to 104 and 46
  // to 54. It is filled after the base has drawn, so it lies on top.
  const float x = float(mouse_down_point.x - 4), y = float(mouse_down_point.y - 4);
  context->HK_set_fill_color_value(&grey);
  context->HK_begin_path();
  context->HK_move_to({x, y});
  context->HK_line_to({x + 8, y});
  context->HK_line_to({x + 8, y + 8});
  context->HK_line_to({x, y + 8});
  context->HK_close_path();
  context->HK_fill_path();
}

void EX_Touch_View::KOT_mouse_down(KOT_Native_Event *event) {
  // Noted before the animation is stopped, since the controller's answer depends on the running
  // timer; a later drag uses the note to start it again.
  EX_was_animating = view_controller && view_controller->EX_is_animating() ? 1 : 0;
  if (EX_was_animating) view_controller->EX_stop_animation();
  const KOT_Point p = location_of(event);
  mouse_down_point = EX_drag_start_point = previous_location = p;
  EX_drag_has_started = 0;
  if (ex_graph_views_clicks(event) <= 1) {
    if (view_controller && view_controller->EX_does_touch()) {
      does_draw_touch_point = 1;
      QuorvelCodeView::KOT_mouse_down(event);
    }
    return;
  }
  does_draw_touch_point = 0;
  // The first click of the pair may have scheduled a report, which the double click cancels.
  if (view_controller) view_controller->EX_invalidate_hit_timer();
  if (is_magnified) {
    is_magnified = 0;
    EX_magnification_scale = 1;
  } else {
    const KOT_Rectangle f = get_KOI_frame();
    is_magnified = 1;
    EX_magnification_scale = 2;
    const double width = f.maximum.x - f.minimum.x, height = f.maximum.y - f.minimum.y;
    // The frame doubles around the point clicked. For a frame from 0, 0 to 400, 300 and a click at
    // 100, 50, the origin becomes -100, -50 and the size 800 by 600; the spot, now at 200, 100 in
    // the view, stays under the pointer.
    const KOT_Point origin = {f.minimum.x - p.x, f.minimum.y - p.y};
    KOI_update_to_frame({origin, {origin.x + 2 * width, origin.y + 2 * height}});
  }
  set_KOI_does_need_displayed(1);
}

void EX_Touch_View::KOT_mouse_dragged(KOT_Native_Event *event) {
  if (is_magnified) EX_pan_to_limits();
  if (EX_was_animating && view_controller) view_controller->EX_start_animation();
  is_dragging = 0;
  QuorvelCodeView::KOT_mouse_dragged(event);
  if (view_controller) view_controller->EX_update_graph();
  set_KOI_does_need_displayed(1);
  previous_location = location_of(event);
}

uint8_t EX_Touch_View::EX_qualify_touches_moved(KOT_Native_Event *event) {
  if (EX_drag_has_started) return 1;
  const KOT_Point p = location_of(event);
  // Movement below 5 on both axes is not yet a drag: an offset of 4, 4 is ignored and 5, 0 starts
  // one. Once started it stays started until the next press, even if the pointer returns.
  if (std::fabs(p.x - EX_drag_start_point.x) < 5 && std::fabs(p.y - EX_drag_start_point.y) < 5) return 0;
  EX_drag_has_started = 1;
  return 1;
}

// Steps are measured from previous_location, which is not advanced here; the ordinary drag handler
// does that after its own work.
void EX_Touch_View::EX_rotation_touches_moved(KOT_Native_Event *event) {
  is_dragging = 1;
  const KOT_Point p = location_of(event);
  if (view_controller) {
    view_controller->EX_increment_yaw_angle((p.x - previous_location.x) / 200);
    view_controller->EX_increment_pitch_angle((p.y - previous_location.y) / 200);
    view_controller->EX_update_graph();
  }
  set_KOI_does_need_displayed(1);
}

void EX_Touch_View::move_within(KOT_Point wanted, double border) {
  KOT_Rectangle s = {};
  if (KOI_View *superview = get_KOI_superview()) s = superview->get_KOI_bounds();
  const KOT_Rectangle f = get_KOI_frame();
  const double width = f.maximum.x - f.minimum.x, height = f.maximum.y - f.minimum.y;
  auto clamp = [](double value, float lower, float upper) {
    if (lower > value) return double(lower);
    if (value > upper) return double(upper);
    return value;
  };
  const KOT_Point origin = {
      clamp(wanted.x, float(s.maximum.x - width - border), float(s.minimum.x + border)),
      clamp(wanted.y, float(s.maximum.y - height - border), float(s.minimum.y + border))};
  if (origin.x == f.minimum.x && origin.y == f.minimum.y) return;
  KOI_update_to_frame({origin, {origin.x + width, origin.y + height}});
  // With a layer raster the frame is moved without asking for a new drawing.
  if (!EX_does_use_layer_raster) set_KOI_does_need_displayed(1);
}

void EX_Touch_View::EX_panning_touches_moved(KOT_Native_Event *event) {
  is_dragging = 1;
  const KOT_Point p = location_of(event);
  const KOT_Rectangle f = get_KOI_frame();
  // The location is in the view's own coordinates, so once the frame has followed the pointer the
  // difference returns to zero. That is why previous_location stays at the press point during a
  // pan.
  move_within({p.x - previous_location.x + f.minimum.x, p.y - previous_location.y + f.minimum.y}, EX_pan_border);
}

void EX_Touch_View::EX_pan_to_limits() {
  const KOT_Rectangle f = get_KOI_frame();
  // With no border, a gap left at an edge by panning is closed.
  move_within(f.minimum, 0);
}

// ---------------------------------------------------------------------------
// Map view.

ZQ_DEFINE_CLASS(EX_Map_View, EX_Touch_View, {}, {})

EX_Map_View *EX_Map_View::KOF_init() {
  EX_Touch_View::KOF_init();
  return this;
}

void EX_Map_View::KOT_mouse_dragged(KOT_Native_Event *event) {
  // Small jitter during a press stops here, so it neither cancels the click report nor moves the
  // map.
  if (!EX_qualify_touches_moved(event)) return;
  does_draw_touch_point = 0;
  if (view_controller) view_controller->EX_invalidate_hit_timer();
  if (is_magnified)
    EX_panning_touches_moved(event);
  else
    EX_Touch_View::KOT_mouse_dragged(event);
}
