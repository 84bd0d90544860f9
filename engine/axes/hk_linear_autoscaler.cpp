/*
 * Chooses the range, tick positions and tick increment of a linear axis from the data range, and
 * writes them to the axis and, if wanted, to a grid that follows it. Each pass first reads the
 * axis's present range and maps the data ends into axis values, then either computes round numbers
 * or takes a row from parallel preset tables. Results are gathered in the `new_` members before
 * the axis is touched, so a pass that fails or finds no change leaves the axis and grid alone and
 * answers 0. A set `force_autoscale` makes the next successful pass apply its result even when
 * nothing changed. The options are archived by key; the preset tables are not part of that archive
 * code.
 */
#include "engine/axes/hk_linear_autoscaler.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/hk_linear_axes.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// These values index the key table, so their order must match the names in linear_scaler_keys(). A
// new key goes before k_scaler_key_count, with its name at the same position in that list.
enum Linear_Autoscaler_Key : uint32_t {
  k_scaler_sign_type,
  k_scaler_table_index,
  k_scaler_use_data_minimum,
  k_scaler_use_data_maximum,
  k_scaler_minimum_alignment,
  k_scaler_maximum_alignment,
  k_scaler_spare_flag,
  k_scaler_update_ticks,
  k_scaler_keep_inside,
  k_scaler_update_grid,
  k_scaler_update_subticks,
  k_scaler_update_label_format,
  k_scaler_empty_range_span,
  k_scaler_leading_skip,
  k_scaler_trailing_skip,
  k_scaler_use_minimum_increment,
  k_scaler_use_maximum_increment,
  k_scaler_minimum_increment,
  k_scaler_maximum_increment,
  k_scaler_gap_minimum,
  k_scaler_gap_maximum,
  k_scaler_fixed_minimum,
  k_scaler_fixed_maximum,
  k_scaler_key_count,
};

KOF_String_List *linear_scaler_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[k_scaler_key_count] = {
        "autoscale_sign_type",        "table_index",
        "does_use_data_minimum",      "does_use_data_maximum",
        "minimum_autoscale_alignment_type", "maximum_autoscale_alignment_type",
        "spare_flag",                 "does_update_ticks",
        "does_keep_ticks_inside_data", "does_update_grid",
        "does_update_subticks",       "does_update_label_format",
        "empty_range_span",           "leading_tick_skip",
        "trailing_tick_skip",         "does_use_minimum_increment",
        "does_use_maximum_increment", "minimum_increment",
        "maximum_increment",          "gap_minimum",
        "gap_maximum",                "fixed_minimum",
        "fixed_maximum"};
    table = hk_parts::make_key_table(names, k_scaler_key_count);
  });
  return table;
}

// The presets are parallel rows: index k in every table describes the same scale. Rows run from
// the widest range to the narrowest, an order that the first-covering search relies on. Each
// increment is a fifth of its maximum, so with the mirrored minimum a row spans ten steps; row 7
// is -1 to 1 in steps of 0.2.
constexpr uint32_t k_scaler_table_length = 16;
constexpr double k_scaler_maximum_entries[k_scaler_table_length] = {1e7,  1e6,  1e5,  1e4,  1000, 100,  10,   1,
                                                                    0.1,  0.01, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
constexpr double k_scaler_increment_entries[k_scaler_table_length] = {
    2e6, 2e5, 2e4, 2000, 200, 20, 2, 0.2, 0.02, 2e-3, 2e-4, 2e-5, 2e-6, 2e-7, 2e-8, 2e-9};
constexpr uint32_t k_scaler_label_style_entries[k_scaler_table_length] = {2, 2, 2, 2, 0, 0, 0, 0,
                                                                          2, 2, 2, 2, 2, 2, 2, 2};

// Reads k_scaler_table_length entries from the pointer, so the caller's array must have at least
// that many.
KOF_Double_Array *linear_scaler_doubles(const double *values) {
  return static_cast<KOF_Double_Array *>(
      (new KOF_Double_Array)->KOF_double_array_init_with_elements_count(values, k_scaler_table_length));
}

KOF_Unsigned_Array *linear_scaler_unsigneds(const uint32_t *values) {
  return static_cast<KOF_Unsigned_Array *>(
      (new KOF_Unsigned_Array)->KOF_unsigned_array_init_with_elements_count(values, k_scaler_table_length));
}

// Takes over the caller's reference to the value: the old object is released, but the new one is
// not retained. Passing the object already held does nothing, which avoids releasing it while the
// field still points to it.
template <typename T>
void linear_scaler_replace(T *&field, T *value) {
  if (field == value) return;
  if (field) field->KOF_release();
  field = value;
}

// Minor tick count by subdivision code: whole, fifths, halves.
constexpr uint32_t k_scaler_minor_counts[3] = {0, 3, 4};
// The label format a computed pass gives the formatter.
constexpr uint32_t k_scaler_computed_accuracy = 12;
constexpr uint32_t k_scaler_computed_label_style = 1;

}  // namespace

