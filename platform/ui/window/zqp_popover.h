// Headless popovers: a transient panel shown relative to a rectangle of a
// view, on a preferred edge, with a content size. Closing tells the
// will-close and did-close callbacks once each. A real back end keeps the
// same state for its own popovers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/window/zqp_window.h"

// How a popover closes.
enum ZQP_Popover_Behavior : int32_t {
  ZQP_POPOVER_APPLICATION_DEFINED = 0,
  ZQP_POPOVER_TRANSIENT = 1,
  ZQP_POPOVER_SEMITRANSIENT = 2,
};

class ZQP_Popover {
 public:
  int32_t behavior = ZQP_POPOVER_APPLICATION_DEFINED;
  double content_width = 0, content_height = 0;
  void *content = nullptr;  // the kit's content view controller

  bool is_shown() const { return shown_; }
  // The rectangle (in the view's coordinates) it is shown relative to.
  ZQP_Frame positioning_rect() const { return rect_; }
  void *positioning_view() const { return view_; }
  uint32_t preferred_edge() const { return edge_; }

  void show(ZQP_Frame rect, void *view, uint32_t edge);
  // Nothing when not shown.
  void close();

  std::function<void()> will_close;
  std::function<void()> did_close;

 private:
  bool shown_ = false;
  ZQP_Frame rect_;
  void *view_ = nullptr;
  uint32_t edge_ = 0;
};
