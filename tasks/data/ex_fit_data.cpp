/*
 * Provides two sets of 2D points: one fits a straight line to its points, the other samples a
 * polynomial of degree five. The fit reads whatever points are stored and leaves slope, intercept,
 * correlation and extremes in the fields, so it has to run again after the points change. The
 * example and animation methods do this themselves. The polynomial works the other way round,
 * making its points from six coefficients.
 */
#include "tasks/data/ex_fit_data.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "tasks/internal/ex_random.h"
#include "tasks/internal/ex_text.h"

#include <cmath>

// ---------------------------------------------------------------------------
// Least squares.

EX_LeastSquares_Data *EX_LeastSquares_Data::KOF_init() {
  EX_2D_Points_Data::KOF_init();
  return this;
}

// Also run before each fit, so that a refused fit shows zeros and not the previous line.
void EX_LeastSquares_Data::zero_results() {
  EX_m_coef = EX_b_coef = EX_r_coef = 0;
  EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = 0;
}

void EX_LeastSquares_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_encode_with_coder(coder);
  coder->KOF_encode_int_for_key_default(EX_significant_digits, EX_data_key("EX_significant_digits"), 0);
}

void EX_LeastSquares_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_decode_values_from_coder(coder);
  // Results are not archived. A decoded object has zeros until EX_update_from_dependent_variables
  // is called.
  zero_results();
  EX_rescale_factor = 1.4;
  EX_rescale_factor_direction = 1;
  uint32_t s;
  EX_significant_digits = coder->KOF_decode_int_for_key_status(0, EX_data_key("EX_significant_digits"), &s);
}

// Gathers the sums in one pass and solves for the line. Points (1,2), (2,4), (3,5) give Sxx = 6,
// Sxy = 9 and Syy = 14, hence slope 1.5, intercept 4 / 6 = 0.667 and correlation 0.982.
void EX_LeastSquares_Data::EX_update_from_dependent_variables() {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  zero_results();
  for (uint32_t i = 0; i < EX_points_count; ++i) {
    double x = points_[i].x, y = points_[i].y;
    // A point with a NaN or infinite coordinate is left out of the sums, the count and the
    // extremes.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    // The first usable point seeds the extremes; starting from the zeros would wrongly include 0
    // in the range.
    if (n == 0) {
      EX_x_minimum = EX_x_maximum = x;
      EX_y_minimum = EX_y_maximum = y;
    } else {
      EX_x_minimum = std::fmin(EX_x_minimum, x);
      EX_x_maximum = std::fmax(EX_x_maximum, x);
      EX_y_minimum = std::fmin(EX_y_minimum, y);
      EX_y_maximum = std::fmax(EX_y_maximum, y);
    }
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  if (n == 0) return;
  double Sxx = n * sxx - sx * sx;
  double Syy = n * syy - sy * sy;
  double Sxy = n * sxy - sx * sy;
  // Written as !(Sxx > 0) so that NaN is refused too. The extremes found above stay set although
  // the coefficients remain 0.
  if (n < 2 || !(Sxx > 0) || !std::isfinite(Sxx)) {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("EX_update_from_dependent_variables"), this,
        KOF_note("Least squares fit refused: fewer than two points or all x values equal."));
    return;
  }
  EX_m_coef = Sxy / Sxx;
  EX_b_coef = (sy * sxx - sx * sxy) / Sxx;
  // Points that all share one y lie exactly on the (horizontal) line.
  EX_r_coef = Syy > 0 ? std::sqrt(Sxy * Sxy / (Sxx * Syy)) : 1.0;
  if (!std::isfinite(EX_m_coef) || !std::isfinite(EX_b_coef) || !std::isfinite(EX_r_coef)) {
    EX_m_coef = EX_b_coef = EX_r_coef = 0;
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("EX_update_from_dependent_variables"), this, KOF_note("Least squares fit refused: values overflow."));
  }
}