HK_Linear_Axis_Autoscaler *HK_Linear_Axis_Autoscaler::init_HK_with_axis(KOT_Graphic_Master *axis) {
  // The base must succeed first; on null no table is created and the caller gets null.
  if (!HK_Axis_Autoscaler::init_HK_with_axis(axis)) return nullptr;
  linear_scaler_keys();
  autoscale_mode = HK_AUTOSCALE_AUTOMATIC;
  double minimums[k_scaler_table_length];
  // The preset ranges are symmetric about zero, so the minimums are the maximums negated.
  for (uint32_t i = 0; i < k_scaler_table_length; ++i) minimums[i] = -k_scaler_maximum_entries[i];
  uint32_t zeros[k_scaler_table_length] = {};
  uint32_t accuracies[k_scaler_table_length] = {};
  // Row 7, with its increment of 0.2, is the one preset that gives the formatter a precision of 1;
  // the other rows give 0.
  accuracies[7] = 1;
  linear_scaler_replace(minimum_table, linear_scaler_doubles(minimums));
  linear_scaler_replace(maximum_table, linear_scaler_doubles(k_scaler_maximum_entries));
  linear_scaler_replace(increment_table, linear_scaler_doubles(k_scaler_increment_entries));
  linear_scaler_replace(minor_tick_table, linear_scaler_unsigneds(zeros));
  linear_scaler_replace(numeric_accuracy_table, linear_scaler_unsigneds(accuracies));
  linear_scaler_replace(label_style_table, linear_scaler_unsigneds(k_scaler_label_style_entries));
  return this;
}

// Releases the references that the table fields took over in init or through the setters.
HK_Linear_Axis_Autoscaler::~HK_Linear_Axis_Autoscaler() {
  ZQ_RELEASE(minimum_table);
  ZQ_RELEASE(maximum_table);
  ZQ_RELEASE(increment_table);
  ZQ_RELEASE(minor_tick_table);
  ZQ_RELEASE(numeric_accuracy_table);
  ZQ_RELEASE(label_style_table);
}

// The table setters all hand the caller's reference to the field. The tables may differ in length
// or be null: the preset path uses only the rows that all six have.
void HK_Linear_Axis_Autoscaler::set_HK_minimum_table(KOF_Double_Array *value) { linear_scaler_replace(minimum_table, value); }
void HK_Linear_Axis_Autoscaler::set_HK_maximum_table(KOF_Double_Array *value) { linear_scaler_replace(maximum_table, value); }
void HK_Linear_Axis_Autoscaler::set_HK_increment_table(KOF_Double_Array *value) {
  linear_scaler_replace(increment_table, value);
}
void HK_Linear_Axis_Autoscaler::set_HK_minor_tick_table(KOF_Unsigned_Array *value) {
  linear_scaler_replace(minor_tick_table, value);
}
void HK_Linear_Axis_Autoscaler::set_HK_numeric_accuracy_table(KOF_Unsigned_Array *value) {
  linear_scaler_replace(numeric_accuracy_table, value);
}
void HK_Linear_Axis_Autoscaler::set_HK_label_style_table(KOF_Unsigned_Array *value) {
  linear_scaler_replace(label_style_table, value);
}

uint8_t HK_Linear_Axis_Autoscaler::HK_perform_autoscale() {
  // Runs in every mode, even when autoscaling is off, so the scaled data ends and the remembered
  // axis range are refreshed before any path reads them.
  HK_prepare_autoscale();
  switch (autoscale_mode) {
    case HK_AUTOSCALE_OFF:
      return 0;
    case HK_AUTOSCALE_PRESET:
      return autoscale_from_table(false);
    case HK_AUTOSCALE_FIRST_COVERING_PRESET:
      return autoscale_from_table(true);
    case HK_AUTOSCALE_CUSTOM:
      return HKA_perform_custom_autoscale();
    default:
      return autoscale_computed();
  }
}

