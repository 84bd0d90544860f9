/*
 * Keeps one process-wide record of the last menu pop-up and of how its tracking went. A pop-up
 * overwrites the description of the menu while its counter runs on, and a matching cancel only
 * closes the tracking, so the last menu stays readable afterwards. One mutex is taken by each
 * entry point, and readers get a copy.
 */
#include "platform/ui/menu/zqp_menu_tracking.h"

#include <mutex>

namespace {
std::mutex &zqp_menu_tracking_lock() {
  static std::mutex lock;
  return lock;
}
ZQP_Menu_Tracking_Record &zqp_menu_tracking_state() {
  static ZQP_Menu_Tracking_Record record;
  return record;
}
}  // namespace

void ZQP_menu_pop_up(const void *menu, uint32_t item_count, int32_t item_index, double x, double y,
                     const void *view) {
  std::lock_guard<std::mutex> hold(zqp_menu_tracking_lock());
  ZQP_Menu_Tracking_Record &record = zqp_menu_tracking_state();
  record.menu = menu;
  record.view = view;
  record.item_count = item_count;
  record.item_index = item_index;
  record.x = x;
  record.y = y;
  ++record.pop_up_count;
  // A null menu is still counted as a pop-up but leaves nothing tracking.
  record.is_tracking = menu != nullptr;
}

void ZQP_menu_cancel_tracking(const void *menu, bool animated) {
  std::lock_guard<std::mutex> hold(zqp_menu_tracking_lock());
  ZQP_Menu_Tracking_Record &record = zqp_menu_tracking_state();
  // A late cancel for a replaced menu, or a second cancel, must not raise the counters.
  if (!menu || menu != record.menu || !record.is_tracking) return;
  record.is_tracking = false;
  ++record.cancel_count;
  if (animated) ++record.animated_cancel_count;
}

ZQP_Menu_Tracking_Record ZQP_menu_tracking_record(void) {
  std::lock_guard<std::mutex> hold(zqp_menu_tracking_lock());
  return zqp_menu_tracking_state();
}

void ZQP_menu_reset_tracking(void) {
  std::lock_guard<std::mutex> hold(zqp_menu_tracking_lock());
  zqp_menu_tracking_state() = ZQP_Menu_Tracking_Record{};
}
