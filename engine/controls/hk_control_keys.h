// The keys and modifier flags the control behaviours read from event
// records, named once for the engine: the characters of the arrow, Home,
// End and page keys, the window system's key codes of the modifier keys
// (their flags-changed events carry them) and the modifier masks.
#pragma once

#include "toolkit/kit/kot_event_record.h"

// First characters of key events.
enum HK_Control_Key : uint32_t {
  HK_KEY_UP_ARROW = KOT_UP_ARROW_FUNCTION_KEY,
  HK_KEY_DOWN_ARROW = KOT_DOWN_ARROW_FUNCTION_KEY,
  HK_KEY_LEFT_ARROW = KOT_LEFT_ARROW_FUNCTION_KEY,
  HK_KEY_RIGHT_ARROW = KOT_RIGHT_ARROW_FUNCTION_KEY,
  HK_KEY_HOME = KOT_HOME_FUNCTION_KEY,
  HK_KEY_END = KOT_END_FUNCTION_KEY,
  HK_KEY_PAGE_UP = KOT_PAGE_UP_FUNCTION_KEY,
  HK_KEY_PAGE_DOWN = KOT_PAGE_DOWN_FUNCTION_KEY,
};

// Key codes of the modifier keys.
enum HK_Modifier_Key_Code : uint32_t {
  HK_KEY_CODE_SHIFT = 56,
  HK_KEY_CODE_OPTION = 58,
  HK_KEY_CODE_CONTROL = 59,
  HK_KEY_CODE_RIGHT_SHIFT = 60,
  HK_KEY_CODE_RIGHT_OPTION = 61,
  HK_KEY_CODE_RIGHT_CONTROL = 62,
};

// Modifier masks of an event's flags.
enum HK_Modifier_Mask : uint32_t {
  HK_MODIFIER_SHIFT = KOT_SHIFT_KEY_MASK,        // 0x20000
  HK_MODIFIER_CONTROL = KOT_CONTROL_KEY_MASK,    // 0x40000
  HK_MODIFIER_OPTION = KOT_ALTERNATE_KEY_MASK,   // 0x80000
};

inline bool HK_is_arrow_key(uint32_t key) { return key >= HK_KEY_UP_ARROW && key <= HK_KEY_RIGHT_ARROW; }
inline bool HK_is_modifier_key_code(uint32_t code) {
  return code == HK_KEY_CODE_SHIFT || (code >= HK_KEY_CODE_OPTION && code <= HK_KEY_CODE_RIGHT_CONTROL);
}