void HK_Linear_Axis_Autoscaler::HK_prepare_autoscale() {
  // Without an axis source the remembered ranges keep their values from an earlier pass.
  if (HK_Axis_Source *source = HK_axis_source_of(served_axis)) {
    current_axis_minimum = previous_axis_minimum = source->axis_minimum;
    current_axis_maximum = previous_axis_maximum = source->axis_maximum;
  }
  bool has_draw = false;
  const HK_Value_Transform t = HK_value_transform_of(served_axis, &has_draw);
  // The data ends are moved into axis values by the transform. With m = 2 and b = 1, data from 3
  // to 5 becomes 7 to 11. Without a draw part there is no transform to apply and both ends become
  // 0.
  scaled_data_minimum = has_draw ? t.m * data_minimum + t.b : 0;
  scaled_data_maximum = has_draw ? t.m * data_maximum + t.b : 0;
}

// Does nothing in this class. The computed pass calls it once the new ends and ticks are set but
// before they are compared and applied, so changes made to those members here take effect. The
// increment is a local of that pass and out of reach, and the preset paths do not make this call.
void HK_Linear_Axis_Autoscaler::HK_adjust_autoscale() {}

// Custom mode ends here unless a subclass supplies its own version: the call is reported and the
// answer 0 says that nothing changed.
uint8_t HK_Linear_Axis_Autoscaler::HKA_perform_custom_autoscale() {
  hk_parts::need_to_overload(ZQ_SEL("HK_perform_autoscale"), this,
                             "HKA_perform_custom_autoscale needs overloading.\n");
  return 0;
}

// Only prints; the caller abandons the pass. The t and u given are the working range after the
// sign rule and any widening, not the raw data ends, which are printed beside them.
void HK_Linear_Axis_Autoscaler::report_trap(double t, double u, int64_t count, double increment, double first,
                                            double last) {
  KOF_console_printf("You entered an autoscale trap.\n");
  KOF_console_printf("Please send the following information to %s:\n", HK_support_address().c_str());
  KOF_console_printf("data minimum: %g; data maximum: %g; span data maximum: %g; span data_minimum: %g\n",
                     data_minimum, data_maximum, u, t);
  KOF_console_printf("increment_count: %lld; new tick increment: %g; new tick minimum: %g; new tick maximum: %g\n",
                     static_cast<long long>(count), increment, first, last);
  KOF_console_printf("End of autoscale trap.\n");
}

