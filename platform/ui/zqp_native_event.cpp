/*
 * Holds waiting events in a deque, together with the current event and the pressed buttons, all
 * behind one mutex. Searches scan from the front, so the first match in queue order wins. Events
 * go in and out as copies, so no caller holds a reference into the queue.
 */
#include "platform/ui/zqp_native_event.h"

ZQP_Event_Queue &ZQP_Event_Queue::shared() {
  // Never deleted, so the queue can still be used while static objects are destroyed at exit.
  static ZQP_Event_Queue *queue = new ZQP_Event_Queue;
  return *queue;
}

void ZQP_Event_Queue::post(const ZQP_Native_Event &event) {
  std::lock_guard<std::mutex> hold(lock_);
  events_.push_back(event);
}

void ZQP_Event_Queue::post_at_start(const ZQP_Native_Event &event) {
  std::lock_guard<std::mutex> hold(lock_);
  events_.push_front(event);
}

bool ZQP_Event_Queue::next_matching(uint64_t mask, bool dequeue, ZQP_Native_Event *out) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = events_.begin(); it != events_.end(); ++it) {
    // A type of 64 or more has mask 0 and matches no search, not even ZQP_EVENT_MASK_ANY.
    if (!(ZQP_event_mask_of_type(it->type) & mask)) continue;
    if (out) *out = *it;
    if (dequeue) events_.erase(it);
    return true;
  }
  return false;
}

uint32_t ZQP_Event_Queue::discard_matching(uint64_t mask, double timestamp) {
  std::lock_guard<std::mutex> hold(lock_);
  uint32_t count = 0;
  for (auto it = events_.begin(); it != events_.end();) {
    // The comparison is strict: with a timestamp of 5.0, an event stamped 5.0 stays.
    if ((ZQP_event_mask_of_type(it->type) & mask) && it->timestamp < timestamp) {
      it = events_.erase(it);
      ++count;
    } else {
      ++it;
    }
  }
  return count;
}

size_t ZQP_Event_Queue::size() {
  std::lock_guard<std::mutex> hold(lock_);
  return events_.size();
}

void ZQP_Event_Queue::clear() {
  std::lock_guard<std::mutex> hold(lock_);
  events_.clear();
  has_current_ = false;
  pressed_buttons_ = 0;
}

bool ZQP_Event_Queue::current_event(ZQP_Native_Event *out) {
  std::lock_guard<std::mutex> hold(lock_);
  if (has_current_ && out) *out = current_;
  return has_current_;
}

void ZQP_Event_Queue::set_current_event(const ZQP_Native_Event *event) {
  std::lock_guard<std::mutex> hold(lock_);
  // Null ends the current event; the old copy stays in current_ but is no longer handed out.
  has_current_ = event != nullptr;
  if (event) current_ = *event;
}

uint32_t ZQP_Event_Queue::pressed_mouse_buttons() {
  std::lock_guard<std::mutex> hold(lock_);
  return pressed_buttons_;
}

void ZQP_Event_Queue::set_pressed_mouse_buttons(uint32_t buttons) {
  std::lock_guard<std::mutex> hold(lock_);
  pressed_buttons_ = buttons;
}
