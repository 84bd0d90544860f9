// What the shape inspectors (circle, rectangle, curve, line, cubic Bézier,
// polygon, label) share beyond the inspector framework: their common base,
// the nine- or ten-slot editor information of the family, the building of
// their tab and page lists, and the reading and showing of values through
// the two kinds of control a layout may carry (kit views such as text
// fields and pop-ups, and engine controls driven by a behaviour).
#pragma once

#include "editors/framework/hke_basic_graphic_editor.h"

#include <cstdint>

class KOT_Editor_Information;

// The basic graphic inspector (geometry, stroke and fill controls, and the
// general tabs opened by class name) is the base of every shape inspector.
using HKE_Shape_Editor_Base = HKE_Basic_Graphic_Editor;

// History type of a change that records the source part only.
inline constexpr int32_t HKE_HISTORY_SOURCE_PART = 13;
// History type of a change that records the draw part only.
inline constexpr int32_t HKE_HISTORY_DRAW_PART = 14;

// One full turn and one degree, in radians, as the angle controls step.
inline constexpr double HKE_SHAPE_FULL_TURN = 6.283185307179586;
inline constexpr double HKE_SHAPE_ONE_DEGREE = 0.017453292519943295;

// Event kinds of an engine control's behaviour that start a gesture.
inline constexpr uint32_t HKE_SHAPE_EVENT_MOUSE_DOWN = 1;
inline constexpr uint32_t HKE_SHAPE_EVENT_MOUSE_DRAGGED = 3;
inline constexpr uint32_t HKE_SHAPE_EVENT_KEY_UP = 112;

// The family's editor information: the inspector's own class in slot 0,
// then the overview and the general tabs (Program, Network, Expert,
// Parser, History, Dictionary, Effects); with `with_caps` a tenth slot,
// the caps inspector, and layout type 2. Built once per class name.
KOT_Editor_Information *HKE_shape_family_information(const char *own_class, uint8_t with_caps);

// What a shape inspector's tabs look like.
struct HKE_Shape_Tab_Plan {
  const char *main_title;  // "Ellipse", "Rectangle", …
  const char *kind;        // "Circle", "Cubic_Bezier", …
  uint8_t data_tabs;       // titled "Data" and "Graphics" templates
  uint8_t caps_tab;        // "Caps" right after the main tab
  uint8_t examples_page;   // the circle's "Examples" page
  uint8_t without_effects = 0;  // no "Effects" tab (the image inspector)
};
// Fills the tab host of the inspector as the family does (tab titles,
// templates, prototype pages, help page) and installs the tabs; the record
// becomes the inspector's editor information.
void HKE_shape_build_tabs(HKE_Graphic_Editor *editor, KOT_Editor_Information *information,
                          const HKE_Shape_Tab_Plan &plan);

// The behaviour of an engine control that an outlet holds, or the
// behaviour a public graphic owns; nil for anything else.
ZQ_Root *HKE_shape_behavior_of(ZQ_Root *control);
// Whether the action's sender is the control of the outlet (the control
// itself, its behaviour or its public graphic).
uint8_t HKE_shape_sender_is(ZQ_Root *sender, ZQ_Root *outlet);

// Text fields.
double HKE_shape_field_double(ZQ_Root *field);  // NaN without a field
void HKE_shape_show_field_double(ZQ_Root *field, double value);
// Steppers, sliders and dials: the value (a dial's angle), its event kind.
double HKE_shape_control_value(ZQ_Root *control);
uint32_t HKE_shape_control_event_kind(ZQ_Root *control);
void HKE_shape_show_control_value(ZQ_Root *control, double value);
void HKE_shape_set_control_range(ZQ_Root *control, double minimum, double maximum);
// Buttons (kit buttons and engine buttons) and pop-ups (kit and engine).
uint8_t HKE_shape_button_state(ZQ_Root *button);
void HKE_shape_show_button_state(ZQ_Root *button, uint8_t state);
uint32_t HKE_shape_popup_index(ZQ_Root *popup);  // 0xFFFFFFFF without a selection
void HKE_shape_show_popup_index(ZQ_Root *popup, uint32_t index);

// Shows the message beside the view through the application companion of
// the inspector's user facility (nothing without one).
void HKE_shape_report(HKE_Editor *editor, const char *message, ZQ_Root *view);
// The same placed beside an engine-drawn control (a stepper, a pop-up, a
// button of the page), where the companion places messages at controls.
void HKE_shape_report_at_control(HKE_Editor *editor, const char *message, ZQ_Root *control);
// The undo title of the next change and, unless -1, its history type.
void HKE_shape_set_undo_title(HKE_Graphic_Editor *editor, const char *title, int32_t history_type);
// Copies of a graphic by coding with the encoding options of the user
// facility (options of their own without one), new and owned by the
// caller; nil when the copy is not a graphic. Decoded for a controls holder
// and the layer that will hold it, or for a document under a graphic
// attachment (the copy takes the attachment's page widget).
KOT_Graphic_Master *HKE_shape_copy_for_holder_layer(ZQ_Root *facility, KOT_Graphic_Master *graphic, ZQ_Root *holder,
                                                    KOT_Graphic_Master *layer);
KOT_Graphic_Master *HKE_shape_copy_for_document_attachment(ZQ_Root *facility, KOT_Graphic_Master *graphic,
                                                           ZQ_Root *document, ZQ_Root *attachment);
// Sends a refresh without argument that a richer base class may add
// (rotation controls, coordinate index); nothing when not answered.
void HKE_shape_send_refresh(ZQ_Root *editor, const char *selector);

// An open graphic navigator of the editor's document redraws its rows; a
// non-zero kind is the refresh it is asked for first.
void HKE_shape_refresh_navigator(HKE_Graphic_Editor *editor, uint32_t kind);