uint8_t HK_Linear_Axis_Autoscaler::autoscale_computed() {
  // A gap widens the range only at an end that follows the data; a fixed end is used exactly as
  // given.
  const double lo = does_use_data_minimum ? scaled_data_minimum - gap_minimum : fixed_minimum;
  const double hi = does_use_data_maximum ? scaled_data_maximum + gap_maximum : fixed_maximum;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
  // Both ends are drawn in by a tiny share of the span, so that an end lying on a tick is not
  // pushed a step outward by rounding. For 0 to 10 the span falls just below 10, which gives a
  // nominal increment of 1 and an axis of exactly 0 to 10.
  const double eps = (hi - lo) * 1e-10;
  double t = lo + eps, u = hi - eps;
  // Symmetric turns -3 to 5 into -5 to 5. The larger size must be found before t is replaced,
  // since t is one of the two values compared.
  if (autoscale_sign_type == HK_AUTOSCALE_SYMMETRIC) {
    u = std::max(std::fabs(t), std::fabs(u));
    t = -u;
  } else if (autoscale_sign_type == HK_AUTOSCALE_NOT_POSITIVE) {
    if (u > 0) u = 0;
  } else if (autoscale_sign_type == HK_AUTOSCALE_NOT_NEGATIVE) {
    if (t < 0) t = 0;
  }
  // Reached for a single data value, and also when the sign rule has cut the range away: data from
  // 2 to 5 that may not be positive leaves t = 2 and u = 0. The widening then starts from the end
  // at the limit, so the range stays on the permitted side of zero.
  if (u - t <= 0) {
    if (autoscale_sign_type == HK_AUTOSCALE_NOT_POSITIVE) {
      t = u - empty_range_span;
    } else if (autoscale_sign_type == HK_AUTOSCALE_NOT_NEGATIVE) {
      u = t + empty_range_span;
    } else {
      // u has to be set first, because both ends are measured from the old t. A single value 5
      // with a span of 0.001 gives about 4.9995 to 5.0005.
      u = t + empty_range_span / 2;
      t = t - empty_range_span / 2;
    }
  }
  // The largest power of ten not above the span: a span of 2.5 gives 1, and a span of 84 gives 10.
  const double nominal = std::pow(10.0, std::floor(std::log10(u - t)));
  bool subdivide = true;
  double d = nominal;
  // A minimum increment in force that the nominal one reaches is not
  // subdivided either: a category axis never labels between categories.
  if (does_use_minimum_increment && minimum_increment >= nominal) {
    d = minimum_increment;
    subdivide = false;
  }
  // Applied after the minimum, so the maximum wins if the two conflict. A nominal increment cut
  // down here can still be subdivided below.
  if (does_use_maximum_increment && d > maximum_increment) d = maximum_increment;
  // F is the multiple of d at or below t. G is counted in whole steps from F, so both ends lie on
  // the same series of ticks and enclose the range.
  double F = std::floor(t / d) * d;
  double G = std::ceil((u - F) / d) * d + F;
  double e = d;
  uint32_t code = 0;
  if (subdivide) {
    // Few intervals would give too sparse an axis, so fewer than 3 are split into fifths and 3 or
    // 4 into halves. A working range of 0.7 to 3.2 has d = 1, F = 0 and G = 4, hence 4 intervals
    // and e = 0.5.
    const double n = std::trunc((G - F) / d);
    if (n < 3) {
      e = d / 5;
      code = 1;
    } else if (n <= 4) {
      e = d / 2;
      code = 2;
    }
  }
  if (code != 0) {
    // With the finer step, the ends can move in by whole steps and still cover the range. In the
    // example of 0.7 to 3.2, F goes from 0 to 0.5 and G from 4 to 3.5.
    F += std::floor((t - F) / e) * e;
    G -= std::floor((G - u) / e) * e;
  }
  // The skips move only the first and last tick; the axis ends F and G stay put.
  double f = F + leading_tick_skip * e;
  double m = G - trailing_tick_skip * e;
  if (does_keep_ticks_inside_data) {
    // A tick on an axis end outside the data moves one step in. For data from 0.7 to 3.2 on an
    // axis from 0.5 to 3.5, the ticks then run from 1 to 3.
    if (F < scaled_data_minimum) f += e;
    if (G > scaled_data_maximum) m -= e;
  }
  double first;
  if (minimum_autoscale_alignment_type == HK_AUTOSCALE_KEEP_END) {
    new_axis_minimum = previous_axis_minimum;
    first = f;
  } else if (minimum_autoscale_alignment_type == HK_AUTOSCALE_END_AT_DATA) {
    // The axis starts at the data itself, so a tick that does not coincide with it moves up one
    // step. With data starting at 0.7 and f = 0.5, the first tick is at 1.
    new_axis_minimum = scaled_data_minimum;
    first = f == scaled_data_minimum ? f : f + e;
  } else {
    new_axis_minimum = F;
    first = f;
  }
  // Skips large enough to cross would put the last tick below the first; falling back to f leaves
  // a single tick instead.
  double last = std::max(f, m);
  if (maximum_autoscale_alignment_type == HK_AUTOSCALE_KEEP_END) {
    new_axis_maximum = previous_axis_maximum;
  } else if (maximum_autoscale_alignment_type == HK_AUTOSCALE_END_AT_DATA) {
    new_axis_maximum = scaled_data_maximum;
    // The counterpart at the upper end: with data ending at 3.2 and a last tick of 3.5, the tick
    // moves back to 3.
    if (last != scaled_data_maximum) last -= e;
  } else {
    new_axis_maximum = G;
  }
  // Also catches an increment of 0 or NaN: the quotient is then not finite.
  const double count = std::trunc((last - first) / e);
  // Written as a negated range so that NaN, for which both comparisons are false, also counts as a
  // failure. A negative count or one at the limit fails too, before the axis or force_autoscale
  // has been touched.
  if (!(count >= 0 && count < HK_AUTOSCALE_INCREMENT_LIMIT)) {
    // The count is clamped because converting a double beyond the range of int64_t is undefined;
    // -1 stands for a count that is not finite.
    report_trap(t, u, std::isfinite(count) ? static_cast<int64_t>(std::max(-1e18, std::min(count, 1e18))) : -1, e,
                first, last);
    return 0;
  }
  new_first_tick = first;
  new_last_tick = last;
  HK_adjust_autoscale();
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  // The same range with other ticks than the last pass applied (skips that
  // changed, or no pass yet) is still a change.
  const bool same_ticks = !does_update_ticks || (has_applied_ticks && applied_first_tick == new_first_tick &&
                                                 applied_last_tick == new_last_tick && applied_tick_increment == e);
  // The force flag is used up by one pass, and skips the comparison that would otherwise end a
  // pass with nothing new to apply.
  if (force_autoscale) {
    force_autoscale = 0;
  } else if (new_axis_minimum == current_axis_minimum && new_axis_maximum == current_axis_maximum && same_ticks) {
    return 0;
  }
  HK_Axis_Draw *draw = HK_axis_draw_of(served_axis);
  if (source) {
    source->axis_minimum = new_axis_minimum;
    source->axis_maximum = new_axis_maximum;
  }
  // Uses the code from the subdivision step: 0 minor ticks for an undivided increment, 3 for
  // fifths and 4 for halves.
  if (does_update_subticks && draw) draw->minor_tick_count = k_scaler_minor_counts[code];
  if (does_update_label_format && draw)
    if (auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->tick_label_formatter)) {
      formatter->set_HK_label_precision(k_scaler_computed_accuracy);
      formatter->set_HK_label_style(k_scaler_computed_label_style);
    }
  if (does_update_ticks && source) {
    source->first_tick = new_first_tick;
    source->last_tick = new_last_tick;
    source->tick_increment = e;
  }
  has_applied_ticks = 1;
  applied_first_tick = new_first_tick;
  applied_last_tick = new_last_tick;
  applied_tick_increment = e;
  auto *grid = autoscaled_grid ? dynamic_cast<HK_Grid_Source *>(autoscaled_grid->source_part) : nullptr;
  // The grid's range follows the axis whenever grid updates are on, but its lines move only
  // together with the ticks, so that the two stay aligned.
  if (does_update_grid && grid) {
    grid->axis_minimum = new_axis_minimum;
    grid->axis_maximum = new_axis_maximum;
    if (does_update_ticks) {
      grid->first_grid_line = new_first_tick;
      grid->last_grid_line = new_last_tick;
      grid->grid_line_increment = e;
    }
  }
  return 1;
}

