// The "Stats" page of the function, scatter and trajectory inspectors:
// counts, extremes, mean, median, sample standard deviation and range of
// x and y, the least-squares line y = m·x + b with its correlation value
// r, two distribution graphs (one bin per standard deviation, at most
// 1000 bins) and the button that appends the line as a trend graphic.
// Values that are infinite or NaN never enter a result. The point surrogate
// reads (x, y) points; the segment variant the middle point of each
// three-point segment. Nothing is stored: every refresh recomputes.
#pragma once

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "arrays/core/kog_types.h"

#include <cstdint>

class KOF_Unsigned_Array;
class KOG_Bezier_Segment_Array;
class KOG_Point_Array;

// At most this many bins per coordinate.
inline constexpr uint32_t HKE_STATISTICS_BIN_LIMIT = 1000;

class HKE_Data_Statistics_Editor_Surrogate : public HKE_Editor_Surrogate, public HKE_Data_Page_Surrogate_Interface {
  ZQ_DECLARE_CLASS(HKE_Data_Statistics_Editor_Surrogate)

  // Outlets, in binding order.
  ZQ_Root *number_of_data_values_text_field = nullptr;
  ZQ_Root *x_count_text_field = nullptr, *y_count_text_field = nullptr;
  ZQ_Root *x_minimum_text_field = nullptr, *y_minimum_text_field = nullptr;
  ZQ_Root *x_maximum_text_field = nullptr, *y_maximum_text_field = nullptr;
  ZQ_Root *x_mean_text_field = nullptr, *y_mean_text_field = nullptr;
  ZQ_Root *x_median_text_field = nullptr, *y_median_text_field = nullptr;
  ZQ_Root *x_standard_deviation_text_field = nullptr, *y_standard_deviation_text_field = nullptr;
  ZQ_Root *x_range_text_field = nullptr, *y_range_text_field = nullptr;
  ZQ_Root *m_coef_text_field = nullptr, *b_coef_text_field = nullptr, *r_coef_text_field = nullptr;
  ZQ_Root *append_trend_button = nullptr;
  ZQ_Root *x_edf_graph = nullptr, *y_edf_graph = nullptr;
  uint32_t number_of_data_values = 0;
  uint32_t x_count = 0, y_count = 0;
  double x_minimum = 0, y_minimum = 0, x_maximum = 0, y_maximum = 0;
  double x_mean = 0, y_mean = 0;
  double x_median = 0, y_median = 0;
  double x_standard_deviation = 0, y_standard_deviation = 0;
  double trend_slope = 0, trend_intercept = 0, trend_r = 0;
  uint8_t trend_is_valid = 0, r_is_valid = 0;
  double x_bin_start = 0, x_bin_width = 0, y_bin_start = 0, y_bin_width = 0;
  KOF_Unsigned_Array *x_bins = nullptr;  // owned
  KOF_Unsigned_Array *y_bins = nullptr;  // owned
  ZQ_Root *host_inspector = nullptr;     // not retained
  ZQ_Root *edited_graphic = nullptr;     // not retained