void EX_LeastSquares_Data::EX_make_new_example_points() {
  EX_reallocate_for_length(50);
  for (uint32_t i = 1; i <= 50; ++i)
    points_[i - 1] = EX_2D_Point{double(i), 5.5 * i + 20.4 + EX_rescale_factor * 300.0 * ex_random() / 2147483647.0};
  EX_points_count = 50;
  EX_is_x_date_based = 0;
}

void EX_LeastSquares_Data::EX_make_example_points() {
  // The flag is tested only here; the animation replaces the points regardless of it.
  if (!EX_does_make_example_points) return;
  EX_make_new_example_points();
  EX_update_from_dependent_variables();
}

// Moves the factor by 0.05 a step, turning round at 0 and 1. From the starting 1.4 the first step
// reaches 1.45, is set to 1, and the factor then falls.
void EX_LeastSquares_Data::EX_increment_animation_value() {
  EX_animation_value += 1;
  EX_rescale_factor += EX_rescale_factor_direction >= 0 ? 0.05 : -0.05;
  if (EX_rescale_factor < 0) {
    EX_rescale_factor_direction = 1;
    EX_rescale_factor = 0;
  } else if (EX_rescale_factor > 1) {
    EX_rescale_factor_direction = -1;
    EX_rescale_factor = 1;
  }
  EX_make_new_example_points();
  EX_update_from_dependent_variables();
}

void EX_LeastSquares_Data::EX_clear() {
  zero_results();
  EX_rescale_factor = 1.4;
  EX_rescale_factor_direction = 1;
  EX_2D_Points_Data::EX_clear();
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_leastsquares_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_LeastSquares_Data>),
};

ZQ_DEFINE_CLASS(EX_LeastSquares_Data, EX_2D_Points_Data, {}, k_ex_leastsquares_data_class_side)

// ---------------------------------------------------------------------------
// Polynomial.

EX_Polynomial_Data *EX_Polynomial_Data::KOF_init() {
  EX_2D_Points_Data::KOF_init();
  return this;
}

void EX_Polynomial_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_encode_with_coder(coder);
  const double a[6] = {EX_a0, EX_a1, EX_a2, EX_a3, EX_a4, EX_a5};
  static const char *keys[6] = {"EX_a0", "EX_a1", "EX_a2", "EX_a3", "EX_a4", "EX_a5"};
  // Values and keys are paired by position, so both arrays must keep the same order, here and in
  // the decoding.
  for (int i = 0; i < 6; ++i) coder->KOF_encode_double_for_key_default(a[i], EX_data_key(keys[i]), 0);
}

void EX_Polynomial_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_2D_Points_Data::KOF_decode_values_from_coder(coder);
  double *a[6] = {&EX_a0, &EX_a1, &EX_a2, &EX_a3, &EX_a4, &EX_a5};
  static const char *keys[6] = {"EX_a0", "EX_a1", "EX_a2", "EX_a3", "EX_a4", "EX_a5"};
  uint32_t s;
  for (int i = 0; i < 6; ++i) *a[i] = coder->KOF_decode_double_for_key_status(0, EX_data_key(keys[i]), &s);
}

void EX_Polynomial_Data::EX_make_example_points() {
  EX_reallocate_for_length(401);
  for (uint32_t i = 0; i <= 400; ++i) {
    // Spreads 401 samples evenly from -1 to 1 in steps of 0.005: i = 0 gives -1, 200 gives 0 and
    // 400 gives 1. With EX_a0 = 1, EX_a1 = 2 and the rest 0, i = 300 gives x = 0.5 and y = 2.
    double x = 2.0 / 400.0 * i - 1.0;
    double y = EX_a5 * x * x * x * x * x + (EX_a4 * x * x * x * x + (EX_a3 * x * x * x + (EX_a2 * x * x + (EX_a1 * x + EX_a0))));
    points_[i] = EX_2D_Point{x, y};
  }
  EX_points_count = 401;
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_polynomial_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Polynomial_Data>),
};

ZQ_DEFINE_CLASS(EX_Polynomial_Data, EX_2D_Points_Data, {}, k_ex_polynomial_data_class_side)
