// The 3-D scatter: a list of three-dimensional data points inside a
// perspective graph, drawn as a line through the points in data order and,
// through its point tags, a marker and an optional label at every point,
// farthest first. The master, the source part holding the points, the data
// companion turning them into text and back, the draw part projecting and
// ordering them, the point tags and the edit part (kind descriptor,
// creation with the example sphere, hit test, refusal of direct edits).
#pragma once

#include "arrays/core/kog_types.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Class_Information;
class HK_Hit_Test_Context;
class HK_Kind_Descriptor;
class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOG_Float_Point_Array;
class KOG_Hepta_Array;
class KOG_Point3D_Array;
class KOT_Color_Value;

// The result of computing the box of the points.
enum RP_Bounds_Status : uint32_t {
  RP_BOUNDS_NOT_COMPUTED = 0,
  RP_BOUNDS_ALL_FINITE = 1,
  RP_BOUNDS_NONE_FINITE = 2,
  RP_BOUNDS_SOME_FINITE = 3,
};

// How markers are coloured (the draw part's colour mode).
enum RP_Scatter_Color_Mode : uint32_t {
  RP_COLOR_MARKER = 0,
  RP_COLOR_TAG_COLORS = 1,
  RP_COLOR_MARKER_TOO = 2,
  RP_COLOR_HEIGHT = 3,
  RP_COLOR_NEARNESS = 4,
  RP_COLOR_MODE_LAST = RP_COLOR_NEARNESS,
};

// Label kinds of the 3-D point tags.
enum RP_Tag_Label_Kind : uint32_t {
  RP_LABEL_NONE = 0,
  RP_LABEL_NUMBER = 1,
  RP_LABEL_X = 2,
  RP_LABEL_Y = 3,
  RP_LABEL_Z = 4,
  RP_LABEL_XYZ = 5,
  RP_LABEL_AFFIXES = 6,
  RP_LABEL_VALUE = 7,
  RP_LABEL_TEXT = 8,
};

class RP_Scatter3D : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(RP_Scatter3D)

  static HK_Class_Information *HK_class_information();
  RP_Scatter3D *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // Nil unless the coder's owner draws under the perspective mapping.
  static ZQ_Root *KOT_decoded_instance_with(KOF_Keyed_Coder *coder);
  // One key, "reserved".
  static KOF_String_List *get_KOF_key_table();
};

class RP_Scatter3D_Source : public HK_Graphic_Source, public RP_Point_Bounds_Source {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Source)

  KOG_Point3D_Array *points = nullptr;  // owned
  uint32_t center_type = 0;
  uint32_t bounds_status = RP_BOUNDS_NOT_COMPUTED;
  KOG_Box3D point_bounds = {{0, 0, 0}, {0, 0, 0}};
  ZQ_Root *data_operation = nullptr;  // owned

  RP_Scatter3D_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Stacking applied, the listing refreshed, the bounds and their status
  // recomputed and projected into the reference rectangle.
  void HK_update_geometry() override;
  // The frame follows from the points: nothing changes.
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  KOG_Point3D_Array *get_RP_points() const { return points; }
  // The page-view makers' name for the points.
  KOG_Point3D_Array *get_RP_points3d() const { return points; }
  // Stores the array as given: the source releases it at its end.
  void set_RP_points(KOG_Point3D_Array *value) { points = value; }
  uint32_t get_HK_center_type() const { return center_type; }
  void set_HK_center_type(uint32_t value) { center_type = value; }
  uint32_t get_HK_bounds_status() const { return bounds_status; }
  void set_HK_bounds_status(uint32_t value) { bounds_status = value; }
  KOG_Box3D get_RP_point_bounds() override { return point_bounds; }
  // The page-view makers' name for the same bounds.
  KOG_Box3D get_RP_data_bounds() { return point_bounds; }
  void set_RP_point_bounds(KOG_Box3D value) { point_bounds = value; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  // Stores the operation as given: the source releases it at its end.
  void set_HK_data_operation(ZQ_Root *value) { data_operation = value; }

  // points, center_type.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Scatter3D_Source() override;
};

// The 3-D scatter's point text: "x y z" a point, a line feed between
// points, none after the last.
class RP_Scatter3D_Data : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Data)

  // The mode is not used: numbers are written with single blanks.
  static void RP_write_points_to_text_mode(KOG_Point3D_Array *points, KOF_String *text, uint32_t mode);
  // Triples of numbers across white space (and commas in mode 3); reading
  // stops at the first token that is not a number, and an incomplete
  // triple is dropped.
  static void RP_read_points_from_text_into_mode(KOF_String *text, KOG_Point3D_Array *points, uint32_t mode);
  // The page-view parsers' entry: the same reading into the 3-D scatter
  // data they hold (a 3-D point array; anything else is left alone).
  static void RP_parse_scatter3d_text_into_mode(KOF_String *text, ZQ_Root *data, uint32_t mode);

  void HK_write_data_text(KOF_String *text) override;
  void HK_read_data_text(KOF_String *text) override;
};

