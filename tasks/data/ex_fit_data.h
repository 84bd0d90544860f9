// Computed point data sets: the least-squares line through the points and
// the curve of a polynomial of degree five.
#pragma once

#include "tasks/data/ex_points_data.h"

class EX_LeastSquares_Data : public EX_2D_Points_Data {
  ZQ_DECLARE_CLASS(EX_LeastSquares_Data)

  double EX_m_coef = 0;
  double EX_b_coef = 0;
  double EX_r_coef = 0;
  double EX_x_minimum = 0;
  double EX_x_maximum = 0;
  double EX_y_minimum = 0;
  double EX_y_maximum = 0;
  int32_t EX_rescale_factor_direction = 1;
  double EX_rescale_factor = 1.4;
  int32_t EX_significant_digits = -99999;

  EX_LeastSquares_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void EX_increment_animation_value() override;
  // The fit. Fewer than two usable points, or usable points that all share
  // one x, are refused with a report: the coefficients are then 0.
  void EX_update_from_dependent_variables() override;
  void EX_make_new_example_points();
  void EX_make_example_points() override;
  void EX_clear() override;

  double get_EX_m_coef() { return EX_m_coef; }
  void set_EX_m_coef(double v) { EX_m_coef = v; }
  double get_EX_b_coef() { return EX_b_coef; }
  void set_EX_b_coef(double v) { EX_b_coef = v; }
  double get_EX_r_coef() { return EX_r_coef; }
  void set_EX_r_coef(double v) { EX_r_coef = v; }
  double get_EX_x_minimum() { return EX_x_minimum; }
  void set_EX_x_minimum(double v) { EX_x_minimum = v; }
  double get_EX_x_maximum() { return EX_x_maximum; }
  void set_EX_x_maximum(double v) { EX_x_maximum = v; }
  double get_EX_y_minimum() { return EX_y_minimum; }
  void set_EX_y_minimum(double v) { EX_y_minimum = v; }
  double get_EX_y_maximum() { return EX_y_maximum; }
  void set_EX_y_maximum(double v) { EX_y_maximum = v; }
  int32_t get_EX_significant_digits() { return EX_significant_digits; }
  void set_EX_significant_digits(int32_t v) { EX_significant_digits = v; }

 private:
  void zero_results();
};

class EX_Polynomial_Data : public EX_2D_Points_Data {
  ZQ_DECLARE_CLASS(EX_Polynomial_Data)

  double EX_a0 = 1, EX_a1 = 1, EX_a2 = 1, EX_a3 = 1, EX_a4 = 1, EX_a5 = 1;

  EX_Polynomial_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The 401 points of the curve from x = -1 to 1 (made whatever the example flag).
  void EX_make_example_points() override;

  double get_EX_a0() { return EX_a0; }
  void set_EX_a0(double v) { EX_a0 = v; }
  double get_EX_a1() { return EX_a1; }
  void set_EX_a1(double v) { EX_a1 = v; }
  double get_EX_a2() { return EX_a2; }
  void set_EX_a2(double v) { EX_a2 = v; }
  double get_EX_a3() { return EX_a3; }
  void set_EX_a3(double v) { EX_a3 = v; }
  double get_EX_a4() { return EX_a4; }
  void set_EX_a4(double v) { EX_a4 = v; }
  double get_EX_a5() { return EX_a5; }
  void set_EX_a5(double v) { EX_a5 = v; }
  // The coefficients' property names the chart tasks send.
  void setEX_a0(double v) { set_EX_a0(v); }
  void setEX_a1(double v) { set_EX_a1(v); }
  void setEX_a2(double v) { set_EX_a2(v); }
  void setEX_a3(double v) { set_EX_a3(v); }
  void setEX_a4(double v) { set_EX_a4(v); }
  void setEX_a5(double v) { set_EX_a5(v); }
};
