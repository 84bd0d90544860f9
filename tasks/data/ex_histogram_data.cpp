/*
 * Counts a list of values into bars of equal width and keeps the limits, counts and smallest value
 * spacing that go with them. EX_update_from_dependent_variables is the central step: it takes
 * fresh x limits, picks an origin and a width, fills the bins and sets the y limits, so it has to
 * run after the values or bin parameters change and before the bins are written out. The array
 * class runs that step on its histograms and merges their limits. Through the graph preferences it
 * can give them one minimum, maximum and width, so that their bars line up.
 */
#include "tasks/data/ex_histogram_data.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
// One cap for all histograms; atomic, so that it can be set on one thread while another is
// binning.
std::atomic<uint64_t> g_bin_cap{10000000};

// The selector is fixed, so this suits reports from EX_update_from_dependent_variables only.
void report_bins(const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
      ZQ_SEL("EX_update_from_dependent_variables"), object, KOF_note(note));
}
}  // namespace

// A cap of 0 does not mean "no bins": it brings back the default.
void EX_set_histogram_bin_cap(uint64_t bins) { g_bin_cap.store(bins ? bins : 10000000); }
uint64_t EX_histogram_bin_cap() { return g_bin_cap.load(); }

// Has C linkage and this signature for qsort. It compares instead of subtracting, because a
// difference cut to int would make 0.2 and 0.5 look equal.
extern "C" int ZQ_double_comparer(const void *a, const void *b) {
  double x = *static_cast<const double *>(a), y = *static_cast<const double *>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// ---------------------------------------------------------------------------

EX_Histogram_Data *EX_Histogram_Data::KOF_init() {
  EX_Scalars_Data::KOF_init();
  return this;
}

// Only the bin parameters are archived here. Limits and counts are derived from the values and are
// made again by an update.
void EX_Histogram_Data::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  EX_Scalars_Data::KOF_encode_with_coder(coder);
  coder->KOF_encode_double_for_key_default(EX_bin_minimum, EX_data_key("EX_bin_minimum"), 0);
  coder->KOF_encode_double_for_key_default(EX_bin_maximum, EX_data_key("EX_bin_maximum"), 0);
  coder->KOF_encode_double_for_key_default(EX_bin_width, EX_data_key("EX_bin_width"), 0);
  coder->KOF_encode_bool_for_key_default(EX_does_use_bin_parameters, EX_data_key("EX_does_use_bin_parameters"), 0);
}

void EX_Histogram_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Scalars_Data::KOF_decode_values_from_coder(coder);
  uint32_t s;
  EX_bin_minimum = coder->KOF_decode_double_for_key_status(0, EX_data_key("EX_bin_minimum"), &s);
  EX_bin_maximum = coder->KOF_decode_double_for_key_status(0, EX_data_key("EX_bin_maximum"), &s);
  EX_bin_width = coder->KOF_decode_double_for_key_status(0, EX_data_key("EX_bin_width"), &s);
  // A negative width is replaced, but 0 is kept: bin_origin_width later turns it into a tenth of
  // the range.
  if (EX_bin_width < 0) EX_bin_width = 1.0;
  EX_does_use_bin_parameters = coder->KOF_decode_bool_for_key_status(0, EX_data_key("EX_does_use_bin_parameters"), &s);
  // Results of an earlier update would not fit the decoded values, so they go; there are no bins
  // until the next EX_update_from_dependent_variables.
  EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = EX_x_minimum_delta = 0;
  EX_bin_counts.clear();
  EX_bin_counts_length = 0;
}

void EX_Histogram_Data::EX_update_x_limits() { value_limits(&EX_x_minimum, &EX_x_maximum); }

