// The draw part of the perspective graph. On every pull it centres two
// perspective mappings on the frame box, seen from an eye on the line
// through the centre parallel to x: the graph's data coordinate (axis
// limits onto the frame box, for the data graphics) and its own view
// mapping (the frame box onto itself, carrying the planes' placements).
// It keeps eight drawing slots (data background layer, data foreground
// layer, the six planes), the transform that lays each plane onto its face,
// orders the slots by which way each face turns to the eye, draws them in
// that order (the planes through a projecting context) and hit-tests them
// in the reverse order.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"

class HK_CG_Drawing_Context;
class HK_Drawing_Context;
class HK_Hit_Test_Context;
class KOF_Unsigned_Array;
class RP_Perspective_Drawing_Context;
class RP_Perspective_Mapping;

inline constexpr uint32_t RP_SLOT_COUNT = 8;
inline constexpr uint32_t RP_SLOT_DATA_BACKGROUND = 0;
inline constexpr uint32_t RP_SLOT_DATA_FOREGROUND = 1;
// Slot of plane kind k: k + 2.
inline constexpr uint32_t RP_SLOT_FIRST_PLANE = 2;
inline constexpr double RP_DEFAULT_EYE_DISTANCE = 4.0;
inline constexpr double RP_DEFAULT_SCREEN_DISTANCE = 1.5;
// How far the eye stands (in half diagonals) for the parallel projection.
inline constexpr double RP_PARALLEL_EYE_DISTANCE = 10000.0;

class RP_Perspective_Graph_Draw : public HK_Single_Coordinate_Graph_Draw {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Draw)

  // Fields in their fixed order.
  double eye_distance = RP_DEFAULT_EYE_DISTANCE;
  double screen_distance = RP_DEFAULT_SCREEN_DISTANCE;
  uint32_t text_normalize_type = 0;
  uint8_t projection_graph_state = 0;
  RP_Perspective_Mapping *view_mapping = nullptr;  // owned
  KOT_Graphic_Master *slots[RP_SLOT_COUNT] = {};   // not retained
  KOG_Affine3D plane_transforms[RP_SLOT_COUNT];
  KOG_Affine3D inverse_plane_transforms[RP_SLOT_COUNT];
  uint32_t projected_flags[RP_SLOT_COUNT] = {0, 0, 1, 1, 1, 1, 1, 1};
  KOF_Unsigned_Array *drawing_order = nullptr;               // owned
  RP_Perspective_Drawing_Context *slot_context = nullptr;    // owned
  HK_CG_Drawing_Context *plain_slot_context = nullptr;       // owned

  RP_Perspective_Graph_Draw *KOT_init_with_master(ZQ_Root *master) override;

  // The template's background and frame graphics take the reference
  // rectangle and pull.
  void HK_update_background_and_frame();
  // Bounds from the frame, the layers, the axes and the projected planes.
  void HK_update_view_frame() override;
  void HK_union_axis_bounds(KOT_Bounds_Record *bounds) { HK_union_axis_bounds_into(bounds); }
  void RP_compute_plane_transforms();
  // The drawing order for a projecting context (RP_Perspective_Drawing_Context
  // or RP_Perspective_Vector_Output).
  void RP_order_slots_for_context(ZQ_Root *context);
  // The mappings, the layout of the flat graph, the data layers, the plane
  // transforms and each plane's layout.
  void HK_pull_source_data() override;
  // The context a slot is cached through: the slot context for a plane,
  // the plain slot context for a data layer; nil past the eight slots.
  ZQ_Root *RP_slot_context_at(uint32_t index);
  void RP_draw_slots_in_context(ZQ_Root *context);
  // The planes drawn before the data layers (turned away from the eye),
  // and those drawn after them: the back and front images of the page
  // cache.
  void HK_draw_under_data_in_context(ZQ_Root *context);
  void HK_draw_over_data_in_context(ZQ_Root *context);
  // The frame outline (the reference rectangle's corners in view
  // coordinates).
  KOG_Float_Point_Array *get_HK_frame_path() const { return outline_points; }
  void HK_draw_in_context(ZQ_Root *context) override;
  // The flat single-coordinate graph (layers, axes, grids, title) as the
  // base draws it, without handing the drawing to the edit part again.
  void RP_draw_flat_graph_in_context(ZQ_Root *context);
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context);
  // Slots 0 to 7 from the master's layers and planes; a graphic whose draw
  // part does not draw leaves its slot empty.
  void RP_refresh_plane_layers();

  double get_RP_eye_distance() const { return eye_distance; }
  void set_RP_eye_distance(double value) { eye_distance = value; }
  double get_RP_screen_distance() const { return screen_distance; }
  void set_RP_screen_distance(double value) { screen_distance = value; }
  uint32_t get_RP_text_normalize_type() const { return text_normalize_type; }
  void set_RP_text_normalize_type(uint32_t value) { text_normalize_type = value; }
  uint8_t get_RP_projection_graph_state() const { return projection_graph_state; }
  void set_RP_projection_graph_state(uint8_t value) { projection_graph_state = value; }
  RP_Perspective_Mapping *get_RP_view_mapping() const { return view_mapping; }
  // The page-view makers' name for the view mapping (the frame's).
  RP_Perspective_Mapping *get_RP_frame_mapping() const { return view_mapping; }
  void set_RP_view_mapping(RP_Perspective_Mapping *mapping) { view_mapping = mapping; }
  // Read access for the edit part and the tests.
  KOT_Graphic_Master *RP_slot_at(uint32_t index) const { return index < RP_SLOT_COUNT ? slots[index] : nullptr; }
  KOG_Affine3D RP_plane_transform_at(uint32_t index) const;
  uint32_t RP_drawing_order_at(uint32_t position) const;

  // eye_distance, screen_distance, text_normalize_type after the base's.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Perspective_Graph_Draw() override;

 private:
  template <class Context>
  void load_slot(Context *context, uint32_t slot);
  // Which slots a drawing takes: all, those before the data layers, those
  // after them.
  enum Slot_Range { k_all_slots, k_slots_under_data, k_slots_over_data };
  void draw_slots(ZQ_Root *context, Slot_Range range);
};

// The drawing order of eight depths: the slot indices sorted by ascending
// depth with a Shell sort of gaps 4 and 1 that exchanges only when the
// earlier depth is strictly greater (NaN depths never move).
void RP_order_depths(const double depths[RP_SLOT_COUNT], uint32_t order[RP_SLOT_COUNT]);
// p -> t(a(p)).
KOG_Affine3D RP_compose_affine3d(const KOG_Affine3D &t, const KOG_Affine3D &a);

extern "C" void RP_perspective_graph_draw_class_setup(int32_t phase);
