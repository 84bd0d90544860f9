// The "Stats" page of the 3-D scatter inspector: the number of points;
// per coordinate the count of finite values, minimum, maximum, mean,
// median, sample standard deviation and range; and the least-squares
// lines y on x, z on x and z on y with their correlation values. Where no
// value exists the field shows "Not Valid". The base class holds the
// fields and shows what is stored; the detail class computes it from the
// scatter's points at every refresh.
#pragma once

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_surrogate.h"

#include <cstdint>

// The detail class only passes this array by pointer, so a forward declaration is enough here.
class KOG_Point3D_Array;

// State and display live here, and the computation is a virtual hook that does nothing at this
// level. Used on its own, the class therefore shows whatever the setters have stored.
class RPE_Data_Grid_Inspector : public HKE_Editor_Surrogate, public HKE_Data_Page_Surrogate_Interface {
  ZQ_DECLARE_CLASS(RPE_Data_Grid_Inspector)

  // Outlets, in binding order.
  ZQ_Root *number_of_data_values_text_field = nullptr;
  // Each axis group keeps the order x, y, z, and the stored values further down follow the same
  // order.
  ZQ_Root *x_count_text_field = nullptr, *y_count_text_field = nullptr, *z_count_text_field = nullptr;
  ZQ_Root *x_minimum_text_field = nullptr, *y_minimum_text_field = nullptr, *z_minimum_text_field = nullptr;
  ZQ_Root *x_maximum_text_field = nullptr, *y_maximum_text_field = nullptr, *z_maximum_text_field = nullptr;
  ZQ_Root *x_mean_text_field = nullptr, *y_mean_text_field = nullptr, *z_mean_text_field = nullptr;
  ZQ_Root *x_median_text_field = nullptr, *y_median_text_field = nullptr, *z_median_text_field = nullptr;
  ZQ_Root *x_standard_deviation_text_field = nullptr, *y_standard_deviation_text_field = nullptr,
          *z_standard_deviation_text_field = nullptr;
  // Range has no stored member of its own. It follows from the stored extremes: a minimum of 2 and
  // a maximum of 9 give 7.
  ZQ_Root *x_range_text_field = nullptr, *y_range_text_field = nullptr, *z_range_text_field = nullptr;
  // The first letter of the pair is the independent coordinate and the second the dependent one,
  // so xy is y = m * x + b. With m = 2 and b = 1, x = 3 gives y = 7.
  ZQ_Root *xy_m_coef_text_field = nullptr, *xy_b_coef_text_field = nullptr, *xy_r_coef_text_field = nullptr;
  ZQ_Root *xz_m_coef_text_field = nullptr, *xz_b_coef_text_field = nullptr, *xz_r_coef_text_field = nullptr;
  ZQ_Root *yz_m_coef_text_field = nullptr, *yz_b_coef_text_field = nullptr, *yz_r_coef_text_field = nullptr;

