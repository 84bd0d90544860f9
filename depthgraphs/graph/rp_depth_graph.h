// The perspective graph: a single-coordinate graph that also owns up to
// six plane graphs, ordinary two-dimensional graphs that its draw part
// lays onto the faces of the frame box (the Y-Z, X-Z and X-Y faces at the
// minimum and the maximum of the third coordinate). The source part keeps
// the three axis limits and the frame box the limits are mapped into; the
// container auto-resizes the graph like the single-coordinate graph's.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/graphs/hk_single_coordinate_graph.h"

// Plane kinds, in the master's order: the minimum faces, then the maximum
// faces.
enum RP_Plane_Kind : uint32_t {
  RP_PLANE_YZ_MINIMUM = 0,
  RP_PLANE_XZ_MINIMUM = 1,
  RP_PLANE_XY_MINIMUM = 2,
  RP_PLANE_YZ_MAXIMUM = 3,
  RP_PLANE_XZ_MAXIMUM = 4,
  RP_PLANE_XY_MAXIMUM = 5,
};
inline constexpr uint32_t RP_PLANE_COUNT = 6;

class RP_Perspective_Graph : public HK_Single_Coordinate_Graph {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph)

  // Owned (released by the destructor); the setters only store.
  KOT_Graphic_Master *planes[RP_PLANE_COUNT] = {};

  RP_Perspective_Graph *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static HK_Class_Information *HK_class_information();

  // The plane of a kind (0 to 5); nil past the six.
  KOT_Graphic_Master *RP_plane_of_kind(uint32_t kind) const { return kind < RP_PLANE_COUNT ? planes[kind] : nullptr; }
  void RP_set_plane_of_kind_plane(uint32_t kind, KOT_Graphic_Master *plane) {
    if (kind < RP_PLANE_COUNT) planes[kind] = plane;
  }

  KOT_Graphic_Master *get_RP_yz_minimum_plane() const { return planes[RP_PLANE_YZ_MINIMUM]; }
  void set_RP_yz_minimum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_YZ_MINIMUM] = plane; }
  KOT_Graphic_Master *get_RP_xz_minimum_plane() const { return planes[RP_PLANE_XZ_MINIMUM]; }
  void set_RP_xz_minimum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_XZ_MINIMUM] = plane; }
  KOT_Graphic_Master *get_RP_xy_minimum_plane() const { return planes[RP_PLANE_XY_MINIMUM]; }
  void set_RP_xy_minimum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_XY_MINIMUM] = plane; }
  KOT_Graphic_Master *get_RP_yz_maximum_plane() const { return planes[RP_PLANE_YZ_MAXIMUM]; }
  void set_RP_yz_maximum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_YZ_MAXIMUM] = plane; }
  KOT_Graphic_Master *get_RP_xz_maximum_plane() const { return planes[RP_PLANE_XZ_MAXIMUM]; }
  void set_RP_xz_maximum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_XZ_MAXIMUM] = plane; }
  KOT_Graphic_Master *get_RP_xy_maximum_plane() const { return planes[RP_PLANE_XY_MAXIMUM]; }
  void set_RP_xy_maximum_plane(KOT_Graphic_Master *plane) { planes[RP_PLANE_XY_MAXIMUM] = plane; }

  // The base's answer, else the first plane's that answers.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // The base first, then each plane in order.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  void KOT_link_arrangers_from(KOF_Object_Array *graphics) { KOT_resolve_arranger_references(graphics); }
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;

  // The six plane keys after the single-coordinate graph's; nil planes
  // are not written.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The planes read are owned by this graph, locked and not
  // geometry-editable; the draw part refills its slots.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Perspective_Graph() override;
};

class RP_Perspective_Graph_Source : public HK_Single_Coordinate_Graph_Source {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Source)

  KOG_Box3D axis_limits = {{0, 0, 0}, {10, 10, 10}};
  KOG_Box3D frame_box = {{0, 0, 0}, {1, 1, 1}};

  RP_Perspective_Graph_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The base's frame; the frame box spans the frame's width in x and y
  // and its height in z; each plane gets the frame of its face.
  void HK_set_frame(KOT_Rectangle frame) override;
  // The base, then the planes' sources (X-Y, X-Z, Y-Z minimum, then the
  // maximum planes in the same order).
  void HK_update_geometry() override;

  KOG_Box3D get_RP_axis_limits() const { return axis_limits; }
  void set_RP_axis_limits(KOG_Box3D box) { axis_limits = box; }
  KOG_Box3D get_RP_frame_box() const { return frame_box; }
  void set_RP_frame_box(KOG_Box3D box) { frame_box = box; }

  // axis_limits and frame_box, always written.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class RP_Perspective_Graph_Container : public HK_Single_Coordinate_Graph_Container {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Container)

  RP_Perspective_Graph_Container *KOT_init_with_master(ZQ_Root *master) override;
  // The single-coordinate graph container's resizing (the source part's
  // frame setter places the planes).
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  // One key, "reserved", under which nothing is written.
  static KOF_String_List *get_KOF_key_table();
};

// The eight members of a perspective graph as a plain record (nothing
// owned, nothing archived); nothing in the system makes one.
class RP_Perspective_Graph_Parameters : public HK_Single_Coordinate_Graph_Parameters {
  ZQ_DECLARE_CLASS(RP_Perspective_Graph_Parameters)
};

// The perspective graph of a graphic or of one of its parts; nil otherwise.
RP_Perspective_Graph *RP_perspective_graph_of(ZQ_Root *object);

extern "C" void RP_perspective_graph_class_setup(int32_t phase);
