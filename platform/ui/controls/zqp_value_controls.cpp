/*
 * These functions work on a control state the caller owns and keep nothing themselves. The segment
 * functions rewrite the selected flags, which are the sole record of the selection; the value
 * functions send each new number through one range check.
 */
#include "platform/ui/controls/zqp_value_controls.h"

#include <cmath>

int32_t ZQP_selected_segment(const ZQP_Value_Control_State &state) {
  for (size_t i = 0; i < state.segments.size(); ++i)
    if (state.segments[i].selected) return static_cast<int32_t>(i);
  return -1;
}

void ZQP_select_segment(ZQP_Value_Control_State &state, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= state.segments.size()) return;
  for (size_t i = 0; i < state.segments.size(); ++i) state.segments[i].selected = static_cast<int32_t>(i) == index;
}

void ZQP_set_segment_selected(ZQP_Value_Control_State &state, int32_t index, bool selected) {
  if (index < 0 || static_cast<size_t>(index) >= state.segments.size()) return;
  if (selected) {
    ZQP_select_segment(state, index);
  } else {
    state.segments[static_cast<size_t>(index)].selected = false;
  }
}

// Shrinking past the selected segment drops the selection too, so the selected index becomes -1;
// negative counts empty the list.
void ZQP_set_segment_count(ZQP_Value_Control_State &state, int32_t count) {
  state.segments.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void ZQP_set_control_value(ZQP_Value_Control_State &state, double value) {
  // NaN compares false with both limits and would otherwise be stored.
  if (std::isnan(value)) value = state.minimum;
  // An inverted range switches the limits off.
  if (state.maximum < state.minimum) {
    state.value = value;
    return;
  }
  // Wrapping jumps to the opposite end without carrying the excess: with range 0 to 10 and
  // increment 3, stepping up from 9 gives 0, not 2.
  if (value > state.maximum) value = state.value_wraps ? state.minimum : state.maximum;
  if (value < state.minimum) value = state.value_wraps ? state.maximum : state.minimum;
  state.value = value;
}

void ZQP_step_value(ZQP_Value_Control_State &state, bool up) {
  ZQP_set_control_value(state, state.value + (up ? state.increment : -state.increment));
}