// Finds the smallest gap between two different values by sorting a copy and comparing neighbours,
// which leaves the order of EX_scalars alone. The values 4, 1, 6, 4 sort to 1, 4, 4, 6 with gaps
// 3, 0 and 2, so the delta is 2.
void EX_Histogram_Data::EX_update_x_minimum_delta() {
  if (EX_points_count < 2) {
    EX_x_minimum_delta = 0;
    return;
  }
  std::vector<double> sorted(EX_scalars.begin(), EX_scalars.begin() + EX_points_count);
  std::qsort(sorted.data(), sorted.size(), sizeof(double), ZQ_double_comparer);
  double best = 0;
  for (size_t i = 1; i < sorted.size(); ++i) {
    double d = sorted[i] - sorted[i - 1];
    // Equal values give a gap of 0, which is passed over; best == 0 therefore means "none found
    // yet", and stays so when all values are equal.
    if (d > 0 && (best == 0 || d < best)) best = d;
  }
  EX_x_minimum_delta = best;
}

// Without bin parameters this reads EX_x_minimum and EX_x_maximum, so EX_update_x_limits must have
// run first.
void EX_Histogram_Data::bin_origin_width(double *origin, double *width) const {
  double range;
  if (EX_does_use_bin_parameters) {
    *origin = EX_bin_minimum;
    range = EX_bin_maximum - EX_bin_minimum;
    *width = EX_bin_width;
  } else {
    *origin = EX_x_minimum;
    range = EX_x_maximum - EX_x_minimum;
    *width = range / 10;
  }
  // Written as a negation so that NaN is caught as well as 0 and negative widths. With limits 0
  // and 50 and a width of 0 the bins become 5 wide.
  if (!(*width > 0)) *width = range / 10;
}

// Rebuilds the bins from nothing. Every early return leaves EX_bin_counts_length in step with the
// vector, so a reader never sees old bins. EX_x_minimum_delta is not touched here; it has its own
// update.
void EX_Histogram_Data::EX_update_from_dependent_variables() {
  uint32_t n = EX_points_count;
  EX_bin_counts.clear();
  EX_bin_counts_length = 0;
  if (n == 0) {
    EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = 0;
    return;
  }
  // One value has no range to divide, so it gets a single bin with a count of 1, whatever the bin
  // parameters are.
  if (n == 1) {
    EX_x_minimum = EX_x_maximum = EX_scalars[0];
    EX_y_minimum = EX_y_maximum = 1;
    EX_bin_counts.assign(1, 1);
    EX_bin_counts_length = 1;
    return;
  }
  EX_update_x_limits();
  double origin, width;
  bin_origin_width(&origin, &width);
  double range = EX_does_use_bin_parameters ? EX_bin_maximum - EX_bin_minimum : EX_x_maximum - EX_x_minimum;
  // The extra bin takes a value that lies exactly on the upper limit. From 1 to 10 with width 1
  // the range is 9, which gives 10 bins, and the value 10 falls into index 9; with 9 bins it would
  // be lost.
  double bins = std::ceil(range / width) + 1;
  EX_y_minimum = 0;
  EX_y_maximum = 0;
  if (!(bins >= 1)) return;  // not a positive count (a range of 0 and no usable width)
  // Compared as doubles before the cast to uint32_t, since a tiny width can give a number, or an
  // infinity, that the integer cannot hold.
  if (bins > double(EX_histogram_bin_cap())) {
    report_bins(this, "Histogram bin width gives more bins than the cap, no bins made.");
    return;
  }
  uint32_t count = uint32_t(bins);
  EX_bin_counts.assign(count, 0);
  for (uint32_t k = 0; k < n; ++k) {
    double i = std::floor((EX_scalars[k] - origin) / width);
    // Values outside the bins are left out, not moved to the nearest bar; this happens when the
    // bin parameters cover less than the data. A NaN index fails both tests and is left out too.
    if (i >= 0 && i < bins) ++EX_bin_counts[size_t(i)];
  }
  EX_bin_counts_length = count;
  uint32_t largest = 0;
  for (uint32_t c : EX_bin_counts) largest = c > largest ? c : largest;
  EX_y_maximum = largest;
}

