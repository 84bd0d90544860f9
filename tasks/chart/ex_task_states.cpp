/*
 * Turns stored texts into bounded numbers and converts a split view between pane extents and one
 * stored ratio. Two ratio values mark a collapsed pane instead of a proportion, and restoring
 * tests for them first. Each restored pair passes through ex_split_within, which fits both panes
 * into the total. No state is kept between calls.
 */
#include "tasks/chart/ex_task_states.h"

#include "tasks/internal/ex_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

double EX_task_state_double(std::string_view text, bool *finite) {
  size_t at = 0;
  double value = 0;
  // A text without a number reads as 0 and still reports `finite` true; only a scanned infinity or
  // NaN turns the flag false.
  if (!ex_scan_double(text.data(), text.size(), &at, &value)) value = 0;
  const bool ok = std::isfinite(value);
  if (finite) *finite = ok;
  return ok ? value : 0;
}

int32_t EX_task_state_integer(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Stopping at 2147483648 keeps long digit runs from overflowing and still lets "-2147483648"
    // through; without the minus the same digits come down to 2147483647 below.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) value = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

bool EX_task_state_size(std::string_view text, double *width, double *height) {
  size_t at = 0;
  ex_skip_space(text.data(), text.size(), &at);
  if (at < text.size() && text[at] == '{') ++at;
  double w = 0, h = 0;
  if (!ex_scan_double(text.data(), text.size(), &at, &w)) return false;
  ex_skip_space(text.data(), text.size(), &at);
  if (at < text.size() && text[at] == ',') ++at;
  if (!ex_scan_double(text.data(), text.size(), &at, &h)) return false;
  // "{300, 200}" gives 300 and 200; what follows the second number is not looked at. A refusal
  // leaves both outputs untouched.
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0) return false;
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

double EX_split_ratio_for_extents(double first, double second) {
  if (first == 0) return 0;
  if (second == 0) return EX_SPLIT_SECOND_COLLAPSED_RATIO;
  return first / (first + second);
}

std::string EX_split_ratio_text(double ratio) {
  char text[128];
  std::snprintf(text, sizeof text, "%g", ratio);
  return text;
}

namespace {
// A split too small for two full panes keeps both within the total.
EX_Split_Extents ex_split_within(double first, double second, double total) {
  if (!(total > 0)) return {0, 0};
  // The first pane takes its share before the second: for a total of 150, a ratio of 0 asks for
  // 200 and -50, which become 150 and 0.
  first = std::fmin(std::fmax(first, 0), total);
  second = std::fmin(std::fmax(second, 0), total - first);
  return {first, second};
}
}  // namespace

EX_Split_Extents EX_split_extents_for_ratio(double ratio, double total) {
  const double low = EX_SPLIT_MINIMUM_EXTENT;
  if (ratio == 0) return ex_split_within(low, total - low, total);
  // Caught before the multiplication, since the marker is no proportion: a total of 1000 gives 800
  // and 200.
  if (ratio == EX_SPLIT_SECOND_COLLAPSED_RATIO) return ex_split_within(total - low, low, total);
  const double first = ratio * total;
  if (first < low) return ex_split_within(low, total - low, total);
  if (total - first < low) return ex_split_within(total - low, low, total);
  return ex_split_within(first, total - first, total);
}

EX_Orientation_Change EX_orientation_change(int32_t current, int32_t stored) {
  EX_Orientation_Change change = {false, false, false};
  if (current < 2 || stored == current || stored < 2 || stored > 5) return change;
  change.applies = true;
  change.vertical = stored == 2 || stored == 4;
  // The pane that comes first: the first one for types 3 and 4, the second
  // for 2 and 5.
  const bool current_first_is_one = current == 3 || current == 4;
  const bool stored_first_is_one = !(stored == 2 || stored == 5);
  // From 2 to 3 the leading pane changes, so the panes swap; from 3 to 4 only the direction does.
  change.swaps = current_first_is_one != stored_first_is_one;
  return change;
}
