// The frame-geometry adapter: moves, sizes, rotates, flips and snaps one
// bound graphic at a time without knowing its kind. It reads the graphic's
// reference rectangle from the bounds part, computes a new rectangle (sent
// to the source part with HK_set_frame:) or an affine transform (sent with
// KOT_compute_linear_mapping:) and, when its pull flag is set, has the
// draw part pull the new data. One adapter is re-bound graphic after
// graphic; it never retains what it is bound to.
#pragma once

#include "engine/parts/hk_frame_adapter_interface.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Position_Readout;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Draw;
class KOT_Graphic_Master;
class KOT_Graphic_Source;

// Kinds of HK_adapter_flip:.
enum HK_Flip_Kind : uint32_t {
  HK_FLIP_HORIZONTAL = 1,
  HK_FLIP_VERTICAL = 2,
};

// The edit parts reach it through the frame-adapter interface.
class HK_Frame_Geometry_Adapter : public HK_Frame_Adapter_Interface {
  ZQ_DECLARE_CLASS(HK_Frame_Geometry_Adapter)

  // All plain references.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Bounds_Part *bounds_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Master *owner = nullptr;
  HK_Position_Readout *unit_scale = nullptr;
  uint8_t pulls_draw_data = 0;

  HK_Frame_Geometry_Adapter *KOF_init() override;

  // Stores the graphic and fetches its bounds, source and draw parts, its
  // owner and the unit scale of the owner's edit part (none without one).
  void HK_bind_to_graphic(KOT_Graphic_Master *bound) override;
  // HK_pull_source_data on the draw part whatever the flag.
  void HK_adapter_pull_draw_data();
  void HK_adapter_pull_graphic() { HK_adapter_pull_draw_data(); }

  // Rectangle operations (the result goes to HK_set_frame:).
  void HK_adapter_set_frame(KOT_Rectangle frame) override;
  void HK_adapter_refresh_frame();
  void HK_adapter_move_left_edge_to(double x);
  void HK_adapter_move_right_edge_to(double x);
  void HK_adapter_move_top_edge_to(double y);
  void HK_adapter_move_bottom_edge_to(double y);
  void HK_adapter_move_center_x_to(double x);
  void HK_adapter_move_center_y_to(double y);
  void HK_adapter_move_bottom_left_to(KOT_Point point);
  void HK_adapter_move_origin_to(KOT_Point point);
  void HK_adapter_move_bottom_right_to(KOT_Point point);
  void HK_adapter_move_top_left_to(KOT_Point point);
  void HK_adapter_move_top_right_to(KOT_Point point);
  void HK_adapter_move_top_center_to(KOT_Point point);
  void HK_adapter_move_left_center_to(KOT_Point point);
  void HK_adapter_move_bottom_center_to(KOT_Point point);
  // The corners by their extremes (y grows upwards: the minimum corner is
  // the bottom left).
  void HK_adapter_move_min_corner_to(KOT_Point point) { HK_adapter_move_bottom_left_to(point); }
  void HK_adapter_move_max_x_min_y_to(KOT_Point point) { HK_adapter_move_bottom_right_to(point); }
  void HK_adapter_move_max_corner_to(KOT_Point point) { HK_adapter_move_top_right_to(point); }
  void HK_adapter_move_min_x_max_y_to(KOT_Point point) { HK_adapter_move_top_left_to(point); }
  // Label placements of the chart listings: the bottom edge centred on x at
  // y, or the left edge centred on y at x.
  void HK_place_bottom_centre_at_x_y(double x, double y) { HK_adapter_move_bottom_center_to(KOT_Point{x, y}); }
  void HK_place_left_middle_at_x_y(double x, double y) { HK_adapter_move_left_center_to(KOT_Point{x, y}); }
  void HK_adapter_move_right_center_to(KOT_Point point);
  void HK_adapter_translate_by(KOT_Point offset);
  void HK_adapter_center_frame_on(KOT_Point point);
  void HK_adapter_set_size(KOT_Point size);
  // The top-right corner moves by the offset, never below or left of the
  // bottom-left corner.
  void HK_adapter_grow_by(KOT_Point offset);

  // Transform operations (the result goes to KOT_compute_linear_mapping:);
  // angles in radians, counter-clockwise.
  void HK_adapter_rotate_about_by(KOT_Point point, double angle);
  // The inspectors' name of the same rotation.
  void HK_rotate_about_by(KOT_Point point, double radians) { HK_adapter_rotate_about_by(point, radians); }
  void HK_adapter_rotate_about_center(double angle);
  // The rotation taken through the draw part's mapping (data to view,
  // rotate, view to data) when it has one.
  void HK_adapter_rotate_in_view_about_by(KOT_Point point, double angle);
  void HK_adapter_rotate_in_view_about_frame_center(double angle);
  void HK_adapter_flip_horizontally();
  void HK_adapter_flip_vertically();
  // 1 horizontally, 2 vertically; other kinds do nothing (no pull either).
  void HK_adapter_flip(uint32_t kind);

  void HK_adapter_reset_shape_geometry();
  void HK_adapter_clear_shape_transform();

  // Snaps through the unit scale (points stay as they are without one).
  void HK_adapter_snap_corners();
  void HK_adapter_snap_center();
  void HK_adapter_snap_top_left();
  void HK_adapter_snap_top_right();
  void HK_adapter_snap_bottom_left();
  void HK_adapter_snap_bottom_right();
  void HK_adapter_snap_top_edge();
  void HK_adapter_snap_right_edge();
  void HK_adapter_snap_bottom_edge();
  void HK_adapter_snap_left_edge();

  KOT_Graphic_Master *get_HK_adapter_graphic() const { return graphic; }
  // Replaces the graphic reference only; the cached parts stay.
  void set_HK_adapter_graphic(KOT_Graphic_Master *value) { graphic = value; }
  uint8_t get_HK_adapter_pulls_draw_data() const { return pulls_draw_data; }
  void set_HK_adapter_pulls_draw_data(uint8_t value) { pulls_draw_data = value; }

 private:
  KOT_Rectangle current_frame() const;
  void send_frame(const KOT_Rectangle &frame);
  void send_transform(const KOT_Transform &transform);
  void finish();
  KOT_Point snapped(KOT_Point point) const;
  void translate_snapped(KOT_Point point);
};
