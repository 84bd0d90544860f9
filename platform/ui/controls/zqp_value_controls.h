// What the headless window system keeps for its value controls: sliders,
// steppers, segmented controls, tab views and progress indicators, in the
// window system's own codes (segment styles 0-8, -1 for no selected
// segment or tab). A real desktop back end would read and write the same
// values on its widgets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window-system segment styles.
enum ZQP_Segment_Style : int32_t {
  ZQP_SEGMENT_AUTOMATIC = 0,
  ZQP_SEGMENT_ROUNDED = 1,
  ZQP_SEGMENT_TEXTURED_ROUNDED = 2,
  ZQP_SEGMENT_ROUND_RECT = 3,
  ZQP_SEGMENT_TEXTURED_SQUARE = 4,
  ZQP_SEGMENT_CAPSULE = 5,
  ZQP_SEGMENT_SMALL_SQUARE = 6,
  ZQP_SEGMENT_SEPARATED = 8,
};

struct ZQP_Segment {
  std::u16string label;
  bool selected = false;
  bool enabled = true;
  float width = 0;
};

struct ZQP_Value_Control_State {
  // Sliders, steppers and progress indicators.
  double minimum = 0;
  double maximum = 0;
  double increment = 1;
  double value = 0;
  int32_t tick_mark_count = 0;
  bool value_wraps = false;
  bool autorepeat = true;
  bool indeterminate = false;
  bool animating = false;
  // Segmented controls: one segment may be selected at a time.
  int32_t segment_style = ZQP_SEGMENT_AUTOMATIC;
  std::vector<ZQP_Segment> segments;
  // Tab views.
  int32_t tab_count = 0;
  int32_t selected_tab = -1;
};

// The first selected segment, -1 when none.
int32_t ZQP_selected_segment(const ZQP_Value_Control_State &state);
// Selecting a segment deselects the others; indexes outside the segments
// change nothing.
void ZQP_select_segment(ZQP_Value_Control_State &state, int32_t index);
void ZQP_set_segment_selected(ZQP_Value_Control_State &state, int32_t index, bool selected);
// New segments are enabled and unselected; removed ones are dropped.
void ZQP_set_segment_count(ZQP_Value_Control_State &state, int32_t count);
// The value kept within minimum ... maximum (wrapping when the control
// wraps); a stepper's value moves by whole increments.
void ZQP_set_control_value(ZQP_Value_Control_State &state, double value);
// A stepper click: up (true) or down by the increment.
void ZQP_step_value(ZQP_Value_Control_State &state, bool up);
