/*
 * Checks and converts the numbers typed or chosen in the inspectors, using free functions that
 * keep no state between calls. Checks either collect messages in a string or return one fixed
 * text, while the conversions come mostly in pairs that turn a stored value into a pop-up item and
 * back. For the date axis, the window function yields a span and slider range, the offset function
 * turns a slider position into a tick offset, and that offset selects the autoscale mode.
 */
#include "daq_editors/checks/acqr_checks.h"

#include <cmath>

const char *const ACQR_SAMPLE_INTERVAL_MESSAGE = "Sample interval must be a valid decimal number.\n";

namespace {

constexpr uint64_t acqr_checks_ns_per_ms = 1000000;
constexpr uint64_t acqr_checks_ns_per_s = 1000000000;

// One axis's checks with its letter's texts.
void acqr_checks_axis(const ACQR_Axis_Input &a, bool is_x, std::string *out) {
  // Appends the text for this axis. Each text ends in a newline, so messages of several failed
  // checks simply follow one another.
  auto add = [&](const char *x_text, const char *y_text) { *out += is_x ? x_text : y_text; };
  if (!std::isfinite(a.origin))
    add("X-origin must be a valid decimal number.\n", "Y-origin must be a valid decimal number.\n");
  if (!std::isfinite(a.scale))
    add("X-scale must be a valid decimal number.\n", "Y-scale must be a valid decimal number.\n");
  else if (a.scale <= 0)
    add("X-scale must be a decimal greater than 0.\n", "Y-scale must be a decimal greater than 0.\n");
  // These flags keep later comparisons to finite numbers, so an infinite minimum is reported as
  // invalid and not a second time as being above the maximum.
  const bool min_ok = std::isfinite(a.minimum), max_ok = std::isfinite(a.maximum);
  const bool inc_ok = std::isfinite(a.tick_increment);
  if (!min_ok) add("X-minimum must be a valid decimal number.\n", "Y-minimum must be a valid decimal number.\n");
  if (!max_ok) add("X-maximum must be a valid decimal number.\n", "Y-maximum must be a valid decimal number.\n");
  if (!inc_ok)
    add("X-tick increment must be a valid decimal number.\n", "Y-tick increment must be a valid decimal number.\n");
  if (min_ok && max_ok && a.minimum >= a.maximum)
    add("X-minimum must be strictly less than x-maximum.\n", "Y-minimum must be strictly less than y-maximum.\n");
  // A non-finite increment already has its message; going on could add a second one, as minus
  // infinity is also below zero.
  if (!inc_ok) return;
  // The increment is checked before it divides anything.
  if (a.tick_increment <= 0)
    add("X-tick increment must be greater than zero.\n", "Y-tick increment must be greater than zero.\n");
  else if (min_ok && max_ok && (a.maximum - a.minimum) / a.tick_increment > ACQR_MAX_AXIS_TICKS)
    add("The number of x-ticks must be less than 100.\n", "The number of y-ticks must be less than 100.\n");
}

}  // namespace

bool ACQR_sample_interval_for_seconds(double seconds, KOF_Time_Value *interval) {
  if (!std::isfinite(seconds)) return false;
  // Clamped as a double first: a huge or negative value never reaches the
  // integer conversion.
  double ms = std::floor(seconds * 1000.0);
  // After the floor, what is below 2 is 1 or less, so 0.0015 s, zero and negative input all become
  // 1 ms.
  if (ms < 2) ms = static_cast<double>(ACQR_MIN_SAMPLE_INTERVAL_MS);
  if (ms > static_cast<double>(ACQR_MAX_SAMPLE_INTERVAL_MS)) ms = static_cast<double>(ACQR_MAX_SAMPLE_INTERVAL_MS);
  const auto whole = static_cast<uint64_t>(ms);
  // Splits whole milliseconds into seconds and a nanosecond rest: 2.5 s is 2500 ms, stored as 2 s
  // and 500000000 ns.
  if (interval) *interval = KOF_Time_Value{whole / 1000, (whole % 1000) * acqr_checks_ns_per_ms};
  return true;
}

double ACQR_seconds_of(KOF_Time_Value interval) {
  return static_cast<double>(interval.second) + static_cast<double>(interval.nanosecond) * 1e-9;
}

// Compares in nanoseconds, with both limits exclusive: 20 ms is raised to 50 ms and 3 s is cut to
// 1 s, while exactly 50 ms or 1 s comes back unchanged.
KOF_Time_Value ACQR_refresh_interval_for(KOF_Time_Value interval) {
  const uint64_t ns = interval.second * acqr_checks_ns_per_s + interval.nanosecond;
  if (ns > acqr_checks_ns_per_s) return KOF_Time_Value{1, 0};
  if (ns < 50 * acqr_checks_ns_per_ms) return KOF_Time_Value{0, 50 * acqr_checks_ns_per_ms};
  return interval;
}

// Runs all the checks without stopping at the first failure, so the user sees every problem of the
// page at once.
std::string ACQR_attribute_messages(const ACQR_Axis_Input &x, const ACQR_Axis_Input &y, double base_resolution,
                                    double curve_width) {
  std::string out;
  acqr_checks_axis(x, true, &out);
  acqr_checks_axis(y, false, &out);
  if (!std::isfinite(base_resolution))
    out += "Curve base resolution must be a valid decimal number.\n";
  else if (base_resolution < 0)
    out += "Curve base resolution must be positive.\n";
  if (!std::isfinite(curve_width))
    out += "Curve width must be a valid decimal number.\n";
  else if (curve_width <= 0)
    out += "Curve width must be greater than 0.\n";
  return out;
}

