// The grid kind: the lines of a graph's coordinate system behind its data,
// major lines at the axis's ticks and minor lines between them. `HK_Grid`
// is the master, `HK_Grid_Source` holds the line values that autoscalers
// keep in step with their axes, and `HK_Grid_Draw` is the draw part every
// grid kind extends (the kinds fill the layout and minor-line hooks).
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "toolkit/kit/kot_color_value.h"

class HK_Class_Information;
class HK_Image_Bounds_Attributes;
class KOG_Float_Point_Array;

class HK_Grid_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Grid_Source)

  double axis_minimum = 0;
  double axis_maximum = 10;
  double first_grid_line = 0;
  double last_grid_line = 10;
  double grid_line_increment = 1;

  HK_Grid_Source *KOT_init_with_master(ZQ_Root *master) override;
  // A grid follows its axis: a general map is ignored.
  void KOT_compute_linear_mapping(KOT_Transform mapping) override;
  void KOT_reverse_path_direction() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_HK_axis_minimum() const { return axis_minimum; }
  void set_HK_axis_minimum(double value) { axis_minimum = value; }
  double get_HK_axis_maximum() const { return axis_maximum; }
  void set_HK_axis_maximum(double value) { axis_maximum = value; }
  double get_HK_first_grid_line() const { return first_grid_line; }
  void set_HK_first_grid_line(double value) { first_grid_line = value; }
  double get_HK_last_grid_line() const { return last_grid_line; }
  void set_HK_last_grid_line(double value) { last_grid_line = value; }
  double get_HK_grid_line_increment() const { return grid_line_increment; }
  void set_HK_grid_line_increment(double value) { grid_line_increment = value; }

  static KOF_String_List *get_KOF_key_table();
};

class HK_Grid_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Grid_Draw)

  uint32_t minor_line_count = 0;
  HK_Image_Bounds_Attributes *major_line_style = nullptr;  // owned
  HK_Image_Bounds_Attributes *minor_line_style = nullptr;  // owned
  uint8_t draws_grids = 1;
  uint8_t draws_minor_lines = 1;
  KOG_Float_Point_Array *minor_line_points = nullptr;  // owned
  KOG_Float_Point_Array *major_line_points = nullptr;  // owned

  HK_Grid_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // The layout hook, then the frame.
  void HK_pull_source_data() override;
  // Hooks of the grid kinds. Each goes on to the kinds' other name for
  // the same step (compute the lines, draw the minor or major grid
  // lines), so a kind that fills either name is reached through both.
  virtual void HK_layout_grid_lines();
  // Minor lines in the minor line style; nothing here.
  virtual void HK_draw_minor_lines(ZQ_Root *context);
  // The major line points as a culled polyline in the major line style.
  virtual void HK_draw_major_lines(ZQ_Root *context);
  void HK_draw_in_context(ZQ_Root *context) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_minor_line_count() const { return minor_line_count; }
  void set_HK_minor_line_count(uint32_t value) { minor_line_count = value; }
  HK_Image_Bounds_Attributes *get_HK_major_line_style() const { return major_line_style; }
  void set_HK_major_line_style(HK_Image_Bounds_Attributes *value) { major_line_style = value; }
  HK_Image_Bounds_Attributes *get_HK_minor_line_style() const { return minor_line_style; }
  void set_HK_minor_line_style(HK_Image_Bounds_Attributes *value) { minor_line_style = value; }
  uint8_t get_HK_draws_grids() const { return draws_grids; }
  void set_HK_draws_grids(uint8_t value) { draws_grids = value; }
  // Major lines are the grid's own lines; the inspectors name them so.
  uint8_t get_HK_draws_major_lines() const { return draws_grids; }
  void set_HK_draws_major_lines(uint8_t value) { draws_grids = value; }
  HK_Image_Bounds_Attributes *get_HK_major_line_attributes() const { return major_line_style; }
  HK_Image_Bounds_Attributes *get_HK_minor_line_attributes() const { return minor_line_style; }
  uint8_t get_HK_draws_minor_lines() const { return draws_minor_lines; }
  void set_HK_draws_minor_lines(uint8_t value) { draws_minor_lines = value; }
  KOG_Float_Point_Array *get_HK_minor_line_points() const { return minor_line_points; }
  void set_HK_minor_line_points(KOG_Float_Point_Array *value) { minor_line_points = value; }
  KOG_Float_Point_Array *get_HK_major_line_points() const { return major_line_points; }
  void set_HK_major_line_points(KOG_Float_Point_Array *value) { major_line_points = value; }

 protected:
  ~HK_Grid_Draw() override;
  // The same steps under the kinds' other names (sent by name as aliases).
  virtual void HK_compute_grid_lines();
  virtual void HK_draw_minor_grid_lines(ZQ_Root *context);
  virtual void HK_draw_major_grid_lines(ZQ_Root *context);
};

// The edit part of the grid kinds.
class HK_Grid_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Grid_Edit)

  // The line colours from before a highlight (hk_grid_edit.cpp).
  KOT_Color_Record saved_major_line_color{};
  KOT_Color_Record saved_minor_line_color{};

  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String_List *get_KOF_key_table();
  // A new grid of the master class under the parent, selected, inspectable
  // and being edited (its colours as made).
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // Mode 4 whitens both line colours (unless the style is 101); other
  // modes restore them; style 0 changes nothing and answers NO.
  uint8_t HK_set_highlight(uint32_t mode) override;
  // A grid is never picked: every hit test clears the results, answers NO.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // While highlighted, the colours from before the highlight.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Grid : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Grid)

  static HK_Class_Information *HK_class_information();
  HK_Grid *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
  // After the base: a plain graphic edit part becomes the kind's own.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void HK_grid_class_setup(int32_t phase);
