/*
 * Stateless functions translate between the kit's codes and window-system values. Alignment, line
 * breaking and button type shift by one, bezel styles keep their number, and image scaling uses a
 * table; input out of range gets a fallback value.
 */
#include "toolkit/kit/kot_control_codes.h"

#include "platform/ui/zqp_control_state.h"

namespace {
// Kit code to window-system value of the button's image scaling, by code.
const int32_t k_button_scaling[4] = {ZQP_SCALE_NONE, ZQP_SCALE_AXES_INDEPENDENTLY,
                                     ZQP_SCALE_PROPORTIONALLY_UP_OR_DOWN, ZQP_SCALE_PROPORTIONALLY_DOWN};
}  // namespace

extern "C" {

int32_t KOI_native_alignment_for_code(uint32_t code) {
  // Code 3 gives 2, while code 1 and unknown codes such as 9 give left.
  return code >= 2 && code <= 5 ? int32_t(code) - 1 : ZQP_ALIGN_LEFT;
}
uint32_t KOI_alignment_code_for_native(int32_t native) {
  return native >= 1 && native <= 4 ? uint32_t(native) + 1 : KOI_ALIGNMENT_LEFT;
}
int32_t KOI_native_line_break_for_code(uint32_t code) {
  return code >= 2 && code <= 6 ? int32_t(code) - 1 : ZQP_BREAK_WORD_WRAP;
}
uint32_t KOI_line_break_code_for_native(int32_t native) {
  // Values above 5 read as 0, as the table has it; the rest are the value plus one.
  return native >= 0 && native <= 5 ? uint32_t(native) + 1 : 0;
}
int32_t KOI_native_bezel_style_for_code(uint32_t code) { return code >= 1 && code <= 15 ? int32_t(code) : 1; }
uint32_t KOI_bezel_style_code_for_native(int32_t native) {
  return native >= 2 && native <= 15 ? uint32_t(native) : 1;
}
int32_t KOI_native_button_scaling_for_code(uint32_t code) {
  return code >= 1 && code <= 3 ? k_button_scaling[code] : ZQP_SCALE_NONE;
}
uint32_t KOI_button_scaling_code_for_native(int32_t native) {
  // Searching the same table backwards keeps both directions in agreement.
  for (uint32_t code = 0; code < 4; ++code)
    if (k_button_scaling[code] == native) return code;
  return KOI_BUTTON_SCALING_NONE;
}
int32_t KOI_native_button_type_for_code(uint32_t code) {
  return code >= 2 && code <= 8 ? int32_t(code) - 1 : ZQP_BUTTON_MOMENTARY_LIGHT;
}
// Mixed does not survive a round trip: it reads as 1, and 1 is written back as on.
uint8_t KOI_cell_state_for_native(int32_t native) { return native == ZQP_STATE_ON || native == ZQP_STATE_MIXED; }
int32_t KOI_native_cell_state_for(uint8_t state) { return state == 1 ? ZQP_STATE_ON : ZQP_STATE_OFF; }
}