uint32_t ACQR_plot_item_for(uint32_t plot_type, uint32_t plot_subtype) {
  return plot_type == 2 ? plot_subtype + 2 : plot_type;
}

// Inverse of the item lookup for type 2: item 5 gives type 2 with subtype 3, which maps back to
// item 5. Items 0 and 1 leave the caller's subtype as it was, and either pointer may be null.
void ACQR_plot_type_for_item(uint32_t item, uint32_t *plot_type, uint32_t *plot_subtype) {
  if (item > 1) {
    if (plot_subtype) *plot_subtype = item - 2;
    if (plot_type) *plot_type = 2;
  } else if (plot_type) {
    *plot_type = item;
  }
}

// Codes below the base show item 0; without the test the unsigned subtraction would wrap to a huge
// item. Code 6 gives item 2.
uint32_t ACQR_fft_item_for_code(uint32_t code) {
  return code >= ACQR_FFT_LENGTH_CODE_BASE ? code - ACQR_FFT_LENGTH_CODE_BASE : 0;
}

uint32_t ACQR_fft_code_for_item(uint32_t item) { return item + ACQR_FFT_LENGTH_CODE_BASE; }

uint32_t ACQR_subtype_item_for_variant(uint32_t variant) {
  if (variant == 3) return 2;
  if (variant == 2) return 1;
  return 0;
}

// Variants 0, 2 and 3 survive the round trip, but variant 1 shows as item 0, which sets 0. On
// false the output is untouched.
bool ACQR_variant_for_subtype_item(uint32_t item, uint32_t *variant) {
  uint32_t v;
  switch (item) {
    case 0: v = 0; break;
    case 1: v = 2; break;
    case 2: v = 3; break;
    default: return false;
  }
  if (variant) *variant = v;
  return true;
}

const char *ACQR_tick_count_message(uint32_t count, uint32_t length) {
  // Tested before the division, since the marker is a very large number and would otherwise draw a
  // message about the ratio.
  if (count == ACQR_NOT_A_WHOLE_NUMBER) return "Maximum number of labels must be a valid whole number.\n";
  // A stored length of 0 never divides: it is refused like a zero ratio.
  if (length == 0) return "Tick interval length must be 1 or greater.\n";
  if (count / length >= ACQR_LABEL_RATIO_LIMIT) return "Maximum number of labels must be less than 30.\n";
  // Integer division gives 0 when the count is below the length, as with 5 / 10.
  if (count / length == 0) return "Minimum number of labels must be greater than 1.\n";
  return nullptr;
}

const char *ACQR_tick_length_message(uint32_t length, uint32_t count) {
  // Zero must be refused before the divisions below.
  if (length == 0) return "Tick interval length must be 1 or greater.\n";
  if (length == ACQR_NOT_A_WHOLE_NUMBER) return "Tick interval length must be a valid whole number.\n";
  if (count / length >= ACQR_LABEL_RATIO_LIMIT) return "Maximum number of labels must be less than 30.\n";
  if (count < length) return "Minimum number of labels must be greater than 1.\n";
  return nullptr;
}

// Units have fixed lengths, not calendar ones: 2592000 is 30 days of 86400 s and 31536000 is 365
// such days.
double ACQR_seconds_of_date_unit(uint32_t unit_index) {
  switch (unit_index) {
    case 3: return 0.001;
    case 4: return 1;
    case 5: return 60;
    case 6: return 3600;
    case 11: return 86400;
    case 13: return 2592000;
    case 15: return 31536000;
    default: return 60;
  }
}

// Both end ticks count: data from 0 to 3600 s in units of 60 s spans 61 ticks. A window of 10
// ticks then enables the slider with a maximum of 51, unless the mode is automatic. Refused input
// gives a zero span and a disabled slider.
ACQR_Date_Window ACQR_date_window_for(double first, double last, double unit_seconds, uint32_t window_ticks,
                                      uint32_t autoscale_mode) {
  ACQR_Date_Window window{0, false, 0};
  // Written as a negated comparison so that a NaN unit is refused too.
  if (!(unit_seconds > 0) || !std::isfinite(first) || !std::isfinite(last) || last < first) return window;
  const double span = std::floor((last - first) / unit_seconds + 1);
  // The limit rounds to 2^64 as a double. A span at or above it, or an infinite one from an
  // overflowing difference, cannot be converted to 64 bits.
  if (!(span < 18446744073709551615.0)) return window;
  window.span = static_cast<uint64_t>(span);
  window.enabled = autoscale_mode != ACQR_AUTOSCALE_AUTOMATIC && window.span >= window_ticks;
  if (window.enabled) window.slider_maximum = window.span - window_ticks;
  return window;
}

// The slider runs opposite to the offset. With span 61 and window 10 the room is 51: slider 0
// gives offset 51, 20 gives 31, and 51 gives 0, the newest data.
uint64_t ACQR_date_offset_for_slider(uint64_t span, uint32_t window_ticks, double slider_value) {
  const uint64_t room = span - (window_ticks < span ? window_ticks : 0);
  // A NaN slider value also lands here and so never reaches the integer conversion.
  if (!(slider_value > 0)) return room;
  if (slider_value >= static_cast<double>(room)) return 0;
  return room - static_cast<uint64_t>(slider_value);
}

uint32_t ACQR_autoscale_mode_for_offset(uint64_t offset) {
  return offset == 0 ? ACQR_AUTOSCALE_FOLLOW_NEWEST : ACQR_AUTOSCALE_FIXED_WINDOW;
}
