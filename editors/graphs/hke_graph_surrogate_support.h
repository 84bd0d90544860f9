// Small shared steps of the axis and grid sub-inspectors of the graph
// inspectors: making a graph inspector's axis, grid and legend
// sub-inspectors, reaching the behaviour behind a control outlet (a public
// control of a loaded template, or the behaviour itself), reporting a
// refused entry beside its field, composing "<axis name><text>" undo
// titles, and the whole counts of a run of ticks or grid lines.
#pragma once

#include <cstdint>

class HKE_Editor;
class HKE_Graphic_Editor;
class HKE_Editor_Surrogate;
class HK_Button_Behavior;
class HK_Color_Well_Behavior;
class HK_Control_Qualifier;
class HK_Popup_Button_Qualifier;
class HK_Stepper_Behavior;
class KOF_Widestring;
class KOI_Control;
class ZQ_Root;
struct ZQ_Class;

// An open graphic navigator of the inspector's document redraws its rows;
// a non-zero kind is the refresh it is asked for first.
void HKE_graph_refresh_navigator(HKE_Graphic_Editor *editor, uint32_t kind);

// The sub-inspector classes of the graph inspectors by name: the axis, grid
// and legend classes read from their class records (so that none needs to
// be registered before it is made), any other by its registered name.
ZQ_Class *HKE_graph_surrogate_class(const char *name);

// The slot's sub-inspector made anew for the host: the old one released,
// then one of the class for the index (the slot stays empty for a nil
// class or one that is no sub-inspector).
void HKE_replace_surrogate(HKE_Editor_Surrogate **slot, ZQ_Class *cls, HKE_Editor *host, uint32_t index);

// The x and y orientations told to the axis and grid sub-inspectors (a
// slot of another kind or an empty one is passed over).
void HKE_orient_axis_grid_surrogates(HKE_Editor_Surrogate *x_axis, HKE_Editor_Surrogate *y_axis,
                                     HKE_Editor_Surrogate *x_grid, HKE_Editor_Surrogate *y_grid);

// The slots of a graph inspector's axis, grid and legend sub-inspectors.
struct HKE_Graph_Surrogate_Slots {
  HKE_Editor_Surrogate **x_axis;
  HKE_Editor_Surrogate **x_grid;
  HKE_Editor_Surrogate **y_axis;
  HKE_Editor_Surrogate **y_grid;
  HKE_Editor_Surrogate **legend;
};

// The sub-inspectors of a graph inspector's kind, made anew in the order
// x axis, x grid, y axis, y grid, oriented, then the legend's. A kind that
// names no x axis class makes none and reports that the host's kind needs
// overloading (false).
bool HKE_create_graph_surrogates(HKE_Editor *host, const char *x_axis_class, const char *x_grid_class,
                                 uint32_t x_index, const char *y_axis_class, const char *y_grid_class,
                                 uint32_t y_index, const HKE_Graph_Surrogate_Slots &slots);

// The same from a graph kind record (its axis and grid class names and
// indices).
template <class Kind>
bool HKE_create_graph_surrogates(HKE_Editor *host, const Kind &kind, const HKE_Graph_Surrogate_Slots &slots) {
  return HKE_create_graph_surrogates(host, kind.x_axis_class, kind.x_grid_class, kind.x_index, kind.y_axis_class,
                                     kind.y_grid_class, kind.y_index, slots);
}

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

