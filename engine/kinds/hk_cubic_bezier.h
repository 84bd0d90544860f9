// The cubic Bezier kind: a spline of cubic segments through nodes kept in
// data coordinates (in handle, point, out handle). A segment runs from one
// node's point to the next one's, with the first node's out handle and the
// second's in handle as control points; a closed outline repeats the first
// node last. Unlike the other shapes it carries no shape transform: the
// nodes themselves move and scale with the frame, in the warped space of
// a mapping that warps data points. Non-finite nodes leave gaps: fills and
// clips run across them, strokes break at them.
#pragma once

#include "engine/kinds/hk_shape.h"
#include "engine/parts/hk_graphic_master.h"

class HK_Class_Information;
class HK_Drawing_Context;
class KOG_Bezier_Segment_Array;
class KOG_Float_Bezier_Segment_Array;

// The result of a node array's bounding box.
enum HK_Bezier_Bounds_Status : uint32_t {
  HK_BEZIER_BOUNDS_NONE = 0,      // not computed yet
  HK_BEZIER_BOUNDS_FINITE = 1,    // every point finite
  HK_BEZIER_BOUNDS_EMPTY = 2,     // no finite point (or no node)
  HK_BEZIER_BOUNDS_GAPS = 3,      // some points not finite
};

class HK_Cubic_Bezier_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier_Source)

  KOG_Bezier_Segment_Array *nodes = nullptr;  // owned
  uint32_t data_bounds_status = HK_BEZIER_BOUNDS_NONE;
  uint32_t frame_bounds_status = HK_BEZIER_BOUNDS_NONE;
  KOT_Rectangle data_bounds = {};
  KOT_Rectangle frame_bounds = {};
  ZQ_Root *data_operation = nullptr;  // owned; not archived here

  // Empty nodes, zero bounds and reference rectangle.
  HK_Cubic_Bezier_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Data bounds of the nodes, frame bounds in the warped space; the
  // reference rectangle becomes the frame bounds.
  void HK_update_geometry() override;
  // The nodes scaled and moved so that the frame bounds fill the frame (an
  // axis without extent keeps scale 1).
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // The order of the nodes reversed, each keeping its own handles.
  void KOT_reverse_path_direction() override;

  // The live array: callers edit it in place and then update the geometry.
  KOG_Bezier_Segment_Array *get_HK_bezier_nodes() const { return nodes; }
  // The nodes as the public curve reads them: segments of knot 1, vertex, knot 2.
  KOG_Bezier_Segment_Array *get_HK_curve_segments() const { return nodes; }
  uint32_t get_HK_data_bounds_status() const { return data_bounds_status; }
  uint32_t get_HK_frame_bounds_status() const { return frame_bounds_status; }
  KOT_Rectangle get_HK_data_bounds() const { return data_bounds; }
  KOT_Rectangle get_HK_frame_bounds() const { return frame_bounds; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  // Takes the object over and releases the one it replaces.
  void set_HK_data_operation(ZQ_Root *value);

  // bezier_nodes.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Cubic_Bezier_Source() override;

 private:
  // The map applied to every node point (in the warped space when the
  // mapping warps), then the geometry.
  void apply_transform(KOT_Transform map);
};

class HK_Cubic_Bezier_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier_Draw)

  KOG_Float_Bezier_Segment_Array *view_nodes = nullptr;  // owned

  // Empty view nodes; the attributes stroke without segmentation.
  HK_Cubic_Bezier_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The source's nodes carried to the view, then the view frame.
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // The box becomes the source's data bounds when the flag is not 1 (the
  // flag is then set), else it is widened by them.
  void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) override;

  KOG_Float_Bezier_Segment_Array *get_HK_view_nodes() const { return view_nodes; }
  // Takes the array over and releases the one it replaces.
  void set_HK_view_nodes(KOG_Float_Bezier_Segment_Array *value);

  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Cubic_Bezier_Draw() override;

 private:
  // The node path: plain for finite nodes, across (0) or broken at (1)
  // non-finite ones.
  void add_nodes(HK_Drawing_Context *context, uint8_t gap_mode);
};

class HK_Cubic_Bezier : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Cubic_Bezier)

  static HK_Class_Information *HK_class_information();
  HK_Cubic_Bezier *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_cubic_bezier_class_setup(int32_t phase);