uint8_t HK_Linear_Axis_Autoscaler::autoscale_from_table(bool fit) {
  // The shortest of the six tables sets the number of usable rows, and a null table makes it 0.
  // Any k below this length is therefore a valid index into all of them.
  const uint32_t length =
      std::min({minimum_table ? minimum_table->length : 0u, maximum_table ? maximum_table->length : 0u,
                increment_table ? increment_table->length : 0u, minor_tick_table ? minor_tick_table->length : 0u,
                numeric_accuracy_table ? numeric_accuracy_table->length : 0u,
                label_style_table ? label_style_table->length : 0u});
  uint32_t k = table_index;
  if (fit) {
    const double lo = does_use_data_minimum ? scaled_data_minimum : fixed_minimum;
    const double hi = does_use_data_maximum ? scaled_data_maximum : fixed_maximum;
    // Starts from the narrowest row, which is kept if no later row fails to cover the range. The
    // search stops at the first row that is too small and takes the one before it. A range of -3
    // to 40 fits row 5 (-100 to 100) but not row 6 (-10 to 10), so k = 5 with an increment of 20.
    // A range wider than row 0 still gets row 0.
    k = length ? length - 1 : 0;
    for (uint32_t i = 1; i < length; ++i)
      if (hi > maximum_table->elements[i] || minimum_table->elements[i] > lo) {
        k = i - 1;
        break;
      }
  }
  // Covers a table_index past the end as well as empty or missing tables, where the search leaves
  // k at 0 with a length of 0.
  if (k >= length) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_perform_autoscale"), this, "Table index past the tables, no autoscale.");
    return 0;
  }
  double low = minimum_table->elements[k], high = maximum_table->elements[k];
  // The sign rule cuts the row at zero before the comparison and the ticks below, so row 7 limited
  // to non-negative values becomes 0 to 1. A symmetric setting needs no step of its own here.
  if (autoscale_sign_type == HK_AUTOSCALE_NOT_POSITIVE)
    high = 0;
  else if (autoscale_sign_type == HK_AUTOSCALE_NOT_NEGATIVE)
    low = 0;
  if (force_autoscale) {
    force_autoscale = 0;
  } else if (low == previous_axis_minimum && high == previous_axis_maximum) {
    return 0;
  }
  const double increment = increment_table->elements[k];
  new_axis_minimum = low;
  new_axis_maximum = high;
  // The skips count whole increments inward from the ends: row 7 with one leading tick skipped
  // starts its ticks at -0.8.
  new_first_tick = low + leading_tick_skip * increment;
  new_last_tick = high - trailing_tick_skip * increment;
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  HK_Axis_Draw *draw = HK_axis_draw_of(served_axis);
  // Precision, label style and minor tick count come from the same row as the range. Unlike the
  // computed pass, this path does not consult the flags for updating ticks, subticks or label
  // format.
  if (draw) {
    if (auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->tick_label_formatter)) {
      formatter->set_HK_label_precision(numeric_accuracy_table->elements[k]);
      formatter->set_HK_label_style(label_style_table->elements[k]);
    }
    draw->minor_tick_count = minor_tick_table->elements[k];
  }
  if (source) {
    source->axis_minimum = low;
    source->axis_maximum = high;
    source->first_tick = new_first_tick;
    source->last_tick = new_last_tick;
    source->tick_increment = increment;
  }
  auto *grid = autoscaled_grid ? dynamic_cast<HK_Grid_Source *>(autoscaled_grid->source_part) : nullptr;
  if (does_update_grid && grid) {
    grid->axis_minimum = low;
    grid->axis_maximum = high;
    grid->first_grid_line = new_first_tick;
    grid->last_grid_line = new_last_tick;
    grid->grid_line_increment = increment;
  }
  return 1;
}