  // ---- Set-up and lifecycle ----
  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  virtual void HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) override;
  void KOT_update_controls() override;
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  // ---- Computation and display ----
  virtual void HKE_compute_statistics() {}
  virtual void HKE_update_statistics();
  virtual void HKE_refresh_distribution_graphs();
  virtual void calculateXEDFCurve(ZQ_Root *graphic);
  virtual void calculateYEDFCurve(ZQ_Root *graphic);

  // ---- Trend ----
  virtual void HKE_append_trend(ZQ_Root *sender);
  virtual void HKE_append_trend_answered(ZQ_Root *answer);
  virtual void HKE_no_trend_answered(ZQ_Root *answer);
  virtual void HKE_make_trend_with(ZQ_Root *builder) { (void)builder; }
  // The alert panel (kind 1) of the button's behaviour; nil without one.
  virtual ZQ_Root *HKE_alert_selector_for_control(ZQ_Root *control);

  // ---- The steps over the value pairs ----
  void HKE_compute_basic_statistics_of_points(KOG_Point_Array *points);
  void HKE_compute_bins_of_points(KOG_Point_Array *points);
  void HKE_compute_medians_of_points(KOG_Point_Array *points);
  void HKE_compute_trend_of_points(KOG_Point_Array *points);
  void HKE_compute_basic_statistics_of_segments(KOG_Bezier_Segment_Array *segments);
  void HKE_compute_bins_of_segments(KOG_Bezier_Segment_Array *segments);
  void HKE_compute_medians_of_segments(KOG_Bezier_Segment_Array *segments);
  void HKE_compute_trend_of_segments(KOG_Bezier_Segment_Array *segments);

  // ---- Accessors ----
  uint32_t get_HKE_number_of_data_values() { return number_of_data_values; }
  void set_HKE_number_of_data_values(uint32_t value) { number_of_data_values = value; }
  uint32_t get_HKE_x_count() { return x_count; }
  void set_HKE_x_count(uint32_t value) { x_count = value; }
  uint32_t get_HKE_y_count() { return y_count; }
  void set_HKE_y_count(uint32_t value) { y_count = value; }
  double get_HKE_x_minimum() { return x_minimum; }
  void set_HKE_x_minimum(double value) { x_minimum = value; }
  double get_HKE_y_minimum() { return y_minimum; }
  void set_HKE_y_minimum(double value) { y_minimum = value; }
  double get_HKE_x_maximum() { return x_maximum; }
  void set_HKE_x_maximum(double value) { x_maximum = value; }
  double get_HKE_y_maximum() { return y_maximum; }
  void set_HKE_y_maximum(double value) { y_maximum = value; }
  double get_HKE_x_mean() { return x_mean; }
  void set_HKE_x_mean(double value) { x_mean = value; }
  double get_HKE_y_mean() { return y_mean; }
  void set_HKE_y_mean(double value) { y_mean = value; }
  double get_HKE_x_median() { return x_median; }
  void set_HKE_x_median(double value) { x_median = value; }
  double get_HKE_y_median() { return y_median; }
  void set_HKE_y_median(double value) { y_median = value; }
  double get_HKE_x_standard_deviation() { return x_standard_deviation; }
  void set_HKE_x_standard_deviation(double value) { x_standard_deviation = value; }
  double get_HKE_y_standard_deviation() { return y_standard_deviation; }
  void set_HKE_y_standard_deviation(double value) { y_standard_deviation = value; }
  double get_HKE_trend_slope() { return trend_slope; }
  void set_HKE_trend_slope(double value) { trend_slope = value; }
  double get_HKE_trend_intercept() { return trend_intercept; }
  void set_HKE_trend_intercept(double value) { trend_intercept = value; }
  double get_HKE_trend_r() { return trend_r; }
  void set_HKE_trend_r(double value) { trend_r = value; }
  uint8_t get_HKE_trend_is_valid() { return trend_is_valid; }
  void set_HKE_trend_is_valid(uint8_t value) { trend_is_valid = value ? 1 : 0; }
  uint8_t get_HKE_r_is_valid() { return r_is_valid; }
  void set_HKE_r_is_valid(uint8_t value) { r_is_valid = value ? 1 : 0; }
  double get_HKE_x_bin_start() { return x_bin_start; }
  double get_HKE_x_bin_width() { return x_bin_width; }
  double get_HKE_y_bin_start() { return y_bin_start; }
  double get_HKE_y_bin_width() { return y_bin_width; }
  KOF_Unsigned_Array *get_HKE_x_bins() { return x_bins; }
  KOF_Unsigned_Array *get_HKE_y_bins() { return y_bins; }
  ZQ_Root *get_HKE_edited_graphic() { return edited_graphic; }

 protected:
  ~HKE_Data_Statistics_Editor_Surrogate() override;
  // The steps over value pairs laid out `stride` bytes apart.
  void basic_statistics(const KOG_Point *pairs, uint32_t n, size_t stride);
  void bins(const KOG_Point *pairs, uint32_t n, size_t stride);
  void medians(const KOG_Point *pairs, uint32_t n, size_t stride);
  void trend(const KOG_Point *pairs, uint32_t n, size_t stride);
  void distribution_curve(ZQ_Root *graphic, bool on_x);
  void show_alert(const char *title, const char *message, const char *first, const char *second, ZQ_Selector answer);
};

class HKE_Point_Statistics_Editor_Surrogate : public HKE_Data_Statistics_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Point_Statistics_Editor_Surrogate)
  void HKE_compute_statistics() override;
  void HKE_make_trend_with(ZQ_Root *builder) override;
};

class HKE_Data_Statistics_Editor_Surrogate_Variant : public HKE_Data_Statistics_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Data_Statistics_Editor_Surrogate_Variant)
  void HKE_compute_statistics() override;
  void HKE_make_trend_with(ZQ_Root *builder) override;
};

// The data graphics (graphics whose source holds points) of a graph of a
// page layout, in drawing order: what a distribution or derived graph
// shows.
uint32_t HKE_graph_data_graphics(ZQ_Root *graph, KOT_Graphic_Master **graphics, uint32_t capacity);
// Replaces the points of a data graphic (a master or a public graphic).
void HKE_replace_graphic_points(ZQ_Root *graphic, const KOG_Point *points, uint32_t count);

extern "C" {
void HKE_data_statistics_editor_surrogate_class_setup(int32_t mode);
void HKE_point_statistics_editor_surrogate_class_setup(int32_t mode);
void HKE_data_statistics_editor_surrogate_variant_class_setup(int32_t mode);
}