void EX_Histogram_Data::EX_make_example_points() {
  if (!EX_does_make_example_points) return;
  // The values have to exist before the update at the end can bin them.
  EX_Scalars_Data::EX_make_example_points();
  EX_does_use_bin_parameters = 1;
  EX_bin_minimum = 1;
  EX_bin_maximum = 10;
  EX_bin_width = 1;
  // Set by hand, because the update below does not work out the delta.
  EX_x_minimum_delta = 1;
  EX_update_from_dependent_variables();
}

// Removes the results and, through the base class, the data; the bin parameters set on this object
// are not reset here.
void EX_Histogram_Data::EX_clear() {
  EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = 0;
  EX_bin_counts.clear();
  EX_bin_counts_length = 0;
  EX_Scalars_Data::EX_clear();
}

// Writes four numbers for each bin: left edge, count, right edge, count, which traces the flat top
// of its bar. With origin 1, width 1 and counts 3 and 5 the numbers are 1 3 2 3 2 5 3 5. Nothing
// is appended when there are no bins.
void EX_Histogram_Data::EX_append_to_constructor_with_key(EX_Dictionary_Constructor *constructor, const char *key) {
  if (!constructor || EX_bin_counts_length == 0) return;
  double origin, width;
  if (EX_does_use_bin_parameters) {
    bin_origin_width(&origin, &width);
  } else {
    // Must be the same origin and width the bins were counted with, or the bars would stand in the
    // wrong place.
    origin = EX_x_minimum;
    width = (EX_x_maximum - EX_x_minimum) / 10;
  }
  std::string text;
  double left = origin;
  for (uint32_t i = 0; i < EX_bin_counts_length; ++i) {
    double c = EX_bin_counts[i];
    ex_append_chart_number(text, left);
    ex_append_chart_number(text, c);
    ex_append_chart_number(text, left + width);
    ex_append_chart_number(text, c);
    left += width;
  }
  // Takes off the one character that follows the last number.
  if (!text.empty()) text.pop_back();
  constructor->QC_append_key_char_c_array_value_length(key, text.data(), uint32_t(text.size()));
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_histogram_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Histogram_Data>),
};

ZQ_DEFINE_CLASS(EX_Histogram_Data, EX_Scalars_Data, {}, k_ex_histogram_data_class_side)

// ---------------------------------------------------------------------------

namespace {
// Calls f for each histogram among the slots. Empty slots and elements of other classes are passed
// over, and the class check has to come before the static_cast.
template <class F>
void each_histogram(EX_Data **slots, F f) {
  for (uint32_t i = 0; i < EX_Array_Data::EX_MAXIMUM_ARRAYS_COUNT; ++i)
    if (slots[i] && slots[i]->KOF_is_kind_of_class(EX_Histogram_Data::KOF_class_record()))
      f(static_cast<EX_Histogram_Data *>(slots[i]));
}
}  // namespace

EX_Histogram_Array_Data *EX_Histogram_Array_Data::KOF_init() {
  EX_Array_Data::KOF_init();
  return this;
}

void EX_Histogram_Array_Data::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  EX_Array_Data::KOF_decode_values_from_coder(coder);
  // The merged limits are derived, so they start at 0 until the next update.
  EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = EX_x_minimum_delta = 0;
}

// Brings each histogram's limits up to date, then widens the merged ones: elements spanning 2 to 5
// and 3 to 9 give 2 to 9.
void EX_Histogram_Array_Data::EX_update_x_limits() {
  bool any = false;
  EX_x_minimum = EX_x_maximum = EX_x_minimum_delta = 0;
  each_histogram(EX_data_c_array, [&](EX_Histogram_Data *h) {
    h->EX_update_x_limits();
    // An empty histogram has limits of 0, which would pull the merged limits towards 0.
    if (!h->EX_points_count) return;
    // The first histogram with points is taken as it is, because the starting 0 is no real limit.
    if (!any || h->EX_x_minimum < EX_x_minimum) EX_x_minimum = h->EX_x_minimum;
    if (!any || h->EX_x_maximum > EX_x_maximum) EX_x_maximum = h->EX_x_maximum;
    if (!any || h->EX_x_minimum_delta < EX_x_minimum_delta) EX_x_minimum_delta = h->EX_x_minimum_delta;
    any = true;
  });
}

