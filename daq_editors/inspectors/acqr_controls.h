// What every acquisition inspector does with its bound controls: an
// outlet is either a toolkit control (a text field) or an engine-drawn
// control behind a public control of a loaded template. Each operation
// skips an outlet that is nil or of another kind.
#pragma once

#include <cstdint>
#include <string>

class KOF_Object_Array;
class ZQ_Root;
struct KOT_Color_Record;

// The field's text read as a decimal number in the C locale: NaN when the
// text is not a number as a whole (so "abc" and "12x" are refused like
// "NaN"); "inf" reads as infinity.
double ACQR_field_number(ZQ_Root *outlet);
// The field's text as a whole unsigned number; all bits set when it is not
// one (or does not fit 32 bits).
uint32_t ACQR_field_unsigned(ZQ_Root *outlet);
std::string ACQR_field_text(ZQ_Root *outlet);
void ACQR_set_field_number(ZQ_Root *outlet, double value);
void ACQR_set_field_text(ZQ_Root *outlet, const std::string &utf8);
// Enables or disables the control (a field, a behaviour or a public
// control's behaviour).
void ACQR_enable_control(ZQ_Root *outlet, bool enabled);
bool ACQR_control_enabled(ZQ_Root *outlet);
// A field becomes read-only (or editable).
void ACQR_set_field_editable(ZQ_Root *outlet, bool editable);
// Pop-ups: the selected item (0 without a pop-up), selecting one, and an
// item's enabled state.
uint32_t ACQR_popup_item(ZQ_Root *outlet);
void ACQR_select_popup_item(ZQ_Root *outlet, uint32_t item);
void ACQR_enable_popup_item(ZQ_Root *outlet, uint32_t item, bool enabled);
bool ACQR_popup_item_enabled(ZQ_Root *outlet, uint32_t item);
// Buttons: the state (0 without a button) and showing one.
uint8_t ACQR_button_state(ZQ_Root *outlet);
void ACQR_set_button_state(ZQ_Root *outlet, uint8_t state);
// Colour wells.
bool ACQR_well_color(ZQ_Root *outlet, KOT_Color_Record *color);
void ACQR_set_well_color(ZQ_Root *outlet, const KOT_Color_Record &color);
int32_t ACQR_control_tag(ZQ_Root *outlet);
// Sliders and steppers: range and value.
void ACQR_set_value_range(ZQ_Root *outlet, double minimum, double maximum);
void ACQR_set_control_value(ZQ_Root *outlet, double value);
double ACQR_control_value(ZQ_Root *outlet);
// Whether the sender is the outlet's control.
bool ACQR_is_sender(ZQ_Root *sender, ZQ_Root *outlet);
// A label shows the text (a template label or a toolkit control).
void ACQR_show_label(ZQ_Root *outlet, const std::string &utf8);

// An object array of `count` empty slots that owns nothing (a family of
// like controls bound by "%u" names).
KOF_Object_Array *ACQR_new_control_slots(uint32_t count);
// Empties every slot, keeping the count.
void ACQR_clear_control_slots(KOF_Object_Array *slots);
ZQ_Root *ACQR_slot(KOF_Object_Array *slots, uint32_t index);

// The message reported beside the view through the facility's
// application companion.
void ACQR_report(ZQ_Root *facility, const char *message, ZQ_Root *view);
