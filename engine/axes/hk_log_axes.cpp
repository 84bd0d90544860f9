/*
 * Scales logarithmic axes and writes their tick labels. An autoscale pass reads the log scale from
 * the axis's draw part, measures the data span in transformed units and picks decade or linear
 * ticks. The decade pass works on exponents throughout, raises its results to powers of the base
 * and writes them to the axis and grid sources, while the linear pass is left to the superclass.
 * The chosen tick mode is then given to the axis, formatter and grid, because labels are computed
 * from the tick mode together with the source's first tick and increment.
 */
#include "engine/axes/hk_log_axes.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/axes/internal/hk_log_runs.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_number_formatter.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <cstdio>
#include <mutex>

// With a, p and r at 1 and b at 10, 1000 gives 3. A value of 0 gives an infinity and a negative
// one not-a-number, so callers must either refuse such values first or test the result with
// isfinite. A base of 1 would divide by zero.
double HK_log_transform(const HK_Log_Axis_Scale &s, double x) {
  return s.a * (s.p * std::log10(x) - std::log10(s.r)) / std::log10(s.b);
}

namespace {

// Each enumerator is the position of its key in the names array of log_scaler_keys, so the two
// lists must keep the same order. A new setting needs an entry in both, ahead of
// LOG_SCALER_KEY_COUNT, and a line each in the encode and decode methods.
enum Log_Scaler_Key : uint32_t {
  LOG_SCALER_DECADE_THRESHOLD,
  LOG_SCALER_ZERO_MODE,
  LOG_SCALER_PRESET_INDEX,
  LOG_SCALER_USES_MINIMUM,
  LOG_SCALER_USES_MAXIMUM,
  LOG_SCALER_MINIMUM_ROUNDING,
  LOG_SCALER_MAXIMUM_ROUNDING,
  LOG_SCALER_GRID_USES_AXIS_RANGE,
  LOG_SCALER_SETS_TICKS,
  LOG_SCALER_TICKS_INSIDE,
  LOG_SCALER_KEEPS_GRID,
  LOG_SCALER_SETS_MINOR_TICKS,
  LOG_SCALER_SETS_LABEL_FORMAT,
  LOG_SCALER_MINIMUM_SPAN,
  LOG_SCALER_START_SKIP,
  LOG_SCALER_END_SKIP,
  LOG_SCALER_USES_MINIMUM_INCREMENT,
  LOG_SCALER_USES_MAXIMUM_INCREMENT,
  LOG_SCALER_MINIMUM_INCREMENT,
  LOG_SCALER_MAXIMUM_INCREMENT,
  LOG_SCALER_MINIMUM_MARGIN,
  LOG_SCALER_MAXIMUM_MARGIN,
  LOG_SCALER_FIXED_MINIMUM,
  LOG_SCALER_FIXED_MAXIMUM,
  LOG_SCALER_KEY_COUNT,
};

// Builds the table on the first call and returns the same pointer afterwards; call_once keeps
// threads that arrive together from building it twice.
KOF_String_List *log_scaler_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {
        "log_decade_threshold",       "log_zero_mode",          "log_preset_index",
        "log_uses_data_minimum",      "log_uses_data_maximum",  "log_minimum_rounding",
        "log_maximum_rounding",       "log_grid_uses_axis_range", "log_sets_ticks",
        "log_ticks_inside_data",      "log_keeps_grid",         "log_sets_minor_ticks",
        "log_sets_label_format",      "log_minimum_span",       "log_start_skip",
        "log_end_skip",               "log_uses_minimum_increment", "log_uses_maximum_increment",
        "log_minimum_increment",      "log_maximum_increment",  "log_minimum_margin",
        "log_maximum_margin",         "log_fixed_minimum",      "log_fixed_maximum"};
    table = hk_parts::make_key_table(names, LOG_SCALER_KEY_COUNT);
  });
  return table;
}

// HK_encode_log_ticks and HK_decode_log_ticks read this table by the literal positions 0 to 5, so
// the order of the names is part of the archive format.
KOF_String_List *log_label_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {"log_tick_mode", "log_b", "log_a",
                                        "log_r",         "log_p", "log_threshold_minimum_type"};
    table = hk_parts::make_key_table(names, 6);
  });
  return table;
}

// One shared single-space text, given to the labels of ticks that have no entry in the text list.
KOF_Widestring *log_label_blank() {
  static std::once_flag once;
  static KOF_Widestring *blank = nullptr;
  std::call_once(once, [] { blank = (new KOF_Widestring)->KOF_init_from_utf8(" "); });
  return blank;
}

