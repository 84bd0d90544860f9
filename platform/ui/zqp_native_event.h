// Window-system events as the headless window layer keeps them, and the
// application's event queue. A real desktop back end fills the same queue
// from its own events; tests post events by hand.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// Event types (the numbers the kit's event records keep).
enum ZQP_Event_Type : uint32_t {
  ZQP_EVENT_LEFT_MOUSE_DOWN = 1,
  ZQP_EVENT_LEFT_MOUSE_UP = 2,
  ZQP_EVENT_RIGHT_MOUSE_DOWN = 3,
  ZQP_EVENT_RIGHT_MOUSE_UP = 4,
  ZQP_EVENT_MOUSE_MOVED = 5,
  ZQP_EVENT_LEFT_MOUSE_DRAGGED = 6,
  ZQP_EVENT_RIGHT_MOUSE_DRAGGED = 7,
  ZQP_EVENT_MOUSE_ENTERED = 8,
  ZQP_EVENT_MOUSE_EXITED = 9,
  ZQP_EVENT_KEY_DOWN = 10,
  ZQP_EVENT_KEY_UP = 11,
  ZQP_EVENT_FLAGS_CHANGED = 12,
  ZQP_EVENT_CURSOR_UPDATE = 17,
  ZQP_EVENT_SCROLL_WHEEL = 22,
};

// Modifier bits of an event.
enum ZQP_Modifier : uint64_t {
  ZQP_MODIFIER_CAPS_LOCK = 1u << 16,
  ZQP_MODIFIER_SHIFT = 1u << 17,
  ZQP_MODIFIER_CONTROL = 1u << 18,
  ZQP_MODIFIER_OPTION = 1u << 19,
  ZQP_MODIFIER_COMMAND = 1u << 20,
};

// The mask bit of an event type in a queue search (1 << type).
inline uint64_t ZQP_event_mask_of_type(uint32_t type) { return type < 64 ? uint64_t{1} << type : 0; }
constexpr uint64_t ZQP_EVENT_MASK_ANY = ~uint64_t{0};

struct ZQP_Native_Event {
  uint32_t type = 0;
  uint64_t modifier_flags = 0;
  double x = 0, y = 0;     // in the window's coordinates
  double timestamp = 0;    // seconds since the layer started
  void *window = nullptr;  // the window object the event belongs to
  uint32_t click_count = 0;
  float pressure = 0;
  uint32_t button_number = 0;
  int64_t event_number = 0;
  uint16_t key_code = 0;
  bool is_repeat = false;
  std::u32string characters;
  std::u32string characters_ignoring_modifiers;
  double delta_x = 0, delta_y = 0, delta_z = 0;
  int64_t tracking_number = 0;
  void *user_data = nullptr;
};

// The application's queue of events in arrival order, the event being
// handled and the mouse buttons currently held down.
class ZQP_Event_Queue {
 public:
  static ZQP_Event_Queue &shared();

  void post(const ZQP_Native_Event &event);
  // Queues the event ahead of every event already waiting.
  void post_at_start(const ZQP_Native_Event &event);
  // The first queued event whose type is in the mask, removed when
  // `dequeue`; false when there is none.
  bool next_matching(uint64_t mask, bool dequeue, ZQP_Native_Event *out);
  // Removes queued events in the mask stamped before `timestamp`.
  uint32_t discard_matching(uint64_t mask, double timestamp);
  size_t size();
  void clear();

  // The event being handled (set by whoever dispatches it).
  bool current_event(ZQP_Native_Event *out);
  void set_current_event(const ZQP_Native_Event *event);

  uint32_t pressed_mouse_buttons();
  void set_pressed_mouse_buttons(uint32_t buttons);

 private:
  std::mutex lock_;
  std::deque<ZQP_Native_Event> events_;
  ZQP_Native_Event current_;
  bool has_current_ = false;
  uint32_t pressed_buttons_ = 0;
};