KOF_String_List *HK_Linear_Axis_Autoscaler::get_KOF_key_table() { return linear_scaler_keys(); }

void HK_Linear_Axis_Autoscaler::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = linear_scaler_keys()->elements;
  // The last argument of each call is the default for its key. Decoding passes the field's current
  // value instead, so if a key is absent, the two agree only as long as these defaults match what
  // a new autoscaler holds.
  c->KOF_encode_unsigned_int_for_key_default(autoscale_sign_type, k[k_scaler_sign_type], 0);
  c->KOF_encode_unsigned_for_key_default(table_index, k[k_scaler_table_index], 0);
  c->KOF_encode_bool_for_key_default(does_use_data_minimum, k[k_scaler_use_data_minimum], 1);
  c->KOF_encode_bool_for_key_default(does_use_data_maximum, k[k_scaler_use_data_maximum], 1);
  c->KOF_encode_unsigned_int_for_key_default(minimum_autoscale_alignment_type, k[k_scaler_minimum_alignment], 1);
  c->KOF_encode_unsigned_int_for_key_default(maximum_autoscale_alignment_type, k[k_scaler_maximum_alignment], 1);
  c->KOF_encode_bool_for_key_default(spare_flag, k[k_scaler_spare_flag], 1);
  c->KOF_encode_bool_for_key_default(does_update_ticks, k[k_scaler_update_ticks], 1);
  c->KOF_encode_bool_for_key_default(does_keep_ticks_inside_data, k[k_scaler_keep_inside], 0);
  c->KOF_encode_bool_for_key_default(does_update_grid, k[k_scaler_update_grid], 1);
  c->KOF_encode_bool_for_key_default(does_update_subticks, k[k_scaler_update_subticks], 1);
  c->KOF_encode_bool_for_key_default(does_update_label_format, k[k_scaler_update_label_format], 1);
  c->KOF_encode_double_for_key_default(empty_range_span, k[k_scaler_empty_range_span], 0.001);
  c->KOF_encode_unsigned_for_key_default(leading_tick_skip, k[k_scaler_leading_skip], 0);
  c->KOF_encode_unsigned_for_key_default(trailing_tick_skip, k[k_scaler_trailing_skip], 0);
  c->KOF_encode_bool_for_key_default(does_use_minimum_increment, k[k_scaler_use_minimum_increment], 0);
  c->KOF_encode_bool_for_key_default(does_use_maximum_increment, k[k_scaler_use_maximum_increment], 0);
  c->KOF_encode_double_for_key_default(minimum_increment, k[k_scaler_minimum_increment], 1.0);
  c->KOF_encode_double_for_key_default(maximum_increment, k[k_scaler_maximum_increment], 10000.0);
  c->KOF_encode_double_for_key_default(gap_minimum, k[k_scaler_gap_minimum], 0);
  c->KOF_encode_double_for_key_default(gap_maximum, k[k_scaler_gap_maximum], 0);
  c->KOF_encode_double_for_key_default(fixed_minimum, k[k_scaler_fixed_minimum], 0);
  c->KOF_encode_double_for_key_default(fixed_maximum, k[k_scaler_fixed_maximum], 1.0);
}

