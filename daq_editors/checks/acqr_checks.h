// The numeric checks of the acquisition inspectors: the sample interval
// typed by the user, the refresh interval derived from it, the axis and
// curve checks of the graph attribute pages, the date-tick label counts
// and the date window over the recorded data. Each answers the fixed
// message of a refused input (nil when the input passes); no check ever
// divides by zero or converts a value that is not finite to an integer.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstdint>
#include <string>

// Sample intervals the strip chart accepts, in milliseconds.
inline constexpr int64_t ACQR_MIN_SAMPLE_INTERVAL_MS = 1;
inline constexpr int64_t ACQR_MAX_SAMPLE_INTERVAL_MS = 120000;
// Most ticks an attribute page's axis may carry.
inline constexpr double ACQR_MAX_AXIS_TICKS = 100.0;
// Label counts of the date ticks: the ratio count / length stays below this.
inline constexpr uint32_t ACQR_LABEL_RATIO_LIMIT = 31;
// An unsigned field value that is not a whole number.
inline constexpr uint32_t ACQR_NOT_A_WHOLE_NUMBER = 0xFFFFFFFFu;
// Autoscale modes of the date axis that the date window sets.
inline constexpr uint32_t ACQR_AUTOSCALE_AUTOMATIC = 2;
inline constexpr uint32_t ACQR_AUTOSCALE_FIXED_WINDOW = 4;
inline constexpr uint32_t ACQR_AUTOSCALE_FOLLOW_NEWEST = 5;

extern const char *const ACQR_SAMPLE_INTERVAL_MESSAGE;

// The interval stored for a typed value in seconds: clamped to 1 ms ..
// 120 s in milliseconds before any conversion. NO (interval untouched)
// for NaN and the infinities.
bool ACQR_sample_interval_for_seconds(double seconds, KOF_Time_Value *interval);
// The data controller's refresh interval for an acquisition interval:
// 1 s above 1 s, 0.05 s below 0.05 s, else the interval itself.
KOF_Time_Value ACQR_refresh_interval_for(KOF_Time_Value interval);
double ACQR_seconds_of(KOF_Time_Value interval);

// One axis entry as typed on an attribute page.
struct ACQR_Axis_Input {
  double origin;
  double scale;
  double minimum;
  double maximum;
  double tick_increment;
};

// The collected messages of the checks of one attribute page (empty when
// all pass): the x axis, the y axis, then the curve base resolution and
// width. The tick count is only computed for a positive increment.
std::string ACQR_attribute_messages(const ACQR_Axis_Input &x, const ACQR_Axis_Input &y, double base_resolution,
                                    double curve_width);

// Plot pop-up item of a plot type and subtype (type 2 with subtype s →
// item s + 2), and the type and subtype stored for an item (the subtype
// only changes for items above 1).
uint32_t ACQR_plot_item_for(uint32_t plot_type, uint32_t plot_subtype);
void ACQR_plot_type_for_item(uint32_t item, uint32_t *plot_type, uint32_t *plot_subtype);
// FFT length codes start at 4 for item 0.
inline constexpr uint32_t ACQR_FFT_LENGTH_CODE_BASE = 4;
uint32_t ACQR_fft_item_for_code(uint32_t code);
uint32_t ACQR_fft_code_for_item(uint32_t item);
// Subtype pop-up item of an editor variant: 3 → 2, 2 → 1, else 0; and the
// variant an item sets (item 3 deletes the specialisation: no variant).
uint32_t ACQR_subtype_item_for_variant(uint32_t variant);
bool ACQR_variant_for_subtype_item(uint32_t item, uint32_t *variant);

// Messages of the date-tick count and interval length fields (nil when
// the value passes), with the other value as stored.
const char *ACQR_tick_count_message(uint32_t count, uint32_t length);
const char *ACQR_tick_length_message(uint32_t length, uint32_t count);

// Seconds of a date autoscaler unit index (60 for any index not listed).
double ACQR_seconds_of_date_unit(uint32_t unit_index);
// The date window over the recorded data [first, last] in units of u
// seconds with a window of w ticks: the span in ticks, whether the slider
// is enabled (autoscale mode not automatic and span ≥ w) and its largest
// value span − w.
struct ACQR_Date_Window {
  uint64_t span;
  bool enabled;
  uint64_t slider_maximum;
};
ACQR_Date_Window ACQR_date_window_for(double first, double last, double unit_seconds, uint32_t window_ticks,
                                      uint32_t autoscale_mode);
// The first tick offset for a slider value and the autoscale mode that
// goes with it (5 at offset 0, following the newest data, else 4).
uint64_t ACQR_date_offset_for_slider(uint64_t span, uint32_t window_ticks, double slider_value);
uint32_t ACQR_autoscale_mode_for_offset(uint64_t offset);