// The log parameters the axis's draw part holds; the default scale when
// it holds none or one that cannot be used (an all-zero record would turn
// every value into not-a-number).
HK_Log_Axis_Scale log_scaler_scale_of(KOT_Graphic_Master *axis, ZQ_Root *reporter) {
  // The cast yields null for a draw part that is missing or has no log parameters, so an ordinary
  // axis is measured with the default scale.
  auto *ticks = axis ? dynamic_cast<HK_Log_Ticks_Interface *>(axis->draw_part) : nullptr;
  if (!ticks) return HK_DEFAULT_LOG_AXIS_SCALE;
  const HK_Log_Axis_Scale scale = ticks->get_HK_log_parameters();
  return HK_log_axis_scale_usable(scale, reporter, ZQ_SEL("HK_perform_autoscale")) ? scale
                                                                                     : HK_DEFAULT_LOG_AXIS_SCALE;
}

// Does nothing for a null part or one without the log ticks interface, so callers can pass
// whatever part they find.
void log_scaler_set_tick_mode(ZQ_Root *part, uint32_t mode) {
  if (auto *ticks = dynamic_cast<HK_Log_Ticks_Interface *>(part)) ticks->set_HK_log_tick_mode(mode);
}

}  // namespace

// ---- HK_Log_Axis_Autoscaler ----

HK_Log_Axis_Autoscaler *HK_Log_Axis_Autoscaler::init_HK_with_axis(KOT_Graphic_Master *axis) {
  if (!HK_Linear_Axis_Autoscaler::init_HK_with_axis(axis)) return nullptr;
  log_scaler_keys();
  autoscale_mode = HK_AUTOSCALE_AUTOMATIC;
  minimum_autoscale_alignment_type = 3;
  decade_threshold = 1.8;
  log_zero_mode = HK_LOG_ZERO_FREE;
  log_preset_index = 0;
  log_uses_data_minimum = log_uses_data_maximum = 1;
  log_minimum_rounding = log_maximum_rounding = 3;
  grid_uses_axis_range = log_sets_ticks = 1;
  log_ticks_inside_data = 0;
  log_keeps_grid = log_sets_minor_ticks = log_sets_label_format = 1;
  log_minimum_span = 0.001;
  log_start_skip = log_end_skip = 0;
  log_uses_minimum_increment = 1;
  log_uses_maximum_increment = 0;
  log_minimum_increment = 1.0;
  log_maximum_increment = 10000.0;
  log_minimum_margin = log_maximum_margin = 0;
  log_fixed_minimum = 1.0;
  log_fixed_maximum = 10.0;
  log_tick_mode = HK_LOG_TICKS_DECADES;
  return this;
}

uint8_t HK_Log_Axis_Autoscaler::HK_perform_autoscale() {
  // Written as negated comparisons so that not-a-number limits are refused along with zero and
  // negative ones, before anything of the pass is changed.
  if (!(data_minimum > 0) || !(data_maximum > 0)) return 0;
  // Must come before the span is measured; the prepare and adjust hooks read the same copy, so one
  // scale holds for the whole pass.
  pass_scale = log_scaler_scale_of(served_axis, this);
  // With the default threshold of 1.8 and a plain base 10 scale, data from 1 to 1000 span 3 and
  // get decades, while data from 10 to 200 span about 1.3 and get linear ticks. A span equal to
  // the threshold is linear.
  log_tick_mode = decade_threshold < HK_log_transform(pass_scale, data_maximum) -
                                         HK_log_transform(pass_scale, data_minimum)
                      ? HK_LOG_TICKS_DECADES
                      : HK_LOG_TICKS_LINEAR;
  uint8_t result;
  // The off, preset, first covering preset and custom modes go to the linear autoscaler even when
  // the span calls for decades. log_tick_mode stays at decades then, so HK_prepare_autoscale still
  // hands over exponents.
  const bool decades = log_tick_mode == HK_LOG_TICKS_DECADES && autoscale_mode != HK_AUTOSCALE_OFF &&
                       autoscale_mode != HK_AUTOSCALE_PRESET && autoscale_mode != HK_AUTOSCALE_FIRST_COVERING_PRESET &&
                       autoscale_mode != HK_AUTOSCALE_CUSTOM;
  if (decades) {
    // Fills the scaled data limits and the previous axis limits, which HK_autoscale_decades reads.
    HK_prepare_autoscale();
    result = HK_autoscale_decades();
  } else {
    // The linear autoscaler prepares through this class's hook.
    result = HK_Linear_Axis_Autoscaler::HK_perform_autoscale();
  }
  // A result of 0, which the decade pass also gives when the limits have not changed, leaves the
  // tick modes of the parts as they are.
  if (!result) return 0;
  if (served_axis) {
    log_scaler_set_tick_mode(served_axis->draw_part, log_tick_mode);
    // The formatter must have the same mode as the axis: it decides whether the tick increment is
    // added to an exponent or to a value.
    if (HK_Axis_Draw *draw = HK_axis_draw_of(served_axis))
      log_scaler_set_tick_mode(draw->tick_label_formatter, log_tick_mode);
  }
  if (log_keeps_grid && autoscaled_grid) log_scaler_set_tick_mode(autoscaled_grid->draw_part, log_tick_mode);
  return result;
}

