// The 3-D point map: the surface graphic of the perspective graph, a sheet
// of facets over a grid of z values (or over a grid of 3-D points, or over
// facets given directly). The master and the source part, which keeps the
// data and computes the facet corners, the value range, the 3-D bounds and
// the projected reference rectangle.
#pragma once

#include "arrays/core/kog_types.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_parts.h"
#include "toolkit/kit/kot_color_value.h"

#include <vector>

class HK_Class_Information;
class HK_Hit_Test_Context;
class HK_Kind_Descriptor;
class HK_Point_Tag;
class KOF_Double_Array;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOG_Float_Point_Array;
class KOG_Hepta_Array;
class KOG_Point3D_Array;

// What the surface is built from (the source's data type).
enum RP_Point_Map_Data_Type : uint32_t {
  RP_MAP_DATA_UNDECIDED = 0,
  RP_MAP_DATA_VALUE_GRID = 1,
  RP_MAP_DATA_SCATTER_POINTS = 2,
  RP_MAP_DATA_FACET_POINTS = 3,
};

// How facets are made from a value grid (the source's mesh type); any
// value other than these two makes tiles clipped to the grid rectangle.
enum RP_Point_Map_Mesh_Type : uint32_t {
  RP_MAP_MESH_TRIANGLES = 1,
  RP_MAP_MESH_CENTRED_TILES = 2,
  RP_MAP_MESH_CLIPPED_TILES = 3,
};

// Corners per facet of the two facet shapes.
inline constexpr uint32_t RP_MAP_TRIANGLE_CORNERS = 3;
inline constexpr uint32_t RP_MAP_TILE_CORNERS = 4;

class RP_Point_Map3D : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(RP_Point_Map3D)

  static HK_Class_Information *HK_class_information();
  RP_Point_Map3D *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // Nil unless the coder's owner draws under the perspective mapping.
  static ZQ_Root *KOT_decoded_instance_with(KOF_Keyed_Coder *coder);
  // One key, "reserved".
  static KOF_String_List *get_KOF_key_table();
};

class RP_Point_Map3D_Source : public HK_Graphic_Source, public RP_Point_Bounds_Source {
  ZQ_DECLARE_CLASS(RP_Point_Map3D_Source)

  uint32_t data_type = RP_MAP_DATA_VALUE_GRID;
  uint32_t mesh_type = RP_MAP_MESH_TRIANGLES;
  KOG_Point3D_Array *scatter_points = nullptr;  // owned
  KOF_Double_Array *values = nullptr;           // owned
  uint32_t x_length = 0;
  double x_minimum = 0;
  double x_maximum = 0;
  uint32_t y_length = 0;
  double y_minimum = 0;
  double y_maximum = 0;
  uint8_t uses_value_range = 0;
  double value_range_minimum = 0;
  double value_range_maximum = 0;
  double value_minimum = 0;
  double value_maximum = 0;
  KOG_Point3D_Array *points = nullptr;  // owned: the facet corners
  uint32_t bounds_status = 0;
  KOG_Box3D point_bounds = {{0, 0, 0}, {0, 0, 0}};
  ZQ_Root *data_operation = nullptr;  // owned

