/*
 * Keeps the state of headless windows and their front-to-back order, as raw pointers in one shared
 * list that owns none of them. Ordering a window in moves it within the list, and ordering it out
 * also takes away key and main state. State is changed before the matching callback runs, so a
 * callback that asks the window sees the new values; will_close is the exception, called before
 * the window is ordered out. A sheet and its parent point at each other, and both links are set
 * and cleared together.
 */
#include "platform/ui/window/zqp_window.h"

#include "platform/ui/zqp_native_event.h"

#include <algorithm>

namespace {
void erase(std::vector<ZQP_Window *> &list, ZQP_Window *window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}
}  // namespace

ZQP_Window_List &ZQP_Window_List::shared() {
  static ZQP_Window_List list;
  return list;
}

// Style bits outside 0x400F are dropped: a mask of 0x8003 is kept as 3.
ZQP_Window::ZQP_Window(ZQP_Frame f, uint32_t mask) : frame(f), style_mask(mask & ZQP_STYLE_KEPT) {}

ZQP_Window::~ZQP_Window() {
  if (attached_sheet_) {
    // The sheet ends closed, without a button, with its window.
    attached_sheet_->sheet_parent_ = nullptr;
    attached_sheet_ = nullptr;
    auto completion = std::move(sheet_completion_);
    sheet_completion_ = nullptr;
    if (completion) completion(0);
  }
  // A sheet that dies first clears its parent's link, which would otherwise point at a destroyed
  // window.
  if (sheet_parent_ && sheet_parent_->attached_sheet_ == this) {
    sheet_parent_->attached_sheet_ = nullptr;
    sheet_parent_->sheet_completion_ = nullptr;
  }
  auto &list = ZQP_Window_List::shared();
  erase(list.windows_, this);
  if (list.key_ == this) list.key_ = nullptr;
  if (list.main_ == this) list.main_ = nullptr;
}

bool ZQP_Window::is_key() const { return ZQP_Window_List::shared().key_ == this; }
bool ZQP_Window::is_main() const { return ZQP_Window_List::shared().main_ == this; }

void ZQP_Window::send_event(const ZQP_Native_Event &event) {
  if (event_handler) event_handler(event);
}

void ZQP_Window::order_front() {
  auto &list = ZQP_Window_List::shared();
  erase(list.windows_, this);
  // In front of every window of its level or lower.
  auto at = std::find_if(list.windows_.begin(), list.windows_.end(),
                         [&](ZQP_Window *w) { return w->level <= level; });
  // With levels 8, 3, 0 in the list, a window of level 3 goes in before the old 3, and one of
  // level 0 before the old 0.
  list.windows_.insert(at, this);
  visible_ = true;
}

void ZQP_Window::order_out() {
  auto &list = ZQP_Window_List::shared();
  erase(list.windows_, this);
  visible_ = false;
  if (list.key_ == this) list.key_ = nullptr;
  if (list.main_ == this) list.main_ = nullptr;
}

void ZQP_Window::make_key_and_order_front() {
  order_front();
  auto &list = ZQP_Window_List::shared();
  if (!can_become_key() || list.key_ == this) return;
  list.key_ = this;
  if (did_become_key) did_become_key();
}

void ZQP_Window::make_main() {
  if (!visible_) order_front();
  auto &list = ZQP_Window_List::shared();
  if (!can_become_main() || list.main_ == this) return;
  list.main_ = this;
  if (did_become_main) did_become_main();
}

void ZQP_Window::resign_key() {
  auto &list = ZQP_Window_List::shared();
  if (list.key_ == this) list.key_ = nullptr;
}

void ZQP_Window::resign_main() {
  auto &list = ZQP_Window_List::shared();
  if (list.main_ == this) list.main_ = nullptr;
}

void ZQP_Window::close() {
  if (will_close) will_close();
  order_out();
}

void ZQP_Window::miniaturize() {
  order_out();
  if (did_miniaturize) did_miniaturize();
}

void ZQP_Window::set_frame(ZQP_Frame new_frame) {
  const ZQP_Frame old = frame;
  frame = new_frame;
  // One callback at most: a change of both size and origin calls did_resize alone.
  if (old.width != new_frame.width || old.height != new_frame.height) {
    if (did_resize) did_resize();
  } else if (old.x != new_frame.x || old.y != new_frame.y) {
    if (did_move) did_move();
  }
}

bool ZQP_Window::begin_sheet(ZQP_Window *sheet, std::function<void(int64_t)> completion) {
  if (!sheet || sheet == this || attached_sheet_ || sheet->sheet_parent_) return false;
  attached_sheet_ = sheet;
  sheet->sheet_parent_ = this;
  sheet_completion_ = std::move(completion);
  // The sheet is marked visible but does not enter the window list here.
  sheet->visible_ = true;
  return true;
}

void ZQP_Window::end_sheet(ZQP_Window *sheet, int64_t response) {
  if (!sheet || attached_sheet_ != sheet) return;
  attached_sheet_ = nullptr;
  sheet->sheet_parent_ = nullptr;
  sheet->order_out();
  // The completion may begin the next sheet: take it out first.
  auto completion = std::move(sheet_completion_);
  // A moved-from function has no certain value, and clearing after the call would wipe the
  // completion of a sheet begun inside it.
  sheet_completion_ = nullptr;
  if (completion) completion(response);
}

extern "C" const ZQP_Screen *ZQP_main_screen(void) {
  static const ZQP_Screen screen = {{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1.0};
  return &screen;
}
