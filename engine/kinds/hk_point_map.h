// The point map kind: a regular grid of values over a rectangular data
// range, each cell painted in a colour chosen by its value (a colour map),
// and, when an angle is given per cell, a vector drawn from the cell
// centre in that direction with the value as its length. Edge cells are
// half cells, so the grid range runs from the first to the last centre.
#pragma once

#include "arrays/core/kog_types.h"
#include "engine/kinds/hk_point_data_text.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_shape.h"

#include <cstdint>

class HK_Point_List_Tag;
class KOF_Double_Array;
class KOG_Float_Point_Array;
class KOG_Hepta_Array;
class KOG_Point_Array;
struct KOT_Color_Record;

// Units of measure as {dimension, unit}; angles are in radians by default.
struct HK_Dimension_Unit {
  uint32_t dimension;
  uint32_t unit;
};
inline constexpr HK_Dimension_Unit HK_POINT_MAP_ANGLE_UNITS = {201, 8};

// Representation 1 paints each cell in its own colour; any other value
// draws all cells as one path in the attributes' colours.
inline constexpr uint32_t HK_POINT_MAP_CELL_COLORS = 1;

class HK_Point_Map_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Point_Map_Source)

  KOF_Double_Array *values = nullptr;  // owned
  KOF_Double_Array *angles = nullptr;  // owned
  uint32_t map_x_length = 0;
  double map_x_minimum = 0, map_x_maximum = 0;
  uint32_t map_y_length = 0;
  double map_y_minimum = 0, map_y_maximum = 0;
  HK_Dimension_Unit amplitude_units = {0, 0};
  HK_Dimension_Unit angle_units = HK_POINT_MAP_ANGLE_UNITS;
  uint8_t clips_values = 0;
  double clip_minimum = 0, clip_maximum = 0;
  ZQ_Root *data_operation = nullptr;  // owned
  double value_minimum = 0, value_maximum = 0;
  KOG_Point_Array *cell_rectangles = nullptr;  // owned; four corners per drawn cell
  KOG_Point_Array *points = nullptr;           // owned; vector centres
  KOG_Point_Array *vector_tips = nullptr;      // owned
  uint32_t points_status = 0, warped_points_status = 0;
  KOT_Rectangle data_bounds = {}, warped_bounds = {};

  HK_Point_Map_Source *KOT_init_with_master(ZQ_Root *master) override;
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  // The value range cells are drawn and coloured in: the clip range when
  // clipping, else the finite values' range.
  void value_range(double *lo, double *hi) const;  // the ranged operations' helper
  // Finite and within the value range.
  uint8_t HK_value_is_drawable(double value) const;
  // The value of the cell index (not a number past the values' end).
  double HK_value_at_index(uint32_t index) const;
  // The span and centre of column (row) i on one axis.
  static void cell_span(uint32_t i, uint32_t n, double minimum, double maximum, double *low, double *high,
                           double *center);

  // ---- The colour-map picker's grid: one colour per cell ----
  // Empties the values, the angles and the draw part's cell colours,
  // keeping room for the count.
  void HK_reset_map_with_capacity(uint32_t count);
  // Columns along x and rows along y over the rectangle: the first and
  // last centres on its edges.
  void HK_set_map_columns_rows_frame(uint32_t columns, uint32_t rows, KOT_Rectangle frame);
  // The next cell in value order: its colour (the draw part's cell colour)
  // and its value.
  void HK_append_map_color_value(KOT_Color_Record color, double value);
  // The number of cell colours the draw part holds.
  uint32_t get_HK_map_color_count();

  KOF_Double_Array *get_HK_values() const { return values; }
  KOF_Double_Array *get_HK_angles() const { return angles; }
  uint32_t get_HK_map_x_length() const { return map_x_length; }
  void set_HK_map_x_length(uint32_t value) { map_x_length = value; }
  double get_HK_map_x_minimum() const { return map_x_minimum; }
  void set_HK_map_x_minimum(double value) { map_x_minimum = value; }
  double get_HK_map_x_maximum() const { return map_x_maximum; }
  void set_HK_map_x_maximum(double value) { map_x_maximum = value; }
  uint32_t get_HK_map_y_length() const { return map_y_length; }
  void set_HK_map_y_length(uint32_t value) { map_y_length = value; }
  double get_HK_map_y_minimum() const { return map_y_minimum; }
  void set_HK_map_y_minimum(double value) { map_y_minimum = value; }
  double get_HK_map_y_maximum() const { return map_y_maximum; }
  void set_HK_map_y_maximum(double value) { map_y_maximum = value; }
  HK_Dimension_Unit get_HK_amplitude_units() const { return amplitude_units; }
  void set_HK_amplitude_units(HK_Dimension_Unit value) { amplitude_units = value; }
  HK_Dimension_Unit get_HK_angle_units() const { return angle_units; }
  void set_HK_angle_units(HK_Dimension_Unit value) { angle_units = value; }
  void set_HK_angle_unit(HK_Dimension_Unit value) { angle_units = value; }
  // The table sources' names of the two units.
  HK_Dimension_Unit get_HK_amplitude_unit() const { return get_HK_amplitude_units(); }
  HK_Dimension_Unit get_HK_angle_unit() const { return get_HK_angle_units(); }
  void set_HK_value_unit(HK_Dimension_Unit value) { amplitude_units = value; }
  uint8_t get_HK_clips_values() const { return clips_values; }
  void set_HK_clips_values(uint8_t value) { clips_values = value; }
  // The inspectors' names of the clip flag.
  uint8_t get_HK_clips_data() const { return clips_values; }
  void set_HK_clips_data(uint8_t value) { clips_values = value; }
  double get_HK_clip_minimum() const { return clip_minimum; }
  void set_HK_clip_minimum(double value) { clip_minimum = value; }
  double get_HK_clip_maximum() const { return clip_maximum; }
  void set_HK_clip_maximum(double value) { clip_maximum = value; }
  ZQ_Root *get_HK_data_operation() const { return data_operation; }
  // Owned: the record given is taken over, the one replaced released.
  void set_HK_data_operation(ZQ_Root *value);
  double get_HK_value_minimum() const { return value_minimum; }
  double get_HK_value_maximum() const { return value_maximum; }
  KOG_Point_Array *get_HK_cell_rectangles() const { return cell_rectangles; }
  KOG_Point_Array *get_HK_points() const { return points; }
  KOG_Point_Array *get_HK_vector_tips() const { return vector_tips; }
  uint32_t get_HK_points_status() const { return points_status; }
  uint32_t get_HK_warped_points_status() const { return warped_points_status; }
  KOT_Rectangle get_HK_data_bounds() const { return data_bounds; }
  KOT_Rectangle get_HK_warped_bounds() const { return warped_bounds; }

  // points (neither written nor read), values, angles, map_x_length,
  // map_x_minimum, map_x_maximum, map_y_length, map_y_minimum,
  // map_y_maximum, amplitude_units, angle_units, data_operation,
  // clips_values, clip_minimum, clip_maximum.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Point_Map_Source() override;

 private:
  void clear_geometry();
  void transform_arrays(KOT_Transform map);
  void set_reference(KOT_Rectangle r);
};

