// The scatter kind: data points drawn as a point cloud with the markers
// and labels of a point tag, each joined by a spoke to a centre point (the
// default) or all joined in order into an outline that is clipped, filled
// and stroked. The source and draw parts build on the polygon kind's,
// whose point editing the scatter's edit part takes over.
#pragma once

#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"

class HK_Point_List_Tag;
class KOG_Hepta_Array;

// How the centre is found. Types from 100 up draw spokes, below 100 an
// outline; other types keep the centre as it was.
enum HK_Scatter_Center_Type : uint32_t {
  HK_SCATTER_CENTER_OUTLINE = 0,
  HK_SCATTER_CENTER_SPOKES = 100,
  HK_SCATTER_CENTER_MEAN = 101,
  HK_SCATTER_CENTER_MIDDLE = 102,
  HK_SCATTER_CENTER_ORIGIN = 103,
};

class HK_Scatter_Source : public HK_Polygon_Source {
  ZQ_DECLARE_CLASS(HK_Scatter_Source)

  KOT_Point center_point = {0, 0};
  uint32_t center_type = HK_SCATTER_CENTER_MEAN;

  HK_Scatter_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The data operation's recomputation, the polygon's statuses and bounds,
  // then the centre by its type.
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;
  uint8_t HK_prepare_dependent_update();
  void HK_finish_dependent_update();

  KOT_Point get_HK_center_point() const { return center_point; }
  uint32_t get_HK_center_type() const { return center_type; }
  void set_HK_center_type(uint32_t value) { center_type = value; }
  // The inspectors' names of the centre type.
  uint32_t get_HK_center_point_type() const { return center_type; }
  void set_HK_center_point_type(uint32_t value) { center_type = value; }
  // points, center_type, data_operation.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  // A change of the points: the data operation is told and detached, then
  // takes the moved points as its own values.
  ZQ_Root *begin_change();
  void finish_change(ZQ_Root *operation);
};

class HK_Scatter_Draw : public HK_Polygon_Draw {
  ZQ_DECLARE_CLASS(HK_Scatter_Draw)

  HK_Point_List_Tag *point_tag = nullptr;     // owned
  KOG_Hepta_Array *segment_colors = nullptr;  // owned
  KOG_Float_Point view_center = {0, 0};

  HK_Scatter_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // Spokes or outline (effects left out when `plain` is 1).
  void HK_draw_shape_in_context_plain(ZQ_Root *context, uint8_t plain);

  HK_Point_List_Tag *get_HK_point_tag() const { return point_tag; }
  // Takes the tag over (the one replaced is released) and binds it to the
  // view points.
  void set_HK_point_tag(HK_Point_List_Tag *tag);
  KOG_Hepta_Array *get_HK_segment_colors() const { return segment_colors; }
  void set_HK_segment_colors(KOG_Hepta_Array *colors);
  KOG_Float_Point get_HK_view_center() const { return view_center; }

  // point_tag, segment_colors.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Scatter_Draw() override;

 private:
  void add_outline(HK_Drawing_Context *context, uint32_t status, uint8_t mode);
};

class HK_Scatter : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Scatter)

  static HK_Class_Information *HK_class_information();
  HK_Scatter *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Scatter_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Scatter_Script_Part)
  // The draw part's point tag takes the range of its values.
  void KOT_did_run_program() override;
  // The nested coder is left without a parent after the base decode.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Scatter_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(HK_Scatter_Edit)

  HK_Scatter_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new scatter: fill off, a point tag and six points.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  void HK_ensure_point_tag();
  // The same, as the chart makers ask the edit part for a tag.
  void HK_make_point_tag() { HK_ensure_point_tag(); }
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  uint32_t HK_paint_kind() override;
  KOT_Color_Value *HK_paint_color() override;
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;
  // While a point is dragged: spokes or the outline without effects and
  // markers on the points; otherwise with the tag.
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The scatter's point text: the point text as it stands (points in the
// order of the text).
class HK_Scatter_Data_Text : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(HK_Scatter_Data_Text)
};

extern "C" void HK_scatter_class_setup(int32_t phase);