void EX_Histogram_Array_Data::EX_update_x_minimum_delta() {
  EX_x_minimum_delta = 0;
  each_histogram(EX_data_c_array, [&](EX_Histogram_Data *h) {
    h->EX_update_x_minimum_delta();
    if (h->EX_points_count < 2) return;
    double d = h->EX_x_minimum_delta;
    // A delta of 0 means that the element has no two different values, so it does not take part.
    if (d > 0 && (EX_x_minimum_delta == 0 || d < EX_x_minimum_delta)) EX_x_minimum_delta = d;
  });
}

// Bins every histogram first and merges afterwards, since the merge reads the limits that each
// update has just set. The x delta is different: it is taken as the element last stored it.
void EX_Histogram_Array_Data::EX_update_from_dependent_variables() {
  bool any = false;
  EX_x_minimum = EX_x_maximum = EX_y_minimum = EX_y_maximum = EX_x_minimum_delta = 0;
  each_histogram(EX_data_c_array, [&](EX_Histogram_Data *h) {
    h->EX_update_from_dependent_variables();
    if (!h->EX_points_count) return;
    if (!any || h->EX_x_minimum < EX_x_minimum) EX_x_minimum = h->EX_x_minimum;
    if (!any || h->EX_x_maximum > EX_x_maximum) EX_x_maximum = h->EX_x_maximum;
    if (!any || h->EX_y_minimum < EX_y_minimum) EX_y_minimum = h->EX_y_minimum;
    if (!any || h->EX_y_maximum > EX_y_maximum) EX_y_maximum = h->EX_y_maximum;
    if (!any || h->EX_x_minimum_delta < EX_x_minimum_delta) EX_x_minimum_delta = h->EX_x_minimum_delta;
    any = true;
  });
}

// Offers the merged x limits and the smallest delta as bin parameters. They are read as they
// stand, so the updates must have run before. An array with no elements leaves the preferences as
// they were.
void EX_Histogram_Array_Data::EX_transfer_parameters_to_preferences(EX_Graph_Preferences *preferences) {
  if (!preferences) return;
  bool any = false;
  for (EX_Data *e : EX_data_c_array) any = any || e;
  if (!any) return;
  preferences->setEX_bin_minimum(EX_x_minimum);
  preferences->setEX_bin_maximum(EX_x_maximum);
  preferences->setEX_bin_width(EX_x_minimum_delta);
}

// Gives every histogram the same parameters and makes it use them. The bins themselves do not
// change until EX_update_from_dependent_variables runs.
void EX_Histogram_Array_Data::EX_transfer_parameters_from_preferences(EX_Graph_Preferences *preferences) {
  if (!preferences) return;
  each_histogram(EX_data_c_array, [&](EX_Histogram_Data *h) {
    h->EX_bin_minimum = preferences->EX_bin_minimum();
    h->EX_bin_maximum = preferences->EX_bin_maximum();
    h->EX_bin_width = preferences->EX_bin_width();
    h->EX_does_use_bin_parameters = 1;
  });
}

// By hand: the class side does not hand over its receiver, so each data
// class names itself in its own entry.
static const ZQ_Method_Entry k_ex_histogram_array_data_class_side[] = {
    ZQ_METHOD("EX_new_data_with_file_name:", &EX_Data::sent_new_data_with_file_name<EX_Histogram_Array_Data>),
};

ZQ_DEFINE_CLASS(EX_Histogram_Array_Data, EX_Array_Data, {}, k_ex_histogram_array_data_class_side)