void HK_Linear_Axis_Autoscaler::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Axis_Autoscaler::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = linear_scaler_keys()->elements;
  uint32_t s = 0;
  // Each helper hands the current value to the decoder along with the key. The integer helpers are
  // separate because sign type and alignments are written as unsigned int, while the table index
  // and tick skips use the other unsigned call; each field must be read by the counterpart of the
  // call that wrote it.
  auto u32 = [&](uint32_t v, uint32_t key) { return c->KOF_decode_unsigned_int_for_key_status(v, k[key], &s); };
  auto uns = [&](uint32_t v, uint32_t key) { return c->KOF_decode_unsigned_for_key_status(v, k[key], &s); };
  auto flag = [&](uint8_t v, uint32_t key) { return c->KOF_decode_bool_for_key_status(v, k[key], &s); };
  auto real = [&](double v, uint32_t key) { return c->KOF_decode_double_for_key_status(v, k[key], &s); };
  autoscale_sign_type = u32(autoscale_sign_type, k_scaler_sign_type);
  table_index = uns(table_index, k_scaler_table_index);
  does_use_data_minimum = flag(does_use_data_minimum, k_scaler_use_data_minimum);
  does_use_data_maximum = flag(does_use_data_maximum, k_scaler_use_data_maximum);
  minimum_autoscale_alignment_type = u32(minimum_autoscale_alignment_type, k_scaler_minimum_alignment);
  maximum_autoscale_alignment_type = u32(maximum_autoscale_alignment_type, k_scaler_maximum_alignment);
  spare_flag = flag(spare_flag, k_scaler_spare_flag);
  does_update_ticks = flag(does_update_ticks, k_scaler_update_ticks);
  does_keep_ticks_inside_data = flag(does_keep_ticks_inside_data, k_scaler_keep_inside);
  does_update_grid = flag(does_update_grid, k_scaler_update_grid);
  does_update_subticks = flag(does_update_subticks, k_scaler_update_subticks);
  does_update_label_format = flag(does_update_label_format, k_scaler_update_label_format);
  empty_range_span = real(empty_range_span, k_scaler_empty_range_span);
  leading_tick_skip = uns(leading_tick_skip, k_scaler_leading_skip);
  trailing_tick_skip = uns(trailing_tick_skip, k_scaler_trailing_skip);
  does_use_minimum_increment = flag(does_use_minimum_increment, k_scaler_use_minimum_increment);
  does_use_maximum_increment = flag(does_use_maximum_increment, k_scaler_use_maximum_increment);
  minimum_increment = real(minimum_increment, k_scaler_minimum_increment);
  maximum_increment = real(maximum_increment, k_scaler_maximum_increment);
  gap_minimum = real(gap_minimum, k_scaler_gap_minimum);
  gap_maximum = real(gap_maximum, k_scaler_gap_maximum);
  fixed_minimum = real(fixed_minimum, k_scaler_fixed_minimum);
  fixed_maximum = real(fixed_maximum, k_scaler_fixed_maximum);
}

extern "C" void HK_linear_autoscaler_class_setup(int32_t phase) {
  // Acts in phase 1 only, where it builds the key table and then asks for the class record.
  if (phase != 1) return;
  linear_scaler_keys();
  HK_Linear_Axis_Autoscaler::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Linear_Axis_Autoscaler, HK_Axis_Autoscaler, {}, {})
