// The event qualifier protocol's numbers, written once: the kinds of events
// an edit part asks its qualifier about, the command groups and numbers it
// validates, and the offset of the notices sent after handling. The layer
// and graph edit parts and every qualifier use these names.
#pragma once

#include <cstdint>

// The first argument of `HK_handle_event:edit:event:`.
enum HK_Qualifier_Event_Kind : uint32_t {
  HK_QUALIFIER_MOUSE_DOWN = 1,
  HK_QUALIFIER_MOUSE_MOVED = 2,  // a nil event means the pointer left: reset
  HK_QUALIFIER_MOUSE_DRAGGED = 3,
  HK_QUALIFIER_MOUSE_ENTERED = 4,
  HK_QUALIFIER_MOUSE_EXITED = 5,
  HK_QUALIFIER_MOUSE_UP = 6,
  HK_QUALIFIER_SCROLL_WHEEL = 7,
  HK_QUALIFIER_CURSOR_UPDATE = 8,
  HK_QUALIFIER_VIEW_ACTIVATED = 9,
  HK_QUALIFIER_VIEW_DEACTIVATED = 10,
  HK_QUALIFIER_POINTER_READOUT = 101,
  HK_QUALIFIER_KEY_DOWN = 111,
  HK_QUALIFIER_KEY_UP = 112,
  HK_QUALIFIER_KEY_EQUIVALENT = 121,
  HK_QUALIFIER_FLAGS_CHANGED = 123,
};

// Added to a kind or a command group in the notice after handling.
inline constexpr uint32_t HK_QUALIFIER_NOTICE = 10000;

// The first argument of the command operations.
enum HK_Qualifier_Command_Group : uint32_t {
  HK_COMMAND_GROUP_PAGE = 6,     // the page layer's and public layer's questions
  HK_COMMAND_GROUP_LAYER = 122,  // the layer command set
};

// Numbers of the page group.
enum HK_Page_Command_Number : uint32_t {
  HK_PAGE_COMMAND_POINTER_RELEASED = 2,  // released over no graphic: give the slot back
  HK_PAGE_COMMAND_MAY_TRACK_CLICK = 4,   // may the page start its own click tracking
};

// Numbers of the layer group.
enum HK_Layer_Command_Number : uint32_t {
  HK_LAYER_COMMAND_SELECT_ALL = 1,
  HK_LAYER_COMMAND_DELETE = 3,
  HK_LAYER_COMMAND_COPY = 4,
  HK_LAYER_COMMAND_PASTE = 5,
  HK_LAYER_COMMAND_CUT = 6,
  HK_LAYER_COMMAND_GROUP = 7,
  HK_LAYER_COMMAND_UNGROUP = 8,
  HK_LAYER_COMMAND_FONT = 9,
  HK_LAYER_COMMAND_ORDER_FRONT = 10,
  HK_LAYER_COMMAND_ORDER_BACK = 11,
  HK_LAYER_COMMAND_ORDER_BACKWARD = 12,
  HK_LAYER_COMMAND_ORDER_FORWARD = 13,
  HK_LAYER_COMMAND_LEGEND = 14,
  HK_LAYER_COMMAND_TRENDS = 15,
  HK_LAYER_COMMAND_EDIT = 16,
  HK_LAYER_COMMAND_SIZE_TO_FIT = 18,
  HK_LAYER_COMMAND_ACTIVATE = 10000,
};

