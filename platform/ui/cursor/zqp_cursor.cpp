/*
 * Tracks which cursor is current through one process-wide state guarded by a mutex, and manages
 * cursor lifetimes by reference count. Set, push and pop all go through one helper that swaps the
 * current cursor, so ownership and the set counter stay in step. Each entry on the push stack
 * holds its own reference, separate from the one held for the current cursor.
 */
#include "platform/ui/cursor/zqp_cursor.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/graphics/zqp_graphics.h"

struct ZQP_Cursor {
  // Starts at 1 for the creator's reference; it is atomic because retain and release do not take
  // the state lock.
  std::atomic<int32_t> count{1};
  // Zero marks an image cursor, the one kind that is counted and freed.
  uint32_t standard_id = 0;
  ZQP_Image *image = nullptr;
  double hot_x = 0, hot_y = 0;
};

namespace {

struct Zqp_Cursor_State {
  std::mutex lock;
  // Null until the first set or push; readers substitute the arrow for it.
  ZQP_Cursor *current = nullptr;
  std::vector<ZQP_Cursor *> pushed;
  bool hidden = false;
  uint32_t set_count = 0;
};

Zqp_Cursor_State &zqp_cursor_state() {
  static Zqp_Cursor_State state;
  return state;
}

// Makes the cursor current (the caller holds the lock); the layer holds
// one reference on the current cursor.
void zqp_cursor_make_current(Zqp_Cursor_State &state, ZQP_Cursor *cursor) {
  // Retain comes before release because both may be the same cursor: with a count of 1, releasing
  // first would free it, while this order goes to 2 and back to 1.
  ZQP_cursor_retain(cursor);
  ZQP_cursor_release(state.current);
  state.current = cursor;
  ++state.set_count;
}

}  // namespace

ZQP_Cursor *ZQP_cursor_standard(uint32_t id) {
  // Built once on first use and indexed by id minus 1, so the entries must stay in id order. The
  // last two numbers of each are its hot spot.
  static ZQP_Cursor *const standards[8] = {
      new ZQP_Cursor{{1}, 1, nullptr, 0, 0},  new ZQP_Cursor{{1}, 2, nullptr, 5, 0},
      new ZQP_Cursor{{1}, 3, nullptr, 4, 8},  new ZQP_Cursor{{1}, 4, nullptr, 0, 0},
      new ZQP_Cursor{{1}, 5, nullptr, 8, 8},  new ZQP_Cursor{{1}, 6, nullptr, 8, 8},
      new ZQP_Cursor{{1}, 7, nullptr, 0, 0},  new ZQP_Cursor{{1}, 8, nullptr, 0, 0}};
  return id >= 1 && id <= 8 ? standards[id - 1] : nullptr;
}

ZQP_Cursor *ZQP_cursor_create_with_image(ZQP_Image *image, double hot_x, double hot_y) {
  if (!image) return nullptr;
  auto *cursor = new ZQP_Cursor;
  // This reference is given back when the cursor's count reaches zero.
  cursor->image = ZQP_image_retain(image);
  cursor->hot_x = hot_x;
  cursor->hot_y = hot_y;
  return cursor;
}

ZQP_Cursor *ZQP_cursor_retain(ZQP_Cursor *cursor) {
  if (cursor && cursor->standard_id == 0) cursor->count.fetch_add(1);
  return cursor;
}

void ZQP_cursor_release(ZQP_Cursor *cursor) {
  if (!cursor || cursor->standard_id != 0) return;  // standard cursors live for the process
  // The subtraction answers the count before it, so 1 means this call dropped the last reference.
  if (cursor->count.fetch_sub(1) == 1) {
    ZQP_image_release(cursor->image);
    delete cursor;
  }
}

uint32_t ZQP_cursor_standard_id(const ZQP_Cursor *cursor) { return cursor ? cursor->standard_id : 0; }
ZQP_Image *ZQP_cursor_image(const ZQP_Cursor *cursor) { return cursor ? cursor->image : nullptr; }

void ZQP_cursor_hot_spot(const ZQP_Cursor *cursor, double *x, double *y) {
  if (x) *x = cursor ? cursor->hot_x : 0;
  if (y) *y = cursor ? cursor->hot_y : 0;
}

void ZQP_cursor_set(ZQP_Cursor *cursor) {
  if (!cursor) return;
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  zqp_cursor_make_current(state, cursor);
}

ZQP_Cursor *ZQP_cursor_current(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.current ? state.current : ZQP_cursor_standard(ZQP_CURSOR_ARROW);
}

void ZQP_cursor_push(ZQP_Cursor *cursor) {
  if (!cursor) return;
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  ZQP_Cursor *before = state.current ? state.current : ZQP_cursor_standard(ZQP_CURSOR_ARROW);
  // The stack stores the arrow itself when nothing was set yet, so the matching pop makes the
  // arrow explicitly current.
  state.pushed.push_back(ZQP_cursor_retain(before));
  zqp_cursor_make_current(state, cursor);
}

void ZQP_cursor_pop(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.pushed.empty()) return;
  ZQP_Cursor *back = state.pushed.back();
  state.pushed.pop_back();
  // The stack's reference is dropped only after the cursor is current again and has its own;
  // otherwise the release could free it before use.
  zqp_cursor_make_current(state, back);
  ZQP_cursor_release(back);
}

void ZQP_cursor_hide(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  // A flag, not a nesting count: one unhide ends any number of hides.
  state.hidden = true;
}

void ZQP_cursor_unhide(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  state.hidden = false;
}

bool ZQP_cursor_is_hidden(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.hidden;
}

uint32_t ZQP_cursor_set_count(void) {
  Zqp_Cursor_State &state = zqp_cursor_state();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.set_count;
}
