// The marker painter: the editing decorations (the squares on the points
// of a curve being edited, the resize handles around a selected graphic,
// the outline of a graphic's frame) drawn in device pixels, so that they
// keep their size at every magnification. It owns a private polygon
// graphic, a square 7 device pixels wide in one of eight colour styles,
// moves it to each requested place and paints it into a drawing context.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/core/zq_root.h"

class HK_Coordinate_Mapping;
class HK_Drawing_Context;
class KOT_Graphic_Master;

// The width of a marker in device pixels, and its half.
inline constexpr double HK_MARKER_HALF_WIDTH = 3.5;

// The class the marker square is made of.
inline constexpr const char *HK_MARKER_KIND_CLASS = "HK_Polygon";

class HK_Marker_Painter : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Marker_Painter)

  HK_Drawing_Context *context = nullptr;  // not owned
  HK_Coordinate_Mapping *mapping = nullptr;  // not owned: the view's page-point mapping
  KOT_Graphic_Master *marker = nullptr;   // owned

  // No context, no mapping, no marker: such a painter paints nothing.
  HK_Marker_Painter *KOF_init() override;
  // Builds the marker square in the style's colours.
  HK_Marker_Painter *HK_init_with_marker_style(uint32_t style);

  // With a graphic: the page-point mapping of its view; without: none.
  void HK_bind_to_context(KOT_Graphic_Master *graphic, HK_Drawing_Context *context);
  void HK_enter_device_space();
  void HK_leave_device_space();
  // A view point mapped to device pixels, then painted there.
  void HK_draw_marker_at(KOG_Float_Point point);
  void HK_draw_marker_at_device_point(KOG_Float_Point point);
  // The handles the graphic's edit part asks for, at its frame's corners
  // and edge centres.
  void HK_draw_handles_of(KOT_Graphic_Master *graphic);
  // The marker stretched over the graphic's frame.
  void HK_draw_frame_of(KOT_Graphic_Master *graphic);

  // The polygon class markers are made of (a test may set another; nil
  // returns to the named class).
  static void HK_set_marker_kind(ZQ_Class *cls);

 protected:
  ~HK_Marker_Painter() override;

 private:
  void paint_box(double x0, double y0, double x1, double y1);
};

extern "C" void HK_marker_painter_class_setup(int32_t phase);
