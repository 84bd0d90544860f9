/*
 * Holds a popover's state; will_close runs while it still counts as shown, did_close afterwards.
 */
#include "platform/ui/window/zqp_popover.h"

void ZQP_Popover::show(ZQP_Frame rect, void *view, uint32_t edge) {
  rect_ = rect;
  view_ = view;
  edge_ = edge;
  shown_ = true;
}

void ZQP_Popover::close() {
  if (!shown_) return;
  if (will_close) will_close();
  shown_ = false;
  view_ = nullptr;
  if (did_close) did_close();
}
