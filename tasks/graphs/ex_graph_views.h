// The views the chart tasks show their graphs in. The graph view turns
// drags into rotations of three-dimensional graphs or steps through array
// elements and otherwise hands the mouse to the graphic. The touch view
// magnifies on double click, pans while magnified and marks the last
// click; the map view starts its drags only after five points.
#pragma once

#include "pageview/charts/quorvel_code_view.h"
#include "toolkit/coding/kot_coded_values.h"

class EX_Graph_View_Controller;
class KOT_Native_Event;

class EX_Graph_View : public HK_Graphic_View {
  ZQ_DECLARE_CLASS(EX_Graph_View)
  EX_Graph_View *KOF_init() override;
  EX_Graph_View *KOI_init_with_frame(KOT_Rectangle frame) override;

  // The controller's hit timer goes; the graphic hears the move when the
  // controller touches.
  void KOT_mouse_moved(KOT_Native_Event *event) override;
  // The location is kept; with a touching controller, the controller
  // prepares and the graphic hears the click.
  void KOT_mouse_down(KOT_Native_Event *event) override;
  // Yaw dx / 200 and pitch dy / -200 to the controller, which rebuilds;
  // a pending hit report and the information panel go.
  void KOT_mouse_dragged(KOT_Native_Event *event) override;
  // The graphic hears the release; a drag ends with one more rebuild.
  void KOT_mouse_up(KOT_Native_Event *event) override;
  // The graphic hears the exit; the information panel goes.
  void KOT_mouse_exited(KOT_Native_Event *event) override;

  virtual EX_Graph_View_Controller *get_EX_graph_view_controller() { return EX_graph_view_controller; }
  virtual void set_EX_graph_view_controller(EX_Graph_View_Controller *controller) {
    EX_graph_view_controller = controller;
  }
  virtual uint8_t get_EX_is_magnified() { return EX_is_magnified; }
  virtual void set_EX_is_magnified(uint8_t flag) { EX_is_magnified = flag; }
  virtual uint8_t get_EX_is_dragging() { return EX_is_dragging; }
  virtual void set_EX_is_dragging(uint8_t flag) { EX_is_dragging = flag; }

  EX_Graph_View_Controller *EX_graph_view_controller = nullptr;  // not owned
  uint8_t EX_is_magnified = 0;
  uint8_t EX_is_dragging = 0;
  KOT_Point EX_previous_location = {0, 0};
};

class EX_Touch_View : public QuorvelCodeView {
  ZQ_DECLARE_CLASS(EX_Touch_View)
  EX_Touch_View *KOF_init() override;
  EX_Touch_View *KOI_init_with_frame(KOT_Rectangle frame) override;

  // The graphic, then (when the last click is marked) a square of 8 x 8
  // points of grey 0.5 at alpha 0.5 centred on the mouse-down point.
  void KOI_draw_in_rect(KOT_Rectangle dirty) override;
  // An animation stops; a single click marks the point and reaches the
  // graphic when the controller touches; a double click magnifies twice
  // around the click, or clears the magnification.
  void KOT_mouse_down(KOT_Native_Event *event) override;
  // Back inside the limits when magnified, the animation resumed, the
  // graphic's own drag, one rebuild.
  void KOT_mouse_dragged(KOT_Native_Event *event) override;
  // YES once the mouse went 5 points or more from where the drag began.
  virtual uint8_t EX_qualify_touches_moved(KOT_Native_Event *event);
  // Yaw and pitch of the move since the previous location, over 200.
  virtual void EX_rotation_touches_moved(KOT_Native_Event *event);
  // Moves the magnified view with the mouse, at most the pan border past
  // the superview's edges.
  virtual void EX_panning_touches_moved(KOT_Native_Event *event);
  // The view back inside its superview's edges.
  virtual void EX_pan_to_limits();

  virtual EX_Graph_View_Controller *EX_view_controller() { return view_controller; }
  virtual void setEX_view_controller(EX_Graph_View_Controller *controller) { view_controller = controller; }
  virtual int8_t EX_is_magnified() { return is_magnified; }
  virtual void setEX_is_magnified(int8_t flag) { is_magnified = flag; }
  virtual int8_t EX_is_dragging() { return is_dragging; }
  virtual void setEX_is_dragging(int8_t flag) { is_dragging = flag; }
  virtual KOT_Point EX_mouse_down_point() { return mouse_down_point; }
  virtual void setEX_mouse_down_point(KOT_Point point) { mouse_down_point = point; }
  virtual int8_t EX_does_draw_touch_point() { return does_draw_touch_point; }
  virtual void setEX_does_draw_touch_point(int8_t flag) { does_draw_touch_point = flag; }
  double get_EX_magnification_scale() { return EX_magnification_scale; }

 protected:
  KOT_Point location_of(KOT_Native_Event *event);
  // The clamp of the frame's origin to the superview with the border.
  void move_within(KOT_Point wanted, double border);

  EX_Graph_View_Controller *view_controller = nullptr;  // not owned
  int8_t is_magnified = 0;
  int8_t is_dragging = 0;
  double EX_magnification_scale = 1.0;
  double EX_pan_border = 30.0;
  int8_t EX_was_animating = 0;
  KOT_Point mouse_down_point = {0, 0};
  KOT_Point EX_drag_start_point = {0, 0};
  int8_t EX_drag_has_started = 0;
  int8_t does_draw_touch_point = 0;
  int8_t EX_does_use_layer_raster = 0;
  KOT_Point previous_location = {0, 0};
};

class EX_Map_View : public EX_Touch_View {
  ZQ_DECLARE_CLASS(EX_Map_View)
  EX_Map_View *KOF_init() override;
  // Nothing until the mouse left the five-point dead zone; then panning
  // when magnified, else the touch view's drag.
  void KOT_mouse_dragged(KOT_Native_Event *event) override;
};