class RP_Scatter3D_Point_Tags;

class RP_Scatter3D_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Draw)

  uint32_t color_mode = RP_COLOR_MARKER;
  RP_Scatter3D_Point_Tags *point_tags = nullptr;  // owned
  KOG_Float_Point_Array *view_points = nullptr;   // owned, drawing order
  uint32_t appended_point_count = 0;
  KOG_Float_Point_Array *path_points = nullptr;   // owned, data order
  KOF_Double_Array *color_values = nullptr;       // owned, data order
  KOF_Unsigned_Array *depth_order = nullptr;      // owned
  KOG_Hepta_Array *segment_colors = nullptr;      // owned
  KOG_Hepta_Array *color_table = nullptr;         // owned

  RP_Scatter3D_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Projection, depth order (farthest first) and colour values.
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  // The line in data order, then the tags.
  void HK_draw_in_context(ZQ_Root *context) override;

  uint32_t get_RP_color_mode() const { return color_mode; }
  // Modes above 4 are refused with a report (no colour values exist for
  // them).
  void set_RP_color_mode(uint32_t value);
  RP_Scatter3D_Point_Tags *get_HK_point_tags() const { return point_tags; }
  // Stores the tags as given: the draw part releases them at its end.
  void set_HK_point_tags(RP_Scatter3D_Point_Tags *value) { point_tags = value; }
  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  uint32_t get_HK_appended_point_count() const { return appended_point_count; }
  KOG_Float_Point_Array *get_RP_path_points() const { return path_points; }
  KOF_Double_Array *get_RP_color_values() const { return color_values; }
  KOF_Unsigned_Array *get_RP_depth_order() const { return depth_order; }
  KOG_Hepta_Array *get_HK_segment_colors() const { return segment_colors; }
  KOG_Hepta_Array *get_HK_color_table() const { return color_table; }

  // color_mode, point_tags, segment_colors.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Scatter3D_Draw() override;
};

class RP_Scatter3D_Point_Tags : public HK_Point_Tag {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Point_Tags)

  KOG_Float_Point_Array *tag_points = nullptr;  // not owned: the draw part's view points

  RP_Scatter3D_Point_Tags *HK_init_tags_with_owner(KOT_Graphic_Master *owner);
  RP_Scatter3D_Point_Tags *HK_init_with_data_graphic(KOT_Graphic_Master *graphic) override;
  void HK_update_label_size();
  void HK_measure_labels() override { HK_update_label_size(); }
  // Markers and labels in depth order, sized by the tag values and
  // coloured by the draw part's colour mode.
  void HK_draw_tags_in_context(ZQ_Root *context) override;

  KOG_Float_Point_Array *get_HK_tag_points() const { return tag_points; }
  void set_HK_tag_points(KOG_Float_Point_Array *value) { tag_points = value; }
  static KOF_String_List *get_KOF_key_table();

  // The label text of data point `index` by the label kind, into the label
  // graphic; false when the label keeps its text.
  bool RP_build_label_text(uint32_t index);

 protected:
  uint32_t tag_point_count() override;
  KOG_Float_Point tag_view_position(uint32_t index) override;
  KOG_Point tag_data_point(uint32_t index) override;
};

class RP_Scatter3D_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(RP_Scatter3D_Edit)

  KOG_Point3D hit_point3d = {0, 0, 0};

  RP_Scatter3D_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  static ZQ_Root *RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *kind, uint32_t variant, ZQ_Root *layer);
  static ZQ_Root *RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // A layer's drag never moves a 3-D scatter.
  static uint32_t KOT_layer_edit_capabilities(ZQ_Root *graphic);

  void HK_ensure_point_tags();
  ZQ_Root *HK_vertex_index_helper_font() override;
  void set_HK_vertex_index_helper_font(ZQ_Root *font);
  KOT_Color_Value *HK_paint_color() override;
  // The draw part's projected points in data order.
  KOG_Float_Point_Array *get_HK_edit_points();
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;

  KOG_Point3D get_RP_hit_point() const { return hit_point3d; }
  void set_RP_hit_point(KOG_Point3D value) { hit_point3d = value; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  void fill_color_table();
};

// The example sphere of a new scatter: 8 rings of 24 points, radius 5
// about (5, 5, 5).
void RP_fill_example_sphere(KOG_Point3D_Array *points);

extern "C" void RP_scatter3d_class_setup(int32_t phase, uint32_t run_mode);
extern "C" void RP_scatter3d_draw_class_setup(int32_t phase);
