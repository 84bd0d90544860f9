// The snapping grid and display units a view hands to its edit parts:
// snapping of positions, the offset of pasted graphics and the position
// texts of the cursor read-out.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/text/kof_units.h"

class HK_Coordinate_Mapping;

// Separators between the x and y texts of a position.
enum HK_Position_Separator : int32_t {
  HK_SEPARATOR_SPACE = 1,
  HK_SEPARATOR_SPACE_2 = 2,
  HK_SEPARATOR_COMMA = 3,
  HK_SEPARATOR_TAB = 4,
  HK_SEPARATOR_LINE = 1001,
  HK_SEPARATOR_TWO_LINES = 1002,
};

// The older single display unit's codes.
enum HK_Legacy_Unit_Code : uint32_t {
  HK_LEGACY_CENTIMETERS = 1,
  HK_LEGACY_POINTS = 2,
  HK_LEGACY_PICAS = 3,
  HK_LEGACY_NO_UNIT = 4,
};

class HK_Position_Readout : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Position_Readout)

  uint8_t x_snapping = 0;
  double x_grid_origin = 0;
  double x_snap_step = 1;
  double x_major_step = 1;
  uint8_t y_snapping = 0;
  double y_grid_origin = 0;
  double y_snap_step = 1;
  double y_major_step = 1;
  KOF_Unit x_display_unit = {0, 0};
  double x_display_offset = 0;
  double x_display_factor = 1;
  KOF_Unit y_display_unit = {0, 0};
  double y_display_offset = 0;
  double y_display_factor = 1;
  HK_Coordinate_Mapping *readout_mapping = nullptr;  // not owned
  KOF_Units *units_converter = nullptr;              // not owned
  KOF_Widestring *work_text = nullptr;               // owned

  HK_Position_Readout *KOF_init() override;

  // Rounds each snapped coordinate to the nearest step (halves away from 0).
  void HK_snap_point(KOG_Point *point);
  // One grid step right and down (ten device pixels without snapping).
  void HK_paste_offset_point(KOG_Point *point);
  // Appends "<x name> = <x value>", the separator, "<y name> = <y value>".
  void HK_write_position_to_kind_point(KOF_Widestring *output, int32_t kind, KOG_Point point);

  uint8_t get_HK_x_snapping() const { return x_snapping; }
  void set_HK_x_snapping(uint8_t flag) { x_snapping = flag; }
  double get_HK_x_grid_origin() const { return x_grid_origin; }
  void set_HK_x_grid_origin(double value) { x_grid_origin = value; }
  double get_HK_x_snap_step() const { return x_snap_step; }
  void set_HK_x_snap_step(double value) { x_snap_step = value; }
  double get_HK_x_major_step() const { return x_major_step; }
  void set_HK_x_major_step(double value) { x_major_step = value; }
  uint8_t get_HK_y_snapping() const { return y_snapping; }
  void set_HK_y_snapping(uint8_t flag) { y_snapping = flag; }
  double get_HK_y_grid_origin() const { return y_grid_origin; }
  void set_HK_y_grid_origin(double value) { y_grid_origin = value; }
  double get_HK_y_snap_step() const { return y_snap_step; }
  void set_HK_y_snap_step(double value) { y_snap_step = value; }
  double get_HK_y_major_step() const { return y_major_step; }
  void set_HK_y_major_step(double value) { y_major_step = value; }
  KOF_Unit get_HK_x_display_unit() const { return x_display_unit; }
  void set_HK_x_display_unit(KOF_Unit unit) { x_display_unit = unit; }
  double get_HK_x_display_offset() const { return x_display_offset; }
  void set_HK_x_display_offset(double value) { x_display_offset = value; }
  double get_HK_x_display_factor() const { return x_display_factor; }
  void set_HK_x_display_factor(double value) { x_display_factor = value; }
  KOF_Unit get_HK_y_display_unit() const { return y_display_unit; }
  void set_HK_y_display_unit(KOF_Unit unit) { y_display_unit = unit; }
  double get_HK_y_display_offset() const { return y_display_offset; }
  void set_HK_y_display_offset(double value) { y_display_offset = value; }
  double get_HK_y_display_factor() const { return y_display_factor; }
  void set_HK_y_display_factor(double value) { y_display_factor = value; }
  HK_Coordinate_Mapping *get_HK_readout_mapping() const { return readout_mapping; }
  void set_HK_readout_mapping(HK_Coordinate_Mapping *mapping) { readout_mapping = mapping; }
  KOF_Units *get_HK_units_converter() const { return units_converter; }
  void set_HK_units_converter(KOF_Units *converter) { units_converter = converter; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The mapping becomes the coder's owner when it is a mapping.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Position_Readout() override;
};

extern "C" void HK_position_readout_class_setup(int32_t phase);
