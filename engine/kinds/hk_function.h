// The function kind: a data curve y(x) through double-precision points,
// mapped through the graph's coordinate mapping, optionally closed down to
// its base line (or to a neighbouring curve) and filled, stroked as one
// line, per segment in colours or as steps, and tagged at its points. The
// source and draw parts build on the polygon kind's, whose point editing
// the function's edit part takes over.
#pragma once

#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"

class HK_Point_List_Tag;
class KOG_Hepta_Array;
class KOT_Font;

// How a function's points are drawn.
enum HK_Function_Representation : uint32_t {
  HK_FUNCTION_REPRESENTATION_NONE = 0,
  HK_FUNCTION_REPRESENTATION_CURVE = 1,
  HK_FUNCTION_REPRESENTATION_TREADS = 3,
  HK_FUNCTION_REPRESENTATION_STEPS = 4,
};

// From this many points on, the view points are pixel-filtered.
inline constexpr uint32_t HK_FUNCTION_FILTER_COUNT = 32768;

class HK_Function_Source : public HK_Polygon_Source {
  ZQ_DECLARE_CLASS(HK_Function_Source)

  HK_Function_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The data operation's recomputation first, then the polygon's statuses
  // and bounds.
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  // Not supported by this kind: each reports and changes nothing.
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;
  // Brackets a change of points other graphics depend on.
  uint8_t HK_prepare_dependent_update();
  void HK_finish_dependent_update();

  // points, data_operation.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Function_Draw : public HK_Polygon_Draw {
  ZQ_DECLARE_CLASS(HK_Function_Draw)

  HK_Point_List_Tag *point_tag = nullptr;  // owned
  uint32_t representation_type = HK_FUNCTION_REPRESENTATION_CURVE;
  uint32_t fill_closure_count = 0;
  KOG_Hepta_Array *segment_colors = nullptr;          // owned
  KOG_Float_Point_Array *tag_view_points = nullptr;   // owned
  KOT_Graphic_Master *fill_reference_graphic = nullptr;  // not owned

  HK_Function_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // The passes (depth copies, clip, fill, stroke) and the tag; the effects
  // are left out when `plain` is 1. The count of curve points drawn.
  uint32_t HK_draw_curve_in_context_plain(ZQ_Root *context, uint8_t plain);
  // The tag's markers and labels at the curve's own points (the fill
  // closure is not tagged).
  void HK_draw_point_tag_in_context(ZQ_Root *context);

  HK_Point_List_Tag *get_HK_point_tag() const { return point_tag; }
  // Takes the tag over (the one replaced is released) and binds it to the
  // view points.
  void set_HK_point_tag(HK_Point_List_Tag *tag);
  uint32_t get_HK_representation_type() const { return representation_type; }
  void set_HK_representation_type(uint32_t value) { representation_type = value; }
  // The draw style is the representation (2: filled to the base line).
  void set_HK_function_draw_style(uint32_t value) { representation_type = value; }
  uint32_t get_HK_fill_closure_count() const { return fill_closure_count; }
  KOG_Hepta_Array *get_HK_segment_colors() const { return segment_colors; }
  void set_HK_segment_colors(KOG_Hepta_Array *colors);
  KOG_Float_Point_Array *get_HK_tag_view_points() const { return tag_view_points; }
  KOG_Float_Point_Array *get_HK_indexed_view_points() const { return tag_view_points ? tag_view_points : view_points; }
  KOT_Graphic_Master *get_HK_fill_reference_graphic() const { return fill_reference_graphic; }
  // The view points of the curve itself (less the fill closure).
  uint32_t HK_curve_point_count() const;

  // representation_type, point_tag, segment_colors.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Function_Draw() override;

 private:
  void close_fill(uint32_t status);
  void add_curve(HK_Drawing_Context *context, uint32_t status, uint8_t mode);
};

class HK_Function : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Function)

  static HK_Class_Information *HK_class_information();
  HK_Function *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Function_Script_Part : public HK_Widget_Controller {
  ZQ_DECLARE_CLASS(HK_Function_Script_Part)
  // The draw part's point tag takes the range of its values.
  void KOT_did_run_program() override;
};

class HK_Function_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(HK_Function_Edit)

  ZQ_Root *carried_object = nullptr;  // owned

  HK_Function_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new function: fill off, a point tag and five points.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  void HK_ensure_point_tag();
  // The same, as the chart makers ask the edit part for a tag.
  void HK_make_point_tag() { HK_ensure_point_tag(); }
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  uint32_t HK_paint_kind() override;
  KOT_Color_Value *HK_paint_color() override;
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;
  void HK_draw_in_context(ZQ_Root *context) override;

  ZQ_Root *get_HK_carried_object() const { return carried_object; }
  void set_HK_carried_object(ZQ_Root *value);

  // carried_object.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Function_Edit() override;
};

// The point text of a function: the points it reads are put in ascending x.
class HK_Function_Data_Text : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(HK_Function_Data_Text)

  static void HK_read_text_into_points_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode);
  // The page-view parsers' name: the points read, in ascending x.
  static void HK_parse_point_text_into_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode) {
    HK_read_text_into_points_mode(text, points, mode);
  }
  void HK_read_data_text(KOF_String *text) override;
};

extern "C" void HK_function_class_setup(int32_t phase);