  RP_Point_Map3D_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Data operation applied, the listing refreshed, the value range, the
  // facets and the bounds recomputed and projected into the reference
  // rectangle.
  void HK_update_geometry() override;
  // The frame follows from the data: nothing changes.
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  uint32_t get_RP_data_type() const { return data_type; }
  void set_RP_data_type(uint32_t value) { data_type = value; }
  uint32_t get_RP_mesh_type() const { return mesh_type; }
  void set_RP_mesh_type(uint32_t value) { mesh_type = value; }
  KOG_Point3D_Array *get_RP_scatter_points() const { return scatter_points; }
  // The object setters store the object as given: the source releases it
  // at its end.
  void set_RP_scatter_points(KOG_Point3D_Array *value) { scatter_points = value; }
  KOF_Double_Array *get_HK_values() const { return values; }
  void set_HK_values(KOF_Double_Array *value) { values = value; }
  uint32_t get_HK_map_x_length() const { return x_length; }
  void set_HK_map_x_length(uint32_t value) { x_length = value; }
  double get_HK_map_x_minimum() const { return x_minimum; }
  void set_HK_map_x_minimum(double value) { x_minimum = value; }
  double get_HK_map_x_maximum() const { return x_maximum; }
  void set_HK_map_x_maximum(double value) { x_maximum = value; }
  uint32_t get_HK_map_y_length() const { return y_length; }
  void set_HK_map_y_length(uint32_t value) { y_length = value; }
  double get_HK_map_y_minimum() const { return y_minimum; }
  void set_HK_map_y_minimum(double value) { y_minimum = value; }
  double get_HK_map_y_maximum() const { return y_maximum; }
  void set_HK_map_y_maximum(double value) { y_maximum = value; }
  uint8_t get_HK_uses_value_range() const { return uses_value_range; }
  void set_HK_uses_value_range(uint8_t value) { uses_value_range = value; }
  double get_HK_value_range_minimum() const { return value_range_minimum; }
  void set_HK_value_range_minimum(double value) { value_range_minimum = value; }
  double get_HK_value_range_maximum() const { return value_range_maximum; }
  void set_HK_value_range_maximum(double value) { value_range_maximum = value; }
  double get_HK_value_minimum() const { return value_minimum; }
  void set_HK_value_minimum(double value) { value_minimum = value; }
  double get_HK_value_maximum() const { return value_maximum; }
  void set_HK_value_maximum(double value) { value_maximum = value; }
  KOG_Point3D_Array *get_RP_points() const { return points; }
  void set_RP_points(KOG_Point3D_Array *value) { points = value; }
  uint32_t get_HK_bounds_status() const { return bounds_status; }
  void set_HK_bounds_status(uint32_t value) { bounds_status = value; }
  KOG_Box3D get_RP_point_bounds() override { return point_bounds; }
  // The page-view makers' name for the same bounds.
  KOG_Box3D get_RP_data_bounds() { return point_bounds; }
  void set_RP_point_bounds(KOG_Box3D value) { point_bounds = value; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  void set_HK_data_operation(ZQ_Root *value) { data_operation = value; }

  // data_type, mesh_type, scatter_points, values, x_length, x_minimum,
  // x_maximum, y_length, y_minimum, y_maximum, points.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Point_Map3D_Source() override;

 private:
  void fill_value_grid_facets();
  void fill_scatter_grid_facets();
};

// How the draw part colours its facets.
enum RP_Point_Map_Color_Mode : uint32_t {
  RP_MAP_COLOR_NONE = 0,
  RP_MAP_COLOR_PALETTE = 1,
  RP_MAP_COLOR_RADIANCE = 2,
  RP_MAP_COLOR_HEIGHT = 3,
  RP_MAP_COLOR_DISTANCE = 4,
};

// The draw style that paints the facets (any other paints only the tags).
inline constexpr uint32_t RP_MAP_DRAW_FACETS = 1;

// The painting order of the facets of a point map seen along the view
// direction (vx, vy): triangle meshes (two facets per cell, `tiles` false)
// or tile meshes (one facet per node). Farther facets come first.
void RP_point_map_facet_order(double vx, double vy, uint32_t x_length, uint32_t y_length, bool tiles,
                              std::vector<uint32_t> *order);

class RP_Point_Map3D_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(RP_Point_Map3D_Draw)

  uint32_t color_mode = RP_MAP_COLOR_RADIANCE;
  HK_Point_Tag *point_tags = nullptr;  // owned
  uint32_t draw_style = RP_MAP_DRAW_FACETS;
  uint8_t is_opaque = 1;
  KOG_Float_Point_Array *view_points = nullptr;  // owned: projected facet corners
  uint32_t appended_point_count = 0;
  KOG_Hepta_Array *palette_colors = nullptr;  // owned: one colour per facet
  KOG_Hepta_Array *segment_colors = nullptr;  // owned: one colour per facet edge
  KOG_Hepta_Array *color_table = nullptr;     // owned: colours by colour value
  KOF_Double_Array *color_values = nullptr;   // owned: one value per facet, 0 ... 1

