// The path kind: a free-form outline stored as element codes (move, line,
// curve, tangent arc, circular arc, open, close and paint commands) with
// the flat list of values they consume. The source keeps codes, values
// and the frame of the path's points; the draw part maps the values to
// view coordinates and replays the elements on the drawing context; the
// edit part hits a path only where it is filled.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_widget_controller.h"

class HK_Class_Information;
class HK_Kind_Descriptor;
class KOF_Double_Array;
class KOF_Float_Array;
class KOF_Unsigned_Array;

class HK_Path_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Path_Source)

  KOF_Double_Array *path_values = nullptr;  // owned
  KOF_Unsigned_Array *path_codes = nullptr;  // owned
  KOT_Rectangle path_frame = {};
  ZQ_Root *data_operation = nullptr;  // not owned

  HK_Path_Source *KOT_init_with_master(ZQ_Root *master) override;

  // The frame of the points the codes name (a path whose codes name no
  // point keeps its frame), copied into the reference rectangle.
  void HK_update_geometry() override;
  // Scales and moves the points onto the frame, which is stored as given.
  void HK_set_frame(KOT_Rectangle frame) override;
  // The points (not radii, not circle values) through the transform.
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // Nothing: a path keeps its direction.
  void KOT_reverse_path_direction() override;

  KOF_Double_Array *get_HK_path_values() const { return path_values; }
  // The coordinates of the path (its values), as outlines fill them.
  KOF_Double_Array *get_HK_path_points() const { return path_values; }
  // The setters take over the caller's reference and release the old array.
  void set_HK_path_values(KOF_Double_Array *values);
  KOF_Unsigned_Array *get_HK_path_codes() const { return path_codes; }
  void set_HK_path_codes(KOF_Unsigned_Array *codes);
  KOT_Rectangle get_HK_path_frame() const { return path_frame; }
  void set_HK_path_frame(KOT_Rectangle frame) { path_frame = frame; }
  // The public path's name of the frame: the bounds of its points.
  KOT_Rectangle get_HK_path_bounds() const { return path_frame; }
  void set_HK_path_bounds(KOT_Rectangle bounds) { path_frame = bounds; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  void set_HK_data_operation(ZQ_Root *value) { data_operation = value; }

  // path_values, path_codes.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Path_Source() override;

 private:
  void transform_values(KOT_Transform map);
  void copy_frame_to_reference();
};

// The frame of the points a path's codes name (curve control points and
// tangent-arc corners count; radii and circles do not). False when the
// codes name no point.
bool HK_path_points_frame(KOF_Double_Array *values, KOF_Unsigned_Array *codes, KOT_Rectangle *frame);

class HK_Path_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Path_Draw)

  KOF_Float_Array *view_values = nullptr;  // owned

  HK_Path_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  KOF_Float_Array *get_HK_view_values() const { return view_values; }
  // Takes over the caller's reference and releases the old array.
  void set_HK_view_values(KOF_Float_Array *values);

  // Clip, gradient, fill and stroke of the replayed path; `editing` is the
  // edit part's variant (its clip rule follows the clip mode, and while
  // points are edited neither clip nor gradient nor depth copies).
  void paint_path_in_context(HK_Drawing_Context *context, uint8_t editing);
  // Begin a path and replay the elements in view coordinates.
  void replay_path_in_context(HK_Drawing_Context *context);

  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Path_Draw() override;
};

class HK_Path_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Path_Edit)

  // The polygon edit part's flags and indices, kept so that the inspector
  // and scripts may read and set them; on a path only the hit-fill flag
  // changes what happens, and every hit test resets the indices to -1.
#include "engine/kinds/hk_point_edit_flag_members.inc"
  int32_t knot_index = -1;
  uint32_t knot_vertex = 0;

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The base's new graphic with a move and eight lines around an octagon.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // Hit only through the fill (with the hit-fill flag, outside point editing).
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // Paths are not point edited with the mouse: nothing, 0.
  uint8_t HK_edit_points_with_mouse(ZQ_Root *event) override;

  int32_t get_HK_knot_index() const { return knot_index; }
  void set_HK_knot_index(int32_t v) { knot_index = v; }
  uint32_t get_HK_knot_vertex() const { return knot_vertex; }
  void set_HK_knot_vertex(uint32_t v) { knot_vertex = v; }

  static KOF_String_List *get_KOF_key_table();
};

class HK_Path : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Path)

  static HK_Class_Information *HK_class_information();
  HK_Path *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// The path kind's script part (slot 6 of its record).
class HK_Path_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Path_Script_Part)
  // The nested coder is left without a parent after the base decode.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_path_class_setup(int32_t phase);
