// The trajectory kind: a smooth path through data points drawn as a cubic
// Bezier spline. Each point is a node with an incoming and an outgoing
// handle; consecutive nodes are joined by a cubic curve, and every node
// carries the markers and labels of its point tag. Its data text is the
// Bezier data text and its edit part the spline's (an open curve).
#pragma once

#include "engine/kinds/hk_bezier_data_text.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/parts/hk_data_text.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "engine/parts/hk_widget_controller.h"

class HK_Bezier_Node_Tag;
class HK_Class_Information;
class HK_Kind_Descriptor;
class KOG_Bezier_Segment_Array;
class KOG_Float_Bezier_Segment_Array;
class KOG_Hepta_Array;

class HK_Trajectory_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Trajectory_Source)

  KOG_Bezier_Segment_Array *segments = nullptr;  // owned
  uint32_t points_status = 0;
  uint32_t warped_points_status = 0;
  KOT_Rectangle data_bounds = {};
  KOT_Rectangle warped_bounds = {};
  ZQ_Root *data_operation = nullptr;  // owned; neither archived nor applied

  HK_Trajectory_Source *KOT_init_with_master(ZQ_Root *master) override;
  void HK_update_geometry() override;
  // Nodes and handles scaled and moved so that the warped bounds fill the
  // frame; an axis without extent keeps its scale.
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // The order of the records reversed, each keeping its own handles.
  void KOT_reverse_path_direction() override;

  KOG_Bezier_Segment_Array *get_HK_bezier_segments() const { return segments; }
  KOG_Bezier_Segment_Array *get_HK_curve_segments() const { return segments; }
  uint32_t get_HK_points_status() const { return points_status; }
  uint32_t get_HK_warped_points_status() const { return warped_points_status; }
  KOT_Rectangle get_HK_bezier_data_bounds() const { return data_bounds; }
  KOT_Rectangle get_HK_bezier_warped_bounds() const { return warped_bounds; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  // Takes the record over and releases the one it replaces.
  void set_HK_data_operation(ZQ_Root *value);

  // bezier_segments.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Trajectory_Source() override;

 private:
  void apply_transform(KOT_Transform map);
};

class HK_Trajectory_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Trajectory_Draw)

  KOG_Float_Bezier_Segment_Array *view_segments = nullptr;  // owned
  KOG_Hepta_Array *segment_colors = nullptr;                // owned
  HK_Bezier_Node_Tag *point_tag = nullptr;                  // owned
  uint32_t style_number = 1;

  HK_Trajectory_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // The passes (depth copies, clip, fill, stroke); effects are left out
  // when `plain` is 1.
  void HK_draw_curve_in_context_plain(ZQ_Root *context, uint8_t plain);

  KOG_Float_Bezier_Segment_Array *get_HK_view_bezier_segments() const { return view_segments; }
  void set_HK_view_bezier_segments(KOG_Float_Bezier_Segment_Array *value);
  KOG_Hepta_Array *get_HK_segment_colors() const { return segment_colors; }
  void set_HK_segment_colors(KOG_Hepta_Array *value);
  HK_Bezier_Node_Tag *get_HK_point_tag() const { return point_tag; }
  // Takes the tag over; the one replaced is released.
  void set_HK_point_tag(HK_Bezier_Node_Tag *value);
  uint32_t get_HK_style_number() const { return style_number; }
  void set_HK_style_number(uint32_t value) { style_number = value; }

  // point_tag, segment_colors.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Trajectory_Draw() override;

 private:
  void add_curve(HK_Drawing_Context *context, uint8_t mode);
};

class HK_Trajectory : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Trajectory)

  static HK_Class_Information *HK_class_information();
  HK_Trajectory *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Trajectory_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Trajectory_Script_Part)
  // The draw part's point tag takes the range of its values.
  void KOT_did_run_program() override;
  // The nested coder is left without a parent after the base decode.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};


// The spline's edit part with the closed option off.
class HK_Trajectory_Edit : public HK_Cubic_Bezier_Edit {
  ZQ_DECLARE_CLASS(HK_Trajectory_Edit)

  HK_Trajectory_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new trajectory: fill off, a node tag and six nodes whose handles lie
  // on them.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  void HK_ensure_point_tag();
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;
  // While a node is dragged: the curve without effects, then handle and
  // node markers; otherwise the curve and its tag.
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
};

// The trajectory's nodes as text: the Bezier data text's.
class HK_Trajectory_Data_Text : public HK_Bezier_Data_Text {
  ZQ_DECLARE_CLASS(HK_Trajectory_Data_Text)
};

extern "C" void HK_trajectory_class_setup(int32_t phase);