// Sets the working limits in the units the pass needs. The current limits stay plain axis values,
// since the decade pass compares them with its final values; the previous limits are transformed
// for decades, where rounding 0 takes them over. Without an axis source both keep what they held.
void HK_Log_Axis_Autoscaler::HK_prepare_autoscale() {
  if (HK_Axis_Source *source = HK_axis_source_of(served_axis)) {
    current_axis_minimum = previous_axis_minimum = source->axis_minimum;
    current_axis_maximum = previous_axis_maximum = source->axis_maximum;
  }
  scaled_data_minimum = HK_log_transform(pass_scale, data_minimum);
  scaled_data_maximum = HK_log_transform(pass_scale, data_maximum);
  if (log_tick_mode == HK_LOG_TICKS_DECADES) {
    previous_axis_minimum = HK_log_transform(pass_scale, previous_axis_minimum);
    previous_axis_maximum = HK_log_transform(pass_scale, previous_axis_maximum);
  } else {
    // Raising b to the transformed value gives (x^p / r)^a whatever the base, which is x itself,
    // apart from rounding, when a, p and r are 1.
    scaled_data_minimum = std::pow(pass_scale.b, scaled_data_minimum);
    scaled_data_maximum = std::pow(pass_scale.b, scaled_data_maximum);
  }
}

// Raises the exponents of a decade pass to powers of the base: limits of 0 and 3 become 1 and 1000
// in base 10. Linear results are values already and are left alone. The increment is not
// converted, as it stays a step between exponents.
void HK_Log_Axis_Autoscaler::HK_adjust_autoscale() {
  if (log_tick_mode != HK_LOG_TICKS_DECADES) return;
  const double b = pass_scale.b;
  new_axis_minimum = std::pow(b, new_axis_minimum);
  new_axis_maximum = std::pow(b, new_axis_maximum);
  new_first_tick = std::pow(b, new_first_tick);
  new_last_tick = std::pow(b, new_last_tick);
}

