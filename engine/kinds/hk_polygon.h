// The polygon kind: data points joined by straight segments, drawn as a
// closed outline, an open polyline or a filled region through the
// coordinate mapping of the layer that holds it. The source owns the
// points and keeps their bounds (plain and warped) with the status of
// the last bounding box; the draw part maps them to view points and
// paints them, breaking the outline at missing (non-finite) points.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_widget_controller.h"

class HK_Class_Information;
class KOG_Float_Point_Array;
class KOG_Point_Array;

// The answer of a point array's bounding box: nothing computed yet, all
// points finite, no finite point, some points skipped.
enum HK_Points_Status : uint32_t {
  HK_POINTS_STATUS_NONE = 0,
  HK_POINTS_STATUS_ALL_FINITE = 1,
  HK_POINTS_STATUS_NO_FINITE = 2,
  HK_POINTS_STATUS_SOME_SKIPPED = 3,
};

class HK_Polygon_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Polygon_Source)

  KOG_Point_Array *points = nullptr;  // owned
  uint32_t points_status = HK_POINTS_STATUS_NONE;
  uint32_t warped_points_status = HK_POINTS_STATUS_NONE;
  KOT_Rectangle data_bounds = {};
  KOT_Rectangle warped_bounds = {};
  ZQ_Root *data_operation = nullptr;  // owned

  HK_Polygon_Source *KOT_init_with_master(ZQ_Root *master) override;

  // Statuses and bounds of the points (warped through the draw part's
  // mapping when it warps data points); the warped bounds become the
  // reference rectangle.
  void HK_update_geometry() override;
  // Scales and moves the points so that their warped bounds fill the
  // frame; an axis without extent keeps its scale.
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // The whole order reversed; the bounds stay as they are.
  void KOT_reverse_path_direction() override;

  // The array itself: callers edit it in place, then update the geometry.
  KOG_Point_Array *get_HK_points() const { return points; }
  uint32_t get_HK_points_status() const { return points_status; }
  uint32_t get_HK_warped_points_status() const { return warped_points_status; }
  KOT_Rectangle get_HK_data_bounds() const { return data_bounds; }
  KOT_Rectangle get_HK_warped_bounds() const { return warped_bounds; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  // Owned: the record given is taken over, the one replaced released (a
  // stacked neighbour's record is made for the source and has no other
  // owner).
  void set_HK_data_operation(ZQ_Root *value);

  // points.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Polygon_Source() override;

 private:
  void apply_transform(KOT_Transform map);
};

class HK_Polygon_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Polygon_Draw)

  KOG_Float_Point_Array *view_points = nullptr;  // owned
  uint32_t first_view_index = 0;

  HK_Polygon_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) override;
  void HK_draw_in_context(ZQ_Root *context) override;

  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  KOG_Float_Point_Array *get_HK_indexed_view_points() const { return view_points; }
  uint32_t get_HK_first_view_index() const { return first_view_index; }

  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Polygon_Draw() override;

 private:
  void add_outline(HK_Drawing_Context *context, uint32_t status);
};

class HK_Polygon : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Polygon)

  static HK_Class_Information *HK_class_information();
  HK_Polygon *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// The polygon kind's script part (slot 6 of its record).
class HK_Polygon_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Polygon_Script_Part)
  // The nested coder is left without a parent after the base decode.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_polygon_class_setup(int32_t phase);
