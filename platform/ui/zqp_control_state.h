// What the headless window system keeps for a control, a cell, a matrix, a
// box or a text view: the values in the window system's own codes, so the
// kit's code tables can be checked against it. A real desktop back end
// would read and write the same values on its widgets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window-system codes of the values below.
enum ZQP_Text_Alignment : int32_t {
  ZQP_ALIGN_LEFT = 0, ZQP_ALIGN_RIGHT = 1, ZQP_ALIGN_CENTER = 2, ZQP_ALIGN_JUSTIFIED = 3, ZQP_ALIGN_NATURAL = 4,
};
enum ZQP_Line_Break_Mode : int32_t {
  ZQP_BREAK_WORD_WRAP = 0, ZQP_BREAK_CHAR_WRAP = 1, ZQP_BREAK_CLIP = 2, ZQP_BREAK_TRUNCATE_HEAD = 3,
  ZQP_BREAK_TRUNCATE_TAIL = 4, ZQP_BREAK_TRUNCATE_MIDDLE = 5,
};
enum ZQP_Image_Scaling : int32_t {
  ZQP_SCALE_PROPORTIONALLY_DOWN = 0, ZQP_SCALE_AXES_INDEPENDENTLY = 1, ZQP_SCALE_NONE = 2,
  ZQP_SCALE_PROPORTIONALLY_UP_OR_DOWN = 3,
};
enum ZQP_Button_Type : int32_t {
  ZQP_BUTTON_MOMENTARY_LIGHT = 0, ZQP_BUTTON_PUSH_ON_PUSH_OFF = 1, ZQP_BUTTON_TOGGLE = 2, ZQP_BUTTON_SWITCH = 3,
  ZQP_BUTTON_RADIO = 4, ZQP_BUTTON_MOMENTARY_CHANGE = 5, ZQP_BUTTON_ON_OFF = 6, ZQP_BUTTON_MOMENTARY_PUSH_IN = 7,
};
enum ZQP_Cell_State : int32_t { ZQP_STATE_MIXED = -1, ZQP_STATE_OFF = 0, ZQP_STATE_ON = 1 };

struct ZQP_Control_State {
  std::u16string text;             // the string value, in UTF-16 units
  std::u16string title;            // buttons
  std::u16string alternate_title;  // buttons
  std::u16string tool_tip;
  int32_t alignment = ZQP_ALIGN_LEFT;
  int32_t line_break_mode = ZQP_BREAK_WORD_WRAP;
  int32_t bezel_style = 1;
  int32_t image_scaling = ZQP_SCALE_PROPORTIONALLY_DOWN;
  int32_t button_type = ZQP_BUTTON_MOMENTARY_LIGHT;
  int32_t state = ZQP_STATE_OFF;
  int32_t tag = 0;
  bool enabled = true;
  bool refuses_first_responder = false;
  bool bordered = true;
  bool transparent = false;
  bool editable = true;
  bool selectable = true;
  bool draws_background = true;
  bool allows_empty_selection = true;
  // Matrices: the cell grid and the selection (-1 none).
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t selected_row = -1;
  int32_t selected_column = -1;
};