uint8_t HK_Log_Axis_Autoscaler::HK_autoscale_decades() {
  // The fixed limits are axis values, as the inspectors show and take them,
  // and are transformed like the data limits; one at or below zero cannot
  // be, and gives no autoscale. Where a fixed limit is used, it is also the
  // end that rounding 3 puts the axis at.
  const double end_minimum =
      log_uses_data_minimum ? scaled_data_minimum : HK_log_transform(pass_scale, log_fixed_minimum);
  const double end_maximum =
      log_uses_data_maximum ? scaled_data_maximum : HK_log_transform(pass_scale, log_fixed_maximum);
  // Margins widen only the ends taken from the data, and they count in transformed units: 0.5 in
  // base 10 moves an end by a factor of about 3.16.
  double lo = log_uses_data_minimum ? scaled_data_minimum - log_minimum_margin : end_minimum;
  double hi = log_uses_data_maximum ? scaled_data_maximum + log_maximum_margin : end_maximum;
  // Stops a fixed limit at or below zero, whose logarithm is infinite or not a number.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
  // The sign rules act on exponents, so 0 here stands for the axis value 1 when a, p and r are 1.
  // A symmetric range turns -1 to 3 into -3 to 3, an axis from 0.001 to 1000.
  if (log_zero_mode == HK_LOG_ZERO_SYMMETRIC) {
    hi = std::max(std::fabs(lo), std::fabs(hi));
    lo = -hi;
  } else if (log_zero_mode == HK_LOG_ZERO_NOT_POSITIVE) {
    if (hi > 0) hi = 0;
  } else if (log_zero_mode == HK_LOG_ZERO_NOT_NEGATIVE) {
    if (lo < 0) lo = 0;
  }
  // Opens an empty or inverted range to the minimum span, growing it away from the side the sign
  // rule forbids. In the not positive mode 1 to 3 has become 1 to 0 by now, and ends as -0.001 to
  // 0.
  if (hi - lo <= 0) {
    if (log_zero_mode == HK_LOG_ZERO_NOT_POSITIVE) {
      lo = hi - log_minimum_span;
    } else if (log_zero_mode == HK_LOG_ZERO_NOT_NEGATIVE) {
      hi = lo + log_minimum_span;
    } else {
      const double half = log_minimum_span / 2;
      // The upper end is set first because the next line changes lo.
      hi = lo + half;
      lo = lo - half;
    }
  }
  // Takes the largest power of ten that fits in the span: 3 gives 1 and 25 gives 10. The 1e-12
  // keeps a span that is a power of ten from dropping to the next lower one when its logarithm
  // comes out slightly short.
  double inc = std::pow(10.0, std::floor(std::log10(hi - lo) + 1e-12));
  bool final_increment = false;
  // An increment raised to the minimum is final and is not split below. With the minimum at 1 this
  // keeps the ticks of an ordinary range on whole decades.
  if (log_uses_minimum_increment && inc <= log_minimum_increment) {
    inc = log_minimum_increment;
    final_increment = true;
  }
  // Applied after the minimum, so the maximum wins if the two contradict each other.
  if (log_uses_maximum_increment && inc > log_maximum_increment) inc = log_maximum_increment;
  // A raw increment of 0 (an empty span with no minimum span) or one that
  // is not finite takes one decade: it is divided by below.
  if (!(inc > 0) || !std::isfinite(inc)) inc = 1;
  // Rounds outwards to multiples of the increment: 0.3 to 3.2 with an increment of 1 becomes 0 to
  // 4.
  double first = std::floor(lo / inc) * inc;
  double last = std::ceil((hi - first) / inc) * inc + first;
  const double n = std::ceil((last - first) / inc);
  // Splits the increment when there would be too few ticks, into five for up to two steps and into
  // two for three or four, then pulls the ends in to the nearest finer steps. For 3 to 24 the
  // increment is 10 and the range 0 to 30, three steps; the increment becomes 5 and the range 0 to
  // 25.
  if (!final_increment && n <= 4) {
    inc /= n <= 2 ? 5 : 2;
    first += std::floor((lo - first) / inc) * inc;
    last -= std::floor((last - hi) / inc) * inc;
  }
  // Skips are counted in increments and move the ticks only; first and last remain the rounded
  // ends of the axis.
  double first_tick = first + log_start_skip * inc;
  double last_tick = last - log_end_skip * inc;
  if (log_ticks_inside_data) {
    if (first < scaled_data_minimum) first_tick += inc;
    if (last > scaled_data_maximum) last_tick -= inc;
  }
  // Kept from before the rounding below can move the first tick, as the floor for the last tick.
  const double step_first_tick = first_tick;
  // Rounding 3 starts the axis exactly at the limit, so a tick that is not on it moves one step
  // inwards. With a limit of 0.3 and an increment of 1 the first tick goes from 0 to 1: the axis
  // starts near 2 and its first tick is at 10.
  if (log_minimum_rounding == 3) {
    new_axis_minimum = end_minimum;
    if (first_tick != end_minimum) first_tick += inc;
  } else if (log_minimum_rounding == 0) {
    new_axis_minimum = previous_axis_minimum;
  } else {
    new_axis_minimum = first;
  }
  // Large skips could otherwise carry the last tick below the first.
  last_tick = std::max(last_tick, step_first_tick);
  if (log_maximum_rounding == 3) {
    new_axis_maximum = end_maximum;
    if (last_tick != end_maximum) last_tick -= inc;
  } else if (log_maximum_rounding == 0) {
    new_axis_maximum = previous_axis_maximum;
  } else {
    new_axis_maximum = last;
  }
  // A last tick below the first counts as a run far too long.
  const double count = std::trunc((last_tick - first_tick) / inc);
  // The negated test also catches a count that is not a number.
  if (!(count >= 0 && count < HK_AUTOSCALE_INCREMENT_LIMIT)) {
    // The count is clamped before the cast because converting a double outside the range of
    // int64_t is undefined; a count that is not finite is reported as -1.
    report_trap(lo, hi, std::isfinite(count) ? static_cast<int64_t>(std::max(-1e18, std::min(count, 1e18))) : -1,
                inc, first_tick, last_tick);
    return 0;
  }
  new_first_tick = first_tick;
  new_last_tick = last_tick;
  pass_increment = inc;
  // From here on the limits and ticks are axis values, while inc is still a step between
  // exponents.
  HK_adjust_autoscale();
  // A forced pass writes its results even if nothing changed, and uses the request up. Otherwise
  // limits equal to those on the axis end the pass here, before the source, labels and grid are
  // touched.
  if (force_autoscale) {
    force_autoscale = 0;
  } else if (new_axis_minimum == current_axis_minimum && new_axis_maximum == current_axis_maximum) {
    return 0;
  }
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  HK_Axis_Draw *draw = HK_axis_draw_of(served_axis);
  if (source) {
    source->axis_minimum = new_axis_minimum;
    source->axis_maximum = new_axis_maximum;
  }
  if (log_sets_minor_ticks && draw) draw->minor_tick_count = 8;
  if (log_sets_label_format && draw)
    if (auto *formatter = dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->tick_label_formatter)) {
      formatter->set_HK_label_precision(12);
      formatter->set_HK_label_style(HK_LABEL_STYLE_EXPONENT);
    }
  // The ticks are stored as values but the increment as an exponent step: 1, 1000 and 1 mean ticks
  // at 1, 10, 100 and 1000 in base 10. The label formatter counts on this mixture in its decade
  // and exponent modes.
  if (log_sets_ticks && source) {
    source->first_tick = new_first_tick;
    source->last_tick = new_last_tick;
    source->tick_increment = inc;
  }
  // Null when the grid is not kept, not set or has another kind of source; the axis results stand
  // without it.
  auto *grid = log_keeps_grid && autoscaled_grid ? dynamic_cast<HK_Grid_Source *>(autoscaled_grid->source_part)
                                                 : nullptr;
  if (grid) {
    // The grid covers either the new axis range or just the data, in axis values in both cases.
    grid->axis_minimum = grid_uses_axis_range ? new_axis_minimum : data_minimum;
    grid->axis_maximum = grid_uses_axis_range ? new_axis_maximum : data_maximum;
    if (log_sets_ticks) {
      grid->first_grid_line = new_first_tick;
      grid->last_grid_line = new_last_tick;
      grid->grid_line_increment = inc;
    }
  }
  return 1;
}