  // The stored statistics.
  uint32_t number_of_points = 0;
  // The counts are kept per axis because a point may lack one coordinate only. A point with a NaN
  // y adds to number_of_points, x_count and z_count but not to y_count.
  uint32_t x_count = 0, y_count = 0, z_count = 0;
  // Zero is both the starting value and a legitimate result, and no flag accompanies these fields.
  // The matching count has to tell whether a value exists.
  double x_minimum = 0, y_minimum = 0, z_minimum = 0;
  double x_maximum = 0, y_maximum = 0, z_maximum = 0;
  double x_mean = 0, y_mean = 0, z_mean = 0;
  double x_median = 0, y_median = 0, z_median = 0;
  // The sample form divides by n - 1, so it needs at least two values. For 1 and 3 the squared
  // deviations sum to 2, and the result is the square root of 2 / 1, about 1.414.
  double x_standard_deviation = 0, y_standard_deviation = 0, z_standard_deviation = 0;
  double xy_m = 0, xy_b = 0, xy_r = 0;
  double xz_m = 0, xz_b = 0, xz_r = 0;
  double yz_m = 0, yz_b = 0, yz_r = 0;
  // Line and correlation have separate flags because one can exist without the other. The points
  // (1, 5) and (2, 5) have the line m = 0, b = 5, but their correlation is 0 / 0.
  uint8_t xy_line_is_valid = 0, xy_r_is_valid = 0;
  uint8_t xz_line_is_valid = 0, xz_r_is_valid = 0;
  uint8_t yz_line_is_valid = 0, yz_r_is_valid = 0;
  // Borrowed pointers: this class must not release them, and they are usable only while their
  // owners keep the objects alive.
  ZQ_Root *host_inspector = nullptr;  // not retained
  ZQ_Root *edited_graphic = nullptr;  // not retained

  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) override;
  // Forwards to the virtual method, so an override of that one serves both ways of attaching.
  void HKE_attach_to_graphic_host(ZQ_Root *graphic, ZQ_Root *host) { HKE_attach_to_graphic_inspector(graphic, host); }
  // Both calls are deliberately empty overrides; the page holds no reference to the graphic that
  // would have to be given back.
  void KOT_detach_from_graphic() override {}
  void KOT_release_edit_part() override {}
  // Computes, then shows.
  void KOT_update_controls() override;
  virtual void HKE_begin_change();
  virtual void HKE_end_change();
  // Nothing here; the detail class computes.
  virtual void HKE_compute_statistics() {}
  virtual void RPE_update_statistics_fields();

  // The setters below only store. They neither recompute nor redraw, so a new value reaches the
  // fields at the next display update, and a computing subclass may overwrite it first.
  uint32_t get_RPE_number_of_points() { return number_of_points; }
  void set_RPE_number_of_points(uint32_t value) { number_of_points = value; }
  uint32_t get_RPE_x_count() { return x_count; }
  void set_RPE_x_count(uint32_t value) { x_count = value; }
  uint32_t get_RPE_y_count() { return y_count; }
  void set_RPE_y_count(uint32_t value) { y_count = value; }
  uint32_t get_RPE_z_count() { return z_count; }
  void set_RPE_z_count(uint32_t value) { z_count = value; }
  double get_RPE_x_minimum() { return x_minimum; }
  void set_RPE_x_minimum(double value) { x_minimum = value; }
  double get_RPE_y_minimum() { return y_minimum; }
  void set_RPE_y_minimum(double value) { y_minimum = value; }
  double get_RPE_z_minimum() { return z_minimum; }
  void set_RPE_z_minimum(double value) { z_minimum = value; }
  double get_RPE_x_maximum() { return x_maximum; }
  void set_RPE_x_maximum(double value) { x_maximum = value; }
  double get_RPE_y_maximum() { return y_maximum; }
  void set_RPE_y_maximum(double value) { y_maximum = value; }
  double get_RPE_z_maximum() { return z_maximum; }
  void set_RPE_z_maximum(double value) { z_maximum = value; }
  double get_RPE_x_mean() { return x_mean; }
  void set_RPE_x_mean(double value) { x_mean = value; }
  double get_RPE_y_mean() { return y_mean; }
  void set_RPE_y_mean(double value) { y_mean = value; }
  double get_RPE_z_mean() { return z_mean; }
  void set_RPE_z_mean(double value) { z_mean = value; }
  double get_RPE_x_median() { return x_median; }
  void set_RPE_x_median(double value) { x_median = value; }
  double get_RPE_y_median() { return y_median; }
  void set_RPE_y_median(double value) { y_median = value; }
  double get_RPE_z_median() { return z_median; }
  void set_RPE_z_median(double value) { z_median = value; }
  double get_RPE_x_standard_deviation() { return x_standard_deviation; }
  void set_RPE_x_standard_deviation(double value) { x_standard_deviation = value; }
  double get_RPE_y_standard_deviation() { return y_standard_deviation; }
  void set_RPE_y_standard_deviation(double value) { y_standard_deviation = value; }
  double get_RPE_z_standard_deviation() { return z_standard_deviation; }
  void set_RPE_z_standard_deviation(double value) { z_standard_deviation = value; }
  double get_RPE_xy_m() { return xy_m; }
  void set_RPE_xy_m(double value) { xy_m = value; }
  double get_RPE_xy_b() { return xy_b; }
  void set_RPE_xy_b(double value) { xy_b = value; }
  double get_RPE_xy_r() { return xy_r; }
  void set_RPE_xy_r(double value) { xy_r = value; }
  uint8_t get_RPE_xy_line_is_valid() { return xy_line_is_valid; }
  // Any nonzero argument is stored as 1, so the flag stays 0 or 1; passing 4 stores 1. The other
  // validity setters do the same.
  void set_RPE_xy_line_is_valid(uint8_t value) { xy_line_is_valid = value ? 1 : 0; }
  uint8_t get_RPE_xy_r_is_valid() { return xy_r_is_valid; }
  void set_RPE_xy_r_is_valid(uint8_t value) { xy_r_is_valid = value ? 1 : 0; }
  double get_RPE_xz_m() { return xz_m; }
  void set_RPE_xz_m(double value) { xz_m = value; }
  double get_RPE_xz_b() { return xz_b; }
  void set_RPE_xz_b(double value) { xz_b = value; }
  double get_RPE_xz_r() { return xz_r; }
  void set_RPE_xz_r(double value) { xz_r = value; }
  uint8_t get_RPE_xz_line_is_valid() { return xz_line_is_valid; }
  void set_RPE_xz_line_is_valid(uint8_t value) { xz_line_is_valid = value ? 1 : 0; }
  uint8_t get_RPE_xz_r_is_valid() { return xz_r_is_valid; }
  void set_RPE_xz_r_is_valid(uint8_t value) { xz_r_is_valid = value ? 1 : 0; }
  double get_RPE_yz_m() { return yz_m; }
  void set_RPE_yz_m(double value) { yz_m = value; }
  double get_RPE_yz_b() { return yz_b; }
  void set_RPE_yz_b(double value) { yz_b = value; }
  double get_RPE_yz_r() { return yz_r; }
  void set_RPE_yz_r(double value) { yz_r = value; }
  uint8_t get_RPE_yz_line_is_valid() { return yz_line_is_valid; }
  void set_RPE_yz_line_is_valid(uint8_t value) { yz_line_is_valid = value ? 1 : 0; }
  uint8_t get_RPE_yz_r_is_valid() { return yz_r_is_valid; }
  void set_RPE_yz_r_is_valid(uint8_t value) { yz_r_is_valid = value ? 1 : 0; }
  // These two have getters only, unlike the statistics above.
  ZQ_Root *get_RPE_host_inspector() { return host_inspector; }
  ZQ_Root *get_RPE_graphic() { return edited_graphic; }
};

// Computes the statistics from the scatter's source part's points.
class RPE_Data_Grid_Inspector_Detail : public RPE_Data_Grid_Inspector {
  // Adds no data members. The compute methods return nothing, so their results go into the
  // inherited fields, where the base class's display code finds them.
  ZQ_DECLARE_CLASS(RPE_Data_Grid_Inspector_Detail)

  void HKE_compute_statistics() override;
  // The same computation over any array of points (nil: no points).
  void RPE_compute_statistics_of_points(KOG_Point3D_Array *points);
};

extern "C" {
// C linkage keeps both names unmangled, so they can be referred to by plain symbol name.
void RPE_data_grid_inspector_class_setup(int32_t mode);
void RPE_data_grid_inspector_detail_class_setup(int32_t mode);
}
