// Event records: the neutral records user input reaches the system's code
// as. A record is made from a window-system event, filled by hand to replay
// or simulate input, or copied; handlers set `is_handled` when they consumed
// it.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

// Named but not defined here: only pointers to the platform event appear below, so code that
// includes this header does not pull in its layout.
struct ZQP_Native_Event;

// Event types.
enum KOT_Event_Type : uint32_t {
  // The numbers are those of AppKit's event types, gaps included (12 to 17, 17 to 22), so a new
  // type needs an explicit value and not the next free one.
  KOT_EVENT_LEFT_MOUSE_DOWN = 1,
  KOT_EVENT_LEFT_MOUSE_UP = 2,
  KOT_EVENT_RIGHT_MOUSE_DOWN = 3,
  KOT_EVENT_RIGHT_MOUSE_UP = 4,
  KOT_EVENT_MOUSE_MOVED = 5,
  KOT_EVENT_LEFT_MOUSE_DRAGGED = 6,
  KOT_EVENT_RIGHT_MOUSE_DRAGGED = 7,
  KOT_EVENT_MOUSE_ENTERED = 8,
  KOT_EVENT_MOUSE_EXITED = 9,
  KOT_EVENT_KEY_DOWN = 10,
  KOT_EVENT_KEY_UP = 11,
  KOT_EVENT_FLAGS_CHANGED = 12,
  KOT_EVENT_CURSOR_UPDATE = 17,
  KOT_EVENT_SCROLL_WHEEL = 22,
};

// Event categories.
enum KOT_Event_Category : uint32_t {
  // Also what a fresh record holds, since its `category` field starts at 0.
  KOT_EVENT_CATEGORY_OTHER = 0,
  KOT_EVENT_CATEGORY_MOUSE = 1,
  KOT_EVENT_CATEGORY_SCROLL_WHEEL = 4,
  KOT_EVENT_CATEGORY_KEY = 5,
};

// Modifier-flag bits.
enum KOT_Modifier_Flag : uint32_t {
  // One bit for each modifier, from 16 to 23, so flags combine with a bitwise or: shift with
  // command is 0x20000 | 0x100000 = 0x120000.
  KOT_ALPHA_SHIFT_KEY_MASK = 1u << 16,
  KOT_SHIFT_KEY_MASK = 1u << 17,
  KOT_CONTROL_KEY_MASK = 1u << 18,
  KOT_ALTERNATE_KEY_MASK = 1u << 19,
  KOT_COMMAND_KEY_MASK = 1u << 20,
  KOT_NUMERIC_PAD_KEY_MASK = 1u << 21,
  KOT_HELP_KEY_MASK = 1u << 22,
  KOT_FUNCTION_KEY_MASK = 1u << 23,
  // Keeps the upper 16 bits and drops the rest, so flags can be compared whatever the low bits
  // hold: 0x00120108 & 0xFFFF0000 = 0x00120000.
  KOT_DEVICE_INDEPENDENT_MODIFIER_FLAGS_MASK = 0xFFFF0000u,
};

// Characters of keys that type no text.
enum KOT_Key_Character : uint32_t {
  KOT_ENTER_CHARACTER = 0x03,
  KOT_BACKSPACE_CHARACTER = 0x08,
  KOT_TAB_CHARACTER = 0x09,
  KOT_NEWLINE_CHARACTER = 0x0A,
  KOT_CARRIAGE_RETURN_CHARACTER = 0x0D,
  KOT_BACK_TAB_CHARACTER = 0x19,
  KOT_ESCAPE_CHARACTER = 0x1B,
  KOT_DELETE_CHARACTER = 0x7F,
  // From here on the values lie in Unicode's private use area (U+E000 to U+F8FF), so they do not
  // clash with assigned text characters. The run has gaps, so F1 and Delete cannot be reached by
  // counting on from the arrows.
  KOT_UP_ARROW_FUNCTION_KEY = 0xF700,
  KOT_DOWN_ARROW_FUNCTION_KEY = 0xF701,
  KOT_LEFT_ARROW_FUNCTION_KEY = 0xF702,
  KOT_RIGHT_ARROW_FUNCTION_KEY = 0xF703,
  KOT_F1_FUNCTION_KEY = 0xF704,
  KOT_DELETE_FUNCTION_KEY = 0xF728,
  KOT_HOME_FUNCTION_KEY = 0xF729,
  KOT_END_FUNCTION_KEY = 0xF72B,
  KOT_PAGE_UP_FUNCTION_KEY = 0xF72C,
  KOT_PAGE_DOWN_FUNCTION_KEY = 0xF72D,
};