KOF_String_List *HK_Log_Axis_Autoscaler::get_KOF_key_table() { return log_scaler_keys(); }

void HK_Log_Axis_Autoscaler::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Linear_Axis_Autoscaler::KOF_encode_with_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // With any other kind of coder only the inherited settings are written. log_tick_mode and
  // pass_scale are not archived, since a pass sets them anew from the data and the axis.
  if (!c) return;
  KOF_String **k = log_scaler_keys()->elements;
  // The written defaults are those stored files were made with, some apart
  // from the initial values.
  c->KOF_encode_double_for_key_default(decade_threshold, k[LOG_SCALER_DECADE_THRESHOLD], 1.8);
  c->KOF_encode_unsigned_int_for_key_default(log_zero_mode, k[LOG_SCALER_ZERO_MODE], 0);
  c->KOF_encode_unsigned_for_key_default(log_preset_index, k[LOG_SCALER_PRESET_INDEX], 0);
  c->KOF_encode_bool_for_key_default(log_uses_data_minimum, k[LOG_SCALER_USES_MINIMUM], 1);
  c->KOF_encode_bool_for_key_default(log_uses_data_maximum, k[LOG_SCALER_USES_MAXIMUM], 1);
  c->KOF_encode_unsigned_int_for_key_default(log_minimum_rounding, k[LOG_SCALER_MINIMUM_ROUNDING], 1);
  c->KOF_encode_unsigned_int_for_key_default(log_maximum_rounding, k[LOG_SCALER_MAXIMUM_ROUNDING], 1);
  c->KOF_encode_bool_for_key_default(grid_uses_axis_range, k[LOG_SCALER_GRID_USES_AXIS_RANGE], 1);
  c->KOF_encode_bool_for_key_default(log_sets_ticks, k[LOG_SCALER_SETS_TICKS], 1);
  c->KOF_encode_bool_for_key_default(log_ticks_inside_data, k[LOG_SCALER_TICKS_INSIDE], 0);
  c->KOF_encode_bool_for_key_default(log_keeps_grid, k[LOG_SCALER_KEEPS_GRID], 1);
  c->KOF_encode_bool_for_key_default(log_sets_minor_ticks, k[LOG_SCALER_SETS_MINOR_TICKS], 1);
  c->KOF_encode_bool_for_key_default(log_sets_label_format, k[LOG_SCALER_SETS_LABEL_FORMAT], 1);
  c->KOF_encode_double_for_key_default(log_minimum_span, k[LOG_SCALER_MINIMUM_SPAN], 0.001);
  c->KOF_encode_unsigned_for_key_default(log_start_skip, k[LOG_SCALER_START_SKIP], 0);
  c->KOF_encode_unsigned_for_key_default(log_end_skip, k[LOG_SCALER_END_SKIP], 0);
  c->KOF_encode_bool_for_key_default(log_uses_minimum_increment, k[LOG_SCALER_USES_MINIMUM_INCREMENT], 1);
  c->KOF_encode_bool_for_key_default(log_uses_maximum_increment, k[LOG_SCALER_USES_MAXIMUM_INCREMENT], 1);
  c->KOF_encode_double_for_key_default(log_minimum_increment, k[LOG_SCALER_MINIMUM_INCREMENT], 1.0);
  c->KOF_encode_double_for_key_default(log_maximum_increment, k[LOG_SCALER_MAXIMUM_INCREMENT], 10000.0);
  c->KOF_encode_double_for_key_default(log_minimum_margin, k[LOG_SCALER_MINIMUM_MARGIN], 0);
  c->KOF_encode_double_for_key_default(log_maximum_margin, k[LOG_SCALER_MAXIMUM_MARGIN], 0);
  c->KOF_encode_double_for_key_default(log_fixed_minimum, k[LOG_SCALER_FIXED_MINIMUM], 1.0);
  c->KOF_encode_double_for_key_default(log_fixed_maximum, k[LOG_SCALER_FIXED_MAXIMUM], 10.0);
}

