// Small shared steps of the axis and grid sub-inspectors of the graph
// inspectors: reaching the behaviour behind a control outlet (a public
// control of a loaded template, or the behaviour itself), reporting a
// refused entry beside its field, composing "<axis name><text>" undo
// titles, and the whole counts of a run of ticks or grid lines.
#pragma once

#include <cstdint>

class HK_Button_Behavior;
class HK_Color_Well_Behavior;
class HK_Control_Qualifier;
class HK_Popup_Button_Qualifier;
class HK_Stepper_Behavior;
class KOF_Widestring;
class KOI_Control;
class ZQ_Root;

// The text field behind an outlet (nil for none or another kind).
KOI_Control *HKE_graph_field(ZQ_Root *outlet);
// The control behaviour behind an outlet: the outlet itself when it is a
// behaviour, else the behaviour of the public control it holds.
HK_Control_Qualifier *HKE_graph_behavior(ZQ_Root *outlet);
HK_Button_Behavior *HKE_graph_button(ZQ_Root *outlet);
HK_Stepper_Behavior *HKE_graph_stepper(ZQ_Root *outlet);
HK_Color_Well_Behavior *HKE_graph_color_well(ZQ_Root *outlet);
HK_Popup_Button_Qualifier *HKE_graph_popup(ZQ_Root *outlet);
// Whether the sender is the outlet's control (the outlet itself, its
// public control or its behaviour).
bool HKE_graph_is_sender(ZQ_Root *sender, ZQ_Root *outlet);
// The button's state (0 for no button).
uint8_t HKE_graph_button_state(ZQ_Root *outlet);

// Writes the message beside the view through the user facility's
// application companion (nothing without one).
void HKE_graph_report(ZQ_Root *user_facility, const char *message, ZQ_Root *view);

// The title becomes the axis name followed by the text (nothing without a
// title buffer).
void HKE_graph_compose_title(KOF_Widestring *title, KOF_Widestring *axis_name, const char *text);

// The count floor((last - first) / increment + 1.5) of a run of ticks or
// lines, 0 when it cannot be counted: an increment that is 0 or not
// finite, a quotient that is not finite, negative or beyond a 32-bit count.
uint32_t HKE_graph_run_count(double first, double last, double increment);

