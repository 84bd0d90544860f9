// The trend builder: fits a least-squares line y = m·x + b to the points of
// a data graphic and adds the fitted line to a layer as a new dashed
// function graphic (or a copy of a prototype graphic). The layer commands'
// trend command runs it over a whole layer and reads its counts.
#pragma once

#include "engine/canvas/hk_layer_commands.h"

#include "arrays/core/kog_types.h"

#include <cstdint>

class KOG_Bezier_Segment_Array;
class KOG_Point_Array;
class KOT_Binary_Dictionary_Coder;
class KOT_Color_Value;
class KOT_Graphic_Master;

// Below this distance of r from 1 the data are taken as already linear.
inline constexpr double HK_TREND_LINEAR_TOLERANCE = 1e-8;
// The dash of a new trend line: on and off lengths in view units.
inline constexpr float HK_TREND_DASH_LENGTH = 2.0f;

class HK_Trend_Builder : public HK_Trend_Builder_Interface {
  ZQ_DECLARE_CLASS(HK_Trend_Builder)

  KOT_Graphic_Master *layer = nullptr;              // not owned
  KOT_Graphic_Master *prototype_graphic = nullptr;  // not owned
  KOT_Color_Value *default_color = nullptr;         // owned
  float line_width = 1.0f;
  double slope = 0;
  double intercept = 0;
  double correlation = 0;
  double x_minimum = 0, x_maximum = 0, y_minimum = 0, y_maximum = 0;
  uint32_t trends_made = 0;
  uint32_t trends_rejected = 0;
  KOT_Binary_Dictionary_Coder *prototype_coder = nullptr;  // owned
  ZQ_Class *prototype_class = nullptr;

  HK_Trend_Builder *KOF_init() override;

  // The whole run over the graphics the layer holds when it starts.
  void HK_add_trends_to_layer(ZQ_Root *layer);
  // The line graph makers' name of the same build.
  void HK_build_trends_for(ZQ_Root *layer) { HK_add_trends_to_layer(layer); }
  // m, b, r and the ranges of the finite points.
  void HK_fit_points(KOG_Point_Array *points);
  // The same over the second point of each segment record.
  void HK_fit_bezier_segments(KOG_Bezier_Segment_Array *segments);
  // Appends (x, m·x + b) for every point with a finite x, then sorts by x;
  // nothing when the fit is already a line (|r - 1| < 1e-8).
  void HK_make_trend_points_from_into(KOG_Point_Array *points, KOG_Point_Array *trend);
  void HK_make_trend_points_from_bezier_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Point_Array *trend);
  // One trend graphic from the current m, b and r, without fitting.
  void HK_add_trend_for_graphic(ZQ_Root *graphic);
  void HK_add_trend_for_bezier_graphic(ZQ_Root *graphic);
  void HK_prepare_prototype();
  void HK_release_prototype();

  // The names the layer commands send.
  void HK_build_trends_for_layer(ZQ_Root *layer) override;
  uint32_t get_HK_appended_trend_count() override { return trends_made; }
  uint32_t get_HK_rejected_trend_count() override { return trends_rejected; }

  // The names an inspector sends for one trend of one graphic: the parent
  // that receives it, the fit to draw, and the trend of a point or a
  // segment graphic.
  void set_HK_trend_parent(ZQ_Root *parent) { set_HK_trend_layer(parent); }
  void set_HK_trend_slope(double value) { slope = value; }
  void set_HK_trend_intercept(double value) { intercept = value; }
  void set_HK_trend_r(double value) { correlation = value; }
  void HK_prepare_trend_prototype() { HK_prepare_prototype(); }
  void HK_release_trend_prototype() { HK_release_prototype(); }
  void HK_make_trend_for_point_graphic(ZQ_Root *graphic) { HK_add_trend_for_graphic(graphic); }
  void HK_make_trend_for_segment_graphic(ZQ_Root *graphic) { HK_add_trend_for_bezier_graphic(graphic); }

  KOT_Graphic_Master *get_HK_trend_layer() const { return layer; }
  void set_HK_trend_layer(ZQ_Root *value);
  KOT_Graphic_Master *get_HK_prototype_graphic() const { return prototype_graphic; }
  void set_HK_prototype_graphic(ZQ_Root *value);
  KOT_Color_Value *get_HK_default_color() const { return default_color; }
  // A copy of the colour is kept.
  void set_HK_default_color(KOT_Color_Value *value);
  float get_HK_trend_line_width() const { return line_width; }
  void set_HK_trend_line_width(float value) { line_width = value; }
  double get_HK_slope() const { return slope; }
  void set_HK_slope(double value) { slope = value; }
  double get_HK_intercept() const { return intercept; }
  void set_HK_intercept(double value) { intercept = value; }
  double get_HK_correlation() const { return correlation; }
  void set_HK_correlation(double value) { correlation = value; }
  double get_HK_fit_x_minimum() const { return x_minimum; }
  void set_HK_fit_x_minimum(double value) { x_minimum = value; }
  double get_HK_fit_x_maximum() const { return x_maximum; }
  void set_HK_fit_x_maximum(double value) { x_maximum = value; }
  double get_HK_fit_y_minimum() const { return y_minimum; }
  void set_HK_fit_y_minimum(double value) { y_minimum = value; }
  double get_HK_fit_y_maximum() const { return y_maximum; }
  void set_HK_fit_y_maximum(double value) { y_maximum = value; }
  uint32_t get_HK_trends_made() const { return trends_made; }
  uint32_t get_HK_trends_rejected() const { return trends_rejected; }

 protected:
  ~HK_Trend_Builder() override;

 private:
  void fit(const KOG_Point *points, uint32_t count, size_t stride);
  void make_points(const KOG_Point *points, uint32_t count, size_t stride, KOG_Point_Array *trend);
  void add_trend(KOT_Graphic_Master *data, KOG_Point_Array *points, KOG_Bezier_Segment_Array *segments);
};