// Each read passes the current value as its fallback, so a key absent from an older archive leaves
// the setting as it was. The status s is only there to satisfy the calls and is not tested.
void HK_Log_Axis_Autoscaler::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Linear_Axis_Autoscaler::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  KOF_String **k = log_scaler_keys()->elements;
  uint32_t s = 0;
  decade_threshold = c->KOF_decode_double_for_key_status(decade_threshold, k[LOG_SCALER_DECADE_THRESHOLD], &s);
  log_zero_mode = c->KOF_decode_unsigned_int_for_key_status(log_zero_mode, k[LOG_SCALER_ZERO_MODE], &s);
  log_preset_index = c->KOF_decode_unsigned_for_key_status(log_preset_index, k[LOG_SCALER_PRESET_INDEX], &s);
  log_uses_data_minimum = c->KOF_decode_bool_for_key_status(log_uses_data_minimum, k[LOG_SCALER_USES_MINIMUM], &s);
  log_uses_data_maximum = c->KOF_decode_bool_for_key_status(log_uses_data_maximum, k[LOG_SCALER_USES_MAXIMUM], &s);
  log_minimum_rounding =
      c->KOF_decode_unsigned_int_for_key_status(log_minimum_rounding, k[LOG_SCALER_MINIMUM_ROUNDING], &s);
  log_maximum_rounding =
      c->KOF_decode_unsigned_int_for_key_status(log_maximum_rounding, k[LOG_SCALER_MAXIMUM_ROUNDING], &s);
  grid_uses_axis_range =
      c->KOF_decode_bool_for_key_status(grid_uses_axis_range, k[LOG_SCALER_GRID_USES_AXIS_RANGE], &s);
  log_sets_ticks = c->KOF_decode_bool_for_key_status(log_sets_ticks, k[LOG_SCALER_SETS_TICKS], &s);
  log_ticks_inside_data = c->KOF_decode_bool_for_key_status(log_ticks_inside_data, k[LOG_SCALER_TICKS_INSIDE], &s);
  log_keeps_grid = c->KOF_decode_bool_for_key_status(log_keeps_grid, k[LOG_SCALER_KEEPS_GRID], &s);
  log_sets_minor_ticks =
      c->KOF_decode_bool_for_key_status(log_sets_minor_ticks, k[LOG_SCALER_SETS_MINOR_TICKS], &s);
  log_sets_label_format =
      c->KOF_decode_bool_for_key_status(log_sets_label_format, k[LOG_SCALER_SETS_LABEL_FORMAT], &s);
  log_minimum_span = c->KOF_decode_double_for_key_status(log_minimum_span, k[LOG_SCALER_MINIMUM_SPAN], &s);
  log_start_skip = c->KOF_decode_unsigned_for_key_status(log_start_skip, k[LOG_SCALER_START_SKIP], &s);
  log_end_skip = c->KOF_decode_unsigned_for_key_status(log_end_skip, k[LOG_SCALER_END_SKIP], &s);
  log_uses_minimum_increment =
      c->KOF_decode_bool_for_key_status(log_uses_minimum_increment, k[LOG_SCALER_USES_MINIMUM_INCREMENT], &s);
  log_uses_maximum_increment =
      c->KOF_decode_bool_for_key_status(log_uses_maximum_increment, k[LOG_SCALER_USES_MAXIMUM_INCREMENT], &s);
  log_minimum_increment =
      c->KOF_decode_double_for_key_status(log_minimum_increment, k[LOG_SCALER_MINIMUM_INCREMENT], &s);
  log_maximum_increment =
      c->KOF_decode_double_for_key_status(log_maximum_increment, k[LOG_SCALER_MAXIMUM_INCREMENT], &s);
  log_minimum_margin = c->KOF_decode_double_for_key_status(log_minimum_margin, k[LOG_SCALER_MINIMUM_MARGIN], &s);
  log_maximum_margin = c->KOF_decode_double_for_key_status(log_maximum_margin, k[LOG_SCALER_MAXIMUM_MARGIN], &s);
  log_fixed_minimum = c->KOF_decode_double_for_key_status(log_fixed_minimum, k[LOG_SCALER_FIXED_MINIMUM], &s);
  log_fixed_maximum = c->KOF_decode_double_for_key_status(log_fixed_maximum, k[LOG_SCALER_FIXED_MAXIMUM], &s);
}

