// The 3-D volume: a scalar field on a regular grid, each value in 0 ... 1
// drawn as a cube one grid step wide around its grid point and coloured by
// its value. The cubes live in an inner polygons graphic, which projects,
// orders, shades and paints them.
#pragma once

#include "arrays/core/kog_types.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "engine/kinds/hk_point_data_text.h"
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
class KOF_Widestring;
class KOG_Hepta_Array;
class KOG_Point3D_Array;

class RP_Volume3D : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(RP_Volume3D)

  KOT_Graphic_Master *polygons_graphic = nullptr;  // owned: the inner polygons

  static HK_Class_Information *HK_class_information();
  RP_Volume3D *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // Nil unless the coder's owner draws under the perspective mapping.
  static ZQ_Root *KOT_decoded_instance_with(KOF_Keyed_Coder *coder);
  // polygons_graphic.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Graphic_Master *get_RP_polygons_graphic() const { return polygons_graphic; }
  // Stores the graphic as given: the volume releases it at its end.
  void set_RP_polygons_graphic(KOT_Graphic_Master *value) { polygons_graphic = value; }

 protected:
  ~RP_Volume3D() override;
};

class RP_Volume3D_Source : public HK_Graphic_Source, public RP_Point_Bounds_Source {
  ZQ_DECLARE_CLASS(RP_Volume3D_Source)

  uint32_t data_type = 1;
  uint32_t mesh_type = 1;
  KOG_Point3D_Array *scatter_points = nullptr;  // owned
  KOF_Double_Array *values = nullptr;           // owned: x fastest, then y, then z
  uint32_t x_length = 0;
  double x_minimum = 0, x_maximum = 0;
  uint32_t y_length = 0;
  double y_minimum = 0, y_maximum = 0;
  uint32_t z_length = 0;
  double z_minimum = 0, z_maximum = 0;
  uint8_t uses_value_range = 0;
  double value_range_minimum = 0, value_range_maximum = 1;
  double value_minimum = 0, value_maximum = 1;
  KOG_Point3D_Array *points = nullptr;  // owned
  KOG_Box3D point_bounds = {{0, 0, 0}, {0, 0, 0}};
  ZQ_Root *data_operation = nullptr;  // owned

  RP_Volume3D_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The grid's cells with values in 0 ... 1 become cubes in the inner
  // polygons; the bounds are theirs.
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  uint32_t get_RP_data_type() const { return data_type; }
  void set_RP_data_type(uint32_t value) { data_type = value; }
  uint32_t get_RP_mesh_type() const { return mesh_type; }
  void set_RP_mesh_type(uint32_t value) { mesh_type = value; }
  KOG_Point3D_Array *get_RP_scatter_points() const { return scatter_points; }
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
  uint32_t get_RP_map_z_length() const { return z_length; }
  void set_RP_map_z_length(uint32_t value) { z_length = value; }
  double get_RP_map_z_minimum() const { return z_minimum; }
  void set_RP_map_z_minimum(double value) { z_minimum = value; }
  double get_RP_map_z_maximum() const { return z_maximum; }
  void set_RP_map_z_maximum(double value) { z_maximum = value; }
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
  KOG_Box3D get_RP_point_bounds() override { return point_bounds; }
  // The page-view makers' name for the same bounds.
  KOG_Box3D get_RP_data_bounds() { return point_bounds; }
  void set_RP_point_bounds(KOG_Box3D value) { point_bounds = value; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  void set_HK_data_operation(ZQ_Root *value) { data_operation = value; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Volume3D_Source() override;
};

class RP_Volume3D_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(RP_Volume3D_Draw)

  KOG_Hepta_Array *color_table = nullptr;    // owned
  KOF_Double_Array *color_values = nullptr;  // owned, kept empty
  uint32_t color_mode = 2;
  uint8_t is_opaque = 1;

  RP_Volume3D_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The inner graphic's frame rectangles.
  void HK_update_view_frame() override;
  // The inner graphic pulls; its reference rectangle becomes the volume's.
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;

  KOG_Hepta_Array *get_HK_color_table() const { return color_table; }
  void set_HK_color_table(KOG_Hepta_Array *value) { color_table = value; }
  KOF_Double_Array *get_RP_color_values() const { return color_values; }
  void set_RP_color_values(KOF_Double_Array *value) { color_values = value; }
  uint32_t get_RP_color_mode() const { return color_mode; }
  void set_RP_color_mode(uint32_t value) { color_mode = value; }
  uint8_t get_HK_is_opaque() const { return is_opaque; }
  void set_HK_is_opaque(uint8_t value) { is_opaque = value; }

  // color_mode, is_opaque.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~RP_Volume3D_Draw() override;
};

class RP_Volume3D_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(RP_Volume3D_Edit)

  RP_Volume3D_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // A volume with the example ball in a layer of a perspective graph.
  static ZQ_Root *RP_new_graphic_of_kind_variant_in_graph(ZQ_Class *kind, uint32_t variant, ZQ_Root *layer);
  static ZQ_Root *RP_new_graph_with_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  static uint32_t KOT_layer_edit_capabilities(ZQ_Root *graphic);

  // The inner polygons take the volume's gradient, attributes, colours
  // and (in colour mode 3) its values.
  void RP_sync_polygons();
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  // Forwarded to the inner graphic's edit part.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class RP_Volume3D_Data : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(RP_Volume3D_Data)

  uint8_t sync_flag = 0;

  RP_Volume3D_Data *KOF_init() override;
  RP_Volume3D_Data *HK_init_with_graphic(KOT_Graphic_Master *graphic) override;
  void RP_sync_polygons();
  // The page-view makers' name: the volume's cell graphic brought up to date.
  void RP_update_volume_companion() { RP_sync_polygons(); }
  void HK_write_data_text(KOF_String *text) override;
  void HK_read_data_text(KOF_String *text) override;
  uint8_t get_RP_sync_flag() const { return sync_flag; }
  void set_RP_sync_flag(uint8_t value) { sync_flag = value; }
};

// The example of a new volume: 16 x 16 x 16 values over 0 ... 10, a ball
// of 1.0 cells crossed by one column of 0.52, -1.0 elsewhere.
void RP_fill_example_volume(RP_Volume3D_Source *source);

extern "C" void RP_describe_volume_kind(int32_t phase, uint32_t run_mode);
extern "C" void RP_volume3d_class_setup(int32_t phase, uint32_t run_mode);
