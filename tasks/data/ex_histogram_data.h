// Histograms: a list of values binned into bars of equal width, and the
// array of histograms that shares one set of bins across its elements.
#pragma once

#include "tasks/data/ex_array_data.h"
#include "tasks/data/ex_value_data.h"

#include <vector>

class EX_Graph_Preferences;

// The most bins a histogram makes (a setting, default 10,000,000); a bin
// width that would give more makes no bins, with a report.
void EX_set_histogram_bin_cap(uint64_t bins);
uint64_t EX_histogram_bin_cap();

// A list of values with its bins. The bin parameters are input; the limits, the delta and the
// counts are results, which stay as they are until an update method is called.
class EX_Histogram_Data : public EX_Scalars_Data {
  ZQ_DECLARE_CLASS(EX_Histogram_Data)

  double EX_bin_width = 1.0;
  // Left edge of the first bin; used only while EX_does_use_bin_parameters is set.
  double EX_bin_minimum = 0;
  // With the minimum it gives the range from which the number of bins follows. It is no sharp end:
  // the last bin starts at or beyond it.
  double EX_bin_maximum = 1.0;
  // When 0, the bins run over the limits of the data in tenths of their range, and the three
  // values above are ignored.
  uint8_t EX_does_use_bin_parameters = 0;
  // Smallest and largest value of the data, not of the bins.
  double EX_x_minimum = 0, EX_x_maximum = 0;
  // The minimum is 0 and the maximum the largest bin count, except for a single value, where both
  // are 1.
  double EX_y_minimum = 0, EX_y_maximum = 0;
  // Smallest gap between two different values, or 0 if there is none.
  double EX_x_minimum_delta = 0;
  // Equals the size of EX_bin_counts; whatever changes one has to change the other.
  uint32_t EX_bin_counts_length = 0;

  EX_Histogram_Data *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // Refreshes the x limits alone; the bins keep their old state.
  void EX_update_x_limits();
  void EX_update_x_minimum_delta();
  void EX_update_from_dependent_variables() override;
  void EX_make_example_points() override;
  void EX_clear() override;
  void EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) override;

  // Points into the vector, so it holds only until the next update, decode or clear. Read no more
  // than get_EX_bin_counts_length() entries; with no bins there is nothing to read.
  const uint32_t *get_EX_bin_counts() { return EX_bin_counts.data(); }
  uint32_t get_EX_bin_counts_length() { return EX_bin_counts_length; }
  double get_EX_bin_minimum() { return EX_bin_minimum; }
  // Like the other setters, this only stores the value; call EX_update_from_dependent_variables to
  // bin again.
  void set_EX_bin_minimum(double v) { EX_bin_minimum = v; }
  double get_EX_bin_maximum() { return EX_bin_maximum; }
  void set_EX_bin_maximum(double v) { EX_bin_maximum = v; }
  double get_EX_bin_width() { return EX_bin_width; }
  void set_EX_bin_width(double v) { EX_bin_width = v; }
  uint8_t get_EX_does_use_bin_parameters() { return EX_does_use_bin_parameters; }
  void set_EX_does_use_bin_parameters(uint8_t v) { EX_does_use_bin_parameters = v; }
  double get_EX_x_minimum() { return EX_x_minimum; }
  void set_EX_x_minimum(double v) { EX_x_minimum = v; }
  double get_EX_x_maximum() { return EX_x_maximum; }
  void set_EX_x_maximum(double v) { EX_x_maximum = v; }
  double get_EX_y_minimum() { return EX_y_minimum; }
  void set_EX_y_minimum(double v) { EX_y_minimum = v; }
  double get_EX_y_maximum() { return EX_y_maximum; }
  void set_EX_y_maximum(double v) { EX_y_maximum = v; }
  double get_EX_x_minimum_delta() { return EX_x_minimum_delta; }
  void set_EX_x_minimum_delta(double v) { EX_x_minimum_delta = v; }

 private:
  // The origin and width the bins use.
  void bin_origin_width(double *origin, double *width) const;
  // The count of each bin; EX_bin_counts_length of them.
  std::vector<uint32_t> EX_bin_counts;
};

// Merges the limits of the histograms it holds and passes shared bin parameters to them. Elements
// of other classes are ignored in both.
class EX_Histogram_Array_Data : public EX_Array_Data {
  ZQ_DECLARE_CLASS(EX_Histogram_Array_Data)

  double EX_x_minimum = 0, EX_x_maximum = 0;
  // Smallest and largest y limit over the histograms that have points.
  double EX_y_minimum = 0, EX_y_maximum = 0;
  double EX_x_minimum_delta = 0;

  EX_Histogram_Array_Data *KOF_init() override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  void EX_update_x_limits();
  void EX_update_x_minimum_delta();
  void EX_update_from_dependent_variables() override;
  // Sets the parameters of the elements without binning them again, so an update has to follow.
  void EX_transfer_parameters_from_preferences(EX_Graph_Preferences *preferences);
  void EX_transfer_parameters_to_preferences(EX_Graph_Preferences *preferences);

  double get_EX_x_minimum() { return EX_x_minimum; }
  void set_EX_x_minimum(double v) { EX_x_minimum = v; }
  double get_EX_x_maximum() { return EX_x_maximum; }
  void set_EX_x_maximum(double v) { EX_x_maximum = v; }
  double get_EX_y_minimum() { return EX_y_minimum; }
  void set_EX_y_minimum(double v) { EX_y_minimum = v; }
  double get_EX_y_maximum() { return EX_y_maximum; }
  void set_EX_y_maximum(double v) { EX_y_maximum = v; }
  double get_EX_x_minimum_delta() { return EX_x_minimum_delta; }
  void set_EX_x_minimum_delta(double v) { EX_x_minimum_delta = v; }
};

// The comparison of the histogram's sort: -1, 1 or 0.
extern "C" int ZQ_double_comparer(const void *a, const void *b);