// ---- HK_Log_Tick_Label_Formatter ----

HK_Log_Tick_Label_Formatter *HK_Log_Tick_Label_Formatter::init_HK_with_axis(KOT_Graphic_Master *axis) {
  if (!HK_Number_Tick_Label_Formatter::init_HK_with_axis(axis)) return nullptr;
  log_label_keys();
  log_tick_mode = HK_LOG_TICKS_DECADES;
  log_parameters = HK_DEFAULT_LOG_AXIS_SCALE;
  return this;
}

void HK_Log_Tick_Label_Formatter::set_HK_log_parameters(HK_Log_Axis_Scale parameters) {
  // A refused record leaves the previous parameters in force.
  if (HK_log_axis_scale_usable(parameters, this, ZQ_SEL("set_HK_log_parameters:"))) log_parameters = parameters;
}

// Passes the base and precision to the number formatter for the labels that follow, so a changed
// base shows from the next label pass on.
void HK_Log_Tick_Label_Formatter::HK_begin_label_pass() {
  if (!number_formatter) return;
  const double b = log_parameters.b;
  // The base is compared with a tolerance because e and pi are only approximated by a double.
  auto near = [b](double v) { return std::fabs(b - v) <= 1e-12; };
  number_formatter->zero_threshold = 0;
  number_formatter->decimals = numeric_accuracy;
  number_formatter->exponent_base = b;
  // Bases 10, 2, e and pi have notation codes of their own; any other base, such as 5, gets 0 and
  // is described by exponent_base alone.
  number_formatter->notation = near(10) ? 2 : near(2) ? 1 : near(2.718281828459045) ? 3 : near(3.141592653589793) ? 4 : 0;
}

// Computes each label from its index alone, so labels can be filled in any order. Without an axis
// source, or for a map type not listed here, the label's text is left as it is.
void HK_Log_Tick_Label_Formatter::HK_set_label_text_for_tick(KOT_Graphic_Master *label, uint32_t index) {
  HK_Axis_Source *source = HK_axis_source_of(served_axis);
  switch (label_map_type) {
    case HK_LABEL_MAP_VALUE:
    case HK_LABEL_MAP_SCALED_VALUE: {
      if (!source) return;
      // In the exponent and decade modes f is a value and d an exponent step, so f goes through
      // the logarithm first and must be positive. With base 10, f = 1 and d = 1, index 3 shows 3
      // as an exponent and 1000 as a decade; linear ticks add the plain numbers and show 4.
      const double f = source->first_tick, d = source->tick_increment;
      double v;
      if (log_tick_mode == HK_LOG_TICKS_EXPONENT)
        v = index * d + HK_log_to_base(log_parameters.b, f);
      else if (log_tick_mode == HK_LOG_TICKS_DECADES)
        v = std::pow(log_parameters.b, index * d + HK_log_to_base(log_parameters.b, f));
      else
        v = index * d + f;
      // The scaled map changes only the number shown: with a scale of 2 and an addend of 1, the
      // tick at 1000 reads 2001.
      HK_set_label_text_value(label, label_map_type == HK_LABEL_MAP_VALUE ? v : v * label_scale + label_addend);
      return;
    }
    case HK_LABEL_MAP_AFFIXES_ONLY: {
      auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
      if (!text || !working_text) return;
      working_text->KOF_widestring_copy_from(label_prefix);
      working_text->KOF_widestring_append_array(label_suffix);
      text->HK_set_text(working_text);
      return;
    }
    case HK_LABEL_MAP_DATE:
      std::fputs("date formatting taken out for now\n", stdout);
      return;
    case HK_LABEL_MAP_TEXT_LIST: {
      auto *text = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
      if (!text) return;
      // The list may be shorter than the run of ticks or have null entries; such a label is
      // switched off and given the blank text so that it does not keep an earlier one.
      if (tick_label_texts && index < tick_label_texts->length && tick_label_texts->elements[index]) {
        text->HK_set_text(tick_label_texts->elements[index]);
      } else {
        if (label->draw_part) label->draw_part->does_draw = 0;
        text->HK_set_text(log_label_blank());
      }
      return;
    }
    default:
      return;
  }
}