// A window-system event held as an object (what a record retains).
class KOT_Native_Event : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Native_Event)
  ZQP_Native_Event *event = nullptr;  // owned copy
  // Takes a const event, because the object keeps a copy of its own and the caller's event stays
  // the caller's.
  KOT_Native_Event *KOT_init_with_platform_event(const ZQP_Native_Event *value);

 protected:
  // Protected, so outside code can neither delete the object nor put one on the stack; it ends
  // when its last reference is released.
  ~KOT_Native_Event() override;
};

// The state that does not depend on the kind of input: whose event it is, whether it repeats and
// whether a handler consumed it. The init and copy methods are virtual so that a subclass can
// carry its own fields along.
class KOT_Event_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Event_Source)

  ZQ_Root *owner_object = nullptr;  // not owned
  uint32_t is_repeat = 0;
  // Describes one delivery and not the input itself, which is why a copy starts again at 0.
  uint32_t is_handled = 0;

  KOT_Event_Source *KOF_init() override;
  virtual KOT_Event_Source *KOT_init_with_owner(ZQ_Root *owner);
  virtual KOT_Event_Source *KOT_init_with_record(KOT_Event_Source *record);
  // Owner and repeat flag; `is_handled` becomes 0.
  virtual void KOT_copy_from(KOT_Event_Source *record);

  ZQ_Root *get_KOT_owner_object() { return owner_object; }
  // Stores the pointer without retaining it, so the owner must outlive this object or be cleared
  // here first.
  void set_KOT_owner_object(ZQ_Root *value) { owner_object = value; }
  uint32_t get_KOT_is_repeat() { return is_repeat; }
  void set_KOT_is_repeat(uint32_t value) { is_repeat = value; }
  uint32_t get_KOT_is_handled() { return is_handled; }
  void set_KOT_is_handled(uint32_t value) { is_handled = value; }
};

class KOF_Widestring;

// One flat set of fields for mouse, key and scroll input. The setters are independent: setting
// `type` does not adjust `category`, so whoever fills a record by hand must keep the two in step.
class KOT_Event_Record : public KOT_Event_Source {
  ZQ_DECLARE_CLASS(KOT_Event_Record)

  uint32_t category = 0;
  // The starting 0 is no KOT_Event_Type value, so a record that was not filled matches no type.
  uint32_t type = 0;
  uint32_t pressed_buttons = 0;
  uint32_t modifier_flags = 0;
  KOF_Time_Value time_stamp = {0, 0};
  KOT_Point location = {0, 0};  // in the window's coordinates
  ZQ_Root *window = nullptr;    // not owned
  ZQ_Root *view = nullptr;      // not owned
  // Change both strings through their setters; a plain assignment would lose the old reference and
  // take none on the new string.
  KOF_Widestring *characters = nullptr;                     // owned
  KOF_Widestring *characters_ignoring_modifiers = nullptr;  // owned
  uint32_t click_count = 0;
  double pressure = 0;
  uint32_t button_number = 0;
  uint32_t event_number = 0;
  uint32_t key_code = 0;
  // Starts at 3 where the other fields of the record start at zero or null.
  double hit_tolerance = 3.0;
  uint32_t tracking_number = 0;
  void *user_data = nullptr;  // not owned
  double delta_x = 0, delta_y = 0, delta_z = 0;
  // There is a getter but no setter for this one.
  KOT_Native_Event *native_event = nullptr;  // retained

