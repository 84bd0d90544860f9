// Menu tracking of the headless window layer: a menu popped up over a view
// is recorded (which menu, the item placed at the point, where), and so is
// the end of its tracking. Nothing is shown; tests and the kit read the
// record to see what a user would have seen.
#pragma once

#include <cstdint>

struct ZQP_Menu_Tracking_Record {
  const void *menu = nullptr;   // the menu last popped up
  const void *view = nullptr;   // the view it was popped up in (or nil)
  int32_t item_index = -1;      // the item placed at the point, -1 for none
  double x = 0, y = 0;          // the point, in the view's coordinates
  uint32_t pop_up_count = 0;    // menus popped up since the last reset
  uint32_t item_count = 0;      // items of the menu last popped up
  uint32_t cancel_count = 0;    // trackings ended (animated or not)
  uint32_t animated_cancel_count = 0;
  bool is_tracking = false;     // popped up and not cancelled since
};

// Records a pop-up; the menu tracks until cancelled.
extern "C" void ZQP_menu_pop_up(const void *menu, uint32_t item_count, int32_t item_index, double x, double y,
                                const void *view);
// Ends the tracking of the menu (nothing when it is not the one tracking).
extern "C" void ZQP_menu_cancel_tracking(const void *menu, bool animated);
// A copy of the record; the reset empties it. A C++ function: the record
// it returns is a C++ type.
ZQP_Menu_Tracking_Record ZQP_menu_tracking_record(void);
extern "C" void ZQP_menu_reset_tracking(void);
