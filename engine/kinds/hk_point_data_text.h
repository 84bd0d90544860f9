// The point data text: the data points of a point-source graphic (the
// polygon and the kinds built on its source) as plain text, one point a
// line as "x y" with no line feed after the last, or as separate lists of
// x and y values. Its class operations are the conversions the table
// export and the page-view server's parsers call; its instance operations
// apply them to the bound graphic's points and refresh the graphic.
#pragma once

#include "engine/parts/hk_data_text.h"

#include <cstdint>

class KOF_Double_Array;
class KOG_Point_Array;

// Text modes: white space separates numbers; commas do too.
enum HK_Point_Text_Mode : uint32_t {
  HK_POINT_TEXT_MODE_PLAIN = 1,
  HK_POINT_TEXT_MODE_COMMAS = 3,
};

class HK_Point_Data_Text : public HK_Data_Text {
  ZQ_DECLARE_CLASS(HK_Point_Data_Text)

  uint32_t text_mode = HK_POINT_TEXT_MODE_PLAIN;

  HK_Point_Data_Text *KOF_init() override;
  HK_Point_Data_Text *HK_init_with_graphic(KOT_Graphic_Master *graphic) override;

  // ---- Conversions (the writers ignore the mode) ----
  static void HK_write_points_to_text_mode(KOG_Point_Array *points, KOF_String *text, uint32_t mode);
  static void HK_read_text_into_points_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode);
  // The page-view parsers' name of the same read.
  static void HK_parse_point_text_into_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode) {
    HK_read_text_into_points_mode(text, points, mode);
  }
  static void HK_write_values_to_text_mode(KOF_Double_Array *values, KOF_String *text, uint32_t mode);
  static void HK_read_text_into_values_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode);
  // The depth kinds' name of the same read.
  static void HK_read_values_from_text_into_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode) {
    HK_read_text_into_values_mode(text, values, mode);
  }
  // Pairs a y list with an x list (only in the comma mode): a missing x
  // continues the count from the last one (starting after 0).
  static void HK_read_x_text_y_text_into_points_mode(KOF_String *x_text, KOF_String *y_text,
                                                     KOG_Point_Array *points, uint32_t mode);
  // The same under the simple makers' spelling.
  static void HK_points_from_x_text_y_text_into_mode(KOF_String *x_text, KOF_String *y_text, KOG_Point_Array *points,
                                                     uint32_t mode) {
    HK_read_x_text_y_text_into_points_mode(x_text, y_text, points, mode);
  }

  // ---- On the bound graphic's points ----
  void HK_write_data_text(KOF_String *text) override;
  void HK_read_data_text(KOF_String *text) override;
  void HK_read_x_text_y_text(KOF_String *x_text, KOF_String *y_text);
  // The points of `curve` followed by those of `reversed` from last to
  // first: the closed region between two curves.
  void HK_set_points_from_curve_and_reversed_curve(KOG_Point_Array *curve, KOG_Point_Array *reversed);
  // The same as steps, each riser at `fraction` of the way between
  // successive x values (the backward pass at the same places).
  void HK_set_step_points_from_curve_and_reversed_curve_fraction(KOG_Point_Array *curve,
                                                                 KOG_Point_Array *reversed, double fraction);
  // A band from one curve back along another, plain or stepped.
  void HK_set_band_from_to(KOG_Point_Array *from, KOG_Point_Array *to) {
    HK_set_points_from_curve_and_reversed_curve(from, to);
  }
  void HK_set_step_band_from_to_fraction(KOG_Point_Array *from, KOG_Point_Array *to, double fraction) {
    HK_set_step_points_from_curve_and_reversed_curve_fraction(from, to, fraction);
  }

  uint32_t get_HK_text_mode() const { return text_mode; }
  void set_HK_text_mode(uint32_t mode) { text_mode = mode; }

 protected:
  // The bound source's point array (answered by name), nil without one.
  KOG_Point_Array *bound_points() const;
  // HK_update_geometry on the source, HK_pull_source_data on the draw part.
  void refresh_bound_graphic();
};

// The step outline of two curves into `output` (replaced).
void HK_step_outline_of_curves(KOG_Point_Array *curve, KOG_Point_Array *reversed, double fraction,
                               KOG_Point_Array *output);

extern "C" void HK_point_data_text_class_setup(int32_t phase);