  KOT_Event_Record *KOF_init() override;
  // From a window-system event delivered to `view`.
  virtual KOT_Event_Record *KOT_init_with_native_event_view(KOT_Native_Event *event, ZQ_Root *view);
  // Characters come as single numeric codes, not as strings. The repeat flag stands before the key
  // code.
  virtual KOT_Event_Record *KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
      uint32_t type, uint32_t flags, uint32_t character, uint32_t character_ignoring_modifiers,
      uint8_t repeat, uint32_t key_code);
  // The same in the order a key event is described: type, modifier flags,
  // the character, the character without modifiers, key code, repeat.
  KOT_Event_Record *KOT_init_event_record_flags_characters_plain_characters_key_code_repeat(
      uint32_t type, uint32_t flags, uint32_t character, uint32_t plain_character, uint32_t key_code, uint8_t repeat) {
    // The last two arguments change places here. Both are integers, so the compiler would accept
    // them unswapped and a key code such as 0x100 would be narrowed to a repeat flag of 0.
    return KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
        type, flags, character, plain_character, repeat, key_code);
  }
  // The parameter keeps the base type so that this overrides the base method; a caller may
  // therefore pass a source that is not an event record.
  KOT_Event_Record *KOT_init_with_record(KOT_Event_Source *record) override;
  void KOT_copy_from(KOT_Event_Source *record) override;

  // The last pointer position of a mouse event made from a window-system
  // event (window coordinates).
  static KOT_Point KOT_last_mouse_location();
  // The position is static, one value for the whole program and not one for each record.
  static void KOT_set_last_mouse_location(KOT_Point point);

  uint32_t get_KOT_category() { return category; }
  void set_KOT_category(uint32_t v) { category = v; }
  uint32_t get_KOT_type() { return type; }
  void set_KOT_type(uint32_t v) { type = v; }
  uint32_t get_KOT_pressed_buttons() { return pressed_buttons; }
  void set_KOT_pressed_buttons(uint32_t v) { pressed_buttons = v; }
  uint32_t get_KOT_modifier_flags() { return modifier_flags; }
  void set_KOT_modifier_flags(uint32_t v) { modifier_flags = v; }
  KOF_Time_Value get_KOT_time_stamp() { return time_stamp; }
  void set_KOT_time_stamp(KOF_Time_Value v) { time_stamp = v; }
  KOT_Point get_KOT_location() { return location; }
  void set_KOT_location(KOT_Point v) { location = v; }
  ZQ_Root *get_KOTN_window() { return window; }
  void set_KOT_window(ZQ_Root *v) { window = v; }
  ZQ_Root *get_KOT_view() { return view; }
  void set_KOT_view(ZQ_Root *v) { view = v; }
  // Returns the record's own reference; retain the string to keep it longer than the record or
  // past the next set.
  KOF_Widestring *get_KOT_characters() { return characters; }
  // Retains the new string and releases the old one.
  void set_KOT_characters(KOF_Widestring *v);
  KOF_Widestring *get_KOT_characters_ignoring_modifiers() { return characters_ignoring_modifiers; }
  void set_KOT_characters_ignoring_modifiers(KOF_Widestring *v);
  uint32_t get_KOT_click_count() { return click_count; }
  void set_KOT_click_count(uint32_t v) { click_count = v; }
  double get_KOT_pressure() { return pressure; }
  void set_KOT_pressure(double v) { pressure = v; }
  uint32_t get_KOT_button_number() { return button_number; }
  void set_KOT_button_number(uint32_t v) { button_number = v; }
  uint32_t get_KOT_event_number() { return event_number; }
  void set_KOT_event_number(uint32_t v) { event_number = v; }
  uint32_t get_KOT_key_code() { return key_code; }
  void set_KOT_key_code(uint32_t v) { key_code = v; }
  double get_KOT_hit_tolerance() { return hit_tolerance; }
  void set_KOT_hit_tolerance(double v) { hit_tolerance = v; }
  uint32_t get_KOT_tracking_number() { return tracking_number; }
  void set_KOT_tracking_number(uint32_t v) { tracking_number = v; }
  void *get_KOT_user_data() { return user_data; }
  void set_KOT_user_data(void *v) { user_data = v; }
  double get_KOT_delta_x() { return delta_x; }
  void set_KOT_delta_x(double v) { delta_x = v; }
  double get_KOT_delta_y() { return delta_y; }
  void set_KOT_delta_y(double v) { delta_y = v; }
  double get_KOT_delta_z() { return delta_z; }
  void set_KOT_delta_z(double v) { delta_z = v; }
  // Not retained for the caller; the record's reference keeps it alive.
  KOT_Native_Event *get_KOT_native_event() { return native_event; }

 protected:
  ~KOT_Event_Record() override;

 private:
  void clear_record_fields();
};

// Class set-ups (1: run once).
extern "C" void KOT_event_source_class_setup(int32_t command);
extern "C" void KOT_event_record_class_setup(int32_t command);
