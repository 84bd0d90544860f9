// The 3-D polygons: flat polygons in three dimensions inside a perspective
// graph, depth-sorted, shaded and coloured as a solid. The master, the
// source holding the vertices and the vertex count of each polygon, the
// draw part projecting, ordering and painting them, and the edit part
// (kind descriptor, creation with a sample cube, the box append the volume
// builds its cells with, refusal of direct edits).
#pragma once

#include "arrays/core/kog_types.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Class_Information;
class HK_Kind_Descriptor;
class HK_Point_Tag;
class KOF_Double_Array;
class KOF_String_List;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOG_Float_Point_Array;
class KOG_Hepta_Array;
class KOG_Point3D_Array;

// The most vertices one polygon may have.
inline constexpr uint32_t RP_POLYGON_VERTEX_LIMIT = 128;
// The fewest vertices of a polygon (the shading reads three).
inline constexpr uint32_t RP_POLYGON_VERTEX_MINIMUM = 3;

// Colour modes of the polygons' draw part.
enum RP_Polygons_Color_Mode : uint32_t {
  RP_POLY_COLOR_NONE = 0,
  RP_POLY_COLOR_PALETTE = 1,
  RP_POLY_COLOR_RADIANCE = 2,
  RP_POLY_COLOR_VALUE = 3,
  RP_POLY_COLOR_DISTANCE = 4,
};

// Whether the counts describe polygons of 3 to 128 vertices adding up to
// the vertices.
bool RP_polygon_counts_fit(KOG_Point3D_Array *points, KOF_Unsigned_Array *counts);

// The depth sort's comparison of two (minimum, maximum) depth pairs: 2 when
// a lies deeper, 3 when b does, 1 when equal within 1e-11 of the larger.
int32_t RP_compare_depth_ranges(KOG_Point a, KOG_Point b);

class RP_Polygons3D : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(RP_Polygons3D)

  static HK_Class_Information *HK_class_information();
  RP_Polygons3D *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static ZQ_Root *KOT_decoded_instance_with(KOF_Keyed_Coder *coder);
  static KOF_String_List *get_KOF_key_table();
};

class RP_Polygons3D_Source : public HK_Graphic_Source, public RP_Point_Bounds_Source {
  ZQ_DECLARE_CLASS(RP_Polygons3D_Source)

  KOG_Point3D_Array *points = nullptr;         // owned
  KOF_Unsigned_Array *vertex_counts = nullptr;  // owned
  uint32_t bounds_status = 0;
  KOG_Box3D point_bounds = {{0, 0, 0}, {0, 0, 0}};
  ZQ_Root *data_operation = nullptr;  // owned

  RP_Polygons3D_Source *KOT_init_with_master(ZQ_Root *master) override;
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  KOG_Point3D_Array *get_RP_points() const { return points; }
  // Stores the array as given: the source releases it at its end.
  void set_RP_points(KOG_Point3D_Array *value) { points = value; }
  KOF_Unsigned_Array *get_RP_vertex_counts() const { return vertex_counts; }
  // Counts that do not describe polygons of 3 to 128 vertices adding up to
  // the vertices are refused with a report (and released).
  void set_RP_vertex_counts(KOF_Unsigned_Array *value);
  uint32_t get_HK_bounds_status() const { return bounds_status; }
  void set_HK_bounds_status(uint32_t value) { bounds_status = value; }
  KOG_Box3D get_RP_point_bounds() override { return point_bounds; }
  void set_RP_point_bounds(KOG_Box3D value) { point_bounds = value; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  void set_HK_data_operation(ZQ_Root *value) { data_operation = value; }

  // points, vertex_counts.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Polygons3D_Source() override;
};

class RP_Polygons3D_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(RP_Polygons3D_Draw)

  uint32_t color_mode = RP_POLY_COLOR_RADIANCE;
  HK_Point_Tag *point_tags = nullptr;  // owned
  uint32_t draw_style = 1;
  uint8_t is_opaque = 0;
  KOG_Float_Point_Array *view_points = nullptr;  // owned
  uint32_t appended_point_count = 0;
  KOG_Hepta_Array *palette_colors = nullptr;       // owned
  KOG_Hepta_Array *color_table = nullptr;          // owned
  KOF_Double_Array *color_values = nullptr;        // owned, polygon order
  KOF_Unsigned_Array *order = nullptr;             // owned
  KOF_Unsigned_Array *first_vertices = nullptr;    // owned, drawing order
  KOF_Unsigned_Array *drawn_counts = nullptr;      // owned, drawing order
  KOF_Double_Array *drawn_color_values = nullptr;  // owned, drawing order
  KOF_Double_Array *shades = nullptr;              // owned, drawing order after a pull

  RP_Polygons3D_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_update_view_frame() override;
  // Projection, depth order (deepest first), shades and colour values.
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  uint32_t get_RP_color_mode() const { return color_mode; }
  void set_RP_color_mode(uint32_t value) { color_mode = value; }
  HK_Point_Tag *get_HK_point_tags() const { return point_tags; }
  void set_HK_point_tags(HK_Point_Tag *value) { point_tags = value; }
  uint32_t get_HK_draw_style() const { return draw_style; }
  void set_HK_draw_style(uint32_t value) { draw_style = value; }
  uint8_t get_HK_is_opaque() const { return is_opaque; }
  void set_HK_is_opaque(uint8_t value) { is_opaque = value; }
  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  uint32_t get_HK_appended_point_count() const { return appended_point_count; }
  KOG_Hepta_Array *get_HK_palette_color_table() const { return palette_colors; }
  KOG_Hepta_Array *get_HK_color_table() const { return color_table; }
  KOF_Double_Array *get_RP_color_values() const { return color_values; }

  // color_mode, point_tags, palette_colors, draw_style, is_opaque.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Polygons3D_Draw() override;
};

class RP_Polygons3D_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(RP_Polygons3D_Edit)

  RP_Polygons3D_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  static ZQ_Root *RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *kind, uint32_t variant, ZQ_Root *layer);
  static ZQ_Root *RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  static uint32_t KOT_layer_edit_capabilities(ZQ_Root *graphic);

  // Empties the vertices, the vertex counts and the colour values.
  void RP_clear_polygons();
  // Six quadrilaterals of the box, each with the value as its colour value.
  void RP_append_cuboid_center_half_size_value(KOG_Point3D center, KOG_Point3D half_size, double value);

  // When the draw part has none: list tags of the polygons' master, drawn
  // at the draw part's view points.
  void HK_ensure_point_tags();
  // The font of the point tags' label graphic (nil without tags).
  ZQ_Root *HK_vertex_index_helper_font() override;
  void set_HK_vertex_index_helper_font(ZQ_Root *font);

  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  void fill_color_table();
};

// The data text class the polygons' kind names. Nothing makes one: a
// polygons source keeps vertices and faces, not the value array the point
// data text writes and reads, so it keeps the base's text operations as
// they are and adds nothing.
class RP_Polygons3D_Data : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(RP_Polygons3D_Data)
};

extern "C" void RP_describe_polygons_kind(int32_t phase, uint32_t run_mode);
extern "C" void RP_polygons3d_class_setup(int32_t phase, uint32_t run_mode);
