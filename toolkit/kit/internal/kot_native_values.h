// The value vocabulary of the native forms, read from and written to the
// headless window system's control state (shared by the native control,
// button and cells).
#pragma once

#include <cstdint>

class KOF_String;
class KOF_Widestring;
struct ZQP_Control_State;

namespace kot_native {

// Autoreleased results.
KOF_String *ascii_string(const ZQP_Control_State &state);
// The size of the control's title (its text when the title is empty) laid
// out in the window system's control font (Helvetica 13), width and height.
void fitted_size(const ZQP_Control_State &state, double *width, double *height);
KOF_String *utf8_string(const ZQP_Control_State &state);
KOF_Widestring *widestring(const ZQP_Control_State &state);
// Nil or empty sets the empty text.
void set_ascii(ZQP_Control_State &state, KOF_String *value);
void set_utf8(ZQP_Control_State &state, KOF_String *value);
void set_widestring(ZQP_Control_State &state, KOF_Widestring *value);
int32_t int_value(const ZQP_Control_State &state);
void set_int(ZQP_Control_State &state, int32_t value);
// The text scanned as an unsigned decimal as "%u" does ("-3" is 4294967293).
uint32_t unsigned_value(const ZQP_Control_State &state);
void set_unsigned(ZQP_Control_State &state, uint32_t value);
float float_value(const ZQP_Control_State &state);
void set_float(ZQP_Control_State &state, float value);
double double_value(const ZQP_Control_State &state);
void set_double(ZQP_Control_State &state, double value);

}  // namespace kot_native