class HK_Point_Map_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Point_Map_Draw)

  HK_Point_List_Tag *point_tag = nullptr;  // owned
  uint32_t representation = HK_POINT_MAP_CELL_COLORS;
  uint8_t closes_seams = 1;
  KOG_Float_Point_Array *view_cell_rectangles = nullptr;  // owned
  KOG_Float_Point_Array *view_points = nullptr;           // owned
  KOG_Float_Point_Array *view_vector_tips = nullptr;      // owned
  KOG_Hepta_Array *cell_colors = nullptr;                 // owned
  KOG_Hepta_Array *color_map = nullptr;                   // owned

  HK_Point_Map_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_update_view_frame() override;
  void HK_union_data_bounds_started(KOT_Rectangle *rect, uint8_t *started) override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // The colour record of a drawable cell: its cell colour, else the colour
  // map's record for the value, else a grey; an empty value range takes
  // record 0 (grey 0).
  KOG_Color_Record HK_color_for_cell_value(uint32_t index, double value);

  HK_Point_List_Tag *get_HK_point_tag() const { return point_tag; }
  // Takes the tag over (the one replaced is released) and binds it to the
  // view points.
  void set_HK_point_tag(HK_Point_List_Tag *tag);
  uint32_t get_HK_representation() const { return representation; }
  void set_HK_representation(uint32_t value) { representation = value; }
  uint8_t get_HK_closes_seams() const { return closes_seams; }
  void set_HK_closes_seams(uint8_t value) { closes_seams = value; }
  KOG_Float_Point_Array *get_HK_view_cell_rectangles() const { return view_cell_rectangles; }
  KOG_Float_Point_Array *get_HK_view_points() const { return view_points; }
  KOG_Float_Point_Array *get_HK_view_vector_tips() const { return view_vector_tips; }
  KOG_Hepta_Array *get_HK_cell_colors() const { return cell_colors; }
  KOG_Hepta_Array *get_HK_color_map() const { return color_map; }
  // The colour map as the list a fill gradient fills, and the opaque
  // drawing that closes the seams between cells.
  KOG_Hepta_Array *get_HK_color_list() const { return color_map; }
  // The colours the fill gradient computes (the inspectors' second colour
  // map): the same list.
  KOG_Hepta_Array *get_HK_second_color_map() const { return color_map; }
  void set_HK_draws_opaque(uint8_t value) { closes_seams = value; }

  // point_tag, cell_colors, representation, closes_seams.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Point_Map_Draw() override;
};

