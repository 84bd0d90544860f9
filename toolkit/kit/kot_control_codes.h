// The kit's codes of text alignment, line breaking, bezel style, image
// scaling, button type and cell state, and their window-system values
// (platform/ui/zqp_control_state.h). Each table is written once here.
#pragma once

#include <cstdint>

// Text alignment: 1 left, 2 right, 3 center, 4 justified, 5 natural.
enum KOI_Text_Alignment_Code : uint32_t {
  KOI_ALIGNMENT_LEFT = 1, KOI_ALIGNMENT_RIGHT = 2, KOI_ALIGNMENT_CENTER = 3, KOI_ALIGNMENT_JUSTIFIED = 4,
  KOI_ALIGNMENT_NATURAL = 5,
};
// Line breaking: 1 word wrap, 2 character wrap, 3 clip, 4 truncate head,
// 5 truncate tail, 6 truncate middle.
enum KOI_Line_Break_Code : uint32_t {
  KOI_LINE_BREAK_WORD = 1, KOI_LINE_BREAK_CHARACTER = 2, KOI_LINE_BREAK_CLIP = 3, KOI_LINE_BREAK_HEAD = 4,
  KOI_LINE_BREAK_TAIL = 5, KOI_LINE_BREAK_MIDDLE = 6,
};
// Image scaling of buttons: 0 none, 1 axes independently, 2 proportionally
// up or down, 3 proportionally down.
enum KOI_Button_Image_Scaling_Code : uint32_t {
  KOI_BUTTON_SCALING_NONE = 0, KOI_BUTTON_SCALING_AXES = 1, KOI_BUTTON_SCALING_UP_OR_DOWN = 2,
  KOI_BUTTON_SCALING_DOWN = 3,
};

extern "C" {
int32_t KOI_native_alignment_for_code(uint32_t code);
uint32_t KOI_alignment_code_for_native(int32_t native);
int32_t KOI_native_line_break_for_code(uint32_t code);
uint32_t KOI_line_break_code_for_native(int32_t native);
int32_t KOI_native_bezel_style_for_code(uint32_t code);
uint32_t KOI_bezel_style_code_for_native(int32_t native);
int32_t KOI_native_button_scaling_for_code(uint32_t code);
uint32_t KOI_button_scaling_code_for_native(int32_t native);
int32_t KOI_native_button_type_for_code(uint32_t code);
// Cells: on (1) and mixed (-1) read as YES; setting 1 is on, anything else off.
uint8_t KOI_cell_state_for_native(int32_t native);
int32_t KOI_native_cell_state_for(uint8_t state);
}