KOF_String_List *HK_Log_Tick_Label_Formatter::get_KOF_key_table() { return log_label_keys(); }

void HK_encode_log_ticks(KOF_Keyed_Coder *coder, KOF_String_List *keys, uint32_t mode, const HK_Log_Axis_Scale &scale) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  // Position 5 is the highest one used below, so a shorter table writes nothing at all.
  if (!c || !keys || keys->length < 6) return;
  KOF_String **k = keys->elements;
  const HK_Log_Axis_Scale &d = HK_DEFAULT_LOG_AXIS_SCALE;
  c->KOF_encode_unsigned_int_for_key_default(mode, k[0], 1);
  c->KOF_encode_double_for_key_default(scale.b, k[1], d.b);
  c->KOF_encode_double_for_key_default(scale.a, k[2], d.a);
  c->KOF_encode_double_for_key_default(scale.r, k[3], d.r);
  c->KOF_encode_double_for_key_default(scale.p, k[4], d.p);
  // The signed type is widened to unsigned for the archive, so -1 is written as 4294967295, and
  // the cast to int8_t on reading turns it back into -1. The default is cast in the same way so
  // that the two compare alike.
  c->KOF_encode_unsigned_for_key_default(static_cast<uint32_t>(scale.threshold_minimum_type), k[5],
                                         static_cast<uint32_t>(d.threshold_minimum_type));
}

void HK_decode_log_ticks(KOF_Keyed_Coder *coder, KOF_String_List *keys, uint32_t *mode, HK_Log_Axis_Scale *scale,
                         ZQ_Root *reporter) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c || !keys || keys->length < 6) return;
  KOF_String **k = keys->elements;
  uint32_t s = 0;
  *mode = c->KOF_decode_unsigned_int_for_key_status(*mode, k[0], &s);
  // The fields are collected in a copy because they can only be judged together; the caller's
  // scale never holds a half-read mixture. The mode has already been taken by now and stays even
  // if the scale is refused.
  HK_Log_Axis_Scale read = *scale;
  read.b = c->KOF_decode_double_for_key_status(read.b, k[1], &s);
  read.a = c->KOF_decode_double_for_key_status(read.a, k[2], &s);
  read.r = c->KOF_decode_double_for_key_status(read.r, k[3], &s);
  read.p = c->KOF_decode_double_for_key_status(read.p, k[4], &s);
  read.threshold_minimum_type = static_cast<int8_t>(c->KOF_decode_unsigned_for_key_status(
      static_cast<uint32_t>(read.threshold_minimum_type), k[5], &s));
  // A scale that cannot be warped with keeps the current record.
  if (HK_log_axis_scale_usable(read, reporter, ZQ_SEL("KOF_decode_values_from_coder:")))
    *scale = read;
  else
    scale->threshold_minimum_type = read.threshold_minimum_type;
}

void HK_Log_Tick_Label_Formatter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Number_Tick_Label_Formatter::KOF_encode_with_coder(coder);
  HK_encode_log_ticks(coder, log_label_keys(), log_tick_mode, log_parameters);
}

void HK_Log_Tick_Label_Formatter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  // The inherited values come first, in the same order as on writing.
  HK_Number_Tick_Label_Formatter::KOF_decode_values_from_coder(coder);
  HK_decode_log_ticks(coder, log_label_keys(), &log_tick_mode, &log_parameters, this);
}

// Builds the shared tables and the blank text up front in phase 1 and ignores other phases.
// Calling it again is harmless, as each is built once, and without it they are built at first use.
extern "C" void HK_log_axes_class_setup(int32_t phase) {
  if (phase != 1) return;
  log_scaler_keys();
  log_label_keys();
  log_label_blank();
}

ZQ_DEFINE_CLASS(HK_Log_Axis_Autoscaler, HK_Linear_Axis_Autoscaler, {}, {})
ZQ_DEFINE_CLASS(HK_Log_Tick_Label_Formatter, HK_Number_Tick_Label_Formatter, {}, {})