class HK_Point_Map : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Point_Map)

  static HK_Class_Information *HK_class_information();
  HK_Point_Map *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// No cell: the hit and centre indices' value.
inline constexpr uint32_t HK_POINT_MAP_NO_CELL = 0xFFFFFFFFu;

// The point map's edit part: the map is selected, moved and resized as a
// whole and hit cell by cell; its points are never edited. Its fill
// gradient fills the draw part's colour map.
class HK_Point_Map_Edit : public HK_Polygon_Edit {
  ZQ_DECLARE_CLASS(HK_Point_Map_Edit)

  uint32_t hit_column = HK_POINT_MAP_NO_CELL;
  uint32_t hit_row = HK_POINT_MAP_NO_CELL;
  uint32_t center_column = HK_POINT_MAP_NO_CELL;
  uint32_t center_row = HK_POINT_MAP_NO_CELL;

  // The picked cell (HK_POINT_MAP_NO_CELL for none).
  uint32_t get_HK_picked_x_index() const { return hit_column; }
  uint32_t get_HK_picked_y_index() const { return hit_row; }
  HK_Point_Map_Edit *KOT_init_with_master(ZQ_Root *master) override;
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new 64 x 64 map of cos·cos values over 0..64, its colour map from
  // the fill gradient.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);

  void HK_ensure_point_tag();
  ZQ_Root *HK_vertex_index_helper_font() override;
  void HK_set_vertex_index_helper_font(ZQ_Root *font);
  void HK_did_edit(KOT_Palette_Resolver *resolver) override;
  void KOT_clear_cached_image(ZQ_Root *object) override;
  // Always 0: "Point Map does not have mouse (touch, direct) edit
  // capability." by the event's input kind.
  uint8_t KOT_describe_missing_edit_capability_event(KOF_Widestring *message, ZQ_Root *record) override;
  // The cell of the nearest centre under the hit point, when visible.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  uint8_t HK_cell_is_visible_row(uint32_t column, uint32_t row);
  // The centre of the hit cell in view coordinates, else the base's.
  KOT_Point KOT_frame_center(ZQ_Root *object) override;
  void HK_draw_in_context(ZQ_Root *context) override;

  uint32_t get_HK_hit_column() const { return hit_column; }
  void set_HK_hit_column(uint32_t value) { hit_column = value; }
  uint32_t get_HK_hit_row() const { return hit_row; }
  void set_HK_hit_row(uint32_t value) { hit_row = value; }

  // One entry, no value.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The base's (the fill gradient), then an empty colour map is refilled.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The point map's data text: its values, one number a line, row by row.
class HK_Point_Map_Data_Text : public HK_Point_Data_Text {
  ZQ_DECLARE_CLASS(HK_Point_Map_Data_Text)

  void HK_write_data_text(KOF_String *text) override;
  // The values from the text, then the source's geometry (the grid is not
  // touched; the caller redraws).
  void HK_read_data_text(KOF_String *text) override;
  // The numbers of the text (white space between them; in mode 3 commas
  // too) as point-map data: the values of a double array, or of a point
  // map (its graphic or its source), are replaced. Other data is left.
  static void HK_parse_point_map_text_into_mode(KOF_String *text, ZQ_Root *data, uint32_t mode);
};

extern "C" void HK_point_map_class_setup(int32_t phase);