  RP_Point_Map3D_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // Projection of the facets and their colour values.
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  // The facets in the order of the view direction, then the tags.
  void HK_draw_in_context(ZQ_Root *context) override;

  uint32_t get_RP_color_mode() const { return color_mode; }
  void set_RP_color_mode(uint32_t value) { color_mode = value; }
  HK_Point_Tag *get_HK_point_tags() const { return point_tags; }
  // Stores the tags as given: the draw part releases them at its end.
  void set_HK_point_tags(HK_Point_Tag *value) { point_tags = value; }
  uint32_t get_HK_draw_style() const { return draw_style; }
  void set_HK_draw_style(uint32_t value) { draw_style = value; }
  uint8_t get_HK_is_opaque() const { return is_opaque; }
  void set_HK_is_opaque(uint8_t value) { is_opaque = value; }
  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  uint32_t get_HK_appended_point_count() const { return appended_point_count; }
  KOG_Hepta_Array *get_HK_palette_color_table() const { return palette_colors; }
  KOG_Hepta_Array *get_HK_segment_colors() const { return segment_colors; }
  KOG_Hepta_Array *get_HK_color_table() const { return color_table; }
  KOF_Double_Array *get_RP_color_values() const { return color_values; }

  // The facets of the source in painting order (empty when the source's
  // data do not match its facets).
  void RP_facet_order(std::vector<uint32_t> *order);
  // The fill colour of facet `f` by the colour mode; false when the facet
  // is not filled (no finite colour value, an index past the table, a
  // transparent entry).
  bool RP_fill_color_of_facet_into(uint32_t f, KOT_Color_Record *color);

  // color_mode, point_tags, palette_colors, draw_style, is_opaque,
  // segment_colors.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Point_Map3D_Draw() override;
};

class RP_Point_Map3D_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(RP_Point_Map3D_Edit)

  KOG_Point3D hit_point3d = {0, 0, 0};
  uint32_t hit_facet_index = 0xFFFFFFFFu;
  uint32_t hit_value_index = 0xFFFFFFFFu;
  uint32_t center_facet_index = 0xFFFFFFFFu;

  RP_Point_Map3D_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // A point map with the example cosine wave in a layer of a perspective
  // graph.
  static ZQ_Root *RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *kind, uint32_t variant, ZQ_Root *layer);
  // A new perspective graph holding a new point map; answers the graph.
  static ZQ_Root *RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // A layer's drag never moves a point map.
  static uint32_t KOT_layer_edit_capabilities(ZQ_Root *graphic);

  // The centroid of the last hit facet's view points, once one was hit.
  KOT_Point KOT_frame_center(ZQ_Root *object) override;
  // The facets in the reverse of the painting order; 1 at the first hit.
  uint8_t RP_hit_test_facets(HK_Hit_Test_Context *context);
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;

  KOG_Point3D get_RP_hit_point() const { return hit_point3d; }
  uint32_t get_RP_hit_facet_index() const { return hit_facet_index; }
  uint32_t get_RP_hit_value_index() const { return hit_value_index; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 private:
  void fill_color_table();
};

// The point map's value text: one number a line.
class RP_Point_Map3D_Data : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(RP_Point_Map3D_Data)

  void HK_write_data_text(KOF_String *text) override;
  // Replaces the values and recomputes the source; the caller pulls the
  // draw part.
  void HK_read_data_text(KOF_String *text) override;
};

// The example surface of a new point map: 64 x 64 nodes over 0 ... 10 on
// both axes, a cosine wave along x between 0 and 10.
void RP_fill_example_point_map(RP_Point_Map3D_Source *source);

extern "C" void RP_point_map3d_class_setup(int32_t phase, uint32_t run_mode);
